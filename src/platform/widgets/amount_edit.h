#pragma once

#include <QLineEdit>
#include <QtGlobal>

namespace widgets {

// An amount box: digits are grouped by thousands while the clerk types ("1,250,000"). It takes
// whole rials (decimals 0, the default) or a number with up to `decimals` places. Only digits,
// the comma and (with decimals) the full stop are typed, any other key is dropped with a beep;
// Persian and Arabic digits are taken as ASCII digits.
class amount_edit : public QLineEdit {
    Q_OBJECT
public:
    explicit amount_edit(QWidget* parent = nullptr);

    void set_decimals(int decimals);
    int decimals() const { return decimals_; }

    // The digits without grouping ("1250000", "12.5"); empty when nothing was typed.
    QString plain_text() const;
    qint64 amount() const;  // whole rials (the fraction is dropped: use number() for decimals)
    double number() const;
    void set_amount(qint64 rials);
    void set_number(double value);
    void set_plain_text(const QString& text);

    // Groups a plain number text by thousands: "1234567.5" gives "1,234,567.5".
    static QString group(const QString& plain);

private:
    void regroup(const QString& text);

    int decimals_ = 0;
    bool regrouping_ = false;
};

}  // namespace widgets
