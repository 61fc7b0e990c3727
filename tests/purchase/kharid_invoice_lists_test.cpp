// What the purchase invoice screen reads and writes besides the invoice, on SQLite and
// PostgreSQL: the payment list of an invoice (settlements found by the invoice's serial), a unit
// serial list far longer than a grid cell held stored whole, the pictures of a slot renumbered
// with their delete in one change (and refused for a final or moved invoice), and the search of the list tab.

#include <functional>

#include "../masterdata/masterdata_fixture.h"
#include "kharid_fixture.h"
#include "library/refusal.h"
#include "platform/db/row_set.h"
#include "purchase/kharid_invoice_queries.h"
#include "purchase/kharid_invoice_rules.h"
#include "purchase/kharid_pish_store.h"
#include "purchase/kharid_picture_store.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

class kharid_lists_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The line table as a live database has it: SQLite keeps quantity, fee and currency
        // amount as decimal text.
        masterdata_test::create_upgraded_table(conn(), QStringLiteral("sale_book_radif"));
        kharid_test::prepare_company(conn());
        masterdata_test::create_tables(conn(), {QStringLiteral("nagad_sanad"), QStringLiteral("nagad_bank")});
    }
    purchase::kharid_invoice_store store() { return purchase::kharid_invoice_store(kharid_test::context(conn(), &w)); }
    kharid_test::writers w;
};

TEST_P(kharid_lists_test, the_payment_list_finds_the_settlements_of_the_invoice_serial) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, company) VALUES (1, 'ملت', 'مرکزي', "
                          "'123', 1)"));
    struct doc {
        int serial, kind;
        const char* date;
        int situation, batel, vagozar, year, link_kind;
        qint64 amount;
        const char* kharid;
    };
    const doc docs[] = {
        {1, 4, "1403/05/02", 1, 0, 0, 0, 0, 5000000, "3"},  // cheque payment
        {2, 2, "1403/05/01", 0, 0, 0, 0, 0, 2000000, "3"},  // cash payment, earlier
        {3, 3, "1403/05/03", 7, 0, 1, 0, 0, 3000000, "3"},  // received cheque passed on to the vendor
        {4, 3, "1403/05/04", 8, 0, 1, 0, 0, 900, "3"},      // passed on and come back: not listed
        {5, 3, "1403/05/05", 6, 0, 0, 0, 0, 400000, "3"},   // received and given back: paid
        {6, 2, "1403/05/06", 0, 1, 0, 0, 0, 11, "3"},       // cancelled
        {7, 2, "1403/05/07", 0, 0, 0, -1, 0, 12, "3"},      // earlier year
        {8, 2, "1403/05/08", 0, 0, 0, 0, -1, 13, "3"},      // a return
        {9, 2, "1403/05/09", 0, 0, 0, 0, 0, 14, "4"},       // another invoice
    };
    for (const doc& d : docs) {
        c.exec(QStringLiteral("INSERT INTO nagad_sanad (serial, no_sanad, date, check_hasab, situation, batel, bank, "
                              "person, \"no\", company) VALUES (?, ?, ?, ?, ?, ?, 1, '2001', 'X', 1)"),
               {d.serial, d.kind, QString::fromLatin1(d.date), QString::number(d.serial), d.situation, d.batel});
        c.exec(QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, amount, year, "
                              "no_kharid_zavlin, vagozar, kharid, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
               {d.serial, d.kind, QString::number(d.serial), d.amount, d.year, d.link_kind, d.vagozar,
                QString::fromLatin1(d.kharid)});
    }
    // The cheque paid to the vendor is not collected yet; so are the received cheques passed on
    // and given back, which pay nothing out themselves.
    c.exec(QStringLiteral("UPDATE nagad_sanad SET \"no\" = 'چک', vosol = 0 WHERE serial IN (1, 3, 5)"));
    c.exec(QStringLiteral("UPDATE nagad_sanad SET money_pay = 5000000 WHERE serial = 1"));
    c.exec(QStringLiteral("UPDATE nagad_sanad SET money_res = 3000000 WHERE serial = 3"));
    const sales::invoice_treasury_list l = purchase::kharid_treasury_documents(c, 1, 3);
    ASSERT_EQ(l.rows.size(), 4u);
    EXPECT_EQ(l.rows[1].situation, QStringLiteral("وصول نشده"));
    EXPECT_EQ(l.rows[0].situation, QString()) << "cash carries no cheque state";
    EXPECT_EQ(l.rows[0].serial, 2) << "ordered by date";
    EXPECT_EQ(l.rows[0].sum_pay, 2000000);
    EXPECT_EQ(l.rows[1].sum_pay, 5000000);
    EXPECT_EQ(l.rows[2].situation, QStringLiteral("واگذار شده"));
    EXPECT_EQ(l.rows[2].sum_pay, 3000000);
    EXPECT_EQ(l.rows[2].sum_res, 0);
    EXPECT_EQ(l.rows[3].situation, QStringLiteral("استرداد"));
    EXPECT_EQ(l.rows[3].sum_pay, 400000);
    EXPECT_EQ(l.rows[3].sum_res, 0);
    EXPECT_EQ(l.rows[1].bank, QStringLiteral("ملت,مرکزي,123"));
    EXPECT_EQ(l.total_paid, 10400000);
    EXPECT_EQ(l.total_received, 0);
    EXPECT_TRUE(purchase::kharid_treasury_documents(c, 1, 0).rows.empty());
    // Once collected, the cheque shows its own state again.
    c.exec(QStringLiteral("UPDATE nagad_sanad SET vosol = 1 WHERE serial = 1"));
    EXPECT_EQ(purchase::kharid_treasury_documents(c, 1, 3).rows[1].situation, QStringLiteral("چک نزد صندوق"));
}

TEST_P(kharid_lists_test, a_serial_list_longer_than_a_grid_cell_is_stored_whole) {
    // 400 units: each packed list runs to thousands of characters, which the sheet used to refuse.
    std::vector<sales::serial_row> rows;
    for (int i = 1; i <= 400; ++i)
        rows.push_back({QStringLiteral("SN-%1").arg(i, 6, 10, QLatin1Char('0')), QString(), QStringLiteral("1403/01/01"),
                        QString(), QStringLiteral("گارانتي يکساله"), {}});
    const purchase::packed_serials packed = purchase::pack_kharid_serial_rows(rows);
    ASSERT_TRUE(packed.lists) << packed.message.toStdString();
    EXPECT_GT(packed.lists->serial_in.size(), 1000);
    purchase::kharid_invoice inv = kharid_test::sample_invoice(1);
    inv.lines[0].serials = *packed.lists;
    const qint64 serial = kharid_test::save_new(conn(), w, inv);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_serial"), QStringLiteral("no_sanad = 2")), 400);
    const auto loaded = store().load(serial);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->invoice.lines[0].serials.serial_in, packed.lists->serial_in);
    EXPECT_EQ(loaded->invoice.lines[0].serials.attach.count(QStringLiteral("گارانتي يکساله")), 400);
}

TEST_P(kharid_lists_test, pictures_of_a_slot_close_their_gap_in_the_same_change) {
    const qint64 serial = kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    // A final invoice refuses every picture change: open it up for the pictures.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE serial = ? AND no_sanad = 2"), {serial});
    const documents::document_identity id = store().load(serial)->identity;
    purchase::kharid_picture_store p(conn(), 1, rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE")}));
    const int kind = purchase::request_picture_kind;
    // A clerk who may not change purchase documents stores and deletes nothing.
    purchase::kharid_picture_store viewer(conn(), 1, rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")}));
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { viewer.add(kind, id, QByteArray("x")); }, [&] { viewer.save_only(purchase::invoice_picture_kind, id, "x"); },
             [&] { viewer.replace(kind, id, 1, QByteArray("x")); }, [&] { viewer.remove(kind, id, 1); },
             [&] { viewer.remove_all(kind, id); }})
        EXPECT_THROW(write(), refusal);
    EXPECT_EQ(p.count(kind, serial) + p.count(purchase::invoice_picture_kind, serial), 0);
    EXPECT_EQ(p.add(kind, id, QByteArray("one")), 1);
    EXPECT_EQ(p.add(kind, id, QByteArray("two")), 2);
    EXPECT_EQ(p.add(kind, id, QByteArray("three")), 3);
    p.remove(kind, id, 2);
    EXPECT_EQ(p.count(kind, serial), 2);
    EXPECT_EQ(*p.picture(kind, serial, 2), QByteArray("three"));
    // Number 0 is a picture just chosen, not stored: deleting it leaves the stored ones alone.
    p.remove(kind, id, 0);
    EXPECT_EQ(p.count(kind, serial), 2);
    EXPECT_EQ(*p.picture(kind, serial, 1), QByteArray("one"));
    EXPECT_EQ(*p.picture(kind, serial, 2), QByteArray("three"));
    p.replace(kind, id, 1, QByteArray("uno"));
    EXPECT_EQ(*p.picture(kind, serial, 1), QByteArray("uno"));
    p.save_only(purchase::invoice_picture_kind, id, QByteArray("scan"));
    EXPECT_EQ(*p.picture(purchase::invoice_picture_kind, serial, 0), QByteArray("scan"));

    // A final invoice refuses; so does an invoice moved by another user's delete.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE serial = ? AND no_sanad = 2"), {serial});
    const documents::document_identity final_id = store().load(serial)->identity;
    try {
        p.add(kind, final_id, QByteArray("five"));
        ADD_FAILURE() << "a final invoice took a picture";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
    }
    EXPECT_THROW(p.remove(kind, id, 1), refusal) << "the identity loaded before the change is stale";
    EXPECT_EQ(p.count(kind, serial), 2) << "a refused delete renumbers nothing";
}

TEST_P(kharid_lists_test, the_search_finds_invoices_by_typed_filters) {
    for (int seed = 1; seed <= 3; ++seed) kharid_test::save_new(conn(), w, kharid_test::sample_invoice(seed));
    purchase::kharid_search_filters f;
    EXPECT_EQ(purchase::search_kharid_invoices(conn(), 1, f).record_count(), 3);
    f.serial_from = QStringLiteral("2");
    f.factor_to = QStringLiteral("F-2");
    const db::row_set one = purchase::search_kharid_invoices(conn(), 1, f);
    ASSERT_EQ(one.record_count(), 1);
    EXPECT_EQ(one.value_at(0, QStringLiteral("serial")).toLongLong(), 2);
    EXPECT_EQ(one.value_at(0, QStringLiteral("stock_name")).toString(), QStringLiteral("انبار"));
    EXPECT_EQ(purchase::found_kharid_lines(conn(), 1, 2).record_count(), 2);
    f = {};
    f.part_pattern = QStringLiteral("B%");
    EXPECT_EQ(purchase::search_kharid_invoices(conn(), 1, f).record_count(), 0);
    f = {};
    f.attach = QStringLiteral("' OR 1=1 --");
    EXPECT_EQ(purchase::search_kharid_invoices(conn(), 1, f).record_count(), 0);
    f = {};
    f.serial_from = QStringLiteral("1.2.3");
    EXPECT_THROW(purchase::search_kharid_invoices(conn(), 1, f), refusal);
}

// The invoice search refuses a condition longer than 1,000 characters as it would be written
// out (each quote of a typed text counting four times) and lists nothing; the received
// pro-forma's search, which has no such limit, runs.
TEST_P(kharid_lists_test, the_invoice_search_refuses_a_condition_over_a_thousand_characters) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    const QString message =
        QStringLiteral(" طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد ");
    struct length_case {
        int quotes;     // "ب'" typed this many times into the remark filter
        bool refused;
    };
    for (const length_case k : {length_case{25, false}, length_case{200, true}}) {
        SCOPED_TRACE(k.quotes);
        purchase::kharid_search_filters f;
        f.attach = QStringLiteral("ب'").repeated(k.quotes);
        try {
            EXPECT_EQ(purchase::search_kharid_invoices(conn(), 1, f).record_count(), 0);
            EXPECT_FALSE(k.refused) << "listed";
        } catch (const refusal& r) {
            EXPECT_TRUE(k.refused);
            EXPECT_EQ(r.message(), message);
        }
        f.kinds = {{purchase::kharid_pish_kind}, 0};
        EXPECT_NO_THROW(purchase::search_kharid_invoices(conn(), 1, f)) << "the pro-forma's search";
    }
}

// The invoice list names the remark, the agent and the taxpayer serial, and the lines of a found
// invoice carry their discount and request; the return list holds one row per returned line as
// stored, each line filter keeping only the lines it matches.
TEST_P(kharid_lists_test, the_result_lists_hold_their_columns_and_the_return_lines) {
    db::connection& c = conn();
    for (int seed = 1; seed <= 3; ++seed) kharid_test::save_new(c, w, kharid_test::sample_invoice(seed));
    c.exec(QStringLiteral("INSERT INTO file_person (serial, family, name, company) VALUES ('2002', 'كارگزار', 'خريد', 1)"));
    c.exec(QStringLiteral("UPDATE sale_book SET person_sale = '2002', taxid = 'A-12' WHERE serial = 1"));
    c.exec(QStringLiteral("UPDATE sale_book_radif SET takhfif = 50, request_number = 7 WHERE serial = 1 AND radif = 2"));
    c.exec(QStringLiteral("UPDATE sale_book SET no_sanad = 8 WHERE serial = 3"));
    c.exec(QStringLiteral("UPDATE sale_book_radif SET no_sanad = 8, quantity = -quantity, amount = -amount "
                          "WHERE serial = 3"));

    const db::row_set invoices = purchase::search_kharid_invoices(c, 1, {});
    ASSERT_EQ(invoices.record_count(), 2);
    EXPECT_EQ(invoices.value_at(0, QStringLiteral("attach")).toString(), QStringLiteral("خريد 1"));
    EXPECT_EQ(invoices.value_at(0, QStringLiteral("person_sale_name")).toString(), QStringLiteral("كارگزار خريد"));
    EXPECT_EQ(invoices.value_at(0, QStringLiteral("taxid")).toString(), QStringLiteral("A-12"));
    EXPECT_EQ(invoices.value_at(1, QStringLiteral("person_sale_name")).toString(), QString());
    const db::row_set lines = purchase::found_kharid_lines(c, 1, 1);
    ASSERT_EQ(lines.record_count(), 2);
    EXPECT_EQ(lines.value_at(1, QStringLiteral("takhfif")).toInt(), 50);
    EXPECT_EQ(lines.value_at(1, QStringLiteral("request_number")).toInt(), 7);

    purchase::kharid_search_filters f;
    f.kinds = purchase::kharid_return_kinds;
    const db::row_set returned = purchase::search_kharid_return_lines(c, 1, f);
    ASSERT_EQ(returned.record_count(), 2) << "one row per line";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(returned.value_at(i, QStringLiteral("serial")).toInt(), 3);
        EXPECT_EQ(returned.value_at(i, QStringLiteral("radif")).toInt(), i + 1);
        EXPECT_EQ(returned.value_at(i, QStringLiteral("no_sanad")).toInt(), 8);
        EXPECT_EQ(returned.value_at(i, QStringLiteral("part_name")).toString(), QStringLiteral("كالا الف"));
        EXPECT_EQ(returned.value_at(i, QStringLiteral("person_name")).toString(), QStringLiteral("نمونه فروشنده"));
        EXPECT_EQ(returned.value_at(i, QStringLiteral("stock_name")).toString(), QStringLiteral("انبار"));
    }
    EXPECT_EQ(core::quantity::from_db(returned.value_at(1, QStringLiteral("quantity"))),
              core::quantity::from_whole(-4)) << "as stored, negative";
    EXPECT_EQ(core::money::from_db(returned.value_at(1, QStringLiteral("amount")))->rials(), -4000);
    const purchase::kharid_found_totals all = purchase::kharid_found_lines_totals(returned);
    EXPECT_EQ(all.quantity, QStringLiteral("7.0"));
    EXPECT_EQ(all.amount, QStringLiteral("7,000"));
    EXPECT_EQ(all.fee, QStringLiteral("1,000"));
    // A line bound keeps the lines it matches, not every line of the return.
    f.quantity_from = QStringLiteral("4");
    const db::row_set big = purchase::search_kharid_return_lines(c, 1, f);
    ASSERT_EQ(big.record_count(), 1);
    EXPECT_EQ(big.value_at(0, QStringLiteral("radif")).toInt(), 2);
    f.quantity_from = QStringLiteral("x");
    EXPECT_THROW(purchase::search_kharid_return_lines(c, 1, f), refusal);
    // A returned line of no quantity is listed with the others; its amount counts in the totals.
    f.quantity_from.clear();
    c.exec(QStringLiteral("UPDATE sale_book_radif SET quantity = '0.00', amount = -500 WHERE serial = 3 AND radif = 1"));
    const db::row_set with_zero = purchase::search_kharid_return_lines(c, 1, f);
    ASSERT_EQ(with_zero.record_count(), 2);
    EXPECT_EQ(purchase::kharid_found_lines_totals(with_zero).amount, QStringLiteral("4,500"));
}

// A line of no quantity (stored as "0.00") neither lists its invoice nor shows among its lines.
TEST_P(kharid_lists_test, lines_of_no_quantity_are_left_out) {
    db::connection& c = conn();
    for (int seed = 1; seed <= 2; ++seed) kharid_test::save_new(c, w, kharid_test::sample_invoice(seed));
    c.exec(QStringLiteral("UPDATE sale_book_radif SET quantity = '0.00' WHERE serial = 1 OR (serial = 2 AND radif = 1)"));
    const db::row_set invoices = purchase::search_kharid_invoices(c, 1, {});
    ASSERT_EQ(invoices.record_count(), 1);
    EXPECT_EQ(invoices.value_at(0, QStringLiteral("serial")).toLongLong(), 2);
    const db::row_set lines = purchase::found_kharid_lines(c, 1, 2);
    ASSERT_EQ(lines.record_count(), 1);
    EXPECT_EQ(lines.value_at(0, QStringLiteral("radif")).toInt(), 2);
}

// A received pro-forma keeps lines of either sign: one whose lines are all negative is still
// listed by the search, and its lines show as stored.
TEST_P(kharid_lists_test, a_pro_forma_of_negative_lines_is_listed_with_its_lines) {
    db::connection& c = conn();
    for (int seed = 1; seed <= 2; ++seed) kharid_test::save_new(c, w, kharid_test::sample_invoice(seed));
    c.exec(QStringLiteral("UPDATE sale_book SET no_sanad = 4"));
    c.exec(QStringLiteral("UPDATE sale_book_radif SET no_sanad = 4"));
    c.exec(QStringLiteral("UPDATE sale_book_radif SET quantity = -quantity, amount = -amount WHERE serial = 2"));
    purchase::kharid_search_filters f;
    f.kinds = {{purchase::kharid_pish_kind}, 0};
    const db::row_set found = purchase::search_kharid_invoices(c, 1, f);
    ASSERT_EQ(found.record_count(), 2);
    EXPECT_EQ(found.value_at(1, QStringLiteral("serial")).toLongLong(), 2);
    const db::row_set lines = purchase::found_kharid_lines(c, 1, 2, f.kinds);
    ASSERT_EQ(lines.record_count(), 2);
    EXPECT_LT(core::quantity::from_db(lines.value_at(0, QStringLiteral("quantity")))->units(), 0);
    // The invoice search still lists only documents with a line of positive quantity.
    c.exec(QStringLiteral("UPDATE sale_book SET no_sanad = 2"));
    c.exec(QStringLiteral("UPDATE sale_book_radif SET no_sanad = 2"));
    EXPECT_EQ(purchase::search_kharid_invoices(c, 1, {}).record_count(), 1);
}

// The totals under the return list: magnitudes, the average price "0" without quantity.
TEST(kharid_found_totals, show_magnitudes_and_an_average_price) {
    struct total_case {
        const char* what;
        std::vector<QVector<QVariant>> rows;  // quantity, amount
        const char* quantity;
        const char* fee;
        const char* amount;
    };
    const total_case cases[] = {
        {"nothing listed", {}, "0", "0", "0"},
        {"a return's negative lines", {{-2, -200}, {-3, -300}}, "5.0", "100", "500"},
        {"no quantity", {{0, 0}}, "0.0", "0", ""},
        {"no amount", {{-2, 0}}, "2.0", "", ""},
        {"a half price rounded away from zero", {{-2, -5}}, "2.0", "3", "5"},
        {"two decimals kept", {{QStringLiteral("-2.25"), -900}}, "2.25", "400", "900"},
        {"grouped", {{-1000, -2500000}}, "1,000.0", "2,500", "2,500,000"},
    };
    for (const total_case& k : cases) {
        const purchase::kharid_found_totals t = purchase::kharid_found_lines_totals(
            db::row_set({QStringLiteral("quantity"), QStringLiteral("amount")}, k.rows));
        EXPECT_EQ(t.quantity, QString::fromUtf8(k.quantity)) << k.what;
        EXPECT_EQ(t.fee, QString::fromUtf8(k.fee)) << k.what;
        EXPECT_EQ(t.amount, QString::fromUtf8(k.amount)) << k.what;
    }
}

// Three invoices and one return, each set apart by a few columns; every filter of the search
// tab is one case naming the documents it keeps.
TEST_P(kharid_lists_test, each_search_filter_keeps_the_documents_worked_out_by_hand) {
    db::connection& c = conn();
    for (int seed = 1; seed <= 4; ++seed) kharid_test::save_new(c, w, kharid_test::sample_invoice(seed));
    auto exec = [&](const char* sql, const db::binds& b = {}) { c.exec(QString::fromUtf8(sql), b); };
    exec("UPDATE sale_book SET person_sale = '3001', rasmi = 1, taxid = 'T1', control_green = 1, "
         "name_driver = 'علي', date_distribute = '1403/05/21', hasab = 0, sanad_stock = 0 WHERE serial = 1");
    exec("UPDATE sale_book SET in_out = 'خريد داخلي', batel = 1, control_red = 1, hasab = 77, sanad_stock = 88, "
         "rasmi = 0 WHERE serial = 2");
    exec("UPDATE sale_book SET rasmi = 0, hasab = 0, sanad_stock = 0 WHERE serial = 3");
    exec("UPDATE sale_book_radif SET center = 'C1', projeh = 'P1', request_number = 5, dish = 'بشكه', "
         "dish_serial = 'D-10', description = 'لوله فولادي', dollar = 50 WHERE serial = 3 AND radif = 1");
    exec("UPDATE sale_book_radif SET amount = 0 WHERE serial = 3 AND radif = 2");
    // Document 4 becomes a return of this year's purchases: its lines stored negated.
    exec("UPDATE sale_book SET no_sanad = 8, rasmi = 0 WHERE serial = 4");
    exec("UPDATE sale_book_radif SET no_sanad = 8, quantity = -quantity, amount = -amount, dollar = -20 "
         "WHERE serial = 4");
    exec("INSERT INTO dabir_auto_arja (daftar_num, mahal, company, \"no\", pasokh, ok) VALUES "
         "(1, 'رضا', 1, 21, 'تاييد', 1), (2, 'مريم', 1, 21, '', 0), (4, 'رضا', 1, 22, 'تاييد', 1)");

    using f_t = purchase::kharid_search_filters;
    struct search_case {
        const char* what;
        std::function<void(f_t&)> set;
        QList<qint64> invoices;  // kept among the invoices
        QList<qint64> returns;   // kept among the returns
    };
    const search_case cases[] = {
        {"nothing", [](f_t&) {}, {1, 2, 3}, {4}},
        {"agent", [](f_t& f) { f.person_sale = QStringLiteral("3001"); }, {1}, {}},
        {"nature", [](f_t& f) { f.nature = QStringLiteral("خريد داخلي"); }, {2}, {}},
        {"quantity from", [](f_t& f) { f.quantity_from = QStringLiteral("3"); }, {2, 3}, {4}},
        {"quantity from rounds half away", [](f_t& f) { f.quantity_from = QStringLiteral("4.5"); }, {}, {4}},
        {"quantity to rounds down", [](f_t& f) { f.quantity_to = QStringLiteral("1.4"); }, {1}, {}},
        {"quantity to of a return", [](f_t& f) { f.quantity_to = QStringLiteral("3"); }, {1, 2, 3}, {}},
        {"zero quantity", [](f_t& f) { f.quantity_to = QStringLiteral("0"); }, {}, {}},
        // Bounds compare numbers, not texts: as text "2" and more sort after "10", "1000" before
        // "200" and "50" before "6".
        {"quantity to 10", [](f_t& f) { f.quantity_to = QStringLiteral("10"); }, {1, 2, 3}, {4}},
        {"fee from 200", [](f_t& f) { f.fee_from = QStringLiteral("200"); }, {1, 2, 3}, {4}},
        {"currency amount from 6", [](f_t& f) { f.dollar_from = QStringLiteral("6"); }, {3}, {4}},
        {"fee range with grouping", [](f_t& f) { f.fee_from = QStringLiteral("1,000"); f.fee_to = QStringLiteral("1000"); },
         {1, 2, 3}, {4}},
        {"amount from", [](f_t& f) { f.amount_from = QStringLiteral("2500"); }, {2, 3}, {4}},
        {"amount to", [](f_t& f) { f.amount_to = QStringLiteral("1000"); }, {1, 3}, {}},
        {"returned amount from", [](f_t& f) { f.amount_from = QStringLiteral("4500"); }, {}, {4}},
        {"currency amount of a return", [](f_t& f) { f.dollar_from = QStringLiteral("20"); }, {3}, {4}},
        {"centre", [](f_t& f) { f.center = QStringLiteral("C1"); }, {3}, {}},
        {"project", [](f_t& f) { f.projeh = QStringLiteral("P1"); }, {3}, {}},
        {"request", [](f_t& f) { f.request = QStringLiteral("5"); }, {3}, {}},
        {"attribute", [](f_t& f) { f.dish = QStringLiteral("بشكه"); }, {3}, {}},
        {"attribute serials in text order",
         [](f_t& f) { f.dish_from = QStringLiteral("D-1"); f.dish_to = QStringLiteral("D-2"); }, {3}, {}},
        {"description", [](f_t& f) { f.description = QStringLiteral("فولاد"); }, {3}, {}},
        {"description typed as SQL", [](f_t& f) { f.description = QStringLiteral("' OR 1=1 --"); }, {}, {}},
        {"no amount", [](f_t& f) { f.without_money = true; }, {3}, {}},
        {"driver", [](f_t& f) { f.name_driver = QStringLiteral("علي"); }, {1}, {}},
        {"delivery date", [](f_t& f) { f.date_distribute = QStringLiteral("1403/05/21"); }, {1}, {}},
        {"voucher number", [](f_t& f) { f.voucher = QStringLiteral("77"); }, {2}, {}},
        {"voucher number 0", [](f_t& f) { f.voucher = QStringLiteral("0"); }, {1, 2, 3}, {4}},
        {"stock document number", [](f_t& f) { f.stock_issue = QStringLiteral("88"); }, {2}, {}},
        {"cancelled", [](f_t& f) { f.batel = true; }, {2}, {}},
        {"not cancelled", [](f_t& f) { f.un_batel = true; }, {1, 3}, {4}},
        {"official", [](f_t& f) { f.rasmi = true; }, {1}, {}},
        {"with taxpayer number", [](f_t& f) { f.with_tax = true; }, {1}, {}},
        {"without taxpayer number", [](f_t& f) { f.without_tax = true; }, {2, 3}, {4}},
        {"green mark", [](f_t& f) { f.control_green = true; }, {1}, {}},
        {"no red mark", [](f_t& f) { f.uncontrol_red = true; }, {1, 3}, {4}},
        {"referral approved", [](f_t& f) { f.ok_auto = true; }, {1}, {4}},
        {"referral unanswered", [](f_t& f) { f.not_pasokh_auto = true; }, {2}, {}},
        {"referral refused", [](f_t& f) { f.not_ok_auto = true; }, {}, {}},
        {"referred to a user", [](f_t& f) { f.referral_user = QStringLiteral("رضا"); }, {1}, {4}},
        {"this year's returns", [](f_t& f) { f.current_year_returns = true; }, {1, 2, 3}, {4}},
        {"earlier years' returns", [](f_t& f) { f.earlier_year_returns = true; }, {1, 2, 3}, {}},
    };
    auto serials = [&](f_t f, const purchase::kharid_kinds& kinds, int referral_kind) {
        f.kinds = kinds;
        // The referral filters are asked under the document's own kind.
        if (f.ok_auto || f.not_ok_auto || f.not_pasokh_auto || !f.referral_user.isEmpty())
            f.referral_kind = referral_kind;
        // The return boxes belong to the return screen only.
        if (kinds.line_sign > 0) f.current_year_returns = f.earlier_year_returns = false;
        const db::row_set found = purchase::search_kharid_invoices(c, 1, f);
        QList<qint64> out;
        for (int i = 0; i < found.record_count(); ++i) out << found.value_at(i, QStringLiteral("serial")).toLongLong();
        return out;
    };
    for (const search_case& k : cases) {
        f_t f;
        k.set(f);
        EXPECT_EQ(serials(f, {}, 21), k.invoices) << k.what;
        EXPECT_EQ(serials(f, purchase::kharid_return_kinds, 22), k.returns) << k.what;
    }
    // A bound that is no number is refused, naming its box.
    f_t bad;
    bad.quantity_from = QStringLiteral("1.2.3");
    try {
        purchase::search_kharid_invoices(c, 1, bad);
        ADD_FAILURE() << "a malformed quantity was searched";
    } catch (const refusal& r) {
        EXPECT_EQ(r.focus(), QStringLiteral("mquantity1"));
    }
}

// The request list of a line: the approved requests for the line's item with what the
// purchase invoices naming them bought so far; an item without one gets the placeholder row.
TEST_P(kharid_lists_test, the_request_list_shows_what_remains_of_each_approved_request) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("kharid_request"), QStringLiteral("kharid_request_radif")});
    c.exec(QStringLiteral("INSERT INTO kharid_request (serial, date, tayid, company, vahead) VALUES "
                          "(7, '1403/05/01', 1, 1, 'فني'), (8, '1403/05/02', 0, 1, '')"));
    c.exec(QStringLiteral("INSERT INTO kharid_request_radif (serial, quantity, quantity_ok, part, company) VALUES "
                          "(7, 12, 10, 'A', 1), (8, 5, 5, 'A', 1)"));
    purchase::kharid_invoice inv = kharid_test::sample_invoice(3);  // lines of 3 and 4 of item A
    inv.lines[0].request_number = 7;
    kharid_test::save_new(c, w, inv);
    const db::row_set a = purchase::kharid_requests_for_item(c, 1, QStringLiteral(" A "));
    ASSERT_EQ(a.record_count(), 1) << "the unapproved request is not offered";
    EXPECT_EQ(a.value_at(0, QStringLiteral("serial")).toLongLong(), 7);
    EXPECT_EQ(a.value_at(0, QStringLiteral("quantity_ok")).toString(), QStringLiteral("10"));
    EXPECT_EQ(a.value_at(0, QStringLiteral("quantity")).toString(), QStringLiteral("3"));
    EXPECT_EQ(a.value_at(0, QStringLiteral("mandeh")).toString(), QStringLiteral("7"));
    EXPECT_EQ(a.value_at(0, QStringLiteral("vahead")).toString(), QStringLiteral("فني"));
    const db::row_set b = purchase::kharid_requests_for_item(c, 1, QStringLiteral("B"));
    ASSERT_EQ(b.record_count(), 1);
    EXPECT_EQ(b.value_at(0, QStringLiteral("serial")).toLongLong(), 0) << "the placeholder row";
}

ZAVLIN_BOTH_BACKENDS(kharid_lists_test);

}  // namespace
