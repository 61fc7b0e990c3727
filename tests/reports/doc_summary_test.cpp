// The sales document summary against the hand-worked fixture, on both back-ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "reports/doc_summary_query.h"
#include "reports/report_lists.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

using reports::order_check;
using reports::report_side;

class doc_summary_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::create_tables(conn());
        book_test::fill_book(conn());
        auto amounts = [&](qint64 serial, int kind, qint64 amount, qint64 takhfif, qint64 arzesh, qint64 final) {
            conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount = ?, sum_takhfif = ?, sum_arzesh = ?, "
                                       "sum_amount_f = ? WHERE serial = ? AND no_sanad = ? AND company = 1"),
                        {amount, takhfif, arzesh, final, serial, kind});
        };
        amounts(1, 1, 7000, 100, 180, 7080);
        amounts(2, 1, 4800, 0, 297, 5097);
        amounts(1, 5, -1000, 0, 0, -1000);
        // An invoice out of order in every way, whose centre has no row of the company.
        conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                                   "sum_amount, sum_amount_f, company) VALUES (4, 1, '105', '1403/02/01', 1, '1001', "
                                   "'1', '09', 500, 500, 1)"));
    }
    static reports::summary_filters year() {
        reports::summary_filters f;
        f.date_from = QStringLiteral("1403/01/01");
        f.date_to = QStringLiteral("1403/12/29");
        return f;
    }
};

TEST_P(doc_summary_test, lists_one_row_per_final_document_with_totals_and_checks_the_order) {
    const reports::summary_result year_result = reports::run_sale_summary(conn(), 1, year());
    const db::row_set& rows = year_result.rows;
    ASSERT_EQ(rows.record_count(), 3);
    EXPECT_EQ(rows.value_at(2, QStringLiteral("serial")).toLongLong(), 4);
    EXPECT_EQ(rows.value_at(2, QStringLiteral("center_name")).toString(), QString());  // still listed
    // The buyer's family, name and title joined by single blanks as stored: no title leaves its blank.
    EXPECT_EQ(rows.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("احمدي علي "));
    const reports::summary_totals& t = year_result.totals;
    EXPECT_EQ((QStringList{t.amount_f, t.sayer, t.arzesh, t.takhfif_s, t.takhfif, t.amount}),
              (QStringList{u"12677"_s, u"0"_s, u"477"_s, u"0"_s, u"100"_s, u"12300"_s}));

    const struct {
        order_check kind;
        int from;
        int row;
        const char* message;
    } checks[] = {
        {order_check::serial, 0, 2, " لطفا شماره سند 4 با شماره سند قبل آن كنترل گردد "},
        {order_check::date, 0, 2, " لطفا تاريخ سند 4 با تاريخ سند قبل آن كنترل گردد "},
        {order_check::factor, 0, 2, " لطفا شماره فاكتور 105 با شماره فاكتور قبل آن كنترل گردد "},
        {order_check::serial, 2, -1, " مشكلي از نظر ترتيب سند در محدوده انتخاب شده وجود ندارد  "},
        {order_check::date, 2, -1, " مشكلي از نظر ترتيب تاريخ در محدوده انتخاب شده وجود ندارد  "},
    };
    for (const auto& c : checks) {
        const reports::order_fault f = reports::check_order(rows, c.from, c.kind);
        EXPECT_EQ(f.row, c.row);
        EXPECT_EQ(f.message, QString::fromUtf8(c.message));
    }

    // Returns instead of invoices: their totals with the sign reversed.
    reports::summary_filters returns = year();
    returns.returns = true;
    const reports::summary_result back = reports::run_sale_summary(conn(), 1, returns);
    ASSERT_EQ(back.rows.record_count(), 1);
    EXPECT_EQ(back.totals.amount_f, QStringLiteral("1000"));
    EXPECT_EQ(back.totals.amount, QStringLiteral("1000"));
    reports::summary_filters buyer = year();
    buyer.person = QStringLiteral("1002");
    EXPECT_EQ(reports::run_sale_summary(conn(), 1, buyer).rows.record_count(), 1);
    reports::summary_filters cancelled = year();
    cancelled.batel = true;
    EXPECT_EQ(reports::run_sale_summary(conn(), 1, cancelled).rows.record_count(), 0);
}

// A cancellation mark the database left empty is no mark: the summary lists and totals the
// invoice as it does one marked 0, and the cancelled documents leave it out.
TEST_P(doc_summary_test, an_invoice_with_an_empty_cancellation_mark_is_listed_with_the_valid_ones) {
    const struct {
        const char* mark;
        int valid;
        const char* valid_amount;
        int cancelled;
        const char* cancelled_amount;
    } marks[] = {{"NULL", 3, "12677", 0, "0"}, {"0", 3, "12677", 0, "0"}, {"1", 2, "7580", 1, "5097"}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.mark);
        conn().exec(u"UPDATE sale_book SET batel = %1 WHERE serial = 2 AND no_sanad = 1 AND company = 1"_s.arg(
            QString::fromLatin1(m.mark)));
        const reports::summary_result valid = reports::run_sale_summary(conn(), 1, year());
        EXPECT_EQ(valid.rows.record_count(), m.valid);
        EXPECT_EQ(valid.totals.amount_f, QString::fromLatin1(m.valid_amount));
        reports::summary_filters f = year();
        f.batel = true;
        const reports::summary_result cancelled = reports::run_sale_summary(conn(), 1, f);
        EXPECT_EQ(cancelled.rows.record_count(), m.cancelled);
        EXPECT_EQ(cancelled.totals.amount_f, QString::fromLatin1(m.cancelled_amount));
    }
}

// A year of many invoices, filled in several parts at once: every invoice once, in serial order
// (read in date order), each with its own names as texts, and the totals of every row.
TEST_P(doc_summary_test, a_long_year_lists_every_invoice_with_its_names_and_totals) {
    constexpr int count = 6000;
    // Serials from 1001 up, dates running backwards, buyers, warehouses and centres in turn (every
    // fifth centre has no row); amounts k and 2k.
    conn().exec(QStringLiteral(
                    "INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, sum_amount, "
                    "sum_amount_f, company) WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?) "
                    "SELECT 1000 + k, 1, CAST(1000 + k AS VARCHAR(10)), CASE WHEN k < 3000 THEN '1403/09/01' ELSE "
                    "'1403/06/01' END, 1, CASE WHEN k % 2 = 0 THEN '1001' ELSE '1002' END, CASE WHEN k % 3 = 0 THEN '1' "
                    "ELSE '2' END, CASE WHEN k % 5 = 0 THEN '09' ELSE '01' END, k, 2 * k, 1 FROM n"),
                {count});
    const reports::summary_result r = reports::run_sale_summary(conn(), 1, year());
    const db::row_set& rows = r.rows;
    ASSERT_EQ(rows.record_count(), 3 + count);
    const QStringList names = {u"person_name"_s, u"person_sale_name"_s, u"stock_name"_s, u"center_name"_s, u"ostan"_s,
                               u"city"_s,        u"address"_s,          u"economy"_s,    u"shenaseh"_s};
    for (int i = 3; i < rows.record_count(); ++i) {
        const qint64 k = i - 2;
        SCOPED_TRACE(testing::Message() << "invoice " << k);
        ASSERT_EQ(rows.value_at(i, u"serial"_s).toLongLong(), 1000 + k);
        for (const QString& name : names) ASSERT_EQ(rows.value_at(i, name).typeId(), QMetaType::QString) << name.toStdString();
        ASSERT_EQ(rows.value_at(i, u"person_name"_s).toString(), k % 2 == 0 ? u"احمدي علي "_s : u"رضايي مينا "_s);
        ASSERT_EQ(rows.value_at(i, u"stock_name"_s).toString(), k % 3 == 0 ? u"انبار يك"_s : u"انبار دو"_s);
        ASSERT_EQ(rows.value_at(i, u"center_name"_s).toString(), k % 5 == 0 ? QString() : u"مرکز"_s);
        ASSERT_EQ(rows.value_at(i, u"person_sale_name"_s).toString(), QString());
    }
    // The fixture's three invoices (12300 and 12677) and 1 + 2 + ... + count, twice for the final amount.
    const qint64 added = qint64(count) * (count + 1) / 2;
    EXPECT_EQ(r.totals.amount, QString::number(12300 + added));
    EXPECT_EQ(r.totals.amount_f, QString::number(12677 + 2 * added));
    EXPECT_EQ(r.totals.arzesh, u"477"_s);
}

// The same invoices summed over a period of some days and over a season give the same rows,
// names and all: with more than a thousand persons named (the company's whole list of persons
// read) and with a few (read by their codes), beside an invoice of no buyer while a person of no
// code exists, and one whose buyer has no row.
TEST_P(doc_summary_test, a_season_names_its_invoices_as_a_few_days_do) {
    constexpr int count = 1200;
    conn().exec(u"INSERT INTO file_person (serial, family, name, city, company) WITH RECURSIVE n(k) AS (SELECT 1 "
                u"UNION ALL SELECT k + 1 FROM n WHERE k < ?) SELECT CAST(5000 + k AS VARCHAR(10)), "
                u"'خانواده ' || CAST(k AS VARCHAR(10)), 'نام', 'شهر ' || CAST(k % 7 AS VARCHAR(10)), 1 FROM n"_s,
                {count});
    conn().exec(u"INSERT INTO file_person (serial, family, company) VALUES ('', 'بی کد', 1)"_s);
    // Invoice k: buyer 5000 + k, every third one an agent, warehouse 1 or 2; the first ten and the
    // two below in warehouse 3.
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, person_sale, stock, center, "
                u"sum_amount, sum_amount_f, company) WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n "
                u"WHERE k < ?) SELECT 2000 + k, 1, CAST(2000 + k AS VARCHAR(10)), CASE WHEN k % 2 = 0 THEN '1403/08/03' "
                u"ELSE '1403/08/17' END, 1, CAST(5000 + k AS VARCHAR(10)), CASE WHEN k % 3 = 0 THEN "
                u"CAST(5001 + k AS VARCHAR(10)) ELSE '' END, CASE WHEN k <= 10 THEN '3' WHEN k % 2 = 0 THEN '1' ELSE "
                u"'2' END, '01', k, k, 1 FROM n"_s,
                {count});
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, sum_amount, "
                u"sum_amount_f, company) VALUES (3300, 1, '3300', '1403/08/05', 1, '', '3', '01', 1, 1, 1), "
                u"(3301, 1, '3301', '1403/08/06', 1, '9999', '3', '01', 1, 1, 1)"_s);
    // Every value of every row, with its type.
    auto listed = [&](const QString& from, const QString& to, const QString& stock) {
        reports::summary_filters f = year();
        f.date_from = from;
        f.date_to = to;
        f.stock = stock;
        const reports::summary_result r = reports::run_sale_summary(conn(), 1, f);
        QStringList out;
        for (int i = 0; i < r.rows.record_count(); ++i) {
            QStringList values;
            for (const QVariant& v : r.rows.row_at(i)) values << QString::number(v.typeId()) + u':' + v.toString();
            out << values.join(u'|');
        }
        return std::pair{out, r.totals.amount};
    };
    for (const QString& stock : {QString(), u"3"_s}) {
        SCOPED_TRACE(stock.isEmpty() ? "every warehouse" : "warehouse 3");
        const auto days = listed(u"1403/08/01"_s, u"1403/08/20"_s, stock);
        const auto season = listed(u"1403/07/01"_s, u"1403/09/30"_s, stock);
        ASSERT_EQ(days.first.size(), stock.isEmpty() ? count + 2 : 12);
        EXPECT_EQ(season.first, days.first);
        EXPECT_EQ(season.second, days.second);
    }
    // Some of the names, as the documents name them.
    reports::summary_filters f = year();
    f.date_from = u"1403/07/01"_s;
    f.date_to = u"1403/09/30"_s;
    const db::row_set rows = reports::run_sale_summary(conn(), 1, f).rows;
    ASSERT_EQ(rows.record_count(), count + 2);
    ASSERT_EQ(rows.columns().size(), conn().sql().columns(conn(), u"sale_book"_s).size() + 9);
    for (const int k : {1, 3, 10, 600, 1000, count}) {
        SCOPED_TRACE(k);
        const int i = k - 1;
        EXPECT_EQ(rows.value_at(i, u"serial"_s).toLongLong(), 2000 + k);
        EXPECT_EQ(rows.value_at(i, u"person_name"_s).toString(), u"خانواده %1 نام "_s.arg(k));
        EXPECT_EQ(rows.value_at(i, u"city"_s).toString(), u"شهر %1"_s.arg(k % 7));
        // The last one's agent has no row.
        if (k % 3 == 0) {
            EXPECT_EQ(rows.value_at(i, u"person_sale_name"_s).toString(),
                      k < count ? u"خانواده %1 نام "_s.arg(k + 1) : QString());
        }
        EXPECT_EQ(rows.value_at(i, u"stock_name"_s).toString(),
                  k <= 10 ? QString() : k % 2 == 0 ? u"انبار يك"_s : u"انبار دو"_s);
        EXPECT_EQ(rows.value_at(i, u"center_name"_s).toString(), u"مرکز"_s);
    }
    EXPECT_EQ(rows.value_at(count + 1, u"serial"_s).toLongLong(), 3301);
    EXPECT_EQ(rows.value_at(count + 1, u"person_name"_s).toString(), QString());
}

// A long period may be read in parts of whole months: an invoice dated on the first day of a
// month, on the days around it or on either end of the period is listed once, in serial order
// (here the reverse of the date order), and counted once in the totals.
TEST_P(doc_summary_test, a_long_period_lists_each_invoice_once_whatever_month_it_falls_in) {
    struct dated {
        qint64 serial;
        QString date;
        qint64 amount;
    };
    // The fixture's three final invoices and their amounts (SetUp).
    std::vector<dated> invoices = {{1, u"1403/01/10"_s, 7000}, {2, u"1403/02/15"_s, 4800}, {4, u"1403/02/01"_s, 500}};
    qint64 serial = 5000;
    for (int year : {1402, 1403})
        for (int month = 1; month <= 12; ++month)
            for (const char* day : {"01", "02", "29", "30"}) {
                const QString date = u"%1/%2/%3"_s.arg(year).arg(month, 2, 10, QChar(u'0')).arg(QLatin1String(day));
                invoices.push_back({serial, date, serial});
                conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                            u"sum_amount, sum_amount_f, company) VALUES (?, 1, ?, ?, 1, '1001', '1', '01', ?, 0, 1)"_s,
                            {serial, QString::number(serial), date, serial});
                --serial;
            }
    const struct {
        const char *from, *to;
    } periods[] = {
        {"1403/01/01", "1403/12/29"},  // a year
        {"1402/11/15", "1403/02/30"},  // into the next year
        {"1403/05/02", "1403/06/29"},  // one month begins inside it
        {"1403/05/02", "1403/07/29"},  // two months begin inside it
        {"1403/05/29", "1403/06/30"},  // a month's first day, its last days
        {"1403/07/01", "1403/07/30"},  // inside one month
    };
    for (const auto& p : periods) {
        SCOPED_TRACE(std::string(p.from) + " - " + p.to);
        reports::summary_filters f;
        f.date_from = QString::fromLatin1(p.from);
        f.date_to = QString::fromLatin1(p.to);
        std::vector<qint64> expected;
        qint64 total = 0;
        for (const dated& d : invoices)
            if (d.date >= f.date_from && d.date <= f.date_to) {
                expected.push_back(d.serial);
                total += d.amount;
            }
        std::sort(expected.begin(), expected.end());
        const reports::summary_result r = reports::run_sale_summary(conn(), 1, f);
        std::vector<qint64> listed;
        for (int i = 0; i < r.rows.record_count(); ++i) listed.push_back(r.rows.value_at(i, u"serial"_s).toLongLong());
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(r.totals.amount, QString::number(total));
    }
}

// A year read inside a unit of work lists the invoices written in it, in whatever part of the
// year they fall, named after a buyer written in it too; once it is rolled back, they are gone.
TEST_P(doc_summary_test, a_year_read_inside_a_unit_of_work_lists_what_it_wrote) {
    auto serials = [&] {
        const reports::summary_result r = reports::run_sale_summary(conn(), 1, year());
        std::vector<qint64> out;
        for (int i = 0; i < r.rows.record_count(); ++i) out.push_back(r.rows.value_at(i, u"serial"_s).toLongLong());
        return std::pair{out, r};
    };
    {
        db::transaction tr(conn());
        conn().exec(u"INSERT INTO file_person (serial, family, name, company) VALUES ('7001', 'تازه', 'خريدار', 1)"_s);
        qint64 serial = 60;
        for (const char* date : {"1403/02/20", "1403/05/01", "1403/08/31", "1403/12/29"}) {
            conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                        u"sum_amount, sum_amount_f, company) VALUES (?, 1, ?, ?, 1, '7001', '1', '01', 10, 10, 1)"_s,
                        {serial, QString::number(serial), QString::fromLatin1(date)});
            ++serial;
        }
        const auto [listed, r] = serials();
        EXPECT_EQ(listed, (std::vector<qint64>{1, 2, 4, 60, 61, 62, 63}));
        for (int i = 3; i < r.rows.record_count(); ++i)
            EXPECT_EQ(r.rows.value_at(i, u"person_name"_s).toString(), u"تازه خريدار "_s) << i;
        EXPECT_EQ(r.totals.amount, u"12340"_s);
        tr.rollback();
    }
    EXPECT_EQ(serials().first, (std::vector<qint64>{1, 2, 4}));
}

TEST_P(doc_summary_test, purchase_side_lists_its_own_kinds_and_additions_belong_to_their_document) {
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, "
                               "sum_amount, sum_amount_f, company) VALUES (1, 2, 'K1', '1403/04/01', 1, '1002', '1', "
                               "800, 872, 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, "
                               "sum_amount, sum_amount_f, company) VALUES (1, 6, 'R1', '1403/04/02', 1, '1002', '1', "
                               "-100, -100, 1)"));
    reports::summary_filters f = year();
    f.side = reports::report_side::kharid;
    const db::row_set bought = reports::run_sale_summary(conn(), 1, f).rows;
    ASSERT_EQ(bought.record_count(), 1);
    EXPECT_EQ(bought.value_at(0, QStringLiteral("factor")).toString(), QStringLiteral("K1"));
    f.returns = true;
    const reports::summary_result back = reports::run_sale_summary(conn(), 1, f);
    ASSERT_EQ(back.rows.record_count(), 1);
    EXPECT_EQ(back.totals.amount, QStringLiteral("100"));

    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, company) VALUES ('1', 'ارزش افزوده', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, tik, company) "
                               "VALUES (1, '1', 1, 180, 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, tik, company) "
                               "VALUES (1, '1', 2, 72, 1, 1)"));
    const db::row_set adds = reports::document_additions(conn(), 1, 1, {2});
    ASSERT_EQ(adds.record_count(), 1);
    EXPECT_EQ(adds.value_at(0, QStringLiteral("amount")).toDouble(), 72);
    EXPECT_EQ(adds.value_at(0, QStringLiteral("name")).toString(), QStringLiteral("ارزش افزوده"));
    // The purchase returns' two kinds share one run of serials: a return's additions are read
    // under either kind.
    conn().exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, tik, company) "
                               "VALUES (1, '1', 8, 30, 0, 1)"));
    EXPECT_EQ(reports::document_additions(conn(), 1, 1, {6, 8}).record_count(), 1);
    EXPECT_EQ(reports::document_additions(conn(), 1, 1, {6}).record_count(), 0);
}

// Both summaries hold every column of the document, one that another program of the suite added
// included, each name once (the grid's rows are exported as they are read), then the names: the
// sales summary its buyer's, agent's, warehouse's and centre's names and the buyer's province,
// city, address and codes, the purchase summary its seller's, agent's and warehouse's names alone.
TEST_P(doc_summary_test, the_rows_hold_every_column_of_the_document_each_once_then_the_names) {
    conn().exec(QStringLiteral("ALTER TABLE sale_book ADD other_mark int"));
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, "
                               "sum_amount, sum_amount_f, company) VALUES (1, 2, 'K1', '1403/04/01', 1, '1002', '1', "
                               "800, 872, 1)"));
    conn().exec(QStringLiteral("UPDATE sale_book SET person_save = 'ثبت', other_mark = 5, sum_sayer = 12 "
                               "WHERE company = 1"));
    const QStringList stored = conn().sql().columns(conn(), QStringLiteral("sale_book"));
    const QStringList sale_names = {u"person_name"_s, u"person_sale_name"_s, u"stock_name"_s, u"center_name"_s,
                                    u"ostan"_s, u"city"_s, u"address"_s, u"economy"_s, u"shenaseh"_s};
    const QStringList kharid_names = {u"person_name"_s, u"person_sale_name"_s, u"stock_name"_s};
    for (const auto side : {reports::report_side::sale, reports::report_side::kharid}) {
        const bool sale = side == reports::report_side::sale;
        SCOPED_TRACE(sale ? "sales" : "purchases");
        reports::summary_filters f = year();
        f.side = side;
        const reports::summary_result r = reports::run_sale_summary(conn(), 1, f);
        ASSERT_EQ(r.rows.record_count(), sale ? 3 : 1);
        QStringList columns = r.rows.columns();
        for (QString& c : columns) c = c.toLower();
        EXPECT_EQ(columns.removeDuplicates(), 0);
        for (const QString& c : stored) EXPECT_TRUE(columns.contains(c.toLower())) << c.toStdString();
        EXPECT_TRUE(columns.contains(u"other_mark"_s));
        EXPECT_TRUE(columns.contains(u"person_save"_s));
        EXPECT_EQ(columns.mid(stored.size()), sale ? sale_names : kharid_names);
        EXPECT_EQ(columns.size(), stored.size() + (sale ? 9 : 3));
        for (int i = 0; i < r.rows.record_count(); ++i) {
            EXPECT_EQ(r.rows.value_at(i, u"other_mark"_s).toInt(), 5);
            EXPECT_EQ(r.rows.value_at(i, u"person_save"_s).toString().trimmed(), u"ثبت"_s);
        }
        // The figures and order are as before.
        EXPECT_EQ(r.rows.value_at(0, u"serial"_s).toLongLong(), 1);
        EXPECT_EQ(r.totals.sayer, sale ? u"36"_s : u"12"_s);
        EXPECT_EQ(r.totals.amount, sale ? u"12300"_s : u"800"_s);
    }
}

// The agent lists: the sales agents' names join the trimmed parts, the purchase agents' the parts
// as stored, each list of its own table and kind.
TEST_P(doc_summary_test, agent_lists_name_the_sales_agents_trimmed_and_the_purchase_agents_as_stored) {
    conn().exec(u"INSERT INTO file_person (serial, family, name, company) VALUES ('1003', 'كريمي ', ' رضا', 1)"_s);
    conn().exec(u"INSERT INTO sale_visitor (person, no_sanad, company) VALUES ('1003', 1, 1)"_s);
    conn().exec(u"INSERT INTO sale_agent (person, no_sanad, company) VALUES ('1003', 2, 1)"_s);
    conn().exec(u"INSERT INTO sale_agent (person, no_sanad, company) VALUES ('1001', 1, 1)"_s);
    const db::row_set sale = reports::agents(conn(), 1, reports::report_side::sale);
    ASSERT_EQ(sale.record_count(), 1);
    EXPECT_EQ(sale.value_at(0, u"name"_s).toString(), u"كريمي رضا"_s);
    const db::row_set kharid = reports::agents(conn(), 1, reports::report_side::kharid);
    ASSERT_EQ(kharid.record_count(), 1);
    EXPECT_EQ(kharid.value_at(0, u"serial"_s).toString(), u"1003"_s);
    EXPECT_EQ(kharid.value_at(0, u"name"_s).toString(), u"كريمي   رضا"_s);
    // The purchase tax analysis names them by the trimmed parts.
    const db::row_set joined = reports::agents(conn(), 1, reports::report_side::kharid, true);
    ASSERT_EQ(joined.record_count(), 1);
    EXPECT_EQ(joined.value_at(0, u"name"_s).toString(), u"كريمي رضا"_s);
}

// The summary read a page at a time gives the rows, names and totals of the summary read whole:
// documents stored out of serial order, a serial held by both kinds of return, a buyer's code held
// by two person rows (the one stored last names him, on a page read by its codes as in the whole
// list of persons), a buyer of no row and one of no code beside a person of no code; a year (read
// in parts at once), a few days, a month late in the year (whose first page starts at its least
// serial) and one of no document, every warehouse and one of them, the returns and the purchase
// side; the first page and the pages after it, or all of the rest at once.
TEST_P(doc_summary_test, a_summary_read_in_pages_is_the_summary_read_whole) {
    constexpr int count = 1300;
    conn().exec(u"INSERT INTO file_person (serial, family, name, city, company) WITH RECURSIVE n(k) AS (SELECT 1 "
                u"UNION ALL SELECT k + 1 FROM n WHERE k < ?) SELECT CAST(5000 + k AS VARCHAR(10)), "
                u"'خانواده ' || CAST(k AS VARCHAR(10)), 'نام', 'شهر ' || CAST(k % 7 AS VARCHAR(10)), 1 FROM n"_s,
                {count});
    conn().exec(u"INSERT INTO file_person (serial, family, name, city, company) VALUES ('5003', 'دوم', 'رديف', "
                u"'شهر دوم', 1), ('', 'بی کد', '', '', 1)"_s);
    // Invoice k: serial 2000 + k stored from the last to the first, dated in the months in turn;
    // buyer 5000 + k, every fourth one an agent; warehouses 1, 2 and 3 (of no row); centres 01
    // and 09 (of no row); amounts of their own.
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, person_sale, stock, center, "
                u"sum_amount, sum_amount_f, sum_arzesh, sum_takhfif, sum_takhfif_s, sum_sayer, company) WITH "
                u"RECURSIVE n(k) AS (SELECT CAST(? AS INTEGER) UNION ALL SELECT k - 1 FROM n WHERE k > 1) SELECT 2000 + k, 1, "
                u"CAST(2000 + k AS VARCHAR(10)), '1403/' || CASE WHEN k % 12 > 2 THEN '0' ELSE '' END || "
                u"CAST(12 - k % 12 AS VARCHAR(2)) || '/10', 1, CAST(5000 + k AS VARCHAR(10)), CASE WHEN k % 4 = 0 "
                u"THEN CAST(5001 + k AS VARCHAR(10)) ELSE '' END, CAST(1 + k % 3 AS VARCHAR(2)), CASE WHEN k % 5 = 0 "
                u"THEN '09' ELSE '01' END, k, 2 * k, k % 7, k % 5, k % 2, k % 3, 1 FROM n"_s,
                {count});
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, sum_amount, "
                u"sum_amount_f, company) VALUES (3400, 1, '3400', '1403/03/10', 1, '', '1', '01', 3, 3, 1), "
                u"(3401, 1, '3401', '1403/03/10', 1, '9999', '2', '01', 4, 4, 1), "
                u"(30, 7, 'R30', '1403/05/01', 1, '5001', '1', '01', -5, -5, 1), "
                u"(30, 5, 'R30b', '1403/04/01', 1, '5002', '1', '01', -6, -6, 1), "
                u"(31, 5, 'R31', '1403/04/02', 1, '5003', '1', '01', -7, -7, 1), "
                u"(9, 2, 'K9', '1403/02/01', 1, '5004', '1', '', 80, 88, 1), "
                u"(8, 2, 'K8', '1403/03/01', 1, '5003', '3', '', 70, 77, 1)"_s);
    auto texts = [](const db::row_set& rows) {
        std::vector<QString> out;
        for (int i = 0; i < rows.record_count(); ++i) {
            QStringList values;
            for (const QVariant& v : rows.row_at(i)) values << QString::number(v.typeId()) + u':' + v.toString();
            out.push_back(values.join(u'|'));
        }
        return out;
    };
    auto totals = [](const reports::summary_totals& t) {
        return QStringList{t.amount_f, t.sayer, t.arzesh, t.takhfif_s, t.takhfif, t.amount};
    };
    const struct {
        const char* name;
        const char *from, *to;
        const char* stock;
        bool returns;
        report_side side;
        std::vector<int> pages;
        int rows;
    } cases[] = {
        {"a year", "1403/01/01", "1403/12/29", "", false, report_side::sale, {7, 500}, count + 5},
        {"a few days", "1403/03/09", "1403/03/11", "", false, report_side::sale, {2, 500}, 110},
        {"a month late in the year", "1403/10/01", "1403/10/30", "", false, report_side::sale, {3, 500}, 109},
        {"a month of no document", "1403/12/20", "1403/12/29", "", false, report_side::sale, {500}, 0},
        {"one warehouse", "1403/01/01", "1403/12/29", "2", false, report_side::sale, {500}, 436},
        {"the returns", "1403/01/01", "1403/12/29", "", true, report_side::sale, {1, 2}, 4},
        {"the purchases", "1403/01/01", "1403/12/29", "", false, report_side::kharid, {1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports::summary_filters f;
        f.side = c.side;
        f.date_from = QString::fromLatin1(c.from);
        f.date_to = QString::fromLatin1(c.to);
        f.stock = QString::fromLatin1(c.stock);
        f.returns = c.returns;
        const reports::summary_result whole = reports::run_sale_summary(conn(), 1, f);
        const std::vector<QString> expected = texts(whole.rows);
        ASSERT_EQ(int(expected.size()), c.rows);
        for (const int page : c.pages) {
            SCOPED_TRACE(page);
            const reports::summary_page first = reports::summary_first_page(conn(), 1, f, page);
            EXPECT_EQ(first.count, c.rows);
            EXPECT_EQ(totals(first.totals), totals(whole.totals));
            EXPECT_EQ(first.rows.columns(), whole.rows.columns());
            reports::summary_place place;
            place.passed(first.rows);
            std::vector<QString> read = texts(first.rows);
            // All of the rest at once.
            std::vector<QString> at_once = read;
            for (const QString& row : texts(reports::summary_after(conn(), 1, f, place, -1))) at_once.push_back(row);
            EXPECT_EQ(at_once, expected);
            // Page after page, to a page past the end.
            for (int pages = 0; pages <= c.rows; ++pages) {
                const db::row_set more = reports::summary_after(conn(), 1, f, place, page);
                ASSERT_LE(more.record_count(), page);
                if (more.empty()) break;
                place.passed(more);
                for (const QString& row : texts(more)) read.push_back(row);
            }
            ASSERT_EQ(read.size(), expected.size());
            for (size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i], expected[i]) << i;
        }
    }
    // The names as the documents name them: the later row of a code held twice, none for a code
    // of no row or no code at all.
    reports::summary_filters f = year();
    const db::row_set rows = reports::summary_first_page(conn(), 1, f, count + 5).rows;
    auto named = [&](qint64 serial) {
        for (int i = 0; i < rows.record_count(); ++i)
            if (rows.value_at(i, u"serial"_s).toLongLong() == serial)
                return rows.text_at(i, u"person_name"_s) + u'|' + rows.text_at(i, u"city"_s);
        return u"(none)"_s;
    };
    EXPECT_EQ(named(2003), u"دوم رديف |شهر دوم"_s);
    EXPECT_EQ(named(2004), u"خانواده 4 نام |شهر 4"_s);
    EXPECT_EQ(named(3400), u"|"_s);
    EXPECT_EQ(named(3401), u"|"_s);
}

ZAVLIN_BOTH_BACKENDS(doc_summary_test);

}  // namespace
