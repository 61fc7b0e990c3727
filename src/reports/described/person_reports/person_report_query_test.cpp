// The person reports' figures against the fixture of person_report_fixture.h, worked out by hand,
// on both back-ends.
#include <gtest/gtest.h>

#include <tuple>

#include "person_report_fixture.h"
#include "platform/db/connection.h"
#include "reports/described/person_reports/person_report_query.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;

// The rows as "a b c; a b c" over the named columns.
QString table(const db::row_set& rows, const QStringList& columns) {
    QStringList out;
    for (int i = 0; i < rows.record_count(); ++i) {
        QStringList cells;
        for (const QString& c : columns) cells << rows.value_at(i, c).toString();
        out << cells.join(u' ');
    }
    return out.join(u"; "_s);
}

class person_report_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        person_report_data::fill(conn());
    }
    static reports::person_detail_filters detail(report_side side = report_side::sale) {
        reports::person_detail_filters f;
        f.side = side;
        f.from = u"1403/01/01"_s;
        f.to = u"1403/03/31"_s;
        return f;
    }
    static reports::person_analysis_filters analysis(report_side side = report_side::sale) {
        reports::person_analysis_filters f;
        f.side = side;
        f.from = u"1403/01/01"_s;
        f.to = u"1403/03/31"_s;
        return f;
    }
};

TEST_P(person_report_test, the_detail_totals_each_person_under_the_kind_cancel_and_agency_boxes) {
    struct detail_case {
        const char* name;
        report_side side;
        bool cancelled, returns, agent;
        const char* persons;  // person sum_amount_f
    };
    for (const detail_case& k : {
             detail_case{"invoices", report_side::sale, false, false, false, "1001 1590; 1002 700"},
             {"returns only", report_side::sale, false, true, false, "1001 -300"},
             {"cancelled only", report_side::sale, true, false, false, "1002 300"},
             {"agencies only", report_side::sale, false, false, true, "1001 1590"},
             {"purchases", report_side::kharid, false, false, false, "2001 5000"},
             {"purchase returns", report_side::kharid, false, true, false, "2001 -1000"},
             // The purchase side has no agency box: the flag changes nothing.
             {"purchase agencies", report_side::kharid, false, false, true, "2001 5000"}}) {
        reports::person_detail_filters f = detail(k.side);
        f.cancelled = k.cancelled;
        f.returns = k.returns;
        f.only_agent = k.agent;
        EXPECT_EQ(table(reports::person_detail_persons(conn(), 1, f), {u"person"_s, u"sum_amount_f"_s}),
                  QString::fromUtf8(k.persons))
            << k.name;
    }
    const db::row_set p = reports::person_detail_persons(conn(), 1, detail());
    EXPECT_EQ(table(p, {u"person_name"_s, u"no_person"_s, u"char_name"_s}), u"احمدي علي 1 ا; رضايي علي 2 ر"_s);
    // No agency at all: nobody is listed.
    conn().exec(u"DELETE FROM sale_agent"_s);
    reports::person_detail_filters f = detail();
    f.only_agent = true;
    EXPECT_EQ(reports::person_detail_persons(conn(), 1, f).record_count(), 0);
}

// Each code is named as its person rows name it: a code no row holds by an empty name, a code of
// two rows of one name once with its documents counted twice, a code of two names once per name;
// a code stored with a blank before it is listed with the code it then reads as.
TEST_P(person_report_test, the_detail_lists_each_code_as_its_person_rows_name_it) {
    db::connection& c = conn();
    auto person = [&](const QString& code, const QString& family, const QString& letter, int kind) {
        c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) "
               "VALUES (?, ?, 'علي', '', ?, ?, 1)"_s,
               {code, family, letter, kind});
    };
    person(u"4001"_s, u"زارع"_s, u"ز"_s, 1);
    person(u"4001"_s, u"زارع"_s, u"ز"_s, 3);
    person(u"5001"_s, u"بابايي"_s, u"ب"_s, 1);
    person(u"5001"_s, u"يزدي"_s, u"ي"_s, 1);
    person(u" 1002"_s, u"رضايي"_s, u"ر"_s, 2);
    auto doc = [&](qint64 serial, const QString& code, qint64 total, const QVariant& final_total) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, stock, final, batel, by_pass, sum_amount, "
               "sum_amount_f, company) VALUES (?, 1, 'x', '1403/03/01', ?, '1', 1, 0, 0, ?, ?, 1)"_s.arg(
                   c.sql().quote(u"date"_s)),
               {serial, code, total, final_total});
    };
    doc(30, u"3001"_s, 50, 50);
    doc(31, u"4001"_s, 20, 20);
    doc(32, u"4001"_s, 10, 0);
    doc(33, u"5001"_s, 80, 80);
    doc(34, u" 1002"_s, 60, 60);
    EXPECT_EQ(table(reports::person_detail_persons(c, 1, detail()),
                    {u"person"_s, u"person_name"_s, u"no_person"_s, u"char_name"_s, u"sum_amount_f"_s}),
              u"3001  0  50; 1001 احمدي علي 1 ا 1590; 5001 بابايي علي 1 ب 80; 1002 رضايي علي 2 ر 760; "
              "4001 زارع علي 3 ز 40; 5001 يزدي علي 1 ي 80"_s);
}

TEST_P(person_report_test, the_detail_drills_down_to_documents_lines_and_additions) {
    // A line of no quantity, written "0.00", is neither sold nor returned.
    conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
                "VALUES (1, 1, 3, 'P3', '0.00', 0, 0, 1)"_s);
    const reports::person_detail_filters f = detail();
    EXPECT_EQ(table(reports::person_detail_documents(conn(), 1, f, u" 1001 "_s),
                    {u"serial"_s, u"no_sanad"_s, u"factor"_s, u"date"_s, u"sum_amount"_s, u"sum_amount_sayer"_s,
                     u"sum_amount_f"_s}),
              u"1 1 101 1403/01/10 1000 90 1090; 2 1 102 1403/02/01 500 0 500"_s);
    EXPECT_EQ(table(reports::person_detail_lines(conn(), 1, f, 1),
                    {u"radif"_s, u"part"_s, u"quantity"_s, u"amount"_s, u"sum_takhfif"_s, u"sum_mandeh"_s,
                     u"part_name"_s, u"center_name"_s}),
              u"1 P1 2 600 0 600 كالا P1 مرکز; 2 P2 1 400 40 360 كالا P2 "_s);
    EXPECT_TRUE(reports::person_detail_lines(conn(), 1, f, 1).value_at(1, u"center_name"_s).isNull());
    EXPECT_EQ(table(reports::person_detail_additions(conn(), 1, f, 1), {u"amount"_s, u"name"_s}),
              u"130 ماليات; -40 تخفيف"_s);
    // The return that bears invoice 1's serial: its line in positive figures, no additions.
    reports::person_detail_filters r = f;
    r.returns = true;
    EXPECT_EQ(table(reports::person_detail_documents(conn(), 1, r, u"1001"_s), {u"serial"_s, u"no_sanad"_s, u"sum_amount_f"_s}),
              u"1 7 -300"_s);
    EXPECT_EQ(table(reports::person_detail_lines(conn(), 1, r, 1), {u"part"_s, u"quantity"_s, u"amount"_s, u"sum_mandeh"_s}),
              u"P1 1 300 300"_s);
    EXPECT_EQ(reports::person_detail_additions(conn(), 1, r, 1).record_count(), 0);
    // Purchases: the supplier's invoice and its line.
    const reports::person_detail_filters k = detail(report_side::kharid);
    EXPECT_EQ(table(reports::person_detail_documents(conn(), 1, k, u"2001"_s), {u"serial"_s, u"sum_amount"_s}), u"10 5000"_s);
    EXPECT_EQ(table(reports::person_detail_lines(conn(), 1, k, 10), {u"part"_s, u"fee"_s, u"quantity"_s, u"amount"_s}),
              u"P1 500 10 5000"_s);
    // A quote-laden person code matches nobody.
    EXPECT_EQ(reports::person_detail_documents(conn(), 1, f, u"1001' OR '1'='1"_s).record_count(), 0);
}

TEST_P(person_report_test, the_analysis_sums_each_persons_lines_under_the_filters) {
    struct analysis_case {
        const char* name;
        std::function<void(reports::person_analysis_filters&)> set;
        const char* persons;  // person quantity amount
    };
    const std::vector<analysis_case> cases = {
        {"invoices", [](auto&) {}, "1001 4 1500; 1002 7 700"},
        {"with returns", [](auto& f) { f.with_returns = true; }, "1001 3 1200; 1002 7 700"},
        {"returns only", [](auto& f) { f.only_returns = true; }, "1001 -1 -300"},
        {"empty pattern", [](auto& f) { f.part_pattern = QString(); }, "1001 4 1500; 1002 7 700"},
        {"pattern", [](auto& f) { f.part_pattern = u" P1% "_s; }, "1001 3 1100"},
        {"quote-laden pattern", [](auto& f) { f.part_pattern = u"P1' OR '1'='1"_s; }, ""},
        {"class", [](auto& f) { f.tabag = u"الف"_s; }, "1002 7 700"},
        {"group", [](auto& f) { f.group = u"هيچ"_s; }, ""},
        {"warehouse", [](auto& f) { f.stock = u"2"_s; }, "1001 1 500"},
        {"warehouse compared as text", [](auto& f) { f.stock = u"02"_s; }, ""},
        {"purchases, warehouse compared as a number", [](auto& f) { f.side = report_side::kharid; f.stock = u"01"_s; },
         "2001 10 5000"},
        {"agencies", [](auto& f) { f.only_agent = true; }, "1001 4 1500"},
        {"purchases", [](auto& f) { f.side = report_side::kharid; }, "2001 10 5000"},
        {"purchases with returns", [](auto& f) { f.side = report_side::kharid; f.with_returns = true; }, "2001 8 4000"},
    };
    for (const analysis_case& k : cases) {
        reports::person_analysis_filters f = analysis();
        k.set(f);
        EXPECT_EQ(table(reports::person_analysis_persons(conn(), 1, f), {u"person"_s, u"quantity"_s, u"amount"_s}),
                  QString::fromUtf8(k.persons))
            << k.name;
    }
    // Each buyer with his name, number and kind of person, in the order of the names.
    EXPECT_EQ(table(reports::person_analysis_persons(conn(), 1, analysis()),
                    {u"person"_s, u"person_name"_s, u"no_person"_s, u"char_name"_s}),
              u"1001 احمدي علي 1 ا; 1002 رضايي علي 2 ر"_s);
    // The sales screen compares the class trimmed, the purchase screen as typed.
    conn().exec(u"UPDATE stock_part SET tabag = 'ب' WHERE number = 'P1'"_s);
    for (const auto& [side, typed, persons] :
         {std::tuple{report_side::sale, u" ب "_s, u"1001 3 1100"_s}, std::tuple{report_side::kharid, u"ب"_s, u"2001 10 5000"_s},
          std::tuple{report_side::kharid, u"ب "_s, QString()}}) {
        reports::person_analysis_filters f = analysis();
        f.side = side;
        f.tabag = typed;
        EXPECT_EQ(table(reports::person_analysis_persons(conn(), 1, f), {u"person"_s, u"quantity"_s, u"amount"_s}), persons)
            << typed.toStdString();
    }
    conn().exec(u"UPDATE stock_part SET tabag = '' WHERE number = 'P1'"_s);
    // An invoice without a cancellation mark counts; the cancelled invoice 4 still does not.
    conn().exec(u"UPDATE sale_book SET batel = NULL WHERE no_sanad = 1 AND serial IN (2, 3)"_s);
    EXPECT_EQ(table(reports::person_analysis_persons(conn(), 1, analysis()), {u"person"_s, u"quantity"_s, u"amount"_s}),
              u"1001 4 1500; 1002 7 700"_s);
}

// Figures beyond 2^31 and 10^9, quantities in hundredths, and a return netted against them add up
// exactly: invoice 1's P1 line becomes 23456789.75 for 9876543210123, its return -0.01 for
// -5000000000.
TEST_P(person_report_test, the_analysis_adds_large_figures_exactly) {
    conn().exec(u"UPDATE sale_book_radif SET quantity = ?, amount = ? WHERE serial = 1 AND no_sanad = 1 AND "
                "radif = 1 AND company = 1"_s,
                {u"23456789.75"_s, qint64(9876543210123)});
    conn().exec(u"UPDATE sale_book_radif SET quantity = ?, amount = ? WHERE serial = 1 AND no_sanad = 7 AND company = 1"_s,
                {u"-0.01"_s, qint64(-5000000000)});
    const struct {
        const char* name;
        bool with_returns, only_returns;
        const char* persons;  // person quantity amount
    } cases[] = {
        {"invoices", false, false, "1001 23456791.75 9876543211023; 1002 7 700"},
        {"with returns", true, false, "1001 23456791.74 9871543211023; 1002 7 700"},
        {"returns only", false, true, "1001 -0.01 -5000000000"},
    };
    for (const auto& k : cases) {
        reports::person_analysis_filters f = analysis();
        f.with_returns = k.with_returns;
        f.only_returns = k.only_returns;
        EXPECT_EQ(table(reports::person_analysis_persons(conn(), 1, f), {u"person"_s, u"quantity"_s, u"amount"_s}),
                  QString::fromUtf8(k.persons))
            << k.name;
    }
}

// Many invoices of their own, their serials spread wide (each range of a read in ranges meets
// every buyer): 3001 has two person rows, 3002 one, 3003 none. A code's lines count under each
// of its rows, a code without a row nowhere, and the rows follow the names.
TEST_P(person_report_test, the_analysis_counts_each_code_under_every_row_of_it) {
    db::connection& c = conn();
    c.exec(u"DELETE FROM sale_book WHERE company = 1"_s);
    c.exec(u"DELETE FROM sale_book_radif WHERE company = 1"_s);
    for (const auto& [serial, family] :
         {std::pair{"3001", "كريمي"}, std::pair{"3001", "اميني"}, std::pair{"3002", "نادري"}})
        c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) "
               "VALUES (?, ?, '', '', 'ك', 3, 1)"_s,
               {QString::fromUtf8(serial), QString::fromUtf8(family)});
    const char* buyers[] = {"3001", "3002", "3003", "3002"};
    for (int i = 0; i < 40; ++i) {
        const qint64 serial = 1 + qint64(i) * 997;
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, stock, company) "
               "VALUES (?, 1, ?, '1403/02/01', 1, 0, ?, '1', 1)"_s.arg(c.sql().quote(u"date"_s)),
               {serial, QString::number(serial), QString::fromUtf8(buyers[i % 4])});
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, company) "
               "VALUES (?, 1, 1, '1403/02/01', 'P1', ?, 100, 100, 1)"_s.arg(c.sql().quote(u"date"_s)),
               {serial, i % 4 == 3 ? QVariant(u"0.5"_s) : QVariant(1)});
    }
    EXPECT_EQ(table(reports::person_analysis_persons(c, 1, analysis()),
                    {u"person"_s, u"person_name"_s, u"quantity"_s, u"amount"_s}),
              u"3003  10 1000; 3001 اميني 10 1000; 3001 كريمي 10 1000; 3002 نادري 15 2000"_s)
        << "a code no row holds is kept under an empty name";
}

TEST_P(person_report_test, the_item_breakdown_gives_the_average_price_and_positive_sums) {
    const QStringList columns = {u"part"_s, u"unit"_s, u"quantity"_s, u"amount"_s, u"fee"_s, u"takhfif"_s, u"sum_mandeh"_s};
    reports::person_analysis_filters f = analysis();
    // 1100 / 3 = 366.666… → 366.67.
    EXPECT_EQ(table(reports::person_analysis_items(conn(), 1, f, u"1001"_s), columns),
              u"P1 عدد 3 1100 366.67 0 1100; P2 عدد 1 400 400 40 360"_s);
    f.with_returns = true;
    EXPECT_EQ(table(reports::person_analysis_items(conn(), 1, f, u"1001"_s), columns),
              u"P1 عدد 2 800 400 0 800; P2 عدد 1 400 400 40 360"_s);
    f.with_returns = false;
    f.only_returns = true;
    EXPECT_EQ(table(reports::person_analysis_items(conn(), 1, f, u"1001"_s), columns), u"P1 عدد 1 300 300 0 300"_s);
    // The warehouse restricts the breakdown as it restricts the totals.
    f.only_returns = false;
    f.stock = u"2"_s;
    EXPECT_EQ(table(reports::person_analysis_items(conn(), 1, f, u"1001"_s), columns), u"P1 عدد 1 500 500 0 500"_s);
    // An item fully returned in the period drops out.
    conn().exec(u"UPDATE sale_book_radif SET quantity = -3, amount = -1100 WHERE serial = 1 AND no_sanad = 7"_s);
    f = analysis();
    f.with_returns = true;
    EXPECT_EQ(table(reports::person_analysis_items(conn(), 1, f, u"1001"_s), {u"part"_s}), u"P2"_s);
}

TEST_P(person_report_test, the_itemised_report_lists_items_then_persons_then_their_lines) {
    reports::person_item_filters f;
    f.from = u"1403/01/01"_s;
    f.to = u"1403/03/31"_s;
    // The items list looks at neither the final mark nor the agency box.
    EXPECT_EQ(table(reports::person_item_items(conn(), 1, f), {u"number"_s, u"name"_s, u"unit"_s}),
              u"P1 كالا P1 عدد; P2 كالا P2 عدد; P3 كالا P3 عدد"_s);
    f.tabag = u" الف "_s;
    EXPECT_EQ(table(reports::person_item_items(conn(), 1, f), {u"number"_s}), u"P3"_s);
    f.tabag.clear();
    const QStringList persons = {u"person"_s, u"quantity"_s, u"amount"_s, u"fee"_s};
    // Invoice 5 is not final: it does not count.
    EXPECT_EQ(table(reports::person_item_persons(conn(), 1, f, u"P1"_s), persons), u"1001 3 1100 366.67"_s);
    EXPECT_EQ(table(reports::person_item_lines(conn(), 1, f, u"P1"_s, u"1001"_s),
                    {u"amount"_s, u"fee"_s, u"quantity"_s, u"date"_s, u"factor"_s, u"serial"_s, u"no_sanad"_s}),
              u"600 300 2 1403/01/10 101 1 1; 500 500 1 1403/02/01 102 2 1"_s);
    f.only_agent = true;
    EXPECT_EQ(table(reports::person_item_persons(conn(), 1, f, u"P3"_s), persons), u""_s);
    f.only_agent = false;
    f.returns = true;
    EXPECT_EQ(table(reports::person_item_persons(conn(), 1, f, u"P1"_s), persons), u"1001 -1 -300 300"_s);
    EXPECT_EQ(table(reports::person_item_lines(conn(), 1, f, u"P1"_s, u"1001"_s), {u"serial"_s, u"no_sanad"_s}), u"1 7"_s);
    // Purchases: the returns box restricts the items as well.
    reports::person_item_filters k = f;
    k.side = report_side::kharid;
    k.returns = false;
    EXPECT_EQ(table(reports::person_item_persons(conn(), 1, k, u"P1"_s), persons), u"2001 10 5000 500"_s);
    EXPECT_EQ(table(reports::person_item_items(conn(), 1, k), {u"number"_s}), u"P1"_s);
    conn().exec(u"UPDATE sale_book_radif SET part = 'P2' WHERE serial = 11 AND no_sanad = 8"_s);
    k.returns = true;
    EXPECT_EQ(table(reports::person_item_items(conn(), 1, k), {u"number"_s}), u"P2"_s);
}

// An item's persons count the lines of its code stored with blanks before or after it, and not
// those of a longer code that begins with it.
TEST_P(person_report_test, the_itemised_persons_count_the_item_s_code_stored_with_blanks) {
    const QString date = conn().sql().quote(u"date"_s);
    int radif = 10;
    for (const QString& part : {u" P1"_s, u"P1 "_s, u"  P1  "_s, u"P10"_s, u"P1X"_s, u" P10"_s})
        conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, "
                    "sum_takhfif_row, sum_mandeh, sum_arzesh_row, description, company) "
                    "VALUES (10, 2, ?, '1403/01/20', ?, 1, 100, 100, 0, 100, 0, '', 1)"_s.arg(date),
                    {++radif, part});
    reports::person_item_filters k;
    k.side = report_side::kharid;
    k.from = u"1403/01/01"_s;
    k.to = u"1403/03/31"_s;
    const QStringList persons = {u"person"_s, u"quantity"_s, u"amount"_s, u"fee"_s};
    for (const QString& asked : {u"P1"_s, u" P1 "_s})
        EXPECT_EQ(table(reports::person_item_persons(conn(), 1, k, asked), persons), u"2001 13 5300 407.69"_s);
    EXPECT_EQ(table(reports::person_item_persons(conn(), 1, k, u"P10"_s), persons), u"2001 2 200 100"_s);
}

// The item's persons as the grouped statement gives them: one row per code, name and kind of
// person, by name, code and kind on either back-end (every shown column orders after the report's
// own terms, so no two rows tie), every line counted once for each person row of its code, the
// largest number of a group's person rows.
TEST_P(person_report_test, the_itemised_persons_group_each_person_row_of_a_code) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    auto person = [&](const QString& code, const QString& family, const QString& letter, const QVariant& number) {
        c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) "
               "VALUES (?, ?, '', '', ?, ?, 1)"_s,
               {code, family, letter, number});
    };
    person(u"7001"_s, u"نوري"_s, u"ب"_s, 1);
    person(u"7001"_s, u"نوري"_s, u"ا"_s, 2);  // the same code and name, another kind
    person(u"7002"_s, u"نوري"_s, u"ن"_s, 3);  // the same name, another code
    person(u"7003"_s, u"اکبري"_s, u"ا"_s, 4);
    person(u"7003"_s, u"اکبري"_s, u"ا"_s, 4);  // twice the same row
    person(u"7004"_s, u"اکبري"_s, u"ا"_s, QVariant());
    person(u"7004"_s, u"اکبري"_s, u"ا"_s, 6);
    int radif = 0;
    auto line = [&](qint64 serial, const QString& code, const QString& part, qint64 quantity, qint64 amount) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, stock, final, batel, sum_amount, "
               "sum_amount_f, company) VALUES (?, 2, 'x', '1403/02/01', ?, '1', 1, 0, 0, 0, 1)"_s.arg(date),
               {serial, code});
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, company) "
               "VALUES (?, 2, ?, '1403/02/01', ?, ?, 1, ?, 1)"_s.arg(date),
               {serial, ++radif, part, quantity, amount});
    };
    line(60, u"7001"_s, u"Q1"_s, 2, 200);
    line(61, u"7001"_s, u" Q1"_s, 1, 150);
    line(62, u"7002"_s, u"Q1 "_s, 4, 400);
    line(63, u"7003"_s, u"Q1"_s, 1, 100);
    line(64, u"7004"_s, u"Q1"_s, 3, 330);
    line(65, u"7001"_s, u"Q1"_s, 1, 50);
    line(66, u"7002"_s, u"Q10"_s, 9, 900);
    reports::person_item_filters k;
    k.side = report_side::kharid;
    k.from = u"1403/01/01"_s;
    k.to = u"1403/03/31"_s;
    const QStringList rows = table(reports::person_item_persons(c, 1, k, u"Q1"_s),
                                   {u"person"_s, u"person_name"_s, u"char_name"_s, u"no_person"_s, u"quantity"_s,
                                    u"amount"_s, u"fee"_s})
                                 .split(u"; "_s);
    const QStringList expected = {u"7003 اکبري ا 4 2 200 100"_s, u"7004 اکبري ا 6 6 660 110"_s,
                                  u"7001 نوري ا 2 4 400 100"_s, u"7001 نوري ب 1 4 400 100"_s,
                                  u"7002 نوري ن 3 4 400 100"_s};
    EXPECT_EQ(rows, expected);
}

// A purchase from a supplier code that has no person row stays in the itemised and analytic
// persons lists, first (its name is empty), with its figures.
TEST_P(person_report_test, a_person_without_his_row_keeps_his_lines_with_an_empty_name) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, stock, final, batel, sum_amount, "
           "sum_amount_f, company) VALUES (70, 2, 'x', '1403/02/01', '7999', '1', 1, 0, 300, 300, 1)"_s.arg(date));
    c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, company) "
           "VALUES (70, 2, 1, '1403/02/01', 'P1', 2, 150, 300, 1)"_s.arg(date));
    reports::person_item_filters k;
    k.side = report_side::kharid;
    k.from = u"1403/01/01"_s;
    k.to = u"1403/03/31"_s;
    const db::row_set items = reports::person_item_persons(c, 1, k, u"P1"_s);
    EXPECT_EQ(table(items, {u"person"_s, u"quantity"_s, u"amount"_s, u"fee"_s}), u"7999 2 300 150; 2001 10 5000 500"_s);
    EXPECT_EQ(items.value_at(0, u"person_name"_s).toString(), QString());
    const db::row_set analysis_rows = reports::person_analysis_persons(c, 1, analysis(report_side::kharid));
    EXPECT_EQ(table(analysis_rows, {u"person"_s, u"quantity"_s, u"amount"_s}), u"7999 2 300; 2001 10 5000"_s);
    EXPECT_EQ(analysis_rows.value_at(0, u"person_name"_s).toString(), QString());
}

// The item's persons add the lines' decimals exactly, in whatever order they are stored (SQLite,
// adding them as binary numbers in the order it met them, gave ...6199 for the first item).
TEST_P(person_report_test, the_itemised_persons_add_decimal_quantities_exactly_in_any_order) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, stock, final, batel, sum_amount, "
           "sum_amount_f, company) VALUES (70, 2, 'x', '1403/02/01', '2001', '1', 1, 0, 0, 0, 1)"_s.arg(date));
    struct sum_case {
        const char* part;
        std::vector<const char*> quantities;  // in the order stored
        const char* sum;
    };
    int radif = 0;
    for (const sum_case& s : {sum_case{"R1", {"0.07", "0.07", "0.07", "1234567890123.41"}, "1234567890123.62"},
                              {"R2", {"1234567890123.41", "0.07", "0.07", "0.07"}, "1234567890123.62"},
                              {"R3", {"2.50", "0.25", "1.25", "3"}, "7"},
                              {"R4", {"0.1", "0.2", "0.3"}, "0.6"}}) {
        for (const char* q : s.quantities)
            c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, company) "
                   "VALUES (70, 2, ?, '1403/02/01', ?, ?, 1, 1, 1)"_s.arg(date),
                   {++radif, QString::fromLatin1(s.part), QString::fromLatin1(q)});
        reports::person_item_filters k;
        k.side = report_side::kharid;
        k.from = u"1403/01/01"_s;
        k.to = u"1403/03/31"_s;
        EXPECT_EQ(table(reports::person_item_persons(c, 1, k, QString::fromLatin1(s.part)), {u"person"_s, u"quantity"_s,
                                                                                             u"amount"_s}),
                  u"2001 %1 %2"_s.arg(QString::fromLatin1(s.sum)).arg(s.quantities.size()))
            << s.part;
    }
}

TEST_P(person_report_test, the_itemised_items_list_each_item_row_of_a_counted_line_once) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    auto doc = [&](qint64 serial, int kind, const QVariant& batel, int company) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, stock, final, batel, company) "
               "VALUES (?, ?, 'x', '1403/03/01', '1001', '1', 0, ?, ?)"_s.arg(date),
               {serial, kind, batel, company});
    };
    auto line = [&](qint64 serial, int kind, const QVariant& part, int company) {
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, company) "
               "VALUES (?, ?, 1, '1403/03/01', ?, 1, 1, 1, ?)"_s.arg(date),
               {serial, kind, part, company});
    };
    auto item = [&](const QString& number, const QString& name, int company) {
        c.exec(u"INSERT INTO stock_part (number, %1, unit, company) VALUES (?, ?, 'عدد', ?)"_s.arg(c.sql().quote(u"name"_s)),
               {number, name, company});
    };
    // P2 has a second item row of another name, P3 a second row the same as its first; P9's code
    // begins with a blank on the line and on the item.
    item(u"P2"_s, u"آ P2"_s, 1);
    item(u"P3"_s, u"كالا P3"_s, 1);
    for (const char* code : {"P5", "P6", "P7", "P8"}) item(QString::fromLatin1(code), u"كالا "_s + code, 1);
    item(u" P9"_s, u"نه"_s, 1);
    item(u"P1"_s, u"غريبه"_s, 2);  // another company's item of P1's code
    doc(20, 1, QVariant(), 1);       // no cancellation mark: counts
    for (const QVariant& part : {QVariant(u"P5"_s), QVariant(u" P9"_s), QVariant(u"ZZ"_s), QVariant()})
        line(20, 1, part, 1);
    doc(21, 1, 1, 1);  // cancelled
    line(21, 1, u"P8"_s, 1);
    doc(22, 1, 0, 2);  // another company's
    line(22, 1, u"P7"_s, 2);
    line(22, 1, u"P1"_s, 2);
    doc(23, 7, 0, 1);  // a return
    line(23, 7, u"P6"_s, 1);
    reports::person_item_filters f;
    f.from = u"1403/01/01"_s;
    f.to = u"1403/03/31"_s;
    EXPECT_EQ(table(reports::person_item_items(c, 1, f), {u"number"_s, u"name"_s, u"unit"_s}),
              u"P1 كالا P1 عدد; P2 آ P2 عدد; P2 كالا P2 عدد; P3 كالا P3 عدد; P5 كالا P5 عدد; P9 نه عدد"_s);
    f.group = u"none"_s;
    EXPECT_EQ(table(reports::person_item_items(c, 1, f), {u"number"_s}), u""_s);
}

ZAVLIN_BOTH_BACKENDS(person_report_test);

}  // namespace
