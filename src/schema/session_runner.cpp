#include "schema/session_runner.h"

#include "schema/replication_publisher.h"
#include "schema/schema_sequence.h"

namespace schema {

using session::schema_caller;

session::schema_runner session_runner() {
    return [](db::connection& conn, schema_caller who, int active_company) {
        session::schema_outcome out;
        switch (who) {
            case schema_caller::login:
                out.replication_on =
                    schema::run_sequence(conn, schema::caller::login, {}, active_company).replication_on;
                break;
            case schema_caller::login_company:
                // The step that runs at every login, again, so that the corrections of the active
                // company are made for it (once per company).
                if (active_company != 0)
                    schema::run_steps(conn, {schema::step::upgrade_schema_always}, {}, active_company);
                break;
            case schema_caller::company_change:
                schema::run_sequence(conn, schema::caller::company_change, {}, active_company);
                break;
            case schema_caller::year_change:
                schema::run_sequence(conn, schema::caller::year_change, {}, active_company);
                // The new year's database is only looked at: nothing is published from here.
                out.replication_on = schema::replication_published(conn);
                break;
        }
        return out;
    };
}

}  // namespace schema
