/*
 * Checks the built-in list of report titles and the per-company copy kept in the tittle_report
 * table. The list tests need no database; the store tests save rows, read them back through load
 * or title_for, and count them with plain SQL. Together they fix that a user's title wins over the
 * predefined one, that a save replaces a company's rows completely or not at all, and that the
 * last argument of save decides whether existing titles may be replaced.
 */
#include "shell/report_title_store.h"

#include <QSet>
#include <tuple>

#include "shell_tables.h"
#include "test_db.h"

class report_title_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // table creation would still run for a skipped test.
        if (IsSkipped()) return;
        create_shell_tables(conn());
    }
};

TEST(predefined_report_titles, fixed_list_of_unique_codes_in_fourteen_runs) {
    const auto& rows = predefined_report_titles();
    ASSERT_EQ(rows.size(), 514u);
    QSet<QString> codes;
    QStringList runs;
    for (const auto& r : rows) {
        // Folded to lower case so that two codes differing only in case count as one and make the
        // total fall short of 514.
        codes.insert(r.code.toLower());
        EXPECT_FALSE(r.title.isEmpty()) << r.code.toStdString();
        // Fifty characters is the longest title that can be stored; the save test below shows 51
        // being refused.
        EXPECT_LE(r.title.size(), 50);
        // Starts a new run whenever the heading changes, so a heading that came back later would
        // count again: A, A, B, A makes three runs. Fourteen therefore also shows that the
        // headings stay grouped as expected.
        if (runs.isEmpty() || runs.last() != r.heading) runs << r.heading;
    }
    EXPECT_EQ(codes.size(), 514);
    EXPECT_EQ(runs.size(), 14);
    EXPECT_EQ(rows[1].code, QStringLiteral("hasab_moror"));
    EXPECT_EQ(rows[1].title, QStringLiteral("مرور حسابها"));
    EXPECT_EQ(rows.back().code, QStringLiteral("person_calc_virtual"));
}

// The printouts are headed " گزارش " and their code's predefined title: the turnovers, the
// monthly comparisons, stock values, rankings, purchase controls and stock levels.
TEST(predefined_report_titles, codes_carry_the_titles_their_printouts_are_headed_with) {
    const std::pair<const char*, const char*> expected[] = {
        {"sale_turn_part", "فروش دوره اي كالاها"},
        {"kharid_turn_part", "خريد دوره اي كالاها"},
        {"sale_dish_turn_part", "فروش دوره اي كالا با مشخصه"},
        {"sale_turn_tabag", "فروش دوره اي طبقه بندي كالاها"},
        {"sale_turn_group", "فروش دوره اي گروه بندي كالاها"},
        {"sale_turn_stock", "فروش دوره اي انبارها"},
        {"sale_turn_person", "فروش دوره اي به اشخاص"},
        {"sale_turn_center", "فروش دوره اي مراكز"},
        {"kharid_turn_tabag", "خريد دوره اي طبقه بندي كالاها"},
        {"kharid_turn_group", "خريد دوره اي گروه بندي كالاها"},
        {"kharid_turn_stock", "خريد دوره اي انبارها"},
        {"kharid_turn_person", "خريد دوره اي از اشخاص"},
        {"sale_scale_final", "مقايسه فروش ماهيانه"},
        {"kharid_scale_final", "مقايسه خريد ماهيانه"},
        {"kharid_scale_month", "مقايسه خريد ماهيانه كالاها"},
        {"sale_sood_month", "سود و زيان ماهيانه"},
        {"sale_inv_stock_price", "ارزش انبار بر اساس قيمت فروش"},
        {"sale_inv_stock_last_price", "ارزش انبار بر اساس آخرين قيمت فروش"},
        {"sale_best_part", "بهترين كالاها"},
        {"sale_best_person", "بهترين مشتريها"},
        {"kharid_bojeh_part", "كنترل خريد"},
        {"sale_bojeh_part", "كنترل فروش"},
        {"kharid_bojeh_scale", "كنترل في خريد"},
        {"kharid_moghayer", "مغايرت درخواست خريد كالا"},
        {"stock_limit_stk", "نقطه سفارش"},
        {"stock_min_stk", "حداقل موجودي"},
        {"stock_max_stk", "حداكثر موجودي"},
        {"sale_porsant_scale_center", "مقايسه پورسانت مراكز فروش"},
        {"sale_porsant_person_scale", "مقايسه پورسانت نماينده هاي فروش"},
        {"sale_porsant_person_collection", "مقايسه پورسانت مديران فروش"},
    };
    for (const auto& [code, title] : expected) {
        SCOPED_TRACE(code);
        // A visible marker, so that a missing code fails with a message that differs from a wrong
        // or empty title.
        QString found = QStringLiteral("(no row)");
        for (const auto& r : predefined_report_titles())
            if (r.code.compare(QLatin1String(code), Qt::CaseInsensitive) == 0) found = r.title;
        EXPECT_EQ(found, QString::fromUtf8(title));
    }
}

TEST_P(report_title_store_test, save_replaces_the_company_rows_as_a_whole) {
    report_title_store::save(conn(), 1, predefined_report_titles(), true);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM tittle_report WHERE company = 1")).toInt(), 514);
    // Positions are numbered from 0, so 514 rows end at 513.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT MAX(radif) FROM tittle_report")).toInt(), 513);
    // Looked up in upper case to show that the case of the code does not matter.
    EXPECT_EQ(report_title_store::title_for(conn(), 1, QStringLiteral("SALE_BOOK")),
              QStringLiteral("دفتر فاكتور فروش"));
    // The whole code has to match: sale_book has a title, but a longer code that begins with it
    // gets an empty string.
    EXPECT_EQ(report_title_store::title_for(conn(), 1, QStringLiteral("sale_book_bazar")), QString());
    EXPECT_EQ(report_title_store::title_for(conn(), 2, QStringLiteral("sale_book")), QString());

    auto rows = report_title_store::load(conn(), 1);
    ASSERT_EQ(rows.size(), 514u);
    EXPECT_EQ(rows[0].code, predefined_report_titles()[0].code);  // in the order saved
    // Edge blanks are trimmed on the way to title_for, and the apostrophe must survive the save.
    rows[0].user_title = QStringLiteral("  دفتر O'Brien  ");
    // A title of blanks counts as none, so the predefined title is returned for this row.
    rows[1].user_title = QStringLiteral("   ");
    report_title_store::save(conn(), 1, rows, true);
    EXPECT_EQ(report_title_store::title_for(conn(), 1, rows[0].code), QStringLiteral("دفتر O'Brien"));
    EXPECT_EQ(report_title_store::title_for(conn(), 1, rows[1].code), rows[1].title);

    // A title longer than the column fails the whole save; the earlier rows stay.
    rows[2].user_title = QString(51, QChar(0x0627));
    // Cut to three rows so that a half-done save would show: had the old rows been deleted or
    // partly replaced, the count could not still be 514.
    rows.resize(3);
    EXPECT_THROW(report_title_store::save(conn(), 1, rows, true), db::db_error);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM tittle_report WHERE company = 1")).toInt(), 514);
    EXPECT_EQ(report_title_store::title_for(conn(), 1, rows[0].code), QStringLiteral("دفتر O'Brien"));
}

// Without the titles right a user writes only the company's first set-up: once the company
// holds titles, his save writes nothing; a holder of the right replaces them.
TEST_P(report_title_store_test, without_the_right_only_the_first_set_up_is_written) {
    const auto count = [&](int company) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM tittle_report WHERE company = ?"), {company}).toInt();
    };
    // Three rows keep the counts telling: 3 after the first set-up, 2 once the shortened list has
    // replaced it.
    std::vector<report_title_row> rows(predefined_report_titles().begin(), predefined_report_titles().begin() + 3);
    EXPECT_TRUE(report_title_store::save(conn(), 1, rows, false));
    EXPECT_EQ(count(1), 3);
    rows[0].user_title = QStringLiteral("عنوان من");
    rows.resize(2);
    // The refusal is reported by the return value, not by an exception. Both the row count and the
    // old title are checked, since the list passed in differs in both.
    EXPECT_FALSE(report_title_store::save(conn(), 1, rows, false));
    EXPECT_EQ(count(1), 3);
    EXPECT_EQ(report_title_store::title_for(conn(), 1, rows[0].code), rows[0].title);
    // The first set-up is judged per company: company 1 already holds titles, yet company 2 may
    // still be written without the right.
    EXPECT_TRUE(report_title_store::save(conn(), 2, rows, false));  // another company's first set-up
    EXPECT_TRUE(report_title_store::save(conn(), 1, rows, true));
    EXPECT_EQ(count(1), 2);
    EXPECT_EQ(report_title_store::title_for(conn(), 1, rows[0].code), QStringLiteral("عنوان من"));
}

TEST_P(report_title_store_test, rows_come_by_position_and_then_by_heading) {
    // Rows of one position (written by another program) come in the order of their headings.
    for (const auto& [code, heading, radif] : {std::tuple{"x", "B", 0}, {"z", "A", 1}, {"y", "A", 0}})
        conn().exec(QStringLiteral("INSERT INTO tittle_report (company, name1, name2, name3, category, radif) "
                                   "VALUES (1, ?, '', '', ?, ?)"),
                    {QString::fromLatin1(code), QString::fromLatin1(heading), radif});
    // Inserted as x, z, y but expected as y, x, z: y and x share position 0 and go by heading A
    // before B, then z follows at position 1 although its heading is A.
    QStringList codes;
    for (const report_title_row& r : report_title_store::load(conn(), 1)) codes << r.code;
    EXPECT_EQ(codes, (QStringList{QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("z")}));
}

ZAVLIN_BOTH_BACKENDS(report_title_store_test);
