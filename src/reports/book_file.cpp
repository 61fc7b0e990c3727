/*
 * Turns the text of an invoice book into a book_description, one line at a time, the first word of
 * a line choosing the field that its other words fill. Lists such as grids, buttons and totals
 * keep the order of the file, and `column` and `total` lines belong to the grid opened last, so
 * the order of lines matters. An item grid is held back until its columns are complete. book_file
 * feeds the same reader from a compiled-in resource.
 */
#include "reports/book_file.h"

#include "library/data_lines.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// A number pattern: "amount" and "quantity" stand for the books' own, "-" for none.
QString pattern(const QString& word) {
    if (word == u"amount") return book_amount_format();
    if (word == u"quantity") return book_quantity_format();
    if (word == u"-") return {};
    return word;
}

// column NAME CAPTION WIDTH [PATTERN] [hidden]
widgets::grid_column column_of(const data_line& l) {
    // The keyword counts as a word, so the pattern or `hidden` is w[4]. With five words, `column
    // fee Fee 90 hidden` hides the column and gives it no pattern, while `column fee Fee 90
    // amount` shows it with the amount format.
    const QStringList& w = l.words;
    if (w.size() < 4 || w.size() > 6) l.fail("wrong number of words");
    const bool hidden = w.size() == 6 || (w.size() == 5 && w[4] == u"hidden");
    if (w.size() == 6 && w[5] != u"hidden") l.fail("unknown word");
    return report_column(w[1], w[2], l.whole(3), w.size() >= 5 && w[4] != u"hidden" ? pattern(w[4]) : QString(),
                         !hidden);
}

}  // namespace

book_description read_book_description(const QString& text, const QString& source) {
    book_description d;
    // The own columns of the item grid, which is made once they are all read.
    std::optional<std::vector<widgets::grid_column>> item_columns;
    // An item grid without columns is still added, since the optional is set even when its list is
    // empty. The reset makes further calls do nothing until the next `item_grid` line.
    const auto end_item_grid = [&] {
        if (item_columns) d.grids.push_back(book_item_grid(*item_columns));
        item_columns.reset();
    };
    for (const data_line& l : data_file_lines(text, source)) {
        const QStringList& w = l.words;
        const QString& key = w[0];
        // Tested before end_item_grid runs, otherwise the first column would close the item grid
        // it belongs to.
        if (key == u"column") {
            if (item_columns)
                item_columns->push_back(column_of(l));
            else if (d.grids.empty())
                l.fail("a column before its grid");
            else
                d.grids.back().columns.push_back(column_of(l));
            continue;
        }
        // Any line but a column ends the item grid. This comes before the keyword is handled, so
        // that a `total` right after the item columns finds that grid as d.grids.back().
        end_item_grid();
        if (key == u"book") {
            l.expect_words(2);
            d.name = w[1];
        } else if (key == u"title") {
            l.expect_words(2);
            d.title = w[1];
        } else if (key == u"side") {
            l.expect_words(2);
            if (w[1] == u"sale")
                d.side = report_side::sale;
            else if (w[1] == u"kharid")
                d.side = report_side::kharid;
            else
                l.fail("no such side");
        } else if (key == u"open") {
            l.expect_words(2);
            d.open_caption = w[1];
        } else if (key == u"filter_tab") {
            l.expect_words(2);
            d.filter_tab = w[1];
        } else if (key == u"button") {
            // button NAME CAPTION RIGHT REFUSAL STOCKTAKING NEEDS_ROWS SCREEN SCREEN_CAPTION OPENS,
            // OPENS "modal" or "child"
            l.expect_words(10);
            if (w[9] != u"modal" && w[9] != u"child") l.fail("opens neither modal nor child");
            d.buttons.push_back({w[1], w[2],
                                 {w[3], w[4], l.whole(5) != 0, l.whole(6) != 0, w[7], w[8],
                                  w[9] == u"modal" ? form_kind::dialog : form_kind::child},
                                 {}});
        } else if (key == u"picture") {
            // picture BUTTON LIST NUMBER
            l.expect_words(4);
            d.pictures.push_back({w[1], w[2].toLatin1(), l.whole(3)});
        } else if (key == u"grid") {
            l.expect_words(3);
            d.grids.push_back({.number = l.whole(1), .tab = w[2]});
        } else if (key == u"item_grid") {
            l.expect_words(1);
            item_columns.emplace();
        } else if (key == u"total") {
            l.expect_words(3);
            // back() needs a grid, so this relies on fail throwing.
            if (d.grids.empty()) l.fail("a total before its grid");
            d.grids.back().totals.push_back({w[1], w[2]});
        } else if (key == u"box") {
            // The last two values come together or not at all: a line of four words is refused.
            if (w.size() == 3)
                d.column_boxes.push_back({w[1], w[2]});
            else if (w.size() == 5)
                d.column_boxes.push_back({w[1], w[2], w[3], l.whole(4)});
            else
                l.fail("wrong number of words");
        } else if (key == u"tick") {
            l.expect_words(3);
            d.ticks.emplace_back(w[1], w[2]);
        } else if (key == u"tick_columns") {
            l.expect_words(2);
            d.tick_columns = l.whole(1);
        } else if (key == u"either") {
            l.expect_words(3);
            d.exclusive.emplace_back(w[1], w[2]);
        } else if (key == u"free_list") {
            // free_list NAME CAPTION WIDTH [PATTERN]
            if (w.size() != 4 && w.size() != 5) l.fail("wrong number of words");
            // The pattern is taken as written here; `amount`, `quantity` and `-` have no special
            // meaning, unlike in `column` and `sum`.
            d.free_list = report_edit_column(w[1], w[2], l.whole(3), w.size() == 5 ? w[4] : QString());
        } else if (key == u"setup") {
            l.expect_words(2);
            d.setup_table = w[1];
        } else if (key == u"caption") {
            // All words after the name form one list: `caption a b c` gives a with [b, c].
            if (w.size() < 3) l.fail("wrong number of words");
            d.setup_captions.push_back({w[1], w.mid(2)});
        } else if (key == u"sum") {
            // sum LABEL PATTERN [EMPTY_TEXT [ZERO_FIGURE]]
            if (w.size() < 3 || w.size() > 5) l.fail("wrong number of words");
            // Only the second value goes through pattern(), so a `-` as the empty text stays a
            // dash. The zero figure stays nullopt unless a fifth word is given, which needs the
            // empty text before it.
            book_total t{w[1], pattern(w[2]), w.size() >= 4 ? w[3] : QString(), std::nullopt};
            if (w.size() == 5) t.zero_figure = w[4];
            d.totals.push_back(t);
        } else if (key == u"part_box") {
            l.expect_words(2);
            d.part_box = w[1];
        } else {
            l.fail("unknown line");
        }
    }
    // A file may end with item columns, with no later line to close their grid.
    end_item_grid();
    return d;
}

book_description book_file(const QString& name) {
    const QString path = u":/books/"_s + name + u".txt"_s;
    // The path is passed as the source too, so a refused line is reported with the resource it
    // came from.
    return read_book_description(resource_text(path), path);
}

}  // namespace reports
