#include "platform/db/reused_plans.h"

#include "platform/db/transaction.h"
#include "test_db.h"

namespace {

class reused_plans_test : public test_db::backend_test {
protected:
    QString mode() { return conn().scalar(QStringLiteral("SELECT current_setting('plan_cache_mode')")).toString(); }
    void set_mode(const QString& m) {
        conn().exec(QStringLiteral("SELECT set_config('plan_cache_mode', ?, false)"), {m});
    }
};

// PostgreSQL plans once for every value while the object lives, whatever the connection's own
// choice was, which comes back afterwards: after a plain end, a failed statement, a rollback.
TEST_P(reused_plans_test, plans_once_while_it_lives_and_puts_the_choice_back) {
    db::connection& c = conn();
    if (c.kind() != db::backend::postgres) {
        db::reused_plans plans(c);  // nothing to change: SQLite keeps its statements' plans
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT 1 + ?"), {1}).toInt(), 2);
        return;
    }
    const QString generic = QStringLiteral("force_generic_plan");
    const QString bad = QStringLiteral("SELECT missing_column FROM missing_table");
    for (const char* before : {"auto", "force_custom_plan", "force_generic_plan"}) {
        const QString was = QString::fromLatin1(before);
        SCOPED_TRACE(before);
        set_mode(was);
        {
            db::reused_plans plans(c);
            EXPECT_EQ(mode(), generic);
        }
        EXPECT_EQ(mode(), was);
        try {
            db::reused_plans plans(c);
            c.exec(bad);
            ADD_FAILURE() << "the statement should have failed";
        } catch (const db::db_error&) {
        }
        EXPECT_EQ(mode(), was);
        {
            db::transaction tr(c);
            try {
                db::reused_plans plans(c);
                c.exec(bad);
            } catch (const db::db_error&) {
            }
            tr.rollback();
        }
        EXPECT_EQ(mode(), was);
    }
}

// The reads given together run on plans made once, in their round trip, and the connection's own
// choice is back after them, also when one of them fails.
TEST_P(reused_plans_test, reads_given_together_run_on_plans_made_once_and_leave_the_choice_as_it_was) {
    db::connection& c = conn();
    const QString read_mode = QStringLiteral("SELECT current_setting('plan_cache_mode')");
    const QString bad = QStringLiteral("SELECT missing_column FROM missing_table");
    if (c.kind() != db::backend::postgres) {
        const std::vector<db::row_set> r =
            db::reused_plans::query_all(c, {{QStringLiteral("SELECT 1 + ?"), {1}}, {QStringLiteral("SELECT 3"), {}}});
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].value_at(0, 0).toInt(), 2);
        EXPECT_EQ(r[1].value_at(0, 0).toInt(), 3);
        return;
    }
    for (const char* before : {"auto", "force_custom_plan", "force_generic_plan"}) {
        const QString was = QString::fromLatin1(before);
        SCOPED_TRACE(before);
        set_mode(was);
        const std::vector<db::row_set> r =
            db::reused_plans::query_all(c, {{QStringLiteral("SELECT 1 + ?"), {1}}, {read_mode, {}}});
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].value_at(0, 0).toInt(), 2);
        EXPECT_EQ(r[1].value_at(0, 0).toString(), QStringLiteral("force_generic_plan"));
        EXPECT_EQ(mode(), was);
        EXPECT_THROW(db::reused_plans::query_all(c, {{read_mode, {}}, {bad, {}}}), db::db_error);
        EXPECT_EQ(mode(), was);
        {
            db::transaction tr(c);
            EXPECT_THROW(db::reused_plans::query_all(c, {{read_mode, {}}, {bad, {}}}), db::db_error);
            tr.rollback();
        }
        EXPECT_EQ(mode(), was);
    }
}

// Reads handed on as they are read run on plans made once too; only the caller's reads are handed
// on, numbered as the caller gave them, and the choice is back afterwards.
TEST_P(reused_plans_test, reads_handed_on_as_read_are_the_callers_alone) {
    db::connection& c = conn();
    const bool pg = c.kind() == db::backend::postgres;
    if (pg) set_mode(QStringLiteral("force_custom_plan"));
    const QString read_mode = QStringLiteral("SELECT current_setting('plan_cache_mode')");
    QStringList handed;
    const std::vector<db::row_set> r = db::reused_plans::query_all(
        c, {{QStringLiteral("SELECT 1 + ?"), {1}}, {pg ? read_mode : QStringLiteral("SELECT 3"), {}}},
        [&](size_t read, db::row_set& rows) { handed << QStringLiteral("%1:%2").arg(read).arg(rows.value_at(0, 0).toString()); });
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(handed, (QStringList{QStringLiteral("0:2"), pg ? QStringLiteral("1:force_generic_plan") : QStringLiteral("1:3")}));
    if (pg) {
        EXPECT_EQ(mode(), QStringLiteral("force_custom_plan"));
    }
}

// The last reads of a unit, sent with its held writes and its commit, run on plans made once and
// see what the unit wrote; the choice is back after the commit, and after a read that fails, which
// undoes the unit whole.
TEST_P(reused_plans_test, the_last_reads_of_a_unit_run_on_plans_made_once_with_its_commit) {
    db::connection& c = conn();
    const QString read_mode = QStringLiteral("SELECT current_setting('plan_cache_mode')");
    const QString bad = QStringLiteral("SELECT missing_column FROM missing_table");
    c.exec(QStringLiteral("CREATE TABLE kept_rows (n INTEGER NOT NULL)"));
    const QString insert = QStringLiteral("INSERT INTO kept_rows (n) VALUES (?)");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM kept_rows WHERE n >= ?");
    const bool pg = c.kind() == db::backend::postgres;
    for (const char* before : {"auto", "force_custom_plan"}) {
        const QString was = QString::fromLatin1(before);
        SCOPED_TRACE(before);
        if (pg) set_mode(was);
        {
            db::transaction tx(c);
            c.exec_later(insert, {1});
            c.exec_later(insert, {2});
            std::vector<std::pair<QString, db::binds>> reads{{count, {1}}};
            if (pg) reads.push_back({read_mode, {}});
            const std::vector<db::row_set> r = db::reused_plans::commit_after(c, tx, reads);
            ASSERT_EQ(r.size(), reads.size());
            EXPECT_EQ(r[0].value_at(0, 0).toInt(), 2);
            if (pg) {
                EXPECT_EQ(r[1].value_at(0, 0).toString(), QStringLiteral("force_generic_plan"));
            }
            EXPECT_FALSE(tx.active());
        }
        if (pg) {
            EXPECT_EQ(mode(), was);
        }
        {
            db::transaction tx(c);
            c.exec_later(insert, {3});
            EXPECT_THROW(db::reused_plans::commit_after(c, tx, {{count, {1}}, {bad, {}}}), db::db_error);
        }
        EXPECT_EQ(c.transaction_depth(), 0);
        if (pg) {
            EXPECT_EQ(mode(), was);
        }
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM kept_rows WHERE n = 3")).toInt(), 0);
        c.exec(QStringLiteral("DELETE FROM kept_rows"));
    }
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(reused_plans_test);
