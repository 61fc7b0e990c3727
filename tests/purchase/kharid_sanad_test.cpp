// The purchase invoice screen driven offscreen on both back-ends: an invoice typed with its
// lines (the cell rule working out the amount, "1,500" read as 1500), saved with its voucher and
// warehouse receipt, found by the search, its payment list opened, deleted with renumbering; and
// the serial sheet, which keeps its rows when a value is too long and takes a long list whole;
// the four printed layouts of a stored invoice.

#include "purchase/kharid_sanad.h"

#include <algorithm>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "../masterdata/masterdata_fixture.h"
#include "../sales/every_member_line.h"
#include "grid_typing.h"
#include "keyed_stub.h"
#include "platform/widgets/grid_layout_file.h"
#include "kharid_fixture.h"
#include "documents/document_writers.h"
#include "library/line_description.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_invoice_rules.h"
#include "purchase/kharid_sanad_print.h"
#include "purchase/kharid_return_old.h"
#include "purchase/kharid_sanad_pish.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_nagad.h"
#include "sales/sale_sanad_serial.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

using test_db::type_cell;

const QString saved_notice = QStringLiteral(" در اطلاعات فاكتور خريد ذخيره شد ");

class kharid_sanad_test : public test_db::backend_test {
protected:
    void SetUp() override {
        sales::install_line_lookups();  // as the program installs them at start
        sales::install_shared_screens();
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kharid_test::prepare_company(conn());
        masterdata_test::create_tables(conn(), {QStringLiteral("stock_in_out"), QStringLiteral("sale_setup"),
                                                QStringLiteral("nagad_sanad"), QStringLiteral("nagad_bank")});
        conn().exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES (1, 'خريد', 1)"));
        conn().exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES (1, 'فروش', 1)"));
        documents::set_document_writers({&w.vouchers, &w.slips});
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.today = QStringLiteral("1403/05/20");
        session.rights = {QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE")};
    }
    void TearDown() override {
        documents::set_document_writers({});
        test_db::backend_test::TearDown();
    }
    QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    void choose(QWidget& w, const char* list, const QString& text) {
        auto* p = w.findChild<widgets::lookup_combo*>(QString::fromLatin1(list));
        ASSERT_NE(p, nullptr);
        const int at = p->search(text);
        ASSERT_GE(at, 0) << text.toStdString();
        p->set_position(at);
        emit p->chosen(at);
    }
    kharid_test::writers w;
    session_state session;
    scripted_prompts said;
};

// Each purchase screen writes its grids' layouts to the user's layout folder under the screen's
// own file names, and takes a layout saved there back when it opens again.
TEST_P(kharid_sanad_test, the_purchase_screens_keep_their_saved_grid_layouts) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    const QDir dir(folder.path());
    { purchase::kharid_sanad screen(session); }
    { purchase::kharid_return_old screen(session); }
    { purchase::kharid_sanad_pish screen(session); }
    for (const char* file : {"kharid_sanad.grd", "kharid_sanad3.grd", "kharid_sanad6.grd", "kharid_return_old.grd",
                             "kharid_return_old3.grd", "kharid_sanad_pish.grd", "kharid_sanad_pish3.grd",
                             "kharid_sanad_pish4.grd"})
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(file)))) << file;
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("kharid_return_old6.grd"))));
    // The user puts the serial first in the invoice list; the next opening shows it so.
    {
        purchase::kharid_sanad screen(session);
        auto* list = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
        list->horizontalHeader()->moveSection(list->horizontalHeader()->visualIndex(list->column_index(QStringLiteral("serial"))), 0);
        list->save_layout(dir.filePath(QStringLiteral("kharid_sanad3.grd")));
    }
    purchase::kharid_sanad again(session);
    EXPECT_EQ(again.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"))->visual_order().value(0),
              QStringLiteral("serial"));
    // A saved lines layout that cannot be read, or that knows no discount column, is replaced by
    // the designed one; a layout that knows it is taken.
    const QString lines_file = dir.filePath(QStringLiteral("kharid_sanad.grd"));
    const auto lines_layout_kept = [&](const QByteArray& bytes) {
        QFile f(lines_file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        { purchase::kharid_sanad screen(session); }
        QFile back(lines_file);
        EXPECT_TRUE(back.open(QIODevice::ReadOnly));
        return back.readAll() == bytes;
    };
    QByteArray without_discount;
    QByteArray with_discount;
    {
        purchase::kharid_sanad screen(session);
        auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        lines->horizontalHeader()->moveSection(lines->horizontalHeader()->visualIndex(lines->column_index(QStringLiteral("amount"))), 0);
        lines->save_layout(lines_file);
        QFile f(lines_file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        with_discount = f.readAll();
        widgets::grid_layout layout;
        ASSERT_TRUE(widgets::grid_layout_file::read(lines_file, layout).ok);
        std::erase_if(layout.columns, [](const widgets::grid_layout::column& c) { return c.name == QStringLiteral("takhfif"); });
        without_discount = widgets::grid_layout_file::to_bytes(layout);
    }
    EXPECT_FALSE(lines_layout_kept("not a layout")) << "unreadable";
    EXPECT_FALSE(lines_layout_kept(without_discount)) << "no discount column";
    EXPECT_TRUE(lines_layout_kept(with_discount));
    // The payment list writes its layout when it first opens.
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    purchase::kharid_sanad shown(session);
    shown.button("m_last")->click();
    shown.findChild<QPushButton*>(QStringLiteral("m_pos"))->click();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("kharid_pos.grd"))));
    // The list is a window of its own that stays open until closed: close it here, or a later
    // case would be shown this list (and this case's session) when it asks for its own.
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    const auto list = std::find_if(windows.begin(), windows.end(),
                                   [](QWidget* w) { return qobject_cast<sales::sale_nagad*>(w) && w->isVisible(); });
    ASSERT_NE(list, windows.end()) << "the payment list did not open";
    (*list)->close();
    session.layout_report_folder.clear();
}

// The line lists of each purchase screen as its own rules give them: a centre "0" is looked up
// like any other code on the received pro-forma and passes as no centre on the invoice and the
// return; a typed contract is never refused; the pro-forma's expiry list holds the final stock per
// date under "تاريخ انقضا", the others also the reserved stock under "تاريخ اعتبار"; the similar
// items show their prices beside the stock, name and code.
TEST_P(kharid_sanad_test, each_purchase_screens_line_lists_follow_its_rules) {
    struct screen_case {
        const char* name;
        std::function<QWidget*()> open;
        bool zero_centre;
        QStringList expiry;
        QStringList additions;  // the additions list's shown columns, by caption
    };
    const QStringList with_reserve{QStringLiteral("موجودي قطعي"), QStringLiteral("موجودي رزرو"), QStringLiteral("تاريخ اعتبار")};
    const screen_case cases[] = {
        {"kharid_sanad_pish", [this] { return new purchase::kharid_sanad_pish(session); }, false,
         {QStringLiteral("موجودي قطعي"), QStringLiteral("تاريخ انقضا")},
         {QStringLiteral("مبلغ"), QStringLiteral("درصد"), QStringLiteral("نام")}},
        {"kharid_sanad", [this] { return new purchase::kharid_sanad(session); }, true, with_reserve,
         {QStringLiteral("مبلغ"), QStringLiteral("درصد"), QStringLiteral("نام"), QStringLiteral("سريال"),
          QStringLiteral("no_add"), QStringLiteral("arzesh"), QStringLiteral("mabna"), QStringLiteral("mabna_takhfif"),
          QStringLiteral("takhfif")}},
        {"kharid_return_old", [this] { return new purchase::kharid_return_old(session); }, true, with_reserve,
         {QStringLiteral("مبلغ"), QStringLiteral("درصد"), QStringLiteral("نام"), QStringLiteral("سريال")}},
    };
    const QStringList similar{QStringLiteral("بالاترين فروش"), QStringLiteral("آخرين فروش"), QStringLiteral("بالاترين خريد"),
                              QStringLiteral("آخرين خريد"),    QStringLiteral("موجودي قطعي"), QStringLiteral("موجودي رزرو"),
                              QStringLiteral("نام كالا"),      QStringLiteral("كد كالا")};
    for (const screen_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> screen(c.open());
        auto* centres = screen->findChild<widgets::grid_drop_down*>(QStringLiteral("center_DropDown"));
        ASSERT_NE(centres, nullptr);
        said.messages.clear();
        EXPECT_EQ(centres->validate(QStringLiteral("0")), c.zero_centre);
        EXPECT_EQ(said.messages.isEmpty(), c.zero_centre);
        if (auto* contracts = screen->findChild<widgets::grid_drop_down*>(QStringLiteral("gharar_DropDown"))) {
            contracts->set_rows(db::row_set({QStringLiteral("number")}, {{QStringLiteral("12")}}));
            EXPECT_TRUE(contracts->validate(QStringLiteral("999")));
        }
        auto captions = [](const std::vector<widgets::grid_column>& columns) {
            QStringList out;
            for (const widgets::grid_column& g : columns) out << g.caption;
            return out;
        };
        auto* additions = screen->findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown3"));
        ASSERT_NE(additions, nullptr);
        QStringList shown;
        for (const widgets::grid_column& g : additions->list().columns())
            if (g.visible) shown << g.caption;
        EXPECT_EQ(shown, c.additions);
        if (auto* expiry = screen->findChild<widgets::grid_drop_down*>(QStringLiteral("expire_List"))) {
            EXPECT_EQ(captions(expiry->list().columns()), c.expiry);
        }
        if (auto* items = screen->findChild<widgets::lookup_combo*>(QStringLiteral("part_list_similar"))) {
            // The invoice lists the code first, as its own list names the columns.
            QStringList expected = similar;
            if (QString::fromLatin1(c.name) == u"kharid_sanad") std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(captions(items->list().columns()), expected);
        }
    }
}

// The invoice's item lists show the names without their padding and a 0 as an empty cell in the
// unit, the stocks and the prices but the highest sale; its centre and project lists find a code
// anywhere; its contracts list their number first.
TEST_P(kharid_sanad_test, the_invoice_line_lists_show_their_rows_as_the_invoice_lists_them) {
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_kharid = 1"));
    conn().exec(QStringLiteral("UPDATE stock_part SET name = '  كالا الف  ', unit = '0', quantity = 0, f_quantity = 5, "
                               "last_kharid = 0, max_kharid = 0, last_sale = 0, max_sale = 0 WHERE number = 'A'"));
    purchase::kharid_sanad screen(session);
    auto* items = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown1"));
    ASSERT_NE(items, nullptr);
    int row = -1;
    for (int i = 0; i < items->rows().record_count(); ++i)
        if (items->rows().text_at(i, QStringLiteral("number")).trimmed() == u"A") row = i;
    ASSERT_GE(row, 0);
    EXPECT_EQ(items->rows().text_at(row, QStringLiteral("name")), QStringLiteral("كالا الف"));
    for (const char* empty : {"unit", "quantity", "last_kharid", "max_kharid", "last_sale"})
        EXPECT_TRUE(items->rows().text_at(row, QString::fromLatin1(empty)).isEmpty()) << empty;
    EXPECT_EQ(core::quantity::parse(items->rows().text_at(row, QStringLiteral("f_quantity")))->units(),
              core::quantity::parse(QStringLiteral("5"))->units());
    EXPECT_EQ(core::quantity::parse(items->rows().text_at(row, QStringLiteral("max_sale")))->units(), 0)
        << "the highest sale keeps its 0";
    for (const char* list : {"center_DropDown", "projeh_DropDown"})
        EXPECT_EQ(screen.findChild<widgets::grid_drop_down*>(QString::fromLatin1(list))->search_mode(),
                  widgets::lookup_combo::search_mode::contains)
            << list;
    EXPECT_EQ(screen.findChild<widgets::grid_drop_down*>(QStringLiteral("list_request"))->search_mode(),
              widgets::lookup_combo::search_mode::equal);
    auto* contracts = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("gharar_DropDown"));
    ASSERT_NE(contracts, nullptr);
    QStringList names;
    for (const widgets::grid_column& g : contracts->list().columns()) names << g.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("number"), QStringLiteral("date"), QStringLiteral("person_name"),
                                  QStringLiteral("mozoh")}));
    // The expiry and production cells are dates the grid checks, with no list of their own.
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    for (const char* date : {"expire_date", "tolid_date"})
        EXPECT_TRUE(lines->checks_date(lines->column_index(QString::fromLatin1(date)))) << date;
    EXPECT_EQ(screen.findChild<widgets::grid_drop_down*>(QStringLiteral("expire_List")), nullptr);
    // Opened, an item list's name column is as wide as the grid's name column.
    lines->setColumnWidth(lines->column_index(QStringLiteral("part_name")), 333);
    for (const char* list : {"SSDBDropDown1", "SSDBDropDown2"}) {
        auto* l = screen.findChild<widgets::grid_drop_down*>(QString::fromLatin1(list));
        emit l->opened();
        const widgets::grid_column* name = l->list().column(QStringLiteral("name"));
        ASSERT_NE(name, nullptr) << list;
        EXPECT_EQ(name->width, 333) << list;
    }
}

// The invoice's serial sheet takes at most ten figures in each of its four range boxes, and its
// remark cell drops no list down.
TEST_P(kharid_sanad_test, the_invoice_serial_sheet_ranges_take_ten_figures) {
    // A layout folder of its own: no saved grid layout of another test applies.
    QTemporaryDir layouts;
    ASSERT_TRUE(layouts.isValid());
    session.layout_report_folder = layouts.path();
    purchase::kharid_sanad screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    if (lines->row_count() == 0) lines->add_row({});
    lines->set_text(0, QStringLiteral("part"), QStringLiteral("A"));
    lines->setCurrentIndex(lines->model()->index(0, 0));
    ASSERT_EQ(lines->current_row(), 0);
    QStringList lengths;
    bool remark_list = true;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* d = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<sales::sale_sanad_serial*>(top) && top->isVisible()) d = top;
        if (!d) return;
        poll.stop();
        for (const char* b : {"mserial_in1", "mserial_in2", "mserial_out1", "mserial_out2"})
            if (auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(b))) lengths << QString::number(e->maxLength());
        if (auto* g = d->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1")))
            remark_list = g->drop_down(g->column_index(QStringLiteral("desc"))) != nullptr;
        d->close();
    });
    poll.start();
    screen.findChild<QPushButton*>(QStringLiteral("serial_number"))->click();
    poll.stop();
    EXPECT_EQ(lengths, (QStringList{QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10")}));
    EXPECT_FALSE(remark_list) << "the remark cell has no list on the invoice's sheet";
}

// The warehouse and voucher buttons of an invoice with no linked document: without the viewing
// right they say so; with it they say the document is not issued yet. The report and item buttons
// without their rights tell it as a notice.
TEST_P(kharid_sanad_test, the_link_buttons_of_an_unlinked_invoice_name_the_missing_right_first) {
    const QString no_view =
        QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        session.rights.remove(QStringLiteral("MENU_AMKAN_ROYAT"));
        if (right) session.rights << QStringLiteral("MENU_AMKAN_ROYAT");
        purchase::kharid_sanad screen(session);
        screen.button("m_append")->click();
        for (const char* b : {"SSCommand2", "SSCommand4"}) {
            said.messages.clear();
            said.notices.clear();
            screen.findChild<QPushButton*>(QString::fromLatin1(b))->click();
            const QStringList all = said.messages + said.notices;
            ASSERT_EQ(all.size(), 1) << b;
            EXPECT_EQ(all.front() == no_view, !right) << b << " " << all.front().toStdString();
        }
    }
    masterdata_test::create_tables(conn(), {QStringLiteral("carbar_report")});
    purchase::kharid_sanad screen(session);
    for (const char* b : {"m_cardex", "SSCommand1", "SSCommand3"}) {
        said.messages.clear();
        said.notices.clear();
        screen.findChild<QPushButton*>(QString::fromLatin1(b))->click();
        EXPECT_TRUE(said.messages.isEmpty()) << b;
        EXPECT_EQ(said.notices, QStringList{QStringLiteral(
                                    " براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ")})
            << b;
    }
}

// The invoice's kind is only chosen from its list: closed while nothing is shown, and a typed
// letter does not move it to the kind beginning with that letter.
TEST_P(kharid_sanad_test, the_invoice_kind_takes_no_typing_and_is_closed_on_the_empty_screen) {
    purchase::kharid_sanad screen(session);
    auto* kind = screen.findChild<QComboBox*>(QStringLiteral("MIN_OUT"));
    ASSERT_NE(kind, nullptr);
    ASSERT_EQ(screen.mode(), record_screen::screen_mode::empty) << "nothing stored";
    EXPECT_FALSE(kind->isEnabled());
    for (const char* list : {"person_list", "stock_list", "moein_list"})
        EXPECT_FALSE(screen.findChild<QComboBox*>(QString::fromLatin1(list))->isEnabled()) << list;
    screen.button("m_append")->click();
    kind->clear();
    kind->addItems({QStringLiteral("خريد داخلي"), QStringLiteral("خريد خارجي"), QStringLiteral("ورود")});
    EXPECT_TRUE(kind->isEnabled());
    kind->setCurrentIndex(0);
    const QString other = kind->itemText(1).trimmed();
    ASSERT_FALSE(other.isEmpty());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, other.left(1));
    QCoreApplication::sendEvent(kind, &press);
    EXPECT_EQ(kind->currentIndex(), 0);
}

// On the invoice's lines only the quantity, fee and amount cells drop a letter typed; the other
// number cells take it (their reading refuses it). Insert adds no line.
TEST_P(kharid_sanad_test, the_invoice_lines_drop_letters_in_three_cells_and_insert_adds_no_line) {
    purchase::kharid_sanad screen(session);
    screen.show();
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    lines->add_row({});
    for (const char* c : {"carton", "dollar", "dollar_convert", "dabir", "takhfif", "quantity", "fee", "amount"})
        lines->set_column_visible(QString::fromLatin1(c), true);
    // The three cells drop a letter; the others take every key and refuse a text that is no number
    // when it is read.
    const struct {
        const char* column;
        bool drops_letters;
    } cases[] = {{"quantity", true}, {"fee", true},     {"amount", true}, {"carton", false},
                 {"dollar", false},  {"dollar_convert", false}, {"dabir", false}, {"takhfif", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const int at = lines->column_index(QString::fromLatin1(c.column));
        const auto* filter = lines->key_filter(at);
        const bool drops = (filter && !(*filter)(QLatin1Char('x'))) ||
                           (!filter && lines->number_keys_of(at) == widgets::data_grid::number_keys::drop);
        EXPECT_EQ(drops, c.drops_letters);
        if (c.drops_letters) {
            ASSERT_NE(filter, nullptr);
            EXPECT_TRUE((*filter)(QLatin1Char('7')));
        }
    }
    lines->set_current(0, QStringLiteral("part"));
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(lines, &insert);
    EXPECT_EQ(lines->row_count(), 1);
}

// The invoice's picture buttons show the main window's pictures: beside their captions, the print
// buttons a picture alone.
TEST_P(kharid_sanad_test, the_invoice_picture_buttons_show_the_main_windows_pictures) {
    purchase::kharid_sanad screen(session);
    struct button_case {
        const char* name;
        const char* list;
        int number;
        const char* caption;
    };
    const button_case cases[] = {
        {"mfind", "scanner", 1, "انتخاب"},
        {"mscanner1", "scanner", 3, "اسكنر"},
        {"mprint", "scanner", 4, ""},
        {"mprint1", "scanner", 4, ""},
        {"mprint2", "scanner", 4, ""},
        {"mclear2", "scanner", 5, "پاك كن"},
        {"mzoom", "scanner", 6, "بزرگ نمايي"},
        {"picture_save1", "MAIN_IMAGELIST", 7, "ذخيره تصوير"},
        {"picture_delete2", "MAIN_IMAGELIST", 5, "حذف تصوير"},
        {"picture_next", "MAIN_IMAGELIST", 2, "تصوير بعدي"},
        {"picture_pre1", "MAIN_IMAGELIST", 3, "تصوير قبلي"},
    };
    for (const button_case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = screen.findChild<QPushButton*>(QString::fromLatin1(c.name));
        ASSERT_NE(b, nullptr);
        const widgets::shown_picture shown = widgets::shown_list_picture(b);
        EXPECT_EQ(shown.list, QString::fromLatin1(c.list));
        EXPECT_EQ(shown.number, c.number);
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        EXPECT_FALSE(b->icon().isNull());
    }
}

// The pictures of a final invoice: every save and delete refuses before it asks anything, and a
// delete with no picture displayed refuses too.
TEST_P(kharid_sanad_test, a_final_invoices_picture_buttons_refuse_before_they_ask) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1"));
    purchase::kharid_sanad screen(session);
    screen.button("m_last")->click();
    ASSERT_NE(screen.shown_serial(), 0);
    for (const char* b : {"picture_save1", "picture_save2", "picture_delete", "picture_delete1", "picture_delete2"}) {
        SCOPED_TRACE(b);
        auto* button = screen.findChild<QPushButton*>(QString::fromLatin1(b));
        ASSERT_NE(button, nullptr);
        said.questions.clear();
        said.messages.clear();
        said.answers = {true};
        button->setEnabled(true);
        button->click();
        EXPECT_TRUE(said.questions.isEmpty());
        EXPECT_EQ(said.messages, QStringList{QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست ")});
    }
}

TEST_P(kharid_sanad_test, an_invoice_typed_saved_found_and_deleted) {
    // With no invoice the header stays closed until a new one is begun.
    {
        purchase::kharid_sanad screen(session);
        EXPECT_FALSE(box(screen, "mfactor")->isEnabled()) << "nothing shown: the header is closed";
        // The empty state shows serial and codes "0" and the quantity total of no lines.
        for (const char* b : {"mserial", "mperson_code", "mno_person", "mperson_code_sale", "mno_person_sale",
                              "mstock_code"})
            EXPECT_EQ(box(screen, b)->text(), QStringLiteral("0")) << b;
        EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_quantity"))->text(), QStringLiteral("0"));
        EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_amount"))->text(), QStringLiteral("0"));
        EXPECT_TRUE(screen.findChild<QLabel*>(QStringLiteral("sum_sayer"))->styleSheet().contains(QStringLiteral("red")))
            << "no additions: the net of the additions shows red";
        screen.button("m_append")->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QString()) << "a new invoice has no serial yet";
        EXPECT_TRUE(box(screen, "mfactor")->isEnabled()) << "empty company";
        EXPECT_TRUE(screen.button("m_update")->isEnabled()) << "empty company";
    }
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));  // the invoice a delete will move
    conn().exec(QStringLiteral("UPDATE kharid_setup SET tik_refresh = 1"));  // New starts without a vendor
    purchase::kharid_sanad screen(session);
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1")) << "opens at the last invoice";
    screen.button("m_append")->click();
    EXPECT_TRUE(box(screen, "mfactor")->isEnabled()) << "a new invoice opens the header for typing";
    EXPECT_TRUE(screen.button("m_update")->isEnabled());
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    auto* natures = screen.findChild<QComboBox*>(QStringLiteral("MIN_OUT"));
    ASSERT_EQ(natures->count(), 1) << "only the natures of a purchase are offered";

    lines->add_row({});
    lines->set_text(0, QStringLiteral("part"), QStringLiteral("A"));
    type_cell(lines, 0, "quantity", QStringLiteral("4"));
    type_cell(lines, 0, "fee", QStringLiteral("1,500"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")).remove(QLatin1Char(',')), QStringLiteral("6000"));
    lines->add_row({});
    lines->set_text(1, QStringLiteral("part"), QStringLiteral("B"));
    type_cell(lines, 1, "quantity", QStringLiteral("2"));
    type_cell(lines, 1, "amount", QStringLiteral("3000"));
    EXPECT_EQ(lines->text(1, QStringLiteral("fee")).remove(QLatin1Char(',')), QStringLiteral("1500"));
    EXPECT_EQ(screen.calc_totals().sum_amount.rials(), 9000);

    // Refused without a vendor (nothing written); saved with one.
    box(screen, "mfactor")->setText(QStringLiteral("P-77"));
    choose(screen, "stock_list", QStringLiteral("انبار"));
    natures->setCurrentIndex(0);
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_TRUE(said.messages.back().startsWith(QStringLiteral(" نام فروشنده وارد نشده است ")));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2")), 1);
    choose(screen, "person_list", QStringLiteral("نمونه"));
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 2 AND serial = 2")), 2);
    EXPECT_FALSE(box(screen, "MHASAB")->text().isEmpty()) << "the voucher was written with it";
    EXPECT_FALSE(box(screen, "msanad_stock")->text().isEmpty()) << "the receipt was written with it";
    EXPECT_EQ(screen.findChild<widgets::data_grid*>(QStringLiteral("history"))->row_count(), 1);

    // An approval mark of the stored invoice is written at once; the save that follows still
    // finds the invoice it loaded.
    session.rights << QStringLiteral("MENU_KHARID_CONTROL_RED");
    screen.findChild<QCheckBox*>(QStringLiteral("mcontrol_red"))->setEnabled(true);
    screen.findChild<QCheckBox*>(QStringLiteral("mcontrol_red"))->click();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2 AND serial = 2 AND control_red = 1")),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2 AND serial = 1 AND control_red = 1")),
              0);

    // The search finds it by its vendor's invoice number; the list shows its lines.
    box(screen, "mfactor1")->setText(QStringLiteral("P-77"));
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    ASSERT_EQ(results->row_count(), 1);
    EXPECT_EQ(results->text(0, QStringLiteral("serial")), QStringLiteral("2"));
    auto* found_lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid7"));
    EXPECT_EQ(found_lines->row_count(), 2);
    // The two lists' columns in their designed order; a discount of 0 shows empty.
    const QStringList invoice_columns{"attach", "person_sale_name", "person_name", "stock_name",
                                      "date",   "factor",           "serial",      "taxid"};
    EXPECT_EQ(results->visual_order().mid(0, invoice_columns.size()), invoice_columns);
    const QStringList line_columns{"amount", "fee", "quantity", "takhfif", "request_number", "part_name", "part", "radif"};
    EXPECT_EQ(found_lines->visual_order().mid(0, line_columns.size()), line_columns);
    const int discount = int(found_lines->column_names().indexOf(QStringLiteral("takhfif")));
    EXPECT_EQ(found_lines->model()->data(found_lines->model()->index(0, discount)).toString(), QString());
    // The batch print walks the list (a form number outside 1 to 4 prints nothing) and ends on
    // the last invoice listed; with an empty list it says there is nothing to print.
    box(screen, "form_factor")->setText(QStringLiteral("0"));
    screen.button("m_first")->click();
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand18"))->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
    screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand18"))->click();
    EXPECT_EQ(said.messages, QStringList{QStringLiteral(" اطلاعاتي براي چاپ وجود ندارد ")});

    // The payment list of the invoice shown: the purchase dialog, empty for a new invoice.
    sales::treasury_link link;
    link.purchase = true;
    sales::sale_nagad payments(session, QStringLiteral("2"), nullptr, link);
    EXPECT_EQ(payments.objectName(), QStringLiteral("kharid_pos"));
    EXPECT_TRUE(payments.list().rows.empty());
    // Asked again for another invoice while open, the list is only brought to the front and still
    // shows the invoice it was opened for.
    auto* open_list = sales::sale_nagad::open(session, QStringLiteral("2"), link);
    EXPECT_EQ(sales::sale_nagad::open(session, QStringLiteral("1"), link), open_list);
    EXPECT_EQ(open_list->findChild<QLineEdit*>(QStringLiteral("mfactor"))->text(), QStringLiteral("2"));
    open_list->close();

    // Deleting the first moves this one into its serial. The stored invoices are final: open
    // the first up for the delete. The finalise button's picture tells the two states apart.
    const QImage final_picture = screen.button("final")->icon().pixmap(16).toImage();
    EXPECT_FALSE(final_picture.isNull());
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 2"));
    screen.button("m_first")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_NE(screen.button("final")->icon().pixmap(16).toImage(), final_picture);
    screen.button("m_delete")->click();
    ASSERT_FALSE(said.notices.empty()) << said.messages.join(' ').toStdString();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" حذف شد "));
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(box(screen, "mfactor")->text(), QStringLiteral("P-77"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2")), 1);
}

// The invoice reads the warehouse settings when it opens (a company without its row gets one of
// defaults) and keeps them while it stays open: the barcode button opens the collector named then,
// and a save posts its receipt as they stood, though another screen changed the stored row.
TEST_P(kharid_sanad_test, the_invoice_keeps_the_warehouse_settings_it_read_when_it_opened) {
    conn().exec(QStringLiteral("DELETE FROM stock_setup"));
    QStringList opened;
    std::vector<std::unique_ptr<registration_scope>> registered;
    for (int k = 1; k <= 4; ++k) {
        const QString name = QStringLiteral("stock_barcode%1").arg(k);
        registered.push_back(std::make_unique<registration_scope>(name));
        screen_registry::add(name, [&opened, name](QWidget*) -> QWidget* {
            opened << name;
            return nullptr;
        });
    }
    const auto press_barcode = [&](purchase::kharid_sanad& screen) {
        opened.clear();
        screen.findChild<QPushButton*>(QStringLiteral("SSCommand17"))->click();
        return opened.join(QLatin1Char(','));
    };
    {
        purchase::kharid_sanad screen(session);
        EXPECT_EQ(count(conn(), QStringLiteral("stock_setup"), QStringLiteral("company = 1 AND no_barcode = 1")), 1)
            << "a row of defaults is inserted when the screen opens";
        // Another screen changes the settings while this one is open.
        conn().exec(QStringLiteral("UPDATE stock_setup SET no_barcode = 3, anbar_gardan = 1 WHERE company = 1"));
        EXPECT_EQ(press_barcode(screen), QStringLiteral("stock_barcode1"));

        screen.button("m_append")->click();
        auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        lines->add_row({});
        lines->set_text(0, QStringLiteral("part"), QStringLiteral("A"));
        type_cell(lines, 0, "quantity", QStringLiteral("4"));
        type_cell(lines, 0, "fee", QStringLiteral("1,500"));
        box(screen, "mfactor")->setText(QStringLiteral("P-78"));
        screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/05/20"));
        choose(screen, "stock_list", QStringLiteral("انبار"));
        choose(screen, "person_list", QStringLiteral("نمونه"));
        screen.findChild<QComboBox*>(QStringLiteral("MIN_OUT"))->setCurrentIndex(0);
        said.messages.clear();
        screen.button("m_update")->click();
        EXPECT_FALSE(said.messages.join(' ').contains(QStringLiteral("انبار گرداني")))
            << "the stock count announced since the screen opened does not reach it: "
            << said.messages.join(' ').toStdString();
        EXPECT_FALSE(box(screen, "msanad_stock")->text().isEmpty()) << "the receipt was written with the kept settings: " << said.messages.join(' ').toStdString();
    }
    // Opened again, the screen takes the settings as they stand now.
    purchase::kharid_sanad screen(session);
    EXPECT_EQ(press_barcode(screen), QStringLiteral("stock_barcode3"));
    conn().exec(QStringLiteral("UPDATE stock_setup SET no_barcode = 7 WHERE company = 1"));
    EXPECT_EQ(press_barcode(screen), QStringLiteral("stock_barcode3"));
}

TEST_P(kharid_sanad_test, remarks_of_several_lines_are_shown_and_saved_whole) {
    // 900 characters over two lines: more than a one-line box of 500 held.
    const QString remark = QString(450, QChar(0x0628)) + QLatin1Char('\n') + QString(449, QChar(0x067E));
    purchase::kharid_invoice inv = kharid_test::sample_invoice(1);
    inv.header.attach = remark;
    kharid_test::save_new(conn(), w, inv);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0"));
    purchase::kharid_sanad screen(session);
    auto* remarks = screen.findChild<QPlainTextEdit*>(QStringLiteral("Mattach"));
    ASSERT_NE(remarks, nullptr) << "the remarks take several lines";
    EXPECT_EQ(remarks->toPlainText(), remark) << "shown whole";
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM sale_book WHERE no_sanad = 2")).toString(), remark)
        << "saved back whole";
    // Typing stops at the column's 1,000 characters.
    remarks->setPlainText(QString(1200, QLatin1Char('x')));
    EXPECT_EQ(remarks->toPlainText().size(), 1000);
}

TEST_P(kharid_sanad_test, the_serial_sheet_keeps_its_rows_and_takes_a_long_list_whole) {
    sales::serial_sheet_look look;
    look.name = QStringLiteral("kharid_sanad_serial");
    look.saved = saved_notice;
    look.quantities = false;
    look.pack = [](const std::vector<sales::serial_row>& rows) {
        const purchase::packed_serials p = purchase::pack_kharid_serial_rows(rows);
        return sales::serial_sheet_look::packed{p.lists, p.message, p.row};
    };
    sales::sale_sanad_serial sheet(session, QStringLiteral("A"), QStringLiteral("كالا الف"), {}, nullptr, look);
    auto* grid = sheet.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    // The group captions stand over their columns; the hidden quantity column has none.
    sheet.resize(900, 500);
    sheet.show();
    QApplication::processEvents();
    QWidget* groups = sheet.findChild<QWidget*>(QStringLiteral("column_groups"));
    ASSERT_NE(groups, nullptr);
    QLabel* warranty = nullptr;
    QLabel* count_group = nullptr;
    for (QLabel* l : groups->findChildren<QLabel*>()) {
        if (l->text() == QStringLiteral("تاريخ گارانتي")) warranty = l;
        if (l->text() == QStringLiteral("تعداد")) count_group = l;
    }
    ASSERT_TRUE(warranty && count_group);
    EXPECT_TRUE(warranty->isVisible());
    QHeaderView* header = grid->horizontalHeader();
    EXPECT_EQ(warranty->width(), header->sectionSize(grid->column_index(QStringLiteral("first"))) +
                                     header->sectionSize(grid->column_index(QStringLiteral("end"))));
    EXPECT_FALSE(count_group->isVisible());
    sheet.hide();
    for (int i = 0; i < 300; ++i) grid->add_row({QStringLiteral("N%1").arg(i), QString(), QString(), QString(), QString()});
    grid->set_text(150, QStringLiteral("in"), QStringLiteral("123456789012345678901"));  // 21 characters
    sheet.confirm();
    EXPECT_FALSE(sheet.written()) << "nothing is written while a value is too long";
    ASSERT_EQ(said.notices.size(), 1);
    EXPECT_TRUE(said.notices.back().startsWith(QStringLiteral(" امكان انتقال به اطلاعات فاكتور خريد وجود ندارد ")));
    EXPECT_EQ(grid->row_count(), 300) << "the sheet keeps every row";
    EXPECT_EQ(grid->current_row(), 150);
    grid->set_text(150, QStringLiteral("in"), QStringLiteral(" N150 "));
    sheet.confirm();
    ASSERT_TRUE(sheet.written());
    EXPECT_EQ(said.notices.back(), saved_notice);
    const QStringList units = sheet.written()->serial_in.split(QLatin1Char(';'));
    ASSERT_EQ(units.size(), 300);
    EXPECT_EQ(units[150], QStringLiteral("N150"));
    EXPECT_EQ(sheet.written()->serial_out.split(QLatin1Char(';')).value(0), QStringLiteral(" "));
    EXPECT_EQ(sheet.written()->date1.split(QLatin1Char(';')).value(0), QStringLiteral("    /  /  "));
}

// The text each control drew on every page, in drawing order.
QStringList drawn(const report::report_document& doc, const QString& name) {
    QStringList out;
    for (const auto& page : doc.pages)
        for (const auto& it : page.items)
            if (it.name == name && it.kind == report::item_kind::text) out << it.text;
    return out;
}

// Cancel after New shows the invoice shown before; when that one is gone meanwhile, the company's
// first invoice instead of an empty screen.
TEST_P(kharid_sanad_test, cancel_after_new_falls_back_to_the_first_invoice) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    purchase::kharid_sanad screen(session);
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
    screen.button("m_append")->click();
    screen.button("m_cancel")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
    screen.button("m_append")->click();
    for (const char* table : {"sale_book_radif", "sale_book"})
        conn().exec(QStringLiteral("DELETE FROM %1 WHERE no_sanad = 2 AND serial = 2").arg(QLatin1String(table)));
    screen.button("m_cancel")->click();
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::shown);
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
}

// The print reads the screen: exposes the screen's rendering of a layout.
class printed_kharid_sanad : public purchase::kharid_sanad {
public:
    using purchase::kharid_sanad::kharid_sanad;
    using purchase::kharid_sanad::render_shown;
};

// A kind picked in the additions grid proposes its amount: a fixed amount (negative for a
// deduction) or its percentage of the items total shown; the fixed amount counts in the totals
// and is stored with the invoice.
TEST_P(kharid_sanad_test, a_picked_addition_proposes_its_amount_and_is_stored) {
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, arzesh, num_add, percent_add, moein, "
                               "taf, company) VALUES ('4', 'باربري', 1, 0, 700, 0, '502', '', 1), "
                               "('5', 'بيمه', 2, 0, 500, 0, '502', '', 1), ('6', 'کارمزد', 2, 0, 0, 10, '502', '', 1)"));
    purchase::kharid_sanad screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* additions = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    lines->add_row({});
    lines->set_text(0, QStringLiteral("part"), QStringLiteral("A"));
    type_cell(lines, 0, "quantity", QStringLiteral("3"));
    type_cell(lines, 0, "fee", QStringLiteral("1000"));
    // A committed cell leaves the totals alone; leaving the grid brings them up to date, and the
    // percentage takes the items total then shown.
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_amount"))->text(), QStringLiteral("0"));
    emit lines->left();
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_amount"))->text(), QStringLiteral("3,000"));
    const std::pair<QString, QString> picked[] = {{QStringLiteral("باربري"), QStringLiteral("700")},
                                                  {QStringLiteral("بيمه"), QStringLiteral("-500")},
                                                  {QStringLiteral("کارمزد"), QStringLiteral("-300")}};
    for (int row = 0; row < 3; ++row) {
        while (additions->row_count() <= row) additions->add_row({});
        type_cell(additions, row, "name", picked[row].first);
        EXPECT_EQ(additions->text(row, QStringLiteral("amount")).remove(u','), picked[row].second)
            << picked[row].first.toStdString();
    }
    // An amount with no name is no row of the invoice: it is not stored, so it counts nowhere.
    while (additions->row_count() <= 3) additions->add_row({});
    additions->set_text(3, QStringLiteral("amount"), QStringLiteral("200"));
    const purchase::kharid_totals t = screen.calc_totals();
    EXPECT_EQ(t.sum_sayer.rials(), 700 - 500 - 300);
    EXPECT_EQ(t.sum_amount_f.rials(), 3000 - 100);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_amount_f"))->text().remove(u','), QStringLiteral("2900"));

    box(screen, "mfactor")->setText(QStringLiteral("P-80"));
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/05/20"));
    choose(screen, "stock_list", QStringLiteral("انبار"));
    choose(screen, "person_list", QStringLiteral("نمونه"));
    screen.findChild<QComboBox*>(QStringLiteral("MIN_OUT"))->setCurrentIndex(0);
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    const qint64 serial = box(screen, "mserial")->text().toLongLong();
    ASSERT_GT(serial, 0);
    for (const auto& [kind, amount] : {std::pair{"4", 700}, std::pair{"5", -500}, std::pair{"6", -300}})
        EXPECT_EQ(count(conn(), QStringLiteral("sale_sanad_add_menus"),
                        QStringLiteral("no_sanad = 2 AND factor = %1 AND serial = '%2' AND amount = %3")
                            .arg(serial)
                            .arg(QLatin1String(kind))
                            .arg(amount)),
                  1)
            << kind;
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT sum_amount_f FROM sale_book WHERE no_sanad = 2 AND serial = %1").arg(serial))
                  .toLongLong(),
              2900);
}

// The print takes its header from the screen but its lines as the invoice was last loaded or
// saved: a new invoice not yet saved prints no line, and lines typed after a save do not print.
TEST_P(kharid_sanad_test, the_print_shows_the_lines_as_last_loaded_or_saved) {
    masterdata_test::create_tables(conn(), {QStringLiteral("file_person_tel")});
    printed_kharid_sanad screen(session);
    // The date's caption names the invoice's date; the received pro-forma's reads "تاريخ".
    auto captions = [](QWidget& w) {
        QStringList out;
        for (const QLabel* l : w.findChildren<QLabel*>()) out << l->text();
        return out;
    };
    EXPECT_TRUE(captions(screen).contains(QStringLiteral("تاريخ فاكتور")));
    {
        purchase::kharid_sanad_pish quotation(session);
        EXPECT_FALSE(captions(quotation).contains(QStringLiteral("تاريخ فاكتور")));
        EXPECT_TRUE(captions(quotation).contains(QStringLiteral("تاريخ")));
    }
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    lines->add_row({});
    lines->set_text(0, QStringLiteral("part"), QStringLiteral("A"));
    type_cell(lines, 0, "quantity", QStringLiteral("2"));
    type_cell(lines, 0, "fee", QStringLiteral("1500"));
    box(screen, "mfactor")->setText(QStringLiteral("P-81"));
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/05/20"));
    choose(screen, "person_list", QStringLiteral("نمونه"));
    auto render = [&] {
        std::optional<purchase::rendered_kharid> out = screen.render_shown(1);
        return out ? out->document : report::report_document();
    };
    const report::report_document unsaved = render();
    EXPECT_TRUE(drawn(unsaved, QStringLiteral("Field311")).isEmpty());
    EXPECT_EQ(drawn(unsaved, QStringLiteral("MFACTOR")).value(0), QStringLiteral("P-81"));

    choose(screen, "stock_list", QStringLiteral("انبار"));
    screen.findChild<QComboBox*>(QStringLiteral("MIN_OUT"))->setCurrentIndex(0);
    screen.button("m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << said.errors.join(' ').toStdString();
    ASSERT_GT(box(screen, "mserial")->text().toLongLong(), 0);
    const report::report_document saved = render();
    EXPECT_EQ(drawn(saved, QStringLiteral("Field311")), QStringList{QStringLiteral("A")});
    EXPECT_EQ(drawn(saved, QStringLiteral("description")), QStringList{QStringLiteral("3,000")});
    // Edited after the save: a second line and another quantity, not printed while not saved.
    type_cell(lines, 0, "quantity", QStringLiteral("4"));
    lines->add_row({});
    lines->set_text(1, QStringLiteral("part"), QStringLiteral("B"));
    type_cell(lines, 1, "quantity", QStringLiteral("1"));
    type_cell(lines, 1, "fee", QStringLiteral("500"));
    const report::report_document edited = render();
    EXPECT_EQ(drawn(edited, QStringLiteral("Field311")), QStringList{QStringLiteral("A")});
    EXPECT_EQ(drawn(edited, QStringLiteral("description")), QStringList{QStringLiteral("3,000")});
    // The footer sums the lines printed, not the screen's totals of the typed ones.
    EXPECT_EQ(screen.calc_totals().sum_amount.rials(), 6500) << "the screen sums the typed lines";
    EXPECT_EQ(drawn(edited, QStringLiteral("amount")), drawn(saved, QStringLiteral("amount")));
    EXPECT_EQ(drawn(edited, QStringLiteral("amount")).value(0), QStringLiteral("3,000"));
    EXPECT_EQ(drawn(edited, QStringLiteral("money")), drawn(saved, QStringLiteral("money")));
    // A shipping box of blanks is not empty: its caption prints with the blanks.
    box(screen, "mname_driver")->setText(QStringLiteral("   "));
    std::optional<purchase::rendered_kharid> third = screen.render_shown(3);
    ASSERT_TRUE(third.has_value());
    EXPECT_TRUE(drawn(third->document, QStringLiteral("arsal")).value(0).endsWith(QStringLiteral(" نام راننده    ")))
        << drawn(third->document, QStringLiteral("arsal")).value(0).toStdString();
}

// The vendor, agent and warehouse boxes: a typed name passes only when it is the one last
// picked, so the code saved is always the one of the name shown; an emptied vendor is code "0",
// an emptied warehouse none; a pick carries the person's kind.
// The invoice's search: a vendor typed into its box passes only as the name last picked, even
// when the text is another listed vendor's; an emptied box passes.
TEST_P(kharid_sanad_test, the_search_vendor_passes_only_as_the_last_pick) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, company, no_person) VALUES "
                               "('2002', 'ديگري', 'فروشنده', 1, 1)"));
    purchase::kharid_sanad screen(session);
    auto* vendors = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list1"));
    ASSERT_NE(vendors, nullptr);
    choose(screen, "person_list1", QStringLiteral("نمونه"));
    const QString first = vendors->currentText();
    choose(screen, "person_list1", QStringLiteral("ديگري"));
    const QString second = vendors->currentText();
    said.messages.clear();
    // Typed, the list moves to the other vendor's row, yet that vendor was not picked.
    vendors->set_position(vendors->search(QStringLiteral("نمونه")));
    vendors->setEditText(first);
    EXPECT_FALSE(vendors->leave()) << "another vendor's name typed without picking it";
    EXPECT_EQ(said.messages, QStringList{QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")});
    vendors->setEditText(second);
    EXPECT_TRUE(vendors->leave());
    EXPECT_EQ(vendors->value().toString().trimmed(), QStringLiteral("2002")) << "the search takes the vendor picked";
    vendors->setEditText(QString());
    EXPECT_TRUE(vendors->leave());
}

TEST_P(kharid_sanad_test, a_typed_party_passes_only_as_the_last_pick_and_an_emptied_one_is_none) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, company, no_person) VALUES "
                               "('2002', 'ديگري', 'فروشنده', 1, 1)"));
    purchase::kharid_sanad screen(session);
    screen.button("m_append")->click();
    auto* vendors = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    choose(screen, "person_list", QStringLiteral("نمونه"));
    const QString first = vendors->currentText();
    choose(screen, "person_list", QStringLiteral("ديگري"));
    EXPECT_EQ(box(screen, "mperson_code")->text(), QStringLiteral("2002"));
    EXPECT_EQ(box(screen, "mno_person")->text(), QStringLiteral("1"));
    said.messages.clear();
    vendors->setEditText(first);
    EXPECT_FALSE(vendors->leave()) << "another vendor's name typed without picking it";
    EXPECT_EQ(said.messages, QStringList{QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")});
    EXPECT_EQ(box(screen, "mperson_code")->text(), QStringLiteral("2002"));
    vendors->setEditText(QString());
    EXPECT_TRUE(vendors->leave());
    EXPECT_EQ(box(screen, "mperson_code")->text(), QStringLiteral("0"));
    EXPECT_EQ(box(screen, "mno_person")->text(), QStringLiteral("0"));
    // F9 narrows the vendors to the names holding the typed words; closing the list shows all.
    const int all = vendors->rows().record_count();
    vendors->setEditText(QStringLiteral("ديگري"));
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(vendors->lineEdit(), &f9);
    EXPECT_EQ(vendors->rows().record_count(), 1);
    emit vendors->closed();
    EXPECT_EQ(vendors->rows().record_count(), all);
    vendors->hidePopup();
    auto* stocks = screen.findChild<widgets::lookup_combo*>(QStringLiteral("stock_list"));
    choose(screen, "stock_list", QStringLiteral("انبار"));
    EXPECT_EQ(box(screen, "mstock_code")->text(), QStringLiteral("1"));
    stocks->setEditText(QString());
    EXPECT_TRUE(stocks->leave());
    EXPECT_TRUE(box(screen, "mstock_code")->text().isEmpty());
    EXPECT_TRUE(box(screen, "mstock")->text().isEmpty());
}

TEST_P(kharid_sanad_test, the_four_layouts_print_the_stored_invoice_and_its_vendor) {
    conn().exec(QStringLiteral("UPDATE file_person SET no_person = 2, laghab = 'شرکت', address = 'تهران' "
                               "WHERE serial = '2001'"));
    masterdata_test::create_tables(conn(), {QStringLiteral("file_person_tel")});
    for (int k = 1; k <= 3; ++k)
        conn().exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, radif, company) VALUES ('2001', '', ?, ?, 1)"),
                    {QStringLiteral("021-%1").arg(k), k});
    purchase::kharid_invoice inv = kharid_test::sample_invoice(3);  // 3 A and 4 A at 1,000; tax 840
    const qint64 serial = kharid_test::save_new(conn(), w, inv);
    // The vendor's final vouchers: the purchase voucher credits his detail account 7,840.
    purchase::kharid_print_data data;
    data.invoice = purchase::kharid_invoice_store(kharid_test::context(conn(), &w)).load(serial)->invoice;
    data.totals = purchase::compute_kharid_totals(data.invoice, purchase::read_kharid_facts(conn(), 1, data.invoice));
    data.vendor = purchase::read_kharid_print_vendor(conn(), 1, QStringLiteral("2001"));
    EXPECT_FALSE(purchase::hasab_taraz_az(conn(), 1, data.vendor.hasab)) << "no final voucher yet";
    conn().exec(QStringLiteral("UPDATE hasab_sanad SET final = '1'"));
    data.balance = purchase::hasab_taraz_az(conn(), 1, data.vendor.hasab);
    ASSERT_TRUE(data.balance);
    EXPECT_EQ(data.balance->debit.rials(), 0);
    EXPECT_EQ(data.balance->credit.rials(), 7840);
    EXPECT_FALSE(purchase::hasab_taraz_az(conn(), 1, QString())) << "a vendor without an account has no balance";
    for (int form = 1; form <= 4; ++form) {
        SCOPED_TRACE(form);
        const purchase::rendered_kharid out = purchase::render_kharid_print(form, data, session);
        EXPECT_TRUE(out.message.isEmpty());
        EXPECT_EQ(drawn(out.document, QStringLiteral("radif")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        EXPECT_EQ(drawn(out.document, QStringLiteral("Field311")).size(), 2);
        EXPECT_EQ(drawn(out.document, QStringLiteral("MPERSON")).value(0), QStringLiteral("شرکت نمونه"));
        EXPECT_EQ(drawn(out.document, QStringLiteral("mtel")).value(0), QStringLiteral("021-1"));
        EXPECT_EQ(drawn(out.document, QStringLiteral("amount")).value(0), QStringLiteral("7,000"));
        // The fourth layout is titled as the invoice's record.
        EXPECT_EQ(drawn(out.document, QStringLiteral("min_out")).value(0),
                  form == 4 ? QStringLiteral(" ثبت فاكتور خريد") : QStringLiteral("فاكتور خريد"));
        if (form <= 2) {
            EXPECT_EQ(drawn(out.document, QStringLiteral("mfax")).value(0), QStringLiteral("021-2"));
        }
    }
    {
        // The second layout's quantity total is a whole number, as its column's total is laid out.
        purchase::kharid_print_data half = data;
        half.invoice.lines[0].quantity = *core::quantity::parse(QStringLiteral("2.5"));
        EXPECT_EQ(drawn(purchase::render_kharid_print(2, half, session).document, QStringLiteral("sum_quantity")),
                  QStringList{QStringLiteral("7")});
    }
    const purchase::rendered_kharid third = purchase::render_kharid_print(3, data, session);
    EXPECT_EQ(drawn(third.document, QStringLiteral("hasab_desc")).value(0),
              QStringLiteral("جمع مبلغ بستانکار شما با احتساب اين فاکتور مبلغ 7,840 ريال ميباشد"));
    // An account that balances, or none at all, prints no side and no amount.
    data.balance = purchase::account_totals{core::money::from_rials(500), core::money::from_rials(500)};
    EXPECT_EQ(drawn(purchase::render_kharid_print(3, data, session).document, QStringLiteral("hasab_desc")).value(0),
              QStringLiteral("جمع مبلغ  شما با احتساب اين فاکتور مبلغ  ريال ميباشد"));
    data.balance = purchase::account_totals{core::money::from_rials(9000), core::money::from_rials(1000)};
    EXPECT_EQ(drawn(purchase::render_kharid_print(3, data, session).document, QStringLiteral("hasab_desc")).value(0),
              QStringLiteral("جمع مبلغ بدهکار شما با احتساب اين فاکتور مبلغ 8,000 ريال ميباشد"));
    EXPECT_EQ(drawn(third.document, QStringLiteral("ADD_AMOUNT_name1")).value(0), QStringLiteral("ارزش افزوده"));
    EXPECT_EQ(drawn(third.document, QStringLiteral("ADD_AMOUNT2")).value(0), QStringLiteral("0")) << "an empty slot";

    // The footers of the third and fourth layouts: the agent after the caption, the total in
    // words, the shipping details filled in, and (fourth) each line's item score and their sum.
    sales::sale_invoice& h = data.invoice.header;
    h.person_sale_name = QStringLiteral("كريمي رضا");
    h.num_barnameh = QStringLiteral("B-9");
    h.name_driver = QStringLiteral("احمدي");
    h.date_distribute = QStringLiteral("1403/05/21");
    data.scores.insert(QStringLiteral("A"), QStringLiteral("3"));
    for (int form : {3, 4}) {
        SCOPED_TRACE(form);
        const report::report_document doc = purchase::render_kharid_print(form, data, session).document;
        EXPECT_EQ(drawn(doc, QStringLiteral("sale_person")).value(0), QStringLiteral("كارشناس خريد  كريمي رضا"));
        const QString words = drawn(doc, QStringLiteral("sorat")).value(0);
        EXPECT_TRUE(words.startsWith(QStringLiteral("جمع كل صورت حساب ")) && words.endsWith(QStringLiteral(" ريال تمام")) &&
                    words.size() > 30)
            << words.toStdString();
        EXPECT_EQ(drawn(doc, QStringLiteral("arsal")).value(0),
                  QStringLiteral("  شماره بارنامه B-9  نام راننده احمدي  تاريخ پخش 1403/05/21"));
        if (form == 4) {
            EXPECT_EQ(drawn(doc, QStringLiteral("amtiyaz")), (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
            EXPECT_EQ(drawn(doc, QStringLiteral("sum_amtiyaz")).value(0), QStringLiteral("6"));
        }
    }
    // Each score is grouped by thousands ("###,###"), so a score of 0 (an item without one) shows
    // empty.
    data.scores.insert(QStringLiteral("A"), QStringLiteral("1200"));
    EXPECT_EQ(drawn(purchase::render_kharid_print(4, data, session).document, QStringLiteral("amtiyaz")).value(0),
              QStringLiteral("1,200"));
    data.scores.clear();
    EXPECT_EQ(drawn(purchase::render_kharid_print(4, data, session).document, QStringLiteral("amtiyaz")).value(0),
              QString())
        << "an item without a score";
}


// The lines' item lists offer the items open to purchase, by code and by name; the price columns
// follow the purchase setting.
TEST_P(kharid_sanad_test, the_item_lists_hold_the_items_open_to_purchase) {
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_kharid = 1"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active_kharid = 0 WHERE number = 'B'"));
    conn().exec(QStringLiteral("UPDATE kharid_setup SET kharid_information = 0 WHERE company = 1"));
    purchase::kharid_sanad screen(session);
    auto* by_name = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
    ASSERT_NE(by_name, nullptr);
    QStringList names;
    for (int i = 0; i < by_name->rows().record_count(); ++i)
        names << by_name->rows().value_at(i, QStringLiteral("number")).toString().trimmed();
    EXPECT_EQ(names, (QStringList{QStringLiteral("S"), QStringLiteral("A")})) << "the name list goes by name";
    for (const auto& c : by_name->list().columns())
        if (c.name == u"last_kharid" || c.name == u"max_sale") {
            EXPECT_FALSE(c.visible) << c.name.toStdString();
        }
    EXPECT_NE(screen.findChild<widgets::grid_drop_down*>(QStringLiteral("gharar_DropDown")), nullptr);
    EXPECT_NE(screen.findChild<widgets::grid_drop_down*>(QStringLiteral("no_dabir_list")), nullptr);
}


// The invoice's own tools: an open levy spread over the lines' fees and amounts (nothing to
// spread over refused, a second press changing nothing), the approved lines of a purchase
// request appended, and the report buttons under their report rights.
TEST_P(kharid_sanad_test, the_tools_spread_levies_copy_a_request_and_check_report_rights) {
    masterdata_test::create_tables(conn(), {QStringLiteral("kharid_request"), QStringLiteral("kharid_request_radif"),
                                            QStringLiteral("carbar_report")});
    conn().exec(QStringLiteral("INSERT INTO kharid_request (serial, company, tayid) VALUES (5, 1, 1), (6, 1, 0)"));
    conn().exec(QStringLiteral("INSERT INTO kharid_request_radif (serial, company, radif, part, quantity, quantity_ok) "
                               "VALUES (5, 1, 2, 'B', 4, 3), (5, 1, 1, 'A', 2, 2), (6, 1, 1, 'A', 9, 9)"));
    purchase::kharid_invoice stored = kharid_test::sample_invoice(1);  // 1 A and 2 A at 1,000
    stored.lines[0].takhfif = core::money::from_rials(100);
    kharid_test::save_new(conn(), w, stored);
    purchase::kharid_sanad screen(session);
    // The invoice shown is not copied onto itself.
    QLineEdit* copy = box(screen, "copy_sanad");
    screen.findChild<QPushButton*>(QStringLiteral("m_copy_sanad"))->click();
    copy->setText(QStringLiteral("1"));
    emit copy->editingFinished();
    EXPECT_EQ(screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->row_count(), 2);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* additions = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    auto* spread = screen.findChild<QPushButton*>(QStringLiteral("calc_amount"));
    ASSERT_NE(spread, nullptr);
    EXPECT_EQ(spread->text(), QStringLiteral("ثبت تاثير مبلغ عوارض بر في و مبلغ کالاها"));
    auto amount = [&](int row, const char* column) { return lines->text(row, QString::fromLatin1(column)).remove(u','); };

    // A levy with nothing to spread it over is refused and changes nothing.
    type_cell(additions, 0, "name", QStringLiteral("حمل"));
    additions->set_text(0, QStringLiteral("amount"), QStringLiteral("1000"));
    said.messages.clear();
    spread->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_TRUE(said.messages.back().startsWith(QStringLiteral(" جمع مبلغ كالاها صفر است ")));
    EXPECT_TRUE(additions->text(0, QStringLiteral("tik")).isEmpty());

    // 1,000 over 3 × 1,000 and 1 × 1,000: r = 0.25.
    for (int r = 0; r < 2; ++r) {
        lines->add_row({});
        lines->set_text(r, QStringLiteral("part"), r == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        type_cell(lines, r, "quantity", r == 0 ? QStringLiteral("3") : QStringLiteral("1"));
        type_cell(lines, r, "fee", QStringLiteral("1000"));
    }
    EXPECT_EQ(screen.calc_totals().sum_amount_f.rials(), 5000);
    said.messages.clear();
    spread->click();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(' ').toStdString();
    EXPECT_EQ(amount(0, "fee"), QStringLiteral("1250"));
    EXPECT_EQ(amount(0, "amount"), QStringLiteral("3750"));
    EXPECT_EQ(amount(1, "amount"), QStringLiteral("1250"));
    EXPECT_EQ(additions->text(0, QStringLiteral("tik")), QStringLiteral("-1")) << "the levy is marked spread";
    const purchase::kharid_totals after = screen.calc_totals();
    EXPECT_EQ(after.sum_amount.rials(), 5000);
    EXPECT_EQ(after.sum_sayer.rials(), 0) << "a spread levy no longer counts";
    EXPECT_EQ(after.sum_amount_f.rials(), 5000);
    spread->click();
    EXPECT_EQ(amount(0, "amount"), QStringLiteral("3750")) << "nothing open: the second press changes nothing";

    // A request that is not approved is refused; an approved one appends its lines in their order.
    screen.findChild<QPushButton*>(QStringLiteral("request"))->click();
    QLineEdit* request = box(screen, "copy_sanad1");
    ASSERT_FALSE(request->isHidden());
    request->setText(QStringLiteral("6"));
    said.notices.clear();
    emit request->editingFinished();
    EXPECT_EQ(said.notices, QStringList{QStringLiteral(" اين شماره درخواست خريد وجود ندارد و يا تاييد نشده است ")});
    EXPECT_TRUE(request->isHidden());
    EXPECT_EQ(lines->row_count(), 2);
    screen.findChild<QPushButton*>(QStringLiteral("request"))->click();
    request->setText(QStringLiteral("5"));
    emit request->editingFinished();
    ASSERT_EQ(lines->row_count(), 4);
    EXPECT_EQ(lines->text(2, QStringLiteral("part")), QStringLiteral("A"));
    EXPECT_EQ(lines->text(2, QStringLiteral("part_name")), QStringLiteral("كالا الف"));
    EXPECT_EQ(lines->text(3, QStringLiteral("part")), QStringLiteral("B"));
    EXPECT_EQ(amount(3, "quantity"), QStringLiteral("3"));
    EXPECT_EQ(lines->text(3, QStringLiteral("request")), QStringLiteral("5"));
    EXPECT_TRUE(lines->text(3, QStringLiteral("fee")).isEmpty());
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_quantity"))->text(), QStringLiteral("5.0"))
        << "the copied quantities alone";

    // Another invoice's lines follow, without their discounts; the totals show them alone.
    screen.findChild<QPushButton*>(QStringLiteral("m_copy_sanad"))->click();
    copy->setText(QStringLiteral("7"));
    said.notices.clear();
    emit copy->editingFinished();
    EXPECT_EQ(said.notices, QStringList{QStringLiteral(" اين شماره فاكتور وجود ندارد ")});
    screen.findChild<QPushButton*>(QStringLiteral("m_copy_sanad"))->click();
    copy->setText(QStringLiteral("1"));
    emit copy->editingFinished();
    ASSERT_EQ(lines->row_count(), 6);
    EXPECT_EQ(amount(4, "amount"), QStringLiteral("1000"));
    EXPECT_TRUE(lines->text(4, QStringLiteral("takhfif")).isEmpty());
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_quantity"))->text(), QStringLiteral("3.0"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_amount"))->text(), QStringLiteral("3,000"));

    // A line put in at the current row; removed again only when the question is answered yes.
    lines->set_current(1, QStringLiteral("part"));
    screen.findChild<QPushButton*>(QStringLiteral("insert_row"))->click();
    ASSERT_EQ(lines->row_count(), 7);
    EXPECT_TRUE(lines->text(1, QStringLiteral("part")).isEmpty());
    EXPECT_EQ(lines->text(2, QStringLiteral("part")), QStringLiteral("B"));
    // The current line alone is not chosen: a yes removes nothing.
    lines->set_current(1, QStringLiteral("part"));
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("del_row"))->click();
    EXPECT_EQ(lines->row_count(), 7) << "the current line alone is not chosen";
    emit lines->verticalHeader()->sectionPressed(1);  // the line chosen by its row header
    said.answers = {false};
    screen.findChild<QPushButton*>(QStringLiteral("del_row"))->click();
    EXPECT_EQ(lines->row_count(), 7);
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("del_row"))->click();
    EXPECT_EQ(lines->row_count(), 6);
    EXPECT_EQ(lines->text(1, QStringLiteral("part")), QStringLiteral("B"));

    // The cardex and the vendor's accounts need their report rights, the goods definition its
    // menu right; the barcode button does nothing while the stock settings name no collector.
    for (const char* b : {"m_cardex", "SSCommand1", "SSCommand3"}) {
        said.notices.clear();
        said.messages.clear();
        screen.findChild<QPushButton*>(QString::fromLatin1(b))->click();
        const QStringList said_all = said.messages + said.notices;
        ASSERT_EQ(said_all.size(), 1) << b;
        EXPECT_TRUE(said_all.front().startsWith(QStringLiteral(" براي اجراي اين فرم دسترسي نداريد "))) << b;
    }
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand17"))->click();
    EXPECT_TRUE(said.messages.isEmpty() && said.errors.isEmpty());
}

// New keeps the vendor, agent, nature and warehouse of the invoice shown unless the settings
// clear them, and proposes the latest invoice's date or today's.
TEST_P(kharid_sanad_test, a_new_invoice_keeps_the_parties_and_proposes_the_date) {
    purchase::kharid_invoice stored = kharid_test::sample_invoice(1);
    stored.header.date = QStringLiteral("1403/05/11");
    kharid_test::save_new(conn(), w, stored);
    purchase::kharid_sanad screen(session);
    auto date = [&] { return screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->text(); };
    auto vendor = [&] { return screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"))->currentText(); };
    screen.button("m_append")->click();
    EXPECT_EQ(date(), QStringLiteral("1403/05/11")) << "the latest invoice's date";
    EXPECT_EQ(vendor().trimmed(), QStringLiteral("نمونه فروشنده"));
    EXPECT_EQ(box(screen, "mperson_code")->text().trimmed(), QStringLiteral("2001"));
    EXPECT_EQ(box(screen, "mstock_code")->text().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(screen.findChild<QComboBox*>(QStringLiteral("MIN_OUT"))->currentText().trimmed(), QStringLiteral("خريد"));
    EXPECT_TRUE(box(screen, "mfactor")->text().isEmpty());
    screen.button("m_cancel")->click();
    // The settings changed while the screen is open reach it only when it is opened again.
    conn().exec(QStringLiteral("UPDATE kharid_setup SET tik_refresh = 1, add_new_date = 2"));
    screen.button("m_append")->click();
    EXPECT_EQ(date(), QStringLiteral("1403/05/11"));
    EXPECT_EQ(box(screen, "mperson_code")->text().trimmed(), QStringLiteral("2001"));
    screen.button("m_cancel")->click();
    purchase::kharid_sanad again(session);
    again.button("m_append")->click();
    EXPECT_EQ(again.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->text(), session.today);
    EXPECT_TRUE(again.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"))->currentText().trimmed().isEmpty());
    EXPECT_EQ(box(again, "mperson_code")->text().trimmed().toLongLong(), 0);
}

// The ledger account list offers the accounts the accounting settings allow for purchases, and
// says in words whether each takes detail accounts; without such settings every account.
TEST_P(kharid_sanad_test, the_account_list_offers_the_accounts_allowed_for_purchases) {
    masterdata_test::create_tables(conn(), {QStringLiteral("hasab_finding")});
    conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, active, company) VALUES "
                               "('201', 'خريد كالا', 4, 1, 1, 1), ('202', 'خريد خدمات', 4, 0, 1, 1), "
                               "('301', 'فروش', 4, 0, 1, 1)"));
    // Shown alike from either list: the account number under "معين", "بله" or "خير" for detail.
    const auto expect_shown = [](widgets::lookup_combo* list, const QStringList& taf_ok) {
        QStringList captions;
        for (const widgets::grid_column& c : list->list().columns())
            if (c.visible) captions << c.caption;
        EXPECT_EQ(captions, (QStringList{QStringLiteral("معين"), QStringLiteral("نام حساب"), QStringLiteral("تفصيلي پذير")}));
        QStringList shown;
        for (int i = 0; i < list->rows().record_count(); ++i) shown << list->rows().text_at(i, QStringLiteral("taf_ok"));
        EXPECT_EQ(shown, taf_ok);
    };
    {
        purchase::kharid_sanad screen(session);
        auto* list = screen.findChild<widgets::lookup_combo*>(QStringLiteral("moein_list"));
        EXPECT_EQ(list->rows().record_count(), 3) << "no account named for purchases: every account";
        SCOPED_TRACE("every account");
        expect_shown(list, {QStringLiteral("بله"), QStringLiteral("خير"), QStringLiteral("خير")});
    }
    conn().exec(QStringLiteral("INSERT INTO hasab_finding (no_sanad, moein, company) VALUES (5, '201', 1), (5, '202', 1), "
                               "(100, '301', 1)"));
    purchase::kharid_sanad screen(session);
    db::row_set& accounts = screen.findChild<widgets::lookup_combo*>(QStringLiteral("moein_list"))->rows();
    ASSERT_EQ(accounts.record_count(), 2);
    accounts.move_to(0);
    EXPECT_EQ(accounts.value(QStringLiteral("number")).toString().trimmed(), QStringLiteral("201"));
    EXPECT_EQ(accounts.value(QStringLiteral("taf_ok")).toString(), QStringLiteral("بله"));
    accounts.move_to(1);
    EXPECT_EQ(accounts.value(QStringLiteral("taf_ok")).toString(), QStringLiteral("خير"));
    SCOPED_TRACE("the accounts for purchases");
    expect_shown(screen.findChild<widgets::lookup_combo*>(QStringLiteral("moein_list")),
                 {QStringLiteral("بله"), QStringLiteral("خير")});
}

// A line with an amount but no item is refused by the save, naming it, with the cursor on its item
// cell; nothing is written.
TEST_P(kharid_sanad_test, a_line_with_an_amount_but_no_item_stops_the_save_on_it) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    purchase::kharid_sanad screen(session);
    screen.button("m_append")->click();
    box(screen, "mfactor")->setText(QStringLiteral("P-1"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    lines->add_row({});
    lines->set_text(0, QStringLiteral("part"), QStringLiteral("A"));
    type_cell(lines, 0, "quantity", QStringLiteral("1"));
    type_cell(lines, 0, "fee", QStringLiteral("1000"));
    lines->add_row({});
    lines->add_row({});
    type_cell(lines, 2, "amount", QStringLiteral("5000"));
    EXPECT_EQ(screen.calc_totals().sum_amount.rials(), 6000) << "the totals count the line";
    said.messages.clear();
    screen.button("m_update")->click();
    EXPECT_EQ(said.messages, QStringList{QStringLiteral("خطا در خط 3\r\r كالا وارد نشده است ")});
    EXPECT_EQ(lines->current_row(), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2")), 1);
}

// The batch print shows each listed invoice in turn: an edit typed on the screen is dropped only
// after the question, and No keeps it with nothing printed or shown instead.
TEST_P(kharid_sanad_test, the_batch_print_asks_before_it_drops_an_edit) {
    const QString drop_question = QStringLiteral(" تغييرات ذخيره نشده است ..... آيا مايليد از آنها صرف نظر شود ");
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(2));
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 2"));
    purchase::kharid_sanad screen(session);
    box(screen, "mfactor1")->setText(QStringLiteral("F-1"));
    box(screen, "mfactor2")->setText(QStringLiteral("F-2"));
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    ASSERT_EQ(results->row_count(), 2);
    const QString last_listed = results->text(1, QStringLiteral("serial")).trimmed();
    screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    const QString shown = box(screen, "mserial")->text();
    box(screen, "form_factor")->setText(QStringLiteral("0"));
    auto* remark_box = screen.findChild<QPlainTextEdit*>(QStringLiteral("Mattach"));
    remark_box->setPlainText(QStringLiteral("يادداشت تازه"));
    said.questions.clear();
    said.answers = {true, false};  // print, but keep the edit
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand18"))->click();
    EXPECT_EQ(said.questions, (QStringList{QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "), drop_question}));
    EXPECT_EQ(box(screen, "mserial")->text(), shown);
    EXPECT_EQ(remark_box->toPlainText(), QStringLiteral("يادداشت تازه")) << "the edit is kept";
    said.answers = {true, true};
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand18"))->click();
    EXPECT_EQ(box(screen, "mserial")->text(), last_listed) << "dropped after the question";
}

// The ledger account box: a typed account passes only when it is the one last picked, also when
// typing moved the list onto another listed account, and a save with such a text still in the
// box is refused; the account stored is the one shown, and an emptied box stores none.
TEST_P(kharid_sanad_test, a_typed_account_passes_only_as_the_last_pick_and_an_emptied_one_is_none) {
    const QString not_valid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, active, company) VALUES "
                               "('401', 'خريد كالا', 4, 1, 1, 1), ('402', 'خريد خدمات', 4, 1, 1, 1)"));
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    purchase::kharid_sanad screen(session);
    auto* account = screen.findChild<widgets::lookup_combo*>(QStringLiteral("moein_list"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    const auto begin_invoice = [&](const char* factor) {
        screen.button("m_append")->click();  // the vendor, warehouse and nature stay
        box(screen, "mfactor")->setText(QString::fromLatin1(factor));
        lines->add_row({});
        lines->set_text(0, QStringLiteral("part"), QStringLiteral("A"));
        type_cell(lines, 0, "quantity", QStringLiteral("1"));
        type_cell(lines, 0, "fee", QStringLiteral("1000"));
    };
    const auto stored_account = [&](const char* factor) {
        return conn()
            .scalar(QStringLiteral("SELECT moein FROM sale_book WHERE no_sanad = 2 AND factor = ?"),
                    {QString::fromLatin1(factor)})
            .toString()
            .trimmed();
    };

    begin_invoice("P-1");
    choose(screen, "moein_list", QStringLiteral("401"));
    EXPECT_EQ(box(screen, "mmoein")->text(), QStringLiteral("401"));
    // Another listed account typed, the list standing on it as typing leaves it.
    account->setEditText(QStringLiteral("402"));
    account->set_position(account->search(QStringLiteral("402")));
    said.messages.clear();
    EXPECT_FALSE(account->leave());
    EXPECT_EQ(said.messages, QStringList{not_valid});
    EXPECT_EQ(box(screen, "mmoein")->text(), QStringLiteral("401"));
    said.messages.clear();
    screen.button("m_update")->click();
    EXPECT_EQ(said.messages, QStringList{not_valid}) << "a save with the typed text still in the box";
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2")), 1);
    // The pick typed again passes and is the account stored.
    account->setEditText(QStringLiteral("401"));
    EXPECT_TRUE(account->leave());
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString();
    EXPECT_EQ(stored_account("P-1"), QStringLiteral("401"));

    begin_invoice("P-2");
    choose(screen, "moein_list", QStringLiteral("402"));
    account->setEditText(QString());
    EXPECT_TRUE(account->leave());
    EXPECT_TRUE(box(screen, "mmoein")->text().isEmpty());
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2 AND factor = 'P-2'")), 1);
    EXPECT_EQ(stored_account("P-2"), QString()) << "an emptied account is none";
}

// The taxpayer-system number is saved alone on the stored invoice and finds it again.
TEST_P(kharid_sanad_test, the_tax_number_is_saved_alone_and_found) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(2));
    purchase::kharid_sanad screen(session);
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
    box(screen, "mtaxid")->setText(QStringLiteral(" A1B2 "));
    // Without the right to change purchase documents nothing is written.
    session.rights.remove(QStringLiteral("MENU_KHARID_UPDATEABLE"));
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand9"))->click();
    ASSERT_FALSE(said.messages.isEmpty());
    EXPECT_EQ(said.messages.back(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("taxid = 'A1B2'")), 0);
    session.rights.insert(QStringLiteral("MENU_KHARID_UPDATEABLE"));
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand9"))->click();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT taxid FROM sale_book WHERE no_sanad = 2 AND serial = 2")).toString(),
              QStringLiteral("A1B2"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2 AND taxid = 'A1B2'")), 1);
    screen.button("m_first")->click();
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    auto* find = box(screen, "mfind_taxid");
    find->show();
    find->setText(QStringLiteral("A1B2"));
    emit find->editingFinished();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
}

// The search panel of each purchase document holds the filters it shares and only its own;
// the number boxes show the whole number while typed in and grouped once left; a search
// through the screen reads the agent and the quantity range.
TEST_P(kharid_sanad_test, each_search_panel_holds_its_own_filters_and_searches_by_them) {
    const QStringList shared = {"mserial1", "mfactor1", "mdate1", "person_list1", "person_sale_list1", "part_list1",
                                "mquantity1", "mfee1", "mamount1", "mdescription1", "mattach1", "check_control_green",
                                "check_uncontrol_red"};
    const QStringList posting = {"stock_list1", "center_list1", "projeh_list1", "request_list1", "dish_list1",
                                 "mdish1", "mname_driver1", "mdate_distribute1", "mhasab1", "msanad_stock1",
                                 "list_carbar_auto", "batel", "rasmi", "without_money", "sanad_ok", "haval_ok"};
    struct panel {
        std::unique_ptr<QWidget> screen;
        QStringList own, absent;
    };
    std::vector<panel> panels;
    panels.push_back({std::make_unique<purchase::kharid_sanad>(session), {"min_out1", "with_tax", "mpart1"},
                      {"mdollar1", "mstation1", "mby_pass", "ok_auto"}});
    panels.push_back({std::make_unique<purchase::kharid_return_old>(session),
                      {"MIN_OUT1", "mdollar1", "mby_pass", "ok_auto", "not_pasokh_auto", "mpart1"},
                      {"with_tax", "mstation1"}});
    panels.push_back({std::make_unique<purchase::kharid_sanad_pish>(session), {"mstation1", "mdollar1", "only_input"},
                      posting + QStringList{"min_out1", "MIN_OUT1", "mpart1", "with_tax", "mby_pass"}});
    for (panel& p : panels) {
        auto* page = p.screen->findChild<QWidget*>(QStringLiteral("SSPanel1"));
        ASSERT_NE(page, nullptr);
        QStringList expected = shared + p.own;
        if (p.screen->objectName() != u"kharid_sanad_pish") expected += posting;
        for (const QString& name : expected)
            EXPECT_NE(page->findChild<QWidget*>(name), nullptr) << p.screen->objectName().toStdString() << " "
                                                                 << name.toStdString();
        for (const QString& name : p.absent)
            EXPECT_EQ(page->findChild<QWidget*>(name), nullptr) << p.screen->objectName().toStdString() << " "
                                                                 << name.toStdString();
    }

    purchase::kharid_sanad& screen = static_cast<purchase::kharid_sanad&>(*panels[0].screen);
    QLineEdit* quantity = box(screen, "mquantity1");
    auto focus = [](QLineEdit* b, QEvent::Type t) {
        QFocusEvent e(t, Qt::TabFocusReason);
        QApplication::sendEvent(b, &e);
    };
    quantity->setText(QStringLiteral("12500"));
    focus(quantity, QEvent::FocusOut);
    EXPECT_EQ(quantity->text(), QStringLiteral("12,500"));
    EXPECT_EQ(quantity->maxLength(), 11);
    focus(quantity, QEvent::FocusIn);
    EXPECT_EQ(quantity->text(), QStringLiteral("12500"));
    EXPECT_EQ(quantity->maxLength(), 9);
    focus(box(screen, "mamount1"), QEvent::FocusIn);
    EXPECT_EQ(box(screen, "mamount1")->maxLength(), 15);

    // Two invoices, the second bought by an agent: the agent and a quantity of at least 3 find it.
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_agent")});
    const qint64 first = kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    const qint64 second = kharid_test::save_new(conn(), w, kharid_test::sample_invoice(2));
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, name, family, company, no_person) VALUES "
                               "('3001', 'رضا', 'كريمي', 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_agent (person, no_sanad, company) VALUES ('3001', 2, 1)"));
    conn().exec(QStringLiteral("UPDATE sale_book SET person_sale = '3001' WHERE serial = ?"), {first});
    conn().exec(QStringLiteral("UPDATE sale_book SET person_sale = '3001' WHERE serial = ?"), {second});
    purchase::kharid_sanad fresh(session);
    choose(fresh, "person_sale_list1", QStringLiteral("كريمي رضا"));
    box(fresh, "mquantity1")->setText(QStringLiteral("3"));
    fresh.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(u'|').toStdString();
    auto* results = fresh.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    ASSERT_EQ(results->row_count(), 1);
    EXPECT_EQ(results->text(0, QStringLiteral("serial")).toLongLong(), second);
    // The clear empties the filters and the list; the tax-number pair and the two "not issued"
    // boxes keep their state, the others are unticked.
    for (const char* name : {"without_tax", "sanad_ok", "haval_ok", "only_final", "without_money"})
        fresh.findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(true);
    fresh.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    for (const auto& [name, ticked] : {std::pair{"without_tax", true}, std::pair{"sanad_ok", true},
                                       std::pair{"haval_ok", true}, std::pair{"only_final", false},
                                       std::pair{"without_money", false}}) {
        EXPECT_EQ(fresh.findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked(), ticked) << name;
    }
    EXPECT_TRUE(box(fresh, "mquantity1")->text().isEmpty());
    EXPECT_TRUE(fresh.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list1"))->currentText().isEmpty());
    EXPECT_EQ(results->row_count(), 0);
}

// What the clerk types on the entry tab is never dropped by a look at the list: coming back from
// the list asks before another invoice is shown; a save keeps the list on the saved invoice and the
// entry tab in front. The remarks take the column's full length.
TEST_P(kharid_sanad_test, the_list_tab_keeps_unsaved_edits_and_the_saved_row) {
    for (int seed = 1; seed <= 3; ++seed) kharid_test::save_new(conn(), w, kharid_test::sample_invoice(seed));
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 2"));  // stored final: opened up
    purchase::kharid_sanad screen(session);
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    box(screen, "mfactor1")->setText(QStringLiteral("F-1"));
    box(screen, "mfactor2")->setText(QStringLiteral("F-3"));
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    ASSERT_EQ(results->row_count(), 3);
    auto row_of = [&](const char* serial) {
        for (int r = 0; r < results->row_count(); ++r)
            if (results->text(r, QStringLiteral("serial")).trimmed() == QLatin1String(serial)) return r;
        return -1;
    };
    results->set_current(row_of("2"), QStringLiteral("serial"));
    tabs->setCurrentIndex(0);
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));

    const QString remarks(1000, QChar(u'ر'));
    auto* remark_box = screen.findChild<QPlainTextEdit*>(QStringLiteral("Mattach"));
    ASSERT_NE(remark_box, nullptr);
    remark_box->setPlainText(remarks);
    EXPECT_EQ(remark_box->toPlainText().size(), 1000);
    tabs->setCurrentIndex(2);
    results->set_current(row_of("3"), QStringLiteral("serial"));
    said.questions.clear();
    said.answers = {false};
    tabs->setCurrentIndex(0);
    EXPECT_EQ(said.questions.size(), 1);
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
    EXPECT_EQ(remark_box->toPlainText(), remarks);

    screen.button("m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty());
    ASSERT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(results->text(results->current_row(), QStringLiteral("serial")).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2 AND serial = 2 AND attach = ?"),
                    {remarks}),
              1);
}

// The purchase lines grid comes from its lines description: every member a row shows is read
// back as shown (what the screen shows it saves), and a cell of a number column that holds no
// number is refused.
TEST(kharid_lines, every_shown_member_is_read_back_and_a_cell_that_is_no_number_is_refused) {
    purchase::kharid_line l = sales_test::every_member_line<purchase::kharid_line>();
    l.request_number = 7;
    l.sample2 = core::rate::from_units(-9 * core::rate::one);  // a line whose item has a rate of its own
    l.serials = {QStringLiteral("a;b"), QStringLiteral("x;y"), QStringLiteral("1403/01/01;"), QStringLiteral(";1404/01/01"),
                 QStringLiteral("n1;n2"), {}};
    const auto members = [](const purchase::kharid_line& x) {
        return QStringList{x.part, x.part_name, x.quantity.format(-1, false), x.carton.format(-1, false),
                           x.fee.format(-1, false), QString::number(x.amount.rials()), QString::number(x.request_number),
                           x.center, x.projeh, x.expire_date, x.tolid_date, x.lot_number, x.dollar.format(-1, false),
                           x.no_dollar, QString::number(x.dollar_convert), x.gharar, QString::number(x.dabir),
                           x.no_dabir, x.dish, x.dish_serial, x.description, QString::number(x.takhfif.rials()),
                           x.serials.serial_in, x.serials.serial_out, x.serials.date1, x.serials.date2,
                           x.serials.attach, x.sample2.format()};
    };
    const line_description<purchase::kharid_line>& described = purchase::kharid_lines();
    widgets::data_grid grid;
    grid.set_columns(described.columns());
    // The columns keep their designed order: the shown ones, the hidden work cells, the discount.
    EXPECT_EQ(described.names().join(u','),
              QStringLiteral("part,part_name,quantity,carton,fee,amount,request,center,projeh,expire_date,tolid_date,"
                             "lot_number,dollar,no_dollar,dollar_convert,gharar,dabir,no_dabir,dish,dish_serial,"
                             "description,dish_serial_first,serial_in,serial_out,date1,date2,attach,quantity_serial,"
                             "amtiyaz,sample1,sample2,takhfif"));
    grid.add_row(described.row(l));
    EXPECT_EQ(grid.text(0, QStringLiteral("dish_serial_first")), QStringLiteral("DS4")) << "the serial as loaded";
    purchase::kharid_line back;
    EXPECT_FALSE(described.read_row(&grid, 0, back));
    EXPECT_EQ(members(back), members(l));
    EXPECT_EQ(back.dish_serial_first, QStringLiteral("DS4"));

    // A blank date cell stays blank: the written invoice, not the cell, gives it the empty date.
    grid.set_text(0, QStringLiteral("expire_date"), QString());
    purchase::kharid_line blank_date;
    EXPECT_FALSE(described.read_row(&grid, 0, blank_date));
    EXPECT_EQ(blank_date.expire_date, QString());
    grid.clear_rows();
    grid.add_row(described.row(l));
    for (const char* column :
         {"quantity", "carton", "fee", "amount", "request", "dollar", "dollar_convert", "dabir", "takhfif"}) {
        SCOPED_TRACE(column);
        grid.set_text(0, QString::fromLatin1(column), QStringLiteral("12x"));
        purchase::kharid_line typed;
        EXPECT_THROW(described.read_row(&grid, 0, typed), refusal);
        grid.clear_rows();
        grid.add_row(described.row(l));
    }

    // A centre or project stored as "0" shows empty (the save stores it as "0" again); any other
    // code shows trimmed. A date cell is read as it stands.
    const std::pair<const char*, const char*> codes[] = {{"0", ""}, {" 0 ", ""}, {"05", "05"}, {" 10", "10"}};
    for (const auto& [stored, shown] : codes) {
        SCOPED_TRACE(stored);
        purchase::kharid_line z;
        z.center = z.projeh = QString::fromLatin1(stored);
        grid.clear_rows();
        grid.add_row(described.row(z));
        EXPECT_EQ(grid.text(0, QStringLiteral("center")), QString::fromLatin1(shown));
        EXPECT_EQ(grid.text(0, QStringLiteral("projeh")), QString::fromLatin1(shown));
        purchase::kharid_line back_z;
        EXPECT_FALSE(described.read_row(&grid, 0, back_z));
        EXPECT_EQ(back_z.expire_date, z.expire_date);
        EXPECT_EQ(back_z.tolid_date, z.tolid_date);
        EXPECT_EQ(back_z.center, QString::fromLatin1(shown));
    }
}

// A typed fraction of a line's amount or currency rate rounds to whole rials away from zero: a
// half goes up, also where the even neighbour lies below.
TEST(kharid_lines, a_typed_half_of_an_amount_or_rate_rounds_away_from_zero) {
    const line_description<purchase::kharid_line>& described = purchase::kharid_lines();
    struct typed_case {
        const char* column;
        const char* text;
        qint64 stored;
    };
    const typed_case cases[] = {{"amount", "1000.5", 1001},       {"amount", "1001.5", 1002},
                                {"amount", "1000.49", 1000},      {"amount", "1,234.5", 1235},
                                {"dollar_convert", "2.5", 3},     {"dollar_convert", "41250.5", 41251},
                                {"dollar_convert", "41250.4", 41250}};
    for (const typed_case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        purchase::kharid_line l;
        l.part = QStringLiteral("P1");
        l.dollar = *core::quantity::parse(QStringLiteral("10"));
        widgets::data_grid grid;
        grid.set_columns(described.columns());
        grid.add_row(described.row(l));
        grid.set_text(0, QString::fromLatin1(c.column), QString::fromLatin1(c.text));
        purchase::kharid_line back;
        described.read_row(&grid, 0, back);
        EXPECT_EQ(QString::fromLatin1(c.column) == u"amount" ? back.amount.rials() : back.dollar_convert, c.stored);
        // The amount as typed is kept beside the rounded one, for the line's tax.
        if (QString::fromLatin1(c.column) == u"amount") {
            ASSERT_TRUE(back.amount_typed.has_value());
            EXPECT_EQ(*back.amount_typed, *core::quantity::parse(QString::fromLatin1(c.text)));
        }
    }
}

// A bitmap file chosen for the invoice's picture is stored as the file holds it, byte for byte,
// and a stored picture is shown again from those bytes.
TEST_P(kharid_sanad_test, a_chosen_bitmap_is_stored_as_the_file_holds_it) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(12, 7, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 30));
    const QString path = dir.filePath(QStringLiteral("invoice.bmp"));
    ASSERT_TRUE(image.save(path, "BMP"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    {
        purchase::kharid_sanad screen(session);
        screen.button("m_last")->click();
        auto* view = screen.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->load_file(path));
        said.messages.clear();
        screen.findChild<QPushButton*>(QStringLiteral("picture_save"))->click();
        EXPECT_TRUE(said.messages.empty()) << said.messages.join(' ').toStdString() << said.errors.join(' ').toStdString();
    }
    const QByteArray stored =
        conn().scalar(QStringLiteral("SELECT picture FROM pictures WHERE sanad = 1 AND radif = 1")).toByteArray();
    EXPECT_EQ(stored, bytes) << stored.left(8).toHex().toStdString();
}

// A picture tab that found no picture for the invoice looks again on the next visit, so a
// picture stored meanwhile is shown; one that found its picture keeps what it shows.
TEST_P(kharid_sanad_test, a_picture_tab_that_found_nothing_looks_again) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(20, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "BMP"));
    purchase::kharid_sanad screen(session);
    screen.button("m_last")->click();
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* view = screen.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
    ASSERT_NE(view, nullptr);
    int picture_tab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(view)) picture_tab = i;
    ASSERT_GE(picture_tab, 0);
    tabs->setCurrentIndex(picture_tab);
    EXPECT_FALSE(view->is_displayed());
    tabs->setCurrentIndex(0);
    conn().exec(QStringLiteral("INSERT INTO pictures (no_sanad, sanad, radif, company, picture) VALUES (14, 1, 1, 1, ?)"),
                {bytes});
    tabs->setCurrentIndex(picture_tab);
    EXPECT_TRUE(view->is_displayed());
    // Found once, the same invoice is not read again: a picture removed meanwhile stays shown.
    tabs->setCurrentIndex(0);
    conn().exec(QStringLiteral("DELETE FROM pictures WHERE no_sanad = 14"));
    tabs->setCurrentIndex(picture_tab);
    EXPECT_TRUE(view->is_displayed());
    // A row without a picture is read as well: the invoice is not read again on the next visit,
    // so a picture stored in that row meanwhile is not shown.
    purchase::kharid_sanad empty_row(session);
    empty_row.button("m_last")->click();
    conn().exec(QStringLiteral("INSERT INTO pictures (no_sanad, sanad, radif, company) VALUES (14, 1, 1, 1)"));
    auto* empty_tabs = empty_row.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    auto* empty_view = empty_row.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
    empty_tabs->setCurrentIndex(picture_tab);
    EXPECT_FALSE(empty_view->is_displayed());
    empty_tabs->setCurrentIndex(0);
    conn().exec(QStringLiteral("UPDATE pictures SET picture = ? WHERE no_sanad = 14"), {bytes});
    empty_tabs->setCurrentIndex(picture_tab);
    EXPECT_FALSE(empty_view->is_displayed()) << "the row read before stands for this invoice";
}

ZAVLIN_BOTH_BACKENDS(kharid_sanad_test);

}  // namespace
