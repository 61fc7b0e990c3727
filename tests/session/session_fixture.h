#pragma once

// Tables of the login, companies and users, created the way the schema build creates them, and
// fiscal-year databases named as the login expects them.

#include <QTemporaryDir>
#include <memory>

#include "library/rights_guard.h"
#include "platform/db/connection.h"
#include "test_db.h"

namespace session_test {

// The rights of an administrator who may keep companies, company groups and users.
inline rights_guard administration_rights() {
    return rights_guard({QStringLiteral("MENU_AMKAN_COMPANYS"), QStringLiteral("MENU_AMKAN_CARBAR"),
                         QStringLiteral("MENU_AMKAN_COMPANY_COLLECTION"), QStringLiteral("MENU_AMKAN_UPDATEABLE")});
}

// Another user's delete of the group stored under `serial` (the groups after it move down).
void delete_group(db::connection& conn, int serial);

// Creates (when missing) the tables the login, the company screen and the users screen use.
void create_session_tables(db::connection& conn);
// Installs create_session_tables as the schema sequence of the login.
void install_fixture_schema();

// A fiscal-year database the login can reach by server name and year: an AccountYYYY.sqlite
// file in a folder, or a PostgreSQL database accountYYYY on the test cluster, its year held for
// this test alone (test_db::claim_years) and dropped at the end.
class year_database {
public:
    explicit year_database(db::backend kind);
    ~year_database();
    year_database(const year_database&) = delete;
    year_database& operator=(const year_database&) = delete;

    db::backend kind() const { return kind_; }
    int year() const { return year_; }
    QString year_text() const { return QString::number(year_); }
    // The server name as SERVER.txt would carry it.
    QString server_name() const;
    // The program folder: SERVER.txt, database.ini and the user folders go here.
    QString program_folder() const { return program_.path(); }
    // Writes database.ini (PostgreSQL credentials) and SERVER.txt into the program folder.
    void write_config() const;
    std::unique_ptr<db::connection> open() const;
    // Another year on the same server.
    int add_year();

private:
    db::backend kind_;
    int year_ = 0;
    std::vector<int> years_;
    QTemporaryDir data_;
    QTemporaryDir program_;
};

}  // namespace session_test
