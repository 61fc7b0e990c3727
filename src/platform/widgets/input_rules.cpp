#include "platform/widgets/input_rules.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QProxyStyle>
#include <QWidget>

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

class input_rules_filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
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

}  // namespace widgets
