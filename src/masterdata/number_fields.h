#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLineEdit;

namespace masterdata {

// The number boxes of the master-data screens: a plain editing form while the box has the
// focus and a grouped display form after, each with its own length and alignment; only digits,
// "," and "." can be typed.
class number_fields : public QObject {
    Q_OBJECT
public:
    explicit number_fields(QObject* parent = nullptr) : QObject(parent) {}

    struct forms {
        QString edit_pattern;  // empty: the text is kept as it is on entering
        int edit_length = 12;
        QString display_pattern;
        int display_length = 15;
    };
    void add(QLineEdit* box, const forms& f);
    // Puts a value into a box in its display form.
    void show_value(QLineEdit* box, const QString& plain);

    // Sale price, limits and the search ranges: "######" / "###,###".
    static forms whole() { return {QStringLiteral("######"), 12, QStringLiteral("###,###"), 15}; }
    // Standard price: "#########0.0#" / "###,##0.0#".
    static forms standard() { return {QStringLiteral("#########0.0#"), 12, QStringLiteral("###,##0.0#"), 15}; }
    // Unit factors: kept on entering, "####.##" after.
    static forms factor() { return {QString(), 7, QStringLiteral("####.##"), 7}; }
    // VAT percent: "##" in both forms.
    static forms percent() { return {QStringLiteral("##"), 2, QStringLiteral("##"), 2}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QLineEdit*, forms> boxes_;
};

// The number in a box, without grouping; a blank box is 0.
QString plain_number(const QString& text);

}  // namespace masterdata
