// The sums the grouped reports make from values read in any order.
#include <gtest/gtest.h>

#include "reports/order_free_sum.h"

using namespace Qt::StringLiterals;

namespace {

// The sums the grouped reports make from values read in any order: given only where SQLite's SUM()
// gives the same whatever the order, and then as it gives it (a whole number, or a real once a
// real was added).
TEST(order_free_sum, gives_sqlite_s_sum_only_where_no_order_could_change_it) {
    struct value {
        const char* type;
        QVariant v;
    };
    struct sum_case {
        const char* name;
        std::vector<value> values;
        bool proven;
        QVariant sum;
    };
    const qint64 big = qint64(1) << 62;
    for (const sum_case& k : std::vector<sum_case>{
             {"whole numbers", {{"integer", 3}, {"integer", -1}, {"null", QVariant()}, {"integer", 7}}, true, qlonglong(9)},
             {"whole texts", {{"text", u"7"_s}, {"text", u"-1"_s}, {"text", u"007"_s}}, true, qlonglong(13)},
             {"a decimal text makes a real", {{"text", u"3.00"_s}, {"integer", 2}}, true, 5.0},
             {"halves and eighths", {{"text", u"2.50"_s}, {"text", u"0.125"_s}, {"real", 1.5}}, true, 4.125},
             {"tenths", {{"text", u"0.1"_s}, {"text", u"0.2"_s}}, false, {}},
             {"a real tenth", {{"real", 0.1}}, false, {}},
             {"an exponent", {{"text", u"1e3"_s}}, false, {}},
             {"blanks", {{"text", u" 1"_s}}, false, {}},
             {"a plus sign", {{"text", u"+1"_s}}, false, {}},
             {"not a number", {{"text", u"abc"_s}}, false, {}},
             {"a blob", {{"blob", QByteArray("1")}}, false, {}},
             {"whole numbers near 64 bits", {{"integer", big}, {"integer", big - 1}}, true, qlonglong(big - 1 + big)},
             {"past 64 bits in some order", {{"integer", big}, {"integer", big}, {"integer", -big}}, false, {}},
             {"a real beside 2^53", {{"integer", qlonglong(1) << 53}, {"real", 0.5}}, false, {}},
             {"no values", {{"null", QVariant()}}, true, QVariant(QMetaType(QMetaType::QString))},
         }) {
        reports::order_free_sum sum;
        for (const value& v : k.values) sum.add(QString::fromLatin1(v.type), v.v);
        EXPECT_EQ(sum.proven(), k.proven) << k.name;
        if (!k.proven) continue;
        EXPECT_EQ(sum.value(), k.sum) << k.name;
        EXPECT_EQ(sum.value().typeId(), k.sum.typeId()) << k.name;
    }
    // Parts added up, one of them twice (a code's lines met once for each of its person rows).
    reports::order_free_sum a, b;
    a.add_text("2.5");
    b.add_integer(3);
    a.add(b, 2);
    EXPECT_TRUE(a.proven());
    EXPECT_EQ(a.value(), QVariant(8.5));
    b.add_text("0.3");
    a.add(b);
    EXPECT_FALSE(a.proven());
}

}  // namespace
