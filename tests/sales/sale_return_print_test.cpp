// The printed sales return rendered to the recording target: the lines in their slots with their
// magnitudes, the totals and the final sum in words, the buyer as a legal or natural person, the
// additions in their slots, and the warning before a return that does not fit on the page.

#include "sales/sale_return_print.h"

#include <gtest/gtest.h>

#include "library/session_state.h"

namespace {

using core::money;
using core::quantity;

// The text each control drew, by the control's name ('' when it drew none; its frame is not text).
QString drawn(const report::report_document& doc, const QString& name) {
    // The first text item of that name wins, in page and item order. An empty result can mean a
    // missing item or one with empty text, so a check that a slot is hidden needs drew().
    for (const auto& page : doc.pages)
        for (const auto& it : page.items)
            if (it.name == name && it.kind == report::item_kind::text) return it.text;
    return {};
}
// Tells a text item that is present but empty from one that is absent. A frame of the same name
// does not count, as its kind is not text.
bool drew(const report::report_document& doc, const QString& name) {
    for (const auto& page : doc.pages)
        for (const auto& it : page.items)
            if (it.name == name && it.kind == report::item_kind::text) return true;
    return false;
}

// The totals are set by hand and do not follow the counts: sample(2, 2) has lines of 300,000 in
// all but a sum_amount of 150,000. Changing the counts alone leaves the expected sums as they are.
sales::return_print_data sample(int lines, int additions) {
    sales::return_print_data d;
    sales::sale_invoice& doc = d.ret.document;
    doc.serial = 12;
    doc.factor = QStringLiteral("340");
    doc.date = QStringLiteral("1403/05/20");
    for (int i = 0; i < lines; ++i) {
        sales::sale_invoice_line l;
        l.radif = i + 1;
        l.part = QStringLiteral("P%1").arg(i + 1);
        l.part_name = QStringLiteral("كالا %1").arg(i + 1);
        l.quantity = *quantity::from_whole(-3);  // as stored
        l.fee = *quantity::from_whole(50000);
        l.amount = money::from_rials(-150000);
        doc.lines.push_back(l);
    }
    for (int i = 0; i < additions; ++i) {
        sales::sale_invoice_addition a;
        a.name = QStringLiteral("كسر %1").arg(i + 1);
        a.amount = money::from_rials(-1000);
        doc.additions.push_back(a);
        // The printed slots follow these pairs of amount and name text: the gaps case further down
        // has no document additions and still prints its rows.
        d.addition_rows.emplace_back(QStringLiteral("-1000"), a.name);
    }
    d.totals.sum_amount = money::from_rials(150000);
    d.totals.sum_sayer = money::from_rials(-1000);
    d.totals.sum_final = money::from_rials(149000);
    d.parties.buyer_found = true;
    // 2 marks a legal person and 1 a natural one, and the form of the printed buyer depends on it.
    d.parties.no_person = 2;
    d.parties.laghab = QStringLiteral("شرکت");
    d.parties.family = QStringLiteral("نمونه");
    d.parties.sex = QStringLiteral("آقاي");
    return d;
}

TEST(sale_return_print, fills_the_page_from_the_return) {
    session_state s;
    const auto out = sales::render_return_print(sample(2, 2), s);
    ASSERT_EQ(out.document.pages.size(), 1u);
    const auto& doc = out.document;
    EXPECT_EQ(drawn(doc, QStringLiteral("mserial")), QStringLiteral("12"));
    EXPECT_EQ(drawn(doc, QStringLiteral("MFACTOR")), QStringLiteral("340"));
    EXPECT_EQ(drawn(doc, QStringLiteral("radif2")), QStringLiteral("2"));
    // The stored -3 and -150,000 print without their sign, while an addition row keeps its own, as
    // in -1,000 below, since there the sign tells a deduction from an addition.
    EXPECT_EQ(drawn(doc, QStringLiteral("quantity1")), QStringLiteral("3"));
    EXPECT_EQ(drawn(doc, QStringLiteral("amount1")), QStringLiteral("150,000"));
    EXPECT_EQ(drawn(doc, QStringLiteral("fee1")), QStringLiteral("50,000"));
    EXPECT_EQ(drawn(doc, QStringLiteral("radif3")), QString()) << "slots beyond the lines stay empty";
    // Comes from totals.sum_final as handed in: the sample's lines and additions would add up to
    // another figure.
    EXPECT_EQ(drawn(doc, QStringLiteral("sum3")), QStringLiteral("149,000"));
    EXPECT_TRUE(drawn(doc, QStringLiteral("sum_name")).endsWith(QStringLiteral(" ريال تمام")));
    // The title in sex is left out for a legal person; laghab and family are joined by one space.
    EXPECT_EQ(drawn(doc, QStringLiteral("MPERSON2")), QStringLiteral("شرکت نمونه")) << "a legal person";
    EXPECT_EQ(drawn(doc, QStringLiteral("mfax2")), QStringLiteral("-"));
    EXPECT_EQ(drawn(doc, QStringLiteral("MDESC2")), QStringLiteral("كسر 2"));
    EXPECT_EQ(drawn(doc, QStringLiteral("MMONEY1")), QStringLiteral("-1,000"));
    EXPECT_TRUE(drew(doc, QStringLiteral("label_add")));
    EXPECT_FALSE(drew(doc, QStringLiteral("MMONEY3"))) << "an unused addition slot stays hidden";

    // With no_person 1 the parts are joined in the order sex, laghab, name, family.
    auto natural = sample(1, 0);
    natural.parties.no_person = 1;
    natural.parties.name = QStringLiteral("علي");
    const auto n = sales::render_return_print(natural, s);
    EXPECT_EQ(drawn(n.document, QStringLiteral("MPERSON2")), QStringLiteral("آقاي شرکت علي نمونه"));
    EXPECT_FALSE(drew(n.document, QStringLiteral("label_add")));

    // Each addition row keeps the slot of its position: a row without an amount leaves its slot
    // hidden and the rows after it in their own; a row with an amount prints whatever its name.
    auto gaps = sample(1, 0);
    // The text "0" counts as an amount, so the fourth row prints its name, whereas the empty text
    // of the second hides both its controls. The fifth slot has no row at all.
    gaps.addition_rows = {{QStringLiteral("500"), QStringLiteral("حمل")},
                          {QString(), QStringLiteral("بيمه")},
                          {QStringLiteral("-2000"), QString()},
                          {QStringLiteral("0"), QStringLiteral("صفر")}};
    const auto g = sales::render_return_print(gaps, s);
    EXPECT_EQ(drawn(g.document, QStringLiteral("MMONEY1")), QStringLiteral("500"));
    EXPECT_FALSE(drew(g.document, QStringLiteral("MMONEY2")));
    EXPECT_FALSE(drew(g.document, QStringLiteral("MDESC2")));
    EXPECT_EQ(drawn(g.document, QStringLiteral("MMONEY3")), QStringLiteral("-2,000"));
    EXPECT_TRUE(drew(g.document, QStringLiteral("MMONEY3")));
    EXPECT_EQ(drawn(g.document, QStringLiteral("MDESC4")), QStringLiteral("صفر"));
    EXPECT_FALSE(drew(g.document, QStringLiteral("MMONEY5")));
}

TEST(sale_return_print, warns_before_a_return_the_page_cannot_hold) {
    // 14 lines and 5 additions sit exactly on the limits of the page; an empty string means there
    // is nothing to warn about.
    EXPECT_EQ(sales::return_overflow_warning(sample(14, 5)), QString());
    auto blank_sixth = sample(14, 5);
    blank_sixth.addition_rows.emplace_back(QString(), QStringLiteral("بي مبلغ"));
    EXPECT_EQ(sales::return_overflow_warning(blank_sixth), QString()) << "a sixth row without an amount prints nothing";
    // One row past each limit puts both messages into the same string.
    const QString both = sales::return_overflow_warning(sample(15, 6));
    EXPECT_TRUE(both.contains(QStringLiteral(" اين فاکتور 15 رديف دارد و فرم چاپي تنها 14 رديف آن را چاپ ميکند ")));
    EXPECT_TRUE(both.contains(QStringLiteral(" 6 رديف کسور و اضافات دارد و فرم چاپي تنها 5 رديف")));
    session_state s;
    // The overflow does not stop the rendering: the last slots still hold rows 14 and 5.
    const auto out = sales::render_return_print(sample(15, 6), s);
    EXPECT_EQ(drawn(out.document, QStringLiteral("radif14")), QStringLiteral("14"));
    EXPECT_EQ(drawn(out.document, QStringLiteral("MDESC5")), QStringLiteral("كسر 5"));
}

}  // namespace
