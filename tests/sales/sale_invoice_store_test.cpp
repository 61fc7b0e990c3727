// The sales invoice store on SQLite and PostgreSQL: what the save writes, its refusals and its
// question, the voucher and stock slip written with a new final invoice, and the delete with
// renumbering. The tax of a line is a table of hand-computed cases.

#include "sales/sale_invoice_store.h"
#include "sales/sale_pos_store.h"

#include <tuple>

#include "../documents/sale_invoice_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "platform/db/row_set.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_writing.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

core::money rials(qint64 n) {
    return core::money::from_rials(n);
}
core::rate percent(const char* p) {
    return *core::rate::parse(QString::fromLatin1(p));
}

// The texts of the messages, as the user sees them.
const QString deleted_question = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
const QString duplicate_number = QStringLiteral(" شماره فاكتور تكراري ميباشد .. شماره سريال ");
const QString duplicate_taxid = QStringLiteral(" شماره مالياتي تكراري ميباشد .. شماره سريال ");
const QString date_before_last =
    QStringLiteral(" تاريخ فاكتور از تاريخ آخرين فاكتور ثبت شده كوچکتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
const QString date_before_last_slip = QStringLiteral(" تاريخ فاكتور از تاريخ آخرين حواله انبار كوچکتر ميباشد ") +
                                      "\r\r" + QStringLiteral(" ثبت امكان پذير نيست ");
const QString previous_date_later = QStringLiteral(" تاريخ سند قبلي بزرگتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
const QString next_number_lower =
    QStringLiteral(" شماره فاكتور سند بعدي كوچکتر ميباشد ... ترتيب شماره فاكتور بايد رعايت گردد.. ");
const QString not_final_notice_tail = QStringLiteral(" قطعي نشده است .... قطعي نمودن خودکار امکان پذير نيست ");
const QString final_refusal = QStringLiteral(" سند قطعي شده ميباشد ..... حذف امكان پذير نيست ");
const QString controlled_refusal = QStringLiteral(" سند تاييد كنترل شده است .... حذف امكان پذير نيست ");
const QString cheque_settled = QStringLiteral(" شماره فاكتور فروش در سند دريافت چک به شماره ");

// ---- The tax of a line (no database) ----

struct line_tax_case {
    const char* what;
    qint64 amount, takhfif, other_additions, sum_amount;
    const char* marker;  // sample2
    bool rounding;
    qint64 share, levy, tax;
    const char* code;
};

TEST(sale_invoice_writing, line_tax_by_marker) {
    const line_tax_case cases[] = {
        {"company rate with a share of the additions", 10000, 0, 1000, 20000, "1", true, 500, 315, 630, "9"},
        {"company rate, no invoice total", 10000, 0, 1000, 0, "1", true, 0, 300, 600, "9"},
        {"own rate 5", 1000, 100, 0, 0, "-5", true, 0, 0, 45, "5"},
        {"own rate, half to even", 1010, 0, 0, 0, "-5", true, 0, 0, 50, "5"},
        {"own rate, half to even upward", 1030, 0, 0, 0, "-5", true, 0, 0, 52, "5"},
        {"own rate cut down", 1030, 0, 0, 0, "-5", false, 0, 0, 51, "5"},
        {"own rate with decimals", 1000, 0, 0, 0, "-1.5", true, 0, 0, 15, "1.5"},
        {"untaxed", 1000, 0, 500, 1000, "0", true, 0, 0, 0, "0"},
        {"a deduction cuts down below zero", -1010, 0, 0, 0, "-5", false, 0, 0, -51, "5"},
    };
    for (const auto& c : cases) {
        sales::sale_invoice_line l;
        l.amount = rials(c.amount);
        l.takhfif = rials(c.takhfif);
        l.sample2 = *core::rate::parse(QString::fromLatin1(c.marker));
        const sales::line_tax t = sales::work_out_line_tax(l, {percent("3"), percent("6")}, rials(c.other_additions),
                                                           rials(c.sum_amount), c.rounding);
        EXPECT_EQ(t.share.rials(), c.share) << c.what;
        EXPECT_EQ(t.levy.rials(), c.levy) << c.what;
        EXPECT_EQ(t.tax.rials(), c.tax) << c.what;
        EXPECT_EQ(t.code_arzesh, percent(c.code)) << c.what;
    }
}

TEST(sale_invoice_writing, written_values_of_the_header_and_lines) {
    sales::sale_invoice s = sale_test::sample_invoice(1);
    s.factor = QStringLiteral("00123");
    s.person_name.clear();             // no buyer chosen: no code written
    s.shoab = QStringLiteral(" 1 2");  // blanks dropped, padded to four
    s.lines[0].expire_date = QStringLiteral("0000/00/00");
    s.lines[1].dollar_convert = 42;                                   // no currency amount: no rate
    s.lines.insert(s.lines.begin() + 1, sales::sale_invoice_line{});  // a blank row keeps its number
    s.lines[1].radif = 2;
    s.lines[1].takhfif = rials(7);  // a blank row's discount still counts
    s.lines[2].radif = 3;
    // Tax rows of 940 against the lines' tax of 90 + 180: the header takes the lines' tax.
    s.additions.front().amount = rials(940);
    sales::sale_invoice_addition carriage;
    carriage.serial = QStringLiteral("2");
    carriage.name = QStringLiteral("حمل");  // an amount of 0
    s.additions.push_back(carriage);
    s.sum_amount_f = rials(3940);
    const sales::sale_invoice w =
        sales::written_invoice(s, true, true, QStringLiteral("کاربر"), {percent("3"), percent("6")}, true);
    EXPECT_EQ(w.factor, QStringLiteral("123"));
    EXPECT_EQ(w.person, QString());
    EXPECT_EQ(w.person_atabar, QStringLiteral("1001"));  // a new invoice's credit person is its buyer code
    EXPECT_EQ(w.shoab, QStringLiteral("0012"));
    EXPECT_EQ(w.final, 1);
    ASSERT_EQ(w.lines.size(), 2u);
    EXPECT_EQ(w.lines[0].radif, 1);
    EXPECT_EQ(w.lines[1].radif, 3);
    EXPECT_EQ(w.lines[0].expire_date, sales::empty_date());
    EXPECT_EQ(w.lines[1].dollar_convert, 0);
    EXPECT_EQ(w.lines[0].sum_arzesh.rials(), 90);
    EXPECT_EQ(w.lines[1].sum_arzesh.rials(), 180);
    EXPECT_EQ(w.sum_takhfif.rials(), 7);
    ASSERT_EQ(w.additions.size(), 1u);  // an addition of 0 is not written
    EXPECT_EQ(w.sum_arzesh.rials(), 270);
    EXPECT_EQ(w.amount_arzesh.rials(), 270);
    EXPECT_EQ(w.sum_arzesh1.rials(), 313);  // 940 × 3 / 9, the fraction dropped
    EXPECT_EQ(w.sum_arzesh2.rials(), 626);
    EXPECT_EQ(w.sum_amount_f.rials(), 3940 + 270 - 940);
}

// ---- The store ----

class sale_invoice_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sale_test::prepare_company(conn());
    }
    sales::sale_invoice_store store() { return sales::sale_invoice_store(sale_test::context(conn(), &writers)); }
    qint64 save_new(int seed) { return sale_test::save_new(conn(), writers, sale_test::sample_invoice(seed)); }
    void setting(const char* assignment) {
        conn().exec(QStringLiteral("UPDATE sale_setup SET %1 WHERE company = 1").arg(QString::fromLatin1(assignment)));
    }
    sales::save_outcome save_edit(const sales::loaded_invoice& l, const std::function<bool(const QString&)>& ask) {
        sales::save_request r;
        r.invoice = l.invoice;
        r.new_invoice = false;
        r.loaded = l.identity;
        r.loaded_factor = l.invoice.factor;
        r.loaded_taxid = l.invoice.taxid;
        return store().save(r, ask);
    }
    sales::save_outcome save(const sales::sale_invoice& inv) {
        sales::save_request r;
        r.invoice = inv;
        return store().save(r, [](const QString&) { return true; });
    }
    QString text(const char* sql, const db::binds& b = {}) {
        return conn().scalar(QString::fromUtf8(sql), b).toString();
    }

    sale_test::writers writers;
};

// An item's expiry dates with their stock: one row per date and final state, the stock of final
// warehouse documents or of the others (the other column 0), or the final stock alone, where a date found only on documents not final is not
// listed. A cancelled document counts in neither.
TEST_P(sale_invoice_store_test, an_items_expiry_dates_with_their_final_and_other_stock) {
    for (const auto& [serial, final, batel] : {std::tuple{1, 1, 0}, std::tuple{2, 0, 0}, std::tuple{3, 1, 1}})
        conn().exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, final, batel, company) VALUES (?, 1, ?, ?, 1)"),
                    {serial, final, batel});
    for (const auto& [serial, in, out, date] :
         {std::tuple{1, 5, 0, "1404/01/01"}, std::tuple{1, 0, 2, "1404/01/01"}, std::tuple{2, 4, 0, "1405/01/01"},
          std::tuple{2, 1, 0, "1404/01/01"}, std::tuple{3, 9, 0, "1404/01/01"}})
        conn().exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, radif, part, i_quantity, o_quantity, "
                                   "expire_date, company) VALUES (?, 1, 1, 'P', ?, ?, ?, 1)"),
                    {serial, in, out, QString::fromLatin1(date)});
    auto listed = [](const db::row_set& r, bool reserved) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i)
            out << r.value_at(i, QStringLiteral("expire_date")).toString().trimmed() + u' ' +
                       QString::number(r.value_at(i, QStringLiteral("f_quantity")).toDouble()) +
                       (reserved ? u' ' + QString::number(r.value_at(i, QStringLiteral("quantity")).toDouble()) : QString());
        return out.join(QStringLiteral("; "));
    };
    EXPECT_EQ(listed(sales::item_expiry_list(conn(), 1, QStringLiteral("P")), true),
              QStringLiteral("1404/01/01 0 1; 1404/01/01 3 0; 1405/01/01 0 4"));
    EXPECT_EQ(listed(sales::item_expiry_list(conn(), 1, QStringLiteral("P"), true), false), QStringLiteral("1404/01/01 3"));
}

TEST_P(sale_invoice_store_test, new_invoice_posts_its_voucher_and_slip_and_logs) {
    sales::sale_invoice inv = sale_test::sample_invoice(2);
    for (int line = 0; line < 2; ++line) {
        sales::sale_invoice_serial u;
        u.radif_sale = line;
        u.radif = 1;
        u.part = QStringLiteral("P");
        u.serial_in = line == 0 ? QStringLiteral("A") : QStringLiteral("B");
        inv.serials.push_back(u);
    }
    // The slip takes the remarks and the lines' dates as typed; the invoice stores them cleaned.
    inv.attach = QStringLiteral(" شرح ");
    inv.lines[0].expire_date = inv.lines[0].tolid_date = QString();
    const sales::save_outcome out = save(inv);
    ASSERT_TRUE(out.saved());
    EXPECT_EQ(text("SELECT attach FROM stock_book WHERE company = 1 AND serial = ?", {out.sanad_stock}),
              QStringLiteral(" شرح "));
    EXPECT_EQ(text("SELECT attach FROM sale_book WHERE company = 1 AND serial = 1"), QStringLiteral("شرح"));
    EXPECT_EQ(text("SELECT expire_date FROM stock_book_radif WHERE serial = ? AND no_sanad = 2 AND radif = 0",
                   {out.sanad_stock})
                  .trimmed(),
              QString());
    EXPECT_EQ(text("SELECT tolid_date FROM stock_book_radif WHERE serial = ? AND no_sanad = 2 AND radif = 0",
                   {out.sanad_stock})
                  .trimmed(),
              QString());
    EXPECT_EQ(text("SELECT expire_date FROM sale_book_radif WHERE serial = 1 AND radif = 1"),
              QStringLiteral("    /  /  "));
    EXPECT_EQ(out.serial, 1);
    EXPECT_EQ(out.factor, QStringLiteral("1"));
    EXPECT_TRUE(out.stored_final);
    ASSERT_NE(out.hasab, 0);
    ASSERT_NE(out.sanad_stock, 0);
    EXPECT_EQ(text("SELECT hasab FROM sale_book WHERE company = 1 AND serial = 1").toLongLong(), out.hasab);
    EXPECT_EQ(text("SELECT paygir FROM hasab_sanad WHERE company = 1").toLongLong(), out.hasab);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif"), QStringLiteral("sale <> 1")), 0);
    EXPECT_EQ(text("SELECT kharid_zavlin FROM stock_book WHERE company = 1 AND serial = ?", {out.sanad_stock}), "1");
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("sanad = 1 AND no_sanad = 20")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = 'انتقال'")), 2);
    EXPECT_EQ(text("SELECT attach FROM sale_carbar_control WHERE amal = 'درج'"),
              QStringLiteral(" فاكتور فروش به شماره سريال  1 و شماره فاکتور 1"));

    // The units come back on their lines.
    const auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->invoice.serials.size(), 2u);
    EXPECT_EQ(loaded->invoice.serials[1].serial_in, QStringLiteral("B"));
    EXPECT_EQ(loaded->invoice.serials[1].radif_sale, 1);
    EXPECT_EQ(loaded->invoice.person_name, QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(loaded->history.size(), 1u);
}

// What the save reads before the numbering lock (on PostgreSQL beside the first reads of the
// checks, as made from the invoice handed in) follows the invoice as the checks leave it: checks
// that change the buyer post the voucher to the new buyer's account, checks that leave it post to
// the one handed in, and checks that refuse write nothing and leave the connection reading as
// before.
TEST_P(sale_invoice_store_test, the_reads_before_the_lock_follow_the_invoice_the_checks_leave) {
    db::connection& c = conn();
    c.exec(
        QStringLiteral("INSERT INTO file_person (serial, family, name, hasab, company) VALUES ('1002', 'دوم', "
                       "'خريدار', '5002', 1)"));
    struct checks_case {
        const char* what;
        const char* buyer;    // the buyer the checks leave; null: the checks refuse
        const char* account;  // the detail account of the voucher's buyer line
    };
    const checks_case cases[] = {
        {"checks that read and change nothing", nullptr, "5001"},
        {"checks that change the buyer", "1002", "5002"},
        {"checks that refuse", "", ""},
    };
    qint64 saved = 0;
    for (const checks_case& k : cases) {
        SCOPED_TRACE(k.what);
        const qint64 vouchers_before = count(c, QStringLiteral("hasab_sanad"), QStringLiteral("1 = 1"));
        sales::save_request r;
        r.invoice = sale_test::sample_invoice(3);
        r.checks = [&](sales::sale_invoice& inv) {
            // A read of the checks' own, as the checks of the screen read the items.
            EXPECT_EQ(c.query(QStringLiteral("SELECT hasab FROM file_person WHERE company = ? AND serial = ?"),
                              {1, inv.person})
                          .value_at(0, 0)
                          .toString()
                          .trimmed(),
                      QStringLiteral("5001"));
            if (k.buyer && QString::fromLatin1(k.buyer).isEmpty()) throw refusal(QStringLiteral("نه"));
            if (k.buyer) inv.person = QString::fromLatin1(k.buyer);
        };
        const sales::save_outcome out = store().save(r, [](const QString&) { return true; });
        if (QString::fromLatin1(k.account).isEmpty()) {
            EXPECT_FALSE(out.saved());
            EXPECT_EQ(count(c, QStringLiteral("hasab_sanad"), QStringLiteral("1 = 1")), vouchers_before);
            EXPECT_EQ(c.query(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE company = ?"), {1})
                          .value_at(0, 0)
                          .toLongLong(),
                      saved);
            continue;
        }
        ASSERT_TRUE(out.saved()) << (out.refused ? out.refused->message().toStdString() : std::string());
        ++saved;
        ASSERT_NE(out.hasab, 0);
        ASSERT_NE(out.sanad_stock, 0);
        EXPECT_EQ(text("SELECT number5 FROM hasab_sanad_radif h WHERE h.company = 1 AND h.sale = ? AND h.debit > 0 "
                       "AND h.serial = (SELECT serial FROM hasab_sanad WHERE company = 1 AND paygir = ?)",
                       {out.serial, out.hasab})
                      .trimmed(),
                  QString::fromLatin1(k.account));
        EXPECT_EQ(text("SELECT person FROM sale_book WHERE company = 1 AND serial = ?", {out.serial}).trimmed(),
                  QString::fromLatin1(k.buyer ? k.buyer : "1001"));
    }
    // A save after them reads as before.
    EXPECT_NE(save_new(4), 0);
}

// The identity a save answers is that of the invoice as stored, which a later read finds and the
// screen keeps for its next save: a new invoice, one of more lines than one insert writes, one
// whose caller changes its header inside the save, and a stored one saved again. The next save
// under that identity is not refused as changed by another user.
TEST_P(sale_invoice_store_test, the_identity_a_save_answers_is_the_stored_invoices) {
    struct identity_case {
        const char* what;
        int lines;
        bool header_changed_within;
        bool saved_again;
    };
    const identity_case cases[] = {
        {"a new invoice", 2, false, false},
        {"a new invoice of many lines", 150, false, false},
        {"a new invoice whose caller changes its header", 2, true, false},
        {"a stored invoice saved again", 2, false, true},
    };
    setting("auto_final = 0");  // stored not final, which an edit needs
    int seed = 0;
    for (const identity_case& c : cases) {
        sales::sale_invoice inv = sale_test::sample_invoice(++seed);
        while (int(inv.lines.size()) < c.lines) {
            sales::sale_invoice_line l = inv.lines.back();
            l.radif = int(inv.lines.size()) + 1;
            inv.lines.push_back(l);
        }
        sales::save_request r;
        r.invoice = inv;
        if (c.header_changed_within)
            r.within = [](db::connection& cn, qint64 serial) {
                cn.exec(QStringLiteral("UPDATE sale_book SET attach = 'changed with the save' WHERE company = 1 AND "
                                       "no_sanad = 1 AND serial = ?"),
                        {serial});
            };
        sales::save_outcome out = store().save(r, [](const QString&) { return true; });
        ASSERT_TRUE(out.saved()) << c.what;
        if (c.saved_again) {
            const auto loaded = store().load(out.serial);
            ASSERT_TRUE(loaded) << c.what;
            sales::loaded_invoice edited = *loaded;
            edited.invoice.attach = QStringLiteral("edited");
            out = save_edit(edited, [](const QString&) { return false; });
            ASSERT_TRUE(out.saved()) << c.what;
        }
        if (c.header_changed_within) {
            EXPECT_EQ(text("SELECT attach FROM sale_book WHERE company = 1 AND no_sanad = 1 AND serial = ?", {out.serial}),
                      QStringLiteral("changed with the save"))
                << c.what;
        }
        EXPECT_TRUE(out.identity.stored()) << c.what;
        EXPECT_EQ(out.identity, store().identity(out.serial)) << c.what;
        const auto loaded = store().load(out.serial);
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(loaded->identity, out.identity) << c.what;

        // The screen saves again under the identity it kept.
        sales::loaded_invoice kept = *loaded;
        kept.identity = out.identity;
        kept.invoice.attach = QStringLiteral("saved again");
        const sales::save_outcome next = save_edit(kept, [](const QString&) { return false; });
        EXPECT_TRUE(next.saved()) << c.what << ": " << (next.refused ? next.refused->message().toStdString() : "");
        EXPECT_EQ(next.serial, out.serial) << c.what;
    }
}

TEST_P(sale_invoice_store_test, an_earlier_invoice_not_final_stops_the_automatic_posting) {
    ASSERT_EQ(save_new(1), 1);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE serial = 1"));
    const sales::save_outcome out = save(sale_test::sample_invoice(2));
    ASSERT_TRUE(out.saved());
    ASSERT_EQ(out.notices.size(), 1);
    EXPECT_EQ(out.notices[0], QStringLiteral(" شماره فاکتور ") + "1" + not_final_notice_tail);
    EXPECT_FALSE(out.stored_final);
    EXPECT_EQ(out.hasab, 0);
    EXPECT_EQ(out.sanad_stock, 0);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), 1);
}

TEST_P(sale_invoice_store_test, order_and_duplicate_checks) {
    ASSERT_EQ(save_new(1), 1);
    ASSERT_EQ(save_new(2), 2);
    conn().exec(QStringLiteral("UPDATE sale_book SET taxid = 'T-9' WHERE serial = 2"));
    setting("factor_tolid = 0, factor_repead = 1");

    struct check_case {
        const char* what;
        QString factor, date, taxid;
        QString message, focus;
        bool slip_dates = false;  // the stock setting that keeps invoices after the last slip
    };
    const check_case cases[] = {
        {"dated before the last stock slip", "7", "1403/05/19", "", date_before_last_slip, "", true},
        {"number used before", "2", "1403/05/20", "", duplicate_number + "2", "mfactor"},
        {"tax number used before", "7", "1403/05/20", "T-9", duplicate_taxid + "2", "mtaxid"},
        {"dated before the last invoice", "7", "1403/05/19", "", date_before_last, "MDATE"},
        // Several at once: the first in the order of the checks refuses.
        {"number and tax number used before", "2", "1403/05/20", "T-9", duplicate_number + "2", "mfactor"},
        {"dated before the last invoice, number used before", "2", "1403/05/19", "T-9", date_before_last, "MDATE"},
    };
    for (const auto& c : cases) {
        sales::sale_invoice inv = sale_test::sample_invoice(3);
        inv.factor = c.factor;
        inv.date = c.date;
        inv.taxid = c.taxid;
        conn().exec(QStringLiteral("UPDATE stock_setup SET control_date = ?"), {c.slip_dates ? 1 : 0});
        const sales::save_outcome out = save(inv);
        ASSERT_TRUE(out.refused) << c.what;
        EXPECT_EQ(out.refused->message(), c.message) << c.what;
        EXPECT_EQ(out.refused->focus(), c.focus) << c.what;
    }
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 2);

    // An edited invoice keeps its place between its neighbours (taken back first: final ones are
    // not saved).
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0"));
    auto first = store().load(1);
    ASSERT_TRUE(first);
    first->invoice.factor = QStringLiteral("5");
    auto out = save_edit(*first, [](const QString&) { return true; });
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), next_number_lower);
    auto second = store().load(2);
    second->invoice.date = QStringLiteral("1403/05/01");
    out = save_edit(*second, [](const QString&) { return true; });
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), previous_date_later);
}

// The number the system gives a new invoice is 1 more than the largest stored, whichever invoice
// holds it and whether the numbers follow the serials or not: the number of the last invoice may
// be lower, after a cash-desk sale (numbered by its serial) or with numbers stored before they
// had to follow the serials. The number given is never one stored, duplicates refused or not.
TEST_P(sale_invoice_store_test, a_given_number_follows_the_largest_stored) {
    for (int seed = 1; seed <= 2; ++seed) ASSERT_EQ(save_new(seed), seed);
    // A cash-desk sale after them, serial 3 and number 3, of goods on a final receipt.
    conn().exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, stock, final, batel, company) VALUES "
                               "(1, 1, '1', 1, 0, 1)"));
    conn().exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, part, i_quantity, o_quantity, "
                               "quantity, company) VALUES (1, 1, 'P', 100, 0, 100, 1)"));
    sales::pos_sale sale;
    sale.date = QStringLiteral("1403/05/20");
    sale.person = QStringLiteral("1001");
    sale.stock = QStringLiteral("1");
    sale.center = QStringLiteral("01");
    sale.person_name = sale.stock_name = sale.center_name = QStringLiteral("نمونه");
    sale.rows = {{QStringLiteral("6260001"), QStringLiteral("P"), QStringLiteral("كالا"), QStringLiteral("1000"), {}, {}}};
    const sales::pos_save_outcome cash =
        sales::sale_pos_store(sale_test::context(conn(), &writers)).save({sale, true, {}}, {});
    ASSERT_EQ(cash.serial, 3);
    ASSERT_EQ(cash.factor, QStringLiteral("3"));
    struct number_case {
        const char* what;
        QString first, second;  // the numbers of invoices 1 and 2
        int control_factor, factor_repead;
        QString given;
    };
    const number_case cases[] = {
        {"numbers ahead of the cash desk's, duplicates refused", "4", "5", 1, 1, "6"},
        {"numbers ahead of the cash desk's, duplicates allowed", "4", "5", 1, 0, "6"},
        {"the largest before a lower one", "9", "4", 1, 1, "10"},
        {"the largest in blanks, with leading zeros", " 0012 ", "4", 1, 1, "13"},
        {"letters after a number: not a number", "12x", "4", 1, 1, "5"},
        {"the cash-desk sale the largest", "1", "2", 1, 1, "4"},
        {"numbers that need not follow the serials", "6", "9", 0, 1, "10"},
    };
    for (const auto& c : cases) {
        conn().exec(QStringLiteral("UPDATE sale_setup SET control_factor = ?, factor_repead = ? WHERE company = 1"),
                    {c.control_factor, c.factor_repead});
        for (const auto& [serial, number] : {std::pair{1, c.first}, std::pair{2, c.second}})
            conn().exec(QStringLiteral("UPDATE sale_book SET factor = ? WHERE company = 1 AND no_sanad = 1 AND "
                                       "serial = ?"),
                        {number, serial});
        const sales::save_outcome out = save(sale_test::sample_invoice(4));
        ASSERT_TRUE(out.saved()) << c.what << (out.refused ? out.refused->message().toStdString() : std::string());
        EXPECT_EQ(out.serial, 4) << c.what;
        EXPECT_EQ(out.factor, c.given) << c.what;
        EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 1 AND factor = '%1'").arg(c.given)),
                  1)
            << c.what;
        conn().exec(QStringLiteral("DELETE FROM sale_book WHERE company = 1 AND no_sanad = 1 AND serial = 4"));
    }
}

// A number typed with leading zeros is stored as a number, checked against the stored numbers as
// one, and shown as typed in the audit rows of the invoice, its voucher and its slip.
TEST_P(sale_invoice_store_test, a_number_typed_with_leading_zeros_is_stored_as_a_number_and_logged_as_typed) {
    setting("factor_tolid = 0, factor_repead = 1");
    sales::sale_invoice inv = sale_test::sample_invoice(1);
    inv.factor = QStringLiteral("007");
    const sales::save_outcome out = save(inv);
    ASSERT_TRUE(out.saved()) << (out.refused ? out.refused->message().toStdString() : std::string());
    EXPECT_EQ(text("SELECT factor FROM sale_book WHERE serial = 1"), QStringLiteral("7"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("attach LIKE '%007%'")), 3);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_carbar_control"), QStringLiteral("attach LIKE '%007%'")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_carbar_control"), QStringLiteral("attach LIKE '%007%'")), 1);
    inv = sale_test::sample_invoice(2);
    inv.factor = QStringLiteral("0007");
    const sales::save_outcome again = save(inv);
    ASSERT_TRUE(again.refused);
    EXPECT_EQ(again.refused->message(), duplicate_number + "1");
    // Thousands separators and Persian digits, as the number box takes them, are read whole.
    const std::pair<QString, QString> typed[] = {{QStringLiteral("1,234"), QStringLiteral("1234")},
                                                 {QStringLiteral("۲٬۵۰۰"), QStringLiteral("2500")}};
    int serial = 2;
    for (const auto& [as_typed, stored] : typed) {
        SCOPED_TRACE(as_typed.toStdString());
        inv = sale_test::sample_invoice(serial);
        inv.factor = as_typed;
        const sales::save_outcome grouped = save(inv);
        ASSERT_TRUE(grouped.saved()) << (grouped.refused ? grouped.refused->message().toStdString() : std::string());
        EXPECT_EQ(text("SELECT factor FROM sale_book WHERE serial = ?", {serial}), stored);
        ++serial;
    }
}

// A read that fails among those made under the numbering lock leaves nothing of the save, and
// the next save numbers on from the last stored invoice.
TEST_P(sale_invoice_store_test, a_failed_read_under_the_numbering_lock_leaves_nothing_written) {
    ASSERT_EQ(save_new(1), 1);
    const qint64 vouchers = count(conn(), QStringLiteral("hasab_sanad"));
    conn().exec(QStringLiteral("ALTER TABLE sale_book RENAME COLUMN taxid TO taxid_gone"));
    sales::sale_invoice inv = sale_test::sample_invoice(2);
    inv.taxid = QStringLiteral("T-1");
    EXPECT_THROW(save(inv), db::db_error);
    EXPECT_EQ(conn().transaction_depth(), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), vouchers);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = 'درج'")), 1);
    conn().exec(QStringLiteral("ALTER TABLE sale_book RENAME COLUMN taxid_gone TO taxid"));
    const sales::save_outcome out = save(inv);
    ASSERT_TRUE(out.saved());
    EXPECT_EQ(out.serial, 2);
    EXPECT_EQ(text("SELECT taxid FROM sale_book WHERE company = 1 AND serial = 2"), QStringLiteral("T-1"));
}

TEST_P(sale_invoice_store_test, an_edit_keeps_its_serial_and_the_columns_of_other_subsystems) {
    ASSERT_EQ(save_new(1), 1);
    conn().exec(QStringLiteral("UPDATE sale_book SET porsant1 = 77, final = 0 WHERE serial = 1"));
    auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    loaded->invoice.attach = QStringLiteral("ويرايش شده");
    loaded->invoice.lines.pop_back();
    const auto out = save_edit(*loaded, [](const QString&) { return true; });
    ASSERT_TRUE(out.saved());
    EXPECT_EQ(out.serial, 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif")), 1);
    EXPECT_EQ(text("SELECT attach FROM sale_book WHERE serial = 1"), QStringLiteral("ويرايش شده"));
    EXPECT_EQ(text("SELECT porsant1 FROM sale_book WHERE serial = 1"), "77");
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), 1);  // an edit posts nothing again
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("sanad = 1 AND amal = 'ثبت'")), 1);
}

// Another user deleted an invoice below the one on the screen, which moved it down one serial.
// The save finds it there and writes it in place without asking; only an invoice that is gone
// asks whether the screen is to be stored as a new one, and "no" writes nothing.
TEST_P(sale_invoice_store_test, a_screen_holding_a_moved_invoice_saves_it_where_it_stands_now) {
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(save_new(seed), seed);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0"));  // taken back: final ones are not saved
    auto shown = store().load(2);
    ASSERT_TRUE(shown);
    shown->invoice.attach = QStringLiteral("روي صفحه");
    const auto remove = [&](int serial) {
        conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE serial = ?"), {serial});
        sales::delete_request del;
        del.loaded = store().identity(serial);
        del.loaded_factor = conn().scalar(QStringLiteral("SELECT factor FROM sale_book WHERE serial = ?"), {serial})
                                .toString()
                                .trimmed();
        ASSERT_TRUE(store().remove(del, [](const QString&) { return true; }).deleted);
    };
    remove(1);
    const QString third_attach = text("SELECT attach FROM sale_book WHERE serial = 2");

    QStringList asked;
    const auto ask = [&](const QString& q) {
        asked << q;
        return false;
    };
    auto out = save_edit(*shown, ask);
    ASSERT_TRUE(out.saved());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(out.serial, 1);
    EXPECT_EQ(text("SELECT attach FROM sale_book WHERE serial = 1"), QStringLiteral("روي صفحه"));
    EXPECT_EQ(text("SELECT attach FROM sale_book WHERE serial = 2"), third_attach);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 2);
    EXPECT_EQ(text("SELECT hasab FROM sale_book WHERE serial = 1").toLongLong(), shown->invoice.hasab);

    // Gone altogether (the last invoice deleted): asked, and nothing is written.
    shown = store().load(2);
    ASSERT_TRUE(shown);
    remove(2);
    out = save_edit(*shown, ask);
    EXPECT_FALSE(out.saved());
    EXPECT_FALSE(out.refused);
    EXPECT_EQ(asked, QStringList{deleted_question});
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
    EXPECT_EQ(text("SELECT attach FROM sale_book WHERE serial = 1"), QStringLiteral("روي صفحه"));
}

TEST_P(sale_invoice_store_test, a_delete_in_the_middle_renumbers_numbers_links_and_settlements) {
    for (int seed = 1; seed <= 4; ++seed) ASSERT_EQ(save_new(seed), seed);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE serial = 2"));
    conn().exec(
        QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, zavlin, year, no_kharid_zavlin, company) "
                       "VALUES (50, 1, '4', 0, 0, 1), (51, 1, '1', 0, 0, 1)"));
    const qint64 slip_of_2 = text("SELECT sanad_stock FROM sale_book WHERE serial = 2").toLongLong();
    sales::delete_request del;
    del.loaded = store().identity(2);
    del.loaded_factor = QStringLiteral("2");
    QStringList asked;
    const auto out = store().remove(del, [&](const QString& q) {
        asked << q;
        return true;
    });
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    ASSERT_TRUE(out.deleted);
    EXPECT_EQ(out.show_serial, 2);
    EXPECT_EQ(asked.size(), 1);

    const db::row_set rows = conn().query(QStringLiteral("SELECT serial, factor FROM sale_book ORDER BY serial"));
    ASSERT_EQ(rows.record_count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.value_at(i, 0).toLongLong(), i + 1);
        EXPECT_EQ(rows.value_at(i, 1).toString().trimmed(), QString::number(i + 1));
    }
    EXPECT_EQ(text("SELECT zavlin FROM nagad_sanad_factor WHERE serial = 50"), "3");
    EXPECT_EQ(text("SELECT zavlin FROM nagad_sanad_factor WHERE serial = 51"), "1");
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("serial = 4")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), 4);  // the vouchers stay, unlinked
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif"), QStringLiteral("sale = 4")), 0);
    EXPECT_EQ(text("SELECT kharid_zavlin FROM stock_book WHERE serial = ?", {slip_of_2}), "0");
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("sanad = 4")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = 'حذف'")), 1);
}

TEST_P(sale_invoice_store_test, delete_refusals) {
    ASSERT_EQ(save_new(1), 1);
    setting("control_green = 1");
    // The marks are the stored invoice's (the screen's boxes show them; the cash desk has none).
    auto attempt = [&](bool control_mark) {
        conn().exec(QStringLiteral("UPDATE sale_book SET control_red = ?"), {control_mark ? 1 : 0});
        sales::delete_request del;
        del.loaded = store().identity(1);
        del.loaded_factor = QStringLiteral("1");
        return store().remove(del, [](const QString&) { return true; });
    };
    auto out = attempt(false);
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), final_refusal);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0"));
    out = attempt(true);
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), controlled_refusal);
    conn().exec(
        QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, zavlin, year, no_kharid_zavlin, company) "
                       "VALUES (61, 3, '1', 0, 0, 1)"));
    out = attempt(false);
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), cheque_settled + "61" + QStringLiteral(" وارد شده است ") + "\r\r" +
                                          QStringLiteral(" حذف امكان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
}

// Saving needs the right to change sales documents and deleting the right to delete them,
// checked by the store whatever the screen shows; a refused write leaves everything as it was.
// The save itself refuses a final invoice, for a caller that runs no checks too, and writes the
// voucher and slip links only for a user who may change links: anyone else's save keeps the
// stored ones, and his new invoice links to nothing until its own posting.
TEST_P(sale_invoice_store_test, a_final_invoice_is_not_rewritten_and_links_follow_the_link_right) {
    ASSERT_EQ(save_new(1), 1);  // stored final, posted to a voucher and a slip
    const qint64 voucher = text("SELECT hasab FROM sale_book WHERE serial = 1").toLongLong();
    const qint64 slip = text("SELECT sanad_stock FROM sale_book WHERE serial = 1").toLongLong();
    ASSERT_NE(voucher, 0);
    ASSERT_NE(slip, 0);
    sales::sale_invoice_context clerk = sale_test::context(conn(), &writers);
    clerk.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
    const auto save_as = [&](const sales::sale_invoice_context& ctx, const sales::loaded_invoice& l) {
        sales::save_request r;
        r.invoice = l.invoice;
        r.new_invoice = false;
        r.loaded = l.identity;
        r.loaded_factor = l.invoice.factor;
        r.loaded_taxid = l.invoice.taxid;
        return sales::sale_invoice_store(ctx).save(r, [](const QString&) { return true; });
    };
    auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    loaded->invoice.attach = QStringLiteral("بازنويسي");
    loaded->invoice.final = 0;
    const QStringList before = test_db::snapshot(conn());
    for (const sales::sale_invoice_context& ctx : {clerk, sale_test::context(conn(), &writers)}) {
        const sales::save_outcome out = save_as(ctx, *loaded);
        ASSERT_TRUE(out.refused);
        EXPECT_EQ(out.refused->message(), QStringLiteral(" سند قطعي شده ميباشد ") + "\r\r" + QStringLiteral(" ثبت امكان پذير نيست "));
        EXPECT_EQ(test_db::snapshot(conn()), before);
    }

    // Taken back, it is saved; the clerk's links typed on the screen are not written.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE serial = 1"));
    loaded = store().load(1);
    loaded->invoice.hasab = voucher + 50;
    loaded->invoice.sanad_stock = 0;
    ASSERT_TRUE(save_as(clerk, *loaded).saved());
    EXPECT_EQ(text("SELECT hasab FROM sale_book WHERE serial = 1").toLongLong(), voucher);
    EXPECT_EQ(text("SELECT sanad_stock FROM sale_book WHERE serial = 1").toLongLong(), slip);
    // A user who may change links writes them.
    loaded = store().load(1);
    loaded->invoice.hasab = voucher + 50;
    loaded->invoice.sanad_stock = 0;
    ASSERT_TRUE(save_as(sale_test::context(conn(), &writers), *loaded).saved());
    EXPECT_EQ(text("SELECT hasab FROM sale_book WHERE serial = 1").toLongLong(), voucher + 50);
    EXPECT_EQ(text("SELECT sanad_stock FROM sale_book WHERE serial = 1").toLongLong(), 0);
    // A new invoice of the clerk, not posted, links to nothing.
    setting("auto_final = 0");
    sales::save_request fresh;
    fresh.invoice = sale_test::sample_invoice(2);
    fresh.invoice.hasab = voucher;
    fresh.invoice.sanad_stock = slip;
    const sales::save_outcome added = sales::sale_invoice_store(clerk).save(fresh, [](const QString&) { return true; });
    ASSERT_TRUE(added.saved());
    EXPECT_EQ(text("SELECT hasab + sanad_stock FROM sale_book WHERE serial = ?", {added.serial}).toLongLong(), 0);
}

// A user who may not change linked documents deletes no invoice with a voucher or a slip, from
// whichever screen: the links are read from the stored invoice, not taken from the request (the
// cash desk's carries none).
TEST_P(sale_invoice_store_test, a_restricted_user_deletes_no_linked_invoice_from_the_cash_desk) {
    ASSERT_EQ(save_new(1), 1);  // stored final, posted to a voucher and a slip
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0"));
    sales::sale_invoice_context ctx = sale_test::context(conn(), &writers);
    ctx.no_linked_changes = true;
    const QString tail = QStringLiteral("\r\r") + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    const std::pair<const char*, QString> cases[] = {
        {"", QStringLiteral(" سند مالي مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست ") + tail},
        {"hasab = 0", QStringLiteral(" حواله انبار مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست ") + tail},
    };
    for (const auto& [change, message] : cases) {
        if (*change) conn().exec(QStringLiteral("UPDATE sale_book SET %1").arg(QString::fromLatin1(change)));
        sales::delete_request del;  // as the cash desk fills it
        del.loaded = store().identity(1);
        del.loaded_factor = QStringLiteral("1");
        const QStringList before = test_db::snapshot(conn());
        const sales::delete_outcome out = sales::sale_pos_store(ctx).remove(del, [](const QString&) { return true; });
        ASSERT_TRUE(out.refused) << change;
        EXPECT_EQ(out.refused->message(), message) << change;
        EXPECT_EQ(test_db::snapshot(conn()), before) << change;
    }
    conn().exec(QStringLiteral("UPDATE sale_book SET sanad_stock = 0"));
    sales::delete_request del;
    del.loaded = store().identity(1);
    del.loaded_factor = QStringLiteral("1");
    EXPECT_TRUE(sales::sale_pos_store(ctx).remove(del, [](const QString&) { return true; }).deleted);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
}

TEST_P(sale_invoice_store_test, saves_and_deletes_need_their_rights) {
    ASSERT_EQ(save_new(1), 1);
    const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    auto with = [&](const char* right) {
        sales::sale_invoice_context ctx = sale_test::context(conn(), &writers);
        ctx.rights = rights_guard({QString::fromLatin1(right)});
        return sales::sale_invoice_store(ctx);
    };
    sales::save_request r;
    r.invoice = sale_test::sample_invoice(2);
    r.new_invoice = true;
    auto saved = with("MENU_SALE_DELETEABLE").save(r, [](const QString&) { return true; });
    ASSERT_TRUE(saved.refused);
    EXPECT_EQ(saved.refused->message(), no_right);
    sales::delete_request del;
    del.loaded = store().identity(1);
    del.loaded_factor = QStringLiteral("1");
    auto deleted = with("MENU_SALE_UPDATEABLE").remove(del, [](const QString&) { return true; });
    ASSERT_TRUE(deleted.refused);
    EXPECT_EQ(deleted.refused->message(), no_right);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = 'حذف'")), 0);
}

ZAVLIN_BOTH_BACKENDS(sale_invoice_store_test);

}  // namespace
