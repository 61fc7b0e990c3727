#include "session/company_store.h"

#include <QSet>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"

namespace session::company_store {

namespace {

// Company codes run in one sequence over the whole table, taken by the database layer's numbering.
db::serial_key serials() {
    db::serial_key k;
    k.table = QStringLiteral("company");
    k.company_column.clear();
    return k;
}

const char* const setup_tables[] = {"hasab_setup",  "bojeh_setup",  "nagad_setup", "stock_setup",
                                    "anbar_setup",  "kharid_setup", "sale_setup",  "tolid_setup",
                                    "gharar_setup", "amval_setup",  "dabir_setup", "person_setup"};

// Text for a column: never NULL, since most text columns are declared not null.
QVariant text(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s.trimmed());
}

std::optional<int> one(db::connection& conn, const QString& sql, const db::binds& b = {}) {
    const QVariant v = conn.scalar(sql, b);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toInt();
}

}  // namespace

QString name_missing_message() {
    return QStringLiteral("نام شركت وارد نشده است ....");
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
    QSqlQuery q = conn.exec(
        QStringLiteral(
            R"(SELECT "serial", "name", "attach", "description1", "description2", "description3", "arm", "economy",
                                 "shenaseh", "activity", "address", "sabat", "tel", "fax", "post", "ostan", "cityastan", "city"
                          FROM "company" WHERE "serial" = ?)"),
        {serial});
    if (!q.next()) return std::nullopt;
    company_record c;
    int i = 0;
    c.serial = q.value(i++).toInt();
    for (QString* f :
         {&c.name, &c.attach, &c.description1, &c.description2, &c.description3, &c.arm, &c.economy, &c.shenaseh,
          &c.activity, &c.address, &c.sabat, &c.tel, &c.fax, &c.post, &c.ostan, &c.cityastan, &c.city})
        *f = q.value(i++).toString().trimmed();
    if (conn.column_exists(QStringLiteral("company"), QStringLiteral("nagash")))
        c.nagash = conn.scalar(QStringLiteral(R"(SELECT "nagash" FROM "company" WHERE "serial" = ?)"), {serial})
                       .toString()
                       .trimmed();
    return c;
}

std::optional<int> first_serial(db::connection& conn) {
    return one(conn, QStringLiteral(R"(SELECT MIN("serial") FROM "company")"));
}
std::optional<int> last_serial(db::connection& conn) {
    return one(conn, QStringLiteral(R"(SELECT MAX("serial") FROM "company")"));
}
std::optional<int> serial_after(db::connection& conn, int serial) {
    return one(conn, QStringLiteral(R"(SELECT MIN("serial") FROM "company" WHERE "serial" > ?)"), {serial});
}
std::optional<int> serial_before(db::connection& conn, int serial) {
    return one(conn, QStringLiteral(R"(SELECT MAX("serial") FROM "company" WHERE "serial" < ?)"), {serial});
}
int next_serial(db::connection& conn) {
    return last_serial(conn).value_or(0) + 1;
}

bool name_taken(db::connection& conn, const QString& name) {
    const QVariant v = conn.scalar(
        conn.sql().limit(QStringLiteral(R"(SELECT 1 FROM "company" WHERE trim("name") = ?)"), 1), {name.trimmed()});
    return v.isValid() && !v.isNull();
}

QString usage_message(db::connection& conn, int serial) {
    static const std::pair<const char*, const char*> places[] = {
        {"carbar", "كاربري با اين كد شركت تعريف شده ميباشد"},
        {"person_carbar_control", "كد شركت در سيستم پرسنلي داراي گردش ميباشد"},
        {"tolid_carbar_control", "كد شركت در سيستم توليد داراي گردش ميباشد"},
        {"hasab_carbar_control", "كد شركت در حسابداري مالي داراي گردش ميباشد"},
        {"nagad_carbar_control", "كد شركت در نقدينگي داراي گردش ميباشد"},
        {"bojeh_carbar_control", "كد شركت در بودجه و اعتبارات داراي گردش ميباشد"},
        {"file_person", "كد شركت در تعريف اشخاص حقيقي و حقوقي داراي گردش ميباشد"},
        {"stock_carbar_control", "كد شركت در اسناد انبارداري داراي گردش ميباشد"},
        {"anbar_carbar_control", "كد شركت در اسناد حسابداري انبار داراي گردش ميباشد"},
        {"sale_carbar_control", "كد شركت در اسناد فروش  داراي گردش ميباشد"},
        {"kharid_carbar_control", "كد شركت در اسناد خريد  داراي گردش ميباشد"},
        {"amval_carbar_control", "كد شركت در اسناد اموال داراي گردش ميباشد"},
        {"dabir_carbar_control", "كد شركت در دبيرخانه و پيگيري مكاتبات داراي گردش ميباشد"},
    };
    const QSet<QString> tables = conn.sql().relations(conn);
    for (const auto& [table, message] : places) {
        const QString t = QString::fromUtf8(table);
        if (!tables.contains(t)) continue;
        const QVariant hit = conn.scalar(
            conn.sql().limit(QStringLiteral(R"(SELECT 1 FROM %1 WHERE "company" = ?)").arg(conn.sql().quote(t)), 1),
            {serial});
        if (hit.isValid() && !hit.isNull()) return QString::fromUtf8(message);
    }
    if (tables.contains(QStringLiteral("company_collection"))) {
        const QVariant group = conn.scalar(
            conn.sql().limit(QStringLiteral(R"(SELECT "serial" FROM "company_collection" WHERE "company" = ?)"), 1),
            {serial});
        if (group.isValid() && !group.isNull())
            return QStringLiteral("كد شركت در مجموع شركتها داراي گردش ميباشد ... كد مجموعه") + QLatin1Char(' ') +
                   group.toString();
    }
    return QString();
}

int save(db::connection& conn, const company_record& record, bool is_new, const audit_actor& who) {
    db::transaction tx(conn);
    company_record c = record;
    if (is_new) {
        c.serial = int(db::next_serial(conn, serials()));
    }
    // The company code is kept in one-byte columns everywhere.
    if (c.serial < 1 || c.serial > 255) throw db::db_error(QStringLiteral("كد شركت بيشتر از 255 مجاز نيست"));
    if (!is_new) conn.exec(QStringLiteral(R"(DELETE FROM "company" WHERE "serial" = ?)"), {c.serial});
    const bool with_nagash = conn.column_exists(QStringLiteral("company"), QStringLiteral("nagash"));
    db::binds values = {c.serial,
                        text(c.name),
                        text(c.attach),
                        text(c.description1),
                        text(c.description2),
                        text(c.description3),
                        text(c.arm),
                        text(c.economy),
                        text(c.shenaseh),
                        text(c.activity),
                        text(c.address),
                        text(c.sabat),
                        text(c.tel),
                        text(c.fax),
                        text(c.post),
                        text(c.ostan),
                        text(c.city),
                        text(c.cityastan)};
    QString sql = QStringLiteral(
        R"(INSERT INTO "company" ("serial", "name", "attach", "description1", "description2", "description3", "arm", "economy",
                                  "shenaseh", "activity", "address", "sabat", "tel", "fax", "post", "ostan", "city", "cityastan",
                                  "file_person", "moein", "taf")");
    if (with_nagash) {
        sql += QStringLiteral(
            R"(, "nagash") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', '', ?))");
        values.push_back(text(c.nagash));
    } else {
        sql += QStringLiteral(R"() VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', ''))");
    }
    conn.exec(sql, values);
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

void remove(db::connection& conn, int serial, const audit_actor& who) {
    db::transaction tx(conn);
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
