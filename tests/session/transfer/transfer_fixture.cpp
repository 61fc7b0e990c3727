/*
 * Builds and reads back the data that the transfer tests compare. A year_server hands out a year,
 * creates its database and runs the schema sequence on it; seed_company then fills one company
 * with fixed rows whose texts carry the caller's tag. After a transfer, a test takes a snapshot of
 * the same table on both sides and compares the two lists as plain text. The schema must be built
 * before seeding, since the seeding inserts straight into its tables.
 */
#include "transfer_fixture.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>

#include "session/schema_seam.h"
#include "schema/session_runner.h"
#include "session/transfer/transfer_store.h"
#include "test_db.h"

namespace transfer_test {

void install_schema() { session::set_schema_runner(schema::session_runner()); }

void build_schema(db::connection& c, int company) {
    // Installed on each call, so a test that only builds a schema need not install the runner
    // first.
    install_schema();
    session::run_schema_sequence(c, session::schema_caller::year_change, company);
}

// Apart from the two settings rows, these are plain inserts, so the function is meant to run once
// per company in a database.
void seed_company(db::connection& c, int company, const QString& tag) {
    for (int i = 1; i <= 3; ++i) {
        // Pads to four digits: 1 becomes "0001", the person value the picture rows below use.
        const QString serial = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        // The address holds both kinds of quote, a backslash, a tab and a line break, so a copy
        // that mangles such text shows up in the snapshots. The atabar of person 3 is
        // 3000000000000, beyond 32 bits, hence the qint64. Seller runs 1, 0, 1.
        c.exec(QStringLiteral(R"(INSERT INTO "file_person" ("serial", "name", "family", "address", "atabar", "seller", "company")
                                 VALUES (?, ?, ?, ?, ?, ?, ?))"),
               {serial, QStringLiteral("نام %1 %2").arg(i).arg(tag), QStringLiteral("خانواده %1").arg(tag),
                QStringLiteral("نشاني ' \" \\ با\tنقل قول\n%1").arg(i), qint64(1000000000000) * i, i % 2, company});
        c.exec(QStringLiteral(R"(INSERT INTO "file_person_tel" ("serial", "mahal", "tel", "company", "radif") VALUES (?, ?, ?, ?, ?))"),
               {serial, QStringLiteral("منزل"), QStringLiteral("021-%1").arg(i), company, i});
    }
    const QByteArray photo = QByteArray::fromHex("89504e470d0a1a0a00ff10");
    c.exec(QStringLiteral(R"(INSERT INTO "stock_part" ("number", "name", "name1", "unit", "price", "standard", "zarib1",
                             "quantity", "f_quantity", "last_kharid", "max_kharid", "last_sale", "max_sale", "company")
                             VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
           {QStringLiteral("P1"), QStringLiteral("کالا %1").arg(tag), QStringLiteral("دوم"), QStringLiteral("عدد"),
            qint64(125000), QStringLiteral("12.345678"), QStringLiteral("1.25"), QStringLiteral("15.50"),
            QStringLiteral("2.25"), 9000, 9500, 12000, 13000, company});
    // Fewer columns are given than for P1, so the remaining ones keep whatever the schema gives an
    // unset column, and a copy has to carry those too.
    c.exec(QStringLiteral(R"(INSERT INTO "stock_part" ("number", "name", "unit", "price", "quantity", "last_sale", "company")
                             VALUES (?, ?, ?, ?, ?, ?, ?))"),
           {QStringLiteral("P2"), QStringLiteral("کالای دوم %1").arg(tag), QStringLiteral("کيلو"), 0,
            QStringLiteral("3"), 500, company});
    c.exec(QStringLiteral(R"(INSERT INTO "stock_part_place" ("part", "company") VALUES (?, ?))"),
           {QStringLiteral("P1"), company});
    for (int code : {1, 2})
        c.exec(QStringLiteral(R"(INSERT INTO "list_desc" ("code", "explain", "company", "radif") VALUES (?, ?, ?, ?))"),
               {code, QStringLiteral("فهرست %1 %2").arg(code).arg(tag), company, code});
    c.exec(QStringLiteral(R"(INSERT INTO "list_group" ("radif", "explain", "code", "company", "number") VALUES (?, ?, ?, ?, ?))"),
           {QStringLiteral("01"), QStringLiteral("گروه %1").arg(tag), 3, company, QStringLiteral("10")});
    c.exec(QStringLiteral(R"(INSERT INTO "center" ("center_code", "center_name", "center_debit", "company") VALUES (?, ?, ?, ?))"),
           {QStringLiteral("101"), QStringLiteral("مرکز %1").arg(tag), 777, company});
    // Any settings row already present for the company goes first, so exactly one, with known
    // values, is left to compare; stock_setup is treated the same way.
    c.exec(QStringLiteral(R"(DELETE FROM "hasab_setup" WHERE "company" = ?)"), {company});
    c.exec(QStringLiteral(R"(INSERT INTO "hasab_setup" ("company", "col_width", "title_red", "open_sanad") VALUES (?, ?, ?, ?))"),
           {company, 11, QStringLiteral("قرمز %1").arg(tag), 5});
    c.exec(QStringLiteral(R"(DELETE FROM "stock_setup" WHERE "company" = ?)"), {company});
    c.exec(QStringLiteral(R"(INSERT INTO "stock_setup" ("company", "counter", "separator") VALUES (?, ?, ?))"),
           {company, 42, QStringLiteral("-")});
    // Pictures of persons (kind 6, numbers 1 and 3: only 1 and 2 belong to the group) and of
    // another area (kind 40, never copied with persons).
    for (const auto& [kind, radif] : std::vector<std::pair<int, int>>{{6, 1}, {6, 3}, {40, 1}})
        c.exec(QStringLiteral(R"(INSERT INTO "pictures" ("company", "sanad", "no_sanad", "radif", "picture", "person")
                                 VALUES (?, ?, ?, ?, ?, ?))"),
               {company, 1, kind, radif, photo, QStringLiteral("0001")});
}

namespace {

// Null gets its own mark, so it never compares equal to empty text.
QString shown(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("∅");
    // Bytes are tested before toString(), which would read them as UTF-8 and could turn different
    // pictures into the same text.
    if (v.typeId() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray().toHex());
    QString t = v.toString();
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    bool number = false;
    // Text that parses as a number is shown by value with six decimals, so "15.50" and 15.5 both
    // give 15.500000. This also applies to codes: "0001" is shown as 1.000000.
    const double d = t.toDouble(&number);
    if (number) return QString::number(d, 'f', 6);
    return t;
}

}  // namespace

QStringList snapshot(db::connection& c, const QString& table, int company, const QStringList& leave_out) {
    QStringList columns = session::transfer::copy_columns(c, table);
    for (const QString& l : leave_out) columns.removeAll(l);
    // The sorted list serves both the SELECT and the cell labels, so value i belongs to
    // columns[i], and two databases that order their columns differently still give the same text.
    std::sort(columns.begin(), columns.end());
    QString sql = QStringLiteral("SELECT ") + c.sql().quote_list(columns) + QStringLiteral(" FROM ") + c.sql().quote(table);
    db::binds values;
    if (company != 0) {
        sql += QStringLiteral(R"( WHERE "company" = ?)");
        values.push_back(company);
    }
    QStringList rows;
    QSqlQuery q = c.exec(sql, values);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < columns.size(); ++i) cells << columns[i] + QLatin1Char('=') + shown(q.value(i));
        rows << cells.join(QStringLiteral("|"));
    }
    // The query has no ORDER BY, so the rows are sorted here to make the lists comparable;
    // duplicate rows are kept.
    rows.sort();
    return rows;
}

// The condition goes into the SQL as written, with `values` bound to its placeholders in order; an
// empty one counts the whole table.
int count(db::connection& c, const QString& table, const QString& where, const db::binds& values) {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + c.sql().quote(table);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return c.scalar(sql, values).toInt();
}

QStringList compared_tables() {
    return {QStringLiteral("file_person"), QStringLiteral("file_person_tel"), QStringLiteral("stock_part"),
            QStringLiteral("stock_part_place"), QStringLiteral("list_desc"), QStringLiteral("list_group"),
            QStringLiteral("center"), QStringLiteral("hasab_setup"), QStringLiteral("stock_setup")};
}

// These are group keys, not table names: file_person_tel, stock_part_place and the two list tables
// have no key of their own here, and "base" is not a compared table.
QStringList base_group_keys() {
    return {QStringLiteral("file_person"), QStringLiteral("stock_part"), QStringLiteral("base"), QStringLiteral("center"),
            QStringLiteral("hasab_setup"), QStringLiteral("stock_setup")};
}

year_server::year_server(db::backend kind) {
    if (kind == db::backend::sqlite) {
        // The folder is deleted together with this object, so a year_server should outlive the
        // connections opened in it.
        dir_ = std::make_unique<QTemporaryDir>();
        folder_ = dir_->path();
        params_.kind = kind;
        params_.folder = folder_;
    } else {
        params_ = test_db::postgres_server();
    }
}

year_server::~year_server() {
    if (params_.kind == db::backend::sqlite) return;
    for (int y : years_) {
        try {
            // Exceptions are swallowed because one leaving a destructor would end the program; a
            // year that fails to drop does not keep the later ones from being tried.
            test_db::drop_years(y, 1);
        } catch (...) {
        }
    }
}

int year_server::free_year() {
    // On the shared cluster a year held for this test alone (another test must not make it or drop
    // it meanwhile); in the test's own folder any year not yet made.
    if (params_.kind == db::backend::postgres) {
        years_.push_back(test_db::claim_absent_year());
        return years_.back();
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        // bounded(9000) yields 0 to 8999, so the year always has four digits, 1000 to 9999.
        const int y = 1000 + int(QRandomGenerator::global()->bounded(9000));
        // Skips years handed out earlier whose database may not exist yet; the next check catches
        // databases made without free_year, as a test does when it creates a fixed year itself.
        if (std::find(years_.begin(), years_.end(), y) != years_.end()) continue;
        if (session::transfer::year_exists(params_, y)) continue;
        years_.push_back(y);
        return y;
    }
    throw db::db_error(QStringLiteral("no free year"));
}

// `year` must not be null. It is set before the database is created, and the year is already
// recorded for the destructor, so a failure in a later step still leaves it to be dropped on the
// cluster.
std::unique_ptr<db::connection> year_server::new_year(int* year) {
    *year = free_year();
    auto c = session::transfer::create_year(params_, *year);
    build_schema(*c);
    return c;
}

}  // namespace transfer_test
