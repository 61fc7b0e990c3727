/*
 * Builds the currency breakdown screens from one table whose rows pair a key and a side with
 * names, captions and column widths. description() turns a row into a report_description with its
 * launcher leaf, filters, grid and query, and the constructor passes that to described_report.
 * When a run is made, the query reads the filter values by name, calls run_currency and returns
 * the rows with two totals. The registration block at the end walks the same table, so a new row
 * also registers a screen.
 */
#include "reports/described/currency/currency_screen.h"

#include <array>
#include <stdexcept>

#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "reports/described_reports.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Key and side together identify a row; the key alone does not, since part and person occur on
// both sides. The text pointers refer to string literals, so they stay valid for the whole
// program.
struct member {
    currency_key key;
    report_side side;
    const char16_t* screen;
    const char16_t* caption;
    const char16_t* layout;  // empty: none
    const char16_t* leaf;    // the launcher leaf's caption
    const char16_t* before;  // the caption of the leaf it stands before
    // The designed widths in twips of the grid's five columns: rial amount, currency amount,
    // currency kind, name and code.
    std::array<int, 5> widths;
};

// The table is built on the first call and never changed afterwards, so references into it remain
// valid.
const std::vector<member>& members() {
    static const std::vector<member> m = {
        {currency_key::part, report_side::sale, u"sale_part_dollar", u"گزارش فروش ارزي بريز كالاها & فروش",
         u"SALE_part_dollar_REP", u"گزارش فروشهاي ارزي بريز كالاها", u"گزارش فروشهاي ارزي بريز مراكز فروش", {2831, 2858, 1773, 6376, 3254}},
        {currency_key::header_center, report_side::sale, u"sale_center_dollar", u"گزارش فروش ارزي مراكز فروش & فروش",
         u"SALE_CENTER_dollar_REP", u"گزارش فروشهاي ارزي بريز مراكز فروش", u"گزارش فروشهاي ارزي بريز خريداران", {2831, 2910, 1852, 6297, 1984}},
        {currency_key::person, report_side::sale, u"sale_person_dollar", u"گزارش فروش ارزي بريز خريداران & فروش",
         u"SALE_PERSON_dollar_REP", u"گزارش فروشهاي ارزي بريز خريداران", u"ليست بدهکاران ارزي", {2831, 2858, 1773, 6562, 1984}},
        {currency_key::part, report_side::kharid, u"kharid_part_dollar", u"گزارش خريد ارزي بريز كالاها & خريد",
         u"kharid_part_dollar_REP", u"گزارش خريدهاي ارزي بريز كالا", u"گزارش خريدهاي ارزي براي پروژه ها", {2831, 2858, 1773, 6509, 3069}},
        {currency_key::line_center, report_side::kharid, u"kharid_center_dollar", u"گزارش خريد ارزي براي مراكز & خريد",
         u"", u"گزارش خريدهاي ارزي براي مراكز", u"گزارش خريدهاي ارزي بريز فروشندگان", {2831, 2910, 1852, 6297, 2143}},
        {currency_key::projeh, report_side::kharid, u"kharid_projeh_dollar", u"گزارش خريد ارزي براي پروژه ها & خريد",
         u"", u"گزارش خريدهاي ارزي براي پروژه ها", u"گزارش خريدهاي ارزي براي مراكز", {2831, 2858, 1773, 6588, 1984}},
        {currency_key::person, report_side::kharid, u"kharid_person_dollar", u"گزارش خريد ارزي بريز فروشندگان & خريد",
         u"kharid_PERSON_dollar_REP", u"گزارش خريدهاي ارزي بريز فروشندگان", u"ليست بستانکاران ارزي", {2831, 2858, 1773, 6588, 1984}},
    };
    return m;
}

// Throws for a pair without a row, such as header_center with kharid or line_center with sale; the
// public functions that look up a row pass this on to their caller.
const member& member_of(currency_key key, report_side side) {
    for (const member& m : members())
        if (m.key == key && m.side == side) return m;
    throw std::invalid_argument("currency breakdown: no such screen");
}

}  // namespace

QString currency_screen::screen_name(currency_key key, report_side side) {
    return QString::fromUtf16(member_of(key, side).screen);
}

QString currency_screen::layout_name(currency_key key, report_side side) {
    return QString::fromUtf16(member_of(key, side).layout);
}

report_description currency_screen::description(currency_key key, report_side side) {
    const member& m = member_of(key, side);
    const bool sale = side == report_side::sale;
    report_description d;
    d.name = QString::fromUtf16(m.screen);
    d.title = QString::fromUtf16(m.caption);
    // Leaves refer to each other by caption, so a changed caption must also change in the row that
    // names it as its successor. The purchase leaves chain as item, project, centre, supplier,
    // although the table lists the centre before the project.
    d.leaf = {.side = side,
              .group = u"ارز خارجي"_s,
              .caption = QString::fromUtf16(m.leaf),
              .before = QString::fromUtf16(m.before)};
    d.clear_button = false;
    d.filters_above = true;
    // The query below reads these fields back by name, so a renamed filter must be renamed there
    // too.
    d.filters = {
        period_field(),
        {.kind = filter_kind::coded_list, .name = u"mNO_DOLLAR"_s, .caption = u"نوع ارز"_s, .row = 1, .list_number = 20},
        {.kind = filter_kind::check,
         .name = u"mby_pass"_s,
         .caption = u" با مرجوعي"_s,
         .row = 2,
         .in_line = true,
         .exclusive_with = u"mby_pass_only"_s},
        {.kind = filter_kind::check, .name = u"mby_pass_only"_s, .caption = u"فقط مرجوعي"_s, .row = 2, .in_line = true},
    };
    // Widths are taken by position: 2831 twips at 15 to the pixel give 188 pixels for column 0.
    const auto w = [&m](int i) { return from_twips(m.widths[size_t(i)]); };
    std::vector<widgets::grid_column> columns = {
        report_column(u"amount"_s, sale ? u"مبلغ فروش ريالي"_s : u"مبلغ خريد ريالي"_s, w(0), u"###,###"_s),
        report_column(u"dollar"_s, sale ? u"مبلغ فروش ارزي"_s : u"مبلغ خريد ارزي"_s, w(1), u"###,###.##"_s),
        report_column(u"no_dollar"_s, u"نوع ارز"_s, w(2))};
    // Each case adds the name column and then the code column, matching widths 3 and 4. A key
    // without a case would leave the grid with three columns.
    switch (key) {
    case currency_key::part:
        columns.push_back(report_column(u"part_name"_s, u"نام كالا"_s, w(3)));
        columns.push_back(report_column(u"part"_s, u"كد كالا"_s, w(4)));
        break;
    case currency_key::header_center:
        columns.push_back(report_column(u"center_name"_s, u"نام مرکز فروش"_s, w(3)));
        columns.push_back(report_column(u"center"_s, u"کد مرکز فروش"_s, w(4)));
        break;
    // Uses the same column names as header_center; only the captions differ.
    case currency_key::line_center:
        columns.push_back(report_column(u"center_name"_s, u"نام مركز"_s, w(3)));
        columns.push_back(report_column(u"center"_s, u"كد مركز"_s, w(4)));
        break;
    case currency_key::projeh:
        columns.push_back(report_column(u"projeh_name"_s, u"نام پروژه"_s, w(3)));
        columns.push_back(report_column(u"projeh"_s, u"كد پروژه"_s, w(4)));
        break;
    case currency_key::person:
        columns.push_back(report_column(u"person_name"_s, sale ? u"نام خريدار"_s : u"نام فروشنده"_s, w(3)));
        columns.push_back(report_column(u"person"_s, sale ? u"كد خريدار"_s : u"كد فروشنده"_s, w(4)));
        break;
    }
    // The grid's totals and the query's result must spell this name alike, so both take it from
    // here.
    const QString amount_total = key == currency_key::header_center ? u"SUM_AMOUNT"_s : u"sum_amount"_s;
    d.grids = {{.number = 1,
                .tab = u"ليست اطلاعات"_s,
                .columns = std::move(columns),
                .totals = {{u"amount"_s, amount_total}, {u"dollar"_s, u"sum_dollar"_s}}}};
    // The screen opens without a run.
    d.query = [key, side, amount_total](db::connection& c, int company, const report_values& v) {
        // The closure runs after description() has returned, so it holds copies of the key, side
        // and total name and no reference to its locals.
        currency_filters f;
        f.side = side;
        // Dates travel as text such as 1403/01/01; a start after the end gives no rows rather than
        // an error.
        f.from = v.text(u"mdate1"_s);
        f.to = v.text(u"mdate2"_s);
        f.no_dollar = v.text(u"mNO_DOLLAR"_s);
        f.with_returns = v.checked(u"mby_pass"_s);
        f.only_returns = v.checked(u"mby_pass_only"_s);
        const currency_result out = run_currency(c, company, key, f);
        report_result r;
        // The 1 is the number given to the grid in d.grids.
        r.grids.emplace_back(1, out.rows);
        // Without a row both totals read a plain "0"; the patterns apply to the totals of rows.
        const bool any = out.rows.record_count() > 0;
        r.totals.push_back({amount_total, out.sum_amount, any ? u"###,###"_s : QString()});
        r.totals.push_back({u"sum_dollar"_s, out.sum_dollar, any ? u"###,##0.0#"_s : QString()});
        return r;
    };
    d.layout = QString::fromUtf16(m.layout);
    return d;
}

// description() is static, so it can run before the base is constructed; if it throws, no screen
// comes into being.
currency_screen::currency_screen(session_state& s, currency_key key, report_side side, QWidget* parent)
    : described_report(s, description(key, side), parent) {}

}  // namespace reports

ZAVLIN_DESCRIBED(currency) {
    for (const reports::member& m : reports::members()) {
        const reports::currency_key key = m.key;
        const reports::report_side side = m.side;
        // The description is built at registration, but the session is fetched only when the
        // factory runs. The closure copies key and side, and each screen it creates builds its own
        // description again.
        reports::register_report(reports::currency_screen::description(key, side), [key, side](QWidget* p) {
            return new reports::currency_screen(current_session(), key, side, p);
        });
    }
}
