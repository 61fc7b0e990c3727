// The main window's status bar and timers: the open-screens list, the record position of the
// focused list, the status boxes, and the inbox, backup and noon ticks.

#include "shell/main_zavlin.h"
#include "library/crash_report.h"
#include "library/jalali_calendar.h"
#include "library/session_state.h"
#include "library/work_progress.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "shell/chart_data.h"
#include "shell/cmdi_background.h"
#include "shell/export_command.h"
#include "shell/grid_commands.h"
#include "shell/grid_tools.h"
#include "shell/inbox_alarm.h"
#include "library/cartable_link.h"
#include "shell/main_window_host.h"
#include "shell/main_window_store.h"
#include "shell/main_zavlin_parts.h"
#include "library/print_layouts.h"
#include "shell/print_rules.h"
#include "shell/program_folder.h"
#include "shell/recipient_list.h"
#include "shell/screen_not_ready.h"
#include "library/screen_registry.h"
#include "shell/shell_state.h"
#include "shell/tittle_report.h"
#include "shell/toolbar_screen.h"
#include "shell/widget_print_screen.h"
#include "library/error_handler.h"
#include "library/help_system.h"
#include "library/help_system_new.h"
#include "library/show_form.h"
#include "session/rights_catalogue.h"
#include "platform/report/report_preview.h"
#include "shell/report/designer_report.h"
#include "shell/report/layout_file_rules.h"
#include "shell/report/load_report.h"
#include "shell/report/printer_driver.h"
#include "shell/report/report_export_rules.h"
#include "shell/report/report_side.h"
#include "shell/report/viewer.h"
#include <QAbstractButton>
#include <QChildEvent>
#include <QDate>
#include <QLabel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QTemporaryDir>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QRandomGenerator>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace main_zavlin_parts;

}  // namespace

// The open-screens combo calls this each time it drops down, so the list is rebuilt from the
// windows that exist at that moment, in the order they were created.
void main_zavlin::refill_open_screens() {
    ensure_ui();
    // The chosen entry is remembered by screen name, not by index, because screens opened or
    // closed since the last filling shift the indexes.
    const QString current = open_screens_->currentData().toString();
    open_screens_->clear();
    for (QMdiSubWindow* s : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        QWidget* w = s->widget();
        // A window on its way out (closed, waiting to be deleted) is no longer listed; a hidden
        // screen that is still loaded is.
        if (!w || s->property("closing").toBool() || w->property("closing").toBool()) continue;
        const QString name = w->objectName();
        // These two screens are left out of the list whatever the case of their names.
        if (name.compare(u"carbar"_s, Qt::CaseInsensitive) == 0 ||
            name.compare(u"pass_word"_s, Qt::CaseInsensitive) == 0)
            continue;
        // Two columns: the screen's caption and its name, separated by a tab; the name is also
        // the entry's data.
        const QString title = w->windowTitle().trimmed();
        open_screens_->addItem(title + u'\t' + name, name);
    }
    // If the remembered screen is gone, findData gives -1 and the combo shows no entry. Setting
    // the index from code does not send the activated signal that choose_open_screen is connected
    // to, so a refill brings no window forward.
    open_screens_->setCurrentIndex(open_screens_->findData(current));
}

void main_zavlin::choose_open_screen(int index) {
    ensure_ui();
    const QString name = open_screens_->itemData(index).toString();
    if (QMdiSubWindow* s = find_subwindow(name)) {
        // A hidden screen that is still loaded has an entry in the list, but picking it changes
        // nothing: it is neither shown nor activated.
        if (!s->isVisible()) return;
        mdi_->setActiveSubWindow(s);
        s->widget()->setFocus();
    }
}

void main_zavlin::set_record_position(int count, int row) {
    ensure_ui();
    rec_count_->setText(QString::number(count));
    // Rows count from 0 and the box counts from 1: 40 rows with the current row 0 show 40 and 1. A
    // negative row means there is no current one and empties the box.
    rec_no_->setText(row >= 0 ? QString::number(row + 1) : QString());
}

void main_zavlin::track_focus(QWidget*, QWidget* now) {
    // The focus is often in a widget inside the grid, such as a cell editor, so the parents are
    // climbed until a grid is found. When there is none, as after a click into a plain box, the
    // record boxes keep what they showed.
    for (QWidget* w = now; w; w = w->parentWidget()) {
        if (auto* g = qobject_cast<widgets::data_grid*>(w)) {
            // A grid marked "position unshown" leaves the boxes to the screen's other lists.
            if (!mdi_->isAncestorOf(g) || g->property("position unshown").toBool()) return;
            // Focus moving about within the same grid keeps the present connections; without this
            // test each move would drop them and make them again.
            if (tracked_grid_ != g) {
                // Only what follows the focus is let go: a marked list keeps moving the boxes
                // (follow_position_lists) after the focus left it.
                for (QMetaObject::Connection& c : focus_tracking_) disconnect(c);
                tracked_grid_ = g;
                // The boxes follow the current row and the rows added or removed.
                focus_tracking_ = {
                    connect(g, &widgets::data_grid::row_column_changed, this,
                            [this, g](int, const QString&) { set_record_position(g->row_count(), g->current_row()); }),
                    connect(g, &widgets::data_grid::row_count_changed, this, [this, g] { position_after_rows(g); })};
            }
            // The signals report later changes only, so the position the grid already has is shown
            // at once.
            set_record_position(g->row_count(), g->current_row());
            return;
        }
    }
}

void main_zavlin::follow_position_lists() {
    QMdiSubWindow* active = mdi_->activeSubWindow();
    if (!active || !active->widget()) return;
    for (widgets::data_grid* g : active->widget()->findChildren<widgets::data_grid*>())
        if (g->shows_position()) {
            // This runs again for screens that are already connected, and the unique connection
            // keeps one change from being handled twice. It works with member functions but not
            // with lambdas, which is why the two slots below find their grid through sender().
            connect(g, &widgets::data_grid::row_column_changed, this, &main_zavlin::position_list_moved,
                    Qt::UniqueConnection);
            connect(g, &widgets::data_grid::row_count_changed, this, &main_zavlin::position_list_rows,
                    Qt::UniqueConnection);
        }
}

void main_zavlin::position_list_moved() {
    auto* g = qobject_cast<widgets::data_grid*>(sender());
    // The connections stay when another screen comes to the front, so a list in a background
    // screen still sends its signals. They are dropped here, or that list would overwrite the
    // position of the active screen.
    if (!g || !mdi_->activeSubWindow() || !mdi_->activeSubWindow()->isAncestorOf(g)) return;
    set_record_position(g->row_count(), g->current_row());
}

void main_zavlin::position_list_rows() {
    auto* g = qobject_cast<widgets::data_grid*>(sender());
    if (!g || !mdi_->activeSubWindow() || !mdi_->activeSubWindow()->isAncestorOf(g)) return;
    position_after_rows(g);
}

// Changes of the row count are gathered into one update. When a load adds 200 rows in one go, the
// first signal starts the timer, the other 199 only store their grid, and the boxes are set once,
// after the event loop regains control.
void main_zavlin::position_after_rows(QWidget* grid) {
    const bool waiting = !rows_pending_.isNull();
    rows_pending_ = grid;
    // A stored grid means a timer is already waiting, and it will read whichever grid was stored
    // last. If the stored grid is destroyed meanwhile, the pointer is null and the next change
    // starts a second timer; whichever runs later finds nothing stored and does nothing.
    if (waiting) return;
    QTimer::singleShot(0, this, [this] {
        auto* g = qobject_cast<widgets::data_grid*>(rows_pending_.data());
        // Emptied before the boxes are set, so that a row change arriving from here on starts a
        // new timer.
        rows_pending_ = nullptr;
        if (g) set_record_position(g->row_count(), g->current_row());
    });
}

void main_zavlin::fill_status_bar() {
    // The date is taken from the first source that has one: the session, then the server, then
    // this computer's clock turned into a Jalali date. A database error only leads on to the next
    // source, so the status bar is filled without a connection too.
    QString today = the_session().today.trimmed();
    if (today.isEmpty()) {
        if (db::connection* c = open_connection()) {
            try {
                // The server's text carries the time after the date; the first ten characters are
                // the date.
                today = server_now_jalali(*c).left(10);
            } catch (const db::db_error&) {
                today.clear();
            }
        }
    }
    if (today.isEmpty()) {
        const QDate d = QDate::currentDate();
        today = jalali_date_text(gregorian_to_jalali(d.year(), d.month(), d.day()));
    }
    // A name that is not in the table gives a null pointer, so the three boxes must be registered
    // before this runs.
    status_boxes_.value(u"status_date"_s)->setText(today);
    status_boxes_.value(u"status_user"_s)->setText(the_session().user_name.trimmed());
    status_boxes_.value(u"status_company"_s)->setText(the_session().company_name.trimmed());
}

// Gives null for a name that has no box.
QLabel* main_zavlin::status_box(const QString& name) const {
    return status_boxes_.value(name);
}

void main_zavlin::inbox_tick() {
    // A long task holding the session's connection leaves it to that task for the tick.
    inbox_alarm::tick(open_connection() && !library::session_work_running());
}

void main_zavlin::backup_tick(const QTime& now) {
    if (!open_connection()) return;
    const int hour = int(grid_tools::leading_number(shell_session().auto_backup_clock.trimmed()));
    QAction* backup = menu_action(u"menu_amkan_backup"_s);
    // The hour has to match and the minute has to be 0: with the hour 14 a tick at 14:00 opens the
    // backup screen and one at 14:01 does not. The menu entry must also exist and be enabled, so a
    // user whose backup entry is switched off does not get the dialog.
    if (now.hour() == hour && now.minute() == 0 && backup && backup->isEnabled())
        open_screen(u"BACKUP_system"_s, menu_kind::dialog);
}

void main_zavlin::noon_tick(const QTime& now) {
    db::connection* c = open_connection();
    // Only a tick within the minute 12:00 goes on, so the database is not asked at the other ticks
    // of the day.
    if (!c || now.hour() != 12 || now.minute() != 0) return;
    try {
        if (!main_window_store::keyboard_check_mixed(*c, the_session().company)) return;
        const QString br = u"\r\r"_s;
        prompts_->big_message(
            u" اخطار  اخطار  اخطار "_s + br +
            u" براي يكپارچه سازي و يكپارچه بودن اطلاعات بايد تمامي ويندوزهايي كه در شبكه نصب شده اند يا داراي فارسي ساز باشند و يا همگي بدون فارسي ساز باشند در صورتي كه اين مسئله رعايت نگردد رفتار نرم افزار بر روي حروف ي و ك غير قابل پيش بيني ميگردد و كليه محاسباتي كه در آن كلمات به هر دليلي با هم مقايسه ميگردند ممكن است صحيح نباشد كه در سيستم حقوق دستمزد اين محاسبه اشتباه بوضوح قابل مشاهده است "_s +
            br + u" اين فرم زماني روي صفحه ظاهر ميگردد كه ناهماهنگي از نظر فارسي ساز روي ويندوزهاي شبكه مشاهد شود "_s +
            br + u" لطفا قبل از هر كاري براي رفع اين مشكل با شركت کوروند تماس بگيريد "_s);
        // The audit row is written after the warning was put up, under the server's time and the
        // current user. If the writing fails, the warning has already been given and the error
        // follows as a message of its own.
        main_window_store::audit_row row;
        row.datetime = server_now_jalali(*c);
        row.serial = the_session().user_serial;
        row.name = the_session().user_name;
        row.amal = u"اخطار"_s;
        row.attach = u" فروش - نا همگن بودن فارسي ساز كلاينتها "_s;
        row.company = the_session().company;
        main_window_store::write_audit(*c, row);
    } catch (const db::db_error& e) {
        prompts_->message(e.message());
    }
}
