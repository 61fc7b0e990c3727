// The print command of the pro-forma screen: a pro-forma saved and shown on the screen prints on
// every pro-forma layout declared to the print command, each in its own preview, and the preview's
// document goes to a PDF file.
#include <map>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "../documents/sale_proforma_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/print_layouts.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/report/recording_target.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "printing/proforma_forms.h"
#include "sales/sale_proforma_serial_print.h"
#include "sales/sale_sanad_pish.h"
#include "grid_typing.h"
#include "test_db.h"

namespace {

class proforma_screen_print : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        proforma_test::prepare_company(conn());
        conn().exec(QStringLiteral("UPDATE sale_add_menus SET no_add = 1"));  // the tax adds to the total
        masterdata_test::create_tables(conn(), {QStringLiteral("company"), QStringLiteral("file_person_tel"),
                                                QStringLiteral("hasab_tayid"), QStringLiteral("printer_driver")});
        conn().exec(QStringLiteral("INSERT INTO company (serial, name, description1) VALUES (1, 'ش', 'شركت فروشنده')"));
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.today = QStringLiteral("1403/05/20");
        session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    }
    session_state session;
    scripted_prompts said;
};

report::report_preview* preview_named(const QString& layout) {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<report::report_preview*>(w); p && p->objectName() == layout) return p;
    return nullptr;
}

// The text each control of a layout drew (a box draws its frame first, with no text).
std::map<QString, QString> drawn(const report::report_document& doc) {
    std::map<QString, QString> out;
    for (const auto& it : report::record(doc))
        if (!it.text.trimmed().isEmpty()) out[it.name] = it.text.trimmed();
    return out;
}

}  // namespace

TEST_P(proforma_screen_print, prints_what_the_screen_shows_with_each_lines_share_of_the_discount) {
    // A discount-type deduction of 300 over lines of 1,000 and 2,000: shares 100 and 200.
    conn().exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, arzesh, takhfif, no_add, company) "
                               "VALUES ('2', 'تخفيف', 0, 1, 0, 1)"));
    sales::sale_proforma p = proforma_test::sample(1);
    sales::sale_invoice_addition discount;
    discount.serial = QStringLiteral("2");
    discount.name = QStringLiteral("تخفيف");
    discount.amount = core::money::from_rials(-300);
    discount.takhfif = 1;
    p.document.additions.push_back(discount);
    proforma_test::save_new(conn(), p);
    session_state& current = current_session();
    const session_state kept = current;
    current.conn = &conn();
    current.company = 1;
    current.layout_print_folder.clear();
    current.program_folder.clear();
    printing::register_proforma_prints();
    sales::sale_sanad_pish screen(session);
    ASSERT_EQ(screen.shown_serial(), 1);
    const QString layout = QStringLiteral("sale_sanad_pish_num13_REP");

    auto print = [&] {
        EXPECT_TRUE(printing::show_proforma_layout(layout, &screen));
        report::report_preview* preview = preview_named(layout);
        if (!preview) {
            ADD_FAILURE() << said.errors.join(u' ').toStdString();
            return std::map<QString, QString>{};
        }
        auto texts = drawn(preview->document());
        preview->close();
        delete preview;
        return texts;
    };
    // The preview stands at the top-left corner, 11,700 by 7,860 twips at the zoom of 12.
    current.zoom = 12;
    ASSERT_TRUE(printing::show_proforma_layout(layout, &screen));
    report::report_preview* shown = preview_named(layout);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pos(), QPoint(0, 0));
    EXPECT_EQ(shown->size(), QSize(qRound(11700 * 1.12 / 15), qRound(7860 * 1.12 / 15)));
    shown->close();
    delete shown;
    current.zoom = 0;
    auto texts = print();
    EXPECT_EQ(texts[QStringLiteral("takhfif1")], QStringLiteral("100"));
    EXPECT_EQ(texts[QStringLiteral("amount11")], QStringLiteral("900"));
    EXPECT_EQ(texts[QStringLiteral("takhfif2")], QStringLiteral("200"));
    EXPECT_EQ(texts[QStringLiteral("amount21")], QStringLiteral("1,800"));
    EXPECT_EQ(texts[QStringLiteral("Mfactor")], QStringLiteral("1"));

    // An edit not yet saved prints as the screen shows it: the first line now 4 × 1,000, its share
    // of the 300 now 200 of 6,000.
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    test_db::edit_cell(lines, 0, "quantity", QStringLiteral("4"));
    ASSERT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("4000"));
    emit lines->left();
    texts = print();
    EXPECT_EQ(texts[QStringLiteral("amount1")], QStringLiteral("4,000"));
    EXPECT_EQ(texts[QStringLiteral("takhfif1")], QStringLiteral("200"));
    EXPECT_EQ(texts[QStringLiteral("takhfif2")], QStringLiteral("100"));
    // The number is the text of the number box, as it stands before a save too.
    screen.findChild<QLineEdit*>(QStringLiteral("mserial"))->setText(QStringLiteral(" 0 "));
    texts = print();
    EXPECT_EQ(texts[QStringLiteral("Mfactor")], QStringLiteral("0"));
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(u' ').toStdString();
    current = kept;
}

TEST_P(proforma_screen_print, a_saved_pro_forma_prints_on_every_layout_in_preview_and_to_pdf) {
    proforma_test::save_new(conn(), proforma_test::sample(1));
    session_state& current = current_session();
    const session_state kept = current;
    current.conn = &conn();
    current.company = 1;
    current.fiscal_year = 1403;
    current.layout_print_folder.clear();
    current.program_folder.clear();

    sales::sale_sanad_pish screen(session);
    ASSERT_EQ(screen.shown_serial(), 1);
    const QString final_sum = screen.findChild<QLabel*>(QStringLiteral("sum_final"))->text().trimmed();
    ASSERT_FALSE(final_sum.isEmpty());
    printing::register_proforma_prints();
    const QStringList layouts = printing::proforma_layout_names();
    EXPECT_EQ(layouts.size(), 36);
    QTemporaryDir folder;
    for (const QString& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        ASSERT_TRUE(print_layouts::show(layout, &screen));
        report::report_preview* preview = preview_named(layout);
        ASSERT_NE(preview, nullptr) << said.errors.join(u' ').toStdString();
        EXPECT_GE(preview->page_count(), 1);
        QStringList texts;
        for (const auto& it : report::record(preview->document())) texts << it.text;
        // The pro-forma's final total, except on the shipping order, which carries no prices, on
        // formats 2 to 5, which add the additions to the lines' total themselves, and on format
        // 9's extra sheets, which print the lines' total.
        if (!layout.contains(QRegularExpression(QStringLiteral("num(8|10|11)_"))) &&
            !layout.contains(QRegularExpression(QStringLiteral("num[2-5]_")))) {
            EXPECT_TRUE(texts.contains(final_sum)) << texts.join(u'|').toStdString();
        }
        const QString pdf = folder.filePath(layout + QStringLiteral(".pdf"));
        ASSERT_TRUE(report::export_pdf(preview->document(), pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        preview->close();
        delete preview;
    }
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(u' ').toStdString();
    current = kept;
}

TEST_P(proforma_screen_print, the_listed_pro_formas_print_one_after_another_in_the_form_numbers_layouts) {
    for (int seed = 1; seed <= 3; ++seed) proforma_test::save_new(conn(), proforma_test::sample(seed));
    session_state& current = current_session();
    const session_state kept = current;
    current.conn = &conn();
    current.company = 1;
    printing::register_proforma_prints();
    // The layouts each pro-forma printed in, in order, with the real rendering but no printer.
    const auto real = sales::serial_proforma_print().print;
    QStringList printed;
    sales::serial_proforma_print().print = [&](QWidget& shown, int form, const std::function<bool(const QString&)>&) {
        auto& screen = dynamic_cast<sales::sale_sanad_pish&>(shown);
        printed << QString::number(screen.shown_serial()) + u':' +
                       printing::proforma_serial_layouts(form, false, false).join(u',');
        sales::direct_print_outcome out;
        for (const QString& l : printing::proforma_serial_layouts(form, false, false))
            if (!print_layouts::has(l)) out.missing << l;
        return out;
    };
    sales::sale_sanad_pish screen(session);
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    ASSERT_EQ(screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"))->row_count(), 3);
    auto* form = screen.findChild<QLineEdit*>(QStringLiteral("form_factor"));

    form->setText(QStringLiteral("7"));
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand16"))->click();
    EXPECT_EQ(printed, (QStringList{QStringLiteral("1:sale_sanad_pish_num8_REP,sale_sanad_pish_num7_REP"),
                                    QStringLiteral("2:sale_sanad_pish_num8_REP,sale_sanad_pish_num7_REP"),
                                    QStringLiteral("3:sale_sanad_pish_num8_REP,sale_sanad_pish_num7_REP")}));
    EXPECT_TRUE(said.notices.isEmpty()) << said.notices.join(u'|').toStdString();

    // Format 9 adds its two extra sheets.
    printed.clear();
    form->setText(QStringLiteral("9"));
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand16"))->click();
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[0],
              QStringLiteral("1:sale_sanad_pish_num9_REP,sale_sanad_pish_num10_REP,sale_sanad_pish_num11_REP"));
    EXPECT_TRUE(said.notices.isEmpty()) << said.notices.join(u'|').toStdString();

    // A form number the serial print does not know prints nothing; a no prints nothing either.
    printed.clear();
    form->setText(QStringLiteral("12"));
    said.answers = {true};
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand16"))->click();
    EXPECT_EQ(printed, (QStringList{QStringLiteral("1:"), QStringLiteral("2:"), QStringLiteral("3:")}));
    printed.clear();
    said.answers = {false};
    screen.findChild<QPushButton*>(QStringLiteral("SSCommand16"))->click();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(u' ').toStdString();
    sales::serial_proforma_print().print = real;
    current = kept;
}

TEST_P(proforma_screen_print, the_serial_print_asks_before_printing_a_pro_forma_a_sheet_cannot_hold) {
    // Sixteen lines: format 9's extra sheets hold fourteen.
    sales::sale_proforma p = proforma_test::sample(1);
    while (p.document.lines.size() < 16) p.document.lines.push_back(p.document.lines.front());
    for (size_t i = 0; i < p.document.lines.size(); ++i) p.document.lines[i].radif = int(i) + 1;
    proforma_test::save_new(conn(), p);
    session_state& current = current_session();
    const session_state kept = current;
    current.conn = &conn();
    current.company = 1;
    printing::register_proforma_prints();
    sales::sale_sanad_pish screen(session);
    ASSERT_EQ(screen.shown_serial(), 1);
    QStringList warnings;
    const sales::direct_print_outcome out = sales::serial_proforma_print().print(screen, 9, [&](const QString& w) {
        warnings << w;
        return false;
    });
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("16"))) << warnings.front().toStdString();
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("14"))) << warnings.front().toStdString();
    EXPECT_TRUE(out.error.isEmpty());
    current = kept;
}

ZAVLIN_BOTH_BACKENDS(proforma_screen_print);
