// The form-54 family (the barcode pages of form 54, the international-code pages of form 55, each
// with two continuation pages), rendered to the recording target: boxes and texts of sampled
// controls, slot texts, totals, page counts, nothing outside the paper; and the first page of
// form 54 against its kept picture.
#include "printing/invoice_family_forms.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "invoice_print_fixture.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_exports.h"
#include "printing/invoice_printer.h"

namespace {

using print_test::printed;

QString t(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Items P0 and P1 carry a barcode and an international code with blanks around them; P2 has
// neither.
void give_codes(db::connection& c) {
    c.exec(QStringLiteral("UPDATE stock_part SET barcode = ?, number_latin = ? WHERE number = ? AND company = 1"),
           {QStringLiteral(" 6260001 "), QStringLiteral(" INT-A "), QStringLiteral("P0")});
    c.exec(QStringLiteral("UPDATE stock_part SET barcode = ?, number_latin = ? WHERE number = ? AND company = 1"),
           {QStringLiteral("6260002"), QStringLiteral("INT-B"), QStringLiteral("P1")});
}

class invoice_family_forms : public print_test::invoice_print_case {
protected:
    void SetUp() override {
        invoice_print_case::SetUp();
        give_codes(conn());
    }
};

// The box of a control relative to the title `Label42`, with its size: the frame a bordered box
// draws, else its text.
const report::recorded_item* drawn_box(const printed& p, const QString& name) {
    for (const auto& it : p.items)
        if (it.page == 1 && it.kind != report::item_kind::text && it.name.compare(name, Qt::CaseInsensitive) == 0)
            return &it;
    return p.find(1, name);
}
QRectF relative_box(const printed& p, const QString& name) {
    const auto* a = drawn_box(p, name);
    const auto* o = drawn_box(p, QStringLiteral("Label42"));
    if (!a || !o) return {};
    return QRectF(a->box.left() - o->box.left(), a->box.top() - o->box.top(), a->box.width(), a->box.height());
}

struct sample {
    const char* name;
    int left, top, width, height;  // twips, from the title's top left corner
    const char* text;              // nullptr: not checked
};

struct page_case {
    const char* layout;
    int lines;  // the invoice printed: its lines end on this page
    const char* first_row;
    const char* code1;  // the item-code cell of slot 1
    std::vector<sample> controls;
};

const std::vector<page_case>& cases() {
    static const std::vector<page_case> c = {
        {"sale_sanad_num54_REP", 4, "1", "6260002",
         {{"Label41", 1665 - 6045, 510 - 345, 840, 350, ": فاكتور"},
          {"mperson1", 10519 - 6045, 1400 - 345, 4144, 350, "شركت نمونه فروش"},
          {"Field465", 14435 - 6045, 4050 - 345, 1149, 850, "كد كالا"},
          {"Field328", 0, 0, 0, 0, "بهاي واحد ريال"},
          {"part_name1", 10870 - 6045, 4945 - 345, 3540, 330, "كالاي شماره 1"},
          {"sum_col_title", 7630 - 6045, 8385 - 345, 8450, 450, "جمع كل"},
          {"money", 140 - 6045, 8925 - 345, 8200, 561, nullptr},
          {"page2", 0, 0, 0, 0, "شرايط پرداخت "},
          {"Label29", 4035 - 6045, 10080 - 345, 1611, 285, "مهر و امضاء خريدار "}}},
        {"sale_sanad_num55_REP", 4, "1", "INT-B",
         {{"Field465", 14435 - 6045, 4050 - 345, 1149, 850, "كد كالا"},
          {"mcode2", 0, 0, 0, 0, "422222222222"},
          {"sum_col_title", 7630 - 6045, 8385 - 345, 8450, 450, "جمع كل"},
          {"Label28", 9975 - 6045, 10110 - 345, 1893, 285, "مهر و امضاء فروشنده "}}},
        {"sale_sanad_num54_2_REP", 14, "11", "",
         {{"page", 7590 - 6045, 945 - 345, 1125, 330, "صفحه 2"},
          {"Field479", 0, 0, 0, 0, "مبلغ كل بعلاوه جمع ماليات و عوارض"},
          {"Label28", 5085 - 6045, 10230 - 345, 1893, 285, "مهر و امضاء فروشنده "}}},
        {"sale_sanad_num54_3_REP", 24, "21", "6260001",
         {{"page", 7590 - 6045, 945 - 345, 1125, 330, "صفحه 3"}, {"page7", 0, 0, 0, 0, "توضيحات "}}},
        {"sale_sanad_num55_2_REP", 14, "11", "", {{"page", 7590 - 6045, 945 - 345, 1125, 330, "صفحه 2"}}},
        {"sale_sanad_num55_3_REP", 24, "21", "INT-A", {{"page", 7590 - 6045, 945 - 345, 1125, 330, "صفحه 3"}}},
    };
    return c;
}

}  // namespace

TEST_P(invoice_family_forms, every_page_prints_its_controls_at_their_places_and_fits_its_paper) {
    for (const page_case& c : cases()) {
        SCOPED_TRACE(c.layout);
        const QString layout = QString::fromLatin1(c.layout);
        const auto d = print_test::sample_invoice(c.lines);
        const printed p = render(layout, d);
        ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        EXPECT_EQ(p.text(1, QStringLiteral("Label42")), t("صورتحساب فروش كالا و خدمات"));
        for (const sample& s : c.controls) {
            const QString name = QString::fromLatin1(s.name);
            if (s.width > 0) EXPECT_EQ(relative_box(p, name), QRectF(s.left, s.top, s.width, s.height)) << s.name;
            if (s.text) EXPECT_EQ(p.text(1, name), t(s.text)) << s.name;
        }
        // The page's first line: its number in the invoice, its code; later slots blank.
        EXPECT_EQ(p.text(1, QStringLiteral("radif1")), QString::fromLatin1(c.first_row));
        EXPECT_EQ(p.text(1, QStringLiteral("part1")), QString::fromLatin1(c.code1));
        EXPECT_EQ(p.text(1, QStringLiteral("vaheed1")), t("عدد"));
        EXPECT_TRUE(p.text(1, QStringLiteral("radif5")).isEmpty());
        EXPECT_EQ(p.text(1, QStringLiteral("sum25")), QStringLiteral(" "));  // a blank slot keeps the tax cell's blank
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col_title")), t("جمع كل"));
        EXPECT_TRUE(p.shown(1, QStringLiteral("page3")));
        EXPECT_EQ(p.text(1, QStringLiteral("sum_col_col1")), d.sum_final.format(true));
        // Only the first page of form 54 spells out the total; no page has the tax-id row.
        EXPECT_EQ(p.shown(1, QStringLiteral("money")), layout == QStringLiteral("sale_sanad_num54_REP"));
        EXPECT_FALSE(p.shown(1, QStringLiteral("taxid")));
        EXPECT_TRUE(printing::invoice_overflow_warning(layout, d).isEmpty());
    }
}

TEST_P(invoice_family_forms, the_chooser_prints_three_pages_with_page_sums_until_the_lines_end) {
    for (int variant : {2, 3}) {
        SCOPED_TRACE(variant);
        const auto d = print_test::sample_invoice(21);
        const printed p = render_form(54, d, variant);
        ASSERT_EQ(p.pages, 3) << p.dump().toStdString();
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        for (int page : {1, 2}) {
            EXPECT_EQ(p.text(page, QStringLiteral("sum_col_title")), t("جمع صفحه")) << page;
            EXPECT_FALSE(p.shown(page, QStringLiteral("page3"))) << page;
            EXPECT_FALSE(p.shown(page, QStringLiteral("attach"))) << page;
        }
        // Page 1 sums its ten printed lines: amounts i² × 1,000 for i 1 to 10, five discounts of 100.
        EXPECT_EQ(p.text(1, QStringLiteral("sum1")), t("385,000"));
        EXPECT_EQ(p.text(2, QStringLiteral("radif10")), t("20"));
        EXPECT_EQ(p.text(3, QStringLiteral("radif1")), t("21"));
        EXPECT_TRUE(p.text(3, QStringLiteral("radif2")).isEmpty());
        EXPECT_EQ(p.text(3, QStringLiteral("sum_col_title")), t("جمع كل"));
        EXPECT_EQ(p.text(3, QStringLiteral("sum1")), d.sum_amount.format(true));
        EXPECT_TRUE(p.shown(3, QStringLiteral("page3")));
        EXPECT_EQ(p.text(3, QStringLiteral("part1")), variant == 2 ? t("6260001") : t("INT-A"));
    }
    EXPECT_EQ(render_form(54, print_test::sample_invoice(11), 2).pages, 2);
    EXPECT_EQ(render_form(54, print_test::sample_invoice(10), 3).pages, 1);
    // Form 53's third answer prints the barcode page alone: the first ten lines with their sums.
    const printed alone = render_form(53, print_test::sample_invoice(15), 3);
    ASSERT_EQ(alone.pages, 1);
    EXPECT_EQ(alone.text(1, QStringLiteral("radif10")), t("10"));
    EXPECT_EQ(alone.text(1, QStringLiteral("sum_col_title")), t("جمع صفحه"));
    EXPECT_EQ(alone.text(1, QStringLiteral("sum1")), t("385,000"));
}

TEST_P(invoice_family_forms, a_slot_prints_its_discounts_net_tax_and_total_and_the_words_spell_the_page) {
    auto d = print_test::sample_invoice(3);
    auto& l = d.invoice.lines[0];
    l.amount = core::money::from_rials(1000000);
    l.takhfif = core::money::from_rials(50000);
    l.takhfif_s = core::money::from_rials(20000);
    l.sample1 = core::money::from_rials(30000);
    l.sum_arzesh = core::money::from_rials(81000);
    l.quantity = core::quantity::from_units(2250000);
    l.part_name = QString(15, u'ا') + QString(60, u'ب');
    d.invoice.lines[1].part = QStringLiteral("P9");  // an item the master does not hold
    const printed p = render(QStringLiteral("sale_sanad_num54_REP"), d);
    EXPECT_EQ(p.text(1, QStringLiteral("amount1")), t("1,000,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("takhfif1")), t("100,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount11")), t("900,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("sum21")), t("81,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("amount12")), t("981,000"));
    EXPECT_EQ(p.text(1, QStringLiteral("quantity1")), t("2"));
    EXPECT_EQ(p.text(1, QStringLiteral("part_name1")), QString(60, u'ب'));
    EXPECT_EQ(p.text(1, QStringLiteral("part1")), t("6260002"));
    EXPECT_TRUE(p.text(1, QStringLiteral("part2")).isEmpty());
    EXPECT_TRUE(p.text(1, QStringLiteral("vaheed2")).isEmpty());
    EXPECT_EQ(p.text(1, QStringLiteral("quantity2")), t("2"));
    // The words: line totals 981,000 + (4,000 − 100 + 351) + (9,000 − 10 + 810).
    EXPECT_EQ(p.text(1, QStringLiteral("money")), printing::payable_in_words(printing::whole(981000 + 4251 + 9800)));
    // A page whose lines total less than nothing keeps the minus in its words.
    auto refund = print_test::sample_invoice(1);
    refund.invoice.lines[0].takhfif = core::money::from_rials(5000);
    const QString words = render(QStringLiteral("sale_sanad_num54_REP"), refund).text(1, QStringLiteral("money"));
    EXPECT_TRUE(words.startsWith(t("منفي "))) << words.toStdString();
    EXPECT_TRUE(words.endsWith(t(" ريال تمام")));
}

TEST_P(invoice_family_forms, the_first_pages_warn_before_an_invoice_longer_than_the_three_pages) {
    for (const char* layout : {"sale_sanad_num54_REP", "sale_sanad_num55_REP"}) {
        EXPECT_TRUE(printing::invoice_overflow_warning(QString::fromLatin1(layout), print_test::sample_invoice(30))
                        .isEmpty());
        const QString warning =
            printing::invoice_overflow_warning(QString::fromLatin1(layout), print_test::sample_invoice(31));
        EXPECT_TRUE(warning.contains(QStringLiteral("31")) && warning.contains(QStringLiteral("30")))
            << warning.toStdString();
    }
    // Thirty-one lines: the third page goes on, so no page closes the invoice.
    const printed p = render_form(54, print_test::sample_invoice(31), 2);
    ASSERT_EQ(p.pages, 3);
    EXPECT_EQ(p.text(3, QStringLiteral("sum_col_title")), t("جمع صفحه"));
}

TEST_P(invoice_family_forms, every_variant_prints_to_a_pdf_file_with_its_pages) {
    QTemporaryDir dir;
    for (auto [form, variant, lines, pages] : {std::tuple{54, 2, 21, 3}, std::tuple{54, 3, 11, 2}, std::tuple{53, 3, 4, 1}}) {
        printing::invoice_print_queries q(conn(), 1);
        const auto doc = printing::render_invoice_form(form, variant, printing::print_mode::preview,
                                                       {print_test::sample_invoice(lines), q, current_session()});
        ASSERT_TRUE(doc.missing.isEmpty()) << doc.missing.join(u',').toStdString();
        ASSERT_EQ(int(doc.document.pages.size()), pages) << form << "/" << variant;
        const QString pdf = dir.filePath(QStringLiteral("form%1_%2.pdf").arg(form).arg(variant));
        ASSERT_TRUE(report::export_pdf(doc.document, pdf));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("%PDF")) << form;
    }
}

ZAVLIN_BOTH_BACKENDS(invoice_family_forms);

namespace {

// Share of pixels whose colour differs by more than a quarter of the range in any channel.
double differing_share(const QImage& a, const QImage& b) {
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            if (d > 64) ++differing;
        }
    }
    return double(differing) / (double(a.width()) * a.height());
}

}  // namespace

// The first page of form 54 for one fixed invoice against the picture kept under expected/.
// ZAVLIN_UPDATE_PRINT_PICTURES=1 writes it anew.
TEST(invoice_family_pictures, first_pages_match_the_kept_pages) {
    test_db::scratch_database db(db::backend::sqlite);
    auto c = db.open();
    print_test::prepare_company(*c);
    print_test::prepare_session();
    give_codes(*c);
    const auto d = print_test::sample_invoice(4);
    const QDir expected(QStringLiteral(ZAVLIN_PRINT_EXPECTED));
    const bool update = qEnvironmentVariableIntValue("ZAVLIN_UPDATE_PRINT_PICTURES") == 1;
    for (const char* name : {"sale_sanad_num54_REP"}) {
        const QString layout = QString::fromLatin1(name);
        printing::invoice_print_queries q(*c, 1);
        const auto r = printing::render_invoice_layout(layout, {d, q, current_session()});
        ASSERT_EQ(r.document.pages.size(), 1u) << name;
        const QImage page =
            report::render_page_image(r.document.pages.front(), 60).convertToFormat(QImage::Format_RGB32);
        const QString file = expected.filePath(layout + QStringLiteral(".png"));
        if (update) {
            ASSERT_TRUE(page.save(file)) << file.toStdString();
            continue;
        }
        QImage kept(file);
        ASSERT_FALSE(kept.isNull()) << "no kept picture " << file.toStdString();
        kept = kept.convertToFormat(QImage::Format_RGB32);
        const QString actual = QDir::temp().filePath(layout + QStringLiteral("_actual.png"));
        if (kept.size() != page.size()) {
            page.save(actual);
            FAIL() << name << ": page size changed; rendered page in " << actual.toStdString();
        }
        const double share = differing_share(kept, page);
        if (share > 0.004) page.save(actual);
        EXPECT_LE(share, 0.004) << name << ": rendered page differs from the kept one; see " << actual.toStdString();
    }
}
