/*
 * Carries person rows out of the database into XML files and back. On the way out, select fills an
 * exchange_set for a range of codes and write puts it into a folder. On the way in, read builds a
 * preview set, and import_set later reads the same folder anew for the rows it inserts, taking
 * only the item check and the lookup texts from the preview. The order of exchange_files() ties
 * the steps together: a row set, its column types and its report count share one index. Refusals
 * of the input are thrown before the import opens its transaction.
 */
#include "masterdata/persons/person_exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "masterdata/master_audit.h"
#include "platform/db/connection.h"
#include "platform/db/row_batch.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/io/xml_rowset.h"

namespace masterdata::persons {

const std::array<exchange_file, 5>& exchange_files() {
    // The order is part of the contract: persons() takes index 0, check_items takes index 2 for
    // the items, and the counts in import_set follow the same sequence. The indicators differ from
    // the rest in that their person code stands in the column "person" and their table is not
    // named after the file.
    static const std::array<exchange_file, 5> files{{{"file_person.xml", "file_person", "serial"},
                                                     {"file_person_member.xml", "file_person_member", "serial"},
                                                     {"file_person_part.xml", "file_person_part", "serial"},
                                                     {"file_person_tel.xml", "file_person_tel", "serial"},
                                                     {"file_person_shakhes.xml", "file_shakhes", "person"}}};
    return files;
}

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

const QString nothing_selected = S(" اطلاعاتي مشخص نشده است ... ");
const QString copy_failed = S(" اشکالي در انتخاب محل کپي وجود دارد ");

// The columns of a table in name order, without the replication row identifier.
QStringList table_column_list(db::connection& c, const QString& table) {
    QStringList cols = db::copied_columns(c, table);
    // Sorting gives the written files a fixed column order whatever order the table has. The
    // import matches columns by name, so it does not depend on this order.
    cols.sort();
    return cols;
}

QString file_path(const QString& folder, const char* name) {
    return QDir(folder.trimmed()).filePath(QString::fromLatin1(name));
}

// The value a missing (null) field of the set is written as, by the type of the target column:
// the empty text for texts, 0 for numbers, null for anything else.
QVariant empty_value(QMetaType::Type t) {
    switch (t) {
        case QMetaType::QString:
            return QStringLiteral("");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Bool:
            return 0;
        default:
            return QVariant();
    }
}

}  // namespace

std::pair<QString, QString> person_exchange::default_range() {
    // An aggregate without GROUP BY yields one row even when the company has no persons, so there
    // is a row to move to; both values are then null and come back as empty texts.
    db::row_set r = c().query(db::named(c(),
                                        u"SELECT MIN({serial}) AS lo, MAX({serial}) AS hi FROM {file_person} WHERE "
                                        "{company} = ?"),
                              {ctx_.company});
    r.move_first();
    return {r.text(QStringLiteral("lo")).trimmed(), r.text(QStringLiteral("hi")).trimmed()};
}

// Each table is filtered by its own person-code column, so one range picks the persons together
// with their dependent rows. As codes compare as text, a range from "10" to "2" takes in "15" but
// not "3".
exchange_set person_exchange::select(const QString& from, const QString& to) {
    exchange_set s;
    for (size_t i = 0; i < exchange_files().size(); ++i) {
        const exchange_file& f = exchange_files()[i];
        const QString table = QString::fromLatin1(f.table), code = c().sql().quote(QString::fromLatin1(f.code_column));
        // An absent table leaves its row set empty at index i rather than shifting the later ones,
        // so the positions still agree with exchange_files().
        if (!c().table_exists(table)) continue;
        QString sql = db::named(c(), u"SELECT %1 FROM %2 WHERE {company} = ?")
                          .arg(c().sql().quote_list(table_column_list(c(), table)), c().sql().quote(table));
        // The binds must be added in the order of the question marks: the company first, then the
        // lower bound, then the upper bound, each only when its condition is appended.
        db::binds b{ctx_.company};
        if (!from.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND %1 >= ?").arg(code);
            b.push_back(from.trimmed());
        }
        if (!to.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND %1 <= ?").arg(code);
            b.push_back(to.trimmed());
        }
        s.rows[i] = c().query(sql + QStringLiteral(" ORDER BY %1").arg(code), b);
    }
    return s;
}

// Works in two stages: all five files are first built in a temporary folder, and only then does
// the target change. A failure while producing the XML therefore leaves a set already in the
// target folder as it was.
void person_exchange::write(const exchange_set& selection, const QString& folder) {
    // Only the persons are required. The other four row sets may be empty and still get their
    // files, because check_folder asks for all five when the set is read.
    if (selection.persons().empty()) throw refusal(nothing_selected);
    QTemporaryDir work;
    if (!work.isValid()) throw refusal(copy_failed);
    for (size_t i = 0; i < exchange_files().size(); ++i) {
        const QString tmp = file_path(work.path(), exchange_files()[i].file);
        if (!io::write_xml_rowset(tmp, selection.rows[i])) throw refusal(copy_failed);
    }
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made is
    // refused.
    if (!QDir().mkpath(folder.trimmed())) throw refusal(copy_failed);
    for (const exchange_file& f : exchange_files()) {
        const QString target = file_path(folder, f.file);
        // QFile::copy does not overwrite an existing file, so an earlier file of the same name has
        // to go first.
        if (QFile::exists(target) && !QFile::remove(target)) throw refusal(copy_failed);
        if (!QFile::copy(file_path(work.path(), f.file), target)) throw refusal(copy_failed);
    }
}

QString person_exchange::written_notice(const QString& folder) {
    // The folder as this platform writes paths, ending in its separator.
    QString dir = QDir::toNativeSeparators(folder.trimmed());
    // A root such as "D:\" already ends in the separator and must not get a second one. On Windows
    // "d:/out" is shown as "D:\OUT\FILE_PERSON*.XML", since the whole path is put in upper case.
    if (!dir.endsWith(QDir::separator())) dir += QDir::separator();
    return S(" فايلهاي ") + (dir + QStringLiteral("file_person*.xml ")).toUpper() + S(" ذخيره شدند ");
}

QString person_exchange::option_caption(import_mode mode) {
    return mode == import_mode::new_only ? S("فقط اشخاص جديد منتقل گردند") : S("كليه اشخاص منتقل گردند");
}

// The first missing file ends the check, and a directory bearing the name of a file counts as
// missing. The message is the same whichever of the five is absent.
void person_exchange::check_folder(const QString& folder) {
    if (folder.trimmed().isEmpty()) throw refusal(S(" مسير مشخص نشده است ....  "));
    for (const exchange_file& f : exchange_files())
        if (!QFileInfo(file_path(folder, f.file)).isFile())
            throw refusal(
                S(" يكي از فايلهاي,   , file_person_shakhes.xml , file_person_tel.xml , file_person.xml , "
                  "file_person_member.xml , file_person_part.xml در مسير مشخص شده وجود ندارد ....  "));
}

// A file of the set holds its code column and the company column (an empty file may hold none).
void person_exchange::check_columns(const db::row_set& rows, const exchange_file& f) {
    if (!rows.has_column(QString::fromLatin1(f.code_column)) ||
        (!rows.columns().isEmpty() && !rows.has_column(QStringLiteral("company"))))
        throw refusal(S(" فايل ") + QString::fromLatin1(f.file) + S(" فايل اطلاعات اشخاص نيست و اطلاعاتي منتقل نگرديد "));
}

// Fails as a whole: a refusal at any file discards those read before it, so a caller gets either
// five checked row sets or none.
exchange_set person_exchange::read(const QString& folder) {
    check_folder(folder);
    exchange_set s;
    for (size_t i = 0; i < exchange_files().size(); ++i) {
        const exchange_file& f = exchange_files()[i];
        const QString name = QString::fromLatin1(f.file);
        QString error;
        std::optional<db::row_set> rows = io::read_xml_rowset(file_path(folder, f.file), &error);
        if (!rows) throw refusal(S(" فايل ") + name + S(" قابل خواندن نيست و اطلاعاتي منتقل نگرديد "));
        check_columns(*rows, f);
        // Only the preview is sorted. The rows import_set reads again keep the order of the file,
        // so a row position in the preview must not be used to find a row there.
        rows->sort(QString::fromLatin1(f.code_column));
        s.rows[i] = std::move(*rows);
    }
    return s;
}

// Stops at the first unknown item and names it in the refusal. Rows without an item code are
// passed over, and a database without the stock_part table knows no item, so there any row with a
// code refuses the set.
void person_exchange::check_items(const exchange_set& preview) {
    // Every item of the set must exist in this company, also those of persons left out.
    const db::row_set& items = preview.rows[2];
    for (int i = 0; i < items.record_count(); ++i) {
        const QString part = items.value_at(i, QStringLiteral("part")).toString().trimmed();
        if (part.isEmpty()) continue;
        // The table test comes first so that the query is not run against an absent table. The
        // query selects a constant, so a valid result means that a row was found.
        const bool known =
            c().table_exists(QStringLiteral("stock_part")) &&
            c().scalar(c().sql().limit(
                           db::named(c(), u"SELECT 1 FROM {stock_part} WHERE {company} = ? AND {number} = ?"), 1),
                       {ctx_.company, part})
                .isValid();
        if (!known)
            throw refusal(S(" كد كالا تعريف نشده است .... انتقال امكان پذير نميباشد ") +
                                 QString(part).remove(QLatin1Char(' ')));
    }
}

// The checks and the second reading of the files come before the transaction, so a refused set
// changes nothing. Inside it the order is: known codes, list entries, deletes, inserts, audit row
// and status, commit. An exception at any of these steps leaves tx uncommitted.
import_report person_exchange::import_set(const exchange_set& preview, const QString& folder, import_mode mode,
                                         const std::function<void(qint64, qint64)>& progress) {
    // The import is opened from the persons settings and needs their right.
    ctx_.rights.require(QStringLiteral("MENU_FILE_SETUP"));
    // Without this refusal, replace_all with an empty set would delete the company's persons and
    // put none in their place.
    if (preview.persons().empty()) throw refusal(S(" اطلاعاتي مشخص نشده است ....  "));
    import_report report;
    check_items(preview);

    // The inserts read the set again from the folder, with the column types of each file.
    std::array<std::vector<io::xml_column>, 5> types;
    // These row sets supply the inserted values; the preview is not written to the person tables.
    std::array<db::row_set, 5> rows;
    for (size_t i = 0; i < exchange_files().size(); ++i) {
        QString error;
        std::optional<db::row_set> r =
            io::read_xml_rowset(file_path(folder, exchange_files()[i].file), &error, &types[i]);
        if (!r)
            throw refusal(S(" فايل ") + QString::fromLatin1(exchange_files()[i].file) +
                                 S(" قابل خواندن نيست و اطلاعاتي منتقل نگرديد "));
        // The folder may have changed since the preview: the files read now are checked as it was.
        check_columns(*r, exchange_files()[i]);
        rows[i] = std::move(*r);
    }

    // Progress counts the set's rows, those an import of new persons passes over too.
    qint64 total = 0, done = 0;
    // With 1200 rows in tables that exist, progress is told 0, 500, 1000 and at the end 1200. Rows
    // of a file whose table is absent are in the total but are not counted as done, and the
    // closing call makes up that gap.
    for (const db::row_set& r : rows) total += r.record_count();
    constexpr int report_every = 500;
    if (progress) progress(0, total);

    db::transaction tx(c());
    // Holds the codes present before the first insert and must not be refreshed between files. If
    // persons just added were included, new_only would take them for old ones and skip their
    // members, items, phones and indicators. Under replace_all it stays empty.
    QSet<QString> existing;
    if (mode == import_mode::new_only) {
        db::row_set codes =
            c().query(db::named(c(), u"SELECT {serial} FROM {file_person} WHERE {company} = ?"), {ctx_.company});
        for (int i = 0; i < codes.record_count(); ++i) existing.insert(codes.value_at(i, 0).toString().trimmed());
    }

    // Lookup texts the company's lists lack become entries of those lists.
    static const std::pair<const char*, int> lookups[] = {{"tabag", 6}, {"faliat", 7}, {"bakhsh", 11}, {"artabat", 8},
                                                          {"city", 9},  {"ostan", 10}, {"shoghol", 14}};
    if (c().table_exists(QStringLiteral("list_group"))) {
        for (const auto& [column, kind] : lookups) {
            const QString col = QString::fromLatin1(column);
            if (!preview.persons().has_column(col)) continue;
            QSet<QString> known;
            db::row_set l = c().query(db::named(c(),
                                                u"SELECT {explain} FROM {list_group} WHERE {company} = ? AND "
                                                "{code} = ?"),
                                      {ctx_.company, kind});
            for (int i = 0; i < l.record_count(); ++i) known.insert(l.value_at(i, 0).toString().trimmed());
            // Goes through all persons of the preview, so under new_only a text may enter a list
            // although its person is passed over later.
            for (int i = 0; i < preview.persons().record_count(); ++i) {
                const QString v = preview.persons().value_at(i, col).toString().trimmed();
                if (v.isEmpty() || known.contains(v)) continue;
                c().exec(db::named(c(),
                                   u"INSERT INTO {list_group} ({radif}, {explain}, {code}, {company}, {number}) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                         {QStringLiteral("0"), v, kind, ctx_.company, QStringLiteral("0")});
                // Remembers the new text so that it is entered once: three persons sharing an
                // unknown city add one row and raise list_entries by one.
                known.insert(v);
                ++report.list_entries;
            }
        }
    }

    // Clears the tables whether or not the set has rows for them: with an empty phone file, the
    // company has no phones after the import. The deletes share the inserts' transaction, so a
    // later failure brings the old rows back.
    if (mode == import_mode::replace_all) {
        for (const char* table :
             {"file_person", "file_person_member", "file_person_part", "file_person_tel", "file_shakhes"})
            if (c().table_exists(QString::fromLatin1(table)))
                c().exec(db::named(c(), u"DELETE FROM %1 WHERE {company} = ?")
                             .arg(c().sql().quote(QString::fromLatin1(table))),
                         {ctx_.company});
    }

    // Listed in the order of exchange_files(), so counts[i] belongs to the file at index i.
    int* counts[] = {&report.persons, &report.members, &report.items, &report.phones, &report.indicators};
    for (size_t i = 0; i < exchange_files().size(); ++i) {
        const exchange_file& f = exchange_files()[i];
        const QString table = QString::fromLatin1(f.table);
        db::row_set& r = rows[i];
        // A skipped file also adds nothing to the ignored and missing columns of the report.
        if (r.empty() || !c().table_exists(table)) continue;
        // Columns are matched by name: a column of the set that the table lacks is left out and
        // reported, a column of the table that the set lacks takes its default.
        const QStringList target = c().sql().columns(c(), table);
        QHash<QString, QMetaType::Type> target_type;
        {
            // The condition is never true, so no rows are fetched, but the result still describes
            // the name and type of each column. The names are kept in lower case because the
            // lookups below use lower case.
            const QSqlRecord rec =
                c().exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(c().sql().quote(table))).record();
            for (int k = 0; k < rec.count(); ++k)
                target_type.insert(rec.fieldName(k).toLower(), QMetaType::Type(rec.field(k).metaType().id()));
        }
        QSet<QString> target_set;
        for (const QString& t : target) target_set.insert(t.toLower());
        // take and names run in parallel: the k-th value of a row comes from file column take[k]
        // and goes to table column names[k]. If a file has serial, foo and name and the table
        // lacks foo, take is {0, 2} and names is {serial, name}.
        std::vector<int> take;
        QSet<int> pictures;  // positions in `take` of picture columns: not taken over, written empty
        QStringList names;
        QSet<QString> in_file;
        for (int k = 0; k < r.columns().size(); ++k) {
            const QString name = r.columns()[k].toLower();
            in_file.insert(name);
            const io::xml_type type = k < int(types[i].size()) ? types[i][k].type : io::xml_type::text;
            if (!target_set.contains(name)) {
                report.ignored_columns << QString::fromLatin1(f.file) + QLatin1Char('.') + name;
                continue;
            }
            // Either side can mark a picture: the type declared in the file or the type of the
            // table's column. The position is noted before the push, so it equals the index the
            // column is about to get.
            if (type == io::xml_type::binary || target_type.value(name) == QMetaType::QByteArray)
                pictures.insert(int(take.size()));
            take.push_back(k);
            names << name;
        }
        // The row identifier is not reported because select leaves it out of the sets, so its
        // absence is expected.
        for (const QString& t : target)
            if (!in_file.contains(t.toLower()) && t.compare(QLatin1String("rowguid"), Qt::CaseInsensitive) != 0)
                report.missing_columns << table + QLatin1Char('.') + t.toLower();
        QStringList marks;
        for (int k = 0; k < names.size(); ++k) marks << QStringLiteral("?");
        // Many rows per statement on PostgreSQL rather than a round trip per row.
        db::row_batch ins(
            c(), QStringLiteral("INSERT INTO %1 (%2)").arg(c().sql().quote(table), c().sql().quote_list(names)),
            QStringLiteral("(%1)").arg(marks.join(QStringLiteral(", "))));
        const QString code_col = QString::fromLatin1(f.code_column);
        for (int row = 0; row < r.record_count(); ++row) {
            // The count goes up before the skip below, so persons passed over move the progress
            // too. Whatever the callback throws leaves through the open transaction.
            if (progress && ++done % report_every == 0) progress(done, total);
            // The code column of each file holds the person's code, so the one set of known codes
            // decides for dependent rows as well. Both sides are trimmed, so "12 " in a file meets
            // "12" in the table.
            if (mode == import_mode::new_only && existing.contains(r.value_at(row, code_col).toString().trimmed()))
                continue;
            db::binds values;
            values.reserve(take.size());
            for (size_t k = 0; k < take.size(); ++k) {
                const int col = take[k];
                // The company in the file is disregarded: rows written out by company 3 and
                // imported into company 5 are stored under 5.
                if (names[int(k)] == QLatin1String("company")) {
                    values.push_back(ctx_.company);
                    continue;
                }
                if (pictures.contains(int(k))) {
                    // An empty byte array is not null, so the column receives an empty value
                    // rather than NULL.
                    values.push_back(QByteArray(""));
                    continue;
                }
                const QVariant v = r.value_at(row, col);
                values.push_back(v.isNull() ? empty_value(target_type.value(names[int(k)], QMetaType::QString)) : v);
            }
            ins.add(values);
            ++*counts[i];
        }
        ins.flush();
    }

    // The audit row and the table status are written before the commit, so they exist only if the
    // import does.
    write_audit_row(c(), QStringLiteral("carbar_control"), ctx_, S("انتقال"),
                    S(" اشخاص حقيقي و حقوقي با ماهيت ") + option_caption(mode).trimmed());
    update_tables_status(c(), QStringLiteral("file_person"), ctx_.company);
    // Comes before the commit on purpose of order: a callback that throws even at this last call
    // still undoes the import.
    if (progress) progress(total, total);
    tx.commit();
    return report;
}

}  // namespace masterdata::persons
