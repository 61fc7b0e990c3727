#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QRegularExpression>
#include <QAbstractButton>
#include <QVBoxLayout>

#include "../platform/io/xlsx_reader.h"
#include "fake_grid.h"
#include "library/record_screen.h"
#include "library/session_state.h"
#include "platform/io/xml_rowset.h"
#include "header_click.h"
#include "platform/widgets/data_grid.h"
#include "scripted_prompts.h"
#include "shell/app_start.h"
#include "shell/data_grid_access.h"
#include "shell/grid_tools.h"
#include "shell/main_zavlin.h"
#include "shell/menu_catalogue.h"
#include "shell/screen_not_ready.h"
#include "shell/screen_registry.h"
#include "shell/shell_state.h"

namespace {

// A report screen with one bound grid of Persian rows, as the report screens of the areas are.
QWidget* make_report_screen(const QString& name) {
    auto* w = new QWidget;
    w->setObjectName(name);
    w->setWindowTitle(QStringLiteral("ليست بدهكاران"));
    auto* lay = new QVBoxLayout(w);
    auto* grid = new widgets::data_grid(w);
    grid->setObjectName(QStringLiteral("SSDBGrid1"));
    std::vector<widgets::grid_column> cols;
    const QStringList names = {"person_name", "mandeh", "date", "city"};
    const QStringList captions = {"نام شخص", "مانده", "تاريخ", "شهر"};
    for (int i = 0; i < names.size(); ++i) {
        widgets::grid_column c;
        c.name = names[i];
        c.caption = captions[i];
        if (names[i] == QLatin1String("mandeh")) c.format = QStringLiteral("#,###");
        cols.push_back(c);
    }
    grid->set_columns(cols);
    grid->fill(persian_rows());
    lay->addWidget(grid);
    auto* comment = new QLineEdit(w);
    comment->setObjectName(QStringLiteral("comment"));
    lay->addWidget(comment);
    return w;
}

class main_window_test : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        current_session() = session_state{};
        shell_session() = shell_state{};
        window = std::make_unique<main_zavlin>();
        auto p = std::make_unique<scripted_prompts>();
        prompts = p.get();
        window->set_prompts(std::move(p));
        window->set_program_end([this] { ended = true; });
        window->prepare(home.path());
        window->show();
        screen_registry::add(QStringLiteral("sale_hasab_debit"),
                             [](QWidget*) { return make_report_screen(QStringLiteral("sale_hasab_debit")); });
    }
    void TearDown() override {
        screen_registry::remove(QStringLiteral("sale_hasab_debit"));
        window.reset();
    }

    // Opens the report screen and puts the focus into its grid with a column chosen.
    widgets::data_grid* open_grid(int chosen_column) {
        QWidget* screen = window->open_screen(QStringLiteral("sale_hasab_debit"), menu_kind::child);
        auto* grid = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        grid->setFocus();
        if (chosen_column >= 0) test_db::click_header(grid, grid->column_name(chosen_column));
        return grid;
    }

    QTemporaryDir home;
    std::unique_ptr<main_zavlin> window;
    scripted_prompts* prompts = nullptr;
    bool ended = false;
};

QStringList column_texts(widgets::data_grid* g, const QString& column) {
    QStringList out;
    for (int r = 0; r < g->row_count(); ++r) out << g->text(r, column);
    return out;
}

}  // namespace

TEST_F(main_window_test, every_menu_item_is_there_and_opens_without_a_crash) {
    int opened = 0, screens = 0;
    for (const menu_entry& e : menu_catalogue())
        if (e.kind == menu_kind::child || e.kind == menu_kind::dialog) ++screens;
    for (const menu_entry& e : menu_catalogue()) {
        if (e.kind == menu_kind::separator) continue;
        QAction* a = window->menu_action(e.name);
        ASSERT_NE(a, nullptr) << e.name.toStdString();
        EXPECT_EQ(a->text(), e.caption);
        if (e.kind == menu_kind::exit || e.kind == menu_kind::submenu || e.kind == menu_kind::inert) continue;
        a->trigger();
        if (e.kind == menu_kind::child || e.kind == menu_kind::dialog) {
            QWidget* w = window->active_screen();
            ASSERT_NE(w, nullptr) << e.name.toStdString();
            EXPECT_EQ(w->objectName(), e.screen);
            ++opened;
            if (screen_registry::has(e.screen)) continue;
            // A screen not built yet says so in a plain child window.
            auto* label = w->findChild<QLabel*>(QStringLiteral("label"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), screen_not_ready::text_for(e.caption.trimmed()));
        }
    }
    EXPECT_EQ(opened, screens);
    // Choosing an item again brings the open screen to the front instead of a second copy.
    const int windows = window->mdi_area()->subWindowList().size();
    window->menu_action(QStringLiteral("menu_sale_sanad"))->trigger();
    EXPECT_EQ(window->mdi_area()->subWindowList().size(), windows);
    EXPECT_EQ(window->active_screen_name(), QStringLiteral("sale_sanad"));
    // Without a session the marketer check refuses with its notice.
    window->menu_action(QStringLiteral("menu_sale_pish3"))->trigger();
    EXPECT_TRUE(prompts->notices.last().contains(QStringLiteral("كنترل بازارياب")));
}

TEST_F(main_window_test, rights_enable_items_show_top_menus_and_password_file_hides) {
    QSet<QString> rights = {"MENU_SALE", "MENU_SALE_PISH", "MENU_SALE_REQUEST", "MENU_AMKAN", "MENU_AMKAN_CARBAR"};
    window->apply_rights(rights);
    EXPECT_TRUE(window->menu_action("MENU_SALE")->isVisible());
    EXPECT_FALSE(window->menu_action("MENU_KHARID")->isVisible());
    EXPECT_TRUE(window->menu_action("menu_sale_pish")->isEnabled());
    EXPECT_TRUE(window->menu_action("menu_sale_pish2")->isEnabled());  // usable whenever its submenu is
    EXPECT_FALSE(window->menu_action("menu_sale_sanad")->isEnabled());
    EXPECT_TRUE(window->menu_action("menu_kharid_request")->isEnabled());  // the second right enables it
    EXPECT_FALSE(window->menu_action("menu_kharid_pish")->isEnabled());
    EXPECT_FALSE(window->toolbar_control("filter")->isEnabled());

    // Rights applied again replace the earlier ones.
    window->apply_rights({"MENU_KHARID", "MENU_KHARID_SANAD"});
    EXPECT_TRUE(window->menu_action("MENU_KHARID")->isVisible());
    EXPECT_FALSE(window->menu_action("MENU_SALE")->isVisible());
    EXPECT_TRUE(window->menu_action("menu_kharid_sanad")->isEnabled());

    shell_session().password_file = true;
    window->hide_password_items();
    window->apply_rights(rights);
    EXPECT_FALSE(window->menu_action("menu_amkan_carbar")->isVisible());
    EXPECT_FALSE(window->menu_action("menu_company")->isVisible());
}

TEST_F(main_window_test, start_up_prepares_folders_export_list_and_toolbar) {
    for (const char* f : {"layout_report", "layout_print", "backup_place", "export_place"})
        EXPECT_TRUE(QDir(home.filePath(QString::fromLatin1(f))).exists()) << f;
    // The entries in their order, each shown as the dispatcher knows it.
    QStringList entries, shown;
    for (int i = 0; i < window->export_list()->count(); ++i) {
        entries << window->export_list()->itemData(i).toString();
        shown << window->export_list()->itemText(i);
    }
    const QStringList listed{"Excel", "HTML", "Text", "TIFF", "XML", "Save Report", "Load Report", "Send To Auto"};
    EXPECT_EQ(entries, listed);
    EXPECT_EQ(shown, listed);
    // No toolbar control shows Latin text or an internal name as its caption or tip.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (b) {
            EXPECT_FALSE(b->text().contains(QRegularExpression("[A-Za-z]"))) << b->objectName().toStdString();
        }
        // The one tip given in Latin letters is the replication button's.
        if (w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("SSPanel1")) {
            if (w->objectName() == QLatin1String("replication"))
                EXPECT_EQ(w->toolTip(), QStringLiteral("Replication"));
            else
                EXPECT_FALSE(w->toolTip().contains(QRegularExpression("[A-Za-z]"))) << w->objectName().toStdString();
        }
    }
    for (const char* c : {"active_year",
                          "MESSAGE_CARBAR",
                          "timer",
                          "printer",
                          "print_driver",
                          "menu_dialer",
                          "designer",
                          "font",
                          "report_export",
                          "help",
                          "SOUND",
                          "list_form",
                          "save_attrib_grid",
                          "clear_attrib_grid",
                          "search",
                          "filter",
                          "sortdown",
                          "sortup",
                          "rec_count",
                          "rec_no",
                          "sum",
                          "replication",
                          "sms",
                          "email",
                          "fax",
                          "telegram",
                          "update",
                          "gharar",
                          "dashbord",
                          "samaneh",
                          "Command1"})
        EXPECT_NE(window->toolbar_control(QString::fromLatin1(c)), nullptr) << c;
    // The column sum and the message buttons show their words as their caption and no picture;
    // the buttons of the picture list show a picture.
    QApplication::processEvents();
    const std::pair<const char*, const char16_t*> captioned[] = {
        {"sum", u"جمع ستون"}, {"email", u"ارسال ايميل"}, {"fax", u"ارسال فکس"}, {"sms", u"ارسال پيام کوتاه"}};
    for (const auto& [name, caption] : captioned) {
        auto* b = qobject_cast<QToolButton*>(window->toolbar_control(QString::fromLatin1(name)));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf16(caption)) << name;
        EXPECT_TRUE(b->icon().isNull()) << name;
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextOnly) << name;
    }
    auto* printer = qobject_cast<QToolButton*>(window->toolbar_control(QStringLiteral("printer")));
    ASSERT_NE(printer, nullptr);
    EXPECT_FALSE(printer->icon().isNull());
    EXPECT_TRUE(printer->text().isEmpty());
    for (const char* t : {"Timer_auto", "Timer1", "farsi_saz_t"})
        EXPECT_NE(window->findChild<QTimer*>(QString::fromLatin1(t)), nullptr) << t;
    EXPECT_EQ(current_session().system_code, QStringLiteral("ZAVLIN"));
    EXPECT_EQ(shell_session().month_names.size(), 12);
    EXPECT_EQ(current_session().report_line1.size(), 50);
}

// Any data grid of the screen is the tools' grid; its number only chooses a bound grid's rows, so a
// bound grid past the numbers the search serves says the text cannot be searched.
TEST_F(main_window_test, the_tools_take_a_data_grid_of_any_number) {
    widgets::data_grid* g = open_grid(0);
    g->setObjectName(QStringLiteral("SSDBGrid12"));
    ASSERT_NE(window->active_grid(), nullptr);
    search_answers plain;
    plain.text = QStringLiteral("احمدی");
    plain.option = 2;
    prompts->searches = {plain};
    prompts->messages.clear();
    window->search_grid();
    ASSERT_FALSE(prompts->messages.isEmpty());
    EXPECT_EQ(prompts->messages.last(), QStringLiteral(" لطفا عبارت را صحيح وارد نماييد ..... جستجو امكان پذير نيست "));
}

// A search from the current row starts after the row the user is on, wherever he moved to since
// the last tool.
TEST_F(main_window_test, a_search_from_the_current_row_starts_after_the_users_row) {
    widgets::data_grid* g = open_grid(0);
    search_answers from_here;
    from_here.text = QStringLiteral("آقای");
    from_here.option = 1;
    g->set_current(2, QStringLiteral("person_name"));
    prompts->searches = {from_here};
    window->search_grid();
    EXPECT_EQ(g->current_row(), 4);
}

TEST_F(main_window_test, grid_tools_search_filter_sort_and_sum_the_focused_grid) {
    widgets::data_grid* g = open_grid(0);
    ASSERT_NE(window->active_grid(), nullptr);

    // Plain search, then combined AND, then combined OR; each OK searches once more.
    search_answers plain;
    plain.text = QStringLiteral("احمدی");
    plain.option = 2;
    prompts->searches = {plain};
    window->search_grid();
    EXPECT_EQ(g->current_row(), 0);
    search_answers combined;
    combined.text = QStringLiteral("آقای  رضا'");
    combined.combined = true;
    combined.and_words = true;
    combined.option = 2;
    prompts->searches = {combined};
    window->search_grid();
    EXPECT_EQ(g->current_row(), 4);
    EXPECT_EQ(shell_session().search.text, QStringLiteral("آقای رضا "));  // prepared text offered next time
    EXPECT_EQ(current_session().search_text, QStringLiteral("آقای رضا "));
    search_answers either = combined;
    either.text = QStringLiteral("ناشناس کریمی");
    either.and_words = false;
    prompts->searches = {either};
    window->search_grid();
    EXPECT_EQ(g->current_row(), 2);

    // Filter on the city column, then sort the amounts, then the column sum.
    test_db::click_header(g, QStringLiteral("city"));
    search_answers city;
    city.text = QStringLiteral("تهران");
    prompts->searches = {city};
    window->filter_grid();
    EXPECT_EQ(g->row_count(), 3);
    // A combined search over the filtered rows switches the grid's repainting off and on; the
    // whole result stays behind the filter.
    search_answers in_city = combined;
    in_city.text = QStringLiteral("تهران");
    prompts->searches = {in_city};
    window->search_grid();
    EXPECT_EQ(g->row_count(), 3);
    EXPECT_EQ(g->text(g->current_row(), "person_name"), QStringLiteral("احمدی علی آقای"));
    prompts->searches = {search_answers{}};
    window->filter_grid();
    EXPECT_EQ(g->row_count(), 5);
    prompts->searches = {city};
    window->filter_grid();
    EXPECT_EQ(g->row_count(), 3);
    test_db::click_header(g, QStringLiteral("mandeh"));
    window->sort_grid(false);
    EXPECT_EQ(column_texts(g, "mandeh"), (QStringList{"300000", "1500", "12"}));
    window->sum_grid();
    ASSERT_EQ(prompts->sums.size(), 1);
    EXPECT_EQ(prompts->sums.first(), QStringLiteral("301,512.0"));
    EXPECT_EQ(window->toolbar_control("sum")->toolTip(), QStringLiteral(" جمع ستون 301,512.0"));

    // No column chosen: the message, nothing else.
    test_db::click_header(g, QStringLiteral("mandeh"), true);  // Ctrl+click drops the only chosen column
    window->sort_grid(true);
    EXPECT_TRUE(prompts->messages.last().contains(QStringLiteral("ستون را انتخاب")));
}

TEST(grid_tools_on_a_grid, sorting_and_filtering_keep_zero_filled_codes_as_shown) {
    widgets::data_grid grid;
    grid.setObjectName(QStringLiteral("SSDBGrid3"));
    widgets::grid_column code, amount;
    code.name = QStringLiteral("serial");
    amount.name = QStringLiteral("atabar");
    grid.set_columns({code, amount});
    grid.fill(db::row_set({QStringLiteral("serial"), QStringLiteral("atabar")},
                          {{QStringLiteral("00002"), QStringLiteral("900")},
                           {QStringLiteral("00010"), QStringLiteral("1000")},
                           {QStringLiteral("00003"), QStringLiteral("50")}}));
    data_grid_access access(&grid);
    ASSERT_EQ(grid_tools::sort(access, 0, false), grid_tools::outcome::done);
    EXPECT_EQ(column_texts(&grid, "serial"), (QStringList{"00010", "00003", "00002"}));
    // A column of plain numbers still sorts as numbers.
    ASSERT_EQ(grid_tools::sort(access, 1, true), grid_tools::outcome::done);
    EXPECT_EQ(column_texts(&grid, "atabar"), (QStringList{"50", "900", "1000"}));
    EXPECT_EQ(column_texts(&grid, "serial"), (QStringList{"00003", "00002", "00010"}));
    search_answers code_text;
    code_text.text = QStringLiteral("00010");
    access.set_current_row(2);
    ASSERT_EQ(grid_tools::filter(access, 0, code_text), grid_tools::outcome::done);
    EXPECT_EQ(column_texts(&grid, "serial"), QStringList{"00010"});
}

TEST(grid_tools_on_a_grid, an_entry_grid_is_searched_but_never_reordered_or_filtered) {
    // A screen that added its rows one by one (or takes typed lines) reads them back by row
    // number: a sort or a filter of the toolbar would pair one row's entries with another's.
    for (const bool typed_lines : {false, true}) {
        widgets::data_grid grid;
        grid.setObjectName(QStringLiteral("SSDBGrid1"));
        widgets::grid_column serial, holder;
        serial.name = QStringLiteral("serial");
        holder.name = QStringLiteral("holder");
        grid.set_columns({serial, holder});
        if (typed_lines) {
            grid.fill(db::row_set({QStringLiteral("serial"), QStringLiteral("holder")},
                                  {{QStringLiteral("7"), QStringLiteral("B")}, {QStringLiteral("3"), QStringLiteral("A")}}));
            grid.set_allow_add_new(true);
        } else {
            grid.add_row({QStringLiteral("7"), QStringLiteral("B")});
            grid.add_row({QStringLiteral("3"), QStringLiteral("A")});
        }
        data_grid_access access(&grid);
        EXPECT_EQ(access.data_mode(), 2);
        EXPECT_EQ(grid_tools::sort(access, 0, true), grid_tools::outcome::nothing);
        search_answers a;
        a.text = QStringLiteral("A");
        access.set_current_row(0);
        EXPECT_EQ(grid_tools::filter(access, 1, a), grid_tools::outcome::nothing);
        EXPECT_EQ(column_texts(&grid, "serial"), (QStringList{"7", "3"}));
        a.option = 2;
        EXPECT_EQ(grid_tools::search(access, 1, a), grid_tools::outcome::done);
        EXPECT_EQ(grid.current_row(), 1);
    }
}

TEST(grid_tools_on_a_grid, a_bound_grid_is_filtered_and_sorted_in_its_screens_row_set) {
    // A report screen reads its row set at the grid's current row: after the toolbar's filter
    // and sort that must be the row the grid shows.
    widgets::data_grid grid;
    grid.setObjectName(QStringLiteral("SSDBGrid1"));
    widgets::grid_column part, amount;
    part.name = QStringLiteral("number");
    amount.name = QStringLiteral("amount");
    grid.set_columns({part, amount});
    grid.bind(db::row_set({QStringLiteral("number"), QStringLiteral("amount")},
                          {{QStringLiteral("P1"), 900}, {QStringLiteral("Q2"), 1000}, {QStringLiteral("P3"), 50}}));
    data_grid_access access(&grid);
    access.set_current_row(0);
    search_answers p;
    p.text = QStringLiteral("P");
    ASSERT_EQ(grid_tools::filter(access, 0, p), grid_tools::outcome::done);
    ASSERT_EQ(grid_tools::sort(access, 1, true), grid_tools::outcome::done);
    EXPECT_TRUE(grid.bound());
    EXPECT_EQ(column_texts(&grid, "number"), (QStringList{"P3", "P1"}));
    for (int r = 0; r < grid.row_count(); ++r)
        EXPECT_EQ(grid.source().value_at(r, QStringLiteral("number")).toString(), grid.text(r, QStringLiteral("number")));
    EXPECT_EQ(grid_tools::column_sum(access, 1).decimal_text(), QStringLiteral("950"));
}

TEST(grid_tools_on_a_grid, the_column_sum_takes_round_real_amounts_in_full) {
    // A numeric column read from PostgreSQL holds real numbers; round ones must not be summed by
    // the leading digit of an exponent form ("3e+05").
    widgets::data_grid grid;
    grid.setObjectName(QStringLiteral("SSDBGrid1"));
    widgets::grid_column part, amount;
    part.name = QStringLiteral("number");
    amount.name = QStringLiteral("amount");
    amount.format = QStringLiteral("###,###");
    grid.set_columns({part, amount});
    grid.bind(db::row_set({QStringLiteral("number"), QStringLiteral("amount")},
                          {{QStringLiteral("P1"), 300000.0}, {QStringLiteral("P2"), 5000000.0},
                           {QStringLiteral("P3"), 12.5}, {QStringLiteral("P4"), -7000000.0}}));
    data_grid_access access(&grid);
    EXPECT_EQ(column_texts(&grid, "amount"), (QStringList{"300000", "5000000", "12.5", "-7000000"}));
    bool failed = true;
    EXPECT_EQ(grid_tools::column_sum(access, 1, &failed).decimal_text(), QStringLiteral("-1699987.5"));
    EXPECT_FALSE(failed);
}

TEST_F(main_window_test, a_grid_showing_the_first_rows_of_a_list_reads_the_others_before_a_tool_acts) {
    widgets::data_grid* g = open_grid(-1);
    const db::row_set all = persian_rows();
    std::vector<QVector<QVariant>> first, rest;
    for (int i = 0; i < all.record_count(); ++i) (i < 2 ? first : rest).push_back(all.row_at(i));
    g->bind(db::row_set(all.columns(), first));
    int reads = 0;
    g->set_fetch_rest([g, &reads, columns = all.columns(), rest](int rows) {
        EXPECT_NE(rows, 0);  // more than the view's page
        ++reads;
        g->append_bound(db::row_set(columns, rest));
        g->set_fetch_rest(nullptr);  // the list is whole
    });
    test_db::click_header(g, QStringLiteral("mandeh"));
    window->sum_grid();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(g->row_count(), 5);
    EXPECT_EQ(g->source().record_count(), 5);
    ASSERT_EQ(prompts->sums.size(), 1);
    EXPECT_EQ(prompts->sums.first(), QStringLiteral("301,262.0"));
    window->sum_grid();  // read once only
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(g->row_count(), 5);
}

TEST_F(main_window_test, the_column_chosen_by_its_header_wins_over_a_selected_cell_of_a_one_row_grid) {
    widgets::data_grid* g = open_grid(-1);
    test_db::click_header(g, QStringLiteral("city"));
    search_answers city;
    city.text = QStringLiteral("شیراز");
    prompts->searches = {city};
    window->filter_grid();
    ASSERT_EQ(g->row_count(), 1);
    g->selectionModel()->select(g->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    test_db::click_header(g, QStringLiteral("mandeh"));
    window->sum_grid();
    ASSERT_EQ(prompts->sums.size(), 1);
    EXPECT_EQ(prompts->sums.first(), QStringLiteral("-250.0"));
}

// The rows of a grid the user sees selected, and how many cells are selected in all.
QList<int> selected_rows(widgets::data_grid* g) {
    QList<int> out;
    for (int r = 0; r < g->row_count(); ++r)
        if (g->selectionModel()->isRowSelected(r, QModelIndex())) out << r;
    return out;
}

// Ctrl+click adds a column to the chosen ones or drops it; the tools act on the first chosen,
// counted from the grid's first column, whichever was clicked last.
TEST_F(main_window_test, the_tools_take_the_first_of_the_columns_chosen_by_the_headers) {
    widgets::data_grid* g = open_grid(-1);
    test_db::click_header(g, QStringLiteral("mandeh"));
    test_db::click_header(g, QStringLiteral("date"), true);
    window->sum_grid();
    ASSERT_EQ(prompts->sums.size(), 1);
    EXPECT_EQ(prompts->sums.last(), QStringLiteral("301,262.0"));  // the amounts, not the dates
    test_db::click_header(g, QStringLiteral("person_name"), true);
    test_db::click_header(g, QStringLiteral("mandeh"), true);  // dropped: person_name comes first
    search_answers name;
    name.text = QStringLiteral("کریمی");
    name.option = 2;
    prompts->searches = {name};
    window->search_grid();
    EXPECT_EQ(g->current_row(), 2);
    test_db::click_header(g, QStringLiteral("person_name"), true);
    test_db::click_header(g, QStringLiteral("date"), true);  // none chosen now
    prompts->messages.clear();
    window->sum_grid();
    window->sort_grid(true);
    EXPECT_EQ(prompts->messages, QStringList(2, QStringLiteral(" لطفا يك ستون را انتخاب نماييد ... ")));
    EXPECT_EQ(prompts->sums.size(), 1);
}

// Each find adds its row to those highlighted before; the rows a search only passed are not
// selected, and a search that finds nothing highlights nothing. The same holds for an entry grid
// (searched row by row in the grid), a filled list and a bound one (the combined search reads the
// cells with the grid's painting off).
TEST_F(main_window_test, searches_in_a_row_keep_their_finds_highlighted_and_select_nothing_else) {
    widgets::data_grid* g = open_grid(0);
    for (const char* kind : {"entry", "filled", "bound"}) {
        SCOPED_TRACE(kind);
        g->setProperty("data_mode", QByteArray(kind) == "entry" ? QVariant(2) : QVariant());
        if (QByteArray(kind) == "bound")
            g->bind(persian_rows());
        else
            g->fill(persian_rows());
        g->set_current(0, QStringLiteral("person_name"));
        g->selectionModel()->clearSelection();
        search_answers plain;
        plain.text = QStringLiteral("آقای");
        plain.option = 2;
        search_answers next = plain;
        next.option = 1;
        prompts->searches = {plain, next};
        window->search_grid();
        EXPECT_EQ(g->current_row(), 2);
        EXPECT_EQ(selected_rows(g), (QList<int>{0, 2}));
        EXPECT_EQ(g->selectionModel()->selectedIndexes().size(), 2 * g->column_count());
        search_answers combined = next;
        combined.text = QStringLiteral("رضا آقای");
        combined.combined = true;
        combined.and_words = true;
        prompts->searches = {combined};
        window->search_grid();
        EXPECT_EQ(g->current_row(), 4);
        EXPECT_EQ(selected_rows(g), (QList<int>{0, 2, 4}));
        search_answers missing = plain;
        missing.text = QStringLiteral("ناشناس");
        prompts->searches = {missing};
        window->search_grid();
        EXPECT_EQ(g->current_row(), 4);
        EXPECT_EQ(selected_rows(g), (QList<int>{0, 2, 4}));
        EXPECT_EQ(g->selectionModel()->selectedIndexes().size(), 3 * g->column_count());
        EXPECT_TRUE(grid_tools::chosen_column(*window->active_grid()) == 0);
    }
}

// A screen changing cells of its filled list in place (a row marked, an amount set) while a
// filter is in force: a blank filter still shows every row again, with the change.
TEST_F(main_window_test, a_filled_list_changed_in_place_under_a_filter_shows_every_row_again) {
    widgets::data_grid* g = open_grid(-1);
    test_db::click_header(g, QStringLiteral("city"));
    search_answers city;
    city.text = QStringLiteral("تهران");
    prompts->searches = {city};
    window->filter_grid();
    ASSERT_EQ(g->row_count(), 3);
    g->highlight_row(1);
    g->set_text(0, QStringLiteral("mandeh"), QStringLiteral("99"));
    prompts->searches = {search_answers{}};
    window->filter_grid();
    ASSERT_EQ(g->row_count(), 5);
    test_db::click_header(g, QStringLiteral("mandeh"));
    window->sum_grid();
    EXPECT_EQ(prompts->sums, QStringList{QStringLiteral("299,861.0")});  // 1500 gave way to 99
}

// A filled list keeps an empty value apart from an empty text: the sum of a text or date column
// stops at it with the message and shows the total so far, as a bound grid's does.
TEST_F(main_window_test, the_sum_of_a_filled_list_stops_at_an_empty_text_or_date) {
    struct case_row {
        const char* column;
        int empty_row;
        const char* total;
    };
    widgets::data_grid* g = open_grid(-1);
    for (const case_row& c : {case_row{"date", 2, "2,803.0"}, case_row{"person_name", 1, "0.0"},
                              case_row{"city", 3, "0.0"}}) {
        SCOPED_TRACE(c.column);
        db::row_set rows = persian_rows();
        std::vector<QVector<QVariant>> values;
        for (int r = 0; r < rows.record_count(); ++r) values.push_back(rows.row_at(r));
        values[size_t(c.empty_row)][rows.column_index(QString::fromLatin1(c.column))] = QVariant();
        g->fill(db::row_set(rows.columns(), std::move(values)));
        test_db::click_header(g, QString::fromLatin1(c.column));
        prompts->messages.clear();
        prompts->sums.clear();
        window->sum_grid();
        EXPECT_EQ(prompts->messages, QStringList{QStringLiteral(" مشكلي وجود دارد ")});
        EXPECT_EQ(prompts->sums, QStringList{QString::fromLatin1(c.total)});
        EXPECT_EQ(g->current_row(), c.empty_row);
    }
}

TEST_F(main_window_test, grid_layout_save_load_and_clear) {
    current_session().layout_report_folder = home.filePath("layout_report");
    const QString file = home.filePath("layout_report/sale_hasab_debit.grd");
    widgets::data_grid* g = open_grid(-1);
    ASSERT_TRUE(QFile::exists(file));  // the built-in layout, written at the first opening
    g->set_column_width("city", 333);
    window->save_grid_layout();
    // Closed and opened again, the screen shows the saved layout.
    window->mdi_area()->closeAllSubWindows();
    QApplication::processEvents();
    g = open_grid(-1);
    EXPECT_EQ(g->column("city").width, 333);
    g->set_column_width("city", 50);
    ASSERT_TRUE(g->load_layout(file).ok);
    EXPECT_EQ(g->column("city").width, 333);
    window->clear_grid_layout();
    EXPECT_FALSE(QFile::exists(file));
    QApplication::processEvents();
    EXPECT_EQ(window->active_screen(), nullptr);  // the screen closed to show its built-in layout next time
    g = open_grid(-1);
    EXPECT_NE(g->column("city").width, 333);
    EXPECT_TRUE(QFile::exists(file));
}

// A screen that lays out its grid from the user's file itself and then hides a column (as the
// settings hide some) keeps it hidden when the main window shows it; a grid the screen left to
// the main window takes the user's layout from the window.
TEST_F(main_window_test, a_grid_the_screen_laid_out_keeps_what_the_screen_set_over_its_layout) {
    current_session().layout_report_folder = home.filePath("layout_report");
    QDir().mkpath(home.filePath("layout_report"));
    const QString name = QStringLiteral("layout_probe");
    screen_registry::add(name, [](QWidget* parent) {
        auto* w = new QWidget(parent);
        auto* v = new QVBoxLayout(w);
        for (const char* grid : {"SSDBGrid1", "SSDBGrid2"}) {
            auto* g = new widgets::data_grid(w);
            g->setObjectName(QString::fromLatin1(grid));
            g->set_columns({{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("b"), QStringLiteral("B")}});
            v->addWidget(g);
        }
        auto* own = w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
        use_saved_grid_layout(current_session().layout_report_folder, own, QStringLiteral("layout_probe.grd"));
        own->set_column_visible(QStringLiteral("b"), false);
        own->set_caption(QStringLiteral("a"), QStringLiteral("AA"));
        return w;
    });
    // The user's files widen the first column and show every column under its first caption.
    for (const char* file : {"layout_probe.grd", "layout_probe1.grd"}) {
        widgets::data_grid g;
        g.set_columns({{QStringLiteral("a"), QStringLiteral("A"), {}, 333}, {QStringLiteral("b"), QStringLiteral("B")}});
        ASSERT_TRUE(g.save_layout(home.filePath(QStringLiteral("layout_report/") + QString::fromLatin1(file))).ok);
    }
    QWidget* screen = window->open_screen(name, menu_kind::child);
    ASSERT_NE(screen, nullptr);
    auto* own = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    EXPECT_FALSE(own->column(QStringLiteral("b")).visible) << "what the screen set over its layout stays";
    EXPECT_EQ(own->column(QStringLiteral("a")).caption, QStringLiteral("AA"));
    EXPECT_EQ(own->column(QStringLiteral("a")).width, 333) << "the user's layout, taken by the screen";
    auto* other = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"));
    EXPECT_EQ(other->column(QStringLiteral("a")).width, 333) << "the user's layout, taken by the window";
    EXPECT_TRUE(other->column(QStringLiteral("b")).visible);
    window->mdi_area()->closeAllSubWindows();
    QApplication::processEvents();
    screen_registry::remove(name);
}

// A grid marked "layout saved only" keeps its built-in layout: opening writes no file for it, and
// takes the one the user saved.
TEST_F(main_window_test, a_grid_whose_layout_is_saved_only_by_the_user_gets_no_file_at_opening) {
    current_session().layout_report_folder = home.filePath("layout_report");
    QDir().mkpath(home.filePath("layout_report"));
    const QString name = QStringLiteral("saved_only_probe");
    screen_registry::add(name, [](QWidget* parent) {
        auto* w = new QWidget(parent);
        auto* v = new QVBoxLayout(w);
        for (const char* grid : {"SSDBGrid1", "SSDBGrid2"}) {
            auto* g = new widgets::data_grid(w);
            g->setObjectName(QString::fromLatin1(grid));
            g->set_columns({{QStringLiteral("a"), QStringLiteral("A"), {}, 80}, {QStringLiteral("b"), QStringLiteral("B")}});
            v->addWidget(g);
        }
        w->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"))->setProperty("layout saved only", true);
        return w;
    });
    const QString first = home.filePath("layout_report/saved_only_probe.grd");
    const QString second = home.filePath("layout_report/saved_only_probe1.grd");
    QWidget* screen = window->open_screen(name, menu_kind::child);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
    window->mdi_area()->closeAllSubWindows();
    QApplication::processEvents();
    {
        widgets::data_grid g;
        g.set_columns({{QStringLiteral("a"), QStringLiteral("A"), {}, 333}, {QStringLiteral("b"), QStringLiteral("B")}});
        ASSERT_TRUE(g.save_layout(second).ok);
    }
    screen = window->open_screen(name, menu_kind::child);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"))->column(QStringLiteral("a")).width, 333);
    window->mdi_area()->closeAllSubWindows();
    QApplication::processEvents();
    screen_registry::remove(name);
}

TEST_F(main_window_test, export_to_spreadsheet_and_xml_row_set) {
    QTemporaryDir dest;
    current_session().export_folder = home.filePath("export_place");
    prompts->folder = dest.path();
    widgets::data_grid* g = open_grid(0);
    g->set_column_visible("date", false);
    g->setFocus();

    prompts->confirms = {true, false};
    // The folder picker starts where the session's last folder choice ended, and keeps this one.
    current_session().last_browse_folder = QStringLiteral("/tmp/earlier");
    window->export_entry(QStringLiteral("Excel"));
    EXPECT_EQ(prompts->folder_starts.value(0), QStringLiteral("/tmp/earlier"));
    EXPECT_EQ(current_session().last_browse_folder, dest.path());
    const QStringList books = QDir(dest.path()).entryList({"sale_hasab_debit*.xlsx"}, QDir::Files);
    ASSERT_EQ(books.size(), 1) << prompts->messages.join(" | ").toStdString();
    // The question names the file as it lies in the folder.
    EXPECT_TRUE(prompts->questions.last().contains(dest.filePath(books.first()))) << prompts->questions.last().toStdString();
    const auto cells = test_xlsx::cells(dest.filePath(books.first()));
    // A left-to-right sheet with the visible columns from the grid's last down to its first, so
    // that column A holds the last one: city, amount, name.
    EXPECT_EQ(test_xlsx::value(cells, "C1"), QStringLiteral("نام شخص"));
    EXPECT_EQ(test_xlsx::value(cells, "B1"), QStringLiteral("مانده"));
    EXPECT_EQ(test_xlsx::value(cells, "A1"), QStringLiteral("شهر"));
    EXPECT_EQ(test_xlsx::value(cells, "C2"), QStringLiteral("احمدی علی آقای"));
    EXPECT_EQ(test_xlsx::value(cells, "B3"), QStringLiteral("-250"));
    // Each cell is written as the grid shows it, the amounts grouped by the column's format.
    EXPECT_EQ(test_xlsx::value(cells, "B2"), QStringLiteral("1,500"));
    EXPECT_EQ(test_xlsx::value(cells, "B5"), QStringLiteral("300,000"));
    EXPECT_EQ(test_xlsx::value(cells, "A5"), QStringLiteral("اصفهان تهران"));
    EXPECT_FALSE(test_xlsx::part(dest.filePath(books.first()), QStringLiteral("xl/worksheets/sheet1.xml"))
                     .contains("rightToLeft=\"1\""));
    for (const auto& c : cells) EXPECT_FALSE(c.formula);
    EXPECT_TRUE(QDir(home.filePath("export_place")).entryList(QDir::Files).isEmpty());

    g->setFocus();
    prompts->confirms = {true};
    window->export_entry(QStringLiteral("XML"));
    const QString xml = dest.filePath("sale_hasab_debit.xml");
    ASSERT_TRUE(QFile::exists(xml));
    EXPECT_TRUE(prompts->notices.last().contains(QStringLiteral("ايجاد گرديد")));
    const auto back = io::read_xml_rowset(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->record_count(), 5);
    EXPECT_EQ(back->columns(), (QStringList{"person_name", "mandeh", "date", "city"}));  // hidden columns too
    EXPECT_EQ(back->value_at(1, "person_name").toString(), QStringLiteral("رضایی مریم خانم"));
    EXPECT_EQ(back->value_at(1, "mandeh").toLongLong(), -250);

    // An existing file in the destination is replaced only on the user's word.
    g->setFocus();
    prompts->confirms = {true, false};
    const QDateTime before = QFileInfo(xml).lastModified();
    window->export_entry(QStringLiteral("XML"));
    EXPECT_TRUE(prompts->questions.last().contains(QStringLiteral("جايگزين")));
    EXPECT_EQ(QFileInfo(xml).lastModified(), before);
    EXPECT_TRUE(QDir(home.filePath("export_place")).entryList(QDir::Files).isEmpty());

    // Cancelling the confirmation writes nothing; no export folder stops before asking.
    prompts->confirms = {false};
    const int asked = prompts->questions.size();
    window->export_entry(QStringLiteral("Excel"));
    EXPECT_EQ(prompts->questions.size(), asked + 1);
    current_session().export_folder.clear();
    window->export_entry(QStringLiteral("Excel"));
    EXPECT_EQ(prompts->questions.size(), asked + 1);
    EXPECT_TRUE(prompts->notices.last().contains(QStringLiteral("محلي براي انتقال")));
}

// Every export asks and picks its folder first; one that does not fit the active window then
// does nothing further and says nothing.
TEST_F(main_window_test, an_export_that_does_not_fit_the_window_says_nothing_after_asking) {
    QTemporaryDir dest;
    current_session().export_folder = home.filePath("export_place");
    prompts->folder = dest.path();
    widgets::data_grid* g = open_grid(0);
    struct step {
        const char* entry;
        int picks;
    };
    // On a screen: the printed-report exports.
    for (const step& s : {step{"HTML", 1}, step{"Text", 1}, step{"TIFF", 1}, step{"Save Report", 0}}) {
        g->setFocus();
        const auto notices = prompts->notices.size();
        const auto messages = prompts->messages.size();
        const auto asked = prompts->questions.size();
        const int picks = prompts->folder_picks;
        prompts->confirms = {true};
        window->export_entry(QString::fromLatin1(s.entry));
        EXPECT_EQ(prompts->questions.size(), asked + 1) << s.entry;
        EXPECT_EQ(prompts->folder_picks, picks + s.picks) << s.entry;
        EXPECT_EQ(prompts->notices.size(), notices) << s.entry << ": " << prompts->notices.join(" | ").toStdString();
        EXPECT_EQ(prompts->messages.size(), messages) << s.entry;
    }
    // On a report's preview: the grid exports.
    // On a report's preview the report side cannot export (here it holds no pages): the
    // printed-report exports too end silently.
    screen_registry::add("sale_list_REP", [](QWidget*) { return new QWidget; });
    window->open_screen("sale_list_REP", menu_kind::child);
    for (const step& s : {step{"Excel", 1}, step{"XML", 1}, step{"HTML", 1}, step{"Text", 1}, step{"TIFF", 1},
                          step{"Save Report", 0}}) {
        const auto notices = prompts->notices.size();
        const auto asked = prompts->questions.size();
        const int picks = prompts->folder_picks;
        prompts->confirms = {true};
        window->export_entry(QString::fromLatin1(s.entry));
        EXPECT_EQ(prompts->questions.size(), asked + 1) << s.entry;
        EXPECT_EQ(prompts->folder_picks, picks + s.picks) << s.entry;
        EXPECT_EQ(prompts->notices.size(), notices) << s.entry << ": " << prompts->notices.join(" | ").toStdString();
    }
    screen_registry::remove("sale_list_REP");
    EXPECT_TRUE(QDir(dest.path()).entryList(QDir::Files).isEmpty());
}

// The send of a report to the office automation asks first; a window that is no report
// preview then gets no notice at all.
TEST_F(main_window_test, sending_to_the_automation_asks_first_and_ignores_a_window_that_is_no_report) {
    current_session().export_folder = home.filePath("export_place");
    widgets::data_grid* g = open_grid(0);
    g->setFocus();
    const auto notices = prompts->notices.size();
    const auto asked = prompts->questions.size();
    prompts->confirms = {false};
    window->export_entry(QStringLiteral("Send To Auto"));
    EXPECT_EQ(prompts->questions.size(), asked + 1);
    g->setFocus();
    prompts->confirms = {true};
    window->export_entry(QStringLiteral("Send To Auto"));
    EXPECT_EQ(prompts->questions.size(), asked + 2);
    EXPECT_EQ(prompts->notices.size(), notices) << prompts->notices.join(" | ").toStdString();
}

TEST_F(main_window_test, print_dispatch_by_screen_name) {
    QStringList shown;
    window->set_layout_opener([&](const QString& layout, QWidget*) {
        shown << layout;
        return layout != QLatin1String("sale_hasab_ATABAR_rep");
    });
    screen_registry::add("SALE_BOJEH", [](QWidget*) {
        auto* w = new QWidget;
        w->setObjectName("SALE_BOJEH");
        return w;
    });
    window->open_screen("SALE_BOJEH", menu_kind::child);
    window->print_active_screen();
    EXPECT_EQ(shown, QStringList{"SALE_bojeh_rep"});
    screen_registry::remove("SALE_BOJEH");

    // A screen whose layout is not built yet prints nothing and says so.
    screen_registry::add("sale_hasab_atabar", [](QWidget*) { return make_report_screen("sale_hasab_atabar"); });
    window->open_screen("sale_hasab_atabar", menu_kind::child);
    window->print_active_screen();
    EXPECT_EQ(shown.last(), QStringLiteral("sale_hasab_ATABAR_rep"));
    EXPECT_TRUE(prompts->notices.last().contains(QStringLiteral("هنوز آماده نشده")));
    screen_registry::remove("sale_hasab_atabar");

    // A pro-forma of ten lines and two blank rows prints the first page of its set only.
    screen_registry::add("sale_sanad_pish", [](QWidget*) {
        auto* w = new QWidget;
        w->setObjectName("sale_sanad_pish");
        auto* lay = new QVBoxLayout(w);
        auto* form = new QLineEdit(QStringLiteral("24"), w);
        form->setObjectName(QStringLiteral("form_factor"));
        lay->addWidget(form);
        auto* grid = new widgets::data_grid(w);
        grid->setObjectName(QStringLiteral("SSDBGrid1"));
        widgets::grid_column part;
        part.name = QStringLiteral("part");
        grid->set_columns({part});
        for (int row = 0; row < 12; ++row) grid->add_row({row < 10 ? QStringLiteral("P") : QString()});
        lay->addWidget(grid);
        return w;
    });
    window->open_screen("sale_sanad_pish", menu_kind::child);
    // The grid shows the first lines of its list: the others are read before the layout prints.
    auto* lines = window->active_screen()->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    int rest_read = 0;
    lines->set_fetch_rest([&rest_read, lines](int) {
        ++rest_read;
        lines->set_fetch_rest(nullptr);  // the list is whole
    });
    prompts->chooser_answer = 2;
    shown.clear();
    window->print_active_screen();
    EXPECT_EQ(rest_read, 1);
    EXPECT_EQ(shown, QStringList{"sale_sanad_pish_num24_REP"});
    window->active_screen()->parentWidget()->close();
    screen_registry::remove("sale_sanad_pish");

    // A preview window active: nothing.
    const int before = shown.size();
    auto* preview = new QWidget;
    preview->setObjectName("sale_hasab_ATABAR_rep");
    window->mdi_area()->addSubWindow(preview)->show();
    window->mdi_area()->setActiveSubWindow(window->mdi_area()->subWindowList().last());
    window->print_active_screen();
    EXPECT_EQ(shown.size(), before);
}

TEST_F(main_window_test, closing_is_refused_and_exit_asks_first) {
    QCloseEvent e;
    QApplication::sendEvent(window.get(), &e);
    EXPECT_FALSE(e.isAccepted());
    prompts->confirms = {false};
    EXPECT_FALSE(window->request_exit());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(prompts->questions.last().contains(QStringLiteral("backup")));
    prompts->confirms = {true};
    EXPECT_TRUE(window->request_exit());
    EXPECT_TRUE(ended);
}

TEST(app_start_texts, qt_own_buttons_speak_persian) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(install_persian_qt_texts(*app));
    for (const char* text : {"OK", "Cancel", "&Yes", "&No"})
        EXPECT_NE(QCoreApplication::translate("QPlatformTheme", text), QString::fromLatin1(text)) << text;
}

TEST(app_start_texts, plain_text_boxes_of_a_right_to_left_screen_start_at_the_right_edge) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    align_plain_texts(*app);
    QWidget screen;
    screen.setLayoutDirection(Qt::RightToLeft);
    auto* box = new QPlainTextEdit(&screen);
    box->setPlainText(QStringLiteral("ملاحظات انبار"));
    screen.resize(600, 120);
    box->resize(600, 120);
    screen.show();
    QCoreApplication::processEvents();
    const QTextLayout* line = box->document()->firstBlock().layout();
    ASSERT_GT(line->lineCount(), 0);
    EXPECT_GT(line->lineAt(0).naturalTextRect().x(), 300.0);  // drawn at the right, not from x = 0
    // Tab moves on to the next box; it types no tab character into the remarks.
    auto* next = new QLineEdit(&screen);
    next->show();
    box->setFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(box, &tab);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("ملاحظات انبار"));
    EXPECT_EQ(screen.focusWidget(), next);
}
