#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QTime>
#include <array>
#include <functional>
#include <memory>

#include "shell/menu_catalogue.h"
#include "shell/shell_prompts.h"

class QMdiArea;
class QMdiSubWindow;
class QComboBox;
class QLineEdit;
class QTimer;
class QToolBar;
namespace widgets {
class data_grid;
}
class grid_access;
class grid_commands;
class export_command;
class main_window_host;
class QLabel;
class CMdiBackground;

// The main window: the menus that open every screen, the toolbar that acts on the active
// screen, the status boxes, the three one-minute timers and the only way out of the program.
class main_zavlin : public QMainWindow {
    Q_OBJECT
public:
    explicit main_zavlin(QWidget* parent = nullptr);
    ~main_zavlin() override;

    // Start-up before the login: folders, export list, session defaults, password.txt.
    void prepare(const QString& program_folder);
    // Start-up after the login: caption, toolbar size, month lengths, zoom reminder, backup
    // hour, dashboard once.
    void after_login();

    QMdiArea* mdi_area() const { return mdi_; }
    QAction* menu_action(const QString& name) const;
    QWidget* toolbar_control(const QString& name) const;
    QComboBox* export_list() const;

    // Builds the menu bar and the toolbar. The window builds them shortly after it is shown, so
    // that the login dialog comes up first; every use of a menu item or toolbar control builds
    // them at once when they are not there yet.
    void ensure_ui();

    // The session's company, year, user and date in the caption, the year box and the status
    // bar (after the login and after a change of company or fiscal year).
    void show_session();
    // Closes every child screen, asking first each one that holds unsaved edits; false when one
    // stays open.
    bool close_screens();

    // Menu items and toolbar buttons by the user's rights (upper-case right names).
    void apply_rights(const QSet<QString>& granted);
    // Hides the company, user, company-change and year-change items for the whole run.
    void hide_password_items();

    // Opens a screen by name: a child window shown once and later brought to the front, or a
    // modal dialog. A screen that is not built yet opens a plain child window saying so.
    QWidget* open_screen(const QString& name, menu_kind kind, const QString& caption = QString());
    // Runs a menu item as its click does.
    void run_menu_item(const QString& name);

    // The active child screen (its widget) and its name; nullptr / empty when none.
    QWidget* active_screen() const;
    QString active_screen_name() const;
    // The active grid of the toolbar tools: the focused data grid of the active screen unless
    // that is a printed-report preview. nullptr when there is none, or when the grid shows the
    // first rows of a longer list whose other rows the person stopped reading (see read_whole).
    grid_access* active_grid();
    // The same for the exports (see main_window_host::active_grid_as_listed).
    grid_access* active_grid_as_listed();

    void set_prompts(std::unique_ptr<shell_prompts> p);
    shell_prompts& prompts() { return *prompts_; }

    // Shows one printed layout for the screen; false when the layout is not built yet.
    using layout_opener = std::function<bool(const QString& layout, QWidget* screen)>;
    void set_layout_opener(layout_opener opener) { layout_opener_ = std::move(opener); }
    // How the program ends after a confirmed exit (the application's exit by default).
    void set_program_end(std::function<void()> end) { end_program_ = std::move(end); }

    // Toolbar actions on the active screen.
    void print_active_screen();
    void export_entry(const QString& entry);
    void search_grid();
    void filter_grid();
    void sort_grid(bool ascending);
    void sum_grid();
    void save_grid_layout();
    void clear_grid_layout();
    void choose_grid_font();
    void chart_grid();
    enum class message_kind { email, fax, sms };
    void send_to_persons(message_kind kind);

    // Toolbar small buttons.
    // The layout designer button: deletes the active screen's own edited layout (after asking),
    // or opens the designer on the active layout's file.
    void run_designer_button();
    void show_help();
    void open_dashboard();
    void replication();
    void update_databases();
    void pick_contract();
    void open_taxpayer_system();
    void refill_open_screens();
    void choose_open_screen(int index);

    // The grid's row count and current row in the status boxes.
    void set_record_position(int count, int row);
    // The status bar's boxes: today's date, the user and the company of the session.
    void fill_status_bar();
    QLabel* status_box(const QString& name) const;

    // Timers (the clock is passed in so that a minute can be tried at will).
    void inbox_tick();
    void backup_tick(const QTime& now);
    void noon_tick(const QTime& now);

    // Opens a written file with the program the desktop associates with it.
    void open_file(const QString& path);

    // The printed-report exports (entry, the report's window, the destination folder; true when
    // handled), filled by the printed-report side.
    std::function<bool(const QString& entry, QWidget* report_window, const QString& destination)> report_exporter;

    // The exit item: confirmation, screens with unsaved edits, audit row, end. Returns true when
    // the program ends.
    bool request_exit();

    // Caption and first-activation work (background), as window activation runs them.
    void on_activated();

signals:
    void screen_opened(const QString& name);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // A grid holding the first rows of a longer list reads the others (library::read_rest); says
    // so when the person stopped it. False when the grid's list is not whole.
    bool read_whole(widgets::data_grid* grid);
    grid_access* focused_grid(bool whole);
    void connect_report_side();
    void apply_grid_layouts(QWidget* screen);
    // The toolbar controls a right enables (control, right), and the check inside their actions.
    static std::vector<std::pair<QString, QString>> toolbar_rights();
    bool toolbar_allowed(const QString& control);
    void build_menus();
    void build_toolbar();
    void build_timers();
    void enlarge_toolbar(int zoom);
    void choose_background();
    void track_focus(QWidget* old_widget, QWidget* now);
    void follow_position_lists();
    void position_list_moved();
    void position_list_rows();
    // Rows added to or removed from `grid` show in the status boxes once the work at hand is
    // done, so that a grid filled row by row writes them once.
    void position_after_rows(QWidget* grid);
    QMdiSubWindow* find_subwindow(const QString& name) const;
    QWidget* make_not_ready(const QString& name, const QString& caption);
    // The caption a screen is shown with when it sets none: the opener's, else its menu item's.
    static QString caption_of(const QString& name, const QString& caption);
    // Watches a child window of the work area: closing it asks its screen about unsaved edits.
    void guard_subwindow(QMdiSubWindow* sub);
    friend class main_window_host_impl;
    bool open_layout(const QString& layout, QWidget* screen);

    QMdiArea* mdi_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QComboBox* export_list_ = nullptr;
    QComboBox* open_screens_ = nullptr;
    QLineEdit* rec_count_ = nullptr;
    QLineEdit* rec_no_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QWidget*> controls_;
    QSet<QString> password_hidden_;
    QTimer* timer_auto_ = nullptr;
    QTimer* timer_backup_ = nullptr;
    QTimer* timer_noon_ = nullptr;
    std::unique_ptr<shell_prompts> prompts_;
    std::unique_ptr<grid_access> active_grid_;
    std::unique_ptr<CMdiBackground> background_;
    std::unique_ptr<main_window_host> host_;
    std::unique_ptr<grid_commands> grid_commands_;
    std::unique_ptr<export_command> exports_;
    QHash<QString, QLabel*> status_boxes_;
    layout_opener layout_opener_;
    std::function<void()> end_program_;
    QString program_folder_;
    QString designer_file_;  // the file the designer opens next
    QPointer<QWidget> tracked_grid_;
    std::array<QMetaObject::Connection, 2> focus_tracking_;  // the focused grid's, to the record boxes
    QPointer<QWidget> rows_pending_;  // the grid whose rows the status boxes are yet to show
    bool exiting_ = false;
    bool ui_built_ = false;
};
