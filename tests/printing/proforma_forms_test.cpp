// The printed pro-formas of form 1: each of its four layouts rendered to the recording target for
// a fixed pro-forma, with the columns right to left at the widths the design fixes, the places and
// texts of a sample of controls, the closing block's sums, page counts and nothing outside the
// paper; the first pages of two layouts against kept pictures.
#include "printing/proforma_forms.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "invoice_print_fixture.h"
#include "library/print_layouts.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/page_painter.h"

namespace {

using print_test::place;
using print_test::printed;

QString t(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class proforma_forms : public print_test::invoice_print_case {
protected:
    void SetUp() override {
        invoice_print_case::SetUp();
        printing::register_proforma_forms();
    }
};

sales::sale_invoice_addition addition(const char* name, qint64 rials) {
    sales::sale_invoice_addition a;
    a.name = t(name);
    a.amount = core::money::from_rials(rials);
    return a;
}

// A column: its caption, the control of its detail row and its width in twips.
struct column {
    const char* caption;
    const char* field;
    int width;
};

// The columns of a layout from the right edge of the page to the left.
std::vector<column> columns(bool expiry, bool currency) {
    std::vector<column> c = {{"رديف", "radif", 436}, {"كد كالا ", "Field311", 1430}, {"نام كالا ", "field251", 3129}};
    if (expiry) c.push_back({"تاريخ انقضاء", "Field380", 992});
    // Appended one by one: g++ 12 warns falsely (-Warray-bounds) on an optimised insert of a list.
    for (const column& k : {column{"تعداد", "quantity", 1430}, column{"كارتن", "Field370", 529},
                            column{"في", "fee", 1287}, column{"مبلغ", "Field371", 1287}})
        c.push_back(k);
    if (currency)
        for (const column& k : {column{"مبلغ ارز", "Field381", 1012}, column{"نوع ارز", "Field382", 1012},
                                column{"نرخ تبديل", "Field383", 1012}})
            c.push_back(k);
    c.push_back({"توضيحات", "description", currency ? 2418 : 3405});
    return c;
}

// A control of a layout: its place in twips from the page header's top left, and its text for the
// pro-forma of three lines (nullptr: not checked).
struct sample {
    const char* name;
    int left, top, width, height;
    const char* text;
};

struct form_case {
    const char* layout;
    bool expiry, currency;
    int page_width;                // the sum of the column widths
    std::vector<sample> controls;  // sampled controls of the header and the closing block
    const char* final_sum;         // `SUM_AMOUNT`
};

// The pro-forma of three lines (print_test::sample_invoice): amounts 1,000, 4,000 and 9,000, one
// addition of 1,251 and the screen's final total 15,151. The closing block starts under the
// three rows of 350 twips, at 3550.
const std::vector<form_case>& cases() {
    static const std::vector<form_case> c = {
        {"sale_sanad_pish1_REP",
         false,
         false,
         12933,
         {{"min_out", 4966, 950, 3000, 450, "پيش فاكتور فروش"},
          {"Label11", 11133, 1450, 1800, 300, ": شماره پيش فاكتور"},
          {"mserial", 9333, 1450, 1800, 300, "7"},
          {"Label12", 7833, 1450, 1500, 300, ": نام خريدار"},
          {"MPERSON", 3333, 1450, 4500, 300, "علي احمدي"},
          {"Label21", 11133, 1800, 1800, 300, ": تاريخ پيش فاكتور"},
          {"MDATE", 9333, 1800, 1800, 300, "1403/05/12"},
          {"Mperson_SALE", 3333, 1800, 4500, 300, "فروشنده"},
          {"Mattach", 7938, 3550, 4995, 1300, "تحويل در انبار"},
          {"Field361", 6508, 3550, 1430, 350, "6"},
          {"Label50", 4692, 3550, 1287, 350, "جمع مبلغ"},
          {"amount", 3405, 3550, 1287, 350, "14,000"},
          {"Label51", 4692, 3900, 1287, 350, nullptr},
          {"ADD_AMOUNT", 3405, 3900, 1287, 350, "1,251"},
          {"SUM_AMOUNT", 3405, 4250, 1287, 350, "15,151"},
          {"label_add", 0, 3550, 3000, 300, "كسور و اضافات"},
          {"MMONEY1", 0, 3850, 1300, 300, "1,251"},
          {"MDESC1", 1300, 3850, 1700, 300, "ارزش افزوده"},
          {"ONVAN1", 5838, 4700, 2000, 300, "تهيه كننده"},
          {"PERSON2", 3338, 5000, 2400, 300, "كريمي"}},
         "15,151"},
        {"sale_sanad_pish3_REP",
         true,
         false,
         13925,
         {{"min_out", 5462, 950, 3000, 450, "پيش فاكتور فروش"},
          {"Label11", 12125, 1450, 1800, 300, ": شماره پيش فاكتور"},
          {"MPERSON", 4325, 1450, 4500, 300, "علي احمدي"},
          {"Mattach", 8930, 3550, 4995, 1300, "تحويل در انبار"},
          {"Field361", 6508, 3550, 1430, 350, "6"},
          {"SUM_AMOUNT", 3405, 4250, 1287, 350, "15,151"},
          {"label_add", 0, 3550, 3000, 300, "كسور واضافات"},
          {"ONVAN2", 6830, 5000, 2000, 300, "تاييد كننده"}},
         "15,151"},
        {"sale_sanad_pish4_REP",
         false,
         true,
         14982,
         {{"Label11", 13182, 1450, 1800, 300, ": شماره پيش فاكتور"},
          {"Mperson_SALE", 5382, 1800, 4500, 300, "فروشنده"},
          {"Field361", 8557, 3550, 1430, 350, "6"},
          {"Field362", 4442, 3550, 1012, 350, "1,200"},
          {"amount", 5454, 3550, 1287, 350, "14,000"},
          {"SUM_AMOUNT", 5454, 4250, 1287, 350, "15,151"},
          {"label_add", 0, 3550, 3000, 300, "كسور واضافات"},
          {"PERSON1", 5387, 4700, 2400, 300, "حسيني"}},
         "15,151"},
        {"sale_sanad_pish2_REP",
         true,
         true,
         15974,
         {{"Label11", 14174, 1450, 1800, 300, ": شماره پيش فاكتور"},
          {"MDATE", 12374, 1800, 1800, 300, "1403/05/12"},
          {"Mattach", 10979, 3550, 4995, 1300, "تحويل در انبار"},
          {"Field362", 4442, 3550, 1012, 350, "1,200"},
          {"ADD_AMOUNT", 5454, 3900, 1287, 350, "1,251"},
          {"SUM_AMOUNT", 5454, 4250, 1287, 350, "15,151"},
          {"ONVAN1", 8879, 4700, 2000, 300, "تهيه كننده"}},
         "15,151"},
    };
    return c;
}

// The sample pro-forma with currency amounts on its lines.
printing::invoice_print_data sample_proforma(int lines) {
    auto d = print_test::sample_invoice(lines);
    for (sales::sale_invoice_line& l : d.invoice.lines) {
        l.dollar = core::quantity::from_units(qint64(l.radif) * 200 * 1000000);
        l.no_dollar = t("دلار");
        l.dollar_convert = 42000;
    }
    return d;
}

}  // namespace

TEST_P(proforma_forms, every_layout_prints_its_columns_and_controls_at_their_places_on_one_page) {
    const auto d = sample_proforma(3);
    for (const form_case& f : cases()) {
        SCOPED_TRACE(f.layout);
        const printed p = render(QString::fromLatin1(f.layout), d);
        ASSERT_EQ(p.pages, 1) << p.dump().toStdString();
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        const sample& first = f.controls.front();
        const QPointF origin = place(p, QString::fromLatin1(first.name)).topLeft() - QPointF(first.left, first.top);
        for (const sample& c : f.controls) {
            const QString name = QString::fromLatin1(c.name);
            const QRectF box = place(p, name);
            ASSERT_FALSE(box.isNull()) << c.name;
            EXPECT_EQ(box.topLeft() - origin, QPointF(c.left, c.top)) << c.name;
            EXPECT_EQ(box.size(), QSizeF(c.width, c.height)) << c.name;
            if (c.text) {
                EXPECT_EQ(p.text(1, name), t(c.text)) << c.name;
            }
        }
        // The columns from the right edge: each caption (`Label30` onwards, in this order) over
        // the column's cell in the first row.
        int right = f.page_width;
        int k = 30;
        for (const column& col : columns(f.expiry, f.currency)) {
            right -= col.width;
            const QString caption = QStringLiteral("Label%1").arg(k++);
            EXPECT_EQ(place(p, caption), QRectF(right, 2150, col.width, 350).translated(origin)) << col.caption;
            EXPECT_EQ(p.text(1, caption), t(col.caption));
            const report::recorded_item* cell = nullptr;
            for (const auto& it : p.items)
                if (!cell && it.page == 1 && it.name == QString::fromLatin1(col.field) &&
                    it.kind == report::item_kind::rectangle)
                    cell = &it;
            ASSERT_TRUE(cell) << col.field;
            // Rows follow each other every 350 twips; the common print set-up raises the cells to 400.
            EXPECT_EQ(cell->box, QRectF(right, 2500, col.width, 400).translated(origin)) << col.field;
        }
        EXPECT_EQ(right, 0);
        EXPECT_EQ(p.texts(QStringLiteral("radif")), (std::vector<QString>{"1", "2", "3"}));
        EXPECT_EQ(p.texts(QStringLiteral("field251")),
                  (std::vector<QString>{t("كالاي شماره 1"), t("كالاي شماره 2"), t("كالاي شماره 3")}));
        EXPECT_EQ(p.text(1, QStringLiteral("fee")), QStringLiteral("1,000"));
        EXPECT_EQ(p.texts(QStringLiteral("Field371")), (std::vector<QString>{"1,000", "4,000", "9,000"}));
        EXPECT_EQ(p.text(1, QStringLiteral("SUM_AMOUNT")), t(f.final_sum));
        EXPECT_EQ(p.shown(1, QStringLiteral("Field380")), f.expiry);
        if (f.expiry) {
            EXPECT_EQ(p.text(1, QStringLiteral("Field380")), QStringLiteral("1405/01/01"));
        }
        EXPECT_EQ(p.shown(1, QStringLiteral("Field382")), f.currency);
        if (f.currency) {
            EXPECT_EQ(p.text(1, QStringLiteral("Field381")), QStringLiteral("200"));
            EXPECT_EQ(p.text(1, QStringLiteral("Field382")), t("دلار"));
            EXPECT_EQ(p.text(1, QStringLiteral("Field383")), QStringLiteral("42,000"));
        }
        // Two approvers of pro-formas are kept; the third pair stays empty.
        EXPECT_TRUE(p.text(1, QStringLiteral("ONVAN3")).isEmpty());
        EXPECT_TRUE(printing::invoice_overflow_warning(QString::fromLatin1(f.layout), d).isEmpty());
    }
}

TEST_P(proforma_forms, a_long_pro_forma_runs_on_over_pages_numbering_on_and_closes_once) {
    const auto d = sample_proforma(60);
    for (const form_case& f : cases()) {
        SCOPED_TRACE(f.layout);
        const printed p = render(QString::fromLatin1(f.layout), d);
        EXPECT_GE(p.pages, 2);
        EXPECT_TRUE(p.outside_paper().isEmpty()) << p.outside_paper().toStdString();
        const std::vector<QString> rows = p.texts(QStringLiteral("radif"));
        ASSERT_EQ(rows.size(), 60u);
        EXPECT_EQ(rows.back(), QStringLiteral("60"));
        EXPECT_EQ(p.texts(QStringLiteral("SUM_AMOUNT")).size(), 1u);
        EXPECT_TRUE(p.shown(p.pages, QStringLiteral("SUM_AMOUNT")));
        EXPECT_TRUE(p.shown(p.pages, QStringLiteral("mserial")));  // the header on every page
    }
}

TEST_P(proforma_forms, additions_fill_five_slots_in_order_and_only_those_count) {
    struct row {
        std::vector<sales::sale_invoice_addition> additions;
        const char* add_amount;
        const char* computed_final;  // lines 14,000 less the discount of 100, plus the printed additions
        std::vector<int> shown_slots;
        std::vector<int> blank;  // rows whose amount cell the screen shows empty
    };
    const std::vector<row> rows = {
        {{addition("يك", 100), addition("دو", 200), addition("سه", 300), addition("چهار", 400), addition("پنج", 500),
          addition("شش", 600), addition("هفت", 700)},
         "1,500",
         "15,400",
         {1, 2, 3, 4, 5},
         {}},
        {{addition("يك", 100), addition("خالي", 0), addition("سه", 300)}, "400", "14,300", {1, 3}, {2}},
        // An amount of 0 is a number on the screen: its slot prints.
        {{addition("يك", 100), addition("صفر", 0), addition("سه", 300)}, "400", "14,300", {1, 2, 3}, {}},
        {{}, "", "13,900", {}, {}},
        // A deduction larger than the lines keeps its minus sign.
        {{addition("تخفيف", -20000)}, "-20,000", "-6,100", {1}, {}},
    };
    for (const row& c : rows) {
        auto d = sample_proforma(3);
        d.invoice.additions = c.additions;
        d.blank_additions = c.blank;
        for (const char* layout : {"sale_sanad_pish1_REP", "sale_sanad_pish3_REP"}) {
            SCOPED_TRACE(layout);
            const printed p = render(QString::fromLatin1(layout), d);
            EXPECT_EQ(p.text(1, QStringLiteral("ADD_AMOUNT")), QString::fromUtf8(c.add_amount));
            EXPECT_EQ(p.shown(1, QStringLiteral("label_add")), !c.shown_slots.empty());
            for (int k = 1; k <= 5; ++k) {
                const bool expected = std::find(c.shown_slots.begin(), c.shown_slots.end(), k) != c.shown_slots.end();
                // "###,###" prints nothing for 0.
                const bool zero = k <= int(c.additions.size()) && c.additions[size_t(k - 1)].amount.is_zero();
                EXPECT_EQ(p.shown(1, QStringLiteral("MMONEY%1").arg(k)), expected && !zero) << k;
                EXPECT_EQ(p.shown(1, QStringLiteral("MDESC%1").arg(k)), expected) << k;
            }
            if (c.shown_slots == std::vector<int>{1, 3}) {
                EXPECT_EQ(p.text(1, QStringLiteral("MDESC3")), t("سه"));
            }
            // The first layout prints the screen's final total as it stands; the others work it out.
            EXPECT_EQ(p.text(1, QStringLiteral("SUM_AMOUNT")),
                      QString::fromLatin1(layout) == QStringLiteral("sale_sanad_pish1_REP") ? QStringLiteral("15,151")
                                                                                            : t(c.computed_final));
        }
        if (c.additions.size() > 5) {
            EXPECT_FALSE(printing::invoice_overflow_warning(QStringLiteral("sale_sanad_pish1_REP"), d).isEmpty());
        }
    }
}

TEST_P(proforma_forms, fractions_print_with_up_to_two_decimals_and_empty_remarks_hide_their_box) {
    auto d = sample_proforma(2);
    d.invoice.lines[1].fee = core::quantity::from_units(1500500000);
    d.invoice.lines[1].quantity = core::quantity::from_units(2500000);
    d.invoice.attach = QStringLiteral("   ");
    const printed p = render(QStringLiteral("sale_sanad_pish2_REP"), d);
    EXPECT_EQ(p.texts(QStringLiteral("fee")), (std::vector<QString>{"1,000", "1,500.5"}));
    EXPECT_EQ(p.texts(QStringLiteral("quantity")), (std::vector<QString>{"1", "2.5"}));
    EXPECT_EQ(p.text(1, QStringLiteral("Field361")), QStringLiteral("3.5"));
    EXPECT_FALSE(p.shown(1, QStringLiteral("Mattach")));
}

TEST(proforma_prints, the_print_command_knows_the_four_layouts_of_form_1) {
    printing::register_proforma_prints();
    for (const char* layout :
         {"sale_sanad_pish1_REP", "sale_sanad_pish2_REP", "sale_sanad_pish3_REP", "sale_sanad_pish4_REP"})
        EXPECT_TRUE(print_layouts::has(QString::fromLatin1(layout))) << layout;
    // A screen that is not the pro-forma screen prints nothing through them.
    EXPECT_FALSE(printing::show_proforma_layout(QStringLiteral("sale_sanad_pish1_REP"), nullptr));
}

ZAVLIN_BOTH_BACKENDS(proforma_forms);

// The first pages of the first and the widest layout of form 1 and of formats 12, 7, 13, 17, 25
// and 26 for one fixed pro-forma against the pictures
// kept under expected/, with a tolerance. ZAVLIN_UPDATE_PRINT_PICTURES=1 writes them anew.
TEST(proforma_pictures, first_pages_match_the_kept_pictures) {
    test_db::scratch_database db(db::backend::sqlite);
    auto c = db.open();
    print_test::prepare_company(*c);
    print_test::prepare_session();
    printing::register_proforma_forms();
    const auto d = sample_proforma(4);
    const QDir expected(QStringLiteral(ZAVLIN_PRINT_EXPECTED));
    const bool update = qEnvironmentVariableIntValue("ZAVLIN_UPDATE_PRINT_PICTURES") == 1;
    for (const char* name :
         {"sale_sanad_pish1_REP", "sale_sanad_pish2_REP", "sale_sanad_pish_num12_REP", "sale_sanad_pish_num7_REP",
          "sale_sanad_pish_num13_REP", "sale_sanad_pish_num17_REP", "sale_sanad_pish_num25_REP", "sale_sanad_pish_num26_REP"}) {
        const QString layout = QString::fromLatin1(name);
        printing::invoice_print_queries q(*c, 1);
        const auto r = printing::render_invoice_layout(layout, {d, q, current_session()});
        ASSERT_FALSE(r.document.pages.empty()) << name;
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
        const double share = print_test::differing_share(kept, page);
        if (share > 0.004) page.save(actual);
        EXPECT_LE(share, 0.004) << name << ": rendered page differs from the kept one; see " << actual.toStdString();
    }
}
