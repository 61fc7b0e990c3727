#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
struct session_state;

// Opening screens: every screen opens through show_form. A dialog (QDialog) is shown modally and
// the call returns when it has closed; any other screen becomes a child window of the main
// window's work area, shown once and afterwards only brought to the front. With a zoom factor
// (12, 25, 50 or 75 per cent) a screen is enlarged and given the common colours before the user
// works with it.

// The main window registers its work area here when it starts (nullptr when it closes).
void set_mdi_area(QMdiArea* area);
QMdiArea* mdi_area();
// True when `e` tells `screen` that it has become the active one: its own window was activated,
// or, for a screen in the work area, its child window became the area's active one (the frame
// tells it so, since the toolkit tells a child of the main window only of the main window's own
// activation). Screens that choose today, load their lists or apply rights on activation ask this.
bool screen_activated(const QWidget* screen, const QEvent* e);
// Moves a child window that reaches past its area's visible part back inside it (a window wider
// or taller than the area keeps its top right corner, where a right-to-left reader starts).
void keep_in_area(QMdiSubWindow* sub);
// The window dialogs are shown over: the modal screen the user works in, else the main window
// when there is one.
QWidget* dialog_parent();

// Shows the screen (see above). `flag` is kept for the callers' convention and not read.
void show_form(QWidget* screen, int flag = 1);

// How a screen is opened: by its type (a QDialog modally, anything else as a child window), or
// as its opener asks: modally (the call returns when it has closed) or as a child window of the
// work area (a dialog so shown stays open beside the user's work until it is closed).
enum class form_kind { by_type, dialog, child };
void show_form(QWidget* screen, form_kind kind);

// Where a screen opens: centred across the work area (a child window) or the screen (a modal
// screen) for its width enlarged by the zoom factor, its top edge at the top of the area, or down
// by 1/`top_divisor` of the height left free under it. A child window opens at the top and a
// modal screen at a quarter of the free height, unless the screen is set otherwise before it is
// shown. `zoomed_height`: the free height is that left by the screen enlarged by the zoom factor
// (a screen centred both ways once enlarged). `top_left`: at the top left corner instead.
// `own_place`: where the screen places itself (one that opens where the user left it).
// `top_twips`: its top edge that far (in twips) below the top of the area instead. A modal
// screen is placed each time it is shown, a child window once, when it opens.
struct screen_placement {
    int top_divisor = 0;
    bool zoomed_height = false;
    bool top_left = false;
    bool own_place = false;
    int top_twips = 0;
    bool operator==(const screen_placement&) const = default;
};
void set_placement(QWidget* screen, screen_placement placement);
// The placement set on the screen, else the one of its kind (child window or modal screen).
screen_placement placement_of(const QWidget* screen, bool modal);

// A screen whose window takes a colour of its own instead of the common scheme's light grey says
// so here; show_form gives it that colour each time it shows the screen, at every zoom factor.
void set_window_colour(QWidget* screen, const QColor& colour);
QColor window_colour_of(const QWidget* screen);

// A screen that Esc must not close says so here (Esc then only closes its open drop-down).
void set_closes_on_escape(QWidget* screen, bool closes);
bool closes_on_escape(const QWidget* screen);

// The open child screen named `object_name`, or nullptr.
QWidget* find_open_screen(const QString& object_name);
// Brings the open child screen of that name to the front, or creates it and shows it.
QWidget* open_screen(const QString& object_name, const std::function<QWidget*()>& create);
// Closes the screen that holds `inside` (a control of it, or the screen itself): inside the work
// area its child window, elsewhere its own window. Never the main window that holds the area.
void close_screen(QWidget* inside);

// Opens the registered screen `name` for `owner`: on the record of `key` when one is given,
// otherwise as from its menu. A screen already open is only brought to the front and keeps the
// record it shows, unless it says here that an opener moves it to the record named (then a keyed
// screen moves itself, asking first when it holds unsaved edits, and any other is closed and
// opened again on that record). A name no screen is registered under says so with the screen's
// `caption`. A new screen opens as `kind` says (show_form); one opened modally is unloaded once it
// has closed. Returns whether a screen was shown.
bool open_named_screen_on(QWidget* owner, const QString& name, const QString& caption, const QVariant& key = {},
                          form_kind kind = form_kind::by_type);
void set_moves_to_named_record(QWidget* screen, bool moves);
bool moves_to_named_record(const QWidget* screen);

// Opens the person `key` names in the natural-person screen `FILE_real` (`natural`) or the
// legal-person screen `FILE_unreal`, when the user of `s` holds that screen's right. Returns the
// screen shown (empty when none).
QString open_person_screen(QWidget* owner, const session_state& s, bool natural, const QVariant& key);

// Whether `w` is a control that takes what is typed or pressed: a page strip or the scrolling
// frame around a screen's page holds the focus but takes neither Enter nor typing.
bool takes_keys(const QWidget* w);

// Enlarges and restyles a screen for the session's zoom factor (nothing at 0).
void resize_form_controls(QWidget* screen);
void resize_form_controls(QWidget* screen, int zoom, const QString& layout_folder);

// The main window's record boxes (`rec_no`, `rec_count`): a screen shown outside the work area
// tells them where its grid stands (`row` from 0, -1 for none). The main window hands in the
// boxes' writer; without one nothing is shown.
void set_record_position_writer(std::function<void(int count, int row)> writer);
void show_record_position(int count, int row);

// The busy pointer around long work; end_busy restores the plain pointer however many
// begin_busy calls came before.
void begin_busy();
void end_busy();

// Lets the event loop process the pending events once and returns.
void wait_seconds(double seconds);

// Esc (27) closes the open drop-down list when there is one; otherwise the active screen: the
// open modal dialog, else the active child window, unless that screen keeps open on Esc. Closing
// a child window asks its screen first when it holds unsaved edits (the main window's rule).
// Any other key does nothing. show_form routes the Esc of every screen it shows here.
void close_active_form_on_escape(int key);

// Left edge that centres a screen after show_form has widened it by the zoom factor.
int centred_left(int screen_width, int width, int zoom);
// Sets the screen's placement (its top 1/`top_divisor` of the free height left below it down, at
// the top for 0) and moves a window there on its screen's free area at once.
void place_centred(QWidget* screen, int top_divisor, bool zoomed_height = false);
