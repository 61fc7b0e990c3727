// The exchange of sales invoices on SQLite and PostgreSQL: a range written as two exchange files,
// read back into another company under its own next serials (not final, without the vouchers of
// the database they came from), and invoices read from the standard import workbook.
#include "salesmgmt/sale_exchange.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "platform/io/xlsx_writer.h"
#include "test_db.h"

namespace {

using namespace salesmgmt;
using masterdata_test::count;

// The rights of a clerk who may change sales invoices.
rights_guard may_update() { return rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")}); }

class sale_exchange_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif")});
        ASSERT_TRUE(folder_.isValid());
    }
    void invoice(int company, int serial, int lines, int kind = 1) {
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, \"date\", person, final, hasab, "
                                   "sum_amount_f) VALUES (?, ?, ?, '1403/02/10', '00007', 1, 55, ?)"),
                    {company, kind, serial, lines * 1000});
        for (int r = 1; r <= lines; ++r)
            conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, quantity, "
                                       "fee, amount) VALUES (?, ?, ?, ?, 'A1', 1, 1000, 1000)"),
                        {company, kind, serial, r});
    }
    QTemporaryDir folder_;
};

TEST_P(sale_exchange_test, a_range_goes_out_and_comes_in_as_new_invoices) {
    invoice(1, 1, 2);
    invoice(1, 2, 1);
    invoice(1, 3, 3);
    invoice(1, 2, 4, 3);  // a pro-forma of the same number stays out
    invoice(2, 1, 1);     // the target company has an invoice already
    sale_exchange from(conn(), 1, may_update());
    EXPECT_EQ(from.export_range(2, 1, folder_.path()), 2);  // the range in either order
    const sale_exchange_files files = sale_exchange_names(folder_.path(), 1, 2);
    ASSERT_TRUE(QFile::exists(files.books));
    ASSERT_TRUE(QFile::exists(files.lines));
    EXPECT_EQ(sale_exchange_lines_of(files.books), files.lines);
    // A second export of the range does not replace the files; an empty range writes nothing.
    EXPECT_THROW(from.export_range(1, 2, folder_.path()), refusal);
    EXPECT_THROW(from.export_range(8, 9, folder_.path()), refusal);

    sale_exchange into(conn(), 2, may_update());
    EXPECT_EQ(into.import_files(files.books), 2);
    EXPECT_EQ(count(conn(), "sale_book", "company = 2 AND no_sanad = 1"), 3);
    // Invoice 1 (two lines) became 2, invoice 2 (one line) became 3.
    EXPECT_EQ(count(conn(), "sale_book_radif", "company = 2 AND serial = 2"), 2);
    EXPECT_EQ(count(conn(), "sale_book_radif", "company = 2 AND serial = 3"), 1);
    EXPECT_EQ(count(conn(), "sale_book", "company = 2 AND serial IN (2, 3) AND final = 0 AND hasab = 0 AND "
                                         "person = '00007' AND sum_amount_f > 0"),
              2);
    // The source is untouched.
    EXPECT_EQ(count(conn(), "sale_book", "company = 1"), 4);
    EXPECT_EQ(count(conn(), "sale_book", "company = 1 AND final = 1 AND hasab = 55"), 4);
}

TEST_P(sale_exchange_test, the_standard_workbook_comes_in_one_invoice_per_number) {
    const QString path = QDir(folder_.path()).filePath(QStringLiteral("Velmor_Zavlin1.xlsx"));
    {
        io::xlsx_writer w(path);
        const QStringList header = {QStringLiteral("رديف"), QStringLiteral("ش فاکتور"), QStringLiteral("تاريخ")};
        for (int k = 0; k < header.size(); ++k) w.write_text(0, k, header[k]);
        // Columns B number, C date, D buyer, J item, P quantity, Q fee, R amount, S discount,
        // T final amount, V agent.
        const auto line = [&w](int row, const char* number, const char* item, double quantity, double amount,
                               double discount) {
            w.write_text(row, 0, QString::number(row));
            w.write_text(row, 1, QString::fromLatin1(number));
            w.write_text(row, 2, QStringLiteral("1403/03/01"));
            w.write_text(row, 3, QStringLiteral("00009"));
            w.write_text(row, 9, QString::fromLatin1(item));
            w.write_number(row, 15, quantity);
            w.write_number(row, 16, amount / quantity);
            w.write_number(row, 17, amount);
            w.write_number(row, 18, discount);
            w.write_number(row, 19, amount - discount);
            w.write_text(row, 21, QStringLiteral("00004"));
        };
        line(1, "A-1", "P1", 2, 5000, 500);
        line(2, "A-2", "P2", 1, 700, 0);
        line(3, "A-1", "P3", 4, 4000, 0);
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    invoice(1, 1, 1);
    sale_exchange into(conn(), 1, may_update());
    EXPECT_EQ(into.import_workbook(path), 2);
    EXPECT_EQ(count(conn(), "sale_book", "company = 1 AND no_sanad = 1"), 3);
    EXPECT_EQ(count(conn(), "sale_book", "serial = 2 AND person = '00009' AND person_sale = '00004' AND final = 0 AND "
                                         "sum_amount = 9000 AND sum_takhfif = 500 AND sum_amount_f = 8500 AND "
                                         "\"date\" = '1403/03/01'"),
              1);
    EXPECT_EQ(count(conn(), "sale_book", "serial = 3 AND sum_amount_f = 700"), 1);
    EXPECT_EQ(count(conn(), "sale_book_radif", "serial = 2 AND company = 1"), 2);
    EXPECT_EQ(count(conn(), "sale_book_radif", "serial = 2 AND radif = 2 AND part = 'P3' AND quantity = 4 AND "
                                               "fee = 1000 AND amount = 4000"),
              1);
}

// Without the sales update right neither import writes an invoice.
TEST_P(sale_exchange_test, an_import_needs_the_sales_update_right) {
    invoice(1, 1, 2);
    sale_exchange from(conn(), 1, may_update());
    ASSERT_EQ(from.export_range(1, 1, folder_.path()), 1);
    const QString books = sale_exchange_names(folder_.path(), 1, 1).books;
    sale_exchange clerk(conn(), 2, rights_guard({QStringLiteral("MENU_SALE_SETUP")}));
    EXPECT_THROW(clerk.import_files(books), refusal);
    EXPECT_THROW(clerk.import_workbook(QDir(folder_.path()).filePath(QStringLiteral("none.xlsx"))), refusal);
    EXPECT_EQ(count(conn(), "sale_book", "company = 2"), 0);
    EXPECT_EQ(count(conn(), "sale_book_radif", "company = 2"), 0);
}

ZAVLIN_BOTH_BACKENDS(sale_exchange_test);

}  // namespace
