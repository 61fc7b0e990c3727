/*
 * Builds grid columns through make_column and its chained setters, flattens each result to one
 * bar-separated string, and compares that with a literal. Comparing the whole string means a
 * setter that disturbs a field other than its own fails the case too.
 */
#include "platform/widgets/grid_column.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace widgets;

namespace {

// Every field of a column in one line, so that a case shows at a glance what came out.
QString fields(const grid_column& c) {
    // The order here is the order of the expected strings below, so a field added or moved changes
    // every one of them. An empty field still keeps its place: a column without a format gives two
    // bars in a row, as in "||70".
    return QStringList{c.name,
                       c.caption,
                       c.format,
                       QString::number(c.width),
                       c.visible ? QStringLiteral("shown") : QStringLiteral("hidden"),
                       c.locked ? QStringLiteral("locked") : QStringLiteral("typed"),
                       alignment_word(c.alignment),
                       QString::number(c.max_length)}
        .join(QLatin1Char('|'));
}

}  // namespace

TEST(grid_column, the_maker_and_its_set_up_give_each_field_and_leave_the_rest) {
    const QString amount = QStringLiteral("###,###");
    const struct {
        grid_column made;
        const char* expected;
    } cases[] = {
        {make_column("serial", QStringLiteral("سريال"), 70), "serial|سريال||70|shown|typed|leading|0"},
        {make_column(QStringLiteral("no_person"), {}, 0, false), "no_person|||0|hidden|typed|leading|0"},
        {make_column("money", QStringLiteral("مبلغ"), 110).with_format(amount),
         "money|مبلغ|###,###|110|shown|typed|leading|0"},
        {make_column("date", QStringLiteral("تاريخ"), 90).read_only(), "date|تاريخ||90|shown|locked|leading|0"},
        {make_column("date", QStringLiteral("تاريخ"), 90).read_only().read_only(false),
         "date|تاريخ||90|shown|typed|leading|0"},
        {make_column("unit", QStringLiteral("واحد"), 60).with_alignment(cell_alignment::centre),
         "unit|واحد||60|shown|typed|centre|0"},
        {make_column("name", QStringLiteral("نام"), 120).with_max_length(20), "name|نام||120|shown|typed|leading|20"},
        {make_column("debit", QStringLiteral("بدهكار"), 100, false)
             .with_format(amount)
             .read_only()
             .with_alignment(cell_alignment::trailing)
             .with_max_length(15),
         "debit|بدهكار|###,###|100|hidden|locked|trailing|15"},
    };
    // The expected literals hold Persian text, hence the UTF-8 decoding. EXPECT_EQ does not stop
    // the loop, so one run reports every case that differs.
    for (const auto& c : cases) EXPECT_EQ(fields(c.made), QString::fromUtf8(c.expected));
}
