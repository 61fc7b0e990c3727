#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class connection;
class row_set;
}

// The look-ups of the printed invoice layouts: the seller (the company row), the buyer (person
// row and first telephone), an item's unit, and the sign-off lines. Codes reach SQL as bound
// values. One object serves one print; an item's unit is read once per print.
namespace printing {

struct seller_row {
    QString description1, economy, sabat, ostan, cityastan, post, city, address, tel;
    QString shenaseh;  // national identifier
    QString fax;
};

struct buyer_row {
    int no_person = 0;
    QString sex, name, family, laghab, shenaseh, sabat, economy, ostan, city, post_code, address;
    QString mobile, fax1, fax2;
    QString tabag;  // customer class
    QString hasab;  // the person's ledger account code
};

// The buyer's name as the invoice layouts print it: a legal person (`no_person` 2) by `laghab`
// and `family`; anyone else by the trimmed title word, `laghab`, `name` and `family`, joined by
// single blanks as stored.
QString buyer_name(const buyer_row& p);

class invoice_print_queries {
public:
    invoice_print_queries(db::connection& c, int company);

    std::optional<seller_row> seller();
    std::optional<buyer_row> buyer(const QString& code);
    // The telephone of the person's first telephone row; empty when none.
    QString first_tel(const QString& code);
    // The telephones of the person, in their stored order.
    QStringList tels(const QString& code);
    // The remark (`attach`) of an item; nullopt for an unknown item.
    std::optional<QString> item_remark(const QString& part);
    // The standard (`standard_ezo`) of an item; nullopt for an unknown item.
    std::optional<QString> item_standard(const QString& part);
    // The name of a project; empty for an unknown project.
    QString project_name(const QString& code);
    // The trimmed unit of measure of an item; empty for an unknown item.
    QString unit(const QString& part);
    // The unit of measure as stored, of the item whose code is `part` as the line holds it (not
    // trimmed); empty for an unknown item.
    QString unit_as_stored(const QString& part);
    // The unit a shipping order prints: the item's first sub-unit (`unit1`) when it has one, else
    // its main unit; empty for an unknown item.
    QString shipping_unit(const QString& part);
    // The trimmed barcode (`barcode`) or international code (`number_latin`) of an item, looked
    // up by its code as the line holds it; empty for an unknown item.
    QString item_barcode(const QString& part);
    QString item_latin_code(const QString& part);
    // Whether an item is outside value-added tax (its `arzesh` is 1); nullopt for an unknown item.
    std::optional<bool> item_vat_exempt(const QString& part);
    // The size of an account's balance on the chart of accounts (its level-5 row): the absolute
    // value of debit − credit; nullopt when the account has no such row.
    std::optional<qint64> account_balance_size(const QString& account);
    // The pro-forma (`serial`, `date`) from which the invoice of this printed number was made:
    // the first pro-forma holding that number; nullopt when none.
    std::optional<std::pair<QString, QString>> proforma_of(const QString& factor);
    // The lot of an item on a warehouse issue note: lot number, production and expiry dates of
    // the note's first row for the item; nullopt when the note holds none.
    struct lot_row {
        QString lot_number, tolid_date, expire_date;
    };
    std::optional<lot_row> issue_lot(const QString& part, qint64 issue_note);
    // The debit and credit totals of an account over the final vouchers; nullopt when the
    // account has no line on them.
    std::optional<std::pair<qint64, qint64>> final_account_totals(const QString& account);
    // The name of the cost centre of a sales invoice's line as stored (by the invoice's serial and
    // the line's number); empty for a line not stored or of no known centre.
    QString stored_line_center_name(qint64 invoice_serial, qint64 radif);
    // The serial-number rows of an invoice with the item's name as `part_name` (empty for an item
    // no longer in the master: its row is still listed), by item name and then by row, or by row.
    enum class serial_order { item_name, row };
    db::row_set invoice_serials(qint64 invoice_serial, serial_order order);
    // The description of a named attribute of an item, or of a person; nullopt when it has none.
    std::optional<QString> item_attribute(const QString& part, const QString& attribute);
    std::optional<QString> person_attribute(const QString& code, const QString& attribute);
    // The sign-off lines of invoices (`hasab_tayid` of kind 5): title and signatory, in their
    // stored order.
    std::vector<std::pair<QString, QString>> sign_offs();
    // Whether an item is a service (`khadamat` 1); nullopt for an unknown item.
    std::optional<bool> item_service(const QString& part);
    // The cash and cheque receipts (treasury lines of kinds 1 and 3) that settle the invoice of
    // this printed number: `no`, `check_hasab`, `resead_date`, `number_hasab`, `shoab_hasab`,
    // `bank_hasab`, `money_res`, cash first, then cheques by due date.
    db::row_set invoice_receipts(const QString& factor);

private:
    db::connection& c_;
    int company_;
    QHash<QString, QString> units_;
};

}  // namespace printing
