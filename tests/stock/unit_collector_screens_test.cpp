// The text-file, barcode-pair and joined unit-barcode collectors on screen, on both back-ends:
// codes are looked up among the company's items, refusals keep every row, and the hand-over
// appends its lines after the invoice's own, the unit codes in the line's `serial_in`.

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "stock/stock_barcode1.h"
#include "stock/stock_barcode3.h"
#include "stock/stock_barcode4.h"
#include "test_db.h"

using namespace stock::barcode;

namespace {

// An invoice screen's line grid as the collectors address it, with one line of its own.
struct invoice {
    QWidget screen;
    widgets::data_grid* lines;
    explicit invoice(bool sales) {
        screen.setObjectName(sales ? QStringLiteral("sale_sanad") : QStringLiteral("kharid_sanad"));
        lines = new widgets::data_grid(&screen);
        lines->setObjectName(QStringLiteral("SSDBGrid1"));
        const QStringList names =
            sales ? QStringList{"part",           "part_name",   "quantity", "carton",   "fee",       "amount",
                                "takhfif_s",      "takhfif",     "center",   "projeh",   "expire_date", "tolid_date",
                                "lot_number",     "dollar",      "no_dollar", "dollar_convert", "gharar", "dabir",
                                "no_dabir",       "dish",        "dish_serial", "description", "quantity_first",
                                "dish_serial_first", "part_first", "serial_in", "serial_out", "date1", "date2",
                                "attach",         "quantity_serial", "amtiyaz", "sample1", "sample2"}
                  : QStringList{"part",       "part_name",  "quantity",   "carton",  "fee",         "amount",
                                "request",    "center",     "projeh",     "expire_date", "tolid_date", "lot_number",
                                "dollar",     "no_dollar",  "dollar_convert", "gharar", "dabir",     "no_dabir",
                                "dish",       "dish_serial", "description", "dish_serial_first", "serial_in",
                                "serial_out", "date1",      "date2",      "attach",  "quantity_serial", "amtiyaz",
                                "sample1",    "sample2",    "takhfif"};
        std::vector<widgets::grid_column> cols;
        for (const QString& n : names) {
            widgets::grid_column c;
            c.name = n;
            cols.push_back(c);
        }
        lines->set_columns(cols);
        lines->add_row({QStringLiteral("OLD"), QStringLiteral("قبلي"), QStringLiteral("5")});
    }
    QString cell(int row, const char* column) const { return lines->text(row, QString::fromLatin1(column)); }
};

class unit_collector_screens_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("stock_part"), QStringLiteral("tables_status")});
        conn().exec(QStringLiteral(
            "INSERT INTO stock_part (number, name, barcode, company, active, khadamat) VALUES "
            "('7', 'هفت', 'G5', 1, 1, 0), ('12', 'دوازده', 'G8', 1, 1, 0), ('P1', 'پيچ', 'A1', 1, 1, 0), "
            "('S1', 'خدمت', 'SV', 1, 1, 1), ('D1', 'تکراري', 'DUP', 1, 1, 0), ('D2', 'تکراري', 'DUP', 1, 1, 0)"));
        session.conn = &conn();
        session.company = 1;
    }
    session_state session;
    scripted_prompts prompts;
};

TEST_P(unit_collector_screens_test, a_text_file_is_copied_looked_up_and_handed_over_per_code) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("codes.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A1,2\r\nA1,3\r\nDUP,1\r\nA1,5\r\n");
    f.close();

    invoice inv(true);
    stock::stock_barcode1 c(session, &inv.screen);
    auto* box = c.findChild<QLineEdit*>(QStringLiteral("file_path"));
    box->setText(dir.filePath(QStringLiteral("missing.txt")));
    c.copy_file();
    EXPECT_EQ(prompts.notices, QStringList{QStringLiteral(" مسير بطور صحيح  مشخص نشده است .....  ")});

    box->setText(path);
    c.copy_file();
    auto rows = c.rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].part, QStringLiteral("P1"));
    EXPECT_EQ(rows[2].part_name, QString());  // two items share the code
    EXPECT_EQ(c.total_text(), QStringLiteral("11"));

    // The unidentified code refuses the whole hand-over; deleted, the rest go as one line.
    c.hand_over();
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral(" باركد شناسايي نشده است .... انتقال امكان پذير نيست ")});
    EXPECT_EQ(inv.lines->row_count(), 1);
    rows.erase(rows.begin() + 2);
    c.set_rows(rows);
    c.hand_over();
    ASSERT_EQ(inv.lines->row_count(), 2);
    EXPECT_EQ(inv.cell(1, "part"), QStringLiteral("P1"));
    EXPECT_EQ(inv.cell(1, "quantity"), QStringLiteral("10"));
    EXPECT_EQ(prompts.notices.last(), QStringLiteral(" ذخيره شد "));

    // Copying again into a list that has rows: answered no, the file's rows follow the old ones.
    stock::stock_barcode1 again(session, &inv.screen);
    again.set_rows({{QStringLiteral("A1"), {}, {}, QStringLiteral("4")}});
    again.findChild<QLineEdit*>(QStringLiteral("file_path"))->setText(path);
    prompts.answers = {false};
    again.copy_file();
    EXPECT_EQ(again.rows().size(), 5u);
    EXPECT_EQ(again.total_text(), QStringLiteral("15"));

    // An edited quantity starts from the total the label shows, not from a hidden exact sum.
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("A1,2\r\nA1,3.7\r\n");
    g.close();
    stock::stock_barcode1 edited(session, &inv.screen);
    edited.findChild<QLineEdit*>(QStringLiteral("file_path"))->setText(path);
    edited.copy_file();
    EXPECT_EQ(edited.total_text(), QStringLiteral("6"));
    edited.grid()->set_text(1, QStringLiteral("quantity"), QStringLiteral("3.125"));
    emit edited.grid()->after_column_update(1, QStringLiteral("quantity"));
    EXPECT_EQ(edited.total_text(), QStringLiteral("5.43"));
}

TEST_P(unit_collector_screens_test, pairs_become_one_purchase_line_per_item_with_their_unit_codes) {
    invoice inv(false);
    stock::stock_barcode3 c(session, &inv.screen);
    EXPECT_EQ(c.barcode_source(), 3);
    auto pair = [](const char* a, const char* b) { return pair_row{a, b, {}, {}, {}}; };
    c.set_rows({pair("G5", "N1"), pair("N2", "G5"), pair("G8", "N9"), pair("G5", "G8")});
    c.code_edited(0, QStringLiteral("barcode1"));
    c.code_edited(1, QStringLiteral("barcode2"));
    c.code_edited(2, QStringLiteral("barcode1"));
    c.code_edited(3, QStringLiteral("barcode1"));
    c.count_total();
    EXPECT_EQ(c.total_text(), QStringLiteral("4"));

    // Two G codes in one row: refused, the row current, the pairs already in order on screen.
    c.hand_over();
    EXPECT_EQ(prompts.messages,
              QStringList{QStringLiteral(" هر دو باركد همسان وارد شده است .... انتقال امكان پذير نيست ")});
    EXPECT_EQ(c.grid()->current_row(), 3);
    EXPECT_EQ(c.rows()[1].barcode1, QStringLiteral("G5"));
    EXPECT_EQ(inv.lines->row_count(), 1);

    auto rows = c.rows();
    rows.pop_back();
    c.set_rows(rows);
    c.hand_over();
    ASSERT_EQ(inv.lines->row_count(), 3);
    EXPECT_EQ(inv.cell(1, "part"), QStringLiteral("12"));  // item codes ordered as text
    EXPECT_EQ(inv.cell(1, "serial_in"), QStringLiteral("N9"));
    EXPECT_EQ(inv.cell(2, "part"), QStringLiteral("7"));
    EXPECT_EQ(inv.cell(2, "quantity"), QStringLiteral("2"));
    EXPECT_EQ(inv.cell(2, "serial_in"), QStringLiteral("N1;N2"));
    EXPECT_EQ(inv.cell(2, "serial_out"), QString());
}

TEST_P(unit_collector_screens_test, joined_unit_barcodes_reach_the_sales_line_and_too_long_a_list_is_refused) {
    invoice inv(true);
    stock::stock_barcode4 c(session, &inv.screen);
    auto* only = c.findChild<QCheckBox*>(QStringLiteral("only_barcode"));
    EXPECT_TRUE(only->isChecked());
    // Barcodes only: no row has an item, so the hand-over refuses.
    c.set_rows({{QStringLiteral("a"), {}, {}, {}}});
    c.hand_over();
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" کالا شناسايي نشده است .... انتقال امكان پذير نيست "));

    c.enter_items();
    EXPECT_FALSE(only->isEnabled());
    c.set_rows({{QStringLiteral("a"), QStringLiteral("7"), QStringLiteral("هفت"), QStringLiteral("2")},
                {QStringLiteral("b"), QStringLiteral("P1"), QStringLiteral("پيچ"), QString()},
                {QStringLiteral("c"), QStringLiteral("7"), QStringLiteral("هفت"), QString()}});
    c.aggregate();
    auto rows = c.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].barcode, QStringLiteral("a;c"));
    EXPECT_EQ(rows[0].quantity, QStringLiteral("3"));

    // A joined list longer than the line takes is refused whole; nothing is cut off.
    rows[1].barcode = QString(1001, QLatin1Char('x'));
    c.set_rows(rows);
    c.hand_over();
    EXPECT_EQ(prompts.messages.last(),
              QStringLiteral(" امكان انتقال به اطلاعات حواله انبار وجود ندارد ... طول رشته بزرگتر از 1000 "
                             "كاركتر ميباشد "));
    EXPECT_EQ(inv.lines->row_count(), 1);
    EXPECT_EQ(c.rows()[1].barcode.size(), 1001);

    rows[1].barcode = QStringLiteral("b");
    c.set_rows(rows);
    c.hand_over();
    ASSERT_EQ(inv.lines->row_count(), 3);
    EXPECT_EQ(inv.cell(1, "part"), QStringLiteral("7"));
    EXPECT_EQ(inv.cell(1, "quantity"), QStringLiteral("3"));
    EXPECT_EQ(inv.cell(1, "serial_in"), QStringLiteral("a;c"));
    EXPECT_EQ(inv.cell(2, "serial_in"), QStringLiteral("b"));
    EXPECT_EQ(inv.cell(1, "part_first"), QString());

    // The item lists hold the items in use that are no services.
    const db::row_set items = collector_items(conn(), 1);
    EXPECT_EQ(items.record_count(), 5);
    // The list by code stands in code order, the list by name in name order.
    auto column_of = [&](const char* list, const char* column) {
        db::row_set& r = c.findChild<widgets::grid_drop_down*>(QString::fromLatin1(list))->rows();
        QStringList out;
        for (r.move_first(); !r.eof(); r.move_next()) out << r.text(QString::fromLatin1(column));
        return out;
    };
    EXPECT_EQ(column_of("SSDBDropDown1", "number"),
              (QStringList{QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("D1"), QStringLiteral("D2"),
                           QStringLiteral("P1")}));
    EXPECT_EQ(column_of("SSDBDropDown2", "name"),
              (QStringList{QStringLiteral("تکراري"), QStringLiteral("تکراري"), QStringLiteral("دوازده"),
                           QStringLiteral("هفت"), QStringLiteral("پيچ")}));
}

// A wholly blank row among the others (as "درج رديف" leaves it) is an unidentified row: each
// collector refuses the hand-over on it, the row current and nothing appended. The blank row at
// the end, where typing goes on, is no row.
TEST_P(unit_collector_screens_test, a_blank_row_among_the_others_refuses_the_hand_over) {
    {
        invoice inv(true);
        stock::stock_barcode1 c(session, &inv.screen);
        c.set_rows({{QStringLiteral("A1"), QStringLiteral("P1"), QStringLiteral("پيچ"), QStringLiteral("2")},
                    {},
                    {QStringLiteral("A1"), QStringLiteral("P1"), QStringLiteral("پيچ"), QStringLiteral("1")}});
        EXPECT_EQ(c.rows().size(), 3u);
        c.hand_over();
        EXPECT_EQ(prompts.messages.last(), QStringLiteral(" باركد شناسايي نشده است .... انتقال امكان پذير نيست "));
        EXPECT_EQ(c.grid()->current_row(), 1);
        EXPECT_EQ(inv.lines->row_count(), 1);
    }
    {
        invoice inv(false);
        stock::stock_barcode3 c(session, &inv.screen);
        c.set_rows({{QStringLiteral("G5"), QStringLiteral("N1"), QStringLiteral("7"), QStringLiteral("هفت"),
                     QStringLiteral("1")},
                    {}});
        EXPECT_EQ(c.rows().size(), 1u);  // the blank row at the end is where typing goes on
        c.set_rows({{}, {QStringLiteral("G5"), QStringLiteral("N1"), QStringLiteral("7"), QStringLiteral("هفت"),
                         QStringLiteral("1")}});
        c.grid()->set_current(1, QStringLiteral("barcode1"));
        c.count_total();
        EXPECT_EQ(c.total_text(), QStringLiteral("1"));
        EXPECT_EQ(c.grid()->current_row(), 0);  // the count leaves the grid on its first row
        c.grid()->set_current(1, QStringLiteral("barcode1"));
        c.hand_over();
        EXPECT_EQ(prompts.messages.last(), QStringLiteral(" باركد شناسايي نشده است .... انتقال امكان پذير نيست "));
        EXPECT_EQ(c.grid()->current_row(), 0);
        EXPECT_EQ(inv.lines->row_count(), 1);
    }
    {
        invoice inv(true);
        stock::stock_barcode4 c(session, &inv.screen);
        c.enter_items();
        c.set_rows({{QStringLiteral("a"), QStringLiteral("7"), QStringLiteral("هفت"), QStringLiteral("2")},
                    {QStringLiteral("c"), QStringLiteral("7"), QStringLiteral("هفت"), QStringLiteral("1")}});
        c.grid()->insert_row(1);
        c.hand_over();
        EXPECT_EQ(prompts.messages.last(), QStringLiteral(" کالا شناسايي نشده است .... انتقال امكان پذير نيست "));
        EXPECT_EQ(c.grid()->current_row(), 1);
        EXPECT_EQ(inv.lines->row_count(), 1);
    }
}

ZAVLIN_BOTH_BACKENDS(unit_collector_screens_test);

}  // namespace
