#pragma once

// The exchange of sales invoices between installations: a range of the company's invoices
// written as exchange files (the persisted row-set format in XML), those files read back into
// another company or database, and invoices read from a workbook laid out as the standard
// import workbook of the sales settings.

#include <QString>
#include <QtGlobal>

#include "library/rights_guard.h"

namespace db {
class connection;
}

namespace salesmgmt {

// The two exchange files of one export: the invoices' headers and their lines.
struct sale_exchange_files {
    QString books;  // sale_book<from>_<to>.xml
    QString lines;  // sale_book_radif<from>_<to>.xml
};

// The pair of files an export of `from`..`to` writes into `folder`.
sale_exchange_files sale_exchange_names(const QString& folder, qint64 from, qint64 to);
// The lines file that goes with a headers file (the same name with "sale_book_radif").
QString sale_exchange_lines_of(const QString& books_file);

class sale_exchange {
public:
    // `rights`: the user's; an import writes sales invoices and needs the sales update right.
    sale_exchange(db::connection& c, int company, rights_guard rights)
        : c_(c), company_(company), rights_(std::move(rights)) {}

    // Writes the company's sales invoices with serials from..to, with every column, and their
    // lines into `folder`; returns the number of invoices written. Refused (library refusal)
    // when the range holds no invoice or a file of that name is already there.
    int export_range(qint64 from, qint64 to, const QString& folder);

    // Stores each invoice of an export (its headers file, the lines file beside it) as a new
    // sales invoice of the company under the next serial, its lines following, in one
    // transaction. Columns are taken by name; those this database lacks are passed over. The
    // invoice comes in not final, without the voucher and slip numbers of the database it came
    // from, so that it is finalised here like any other. Returns the number of invoices stored.
    int import_files(const QString& books_file);

    // Stores the invoices of a workbook laid out as the standard import workbook (a header row,
    // then one row per line; the rows of one invoice share its number in column B) as new
    // sales invoices, not final, in one transaction. Returns the number of invoices stored.
    int import_workbook(const QString& path);

private:
    db::connection& c_;
    int company_;
    rights_guard rights_;
};

}  // namespace salesmgmt
