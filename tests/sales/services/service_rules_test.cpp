// The checks of the service documents before saving, as tables of cases: the first fault wins,
// with its text, its control and, for a grid, its row.

#include "sales/services/service_rules.h"

#include <gtest/gtest.h>

namespace {

using services::periodic_plan;
using services::service_item_line;
using services::service_part_line;
using services::service_request;
using services::service_sheet;

// What a check reported, as a plain value a table can compare. A default one means no refusal, and
// row -1 means the refusal names no grid row; rows count from 0.
struct fault {
    fault() = default;
    // Left implicit, with defaults, so that a case can be written in braces with the text alone,
    // the text and the control, or all three.
    fault(QString m, QString f = {}, int r = -1) : message(std::move(m)), focus(std::move(f)), row(r) {}
    QString message;  // empty: accepted
    QString focus;
    int row = -1;
};

// Turns a check that reports by throwing into a value. An exception of another type passes through
// and fails the test instead of being taken for a refusal.
template <class F>
fault fault_of(F&& check) {
    try {
        check();
    } catch (const services::row_refusal& r) {
        // Handlers are tried in order, so the one that carries a row stands first; a more general
        // handler above it could take the same exception and lose the row.
        return {r.message(), r.focus(), r.row()};
    } catch (const refusal& r) {
        // The -1 equals the row of a case that gives none, so cases without a grid row compare
        // equal.
        return {r.message(), r.focus(), -1};
    }
    return {};
}

// The name is filled even when the code is blank, so the request cases show that a blank code is
// enough for a row to be skipped.
service_item_line item(const QString& part, const QString& name = QStringLiteral("نام")) {
    service_item_line l;
    l.part = part;
    l.name = name;
    return l;
}

TEST(service_checks, request_first_fault) {
    // The date mask with no digits typed; it must count as a missing date, not as a malformed one.
    const QString empty_date = QStringLiteral("    /  /  ");
    // Replaces the item lookup, so the check runs without a database: P1 exists and X9 does not.
    auto known = [](const QString& part) { return part == QLatin1String("P1"); };
    auto request = [&](const QString& date, const QString& person, std::vector<service_item_line> lines,
                       bool approved = false) {
        service_request r;
        r.date = date;
        r.person = person;
        r.lines = std::move(lines);
        r.tayid = approved;
        return r;
    };
    struct row_case {
        service_request r;
        fault expected;
    };
    const QString d = QStringLiteral("1403/02/01");
    const std::vector<row_case> cases = {
        {request(d, QStringLiteral("7"), {item(QStringLiteral("P1"))}, true),
         {QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست  ")}},
        {request(empty_date, QStringLiteral("7"), {item(QStringLiteral("P1"))}),
         {QStringLiteral(" تاريخ وارد نشده است .... ثبت امكان پذير نيست  "), QStringLiteral("MDATE")}},
        {request(d, QStringLiteral("  "), {item(QStringLiteral("P1"))}),
         {QStringLiteral(" نام درخواست كننده وارد نشده است .... ثبت امكان پذير نيست  "), QStringLiteral("person_list")}},
        // Blank rows are skipped; the unknown item is named by its grid position.
        {request(d, QStringLiteral("7"), {item(QString()), item(QStringLiteral("P1")), item(QStringLiteral("X9"))}),
         {QStringLiteral("خطا در خط  3\r كالا بطور صحيح وارد نشده است . "), QStringLiteral("SSDBGrid1"), 2}},
        {request(d, QStringLiteral("7"), {item(QString()), item(QStringLiteral(" "))}),
         {QStringLiteral(" كالايي وارد نشده است .... ثبت امكان پذير نيست  "), QStringLiteral("SSDBGrid1")}},
        {request(d, QStringLiteral("7"), {item(QString()), item(QStringLiteral("P1"))}), {}},
    };
    for (const row_case& c : cases) {
        const fault f = fault_of([&] { services::check_service_request(c.r, known); });
        // Texts are compared exactly, so the blanks at their ends and the carriage returns count
        // too.
        EXPECT_EQ(f.message, c.expected.message);
        EXPECT_EQ(f.focus, c.expected.focus);
        EXPECT_EQ(f.row, c.expected.row);
    }
}

TEST(service_checks, sheet_and_plan_first_fault) {
    service_sheet ok;
    ok.date = QStringLiteral("1403/02/01");
    ok.person = QStringLiteral("7");
    ok.khadamat = QStringLiteral("تعمير");
    service_part_line part;
    part.part = QStringLiteral("P1");
    part.name = QStringLiteral("پيچ");
    // The thousands separator is accepted: this reads as 1200.
    part.quantity = QStringLiteral("1,200");
    ok.parts = {part};

    // The copies are taken once the good sheet is complete; each then gets its own change, so a
    // refusal can come from that change alone.
    service_sheet no_date = ok, no_person = ok, no_kind = ok, fraction = ok, nameless = ok;
    no_date.date = QStringLiteral("    /  /  ");
    no_person.person.clear();
    no_kind.khadamat = QStringLiteral("  ");
    fraction.parts.insert(fraction.parts.begin(), part);
    fraction.parts[1].quantity = QStringLiteral("2.5");
    // This quantity would be refused if the line were checked, so acceptance shows that the
    // missing name alone, even with a code present, leaves the line out.
    nameless.parts[0].quantity = QStringLiteral("abc");
    nameless.parts[0].name.clear();  // not written, so not checked

    periodic_plan plan;
    plan.person = QStringLiteral("7");
    plan.part = QStringLiteral("P1");
    // The blank first row is passed over, and one real date is enough for the plan.
    plan.dates = {QStringLiteral("    /  /  "), QStringLiteral("1403/02/01")};
    periodic_plan no_dates = plan, bad_date = plan, no_customer = plan, no_item = plan;
    // The empty mask and an empty string both count as no date.
    no_dates.dates = {QStringLiteral("    /  /  "), QString()};
    // There is no month 13. The date lands at index 2, after the blank row and the good date.
    bad_date.dates.push_back(QStringLiteral("1403/13/01"));
    no_customer.person.clear();
    no_item.part.clear();

    struct row_case {
        // The checks take different arguments, so each case wraps its own call. The lambdas refer
        // to the locals above and must run before this test returns.
        std::function<void()> check;
        QString message;
        QString focus;
        int row = -1;
    };
    // In the range cases, 1403/02/02 to 1403/02/01 is refused as reversed, while two empty masks
    // are accepted.
    const std::vector<row_case> cases = {
        {[&] { services::check_service_sheet(ok); }, {}, {}},
        {[&] { services::check_service_sheet(nameless); }, {}, {}},
        {[&] { services::check_service_sheet(no_date); },
         QStringLiteral(" تاريخ وارد نشده است ....  ثبت امكان پذير نيست "), QStringLiteral("MDATE")},
        {[&] { services::check_service_sheet(no_person); },
         QStringLiteral(" درخواست كننده وارد نشده است ....  ثبت امكان پذير نيست "), QStringLiteral("person_list")},
        {[&] { services::check_service_sheet(no_kind); },
         QStringLiteral(" نوع خدمات مشخص نشده است ..... ثبت امكان پذير نيست "), QStringLiteral("mkhadamat")},
        {[&] { services::check_service_sheet(fraction); },
         QStringLiteral("خطا در خط  2\r پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "),
         QStringLiteral("SSDBGRID2"), 1},
        {[&] { services::check_periodic_plan(plan); }, {}, {}},
        {[&] { services::check_periodic_plan(no_dates); },
         QStringLiteral(" ليست تاريخ خدمات وارد نشده است .... ثبت امكان پذير نيست  "), QStringLiteral("SSDBGrid1")},
        {[&] { services::check_periodic_plan(no_customer); },
         QStringLiteral(" نام درخواست كننده وارد نشده است .... ثبت امكان پذير نيست  "), QStringLiteral("person_list")},
        {[&] { services::check_periodic_plan(no_item); },
         QStringLiteral(" نام کالاي خدماتي وارد نشده است .... ثبت امكان پذير نيست  "), QStringLiteral("part_list")},
        {[&] { services::check_finalise_range(QStringLiteral("1403/02/02"), QStringLiteral("1403/02/01")); },
         QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است \r\r لطفا تصحيح نماييد "),
         QStringLiteral("text4")},
        {[&] { services::check_finalise_range(QStringLiteral("    /  /  "), QStringLiteral("    /  /  ")); }, {}, {}},
    };
    for (const row_case& c : cases) {
        const fault f = fault_of(c.check);
        EXPECT_EQ(f.message, c.message);
        EXPECT_EQ(f.focus, c.focus);
        EXPECT_EQ(f.row, c.row);
    }
    // A date that is not a Solar Hijri date is refused on its row with the calendar's own text.
    const fault f = fault_of([&] { services::check_periodic_plan(bad_date); });
    EXPECT_EQ(f.row, 2);
    // One blank stands before the number here, but two in the line texts of the request and sheet
    // cases.
    EXPECT_TRUE(f.message.startsWith(QStringLiteral("خطا در خط 3\r"))) << f.message.toStdString();
}

TEST(service_checks, technicians_and_numbers) {
    const QString dup = QStringLiteral(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست ");
    struct row_case {
        QStringList names;
        QString expected;
    };
    // The repeat is found although another name stands between the two; repeated blank names are
    // no duplicates.
    const std::vector<row_case> cases = {
        {{QStringLiteral("علي"), QStringLiteral("علي ")}, {}},  // compared as they stand
        {{QStringLiteral("علي"), QStringLiteral("رضا"), QStringLiteral("علي")}, dup},
        {{QString(), QString(), QStringLiteral("  "), QStringLiteral("  ")}, {}},
    };
    for (const row_case& c : cases)
        EXPECT_EQ(fault_of([&] { services::check_technicians(c.names); }).message, c.expected);

    struct number_case {
        QString typed;
        // No value means the text is not a whole number; the leading reading below gives a number
        // in each case, 0 if no digit starts the text.
        std::optional<qint64> whole;
        qint64 leading;
    };
    // The two readings differ on purpose: 1,500 is 1500 as a whole number, but the leading digits
    // stop at the comma and give 1. A zero fraction still counts as whole, so 12.00 gives 12,
    // while 12.5 gives none and 12.
    const std::vector<number_case> numbers = {
        {QStringLiteral(""), 0, 0},         {QStringLiteral("1,500"), 1500, 1},
        {QStringLiteral("12.00"), 12, 12},  {QStringLiteral("12.5"), std::nullopt, 12},
        {QStringLiteral("abc"), std::nullopt, 0}, {QStringLiteral(" 42x"), std::nullopt, 42},
    };
    for (const number_case& n : numbers) {
        EXPECT_EQ(services::whole_number(n.typed), n.whole) << n.typed.toStdString();
        EXPECT_EQ(services::leading_whole_number(n.typed), n.leading) << n.typed.toStdString();
    }
}

}  // namespace
