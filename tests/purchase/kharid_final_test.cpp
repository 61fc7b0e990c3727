// The batch runs over purchase documents, on SQLite and PostgreSQL: finalising invoices (item
// fees, line dates, action log, audit) and returns, the refusals, taking invoices and returns
// back with the fees recomputed, the ultimate lock, moving an invoice with the rows that follow
// it, a failing run leaving nothing behind, and the XML exchange of purchase invoices (round trip,
// a refused foreign file, a refused unknown code, all or nothing).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "../masterdata/masterdata_fixture.h"
#include "kharid_fixture.h"
#include "platform/db/row_set.h"
#include "platform/io/xml_rowset.h"
#include "purchase/kharid_exchange.h"
#include "purchase/kharid_final_book.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

// The blank date mask, ten characters like a real date such as 1403/05/01. Finalising an invoice
// is expected to store it in place of a missing or half-blank expiry date.
const QString empty_date = QStringLiteral("    /  /  ");

// Gives each test a company with empty purchase tables and item fees at zero. Tests insert
// documents and lines as raw rows, run a batch over them, and read flags, fees and logs back with
// SQL. In no_sanad, 2 is a purchase invoice, while 6 and 8 are the two kinds of return.
class kharid_final_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // The base set-up may skip or fail the test, and neither stops this function by itself.
        // Returning here keeps the statements below away from a connection that may not be usable.
        if (IsSkipped() || HasFatalFailure()) return;
        kharid_test::prepare_company(conn());
        for (const char* t : {"tables_status"})
            if (!conn().table_exists(QString::fromLatin1(t))) masterdata_test::create_tables(conn(), {QString::fromLatin1(t)});
        // The tests count rows over whole tables, so anything already present in these four would
        // falsify their expected numbers.
        conn().exec(QStringLiteral("DELETE FROM sale_book"));
        conn().exec(QStringLiteral("DELETE FROM sale_book_radif"));
        conn().exec(QStringLiteral("DELETE FROM kharid_sanad_save"));
        conn().exec(QStringLiteral("DELETE FROM kharid_carbar_control"));
        // With the fees of every item at 0, whatever fees() reports later was written by the test
        // or by the run it checks.
        conn().exec(QStringLiteral("UPDATE stock_part SET last_kharid = 0, max_kharid = 0"));
    }
    // Builds a new batch for each call, so one step of a test passes nothing to the next except
    // through the database. The context borrows the fixture's connection, and its user name is the
    // one finalising must write into person_ok.
    sales::sale_final_batch batch() {
        sales::sale_invoice_context ctx;
        ctx.conn = &conn();
        ctx.company = 1;
        ctx.user_serial = 7;
        ctx.user_name = QStringLiteral("كاربر");
        ctx.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_UNFINAL"),
                                   QStringLiteral("MENU_KHARID_SANAD_MOVE")});
        return sales::sale_final_batch(ctx, purchase::kharid_final_book());
    }
    static sales::confirm_fn yes() {
        return [](const QString&) { return true; };
    }
    // Writes a header directly, without the batch and its checks, so a test can start from any mix
    // of flags. The fixed person_ok text is a marker: it shows afterwards whether a run replaced
    // the name.
    void document(qint64 serial, int kind, const QString& date, int final, int final_final = 0) {
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1, final, final_final, person_ok) "
                                   "VALUES (1, ?, ?, ?, ?, ?, 'قبلي')")
                        .arg(conn().sql().quote(QStringLiteral("date"))),
                    {kind, serial, date, final, final_final});
    }
    // The quantity is 1, so the fee is bound a second time as the amount. The default expiry is a
    // real date, which finalising must leave alone; tests of blank dates pass their own value.
    void line(qint64 serial, int kind, int radif, const QString& part, qint64 fee, const QString& date,
              const QString& expire = QStringLiteral("1403/02/01")) {
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, fee, quantity, "
                                   "amount, %1, expire_date, tolid_date) VALUES (1, ?, ?, ?, ?, ?, 1, ?, ?, ?, '')")
                        .arg(conn().sql().quote(QStringLiteral("date"))),
                    {kind, serial, radif, part, fee, fee, date, expire});
    }
    // Returns the last fee first and the highest fee second; the expected pairs in the tests
    // follow this order.
    std::pair<qint64, qint64> fees(const QString& part) {
        const db::row_set r = conn().query(QStringLiteral("SELECT last_kharid, max_kharid FROM stock_part WHERE company = 1 "
                                                          "AND %1 = ?")
                                               .arg(conn().sql().quote(QStringLiteral("number"))),
                                           {part});
        return {r.value_at(0, 0).toLongLong(), r.value_at(0, 1).toLongLong()};
    }
    // Joins one flag per document into a string in serial order: invoices 40 to 43 with the last
    // one open read 1110. The kinds go into the SQL as written, so "6, 8" selects both returns.
    // Documents of different kinds need different serials here, as the order rests on the serial
    // alone.
    QString finals(const QString& kinds = QStringLiteral("2"), const char* column = "final") {
        QString out;
        const db::row_set r = conn().query(QStringLiteral("SELECT %1 FROM sale_book WHERE no_sanad IN (%2) ORDER BY serial")
                                               .arg(QString::fromLatin1(column), kinds));
        for (int i = 0; i < r.record_count(); ++i) out += QString::number(r.value_at(i, 0).toLongLong());
        return out;
    }
    // Turns a refusal into its message for comparison. Other exceptions pass through and fail the
    // test, and a run that is not refused gives a text that matches none of the expected messages.
    QString refusal_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const refusal& r) {
            return r.message();
        }
        return QStringLiteral("(no refusal)");
    }
    // Takes the lowest item number the company set-up stored. It is trimmed so that padding from a
    // fixed-width column does not reach the rows and comparisons built from it.
    QString first_part() {
        return conn().scalar(QStringLiteral("SELECT MIN(%1) FROM stock_part").arg(conn().sql().quote(QStringLiteral("number"))))
            .toString()
            .trimmed();
    }
    QString second_part() {
        return conn().scalar(QStringLiteral("SELECT MAX(%1) FROM stock_part").arg(conn().sql().quote(QStringLiteral("number"))))
            .toString()
            .trimmed();
    }
};

TEST_P(kharid_final_test, finalising_invoices_keeps_item_fees_line_dates_log_and_audit) {
    const QString a = first_part(), b = second_part();
    // The two items are the lowest and highest number. With a single item in the table they would
    // coincide, and the separate fee expectations below would mean nothing.
    ASSERT_NE(a, b);
    // Set above both fees this item gets below, 300 and 320, so the run must show that it does not
    // lower the highest fee.
    conn().exec(QStringLiteral("UPDATE stock_part SET max_kharid = 900 WHERE %1 = ?").arg(conn().sql().quote(QStringLiteral("number"))), {b});
    // Already final and dated just before the others. It supplies the panel's last serial and
    // starting date, and later shows what a run does to an invoice that was final beforehand.
    document(40, 2, QStringLiteral("1403/04/30"), 1);
    document(41, 2, QStringLiteral("1403/05/01"), 0);
    document(42, 2, QStringLiteral("1403/05/02"), 0);
    document(43, 2, QStringLiteral("1403/05/09"), 0);
    // Two forms of a blank expiry follow, a mask without its year part and a null. Both must come
    // out as the full blank mask, while the real date on the next lines has to survive.
    line(41, 2, 1, a, 500, QStringLiteral("1403/05/01"), QStringLiteral("/  /  "));
    line(42, 2, 1, a, 450, QStringLiteral("1403/05/02"), QString());
    line(42, 2, 2, b, 300, QStringLiteral("1403/05/02"));
    line(42, 2, 3, b, 320, QStringLiteral("1403/05/02"));
    // Dated outside the range. Were it picked up, 999 would become both the last and the highest
    // fee of the first item.
    line(43, 2, 1, a, 999, QStringLiteral("1403/05/09"));

    const sales::final_panel p = batch().invoice_final_panel(sales::final_range::by_date);
    EXPECT_EQ(p.last_serial, 40);
    EXPECT_EQ(p.from, QStringLiteral("1403/04/30"));
    EXPECT_EQ(p.to, QStringLiteral("1403/05/09"));

    // The range starts at the date of invoice 40, so the final invoice is included again: its
    // person_ok is rewritten, but it adds no action-log row, which is why that count is 2 and not
    // 3.
    ASSERT_TRUE(batch().finalise_invoices(sales::final_range::by_date, QStringLiteral("1403/04/30"),
                                          QStringLiteral("1403/05/02"), yes()));
    EXPECT_EQ(finals(), QStringLiteral("1110"));
    // The last line's fee and the highest fee; a higher fee already held is kept.
    EXPECT_EQ(fees(a), std::make_pair(qint64(450), qint64(500)));
    // This item's lines carry 300 and then 320 within one invoice, so line order decides the last
    // fee, 320, and the 900 set above stays the highest.
    EXPECT_EQ(fees(b), std::make_pair(qint64(320), qint64(900)));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT person_ok FROM sale_book WHERE serial = 40")).toString().trimmed(),
              QStringLiteral("كاربر"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT expire_date FROM sale_book_radif WHERE serial = 41")).toString(), empty_date);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT expire_date FROM sale_book_radif WHERE serial = 42 AND radif = 1")).toString(),
              empty_date);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT expire_date FROM sale_book_radif WHERE serial = 42 AND radif = 2")).toString(),
              QStringLiteral("1403/02/01"));
    // One action-log row per invoice that was non-final, code 15.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM kharid_sanad_save WHERE no_sanad = 15 AND amal = 'قطعي'"))
                  .toInt(),
              2);
    // The audit holds one row for the whole run, naming its range, where the action log has a row
    // per invoice.
    const db::row_set audit = conn().query(QStringLiteral("SELECT amal, attach FROM kharid_carbar_control"));
    ASSERT_EQ(audit.record_count(), 1);
    EXPECT_EQ(audit.value_at(0, 0).toString(), QStringLiteral("قطعي نمودن"));
    EXPECT_EQ(audit.value_at(0, 1).toString(), QStringLiteral(" فاكتورهاي خريد از تاريخ 1403/04/30 تا تاريخ 1403/05/02"));
}

TEST_P(kharid_final_test, refusals_and_a_failing_run_write_nothing) {
    // The serials cross from one digit to two on purpose of the range check: compared as text, 10
    // would sort before 9 and the range 9 to 10 would look reversed.
    document(8, 2, QStringLiteral("1403/05/01"), 0);
    document(9, 2, QStringLiteral("1403/05/02"), 0);
    document(10, 2, QStringLiteral("1403/05/03"), 0);
    line(9, 2, 1, first_part(), 100, QStringLiteral("1403/05/02"));
    // Adds up action-log rows, audit rows and headers with a final flag. None of the counts can be
    // negative, so a sum of 0 proves that all three are 0.
    auto written = [&] {
        return count(conn(), QStringLiteral("kharid_sanad_save")) + count(conn(), QStringLiteral("kharid_carbar_control")) +
               conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE final <> 0")).toInt();
    };
    // Invoice 8 is open and dated 1403/05/01, one day before the range. Finalising from 1403/05/02
    // would leave an open invoice behind final ones, so the run names it and stops.
    EXPECT_EQ(refusal_of([&] {
                  batch().finalise_invoices(sales::final_range::by_date, QStringLiteral("1403/05/02"),
                                            QStringLiteral("1403/05/03"), yes());
              }),
              QStringLiteral(" سند شماره 8 در محدوده اسناد قطعي ، غير قطعي ميباشد \r\r امکان قطعي نمودن وجود ندارد "));
    EXPECT_EQ(refusal_of([&] {
                  batch().finalise_invoices(sales::final_range::by_serial, QStringLiteral("8"), QStringLiteral("7"), yes());
              }),
              QStringLiteral(" خطا : شماره سريال ابتدا از شماره سريال انتها بزرگتر است \r\r لطفا تصحيح نماييد "));
    // A "no" at the question writes nothing either.
    EXPECT_FALSE(batch().finalise_invoices(sales::final_range::by_serial, QStringLiteral("8"), QStringLiteral("10"),
                                           [](const QString&) { return false; }));
    EXPECT_EQ(written(), 0);
    // The usage log refuses the run's last row: the flags, the fees and the action log roll back
    // with it.
    conn().exec(QStringLiteral("DROP TABLE kharid_carbar_control"));
    // The error comes from the database, not from a rule of the batch, so its type is left open;
    // what matters is that it reaches the caller.
    EXPECT_ANY_THROW(
        batch().finalise_invoices(sales::final_range::by_serial, QStringLiteral("8"), QStringLiteral("10"), yes()));
    // The table must be back before written() runs, because that helper counts its rows.
    masterdata_test::create_tables(conn(), {QStringLiteral("kharid_carbar_control")});
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(fees(first_part()).first, 0);
    // 9 to 10 is accepted once 8 is final (numbers compared as numbers).
    ASSERT_TRUE(batch().finalise_invoices(sales::final_range::by_serial, QStringLiteral("8"), QStringLiteral("8"), yes()));
    EXPECT_TRUE(batch().finalise_invoices(sales::final_range::by_serial, QStringLiteral("9"), QStringLiteral("10"), yes()));
    EXPECT_EQ(finals(), QStringLiteral("111"));
}

// The serial dialogs write their bounds into the audit rows as numbers, whatever separators were
// typed, and taking back refuses reversed bounds in the purchase book's words.
// Both purchase renumbering dialogs warn that the change cannot be undone and ask for a backup
// first; an answer other than yes changes nothing.
TEST_P(kharid_final_test, both_renumbering_dialogs_give_the_full_warning) {
    const QString warning = QStringLiteral(
        " توجه داشته باشيد جابجايي اسناد و تغيير ترتيب آنها بدون بازگشت ميباشد \r\r حتما قبل از تاييد از اطلاعات جاري "
        "نسخه پشتيبان تهيه نماييد \r\r آيا شما مطمئن هستيد ..... ادامه ");
    // Serial 1 has the later date, so renumbering by date would swap the two invoices. With the
    // dates already in order, a run that ignored the answer could not be noticed.
    document(1, 2, QStringLiteral("1403/05/02"), 0);
    document(2, 2, QStringLiteral("1403/05/01"), 0);
    for (const sales::final_range dialog : {sales::final_range::by_date, sales::final_range::by_serial}) {
        QStringList asked;
        const bool ran = batch().renumber_by_date(dialog, 0, QStringLiteral("1403/05/01"), QStringLiteral("1403/05/02"),
                                                  [&](const QString& q) {
                                                      // Every question is collected before the refusal,
                                                      // and the whole list is compared below. This pins
                                                      // down that the warning is asked once and nothing
                                                      // else is.
                                                      asked << q;
                                                      return false;
                                                  });
        EXPECT_FALSE(ran);
        EXPECT_EQ(asked, QStringList{warning});
        // Had the run gone ahead, the invoice of 1403/05/01 would now stand at serial 1.
        EXPECT_EQ(conn()
                      .scalar(QStringLiteral("SELECT %1 FROM sale_book WHERE serial = 1")
                                  .arg(conn().sql().quote(QStringLiteral("date"))))
                      .toString(),
                  QStringLiteral("1403/05/02"));
    }
}

TEST_P(kharid_final_test, the_serial_dialogs_audit_their_bounds_as_numbers) {
    document(1199, 2, QStringLiteral("1403/05/01"), 0);
    document(1200, 2, QStringLiteral("1403/05/02"), 0);
    // Reads the audit text by action name. The finalising and the taking back in this test use
    // different names, so each lookup finds its own row.
    auto attach = [&](const char* amal) {
        return conn()
            .scalar(QStringLiteral("SELECT attach FROM kharid_carbar_control WHERE amal = ?"), {QString::fromUtf8(amal)})
            .toString();
    };
    // The bounds are typed with a thousands separator: "1,199" must be read as 1199 both for
    // choosing the invoices and for the audit text.
    ASSERT_TRUE(batch().finalise_invoices(sales::final_range::by_serial, QStringLiteral("1,199"),
                                          QStringLiteral("1,200"), yes()));
    EXPECT_EQ(finals(), QStringLiteral("11"));
    EXPECT_EQ(attach("قطعي نمودن"), QStringLiteral(" فاكتورهاي خريد از سريال 1199 تا سريال 1200"));

    EXPECT_EQ(refusal_of([&] {
                  batch().unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_serial,
                                     QStringLiteral("1,200"), QStringLiteral("1,199"), yes());
              }),
              QStringLiteral(" خطا : شماره سريال ابتدا از شماره سريال انتها بزرگتر است \r\r لطفا تصحيح نماييد "));
    EXPECT_EQ(finals(), QStringLiteral("11"));
    // An empty lower bound counts as 0. The run therefore reaches back to the first invoice, and
    // the audit text names serial 0.
    ASSERT_TRUE(batch().unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_serial, QString(),
                                   QStringLiteral("1,200"), yes()));
    EXPECT_EQ(finals(), QStringLiteral("00"));
    EXPECT_EQ(attach("غير قطعي نمودن"), QStringLiteral(" اسناد خريد  از سريال 0 تا سريال 1200"));
}

TEST_P(kharid_final_test, returns_of_both_kinds_are_finalised_without_touching_items) {
    // Kinds 8, 6 and 8 with rising serials and dates: the run has to treat both kinds of return as
    // one sequence by date.
    document(1, 8, QStringLiteral("1403/03/01"), 0);
    document(2, 6, QStringLiteral("1403/03/05"), 0);
    document(3, 8, QStringLiteral("1403/03/10"), 0);
    line(2, 6, 1, first_part(), 700, QStringLiteral("1403/03/05"), QString());
    // A non-final return of the other kind dated before the range blocks the run.
    EXPECT_TRUE(refusal_of([&] {
                    batch().finalise_returns(QStringLiteral("1403/03/05"), QStringLiteral("1403/03/10"), yes());
                }).startsWith(QStringLiteral(" سند شماره 1 ")));
    ASSERT_TRUE(batch().finalise_returns(QStringLiteral("1403/03/01"), QStringLiteral("1403/03/05"), yes()));
    // Returns 1 and 2 lie in the range; return 3, dated 1403/03/10, stays open.
    EXPECT_EQ(finals(QStringLiteral("6, 8")), QStringLiteral("110"));
    // The line of return 2 has a fee of 700, which would show here if returns fed the item's last
    // purchase fee as invoices do.
    EXPECT_EQ(fees(first_part()).first, 0);
    // The null expiry is left as it was, whereas finalising an invoice would replace it with the
    // blank mask.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT expire_date FROM sale_book_radif WHERE serial = 2")).toString(), QString());
    // Returns are logged under code 16, invoices under 15. The two rows stand for returns 1 and 2.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM kharid_sanad_save WHERE no_sanad = 16")).toInt(), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM kharid_carbar_control")).toString(),
              QStringLiteral(" فاكتورهاي برگشتي خريد از تاريخ 1403/03/01 تا تاريخ 1403/03/05"));
    const sales::final_panel p = batch().return_final_panel();
    EXPECT_EQ(p.last_serial, 2);
    EXPECT_EQ(p.from, QStringLiteral("1403/03/05"));
}

TEST_P(kharid_final_test, lock_and_taking_back_recompute_fees_and_spare_locked_invoices) {
    const QString a = first_part();
    document(1, 2, QStringLiteral("1403/01/10"), 1);
    document(2, 2, QStringLiteral("1403/02/10"), 1);
    document(3, 2, QStringLiteral("1403/02/20"), 1);
    document(4, 2, QStringLiteral("1403/02/25"), 0);
    line(1, 2, 1, a, 700, QStringLiteral("1403/01/10"));
    line(2, 2, 1, a, 650, QStringLiteral("1403/02/10"));
    line(3, 2, 1, a, 800, QStringLiteral("1403/02/20"));
    // Puts the item where finalising invoices 1 to 3 would have left it, since the headers above
    // were inserted as final without a run.
    conn().exec(QStringLiteral("UPDATE stock_part SET last_kharid = 800, max_kharid = 800"));

    // The panel offers the latest final invoice, number 3, and its date. Invoice 4 is later but
    // open, so it is passed over.
    const sales::final_panel p = batch().unfinal_panel(sales::unfinal_kind::invoices, sales::final_range::by_date);
    EXPECT_EQ(p.last_serial, 3);
    EXPECT_EQ(p.from, QStringLiteral("1403/02/20"));
    ASSERT_TRUE(batch().unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_date, QStringLiteral("1403/02/01"),
                                   QStringLiteral("1403/02/30"), yes()));
    // Invoices 2 and 3 are taken back; the item: the highest earlier fee 700, the latest fee 800.
    EXPECT_EQ(finals(), QStringLiteral("1000"));
    EXPECT_EQ(fees(a), std::make_pair(qint64(800), qint64(700)));
    // Taking back leaves the name in person_ok alone, unlike finalising, which writes the current
    // user there.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT person_ok FROM sale_book WHERE serial = 2")).toString(),
              QStringLiteral("قبلي"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM kharid_carbar_control WHERE amal = 'غير قطعي نمودن'")).toString(),
              QStringLiteral("فاكتورهاي خريد از تاريخ 1403/02/01 تا تاريخ 1403/02/30"));

    // The lock takes only final invoices; a locked invoice stays final whatever the range.
    ASSERT_TRUE(batch().lock(QStringLiteral("1403/01/01"), QStringLiteral("1403/02/30"), yes()));
    // The range covers all four invoices, but after the taking back just invoice 1 is still final,
    // so it is the one that gets the lock and the one logged below.
    EXPECT_EQ(finals(QStringLiteral("2"), "final_final"), QStringLiteral("1000"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM kharid_sanad_save WHERE amal = 'قطعي نهايي'")).toInt(), 1);
    // An empty lower bound with a late upper one spans every invoice. The run still reports
    // success, although the locked invoice it meets keeps its flag.
    ASSERT_TRUE(batch().unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_date, QString(),
                                   QStringLiteral("1403/12/29"), yes()));
    EXPECT_EQ(finals(), QStringLiteral("1000"));
}

TEST_P(kharid_final_test, moving_an_invoice_moves_its_rows_and_spares_return_voucher_lines) {
    // The fee is 100 times the original serial and the voucher text is t plus that serial. Both
    // travel with the invoice, so they tell afterwards which invoice ended up at which serial.
    for (qint64 s = 7; s <= 10; ++s) {
        document(s, 2, QStringLiteral("1403/05/01"), 0);
        line(s, 2, 1, first_part(), 100 * s, QStringLiteral("1403/05/01"));
        conn().exec(QStringLiteral("INSERT INTO hasab_sanad_radif (company, dabir, kharid, %1) VALUES (1, 0, ?, ?)")
                        .arg(conn().sql().quote(QStringLiteral("explain"))),
                    {s, QStringLiteral("t%1").arg(s)});
    }
    // A purchase-return voucher line naming serial 8 stays.
    conn().exec(QStringLiteral("INSERT INTO hasab_sanad_radif (company, dabir, kharid, %1) VALUES (1, 1, 8, 'r8')")
                    .arg(conn().sql().quote(QStringLiteral("explain"))));
    // Treasury links of this year follow the invoice whatever their kind; a link of an earlier
    // year stays, and one an interrupted move left at its parking value goes.
    conn().exec(QStringLiteral("DELETE FROM nagad_sanad_factor"));
    // One treasury link per entry, identified by its check number. The last field is the serial it
    // must name after the move, or null when the row has to be gone.
    const struct {
        const char* kharid;
        int year, no_sanad;
        const char* check, *after;
    } links[] = {{"10", 0, 1, "k1", "7"},   {"10", 0, 9, "k9", "7"},    {"8", 0, 12, "k12", "9"},
                 {"10", -1, 2, "old", "10"}, {"-12345", 0, 3, "parked", nullptr}};
    for (const auto& l : links)
        conn().exec(QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, kharid, number_check, year, "
                                   "no_kharid_zavlin) VALUES (1, 1, ?, ?, ?, ?, 0)"),
                    {l.no_sanad, QString::fromLatin1(l.kharid), QString::fromLatin1(l.check), l.year});
    // Moving 10 to 7 puts invoice 10 at 7 and shifts the ones in between up by one: 7 becomes 8, 8
    // becomes 9 and 9 becomes 10.
    ASSERT_TRUE(batch().move(false, purchase::kharid_final_book().move_entry, QStringLiteral("10"), QStringLiteral("7"), yes()));
    for (const auto& l : links) {
        // The serial is compared as text here, so it is trimmed in case the column pads its
        // values.
        const db::row_set k = conn().query(QStringLiteral("SELECT TRIM(kharid) FROM nagad_sanad_factor WHERE number_check = ?"),
                                           {QString::fromLatin1(l.check)});
        if (!l.after)
            EXPECT_TRUE(k.empty()) << l.check;
        else
            EXPECT_EQ(k.empty() ? QString() : k.value_at(0, 0).toString(), QString::fromLatin1(l.after)) << l.check;
    }
    const db::row_set r = conn().query(QStringLiteral("SELECT serial, fee FROM sale_book_radif ORDER BY serial"));
    ASSERT_EQ(r.record_count(), 4);
    EXPECT_EQ(r.value_at(0, 1).toLongLong(), 1000);  // invoice 10 now stands at 7
    // The old invoice 7, with its fee of 700, now stands at 8. Further down the old invoice 9,
    // with 900, is at 10.
    EXPECT_EQ(r.value_at(1, 1).toLongLong(), 700);
    EXPECT_EQ(r.value_at(3, 1).toLongLong(), 900);
    auto voucher_of = [&](const char* tag) {
        return conn().scalar(QStringLiteral("SELECT kharid FROM hasab_sanad_radif WHERE %1 = ?")
                                 .arg(conn().sql().quote(QStringLiteral("explain"))),
                             {QString::fromLatin1(tag)})
            .toLongLong();
    };
    EXPECT_EQ(voucher_of("t10"), 7);
    EXPECT_EQ(voucher_of("t7"), 8);
    // The return's voucher line has the same number in the same column as an invoice's line would,
    // and differs in dabir = 1. A move that looked at the number alone would have turned it into
    // 9.
    EXPECT_EQ(voucher_of("r8"), 8);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM kharid_carbar_control WHERE amal = 'جابجايي'")).toString(),
              QStringLiteral(" سند خريد از شماره سريال 10 به شماره سريال 7"));
    // A final invoice named in either box is refused, and so is a serial with no invoice, in the
    // purchase dialog's own words.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE serial = 9"));
    const QString final9 =
        QStringLiteral(" سريال فاكتور 9 قطعي شده ميباشد .... جابجايي در بين اسناد قطعي امكان پذير نيست ");
    const QString missing12 = QStringLiteral(" شماره سريال فاكتور  12 وجود ندارد ");
    const struct {
        const char *from, *to;
        QString said;
    } refused[] = {{"9", "7", final9}, {"7", "9", final9}, {"12", "7", missing12}, {"7", "12", missing12}};
    // The pairs are tried in both directions, so either box can hold the offending serial. From 7
    // to 12 the missing serial is reported, although the final invoice 9 lies between the two.
    for (const auto& r : refused)
        EXPECT_EQ(refusal_of([&] {
                      batch().move(false, purchase::kharid_final_book().move_entry, QString::fromLatin1(r.from),
                                   QString::fromLatin1(r.to), yes());
                  }),
                  r.said)
            << r.from << " " << r.to;
}

// Rows an earlier version's interrupted move left at its parking values (0, -9999, -12345) are
// deleted by the next move; rows of the same tables that name real invoices, other kinds or a
// return's voucher line stay.
TEST_P(kharid_final_test, a_move_deletes_what_an_interrupted_move_left_parked) {
    // Two real invoices, so the move below is an ordinary one and the clearing of parked rows
    // happens as part of it.
    for (qint64 s = 1; s <= 2; ++s) {
        document(s, 2, QStringLiteral("1403/05/01"), 0);
        line(s, 2, 1, first_part(), 100, QStringLiteral("1403/05/01"));
    }
    document(0, 2, QStringLiteral("1403/05/01"), 0);  // a parked header
    // A line belonging to the parked header, which must disappear together with it.
    line(0, 2, 1, first_part(), 100, QStringLiteral("1403/05/01"));
    document(0, 6, QStringLiteral("1403/05/01"), 0);  // a return at 0 is no parked invoice
    // The insert text holds column names, then a colon and a space, then the values in the same
    // order. The last field says whether the row must still exist after the move.
    const struct {
        const char* table;
        const char* insert;  // columns = values, company 1 added
        bool stays;
    } rows[] = {
        {"hasab_sanad_radif", "dabir, kharid: 0, -12345", false},
        {"hasab_sanad_radif", "dabir, kharid: 1, -12345", true},
        {"hasab_sanad_radif", "dabir, kharid: 0, 2", true},
        {"kharid_sanad_save", "no_sanad, sanad: 15, 0", false},
        {"kharid_sanad_save", "no_sanad, sanad: 16, 0", true},
        {"sale_book_serial", "no_sanad, serial: 2, 0", false},
        {"sale_book_serial", "no_sanad, serial: 2, 1", true},
        {"sale_sanad_add_menus", "no_sanad, factor: 2, 0", false},
        {"sale_sanad_add_menus", "no_sanad, factor: 1, 0", true},
        {"stock_book", "no_sanad, no_kharid_zavlin, kharid_zavlin, serial: 1, 0, -9999, 50", false},
        {"stock_book", "no_sanad, no_kharid_zavlin, kharid_zavlin, serial: 2, 0, -9999, 51", true},
        {"stock_book", "no_sanad, no_kharid_zavlin, kharid_zavlin, serial: 1, 0, 1, 52", true},
        {"dabir_auto_arja", "no, daftar_num: 21, -12345", false},
        {"dabir_auto_arja", "no, daftar_num: 20, -12345", true},
        {"dabir_inbox", "no, sanad: '21', -12345", false},
        {"dabir_inbox", "no, sanad: '21', 2", true},
        {"pictures", "no_sanad, sanad: 14, 0", false},
        {"pictures", "no_sanad, sanad: 25, 0", false},
        {"pictures", "no_sanad, sanad: 26, 0", false},
        {"pictures", "no_sanad, sanad: 13, 0", true},
        {"pictures", "no_sanad, sanad: 14, 1", true},
    };
    // A table occurs in several entries, so the clearing needs its own loop before the inserts. In
    // a single loop, the second entry for a table would delete the row the first had just added.
    for (const auto& r : rows) conn().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(r.table)));
    for (const auto& r : rows) {
        // Splits at the colon: "dabir, kharid: 0, 2" becomes an insert into (company, dabir,
        // kharid) with the values (1, 0, 2).
        const QStringList parts = QString::fromLatin1(r.insert).split(QStringLiteral(": "));
        conn().exec(QStringLiteral("INSERT INTO %1 (company, %2) VALUES (1, %3)")
                        .arg(QString::fromLatin1(r.table), parts[0], parts[1]));
    }
    // Counts the rows per table. The map is first filled with the table names, so a table named in
    // several entries is queried once.
    auto counts = [&] {
        std::map<QString, qint64> out;
        for (const auto& r : rows) out[QString::fromLatin1(r.table)] = 0;
        for (auto& [table, n] : out) n = count(conn(), table);
        return out;
    };
    std::map<QString, qint64> expected;
    // Entries that must go add 0, which still creates the table's key, so the map can be compared
    // whole with counts(). For pictures, five rows go in and two stay, giving 2.
    for (const auto& r : rows) expected[QString::fromLatin1(r.table)] += r.stays ? 1 : 0;
    ASSERT_TRUE(batch().move(false, purchase::kharid_final_book().move_entry, QStringLiteral("2"), QStringLiteral("1"), yes()));
    EXPECT_EQ(counts(), expected);
    // Three invoice headers existed, at 0, 1 and 2. The parked one is gone and the two real ones
    // have changed places.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 6 AND serial = 0")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("serial = 0")), 0);
    // What names the invoices moves with them: the voucher line and inbox message of 2 now name 1.
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif"), QStringLiteral("dabir = 0 AND kharid = 1")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("sanad = 1")), 1);
}

TEST_P(kharid_final_test, exchange_round_trip_appends_all_or_nothing_and_refuses_foreign_files) {
    db::connection& c = conn();
    sales::sale_invoice_context ctx;
    ctx.conn = &c;
    ctx.company = 1;
    ctx.user_serial = 7;
    ctx.user_name = QStringLiteral("كاربر");
    ctx.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE")});
    // The exchange is the one used for pro-formas; the purchase book passed in makes it work on
    // purchase invoices, with their own file names and messages.
    sales::sale_proforma_exchange x(ctx, purchase::kharid_exchange_book());
    const QString part = first_part();
    document(1, 2, QStringLiteral("1403/05/01"), 1);
    document(2, 2, QStringLiteral("1403/05/02"), 0);
    // Gives both invoices a voucher link, a receipt link and a remark, so that the imports below
    // can show which of them are carried over and which are emptied.
    c.exec(QStringLiteral("UPDATE sale_book SET hasab = 44, sanad_stock = 55, attach = 'یادداشت'"));
    line(1, 2, 1, part, 100, QStringLiteral("1403/05/01"));
    line(2, 2, 1, part, 200, QStringLiteral("1403/05/02"));
    line(2, 2, 2, part, 300, QStringLiteral("1403/05/02"));
    // An addition of 30 on invoice 2. The import must attach it to that invoice's new serial.
    c.exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (company, no_sanad, factor, serial, amount) VALUES (1, 2, 2, '1', 30)"));

    sales::proforma_export_filter all;  // no range: every purchase invoice
    const sales::proforma_exchange_set picked = x.select(all);
    ASSERT_EQ(picked.headers().record_count(), 2);
    QTemporaryDir folder;
    x.write(picked, folder.path());
    for (const char* f : {"kharid.xml", "kharid_radif.xml", "kharid_serial.xml", "kharid_add.xml"})
        EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QString::fromLatin1(f)))) << f;

    // Read back and appended after the last invoice (2): serials 3 and 4, unfinalised, remark
    // naming the old serial, links kept without `mclear`.
    const sales::proforma_exchange_set read = x.read(folder.path());
    const sales::proforma_import_outcome out = x.import_set(read, folder.path(), false, [](const QString&) { return true; });
    EXPECT_EQ(out.first, 3);
    EXPECT_EQ(out.last, 4);
    const db::row_set h = c.query(QStringLiteral("SELECT serial, final, hasab, attach FROM sale_book WHERE serial > 2 ORDER BY serial"));
    ASSERT_EQ(h.record_count(), 2);
    EXPECT_EQ(h.value_at(0, 1).toInt(), 0);
    EXPECT_EQ(h.value_at(0, 2).toLongLong(), 44);
    EXPECT_EQ(h.value_at(0, 3).toString(), QStringLiteral(" شماره سريال قبل از انتقال  1  یادداشت"));
    // Old invoice 2 had lines of 200 and 300, and both must have followed it to serial 4.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SUM(fee) FROM sale_book_radif WHERE serial = 4")).toLongLong(), 500);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT amount FROM sale_sanad_add_menus WHERE factor = 4")).toLongLong(), 30);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM kharid_carbar_control WHERE amal = 'انتقال'")).toString(),
              QStringLiteral(" انتقال اسناد خريد از شماره  3 تا شماره  4"));
    // With `mclear` the voucher and receipt links are emptied.
    x.import_set(read, folder.path(), true, [](const QString&) { return true; });
    // Serial 5 is the first invoice of this second import. The two links are added together, so a
    // kept 44 or 55 would show in the sum.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT hasab + sanad_stock FROM sale_book WHERE serial = 5")).toLongLong(), 0);

    // Taken after the two successful imports. The comparison at the end of the test uses it for
    // both refusals that follow.
    const int before = count(c, QStringLiteral("sale_book")) + count(c, QStringLiteral("sale_book_radif"));
    // An item this company does not know refuses the whole import.
    c.exec(QStringLiteral("UPDATE stock_part SET %1 = 'GONE' WHERE %1 = ?").arg(c.sql().quote(QStringLiteral("number"))), {part});
    // The set was read while the item still existed, so the refusal shows that the codes are
    // checked again at import time. The message ends with the unknown code.
    EXPECT_EQ(refusal_of([&] { x.import_set(read, folder.path(), false, [](const QString&) { return true; }); }),
              QStringLiteral(" كد كالا تعريف نشده است .... انتقال امكان پذير نميباشد ") + part);
    // A folder of pro-forma files (kind 3) is refused as foreign, in Persian, and imports nothing.
    QTemporaryDir foreign;
    for (const char* f : {"kharid.xml", "kharid_radif.xml"}) {
        const QString from = QDir(folder.path()).filePath(QString::fromLatin1(f));
        QFile in(from);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        // Changes the kind from 2 to 3 for either style of attribute quotes, so the test does not
        // depend on which one the writer uses.
        text.replace("no_sanad='2'", "no_sanad='3'").replace("no_sanad=\"2\"", "no_sanad=\"3\"");
        // The file object ends with each pass of the loop, which flushes and closes it before
        // read() opens the folder.
        QFile out_file(QDir(foreign.path()).filePath(QString::fromLatin1(f)));
        ASSERT_TRUE(out_file.open(QIODevice::WriteOnly));
        out_file.write(text);
    }
    // The refusal already comes from reading, so no import is attempted on this folder.
    EXPECT_EQ(refusal_of([&] { x.read(foreign.path()); }),
              QStringLiteral(" فايل kharid.xml فايل اطلاعات فاکتور خريد نيست و اطلاعاتي منتقل نگرديد "));
    EXPECT_EQ(count(c, QStringLiteral("sale_book")) + count(c, QStringLiteral("sale_book_radif")), before);
}

// The import stores the files as they stand when it runs, the headers in the order of their file,
// not the rows read for the preview.
TEST_P(kharid_final_test, an_import_stores_the_files_as_they_stand_in_their_order) {
    db::connection& c = conn();
    sales::sale_invoice_context ctx;
    ctx.conn = &c;
    ctx.company = 1;
    ctx.user_serial = 7;
    ctx.user_name = QStringLiteral("كاربر");
    ctx.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE")});
    sales::sale_proforma_exchange x(ctx, purchase::kharid_exchange_book());
    const QString part = first_part();
    document(1, 2, QStringLiteral("1403/05/01"), 0);
    document(2, 2, QStringLiteral("1403/05/02"), 0);
    line(1, 2, 1, part, 100, QStringLiteral("1403/05/01"));
    line(2, 2, 1, part, 200, QStringLiteral("1403/05/02"));
    QTemporaryDir folder;
    // An empty filter selects every invoice, here the two above.
    x.write(x.select({}), folder.path());
    // This set is the preview. It goes stale once the header file is rewritten below, and is
    // passed to the import in that state.
    const sales::proforma_exchange_set read = x.read(folder.path());

    // The header file is written again after the reading: the second invoice first, with a remark.
    const QString headers = QDir(folder.path()).filePath(QStringLiteral("kharid.xml"));
    std::optional<db::row_set> rows = io::read_xml_rowset(headers);
    ASSERT_TRUE(rows);
    // The position is looked up by column name. indexOf gives -1 for a missing column, so both
    // results are checked before they are used as indexes.
    const qsizetype attach = rows->columns().indexOf(QStringLiteral("attach"));
    const qsizetype serial = rows->columns().indexOf(QStringLiteral("serial"));
    ASSERT_GE(attach, 0);
    ASSERT_GE(serial, 0);
    std::vector<QVector<QVariant>> values;
    // Walks the rows backwards, which puts invoice 2 ahead of invoice 1 in the new file.
    for (int r = rows->record_count() - 1; r >= 0; --r) values.push_back(rows->row_at(r));
    ASSERT_EQ(values.size(), 2u);
    ASSERT_EQ(values[0][serial].toLongLong(), 2);
    // This remark exists in the rewritten file alone, so finding it in the database proves that
    // the import did not store the preview's rows.
    values[0][attach] = QStringLiteral("تازه");
    QFile::remove(headers);
    ASSERT_TRUE(io::write_xml_rowset(headers, db::row_set(rows->columns(), std::move(values))));

    const sales::proforma_import_outcome out = x.import_set(read, folder.path(), false, [](const QString&) { return true; });
    EXPECT_EQ(out.first, 3);
    EXPECT_EQ(out.last, 4);
    const db::row_set h =
        c.query(QStringLiteral("SELECT serial, attach FROM sale_book WHERE no_sanad = 2 AND serial > 2 ORDER BY serial"));
    ASSERT_EQ(h.record_count(), 2);
    // New serials follow the file's order: old invoice 2 comes first and becomes 3, with its old
    // serial named before the new remark.
    EXPECT_EQ(h.value_at(0, 1).toString(), QStringLiteral(" شماره سريال قبل از انتقال  2  تازه"));
    EXPECT_TRUE(h.value_at(1, 1).toString().startsWith(QStringLiteral(" شماره سريال قبل از انتقال  1")));
    // The lines find their header by its old serial, not by position. The line file was not
    // reordered, yet the 200 of old invoice 2 arrives at the new serial 3.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SUM(fee) FROM sale_book_radif WHERE no_sanad = 2 AND serial = 3")).toLongLong(),
              200);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SUM(fee) FROM sale_book_radif WHERE no_sanad = 2 AND serial = 4")).toLongLong(),
              100);

    // The additions file gone by then, or missing from the start: the question is asked, and the
    // import then fails inside its transaction as an error (the standard report), not a refusal;
    // nothing is stored.
    QFile::remove(QDir(folder.path()).filePath(QStringLiteral("kharid_add.xml")));
    // The first pass uses the set read while the additions file still existed, the second reads
    // the folder without it. Reading must therefore accept the missing file and leave the error to
    // the import.
    for (const bool from_the_start : {false, true}) {
        SCOPED_TRACE(from_the_start);
        const sales::proforma_exchange_set shown = from_the_start ? x.read(folder.path()) : read;
        bool asked = false;
        // Stays in place if nothing is thrown, so an import that goes through shows up as a wrong
        // message.
        QString failure = QStringLiteral("(imported)");
        try {
            // The assignment notes that the question was asked and is at the same time the answer
            // yes.
            x.import_set(shown, folder.path(), false, [&](const QString&) { return asked = true; });
        } catch (const refusal& r) {
            // Refusals are caught ahead of the general handler and get a prefix, so a refusal with
            // the very same words would still fail the comparison.
            failure = QStringLiteral("(refused) ") + r.message();
        } catch (const std::exception& e) {
            failure = QString::fromStdString(e.what());
        }
        EXPECT_TRUE(asked);
        EXPECT_EQ(failure, QStringLiteral(" در مسير مشخص شده  فايل kharid_add.xml  وجود ندارد "));
        // Two original invoices and the two from the successful import; neither failed pass may
        // add to them.
        EXPECT_EQ(count(c, QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2")), 4);
        // The one transfer row belongs to the successful import above.
        EXPECT_EQ(count(c, QStringLiteral("kharid_carbar_control"), QStringLiteral("amal = 'انتقال'")), 1);
    }
}

}  // namespace

// The tests above are parameterised, and they run only once the suite is instantiated with its
// backends here.
ZAVLIN_BOTH_BACKENDS(kharid_final_test);
