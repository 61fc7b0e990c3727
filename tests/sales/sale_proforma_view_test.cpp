// The pro-forma review and the pro-forma's pictures on both back-ends: the review shows a stored
// pro-forma with the totals it was saved with, recalculates typed lines without storing them,
// answers the cartable's referral; the pictures of the pro-forma and of its request are stored,
// refused on a final or controlled pro-forma, browsed and renumbered without gaps.

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "../documents/sale_invoice_fixture.h"
#include "../documents/sale_proforma_fixture.h"
#include "../documents/sale_request_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/cartable_link.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "header_click.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/picture_panel.h"
#include "platform/widgets/widget_messages.h"
#include "sales/sale_proforma_pictures.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_sanad_pish.h"
#include "sales/sale_sanad_pish_view.h"
#include "review_checks.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

QByteArray png(QColor colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class sale_proforma_view_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        request_test::prepare_company(conn());
        conn().exec(QStringLiteral("UPDATE sale_add_menus SET no_add = 1"));  // the tax is an addition
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 7;
        session.user_name = QStringLiteral("گيرنده");
        session.today = QStringLiteral("1403/05/21");
        session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_AMKAN_ROYAT")};
        serial_ = proforma_test::save_new(conn(), proforma_test::sample(1));
    }
    QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QString label(QWidget& w, const char* name) { return w.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    qint64 value(const QString& sql) { return conn().scalar(sql).toLongLong(); }
    sales::sale_proforma_pictures pictures() { return sales::sale_proforma_pictures(sale_test::context(conn(), nullptr)); }
    documents::document_identity identity() {
        return sales::sale_proforma_store(sale_test::context(conn(), nullptr)).identity(serial_);
    }

    session_state session;
    scripted_prompts said;
    qint64 serial_ = 0;
};

TEST_P(sale_proforma_view_test, shows_the_stored_proforma_and_stores_nothing_typed) {
    ASSERT_EQ(serial_, 1);
    sales::sale_sanad_pish_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(box(view, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(view.findChild<QComboBox*>(QStringLiteral("person_list"))->currentText(), QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(box(view, "mplace_pish")->text(), QStringLiteral("انبار 1"));
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* additions = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    ASSERT_EQ(lines->row_count(), 2);
    ASSERT_EQ(additions->row_count(), 1);
    // The totals worked out again from the stored lines and additions are the saved ones.
    const qint64 stored = value(QStringLiteral("SELECT sum_amount_f FROM sale_book WHERE no_sanad = 3 AND serial = 1"));
    EXPECT_EQ(view.totals().sum_amount.rials(), 3000);
    EXPECT_EQ(view.totals().sum_final.rials(), stored);
    EXPECT_FALSE(label(view, "sum_final").isEmpty());
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled()) << "not opened from the cartable";

    // A quantity typed is worked out as on the entry screen; leaving the grid totals it; nothing is stored.
    lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("5"));
    emit lines->after_column_update(0, QStringLiteral("quantity"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("5000"));
    emit lines->left();
    EXPECT_EQ(view.totals().sum_amount.rials(), 7000);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(amount) FROM sale_book_radif WHERE no_sanad = 3 AND serial = 1")), 3000);

    // The linked request that does not exist is named; a missing invoice opens nothing.
    box(view, "mrequest")->setText(QStringLiteral("8"));
    view.findChild<QPushButton*>(QStringLiteral("SSCommand19"))->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), QStringLiteral(" اين شماره سند وجود ندارد "));
    said.messages.clear();
    box(view, "mfactor")->setText(QStringLiteral("4"));
    view.findChild<QPushButton*>(QStringLiteral("SSCommand20"))->click();
    EXPECT_TRUE(said.messages.empty());

    sales::sale_sanad_pish_view missing(session, 9);
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), QStringLiteral(" شماره سند 9 وجود ندارد "));
    EXPECT_FALSE(missing.shown());
    EXPECT_EQ(box(missing, "mserial")->text(), QStringLiteral("0"));
    EXPECT_FALSE(box(missing, "mno_pish")->isEnabled());
    EXPECT_FALSE(box(missing, "mserial")->isEnabled());
    for (const char* off : {"final", "MDATE"})
        EXPECT_FALSE(missing.findChild<QWidget*>(QString::fromLatin1(off))->isEnabled()) << off;
}

// A tax row on the whole pro-forma's base: the review and the entry screen round it half to even
// (9 % of 2,350 is 211.5, shown 212), not cut to 211.
// The review shows every stored line of the pro-forma, also one of no quantity, in line order.
TEST_P(sale_proforma_view_test, the_review_shows_lines_of_no_quantity_too) {
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = 0 WHERE no_sanad = 3 AND serial = 1 AND radif = 1"));
    sales::sale_sanad_pish_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(lines->row_count(), 2);
    EXPECT_EQ(view.totals().sum_amount.rials(), 3000);
}

TEST_P(sale_proforma_view_test, the_review_and_the_entry_screen_round_the_tax_row_on_the_whole_base) {
    conn().exec(QStringLiteral("UPDATE sale_add_menus SET mabna = 1"));
    auto worked = [this](sales::sale_sanad_pish& screen) {
        auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        auto* additions = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
        lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("0.35"));
        emit lines->after_column_update(0, QStringLiteral("quantity"));
        emit lines->left();
        EXPECT_EQ(screen.totals().sum_amount.rials(), 2350);
        return std::pair{additions->text(0, QStringLiteral("amount")), screen.totals().sum_final.rials()};
    };
    sales::sale_sanad_pish_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(worked(view), std::pair(QStringLiteral("212"), qint64(2562)));
    sales::sale_sanad_pish entry(session, serial_);
    // The entry screen counts the exact 211.5 in the final total.
    EXPECT_EQ(worked(entry), std::pair(QStringLiteral("212"), qint64(2562)));
}

// The review totals a pro-forma as its entry screen does: the tax row's exact amount enters the
// totals. Lines of 1,004, a fixed addition of 1 and 10 % tax on the lines and the increasing rows:
// the tax is 100.5, shown 100 on its row; the additions total 101.5 and the final total 1,105.5
// are shown 102 and 1,106, not 101 and 1,105 as adding the rounded row would give.
TEST_P(sale_proforma_view_test, the_review_totals_the_exact_tax_as_the_entry_screen) {
    conn().exec(QStringLiteral("UPDATE sale_add_menus SET percent_add = 10, mabna = 0 WHERE serial = '1'"));
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, arzesh, no_add, company) VALUES "
                               "('2', 'حمل', 0, 1, 1)"));
    sales::sale_proforma p = proforma_test::sample(2);
    p.document.lines.resize(1);
    p.document.lines[0].quantity = *core::quantity::from_whole(1);
    p.document.lines[0].fee = *core::quantity::from_whole(1004);
    p.document.lines[0].amount = core::money::from_rials(1004);
    sales::sale_invoice_addition carriage;
    carriage.serial = QStringLiteral("2");
    carriage.name = QStringLiteral("حمل");
    carriage.no_add = 1;
    carriage.amount = core::money::from_rials(1);
    p.document.additions[0].amount = core::money::from_rials(100);
    p.document.additions.insert(p.document.additions.begin(), carriage);
    const qint64 serial = proforma_test::save_new(conn(), p);
    ASSERT_EQ(serial, 2);
    auto shown = [this](sales::sale_sanad_pish& screen) {
        emit screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->left();
        return std::tuple{screen.totals().sum_sayer.rials(), screen.totals().sum_final.rials(), label(screen, "sum_final")};
    };
    const auto worked = std::tuple{qint64(102), qint64(1106), QStringLiteral("1,106")};
    sales::sale_sanad_pish entry(session, serial);
    EXPECT_EQ(shown(entry), worked);
    sales::sale_sanad_pish_view view(session, serial);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(shown(view), worked);
    EXPECT_EQ(view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"))->text(1, QStringLiteral("amount")),
              QStringLiteral("100"));
}

TEST_P(sale_proforma_view_test, the_referral_reply_reaches_the_sender) {
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company) VALUES (27, 1, 40, 1)"));
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, girandeh) VALUES (40, 1, '27', 1, 'گيرنده')"));
    cartable_link::item item{40, 1, 0, 27, QStringLiteral("پيش فاکتور"), QStringLiteral("موضوع"),
                             QStringLiteral("فرستنده"), true};
    qint64 marked = 0;
    cartable_link::set_answer_listener([&](qint64 inbox, const QString&) { marked = inbox; });
    {
        sales::sale_sanad_pish_view referred(session, 1, item);
        auto* send = referred.findChild<QPushButton*>(QStringLiteral("m_save"));
        ASSERT_TRUE(send->isEnabled());
        referred.findChild<QCheckBox*>(QStringLiteral("not_ok"))->click();
        send->click();
    }
    cartable_link::set_answer_listener({});
    EXPECT_EQ(marked, 40);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_arja"), QStringLiteral("inbox = 40 AND ok = 0 AND pasokh = 'عدم تاييد سند'")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("girandeh = 'فرستنده' AND pasokh2 = 'عدم تاييد سند'")), 1);
    // The message and the usage-log row name the pro-forma in the system's words.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT aghdam FROM dabir_inbox WHERE girandeh = 'فرستنده'")).toString(),
              QStringLiteral(" پيش فاکتور فروش به شماره سريال 1 پاسخ داده شد "));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM dabir_carbar_control WHERE amal = 'پاسخ'")).toString(),
              QStringLiteral(" پيش فاکتور فروش به شماره سريال 1 ارسال شده از فرستنده"));
    // The viewing's row names it alike.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM dabir_carbar_control WHERE amal = 'رويت'")).toString(),
              QStringLiteral(" پيش فاکتور فروش به شماره سريال 1 ارجاع شده از فرستنده"));

    // A row about another pro-forma leaves the reply closed.
    cartable_link::item other = item;
    other.document = 2;
    sales::sale_sanad_pish_view not_this(session, 1, other);
    EXPECT_FALSE(not_this.findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled());
}

// The review keeps its lines' arrangement in its own layout file and has none of the entry grid's
// attribute, production and batch columns, nor its row insertion, lump discount or line tools.
// Only the figures it works out filter their keys, the clipboard keys included; the other cells
// take any text. Its dates and its finalising button take no focus.
TEST_P(sale_proforma_view_test, the_review_keeps_its_own_layout_and_filters_only_its_figures) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    conn().exec(QStringLiteral("UPDATE sale_setup SET dish = 1, expire_date = 1"));
    sales::sale_sanad_pish_view view(session, serial_);
    view.show();
    ASSERT_TRUE(view.shown());
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("sale_sanad_pish_view.grd"))));
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("sale_sanad_pish.grd"))));
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto hidden = [lines](const char* c) { return lines->isColumnHidden(lines->column_index(QString::fromLatin1(c))); };
    for (const char* c : {"dish", "dish_serial", "tolid_date", "lot_number"}) EXPECT_TRUE(hidden(c)) << c;
    EXPECT_FALSE(hidden("expire_date"));
    for (const char* absent : {"insert_row", "calc_takhfif", "sale_price1", "inv_stock", "SSCommand3", "takhfif_Frame",
                               "part_list_person", "part_list_similar", "mfind", "mscanner", "mclear"})
        EXPECT_EQ(view.findChild<QWidget*>(QString::fromLatin1(absent)), nullptr) << absent;
    test_db::click_header(lines, QStringLiteral("takhfif"));

    int beeps = 0;
    widgets::set_beep_hook([&] { ++beeps; });
    const QKeySequence paste(QKeySequence::Paste);
    const struct {
        const char* column;
        QString typed;  // empty: Ctrl+V
        bool refused;
    } keys[] = {{"quantity", QStringLiteral("a"), true},  {"fee", QStringLiteral("a"), true},
                {"quantity", {}, true},                   {"takhfif_s", {}, true},
                {"takhfif", QStringLiteral("%"), false},  {"carton", QStringLiteral("a"), false},
                {"dollar", QStringLiteral("a"), false},   {"description", {}, false}};
    for (const auto& k : keys) {
        SCOPED_TRACE(std::string(k.column) + " " + k.typed.toStdString());
        lines->set_current(0, QString::fromLatin1(k.column));
        lines->edit(lines->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(lines->indexWidget(lines->currentIndex()));
        if (!editor) editor = lines->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        const int before = beeps;
        QKeyEvent press = k.typed.isEmpty()
                              ? QKeyEvent(QEvent::KeyPress, paste[0].key(), paste[0].keyboardModifiers())
                              : QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, k.typed);
        QCoreApplication::sendEvent(editor, &press);
        EXPECT_EQ(beeps - before, k.refused ? 1 : 0);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &escape);
    }
    widgets::set_beep_hook({});
    for (const char* name : {"MDATE", "mhaml_pish", "final"})
        EXPECT_EQ(view.findChild<QWidget*>(QString::fromLatin1(name))->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_TRUE(view.findChild<QPushButton*>(QStringLiteral("final"))->isEnabled());
}

// Entering the fee cell of a line without a fee prices it on the entry screen; on the review it
// looks nothing up.
TEST_P(sale_proforma_view_test, entering_a_cell_of_the_review_looks_nothing_up) {
    sales::sale_sanad_pish_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_GT(lines->row_count(), 0);
    const QString part = lines->text(0, QStringLiteral("part")).trimmed();
    conn().exec(QStringLiteral("INSERT INTO sale_price (company, part, person, person_sale, quantity1, quantity2, date1, "
                               "date2, fee, batel, date, serial) VALUES (1, ?, ?, ?, 0, 100000, '1300/01/01', "
                               "'1499/12/29', 333, 0, '1403/01/01', 1)"),
                {part, box(view, "mperson_code")->text().trimmed(), box(view, "mperson_code_sale")->text().trimmed()});
    sales::sale_sanad_pish entry(session, serial_);
    for (QWidget* screen : {static_cast<QWidget*>(&entry), static_cast<QWidget*>(&view)}) {
        const bool review = screen == &view;
        SCOPED_TRACE(review ? "review" : "entry");
        auto* g = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        g->set_text(0, QStringLiteral("fee"), QString());
        g->set_current(0, QStringLiteral("part"));
        g->set_current(0, QStringLiteral("fee"));
        EXPECT_EQ(g->text(0, QStringLiteral("fee")), review ? QString() : QStringLiteral("333"));
    }
}

// Opened by another screen while the cartable stands on a row about the same pro-forma, the
// review takes that row as its referral: the viewing is recorded and the reply may be sent. A row
// about another document, or of another kind, leaves the review without a referral.
TEST_P(sale_proforma_view_test, opened_elsewhere_the_review_takes_the_cartables_row_about_it) {
    sales::register_proforma_review_screen();
    current_session() = session;
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, girandeh) VALUES (40, 1, '27', 1, 'گيرنده')"));
    const struct {
        const char* what;
        std::optional<cartable_link::item> selected;
        bool referred;
    } cases[] = {
        {"about it", cartable_link::item{40, 1, 0, 27, QStringLiteral("پيش فاکتور"), {}, QStringLiteral("فرستنده"), true},
         true},
        {"another pro-forma", cartable_link::item{40, 2, 0, 27, QStringLiteral("پيش فاکتور"), {}, {}, true}, false},
        {"an invoice", cartable_link::item{40, 1, 0, 24, QStringLiteral("فاکتور فروش"), {}, {}, true}, false},
        {"no row", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conn().exec(QStringLiteral("DELETE FROM dabir_carbar_control"));
        cartable_link::set_selection_source([&c] { return c.selected; });
        std::unique_ptr<QWidget> view(screen_registry::create_on(QStringLiteral("sale_sanad_pish_view"), 1));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled(), c.referred);
        EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = 'رويت'")),
                  c.referred ? 1 : 0);
    }
    cartable_link::set_selection_source({});
    current_session() = session_state{};
}

// The reply is written only while a cartable is open to take it; a write that fails closes the
// review, a refusal keeps it open.
TEST_P(sale_proforma_view_test, a_reply_needs_an_open_cartable_and_a_failed_write_closes_the_review) {
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company) VALUES (27, 1, 40, 1)"));
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, girandeh) VALUES (40, 1, '27', 1, 'گيرنده')"));
    const cartable_link::item item{40, 1, 0, 27, QStringLiteral("پيش فاکتور"), QStringLiteral("موضوع"),
                                   QStringLiteral("فرستنده"), true, false, QString()};
    auto answered = [&] {
        return count(conn(), QStringLiteral("dabir_auto_arja"), QStringLiteral("inbox = 40 AND pasokh <> ''"));
    };
    struct reply_case {
        const char* what;
        bool cartable_open, ticked, failing, closes;
    };
    for (const reply_case& c : {reply_case{"cartable closed", false, true, false, true},
                                reply_case{"no choice: refused", true, false, false, false},
                                reply_case{"failed write", true, true, true, true}}) {
        SCOPED_TRACE(c.what);
        if (c.cartable_open) cartable_link::set_answer_listener([](qint64, const QString&) {});
        auto* view = new sales::sale_sanad_pish_view(session, 1, item);
        view->show();
        if (c.failing) conn().exec(QStringLiteral("DROP TABLE dabir_carbar_control"));
        if (c.ticked) view->findChild<QCheckBox*>(QStringLiteral("ok"))->click();
        said.answers = {true};
        view->findChild<QPushButton*>(QStringLiteral("m_save"))->click();
        EXPECT_EQ(view->isVisible(), !c.closes);
        EXPECT_EQ(answered(), 0);
        delete view;
        cartable_link::set_answer_listener({});
    }
}

TEST_P(sale_proforma_view_test, the_proformas_own_picture_is_replaced_and_refused_when_final_or_controlled) {
    auto pics = pictures();
    const sales::proforma_picture_owner owner{identity(), false, false};
    pics.save_picture(owner, png(Qt::red));
    pics.save_picture(owner, png(Qt::blue));
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 18 AND sanad = 1 AND radif = 1")), 1);
    ASSERT_TRUE(pics.picture(serial_));
    EXPECT_EQ(*pics.picture(serial_), png(Qt::blue));
    pics.save_picture(owner, QByteArray());
    EXPECT_FALSE(pics.picture(serial_)) << "saving an empty editor removes the picture";

    // Controlled marks refuse only under the setting; a final pro-forma always refuses.
    const sales::proforma_picture_owner marked{identity(), false, true};
    pics.save_picture(marked, png(Qt::red));
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_green = 1"));
    EXPECT_THROW(pics.save_picture(marked, png(Qt::blue)), refusal);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 3"));
    EXPECT_THROW(pics.delete_picture({identity(), false, false}), refusal);
    EXPECT_EQ(*pics.picture(serial_), png(Qt::red)) << "a refusal writes nothing";
    // The pro-forma changed since `owner` was loaded: refused as changed by another user.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0, person_ok = 'ديگري' WHERE no_sanad = 3"));
    EXPECT_THROW(pics.save_picture(owner, png(Qt::green)), refusal);
    EXPECT_EQ(*pics.picture(serial_), png(Qt::red));
    pics.save_picture({identity(), false, false}, png(Qt::green));
    EXPECT_EQ(*pics.picture(serial_), png(Qt::green));
}

TEST_P(sale_proforma_view_test, request_pictures_are_numbered_without_gaps_and_browsed) {
    auto pics = pictures();
    const sales::proforma_picture_owner owner{identity(), false, false};
    EXPECT_FALSE(pics.next_request_picture(serial_, 0)) << "none yet";
    const QByteArray one = png(Qt::red), two = png(Qt::green), three = png(Qt::blue);
    EXPECT_EQ(pics.add_request_picture(owner, one), 1);
    EXPECT_EQ(pics.add_request_picture(owner, two), 2);
    EXPECT_EQ(pics.add_request_picture(owner, three), 3);

    // Next past the last shows the last again; previous from 1 finds nothing.
    EXPECT_EQ(pics.next_request_picture(serial_, 3)->radif, 3);
    EXPECT_FALSE(pics.previous_request_picture(serial_, 1));
    EXPECT_EQ(pics.previous_request_picture(serial_, 3)->bytes, two);

    // Deleting picture 2 of 3 leaves 1 and 2, the former 3 now 2.
    EXPECT_EQ(pics.delete_request_picture(owner, 2), 2);
    EXPECT_EQ(pics.next_request_picture(serial_, 1)->bytes, three);
    EXPECT_EQ(pics.next_request_picture(serial_, 1)->radif, 2);
    // Replaced in place; an empty replacement removes it and closes the gap.
    pics.replace_request_picture(owner, 1, two);
    EXPECT_EQ(pics.next_request_picture(serial_, 0)->bytes, two);
    pics.replace_request_picture(owner, 1, QByteArray());
    EXPECT_EQ(pics.request_picture_count(serial_), 1);
    EXPECT_EQ(pics.next_request_picture(serial_, 0)->bytes, three);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 3"));
    EXPECT_THROW(pics.delete_request_picture({identity(), false, false}, 1), refusal);
    EXPECT_EQ(pics.request_picture_count(serial_), 1);

    // The review shows the first request picture on its tab and browses with its buttons.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 3"));
    pics.add_request_picture(owner, one);
    sales::sale_sanad_pish_view view(session, serial_);
    view.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
    EXPECT_TRUE(view.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit2"))->is_displayed());
    view.findChild<QPushButton*>(QStringLiteral("picture_next"))->click();
    EXPECT_EQ(view.request_picture(), 1);
    view.findChild<QPushButton*>(QStringLiteral("picture_next"))->click();
    view.findChild<QPushButton*>(QStringLiteral("picture_next"))->click();
    EXPECT_EQ(view.request_picture(), 2);
    view.findChild<QPushButton*>(QStringLiteral("picture_pre"))->click();
    EXPECT_EQ(view.request_picture(), 1);
}

// The review is the pro-forma screen read-only: every control its design lists is there, and of
// its buttons only the linked documents', the picture browsing and the reply's are open. Whatever
// else is pressed, forced open or typed, rows added and deleted included, nothing is written.
TEST_P(sale_proforma_view_test, the_review_shows_every_listed_control_and_writes_nothing) {
    ASSERT_EQ(serial_, 1);
    session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE"),
                      QStringLiteral("MENU_SALE_CONTROL_RED"), QStringLiteral("MENU_SALE_CONTROL_GREEN"),
                      QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE"), QStringLiteral("MENU_AMKAN_ROYAT"),
                      QStringLiteral("MENU_SALE_SEND2AUTO")};
    pictures().add_request_picture({identity(), false, false}, png(Qt::red));
    const QStringList before = test_db::snapshot(conn());
    sales::sale_sanad_pish_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.objectName(), QStringLiteral("sale_sanad_pish_view"));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("پيش فاكتور فروش & فروش "));
    // The design's names differ from the entry screen's only in letter case (MFACTOR).
    const QStringList names = test_db::names_in_lower_case(view);
    for (const char* name :
         {"SSTab1", "SSTab2", "mserial", "MDATE", "Mattach", "mtayid", "Mperson", "person_list", "mperson_code",
          "mno_person", "person_sale_list", "mperson_sale", "mperson_code_sale", "mno_person_sale", "person_sale_list2",
          "person_sale_list3", "person_sale_list4", "stock_list", "mstock", "mstock_code", "center_list", "mcenter",
          "mcenter_code", "person_list_atabar", "person_sale_list_atabar", "mrequest", "mrequest_stock", "MFACTOR",
          "SSCommand19", "SSCommand20", "SSCommand21", "mno_pish", "mdate_pish", "mplace_pish", "matabar_pish",
          "mhaml_pish", "mmoney_pish", "mtakmil1", "mtakmil2", "mtakmil3", "mtakmil4", "mtakmil5", "mtakmil6",
          "mtakmil7", "mtakmil8", "mtakmil9", "mtakmil10", "mbatel", "mcontrol_red", "mcontrol_green", "final",
          "SSDBGrid1", "SSDBGrid3", "SSDBGrid_auto", "history", "sum_quantity", "sum_amount", "sum_takhfif",
          "sum_sayer", "sum_final", "ImgEdit1", "ImgEdit2", "picture_next", "picture_pre", "ok", "not_ok", "mpasokh",
          "m_save", "SSCommand2"})
        EXPECT_EQ(names.count(QString::fromLatin1(name).toLower()), 1) << name;
    // The remark takes typing, as the credit period and the base price do.
    for (const char* typed : {"Mattach", "matabar_pish", "mmoney_pish"}) {
        auto* box = view.findChild<QLineEdit*>(QString::fromLatin1(typed));
        ASSERT_NE(box, nullptr) << typed;
        EXPECT_FALSE(box->isReadOnly()) << typed;
        EXPECT_TRUE(box->isEnabled()) << typed;
    }
    auto* tabs = view.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral(" تصوير پيش فاکتور"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("تصوير درخواست "));
    QStringList inner;
    auto* lower = view.findChild<QTabWidget*>(QStringLiteral("SSTab2"));
    for (int i = 0; i < lower->count(); ++i) inner << lower->tabText(i).trimmed();
    for (const QString& page : {QStringLiteral("ملاحظات"), QStringLiteral("عوارض"), QStringLiteral("تكميلي 1"),
                                QStringLiteral("تكميلي 2"), QStringLiteral("ثبت"), QStringLiteral("اعتبار"),
                                QStringLiteral("اتوماسيون"), QStringLiteral("تاييد سند")})
        EXPECT_TRUE(inner.contains(page)) << page.toStdString() << " in " << inner.join(u'|').toStdString();

    const QString open = test_db::open_buttons(view);
    EXPECT_EQ(open, QStringLiteral("SSCommand19,SSCommand20,SSCommand21,final,not_ok,ok,picture_next,picture_pre"));

    // Any cell takes typing, rows come and go; the totals follow and nothing is stored.
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    EXPECT_TRUE(lines->model()->flags(lines->model()->index(0, lines->column_index(QStringLiteral("part")))) &
                Qt::ItemIsEditable);
    lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("9"));
    emit lines->after_column_update(0, QStringLiteral("quantity"));
    lines->remove_row(1);
    emit lines->left();
    EXPECT_EQ(view.totals().sum_amount.rials(), 9000);
    for (QAbstractButton* b : view.findChildren<QAbstractButton*>())
        if (b->isEnabled() && open.split(u',').contains(b->objectName()) && !b->objectName().startsWith(u"SSCommand"))
            b->click();
    test_db::click_forced(view, {"m_update", "m_delete", "m_append", "m_cancel", "picture_save", "picture_delete",
                                 "picture_save1", "picture_delete1", "mcontrol_red", "mcontrol_green"});
    EXPECT_FALSE(view.has_unsaved_edits());
    EXPECT_EQ(test_db::snapshot(conn()), before);
}

ZAVLIN_BOTH_BACKENDS(sale_proforma_view_test);

}  // namespace
