// The launchers' report rights and favourites on both back-ends.
#include <gtest/gtest.h>

#include "book_fixture.h"
#include "platform/db/connection.h"
#include "reports/report_rights_store.h"
#include "test_db.h"

namespace {

using reports::report_side;

// Rights rows are put into carbar_report by plain SQL and then asked for through the store's free
// functions, so the table's contents and the lookup are checked against each other. User 7 of
// company 1 holds every right granted here; user 8 and company 2 are asked as well, to show that
// nothing leaks across. Favourites go the other way: the store writes them, and they are read back
// through it and counted in carbar_report_select directly.
class report_rights_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::create_tables(conn());
    }
    // Takes user before company, while the store's functions take company before user: grant(7, 1,
    // ...) is answered by a call with 1, 7. The user number goes into the column serial and the
    // area word into name_latin; the caption is kept as spelled, which the kaf tests depend on.
    void grant(int user, int company, const QString& caption, const QString& area) {
        conn().exec(QStringLiteral("INSERT INTO carbar_report (serial, company, name_report, name_latin) VALUES (?, ?, ?, ?)"),
                    {user, company, caption, area});
    }
};

TEST_P(report_rights_test, a_right_matches_either_kaf_only_on_its_area_user_and_company) {
    // "كنترل في فروش" is the tree's caption with the Arabic kaf; the right spells it with the Persian one.
    grant(7, 1, QStringLiteral("کنترل في فروش"), QStringLiteral("sale"));
    grant(7, 1, QStringLiteral("خلاصه اسناد"), QStringLiteral("kharid"));
    const QString control = QStringLiteral("كنترل في فروش");
    EXPECT_TRUE(reports::holds_report_right(conn(), 1, 7, report_side::sale, control));
    // A leading space in the caption asked for does not lose the right.
    EXPECT_TRUE(reports::holds_report_right(conn(), 1, 7, report_side::sale, QStringLiteral(" ") + control));
    EXPECT_FALSE(reports::holds_report_right(conn(), 1, 8, report_side::sale, control));
    EXPECT_FALSE(reports::holds_report_right(conn(), 2, 7, report_side::sale, control));
    EXPECT_FALSE(reports::holds_report_right(conn(), 1, 7, report_side::kharid, control));
    // The right exists, but under kharid; the same caption succeeds on that side in the next
    // check.
    EXPECT_FALSE(reports::holds_report_right(conn(), 1, 7, report_side::sale, QStringLiteral("خلاصه اسناد")));
    EXPECT_TRUE(reports::holds_report_right(conn(), 1, 7, report_side::kharid, QStringLiteral("خلاصه اسناد")));
    // The quotes are part of the caption compared, so the text matches no row and the answer is
    // no.
    EXPECT_FALSE(reports::holds_report_right(conn(), 1, 7, report_side::sale, QStringLiteral("' OR 1=1 --")));
    // By caption alone: a right under any area word, of the user and company only.
    grant(7, 1, QStringLiteral("تحليلي اعتبار اشخاص"), QStringLiteral("hasab"));
    EXPECT_FALSE(reports::holds_report_right(conn(), 1, 7, report_side::sale, QStringLiteral("تحليلي اعتبار اشخاص")));
    EXPECT_TRUE(reports::holds_report_caption(conn(), 1, 7, QStringLiteral("تحليلي اعتبار اشخاص")));
    EXPECT_TRUE(reports::holds_report_caption(conn(), 1, 7, QStringLiteral("خلاصه اسناد")));
    EXPECT_FALSE(reports::holds_report_caption(conn(), 1, 8, QStringLiteral("تحليلي اعتبار اشخاص")));
    EXPECT_FALSE(reports::holds_report_caption(conn(), 2, 7, QStringLiteral("تحليلي اعتبار اشخاص")));
    // This caption shares its first two words with a granted one; the whole caption has to match,
    // not its beginning.
    EXPECT_FALSE(reports::holds_report_caption(conn(), 1, 7, QStringLiteral("تحليلي اعتبار نماينده هاي فروش")));
}

// The document screens ask for their reports' rights letter for letter: a caption spelled with
// the other kaf is another right.
TEST_P(report_rights_test, a_document_screen_takes_the_right_of_its_exact_caption_and_area) {
    grant(7, 1, QStringLiteral("کاردکس فروش کالا"), QStringLiteral("sale"));
    grant(7, 1, QStringLiteral("كاردكس خريد كالا"), QStringLiteral("kharid"));
    const QString sale_cardex = QStringLiteral("كاردكس فروش كالا"), purchase_cardex = QStringLiteral("كاردكس خريد كالا");
    EXPECT_TRUE(reports::holds_report_right(conn(), 1, 7, report_side::sale, sale_cardex));  // the launchers'
    // Same caption, user, company and area as the line above: only the kaf differs from the stored
    // spelling, so the two lookups part here.
    EXPECT_FALSE(reports::holds_exact_report_right(conn(), 1, 7, report_side::sale, sale_cardex));
    EXPECT_TRUE(reports::holds_exact_report_right(conn(), 1, 7, report_side::kharid, purchase_cardex));
    EXPECT_FALSE(reports::holds_exact_report_right(conn(), 1, 7, report_side::sale, purchase_cardex));
    EXPECT_FALSE(reports::holds_exact_report_right(conn(), 1, 8, report_side::kharid, purchase_cardex));
    EXPECT_FALSE(reports::holds_exact_report_right(conn(), 2, 7, report_side::kharid, purchase_cardex));
}

TEST_P(report_rights_test, favourites_are_stored_once_numbered_without_gaps_per_user_company_and_launcher) {
    // Four captions go in and three come back: the repeated one keeps its first place, and the
    // last loses its outer spaces.
    reports::save_favourites(conn(), 1, 7, report_side::sale,
                             {QStringLiteral("دفتر فاكتور فروش"), QStringLiteral("خلاصه اسناد"),
                              QStringLiteral("دفتر فاكتور فروش"), QStringLiteral(" بهترين كالاها ")});
    reports::save_favourites(conn(), 1, 7, report_side::kharid, {QStringLiteral("دفتر فاكتور خريد")});
    EXPECT_EQ(reports::read_favourites(conn(), 1, 7, report_side::sale),
              (QStringList{QStringLiteral("دفتر فاكتور فروش"), QStringLiteral("خلاصه اسناد"), QStringLiteral("بهترين كالاها")}));
    // The three sale rows are numbered 1, 2 and 3, which gives 6. Had the dropped repeat used up a
    // number, 1 + 2 + 4 would give 7.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(radif) FROM carbar_report_select WHERE software = 'ZAVLIN'")).toInt(), 6);
    EXPECT_EQ(reports::read_favourites(conn(), 1, 7, report_side::kharid), QStringList{QStringLiteral("دفتر فاكتور خريد")});
    EXPECT_TRUE(reports::read_favourites(conn(), 2, 7, report_side::sale).isEmpty());
    EXPECT_TRUE(reports::read_favourites(conn(), 1, 8, report_side::sale).isEmpty());
    // Saving again replaces the list; saving none leaves none; deleting touches only its launcher.
    reports::save_favourites(conn(), 1, 7, report_side::sale, {QStringLiteral("خلاصه اسناد")});
    EXPECT_EQ(reports::read_favourites(conn(), 1, 7, report_side::sale), QStringList{QStringLiteral("خلاصه اسناد")});
    reports::save_favourites(conn(), 1, 7, report_side::sale, {});
    EXPECT_TRUE(reports::read_favourites(conn(), 1, 7, report_side::sale).isEmpty());
    reports::delete_favourites(conn(), 1, 7, report_side::kharid);
    // Counts the whole table with no condition: the empty save has already removed the sale rows,
    // and the delete removes the purchase one.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_report_select")).toInt(), 0);
}

ZAVLIN_BOTH_BACKENDS(report_rights_test);

}  // namespace
