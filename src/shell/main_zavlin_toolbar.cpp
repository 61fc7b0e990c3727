// The main window's toolbar: its buttons in their designed order, their rights and the larger
// toolbar a zoom asks for.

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
#include <QWheelEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMainWindow>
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

// Every key press of the status boxes and the open-screens combo is discarded.
class key_eater : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) return true;
        return QObject::eventFilter(o, e);
    }
};

// The open list of a combo that takes no typing: its keys go nowhere but Esc, which closes it.
class list_key_eater : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) return static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape;
        return QObject::eventFilter(o, e);
    }
};

// A toolbar list that acts on a pick from its open list alone: the wheel over the closed list
// changes no entry (and so runs nothing); the turn goes on to the toolbar.
class pick_only_combo : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }
};

// The open-screens combo refills itself when it drops down; a screen is brought to the front by a
// click on its entry only: typing, open or closed, and the wheel change nothing.
class open_screens_combo : public pick_only_combo {
public:
    open_screens_combo(main_zavlin* owner, QWidget* parent) : pick_only_combo(parent), owner_(owner) {
        view()->installEventFilter(new list_key_eater(this));
    }
    void showPopup() override {
        owner_->refill_open_screens();
        QComboBox::showPopup();
    }

private:
    main_zavlin* owner_;
};

// The fiscal-year box opens the system-information screen when clicked.
class year_box : public QLineEdit {
public:
    year_box(main_zavlin* owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        QLineEdit::mousePressEvent(e);
        owner_->open_screen(u"information"_s, menu_kind::child);
    }

private:
    main_zavlin* owner_;
};

const QStringList toolbar_chain = {u"MESSAGE_CARBAR"_s,
                                   u"timer"_s,
                                   u"printer"_s,
                                   u"print_driver"_s,
                                   u"menu_dialer"_s,
                                   u"designer"_s,
                                   u"font"_s,
                                   u"report_export"_s,
                                   u"help"_s,
                                   u"SOUND"_s,
                                   u"list_form"_s,
                                   u"save_attrib_grid"_s,
                                   u"clear_attrib_grid"_s,
                                   u"search"_s,
                                   u"filter"_s,
                                   u"sortdown"_s,
                                   u"sortup"_s,
                                   u"rec_count"_s,
                                   u"rec_no"_s,
                                   u"sum"_s,
                                   u"replication"_s,
                                   u"sms"_s,
                                   u"email"_s,
                                   u"fax"_s,
                                   u"telegram"_s,
                                   u"update"_s,
                                   u"gharar"_s,
                                   u"dashbord"_s,
                                   u"samaneh"_s};

struct button_text {
    const char16_t* name;
    const char16_t* text;
    QStyle::StandardPixmap icon;
};

const QStringList captioned_buttons = {u"sum"_s, u"sms"_s, u"email"_s, u"fax"_s};

const std::vector<button_text> button_texts = {
    {u"MESSAGE_CARBAR", u"ارسال پيام و فايلهاي اطلاعاتي", QStyle::SP_MessageBoxInformation},
    {u"timer", u"رسم نمودار", QStyle::SP_FileDialogInfoView},
    {u"printer", u"گزارش چاپي", QStyle::SP_DialogSaveButton},
    {u"print_driver", u"تنظيمات گزارشات چاپي", QStyle::SP_DriveFDIcon},
    {u"menu_dialer", u"امكانات جديد", QStyle::SP_FileDialogNewFolder},
    {u"designer", u"طراحي فرم چاپي", QStyle::SP_FileDialogDetailedView},
    {u"font", u"تغيير فونت", QStyle::SP_FileDialogListView},
    {u"help", u"راهنماي سيستم", QStyle::SP_DialogHelpButton},
    {u"SOUND", u"پيامها و فايلهاي رسيده", QStyle::SP_MediaVolume},
    {u"save_attrib_grid", u"ذخيره الگوي گزارش", QStyle::SP_DialogApplyButton},
    {u"clear_attrib_grid", u"حذف الگوي گزارش", QStyle::SP_DialogDiscardButton},
    {u"search", u"جستجو", QStyle::SP_FileDialogContentsView},
    {u"filter", u"فيلتر", QStyle::SP_FileDialogToParent},
    {u"sortdown", u"سورت معكوس", QStyle::SP_ArrowDown},
    {u"sortup", u"سورت مستقيم", QStyle::SP_ArrowUp},
    {u"sum", u"جمع ستون", QStyle::SP_CommandLink},
    {u"replication", u"Replication", QStyle::SP_BrowserReload},
    {u"sms", u"ارسال پيام کوتاه", QStyle::SP_MessageBoxQuestion},
    {u"email", u"ارسال ايميل", QStyle::SP_DirHomeIcon},
    {u"fax", u"ارسال فکس", QStyle::SP_DriveNetIcon},
    {u"telegram", u"تلگرام", QStyle::SP_ArrowForward},
    {u"update", u"بروزآوري بانک اطلاعاتي", QStyle::SP_BrowserStop},
    {u"gharar", u"قراردادها", QStyle::SP_FileIcon},
    {u"dashbord", u"داشبورد مالي", QStyle::SP_ComputerIcon},
    {u"samaneh", u"سامانه موديان", QStyle::SP_DriveCDIcon},
    {u"Command1", u"گزارش ويژه پروژه", QStyle::SP_FileDialogStart},
};

// The main window is never narrower than the toolbar's widest control beside its extension
// button, so that each control can be reached through the extension's rows.
void keep_toolbar_reachable(QMainWindow* window, QToolBar* bar) {
    // The rows the extension opens are laid out narrower, by the extension's width, than they are
    // filled, and only the last row is not checked against it; a row that does not fit is
    // squeezed from its widest entries, whose widgets then overlap their neighbours. So an empty,
    // click-through entry wider than any control ends the chain: the last row makes room for it,
    // and only it is squeezed.
    auto* tail = bar->findChild<QWidget*>(u"toolbar_tail"_s);
    if (!tail) {
        tail = new QWidget(bar);
        tail->setObjectName(u"toolbar_tail"_s);
        tail->setAttribute(Qt::WA_TransparentForMouseEvents);
        bar->addWidget(tail);
    }
    int widest_control = 0;
    for (QAction* a : bar->actions())
        if (QWidget* w = bar->widgetForAction(a); w && w != tail)
            widest_control = std::max(widest_control, std::max(w->width(), w->sizeHint().width()));
    tail->setFixedSize(widest_control + bar->style()->pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, bar) +
                           bar->layout()->spacing() + 1,
                       1);
    int widest = 0;
    for (QAction* a : bar->actions())
        if (QWidget* w = bar->widgetForAction(a)) widest = std::max(widest, std::max(w->width(), w->sizeHint().width()));
    const int spacing = bar->layout()->spacing();
    const QMargins m = bar->contentsMargins() + bar->layout()->contentsMargins();
    const int extension = bar->style()->pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, bar);
    const int frame = 2 * bar->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, bar) +
                      2 * bar->style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, bar);
    window->setMinimumWidth(widest + extension + 2 * spacing + m.left() + m.right() + frame);
}

}  // namespace

std::vector<std::pair<QString, QString>> main_zavlin::toolbar_rights() {
    std::vector<std::pair<QString, QString>> out;
#ifdef ZAVLIN_HAVE_SESSION_CORE
    for (const session::right_effect& e : session::right_effects())
        if (e.kind == session::effect_kind::toolbar_control)
            out.emplace_back(QString::fromLatin1(e.target), QString::fromLatin1(e.right));
#endif
    if (out.empty()) {
        out.emplace_back(u"filter"_s, u"MENU_AMKAN_FILTER"_s);
        out.emplace_back(u"MESSAGE_CARBAR"_s, u"MENU_AMKAN_MESSAGE_CARBAR"_s);
    }
    return out;
}

bool main_zavlin::toolbar_allowed(const QString& control) {
    // Before a login (no session connection) nothing has been granted or refused yet.
    if (!open_connection()) return true;
    for (const auto& [name, right] : toolbar_rights()) {
        if (name == control && !the_session().has_right(right)) {
            prompts_->notice(u" امکان دسترسي نداريد "_s);
            return false;
        }
    }
    return true;
}

QWidget* main_zavlin::toolbar_control(const QString& name) const {
    const_cast<main_zavlin*>(this)->ensure_ui();
    return controls_.value(name);
}

QComboBox* main_zavlin::export_list() const {
    const_cast<main_zavlin*>(this)->ensure_ui();
    return export_list_;
}

void main_zavlin::build_toolbar() {
    toolbar_ = addToolBar(u"SSPanel1"_s);
    toolbar_->setObjectName(u"SSPanel1"_s);
    toolbar_->setMovable(false);
    auto* year = new year_box(this, toolbar_);
    year->setObjectName(u"active_year"_s);
    year->setReadOnly(true);
    year->setToolTip(u"سال مالي جاري"_s);
    year->setMaximumWidth(70);
    toolbar_->addWidget(year);
    controls_.insert(u"active_year"_s, year);
    auto* eater = new key_eater(this);

    for (const QString& name : toolbar_chain) {
        QWidget* w = nullptr;
        if (name == u"report_export"_s) {
            export_list_ = new pick_only_combo(toolbar_);
            export_list_->setToolTip(u"فرمتهاي خروجي"_s);
            export_list_->setMinimumWidth(110);
            connect(export_list_, &QComboBox::activated, this, [this](int i) {
                guarded(u"report_export"_s, *prompts_, [this, i] { export_entry(export_list_->itemData(i).toString()); });
            });
            export_list_->installEventFilter(eater);
            w = export_list_;
        } else if (name == u"list_form"_s) {
            open_screens_ = new open_screens_combo(this, toolbar_);
            open_screens_->setToolTip(u"فرمهاي فعال"_s);
            open_screens_->setMinimumWidth(140);
            open_screens_->installEventFilter(eater);
            connect(open_screens_, &QComboBox::activated, this, &main_zavlin::choose_open_screen);
            w = open_screens_;
        } else if (name == u"rec_count"_s || name == u"rec_no"_s) {
            auto* box = new QLineEdit(toolbar_);
            box->setToolTip(name == u"rec_count"_s ? u"جمع خطوط"_s : u"شماره خط"_s);
            box->setMaximumWidth(70);
            box->setAlignment(Qt::AlignCenter);
            box->installEventFilter(eater);
            (name == u"rec_count"_s ? rec_count_ : rec_no_) = box;
            w = box;
        } else {
            auto* b = new QToolButton(toolbar_);
            for (const button_text& t : button_texts)
                if (name == QString::fromUtf16(t.name)) b->setToolTip(QString::fromUtf16(t.text));
            // The column sum and the three message buttons show their words as their caption,
            // without a picture.
            if (captioned_buttons.contains(name)) {
                b->setText(b->toolTip());
                b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            }
            w = b;
        }
        w->setObjectName(name);
        toolbar_->addWidget(w);
        controls_.insert(name, w);
    }
    auto* command1 = new QToolButton(toolbar_);
    command1->setObjectName(u"Command1"_s);
    command1->setToolTip(u"گزارش ويژه پروژه"_s);
    toolbar_->addWidget(command1);
    controls_.insert(u"Command1"_s, command1);
    // Hidden through its toolbar entry: the toolbar shows a widget hidden on its own again when it
    // lays out its extension rows.
    for (QAction* a : toolbar_->actions())
        if (toolbar_->widgetForAction(a) == controls_.value(u"telegram"_s)) a->setVisible(false);
    keep_toolbar_reachable(this, toolbar_);
    // The buttons take their pictures once the event loop runs (while the login dialog is up),
    // so that loading the pictures does not delay the login.
    QTimer::singleShot(0, this, [this] {
        for (const button_text& t : button_texts)
            if (auto* b = qobject_cast<QToolButton*>(controls_.value(QString::fromUtf16(t.name))))
                if (b->icon().isNull() && b->text().isEmpty()) b->setIcon(style()->standardIcon(t.icon));
    });

    auto click = [this](const QString& name, std::function<void()> act) {
        auto* b = qobject_cast<QToolButton*>(controls_.value(name));
        connect(b, &QToolButton::clicked, this, [this, name, act = std::move(act)] { guarded(name, *prompts_, act); });
    };
    click(u"MESSAGE_CARBAR"_s, [this] {
        if (toolbar_allowed(u"MESSAGE_CARBAR"_s)) open_screen(u"messager"_s, menu_kind::child);
    });
    click(u"timer"_s, [this] { chart_grid(); });
    click(u"printer"_s, [this] { print_active_screen(); });
    click(u"print_driver"_s, [this] { open_screen(u"printer_driver"_s, menu_kind::child); });
    click(u"menu_dialer"_s, [this] { open_screen(u"help_system_new"_s, menu_kind::child); });
    click(u"designer"_s, [this] { run_designer_button(); });
    click(u"font"_s, [this] { choose_grid_font(); });
    click(u"help"_s, [this] { show_help(); });
    click(u"SOUND"_s, [this] { open_screen(u"payam"_s, menu_kind::child); });
    click(u"save_attrib_grid"_s, [this] { save_grid_layout(); });
    click(u"clear_attrib_grid"_s, [this] { clear_grid_layout(); });
    click(u"search"_s, [this] { search_grid(); });
    click(u"filter"_s, [this] { filter_grid(); });
    click(u"sortdown"_s, [this] { sort_grid(false); });
    click(u"sortup"_s, [this] { sort_grid(true); });
    click(u"sum"_s, [this] { sum_grid(); });
    click(u"replication"_s, [this] { replication(); });
    click(u"sms"_s, [this] { send_to_persons(message_kind::sms); });
    click(u"email"_s, [this] { send_to_persons(message_kind::email); });
    click(u"fax"_s, [this] { send_to_persons(message_kind::fax); });
    click(u"telegram"_s, [] {});
    click(u"update"_s, [this] { update_databases(); });
    click(u"gharar"_s, [this] { pick_contract(); });
    click(u"dashbord"_s, [this] { open_dashboard(); });
    click(u"samaneh"_s, [this] { open_taxpayer_system(); });
    click(u"Command1"_s, [this] { open_screen(u"sale_projeh_vigeh"_s, menu_kind::child); });
}

void main_zavlin::enlarge_toolbar(int zoom) {
    // Zoom 50 and 75: the toolbar 1.3 times taller, every control 1.3 times larger (the record
    // boxes 1.5 times wider), 100 twips between controls, the year box moved 100 or 300 twips,
    // and the fonts of the combos and boxes one or two points larger.
    if (zoom != 50 && zoom != 75) return;
    ensure_ui();
    const int font_step = zoom == 50 ? 1 : 2;
    const double twip = logicalDpiX() / 1440.0;
    // The designed sizes, the toolbar's among them, before the fonts and the controls grow.
    QHash<QString, QSize> designed;
    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) designed.insert(it.key(), it.value()->sizeHint());
    const int designed_height = toolbar_->sizeHint().height();
    auto grow_font = [](QWidget* w, int step) {
        QFont f = w->font();
        f.setPointSizeF(std::max(1.0, f.pointSizeF()) + step);
        w->setFont(f);
    };
    grow_font(controls_.value(u"active_year"_s), 1);
    for (const QString& n : {u"report_export"_s, u"list_form"_s, u"rec_count"_s, u"rec_no"_s})
        grow_font(controls_.value(n), font_step);
    toolbar_->setIconSize(toolbar_->iconSize() * 1.3);
    toolbar_->layout()->setSpacing(std::max(1, int(100 * twip)));
    // The year box moves away from the start of the chain by an empty entry of its own: margins
    // of the toolbar itself would narrow the rows its extension opens below the width it
    // reserves for them, and their last row would fall outside the opened toolbar.
    auto* gap = toolbar_->findChild<QWidget*>(u"active_year_gap"_s);
    if (!gap) {
        gap = new QWidget(toolbar_);
        gap->setObjectName(u"active_year_gap"_s);
        toolbar_->insertWidget(toolbar_->actions().constFirst(), gap);
    }
    gap->setFixedSize(std::max(0, int((zoom == 50 ? 100 : 300) * twip) - toolbar_->layout()->spacing()), 1);
    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
        // The hidden report button keeps its designed size.
        if (it.key() == u"Command1"_s) continue;
        QWidget* w = it.value();
        const QSize base = designed.value(it.key());
        const bool box = it.key() == u"rec_count"_s || it.key() == u"rec_no"_s;
        w->setFixedSize(int(base.width() * (box ? 1.5 : 1.3)), int(base.height() * 1.3));
    }
    // Only a least height: a fixed one would also hold the toolbar to that height when its
    // extension button opens the rows of the buttons that do not fit the window, and clip them.
    toolbar_->setMinimumHeight(int(designed_height * 1.3));
    keep_toolbar_reachable(this, toolbar_);
}
