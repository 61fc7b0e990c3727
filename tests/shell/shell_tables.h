/*
 * Builds an empty schema on the caller's connection from one script of CREATE TABLE statements; it
 * inserts no rows, so the caller adds the data it needs.
 */
#pragma once

// The tables the main window reads and writes, with the columns it uses.

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

// The database must not hold tables of these names yet: no statement says IF NOT EXISTS or drops
// an old table, so a second call on the same database clashes at carbar_control. Passing false for
// exit_columns gives a carbar_control without computer_name and computer_ip.
inline void create_shell_tables(db::connection& c, bool exit_columns = true) {
    // The %1 marker follows "not null" directly, so the inserted text must bring its own leading
    // comma: true yields "not null, computer_name varchar(50), computer_ip varchar(50));" and
    // false yields "not null);". Any further %1 in the script would receive the same text.
    c.exec_script(
        QStringLiteral(
            "CREATE TABLE carbar_control (\"datetime\" varchar(30), name varchar(50), company smallint, attach "
            "varchar(500),"
            " amal varchar(20), serial int, farsi_saz varchar(20) default '' not null%1);\n"
            "CREATE TABLE main_setup (clock_backup varchar(10));\n"
            "CREATE TABLE carbar (serial int, company smallint, name varchar(50), dashbord int, background int);\n"
            "CREATE TABLE sale_setup (company smallint, final_by_date int, form_factor int, form_request int);\n"
            "CREATE TABLE kharid_setup (company smallint, final_by_date int, form_factor_request int);\n"
            "CREATE TABLE sale_control_bazar (company smallint, carbar varchar(50), bazar varchar(10), active int);\n"
            "CREATE TABLE carbar_report (serial int, company smallint, name_report varchar(100), name_latin "
            "varchar(50));\n"
            "CREATE TABLE tittle_report (company smallint default 0, name1 varchar(50) default '', name2 varchar(50) "
            "default '',"
            " name3 varchar(50) default '', category varchar(50) default '', radif int default 0);\n"
            "CREATE TABLE file_person (serial varchar(10), company smallint, name varchar(50), family varchar(50),"
            " laghab varchar(50), e_mail varchar(100), fax1 varchar(20), fax2 varchar(20), fax3 varchar(20),"
            " mobile varchar(20));\n")
            .arg(exit_columns ? QStringLiteral(", computer_name varchar(50), computer_ip varchar(50)") : QString()));
}
