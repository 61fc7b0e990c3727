/*
 * Applies the settings of one editor to its rows without touching a window or a database. For
 * opening, sort_for_opening() orders the stored entries and rows_for_grid() turns them into grid
 * rows; for saving, entries_to_save() turns rows back into entries. It does not look for repeats,
 * so check_duplicates() has to run before it. No state is kept between calls, but the sort, the
 * duplicate test and zero_fill() can change the caller's vector.
 */
#include "masterdata/lists/list_editor_rules.h"

#include <algorithm>

#include "masterdata/lists/list_defaults.h"

namespace masterdata::lists {

QString duplicate_text_message() {
    return QStringLiteral("نام تکراري وارد شده است ..... ذخيره امكان پذير نيست");
}
QString duplicate_name_message() {
    return QStringLiteral("نام تکراري ميباشد ..... ذخيره امكان پذير نيست");
}
QString duplicate_code_message() {
    return QStringLiteral("کد تکراري ميباشد ..... ذخيره امكان پذير نيست");
}

// The repeated value is appended as typed, after the \r breaks, so the user can find it in the
// grid.
QString unit_duplicate_name_message(const QString& name) {
    return QStringLiteral("نام تکراري وارد شده است\r\rذخيره امكان پذير نيست\r\r") + name;
}
QString unit_duplicate_code_message(const QString& number) {
    return QStringLiteral("کد تکراري وارد شده است\r\rذخيره امكان پذير نيست\r\r") + number;
}

namespace {

// For each row in grid order, every row from the top (itself included) is compared with it;
// the first value of that row met a second time decides. `text_first` settles a tie at one
// compared row.
enum class repeat { none, text, code };

// `row` is an index into the tested rows and may be used only when `what` is not none.
struct repeat_hit {
    repeat what = repeat::none;
    int row = -1;
};

repeat_hit interleaved(const std::vector<list_row>& rows, bool with_codes, bool text_first) {
    for (int i = 0; i < int(rows.size()); ++i) {
        const QString& t = rows[i].text;
        const QString& k = rows[i].code;
        int tn = 0;
        int kn = 0;
        // The row meets itself too, so a count of 2 means one other equal row. With A/1, B/1, A/2
        // the first row finds code 1 again at the second row and returns code, before the second A
        // is reached.
        for (const list_row& other : rows) {
            // Empty cells are not counted, so several blank rows are no repeat.
            if (!t.isEmpty() && other.text == t) ++tn;
            if (with_codes && !k.isEmpty() && other.code == k) ++kn;
            const bool text_hit = tn >= 2;
            const bool code_hit = kn >= 2;
            // Reached when one compared row repeats both values, as with A/1 followed by A/1.
            if (text_hit && code_hit) return {text_first ? repeat::text : repeat::code, i};
            if (text_hit) return {repeat::text, i};
            if (code_hit) return {repeat::code, i};
        }
    }
    return {};
}

// Units: for each row its name is compared with every row first, then its number.
repeat_hit name_then_number(const std::vector<list_row>& rows) {
    // Numbers wait until the whole name pass of the row is done: A/1, B/1, A/2 reports the name A
    // here, where interleaved() reports the code.
    for (int i = 0; i < int(rows.size()); ++i) {
        int n = 0;
        if (!rows[i].text.isEmpty())
            for (const list_row& other : rows)
                if (other.text == rows[i].text && ++n >= 2) return {repeat::text, i};
        // Without this reset, the row's match with its own name would still count, and its match
        // with its own number would then look like a repeat.
        n = 0;
        if (!rows[i].code.isEmpty())
            for (const list_row& other : rows)
                if (other.code == rows[i].code && ++n >= 2) return {repeat::code, i};
    }
    return {};
}

}  // namespace

// An empty result means no repeat was found; otherwise the text is the message to show.
QString check_duplicates(const list_editor_config& c, std::vector<list_row>& rows) {
    switch (c.duplicates) {
        case duplicate_style::generic: {
            const bool two = c.second != code_column::none;
            const repeat_hit h = interleaved(rows, two, true);
            if (h.what == repeat::text) return two ? duplicate_name_message() : duplicate_text_message();
            if (h.what == repeat::code) return duplicate_code_message();
            return {};
        }
        case duplicate_style::unit: {
            const repeat_hit h = name_then_number(rows);
            if (h.what == repeat::text) return unit_duplicate_name_message(rows[h.row].text);
            if (h.what == repeat::code) return unit_duplicate_code_message(rows[h.row].code);
            return {};
        }
        case duplicate_style::item_code: {
            // Trimming first makes " 01" and "01" equal. The trimmed codes stay in the caller's
            // rows, whatever the result.
            if (c.trim_codes)
                for (list_row& r : rows) r.code = r.code.trimmed();
            const repeat_hit h = interleaved(rows, true, false);
            if (h.what == repeat::text) return duplicate_name_message();
            if (h.what == repeat::code) return duplicate_code_message();
            return {};
        }
    }
    return {};
}

std::vector<list_entry> entries_to_save(const list_editor_config& c, const std::vector<list_row>& rows) {
    std::vector<list_entry> out;
    int position = c.radif_start;
    for (const list_row& r : rows) {
        // The position advances before the blank test, so skipped rows leave gaps: from 1, the
        // rows A, blank, B are saved as "1" and "3".
        const int here = position++;
        const QString text = r.text.trimmed();
        // The text decides: a row with a code but no text is not saved.
        if (text.isEmpty()) continue;
        list_entry e;
        e.explain = text;
        switch (c.radif) {
            case radif_rule::position:
                e.radif = QString::number(here);
                break;
            case radif_rule::fixed:
                e.radif = QString::number(c.radif_fixed);
                break;
            case radif_rule::own_code:
                e.radif = r.code.trimmed();
                break;
        }
        if (c.second == code_column::outside) e.number = r.code.trimmed();
        out.push_back(std::move(e));
    }
    return out;
}

// The sorts are stable, so entries with equal keys keep the order of the query. Keys are compared
// as plain text, not by number or by the rules of a language.
void sort_for_opening(const list_editor_config& c, std::vector<list_entry>& entries) {
    switch (c.order) {
        case open_order::by_text:
            std::stable_sort(entries.begin(), entries.end(),
                             [](const list_entry& a, const list_entry& b) { return a.explain < b.explain; });
            break;
        case open_order::by_code_then_text:
            std::stable_sort(entries.begin(), entries.end(), [](const list_entry& a, const list_entry& b) {
                if (a.number != b.number) return a.number < b.number;
                return a.explain < b.explain;
            });
            break;
        case open_order::by_radif:
            std::stable_sort(entries.begin(), entries.end(),
                             [](const list_entry& a, const list_entry& b) { return a.radif < b.radif; });
            break;
        case open_order::as_returned:
            break;
    }
}

// Reverses entries_to_save(): the code comes from `number` or `radif`, depending on where it was
// stored. Lists without a code column get an empty code, so their `radif` is not shown.
std::vector<list_row> rows_for_grid(const list_editor_config& c, const std::vector<list_entry>& entries) {
    std::vector<list_row> out;
    out.reserve(entries.size());
    for (const list_entry& e : entries) {
        list_row r;
        r.text = e.explain.trimmed();
        if (c.second == code_column::outside) r.code = e.number.trimmed();
        if (c.second == code_column::own) r.code = e.radif.trimmed();
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<list_row> default_rows(const list_editor_config& c) {
    std::vector<list_row> out;
    switch (c.defaults) {
        case default_list::none:
            break;
        case default_list::taxpayer_units:
            for (const unit_row& u : taxpayer_units()) out.push_back({u.name, u.number});
            break;
        case default_list::trade_units:
            // trade_units() returns a new vector by value; the loop keeps it alive until the last
            // row is copied.
            for (const unit_row& u : trade_units()) out.push_back({u.name, u.number});
            break;
        case default_list::currencies:
            for (const QString& s : default_currencies()) out.push_back({s, {}});
            break;
    }
    return out;
}

// With width 3, " 7 " becomes "007", an empty code "000", and "1234" stays as it is; longer codes
// are never cut.
void zero_fill(std::vector<list_row>& rows, int width) {
    for (list_row& r : rows) {
        QString code = r.code.trimmed();
        if (code.size() < width) code = QString(width - code.size(), QLatin1Char('0')) + code;
        r.code = code;
    }
}

// Gives one "#" per character, so width 3 gives "###"; a width of 0 or less gives an empty
// pattern.
QString code_pattern(int width) {
    return width > 0 ? QString(width, QLatin1Char('#')) : QString();
}

// A limit of 0 or less means no limit; clip("abcdef", 4) gives "abcd".
QString clip(const QString& value, int limit) {
    return limit > 0 && value.size() > limit ? value.left(limit) : value;
}

}  // namespace masterdata::lists
