#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class QLineEdit;

namespace widgets {

// The number boxes of the master-data and document screens: a plain editing form while the box has the
// focus and a grouped display form after, each with its own length and alignment. Digits
// (Persian ones too), "," and "." can be typed. A text that is not a number the box takes is
// never reformatted or read as another number: leaving the box says so, and `first_invalid`
// lets the save refuse it.
class number_fields : public QObject {
    Q_OBJECT
public:
    explicit number_fields(QObject* parent = nullptr) : QObject(parent) {}

    struct forms {
        QString edit_pattern;  // empty: the text is kept as it is on entering
        int edit_length = 12;
        QString display_pattern;
        int display_length = 15;
        int decimals = 0;  // decimals the value keeps: 0 or 2 (more are rounded half away from zero)
    };
    void add(QLineEdit* box, const forms& f);
    // Puts a value into a box in its display form (an empty one empties the box).
    void show_value(QLineEdit* box, const QString& plain);

    // The value of a box in hundredths (blank: 0); nullopt when its text is not a number the
    // box takes. A box that was not added reads as a two-decimal number.
    std::optional<qint64> hundredths(const QLineEdit* box) const;
    // The first of `boxes` (all added boxes, in the order added, when empty) whose text is not
    // a number it takes; nullptr when all are numbers.
    QLineEdit* first_invalid(const std::vector<QLineEdit*>& boxes = {}) const;
    // Whether a box holds a value: some text, or a number its display form shows blank (a zero
    // under "###,###"), until the box is edited or cleared.
    bool filled(const QLineEdit* box) const;
    // Puts the value of `from` into `to` as it stands, a blanked number included.
    void copy_value(const QLineEdit* from, QLineEdit* to);

    // Sale price, limits and the search ranges: "######" / "###,###".
    static forms whole() { return {QStringLiteral("######"), 12, QStringLiteral("###,###"), 15, 0}; }
    // Standard price: "#########0.0#" / "###,##0.0#".
    static forms standard() { return {QStringLiteral("#########0.0#"), 12, QStringLiteral("###,##0.0#"), 15, 2}; }
    // Unit factors: kept on entering, "####.##" after.
    static forms factor() { return {QString(), 7, QStringLiteral("####.##"), 7, 2}; }
    // VAT percent: "##" in both forms.
    static forms percent() { return {QStringLiteral("##"), 2, QStringLiteral("##"), 2, 0}; }

    // The value of a number text in hundredths, for a box of `decimals` decimals: blank is 0;
    // grouping commas are dropped; Persian digits count; anything else (letters, a sign, two
    // decimal points) gives nullopt.
    static std::optional<qint64> read(const QString& text, int decimals);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QLineEdit*, forms> boxes_;
    std::vector<QLineEdit*> order_;
    QSet<const QLineEdit*> blank_values_;  // boxes whose display form blanked the number they hold
    bool reformatting_ = false;
    bool warning_ = false;
};

// The number in a box, without grouping and with ASCII digits; a blank box is 0.
QString plain_number(const QString& text);

// What a number box that does not hold a number says when it is left or saved.
QString invalid_number_message();

}  // namespace widgets
