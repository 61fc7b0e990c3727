/*
 * Drives print_rules::apply with an in-memory screen and host and compares the exact list of
 * events the host records. The screen answers questions about rows, boxes, tab, focus and texts;
 * the host supplies the form number and the answers to choosers and questions, and logs each call
 * in order. A test fills both fakes, passes them to run, and checks which layouts came out, in
 * what order, and what was asked before them. The last test also registers a layout through
 * print_layouts and expects it to act as a rule.
 */
#include "shell/print_rules.h"

#include "library/print_layouts.h"

#include <gtest/gtest.h>

#include <tuple>

#include <QHash>
#include <QSet>

namespace {

// Grid keys must be stored in upper case, because the row lookups upper-case the name they are
// asked for. Box, text and column keys are matched exactly as stored.
struct fake_screen : print_screen {
    QString screen;
    QHash<QString, int> grids;
    QSet<QString> boxes;
    int tab = -1;
    QString focus;
    QHash<QString, QString> texts;
    QSet<QString> visible_columns;
    QString name() const override { return screen; }
    // A grid that was never set counts as 0 rows, the default of QHash::value, so a case names
    // only the grids that should hold something.
    int grid_rows(const QString& g) const override { return grids.value(g.toUpper()); }
    QHash<QString, int> items;  // rows with an item code, where fewer than the grid's rows
    // Tests contains() first so that a stored 0 differs from no entry: with grids 1 and items 0
    // the answer is 0, while with no items entry it is the grid's 1.
    int item_rows(const QString& g) const override {
        return items.contains(g.toUpper()) ? items.value(g.toUpper()) : grid_rows(g);
    }
    bool checked(const QString& b) const override { return boxes.contains(b); }
    int tab_index() const override { return tab; }
    QString focus_name() const override { return focus; }
    QString text(const QString& c) const override { return texts.value(c); }
    // The grid name is ignored, so a column put in the set is visible in whichever grid the rule
    // asks about.
    bool column_visible(const QString&, const QString& f) const override { return visible_columns.contains(f); }
};

struct fake_host : print_host {
    // Left empty, it plays a company without a settings row. The host returns the same value
    // whichever setting is requested.
    std::optional<int> form;  // sale_setup.form_factor, sale_form_request, kharid request
    // The default 0 chooses nothing: form 44 with 12 lines and answer 0 logs the chooser and no
    // layout.
    int chooser_answer = 0;
    bool yes = true;
    QStringList events;  // in order: layouts, "?chooser", "?question", "#comment"
    std::optional<int> setting(main_window_store::setting) override { return form; }
    int run_chooser(const QString& c) override {
        events << QStringLiteral("?") + c;
        return chooser_answer;
    }
    bool ask_yes_no(const QString&) override {
        events << QStringLiteral("?question");
        return yes;
    }
    void run_comment(const QString& d) override { events << QStringLiteral("#") + d; }
    void show_layout(const QString& l) override { events << l; }
    bool overflow_ok = true;
    // Logs the line count before the capacity, so 35 lines on a form that holds 30 read "!35/30".
    // The event is logged even when the answer is to decline.
    bool accept_overflow(int lines, int capacity) override {
        events << QStringLiteral("!%1/%2").arg(lines).arg(capacity);
        return overflow_ok;
    }
};

// Returns everything the host has logged so far, not just this call's events. A host can be reused
// only while its earlier runs logged nothing, or the old events would show up in the next
// comparison.
QStringList run(fake_screen& s, fake_host& h) {
    print_rules::apply(s, h);
    return h.events;
}

}  // namespace

// Each case gives the form number, the line count and the host's answers. Pages hold ten lines: on
// form 25, 10 lines print one layout, 11 add the second, 30 fill three, and 35 still print three
// but only after the overflow warning. Where a chooser opens it comes before the warning, because
// its answer decides the layouts and with them the capacity: form 53 with answer 3 warns at 25/10,
// form 54 with answer 2 has room for 30.
TEST(print_rules, sales_invoice_by_form_number_lines_and_choosers) {
    struct {
        int form;
        int lines;
        int answer;
        bool yes;
        QStringList expect;
    } cases[] = {
        {25, 10, 0, true, {"sale_sanad_num25_REP"}},
        {25, 11, 0, true, {"sale_sanad_num25_REP", "sale_sanad_num25_2_REP"}},
        {25, 30, 0, true, {"sale_sanad_num25_REP", "sale_sanad_num25_2_REP", "sale_sanad_num25_3_REP"}},
        {25, 35, 0, true, {"!35/30", "sale_sanad_num25_REP", "sale_sanad_num25_2_REP", "sale_sanad_num25_3_REP"}},
        // The first page alone holds ten lines: a longer invoice is warned of, once.
        {53, 25, 3, true, {"?sale_henvo_report", "!25/10", "sale_sanad_num54_REP"}},
        {53, 10, 3, true, {"?sale_henvo_report", "sale_sanad_num54_REP"}},
        {54, 35, 2, true,
         {"?sale_alvena_report", "!35/30", "sale_sanad_num54_REP", "sale_sanad_num54_2_REP", "sale_sanad_num54_3_REP"}},
        {54,
         25,
         2,
         true,
         {"?sale_alvena_report", "sale_sanad_num54_REP", "sale_sanad_num54_2_REP", "sale_sanad_num54_3_REP"}},
        {44, 12, 4, true, {"?sale_quvan_report", "sale_sanad_num40_REP", "sale_sanad_num40_2_REP"}},
        {44, 12, 0, true, {"?sale_quvan_report"}},
        {2, 3, 0, false, {"sale_sanad_num2_REP", "?question"}},
        {2, 3, 0, true, {"sale_sanad_num2_REP", "?question", "sale_haval_num1_REP"}},
        {2, 0, 0, true, {}},
        {44, 0, 1, true, {}},  // an empty invoice shows no chooser either
        {14, 5, 0, true, {}},
        {21, 5, 0, true, {}},
        {28, 5, 0, true, {"sale_sanad_num28_REP", "sale_sanad_num29_REP", "sale_sanad_num30_REP"}},
        {59, 5, 2, true, {"?sale_dornab_report2", "sale_sanad_num63_REP"}},
    };
    for (const auto& c : cases) {
        fake_screen s;
        s.screen = QStringLiteral("sale_sanad");
        // No items entry is set, so item_rows falls back to this number and both counts agree.
        s.grids[QStringLiteral("SSDBGRID1")] = c.lines;
        fake_host h;
        h.form = c.form;
        h.chooser_answer = c.answer;
        h.yes = c.yes;
        EXPECT_EQ(run(s, h), c.expect) << "form " << c.form << " lines " << c.lines;
    }
    // Declining the warning about lines past the thirtieth prints nothing.
    {
        fake_screen s;
        s.screen = QStringLiteral("sale_sanad");
        s.grids[QStringLiteral("SSDBGRID1")] = 31;
        fake_host h;
        h.form = 40;
        // With 31 lines the warning is raised, and the refusal must leave it as the only event,
        // without even the first page.
        h.overflow_ok = false;
        EXPECT_EQ(run(s, h), QStringList{"!31/30"});
    }
    // Continuation pages follow the lines with an item, not the grid's blank rows.
    for (const auto& [form, screen, first] :
         {std::tuple{37, "sale_sanad", "sale_sanad_num37_REP"}, std::tuple{54, "sale_sanad", "sale_sanad_num54_REP"},
          std::tuple{24, "sale_sanad_pish", "sale_sanad_pish_num24_REP"}}) {
        fake_screen s;
        s.screen = QString::fromLatin1(screen);
        // Twelve rows with ten items separate the two counts: counting rows would call for a
        // second page, counting items fits on the first.
        s.grids[QStringLiteral("SSDBGRID1")] = 12;
        s.items[QStringLiteral("SSDBGRID1")] = 10;
        // The number is given both here and in the host, because sale_sanad takes it from the
        // setting and sale_sanad_pish from its own text box. One setup thus serves the three
        // forms.
        s.texts[QStringLiteral("form_factor")] = QString::number(form);
        fake_host h;
        h.form = form;
        h.chooser_answer = 2;
        QStringList shown = run(s, h);
        // Form 54 opens a chooser on the way; its event is dropped so that only layouts are
        // compared.
        shown.removeIf([](const QString& e) { return e.startsWith(u'?'); });
        EXPECT_EQ(shown, QStringList{QString::fromLatin1(first)}) << form;
    }
    // A new invoice holds only the empty row a line is typed into: no line, so no layout and no
    // chooser.
    for (const int form : {1, 25, 44, 54, 56}) {
        fake_screen s;
        s.screen = QStringLiteral("sale_sanad");
        s.grids[QStringLiteral("SSDBGRID1")] = 1;
        s.items[QStringLiteral("SSDBGRID1")] = 0;
        fake_host h;
        h.form = form;
        // An answer that would pick an entry, so an empty log shows that the chooser was never
        // opened, not that it was cancelled.
        h.chooser_answer = 1;
        EXPECT_TRUE(run(s, h).isEmpty()) << form;
    }
    // A company without a settings row prints nothing.
    fake_screen s;
    s.screen = QStringLiteral("SALE_SANAD");
    // Three lines are present, so the empty result comes from the missing form number and not from
    // an empty invoice.
    s.grids[QStringLiteral("SSDBGRID1")] = 3;
    fake_host none;
    EXPECT_TRUE(run(s, none).isEmpty());
}

TEST(print_rules, documents_read_their_own_form_box) {
    fake_screen pish;
    pish.screen = QStringLiteral("sale_sanad_pish");
    pish.grids[QStringLiteral("SSDBGRID1")] = 2;
    pish.texts[QStringLiteral("form_factor")] = QStringLiteral("1");
    pish.visible_columns = {QStringLiteral("expire_date")};
    // The host's form stays empty here, so the number can only come from the screen's form_factor
    // text.
    fake_host h;
    EXPECT_EQ(run(pish, h), QStringList{"sale_sanad_pish3_REP"});
    pish.texts[QStringLiteral("form_factor")] = QStringLiteral("7");
    fake_host h7;
    // Form 7 prints two layouts, number 8 before number 7; the list comparison holds that order.
    EXPECT_EQ(run(pish, h7), (QStringList{"sale_sanad_pish_num8_REP", "sale_sanad_pish_num7_REP"}));

    fake_screen buy;
    buy.screen = QStringLiteral("KHARID_SANAD");
    buy.grids[QStringLiteral("SSDBGRID1")] = 1;
    buy.texts[QStringLiteral("form_factor")] = QStringLiteral("5");
    // Shared by both purchase runs, which works because form 5 logs nothing and leaves the list
    // empty for form 3.
    fake_host hb;
    EXPECT_TRUE(run(buy, hb).isEmpty());
    buy.texts[QStringLiteral("form_factor")] = QStringLiteral("3");
    EXPECT_EQ(run(buy, hb), QStringList{"kharid_sanad_num3_REP"});
}

// A tab of -1 is the fake's default, used for screens whose case does not set one. The expected
// lists fix the order of comment and layout too: FILE_UNREAL with post and tabag runs its comment
// yet shows no layout, while SALE_BOOK with driver and stock shows a layout without a comment.
TEST(print_rules, list_screens_by_boxes_tabs_focus_and_grids) {
    struct {
        const char* screen;
        int tab;
        QStringList boxes;
        QString focus;
        QHash<QString, int> grids;
        QStringList expect;
    } cases[] = {
        {"FILE_REAL", -1, {"memail", "tabag"}, "", {{"SSDBGRID3", 4}}, {"#file_real_comment", "file_real10_REP"}},
        {"FILE_REAL",
         -1,
         {"memail", "tabag", "label"},
         "",
         {{"SSDBGRID3", 4}},
         {"#file_real_comment", "file_real_label_REP"}},
        {"FILE_UNREAL", -1, {}, "", {{"SSDBGRID3", 4}}, {"#file_unreal_comment", "file_unreal1_REP"}},
        {"FILE_UNREAL", -1, {"post", "tabag"}, "", {{"SSDBGRID3", 4}}, {"#file_unreal_comment"}},
        {"FILE_UNREAL", -1, {"address"}, "", {{"SSDBGRID3", 4}}, {"#file_unreal_comment", "file_unreal1_REP"}},
        {"FILE_UNREAL",
         -1,
         {"desc", "tel", "label"},
         "",
         {{"SSDBGRID3", 4}},
         {"#file_unreal_comment", "file_unreal_label_REP", "file_unreal_tel_REP", "file_unreal_desc_REP"}},
        {"SALE_BOOK",
         1,
         {"code_person", "person_sale", "stock"},
         "",
         {{"SSDBGRID1", 2}},
         {"#sale_book_comment", "SALE_BOOK_DAF25_REP"}},
        {"SALE_BOOK",
         1,
         {"code_person", "person_sale", "station"},
         "",
         {{"SSDBGRID1", 2}},
         {"#sale_book_comment", "SALE_BOOK_DAF24_REP"}},
        {"SALE_BOOK", 1, {"driver", "stock"}, "", {{"SSDBGRID1", 2}}, {"SALE_BOOK_driver_REP"}},
        {"SALE_BOOK", 0, {}, "", {{"SSDBGRID1", 2}}, {}},
        {"KHARID_BOOK",
         1,
         {"code_person", "carton", "stock"},
         "",
         {{"SSDBGRID1", 2}},
         {"#kharid_book_comment", "kharid_BOOK_DAF26_REP"}},
        {"SALE_BOOK",
         1,
         {"person_sale", "carton", "stock"},
         "",
         {{"SSDBGRID1", 2}},
         {"#sale_book_comment", "SALE_BOOK_DAF27_REP"}},
        {"SALE_BOOK_PISH",
         0,
         {"code_person"},
         "",
         {{"SSDBGRID1", 2}},
         {"#sale_pish_comment", "SALE_BOOK_pish_DAF3_REP"}},
        {"SALE_BOOK_PISH",
         2,
         {"haval_col", "haval_not_col"},
         "",
         {{"SSDBGRID2", 2}},
         {"sale_book_pish21_REP", "sale_book_pish22_REP"}},
        {"SALE_SCALE_CITY", -1, {}, "month_combo", {{"SSDBGRID2", 1}}, {"sale_scale_city1_REP"}},
        {"SALE_SCALE_CITY", -1, {}, "SSDBGrid1", {{"SSDBGRID1", 1}}, {"SALE_SCALE_CITY_REP"}},
        {"SALE_BOJEH", -1, {}, "", {}, {"SALE_bojeh_rep"}},
        {"SALE_BOOK_SERIAL", 0, {}, "", {{"SSDBGRID1", 3}}, {}},
        {"SALE_BOOK_SERIAL", 1, {}, "", {{"SSDBGRID1", 3}}, {"#sale_book_serial_comment", "sale_book_serial_REP"}},
        {"SALE_SCALE_MONTH", -1, {"month_first"}, "", {{"SSDBGRID1", 3}}, {"SALE_scale_month_REP"}},
        {"SALE_BOOK_REQUEST", 1, {}, "", {{"SSDBGRID1", 3}}, {"sale_book_request_rep"}},
        {"SALE_BOOK_REQUEST", 2, {}, "", {{"SSDBGRID1", 3}}, {"sale_book_request2_REP"}},
        {"KHARID_TURN_STOCK", -1, {}, "", {{"SSDBGRID1", 3}}, {}},
        {"KHARID_TURN_STOCK", -1, {}, "", {{"SSDBGRID2", 3}}, {"kharid_TURN_stock_REP"}},
        {"SALE_ATABAR_PERSON", -1, {}, "SSDBGrid5", {{"SSDBGRID5", 1}}, {"sale_atabar_person5_rep"}},
        {"MONSHI_CALLER_ID", -1, {}, "", {{"SSDBGRID1", 3}}, {}},
        // The filters stand on tab 0; the expiry, production-date and lot grids on tabs 1, 2 and 3,
        // each printing its own layout.
        {"SALE_TURN_PART_EXPIRE", 0, {}, "", {{"SSDBGRID1", 2}}, {}},
        {"SALE_TURN_PART_EXPIRE", 1, {}, "", {{"SSDBGRID1", 2}}, {"SALE_turn_PART_EXPIRE_REP"}},
        {"SALE_TURN_PART_EXPIRE", 2, {}, "", {{"SSDBGRID2", 2}}, {"SALE_turn_PART_tolid_REP"}},
        {"SALE_TURN_PART_EXPIRE", 3, {}, "", {{"SSDBGRID3", 2}}, {"SALE_turn_PART_lot_number_REP"}},
        {"SALE_TURN_PART_EXPIRE", 3, {}, "", {{"SSDBGRID1", 2}}, {}},
        {"SALE_TURN_PART_EXPIRE", 2, {}, "", {{"SSDBGRID1", 2}}, {}},
        {"SALE_TURN_PART_EXPIRE", 4, {}, "", {{"SSDBGRID3", 2}}, {}},
        {"KHARID_TURN_PART_EXPIRE", 1, {}, "", {{"SSDBGRID1", 1}}, {"kharid_turn_part_expire_REP"}},
        {"KHARID_TURN_PART_EXPIRE", 2, {}, "", {{"SSDBGRID2", 1}}, {"kharid_turn_part_tolid_REP"}},
        {"KHARID_TURN_PART_EXPIRE", 3, {}, "", {{"SSDBGRID3", 1}}, {"kharid_turn_part_lot_number_REP"}},
    };
    for (const auto& c : cases) {
        fake_screen s;
        s.screen = QString::fromLatin1(c.screen);
        s.tab = c.tab;
        // The boxes become a set, so the order in which a case lists them is lost. Layouts follow
        // the rule's own order: desc, tel, label print label, tel, desc.
        for (const QString& b : c.boxes) s.boxes.insert(b);
        s.focus = c.focus;
        s.grids = c.grids;
        fake_host h;
        EXPECT_EQ(run(s, h), c.expect) << c.screen << " " << c.boxes.join(',').toStdString();
    }
    // Explains the empty MONSHI_CALLER_ID case above: the screen has no rule at all, as opposed to
    // a rule whose conditions are not met.
    EXPECT_FALSE(print_rules::has_rule(QStringLiteral("monshi_caller_id")));
    EXPECT_TRUE(print_rules::has_rule(QStringLiteral("sale_turn_part")));
}

TEST(print_rules, a_layout_declared_with_its_screen_is_that_screens_rule) {
    // Has to run before the add below, since it shows that the name is unknown until the layout is
    // registered.
    EXPECT_FALSE(print_rules::has_rule(QStringLiteral("declared_list")));
    // The paint function is empty because the fake host only records layout names. The third value
    // ties the layout to its screen and the fourth to the grid whose rows decide whether it
    // prints.
    print_layouts::add({QStringLiteral("declared_list_REP"), [](QWidget*) {}, QStringLiteral("declared_list"),
                        QStringLiteral("SSDBGrid2")});
    // Asked in upper case though declared in lower case: the screen name is matched regardless of
    // case.
    EXPECT_TRUE(print_rules::has_rule(QStringLiteral("DECLARED_LIST")));
    EXPECT_TRUE(print_rules::all_layout_names().contains(QStringLiteral("declared_list_REP")));
    fake_screen s;
    s.screen = QStringLiteral("declared_list");
    // No grid is filled yet, so SSDBGrid2 counts 0 rows and the declared layout must stay away.
    fake_host empty;
    EXPECT_EQ(run(s, empty), QStringList{});
    // One row in the declared grid is enough. The key is upper case for the fake's lookup,
    // although the declaration writes SSDBGrid2.
    s.grids = {{QStringLiteral("SSDBGRID2"), 1}};
    fake_host shown;
    EXPECT_EQ(run(s, shown), QStringList{QStringLiteral("declared_list_REP")});
}
