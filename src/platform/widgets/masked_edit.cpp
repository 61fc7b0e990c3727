#include "platform/widgets/masked_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/widgets/text_format.h"

namespace widgets {

namespace {
// The focus put into a masked box by its screen (New, a refusal) rather than by Tab: typing
// starts at the mask's first place, or replaces what the box holds, as after Tab; behind the
// mask's last place every key would be lost. The line edit itself moves the cursor only for Tab.
class focus_placer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::FocusIn || static_cast<QFocusEvent*>(e)->reason() != Qt::OtherFocusReason) return false;
        auto* box = qobject_cast<masked_edit*>(watched);
        if (!box || box->isReadOnly() || box->inputMask().isEmpty()) return false;
        if (box->is_blank())
            box->setCursorPosition(0);
        else
            box->selectAll();
        return false;
    }
};
}  // namespace

masked_edit::masked_edit(QWidget* parent) : QLineEdit(parent) {
    installEventFilter(new focus_placer(this));
}

void masked_edit::set_mask(const QString& mask) {
    setInputMask(mask.isEmpty() ? QString() : mask + QStringLiteral("; "));
}

void masked_edit::set_masked_text(const QString& text) {
    setText(to_ascii_digits(text));
}

bool masked_edit::is_blank() const {
    for (QChar c : text())
        if (c.isLetterOrNumber()) return false;
    return true;
}

void masked_edit::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    const QString ascii = to_ascii_digits(typed);
    if (!typed.isEmpty() && ascii != typed) {
        QKeyEvent mapped(e->type(), e->key(), e->modifiers(), ascii, e->isAutoRepeat(), ushort(e->count()));
        QLineEdit::keyPressEvent(&mapped);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

bool masked_edit::leave() {
    return leave_.run(this, [this] { selectAll(); }, [this] { emit left(); });
}

void masked_edit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    leave();
}

}  // namespace widgets
