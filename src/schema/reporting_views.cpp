/*
 * Makes the reporting views, each a plain SELECT * over one table, and on PostgreSQL lets a
 * separate login read them. The list in reporting_views() drives the rest:
 * publish_reporting_views() rebuilds the whole set, while reporting_views_on() and
 * recreate_reporting_view() deal with the views of a single table. The grants belong to the view,
 * so they have to be given again whenever one is dropped and made anew.
 */
#include "schema/reporting_views.h"

#include "platform/db/connection.h"
#include "platform/db/password_verifier.h"
#include "platform/db/transaction.h"

namespace schema {

// Each pair is view name, then source table. Source names must stay in lower case, because
// reporting_views_on() lower-cases the table it is given before comparing.
const std::vector<std::pair<QString, QString>>& reporting_views() {
    static const std::vector<std::pair<QString, QString>> views{
        {QStringLiteral("sale_view"), QStringLiteral("sale_book")},
        {QStringLiteral("sale_radif_view"), QStringLiteral("sale_book_radif")},
        {QStringLiteral("stock_view"), QStringLiteral("stock_book")},
        {QStringLiteral("stock_radif_view"), QStringLiteral("stock_book_radif")},
        {QStringLiteral("sanad_view"), QStringLiteral("hasab_sanad")},
        {QStringLiteral("sanad_radif_view"), QStringLiteral("hasab_sanad_radif")},
        {QStringLiteral("hasab_view"), QStringLiteral("hasab_hasab")},
        {QStringLiteral("nagad_view"), QStringLiteral("nagad_sanad")},
        {QStringLiteral("projeh_view"), QStringLiteral("projeh")},
        {QStringLiteral("center_view"), QStringLiteral("center")},
        {QStringLiteral("gharar_view"), QStringLiteral("gharar_sanad")},
        {QStringLiteral("file_person_view"), QStringLiteral("file_person")},
        {QStringLiteral("part_view"), QStringLiteral("stock_part")},
        {QStringLiteral("anbar_view"), QStringLiteral("stock_stock")},
        {QStringLiteral("person_view"), QStringLiteral("person_person")},
        {QStringLiteral("person_hogog_view"), QStringLiteral("person_hogog")},
        {QStringLiteral("person_ahkam_view"), QStringLiteral("person_ahkam_new")},
        {QStringLiteral("person_ahkam_adding_view"), QStringLiteral("person_ahkam_new_adding")},
        {QStringLiteral("person_ahkam_menus_view"), QStringLiteral("person_ahkam_new_menus")},
        {QStringLiteral("nagad_radif_view"), QStringLiteral("nagad_sanad_radif")},
        {QStringLiteral("nagad_factor_view"), QStringLiteral("nagad_sanad_factor")},
    };
    return views;
}

QString reporting_login() {
    return QStringLiteral("user_view");
}

// "Sale_Book" gives sale_view; a table without a view gives an empty list.
QStringList reporting_views_on(const QString& table) {
    QStringList out;
    for (const auto& [view, source] : reporting_views())
        if (source == table.toLower()) out << view;
    return out;
}

// Nothing is dropped here, so the view must be gone before the call or CREATE VIEW fails. A name
// that is not in the list does nothing, and no transaction is opened.
void recreate_reporting_view(db::connection& c, const QString& view) {
    const db::dialect& d = c.sql();
    for (const auto& [name, source] : reporting_views()) {
        if (name != view) continue;
        c.exec(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(d.quote(name), d.quote(source)));
        // GRANT to a role that does not exist is an error, and the login may not have been made
        // yet, hence the look at pg_roles first.
        if (c.kind() == db::backend::postgres &&
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {reporting_login()}).toInt() >
                0)
            c.exec(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(d.quote(name), d.quote(reporting_login())));
    }
}

views_outcome publish_reporting_views(db::connection& c, const QString& login_password) {
    views_outcome out;
    const db::dialect& d = c.sql();
    const bool pg = c.kind() == db::backend::postgres;
    // Checked before anything is changed: while the login has a session open, the result keeps the
    // message for the user and the views stay as they were.
    if (pg && c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE usename = ?"), {reporting_login()})
                      .toInt() > 0) {
        out.message = QStringLiteral(" کاربر") + reporting_login() + QStringLiteral(" در حال استفاده ميباشد ") +
                      QStringLiteral("\r\r") + QStringLiteral("براي ادامه بايد کاربر") + reporting_login() +
                      QStringLiteral(" خارج گردد");
        return out;
    }
    const QSet<QString> present = d.relations(c);
    // One transaction covers the views, the login and the grants, so an error at any step brings
    // the former views back.
    db::transaction tx(c);
    for (const auto& [view, source] : reporting_views()) {
        if (present.contains(view)) c.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(d.quote(view)));
        c.exec(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(d.quote(view), d.quote(source)));
    }
    if (pg) {
        const bool have_login =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {reporting_login()}).toInt() >
            0;
        if (!have_login) {
            // The password is needed only when the role has to be made; an existing login keeps
            // its own and an empty setting does no harm.
            if (login_password.isEmpty())
                throw db::db_error(QStringLiteral("رمز کاربر گزارش گيري (user_view) در تنظيمات برنامه مشخص نشده است."));
            // The statement carries the password's verifier, made here, never the password: the
            // server's log and statement views see no more than the stored form. The server quotes
            // the name and the verifier itself (format %I, %L).
            const QString create =
                c.scalar(QStringLiteral("SELECT format('CREATE ROLE %I LOGIN PASSWORD %L', ?::text, ?::text)"),
                         {reporting_login(), db::password_verifier(c, reporting_login(), login_password)})
                    .toString();
            // Roles belong to the whole server: another upgrade may make the same one meanwhile,
            // and then the role it made is the one wanted.
            try {
                // A failed statement blocks the PostgreSQL transaction around it until it is
                // undone. This inner step confines the failure, so that the query in the handler
                // and the grants can still run.
                db::transaction step(c);
                c.exec(create);
                step.commit();
            } catch (const db::db_error&) {
                // If the role is still absent, the failure had another cause than a parallel
                // upgrade, and the error goes on to the caller.
                if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {reporting_login()})
                        .toInt() == 0)
                    throw;
            }
        }
        // Given on every run, also to a login that was already there. Reading a view takes all
        // three: CONNECT on the database, USAGE on the schema and SELECT on the view.
        c.exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2")
                   .arg(d.quote(c.params().database), d.quote(reporting_login())));
        c.exec(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(d.quote(reporting_login())));
        for (const auto& [view, source] : reporting_views())
            c.exec(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(d.quote(view), d.quote(reporting_login())));
    }
    tx.commit();
    // Set only after the commit, so `done` is true just when the whole set is in place.
    out.done = true;
    out.message = QStringLiteral(" فايلهاي View ساخته شدند ");
    return out;
}

}  // namespace schema
