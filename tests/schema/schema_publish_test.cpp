#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include "platform/db/connection.h"
#include "schema/replication_publisher.h"
#include "schema/reporting_views.h"
#include "schema/schema_sequence.h"
#include "test_db.h"

namespace {

const std::vector<schema::step> create_steps{schema::step::create_tables_part1, schema::step::create_tables_part2,
                                             schema::step::create_tables_part3, schema::step::create_tables_part4};

const QString view_password = QStringLiteral("s3cret'pw");

class schema_publish : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Were the password sent in the statement, the server would keep it in this older form;
        // a verifier made by the client is kept as it came.
        if (kind() == db::backend::postgres) conn().exec(QStringLiteral("SET password_encryption = 'md5'"));
    }
    // The reporting login belongs to the whole server, and publishing refuses while it is signed
    // in anywhere: a test beside this one that signs in with it (in its own database) holds the
    // publication back for that moment, so the refusal for that reason is tried again.
    schema::views_outcome publish() {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            schema::views_outcome o = schema::publish_reporting_views(conn(), view_password);
            if (o.done || !o.message.contains(QStringLiteral("در حال استفاده")) || waited.elapsed() > 20000) return o;
            QThread::msleep(50);
        }
    }
};

TEST_P(schema_publish, reporting_views_have_the_columns_of_their_sources) {
    schema::run_sequence(conn(), schema::caller::rebuild);
    for (int run = 0; run < 2; ++run) {
        const schema::views_outcome o = publish();
        EXPECT_TRUE(o.done);
        EXPECT_EQ(o.message, QStringLiteral(" فايلهاي View ساخته شدند "));
    }
    for (const auto& [view, source] : schema::reporting_views())
        EXPECT_EQ(conn().sql().columns(conn(), view), conn().sql().columns(conn(), source)) << view.toStdString();
    if (kind() != db::backend::postgres) return;
    // The reporting login was made from a verifier: the password never reached the server.
    EXPECT_TRUE(conn()
                    .scalar(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?"), {schema::reporting_login()})
                    .toString()
                    .startsWith(QStringLiteral("SCRAM-SHA-256$4096:")));
    db::connection_params p = conn().params();
    p.login = schema::reporting_login();
    p.password = view_password;
    EXPECT_NO_THROW(db::connection::open(p)) << "the reporting login signs in with its password";
}

// An older database whose reporting views read tables that the upgrade then changes: the views
// are set aside for the change and come back reading the new layout.
TEST_P(schema_publish, upgrades_go_through_reporting_views) {
    schema::run_steps(conn(), create_steps);
    schema::run_steps(conn(), {schema::step::upgrade_schema_always});  // the tables some views read
    ASSERT_TRUE(publish().done);
    // An older layout: a text metre column that the upgrade turns into a number, read by no view,
    // and a stock item picture column, read by part_view, that the upgrade drops.
    ASSERT_TRUE(conn().column_exists(QStringLiteral("stock_part"), QStringLiteral("photo")));
    schema::run_steps(conn(), {schema::step::upgrade_schema_part1, schema::step::upgrade_schema_part2,
                               schema::step::upgrade_schema_part3, schema::step::upgrade_schema_always});
    EXPECT_FALSE(conn().column_exists(QStringLiteral("stock_part"), QStringLiteral("photo")));
    EXPECT_EQ(conn().sql().columns(conn(), QStringLiteral("part_view")),
              conn().sql().columns(conn(), QStringLiteral("stock_part")));
}

TEST_P(schema_publish, new_tables_join_the_publication_at_login) {
    if (kind() != db::backend::postgres) {
        // The embedded store has no replication: the step does nothing.
        EXPECT_FALSE(schema::replication_published(conn()));
        EXPECT_TRUE(schema::publish_tables_for_replication(conn()).isEmpty());
        return;
    }
    schema::run_steps(conn(), create_steps);
    conn().exec(QStringLiteral("CREATE PUBLICATION zv_pub FOR TABLE company"));
    // A table with a key of its own, and one with a row identity column but no key.
    conn().exec(QStringLiteral("CREATE TABLE zv_keyed (a integer PRIMARY KEY)"));
    conn().exec(QStringLiteral("CREATE TABLE zv_guid_only (rowguid uuid, b integer)"));
    conn().exec(QStringLiteral("INSERT INTO hasab_sanad_radif (company, serial, radif) VALUES (1, 1, 1), (1, 1, 2)"));
    const schema::report r = schema::run_login_steps(conn());
    EXPECT_TRUE(r.replication_on);
    for (const char* t : {"person_ahkam_new", "hasab_sanad_radif", "zv_keyed", "zv_guid_only"})
        EXPECT_TRUE(r.published_tables.contains(QLatin1String(t))) << t;
    EXPECT_FALSE(r.published_tables.contains(QStringLiteral("company")));
    // A table with neither gains the row identity column as its key, a new identifier in each row.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(DISTINCT rowguid) FROM hasab_sanad_radif WHERE rowguid IS NOT NULL"))
                  .toInt(),
              2);
    auto key_columns = [&](const char* table) {
        return conn()
            .scalar(QStringLiteral("SELECT string_agg(a.attname, ',') FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid "
                                   "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = ANY (i.indkey) "
                                   "WHERE t.relname = ? AND i.indisprimary"),
                    {QLatin1String(table)})
            .toString();
    };
    EXPECT_EQ(key_columns("person_ahkam_new"), QStringLiteral("rowguid"));
    EXPECT_EQ(key_columns("hasab_sanad_radif"), QStringLiteral("rowguid"));
    // A key of its own is kept and no column is added; a row identity column without a key is
    // left as it is, the table's whole row identifying its changes.
    EXPECT_EQ(key_columns("zv_keyed"), QStringLiteral("a"));
    EXPECT_FALSE(conn().column_exists(QStringLiteral("zv_keyed"), QStringLiteral("rowguid")));
    EXPECT_TRUE(key_columns("zv_guid_only").isEmpty());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT relreplident FROM pg_class WHERE relname = 'zv_guid_only'")).toString(),
              QStringLiteral("f"));
    conn().exec(QStringLiteral("INSERT INTO zv_guid_only (b) VALUES (1)"));
    EXPECT_EQ(conn().exec_count(QStringLiteral("UPDATE zv_guid_only SET b = 2")), 1);
    EXPECT_TRUE(schema::run_login_steps(conn()).published_tables.isEmpty());
    conn().exec(QStringLiteral("DROP PUBLICATION zv_pub"));
}

ZAVLIN_BOTH_BACKENDS(schema_publish);

}  // namespace
