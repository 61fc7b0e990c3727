#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include "platform/db/connection.h"
#include "platform/io/xlsx_reader.h"

// The base data a new installation lacks and that the neighbouring programs of the suite keep
// (banks and cash boxes, ledger accounts, automation users and their units and document kinds,
// standard description lists such as the letter subjects), loaded from a workbook laid out as
// those tables: one sheet per table, named as the table, its first row naming the table's
// columns, one row per record below it.
namespace tools {

// The tables a workbook may fill, in the order they are loaded.
const QStringList& loadable_tables();

// A refused workbook: the Persian text names the sheet, the row number and what is wrong.
class load_refusal : public std::runtime_error {
public:
    explicit load_refusal(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct loaded_table {
    QString table;
    int rows = 0;
};

// Checks every row of every sheet first and then writes them all in one transaction, for the
// company `company` (a `company` column, when the sheet has one, must name it). Empty cells take
// the column's default. A row whose key (bank or box serial, account number, user name, list and
// text) is already on record or repeated in the sheet is refused. Throws load_refusal (nothing
// written), or db::db_error when the database fails (rolled back, nothing written).
std::vector<loaded_table> load_base_data(db::connection& c, const std::vector<io::xlsx_sheet>& sheets, int company);

}  // namespace tools
