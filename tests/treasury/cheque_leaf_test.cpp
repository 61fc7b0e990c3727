// The cheque leaf on both back-ends: which template an account names, the due date and amount in
// words, the payee by the kind of person or the bearer, and the account's own positions.

#include "treasury/cheque_leaf.h"

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "test_db.h"
#include "treasury_fixture.h"

namespace {

using treasury::leaf_template;

// Checks the printed cheque leaf through its page items. The plain test calls the two helpers
// directly with no database; each fixture test first writes a template name to the account row
// with form(), then calls print_cheque_leaf with the session, the input and this month list, and
// looks controls up by name on the first page. The session only points at the fixture's
// connection, so a row changed between two prints shows in the next one. The list runs in calendar
// order because months are picked by position.
const QStringList months = {QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
                            QStringLiteral("تير"),     QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
                            QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                            QStringLiteral("دي"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};

TEST(cheque_leaf, an_account_names_its_template_exactly) {
    // 0 stands for no template. The match is on the whole text: one space before or after, a
    // missing number, or 11 where 10 is still accepted, all give 0.
    const std::pair<const char*, int> cases[] = {{"فرم 1", 1},  {"فرم 10", 10}, {"فرم 11", 0}, {" فرم 1", 0},
                                                 {"فرم 1 ", 0}, {"", 0},        {"فرم", 0}};
    for (const auto& [form, want] : cases) EXPECT_EQ(leaf_template(QString::fromUtf8(form)), want) << form;
    // The year stays in digits and the day and month change places: day 05 becomes the word for
    // five, and month 07 picks the seventh entry of the list.
    EXPECT_EQ(treasury::due_date_in_words(QStringLiteral("1403/07/05"), months), QStringLiteral("1403/پنج/مهر"));
    // An empty date mask, with only its slashes, gives no words.
    EXPECT_EQ(treasury::due_date_in_words(QStringLiteral("    /  /  "), months), QString());
}

class cheque_leaf_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip or fatal failure in the base only ends the base's SetUp, so it has to be checked
        // here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        masterdata_test::create_tables(conn(), {QStringLiteral("file_person"), QStringLiteral("printer_driver")});
        s.conn = &conn();
        s.company = 1;
        // 2002 (no_person 2) has only a family name and a title, 2003 (no_person 1) has every name
        // part, so each kind shows its own payee order. The sex text already ends in a space.
        conn().exec(
            QStringLiteral("INSERT INTO file_person (serial, no_person, sex, name, family, laghab, shenaseh, "
                           "company) VALUES ('2002', 2, '', '', 'پارس', 'شرکت', '10101', 1), "
                           "('2003', 1, 'آقاي ', 'علي', 'رضايي', 'دکتر', '55', 1)"));
    }
    // The text each control of the leaf printed ('' for a control that printed nothing).
    QString printed(const treasury::printed_leaf& leaf, const char* control) {
        for (const auto& item : leaf.document.pages.at(0).items)
            if (item.name == QLatin1String(control)) return item.text;
        // A control missing from the page gives the same empty text as one that printed nothing;
        // item() tells the two apart.
        return {};
    }
    // The pointer leads into the leaf's own item list, so it must not be used after that leaf is
    // reassigned or destroyed.
    const report::page_item* item(const treasury::printed_leaf& leaf, const char* control) {
        for (const auto& i : leaf.document.pages.at(0).items)
            if (i.name == QLatin1String(control)) return &i;
        return nullptr;
    }
    treasury::leaf_input cheque(const char* person) {
        treasury::leaf_input in;
        in.account = treasury_test::paying_account;
        in.due_date = QStringLiteral("1403/07/05");
        // The number and its formatted text are separate inputs and must be kept in agreement when
        // either is changed.
        in.amount = core::money::from_rials(1250000);
        in.amount_text = QStringLiteral("1,250,000");
        in.person = QString::fromLatin1(person);
        in.babat = QStringLiteral("خريد کالا");
        return in;
    }
    session_state s;
    // Leaving out active_design sets it back to 0, so an earlier call's 1 does not carry over.
    void form(const char* f, int active_design = 0) {
        conn().exec(QStringLiteral("UPDATE nagad_bank SET form = ?, active_design = ? WHERE serial = 3"),
                    {QString::fromUtf8(f), active_design});
    }
};

TEST_P(cheque_leaf_test, the_leaf_prints_the_cheque_in_digits_and_words) {
    form("فرم 1");
    auto leaf = treasury::print_cheque_leaf(s, cheque("2002"), months);
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->template_number, 1);
    EXPECT_EQ(printed(*leaf, "date"), QStringLiteral("1403/07/05"));
    EXPECT_EQ(printed(*leaf, "date_name"), QStringLiteral("1403/پنج/مهر"));
    EXPECT_TRUE(printed(*leaf, "MONEY").endsWith(QStringLiteral(" ريال تمام")));
    EXPECT_EQ(printed(*leaf, "mablag"), QStringLiteral("1,250,000/----"));
    EXPECT_EQ(printed(*leaf, "person"), QStringLiteral("شرکت پارس"));  // a legal person: title and name
    EXPECT_EQ(printed(*leaf, "msabat1"), QStringLiteral("10101"));
    EXPECT_EQ(printed(*leaf, "babat"), QStringLiteral("خريد کالا"));

    leaf = treasury::print_cheque_leaf(s, cheque("2003"), months);
    EXPECT_EQ(printed(*leaf, "person"), QStringLiteral("آقاي دکتر علي رضايي"));

    // The bearer's words differ between template 1 and the others; "no payee" prints none.
    auto bearer = cheque("2003");
    // The person stays 2003, so the result also shows that the bearer's words replace a payee that
    // is given.
    bearer.bearer = true;
    EXPECT_EQ(printed(*treasury::print_cheque_leaf(s, bearer, months), "person"),
              QStringLiteral("/----- حامل "));
    form("فرم 4");
    leaf = treasury::print_cheque_leaf(s, bearer, months);
    EXPECT_EQ(leaf->template_number, 4);
    EXPECT_EQ(printed(*leaf, "person"), QStringLiteral("/----- وجه حامل "));
    EXPECT_EQ(item(*leaf, "msabat1"), nullptr);
    // bearer is still true here: no_payee wins over it.
    bearer.no_payee = true;
    EXPECT_EQ(printed(*treasury::print_cheque_leaf(s, bearer, months), "person"), QString());
}

TEST_P(cheque_leaf_test, an_account_without_template_refuses_and_positions_move_the_items) {
    form("");
    try {
        treasury::print_cheque_leaf(s, cheque("2002"), months);
        // Reached only when the call returns instead of throwing.
        ADD_FAILURE() << "no template refused";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral(" فرمي انتخاب نشده است "));
    }
    auto missing = cheque("2002");
    missing.account = 99;
    // An account that is not found gives an empty result, not a refusal; an exception here would
    // fail the test.
    EXPECT_FALSE(treasury::print_cheque_leaf(s, missing, months));

    form("فرم 1", 1);
    // Only the payee's box is given a place, so one leaf shows both a moved item and a hidden one.
    conn().exec(
        QStringLiteral("UPDATE nagad_bank SET top_person = 2000, left_person = 100, width_person = 3000, "
                       "height_person = 300 WHERE serial = 3"));
    auto leaf = treasury::print_cheque_leaf(s, cheque("2002"), months);
    const report::page_item* person = item(*leaf, "person");
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->box.width(), 3000);
    EXPECT_EQ(item(*leaf, "msabat1"), nullptr);  // its positions are all 0: template 1 hides it
}

// The leaf is set up as every printed layout is: the print settings stored for its template (or
// the company's "main" row) give its page; with none stored it takes the defaults (landscape).
TEST_P(cheque_leaf_test, the_leaf_takes_the_print_settings_stored_for_its_template) {
    form("فرم 2");
    const auto landscape = [&] {
        const auto leaf = treasury::print_cheque_leaf(s, cheque("2002"), months);
        const QSizeF page = leaf->document.pages.at(0).size;
        return page.width() > page.height();
    };
    // Orientation 2 is landscape.
    const bool designed_landscape = report::builtin_layout(QStringLiteral("nagad_check2_rep")).page.orientation == 2;
    EXPECT_TRUE(landscape()) << "nothing stored: the defaults";
    const auto store = [&](const char* name, int orientation) {
        conn().exec(QStringLiteral("INSERT INTO printer_driver (company, report_name, printer_no_form, printer_no_paper, "
                                   "printer_topmargin, printer_bottommargin, printer_leftmargin, printer_rightmargin, "
                                   "printer_height, printer_width, print_date_time) VALUES (1, ?, ?, 9, 150, 150, 150, "
                                   "150, 1000, 1000, 0)"),
                    {QString::fromLatin1(name), orientation});
    };
    // The opposite of the layout's own design, so a page that merely kept the design would fail: a
    // design of 2 stores 1 and expects portrait.
    const int other = designed_landscape ? 1 : 2;
    store("main", other);
    EXPECT_EQ(landscape(), !designed_landscape) << "the company's main row";
    // The main row is still stored and says the opposite, so only precedence can give this result.
    // The name is in capitals here, though the layout is asked for in small letters.
    store("NAGAD_CHECK2_REP", designed_landscape ? 2 : 1);  // the template's own row comes first
    EXPECT_EQ(landscape(), designed_landscape) << "the template's own row";
}

// TEST_P bodies do not run until their suite is instantiated.
ZAVLIN_BOTH_BACKENDS(cheque_leaf_test);

}  // namespace
