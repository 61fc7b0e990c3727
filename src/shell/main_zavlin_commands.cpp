// The main window's commands: printing and exporting the active screen, the grid tools, sending
// to persons, the designer, help, the dashboard and the other toolbar commands.

#include "shell/main_zavlin.h"
#include "library/crash_report.h"
#include "library/jalali_calendar.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "shell/chart_data.h"
#include "shell/cmdi_background.h"
#include "shell/data_grid_access.h"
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

// The print command's questions and layouts for one press of the print button.
class print_host_impl : public print_host {
public:
    // One object serves one press of the button and lives on the stack of print_active_screen, so
    // it borrows the window and the screen and owns neither. The open callback shows one layout
    // and answers false when it could not; that answer is what fills the missing list.
    print_host_impl(main_zavlin& w, QWidget* screen, std::function<bool(const QString&, QWidget*)> open)
        : w_(w), screen_(screen), open_(std::move(open)) {}
    // Empty stands for two cases, no open connection and no stored value, so a caller cannot tell
    // them apart. A stored text that is not a number comes back as 0, not as empty. A database
    // error passes through here to the catch in print_active_screen.
    std::optional<int> setting(main_window_store::setting which) override {
        db::connection* c = open_connection();
        if (!c) return std::nullopt;
        const auto v = main_window_store::read_setting(*c, which, the_session().company);
        if (!v) return std::nullopt;
        return v->toInt();
    }
    int run_chooser(const QString& chooser) override {
        // The variant lives in the shell session, outside this object, so the choice of an earlier
        // print would still be there while the chooser runs. It is set to 0 first and gets the new
        // choice after the chooser returns.
        shell_session().sanad_print_variant = 0;
        const int v = w_.prompts().run_chooser(chooser);
        shell_session().sanad_print_variant = v;
        return v;
    }
    bool ask_yes_no(const QString& q) override { return w_.prompts().confirm(q); }
    bool accept_overflow(int lines, int capacity) override {
        return w_.prompts().confirm(print_rules::overflow_question(lines, capacity));
    }
    void run_comment(const QString& dialog) override { w_.prompts().run_comment(screen_, dialog); }
    // Each layout asked for goes into shown, and one that does not open goes into missing as well.
    // The print goes on after a failed layout, so the others of the same press still appear.
    void show_layout(const QString& layout) override {
        shown << layout;
        if (!open_(layout, screen_)) missing << layout;
    }
    QStringList shown, missing;

private:
    main_zavlin& w_;
    QWidget* screen_;
    std::function<bool(const QString&, QWidget*)> open_;
};

}  // namespace

void main_zavlin::print_active_screen() {
    // The check shows its own refusal notice, so nothing more is said here. Without an open
    // session connection it lets the press through.
    if (!toolbar_allowed(u"printer"_s)) return;
    try {
        db::connection* c = open_connection();
        // While the company has no report titles, the press opens the titles screen in place of
        // printing, and the user presses print again afterwards. Without a connection the check is
        // skipped and printing goes on.
        if (c && !main_window_store::has_report_titles(*c, the_session().company)) {
            open_screen(u"tittle_report"_s, menu_kind::child, u"عنوان گزارشات & امكانات"_s);
            return;
        }
        QWidget* screen = active_screen();
        // A window whose object name ends in "rep", in upper or lower case, is a report itself and
        // is not printed from here: "sale_rep" gives "REP" and returns.
        if (!screen || is_report_window(screen->objectName())) return;
        // A grid that shows the first lines of a longer list reads the others first: a layout
        // prints every line of its grid, not the lines scrolled to so far.
        for (widgets::data_grid* g : screen->findChildren<widgets::data_grid*>())
            if (!read_whole(g)) return;
        // The layouts print the server's date and time of this print in their headers.
        if (c) the_session().print_server_time = shell_session().print_server_time = server_now_jalali(*c);
        // The rules see the screen through view and ask or show through host. Both are locals, so
        // they are valid for the length of the apply call and must not be kept by anything that
        // outlives it.
        widget_print_screen view(screen, screen->objectName());
        print_host_impl host(*this, screen, [this](const QString& l, QWidget* s) { return open_layout(l, s); });
        print_rules::apply(view, host);
        // The failed layouts are named together in one notice after the run, so two missing
        // layouts give one message, not two.
        if (!host.missing.isEmpty())
            prompts_->notice(u" فرم چاپي اين صفحه هنوز آماده نشده است "_s + host.missing.join(u"، "_s));
    } catch (const db::db_error& e) {
        prompts_->message(e.message());
    }
}

void main_zavlin::export_entry(const QString& entry) {
    exports_->run(entry);
}

void main_zavlin::open_file(const QString& path) {
    // A path that does not exist is passed over without a message. The conversion from a local
    // file keeps drive letters, spaces and signs such as # from being read as parts of a URL.
    if (QFileInfo::exists(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void main_zavlin::search_grid() {
    grid_commands_->search();
}

void main_zavlin::filter_grid() {
    grid_commands_->filter();
}

// The toolbar's sortup button passes true and its sortdown button false.
void main_zavlin::sort_grid(bool ascending) {
    grid_commands_->sort(ascending);
}

void main_zavlin::sum_grid() {
    grid_commands_->sum();
}

void main_zavlin::choose_grid_font() {
    grid_commands_->choose_font();
}

void main_zavlin::chart_grid() {
    grid_commands_->chart();
}

// The window and the grid commands each have their own message_kind, so the value is translated by
// hand. What is neither email nor fax goes out as sms; a kind added to the window's enum needs its
// own branch here.
void main_zavlin::send_to_persons(message_kind kind) {
    grid_commands_->send_to_persons(kind == message_kind::email ? grid_commands::message_kind::email
                                    : kind == message_kind::fax ? grid_commands::message_kind::fax
                                                                : grid_commands::message_kind::sms);
}

void main_zavlin::run_designer_button() {
    if (!toolbar_allowed(u"designer"_s)) return;
#ifdef ZAVLIN_HAVE_SHELL_REPORT
    QWidget* screen = active_screen();
    if (!screen) return;
    const QString folder = the_session().layout_print_folder;
    // The decision is made from the screen's name and the session's layout folder and comes back
    // as a value; the questions, the deletion and the opening of the designer are carried out in
    // the switch below.
    const layout_file_rules::designer_decision d =
        layout_file_rules::designer_button(screen->objectName(), folder);
    switch (d.action) {
        case layout_file_rules::designer_action::nothing:
            return;
        case layout_file_rules::designer_action::ask_delete:
            // A screen's own edited layout is removed, so that its built-in design comes back.
            if (!prompts_->confirm(layout_file_rules::delete_question())) return;
            // The removal also answers false when the file is already gone or is held by another
            // program, and the user then gets the problem message.
            if (QFile::remove(d.file))
                prompts_->notice(layout_file_rules::deleted_notice());
            else
                prompts_->message(grid_tools::msg_problem());
            return;
        case layout_file_rules::designer_action::no_file:
            prompts_->message(layout_file_rules::no_file_message());
            return;
        case layout_file_rules::designer_action::open_designer:
            // One designer at a time: an open one is brought forward as it stands, its edits
            // kept, with its file named in its caption; the user closes it himself to edit
            // another file.
            designer_file_ = d.file;
            open_screen(u"designer_report"_s, menu_kind::child, QFileInfo(d.file).fileName());
            // The file name is handed to the designer through this member, which holds it only
            // while open_screen runs. Clearing it keeps a later opening of the designer from
            // picking up this file.
            designer_file_.clear();
            return;
    }
#else
    prompts_->notice(u" اين امکان هنوز آماده نشده است "_s);
#endif
}

void main_zavlin::show_help() {
    shell_state& shell = shell_session();
    QWidget* screen = active_screen();
    // With no active screen the general topic "main" is asked for; otherwise the screen's object
    // name is the topic, so renaming a screen's object also changes the topic it asks for.
    if (!screen) {
        shell.help_caption = u"راهنماي عمومي سيستم"_s;
        shell.help_name = u"main"_s;
    } else {
        shell.help_caption = screen->windowTitle().trimmed();
        shell.help_name = screen->objectName().trimmed();
    }
    // The help screen reads its topic from the session.
    the_session().help_caption = shell.help_caption;
    the_session().help_name = shell.help_name;
    // The topic must be in the session before this call, since the help screen reads it from
    // there.
    open_screen(u"help_system"_s, menu_kind::dialog);
}

void main_zavlin::open_dashboard() {
    if (!the_session().has_right(u"MENU_AMKAN_DASHBORD"_s)) {
        prompts_->notice(u" امکان دسترسي نداريد "_s);
        return;
    }
    open_screen(u"hasab_dashbord"_s, menu_kind::child);
    prompts_->notice(u" داشبورد مديريتي متناسب با نياز کاربران طراحي ميگردد \r"_s + u"با شرکت کوروند تماس بگيريد "_s);
}

void main_zavlin::replication() {
    if (!the_session().has_right(u"MENU_AMKAN_REPLICATION"_s)) prompts_->notice(u" امکان دسترسي نداريد "_s);
}

// Either of the two rights is enough; the refusal comes when the user has neither.
void main_zavlin::update_databases() {
    // Upgrading every database of the server is an administration action: the right is
    // checked here, not only by the button's state.
    if (!the_session().has_right(u"MENU_AMKAN_UPDATEABLE"_s) && !the_session().has_right(u"MENU_AMKAN_CARBAR"_s)) {
        prompts_->notice(u" امکان دسترسي نداريد "_s);
        return;
    }
    open_screen(u"update_database"_s, menu_kind::dialog);
}

void main_zavlin::pick_contract() {
    QWidget* screen = active_screen();
    if (!screen) return;
    // The focus is noted before the dialog opens, because the dialog takes it. The guarded pointer
    // turns null if that widget is destroyed while the dialog is up, and then nothing is filled
    // in.
    QPointer<QWidget> target = screen->focusWidget();
    shell_state& shell = shell_session();
    // Emptied first, so that a number left in the shell session cannot be taken for this pick.
    shell.chosen_gharar_number.clear();
    open_screen(u"hasab_gharar"_s, menu_kind::dialog);
    const QString number = shell.chosen_gharar_number.trimmed();
    // The focus may sit in an editor inside a grid cell, so the parents are climbed up to the
    // screen. The nearest grid ends the search even when it has no gharar column or no current
    // row; the named boxes are then not tried.
    for (QWidget* w = target; w && w != screen; w = w->parentWidget()) {
        if (auto* g = qobject_cast<widgets::data_grid*>(w)) {
            if (g->column_index(u"gharar"_s) >= 0 && g->current_row() >= 0)
                g->set_text(g->current_row(), u"gharar"_s, number);
            shell.chosen_gharar_number.clear();
            return;
        }
    }
    // A named box takes the number as its text; a contract list (a combo box, or the box typed
    // into inside one) shows it as its typed text.
    static const QStringList names = {u"gharar_list1"_s, u"gharar"_s, u"mgharar1"_s, u"mgharar"_s};
    QWidget* named = target.data();
    if (named && !qobject_cast<QComboBox*>(named) && qobject_cast<QComboBox*>(named->parentWidget()))
        named = named->parentWidget();
    // With the focus in the typing box of an editable combo named "mgharar", the step above has
    // moved to the combo, whose name matches, and the number becomes its edit text. A combo that
    // takes no typing matches neither branch and keeps its entry.
    if (named && names.contains(named->objectName(), Qt::CaseInsensitive)) {
        if (auto* box = qobject_cast<QComboBox*>(named); box && box->isEditable())
            box->setEditText(number);
        else if (auto* e = qobject_cast<QLineEdit*>(named))
            e->setText(number);
    }
    shell.chosen_gharar_number.clear();
}

void main_zavlin::open_taxpayer_system() {
    db::connection* c = open_connection();
    bool allowed = false;
    try {
        // A missing connection and a failed query both count as no right, so the screen stays shut
        // when the right cannot be read. This differs from toolbar_allowed, which lets a press
        // through when there is no connection.
        allowed =
            c && main_window_store::has_taxpayer_report_right(*c, the_session().company, the_session().user_serial);
    } catch (const db::db_error&) {
        allowed = false;
    }
    if (!allowed) {
        prompts_->notice(u" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "_s);
        return;
    }
    open_screen(u"sale_book_maliat"_s, menu_kind::child);
}
