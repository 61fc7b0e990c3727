#pragma once

// The look-up lists of a trade document's lines grid that read the areas' lists: items, coded
// lists, cost centres, projects, contracts, ledger accounts, similar items and item sellers. The
// frame declares them; the sales side makes them (sales/sale_line_lists.h) and the program
// installs its makers at start, so that the purchase screens and the reports use the same lists
// without linking the sales screens. Asked for before the program has installed them, they refuse
// with a logic error.

#include <QString>
#include <QStringList>

class QWidget;
class lookup_lists;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
class lookup_combo;
}  // namespace widgets

namespace documents {

// The lists of a lines grid: items by code and by name, cost centres, projects and final
// contracts. Each attaches itself to its column and refuses a typed value that is not listed.
struct line_lists {
    widgets::grid_drop_down* items_by_code = nullptr;
    widgets::grid_drop_down* items_by_name = nullptr;
    widgets::grid_drop_down* center = nullptr;
    widgets::grid_drop_down* projeh = nullptr;
    widgets::grid_drop_down* gharar = nullptr;
};

// The expiry list's form: the sales invoice's (per date the stock of final documents, "موجودي
// قطعي", and of the others, "موجودي رزرو", under "تاريخ اعتبار"), or the received pro-forma's (per
// date the stock of final documents alone, under "تاريخ انقضا").
enum class expiry_list_form { final_and_reserved, final_only };

// The item-characteristic lists `dish_list` and `dish_serial_list`.
struct characteristic_lists {
    widgets::grid_drop_down* dish = nullptr;
    widgets::grid_drop_down* dish_serial = nullptr;
};

class line_lookups {
public:
    virtual ~line_lookups() = default;
    // The lists over an item list: `item_kind` names a look-up kind of the catalogue holding
    // `number` and `name`; the columns `hidden` names are not shown.
    virtual line_lists attach_line_lists(QWidget* screen, widgets::data_grid* lines, lookup_lists& lookups,
                                         session_state& s, const QString& item_kind, const QStringList& hidden) = 0;
    // An item code or name that is not listed is refused without a message while the item list
    // holds rows, and with the message when it holds none. A centre "0" is looked up like any
    // other code, unless `zero_centre_is_none`: then it passes like an empty cell.
    virtual void quiet_item_refusals(QWidget* screen, widgets::data_grid* lines, const line_lists& lists,
                                     bool zero_centre_is_none) = 0;
    // An F9 narrowing of the list lasts until a row of it is chosen or its rows are read again,
    // instead of until it closes.
    virtual void narrowing_lasts_until_chosen(widgets::grid_drop_down* list) = 0;
    // F9 in any cell of a line, not only in its name cell, narrows the item-by-name list to the
    // names holding the words of the line's item name.
    virtual void narrow_names_from_any_cell(QWidget* screen, widgets::data_grid* lines, const line_lists& lists) = 0;
    // With `dish_by_stamp` the containers are read again on opening only when their stamp moved.
    virtual characteristic_lists attach_characteristic_lists(QWidget* screen, widgets::data_grid* lines,
                                                             session_state& s, bool checked, bool by_name,
                                                             bool dish_by_stamp = false) = 0;
    // The value lists of the letter kinds (`no_dabir_list` on `no_dabir`: "وارده", "صادره",
    // "داخلي") and of the company's currency kinds (`no_dollar_list` on `no_dollar`).
    virtual void attach_letter_and_currency_lists(QWidget* screen, widgets::data_grid* lines, session_state& s) = 0;
    // The expiry dates of the current line's item (`expire_List` on `expire_date`).
    virtual widgets::grid_drop_down* attach_expiry_list(QWidget* screen, widgets::data_grid* lines,
                                                        session_state& s, expiry_list_form form) = 0;
    // A header's ledger account list `moein` for the documents of `finding_kind`.
    virtual void bind_posting_accounts(widgets::lookup_combo* moein, lookup_lists& lookups, session_state& s,
                                       int finding_kind) = 0;
    // "ليست كالاهاي مشابه" and "ليست فروشنده هاي اين كالا" beside a lines grid. The similar items
    // show their prices (highest and last sale and purchase) beside the stock, name and code
    // unless `with_prices` is off.
    virtual widgets::lookup_combo* make_similar_items_list(QWidget* screen, widgets::data_grid* lines,
                                                           session_state& s, bool with_prices) = 0;
    virtual widgets::lookup_combo* make_item_sellers_list(QWidget* screen, widgets::data_grid* lines,
                                                          session_state& s) = 0;
};

// Installs the makers; they must live as long as any screen uses them.
void set_line_lookups(line_lookups* lookups);
// The installed makers; throws std::logic_error when none is installed.
line_lookups& installed_line_lookups();

}  // namespace documents
