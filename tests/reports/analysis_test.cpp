// The sales value-added-tax and discount analyses against the hand-worked fixture, on both
// back-ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "../masterdata/masterdata_fixture.h"
#include "book_fixture.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "reports/analysis_query.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

using reports::column_total;

// A figure read from a view, as an exact decimal whatever type the back-end gave it.
void expect_decimal(const QVariant& v, const char* expected) {
    core::exact_total t;
    t.add(v);
    EXPECT_EQ(t.decimal_text(), QString::fromLatin1(expected));
}

class analysis_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        book_test::create_tables(conn());
        book_test::fill_book(conn());
        auto header = [&](qint64 serial, int kind, qint64 amount, qint64 final, qint64 takhfif, qint64 takhfif_s,
                          qint64 levy, qint64 tax) {
            conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount = ?, sum_amount_f = ?, sum_takhfif = ?, "
                                       "sum_takhfif_s = ?, sum_arzesh = ?, sum_arzesh1 = ?, sum_arzesh2 = ? "
                                       "WHERE serial = ? AND no_sanad = ? AND company = 1"),
                        {amount, final, takhfif, takhfif_s, levy + tax, levy, tax, serial, kind});
        };
        header(1, 1, 7000, 7080, 100, 0, 60, 120);
        header(2, 1, 4800, 5097, 0, 50, 99, 198);
        header(1, 5, -1000, -1090, 0, 0, -30, -60);
    }
    static reports::frame_filters year() {
        reports::frame_filters f;
        f.date_from = QStringLiteral("1403/01/01");
        f.date_to = QStringLiteral("1403/12/29");
        return f;
    }
};

TEST_P(analysis_test, tax_views_total_the_hand_worked_figures_and_returns_come_negated) {
    const reports::vat_result r = reports::run_sale_vat(conn(), 1, year());
    ASSERT_EQ(r.invoices.record_count(), 2);
    EXPECT_EQ(column_total(r.invoices, QStringLiteral("sum_amount_f")), QStringLiteral("12177"));
    EXPECT_EQ(column_total(r.invoices, QStringLiteral("sum_arzesh")), QStringLiteral("477"));
    EXPECT_EQ(column_total(r.invoices, QStringLiteral("sum_arzesh2")), QStringLiteral("318"));
    EXPECT_EQ(column_total(r.invoices, QStringLiteral("sum_arzesh1")), QStringLiteral("159"));
    EXPECT_EQ(column_total(r.invoices, QStringLiteral("sum_takhfif")), QStringLiteral("150"));
    ASSERT_EQ(r.items.record_count(), 3);
    EXPECT_EQ(column_total(r.items, QStringLiteral("amount")), QStringLiteral("11700"));  // net of line discounts
    EXPECT_EQ(r.items.value_at(0, QStringLiteral("part_name")).toString(), QStringLiteral("پيچ"));
    EXPECT_EQ(column_total(r.items, QStringLiteral("quantity")), QStringLiteral("6.5"));
    ASSERT_EQ(r.buyers.record_count(), 2);
    EXPECT_EQ(r.buyers.value_at(1, QStringLiteral("person_name")).toString(), QStringLiteral("رضايي مينا "));
    EXPECT_EQ(column_total(r.buyers, QStringLiteral("sum_amount")), QStringLiteral("11800"));
    ASSERT_EQ(r.return_invoices.record_count(), 1);
    EXPECT_EQ(column_total(r.return_invoices, QStringLiteral("sum_amount_f")), QStringLiteral("1090"));
    EXPECT_EQ(column_total(r.return_items, QStringLiteral("amount")), QStringLiteral("1000"));
    EXPECT_EQ(column_total(r.return_buyers, QStringLiteral("sum_arzesh")), QStringLiteral("90"));

    // A document without tax or levy is in no view.
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_arzesh = 0 WHERE serial = 2 AND no_sanad = 1"));
    reports::frame_filters f = year();
    f.serial_from = QStringLiteral("1x");  // the number at the start of the text
    const reports::vat_result narrowed = reports::run_sale_vat(conn(), 1, f);
    EXPECT_EQ(narrowed.invoices.record_count(), 1);
    EXPECT_EQ(narrowed.buyers.record_count(), 1);
}

// The tax views name a person by the trimmed family, name and title joined by one blank each,
// blanks and all where a part is empty (a code without a person row: two blanks), and show the
// buyer's identity as stored.
TEST_P(analysis_test, tax_views_join_the_trimmed_name_parts_and_show_the_identity_as_stored) {
    conn().exec(u"UPDATE file_person SET family = ' رضايي ', name = 'مينا  ', laghab = ' خانم', ostan = ' تهران ', "
                u"city = 'ري ', economy = ' 411' WHERE serial = '1002'"_s);
    conn().exec(u"UPDATE sale_book SET person_sale = '1001' WHERE serial = 2 AND no_sanad = 1 AND company = 1"_s);
    conn().exec(u"UPDATE sale_book SET person_sale = '9999' WHERE serial = 1 AND no_sanad = 1 AND company = 1"_s);
    const reports::vat_result r = reports::run_sale_vat(conn(), 1, year());
    struct row {
        qint64 serial;
        QString buyer, agent, ostan, city, economy;
    };
    const row invoices[] = {{1, u"احمدي علي "_s, u"  "_s, QString(), QString(), QString()},
                            {2, u"رضايي مينا خانم"_s, u"احمدي علي "_s, u" تهران "_s, u"ري "_s, u" 411"_s}};
    ASSERT_EQ(r.invoices.record_count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.invoices.value_at(i, u"serial"_s).toLongLong(), invoices[i].serial);
        EXPECT_EQ(r.invoices.value_at(i, u"person_name"_s).toString(), invoices[i].buyer);
        EXPECT_EQ(r.invoices.value_at(i, u"person_sale_name"_s).toString(), invoices[i].agent);
        EXPECT_EQ(r.invoices.value_at(i, u"ostan"_s).toString(), invoices[i].ostan);
        EXPECT_EQ(r.invoices.value_at(i, u"city"_s).toString(), invoices[i].city);
        EXPECT_EQ(r.invoices.value_at(i, u"economy"_s).toString(), invoices[i].economy);
    }
    ASSERT_EQ(r.buyers.record_count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.buyers.value_at(i, u"person_name"_s).toString(), invoices[i].buyer);
        EXPECT_EQ(r.buyers.value_at(i, u"ostan"_s).toString(), invoices[i].ostan);
        EXPECT_EQ(r.buyers.value_at(i, u"city"_s).toString(), invoices[i].city);
    }
    // The returning buyer is named the same way.
    ASSERT_EQ(r.return_buyers.record_count(), 1);
    EXPECT_EQ(r.return_buyers.value_at(0, u"person_name"_s).toString(), u"احمدي علي "_s);
}

// An item's sum beyond what a whole number holds is shown whole, as its exact decimal, not as 0.
// PostgreSQL's amounts have fifteen digits: no year of lines reaches such a sum there.
class analysis_sqlite_test : public analysis_test {};

TEST_P(analysis_sqlite_test, tax_views_show_an_item_sum_beyond_a_whole_number_exactly) {
    const int count = conn().exec_count(QStringLiteral("UPDATE sale_book_radif SET amount = 6000000000000000000, "
                                                       "part = 'BIG' WHERE serial = 1 AND no_sanad = 1 AND company = 1"));
    ASSERT_GE(count, 2);
    const reports::vat_result r = reports::run_sale_vat(conn(), 1, year());
    core::exact_total expected;
    for (int i = 0; i < count; ++i) expected.add(QVariant(qlonglong(6000000000000000000)));
    int found = 0;
    for (int i = 0; i < r.items.record_count(); ++i) {
        if (r.items.value_at(i, QStringLiteral("part")).toString().trimmed() != QStringLiteral("BIG")) continue;
        ++found;
        core::exact_total gross;  // the amount net of the discounts, and the discounts
        gross.add(r.items.value_at(i, QStringLiteral("amount")));
        gross.add(r.items.value_at(i, QStringLiteral("sum_takhfif")));
        EXPECT_EQ(gross.decimal_text(), expected.decimal_text());
    }
    EXPECT_EQ(found, 1);
}

TEST_P(analysis_test, discount_views_list_every_final_invoice_and_filter_like_the_frame) {
    const reports::discount_result r = reports::run_sale_discounts(conn(), 1, year());
    ASSERT_EQ(r.invoices.record_count(), 2);
    EXPECT_EQ(column_total(r.invoices, QStringLiteral("sum_takhfif")), QStringLiteral("100"));
    EXPECT_EQ(column_total(r.invoices, QStringLiteral("sum_takhfif_s")), QStringLiteral("50"));
    EXPECT_EQ(column_total(r.items, QStringLiteral("amount")), QStringLiteral("11800"));
    EXPECT_EQ(column_total(r.buyers, QStringLiteral("sum_amount_f")), QStringLiteral("12177"));
    // An invoice whose header has no lines counts per buyer only.
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                               "sum_amount_f, company) VALUES (9, 1, '109', '1403/05/05', 1, '1002', '1', '01', 400, 1)"));
    const reports::discount_result more = reports::run_sale_discounts(conn(), 1, year());
    EXPECT_EQ(more.invoices.record_count(), 2);
    EXPECT_EQ(column_total(more.buyers, QStringLiteral("sum_amount_f")), QStringLiteral("12577"));
    reports::frame_filters f = year();
    f.factor_to = QStringLiteral("101");
    f.serial_from = QStringLiteral("ab");  // no leading number: bound 0
    EXPECT_EQ(reports::run_sale_discounts(conn(), 1, f).invoices.record_count(), 1);
    f = year();
    f.person = QStringLiteral("1002");
    f.center = QStringLiteral("01");
    EXPECT_EQ(reports::run_sale_discounts(conn(), 1, f).buyers.record_count(), 1);
}

TEST_P(analysis_test, discount_views_name_buyers_agents_centres_and_items_and_sum_each_item) {
    // Invoice 2 gets an agent; invoice 7 names a buyer and a centre no row holds.
    conn().exec(QStringLiteral("UPDATE sale_book SET person_sale = '1001' WHERE serial = 2 AND no_sanad = 1"));
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, "
                               "sum_amount, sum_amount_f, company) VALUES (7, 1, '107', '1403/05/05', 1, '7777', '1', "
                               "'99', 100, 100, 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                               "company) VALUES (7, 1, 1, '1403/05/05', 'P1', 1, 100, 100, 1)"));
    const reports::discount_result r = reports::run_sale_discounts(conn(), 1, year());
    struct invoice {
        qint64 serial;
        QString buyer, agent, centre;
    };
    const QString none = QStringLiteral("  ");  // the name of a code no person row holds
    const invoice invoices[] = {{1, QStringLiteral("احمدي علي "), none, QStringLiteral("مرکز")},
                                {2, QStringLiteral("رضايي مينا "), QStringLiteral("احمدي علي "), QStringLiteral("مرکز")},
                                {7, none, none, QString()}};
    ASSERT_EQ(r.invoices.record_count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.invoices.value_at(i, QStringLiteral("serial")).toLongLong(), invoices[i].serial);
        EXPECT_EQ(r.invoices.value_at(i, QStringLiteral("person_name")).toString(), invoices[i].buyer);
        EXPECT_EQ(r.invoices.value_at(i, QStringLiteral("person_sale_name")).toString(), invoices[i].agent);
        EXPECT_EQ(r.invoices.value_at(i, QStringLiteral("center_name")).toString(), invoices[i].centre);
    }
    EXPECT_EQ(r.invoices.value_at(2, QStringLiteral("sum_amount_f")).toLongLong(), 100);
    struct item {
        const char* part;
        double quantity, amount;
        QString name;
    };
    const item items[] = {{"P1", 6, 5400, QStringLiteral("پيچ")},
                          {"P2", 1, 5000, QStringLiteral("نصب")},
                          {"P3", 0.5, 1500, QStringLiteral("مهره")}};
    ASSERT_EQ(r.items.record_count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(items[i].part);
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("part")).toString().trimmed(), QString::fromLatin1(items[i].part));
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("quantity")).toDouble(), items[i].quantity);
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("amount")).toDouble(), items[i].amount);
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("takhfif")).toDouble(), 0);
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("part_name")).toString(), items[i].name);
    }
    const QString buyers[][2] = {{QStringLiteral("1001"), QStringLiteral("احمدي علي ")},
                                 {QStringLiteral("1002"), QStringLiteral("رضايي مينا ")},
                                 {QStringLiteral("7777"), none}};
    ASSERT_EQ(r.buyers.record_count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.buyers.value_at(i, QStringLiteral("person")).toString(), buyers[i][0]);
        EXPECT_EQ(r.buyers.value_at(i, QStringLiteral("person_name")).toString(), buyers[i][1]);
    }
    EXPECT_EQ(r.buyers.value_at(2, QStringLiteral("sum_amount")).toDouble(), 100);
}

TEST_P(analysis_test, discount_views_leave_out_cancelled_and_unfinished_invoices_and_sum_every_invoice_per_buyer) {
    // Invoice 8 of a buyer no row holds has no lines; 9 is cancelled and 10 not final, both with
    // lines; a second item row holds P3's code.
    auto invoice = [&](qint64 serial, const char* person, int final, int batel, qint64 amount_f) {
        conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, batel, person, stock, "
                                   "center, sum_amount, sum_amount_f, sum_takhfif, company) VALUES (?, 1, ?, "
                                   "'1403/07/01', ?, ?, ?, '1', '01', ?, ?, 5, 1)"),
                    {serial, QString::number(serial + 100), final, batel, QString::fromLatin1(person), amount_f - 30,
                     amount_f});
    };
    invoice(8, "1003", 1, 0, 330);
    invoice(9, "1001", 1, 1, 9000);
    invoice(10, "1002", 0, 0, 8000);
    for (qint64 serial : {9, 10})
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                   "amount, company) VALUES (?, 1, 1, '1403/07/01', 'P1', 10, 900, 9000, 1)"),
                    {serial});
    conn().exec(QStringLiteral("INSERT INTO stock_part (number, name, company) VALUES ('P3', 'مهره ب', 1)"));
    const reports::discount_result r = reports::run_sale_discounts(conn(), 1, year());
    ASSERT_EQ(r.invoices.record_count(), 2);
    EXPECT_EQ(r.invoices.value_at(0, QStringLiteral("serial")).toLongLong(), 1);
    EXPECT_EQ(r.invoices.value_at(1, QStringLiteral("serial")).toLongLong(), 2);
    struct item {
        const char* part;
        const char* quantity;
        const char* amount;
        QString name;
    };
    // A code's lines count once per item row of its code, named by the greatest name.
    const item items[] = {{"P1", "5", "5300", QStringLiteral("پيچ")},
                          {"P2", "1", "5000", QStringLiteral("نصب")},
                          {"P3", "1", "3000", QStringLiteral("مهره ب")}};
    ASSERT_EQ(r.items.record_count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(items[i].part);
        expect_decimal(r.items.value_at(i, QStringLiteral("quantity")), items[i].quantity);
        expect_decimal(r.items.value_at(i, QStringLiteral("amount")), items[i].amount);
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("part")).toString().trimmed(), QString::fromLatin1(items[i].part));
        EXPECT_EQ(r.items.value_at(i, QStringLiteral("part_name")).toString(), items[i].name);
    }
    struct buyer {
        const char* code;
        const char* amount_f;
        const char* takhfif;
        QString name;
    };
    const buyer buyers[] = {{"1001", "7080", "100", QStringLiteral("احمدي علي ")},
                            {"1002", "5097", "0", QStringLiteral("رضايي مينا ")},
                            {"1003", "330", "5", QStringLiteral("  ")}};
    ASSERT_EQ(r.buyers.record_count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(buyers[i].code);
        EXPECT_EQ(r.buyers.value_at(i, QStringLiteral("person")).toString(), QString::fromLatin1(buyers[i].code));
        expect_decimal(r.buyers.value_at(i, QStringLiteral("sum_amount_f")), buyers[i].amount_f);
        expect_decimal(r.buyers.value_at(i, QStringLiteral("sum_takhfif")), buyers[i].takhfif);
        EXPECT_EQ(r.buyers.value_at(i, QStringLiteral("person_name")).toString(), buyers[i].name);
    }
}

// Enough invoices for the views to be made in several parts at once: each invoice keeps its own
// buyer's, agent's and centre's names, and each buyer sums every one of his invoices, with lines
// or without, once.
TEST_P(analysis_test, discount_views_of_many_invoices_name_and_sum_each_invoice_once) {
    db::connection& c = conn();
    constexpr qint64 first = 1000, count = 15000;
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) ")
                                .arg(first)
                                .arg(first + count - 1);
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, batel, person, person_sale, "
                          "stock, center, sum_amount, sum_amount_f, sum_takhfif, company) ") +
           numbers +
           QStringLiteral("SELECT i, 1, CAST(i AS varchar(20)), '1403/06/01', 1, 0, CASE i % 4 WHEN 0 THEN '1001' "
                          "WHEN 1 THEN '1002' WHEN 2 THEN '7777' ELSE '' END, CASE i % 3 WHEN 0 THEN '1001' WHEN 1 "
                          "THEN '' ELSE '7777' END, '1', CASE i % 3 WHEN 0 THEN '01' WHEN 1 THEN '99' ELSE '' END, "
                          "2 * i, i, i % 10, 1 FROM n"));
    // Every fifth invoice has no lines.
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                          "company) ") +
           numbers + QStringLiteral("SELECT i, 1, 1, '1403/06/01', 'P1', 1, 1, 1, 1 FROM n WHERE i % 5 <> 0"));
    const reports::discount_result r = reports::run_sale_discounts(c, 1, year());

    const QString ahmadi = QStringLiteral("احمدي علي "), rezaei = QStringLiteral("رضايي مينا "),
                  none = QStringLiteral("  ");
    ASSERT_EQ(r.invoices.record_count(), 2 + count * 4 / 5);
    int wrong = 0;
    qint64 last = 0;
    for (int i = 2; i < r.invoices.record_count(); ++i) {
        const qint64 serial = r.invoices.value_at(i, QStringLiteral("serial")).toLongLong();
        const QString buyer[] = {ahmadi, rezaei, none, none}, agent[] = {ahmadi, none, none},
                      centre[] = {QStringLiteral("مرکز"), QString(), QString()};
        const bool right = serial > last && serial % 5 != 0 &&
                           r.invoices.value_at(i, QStringLiteral("person_name")).toString() == buyer[serial % 4] &&
                           r.invoices.value_at(i, QStringLiteral("person_sale_name")).toString() == agent[serial % 3] &&
                           r.invoices.value_at(i, QStringLiteral("center_name")).toString() == centre[serial % 3];
        if (!right && ++wrong <= 3) ADD_FAILURE() << "invoice " << serial;
        last = serial;
    }
    EXPECT_EQ(wrong, 0);

    // The fixture's buyers before these invoices, then each code's invoices: sum_amount_f is the
    // serial, sum_amount twice the serial.
    std::map<QString, std::pair<qint64, qint64>> expected = {{QStringLiteral("1001"), {7080, 7000}},
                                                             {QStringLiteral("1002"), {5097, 4800}}};
    const char* codes[] = {"1001", "1002", "7777", ""};
    for (qint64 i = first; i < first + count; ++i) {
        auto& [amount_f, amount] = expected[QString::fromLatin1(codes[i % 4])];
        amount_f += i;
        amount += 2 * i;
    }
    ASSERT_EQ(r.buyers.record_count(), int(expected.size()));
    for (int i = 0; i < r.buyers.record_count(); ++i) {
        const QString code = r.buyers.value_at(i, QStringLiteral("person")).toString();
        SCOPED_TRACE(code.toStdString());
        ASSERT_TRUE(expected.count(code));
        expect_decimal(r.buyers.value_at(i, QStringLiteral("sum_amount_f")),
                       QByteArray::number(expected[code].first).constData());
        expect_decimal(r.buyers.value_at(i, QStringLiteral("sum_amount")),
                       QByteArray::number(expected[code].second).constData());
        EXPECT_EQ(r.buyers.value_at(i, QStringLiteral("person_name")).toString(),
                  code == QStringLiteral("1001") ? ahmadi : code == QStringLiteral("1002") ? rezaei : none);
    }
    // In code order, the empty code first.
    EXPECT_EQ(r.buyers.value_at(0, QStringLiteral("person")).toString(), QString());
    EXPECT_EQ(r.buyers.value_at(3, QStringLiteral("person")).toString(), QStringLiteral("7777"));
}

// Invoices stored out of serial order (as renumbering and late saves leave them) are listed in
// serial order all the same, each once.
TEST_P(analysis_test, discount_views_list_invoices_stored_out_of_order_by_serial) {
    db::connection& c = conn();
    constexpr qint64 first = 500, count = 3001;
    // Serial first + (7k mod count) for the k-th row written: every serial once, in a scattered order.
    const QString scattered =
        QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < %1) ")
            .arg(count - 1);
    const QString serial = QStringLiteral("%1 + (7 * k) % %2").arg(first).arg(count);
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, batel, person, stock, "
                          "center, sum_amount, sum_amount_f, sum_takhfif, company) ") +
           scattered +
           QStringLiteral("SELECT %1, 1, 'f', '1403/06/01', 1, 0, '1001', '1', '01', 10, 10, 1, 1 FROM n").arg(serial));
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                          "company) ") +
           scattered + QStringLiteral("SELECT %1, 1, 1, '1403/06/01', 'P1', 1, 1, 1, 1 FROM n").arg(serial));
    const reports::discount_result r = reports::run_sale_discounts(c, 1, year());
    // The fixture's invoices 1 and 2, then these.
    ASSERT_EQ(r.invoices.record_count(), 2 + count);
    qint64 expected = first;
    for (int i = 2; i < r.invoices.record_count(); ++i, ++expected)
        ASSERT_EQ(r.invoices.value_at(i, QStringLiteral("serial")).toLongLong(), expected) << "row " << i;
    EXPECT_EQ(r.invoices.value_at(0, QStringLiteral("serial")).toLongLong(), 1);
    EXPECT_EQ(r.invoices.value_at(1, QStringLiteral("serial")).toLongLong(), 2);
}

// An invoice header stored twice counts twice, as the joins of the views count it: it is listed
// twice, its lines are summed twice per item and each copy counts for its buyer (here the empty
// code, which comes first).
TEST_P(analysis_test, discount_views_count_an_invoice_stored_twice_each_for_its_own_buyer) {
    db::connection& c = conn();
    const reports::discount_result before = reports::run_sale_discounts(c, 1, year());
    core::exact_total lines;
    lines.add(c.scalar(QStringLiteral("SELECT SUM(amount) FROM sale_book_radif WHERE serial = 2 AND no_sanad = 1 AND "
                                      "company = 1")));
    ASSERT_FALSE(lines.is_zero());
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, batel, person, stock, center, "
                          "sum_amount, sum_amount_f, sum_takhfif, company) VALUES (2, 1, '102', '1403/07/01', 1, 0, "
                          "'', '1', '01', 40, 44, 4, 1)"));
    const reports::discount_result r = reports::run_sale_discounts(c, 1, year());
    ASSERT_EQ(r.invoices.record_count(), 3);
    QStringList serials, names;
    for (int i = 0; i < 3; ++i) {
        serials << r.invoices.value_at(i, QStringLiteral("serial")).toString();
        names << r.invoices.value_at(i, QStringLiteral("person_name")).toString();
    }
    EXPECT_EQ(serials.join(u' '), QStringLiteral("1 2 2"));
    EXPECT_EQ(names.count(QStringLiteral("  ")), 1);  // the copy without a buyer
    core::exact_total expected;
    expected.add_text(column_total(before.items, QStringLiteral("amount")));
    expected += lines;
    EXPECT_EQ(column_total(r.items, QStringLiteral("amount")), expected.decimal_text());
    ASSERT_EQ(r.buyers.record_count(), before.buyers.record_count() + 1);
    EXPECT_EQ(r.buyers.value_at(0, QStringLiteral("person")).toString(), QString());
    expect_decimal(r.buyers.value_at(0, QStringLiteral("sum_amount_f")), "44");
    expect_decimal(r.buyers.value_at(0, QStringLiteral("sum_takhfif")), "4");
    EXPECT_EQ(r.buyers.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("  "));
    for (int i = 0; i < before.buyers.record_count(); ++i)
        EXPECT_EQ(r.buyers.value_at(i + 1, QStringLiteral("sum_amount_f")).toString(),
                  before.buyers.value_at(i, QStringLiteral("sum_amount_f")).toString());
}

// The discount analysis of the frame `f` against the grouped join of the invoices it lists to
// their lines: each item's sums, in code order; the invoices with a line, in serial order; and
// the invoices' sales amounts summed over the buyers.
void expect_discounts_as_joined(db::connection& c, const reports::frame_filters& f) {
    const QString listed = QStringLiteral(
        "s.company = 1 AND s.no_sanad = 1 AND s.batel = 0 AND s.final = 1 AND s.date >= ? AND s.date <= ?");
    const db::binds dates = {f.date_from, f.date_to};
    const reports::discount_result r = reports::run_sale_discounts(c, 1, f);

    std::map<QString, std::array<core::exact_total, 4>> expected;
    const db::row_set lines =
        c.query(QStringLiteral("SELECT sr.part, sr.quantity, sr.amount, sr.takhfif, sr.takhfif_s FROM sale_book s JOIN "
                               "sale_book_radif sr ON sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND "
                               "sr.company = s.company WHERE ") +
                    listed,
                dates);
    ASSERT_GT(lines.record_count(), 0);
    for (int i = 0; i < lines.record_count(); ++i) {
        auto& sums = expected[lines.value_at(i, 0).toString().trimmed()];
        for (int k = 0; k < 4; ++k) sums[size_t(k)].add(lines.value_at(i, k + 1));
    }
    ASSERT_EQ(r.items.record_count(), int(expected.size()));
    int at = 0;
    for (const auto& [part, sums] : expected) {
        SCOPED_TRACE(part.toStdString());
        EXPECT_EQ(r.items.value_at(at, QStringLiteral("part")).toString().trimmed(), part);
        const char* columns[] = {"quantity", "amount", "takhfif", "takhfif_s"};
        for (int k = 0; k < 4; ++k) {
            core::exact_total got;
            got.add(r.items.value_at(at, QString::fromLatin1(columns[k])));
            EXPECT_EQ(got.decimal_text(), sums[size_t(k)].decimal_text()) << columns[k];
        }
        ++at;
    }

    const db::row_set with_lines =
        c.query(QStringLiteral("SELECT s.serial FROM sale_book s WHERE ") + listed +
                    QStringLiteral(" AND EXISTS (SELECT 1 FROM sale_book_radif x WHERE x.serial = s.serial AND "
                                   "x.no_sanad = s.no_sanad AND x.company = s.company) ORDER BY s.serial"),
                dates);
    QStringList want, got;
    for (int i = 0; i < with_lines.record_count(); ++i) want << with_lines.value_at(i, 0).toString();
    for (int i = 0; i < r.invoices.record_count(); ++i)
        got << r.invoices.value_at(i, QStringLiteral("serial")).toString();
    EXPECT_EQ(got.join(u' '), want.join(u' '));
    EXPECT_EQ(
        column_total(r.buyers, QStringLiteral("sum_amount_f")),
        c.scalar(QStringLiteral("SELECT COALESCE(SUM(s.sum_amount_f), 0) FROM sale_book s WHERE ") + listed, dates)
            .toString());
}

// Whatever share of the book a period asks for and however far apart the serials are, an item
// sums exactly the lines the grouped join of the listed invoices to their lines gives it, and the invoices with lines are those that have
// one: lines of another company, of a return, of a cancelled invoice or of no invoice at all
// count for none, and those of an invoice stored twice count twice.
TEST_P(analysis_test, discount_items_sum_the_lines_of_the_listed_invoices_for_any_share_of_the_book) {
    db::connection& c = conn();
    auto invoice = [&](qint64 serial, int month, int batel, const char* person) {
        c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, batel, person, stock, "
                              "center, sum_amount, sum_amount_f, sum_takhfif, company) VALUES (?, 1, ?, ?, 1, ?, ?, "
                              "'1', '01', ?, ?, 3, 1)"),
               {serial, QString::number(serial), QStringLiteral("1403/%1/05").arg(month, 2, 10, QLatin1Char('0')), batel,
                QString::fromLatin1(person), serial * 10, serial * 11});
    };
    auto line = [&](qint64 serial, int kind, int company, const char* part, const char* quantity, qint64 amount) {
        c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                              "takhfif, takhfif_s, company) VALUES (?, ?, 1, '1403/01/05', ?, ?, 1, ?, ?, ?, ?)"),
               {serial, kind, QString::fromLatin1(part), QString::fromLatin1(quantity), amount, amount / 10,
                amount / 20, company});
    };
    const char* parts[] = {"P1", "P2", "P3"};
    for (qint64 serial = 100; serial < 124; ++serial) {
        invoice(serial, int(1 + serial % 12), serial == 110 ? 1 : 0, serial % 2 ? "1001" : "1002");
        if (serial == 120) continue;  // no lines
        line(serial, 1, 1, parts[serial % 3], "1.25", serial * 100);
        line(serial, 1, 1, parts[(serial + 1) % 3], "2", serial * 7);
    }
    invoice(105, 10, 0, "");  // stored twice
    // A serial far from the others, in the first half of the year.
    invoice(9000000001, 2, 0, "1001");
    line(9000000001, 1, 1, "P2", "0.5", 4000);
    line(104, 1, 2, "P1", "9", 90000);   // another company's
    line(106, 5, 1, "P2", "9", 80000);   // a return's
    line(999, 1, 1, "P3", "9", 70000);   // of no invoice
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, batel, person, company) "
                          "VALUES (NULL, 1, 'x', '1403/07/05', 1, 0, '1001', 1)"));

    struct period {
        const char* from;
        const char* to;
    };
    for (const period& p : {period{"1403/01/01", "1403/12/29"}, period{"1403/01/01", "1403/06/31"},
                            period{"1403/10/01", "1403/10/30"}}) {
        SCOPED_TRACE(p.from + std::string(" - ") + p.to);
        reports::frame_filters f;
        f.date_from = QString::fromLatin1(p.from);
        f.date_to = QString::fromLatin1(p.to);
        expect_discounts_as_joined(c, f);
    }
}

// Invoices spread over the whole span of the serials, some on the very bounds of any even parts
// of it and some without lines, are each listed, summed per item and per buyer once.
TEST_P(analysis_test, discount_views_count_invoices_spread_over_the_span_of_serials_once) {
    db::connection& c = conn();
    constexpr int count = 60;
    constexpr qint64 step = 2000000000;
    const char* buyers[] = {"1001", "1002", ""};
    int without_lines = 0;
    for (qint64 i = 1; i <= count; ++i) {
        const qint64 serial = 1 + i * step;
        c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, batel, person, stock, "
                              "center, sum_amount, sum_amount_f, sum_takhfif, company) VALUES (?, 1, ?, '1403/08/01', "
                              "1, 0, ?, '1', '01', ?, ?, ?, 1)"),
               {serial, QString::number(i), QString::fromLatin1(buyers[i % 3]), i * 10, i * 11, i % 4});
        if (i % 7 == 0) {
            ++without_lines;
            continue;
        }
        for (const auto& [radif, part, amount] :
             {std::tuple{1, QStringLiteral("P1"), i * 100}, std::tuple{2, QStringLiteral("PX%1").arg(i % 4), i}})
            c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, "
                                  "amount, takhfif, takhfif_s, company) VALUES (?, 1, ?, '1403/08/01', ?, 0.25, 1, ?, "
                                  "?, ?, 1)"),
                   {serial, radif, part, amount, amount % 3, i % 2});
    }
    EXPECT_EQ(reports::run_sale_discounts(c, 1, year()).invoices.record_count(), 2 + count - without_lines);
    expect_discounts_as_joined(c, year());

    // Every value of the three views, with its type, is the same where the lines' item codes
    // compare in the server's collation, as in a database made before codes compared byte by byte.
    if (GetParam() != db::backend::postgres) return;
    auto views = [&] {
        const reports::discount_result r = reports::run_sale_discounts(c, 1, year());
        QStringList out;
        for (const db::row_set* rows : {&r.invoices, &r.items, &r.buyers})
            for (int i = 0; i < rows->record_count(); ++i) {
                QStringList row;
                for (const QVariant& v : rows->row_at(i))
                    row << QString::fromLatin1(v.typeName()) + u':' + (v.isNull() ? u"NULL"_s : v.toString());
                out << row.join(u' ');
            }
        return out;
    };
    const QStringList before = views();
    const QString type =
        c.scalar(
             u"SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = to_regclass(?) AND "
             "attname = ?"_s,
             {u"sale_book_radif"_s, u"part"_s})
            .toString();
    c.exec(u"ALTER TABLE sale_book_radif ALTER COLUMN part TYPE %1 COLLATE \"default\""_s.arg(type));
    EXPECT_EQ(views(), before) << "codes in the server's collation";
}

TEST_P(analysis_test, purchase_tax_views_read_purchase_invoices_and_filter_by_nature) {
    auto purchase = [&](qint64 serial, const char* in_out, qint64 tax, qint64 sayer) {
        conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, in_out, "
                                   "sum_amount, sum_amount_f, sum_arzesh, sum_arzesh2, sum_sayer, company) VALUES "
                                   "(?, 2, ?, '1403/06/01', 1, '1002', '1', ?, 1000, ?, ?, ?, ?, 1)"),
                    {serial, QString::number(serial), QString::fromUtf8(in_out), 1000 + tax + sayer, tax, tax, sayer});
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                                   "sum_arzesh_row, sum_arzesh_row2, company) VALUES (?, 2, 1, '1403/06/01', 'P3', 2, 500, "
                                   "1000, ?, ?, 1)"),
                    {serial, tax, tax});
    };
    purchase(1, "خريد داخلي", 90, 10);
    purchase(2, "خريد خارجي", 0, 0);  // no tax: in no view
    purchase(3, "خريد خارجي", 45, 0);
    const reports::vat_result r = reports::run_kharid_vat(conn(), 1, year());
    ASSERT_EQ(r.invoices.record_count(), 2);
    EXPECT_EQ(column_total(r.invoices, QStringLiteral("sum_arzesh2")), QStringLiteral("135"));
    EXPECT_EQ(column_total(r.invoices, QStringLiteral("sum_takhfif")), QStringLiteral("10"));  // the other charges
    EXPECT_EQ(column_total(r.items, QStringLiteral("amount")), QStringLiteral("2000"));
    EXPECT_EQ(column_total(r.buyers, QStringLiteral("sum_amount_f")), QStringLiteral("2145"));
    reports::frame_filters f = year();
    f.in_out = QStringLiteral("خريد خارجي");
    EXPECT_EQ(reports::run_kharid_vat(conn(), 1, f).invoices.record_count(), 1);
}

// A cancellation mark the database left empty is no mark: every analysis lists and sums such a
// sales invoice, sales return and purchase invoice as it does one marked 0, and one marked 1
// nowhere, whether it reads the documents alone or inside a unit of work.
TEST_P(analysis_test, every_view_counts_a_document_with_an_empty_cancellation_mark_as_live) {
    for (const qint64 serial : {1, 2})
        conn().exec(
            u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, sum_amount, "
            "sum_amount_f, sum_arzesh, sum_arzesh2, company) VALUES (?, 2, ?, '1403/06/01', 1, '1002', '1', "
            "1000, ?, ?, ?, 1)"_s,
            {serial, QString::number(200 + serial), 1000 + 45 * serial, 45 * serial, 45 * serial});
    for (const qint64 serial : {1, 2})
        conn().exec(
            u"INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
            "sum_arzesh_row, sum_arzesh_row2, company) VALUES (?, 2, 1, '1403/06/01', 'P3', 1, ?, ?, ?, ?, 1)"_s,
            {serial, 1000 * serial, 1000 * serial, 45 * serial, 45 * serial});
    const struct {
        const char* mark;
        bool live;
    } marks[] = {{"NULL", true}, {"0", true}, {"1", false}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.mark);
        // Sales invoice 2, sales return 1 and purchase invoice 2 carry the mark.
        conn().exec(
            u"UPDATE sale_book SET batel = %1 WHERE company = 1 AND ((serial = 2 AND no_sanad IN (1, 2)) OR "
            "(serial = 1 AND no_sanad = 5))"_s.arg(QString::fromLatin1(m.mark)));
        for (const bool unit_of_work : {false, true}) {
            SCOPED_TRACE(unit_of_work ? "inside a unit of work" : "alone");
            std::optional<db::transaction> t;
            if (unit_of_work) t.emplace(conn());
            const reports::vat_result sales = reports::run_sale_vat(conn(), 1, year());
            EXPECT_EQ(sales.invoices.record_count(), m.live ? 2 : 1);
            EXPECT_EQ(column_total(sales.invoices, u"sum_arzesh"_s), m.live ? u"477"_s : u"180"_s);
            EXPECT_EQ(column_total(sales.items, u"amount"_s), m.live ? u"11700"_s : u"6900"_s);
            EXPECT_EQ(column_total(sales.buyers, u"sum_amount"_s), m.live ? u"11800"_s : u"7000"_s);
            EXPECT_EQ(sales.return_invoices.record_count(), m.live ? 1 : 0);
            EXPECT_EQ(sales.return_buyers.record_count(), m.live ? 1 : 0);
            const reports::vat_result purchases = reports::run_kharid_vat(conn(), 1, year());
            EXPECT_EQ(purchases.invoices.record_count(), m.live ? 2 : 1);
            EXPECT_EQ(column_total(purchases.invoices, u"sum_arzesh2"_s), m.live ? u"135"_s : u"45"_s);
            EXPECT_EQ(column_total(purchases.items, u"amount"_s), m.live ? u"3000"_s : u"1000"_s);
            EXPECT_EQ(column_total(purchases.buyers, u"sum_amount_f"_s), m.live ? u"2135"_s : u"1045"_s);
            const reports::discount_result discounts = reports::run_sale_discounts(conn(), 1, year());
            EXPECT_EQ(discounts.invoices.record_count(), m.live ? 2 : 1);
            EXPECT_EQ(column_total(discounts.items, u"amount"_s), m.live ? u"11800"_s : u"7000"_s);
            EXPECT_EQ(column_total(discounts.buyers, u"sum_amount_f"_s), m.live ? u"12177"_s : u"7080"_s);
        }
    }
}

// Purchase invoices stored out of serial order, some without lines, of sellers with and without
// a person row, with lines of items with one item row, none or no code: the tax views list the
// invoices with lines in serial order and sum every invoice per seller and every line per item
// code, the sums whole numbers as the back-end's SUM gives them. With a fractional quantity the
// item's sum has it.
TEST_P(analysis_test, purchase_tax_views_sum_sellers_and_items_of_invoices_stored_out_of_order) {
    db::connection& c = conn();
    constexpr qint64 first = 10, count = 41;
    const char* sellers[] = {"1001", "1002", "9999"};
    const char* parts[] = {"P1", "P3", "Z9"};
    std::map<QString, qint64> seller_amount_f, item_tax, item_quantity;
    std::map<QString, int> seller_rows;
    std::vector<qint64> listed;
    bool no_code = false;
    for (qint64 k = 0; k < count; ++k) {
        const qint64 serial = first + (7 * k) % count;
        const QString seller = QString::fromLatin1(sellers[serial % 3]);
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, batel, person, stock, center, "
               "sum_amount, sum_amount_f, sum_arzesh, sum_arzesh2, sum_sayer, company) VALUES (?, 2, ?, "
               "'1403/06/01', 1, 0, ?, '1', ?, 100, ?, ?, ?, 1, 1)"_s,
               {serial, QString::number(serial), seller, serial % 2 ? u"01"_s : u"02"_s, 100 + serial, serial, serial});
        seller_amount_f[seller] += 100 + serial;
        ++seller_rows[seller];
        if (serial % 5 == 0) continue;  // no lines
        listed.push_back(serial);
        const QVariant part = serial % 7 == 0 ? QVariant() : QVariant(QString::fromLatin1(parts[serial % 3]));
        for (int radif = 1; radif <= 2; ++radif)
            c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                   "sum_arzesh_row, sum_arzesh_row2, company) VALUES (?, 2, ?, '1403/06/01', ?, 2, 500, 1000, ?, ?, 1)"_s,
                   {serial, radif, part, serial, serial});
        const QString code = part.isNull() ? QString() : part.toString();
        no_code = no_code || part.isNull();
        item_tax[code] += 2 * serial;
        item_quantity[code] += 4;
    }
    std::sort(listed.begin(), listed.end());
    std::map<QString, QString> quantity;
    for (const auto& [code, q] : item_quantity) quantity[code] = QString::number(q);
    const auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        const reports::vat_result r = reports::run_kharid_vat(c, 1, year());
        ASSERT_EQ(r.invoices.record_count(), int(listed.size()));
        for (int i = 0; i < r.invoices.record_count(); ++i)
            ASSERT_EQ(r.invoices.value_at(i, u"serial"_s).toLongLong(), listed[size_t(i)]) << "row " << i;
        ASSERT_EQ(r.buyers.record_count(), 3);
        for (int i = 0; i < 3; ++i) {
            const QString code = r.buyers.value_at(i, u"person"_s).toString();
            EXPECT_EQ(code, QString::fromLatin1(sellers[i]));
            expect_decimal(r.buyers.value_at(i, u"sum_amount_f"_s), QByteArray::number(seller_amount_f[code]).constData());
            expect_decimal(r.buyers.value_at(i, u"sum_amount"_s), QByteArray::number(100 * seller_rows[code]).constData());
        }
        EXPECT_EQ(r.buyers.value_at(2, u"person_name"_s).toString(), u"  "_s);  // no person row
        ASSERT_EQ(r.items.record_count(), int(item_tax.size()));
        // No code first on SQLite, last on PostgreSQL, as each orders NULL.
        const int null_at = c.kind() == db::backend::sqlite ? 0 : r.items.record_count() - 1;
        EXPECT_EQ(r.items.value_at(null_at, u"part"_s).isNull(), no_code);
        for (int i = 0; i < r.items.record_count(); ++i) {
            const QString code = r.items.value_at(i, u"part"_s).toString().trimmed();  // char(20) on PostgreSQL
            SCOPED_TRACE(code.toStdString());
            expect_decimal(r.items.value_at(i, u"sum_arzesh2"_s), QByteArray::number(item_tax[code]).constData());
            expect_decimal(r.items.value_at(i, u"quantity"_s), quantity.at(code).toLatin1().constData());
            EXPECT_EQ(r.items.value_at(i, u"part_name"_s).toString(),
                      code == u"P1"_s ? u"پيچ"_s : code == u"P3"_s ? u"مهره"_s : QString());
        }
        if (c.kind() == db::backend::sqlite) {
            EXPECT_EQ(r.buyers.value_at(0, u"sum_amount_f"_s).typeId(), QMetaType::LongLong);
        }
    };
    check("whole numbers");
    if (c.kind() == db::backend::sqlite) {
        const reports::vat_result r = reports::run_kharid_vat(c, 1, year());
        for (const char* column : {"quantity", "amount", "sum_arzesh"})
            EXPECT_EQ(r.items.value_at(1, QString::fromLatin1(column)).typeId(), QMetaType::LongLong) << column;
    }
    // A line of the first listed invoice with a fractional quantity: the item's sum has it.
    const qint64 fractional = listed[0];
    c.exec(u"UPDATE sale_book_radif SET quantity = 1.5 WHERE serial = ? AND no_sanad = 2 AND radif = 1"_s, {fractional});
    const QVariant code = c.scalar(u"SELECT part FROM sale_book_radif WHERE serial = ? AND no_sanad = 2"_s, {fractional});
    const QString key = code.isNull() ? QString() : code.toString().trimmed();
    quantity[key] = QString::number(item_quantity[key] - 1) + u".5"_s;
    check("a fractional quantity");
}

// The purchase tax views of invoices spread over the span of serials (every range of them, the
// returns' serials in the first), in the order they were not stored: an item with lines in every
// range, lines without tax (NULL), an item of two item rows, lines without a code, an invoice
// without lines and one without a serial (summed for its seller, listed nowhere), and a serial
// stored twice far apart, whose two invoices each join every line of that serial. The sums per
// item and per seller add up every range once; on PostgreSQL the views are those of the grouped
// statements (read inside a unit of work), value for value and type for type, with whole and
// then fractional quantities.
TEST_P(analysis_test, purchase_tax_views_add_up_invoices_and_lines_over_the_span_of_serials) {
    db::connection& c = conn();
    masterdata_test::add_item(c, u"P3"_s, u"مهره دوم"_s);  // a second item row of the code
    c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('03', ' سوم ', 1)"_s);
    auto invoice = [&](const QVariant& serial, int kind, const QString& seller, const QString& agent,
                       const QString& centre, qint64 n) {
        c.exec(
            u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, batel, person, person_sale, stock, "
            "center, sum_amount, sum_amount_f, sum_arzesh, sum_arzesh1, sum_arzesh2, sum_sayer, company) VALUES "
            "(?, ?, ?, '1403/06/01', 1, 0, ?, ?, '1', ?, ?, ?, ?, 1, ?, ?, 1)"_s,
            {serial, kind, QString::number(n), seller, agent, centre, 1000 + n, 2000 + n, n + 1, n, n % 5});
    };
    auto line = [&](qint64 serial, int kind, int radif, const QVariant& part, qint64 quantity, qint64 amount,
                    const QVariant& tax) {
        c.exec(
            u"INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
            "sum_arzesh_row, sum_arzesh_row2, company) VALUES (?, ?, ?, '1403/06/01', ?, ?, 1, ?, ?, ?, 1)"_s,
            {serial, kind, radif, part, quantity, amount, tax, tax});
    };
    for (qint64 serial = 1; serial <= 3; ++serial) {  // returns, in no view
        invoice(serial, 8, u"1001"_s, u""_s, u"01"_s, serial);
        line(serial, 8, 1, u"P1"_s, 1, 10, qint64(7));
    }
    constexpr qint64 first = 100, count = 60, twice = 145, without_lines = 130;
    const QString sellers[] = {u"1001"_s, u"1002"_s, u"9999"_s}, centres[] = {u"01"_s, u"02"_s, u"03"_s};
    std::map<QString, qint64> item_tax, item_quantity, item_amount, seller_amount_f, seller_sayer;
    std::vector<qint64> listed;
    auto add_lines = [&](qint64 serial, int times) {
        item_quantity[u"P1"_s] += times * (1 + serial % 3);
        item_amount[u"P1"_s] += times * 100 * serial;
        if (serial % 7 != 0) item_tax[u"P1"_s] += times * serial;  // NULL tax adds nothing
        const QString second = serial % 11 == 0 ? QString() : u"P3"_s;
        const int rows = second.isNull() ? 1 : 2;  // P3 joins its two item rows
        item_quantity[second] += times * rows * 2;
        item_amount[second] += times * rows * 50;
        item_tax[second] += serial % 2 == 0 ? 0 : times * rows * 3;
    };
    for (qint64 k = 0; k < count; ++k) {
        const qint64 serial = first + (37 * k) % count;
        const QString seller = sellers[serial % 3];
        invoice(serial, 2, seller, serial % 4 == 0 ? u"1002"_s : u""_s, centres[serial % 3], serial);
        seller_amount_f[seller] += 2000 + serial;
        seller_sayer[seller] += serial % 5;
        if (serial == without_lines) continue;
        listed.push_back(serial);
        line(serial, 2, 1, u"P1"_s, 1 + serial % 3, 100 * serial, serial % 7 == 0 ? QVariant() : QVariant(serial));
        line(serial, 2, 2, serial % 11 == 0 ? QVariant() : QVariant(u"P3"_s), 2, 50,
             serial % 2 == 0 ? QVariant() : QVariant(qint64(3)));
        add_lines(serial, 1);
    }
    invoice(twice, 2, sellers[twice % 3], u""_s, centres[twice % 3], twice);  // the serial stored again, last
    seller_amount_f[sellers[twice % 3]] += 2000 + twice;
    seller_sayer[sellers[twice % 3]] += twice % 5;
    listed.push_back(twice);
    add_lines(twice, 2);  // each of its lines joins both invoices; first counted above once
    add_lines(twice, -1);
    invoice(QVariant(), 2, u"1002"_s, u""_s, u"01"_s, 7);  // no serial: only the seller's sums
    seller_amount_f[u"1002"_s] += 2007;
    seller_sayer[u"1002"_s] += 2;
    std::sort(listed.begin(), listed.end());

    const reports::vat_result r = reports::run_kharid_vat(c, 1, year());
    ASSERT_EQ(r.invoices.record_count(), int(listed.size()));
    for (int i = 0; i < r.invoices.record_count(); ++i) {
        SCOPED_TRACE(i);
        const qint64 serial = r.invoices.value_at(i, u"serial"_s).toLongLong();
        ASSERT_EQ(serial, listed[size_t(i)]);
        EXPECT_EQ(r.invoices.value_at(i, u"person_sale_name"_s).toString(),
                  serial % 4 == 0 ? u"رضايي مينا "_s : u"  "_s);
        const QString centre = serial % 3 == 0 ? u"مرکز"_s : serial % 3 == 1 ? QString() : u"سوم"_s;
        EXPECT_EQ(r.invoices.value_at(i, u"center_name"_s).toString(), centre);
    }
    ASSERT_EQ(r.buyers.record_count(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString code = r.buyers.value_at(i, u"person"_s).toString();
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(code, sellers[i]);
        expect_decimal(r.buyers.value_at(i, u"sum_amount_f"_s), QByteArray::number(seller_amount_f[code]).constData());
        expect_decimal(r.buyers.value_at(i, u"sum_takhfif"_s), QByteArray::number(seller_sayer[code]).constData());
    }
    EXPECT_EQ(r.buyers.value_at(0, u"person_name"_s).toString(), u"احمدي علي "_s);
    EXPECT_EQ(r.buyers.value_at(2, u"person_name"_s).toString(), u"  "_s);
    ASSERT_EQ(r.items.record_count(), 3);
    for (int i = 0; i < 3; ++i) {
        const QVariant part = r.items.value_at(i, u"part"_s);
        const QString code = part.isNull() ? QString() : part.toString().trimmed();
        SCOPED_TRACE(code.toStdString());
        expect_decimal(r.items.value_at(i, u"sum_arzesh"_s), QByteArray::number(item_tax[code]).constData());
        expect_decimal(r.items.value_at(i, u"quantity"_s), QByteArray::number(item_quantity[code]).constData());
        expect_decimal(r.items.value_at(i, u"amount"_s), QByteArray::number(item_amount[code]).constData());
    }
    EXPECT_EQ(r.items.value_at(c.kind() == db::backend::sqlite ? 2 : 1, u"part_name"_s).toString(), u"مهره دوم"_s);

    if (c.kind() != db::backend::postgres) return;
    auto views = [&] {
        const reports::vat_result v = reports::run_kharid_vat(c, 1, year());
        QStringList out;
        for (const db::row_set* rows : {&v.invoices, &v.items, &v.buyers}) {
            out << rows->columns().join(u',');
            for (int i = 0; i < rows->record_count(); ++i) {
                QStringList row;
                for (const QVariant& x : rows->row_at(i))
                    row << QString::fromLatin1(x.typeName()) + u':' + (x.isNull() ? u"NULL"_s : x.toString());
                out << row.join(u' ');
            }
        }
        return out.join(u'\n').toStdString();
    };
    auto statements = [&] {
        db::transaction t(c);  // inside a unit of work: the grouped statements
        return views();
    };
    EXPECT_EQ(views(), statements()) << "whole quantities";
    c.exec(u"UPDATE sale_book_radif SET quantity = quantity + serial / 100.0 + 0.07 WHERE no_sanad = 2"_s);
    EXPECT_EQ(views(), statements()) << "fractional quantities";
}

// Each row as its values' types and texts, for comparing two reads cell by cell.
std::string typed_rows(const db::row_set& rows) {
    QStringList out{rows.columns().join(u',')};
    for (int i = 0; i < rows.record_count(); ++i) {
        QStringList row;
        for (const QVariant& x : rows.row_at(i))
            row << QString::fromLatin1(x.typeName()) + u':' + (x.isNull() ? u"NULL"_s : x.toString());
        out << row.join(u' ');
    }
    return out.join(u'\n').toStdString();
}

// Two reads of an invoice view alike: the same serials in the same order, and the same rows cell
// by cell (the rows of one invoice joined to two rows of its buyer's code come in the order the
// server joins them, which the whole view's statement leaves open).
void expect_same_invoices(const db::row_set& got, const db::row_set& want) {
    auto serials = [](const db::row_set& rows) {
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i) out << rows.value_at(i, u"serial"_s).toString();
        return out.join(u' ').toStdString();
    };
    EXPECT_EQ(serials(got), serials(want));
    auto sorted = [](const db::row_set& rows) {
        QStringList lines = QString::fromStdString(typed_rows(rows)).split(u'\n');
        std::sort(lines.begin() + 1, lines.end());
        return lines.join(u'\n').toStdString();
    };
    EXPECT_EQ(sorted(got), sorted(want));
}

// The analyses as their screens open them (each invoice view's first page with the count and
// totals of every invoice, then the pages after it) give the whole views' rows cell by cell and
// their totals, for pages of any length: invoices stored out of order, a serial stored twice and
// one held by both kinds of sales returns, invoices without lines, a buyer code two person rows
// hold (its invoices listed once per row, as the whole view lists them), fractional amounts, over
// a year (summed in ranges or slices) and a few days, for every buyer and a picked one.
TEST_P(analysis_test, an_invoice_view_read_in_pages_is_the_whole_view) {
    db::connection& c = conn();
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, company) VALUES ('1002', 'دوم', 'همان', '', 1)"_s);
    for (const int kind : {1, 2, 5, 7}) {
        constexpr qint64 count = 90;
        for (qint64 k = 0; k < count; ++k) {
            const qint64 serial = 300 + (41 * k) % count;
            const QString date =
                u"1403/%1/%2"_s.arg(1 + serial % 12, 2, 10, QChar(u'0')).arg(1 + serial % 28, 2, 10, QChar(u'0'));
            const QString person = serial % 3 == 0 ? u"1001"_s : serial % 3 == 1 ? u"1002"_s : u"7777"_s;
            for (int copies = serial == 333 ? 2 : 1; copies > 0; --copies)
                c.exec(
                    u"INSERT INTO sale_book (serial, no_sanad, factor, date, final, batel, person, person_sale, "
                    "stock, center, sum_amount, sum_amount_f, sum_takhfif, sum_takhfif_s, sum_arzesh, sum_arzesh1, "
                    "sum_arzesh2, sum_sayer, company) VALUES (?, ?, ?, ?, 1, 0, ?, ?, '1', ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, 1)"_s,
                    {serial, kind, QString::number(serial), date, person, serial % 4 == 0 ? u"1002"_s : u""_s,
                     serial % 2 == 0 ? u"01"_s : u"09"_s, 1000 + serial, QString::number(2000 + serial) + u".25"_s,
                     serial % 5, serial % 7, 2 * serial + 1, serial, serial + 1, serial % 9});
            if (serial % 10 == 3) continue;  // no lines
            c.exec(
                u"INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, takhfif, "
                "takhfif_s, sum_arzesh_row, sum_arzesh_row1, sum_arzesh_row2, company) VALUES (?, ?, 1, ?, ?, ?, 1, "
                "?, ?, 1, ?, 1, 2, 1)"_s,
                {serial, kind, date, serial % 2 == 0 ? u"P1"_s : u"P2"_s, 1 + serial % 3, 10 * serial, serial % 4,
                 serial % 6 + 3});
        }
    }
    auto few_days = year();
    few_days.date_from = u"1403/03/01"_s;
    few_days.date_to = u"1403/03/10"_s;
    auto one_buyer = year();
    one_buyer.person = u"1002"_s;
    const struct {
        const char* name;
        reports::frame_filters f;
    } frames[] = {{"year", year()}, {"few days", few_days}, {"one buyer", one_buyer}};
    using reports::invoice_analysis;
    for (const auto& [name, f] : frames) {
        const reports::discount_result discounts = reports::run_sale_discounts(c, 1, f);
        const reports::vat_result purchases = reports::run_kharid_vat(c, 1, f), sales = reports::run_sale_vat(c, 1, f);
        {
            SCOPED_TRACE(name);
            // The items and buyers views as the screens open them.
            const reports::analysis_opening d = reports::open_analysis(c, invoice_analysis::discount, 1, f);
            const reports::analysis_opening p = reports::open_analysis(c, invoice_analysis::kharid_vat, 1, f);
            const reports::vat_opening v = reports::open_sale_vat(c, 1, f);
            const std::pair<const db::row_set*, const db::row_set*> alike[] = {
                {&d.items, &discounts.items},
                {&d.buyers, &discounts.buyers},
                {&p.items, &purchases.items},
                {&p.buyers, &purchases.buyers},
                {&v.items, &sales.items},
                {&v.buyers, &sales.buyers},
                {&v.return_items, &sales.return_items},
                {&v.return_buyers, &sales.return_buyers}};
            for (const auto& [got, want] : alike) EXPECT_EQ(typed_rows(*got), typed_rows(*want));
            EXPECT_EQ(v.invoices.count, sales.invoices.record_count());
            EXPECT_EQ(v.return_invoices.count, sales.return_invoices.record_count());
        }
        const QStringList taxes{u"sum_amount_f"_s, u"sum_arzesh"_s, u"sum_arzesh2"_s,
                                u"sum_arzesh1"_s,  u"sum_amount"_s, u"sum_takhfif"_s};
        const struct {
            invoice_analysis k;
            const char* view;
            const db::row_set& invoices;
            QStringList summed;
        } views[] = {
            {invoice_analysis::discount,
             "discounts",
             discounts.invoices,
             {u"sum_takhfif"_s, u"sum_takhfif_s"_s, u"sum_amount_f"_s}},
            {invoice_analysis::kharid_vat, "purchase tax", purchases.invoices, taxes},
            {invoice_analysis::sale_vat, "sales tax", sales.invoices, taxes},
            {invoice_analysis::sale_vat_returns, "sales tax returns", sales.return_invoices, taxes},
        };
        for (const auto& view : views) {
            const db::row_set& invoices = view.invoices;
            ASSERT_GT(invoices.record_count(), 1) << name << view.view;
            for (const int page : {1, 2, 7, 500}) {
                SCOPED_TRACE(std::string(name) + ", " + view.view + ", page " + std::to_string(page));
                const reports::invoice_page opened = reports::first_invoices(c, view.k, 1, f, page);
                EXPECT_EQ(opened.count, invoices.record_count());
                EXPECT_EQ(opened.rows.record_count(), std::min(page, invoices.record_count()));
                for (const QString& column : view.summed)
                    EXPECT_EQ(opened.totals.value(column), column_total(invoices, column)) << column.toStdString();
                db::row_set read = opened.rows;
                reports::summary_place place;
                place.passed(read);
                for (int step = 0; step < 1000 && place.read < opened.count; ++step) {
                    const db::row_set more = reports::invoices_after(c, view.k, 1, f, place, page);
                    ASSERT_GT(more.record_count(), 0);
                    place.passed(more);
                    for (int i = 0; i < more.record_count(); ++i) read.add_row(more.row_at(i));
                }
                EXPECT_EQ(reports::invoices_after(c, view.k, 1, f, place, page).record_count(), 0);
                expect_same_invoices(read, invoices);
                // The rest at once.
                reports::summary_place first;
                first.passed(opened.rows);
                db::row_set at_once = opened.rows;
                const db::row_set rest = reports::invoices_after(c, view.k, 1, f, first, -1);
                for (int i = 0; i < rest.record_count(); ++i) at_once.add_row(rest.row_at(i));
                expect_same_invoices(at_once, invoices);
            }
        }
    }
}

ZAVLIN_BOTH_BACKENDS(analysis_test);
INSTANTIATE_TEST_SUITE_P(db, analysis_sqlite_test, testing::Values(db::backend::sqlite), test_db::backend_label);

}  // namespace
