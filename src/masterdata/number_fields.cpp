/*
 * Switches registered line edits between an editing form and a display form as the focus comes and
 * goes. add() stores a box's forms and installs this object as its event filter; the filter then
 * reformats the text on each focus change. show_value() writes the display form from code.
 */
#include "masterdata/number_fields.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "platform/widgets/text_format.h"

namespace masterdata {

QString plain_number(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    return t;
}

void number_fields::add(QLineEdit* box, const forms& f) {
    boxes_.insert(box, f);
    // The validator restrains typing only; setText() is not checked against it.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), box));
    box->setMaxLength(f.display_length);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->installEventFilter(this);
}

void number_fields::show_value(QLineEdit* box, const QString& plain) {
    const auto it = boxes_.constFind(box);
    // A box that was never added gets the text as it is, without a pattern.
    if (it == boxes_.constEnd()) {
        box->setText(plain);
        return;
    }
    box->setMaxLength(it->display_length);
    box->setText(widgets::format_number(plain_number(plain), it->display_pattern));
}

bool number_fields::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto it = box ? boxes_.constFind(box) : boxes_.constEnd();
    if (it != boxes_.constEnd()) {
        if (event->type() == QEvent::FocusIn) {
            // The text is read before the length changes, because setMaxLength() cuts text that is
            // too long: "1,234,567,890" has 13 characters and would lose its last digit at a
            // length of 12.
            const QString plain = plain_number(box->text());
            box->setMaxLength(it->edit_length);
            if (!it->edit_pattern.isEmpty()) box->setText(widgets::format_number(plain, it->edit_pattern));
            box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        } else if (event->type() == QEvent::FocusOut) {
            const QString plain = plain_number(box->text());
            // The length is set before the text, so that the grouping commas have room.
            box->setMaxLength(it->display_length);
            box->setText(widgets::format_number(plain, it->display_pattern));
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // The base filter returns false, so the box still handles the focus event itself.
    return QObject::eventFilter(watched, event);
}

}  // namespace masterdata
