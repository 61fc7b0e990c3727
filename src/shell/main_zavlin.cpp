#include "shell/main_zavlin.h"

#include "library/crash_report.h"
#include "library/jalali_calendar.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "shell/chart_data.h"
#include "shell/chart_window.h"
#include "shell/cmdi_background.h"
#include "shell/data_grid_access.h"
#include "shell/export_command.h"
#include "shell/grid_commands.h"
#include "shell/grid_tools.h"
#include "shell/inbox_alarm.h"
#include "library/cartable_link.h"
#include "shell/main_window_host.h"
#include "shell/main_window_store.h"
#include "library/print_layouts.h"
#include "shell/print_rules.h"
#include "shell/program_folder.h"
#include "shell/recipient_list.h"
#include "shell/rights_listener.h"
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
#ifdef ZAVLIN_HAVE_SESSION_CORE
#include "session/rights_catalogue.h"
#endif
#ifdef ZAVLIN_HAVE_SHELL_REPORT
#include "platform/report/report_preview.h"
#include "shell/report/designer_report.h"
#include "shell/report/layout_file_rules.h"
#include "shell/report/load_report.h"
#include "shell/report/printer_driver.h"
#include "shell/report/report_export_rules.h"
#include "shell/report/report_side.h"
#include "shell/report/viewer.h"
#endif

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

session_state& the_session() {
    return current_session();
}

// The session connection when it is open.
db::connection* open_connection() {
    db::connection* c = the_session().conn;
    return c && c->handle().isOpen() ? c : nullptr;
}

// Runs one action of the window; an error never leaves the event handler: it goes to the
// standard error handler (or the window's message dialog where that is not built).
void guarded(const QString& source, shell_prompts&, const std::function<void()>& action) {
    run_guarded(source, action);
}

QString ends_rep(const QString& name) {
    return name.right(3).toUpper();
}
bool is_report_window(const QString& name) {
    return ends_rep(name) == u"REP"_s;
}

// Every key press of the status boxes and the open-screens combo is discarded.
class key_eater : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) return true;
        return QObject::eventFilter(o, e);
    }
};

// The open-screens combo refills itself when it drops down.
class open_screens_combo : public QComboBox {
public:
    open_screens_combo(main_zavlin* owner, QWidget* parent) : QComboBox(parent), owner_(owner) {}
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

// The print command's questions and layouts for one press of the print button.
class print_host_impl : public print_host {
public:
    print_host_impl(main_zavlin& w, QWidget* screen, std::function<bool(const QString&, QWidget*)> open)
        : w_(w), screen_(screen), open_(std::move(open)) {}
    std::optional<int> setting(main_window_store::setting which) override {
        db::connection* c = open_connection();
        if (!c) return std::nullopt;
        const auto v = main_window_store::read_setting(*c, which, the_session().company);
        if (!v) return std::nullopt;
        return v->toInt();
    }
    int run_chooser(const QString& chooser) override {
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

const std::vector<button_text> button_texts = {
    {u"MESSAGE_CARBAR", u"ارسال پيام و فايلهاي اطلاعاتي", QStyle::SP_MessageBoxInformation},
    {u"timer", u"رسم نمودار", QStyle::SP_FileDialogInfoView},
    {u"printer", u"گزارش چاپي", QStyle::SP_DialogSaveButton},
    {u"print_driver", u"تنظيمات چاپگر", QStyle::SP_DriveFDIcon},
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
    {u"replication", u"همسان سازي اطلاعات", QStyle::SP_BrowserReload},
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

}  // namespace

// The main window as the toolbar commands see it.
class main_window_host_impl : public main_window_host {
public:
    explicit main_window_host_impl(main_zavlin& w) : w_(w) {}
    QWidget* active_screen() const override { return w_.active_screen(); }
    QString active_screen_name() const override { return w_.active_screen_name(); }
    grid_access* active_grid() override { return w_.active_grid(); }
    shell_prompts& prompts() override { return w_.prompts(); }
    db::connection* connection() override { return open_connection(); }
    bool toolbar_allowed(const QString& control) override { return w_.toolbar_allowed(control); }
    QWidget* open_child(const QString& name) override { return w_.open_screen(name, menu_kind::child); }
    void show_child(QWidget* window) override {
        QMdiSubWindow* sub = w_.mdi_->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        keep_in_area(sub);
        w_.mdi_->setActiveSubWindow(sub);
    }
    void close_active_screen() override {
        if (QMdiSubWindow* s = w_.mdi_->activeSubWindow()) s->close();
    }
    void open_file(const QString& path) override { w_.open_file(path); }
    bool export_report(const QString& entry, QWidget* window, const QString& destination) override {
        return w_.report_exporter && w_.report_exporter(entry, window, destination);
    }
    void set_control_tooltip(const QString& control, const QString& text) override {
        w_.ensure_ui();
        if (QWidget* c = w_.controls_.value(control)) c->setToolTip(text);
    }

private:
    main_zavlin& w_;
};

main_zavlin::main_zavlin(QWidget* parent) : QMainWindow(parent) {
    setObjectName(u"main_zavlin"_s);
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(u"نرم افزار خريد و فروش"_s);
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(u"mdi_area"_s);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    prompts_ = std::make_unique<dialog_prompts>(this);
    host_ = std::make_unique<main_window_host_impl>(*this);
    grid_commands_ = std::make_unique<grid_commands>(*host_);
    exports_ = std::make_unique<export_command>(*host_);
    end_program_ = [] { QCoreApplication::exit(0); };
    layout_opener_ = [](const QString& layout, QWidget* screen) { return print_layouts::show(layout, screen); };
    rights_listener::set([this](const QSet<QString>& granted) { apply_rights(granted); });
    // The main window's own screens.
    screen_registry::add(u"tittle_report"_s, [this](QWidget* parent) { return new tittle_report(*prompts_, parent); });
    // The library's help screens, opened by the help and new-features buttons.
    screen_registry::add(u"help_system"_s, [](QWidget* parent) { return new help_system(parent, open_connection()); });
    screen_registry::add(u"help_system_new"_s, [](QWidget* parent) { return new help_system_new(parent); });
#ifdef ZAVLIN_HAVE_SHELL_REPORT
    connect_report_side();
#endif
    build_timers();
    QTimer::singleShot(150, this, &main_zavlin::ensure_ui);
    statusBar()->setObjectName(u"StatusBar1"_s);
    // The status boxes: today's date, the user and the company (filled by the login).
    for (const QString& box : {u"status_date"_s, u"status_user"_s, u"status_company"_s}) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(box);
        label->setFrameShape(QFrame::StyledPanel);
        label->setMinimumWidth(120);
        label->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(label);
        status_boxes_.insert(box, label);
    }
    status_boxes_.value(u"status_date"_s)->setToolTip(u"تاريخ"_s);
    status_boxes_.value(u"status_user"_s)->setToolTip(u"كاربر"_s);
    status_boxes_.value(u"status_company"_s)->setToolTip(u"شركت فعال"_s);
    // Esc is handled by the screens themselves (show_form): a drop-down or a grid's editor takes
    // it first, and a screen with unsaved edits is asked before it closes.
    connect(qApp, &QApplication::focusChanged, this, &main_zavlin::track_focus);
    // Every child window of the work area, however it was opened, is asked before it closes.
    mdi_->viewport()->installEventFilter(this);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
        if (open_screens_) refill_open_screens();
        follow_position_lists();
    });
    set_mdi_area(mdi_);
    set_record_position_writer([this](int count, int row) { set_record_position(count, row); });
    resize(1100, 760);
}

#ifdef ZAVLIN_HAVE_SHELL_REPORT
void main_zavlin::connect_report_side() {
    const auto prompts = [this] {
        report_prompts p;
        p.ask = [this](const QString& q) { return prompts_->confirm(q); };
        p.notice = [this](const QString& t) { prompts_->notice(t); };
        p.error = [this](const QString& t) { prompts_->message(t); };
        return p;
    };
    report_exporter = [this, prompts](const QString& entry, QWidget* window, const QString& destination) {
        report_side::context c;
        c.export_folder = the_session().export_folder;
        c.program_folder = program_folder_;
        c.conn = open_connection();
        c.company = the_session().company;
        c.user_name = the_session().user_name;
        c.prompts = prompts();
        if (entry == u"Save Report"_s) return report_side::save_entry(window, c);
        if (entry == u"Send To Auto"_s) {
            // The pages go through a folder private to this session, so that two users who run
            // the program from one folder never send each other's pages.
            static QTemporaryDir pages_root;
            if (pages_root.isValid()) c.program_folder = pages_root.path();
            c.referral = [this, folder = report_export_rules::hand_over_folder(c.program_folder)](const QString& caption) {
                cartable_link::pending_report() = {caption, folder};
                if (!screen_registry::has(u"dabir_auto_car_report"_s)) {
                    prompts_->notice(u"صفحه «ارسال گزارش به اتوماسيون» هنوز در دسترس نيست"_s);
                    return;
                }
                open_screen(u"dabir_auto_car_report"_s, menu_kind::dialog);
            };
            return report_side::send_entry(window, c);
        }
        return report_side::export_entry(entry, window, destination, c);
    };
    // The printer settings of the active preview's layout (or the company's general row).
    screen_registry::add(u"printer_driver"_s, [this, prompts](QWidget* parent) -> QWidget* {
        db::connection* c = open_connection();
        if (!c) return nullptr;
        return new printer_driver(*c, the_session(), active_screen_name(), prompts(), parent);
    });
    // The saved reports of the export folder, each opened in the saved-report viewer.
    screen_registry::add(u"load_report"_s, [this, prompts](QWidget* parent) -> QWidget* {
        auto* list = new load_report(the_session().export_folder, parent);
        connect(list, &load_report::open_requested, this, [this, prompts](const QString& path) {
            auto* v = qobject_cast<viewer*>(open_screen(u"viewer"_s, menu_kind::child));
            if (v) v->set_document_file(path);
        });
        return list;
    });
    screen_registry::add(u"viewer"_s, [prompts](QWidget* parent) { return new viewer(prompts(), parent); });
    // The designer on the layout file the designer button found for the active window.
    screen_registry::add(u"designer_report"_s, [this, prompts](QWidget* parent) -> QWidget* {
        if (designer_file_.isEmpty()) return nullptr;
        auto* d = new designer_report(designer_file_, prompts(), parent);
        d->setObjectName(u"designer_report"_s);
        return d;
    });
}
#endif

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

void main_zavlin::apply_grid_layouts(QWidget* screen) {
    // Each grid of a screen takes the user's saved layout when there is one; otherwise its
    // built-in layout is written there, so that clearing a layout resets the grid.
    const QString folder = the_session().layout_report_folder;
    for (auto* g : screen->findChildren<widgets::data_grid*>()) {
        watch_header_clicks(g);
        const int number = grid_number(g->objectName());
        if (folder.isEmpty() || number == 0 || g->column_count() == 0) continue;
        const QString file =
            grid_tools::find_layout_file(folder, grid_tools::layout_file_name(screen->objectName(), number));
        if (QFile::exists(file))
            g->load_layout(file);
        else
            g->save_layout(file);
    }
}

QAction* main_zavlin::menu_action(const QString& name) const {
    const_cast<main_zavlin*>(this)->ensure_ui();
    return actions_.value(name);
}

QWidget* main_zavlin::toolbar_control(const QString& name) const {
    const_cast<main_zavlin*>(this)->ensure_ui();
    return controls_.value(name);
}

QComboBox* main_zavlin::export_list() const {
    const_cast<main_zavlin*>(this)->ensure_ui();
    return export_list_;
}

void main_zavlin::ensure_ui() {
    if (ui_built_) return;
    ui_built_ = true;
    build_menus();
    build_toolbar();
    // The list shows Persian captions; each entry keeps the dispatcher's key as its data.
    for (const export_entry_caption& e : export_entries()) export_list_->addItem(e.caption, e.key);
    export_list_->setCurrentIndex(-1);
    auto* year = qobject_cast<QLineEdit*>(controls_.value(u"active_year"_s));
    year->setText(the_session().fiscal_year > 0 ? QString::number(the_session().fiscal_year) : u"80"_s);
    for (const QString& n : password_hidden_)
        if (QAction* a = actions_.value(n)) a->setVisible(false);
}

main_zavlin::~main_zavlin() {
    rights_listener::set({});
    if (mdi_) mdi_->viewport()->removeEventFilter(this);
    if (::mdi_area() == mdi_) set_mdi_area(nullptr);
    set_record_position_writer({});
}

void main_zavlin::build_menus() {
    QHash<QString, QMenu*> menus;
    for (const menu_entry& e : menu_catalogue()) {
        QMenu* parent_menu = e.parent.isEmpty() ? nullptr : menus.value(e.parent);
        if (e.kind == menu_kind::separator) {
            if (parent_menu) parent_menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (e.kind == menu_kind::submenu) {
            QMenu* m = parent_menu ? parent_menu->addMenu(e.caption) : menuBar()->addMenu(e.caption);
            m->setObjectName(e.name);
            menus.insert(e.name, m);
            action = m->menuAction();
        } else {
            action = parent_menu ? parent_menu->addAction(e.caption) : menuBar()->addAction(e.caption);
            const QString name = e.name;
            connect(action, &QAction::triggered, this,
                    [this, name] { guarded(name, *prompts_, [this, name] { run_menu_item(name); }); });
        }
        action->setObjectName(e.name);
        actions_.insert(e.name, action);
    }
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
            export_list_ = new QComboBox(toolbar_);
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
    controls_.value(u"telegram"_s)->setVisible(false);
    // The buttons take their pictures once the event loop runs (while the login dialog is up),
    // so that loading the pictures does not delay the login.
    QTimer::singleShot(0, this, [this] {
        for (const button_text& t : button_texts)
            if (auto* b = qobject_cast<QToolButton*>(controls_.value(QString::fromUtf16(t.name))))
                if (b->icon().isNull()) b->setIcon(style()->standardIcon(t.icon));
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
    click(u"print_driver"_s, [this] { open_screen(u"printer_driver"_s, menu_kind::dialog); });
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

void main_zavlin::build_timers() {
    auto make = [this](const QString& name) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(60000);
        t->start();
        return t;
    };
    timer_auto_ = make(u"Timer_auto"_s);
    timer_backup_ = make(u"Timer1"_s);
    timer_noon_ = make(u"farsi_saz_t"_s);
    connect(timer_auto_, &QTimer::timeout, this,
            [this] { guarded(u"Timer_auto"_s, *prompts_, [this] { inbox_tick(); }); });
    connect(timer_backup_, &QTimer::timeout, this,
            [this] { guarded(u"Timer1"_s, *prompts_, [this] { backup_tick(QTime::currentTime()); }); });
    connect(timer_noon_, &QTimer::timeout, this,
            [this] { guarded(u"farsi_saz_t"_s, *prompts_, [this] { noon_tick(QTime::currentTime()); }); });
}

void main_zavlin::prepare(const QString& program_folder) {
    program_folder_ = program_folder;
    shell_state& shell = shell_session();
    shell.print_time_flag = true;
    shell.password_file = has_password_file(program_folder);
    if (shell.password_file) hide_password_items();
    the_session().system_code = u"ZAVLIN"_s;
    the_session().program_folder = program_folder;
    install_crash_report(program_folder);
    // A folder that cannot be made (read-only program folder) is gone past; the export and
    // layout actions then report their own failures.
    prepare_program_folder(program_folder);
    const QDir root(program_folder);
    the_session().layout_report_folder = root.filePath(u"layout_report"_s);
    the_session().layout_print_folder = root.filePath(u"layout_print"_s);
    the_session().backup_folder = root.filePath(u"backup_place"_s);
    the_session().export_folder = root.filePath(u"export_place"_s);
    if (ui_built_) qobject_cast<QLineEdit*>(controls_.value(u"active_year"_s))->setText(u"80"_s);
    reset_session_defaults(shell, the_session());
}

void main_zavlin::after_login() {
    ensure_ui();
    shell_state& shell = shell_session();
    // The server and time-out of the successful login, as the system-information screen shows them.
    shell.login_server = the_session().server_name;
    shell.login_timeout = the_session().server_timeout_text;
    setWindowTitle(the_session().company_name);
    // A printout's export starts in the user's export folder.
    report::report_preview::set_export_folder(the_session().export_folder);
    if (the_session().fiscal_year > 0)
        qobject_cast<QLineEdit*>(controls_.value(u"active_year"_s))
            ->setText(QString::number(the_session().fiscal_year));
    enlarge_toolbar(the_session().zoom);
    fill_status_bar();
    shell.month_days = month_days_text();
    // About one start in ten reminds a user without zoom to choose one.
    if (QRandomGenerator::global()->bounded(10) == 1 && the_session().zoom == 0)
        prompts_->message(
            u" شما از ضريب بزرگنمايي استفاده نکرده ايد بخشي از امکانات سيستم با ضريب بزرگنمايي به نرم افزار اضافه ميگردد حتما به فرم تعريف کاربر رفته ضريب 12 و يا 25 را متناسب با رزولوشن مونيتور خود انتخاب نماييد و در صورت نياز به راهنمايي با شرکت کوروند تماس بگيريد "_s);
    db::connection* c = open_connection();
    if (!c) return;
    try {
        shell.auto_backup_clock = main_window_store::read_backup_clock(*c);
        const auto seen = main_window_store::read_dashboard_seen(*c, the_session().user_serial);
        if (seen && *seen == 0) {
            open_screen(u"hasab_dashbord"_s, menu_kind::child);
            main_window_store::mark_dashboard_seen(*c, the_session().user_serial);
        }
    } catch (const db::db_error& e) {
        prompts_->message(e.message());
    }
}

void main_zavlin::enlarge_toolbar(int zoom) {
    // Zoom 50 and 75: the toolbar 1.3 times taller, every control 1.3 times larger (the record
    // boxes 1.5 times wider), 100 twips between controls, the year box moved 100 or 300 twips,
    // and the fonts of the combos and boxes one or two points larger.
    if (zoom != 50 && zoom != 75) return;
    ensure_ui();
    const int font_step = zoom == 50 ? 1 : 2;
    const double twip = logicalDpiX() / 1440.0;
    // The designed sizes, before the fonts change.
    QHash<QString, QSize> designed;
    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) designed.insert(it.key(), it.value()->sizeHint());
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
    toolbar_->setContentsMargins(int((zoom == 50 ? 100 : 300) * twip), 0, 0, 0);
    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
        QWidget* w = it.value();
        const QSize base = designed.value(it.key());
        const bool box = it.key() == u"rec_count"_s || it.key() == u"rec_no"_s;
        w->setFixedSize(int(base.width() * (box ? 1.5 : 1.3)), int(base.height() * 1.3));
    }
    toolbar_->setFixedHeight(int(toolbar_->sizeHint().height() * 1.3));
}

void main_zavlin::apply_rights(const QSet<QString>& granted) {
    ensure_ui();
    const bool hide = shell_session().password_file;
    for (const menu_entry& e : menu_catalogue()) {
        if (e.kind == menu_kind::separator) continue;
        QAction* a = actions_.value(e.name);
        if (!a) continue;
        const bool allowed = menu_item_allowed(e, granted);
        if (e.is_top() && !e.right.isEmpty())
            a->setVisible(allowed);
        else if (!e.right.isEmpty() && e.right != u"*"_s)
            a->setEnabled(allowed);
        if (hide && password_hidden_.contains(e.name)) a->setVisible(false);
    }
    for (const auto& [control, right] : toolbar_rights())
        if (QWidget* w = controls_.value(control)) w->setEnabled(granted.contains(right));
}

void main_zavlin::hide_password_items() {
    for (const QString& n : password_file_hidden_items()) {
        // Kept for the menus when they are built later.
        password_hidden_.insert(n);
        if (QAction* a = actions_.value(n)) a->setVisible(false);
    }
}

QMdiSubWindow* main_zavlin::find_subwindow(const QString& name) const {
    for (QMdiSubWindow* s : mdi_->subWindowList())
        if (s->widget() && s->widget()->objectName().compare(name, Qt::CaseInsensitive) == 0) return s;
    return nullptr;
}

QString main_zavlin::caption_of(const QString& name, const QString& caption) {
    if (!caption.trimmed().isEmpty()) return caption.trimmed();
    // The caption of the menu item that opens the screen; a name is never shown to the user.
    for (const menu_entry& e : menu_catalogue())
        if (e.opens_screen() && e.screen.split(u'|').contains(name, Qt::CaseInsensitive))
            return e.caption.trimmed();
    return QString();
}

QWidget* main_zavlin::make_not_ready(const QString& name, const QString& caption) {
    return new screen_not_ready(name, caption_of(name, caption));
}

QWidget* main_zavlin::open_screen(const QString& name, menu_kind kind, const QString& caption) {
    if (QMdiSubWindow* open = find_subwindow(name)) {
        mdi_->setActiveSubWindow(open);
        open->raise();
        return open->widget();
    }
    QWidget* w = screen_registry::create(name, nullptr);
    if (!w) {
        kind = menu_kind::child;
        w = make_not_ready(name, caption);
    }
    if (w->objectName().isEmpty()) w->setObjectName(name);
    if (w->windowTitle().trimmed().isEmpty()) {
        const QString title = caption_of(name, caption);
        w->setWindowTitle(title.isEmpty() ? u"نرم افزار خريد و فروش"_s : title);
    }
    // The opener says how the screen opens: a modal dialog (the call returns when it has closed)
    // or a child window of the work area.
    if (kind == menu_kind::dialog) {
        QPointer<QWidget> guard(w);
        if (auto* d = qobject_cast<QDialog*>(w)) d->setParent(this, d->windowFlags() | Qt::Dialog);
        // A dialog's grid that shows its position writes it into the record boxes.
        for (widgets::data_grid* g : w->findChildren<widgets::data_grid*>())
            if (g->shows_position())
                connect(g, &widgets::data_grid::row_column_changed, this,
                        [this, g](int, const QString&) { set_record_position(g->row_count(), g->current_row()); });
        show_form(w, form_kind::dialog);
        if (guard) guard->deleteLater();
        return nullptr;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    apply_grid_layouts(w);
    show_form(w, form_kind::child);
    if (QMdiSubWindow* sub = find_subwindow(w->objectName())) mdi_->setActiveSubWindow(sub);
    emit screen_opened(name);
    return w;
}

void main_zavlin::run_menu_item(const QString& name) {
    const menu_entry* e = find_menu_entry(name);
    if (!e) return;
    try {
        switch (e->kind) {
            case menu_kind::child:
            case menu_kind::dialog:
                open_screen(e->screen, e->kind, e->caption);
                break;
            case menu_kind::exit:
                request_exit();
                break;
            case menu_kind::by_setting: {
                db::connection* c = open_connection();
                const QStringList screens = e->screen.split(u'|');
                const bool sale = e->name.startsWith(u"menu_sale"_s);
                std::optional<QVariant> by_date;
                if (c)
                    by_date = main_window_store::read_setting(*c,
                                                              sale ? main_window_store::setting::sale_final_by_date
                                                                   : main_window_store::setting::kharid_final_by_date,
                                                              the_session().company);
                if (!by_date) return;  // no settings row: nothing
                open_screen(by_date->toInt() == 1 ? screens.value(0) : screens.value(1), menu_kind::child, e->caption);
                break;
            }
            case menu_kind::marketer_check: {
                db::connection* c = open_connection();
                if (c && main_window_store::marketer_control_active(*c, the_session().company, the_session().user_name))
                    open_screen(e->screen, menu_kind::child, e->caption);
                else
                    prompts_->notice(
                        u" براي اين كاربر كنترل بازارياب در نظر گرفته نشده است لطفا به فرم تنظيمات فروش رفته و اعمال كنترل بازارياب نماييد "_s);
                break;
            }
            default:
                break;
        }
    } catch (const db::db_error& err) {
        prompts_->message(err.message());
    }
}

QWidget* main_zavlin::active_screen() const {
    QMdiSubWindow* s = mdi_->activeSubWindow();
    if (!s) {
        const auto list = mdi_->subWindowList(QMdiArea::ActivationHistoryOrder);
        s = list.isEmpty() ? nullptr : list.last();
    }
    return s ? s->widget() : nullptr;
}

QString main_zavlin::active_screen_name() const {
    QWidget* w = active_screen();
    return w ? w->objectName() : QString();
}

grid_access* main_zavlin::active_grid() {
    active_grid_.reset();
    QWidget* screen = active_screen();
    if (!screen || is_report_window(screen->objectName())) return nullptr;
    QWidget* focus = screen->focusWidget();
    if (!focus) return nullptr;
    // The focused data grid, or the data grid whose editor holds the focus.
    for (QWidget* w = focus; w && w != screen->parentWidget(); w = w->parentWidget()) {
        if (auto* g = qobject_cast<widgets::data_grid*>(w)) {
            if (grid_number(g->objectName()) == 0) return nullptr;
            active_grid_ = std::make_unique<data_grid_access>(g);
            return active_grid_.get();
        }
    }
    if (auto* t = dynamic_cast<toolbar_screen*>(screen)) return t->toolbar_grid();
    return nullptr;
}

void main_zavlin::set_prompts(std::unique_ptr<shell_prompts> p) {
    prompts_ = std::move(p);
}

bool main_zavlin::open_layout(const QString& layout, QWidget* screen) {
    return layout_opener_ && layout_opener_(layout, screen);
}

void main_zavlin::print_active_screen() {
    if (!toolbar_allowed(u"printer"_s)) return;
    try {
        db::connection* c = open_connection();
        if (c && !main_window_store::has_report_titles(*c, the_session().company)) {
            open_screen(u"tittle_report"_s, menu_kind::child, u"عنوان گزارشات & امكانات"_s);
            return;
        }
        QWidget* screen = active_screen();
        if (!screen || is_report_window(screen->objectName())) return;
        if (c) shell_session().print_server_time = server_now_jalali(*c);
        widget_print_screen view(screen, screen->objectName());
        print_host_impl host(*this, screen, [this](const QString& l, QWidget* s) { return open_layout(l, s); });
        print_rules::apply(view, host);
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
    if (QFileInfo::exists(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void main_zavlin::search_grid() {
    grid_commands_->search();
}

void main_zavlin::filter_grid() {
    grid_commands_->filter();
}

void main_zavlin::sort_grid(bool ascending) {
    grid_commands_->sort(ascending);
}

void main_zavlin::sum_grid() {
    grid_commands_->sum();
}

void main_zavlin::save_grid_layout() {
    grid_commands_->save_layout();
}

void main_zavlin::clear_grid_layout() {
    active_grid_.reset();
    grid_commands_->clear_layout();
}

void main_zavlin::choose_grid_font() {
    grid_commands_->choose_font();
}

void main_zavlin::chart_grid() {
    grid_commands_->chart();
}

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
    const layout_file_rules::designer_decision d =
        layout_file_rules::designer_button(screen->objectName(), folder);
    switch (d.action) {
        case layout_file_rules::designer_action::nothing:
            return;
        case layout_file_rules::designer_action::ask_delete:
            // A screen's own edited layout is removed, so that its built-in design comes back.
            if (!prompts_->confirm(layout_file_rules::delete_question())) return;
            if (QFile::remove(d.file))
                prompts_->notice(layout_file_rules::deleted_notice());
            else
                prompts_->message(grid_tools::msg_problem());
            return;
        case layout_file_rules::designer_action::no_file:
            prompts_->message(layout_file_rules::no_file_message());
            return;
        case layout_file_rules::designer_action::open_designer:
            // One designer at a time: an open one is closed before the next file is loaded.
            if (QMdiSubWindow* open = find_subwindow(u"designer_report"_s)) open->close();
            designer_file_ = d.file;
            open_screen(u"designer_report"_s, menu_kind::child, QFileInfo(d.file).fileName());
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
    QPointer<QWidget> target = screen->focusWidget();
    shell_state& shell = shell_session();
    shell.chosen_gharar_number.clear();
    open_screen(u"hasab_gharar"_s, menu_kind::dialog);
    const QString number = shell.chosen_gharar_number.trimmed();
    for (QWidget* w = target; w && w != screen; w = w->parentWidget()) {
        if (auto* g = qobject_cast<widgets::data_grid*>(w)) {
            if (g->column_index(u"gharar"_s) >= 0 && g->current_row() >= 0)
                g->set_text(g->current_row(), u"gharar"_s, number);
            shell.chosen_gharar_number.clear();
            return;
        }
    }
    if (auto* e = qobject_cast<QLineEdit*>(target.data())) {
        static const QStringList names = {u"gharar_list1"_s, u"gharar"_s, u"mgharar1"_s, u"mgharar"_s};
        if (names.contains(e->objectName(), Qt::CaseInsensitive)) e->setText(number);
    }
    shell.chosen_gharar_number.clear();
}

void main_zavlin::open_taxpayer_system() {
    db::connection* c = open_connection();
    bool allowed = false;
    try {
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

void main_zavlin::refill_open_screens() {
    ensure_ui();
    const QString current = open_screens_->currentData().toString();
    open_screens_->clear();
    for (QMdiSubWindow* s : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        QWidget* w = s->widget();
        // A window on its way out (closed, waiting to be deleted) is no longer listed.
        if (!w || !s->isVisible() || !w->isVisibleTo(s)) continue;
        const QString name = w->objectName();
        if (name.compare(u"carbar"_s, Qt::CaseInsensitive) == 0 ||
            name.compare(u"pass_word"_s, Qt::CaseInsensitive) == 0)
            continue;
        // The list shows the screen's caption; its name is the entry's data.
        const QString title = w->windowTitle().trimmed();
        open_screens_->addItem(title.isEmpty() ? name : title, name);
        open_screens_->setItemData(open_screens_->count() - 1, title, Qt::ToolTipRole);
    }
    open_screens_->setCurrentIndex(open_screens_->findData(current));
}

void main_zavlin::choose_open_screen(int index) {
    ensure_ui();
    const QString name = open_screens_->itemData(index).toString();
    if (QMdiSubWindow* s = find_subwindow(name)) {
        if (!s->isVisible()) return;
        mdi_->setActiveSubWindow(s);
        s->widget()->setFocus();
    }
}

void main_zavlin::set_record_position(int count, int row) {
    ensure_ui();
    rec_count_->setText(QString::number(count));
    rec_no_->setText(row >= 0 ? QString::number(row + 1) : QString());
}

void main_zavlin::track_focus(QWidget*, QWidget* now) {
    for (QWidget* w = now; w; w = w->parentWidget()) {
        if (auto* g = qobject_cast<widgets::data_grid*>(w)) {
            if (!mdi_->isAncestorOf(g)) return;
            watch_header_clicks(g);
            if (tracked_grid_ != g) {
                if (tracked_grid_) disconnect(tracked_grid_, nullptr, this, nullptr);
                tracked_grid_ = g;
                connect(g, &widgets::data_grid::row_column_changed, this,
                        [this, g](int, const QString&) { set_record_position(g->row_count(), g->current_row()); });
            }
            set_record_position(g->row_count(), g->current_row());
            return;
        }
    }
}

void main_zavlin::follow_position_lists() {
    QMdiSubWindow* active = mdi_->activeSubWindow();
    if (!active || !active->widget()) return;
    for (widgets::data_grid* g : active->widget()->findChildren<widgets::data_grid*>())
        if (g->shows_position())
            connect(g, &widgets::data_grid::row_column_changed, this, &main_zavlin::position_list_moved,
                    Qt::UniqueConnection);
}

void main_zavlin::position_list_moved() {
    auto* g = qobject_cast<widgets::data_grid*>(sender());
    if (!g || !mdi_->activeSubWindow() || !mdi_->activeSubWindow()->isAncestorOf(g)) return;
    set_record_position(g->row_count(), g->current_row());
}

void main_zavlin::fill_status_bar() {
    QString today = the_session().today.trimmed();
    if (today.isEmpty()) {
        if (db::connection* c = open_connection()) {
            try {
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
    status_boxes_.value(u"status_date"_s)->setText(today);
    status_boxes_.value(u"status_user"_s)->setText(the_session().user_name.trimmed());
    status_boxes_.value(u"status_company"_s)->setText(the_session().company_name.trimmed());
}

QLabel* main_zavlin::status_box(const QString& name) const {
    return status_boxes_.value(name);
}

bool main_zavlin::eventFilter(QObject* watched, QEvent* e) {
    if (watched == mdi_->viewport() && (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildPolished)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(e)->child())) guard_subwindow(sub);
    } else if (e->type() == QEvent::Close && !exiting_) {
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        auto* t = sub ? dynamic_cast<toolbar_screen*>(sub->widget()) : nullptr;
        // A screen holding unsaved edits asks its user before its window closes.
        if (t && t->has_unsaved_edits()) {
            mdi_->setActiveSubWindow(sub);
            if (!t->may_close_at_exit()) {
                e->ignore();
                return true;
            }
        }
    } else if (e->type() == QEvent::Hide || e->type() == QEvent::Destroy) {
        if (qobject_cast<QMdiSubWindow*>(watched) && open_screens_)
            QTimer::singleShot(0, this, [this] { refill_open_screens(); });
    }
    return QMainWindow::eventFilter(watched, e);
}

void main_zavlin::guard_subwindow(QMdiSubWindow* sub) {
    sub->removeEventFilter(this);
    sub->installEventFilter(this);
}

void main_zavlin::inbox_tick() {
    if (!open_connection()) return;
    inbox_alarm::tick();
}

void main_zavlin::backup_tick(const QTime& now) {
    if (!open_connection()) return;
    const int hour = int(grid_tools::leading_number(shell_session().auto_backup_clock.trimmed()));
    QAction* backup = menu_action(u"menu_amkan_backup"_s);
    if (now.hour() == hour && now.minute() == 0 && backup && backup->isEnabled())
        open_screen(u"BACKUP_system"_s, menu_kind::dialog);
}

void main_zavlin::noon_tick(const QTime& now) {
    db::connection* c = open_connection();
    if (!c || now.hour() != 12 || now.minute() != 0) return;
    try {
        if (!main_window_store::keyboard_check_mixed(*c, the_session().company)) return;
        const QString br = u"\r\r"_s;
        prompts_->big_message(
            u" اخطار  اخطار  اخطار "_s + br +
            u" براي يكپارچه سازي و يكپارچه بودن اطلاعات بايد تمامي ويندوزهايي كه در شبكه نصب شده اند يا داراي فارسي ساز باشند و يا همگي بدون فارسي ساز باشند در صورتي كه اين مسئله رعايت نگردد رفتار نرم افزار بر روي حروف ي و ك غير قابل پيش بيني ميگردد و كليه محاسباتي كه در آن كلمات به هر دليلي با هم مقايسه ميگردند ممكن است صحيح نباشد كه در سيستم حقوق دستمزد اين محاسبه اشتباه بوضوح قابل مشاهده است "_s +
            br + u" اين فرم زماني روي صفحه ظاهر ميگردد كه ناهماهنگي از نظر فارسي ساز روي ويندوزهاي شبكه مشاهد شود "_s +
            br + u" لطفا قبل از هر كاري براي رفع اين مشكل با شركت کوروند تماس بگيريد "_s);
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

bool main_zavlin::request_exit() {
    if (!prompts_->confirm(u"قيل از خروج کامل از کليه برنامه ها ، حتما backup بگيريد"_s + u"\r\r"_s +
                           u" آيا مطمئن هستيد ..... ادامه "_s))
        return false;
    // Screens that hold unsaved edits are asked before anything ends.
    for (QMdiSubWindow* s : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        auto* t = dynamic_cast<toolbar_screen*>(s->widget());
        if (t && t->has_unsaved_edits()) {
            mdi_->setActiveSubWindow(s);
            if (!t->may_close_at_exit()) return false;
        }
    }
    if (db::connection* c = open_connection()) {
        try {
            main_window_store::audit_row row;
            row.datetime = server_now_jalali(*c);
            row.serial = the_session().user_serial;
            row.name = the_session().user_name;
            row.amal = u"خروج"_s;
            row.attach = u" خروچ از سيستم خريد و فروش "_s;
            row.company = the_session().company;
            row.computer_name = main_window_store::client_host_name(*c);
            row.computer_ip = main_window_store::client_address(*c);
            main_window_store::write_audit(*c, row);
        } catch (const db::db_error& e) {
            prompts_->message(e.message());
        }
        c->handle().close();
    }
    exiting_ = true;
    if (end_program_) end_program_();
    return true;
}

void main_zavlin::closeEvent(QCloseEvent* e) {
    // The window ends only through its exit item.
    if (exiting_)
        e->accept();
    else
        e->ignore();
}

void main_zavlin::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) on_activated();
}

void main_zavlin::on_activated() {
    setWindowTitle(u" نرم افزار خريد و فروش - "_s + the_session().company_name + u" - "_s + the_session().user_name);
    shell_state& shell = shell_session();
    if (shell.main_activated) return;
    shell.main_activated = true;
    choose_background();
}

void main_zavlin::choose_background() {
    db::connection* c = open_connection();
    std::optional<int> choice;
    QPixmap picture = CMdiBackground::built_in_picture();
    if (c) {
        try {
            choice = main_window_store::read_background_choice(*c, the_session().company, the_session().user_serial);
            if (choice && *choice == 1) {
                // The company's own picture file; without it the window keeps its plain background.
                const QString file = QDir(program_folder_).filePath(u"velmor.bmp"_s);
                if (!QFileInfo::exists(file) || !picture.load(file)) return;
            } else if (choice && *choice != 2) {
                // The rotating series: the next picture at each start, loaded from its bytes.
                const auto pick =
                    main_window_store::next_background(*c, the_session().company, the_session().user_serial);
                if (pick.what == main_window_store::background_pick::result::none) return;
                if (pick.what == main_window_store::background_pick::result::picture &&
                    !picture.loadFromData(pick.picture))
                    return;
            }
        } catch (const db::db_error&) {
            // The background is decoration: a failed read keeps the built-in picture.
        }
    }
    background_ = std::make_unique<CMdiBackground>();
    background_->set_Client(mdi_);
    background_->set_AutoRefresh(true);
    background_->set_Graphic(picture);
    background_->set_GraphicPosition(1);
}
