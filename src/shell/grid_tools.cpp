/*
 * Does the searching, filtering, sorting and summing behind the toolbar, on a grid_access and its
 * row set, and names the layout files. Typed text goes through prepare_text first, and three_words
 * then splits it for the tests of several words. For bound grids, is_numeric_value decides from
 * the current record whether the text is compared as a number or as a piece of text. The row set's
 * cursor and the grid's current row must be kept in step, so a tool that moves the one also sets
 * the other. Nothing here talks to the user: callers get an outcome or a flag.
 */
#include "shell/grid_tools.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>

#include "platform/db/row_set.h"
#include "platform/db/value_text.h"

using namespace Qt::Literals::StringLiterals;

// The pattern is anchored at both ends and takes one digit from 1 to 9, so "SSDBGrid10" and
// "SSDBGrid0" give 0. Callers use that 0 as "not a data grid" through their range checks.
int grid_number(const QString& name) {
    static const QRegularExpression rx(u"^SSDBGRID([1-9])$"_s, QRegularExpression::CaseInsensitiveOption);
    const auto m = rx.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

namespace grid_tools {

QString msg_choose_column() {
    return u" لطفا يك ستون را انتخاب نماييد ... "_s;
}
QString msg_bad_text() {
    return u" لطفا عبارت را صحيح وارد نماييد ..... جستجو امكان پذير نيست "_s;
}
QString msg_problem() {
    return u"مشكلي وجود دارد  "_s;
}
QString msg_sum_problem() {
    return u" مشكلي وجود دارد "_s;
}

// With several columns selected, the one with the lowest index wins.
std::optional<int> chosen_column(const grid_access& grid) {
    for (int i = 0; i < grid.column_count(); ++i)
        if (grid.column(i).selected) return i;
    return std::nullopt;
}

// Quotes go first, so that spaces left around them are collapsed too: "  ab '  cd" becomes "ab cd
// ". The result ends in one space, and a blank text becomes just that space, so callers trim
// before testing for empty.
QString prepare_text(const QString& typed) {
    QString t = typed;
    t.remove(u'\'');
    t = t.trimmed() + u' ';
    while (t.contains(u"  "_s)) t.replace(u"  "_s, u" "_s);
    return t;
}

// Gives exactly three entries, so callers may index 0 to 2 unchecked: "ab cd " gives "ab", "cd"
// and an empty one, while a fourth word is dropped.
QStringList three_words(const QString& prepared) {
    const QStringList parts = prepared.split(u' ');
    QStringList out;
    for (int i = 0; i < 3; ++i) out << (i < parts.size() ? parts.at(i).trimmed() : QString());
    return out;
}

double leading_number(const QString& text) {
    return leading_text(text).toDouble();
}

// Reads the number at the start of a text and stops at the first character that cannot belong to
// it: "-12.5 kg" gives "-12.5", "1 250" gives "1250", and "1,250" gives "1" because a comma ends
// it.
QString leading_text(const QString& text) {
    QString digits;
    bool seen_digit = false, seen_point = false, seen_sign = false;
    for (const QChar ch : text) {
        if (ch == u' ') continue;
        if ((ch == u'-' || ch == u'+') && !seen_sign && !seen_digit && !seen_point) {
            seen_sign = true;
            digits += ch;
        } else if (ch.isDigit() && ch.unicode() < 128) {
            seen_digit = true;
            digits += ch;
        } else if (ch == u'.' && !seen_point) {
            seen_point = true;
            digits += ch;
        } else {
            break;
        }
    }
    // A lone sign or point is no number, so it counts as zero, as an empty text does.
    if (!seen_digit) return QStringLiteral("0");
    return digits;
}

bool is_numeric_value(const QVariant& v, db::column_kind kind) {
    using db::column_kind;
    // A known column kind decides before the value's own type does. A null is not numeric even in
    // a number column, so a search or filter starting on such a record compares as text.
    if (kind != column_kind::unknown) {
        if (v.isNull() ||
            (kind != column_kind::integer && kind != column_kind::big_integer && kind != column_kind::decimal))
            return false;
        // A decimal that SQLite keeps as text comes as its text; one that reads as no number at
        // all (a grid's shown text) is searched as text.
        bool number = true;
        if (v.typeId() == QMetaType::QString) v.toString().toDouble(&number);
        return number;
    }
    // Without a known kind, only the type of the value itself is left to judge by.
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

namespace {

// Every word that is not empty must occur, in any order and with matching case. A list of empty
// words matches every cell.
bool contains_words(const QString& cell, const QStringList& words) {
    for (const QString& w : words)
        if (!w.isEmpty() && !cell.contains(w, Qt::CaseSensitive)) return false;
    return true;
}

// The combined test of a bound grid: the first word must be there; the second and third count
// as there when empty under AND and as missing when empty under OR.
bool combined_match(const QString& cell, const QStringList& words, bool and_words) {
    const bool t1 = cell.contains(words.at(0), Qt::CaseSensitive);
    // An empty word must not change the result: true is neutral under AND, false under OR. For the
    // cell "ab cd" and the words "ab", "x" and an empty one, OR matches and AND does not.
    auto test = [&](const QString& w) { return w.isEmpty() ? and_words : cell.contains(w, Qt::CaseSensitive); };
    const bool t2 = test(words.at(1)), t3 = test(words.at(2));
    return and_words ? (t1 && t2 && t3) : (t1 || t2 || t3);
}

db::condition like(const QString& field, const QString& word) {
    return db::condition{field, db::condition::op::like, QVariant(u"%"_s + word + u"%"_s)};
}

// Works on the shown text alone, as there is no row set. The words always count as joined by AND;
// answers.combined and and_words play no part.
outcome search_unbound(grid_access& grid, int column, const search_answers& answers) {
    const int n = grid.row_count();
    if (n <= 0) return outcome::not_found;
    const QStringList words = three_words(answers.text);
    // Option 2 starts at the first row; otherwise the search starts below the current row, so that
    // it does not find the same hit again. No current row (-1) gives row 0.
    int row = grid.current_row();
    if (answers.option == 2)
        row = 0;
    else if (row < n - 1)
        row = std::max(0, row + 1);
    for (int i = 0; i < n; ++i) {
        grid.set_current_row(row);
        if (contains_words(grid.cell_text(row, column).trimmed(), words)) {
            grid.highlight_row(row);
            return outcome::done;
        }
        // The walk stops at the last row and does not wrap to the top: with 5 rows and row 2
        // current, it tests rows 3 and 4.
        if (row < n - 1) ++row;
    }
    grid.set_current_row(n - 1);
    return outcome::not_found;
}

outcome search_bound(grid_access& grid, int column, const search_answers& answers) {
    const int number = grid_number(grid.name());
    db::row_set* rs = grid.rows();
    if (number < 1 || number > 6 || !rs) return outcome::failed;
    const QString field = grid.column(column).field;
    try {
        if (answers.option == 2)
            rs->move_first();
        else if (rs->eof())
            rs->move_last();
        else
            rs->move_next();  // from the last record past the end: the search fails, and the next
                              // one starts again from the last record
        const QVariant start = rs->value(field);  // throws past the end: the kind cannot be read
        bool found = false;
        // The record moved to is tested by itself before find is called, in this branch and in the
        // plain text one, so a hit on the starting record counts.
        if (is_numeric_value(start, rs->kind(field))) {
            const db::condition c{field, db::condition::op::eq, leading_number(answers.text)};
            found = db::row_set::matches(start, c) || rs->find(c);
        } else if (answers.combined) {
            const QStringList words = three_words(answers.text);
            grid.set_redraw(false);
            // The cell as the grid shows it, its number format applied.
            for (; !rs->eof(); rs->move_next()) {
                // The row set's position serves as the grid's row number, so both must hold the
                // same rows in the same order.
                if (combined_match(grid.cell_text(rs->position(), column).trimmed(), words, answers.and_words)) {
                    found = true;
                    break;
                }
            }
            grid.set_redraw(true);
        } else {
            const db::condition c = like(field, answers.text.trimmed());
            found = db::row_set::matches(start, c) || rs->find(c);
        }
        // A miss leaves both cursor and grid on the last record, with no row highlighted.
        if (!found) {
            rs->move_last();
            grid.set_current_row(rs->position());
            return outcome::not_found;
        }
        grid.set_current_row(rs->position());
        grid.highlight_row(rs->position());
        return outcome::done;
    } catch (const std::exception&) {
        // An exception in the combined walk would otherwise leave repainting switched off.
        grid.set_redraw(true);
        return outcome::failed;
    }
}

}  // namespace

// The column is checked here for both searches, which use it unchecked. A data mode other than 0
// and 2 is left alone.
outcome search(grid_access& grid, int column, const search_answers& answers) {
    if (column < 0 || column >= grid.column_count()) return outcome::failed;
    if (grid.data_mode() == 2) return search_unbound(grid, column, answers);
    if (grid.data_mode() == 0) return search_bound(grid, column, answers);
    return outcome::nothing;
}

outcome filter(grid_access& grid, int column, const search_answers& answers) {
    if (grid.data_mode() != 0) return outcome::nothing;
    const int number = grid_number(grid.name());
    db::row_set* rs = grid.rows();
    if (number < 1 || number > 6 || !rs || column < 0 || column >= grid.column_count()) return outcome::failed;
    const QString field = grid.column(column).field;
    const QString text = answers.text.trimmed();
    if (text.isEmpty()) {
        // A blank text shows every record again, and the tool stops there.
        rs->clear_filter();
        grid.rows_changed();
        return outcome::done;
    }
    try {
        // The value is read while the old filter still holds, so a failure here leaves the shown
        // records unchanged.
        const QVariant current = rs->value(field);  // throws without a current record
        db::filter f;
        if (is_numeric_value(current, rs->kind(field))) {
            f.conditions.push_back({field, db::condition::op::eq, leading_number(text)});
        } else if (answers.combined) {
            const QStringList words = three_words(answers.text);
            f.any = !answers.and_words;
            f.conditions.push_back(like(field, words.at(0)));
            // Empty words are left out, since "%%" fits any text and under OR would let such
            // records through whatever the other words say.
            for (int i = 1; i < 3; ++i)
                if (!words.at(i).isEmpty()) f.conditions.push_back(like(field, words.at(i)));
        } else {
            f.conditions.push_back(like(field, text));
        }
        rs->clear_filter();
        rs->apply_filter(f);
        grid.rows_changed();
        return outcome::done;
    } catch (const std::exception&) {
        return outcome::failed;
    }
}

// The column must be a valid index, as it is not checked here. The grid is told of the change only
// after the sort succeeded.
outcome sort(grid_access& grid, int column, bool ascending) {
    const int number = grid_number(grid.name());
    db::row_set* rs = grid.rows();
    if (grid.data_mode() != 0 || number < 1 || number > 7 || !rs || rs->empty()) return outcome::nothing;
    try {
        rs->sort(grid.column(column).field, ascending);
    } catch (const std::exception&) {
        return outcome::failed;
    }
    grid.rows_changed();
    return outcome::done;
}

// Walks the whole row set from its first record, then returns cursor and grid to the first row. On
// a failure the sum so far is returned, and the grid stands on the record where the walk stopped.
core::exact_total column_sum(grid_access& grid, int column, bool* failed) {
    if (failed) *failed = false;
    const int number = grid_number(grid.name());
    db::row_set* rs = grid.rows();
    if (grid.data_mode() != 0 || number < 1 || number > 7 || !rs || rs->empty()) return {};
    const QString field = grid.column(column).field;
    core::exact_total total;
    const int n = rs->record_count();
    rs->move_first();
    try {
        for (int i = 0; i < n; ++i) {
            const QVariant v = rs->value(field);
            // An empty value ends the sum instead of counting as zero, and the catch below turns
            // it into the failed flag.
            if (v.isNull()) throw std::runtime_error("empty value");
            // The digits are added as text, without a detour through double, which could round
            // them. A text without a number adds 0.
            total.add_text(leading_text(db::value_text(v)));
            rs->move_next();
        }
        rs->move_first();
        grid.set_current_row(0);
    } catch (const std::exception&) {
        if (failed) *failed = true;
        grid.set_current_row(rs->position());
    }
    return total;
}

QString format_sum(const core::exact_total& total) {
    return total.format(1, 2);
}

// The first grid's file has no number and later ones count from 1: for a screen "orders", grid 1
// gives "orders.grd" and grid 3 gives "orders2.grd".
QString layout_file_name(const QString& screen, int number) {
    return screen + (number > 1 ? QString::number(number - 1) : QString()) + u".grd"_s;
}

// Compares names without regard to case, so that a file is also found on file systems that tell
// cases apart.
QString find_layout_file(const QString& folder, const QString& file_name) {
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(file_name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    // Without a match the path is still returned, ready for a first save; a caller that needs an
    // existing file must test for it.
    return dir.filePath(file_name);
}

}  // namespace grid_tools
