/*
 * Moves sales invoices between databases as a pair of XML files, one for the invoices and one for
 * their lines, and also takes invoices in from a workbook. Export writes a range of serials for
 * one company. Both imports give each invoice a new serial of this company, put that serial on its
 * lines, and insert everything in a single transaction. Rows go in through insert_row(), which
 * matches values to the columns the table really has, so a file may carry columns unknown here.
 * Problems are reported by throwing a refusal.
 */
#include "salesmgmt/sale_exchange.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <map>
#include <vector>

#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "platform/io/xlsx_reader.h"
#include "platform/io/xml_rowset.h"

namespace salesmgmt {

namespace {

// The no_sanad value that marks a sales invoice: export filters on it, and both imports write it
// to invoices and lines alike.
constexpr int sales_invoice = 1;

const QString books_table = QStringLiteral("sale_book");
const QString lines_table = QStringLiteral("sale_book_radif");

// The columns a table of this database has, by their lower-case names.
QHash<QString, QString> columns_of(db::connection& c, const QString& table) {
    const db::dialect& d = c.sql();
    // The condition is never true, so no row comes back, but the result still carries the table's
    // column names.
    const db::row_set none = c.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(d.quote(table)));
    QHash<QString, QString> out;
    // The key is lower case for matching, and the value keeps the database's own spelling for use
    // in quoted SQL.
    for (const QString& name : none.columns()) out.insert(name.toLower(), name);
    return out;
}

// What an invoice brought from another database does not keep: its place in that database's
// vouchers and stock slips and its final state.
bool reset_on_import(const QString& column) {
    static const QStringList reset = {QStringLiteral("hasab"), QStringLiteral("sanad_stock"),
                                      QStringLiteral("hasab_return"), QStringLiteral("final"),
                                      QStringLiteral("final_final")};
    // Matching ignores letter case, since the names come from a file.
    return reset.contains(column.toLower());
}

// Inserts one row of `table` from `values` (by lower-case column name); only columns the table
// has are written, every value bound.
void insert_row(db::connection& c, const QString& table, const QHash<QString, QString>& columns,
                const std::map<QString, QVariant>& values) {
    const db::dialect& d = c.sql();
    QStringList names, marks;
    db::binds binds;
    // Names, marks and binds grow together in the same pass, so the n-th placeholder always
    // belongs to the n-th column. Keys of the map must be lower case, or the lookup misses them
    // and the value is left out.
    for (const auto& [lower, value] : values) {
        const auto it = columns.constFind(lower);
        // A value the file leaves out takes the column's default.
        if (it == columns.constEnd() || value.isNull()) continue;
        names << d.quote(*it);
        marks << QStringLiteral("?");
        binds.push_back(value);
    }
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.quote(table), names.join(u", "), marks.join(u", ")),
           binds);
}

qint64 next_invoice_serial(db::connection& c, int company) {
    // Numbering is kept per company and per document kind, so other kinds in the same table do not
    // affect the invoice numbers.
    db::serial_key key;
    key.table = books_table;
    key.company = company;
    key.kind_column = QStringLiteral("no_sanad");
    key.kind = sales_invoice;
    return db::next_serial(c, key);
}

// A workbook text without its surrounding blanks; an empty cell is the empty text.
QString cell_text(const QString& cell) {
    const QString t = cell.trimmed();
    // A null QString is replaced by an empty, non-null one, so a blank cell is passed on as empty
    // text.
    return t.isNull() ? QStringLiteral("") : t;
}

// A workbook amount: its digits, without thousands separators; 0 for an empty cell.
qint64 whole(const QString& cell) {
    QString t = cell.trimmed();
    // Separators go before the conversion: "1,250,000" becomes 1250000. A fraction is rounded to
    // the nearest whole number, so "12.6" gives 13.
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text that is not a number stops the whole import, and the message quotes the cell as it was
    // typed.
    if (!ok) throw refusal(QStringLiteral(" مقدار «%1» عدد نيست ..... ذخيره امكان پذير نيست ").arg(cell.trimmed()));
    return qRound64(v);
}

}  // namespace

sale_exchange_files sale_exchange_names(const QString& folder, qint64 from, qint64 to) {
    // From 10 to 25 this gives sale_book10_25.xml and sale_book_radif10_25.xml.
    // sale_exchange_lines_of() derives the second name from the first, so the two functions must
    // keep the same pattern.
    const QString range = QString::number(from) + QLatin1Char('_') + QString::number(to);
    const QDir dir(folder);
    return {dir.filePath(QStringLiteral("sale_book") + range + QStringLiteral(".xml")),
            dir.filePath(QStringLiteral("sale_book_radif") + range + QStringLiteral(".xml"))};
}

QString sale_exchange_lines_of(const QString& books_file) {
    const QFileInfo f(books_file);
    QString name = f.fileName();
    // The prefix is 9 characters long, hence mid(9): sale_book10_25.xml keeps "10_25.xml" and
    // becomes sale_book_radif10_25.xml. The prefix is matched in any letter case.
    if (name.startsWith(QStringLiteral("sale_book"), Qt::CaseInsensitive))
        name = QStringLiteral("sale_book_radif") + name.mid(9);
    return f.dir().filePath(name);
}

int sale_exchange::export_range(qint64 from, qint64 to, const QString& folder) {
    // A range given backwards is accepted. The swap comes before the file names are built, so 25
    // to 10 and 10 to 25 name the same files.
    if (from > to) std::swap(from, to);
    const db::dialect& d = c_.sql();
    // Both tables have company, no_sanad and serial, so one condition and one set of binds serve
    // both reads. The text ends with the ORDER BY, which lets the lines query append radif as a
    // second sort column.
    const QString where = QStringLiteral(" WHERE %1 = ? AND %2 = ? AND %3 >= ? AND %3 <= ? ORDER BY %3")
                              .arg(d.quote(QStringLiteral("company")), d.quote(QStringLiteral("no_sanad")),
                                   d.quote(QStringLiteral("serial")));
    const db::binds binds{company_, sales_invoice, from, to};
    const db::row_set books = c_.query(QStringLiteral("SELECT * FROM %1").arg(d.quote(books_table)) + where, binds);
    // An empty range is refused before any file is created.
    if (books.record_count() == 0) throw refusal(QStringLiteral(" اطلاعاتي مشخص نشده است ... "));
    const db::row_set lines = c_.query(
        QStringLiteral("SELECT * FROM %1").arg(d.quote(lines_table)) + where + QStringLiteral(", %1").arg(d.quote(QStringLiteral("radif"))),
        binds);
    const sale_exchange_files files = sale_exchange_names(folder, from, to);
    // Both names are checked before either file is written, so an earlier export is not
    // overwritten.
    for (const QString& path : {files.books, files.lines})
        if (QFileInfo::exists(path))
            throw refusal(QStringLiteral(" فايل ") + path + QStringLiteral(" وجود دارد ..... ذخيره امكان پذير نيست "));
    QString error;
    // The lines are written only if the invoices were, because || stops at the first failure.
    if (!io::write_xml_rowset(files.books, books, &error) || !io::write_xml_rowset(files.lines, lines, &error)) {
        QFile::remove(files.books);
        throw refusal(QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد "));
    }
    // Counts invoices, not lines.
    return books.record_count();
}

int sale_exchange::import_files(const QString& books_file) {
    // The right is checked before the files are opened or the database is read.
    rights_.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    QString error;
    const std::optional<db::row_set> books = io::read_xml_rowset(books_file, &error);
    const std::optional<db::row_set> lines = io::read_xml_rowset(sale_exchange_lines_of(books_file), &error);
    if (!books || !lines) throw refusal(QStringLiteral(" فايل مورد نظر قابل خواندن نيست ") + error);
    // Without a serial column in both files the lines could not be assigned to their invoices, so
    // this is settled before the transaction starts.
    const int serial_at = books->column_index(QStringLiteral("serial"));
    const int line_serial_at = lines->column_index(QStringLiteral("serial"));
    if (serial_at < 0 || line_serial_at < 0) throw refusal(QStringLiteral(" فايل مورد نظر قابل خواندن نيست "));
    const QHash<QString, QString> book_columns = columns_of(c_, books_table);
    const QHash<QString, QString> line_columns = columns_of(c_, lines_table);
    // The one commit follows the last invoice, so an exception part-way leaves this function
    // without committing.
    db::transaction tx(c_);
    for (int b = 0; b < books->record_count(); ++b) {
        // The serial from the file serves only as the link to its lines; it is compared as trimmed
        // text and is not stored.
        const QString old_serial = books->value_at(b, serial_at).toString().trimmed();
        // Asked for inside the loop, after the previous invoice has been inserted, so that each
        // invoice gets its own number.
        const qint64 serial = next_invoice_serial(c_, company_);
        std::map<QString, QVariant> row;
        for (int k = 0; k < books->columns().size(); ++k) {
            const QString name = books->columns()[k].toLower();
            // Every column of the file is copied under its lower-case name, as insert_row()
            // expects, with the reset columns set to 0.
            row[name] = reset_on_import(name) ? QVariant(0) : books->value_at(b, k);
        }
        // Set after the copy so that these three replace whatever serial, company and kind the
        // file holds.
        row[QStringLiteral("serial")] = serial;
        row[QStringLiteral("company")] = company_;
        row[QStringLiteral("no_sanad")] = sales_invoice;
        insert_row(c_, books_table, book_columns, row);
        for (int l = 0; l < lines->record_count(); ++l) {
            // All lines are scanned again for each invoice, so their order in the file does not
            // matter. The work grows with the product: 200 invoices and 1,000 lines mean 200,000
            // comparisons.
            if (lines->value_at(l, line_serial_at).toString().trimmed() != old_serial) continue;
            std::map<QString, QVariant> line;
            for (int k = 0; k < lines->columns().size(); ++k) line[lines->columns()[k].toLower()] = lines->value_at(l, k);
            // The same new serial as the invoice's, which keeps the line attached to it.
            line[QStringLiteral("serial")] = serial;
            line[QStringLiteral("company")] = company_;
            line[QStringLiteral("no_sanad")] = sales_invoice;
            insert_row(c_, lines_table, line_columns, line);
        }
    }
    tx.commit();
    return books->record_count();
}

int sale_exchange::import_workbook(const QString& path) {
    rights_.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    QString error;
    const std::optional<std::vector<io::xlsx_sheet>> sheets = io::read_xlsx(path, &error);
    // Only the first sheet is read; further sheets are ignored.
    if (!sheets || sheets->empty()) throw refusal(QStringLiteral(" فايل مورد نظر قابل خواندن نيست ") + error);
    // Columns of the standard workbook: B invoice number, C date, D buyer, J item, P quantity,
    // Q unit price, R amount, S discount, T final amount, U item remark, V sales agent.
    enum { number = 1, date = 2, buyer = 3, item = 9, quantity = 15, fee = 16, amount = 17, discount = 18,
           final_amount = 19, remark = 20, agent = 21 };
    // first keeps the cells of the invoice's first row, which supply the date, buyer and agent of
    // the header. That row is also stored in lines, since it carries an item of its own.
    struct invoice {
        QStringList first;
        std::vector<QStringList> lines;
    };
    std::vector<invoice> invoices;
    // Maps an invoice number to its index in invoices. An index stays valid when the vector grows,
    // where a pointer to an element would not.
    QHash<QString, std::size_t> by_number;
    const std::vector<io::xlsx_row>& rows = sheets->front().rows;
    for (std::size_t r = 1; r < rows.size(); ++r) {  // the first row holds the captions
        // The row is copied and padded to at least 22 cells, so every index up to agent (21) can
        // be read even when the sheet's row ends early.
        QStringList cells = rows[r].cells;
        while (cells.size() <= agent) cells << QString();
        const QString key = cells[number].trimmed();
        // A row is skipped only if both number and item are blank. Rows with an item but no number
        // share the empty key and so form one invoice.
        if (key.isEmpty() && cells[item].trimmed().isEmpty()) continue;
        // Rows are grouped by number wherever they stand in the sheet; invoices keep the order in
        // which their numbers first appear.
        auto it = by_number.constFind(key);
        if (it == by_number.constEnd()) {
            it = by_number.insert(key, invoices.size());
            invoices.push_back({cells, {}});
        }
        invoices[*it].lines.push_back(cells);
    }
    // Reached when the sheet has nothing but captions or blank rows; refused before the
    // transaction opens.
    if (invoices.empty()) throw refusal(QStringLiteral(" اطلاعاتي مشخص نشده است ... "));
    const QHash<QString, QString> book_columns = columns_of(c_, books_table);
    const QHash<QString, QString> line_columns = columns_of(c_, lines_table);
    db::transaction tx(c_);
    for (const invoice& inv : invoices) {
        const qint64 serial = next_invoice_serial(c_, company_);
        // The header's totals are summed from its lines, which is why the lines are inserted first
        // and the header after them, under the serial already drawn.
        qint64 sum = 0, sum_discount = 0, sum_final = 0;
        int radif = 0;
        for (const QStringList& l : inv.lines) {
            const qint64 line_amount = whole(l[amount]), line_discount = whole(l[discount]);
            // A final amount in the sheet wins, even if it differs from amount minus discount.
            // With an empty cell, 1,000,000 less 50,000 gives 950,000. It goes only into the
            // header's total.
            const qint64 line_final = l[final_amount].trimmed().isEmpty() ? line_amount - line_discount
                                                                          : whole(l[final_amount]);
            sum += line_amount;
            sum_discount += line_discount;
            sum_final += line_final;
            // radif is raised before use, so the lines of each invoice are numbered from 1 in
            // sheet order.
            insert_row(c_, lines_table, line_columns,
                       {{QStringLiteral("serial"), serial},
                        {QStringLiteral("company"), company_},
                        {QStringLiteral("no_sanad"), sales_invoice},
                        {QStringLiteral("radif"), ++radif},
                        {QStringLiteral("date"), cell_text(l[date])},
                        {QStringLiteral("part"), cell_text(l[item])},
                        {QStringLiteral("quantity"), whole(l[quantity])},
                        {QStringLiteral("fee"), whole(l[fee])},
                        {QStringLiteral("amount"), line_amount},
                        {QStringLiteral("takhfif"), line_discount},
                        {QStringLiteral("description"), cell_text(l[remark])}});
        }
        // Date, buyer and agent come from the invoice's first row; different values in its later
        // rows do not reach the header.
        insert_row(c_, books_table, book_columns,
                   {{QStringLiteral("serial"), serial},
                    {QStringLiteral("company"), company_},
                    {QStringLiteral("no_sanad"), sales_invoice},
                    {QStringLiteral("date"), cell_text(inv.first[date])},
                    {QStringLiteral("person"), cell_text(inv.first[buyer])},
                    {QStringLiteral("person_sale"), cell_text(inv.first[agent])},
                    {QStringLiteral("final"), 0},
                    {QStringLiteral("sum_amount"), sum},
                    {QStringLiteral("sum_takhfif"), sum_discount},
                    {QStringLiteral("sum_amount_f"), sum_final}});
    }
    // One commit for the whole workbook: a cell refused by whole() in the last invoice throws
    // before this point, so the earlier invoices are not committed either.
    tx.commit();
    // Counts the invoices formed, not the rows read: five rows under two numbers return 2.
    return int(invoices.size());
}

}  // namespace salesmgmt
