// The printed customer request on both layouts, rendered to the recording target: lines numbered
// 1, 2, 3 whatever the stored numbers, the quantity whole on the plain sheet and with decimals on
// the priced one, the totals (empty when 0), the discount percent, the header and the buyer.

#include "sales/sale_request_print.h"

#include <gtest/gtest.h>

#include "library/session_state.h"

namespace {

// The texts a control drew, in page order ('' for a draw without text is left out).
QStringList drawn(const report::report_document& doc, const QString& name) {
    // The walk covers every page, so a control drawn once per line gives one entry per line, and
    // one repeated on later pages gives an entry for each repeat. Draws of another kind are
    // skipped even when the name matches.
    QStringList out;
    for (const auto& page : doc.pages)
        for (const auto& it : page.items)
            if (it.name == name && it.kind == report::item_kind::text) out << it.text;
    return out;
}

sales::request_print_data sample() {
    sales::request_print_data d;
    // The blanks around the serial are deliberate: both sheets are expected to print a bare 7.
    d.serial = QStringLiteral(" 7 ");
    d.date = QStringLiteral("1403/05/20");
    d.person = QStringLiteral("نمونه خريدار");
    d.person_sale = QStringLiteral("ويزيتور");
    d.person_code = QStringLiteral("1001");
    d.tasvihe1 = QStringLiteral("نقد");
    // The parse result is dereferenced unchecked, so pass only readable numbers. The amount is
    // taken as given, not worked out from quantity and fee, which lets the second line have a
    // quantity but no amount.
    auto line = [](qint64 radif, const char* part, const char* quantity, qint64 amount, qint64 takhfif) {
        sales::sale_request_line l;
        l.radif = radif;
        l.part = QString::fromLatin1(part);
        l.part_name = QStringLiteral("كالا");
        l.quantity = *core::quantity::parse(QString::fromLatin1(quantity));
        l.fee = *core::quantity::from_whole(1000);
        l.amount = core::money::from_rials(amount);
        l.takhfif = core::money::from_rials(takhfif);
        return l;
    };
    // The stored numbers skip from 1 to 3, so printing them as they are would give 1, 3 instead of
    // the expected 1, 2.
    d.lines = {line(1, "P", "2.4", 2400, 0), line(3, "Q", "1", 0, 0)};
    d.units.insert(QStringLiteral("P"), QStringLiteral("عدد"));
    d.parties.company_found = true;
    d.parties.description1 = QStringLiteral("شرکت فروشنده");
    d.parties.buyer_found = true;
    d.parties.no_person = 2;
    d.parties.laghab = QStringLiteral("شرکت");
    d.parties.family = QStringLiteral("نمونه");
    return d;
}

TEST(sale_request_print, plain_sheet_lists_quantities_and_terms) {
    session_state s;
    const auto out = sales::render_request_print(sales::request_plain_layout, sample(), s);
    const auto& doc = out.document;
    EXPECT_EQ(drawn(doc, QStringLiteral("radif")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(drawn(doc, QStringLiteral("quantity")).value(0), QStringLiteral("2"));
    // 2.4 + 1 = 3.4, shown whole as 3.
    EXPECT_EQ(drawn(doc, QStringLiteral("sum_quantity")).value(0), QStringLiteral("3"));
    EXPECT_EQ(drawn(doc, QStringLiteral("mserial")).value(0), QStringLiteral("7"));
    EXPECT_EQ(drawn(doc, QStringLiteral("Mperson_sale")).value(0), QStringLiteral("ويزيتور"));
    EXPECT_EQ(drawn(doc, QStringLiteral("MTASVIHE1")).value(0), QStringLiteral("نقد"));
}

TEST(sale_request_print, priced_sheet_shows_units_discounts_and_totals) {
    session_state s;
    sales::request_print_data d = sample();
    // Only takhfif_s gets a value. takhfif stays 0 on both lines, which is why its total further
    // down is expected empty.
    d.lines[0].takhfif_s = core::money::from_rials(100);
    const auto out = sales::render_request_print(sales::request_priced_layout, d, s);
    const auto& doc = out.document;
    EXPECT_EQ(drawn(doc, QStringLiteral("quantity11")).value(0), QStringLiteral("2.4"));
    EXPECT_EQ(drawn(doc, QStringLiteral("quantity1")).value(0), QStringLiteral("3"));
    EXPECT_EQ(drawn(doc, QStringLiteral("vaheed")).value(0), QStringLiteral("عدد"));
    EXPECT_EQ(drawn(doc, QStringLiteral("carton")).value(0), QStringLiteral("0")) << "the cartons as they are";
    // The first line gives 100 / 2400 = 4.1666..., rounded to 4.17. The second has an amount of 0,
    // so nothing may be divided by it.
    EXPECT_EQ(drawn(doc, QStringLiteral("takhfif_darsad")),
              (QStringList{QStringLiteral("4.17"), QStringLiteral("0")}))
        << "a line of no amount has a 0 percent";
    // 2400 less the discount of 100. The other line adds 0, so the total below is the same figure.
    EXPECT_EQ(drawn(doc, QStringLiteral("amount_f")).value(0), QStringLiteral("2,300"));
    EXPECT_EQ(drawn(doc, QStringLiteral("sum_amount_f")).value(0), QStringLiteral("2,300"));
    EXPECT_EQ(drawn(doc, QStringLiteral("takhfif1")).value(0), QString()) << "a total of 0 prints empty";
    // The buyer's name comes from laghab and family of the party record, not from the person text
    // of the request.
    EXPECT_EQ(drawn(doc, QStringLiteral("mperson2")).value(0), QStringLiteral("شرکت نمونه"));
    EXPECT_EQ(drawn(doc, QStringLiteral("mperson1")).value(0), QStringLiteral("شرکت فروشنده"));
    EXPECT_EQ(drawn(doc, QStringLiteral("MFACTOR")).value(0), QStringLiteral("7"));
}

// The priced sheet's title, parties and column captions open the request once: a request running
// over several pages does not repeat them.
TEST(sale_request_print, priced_sheet_heads_the_request_once) {
    session_state s;
    sales::request_print_data d = sample();
    while (d.lines.size() < 80) d.lines.push_back(d.lines.front());
    const auto out = sales::render_request_print(sales::request_priced_layout, d, s);
    // On a single page the counts below would hold without proving anything, so the test stops
    // here if 80 lines ever fit on one.
    ASSERT_GT(out.document.pages.size(), 1u);
    for (const char* name : {"Label_title", "mperson1", "mperson2", "MFACTOR"})
        EXPECT_EQ(drawn(out.document, QString::fromLatin1(name)).size(), 1) << name;
}

TEST(sale_request_print, discount_percent_rounds_to_two_places) {
    // A fresh line has neither amount nor discount, the case where a plain division would be 0 /
    // 0.
    sales::sale_request_line l;
    EXPECT_EQ(sales::request_discount_percent(l), QStringLiteral("0"));
    l.amount = core::money::from_rials(3000);
    l.takhfif = core::money::from_rials(1000);
    // 1000 / 3000 = 33.333..., cut to two places.
    EXPECT_EQ(sales::request_discount_percent(l), QStringLiteral("33.33"));
}

}  // namespace
