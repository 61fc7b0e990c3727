#pragma once

// A document's line columns declared once: for each column of the lines grid its name (the
// field code addresses it by), caption, kind, the line member it shows, its number format, its
// width, the table column whose declared length a typed cell takes, whether it is summed, locked
// or hidden, whether it takes only number keys and the look-up list that drops down in it. From
// the description the grid's columns are made, the lines shown and read back, and the look-up
// lists attached.
//
// A column stands for the table column of its own name unless it names another. A typed text
// cell takes as many characters as that column declares (unless the description gives a length
// of its own), and a number typed into a visible, editable cell whose column holds a limited
// number of digits is refused as a cell that is no number is when it has more whole digits than
// the column holds.
//
//   const line_description<cash_settlement>& sales_lines() {
//       static const auto d = line_description<cash_settlement>(QStringLiteral("nagad_sanad_factor"), lengths)
//                                 .text(QStringLiteral("name"), QStringLiteral("شماره فاکتور"), &L::number,
//                                       {.width = 110, .length = 10, .number_keys = true})
//                                 .number(QStringLiteral("money"), QStringLiteral("مبلغ"), &L::amount,
//                                         {.format = QStringLiteral("###,###"), .width = 120, .total = true})
//                                 .number(QStringLiteral("year"), QStringLiteral("سال قبل"), &L::year, {.width = 60});
//       return d;
//   }
//   grid->set_columns(sales_lines().columns());
//   sales_lines().show(grid, lines);
//   const std::vector<cash_settlement> typed = sales_lines().read(grid);   // refusal on a bad number
//
// A number cell shows the plain number (the column's format groups it) and is read strictly:
// grouping commas and Persian digits are taken, a blank cell is 0, anything else is a refusal
// that names the column and the row. A row that is no line (by default every cell blank) is left
// out of what is read.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <type_traits>
#include <vector>

#include "library/field_types.h"
#include "library/lookup_catalogue.h"
#include "library/refusal.h"
#include "platform/widgets/data_grid.h"

struct session_state;

struct column_options {
    QString column{};      // the table column (empty: the cell's name); its declared length limits a typed cell
    int width = 100;       // pixels
    int length = 0;        // the screen's own limit, over the column's
    QString format{};      // the number pattern the cell shows ("###,###"); empty: as it is
    bool total = false;    // the column is summed (total_columns())
    bool read_only = false;
    bool visible = true;
    bool number_keys = false;  // the cell takes only digits, ',' and '.'
    QString lookup{};      // the look-up kind whose list drops down in the cell (empty: none)
    QString refusal{};     // the text said for a number cell that holds no number (empty: the standard)
    bool figure = false;   // a column of its own conversions that shows a figure: on the far side
};

namespace lines {

// One column as the grid takes it.
widgets::grid_column grid_column_of(const QString& name, const QString& caption, const column_options& o, int length,
                                    bool number);
// The text said for a number cell `text` that is no number, in `caption`'s column on row `row`
// (counted from 1).
QString not_a_number_text(const QString& text, const QString& caption, int row);
// The units of a number cell; nullopt for a text that is no such number.
std::optional<qint64> cell_units(const QString& text, int decimals);
// Whether `text` is a number that a column of `digits` digits, `scale` of them after the point,
// cannot hold once rounded to its places (a text that is no number is not said to be).
bool over_digits(const QString& text, int digits, int scale);
// Gives the grid its columns' behaviour the columns themselves do not carry: the number keys and
// the look-up lists (bound through `lists` to the session).
void attach(widgets::data_grid* grid, const QStringList& number_keys, const QList<QPair<QString, QString>>& lookups,
            lookup_lists* lists, session_state* session);

}  // namespace lines

template <class L>
class line_description {
public:
    using length_fn = std::function<int(const QString& table, const QString& column)>;
    // The digits a numeric column holds in all and after the point ({0, 0}: no limit).
    using digits_fn = std::function<std::pair<int, int>(const QString& table, const QString& column)>;

    // `lengths` answers a column's declared length (0: none), `digits` its declared digits.
    line_description(QString table, length_fn lengths, digits_fn digits = {})
        : table_(std::move(table)), lengths_(std::move(lengths)), digits_(std::move(digits)) {}

    line_description& text(QString name, QString caption, QString L::*m, column_options o = {}) {
        entry e = make(std::move(name), std::move(caption), std::move(o), false);
        e.show = [m](const L& l) { return l.*m; };
        e.read = [m](L& l, const QString& t, int) { l.*m = t.trimmed(); };
        return add(std::move(e));
    }
    // A Solar Hijri date, as the date box shows it.
    line_description& date(QString name, QString caption, QString L::*m, column_options o = {}) {
        return text(std::move(name), std::move(caption), m, std::move(o));
    }
    // Money, a quantity, a rate or a whole number.
    template <class T>
    line_description& number(QString name, QString caption, T L::*m, column_options o = {}) {
        entry e = make(std::move(name), std::move(caption), std::move(o), true);
        e.show = [m](const L& l) {
            if constexpr (std::is_integral_v<T>)
                return QString::number(l.*m);
            else
                return fields::decimal_text(l.*m);
        };
        e.read = [m, caption = e.caption, refused = e.options.refusal](L& l, const QString& t, int row) {
            constexpr int decimals = [] {
                if constexpr (std::is_integral_v<T>)
                    return 0;
                else
                    return fields::number_traits<T>::decimals;
            }();
            const auto u = lines::cell_units(t, decimals);
            bool fits = u.has_value();
            if constexpr (std::is_integral_v<T>)
                fits = fits && *u >= qint64(std::numeric_limits<T>::min()) && *u <= qint64(std::numeric_limits<T>::max());
            if (!fits) throw refusal(refused.isEmpty() ? lines::not_a_number_text(t, caption, row + 1) : refused);
            if constexpr (std::is_integral_v<T>)
                l.*m = T(*u);
            else
                l.*m = fields::number_traits<T>::from_units(*u);
        };
        return add(std::move(e));
    }
    // A column with conversions of its own; `read` throws refusal for a text it cannot take.
    line_description& custom(QString name, QString caption, std::function<QString(const L&)> show,
                             std::function<void(L&, const QString&)> read, column_options o = {}) {
        entry e = make(std::move(name), std::move(caption), std::move(o), false);
        e.show = std::move(show);
        e.read = [read = std::move(read)](L& l, const QString& t, int) { read(l, t); };
        return add(std::move(e));
    }
    // The same, for a column whose refusal names the row: `read` takes the row too (from 0).
    line_description& custom_by_row(QString name, QString caption, std::function<QString(const L&)> show,
                                    std::function<void(L&, const QString&, int row)> read, column_options o = {}) {
        entry e = make(std::move(name), std::move(caption), std::move(o), false);
        e.show = std::move(show);
        e.read = std::move(read);
        return add(std::move(e));
    }
    // Which read rows are no lines (default: every cell blank).
    line_description& no_line_when(std::function<bool(const L&)> blank) {
        blank_ = std::move(blank);
        return *this;
    }

    std::vector<widgets::grid_column> columns() const {
        std::vector<widgets::grid_column> out;
        for (const entry& e : entries_) out.push_back(lines::grid_column_of(e.name, e.caption, e.options, e.length, e.number));
        return out;
    }
    QStringList names() const {
        QStringList out;
        for (const entry& e : entries_) out << e.name;
        return out;
    }
    // The columns summed, in order.
    QStringList total_columns() const {
        QStringList out;
        for (const entry& e : entries_)
            if (e.options.total) out << e.name;
        return out;
    }
    // The number keys and look-up lists of the columns (the look-ups need `lists` and `session`).
    void attach(widgets::data_grid* grid, lookup_lists* lists = nullptr, session_state* session = nullptr) const {
        QStringList keys;
        QList<QPair<QString, QString>> lookups;
        for (const entry& e : entries_) {
            if (e.options.number_keys) keys << e.name;
            if (!e.options.lookup.isEmpty()) lookups.append({e.name, e.options.lookup});
        }
        lines::attach(grid, keys, lookups, lists, session);
    }

    QStringList row(const L& l) const {
        QStringList out;
        for (const entry& e : entries_) out << e.show(l);
        return out;
    }
    // Shows `ls` as the grid's rows, in order.
    void show(widgets::data_grid* grid, const std::vector<L>& ls) const {
        grid->clear_rows();
        for (const L& l : ls) grid->add_row(row(l));
    }
    // The lines the grid holds, each begun as a copy of `start`; refusal on a cell it cannot take.
    std::vector<L> read(const widgets::data_grid* grid, const L& start = L{}) const {
        std::vector<L> out;
        for (int r = 0; r < grid->row_count(); ++r) {
            L l = start;
            const bool all_blank = read_row(grid, r, l);
            if (blank_ ? blank_(l) : all_blank) continue;
            out.push_back(std::move(l));
        }
        return out;
    }
    // Reads row `r` of the grid into `l`, for a screen that walks the rows itself; answers whether
    // every cell of the row is blank. Refusal on a cell it cannot take.
    bool read_row(const widgets::data_grid* grid, int r, L& l) const {
        bool all_blank = true;
        for (const entry& e : entries_) {
            const QString t = grid->text(r, e.name);
            if (!t.trimmed().isEmpty()) all_blank = false;
            e.read(l, t, r);
            if (e.digits > 0 && e.options.visible && !e.options.read_only && lines::over_digits(t, e.digits, e.scale))
                throw refusal(e.options.refusal.isEmpty() ? lines::not_a_number_text(t, e.caption, r + 1)
                                                          : e.options.refusal);
        }
        return all_blank;
    }

private:
    struct entry {
        QString name, caption;
        column_options options;
        int length = 0;
        int digits = 0, scale = 0;  // of the column's numbers (0 digits: no limit)
        bool number = false;
        std::function<QString(const L&)> show;
        std::function<void(L&, const QString&, int row)> read;
    };
    entry make(QString name, QString caption, column_options o, bool number) const {
        entry e;
        e.name = std::move(name);
        e.caption = std::move(caption);
        const QString column = o.column.isEmpty() ? e.name : o.column;
        const bool declared = !table_.isEmpty();
        e.length = o.length > 0 ? o.length : (declared && lengths_ ? lengths_(table_, column) : 0);
        if (declared && digits_) std::tie(e.digits, e.scale) = digits_(table_, column);
        e.number = number;
        e.options = std::move(o);
        return e;
    }
    line_description& add(entry e) {
        entries_.push_back(std::move(e));
        return *this;
    }

    QString table_;
    length_fn lengths_;
    digits_fn digits_;
    std::vector<entry> entries_;
    std::function<bool(const L&)> blank_;
};
