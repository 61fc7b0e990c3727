// The settings the invoice reads and the checks before saving, on SQLite and PostgreSQL: each
// refusal as a case of a table (with its own copy of the message), stock on hand in a warehouse,
// in the company and through bills of materials.

#include "sales/sale_invoice_checks.h"

#include <functional>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/row_set.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_settings.h"
#include "schema/schema_sequence.h"
#include "test_db.h"

namespace {

using core::quantity;
using sales::sale_invoice;

// The parse result is dereferenced without a test, so the text passed in has to be a number that
// quantity accepts, such as u"3.333333".
quantity q(const char16_t* t) {
    return *quantity::parse(QStringView(t));
}

// Two carriage returns with no line feed stand between the parts of a refusal. The messages are
// compared character by character, so this separator has to match the one the checks write.
const QString cr2 = QStringLiteral("\r\r");

// Gives each test a connection to the backend under test, the tables the checks read, and two
// items of company 1: A with a final stock of 100, and S, a service with no stock. The helpers
// write rows straight into the tables, so a test controls final, non-final and cancelled
// quantities itself.
class sale_checks_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        // A skip raised in the base SetUp ends just that function. Without this return the lines
        // below would go on to use a connection that may not be there.
        if (IsSkipped()) return;
        // Tables start without rows. The settings test depends on that to see the defaults, and
        // the other tests add the rows they need.
        masterdata_test::create_tables(
            conn(),
            {QStringLiteral("sale_setup"), QStringLiteral("stock_setup"), QStringLiteral("hasab_setup"),
             QStringLiteral("sale_book"), QStringLiteral("stock_part"), QStringLiteral("stock_product"),
             QStringLiteral("stock_book"), QStringLiteral("stock_book_radif"), QStringLiteral("gharar_sanad"),
             QStringLiteral("stock_part_shakhes"), QStringLiteral("sale_takhfif"), QStringLiteral("sale_price")});
        // The 100 is far above the 5 that valid_invoice sells, so a stock rule does not get in the
        // way of a case about something else.
        item(QStringLiteral("A"), 100, 0);
        item(QStringLiteral("S"), 0, 0, 1);
    }

    // Adds one row. The values must be as many as the columns and in the same order, since the
    // marks are counted from the columns alone; the names are quoted by the dialect of the
    // connection, which lets one helper serve both databases.
    void insert(const QString& table, const QStringList& columns, const db::binds& values) {
        const auto& d = conn().sql();
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        conn().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(d.quote(table), d.quote_list(columns), marks.join(QStringLiteral(", "))),
                    values);
    }
    // f_quantity is the item's final stock in the whole company and quantity its non-final stock;
    // a check on all stock adds them, so 8 and 2 give 10. Nothing here ties them to the warehouse
    // documents, which a test enters apart. The number doubles as the name.
    void item(const QString& number, double f_quantity, double quantity, int khadamat = 0) {
        insert(QStringLiteral("stock_part"),
               {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("f_quantity"),
                QStringLiteral("quantity"), QStringLiteral("khadamat"), QStringLiteral("company")},
               {number, number, f_quantity, quantity, khadamat, 1});
    }
    // One row of a bill of materials: making one unit of product takes this quantity of part. The
    // part may itself be a product with rows of its own.
    void component(const QString& product, const QString& part, double quantity) {
        insert(
            QStringLiteral("stock_product"),
            {QStringLiteral("product"), QStringLiteral("part"), QStringLiteral("quantity"), QStringLiteral("company")},
            {product, part, quantity, 1});
    }
    // A warehouse document line: receipt (1) or issue (2), final or not, cancelled or not.
    void movement(qint64 serial, int kind, const QString& stock, int final, int batel, const QString& part, double in,
                  double out, const QString& lot = {}, const QString& dish = {}, const QString& dish_serial = {}) {
        // The header holds the warehouse and the final and cancelled flags; the line below holds
        // the item and quantities. They belong together by serial and kind, so both inserts must
        // get the same pair.
        insert(QStringLiteral("stock_book"),
               {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("stock"), QStringLiteral("final"),
                QStringLiteral("batel"), QStringLiteral("company")},
               {serial, kind, stock, final, batel, 1});
        insert(QStringLiteral("stock_book_radif"),
               {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("part"),
                QStringLiteral("i_quantity"), QStringLiteral("o_quantity"), QStringLiteral("lot_number"),
                QStringLiteral("dish"), QStringLiteral("dish_serial"), QStringLiteral("company")},
               {serial, kind, part, in, out, text(lot), text(dish), text(dish_serial), 1});
    }

    // The lot and dish arguments default to a null QString. Turning it into an empty string that
    // is not null stores '' in those columns instead of binding a null string.
    static QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

    // An invoice that passes every check with the settings below: one line of item A.
    static sale_invoice valid_invoice() {
        sale_invoice inv;
        // Company 1 is the one the helpers above write for, so the invoice finds its items,
        // documents and contracts there.
        inv.company = 1;
        inv.factor = QStringLiteral("12");
        inv.date = QStringLiteral("1403/05/01");
        inv.stock = QStringLiteral("1");
        // Names are filled in beside the codes because the checks look at both: a cleared
        // warehouse, buyer or centre name is refused even when its code is still present.
        inv.stock_name = QStringLiteral("انبار مركزي");
        inv.person = QStringLiteral("100");
        inv.person_name = QStringLiteral("خريدار");
        inv.center = QStringLiteral("1");
        inv.center_name = QStringLiteral("مركز");
        sales::sale_invoice_line l;
        // The row number is what a message shows to the user; the position in inv.lines is a
        // separate, zero-based number.
        l.radif = 1;
        l.part = QStringLiteral("A");
        l.quantity = q(u"5");
        inv.lines.push_back(l);
        return inv;
    }
    // Leaves the other settings as a default-constructed sale_settings has them, so that a case
    // switches on just the rule it is about.
    static sales::sale_settings quiet_settings() {
        sales::sale_settings s;
        s.sale.control_inventory = 0;  // no stock check unless a case asks for it
        return s;
    }

    // The message of a refusal, '' when the invoice passes.
    QString refusal_of(sale_invoice& inv, const sales::sale_settings& s, sales::check_context ctx = {},
                       int* line = nullptr, QString* focus = nullptr) {
        try {
            // The outcome is dropped, as a thrown refusal is all that matters here. The invoice
            // goes in by reference because chk_sanad also writes to its lines, for example their
            // amtiyaz.
            sales::chk_sanad(conn(), 1, inv, s, ctx);
        } catch (const sales::sale_check_refusal& r) {
            // Both outputs are written on a refusal alone. After a pass the caller's starting
            // values remain, which is how the table test recognises a line of -1 and an empty
            // focus.
            if (line) *line = r.line();
            if (focus) *focus = r.focus();
            return r.message();
        }
        // A null QString compares equal to an empty one in Qt, so a pass matches an expected
        // message left at {}.
        return {};
    }
};

// Starts with empty settings tables: the first load has to create the rows, the second has to pick
// up changed columns, and the third has to leave the row count alone.
TEST_P(sale_checks_test, settings_rows_are_created_with_defaults_and_read_by_column) {
    sales::sale_settings s = sales::load_sale_settings(conn(), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_setup"), QStringLiteral("company = 1")), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("stock_setup"), QStringLiteral("company = 1")), 1);
    EXPECT_EQ(s.sale.control_inventory, 1);
    EXPECT_EQ(s.sale.factor_tolid, 1);
    EXPECT_EQ(s.sale.rounding, 1);
    EXPECT_EQ(s.sale.title_red, QStringLiteral("کوروند"));
    EXPECT_EQ(s.stock.barg, 1);
    // No hasab_setup row has been inserted by the test yet, so 3 is the width used by default; the
    // inserted row further down turns it into 4.
    EXPECT_EQ(s.hasab.col_width, 3);

    // The blanks around the 1 in hafez_maliat are deliberate: the value has to come back trimmed,
    // as the expectation "1" shows.
    conn().exec(
        QStringLiteral("UPDATE sale_setup SET auto_final = 1, hafez_maliat = ' 1 ', alzam_date = 1, "
                       "no_sanad = 'نوع دوم' WHERE company = 1"));
    conn().exec(QStringLiteral("UPDATE stock_setup SET lot_number = 1, dish_name = 'ظرف' WHERE company = 1"));
    insert(QStringLiteral("hasab_setup"), {QStringLiteral("col_width"), QStringLiteral("company")}, {4, 1});
    // The whole structure is read anew, since the first copy knows nothing of the updates made
    // after it.
    s = sales::load_sale_settings(conn(), 1);
    EXPECT_EQ(s.sale.auto_final, 1);
    EXPECT_EQ(s.sale.hafez_maliat, QStringLiteral("1"));
    EXPECT_EQ(s.sale.alzam_date, 1);
    EXPECT_EQ(s.sale.no_sanad, QStringLiteral("نوع دوم"));
    EXPECT_EQ(s.stock.lot_number, 1);
    EXPECT_EQ(s.stock.dish_name, QStringLiteral("ظرف"));
    EXPECT_EQ(s.hasab.col_width, 4);
    EXPECT_TRUE(sales::read_auto_final(conn(), 1));
    // Company 2 has no settings row, and a missing row reads as false.
    EXPECT_FALSE(sales::read_auto_final(conn(), 2));
    // A second reading inserts nothing more.
    sales::load_sale_settings(conn(), 1);
    // Counted without a company condition, so this also shows that asking for company 2 above did
    // not leave a row behind.
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_setup")), 1);
}

// One row of the refusal table: how to spoil a passing invoice, and what the refusal must then say
// and point to. An empty message means that the changed invoice still passes.
struct check_case {
    const char* what;
    // Receives fresh copies that it may alter freely: the invoice, the settings and the context of
    // the check.
    std::function<void(sale_invoice&, sales::sale_settings&, sales::check_context&)> change;
    QString message;
    // The name of the form control that the refusal sends the user to, empty where it names none.
    QString focus;
    // Zero-based position in inv.lines, or -1 when the refusal concerns the invoice as a whole. It
    // differs from the number in the message: with a blank grid row in between, the second line
    // has position 1 while the message says 3.
    int line = -1;
};

TEST_P(sale_checks_test, each_refusal_with_its_message) {
    // The two closing texts differ by a single leading blank. As the comparison is exact, a case
    // has to use the one that its own check writes.
    const QString e1 = QStringLiteral(" ثبت امكان پذير نيست ");
    const QString e2 = QStringLiteral("  ثبت امكان پذير نيست ");
    // Start of a message about one line. The number is the line's radif, not its position in the
    // vector.
    auto line_msg = [](int n, const QString& text) {
        return QStringLiteral("خطا در خط ") + QString::number(n) + cr2 + text;
    };
    // A stored document with serial 7 and the final flag set. The first refusal case points its
    // invoice at this serial.
    insert(QStringLiteral("sale_book"),
           {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("final"), QStringLiteral("company")},
           {7, 1, 1, 1});
    // With this row the company has a contract, so an invoice naming G-2 is refused while one
    // naming G-1 passes.
    insert(QStringLiteral("gharar_sanad"), {QStringLiteral("number"), QStringLiteral("company")},
           {QStringLiteral("G-1"), 1});
    // A final receipt of item A under lot L-1, which makes that lot known; L-2 has no receipt and
    // is refused once lots are checked.
    movement(1, 1, QStringLiteral("1"), 1, 0, QStringLiteral("A"), 10, 0, QStringLiteral("L-1"));
    const QString taxpayer = QStringLiteral("1");
    // Adds a second line that repeats the first with row number 3. The returned pointer leads into
    // the vector and stays valid until another line is added.
    auto second = [](sale_invoice& inv) {
        // A copy rather than a reference: push_back may move the vector's storage, and the row
        // number of the first line must stay 1.
        sales::sale_invoice_line l = inv.lines.front();
        l.radif = 3;  // a blank grid row stood between
        inv.lines.push_back(l);
        return &inv.lines.back();
    };

    // Cases stand alone, so their order here does not matter, but the order of the checks does: an
    // invoice with two faults gets the message of the earlier check. Blank-looking input counts as
    // missing, be it a date of slashes and blanks, a buyer name of two blanks or an item code of
    // one. The weight case uses 1000000000000, one above the largest value allowed, 999999999999.
    const std::vector<check_case> cases = {
        {"passes", [](auto&, auto&, auto&) {}, {}, {}},
        {"a stored final invoice",
         [](sale_invoice& inv, auto&, sales::check_context& c) {
             // Leads to the final sale_book row stored above; the flag that refuses the change
             // comes from that row, not from the invoice in memory.
             inv.serial = 7;
             c.new_invoice = false;
         },
         QStringLiteral(" سند قطعي شده ميباشد ") + cr2 + e1,
         {}},
        {"a control mark while the setting refuses it",
         [](sale_invoice& inv, sales::sale_settings& s, auto&) {
             // Setting and mark are both needed for this refusal, so the case sets the two
             // together.
             s.sale.control_green = 1;
             inv.control_red = true;
         },
         QStringLiteral(" سند تاييد كنترل شده است ") + cr2 + e1,
         {}},
        {"taxpayer system: settlement method",
         [&](auto&, sales::sale_settings& s, auto&) { s.sale.hafez_maliat = taxpayer; },
         QStringLiteral(" لطفا روش تسويه را براي سامانه موديان وارد نماييد ") + cr2 + e2,
         {}},
        {"taxpayer system: pattern 4 without contract",
         [&](sale_invoice& inv, sales::sale_settings& s, auto&) {
             s.sale.hafez_maliat = taxpayer;
             // Filling in the settlement method gets the invoice past the check of the case before
             // it, so that the contract check is reached.
             inv.tasviyeh = QStringLiteral("1- نقد");
             // The blanks around the pattern name must not keep it from being recognised as the
             // fourth pattern.
             inv.inp = QStringLiteral(" الگوي چهارم ");
         },
         QStringLiteral("الگوي صورتحساب چهارم انتخاب شده ولي شماره شناسه قرارداد وارد نشده است ") + cr2 +
             QStringLiteral("  در قسمت اطلاعات تکميلي 2 شماره شناسه قرارداد را وارد نماييد ") + cr2 + e2,
         {}},
        {"taxpayer system: invoice type",
         [&](sale_invoice& inv, sales::sale_settings& s, auto&) {
             s.sale.hafez_maliat = taxpayer;
             inv.tasviyeh = QStringLiteral("1- نقد");
             // The first pattern asks for no contract number, so the next thing found missing is
             // the type of invoice.
             inv.inp = QStringLiteral("الگوي اول");
         },
         QStringLiteral(" لطفا نوع صورتحساب را براي سامانه موديان وارد نماييد ") + cr2 + e2,
         {}},
        {"a negative payable total, before the missing number",
         [](sale_invoice& inv, sales::sale_settings& s, sales::check_context& c) {
             // One rial below zero is enough. The number is cleared as well, and the expected
             // message is that of the total, which fixes the order of the two checks.
             c.sum_final = core::money::from_rials(-1);
             s.sale.factor_tolid = 0;
             inv.factor.clear();
         },
         QStringLiteral(" مبلغ جمع نهايي فاكتور منفي شده است ") + cr2 + e2,
         {}},
        {"no number while the system does not give one",
         [](sale_invoice& inv, sales::sale_settings& s, auto&) {
             s.sale.factor_tolid = 0;
             // A number made of a blank counts as missing. It is demanded here because
             // factor_tolid is 0; with that setting left alone the system supplies the number.
             inv.factor = QStringLiteral(" ");
         },
         QStringLiteral(" شماره فاكتور وارد نشده است ") + cr2 + e2, QStringLiteral("mfactor")},
        {"no date", [](sale_invoice& inv, auto&, auto&) { inv.date = QStringLiteral("    /  /  "); },
         QStringLiteral(" تاريخ وارد نشده است ") + cr2 + e1, QStringLiteral("MDATE")},
        {"no warehouse", [](sale_invoice& inv, auto&, auto&) { inv.stock_name.clear(); },
         QStringLiteral(" نام انبار وارد نشده است ") + cr2 + e1, QStringLiteral("stock_list")},
        {"no buyer", [](sale_invoice& inv, auto&, auto&) { inv.person_name = QStringLiteral("  "); },
         QStringLiteral(" نام خريدار وارد نشده است ") + cr2 + e1, QStringLiteral("person_list")},
        {"a buyer's name left without its code", [](sale_invoice& inv, auto&, auto&) { inv.person = QStringLiteral(" "); },
         QStringLiteral(" نام خريدار وارد نشده است ") + cr2 + e1, QStringLiteral("person_list")},
        {"no centre", [](sale_invoice& inv, auto&, auto&) { inv.center_name.clear(); },
         QStringLiteral(" نام مرکز فروش وارد نشده است ") + cr2 + e1, QStringLiteral("center_list")},
        {"no agent for a user confined to one",
         [](auto&, auto&, sales::check_context& c) { c.marketer_restriction = QStringLiteral("55"); },
         QStringLiteral(" نام نماينده فروش مشخص نشده است ") + cr2 + e1, QStringLiteral("person_sale_list")},
        {"settlement date compulsory", [](auto&, sales::sale_settings& s, auto&) { s.sale.alzam_date = 1; },
         QStringLiteral(" الزام تاريخ تسويه فعال شده ولي تاريخ تسويه وارد نشده است ") + cr2 + e2,
         QStringLiteral("mdate_pool")},
        {"only blank rows",
         [](sale_invoice& inv, auto&, auto&) { inv.lines.front().part = QStringLiteral(" "); },
         QStringLiteral(" كالايي مشخص نشده است ") + cr2 + e2,
         {}},
        {"a repeated item names its first line",
         [&](sale_invoice& inv, sales::sale_settings& s, auto&) {
             // The copy has row number 3, yet the refusal has to name row 1 and position 0, the
             // place where the item first occurs.
             s.sale.control_repeat_part = 1;
             second(inv);
         },
         line_msg(1, QStringLiteral(" كالا تكراري وارد شده است . ")), QStringLiteral("SSDBGrid1"), 0},
        {"repeated items pass without the setting", [&](sale_invoice& inv, auto&, auto&) { second(inv); }, {}, {}},
        {"no quantity, on the third grid row",
         [&](sale_invoice& inv, auto&, auto&) { second(inv)->quantity = quantity(); },
         line_msg(3, QStringLiteral(" تعداد فروش وارد نشده است . ")), QStringLiteral("SSDBGrid1"), 1},
        {"a project that does not begin with a digit",
         [](sale_invoice& inv, sales::sale_settings& s, auto&) {
             s.sale.alzam_projeh = 1;
             // A project is present but starts with a letter, which counts as none entered. The
             // message carries no line number, although the refusal still reports position 0.
             inv.lines.front().projeh = QStringLiteral("P1");
         },
         QStringLiteral(" الزام ثبت پروژه فعال شده ولي پروژه وارد نشده است ") + cr2 + e2, QStringLiteral("SSDBGrid1"),
         0},
        {"a centre of 0",
         [](sale_invoice& inv, sales::sale_settings& s, auto&) {
             s.sale.alzam_center = 1;
             // The text "0" is treated like an empty centre when a centre is compulsory.
             inv.lines.front().center = QStringLiteral("0");
         },
         QStringLiteral(" الزام ثبت مرکز فعال شده ولي مرکز هزينه وارد نشده است ") + cr2 + e2,
         QStringLiteral("SSDBGrid1"), 0},
        {"a compulsory contract", [](auto&, sales::sale_settings& s, auto&) { s.sale.alzam_gharar = 1; },
         QStringLiteral(" الزام ثبت قرارداد فعال شده ولي قرارداد وارد نشده است ") + cr2 + e2,
         QStringLiteral("SSDBGrid1"), 0},
        {"a compulsory characteristic", [](auto&, sales::sale_settings& s, auto&) { s.sale.alzam_factor_sale = 1; },
         line_msg(1, QStringLiteral(" مشخصه وارد نشده است اجبار در ورود مشخصه وجود دارد ")),
         QStringLiteral("SSDBGrid1"), 0},
        {"a weight beyond the limit",
         [](sale_invoice& inv, auto&, auto&) { inv.lines.front().carton = q(u"1000000000000"); },
         line_msg(1, QStringLiteral(" کارتن / وزن نميتواند بيشتر از 999.999.999.999 باشد لطفا تصحيح نماييد ")),
         QStringLiteral("SSDBGrid1"), 0},
        {"currency without its kind",
         [](sale_invoice& inv, auto&, auto&) {
             inv.lines.front().dollar = q(u"10");
             // Amount and rate are given, leaving the kind of currency as the one thing missing;
             // the next case swaps the two, giving the kind and leaving out the rate.
             inv.lines.front().dollar_convert = 5;
         },
         line_msg(1, QStringLiteral(" مقادير ارزي وارد شده است  ولي نوع ارز مشخص نشده است ")),
         QStringLiteral("SSDBGrid1"), 0},
        {"currency without its rate",
         [](sale_invoice& inv, auto&, auto&) {
             inv.lines.front().dollar = q(u"10");
             inv.lines.front().no_dollar = QStringLiteral("دلار");
         },
         line_msg(1, QStringLiteral(" مقادير ارزي وارد شده است  ولي نرخ تبديل مشخص نشده است ")),
         QStringLiteral("SSDBGrid1"), 0},
        {"an unknown item", [](sale_invoice& inv, auto&, auto&) { inv.lines.front().part = QStringLiteral("ZZ"); },
         line_msg(1, QStringLiteral(" كالا بطور صحيح وارد نشده است ")), QStringLiteral("SSDBGrid1"), 0},
        {"a lot never received",
         [](sale_invoice& inv, sales::sale_settings& s, auto&) {
             s.stock.lot_number = 1;
             // The item is in stock, but no receipt carries this lot, and that alone refuses the
             // line.
             inv.lines.front().lot_number = QStringLiteral("L-2");
         },
         line_msg(1, QStringLiteral(" شماره سريال ساخت اعتبار ندارد وارده آن ثبت نشده است ")),
         QStringLiteral("SSDBGrid1"), 0},
        {"a received lot passes",
         [](sale_invoice& inv, sales::sale_settings& s, auto&) {
             s.stock.lot_number = 1;
             // Matches the receipt of L-1 despite the blanks around it, so the lot has to be
             // trimmed before it is looked up.
             inv.lines.front().lot_number = QStringLiteral(" L-1 ");
         },
         {},
         {}},
        {"an unknown contract while the company has contracts",
         [](sale_invoice& inv, auto&, auto&) { inv.lines.front().gharar = QStringLiteral("G-2"); },
         line_msg(1, QStringLiteral(" شماره قرارداد ثبت نشده ميباشد ")), QStringLiteral("SSDBGrid1"), 0},
        {"a known contract passes",
         [](sale_invoice& inv, auto&, auto&) { inv.lines.front().gharar = QStringLiteral("G-1"); },
         {},
         {}},
    };
    for (const check_case& c : cases) {
        // Adds the case's name to a failure report; otherwise the shared expectations below would
        // not tell which row of the table failed.
        SCOPED_TRACE(c.what);
        // Invoice, settings and context are built again for each case, so no change carries over
        // into the next.
        sale_invoice inv = valid_invoice();
        sales::sale_settings s = quiet_settings();
        sales::check_context ctx;
        c.change(inv, s, ctx);
        int line = -1;
        QString focus;
        EXPECT_EQ(refusal_of(inv, s, ctx, &line, &focus), c.message);
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(line, c.line);
    }
}

// One row of the stock table: which stock is compared, with what quantity, and whether the invoice
// is new or edited.
struct stock_case {
    const char* what;
    // control_inventory picks the stock: 0 for no check, 1 for final stock, 2 for final plus
    // non-final. control_no_inventory picks the place: 1 for the invoice's warehouse, 2 for the
    // whole company.
    qint64 control_inventory, control_no_inventory;
    bool new_invoice;
    const char16_t* quantity;
    // The quantity the line had when it was loaded. An edited invoice is checked on the
    // difference, so 12 after 5 asks for 7 more.
    const char16_t* quantity_first;
    QString message;  // second part; '' passes
    // Some refusals begin with a blank before the first word; in this table those are the edits
    // checked against all stock.
    bool blank_before_line = false;
};

TEST_P(sale_checks_test, stock_in_the_warehouse_and_the_company) {
    // Warehouse 1: final 10 in, 3 out; non-final 4 in, 5 out; a cancelled receipt of 100; another
    // warehouse's receipt. Company-wide: final 8, non-final 2.
    movement(1, 1, QStringLiteral("1"), 1, 0, QStringLiteral("B"), 10, 0);
    movement(2, 2, QStringLiteral("1"), 1, 0, QStringLiteral("B"), 0, 3);
    movement(3, 1, QStringLiteral("1"), 0, 0, QStringLiteral("B"), 4, 0);
    movement(4, 2, QStringLiteral("1"), 0, 0, QStringLiteral("B"), 0, 5);
    // Cancelled, so it must be left out. Counting it would raise the final stock from 7 to 107 and
    // let the case of 7.5 pass.
    movement(5, 1, QStringLiteral("1"), 1, 1, QStringLiteral("B"), 100, 0);
    movement(6, 1, QStringLiteral("2"), 1, 0, QStringLiteral("B"), 50, 0);
    // Entered by hand and not equal to the sums of the movements: the warehouse has 7 final and 6
    // in all, the company 8 and 10. A check that read the wrong source would therefore give a
    // different answer.
    item(QStringLiteral("B"), 8, 2);
    item(QStringLiteral("N"), 0, 0);  // never moved
    // The checks read on plans kept for any items (PostgreSQL) and leave the connection's own
    // setting as it was, after a pass and after a refusal alike.
    const QString plans = QStringLiteral("SELECT current_setting('plan_cache_mode')");
    // current_setting is a PostgreSQL function, so the query is sent to that backend alone.
    const QString plans_before = GetParam() == db::backend::postgres ? conn().scalar(plans).toString() : QString();

    // The pairs of texts differ just in blanks and a full stop. The variants ending in 1 belong to
    // a new invoice checked against final stock, the other two to the remaining kinds of check.
    const QString wh1 = QStringLiteral(" موجودي كالا در اين انبار منفي ميشود  ");
    const QString wh = QStringLiteral(" موجودي كالا در اين انبار منفي ميشود ");
    const QString co1 = QStringLiteral(" موجودي كالا منفي ميشود  . ");
    const QString co = QStringLiteral(" موجودي كالا منفي ميشود ");
    // In the warehouse, 12 after 5 is an increase of 7 and fits the final 7, while 13 after 5 is 8
    // and does not; against all stock, 6, even the 7 is refused. In the company, 20 after 11 asks
    // for 9 of the final 8, and 20 after 9 asks for 11 of 10.
    const std::vector<stock_case> cases = {
        // In warehouse 1: final 7, final plus non-final 6.
        {"warehouse, final stock, exactly all of it", 1, 1, true, u"7", u"0", {}},
        {"warehouse, final stock, one more", 1, 1, true, u"7.5", u"0", wh1},
        {"warehouse, all stock", 2, 1, true, u"7", u"0", wh},
        {"warehouse, edit, only the increase counts", 1, 1, false, u"12", u"5", {}},
        {"warehouse, edit, the increase beyond", 1, 1, false, u"13", u"5", wh},
        {"warehouse, edit, all stock", 2, 1, false, u"12", u"5", wh, true},
        {"no stock check", 0, 1, true, u"1000", u"0", {}},
        // Company: final 8, all 10.
        {"company, final stock", 1, 2, true, u"8", u"0", {}},
        {"company, final stock, beyond", 1, 2, true, u"9", u"0", co1},
        {"company, final stock, beyond all of it", 1, 2, true, u"11", u"0", co1},
        {"company, all stock, beyond", 2, 2, true, u"11", u"0", co},
        {"company, edit, final stock", 1, 2, false, u"20", u"11", co},
        {"company, edit, all stock", 2, 2, false, u"20", u"9", co, true},
    };
    for (const stock_case& c : cases) {
        SCOPED_TRACE(c.what);
        sale_invoice inv = valid_invoice();
        inv.lines.front().part = QStringLiteral("B");
        inv.lines.front().quantity = q(c.quantity);
        inv.lines.front().quantity_first = q(c.quantity_first);
        sales::sale_settings s = quiet_settings();
        s.sale.control_inventory = c.control_inventory;
        s.sale.control_no_inventory = c.control_no_inventory;
        sales::check_context ctx;
        ctx.new_invoice = c.new_invoice;
        // The trailing 1 is the row number of the invoice's single line.
        const QString first =
            (c.blank_before_line ? QStringLiteral(" خطا در خط ") : QStringLiteral("خطا در خط ")) + QStringLiteral("1");
        EXPECT_EQ(refusal_of(inv, s, ctx), c.message.isEmpty() ? QString() : first + cr2 + c.message);
        // Tested inside the loop, after each case, because a refusal leaves the check by an
        // exception and must restore the setting on that way out too.
        if (GetParam() == db::backend::postgres) {
            EXPECT_EQ(conn().scalar(plans).toString(), plans_before);
        }
    }

    // Editing a line of an item that never moved in the warehouse is refused with all stock,
    // whatever the quantity.
    sale_invoice inv = valid_invoice();
    inv.lines.front().part = QStringLiteral("N");
    // Minus 1 after minus 1 is an increase of 0, which a stock of 0 could cover. The refusal thus
    // comes from the absence of movements and not from a comparison of amounts.
    inv.lines.front().quantity = q(u"-1");
    inv.lines.front().quantity_first = q(u"-1");
    sales::sale_settings s = quiet_settings();
    s.sale.control_inventory = 2;
    sales::check_context edit;
    edit.new_invoice = false;
    EXPECT_EQ(refusal_of(inv, s, edit), QStringLiteral(" خطا در خط 1") + cr2 + wh);
}

// Stock of one item split by dish and dish serial. Final and non-final documents count together
// here, and control_inventory stays at 0, so the refusals come from dish_serial_inv.
TEST_P(sale_checks_test, stock_by_characteristics) {
    // Warehouse 1 gets 6 on a non-final receipt and loses 2 on a final issue, leaving 4; with the
    // 5 in warehouse 2 the company holds 9.
    movement(1, 1, QStringLiteral("1"), 0, 0, QStringLiteral("A"), 6, 0, {}, QStringLiteral("قرمز"),
             QStringLiteral("S1"));
    movement(2, 2, QStringLiteral("1"), 1, 0, QStringLiteral("A"), 0, 2, {}, QStringLiteral("قرمز"),
             QStringLiteral("S1"));
    movement(3, 1, QStringLiteral("2"), 1, 0, QStringLiteral("A"), 5, 0, {}, QStringLiteral("قرمز"),
             QStringLiteral("S1"));
    sales::sale_settings s = quiet_settings();
    s.sale.dish_serial_inv = 1;
    // Builds an invoice of item A with these characteristics. first and part_first are the
    // quantity and the item the line had when loaded. The blanks around the dish name must not
    // stop it from matching the stored rows.
    auto with = [](const char16_t* quantity, const char16_t* first, const QString& part_first) {
        sale_invoice inv = valid_invoice();
        inv.lines.front().dish = QStringLiteral(" قرمز ");
        inv.lines.front().dish_serial = QStringLiteral("S1");
        inv.lines.front().quantity = q(quantity);
        inv.lines.front().quantity_first = q(first);
        inv.lines.front().part_first = part_first;
        inv.lines.front().dish_serial_first = QStringLiteral("S1");
        return inv;
    };
    // Unlike the earlier messages, this one starts with a blank for new and edited invoices alike.
    const QString first = QStringLiteral(" خطا در خط 1") + cr2 + QStringLiteral("موجودي كالا بر روي اين مشخصه ها");
    // Warehouse 1 holds 4 of them.
    sale_invoice inv = with(u"4", u"0", {});
    EXPECT_EQ(refusal_of(inv, s), QString());
    inv = with(u"5", u"0", {});
    // Has one blank before the full stop, where the refusal of an edited line below has two.
    EXPECT_EQ(refusal_of(inv, s), first + QStringLiteral(" در انبار مورد نظر منفي ميشود . "));
    // Edited: the same line compares its increase; a line whose item changed its whole quantity.
    sales::check_context edit;
    edit.new_invoice = false;
    inv = with(u"6", u"3", QStringLiteral("A"));
    // From 3 to 6 is an increase of 3, which the 4 in the warehouse cover.
    EXPECT_EQ(refusal_of(inv, s, edit), QString());
    inv = with(u"6", u"3", QStringLiteral("C"));
    // The line used to hold item C, so its former 3 were not taken from A. All 6 count against the
    // 4 and are refused.
    EXPECT_EQ(refusal_of(inv, s, edit), first + QStringLiteral(" در انبار مورد نظر منفي ميشود  . "));
    // The whole company holds 9.
    s.sale.control_no_inventory = 2;
    // Exactly the 4 and 5 of the two warehouses; with the warehouse rule above, 5 was already too
    // much.
    inv = with(u"9", u"0", {});
    EXPECT_EQ(refusal_of(inv, s), QString());
}

// How many units can be made from the components on hand: needs are added up per component over
// all levels of the bill, stock is divided by need, and the smallest result counts. The last
// argument picks final stock (1) or all stock (2).
TEST_P(sale_checks_test, producible_quantity_through_bills_of_materials) {
    item(QStringLiteral("C1"), 10, 2);
    item(QStringLiteral("C2"), 7, 0);
    item(QStringLiteral("C3"), -4, 0);
    // P1 needs 3 of C1; P2 needs 1 of C1 and 1 of M, M being 2 of C1 and 0.5 of C2 (M's own
    // quantity does not multiply); P3 has a component without an item row only; P4 needs 0 of
    // C2; P5 needs C3, whose stock is negative.
    component(QStringLiteral("P1"), QStringLiteral("C1"), 3);
    component(QStringLiteral("P2"), QStringLiteral("C1"), 1);
    // If this 4 did multiply, P2 would need 9 of C1 instead of 3 and the result would be 1.111111,
    // so the expectation below would notice it.
    component(QStringLiteral("P2"), QStringLiteral("M"), 4);
    component(QStringLiteral("M"), QStringLiteral("C1"), 2);
    component(QStringLiteral("M"), QStringLiteral("C2"), 0.5);
    component(QStringLiteral("P3"), QStringLiteral("NONE"), 1);
    component(QStringLiteral("P4"), QStringLiteral("C2"), 0);
    component(QStringLiteral("P5"), QStringLiteral("C3"), 2);
    // 10 final units divided by 3, kept to six decimals.
    EXPECT_EQ(sales::producible_quantity(conn(), 1, QStringLiteral("P1"), 1), q(u"3.333333"));
    // The 2 non-final units are added here: 12 divided by 3.
    EXPECT_EQ(sales::producible_quantity(conn(), 1, QStringLiteral("P1"), 2), q(u"4"));
    // C2 would allow 7 / 0.5 = 14, so C1 with 10 / 3 sets the limit.
    EXPECT_EQ(sales::producible_quantity(conn(), 1, QStringLiteral("P2"), 1), q(u"3.333333"));  // C1 needed 1 + 2
    // A component that has no item row counts as not in stock, so nothing can be made.
    EXPECT_EQ(sales::producible_quantity(conn(), 1, QStringLiteral("P3"), 1), quantity());
    // A need of 0 gives 0 and must not end in a division by zero.
    EXPECT_EQ(sales::producible_quantity(conn(), 1, QStringLiteral("P4"), 1), quantity());
    // Minus 4 divided by 2: a negative stock passes through and is not raised to zero.
    EXPECT_EQ(sales::producible_quantity(conn(), 1, QStringLiteral("P5"), 1), q(u"-2"));
    // A product without a bill gives 0 as well, so the result alone does not tell it from a
    // product that lacks components.
    EXPECT_EQ(sales::producible_quantity(conn(), 1, QStringLiteral("NOBOM"), 1), quantity());

    // The check: the product's whole quantity against what can be produced.
    item(QStringLiteral("P1"), 0, 0);
    sales::sale_settings s = quiet_settings();
    s.sale.control_inventory = 1;
    sale_invoice inv = valid_invoice();
    inv.lines.front().part = QStringLiteral("P1");
    // P1 itself has no stock. That 3 pass shows the bill is used, which allows 3.333333; the 3.34
    // below is just over it.
    inv.lines.front().quantity = q(u"3");
    EXPECT_EQ(refusal_of(inv, s), QString());
    inv.lines.front().quantity = q(u"3.34");
    EXPECT_EQ(refusal_of(inv, s), QStringLiteral("خطا در خط 1") + cr2 + QStringLiteral(" موجودي محصول منفي ميشود "));
    s.sale.control_inventory = 2;
    sales::check_context edit;
    edit.new_invoice = false;
    inv.lines.front().quantity = q(u"5");
    // With all stock 12 / 3 = 4 can be made. The increase is 0 and would pass, whereas the whole 5
    // is refused.
    inv.lines.front().quantity_first = q(u"5");  // not the increase: the whole quantity counts
    EXPECT_EQ(refusal_of(inv, s, edit),
              QStringLiteral(" خطا در خط 1") + cr2 + QStringLiteral(" موجودي محصول منفي ميشود "));
}

// Besides refusing, chk_sanad returns service flags and the stored final flag, and fills in the
// points of the lines. This test fixes those results, blank rows included.
TEST_P(sale_checks_test, leaves_service_flags_and_points_for_the_writer) {
    // The name of the characteristic is stored with blanks around it and its value as text; the
    // check still has to find it and turn "12" into the number 12.
    insert(
        QStringLiteral("stock_part_shakhes"),
        {QStringLiteral("part"), QStringLiteral("shakhes"), QStringLiteral("description"), QStringLiteral("company")},
        {QStringLiteral("A"), QStringLiteral(" امتياز "), QStringLiteral("12"), 1});
    sale_invoice inv = valid_invoice();
    sales::sale_invoice_line blank_row;
    blank_row.radif = 2;
    // A row without an item, placed between two real lines, to see how the results treat the gap.
    inv.lines.push_back(blank_row);
    sales::sale_invoice_line service = inv.lines.front();
    service.radif = 3;
    service.part = QStringLiteral("S");
    inv.lines.push_back(service);
    const sales::check_outcome out = sales::chk_sanad(conn(), 1, inv, quiet_settings(), {});
    // Two flags for three rows: the blank one gets none. The flag of inv.lines[2] is therefore at
    // index 1, and the list must not be read with positions of inv.lines.
    EXPECT_EQ(out.khadamat, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(inv.lines[0].amtiyaz, 12);
    // Item S has no such characteristic, which gives 0 points.
    EXPECT_EQ(inv.lines[2].amtiyaz, 0);
    // Editing keeps the loaded points and reports the stored final flag.
    inv.lines[0].amtiyaz = 4;
    inv.serial = 9;
    sales::check_context edit;
    edit.new_invoice = false;
    // This test stores no sale_book row with serial 9, and the flag then comes back as "0".
    EXPECT_EQ(sales::chk_sanad(conn(), 1, inv, quiet_settings(), edit).loaded_final, QStringLiteral("0"));
    // Had the points been looked up again on the edit, the 4 would have turned back into 12.
    EXPECT_EQ(inv.lines[0].amtiyaz, 4);
}

// Runs pricing and totals with the lookups that read the database, so that prices, discounts and
// tax rates come from stored rows.
TEST_P(sale_checks_test, totals_read_announcements_and_tax_flags_of_the_company) {
    // Item T taxed at the invoice's row, O with its own rate 4.5; a 10 % discount of T for buyer
    // 100 (any agent), and a price of O for that buyer through agent 55.
    item(QStringLiteral("T"), 0, 0);
    item(QStringLiteral("O"), 0, 0);
    conn().exec(QStringLiteral("UPDATE stock_part SET arzesh_number = 4.5 WHERE number = 'O'"));
    // The empty person_sale makes the discount hold for any agent, so it applies although the
    // invoice goes through agent 55.
    insert(QStringLiteral("sale_takhfif"),
           {QStringLiteral("part"), QStringLiteral("person"), QStringLiteral("person_sale"), QStringLiteral("darsad"),
            QStringLiteral("fee"), QStringLiteral("serial"), QStringLiteral("batel"), QStringLiteral("company")},
           {QStringLiteral("T"), QStringLiteral("100"), QStringLiteral(""), 10, 0, 1, 0, 1});
    // The price holds for quantities from 0 to 1000 and dates within 1403. The invoice, with 10
    // units on 1403/05/01 for buyer 100 through agent 55, meets each condition.
    insert(QStringLiteral("sale_price"),
           {QStringLiteral("part"), QStringLiteral("person"), QStringLiteral("person_sale"), QStringLiteral("fee"),
            QStringLiteral("quantity1"), QStringLiteral("quantity2"), QStringLiteral("date1"), QStringLiteral("date2"),
            QStringLiteral("serial"), QStringLiteral("batel"), QStringLiteral("company")},
           {QStringLiteral("O"), QStringLiteral("100"), QStringLiteral("55"), 2000, 0, 1000,
            QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"), 1, 0, 1});
    sale_invoice inv = valid_invoice();
    inv.person_sale = QStringLiteral("55");
    inv.lines.front().part = QStringLiteral("T");
    inv.lines.front().fee = q(u"20000");  // priced already: re-pricing leaves it
    // Matches 5 units at 20000.
    inv.lines.front().amount = core::money::from_rials(100000);
    sales::sale_invoice_line own = inv.lines.front();
    own.part = QStringLiteral("O");
    own.quantity = q(u"10");
    // Fee and amount are emptied so that re-pricing has to fill them from the stored price; the
    // copied values would have been left as they are.
    own.fee = quantity();
    own.amount = core::money();
    inv.lines.push_back(own);
    const sales::line_lookups l = sales::database_lookups(conn(), 1);
    sales::reprice_lines(inv, l, false);
    // 10 units at the announced 2000.
    EXPECT_EQ(inv.lines[1].amount.rials(), 20000);
    sales::sale_invoice_addition vat;
    vat.name = QStringLiteral("ارزش افزوده");
    vat.no_add = 1;
    vat.arzesh = 1;
    vat.mabna = 2;
    vat.percent_add = *core::rate::from_percent(9);
    inv.additions.push_back(vat);
    // Besides returning the totals, this writes into the invoice: the discount and rate of the
    // lines and the amount of the addition, which the expectations below read from inv.
    const sales::invoice_totals t = sales::compute_totals(inv, l, 1);
    // 10 percent of 100000.
    EXPECT_EQ(inv.lines[0].takhfif_s.rials(), 10000);
    EXPECT_EQ(inv.lines[0].sample2, *core::rate::from_percent(1));
    // The minus sign marks a rate that belongs to the item itself. T, taxed at the invoice's rate,
    // holds 1 percent instead, so this field is not the tax rate in both cases.
    EXPECT_EQ(inv.lines[1].sample2, *core::rate::parse(u"-4.5"));
    // 9 % of 100,000 plus 4.5 % of 20,000.
    EXPECT_EQ(inv.additions[0].amount.rials(), 9900);
    EXPECT_EQ(t.sum_final.rials(), 120000 + 9900 - 10000);
    // Another buyer gets no discount.
    inv.person = QStringLiteral("101");
    // A second run on the same invoice: the 10000 of the first run has to be reset to 0 and not
    // merely left alone.
    sales::compute_totals(inv, l, 1);
    EXPECT_EQ(inv.lines[0].takhfif_s.rials(), 0);
}

// TEST_P defines tests without running them; they need an instantiation, given here for both
// backends.
ZAVLIN_BOTH_BACKENDS(sale_checks_test);

// An item's stock in a warehouse on a database made by the whole schema sequence, with the
// indexes it adds at login.
class warehouse_stock_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        // Unlike the tables made by hand for the other suite, these come with the real indexes,
        // whose names the plan expectations look for.
        schema::run_sequence(conn(), schema::caller::rebuild);
    }
};

// The sums by item of one warehouse's documents that are not cancelled, final and not final
// apart; on PostgreSQL read from the index by item and the documents' index by serial alone,
// without the lines' or the documents' own rows; on SQLite the lines from the index by item
// alone, without their own rows.
TEST_P(warehouse_stock_test, sums_the_warehouse_lines_from_the_indexes_alone) {
    db::connection& c = conn();
    struct line {
        qint64 serial;
        int kind;  // 1 receipt, 2 issue
        const char* stock;
        int final, batel;
        const char* part;
        double in, out;
    };
    // Item B in warehouse 1: final 10 in, 3 out; not final 4 in, 5 out; a cancelled receipt; a
    // receipt in warehouse 2. Item C: one final receipt in warehouse 1. Item D: only in warehouse
    // 2. An issue and a receipt share serial 7 and warehouse 1, of two kinds.
    const std::vector<line> lines = {
        {1, 1, "1", 1, 0, "B", 10, 0}, {2, 2, "1", 1, 0, "B", 0, 3},   {3, 1, "1", 0, 0, "B", 4, 0},
        {4, 2, "1", 0, 0, "B", 0, 5},  {5, 1, "1", 1, 1, "B", 100, 0}, {6, 1, "2", 1, 0, "B", 50, 0},
        {7, 1, "1", 1, 0, "C", 2, 0},  {7, 2, "1", 0, 0, "C", 0, 1},   {8, 1, "2", 1, 0, "D", 9, 0},
    };
    // Header and line are inserted in pairs for company 1; columns not named here are left to the
    // schema's defaults.
    for (const line& l : lines) {
        c.exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, stock, final, batel, company) "
                              "VALUES (?, ?, ?, ?, ?, 1)"),
               {l.serial, l.kind, QString::fromLatin1(l.stock), l.final, l.batel});
        c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, part, i_quantity, o_quantity, company) "
                              "VALUES (?, ?, ?, ?, ?, 1)"),
               {l.serial, l.kind, QString::fromLatin1(l.part), l.in, l.out});
    }
    // D is asked for although it moved in warehouse 2 alone, to see what an item without movements
    // in this warehouse gives.
    const QStringList parts{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    const std::map<QString, sales::warehouse_movement> got = sales::warehouse_stocks(c, 1, QStringLiteral("1"), parts);
    QStringList sums;
    // A std::map is walked in key order, so the joined text has B before C whatever order the
    // database returned.
    for (const auto& [part, m] : got)
        sums << part + u':' + m.f_i_quantity.format() + u'/' + m.f_o_quantity.format() + u'/' +
                    m.i_quantity.format() + u'/' + m.o_quantity.format();
    // The order is final in, final out, non-final in, non-final out. B leaves out the cancelled
    // 100 and the 50 of warehouse 2, and D has no entry at all. The two documents with serial 7
    // must be matched by kind too: by serial alone, C would give 2/1/2/1.
    EXPECT_EQ(sums.join(u' '), QStringLiteral("B:10/3/4/5 C:2/0/0/1"));

    // The read as the checks send it.
    std::map<QString, sales::warehouse_movement> unused;
    const sales::item_code_read read = sales::warehouse_stocks_read(c, 1, QStringLiteral("1"), unused);
    // The leading values fill the marks already in the statement, so the item codes have to follow
    // them.
    db::binds values = read.leading;
    QStringList marks;
    for (const QString& part : parts) {
        values.push_back(part);
        marks << QStringLiteral("?");
    }
    // read.sql stops inside an open list of item codes. The marks, the closing bracket and the
    // tail complete it.
    const QString sent = read.sql + marks.join(QStringLiteral(", ")) + QStringLiteral(")") + read.tail;
    if (c.kind() == db::backend::sqlite) {
        const db::row_set plan = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sent, values);
        QString text;
        // The fourth column of SQLite's plan rows holds the readable description.
        for (int i = 0; i < plan.record_count(); ++i) text += plan.value_at(i, 3).toString() + u'\n';
        // COVERING means that the index holds all the columns needed, so the table's rows are not
        // visited. The alias sr and the index name are part of the text, so renaming either one
        // means changing it here.
        EXPECT_TRUE(text.contains(QStringLiteral("SEARCH sr USING COVERING INDEX stock_book_radif__part_company")))
            << qPrintable(text);
        // What follows uses commands and settings of PostgreSQL.
        return;
    }

    // On PostgreSQL planned once the tables are vacuumed; the planner is kept off whole-table
    // reads, which a few rows would favour.
    c.exec(QStringLiteral("VACUUM ANALYZE stock_book"));
    // Vacuuming marks pages as visible to all, which PostgreSQL needs to answer from an index
    // without visiting the table, and ANALYZE gives the planner its statistics. VACUUM cannot run
    // inside a transaction block.
    c.exec(QStringLiteral("VACUUM ANALYZE stock_book_radif"));
    c.exec(QStringLiteral("SET enable_seqscan = off"));
    // A bitmap scan reads the table's rows too, and with so few of them it could win over the
    // index-only scan that the test looks for.
    c.exec(QStringLiteral("SET enable_bitmapscan = off"));
    // Plain EXPLAIN plans the statement without running it.
    const db::row_set plan = c.query(QStringLiteral("EXPLAIN ") + sent, values);
    // The settings belong to the session, so they are put back before the expectations.
    c.exec(QStringLiteral("RESET enable_seqscan"));
    c.exec(QStringLiteral("RESET enable_bitmapscan"));
    QString text;
    for (int i = 0; i < plan.record_count(); ++i) text += plan.value_at(i, 0).toString() + u'\n';
    // If the query came to need a column that the index lacks, the plan would show an ordinary
    // index scan and this text would be gone.
    EXPECT_TRUE(text.contains(QStringLiteral("Index Only Scan using stock_book_radif__part_company"))) << qPrintable(text);
    // The documents are checked as well, since their warehouse and flags have to come from the
    // index by serial too.
    EXPECT_TRUE(text.contains(QStringLiteral("Index Only Scan using stock_book__serial"))) << qPrintable(text);
}

ZAVLIN_BOTH_BACKENDS(warehouse_stock_test);

}  // namespace
