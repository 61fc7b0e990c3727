// The pro-forma store on SQLite and PostgreSQL beyond the document contract: its terms and links
// survive an edit, the refusals of a delete, and the conversion into sales invoices through the
// invoice store (totals kept, the pro-forma linked in the same transaction, a failing conversion
// leaving nothing).

#include "sales/sale_proforma_store.h"

#include <functional>

#include "../documents/sale_invoice_fixture.h"
#include "../documents/sale_proforma_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "platform/db/row_set.h"
#include "sales/sale_proforma_checks.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_proforma_queries.h"
#include "sales/sale_invoice_writing.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

// The texts of the messages, as the user sees them.
const QString final_no_delete = QStringLiteral("سند قطعي شده ميباشد ..... حذف امكان پذير نيست");
const QString controlled_no_delete = QStringLiteral("سند تاييد كنترل شده است .... حذف امكان پذير نيست");
const QString final_no_save = QStringLiteral("سند قطعي شده ميباشد .... ثبت امكان پذير نيست");
const QString not_final = QStringLiteral(" پيش فاكتور فروش غير قطعي ميباشد ");
const QString conversion_refused = QStringLiteral(" صدور فاكتور فروش امكان پذير نميباشد شماره سريال ");
const QString no_credit = QStringLiteral("اعتبار لازم وجود ندارد ... ثبت امکان پذير نيست");
const QString controlled_no_save = QStringLiteral("سند تاييد كنترل شده است .... ثبت امكان پذير نيست");
const QString no_agent = QStringLiteral("نام نماينده فروش مشخص نشده است ..... ثبت امكان پذير نيست");
const QString no_centre = QStringLiteral("مركز مشخص نشده است ..... مركز بايد مشخص گردد");
const QString no_characteristic =
    QStringLiteral("خطا در خط 1\nمشخصه وارد نشده است اجبار در ورود مشخصه وجود دارد");

class sale_proforma_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The line table as a live database has it: SQLite keeps quantity and fee as decimal text.
        masterdata_test::create_upgraded_table(conn(), QStringLiteral("sale_book_radif"));
        proforma_test::prepare_company(conn());
    }
    sales::sale_proforma_store store() { return sales::sale_proforma_store(sale_test::context(conn(), &writers)); }
    qint64 save_new(int seed) { return proforma_test::save_new(conn(), proforma_test::sample(seed)); }
    void finalise(qint64 serial) {
        conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE company = 1 AND no_sanad = 3 AND serial = ?"),
                    {serial});
    }
    QString text(const char* sql, const db::binds& b = {}) { return conn().scalar(QString::fromUtf8(sql), b).toString(); }
    // A final receipt of `quantity` of the item "P" into warehouse 1.
    void stock_in(int quantity) {
        const qint64 serial = conn().scalar(QStringLiteral("SELECT COALESCE(MAX(serial), 0) + 1 FROM stock_book WHERE "
                                                           "company = 1 AND no_sanad = 1")).toLongLong();
        conn().exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, stock, final, batel, company) VALUES "
                                   "(?, 1, '1', 1, 0, 1)"),
                    {serial});
        conn().exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, part, i_quantity, o_quantity, "
                                   "quantity, company) VALUES (?, 1, 'P', ?, 0, ?, 1)"),
                    {serial, quantity, quantity});
    }

    sale_test::writers writers;
};

// The extremes of one kind of document: every one, or the final ones alone; nothing for none.
TEST_P(sale_proforma_store_test, the_extremes_of_a_kind_every_one_or_the_final_ones) {
    for (const auto& [serial, date, final, factor] :
         {std::tuple{2, "1403/02/10", 1, "7"}, std::tuple{5, "1403/01/05", 0, "12"}, std::tuple{9, "1403/03/01", 1, "x"},
          std::tuple{11, "1403/01/20", 0, ""}})
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, date, final, factor) VALUES "
                                   "(1, 3, ?, ?, ?, ?)"),
                    {serial, QString::fromLatin1(date), final, QString::fromLatin1(factor)});
    struct expected {
        bool finalised_only;
        const char *max_date, *min_date;
        qint64 max_serial, min_serial, max_factor;
    } const cases[] = {{false, "1403/03/01", "1403/01/05", 11, 2, 12}, {true, "1403/03/01", "1403/02/10", 9, 2, 7}};
    for (const expected& e : cases) {
        SCOPED_TRACE(e.finalised_only);
        const sales::sale_max_min m = sales::sale_max_min_date(conn(), 1, 3, e.finalised_only);
        EXPECT_TRUE(m.any);
        EXPECT_EQ(m.max_date, QString::fromLatin1(e.max_date));
        EXPECT_EQ(m.min_date, QString::fromLatin1(e.min_date));
        EXPECT_EQ(m.max_serial, e.max_serial);
        EXPECT_EQ(m.min_serial, e.min_serial);
        EXPECT_EQ(m.max_factor.value_or(0), e.max_factor);
    }
    const sales::sale_max_min none = sales::sale_max_min_date(conn(), 2, 3, true);
    EXPECT_FALSE(none.any);
    EXPECT_EQ(none.max_date, QString());
    EXPECT_EQ(none.max_serial, 0);
}

TEST_P(sale_proforma_store_test, an_edit_keeps_terms_links_and_the_columns_of_others) {
    ASSERT_EQ(save_new(1), 1);
    conn().exec(QStringLiteral("UPDATE sale_book SET by_pass_amount_f = 77 WHERE no_sanad = 3 AND serial = 1"));
    auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->proforma.terms, proforma_test::sample(1).terms);
    sales::proforma_save_request r;
    r.proforma = loaded->proforma;
    r.proforma.request_stock = 5;
    r.proforma.terms.place_pish = QStringLiteral("دفتر");
    r.new_proforma = false;
    r.loaded = loaded->identity;
    const auto out = store().save(r, [](const QString&) { return false; });
    ASSERT_TRUE(out.saved());
    EXPECT_EQ(out.serial, 1);
    const auto again = store().load(1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->proforma.request_stock, 5);
    EXPECT_EQ(again->proforma.terms.place_pish, QStringLiteral("دفتر"));
    EXPECT_EQ(again->proforma.document.lines.size(), 2u);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_pish_add")), 1);
    EXPECT_EQ(text("SELECT by_pass_amount_f FROM sale_book WHERE no_sanad = 3 AND serial = 1"), "77");

    // A final pro-forma is no longer saved.
    finalise(1);
    r.loaded = store().identity(1);
    const auto refused = store().save(r, [](const QString&) { return true; });
    ASSERT_TRUE(refused.refused);
    EXPECT_EQ(refused.refused->message(), final_no_save);
}

// The shipping date is kept in `haml_pish`: a date stored there (a legacy pro-forma) is shown,
// and an edit writes it back there rather than losing it.
TEST_P(sale_proforma_store_test, the_shipping_date_is_read_and_written_in_haml_pish) {
    ASSERT_EQ(save_new(1), 1);
    EXPECT_EQ(text("SELECT haml_pish FROM sale_pish_add WHERE company = 1 AND serial = 1"), "1403/06/01");
    conn().exec(QStringLiteral("UPDATE sale_pish_add SET haml_pish = '1402/11/30' WHERE company = 1 AND serial = 1"));
    auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->proforma.terms.haml_pish, QStringLiteral("1402/11/30"));
    sales::proforma_save_request r;
    r.proforma = loaded->proforma;
    r.new_proforma = false;
    r.loaded = loaded->identity;
    ASSERT_TRUE(store().save(r, [](const QString&) { return false; }).saved());
    EXPECT_EQ(text("SELECT haml_pish FROM sale_pish_add WHERE company = 1 AND serial = 1"), "1402/11/30");
}

// A user who may not change linked documents saves no new pro-forma that names a link on the
// screen either; nothing is written.
TEST_P(sale_proforma_store_test, a_new_proforma_naming_a_link_is_refused_without_the_right) {
    const QString right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    const QString invoice = QStringLiteral("فاکتور فروش مرتبط با اين سند صادر شده است .... بروز آوري امكان پذير نيست");
    const QString request = QStringLiteral("درخواست خريد مرتبط با اين سند صادر شده است .... بروز آوري امكان پذير نيست");
    const QString goods = QStringLiteral("درخواست کالا مرتبط با اين سند صادر شده است .... بروز آوري امكان پذير نيست");
    struct row {
        const char* what;
        const char* factor;
        qint64 request, request_stock;
        QString message;
    } const rows[] = {
        {"an invoice", "12", 0, 0, invoice},
        {"a purchase request", "", 4, 0, request},
        {"a goods request", "", 0, 6, goods},
    };
    for (const row& r : rows) {
        auto ctx = sale_test::context(conn(), &writers);
        ctx.no_linked_changes = true;
        sales::proforma_save_request q;
        q.proforma = proforma_test::sample(1);
        q.proforma.document.factor = QString::fromLatin1(r.factor);
        q.proforma.request = r.request;
        q.proforma.request_stock = r.request_stock;
        q.new_proforma = true;
        const auto out = sales::sale_proforma_store(ctx).save(q, [](const QString&) { return true; });
        ASSERT_TRUE(out.refused) << r.what;
        EXPECT_EQ(out.refused->message(), r.message + QStringLiteral("\r\r") + right) << r.what;
        EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0) << r.what;
    }
}

// The pro-forma's own stored formats: no warehouse or centre chosen is "0", cartons keep one
// decimal and the currency amount none (halves away from zero), and the currency kind and its
// rate stay as typed, also on a line without a currency amount.
TEST_P(sale_proforma_store_test, a_saved_proforma_keeps_its_own_formats) {
    sales::sale_proforma p = proforma_test::sample(1);
    p.document.stock_name.clear();
    p.document.center_name.clear();
    sales::sale_invoice_line& first = p.document.lines[0];
    first.carton = *core::quantity::parse(QStringLiteral("1.25"));
    first.dollar = *core::quantity::parse(QStringLiteral("12.5"));
    first.no_dollar = QStringLiteral("يورو");
    first.dollar_convert = 700;
    sales::sale_invoice_line& second = p.document.lines[1];
    second.carton = *core::quantity::parse(QStringLiteral("2.04"));
    second.no_dollar = QStringLiteral("دلار");  // typed with no currency amount
    second.dollar_convert = 50;
    ASSERT_EQ(proforma_test::save_new(conn(), p), 1);
    EXPECT_EQ(text("SELECT TRIM(stock) || '|' || TRIM(center) FROM sale_book WHERE no_sanad = 3 AND serial = 1"),
              "0|0");
    auto number = [&](const char* column, int radif) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM sale_book_radif WHERE no_sanad = 3 AND serial = 1 AND radif = %2")
                        .arg(QLatin1String(column))
                        .arg(radif))
            .toDouble();
    };
    EXPECT_EQ(number("carton", 1), 1.3);
    EXPECT_EQ(number("dollar", 1), 13.0);
    EXPECT_EQ(number("dollar_convert", 1), 700.0);
    EXPECT_EQ(number("carton", 2), 2.0);
    EXPECT_EQ(number("dollar", 2), 0.0);
    EXPECT_EQ(number("dollar_convert", 2), 50.0);
    EXPECT_EQ(text("SELECT TRIM(no_dollar) FROM sale_book_radif WHERE no_sanad = 3 AND serial = 1 AND radif = 1"),
              "يورو");
    EXPECT_EQ(text("SELECT TRIM(no_dollar) FROM sale_book_radif WHERE no_sanad = 3 AND serial = 1 AND radif = 2"),
              "دلار");
}

// The build serial is stored as typed; the header writes only the pro-forma's own columns, so the
// invoice's discount totals, settlement and prepayment are left to their defaults on a new one and
// kept on an edit.
TEST_P(sale_proforma_store_test, the_build_serial_is_kept_as_typed_and_only_the_proformas_header_columns_written) {
    sales::sale_proforma p = proforma_test::sample(1);
    p.document.lines[0].lot_number = QStringLiteral("  L-7 ");
    p.document.lines[0].takhfif = record_money::from_rials(40);
    p.document.pish_par = record_money::from_rials(900);
    p.document.tasviyeh = QStringLiteral("نقد");
    ASSERT_EQ(proforma_test::save_new(conn(), p), 1);
    EXPECT_EQ(text("SELECT lot_number FROM sale_book_radif WHERE no_sanad = 3 AND serial = 1 AND radif = 1"), "  L-7 ");
    EXPECT_EQ(text("SELECT sum_takhfif || '|' || sum_takhfif_s || '|' || pish_par || '|' || tasviyeh FROM sale_book "
                   "WHERE no_sanad = 3 AND serial = 1"),
              "0|0|0|");
    auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->proforma.document.lines[0].lot_number, QStringLiteral("  L-7 "));

    conn().exec(
        QStringLiteral("UPDATE sale_book SET sum_takhfif = 55, pish_par = 66, tasviyeh = 'x' WHERE no_sanad "
                       "= 3 AND serial = 1"));
    sales::proforma_save_request r;
    r.proforma = loaded->proforma;
    r.new_proforma = false;
    r.loaded = store().identity(1);
    ASSERT_TRUE(store().save(r, [](const QString&) { return false; }).saved());
    EXPECT_EQ(text("SELECT sum_takhfif || '|' || pish_par || '|' || tasviyeh FROM sale_book WHERE no_sanad = 3 AND "
                   "serial = 1"),
              "55|66|x");
    EXPECT_EQ(text("SELECT lot_number FROM sale_book_radif WHERE no_sanad = 3 AND serial = 1 AND radif = 1"), "  L-7 ");
}

// The lines and additions carry only the pro-forma's own columns: the letter register, its kind,
// the points, the share of the other additions and the additions' tick take their defaults on a
// new pro-forma, keep what is stored when it is written again, and a line new to the rewrite takes
// the defaults; the tax code, which an issued invoice takes over, is still written.
TEST_P(sale_proforma_store_test, lines_and_additions_write_only_the_proformas_own_columns) {
    const char* line_sql = "SELECT COALESCE(CAST(dabir AS VARCHAR(20)), 'null') || '|' || COALESCE(no_dabir, 'null') "
                           "|| '|' || COALESCE(CAST(amtiyaz AS VARCHAR(20)), 'null') || '|' || "
                           "COALESCE(CAST(CAST(sum_sayer_row AS INTEGER) AS VARCHAR(20)), 'null') FROM sale_book_radif "
                           "WHERE no_sanad = 3 AND serial = 1 AND radif = ?";
    const char* tick_sql = "SELECT COALESCE(CAST(tik AS VARCHAR(20)), 'null') FROM sale_sanad_add_menus WHERE "
                           "no_sanad = 3 AND factor = 1";
    sales::sale_proforma p = proforma_test::sample(1);
    for (auto& l : p.document.lines) {
        l.dabir = 5;
        l.no_dabir = QStringLiteral("وارده");
        l.amtiyaz = 7;
    }
    ASSERT_FALSE(p.document.additions.empty());
    p.document.additions[0].tik = 1;
    ASSERT_EQ(proforma_test::save_new(conn(), p), 1);
    EXPECT_EQ(text(line_sql, {1}), "0||0|0");
    EXPECT_EQ(text(tick_sql), "null");
    EXPECT_NE(text("SELECT CAST(code_arzesh AS VARCHAR(20)) FROM sale_book_radif WHERE no_sanad = 3 AND serial = 1 "
                   "AND radif = 1")
                  .toDouble(),
              0.0);

    auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET dabir = 9, no_dabir = 'صادره', amtiyaz = 4, "
                               "sum_sayer_row = 12 WHERE no_sanad = 3 AND serial = 1"));
    conn().exec(QStringLiteral("UPDATE sale_sanad_add_menus SET tik = 1 WHERE no_sanad = 3 AND factor = 1"));
    sales::proforma_save_request r;
    r.proforma = loaded->proforma;
    // A third line, new to this rewrite.
    sales::sale_invoice_line added = r.proforma.document.lines.back();
    added.radif = qint64(r.proforma.document.lines.size()) + 1;
    added.dabir = 3;
    added.amtiyaz = 3;
    r.proforma.document.lines.push_back(added);
    r.new_proforma = false;
    r.loaded = store().identity(1);
    const auto out = store().save(r, [](const QString&) { return false; });
    ASSERT_TRUE(out.saved()) << (out.refused ? out.refused->message().toStdString() : std::string());
    EXPECT_EQ(text(line_sql, {1}), "9|صادره|4|12");
    EXPECT_EQ(text(line_sql, {2}), "9|صادره|4|12");
    EXPECT_EQ(text(line_sql, {qint64(added.radif)}), "0||0|0");
    EXPECT_EQ(text(tick_sql), "1");
}

// What a save fills in before writing (approval and credit holders, a new serial, the default
// fourth agent) is handed back when it then writes nothing: a failure while writing, or a No to
// saving a pro-forma deleted by others anew.
TEST_P(sale_proforma_store_test, a_save_that_writes_nothing_hands_back_what_it_filled_in) {
    for (const char* t : {"nagad_sanad", "nagad_sanad_factor"})
        if (!conn().table_exists(QString::fromLatin1(t))) masterdata_test::create_tables(conn(), {QString::fromLatin1(t)});
    conn().exec(
        QStringLiteral("INSERT INTO file_person (serial, family, name, hasab, company) VALUES ('2001', "
                       "'نماينده', 'فروش', 0, 1)"));
    conn().exec(QStringLiteral("UPDATE file_person SET person_sale = '2001' WHERE company = 1 AND serial = '1001'"));
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_atabar = 1 WHERE company = 1"));
    conn().exec(QStringLiteral("UPDATE file_person SET atabar = 1e12 WHERE company = 1 AND serial = '1001'"));
    ASSERT_EQ(save_new(2), 1);

    sales::sale_proforma p = proforma_test::sample(1);
    p.document.person_sale4.clear();
    p.document.person_sale4_name.clear();
    proforma_test::refuse_proforma_audit_row(conn());
    sales::proforma_filled failed;
    sales::proforma_save_request r;
    r.proforma = p;
    r.filled = &failed;
    EXPECT_ANY_THROW(store().save(r, [](const QString&) { return true; }));
    EXPECT_TRUE(failed.credit_checked);
    EXPECT_EQ(failed.tayid, 1);
    EXPECT_EQ(failed.person_atabar, QStringLiteral("1001"));
    EXPECT_EQ(failed.serial, 2);
    EXPECT_EQ(failed.person_sale4, QStringLiteral("2001"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), 1);

    // Deleted by another user, and the user says No to saving it anew: nothing is numbered.
    const auto identity = store().identity(1);
    conn().exec(QStringLiteral("DELETE FROM sale_book WHERE no_sanad = 3 AND serial = 1"));
    sales::proforma_filled declined;
    sales::proforma_save_request again;
    again.proforma = p;
    again.new_proforma = false;
    again.loaded = identity;
    again.filled = &declined;
    const auto out = store().save(again, [](const QString&) { return false; });
    EXPECT_FALSE(out.saved());
    EXPECT_FALSE(out.refused);
    EXPECT_TRUE(declined.credit_checked);
    EXPECT_EQ(declined.tayid, 1);
    EXPECT_EQ(declined.serial, 0);
    EXPECT_TRUE(declined.person_sale4.isEmpty());
}

// A pro-forma stores each taxed line's levy and tax on the line's amount less its discounts,
// each rounded half to even, with no share of the other additions; an untaxed line stores none.
TEST_P(sale_proforma_store_test, a_saved_line_carries_the_tax_of_its_own_net_amount) {
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, arzesh, company) VALUES ('2', 'حمل', 0, 1)"));
    sales::sale_proforma p = proforma_test::sample(1);
    p.document.lines[0].amount = core::money::from_rials(10000);
    p.document.lines[0].takhfif = core::money::from_rials(1750);  // net 8,250: levy 247.5, tax 495
    p.document.lines[1].sample2 = core::rate();                    // untaxed
    sales::sale_invoice_addition carriage;
    carriage.serial = QStringLiteral("2");
    carriage.name = QStringLiteral("حمل");
    carriage.amount = core::money::from_rials(3000);
    p.document.additions.push_back(carriage);
    ASSERT_EQ(proforma_test::save_new(conn(), p), 1);
    EXPECT_EQ(text("SELECT CAST(sum_arzesh1 AS VARCHAR(20)) || '|' || CAST(sum_arzesh2 AS VARCHAR(20)) || '|' || "
                   "CAST(sum_arzesh AS VARCHAR(20)) || '|' || CAST(sum_arzesh_row AS VARCHAR(20)) FROM sale_book_radif "
                   "WHERE no_sanad = 3 AND serial = 1 AND radif = 1"),
              "248|495|743|743");
    EXPECT_EQ(text("SELECT CAST(sum_arzesh AS VARCHAR(20)) FROM sale_book_radif WHERE no_sanad = 3 AND serial = 1 AND "
                   "radif = 2"),
              "0");
}

TEST_P(sale_proforma_store_test, delete_refusals_write_nothing) {
    ASSERT_EQ(save_new(1), 1);
    ASSERT_EQ(save_new(2), 2);
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_green = 1 WHERE company = 1"));
    struct refusal_case {
        const char* what;
        bool final, green;
        QString message;
    } cases[] = {{"final", true, false, final_no_delete}, {"approved", false, true, controlled_no_delete}};
    for (const auto& c : cases) {
        conn().exec(QStringLiteral("UPDATE sale_book SET final = ? WHERE no_sanad = 3 AND serial = 1"),
                    {c.final ? 1 : 0});
        sales::proforma_delete_request r;
        r.loaded = store().identity(1);
        r.control_green = c.green;
        const auto out = store().remove(r, [](const QString&) { return true; });
        ASSERT_TRUE(out.refused) << c.what;
        EXPECT_EQ(out.refused->message(), c.message) << c.what;
        EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), 2) << c.what;
    }
}

// After a delete the pro-forma that moved into the serial is shown when it has a line of
// positive quantity; otherwise the last pro-forma is.
TEST_P(sale_proforma_store_test, after_a_delete_a_proforma_without_positive_lines_gives_way_to_the_last) {
    for (int seed = 1; seed <= 4; ++seed) ASSERT_EQ(save_new(seed), seed);
    struct show_case {
        const char* what;
        bool positive;
        qint64 shown;
    } cases[] = {{"positive lines", true, 1}, {"zero quantities", false, 2}};
    for (const auto& c : cases) {
        // Serial 2 moves into serial 1 once 1 is deleted.
        if (!c.positive)
            conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = 0 WHERE no_sanad = 3 AND serial = 2"));
        sales::proforma_delete_request r;
        r.loaded = store().identity(1);
        const auto out = store().remove(r, [](const QString&) { return true; });
        ASSERT_TRUE(out.deleted) << c.what;
        EXPECT_EQ(out.show_serial, c.shown) << c.what;
    }
}

TEST_P(sale_proforma_store_test, conversion_issues_invoices_with_the_proformas_totals) {
    for (int seed = 1; seed <= 2; ++seed) {
        ASSERT_EQ(save_new(seed), seed);
        finalise(seed);
    }
    stock_in(8);  // what the two pro-formas sell: 1 + 2 and 2 + 3
    const auto out = store().convert_to_invoices({1, 2}, QStringLiteral("1403/06/10"));
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    ASSERT_EQ(out.invoices, (std::vector<qint64>{1, 2}));
    sales::sale_invoice_store invoices(sale_test::context(conn(), &writers));
    for (int seed = 1; seed <= 2; ++seed) {
        const auto pf = store().load(seed);
        const auto inv = invoices.load(seed);
        ASSERT_TRUE(pf && inv);
        EXPECT_EQ(pf->proforma.document.factor, QString::number(seed));
        EXPECT_EQ(inv->invoice.sum_amount, pf->proforma.document.sum_amount);
        EXPECT_EQ(inv->invoice.sum_amount_f, pf->proforma.document.sum_amount_f);
        EXPECT_EQ(inv->invoice.lines.size(), pf->proforma.document.lines.size());
        EXPECT_EQ(inv->invoice.date, QStringLiteral("1403/06/10"));
        EXPECT_EQ(inv->invoice.final, 0);
        EXPECT_EQ(inv->invoice.hasab, 0);
    }
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book")), 1);  // the receipt of the stock alone
}

// The invoice stores the pro-forma's own figures, not what the invoice's rules would work out:
// its final total, its empty credit holders, the tax additions' total split by the rates (halves
// away from zero), each line at its grid position from 0 with packs to one decimal, a whole fee
// and the line tax the pro-forma stored; its action-log word is "انتقال" and its one audit row
// the issue's.
TEST_P(sale_proforma_store_test, conversion_stores_the_proformas_own_figures) {
    sales::sale_proforma p = proforma_test::sample(1);  // lines 1,000 and 2,000, taxed at 3 + 6
    p.document.lines[0].carton = *core::quantity::parse(QStringLiteral("1.25"));
    p.document.lines[0].fee = *core::quantity::parse(QStringLiteral("1000.5"));
    p.document.lines[1].radif = 3;  // an empty grid row between the two lines
    p.document.lines.insert(p.document.lines.begin() + 1, sales::sale_invoice_line{});
    p.document.additions[0].amount = core::money::from_rials(271);  // the line taxes make 270
    p.document.sum_amount_f = core::money::from_rials(3271);
    ASSERT_EQ(proforma_test::save_new(conn(), p), 1);
    finalise(1);
    conn().exec(QStringLiteral("UPDATE sale_book SET person_atabar = '', person_sale_atabar = '' WHERE no_sanad = 3"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET sum_arzesh = 91, sum_arzesh_row = 91, sum_arzesh1 = 31, "
                               "sum_arzesh_row1 = 31 WHERE no_sanad = 3 AND radif = 1"));
    stock_in(3);
    const qint64 audits = count(conn(), QStringLiteral("sale_carbar_control"));
    const auto out = store().convert_to_invoices({1}, QStringLiteral("1403/06/10"));
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    ASSERT_EQ(out.invoices, std::vector<qint64>{1});
    auto number = [&](const QString& sql) { return conn().scalar(sql).toDouble(); };
    auto header = [&](const char* column) {
        return number(QStringLiteral("SELECT %1 FROM sale_book WHERE no_sanad = 1 AND serial = 1").arg(
            QLatin1String(column)));
    };
    const std::pair<const char*, double> stored[] = {
        {"sum_amount_f", 3271}, {"sum_arzesh", 271},     {"amount_arzesh", 271}, {"sum_arzesh1", 90},
        {"amount_arzesh1", 90}, {"sum_arzesh2", 181},    {"amount_arzesh2", 181}, {"sum_amount", 3000}};
    for (const auto& [column, value] : stored) EXPECT_EQ(header(column), value) << column;
    EXPECT_EQ(text("SELECT TRIM(person_atabar) || '|' || TRIM(person_sale_atabar) FROM sale_book WHERE no_sanad = 1"),
              "|");
    auto line = [&](const char* column, int radif) {
        return number(QStringLiteral("SELECT %1 FROM sale_book_radif WHERE no_sanad = 1 AND serial = 1 AND radif = %2")
                          .arg(QLatin1String(column))
                          .arg(radif));
    };
    EXPECT_EQ(text("SELECT COUNT(*) FROM sale_book_radif WHERE no_sanad = 1 AND radif IN (0, 2)"), "2");
    EXPECT_EQ(line("carton", 0), 1.3);
    EXPECT_EQ(line("fee", 0), 1001.0);
    for (const char* column : {"sum_arzesh", "sum_arzesh_row"}) EXPECT_EQ(line(column, 0), 91.0) << column;
    for (const char* column : {"sum_arzesh1", "sum_arzesh_row1"}) EXPECT_EQ(line(column, 0), 31.0) << column;
    EXPECT_EQ(line("sum_arzesh2", 2), 120.0);
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("no_sanad = 20 AND amal = 'انتقال'")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("no_sanad = 20 AND amal <> 'انتقال'")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control")), audits + 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = 'صدور'")), 1);
}

// The links to the invoice and requests issued from a pro-forma change only with the right to
// change links: anyone else's save keeps them as stored, whatever the screen hands.
TEST_P(sale_proforma_store_test, the_links_are_written_only_with_the_links_right) {
    ASSERT_EQ(save_new(1), 1);
    conn().exec(QStringLiteral("UPDATE sale_book SET factor = '4', request = 6, request_stock = 8 WHERE no_sanad = 3"));
    auto ctx = sale_test::context(conn(), &writers);
    ctx.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
    sales::sale_proforma_store plain(ctx);
    auto loaded = plain.load(1);
    ASSERT_TRUE(loaded);
    sales::proforma_save_request r;
    r.proforma = loaded->proforma;
    r.proforma.document.factor.clear();
    r.proforma.request = 0;
    r.proforma.request_stock = 9;
    r.new_proforma = false;
    r.loaded = loaded->identity;
    ASSERT_TRUE(plain.save(r, [](const QString&) { return false; }).saved());
    EXPECT_EQ(text("SELECT TRIM(factor) || '|' || CAST(request AS VARCHAR(10)) || '|' || CAST(request_stock AS "
                   "VARCHAR(10)) FROM sale_book WHERE no_sanad = 3 AND serial = 1"),
              "4|6|8");
    r.proforma.document.attach = QStringLiteral("تازه");
    r.new_proforma = true;
    const auto fresh = plain.save(r, [](const QString&) { return true; });
    ASSERT_TRUE(fresh.saved());
    EXPECT_EQ(text("SELECT TRIM(factor) || '|' || CAST(request AS VARCHAR(10)) || '|' || CAST(request_stock AS "
                   "VARCHAR(10)) FROM sale_book WHERE no_sanad = 3 AND serial = 2"),
              "|0|0");
    // With the right the screen's links are written.
    r.new_proforma = false;
    r.loaded = store().identity(1);
    ASSERT_TRUE(store().save(r, [](const QString&) { return false; }).saved());
    EXPECT_EQ(text("SELECT TRIM(factor) || '|' || CAST(request AS VARCHAR(10)) || '|' || CAST(request_stock AS "
                   "VARCHAR(10)) FROM sale_book WHERE no_sanad = 3 AND serial = 1"),
              "|0|9");
}

TEST_P(sale_proforma_store_test, a_proforma_finalised_without_its_totals_issues_an_invoice_with_its_lines_totals) {
    ASSERT_EQ(save_new(1), 1);
    finalise(1);
    // As the request's issue writes it: lines, and no totals worked out yet.
    conn().exec(QStringLiteral("UPDATE sale_book SET sum_amount = 0, sum_amount_f = 0, sum_takhfif = 0, sum_sayer = 0 "
                               "WHERE no_sanad = 3 AND serial = 1"));
    stock_in(8);
    const auto out = store().convert_to_invoices({1});
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    ASSERT_EQ(out.invoices.size(), 1u);
    sales::sale_invoice_store invoices(sale_test::context(conn(), &writers));
    const auto inv = invoices.load(out.invoices[0]);
    ASSERT_TRUE(inv);
    qint64 lines = 0;
    for (const auto& l : inv->invoice.lines) lines += l.amount.rials();
    ASSERT_GT(lines, 0);
    EXPECT_EQ(inv->invoice.sum_amount.rials(), lines);
    EXPECT_GT(inv->invoice.sum_amount_f.rials(), 0);
}

TEST_P(sale_proforma_store_test, the_invoices_of_a_conversion_take_only_the_stock_there_is) {
    for (int seed = 1; seed <= 2; ++seed) {
        ASSERT_EQ(save_new(seed), seed);
        finalise(seed);
    }
    const QString short_line_1 =
        QStringLiteral("خطا در خط 1") + "\r\r" + QStringLiteral(" موجودي كالا در اين انبار منفي ميشود  ");
    const QString short_line_2 =
        QStringLiteral("خطا در خط 2") + "\r\r" + QStringLiteral(" موجودي كالا در اين انبار منفي ميشود  ");
    // No stock at all: the first pro-forma's first line is refused and nothing is issued.
    auto out = store().convert_to_invoices({1, 2});
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), short_line_1 + "\r\r" + conversion_refused + "1");
    // Stock for each pro-forma alone but not for both: the second is refused, and the first is
    // not issued either.
    stock_in(5);
    out = store().convert_to_invoices({1, 2});
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), short_line_2 + "\r\r" + conversion_refused + "2");
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 1")), 0);
    // A receipt not yet final does not count with the company's default stock check.
    conn().exec(QStringLiteral("UPDATE stock_book SET final = 0"));
    stock_in(3);
    out = store().convert_to_invoices({1, 2});
    ASSERT_TRUE(out.refused);
    // With the check against final and reserved stock it does; without a check nothing is counted.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_inventory = 2"));
    out = store().convert_to_invoices({1, 2});
    EXPECT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(out.invoices.size(), 2u);
}

TEST_P(sale_proforma_store_test, a_refused_or_failing_conversion_leaves_nothing) {
    ASSERT_EQ(save_new(1), 1);
    ASSERT_EQ(save_new(2), 2);
    finalise(1);
    stock_in(3);
    // The second is not final: nothing is issued, not even for the first.
    auto out = store().convert_to_invoices({1, 2});
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), not_final + "\r\r" + conversion_refused + "2");
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 1")), 0);

    // The pro-forma's audit row, the last statement of its conversion, fails: neither the invoice
    // nor the pro-forma's link remain.
    conn().exec(QStringLiteral("DROP TABLE sale_carbar_control"));
    conn().exec(
        QStringLiteral("CREATE TABLE sale_carbar_control (datetime varchar(30), name varchar(50), company int, "
                       "attach varchar(500), amal varchar(20), serial int, CHECK (amal <> 'صدور'))"));
    EXPECT_ANY_THROW(store().convert_to_invoices({1}));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 1")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 1")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("no_sanad = 20")), 0);
    EXPECT_EQ(text("SELECT factor FROM sale_book WHERE no_sanad = 3 AND serial = 1").trimmed(), QString());
}

// The search tab's filters, each alone, on three pro-formas whose header and line values are set
// apart: header columns, agents 2 to 4, line ranges (a line must meet them all), build serials
// compared as numbers, the referral filter (answered only) and the issued pairs.
TEST_P(sale_proforma_store_test, the_search_lists_what_each_filter_names) {
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(save_new(seed), seed);
    conn().exec(
        QStringLiteral("UPDATE sale_book SET person_sale3 = '77', stock = '2', factor = '15', request = 40 "
                       "WHERE no_sanad = 3 AND serial = 2"));
    conn().exec(
        QStringLiteral("UPDATE sale_book SET center = '02', request_stock = 5 WHERE no_sanad = 3 AND serial = 3"));
    conn().exec(
        QStringLiteral("UPDATE sale_book_radif SET lot_number = '9', dish = 'قرمز', dollar = 0, takhfif = 0 "
                       "WHERE no_sanad = 3"));
    conn().exec(
        QStringLiteral("UPDATE sale_book_radif SET lot_number = '10', dish = 'آبي', dollar = 250, takhfif = 30 "
                       "WHERE no_sanad = 3 AND serial = 3 AND radif = 2"));
    conn().exec(
        QStringLiteral("UPDATE sale_book_radif SET amount = 0 WHERE no_sanad = 3 AND serial = 1 AND radif = 1"));
    for (const auto& [serial, pasokh] : {std::pair{1, "تاييد"}, std::pair{2, ""}})
        conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (company, no, daftar_num, mahal, pasokh) "
                                   "VALUES (1, 27, ?, 'مدير', ?)"),
                    {serial, QString::fromUtf8(pasokh)});
    // A header without a line is never listed.
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, date) VALUES (1, 3, 4, '1403/02/01')"));

    using filter = sales::proforma_search_filter;
    const std::vector<std::tuple<const char*, std::function<void(filter&)>, QString>> cases = {
        {"no filter", [](filter&) {}, "1 2 3"},
        {"agent 3", [](filter& f) { f.agents[2] = "77"; }, "2"},
        {"warehouse", [](filter& f) { f.stock = "2"; }, "2"},
        {"centre", [](filter& f) { f.center = "02"; }, "3"},
        {"invoice number", [](filter& f) { f.factor = "15"; }, "2"},
        {"invoice number 0 sets no bound", [](filter& f) { f.factor = "0"; }, "1 2 3"},
        {"invoice number 00 is 0 too", [](filter& f) { f.factor = " 00 "; }, "1 2 3"},
        {"purchase request", [](filter& f) { f.request = "40"; }, "2"},
        {"purchase request issued", [](filter& f) { f.purchase_request_issued = true; }, "2"},
        {"purchase request not issued", [](filter& f) { f.purchase_request_issued = false; }, "1 3"},
        {"goods request issued", [](filter& f) { f.goods_request_issued = true; }, "3"},
        // Lines of quantities 1..4 and amounts 1000..4000: grouping and rounding as typed.
        {"quantity from 3.6", [](filter& f) { f.quantity_from = "3.6"; }, "3"},
        {"amount up to 1,000", [](filter& f) { f.amount_to = "1,000"; }, "1"},
        {"amount 0 sets no bound", [](filter& f) { f.amount_from = "0"; }, "1 2 3"},
        {"currency amount", [](filter& f) { f.dollar_from = "200"; }, "3"},
        // Bounds compare numbers, not texts: "250" and "1000" sort before "30" and "200" as text.
        {"currency amount from 30", [](filter& f) { f.dollar_from = "30"; }, "3"},
        {"fee from 200", [](filter& f) { f.fee_from = "200"; }, "1 2 3"},
        {"discount",
         [](filter& f) {
             f.takhfif_from = "30";
             f.takhfif_to = "30";
         },
         "3"},
        // "10" sorts before "9" as text; as numbers only the 10 passes.
        {"build serial from 10", [](filter& f) { f.lot_from = "10"; }, "3"},
        {"item property", [](filter& f) { f.dish = "آبي"; }, "3"},
        // One line must meet every line condition: serial 3's blue line has quantity 4, not 3.
        {"two line conditions on different lines",
         [](filter& f) {
             f.dish = "آبي";
             f.quantity_to = "3";
         },
         ""},
        {"without amount", [](filter& f) { f.without_money = true; }, "1"},
        {"referred and answered", [](filter& f) { f.auto_user = "مدير"; }, "1"},
    };
    for (const auto& [name, set, expected] : cases) {
        filter f;
        set(f);
        const db::row_set rows = sales::sale_list_sanad_distinct(conn(), 1, {}, f);
        QStringList serials;
        for (int i = 0; i < rows.record_count(); ++i) serials << rows.value_at(i, QStringLiteral("serial")).toString();
        EXPECT_EQ(serials.join(' '), expected) << name;
    }
    // The listed rows carry the totals.
    const db::row_set all = sales::sale_list_sanad_distinct(conn(), 1, {}, filter{});
    ASSERT_GT(all.record_count(), 0);
    EXPECT_EQ(all.value_at(0, QStringLiteral("sum_amount")).toLongLong(),
              conn().scalar(QStringLiteral("SELECT sum_amount FROM sale_book WHERE no_sanad = 3 AND serial = 1")).toLongLong());
    EXPECT_FALSE(all.value_at(0, QStringLiteral("sum_amount_f")).isNull());
    // A condition written out beyond 1000 characters is refused; one just within is read.
    for (const auto& [length, refused] : {std::pair{900, false}, std::pair{1000, true}}) {
        filter f;
        f.attach = QString(length, QLatin1Char('x'));
        try {
            sales::sale_list_sanad_distinct(conn(), 1, {}, f);
            EXPECT_FALSE(refused) << length;
        } catch (const refusal& r) {
            EXPECT_TRUE(refused) << length;
            EXPECT_EQ(r.message(),
                      QStringLiteral(" طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد "));
        }
    }
    // Every filter the user set counts towards the limit, the pairs and the referral included; the
    // user's own centre and agent restrictions are not his choice and do not count.
    using restrictions = documents::document_restrictions;
    const std::vector<std::tuple<const char*, std::function<void(filter&, restrictions&)>, bool>> measured = {
        {"issued pairs",
         [](filter& f, restrictions&) {
             f.invoice_issued = true;
             f.goods_request_issued = false;
             f.purchase_request_issued = false;
         },
         true},
        {"automation user", [](filter& f, restrictions&) { f.auto_user = QString(60, QChar(0x645)); }, true},
        {"centre and agent restrictions",
         [](filter&, restrictions& r) {
             r.centre = QString(100, QLatin1Char('9'));
             r.marketer = QString(100, QLatin1Char('8'));
         },
         false},
    };
    for (const auto& [name, set, refused] : measured) {
        filter f;
        f.attach = QString(900, QLatin1Char('x'));
        restrictions r;
        set(f, r);
        try {
            sales::sale_list_sanad_distinct(conn(), 1, r, f);
            EXPECT_FALSE(refused) << name;
        } catch (const refusal&) {
            EXPECT_TRUE(refused) << name;
        }
    }
    filter bad;
    bad.fee_from = QStringLiteral("12a");
    try {
        sales::sale_list_sanad_distinct(conn(), 1, {}, bad);
        ADD_FAILURE() << "an unreadable bound was accepted";
    } catch (const refusal& r) {
        EXPECT_EQ(r.focus(), QStringLiteral("mfee1"));
    }
}

// The checks before a save under the settings and the user's restrictions, in their order.
TEST_P(sale_proforma_store_test, checks_of_marks_restrictions_and_characteristics) {
    using ctx = sales::proforma_check_context;
    struct check_case {
        const char* what;
        std::function<void(sales::sale_proforma&, ctx&)> set;
        QString message;  // '' passes
    };
    const std::vector<check_case> cases = {
        {"plain", [](sales::sale_proforma&, ctx&) {}, {}},
        {"a mark without the setting", [](sales::sale_proforma& p, ctx&) { p.document.control_red = true; }, {}},
        {"a mark under the setting",
         [](sales::sale_proforma& p, ctx& x) {
             p.document.control_green = true;
             x.control_green = true;
         },
         controlled_no_save},
        {"no agent under a marketer restriction",
         [](sales::sale_proforma& p, ctx& x) {
             p.document.person_sale.clear();
             x.restrictions.marketer = QStringLiteral("2001");
         },
         no_agent},
        {"no centre under a centre restriction",
         [](sales::sale_proforma& p, ctx& x) {
             p.document.center.clear();
             x.restrictions.centre = QStringLiteral("01");
         },
         no_centre},
        {"a line without characteristic when they are compulsory",
         [](sales::sale_proforma&, ctx& x) { x.alzam_factor_pish = true; }, no_characteristic},
        {"a line with its second characteristic",
         [](sales::sale_proforma& p, ctx& x) {
             x.alzam_factor_pish = true;
             for (auto& l : p.document.lines) l.dish_serial = QStringLiteral("12");
         },
         {}},
    };
    for (const auto& c : cases) {
        sales::sale_proforma p = proforma_test::sample(1);
        p.document.person_sale = QStringLiteral("2001");
        ctx x;
        c.set(p, x);
        try {
            sales::check_proforma(conn(), 1, p, x);
            EXPECT_TRUE(c.message.isEmpty()) << c.what << ": passed";
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), c.message) << c.what;
        }
    }
}

// The credit check of the save: who carries the pro-forma's credit and whether it is approved,
// by the setting and the persons' ceilings; a refusal writes nothing.
TEST_P(sale_proforma_store_test, the_credit_check_decides_approval_and_holders) {
    for (const char* t : {"nagad_sanad", "nagad_sanad_factor"})
        if (!conn().table_exists(QString::fromLatin1(t))) masterdata_test::create_tables(conn(), {QString::fromLatin1(t)});
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, hasab, company) VALUES ('2001', "
                               "'نماينده', 'فروش', 0, 1)"));
    struct credit_case {
        const char* what;
        int control_atabar;
        double buyer_ceiling, agent_ceiling;
        int buyer_refuses;
        bool refused;
        qint64 tayid;
        QString person_atabar, person_sale_atabar;
    };
    const credit_case cases[] = {
        {"no check", 0, 1e12, 1e12, 0, false, 0, {}, {}},
        {"buyer without a ceiling", 1, 0, 0, 1, false, 0, {}, {}},
        {"buyer within his credit", 1, 1e12, 0, 0, false, 1, QStringLiteral("1001"), {}},
        {"buyer over his credit", 1, 1, 0, 0, false, 0, {}, {}},
        {"buyer over his credit, refusing", 1, 1, 0, 1, true, 0, {}, {}},
        {"agent within his credit", 2, 1, 1e12, 1, false, 1, {}, QStringLiteral("2001")},
        {"both, the agent over", 3, 1e12, 1, 0, false, 0, {}, {}},
        {"both within", 3, 1e12, 1e12, 0, false, 1, QStringLiteral("1001"), QStringLiteral("2001")},
    };
    qint64 saved = 0;
    for (const auto& c : cases) {
        conn().exec(QStringLiteral("UPDATE sale_setup SET control_atabar = ? WHERE company = 1"), {c.control_atabar});
        conn().exec(QStringLiteral("UPDATE file_person SET atabar = ?, atabar3 = ? WHERE company = 1 AND serial = '1001'"),
                    {c.buyer_ceiling, c.buyer_refuses});
        conn().exec(QStringLiteral("UPDATE file_person SET atabar = ? WHERE company = 1 AND serial = '2001'"),
                    {c.agent_ceiling});
        sales::sale_proforma p = proforma_test::sample(1);
        p.document.person_sale = QStringLiteral("2001");
        p.document.person_sale_name = QStringLiteral("نماينده فروش");
        sales::proforma_save_request r;
        r.proforma = p;
        const auto out = store().save(r, [](const QString&) { return true; });
        if (c.refused) {
            ASSERT_TRUE(out.refused) << c.what;
            EXPECT_EQ(out.refused->message(), no_credit) << c.what;
            EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), saved) << c.what;
            continue;
        }
        ASSERT_TRUE(out.saved()) << c.what;
        ++saved;
        const auto loaded = store().load(out.serial);
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(loaded->proforma.document.tayid, c.tayid) << c.what;
        EXPECT_EQ(loaded->proforma.document.person_atabar.trimmed(), c.person_atabar) << c.what;
        EXPECT_EQ(loaded->proforma.document.person_sale_atabar.trimmed(), c.person_sale_atabar) << c.what;
    }

    // An approved pro-forma saved again unchanged needs no more credit than it already holds.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_atabar = 1 WHERE company = 1"));
    conn().exec(QStringLiteral("UPDATE file_person SET atabar = 1e12, atabar3 = 1 WHERE company = 1 AND serial = '1001'"));
    sales::proforma_save_request r;
    r.proforma = proforma_test::sample(1);
    const auto first = store().save(r, [](const QString&) { return true; });
    ASSERT_TRUE(first.saved());
    auto loaded = store().load(first.serial);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->proforma.document.tayid, 1);
    // A ceiling of exactly the credit the approved pro-formas use leaves nothing over, which is
    // enough for the unchanged pro-forma and too little for a new one.
    const double used = conn()
                            .scalar(QStringLiteral("SELECT SUM(sum_amount_f) FROM sale_book WHERE company = 1 AND "
                                                   "no_sanad = 3 AND tayid = 1 AND person_atabar = '1001'"))
                            .toDouble();
    conn().exec(QStringLiteral("UPDATE file_person SET atabar = ? WHERE company = 1 AND serial = '1001'"), {used});
    sales::proforma_save_request again;
    again.proforma = loaded->proforma;
    again.new_proforma = false;
    again.loaded = loaded->identity;
    const auto resaved = store().save(again, [](const QString&) { return false; });
    ASSERT_TRUE(resaved.saved()) << (resaved.refused ? resaved.refused->message().toStdString() : std::string());
    EXPECT_EQ(store().load(first.serial)->proforma.document.tayid, 1);
    const auto refused = store().save(r, [](const QString&) { return true; });
    ASSERT_TRUE(refused.refused);
    EXPECT_EQ(refused.refused->message(), no_credit);
}

// A pro-forma is saved only with the right to change sales documents and deleted only with the
// right to delete them.
TEST_P(sale_proforma_store_test, saves_and_deletes_need_their_rights) {
    ASSERT_EQ(save_new(1), 1);
    auto with = [&](const char* right) {
        auto ctx = sale_test::context(conn(), &writers);
        ctx.rights = rights_guard({QString::fromLatin1(right)});
        return sales::sale_proforma_store(ctx);
    };
    sales::proforma_save_request q;
    q.proforma = proforma_test::sample(2);
    const auto saved = with("MENU_SALE_DELETEABLE").save(q, [](const QString&) { return true; });
    ASSERT_TRUE(saved.refused);
    EXPECT_EQ(saved.refused->message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    sales::proforma_delete_request del;
    del.loaded = store().identity(1);
    const auto deleted = with("MENU_SALE_UPDATEABLE").remove(del, [](const QString&) { return true; });
    ASSERT_TRUE(deleted.refused);
    EXPECT_EQ(deleted.refused->message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), 1);
}

ZAVLIN_BOTH_BACKENDS(sale_proforma_store_test);

// The issued invoice splits the tax additions' total by the two rates: the levy share rounded
// (halves away from zero), the tax share the rest, so the two always make the total.
TEST(issued_invoice_taxes, the_tax_share_is_the_rest_of_the_total_after_the_levy) {
    struct split_case {
        qint64 total;
        qint64 levy_units, tax_units;  // rates in ten-thousandths
        qint64 levy, tax;
    };
    const split_case cases[] = {
        {3, 45000, 45000, 2, 1},     // halves on both shares: not 2 + 2
        {271, 30000, 60000, 90, 181},
        {0, 30000, 60000, 0, 0},
        {100, 0, 0, 0, 0},           // no rates: nothing split
    };
    for (const split_case& k : cases) {
        sales::sale_invoice proforma;
        sales::sale_invoice_addition tax;
        tax.serial = QStringLiteral("1");
        tax.arzesh = 1;
        tax.amount = core::money::from_rials(k.total);
        proforma.additions = {tax};
        const sales::sale_invoice issued = sales::issued_invoice(
            proforma, proforma,
            {record_rate::from_units(k.levy_units), record_rate::from_units(k.tax_units)});
        EXPECT_EQ(issued.sum_arzesh1.rials(), k.levy) << k.total;
        EXPECT_EQ(issued.sum_arzesh2.rials(), k.tax) << k.total;
        EXPECT_EQ(issued.amount_arzesh2.rials(), k.tax) << k.total;
    }
}

}  // namespace
