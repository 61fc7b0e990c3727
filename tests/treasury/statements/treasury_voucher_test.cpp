// The treasury voucher on a small company, on both back-ends: the lines of each treasury kind,
// cheque state and pattern computed by hand, the summary, and the post with its marks, its
// refusal of an unbalanced draft and a failing post that leaves nothing.

#include <gtest/gtest.h>

#include <QSet>
#include <functional>

#include "../../accounting/sales_voucher_fixture.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
#include "platform/db/row_set.h"
#include "test_db.h"
#include "treasury/statements/treasury_voucher.h"

using masterdata_test::count;
using vouchers_test::insert;
using namespace treasury;

namespace {

// Persian texts stand in the source as UTF-8. They are compared letter by letter with the
// descriptions and messages produced, so a look-alike letter or a missing space makes a test fail.
QString q(const char* s) { return QString::fromUtf8(s); }

// One voucher line as worked out by hand: the account with its group and number, the detail code,
// and the two sides in rials. An empty account or detail is an expectation too, not a field left
// open.
struct expected_line {
    const char* account;
    const char* detail;
    qint64 debit, credit;
};

// Compares the draft with the list in order, so the sequence of the lines is tested along with
// their amounts. A wrong count ends this function before the loop can read past the shorter list,
// but the calling test goes on.
void expect_lines(const std::vector<accounting::draft_row>& rows, const std::vector<expected_line>& want) {
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        EXPECT_EQ(rows[i].num_hasab, q(want[i].account));
        EXPECT_EQ(rows[i].number5, q(want[i].detail));
        EXPECT_EQ(rows[i].debit.rials(), want[i].debit);
        EXPECT_EQ(rows[i].credit.rials(), want[i].credit);
    }
}

// Treasury account 2: bank 110-01/8001, cheques at the box 111-01/8002, in collection
// 112-01/8003, returned 113-01/8004, payable 210-01/8005. Persons 10 (5001) and 20 (5002).
voucher_lookups lookups() {
    voucher_lookups l;
    l.person_detail.insert(q("10"), q("5001"));
    l.person_detail.insert(q("20"), q("5002"));
    // Filled by position, in pairs of account and detail: bank, cheques at the box, in collection,
    // returned, payable. Two swapped pairs would still compile and would show only as wrong
    // accounts in the expected lines.
    l.banks.insert(2, bank_accounts{q("110-01"), q("8001"), q("111-01"), q("8002"), q("112-01"), q("8003"), q("113-01"),
                                    q("8004"), q("210-01"), q("8005")});
    return l;
}

// A cash document of person 10 through treasury account 2. The side is chosen by the amount that
// is not 0: (1000, 0) is a receipt and (0, 500) a payment. The remaining values are there to be
// found again in the description and the slip number.
voucher_source_row cash(qint64 serial, qint64 res, qint64 pay) {
    voucher_source_row r;
    r.no = q("نقد");
    r.serial = serial;
    r.money_res = core::money::from_rials(res);
    r.money_pay = core::money::from_rials(pay);
    r.person = q("10");
    r.hasab_finding = q("101-01");
    r.bank = 2;
    r.babat = q("بابت");
    r.barg = 7;
    r.date = q("1402/05/10");
    r.fish = q("F9");
    return r;
}

// Starts from the cash row and replaces what makes it a cheque. A received one has 900 in
// money_res, its number in check_hasab and pos 2; an issued one has 900 in money_pay, its number
// in number_check and pos 0.
voucher_source_row cheque(qint64 serial, bool received, int state) {
    voucher_source_row r = cash(serial, received ? 900 : 0, received ? 0 : 900);
    r.no = q("چک");
    r.pos = received ? 2 : 0;
    r.check_hasab = received ? q("CH1") : QString();
    r.number_check = received ? QString() : q("PAY1");
    r.situation = state;
    r.situation_code = state;
    // Comes back in the source key, where it tells one recorded state of a cheque from another.
    r.radif = 3;
    r.resead_date = q("1402/08/01");
    // The second person, his account and the second description belong to a cheque passed on. In
    // states 7 and 8 the lines use 103-01 and 5002 from here instead of 101-01 and 5001.
    r.person_trans = q("20");
    r.hasab_finding_vaghozar = q("103-01");
    r.babat_trans = q("واگذاري");
    return r;
}

}  // namespace

TEST(treasury_voucher_build, cash_documents_with_and_without_slips) {
    voucher_lookups l = lookups();
    // Slips are filed under serial and kind together, since the two count separately: (2, 1) is
    // receipt 2 and (3, 2) is payment 3. The slips add up to their documents, 600 + 400 = 1000 and
    // 300 + 200 = 500; the bank's line shows the whole and the slips the parts.
    l.slips[voucher_lookups::slip_key(2, 1)] = {{q("10"), core::money::from_rials(600), {}},
                                                {q("20"), core::money::from_rials(400), {}}};
    l.slips[voucher_lookups::slip_key(3, 2)] = {{q("10"), {}, core::money::from_rials(300)},
                                                {q("20"), {}, core::money::from_rials(200)}};
    const treasury_draft d =
        build_treasury_draft({cash(1, 1000, 0), cash(2, 1000, 0), cash(3, 0, 500), cash(4, 0, 0)}, l, 1, 3);
    // Four documents give 2 + 3 + 3 + 2 = 10 lines. A receipt debits the bank first and then
    // credits the payers, a payment debits the person first and then credits the bank.
    expect_lines(d.rows, {{"110-01", "8001", 1000, 0},
                          {"101-01", "5001", 0, 1000},
                          // receipt with two slips: the bank takes the whole, each payer his slip
                          {"110-01", "8001", 1000, 0},
                          {"101-01", "5001", 0, 600},
                          {"101-01", "5002", 0, 400},
                          // payment with two slips: the bank's line behind the first slip's
                          {"101-01", "5001", 300, 0},
                          {"110-01", "8001", 0, 500},
                          {"101-01", "5002", 200, 0},
                          // neither received nor paid: a payment of 0
                          {"101-01", "5001", 0, 0},
                          {"110-01", "8001", 0, 0}});
    // Put together from the row's own text, its serial, its page and its date. The next check
    // finds the slip number F9 in the line's cheque field, as pattern 1 wants it.
    EXPECT_EQ(d.rows[0].desc, q("بابت سريال 1 برگه 7 مورخ 1402/05/10"));
    EXPECT_EQ(d.rows[0].check, q("F9"));
    EXPECT_EQ(d.rows[0].no_nagad, 1);
    EXPECT_EQ(d.rows[5].no_nagad, 2);
    // The two parts of 110-01, cut at the dash, are kept beside the full account number.
    EXPECT_EQ(d.rows[0].number3, q("110"));
    EXPECT_EQ(d.rows[0].number4, q("01"));
    // One key per document without slips, one per slip otherwise.
    ASSERT_EQ(d.keys.size(), 6u);
    // Documents 1 and 4 give one key each, 2 and 3 one for each of their slips: 1 + 2 + 2 + 1 = 6.
    // The keys of one document are alike, so marking a source has to bear being asked twice.
    EXPECT_EQ(d.keys[0], (source_key{1, 1, 0, 0, 0, {}}));
    EXPECT_EQ(d.keys[1].nagad, 2);
    EXPECT_EQ(d.keys[2].nagad, 2);
    EXPECT_EQ(d.keys[3], (source_key{3, 2, 0, 0, 0, {}}));
}

TEST(treasury_voucher_build, received_cheque_states_in_patterns_one_and_two) {
    struct state_case {
        int state;
        int pattern;
        std::vector<expected_line> lines;
    };
    // Pattern 2 differs in the detail code: on the box and collection lines of states 1 to 3 the
    // person's 5001 stands in place of 8002 or 8003. The bank keeps 8001, the returned cheques
    // 8004, and a cheque passed on in state 7 the box's 8002. States 0 and 5 give no lines.
    const std::vector<state_case> cases = {
        {1, 1, {{"101-01", "5001", 0, 900}, {"111-01", "8002", 900, 0}}},
        {1, 2, {{"101-01", "5001", 0, 900}, {"111-01", "5001", 900, 0}}},
        {2, 1, {{"112-01", "8003", 900, 0}, {"111-01", "8002", 0, 900}}},
        {2, 2, {{"112-01", "5001", 900, 0}, {"111-01", "5001", 0, 900}}},
        {3, 2, {{"110-01", "8001", 900, 0}, {"112-01", "5001", 0, 900}}},
        {4, 1, {{"101-01", "5001", 900, 0}, {"112-01", "8003", 0, 900}}},
        {5, 1, {}},
        {0, 1, {}},
        {6, 2, {{"101-01", "5001", 900, 0}, {"113-01", "8004", 0, 900}}},
        {7, 2, {{"103-01", "5002", 900, 0}, {"111-01", "8002", 0, 900}}},
        {8, 1, {{"111-01", "8002", 900, 0}, {"103-01", "5002", 0, 900}}},
    };
    for (const state_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " pattern " << c.pattern);
        const treasury_draft d = build_treasury_draft({cheque(5, true, c.state)}, lookups(), c.pattern, 3);
        expect_lines(d.rows, c.lines);
        // A cheque has as many keys as lines, with the same content: serial, kind 3, the state,
        // its radif and the cheque number. Where a state gives no lines there is no key either, so
        // the post would not mark a source it has not booked.
        ASSERT_EQ(d.keys.size(), c.lines.size());
        for (const source_key& k : d.keys) EXPECT_EQ(k, (source_key{5, 3, c.state, 3, 0, q("CH1")}));
    }
    // The description comes from babat in state 2, but from babat_trans in state 7, where the
    // cheque goes to the second person.
    EXPECT_EQ(build_treasury_draft({cheque(5, true, 2)}, lookups(), 1, 3).rows[0].desc, q("بابت سريال 5 برگه 7 چک CH1"));
    EXPECT_EQ(build_treasury_draft({cheque(5, true, 7)}, lookups(), 1, 3).rows[0].desc, q("واگذاري سريال 5 برگه 7 چک CH1"));
}

TEST(treasury_voucher_build, issued_cheques_by_collection_and_pattern) {
    // Three rows of the same issued cheque: open, in state 2, and collected. The collected one
    // keeps state 1; its vosol of 1 is what makes it a collection.
    voucher_source_row open = cheque(6, false, 1);
    voucher_source_row presented = cheque(6, false, 2);
    voucher_source_row collected = cheque(6, false, 1);
    collected.vosol = 1;
    collected.vosol_date = q("1402/06/01");
    collected.sorat_bank = q("SB");
    expect_lines(build_treasury_draft({open}, lookups(), 1, 3).rows, {{"101-01", "5001", 0, 900}, {"210-01", "8005", 900, 0}});
    // Pattern 2 again puts the person's 5001 on the payable line, where the other patterns tested
    // here have 8005.
    expect_lines(build_treasury_draft({presented}, lookups(), 2, 3).rows,
                 {{"101-01", "5001", 900, 0}, {"210-01", "5001", 0, 900}});
    expect_lines(build_treasury_draft({collected}, lookups(), 4, 3).rows,
                 {{"210-01", "8005", 900, 0}, {"110-01", "8001", 0, 900}});
    // Pattern 3: straight from the person to the bank, and nothing before collection.
    expect_lines(build_treasury_draft({collected}, lookups(), 3, 3).rows,
                 {{"101-01", "5001", 900, 0}, {"110-01", "8001", 0, 900}});
    // No lines and no keys: the cheque is not marked, so it can still be taken up once it is
    // collected.
    EXPECT_TRUE(build_treasury_draft({open}, lookups(), 3, 3).keys.empty());
    const treasury_draft d = build_treasury_draft({collected}, lookups(), 1, 3);
    // The key of a collection carries 3 although the row's own state is 1. That lets the post tell
    // the collection of a cheque from its issue and mark vosol_hasab instead of hasab.
    EXPECT_EQ(d.keys[0].situation, 3);
    // A collected cheque is described by the date of collection and the bank's statement number,
    // one still open by its due date.
    EXPECT_EQ(d.rows[0].desc, q("بابت سريال 6 برگه 7 چک PAY1 وصول چک 1402/06/01 صورت حساب بانك SB"));
    EXPECT_EQ(build_treasury_draft({open}, lookups(), 1, 3).rows[0].desc,
              q("بابت سريال 6 برگه 7 چک PAY1 سررسيد چک 1402/08/01"));
}

// Codes that are not found do not stop the build: the lines keep their amounts with empty
// accounts, so the draft still balances and the clerk can see them. An empty account is refused
// later by check_treasury_draft.
TEST(treasury_voucher_build, unknown_person_and_account_give_empty_codes_and_summary_nets) {
    voucher_source_row r = cash(1, 1000, 0);
    r.person = q("99");
    r.bank = 42;
    const treasury_draft d = build_treasury_draft({r}, lookups(), 1, 3);
    expect_lines(d.rows, {{"", "", 1000, 0}, {"", "", 0, 1000}});

    // Two lines on one account net into one; a combination that nets to 0 disappears.
    const treasury_draft full = build_treasury_draft({cash(1, 700, 0), cash(2, 0, 300)}, lookups(), 1, 3);
    // The four lines net by account and detail: the bank has 700 - 300 = 400 on the debit side,
    // the person 300 - 700 and so 400 on the credit side. They come out by account, 101-01 ahead
    // of 110-01, although the draft began with the bank.
    const std::vector<accounting::draft_row> s = summarise_treasury(full.rows, q("1402/01/01"), q("1402/12/29"));
    expect_lines(s, {{"101-01", "5001", 0, 400}, {"110-01", "8001", 400, 0}});
    EXPECT_EQ(s[0].desc, q("اسناد نقدينگي از تاريخ 1402/01/01 تا 1402/12/29"));
    // A summary line stands for several documents, so it names no source and no cheque number, and
    // its description gives the period instead. The marks have to come from the keys.
    EXPECT_EQ(s[0].nagad, 0);
    EXPECT_TRUE(s[0].check.isEmpty());
}

TEST(treasury_voucher_build, posting_guide_and_patterns) {
    // The checks on the guide fix its layout: a line break before the first heading, an empty line
    // after it, and three empty lines between two sections.
    const QString g = posting_guide();
    EXPECT_TRUE(g.startsWith(q("\n----- دريافت نقدي -----\n\n")));
    EXPECT_TRUE(g.contains(q("بستانکار\n\n\n\n----- پرداخت نقدي -----")));
    EXPECT_EQ(pattern_number(q("نوع چهارم")), 4);
    // A name that is none of the patterns gives 0, which stands for no pattern.
    EXPECT_EQ(pattern_number(q("نوع پنجم")), 0);
}

namespace {

// A company on a real database: four treasury documents, their slips and cheque states, and the
// accounts their lines need. build reads them as the program does, and post_of wraps the result
// for post_draft, so the tests cover the whole way from the source rows to the voucher.
class treasury_voucher_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // The skip in the base SetUp returns from that function alone; without this line the
        // tables would be created for a back-end that is not there.
        if (IsSkipped()) return;
        db::connection& c = conn();
        vouchers_test::create_company(c);
        masterdata_test::create_tables(c, {q("nagad_sanad"), q("nagad_sanad_situation"), q("nagad_sanad_radif"),
                                           q("nagad_bank"), q("nagad_setup"), q("nagad_carbar_control")});
        // The three levels of the chart: the groups, the accounts beneath them with taf_ok 1,
        // which demands a detail code, and the detail codes. The post checks its lines against
        // them. The person's account 101-01 and his details are not added here, so they have to
        // stay in create_company.
        for (const char* l : {"110", "111", "112", "113", "210"}) account(3, l, 0);
        for (const char* l : {"110-01", "111-01", "112-01", "113-01", "210-01"}) account(4, l, 1);
        for (const char* t : {"8001", "8002", "8003", "8004", "8005"}) account(5, t, 0);
        // One account has a blank at its end, as a column of fixed width would return it; the
        // expected lines have 110-01 without it, so the reading has to trim.
        insert(c, q("nagad_bank"),
               {{q("company"), 1}, {q("serial"), 2}, {q("moein_bank"), q("110-01 ")}, {q("taf_bank"), q("8001")},
                {q("moein_pos"), q("111-01")}, {q("taf_pos"), q("8002")}, {q("moein_vosol"), q("112-01")},
                {q("taf_vosol"), q("8003")}, {q("moein_return"), q("113-01")}, {q("taf_return"), q("8004")},
                {q("moein_payable"), q("210-01")}, {q("taf_payable"), q("8005")}});
        insert(c, q("nagad_setup"), {{q("company"), 1}});
        // A cash receipt of 1,000 with two slips, a received cheque with two recorded states
        // (the first already posted), an issued cheque collected, and a cancelled cash payment.
        document(1, 1, q("نقد"), 1000, 0, {{q("vosol_date"), q("1402/05/12")}});
        insert(c, q("nagad_sanad_radif"), {{q("company"), 1}, {q("serial"), 1}, {q("no_sanad"), 1}, {q("radif"), 1},
                                           {q("person"), q("10")}, {q("money_res"), 600}});
        insert(c, q("nagad_sanad_radif"), {{q("company"), 1}, {q("serial"), 1}, {q("no_sanad"), 1}, {q("radif"), 2},
                                           {q("person"), q("20")}, {q("money_res"), 400}});
        document(2, 3, q("چک"), 900, 0, {{q("check_hasab"), q("CH1")}, {q("pos"), 2}, {q("situation"), 2}});
        // The first state was booked earlier, under 77, and the second not yet. A cheque is thus
        // taken up state by state: the build must offer state 2 alone, and the post must leave the
        // 77 as it is.
        state(2, 1, 1, 77);
        state(2, 2, 2, 0);
        // Its issue is already booked under 55, its collection is not. It has to be listed for the
        // collection although hasab is filled.
        document(3, 4, q("چک"), 0, 500, {{q("number_check"), q("PAY1")}, {q("vosol"), 1}, {q("hasab"), 55}});
        document(4, 2, q("نقد"), 0, 300, {{q("batel"), 1}});
    }

    void account(int level, const char* number, int taf_ok) {
        insert(conn(), q("hasab_hasab"), {{q("company"), 1}, {q("level_hasab"), level}, {q("number"), q(number)},
                                          {q("name"), q("حساب")}, {q("taf_ok"), taf_ok}, {q("center"), QString()},
                                          {q("projeh"), QString()}, {q("gharar"), QString()}, {q("active"), 1}});
    }
    // Gives a document the values most tests share. Entries in more come last and replace those of
    // the same name, so a test can set its own hasab or situation.
    void document(qint64 serial, int kind, const QString& no, qint64 res, qint64 pay, const QVariantMap& more = {}) {
        // The serial is hung on to the text of the date, so serial 1 is dated 1402/05/11 and 9 is
        // dated 19. It therefore has to be a single digit.
        QVariantMap v{{q("company"), 1},        {q("serial"), serial},     {q("no_sanad"), kind},
                      {q("no"), no},            {q("money_res"), res},     {q("money_pay"), pay},
                      {q("person"), q("10")},   {q("hasab_finding"), q("101-01")},
                      {q("bank"), 2},           {q("babat"), q("بابت")},   {q("barg"), serial},
                      {q("date"), q("1402/05/1") + QString::number(serial)}, {q("batel"), 0}, {q("hasab"), 0}};
        for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
        insert(conn(), q("nagad_sanad"), v);
    }
    void state(qint64 serial, qint64 radif, int code, qint64 hasab) {
        insert(conn(), q("nagad_sanad_situation"), {{q("company"), 1}, {q("serial"), serial}, {q("radif"), radif},
                                                    {q("situation_code"), code}, {q("check_hasab"), q("CH1")},
                                                    {q("hasab"), hasab}});
    }

    // Takes the steps in the order they depend on each other: the sources still to be posted, then
    // the persons, accounts and slips those rows need, then the lines and keys. Each call reads
    // afresh, so what has been posted in between is missing from the next draft.
    treasury_draft build(int pattern) {
        const std::vector<voucher_source_row> rows = list_voucher_sources(conn(), 1, {});
        return build_treasury_draft(rows, read_voucher_lookups(conn(), 1, rows), pattern, 3);
    }

    // Posts for company 1 with the right to issue treasury vouchers, unless a test passes other
    // rights. The rows go into the voucher and the keys say which sources to mark, which is why a
    // test may change one without the other.
    accounting::draft_post post_of(const treasury_draft& d, const QString& pattern,
                                   const QSet<QString>& rights = {q("MENU_NAGAD_SODOR_SANAD")}) {
        treasury_post_context g;
        g.company = 1;
        g.user_name = q("آزمون");
        g.user_serial = 7;
        // The number of the first voucher when the company has none; a second post then gets 51.
        g.first_sanad = 50;
        g.rights = rights_guard(rights);
        return treasury_post(g, pattern, q("1402/06/30"), d.rows, d.keys);
    }
};

}  // namespace

TEST_P(treasury_voucher_test, list_builds_and_post_marks_every_source) {
    db::connection& c = conn();
    const treasury_draft d = build(4);
    // Cash receipt (3 lines), the unposted state 2 of the cheque (2), the collected cheque (2);
    // the posted state and the cancelled payment are not listed.
    expect_lines(d.rows, {{"110-01", "8001", 1000, 0},
                          {"101-01", "5001", 0, 600},
                          {"101-01", "5002", 0, 400},
                          {"112-01", "8003", 900, 0},
                          {"111-01", "8002", 0, 900},
                          {"210-01", "8005", 500, 0},
                          {"110-01", "8001", 0, 500}});
    // Two slips, the two lines of the cheque state and the two of the collection; the bank's line
    // of the receipt adds no key.
    ASSERT_EQ(d.keys.size(), 6u);

    const documents::voucher_number n = accounting::post_draft(c, post_of(d, q("نوع چهارم")));
    EXPECT_EQ(n.serial, 50);
    EXPECT_EQ(n.paygir, 1);
    db::row_set h = c.query(q("SELECT attach, station, copy FROM hasab_sanad WHERE company = 1"));
    ASSERT_EQ(h.record_count(), 1);
    h.move_first();
    EXPECT_EQ(h.text("station").trimmed(), q("سند نقدينگي"));
    EXPECT_EQ(h.integer("copy"), 1);
    db::row_set l = c.query(q("SELECT nagad, no_nagad, check_number, sale FROM hasab_sanad_radif WHERE company = 1 "
                              "ORDER BY radif"));
    ASSERT_EQ(l.record_count(), 7);
    l.move_first();
    EXPECT_EQ(l.integer("nagad"), 1);
    EXPECT_EQ(l.integer("no_nagad"), 1);
    EXPECT_EQ(l.text("check_number").trimmed(), q("1402/05/12"));  // pattern 4: the cash line's date
    EXPECT_EQ(l.integer("sale"), 0);
    // The marks: the cash document, the cheque's state row and rows, the issued cheque's collection
    // mark (its own mark stays).
    EXPECT_EQ(count(c, q("nagad_sanad"), q("serial = 1 AND hasab = 1")), 1);
    EXPECT_EQ(count(c, q("nagad_sanad_situation"), q("radif = 2 AND hasab = 1")), 1);
    // The state booked earlier keeps its 77; a post that marked by cheque number instead of by
    // state row would overwrite it.
    EXPECT_EQ(count(c, q("nagad_sanad_situation"), q("radif = 1 AND hasab = 77")), 1);
    EXPECT_EQ(count(c, q("nagad_sanad"), q("serial = 2 AND hasab = 1")), 1);
    // The collection has a mark of its own, so the 55 of the issue survives. Writing to hasab here
    // would lose the link to the earlier voucher.
    EXPECT_EQ(count(c, q("nagad_sanad"), q("serial = 3 AND hasab = 55 AND vosol_hasab = 1")), 1);
    EXPECT_EQ(count(c, q("nagad_sanad"), q("serial = 4 AND hasab = 0")), 1);
    // One post is recorded in two usage logs, the treasury's and the accounting's, each with its
    // own action word. Both texts name the voucher 50, the tracking number 1 and the pattern.
    EXPECT_EQ(count(c, q("nagad_carbar_control"), q("amal = ? AND attach = ?"),
                    {q("ايجاد"), q("نقدينگي توليد سند حسابداري به شماره سند 50 و شماره پيگيري 1 نوع چهارم")}),
              1);
    EXPECT_EQ(count(c, q("hasab_carbar_control"), q("amal = ? AND attach = ?"),
                    {q("دريافت"), q("از نقدينگي توليد سند حسابداري به شماره سند 50 و شماره پيگيري 1 نوع چهارم")}),
              1);
    // Nothing is left to post.
    EXPECT_TRUE(list_voucher_sources(c, 1, {}).empty());
}

// A foreign-currency amount with decimals reaches both lines of its document and the posted
// voucher with its decimals.
TEST_P(treasury_voucher_test, a_foreign_amount_keeps_its_decimals_from_the_build_to_the_posted_lines) {
    db::connection& c = conn();
    // The amount is given as 12.50, and its decimals must survive three stages: the build, the
    // formatting and the database. Cut to a whole number it would be 12.
    document(9, 1, q("نقد"), 700, 0, {{q("dollar_res"), q("12.50")}, {q("no_dollar"), q("دلار")}, {q("dollar_change"), 56}});
    const treasury_draft d = build(4);
    int carried = 0;
    for (const accounting::draft_row& r : d.rows) {
        // The documents of SetUp are in the draft as well and have no foreign amount. The count
        // afterwards makes sure that both lines of document 9 were met, since a loop that found
        // none would pass unnoticed.
        if (r.nagad != 9) continue;
        ++carried;
        EXPECT_EQ(r.dollar.format(-1, false), q("12.5"));
        EXPECT_EQ(r.no_dollar.trimmed(), q("دلار"));
    }
    EXPECT_EQ(carried, 2);
    accounting::post_draft(c, post_of(d, q("نوع چهارم")));
    EXPECT_EQ(count(c, q("hasab_sanad_radif"), q("nagad = 9 AND dollar = 12.5 AND dollar_change = 56")), 2);
}

TEST_P(treasury_voucher_test, pattern_one_writes_cheque_numbers_and_summary_keeps_the_marks) {
    db::connection& c = conn();
    treasury_draft d = build(1);
    // Replaces the rows and leaves the keys: the voucher gets the netted lines while each source
    // is still marked.
    d.rows = summarise_treasury(d.rows, q("1402/05/01"), q("1402/05/31"));
    accounting::post_draft(c, post_of(d, q("نوع اول")));
    // The cash receipt and the received cheque. The issued cheque keeps its 55 and is marked in
    // vosol_hasab, the cancelled payment is not touched.
    EXPECT_EQ(count(c, q("nagad_sanad"), q("hasab = 1")), 2);
    EXPECT_EQ(count(c, q("nagad_sanad"), q("serial = 3 AND vosol_hasab = 1")), 1);
    // A summary line has no source and no cheque number.
    EXPECT_EQ(count(c, q("hasab_sanad_radif"), q("nagad <> 0 OR check_number <> ''")), 0);

    // Without a summary, pattern 1 writes the slip and cheque numbers.
    insert(c, q("nagad_sanad"), {{q("company"), 1}, {q("serial"), 9}, {q("no_sanad"), 1}, {q("no"), q("نقد")},
                                 {q("money_res"), 50}, {q("person"), q("10")}, {q("hasab_finding"), q("101-01")},
                                 {q("bank"), 2}, {q("fish"), q("F77")}, {q("date"), q("1402/05/20")}, {q("batel"), 0},
                                 {q("hasab"), 0}});
    // The other documents are marked by the first post, so this build finds document 9 alone. Its
    // two lines form voucher 51, the number after 50, and both carry its slip number.
    accounting::post_draft(c, post_of(build(1), q("نوع اول")));
    EXPECT_EQ(count(c, q("hasab_sanad_radif"), q("serial = 51 AND check_number = 'F77'")), 2);
}

TEST_P(treasury_voucher_test, an_issued_cheque_posted_by_another_screen_meanwhile_is_not_posted_again) {
    db::connection& c = conn();
    // Beside the collected cheque 3, an issued cheque not yet posted.
    document(5, 4, q("چک"), 0, 200, {{q("number_check"), q("PAY2")}, {q("vosol"), 0}});
    // The two cheques guard different marks: 3 is collected and must be stopped by vosol_hasab, 5
    // is still open and must be stopped by hasab. A check of one mark alone would let the other
    // cheque through twice.
    for (const qint64 serial : {qint64(3), qint64(5)}) {
        SCOPED_TRACE(serial);
        // Two screens list the cheque before either posts it.
        auto only = [serial](treasury_draft d) {
            // Rows and keys are cut down by the same test, so that what is booked and what is
            // marked stay the same cheque. The kind belongs to the test because serials repeat
            // from kind to kind.
            std::erase_if(d.rows, [serial](const accounting::draft_row& r) { return r.no_nagad != 4 || r.nagad != serial; });
            std::erase_if(d.keys, [serial](const source_key& k) { return k.no_nagad != 4 || k.nagad != serial; });
            return d;
        };
        // Both drafts are built before either is posted, so the second holds a source that was
        // free when it was read. The refusal has to come from a look at the mark during the post.
        const treasury_draft first = only(build(4)), second = only(build(4));
        ASSERT_EQ(first.rows.size(), 2u);
        const int vouchers = count(c, q("hasab_sanad"));
        accounting::post_draft(c, post_of(first, q("نوع چهارم")));
        EXPECT_THROW(accounting::post_draft(c, post_of(second, q("نوع چهارم"))), refusal);
        // One voucher more, not two, and two lines for the cheque: the refused post leaves neither
        // a header nor lines behind.
        EXPECT_EQ(count(c, q("hasab_sanad")), vouchers + 1);
        EXPECT_EQ(count(c, q("hasab_sanad_radif"), q("nagad = ? AND no_nagad = 4"), {serial}), 2);
    }
    EXPECT_EQ(count(c, q("nagad_sanad"), q("serial = 3 AND hasab = 55 AND vosol_hasab <> 0")), 1);
    // Posting the issue must not look like a collection, or cheque 5 could not be booked when it
    // is collected. COALESCE covers a mark that was never written and is still null.
    EXPECT_EQ(count(c, q("nagad_sanad"), q("serial = 5 AND hasab <> 0 AND COALESCE(vosol_hasab, 0) = 0")), 1);
}

TEST_P(treasury_voucher_test, unbalanced_and_failing_posts_leave_nothing) {
    db::connection& c = conn();
    treasury_draft d = build(1);
    // The first line, the bank's debit of 1000, becomes 999, so the two sides differ by 1 while
    // each line on its own is still in order.
    d.rows[0].debit = core::money::from_rials(999);
    EXPECT_THROW(accounting::post_draft(c, post_of(d, q("نوع اول"))), refusal);
    const auto f = check_treasury_draft(q("نوع اول"), q("1402/06/30"), d.rows,
                                        accounting::read_voucher_chart(c, 1), 3);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->message, q("سند تراز نميباشد\r\rانتقال اسناد امكان پذير نيست"));
    // The screen's order (no lines, then the date, then the pattern) and its words: a missing or
    // undefined account, description or amount puts the consequence after two line breaks, an
    // account's demand carries it in its own sentence.
    const accounting::voucher_chart chart = accounting::read_voucher_chart(c, 1);
    const std::vector<accounting::draft_row> good = build(1).rows;
    auto changed = [&good](const std::function<void(accounting::draft_row&)>& change) {
        std::vector<accounting::draft_row> rows = good;
        change(rows[1]);
        return rows;
    };
    struct message_case {
        QString pattern, date;
        std::vector<accounting::draft_row> rows;
        // The line to show to the clerk, counted from 0, or -1 when the trouble lies with the
        // whole draft and not with one line.
        int row;
        QString message;
    };
    const QString date = q("1402/06/30"), first = q("نوع اول");
    // The first case lacks lines, date and pattern and must hear of the lines; the second lacks
    // date and pattern and must hear of the date; the third lacks the pattern alone. A date of
    // blanks between slashes, as an empty input mask leaves it, counts as missing.
    const std::vector<message_case> cases = {
        {{}, {}, {}, -1, q("اطلاعاتي جهت انتقال وجود ندارد")},
        {{}, q("    /  /  "), good, -1, q("تاريخ سند وارد نشده است")},
        {{}, date, good, -1, q("نوع سند مشخص نشده است")},
        {first, date, changed([](accounting::draft_row& r) { r.num_hasab.clear(); }), 1,
         q("حساب مشخص نشده است\r\rانتقال اسناد امكان پذير نيست")},
        {first, date, changed([](accounting::draft_row& r) { r.debit = r.credit; }), 1,
         q("مقادير بدهکار و بستانكار  هر دو وارد شده است\r\rانتقال اسناد امكان پذير نيست")},
        {first, date, changed([](accounting::draft_row& r) { r.num_hasab = q("999-01"); }), 1,
         q("حساب کل تعريف نشده است\r\rانتقال اسناد امكان پذير نيست")},
        {first, date, changed([](accounting::draft_row& r) { r.number5.clear(); }), 1,
         q("حساب معين تفصيلي پذير ميباشد .... انتقال اسناد امكان پذير نيست")},
    };
    for (const message_case& m : cases) {
        SCOPED_TRACE(m.message.toStdString());
        const auto failure = check_treasury_draft(m.pattern, m.date, m.rows, chart, 3);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->row, m.row);
        EXPECT_EQ(failure->message, m.message);
    }

    // Only a user who may issue treasury vouchers posts one.
    EXPECT_THROW(accounting::post_draft(c, post_of(build(1), first, {q("MENU_NAGAD_UPDATEABLE")})), refusal);
    EXPECT_EQ(count(c, q("hasab_sanad")), 0);
    // 55 is the mark the issued cheque had from the start, so any other value would come from one
    // of the refused posts.
    EXPECT_EQ(count(c, q("nagad_sanad"), q("hasab <> 0 AND hasab <> 55")), 0);

    // The treasury usage log refuses its row: the post fails at its last statement.
    c.exec(q("DROP TABLE nagad_carbar_control"));
    // The table has the usual columns, but its condition turns away company 1. The voucher, its
    // lines and the marks are written by then, so the failure shows whether they share one
    // transaction.
    c.exec(q("CREATE TABLE nagad_carbar_control (datetime varchar(30), serial int, name varchar(50), amal varchar(20), "
             "attach varchar(500), company int, CHECK (company < 0))"));
    EXPECT_ANY_THROW(accounting::post_draft(c, post_of(build(1), q("نوع اول"))));
    EXPECT_EQ(count(c, q("hasab_sanad")), 0);
    EXPECT_EQ(count(c, q("hasab_sanad_radif")), 0);
    // Both kinds of mark are looked at: one left behind would hide its source from the next list
    // although no voucher holds it.
    EXPECT_EQ(count(c, q("nagad_sanad"), q("hasab = 1 OR vosol_hasab = 1")), 0);
    EXPECT_EQ(count(c, q("nagad_sanad_situation"), q("hasab = 1")), 0);
}

// Runs the treasury_voucher_test cases on each back-end. The treasury_voucher_build tests above
// need no database and run once.
ZAVLIN_BOTH_BACKENDS(treasury_voucher_test);
