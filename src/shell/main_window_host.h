#pragma once

#include <QString>

class QWidget;
class grid_access;
class shell_prompts;
namespace db {
class connection;
}

// What the toolbar's commands (grid tools, exports) need of the main window: the active screen
// and its grid, the prompts, the rights check of a toolbar control and the ways to show things.
class main_window_host {
public:
    virtual ~main_window_host() = default;

    virtual QWidget* active_screen() const = 0;
    virtual QString active_screen_name() const = 0;
    // The focused data grid of the active screen (see main_zavlin::active_grid); nullptr: none.
    virtual grid_access* active_grid() = 0;
    // The same grid for a tool that only writes every row out (the spreadsheet and XML exports): a long list its screen reads again
    // page by page (grid_access::walks_pages) is not read whole into the grid first.
    virtual grid_access* active_grid_as_listed() = 0;
    virtual shell_prompts& prompts() = 0;
    // The session connection when it is open, else nullptr.
    virtual db::connection* connection() = 0;
    // Whether the user's rights allow the toolbar control (tells the user when not).
    virtual bool toolbar_allowed(const QString& control) = 0;
    // Opens a screen of the registry as a child window; returns it (nullptr when none).
    virtual QWidget* open_child(const QString& name) = 0;
    // Shows a widget made by a command as a child window of the work area.
    virtual void show_child(QWidget* window) = 0;
    // Closes the active child window.
    virtual void close_active_screen() = 0;
    // Opens a written file with the program the desktop associates with it.
    virtual void open_file(const QString& path) = 0;
    // Hands a printed-report export (entry key, the report's window, the destination folder) to
    // the report side; false when it is not handled.
    virtual bool export_report(const QString& entry, QWidget* report_window, const QString& destination) = 0;
    // The tooltip of a toolbar control.
    virtual void set_control_tooltip(const QString& control, const QString& text) = 0;
};
