#include "platform/widgets/number_fields.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>

#include "platform/core/hundredths.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/text_format.h"
#include "platform/widgets/widget_messages.h"

namespace widgets {

QString plain_number(const QString& text) {
    QString t = core::ascii_digits(text).trimmed();
    t.remove(QLatin1Char(','));
    return t;
}

QString invalid_number_message() {
    return QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
}

std::optional<qint64> number_fields::read(const QString& text, int decimals) {
    qint64 v = 0;
    QString plain = plain_number(text);
    if (plain.startsWith(QLatin1Char('-'))) return std::nullopt;  // no box takes a sign
    const int dot = plain.indexOf(QLatin1Char('.'));
    if (decimals == 0 && dot >= 0) {
        // A whole-number box rounds a typed fraction on its first decimal, as its display form
        // shows it; the other decimals must still be digits.
        const QString rest = plain.mid(dot + 2);
        for (const QChar ch : rest)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
        plain.truncate(dot + 2);
    }
    if (!core::parse_hundredths(plain, v)) return std::nullopt;
    if (decimals == 0) v = (v + 50) / 100 * 100;
    return v;
}

void number_fields::add(QLineEdit* box, const forms& f) {
    if (!boxes_.contains(box)) order_.push_back(box);
    boxes_.insert(box, f);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669,.\u066B\u066C]*")), box));
    filter_keys(box, [](QChar c) { return (c >= u'0' && c <= u'9') || c == u',' || c == u'.'; });
    set_typing_length(box, f.display_length);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this, box] {
        if (!reformatting_) blank_values_.remove(box);
    });
    connect(box, &QObject::destroyed, this, [this, box] { blank_values_.remove(box); });
}

bool number_fields::filled(const QLineEdit* box) const {
    return !box->text().trimmed().isEmpty() || blank_values_.contains(box);
}

void number_fields::copy_value(const QLineEdit* from, QLineEdit* to) {
    show_whole(to, from->text());
    if (blank_values_.contains(from)) blank_values_.insert(to);
}

void number_fields::show_value(QLineEdit* box, const QString& plain) {
    blank_values_.remove(box);
    const auto it = boxes_.constFind(box);
    if (it == boxes_.constEnd()) {
        box->setText(plain);
        return;
    }
    set_typing_length(box, it->display_length);
    show_whole(box, format_number(plain_number(plain), it->display_pattern));
}

std::optional<qint64> number_fields::hundredths(const QLineEdit* box) const {
    const auto it = boxes_.constFind(const_cast<QLineEdit*>(box));
    return read(box->text(), it == boxes_.constEnd() ? 2 : it->decimals);
}

QLineEdit* number_fields::first_invalid(const std::vector<QLineEdit*>& boxes) const {
    for (QLineEdit* box : boxes.empty() ? order_ : boxes)
        if (!hundredths(box)) return box;
    return nullptr;
}

bool number_fields::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto it = box ? boxes_.constFind(box) : boxes_.constEnd();
    if (it != boxes_.constEnd()) {
        // A text that is not a number keeps its form, so that the user sees what was typed.
        const bool number = read(box->text(), it->decimals).has_value();
        const QString plain = plain_number(box->text());
        if (event->type() == QEvent::FocusIn) {
            if (number && !it->edit_pattern.isEmpty()) {
                // The lengths limit typing; a longer number the box holds is shown whole.
                set_typing_length(box, it->edit_length);
                const QScopedValueRollback<bool> ours(reformatting_, blank_values_.contains(box));
                show_whole(box, format_number(plain, it->edit_pattern));
            } else {
                set_typing_length(box, it->edit_length);
            }
            // A zero the forms blank is shown while the box is edited, so that it can be seen and
            // deleted; a box emptied so holds no value.
            if (box->text().isEmpty() && blank_values_.contains(box)) {
                const QScopedValueRollback<bool> ours(reformatting_, true);
                box->setText(QStringLiteral("0"));
            }
            box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        } else if (event->type() == QEvent::FocusOut) {
            set_typing_length(box, it->display_length);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (number) {
                const bool held = !plain.isEmpty() || blank_values_.contains(box);
                show_whole(box, format_number(plain, it->display_pattern));
                if (held && box->text().isEmpty()) blank_values_.insert(box);
            } else if (!warning_ && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                       static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                // Said once on leaving; the save refuses the box again until it holds a number.
                warning_ = true;
                show_refusal(box->window(), invalid_number_message());
                warning_ = false;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace widgets
