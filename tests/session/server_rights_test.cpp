// What the server itself refuses a clerk's own login, on the private PostgreSQL cluster: signed
// in with his role and password as any other client would, he tries the writes that used to go
// through (a final invoice changed, the logs and sign-in counts cleared, the administrator's row
// rewritten, another company read, the shared mail account and his own restrictions changed, a
// manager's substitute named, a sequence reset) and each is refused with nothing changed; the
// company-list login may only count sign-ins. The same clerk through the stores still does his
// day: saves invoices stored final with their voucher and slip, takes them back with his right,
// deletes one with the later ones renumbered, finalises again.

#include <QRandomGenerator>

#include "../documents/sale_invoice_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/session_state.h"
#include "masterdata/base_data/kharid_setup_tools.h"
#include "masterdata/master_refusal.h"
#include "platform/db/db_error.h"
#include "platform/db/row_set.h"
#include "sales/sale_final_batch.h"
#include "session/server_roles.h"
#include "session/user_store.h"
#include "session_fixture.h"
#include "test_db.h"

namespace {

namespace roles = session::server_roles;

// The statement failed on the server, or changed no row.
bool refused_or_nothing(db::connection& c, const QString& sql) {
    try {
        return c.exec_count(sql) <= 0;
    } catch (const db::db_error&) {
        return true;
    }
}

// The clerk's rights in the users' rows: those of the context the sales stores are given.
QStringList clerk_rights() {
    QStringList out;
    for (const char* book : {"SALE", "KHARID"})
        for (const char* r : {"UPDATEABLE", "DELETEABLE", "UNFINAL", "ARTABAT_UPDATEABLE", "CONTROL_RED", "CONTROL_GREEN",
                              "SODOR_SANAD"})
            out << QStringLiteral("menu_%1_%2").arg(QLatin1String(book), QLatin1String(r)).toLower();
    return out;
}

class server_rights_test : public testing::Test {
protected:
    void SetUp() override {
        if (!test_db::postgres_available()) {
            if (qEnvironmentVariableIsSet("ZAVLIN_TEST_PG_REQUIRED")) GTEST_FAIL() << "no PostgreSQL test cluster";
            GTEST_SKIP() << "no PostgreSQL test cluster (run through scripts/test)";
        }
        database_ = std::make_unique<test_db::scratch_database>(db::backend::postgres);
        admin_ = database_->open();
        db::connection& a = *admin_;
        sale_test::prepare_company(a);
        session_test::create_session_tables(a);
        QStringList more;
        for (const char* t : {"mail_setup", "dabir_adari", "sale_control_center", "sale_control_bazar", "pas_sanad_save",
                              "sale_pas_barg", "carbar_login_fail", "kharid_sanad_save", "kharid_carbar_control"})
            if (!a.table_exists(QString::fromLatin1(t))) more << QString::fromLatin1(t);
        masterdata_test::create_tables(a, more);
        // The office's profile table as the sales fixture makes it lacks the columns of the user's own settings.
        for (const char* col : {"person_add varchar(1000) NOT NULL DEFAULT ''", "alarm_all bigint NOT NULL DEFAULT 0",
                                "attach varchar(1000) NOT NULL DEFAULT ''"})
            a.exec(QStringLiteral("ALTER TABLE dabir_adari ADD COLUMN IF NOT EXISTS ") + QString::fromLatin1(col));
        a.exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'شرکت نمونه'), (2, 'شرکت ديگر')"));
        a.exec(QStringLiteral("INSERT INTO carbar (serial, company, name, pass_word, attach, menu_ability, backup_place) "
                              "VALUES (1, 1, 'admin', 'admin-hash', '', 'menu_amkan_carbar', 'D:/backup')"));
        int radif = 0;
        for (const QString& right : clerk_rights())
            a.exec(QStringLiteral("INSERT INTO carbar (serial, company, name, pass_word, attach, menu_ability, radif) "
                                  "VALUES (2, 1, ?, 'clerk-hash', '', ?, ?)"),
                   {clerk_name(), right, ++radif});
        a.exec(QStringLiteral("INSERT INTO mail_setup (company, mail_server, pass_word) VALUES (1, 'mail.local', 'sealed')"));
        a.exec(QStringLiteral("INSERT INTO dabir_adari (company, name, person_add, attach) VALUES "
                              "(1, 'admin', '', ''), (1, ?, '', '')"),
               {clerk_name()});
        a.exec(QStringLiteral("INSERT INTO sale_control_center (company, carbar, center, active) VALUES (1, ?, '01', 0)"),
               {clerk_name()});
        a.exec(QStringLiteral("INSERT INTO sale_control_bazar (company, carbar, person, active) VALUES (1, ?, '1001', 0)"),
               {clerk_name()});
        a.exec(QStringLiteral("INSERT INTO carbar_control (serial, name, amal, attach, company) VALUES "
                              "(1, 'admin', 'ورود', '', 1)"));
        a.exec(QStringLiteral("INSERT INTO carbar_login_fail (company, name, fails, last_fail) VALUES (1, 'x', 2, 0)"));
        a.exec(QStringLiteral("CREATE SEQUENCE test_numbers"));
        // A final invoice of the company, saved by the administrator, and one of the other company.
        sale_test::writers w;
        ASSERT_EQ(sale_test::save_new(a, w, sale_test::sample_invoice(1)), 1);
        a.exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, final, attach, factor) "
                              "VALUES (2, 1, 1, 1, 'other', '1')"));

        list_password_ = QString::number(QRandomGenerator::system()->generate64(), 36);
        roles::prepare_server(a, list_login(), list_password_);
        roles::prepare_database(a, list_login());
        roles::keep_user_role(a, std::nullopt, {1, clerk_name(), false}, password());
    }
    void TearDown() override {
        if (!admin_) return;
        roles::drop_user_role(*admin_, 1, clerk_name());
        admin_.reset();
        database_.reset();
    }
    QString clerk_name() const { return QStringLiteral("فروشنده ") + database_->params().database; }
    QString list_login() const { return QStringLiteral("zavlin_list_") + database_->params().database; }
    static QString password() { return QStringLiteral("a clerk's pass 1"); }
    std::unique_ptr<db::connection> open_as(const QString& login, const QString& pass) {
        db::connection_params p = database_->params();
        p.login = login;
        p.password = pass;
        return db::connection::open(p);
    }
    std::unique_ptr<db::connection> clerk() { return open_as(roles::user_role(1, clerk_name()), password()); }
    // Every row of the tables a clerk must not change, as the administrator reads them.
    QString everything() {
        QString out;
        for (const char* t : {"sale_book", "sale_book_radif", "carbar", "carbar_report", "carbar_control",
                              "zavlin_sanad_save", "carbar_login_fail", "mail_setup", "dabir_adari",
                              "sale_control_center", "sale_control_bazar", "hasab_sanad", "hasab_sanad_radif"})
            out += admin_->scalar(QStringLiteral("SELECT md5(COALESCE(string_agg(t::text, '|' ORDER BY t::text), '')) "
                                                 "FROM %1 t")
                                      .arg(QString::fromLatin1(t)))
                       .toString();
        return out + admin_->scalar(QStringLiteral("SELECT last_value FROM test_numbers")).toString();
    }

    std::unique_ptr<test_db::scratch_database> database_;
    std::unique_ptr<db::connection> admin_;
    QString list_password_;
};

TEST_F(server_rights_test, a_clerks_own_login_is_refused_every_write_beyond_his_rights) {
    const QString before = everything();
    auto c = clerk();
    const char* writes[] = {
        // The final invoice: its amounts, its state, its lines, its removal, a move to another company.
        "UPDATE sale_book SET final = 0, sum_amount = 1 WHERE company = 1 AND no_sanad = 1 AND serial = 1",
        "UPDATE sale_book SET sum_amount = 1 WHERE company = 1 AND no_sanad = 1 AND serial = 1",
        "UPDATE sale_book SET person = '9' WHERE company = 1 AND serial = 1",
        "UPDATE sale_book SET company = 2 WHERE company = 1",
        "DELETE FROM sale_book WHERE company = 1 AND serial = 1",
        "UPDATE sale_book_radif SET amount = 1, fee = 1 WHERE company = 1 AND serial = 1",
        "DELETE FROM sale_book_radif WHERE company = 1 AND serial = 1",
        // The logs and the sign-in counts.
        "DELETE FROM carbar_control",
        "UPDATE carbar_control SET attach = 'x'",
        "DELETE FROM zavlin_sanad_save",
        "UPDATE zavlin_sanad_save SET amal = 'x'",
        "DELETE FROM carbar_login_fail",
        "UPDATE carbar_login_fail SET fails = 0",
        "INSERT INTO carbar_login_fail (company, name, fails, last_fail) VALUES (1, 'admin', 99, 0)",
        // The administrator's row and the rights.
        "UPDATE carbar SET pass_word = 'x', backup_place = 'a folder of his choice', mail_server = 'evil.example' "
        "WHERE name = 'admin'",
        "UPDATE carbar SET backup_place = 'a folder of his choice' WHERE name = 'admin'",
        "UPDATE carbar SET mail_server = 'evil.example', mail_file_attach1 = '/etc/passwd' WHERE serial = 1",
        "UPDATE carbar SET pass_word = 'x' WHERE serial = 2",
        "UPDATE carbar SET menu_ability = 'MENU_AMKAN_CARBAR' WHERE serial = 2",
        "INSERT INTO carbar (serial, company, name, attach, menu_ability) VALUES (2, 1, 'x', '', 'menu_amkan_carbar')",
        "DELETE FROM carbar_report",
        // The company's shared mail account.
        "UPDATE mail_setup SET mail_server = 'evil.example'",
        "DELETE FROM mail_setup",
        // His own restrictions and a manager's substitute.
        "DELETE FROM sale_control_center",
        "UPDATE sale_control_center SET active = 1",
        "UPDATE sale_control_bazar SET active = 1",
        "UPDATE dabir_adari SET person_add = 'me' WHERE name = 'admin'",
        "DELETE FROM dabir_adari",
        // The other company, and numbers that are not his.
        "INSERT INTO sale_book (company, no_sanad, serial, final, attach, factor) VALUES (2, 1, 2, 0, 'x', '2')",
        "UPDATE sale_book SET attach = 'x' WHERE company = 2",
        "SELECT setval('test_numbers', 99)",
        "SELECT nextval('test_numbers')",
        "SELECT zavlin_sign_in(1, 'x', 2)",
    };
    for (const char* sql : writes) EXPECT_TRUE(refused_or_nothing(*c, QString::fromUtf8(sql))) << sql;
    // Reads: nothing of the other company, no password hash, no server bookkeeping.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE company = 2")).toInt(), 0);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book")).toInt(), 1);
    for (const char* sql : {"SELECT pass_word FROM carbar", "SELECT * FROM server_login", "SELECT * FROM carbar_login_fail"})
        EXPECT_TRUE(refused_or_nothing(*c, QString::fromLatin1(sql)) &&
                    [&] {
                        try {
                            c->scalar(QString::fromLatin1(sql));
                        } catch (const db::db_error&) {
                            return true;
                        }
                        return false;
                    }())
            << sql;
    // What is his: his own settings in his own rows, and a line in the logs.
    EXPECT_EQ(c->exec_count(QStringLiteral("UPDATE carbar SET zarib_resize = 30 WHERE serial = 2")),
              int(clerk_rights().size()));
    EXPECT_EQ(c->exec_count(QStringLiteral("UPDATE dabir_adari SET alarm_all = 1 WHERE name = ?"), {clerk_name()}), 1);
    EXPECT_EQ(c->exec_count(QStringLiteral("INSERT INTO carbar_control (serial, name, amal, attach, company) "
                                           "VALUES (2, 'x', 'ورود', '', 1)")),
              1);
    c->exec(QStringLiteral("UPDATE carbar SET zarib_resize = 25 WHERE serial = 2"));
    c->exec(QStringLiteral("UPDATE dabir_adari SET alarm_all = 0 WHERE name = ?"), {clerk_name()});
    admin_->exec(QStringLiteral("DELETE FROM carbar_control WHERE serial = 2"));
    EXPECT_EQ(everything(), before);

    // The company-list login every client holds: the company names and the count, nothing else.
    auto list = open_as(list_login(), list_password_);
    const char* list_writes[] = {
        "INSERT INTO carbar_login_fail (company, name, fails, last_fail) VALUES (1, 'admin', 99, 0)",
        "DELETE FROM carbar_login_fail",
        "UPDATE carbar_login_fail SET fails = 0",
        "SELECT zavlin_sign_in(1, 'x', 2)",
        "SELECT zavlin_holds('{*}')",
        "UPDATE sale_book SET final = 0",
        "DELETE FROM carbar_control",
        "SELECT COUNT(*) FROM sale_book",
    };
    for (const char* sql : list_writes) {
        bool failed = false;
        try {
            list->exec(QString::fromLatin1(sql));
        } catch (const db::db_error&) {
            failed = true;
        }
        // The clearing call runs but clears nothing: only the user's own login clears his count.
        if (QByteArray(sql).contains("zavlin_sign_in")) continue;
        EXPECT_TRUE(failed) << sql;
    }
    EXPECT_EQ(everything(), before);
}

TEST_F(server_rights_test, the_same_clerk_through_the_stores_does_his_day) {
    auto c = clerk();
    sale_test::writers w;
    // Saves stored final, each with its voucher and its stock slip.
    for (int seed = 2; seed <= 4; ++seed) EXPECT_EQ(sale_test::save_new(*c, w, sale_test::sample_invoice(seed)), seed);
    EXPECT_EQ(admin_->scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE company = 1 AND no_sanad = 1 AND "
                                            "final = 1")).toInt(),
              4);
    const int vouchers = admin_->scalar(QStringLiteral("SELECT COUNT(*) FROM hasab_sanad_radif")).toInt();
    EXPECT_GT(vouchers, 0);
    const auto yes = [](const QString&) { return true; };
    sales::sale_final_batch batch(sale_test::context(*c, nullptr));
    // Takes the last two back with his right; the first stays final.
    ASSERT_TRUE(batch.unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_serial, QStringLiteral("3"),
                                 QStringLiteral("4"), yes));
    // Deletes invoice 3: the later one takes its serial.
    sales::sale_invoice_store store(sale_test::context(*c, &w));
    sales::delete_request r;
    r.loaded = store.identity(3);
    const auto loaded = store.load(3);
    ASSERT_TRUE(loaded);
    r.loaded_factor = loaded->invoice.factor;
    const auto out = store.remove(r, yes);
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    ASSERT_TRUE(out.deleted);
    EXPECT_EQ(admin_->scalar(QStringLiteral("SELECT string_agg(CAST(serial AS text) || ':' || CAST(final AS text), ',' "
                                            "ORDER BY serial) FROM sale_book WHERE company = 1 AND no_sanad = 1"))
                  .toString(),
              QStringLiteral("1:1,2:1,3:0"));
    // And finalises again.
    ASSERT_TRUE(batch.finalise_invoices(sales::final_range::by_serial, QStringLiteral("3"), QStringLiteral("3"), yes));
    EXPECT_EQ(admin_->scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE company = 1 AND no_sanad = 1 AND "
                                            "final = 1")).toInt(),
              3);
    // What he may not do stays refused after his day: the final invoice of the administrator.
    EXPECT_TRUE(refused_or_nothing(*c, QStringLiteral("UPDATE sale_book SET sum_amount = 1 WHERE company = 1 AND serial = 1")));
}

// The purchase settings' purge of the purchase action log under the users' own logins: the log's
// row rule lets a clerk delete rows only while he renumbers documents, so the purge goes through
// the server, which refuses a login without an administration right (nothing removed, no marker,
// no audit row, whatever his client claims) and for an administrator removes his company's rows
// and leaves the marker.
TEST_F(server_rights_test, the_purchase_log_purge_goes_through_the_server_for_an_administrator_only) {
    db::connection& a = *admin_;
    a.exec(QStringLiteral("INSERT INTO kharid_sanad_save (company, no_sanad, sanad, amal) VALUES "
                          "(1, 2, 1, 'x'), (1, 2, 2, 'x'), (2, 2, 1, 'x')"));
    const auto rows = [&](const char* where) {
        return a.scalar(QStringLiteral("SELECT count(*) FROM kharid_sanad_save WHERE %1").arg(QString::fromUtf8(where)))
            .toInt();
    };
    const auto audits = [&] { return a.scalar(QStringLiteral("SELECT count(*) FROM kharid_carbar_control")).toInt(); };
    session_state s;
    {
        auto c = clerk();
        masterdata::master_context ctx = masterdata_test::context(*c);
        ctx.user_serial = 2;
        ctx.user_name = clerk_name();
        s.rights = {QStringLiteral("MENU_KHARID_SETUP")};
        EXPECT_THROW(masterdata::base_data::purge_purchase_action_log(ctx, s), masterdata::master_refusal);
        s.rights = {QStringLiteral("MENU_AMKAN_UPDATEABLE")};  // his client claims the right
        try {
            masterdata::base_data::purge_purchase_action_log(ctx, s);
            ADD_FAILURE() << "purged by a clerk";
        } catch (const masterdata::master_refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral("دسترسي نداريد"));
        }
    }
    EXPECT_EQ(rows("company = 1"), 2);
    EXPECT_EQ(rows("company = 2"), 1);
    EXPECT_EQ(audits(), 0);

    const QString chief = QStringLiteral("مدير ") + database_->params().database;
    const QString chief_password = QStringLiteral("a chief's pass 1");
    a.exec(QStringLiteral("INSERT INTO carbar (serial, company, name, pass_word, attach, menu_ability, radif) "
                          "VALUES (3, 1, ?, 'chief-hash', '', 'MENU_AMKAN_UPDATEABLE', 1)"),
           {chief});
    roles::keep_user_role(a, std::nullopt, {1, chief, false, true}, chief_password);
    struct dropped {
        db::connection& a;
        QString name;
        ~dropped() { roles::drop_user_role(a, 1, name); }
    } drop_chief{a, chief};
    {
        auto c = open_as(roles::user_role(1, chief), chief_password);
        ASSERT_TRUE(roles::signs_in_by_user_role(*c));
        // His own login deletes none of the log's rows by itself.
        EXPECT_TRUE(refused_or_nothing(*c, QStringLiteral("DELETE FROM kharid_sanad_save WHERE company = 1")));
        masterdata::master_context ctx = masterdata_test::context(*c);
        ctx.user_serial = 3;
        ctx.user_name = chief;
        masterdata::base_data::purge_purchase_action_log(ctx, s);
    }
    EXPECT_EQ(rows("company = 1"), 1);
    EXPECT_EQ(a.scalar(QStringLiteral("SELECT count(*) FROM kharid_sanad_save WHERE company = 1 AND amal = ?"),
                       {QStringLiteral("حذف کليه اطلاعات")})
                  .toInt(),
              1);
    EXPECT_EQ(rows("company = 2"), 1);
    EXPECT_EQ(audits(), 1);
}

}  // namespace
