#pragma once

#include <QStringList>

#include "platform/db/connection.h"
#include "schema/admin/maintenance_store.h"

namespace admin_fixture {

// The few tables the administration actions touch, with the columns the schema declares.
inline void make_tables(db::connection& c) {
    QString script = QStringLiteral(
        "CREATE TABLE main_setup (first_day_year int NOT NULL DEFAULT 1, clock_backup varchar(10) NOT NULL DEFAULT "
        "'');\n"
        "INSERT INTO main_setup (first_day_year) VALUES (1);\n"
        "CREATE TABLE carbar (serial int, company int, menu_ability varchar(50), zarib_resize int DEFAULT 25);\n"
        "CREATE TABLE carbar_control (datetime varchar(30), name varchar(50), company int, attach varchar(500), "
        "amal varchar(20), serial int, farsi_saz varchar(20) NOT NULL DEFAULT '');\n"
        "CREATE TABLE file_person (code varchar(20), name varchar(100), remark text, amount numeric(18,2), company "
        "int);\n");
    for (const QString& t : schema::admin::action_log_tables())
        script += QStringLiteral("CREATE TABLE %1 (serial int, company int, amal varchar(20));\n").arg(t);
    c.exec_script(script);
}

}  // namespace admin_fixture
