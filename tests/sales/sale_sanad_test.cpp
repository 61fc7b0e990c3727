#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QDir>
#include <QTemporaryDir>
#include <tuple>
#include <QHeaderView>
#include <QTableView>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include "documents/document_writers.h"
#include "library/lookup_stamp_queries.h"
#include "library/scripted_prompts.h"
#include "../masterdata/masterdata_fixture.h"
#include "platform/db/row_set.h"
#include "header_click.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "platform/widgets/row_set_model.h"
#include "library/line_description.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "every_member_line.h"
#include "sales/sale_invoice_record.h"
#include "sales/sale_nagad.h"
#include "sales/sale_proforma_grids.h"
#include "sales/sale_return_old.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_serial.h"
#include "stock/stock_slip_store.h"
#include "sale_sanad_fixture.h"
#include "../platform/widgets/typing.h"
#include "test_db.h"

using masterdata_test::count;
using test_db::edit_cell;

namespace {

class sale_sanad_test : public sales_test::sale_sanad_fixture {
protected:
    QStringList more_tables() const override { return {QStringLiteral("list_desc")}; }
};

// Types `text` into the cell's editor and leaves it with Enter, as a clerk does.
void type_into_cell(widgets::data_grid* g, int row, const char* column, const QString& text) {
    g->set_current(row, QString::fromLatin1(column));
    g->edit(g->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    if (!editor) editor = g->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << column;
    editor->clear();
    type_text(editor, text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &enter);
}

}  // namespace

TEST_P(sale_sanad_test, one_invoice_goes_through_the_screen) {
    sales::sale_sanad screen(session);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("0"));

    // A new invoice: buyer, agent, warehouse, centre and two lines; prices come from the items.
    // Its number is typed with a leading zero.
    new_invoice(screen, QStringLiteral("0100"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_EQ(lines->text(0, QStringLiteral("fee")), QStringLiteral("1000"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("3000"));
    edit_cell(lines, 1, "part", QStringLiteral("P2"));
    edit_cell(lines, 1, "part_name", QStringLiteral("مهره"));
    edit_cell(lines, 1, "quantity", QStringLiteral("4"));
    edit_cell(lines, 1, "takhfif", QStringLiteral("10%"));
    EXPECT_EQ(lines->text(1, QStringLiteral("takhfif")), QStringLiteral("100"));
    // The tax row of the additions grid, chosen by its name.
    edit_cell(field<widgets::data_grid>(screen, "SSDBGrid3"), 0, "name", QStringLiteral("ارزش افزوده"));
    screen.compute_totals();
    EXPECT_EQ(total(screen, "sum_amount"), QStringLiteral("4,000"));
    EXPECT_EQ(total(screen, "sum_takhfif"), QStringLiteral("100"));
    // Tax 9 % of 3,900.
    EXPECT_EQ(total(screen, "sum_sayer"), QStringLiteral("351"));
    EXPECT_EQ(total(screen, "sum_final"), QStringLiteral("4,251"));
    EXPECT_TRUE(screen.has_unsaved_edits());

    field<QPushButton>(screen, "m_update")->click();
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(said.questions.isEmpty()) << said.questions.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(said.notices, QStringList{QStringLiteral(" ذخيره شد ")});
    EXPECT_EQ(screen.shown_serial(), 1);
    EXPECT_FALSE(screen.has_unsaved_edits());
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif")), 2);
    // The header stores the totals shown: gross 4,000 and payable 4,251.
    const db::row_set stored = conn().query(QStringLiteral("SELECT CAST(sum_amount AS text), CAST(sum_amount_f AS text) FROM sale_book"));
    EXPECT_EQ(stored.value_at(0, 0).toString().section(QLatin1Char('.'), 0, 0), QStringLiteral("4000"));
    EXPECT_EQ(stored.value_at(0, 1).toString().section(QLatin1Char('.'), 0, 0), QStringLiteral("4251"));
    EXPECT_EQ(field(screen, "mfactor")->text(), QStringLiteral("100"));
    EXPECT_EQ(total(screen, "sum_final"), QStringLiteral("4,251"));
    // Stored as a number; the audit row shows it as typed.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("factor = '100'")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("attach LIKE '%0100%'")), 1);

    // A second invoice proposes the next number; cancelling it shows the first again.
    field<QPushButton>(screen, "m_append")->click();
    EXPECT_EQ(field(screen, "mfactor")->text(), QStringLiteral("101"));
    field<QPushButton>(screen, "m_cancel")->click();
    EXPECT_EQ(screen.shown_serial(), 1);
    EXPECT_EQ(lines->row_count(), 2);
    new_invoice(screen, QStringLiteral("101"));
    edit_cell(lines, 0, "part", QStringLiteral("P2"));
    edit_cell(lines, 0, "part_name", QStringLiteral("مهره"));
    edit_cell(lines, 0, "quantity", QStringLiteral("2"));
    field<QPushButton>(screen, "m_update")->click();
    EXPECT_EQ(screen.shown_serial(), 2);
    field<QPushButton>(screen, "m_first")->click();
    EXPECT_EQ(screen.shown_serial(), 1);
    EXPECT_EQ(lines->text(1, QStringLiteral("part")), QStringLiteral("P2"));
    field<QPushButton>(screen, "m_next")->click();
    EXPECT_EQ(screen.shown_serial(), 2);

    // Finding by number, then deleting the first invoice renumbers the second.
    auto* find = field(screen, "mfind_factor");
    find->show();
    find->setText(QStringLiteral("100"));
    emit find->editingFinished();
    EXPECT_EQ(screen.shown_serial(), 1);
    said.answers = {true};
    said.notices.clear();
    field<QPushButton>(screen, "m_delete")->click();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(said.notices, QStringList{QStringLiteral(" حذف شد ")});
    EXPECT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("serial = 1 AND factor = '101'")), 1);
    EXPECT_EQ(screen.shown_serial(), 1);
    EXPECT_EQ(field(screen, "mfactor")->text(), QStringLiteral("101"));
}

// The header's plain fields are each declared once: what is typed is saved, shown again by a
// screen that opens the invoice afresh, and cleared by a new invoice.
TEST_P(sale_sanad_test, the_plain_header_fields_are_saved_shown_again_and_cleared_by_a_new_invoice) {
    struct typed {
        const char* box;
        QString text;
    } const texts[] = {{"mnum_barnameh", QStringLiteral("بارنامه 12")}, {"mnum_distribute", QStringLiteral("77")},
                       {"mnum_gomrok", QStringLiteral("گمرك 5")},    {"mcar_driver", QStringLiteral("12ب345")},
                       {"mname_driver", QStringLiteral("كريمي")},    {"mtaxid", QStringLiteral("A1234567890")},
                       {"mtax_gharar", QStringLiteral("قرارداد 9")}};
    const char* dates[] = {"mdate_distribute", "mdate_pool"};
    {
        sales::sale_sanad screen(session);
        new_invoice(screen, QStringLiteral("100"));
        widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
        edit_cell(lines, 0, "part", QStringLiteral("P1"));
        edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
        edit_cell(lines, 0, "quantity", QStringLiteral("1"));
        for (const typed& t : texts) field(screen, t.box)->setText(QStringLiteral(" ") + t.text + QStringLiteral(" "));
        for (const char* d : dates)
            field<widgets::jalali_date_edit>(screen, d)->set_date_text(QStringLiteral("1403/06/01"));
        field<QPlainTextEdit>(screen, "Mattach")->setPlainText(QStringLiteral("ملاحظات فاکتور"));
        field<QCheckBox>(screen, "mrasmi")->setChecked(true);
        said.answers = {true, true, true};
        field<QPushButton>(screen, "m_update")->click();
        ASSERT_TRUE(said.errors.isEmpty()) << error_text();
        ASSERT_EQ(screen.shown_serial(), 1) << said.messages.join(QStringLiteral(" | ")).toStdString();
    }
    sales::sale_sanad again(session, 1);
    for (const typed& t : texts) EXPECT_EQ(field(again, t.box)->text(), t.text) << t.box;
    for (const char* d : dates)
        EXPECT_EQ(field<widgets::jalali_date_edit>(again, d)->date_text(), QStringLiteral("1403/06/01")) << d;
    EXPECT_EQ(field<QPlainTextEdit>(again, "Mattach")->toPlainText(), QStringLiteral("ملاحظات فاکتور"));
    EXPECT_TRUE(field<QCheckBox>(again, "mrasmi")->isChecked());

    field<QPushButton>(again, "m_append")->click();
    for (const typed& t : texts) EXPECT_TRUE(field(again, t.box)->text().isEmpty()) << t.box;
    for (const char* d : dates)
        EXPECT_TRUE(field<widgets::jalali_date_edit>(again, d)->date_text().remove(u'/').trimmed().isEmpty()) << d;
    EXPECT_TRUE(field<QPlainTextEdit>(again, "Mattach")->toPlainText().isEmpty());
    EXPECT_FALSE(field<QCheckBox>(again, "mrasmi")->isChecked());
}

// A new final invoice saved from the screen issues its stock slip with the remarks and the lines'
// dates as they were typed, while the invoice stores the remarks trimmed and a blank date (an
// expiry date "0000/00/00" too) as the empty date.
TEST_P(sale_sanad_test, the_issue_slip_takes_the_remarks_and_the_line_dates_as_typed) {
    stock::stock_slip_store slips;
    documents::set_document_writers({nullptr, &slips});
    struct restore {
        ~restore() { documents::set_document_writers({}); }
    } restored;
    conn().exec(QStringLiteral("UPDATE sale_setup SET auto_final = 1, auto_rasead = 1, auto_hasab = 0 WHERE company = 1"));
    const QString remarks = QStringLiteral("  ارسال با  باربری ");
    const QString zero = QStringLiteral("0000/00/00"), mask = QStringLiteral("    /  /  ");
    conn().exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, active, active_sale, price, company) VALUES "
                               "('P3', 'واشر', 'عدد', 1, 1, 100, 1)"));
    struct line_dates {
        const char* part;
        const char* name;
        QString expire, tolid;         // as typed
        QString stored_expire, stored_tolid;  // as the invoice stores them
    } const cases[] = {{"P1", "پيچ", zero, QString(), mask, mask},
                       {"P2", "مهره", QString(), zero, mask, zero},
                       {"P3", "واشر", QStringLiteral("1404/01/01"), QStringLiteral("1403/01/01"), QStringLiteral("1404/01/01"),
                        QStringLiteral("1403/01/01")}};
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("100"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    for (int row = 0; row < 3; ++row) {
        edit_cell(lines, row, "part", QString::fromLatin1(cases[row].part));
        edit_cell(lines, row, "part_name", QString::fromUtf8(cases[row].name));
        edit_cell(lines, row, "quantity", QStringLiteral("1"));
        lines->set_text(row, QStringLiteral("expire_date"), cases[row].expire);
        lines->set_text(row, QStringLiteral("tolid_date"), cases[row].tolid);
    }
    field<QPlainTextEdit>(screen, "Mattach")->setPlainText(remarks);
    said.answers = {true, true, true};
    field<QPushButton>(screen, "m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    ASSERT_EQ(screen.shown_serial(), 1) << said.messages.join(QStringLiteral(" | ")).toStdString();
    const qint64 slip = conn().scalar(QStringLiteral("SELECT sanad_stock FROM sale_book WHERE serial = 1")).toLongLong();
    ASSERT_NE(slip, 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM stock_book WHERE no_sanad = 2 AND serial = ?"), {slip}).toString(),
              remarks);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM sale_book WHERE serial = 1")).toString(), remarks.trimmed());
    const db::row_set issued = conn().query(
        QStringLiteral("SELECT expire_date, tolid_date FROM stock_book_radif WHERE no_sanad = 2 AND serial = ? ORDER BY radif"),
        {slip});
    const db::row_set stored = conn().query(
        QStringLiteral("SELECT expire_date, tolid_date FROM sale_book_radif WHERE serial = 1 ORDER BY radif"));
    ASSERT_EQ(issued.record_count(), 3);
    ASSERT_EQ(stored.record_count(), 3);
    for (int row = 0; row < 3; ++row) {
        // A column of fixed width pads what it stores with blanks.
        EXPECT_EQ(issued.value_at(row, 0).toString().trimmed(), cases[row].expire) << row;
        EXPECT_EQ(issued.value_at(row, 1).toString().trimmed(), cases[row].tolid) << row;
        EXPECT_EQ(stored.value_at(row, 0).toString(), cases[row].stored_expire) << row;
        EXPECT_EQ(stored.value_at(row, 1).toString(), cases[row].stored_tolid) << row;
    }
}

// A new invoice starts with an empty additions grid, whatever tax kind the settings name, and
// is saved without a question. The number the system gives cannot be typed over. A final
// invoice takes no edits.
TEST_P(sale_sanad_test, a_new_invoice_starts_without_additions_and_a_final_invoice_is_locked) {
    conn().exec(QStringLiteral("UPDATE sale_setup SET arzesh = '1', factor_tolid = 1 WHERE company = 1"));
    sales::sale_sanad screen(session);
    new_invoice(screen, QString());
    EXPECT_TRUE(field(screen, "mfactor")->isReadOnly());
    auto* additions = field<widgets::data_grid>(screen, "SSDBGrid3");
    ASSERT_EQ(additions->row_count(), 1);
    EXPECT_EQ(additions->text(0, QStringLiteral("name")), QString());
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
    edit_cell(lines, 0, "quantity", QStringLiteral("2"));
    screen.compute_totals();
    EXPECT_EQ(total(screen, "sum_sayer"), QString());
    field<QPushButton>(screen, "m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_TRUE(said.questions.isEmpty()) << said.questions.join(u'|').toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 1);
    EXPECT_FALSE(field(screen, "mfactor")->isReadOnly());

    // Finalised elsewhere and shown again: fields and lines are locked.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1"));
    field<QPushButton>(screen, "m_first")->click();
    EXPECT_FALSE(field<QWidget>(screen, "MDATE")->isEnabled());
    EXPECT_TRUE(field<QPushButton>(screen, "final")->isChecked());
    const QModelIndex quantity = lines->model()->index(0, lines->column_index(QStringLiteral("quantity")));
    EXPECT_FALSE(lines->model()->flags(quantity) & Qt::ItemIsEditable);
}

// Deleting the picture of a final or control-locked invoice is refused before any question, even
// with nothing shown; an open invoice asks first and deletes on yes.
TEST_P(sale_sanad_test, a_picture_delete_refuses_a_locked_invoice_before_asking) {
    const QString final_text = QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست ");
    const QString marked_text = QStringLiteral(" سند تاييد كنترل شده است .... ثبت امكان پذير نيست ");
    conn().exec(QStringLiteral("UPDATE sale_setup SET factor_tolid = 1 WHERE company = 1"));
    sales::sale_sanad screen(session);
    new_invoice(screen, QString());
    edit_cell(field<widgets::data_grid>(screen, "SSDBGrid1"), 0, "part", QStringLiteral("P1"));
    edit_cell(field<widgets::data_grid>(screen, "SSDBGrid1"), 0, "part_name", QStringLiteral("پيچ"));
    edit_cell(field<widgets::data_grid>(screen, "SSDBGrid1"), 0, "quantity", QStringLiteral("2"));
    field<QPushButton>(screen, "m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    ASSERT_EQ(count(conn(), QStringLiteral("sale_book")), 1)
        << (said.messages + said.notices + said.questions).join(u'|').toStdString();
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_green = 1 WHERE company = 1"));
    auto* view = field<widgets::picture_panel>(screen, "ImgEdit1");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const struct {
        const char* marks;
        bool shown;
        QString refused;
    } cases[] = {{"final = 1", false, final_text},
                 {"final = 1", true, final_text},
                 {"control_green = 1", false, marked_text},
                 {"control_red = 1", true, marked_text}};
    for (const auto& c : cases) {
        conn().exec(QStringLiteral("UPDATE sale_book SET final = 0, control_red = 0, control_green = 0"));
        conn().exec(QStringLiteral("UPDATE sale_book SET %1").arg(QString::fromLatin1(c.marks)));
        field<QPushButton>(screen, "m_first")->click();
        if (c.shown) view->set_image(image);
        said.messages.clear();
        said.questions.clear();
        field<QPushButton>(screen, "picture_delete")->click();
        EXPECT_TRUE(said.errors.isEmpty()) << error_text();
        EXPECT_EQ(said.messages, QStringList{c.refused}) << c.marks << c.shown;
        EXPECT_TRUE(said.questions.isEmpty()) << c.marks << c.shown;
    }
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0, control_red = 0, control_green = 0"));
    field<QPushButton>(screen, "m_first")->click();
    view->clear();
    said.messages.clear();
    said.questions.clear();
    field<QPushButton>(screen, "picture_delete")->click();  // nothing shown: nothing asked
    EXPECT_TRUE(said.questions.isEmpty());
    view->set_image(image);
    said.answers = {true};
    field<QPushButton>(screen, "picture_delete")->click();
    EXPECT_EQ(said.questions.size(), 1);
    EXPECT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    EXPECT_EQ(said.notices.value(said.notices.size() - 1), QStringLiteral(" حذف شد "));
    EXPECT_FALSE(view->is_displayed());
    // Without the right to change invoices only the picture save is disabled.
    session.rights = {QStringLiteral("MENU_SALE_DELETEABLE")};
    sales::sale_sanad viewer(session);
    EXPECT_FALSE(field<QPushButton>(viewer, "picture_save")->isEnabled());
    EXPECT_TRUE(field<QPushButton>(viewer, "picture_delete")->isEnabled());
}

TEST_P(sale_sanad_test, bad_input_is_refused_with_the_system_texts_and_edits_are_not_lost) {
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("7"));
    // A buyer typed without choosing from the list is refused when the box is left.
    auto* buyer = field<widgets::lookup_combo>(screen, "person_list");
    buyer->setEditText(QStringLiteral("كسي"));
    EXPECT_FALSE(buyer->leave());
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    // Leaving a new invoice asks first; No keeps it.
    said.answers = {false};
    EXPECT_FALSE(screen.may_close_at_exit());
    EXPECT_TRUE(screen.adding());
    // The tools tab lists the persons who sell the current line's item.
    conn().exec(QStringLiteral("INSERT INTO file_person_part (serial, part, fee, attach, company) VALUES "
                               "('1001', 'P1', 900, '', 1)"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    lines->set_current(0, QStringLiteral("part"));
    auto* sellers = field<widgets::lookup_combo>(screen, "part_list_person");
    emit sellers->opened();
    ASSERT_EQ(sellers->rows().record_count(), 1);
    EXPECT_EQ(sellers->rows().value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("رضايي علي"));
    // A serial that does not exist is named, and the screen keeps what it showed.
    field<QPushButton>(screen, "m_cancel")->click();
    auto* find = field(screen, "mfind_serial");
    find->show();
    find->setText(QStringLiteral("55"));
    emit find->editingFinished();
    EXPECT_EQ(said.notices.value(0), QStringLiteral(" اين شماره سريال فاكتور وجود ندارد "));
}

// The footer follows each line as it is typed, while the focus stays in the lines grid.
TEST_P(sale_sanad_test, the_footer_follows_every_line_typed) {
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("20"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    EXPECT_EQ(total(screen, "sum_amount"), QStringLiteral("3,000"));
    edit_cell(lines, 1, "part", QStringLiteral("P2"));
    edit_cell(lines, 1, "quantity", QStringLiteral("4"));
    EXPECT_EQ(total(screen, "sum_quantity"), QStringLiteral("7.0"));
    EXPECT_EQ(total(screen, "sum_amount"), QStringLiteral("4,000"));
    edit_cell(lines, 1, "takhfif", QStringLiteral("10%"));
    EXPECT_EQ(total(screen, "sum_takhfif"), QStringLiteral("100"));
    EXPECT_EQ(total(screen, "sum_final"), QStringLiteral("3,900"));
}

// A row without an item is counted in the footer with the quantity and amount typed on it; the
// save, which stores only the lines with an item, refuses it rather than drop it, and once it has
// its item the header stores the totals shown.
TEST_P(sale_sanad_test, a_line_without_an_item_counts_in_the_totals) {
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("30"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    edit_cell(lines, 1, "quantity", QStringLiteral("2"));
    edit_cell(lines, 1, "fee", QStringLiteral("500"));
    edit_cell(lines, 1, "sample2", QStringLiteral("7"));
    ASSERT_EQ(lines->text(1, QStringLiteral("amount")), QStringLiteral("1000"));
    screen.compute_totals();
    EXPECT_EQ(total(screen, "sum_quantity"), QStringLiteral("5.0"));
    EXPECT_EQ(total(screen, "sum_amount"), QStringLiteral("4,000"));
    EXPECT_EQ(total(screen, "sum_final"), QStringLiteral("4,000"));
    // Its tax marker is its own; the line with an item is marked by its item.
    EXPECT_EQ(lines->text(1, QStringLiteral("sample2")), QStringLiteral("7"));

    field<QPushButton>(screen, "m_update")->click();
    EXPECT_EQ(said.messages, QStringList{QStringLiteral("خطا در خط 2\r\r كالا وارد نشده است ")});
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
    EXPECT_EQ(lines->current_row(), 1);
    EXPECT_TRUE(screen.adding());

    edit_cell(lines, 1, "part", QStringLiteral("P2"));
    field<QPushButton>(screen, "m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_EQ(said.notices, QStringList{QStringLiteral(" ذخيره شد ")});
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif")), 2);
    const db::row_set stored = conn().query(QStringLiteral("SELECT CAST(sum_amount AS text), CAST(sum_amount_f AS text) FROM sale_book"));
    EXPECT_EQ(stored.value_at(0, 0).toString().section(QLatin1Char('.'), 0, 0), QStringLiteral("4000"));
    EXPECT_EQ(stored.value_at(0, 1).toString().section(QLatin1Char('.'), 0, 0), QStringLiteral("4000"));
}

// An item code or name typed into a line is taken when listed and refused without a word when
// not, the other cell of the pair emptied; with no item to list the refusal is said.
TEST_P(sale_sanad_test, an_unlisted_item_is_refused_quietly) {
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    struct typed_case {
        const char* list;
        const char* text;
        bool accepted;
        const char* part;
        const char* part_name;
    };
    const typed_case cases[] = {
        {"SSDBDropDown1", " P2 ", true, "P2", "مهره"}, {"SSDBDropDown1", "P9", false, "P1", ""},
        {"SSDBDropDown1", "", true, "P1", ""},         {"SSDBDropDown2", "مهره", true, "P2", "مهره"},
        {"SSDBDropDown2", "ميخ", false, "", "پيچ"},    {"SSDBDropDown2", " ", true, "", "پيچ"},
    };
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("40"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    for (const typed_case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " '" + c.text + "'");
        edit_cell(lines, 0, "part", QStringLiteral("P1"));
        edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
        lines->set_current(0, QStringLiteral("quantity"));
        said.messages.clear();
        auto* list = field<widgets::grid_drop_down>(screen, c.list);
        EXPECT_EQ(list->validate(QString::fromUtf8(c.text)), c.accepted);
        EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
        EXPECT_EQ(lines->text(0, QStringLiteral("part")), QString::fromUtf8(c.part));
        EXPECT_EQ(lines->text(0, QStringLiteral("part_name")), QString::fromUtf8(c.part_name));
    }

    conn().exec(QStringLiteral("UPDATE stock_part SET active_sale = 0"));
    update_tables_status(conn(), QStringLiteral("stock_part"), 1);  // as the item's save does
    sales::sale_sanad bare(session);
    for (const char* list : {"SSDBDropDown1", "SSDBDropDown2"}) {
        said.messages.clear();
        EXPECT_FALSE(field<widgets::grid_drop_down>(bare, list)->validate(QStringLiteral("P1"))) << list;
        EXPECT_EQ(said.messages, QStringList{invalid}) << list;
    }
}

// The captions the settings give the header's extra fields are those of the search panel's
// fields too; the lines' currency column lists the company's currency kinds.
TEST_P(sale_sanad_test, the_settings_caption_the_search_fields_and_the_lines_list_the_currencies) {
    conn().exec(QStringLiteral("UPDATE sale_setup SET takmil1 = 'كد رهگيري', takmil6 = 'پلاك', takmil8 = 'سررسيد'"));
    conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                               "('1', ' دلار ', 20, 1, '1'), ('2', 'يورو', 20, 1, '2'), ('1', 'قرمز', 94, 1, '1')"));
    sales::sale_sanad screen(session);
    const std::pair<const char*, const char*> captions[] = {
        {"mtakmil11", "كد رهگيري"}, {"mtakmil61", "پلاك"}, {"mtakmil8", "سررسيد"}, {"mtakmil81", "سررسيد"},
        {"mtakmil21", "شماره پخش "}};
    for (const auto& [label, caption] : captions)
        EXPECT_EQ(field<QLabel>(screen, label)->text(), QString::fromUtf8(caption)) << label;

    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    widgets::grid_drop_down* currencies = lines->drop_down(lines->column_index(QStringLiteral("no_dollar")));
    ASSERT_NE(currencies, nullptr);
    EXPECT_EQ(currencies->objectName(), QStringLiteral("no_dollar_list"));
    QStringList kinds;
    for (int i = 0; i < currencies->rows().record_count(); ++i)
        kinds << currencies->rows().value_at(i, QStringLiteral("explain")).toString();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("دلار"), QStringLiteral("يورو")}));
}

// The list of additions and deductions shows each entry's fixed amount, percentage, name and
// code, then its flags.
TEST_P(sale_sanad_test, the_additions_list_shows_amount_percentage_and_flags) {
    sales::sale_sanad screen(session);
    widgets::row_set_model& list = field<widgets::grid_drop_down>(screen, "SSDBDropDown3")->list();
    QStringList captions;
    for (const widgets::grid_column& c : list.columns()) captions << c.caption;
    EXPECT_EQ(captions.mid(0, 4), (QStringList{QStringLiteral("مبلغ"), QStringLiteral("درصد"), QStringLiteral("نام"),
                                               QStringLiteral("سريال")}));
    ASSERT_EQ(list.rowCount(), 1);
    const std::pair<const char*, const char*> shown[] = {
        {"percent_add", "9.0"}, {"name", "ارزش افزوده"}, {"serial", "1"}, {"no_add", "1"}, {"arzesh", "1"}, {"mabna", "1"}};
    for (const auto& [column, text] : shown)
        EXPECT_EQ(list.shown_text(0, list.rows().column_index(QString::fromLatin1(column))), QString::fromUtf8(text))
            << column;
}

// Cancel is open on a new invoice and on the invoice the screen opens with; once used, or once
// the invoice is saved, it stays closed until the next new invoice.
TEST_P(sale_sanad_test, cancel_is_spent_once_used) {
    {
        sales::sale_sanad screen(session);
        new_invoice(screen, QStringLiteral("50"));
        edit_cell(field<widgets::data_grid>(screen, "SSDBGrid1"), 0, "part", QStringLiteral("P1"));
        edit_cell(field<widgets::data_grid>(screen, "SSDBGrid1"), 0, "quantity", QStringLiteral("1"));
        field<QPushButton>(screen, "m_update")->click();
        ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    }
    sales::sale_sanad screen(session);
    ASSERT_EQ(screen.shown_serial(), 1);
    auto* cancel = field<QPushButton>(screen, "m_cancel");
    const std::pair<const char*, bool> steps[] = {
        {"", true}, {"m_cancel", false}, {"m_first", false}, {"m_append", true}, {"m_cancel", false}};
    for (const auto& [press, open] : steps) {
        if (*press) field<QPushButton>(screen, press)->click();
        EXPECT_EQ(cancel->isEnabled(), open) << "after " << press;
    }
    EXPECT_EQ(screen.shown_serial(), 1);
    // The invoice a save shows cannot be cancelled either.
    new_invoice(screen, QStringLiteral("51"));
    EXPECT_TRUE(cancel->isEnabled());
    edit_cell(field<widgets::data_grid>(screen, "SSDBGrid1"), 0, "part", QStringLiteral("P1"));
    edit_cell(field<widgets::data_grid>(screen, "SSDBGrid1"), 0, "quantity", QStringLiteral("1"));
    field<QPushButton>(screen, "m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_EQ(screen.shown_serial(), 2);
    EXPECT_FALSE(cancel->isEnabled()) << "after a save";
}

// The header's and the search's pick lists show their columns code first, under the invoice's
// own captions.
TEST_P(sale_sanad_test, the_pick_lists_show_code_and_name_under_their_captions) {
    sales::sale_sanad screen(session);
    const auto shown_captions = [&](const char* name) {
        auto* box = field<widgets::lookup_combo>(screen, name);
        auto* view = qobject_cast<QTableView*>(box->view());
        QStringList out;
        if (!view) return out;
        for (int visual = 0; visual < view->horizontalHeader()->count(); ++visual) {
            const int logical = view->horizontalHeader()->logicalIndex(visual);
            if (!view->isColumnHidden(logical))
                out << box->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        return out;
    };
    const std::pair<const char*, QStringList> lists[] = {
        {"person_list", {QStringLiteral("سريال"), QStringLiteral("نام")}},
        {"person_list1", {QStringLiteral("سريال"), QStringLiteral("نام")}},
        {"stock_list", {QStringLiteral("كد انبار"), QStringLiteral("نام انبار")}},
        {"stock_list1", {QStringLiteral("كد انبار"), QStringLiteral("نام انبار")}},
        {"center_list", {QStringLiteral("مركز"), QStringLiteral("نام مركز")}},
        {"center_list2", {QStringLiteral("مركز"), QStringLiteral("نام")}},
        {"projeh_list1", {QStringLiteral("پروژه"), QStringLiteral("نام")}}};
    for (const auto& [name, captions] : lists) EXPECT_EQ(shown_captions(name), captions) << name;
    for (const auto& [name, captions] :
         {std::pair{"center_DropDown", QStringList{QStringLiteral("كد"), QStringLiteral("نام مركز")}},
          std::pair{"projeh_DropDown", QStringList{QStringLiteral("كد"), QStringLiteral("نام پروژه")}}}) {
        QStringList shown;
        for (const widgets::grid_column& c : field<widgets::grid_drop_down>(screen, name)->list().columns())
            if (c.visible) shown << c.caption;
        EXPECT_EQ(shown, captions) << name;
    }
}

// The header's warehouse list and the search panel's show each name without the blanks around it.
TEST_P(sale_sanad_test, the_warehouse_lists_show_their_names_trimmed) {
    conn().exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('9', '  انبار  نه ', 1)"));
    sales::sale_sanad screen(session);
    for (const char* name : {"stock_list", "stock_list1"}) {
        db::row_set& rows = field<widgets::lookup_combo>(screen, name)->rows();
        QStringList names;
        for (int i = 0; i < rows.record_count(); ++i)
            if (rows.value_at(i, QStringLiteral("serial")).toString().trimmed() == QStringLiteral("9"))
                names << rows.value_at(i, QStringLiteral("name")).toString();
        EXPECT_EQ(names, QStringList{QStringLiteral("انبار  نه")}) << name;
    }
}

// The search panel's item box takes the items anew on opening once the item table's stamp
// moved; its warehouse box keeps the warehouses the screen read when it opened.
TEST_P(sale_sanad_test, the_search_item_box_follows_the_item_stamp_and_the_warehouse_box_does_not) {
    sales::sale_sanad screen(session);
    auto* items = field<widgets::lookup_combo>(screen, "part_list1");
    auto* stocks = field<widgets::lookup_combo>(screen, "stock_list1");
    const int item_rows = items->rows().record_count();
    const int stock_rows = stocks->rows().record_count();
    masterdata_test::add_item(conn(), QStringLiteral("P9"), QStringLiteral("تازه"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_sale = 1 WHERE number = 'P9'"));
    update_tables_status(conn(), QStringLiteral("stock_part"), 1);
    conn().exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('9', 'انبار تازه', 1)"));
    update_tables_status(conn(), QStringLiteral("stock_stock"), 1);
    emit items->opened();
    emit stocks->opened();
    EXPECT_EQ(items->rows().record_count(), item_rows + 1);
    EXPECT_EQ(stocks->rows().record_count(), stock_rows);
}

// Over the found invoices, a step onto one that can no longer be shown empties the screen.
TEST_P(sale_sanad_test, a_found_invoice_gone_meanwhile_empties_the_screen) {
    sales::sale_sanad screen(session);
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    for (const char* factor : {"61", "62", "63"}) {
        new_invoice(screen, QString::fromLatin1(factor));
        edit_cell(lines, 0, "part", QStringLiteral("P1"));
        edit_cell(lines, 0, "quantity", QStringLiteral("1"));
        field<QPushButton>(screen, "m_update")->click();
        ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    }
    field(screen, "mquantity1")->clear();
    field<QPushButton>(screen, "m_calc")->click();
    ASSERT_EQ(field<widgets::data_grid>(screen, "SSDBGrid4")->row_count(), 3);
    field<QPushButton>(screen, "m_first")->click();
    ASSERT_EQ(screen.shown_serial(), 1);
    // The second invoice keeps no line of positive quantity: it cannot be shown any more.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = 0 WHERE serial = 2"));
    field<QPushButton>(screen, "m_next")->click();
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("0"));
}

// The lines' characteristic lists are in the order of their names.
// An empty screen closes the header group alone and the marks; the other header controls keep
// the state they had, and a new invoice opens the group again.
TEST_P(sale_sanad_test, an_empty_screen_closes_the_header_group_and_leaves_the_other_controls) {
    const char* group[] = {"MDATE",        "mserial",         "mfactor",      "mrasmi",      "person_list",
                           "person_sale_list", "stock_list",  "center_list",  "Mattach",     "min_out",
                           "mnum_distribute",  "mdate_distribute", "mdate_pool", "mcar_driver", "mname_driver",
                           "mnum_gomrok",  "mnum_barnameh",   "moein_list"};
    const char* others[] = {"Mins",   "msanad_stock", "MHASAB", "mbatel",   "person_sale_list2", "person_sale_list3",
                            "person_sale_list4", "mtax_gharar", "mtaxid", "mshoab", "MPISH_PAR", "mtasviyeh",
                            "minp",   "minty"};
    auto enabled = [&](sales::sale_sanad& s, const char* name) { return field<QWidget>(s, name)->isEnabled(); };
    sales::sale_sanad screen(session);
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    for (const char* factor : {"71", "72"}) {
        new_invoice(screen, QString::fromLatin1(factor));
        edit_cell(lines, 0, "part", QStringLiteral("P1"));
        edit_cell(lines, 0, "quantity", QStringLiteral("1"));
        field<QPushButton>(screen, "m_update")->click();
        ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    }
    field(screen, "mquantity1")->clear();
    field<QPushButton>(screen, "m_calc")->click();
    field<QPushButton>(screen, "m_first")->click();
    ASSERT_EQ(screen.shown_serial(), 1);
    // One of the others closed by hand stays closed, one open stays open.
    field<QWidget>(screen, "mtaxid")->setEnabled(false);
    std::vector<bool> before;
    for (const char* o : others) before.push_back(enabled(screen, o));
    ASSERT_TRUE(enabled(screen, "mbatel"));

    // The second invoice keeps no line of positive quantity: it cannot be shown any more.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = 0 WHERE serial = 2"));
    field<QPushButton>(screen, "m_next")->click();
    ASSERT_EQ(screen.mode(), record_screen::screen_mode::empty);
    for (const char* g : group) EXPECT_FALSE(enabled(screen, g)) << g;
    for (size_t k = 0; k < std::size(others); ++k) EXPECT_EQ(enabled(screen, others[k]), before[k]) << others[k];
    EXPECT_FALSE(enabled(screen, "mcontrol_red"));
    EXPECT_FALSE(enabled(screen, "mcontrol_green"));

    field<QPushButton>(screen, "m_append")->click();
    for (const char* g : group) EXPECT_TRUE(enabled(screen, g)) << g;
    EXPECT_FALSE(enabled(screen, "mbatel"));
}

TEST_P(sale_sanad_test, the_characteristic_lists_are_in_name_order) {
    conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                               "('1', 'قرمز', 94, 1, '1'), ('2', 'آبي', 94, 1, '2'), ('1', 'كوچك', 93, 1, '1'), "
                               "('2', 'بزرگ', 93, 1, '2')"));
    sales::sale_sanad screen(session);
    for (const auto& [name, order] :
         {std::pair{"dish_list", QStringList{QStringLiteral("آبي"), QStringLiteral("قرمز")}},
          std::pair{"dish_serial_list", QStringList{QStringLiteral("بزرگ"), QStringLiteral("كوچك")}}}) {
        db::row_set& rows = field<widgets::grid_drop_down>(screen, name)->rows();
        QStringList shown;
        for (int i = 0; i < rows.record_count(); ++i) shown << rows.value_at(i, QStringLiteral("explain")).toString().trimmed();
        EXPECT_EQ(shown, order) << name;
    }
}

// The item lists show names without their padding, stock in two decimals and prices in whole
// rials, and nothing for a 0, a unit of "0" included.
TEST_P(sale_sanad_test, the_item_lists_show_trimmed_names_and_formatted_figures) {
    conn().exec(QStringLiteral("UPDATE stock_part SET name = ' پيچ  ', unit = '0', quantity = 1234.5, f_quantity = 0, "
                               "price = 1250000 WHERE number = 'P1'"));
    conn().exec(QStringLiteral("UPDATE sale_setup SET sale_information = 1"));
    sales::sale_sanad screen(session);
    for (const char* name : {"SSDBDropDown1", "SSDBDropDown2"}) {
        widgets::row_set_model& list = field<widgets::grid_drop_down>(screen, name)->list();
        int at = -1;
        for (int i = 0; i < list.rowCount(); ++i)
            if (list.raw_text(i, QStringLiteral("number")).trimmed() == u"P1") at = i;
        ASSERT_GE(at, 0) << name;
        const std::pair<const char*, const char*> shown[] = {
            {"name", "پيچ"}, {"unit", ""}, {"quantity", "1,234.5"}, {"f_quantity", ""}, {"price", "1,250,000"}};
        for (const auto& [column, text] : shown)
            EXPECT_EQ(list.shown_text(at, list.rows().column_index(QString::fromLatin1(column))), QString::fromUtf8(text))
                << name << " " << column;
    }
}

// The fee list of an item without any announcement holds one empty row.
TEST_P(sale_sanad_test, the_fee_list_of_an_unannounced_item_holds_one_empty_row) {
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("70"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P2"));
    lines->set_current(0, QStringLiteral("fee"));
    auto* fees = field<widgets::grid_drop_down>(screen, "fee_list");
    emit fees->opened();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    ASSERT_EQ(fees->rows().record_count(), 1);
    EXPECT_EQ(fees->rows().value_at(0, QStringLiteral("fee")).toString(), QString());
}

// New reads the date setting each time: a change made while the screen is open applies to the
// next new invoice.
TEST_P(sale_sanad_test, new_reads_the_date_setting_each_time) {
    sales::sale_sanad screen(session);
    auto* date = field<widgets::jalali_date_edit>(screen, "MDATE");
    field<QPushButton>(screen, "m_append")->click();
    EXPECT_TRUE(date->date_text().remove(u'/').trimmed().isEmpty()) << date->date_text().toStdString();
    field<QPushButton>(screen, "m_cancel")->click();
    conn().exec(QStringLiteral("UPDATE sale_setup SET add_new_date = 2 WHERE company = 1"));
    field<QPushButton>(screen, "m_append")->click();
    EXPECT_EQ(date->date_text(), QStringLiteral("1403/05/20"));
}

// Typing a centre code into a line moves its list to the first code that holds the text.
TEST_P(sale_sanad_test, a_typed_centre_code_finds_the_first_code_holding_it) {
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('53', 'الف', 1), ('31', 'ي', 1)"));
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("80"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    lines->set_current(0, QStringLiteral("center"));
    lines->edit(lines->currentIndex());
    auto* editor = qobject_cast<widgets::lookup_combo*>(lines->indexWidget(lines->currentIndex()));
    if (!editor) editor = lines->findChild<widgets::lookup_combo*>();
    ASSERT_NE(editor, nullptr);
    // Listed by name: 53, 1, 31; "3" begins 31 but is held first by 53.
    ASSERT_GE(editor->search(QStringLiteral("3")), 0);
    EXPECT_EQ(editor->value(QStringLiteral("center_code")).toString().trimmed(), QStringLiteral("53"));
}

// A kind with neither a percentage nor a fixed amount keeps the amount typed before it was
// chosen; one with a percentage sets it.
TEST_P(sale_sanad_test, choosing_a_kind_without_amount_keeps_the_amount_typed) {
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, percent_add, num_add, arzesh, company) "
                               "VALUES ('2', 'حمل', 1, 0, 0, 0, 1), ('3', 'بسته بندي', 1, 10, 0, 0, 1)"));
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("90"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    screen.compute_totals();
    auto* additions = field<widgets::data_grid>(screen, "SSDBGrid3");
    const std::tuple<const char*, const char*, const char*> cases[] = {{"حمل", "500", "500"}, {"بسته بندي", "500", "300"}};
    for (const auto& [kind, typed, kept] : cases) {
        edit_cell(additions, 0, "amount", QString::fromLatin1(typed));
        edit_cell(additions, 0, "name", QString::fromUtf8(kind));
        ASSERT_TRUE(said.errors.isEmpty()) << error_text();
        EXPECT_EQ(additions->text(0, QStringLiteral("amount")), QString::fromLatin1(kept)) << kind;
    }
}

// The choice boxes drop typed characters: a letter or digit does not choose the entry it
// begins; the arrow keys still walk the list.
TEST_P(sale_sanad_test, the_choice_boxes_drop_typed_characters) {
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("95"));
    auto* tasviyeh = field<QComboBox>(screen, "mtasviyeh");
    ASSERT_EQ(tasviyeh->currentIndex(), -1);
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QCoreApplication::sendEvent(tasviyeh, &digit);
    EXPECT_EQ(tasviyeh->currentIndex(), -1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(tasviyeh, &down);
    EXPECT_NE(tasviyeh->currentIndex(), -1);
}

// The tools tab re-prices the lines that have no fee from the announcements (the amount quantity
// × fee as it comes) and reads every line's company discount again, each after its question;
// the company-discount command is open only when the setting shows that column.
TEST_P(sale_sanad_test, the_tools_reprice_the_lines_and_recompute_the_company_discounts) {
    {
        sales::sale_sanad plain(session);
        auto* discounts = plain.findChild<QPushButton*>(QStringLiteral("calc_takhfif"));
        ASSERT_NE(discounts, nullptr);
        EXPECT_FALSE(discounts->isEnabled());
    }
    conn().exec(QStringLiteral("UPDATE sale_setup SET takhfif_s = 1"));
    conn().exec(QStringLiteral("INSERT INTO sale_price (company, part, person, person_sale, quantity1, quantity2, date1, "
                               "date2, fee, batel, date, serial) VALUES (1, 'P1', '1001', '2001', 0, 100, '1403/01/01', "
                               "'1403/12/29', 333, 0, '1403/01/01', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_takhfif (company, part, person, person_sale, quantity1, quantity2, "
                               "money1, money2, date1, date2, fee, darsad, batel, date, serial) VALUES (1, 'P1', '', '', "
                               "0, 0, 0, 0, '1403/01/01', '1403/12/29', 50, 0, 0, '1403/01/01', 1)"));
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("30"));
    auto* fees = screen.findChild<QPushButton*>(QStringLiteral("sale_price1"));
    auto* discounts = screen.findChild<QPushButton*>(QStringLiteral("calc_takhfif"));
    ASSERT_NE(fees, nullptr);
    ASSERT_NE(discounts, nullptr);
    EXPECT_EQ(fees->text(), QStringLiteral("محاسبه و ثبت في فروش"));
    EXPECT_EQ(discounts->text(), QStringLiteral("محاسبه و ثبت تخفيفات شرکتي"));
    EXPECT_TRUE(discounts->isEnabled());
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "quantity", QStringLiteral("1.5"));
    lines->set_text(0, QStringLiteral("fee"), QString());
    lines->set_text(0, QStringLiteral("amount"), QString());
    edit_cell(lines, 1, "part", QStringLiteral("P2"));
    edit_cell(lines, 1, "quantity", QStringLiteral("2"));
    edit_cell(lines, 1, "fee", QStringLiteral("1000"));

    const QString fees_question = QStringLiteral(
        " فقط براي رديفهايي که في ندارند في دوباره محاسبه شده و درج ميگردد \r\r ايا شما مطمئن هستيد ..... ادامه ");
    said.questions.clear();
    said.answers = {false};
    fees->click();
    ASSERT_EQ(said.questions.value(0), fees_question);
    EXPECT_EQ(lines->text(0, QStringLiteral("fee")), QString());
    emit lines->left();
    const qint64 before = screen.totals().sum_amount.rials();
    said.answers = {true};
    fees->click();
    EXPECT_EQ(lines->text(0, QStringLiteral("fee")), QStringLiteral("333"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("499.5"));
    EXPECT_EQ(lines->text(1, QStringLiteral("fee")), QStringLiteral("1000"));  // typed: kept
    EXPECT_EQ(lines->text(1, QStringLiteral("amount")), QStringLiteral("2000"));
    // The totals follow when the grid is next left, not at the command.
    EXPECT_EQ(screen.totals().sum_amount.rials(), before);
    emit lines->left();
    EXPECT_NE(screen.totals().sum_amount.rials(), before);

    lines->set_text(0, QStringLiteral("takhfif_s"), QStringLiteral("7"));
    said.answers = {true};
    discounts->click();
    EXPECT_EQ(said.questions.value(2), QStringLiteral(" ستون تخفيفات شرکتي دوباره محاسبه شده و اطلاعات جديد درج ميگردد "
                                                      "\r\r ايا شما مطمئن هستيد ..... ادامه "));
    EXPECT_EQ(lines->text(0, QStringLiteral("takhfif_s")), QStringLiteral("75"));
    EXPECT_TRUE(said.errors.isEmpty()) << error_text();
}

// A buyer box emptied by the clerk names nobody: the save refuses the invoice, whether the box
// was left before the save or the save came while the focus stayed in it, and on an invoice
// being edited as on a new one.
TEST_P(sale_sanad_test, an_emptied_buyer_box_refuses_the_save) {
    const QString no_buyer = QStringLiteral(" نام خريدار وارد نشده است ") + QStringLiteral("\r\r") +
                             QStringLiteral(" ثبت امكان پذير نيست ");
    sales::sale_sanad screen(session);
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    auto* buyer = field<widgets::lookup_combo>(screen, "person_list");
    auto type_line = [&] {
        edit_cell(lines, 0, "part", QStringLiteral("P1"));
        edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
        edit_cell(lines, 0, "quantity", QStringLiteral("1"));
    };
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "the box left" : "saved from the box");
        said.messages.clear();
        new_invoice(screen, left ? QStringLiteral("10") : QStringLiteral("11"));
        type_line();
        buyer->setEditText(QString());
        if (left) {
            EXPECT_TRUE(buyer->leave());
        }
        field<QPushButton>(screen, "m_update")->click();
        EXPECT_EQ(said.messages, QStringList{no_buyer});
        EXPECT_TRUE(screen.adding());
        EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
        field<QPushButton>(screen, "m_cancel")->click();
    }
    // A stored invoice whose buyer is emptied keeps its buyer.
    new_invoice(screen, QStringLiteral("12"));
    type_line();
    field<QPushButton>(screen, "m_update")->click();
    ASSERT_EQ(screen.shown_serial(), 1) << said.messages.join(QStringLiteral(" | ")).toStdString();
    said.messages.clear();
    buyer->setEditText(QString());
    EXPECT_TRUE(buyer->leave());
    field<QPushButton>(screen, "m_update")->click();
    EXPECT_EQ(said.messages, QStringList{no_buyer});
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("person = '1001'")), 1);
}

TEST_P(sale_sanad_test, the_printed_number_takes_digits_and_no_typing_at_all_when_the_settings_lock_it) {
    struct typed_case {
        int factor_edit;
        QString keys;
        QString shown;
    };
    for (const typed_case& c : {typed_case{0, QStringLiteral("1a2,3"), QStringLiteral("12,3")},
                                typed_case{1, QStringLiteral("123"), QString()}}) {
        conn().exec(QStringLiteral("UPDATE sale_setup SET factor_edit = ? WHERE company = 1"), {c.factor_edit});
        sales::sale_sanad screen(session);
        new_invoice(screen, QString());
        type_text(field(screen, "mfactor"), c.keys);
        EXPECT_EQ(field(screen, "mfactor")->text(), c.shown) << c.factor_edit;
    }
}

// Each typed header box takes at most the characters the screen allows it, the remarks 500 (their
// column holds more); the remarks tab carries its picture button beside them.
TEST_P(sale_sanad_test, the_header_boxes_take_their_own_lengths_and_the_remarks_have_their_button) {
    sales::sale_sanad screen(session);
    const std::pair<const char*, int> lengths[] = {
        {"mserial", 5},         {"mfactor", 10},      {"MHASAB", 6},        {"msanad_stock", 6},
        {"mshoab", 4},          {"mtaxid", 30},       {"mtax_gharar", 50},  {"mnum_distribute", 10},
        {"mname_driver", 50},   {"mcar_driver", 50},  {"mnum_barnameh", 50}, {"mnum_gomrok", 50},
        {"mfind_serial", 10},   {"mfind_factor", 10}, {"copy_sanad", 10},   {"mfind_taxid", 30}};
    for (const auto& [name, length] : lengths) {
        QLineEdit* b = field(screen, name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->maxLength(), length) << name;
    }
    auto* remarks = field<QPlainTextEdit>(screen, "Mattach");
    remarks->setPlainText(QString(600, u'ب'));
    EXPECT_EQ(remarks->toPlainText().size(), 500);
    QWidget* box = screen.findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isAncestorOf(field<QPushButton>(screen, "image_nameh")));
}

// The invoice's lines grid comes from its lines description: every member a row shows, the
// hidden work cells included, is read back as shown; a currency kind and rate count only on a line
// with a currency amount.
TEST(sale_invoice_lines, every_shown_member_is_read_back_and_the_currency_needs_an_amount) {
    sales::sale_invoice_line l = sales_test::every_member_line();
    l.takhfif_s = core::money::from_rials(40);
    const line_description<sales::sale_invoice_line>& described = sales::sale_invoice_lines();
    widgets::data_grid grid;
    grid.set_columns(described.columns());
    grid.add_row(described.row(l));
    grid.set_text(0, QStringLiteral("sample1"), QStringLiteral("30"));  // the totals write the two
    grid.set_text(0, QStringLiteral("sample2"), QStringLiteral("1"));
    sales::sale_invoice_line back;
    described.read_row(&grid, 0, back);
    EXPECT_EQ(sales_test::shown_members(back), sales_test::shown_members(l));
    EXPECT_EQ(back.takhfif_s.rials(), 40);
    EXPECT_EQ(back.quantity_first, l.quantity) << "as loaded";
    EXPECT_EQ(back.part_first, l.part);
    EXPECT_EQ(back.dish_serial_first, l.dish_serial);
    EXPECT_EQ(back.sample1.rials(), 30);
    EXPECT_EQ(back.sample2, *core::rate::from_percent(1));

    grid.set_text(0, QStringLiteral("dollar"), QString());
    sales::sale_invoice_line no_currency;
    described.read_row(&grid, 0, no_currency);
    EXPECT_TRUE(no_currency.no_dollar.isEmpty());
    EXPECT_EQ(no_currency.dollar_convert, 0);
}

// A long remark typed on a line is held to what its column stores, and a carton count the column
// cannot hold is refused as a cell that is no number is: the save never reaches the database with
// either (a server refuses both, the embedded store would keep them).
TEST_P(sale_sanad_test, a_typed_line_cell_stays_within_what_its_column_stores) {
    sales::sale_sanad screen(session);
    screen.show();
    new_invoice(screen, QStringLiteral("300"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    const QString remark = QString(150, QChar(u'ت'));
    type_into_cell(lines, 0, "description", remark);
    EXPECT_EQ(lines->text(0, QStringLiteral("description")).size(), 100);
    edit_cell(lines, 0, "carton", QStringLiteral("1000000000000"));
    said.messages.clear();
    said.errors.clear();
    field<QPushButton>(screen, "m_update")->click();
    EXPECT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_EQ(said.messages.value(0), QStringLiteral("«1000000000000» عدد معتبري نيست ..... لطفا مجدد وارد نماييد\r\r") +
                                          QStringLiteral("وزن / کارتن - رديف 1"));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);

    edit_cell(lines, 0, "carton", QStringLiteral("12345.678"));
    said.messages.clear();
    field<QPushButton>(screen, "m_update")->click();
    EXPECT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QStringLiteral(" | ")).toStdString();
    const db::row_set stored =
        conn().query(QStringLiteral("SELECT description, CAST(carton AS text) FROM sale_book_radif"));
    ASSERT_EQ(stored.record_count(), 1);
    EXPECT_TRUE(stored.value_at(0, 0).toString().trimmed() == remark.left(100))
        << stored.value_at(0, 0).toString().size() << " characters stored";
    EXPECT_EQ(stored.value_at(0, 1).toString(), QStringLiteral("12345.678"));
}

// The sales lines grids take their text cells' lengths from the stored line's columns.
TEST(sale_lines_grids, text_cells_take_their_stored_columns_lengths) {
    using described = line_description<sales::sale_invoice_line>;
    const std::pair<const char*, const described*> grids[] = {{"invoice", &sales::sale_invoice_lines()},
                                                              {"return", &sales::sale_return_lines()},
                                                              {"pro-forma", &sales::proforma_lines()}};
    const std::pair<const char*, int> lengths[] = {{"part", 20},   {"center", 5},       {"projeh", 5},
                                                   {"lot_number", 20}, {"gharar", 20},  {"dish", 50},
                                                   {"dish_serial", 50}, {"expire_date", 10}, {"description", 100}};
    for (const auto& [grid, lines] : grids) {
        const auto columns = lines->columns();
        for (const auto& [column, length] : lengths) {
            const auto c = std::find_if(columns.begin(), columns.end(), [column](const widgets::grid_column& g) {
                return g.name == QLatin1String(column);
            });
            if (c == columns.end()) continue;
            EXPECT_EQ(c->max_length, length) << grid << ": " << column;
        }
        EXPECT_TRUE(std::any_of(columns.begin(), columns.end(),
                                [](const widgets::grid_column& g) { return g.name == u"description"; }))
            << grid;
    }
}

// The sales return and pro-forma grids round a typed half of an amount or rate to the even
// neighbour (the purchase invoice's grid rounds it away from zero).
TEST(sale_lines_grids, a_typed_half_of_an_amount_or_rate_goes_to_the_even_neighbour) {
    using described = line_description<sales::sale_invoice_line>;
    const std::pair<const char*, const described*> grids[] = {{"return", &sales::sale_return_lines()},
                                                              {"pro-forma", &sales::proforma_lines()}};
    struct typed_case {
        const char* column;
        const char* text;
        qint64 stored;
    };
    const typed_case cases[] = {{"amount", "1000.5", 1000}, {"amount", "1001.5", 1002},
                                {"amount", "1000.51", 1001}, {"dollar_convert", "2.5", 2},
                                {"dollar_convert", "3.5", 4}};
    for (const auto& [grid_name, lines] : grids) {
        for (const typed_case& c : cases) {
            const auto columns = lines->columns();
            if (std::none_of(columns.begin(), columns.end(),
                             [&](const widgets::grid_column& g) { return g.name == QLatin1String(c.column); }))
                continue;
            SCOPED_TRACE(std::string(grid_name) + ": " + c.column + " " + c.text);
            sales::sale_invoice_line l;
            l.part = QStringLiteral("P1");
            l.dollar = *core::quantity::parse(QStringLiteral("10"));
            widgets::data_grid grid;
            grid.set_columns(columns);
            grid.add_row(lines->row(l));
            grid.set_text(0, QString::fromLatin1(c.column), QString::fromLatin1(c.text));
            sales::sale_invoice_line back;
            lines->read_row(&grid, 0, back);
            EXPECT_EQ(QString::fromLatin1(c.column) == u"amount" ? back.amount.rials() : back.dollar_convert, c.stored);
        }
    }
}

ZAVLIN_BOTH_BACKENDS(sale_sanad_test);

TEST_P(sale_sanad_test, a_discount_of_the_whole_invoice_is_spread_over_its_lines) {
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("9"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    edit_cell(lines, 1, "part", QStringLiteral("P2"));
    edit_cell(lines, 1, "quantity", QStringLiteral("4"));
    // The header of the discount column opens the frame; leaving its amount box asks and spreads.
    test_db::click_header(lines, QStringLiteral("takhfif"));
    field(screen, "takhfif_money")->setText(QStringLiteral("400"));
    auto* frame = field<QWidget>(screen, "takhfif_Frame");
    frame->setVisible(true);  // offscreen the screen itself is not shown
    said.answers = {true};
    emit field(screen, "takhfif_money")->editingFinished();
    EXPECT_EQ(said.questions.size(), 1);
    EXPECT_EQ(lines->text(0, QStringLiteral("takhfif")), QStringLiteral("300"));
    EXPECT_EQ(lines->text(1, QStringLiteral("takhfif")), QStringLiteral("100"));
    EXPECT_EQ(total(screen, "sum_takhfif"), QStringLiteral("400"));
    EXPECT_TRUE(frame->isHidden());
}

// A line without an item counts in the total the discount is spread by, and takes its share.
TEST_P(sale_sanad_test, a_discount_of_the_whole_invoice_reaches_a_line_without_an_item) {
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("9"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    edit_cell(lines, 1, "quantity", QStringLiteral("2"));
    edit_cell(lines, 1, "fee", QStringLiteral("500"));
    ASSERT_EQ(lines->text(1, QStringLiteral("amount")), QStringLiteral("1000"));
    test_db::click_header(lines, QStringLiteral("takhfif"));
    field(screen, "takhfif_money")->setText(QStringLiteral("400"));
    field<QWidget>(screen, "takhfif_Frame")->setVisible(true);
    said.answers = {true};
    emit field(screen, "takhfif_money")->editingFinished();
    EXPECT_EQ(lines->text(0, QStringLiteral("takhfif")), QStringLiteral("300"));
    EXPECT_EQ(lines->text(1, QStringLiteral("takhfif")), QStringLiteral("100"));
    EXPECT_EQ(total(screen, "sum_takhfif"), QStringLiteral("400"));
}

// Two stored invoices (P1 × 3 and P2 × 4; P2 × 2), typed through the screen.
TEST_P(sale_sanad_test, search_copy_lines_taxpayer_data_and_marks) {
    sales::sale_sanad screen(session);
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    new_invoice(screen, QStringLiteral("100"));
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    edit_cell(lines, 1, "part", QStringLiteral("P2"));
    edit_cell(lines, 1, "part_name", QStringLiteral("مهره"));
    edit_cell(lines, 1, "quantity", QStringLiteral("4"));
    field<QPushButton>(screen, "m_update")->click();
    new_invoice(screen, QStringLiteral("101"));
    edit_cell(lines, 0, "part", QStringLiteral("P2"));
    edit_cell(lines, 0, "part_name", QStringLiteral("مهره"));
    edit_cell(lines, 0, "quantity", QStringLiteral("2"));
    field<QPushButton>(screen, "m_update")->click();
    ASSERT_EQ(screen.shown_serial(), 2) << error_text() << said.messages.join(QStringLiteral(" | ")).toStdString();

    // The search: buyer, an item code pattern and a quantity bound; the list shows the lines of
    // the chosen invoice, and the navigation walks the found invoices.
    choose(screen, "person_list1", QStringLiteral("رضايي"));
    field(screen, "mpart1")->setText(QStringLiteral("P2%"));
    field(screen, "mquantity1")->setText(QStringLiteral("3"));
    field<QPushButton>(screen, "m_calc")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    auto* found = field<widgets::data_grid>(screen, "SSDBGrid4");
    ASSERT_EQ(found->row_count(), 1);
    EXPECT_EQ(found->text(0, QStringLiteral("serial")), QStringLiteral("1"));
    EXPECT_EQ(found->text(0, QStringLiteral("person_name")), QStringLiteral("رضايي علي"));
    EXPECT_EQ(found->text(0, QStringLiteral("person_sale_name")), QStringLiteral("احمدي مريم"));
    auto* found_lines = field<widgets::data_grid>(screen, "SSDBGrid7");
    EXPECT_EQ(found_lines->row_count(), 2);
    field(screen, "mquantity1")->clear();
    field<QPushButton>(screen, "m_calc")->click();
    EXPECT_EQ(found->row_count(), 2);
    field<QPushButton>(screen, "m_first")->click();
    EXPECT_EQ(screen.shown_serial(), 1);
    // A number that cannot be read is refused and the list stays.
    field(screen, "mserial1")->setText(QStringLiteral("1x"));
    field<QPushButton>(screen, "m_calc")->click();
    EXPECT_EQ(said.messages.value(0), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    EXPECT_EQ(found->row_count(), 2);
    field<QPushButton>(screen, "m_undo")->click();
    EXPECT_EQ(found->row_count(), 0);
    EXPECT_EQ(field(screen, "mpart1")->text(), QStringLiteral("%"));
    EXPECT_EQ(field(screen, "mserial1")->text(), QString());

    // Copying the lines of invoice 1 into invoice 2: appended after its own line, totals of all.
    screen.show_serial(2);
    field<QPushButton>(screen, "m_copy_sanad")->click();
    auto* source = field(screen, "copy_sanad");
    source->setText(QStringLiteral("1"));
    emit source->editingFinished();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_EQ(lines->text(0, QStringLiteral("part")), QStringLiteral("P2"));
    EXPECT_EQ(lines->text(1, QStringLiteral("part")), QStringLiteral("P1"));
    EXPECT_EQ(lines->text(2, QStringLiteral("part")), QStringLiteral("P2"));
    EXPECT_EQ(lines->text(2, QStringLiteral("quantity")), QStringLiteral("4"));
    EXPECT_EQ(total(screen, "sum_amount"), QStringLiteral("4,500"));
    field<QPushButton>(screen, "m_copy_sanad")->click();
    source->setText(QStringLiteral("9"));
    emit source->editingFinished();
    EXPECT_EQ(said.notices.last(), QStringLiteral(" اين شماره سريال فاكتور وجود ندارد "));

    // The taxpayer fields alone, whatever else the screen holds.
    field<QPushButton>(screen, "m_cancel")->click();
    field(screen, "mtaxid")->setText(QStringLiteral("TX-9"));
    field(screen, "mshoab")->setText(QStringLiteral("7"));
    field<QPushButton>(screen, "SSCommand1")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_EQ(said.notices.last(), QStringLiteral(" ذخيره شد "));
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("serial = 2 AND taxid = 'TX-9' AND shoab = '0007'")),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("serial = 2")), 1);

    // Printing the found invoices: none without a search.
    field<QPushButton>(screen, "SSCommand16")->click();
    EXPECT_EQ(said.messages.last(), QStringLiteral(" اطلاعاتي براي چاپ وجود ندارد "));
    field<QPushButton>(screen, "m_calc")->click();
    field(screen, "form_factor")->setText(QStringLiteral("1"));
    said.notices.clear();
    field<QPushButton>(screen, "SSCommand16")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    // Without the print registry (not part of this test) nothing prints, and the run says so.
    EXPECT_EQ(said.notices.value(0), QStringLiteral(" فرم چاپي اين صفحه هنوز آماده نشده است "));
    EXPECT_EQ(screen.shown_serial(), 1);
    field<QPushButton>(screen, "m_undo")->click();

    // A mark of a stored invoice is written at once.
    session.rights << QStringLiteral("MENU_SALE_CONTROL_GREEN");
    screen.show_serial(2);
    auto* green = field<QCheckBox>(screen, "mcontrol_green");
    green->setEnabled(true);
    green->click();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("serial = 2 AND control_green = 1")), 1);
}

// Coming back from the list to the entry tab shows the invoice chosen there only once the clerk
// agrees to drop what he was typing on the one shown.
TEST_P(sale_sanad_test, the_list_tab_asks_before_dropping_unsaved_edits) {
    sales::sale_sanad screen(session);
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    for (const char* factor : {"100", "101"}) {
        new_invoice(screen, QString::fromLatin1(factor));
        edit_cell(lines, 0, "part", QStringLiteral("P1"));
        edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
        edit_cell(lines, 0, "quantity", QStringLiteral("3"));
        field<QPushButton>(screen, "m_update")->click();
    }
    ASSERT_EQ(screen.shown_serial(), 2) << error_text();
    field<QPushButton>(screen, "m_calc")->click();
    auto* found = field<widgets::data_grid>(screen, "SSDBGrid4");
    ASSERT_EQ(found->row_count(), 2);
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    auto pick_first = [&] {
        tabs->setCurrentIndex(2);
        for (int r = 0; r < found->row_count(); ++r)
            if (found->text(r, QStringLiteral("serial")).trimmed() == QLatin1String("1"))
                found->set_current(r, QStringLiteral("serial"));
        tabs->setCurrentIndex(0);
    };
    edit_cell(lines, 0, "quantity", QStringLiteral("9"));
    said.questions.clear();
    said.answers = {false};
    pick_first();
    EXPECT_EQ(said.questions.size(), 1);
    EXPECT_EQ(screen.shown_serial(), 2);
    EXPECT_EQ(lines->text(0, QStringLiteral("quantity")).trimmed(), QStringLiteral("9"));
    said.answers = {true};
    pick_first();
    EXPECT_EQ(screen.shown_serial(), 1);
}

TEST_P(sale_sanad_test, serial_numbers_of_a_line_and_treasury_documents) {
    // The serial dialog reads the line's lists and gives back what its rows hold.
    sales::serial_lists lists{QStringLiteral("S1;S2"), QStringLiteral(" ; "), QStringLiteral("1403/01/01;    /  /  "),
                              QStringLiteral("    /  /  ;    /  /  "), QStringLiteral(" ; "), QStringLiteral("1;1")};
    sales::sale_sanad_serial dialog(session, QStringLiteral("P1"), QStringLiteral("پيچ"), lists);
    auto* grid = field<widgets::data_grid>(dialog, "SSDBGrid1");
    ASSERT_EQ(grid->row_count(), 2);
    grid->set_current(0, QStringLiteral("in"));
    field(dialog, "mserial_in1")->setText(QStringLiteral("0100"));
    field(dialog, "mserial_in2")->setText(QStringLiteral("0105"));
    field<QPushButton>(dialog, "SSCommand3")->click();
    EXPECT_EQ(grid->current_row(), 1) << "each number moves the current row down; the fill stops at the last row";
    grid->set_current(0, QStringLiteral("in"));
    field<QPushButton>(dialog, "insert_row")->click();
    dialog.confirm();
    ASSERT_TRUE(dialog.written());
    EXPECT_EQ(dialog.written()->serial_in, QStringLiteral(" ;100;101"));
    EXPECT_EQ(dialog.written()->quantity_serial, QStringLiteral(" ;1;1"));
    EXPECT_EQ(said.notices.last(), QStringLiteral(" در اطلاعات فاكتور فروش ذخيره شد "));
    sales::sale_sanad_serial no_item(session, QString(), QString(), {});
    EXPECT_THROW(no_item.confirm(), refusal);

    // The remarks button opens the registered remarks' list editor and, once it has closed,
    // offers the remarks it saved.
    QStringList opened;
    screen_registry::add(QStringLiteral("list_sale_film"), [&](QWidget*) {
        opened << QStringLiteral("list_sale_film");
        auto* editor = new QDialog;
        QTimer::singleShot(0, editor, [this, editor] {
            conn().exec(QStringLiteral("INSERT INTO list_desc (company, code, explain) VALUES (1, 8, 'سالم')"));
            editor->accept();
        });
        return editor;
    });
    field<QPushButton>(dialog, "SSCommand9")->click();
    screen_registry::remove(QStringLiteral("list_sale_film"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("list_sale_film")});
    auto* remarks = dialog.findChild<widgets::grid_drop_down*>(QStringLiteral("film_DropDown"));
    ASSERT_NE(remarks, nullptr);
    ASSERT_EQ(remarks->rows().record_count(), 1);
    EXPECT_EQ(remarks->rows().value_at(0, 0).toString(), QStringLiteral("سالم"));
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();

    // The treasury list of an invoice with no settlement: empty, totals empty.
    masterdata_test::create_tables(conn(), {QStringLiteral("nagad_sanad"), QStringLiteral("nagad_bank")});
    sales::sale_nagad list(session, QStringLiteral("100"));
    EXPECT_EQ(field<widgets::data_grid>(list, "SSDBGrid1")->row_count(), 0);
    EXPECT_EQ(field<QLabel>(list, "sum_res")->text(), QString());
    // Its four document buttons show the treasury list's pictures 1 to 4 beside their captions.
    const std::pair<const char*, int> pictured[] = {
        {"SSDBCommand1", 1}, {"SSCommand3", 2}, {"SSCommand1", 3}, {"SSCommand2", 4}};
    for (const auto& [name, number] : pictured) {
        SCOPED_TRACE(name);
        auto* b = field<QPushButton>(list, name);
        EXPECT_EQ(b->property("image_list").toString(), QStringLiteral("nagad"));
        EXPECT_EQ(b->property("image_number").toInt(), number);
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_FALSE(b->text().isEmpty());
    }
}

// The search's two lists take their saved layouts again at each search and at the clear: a
// column resized on screen and not saved goes back to its saved width.
TEST_P(sale_sanad_test, the_search_lists_take_their_saved_layouts_again) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("100"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
    edit_cell(lines, 0, "quantity", QStringLiteral("3"));
    field<QPushButton>(screen, "m_update")->click();
    ASSERT_EQ(screen.shown_serial(), 1) << error_text();
    auto* found = field<widgets::data_grid>(screen, "SSDBGrid4");
    auto* found_lines = field<widgets::data_grid>(screen, "SSDBGrid7");
    const int serial = found->column_index(QStringLiteral("serial"));
    const int part = found_lines->column_index(QStringLiteral("part"));
    found->setColumnWidth(serial, 133);
    found->save_layout(QDir(folder.path()).filePath(QStringLiteral("sale_sanad3.grd")));
    found_lines->setColumnWidth(part, 141);
    found_lines->save_layout(QDir(folder.path()).filePath(QStringLiteral("sale_sanad6.grd")));
    found->setColumnWidth(serial, 47);
    field<QPushButton>(screen, "m_calc")->click();
    ASSERT_EQ(found->row_count(), 1) << error_text();
    EXPECT_EQ(found->columnWidth(serial), 133);
    found->setColumnWidth(serial, 47);
    found_lines->setColumnWidth(part, 47);
    field<QPushButton>(screen, "m_undo")->click();
    EXPECT_EQ(found->columnWidth(serial), 133);
    EXPECT_EQ(found_lines->columnWidth(part), 141);
}

// The return's treasury list takes the layout saved for it; the invoice's list does not, and the
// two name their buttons apart.
TEST_P(sale_sanad_test, the_returns_treasury_list_takes_its_saved_layout) {
    masterdata_test::create_tables(conn(), {QStringLiteral("nagad_sanad"), QStringLiteral("nagad_bank")});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    const sales::treasury_link returned{-1, 0};
    auto bank_width = [this](sales::sale_nagad& list) {
        auto* g = field<widgets::data_grid>(list, "SSDBGrid1");
        return g->columnWidth(g->column_index(QStringLiteral("bank")));
    };
    {
        sales::sale_nagad list(session, QStringLiteral("100"), nullptr, returned);
        auto* g = field<widgets::data_grid>(list, "SSDBGrid1");
        g->setColumnWidth(g->column_index(QStringLiteral("bank")), 251);
        g->save_layout(QDir(folder.path()).filePath(QStringLiteral("sale_return_nagad.grd")));
        g->save_layout(QDir(folder.path()).filePath(QStringLiteral("sale_nagad.grd")));
    }
    sales::sale_nagad list(session, QStringLiteral("100"), nullptr, returned);
    EXPECT_EQ(bank_width(list), 251);
    const QString invoice_file = QDir(folder.path()).filePath(QStringLiteral("sale_nagad.grd"));
    QFile saved(invoice_file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    sales::sale_nagad invoice_list(session, QStringLiteral("100"));
    EXPECT_NE(bank_width(invoice_list), 251);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before) << "an existing layout file is left as it is";
    saved.close();
    // Without a file the invoice's list writes its designed one, with the kind column last.
    ASSERT_TRUE(QFile::remove(invoice_file));
    {
        sales::sale_nagad fresh(session, QStringLiteral("100"));
        auto* g = field<widgets::data_grid>(fresh, "SSDBGrid1");
        ASSERT_EQ(g->column_count(), 9);
        EXPECT_EQ(g->column_index(QStringLiteral("no_sanad")), 8);
        EXPECT_EQ(g->column(QStringLiteral("no_sanad")).caption, QStringLiteral("no_sanad"));
    }
    EXPECT_TRUE(QFile::exists(invoice_file));
    EXPECT_EQ(field<widgets::data_grid>(list, "SSDBGrid1")->column_index(QStringLiteral("no_sanad")), -1);
    for (const auto& [button, on_return, on_invoice] :
         {std::tuple{"SSCommand3", "دريافت نقدي", "پرداخت نقدي"}, std::tuple{"SSDBCommand1", "پرداخت نقدي", "دريافت نقدي"},
          std::tuple{"SSCommand2", "دريافت چك", "پرداخت چك"}, std::tuple{"SSCommand1", "پرداخت چك", "دريافت چك"}}) {
        EXPECT_EQ(field<QPushButton>(list, button)->text(), QString::fromUtf8(on_return)) << button;
        EXPECT_EQ(field<QPushButton>(invoice_list, button)->text(), QString::fromUtf8(on_invoice)) << button;
    }
}

// The treasury list's two totals stand under the paid and received columns, 10 twips below the
// grid, and follow a column as it is resized.
TEST_P(sale_sanad_test, the_treasury_lists_totals_stand_under_their_columns) {
    masterdata_test::create_tables(conn(), {QStringLiteral("nagad_sanad"), QStringLiteral("nagad_bank")});
    sales::sale_nagad list(session, QStringLiteral("100"), nullptr, sales::treasury_link{-1, 0});
    list.resize(1000, 500);
    list.show();
    QApplication::processEvents();
    auto* g = field<widgets::data_grid>(list, "SSDBGrid1");
    QHeaderView* h = g->horizontalHeader();
    for (const int width : {0, 200}) {
        if (width) h->resizeSection(g->column_index(QStringLiteral("sum_pay")), width);
        QApplication::processEvents();
        for (const char* column : {"sum_pay", "sum_res"}) {
            SCOPED_TRACE(std::string(column) + " " + std::to_string(width));
            auto* total = field<QLabel>(list, column);
            ASSERT_TRUE(total->isVisible());
            const int logical = g->column_index(QString::fromLatin1(column));
            const QPoint corner = total->mapTo(&list, QPoint(0, 0));
            EXPECT_EQ(corner.x(), g->viewport()->mapTo(&list, QPoint(0, 0)).x() + h->sectionViewportPosition(logical));
            EXPECT_EQ(total->width(), h->sectionSize(logical) + 1);
            EXPECT_EQ(corner.y(), g->mapTo(&list, QPoint(0, g->height())).y() + 1);
        }
    }
}

// The side buttons open their screens on the item of the line that has the focus, handed to the
// screen opened; the item file only for a user who may define items, the buyer's account under
// its report right. The treasury list opens beside the invoice and blocks nothing.
TEST_P(sale_sanad_test, side_buttons_open_on_the_current_line_and_the_treasury_list_blocks_nothing) {
    masterdata_test::create_tables(conn(), {QStringLiteral("carbar_report"), QStringLiteral("nagad_sanad"),
                                            QStringLiteral("nagad_bank")});
    // The item cardex's right is asked for letter for letter: spelled with the other kaf it is
    // another report's.
    conn().exec(QStringLiteral("INSERT INTO carbar_report (company, serial, name_report, name_latin) "
                               "VALUES (1, 1, 'کاردکس فروش کالا', 'sale')"));
    QStringList opened;
    QList<QVariant> keys;
    for (const QString& name : {QStringLiteral("sale_cardex_part"), QStringLiteral("stock_part"),
                               QStringLiteral("stock_inv_stock"), QStringLiteral("sale_hasab_person")})
        screen_registry::add_keyed(name, [&opened, &keys, name](QWidget*, const QVariant& key) {
            opened << name;
            keys << key;
            auto* w = new QWidget;
            w->setObjectName(name + QStringLiteral("_stub"));
            return w;
        });

    sales::sale_sanad screen(session);
    new_invoice(screen, QStringLiteral("100"));
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    edit_cell(lines, 0, "part", QStringLiteral("P1"));
    edit_cell(lines, 1, "part", QStringLiteral("P2"));
    lines->set_current(1, QStringLiteral("part"));

    field<QPushButton>(screen, "SSCommand3")->click();
    EXPECT_TRUE(opened.isEmpty()) << "no right to define items";
    session.rights << QStringLiteral("MENU_STOCK_BASE");
    {
        const QStringList before_click = said.messages + said.notices;
        field<QPushButton>(screen, "m_cardex")->click();
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ((said.messages + said.notices).mid(before_click.size()),
                  QStringList{QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ")});
    }
    conn().exec(QStringLiteral("INSERT INTO carbar_report (company, serial, name_report, name_latin) "
                               "VALUES (1, 1, 'كاردكس فروش كالا', 'sale')"));
    for (const char* button : {"SSCommand3", "m_cardex", "inv_stock"}) field<QPushButton>(screen, button)->click();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("stock_part"), QStringLiteral("sale_cardex_part"),
                                   QStringLiteral("stock_inv_stock")}));
    for (const QVariant& key : keys) EXPECT_EQ(key.toString(), QStringLiteral("P2"));
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();

    // The voucher and stock slip buttons of an invoice that has neither say so.
    session.rights << QStringLiteral("MENU_AMKAN_ROYAT");
    for (const auto& [button, text] :
         {std::pair{"SSCommand6", QStringLiteral(" سند حسابداري اين سند هنوز صادر نشده است ")},
          std::pair{"SSCommand17", QStringLiteral(" حواله انبار اين سند هنوز صادر نشده است ")}}) {
        const QStringList before_click = said.messages + said.notices;
        field<QPushButton>(screen, button)->click();
        EXPECT_EQ((said.messages + said.notices).mid(before_click.size()), QStringList{text}) << button;
    }

    // The buyer's account opens on the buyer for a user who holds its report right.
    opened.clear();
    keys.clear();
    const QStringList before = said.messages + said.notices;
    field<QPushButton>(screen, "calc_amount")->click();
    EXPECT_TRUE(opened.isEmpty());
    const QStringList refused = (said.messages + said.notices).mid(before.size());
    EXPECT_EQ(refused, QStringList{
        QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ")});
    conn().exec(QStringLiteral("INSERT INTO carbar_report (company, serial, name_report, name_latin) "
                               "VALUES (1, 1, 'حسابداري اشخاص', 'sale')"));
    field<QPushButton>(screen, "calc_amount")->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("sale_hasab_person")});
    EXPECT_EQ(keys.value(0).toString(), QStringLiteral("1001"));
    QList<QPointer<QWidget>> stubs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().endsWith(QStringLiteral("_stub"))) stubs << w;
    for (const QPointer<QWidget>& w : stubs) delete w.data();
    for (const char* name : {"sale_cardex_part", "stock_part", "stock_inv_stock", "sale_hasab_person"})
        screen_registry::remove(QString::fromLatin1(name));

    // The treasury list is a window of its own beside the invoice, not a modal dialog.
    bool modal = false;
    QTimer::singleShot(0, [&modal] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            modal = true;
            dialog->close();
        }
    });
    field<QPushButton>(screen, "m_pos")->click();
    QApplication::processEvents();
    EXPECT_FALSE(modal);
    QWidget* list = find_open_screen(QStringLiteral("sale_nagad"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->shows_position());
    // Asked again while it is open, the same list comes to the front, showing the documents of
    // the invoice on the screen now.
    EXPECT_EQ(list->findChild<QLineEdit*>(QStringLiteral("mfactor"))->text(), QStringLiteral("100"));
    field(screen, "mfactor")->setText(QStringLiteral("101"));
    field<QPushButton>(screen, "m_pos")->click();
    EXPECT_EQ(find_open_screen(QStringLiteral("sale_nagad")), list);
    EXPECT_EQ(list->findChild<QLineEdit*>(QStringLiteral("mfactor"))->text(), QStringLiteral("101"));
    delete list;
}

// Agents 2 to 4 are stored as chosen, on a new invoice and on a stored one that had none; an
// emptied agent is stored as nothing, whatever its code box still holds.
TEST_P(sale_sanad_test, agents_two_to_four_are_stored_as_chosen) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, company) VALUES "
                               "('3001', 'كاظمي', 'حسن', '', 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (person, company, no_sanad) VALUES ('3001', 1, 1)"));
    const char* lists[] = {"person_sale_list2", "person_sale_list3", "person_sale_list4"};
    auto stored = [&](qint64 serial) {
        const db::row_set r = conn().query(
            QStringLiteral("SELECT person_sale2, person_sale3, person_sale4 FROM sale_book WHERE serial = ?"), {serial});
        QStringList out;
        for (int i = 0; i < 3; ++i) out << r.value_at(0, i).toString().trimmed();
        return out;
    };
    {
        sales::sale_sanad screen(session);
        widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
        for (const QString& factor : {QStringLiteral("100"), QStringLiteral("101")}) {
            new_invoice(screen, factor);
            for (const char* l : lists) {
                auto* c = field<widgets::lookup_combo>(screen, l);
                c->setEditText(QString());
                EXPECT_TRUE(c->leave()) << l;
            }
            if (factor == u"100") {
                choose(screen, "person_sale_list2", QStringLiteral("احمدي"));
                choose(screen, "person_sale_list3", QStringLiteral("كاظمي"));
                choose(screen, "person_sale_list4", QStringLiteral("احمدي"));
            }
            edit_cell(lines, 0, "part", QStringLiteral("P1"));
            edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
            edit_cell(lines, 0, "quantity", QStringLiteral("1"));
            said.answers = {true, true, true};
            field<QPushButton>(screen, "m_update")->click();
            ASSERT_TRUE(said.errors.isEmpty()) << error_text();
            ASSERT_FALSE(screen.adding()) << said.messages.join(QStringLiteral(" | ")).toStdString();
        }
    }
    EXPECT_EQ(stored(1), (QStringList{QStringLiteral("2001"), QStringLiteral("3001"), QStringLiteral("2001")}));
    {
        // Shown again by a screen that opens the invoice afresh, and saved again unchanged.
        sales::sale_sanad again(session, 1);
        EXPECT_EQ(field<widgets::lookup_combo>(again, "person_sale_list3")->currentText(), QStringLiteral("كاظمي حسن"));
        EXPECT_EQ(field(again, "mperson_code_sale3")->text(), QStringLiteral("3001"));
        field(again, "mname_driver")->setText(QStringLiteral("كريمي"));
        said.answers = {true, true, true};
        field<QPushButton>(again, "m_update")->click();
        ASSERT_TRUE(said.errors.isEmpty()) << error_text();
        EXPECT_EQ(stored(1), (QStringList{QStringLiteral("2001"), QStringLiteral("3001"), QStringLiteral("2001")}));
        // Emptied by the clerk.
        for (const char* l : lists) {
            auto* c = field<widgets::lookup_combo>(again, l);
            c->setEditText(QString());
            EXPECT_TRUE(c->leave()) << l;
        }
        said.answers = {true, true, true};
        field<QPushButton>(again, "m_update")->click();
        ASSERT_TRUE(said.errors.isEmpty()) << error_text();
        EXPECT_EQ(stored(1), (QStringList{QString(), QString(), QString()}));
    }
    // Chosen now on a stored invoice that had none (its agents emptied when it was typed).
    EXPECT_EQ(stored(2), (QStringList{QString(), QString(), QString()}));
    sales::sale_sanad second(session, 2);
    EXPECT_TRUE(field<widgets::lookup_combo>(second, "person_sale_list2")->currentText().isEmpty());
    choose(second, "person_sale_list2", QStringLiteral("كاظمي"));
    choose(second, "person_sale_list4", QStringLiteral("كاظمي"));
    said.answers = {true, true, true};
    field<QPushButton>(second, "m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
    EXPECT_EQ(stored(2), (QStringList{QStringLiteral("3001"), QString(), QStringLiteral("3001")}));
}

// The taxpayer combos show exactly what the invoice stores: nothing when blank, a value their
// lists no longer hold shown and kept; the choice of the invoice shown before never stays behind
// to be saved into this one.
TEST_P(sale_sanad_test, the_taxpayer_combos_show_exactly_the_stored_choice) {
    struct choice {
        const char* combo;
        const char* column;
        QString chosen;    // on the first invoice
        QString unlisted;  // stored on the third
        QString saved_blank;  // what the full save writes for a blank on the second
    } const choices[] = {
        {"Mins", "ins", QStringLiteral("اصلي"), QStringLiteral("موضوع قديمي"), QString()},
        {"minp", "inp", QStringLiteral("الگوي اول"), QStringLiteral("الگوي قديمي"), QString()},
        {"minty", "inty", QStringLiteral("نوع اول"), QStringLiteral("نوع قديمي"), QString()},
        {"mtasviyeh", "tasviyeh", QStringLiteral("1- نقد"), QStringLiteral("3- قديمي"), QString()},
        // An invoice without a type is saved as the plain sale.
        {"min_out", "in_out", QStringLiteral("فروش نقدي"), QStringLiteral("فروش قديمي"), QStringLiteral("فروش")},
    };
    conn().exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES (2, 'فروش نقدي', 1)"));
    sales::sale_sanad screen(session);
    widgets::data_grid* lines = field<widgets::data_grid>(screen, "SSDBGrid1");
    for (const QString& factor : {QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("102")}) {
        new_invoice(screen, factor);
        for (const choice& c : choices) {
            auto* box = field<QComboBox>(screen, c.combo);
            box->setCurrentIndex(box->findText(c.chosen));
            ASSERT_EQ(box->currentText(), c.chosen) << c.combo;
        }
        edit_cell(lines, 0, "part", QStringLiteral("P1"));
        edit_cell(lines, 0, "part_name", QStringLiteral("پيچ"));
        edit_cell(lines, 0, "quantity", QStringLiteral("1"));
        said.answers = {true, true, true};
        field<QPushButton>(screen, "m_update")->click();
        ASSERT_TRUE(said.errors.isEmpty()) << error_text();
        ASSERT_FALSE(screen.adding()) << said.messages.join(QStringLiteral(" | ")).toStdString();
    }
    auto stored = [&](const choice& c, qint64 serial) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM sale_book WHERE serial = ?").arg(QLatin1String(c.column)), {serial})
            .toString()
            .trimmed();
    };
    for (const char* save : {"m_update", "SSCommand1"}) {
        SCOPED_TRACE(save);
        for (const choice& c : choices) {
            conn().exec(QStringLiteral("UPDATE sale_book SET %1 = '' WHERE serial = 2").arg(QLatin1String(c.column)));
            conn().exec(QStringLiteral("UPDATE sale_book SET %1 = ? WHERE serial = 3").arg(QLatin1String(c.column)),
                        {c.unlisted});
        }
        for (const qint64 serial : {qint64(2), qint64(3)}) {
            SCOPED_TRACE(serial);
            field<QPushButton>(screen, "m_first")->click();
            ASSERT_EQ(screen.shown_serial(), 1);
            for (const choice& c : choices) ASSERT_EQ(field<QComboBox>(screen, c.combo)->currentText(), c.chosen);
            for (qint64 at = 1; at < serial; ++at) field<QPushButton>(screen, "m_next")->click();
            ASSERT_EQ(screen.shown_serial(), serial);
            const auto expected = [&](const choice& c) { return serial == 2 ? QString() : c.unlisted; };
            for (const choice& c : choices)
                EXPECT_EQ(field<QComboBox>(screen, c.combo)->currentText(), expected(c)) << c.combo;
            field(screen, "mname_driver")->setText(QStringLiteral("كريمي"));
            said.answers = {true, true, true};
            field<QPushButton>(screen, save)->click();
            ASSERT_TRUE(said.errors.isEmpty()) << error_text();
            const bool full_save = QLatin1String(save) == QLatin1String("m_update");
            for (const choice& c : choices)
                EXPECT_EQ(stored(c, serial), serial == 2 && full_save ? c.saved_blank : expected(c)) << c.column;
        }
    }
}

// The finalise button reads the company's setting as it is pressed: a change made in the sales
// settings after the invoice screen opened holds, and without a settings row nothing opens.
TEST_P(sale_sanad_test, the_final_button_follows_the_setting_as_it_stands_when_pressed) {
    QStringList opened;
    for (const QString& name : {QStringLiteral("sale_final"), QStringLiteral("sale_final_number")})
        screen_registry::add(name, [&opened, name](QWidget*) {
            opened << name;
            auto* w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setObjectName(name);
            return w;
        });
    conn().exec(QStringLiteral("UPDATE sale_setup SET final_by_date = 0 WHERE company = 1"));
    sales::sale_sanad screen(session);
    field<QPushButton>(screen, "final")->click();
    conn().exec(QStringLiteral("UPDATE sale_setup SET final_by_date = 1 WHERE company = 1"));
    field<QPushButton>(screen, "final")->click();
    conn().exec(QStringLiteral("DELETE FROM sale_setup WHERE company = 1"));
    field<QPushButton>(screen, "final")->click();
    for (const QString& name : {QStringLiteral("sale_final"), QStringLiteral("sale_final_number")}) {
        screen_registry::remove(name);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name) w->close();
    }
    EXPECT_EQ(opened, (QStringList{QStringLiteral("sale_final"), QStringLiteral("sale_final_number")}));
    ASSERT_TRUE(said.errors.isEmpty()) << error_text();
}
