// The cash desk driven offscreen on SQLite and PostgreSQL: scanned barcodes become one line each
// at the item's price, the save numbers the sale in the invoices' series with no voucher or slip,
// F5 starts the next sale with the same parties, the checks refuse with the system's texts, and
// the delete renumbers the later invoices. The store's checks are a table of cases.

#include "sales/sale_pos.h"
#include "sales/sale_pos_store.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "../documents/sale_invoice_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

TEST(sale_pos_checks, refusals_in_order) {
    auto sale = [] {
        sales::pos_sale s;
        s.date = QStringLiteral("1403/05/20");
        s.rows = {{QStringLiteral("111"), QStringLiteral("12"), QStringLiteral("پيچ"), QStringLiteral("1000"), {}, {}}};
        return s;
    };
    struct refusal_case {
        const char* what;
        std::function<void(sales::pos_sale&, QString& stock)> change;
        QString message;
    };
    const QString tail = QStringLiteral(" ....  ثبت امكان پذير نيست ");
    const refusal_case cases[] = {
        {"final", [](auto& s, auto&) { s.final = true; },
         QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست ")},
        {"no date", [](auto& s, auto&) { s.date = QStringLiteral("    /  /  "); },
         QStringLiteral(" تاريخ وارد نشده است") + tail},
        {"no warehouse", [](auto&, auto& stock) { stock.clear(); }, QStringLiteral(" نام انبار وارد نشده است") + tail},
        {"unknown barcode on row 2",
         [](auto& s, auto&) {
             s.rows.push_back({});
             s.rows.push_back({QStringLiteral("999"), {}, {}, {}, {}, {}});
         },
         QStringLiteral("خطا در خط 3\r في قيمت كالا وارد نشده است . ")},
        {"no item code", [](auto& s, auto&) { s.rows[0].part = QStringLiteral("ABC"); },
         QStringLiteral("خطا در خط 1\r كد كالا وارد نشده است . ")},
        {"no barcode at all", [](auto& s, auto&) { s.rows[0].barcode = QStringLiteral("  "); },
         QStringLiteral(" كالايي با باركد مشخص نشده است") + tail},
    };
    for (const refusal_case& c : cases) {
        sales::pos_sale s = sale();
        QString stock = QStringLiteral("انبار");
        c.change(s, stock);
        try {
            sales::check_pos_sale(s, stock, QStringLiteral("خريدار"), QStringLiteral("مرکز"));
            ADD_FAILURE() << c.what << " passed";
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), c.message) << c.what;
        }
    }
    EXPECT_NO_THROW(
        sales::check_pos_sale(sale(), QStringLiteral("انبار"), QStringLiteral("خريدار"), QStringLiteral("مرکز")));
    EXPECT_EQ(sales::pos_total({{QStringLiteral("1"), {}, {}, QStringLiteral("10,000"), {}, {}},
                                {QStringLiteral("2"), {}, {}, QStringLiteral("12345.6"), {}, {}}}),
              22346);
}

// The total adds the prices exactly and rounds the sum once, never each price on its own.
TEST(sale_pos_checks, the_total_rounds_the_exact_sum_once) {
    struct total_case {
        const char* what;
        QStringList fees;
        qint64 total;
    };
    const std::vector<total_case> cases = {
        {"three fractions below a half", {QStringLiteral("0.4"), QStringLiteral("0.4"), QStringLiteral("0.4")}, 1},
        {"two halves", {QStringLiteral("2.5"), QStringLiteral("2.5")}, 5},
        {"grouped and empty prices", {QStringLiteral("1,000.3"), QString(), QStringLiteral("999.3")}, 2000},
        {"a half of the sum goes away from zero", {QStringLiteral("0.25"), QStringLiteral("0.25")}, 1},
    };
    for (const total_case& c : cases) {
        std::vector<sales::pos_row> rows;
        for (const QString& fee : c.fees) rows.push_back({QStringLiteral("1"), {}, {}, fee, {}, {}});
        EXPECT_EQ(sales::pos_total(rows), c.total) << c.what;
    }
}

class sale_pos_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db::connection& c = conn();
        // The line table as a live database has it: SQLite keeps the quantity as decimal text.
        masterdata_test::create_upgraded_table(c, QStringLiteral("sale_book_radif"));
        sale_test::prepare_company(c);
        masterdata_test::create_tables(
            c, {QStringLiteral("sale_visitor"), QStringLiteral("projeh"), QStringLiteral("hasab_hasab")});
        c.exec(
            QStringLiteral("INSERT INTO stock_part (number, name, unit, active, active_sale, price, barcode, company) "
                           "VALUES ('12', 'پيچ', 'عدد', 1, 1, 10000, '6260001', 1), ('13', 'مهره', 'عدد', 1, 1, "
                           "2500, '6260002', 1)"));
        // What the cash desk sells is on a final receipt of the warehouse: 10 of "12", 1 of "13".
        c.exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, stock, final, batel, company) VALUES "
                              "(1, 1, '1', 1, 0, 1)"));
        c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, part, i_quantity, o_quantity, "
                              "quantity, company) VALUES (1, 1, '12', 10, 0, 10, 1), (1, 1, '13', 1, 0, 1, 1)"));
        session.conn = &c;
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("صندوقدار");
        session.today = QStringLiteral("1403/05/20");
        session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    }
    template <class T = QLineEdit>
    T* field(QWidget& w, const char* name) {
        T* f = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    void choose(QWidget& s, const char* box, const QString& text) {
        auto* c = field<widgets::lookup_combo>(s, box);
        const int at = c->search(text);
        ASSERT_GE(at, 0) << box;
        c->set_position(at);
        emit c->chosen(at);
    }
    void scan(widgets::data_grid* g, int row, const QString& code) {
        while (g->row_count() <= row) g->add_row(QStringList(g->column_count(), QString()));
        g->model()->setData(g->model()->index(row, g->column_index(QStringLiteral("barcode"))), code, Qt::EditRole);
    }
    std::string said_text() { return (said.messages + said.errors).join(QStringLiteral(" | ")).toStdString(); }
    session_state session;
    scripted_prompts said;
};

// A sale takes only the stock there is: two units of an item with one in the warehouse are
// refused on the item's first line, and nothing is stored.
TEST_P(sale_pos_test, a_sale_beyond_the_stock_is_refused) {
    sales::sale_pos screen(session);
    field<QPushButton>(screen, "SSCommand5")->click();
    field<widgets::jalali_date_edit>(screen, "MDATE")->set_date_text(QStringLiteral("1403/05/20"));
    choose(screen, "person_list", QStringLiteral("نمونه"));
    choose(screen, "stock_list", QStringLiteral("انبار"));
    choose(screen, "center_list", QStringLiteral("مرکز"));
    auto* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    scan(lines, 0, QStringLiteral("6260001"));
    scan(lines, 1, QStringLiteral("6260002"));
    scan(lines, 2, QStringLiteral("6260002"));
    field<QPushButton>(screen, "SSCommand4")->click();
    ASSERT_FALSE(said.messages.isEmpty()) << said_text();
    EXPECT_EQ(said.messages.back(),
              QStringLiteral("خطا در خط 2") + "\r\r" + QStringLiteral(" موجودي كالا در اين انبار منفي ميشود  "));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
}

// A sale whose rows carry no barcode is refused with the grid back at its first row.
TEST_P(sale_pos_test, a_sale_without_a_barcode_is_refused_at_the_first_row) {
    sales::sale_pos screen(session);
    field<QPushButton>(screen, "SSCommand5")->click();
    field<widgets::jalali_date_edit>(screen, "MDATE")->set_date_text(QStringLiteral("1403/05/20"));
    choose(screen, "person_list", QStringLiteral("نمونه"));
    choose(screen, "stock_list", QStringLiteral("انبار"));
    choose(screen, "center_list", QStringLiteral("مرکز"));
    auto* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    while (lines->row_count() < 3) lines->add_row(QStringList(lines->column_count(), QString()));
    lines->set_current(2, QStringLiteral("barcode"));
    field<QPushButton>(screen, "SSCommand4")->click();
    ASSERT_FALSE(said.messages.isEmpty()) << said_text();
    EXPECT_EQ(said.messages.back(), QStringLiteral(" كالايي با باركد مشخص نشده است ....  ثبت امكان پذير نيست "));
    EXPECT_EQ(lines->currentIndex().row(), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
}

TEST_P(sale_pos_test, scanned_sales_are_stored_as_invoices_and_deleted_with_renumbering) {
    sales::sale_pos screen(session);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    field<QPushButton>(screen, "SSCommand5")->click();
    ASSERT_TRUE(screen.adding());
    field<widgets::jalali_date_edit>(screen, "MDATE")->set_date_text(QStringLiteral("1403/05/20"));
    choose(screen, "person_list", QStringLiteral("نمونه"));
    choose(screen, "stock_list", QStringLiteral("انبار"));
    choose(screen, "center_list", QStringLiteral("مرکز"));
    auto* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    scan(lines, 0, QStringLiteral(" 6260001 "));
    scan(lines, 1, QStringLiteral("6260001"));
    scan(lines, 3, QStringLiteral("6260002"));  // row 3 left empty
    EXPECT_EQ(lines->text(0, QStringLiteral("part_name")), QStringLiteral("پيچ"));
    EXPECT_EQ(lines->text(3, QStringLiteral("fee")), QStringLiteral("2500"));
    field<QPushButton>(screen, "SSCommand4")->click();
    ASSERT_TRUE(said.messages.isEmpty() && said.errors.isEmpty()) << said_text();
    EXPECT_EQ(screen.shown_serial(), 1);
    EXPECT_EQ(field(screen, "mfactor")->text(), QStringLiteral("1"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"),
                    QStringLiteral("serial = 1 AND sum_amount = 22500 AND sum_amount_f = 22500 AND final = 0 AND "
                                   "person_sale = '0' AND hasab = 0 AND sanad_stock = 0")),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("serial = 1 AND quantity = 1")), 3);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"),
                    QStringLiteral("serial = 1 AND radif = 4 AND fee = 2500 AND amount = 2500")),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book"), QStringLiteral("no_sanad = 2")), 0);  // no issue slip
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = 'درج'")), 1);
    // The saved sale stays as it was typed: the empty row is not read away.
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::shown);
    EXPECT_EQ(lines->row_count(), 4);
    EXPECT_EQ(lines->text(0, QStringLiteral("barcode")), QStringLiteral(" 6260001 "));
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_TRUE(field(screen, "mserial")->isReadOnly()) << "a shown sale's serial takes no typing";

    // F5: the next sale keeps the parties, dated as the latest invoice, with an empty grid.
    field<QPushButton>(screen, "SSCommand5")->click();
    EXPECT_FALSE(field(screen, "mserial")->isReadOnly()) << "a new sale's serial takes typing";
    EXPECT_EQ(field<widgets::lookup_combo>(screen, "person_list")->currentText().trimmed(),
              QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(field<widgets::jalali_date_edit>(screen, "MDATE")->date_text(), QStringLiteral("1403/05/20"));
    EXPECT_EQ(field(screen, "mserial")->text(), QString());
    // Nothing scanned: refused with the system's text.
    field<QPushButton>(screen, "SSCommand4")->click();
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" كالايي با باركد مشخص نشده است ....  ثبت امكان پذير نيست "));
    said.messages.clear();
    scan(lines, 0, QStringLiteral("6260002"));
    field<QPushButton>(screen, "SSCommand4")->click();
    ASSERT_EQ(screen.shown_serial(), 2) << said_text();
    // Saving the sale shown again rewrites it under its serial, a quantity stored as "1.00" being 1.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = '1.00' WHERE serial = 2"));
    screen.show_serial(2);
    scan(lines, 1, QStringLiteral("6260001"));
    field<QPushButton>(screen, "m_update")->click();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("serial = 2")), 2) << said_text();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = 'بروزآوري'")), 1);

    // Deleting the first sale moves the second into its serial.
    field<QPushButton>(screen, "m_first")->click();
    EXPECT_EQ(screen.shown_serial(), 1);
    EXPECT_EQ(lines->row_count(), 3);
    said.questions.clear();
    field<QPushButton>(screen, "m_delete")->click();
    ASSERT_TRUE(said.messages.isEmpty() && said.errors.isEmpty()) << said_text();
    // The cash desk asks only its own question and names itself in the audit row.
    EXPECT_EQ(said.questions, QStringList{QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ")});
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"),
                    QStringLiteral("amal = 'حذف' AND attach = ' سريال فاكتور فروش به شماره 1 از صندوق فروش '")),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("serial = 1")), 2);
    EXPECT_EQ(screen.shown_serial(), 1);

    // An invoice of the invoice screen (a line of quantity 2) is not rewritten from the cash desk.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = 2 WHERE serial = 1 AND radif = 1"));
    screen.show_serial(1);
    field<QPushButton>(screen, "m_update")->click();
    EXPECT_EQ(
        said.messages.value(0),
        QStringLiteral(" اين فاكتور از صفحه فاكتور فروش ثبت شده است .... تغيير آن از صندوق فروش امكان پذير نيست "));
}

// Every deletion of scanned rows asks first, the Delete key's as "حذف رديف"'s: one question for
// the rows chosen whole, "no" keeps them all; a cell alone chooses no row.
TEST_P(sale_pos_test, deleting_scanned_rows_asks_once_for_the_chosen_rows) {
    sales::sale_pos screen(session);
    field<QPushButton>(screen, "SSCommand5")->click();
    auto* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    const QString question = QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ");
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    const std::function<void()> deleters[] = {[&] { QCoreApplication::sendEvent(lines, &del); },
                                              [&] { field<QPushButton>(screen, "del_row")->click(); }};
    for (const auto& press : deleters) {
        lines->clear_rows();
        for (int r = 0; r < 3; ++r) scan(lines, r, r == 1 ? QStringLiteral("6260002") : QStringLiteral("6260001"));
        said.questions.clear();
        lines->set_current(1, QStringLiteral("barcode"));
        lines->selectionModel()->select(lines->currentIndex(), QItemSelectionModel::ClearAndSelect);
        said.answers = {true};
        press();
        EXPECT_EQ(lines->row_count(), 3);
        lines->selectionModel()->clearSelection();
        for (int r : {0, 2})
            lines->selectionModel()->select(lines->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        said.questions.clear();
        said.answers = {false};
        press();
        EXPECT_EQ(said.questions, QStringList{question});
        EXPECT_EQ(lines->row_count(), 3);
        said.answers = {true};
        press();
        ASSERT_EQ(lines->row_count(), 1);
        EXPECT_EQ(lines->text(0, QStringLiteral("barcode")), QStringLiteral("6260002"));
        EXPECT_EQ(said.questions.size(), 2);
    }
}

// The store refuses to rewrite a final invoice itself, whoever calls it and whatever the sale
// handed in says of its state.
TEST_P(sale_pos_test, the_store_never_rewrites_a_final_invoice) {
    sales::sale_pos_store store(sale_test::context(conn(), nullptr));
    sales::pos_sale s;
    s.date = QStringLiteral("1403/05/20");
    s.person = s.stock = s.center = QStringLiteral("1");
    s.person_name = s.stock_name = s.center_name = QStringLiteral("نمونه");
    s.rows = {{QStringLiteral("6260001"), QStringLiteral("12"), QStringLiteral("پيچ"), QStringLiteral("10000"), {}, {}}};
    ASSERT_EQ(store.save({s, true, {}}, {}).serial, 1);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE serial = 1"));
    auto shown = store.load(1);
    ASSERT_TRUE(shown);
    shown->sale.final = false;
    shown->sale.rows.push_back(shown->sale.rows.front());
    const QStringList before = test_db::snapshot(conn());
    try {
        store.save({shown->sale, false, shown->identity}, {});
        ADD_FAILURE() << "a final invoice was rewritten";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
    }
    EXPECT_EQ(test_db::snapshot(conn()), before);
}

// Yes to saving a vanished invoice as new puts the screen in new mode, so a save that is then
// refused leaves the sale to be stored as a new one.
TEST_P(sale_pos_test, a_vanished_sale_turned_new_stays_new_when_its_save_is_refused) {
    sales::sale_pos screen(session);
    field<QPushButton>(screen, "SSCommand5")->click();
    field<widgets::jalali_date_edit>(screen, "MDATE")->set_date_text(QStringLiteral("1403/05/20"));
    choose(screen, "person_list", QStringLiteral("نمونه"));
    choose(screen, "stock_list", QStringLiteral("انبار"));
    choose(screen, "center_list", QStringLiteral("مرکز"));
    auto* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    scan(lines, 0, QStringLiteral("6260002"));
    field<QPushButton>(screen, "SSCommand4")->click();
    ASSERT_EQ(screen.shown_serial(), 1) << said_text();
    // Another user deletes it; the second unit of "13" is more than the warehouse holds.
    conn().exec(QStringLiteral("DELETE FROM sale_book_radif"));
    conn().exec(QStringLiteral("DELETE FROM sale_book"));
    scan(lines, 1, QStringLiteral("6260002"));
    said.questions.clear();
    field<QPushButton>(screen, "m_update")->click();
    EXPECT_EQ(said.questions.value(0),
              QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند "
                             "جديد ذخيره گردد ..... ادامه "));
    ASSERT_FALSE(said.messages.isEmpty());
    EXPECT_TRUE(screen.adding());
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
}

// A loaded sale shows its stored prices as they are (a price keeps its fraction; the amount is
// whole rials) and its total is the sum of the stored amounts.
TEST_P(sale_pos_test, a_loaded_sale_shows_its_stored_prices_unrounded) {
    sales::sale_pos_store store(sale_test::context(conn(), nullptr));
    sales::pos_sale s;
    s.date = QStringLiteral("1403/05/20");
    s.person = s.stock = s.center = QStringLiteral("1");
    s.person_name = s.stock_name = s.center_name = QStringLiteral("نمونه");
    s.rows = {{QStringLiteral("6260001"), QStringLiteral("12"), QStringLiteral("پيچ"), QStringLiteral("10000"), {}, {}},
              {QStringLiteral("6260002"), QStringLiteral("13"), QStringLiteral("مهره"), QStringLiteral("2500"), {}, {}}};
    ASSERT_EQ(store.save({s, true, {}}, {}).serial, 1);
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET fee = 2500.4 WHERE serial = 1 AND radif = 2"));
    auto shown = store.load(1);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->sale.rows.size(), 2u);
    EXPECT_EQ(shown->sale.rows[0].fee, QStringLiteral("10000"));
    EXPECT_EQ(shown->sale.rows[1].fee, QStringLiteral("2500.4"));
    EXPECT_EQ(shown->sale.rows[1].amount, QStringLiteral("2500"));
    EXPECT_EQ(shown->total, 12500);
}

// Rewriting an invoice from the cash desk loses nothing: the header is rewritten in place, so
// what other work wrote into it stays; an invoice whose lines or amounts carry values the cash
// desk does not write is refused and left as it was.
TEST_P(sale_pos_test, a_rewrite_keeps_what_the_cash_desk_does_not_write_or_is_refused) {
    sales::sale_pos_store store(sale_test::context(conn(), nullptr));
    sales::pos_sale s;
    s.date = QStringLiteral("1403/05/20");
    s.person = s.stock = s.center = QStringLiteral("1");
    s.person_name = s.stock_name = s.center_name = QStringLiteral("نمونه");
    s.rows = {{QStringLiteral("6260001"), QStringLiteral("12"), QStringLiteral("پيچ"), QStringLiteral("10000"), {}, {}}};
    ASSERT_EQ(store.save({s, true, {}}, {}).serial, 1);
    const QString others = QStringLiteral(
        "person_sale2 = '7', person_sale4 = '8', taxid = 'T-1', control_red = 1, tasviyeh = 'x', porsant1 = 5, "
        "name_driver = 'راننده', final_final = 1, in_out = 'فروش'");
    conn().exec(QStringLiteral("UPDATE sale_book SET %1 WHERE serial = 1").arg(others));
    auto rewrite = [&] {
        auto shown = store.load(1);
        EXPECT_TRUE(shown);
        if (!shown) return;
        shown->sale.attach = QStringLiteral("دوباره");
        shown->sale.rows.push_back(
            {QStringLiteral("6260002"), QStringLiteral("13"), QStringLiteral("مهره"), QStringLiteral("2500"), {}, {}});
        store.save({shown->sale, false, shown->identity}, {});
    };
    rewrite();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"),
                    QStringLiteral("serial = 1 AND attach = 'دوباره' AND sum_amount = 12500 AND sum_amount_f = 12500 AND "
                                   "person_sale2 = '7' AND person_sale4 = '8' AND taxid = 'T-1' AND control_red = 1 AND "
                                   "tasviyeh = 'x' AND porsant1 = 5 AND name_driver = 'راننده' AND final_final = 1 AND "
                                   "in_out = 'فروش'")),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("serial = 1")), 2);

    const char* const written_elsewhere[][2] = {
        {"sale_book_radif", "takhfif = 100"},
        {"sale_book_radif", "takhfif_s = 100"},
        {"sale_book_radif", "sum_arzesh = 90, sum_arzesh2 = 60"},
        {"sale_book_radif", "amount = 9000"},
        {"sale_book_radif", "description = 'شرح'"},
        {"sale_book_radif", "expire_date = '1404/01/01'"},
        {"sale_book_radif", "return_q = 1"},
        {"sale_book_radif", "dollar = 12.5"},  // a foreign amount with no currency named
        {"sale_book", "sum_takhfif = 100"},
        {"sale_book", "sum_amount_f = 13000"},
    };
    for (const auto& [table, change] : written_elsewhere) {
        const bool header = qstrcmp(table, "sale_book") == 0;
        conn().exec(QStringLiteral("UPDATE %1 SET %2 WHERE serial = 1%3")
                        .arg(QString::fromLatin1(table), QString::fromUtf8(change),
                             header ? QString() : QStringLiteral(" AND radif = 1")));
        const QStringList before = test_db::snapshot(conn());
        try {
            rewrite();
            ADD_FAILURE() << change << ": rewritten";
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral(" اين فاكتور از صفحه فاكتور فروش ثبت شده است .... تغيير آن از صندوق "
                                                  "فروش امكان پذير نيست "))
                << change;
        }
        EXPECT_EQ(test_db::snapshot(conn()), before) << change;
        conn().exec(QStringLiteral("UPDATE sale_book SET sum_takhfif = 0, sum_amount_f = sum_amount WHERE serial = 1"));
        conn().exec(QStringLiteral("UPDATE sale_book_radif SET takhfif = 0, takhfif_s = 0, sum_arzesh = 0, "
                                   "sum_arzesh2 = 0, dollar = 0, amount = fee, description = '', expire_date = '    /  /  ', "
                                   "return_q = 0 WHERE serial = 1"));
    }
}

ZAVLIN_BOTH_BACKENDS(sale_pos_test);

}  // namespace
