/*
 * Supplies the built-in lists of units, currencies and natures from constants in the code, without
 * reading a database. The fixed lists are function-local statics, built at the first call of their
 * function and then shared by reference with every caller. The trade units are the exception: they
 * are derived from the taxpayer units at each call and handed out as a fresh vector, so a change
 * to the taxpayer table reaches both.
 */
#include "masterdata/lists/list_defaults.h"

namespace masterdata::lists {

// The reference stays valid until the program's statics are destroyed, and a caller that wants to
// alter the list must copy it first.
const std::vector<unit_row>& taxpayer_units() {
    // The rows follow neither the order of the names nor that of the codes. Codes are text of
    // three to five digits, and one may begin another, as 163 begins 1630 and 16100 begins with
    // 161, so a lookup has to compare the whole code. The names are written with the Persian kaf
    // and the Arabic yeh; QString compares characters exactly, so a name spelled with the other
    // forms does not match.
    static const std::vector<unit_row> rows{
        {QStringLiteral("لنگه"), QStringLiteral("1611")},
        {QStringLiteral("عدل"), QStringLiteral("1612")},
        {QStringLiteral("جعبه"), QStringLiteral("1613")},
        {QStringLiteral("توپ"), QStringLiteral("1618")},
        {QStringLiteral("ست"), QStringLiteral("1619")},
        {QStringLiteral("دست"), QStringLiteral("1620")},
        {QStringLiteral("کارتن"), QStringLiteral("1624")},
        {QStringLiteral("عدد"), QStringLiteral("1627")},
        {QStringLiteral("بسته"), QStringLiteral("1628")},
        {QStringLiteral("پاکت"), QStringLiteral("1629")},
        {QStringLiteral("دستگاه"), QStringLiteral("1631")},
        {QStringLiteral("تخته"), QStringLiteral("1640")},
        {QStringLiteral("رول"), QStringLiteral("1641")},
        {QStringLiteral("طاقه"), QStringLiteral("1642")},
        {QStringLiteral("جفت"), QStringLiteral("1643")},
        {QStringLiteral("متر مربع"), QStringLiteral("1645")},
        {QStringLiteral("پالت"), QStringLiteral("1649")},
        {QStringLiteral("دوجين"), QStringLiteral("1661")},
        {QStringLiteral("حلقه رينگ"), QStringLiteral("1668")},
        {QStringLiteral("ليتر"), QStringLiteral("1637")},
        {QStringLiteral("کپسول"), QStringLiteral("1683")},
        {QStringLiteral("تن"), QStringLiteral("169")},
        {QStringLiteral("حلقه"), QStringLiteral("1630")},
        {QStringLiteral("قالب"), QStringLiteral("163")},
        {QStringLiteral("شانه"), QStringLiteral("1660")},
        {QStringLiteral("مترمکعب"), QStringLiteral("1647")},
        {QStringLiteral("کيلوگرم"), QStringLiteral("164")},
        {QStringLiteral("بطري"), QStringLiteral("1638")},
        {QStringLiteral("برگ"), QStringLiteral("161")},
        {QStringLiteral("سطل"), QStringLiteral("1625")},
        {QStringLiteral("ورق"), QStringLiteral("1654")},
        {QStringLiteral("شاخه"), QStringLiteral("1646")},
        {QStringLiteral("قوطي"), QStringLiteral("1644")},
        {QStringLiteral("جلد"), QStringLiteral("1617")},
        {QStringLiteral("تيوب"), QStringLiteral("162")},
        {QStringLiteral("متر"), QStringLiteral("165")},
        {QStringLiteral("کلاف"), QStringLiteral("1610")},
        {QStringLiteral("کيسه"), QStringLiteral("1615")},
        {QStringLiteral("بشکه"), QStringLiteral("1639")},
        {QStringLiteral("گالن"), QStringLiteral("1614")},
        {QStringLiteral("فاقد بسته بندي"), QStringLiteral("1687")},
        {QStringLiteral("صفحه"), QStringLiteral("166")},
        {QStringLiteral("مخزن"), QStringLiteral("1666")},
        {QStringLiteral("تانکر"), QStringLiteral("1626")},
        {QStringLiteral("سبد"), QStringLiteral("1684")},
        {QStringLiteral("فوت مربع"), QStringLiteral("1679")},
        {QStringLiteral("حلب"), QStringLiteral("168")},
        {QStringLiteral("گرم"), QStringLiteral("1622")},
        {QStringLiteral("نخ"), QStringLiteral("1616")},
        {QStringLiteral("ميلي ليتر"), QStringLiteral("16100")},
        {QStringLiteral("ميلي متر"), QStringLiteral("16101")},
        {QStringLiteral("ميلي گرم"), QStringLiteral("16102")},
        {QStringLiteral("ساعت"), QStringLiteral("16103")},
        {QStringLiteral("روز"), QStringLiteral("16104")},
        {QStringLiteral("کيلو وات ساعت"), QStringLiteral("1669")},
        {QStringLiteral("نفر"), QStringLiteral("1676")},
        {QStringLiteral("ثانيه"), QStringLiteral("16110")},
        {QStringLiteral("دقيقه"), QStringLiteral("16111")},
        {QStringLiteral("ماه"), QStringLiteral("16112")},
        {QStringLiteral("سال"), QStringLiteral("16113")},
    };
    return rows;
}

std::vector<unit_row> trade_units() {
    std::vector<unit_row> rows;
    // The whole name is compared, which drops just the row with code 169: 59 of the 60 rows
    // remain, in their order. A test for contained text would also drop the row with code 1624,
    // whose name ends in the same two letters.
    for (const unit_row& r : taxpayer_units())
        if (r.name != QStringLiteral("تن")) rows.push_back(r);
    return rows;
}

// The entries are three-letter ISO 4217 codes in a fixed, unsorted order, shared like the taxpayer
// units.
const QStringList& default_currencies() {
    static const QStringList list{QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("CAD"),
                                  QStringLiteral("CNY"), QStringLiteral("INR"), QStringLiteral("IQD"),
                                  QStringLiteral("JPY"), QStringLiteral("PKR"), QStringLiteral("RUB")};
    return list;
}

// Both lists are built at the first call, whichever of them is asked for.
const QStringList& default_natures(int list) {
    // Several texts here differ from one in the issues list by a single word or by word order
    // alone, such as the return from production against the return to production. No text stands
    // in both lists, so a text tells which of the two it came from.
    static const QStringList receipts{
        QStringLiteral("خريدهاي داخلي"),    QStringLiteral("خريدهاي خارجي"),     QStringLiteral("مرجوعي از توليد"),
        QStringLiteral("مرجوعي از ضايعات"), QStringLiteral("مرجوعي از قسمتها"),  QStringLiteral("مرجوعي تعميرات"),
        QStringLiteral("وارده از توليد"),   QStringLiteral("وارده از انبار"),    QStringLiteral("وارده اماني"),
        QStringLiteral("برگشت از فروش"),    QStringLiteral("نمونه به جنس"),      QStringLiteral("استرداد اماني ما"),
        QStringLiteral("موجودي اوليه"),     QStringLiteral("موجودي پايان دوره"), QStringLiteral("انبار گرداني")};
    static const QStringList issues{QStringLiteral("فروش"),
                                    QStringLiteral("صادره به توليد"),
                                    QStringLiteral("صادره به قسمتها"),
                                    QStringLiteral("صادره به تعميرات"),
                                    QStringLiteral("صادره به انبار"),
                                    QStringLiteral("صادره اماني"),
                                    QStringLiteral("برگشت از خريد"),
                                    QStringLiteral("برگشت خريد خارجي"),
                                    QStringLiteral("مرجوعي به توليد"),
                                    QStringLiteral("جنس به نمونه"),
                                    QStringLiteral("ضايعات"),
                                    QStringLiteral("استرداد اماني")};
    // Only 1 selects the 15 receipt natures; any other number, 0 and negative ones included, gives
    // the 12 issue natures, with no error for an unknown list.
    return list == 1 ? receipts : issues;
}

}  // namespace masterdata::lists
