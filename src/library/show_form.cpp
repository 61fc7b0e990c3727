#include "library/show_form.h"

#include <QAbstractButton>
#include <algorithm>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QStyle>
#include <QScrollArea>
#include <QTabBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QEventLoop>
#include <QTimer>

#include "library/dialog_look.h"
#include "library/path_rules.h"
#include "library/screen_registry.h"
#include "library/user_prompts.h"
#include "library/record_screen.h"
#include "library/show_form_zoom.h"
#include "library/session_state.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_delegate.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/widgets_style.h"

namespace {

QPointer<QMdiArea> the_area;

const char* const resized_tag = "be resized";
const char* const keeps_open_tag = widgets::keeps_open_on_escape;
const char* const placement_tag = "placement";
const char* const colour_tag = "window colour";
const char* const moves_tag = "moves to the record named";

// Colours of the common scheme.
const QColor light_grey(224, 224, 224);
const QColor pale_green(228, 238, 211);
const QColor grid_band_a(240, 240, 224), grid_band_b(255, 240, 240), grid_band_c(227, 255, 254),
    grid_band_d(255, 254, 217), grid_band_e(220, 255, 217);

// Sends the Esc of a screen to close_active_form_on_escape when no control of it took the key,
// whatever Shift, Ctrl and Alt stand at.
class escape_filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            close_active_form_on_escape(27);
            return true;
        }
        return QObject::eventFilter(watched, e);
    }
};

void watch_escape(QWidget* screen) {
    // Marked by a property: the filter is no class of its own to look for among the children
    // (without a meta-object of its own any child would pass for it).
    static const char* const watched = "escape watched";
    if (screen->property(watched).toBool()) return;
    screen->setProperty(watched, true);
    screen->installEventFilter(new escape_filter(screen));
}

// Enter on a focused push button presses it, as a click would.
class focused_enter_filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
        const auto* k = static_cast<QKeyEvent*>(e);
        auto* b = qobject_cast<QPushButton*>(watched);
        if (!b || (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier) || !b->hasFocus() || !b->isEnabled())
            return QObject::eventFilter(watched, e);
        b->click();
        return true;
    }
};

// Enter in a dialog's box presses only the button the screen made its default: the toolkit would
// otherwise make the first button of the dialog its default when it is shown, so that Enter in any
// box ran that button's action. A button that has the focus still takes Enter itself; a button on
// which the screen turned that off keeps it off.
void only_named_default(QDialog* dialog) {
    static const char* const done = "enter goes to the named default";
    if (dialog->property(done).toBool()) return;
    dialog->setProperty(done, true);
    auto* filter = new focused_enter_filter(dialog);
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->isDefault() || !b->autoDefault()) continue;
        b->setAutoDefault(false);
        b->installEventFilter(filter);
    }
}

// The caption of a window that has none of its own: the platform would show the program's
// internal name instead.
QString default_caption() {
    return QStringLiteral("نرم افزار خريد و فروش");
}

QColor band_of_grid(const QString& name) {
    static const QHash<QString, QColor> bands = {
        {QStringLiteral("SSDBGRID1"), grid_band_a},  {QStringLiteral("SSDBGRID2"), grid_band_b},
        {QStringLiteral("SSDBGRID3"), grid_band_c},  {QStringLiteral("SSDBGRID4"), grid_band_d},
        {QStringLiteral("SSDBGRID5"), grid_band_a},  {QStringLiteral("SSDBGRID6"), grid_band_b},
        {QStringLiteral("SSDBGRID7"), grid_band_c},  {QStringLiteral("SSDBGRID8"), grid_band_e},
        {QStringLiteral("SSDBGRID9"), grid_band_a},  {QStringLiteral("SSDBGRID10"), grid_band_a},
        {QStringLiteral("SSDBGRID11"), grid_band_a}, {QStringLiteral("SSDBGRID12"), grid_band_b},
        {QStringLiteral("SSDBGRID13"), grid_band_c}, {QStringLiteral("SSDBGRID14"), grid_band_d},
        {QStringLiteral("SSDBGRID15"), grid_band_a}};
    return bands.value(name.toUpper());
}

// The window's own height grows a little less than its width.
double window_height_factor(int zoom) {
    if (zoom == 25 || zoom == 50 || zoom == 75) return (zoom + 98) / 100.0;
    if (zoom == 12) return (zoom + 99) / 100.0;
    return 1.0;
}

void restyle(QWidget* screen, int zoom, const QString& layout_folder) {
    QPalette p = screen->palette();
    p.setColor(QPalette::Window, light_grey);
    screen->setPalette(p);
    screen->setAutoFillBackground(true);

    for (QLabel* l : screen->findChildren<QLabel*>()) {
        // Picture boxes keep the looks the zoom gave them.
        if (!l->pixmap().isNull() || l->property("image_list").isValid()) continue;
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, Qt::black);
        // Labels that show totals keep their colour.
        if (!l->objectName().toUpper().contains(QStringLiteral("SUM"))) {
            lp.setColor(QPalette::Window, pale_green);
            l->setAutoFillBackground(true);
        }
        l->setPalette(lp);
        if (zoom == 75) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
    }

    for (widgets::data_grid* g : screen->findChildren<widgets::data_grid*>()) {
        QColor band = band_of_grid(g->objectName());
        if (g->column_count() < 3) band = grid_band_e;
        if (band.isValid()) g->set_bands(Qt::white, band);
        // The first time a grid is shown enlarged, its layout becomes the user's default file.
        if (!g->layout_marker()) {
            g->set_layout_marker(true);
            if (!layout_folder.isEmpty() && !keeps_no_saved_layout(g)) {
                QDir().mkpath(layout_folder);
                g->save_layout(
                    QDir(layout_folder).filePath(grid_layout_file_name(screen->objectName(), g->objectName())));
            }
        }
    }
}

}  // namespace

namespace {
// The screen the frame is telling of its activation, while it does.
const QWidget* told_screen = nullptr;

// The window the user goes back to takes the keyboard again when a dialog or message over it
// closes: the open modal screen, else the main window. A desktop without a window manager hands
// the keyboard to no window then, and a drop-down list opened afterwards took the keys with it
// when it closed.
class keyboard_back : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Hide && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && (type == Qt::Dialog || type == Qt::Window || type == Qt::Sheet))
                QTimer::singleShot(0, this, [] { give_keyboard_back(); });
        }
        return QObject::eventFilter(watched, e);
    }
    static void give_keyboard_back() {
        if (QApplication::activePopupWidget()) return;
        if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return;
        QWidget* back = QApplication::activeModalWidget();
        if (!back && the_area) back = the_area->window();
        if (back && back->isVisible()) back->activateWindow();
    }
};
}  // namespace

void set_mdi_area(QMdiArea* area) {
    the_area = area;
    static QPointer<keyboard_back> gives_keyboard_back;
    if (area && !gives_keyboard_back) {
        gives_keyboard_back = new keyboard_back(qApp);
        qApp->installEventFilter(gives_keyboard_back);
    }
    // Each time a child window becomes the area's active one, its screen is told, as a window of
    // its own would be; also while the main window is not the active window (a dialog over it,
    // or no window manager handing out the activation).
    if (!area || area->property("tells_activation").toBool()) return;
    area->setProperty("tells_activation", true);
    // A closed child window hands the front to the one that was in front before it (the screen
    // that opened it), not to the first one opened.
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* sub) {
        QWidget* screen = sub ? sub->widget() : nullptr;
        if (!screen) return;
        const QWidget* before = told_screen;
        told_screen = screen;
        QEvent activation(QEvent::ActivationChange);
        QCoreApplication::sendEvent(screen, &activation);
        told_screen = before;
    });
}

bool screen_activated(const QWidget* screen, const QEvent* e) {
    return e->type() == QEvent::ActivationChange && (screen == told_screen || screen->isActiveWindow());
}

QMdiArea* mdi_area() {
    return the_area.data();
}

void keep_in_area(QMdiSubWindow* sub) {
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) return;
    // The area places a new child by the size it had when added; a child enlarged afterwards
    // grows past the right edge in right-to-left mode, so its place is checked once it has its size.
    const QRect view = area->viewport()->rect();
    // A child larger than the area (a large screen at a high zoom factor, or a small main
    // window) is shrunk to the area; its pages scroll, so nothing is out of reach.
    const QSize fitted = sub->size().boundedTo(view.size());
    if (fitted != sub->size()) sub->resize(fitted);
    QRect g = sub->geometry();
    const bool rtl = area->layoutDirection() == Qt::RightToLeft;
    if (g.right() > view.right()) g.moveRight(view.right());
    if (g.left() < view.left()) {
        if (rtl && g.width() > view.width())
            g.moveRight(view.right());
        else
            g.moveLeft(view.left());
    }
    if (g.bottom() > view.bottom()) g.moveBottom(view.bottom());
    if (g.top() < view.top()) g.moveTop(view.top());
    if (g.topLeft() != sub->pos()) sub->move(g.topLeft());
}

QWidget* dialog_parent() {
    // The screen the user works in: a modal screen over the main window holds the dialogs it
    // raises, so that they show over it and, when they close, hand the activation back to it
    // rather than to the main window, which would then cover it.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (the_area) return the_area->window();
    return QApplication::activeWindow();
}

int centred_left(int screen_width, int width, int zoom) {
    return (screen_width - width) / 2 - width * zoom / 100 / 2;
}

void set_placement(QWidget* screen, screen_placement placement) {
    if (!screen) return;
    const int flags = (placement.zoomed_height ? 1 : 0) | (placement.top_left ? 2 : 0) | (placement.own_place ? 4 : 0);
    screen->setProperty(placement_tag, QVariantList{placement.top_divisor, flags, placement.top_twips});
}

screen_placement placement_of(const QWidget* screen, bool modal) {
    const QVariant v = screen ? screen->property(placement_tag) : QVariant();
    if (!v.isValid()) return {modal ? 4 : 0, false};
    const QVariantList kept = v.toList();
    const int flags = kept.value(1).toInt();
    return {kept.value(0).toInt(), (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, kept.value(2).toInt()};
}

void set_window_colour(QWidget* screen, const QColor& colour) {
    if (screen) screen->setProperty(colour_tag, colour);
}

QColor window_colour_of(const QWidget* screen) {
    return screen ? screen->property(colour_tag).value<QColor>() : QColor();
}

namespace {

// Gives a screen set to a window colour of its own that colour.
void colour_window(QWidget* screen) {
    const QColor c = window_colour_of(screen);
    if (!c.isValid()) return;
    QPalette p = screen->palette();
    p.setColor(QPalette::Window, c);
    screen->setPalette(p);
    screen->setAutoFillBackground(true);
}

// The top edge of a screen `height` high (as shown, enlarged by `zoom`) in a room `room` high.
int placed_top(int room, int height, int zoom, screen_placement p) {
    if (p.top_twips > 0) return widgets::widgets_style::twips_to_pixels(p.top_twips);
    if (p.top_divisor <= 0) return 0;
    const int counted = p.zoomed_height ? height : height * 100 / (100 + zoom);
    return std::max(0, (room - counted) / p.top_divisor);
}

QSize size_as_shown(const QWidget* w) {
    // A window never resized takes the size its layout asks for when it is shown.
    if (w->testAttribute(Qt::WA_Resized)) return w->size();
    return w->sizeHint().expandedTo(w->minimumSize()).expandedTo(QSize(1, 1));
}

// Moves a window, already enlarged by the zoom factor, to its place on its screen's free area.
void place_window(QWidget* screen, screen_placement p, int zoom) {
    const QScreen* s = screen->screen() ? screen->screen() : QGuiApplication::primaryScreen();
    if (!s || p.own_place) return;
    const QRect a = s->availableGeometry();
    if (p.top_left) {
        screen->move(a.topLeft());
        return;
    }
    const QSize size = size_as_shown(screen);
    screen->move(a.x() + std::max(0, (a.width() - size.width()) / 2), a.y() + placed_top(a.height(), size.height(), zoom, p));
}

}  // namespace

void place_centred(QWidget* screen, int top_divisor, bool zoomed_height) {
    if (!screen) return;
    set_placement(screen, {top_divisor, zoomed_height});
    if (!screen->isWindow()) return;
    const QScreen* s = screen->screen() ? screen->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    // Before show_form enlarges it: the place it will have once enlarged.
    const int zoom = current_session().zoom;
    const QRect a = s->availableGeometry();
    const QSize size = size_as_shown(screen);
    const int shown_height = size.height() * (100 + zoom) / 100;
    screen->move(a.x() + std::max(0, centred_left(a.width(), size.width(), zoom)),
                 a.y() + placed_top(a.height(), shown_height, zoom, {top_divisor, zoomed_height}));
}

void resize_form_controls(QWidget* screen, int zoom, const QString& layout_folder) {
    if (!screen || zoom == 0 || !widgets::widgets_style::valid_zoom(zoom)) return;
    const int designed_height = screen->height();
    // Grids that never had their widths enlarged grow with the screen; a grid whose layout came
    // from the user's file keeps its widths.
    QHash<widgets::data_grid*, widgets::grid_layout> kept;
    QSet<widgets::data_grid*> fresh;
    for (widgets::data_grid* g : screen->findChildren<widgets::data_grid*>()) {
        if (g->layout_marker())
            kept.insert(g, g->layout());
        else
            fresh.insert(g);
    }
    // Buttons placed by hand grow in height by their own factor.
    QHash<QWidget*, int> button_heights;
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        QWidget* parent = b->parentWidget();
        if (parent && parent->layout() && parent->layout()->indexOf(b) >= 0) continue;
        button_heights.insert(b, b->height());
    }
    widgets::widgets_style::scale_form(screen, zoom);
    for (auto it = kept.begin(); it != kept.end(); ++it) it.key()->apply_layout(it.value());
    screen->resize(screen->width(), qRound(designed_height * window_height_factor(zoom)));
    zoom_rules::apply(screen, zoom, fresh, button_heights);
    restyle(screen, zoom, layout_folder);
    for (QWidget* w : screen->findChildren<QWidget*>()) w->update();
}

void resize_form_controls(QWidget* screen) {
    const session_state& s = current_session();
    resize_form_controls(screen, s.zoom, s.layout_report_folder);
}

namespace {

// Runs a screen that is no dialog modally: the call returns when it has been closed or hidden.
class modal_run : public QObject {
public:
    explicit modal_run(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close) {
            if (e->type() == QEvent::Hide || e->isAccepted()) QTimer::singleShot(0, &loop_, &QEventLoop::quit);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QEventLoop& loop_;
};

QWidget* first_field(QWidget* screen);

// A modal screen's grids that show their position write it into the main window's record
// boxes as their current line or their lines change; the first of them at once.
void follow_record_position(QWidget* screen) {
    bool first = true;
    for (widgets::data_grid* g : screen->findChildren<widgets::data_grid*>()) {
        if (!g->shows_position()) continue;
        if (!g->property("record_position_followed").toBool()) {
            g->setProperty("record_position_followed", true);
            const auto write = [g] { show_record_position(g->row_count(), g->current_row()); };
            QObject::connect(g, &widgets::data_grid::row_column_changed, g, write);
            QObject::connect(g, &widgets::data_grid::row_count_changed, g, write);
        }
        if (first) show_record_position(g->row_count(), g->current_row());
        first = false;
    }
}

void run_modally(QWidget* screen) {
    const int zoom = current_session().zoom;
    follow_record_position(screen);
    if (auto* dialog = qobject_cast<QDialog*>(screen)) {
        if (zoom != 0) resize_form_controls(dialog);
        place_window(dialog, placement_of(dialog, true), zoom);
        colour_window(dialog);
        dialog->setWindowModality(Qt::ApplicationModal);
        // Shown first, so that the controls the screen shows on showing are known.
        QTimer::singleShot(0, dialog, [dialog] {
            if (QWidget* field = first_field(dialog); field && !field->hasFocus()) field->setFocus(Qt::OtherFocusReason);
        });
        dialog->exec();
        return;
    }
    QPointer<QWidget> guard(screen);
    if (!screen->isWindow()) screen->setParent(dialog_parent(), Qt::Dialog);
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    screen->setWindowModality(Qt::ApplicationModal);
    if (zoom != 0) resize_form_controls(screen);
    place_window(screen, placement_of(screen, true), zoom);
    colour_window(screen);
    QEventLoop loop;
    modal_run watcher(loop);
    screen->installEventFilter(&watcher);
    QObject::connect(screen, &QObject::destroyed, &loop, &QEventLoop::quit);
    screen->show();
    loop.exec();
    if (guard) guard->removeEventFilter(&watcher);
}

// The widget that takes the focus in a screen just shown: the one the screen chose; else its New
// button while there is nothing to save yet, so that Enter or Space starts a record at once;
// else the first enabled, visible control in its tab order that takes typing (a page strip takes
// neither Enter nor typing).
QWidget* first_field(QWidget* screen) {
    if (QWidget* chosen = screen->focusWidget(); takes_keys(chosen)) return chosen;
    auto usable = [screen](QWidget* w) { return w && w->isEnabled() && w->isVisibleTo(screen); };
    auto* append = screen->findChild<QAbstractButton*>(QStringLiteral("m_append"));
    auto* update = screen->findChild<QAbstractButton*>(QStringLiteral("m_update"));
    if (usable(append) && !usable(update)) return append;
    for (QWidget* w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain())
        if (screen->isAncestorOf(w) && usable(w) && (w->focusPolicy() & Qt::TabFocus) && takes_keys(w))
            return w;
    return nullptr;
}

void show_child(QWidget* screen) {
    const int zoom = current_session().zoom;
    if (screen->property(resized_tag).toBool()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget())) {
            if (the_area) the_area->setActiveSubWindow(sub);
            sub->raise();
        } else {
            screen->raise();
            screen->activateWindow();
        }
        // The keyboard goes back into the screen, where it was last (its child window may have
        // been the active one all along while the keyboard was in the main window's toolbar).
        QWidget* f = screen->focusWidget();
        if (!f || !takes_keys(f)) f = first_field(screen);
        (f ? f : screen)->setFocus(Qt::OtherFocusReason);
        return;
    }

    // A child screen lives until it is closed; closing it unloads it.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (the_area) {
        // Scaled while still on its own, so that the child window takes the enlarged size.
        if (zoom != 0) resize_form_controls(screen);
        colour_window(screen);
        // A dialog shown as a child window is a plain widget inside its frame.
        if (qobject_cast<QDialog*>(screen)) screen->setWindowFlags(Qt::Widget);
        // A screen never shown has no size of its own yet: its window takes at least the room its
        // layout needs, so that no grid wider than the designed size is cut off.
        const QSize size = screen->size().expandedTo(screen->minimumSizeHint());
        // With a maximised child in the area a new child would open maximised too, without its
        // frame and drawn only in part: the maximised one goes back to its normal size first.
        if (QMdiSubWindow* current = the_area->activeSubWindow())
            if (current->isMaximized()) current->showNormal();
        QMdiSubWindow* sub = the_area->addSubWindow(screen);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // The frame shows a plain document picture, not the toolkit's logo.
        sub->setWindowIcon(screen->windowIcon().isNull() || screen->windowIcon().cacheKey() == qApp->windowIcon().cacheKey()
                               ? sub->style()->standardIcon(QStyle::SP_FileIcon)
                               : screen->windowIcon());
        sub->setObjectName(screen->objectName());
        sub->showNormal();
        // A print preview opens 11,700 by 7,860 twips enlarged by the zoom factor, at the top-left
        // corner unless it was given a placement of its own; any other screen keeps its own size.
        const bool preview = qobject_cast<report::report_preview*>(screen) != nullptr;
        sub->resize((preview ? report::report_preview::window_size(zoom) : size) + (sub->size() - screen->size()));
        // Any other: centred across the area as enlarged, at the top or down by its placement.
        const QRect view = the_area->viewport()->rect();
        const screen_placement placement = placement_of(screen, false);
        if ((preview && !screen->property(placement_tag).isValid()) || placement.top_left)
            sub->move(0, 0);
        else if (!placement.own_place)
            sub->move(std::max(0, (view.width() - sub->width()) / 2),
                      placed_top(view.height(), sub->height(), zoom, placement));
        keep_in_area(sub);
        // A screen that closes itself (its exit button) takes its child window with it.
        QObject::connect(
            screen, &QObject::destroyed, sub, [sub] { sub->close(); }, Qt::QueuedConnection);
        if (auto* dialog = qobject_cast<QDialog*>(screen))
            QObject::connect(dialog, &QDialog::finished, sub, [sub] { sub->close(); }, Qt::QueuedConnection);
        the_area->setActiveSubWindow(sub);
        // The new screen takes the keyboard focus, also while the main window is not the active
        // window (a modal dialog has just closed): otherwise the focus left in the screen behind
        // comes back when the window is active again and brings that screen over this one.
        // A screen without a field to take it gives the focus to its window, so that no focus
        // is left behind in another screen either.
        sub->raise();
        if (QWidget* field = first_field(screen))
            field->setFocus(Qt::OtherFocusReason);
        else
            sub->setFocus(Qt::OtherFocusReason);
    } else {
        if (zoom != 0) resize_form_controls(screen);
        if (qobject_cast<report::report_preview*>(screen)) {
            screen->resize(report::report_preview::window_size(zoom));
            screen->move(0, 0);
        } else {
            place_window(screen, placement_of(screen, false), zoom);
        }
        colour_window(screen);
        screen->show();
    }
    screen->setProperty(resized_tag, true);
}

}  // namespace

bool takes_keys(const QWidget* w) {
    // A page control hands its focus on to its page strip.
    while (w && w->focusProxy()) w = w->focusProxy();
    return w && w->isEnabled() && w->isVisible() && !qobject_cast<const QTabBar*>(w) &&
           !qobject_cast<const QScrollArea*>(w);
}

void show_form(QWidget* screen, form_kind kind) {
    if (!screen) return;
    watch_escape(screen);
    // Editable drop-downs keep what the user typed (no entry is completed into the box).
    for (QComboBox* box : screen->findChildren<QComboBox*>()) widgets::exact_typing(box);
    // Every screen's help button shows the help picture of the main window's toolbar list, and its
    // confirm and cancel buttons the first and second pictures of the list `ok`, unless the
    // screen gave them pictures of their own or keeps their captions alone.
    for (QPushButton* b : screen->findChildren<QPushButton*>()) {
        if (!b->icon().isNull() || widgets::caption_alone(b)) continue;
        const QString name = b->objectName();
        if (name == QLatin1String("help"))
            widgets::show_list_picture(b, {"main_icon", 15});
        else if (name.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0)
            widgets::show_list_picture(b, {"ok", 1});
        else if (name.compare(QLatin1String("anseraf"), Qt::CaseInsensitive) == 0 ||
                 name.compare(QLatin1String("ansaraf"), Qt::CaseInsensitive) == 0)
            widgets::show_list_picture(b, {"ok", 2});
    }
    if (auto* dialog = qobject_cast<QDialog*>(screen)) only_named_default(dialog);
    if (screen->window() == screen && screen->windowTitle().trimmed().isEmpty() &&
        !screen->property(dialog_look::blank_caption).toBool())
        screen->setWindowTitle(default_caption());
    const bool modal = kind == form_kind::dialog || (kind == form_kind::by_type && qobject_cast<QDialog*>(screen));
    if (modal)
        run_modally(screen);
    else
        show_child(screen);
}

void show_form(QWidget* screen, int) {
    show_form(screen, form_kind::by_type);
}

void set_closes_on_escape(QWidget* screen, bool closes) {
    if (screen) screen->setProperty(keeps_open_tag, !closes);
}

bool closes_on_escape(const QWidget* screen) {
    return !screen || !screen->property(keeps_open_tag).toBool();
}

QWidget* find_open_screen(const QString& object_name) {
    if (the_area) {
        for (QMdiSubWindow* sub : the_area->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == object_name) return sub->widget();
        return nullptr;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == object_name && w->isVisible() && w->property(resized_tag).toBool()) return w;
    return nullptr;
}

void close_screen(QWidget* inside) {
    for (QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->close();
            return;
        }
        if (w->isWindow()) {
            w->close();
            return;
        }
    }
}

QWidget* open_screen(const QString& object_name, const std::function<QWidget*()>& create) {
    QWidget* w = find_open_screen(object_name);
    if (!w) {
        w = create();
        if (!w) return nullptr;
        if (w->objectName().isEmpty()) w->setObjectName(object_name);
    }
    show_form(w);
    return w;
}

void set_moves_to_named_record(QWidget* screen, bool moves) {
    if (screen) screen->setProperty(moves_tag, moves);
}

bool moves_to_named_record(const QWidget* screen) {
    return screen && screen->property(moves_tag).toBool();
}

bool open_named_screen_on(QWidget* owner, const QString& name, const QString& caption, const QVariant& key,
                          form_kind kind) {
    if (QWidget* open = find_open_screen(name)) {
        // An open screen keeps its record and comes to the front.
        if (!moves_to_named_record(open)) {
            show_form(open);
            return true;
        }
        auto* keyed = dynamic_cast<keyed_screen*>(open);
        if (key.isValid() && keyed) keyed->show_key(key);
        if (!key.isValid() || keyed) {
            show_form(open);
            return true;
        }
        // A screen that cannot move to another record gives way to one on the record named,
        // unless closing it is refused (it asks first when it holds unsaved edits).
        QWidget* frame = qobject_cast<QMdiSubWindow*>(open->parentWidget());
        if (!frame) frame = open;
        if (!frame->close()) {
            show_form(open);
            return true;
        }
        // Deleted later (the opener may be inside it); meanwhile no lookup finds it by name.
        open->setObjectName(QString());
        frame->setObjectName(QString());
        frame->deleteLater();
    }
    if (!screen_registry::has(name)) {
        active_prompts().notice(owner, QStringLiteral("صفحه «") + caption.trimmed() + QStringLiteral("» هنوز در دسترس نيست"));
        return false;
    }
    QWidget* w = screen_registry::create_on(name, key, nullptr);
    if (!w) return false;
    if (w->objectName().isEmpty()) w->setObjectName(name);
    if (qobject_cast<QDialog*>(w)) w->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> guard(w);
    show_form(w, kind);
    // A plain screen shown modally is not deleted by its closing.
    if (kind == form_kind::dialog && guard && !qobject_cast<QDialog*>(w)) guard->deleteLater();
    return true;
}

QString open_person_screen(QWidget* owner, const session_state& s, bool natural, const QVariant& key) {
    if (!s.has_right(natural ? QStringLiteral("MENU_FILE_REAL") : QStringLiteral("MENU_FILE_UNREAL"))) return {};
    const QString screen = natural ? QStringLiteral("FILE_real") : QStringLiteral("FILE_unreal");
    const QString caption = natural ? QStringLiteral("اشخاص حقيقي") : QStringLiteral("اشخاص حقوقي");
    // The person handed over is the one the person screens open on next, also when one of them
    // is open now and keeps the person it shows.
    if (!key.toString().trimmed().isEmpty()) current_session().open_person_code = key.toString();
    return open_named_screen_on(owner, screen, caption, key) ? screen : QString();
}

namespace {
std::function<void(int, int)>& record_position_writer() {
    static std::function<void(int, int)> w;
    return w;
}
}  // namespace

void set_record_position_writer(std::function<void(int count, int row)> writer) {
    record_position_writer() = std::move(writer);
}

void show_record_position(int count, int row) {
    if (record_position_writer()) record_position_writer()(count, row);
}

void begin_busy() {
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::BusyCursor);
    else
        QApplication::setOverrideCursor(Qt::BusyCursor);
}

void end_busy() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void wait_seconds(double) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void close_active_form_on_escape(int key) {
    if (key != 27) return;
    // An open drop-down list closes first; the screen under it stays.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (closes_on_escape(modal)) modal->close();
        return;
    }
    // The area's current child, which stays known while the main window itself is not the
    // active window (a desktop without a window manager never activates it).
    if (the_area && the_area->currentSubWindow()) {
        QMdiSubWindow* sub = the_area->currentSubWindow();
        if (closes_on_escape(sub->widget())) sub->close();
        return;
    }
    QWidget* active = QApplication::activeWindow();
    // The main window itself never closes by Esc.
    if (active && (!the_area || active != the_area->window()) && active->property(resized_tag).toBool() &&
        closes_on_escape(active))
        active->close();
}
