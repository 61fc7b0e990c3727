#include "platform/widgets/amount_edit.h"

#include <cmath>

#include "platform/widgets/key_filter.h"
#include "platform/widgets/text_format.h"

namespace widgets {

amount_edit::amount_edit(QWidget* parent) : QLineEdit(parent) {
    setLayoutDirection(Qt::LeftToRight);  // digits of an amount read left to right
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, &amount_edit::regroup);
    // A key that cannot belong to an amount is dropped with a beep.
    filter_keys(this, [this](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u',' || (c == u'.' && decimals_ > 0);
    });
}

void amount_edit::set_decimals(int decimals) {
    decimals_ = std::max(0, decimals);
    set_plain_text(plain_text());
}

QString amount_edit::group(const QString& plain) {
    const int point = int(plain.indexOf(u'.'));
    const QString whole = point < 0 ? plain : plain.left(point);
    QString out;
    for (int i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += u',';
        out += whole[i];
    }
    if (point >= 0) out += plain.mid(point);
    return out;
}

QString amount_edit::plain_text() const {
    return QString(text()).remove(u',');
}

qint64 amount_edit::amount() const {
    const QString p = plain_text();
    const int point = int(p.indexOf(u'.'));
    return (point < 0 ? p : p.left(point)).toLongLong();
}

double amount_edit::number() const {
    return leading_number(plain_text());
}

void amount_edit::set_amount(qint64 rials) {
    set_plain_text(QString::number(rials));
}

void amount_edit::set_number(double value) {
    QString t = QString::number(value, 'f', decimals_);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    set_plain_text(t);
}

void amount_edit::set_plain_text(const QString& text) {
    regroup(text);
}

// Keeps digits and at most one decimal point (when decimals are allowed), limits the places,
// groups the whole part and puts the cursor back behind the same number of digits it followed.
void amount_edit::regroup(const QString& text) {
    if (regrouping_) return;
    regrouping_ = true;
    const QString typed = to_ascii_digits(text);
    const int cursor = cursorPosition();
    int digits_before = 0;  // digits and points left of the cursor, which survive regrouping
    for (int i = 0; i < std::min(cursor, int(typed.size())); ++i)
        if (typed[i].isDigit() || typed[i] == u'.') ++digits_before;

    QString plain;
    bool point = false;
    int places = 0;
    for (QChar c : typed) {
        if (c.isDigit() && c.unicode() < 128) {
            if (point && places >= decimals_) continue;
            if (point) ++places;
            plain += c;
        } else if (c == u'.' && decimals_ > 0 && !point) {
            point = true;
            plain += c;
        }
    }
    // Leading zeros of the whole part go ("007" is 7), a lone "0" or "0." stays.
    while (plain.size() > 1 && plain[0] == u'0' && plain[1] != u'.') {
        plain.remove(0, 1);
        if (digits_before > 0) --digits_before;
    }
    const QString grouped = group(plain);
    setText(grouped);
    int pos = 0, seen = 0;
    while (pos < grouped.size() && seen < digits_before) {
        if (grouped[pos] != u',') ++seen;
        ++pos;
    }
    setCursorPosition(pos);
    regrouping_ = false;
}

}  // namespace widgets
