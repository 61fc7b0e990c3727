#pragma once

// The reads of the sales invoice screen: the user's restrictions, navigation and finding within
// them, the proposed date and number of a new invoice, the pick lists of the header and the
// lines grid, and the small look-ups the screen makes while the clerk types. Every value is a
// bound parameter. Sales invoices are the `sale_book` rows of kind (`no_sanad`) 1.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "documents/document_restrictions.h"
#include "platform/db/row_set.h"
#include "sales/sale_invoice_writing.h"

namespace db {
class connection;
}

namespace sales {

// The user's centre and marketer restrictions: his row of `sale_control_center` that allows sales
// ("دارد") and of `sale_control_bazar` that allows the document (its column `marketer_column`:
// `sale` for invoices, `pish` for pro-formas), each when active (`active` = 0).
documents::document_restrictions read_sale_restrictions(db::connection& c, int company, const QString& user_name,
                                                        const char* marketer_column = "sale");

// Navigation within the restrictions over the company's sales invoices (or, by `kind`, over
// another kind of trade document in the same tables: pro-formas are kind 3).
std::optional<qint64> first_invoice_serial(db::connection& c, int company, const documents::document_restrictions& r,
                                           int kind = 1);
std::optional<qint64> last_invoice_serial(db::connection& c, int company, const documents::document_restrictions& r,
                                          int kind = 1);
// The neighbour of `serial`: without restrictions simply serial − 1 or serial + 1 (the load then
// tells whether it is there); with restrictions the nearest invoice of the user's centre and
// agent.
std::optional<qint64> invoice_serial_before(db::connection& c, int company, const documents::document_restrictions& r,
                                            qint64 serial, int kind = 1);
std::optional<qint64> invoice_serial_after(db::connection& c, int company, const documents::document_restrictions& r,
                                           qint64 serial, int kind = 1);
// Whether the invoice can be shown: it exists within the restrictions and has a line of
// quantity above zero.
bool invoice_visible(db::connection& c, int company, const documents::document_restrictions& r, qint64 serial,
                     int kind = 1);
// The serial of an invoice with that printed number, or that tax number, within the
// restrictions.
std::optional<qint64> invoice_by_factor(db::connection& c, int company, const documents::document_restrictions& r,
                                        const QString& factor);
std::optional<qint64> invoice_by_taxid(db::connection& c, int company, const documents::document_restrictions& r,
                                       const QString& taxid);

// The extremes of the company's documents of one kind (`no_sanad`): their latest and earliest
// dates (empty when there is none), highest and lowest serials and the greatest printed number.
// What a new invoice proposes comes from here.
struct sale_max_min {
    QString max_date, min_date;
    qint64 max_serial = 0, min_serial = 0;
    std::optional<qint64> max_factor;
    bool any = false;
};
// `finalised_only`: only the final documents count (mode 1); otherwise every one (mode 0).
sale_max_min sale_max_min_date(db::connection& c, int company, int kind = 1, bool finalised_only = false);
// The sales setting `add_new_date` as stored now (2: a new invoice takes today's date); 0 when
// the company has no settings row.
qint64 sale_add_new_date(db::connection& c, int company);
// The latest date among the company's final documents of the kind; empty when none is final.
QString latest_final_date(db::connection& c, int company, int kind = 1);

// Pick lists.
// The company's sales agents: `no_person`, `serial`, `name` (family, name and title).
db::row_set sale_agent_list(db::connection& c, int company, const QString& marketer_restriction);
// The company's additions and deductions (`sale_add_menus`).
db::row_set sale_add_menus_list(db::connection& c, int company);
// The ledger accounts allowed for sales (`number`, `name`, `taf_ok`); empty when the company
// names none (the screen then offers every ledger account).
db::row_set sale_moein_list(db::connection& c, int company, int finding_kind = 100);
// Finalised contracts: `payman`, `number`, `date`, `person`, `mozoh`, `person_name`.
db::row_set sale_gharar_list(db::connection& c, int company);
// The kinds of stock issue whose name begins with "فروش".
QStringList sale_in_out_list(db::connection& c, int company);
// The sales setting `dabir` (0: the letter-register columns of document lines are hidden), which
// the company's sales settings (sale_settings.h) do not carry.
bool letter_columns_shown(db::connection& c, int company);

// The receipt natures a sales return may take: those of the receipts (`stock_in_out` kind 1)
// whose name holds "فروش", trimmed, in the order stored.
QStringList sale_return_in_out_list(db::connection& c, int company);
// The items that can be sold (active, for sale), with stock and prices: `number`, `name`,
// `unit`, `quantity`, `f_quantity`, `price`, `last_sale`, `max_sale`, `last_kharid`.
db::row_set sale_item_list(db::connection& c, int company);
// The item's stock per expiry date and final state (`expire_date`; `quantity` of documents not
// final, `f_quantity` of final ones, the other 0); with `final_only`, the final stock alone per
// date, listing only the dates of final documents.
db::row_set item_expiry_list(db::connection& c, int company, const QString& part, bool final_only = false);

// Whether the invoice's linked document exists: the voucher of tracking number `number`
// (`hasab_sanad.paygir`) or the stock issue slip of serial `number` (`stock_book`, kind 2).
bool linked_document_exists(db::connection& c, int company, bool voucher, qint64 number);

// The first scanned page of the invoice (`pictures` of kind 17): nullopt when it has no picture
// row, empty bytes when its first row holds no picture.
std::optional<QByteArray> invoice_picture(db::connection& c, int company, qint64 serial);

// The items recorded as similar to `part`, with their stock and prices, and the persons who have a
// price for it (`person`, `person_name`, `fee`, `attach`, by person code).
db::row_set similar_items(db::connection& c, int company, const QString& part);
db::row_set item_sellers(db::connection& c, int company, const QString& part);

// Look-ups while typing.
// A person's full name and kind; nullopt when the company has no such person.
struct person_name {
    QString name;
    QString no_person;
};
std::optional<person_name> find_person_name(db::connection& c, int company, const QString& serial);
// The item's `zarib1` (main units in one carton); nullopt when the company has no such item.
std::optional<double> item_zarib1(db::connection& c, int company, const QString& part);
// The invoice's referrals in the office automation, and its action log.
db::row_set invoice_referrals(db::connection& c, int company, qint64 serial);
db::row_set invoice_history(db::connection& c, int company, qint64 serial);

// The levy and tax rates of the invoice's first value-added-tax addition (`arzesh` 1), as the
// save takes them from `sale_add_menus`; both 0 when the invoice has none or its entry is gone.
tax_rates invoice_tax_rates(db::connection& c, int company, const std::vector<sale_invoice_addition>& additions);

}  // namespace sales
