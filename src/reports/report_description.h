#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

#include "library/screen_registry.h"
#include "platform/db/row_set.h"
#include "platform/widgets/grid_column.h"
#include "reports/layout_printing.h"
#include "reports/report_frame.h"
#include "reports/report_period.h"

class QWidget;

namespace db {
class connection;
}

namespace widgets {
class data_grid;
}

// A report screen said once as data: its filter fields, its grids with their totals, the query
// that fills them, its hand-over buttons, its printed layout and its leaf in the report launcher.
// `described_report` builds the screen from it and `register_report` makes it known to the
// screen registry, the print button and the launcher.
namespace reports {

class described_report;

enum class filter_kind {
    date,        // a Solar Hijri date box, checked when the user leaves it
    date_range,  // "from" `name` and "to" `to_name` with the "تا" copy button between them
    text,        // a line box holding `initial` at opening
    coded_list,  // an editable drop-down of the company's coded list `list_number` (or of
                 // `list_items`); other text is refused
    lookup,      // a look-up list of the kind `lookup` ("list_center"), or filled by the opening when
                 // none; text not in it is refused
    check,       // a tick box captioned `caption`
    choice,      // a fixed drop-down of `choices`, its first one chosen at opening
    person,      // the buyer/seller picker `person_list` of the side's persons (F9 narrows the names)
                 // with its read-only code box `mperson_code`; the query gets the chosen code
};

// What a date field holds at opening and after a clear, by the documents of the report's side.
enum class date_opening {
    none,           // what the opening sets, else the box's own empty date
    last_document,  // the last document's date (a date), the empty date when there is none
    period,         // the side's default period (a date range)
    today,          // the session's date (a date)
};

// One field of the filter panel: its caption (named `<name>_caption`) in `column` of the filter
// grid's `row`, the field in the next column (a tick box, which carries its caption, stands in
// `column` itself).
struct filter_field {
    filter_kind kind = filter_kind::text;
    QString name{};
    QString caption{};
    int row = 0;
    int column = 0;
    QString to_name{};
    QString lookup{};
    int list_number = 0;
    QString initial{};
    date_opening dates = date_opening::none;
    // A look-up filled at opening with `list_rows` in place of a catalogue list, or a catalogue
    // list (`lookup`) shown in these columns rather than its own: the first one the value the
    // query gets, the second the text shown and typed.
    std::vector<widgets::grid_column> list_columns{};
    QStringList list_trimmed{};  // columns of such a catalogue list shown without their outer blanks
    std::function<db::row_set(db::connection&, int company)> list_rows{};
    QStringList choices{};
    // A choice listed under one column with this heading (set by choosing a row); empty: a
    // plain drop-down.
    QString choice_heading{};
    // A drop-down's items read at opening in place of a coded list.
    std::function<QStringList(db::connection&, int company)> list_items{};
    // A coded list read again each time its list opens (keeping the typed text), not at opening.
    bool refilled = false;
    // A coded list whose text the query gets as it stands, not trimmed.
    bool as_typed = false;
    int min_width = 0;  // 0: as wide as its column
    int span = 1;       // the filter grid's columns the field takes
    bool leading = false;  // kept at its own width at the reading side of its column
    // Ticks: `in_line` ones of a row stand side by side in a strip from `column` on; a tick
    // with `exclusive_with` unticks that tick when ticked, and is unticked by it.
    bool in_line = false;
    QString exclusive_with{};
    QString copy_name{};  // a date range's copy button; empty: `<name>_to`
    // The header control of the printed layout that shows the field's text (trimmed), and the
    // text it shows when the field is empty; empty: the field is not printed.
    QString printed{};
    QString printed_empty{};
};

// The period "از تاريخ" `mdate1` to `mdate2` at `row`, holding the side's default period at opening.
inline filter_field period_field(int row = 0) {
    return {.kind = filter_kind::date_range,
            .name = QStringLiteral("mdate1"),
            .caption = QStringLiteral("از تاريخ"),
            .row = row,
            .to_name = QStringLiteral("mdate2"),
            .dates = date_opening::period};
}

// What the filter panel holds when the calculation starts, by the fields' object names: a box's
// text, a list's text trimmed (as it stands when the field says so), a look-up's chosen code
// trimmed (empty when nothing is chosen), a tick as true or false. A date range gives both of
// its boxes.
class report_values {
public:
    QString text(const QString& name) const { return values_.value(name).toString(); }
    bool checked(const QString& name) const { return values_.value(name).toBool(); }
    QVariant value(const QString& name) const { return values_.value(name); }
    void set(const QString& name, const QVariant& value) { values_.insert(name, value); }

private:
    QHash<QString, QVariant> values_;
};

// A total shown under a grid column: the totals label `label` under `column`.
struct report_total {
    QString column{};
    QString label{};
};

struct report_grid {
    int number = 1;
    QString tab{};  // the result tab's caption; empty: under the filter fields
    std::vector<widgets::grid_column> columns{};
    std::vector<report_total> totals{};
    // How the grid draws its cells (colours, empty zeros); empty: as they are.
    std::function<void(widgets::data_grid*)> look{};
    // The rows of a result that has rows stand this many twips high, set before they are shown;
    // 0: as the grid draws them.
    int row_height_twips = 0;
    // The index-letter bar beside the grid: a letter keeps the run's rows of persons indexed
    // under it (`char_name`, either kaf for the kaf), "همه" all of them.
    bool letters = false;
};

// A grid of a run that gave its first page only: `read(c, from, count)` reads `count` rows of
// the list from the `from`th (count < 0: every row from there), in its order, on the session's
// connection; `whole` is the length of the whole list, `page` the rows of a page. The screen reads the next page as the grid
// is scrolled to its last rows or while the program is idle, and every row left before a tool
// that acts on every row (sums, sorting, filters, export, print, the index letters).
struct report_rest {
    int grid = 1;
    int whole = 0;
    int page = 500;
    std::function<db::row_set(db::connection&, int from, int count)> read{};
};

// What a run found: the rows of each grid by number, and each total's figure in its pattern.
struct report_result {
    struct total {
        QString label{};
        QString decimal{};
        QString pattern{};
    };
    // A column caption the run gives a grid (the grouping it ran by).
    struct caption {
        int grid = 1;
        QString column{};
        QString text{};
    };
    std::vector<std::pair<int, db::row_set>> grids{};
    std::vector<report_rest> rests{};  // the grids given their first page only
    std::vector<total> totals{};
    std::vector<caption> captions{};
    QString notice{};  // shown once the result is (a part that could not be read)
};

// A button beside calculate: it opens another screen after the checks of report_frame::hand_over,
// or, when it has an action, runs that.
struct report_button {
    QString name{};
    QString caption{};
    report_frame::hand_over hand_over{};
    std::function<void(described_report&)> action{};
    bool document = false;  // opens the document of grid 1's current row
    widgets::list_picture picture{};  // the numbered picture it shows beside its caption
};

// The report's leaf in the launcher of its side: the caption is also the report's identity for
// the user's report rights and favourites.
struct report_leaf {
    report_side side = report_side::sale;
    QString group{};  // the key of the launcher group
    QString caption{};
    QString before{};  // the caption of the leaf it stands before in its group; empty: last
};

struct report_description {
    QString name{};   // the screen's object name
    QString title{};  // its window title
    report_leaf leaf{};
    std::vector<filter_field> filters{};
    std::vector<report_grid> grids{};
    std::vector<report_button> buttons{};
    bool clear_button = true;  // m_undo: clears the fields back to their opening values
    // The filter fields stand above the result grids (report_frame::filters_above_tabs), for a
    // report whose window has no filter page.
    bool filters_above = false;
    // The screen's own picture (its object name and the numbered picture) beside the filter
    // fields; it has no action. No name: none.
    struct own_picture {
        QString name{};
        widgets::list_picture shows{};
    } picture{};
    int stretch_column = -1;   // the filter grid's column that takes the spare width; -1: none
    bool calculate_at_opening = false;
    // The name the grids' layout files are named after; empty: the screen's name.
    QString layout_name{};
    // Each calculation gives the grids their saved layouts again; false: the columns stay as the
    // user placed them.
    bool layouts_at_each_run = true;
    // What the report reads on its own besides its fields when the calculation starts (a list it
    // holds, the session's year), into the values the query gets.
    std::function<void(const described_report&, report_values&)> more_values{};
    // Runs in the background on a connection of its own; refuses bad input by throwing.
    std::function<report_result(db::connection&, int company, const report_values&)> query{};
    // Once the screen is built: the report's own wiring of its fields (a box's checks).
    std::function<void(described_report&)> built{};
    // At opening, after the fields are filled, and after each clear: what the report sets on its
    // own (a default date).
    std::function<void(described_report&)> opening{};
    // After a run's grids and totals are shown: what the report shows on its own from them.
    std::function<void(described_report&, const report_result&)> shown{};
    // The printed layout the print button shows, filled from the screen's grid 1 with its title
    // rows: " گزارش " and the company's title of the report's name, the period, the item filters
    // and each printed filter's text; empty: none.
    QString layout{};
    // The tail of the preview's caption: " گزارش چاپي ", the title and this (the side, " & خريد ");
    // empty: the layout's own title.
    QString print_tag{};
    // The layout's own fill when the standard one does not serve; empty: the standard one.
    std::function<void(QWidget*)> print{};
    // The standard printout prints the last run's rows of grid 1 in the order the query gave
    // them, whatever sort or filter the grid shows since (a ranking prints its ranks).
    bool print_run_order = false;
    // Layouts printed from a grid as it shows its rows, with the company heading, the title row,
    // the filters and the page and running sums (layout_printing.h).
    std::vector<grid_layout> grid_layouts{};
};

// Registers the report's screen under its name (built by `make`, by default a described_report of
// this description), its printed layouts with the print button and its leaf in the launcher.
void register_report(const report_description& d, screen_registry::factory make = {});

}  // namespace reports
