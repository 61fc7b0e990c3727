// A report screen built from its description, on both back-ends: the fields it places and reads,
// the refusal of a text that is not in its list, the run that fills grids and totals, the clear,
// and what registering it makes known (screen, print layout, launcher leaf).
#include "reports/described_report.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "../masterdata/masterdata_fixture.h"
#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "report_screen_test.h"
#include "reports/report_screens.h"
#include "reports/report_trees.h"
#include "reports/described/request_book/sale_book_request_screen.h"

using namespace Qt::StringLiterals;

namespace {

using reports::filter_kind;
using reports::report_side;

// A report whose query hands back, as one row, what it was given.
reports::report_description echo_report(const QString& name) {
    // The name ends up as the registry key, the object name and part of the caption. A case that
    // registers its report needs a name starting with "echo_", because the leaves case at the end
    // leaves out screens by that prefix.
    reports::report_description d;
    d.name = name;
    d.title = u"گزارش آزمايشي"_s;
    // The group is one the purchase side has anyway, so registering a test report adds a leaf but
    // no group. The group count at the end of the file relies on this, since it filters leaves
    // only.
    d.leaf = {.side = report_side::kharid, .group = u"برنامه ريزي"_s, .caption = u"گزارش آزمايشي "_s + name};
    // The order matters: the case on opening dates changes these filters by index, 0 being the
    // range, 1 the single date, 2 the text, 3 the coded list and 4 the look-up.
    d.filters = {
        {.kind = filter_kind::date_range,
         .name = u"mdate1"_s,
         .caption = u"از تاريخ"_s,
         .row = 0,
         .to_name = u"mdate2"_s},
        {.kind = filter_kind::date, .name = u"mdate3"_s, .caption = u"تا تاريخ"_s, .row = 1},
        {.kind = filter_kind::text, .name = u"mnum_part"_s, .caption = u"كد كالا"_s, .row = 2, .initial = u"%"_s},
        {.kind = filter_kind::coded_list, .name = u"mtabag"_s, .caption = u"طبقه كالا"_s, .row = 3, .list_number = 15},
        {.kind = filter_kind::lookup,
         .name = u"center_list"_s,
         .caption = u"مركز"_s,
         .row = 4,
         .lookup = u"list_center"_s},
        {.kind = filter_kind::check, .name = u"with_sanad"_s, .caption = u"با اسناد"_s, .row = 5},
    };
    // One name for each value a field can give, so the range counts twice. The same list names the
    // grid's columns, the keys read from the values and the fields of the returned row, which
    // keeps all three in step.
    const QStringList names = {u"mdate1"_s, u"mdate2"_s,      u"mdate3"_s,    u"mnum_part"_s,
                               u"mtabag"_s, u"center_list"_s, u"with_sanad"_s};
    std::vector<widgets::grid_column> columns;
    for (const QString& n : names) columns.push_back(reports::report_column(n, n));
    // The second name of the pair, sum_part, is what ties the total together: the query's result
    // carries it and total_label() finds the label by it.
    d.grids = {
        {.number = 1, .tab = u"ليست اطلاعات"_s, .columns = columns, .totals = {{u"mnum_part"_s, u"sum_part"_s}}}};
    // The names are captured by copy because the query is stored in the description and runs long
    // after this function has returned; a reference would dangle.
    d.query = [names](db::connection&, int, const reports::report_values& v) {
        QVector<QVariant> row;
        // Only the check box is read as a bool, which later reads back as the text "true". Both
        // branches are wrapped in QVariant so that the conditional has a single type.
        for (const QString& n : names) row << (n == u"with_sanad"_s ? QVariant(v.checked(n)) : QVariant(v.text(n)));
        reports::report_result r;
        // The 1 has to match the number of the grid described above, as results are paired with
        // grids by number.
        r.grids.emplace_back(1, db::row_set(names, {row}));
        // The figure travels as plain digits with its format beside it; the label then shows
        // 1234567 as 1,234,567.
        r.totals.push_back({u"sum_part"_s, u"1234567"_s, u"###,###"_s});
        return r;
    };
    // The cast is unchecked, so mdate3 must stay a date filter in the list above. The case on
    // opening dates empties this hook, since the date set here would compete with the one it
    // expects.
    d.opening = [](reports::described_report& r) {
        static_cast<widgets::jalali_date_edit*>(r.field(u"mdate3"_s))->set_date_text(u"1403/05/05"_s);
    };
    // The count lives in a dynamic property of the screen. Before the first click the property is
    // unset and reads as 0, so one click gives 1.
    d.buttons = {{.name = u"m_action"_s, .caption = u"اقدام"_s, .action = [](reports::described_report& r) {
                      r.setProperty("acted", r.property("acted").toInt() + 1);
                  }}};
    d.layout = u"kharid_bojeh_part_rep"_s;
    return d;
}

// Fixture for the cases that build a screen over a database. The later cases, which only look at
// descriptions and the report trees, are plain tests without it.
class described_report_test : public test_db::report_screen_test {
protected:
    void SetUp() override {
        // This comes first because the tables and rows below are made through the connection.
        backend_test::SetUp();
        masterdata_test::create_tables(conn(), {u"center"_s, u"list_group"_s});
        // A single centre, so position 0 of the look-up is this one, and its code 7 is what the
        // query should receive.
        conn().exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('7', 'مركز شمال', 1)"_s);
        // The code 15 is the list_number of the mtabag filter, so this row becomes that list's one
        // entry. The column name is also an SQL keyword and goes through quote(), which lets the
        // connection in use quote it.
        conn().exec(u"INSERT INTO list_group (code, radif, %1, company) VALUES (15, '1', 'لبنيات', 1)"_s.arg(
            conn().sql().quote(u"explain"_s)));
        use_test_session();
    }
    // Reads from the first row of the grid's source by field name, so the result does not hang on
    // column positions or on how the grid displays a value.
    static QString cell(reports::report_frame* screen, const QString& column) {
        return screen->grid(1)->source().value_at(0, column).toString();
    }
};

TEST_P(described_report_test, the_fields_stand_where_described_and_reach_the_query_as_typed) {
    auto* screen = new reports::described_report(s, echo_report(u"echo_report"_s));
    screen->show();
    EXPECT_EQ(screen->objectName(), u"echo_report"_s);
    EXPECT_EQ(screen->windowTitle(), u"گزارش آزمايشي"_s);
    EXPECT_NE(screen->findChild<QPushButton*>(u"mdate1_to"_s), nullptr);  // the range's copy button
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"mnum_part"_s)->text(), u"%"_s);
    auto* tabag = screen->findChild<QComboBox*>(u"mtabag"_s);
    // The one entry comes from the list_group row of the set-up. It is offered but not chosen: the
    // field opens empty.
    EXPECT_EQ(tabag->count(), 1);
    EXPECT_TRUE(tabag->currentText().isEmpty());
    // This value comes from the opening hook. The case never types into mdate3, so the same date
    // must also turn up in the query's row below.
    EXPECT_EQ(screen->findChild<widgets::jalali_date_edit*>(u"mdate3"_s)->date_text(), u"1403/05/05"_s);

    screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->set_date_text(u"1403/01/01"_s);
    screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->set_date_text(u"1403/02/02"_s);
    screen->findChild<QLineEdit*>(u"mnum_part"_s)->setText(u"P1%"_s);
    // Typed with a space at each end, while the expected cell has none: the text is trimmed before
    // it reaches the query, and still counts as being in the list.
    tabag->setEditText(u" لبنيات "_s);
    auto* center = screen->findChild<widgets::lookup_combo*>(u"center_list"_s);
    // Chooses the centre by row. The field shows a name, but the query is expected to get the
    // code, 7.
    center->set_position(0);
    screen->findChild<QCheckBox*>(u"with_sanad"_s)->setChecked(true);
    // A true result means the fields were accepted and the run was started; the outcome comes
    // later through wait_run(). Both are asserted because the cells below exist only after a run
    // that succeeded.
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    const std::pair<QString, QString> expected[] = {{u"mdate1"_s, u"1403/01/01"_s}, {u"mdate2"_s, u"1403/02/02"_s},
                                                    {u"mdate3"_s, u"1403/05/05"_s}, {u"mnum_part"_s, u"P1%"_s},
                                                    {u"mtabag"_s, u"لبنيات"_s},     {u"center_list"_s, u"7"_s},
                                                    {u"with_sanad"_s, u"true"_s}};
    // The column name is added to the message, since the loop would otherwise not tell which field
    // went wrong.
    for (const auto& [column, value] : expected) EXPECT_EQ(cell(screen, column), value) << column.toStdString();
    EXPECT_EQ(screen->total_label(u"sum_part"_s)->text(), u"1,234,567"_s);

    // A button with an action of its own runs it, once a click.
    screen->findChild<QPushButton*>(u"m_action"_s)->click();
    EXPECT_EQ(screen->property("acted").toInt(), 1);

    // The clear gives the fields back their opening values.
    screen->clear();
    // The text was P1% before the clear, so this shows a return to the described initial value and
    // not merely to an empty field. The fields without an initial value go back to empty or
    // unchecked.
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"mnum_part"_s)->text(), u"%"_s);
    EXPECT_TRUE(tabag->currentText().isEmpty());
    EXPECT_TRUE(center->currentText().isEmpty());
    EXPECT_FALSE(screen->findChild<QCheckBox*>(u"with_sanad"_s)->isChecked());
}

TEST_P(described_report_test, a_text_not_in_its_list_is_refused_and_nothing_runs) {
    auto* screen = new reports::described_report(s, echo_report(u"echo_report"_s));
    screen->show();
    // The set-up holds one centre only, with another name, so this text matches no row. The other
    // fields keep their opening values, which leaves this one as the cause of the refusal.
    screen->findChild<widgets::lookup_combo*>(u"center_list"_s)->setEditText(u"مركز جنوب"_s);
    EXPECT_FALSE(screen->calculate());
    // A refused calculate() starts no run, so there is nothing to wait for here.
    EXPECT_FALSE(screen->running());
    // Asserted, not just expected, because last() must not be called on an empty list.
    ASSERT_FALSE(prompts.messages.isEmpty());
    // Compared to the letter, including the spaces at both ends and the double space in the
    // middle.
    EXPECT_EQ(prompts.messages.last(), u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s);
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
}

TEST_P(described_report_test, registering_makes_the_screen_its_printout_and_its_leaf_known) {
    // The registry and the trees outlive a single case, so this report has a name of its own and
    // stays visible to cases that run later in the same process.
    reports::register_report(echo_report(u"echo_registered"_s));
    ASSERT_TRUE(screen_registry::has(u"echo_registered"_s));
    // The cast gives null if the registry builds some other kind of screen, so the check below
    // covers the type as well as the creation.
    auto* screen = qobject_cast<reports::described_report*>(screen_registry::create(u"echo_registered"_s, nullptr));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), u"echo_registered"_s);
    // Created without a parent, so nothing else would delete it.
    delete screen;
    EXPECT_TRUE(print_layouts::has(u"kharid_bojeh_part_rep"_s));
    // A new report stands last in its group; registering it again adds no second leaf.
    reports::register_report(echo_report(u"echo_registered"_s));
    int found = 0;
    // All groups of the side are walked, not only the expected one, so that a second leaf put
    // elsewhere would be counted too.
    for (const reports::report_group& g : reports::report_tree(report_side::kharid)) {
        for (const reports::report_entry& e : g.reports) {
            if (e.screen != u"echo_registered"_s) continue;
            ++found;
            EXPECT_EQ(g.key, u"برنامه ريزي"_s);
            // Compares addresses, so it asks whether this very entry is the last one. The loops
            // must therefore go by reference; a copied entry would never match.
            EXPECT_EQ(&e, &g.reports.back());
            EXPECT_EQ(e.caption, u"گزارش آزمايشي echo_registered"_s);
        }
    }
    // Two registrations have been made here, and more once the case has run for the other back-end
    // in the same process, yet one leaf is expected.
    EXPECT_EQ(found, 1);
    EXPECT_NE(reports::find_report(report_side::kharid, u"گزارش آزمايشي echo_registered"_s), nullptr);
}

// What a report sets on its own from the side's documents and lists: a closing date at the last
// document, a period by the side's setting, a look-up filled from rows of its own; the captions
// carry their fields' names, and the printed filters give their texts or their empty texts.
TEST_P(described_report_test, the_opening_dates_own_lists_and_printed_texts_come_from_the_description) {
    masterdata_test::create_tables(conn(), {u"sale_book"_s});
    // Serials 1 and 2 are of side 2 and give the dates expected below. Serial 3 is of side 1 and
    // has the latest date of all, so 1403/09/09 would show up if the side were ignored.
    for (const auto& [serial, side, date] : {std::tuple{1, 2, "1403/02/01"}, {2, 2, "1403/06/06"}, {3, 1, "1403/09/09"}})
        conn().exec(u"INSERT INTO sale_book (serial, no_sanad, %1, company) VALUES (?, ?, ?, 1)"_s.arg(
                        conn().sql().quote(u"date"_s)),
                    {serial, side, QString::fromLatin1(date)});
    reports::report_description d = echo_report(u"echo_dates"_s);
    // Without this the hook from echo_report would set mdate3 to 1403/05/05, and the date of the
    // last document could not be seen.
    d.opening = {};
    d.filters[0].dates = reports::date_opening::period;
    d.filters[1].dates = reports::date_opening::last_document;
    d.filters[2].printed = u"MNUM"_s;
    d.filters[3].printed = u"MTABAG"_s;
    // Stands in the printout when the field is empty. The look-up below has no such text and
    // prints an empty string, while mnum_part is never empty here because it opens with "%".
    d.filters[3].printed_empty = u"بدون طبقه بندي"_s;
    // The whole filter is replaced, so members not named here fall back to their defaults. That
    // drops the lookup name list_center, and the rows come from list_rows alone.
    d.filters[4] = {.kind = filter_kind::lookup,
                    .name = u"center_list"_s,
                    .caption = u"مجموع"_s,
                    .row = 4,
                    .list_columns = {reports::report_column(u"serial"_s, QString()), reports::report_column(u"name"_s, u"نام"_s)},
                    .list_rows = [](db::connection&, int) {
                        // The first column is the value read and the second the text shown:
                        // position 1 displays the second name and reaches the query as 9.
                        return db::row_set({u"serial"_s, u"name"_s}, {{4, u"بسته اول"_s}, {9, u"بسته دوم"_s}});
                    },
                    .min_width = 220,
                    .printed = u"MMIX"_s};
    auto* screen = new reports::described_report(s, d);
    screen->show();
    auto date = [&](const char* name) { return screen->findChild<widgets::jalali_date_edit*>(QString::fromLatin1(name)); };
    EXPECT_EQ(date("mdate1")->date_text(), u"1403/02/01"_s);  // the purchases' first date to their last
    EXPECT_EQ(date("mdate2")->date_text(), u"1403/06/06"_s);
    EXPECT_EQ(date("mdate3")->date_text(), u"1403/06/06"_s);
    // A caption label is found by the field's name with "_caption" added.
    for (const char* name : {"mdate3", "mnum_part", "mtabag", "center_list"})
        EXPECT_NE(screen->findChild<QLabel*>(QString::fromLatin1(name) + u"_caption"_s), nullptr) << name;
    auto* mix = screen->findChild<widgets::lookup_combo*>(u"center_list"_s);
    EXPECT_EQ(mix->minimumWidth(), 220);
    EXPECT_TRUE(mix->currentText().isEmpty());
    const std::vector<std::pair<QString, QString>> empty = {
        {u"MNUM"_s, u"%"_s}, {u"MTABAG"_s, u"بدون طبقه بندي"_s}, {u"MMIX"_s, QString()}};
    // The pairs follow the order of the filters, and only those given a printed name appear; the
    // dates and the check box have none.
    EXPECT_EQ(screen->printed_texts(), empty);

    mix->set_position(1);
    EXPECT_EQ(mix->currentText(), u"بسته دوم"_s);  // shown by its name
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(cell(screen, u"center_list"_s), u"9"_s);  // read by its serial
    // Typed after the run and not calculated again, so the texts below show that printed_texts()
    // reads the fields as they stand now, not as they were at the last run.
    screen->findChild<QComboBox*>(u"mtabag"_s)->setEditText(u"لبنيات"_s);
    const std::vector<std::pair<QString, QString>> typed = {
        {u"MNUM"_s, u"%"_s}, {u"MTABAG"_s, u"لبنيات"_s}, {u"MMIX"_s, u"بسته دوم"_s}};
    EXPECT_EQ(screen->printed_texts(), typed);

    // The clear gives the dates back their opening values.
    date("mdate2")->set_date_text(u"1403/12/29"_s);
    date("mdate3")->set_date_text(u"1403/12/29"_s);
    screen->clear();
    EXPECT_EQ(date("mdate2")->date_text(), u"1403/06/06"_s);
    EXPECT_EQ(date("mdate3")->date_text(), u"1403/06/06"_s);
}

// Gives the parameterised cases above their back-ends; without it they would have no parameter to
// run with.
ZAVLIN_BOTH_BACKENDS(described_report_test);

// The described reports' leaves come from their descriptions alone; once registered, every group
// that holds one reads as the launcher always showed it, and the launchers keep their size.
// The request book's lists show a zero figure empty, but for the quantity of its lines list.
TEST(described_report_zeros, the_request_book_shows_its_zeros_as_its_lists_say) {
    const reports::report_description d = reports::sale_book_request_screen::description();
    // A default-made QString stands for a zero shown empty; it compares equal to any empty text.
    struct zero_case {
        int grid;
        const char* column;
        QString shown;
    };
    const zero_case cases[] = {{1, "sum_mandeh", {}}, {1, "sum_takhfif_row", {}}, {1, "amount", {}},
                               {1, "fee", {}},        {1, "quantity", QStringLiteral("0")}, {2, "takhfif", {}},
                               {2, "amount", {}},     {2, "fee", {}},           {2, "quantity", {}}};
    for (const reports::report_grid& rg : d.grids) {
        widgets::data_grid g;
        g.set_columns(rg.columns);
        // The look is optional and is applied after the columns are set, since its display rules
        // concern those columns.
        if (rg.look) rg.look(&g);
        QStringList names;
        QVector<QVariant> zeros;
        for (const widgets::grid_column& c : rg.columns) {
            names << c.name;
            // Every column gets the text "0", so any difference in what is shown comes from the
            // grid's rules and not from the data.
            zeros << QVariant(QStringLiteral("0"));
        }
        g.bind(db::row_set(names, {zeros}));
        for (const zero_case& c : cases) {
            if (c.grid != rg.number) continue;
            const int at = g.column_index(QString::fromLatin1(c.column));
            // This must stop the case: a negative column gives an invalid index, whose text is
            // empty, and the lines that expect an empty text would then pass for a column that
            // does not exist.
            ASSERT_GE(at, 0) << c.column;
            EXPECT_EQ(g.model()->index(0, at).data(Qt::DisplayRole).toString(), c.shown) << c.grid << " " << c.column;
        }
    }
}

// The zero rules follow the positions of the current layout: a layout that moves the quantity to
// the front and the fee out of the first four shows the quantity's zero empty and the fee's 0.
TEST(described_report_zeros, the_request_books_zero_rules_move_with_the_columns) {
    const reports::report_description d = reports::sale_book_request_screen::description();
    ASSERT_FALSE(d.grids.empty());
    const reports::report_grid& rg = d.grids.front();
    widgets::data_grid g;
    g.set_columns(rg.columns);
    rg.look(&g);
    g.move_column(QStringLiteral("quantity"), 0);  // quantity, sum_mandeh, sum_takhfif_row, amount, fee
    QStringList names;
    QVector<QVariant> zeros;
    // Several columns can be bound to one field, as the serial is in this grid, while the row set
    // should hold each field once. Hence the names are taken from bound_field() and repeats are
    // skipped.
    for (const widgets::grid_column& c : rg.columns)
        if (!names.contains(c.bound_field())) {
            names << c.bound_field();
            zeros << QVariant(QStringLiteral("0"));
        }
    g.bind(db::row_set(names, {zeros}));
    // Looks the column up by name at each call, so it follows the move made above.
    auto shown = [&](const char* column) {
        return g.model()->index(0, g.column_index(QString::fromLatin1(column))).data(Qt::DisplayRole).toString();
    };
    EXPECT_EQ(shown("quantity"), QString());
    // The amount stands at position 3 after the move, the last of the first four, and so still
    // shows its zero empty; the fee at position 4 is just outside.
    EXPECT_EQ(shown("amount"), QString());
    EXPECT_FALSE(shown("fee").isEmpty());
}

// The request book has no clear button; its dates' copy button is SSCommand1.
TEST(described_report_zeros, the_request_book_has_no_clear_and_names_its_copy_button) {
    const reports::report_description d = reports::sale_book_request_screen::description();
    EXPECT_FALSE(d.clear_button);
    ASSERT_FALSE(d.filters.empty());
    EXPECT_EQ(d.filters.front().copy_name, QStringLiteral("SSCommand1"));
}

// The lines list holds the serial twice, the second unseen, between the serial and the line number.
TEST(described_report_zeros, the_request_book_lines_hold_the_serial_again_unseen) {
    const reports::report_description d = reports::sale_book_request_screen::description();
    ASSERT_FALSE(d.grids.empty());
    const std::vector<widgets::grid_column>& cols = d.grids.front().columns;
    // Asserted because positions 10 to 12 are read directly below; with 13 columns, 12 is the
    // last.
    ASSERT_EQ(cols.size(), 13u);
    EXPECT_EQ(cols[10].bound_field(), QStringLiteral("serial"));
    EXPECT_TRUE(cols[10].visible);
    EXPECT_EQ(cols[11].bound_field(), QStringLiteral("serial"));
    EXPECT_FALSE(cols[11].visible);
    EXPECT_EQ(cols[12].bound_field(), QStringLiteral("radif"));
    widgets::data_grid g;
    g.set_columns(cols);
    QStringList names;
    QVector<QVariant> row;
    for (const widgets::grid_column& c : cols)
        if (!names.contains(c.bound_field())) {
            names << c.bound_field();
            // Only the serial holds 41 and all other fields hold 1, so a 41 found at position 11
            // can only come from the serial.
            row << QVariant(c.bound_field() == QStringLiteral("serial") ? QStringLiteral("41") : QStringLiteral("1"));
        }
    g.bind(db::row_set(names, {row}));
    // An unseen column keeps its place in the model, so its value can be read by position although
    // the grid does not show it.
    EXPECT_EQ(g.model()->index(0, 11).data(Qt::DisplayRole).toString(), QStringLiteral("41"));
}

TEST(described_report_leaves, stand_in_their_groups_where_the_launchers_always_showed_them) {
    // The described leaves enter the trees here, so this has to come before any tree is read.
    reports::register_report_screens();
    struct group_case {
        report_side side;
        QString key;
        QStringList captions;
    };
    // Each list is compared whole, so order, spelling, a missing leaf and an extra one all count.
    // Some group names and captions occur on both sides, which is why a case names its side as
    // well as its group.
    const std::vector<group_case> cases = {
        {report_side::sale, u"دفاتر"_s,
         {
          u"دفتر فاكتور فروش"_s, u"ليست قيمت فروش / آخرين فروش / آخرين خريد"_s, u"خلاصه اسناد"_s,
          u"كاردكس فروش كالا"_s, u"بهترين كالاها"_s, u"بهترين مشتريها"_s, u"فروش كالا با واحدهاي فرعي"_s,
          u"ليست اسناد"_s, u"گزارش سه ماهه فروش"_s, u"سامانه موديان"_s, u"مغايرت سامانه موديان"_s}},
        {report_side::sale, u"ارزش انبار"_s,
         {
          u"ارزش انبار بر اساس قيمت فروش"_s, u"ارزش انبار بر اساس آخرين قيمت فروش"_s}},
        {report_side::sale, u"دوره اي"_s,
         {
          u"فروش دوره اي كالاها"_s, u"فروش دوره اي طبقه بندي كالاها"_s, u"فروش دوره اي گروه بندي كالاها"_s,
          u"فروش دوره اي انبارها"_s, u"فروش دوره اي به اشخاص"_s, u"فروش دوره اي مراكز فروش"_s}},
        {report_side::sale, u"مقايسه"_s,
         {
          u"مقايسه فروش ماهيانه"_s, u"مقايسه فروش ماهيانه كالاها"_s, u"مقايسه فروش بر اساس طبقه بندي"_s,
          u"مقايسه فروش مراكز"_s, u"مقايسه فروش ماهيانه مراكز"_s, u"مقايسه فروش ماهيانه اشخاص"_s}},
        {report_side::sale, u"ارز خارجي"_s,
         {
          u"دفتر فروشهاي ارزي"_s, u"گزارش فروشهاي ارزي بريز كالاها"_s, u"گزارش فروشهاي ارزي بريز مراكز فروش"_s,
          u"گزارش فروشهاي ارزي بريز خريداران"_s, u"ليست بدهکاران ارزي"_s}},
        {report_side::sale, u"اطلاعات بازاريابي"_s,
         {
          u"دفتر اطلاعات بازاريابي"_s, u"تحليلي عملكرد بازاريابها"_s, u"برنامه روزانه بازاريابها"_s,
          u"پيگيريهاي انجام نشده"_s, u"تحليلي مقايسه ماهيانه"_s, u"دفتر درخواست خريد مشتري"_s,
          u"دفتر پيش فاكتور فروش"_s}},
        {report_side::kharid, u"دفاتر"_s,
         {
          u"دفتر فاكتور خريد"_s, u"ليست قيمت فروش / آخرين فروش / آخرين خريد"_s, u"خلاصه اسناد"_s,
          u"مغايرت درخواست خريد با تعداد خريد كالا"_s, u"كاردكس خريد كالا"_s, u"خريد كالا با واحدهاي فرعي"_s,
          u"ليست اسناد"_s, u"گزارش سه ماهه خريد"_s}},
        {report_side::kharid, u"دوره اي"_s,
         {
          u"خريد دوره اي كالاها"_s, u"خريد دوره اي طبقه بندي كالاها"_s, u"خريد دوره اي گروه بندي كالاها"_s,
          u"خريد دوره اي انبارها"_s, u"خريد دوره اي از اشخاص"_s}},
        {report_side::kharid, u"مقايسه"_s,
         {
          u"مقايسه خريد ماهيانه"_s, u"مقايسه خريد ماهيانه كالاها"_s}},
        {report_side::kharid, u"ارز خارجي"_s,
         {
          u"دفتر خريدهاي ارزي"_s, u"گزارش خريدهاي ارزي بريز كالا"_s, u"گزارش خريدهاي ارزي براي پروژه ها"_s,
          u"گزارش خريدهاي ارزي براي مراكز"_s, u"گزارش خريدهاي ارزي بريز فروشندگان"_s,
          u"ليست بستانکاران ارزي"_s}},
        {report_side::kharid, u"برنامه ريزي"_s,
         {
          u"پيش بيني خريد"_s, u"كنترل خريد"_s, u"كنترل في خريد"_s}},
    };
    // Leaves of the test reports registered by other cases of this program are left out.
    auto captions_of = [](report_side side, const QString& key) {
        // Stays empty if no group has the key, so a lost or renamed group fails the comparison
        // instead of passing unnoticed.
        QStringList out;
        for (const reports::report_group& g : reports::report_tree(side))
            if (g.key == key)
                for (const reports::report_entry& e : g.reports)
                    if (!e.screen.startsWith(u"echo_"_s)) out << e.caption;
        return out;
    };
    for (const group_case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(captions_of(c.side, c.key), c.captions);
    }
    // These totals cover the whole tree of each side, including the groups not listed above. A
    // report added or removed anywhere changes them, and the numbers must be changed along with
    // it.
    for (const auto& [side, groups, leaves] : {std::tuple{report_side::sale, 22, 90}, std::tuple{report_side::kharid, 16, 50}}) {
        int count = 0;
        for (const reports::report_group& g : reports::report_tree(side))
            for (const reports::report_entry& e : g.reports) count += e.screen.startsWith(u"echo_"_s) ? 0 : 1;
        // Counts groups with no filter for test reports, unlike the leaves, so a test report must
        // not bring a group of its own.
        EXPECT_EQ(int(reports::report_tree(side).size()), groups);
        EXPECT_EQ(count, leaves);
    }
    // Each of them opens the screen its description names.
    EXPECT_EQ(reports::find_report(report_side::sale, u"بهترين كالاها"_s)->screen, u"sale_best_Part"_s);
    // Screen names are compared with their exact letter case, as the capital in sale_best_Part
    // above shows.
    EXPECT_EQ(reports::find_report(report_side::kharid, u"كنترل في خريد"_s)->screen, u"kharid_bojeh_scale"_s);
}

}  // namespace
