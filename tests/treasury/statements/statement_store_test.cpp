// Contractors' statements and the two unsettled lists on SQLite and PostgreSQL: the running balance
// and the checks of a save as tables of cases; the save with its numbering, log and audit rows; a
// failing save leaving nothing; the delete with renumbering of everything that points at later
// statements and its refusals; the finalisation by date; the search; the pictures; and the
// unsettled statements and petty-cash documents against a small company worked out by hand.

#include <gtest/gtest.h>

#include "../../masterdata/masterdata_fixture.h"
#include "../treasury_fixture.h"
#include "library/refusal.h"
#include "platform/db/db_error.h"
#include "platform/db/row_set.h"
#include "test_db.h"
#include "treasury/statements/statement_store.h"
#include "treasury/statements/unsettled_query.h"

using masterdata_test::count;
using namespace treasury;

namespace {

// Turns the UTF-8 bytes of a literal into a QString. The messages below are compared for equality
// with what the code under test returns, so their leading and trailing spaces and the exact
// Persian letters count.
QString q(const char* s) { return QString::fromUtf8(s); }
// A refusal reads as its reason, two carriage returns and then the consequence. The tests compare
// the whole text, so the two parts are joined here just as the store sends them; the delete has
// the same shape with its own consequence.
const QString save_tail = QStringLiteral("\r\r") + q(" ثبت امكان پذير نيست ");
const QString delete_tail = QStringLiteral("\r\r") + q(" حذف امكان پذير نيست ");

// Leaves mandeh and radif at their defaults: the balance comes from fill_running_balance, and the
// line numbers 1, 2 are seen after a save and a load.
statement_line line(const char* name, qint64 debit, qint64 credit) {
    statement_line l;
    l.name = q(name);
    l.debit = debit;
    l.credit = credit;
    return l;
}

// Builds a statement that passes check_statement, distinct for each seed: seed 2 gives number N2,
// amount 2000 and a deduction of 20. Seed 0 would give the amount 0, which the checks refuse, so
// callers start at 1.
statement sample(int seed) {
    statement s;
    // The day runs from 01 to 28 whatever the seed, padded to two digits so that text order is
    // date order: seed 1 gives 1403/02/02, seed 4 gives 05 and seed 28 wraps to 01. The
    // finalisation test relies on these days.
    s.date = QStringLiteral("1403/02/%1").arg(seed % 28 + 1, 2, 10, QLatin1Char('0'));
    s.person = QStringLiteral("1001");
    s.number = QStringLiteral("N%1").arg(seed);
    s.money = 1000 * seed;
    s.lines = {line("هزينه", 100, 0), line("بيمه", 0, 10 * seed)};
    // Filled before the save because later tests read the balance back: for seed 1 the lines hold
    // 100 and then 100 - 10 = 90.
    fill_running_balance(s.lines);
    return s;
}

// Each balance builds on the one above it: 100, then 100 + 50 - 30 = 120, then 120 - 20 = 100. If
// the nameless middle line were skipped, the last would be 80.
TEST(statement_rules, the_running_balance_adds_debits_and_takes_off_credits_down_the_lines) {
    std::vector<statement_line> lines = {line("a", 100, 0), line("", 50, 30), line("c", 0, 20)};
    fill_running_balance(lines);
    EXPECT_EQ(lines[0].mandeh, 100);
    EXPECT_EQ(lines[1].mandeh, 120);  // a line without an item takes part
    EXPECT_EQ(lines[2].mandeh, 100);
}

// Each case starts from a complete statement and spoils it in one way. The second spoils it in
// two, being final and without a date, and expects the message about the final state: that check
// has to run before the look at the fields.
TEST(statement_rules, the_checks_refuse_in_their_order_with_their_messages_and_fields) {
    struct check_case {
        const char* what;
        std::function<void(statement&)> change;
        // Handed to check_statement as an argument of its own, apart from the statement, so a case
        // sets it here and not through its change.
        bool stored_final;
        // Both stay empty for a statement that is accepted. For a refusal the focus names the
        // input to return to; the final state has none, since no field could mend it.
        QString message, focus;
    } const cases[] = {
        {"complete", [](statement&) {}, false, {}, {}},
        {"final comes first", [](statement& s) { s.date = empty_date; }, true, q(" سند قطعي شده ميباشد ") + save_tail, {}},
        {"no date", [](statement& s) { s.date = empty_date; }, false, q(" تاريخ وارد نشده است ") + save_tail, q("MDATE")},
        {"no person", [](statement& s) { s.person = QStringLiteral(" "); }, false, q(" شخص مشخص نشده است ") + save_tail,
         q("person_list")},
        {"amount 0", [](statement& s) { s.money = 0; }, false, q(" مبلغ پيشنهادي وارد نشده است ") + save_tail,
         q("mmoney")},
        {"no number", [](statement& s) { s.number.clear(); }, false, q(" شماره وضعيت مشخص نشده است ") + save_tail,
         q("mnumber")},
        {"no lines", [](statement& s) { s.lines.clear(); }, false, q(" بايد رديف هاي هزينه و کسور وارد گردد ") + save_tail,
         q("SSDBGrid3")},
        {"a line without its item", [](statement& s) { s.lines.push_back(line(" ", 5, 0)); }, false,
         q(" بايد نام متغير هزينه و کسور وارد گردد ") + save_tail, q("SSDBGrid3")},
    };
    for (const auto& c : cases) {
        // A fresh sample for each case, so that what one case cleared is not still missing in the
        // next.
        statement s = sample(1);
        c.change(s);
        // Empty unless a refusal fills them, so the complete case passes by nothing being thrown.
        // Another kind of exception is not caught and fails the test.
        QString message, focus;
        try {
            check_statement(s, c.stored_final);
        } catch (const refusal& r) {
            message = r.message();
            focus = r.focus();
        }
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(focus, c.focus) << c.what;
    }
}

// Runs each TEST_P on the back-ends named at the end of the file, with company 1, its treasury
// tables and two persons. The tests go through store() for the behaviour under test, and write
// rows directly where they need a state the store would not produce, such as a statement without
// lines.
class statement_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip or a fatal failure in the base SetUp leaves just that function, so it has to be
        // asked for here; otherwise the tables would be created on a connection that may not be
        // there.
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        masterdata_test::create_tables(conn(), {QStringLiteral("nagad_sorat"), QStringLiteral("nagad_sorat_radif"),
                                                QStringLiteral("file_person"), QStringLiteral("gharar_sanad"),
                                                QStringLiteral("nagad_tankhah"), QStringLiteral("list_group")});
        // Persons 1001 and 1002 are the ones the documents below name. Code 7777 is left out on
        // purpose: a later test needs a document whose person has no row here.
        conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, char_name, "
                                   "company) VALUES ('1001', 'رضايي', 'علي', '', 1, 'ر', 1), ('1002', 'بهرامي', "
                                   "'مريم', '', 2, 'ب', 1)"));
    }
    // Makes a new store for each call, so what a test reads back comes from the database and not
    // from an object that has just saved it.
    statement_store store() { return statement_store(treasury_test::context(conn())); }
    // An empty identity marks the statement as new; the serial returned is the number the store
    // gave it.
    qint64 save_new(const statement& s) { return store().save(s, {}).serial; }
    // Returns the message of the refusal f throws, or an empty text when f goes through, so
    // comparing with a message also proves that the action was refused. A database error is not
    // caught here and fails the test.
    QString refusal_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const refusal& r) {
            return r.message();
        }
        return {};
    }
    // Without a condition it counts the whole table, the rows of other companies included; a test
    // that adds a second company has to name the company in its condition or reckon with those
    // rows.
    int rows(const char* table, const QString& where = {}, const db::binds& values = {}) {
        return count(conn(), QString::fromLatin1(table), where, values);
    }
    // One treasury line with its settlement row against statement (zavlin) or petty cash (kharid).
    void treasury_line(int kind, qint64 serial, qint64 amount, const char* zavlin, const char* kharid, int situation = 0,
                       const char* date = "1403/03/01", const char* final = "1", int vagozar = 0) {
        // Kinds 3 and 4 are cheques and get a number made of their serial, such as C2; kinds 1 and
        // 2 are cash and keep it empty. Serials count within a kind, so (2, 1) and (4, 1) are two
        // different documents.
        const QString cheque = kind >= 3 ? QStringLiteral("C%1").arg(serial) : QStringLiteral("");
        // Odd kinds are receipts and put the amount in money_res, even kinds are payments and put
        // it in money_pay. A payment of 100 is therefore stored as 0 received and 100 paid.
        conn().exec(QStringLiteral("INSERT INTO nagad_sanad (company, no_sanad, serial, radif, \"no\", \"date\", person, "
                                   "bank, money_res, money_pay, check_hasab, situation, \"final\", batel) VALUES (1, ?, ?, "
                                   "1, ?, ?, '1001', 1, ?, ?, ?, ?, ?, 0)"),
                    {kind, serial, kind <= 2 ? q("نقد") : q("چك"), q(date), kind % 2 ? amount : 0,
                     kind % 2 ? 0 : amount, cheque, situation, q(final)});
        // The settlement row carries the kind plus 4: a cash receipt is 5, a cash payment 6, a
        // received cheque 7 and an issued one 8. The delete test looks for 5 and 6 by these
        // numbers.
        conn().exec(QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, kharid, zavlin, number_check, "
                                   "amount, \"year\", no_kharid_zavlin, vagozar, company) VALUES (?, ?, ?, ?, ?, ?, 0, 0, "
                                   "?, 1)"),
                    {serial, kind + 4, q(kharid), q(zavlin), cheque, amount, vagozar});
    }
};

TEST_P(statement_store_test, new_statements_are_numbered_from_one_and_saved_with_their_lines_log_and_audit_rows) {
    statement s = sample(1);
    // A date that was never set has to come back as empty_date, the form the rest of the code
    // compares with, and not as a null text.
    s.date_begin = QString();
    EXPECT_EQ(save_new(s), 1);
    EXPECT_EQ(save_new(sample(2)), 2);
    const auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->doc.number, QStringLiteral("N1"));
    EXPECT_EQ(loaded->doc.money, 1000);
    EXPECT_EQ(loaded->doc.date_begin, empty_date);
    EXPECT_EQ(loaded->doc.final, 0);
    ASSERT_EQ(loaded->doc.lines.size(), 2u);
    EXPECT_EQ(loaded->doc.lines[0].radif, 1);
    EXPECT_EQ(loaded->doc.lines[1].radif, 2);
    // 100 - 10 = 90, the balance that sample filled in, has survived the save and the load.
    EXPECT_EQ(loaded->doc.lines[1].mandeh, 90);
    // The document log keeps statements under no_sanad 29 with their serial in sanad. The
    // condition on the first statement must find one row although two statements were saved.
    EXPECT_EQ(rows("nagad_sanad_save", QStringLiteral("no_sanad = 29 AND sanad = 1 AND amal = ?"), {q("درج")}), 1);
    EXPECT_EQ(rows("nagad_carbar_control", QStringLiteral("amal = ? AND attach = ?"),
                   {q("درج"), q(" صورت وضعيت به شماره 2")}),
              1);

    // Saving the shown statement replaces its lines completely.
    statement changed = loaded->doc;
    // One line takes the place of two. If the save merged lines instead of replacing them, the
    // second old line would still be there under radif 2.
    changed.lines = {line("ماليات", 0, 40)};
    changed.batel = true;
    // The identity read with the statement makes this an update of serial 1; the table must still
    // hold two statements afterwards.
    store().save(changed, loaded->identity);
    const auto again = store().load(1);
    ASSERT_EQ(again->doc.lines.size(), 1u);
    EXPECT_EQ(again->doc.lines[0].name, q("ماليات"));
    EXPECT_TRUE(again->doc.batel);
    EXPECT_EQ(rows("nagad_sorat"), 2);
    // The same save is recorded under two different words: one in the document log and another in
    // the usage log. A query for one word in the other table finds nothing.
    EXPECT_EQ(rows("nagad_sanad_save", QStringLiteral("sanad = 1 AND amal = ?"), {q("ثبت")}), 1);
    EXPECT_EQ(rows("nagad_carbar_control", QStringLiteral("amal = ?"), {q("بروزآوري")}), 1);
    // Two entries: the first save and the change. The history of statement 1 does not include the
    // row of statement 2.
    EXPECT_EQ(store().history(1).size(), 2u);

    // A save over a statement changed by another user since it was read is refused.
    EXPECT_FALSE(refusal_of([&] { store().save(changed, loaded->identity); }).isEmpty());
    // A final statement is refused.
    conn().exec(QStringLiteral("UPDATE nagad_sorat SET \"final\" = 1 WHERE serial = 2"));
    // Loaded after the flag was set, so the identity is current and the refusal can come only from
    // the final state, not from a change made since reading.
    const auto second = store().load(2);
    EXPECT_EQ(refusal_of([&] { store().save(second->doc, second->identity); }),
              q(" سند قطعي شده ميباشد ") + save_tail);
}

// Covers both ways of saving, new and changed, since the second also has old lines to lose. The
// row that fails is the last one written, so everything before it has to be rolled back.
TEST_P(statement_store_test, a_save_that_fails_part_way_leaves_nothing) {
    save_new(sample(1));
    // Read while saving still works; the failing update needs a valid identity to get as far as
    // its last statement.
    const auto shown = store().load(1);
    treasury_test::refuse_usage_log(conn());  // the last statement of a save fails
    EXPECT_THROW(save_new(sample(2)), db::db_error);
    statement changed = shown->doc;
    changed.lines = {line("ماليات", 0, 40)};
    EXPECT_THROW(store().save(changed, shown->identity), db::db_error);
    // What is left is the first save alone: one statement, its two lines, the first still the old
    // one, and one log row. A replacement that did not roll back would leave a single line with
    // the new item.
    EXPECT_EQ(rows("nagad_sorat"), 1);
    EXPECT_EQ(rows("nagad_sorat_radif"), 2);
    EXPECT_EQ(store().load(1)->doc.lines[0].name, q("هزينه"));
    EXPECT_EQ(rows("nagad_sanad_save"), 1);
}

TEST_P(statement_store_test, a_delete_moves_later_statements_with_their_lines_pictures_logs_and_settlement_rows) {
    // Eight statements, so that deleting number 5 has three later ones to move: 6 becomes 5, 7
    // becomes 6 and 8 becomes 7. The number text N1 to N8 stays with its statement and shows which
    // one moved where.
    for (int seed = 1; seed <= 8; ++seed) save_new(sample(seed));
    // One picture each for statements 5 to 8: one has to go with the deleted statement and three
    // have to move.
    for (int s = 5; s <= 8; ++s) {
        conn().exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (1, ?, 81, 1, "
                                   "?)"),
                    {s, QByteArray("bmp")});
    }
    treasury_line(2, 1, 100, "7", "");  // a cash payment against statement 7
    treasury_line(1, 2, 100, "", "7");  // a petty-cash row of serial 7 stays
    // The settlement row of the payment names statement 7, so 7 cannot be deleted. The message
    // gives the serial of that cash payment, here 1, so that the clerk can find it.
    EXPECT_EQ(refusal_of([&] { store().remove(store().identity(7)); }),
              q(" صورت وضعيت در اسناد پرداخت نقدي به شماره ") + QStringLiteral("1") + q(" داراي گردش ميباشد ") +
                  delete_tail);
    conn().exec(QStringLiteral("UPDATE nagad_sorat SET \"final\" = 1 WHERE serial = 4"));
    EXPECT_EQ(refusal_of([&] { store().remove(store().identity(4)); }), q(" سند قطعي شده ميباشد ") + delete_tail);

    // Number 5 is neither final nor named by a settlement row. That 4 is final and 7 has a payment
    // does not stop the delete, although 7 has to be renumbered.
    store().remove(store().identity(5));
    EXPECT_EQ(store().last_serial(), 7);
    // N6 now answers to serial 5 and N8 to serial 7, so the serials run on without a gap and the
    // next new statement gets 8.
    EXPECT_EQ(store().load(5)->doc.number, QStringLiteral("N6"));
    EXPECT_EQ(store().load(7)->doc.number, QStringLiteral("N8"));
    EXPECT_EQ(rows("nagad_sorat_radif", QStringLiteral("serial = 7")), 2);
    EXPECT_EQ(rows("nagad_sorat_radif", QStringLiteral("serial = 8")), 0);
    // Four pictures less the deleted one; none is left under serial 8, because that of the last
    // statement has moved to 7.
    EXPECT_EQ(rows("pictures", QStringLiteral("no_sanad = 81")), 3);
    EXPECT_EQ(rows("pictures", QStringLiteral("no_sanad = 81 AND sanad = 8")), 0);
    EXPECT_EQ(rows("nagad_sanad_save", QStringLiteral("no_sanad = 29 AND sanad = 7")), 1);
    // Eight saves wrote eight rows and seven remain: the deleted statement's row went with it. The
    // delete itself is found in the usage log instead, under the old number 5.
    EXPECT_EQ(rows("nagad_sanad_save", QStringLiteral("no_sanad = 29")), 7);
    // The payment pointed at statement 7, which is now 6, so its row has to follow. The petty-cash
    // row checked next also holds a 7, but in kharid, and must not be touched.
    EXPECT_EQ(rows("nagad_sanad_factor", QStringLiteral("no_sanad = 6 AND zavlin = '6'")), 1);
    EXPECT_EQ(rows("nagad_sanad_factor", QStringLiteral("no_sanad = 5 AND kharid = '7'")), 1);
    EXPECT_EQ(rows("nagad_carbar_control", QStringLiteral("amal = ? AND attach = ?"),
                   {q("حذف"), q(" صورت وضعيت به شماره سند 5")}),
              1);
}

// Statements are written, deleted and finalised only by a clerk holding the treasury right to do so.
TEST_P(statement_store_test, statements_are_saved_and_deleted_only_with_their_rights) {
    save_new(sample(1));
    // Builds a store whose context differs from the usual one in its rights alone, so a refusal
    // cannot have another cause. Identities are read through the unrestricted store().
    const auto clerk = [&](const char* right) {
        treasury_context x = treasury_test::context(conn());
        x.rights = rights_guard({QLatin1String(right)});
        return statement_store(x);
    };
    const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    EXPECT_EQ(refusal_of([&] { clerk("MENU_NAGAD_DELETEABLE").save(sample(2), {}); }), no_right);
    // An update of statement 1 with the contents of seed 3. Had it gone through, the number would
    // read N3, which is why N1 is looked for at the end.
    EXPECT_EQ(refusal_of([&] { clerk("MENU_NAGAD_DELETEABLE").save(sample(3), store().identity(1)); }), no_right);
    EXPECT_EQ(refusal_of([&] { clerk("MENU_NAGAD_UPDATEABLE").remove(store().identity(1)); }), no_right);
    // The range takes in the sample's date, so a run that was not refused would have marked
    // statement 1 as final.
    EXPECT_EQ(refusal_of([&] {
                  clerk("MENU_NAGAD_DELETEABLE").finalise(QStringLiteral("1300/01/01"), QStringLiteral("1499/12/29"));
              }),
              no_right);
    EXPECT_EQ(rows("nagad_sorat", QStringLiteral("\"final\" = 1")), 0);
    EXPECT_EQ(rows("nagad_sorat"), 1);
    EXPECT_EQ(store().load(1)->doc.number, QStringLiteral("N1"));
    EXPECT_EQ(rows("nagad_sanad_save"), 1);
}

TEST_P(statement_store_test, finalisation_marks_the_range_inclusively_with_one_log_row_each_and_one_audit_row) {
    // With no statements the last final one is serial 0 with an empty date, and the proposed range
    // is empty at both ends.
    EXPECT_EQ(store().last_final(), std::make_pair(qint64(0), empty_date));
    EXPECT_EQ(store().finalise_range(), std::make_pair(empty_date, empty_date));
    for (int seed = 1; seed <= 4; ++seed) save_new(sample(seed));  // dated 1403/02/02 .. 05
    // A cancelled statement is finalised like the others: number 3 is among the two marked below.
    conn().exec(QStringLiteral("UPDATE nagad_sorat SET batel = 1 WHERE serial = 3"));
    // Another company's statement dated inside the range. It must neither widen the proposed range
    // nor be marked.
    conn().exec(QStringLiteral("INSERT INTO nagad_sorat (serial, \"date\", company, \"final\") VALUES (1, "
                               "'1403/02/03', 2, 0)"));
    EXPECT_EQ(store().finalise_range(), std::make_pair(QStringLiteral("1403/02/02"), QStringLiteral("1403/02/05")));
    // An empty end date sorts before a begin date, so it meets the same refusal as a range turned
    // the wrong way round.
    EXPECT_EQ(refusal_of([&] { store().finalise(QStringLiteral("1403/02/05"), empty_date); }),
              q(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ") + QStringLiteral("\r\r") + q(" لطفا تصحيح نماييد "));
    // Both ends belong to the range: statement 2 is dated on the 3rd and statement 3 on the 4th,
    // while 1 (the 2nd) and 4 (the 5th) lie outside. The result is the number of statements
    // marked.
    EXPECT_EQ(store().finalise(QStringLiteral("1403/02/03"), QStringLiteral("1403/02/04")), 2);
    // Counted over both companies, so 2 also shows that the other company's statement of the 3rd
    // was left open.
    EXPECT_EQ(rows("nagad_sorat", QStringLiteral("\"final\" = 1")), 2);
    EXPECT_EQ(rows("nagad_sorat", QStringLiteral("\"final\" = 1 AND serial IN (2, 3) AND company = 1")), 2);
    EXPECT_EQ(rows("nagad_sanad_save", QStringLiteral("amal = ? AND sanad = 3"), {q("قطعي")}), 1);
    EXPECT_EQ(rows("nagad_carbar_control", QStringLiteral("amal = ? AND attach = ?"),
                   {q("قطعي نمودن"), q(" صورت وضعيت از تاريخ 1403/02/03 تا تاريخ 1403/02/04")}),
              1);
    EXPECT_EQ(store().last_final(), std::make_pair(qint64(3), QStringLiteral("1403/02/04")));
    // Once something is final, the proposed range begins at the last final date, the 4th, and no
    // longer at the first statement: number 1 of the 2nd is still open but lies before it.
    EXPECT_EQ(store().finalise_range(), std::make_pair(QStringLiteral("1403/02/04"), QStringLiteral("1403/02/05")));
    // A run over final statements only writes its audit row.
    EXPECT_EQ(store().finalise(QStringLiteral("1403/02/03"), QStringLiteral("1403/02/04")), 0);
    EXPECT_EQ(rows("nagad_carbar_control", QStringLiteral("amal = ?"), {q("قطعي نمودن")}), 2);
}

TEST_P(statement_store_test, the_search_lists_each_statement_once_and_never_one_without_lines) {
    save_new(sample(1));
    statement two = sample(2);
    // Both lines match the search below, 500 and 600 being at least 400. A plain join with the
    // lines would list statement 2 twice.
    two.lines = {line("بيمه", 0, 500), line("بيمه", 0, 600)};
    save_new(two);
    conn().exec(QStringLiteral("INSERT INTO nagad_sorat (serial, \"date\", \"number\", company) VALUES (3, "
                               "'1403/02/09', 'N3', 1)"));
    statement_search f;
    f.item = q("بيمه");
    // Statement 1 has the same item with a deduction of 10, so this lower limit is what keeps it
    // out.
    f.credit_from = 400;
    const db::row_set found = store().search(f);
    ASSERT_EQ(found.record_count(), 1);
    EXPECT_EQ(found.value_at(0, 0).toLongLong(), 2);
    // With no condition the two statements with lines are listed; N3, which has none, stays out
    // even when its own number is asked for.
    EXPECT_EQ(store().search(statement_search{}).record_count(), 2);
    statement_search by_number;
    by_number.number = QStringLiteral("N3");
    EXPECT_EQ(store().search(by_number).record_count(), 0);

    // A remark is looked for as typed: "%" and "_" stand for themselves.
    conn().exec(QStringLiteral("UPDATE nagad_sorat SET attach = ? WHERE serial = ?"), {q("عادي 500"), 1});
    conn().exec(QStringLiteral("UPDATE nagad_sorat SET attach = ? WHERE serial = ?"), {q("50% پيش"), 2});
    // Each text is looked for anywhere in the remark. As a pattern, "50%" would also find the 500
    // of statement 1 and "5_0" would match that 500; taken literally, the first finds statement 2
    // alone and the second nothing. The serials have to come in rising order.
    const std::pair<QString, std::vector<qint64>> remarks[] = {
        {q("50"), {1, 2}}, {q("50%"), {2}}, {q("5_0"), {}}, {q("پيش"), {2}}};
    for (const auto& [typed, serials] : remarks) {
        statement_search by_remark;
        by_remark.attach = typed;
        const db::row_set r = store().search(by_remark);
        std::vector<qint64> got;
        for (int i = 0; i < r.record_count(); ++i) got.push_back(r.value_at(i, 0).toLongLong());
        EXPECT_EQ(got, serials) << typed.toStdString();
    }
}

TEST_P(statement_store_test, pictures_are_kept_replaced_and_deleted_with_renumbering) {
    save_new(sample(1));
    const documents::document_identity id = store().identity(1);
    EXPECT_EQ(store().keep_picture(id, 1, QByteArray("one")), 1);  // over a missing picture: picture 1
    // Position 0 adds a picture behind the last one, so this and the next become 2 and 3, while a
    // position already filled is replaced and keeps its number.
    EXPECT_EQ(store().keep_picture(id, 0, QByteArray("two")), 2);
    EXPECT_EQ(store().keep_picture(id, 0, QByteArray("three")), 3);
    EXPECT_EQ(store().keep_picture(id, 2, QByteArray("TWO")), 2);
    EXPECT_EQ(store().picture(1, 2), QByteArray("TWO"));
    // Removing the second of three moves the third down, so "three" is now picture 2 and the
    // numbers stay without a gap.
    store().remove_picture(id, 2);
    EXPECT_EQ(store().picture_count(1), 2);
    EXPECT_EQ(store().picture(1, 2), QByteArray("three"));
    // A statement moved by another user's delete takes no picture.
    documents::document_identity stale = id;
    // The serial still fits, only the stamp differs: the serial alone must not be enough, since
    // after a delete it may belong to another statement.
    stale.stamp = QByteArray("x");
    EXPECT_FALSE(refusal_of([&] { store().keep_picture(stale, 0, QByteArray("four")); }).isEmpty());
    EXPECT_EQ(store().picture_count(1), 2);
}

// The unsettled statements up to 1403/06/31, worked out by hand:
//   1: 1,000,000 − deductions 100,000, paid 600,000 cash + 300,000 collected cheque → 0 (settled)
//   2:   500,000 − deductions  50,000, paid 200,000 cash; a cheque received in the box 100,000
//        (counts only with the notes); a returned cheque never counts; a cash payment not final
//        and one dated after the date never count → 250,000 (350,000 with the notes)
//   3: final without lines, 4: not final, 5: cancelled → never listed
//   6: 300,000 − 0, a received cheque passed on to the contractor (state 7, endorsee's row) 400,000
//      paid → −100,000
TEST_P(statement_store_test, the_unsettled_statements_and_their_sums_match_the_hand_worked_list) {
    // Written directly, because the states needed here, final without lines or cancelled and
    // final, are set more simply in the row than through the store. The arguments give final
    // before batel, the statement binds them the other way round.
    auto header = [&](qint64 serial, qint64 money, int final, int batel) {
        conn().exec(QStringLiteral("INSERT INTO nagad_sorat (serial, \"date\", person, \"number\", money, company, "
                                   "batel, \"final\", gharar) VALUES (?, '1403/02/01', '1001', ?, ?, 1, ?, ?, 'Q1')"),
                    {serial, QStringLiteral("N%1").arg(serial), money, batel, final});
    };
    // Gives a statement two lines on purpose: if payments were joined to lines before summing,
    // each would count twice and statement 2 would show 400,000 paid. The debit of 10 takes no
    // part in the balance; only the credit is deducted.
    auto lines = [&](qint64 serial, qint64 credit) {
        conn().exec(QStringLiteral("INSERT INTO nagad_sorat_radif (serial, name, debit, credit, mandeh, company, radif) "
                                   "VALUES (?, 'x', 10, ?, 0, 1, 1), (?, 'y', 0, 0, 0, 1, 2)"),
                    {serial, credit, serial});
    };
    header(1, 1000000, 1, 0), lines(1, 100000);
    header(2, 500000, 1, 0), lines(2, 50000);
    header(3, 700000, 1, 0);
    header(4, 700000, 0, 0), lines(4, 0);
    header(5, 700000, 1, 1), lines(5, 0);
    header(6, 300000, 1, 0), lines(6, 0);
    treasury_line(2, 1, 600000, "1", "");
    // An issued cheque in state 3 counts as paid: 600,000 + 300,000 covers 1,000,000 - 100,000
    // exactly, which settles statement 1.
    treasury_line(4, 1, 300000, "1", "", 3);
    treasury_line(2, 2, 200000, "2", "");
    treasury_line(3, 1, 100000, "2", "", 1);
    treasury_line(3, 2, 900000, "2", "", 4);
    treasury_line(2, 3, 1000, "2", "", 0, "1403/03/01", "0");
    treasury_line(2, 4, 1000, "2", "", 0, "1403/07/01");
    // Kind 3 stores its amount as received, yet with state 7 and vagozar 1 it counts as a payment
    // to the contractor. 300,000 - 400,000 leaves -100,000: an overpaid statement is open too, not
    // settled.
    treasury_line(3, 3, 400000, "6", "", 7, "1403/03/01", "1", 1);

    unsettled_options o;
    o.date_to = QStringLiteral("1403/06/31");
    const unsettled_list open = run_unsettled_statements(conn(), 1, o, false);
    ASSERT_EQ(open.rows.record_count(), 2);
    EXPECT_EQ(open.rows.value_at(0, QStringLiteral("serial")).toLongLong(), 2);
    EXPECT_EQ(open.rows.value_at(0, QStringLiteral("credit")).toLongLong(), 50000);
    EXPECT_EQ(open.rows.value_at(0, QStringLiteral("sum_pay")).toLongLong(), 200000);
    EXPECT_EQ(open.rows.value_at(0, QStringLiteral("sum_res")).toLongLong(), 0);
    EXPECT_EQ(open.rows.value_at(0, QStringLiteral("sum_mandeh")).toLongLong(), 250000);
    EXPECT_EQ(open.rows.value_at(0, QStringLiteral("person_name")).toString(), q("رضايي علي"));
    EXPECT_EQ(open.rows.value_at(1, QStringLiteral("sum_mandeh")).toLongLong(), -100000);
    // The totals cover the listed rows, without the settled statement 1: 500,000 + 300,000 =
    // 800,000 in amounts, 200,000 + 400,000 = 600,000 paid and 250,000 - 100,000 = 150,000 open.
    EXPECT_EQ(open.totals.money, 800000);
    EXPECT_EQ(open.totals.pay, 600000);
    EXPECT_EQ(open.totals.mandeh, 150000);

    const unsettled_list settled = run_unsettled_statements(conn(), 1, o, true);
    ASSERT_EQ(settled.rows.record_count(), 1);
    EXPECT_EQ(settled.rows.value_at(0, QStringLiteral("serial")).toLongLong(), 1);
    EXPECT_EQ(settled.rows.value_at(0, QStringLiteral("sum_pay")).toLongLong(), 900000);
    // The initial-letter list filters the whole calculation, settled and open alike, by serial.
    for (const unsettled_list* l : {&open, &settled}) {
        ASSERT_EQ(l->every_row.record_count(), 3);
        const qint64 serials[] = {1, 2, 6};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(l->every_row.value_at(i, QStringLiteral("serial")).toLongLong(), serials[i]);
        EXPECT_EQ(l->every_row.value_at(1, QStringLiteral("sum_mandeh")).toLongLong(), 250000);
    }

    o.with_notes = true;
    // The cheque in the box is money received, so it raises what is owed: 250,000 + 100,000.
    EXPECT_EQ(run_unsettled_statements(conn(), 1, o, false).rows.value_at(0, QStringLiteral("sum_mandeh")).toLongLong(),
              350000);
    o.with_notes = false;
    o.person = QStringLiteral("1002");
    EXPECT_EQ(run_unsettled_statements(conn(), 1, o, false).rows.record_count(), 0);

    // The treasury lines of statement 2, by date: the cash payment only (the box cheque needs
    // the notes, the returned cheque never shows).
    o.person.clear();
    const db::row_set lines2 = run_statement_treasury(conn(), 1, 2, o, 1403);
    // The payment that is not final and the one dated in month 07 are left out here as well, so
    // the rows shown add up to the 200,000 of the list.
    ASSERT_EQ(lines2.record_count(), 1);
    EXPECT_EQ(lines2.value_at(0, QStringLiteral("sum_pay")).toLongLong(), 200000);
    EXPECT_EQ(lines2.value_at(0, QStringLiteral("year_sanad")).toInt(), 1403);
    // The account is bank, branch and number, each part in its place (the cash box has no branch).
    EXPECT_EQ(lines2.value_at(0, QStringLiteral("bank_name")).toString(), q("صندوق,,1"));
    o.with_notes = true;
    const db::row_set with_notes = run_statement_treasury(conn(), 1, 2, o, 1403);
    ASSERT_EQ(with_notes.record_count(), 2);
    EXPECT_EQ(with_notes.value_at(1, QStringLiteral("situation_name")).toString(), q("چک نزد صندوق"));
    EXPECT_EQ(run_statement_lines(conn(), 1, 2).record_count(), 2);
}

// Petty cash up to 1403/06/31: document 1 (two lines 300,000 + 200,000, paid to the holder
// 500,000 in cash) → 0; document 2 (100,000, received back 20,000) → 120,000; document 3 is not
// final and document 4 belongs to another kind.
TEST_P(statement_store_test, the_petty_cash_documents_and_their_settlement_rows_match_the_hand_worked_list) {
    // Rows with the same serial are the lines of one document: the two calls for serial 1 make one
    // document of 500,000, not two.
    auto advance = [&](qint64 serial, qint64 money, int final, const char* kind) {
        conn().exec(QStringLiteral("INSERT INTO nagad_tankhah (serial, person, \"date\", money, barg, \"final\", batel, "
                                   "no_tankhah, company) VALUES (?, '1002', '1403/02/01', ?, 1, ?, 0, ?, 1)"),
                    {serial, money, final, q(kind)});
    };
    advance(1, 300000, 1, "جاري");
    advance(1, 200000, 1, "جاري");
    advance(2, 100000, 1, "جاري");
    advance(3, 100000, 0, "جاري");
    advance(4, 50000, 1, "سفر");
    treasury_line(2, 1, 500000, "", "1");
    treasury_line(1, 1, 20000, "", "2");
    treasury_line(1, 2, 99, "2", "2");  // a row naming a statement too is not a petty-cash settlement row

    unsettled_options o;
    o.date_to = QStringLiteral("1403/06/31");
    o.no_tankhah = q("جاري");
    // The last argument chooses the documents: -1 takes both sorts, 1 the settled ones and 0 the
    // open ones.
    const unsettled_list all = run_unsettled_petty_cash(conn(), 1, o, -1);
    ASSERT_EQ(all.rows.record_count(), 2);
    EXPECT_EQ(all.rows.value_at(0, QStringLiteral("sum_money")).toLongLong(), 500000);
    EXPECT_EQ(all.rows.value_at(0, QStringLiteral("sum_pay")).toLongLong(), 500000);
    EXPECT_EQ(all.rows.value_at(0, QStringLiteral("sum_mandeh")).toLongLong(), 0);
    // The sum takes in the 99 of the row that also names a statement: 20,000 + 99 = 20,099, which
    // makes the balance 100,000 + 20,099 = 120,099. The settlement rows of document 2, read at the
    // end, are counted without it.
    EXPECT_EQ(all.rows.value_at(1, QStringLiteral("sum_res")).toLongLong(), 20099);
    EXPECT_EQ(all.rows.value_at(1, QStringLiteral("sum_mandeh")).toLongLong(), 120099);
    EXPECT_EQ(all.totals.money, 600000);
    EXPECT_EQ(all.totals.mandeh, 120099);
    EXPECT_EQ(run_unsettled_petty_cash(conn(), 1, o, 1).rows.record_count(), 1);
    const unsettled_list open = run_unsettled_petty_cash(conn(), 1, o, 0);
    ASSERT_EQ(open.rows.record_count(), 1);
    EXPECT_EQ(open.rows.value_at(0, QStringLiteral("serial")).toLongLong(), 2);
    ASSERT_EQ(open.every_row.record_count(), 2);  // the letter list's rows: the settled one too
    EXPECT_EQ(open.every_row.value_at(0, QStringLiteral("sum_mandeh")).toLongLong(), 0);

    const db::row_set rows1 = run_petty_cash_settlements(conn(), 1, 1);
    ASSERT_EQ(rows1.record_count(), 1);
    EXPECT_EQ(rows1.value_at(0, QStringLiteral("babat")).toString(), q("پرداخت نقدي"));
    EXPECT_EQ(rows1.value_at(0, QStringLiteral("money_res")).toLongLong(), 500000);  // the holder's side
    EXPECT_EQ(rows1.value_at(0, QStringLiteral("money_pay")).toLongLong(), 0);
    EXPECT_EQ(run_petty_cash_settlements(conn(), 1, 2).record_count(), 1);
}

// A statement or petty-cash document whose person has no `file_person` row stays in its list and
// in the totals, with its person's code and an empty name.
TEST_P(statement_store_test, documents_whose_person_row_is_missing_stay_in_the_lists_and_their_totals) {
    conn().exec(QStringLiteral("INSERT INTO nagad_sorat (serial, \"date\", person, \"number\", money, company, batel, "
                               "\"final\", gharar) VALUES (1, '1403/02/01', '1001', 'N1', 400000, 1, 0, 1, ''), "
                               "(2, '1403/02/01', '7777', 'N2', 300000, 1, 0, 1, '')"));
    // Statement 2 has a deduction of 50,000, so 250,000 of its 300,000 stays open. With the
    // 400,000 of statement 1 that gives the total of 650,000; dropping the unknown person would
    // leave 400,000.
    conn().exec(QStringLiteral("INSERT INTO nagad_sorat_radif (serial, name, debit, credit, mandeh, company, radif) "
                               "VALUES (1, 'x', 0, 0, 0, 1, 1), (2, 'y', 0, 50000, 0, 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO nagad_tankhah (serial, person, \"date\", money, barg, \"final\", batel, "
                               "no_tankhah, company) VALUES (1, '1002', '1403/02/01', 100000, 1, 1, 0, '', 1), "
                               "(2, '7777', '1403/02/01', 60000, 2, 1, 0, '', 1)"));
    unsettled_options o;
    o.date_to = QStringLiteral("1403/06/31");

    const unsettled_list statements = run_unsettled_statements(conn(), 1, o, false);
    ASSERT_EQ(statements.rows.record_count(), 2);
    EXPECT_EQ(statements.rows.value_at(1, QStringLiteral("serial")).toLongLong(), 2);
    EXPECT_EQ(statements.rows.value_at(1, QStringLiteral("person")).toString(), QStringLiteral("7777"));
    EXPECT_EQ(statements.rows.value_at(1, QStringLiteral("person_name")).toString(), QString());
    EXPECT_EQ(statements.rows.value_at(1, QStringLiteral("sum_mandeh")).toLongLong(), 250000);
    EXPECT_EQ(statements.totals.money, 700000);
    EXPECT_EQ(statements.totals.mandeh, 650000);
    // The filter compares the code on the document itself, so it also finds a person who has no
    // row of his own.
    o.person = QStringLiteral("7777");
    EXPECT_EQ(run_unsettled_statements(conn(), 1, o, false).rows.record_count(), 1);
    // The same options serve the petty-cash list next, which would otherwise show document 2
    // alone.
    o.person.clear();

    const unsettled_list petty = run_unsettled_petty_cash(conn(), 1, o, -1);
    ASSERT_EQ(petty.rows.record_count(), 2);
    EXPECT_EQ(petty.rows.value_at(1, QStringLiteral("serial")).toLongLong(), 2);
    EXPECT_EQ(petty.rows.value_at(1, QStringLiteral("person")).toString(), QStringLiteral("7777"));
    EXPECT_EQ(petty.rows.value_at(1, QStringLiteral("person_name")).toString(), QString());
    EXPECT_EQ(petty.totals.money, 160000);
    EXPECT_EQ(petty.totals.mandeh, 160000);
}

// Supplies the back-ends as parameters; a TEST_P without such an instantiation has nothing to run
// on. A new fixture needs its own line.
ZAVLIN_BOTH_BACKENDS(statement_store_test);

}  // namespace
