// What the invoice screen does beside the save: the unit-serial lists of a line, the treasury
// documents of an invoice, the taxpayer fields and control marks written alone, and the
// approvers of the printed sheets; the database cases on SQLite and PostgreSQL.

#include <functional>

#include "../documents/sale_invoice_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "sales/sale_approvers_store.h"
#include "sales/sale_invoice_header_writes.h"
#include "sales/sale_invoice_picture_store.h"
#include "sales/sale_invoice_serials.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_invoice_treasury.h"
#include "test_db.h"

namespace {

// A date field with nothing typed: the separators stay and the digits are blanks, ten characters
// like a full date. The lists store it for a row without a date.
const QString empty_date = QStringLiteral("    /  /  ");

// ---- Unit-serial lists (no database) ----

TEST(sale_invoice_serials, lists_split_into_rows_and_join_back) {
    EXPECT_TRUE(sales::split_serial_lists({}).empty()) << "no internal serials: no rows";
    // One entry per list and no ";" makes one row. The lists come in the order serial in, serial
    // out, first date, second date, remarks, quantity.
    const auto one = sales::split_serial_lists(
        {QStringLiteral("A1"), QStringLiteral("B1"), empty_date, empty_date, QStringLiteral(" "), QStringLiteral("2")});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].quantity, QStringLiteral("2"));

    // Blank cells keep every list at one entry per row, so reopening shows as many rows.
    const std::vector<sales::serial_row> rows = {{QStringLiteral(" 1001 "), QString(), QStringLiteral("1403/01/01"),
                                                  QString(), QStringLiteral("a;b"), QString()},
                                                 {QStringLiteral("1002"), QStringLiteral("X"), QString(),
                                                  QStringLiteral("1404/01/01"), QString(), QStringLiteral("3")}};
    // Joins column by column with ";" between rows, trimming each cell, so " 1001 " is stored as
    // 1001. The result may hold no value, which is why the check after it is fatal before the
    // lists are read.
    const auto joined = sales::join_serial_rows(rows);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->serial_in, QStringLiteral("1001;1002"));
    // A blank text cell becomes a single space and a blank date becomes the empty date. Without a
    // placeholder the entries of the two rows could no longer be told apart by position.
    EXPECT_EQ(joined->serial_out, QStringLiteral(" ;X"));
    EXPECT_EQ(joined->date1, QStringLiteral("1403/01/01;") + empty_date);
    EXPECT_EQ(joined->date2, empty_date + QStringLiteral(";1404/01/01"));
    EXPECT_EQ(joined->attach, QStringLiteral("a b; ")) << "a typed ; would split the entry";
    EXPECT_EQ(joined->quantity_serial, QStringLiteral(" ;3"));
    // The way back: both rows return although several of their cells were blank.
    EXPECT_EQ(sales::split_serial_lists(*joined).size(), 2u);
    // No rows is a valid input and gives a value holding empty lists; a list over its limit gives
    // no value at all.
    EXPECT_EQ(*sales::join_serial_rows({}), sales::serial_lists{}) << "an empty grid writes empty lists";

    // Limits: 3000 characters for the serial and date lists, 5000 for the remarks.
    auto long_rows = [](int n, QString sales::serial_row::*cell, int width) {
        // Makes n rows in which the one cell chosen by the member pointer holds width characters
        // and the others are blank. With a single row no ";" is added, so the joined list is
        // exactly as long as the cell.
        std::vector<sales::serial_row> r(static_cast<size_t>(n), sales::serial_row{});
        for (auto& x : r) x.*cell = QString(width, QChar(u'9'));
        return r;
    };
    EXPECT_FALSE(sales::join_serial_rows(long_rows(1, &sales::serial_row::in, 3001)));
    // The limit is inclusive: 5000 characters pass and one more is refused.
    EXPECT_TRUE(sales::join_serial_rows(long_rows(1, &sales::serial_row::desc, 5000)));
    EXPECT_FALSE(sales::join_serial_rows(long_rows(1, &sales::serial_row::desc, 5001)));
    EXPECT_TRUE(sales::join_serial_rows(long_rows(1, &sales::serial_row::quantity, 9000))) << "quantities: no limit";
    // The return's sheet holds the quantity list to 3000 characters as well.
    EXPECT_TRUE(sales::join_serial_rows(long_rows(1, &sales::serial_row::quantity, 3000), true));
    // The second argument switches on the limit for quantities; without it 9000 characters passed
    // just above.
    EXPECT_FALSE(sales::join_serial_rows(long_rows(1, &sales::serial_row::quantity, 3001), true));
}

TEST(sale_invoice_serials, range_fill_numbers) {
    // The first and last number as typed, the most rows that may be filled, and the numbers
    // expected.
    struct range_case {
        const char *from, *to;
        int limit;
        std::vector<const char*> expected;
    };
    // Both ends are read as numbers and counted up by 1 while the end is not passed. So "0012"
    // comes back as 12 without its zeros, "abc" reads as 0, and 12.5 to 14 stops at 13.5 because
    // 14.5 is too large. A start above the end gives nothing.
    const range_case cases[] = {
        {"1001", "1005", 8, {"1001", "1002", "1003", "1004", "1005"}},
        {"0012", "0014", 8, {"12", "13", "14"}},
        {"5", "3", 8, {}},
        {"1", "9", 2, {"1", "2"}},  // stops at the last row
        {"abc", "2", 8, {"0", "1", "2"}},
        {"12.5", "14", 8, {"12.5", "13.5"}},  // one decimal point is part of the number
        {"12.50,7", "12.5", 8, {"12.5"}},     // a "," ends it
        {",5", "1", 8, {"0", "1"}},           // a leading "," reads 0
        {"1.2.3", "2", 8, {"1.2"}},           // only one decimal point
    };
    for (const range_case& c : cases) {
        std::vector<QString> expected;
        for (const char* e : c.expected) expected.push_back(QString::fromLatin1(e));
        EXPECT_EQ(sales::serial_range(QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.limit), expected)
            << c.from << ".." << c.to;
    }
}

// ---- Database cases ----

class sale_invoice_side_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // The base may have skipped or failed, and its return does not end this function.
        if (IsSkipped() || HasFatalFailure()) return;
        sale_test::prepare_company(conn());
        // Tables that the treasury and approver cases insert into directly.
        masterdata_test::create_tables(
            conn(), {QStringLiteral("nagad_sanad"), QStringLiteral("nagad_bank"), QStringLiteral("hasab_tayid")});
    }
    // Builds a store on each call over the test's connection. The context takes the address of the
    // writers, so they are a member and outlive every store made here.
    sales::sale_invoice_store store() { return sales::sale_invoice_store(sale_test::context(conn(), &writers)); }
    sale_test::writers writers;
};

TEST_P(sale_invoice_side_test, treasury_documents_of_an_invoice) {
    db::connection& c = conn();
    c.exec(
        QStringLiteral("INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, company) VALUES (1, 'ملت', 'مرکزي', "
                       "'123', 1)"));
    // An account without a branch keeps the branch's place between its commas.
    c.exec(QStringLiteral("INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, company) VALUES (2, 'ملت', NULL, "
                          "' 9 ', 1)"));
    // serial, kind, date, line (check_hasab), situation, batel, settlement (vagozar, year, kind of link), number
    struct doc {
        // One treasury document together with its link to an invoice; the loop below spreads the
        // fields over two tables.
        int serial, kind;
        const char* date;
        const char* line;
        int situation, batel, vagozar, year, link_kind;
        qint64 amount;
        const char* zavlin;
        int bank;
    };
    // Documents 1 to 4 belong in the list, and 5 to 9 each break one condition. Their amounts are
    // 11 to 15, so one let in by mistake would show in the totals, for example as 500011 instead
    // of 500000.
    const doc docs[] = {
        {1, 1, "1403/05/02", "1", 0, 0, 0, 0, 0, 500000, "12", 1},  // cash receipt: received
        {2, 4, "1403/05/01", "2", 1, 0, 0, 0, 0, 200000, "12", 2},  // cheque payment: paid
        {3, 3, "1403/05/03", "3", 6, 0, 0, 0, 0, 70000, "12", 1},   // cheque given back: paid
        {4, 3, "1403/05/04", "4", 7, 0, 1, 0, 0, 30000, "12", 1},   // cheque passed on: paid
        {5, 1, "1403/05/05", "5", 0, 1, 0, 0, 0, 11, "12", 1},      // cancelled
        {6, 1, "1403/05/06", "6", 0, 0, 0, 1, 0, 12, "12", 1},      // earlier year
        {7, 1, "1403/05/07", "7", 0, 0, 0, 0, 1, 13, "12", 1},      // a return's link
        {8, 1, "1403/05/08", "8", 0, 0, 0, 0, 0, 14, "0012", 1},    // another number
        {9, 1, "1403/05/09", "9", 0, 0, 0, 0, 0, 15, "12", 9},      // no cash box row
    };
    // Each document needs a row in both tables. The two share the serial, the kind and the line,
    // which is stored as check_hasab in the first and as number_check in the second.
    for (const doc& d : docs) {
        c.exec(
            QStringLiteral("INSERT INTO nagad_sanad (serial, no_sanad, date, check_hasab, situation, batel, bank, "
                           "person, \"no\", company) VALUES (?, ?, ?, ?, ?, ?, ?, '1001', 'X', 1)"),
            {d.serial, d.kind, QString::fromLatin1(d.date), QString::fromLatin1(d.line), d.situation, d.batel, d.bank});
        c.exec(QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, amount, year, "
                              "no_kharid_zavlin, vagozar, zavlin, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
               {d.serial, d.kind, QString::fromLatin1(d.line), d.amount, d.year, d.link_kind, d.vagozar,
                QString::fromLatin1(d.zavlin)});
    }
    // The number is trimmed and then compared as text: " 12 " finds "12" but not "0012", though
    // both are the number 12.
    const sales::invoice_treasury_list l = sales::invoice_treasury_documents(c, 1, QStringLiteral(" 12 "));
    ASSERT_EQ(l.rows.size(), 4u);
    // Document 2 is dated 1403/05/01 and so comes ahead of document 1 of 1403/05/02, although it
    // was inserted later.
    EXPECT_EQ(l.rows[0].serial, 2) << "ordered by date";
    EXPECT_EQ(l.rows[0].sum_pay, 200000);
    EXPECT_EQ(l.rows[0].situation, QStringLiteral("چک نزد صندوق"));
    // The account number ' 9 ' is trimmed, and the NULL branch leaves an empty place and does not
    // blank out the whole text.
    EXPECT_EQ(l.rows[0].bank, QStringLiteral("ملت,,9"));
    EXPECT_EQ(l.rows[1].sum_res, 500000);
    EXPECT_EQ(l.rows[1].bank, QStringLiteral("ملت,مرکزي,123"));
    EXPECT_EQ(l.rows[1].person, QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(l.rows[2].sum_pay, 70000);
    // An amount stands on one side only. This cheque has the same kind as a received one, but its
    // situation 6 moves it to the paid side.
    EXPECT_EQ(l.rows[2].sum_res, 0);
    EXPECT_EQ(l.rows[3].sum_pay, 30000);
    EXPECT_EQ(l.total_received, 500000);
    // 200000 + 70000 + 30000, from documents 2, 3 and 4.
    EXPECT_EQ(l.total_paid, 300000);
    // An empty number finds nothing; it does not stand for any number.
    EXPECT_TRUE(sales::invoice_treasury_documents(c, 1, QString()).rows.empty());
}

TEST_P(sale_invoice_side_test, taxpayer_fields_and_marks_are_written_alone) {
    const qint64 first = sale_test::save_new(conn(), writers, sale_test::sample_invoice(1));
    const qint64 second = sale_test::save_new(conn(), writers, sale_test::sample_invoice(2));
    // Written by SQL so that the first invoice already owns the number the second will ask for.
    conn().exec(QStringLiteral("UPDATE sale_book SET taxid = 'T-1' WHERE serial = ? AND company = 1"), {first});
    // The identity stands for the invoice as it was read. Writes are given it to detect a change
    // made since, so it is loaded again after each change below.
    auto loaded = store().load(second);
    ASSERT_TRUE(loaded);

    sales::taxpayer_fields f;
    f.taxid = QStringLiteral("T-1");
    try {
        sales::save_taxpayer_fields(sale_test::context(conn(), &writers), loaded->identity, QString(), f);
        ADD_FAILURE() << "a tax number of another invoice was taken";
    } catch (const refusal& r) {
        // The message names the serial of the invoice that has the number, and the focus points to
        // the field to correct.
        EXPECT_EQ(r.message(), QStringLiteral(" شماره مالياتي تكراري ميباشد .. شماره سريال ") + QString::number(first));
        EXPECT_EQ(r.focus(), QStringLiteral("mtaxid"));
    }
    // The values are typed loosely on purpose: spaces around the tax number, a space inside the
    // branch, and grouping commas in the amount. The stored forms are checked further down.
    f.taxid = QStringLiteral(" T-2 ");
    f.shoab = QStringLiteral("1 2");
    f.pish_par = QStringLiteral("1,250,000");
    f.inp = QStringLiteral("الگوي اول");
    // Without the right to change sales documents nothing is written, final invoice or not.
    const auto audits = [&] { return masterdata_test::count(conn(), QStringLiteral("sale_carbar_control")); };
    // Taken after both invoices are saved, so rows their saving may have written do not count.
    const qint64 audits_before = audits();
    sales::sale_invoice_context clerk = sale_test::context(conn(), &writers);
    // The clerk holds a right, but not the one this write asks for.
    clerk.rights = rights_guard({QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE")});
    try {
        sales::save_taxpayer_fields(clerk, loaded->identity, QString(), f);
        ADD_FAILURE() << "written without the right";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    }
    // Read back from the table, since a refusal thrown after the write would still leave the
    // number there. NULL and an empty text both compare equal to the empty string.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT taxid FROM sale_book WHERE serial = ? AND company = 1"), {second})
                  .toString()
                  .trimmed(),
              QString());
    EXPECT_EQ(audits(), audits_before);
    // With it, a final invoice takes them too; the write leaves no audit row.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1, inp = 'قديم' WHERE serial = ? AND company = 1"), {second});
    // The direct UPDATE changed the row, so the identity read earlier no longer fits it.
    loaded = store().load(second);
    sales::save_taxpayer_fields(sale_test::context(conn(), &writers), loaded->identity, QString(), f);
    EXPECT_EQ(audits(), audits_before);
    const db::row_set row = conn().query(
        QStringLiteral("SELECT taxid, shoab, pish_par, inp FROM sale_book WHERE serial = ? AND company = 1"), {second});
    EXPECT_EQ(row.value_at(0, QStringLiteral("taxid")).toString(), QStringLiteral("T-2"));
    // The space inside "1 2" is dropped and the result is filled with zeros on the left to four
    // digits.
    EXPECT_EQ(row.value_at(0, QStringLiteral("shoab")).toString(), QStringLiteral("0012"));
    EXPECT_EQ(row.value_at(0, QStringLiteral("pish_par")).toLongLong(), 1250000);
    // A branch left blank becomes four zeros, not an empty text.
    EXPECT_EQ(sales::stored_branch(QString()), QStringLiteral("0000"));

    // The write changed the invoice: a screen still holding the old identity is refused.
    EXPECT_THROW(sales::write_control_mark(conn(), 1, sale_test::book_rights(), loaded->identity, sales::control_mark::green, true), refusal);
    // Loaded again so that the refusal below comes from the missing right and not from an outdated
    // identity.
    loaded = store().load(second);
    // Each mark needs its own right: the green one is not the red one.
    const rights_guard green_only({QStringLiteral("MENU_SALE_CONTROL_GREEN")});
    EXPECT_THROW(sales::write_control_mark(conn(), 1, green_only, loaded->identity, sales::control_mark::red, true),
                 refusal);
    // The refused mark must not have reached the table.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT control_red FROM sale_book WHERE serial = ? AND company = 1"), {second})
                  .toInt(),
              0);
    // The same rights and the same identity that failed for the red mark are enough for the green
    // one.
    sales::write_control_mark(conn(), 1, green_only, loaded->identity, sales::control_mark::green, true);
    EXPECT_EQ(
        conn()
            .query(QStringLiteral("SELECT control_green FROM sale_book WHERE serial = ? AND company = 1"), {second})
            .value_at(0, 0)
            .toInt(),
        1);
    // The other invoice keeps its mark at 0, so the write is limited to the serial it was given.
    EXPECT_EQ(
        conn()
            .query(QStringLiteral("SELECT control_green FROM sale_book WHERE serial = ? AND company = 1"), {first})
            .value_at(0, 0)
            .toInt(),
        0);
}

// The voucher and slip numbers typed on a final invoice: only under the right to change links,
// only numbers of stored documents, each change with an audit row of the old and new number; a
// screen holding an invoice another user changed is refused.
TEST_P(sale_invoice_side_test, a_final_invoices_links_are_written_under_their_right_and_audited) {
    const qint64 serial = sale_test::save_new(conn(), writers, sale_test::sample_invoice(1));  // final, posted
    // Reads one link column of the invoice from the table; a NULL reads as 0. The column name
    // becomes part of the SQL, so only names written in this test are passed.
    const auto link = [&](const char* column) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM sale_book WHERE serial = ? AND company = 1").arg(QString::fromLatin1(column)),
                    {serial})
            .toLongLong();
    };
    const qint64 voucher = link("hasab"), slip = link("sanad_stock");
    // Both links must be set at the start; otherwise clearing the voucher to 0 further down would
    // prove nothing.
    ASSERT_NE(voucher, 0);
    ASSERT_NE(slip, 0);
    const auto audits = [&] { return masterdata_test::count(conn(), QStringLiteral("sale_carbar_control")); };
    const qint64 audits_before = audits();
    sales::sale_invoice_context clerk = sale_test::context(conn(), &writers);
    // A right to change sales documents is not enough for the links, which have a right of their
    // own.
    clerk.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
    // Runs the call and returns the refusal's message, or an empty text when it went through.
    // Exceptions of another type pass on and fail the test.
    const auto refused = [](const std::function<void()>& f) -> QString {
        try {
            f();
        } catch (const refusal& r) {
            return r.message();
        }
        return {};
    };
    // The flag picks the link: true is the voucher (hasab), false the slip (sanad_stock). The last
    // argument is the new number.
    EXPECT_EQ(refused([&] { sales::write_invoice_link(clerk, store().identity(serial), true, 0); }),
              QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    const sales::sale_invoice_context linker = sale_test::context(conn(), &writers);
    // The rights are sufficient here, so what is refused is the number, one that no stored slip
    // has.
    EXPECT_EQ(refused([&] { sales::write_invoice_link(linker, store().identity(serial), false, slip + 100); }),
              QStringLiteral(" اين شماره سند وجود ندارد "));
    EXPECT_EQ(link("hasab"), voucher);
    EXPECT_EQ(link("sanad_stock"), slip);
    // Neither refusal may leave an audit row, as nothing was changed.
    EXPECT_EQ(audits(), audits_before);
    // 0 takes the link off and needs no stored document behind it. The identity is read within the
    // call, so it is current.
    sales::write_invoice_link(linker, store().identity(serial), true, 0);
    EXPECT_EQ(link("hasab"), 0);
    EXPECT_EQ(audits(), audits_before + 1);
    // The audit text ends with the column, the old number and the new one, as in "hasab: 7 > 0"
    // for a voucher 7. The leading % is left for LIKE, because arg replaces only a % followed by a
    // digit.
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("attach LIKE ?"),
                                     {QStringLiteral("%hasab: %1 > 0").arg(voucher)}),
              1);
    // Taken from an identity loaded before that change: refused, nothing written.
    const documents::document_identity before = store().identity(serial);
    // Plays the part of another user. The change is to the remarks, not to a link, and still makes
    // the identity held in before outdated.
    conn().exec(QStringLiteral("UPDATE sale_book SET attach = 'ديگري' WHERE serial = ? AND company = 1"), {serial});
    EXPECT_FALSE(refused([&] { sales::write_invoice_link(linker, before, true, voucher); }).isEmpty());
    // The voucher stays cleared, so the refused call did not put the old number back.
    EXPECT_EQ(link("hasab"), 0);
}

TEST_P(sale_invoice_side_test, approvers_replace_only_the_sales_sheets_of_the_company) {
    db::connection& c = conn();
    // One row that the list should read and two that it must leave alone: another no_sanad in the
    // same company, and the same no_sanad in another company.
    c.exec(
        QStringLiteral("INSERT INTO hasab_tayid (onvan, name, company, no_sanad) VALUES ('خزانه', 'الف', 1, 2), "
                       "('مدير', 'ب', 2, 5), ('قديم', 'ج', 1, 5)"));
    EXPECT_EQ(sales::read_sale_approvers(c, 1).size(), 1u);
    // The list is a sales setting: a clerk who may change sales documents changes nothing of it.
    EXPECT_THROW(sales::save_sale_approvers(c, 1, sale_test::book_rights(), {}), refusal);
    // The refused call was given an empty list, which would have cleared the row had the right
    // been checked after the deletion.
    EXPECT_EQ(sales::read_sale_approvers(c, 1).size(), 1u);
    // The new list takes the place of the old one, with each entry given as name and then title.
    // The middle entry is empty on purpose.
    sales::save_sale_approvers(c, 1, rights_guard({QStringLiteral("MENU_SALE_SETUP")}),
                               {{QStringLiteral(" علي "), QStringLiteral(" مدير فروش ")},
                                {QString(), QString()},
                                {QStringLiteral("رضا"), QStringLiteral("حسابدار")}});
    const auto rows = sales::read_sale_approvers(c, 1);
    // Three and not four: the earlier approver is gone, and the empty entry is kept. The order is
    // the one in which they were given.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, QStringLiteral("علي"));
    EXPECT_EQ(rows[0].onvan, QStringLiteral("مدير فروش"));
    EXPECT_EQ(rows[1].name, QString()) << "an empty row is a blank sign-off line";
    EXPECT_EQ(rows[2].name, QStringLiteral("رضا"));
    // The rows outside this company's sales sheets are still there after the replacement.
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("hasab_tayid"), QStringLiteral("no_sanad = 2")), 1);
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("hasab_tayid"), QStringLiteral("company = 2")), 1);
}

TEST_P(sale_invoice_side_test, the_picture_of_an_invoice) {
    const qint64 serial = sale_test::save_new(conn(), writers, sale_test::sample_invoice(1));
    // The sample is saved as final, and a final invoice takes no picture, so the mark is cleared
    // before the first save.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE company = 1"));
    // Counts this invoice's pictures; the serial alone would not do, as the table also tells its
    // rows apart by no_sanad.
    auto pictures = [&] {
        return masterdata_test::count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 17 AND sanad = ?"),
                                      {serial});
    };
    // The length is given explicitly, and the first byte is not ASCII, so a column that treated
    // the picture as text would return something else.
    const QByteArray image("\x89PNG-bytes", 10);
    // Read anew for each call, because the updates in between change the invoice and an older
    // identity could be refused for that reason alone.
    auto identity = [&] { return store().identity(serial); };
    sales::save_invoice_picture(conn(), 1, sale_test::book_rights(), identity(), image);
    sales::save_invoice_picture(conn(), 1, sale_test::book_rights(), identity(), image);
    EXPECT_EQ(pictures(), 1) << "a second save replaces the first picture";
    EXPECT_EQ(conn().query(QStringLiteral("SELECT picture FROM pictures WHERE no_sanad = 17")).value_at(0, 0).toByteArray(),
              image);
    sales::save_invoice_picture(conn(), 1, sale_test::book_rights(), identity(), QByteArray());
    EXPECT_EQ(pictures(), 0) << "saving an empty viewer removes the stored picture";
    // Stored again so that the lock and rights checks below have a picture to lose.
    sales::save_invoice_picture(conn(), 1, sale_test::book_rights(), identity(), image);

    // A marked invoice is locked when the settings say so; a final one always.
    conn().exec(QStringLiteral("UPDATE sale_book SET control_red = 1 WHERE company = 1"));
    // The lock takes two things: the mark on the invoice, set just above, and this setting of the
    // company.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_green = 1 WHERE company = 1"));
    EXPECT_THROW(sales::delete_invoice_picture(conn(), 1, sale_test::book_rights(), identity()), refusal);
    // The mark is removed at the same time, so being final is the only lock left to refuse the
    // next save.
    conn().exec(QStringLiteral("UPDATE sale_book SET control_red = 0, final = 1 WHERE company = 1"));
    // An empty picture means removal, so this save would delete the row if it got through; the
    // count after it shows that it did not.
    EXPECT_THROW(sales::save_invoice_picture(conn(), 1, sale_test::book_rights(), identity(), QByteArray()), refusal);
    EXPECT_EQ(pictures(), 1);
    // Unlocked again, so that the refusals below come from the rights and not from the final mark.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE company = 1"));
    // Without the right to change sales documents neither the save nor the delete writes.
    const rights_guard viewer({QStringLiteral("MENU_SALE_SANAD"), QStringLiteral("MENU_SALE_DELETEABLE")});
    // The bytes differ from the stored ones, so an overwrite would show when the picture is read
    // back.
    EXPECT_THROW(sales::save_invoice_picture(conn(), 1, viewer, identity(), QByteArray("other")), refusal);
    // The viewer does hold a right to delete, yet removing a picture counts as changing the
    // invoice.
    EXPECT_THROW(sales::delete_invoice_picture(conn(), 1, viewer, identity()), refusal);
    EXPECT_EQ(conn().query(QStringLiteral("SELECT picture FROM pictures WHERE no_sanad = 17")).value_at(0, 0).toByteArray(),
              image);
    // With the lock gone and the right present, the same call that was refused twice goes through.
    sales::delete_invoice_picture(conn(), 1, sale_test::book_rights(), identity());
    EXPECT_EQ(pictures(), 0);
}

// Runs the parameterized cases on both databases; the two serial list tests are plain ones and
// need none.
ZAVLIN_BOTH_BACKENDS(sale_invoice_side_test);

}  // namespace
