/*
 * Moves pro-formas between the database and a folder of XML files, one file for each table, as the
 * exchange_book describes. For export, select builds one row set per file and write puts them in
 * the folder by way of a temporary one. For import, read loads the set to show, and import_set
 * checks it, asks for confirmation and then, in one transaction, locks the serials, reads the
 * folder again, numbers the headers after the last serial and makes the other rows follow. Files
 * are known by their position in the book, headers first and lines second, so that order is part
 * of the contract.
 */
#include "sales/sale_proforma_exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <stdexcept>
#include <map>

#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/io/xml_rowset.h"
#include "sales/sale_proforma_texts.h"

namespace sales {

namespace {

namespace texts = proforma_texts;

constexpr auto q = &db::quoted;

// The columns of a table in name order, without the replication row identifier.
QStringList table_column_list(db::connection& c, const QString& table) {
    // Lower case lets these names be compared with a file's columns whatever their case. Sorting
    // gives the exported files a fixed column order and the refusal messages a fixed name order.
    QStringList cols = db::copied_columns(c, table);
    for (QString& col : cols) col = col.toLower();
    cols.sort();
    return cols;
}

QString path_in(const QString& folder, const char* file) {
    return QDir(folder.trimmed()).filePath(QString::fromLatin1(file));
}

// The value a missing (null) field is written as: 0, as text in a text column.
QVariant null_value(QMetaType::Type t) {
    return t == QMetaType::QString ? QVariant(QStringLiteral("0")) : QVariant(0);
}

bool blank_date(const QString& d) {
    // A date box holding only its slashes and blanks counts as not filled.
    return QString(d).remove(QLatin1Char('/')).trimmed().isEmpty();
}

// A serial as the file or a box gives it: a whole number, or nullopt.
std::optional<qint64> whole(const QVariant& v) {
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    // Text that is not a plain integer gets a second chance as a decimal: "12.0" gives 12, while
    // "12.5" and "abc" give nullopt.
    if (!ok) {
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok || d != double(qint64(d))) return std::nullopt;
        return qint64(d);
    }
    return n;
}

// The columns of a file that its table lacks, and the columns of the table that the file lacks
// (lower-case names, in name order, the replication row identifier left out of both).
struct column_difference {
    QStringList lacking, beyond;
};
column_difference compare_columns(db::connection& c, const QString& table, const db::row_set& rows) {
    const QStringList target = table_column_list(c, table);
    const QSet<QString> in_table(target.cbegin(), target.cend());
    column_difference d;
    QSet<QString> in_file;
    for (const QString& col : rows.columns()) {
        const QString name = col.toLower();
        // table_column_list leaves this column out of the table's side, so keeping it here would
        // report it as one the table lacks.
        if (name == QLatin1String("rowguid")) continue;
        in_file.insert(name);
        if (!in_table.contains(name)) d.lacking << name;
    }
    for (const QString& col : target)
        if (!in_file.contains(col)) d.beyond << col;
    // `beyond` is already in name order because it follows `target`; `lacking` was gathered in
    // file order.
    d.lacking.sort();
    return d;
}

// Inserts rows into a table by column name, every column of the file (the columns were compared
// before); `value_of` overrides fields of every row (by lower-case name). A null value is stored
// as 0.
class row_inserter {
public:
    // Keeps a reference to `rows`, which must therefore outlive the inserter. The INSERT names
    // only the columns the file has, so the other columns of the table take their defaults.
    row_inserter(db::connection& c, const QString& table, const db::row_set& rows) : c_(c), rows_(rows) {
        QHash<QString, QMetaType::Type> types;
        // The condition matches no row; the query is run only for the column types, which decide
        // how a null is stored.
        const QSqlRecord rec = c.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(q(c, table))).record();
        for (int k = 0; k < rec.count(); ++k)
            types.insert(rec.fieldName(k).toLower(), QMetaType::Type(rec.field(k).metaType().id()));
        QStringList names, marks;
        for (int k = 0; k < rows.columns().size(); ++k) {
            const QString name = rows.columns()[k].toLower();
            if (name == QLatin1String("rowguid")) continue;
            // Skipping a column makes positions in the file differ from positions in the INSERT.
            // With the skipped column second of four, take_ holds 0, 2, 3.
            take_.push_back(k);
            names << name;
            null_.push_back(null_value(types.value(name)));
            marks << QStringLiteral("?");
        }
        names_ = names;
        sql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(q(c, table), c.sql().quote_list(names), marks.join(QStringLiteral(", ")));
    }

    // `value_of` is asked for each inserted column of the row; nullopt keeps the file's value. A
    // value it returns is stored as it is, without the replacement of null by 0.
    void insert(int row, const std::function<std::optional<QVariant>(const QString&, const QVariant&)>& value_of) {
        // Made at the first row and reused for the rest, so an inserter whose rows are all passed
        // over creates no statement.
        if (!stmt_) stmt_.emplace(c_, sql_);
        db::binds values;
        values.reserve(take_.size());
        for (size_t k = 0; k < take_.size(); ++k) {
            const QVariant v = rows_.value_at(row, take_[k]);
            if (auto changed = value_of(names_[int(k)], v))
                values.push_back(*changed);
            else
                values.push_back(v.isNull() ? null_[k] : v);
        }
        stmt_->exec(values);
    }

private:
    db::connection& c_;
    const db::row_set& rows_;
    // take_, null_ and names_ run in parallel: entry k of each belongs to the k-th parameter of
    // the INSERT.
    std::vector<int> take_;
    std::vector<QVariant> null_;
    QStringList names_;
    QString sql_;
    std::optional<db::statement> stmt_;
};

}  // namespace

// The position carries meaning: select, read_folder and import_set treat entries 0, 1 and 2 by
// index, so reordering them changes the joins and checks. The last name in each entry is the
// column that holds the pro-forma's serial, which is `factor` in the fourth.
const std::array<proforma_exchange_file, 4>& proforma_exchange_files() {
    static const std::array<proforma_exchange_file, 4> files{{{"sale_pish.xml", "sale_book", "serial"},
                                                              {"sale_pish_radif.xml", "sale_book_radif", "serial"},
                                                              {"sale_pish_serial.xml", "sale_pish_add", "serial"},
                                                              {"sale_pish_add.xml", "sale_sanad_add_menus", "factor"}}};
    return files;
}

const exchange_book& proforma_exchange_book() {
    // Built once, at the first call; later calls return the same object.
    static const exchange_book b = [] {
        exchange_book x;
        x.kind = sale_proforma_kind;
        x.document = sale_proforma_document_kind;
        x.files = proforma_exchange_files();
        x.file_pattern = QStringLiteral("sale_pish*.xml ");
        x.foreign = texts::file_foreign;
        // The `true` lets code 0 pass as no person given. The item reference below has `false`, so
        // an item code of 0 is looked up like any other.
        x.header_references = {{"person", "file_person", "serial", true, texts::unknown_buyer},
                               {"person_sale", "file_person", "serial", true, texts::unknown_agent}};
        x.line_references = {{"part", "stock_part", "number", false, texts::unknown_item}};
        // Header columns and the values written over them when the import is asked to clear links.
        x.links = {{QStringLiteral("factor"), QStringLiteral("")}, {QStringLiteral("request"), 0},
                   {QStringLiteral("request_stock"), 0}};
        x.audit_from = texts::import_audit_from;
        return x;
    }();
    return b;
}

sale_proforma_exchange::sale_proforma_exchange(sale_invoice_context ctx, const exchange_book& book)
    : ctx_(std::move(ctx)), book_(book) {}

// ---- Export ----

proforma_export_filter sale_proforma_exchange::export_defaults() {
    db::connection& c = *ctx_.conn;
    const db::row_set r = c.query(
        db::named(
            c, u"SELECT MAX({serial}), MAX({date}), COUNT(*) FROM {sale_book} WHERE {company} = ? AND {no_sanad} = ?"),
        {ctx_.company, book_.kind});
    proforma_export_filter f;
    f.date_from = f.date_to = empty_date();
    // An aggregate query without grouping returns a row even when nothing matches, so the count,
    // not the absence of a row, tells that there are no documents. The serial boxes then stay
    // empty.
    if (r.empty() || r.value_at(0, 2).toLongLong() == 0) return f;
    f.serial_from = f.serial_to = QString::number(r.value_at(0, 0).toLongLong());
    f.date_from = f.date_to = r.value_at(0, 1).toString();
    return f;
}

QStringList sale_proforma_exchange::header_columns() {
    return table_column_list(*ctx_.conn, QString::fromLatin1(book_.files.front().table));
}

// Each range applies only when both of its ends are filled; with neither range, every document of
// the book's kind in the company is selected.
proforma_exchange_set sale_proforma_exchange::select(const proforma_export_filter& f) {
    db::connection& c = *ctx_.conn;
    QString where = QStringLiteral("s.%1 = ? AND s.%2 = ?").arg(q(c, "company"), q(c, "no_sanad"));
    // The values must be added in the order in which their marks appear in `where`: company, kind,
    // dates, serials.
    db::binds b{ctx_.company, book_.kind};
    if (!blank_date(f.date_from) && !blank_date(f.date_to)) {
        where += QStringLiteral(" AND s.%1 BETWEEN ? AND ?").arg(q(c, "date"));
        b.push_back(f.date_from);
        b.push_back(f.date_to);
    }
    // Commas are dropped so that a grouped number can be read: "1,250" becomes 1250. The result is
    // judged only if both boxes are filled.
    const auto lo = whole(f.serial_from.trimmed().remove(QLatin1Char(',')));
    const auto hi = whole(f.serial_to.trimmed().remove(QLatin1Char(',')));
    if (!f.serial_from.trimmed().isEmpty() && !f.serial_to.trimmed().isEmpty()) {
        if (!lo || !hi) throw refusal(QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        where += QStringLiteral(" AND s.%1 BETWEEN ? AND ?").arg(q(c, "serial"));
        b.push_back(*lo);
        b.push_back(*hi);
    }
    proforma_exchange_set out;
    for (size_t i = 0; i < book_.files.size(); ++i) {
        const proforma_exchange_file& file = book_.files[i];
        const QString table = QString::fromLatin1(file.table);
        QStringList cols;
        for (const QString& col : table_column_list(c, table)) cols << QStringLiteral("x.") + q(c, col);
        // The joins compare column with column and add no parameter, so the same `b` serves every
        // query. The fourth table is tied through `factor` rather than `serial`, and the third
        // compares the kind only when the book says it carries one.
        QString join;
        if (i == 0)
            join = QStringLiteral("x.%1 = s.%1 AND x.%2 = s.%2 AND x.%3 = s.%3")
                       .arg(q(c, "serial"), q(c, "company"), q(c, "no_sanad"));
        else if (i == 1)
            join = QStringLiteral("x.%1 = s.%1 AND x.%2 = s.%2 AND x.%3 = s.%3")
                       .arg(q(c, "serial"), q(c, "company"), q(c, "no_sanad"));
        else if (i == 2 && !book_.third_has_kind)
            join = QStringLiteral("x.%1 = s.%1 AND x.%2 = s.%2").arg(q(c, "serial"), q(c, "company"));
        else if (i == 2)
            join = QStringLiteral("x.%1 = s.%1 AND x.%2 = s.%2 AND x.%3 = s.%3")
                       .arg(q(c, "serial"), q(c, "company"), q(c, "no_sanad"));
        else
            join = QStringLiteral("x.%1 = s.%2 AND x.%3 = s.%3 AND x.%4 = s.%4")
                       .arg(q(c, "factor"), q(c, "serial"), q(c, "company"), q(c, "no_sanad"));
        QString order = QStringLiteral("s.%1").arg(q(c, "serial"));
        // Lines of one document also need an order among themselves, which `radif` gives.
        if (i == 1) order += QStringLiteral(", x.%1").arg(q(c, "radif"));
        // The headers are read without a join, so the filter's alias is changed from s to x by
        // text replacement. It touches every "s." in `where`, so a condition added above may
        // contain that text only as the alias.
        out.rows[i] = c.query(i == 0 ? QStringLiteral("SELECT %1 FROM %2 x WHERE %3 ORDER BY x.%4")
                                           .arg(cols.join(QStringLiteral(", ")), q(c, table),
                                                QString(where).replace(QStringLiteral("s."), QStringLiteral("x.")),
                                                q(c, "serial"))
                                     : QStringLiteral("SELECT %1 FROM %2 x JOIN %3 s ON %4 WHERE %5 ORDER BY %6")
                                           .arg(cols.join(QStringLiteral(", ")), q(c, table), q(c, "sale_book"), join,
                                                where, order),
                              b);
        // Set even when the query found no rows, because write produces all the files; in a set
        // that was read, false means the file was absent.
        out.present[i] = true;
    }
    return out;
}

void sale_proforma_exchange::write(const proforma_exchange_set& selection, const QString& folder) {
    if (selection.headers().empty()) throw refusal(texts::export_nothing);
    // All files are first written to a temporary folder, so a failure while producing them leaves
    // earlier files in the target folder untouched. The temporary folder is removed when `work`
    // goes out of scope.
    QTemporaryDir work;
    if (!work.isValid()) throw refusal(texts::copy_failed);
    for (size_t i = 0; i < book_.files.size(); ++i)
        if (!io::write_xml_rowset(path_in(work.path(), book_.files[i].file), selection.rows[i]))
            throw refusal(texts::copy_failed);
    if (folder.trimmed().isEmpty() || !QDir().mkpath(folder.trimmed())) throw refusal(texts::copy_failed);
    for (const proforma_exchange_file& f : book_.files) {
        const QString target = path_in(folder, f.file);
        // QFile::copy does not overwrite an existing file, so the old one has to go first.
        if (QFile::exists(target) && !QFile::remove(target)) throw refusal(texts::copy_failed);
        if (!QFile::copy(path_in(work.path(), f.file), target)) throw refusal(texts::copy_failed);
    }
}

QString sale_proforma_exchange::written_notice(const QString& folder) const {
    QString dir = folder.trimmed();
    // Either kind of slash at the end is accepted, so none is doubled. For the folder "d:/out" and
    // the pattern "sale_pish*.xml " the notice shows "D:/OUT/SALE_PISH*.XML ".
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\'))) dir += QLatin1Char('/');
    return texts::files_of + (dir + book_.file_pattern).toUpper() + texts::files_saved;
}

// ---- Import ----

proforma_exchange_set sale_proforma_exchange::read(const QString& folder) {
    return read_folder(folder, true);
}

// Shared by read, which sorts the headers for showing, and import_set, which does not, because
// there the order of the file decides the new numbers.
proforma_exchange_set sale_proforma_exchange::read_folder(const QString& folder, bool sort_headers) {
    if (folder.trimmed().isEmpty()) throw refusal(texts::no_path);
    // Only headers and lines are demanded at this point. Another absent file is passed over with
    // `present` left false, and import_set refuses it later.
    for (int i = 0; i < 2; ++i) {
        const char* file = book_.files[size_t(i)].file;
        if (!QFileInfo(path_in(folder, file)).isFile())
            throw refusal(texts::file_missing_before + QLatin1Char(' ') + QString::fromLatin1(file) +
                          QLatin1Char(' ') + texts::file_missing_after);
    }
    proforma_exchange_set s;
    for (size_t i = 0; i < book_.files.size(); ++i) {
        const proforma_exchange_file& f = book_.files[i];
        const QString path = path_in(folder, f.file);
        if (!QFileInfo(path).isFile()) continue;
        const QString name = QString::fromLatin1(f.file);
        QString error;
        std::optional<db::row_set> rows = io::read_xml_rowset(path, &error);
        if (!rows) throw refusal(texts::file_word + name + texts::file_unreadable);
        // A file of this book names each row's document and company, and headers, lines and
        // additions (and unit serials, when they carry it) are of the book's kind.
        const QString serial = QString::fromLatin1(f.serial_column);
        // The columns are required even of a file without rows.
        bool ours = rows->has_column(serial) && rows->has_column(QStringLiteral("company"));
        if (ours && (i != 2 || book_.third_has_kind)) {
            ours = rows->has_column(QStringLiteral("no_sanad"));
            // A kind that is blank or not a whole number gives nullopt, which never equals the
            // book's kind, so one such row makes the whole file foreign.
            for (int r = 0; ours && r < rows->record_count(); ++r)
                ours = whole(rows->value_at(r, QStringLiteral("no_sanad"))) == book_.kind;
        }
        // After this test every row's serial is a whole number. import_set relies on it when it
        // dereferences `whole` without looking.
        for (int r = 0; ours && r < rows->record_count(); ++r) ours = whole(rows->value_at(r, serial)).has_value();
        if (!ours) throw refusal(texts::file_word + name + book_.foreign);
        if (i == 0 && sort_headers) rows->sort(serial);
        s.rows[i] = std::move(*rows);
        s.present[i] = true;
    }
    return s;
}

// `shown` is what the user saw and serves the checks made before the question; what gets stored is
// read again from `folder`. It should come from read, whose tests the code below counts on.
proforma_import_outcome sale_proforma_exchange::import_set(const proforma_exchange_set& shown, const QString& folder,
                                                           bool clear_links,
                                                           const std::function<bool(const QString&)>& confirm) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const db::row_set& headers = shown.headers();
    const db::row_set& lines = shown.rows[1];
    ctx_.rights.require(book_.update_right);
    if (headers.empty()) throw refusal(texts::import_nothing);
    // All four files are needed: the terms and additions files too, even without rows.
    auto require_all = [&](const proforma_exchange_set& set) {
        // Starts at 2 because read_folder has already refused a folder without the first two
        // files.
        for (size_t i = 2; i < book_.files.size(); ++i)
            if (!set.present[i])
                throw refusal(texts::file_missing_before + QLatin1Char(' ') +
                              QString::fromLatin1(book_.files[i].file) + QLatin1Char(' ') +
                              texts::file_missing_after);
    };
    // When the book sets read_fails_inside, an absent file is first noticed inside the
    // transaction, where the refusal is turned into another exception type.
    if (!book_.read_fails_inside) require_all(shown);

    // Every header has lines; its buyer and agent, and every item, are known in this company.
    QSet<qint64> with_lines;
    for (int r = 0; r < lines.record_count(); ++r) with_lines.insert(*whole(lines.value_at(r, QStringLiteral("serial"))));
    auto known = [&](const char* table, const char* column, const QString& code) {
        // Selecting the constant 1 means that any row found yields a valid value, so an invalid
        // one can only mean there is no such code.
        return c.scalar(c.sql().limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                                          .arg(q(c, table), q(c, "company"), q(c, column)),
                                      1),
                        {company, code})
            .isValid();
    };
    for (int r = 0; r < headers.record_count(); ++r) {
        const qint64 serial = *whole(headers.value_at(r, QStringLiteral("serial")));
        if (!with_lines.contains(serial))
            throw refusal(texts::lines_missing + QString::number(serial) + texts::lines_missing_end);
    }
    // Each row's references in the book's order; the first unknown code refuses the import.
    auto check = [&](const db::row_set& rows, int r, const std::vector<exchange_reference>& refs) {
        for (const exchange_reference& x : refs) {
            if (!rows.has_column(QString::fromLatin1(x.column))) continue;
            const QString code = rows.value_at(r, QString::fromLatin1(x.column)).toString().trimmed();
            // A blank code always passes. "0" passes only where the reference allows it: as a
            // buyer in the pro-forma book, but not as an item.
            if (code.isEmpty() || (x.zero_passes && code == QLatin1String("0"))) continue;
            if (!known(x.table, x.key, code)) throw refusal(x.message + code);
        }
    };
    // All headers come before any line, so an unknown buyer is reported ahead of an unknown item.
    for (int r = 0; r < headers.record_count(); ++r) check(headers, r, book_.header_references);
    for (int r = 0; r < lines.record_count(); ++r) check(lines, r, book_.line_references);
    // Every column of a file reaches its table: a header or line file may lack columns of its
    // table (they take their defaults) but not hold one the table lacks; the other two files hold
    // their tables' columns exactly.
    auto check_columns = [&](const proforma_exchange_set& set) {
        for (size_t i = 0; i < book_.files.size(); ++i) {
            if (set.rows[i].empty()) continue;  // nothing of it to store
            const QString table = QString::fromLatin1(book_.files[i].table);
            const column_difference d = compare_columns(c, table, set.rows[i]);
            if (!d.lacking.isEmpty())
                throw refusal(texts::file_word + QString::fromLatin1(book_.files[i].file) +
                              texts::columns_not_in_table + d.lacking.join(QStringLiteral(" , ")));
            if (i >= 2 && !d.beyond.isEmpty())
                throw refusal(texts::file_word + QString::fromLatin1(book_.files[i].file) +
                              texts::columns_not_in_file + d.beyond.join(QStringLiteral(" , ")));
        }
    };
    check_columns(shown);
    // Asked before the transaction begins, so the serial lock is not held while the user decides.
    // Without a `confirm` function the import goes on unasked; a refusal by the user returns an
    // empty outcome.
    if (confirm && !confirm(texts::import_confirm_1 + texts::import_confirm_2 + QStringLiteral("\r\r") +
                            texts::import_confirm_3))
        return {};

    proforma_import_outcome out;
    db::transaction tx(c);
    // The lock must come before the last serial is read; otherwise another writer taking the same
    // lock could number its documents from the same value.
    documents::lock_document_serials(c, book_.document(), company);
    const qint64 last = documents::last_document_serial(c, book_.document(), company);
    const QString blank = book_.blank_numbers ? QStringLiteral(" ") : QString();
    // What is stored is the files as they stand now, the headers in the order of their file.
    const proforma_exchange_set set = [&] {
        try {
            // The files may have changed since they were shown, so the presence of all four and
            // their columns are checked again on the set that will be stored.
            proforma_exchange_set now = read_folder(folder, false);
            require_all(now);
            check_columns(now);
            return now;
        } catch (const refusal& r) {
            // Depending on the book, a refusal in this second reading either leaves unchanged or
            // becomes a runtime_error with the same text, which a handler for `refusal` need not
            // catch.
            if (!book_.read_fails_inside) throw;
            throw std::runtime_error(r.message().toStdString());
        }
    }();
    const db::row_set& stored = set.headers();
    if (stored.empty()) throw refusal(texts::import_nothing);
    std::map<qint64, qint64> renumbered;
    {
        row_inserter ins(c, QStringLiteral("sale_book"), stored);
        for (int r = 0; r < stored.record_count(); ++r) {
            const qint64 old = *whole(stored.value_at(r, QStringLiteral("serial")));
            // Numbers run on without gaps in file order. With a last serial of 40, headers 7 and 9
            // become 41 and 42, and `renumbered` maps 7 to 41 and 9 to 42. If a serial occurs
            // twice, its later number replaces the earlier one in the map.
            const qint64 serial = last + r + 1;
            renumbered[old] = serial;
            const QString remark = stored.has_column(QStringLiteral("attach"))
                                       ? stored.value_at(r, QStringLiteral("attach")).toString()
                                       : QString();
            // Called only for columns the file has. A file without `attach` therefore gets no note
            // of the old number, and its absent link columns are not set here.
            ins.insert(r, [&](const QString& col, const QVariant&) -> std::optional<QVariant> {
                if (col == QLatin1String("serial")) return serial;
                if (col == QLatin1String("company")) return company;
                // The note with the old number comes first, so the cut at 1000 characters takes
                // from the end of the remark and the number stays.
                if (col == QLatin1String("attach"))
                    return (texts::serial_before_transfer + blank + QString::number(old) + QStringLiteral("  ") +
                            remark)
                        .left(1000);
                // Both marks start at 0 whatever the file says.
                if (col == QLatin1String("final") || col == QLatin1String("final_final")) return 0;
                if (clear_links)
                    for (const auto& [name, value] : book_.links)
                        if (col == name) return value;
                return std::nullopt;
            });
        }
    }
    // Lines, terms and additions follow their pro-forma; rows of no pro-forma in the file are
    // left out.
    for (size_t i = 1; i < book_.files.size(); ++i) {
        const db::row_set& rows = set.rows[i];
        if (rows.empty()) continue;
        // The column that is matched against the old serials and then overwritten with the new
        // one.
        const QString link = QString::fromLatin1(book_.files[i].serial_column);
        row_inserter ins(c, QString::fromLatin1(book_.files[i].table), rows);
        for (int r = 0; r < rows.record_count(); ++r) {
            // The lookup uses the old serial from the file. In the example above a line of 7 is
            // stored under 41, while a line of 8 finds no entry and is passed over.
            const auto to = renumbered.find(*whole(rows.value_at(r, link)));
            if (to == renumbered.end()) continue;
            const qint64 serial = to->second;
            ins.insert(r, [&](const QString& col, const QVariant&) -> std::optional<QVariant> {
                if (col == link) return serial;
                if (col == QLatin1String("company")) return company;
                // The other fields stay as in the file; clearing links and resetting the final
                // marks concern headers only.
                return std::nullopt;
            });
        }
    }
    const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
    // Both ends are inclusive: a last serial of 40 and two headers give 41 to 42. The empty set
    // was refused above, so `end` is never below `first`.
    const qint64 first = last + 1, end = last + stored.record_count();
    // One entry covers the whole range, and it is written before the commit so that it belongs to
    // the same transaction as the rows.
    documents::write_document_audit(c, book_.document(), who, texts::transfer_action,
                                    book_.audit_from + blank + QString::number(first) + texts::import_audit_to + blank +
                                        QString::number(end));
    tx.commit();
    out.first = first;
    out.last = end;
    return out;
}

}  // namespace sales
