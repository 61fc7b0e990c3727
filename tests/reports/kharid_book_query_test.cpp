// The purchase invoice book against the hand-worked fixture (book_fixture.h), on both back-ends.
#include "reports/kharid_book_query.h"

#include <gtest/gtest.h>

#include "book_fixture.h"
#include "library/refusal.h"
#include "reports/book_input.h"
#include "test_db.h"

namespace {

using reports::kharid_book_filters;

class kharid_book_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::create_tables(conn());
        book_test::fill_book(conn());
        book_test::fill_purchases(conn());
    }
    static kharid_book_filters year() {
        kharid_book_filters f;
        f.date_from = QStringLiteral("1403/01/01");
        f.date_to = QStringLiteral("1403/12/29");
        return f;
    }
};

TEST_P(kharid_book_test, whole_year_totals_and_per_item_summary_match_the_hand_worked_figures) {
    const reports::kharid_book_result r = reports::run_kharid_book(conn(), 1, year());
    ASSERT_EQ(r.lines.record_count(), 3);
    EXPECT_EQ(r.totals.quantity, QStringLiteral("6.5"));
    EXPECT_EQ(r.totals.amount, QStringLiteral("7600"));
    EXPECT_EQ(r.totals.fee, QStringLiteral("1169"));
    EXPECT_EQ(r.totals.takhfif, QStringLiteral("200"));
    // Lines in date, serial and line order; the seller's name and the line centre's name.
    EXPECT_EQ(r.lines.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("رضايي مينا"));
    EXPECT_EQ(r.lines.value_at(0, QStringLiteral("center_name")).toString(), QStringLiteral("مرکز"));
    EXPECT_EQ(r.lines.value_at(1, QStringLiteral("center_name")).toString(), QString());
    EXPECT_EQ(r.lines.value_at(2, QStringLiteral("factor")).toString().trimmed(), QStringLiteral("202"));
    ASSERT_EQ(r.items.record_count(), 2);
    EXPECT_EQ(r.items.value_at(0, QStringLiteral("quantity")).toString(), QStringLiteral("5.5"));
    EXPECT_EQ(r.items.value_at(0, QStringLiteral("amount")).toString(), QStringLiteral("5100"));
    EXPECT_EQ(r.items.value_at(0, QStringLiteral("fee")).toString(), QStringLiteral("927"));
    EXPECT_EQ(r.items.value_at(0, QStringLiteral("sum_arzesh")).toString(), QStringLiteral("324"));
    EXPECT_EQ(r.items.value_at(1, QStringLiteral("fee")).toString(), QStringLiteral("2500"));
}

TEST_P(kharid_book_test, each_filter_keeps_the_lines_worked_out_by_hand) {
    struct filter_case {
        const char* name;
        std::function<void(kharid_book_filters&)> set;
        int lines;
        const char* amount;
    };
    const filter_case cases[] = {
        {"seller", [](kharid_book_filters& f) { f.person = QStringLiteral("1001"); }, 1, "1500"},
        {"cancelled only", [](kharid_book_filters& f) { f.batel = true; }, 1, "1500"},
        {"not cancelled", [](kharid_book_filters& f) { f.un_batel = true; }, 2, "6100"},
        {"voucher number", [](kharid_book_filters& f) { f.hasab = QStringLiteral("55 "); }, 2, "6100"},
        {"without a voucher", [](kharid_book_filters& f) { f.no_voucher = true; }, 1, "1500"},
        {"header with VAT", [](kharid_book_filters& f) { f.with_arzesh = true; }, 2, "6100"},
        {"header without VAT", [](kharid_book_filters& f) { f.without_arzesh = true; }, 1, "1500"},
        {"line centre", [](kharid_book_filters& f) { f.center = QStringLiteral("01"); }, 1, "3600"},
        {"document serials list",
         [](kharid_book_filters& f) {
             f.serials = {QStringLiteral("2"), QString()};
         },
         1, "1500"},
        {"item code pattern", [](kharid_book_filters& f) { f.part_pattern = QStringLiteral("P3%"); }, 1, "2500"},
        {"quantity bound 1.4 compares with 1", [](kharid_book_filters& f) { f.quantity_to = QStringLiteral("1.4"); }, 1,
         "2500"},
        {"empty to-date finds nothing", [](kharid_book_filters& f) { f.date_to = QStringLiteral("    /  /  "); }, 0,
         "0"},
        {"quote in a typed text",
         [](kharid_book_filters& f) { f.attach = QStringLiteral("x'); DELETE FROM sale_book; --"); }, 0, "0"},
    };
    for (const filter_case& c : cases) {
        SCOPED_TRACE(c.name);
        kharid_book_filters f = year();
        c.set(f);
        const reports::kharid_book_result r = reports::run_kharid_book(conn(), 1, f);
        EXPECT_EQ(r.lines.record_count(), c.lines);
        EXPECT_EQ(r.totals.amount, QString::fromLatin1(c.amount));
    }
    const reports::kharid_book_result none = [&] {
        kharid_book_filters f = year();
        f.date_to = QStringLiteral("    /  /  ");
        return reports::run_kharid_book(conn(), 1, f);
    }();
    EXPECT_EQ(none.totals.fee, QStringLiteral("0"));
    EXPECT_EQ(none.totals.takhfif, QStringLiteral("0"));
    EXPECT_EQ(reports::run_kharid_book(conn(), 1, year()).lines.record_count(), 3);  // nothing was deleted
}

ZAVLIN_BOTH_BACKENDS(kharid_book_test);

// The same purchases in a line table laid out as a live database has it, where SQLite keeps the
// quantity and the fee as decimal text, and one more line of invoice 1: P3 12 x 80 = 960.
class kharid_book_upgraded_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::fill_upgraded_book(conn(), book_test::fill_purchases);
    }
};

TEST_P(kharid_book_upgraded_test, quantity_and_fee_bounds_compare_as_numbers) {
    book_test::expect_bound_cases<kharid_book_filters>(
        {
            {"no bound", [](kharid_book_filters&) {}, 4, "8560"},
            {"quantity from 2 keeps 12", [](kharid_book_filters& f) { f.quantity_from = QStringLiteral("2"); }, 2,
             "4560"},
            {"quantity to 5 leaves 12 out", [](kharid_book_filters& f) { f.quantity_to = QStringLiteral("5"); }, 3,
             "7600"},
            {"fee from 1000 leaves 80 out", [](kharid_book_filters& f) { f.fee_from = QStringLiteral("1000"); }, 2,
             "4000"},
            {"fee to 500 keeps only 80", [](kharid_book_filters& f) { f.fee_to = QStringLiteral("500"); }, 1, "960"},
        },
        [this](const kharid_book_filters& f) { return reports::run_kharid_book(conn(), 1, f); });
}

ZAVLIN_BOTH_BACKENDS(kharid_book_upgraded_test);

TEST(kharid_book_rules, mean_fee_rounds_half_away_and_bad_serials_are_refused) {
    EXPECT_EQ(reports::whole_ratio(QStringLiteral("5"), QStringLiteral("2"), core::rounding::half_away),
              QStringLiteral("3"));
    EXPECT_EQ(reports::whole_ratio(QStringLiteral("-5"), QStringLiteral("2"), core::rounding::half_away),
              QStringLiteral("-3"));
    kharid_book_filters f;
    f.date_from = QStringLiteral("1403/01/01");
    f.date_to = QStringLiteral("1403/12/29");
    f.serials = {QStringLiteral("1;2")};
    try {
        reports::kharid_book_condition(f, 1);
        ADD_FAILURE() << "a serial that is no number was accepted";
    } catch (const refusal& r) {
        EXPECT_EQ(r.focus(), QStringLiteral("SSDBGrid2"));
    }
}

}  // namespace
