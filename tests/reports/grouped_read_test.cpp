// The grouped-read engine: every description read the three ways (the statement, in slices, in
// ranges of serials) on both back-ends gives the statement's rows, row for row, over a year of
// invoices whose codes, quantities and buyers meet the engine's rules (codes with blanks after
// them, codes of two item rows or none, fractions, empty sums, buckets, ties).

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "profit_fixture.h"
#include "reports/best_sellers_query.h"
#include "reports/described/part_unit/part_unit_query.h"
#include "reports/described/person_reports/person_report_query.h"
#include "reports/profit_query.h"
#include "reports/described/place_reports/place_report_query.h"
#include "reports/supplier_account_query.h"
#include "reports/turnover_query.h"
#include "reports/query/grouped_read.h"
#include "reports/query/line_list.h"
#include "reports/analysis_query.h"
#include "reports/attribute_book_query.h"
#include "reports/kharid_book_query.h"
#include "reports/sale_book_query.h"
#include "../masterdata/masterdata_fixture.h"
#include "platform/core/exact_total.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

using reports::query::figure_kind;
using reports::query::grouped_read;
using reports::query::way;

// The company's sales invoices of the year (kind 1; returns of kind 7), their lines and buyers.
grouped_read sales(bool lines) {
    grouped_read r;
    r.from.company = 1;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {1};
    if (lines) r.from.lines = u"sale_book_radif"_s;
    r.from.from = u"1403/01/01"_s;
    r.from.to = u"1403/12/29"_s;
    r.from.fixed = {{u"s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)"_s, {}}};
    return r;
}

// The turnover of the fixture's year by `key`, the second half of it the period.
grouped_read turnover(reports::turn_key key, bool net = false) {
    reports::turn_filters f;
    f.date_from = u"1403/07/01"_s;
    f.date_to = u"1403/12/29"_s;
    f.with_takhfif = net;
    return reports::turnover_read(*db::dialect::make(db::backend::sqlite), 1, f, key);
}

// The place turnover of the fixture's year by `key`, the second half of it the period.
grouped_read place_turnover(reports::turn_key key, reports::report_side side) {
    reports::turn_filters f;
    f.side = side;
    f.date_from = u"1403/07/01"_s;
    f.date_to = u"1403/12/29"_s;
    return reports::place_turnover_read(*db::dialect::make(db::backend::sqlite), 1, f, key);
}

reports::sale_book_filters sales_book(int kind) {
    reports::sale_book_filters f;
    f.kind = kind;
    f.date_from = u"1403/01/01"_s;
    f.date_to = u"1404/12/29"_s;
    return f;
}

// The discount analysis's reads of the fixture's year.
reports::analysis_reads discounts() {
    reports::frame_filters f;
    f.date_from = u"1403/01/01"_s;
    f.date_to = u"1403/12/29"_s;
    return reports::discount_reads(*db::dialect::make(db::backend::sqlite), 1, f);
}

struct described {
    const char* name;
    std::function<grouped_read()> make;
};

const std::vector<described>& descriptions();

// The description of that name.
grouped_read described_as(const char* name) {
    for (const described& d : descriptions())
        if (std::string(d.name) == name) return d.make();
    return {};
}

const std::vector<described>& descriptions() {
    static const std::vector<described> all{
        // The sales book's sums per item, of every item and of the goods alone (the items' own
        // filter choosing the item rows looked up).
        {"sales_book_items",
         [] { return reports::sale_book_item_sums(*db::dialect::make(db::backend::sqlite), 1, sales_book(1)); }},
        // The centres the period's lines name, each of the centre table's rows of them once.
        {"centres_named",
         [] {
             reports::place_filters f;
             f.from = u"1403/01/01"_s;
             f.to = u"1404/12/29"_s;
             return reports::place_list_read(*db::dialect::make(db::backend::sqlite), 1, reports::line_key::center, f,
                                             false, reports::quantity_sign::any);
         }},
        {"sales_book_goods",
         [] {
             reports::sale_book_filters f = sales_book(1);
             f.only_goods = true;
             return reports::sale_book_item_sums(*db::dialect::make(db::backend::sqlite), 1, f);
         }},
        // A centre's lines summed per item, of every item and of one group (the items' own filter
        // choosing the item rows looked up), returns among them.
        {"centre_items",
         [] {
             reports::place_filters f;
             f.from = u"1403/01/01"_s;
             f.to = u"1404/12/29"_s;
             f.sign = reports::quantity_sign::any;
             return reports::sale_quantity_read(*db::dialect::make(db::backend::sqlite), 1,
                                                reports::place_line_condition(f, reports::line_key::center, u"01"_s));
         }},
        {"centre_items_of_group",
         [] {
             reports::place_filters f;
             f.from = u"1403/01/01"_s;
             f.to = u"1404/12/29"_s;
             f.group = u"ب"_s;
             return reports::sale_quantity_read(*db::dialect::make(db::backend::sqlite), 1,
                                                reports::place_line_condition(f, reports::line_key::center, u"01"_s));
         }},
        {"items_by_quantity_named",
         [] {
             // The best-sellers' shape: codes named by their item rows, largest first, a limit.
             grouped_read r = sales(true);
             r.keys = {{u"sr"_s, u"part"_s}};
             r.lookup = {u"stock_part"_s, u"number"_s, {u"TRIM(COALESCE(t.name, ''))"_s}, {u"name"_s}};
             r.columns = {{u"part"_s, 0, -1, true}, {u"part_name"_s, -1, 0, false}};
             r.figures = {{u"quantity"_s, figure_kind::sum, u"sr.quantity"_s, {}}};
             r.order = {{-1, 0, true}};
             r.limit = 4;
             return r;
         }},
        {"buyers_by_amount_named",
         [] {
             grouped_read r = sales(false);
             r.keys = {{u"s"_s, u"person"_s}};
             r.lookup = {u"file_person"_s,
                         u"serial"_s,
                         {u"TRIM(COALESCE(t.family, ''))"_s, u"TRIM(COALESCE(t.name, ''))"_s,
                          u"TRIM(COALESCE(t.laghab, ''))"_s},
                         {u"family"_s, u"name"_s, u"laghab"_s}};
             r.columns = {{u"family"_s, -1, 0, false}, {u"given"_s, -1, 1, false}, {u"title"_s, -1, 2, false}};
             r.figures = {{u"sum_amount_f"_s, figure_kind::sum, u"s.sum_amount_f"_s, {}},
                          {u"sum_amount"_s, figure_kind::sum, u"s.sum_amount"_s, {}}};
             r.order = {{-1, 1, true}};
             return r;
         }},
        {"lines_per_stored_code_every_figure",
         [] {
             // No look-up: the codes as stored (a NULL code its own group), counts, greatest values
             // and buckets of the period's halves, one of them with a bound value.
             grouped_read r = sales(true);
             r.keys = {{u"sr"_s, u"part"_s}};
             r.columns = {{u"part"_s, 0, -1, false}};
             r.figures = {{u"amount"_s, figure_kind::sum, u"sr.amount"_s, {}},
                          {u"lines"_s, figure_kind::count, u"sr.quantity"_s, {}},
                          {u"most"_s, figure_kind::max, u"sr.quantity"_s, {}},
                          {u"first_half"_s, figure_kind::sum, u"sr.quantity"_s, {u"s.date < ?"_s, {u"1403/07/01"_s}}},
                          {u"second_half"_s, figure_kind::sum, u"sr.quantity"_s, {u"s.date >= ?"_s, {u"1403/07/01"_s}}},
                          {u"large_lines"_s, figure_kind::count, u"sr.amount"_s, {u"sr.quantity > ?"_s, {2}}}};
             r.order = {{0, -1, false}};
             return r;
         }},
        {"buyers_and_agents_by_count",
         [] {
             // Two keys, trimmed: the empty code apart from every other, ties broken by the keys.
             grouped_read r = sales(false);
             r.keys = {{u"s"_s, u"person"_s}, {u"s"_s, u"person_sale"_s}};
             r.columns = {{u"person"_s, 0, -1, true}, {u"agent"_s, 1, -1, true}};
             r.figures = {{u"invoices"_s, figure_kind::count, u"s.serial"_s, {}},
                          {u"amount"_s, figure_kind::sum, u"s.sum_amount"_s, {}},
                          {u"greatest"_s, figure_kind::max, u"s.sum_amount_f"_s, {}}};
             r.order = {{-1, 0, true}, {-1, 1, false}};
             r.limit = 7;
             return r;
         }},
        {"returns_per_item_empty_sums",
         [] {
             // A bucket that few lines meet: most groups' sums are empty (NULL), which order as
             // the back-end orders NULL.
             grouped_read r = sales(true);
             r.from.kinds = {1, 7};
             r.keys = {{u"sr"_s, u"part"_s}};
             r.lookup = {u"stock_part"_s, u"number"_s, {u"TRIM(COALESCE(t.name, ''))"_s}, {u"name"_s}};
             r.columns = {{u"part"_s, 0, -1, true}, {u"part_name"_s, -1, 0, false}};
             r.figures = {{u"returned"_s, figure_kind::sum, u"sr.quantity"_s, {u"s.no_sanad = ?"_s, {7}}},
                          {u"sold"_s, figure_kind::sum, u"sr.quantity"_s, {u"s.no_sanad = ?"_s, {1}}}};
             r.order = {{-1, 0, true}};
             return r;
         }},
        {"buyers_of_joined_items_with_numbers",
         [] {
             // The lines joined to their item rows (a code of two rows counts twice, one of none not
             // at all), the period on the lines, the buyers' greatest person number of the look-up.
             grouped_read r = sales(true);
             r.from.joins = {{u"JOIN stock_part p ON p.company = s.company AND p.number = sr.part AND p.name <> ?"_s,
                              {u"مهره"_s}}};
             r.from.date_alias = u"sr"_s;
             r.keys = {{u"s"_s, u"person"_s}};
             r.lookup = {u"file_person"_s,
                         u"serial"_s,
                         {u"TRIM(COALESCE(t.family, ''))"_s, u"TRIM(COALESCE(t.char_name, ''))"_s, u"t.no_person"_s},
                         {u"family"_s, u"char_name"_s}};
             r.columns = {{u"person"_s, 0, -1, true}, {u"family"_s, -1, 0, false}, {u"kind"_s, -1, 1, false}};
             r.figures = {{u"quantity"_s, figure_kind::sum, u"sr.quantity"_s, {}},
                          {u"number"_s, figure_kind::max, {}, {}, 2},
                          {u"amount"_s, figure_kind::sum, u"sr.amount"_s, {u"sr.radif = ?"_s, {1}}}};
             r.order = {{1, -1, false}, {0, -1, false}};
             return r;
         }},
        {"buyers_named_or_not",
         [] {
             // An outer look-up: a code of no person row (and the empty code) is a row of its own,
             // its name as it reads over no row.
             grouped_read r = sales(false);
             r.keys = {{u"s"_s, u"person"_s}};
             r.lookup = {u"file_person"_s,
                         u"serial"_s,
                         {u"TRIM(COALESCE(t.family, ''))"_s, u"TRIM(COALESCE(t.char_name, ''))"_s, u"t.no_person"_s},
                         {u"family"_s, u"char_name"_s},
                         true};
             r.columns = {{u"person"_s, 0, -1, true}, {u"family"_s, -1, 0, false}, {u"kind"_s, -1, 1, false}};
             r.figures = {{u"amount"_s, figure_kind::sum, u"s.sum_amount_f"_s, {}},
                          {u"number"_s, figure_kind::max, {}, {}, 2},
                          {u"rows"_s, figure_kind::count, {}, {}, 2}};
             r.order = {{1, -1, false}, {0, -1, false}};
             return r;
         }},
        {"codes_of_the_lines_with_greatest_names",
         [] {
             // The cardex's item list: each trimmed code of the lines once (no figure of the lines),
             // of the item rows a bound filter keeps, with the greatest name of its rows.
             grouped_read r = sales(true);
             r.keys = {{u"sr"_s, u"part"_s}};
             r.lookup = {u"stock_part"_s, u"number"_s, {u"t.name"_s}, {u"name"_s}, false, {u"t.name <> ?"_s, {u"واشر"_s}}};
             r.columns = {{u"number"_s, 0, -1, true}};
             r.figures = {{u"name"_s, figure_kind::greatest_text, {}, {}, 0}};
             return r;
         }},
        {"items_named_or_not_by_stored_code",
         [] {
             // The tax analysis's items: every code as stored (NULL apart), each code's sums once
             // per item row, the greatest name of its rows, '' for a code of none.
             grouped_read r = sales(true);
             r.keys = {{u"sr"_s, u"part"_s}};
             r.lookup = {u"stock_part"_s, u"number"_s, {u"TRIM(COALESCE(t.name, ''))"_s}, {u"name"_s}, true};
             r.columns = {{u"part"_s, 0, -1, false}};
             r.figures = {{u"quantity"_s, figure_kind::sum, u"sr.quantity"_s, {}},
                          {u"amount"_s, figure_kind::sum, u"sr.amount"_s, {}},
                          {u"name"_s, figure_kind::greatest_text, {}, {}, 0}};
             r.order = {{0, -1, false}};
             return r;
         }},
        {"items_per_month_of_the_lines",
         [] {
             // The monthly comparison's shape: a key made of the lines' dates (their month, a
             // date of the next year among them), codes as stored with their rows' names, of the
             // item rows a bound filter keeps, returns in.
             grouped_read r = sales(true);
             r.from.kinds = {1, 7};
             r.from.from.clear();
             r.from.to.clear();
             r.keys = {{u"sr"_s, u"part"_s}, {u"sr"_s, u"date"_s, u"SUBSTR(sr.date, 6, 2)"_s}};
             r.lookup = {u"stock_part"_s, u"number"_s, {u"TRIM(COALESCE(t.name, ''))"_s}, {u"name"_s}, false,
                         {u"t.name <> ?"_s, {u"واشر"_s}}};
             r.columns = {{u"part"_s, 0, -1, false}, {u"name"_s, -1, 0, false}, {u"month"_s, 1, -1, false}};
             r.figures = {{u"quantity"_s, figure_kind::sum, u"sr.quantity"_s, {}},
                          {u"amount"_s, figure_kind::sum, u"sr.amount"_s, {}}};
             r.order = {{0, -1, false}};
             return r;
         }},
        {"items_with_their_months_side_by_side",
         [] {
             // The same months spread over each item's row: a month of no value among those listed
             // (the next year's dates, months left out) in the last column of each figure.
             grouped_read r = described_as("items_per_month_of_the_lines");
             r.across = {1, {u"01"_s, u"02"_s, u"03"_s, u"07"_s, u"11"_s}};
             r.columns = {{u"part"_s, 0, -1, false}, {u"name"_s, -1, 0, false}};
             r.figures.push_back({u"lines"_s, figure_kind::count, u"sr.quantity"_s, {}});
             r.figures.push_back({u"most"_s, figure_kind::max, u"sr.amount"_s, {u"sr.radif = ?"_s, {1}}});
             return r;
         }},
        {"buyers_per_month_of_joined_items",
         [] {
             // Per buyer and month of the documents' dates, each line joined to its item rows.
             grouped_read r = sales(true);
             r.from.joins = {{u"JOIN stock_part p ON p.company = sr.company AND p.number = sr.part"_s, {}}};
             r.keys = {{u"s"_s, u"person"_s}, {u"s"_s, u"date"_s, u"SUBSTR(s.date, 6, 2)"_s}};
             r.lookup = {u"file_person"_s, u"serial"_s, {u"TRIM(COALESCE(t.family, ''))"_s}, {u"family"_s}};
             r.columns = {{u"person"_s, 0, -1, false}, {u"family"_s, -1, 0, false}, {u"month"_s, 1, -1, false}};
             r.figures = {{u"amount"_s, figure_kind::sum, u"sr.amount"_s, {}}};
             r.order = {{0, -1, false}};
             return r;
         }},
        {"buyers_by_their_person_number",
         [] {
             // A number of the look-up shown first, ordered as a number (12 after 9).
             grouped_read r = sales(false);
             r.keys = {{u"s"_s, u"person"_s}};
             r.lookup = {u"file_person"_s, u"serial"_s, {u"t.no_person"_s, u"TRIM(COALESCE(t.family, ''))"_s},
                         {u"family"_s}};
             r.columns = {{u"no_person"_s, -1, 0, false, false, true}, {u"family"_s, -1, 1}};
             r.figures = {{u"amount"_s, figure_kind::sum, u"s.sum_amount"_s, {}}};
             r.order = {{0, -1, true}};
             return r;
         }},
        {"documents_per_month",
         [] {
             // The month totals' shape: documents alone, by the month of their dates.
             grouped_read r = sales(false);
             r.from.kinds = {1, 7};
             r.keys = {{u"s"_s, u"date"_s, u"SUBSTR(s.date, 6, 2)"_s}};
             r.columns = {{u"month"_s, 0, -1, false}};
             r.figures = {{u"amount_f"_s, figure_kind::sum, u"s.sum_amount_f"_s, {}}};
             return r;
         }},
        // The place turnover: the lines' sums by bucket (before, within and after the second half
        // of the year) per centre row and per buyer row (each line also once per warehouse row of
        // its invoice's; warehouse 2 has two rows), with the counted invoices' additions,
        // deductions and discounts, each invoice once per row however many of its lines and item
        // rows count; by warehouse, a code of two rows under two names and one of two rows under
        // one name (its lines twice, its invoices once).
        {"place_turnover_centres", [] { return place_turnover(reports::turn_key::center, reports::report_side::sale); }},
        {"place_turnover_buyers", [] { return place_turnover(reports::turn_key::person, reports::report_side::sale); }},
        {"place_turnover_warehouses", [] { return place_turnover(reports::turn_key::stock, reports::report_side::sale); }},
        // The profit months' read: documents joined to their issues (an invoice counts once per issue
        // row of its serial), by the day of the year of their dates, over the whole year.
        {"profit_months", [] { return reports::profit_months_read(*db::dialect::make(db::backend::sqlite), 1); }},
        // Lines paired with the lines of the warehouse document their invoice names (of two kinds)
        // that hold the same code: documents that several invoices name, out of the invoices'
        // order, codes with blanks after them on one side only, several lines of a code on one
        // document, codes of no paired line; figures of both sides.
        {"lines_paired_with_their_documents_lines",
         [] {
             grouped_read r = sales(true);
             r.from.paired = {u"stock_book_radif"_s, {{u"s.sanad_stock"_s, u"serial"_s}, {u"sr.part"_s, u"part"_s}},
                              {u"p.no_sanad IN (1, 2)"_s, {}}};
             r.keys = {{u"sr"_s, u"part"_s}};
             r.columns = {{u"part"_s, 0}};
             r.figures = {{u"quantity"_s, figure_kind::sum, u"sr.quantity"_s, {}},
                          {u"pairs"_s, figure_kind::count, u"sr.amount"_s, {}},
                          {u"issued"_s, figure_kind::sum, u"p.i_quantity"_s, {}},
                          {u"most_out"_s, figure_kind::max, u"p.o_quantity"_s, {}}};
             r.figures[2].paired = true;
             r.figures[3].paired = true;
             return r;
         }},
        // The profit per item: each invoice line paired with the lines of its item on the
        // invoice's issues.
        {"profit_items",
         [] {
             reports::profit_filters f;
             f.date_from = u"1403/01/01"_s;
             f.date_to = u"1404/12/29"_s;
             return reports::profit_items_read(*db::dialect::make(db::backend::sqlite), 1, f);
         }},
        // The stock value's read: every kind of warehouse document, the lines' part filter bound, the
        // period's end only, a quantity taken off another apart.
        {"stock_per_warehouse_and_item",
         [] {
             reports::stock_value_filters f;
             f.date_to = u"1403/09/30"_s;
             f.part_pattern = u"P%"_s;
             return reports::stock_value_read(*db::dialect::make(db::backend::sqlite), 1, f);
         }},
        // The person reports' item list: each code of the lines once, with no figure, trimmed, under
        // every item row of its code (a code of two rows or none).
        {"items_of_the_lines",
         [] {
             reports::person_item_filters f;
             f.from = u"1403/03/01"_s;
             f.to = u"1403/12/29"_s;
             return reports::person_item_items_read(*db::dialect::make(db::backend::sqlite), 1, f);
         }},
        // The person reports' buyers of one item: the lines of its trimmed code (stored with blanks
        // after it and without), bought, not returned, an outer look-up of two person rows of one
        // code and of none, the greatest person number of the look-up.
        {"persons_of_an_item",
         [] {
             reports::person_item_filters f;
             f.from = u"1403/01/01"_s;
             f.to = u"1403/12/29"_s;
             return reports::person_item_persons_read(*db::dialect::make(db::backend::sqlite), 1, f, u" Q2"_s);
         }},
        // An item's returns.
        {"returns_of_an_item",
         [] {
             reports::person_item_filters f;
             f.from = u"1403/01/01"_s;
             f.to = u"1403/12/29"_s;
             f.returns = true;
             return reports::person_item_persons_read(*db::dialect::make(db::backend::sqlite), 1, f, u"P1"_s);
         }},
        // The suppliers' sums: documents alone up to a date, grouped by the look-up's columns as
        // stored (two person rows of one code, a number shown and ordered as a number), a sum of an
        // expression of several columns; over the sales invoices, of which the fixture holds more.
        {"sums_per_person_row",
         [] {
             reports::supplier_options o;
             o.date_to = u"1403/12/29"_s;
             grouped_read r = reports::supplier_summary_read(*db::dialect::make(db::backend::sqlite), 1, o);
             r.from.kinds = {1, 7};
             return r;
         }},
        // Buckets of the lines' dates and quantities (a figure of several buckets, a sum with its
        // sign turned), a code of two item rows or none.
        {"turnover_by_item", [] { return turnover(reports::turn_key::part); }},
        // An expression key beside the code, its order before the name's.
        {"turnover_by_item_and_lot", [] { return turnover(reports::turn_key::part_lot); }},
        // The header's date: a line after the period is a bucket of no figure.
        {"turnover_by_item_and_attributes", [] { return turnover(reports::turn_key::part_dish); }},
        // An outer look-up of two person rows of one code, the NULL code shown (and grouped) as the
        // empty one, amounts net of the discounts taken off apart.
        {"turnover_by_buyer_net", [] { return turnover(reports::turn_key::person, true); }},
        // The discount analysis's lines per item code and invoices per buyer code (a code of two
        // person rows, one of none, and none).
        {"discount_items", [] { return discounts().items; }},
        {"discount_buyers", [] { return discounts().buyers; }},
        // The invoices and returns per buyer code, a return of no serial among them (no range of
        // serials holds it).
        {"buyers_of_every_kind",
         [] {
             grouped_read r = discounts().buyers;
             r.from.kinds = {1, 5, 7};
             return r;
         }},
        // The sales in the items' units: the lines up to their own date, returns and lines without a
        // quantity among them, under each item row with a first secondary unit (a code of two rows,
        // a row whose unit is blank left out), grouped by the rows' texts and factors (a number).
        {"part_units",
         [] {
             reports::turn_filters f;
             f.date_to = u"1403/09/30"_s;
             return reports::part_units_read(*db::dialect::make(db::backend::sqlite), 1, f, true);
         }},
    };
    return all;
}

class grouped_read_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        db::connection& c = conn();
        profit_test_data::fill_profit(c);
        c.exec(u"INSERT INTO stock_part (number, name, company) VALUES ('Q1', 'پيچ', 1), ('Q1', 'مهره', 1), "
               "('Q2', 'واشر', 1)"_s);
        c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) VALUES "
               "('3001', 'كريمي', 'زهرا', '', 'ك', 4, 1), ('3001', 'كريمي', 'رضا', '', 'ك', 9, 1), "
               "('1002', 'رضايي', 'دوم', '', 'ر', 5, 1)"_s);
        c.exec(u"UPDATE file_person SET no_person = 12 WHERE serial = '1003'"_s);
        c.exec(u"UPDATE stock_part SET unit1 = 'كارتن', zarib1 = 12, unit2 = 'بسته', zarib2 = 2.5 WHERE number IN "
               "('P1', 'Q1')"_s);
        c.exec(u"UPDATE stock_part SET unit1 = ' ', zarib1 = 3 WHERE number = 'Q2'"_s);
        c.exec(u"UPDATE stock_part SET unit1 = 'جعبه', zarib1 = 0.25 WHERE number = 'P3'"_s);
        const QString date = c.sql().quote(u"date"_s);
        const char* buyers[] = {"1001", "1002", "3001", "9999", "", "1003 "};
        const char* agents[] = {"2001", "", "2002"};
        const char* parts[] = {"P1", "Q1", "Q2  ", "Q9", "P3", "Q2"};
        db::transaction t(c);
        for (int i = 0; i < 300; ++i) {
            const qint64 serial = 1000 + qint64(i) * 373;
            const int kind = i % 23 == 0 ? 7 : 1;
            const QString day = u"1403/%1/%2"_s.arg(i % 12 + 1, 2, 10, QChar(u'0')).arg(i % 28 + 1, 2, 10, QChar(u'0'));
            c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, "
                   "sum_amount, sum_amount_f, company) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 1)"_s.arg(date),
                   {serial, kind, QString::number(serial), day, i % 41 == 5 ? 0 : 1, i % 37 == 3 ? 1 : 0,
                    QString::fromUtf8(buyers[i % 6]), QString::fromUtf8(agents[i % 3]),
                    i % 5 == 0 ? QVariant(u"12.50"_s) : QVariant(10 * (i % 9)), i % 4 == 0 ? 100 : 7 * (i % 11)});
            for (int l = 0; l < 1 + i % 3; ++l) {
                const int k = (i + l) % 7;
                c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, %1, "
                       "takhfif, company) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, 1)"_s.arg(date),
                       {serial, kind, l + 1, k == 6 ? QVariant() : QVariant(QString::fromUtf8(parts[k])),
                        k == 3 ? QVariant() : k == 1 ? QVariant(0.25) : k == 2 ? QVariant(2.5)
                                                                     : QVariant(kind == 7 ? -(1 + i % 4) : 1 + i % 4),
                        QVariant(u"%1.75"_s.arg(i % 13)), l == 2 ? u"1404/01/01"_s : day,
                        i % 5 == 1 ? QVariant(3) : QVariant()});
            }
        }
        // Invoices without lines (of buyers with a person row, and of none), one serial stored
        // twice (each copy joins the lines of that serial), and a return without a serial.
        for (int k = 0; k < 5; ++k)
            c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, person_sale, center, "
                   "sum_amount, sum_amount_f, company) VALUES (?, 1, ?, '1403/05/05', 1, 0, ?, ?, ?, 5, 6, 1)"_s
                       .arg(date),
                   {990001 + k, u"n%1"_s.arg(k), k % 2 ? u"1001"_s : u"8888"_s, k % 3 ? u"2001"_s : u""_s,
                    k == 4 ? u""_s : k % 2 ? u"01"_s : u"99"_s});
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, person_sale, center, "
               "sum_amount, sum_amount_f, company) VALUES (?, 1, 'twice', '1403/06/06', 1, 0, '1001', '', '02', 1, 2, "
               "1)"_s.arg(date),
               {1000 + 373 * 10});
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, person_sale, center, "
               "sum_amount, sum_amount_f, company) VALUES (NULL, 5, 'none', '1403/06/07', 1, 0, '1001', '2001', '01', "
               "3, 4, 1)"_s.arg(date));
        // One of the two item rows of Q1, and P1, of a group.
        c.exec(u"UPDATE stock_part SET band = 'ب' WHERE number = 'P1' OR (number = 'Q1' AND name = 'مهره')"_s);
        // Centres on the lines: the centre table's two codes, one of none, blank and "0".
        c.exec(u"UPDATE sale_book_radif SET center = CASE serial % 5 WHEN 0 THEN '01' WHEN 1 THEN '02' WHEN 2 THEN "
               "'77' WHEN 3 THEN '0' ELSE '' END"_s);
        // Warehouse documents of every kind in warehouses "1", "1 ", "2" and "", their quantities
        // fractions or none, one cancelled, one after the stock value's period.
        const char* stocks[] = {"1", "1 ", "2", ""};
        for (int i = 0; i < 24; ++i) {
            const qint64 serial = 700 + i;
            c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, stock, final, final_acc, batel, company) "
                   "VALUES (?, ?, ?, ?, 1, 0, ?, 1)"_s.arg(date),
                   {serial, 1 + i % 3, i == 23 ? u"1403/11/01"_s : u"1403/%1/01"_s.arg(i % 9 + 1, 2, 10, QChar(u'0')),
                    QString::fromLatin1(stocks[i % 4]), i == 5 ? 1 : 0});
            for (int l = 0; l < 3; ++l)
                c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, i_quantity, o_quantity, company) "
                       "VALUES (?, ?, ?, ?, ?, 1)"_s,
                       {serial, 1 + i % 3, QString::fromLatin1(parts[(i + l) % 6]),
                        (i + l) % 5 == 0 ? 0.0 : 0.25 * (i + l), (i + l) % 4 == 0 ? 0 : l + 1});
        }
        // Centres on the year's invoices (the table's two codes, one of no row and the empty one),
        // and additions and deductions on some invoices, the returns' serials among them.
        c.exec(u"UPDATE sale_book SET center = CASE serial % 4 WHEN 0 THEN '01' WHEN 1 THEN '02' WHEN 2 THEN '77' "
               "ELSE '' END WHERE serial < 990000 AND factor <> 'twice'"_s);
        t.commit();
        masterdata_test::create_tables(c, {u"sale_sanad_add_menus"_s, u"stock_stock"_s});
        c.exec(u"INSERT INTO stock_stock (serial, name, company) VALUES ('1', 'يك', 1), ('2', 'دو', 1), ('2', 'دوم', 1), ('1', 'يك', 1)"_s);
        c.exec(u"UPDATE sale_book SET stock = CASE serial % 3 WHEN 0 THEN '1' WHEN 1 THEN '2' ELSE '9' END"_s);
        // The warehouse documents the invoices name, out of their order, several invoices each.
        c.exec(u"UPDATE sale_book SET sanad_stock = 700 + (serial * 7) % 24 WHERE serial >= 1000 AND serial < 990000"_s);
        c.exec(u"INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, company) SELECT serial, '1', 1, "
               "CASE WHEN serial % 3 = 0 THEN -(serial % 7) - 0.5 ELSE serial % 11 END, 1 FROM sale_book WHERE "
               "serial % 2 = 0"_s);
    }
};

// Each row's values, NULL apart from the empty text.
QStringList listed(const db::row_set& r) {
    QStringList out;
    out << r.columns().join(u',');
    for (int i = 0; i < r.record_count(); ++i) {
        QStringList row;
        for (const QVariant& v : r.row_at(i)) row << (v.isNull() ? u"<null>"_s : v.toString());
        out << row.join(u'|');
    }
    return out;
}

TEST_P(grouped_read_test, every_way_gives_the_statements_rows) {
    db::connection& c = conn();
    const bool postgres = c.kind() == db::backend::postgres;
    for (const described& d : descriptions()) {
        SCOPED_TRACE(d.name);
        const grouped_read r = d.make();
        way used = way::automatic;
        const QStringList reference = listed(reports::query::run(c, r, way::statement, &used));
        EXPECT_EQ(used, way::statement);
        ASSERT_GT(reference.size(), 2);  // the header and more than one row
        for (const way w : {way::slices, way::ranges, way::automatic}) {
            SCOPED_TRACE(int(w));
            EXPECT_EQ(listed(reports::query::run(c, r, w, &used)), reference);
            // No way gave way to the statement (on PostgreSQL slices are the statement).
            // Automatic: PostgreSQL reads documents alone by the statement, on every worker.
            const way on_postgres = w == way::ranges ? way::ranges
                                    : w == way::slices || r.from.lines.isEmpty() ? way::statement
                                                                                 : way::ranges;
            const way expected = postgres ? on_postgres : w == way::ranges ? way::ranges : way::slices;
            EXPECT_EQ(used, expected);
        }
        // Inside a transaction the statement reads what only it sees.
        const db::transaction t(c);
        c.exec(u"UPDATE sale_book SET batel = 1 WHERE serial = 1000 + 373 * 4"_s);
        const QStringList inside = listed(reports::query::run(c, r, way::automatic, &used));
        EXPECT_EQ(used, way::statement);
        EXPECT_EQ(inside, listed(reports::query::run(c, r, way::statement)));
    }
}

// The profit per item reads the issues that count with their lines, where the statement joins
// them to the invoices: the same pairs on every way, an issue that does not count (not final in
// the accounts, cancelled) pairing nothing and one stored twice pairing twice.
TEST_P(grouped_read_test, lines_of_the_documents_that_count_pair_as_those_documents_joined_to_the_invoices) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    c.exec(u"UPDATE stock_book SET final_acc = CASE WHEN serial = 710 THEN 0 ELSE 1 END"_s);
    c.exec(u"UPDATE stock_book SET batel = 1 WHERE serial = 707"_s);
    c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, stock, final, final_acc, batel, company) SELECT serial, "
           "no_sanad, %1, stock, final, final_acc, batel, company FROM stock_book WHERE serial = 704"_s.arg(date));
    const grouped_read r = described_as("profit_items");
    ASSERT_FALSE(r.from.paired.documents.sql.isEmpty());
    grouped_read joined = r;
    joined.from.paired.documents = {};
    joined.from.joins = {{u"JOIN stock_book b ON b.company = s.company AND b.serial = s.sanad_stock AND b.no_sanad = 2 "
                          "AND b.final_acc = 1 AND (b.batel = 0 OR b.batel IS NULL)"_s,
                          {}}};
    const QStringList reference = listed(reports::query::run(c, joined, way::statement));
    ASSERT_GT(reference.size(), 2);
    for (const way w : {way::statement, way::slices, way::ranges, way::automatic}) {
        SCOPED_TRACE(int(w));
        EXPECT_EQ(listed(reports::query::run(c, r, w)), reference);
    }
}

// Paired lines that come in the order of their documents are found near the last found, and
// otherwise as any: the same pairs as the statement's for rows of the next document, of one far
// away, of a document with no lines between two with lines, before the first and after the last,
// of a code the document lacks; then with a document of many lines and lines out of order.
TEST_P(grouped_read_test, paired_lines_in_the_order_of_their_documents_pair_as_the_statement_pairs_them) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    grouped_read r = sales(true);
    r.from.paired = {u"stock_book_radif"_s, {{u"s.sanad_stock"_s, u"serial"_s}, {u"sr.part"_s, u"part"_s}},
                     {u"p.no_sanad = 2"_s, {}}};
    r.keys = {{u"sr"_s, u"part"_s}};
    r.columns = {{u"part"_s, 0}};
    r.figures = {{u"quantity"_s, figure_kind::sum, u"sr.quantity"_s, {}},
                 {u"pairs"_s, figure_kind::count, u"sr.amount"_s, {}},
                 {u"issued"_s, figure_kind::sum, u"p.o_quantity"_s, {}},
                 {u"most_in"_s, figure_kind::max, u"p.i_quantity"_s, {}}};
    r.figures[2].paired = true;
    r.figures[3].paired = true;
    auto issue = [&](qint64 serial, const QStringList& parts) {
        for (qsizetype l = 0; l < parts.size(); ++l)
            c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, i_quantity, o_quantity, company) "
                   "VALUES (?, 2, ?, ?, ?, 1)"_s,
                   {serial, parts[l], 0.5 * double(l + serial % 7), qint64(l + 1)});
    };
    auto invoice = [&](qint64 serial, qint64 names) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, "
               "sanad_stock, sum_amount, sum_amount_f, company) VALUES (?, 1, ?, '1403/04/04', 1, 0, 0, '1001', '', ?, "
               "1, 1, 1)"_s.arg(date),
               {serial, QString::number(serial), names});
        int l = 0;
        for (const char* part : {"P1", "Q2", serial % 5 == 0 ? "Z9" : "Q1"})
            c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, %1, company) "
                   "VALUES (?, 1, ?, ?, ?, 1, 1, '1403/04/04', 1)"_s.arg(date),
                   {serial, ++l, QString::fromLatin1(part), qint64(serial % 3 + l)});
    };
    auto compare = [&] {
        const QStringList reference = listed(reports::query::run(c, r, way::statement));
        ASSERT_GT(reference.size(), 2);
        for (const way w : {way::slices, way::ranges, way::automatic}) {
            SCOPED_TRACE(int(w));
            EXPECT_EQ(listed(reports::query::run(c, r, w)), reference);
        }
    };
    {
        db::transaction t(c);
        for (const char* table : {"sale_book", "sale_book_radif", "stock_book_radif"})
            c.exec(u"DELETE FROM "_s + QString::fromLatin1(table));
        // Documents of even numbers, each with three lines (one code with blanks after it).
        for (qint64 j = 0; j < 200; ++j) issue(5000 + 2 * j, {u"P1"_s, u"Q1"_s, u"Q2  "_s});
        for (qint64 k = 0; k < 600; ++k) {
            qint64 names = 5000 + 2 * (k / 3);
            if (k % 17 == 0) names = 5000 + 2 * ((k * 37) % 200);  // far away
            if (k % 23 == 0) names += 1;                           // between two
            if (k % 101 == 0) names = 4000;                        // before the first
            if (k % 97 == 0) names = 9999;                         // after the last
            invoice(10000 + k, names);
        }
        t.commit();
    }
    {
        SCOPED_TRACE("in order");
        compare();
    }
    // Lines out of order: one between two read before it, then one before the first.
    {
        db::transaction t(c);
        issue(5403, {u"Q1"_s});
        issue(5401, {u"P1"_s, u"Q2"_s});
        issue(4500, {u"P1"_s, u"Q2"_s});
        qint64 serial = 30000;
        for (const qint64 names : {5403, 5401, 4500, 5002}) invoice(++serial, names);
        t.commit();
    }
    {
        SCOPED_TRACE("out of order");
        compare();
    }
    // Those lines gone, a document of more codes than are kept together.
    c.exec(u"DELETE FROM stock_book_radif WHERE serial IN (5403, 5401, 4500)"_s);
    QStringList many{u"P1"_s, u"Q1"_s};
    for (int k = 0; k < 70; ++k) many << u"C%1"_s.arg(k) << u"P1"_s;
    issue(5400, many);
    invoice(30010, 5400);
    SCOPED_TRACE("many lines of one document");
    compare();
}

// A way whose rules the stored values break gives way to the statement, with its rows: a line's
// code stored as a blob (SQLite), a sum beyond six decimals (PostgreSQL).
TEST_P(grouped_read_test, a_value_the_ways_cannot_compare_gives_way_to_the_statement) {
    db::connection& c = conn();
    grouped_read r = descriptions()[2].make();
    if (c.kind() == db::backend::sqlite) {
        c.exec(u"UPDATE sale_book_radif SET part = X'3539' WHERE serial = 1373"_s);
    } else {
        r.figures.push_back({u"tiny"_s, figure_kind::sum, u"sr.quantity / 3000000"_s, {}});
    }
    const QStringList reference = listed(reports::query::run(c, r, way::statement));
    way used = way::automatic;
    EXPECT_EQ(listed(reports::query::run(c, r, way::automatic, &used)), reference);
    EXPECT_EQ(used, way::statement);
}

// A read of paired lines that fails on the server throws on every way, the ranges once every
// range ended (the ranges that wait for their paired lines stop waiting), and the connection
// reads on.
TEST_P(grouped_read_test, a_failing_read_of_paired_lines_throws_on_every_way) {
    db::connection& c = conn();
    grouped_read r;
    for (const described& d : descriptions())
        if (std::string(d.name) == "lines_paired_with_their_documents_lines") r = d.make();
    ASSERT_FALSE(r.from.paired.table.isEmpty());
    // The first invoices name one warehouse document of their own; the lines of the later
    // documents fail (the least whole number has no absolute value on either back-end), those of
    // the first range are read.
    c.exec(u"UPDATE sale_book SET sanad_stock = 700 WHERE serial < 80000"_s);
    r.figures[2].sql = u"ABS(CASE WHEN p.serial > 710 THEN p.serial * 0 - 9223372036854775807 - 1 ELSE 0 END)"_s;
    for (const way w : {way::statement, way::slices, way::ranges}) {
        SCOPED_TRACE(int(w));
        EXPECT_THROW(reports::query::run(c, r, w), db::db_error);
        EXPECT_EQ(c.transaction_depth(), 0);
        EXPECT_GT(c.scalar(u"SELECT COUNT(*) FROM stock_book_radif"_s).toInt(), 0);
    }
}

// ---- lists of documents ----

using reports::query::code_name;
using reports::query::document_list;

code_name person_named(const QString& name, const QString& of, const QString& alias) {
    return {of, u"file_person"_s, alias, u"serial"_s,
            {{name, u"TRIM(COALESCE(%1.family, '')) || ' ' || TRIM(COALESCE(%1.name, ''))"_s.arg(alias)}}};
}

code_name centre_named() {
    return {u"center"_s, u"center"_s, u"cn"_s, u"center_code"_s,
            {{u"center_name"_s, u"TRIM(COALESCE(cn.center_name, ''))"_s}}};
}

struct listed_as {
    const char* name;
    std::function<document_list()> make;
};

const std::vector<listed_as>& lists();
document_list described_list(const char* name);

const std::vector<listed_as>& lists() {
    static const std::vector<listed_as> all{
        {"invoices_with_lines_named",
         [] {
             // Only the invoices that have lines (the serial stored twice listed once per copy),
             // each buyer, agent and centre named, a code of no row (and none) as it reads over no
             // row; the buyers whose codes two person rows hold left out.
             document_list l;
             l.from = sales(true).from;
             l.from.fixed.push_back({u"s.person NOT IN (?, ?)"_s, {u"3001"_s, u"1002"_s}});
             l.columns = {{u"serial"_s, u"s.serial"_s},
                          {u"factor"_s, u"s.factor"_s},
                          {u"sum_amount"_s, u"s.sum_amount"_s},
                          {u"sum_amount_f"_s, u"-s.sum_amount_f"_s}};
             l.names = {person_named(u"person_name"_s, u"person"_s, u"f"_s),
                        person_named(u"agent_name"_s, u"person_sale"_s, u"a"_s), centre_named()};
             return l;
         }},
        {"every_document_with_its_centre",
         [] {
             // Documents with lines or without, of two kinds, one without a serial (first on
             // SQLite, last on PostgreSQL).
             document_list l;
             l.from = sales(false).from;
             l.from.kinds = {1, 5, 7};
             l.from.fixed.push_back({u"s.sum_amount_f > ?"_s, {3}});
             l.columns = {{u"serial"_s, u"s.serial"_s}, {u"no_sanad"_s, u"s.no_sanad"_s}, {u"date"_s, u"s.date"_s}};
             l.names = {centre_named()};
             return l;
         }},
        {"discount_invoices",
         [] {
             // The buyers whose codes two person rows hold left out, as above.
             document_list l = discounts().invoices;
             l.from.fixed.push_back({u"s.person NOT IN (?, ?)"_s, {u"3001"_s, u"1002"_s}});
             return l;
         }},
        {"invoices_of_named_buyers_only",
         [] {
             // Several texts of the buyer's row, the row joined: a document of a buyer no row
             // holds (or none) is not listed.
             document_list l = described_list("invoices_with_lines_named");
             l.names = {{u"person"_s, u"file_person"_s, u"f"_s, u"serial"_s,
                         {{u"family"_s, u"TRIM(COALESCE(f.family, ''))"_s}, {u"number"_s, u"f.no_person"_s},
                          {u"letter"_s, u"f.char_name"_s}},
                         true},
                        centre_named()};
             return l;
         }},
    };
    return all;
}

document_list described_list(const char* name) {
    for (const listed_as& d : lists())
        if (std::string(d.name) == name) return d.make();
    return {};
}

TEST_P(grouped_read_test, every_way_lists_the_statements_documents) {
    db::connection& c = conn();
    const bool postgres = c.kind() == db::backend::postgres;
    for (const listed_as& d : lists()) {
        SCOPED_TRACE(d.name);
        const document_list l = d.make();
        way used = way::automatic;
        const QStringList reference = listed(reports::query::run(c, l, way::statement, &used));
        EXPECT_EQ(used, way::statement);
        ASSERT_GT(reference.size(), 10);
        for (const way w : {way::slices, way::ranges, way::automatic}) {
            SCOPED_TRACE(int(w));
            EXPECT_EQ(listed(reports::query::run(c, l, w, &used)), reference);
            const way expected = w == way::ranges ? way::ranges
                                 : postgres       ? (w == way::slices ? way::statement : way::ranges)
                                                  : way::slices;
            EXPECT_EQ(used, expected);
        }
        const db::transaction t(c);
        c.exec(u"UPDATE sale_book SET batel = 1 WHERE serial = 1000 + 373 * 4"_s);
        EXPECT_EQ(listed(reports::query::run(c, l, way::automatic, &used)),
                  listed(reports::query::run(c, l, way::statement)));
        EXPECT_EQ(used, way::statement);
    }
}

// A code two rows hold lists its document once per row, as only the statement does; a code
// stored as a blob (SQLite) joins no row, though its bytes spell one.
TEST_P(grouped_read_test, a_list_the_ways_cannot_name_gives_way_to_the_statement) {
    db::connection& c = conn();
    document_list l = lists()[0].make();
    l.from.fixed.pop_back();
    const QStringList twice = listed(reports::query::run(c, l, way::statement));
    for (const way w : {way::slices, way::ranges}) {
        way used = way::automatic;
        EXPECT_EQ(listed(reports::query::run(c, l, w, &used)), twice);
        EXPECT_EQ(used, way::statement);
    }
    if (c.kind() != db::backend::sqlite) return;
    l = lists()[0].make();
    c.exec(u"UPDATE sale_book SET person_sale = X'32303031' WHERE serial = 1000 + 373 * 6"_s);
    const QStringList reference = listed(reports::query::run(c, l, way::statement));
    for (const way w : {way::slices, way::ranges}) {
        way used = way::automatic;
        EXPECT_EQ(listed(reports::query::run(c, l, w, &used)), reference);
        EXPECT_EQ(used, way::statement);
    }
}

// ---- a list with grouped reads of its documents ----

// A list and grouped reads, and how many of the reads share the list's pass in slices (SQLite)
// and in ranges (PostgreSQL).
struct together_as {
    const char* name;
    std::function<std::pair<document_list, std::vector<grouped_read>>()> make;
    size_t in_slices = 0, in_ranges = 0;
};

// The discount analysis's invoices, items and buyers, each of the buyers whose codes two person
// rows hold left out (the list would give way to the statement).
std::pair<document_list, std::vector<grouped_read>> discount_analysis() {
    reports::analysis_reads r = discounts();
    const reports::query::bound_filter left_out{u"s.person NOT IN (?, ?)"_s, {u"3001"_s, u"1002"_s}};
    r.invoices.from.fixed.push_back(left_out);
    r.items.from.fixed.push_back(left_out);
    r.buyers.from.fixed.push_back(left_out);
    return {r.invoices, {r.items, r.buyers}};
}

const std::vector<together_as>& together() {
    static const std::vector<together_as> all{
        // The buyers from the list's own rows; on SQLite the items note the invoices that have
        // lines.
        {"discount_analysis", [] { return discount_analysis(); }, 2, 1},
        // Reads of other documents (another period, another condition) read on their own.
        {"other_documents",
         [] {
             auto [l, reads] = discount_analysis();
             reads[0].from.from = u"1403/07/01"_s;
             reads[1].from.fixed.push_back({u"s.sum_amount_f > ?"_s, {3}});
             return std::pair{l, reads};
         },
         0, 0},
        // A list of documents alone (of two kinds, one without a serial, with or without lines)
        // with two groupings of them; a read of their lines read on its own.
        {"documents_alone",
         [] {
             document_list l = described_list("every_document_with_its_centre");
             grouped_read buyers = described_as("discount_buyers");
             buyers.from = l.from;
             grouped_read centres = buyers;
             centres.keys = {{u"s"_s, u"center"_s}};
             centres.lookup = {};
             centres.columns = {{u"center"_s, 0, -1, true}};
             centres.figures = {{u"documents"_s, figure_kind::count, u"s.serial"_s, {}},
                                {u"amount"_s, figure_kind::sum, u"s.sum_amount"_s, {}},
                                {u"greatest"_s, figure_kind::max, u"s.sum_amount_f"_s, {}}};
             grouped_read items = described_as("discount_items");
             items.from = l.from;
             items.from.lines = u"sale_book_radif"_s;
             return std::pair{l, std::vector<grouped_read>{buyers, items, centres}};
         },
         2, 2},
    };
    return all;
}

// Each read together gives the rows it gives read alone by its statement, every way, and inside a
// transaction what only the statement sees.
TEST_P(grouped_read_test, a_list_read_with_its_groupings_gives_each_statements_rows) {
    db::connection& c = conn();
    const bool postgres = c.kind() == db::backend::postgres;
    for (const together_as& t : together()) {
        SCOPED_TRACE(t.name);
        const auto [l, reads] = t.make();
        auto check = [&](way w, size_t with_list) {
            SCOPED_TRACE(int(w));
            const reports::query::read_together got = reports::query::run(c, l, reads, w);
            EXPECT_EQ(listed(got.list), listed(reports::query::run(c, l, way::statement)));
            ASSERT_EQ(got.reads.size(), reads.size());
            for (size_t k = 0; k < reads.size(); ++k) {
                SCOPED_TRACE(k);
                const QStringList reference = listed(reports::query::run(c, reads[k], way::statement));
                ASSERT_GT(reference.size(), 2);
                EXPECT_EQ(listed(got.reads[k]), reference);
            }
            EXPECT_EQ(got.with_list, with_list);
        };
        check(way::automatic, postgres ? t.in_ranges : t.in_slices);
        check(way::slices, postgres ? 0 : t.in_slices);
        check(way::ranges, postgres ? t.in_ranges : 0);
        check(way::statement, 0);
        const db::transaction in(c);
        c.exec(u"UPDATE sale_book SET batel = 1 WHERE serial = 1000 + 373 * 4"_s);
        check(way::automatic, 0);
    }
}

// A read whose values the list's pass cannot add up (a line's code, or a buyer's, stored as a
// blob on SQLite) is read on its own, the others still together where they can be.
TEST_P(grouped_read_test, a_list_read_with_a_grouping_it_cannot_add_up_gives_each_statements_rows) {
    db::connection& c = conn();
    // Only SQLite can store a code as a blob; the server keeps every code a text.
    if (c.kind() != db::backend::sqlite) return;
    const auto [l, reads] = discount_analysis();
    for (const auto& [change, with_list] :
         {std::pair{u"UPDATE sale_book_radif SET part = X'3539' WHERE serial = 1000 + 373 * 4"_s, size_t(1)},
          std::pair{u"UPDATE sale_book SET person = X'31303031' WHERE serial = 1000 + 373 * 6"_s, size_t(0)}}) {
        SCOPED_TRACE(change.toStdString());
        c.exec(change);
        const reports::query::read_together got = reports::query::run(c, l, reads, way::slices);
        EXPECT_EQ(listed(got.list), listed(reports::query::run(c, l, way::statement)));
        for (size_t k = 0; k < reads.size(); ++k)
            EXPECT_EQ(listed(got.reads[k]), listed(reports::query::run(c, reads[k], way::statement)));
        EXPECT_EQ(got.with_list, with_list);
    }
}

ZAVLIN_BOTH_BACKENDS(grouped_read_test);

// ---- lists of lines ----

using reports::query::line_list;
using reports::query::list_mark;
using reports::query::list_page;

// The books' lists over the fixture's year, with lines of every book: a third of the sales
// invoices turned purchases (kind 2), a third pro-formas (kind 3).
struct lined_as {
    std::string name;
    std::function<line_list(db::connection&)> make;
    bool summed = false;   // read with the attribute books' count and sums
    bool undated = true;   // lists rows of no date (the invoices of no date among them)
};

const std::vector<lined_as>& line_lists() {
    static const std::vector<lined_as> all = [] {
        std::vector<lined_as> out{
            {"sales_book", [](db::connection& c) { return reports::sale_book_list(c, 1, sales_book(1)); }},
            // One buyer's book: a code two person rows hold, so each of his lines comes once per
            // row, in the order the rows were stored (his invoices all dated).
            {"sales_book_of_one_buyer",
             [](db::connection& c) {
                 reports::sale_book_filters f = sales_book(1);
                 f.person = u"3001"_s;
                 return reports::sale_book_list(c, 1, f);
             },
             false, false},
            // In the order of the serials.
            {"pro_forma_book",
             [](db::connection& c) { return reports::sale_book_list(c, 1, sales_book(reports::proforma_kind)); }},
            {"purchase_book",
             [](db::connection& c) {
                 reports::kharid_book_filters f;
                 f.date_from = u"1403/01/01"_s;
                 f.date_to = u"1404/12/29"_s;
                 return reports::kharid_book_list(c, 1, f);
             }},
        };
        // The place reports' lines of a centre, of either side (the returns' lines among them).
        for (const reports::report_side side : {reports::report_side::sale, reports::report_side::kharid})
            out.push_back({side == reports::report_side::sale ? "centre_sales" : "centre_purchases",
                           [side](db::connection& c) {
                               reports::place_filters f;
                               f.side = side;
                               f.from = u"1403/01/01"_s;
                               f.to = u"1404/12/29"_s;
                               f.sign = reports::quantity_sign::any;
                               return reports::place_line_list(
                                   c.sql(), 1, reports::place_line_condition(f, reports::line_key::center, u"01"_s));
                           }});
        // The profit of each invoice: the invoices with their issues and buyers, by date.
        out.push_back({"profit_invoices",
                       [](db::connection& c) {
                           reports::profit_filters f;
                           f.date_from = u"1403/01/01"_s;
                           f.date_to = u"1404/12/29"_s;
                           return reports::profit_invoice_list(c.sql(), 1, f);
                       },
                       false, false});
        // Every attribute book, the returns' lines among them (kinds 7 and 8).
        for (const reports::attribute_book_kind& k : reports::attribute_books())
            out.push_back({k.screen.toStdString(),
                           [&k](db::connection& c) {
                               reports::attribute_book_filters f;
                               f.date_from = u"1403/01/01"_s;
                               f.date_to = u"1404/12/29"_s;
                               return reports::attribute_book_list(c.sql(), 1, k, f);
                           },
                           true});
        return out;
    }();
    return all;
}

// The rows one a line, for a readable difference.
std::string text_of(const QStringList& rows) { return rows.join(u'\n').toStdString(); }

// The list with the values of its first `keys` keys as columns of their own, by which a page
// after a row is marked.
line_list with_keys(line_list l, int keys) {
    for (int k = 0; k < keys; ++k) l.columns << u"%1 AS mark_%2"_s.arg(l.order[size_t(k)]).arg(k);
    return l;
}

// The list read a page of `rows` after the other, each after the mark of the last row read.
QStringList read_after_marks(db::connection& c, const line_list& l, int keys, int rows) {
    db::row_set read;
    bool first = true;
    for (int guard = 0; guard < 1000; ++guard) {
        const int n = read.record_count();
        list_mark mark;
        mark.read = n;
        if (n > 0) {
            for (int k = 0; k < keys; ++k) mark.keys.push_back(read.value_at(n - 1, u"mark_%1"_s.arg(k)));
            auto same = [&](int i) {
                for (int k = 0; k < keys; ++k)
                    if (read.value_at(i, u"mark_%1"_s.arg(k)) != mark.keys[size_t(k)]) return false;
                return true;
            };
            while (mark.skip < n && same(n - 1 - mark.skip)) ++mark.skip;
        }
        const db::row_set page = reports::query::run_after(c, l, mark, rows);
        if (first) {
            read = page;
            first = false;
        } else {
            for (int i = 0; i < page.record_count(); ++i) read.add_row(page.row_at(i));
        }
        if (page.record_count() < rows) break;
    }
    return listed(read);
}

class line_list_test : public grouped_read_test {
protected:
    void SetUp() override {
        grouped_read_test::SetUp();
        db::connection& c = conn();
        masterdata_test::create_tables(c, {u"stock_stock"_s, u"sale_book_serial"_s});
        const QString date = c.sql().quote(u"date"_s);
        db::transaction t(c);
        for (const QString& table : {u"sale_book"_s, u"sale_book_radif"_s}) {
            c.exec(u"UPDATE "_s + table + u" SET no_sanad = no_sanad + 1 WHERE serial % 3 = 1 AND serial > 999"_s);
            c.exec(u"UPDATE "_s + table + u" SET no_sanad = 3 WHERE serial % 3 = 2 AND no_sanad = 1 AND serial > 999"_s);
        }
        // Invoices of no date with lines, and a line number given twice (told apart by the order
        // the lines were stored in), of every kind; unit serials of some purchased and sold lines.
        for (const int kind : {1, 2, 3, 7, 8}) {
            const qint64 serial = 880000 + kind;
            c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, person_sale, company) "
                   "VALUES (?, ?, ?, NULL, 1, 0, '1001', '2001', 1)"_s.arg(date),
                   {serial, kind, QString::number(serial)});
            for (const int radif : {1, 2, 2, 3})
                c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, dollar, "
                       "%1, company) VALUES (?, ?, ?, 'P1', ?, 1, ?, ?, '1403/05/05', 1)"_s.arg(date),
                       {serial, kind, radif, kind >= 7 ? -radif : radif, u"%1.25"_s.arg(radif * 10), radif % 2});
        }
        c.exec(u"INSERT INTO sale_book_serial (serial, no_sanad, part, serial_in, serial_out, company) "
               "SELECT serial, no_sanad, part, 'A' || radif, 'B', company FROM sale_book_radif WHERE part IS NOT NULL "
               "AND (serial % 4 = 0 OR serial > 880000)"_s);
        c.exec(u"UPDATE sale_book_radif SET dollar = radif + 0.5 WHERE serial % 2 = 0"_s);
        // A centre on some lines of each kind; issues for some invoices, one issue's serial stored
        // twice (its invoices join both).
        c.exec(u"UPDATE sale_book_radif SET center = '01' WHERE serial % 2 = 1 OR serial > 880000"_s);
        c.exec(u"UPDATE sale_book SET sanad_stock = 11 + serial % 5 WHERE serial > 999 AND serial % 2 = 0"_s);
        c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
               "VALUES (12, 2, '1403/02/10', 1, 1, 0, 7, 1)"_s.arg(date));
        t.commit();
    }
};

TEST_P(line_list_test, every_way_gives_the_statements_rows) {
    db::connection& c = conn();
    const bool postgres = c.kind() == db::backend::postgres;
    int undated_lists = 0;
    for (const lined_as& d : line_lists()) {
        SCOPED_TRACE(d.name);
        const line_list described = d.make(c);
        // Marks of the first two keys (of the serial alone where it orders first).
        const int keys = described.order.front().contains(u"date"_s) ? 2 : 1;
        const line_list l = with_keys(described, keys);
        const db::row_set whole = reports::query::run(c, l);
        const QStringList reference = listed(whole);
        ASSERT_GT(reference.size(), 12);
        // The rows of no first key: first on SQLite, last on PostgreSQL.
        if (keys == 2 && d.undated) {
            const int n = whole.record_count();
            ++undated_lists;
            EXPECT_TRUE(whole.value_at(postgres ? n - 1 : 0, u"mark_0"_s).isNull());
            EXPECT_FALSE(whole.value_at(postgres ? 0 : n - 1, u"mark_0"_s).isNull());
        }
        // Each way of the back-ends (the pages by their rows' places, the walk by the date index,
        // the joins planned in order) and none, read by pages of 7 from their places and after
        // their marks, gives the statement's rows.
        line_list plain = l;
        plain.by_places = false;
        plain.walk_index.clear();
        plain.walked = {};
        plain.planned = 0;
        for (const line_list& way : {l, plain}) {
            QStringList paged;
            db::row_set read;
            for (int from = 0;; from += 7) {
                const db::row_set page = reports::query::run(c, way, list_page{from, 7});
                if (from == 0) read = page;
                else
                    for (int i = 0; i < page.record_count(); ++i) read.add_row(page.row_at(i));
                if (page.record_count() < 7) break;
            }
            EXPECT_EQ(text_of(listed(read)), text_of(reference));
            EXPECT_EQ(text_of(listed(reports::query::run(c, way, list_page{0, -1}))), text_of(reference));
            EXPECT_EQ(text_of(read_after_marks(c, way, keys, 7)), text_of(reference));
            EXPECT_EQ(text_of(read_after_marks(c, way, keys, 500)), text_of(reference));
        }
        // Read in parts of the first key (PostgreSQL), each part handed on in its order.
        for (const bool long_read : {false, true}) {
            reports::query::list_parts parts;
            parts.long_read = long_read;
            parts.documents = {u"s.company = ?"_s, {1}};
            parts.parts = 4;
            std::vector<QStringList> handed(4);
            const db::row_set all = reports::query::run_in_parts(
                c, l, parts, [&](size_t part, const db::row_set& rows) { handed[part] = listed(rows).mid(1); });
            EXPECT_EQ(text_of(listed(all)), text_of(reference));
            QStringList joined{reference.front()};
            for (const QStringList& h : handed) joined += h;
            EXPECT_EQ(text_of(joined), text_of(reference));
        }
        if (!d.summed) continue;
        // The count and the exact sums of every line beside the first page, over the year in
        // ranges of serials and over it at once.
        // Of the lines, not the rows: a buyer's code two person rows hold lists his lines twice.
        line_list counted = described;
        std::erase_if(counted.tables, [](const reports::query::list_table& t) { return t.names; });
        counted.columns = {u"sr.quantity"_s, u"sr.amount"_s, u"sr.dollar"_s};
        const db::row_set lines = reports::query::run(c, counted);
        core::exact_total quantity, amount, dollar;
        for (int i = 0; i < lines.record_count(); ++i) {
            quantity.add(lines.value_at(i, 0));
            amount.add(lines.value_at(i, 1));
            dollar.add(lines.value_at(i, 2));
        }
        const reports::attribute_book_kind& k = *reports::find_attribute_book(QString::fromStdString(d.name));
        reports::attribute_book_filters f;
        f.date_from = u"1403/01/01"_s;
        f.date_to = u"1404/12/29"_s;
        for (const bool long_read : {false, true}) {
            SCOPED_TRACE(long_read);
            reports::query::list_sums sums = reports::attribute_book_sums(c.sql(), 1, k, f);
            sums.long_read = long_read;
            const auto [page, totals] = reports::query::run_with_sums(c, l, list_page{0, 7}, sums);
            EXPECT_EQ(text_of(listed(page)), text_of(reference.mid(0, 8)));
            EXPECT_EQ(totals.lines, lines.record_count());
            ASSERT_EQ(totals.sums.size(), 3u);
            EXPECT_EQ(totals.sums[0].decimal_text(), quantity.decimal_text());
            EXPECT_EQ(totals.sums[1].decimal_text(), amount.decimal_text());
            EXPECT_EQ(totals.sums[2].decimal_text(), dollar.decimal_text());
        }
    }
    EXPECT_GT(undated_lists, 5);
}

// The purchase book's sums per item, of every item and of one class, read every way: the
// statement's rows.
TEST_P(line_list_test, the_purchase_books_item_sums_are_the_statements_every_way) {
    db::connection& c = conn();
    c.exec(u"UPDATE stock_part SET tabag = 'الف' WHERE number IN ('Q1', 'P1')"_s);
    for (const bool of_class : {false, true}) {
        SCOPED_TRACE(of_class);
        reports::kharid_book_filters f;
        f.date_from = u"1403/01/01"_s;
        f.date_to = u"1404/12/29"_s;
        if (of_class) f.tabag = u"الف"_s;
        const grouped_read r = reports::kharid_book_item_sums(c.sql(), 1, f);
        const QStringList reference = listed(reports::query::run(c, r, way::statement));
        ASSERT_GT(reference.size(), 2);
        for (const way w : {way::slices, way::ranges, way::automatic})
            EXPECT_EQ(text_of(listed(reports::query::run(c, r, w))), text_of(reference));
    }
}

// A mark whose value is NULL (a row of no date) goes on by counting the rows read before it.
TEST_P(line_list_test, a_page_after_a_row_of_no_key_counts_the_rows_before) {
    db::connection& c = conn();
    const line_list l = with_keys(line_lists().front().make(c), 2);
    const QStringList reference = listed(reports::query::run(c, l));
    const db::row_set first = reports::query::run(c, l, list_page{0, 3});
    list_mark mark;
    mark.read = 3;
    mark.keys = {QVariant(), first.value_at(2, u"mark_1"_s)};
    EXPECT_EQ(text_of(listed(reports::query::run_after(c, l, mark, 5)).mid(1)), text_of(reference.mid(4, 5)));
}

// The pro-forma book's first page over a year on SQLite walks the invoices in the order of their
// serials and sorts the lines of one invoice at a time, so that it stops after the page's lines:
// it never sorts every line of the period first.
TEST_P(line_list_test, the_pro_forma_books_first_page_walks_the_invoices_by_serial) {
    db::connection& c = conn();
    if (c.kind() != db::backend::sqlite) return;  // the server plans by its statistics
    // The index of the final invoices of a kind by date that a live database holds, which serves
    // the flag, the kind and the period.
    c.exec(u"CREATE INDEX IF NOT EXISTS sale_book__summary ON sale_book (final, company, no_sanad, date, serial)"_s);
    const auto [sql, values] = reports::query::statement(
        c.sql(), reports::sale_book_list(c, 1, sales_book(reports::proforma_kind)), list_page{0, 500});
    const db::row_set plan = c.query(u"EXPLAIN QUERY PLAN "_s + sql, values);
    QString text;
    for (int i = 0; i < plan.record_count(); ++i) text += plan.value_at(i, 3).toString() + u'\n';
    EXPECT_TRUE(text.contains(u"SCAN s USING INDEX sale_book__serial"_s)) << qPrintable(text);
    EXPECT_FALSE(text.contains(u"USE TEMP B-TREE FOR ORDER BY"_s)) << qPrintable(text);
}

ZAVLIN_BOTH_BACKENDS(line_list_test);


}  // namespace
