// The GS1 and HIBC collector: what a code writes into its row, the item lookup by barcode on both
// back-ends, the grouping per item, batch and dates, and the hand-over to the invoice's lines.

#include "stock/barcode/package_collector.h"

#include <QLineEdit>
#include <QPushButton>

#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "stock/stock_barcode2.h"
#include "test_db.h"

using namespace stock::barcode;

namespace {

const QString empty = QStringLiteral("    /  /  ");

TEST(package_collector, codes_fill_their_cells_by_kind) {
    struct {
        QString code;
        package_row expected;  // from an empty row
        bool lookup;
    } cases[] = {
        // GS1: the whole batch, however long; no production date gives the empty date.
        {QStringLiteral("0109501101530003"
                        "17251231"
                        "10BATCH-1234"),
         {{}, {}, QStringLiteral("09501101530003"), QStringLiteral("BATCH-1234"), QStringLiteral("1404/10/10"), empty},
         true},
        {QStringLiteral("(01)09501101530003(11)240601(17)260600"),
         {{}, {}, QStringLiteral("09501101530003"), {}, QStringLiteral("1405/03/11"), QStringLiteral("1403/03/12")},
         true},
        // HIBC secondary with quantity and MMYY expiry; the batch begins with the production month.
        {QStringLiteral("+$$801122624061234G5"),
         {{}, {}, {}, QStringLiteral("24061234"), QStringLiteral("1405/09/10"), QStringLiteral("1403/03/12")},
         false},
        // HIBC primary: the product number is the reference.
        {QStringLiteral("+A123BJC5D6E71G"), {{}, {}, QStringLiteral("BJC5D6E7")}, true},
    };
    for (const auto& c : cases) {
        package_row row;
        const code_outcome out = read_package_code(row, c.code, 2026);
        EXPECT_TRUE(out.fault.isEmpty()) << c.code.toStdString() << ": " << out.fault.toStdString();
        EXPECT_EQ(out.needs_lookup, c.lookup) << c.code.toStdString();
        EXPECT_EQ(row, c.expected) << c.code.toStdString();
    }

    // A malformed code empties the item, keeps the rest and says what is wrong.
    package_row row{{},
                    {},
                    QStringLiteral("R"),
                    QStringLiteral("L"),
                    QStringLiteral("1403/10/12"),
                    empty,
                    QStringLiteral("P1"),
                    QStringLiteral("پيچ"),
                    QStringLiteral("1")};
    const code_outcome bad = read_package_code(row, QStringLiteral("0109501101530004"), 2026);
    EXPECT_EQ(bad.fault, QStringLiteral("رقم كنترل شناسه كاربرد 01 درست نيست."));
    EXPECT_TRUE(row.part.isEmpty() && row.part_name.isEmpty());
    EXPECT_EQ(row.quantity, QStringLiteral("1"));
    EXPECT_EQ(row.lot_number, QStringLiteral("L"));
}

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

    EXPECT_EQ(invoice_line(g[1], 4), QStringLiteral("P2\tنام\t3\t\t\t\t\t\t\t\t1404/10/11\t    /  /  \tL1"));
    EXPECT_EQ(invoice_line(g[1], 3), QStringLiteral("P2\tنام\t3\t\t\t\t\t\t\t1404/10/11\t    /  /  \tL1"));
    EXPECT_EQ(leading_whole_number(QStringLiteral(" -2.7x")), -2);
    EXPECT_EQ(leading_whole_number(QStringLiteral("abc")), 0);
}

class package_collector_db_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("stock_part")});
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
        "17251231"
        "10B1");
    collector.set_rows({{gs1},
                        {gs1},
                        {QStringLiteral("+A123BJC5D6E71G"), QStringLiteral("+$$801122624061234G5")},
                        {QStringLiteral("0109501101530004")}});
    for (int r = 0; r < 4; ++r) collector.read_code(r, QStringLiteral("barcode1"));
    collector.read_code(2, QStringLiteral("barcode2"));
    ASSERT_EQ(prompts.messages.size(), 1);  // the bad check digit
    auto rows = collector.rows();
    EXPECT_EQ(rows[2].part, QStringLiteral("P2"));
    EXPECT_EQ(rows[2].lot_number, QStringLiteral("24061234"));

    // An unidentified row blocks the whole hand-over.
    collector.hand_over();
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" باركد شناسايي نشده است .... انتقال امكان پذير نيست "));
    EXPECT_EQ(lines->row_count(), 1);

    rows.pop_back();
    collector.set_rows(rows);
    collector.hand_over();
    EXPECT_EQ(prompts.notices, QStringList{QStringLiteral(" ذخيره شد ")});
    ASSERT_EQ(lines->row_count(), 3);
    EXPECT_EQ(lines->text(0, QStringLiteral("part")), QStringLiteral("OLD"));
    EXPECT_EQ(lines->text(1, QStringLiteral("part")), QStringLiteral("P1"));
    EXPECT_EQ(lines->text(1, QStringLiteral("quantity")), QStringLiteral("2"));
    EXPECT_EQ(lines->text(1, QStringLiteral("expire_date")), QStringLiteral("1404/10/10"));
    EXPECT_EQ(lines->text(1, QStringLiteral("tolid_date")), empty);
    EXPECT_EQ(lines->text(1, QStringLiteral("lot_number")), QStringLiteral("B1"));
    EXPECT_EQ(lines->text(2, QStringLiteral("part")), QStringLiteral("P2"));
    EXPECT_EQ(lines->text(2, QStringLiteral("tolid_date")), QStringLiteral("1403/03/12"));
    EXPECT_TRUE(lines->text(2, QStringLiteral("dollar")).isEmpty());
}

ZAVLIN_BOTH_BACKENDS(package_collector_db_test);

}  // namespace
