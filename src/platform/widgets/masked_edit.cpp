#include "platform/widgets/masked_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/widgets/text_format.h"

namespace widgets {

masked_edit::masked_edit(QWidget* parent) : QLineEdit(parent) {}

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

void masked_edit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // The focus put here by the screen (New, a refusal) rather than by Tab: typing starts at the
    // mask's first place, or replaces what the box holds, as after Tab; behind the mask's last
    // place every key would be lost.
    if (e->reason() != Qt::OtherFocusReason || isReadOnly() || inputMask().isEmpty()) return;
    if (is_blank())
        setCursorPosition(0);
    else
        selectAll();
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
