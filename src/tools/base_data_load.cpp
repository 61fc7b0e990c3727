/*
 * Loads the sheets of a workbook into a fixed set of base tables for one company, all or nothing.
 * load_base_data first runs every sheet through prepare, which checks names, values and keys
 * against the database and builds the rows in memory; only then does it open a transaction and
 * insert them. A bad sheet thus fails before the first INSERT, and a row the database rejects ends
 * the load before the commit. In both cases the caller gets a load_refusal naming the sheet and,
 * where one row is at fault, its number.
 */
#include "tools/base_data_load.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <limits>
#include <map>

#include "platform/db/db_error.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "schema/table_declaration.h"

namespace tools {

namespace {

// The columns that tell one record of a table from another within a company; each must be given.
struct table_key {
    QString table;
    QStringList columns;
};

// The order here is also the load order and the order of loadable_tables(). Names are in lower
// case because sheet and header names are lowered before they are compared with these.
const std::vector<table_key>& keys() {
    static const std::vector<table_key> all = {
        {QStringLiteral("nagad_bank"), {QStringLiteral("serial")}},
        {QStringLiteral("hasab_hasab"), {QStringLiteral("number")}},
        {QStringLiteral("dabir_adari"), {QStringLiteral("name")}},
        {QStringLiteral("dabir_adari_vahead"), {QStringLiteral("name"), QStringLiteral("vahead")}},
        {QStringLiteral("dabir_adari_sanad"), {QStringLiteral("name"), QStringLiteral("sanad")}},
        {QStringLiteral("list_desc"), {QStringLiteral("code"), QStringLiteral("explain")}},
    };
    return all;
}

const table_key* key_of(const QString& table) {
    for (const table_key& k : keys())
        if (k.table == table) return &k;
    return nullptr;
}

enum class value_kind { integer, decimal, text, refused };

// What prepare checks a cell against. The defaults describe a text without a length limit.
struct column_rule {
    QString name;
    value_kind kind = value_kind::text;
    qint64 low = 0, high = 0;  // integers
    int length = 0;            // texts: most characters; 0 for no limit
};

// Works on the text of the declared type: "nvarchar(50)" gives a text of at most 50, "tinyint" an
// integer from 0 to 255. A type with no branch here, such as "nvarchar(max)", or an empty one for
// an undeclared column, keeps the unlimited text default.
column_rule rule_for(const QString& name, const QString& declared_type) {
    column_rule r;
    r.name = name;
    const QString t = declared_type.trimmed().toLower();
    static const QRegularExpression sized(QStringLiteral("^(n?varchar|n?char)\\s*\\(\\s*(\\d+)\\s*\\)$"));
    if (t == QLatin1String("tinyint")) {
        r.kind = value_kind::integer;
        r.low = 0;
        r.high = 255;
    } else if (t == QLatin1String("smallint")) {
        r.kind = value_kind::integer;
        r.low = -32768;
        r.high = 32767;
    } else if (t == QLatin1String("int") || t == QLatin1String("integer")) {
        r.kind = value_kind::integer;
        r.low = std::numeric_limits<qint32>::min();
        r.high = std::numeric_limits<qint32>::max();
    } else if (t == QLatin1String("bigint")) {
        r.kind = value_kind::integer;
        r.low = std::numeric_limits<qint64>::min();
        r.high = std::numeric_limits<qint64>::max();
    } else if (t == QLatin1String("bit")) {
        r.kind = value_kind::integer;
        r.low = 0;
        r.high = 1;
    } else if (t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal")) ||
               t == QLatin1String("money") || t == QLatin1String("float") || t == QLatin1String("real")) {
        r.kind = value_kind::decimal;
    } else if (const auto m = sized.match(t); m.hasMatch()) {
        r.length = m.captured(2).toInt();
    } else if (t == QLatin1String("image") || t.startsWith(QLatin1String("varbinary")) ||
               t.startsWith(QLatin1String("binary"))) {
        r.kind = value_kind::refused;  // pictures and files are not typed into a sheet
    }
    return r;
}

// The declared type of each column of `table`, from the schema's declarations.
QHash<QString, QString> declared_types(const QString& table) {
    QHash<QString, QString> out;
    for (int step = 1; step <= 4; ++step)
        for (const schema::table_decl& t : schema::step_tables(step))
            if (t.name == table) {
                // A column met again in a later step replaces the type taken from an earlier one.
                for (const schema::column_decl& col : t.columns) out.insert(col.name, col.type);
                if (t.add_when_missing) out.insert(t.add_when_missing->name, t.add_when_missing->type);
            }
    return out;
}

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Callers rely on this never returning: the code after each check takes the value as good.
[[noreturn]] void refuse_row(const QString& sheet, int row, const QString& what) {
    throw load_refusal(u(" برگه ") + sheet + u(" رديف ") + QString::number(row) + u(" : ") + what.trimmed() +
                       u("\n\n هيچ اطلاعاتي از اين فايل ثبت نشد "));
}

[[noreturn]] void refuse_sheet(const QString& sheet, const QString& what) {
    throw load_refusal(u(" برگه ") + sheet + u(" : ") + what.trimmed() + u("\n\n هيچ اطلاعاتي از اين فايل ثبت نشد "));
}

// A whole number as a sheet stores it: "12", "-3", or "12.0" (a number cell holding a whole
// number); thousands separators are not part of a stored number.
std::optional<qint64> whole_number(const QString& text) {
    // Only zeros may follow the point, so cutting there loses nothing: "12.0" gives 12, "12.5"
    // gives nullopt. A number too long for 64 bits fits the pattern and is caught by `ok`.
    static const QRegularExpression form(QStringLiteral("^[-+]?\\d+(\\.0+)?$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 v = text.section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Takes the exponent form too: "1.5E-2" and ".5" pass, "1,000" and "." do not.
bool decimal_number(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?$"));
    return form.match(text).hasMatch();
}

// `columns` and `values` run in parallel, and rows of one sheet may name different columns.
// `number` is kept for errors that come up only at the INSERT.
struct prepared_row {
    int number = 0;
    QStringList columns;
    db::binds values;
};

struct prepared_sheet {
    QString sheet;
    QString table;
    std::vector<prepared_row> rows;
};

prepared_sheet prepare(db::connection& c, const io::xlsx_sheet& sheet, int company) {
    prepared_sheet out;
    out.sheet = sheet.name;
    out.table = sheet.name.trimmed().toLower();
    const table_key* key = key_of(out.table);
    if (!key) refuse_sheet(sheet.name, u(" اين برگه نام هيچ يک از جداول قابل بارگذاري نيست: ") + loadable_tables().join(u(" ، ")));
    if (!c.table_exists(out.table)) refuse_sheet(sheet.name, u(" جدول در بانک اطلاعاتي وجود ندارد "));
    // A sheet with no rows is accepted and later reported with 0 rows loaded; taking the header
    // with front() below needs at least one.
    if (sheet.rows.empty()) return out;

    // The header row: each name a column of the table, none twice.
    QSet<QString> present;
    for (const QString& col : c.sql().columns(c, out.table)) present.insert(col.toLower());
    const QHash<QString, QString> types = declared_types(out.table);
    const io::xlsx_row& header = sheet.rows.front();
    std::vector<column_rule> rules;
    QSet<QString> seen;
    for (const QString& cell : header.cells) {
        const QString name = cell.trimmed().toLower();
        if (name.isEmpty()) {
            // An unnamed header cell still takes a place, so that rules[i] stays the rule of cell
            // i. Its empty name marks a column whose cells must be blank.
            rules.push_back(column_rule{});
            continue;
        }
        if (!present.contains(name)) refuse_row(sheet.name, header.number, u(" ستون ") + cell.trimmed() + u(" در جدول وجود ندارد "));
        if (seen.contains(name)) refuse_row(sheet.name, header.number, u(" ستون ") + name + u(" دو بار آمده است "));
        seen.insert(name);
        column_rule r = rule_for(name, types.value(name));
        if (r.kind == value_kind::refused)
            refuse_row(sheet.name, header.number, u(" ستون ") + name + u(" از فايل اکسل پر نميشود "));
        rules.push_back(r);
    }
    for (const QString& k : key->columns)
        if (!seen.contains(k)) refuse_row(sheet.name, header.number, u(" ستون ") + k + u(" وجود ندارد "));

    // The keys already on record for the company, and those of the rows read so far.
    QSet<QString> keys_seen;
    {
        // Only this company's rows are read, so a key held by another company is no duplicate. The
        // columns come in the order of key->columns, as do the parts joined for the sheet's rows,
        // or the strings could not be compared.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE company = ?")
                                .arg(c.sql().quote_list(key->columns), c.sql().quote(out.table));
        const db::row_set existing = c.query(sql, {company});
        for (int i = 0; i < existing.record_count(); ++i) {
            QStringList parts;
            for (int k = 0; k < key->columns.size(); ++k) parts << existing.value_at(i, k).toString().trimmed();
            // The separator keeps the parts apart: without it "ab" with "c" and "a" with "bc"
            // would make the same key.
            keys_seen.insert(parts.join(QChar(0x1f)));
        }
    }

    for (size_t at = 1; at < sheet.rows.size(); ++at) {
        const io::xlsx_row& row = sheet.rows[at];
        prepared_row p;
        p.number = row.number;
        QHash<QString, QString> given;
        bool company_given = false;
        for (int i = 0; i < row.cells.size(); ++i) {
            const QString text = row.cells[i].trimmed();
            // A blank cell is left out of the INSERT altogether, so its column gets the table's
            // own default.
            if (text.isEmpty()) continue;
            // Cells beyond the end of the header are treated like those under an unnamed one.
            if (i >= int(rules.size()) || rules[size_t(i)].name.isEmpty())
                refuse_row(sheet.name, row.number, u(" مقداري در ستون بي نام وارد شده است "));
            const column_rule& r = rules[size_t(i)];
            QVariant value;
            if (r.kind == value_kind::integer) {
                const auto n = whole_number(text);
                if (!n || *n < r.low || *n > r.high)
                    refuse_row(sheet.name, row.number, u(" مقدار ") + text + u(" براي ستون ") + r.name + u(" عدد صحيح معتبر نيست "));
                value = *n;
            } else if (r.kind == value_kind::decimal) {
                if (!decimal_number(text))
                    refuse_row(sheet.name, row.number, u(" مقدار ") + text + u(" براي ستون ") + r.name + u(" عدد معتبر نيست "));
                // Bound as the sheet's text rather than a double, so no digits are rounded here.
                value = text;
            } else {
                if (r.length > 0 && text.size() > r.length)
                    refuse_row(sheet.name, row.number,
                               u(" متن ستون ") + r.name + u(" بيش از ") + QString::number(r.length) + u(" کارکتر است "));
                value = text;
            }
            if (r.name == QLatin1String("company")) {
                if (value.toLongLong() != company)
                    refuse_row(sheet.name, row.number, u(" کد شرکت با شرکت انتخاب شده يکي نيست "));
                company_given = true;
            }
            given.insert(r.name, text);
            p.columns << r.name;
            p.values.push_back(value);
        }
        if (p.columns.isEmpty()) continue;  // a row left empty
        QStringList parts;
        for (const QString& k : key->columns) {
            const QString v = given.value(k);
            if (v.isEmpty()) refuse_row(sheet.name, row.number, u(" ستون ") + k + u(" خالي است "));
            // A whole number is compared as the number it is ("5" and "5.0" are one key).
            const auto n = whole_number(v);
            parts << (n ? QString::number(*n) : v);
        }
        const QString joined = parts.join(QChar(0x1f));
        // Catches a key already in the table as well as one repeated from higher up the sheet,
        // since each accepted row adds its own key to the set.
        if (keys_seen.contains(joined))
            refuse_row(sheet.name, row.number, u(" رديف با همين ") + key->columns.join(u(" و ")) + u(" قبلا ثبت شده است "));
        keys_seen.insert(joined);
        // Happens when the sheet has no company column or the row's cell is blank; the flag keeps
        // the column from being named twice in one INSERT.
        if (!company_given) {
            p.columns << QStringLiteral("company");
            p.values.push_back(company);
        }
        out.rows.push_back(std::move(p));
    }
    return out;
}

}  // namespace

const QStringList& loadable_tables() {
    static const QStringList all = [] {
        QStringList out;
        for (const table_key& k : keys()) out << k.table;
        return out;
    }();
    return all;
}

std::vector<loaded_table> load_base_data(db::connection& c, const std::vector<io::xlsx_sheet>& sheets, int company) {
    std::vector<prepared_sheet> prepared;
    QSet<QString> tables;
    for (const io::xlsx_sheet& s : sheets) {
        prepared.push_back(prepare(c, s, company));
        // prepare compares a sheet only with the database and with itself, so a second sheet for
        // the same table could repeat the first one's keys unseen. "List_Desc" and "list_desc "
        // count as one table.
        if (tables.contains(prepared.back().table)) refuse_sheet(s.name, u(" اين جدول در دو برگه آمده است "));
        tables.insert(prepared.back().table);
    }
    // Loaded in a fixed order, so that a file's sheet order does not matter.
    std::vector<loaded_table> out;
    db::transaction tx(c);
    for (const QString& table : loadable_tables()) {
        for (const prepared_sheet& p : prepared) {
            if (p.table != table) continue;
            for (const prepared_row& r : p.rows) {
                // Built anew for each row because blank cells make the column lists differ; three
                // columns give "?,?,?".
                QStringList marks;
                for (int i = 0; i < r.columns.size(); ++i) marks << QStringLiteral("?");
                const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(c.sql().quote(p.table), c.sql().quote_list(r.columns), marks.join(u','));
                try {
                    c.exec(sql, r.values);
                } catch (const db::db_error& e) {
                    // Adds the sheet and row to the database's message. The refusal's closing
                    // words, that nothing was saved, depend on this throw skipping the commit.
                    refuse_row(p.sheet, r.number, e.message());
                }
            }
            // A sheet with only a header gives an entry of 0 rows; a table without a sheet gives
            // no entry.
            out.push_back(loaded_table{p.table, int(p.rows.size())});
        }
    }
    tx.commit();
    return out;
}

}  // namespace tools
