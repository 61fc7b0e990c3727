/*
 * Checks the box's whole text after every change and rewrites it when too long.
 */
#include "office/text_limit.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTextEdit>

namespace office {

void limit_text_length(QTextEdit* box, int max) {
    if (!box || max <= 0) return;
    QObject::connect(box, &QTextEdit::textChanged, box, [box, max] {
        const QString text = box->toPlainText();
        if (text.size() <= max) return;
        QApplication::beep();
        // Without this, setPlainText would emit textChanged and run this handler again.
        const QSignalBlocker quiet(box);
        box->setPlainText(text.left(max));
        box->moveCursor(QTextCursor::End);
    });
}

}  // namespace office
