// The purchase review screens on both back-ends: a stored invoice and a stored return shown
// read-only with the entry screens' totals (a return's quantities and amounts shown positive),
// the referral answered from the reply tab back to its sender, and the new purchase screens laid
// out without cut or overlapping controls in a 1600x1000 main window.

#include "purchase/kharid_sanad_view.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "../masterdata/masterdata_fixture.h"
#include "../walk/screen_checks.h"
#include "documents/document_writers.h"
#include "kharid_fixture.h"
#include "library/cartable_link.h"
#include "library/scripted_prompts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_return_old.h"
#include "purchase/kharid_sanad.h"
#include "purchase/kharid_return_store.h"
#include "purchase/kharid_sanad_pish.h"
#include "sales/sale_line_lists.h"
#include "stock/warehouse_referral_reply.h"
#include "review_checks.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

class kharid_review_test : public test_db::backend_test {
protected:
    void SetUp() override {
        sales::install_line_lookups();  // as the program installs it at start
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kharid_test::prepare_company(conn());
        masterdata_test::create_tables(conn(), {QStringLiteral("dabir_carbar_control"), QStringLiteral("stock_in_out"),
                                                QStringLiteral("sale_setup"), QStringLiteral("nagad_sanad"),
                                                QStringLiteral("nagad_bank")});
        conn().exec(QStringLiteral("UPDATE kharid_setup SET auto_final = 0 WHERE company = 1"));
        session_state& s = current_session();
        saved_ = s;
        s.conn = &conn();
        s.company = 1;
        s.user_serial = 4;
        s.user_name = QStringLiteral("گيرنده");
        s.today = QStringLiteral("1403/05/25");
        s.rights = {QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE")};
    }
    void TearDown() override {
        if (!IsSkipped()) current_session() = saved_;
        test_db::backend_test::TearDown();
    }
    QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // The review of invoice or return `serial`.
    static std::unique_ptr<purchase::kharid_sanad> review(qint64 serial, bool returns,
                                                          std::optional<cartable_link::item> item = std::nullopt) {
        if (returns) return std::make_unique<purchase::kharid_return_view>(current_session(), serial, item);
        return std::make_unique<purchase::kharid_sanad_view>(current_session(), serial, item);
    }
    static bool shown(const purchase::kharid_sanad& s) { return s.mode() == record_screen::screen_mode::shown; }
    // Invoice 1 (3 and 4 of item A at 1,000, tax 840) and its return 1 (2.5 of A, tax 300).
    void store_documents() {
        kharid_test::save_new(conn(), w, kharid_test::sample_invoice(3));
        purchase::kharid_return r;
        r.document = kharid_test::sample_invoice(3);
        r.document.lines.resize(1);
        r.document.lines[0].quantity = *core::quantity::parse(QStringLiteral("2.5"));
        r.document.lines[0].amount = core::money::from_rials(2500);
        r.document.header.additions[0].amount = core::money::from_rials(300);
        r.document.header.sum_amount = core::money::from_rials(2500);
        r.document.header.sum_amount_f = core::money::from_rials(2800);
        purchase::kharid_return_store store(kharid_test::context(conn(), &w));
        const auto out = store.save({r, true, {}, r.document.header.sum_amount_f}, [](const QString&) { return true; });
        ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    }

    kharid_test::writers w;
    session_state saved_;
    scripted_prompts said;
};

// Each review screen writes its lines grid's layout to the user's layout folder and takes it back
// from there; Enter moves on as Tab, and the quantity takes number characters only.
TEST_P(kharid_review_test, the_lines_grid_keeps_its_saved_layout_and_filters_its_keys) {
    store_documents();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    current_session().layout_report_folder = folder.path();
    for (const bool returns : {false, true}) {
        const QString file = returns ? QStringLiteral("kharid_return_view.grd") : QStringLiteral("kharid_sanad_view.grd");
        {
            const auto view = review(1, returns);
            ASSERT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(file))) << file.toStdString();
            auto* lines = view->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
            EXPECT_TRUE(lines->enter_as_tab());
            const auto* accept = lines->key_filter(int(lines->column_names().indexOf(QStringLiteral("quantity"))));
            ASSERT_NE(accept, nullptr);
            EXPECT_TRUE((*accept)(QChar(u'7')));
            EXPECT_TRUE((*accept)(QChar(u'.')));
            EXPECT_FALSE((*accept)(QChar(u'x')));
            // The user moves the quantity first and saves the layout.
            lines->horizontalHeader()->moveSection(
                lines->horizontalHeader()->visualIndex(int(lines->column_names().indexOf(QStringLiteral("quantity")))), 0);
            lines->save_layout(QDir(folder.path()).filePath(file));
        }
        const auto again = review(1, returns);
        EXPECT_EQ(again->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->visual_order().value(0),
                  QStringLiteral("quantity"))
            << file.toStdString();
    }
    // Only the lines grids keep a layout: a review has no search list of its own.
    QStringList written = QDir(folder.path()).entryList({QStringLiteral("*.grd")}, QDir::Files);
    written.sort();
    EXPECT_EQ(written, (QStringList{QStringLiteral("kharid_return_view.grd"), QStringLiteral("kharid_sanad_view.grd")}));
    current_session().layout_report_folder.clear();
}

// The letter columns of both reviews follow the settings' switch.
TEST_P(kharid_review_test, the_letter_columns_follow_their_switch) {
    store_documents();
    for (const int dabir : {1, 0})
        for (const bool returns : {false, true}) {
            conn().exec(QStringLiteral("UPDATE kharid_setup SET dabir = ? WHERE company = 1"), {dabir});
            const auto view = review(1, returns);
            auto* lines = view->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
            for (const char* c : {"dabir", "no_dabir"})
                EXPECT_EQ(lines->isColumnHidden(int(lines->column_names().indexOf(QString::fromLatin1(c)))), dabir == 0)
                    << c << " dabir=" << dabir << " returns=" << returns;
        }
}

TEST_P(kharid_review_test, both_documents_show_with_the_entry_totals) {
    store_documents();
    purchase::kharid_sanad_view invoice(current_session(), 1);
    ASSERT_TRUE(invoice.shown());
    EXPECT_EQ(invoice.objectName(), QStringLiteral("kharid_sanad_view"));
    EXPECT_EQ(box(invoice, "mfactor")->text(), QStringLiteral("F-3"));
    EXPECT_EQ(invoice.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->row_count(), 2);
    EXPECT_EQ(invoice.calc_totals().sum_amount_f.rials(), 7840);

    purchase::kharid_return_view ret(current_session(), 1);
    ASSERT_TRUE(ret.shown());
    EXPECT_EQ(ret.objectName(), QStringLiteral("kharid_return_view"));
    auto* lines = ret.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(lines->row_count(), 1);
    EXPECT_EQ(lines->text(0, QStringLiteral("quantity")), QStringLiteral("2.5")) << "shown with its sign reversed";
    EXPECT_EQ(ret.calc_totals().sum_amount_f.rials(), 2800);
    EXPECT_FALSE(ret.findChild<QCheckBox*>(QStringLiteral("old_year"))->isChecked());
    EXPECT_EQ(ret.findChild<QCheckBox*>(QStringLiteral("mcontrol_red")), nullptr) << "a return has no marks";

    // A line changed in the grid moves the totals; nothing is written.
    lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("3"));
    emit lines->after_column_update(0, QStringLiteral("quantity"));
    EXPECT_EQ(ret.calc_totals().sum_amount.rials(), 3000);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 8 AND amount = -2500")), 1);

    said.messages.clear();
    EXPECT_FALSE(purchase::kharid_return_view(current_session(), 9).shown());
    EXPECT_EQ(said.messages, QStringList{QStringLiteral(" شماره سند 9 وجود ندارد ")});
}

// An item with a tax rate of its own is taxed at the document's tax row (12 percent) on the
// return's entry screen and on both reviews; only the invoice's entry screen taxes it at its own
// rate (9 percent).
TEST_P(kharid_review_test, the_return_and_the_reviews_take_no_items_own_rate) {
    store_documents();
    conn().exec(QStringLiteral("UPDATE stock_part SET arzesh_number = 9 WHERE number = 'A'"));
    EXPECT_EQ(purchase::kharid_sanad_view(current_session(), 1).calc_totals().sum_arzesh.rials(), 840);
    EXPECT_EQ(purchase::kharid_return_view(current_session(), 1).calc_totals().sum_arzesh.rials(), 300);
    EXPECT_EQ(purchase::kharid_return_old(current_session(), 1).calc_totals().sum_arzesh.rials(), 300);
    EXPECT_EQ(purchase::kharid_sanad(current_session(), 1).calc_totals().sum_arzesh.rials(), 630);
}

// The invoice's review shows the stored nature, one today's list of purchase natures lacks too,
// and takes the supplementary captions and the attribute names as the settings hold them, empty
// ones included.
TEST_P(kharid_review_test, the_invoice_review_shows_the_stored_nature_and_the_captions_as_stored) {
    store_documents();
    conn().exec(QStringLiteral("UPDATE sale_book SET in_out = 'نوع كهنه' WHERE no_sanad = 2 AND serial = 1"));
    conn().exec(QStringLiteral("UPDATE kharid_setup SET takmil1 = '', takmil3 = 'راننده' WHERE company = 1"));
    // A gap in the line numbers (a line the load leaves out stood there).
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET radif = 3 WHERE no_sanad = 2 AND serial = 1 AND radif = 2"));
    purchase::kharid_sanad_view view(current_session(), 1);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->row_count(), 2)
        << "one row per line, nothing between";
    EXPECT_EQ(view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"))->row_count(), 1)
        << "one row per stored addition";
    EXPECT_EQ(view.findChild<QComboBox*>(QStringLiteral("MIN_OUT"))->currentText(), QStringLiteral("نوع كهنه"));
    // The nature stands as a read-only text box, not a greyed list.
    auto* nature = view.findChild<QComboBox*>(QStringLiteral("MIN_OUT"));
    EXPECT_TRUE(nature->isEnabled());
    ASSERT_NE(nature->lineEdit(), nullptr);
    EXPECT_TRUE(nature->lineEdit()->isReadOnly());
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("mtakmil1"))->text(), QString()) << "an empty setting";
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("mtakmil3"))->text(), QStringLiteral("راننده"));
    // The final state shows on the finalise button's picture, in the header.
    auto* final = view.findChild<QPushButton*>(QStringLiteral("final"));
    ASSERT_NE(final, nullptr);
    EXPECT_TRUE(final->isVisibleTo(&view));
    EXPECT_TRUE(final->isEnabled());
    EXPECT_EQ(final->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(final->icon().isNull());
}

// The reviews read the stock settings, creating a missing row for the company with the
// table's defaults; the sales settings are none of theirs and no row of them is made.
TEST_P(kharid_review_test, the_reviews_create_a_missing_stock_settings_row_and_no_sales_one) {
    store_documents();
    for (const bool returns : {false, true}) {
        conn().exec(QStringLiteral("DELETE FROM sale_setup"));
        conn().exec(QStringLiteral("DELETE FROM stock_setup"));
        const auto view = review(1, returns);
        ASSERT_TRUE(shown(*view)) << returns;
        EXPECT_EQ(count(conn(), QStringLiteral("stock_setup"), QStringLiteral("company = 1")), 1) << returns;
        EXPECT_EQ(count(conn(), QStringLiteral("sale_setup"), QStringLiteral("1 = 1")), 0) << returns;
    }
}

// The invoice's review opened from the cartable logs its viewing with one blank before the serial.
TEST_P(kharid_review_test, the_invoice_reviews_viewing_row_names_the_serial_after_its_words) {
    store_documents();
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company) VALUES (21, 1, 71, 1)"));
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, faras, mozoh, girandeh) VALUES "
                               "(71, 1, '21', 1, 'فرستنده', 'بررسي', 'گيرنده')"));
    const cartable_link::item item = test_db::referral_to_answer(21, 71, 1, QStringLiteral("فاکتور خريد"));
    cartable_link::set_answer_listener([](qint64, const QString&) {});
    purchase::kharid_sanad_view view(current_session(), 1, item);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM dabir_carbar_control WHERE amal = 'رويت'")).toString(),
              QStringLiteral(" فاکتور خريد به شماره سريال 1 ارجاع شده از فرستنده"));
    cartable_link::set_answer_listener({});
}

// Opened by another opener while the cartable stands on a row about this invoice, the review
// takes that row: it logs its viewing and may answer; a row about another invoice gives neither.
TEST_P(kharid_review_test, opened_elsewhere_the_invoice_review_takes_the_cartables_row_about_it) {
    store_documents();
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, faras, mozoh, girandeh) VALUES "
                               "(72, 1, '21', 1, 'فرستنده', 'بررسي', 'گيرنده')"));
    purchase::register_kharid_review_screens();
    for (const qint64 about : {qint64(1), qint64(2)}) {
        SCOPED_TRACE(about);
        const cartable_link::item row = test_db::referral_to_answer(21, 72, about, QStringLiteral("فاکتور خريد"));
        cartable_link::set_selection_source([row] { return std::optional<cartable_link::item>(row); });
        std::unique_ptr<QWidget> view(screen_registry::create_on(QStringLiteral("kharid_sanad_view"), 1));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled(), about == 1);
    }
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = 'رويت'")), 1);
    cartable_link::set_selection_source({});
}

TEST_P(kharid_review_test, the_referral_is_answered_back_to_its_sender) {
    store_documents();
    // Each usage row writes the serial straight after the words that name the document.
    const struct {
        bool returns;
        int kind;
        qint64 inbox;
        const char* kind_text;
        const char* words;
    } cases[] = {
        {true, 22, 70, "مرجوع خريد", "فاکتور مرجوعي خريد به شماره سريال "},
        {false, 21, 72, "فاکتور خريد", "فاکتور خريد به شماره سريال "},
    };
    for (const auto& c : cases) {
        const QString words = QString::fromUtf8(c.words);
        conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company) VALUES (?, 1, ?, 1)"),
                    {c.kind, c.inbox});
        conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, faras, mozoh, girandeh) "
                                   "VALUES (?, 1, ?, 1, 'فرستنده', 'بررسي', 'گيرنده')"),
                    {c.inbox, QString::number(c.kind)});
        const cartable_link::item item =
            test_db::referral_to_answer(c.kind, c.inbox, 1, QString::fromUtf8(c.kind_text));
        // The cartable the referral came from stays open to take the answer.
        cartable_link::set_answer_listener([](qint64, const QString&) {});
        const auto view = review(1, c.returns, item);
        ASSERT_TRUE(shown(*view)) << c.kind;
        EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"),
                        QStringLiteral("amal = 'رويت' AND attach = ?"), {QLatin1Char(' ') + words + QStringLiteral("1 ارجاع شده از فرستنده")}),
                  1)
            << "the viewing from the cartable is logged, kind " << c.kind;
        auto* save = view->findChild<QPushButton*>(QStringLiteral("m_save"));
        ASSERT_TRUE(save->isEnabled()) << c.kind;
        view->findChild<QCheckBox*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(view->findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->toPlainText(),
                  QStringLiteral("سند تاييد شد"));
        save->click();
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ok FROM dabir_auto_arja WHERE no = ?"), {c.kind}).toLongLong(), 1)
            << c.kind;
        EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("no = '0' AND aghdam = ?"),
                        {words + QStringLiteral("1 پاسخ داده شد ")}),
                  1)
            << c.kind;
        EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = 'پاسخ' AND attach = ?"),
                        {QLatin1Char(' ') + words + QStringLiteral("1 ارسال شده از فرستنده")}),
                  1)
            << "the answer's usage row, kind " << c.kind;
        cartable_link::set_answer_listener({});
    }
}

// The invoice review's request pictures: opening the tab shows the first picture and leaves the
// browsing number at 0; next goes up one, or to the last picture past a missing number; previous
// goes down one and stops at a missing number. The tab holds the picture and the browse buttons
// only. Each picture is told apart by its width.
TEST_P(kharid_review_test, the_request_pictures_are_browsed_as_numbered) {
    store_documents();
    auto store_pictures = [&](std::initializer_list<int> numbers) {
        conn().exec(QStringLiteral("DELETE FROM pictures WHERE no_sanad = 25"));
        for (int radif : numbers) {
            QImage image(radif, 1, QImage::Format_RGB32);
            image.fill(Qt::red);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "BMP");
            conn().exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, picture) "
                                       "VALUES (1, 25, 1, ?, ?)"),
                        {radif, bytes});
        }
    };
    const struct {
        const char* what;
        std::initializer_list<int> numbers;
        const char* presses;  // n next, p previous
        std::vector<int> shown;  // the width shown after opening, then after each press
    } cases[] = {
        {"numbered 1 to 3", {1, 2, 3}, "nnnnppp", {1, 1, 2, 3, 3, 2, 1, 1}},
        {"numbered 2 and 5", {2, 5}, "npn", {2, 5, 5, 5}},
        {"numbered 3 only: previous from 0 finds nothing", {3}, "pn", {3, 3, 3}},
    };
    for (const auto& c : cases) {
        store_pictures(c.numbers);
        const auto view = review(1, false);
        ASSERT_TRUE(shown(*view)) << c.what;
        auto* tabs = view->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        auto* panel = view->findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit2"));
        ASSERT_TRUE(tabs && panel) << c.what;
        tabs->setCurrentWidget(panel->parentWidget());
        std::vector<int> widths{panel->image().width()};
        for (const char* p = c.presses; *p; ++p) {
            view->findChild<QPushButton*>(QString::fromLatin1(*p == 'n' ? "picture_next" : "picture_pre"))->click();
            widths.push_back(panel->image().width());
        }
        EXPECT_EQ(widths, c.shown) << c.what;
        for (const char* tool : {"mfind1", "mscanner1", "mzoom1", "mclear1", "mprint1", "picture_save1",
                                 "picture_delete1"})
            EXPECT_EQ(view->findChild<QWidget*>(QString::fromLatin1(tool)), nullptr) << tool;
    }
}

// Opened from the answered or the sent list, the review shows the answer given then, and the reply
// cannot be sent again.
TEST_P(kharid_review_test, an_answered_referral_shows_its_answer) {
    store_documents();
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, faras, mozoh, girandeh) VALUES "
                               "(71, 1, '22', 1, 'فرستنده', 'بررسي', 'گيرنده')"));
    cartable_link::item item;
    item.kind = 22;
    item.inbox = 71;
    item.document = 1;
    item.kind_text = QStringLiteral("مرجوع خريد");
    item.answerable = false;
    item.answer = QStringLiteral("مبلغ اصلاح شود");
    purchase::kharid_return_view view(current_session(), 1, item);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->toPlainText(), QStringLiteral("مبلغ اصلاح شود"));
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled());
}

// Each review is its entry screen read-only: every control its design lists is there, and of its
// buttons only the linked documents', the picture browsing and the reply's are open. Whatever else
// is pressed, forced open or typed, nothing is written.
TEST_P(kharid_review_test, each_review_shows_every_listed_control_and_writes_nothing) {
    store_documents();
    current_session().rights = {QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE"),
                                QStringLiteral("MENU_KHARID_CONTROL_RED"), QStringLiteral("MENU_KHARID_CONTROL_GREEN"),
                                QStringLiteral("MENU_AMKAN_ROYAT"), QStringLiteral("MENU_KHARID_SEND2AUTO")};
    // A first opening adds the company's missing settings rows, as every purchase screen does.
    review(1, false);
    const QStringList before = test_db::snapshot(conn());
    for (const bool returns : {false, true}) {
        SCOPED_TRACE(returns ? "return" : "invoice");
        const auto view = review(1, returns);
        ASSERT_TRUE(shown(*view));
        // The design's names differ from the entry screen's only in letter case (mattach, min_out).
        const QStringList names = test_db::names_in_lower_case(*view);
        QStringList listed{QStringLiteral("SSTab1"), QStringLiteral("SSTab2"), QStringLiteral("mserial"),
                           QStringLiteral("mfactor"), QStringLiteral("MDATE"), QStringLiteral("Mperson"),
                           QStringLiteral("person_list"), QStringLiteral("mperson_code"), QStringLiteral("mno_person"),
                           QStringLiteral("person_sale_list"), QStringLiteral("mperson_sale"),
                           QStringLiteral("mperson_code_sale"), QStringLiteral("mno_person_sale"),
                           QStringLiteral("stock_list"), QStringLiteral("mstock"), QStringLiteral("mstock_code"),
                           QStringLiteral("min_out"), QStringLiteral("moein_list"), QStringLiteral("mmoein"),
                           QStringLiteral("Label36"), QStringLiteral("msanad_stock"), QStringLiteral("MHASAB"),
                           QStringLiteral("SSCommand1"), QStringLiteral("SSCommand4"), QStringLiteral("mbatel"),
                           QStringLiteral("mnasab"), QStringLiteral("SSDBGrid1"), QStringLiteral("sum_quantity"),
                           QStringLiteral("sum_amount"), QStringLiteral("sum_sayer"), QStringLiteral("sum_arzesh"),
                           QStringLiteral("sum_amount_f"), QStringLiteral("Picture1"), QStringLiteral("mattach"),
                           QStringLiteral("SSDBGrid3"), QStringLiteral("history"), QStringLiteral("mnum_barnameh"),
                           QStringLiteral("mnum_distribute"), QStringLiteral("mname_driver"), QStringLiteral("mnum_gomrok"),
                           QStringLiteral("mdate_distribute"), QStringLiteral("mcar_driver"), QStringLiteral("mdate_pool"),
                           QStringLiteral("SSDBGrid_auto"), QStringLiteral("ok"), QStringLiteral("not_ok"),
                           QStringLiteral("mpasokh"), QStringLiteral("m_save"), QStringLiteral("ImgEdit1")};
        for (int i = 1; i <= 6; ++i) listed << QStringLiteral("mtakmil%1").arg(i);
        if (returns)
            listed << QStringLiteral("old_year");
        else
            listed << QStringLiteral("mcontrol_red") << QStringLiteral("mcontrol_green") << QStringLiteral("mtaxid")
                   << QStringLiteral("picture_pre") << QStringLiteral("picture_next") << QStringLiteral("picture_pre1")
                   << QStringLiteral("picture_next1");
        for (const QString& name : listed) EXPECT_EQ(names.count(name.toLower()), 1) << name.toStdString();

        EXPECT_EQ(test_db::open_buttons(*view), returns ? QStringLiteral("SSCommand1,SSCommand4,not_ok,ok")
                                           : QStringLiteral("SSCommand1,SSCommand4,final,not_ok,ok,picture_next,picture_next1,"
                                                            "picture_pre,picture_pre1"));
        auto* lines = view->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        lines->set_text(0, QStringLiteral("quantity"), QStringLiteral("9"));
        emit lines->after_column_update(0, QStringLiteral("quantity"));
        emit lines->left();
        EXPECT_EQ(view->calc_totals().sum_amount.rials(), returns ? 9000 : 13000);
        test_db::click_forced(*view, {"m_update", "m_delete", "m_append", "m_cancel", "picture_save", "picture_delete",
                                      "mcontrol_red", "mcontrol_green", "mbatel", "SSCommand9", "del_row"}, false);
        EXPECT_FALSE(view->has_unsaved_edits());
    }
    EXPECT_EQ(test_db::snapshot(conn()), before);
}

// What each review lets the user type (never stored), which controls the focus passes over, and
// the inner tabs in their order: the invoice's remarks and tax number take typing, its dates pass
// the focus on; the return's date keeps the focus and its account box checks what is typed into it.
TEST_P(kharid_review_test, each_review_takes_typing_where_it_should_and_stores_none) {
    store_documents();
    review(1, false);  // the company's missing settings rows, added once
    const QStringList before = test_db::snapshot(conn());
    for (const bool returns : {false, true}) {
        SCOPED_TRACE(returns ? "return" : "invoice");
        const auto view = review(1, returns);
        ASSERT_TRUE(shown(*view));
        auto* remarks = view->findChild<QPlainTextEdit*>(QStringLiteral("Mattach"));
        ASSERT_NE(remarks, nullptr);
        EXPECT_FALSE(remarks->isReadOnly());
        auto* date = view->findChild<QWidget*>(QStringLiteral("MDATE"));
        EXPECT_EQ(date->focusPolicy() == Qt::NoFocus, !returns);
        for (const char* passed : {"mdate_distribute", "mdate_pool"})
            EXPECT_EQ(view->findChild<QWidget*>(QString::fromLatin1(passed))->focusPolicy(), Qt::NoFocus) << passed;

        auto* inner = view->findChild<QTabWidget*>(QStringLiteral("SSTab2"));
        QStringList tabs;
        for (int i = 0; i < inner->count(); ++i)
            if (inner->isTabVisible(i)) tabs << inner->tabText(i);
        QStringList expected{QStringLiteral("ملاحظات "), QStringLiteral("عوارض"), QStringLiteral("اطلاعات ثبت"),
                             returns ? QStringLiteral("اطلاعات تکميلي ") : QStringLiteral("اطلاعات تکميلي"),
                             QStringLiteral("اتوماسيون"), QStringLiteral("تاييد سند")};
        if (!returns) expected << QStringLiteral("سامانه");
        EXPECT_EQ(tabs, expected);
        // No line discount column: hidden on the invoice's review, none on the return's.
        auto* review_lines = view->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        if (returns)
            EXPECT_LT(review_lines->column_index(QStringLiteral("takhfif")), 0);
        else
            EXPECT_FALSE(review_lines->column(QStringLiteral("takhfif")).visible);
        // Both show the quorum mark of the invoice's layout.
        EXPECT_FALSE(view->findChild<QCheckBox*>(QStringLiteral("mnasab"))->isHidden());

        auto* account = view->findChild<widgets::lookup_combo*>(QStringLiteral("moein_list"));
        if (!returns) {
            auto* taxid = box(*view, "mtaxid");
            EXPECT_FALSE(taxid->isReadOnly());
            EXPECT_EQ(taxid->toolTip(), QStringLiteral("شماره مالياتي"));
            EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("Label10"))->text(), QStringLiteral("Taxid"));
            EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("mfind_taxid")), nullptr);
            EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("SSCommand9")), nullptr);
            taxid->setText(QStringLiteral("TX-1"));
            EXPECT_TRUE(account->locked());  // the invoice's account is shown only
        } else {
            // Another account is refused on leaving and keeps the focus; the loaded one and an
            // emptied box pass.
            const QString loaded = box(*view, "mmoein")->text();
            EXPECT_FALSE(account->locked());
            account->setCurrentText(loaded + QStringLiteral("99"));
            EXPECT_FALSE(account->leave());
            ASSERT_EQ(said.messages.size(), 1);
            EXPECT_EQ(said.messages.takeFirst(),
                      QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
            account->setCurrentText(loaded);
            EXPECT_TRUE(account->leave());
            account->setCurrentText(QString());
            EXPECT_TRUE(account->leave());
            EXPECT_TRUE(said.messages.isEmpty());
        }
        remarks->setPlainText(QStringLiteral("يادداشت"));
    }
    EXPECT_EQ(test_db::snapshot(conn()), before);
}

// The new purchase screens in a 1600x1000 main window, every tab in front: no control cut, no
// overlap, no caption too long for its box.
TEST_P(kharid_review_test, the_purchase_screens_fit_the_work_area) {
    store_documents();
    const std::vector<std::function<QWidget*()>> screens = {
        [] { return new purchase::kharid_sanad_view(current_session(), 1); },
        [] { return new purchase::kharid_return_view(current_session(), 1); },
        [] { return new purchase::kharid_return_old(current_session(), 1); },
        [] { return new purchase::kharid_sanad_pish(current_session()); }};
    QStringList out;
    for (const auto& create : screens) {
        QMainWindow main;
        main.resize(1600, 1000);
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.show();
        set_mdi_area(area);
        QWidget* screen = create();
        show_form(screen);
        QApplication::processEvents();
        auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        const QRect work(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            for (const walk::finding& f : walk::check_screen(sub ? static_cast<QWidget*>(sub) : screen, screen, work))
                out << screen->objectName() + QStringLiteral(" tab %1: ").arg(i) + f.check + QLatin1Char(' ') + f.detail;
        }
        if (sub) sub->close();
        set_mdi_area(nullptr);
    }
    EXPECT_TRUE(out.isEmpty()) << out.join(QLatin1Char('\n')).toStdString();
}

ZAVLIN_BOTH_BACKENDS(kharid_review_test);

}  // namespace
