// Warehouse receipts for many purchase invoices at once, on both back-ends: one receipt per
// listed invoice with its goods lines (services passed over, bills of materials broken down),
// the invoices linked, the items' quantities raised and the run's two audit rows; a run in which
// one invoice's receipt cannot be written, or that is stopped from its progress, leaves nothing
// (and the first names that invoice); the issues of purchase returns refuse a return that would
// take an item below zero.

#include "purchase/kharid_posting_batch.h"

#include "../masterdata/masterdata_fixture.h"
#include "kharid_fixture.h"
#include "documents/document_numbering.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "purchase/kharid_invoice_store.h"
#include "runs_beside.h"
#include "platform/db/row_set.h"
#include "reports/kharid_book_query.h"
#include "library/lookup_stamp_queries.h"
#include "test_db.h"

#include <chrono>
#include <thread>

using masterdata_test::count;

namespace {

// The stock writer of the program, refusing the receipt of one purchase invoice.
class refusing_writer : public documents::stock_slip_writer {
public:
    explicit refusing_writer(qint64 bad) : bad_(bad) {}
    documents::slip_number write(db::connection& c, const documents::slip_request& r) override {
        if (r.kharid_zavlin == bad_) throw db::db_error(QStringLiteral("the warehouse refused the document"));
        return real_.write(c, r);
    }
    bool remove(db::connection& c, int company, documents::slip_kind k, qint64 serial) override {
        return real_.remove(c, company, k, serial);
    }

private:
    qint64 bad_;
    stock::stock_slip_store real_;
};

class kharid_batch_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kharid_test::prepare_company(conn());
        // Final invoices without their own voucher and receipt: the batch writes the receipts.
        conn().exec(QStringLiteral("UPDATE kharid_setup SET auto_hasab = 0, auto_rasead = 0 WHERE company = 1"));
    }
    void TearDown() override {
        // The last book calculation is kept for the whole program: one a case made is of no company
        // afterwards, so that a later case's runs compare with no calculation, as after a fresh start.
        reports::set_last_kharid_book(0, {});
        test_db::backend_test::TearDown();
    }
    purchase::kharid_batch_context context(documents::stock_slip_writer* slips) {
        purchase::kharid_batch_context x;
        x.conn = &conn();
        x.company = 1;
        x.user_serial = 7;
        x.user_name = QStringLiteral("آزمون");
        x.slips = slips;
        x.rights = rights_guard(QSet<QString>{QStringLiteral("MENU_KHARID_SODOR_SANAD")});
        return x;
    }
    // The book's listing of the stored invoices' lines, in serial and line order.
    db::row_set listing() {
        return conn().query(QStringLiteral("SELECT serial, radif, no_sanad FROM sale_book_radif WHERE company = 1 AND "
                                           "no_sanad = 2 ORDER BY serial, radif"));
    }
    purchase::kharid_batch_request request() {
        purchase::kharid_batch_request r;
        r.lines = listing();
        r.nature = QStringLiteral("خريد");
        return r;
    }
    QVariant value(const QString& sql) { return conn().scalar(sql); }

    kharid_test::writers w;
};

TEST_P(kharid_batch_test, every_listed_invoice_gets_its_receipt_in_one_run) {
    for (int seed = 1; seed <= 3; ++seed) kharid_test::save_new(conn(), w, kharid_test::sample_invoice(seed));
    // A service line in the middle of invoice 2 moves no stock and leaves no gap in the lines.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET part = 'S' WHERE serial = 2 AND radif = 1"));
    // A fee with decimals reaches the receipt as it stands.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET fee = 1234.56 WHERE no_sanad = 2 AND serial = 3"));
    ASSERT_EQ(count(conn(), QStringLiteral("stock_book")), 0);
    const QVariant before = value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'A'"));

    purchase::kharid_posting_batch batch(context(&w.slips));
    int asked = 0;
    const auto out = batch.receive(request(), [&](const QString&) { return ++asked, true; });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(out.documents, 3);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book"), QStringLiteral("no_sanad = 1 AND masraf = 2")), 3);
    for (int invoice = 1; invoice <= 3; ++invoice) {
        const qint64 receipt =
            value(QStringLiteral("SELECT sanad_stock FROM sale_book WHERE no_sanad = 2 AND serial = %1").arg(invoice))
                .toLongLong();
        EXPECT_EQ(receipt, invoice);
        EXPECT_EQ(value(QStringLiteral("SELECT kharid_zavlin FROM stock_book WHERE no_sanad = 1 AND serial = %1")
                            .arg(receipt))
                      .toLongLong(),
                  invoice);
    }
    // Invoice 2 (2 A and 3 A) keeps only its goods line, numbered 0.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book_radif"), QStringLiteral("serial = 2 AND no_sanad = 1")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book_radif"),
                    QStringLiteral("serial = 2 AND no_sanad = 1 AND radif = 0 AND i_quantity = 3")),
              1);
    const db::row_set fees = conn().query(
        QStringLiteral("SELECT i_fee, fee FROM stock_book_radif WHERE no_sanad = 1 AND serial = 3 ORDER BY radif"));
    ASSERT_GT(fees.record_count(), 0);
    for (int i = 0; i < fees.record_count(); ++i)
        for (int k : {0, 1}) EXPECT_EQ(*core::quantity::from_db(fees.value_at(i, k)), *core::quantity::parse(u"1234.56"));
        // Received: 1+2, 3, 3+4 of A.
    const auto moved = *core::quantity::from_db(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'A'"))) -
                       core::quantity::from_db(before).value_or(core::quantity());
    EXPECT_EQ(moved, *core::quantity::from_whole(13));
    // One action-log row per receipt (code 6) with the run's word.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_sanad_save"), QStringLiteral("no_sanad = 6 AND amal = 'انتقال'")), 3);
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_carbar_control"),
                    QStringLiteral("amal = 'انتقال' AND attach = ' توليد رسيد انبار از فاكتورهاي خريد از سريال 1 تا 3'")),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_carbar_control"),
                    QStringLiteral("amal = 'دريافت' AND attach = ' توليد رسيد انبار از فاكتورهاي خريد از سريال 1 تا 3'")),
              1);
}

TEST_P(kharid_batch_test, a_receipt_that_cannot_be_written_leaves_nothing_and_is_named) {
    for (int seed = 1; seed <= 4; ++seed) kharid_test::save_new(conn(), w, kharid_test::sample_invoice(seed));
    const QVariant before = value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'A'"));
    refusing_writer refusing(3);
    purchase::kharid_posting_batch batch(context(&refusing));
    try {
        batch.receive(request(), nullptr);
        FAIL() << "the run went through";
    } catch (const refusal& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral(" صدور رسيد انبار براي فاكتور خريد شماره 3 انجام نشد")))
            << e.message().toStdString();
    }
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book_radif")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("sanad_stock <> 0")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_carbar_control"), QStringLiteral("amal = 'انتقال'")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'A'")).toString(), before.toString());

    // Without the refusal the same run goes through.
    purchase::kharid_posting_batch good(context(&w.slips));
    EXPECT_EQ(good.receive(request(), nullptr).documents, 4);
}

// Stopped at its last report, after every document, link and audit row is written, a run leaves
// nothing: no warehouse document or line, the stock and the links as they were, no audit row.
TEST_P(kharid_batch_test, a_run_stopped_from_its_progress_leaves_nothing) {
    db::connection& c = conn();
    for (int seed = 1; seed <= 3; ++seed) kharid_test::save_new(c, w, kharid_test::sample_invoice(seed));
    // A purchase return of 1 A from warehouse 1, with 8 A received by hand before.
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, \"date\", person, stock, batel, company) VALUES "
                          "(1, 6, '1403/05/21', '2001', '1', 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
                          "VALUES (1, 6, 1, 'A', -1, 1000, -1000, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, \"date\", stock, batel, company) VALUES "
                          "(1, 1, '1403/05/01', '1', 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, radif, part, i_quantity, o_quantity, company) "
                          "VALUES (1, 1, 0, 'A', 8, 0, 1)"));
    const QString before = value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'A'")).toString();
    purchase::kharid_batch_request returns;
    returns.lines = c.query(QStringLiteral("SELECT serial, no_sanad FROM sale_book WHERE no_sanad = 6"));
    returns.nature = QStringLiteral("برگشت از خريد");
    purchase::kharid_posting_batch batch(context(&w.slips));
    struct stop_here {};
    for (const bool receipts : {true, false}) {
        SCOPED_TRACE(receipts ? "receipts" : "issues");
        std::vector<std::pair<qint64, qint64>> reports;
        auto stop = [&](qint64 done, qint64 total) {
            reports.emplace_back(done, total);
            if (done == total) throw stop_here{};
        };
        if (receipts) {
            EXPECT_THROW(batch.receive(request(), nullptr, stop), stop_here);
        } else {
            EXPECT_THROW(batch.issue(returns, nullptr, stop), stop_here);
        }
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front().first, 0);
        EXPECT_GT(reports.back().second, 0);
        EXPECT_EQ(count(c, QStringLiteral("stock_book")), 1);
        EXPECT_EQ(count(c, QStringLiteral("stock_book_radif")), 1);
        EXPECT_EQ(count(c, QStringLiteral("sale_book"), QStringLiteral("sanad_stock <> 0")), 0);
        EXPECT_EQ(count(c, QStringLiteral("kharid_carbar_control"), QStringLiteral("amal = 'انتقال'")), 0);
        EXPECT_EQ(count(c, QStringLiteral("stock_carbar_control"), QStringLiteral("amal = 'دريافت'")), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'A'")).toString(), before);
    }
    // Unstopped, the same runs write their documents and report every one of them last.
    std::vector<std::pair<qint64, qint64>> reports;
    auto told = [&](qint64 done, qint64 total) { reports.emplace_back(done, total); };
    EXPECT_EQ(batch.receive(request(), nullptr, told).documents, 3);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(qint64(3), qint64(3)));
    reports.clear();
    EXPECT_EQ(batch.issue(returns, nullptr, told).documents, 1);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(qint64(1), qint64(1)));
}

TEST_P(kharid_batch_test, refusals_before_the_run_write_nothing) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    purchase::kharid_posting_batch batch(context(&w.slips));
    auto r = request();
    r.nature = QStringLiteral("  ");
    EXPECT_THROW(batch.receive(r, nullptr), refusal);
    r = request();
    r.lines = db::row_set();
    EXPECT_THROW(batch.receive(r, nullptr), refusal);
    EXPECT_FALSE(batch.receive(request(), [](const QString&) { return false; }).confirmed);
    // Without the right to issue from the purchase books no receipt is written (the issues need
    // it only where the return list opens them, which checks it); while a stock count is
    // announced neither is written.
    const auto refusal_of = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const refusal& r) {
            return r.message();
        }
        return QString();
    };
    purchase::kharid_batch_context clerk = context(&w.slips);
    clerk.rights = rights_guard(QSet<QString>{QStringLiteral("MENU_KHARID_UPDATEABLE")});
    EXPECT_EQ(refusal_of([&] { purchase::kharid_posting_batch(clerk).receive(request(), nullptr); }),
              QStringLiteral(" امکان صدور رسيد انبار وجود ندارد \r\rبراي انجام اين عمل دسترسي لازم را نداريد"));
    if (count(conn(), QStringLiteral("stock_setup"), QStringLiteral("company = 1")) == 0)
        conn().exec(QStringLiteral("INSERT INTO stock_setup (company) VALUES (1)"));
    conn().exec(QStringLiteral("UPDATE stock_setup SET anbar_gardan = 1 WHERE company = 1"));
    EXPECT_EQ(refusal_of([&] { batch.receive(request(), nullptr); }),
              QStringLiteral(" اعلام انبار گرداني شده است ..... انتقال اسناد به انبارداري امكان پذير نيست "));
    conn().exec(QStringLiteral("UPDATE stock_setup SET anbar_gardan = 0 WHERE company = 1"));
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book")), 0);

    // A bill of materials: A is made of 2 B per unit; received as its material.
    conn().exec(QStringLiteral("INSERT INTO stock_product (product, part, quantity, radif, company) VALUES "
                               "('A', 'B', 2, 1, 1)"));
    EXPECT_EQ(batch.receive(request(), nullptr).documents, 1);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book_radif"), QStringLiteral("part = 'A'")), 0);
    // Lines 1 A and 2 A give 2 B (line 0) and 4 B (line 1).
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book_radif"),
                    QStringLiteral("part = 'B' AND ((radif = 0 AND i_quantity = 2) OR (radif = 1 AND i_quantity = 4))")),
              2);
}

// The receipts are those of the invoices as the book listed them: a run over lines of which an
// invoice changed since (a line's amount, the final mark) is refused naming those invoices, and
// writes nothing; a voucher link written since is no change. Listed again, the run goes ahead.
TEST_P(kharid_batch_test, a_run_over_invoices_changed_since_they_were_listed_is_refused) {
    masterdata_test::create_tables(conn(), {QStringLiteral("center")});  // the book names the lines' centres
    for (int seed = 1; seed <= 3; ++seed) kharid_test::save_new(conn(), w, kharid_test::sample_invoice(seed));
    reports::kharid_book_filters every_date;
    every_date.date_from = QStringLiteral("1300/01/01");
    every_date.date_to = QStringLiteral("1499/12/29");
    const auto book = [&] { return reports::kharid_book_lines(conn(), 1, every_date, 0, -1); };
    purchase::kharid_batch_request r = request();
    r.lines = book();
    ASSERT_EQ(r.lines.record_count(), 6);
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET amount = 777 WHERE no_sanad = 2 AND serial = 2 AND radif = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 2 AND serial = 3"));
    conn().exec(QStringLiteral("UPDATE sale_book SET hasab = 5 WHERE no_sanad = 2 AND serial = 1"));
    purchase::kharid_posting_batch batch(context(&w.slips));
    try {
        batch.receive(r, nullptr);
        ADD_FAILURE() << "a run over changed invoices went ahead";
    } catch (const refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral(" فاكتورهاي خريد زير پس از محاسبه دفتر خريد تغيير كرده اند ..... لطفا "
                                              "دفتر خريد را مجددا محاسبه نماييد \r\r2، 3"));
    }
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("sanad_stock <> 0")), 0);
    r.lines = book();  // listed again, without the invoice no longer final
    // A line added since to a listed invoice, which the book would list now, is a change too.
    reports::set_last_kharid_book(1, every_date);
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, "
                               "company, \"date\") SELECT serial, no_sanad, 9, part, quantity, fee, amount, company, "
                               "\"date\" FROM "
                               "sale_book_radif WHERE no_sanad = 2 AND serial = 1 AND radif = 1"));
    try {
        batch.receive(r, nullptr);
        ADD_FAILURE() << "a run over an invoice with a line added went ahead";
    } catch (const refusal& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("\r\r1"))) << e.message().toStdString();
    }
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book")), 0);
    r.lines = book();
    EXPECT_EQ(batch.receive(r, nullptr).documents, 2);
}

// The check against the listing is made inside the run's own transaction: an edit of a listed
// invoice that another user is saving while the run starts is waited for and then seen.
TEST_P(kharid_batch_test, a_run_waits_for_an_edit_of_a_listed_invoice_being_saved_and_refuses_it) {
    // One writer at a time on SQLite: the race is the server's.
    if (kind() != db::backend::postgres) return;
    for (int seed = 1; seed <= 2; ++seed) kharid_test::save_new(conn(), w, kharid_test::sample_invoice(seed));
    purchase::kharid_batch_request r = request();
    r.lines = conn().query(QStringLiteral("SELECT serial, radif, amount FROM sale_book_radif WHERE company = 1 AND "
                                          "no_sanad = 2 ORDER BY serial, radif"));
    // Another user's save of invoice 2, holding the lock every edit of a stored invoice takes.
    db::transaction other(conn());
    documents::lock_document_serials(conn(), purchase::kharid_invoice_document_kind(), 1);
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET amount = 777 WHERE no_sanad = 2 AND serial = 2"));
    QString refused;
    runs_beside run(1, [&] {
        auto mine = database().open();
        purchase::kharid_batch_context x = context(&w.slips);
        x.conn = mine.get();
        try {
            purchase::kharid_posting_batch(x).receive(r, nullptr);
        } catch (const refusal& e) {
            refused = e.message();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(run.finished(), 0);
    other.commit();
    for (const QString& e : run.join()) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    EXPECT_TRUE(refused.endsWith(QStringLiteral("\r\r2"))) << refused.toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("sanad_stock <> 0")), 0);
}

TEST_P(kharid_batch_test, a_return_issue_that_would_go_below_zero_is_refused) {
    db::connection& c = conn();
    // A purchase return of 5 A from warehouse 1, with nothing in stock.
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, \"date\", person, stock, batel, company) VALUES "
                          "(1, 6, '1403/05/21', '2001', '1', 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
                          "VALUES (1, 6, 1, 'A', -5, 1000, -5000, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_setup (company, control_inventory, control_no_inventory) VALUES (1, 1, 2)"));
    purchase::kharid_posting_batch batch(context(&w.slips));
    purchase::kharid_batch_request r;
    // The return list holds whole documents: each stands for all its lines.
    r.lines = c.query(QStringLiteral("SELECT serial, no_sanad FROM sale_book WHERE no_sanad = 6"));
    r.nature = QStringLiteral("برگشت از خريد");
    try {
        batch.issue(r, nullptr);
        FAIL() << "issued below zero";
    } catch (const refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral(" خطا با صدور حواله براي کالاي 'كالا الف' با تعداد 5\r\r موجودي كالا در "
                                              "انبارداري منفي ميشود \r\r موجودي اين كالا در انبارداري 0 ميباشد "));
    }
    EXPECT_EQ(count(c, QStringLiteral("stock_book")), 0);
    // With 8 A received, the return is issued as a positive quantity.
    c.exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, \"date\", stock, batel, company) VALUES "
                          "(1, 1, '1403/05/01', '1', 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, radif, part, i_quantity, o_quantity, company) "
                          "VALUES (1, 1, 0, 'A', 8, 0, 1)"));
    EXPECT_EQ(batch.issue(r, nullptr).documents, 1);
    EXPECT_EQ(count(c, QStringLiteral("stock_book"),
                    QStringLiteral("no_sanad = 2 AND kharid_zavlin = 1 AND no_kharid_zavlin = 1 AND masraf = 4")),
              1);
    EXPECT_EQ(count(c, QStringLiteral("stock_book_radif"), QStringLiteral("no_sanad = 2 AND o_quantity = 5")), 1);
}

// The issue opened from the purchase book needs no right; a company without purchase or
// warehouse settings is given their rows (items broken down, the stock checked per warehouse); a
// run in which nothing is eligible still moves the items' stamp and writes its two audit rows;
// the issue's nature is written as typed.
TEST_P(kharid_batch_test, an_issue_run_creates_missing_settings_and_stamps_even_with_nothing_to_issue) {
    db::connection& c = conn();
    c.exec(QStringLiteral("DELETE FROM kharid_setup WHERE company = 1"));
    c.exec(QStringLiteral("DELETE FROM stock_setup WHERE company = 1"));
    // A return line of positive quantity is not eligible (its quantity still counts in the stock
    // check: 8 A are in warehouse 1).
    c.exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, \"date\", stock, batel, company) VALUES "
                          "(1, 1, '1403/05/01', '1', 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, radif, part, i_quantity, o_quantity, company) "
                          "VALUES (1, 1, 0, 'A', 8, 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, \"date\", person, stock, batel, company) VALUES "
                          "(1, 6, '1403/05/21', '2001', '1', 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
                          "VALUES (1, 6, 1, 'A', 5, 1000, 5000, 1)"));
    purchase::kharid_batch_context clerk = context(&w.slips);
    clerk.rights = rights_guard(QSet<QString>{});
    purchase::kharid_posting_batch batch(clerk);
    EXPECT_FALSE(batch.keeps_items_whole());
    EXPECT_EQ(count(c, QStringLiteral("kharid_setup"), QStringLiteral("company = 1 AND product = 0")), 1);
    const QString stamp = get_table_status_time(c, QStringLiteral("stock_part"), 1);
    purchase::kharid_batch_request r;
    r.lines = c.query(QStringLiteral("SELECT serial, no_sanad FROM sale_book WHERE no_sanad = 6"));
    r.nature = QStringLiteral(" برگشت از خريد  ");
    EXPECT_EQ(batch.issue(r, nullptr).documents, 0);
    EXPECT_EQ(count(c, QStringLiteral("stock_book"), QStringLiteral("no_sanad = 2")), 0);
    EXPECT_NE(get_table_status_time(c, QStringLiteral("stock_part"), 1), stamp);
    EXPECT_EQ(count(c, QStringLiteral("kharid_carbar_control"), QStringLiteral("amal = 'انتقال'")), 1);
    EXPECT_EQ(count(c, QStringLiteral("stock_carbar_control"), QStringLiteral("amal = 'دريافت'")), 1);
    EXPECT_EQ(count(c, QStringLiteral("stock_setup"),
                    QStringLiteral("company = 1 AND control_inventory = 1 AND control_no_inventory = 1")),
              1);

    // Returned as -5: issued, its nature kept with its blanks.
    c.exec(QStringLiteral("UPDATE sale_book_radif SET quantity = -5, amount = -5000 WHERE no_sanad = 6"));
    EXPECT_EQ(batch.issue(r, nullptr).documents, 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT in_out FROM stock_book WHERE no_sanad = 2")).toString(),
              QStringLiteral(" برگشت از خريد  "));
    // The same return kept whole or broken down as the screen read the settings at opening.
    c.exec(QStringLiteral("INSERT INTO stock_product (product, part, quantity, radif, company) VALUES "
                          "('A', 'B', 2, 1, 1)"));
    c.exec(QStringLiteral("UPDATE stock_book_radif SET i_quantity = 100 WHERE no_sanad = 1"));
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, radif, part, i_quantity, o_quantity, company) "
                          "VALUES (1, 1, 1, 'B', 100, 0, 1)"));
    r.keep_whole = true;
    EXPECT_EQ(batch.issue(r, nullptr).documents, 1);
    EXPECT_EQ(count(c, QStringLiteral("stock_book_radif"), QStringLiteral("no_sanad = 2 AND part = 'A'")), 2);
    EXPECT_EQ(count(c, QStringLiteral("stock_book_radif"), QStringLiteral("no_sanad = 2 AND part = 'B'")), 0);
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(kharid_batch_test);
