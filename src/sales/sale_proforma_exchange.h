#pragma once

// Carrying pro-formas between companies and fiscal-year databases as four XML row-set files:
// the headers (`sale_pish.xml`, rows of `sale_book`), their lines (`sale_pish_radif.xml`), their
// terms (`sale_pish_serial.xml`, rows of `sale_pish_add`) and their additions and deductions
// (`sale_pish_add.xml`, rows of `sale_sanad_add_menus`). Every file holds all columns of its table
// except the replication identifier, in name order, with the stored values unchanged.
//
// The import appends the pro-formas after the active company's last one, under a lock that keeps
// other saves from taking the same serials, in one transaction: all of them or none. Columns are
// matched by name; a column the table lacks is left out, a column the file lacks takes the table's
// default. A file that cannot be read, or that does not hold pro-formas, is refused with a message.
//
// The purchase invoices travel the same way (`kharid*.xml`) through an exchange_book that names
// their kind, files, the references the import checks and their words.

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "library/refusal.h"
#include "platform/db/row_set.h"
#include "sales/sale_proforma_store.h"

namespace sales {

struct proforma_exchange_file {
    const char* file;
    const char* table;
    const char* serial_column;  // the column that names the pro-forma
};

// The four files, headers first.
const std::array<proforma_exchange_file, 4>& proforma_exchange_files();

// A code the import requires in the active company: the file's column, the table and column that
// must hold it, whether "0" passes like an empty code, and the message (the code follows it).
struct exchange_reference {
    const char* column;
    const char* table;
    const char* key;
    bool zero_passes;
    QString message;
};

// What one kind of document carries in its exchange.
struct exchange_book {
    int kind = 0;  // `no_sanad` of the headers
    const documents::document_kind& (*document)() = nullptr;
    std::array<proforma_exchange_file, 4> files{};
    bool third_has_kind = false;  // the third file's table carries `no_sanad`
    QString file_pattern;         // of the written notice, as "sale_pish*.xml "
    QString foreign;              // a file that does not hold this kind
    std::vector<exchange_reference> header_references, line_references;
    // The header columns an import with `clear_links` empties, and the value they take.
    std::vector<std::pair<QString, QVariant>> links;
    bool blank_numbers = false;  // serials in the remark and the audit row carry one leading blank
    // A file missing or unfit when the import reads the folder again inside its transaction is a
    // failure of the import (rolled back, the standard error report), not a refusal before the
    // question; the terms and additions files are then not asked for before it.
    bool read_fails_inside = false;
    QString audit_from;          // audit text before the first new serial
    // The right an import needs: it adds documents to the book.
    QString update_right = QStringLiteral("MENU_SALE_UPDATEABLE");
};
const exchange_book& proforma_exchange_book();

// The rows of the four files (empty sets for files not there); `present` tells which were read.
struct proforma_exchange_set {
    std::array<db::row_set, 4> rows;
    std::array<bool, 4> present{};
    const db::row_set& headers() const { return rows[0]; }
};

// The export's filters: a date range applies when both dates are given (not the empty date), a
// serial range when both serials are given.
struct proforma_export_filter {
    QString serial_from, serial_to;
    QString date_from, date_to;
};

// What an import did: the serials the documents got (0 and 0 when declined).
struct proforma_import_outcome {
    qint64 first = 0, last = 0;
};

class sale_proforma_exchange {
public:
    explicit sale_proforma_exchange(sale_invoice_context ctx, const exchange_book& book = proforma_exchange_book());

    // The export screen's opening range: the last pro-forma's serial and date in both boxes
    // (empty serials and empty dates when the company has none).
    proforma_export_filter export_defaults();
    // The rows the filter selects, in the order of the headers' serials.
    proforma_exchange_set select(const proforma_export_filter& f);
    // The columns of the selected headers (the header table's), for a grid before any selection.
    QStringList header_columns();
    // Writes the four files into `folder`, replacing files of the same names. Throws `refusal`
    // when nothing is selected or the files cannot be written.
    void write(const proforma_exchange_set& selection, const QString& folder);
    QString written_notice(const QString& folder) const;

    // Reads the files of `folder` for the preview; the headers and lines files are required.
    // Throws `refusal` for a missing folder or file, an unreadable file or one that holds no
    // pro-formas.
    proforma_exchange_set read(const QString& folder);

    // Checks the set as read for the preview (lines for every header, the buyers, agents and items
    // known in this company), asks `confirm`, then, in one transaction, reads the files of
    // `folder` again as they stand and appends their documents, in file order, after the
    // company's last one. With `clear_links` their links to an invoice, a customer request and a
    // goods request are emptied. Throws `refusal` on a failed check or a file that is gone or
    // unreadable by then; a failing statement throws db::db_error; either rolls everything back.
    proforma_import_outcome import_set(const proforma_exchange_set& shown, const QString& folder, bool clear_links,
                                         const std::function<bool(const QString&)>& confirm);

private:
    proforma_exchange_set read_folder(const QString& folder, bool sort_headers);

    sale_invoice_context ctx_;
    const exchange_book& book_;
};

// The names and words of one book's exchange screens (sale_pish_exchange_screens.h).
struct exchange_screens {
    const exchange_book* book = nullptr;
    QString export_name, export_title, import_name, import_title;
    QString imported;  // the notice after an import
};

}  // namespace sales
