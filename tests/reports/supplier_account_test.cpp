// The suppliers' accounts against the fixture of profit_fixture.h (fill_suppliers), worked out
// by hand, on both back-ends.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/db/connection.h"
#include "profit_fixture.h"
#include "reports/supplier_account_query.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

using reports::supplier_options;

class supplier_account_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        profit_test_data::fill_suppliers(conn());
    }
    static supplier_options until_autumn(bool notes = false) {
        supplier_options o;
        o.date_to = u"1402/10/01"_s;
        o.with_notes = notes;
        return o;
    }
    // "balance factor menus return received paid" of the row whose `key` column is `value`.
    static QString figures(const db::row_set& rows, const QString& key, const QString& value) {
        for (int i = 0; i < rows.record_count(); ++i)
            if (rows.value_at(i, key).toString() == value) {
                QStringList out;
                for (const char* n : {"sum_mandeh", "sum_amount_f", "sum_menus", "sum_return", "sum_res", "sum_pay"})
                    out << rows.value_at(i, QString::fromLatin1(n)).toString();
                return out.join(u' ');
            }
        return u"(no row)"_s;
    }
};

TEST(supplier_side, classifies_the_linked_treasury_lines) {
    struct side_case {
        int kind, situation, vagozar;
        bool notes, received, paid;
    };
    for (const side_case& s : {side_case{1, 0, 0, false, true, false}, {2, 0, 0, false, false, true},
                               {3, 3, 0, false, true, false}, {3, 7, 0, false, true, false}, {3, 7, 1, false, false, true},
                               {3, 1, 0, false, false, false}, {3, 1, 0, true, true, false}, {3, 4, 0, true, false, false},
                               {4, 3, 0, false, false, true}, {4, 0, 0, false, false, false}, {4, 0, 0, true, false, true}}) {
        const reports::supplier_line_side r = reports::supplier_side(s.kind, s.situation, s.vagozar, s.notes);
        EXPECT_EQ(r.received, s.received) << s.kind << "/" << s.situation << "/" << s.vagozar << "/" << s.notes;
        EXPECT_EQ(r.paid, s.paid) << s.kind << "/" << s.situation << "/" << s.vagozar << "/" << s.notes;
    }
}

TEST_P(supplier_account_test, the_summary_lists_suppliers_with_unsettled_invoices_and_their_balances) {
    reports::supplier_summary r = reports::run_supplier_summary(conn(), 1, until_autumn());
    ASSERT_EQ(r.rows.record_count(), 2);
    EXPECT_EQ(r.rows.value_at(0, u"person"_s).toString(), u"2001"_s);  // ordered by family name
    EXPECT_EQ(figures(r.rows, u"person"_s, u"2001"_s), u"5900 10000 500 1500 300 2400"_s);
    EXPECT_EQ(figures(r.rows, u"person"_s, u"2002"_s), u"2000 3000 0 0 0 1000"_s);
    EXPECT_EQ(QStringList({r.totals.mandeh, r.totals.factor, r.totals.menus, r.totals.returned, r.totals.res,
                           r.totals.pay})
                  .join(u' '),
              u"7900 13000 500 1500 300 3400"_s);
    r = reports::run_supplier_summary(conn(), 1, until_autumn(true));
    EXPECT_EQ(figures(r.rows, u"person"_s, u"2001"_s), u"4400 10000 500 1500 300 3900"_s);
    // Once invoice 10 is settled, supplier 2001 has no unsettled final invoice left.
    conn().exec(u"UPDATE sale_book SET money_ok = 1 WHERE serial = 10 AND no_sanad = 2"_s);
    r = reports::run_supplier_summary(conn(), 1, until_autumn());
    EXPECT_EQ(figures(r.rows, u"person"_s, u"2001"_s), u"(no row)"_s);
}

TEST_P(supplier_account_test, an_invoice_shows_its_returns_and_treasury_items) {
    const db::row_set invoices = reports::run_supplier_invoices(conn(), 1, u"2001"_s, until_autumn());
    ASSERT_EQ(invoices.record_count(), 2);  // 10 and the settled 11; 13 is not final
    EXPECT_EQ(figures(invoices, u"serial"_s, u"10"_s), u"6600 10000 500 500 0 2400"_s);
    EXPECT_EQ(figures(invoices, u"serial"_s, u"11"_s), u"4000 5000 0 1000 0 0"_s);
    const db::row_set returns = reports::run_supplier_returns(conn(), 1, u"2001"_s, u"F10"_s, until_autumn(), 1402);
    ASSERT_EQ(returns.record_count(), 1);
    EXPECT_EQ(returns.value_at(0, u"sum_amount_f"_s).toString(), u"500"_s);
    EXPECT_EQ(returns.value_at(0, u"year_sanad"_s).toInt(), 1402);
    const db::row_set treasury = reports::run_supplier_treasury(conn(), 1, 10, until_autumn(), 1402);
    ASSERT_EQ(treasury.record_count(), 2);
    EXPECT_EQ(treasury.value_at(0, u"serial"_s).toLongLong(), 1);
    EXPECT_EQ(treasury.value_at(0, u"sum_pay"_s).toString(), u"2000"_s);
    EXPECT_EQ(treasury.value_at(1, u"situation_name"_s).toString(), u"واگذار شده"_s);
    EXPECT_EQ(treasury.value_at(0, u"bank_name"_s).toString(), u"ملت,مرکزي,123"_s);
    EXPECT_EQ(treasury.value_at(0, u"person_name"_s).toString(), u"بهرامي سعيد "_s);
    EXPECT_EQ(reports::run_supplier_treasury(conn(), 1, 10, until_autumn(true), 1402).record_count(), 3);
    // A bank without a branch still shows both commas.
    conn().exec(u"UPDATE nagad_bank SET shoab = NULL"_s);
    EXPECT_EQ(reports::run_supplier_treasury(conn(), 1, 10, until_autumn(), 1402).value_at(0, u"bank_name"_s).toString(),
              u"ملت,,123"_s);
}

TEST_P(supplier_account_test, the_settlement_list_filters_and_orders_the_invoices) {
    reports::settlement_filters f;
    f.options = until_autumn();
    auto serials = [&](const reports::settlement_filters& filters) {
        const db::row_set rows = reports::run_settlement(conn(), 1, filters);
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i)
            out << rows.value_at(i, u"serial"_s).toString() + u':' + rows.value_at(i, u"sum_mandeh"_s).toString();
        return out.join(u',');
    };
    EXPECT_EQ(serials(f), u"10:6600,11:4000,12:2000"_s);
    reports::settlement_filters g = f;
    g.money_ok = 0;
    EXPECT_EQ(serials(g), u"10:6600,12:2000"_s);
    g = f;
    g.person = u"2001"_s;
    EXPECT_EQ(serials(g), u"10:6600,11:4000"_s);
    g = f;
    g.serial_from = g.serial_to = 11;
    EXPECT_EQ(serials(g), u"11:4000"_s);
    g = f;
    g.serial_to = 11;
    EXPECT_EQ(serials(g), u"10:6600,11:4000"_s);
    g = f;
    g.sort = u"sum_mandeh"_s;
    EXPECT_EQ(serials(g), u"12:2000,11:4000,10:6600"_s);
}

// A supplier's name is his family name, name and title as stored, joined by one blank each: the
// blanks they hold are kept, and an empty title leaves its blank.
TEST_P(supplier_account_test, supplier_names_join_the_stored_parts_as_they_are) {
    conn().exec(u"UPDATE file_person SET family = 'كاوه  ', laghab = ' مهندس' WHERE serial = '2002'"_s);
    const QString kaveh = u"كاوه   شركت  مهندس"_s, bahrami = u"بهرامي سعيد "_s;
    auto name_of = [](const db::row_set& rows, const QString& code) {
        for (int i = 0; i < rows.record_count(); ++i)
            if (rows.value_at(i, u"person"_s).toString().trimmed() == code) return rows.value_at(i, u"person_name"_s).toString();
        return u"(no row)"_s;
    };
    const db::row_set summary = reports::run_supplier_summary(conn(), 1, until_autumn()).rows;
    EXPECT_EQ(name_of(summary, u"2002"_s), kaveh);
    EXPECT_EQ(name_of(summary, u"2001"_s), bahrami);
    reports::settlement_filters f;
    f.options = until_autumn();
    const db::row_set listed = reports::run_settlement(conn(), 1, f);
    EXPECT_EQ(name_of(listed, u"2002"_s), kaveh);
    EXPECT_EQ(name_of(listed, u"2001"_s), bahrami);
}

TEST_P(supplier_account_test, saving_the_marks_writes_them_unless_an_invoice_changed_since_the_calculation) {
    reports::settlement_filters f;
    f.options = until_autumn();
    const rights_guard may_write{QSet<QString>{u"MENU_KHARID_UPDATEABLE"_s}};
    const std::vector<reports::settlement_mark> marks = {
        {10, true, 0, u"6600"_s}, {11, false, 1, u"4000"_s}, {12, false, 0, u"2000"_s}};
    // Another payment on invoice 12 after the calculation: nothing is written.
    conn().exec(u"INSERT INTO nagad_sanad (serial, no_sanad, check_hasab, batel, final, situation, %1, bank, company) "
                "VALUES (30, 2, '30', 0, '1', 0, '1402/06/01', 5, 1)"_s.arg(conn().sql().quote(u"date"_s)));
    conn().exec(u"INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, kharid, amount, %1, no_kharid_zavlin, "
                "vagozar, company) VALUES (30, 2, '30', '12', 500, 0, 0, 0, 1)"_s.arg(conn().sql().quote(u"year"_s)));
    EXPECT_EQ(reports::save_settlement(conn(), 1, may_write, f, marks), std::vector<qint64>{12});
    auto state = [&](qint64 serial) {
        const db::row_set r = conn().query(
            u"SELECT money_ok, COALESCE(money_check, '') FROM sale_book WHERE serial = ? AND no_sanad = 2"_s, {serial});
        return r.value_at(0, 0).toString() + u'/' + r.value_at(0, 1).toString().trimmed();
    };
    EXPECT_EQ(state(10), u"0/"_s);
    // Calculated again, the marks go in; the settled invoice keeps its remaining amount.
    const std::vector<reports::settlement_mark> fresh = {
        {10, true, 0, u"6600"_s}, {11, true, 1, u"4000"_s}, {12, false, 0, u"1500"_s}};
    EXPECT_TRUE(reports::save_settlement(conn(), 1, may_write, f, fresh).empty());
    EXPECT_EQ(state(10), u"1/6600"_s);
    EXPECT_EQ(state(11), u"1/4000"_s);
    EXPECT_EQ(state(12), u"0/"_s);
    // Supplier 2001 has no unsettled final invoice left.
    const reports::supplier_summary r = reports::run_supplier_summary(conn(), 1, until_autumn());
    EXPECT_EQ(figures(r.rows, u"person"_s, u"2001"_s), u"(no row)"_s);
}

// A link names an invoice by its serial written as the serial is written, trimmed: "012",
// "12.0", "+12" and "-0" name none, " 12 " names invoice 12. The list and the summary add the
// same payments.
TEST_P(supplier_account_test, a_link_names_its_invoice_by_the_serial_as_written) {
    db::connection& c = conn();
    reports::settlement_filters f;
    f.options = until_autumn();
    const auto paid = [&](const db::row_set& rows, const QString& key, const QString& value) {
        return figures(rows, key, value).split(u' ').last();
    };
    const QString before = paid(reports::run_settlement(c, 1, f), u"serial"_s, u"12"_s);
    const reports::supplier_summary summary_before = reports::run_supplier_summary(c, 1, until_autumn());
    int serial = 40;
    for (const char* key : {"012", "12.0", "+12", "-0", " 12 "}) {
        c.exec(u"INSERT INTO nagad_sanad (serial, no_sanad, check_hasab, batel, final, situation, %1, bank, company) "
               "VALUES (?, 2, '', 0, '1', 0, '1402/06/01', 5, 1)"_s.arg(c.sql().quote(u"date"_s)),
               {serial});
        c.exec(u"INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, kharid, amount, %1, no_kharid_zavlin, "
               "vagozar, company) VALUES (?, 2, '', ?, 100, 0, 0, 0, 1)"_s.arg(c.sql().quote(u"year"_s)),
               {serial, QString::fromLatin1(key)});
        ++serial;
    }
    const db::row_set after = reports::run_settlement(c, 1, f);
    EXPECT_EQ(paid(after, u"serial"_s, u"12"_s).toLongLong(), before.toLongLong() + 100);
    for (int i = 0; i < after.record_count(); ++i)
        if (after.value_at(i, u"serial"_s).toString() == u"12"_s) {
            const QString person = after.value_at(i, u"person"_s).toString();
            const reports::supplier_summary summary = reports::run_supplier_summary(c, 1, until_autumn());
            EXPECT_EQ(paid(summary.rows, u"person"_s, person).toLongLong(),
                      paid(summary_before.rows, u"person"_s, person).toLongLong() + 100);
        }
}

TEST_P(supplier_account_test, unsettled_invoices_leave_out_settled_and_paid_ones) {
    reports::settlement_filters f;
    f.options = until_autumn();
    auto serials = [&](const reports::unsettled_result& r) {
        QStringList out;
        for (int i = 0; i < r.rows.record_count(); ++i) out << r.rows.value_at(i, u"serial"_s).toString();
        return out.join(u',');
    };
    reports::unsettled_result r = reports::run_unsettled(conn(), 1, f, false);
    EXPECT_EQ(serials(r), u"10,12"_s);
    EXPECT_EQ(r.totals.mandeh, u"8600"_s);
    EXPECT_EQ(r.totals.factor, u"13000"_s);
    r = reports::run_unsettled(conn(), 1, f, true);
    EXPECT_EQ(serials(r), u"11"_s);
    // An invoice paid in full counts as settled although it is not marked.
    conn().exec(u"UPDATE sale_book SET sum_amount_f = 1000 WHERE serial = 12 AND no_sanad = 2"_s);
    EXPECT_EQ(serials(reports::run_unsettled(conn(), 1, f, true)), u"11,12"_s);
    conn().exec(u"UPDATE sale_book SET person_sale = 'A1' WHERE serial = 10 AND no_sanad = 2"_s);
    f.agent = u"A1"_s;
    EXPECT_EQ(serials(reports::run_unsettled(conn(), 1, f, false)), u"10"_s);
}

// Invoices stored after later serials (40, then 3 and 9): the list of every supplier's invoices,
// read in parts of the year, still comes in serial order, each invoice with its own links and
// returns, and the summary adds up each supplier's links over all of his unsettled invoices.
TEST_P(supplier_account_test, every_suppliers_list_keeps_serial_order_whatever_order_the_invoices_were_stored_in) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s), year = c.sql().quote(u"year"_s);
    for (const auto& [serial, person, total] : {std::tuple{40, "2002", 900}, {3, "2001", 700}, {9, "2002", 600}})
        c.exec(
            u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, sum_amount_f, "
            "company) VALUES (?, 2, ?, '1402/06/01', ?, 1, 0, 0, ?, 1)"_s.arg(date),
            {serial, u"F%1"_s.arg(serial), QString::fromLatin1(person), total});
    c.exec(
        u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, sum_amount_f, "
        "company) VALUES (22, 8, 'F40', '1402/06/02', '2002', 1, 0, 0, -100, 1)"_s.arg(date));
    for (const auto& [serial, invoice, amount] : {std::tuple{50, 40, 200}, {51, 9, 50}, {52, 3, 70}}) {
        c.exec(
            u"INSERT INTO nagad_sanad (serial, no_sanad, check_hasab, batel, final, situation, %1, company) "
            "VALUES (?, 2, ?, 0, '1', 0, '1402/06/05', 1)"_s.arg(date),
            {serial, QString::number(serial)});
        c.exec(
            u"INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, kharid, amount, %1, no_kharid_zavlin, "
            "vagozar, company) VALUES (?, 2, ?, ?, ?, 0, 0, 0, 1)"_s.arg(year),
            {serial, QString::number(serial), QString::number(invoice), amount});
    }
    reports::settlement_filters f;
    f.options = until_autumn();
    const db::row_set rows = reports::run_settlement(c, 1, f);
    QStringList listed;
    for (int i = 0; i < rows.record_count(); ++i)
        listed << rows.value_at(i, u"serial"_s).toString() + u':' + rows.value_at(i, u"sum_mandeh"_s).toString();
    EXPECT_EQ(listed.join(u','), u"3:630,9:550,10:6600,11:4000,12:2000,40:600"_s);
    EXPECT_EQ(figures(rows, u"serial"_s, u"40"_s), u"600 900 0 100 0 200"_s);
    EXPECT_EQ(reports::run_unsettled(c, 1, f, false).totals.mandeh, u"10380"_s);
    // Supplier 2002: invoices 9, 12 and 40, paid 50, 1000 and 200; return 22 of 100.
    const reports::supplier_summary r = reports::run_supplier_summary(c, 1, until_autumn());
    EXPECT_EQ(figures(r.rows, u"person"_s, u"2002"_s), u"3150 4500 0 100 0 1250"_s);
    EXPECT_EQ(figures(r.rows, u"person"_s, u"2001"_s), u"6530 10700 500 1500 300 2470"_s);
}

// A supplier of many unsettled invoices, each paid 10 by a link of its own and stored out of
// serial order, one settled: the summary adds every unsettled invoice's payment once, however the
// unsettled invoices are read, and leaves the settled one out.
TEST_P(supplier_account_test, the_summary_adds_the_payments_of_every_unsettled_invoice_of_a_supplier) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s), year = c.sql().quote(u"year"_s);
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) VALUES "
           "('2003', 'کريمي', 'رضا', '', '', 3, 1)"_s);
    constexpr int count = 61;
    for (int k = 0; k < count; ++k) {
        const int serial = 100 + (7 * k) % count, link = 500 + serial;
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, sum_amount_f, "
               "company) VALUES (?, 2, ?, '1402/06/01', '2003', 1, 0, ?, 100, 1)"_s.arg(date),
               {serial, u"K%1"_s.arg(serial), serial == 130 ? 1 : 0});
        c.exec(u"INSERT INTO nagad_sanad (serial, no_sanad, check_hasab, batel, final, situation, %1, company) "
               "VALUES (?, 2, ?, 0, '1', 0, '1402/06/05', 1)"_s.arg(date),
               {link, QString::number(link)});
        c.exec(u"INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, kharid, amount, %1, no_kharid_zavlin, "
               "vagozar, company) VALUES (?, 2, ?, ?, 10, 0, 0, 0, 1)"_s.arg(year),
               {link, QString::number(link), QString::number(serial)});
    }
    const reports::supplier_summary r = reports::run_supplier_summary(c, 1, until_autumn());
    EXPECT_EQ(figures(r.rows, u"person"_s, u"2003"_s), u"5400 6000 0 0 0 600"_s);
}

// The summary groups each supplier's final unsettled invoices by his person rows: one group per
// row of a family, name, title, code, number and kind (a NULL its own group), ordered by family,
// name and title (ties, on SQLite, by code, number and kind as it hands them on), each invoice
// counted once for each row of its code. The invoices of each supplier lie among those of the
// others, so that a read in parts meets every supplier in several of them.
TEST_P(supplier_account_test, the_summary_makes_one_row_per_person_row_of_a_supplier) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    auto person = [&](const QString& code, const QString& family, const QVariant& letter, const QVariant& number) {
        c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) "
               "VALUES (?, ?, 'علي', '', ?, ?, 1)"_s,
               {code, family, letter, number});
    };
    person(u"3001"_s, u"تاجيک"_s, u"ت"_s, 1);
    person(u"3002"_s, u"تاجيک"_s, u"ت"_s, 1);        // the same name, another code
    person(u"3003"_s, u"تاجيک"_s, QVariant(), 2);     // no kind ...
    person(u"3003"_s, u"تاجيک"_s, u""_s, 2);          // ... and an empty one: two rows
    person(u"3004"_s, u"آذر"_s, u"ب"_s, 7);
    person(u"3004"_s, u"آذر"_s, u"ب"_s, 7);           // twice the same row: counted twice
    person(u"3005"_s, u"تاجيک"_s, u"ت"_s, -1);
    person(u"3005"_s, u"تاجيک"_s, u"ت"_s, QVariant());  // no number sorts before -1
    const QStringList codes = {u"3001"_s, u"3002"_s, u"3003"_s, u"3004"_s, u"3005"_s};
    for (int k = 0; k < 40; ++k)
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, sum_amount_f, "
               "menus, company) VALUES (?, 2, ?, '1402/06/01', ?, 1, 0, 0, ?, 1, 1)"_s.arg(date),
               {300 + k, u"T%1"_s.arg(k), codes[k % 5], k + 1});
    // Not final: no sum; no person row: no row.
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, sum_amount_f, "
           "company) VALUES (400, 2, 'T400', '1402/06/01', '3001', 0, 0, 0, 1000, 1)"_s.arg(date));
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, sum_amount_f, "
           "company) VALUES (401, 2, 'T401', '1402/06/01', '3999', 1, 0, 0, 1000, 1)"_s.arg(date));
    const reports::supplier_summary r = reports::run_supplier_summary(c, 1, until_autumn());
    QStringList rows;
    for (int i = 0; i < r.rows.record_count(); ++i) {
        const QString code = r.rows.value_at(i, u"person"_s).toString();
        if (!code.startsWith(u"3"_s)) continue;
        QStringList cells = {code, r.rows.value_at(i, u"person_name"_s).toString(),
                             r.rows.value_at(i, u"char_name"_s).toString(), r.rows.value_at(i, u"no_person"_s).toString()};
        for (const char* n : {"sum_mandeh", "sum_amount_f", "sum_menus"})
            cells << r.rows.value_at(i, QString::fromLatin1(n)).toString();
        rows << cells.join(u' ');
    }
    // The names end in the blank before the empty title.
    QStringList expected = {u"3004 آذر علي  ب 7 328 344 16"_s,  u"3001 تاجيک علي  ت 1 140 148 8"_s,
                            u"3002 تاجيک علي  ت 1 148 156 8"_s, u"3003 تاجيک علي   2 156 164 8"_s,
                            u"3003 تاجيک علي   2 156 164 8"_s,  u"3005 تاجيک علي  ت 0 172 180 8"_s,
                            u"3005 تاجيک علي  ت -1 172 180 8"_s};
    if (kind() == db::backend::postgres) {  // the server leaves the order of such ties open
        rows.sort();
        expected.sort();
    }
    EXPECT_EQ(rows, expected);
}

// The unsettled list read a page at a time gives the rows of the settlement list that are
// unsettled (or settled), in its order, whatever the size of the pages, with the count and the
// totals of all of them beside its first page. Suppliers of two person rows list each invoice
// twice, so that a page may end between the two rows of one invoice.
TEST_P(supplier_account_test, the_unsettled_list_read_in_pages_gives_the_rows_and_totals_of_the_whole_list) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s), year = c.sql().quote(u"year"_s);
    for (const auto& [code, number] : {std::pair{"3001", 1}, {"3002", 2}, {"3002", 2}, {"3003", 3}})
        c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) "
               "VALUES (?, 'تاجيک', 'علي', '', 'ت', ?, 1)"_s,
               {QString::fromLatin1(code), number});
    const QStringList codes = {u"3001"_s, u"3002"_s, u"3003"_s};
    for (int k = 0; k < 30; ++k) {
        const int serial = 300 + (7 * k) % 30;
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, sum_amount_f, "
               "menus, company) VALUES (?, 2, ?, '1402/06/01', ?, 1, 0, ?, ?, 1, 1)"_s.arg(date),
               {serial, u"T%1"_s.arg(serial), codes[serial % 3], serial % 11 == 0 ? 1 : 0, 10 * (serial - 290)});
        // Every fourth invoice is paid in full (settled without its mark), every fifth in part.
        if (serial % 4 != 0 && serial % 5 != 0) continue;
        const int link = 600 + serial;
        c.exec(u"INSERT INTO nagad_sanad (serial, no_sanad, check_hasab, batel, final, situation, %1, company) "
               "VALUES (?, 2, ?, 0, '1', 0, '1402/06/05', 1)"_s.arg(date),
               {link, QString::number(link)});
        c.exec(u"INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, kharid, amount, %1, no_kharid_zavlin, "
               "vagozar, company) VALUES (?, 2, ?, ?, ?, 0, 0, 0, 1)"_s.arg(year),
               {link, QString::number(link), QString::number(serial), serial % 4 == 0 ? 10 * (serial - 290) - 1 : 5});
    }
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, sum_amount_f, "
           "company) VALUES (40, 8, 'T305', '1402/06/02', '3002', 1, 0, 0, -30, 1)"_s.arg(date));
    reports::settlement_filters f;
    f.options = until_autumn();
    const auto texts = [](const db::row_set& rows, int from = 0, int to = -1) {
        QStringList out;
        for (int i = from; i < (to < 0 ? rows.record_count() : to); ++i) {
            QStringList cells;
            for (int k = 0; k < rows.columns().size(); ++k) cells << rows.text_at(i, k);
            out << cells.join(u'|');
        }
        return out;
    };
    const db::row_set every = reports::run_settlement(c, 1, f);
    for (const bool only_ok : {false, true}) {
        SCOPED_TRACE(only_ok ? "settled" : "unsettled");
        // The whole list's rows and totals, from the settlement list's rows.
        QStringList expected;
        qint64 t_mandeh = 0, t_factor = 0, t_res = 0, t_pay = 0, t_return = 0, t_menus = 0;
        for (int i = 0; i < every.record_count(); ++i) {
            const bool settled =
                every.value_at(i, u"sum_mandeh"_s).toLongLong() == 0 || every.value_at(i, u"money_ok"_s).toInt() == 1;
            if (settled != only_ok) continue;
            expected << texts(every, i, i + 1);
            t_mandeh += every.value_at(i, u"sum_mandeh"_s).toLongLong();
            t_factor += every.value_at(i, u"sum_amount_f"_s).toLongLong();
            t_res += every.value_at(i, u"sum_res"_s).toLongLong();
            t_pay += every.value_at(i, u"sum_pay"_s).toLongLong();
            t_return += every.value_at(i, u"sum_return"_s).toLongLong();
            t_menus += every.value_at(i, u"sum_menus"_s).toLongLong();
        }
        ASSERT_GT(expected.size(), 8);
        const reports::unsettled_pages pages = reports::unsettled_list(c, 1, f, only_ok);
        EXPECT_EQ(pages.count(), expected.size());
        const reports::supplier_totals& t = pages.totals;
        EXPECT_EQ((QStringList{t.mandeh, t.factor, t.res, t.pay, t.returned, t.menus}),
                  (QStringList{QString::number(t_mandeh), QString::number(t_factor), QString::number(t_res),
                               QString::number(t_pay), QString::number(t_return), QString::number(t_menus)}));
        EXPECT_EQ(texts(pages.rows(c, 0, -1)), expected);
        EXPECT_EQ(texts(reports::run_unsettled(c, 1, f, only_ok).rows), expected);
        for (const int page : {1, 2, 3, 7}) {
            QStringList paged;
            for (int from = 0; from < pages.count(); from += page) paged << texts(pages.rows(c, from, page));
            EXPECT_EQ(paged, expected) << page;
        }
        EXPECT_EQ(texts(pages.rows(c, pages.count() - 2, 5)), expected.mid(expected.size() - 2));
        EXPECT_TRUE(texts(pages.rows(c, pages.count(), 5)).isEmpty());
    }
    // The settlement list read in pages holds the rows of the whole list, of every invoice, the
    // settled or the unsettled ones, every supplier's or one's.
    for (const int money_ok : {-1, 0, 1})
        for (const QString& person : {QString(), u"3002"_s}) {
            SCOPED_TRACE(money_ok);
            SCOPED_TRACE(person.toStdString());
            reports::settlement_filters g = f;
            g.money_ok = money_ok;
            g.person = person;
            const QStringList whole = texts(reports::run_settlement(c, 1, g));
            ASSERT_FALSE(whole.isEmpty());
            const reports::unsettled_pages pages = reports::settlement_pages(c, 1, g);
            EXPECT_EQ(pages.count(), whole.size());
            for (const int page : {1, 2, 7, 500}) {
                QStringList paged;
                for (int from = 0; from < pages.count(); from += page) paged << texts(pages.rows(c, from, page));
                EXPECT_EQ(paged, whole) << page;
            }
        }
    // One supplier's list, whose returns and links are read for his invoices alone, holds the
    // rows the list of every supplier holds for him.
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        QStringList his;
        for (int i = 0; i < every.record_count(); ++i)
            if (every.value_at(i, u"person"_s).toString() == code) his << texts(every, i, i + 1);
        ASSERT_FALSE(his.isEmpty());
        EXPECT_EQ(texts(reports::run_supplier_invoices(c, 1, code, f.options)), his);
        reports::settlement_filters one = f;
        one.person = code;
        QStringList unsettled;
        for (int i = 0; i < every.record_count(); ++i)
            if (every.value_at(i, u"person"_s).toString() == code && every.value_at(i, u"sum_mandeh"_s).toLongLong() != 0 &&
                every.value_at(i, u"money_ok"_s).toInt() == 0)
                unsettled << texts(every, i, i + 1);
        const reports::unsettled_pages pages = reports::unsettled_list(c, 1, one, false);
        EXPECT_EQ(texts(pages.rows(c, 0, -1)), unsettled);
    }
}

// An amount SQLite holds as a binary number (a fraction in an amount column) is added exactly, in
// whatever order the invoices are stored (SQLite's own sum, in the order of the invoices' dates,
// gave ...6199).
// PostgreSQL keeps whole rials in the column; SQLite holds what it is given.
class supplier_account_sqlite_test : public supplier_account_test {};

TEST_P(supplier_account_sqlite_test, the_summary_adds_fractional_amounts_exactly) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) VALUES "
           "('3006', 'کاظمي', 'رضا', '', '', 1, 1)"_s);
    int serial = 500;
    for (const double amount : {0.07, 0.07, 0.07, 1234567890123.41})
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, sum_amount_f, "
               "company) VALUES (?, 2, ?, ?, '3006', 1, 0, 0, ?, 1)"_s.arg(date),
               {++serial, u"K%1"_s.arg(serial), u"1402/06/%1"_s.arg(serial - 490), amount});
    const reports::supplier_summary r = reports::run_supplier_summary(c, 1, until_autumn());
    EXPECT_EQ(figures(r.rows, u"person"_s, u"3006"_s), u"1234567890123.62 1234567890123.62 0 0 0 0"_s);
}

// Returns 20 (F11, 1000) and 21 (F10, 500); a cash receipt of 500 against return 21 settles it.
TEST_P(supplier_account_test, purchase_returns_remain_until_the_supplier_pays_them_back) {
    db::connection& c = conn();
    c.exec(
        u"INSERT INTO nagad_sanad (serial, no_sanad, check_hasab, batel, final, situation, %1, bank, company) "
        "VALUES (40, 1, '40', 0, '1', 0, '1402/04/01', 5, 1)"_s.arg(c.sql().quote(u"date"_s)));
    c.exec(
        u"INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, kharid, amount, %1, no_kharid_zavlin, "
        "vagozar, company) VALUES (40, 1, '40', '21', 500, 0, -1, 0, 1)"_s.arg(c.sql().quote(u"year"_s)));
    reports::settlement_filters f;
    f.options = until_autumn();
    reports::unsettled_result r = reports::run_unsettled_returns(c, 1, f, false, false);
    ASSERT_EQ(r.rows.record_count(), 1);
    EXPECT_EQ(r.rows.value_at(0, u"serial"_s).toLongLong(), 20);
    EXPECT_EQ(r.rows.value_at(0, u"sum_amount_f"_s).toString(), u"1000"_s);
    EXPECT_EQ(r.totals.mandeh, u"1000"_s);
    r = reports::run_unsettled_returns(c, 1, f, true, false);
    ASSERT_EQ(r.rows.record_count(), 1);
    EXPECT_EQ(r.rows.value_at(0, u"sum_res"_s).toString(), u"500"_s);
    EXPECT_EQ(reports::run_unsettled_returns(c, 1, f, false, true).rows.record_count(), 0);
}

ZAVLIN_BOTH_BACKENDS(supplier_account_test);
INSTANTIATE_TEST_SUITE_P(db, supplier_account_sqlite_test, testing::Values(db::backend::sqlite),
                         test_db::backend_label);

}  // namespace
