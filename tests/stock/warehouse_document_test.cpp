// The reads of a warehouse receipt or issue and their review screens, on both back-ends: a slip
// written by the slip writer reads back with its names, its lines in order and each line's unit
// serials joined; history and referrals follow the kind; a missing document empties the screen.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "../masterdata/masterdata_fixture.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/db/transaction.h"
#include "platform/widgets/data_grid.h"
#include "stock/stock_slip_store.h"
#include "stock/warehouse_document_view.h"
#include "test_db.h"
#include "keyed_stub.h"

using documents::slip_kind;

namespace {

class warehouse_document_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        masterdata_test::create_tables(
            c, {QStringLiteral("stock_book"), QStringLiteral("stock_book_radif"), QStringLiteral("stock_book_serial"),
                QStringLiteral("stock_part"), QStringLiteral("stock_setup"), QStringLiteral("stock_sanad_save"),
                QStringLiteral("stock_carbar_control"), QStringLiteral("tables_status"), QStringLiteral("file_person"),
                QStringLiteral("stock_stock"), QStringLiteral("center"), QStringLiteral("projeh"),
                QStringLiteral("dabir_auto_arja"), QStringLiteral("sale_book"), QStringLiteral("sale_setup")});
        c.exec(
            QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, company) VALUES "
                           "('1001', 'رضايي', 'علي', '', 2, 1)"));
        c.exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('1', 'انبار مرکزي', 1)"));
        c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('7', 'مرکز تهران', 1)"));
        for (const char* code : {"A", "B"})
            masterdata_test::add_item(c, QString::fromLatin1(code),
                                      QStringLiteral("كالا ") + QString::fromLatin1(code));
        session.conn = &c;
        session.company = 1;
    }

    // A receipt of two lines (B before A in the trade document), three units on its first line.
    qint64 write_receipt() {
        documents::slip_request r;
        r.company = 1;
        r.kind = slip_kind::receipt;
        r.date = QStringLiteral("1403/05/20");
        r.person = QStringLiteral("1001");
        r.stock = QStringLiteral("1");
        r.in_out = QStringLiteral("خريدهاي داخلي");
        r.person_save = QStringLiteral("آزمون");
        r.kharid_zavlin = 4;
        r.ataf = 2;
        r.name_driver = QStringLiteral("راننده");
        for (const char* part : {"B", "A"}) {
            documents::slip_line_request l;
            l.radif = qint64(r.lines.size());
            l.part = QString::fromLatin1(part);
            l.quantity = *core::quantity::parse(part[0] == 'B' ? u"3" : u"1.5");
            l.center = QStringLiteral("7");
            l.lot_number = QStringLiteral("L-9");
            r.lines.push_back(l);
        }
        for (int u = 1; u <= 3; ++u) {
            documents::slip_serial_request s;
            s.serial_in = QStringLiteral("U%1").arg(u);
            s.part = QStringLiteral("B");
            s.radif = u;
            s.radif_sanad = 1;
            r.serials.push_back(s);
        }
        db::transaction tx(conn());
        const qint64 serial = store.write(conn(), r).serial;
        tx.commit();
        return serial;
    }

    session_state session;
    stock::stock_slip_store store;
};

TEST_P(warehouse_document_test, a_written_receipt_reads_back_with_names_lines_and_unit_serials) {
    db::connection& c = conn();
    const qint64 serial = write_receipt();
    c.exec(QStringLiteral("INSERT INTO stock_sanad_save (sanad, no_sanad, carbar, datetime, amal, company) VALUES "
                          "(?, 6, 'مدير', '1403/05/21 10:00', 'ويرايش', 1), (?, 7, 'ديگري', '1403/05/21', 'ثبت', 1)"),
           {serial, serial});
    c.exec(QStringLiteral(
               "INSERT INTO dabir_auto_arja (daftar_num, no, company, faras, mahal, pasokh, ok, zaman_arja) VALUES "
               "(?, 18, 1, 'الف', ' ب ', 'قبول', 1, '1'), (?, 18, 1, 'الف', 'ج', 'رد', 0, '2'), "
               "(?, 18, 1, 'الف', 'د', '', 1, '3'), (?, 19, 1, 'issue', 'x', '', 0, '4')"),
           {serial, serial, serial, serial});

    const auto d = stock::load_warehouse_document(c, 1, slip_kind::receipt, serial);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->person_name, QStringLiteral("رضايي علي"));
    EXPECT_EQ(d->no_person, 2);
    EXPECT_EQ(d->stock_name, QStringLiteral("انبار مرکزي"));
    EXPECT_EQ(d->ataf, 2);
    EXPECT_EQ(d->kharid_zavlin, 4);
    EXPECT_EQ(d->name_driver, QStringLiteral("راننده"));
    ASSERT_EQ(d->lines.size(), 2u);
    EXPECT_EQ(d->lines[0].part, QStringLiteral("B"));
    EXPECT_EQ(d->lines[0].part_name, QStringLiteral("كالا B"));
    EXPECT_EQ(d->lines[0].center_name, QStringLiteral("مرکز تهران"));
    EXPECT_EQ(d->lines[0].serial_in, QStringLiteral("U1;U2;U3"));
    EXPECT_EQ(d->lines[1].serial_in, QString());
    EXPECT_EQ(d->total_quantity(), *core::quantity::parse(u"4.5"));

    // The kind tells the receipt's history and referrals from the issue's.
    // (The writer's own row and the receipt's edit; the issue's row is not among them.)
    const auto history = stock::warehouse_history(c, 1, slip_kind::receipt, serial);
    ASSERT_EQ(history.size(), 2u);
    for (const auto& h : history) EXPECT_NE(h.carbar, QStringLiteral("ديگري"));
    EXPECT_TRUE(history[0].amal == QStringLiteral("ويرايش") || history[1].amal == QStringLiteral("ويرايش"));
    const auto refs = stock::warehouse_referrals(c, 1, slip_kind::receipt, serial);
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0].arja, QStringLiteral("ب"));
    EXPECT_TRUE(refs[0].ok && !refs[0].not_ok);
    EXPECT_TRUE(!refs[1].ok && refs[1].not_ok);
    EXPECT_TRUE(!refs[2].ok && !refs[2].not_ok);  // not answered yet

    // A receipt is not an issue of the same serial; a missing serial reads as nothing.
    EXPECT_FALSE(stock::load_warehouse_document(c, 1, slip_kind::issue, serial));
    EXPECT_FALSE(stock::load_warehouse_document(c, 1, slip_kind::receipt, serial + 1));

    // The settings row is made when the company has none.
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("stock_setup")), 0);
    stock::read_warehouse_view_settings(c, 1);
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("stock_setup"), QStringLiteral("company = 1")), 1);
}

TEST_P(warehouse_document_test, each_line_shows_the_unit_serials_of_its_trade_line) {
    for (const char* code : {"M1", "M2", "C"})
        masterdata_test::add_item(conn(), QString::fromLatin1(code), QString::fromLatin1(code));
    // The lines (line number, item), the units (item, position of their trade line counted from
    // 1) and the units each line shows.
    struct line_case {
        std::vector<std::pair<int, const char*>> lines;
        std::vector<std::pair<const char*, int>> units;
        QStringList shown;
    } const cases[] = {
        // A service trade line between A and B gave no warehouse line: B's units name position 3.
        {{{0, "A"}, {1, "B"}}, {{"A", 1}, {"B", 3}}, {QStringLiteral("A1"), QStringLiteral("B3")}},
        // The first trade line was received as two materials, both on line 0.
        {{{0, "M1"}, {0, "M2"}, {1, "C"}}, {{"C", 2}}, {QString(), QString(), QStringLiteral("C2")}},
        // Two lines of one item after a left-out line: the units are not guessed onto either.
        {{{0, "A"}, {1, "A"}}, {{"A", 3}}, {QString(), QString()}},
    };
    for (const line_case& t : cases) {
        documents::slip_request r;
        r.company = 1;
        r.kind = slip_kind::receipt;
        r.date = QStringLiteral("1403/05/20");
        for (const auto& [radif, part] : t.lines) {
            documents::slip_line_request l;
            l.radif = radif;
            l.part = QString::fromLatin1(part);
            l.quantity = *core::quantity::from_whole(1);
            r.lines.push_back(l);
        }
        for (const auto& [part, position] : t.units) {
            documents::slip_serial_request u;
            u.serial_in = QString::fromLatin1(part) + QString::number(position);
            u.part = QString::fromLatin1(part);
            u.radif = 1;
            u.radif_sanad = position;
            r.serials.push_back(u);
        }
        db::transaction tx(conn());
        const qint64 serial = store.write(conn(), r).serial;
        tx.commit();
        const auto d = stock::load_warehouse_document(conn(), 1, slip_kind::receipt, serial);
        ASSERT_TRUE(d);
        QStringList shown;
        for (const auto& l : d->lines) shown << l.serial_in;
        EXPECT_EQ(shown, t.shown) << serial;
    }
}

TEST_P(warehouse_document_test, the_review_screens_show_a_receipt_and_empty_themselves_for_a_missing_one) {
    const qint64 serial = write_receipt();
    conn().exec(QStringLiteral("INSERT INTO stock_setup (company, center, title_red) VALUES (1, 1, 'قرمز')"));
    scripted_prompts prompts;

    stock::warehouse_document_view view(session, slip_kind::receipt, serial);
    EXPECT_EQ(view.objectName(), QStringLiteral("stock_resid_view"));
    EXPECT_EQ(view.shown_serial(), serial);
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->row_count(), 2);
    EXPECT_EQ(lines->text(0, QStringLiteral("serial_in")), QStringLiteral("U1;U2;U3"));
    EXPECT_EQ(lines->text(1, QStringLiteral("quantity")), QStringLiteral("1.5"));
    EXPECT_TRUE(lines->column(QStringLiteral("center_name")).visible);
    EXPECT_FALSE(lines->column(QStringLiteral("lot_number")).visible);  // expiry columns off in the settings
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("Label_person"))->text(), QStringLiteral("فروشنده"));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("Label_kharid_zavlin"))->text(), QStringLiteral("سريال خريد"));
    EXPECT_EQ(view.findChild<QCheckBox*>(QStringLiteral("mcontrol_red"))->text(), QStringLiteral("قرمز"));
    EXPECT_EQ(view.findChild<QLineEdit*>(QStringLiteral("mataf"))->text(), QStringLiteral("2"));
    EXPECT_EQ(view.findChild<QLineEdit*>(QStringLiteral("mbarg"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_setup")), 0) << "the receipt's review leaves it";
    // The total quantity keeps one decimal at least, grouped.
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("sum_quantity"))->text(), QStringLiteral("4.5"));
    conn().exec(QStringLiteral("UPDATE stock_book_radif SET i_quantity = 1000 WHERE part = 'A'"));
    {
        stock::warehouse_document_view whole(session, slip_kind::receipt, serial);
        EXPECT_EQ(whole.findChild<QLabel*>(QStringLiteral("sum_quantity"))->text(), QStringLiteral("1,003.0"));
    }

    // The issue screen of a serial that has no issue: the message, then the blank screen; the
    // company gets its sales settings row, once.
    stock::warehouse_document_view missing(session, slip_kind::issue, serial);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_setup"), QStringLiteral("company = 1")), 1);
    { stock::warehouse_document_view again(session, slip_kind::issue, serial); }
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_setup")), 1);
    prompts.messages.removeLast();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0],
              QStringLiteral(" شماره سند ") + QString::number(serial) + QStringLiteral(" وجود ندارد "));
    EXPECT_EQ(missing.objectName(), QStringLiteral("stock_haval_view"));
    EXPECT_EQ(missing.shown_serial(), 0);
    EXPECT_EQ(missing.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QStringLiteral("0"));
    EXPECT_EQ(missing.findChild<QLineEdit*>(QStringLiteral("MDATE"))->text(), QStringLiteral("    /  /  "));
    EXPECT_FALSE(missing.findChild<QPushButton*>(QStringLiteral("final"))->isEnabled());
    EXPECT_EQ(missing.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"))->row_count(), 0);
}

// The trade-document button opens the purchase invoice review on the invoice the receipt was
// written for, for a user who may view linked documents; a missing invoice opens nothing.
TEST_P(warehouse_document_test, the_trade_document_button_opens_the_review_on_the_linked_invoice) {
    const qint64 serial = write_receipt();
    QList<QVariant> keys;
    screen_registry::add_keyed(QStringLiteral("kharid_sanad_view"), [&keys](QWidget*, const QVariant& key) {
        keys << key;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("kharid_sanad_view"));
        return w;
    });
    const registration_scope registered(QStringLiteral("kharid_sanad_view"));
    scripted_prompts prompts;
    stock::warehouse_document_view view(session, slip_kind::receipt, serial);
    auto* button = view.findChild<QPushButton*>(QStringLiteral("SSCommand1"));
    button->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0], QStringLiteral(" اين شماره سند وجود ندارد "));
    conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, company) VALUES (4, 2, 1)"));
    button->click();
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[1], QStringLiteral(" رويت سند امكان پذير نيست \r\rبراي انجام اين عمل دسترسي لازم را نداريد"));
    EXPECT_TRUE(keys.isEmpty());
    session.rights << QStringLiteral("MENU_AMKAN_ROYAT");
    button->click();
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0].toLongLong(), 4);
    delete find_open_screen(QStringLiteral("kharid_sanad_view"));
}

// The receipt's finalise button: refused without the right to change warehouse documents, asked
// first, then the receipt is final and its quantities are final stock; pressed again it says so.
TEST_P(warehouse_document_test, the_finalise_button_makes_the_receipt_and_its_stock_final) {
    const qint64 serial = write_receipt();
    scripted_prompts prompts;
    stock::warehouse_document_view view(session, slip_kind::receipt, serial);
    auto* final = view.findChild<QPushButton*>(QStringLiteral("final"));
    ASSERT_TRUE(final && final->isEnabled());
    // Tab from the header reaches the button before the lines, as a keyboard alone reaches it.
    bool reached = false;
    QWidget* w = view.findChild<QLineEdit*>(QStringLiteral("mserial"));
    for (int i = 0; i < 40 && w && !reached; ++i) {
        w = w->nextInFocusChain();
        if (w->inherits("widgets::data_grid")) break;
        reached = w == final && (w->focusPolicy() & Qt::TabFocus);
    }
    EXPECT_TRUE(reached);
    final->click();
    EXPECT_FALSE(final->isChecked());  // a click alone never shows the mark
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.back(), QStringLiteral(" قطعي نمودن امكان پذير نيست ") + "\r\r" +
                                           QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT final FROM stock_book WHERE no_sanad = 1")).toInt(), 0);

    session.rights.insert(QStringLiteral("MENU_STOCK_UPDATEABLE"));
    prompts.answers = {false};
    final->click();  // "no" to the question: nothing changes
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT final FROM stock_book WHERE no_sanad = 1")).toInt(), 0);
    final->click();
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_TRUE(final->isChecked());
    ASSERT_FALSE(prompts.notices.empty());
    EXPECT_EQ(prompts.notices.back(), QStringLiteral(" قطعي نمودن انجام گرديد "));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT final FROM stock_book WHERE no_sanad = 1")).toInt(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT f_quantity FROM stock_part WHERE number = 'B'")).toDouble(), 3.0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'B'")).toDouble(), 0.0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM stock_sanad_save WHERE no_sanad = 6 AND amal = 'قطعي'"))
                  .toInt(),
              1);
    const int said = int(prompts.messages.size());
    final->click();
    ASSERT_EQ(int(prompts.messages.size()), said + 1);
    EXPECT_EQ(prompts.messages.back(), QStringLiteral(" سند قطعي شده ميباشد "));
    EXPECT_TRUE(final->isChecked());
}

ZAVLIN_BOTH_BACKENDS(warehouse_document_test);

}  // namespace

// The review's remark takes typing but holds at most 500 characters and no line break, and
// nothing typed there is written.
TEST_P(warehouse_document_test, the_remark_takes_typing_up_to_500_characters_without_line_breaks) {
    const qint64 serial = write_receipt();
    stock::warehouse_document_view view(session, slip_kind::receipt, serial);
    auto* remark = view.findChild<QPlainTextEdit*>(QStringLiteral("Mattach"));
    ASSERT_TRUE(remark);
    EXPECT_FALSE(remark->isReadOnly());
    EXPECT_TRUE(view.findChild<QPushButton*>(QStringLiteral("image_nameh")));
    const QStringList before = test_db::snapshot(conn());
    remark->setPlainText(QString(600, QChar(0x0627)));
    EXPECT_EQ(remark->toPlainText().size(), 500);
    remark->clear();
    auto press = [remark](int key, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(remark, &down);
    };
    press(Qt::Key_A, QStringLiteral("a"));
    press(Qt::Key_Return, QStringLiteral("\r"));
    press(Qt::Key_Enter, QStringLiteral("\r"));
    press(Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(remark->toPlainText(), QStringLiteral("ab"));
    EXPECT_EQ(test_db::snapshot(conn()), before);
}
