// The sales invoice review on SQLite and PostgreSQL: a saved invoice shows the totals the invoice
// screen shows; the POS mark is stored at once and refused once another user changed the
// invoice; a referral opened from the cartable is logged as viewed and answered, and the answer
// reaches the sender's cartable.

#include <QCheckBox>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "../documents/sale_invoice_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "grid_typing.h"
#include "library/cartable_link.h"
#include "library/refusal.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "sales/sale_invoice_review.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_view.h"
#include "review_checks.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

class sale_sanad_view_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sale_test::prepare_company(conn());
        QStringList more;
        for (const char* t : {"dabir_carbar_control", "stock_part_shakhes", "sale_takhfif", "sale_price", "projeh",
                              "hasab_hasab", "sale_visitor", "list_group", "stock_in_out", "gharar_sanad", "list_desc",
                              "sale_control_center", "sale_control_bazar", "hasab_finding", "file_person_part", "dabir_adari"})
            if (!conn().table_exists(QString::fromLatin1(t))) more << QString::fromLatin1(t);
        if (!more.isEmpty()) masterdata_test::create_tables(conn(), more);
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 7;
        session.user_name = QStringLiteral("گيرنده");
        session.today = QStringLiteral("1403/05/20");
        session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE")};
        serial_ = sale_test::save_new(conn(), writers_, sale_test::sample_invoice(2));
    }
    QString label(QWidget& w, const char* name) { return w.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    QVariant value(const QString& sql, const db::binds& b = {}) { return conn().scalar(sql, b); }

    // The referral of the invoice to the session's user, and the cartable, open on the recipient's
    // unanswered items with this referral current.
    void open_referral(QWidget& cartable) {
        conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, company, no, pasokh, girandeh, faras, mozoh) "
                                   "VALUES (5, ?, 1, '24', '', 'گيرنده', 'فرستنده', 'بررسي')"),
                    {serial_});
        conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company, mahal, faras, pasokh, ok) "
                                   "VALUES (24, ?, 5, 1, 'گيرنده', 'فرستنده', '', 0)"),
                    {serial_});
        cartable.setObjectName(QStringLiteral("payam"));
        auto* tabs = new QTabWidget(&cartable);
        tabs->setObjectName(QStringLiteral("SSTab1"));
        auto* items = new widgets::data_grid;
        items->setObjectName(QStringLiteral("SSDBGrid10"));
        std::vector<widgets::grid_column> columns;
        for (const char* c : {"sanad", "serial", "mozoh", "faras", "no", "pasokh"}) {
            widgets::grid_column g;
            g.name = QString::fromLatin1(c);
            columns.push_back(g);
        }
        items->set_columns(columns);
        items->add_row({QString::number(serial_), QStringLiteral("5"), QStringLiteral("بررسي"), QStringLiteral("فرستنده"),
                        QStringLiteral("فاکتور فروش"), QString()});
        items->set_current(0, QStringLiteral("sanad"));
        tabs->addTab(items, QStringLiteral("دريافتي"));
        show_form(&cartable);
    }
    session_state session;
    scripted_prompts said;
    sale_test::writers writers_;
    qint64 serial_ = 0;
};

TEST_P(sale_sanad_view_test, shows_the_saved_invoice_with_the_entry_screens_totals) {
    ASSERT_GT(serial_, 0);
    sales::sale_sanad entry(session, serial_);
    sales::sale_sanad_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.findChild<QLineEdit*>(QStringLiteral("mserial"))->text(), QString::number(serial_));
    EXPECT_EQ(view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->row_count(), 2);
    for (const char* total : {"sum_amount", "sum_takhfif", "sum_sayer", "sum_final"}) {
        SCOPED_TRACE(total);
        EXPECT_EQ(label(view, total), label(entry, total));
    }
    EXPECT_FALSE(label(view, "sum_final").isEmpty());
    // The quantity keeps one decimal at least, a zero amount shows nothing, a positive final
    // total is blue.
    EXPECT_EQ(label(view, "sum_quantity"), QStringLiteral("5.0"));
    EXPECT_EQ(label(view, "sum_takhfif"), QString());
    EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("sum_final"))->styleSheet().contains(QStringLiteral("0, 0, 255")));
    // Without an open cartable there is no referral to answer.
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled());

    // The POS mark is stored at once; once another user changed the invoice, a mark is refused.
    view.findChild<QCheckBox*>(QStringLiteral("mpos"))->click();
    EXPECT_EQ(value(QStringLiteral("SELECT pos FROM sale_book WHERE no_sanad = 1 AND serial = ?"), {serial_}).toLongLong(), 1);
    conn().exec(QStringLiteral("UPDATE sale_book SET attach = 'changed' WHERE no_sanad = 1 AND serial = ?"), {serial_});
    view.findChild<QCheckBox*>(QStringLiteral("mnasab"))->click();
    EXPECT_EQ(value(QStringLiteral("SELECT nasab FROM sale_book WHERE no_sanad = 1 AND serial = ?"), {serial_}).toLongLong(), 0);
    ASSERT_FALSE(said.messages.isEmpty());
    EXPECT_TRUE(said.messages.back().contains(QStringLiteral("كاربران ديگر")));

    said.messages.clear();
    sales::sale_sanad_view missing(session, 99);
    EXPECT_FALSE(missing.shown());
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" شماره سند 99 وجود ندارد "));
}

// The setting that renames `mtakmil7` names the contract's caption in the review and the cash
// box's on the entry screen; the review's taxpayer captions are short, with the long words in
// their tips.
TEST_P(sale_sanad_view_test, the_review_names_its_captions_as_its_design_does) {
    ASSERT_GT(serial_, 0);
    conn().exec(QStringLiteral("UPDATE sale_setup SET takmil7 = 'قرارداد' WHERE company = 1"));
    sales::sale_sanad entry(session, serial_);
    sales::sale_sanad_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(label(entry, "mtakmil7"), QStringLiteral("قرارداد"));
    const struct {
        const char* name;
        const char* text;
        const char* tip;
    } captions[] = {{"mtakmil7", "قرارداد", ""},          {"Label6", "مبلغ نقد", ""},
                    {"Label10", "Taxid", "شماره مالياتي"}, {"Label12", "شعبه", "شعبه خريدار"},
                    {"Label8", "الگو", "الگوي صورتحساب"},  {"Label9", "نوع", "نوع صورتحساب"}};
    QWidget* tax = view.findChild<QWidget*>(QStringLiteral("SSPanel3"));
    QWidget* extra = view.findChild<QWidget*>(QStringLiteral("mtax_gharar"))->parentWidget();
    for (const auto& c : captions) {
        SCOPED_TRACE(c.name);
        QWidget* in = QByteArray(c.name) == "mtakmil7" ? extra : tax;
        auto* l = in->findChild<QLabel*>(QString::fromLatin1(c.name), Qt::FindDirectChildrenOnly);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(l->toolTip(), QString::fromUtf8(c.tip));
    }
}

// The lines grid keeps its layout in a file of its own, written from the design at the first
// opening and read at the next; no other grid of the review has one.
TEST_P(sale_sanad_view_test, the_lines_grid_keeps_its_own_layout) {
    ASSERT_GT(serial_, 0);
    QTemporaryDir folder;
    session.layout_report_folder = folder.path();
    {
        sales::sale_sanad_view view(session, serial_);
        ASSERT_TRUE(view.shown());
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("sale_sanad_view.grd")});
    widgets::grid_layout saved;
    ASSERT_TRUE(widgets::grid_layout_file::read(QDir(folder.path()).filePath(QStringLiteral("sale_sanad_view.grd")), saved));
    // A column the user hid stays hidden at the next opening.
    for (auto& c : saved.columns)
        if (c.name == QStringLiteral("fee")) c.visible = false;
    ASSERT_TRUE(widgets::grid_layout_file::write(QDir(folder.path()).filePath(QStringLiteral("sale_sanad_view.grd")), saved));
    sales::sale_sanad_view again(session, serial_);
    widgets::data_grid* lines = again.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    EXPECT_TRUE(lines->isColumnHidden(lines->column_index(QStringLiteral("fee"))));
}

TEST_P(sale_sanad_view_test, the_referral_reply_reaches_the_sender) {
    ASSERT_GT(serial_, 0);
    QWidget cartable;
    open_referral(cartable);

    std::pair<qint64, QString> marked;
    cartable_link::set_answer_listener([&](qint64 inbox, const QString& answer) { marked = {inbox, answer}; });
    auto view = std::make_unique<sales::sale_sanad_view>(session, serial_);
    ASSERT_TRUE(view->shown());
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("رويت"),
                     QStringLiteral(" فاکتور فروش به شماره سريال %1 ارجاع شده از فرستنده").arg(serial_)}),
              1);
    ASSERT_TRUE(view->findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled());

    // No choice yet: refused, nothing written.
    view->save_reply();
    ASSERT_FALSE(said.messages.isEmpty());
    EXPECT_EQ(said.messages.back(),
              QStringLiteral(" گزينه تاييد سند و يا عدم تاييد سند بايد انتخاب گردد \r\r  ثبت امكان پذير نيست"));
    auto* ok = view->findChild<QCheckBox*>(QStringLiteral("ok"));
    auto* not_ok = view->findChild<QCheckBox*>(QStringLiteral("not_ok"));
    not_ok->click();
    ok->click();
    EXPECT_FALSE(not_ok->isChecked());
    EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("mpasokh"))->text(), QStringLiteral("سند تاييد شد"));
    view->save_reply();

    const db::row_set arja = conn().query(
        QStringLiteral("SELECT pasokh, ok, person_pasokh, return_date FROM dabir_auto_arja WHERE no = 24 AND inbox = 5"));
    ASSERT_EQ(arja.record_count(), 1);
    // The reply is dated with the session's day, as every date of the session.
    EXPECT_EQ(arja.value_at(0, 3).toString(), QStringLiteral("1403/05/20"));
    EXPECT_EQ(value(QStringLiteral("SELECT return_date FROM dabir_inbox WHERE serial = 5")).toString(),
              QStringLiteral("1403/05/20"));
    EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM dabir_inbox WHERE serial = 6").arg(conn().sql().quote(QStringLiteral("date")))).toString(),
              QStringLiteral("1403/05/20"));
    EXPECT_EQ(arja.value_at(0, 0).toString(), QStringLiteral("سند تاييد شد"));
    EXPECT_EQ(arja.value_at(0, 1).toLongLong(), 1);
    EXPECT_EQ(arja.value_at(0, 2).toString().trimmed(), QStringLiteral("گيرنده"));
    EXPECT_EQ(value(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE serial = 5")).toString(),
              QStringLiteral("سند تاييد شد"));
    // The sender's new message, waiting unanswered in the sender's cartable.
    const db::row_set sent = conn().query(
        QStringLiteral("SELECT serial, girandeh, faras, no, pasokh, pasokh2, olaviat, aghdam FROM dabir_inbox WHERE "
                       "serial <> 5"));
    ASSERT_EQ(sent.record_count(), 1);
    EXPECT_EQ(sent.value_at(0, 0).toLongLong(), 6);
    EXPECT_EQ(sent.value_at(0, 1).toString().trimmed(), QStringLiteral("فرستنده"));
    EXPECT_EQ(sent.value_at(0, 2).toString().trimmed(), QStringLiteral("گيرنده"));
    EXPECT_EQ(sent.value_at(0, 3).toString().trimmed(), QStringLiteral("0"));
    EXPECT_EQ(sent.value_at(0, 4).toString(), QString());
    EXPECT_EQ(sent.value_at(0, 5).toString(), QStringLiteral("سند تاييد شد"));
    EXPECT_EQ(sent.value_at(0, 6).toString().trimmed(), QStringLiteral("فوري"));
    EXPECT_EQ(sent.value_at(0, 7).toString(), QStringLiteral("فاکتور فروش به شماره سريال %1 پاسخ داده شد ").arg(serial_));
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("پاسخ")}), 1);
    EXPECT_EQ(marked, std::make_pair(qint64(5), QStringLiteral("سند تاييد شد")));  // the cartable marks its row
    cartable_link::set_answer_listener(nullptr);
    // The invoice itself is not touched.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE no_sanad = 1 AND control_red = 0 AND "
                                   "control_green = 0"))
                  .toLongLong(),
              1);
    cartable.close();
}

// A reply whose write fails is reported and the review closes, as after a reply written; a "no"
// to the question keeps it open.
TEST_P(sale_sanad_view_test, a_failed_reply_closes_the_review) {
    ASSERT_GT(serial_, 0);
    QWidget cartable;
    open_referral(cartable);
    auto view = std::make_unique<sales::sale_sanad_view>(session, serial_);
    ASSERT_TRUE(view->shown());
    view->show();
    view->findChild<QCheckBox*>(QStringLiteral("ok"))->click();
    said.answers = {false};
    view->save_reply();
    EXPECT_TRUE(view->isVisible());
    // The action log the reply writes into is gone: the write fails.
    conn().exec(QStringLiteral("DROP TABLE dabir_carbar_control"));
    view->save_reply();
    EXPECT_FALSE(said.errors.isEmpty());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE serial = 5")).toString(), QString());
    cartable.close();
}

// The lines can be typed over: the line and the totals are worked out again, nothing is stored.
TEST_P(sale_sanad_view_test, typed_lines_are_worked_out_and_never_stored) {
    ASSERT_GT(serial_, 0);
    const auto stored = [&] {
        return value(QStringLiteral("SELECT SUM(amount) FROM sale_book_radif WHERE no_sanad = 1 AND serial = ?"), {serial_})
            .toLongLong();
    };
    const qint64 before = stored();
    sales::sale_sanad_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    const qint64 fee = lines->text(0, QStringLiteral("fee")).remove(u',').toLongLong();
    ASSERT_GT(fee, 0);
    const qint64 other = view.totals().sum_amount.rials() - lines->text(0, QStringLiteral("amount")).remove(u',').toLongLong();
    test_db::edit_cell(lines, 0, "quantity", QStringLiteral("7"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QString::number(7 * fee));
    test_db::edit_cell(lines, 0, "takhfif", QStringLiteral("10%"));
    EXPECT_EQ(lines->text(0, QStringLiteral("takhfif")), QString::number((7 * fee + 5) / 10));
    emit lines->left();
    EXPECT_EQ(view.totals().sum_amount.rials(), other + 7 * fee);
    EXPECT_EQ(label(view, "sum_amount"), view.totals().sum_amount.format(true));
    const QModelIndex part = lines->model()->index(0, lines->column_index(QStringLiteral("part")));
    EXPECT_FALSE(lines->model()->flags(part) & Qt::ItemIsEditable);
    EXPECT_EQ(stored(), before);
}

// The review works a typed fee out into the amount only, shows the letter-register columns by
// the sales setting and the carton column as its own.
TEST_P(sale_sanad_view_test, the_review_lines_follow_their_own_rules) {
    ASSERT_GT(serial_, 0);
    conn().exec(QStringLiteral("UPDATE sale_setup SET dabir = 1 WHERE company = 1"));
    sales::sale_sanad_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    test_db::edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    test_db::edit_cell(lines, 0, "fee", QStringLiteral("2.5"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("8"));  // 7.5 to the even 8
    EXPECT_EQ(lines->text(0, QStringLiteral("fee")), QStringLiteral("2.5"));
    for (const char* column : {"dabir", "no_dabir"})
        EXPECT_TRUE(lines->column(QString::fromLatin1(column)).visible) << column;
    EXPECT_EQ(lines->column(QStringLiteral("carton")).caption, QStringLiteral("كارتن"));
    EXPECT_EQ(lines->column(QStringLiteral("carton")).format, QStringLiteral("####.#"));
    // The entry screen keeps them hidden.
    sales::sale_sanad entry(session, serial_);
    EXPECT_FALSE(entry.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->column(QStringLiteral("dabir")).visible);
}

// With the fee locked by the sales settings the review still takes a typed amount (the entry
// screen locks both), lets any text into the carton cell and looks up no price as the fee cell
// is entered.
TEST_P(sale_sanad_view_test, the_review_locks_only_the_fee_and_looks_nothing_up) {
    ASSERT_GT(serial_, 0);
    conn().exec(QStringLiteral("UPDATE sale_setup SET fee_edit_sale = 1 WHERE company = 1"));
    sales::sale_sanad_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    EXPECT_TRUE(lines->column(QStringLiteral("fee")).locked);
    EXPECT_FALSE(lines->column(QStringLiteral("amount")).locked);
    test_db::edit_cell(lines, 0, "amount", QStringLiteral("1234"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("1234"));
    lines->set_text(0, QStringLiteral("fee"), QStringLiteral("0"));
    lines->set_current(0, QStringLiteral("fee"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("1234"));
    sales::sale_sanad entry(session, serial_);
    auto* entry_lines = entry.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    EXPECT_TRUE(entry_lines->column(QStringLiteral("fee")).locked);
    EXPECT_TRUE(entry_lines->column(QStringLiteral("amount")).locked);
}

// The review shows an addition's kind number without its blanks.
TEST_P(sale_sanad_view_test, the_review_trims_the_addition_kind_numbers) {
    ASSERT_GT(serial_, 0);
    for (const char* table : {"sale_add_menus", "sale_sanad_add_menus"})
        conn().exec(QStringLiteral("UPDATE %1 SET serial = ' 1 ' WHERE serial = '1'").arg(QString::fromLatin1(table)));
    sales::sale_sanad_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    auto* additions = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    ASSERT_GE(additions->row_count(), 1);
    EXPECT_EQ(additions->text(0, QStringLiteral("name")), QStringLiteral("ارزش افزوده"));
    EXPECT_EQ(additions->text(0, QStringLiteral("serial")), QStringLiteral("1"));
}

// The review shows what the invoice holds and offers nothing to add: a nature no longer in the
// company's list still shows, and the additions grid has no blank row to choose another in.
TEST_P(sale_sanad_view_test, the_review_shows_the_stored_nature_and_no_row_to_choose_in) {
    ASSERT_GT(serial_, 0);
    conn().exec(QStringLiteral("UPDATE sale_book SET in_out = 'فروش قديمي' WHERE no_sanad = 1 AND serial = ?"), {serial_});
    sales::sale_sanad_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.findChild<QComboBox*>(QStringLiteral("min_out"))->currentText(), QStringLiteral("فروش قديمي"));
    auto* additions = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    EXPECT_EQ(additions->row_count(), 1);  // the invoice's one tax row
    sales::sale_sanad entry(session, serial_);
    EXPECT_EQ(entry.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"))->row_count(), 2);
}

// The review is the invoice screen read-only: every control its design lists is there, and of its
// buttons only the linked documents', the two marks and the reply's are open. Whatever else is
// pressed, forced open or typed, nothing is written; the lines of a final invoice still take
// figures to work out.
TEST_P(sale_sanad_view_test, the_review_shows_every_listed_control_and_writes_nothing) {
    ASSERT_GT(serial_, 0);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 1 AND serial = ?"), {serial_});
    session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE"),
                      QStringLiteral("MENU_SALE_CONTROL_RED"), QStringLiteral("MENU_SALE_CONTROL_GREEN"),
                      QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE"), QStringLiteral("MENU_AMKAN_ROYAT"),
                      QStringLiteral("MENU_SALE_SEND2AUTO")};
    const QStringList before = test_db::snapshot(conn());
    sales::sale_sanad_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.objectName(), QStringLiteral("sale_sanad_view"));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("فاكتور فروش & فروش "));
    // The design's names differ from the entry screen's only in letter case (Mperson, MIN_OUT).
    const QStringList names = test_db::names_in_lower_case(view);
    for (const char* name :
         {"SSTab1", "SSCommand2", "ImgEdit1", "mserial", "mfactor", "MDATE", "person_list", "Mperson", "mperson_code",
          "mno_person", "person_sale_list", "mtakmil99", "mperson_sale", "mperson_code_sale", "mno_person_sale",
          "stock_list", "mstock", "mstock_code", "center_list", "mcenter", "mcenter_code", "moein_list", "mmoein",
          "msanad_stock", "Label5", "MHASAB", "mcontrol_red", "mcontrol_green", "mbatel", "final", "SSCommand1",
          "SSCommand4", "SSDBGrid1", "sum_quantity", "sum_amount", "sum_takhfif", "sum_sayer", "sum_final", "SSTab2",
          "Picture1", "Mattach", "image_nameh", "SSDBGrid3", "mnum_barnameh", "mnum_distribute", "mname_driver",
          "mnum_gomrok", "mcar_driver", "mdate_distribute", "mtakmil1", "mtakmil2", "mtakmil3", "mtakmil4",
          "mtakmil5", "mtakmil6", "mtakmil7", "mtakmil8", "mtax_gharar", "mdate_pool", "MIN_OUT", "person_sale_list2",
          "person_sale_list3", "person_sale_list4", "mperson_sale2", "mperson_sale3", "mperson_sale4",
          "mperson_code_sale2", "mperson_code_sale3", "mperson_code_sale4", "mtakmil100", "mtakmil101", "mtakmil102",
          "mtaxid", "MPISH_PAR", "mshoab", "mtasviyeh", "minp", "minty", "mnasab", "mpos", "mtayid",
          "person_list_atabar", "mperson_atabar", "mperson_code_atabar", "Label33", "person_sale_list_atabar",
          "mperson_sale_atabar", "mperson_code_sale_atabar", "Label34", "SSDBGrid_auto", "history", "label_auto",
          "m_auto", "ok", "not_ok", "mpasokh", "m_save"})
        EXPECT_EQ(names.count(QString::fromLatin1(name).toLower()), 1) << name;
    QStringList pages;
    for (const char* tabs : {"SSTab1", "SSTab2"}) {
        auto* t = view.findChild<QTabWidget*>(QString::fromLatin1(tabs));
        for (int i = 0; i < t->count(); ++i) pages << t->tabText(i).trimmed();
    }
    EXPECT_EQ(pages.join(u'|'), QStringLiteral("ورود اطلاعات|تصوير|ملاحظات|عوارض|تكميلي 1|تكميلي 2|سامانه|اتوماسيون|ثبت|"
                                               "تاييد سند"));

    const QString open = test_db::open_buttons(view);
    EXPECT_EQ(open, QStringLiteral("SSCommand1,SSCommand4,final,mnasab,mpos,not_ok,ok"));
    // The dates and the marks are passed over by the focus.
    for (const char* passed : {"MDATE", "mdate_distribute", "mdate_pool", "mcontrol_red", "mcontrol_green", "mbatel",
                               "mnasab", "mpos", "mtayid", "final"}) {
        auto* w = view.findChild<QWidget*>(QString::fromLatin1(passed));
        ASSERT_NE(w, nullptr) << passed;
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << passed;
    }
    for (QLineEdit* e : view.findChildren<QLineEdit*>()) {
        const bool typed = QStringList{QStringLiteral("mpasokh"), QStringLiteral("mtaxid"), QStringLiteral("MPISH_PAR"),
                                       QStringLiteral("mshoab")}
                               .contains(e->objectName());
        if (!typed && !qobject_cast<QComboBox*>(e->parentWidget())) {
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        }
    }
    auto* lines = view.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto editable = [lines](const char* column) {
        return bool(lines->model()->flags(lines->model()->index(0, lines->column_index(QString::fromLatin1(column)))) &
                    Qt::ItemIsEditable);
    };
    EXPECT_TRUE(editable("quantity")) << "a final invoice's figures can still be worked out";
    EXPECT_FALSE(editable("part"));
    EXPECT_FALSE(editable("description"));

    // Everything open but the marks, then the writers forced open; every question is answered yes.
    for (QAbstractButton* b : view.findChildren<QAbstractButton*>())
        if (b->isEnabled() && open.split(u',').contains(b->objectName()) && b->objectName() != QLatin1String("mpos") &&
            b->objectName() != QLatin1String("mnasab"))
            b->click();
    test_db::edit_cell(lines, 0, "quantity", QStringLiteral("9"));
    emit lines->left();
    test_db::click_forced(view, {"m_update", "m_delete", "m_append", "m_cancel", "picture_save", "picture_delete",
                                 "mcontrol_red", "mcontrol_green", "mbatel"});
    for (const char* name : {"MHASAB", "msanad_stock"}) {
        QLineEdit* e = view.findChild<QLineEdit*>(QString::fromLatin1(name));
        e->setText(QStringLiteral("77"));
        emit e->editingFinished();
    }
    EXPECT_FALSE(view.has_unsaved_edits());
    EXPECT_EQ(test_db::snapshot(conn()), before);
}

TEST_P(sale_sanad_view_test, a_row_of_the_answered_or_sent_list_shows_its_answer_and_cannot_be_answered) {
    ASSERT_GT(serial_, 0);
    sales::register_review_screen();
    current_session() = session;
    struct row_case {
        bool answerable;
        QString answer, shown;
    };
    for (const row_case& c : {row_case{false, QStringLiteral("سند تاييد شد"), QStringLiteral("سند تاييد شد")},
                              row_case{true, QString(), QString()}}) {
        cartable_link::item item;
        item.inbox = 5;
        item.document = serial_;
        item.kind = 24;
        item.kind_text = QStringLiteral("فاکتور فروش");
        item.sender = QStringLiteral("فرستنده");
        item.answerable = c.answerable;
        item.answer = c.answer;
        cartable_link::hand_over(item);
        std::unique_ptr<QWidget> view(screen_registry::create(QStringLiteral("sale_sanad_view")));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("mpasokh"))->text(), c.shown) << c.answerable;
        EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled(), c.answerable);
    }
    current_session() = session_state{};
}

// The answer is written only by the user the invoice went to (or that user's substitute), and
// only once; any other answer is refused and writes nothing.
TEST_P(sale_sanad_view_test, only_the_recipient_answers_and_only_once) {
    ASSERT_GT(serial_, 0);
    conn().exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, company, no, pasokh, girandeh, faras, mozoh) "
                               "VALUES (5, ?, 1, '24', '', 'گيرنده', 'فرستنده', 'بررسي')"),
                {serial_});
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company, mahal, faras, pasokh, ok) "
                               "VALUES (24, ?, 5, 1, 'گيرنده', 'فرستنده', '', 0)"),
                {serial_});
    sales::cartable_referral r;
    r.cartable_open = true;
    r.tab = 0;
    r.sanad = QString::number(serial_);
    r.serial = QStringLiteral("5");
    r.faras = QStringLiteral("فرستنده");
    r.no = QStringLiteral("فاکتور فروش");
    const QString refused = QStringLiteral(" اين ارجاع به شما نيست و يا قبلا پاسخ داده شده است \r\r  ثبت امكان پذير نيست");
    auto answer_as = [&](const QString& user, qint64 invoice) {
        session_state as = session;
        as.user_name = user;
        sales::sale_invoice_review(sales::sale_invoice_context::from(as))
            .reply(r, invoice, true, false, QStringLiteral("سند تاييد شد"), as.today);
    };
    const QStringList before = test_db::snapshot(conn());
    struct refused_case {
        const char* why;
        QString user;
        qint64 invoice;
    };
    for (const refused_case& c : {refused_case{"another user", QStringLiteral("ديگري"), serial_},
                                  refused_case{"the sender", QStringLiteral("فرستنده"), serial_},
                                  refused_case{"another invoice", QStringLiteral("گيرنده"), serial_ + 1},
                                  refused_case{"no user", QString(), serial_}}) {
        SCOPED_TRACE(c.why);
        try {
            answer_as(c.user, c.invoice);
            ADD_FAILURE() << "answered";
        } catch (const refusal& e) {
            EXPECT_EQ(e.message(), refused);
        }
        EXPECT_EQ(test_db::snapshot(conn()), before);
    }
    answer_as(QStringLiteral("گيرنده"), serial_);
    EXPECT_EQ(value(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE serial = 5")).toString(),
              QStringLiteral("سند تاييد شد"));
    const QStringList answered = test_db::snapshot(conn());
    EXPECT_THROW(answer_as(QStringLiteral("گيرنده"), serial_), refusal);
    EXPECT_EQ(test_db::snapshot(conn()), answered);
}

ZAVLIN_BOTH_BACKENDS(sale_sanad_view_test);

}  // namespace

// The voucher and issue buttons: a number that no document carries is said first, whatever the
// user's rights; then a user without the right to see linked documents is told so, also when the
// invoice has none or none is shown; for a user with the right, no document yet does nothing.
TEST_P(sale_sanad_view_test, the_linked_document_buttons_say_only_what_their_checks_find) {
    ASSERT_GT(serial_, 0);
    const QString no_view = QStringLiteral(" رويت سند امكان پذير نيست \r\rبراي انجام اين عمل دسترسي لازم را نداريد");
    const QString no_such = QStringLiteral(" اين شماره سند وجود ندارد ");
    const struct {
        const char* what;
        bool may_view;
        bool invoice;
        qint64 voucher;
        QStringList said;  // after the voucher button, then the issue button
    } cases[] = {
        {"none issued, with the right", true, true, 0, {}},
        {"none issued, without the right", false, true, 0, {no_view, no_view}},
        {"no invoice, with the right", true, false, 0, {}},
        {"no invoice, without the right", false, false, 0, {no_view, no_view}},
        {"a voucher no voucher carries, without the right", false, true, 4711, {no_such, no_view}},
        {"a voucher no voucher carries, with the right", true, true, 4711, {no_such}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conn().exec(QStringLiteral("UPDATE sale_book SET hasab = ?, sanad_stock = 0 WHERE no_sanad = 1 AND serial = ?"),
                    {c.voucher, serial_});
        session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE")};
        if (c.may_view) session.rights.insert(QStringLiteral("MENU_AMKAN_ROYAT"));
        sales::sale_sanad_view view(session, c.invoice ? serial_ : 99);
        ASSERT_EQ(view.shown(), c.invoice);
        // Each number box names its document in its tip.
        EXPECT_EQ(view.findChild<QLineEdit*>(QStringLiteral("MHASAB"))->toolTip(), QStringLiteral("سند حسابداري"));
        EXPECT_EQ(view.findChild<QLineEdit*>(QStringLiteral("msanad_stock"))->toolTip(), QStringLiteral("حواله انبار"));
        said.messages.clear();
        said.notices.clear();
        for (const char* b : {"SSCommand4", "SSCommand1"}) view.findChild<QPushButton*>(QString::fromLatin1(b))->click();
        EXPECT_EQ(said.messages, c.said);
        EXPECT_TRUE(said.notices.isEmpty()) << said.notices.join(u'|').toStdString();
        EXPECT_TRUE(said.errors.isEmpty());
    }
}

namespace {

// The review's buttons show pictures: the linked documents' buttons the picture alone, their
// words in their tips; the reply's save (no tip) and the ledger button a picture beside their captions;
// the ledger button stands outside the tabs; the finalise button's picture tells a final invoice
// from one that is not.
TEST_P(sale_sanad_view_test, the_review_buttons_show_their_pictures) {
    ASSERT_GT(serial_, 0);
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
    } buttons[] = {{"SSCommand1", "", "حواله انبار"},
                   {"SSCommand4", "", "سند حسابداري"},
                   {"m_save", "ذخيره و خروج", ""},
                   {"SSCommand2", "دفتر حسابداري", nullptr},
                   {"image_nameh", "", nullptr}};
    QImage final_picture[2];
    for (int final = 0; final < 2; ++final) {
        SCOPED_TRACE(final);
        conn().exec(QStringLiteral("UPDATE sale_book SET final = ? WHERE no_sanad = 1 AND serial = ?"), {final, serial_});
        sales::sale_sanad_view view(session, serial_);
        ASSERT_TRUE(view.shown());
        for (const auto& b : buttons) {
            auto* button = view.findChild<QPushButton*>(QString::fromLatin1(b.name));
            ASSERT_NE(button, nullptr) << b.name;
            EXPECT_FALSE(button->icon().isNull()) << b.name;
            EXPECT_EQ(button->text(), QString::fromUtf8(b.caption)) << b.name;
            if (b.tip) {
                EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tip)) << b.name;
            }
        }
        auto* tabs = view.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        EXPECT_FALSE(tabs->isAncestorOf(view.findChild<QPushButton*>(QStringLiteral("SSCommand2"))));
        auto* reply = view.findChild<QWidget*>(QStringLiteral("m_auto"));
        bool pictured = false;
        for (QLabel* l : reply->findChildren<QLabel*>()) pictured = pictured || !l->pixmap().isNull();
        EXPECT_TRUE(pictured) << "the reply panel shows its picture";
        final_picture[final] = view.findChild<QPushButton*>(QStringLiteral("final"))->icon().pixmap(16, 16).toImage();
        EXPECT_FALSE(final_picture[final].isNull());
        // The finalising button is enabled; its click opens nothing.
        auto* finality = view.findChild<QPushButton*>(QStringLiteral("final"));
        EXPECT_TRUE(finality->isEnabled());
        finality->click();
    }
    EXPECT_NE(final_picture[0], final_picture[1]);
}

}  // namespace

namespace {

// The review's look-ups stand as locked text boxes showing the invoice's names, the copies behind
// them (the account's too) are not shown, and a final invoice's boxes are locked, not greyed. The
// entry screen's look-ups stay lists, and only the entry screen has the note over the additions.
TEST_P(sale_sanad_view_test, the_review_shows_its_look_ups_as_locked_text) {
    ASSERT_GT(serial_, 0);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 1 AND serial = ?"), {serial_});
    const struct {
        const char* look_up;
        const char* copy;  // the hidden box holding the same text
    } boxes[] = {{"person_list", "mperson"},         {"person_sale_list", "mperson_sale"},
                 {"stock_list", "mstock"},           {"center_list", "mcenter"},
                 {"moein_list", "mmoein"},           {"person_sale_list2", "mperson_sale2"},
                 {"person_sale_list3", "mperson_sale3"}, {"person_sale_list4", "mperson_sale4"}};
    sales::sale_sanad_view view(session, serial_);
    ASSERT_TRUE(view.shown());
    view.show();
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.look_up);
        auto* l = view.findChild<widgets::lookup_combo*>(QString::fromLatin1(b.look_up));
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->locked());
        EXPECT_TRUE(l->isEnabled());
        auto* copy = view.findChild<QLineEdit*>(QString::fromLatin1(b.copy));
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->isVisible());
        EXPECT_EQ(l->currentText().trimmed(), copy->text().trimmed());
    }
    EXPECT_FALSE(view.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"))->currentText().isEmpty());
    for (const char* name : {"mserial", "mfactor", "msanad_stock"}) {
        auto* e = view.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_TRUE(e->isEnabled() && e->isReadOnly()) << name;
    }

    sales::sale_sanad entry(session, serial_);
    for (const auto& b : boxes) {
        auto* l = entry.findChild<widgets::lookup_combo*>(QString::fromLatin1(b.look_up));
        ASSERT_NE(l, nullptr) << b.look_up;
        EXPECT_FALSE(l->locked()) << b.look_up;
    }
    // The entry screen's note over the additions is not the review's.
    const auto notes = [](const QWidget& w) {
        int n = 0;
        for (QLabel* l : w.findChildren<QLabel*>())
            n += l->text() == QStringLiteral("توجه داشته باشيد در فاکتورهاي رسمي در اين محل فقط ارزش افزوده قرار ميگيرد");
        return n;
    };
    EXPECT_EQ(notes(entry), 1);
    EXPECT_EQ(notes(view), 0);

    // A review that finds no invoice keeps the look-ups of its header group disabled; agents 2
    // to 4 stand outside that group.
    sales::sale_sanad_view none(session, serial_ + 1000);
    ASSERT_FALSE(none.shown());
    for (const auto& b : boxes)
        EXPECT_EQ(none.findChild<widgets::lookup_combo*>(QString::fromLatin1(b.look_up))->isEnabled(),
                  QByteArray(b.look_up).startsWith("person_sale_list") && QByteArray(b.look_up) != "person_sale_list")
            << b.look_up;
}

}  // namespace

namespace {

// The picture tab reads an invoice's picture once when the invoice has a picture row, an empty
// one too; an invoice without a row is asked for again at each visit.
TEST_P(sale_sanad_view_test, the_picture_tab_reads_a_picture_row_once) {
    ASSERT_GT(serial_, 0);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const struct {
        const char* what;
        bool row_first;   // an empty picture row stands before the first visit
        bool shown_then;  // the picture stored after it shows at the second visit
    } cases[] = {{"an empty row", true, false}, {"no row", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conn().exec(QStringLiteral("DELETE FROM pictures"));
        if (c.row_first)
            conn().exec(QStringLiteral("INSERT INTO pictures (no_sanad, sanad, radif, company) VALUES (17, ?, 1, 1)"),
                        {serial_});
        sales::sale_sanad_view view(session, serial_);
        auto* tabs = view.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        auto* panel = view.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
        ASSERT_NE(panel, nullptr);
        int picture_tab = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(panel)) picture_tab = i;
        ASSERT_GE(picture_tab, 0);
        tabs->setCurrentIndex(picture_tab);
        EXPECT_FALSE(panel->is_displayed());
        if (c.row_first)
            conn().exec(QStringLiteral("UPDATE pictures SET picture = ? WHERE no_sanad = 17"), {png});
        else
            conn().exec(QStringLiteral("INSERT INTO pictures (no_sanad, sanad, radif, company, picture) "
                                       "VALUES (17, ?, 1, 1, ?)"),
                        {serial_, png});
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(picture_tab);
        EXPECT_EQ(panel->is_displayed(), c.shown_then);
    }
}

}  // namespace
