#include "shell/main_zavlin.h"

#include "library/crash_report.h"
#include "library/jalali_calendar.h"
#include "library/session_state.h"
#include "library/grid_rest.h"
#include "library/work_progress.h"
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
#include "library/record_screen.h"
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
#include "library/help_store.h"
#include "library/help_system.h"
#include "library/help_system_new.h"
#include "library/show_form.h"
#ifdef ZAVLIN_HAVE_SESSION_CORE
#include "session/period_change.h"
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

using namespace main_zavlin_parts;

}  // namespace

// The main window as the toolbar commands see it.
class main_window_host_impl : public main_window_host {
public:
    explicit main_window_host_impl(main_zavlin& w) : w_(w) {}
    QWidget* active_screen() const override { return w_.active_screen(); }
    QString active_screen_name() const override { return w_.active_screen_name(); }
    grid_access* active_grid() override { return w_.active_grid(); }
    grid_access* active_grid_as_listed() override { return w_.active_grid_as_listed(); }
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
#ifdef ZAVLIN_HAVE_SESSION_CORE
    // A change of company or fiscal year closes every screen first and shows the new session.
    session::set_change_listener({[this] { return close_screens(); },
                                  [this] {
                                      apply_rights(the_session().rights);
                                      show_session();
                                  }});
#endif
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

void main_zavlin::apply_grid_layouts(QWidget* screen) {
    // Each grid of a screen takes the user's saved layout when there is one; otherwise its
    // built-in layout is written there, so that clearing a layout resets the grid.
    const QString folder = the_session().layout_report_folder;
    for (auto* g : screen->findChildren<widgets::data_grid*>()) {
        const int number = grid_number(g->objectName());
        // A grid the screen laid out itself keeps what the screen set over its layout.
        if (folder.isEmpty() || number == 0 || g->column_count() == 0 || has_screen_layout(g)) continue;
        const QString file =
            grid_tools::find_layout_file(folder, grid_tools::layout_file_name(screen->objectName(), number));
        // A grid marked "layout saved only" keeps its built-in layout until the user saves one.
        if (QFile::exists(file))
            g->load_layout(file);
        else if (!g->property("layout saved only").toBool())
            g->save_layout(file);
    }
}

QAction* main_zavlin::menu_action(const QString& name) const {
    const_cast<main_zavlin*>(this)->ensure_ui();
    return actions_.value(name);
}

void main_zavlin::ensure_ui() {
    if (ui_built_) return;
    ui_built_ = true;
    build_menus();
    build_toolbar();
    // The list shows Persian captions; each entry keeps the dispatcher's key as its data.
    for (const QString& e : export_entries()) export_list_->addItem(e, e);
    export_list_->setCurrentIndex(-1);
    auto* year = qobject_cast<QLineEdit*>(controls_.value(u"active_year"_s));
    year->setText(the_session().fiscal_year > 0 ? QString::number(the_session().fiscal_year) : u"80"_s);
    for (const QString& n : password_hidden_)
        if (QAction* a = actions_.value(n)) a->setVisible(false);
}

main_zavlin::~main_zavlin() {
#ifdef ZAVLIN_HAVE_SESSION_CORE
    session::set_change_listener({});
#endif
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
    connect(timer_auto_, &QTimer::timeout, this, [this] { guarded(u"Timer_auto"_s, *prompts_, [this] { inbox_tick(); }); });
    // A tick that falls while a long task uses the session's connection is skipped.
    connect(timer_backup_, &QTimer::timeout, this, [this] {
        if (!library::session_work_running())
            guarded(u"Timer1"_s, *prompts_, [this] { backup_tick(QTime::currentTime()); });
    });
    connect(timer_noon_, &QTimer::timeout, this, [this] {
        if (!library::session_work_running())
            guarded(u"farsi_saz_t"_s, *prompts_, [this] { noon_tick(QTime::currentTime()); });
    });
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
    show_session();
    // Active through the login already, the window gets no activation of its own after it.
    if (isActiveWindow()) on_activated();
    enlarge_toolbar(the_session().zoom);
    shell.month_days = month_days_text();
    // About one start in ten reminds a user without zoom to choose one.
    if (QRandomGenerator::global()->bounded(10) == 1 && the_session().zoom == 0)
        prompts_->message(
            u" شما از ضريب بزرگنمايي استفاده نکرده ايد بخشي از امکانات سيستم با ضريب بزرگنمايي به نرم افزار اضافه ميگردد حتما به فرم تعريف کاربر رفته ضريب 12 و يا 25 را متناسب با رزولوشن مونيتور خود انتخاب نماييد و در صورت نياز به راهنمايي با شرکت کوروند تماس بگيريد "_s);
    db::connection* c = open_connection();
    if (!c) return;
    try {
        shell.auto_backup_clock = main_window_store::read_backup_clock(*c);
        if (main_window_store::dashboard_due_at_start(*c, the_session().user_serial,
                                                      the_session().has_right(u"MENU_AMKAN_DASHBORD"_s))) {
            open_screen(u"hasab_dashbord"_s, menu_kind::child);
            main_window_store::mark_dashboard_seen(*c, the_session().user_serial);
        }
    } catch (const db::db_error& e) {
        prompts_->message(e.message());
    }
}

void main_zavlin::show_session() {
    ensure_ui();
    setWindowTitle(the_session().company_name);
    // A printout's export starts in the user's export folder.
    report::report_preview::set_export_folder(the_session().export_folder);
    if (the_session().fiscal_year > 0)
        qobject_cast<QLineEdit*>(controls_.value(u"active_year"_s))
            ->setText(QString::number(the_session().fiscal_year));
    fill_status_bar();
}

bool main_zavlin::close_screens() {
    // Each child window closes as its close button closes it: a screen holding unsaved edits
    // asks its user first, and one he keeps stays open.
    for (QMdiSubWindow* s : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (!s->close()) return false;
    return true;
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
        // show_form makes the dialog's grids that show their position write it into the record
        // boxes.
        apply_grid_layouts(w);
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
                // Taking sales documents back runs modally: its bounds cannot go stale behind it
                // while other work finalises more; the purchase one is a child window.
                open_screen(by_date->toInt() == 1 ? screens.value(0) : screens.value(1),
                            sale ? menu_kind::dialog : menu_kind::child, e->caption);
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

bool main_zavlin::read_whole(widgets::data_grid* grid) {
    switch (library::read_rest(this, grid)) {
        case library::rest_outcome::whole:
            return true;
        case library::rest_outcome::stopped:
            prompts_->notice(library::grid_rest_stopped);
            return false;
        case library::rest_outcome::failed:
            break;
    }
    return false;
}

grid_access* main_zavlin::active_grid() {
    return focused_grid(true);
}

grid_access* main_zavlin::active_grid_as_listed() {
    return focused_grid(false);
}

grid_access* main_zavlin::focused_grid(bool whole) {
    active_grid_.reset();
    QWidget* screen = active_screen();
    if (!screen || is_report_window(screen->objectName())) return nullptr;
    QWidget* focus = screen->focusWidget();
    if (!focus) return nullptr;
    // The focused data grid, or the data grid whose editor holds the focus.
    for (QWidget* w = focus; w && w != screen->parentWidget(); w = w->parentWidget()) {
        if (auto* g = qobject_cast<widgets::data_grid*>(w)) {
            // The tools act on every row: a long list is read whole first, or not acted on; one its
            // screen reads again page by page is read so by the tools that only write it out.
            if ((whole || !g->walks_pages()) && !read_whole(g)) return nullptr;
            active_grid_ = std::make_unique<data_grid_access>(g, whole);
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

void main_zavlin::save_grid_layout() {
    grid_commands_->save_layout();
}

void main_zavlin::clear_grid_layout() {
    active_grid_.reset();
    grid_commands_->clear_layout();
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
        // A window or screen being closed (hidden, then deleted) is no longer listed among the
        // open screens; one that refused to close is listed again.
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            w->setProperty("closing", true);
            QTimer::singleShot(0, w, [w] {
                if (w->isVisible()) w->setProperty("closing", false);
            });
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
    if (QWidget* w = sub->widget()) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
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
            row.farsi_saz = QString();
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
    // The window shows before the login; an activation then (some platforms give one) must not
    // spend the first activation's choice, which reads the user's setting of the session.
    if (shell.main_activated || !open_connection()) return;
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
                // The series is the server's, kept in its help database; the position is the user's.
                const std::unique_ptr<db::connection> help = open_help_database(*c);
                const auto pick = main_window_store::next_background(*c, help.get(), the_session().company,
                                                                     the_session().user_serial);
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
