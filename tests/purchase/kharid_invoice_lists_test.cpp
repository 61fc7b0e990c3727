// What the purchase invoice screen reads and writes besides the invoice, on SQLite and
// PostgreSQL: the payment list of an invoice (settlements found by the invoice's serial), a unit
// serial list far longer than a grid cell held stored whole, the pictures of a slot renumbered
// with their delete in one change (and refused for a final or moved invoice), and the search of the list tab.

#include "../masterdata/masterdata_fixture.h"
#include "kharid_fixture.h"
#include "library/refusal.h"
#include "platform/db/row_set.h"
#include "purchase/kharid_invoice_queries.h"
#include "purchase/kharid_invoice_rules.h"
#include "purchase/kharid_picture_store.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

class kharid_lists_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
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
    const sales::invoice_treasury_list l = purchase::kharid_treasury_documents(c, 1, 3);
    ASSERT_EQ(l.rows.size(), 4u);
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
    purchase::kharid_picture_store p(conn(), 1);
    const int kind = purchase::request_picture_kind;
    EXPECT_EQ(p.add(kind, id, QByteArray("one")), 1);
    EXPECT_EQ(p.add(kind, id, QByteArray("two")), 2);
    EXPECT_EQ(p.add(kind, id, QByteArray("three")), 3);
    p.remove(kind, id, 2);
    EXPECT_EQ(p.count(kind, serial), 2);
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

ZAVLIN_BOTH_BACKENDS(kharid_lists_test);

}  // namespace
