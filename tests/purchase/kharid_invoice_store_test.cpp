// The purchase invoice store on SQLite and PostgreSQL: what a save writes with its voucher and
// warehouse receipt, the checks and refusals before anything is written, the question for an
// invoice deleted by another user, and the delete with renumbering of every row that follows.

#include "purchase/kharid_invoice_store.h"

#include "../masterdata/masterdata_fixture.h"
#include "kharid_fixture.h"
#include "library/refusal.h"
#include "platform/db/row_set.h"
#include "purchase/kharid_pish_store.h"
#include "purchase/kharid_return_store.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

const QString deleted_question = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
const QString duplicate_factor = QStringLiteral(" شماره فاكتور براي اين خريدار تكراري ميباشد .. شماره سريال ");
const QString date_before_last =
    QStringLiteral(" تاريخ فاكتور از تاريخ آخرين فاكتور ثبت شده كوچکتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
const QString receipt_date =
    QStringLiteral(" تاريخ فاكتور از تاريخ آخرين رسيد انبار كوچکتر ميباشد .... ثبت امكان پذير نيست ");
const QString not_final_tail = QStringLiteral(" قطعي نشده است .... قطعي نمودن خودکار امکان پذير نيست ");
const QString final_refusal = QStringLiteral(" سند قطعي شده ميباشد ..... حذف امكان پذير نيست ");
const QString cash_payment_settled = QStringLiteral(" شماره سريال فاكتور خريد در سند پرداخت نقدي به شماره ");
const QString line_error = QStringLiteral("خطا در خط ");
const QString no_quantity = QStringLiteral(" تعداد خريد وارد نشده است . ");

// A service line of one at no amount, after the sample invoice's two lines.
purchase::kharid_line free_service_line() {
    purchase::kharid_line service;
    service.radif = 3;
    service.part = QStringLiteral("S");
    service.quantity = *core::quantity::from_whole(1);
    service.amount = core::money::from_rials(0);
    return service;
}
const QString no_vendor_detail = QStringLiteral(" حساب تفصيلي خريدار مشخص نشده است ");

class kharid_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kharid_test::prepare_company(conn());
    }
    purchase::kharid_invoice_store store() { return purchase::kharid_invoice_store(kharid_test::context(conn(), &w)); }
    qint64 save_new(int seed) { return kharid_test::save_new(conn(), w, kharid_test::sample_invoice(seed)); }
    purchase::kharid_save_outcome save(const purchase::kharid_invoice& inv, bool is_new = true,
                                       const documents::document_identity& loaded = {}, bool answer = true) {
        purchase::kharid_save_request r;
        r.invoice = inv;
        r.new_invoice = is_new;
        r.loaded = loaded;
        r.loaded_factor = inv.header.factor;
        r.loaded_person = inv.header.person;
        r.sum_final = inv.header.sum_amount_f;
        asked.clear();
        return store().save(r, [this, answer](const QString& q) {
            asked << q;
            return answer;
        });
    }
    purchase::kharid_delete_outcome remove(qint64 serial) {
        const auto l = store().load(serial);
        EXPECT_TRUE(l);
        purchase::kharid_delete_request r;
        r.loaded = l->identity;
        r.loaded_factor = l->invoice.header.factor;
        return store().remove(r, [](const QString&) { return true; });
    }
    void setting(const char* assignment) {
        conn().exec(
            QStringLiteral("UPDATE kharid_setup SET %1 WHERE company = 1").arg(QString::fromLatin1(assignment)));
    }
    QVariant value(const QString& sql, const db::binds& b = {}) { return conn().scalar(sql, b); }

    kharid_test::writers w;
    QStringList asked;
};

// The identity a new invoice's save answers is that of the invoice as stored, which its load
// finds and the screen keeps for its next save, for an invoice of a few lines and one of more
// lines than one insert writes; the next save under it is not refused (they are stored not final,
// which an edit needs).
TEST_P(kharid_store_test, the_identity_a_save_answers_is_the_stored_invoices) {
    setting("auto_final = 0");
    for (const int lines : {3, 150}) {
        purchase::kharid_invoice inv = kharid_test::sample_invoice(lines);
        inv.lines.push_back(free_service_line());
        while (int(inv.lines.size()) < lines) {
            purchase::kharid_line l = inv.lines.back();
            l.radif = int(inv.lines.size()) + 1;
            inv.lines.push_back(l);
        }
        const purchase::kharid_save_outcome out = save(inv);
        ASSERT_FALSE(out.refused) << lines << ": " << out.refused->message().toStdString();
        EXPECT_TRUE(out.identity.stored()) << lines;
        const auto loaded = store().load(out.serial);
        ASSERT_TRUE(loaded) << lines;
        EXPECT_EQ(loaded->identity, out.identity) << lines;

        purchase::kharid_invoice edited = loaded->invoice;
        edited.header.attach = QStringLiteral("saved again");
        const purchase::kharid_save_outcome again = save(edited, false, out.identity, false);
        EXPECT_FALSE(again.refused) << lines << ": " << (again.refused ? again.refused->message().toStdString() : "");
        EXPECT_EQ(again.serial, out.serial) << lines;
    }
}

TEST_P(kharid_store_test, a_new_invoice_is_stored_with_its_voucher_and_receipt) {
    purchase::kharid_invoice inv = kharid_test::sample_invoice(3);  // 3 A and 4 A at 1,000; tax 840
    inv.lines[0].serials = {QStringLiteral("u1;u2;u3"), QStringLiteral(";;"), QStringLiteral(";;"),
                            QStringLiteral(";;"),       QStringLiteral(";;"), {}};
    inv.lines.push_back(free_service_line());
    const purchase::kharid_save_outcome out = save(inv);
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(out.serial, 1);
    EXPECT_TRUE(out.stored_final);

    // The voucher: intermediate account, levy, tax, then the vendor's credit.
    const db::row_set v = conn().query(
        QStringLiteral("SELECT number, debit, credit, kharid FROM hasab_sanad_radif WHERE company = 1 ORDER BY radif"));
    ASSERT_EQ(v.record_count(), 4);
    EXPECT_EQ(v.value_at(0, 0).toString(), QStringLiteral("201/7001"));
    EXPECT_EQ(v.value_at(0, 1).toLongLong(), 7000);
    EXPECT_EQ(v.value_at(1, 1).toLongLong(), 630);  // 840 × 9 / 12
    EXPECT_EQ(v.value_at(2, 1).toLongLong(), 210);
    EXPECT_EQ(v.value_at(3, 0).toString(), QStringLiteral("401/6001"));
    EXPECT_EQ(v.value_at(3, 2).toLongLong(), 7840);
    EXPECT_EQ(v.value_at(3, 3).toLongLong(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT station FROM hasab_sanad WHERE company = 1")).toString(),
              QStringLiteral("سند خريد"));

    // The receipt: the two goods lines numbered from 0, the service left out, the stock raised.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book"), QStringLiteral("no_sanad = 1 AND kharid_zavlin = 1")), 1);
    const db::row_set r = conn().query(
        QStringLiteral("SELECT radif, part, CAST(i_quantity AS TEXT) FROM stock_book_radif ORDER BY radif"));
    ASSERT_EQ(r.record_count(), 2);
    EXPECT_EQ(r.value_at(1, 0).toLongLong(), 1);
    EXPECT_EQ(*core::quantity::from_db(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'A'"))),
              *core::quantity::from_whole(7));
    EXPECT_EQ(value(QStringLiteral("SELECT last_kharid FROM stock_part WHERE number = 'A'")).toLongLong(), 1000);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book_serial"), QStringLiteral("radif_sanad = 1")), 3);

    // The invoice with its links, lines, unit serials and audit rows.
    const auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    const sales::sale_invoice& h = loaded->invoice.header;
    EXPECT_EQ(h.final, 1);
    EXPECT_EQ(h.hasab, out.hasab);
    EXPECT_EQ(h.sanad_stock, 1);
    EXPECT_EQ(h.sum_arzesh.rials(), 840);
    EXPECT_EQ(h.sum_arzesh1.rials(), 630);
    ASSERT_EQ(loaded->invoice.lines.size(), 3u);
    EXPECT_EQ(loaded->invoice.lines[0].serials.serial_in, QStringLiteral("u1;u2;u3"));
    EXPECT_EQ(loaded->invoice.lines[0].sum_arzesh.rials(), 360);  // 3,000 × 12 %
    // A line without centre or project is stored with "0" for both (its receipt line with an
    // empty centre and project "0") and shown with both empty again.
    EXPECT_EQ(value(QStringLiteral("SELECT center || '/' || projeh FROM sale_book_radif WHERE company = 1 AND "
                                   "no_sanad = 2 AND radif = 1")).toString(),
              QStringLiteral("0/0"));
    EXPECT_EQ(value(QStringLiteral("SELECT center || '/' || projeh FROM stock_book_radif WHERE radif = 0")).toString(),
              QStringLiteral("/0"));
    EXPECT_EQ(loaded->invoice.lines[0].center, QString());
    EXPECT_EQ(loaded->invoice.lines[0].projeh, QString());
    EXPECT_EQ(loaded->history.size(), 1u);
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_carbar_control")), 3);  // voucher, invoice, receipt
    EXPECT_EQ(count(conn(), QStringLiteral("stock_carbar_control")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_carbar_control")), 1);
}

// The voucher cuts the ledger part of its codes by the company's accounting settings, and writes
// them uncut when the company has none.
TEST_P(kharid_store_test, the_voucher_cuts_its_codes_by_the_accounting_settings_or_not_at_all) {
    struct cut_case {
        const char* setup;  // the settings row, none when empty
        const char* number3;
        const char* number4;
    };
    const cut_case cases[] = {
        {"", "", "01"},
        {"INSERT INTO hasab_setup (col_width, company) VALUES (1, 1)", "2", "1"},
        {"INSERT INTO hasab_setup (col_width, company) VALUES (3, 1)", "201", ""},
    };
    for (const cut_case& k : cases) {
        SCOPED_TRACE(k.setup);
        for (const char* t : {"hasab_setup", "hasab_sanad_radif", "hasab_sanad", "sale_book", "sale_book_radif",
                              "sale_sanad_add_menus", "stock_book", "stock_book_radif"})
            conn().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        if (*k.setup) conn().exec(QString::fromLatin1(k.setup));
        const purchase::kharid_save_outcome out = save(kharid_test::sample_invoice(3));
        ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
        const db::row_set l = conn().query(QStringLiteral(
            "SELECT number1, number3, number4, number FROM hasab_sanad_radif WHERE company = 1 AND radif = 1"));
        ASSERT_EQ(l.record_count(), 1);
        EXPECT_EQ(l.value_at(0, 0).toString(), QStringLiteral("2"));
        EXPECT_EQ(l.value_at(0, 1).toString(), QString::fromLatin1(k.number3));
        EXPECT_EQ(l.value_at(0, 2).toString(), QString::fromLatin1(k.number4));
        EXPECT_EQ(l.value_at(0, 3).toString(), QStringLiteral("201/7001"));
    }
}

// The receipt takes the remarks, the four delivery texts and the lines' dates as the screen gave
// them, where the invoice stores them trimmed and a blank date as the empty date; it stores no
// currency rate on its lines.
TEST_P(kharid_store_test, the_receipt_takes_the_remarks_delivery_texts_and_dates_as_typed) {
    purchase::kharid_invoice inv = kharid_test::sample_invoice(3);
    sales::sale_invoice& h = inv.header;
    h.attach = QStringLiteral("  رسيد  ");
    h.num_distribute = QStringLiteral(" 12 ");
    h.name_driver = QStringLiteral(" راننده ");
    h.num_gomrok = QStringLiteral(" 34 ");
    h.car_driver = QStringLiteral(" 56 ");
    inv.lines[0].expire_date = QString();
    inv.lines[0].tolid_date = QStringLiteral("1403/01/02");
    inv.lines[1].expire_date = QStringLiteral("    /  /  ");
    inv.lines[0].dollar = *core::quantity::from_whole(5);
    inv.lines[0].no_dollar = QStringLiteral("دلار");
    inv.lines[0].dollar_convert = 42000;
    const purchase::kharid_save_outcome out = save(inv);
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();

    const db::row_set r = conn().query(QStringLiteral(
        "SELECT attach, num_distribute, name_driver, num_gomrok, car_driver FROM stock_book WHERE company = 1"));
    ASSERT_EQ(r.record_count(), 1);
    const QStringList typed{h.attach, h.num_distribute, h.name_driver, h.num_gomrok, h.car_driver};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(r.value_at(0, k).toString(), typed[k]) << k;
    const db::row_set i = conn().query(QStringLiteral(
        "SELECT attach, num_distribute, name_driver, num_gomrok, car_driver FROM sale_book WHERE company = 1"));
    ASSERT_EQ(i.record_count(), 1);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(i.value_at(0, k).toString(), typed[k].trimmed()) << "the invoice, " << k;

    const db::row_set l = conn().query(QStringLiteral(
        "SELECT expire_date, tolid_date, dollar_convert FROM stock_book_radif WHERE company = 1 ORDER BY radif"));
    ASSERT_EQ(l.record_count(), 2);
    EXPECT_EQ(l.value_at(0, 0).toString().trimmed(), QString()) << "blank (a fixed-width column pads it)";
    EXPECT_EQ(l.value_at(0, 1).toString(), QStringLiteral("1403/01/02"));
    EXPECT_EQ(l.value_at(1, 0).toString(), QStringLiteral("    /  /  "));
    EXPECT_EQ(l.value_at(0, 2).toLongLong(), 0) << "no currency rate on the receipt";
    EXPECT_EQ(value(QStringLiteral("SELECT expire_date FROM sale_book_radif WHERE company = 1 AND no_sanad = 2 AND "
                                   "radif = 1")).toString(),
              QStringLiteral("    /  /  "))
        << "the invoice's line stores the empty date";
}

// The receipt and the purchase prices it records: an item on several lines keeps the fee of its
// last line as `last_kharid` and rises `max_kharid` to its highest fee only (never lowers it); an
// item with a bill of materials is received as its parts, each at the product line's fee; a
// service records nothing. The receipt keeps a fee's decimals; the item's prices are whole rials.
TEST_P(kharid_store_test, the_receipt_records_each_items_last_and_highest_purchase_price) {
    masterdata_test::add_item(conn(), QStringLiteral("P"), QStringLiteral("محصول"));
    conn().exec(QStringLiteral("INSERT INTO stock_product (product, part, quantity, radif, company) VALUES "
                               "('P', 'B', 2, 1, 1)"));
    conn().exec(QStringLiteral("UPDATE stock_part SET max_kharid = 1500, last_kharid = 1 WHERE number = 'B'"));
    conn().exec(QStringLiteral("UPDATE stock_part SET max_kharid = 900, last_kharid = 1 WHERE number = 'S'"));
    struct line_case {
        const char* part;
        int quantity;
        const char* fee;
        qint64 amount;
    };
    const line_case lines[] = {{"A", 1, "700", 700},   {"P", 3, "1200", 3600},     {"A", 2, "1300", 2600},
                               {"S", 1, "2000", 2000}, {"A", 1, "1100.5", 1101}};
    purchase::kharid_invoice inv = kharid_test::sample_invoice(1);
    inv.lines.clear();
    qint64 total = 0;
    for (const line_case& c : lines) {
        purchase::kharid_line l;
        l.radif = int(inv.lines.size()) + 1;
        l.part = QString::fromLatin1(c.part);
        l.quantity = *core::quantity::from_whole(c.quantity);
        l.fee = *core::quantity::parse(QString::fromLatin1(c.fee));
        l.amount = core::money::from_rials(c.amount);
        total += l.amount.rials();
        inv.lines.push_back(l);
    }
    inv.header.additions.clear();
    inv.header.sum_amount = core::money::from_rials(total);
    inv.header.sum_amount_f = inv.header.sum_amount;
    const purchase::kharid_save_outcome out = save(inv);
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    ASSERT_NE(out.sanad_stock, 0);

    const db::row_set r = conn().query(
        QStringLiteral("SELECT part, CAST(i_quantity AS TEXT), fee FROM stock_book_radif ORDER BY radif, part"));
    ASSERT_EQ(r.record_count(), 4);
    const std::pair<const char*, const char*> received[] = {{"A", "700"}, {"B", "1200"}, {"A", "1300"}, {"A", "1100.5"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.value_at(i, 0).toString(), QString::fromLatin1(received[i].first)) << i;
        EXPECT_EQ(*core::quantity::from_db(r.value_at(i, 2)), *core::quantity::parse(QString::fromLatin1(received[i].second)))
            << i;
    }
    EXPECT_EQ(*core::quantity::from_db(r.value_at(1, 1)), *core::quantity::from_whole(6));  // 3 P of 2 B each

    struct price_case {
        const char* part;
        qint64 last, highest;
    };
    const price_case prices[] = {{"A", 1101, 1300}, {"B", 1200, 1500}, {"P", 0, 0}, {"S", 1, 900}};
    for (const price_case& c : prices) {
        const db::row_set p = conn().query(
            QStringLiteral("SELECT last_kharid, max_kharid FROM stock_part WHERE company = 1 AND number = ?"),
            {QString::fromLatin1(c.part)});
        ASSERT_EQ(p.record_count(), 1) << c.part;
        EXPECT_EQ(p.value_at(0, 0).toLongLong(), c.last) << c.part;
        EXPECT_EQ(p.value_at(0, 1).toLongLong(), c.highest) << c.part;
    }
}

TEST_P(kharid_store_test, refusals_write_nothing) {
    save_new(1);
    struct refusal_case {
        const char* what;
        std::function<void(purchase::kharid_invoice&)> change;
        const char* setup;
        QString message_start;
    };
    const refusal_case cases[] = {
        {"a line without quantity", [](auto& i) { i.lines[1].quantity = {}; }, nullptr,
         line_error + QStringLiteral("2")},
        {"the vendor's invoice number again", [](auto& i) { i.header.factor = QStringLiteral("F-1"); },
         "factor_repead = 1", duplicate_factor + QStringLiteral("1")},
        {"a date before the last invoice", [](auto& i) { i.header.date = QStringLiteral("1403/05/19"); },
         "control_date = 1, auto_rasead = 0", date_before_last},
        {"a date before the last receipt", [](auto& i) { i.header.date = QStringLiteral("1403/05/19"); },
         "control_date = 0, auto_rasead = 1", receipt_date},
        {"a date before the last receipt, by the warehouse settings row",
         [](auto& i) { i.header.date = QStringLiteral("1403/05/19"); }, "control_date = 0, auto_rasead = 1",
         receipt_date},
        {"a vendor without detail account", [](auto&) {}, nullptr, no_vendor_detail},
        // Several at once: the first in the order of the checks refuses.
        {"a vendor without detail account, a date before the last receipt",
         [](auto& i) { i.header.date = QStringLiteral("1403/05/19"); }, "control_date = 0, auto_rasead = 1",
         no_vendor_detail},
        {"the vendor's invoice number again, a vendor without detail account, a date before the last receipt",
         [](auto& i) {
             i.header.factor = QStringLiteral("F-1");
             i.header.date = QStringLiteral("1403/05/19");
         },
         "factor_repead = 1", duplicate_factor + QStringLiteral("1")},
    };
    for (const refusal_case& c : cases) {
        if (c.setup) setting(c.setup);
        if (QString::fromLatin1(c.what).contains(QLatin1String("settings row")))
            conn().exec(QStringLiteral("INSERT INTO stock_setup (company, control_date, anbar_gardan) VALUES (1, 1, 0)"));
        if (QString::fromLatin1(c.what).contains(QLatin1String("detail")))
            conn().exec(QStringLiteral("UPDATE file_person SET hasab = '' WHERE serial = '2001'"));
        purchase::kharid_invoice inv = kharid_test::sample_invoice(2);
        c.change(inv);
        const purchase::kharid_save_outcome out = save(inv);
        ASSERT_TRUE(out.refused) << c.what;
        EXPECT_TRUE(out.refused->message().startsWith(c.message_start))
            << c.what << ": " << out.refused->message().toStdString();
        EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1) << c.what;
        EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif")), 2) << c.what;
        EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), 1) << c.what;
    }
}

// A line with a quantity or an amount but no item is refused naming its row, on the invoice, the
// return and the received pro-forma alike, and nothing is written: the totals count the line
// while the save would store only the lines with an item. A row with nothing in it is no line.
TEST_P(kharid_store_test, a_line_with_an_amount_but_no_item_is_refused_naming_it) {
    const QString no_item_on_line_3 = QStringLiteral("خطا در خط 3\r\r كالا وارد نشده است ");
    const auto yes = [](const QString&) { return true; };
    const auto save_as = [&](const char* document, const purchase::kharid_invoice& inv) {
        if (document == std::string_view("return")) {
            purchase::kharid_return_save_request r;
            r.ret.document = inv;
            r.ret.old_year = true;
            r.sum_final = inv.header.sum_amount_f;
            return purchase::kharid_return_store(kharid_test::context(conn(), &w)).save(r, yes);
        }
        if (document == std::string_view("pro-forma")) {
            purchase::kharid_pish_save_request r;
            r.doc = inv;
            return purchase::kharid_pish_store(kharid_test::context(conn(), &w)).save(r, yes);
        }
        return save(inv);
    };
    struct line_case {
        const char* what;
        const char* quantity;
        qint64 amount;
    };
    const line_case cases[] = {{"an amount alone", nullptr, 500}, {"a quantity alone", "2", 0},
                               {"both", "2", 500}};
    for (const char* document : {"invoice", "return", "pro-forma"}) {
        for (const line_case& c : cases) {
            SCOPED_TRACE(std::string(document) + ": " + c.what);
            purchase::kharid_invoice inv = kharid_test::sample_invoice(1);
            purchase::kharid_line bare;
            bare.radif = 3;
            if (c.quantity) bare.quantity = *core::quantity::parse(QString::fromLatin1(c.quantity));
            bare.amount = core::money::from_rials(c.amount);
            inv.lines.push_back(bare);
            const purchase::kharid_save_outcome out = save_as(document, inv);
            ASSERT_TRUE(out.refused);
            EXPECT_EQ(out.refused->message(), no_item_on_line_3);
            EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
            EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif")), 0);
        }
    }
    purchase::kharid_invoice with_blank_row = kharid_test::sample_invoice(1);
    with_blank_row.lines.push_back(purchase::kharid_line{});
    with_blank_row.lines.back().radif = 3;
    const purchase::kharid_save_outcome out = save(with_blank_row);
    EXPECT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif")), 2);
}

// An invoice without its nature is refused; on a company that has no purchase nature yet, the
// refusal says where natures are defined.
TEST_P(kharid_store_test, a_missing_nature_says_where_natures_are_defined) {
    const QString no_nature = QStringLiteral(" ماهيت فاكتور وارد نشده است ") + QStringLiteral("\r\r") +
                              QStringLiteral("  ثبت امكان پذير نيست ");
    const QString where = QStringLiteral(
        " ماهيت اسناد خريد تعريف نشده است . از منوي خريد و تداركات ، اطلاعات پايه خريد ، تعريف ماهيت اسناد انبار تعريف نماييد ");
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_in_out")});
    purchase::kharid_invoice inv = kharid_test::sample_invoice(1);
    inv.header.in_out.clear();
    purchase::kharid_save_outcome out = save(inv);
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), no_nature + QStringLiteral("\r\r") + where);
    conn().exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES (1, 'خريد داخلي', 1)"));
    out = save(inv);
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), no_nature);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
}

// A clerk without the right to change or to delete purchase documents writes no invoice, return
// or quotation, whatever his screen let him press; one with the other right is refused all the same.
TEST_P(kharid_store_test, purchase_documents_are_saved_and_deleted_only_with_their_rights) {
    save_new(1);
    const auto clerk = [&](const char* right) {
        purchase::kharid_invoice_context x = kharid_test::context(conn(), &w);
        x.rights = rights_guard({QLatin1String(right)});
        return x;
    };
    const purchase::kharid_invoice_context may_delete = clerk("MENU_KHARID_DELETEABLE");
    const purchase::kharid_invoice_context may_save = clerk("MENU_KHARID_UPDATEABLE");
    const auto yes = [](const QString&) { return true; };
    purchase::kharid_delete_request first;
    first.loaded = store().load(1)->identity;
    first.loaded_factor = QStringLiteral("F-1");
    const std::vector<std::pair<const char*, std::function<std::optional<refusal>()>>> writes = {
        {"new invoice",
         [&] {
             purchase::kharid_save_request r;
             r.invoice = kharid_test::sample_invoice(2);
             r.sum_final = r.invoice.header.sum_amount_f;
             return purchase::kharid_invoice_store(may_delete).save(r, yes).refused;
         }},
        {"changed invoice",
         [&] {
             purchase::kharid_save_request r;
             r.invoice = store().load(1)->invoice;
             r.invoice.header.factor = QStringLiteral("F-9");
             r.new_invoice = false;
             r.loaded = first.loaded;
             r.sum_final = r.invoice.header.sum_amount_f;
             return purchase::kharid_invoice_store(may_delete).save(r, yes).refused;
         }},
        {"deleted invoice", [&] { return purchase::kharid_invoice_store(may_save).remove(first, yes).refused; }},
        {"new return",
         [&] {
             purchase::kharid_return_save_request r;
             r.ret.document = kharid_test::sample_invoice(1);
             return purchase::kharid_return_store(may_delete).save(r, yes).refused;
         }},
        {"new quotation",
         [&] {
             purchase::kharid_pish_save_request r;
             r.doc = kharid_test::sample_invoice(3);
             return purchase::kharid_pish_store(may_delete).save(r, yes).refused;
         }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        const std::optional<refusal> refused = write();
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
        EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
        EXPECT_EQ(store().load(1)->invoice.header.factor, QStringLiteral("F-1"));
    }
}

// What a new invoice's checks and postings read counts only where the settings ask for it: the
// vendor's number again is saved while numbers are not checked, a vendor without detail account
// while no voucher is written, a date before the last receipt while no receipt is; a product is
// received as its parts, or as itself under the setting `product`, and a service's bill of
// materials receives nothing.
TEST_P(kharid_store_test, a_new_invoice_takes_of_its_reads_only_what_its_settings_ask) {
    save_new(1);
    masterdata_test::add_item(conn(), QStringLiteral("P"), QStringLiteral("محصول"));
    conn().exec(QStringLiteral("INSERT INTO stock_product (product, part, quantity, radif, company) VALUES "
                               "('P', 'B', 2, 1, 1), ('S', 'B', 5, 1, 1)"));
    const QString detail = value(QStringLiteral("SELECT hasab FROM file_person WHERE serial = '2001'")).toString();
    struct setting_case {
        const char* what;
        const char* setup;
        bool without_detail;
        const char* date;
        bool final, voucher;
        const char* received;  // the receipt's lines, part:quantity in their order; null for no receipt
    };
    const setting_case cases[] = {
        {"numbers not checked", "factor_repead = 0", false, "1403/05/20", true, true, "B:4 A:3"},
        {"products received as themselves", "product = 1", false, "1403/05/20", true, true, "P:2 A:3"},
        {"no voucher", "auto_hasab = 0", true, "1403/05/20", true, false, "B:4 A:3"},
        {"no receipt", "auto_rasead = 0", false, "1403/05/19", true, true, nullptr},
        // Last: an invoice not final keeps every later one from being stored final.
        {"not stored final", "auto_final = 0", true, "1403/05/20", false, false, nullptr},
    };
    for (const setting_case& c : cases) {
        SCOPED_TRACE(c.what);
        setting("factor_repead = 0, product = 0, control_date = 0, auto_final = 1, auto_hasab = 1, auto_rasead = 1");
        setting(c.setup);
        conn().exec(QStringLiteral("UPDATE file_person SET hasab = ? WHERE serial = '2001'"),
                    {c.without_detail ? QString() : detail});
        purchase::kharid_invoice inv = kharid_test::sample_invoice(2);  // 2 and 3 at 1,000
        inv.header.factor = QStringLiteral("F-1");
        inv.header.date = QString::fromLatin1(c.date);
        inv.lines[0].part = QStringLiteral("P");
        inv.lines.push_back(free_service_line());
        const purchase::kharid_save_outcome out = save(inv);
        ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
        EXPECT_EQ(out.stored_final, c.final);
        EXPECT_EQ(out.hasab != 0, c.voucher);
        ASSERT_EQ(out.sanad_stock != 0, c.received != nullptr);
        if (!c.received) continue;
        const db::row_set r = conn().query(QStringLiteral("SELECT part, i_quantity FROM stock_book_radif WHERE "
                                                          "company = 1 AND no_sanad = 1 AND serial = ? ORDER BY radif"),
                                           {out.sanad_stock});
        QStringList received;
        for (int i = 0; i < r.record_count(); ++i)
            received << r.value_at(i, 0).toString().trimmed() + QLatin1Char(':') +
                            core::quantity::from_db(r.value_at(i, 1))->format(0, false);
        EXPECT_EQ(received.join(QLatin1Char(' ')), QString::fromLatin1(c.received));
    }
}

// One screen's store saves under the settings as they stand at each save: a check or a posting
// turned on since its last save applies to the next one, one turned off no longer does.
TEST_P(kharid_store_test, a_setting_changed_between_two_saves_of_one_store_applies_at_once) {
    save_new(1);
    purchase::kharid_invoice_store one = store();
    setting("control_date = 0");
    const auto save_again = [&](const char* setup, const char* date) {
        setting(setup);
        purchase::kharid_invoice inv = kharid_test::sample_invoice(2);
        inv.header.factor = QStringLiteral("F-1");
        inv.header.date = QString::fromLatin1(date);
        purchase::kharid_save_request r;
        r.invoice = inv;
        r.new_invoice = true;
        r.sum_final = inv.header.sum_amount_f;
        return one.save(r, [](const QString&) { return true; });
    };
    struct step {
        const char* setup;
        const char* date;
        QString refused_with;  // empty: saved
        bool received;
    };
    const step steps[] = {
        {"factor_repead = 0, auto_rasead = 0", "1403/05/19", {}, false},
        {"factor_repead = 1, auto_rasead = 0", "1403/05/20", duplicate_factor + QStringLiteral("1"), false},
        {"factor_repead = 0, auto_rasead = 1", "1403/05/19", receipt_date, false},
        {"factor_repead = 0, auto_rasead = 1", "1403/05/20", {}, true},
        {"factor_repead = 0, auto_rasead = 0", "1403/05/19", {}, false},
    };
    for (const step& st : steps) {
        SCOPED_TRACE(std::string(st.setup) + " " + st.date);
        const purchase::kharid_save_outcome out = save_again(st.setup, st.date);
        if (st.refused_with.isEmpty()) {
            ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
            EXPECT_EQ(out.sanad_stock != 0, st.received);
        } else {
            ASSERT_TRUE(out.refused);
            EXPECT_TRUE(out.refused->message().startsWith(st.refused_with)) << out.refused->message().toStdString();
        }
    }
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 4);
}

// A company without a purchase settings row is given one with the defaults by its first save.
TEST_P(kharid_store_test, a_save_makes_the_missing_settings_row) {
    conn().exec(QStringLiteral("DELETE FROM kharid_setup WHERE company = 1"));
    const purchase::kharid_save_outcome out = save(kharid_test::sample_invoice(1));
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_setup")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
}

TEST_P(kharid_store_test, an_earlier_open_invoice_stops_automatic_finalising) {
    save_new(1);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0"));
    const purchase::kharid_save_outcome out = save(kharid_test::sample_invoice(2));
    ASSERT_FALSE(out.refused);
    ASSERT_EQ(out.notices.size(), 1);
    EXPECT_EQ(out.notices[0], QStringLiteral(" شماره سريال خريد 1") + not_final_tail);
    EXPECT_FALSE(out.stored_final);
    EXPECT_EQ(out.hasab, 0);
    EXPECT_EQ(out.sanad_stock, 0);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book")), 1);
}

// The item list's stamp moves with every save: one that writes a receipt, one without, an edit.
TEST_P(kharid_store_test, every_save_moves_the_item_list_stamp) {
    auto stamp = [this] {
        return value(QStringLiteral("SELECT CAST(date_time AS TEXT) FROM tables_status WHERE "
                                    "lower(table_name) = 'stock_part' AND company = 1"))
            .toString();
    };
    save_new(1);
    QString last = stamp();
    ASSERT_FALSE(last.isEmpty());
    setting("auto_rasead = 0");
    const purchase::kharid_save_outcome without_receipt = save(kharid_test::sample_invoice(2));
    ASSERT_TRUE(without_receipt.saved());
    EXPECT_EQ(without_receipt.sanad_stock, 0);
    EXPECT_GT(stamp(), last) << "a save without receipt";
    last = stamp();
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE serial = 1"));
    const auto stored = store().load(1);
    ASSERT_TRUE(stored);
    purchase::kharid_invoice edited = stored->invoice;
    edited.header.attach = QStringLiteral("ویرایش");
    const purchase::kharid_save_outcome edit = save(edited, false, stored->identity);
    ASSERT_TRUE(edit.saved()) << (edit.refused ? edit.refused->message().toStdString() : std::string());
    EXPECT_NE(edit.sanad_stock, 0);
    EXPECT_GT(stamp(), last) << "an edit of an invoice with its receipt";
}

TEST_P(kharid_store_test, an_invoice_moved_by_a_delete_is_saved_in_place_and_one_deleted_asks) {
    setting("auto_final = 0");
    save_new(1);
    save_new(2);
    const auto second = store().load(2);
    ASSERT_TRUE(second);
    ASSERT_TRUE(remove(1).deleted);  // another user's delete moves invoice 2 to serial 1

    // Found where it stands now and written there, without a question.
    purchase::kharid_invoice edited = second->invoice;
    edited.header.attach = QStringLiteral("ویرایش");
    const purchase::kharid_save_outcome moved = save(edited, false, second->identity, false);
    ASSERT_FALSE(moved.refused);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(moved.serial, 1);
    EXPECT_FALSE(moved.stored_as_new);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
    EXPECT_EQ(store().load(1)->invoice.header.attach, QStringLiteral("ویرایش"));

    // Deleted itself: asked; "no" writes nothing, "yes" stores the screen as a new invoice.
    const auto shown = store().load(1);
    ASSERT_TRUE(remove(1).deleted);
    edited = shown->invoice;
    const purchase::kharid_save_outcome refused = save(edited, false, shown->identity, false);
    EXPECT_EQ(asked, QStringList{deleted_question});
    EXPECT_EQ(refused.serial, 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
    const purchase::kharid_save_outcome again = save(edited, false, shown->identity, true);
    ASSERT_FALSE(again.refused);
    EXPECT_EQ(again.serial, 1);
    EXPECT_TRUE(again.stored_as_new);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
}

// Another user (or a review's reply) changed the invoice where it stands: it is not gone, so the
// save offers no copy as a new invoice; it is refused and nothing is written.
TEST_P(kharid_store_test, an_edit_of_an_invoice_changed_meanwhile_is_refused_without_asking) {
    setting("auto_final = 0");
    save_new(1);
    const auto shown = store().load(1);
    ASSERT_TRUE(shown);
    conn().exec(QStringLiteral("UPDATE sale_book SET attach = 'ديگري' WHERE no_sanad = 2 AND serial = 1"));

    purchase::kharid_invoice edited = shown->invoice;
    edited.header.attach = QStringLiteral("روي صفحه");
    const purchase::kharid_save_outcome out = save(edited, false, shown->identity, true);
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), QStringLiteral(" سند فوق پس از فراخواني توسط كاربران ديگر تغيير كرده است . لطفا "
                                                     "سند را مجددا فراخواني نماييد "));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
    EXPECT_EQ(store().load(1)->invoice.header.attach, QStringLiteral("ديگري"));
}

// A final invoice is refused by the save itself, and the voucher and receipt links are the
// posting's: a save keeps the stored ones unless the user may change links.
TEST_P(kharid_store_test, a_final_invoice_is_not_rewritten_and_links_follow_the_link_right) {
    save_new(1);  // stored final, posted to a voucher and a receipt
    const qint64 voucher = value(QStringLiteral("SELECT hasab FROM sale_book WHERE no_sanad = 2 AND serial = 1")).toLongLong();
    const qint64 receipt =
        value(QStringLiteral("SELECT sanad_stock FROM sale_book WHERE no_sanad = 2 AND serial = 1")).toLongLong();
    ASSERT_NE(voucher, 0);
    ASSERT_NE(receipt, 0);
    auto shown = store().load(1);
    ASSERT_TRUE(shown);
    const QStringList before = test_db::snapshot(conn());
    purchase::kharid_invoice edited = shown->invoice;
    edited.header.attach = QStringLiteral("بازنويسي");
    const purchase::kharid_save_outcome refused = save(edited, false, shown->identity);
    ASSERT_TRUE(refused.refused);
    EXPECT_EQ(refused.refused->message(), QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
    EXPECT_EQ(test_db::snapshot(conn()), before);

    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 2 AND serial = 1"));
    const auto save_links = [&](bool may_link) {
        purchase::kharid_invoice_context x = kharid_test::context(conn(), &w);
        if (may_link) x.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_ARTABAT_UPDATEABLE")});
        const auto l = store().load(1);
        purchase::kharid_save_request r;
        r.invoice = l->invoice;
        r.invoice.header.hasab = voucher + 50;
        r.invoice.header.sanad_stock = 0;
        r.new_invoice = false;
        r.loaded = l->identity;
        r.loaded_factor = l->invoice.header.factor;
        r.loaded_person = l->invoice.header.person;
        r.sum_final = l->invoice.header.sum_amount_f;
        return purchase::kharid_invoice_store(x).save(r, [](const QString&) { return false; });
    };
    const auto links = [&] {
        return std::pair{value(QStringLiteral("SELECT hasab FROM sale_book WHERE no_sanad = 2 AND serial = 1")).toLongLong(),
                         value(QStringLiteral("SELECT sanad_stock FROM sale_book WHERE no_sanad = 2 AND serial = 1")).toLongLong()};
    };
    ASSERT_FALSE(save_links(false).refused);
    EXPECT_EQ(links(), std::pair(voucher, receipt));
    ASSERT_FALSE(save_links(true).refused);
    EXPECT_EQ(links(), std::pair(voucher + 50, qint64(0)));
}

TEST_P(kharid_store_test, a_delete_renumbers_every_row_that_follows) {
    setting("auto_final = 0");
    for (int s = 1; s <= 3; ++s) save_new(s);
    for (qint64 s = 1; s <= 3; ++s) {
        conn().exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif) VALUES (1, ?, 25, 1)"), {s});
        conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (company, no, daftar_num) VALUES (1, 21, ?)"), {s});
        conn().exec(QStringLiteral("INSERT INTO hasab_sanad_radif (company, serial, radif, kharid, dabir, debit) "
                                   "VALUES (1, 9, ?, ?, 0, 5)"),
                    {s, s});
    }
    conn().exec(
        QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, kharid, company, year, "
                       "no_kharid_zavlin) VALUES (57, 2, '3', 1, 0, 0)"));
    // A link of a treasury kind other than the four is no row a delete moves.
    conn().exec(
        QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, kharid, company, year, "
                       "no_kharid_zavlin) VALUES (58, 9, '3', 1, 0, 0)"));
    const purchase::kharid_delete_outcome out = remove(2);
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(out.show_serial, 2);
    EXPECT_EQ(store().load(2)->invoice.header.factor, QStringLiteral("F-3"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("sanad = 3")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("pictures")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_arja"), QStringLiteral("daftar_num = 2")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_sanad_save"), QStringLiteral("sanad = 3")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT kharid FROM nagad_sanad_factor WHERE serial = 57")).toString().trimmed(),
              QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT kharid FROM nagad_sanad_factor WHERE serial = 58")).toString().trimmed(),
              QStringLiteral("3"));
    conn().exec(QStringLiteral("DELETE FROM nagad_sanad_factor WHERE serial = 58"));
    // The deleted invoice's voucher line stays, unlinked; the later one follows.
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif"), QStringLiteral("kharid = 0")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif"), QStringLiteral("kharid = 2")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT attach FROM kharid_carbar_control WHERE amal = 'حذف'")).toString(),
              QStringLiteral(" فاكتور خريد به شماره سريال  2و شماره فاکتور F-2"));

    // A settled invoice and a final one are refused; deleting the last shows the one before.
    const purchase::kharid_delete_outcome settled = remove(2);
    ASSERT_TRUE(settled.refused);
    EXPECT_EQ(settled.refused->message(), cash_payment_settled + QStringLiteral(" 57 وارد شده است ") +
                                              QStringLiteral("\r\r") + QStringLiteral(" حذف امكان پذير نيست "));
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE serial = 1"));
    EXPECT_EQ(remove(1).refused->message(), final_refusal);
    conn().exec(QStringLiteral("DELETE FROM nagad_sanad_factor"));
    const purchase::kharid_delete_outcome last = remove(2);
    EXPECT_TRUE(last.deleted);
    EXPECT_EQ(last.show_serial, 1);
}

TEST_P(kharid_store_test, a_save_failing_at_its_audit_row_leaves_nothing) {
    kharid_test::refuse_invoice_audit_row(conn());
    EXPECT_ANY_THROW(save(kharid_test::sample_invoice(1)));
    for (const char* t : {"sale_book", "sale_book_radif", "sale_sanad_add_menus", "hasab_sanad", "hasab_sanad_radif",
                          "stock_book", "stock_book_radif", "kharid_sanad_save"})
        EXPECT_EQ(count(conn(), QString::fromLatin1(t)), 0) << t;
    EXPECT_EQ(*core::quantity::from_db(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'A'"))),
              core::quantity());
}

// Four clients saving invoices with their vouchers and receipts at once: every invoice, voucher
// and receipt gets its own serial, and the invoice serials stay dense.
TEST_P(kharid_store_test, concurrent_saves_get_distinct_dense_serials) {
    constexpr int clients = 4, each = 6;
    const std::vector<QString> errors = test_db::run_clients(database(), clients, [&](int t, db::connection& c) {
        kharid_test::writers mine;
        purchase::kharid_invoice_store s(kharid_test::context(c, &mine));
        for (int i = 0; i < each; ++i) {
            purchase::kharid_save_request r;
            r.invoice = kharid_test::sample_invoice(100 + t * each + i);  // a number of its own
            r.new_invoice = true;
            r.sum_final = r.invoice.header.sum_amount_f;
            const purchase::kharid_save_outcome out = s.save(r, [](const QString&) { return true; });
            if (out.refused) return out.refused->message();
        }
        return QString();
    });
    for (const QString& e : errors) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    const db::row_set rs =
        conn().query(QStringLiteral("SELECT serial FROM sale_book WHERE company = 1 AND no_sanad = 2 ORDER BY serial"));
    ASSERT_EQ(rs.record_count(), clients * each);
    for (int i = 0; i < rs.record_count(); ++i) EXPECT_EQ(rs.value_at(i, 0).toLongLong(), i + 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 2")), 2 * clients * each);
    for (const char* t : {"hasab_sanad", "stock_book"}) {
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT serial) FROM %1").arg(QString::fromLatin1(t))).toInt(),
                  clients * each)
            << t;
    }
    // Each invoice points at a receipt and a voucher of its own.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT sanad_stock) FROM sale_book WHERE no_sanad = 2")).toInt(),
              clients * each);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT hasab) FROM sale_book WHERE no_sanad = 2")).toInt(),
              clients * each);
}

ZAVLIN_BOTH_BACKENDS(kharid_store_test);

}  // namespace
