/*
 * Runs the slip store against a real database and checks what each write or removal leaves in the
 * tables. The fixture builds the tables and two items with known stock, `issue()` supplies a
 * standard slip that tests adjust, and the fixture's `write` stores it in its own committed
 * transaction and returns the assigned number. Expectations are then read back with plain SQL
 * rather than through the store. Nearly all expected figures follow from the seeded quantity of 10
 * and highest sale price of 3000, so changing the seed or the standard slip shifts numbers
 * throughout.
 */
#include "stock/stock_slip_store.h"

#include <QSet>
#include <atomic>
#include <optional>
#include <thread>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

class stock_slip_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the table creation below would still run.
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(), {QStringLiteral("stock_book"), QStringLiteral("stock_book_radif"), QStringLiteral("stock_book_serial"),
                     QStringLiteral("stock_part"), QStringLiteral("stock_setup"), QStringLiteral("stock_sanad_save"),
                     QStringLiteral("stock_carbar_control"), QStringLiteral("tables_status")});
        // The items must exist before the UPDATE below, which has no WHERE clause and sets every
        // row. An item added later inside a test does not get these starting values.
        for (const char* code : {"A", "B"}) masterdata_test::add_item(conn(), QString::fromLatin1(code), QStringLiteral("كالا"));
        conn().exec(QStringLiteral("UPDATE stock_part SET quantity = 10, max_sale = 3000"));
    }

    // The store is called inside a transaction opened by its caller, so the helper commits before
    // returning and later queries see the finished slip. Tests that need several store calls in
    // one transaction open their own instead.
    documents::slip_number write(const documents::slip_request& r) {
        db::transaction tx(conn());
        const documents::slip_number n = store.write(conn(), r);
        tx.commit();
        return n;
    }

    // The result is dereferenced unchecked, so the part must exist and hold a readable quantity.
    // The code passes through Latin-1, which suits the plain "A", "B" and "C" used here.
    core::quantity quantity_of(const char* part) {
        return *core::quantity::from_db(conn().scalar(QStringLiteral("SELECT quantity FROM stock_part WHERE number = ?"),
                                                      {QString::fromLatin1(part)}));
    }

    stock::stock_slip_store store;
};

// Always sets a sale price, even when `price` is 0; a line meant to carry none must reset
// `sale_price` afterwards. The quantity text must parse, since the result is dereferenced without
// a check.
documents::slip_line_request line(qint64 radif, const char* part, const char* quantity, qint64 price) {
    documents::slip_line_request l;
    l.radif = radif;
    l.part = QString::fromLatin1(part);
    l.quantity = *core::quantity::parse(QString::fromLatin1(quantity));
    l.center = QStringLiteral("0");
    l.projeh = QStringLiteral("0");
    l.sale_price = core::money::from_rials(price);
    return l;
}

// Takes 2.5 of A and 1 of B, so one write turns 10 and 10 into 7.5 and 9. Neither `kind` nor
// `barg` is set: the slip is stored as an issue, and the store picks the sheet number. Tests
// change the returned copy for receipts or other lines.
documents::slip_request issue() {
    documents::slip_request r;
    r.company = 1;
    r.date = QStringLiteral("1403/05/20");
    r.person = QStringLiteral("1001");
    r.stock = QStringLiteral("1");
    r.in_out = QStringLiteral("فروش");
    r.person_save = QStringLiteral("آزمون");
    r.kharid_zavlin = 5;
    r.masraf = 2;
    r.lines = {line(0, "A", "2.5", 2250), line(1, "B", "1", 4000)};
    documents::slip_serial_request s;
    s.serial_in = QStringLiteral("S1");
    s.part = QStringLiteral("A");
    s.radif = 1;
    s.radif_sanad = 1;
    r.serials = {s};
    return r;
}

}  // namespace

TEST_P(stock_slip_store_test, issue_writes_slip_lowers_stock_and_records_prices) {
    db::connection& c = conn();
    documents::slip_request r = issue();
    // The text is built by a callback because the serial is not known until the store assigns it.
    // The check on `attach` further down shows that the callback received the final serial, 1.
    r.usage_text = [](const documents::slip_number& n) { return QStringLiteral("حواله %1").arg(n.serial); };
    const documents::slip_number n = write(r);
    EXPECT_EQ(n.serial, 1);
    EXPECT_EQ(n.barg, 1);

    db::row_set h = c.query(QStringLiteral("SELECT * FROM stock_book"));
    ASSERT_EQ(h.record_count(), 1);
    h.move_first();
    EXPECT_EQ(h.integer("no_sanad"), 2);
    EXPECT_EQ(h.integer("kharid_zavlin"), 5);
    EXPECT_EQ(h.integer("masraf"), 2);
    EXPECT_EQ(h.text("in_out"), QStringLiteral("فروش"));

    db::row_set l = c.query(QStringLiteral("SELECT * FROM stock_book_radif ORDER BY radif"));
    ASSERT_EQ(l.record_count(), 2);
    l.move_first();
    EXPECT_EQ(l.text("part"), QStringLiteral("A"));
    // An issue fills the outgoing column and the general quantity with the same 2.5 and leaves the
    // incoming column at zero. Comparing parsed quantities keeps the check independent of how a
    // backend formats the number.
    EXPECT_EQ(*core::quantity::from_db(l.value("o_quantity")), *core::quantity::parse(u"2.5"));
    EXPECT_EQ(*core::quantity::from_db(l.value("quantity")), *core::quantity::parse(u"2.5"));
    EXPECT_TRUE(core::quantity::from_db(l.value("i_quantity"))->is_zero());
    EXPECT_EQ(l.integer("no_sanad"), 2);

    EXPECT_EQ(count(c, QStringLiteral("stock_book_serial"), QStringLiteral("serial = 1 AND no_sanad = 2 AND radif_sanad = 1")), 1);
    EXPECT_EQ(quantity_of("A"), *core::quantity::parse(u"7.5"));
    EXPECT_EQ(quantity_of("B"), *core::quantity::parse(u"9"));
    // The last sale price is set; the highest only where it was lower.
    db::row_set p = c.query(QStringLiteral("SELECT number, last_sale, max_sale FROM stock_part ORDER BY number"));
    // Ordering by number puts A first. Its price of 2250 stays below the seeded 3000, so the
    // highest is kept, while B's 4000 exceeds it and replaces it.
    p.move_first();
    EXPECT_EQ(p.integer("last_sale"), 2250);
    EXPECT_EQ(p.integer("max_sale"), 3000);
    p.move_next();
    EXPECT_EQ(p.integer("max_sale"), 4000);

    EXPECT_EQ(count(c, QStringLiteral("stock_sanad_save"), QStringLiteral("sanad = 1 AND no_sanad = 7")), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM stock_carbar_control")).toString(), QStringLiteral("حواله 1"));
    EXPECT_EQ(count(c, QStringLiteral("tables_status")), 1);

    // The next issue takes the next serial and sheet; a receipt numbers on its own.
    EXPECT_EQ(write(issue()).serial, 2);
    documents::slip_request receipt = issue();
    receipt.kind = documents::slip_kind::receipt;
    const documents::slip_number rn = write(receipt);
    EXPECT_EQ(rn.serial, 1);
    EXPECT_EQ(rn.barg, 3);  // the sheet number counts the nature across both kinds
    // A went from 10 to 7.5 and 5 with the two issues, and the receipt of 2.5 brings it back to
    // 7.5.
    EXPECT_EQ(quantity_of("A"), *core::quantity::parse(u"7.5"));
}

// An item on several lines moves by their sum; its last sale price is that of its last priced
// line and its highest the highest of them, as if the lines were written one after another.
TEST_P(stock_slip_store_test, an_item_on_several_lines_moves_by_their_sum_and_keeps_its_last_price) {
    documents::slip_request r = issue();
    // B's final line has no price, so it moves stock but must not disturb the last sale price: B
    // keeps the 1000 of its earlier line.
    documents::slip_line_request unpriced = line(3, "B", "0.5", 0);
    unpriced.sale_price.reset();
    r.lines = {line(0, "A", "1", 5000), line(1, "B", "2", 1000), line(2, "A", "1.25", 4000), unpriced};
    write(r);
    // A moves by 1 + 1.25 = 2.25, leaving 7.75, and B by 2 + 0.5 = 2.5, leaving 7.5.
    EXPECT_EQ(quantity_of("A"), *core::quantity::parse(u"7.75"));
    EXPECT_EQ(quantity_of("B"), *core::quantity::parse(u"7.5"));
    db::row_set p = conn().query(QStringLiteral("SELECT number, last_sale, max_sale FROM stock_part ORDER BY number"));
    p.move_first();
    // The two prices of A come from different lines: 4000 is on its later line and 5000 on its
    // earlier one, so taking either for both would fail here.
    EXPECT_EQ(p.integer("last_sale"), 4000);
    EXPECT_EQ(p.integer("max_sale"), 5000);
    p.move_next();
    EXPECT_EQ(p.integer("last_sale"), 1000);
    EXPECT_EQ(p.integer("max_sale"), 3000);  // already higher
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book_radif")), 4);

    // A receipt of lines without prices raises the stock only.
    documents::slip_request back = issue();
    back.kind = documents::slip_kind::receipt;
    // Adds 0.75 + 1.5 = 2.25 to A, which undoes the issue above exactly and returns 7.75 to 10.
    back.lines = {line(0, "A", "0.75", 0), line(1, "A", "1.5", 0)};
    for (auto& l : back.lines) l.sale_price.reset();
    write(back);
    EXPECT_EQ(quantity_of("A"), *core::quantity::parse(u"10"));
}

// A receipt's purchase prices, written one slip at a time or many together: an item keeps the
// price of its last line that gives one as `last_kharid` and raises `max_kharid` to the highest
// (never lowers it); an item whose lines give none keeps its prices; an item whose lines give
// both kinds of price records both. The items move by their lines' sum either way.
TEST_P(stock_slip_store_test, a_receipt_records_the_purchase_prices_its_lines_give) {
    db::connection& c = conn();
    masterdata_test::add_item(c, QStringLiteral("C"), QStringLiteral("كالا"));
    // Clears the price that `line` sets before applying the optional ones, so an empty argument
    // means no price at all, not a price of zero.
    auto priced = [](qint64 radif, const char* part, const char* quantity, std::optional<qint64> purchase,
                     std::optional<qint64> sale) {
        documents::slip_line_request l = line(radif, part, quantity, 0);
        l.sale_price.reset();
        if (sale) l.sale_price = core::money::from_rials(*sale);
        if (purchase) l.purchase_price = core::money::from_rials(*purchase);
        return l;
    };
    documents::slip_request receipt = issue();
    receipt.kind = documents::slip_kind::receipt;
    receipt.barg = 1;  // numbered by the request: many slips go together
    receipt.lines = {priced(0, "A", "1", 700, {}), priced(1, "B", "2", 1200, 2500), priced(2, "A", "1", 1300, {}),
                     priced(3, "C", "1", {}, {}), priced(4, "A", "1", 1100, {})};
    struct item_case {
        const char* part;
        const char* quantity;
        qint64 last_kharid, max_kharid, last_sale, max_sale;
    };
    const item_case after[] = {
        {"A", "13", 1100, 1300, 0, 3000}, {"B", "12", 1200, 1500, 2500, 3000}, {"C", "11", 5, 900, 0, 3000}};
    for (const bool many : {false, true}) {
        // Both passes need the same starting point, since the first one commits its changes. The
        // reset also gives C, added after SetUp, its quantity and highest sale price.
        c.exec(QStringLiteral("UPDATE stock_part SET quantity = 10, last_kharid = 5, max_kharid = 900, last_sale = 0"));
        // Gives B a highest purchase price above the 1200 on its line, so the test can tell
        // keeping the highest from overwriting it.
        c.exec(QStringLiteral("UPDATE stock_part SET max_kharid = 1500 WHERE number = 'B'"));
        c.exec(QStringLiteral("UPDATE stock_part SET max_sale = 3000"));
        db::transaction tx(c);
        if (many)
            store.write_many(c, {receipt});
        else
            store.write(c, receipt);
        tx.commit();
        for (const item_case& k : after) {
            const db::row_set p = c.query(QStringLiteral("SELECT last_kharid, max_kharid, last_sale, max_sale FROM "
                                                         "stock_part WHERE number = ?"),
                                          {QString::fromLatin1(k.part)});
            ASSERT_EQ(p.record_count(), 1) << k.part;
            EXPECT_EQ(quantity_of(k.part), *core::quantity::parse(QString::fromLatin1(k.quantity)))
                << k.part << " many " << many;
            // Columns are read by position, so the SELECT list and these indexes must stay in the
            // same order.
            EXPECT_EQ(p.value_at(0, 0).toLongLong(), k.last_kharid) << k.part << " many " << many;
            EXPECT_EQ(p.value_at(0, 1).toLongLong(), k.max_kharid) << k.part << " many " << many;
            EXPECT_EQ(p.value_at(0, 2).toLongLong(), k.last_sale) << k.part << " many " << many;
            EXPECT_EQ(p.value_at(0, 3).toLongLong(), k.max_sale) << k.part << " many " << many;
        }
    }
}

// One stored slip, of nature "فروش" in warehouse "1", is the basis for every case. An expected 2
// means the setting counts that slip for the asked nature and warehouse, and 1 means it does not.
// Asking for the next number reserves nothing, so the cases can repeat.
TEST_P(stock_slip_store_test, sheet_numbers_follow_the_stock_setting) {
    db::connection& c = conn();
    write(issue());
    struct sheet_case {
        // Setting 1 matches on nature alone, 2 on nature and warehouse, and 3 on warehouse alone.
        // Under 4 the stored slip does not raise the number even though both match, and 0 yields
        // 0.
        int mode;
        const char* in_out;
        const char* stock;
        qint64 expected;
    } cases[] = {
        {1, "فروش", "9", 2}, {1, "امانی", "1", 1}, {2, "فروش", "1", 2}, {2, "فروش", "9", 1},
        {3, "امانی", "1", 2}, {3, "فروش", "9", 1}, {4, "فروش", "1", 1}, {0, "فروش", "1", 0},
        // Warehouse codes count as numbers: the slip's "1" is warehouse "01" and "001", not "10".
        {2, "فروش", "01", 2}, {3, "امانی", " 001", 2}, {2, "فروش", "10", 1}, {3, "امانی", "10", 1},
    };
    // The row is added after the first slip, which was therefore numbered with no setup row
    // present. Its company must match the one passed to `next_sheet_number`.
    c.exec(QStringLiteral("INSERT INTO stock_setup (company, barg) VALUES (1, 1)"));
    for (const sheet_case& k : cases) {
        c.exec(QStringLiteral("UPDATE stock_setup SET barg = ?"), {k.mode});
        // The natures are Persian text, so they need UTF-8 conversion here, unlike the Latin-1
        // part codes.
        EXPECT_EQ(stock::next_sheet_number(c, 1, documents::slip_kind::issue, QString::fromUtf8(k.in_out),
                                           QString::fromUtf8(k.stock)),
                  k.expected)
            << "mode " << k.mode << " stock " << k.stock;
    }
    // No setting counts as setting 1.
    c.exec(QStringLiteral("UPDATE stock_setup SET barg = NULL"));
    // Warehouse "9" tells the settings apart: 1 ignores the warehouse and gives 2, whereas 2 or 3
    // would give 1.
    EXPECT_EQ(stock::next_sheet_number(c, 1, documents::slip_kind::issue, QStringLiteral("فروش"), QStringLiteral("9")), 2);
    // A slip stored under warehouse "05" is counted for warehouse "5".
    c.exec(QStringLiteral("UPDATE stock_setup SET barg = 2"));
    documents::slip_request zeros = issue();
    zeros.stock = QStringLiteral("05");
    write(zeros);
    // The earlier slip is in warehouse "1", so under setting 2 only the one just stored as "05"
    // can bring this to 2.
    EXPECT_EQ(stock::next_sheet_number(c, 1, documents::slip_kind::issue, QStringLiteral("فروش"), QStringLiteral("5")), 2);
}

// Two issues leave A at 5 and B at 8; removing the first adds back 2.5 and 1, giving 7.5 and 9.
TEST_P(stock_slip_store_test, remove_gives_the_quantities_back) {
    db::connection& c = conn();
    write(issue());
    write(issue());
    db::transaction tx(c);
    EXPECT_TRUE(store.remove(c, 1, documents::slip_kind::issue, 1));
    // Serial 2 exists only as an issue, so asking for a receipt with that serial finds nothing and
    // returns false. The slip count of 1 below confirms that the issue was left alone.
    EXPECT_FALSE(store.remove(c, 1, documents::slip_kind::receipt, 2));
    tx.commit();
    EXPECT_EQ(count(c, QStringLiteral("stock_book")), 1);
    EXPECT_EQ(count(c, QStringLiteral("stock_book_radif"), QStringLiteral("serial = 1")), 0);
    EXPECT_EQ(count(c, QStringLiteral("stock_book_serial"), QStringLiteral("serial = 1")), 0);
    EXPECT_EQ(quantity_of("A"), *core::quantity::parse(u"7.5"));
    EXPECT_EQ(quantity_of("B"), *core::quantity::parse(u"9"));
}

// Each thread opens its own connection and store and commits after every slip, so the writers
// compete for the next serial, the next sheet number and the same two stock rows.
TEST_P(stock_slip_store_test, concurrent_writers_get_distinct_serials_and_sheets) {
    constexpr int clients = 4, each = 15;
    // Each thread writes only its own element and the vector is never resized, so no lock is
    // needed. The messages are checked on the main thread after the joins.
    std::vector<QString> errors(clients);
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            try {
                auto c = database().open();
                stock::stock_slip_store w;
                for (int i = 0; i < each; ++i) {
                    documents::slip_request r = issue();
                    // Alternates kinds by the parity of `t + i`. Even threads write 8 issues and 7
                    // receipts and odd threads the reverse, which makes 30 of each kind out of 60.
                    // An even number of clients is needed for that balance.
                    if ((t + i) % 2) r.kind = documents::slip_kind::receipt;
                    db::transaction tx(*c);
                    w.write(*c, r);
                    tx.commit();
                }
            } catch (const db::db_error& e) {
                errors[size_t(t)] = e.message() + QStringLiteral(" | ") + e.native();
            }
        });
    }
    for (auto& th : threads) th.join();
    for (const QString& e : errors) EXPECT_TRUE(e.isEmpty()) << e.toStdString();

    // Serials count each kind without a gap; sheet numbers count the nature across both kinds.
    QSet<qint64> sheets;
    for (int kind : {1, 2}) {
        db::row_set rs = conn().query(QStringLiteral("SELECT serial, barg FROM stock_book WHERE no_sanad = ? ORDER BY serial"),
                                      {kind});
        ASSERT_EQ(rs.record_count(), clients * each / 2);
        for (int i = 0; i < rs.record_count(); ++i) {
            // With rows ordered by serial, requiring row `i` to hold `i + 1` catches both gaps and
            // duplicates.
            EXPECT_EQ(rs.value_at(i, 0).toLongLong(), i + 1) << "kind " << kind;
            sheets.insert(rs.value_at(i, 1).toLongLong());
        }
    }
    // The set drops repeats, so a size of 60 proves that no two slips share a sheet number,
    // whatever their kind.
    EXPECT_EQ(sheets.size(), clients * each);
    EXPECT_EQ(quantity_of("B"), *core::quantity::parse(u"10"));  // as many receipts as issues
}

// TEST_P only defines the tests; they run once the fixture is instantiated with parameters, so
// this line must stay for the suite to run.
ZAVLIN_BOTH_BACKENDS(stock_slip_store_test);
