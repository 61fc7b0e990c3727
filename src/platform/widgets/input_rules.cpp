#include "platform/widgets/input_rules.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include "platform/widgets/data_grid.h"

namespace widgets {

namespace {

// The application's style, with the menu bar reached by Alt alone.
class keyboard_style : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The box a wheel turn over `w` would change: a list box or spin box, or the box `w` is part of.
QWidget* wheel_box(QObject* watched) {
    for (auto* w = qobject_cast<QWidget*>(watched); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) return w;
    return nullptr;
}

// Ctrl+Tab and Ctrl+Shift+Tab inside the page of a tab strip show its next or previous page (the
// child-window area would take them to switch windows, so that a document's lower pages could
// not be reached by keys). A grid takes them itself, to leave the grid.
bool switch_page(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) || !(k->modifiers() & Qt::ControlModifier))
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w != QApplication::focusWidget()) return false;
    const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<data_grid*>(p)) return false;
        auto* tabs = qobject_cast<QTabWidget*>(p);
        if (!tabs || tabs->count() < 2) continue;
        const int n = tabs->count();
        for (int step = 1; step < n; ++step) {
            const int i = (tabs->currentIndex() + (back ? n - step : step)) % n;
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
            tabs->setCurrentIndex(i);
            // The focus goes into the page shown, to its first field, else to the strip.
            QWidget* page = tabs->widget(i);
            QWidget* field = nullptr;
            for (QWidget* f = page->nextInFocusChain(); f && f != page; f = f->nextInFocusChain())
                if (page->isAncestorOf(f) && f->isEnabled() && f->isVisible() && (f->focusPolicy() & Qt::TabFocus)) {
                    field = f;
                    break;
                }
            if (field)
                field->setFocus(Qt::TabFocusReason);
            else
                tabs->tabBar()->setFocus(Qt::TabFocusReason);
            return true;
        }
        return true;
    }
    return false;
}

class input_rules_filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && !reinstalling_) {
            // The child-window area puts its own filter in front when a window is activated: this
            // one goes in front of it again, once the focus change is handled.
            reinstalling_ = true;
            QTimer::singleShot(0, this, [this] {
                reinstalling_ = false;
                qApp->installEventFilter(this);
            });
        }
        if (switch_page(watched, e)) return true;
        if (e->type() == QEvent::Polish) {
            // A box takes the focus by a click or Tab only, never by a turn of the wheel.
            if (auto* w = qobject_cast<QWidget*>(watched);
                w && (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) &&
                w->focusPolicy() == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (wheel_must_pass_by(watched, e)) {
            // Ignored, the turn goes on to the page that holds the box.
            e->ignore();
            return true;
        }
        return false;
    }

private:
    bool reinstalling_ = false;
};

}  // namespace

bool wheel_must_pass_by(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::Wheel) return false;
    QWidget* box = wheel_box(watched);
    if (!box) return false;
    // The list of an open combo scrolls as usual.
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->view() && combo->view()->isVisible())
        return false;
    return !box->hasFocus();
}

void install_input_rules(QApplication& app) {
    app.setStyle(new keyboard_style);
    app.installEventFilter(new input_rules_filter(&app));
}

namespace {
// Drops the key presses that type a character, which a list would take as a search.
class typed_key_dropper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        return !k->text().isEmpty() && k->text().at(0).isPrint();
    }
};
}  // namespace

void drop_typed_keys(QComboBox* box) {
    box->installEventFilter(new typed_key_dropper(box));
}

namespace {
// Lets through only the keys that open the list or leave the box; every other key press (a
// character, an erasing or pasting key, an arrow) and the wheel leave the box as it stands.
class pick_only_filter : public QObject {
public:
    pick_only_filter(QComboBox* box, typing t) : QObject(box), box_(box), typing_(t) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Wheel) {
            // Ignored, the turn goes on to the page that holds the box.
            e->ignore();
            return true;
        }
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const int key = k->key();
        const bool alt = (k->modifiers() & Qt::AltModifier) != 0;
        if (typing_ == typing::kept) {
            if (alt) return false;  // Alt+arrow opens the list
            switch (key) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                return true;
            case Qt::Key_Home:
            case Qt::Key_End:
                return !box_->isEditable();  // in a typed box they move the cursor
            default:
                return false;
            }
        }
        const bool opens = key == Qt::Key_F4 || (alt && (key == Qt::Key_Down || key == Qt::Key_Up)) ||
                           (key == Qt::Key_Space && !box_->isEditable());
        const bool leaves = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape ||
                            key == Qt::Key_Return || key == Qt::Key_Enter;
        return !opens && !leaves;
    }

private:
    QComboBox* box_;
    typing typing_;
};
}  // namespace

void pick_only(QComboBox* box, typing t) {
    auto* filter = new pick_only_filter(box, t);
    box->installEventFilter(filter);
    if (t == typing::kept) {
        if (box->lineEdit()) box->lineEdit()->installEventFilter(filter);
        return;
    }
    // Nor can a mouse paste or drop into the box's text.
    if (box->lineEdit()) box->lineEdit()->setReadOnly(true);
}

namespace {
class focus_aligner : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            align(static_cast<QLineEdit*>(watched), e->type() == QEvent::FocusIn);
        return false;
    }
    static void align(QLineEdit* box, bool focused) {
        box->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (focused ? Qt::AlignLeft : Qt::AlignRight));
    }
};
}  // namespace

void align_left_while_focused(QLineEdit* box) {
    focus_aligner::align(box, box->hasFocus());
    box->installEventFilter(new focus_aligner(box));
}

}  // namespace widgets
