#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What one coded-list editor is: every list of the suite is edited by the one generic editor,
// and each editor screen is a row of this table (its list, captions, columns and the few points
// in which it differs from the others).
namespace masterdata::lists {

// Which table holds the list.
enum class list_table {
    list_group,  // coded lists, told apart by `code`
    list_desc,   // standard description texts, told apart by `code`
};

// The second grid column, where the list has one.
enum class code_column {
    none,     // one column: the entry's text
    outside,  // the entry's outside code, kept in `number` (cities, provinces, units)
    own,      // the entry's own code, kept in `radif` and shown first (item classes and groups)
};

// The client-side order of the entries when the editor opens.
enum class open_order {
    by_text,            // by `explain`
    by_code_then_text,  // by `number` as text, then `explain`
    by_radif,           // by `radif` as text
    as_returned,        // as the list query returns them
};

// What the save writes into `radif`.
enum class radif_rule {
    position,  // the grid row's position, blank rows counted, from `radif_start`
    fixed,     // `radif_fixed` for every entry
    own_code,  // the row's own code (code_column::own)
};

// How the duplicate test names what it found.
enum class duplicate_style {
    generic,    // text and outside code counted in one pass; the text wins when both repeat at once
    unit,       // name before number, the repeated value ends the message
    item_code,  // code and name; the code wins; `trim_codes` trims the codes in place first
};

// Which button fills the grid with a default list.
enum class default_list {
    none,
    taxpayer_units,  // the national units with their taxpayer-system numbers
    trade_units,     // the same units with their trade-system numbers
    currencies,      // the default foreign currencies
};

struct list_editor_config {
    QString form;     // the screen's name (object name of the window)
    QString caption;  // the window's title
    int kind = 0;     // `code` of the list's rows
    list_table table = list_table::list_group;

    QString text_caption;  // caption of the text column
    int text_limit = 20;   // most characters a text cell accepts
    QString text_name = QStringLiteral("explain");  // the text column's name

    code_column second = code_column::none;
    QString code_caption;
    int code_limit = 0;  // 0: no limit (own codes take the width of the stock settings)

    open_order order = open_order::by_text;
    radif_rule radif = radif_rule::position;
    int radif_start = 0;
    int radif_fixed = 0;

    duplicate_style duplicates = duplicate_style::generic;
    bool trim_codes = false;     // item class and group lists trim the codes before the test
    QString stock_width_column;  // `stock_setup` column giving the own code's width (item lists)

    default_list defaults = default_list::none;
    QString defaults_caption;  // caption of the default-list button `calc_amount`
    QString note;              // the note `Text1` under the grid (currencies)

    bool dialog = false;             // a modal dialog rather than a child window
    int dialog_top_divisor = 0;      // dialogs: top edge = (screen height - height) / divisor
    bool enter_as_tab = false;       // Enter moves to the next cell (else it is swallowed)
    bool notice_after_save = false;  // "ذخيره شد" after a successful save
    QStringList rights;              // a save of the list needs one of these rights; empty: none of its own
};

// Every editor of the suite's coded and description lists.
const std::vector<list_editor_config>& list_editor_configs();

// The editor of that screen name (case-insensitive), or nullptr.
const list_editor_config* find_list_editor(const QString& form);

// The rights a save of the currency list or of the conversion factors needs, one of them: those
// of the sales and the purchase settings, which open both editors.
QStringList currency_rights();

// The editor of list `kind` in `table`, or nullptr.
const list_editor_config* list_editor_for_kind(int kind, list_table table = list_table::list_group);

}  // namespace masterdata::lists
