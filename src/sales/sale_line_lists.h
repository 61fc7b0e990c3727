#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "documents/line_lookups.h"

namespace sales {

// The lists of a sales document's lines grid: items by code and by name (active items for sale,
// with the price columns the `sale_information` setting shows; F9 in the name cell narrows the
// name list), cost centres, projects and final contracts. Each attaches itself to its column and
// refuses a typed value that is not listed; choosing an item writes its code and name.
using sale_line_lists = documents::line_lists;
sale_line_lists attach_sale_line_lists(QWidget* screen, widgets::data_grid* lines, lookup_lists& lookups,
                                       session_state& s, qint64 sale_information);
// On the pro-forma and the customer request a typed contract is refused with the message while
// the company has no final contract; an empty cell or "0" still passes. (The invoice lets any contract
// through while its list is empty.)
void refuse_contracts_without_list(QWidget* screen, const sale_line_lists& lists);
// On the purchase documents an item code or name that is not listed is refused without a message
// (the other cell of the pair emptied) while the item list holds rows, and with the message when
// it holds none; "0" in the centre cell is looked up like any other code, unless
// `zero_centre_is_none` (then it passes like an empty cell).
void quiet_item_refusals(QWidget* screen, widgets::data_grid* lines, const sale_line_lists& lists,
                         bool zero_centre_is_none);
// An F9 narrowing of the list (the item names, the characteristics) lasts until a row of it is
// chosen or its rows are read again, instead of until it closes.
void narrowing_lasts_until_chosen(widgets::grid_drop_down* list);
// On the pro-forma and the customer request F9 in any cell of a line, not only in its name cell,
// narrows the item-by-name list to the names holding the words of the line's item name.
void narrow_names_from_any_cell(QWidget* screen, widgets::data_grid* lines, const sale_line_lists& lists);

// The item-characteristic lists of a lines grid: `dish_list` (coded list 94) on the column `dish`
// and `dish_serial_list` (coded list 93) on `dish_serial`. With `checked`, the first
// characteristic typed must be one of its list (an empty cell passes) and that list is read again
// each time it opens. F9 in either cell narrows its list to the entries holding the typed words;
// closing the list shows them all again. With `by_name` the entries are listed trimmed, in name
// order (the purchase documents); else in the coded list's own order.
using documents::characteristic_lists;
// With `dish_by_stamp` the containers' list is read again on opening only when the stamp of
// `stock_dish` moved since it was last read; otherwise at every opening. With `f9_narrows` F9 in
// either cell narrows its list to the typed words.
characteristic_lists attach_characteristic_lists(QWidget* screen, widgets::data_grid* lines, session_state& s,
                                                 bool checked, bool by_name = false, bool dish_by_stamp = false,
                                                 bool f9_narrows = true);

// The same lists over another item list (a purchase document's): `item_kind` names a look-up
// kind of the catalogue holding `number` and `name`; the columns `hidden` names are not shown.
sale_line_lists attach_line_lists(QWidget* screen, widgets::data_grid* lines, lookup_lists& lookups,
                                  session_state& s, const QString& item_kind, const QStringList& hidden);

// Binds a header's ledger account list `moein`: the level-4 accounts the accounting settings
// allow for the documents of `finding_kind` (`hasab_finding`: 100 sales, 5 purchases), with
// "بله" or "خير" for whether an account takes detail accounts; every ledger account of the shared
// list when the settings name none. The list shows and answers the account number.
void bind_posting_accounts(widgets::lookup_combo* moein, lookup_lists& lookups, session_state& s, int finding_kind);

// The expiry dates of the current line's item with its stock per date (`expire_List` on the
// `expire_date` column) in the form `form`, read each time it opens; one empty row when the item
// has none. Choosing a row writes its date; a typed date is not checked against it.
widgets::grid_drop_down* attach_expiry_list(QWidget* screen, widgets::data_grid* lines, session_state& s,
                                            documents::expiry_list_form form = documents::expiry_list_form::final_and_reserved);

// The letter kinds (`no_dabir_list` on `no_dabir`) and the company's currency kinds, trimmed
// (`no_dollar_list` on `no_dollar`), as value lists of a lines grid. A currency list that cannot be
// read is reported and left empty.
void attach_letter_and_currency_lists(QWidget* screen, widgets::data_grid* lines, session_state& s);
// The currency kinds alone (`no_dollar_list` on `no_dollar`), for a grid without letter kinds.
void attach_currency_list(QWidget* screen, widgets::data_grid* lines, session_state& s);

// The list "ليست كالاهاي مشابه" beside a lines grid (`part_list_similar`): each time it opens it
// holds the items recorded as similar to the current line's item, with their stock and, unless
// `with_prices` is off, their highest and last sale and purchase prices; choosing a row changes
// nothing on the document. The caller places the returned box.
widgets::lookup_combo* make_similar_items_list(QWidget* screen, widgets::data_grid* lines, session_state& s,
                                               bool with_prices = true);

// The list "ليست فروشنده هاي اين كالا" (`part_list_person`): each time it opens it holds the
// persons recorded as selling the current line's item, with their price and remark; choosing a
// row changes nothing on the document.
widgets::lookup_combo* make_item_sellers_list(QWidget* screen, widgets::data_grid* lines, session_state& s);

// Installs these makers as the lines' look-up lists of the other areas' screens
// (documents::set_line_lookups); called by the program at start.
void install_line_lookups();

}  // namespace sales
