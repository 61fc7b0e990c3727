/*
 * Reads and writes the rows of the company table and the rows that live and die with a company.
 * Most reads go through a column map or a scalar helper that turns an empty result into nullopt,
 * so a caller can step from one code to the next until no value comes back. Saving and deleting
 * each run in one transaction that checks the user's right first and writes the audit row before
 * the commit. The checks for a repeated name and for a code in use are separate calls that neither
 * of them makes, so the caller has to ask beforehand.
 */
#include "session/company_store.h"

#include <QSet>

#include "library/table_map.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"
#include "session/user_store.h"

namespace session::company_store {

namespace {

// Company codes run in one sequence over the whole table, taken by the database layer's numbering.
db::serial_key serials() {
    db::serial_key k;
    k.table = QStringLiteral("company");
    k.company_column.clear();
    return k;
}

// Both save and remove walk this one list, so a table added here gets its row with a new company
// and loses it with the deleted one. Save fills in nothing but the company code, so every other
// column of such a table must be able to do without a value.
const char* const setup_tables[] = {"hasab_setup",  "bojeh_setup",  "nagad_setup", "stock_setup",
                                    "anbar_setup",  "kharid_setup", "sale_setup",  "tolid_setup",
                                    "gharar_setup", "amval_setup",  "dabir_setup", "person_setup"};

// The company row as the company screen owns it. The role code `nagash` is a column that not
// every database has; it is read and written beside the map when it is there. The account
// columns (`moein`, `taf`, `file_person`) belong to other screens and are never written here.
const table_map<company_record>& company_map() {
    // Built once, on the first call, and shared by load and save. A field of company_record that
    // is left out here is neither read nor written, unless it is handled by hand as nagash is.
    static const auto m = table_map<company_record>(QStringLiteral("company"))
                              .key(QStringLiteral("serial"), &company_record::serial)
                              .text(QStringLiteral("name"), &company_record::name)
                              .text(QStringLiteral("attach"), &company_record::attach)
                              .text(QStringLiteral("description1"), &company_record::description1)
                              .text(QStringLiteral("description2"), &company_record::description2)
                              .text(QStringLiteral("description3"), &company_record::description3)
                              .text(QStringLiteral("arm"), &company_record::arm)
                              .text(QStringLiteral("economy"), &company_record::economy)
                              .text(QStringLiteral("shenaseh"), &company_record::shenaseh)
                              .text(QStringLiteral("activity"), &company_record::activity)
                              .text(QStringLiteral("address"), &company_record::address)
                              .text(QStringLiteral("sabat"), &company_record::sabat)
                              .text(QStringLiteral("tel"), &company_record::tel)
                              .text(QStringLiteral("fax"), &company_record::fax)
                              .text(QStringLiteral("post"), &company_record::post)
                              .text(QStringLiteral("ostan"), &company_record::ostan)
                              .text(QStringLiteral("cityastan"), &company_record::cityastan)
                              .text(QStringLiteral("city"), &company_record::city);
    return m;
}

// Asked of the connection at each use and not remembered, because the answer belongs to the
// database that is open and another one may differ.
bool has_nagash(db::connection& conn) {
    return conn.column_exists(QStringLiteral("company"), QStringLiteral("nagash"));
}

// MIN and MAX over no rows still give one row holding NULL, so an empty table arrives here as a
// null value and not as a missing one. Both cases become nullopt; without the test toInt would
// turn them into code 0.
std::optional<int> one(db::connection& conn, const QString& sql, const db::binds& b = {}) {
    const QVariant v = conn.scalar(sql, b);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toInt();
}

}  // namespace

QString name_missing_message() {
    return QStringLiteral(" نام شركت وارد نشده است .... ");
}
QString name_repeated_message() {
    return QStringLiteral("نام شرکت قبلا ثبت شده است") + QStringLiteral("\n\n") +
           QStringLiteral("امکان ثبت شرکت با نامهاي تکراري وجود ندارد");
}

std::vector<company_entry> list(db::connection& conn) {
    std::vector<company_entry> out;
    QSqlQuery q = conn.exec(QStringLiteral(R"(SELECT "serial", "name" FROM "company" ORDER BY "serial")"));
    while (q.next()) out.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

std::optional<company_record> load(db::connection& conn, int serial) {
    // A code without a row leaves c empty, and the short circuit then skips both the catalogue
    // question and the second query.
    auto c = company_map().find(conn, {serial});
    if (c && has_nagash(conn))
        c->nagash = fields::read_text(
            conn.scalar(QStringLiteral(R"(SELECT "nagash" FROM "company" WHERE "serial" = ?)"), {serial}));
    return c;
}

std::optional<int> first_serial(db::connection& conn) {
    return one(conn, QStringLiteral(R"(SELECT MIN("serial") FROM "company")"));
}
std::optional<int> last_serial(db::connection& conn) {
    return one(conn, QStringLiteral(R"(SELECT MAX("serial") FROM "company")"));
}
// Deleted codes leave gaps, so the neighbour is searched for and not computed. With codes 1, 2 and
// 5, the one after 2 is 5, and after 5 there is none.
std::optional<int> serial_after(db::connection& conn, int serial) {
    return one(conn, QStringLiteral(R"(SELECT MIN("serial") FROM "company" WHERE "serial" > ?)"), {serial});
}
std::optional<int> serial_before(db::connection& conn, int serial) {
    return one(conn, QStringLiteral(R"(SELECT MAX("serial") FROM "company" WHERE "serial" < ?)"), {serial});
}
// One above the highest code, or 1 for an empty table; gaps lower down are not filled. Nothing is
// reserved by this call: save takes its own number inside its transaction and may return a
// different one.
int next_serial(db::connection& conn) {
    return last_serial(conn).value_or(0) + 1;
}

// Spaces around the name are ignored on both sides of the comparison. The company being edited is
// not left out, so its own unchanged name counts as taken, and a caller must ask only when the
// name is new or has changed.
bool name_taken(db::connection& conn, const QString& name) {
    const QVariant v = conn.scalar(
        conn.sql().limit(QStringLiteral(R"(SELECT 1 FROM "company" WHERE trim("name") = ?)"), 1), {name.trimmed()});
    return v.isValid() && !v.isNull();
}

QString usage_message(db::connection& conn, int serial) {
    static const std::pair<const char*, const char*> places[] = {
        {"carbar", " كاربري با اين كد شركت تعريف شده ميباشد "},
        {"person_carbar_control", " كد شركت در سيستم پرسنلي داراي گردش ميباشد "},
        {"tolid_carbar_control", " كد شركت در سيستم توليد داراي گردش ميباشد "},
        {"hasab_carbar_control", " كد شركت در حسابداري مالي داراي گردش ميباشد "},
        {"nagad_carbar_control", " كد شركت در نقدينگي داراي گردش ميباشد "},
        {"bojeh_carbar_control", " كد شركت در بودجه و اعتبارات داراي گردش ميباشد "},
        {"file_person", " كد شركت در تعريف اشخاص حقيقي و حقوقي داراي گردش ميباشد "},
        {"stock_carbar_control", " كد شركت در اسناد انبارداري داراي گردش ميباشد "},
        {"anbar_carbar_control", " كد شركت در اسناد حسابداري انبار داراي گردش ميباشد "},
        {"sale_carbar_control", " كد شركت در اسناد فروش  داراي گردش ميباشد "},
        {"kharid_carbar_control", " كد شركت در اسناد خريد  داراي گردش ميباشد "},
        {"amval_carbar_control", " كد شركت در اسناد اموال داراي گردش ميباشد "},
        {"dabir_carbar_control", " كد شركت در دبيرخانه و پيگيري مكاتبات داراي گردش ميباشد "},
    };
    // The tables that exist are fetched once, before the loop. A database need not have every
    // table named above, and a query on a missing one would fail instead of finding no use.
    const QSet<QString> tables = conn.sql().relations(conn);
    // The order of the places decides the message: a code found in both carbar and
    // sale_carbar_control is reported for carbar alone, and the later tables are not queried.
    for (const auto& [table, message] : places) {
        const QString t = QString::fromUtf8(table);
        if (!tables.contains(t)) continue;
        const QVariant hit = conn.scalar(
            conn.sql().limit(QStringLiteral(R"(SELECT 1 FROM %1 WHERE "company" = ?)").arg(conn.sql().quote(t)), 1),
            {serial});
        if (hit.isValid() && !hit.isNull()) return QString::fromUtf8(message);
    }
    // Kept apart from the list because its message ends with the code of the group found, such as
    // 3 for a company in group 3. When several groups hold the company, the query has no order and
    // names just one of them.
    if (tables.contains(QStringLiteral("company_collection"))) {
        const QVariant group = conn.scalar(
            conn.sql().limit(QStringLiteral(R"(SELECT "serial" FROM "company_collection" WHERE "company" = ?)"), 1),
            {serial});
        if (group.isValid() && !group.isNull())
            return QStringLiteral(" كد شركت در مجموع شركتها داراي گردش ميباشد ... كد مجموعه ") + group.toString();
    }
    // An empty text means that no place holds the code, so callers test for emptiness.
    return QString();
}

int save(db::connection& conn, const company_record& record, bool is_new, const audit_actor& who,
         const rights_guard& rights) {
    // Opened before the number is taken, so that the number, the company row, its settings rows
    // and the audit row stand or fall together. Any exception below leaves the function without
    // reaching the commit.
    db::transaction tx(conn);
    user_store::require_right_or_first_run(conn, rights, QStringLiteral("MENU_AMKAN_COMPANYS"));
    company_record c = record;
    if (is_new) {
        // The code the caller put in the record is ignored for a new company; the returned value
        // is the one to go on with.
        c.serial = int(db::next_serial(conn, serials()));
    }
    // The company code is kept in one-byte columns everywhere.
    if (c.serial < 1 || c.serial > 255) throw db::db_error(QStringLiteral("كد شركت بيشتر از 255 مجاز نيست"));
    // An edit changes the screen's columns in place; the row's other columns keep their values.
    if (is_new || company_map().update(conn, c) == 0) company_map().insert(conn, c);
    // This has to follow the insert: for a new company the UPDATE would otherwise match no row and
    // the value would be lost without an error.
    if (has_nagash(conn))
        conn.exec(QStringLiteral(R"(UPDATE "company" SET "nagash" = ? WHERE "serial" = ?)"),
                  {fields::bind_text(c.nagash), c.serial});
    // An edit leaves these rows alone, so settings changed since the company was made are kept.
    // Table names cannot be bound as parameters, so they are quoted into the text while the code
    // is bound.
    if (is_new) {
        for (const char* t : setup_tables)
            conn.exec(
                QStringLiteral(R"(INSERT INTO %1 ("company") VALUES (?))").arg(conn.sql().quote(QString::fromUtf8(t))),
                {c.serial});
        conn.exec(
            QStringLiteral(R"(INSERT INTO "printer_driver" ("printer_no_form", "printer_no_paper", "printer_topmargin",
                                    "printer_bottommargin", "printer_leftmargin", "printer_rightmargin", "printer_height",
                                    "printer_width", "company", "report_name", "carbar_name", "print_date_time")
                                    VALUES (1, 9, 150, 150, 150, 150, 1000, 1000, ?, 'main', '', 0))"),
            {c.serial});
    }
    write_audit(conn, who, is_new ? QStringLiteral("درج") : QStringLiteral("بروزآوري"),
                QStringLiteral("تعريف شركت يا موسسه به شماره") + QString::number(c.serial));
    tx.commit();
    return c.serial;
}

// Does not look at whether the code is in use; usage_message has to be asked first. A code without
// a row is no error here: the deletes match nothing and the audit row is still written.
void remove(db::connection& conn, int serial, const audit_actor& who, const rights_guard& rights) {
    db::transaction tx(conn);
    user_store::require_right_or_first_run(conn, rights, QStringLiteral("MENU_AMKAN_COMPANYS"));
    conn.exec(QStringLiteral(R"(DELETE FROM "company" WHERE "serial" = ?)"), {serial});
    // Every settings row and the print-settings row the save created go with the company, so that
    // a later company under the same code starts with one row of each, not two.
    for (const char* t : setup_tables)
        conn.exec(QStringLiteral(R"(DELETE FROM %1 WHERE "company" = ?)").arg(conn.sql().quote(QString::fromUtf8(t))),
                  {serial});
    conn.exec(QStringLiteral(R"(DELETE FROM "printer_driver" WHERE "company" = ?)"), {serial});
    write_audit(conn, who, QStringLiteral("حذف"),
                QStringLiteral(" تعريف شركت يا موسسه به شماره ") + QString::number(serial));
    tx.commit();
}

}  // namespace session::company_store
