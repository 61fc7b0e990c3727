// The GS1 and HIBC collector: what a code writes into its row, the item lookup by barcode on both
// back-ends, the grouping per item, batch and dates, and the hand-over to the invoice's lines.

#include "stock/barcode/package_collector.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "stock/stock_barcode1.h"
#include "stock/stock_barcode2.h"
#include "stock/stock_barcode3.h"
#include "stock/stock_barcode4.h"
#include "test_db.h"

using namespace stock::barcode;

namespace {

// The empty date mask is ten characters: four blanks, a slash, two blanks, a slash, two blanks. A
// GS1 code writes it as the production date, and the hand-over carries it into the invoice as it
// is, so the tests compare with this text and not with an empty string.
const QString empty = QStringLiteral("    /  /  ");

// read_package_code changes the row in place and returns whether an item lookup has to follow. It
// returns true for a GS1 code and a HIBC primary, and false for a HIBC secondary and for a text it
// does not know. Each case checks both the returned flag and the whole row.
TEST(package_collector, codes_are_read_at_their_fixed_places_and_their_dates_stay_gregorian) {
    // Every case starts from a filled row, so that what a code leaves alone shows.
    const package_row start{QStringLiteral("b1"),         QStringLiteral("b2"), QStringLiteral("R0"),
                            QStringLiteral("L0"),         QStringLiteral("2020/01/01"), QStringLiteral("2020/02/02"),
                            QStringLiteral("P0"),         QStringLiteral("N0"), QStringLiteral("1")};
    // Builds the row expected after a code that carries batch and dates. Item P0, name N0 and
    // quantity 1 stay, because the reader itself does not look the item up. The production date is
    // a parameter because GS1 blanks it while a HIBC secondary sets it from the batch.
    auto with = [&](const char* ref, const char* lot, const char* expire, const QString& tolid) {
        package_row r = start;
        r.refrence = QString::fromLatin1(ref);
        r.lot_number = QString::fromLatin1(lot);
        r.expire_date = QString::fromLatin1(expire);
        r.tolid_date = tolid;
        return r;
    };
    package_row no_item = start;
    no_item.part.clear();
    no_item.part_name.clear();
    // A HIBC primary replaces only the reference. Batch and dates of the starting row survive, so
    // a package's two codes can fill one row between them.
    auto primary = [&](const char* ref) {
        package_row r = start;
        r.refrence = QString::fromLatin1(ref);
        return r;
    };
    // Adjacent literals join into one code, split here by its parts: 16 + 8 + 8 = 32 characters.
    // In the long-batch case the text after the GTIN is 10BATCH-123417251231, so places 19 to 24
    // give BATCH- and places 27 to 32 give 341725, which is read as 2034/17/25.
    struct {
        const char* code;
        package_row expected;
        bool lookup;
    } cases[] = {
        // GS1: 01 + GTIN + 10 + six-character batch + 17 + YYMMDD.
        {"0109501101530003" "10ABC123" "17251231", with("09501101530003", "ABC123", "2025/12/31", empty), true},
        {"  0109501101530003" "10ABC123" "17251231  ", with("09501101530003", "ABC123", "2025/12/31", empty), true},
        // Nothing after position 32 is read (here a serial number, AI 21).
        {"0109501101530003" "10ABC123" "17251231" "21SER9", with("09501101530003", "ABC123", "2025/12/31", empty),
         true},
        // Only the GTIN: no batch, the century and two slashes.
        {"0109501101530003", with("09501101530003", "", "20//", empty), true},
        // A longer batch is still cut at six and the expiry taken from 27 to 32, whatever stands there.
        {"0109501101530003" "10BATCH-1234" "17251231", with("09501101530003", "BATCH-", "2034/17/25", empty), true},
        // HIBC primary of M169: the product number without the unit digit and the check character.
        {"+M169BJC5D6E71G", primary("BJC5D6E7"), true},
        {"+M169A", primary(""), true},
        // HIBC secondary: quantity 01, expiry MMYY on the first, seven-character batch from YYMM.
        {"+$$801" "1226" "2406123", with("R0", "2406123", "2026/12/01", QStringLiteral("2024/06/01")), false},
        {"+$$801" "1226" "240612399", with("R0", "2406123", "2026/12/01", QStringLiteral("2024/06/01")), false},
        // Codes of no kind: the item goes, the rest stays.
        {"+m169BJC5D6E71G", no_item, false},
        {"+$$7" "1226" "2406123", no_item, false},
        {"(01)09501101530003(17)251231", no_item, false},
        {"9501101530003", no_item, false},
        {"", no_item, false},
    };
    for (const auto& c : cases) {
        package_row row = start;
        EXPECT_EQ(read_package_code(row, QString::fromLatin1(c.code)), c.lookup) << c.code;
        EXPECT_EQ(row, c.expected) << c.code;
    }
}

// The input is out of order and the two packages of item 2, batch L1 are not neighbours, yet they
// become one group. The groups come back ordered by reference and then batch: 1/L1, 2/L1, 2/L2.
// The first barcode is filled with x in the input to show that a group drops it.
TEST(package_collector, rows_group_per_item_batch_and_dates_and_become_invoice_lines) {
    auto row = [](const char* ref, const char* lot, const char* part, const char* qty) {
        return package_row{QStringLiteral("x"),          {},    QString::fromLatin1(ref),  QString::fromLatin1(lot),
                           QStringLiteral("1404/10/11"), empty, QString::fromLatin1(part), QStringLiteral("نام"),
                           QString::fromLatin1(qty)};
    };
    const auto g = group_packages(
        {row("2", "L1", "P2", "1"), row("1", "L1", "P1", "1"), row("2", "L1", "P2", "2.7"), row("2", "L2", "P2", "1")});
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].refrence, QStringLiteral("1"));
    EXPECT_EQ(g[1].lot_number, QStringLiteral("L1"));
    EXPECT_EQ(g[1].quantity, QStringLiteral("3"));  // 1 + 2 (the fraction is dropped, as the work table does)
    EXPECT_EQ(g[2].lot_number, QStringLiteral("L2"));
    EXPECT_TRUE(g[0].barcode1.isEmpty());

    // The line is tab-separated and its cells count by position. The second argument moves the
    // expiry date: with 4 there is one more empty cell after the quantity than with 3. The layout
    // for 4 matches the grid of the hand-over test, where seven columns, carton to projeh, lie
    // between quantity and expire_date.
    EXPECT_EQ(invoice_line(g[1], 4), QStringLiteral("P2\tنام\t3\t\t\t\t\t\t\t\t1404/10/11\t    /  /  \tL1"));
    EXPECT_EQ(invoice_line(g[1], 3), QStringLiteral("P2\tنام\t3\t\t\t\t\t\t\t1404/10/11\t    /  /  \tL1"));
    // Reading skips leading blanks, takes a sign and digits and stops at the first other
    // character, so the fraction is cut and not rounded: -2.7 gives -2, not -3. A text without
    // leading digits counts as 0.
    EXPECT_EQ(leading_whole_number(QStringLiteral(" -2.7x")), -2);
    EXPECT_EQ(leading_whole_number(QStringLiteral("abc")), 0);
}

class package_collector_db_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the connection is used.
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("stock_part")});
        // P1 and P5 differ by the leading zero of the barcode and by company, so a lookup that
        // compared numbers or forgot the company would show. P3 and P4 share one barcode to make
        // the lookup ambiguous.
        conn().exec(QStringLiteral(
            "INSERT INTO stock_part (number, name, barcode, company) VALUES "
            "('P1', 'پيچ', '09501101530003', 1), ('P2', 'مهره', 'BJC5D6E7', 1), "
            "('P3', 'واشر', 'TWICE', 1), ('P4', 'واشر', 'TWICE', 1), ('P5', 'ديگر', '9501101530003', 2)"));
        session.conn = &conn();
        session.company = 1;
    }
    session_state session;
};

TEST_P(package_collector_db_test, the_item_is_the_one_of_the_company_with_that_barcode) {
    EXPECT_EQ(item_by_barcode(conn(), 1, QStringLiteral("09501101530003"))->first, QStringLiteral("P1"));
    EXPECT_FALSE(item_by_barcode(conn(), 1, QStringLiteral("TWICE")));          // two items share it
    EXPECT_FALSE(item_by_barcode(conn(), 1, QStringLiteral("9501101530003")));  // another company's
    EXPECT_FALSE(item_by_barcode(conn(), 1, QStringLiteral("' OR 1=1 --")));
}

// Follows packages from scan to invoice: read_code fills the rows, hand_over groups them and
// appends one invoice line per group. The line already in the grid shows that the hand-over adds
// below what is there.
TEST_P(package_collector_db_test, scanned_packages_reach_the_sales_invoice_lines) {
    scripted_prompts prompts;
    QWidget invoice;
    invoice.setObjectName(QStringLiteral("sale_sanad"));
    auto* lines = new widgets::data_grid(&invoice);
    lines->setObjectName(QStringLiteral("SSDBGrid1"));
    std::vector<widgets::grid_column> cols;
    for (const char* c : {"part", "part_name", "quantity", "carton", "fee", "amount", "takhfif_s", "takhfif", "center",
                          "projeh", "expire_date", "tolid_date", "lot_number", "dollar"})
        cols.push_back({QString::fromLatin1(c), QString()});
    lines->set_columns(cols);
    lines->add_row({QStringLiteral("OLD"), QStringLiteral("قبلي"), QStringLiteral("5")});

    stock::stock_barcode2 collector(session, &invoice);
    EXPECT_EQ(collector.barcode_source(), 4);
    const QString gs1 = QStringLiteral(
        "0109501101530003"
        "10B12345"
        "17251231");
    // The initialisers fill barcode1 and barcode2. Rows 0 and 1 are two packages with the same
    // code, row 2 needs both its codes, and row 3 has a lower-case m that makes its code unknown.
    collector.set_rows({{gs1},
                        {gs1},
                        {QStringLiteral("+M169BJC5D6E71G"), QStringLiteral("+$$80112262406123")},
                        {QStringLiteral("+m169BJC5D6E71G")}});
    for (int r = 0; r < 4; ++r) collector.read_code(r, QStringLiteral("barcode1"));
    collector.read_code(2, QStringLiteral("barcode2"));
    EXPECT_TRUE(prompts.messages.isEmpty());  // a code of no kind says nothing
    auto rows = collector.rows();
    EXPECT_EQ(rows[2].part, QStringLiteral("P2"));
    EXPECT_EQ(rows[2].lot_number, QStringLiteral("2406123"));
    EXPECT_TRUE(rows[3].part_name.isEmpty());

    // An unidentified row blocks the whole hand-over.
    collector.hand_over();
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" باركد شناسايي نشده است .... انتقال امكان پذير نيست "));
    EXPECT_EQ(lines->row_count(), 1);

    // Without the unknown row the same collector hands over. The two equal GS1 packages form one
    // line of quantity 2, each counting as one although no quantity was set above, so the grid
    // ends with 1 + 2 = 3 lines.
    rows.pop_back();
    collector.set_rows(rows);
    collector.hand_over();
    EXPECT_EQ(prompts.notices, QStringList{QStringLiteral(" ذخيره شد ")});
    ASSERT_EQ(lines->row_count(), 3);
    EXPECT_EQ(lines->text(0, QStringLiteral("part")), QStringLiteral("OLD"));
    EXPECT_EQ(lines->text(1, QStringLiteral("part")), QStringLiteral("P1"));
    EXPECT_EQ(lines->text(1, QStringLiteral("quantity")), QStringLiteral("2"));
    EXPECT_EQ(lines->text(1, QStringLiteral("expire_date")), QStringLiteral("2025/12/31"));
    EXPECT_EQ(lines->text(1, QStringLiteral("tolid_date")), empty);
    EXPECT_EQ(lines->text(1, QStringLiteral("lot_number")), QStringLiteral("B12345"));
    EXPECT_EQ(lines->text(2, QStringLiteral("part")), QStringLiteral("P2"));
    EXPECT_EQ(lines->text(2, QStringLiteral("expire_date")), QStringLiteral("2026/12/01"));
    EXPECT_EQ(lines->text(2, QStringLiteral("tolid_date")), QStringLiteral("2024/06/01"));
    EXPECT_TRUE(lines->text(2, QStringLiteral("dollar")).isEmpty());
}

TEST_P(package_collector_db_test, a_collector_without_its_layout_file_saves_its_own_unless_it_only_loads) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    // Each screen is built by its function only when its turn comes, after the layout folder is
    // set in the session. The name is also the name of the .grd file looked for, and opening the
    // screen is enough to write it where saved is true.
    struct {
        const char* name;
        std::function<QWidget*()> open;
        bool saved;
    } cases[] = {
        {"stock_barcode1", [&] { return new stock::stock_barcode1(session); }, true},
        {"stock_barcode2", [&] { return new stock::stock_barcode2(session); }, true},
        {"stock_barcode3", [&] { return new stock::stock_barcode3(session); }, true},
        {"stock_barcode4", [&] { return new stock::stock_barcode4(session); }, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> w(c.open());
        EXPECT_EQ(QFileInfo::exists(QDir(folder.path()).filePath(QString::fromLatin1(c.name) + QStringLiteral(".grd"))), c.saved)
            << c.name;
    }
}

ZAVLIN_BOTH_BACKENDS(package_collector_db_test);

}  // namespace
