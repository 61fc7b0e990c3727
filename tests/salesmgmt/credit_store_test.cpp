// The credit limits register and the credit approval of documents, on SQLite and PostgreSQL:
// filters, a register save that refuses to overwrite what another user stored, and approvals that
// use up a holder's remaining credit in serial order, figures computed by hand.

#include "salesmgmt/credit_store.h"

#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "salesmgmt/announcement_store.h"
#include "test_db.h"

namespace {

// Fixture shared by the tests below: each starts with three persons, no documents and no
// sale_setup row, so a test inserts the documents and the credit method it needs. The expected
// figures rest on C1's ceiling of 1,000, and the helpers write straight to the tables, past the
// store functions under test.
class credit_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip raised in the base SetUp only ends that function, so without this return the
        // lines below would go on to use a connection that may not be there.
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(), {QStringLiteral("file_person"), QStringLiteral("sale_book"), QStringLiteral("sale_setup"),
                     QStringLiteral("nagad_sanad"), QStringLiteral("nagad_sanad_factor"),
                     QStringLiteral("sale_carbar_control"), QStringLiteral("sale_visitor")});
        // C1 has a ceiling, C2 has none and is of the other no_person kind, and C3 is inactive.
        // C3's family begins with the same letters as C1's, so a family search that ignored the
        // active flag would find two rows.
        person(QStringLiteral("C1"), QStringLiteral("احمدي"), 1, 1000);
        person(QStringLiteral("C2"), QStringLiteral("رضايي"), 2, 0);
        person(QStringLiteral("C3"), QStringLiteral("احمدزاده"), 1, 0, 0);
    }
    void person(const QString& serial, const QString& family, int kind, qint64 atabar, int active = 1) {
        conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, active,"
                                   " atabar, atabar2, atabar3, atabar5, atabar_date) VALUES (1, ?, ?, '', '', ?, ?, ?,"
                                   " 0, 0, 0, '    /  /  ')"),
                    {serial, family, kind, active, atabar});
    }
    // Each document has C1 as buyer and its serial, as text, for factor. The holder, whose credit
    // is charged, is set apart from the buyer; a null holder is stored as empty text, and the
    // agent's holder is empty in each row.
    void document(qint64 serial, qint64 amount, const QString& holder, int no_sanad = 1) {
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, factor, date, person, person_sale,"
                                   " sum_amount_f, by_pass_amount_f, by_pass, batel, tayid, money_ok, person_atabar,"
                                   " person_sale_atabar) VALUES (1, ?, ?, ?, '1403/02/01', 'C1', '', ?, 0, 0, 0, 0, 0, ?,"
                                   " '')"),
                    {serial, no_sanad, QString::number(serial), amount, holder.isNull() ? QStringLiteral("") : holder});
    }
    const salesmgmt::activity_user user{3, QStringLiteral("حسابدار")};
    // Holds the one right that the saves and approvals here need; a default rights_guard() holds
    // none and stands for the user who is refused.
    const rights_guard may_write{QSet<QString>{QStringLiteral("MENU_SALE_UPDATEABLE")}};
};

TEST_P(credit_store_test, register_filters_and_save_that_keeps_other_users_changes) {
    salesmgmt::credit_filter f;
    EXPECT_EQ(salesmgmt::credit_register(conn(), 1, f).size(), 2u);  // C3 is not active
    f.with_amount = true;
    ASSERT_EQ(salesmgmt::credit_register(conn(), 1, f).size(), 1u);
    f = {};
    f.unreal = true;
    EXPECT_EQ(salesmgmt::credit_register(conn(), 1, f).front().person, QStringLiteral("C2"));
    f = {};
    f.family = QStringLiteral("احم");
    EXPECT_EQ(salesmgmt::credit_register(conn(), 1, f).front().person_name, QStringLiteral("احمدي"));

    // The rows as read are kept beside the edited copy, because the save compares them with what
    // the table holds now to notice another user's change.
    const std::vector<salesmgmt::credit_settings> read = salesmgmt::credit_register(conn(), 1, {});
    std::vector<salesmgmt::credit_settings> edited = read;
    // Only C2 is edited. The index relies on the register listing C1 before C2.
    edited[1].atabar = core::money::from_rials(5000000);
    edited[1].atabar2 = -1;
    edited[1].atabar_date = QStringLiteral("1403/01/01");

    // Another user changes C1 meanwhile: the save names C1 and writes nothing.
    conn().exec(QStringLiteral("UPDATE file_person SET atabar = 2000 WHERE serial = 'C1'"));
    // C1 counts as changed although this user did not edit it: it was read with 1,000 and now
    // holds 2,000. The save is all or nothing, so C2's valid edit is held back too and no activity
    // row is logged.
    EXPECT_EQ(salesmgmt::save_credit_register(conn(), 1, may_write, edited, read, user), std::vector<QString>{QStringLiteral("C1")});
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("file_person"), QStringLiteral("atabar = 5000000")), 0);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control")), 0);

    // Without the right to change sales data the settings stay as they are.
    EXPECT_THROW(salesmgmt::save_credit_register(conn(), 1, rights_guard(), edited, {}, user), refusal);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("file_person"), QStringLiteral("atabar = 5000000")), 0);

    // Reading again gives the save a fresh basis. Taking C1's new row into the edited list leaves
    // C2 as the only difference, so the 2,000 of the other user survives the save.
    const std::vector<salesmgmt::credit_settings> again = salesmgmt::credit_register(conn(), 1, {});
    edited[0] = again[0];
    EXPECT_TRUE(salesmgmt::save_credit_register(conn(), 1, may_write, edited, again, user).empty());
    const std::vector<salesmgmt::credit_settings> stored = salesmgmt::credit_register(conn(), 1, {});
    EXPECT_EQ(stored[0].atabar.rials(), 2000);
    EXPECT_EQ(stored[1].atabar.rials(), 5000000);
    EXPECT_EQ(stored[1].atabar2, -1);
    EXPECT_EQ(stored[1].atabar_date, QStringLiteral("1403/01/01"));
    // One save logs one row, however many persons it covers. The spaces around the attach text are
    // part of the stored value, and the equality needs them.
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control"),
                                     QStringLiteral("amal = ? AND attach = ?"),
                                     {QStringLiteral("بروزآوري"), QStringLiteral(" ثبت اعتبارات ")}),
              1);
}

TEST_P(credit_store_test, approvals_use_up_the_buyer_credit_in_serial_order) {
    // C1 may owe 1,000: 600 fits (400 left), 500 no longer fits, 400 fits exactly.
    document(1, 600, QStringLiteral("C1"));
    document(2, 500, QStringLiteral("C1"));
    document(3, 400, QStringLiteral("C1"));
    document(4, 10, QString());  // no holder chosen
    // Kind 3 is a pro-forma, so it is absent from the four rows listed first and appears only when
    // the filter asks for pro-formas.
    document(5, 10, QStringLiteral("C1"), 3);

    salesmgmt::approval_filter f;
    f.date_from = QStringLiteral("1403/01/01");
    f.date_to = QStringLiteral("1403/12/29");
    std::vector<salesmgmt::approval_row> rows = salesmgmt::unapproved_documents(conn(), 1, f);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].person_atabar_name, QStringLiteral("احمدي"));
    EXPECT_EQ(rows[0].amount.rials(), 600);

    // No credit method: nothing is approved.
    conn().exec(QStringLiteral("INSERT INTO sale_setup (company, control_atabar) VALUES (1, 0)"));
    // The result is an optional: without a credit method it holds no list at all, which differs
    // from an empty list, the answer when a method is set but no document qualifies.
    EXPECT_FALSE(salesmgmt::approve_documents(conn(), 1, may_write, rows, user));

    conn().exec(QStringLiteral("UPDATE sale_setup SET control_atabar = 1"));
    // Without the right to change sales data nothing is approved.
    EXPECT_THROW(salesmgmt::approve_documents(conn(), 1, rights_guard(), rows, user), refusal);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"), QStringLiteral("tayid = 1")), 0);
    const auto approved = salesmgmt::approve_documents(conn(), 1, may_write, rows, user);
    ASSERT_TRUE(approved);
    // Document 2 is passed over without using credit: 1,000 - 600 = 400, 500 is too much, and 400
    // then brings the rest to exactly 0. Document 4 has no holder to charge. So 2 and 4 are still
    // listed afterwards.
    EXPECT_EQ(*approved, (std::vector<qint64>{1, 3}));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"), QStringLiteral("tayid = 1")), 2);
    EXPECT_EQ(salesmgmt::unapproved_documents(conn(), 1, f).size(), 2u);

    // With both holders required, a row without an agent holder stays unapproved.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_atabar = 3"));
    EXPECT_TRUE(salesmgmt::approve_documents(conn(), 1, may_write, salesmgmt::unapproved_documents(conn(), 1, f), user)->empty());

    f.pro_forma = true;
    ASSERT_EQ(salesmgmt::unapproved_documents(conn(), 1, f).size(), 1u);
}

TEST_P(credit_store_test, an_approval_writes_only_documents_still_as_they_were_listed) {
    // The three amounts come to 300, well within C1's 1,000, so a lack of credit cannot explain a
    // document left out below.
    document(1, 100, QStringLiteral("C1"));
    document(2, 100, QStringLiteral("C1"));
    document(3, 100, QStringLiteral("C1"));
    conn().exec(QStringLiteral("INSERT INTO sale_setup (company, control_atabar) VALUES (1, 1)"));
    salesmgmt::approval_filter f;
    f.date_from = QStringLiteral("1403/01/01");
    f.date_to = QStringLiteral("1403/12/29");
    const std::vector<salesmgmt::approval_row> rows = salesmgmt::unapproved_documents(conn(), 1, f);
    ASSERT_EQ(rows.size(), 3u);
    // Meanwhile another user raises the amount of 1, approves 2 with another holder, and a delete
    // renumbers: serial 3 now names a document for another buyer.
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount_f = 900 WHERE serial = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book SET tayid = 1, person_atabar = 'C2' WHERE serial = 2"));
    // Holder and amount stay as listed; only the buyer and factor show that serial 3 is now
    // another document, so matching on the serial alone would approve the wrong one.
    conn().exec(QStringLiteral("UPDATE sale_book SET person = 'C2', factor = '4' WHERE serial = 3"));
    const auto approved = salesmgmt::approve_documents(conn(), 1, may_write, rows, user);
    ASSERT_TRUE(approved);
    // Changed documents are left out one by one and the call itself still succeeds, with an empty
    // list.
    EXPECT_TRUE(approved->empty());
    // The one approved row is document 2, approved by the other user, and its holder is still C2
    // rather than the C1 of the stale listing.
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"), QStringLiteral("tayid = 1")), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"), QStringLiteral("person_atabar = 'C2'")), 1);
}

// A database upgraded from an older one may hold the by-pass amount as NULL (the column was added
// without a default): such a document, still as listed, is approved like any other.
TEST_P(credit_store_test, a_document_whose_by_pass_amount_an_older_database_left_empty_is_approved) {
    // Dropping and adding the column again gives one that accepts NULL and has no default,
    // whatever the created table declared.
    conn().exec(QStringLiteral("ALTER TABLE sale_book DROP COLUMN by_pass_amount_f"));
    conn().exec(QStringLiteral("ALTER TABLE sale_book ADD COLUMN by_pass_amount_f NUMERIC(15, 2)"));
    document(1, 100, QStringLiteral("C1"));
    document(2, 100, QStringLiteral("C1"));
    // The document helper writes 0 into this column, so NULL has to be set afterwards. Document 1
    // keeps NULL and document 2 goes back to 0, which puts both forms through the same approval.
    // In SQL a comparison with NULL is never true, so a plain equality check against the listed
    // amount would miss document 1.
    conn().exec(QStringLiteral("UPDATE sale_book SET by_pass_amount_f = NULL"));
    conn().exec(QStringLiteral("UPDATE sale_book SET by_pass_amount_f = 0 WHERE serial = 2"));
    conn().exec(QStringLiteral("INSERT INTO sale_setup (company, control_atabar) VALUES (1, 1)"));
    salesmgmt::approval_filter f;
    f.date_from = QStringLiteral("1403/01/01");
    f.date_to = QStringLiteral("1403/12/29");
    const std::vector<salesmgmt::approval_row> rows = salesmgmt::unapproved_documents(conn(), 1, f);
    ASSERT_EQ(rows.size(), 2u);
    const auto approved = salesmgmt::approve_documents(conn(), 1, may_write, rows, user);
    ASSERT_TRUE(approved);
    EXPECT_EQ(*approved, (std::vector<qint64>{1, 2}));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"), QStringLiteral("tayid = 1")), 2);
}

}  // namespace

// TEST_P only registers the test bodies; without an instantiation of the suite none of them would
// run.
ZAVLIN_BOTH_BACKENDS(credit_store_test);
