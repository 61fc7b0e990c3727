#pragma once

class grid_access;

// What a screen offers the main window beyond the object names of its controls. Every screen
// may implement it (a screen that does not is treated as having nothing unsaved and no grid
// of its own kind). The toolbar finds grids, check boxes, tabs and text boxes by object name.
class toolbar_screen {
public:
    virtual ~toolbar_screen() = default;

    // Whether the screen holds edits that are not saved; the exit asks such screens first.
    virtual bool has_unsaved_edits() const { return false; }
    // Asked at exit when the screen has unsaved edits: the screen asks its user and answers
    // whether the program may end (false keeps the program running).
    virtual bool may_close_at_exit() { return true; }
    // A grid the toolbar tools should act on when the focused control is no data grid the main
    // window knows; nullptr lets the main window look for itself.
    virtual grid_access* toolbar_grid() { return nullptr; }
};
