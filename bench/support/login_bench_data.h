#pragma once

// The database the login benchmarks log into: one company, 50 users each with the rights of two
// operation areas (user u is "كاربر u" with the password 10000 + u), 10,000 items and 10,000
// persons. Header only: a benchmark that includes it links session_core. The benchmark hands the
// schema layer's sequence to the session (set_schema_runner) before it builds the database.

#include <QString>

#include "bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "session/company_store.h"
#include "session/password_protection.h"
#include "session/rights_catalogue.h"
#include "session/user_store.h"

namespace bench {

// How many items and persons fill_login_database writes (a few hundred in the test command's run).
inline int login_catalogue_size() { return size(10000, 300); }

// Fills a fiscal-year database that the schema sequence has built.
inline void fill_login_database(db::connection& c) {
    const rights_guard administrator({QStringLiteral("MENU_AMKAN_COMPANYS"), QStringLiteral("MENU_AMKAN_CARBAR")});
    session::company_record company;
    company.serial = 1;
    company.name = QStringLiteral("شركت نمونه");
    session::company_store::save(c, company, true, {}, administrator);
    const auto& areas = session::operation_areas();
    // The users are written with a light derivation; the one the login measures signs in with a
    // password stored at the program's own count.
    session::lower_password_iterations_for_tests(1000);
    for (int u = 1; u <= 50; ++u) {
        session::user_input in;
        in.is_new = true;
        in.record.serial = u;
        in.record.name = QStringLiteral("كاربر %1").arg(u);
        in.record.company = 1;
        in.company_text = company.name;
        in.typed_password = QString::number(10000 + u);
        for (const auto* a : {&areas[u % areas.size()], &areas[(u + 7) % areas.size()]})
            for (const auto& r : a->rights)
                in.record.rights.emplace_back(QString::fromUtf8(r.caption), QString::fromUtf8(r.name));
        session::user_store::save(c, in, {}, administrator);
    }
    session::lower_password_iterations_for_tests(0);
    session::user_store::store_password(c, 25, session::protect_new_password(QString::number(10025)));
    db::transaction tx(c);
    for (int i = 1; i <= login_catalogue_size(); ++i) {
        c.exec(QStringLiteral(
                   R"(INSERT INTO "stock_part" ("company", "number", "name", "unit", "price", "active", "active_sale")
                                 VALUES (1, ?, ?, ?, ?, 1, 1))"),
               {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("كالاي شماره %1").arg(i),
                QStringLiteral("عدد"), i * 1000});
        c.exec(QStringLiteral(
                   R"(INSERT INTO "file_person" ("company", "serial", "name", "family", "laghab", "active", "no_person")
                                 VALUES (1, ?, ?, ?, '', 1, 1))"),
               {QString::number(i), QStringLiteral("نام %1").arg(i), QStringLiteral("خانواده %1").arg(i)});
    }
    tx.commit();
}

}  // namespace bench
