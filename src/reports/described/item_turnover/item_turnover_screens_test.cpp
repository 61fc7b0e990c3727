// The item turnovers (plain, by expiry, production date and lot, and by attribute) offscreen, on both
// back-ends, against the book fixture (book_fixture.h), and their breakdown layouts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QTabWidget>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "../masterdata/masterdata_fixture.h"
#include "book_screen_test.h"
#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/described/cardex/cardex_part_screen.h"
#include "reports/layout_printing.h"
#include "reports/report_screens.h"
#include "reports/described/month_comparison/scale_month_screen.h"
#include "reports/described/sale_analysis/sale_analysis_screen.h"
#include "reports/described/item_turnover/turn_part_screen.h"
#include "reports/described/place_turnover/turn_place_screen.h"
#include "report_screen_test.h"
#include "keyed_stub.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;

class item_turnover_test : public test_db::book_screen_test {};

using test_db::texts_of;

// Sales of the year: P1 5 / 5300, P2 1 / 5000, P3 0.5 / 1500; the kind-5 return is of an earlier
// year's sale and counts nowhere.
TEST_P(item_turnover_test, item_turnover_shows_its_rows_and_totals_and_opens_the_cardex) {
    auto* screen = new reports::turn_part_screen(s, report_side::sale, reports::turn_part_kind::plain);
    screen->show();
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"mnum_part"_s)->text(), u"%"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"0"_s);
    set_year(screen);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 3);
    EXPECT_EQ(screen->total_label(u"sum_quantity"_s)->text(), u"6.5"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"11,800"_s);
    EXPECT_EQ(screen->total_label(u"sum_o_amount"_s)->text(), u"11,800"_s);
    EXPECT_EQ(screen->total_label(u"sum_i_amount"_s)->text(), QString());  // a zero amount shows empty
    EXPECT_EQ(screen->total_label(u"sum_i_quantity"_s)->text(), u"0.0"_s);
    // Two-line rows: each amount total stands under its quantity total, as wide as the column.
    screen->resize(1600, 1000);
    screen->tabs()->setCurrentIndex(screen->tabs()->indexOf(screen->grid(1)->parentWidget()));
    QApplication::processEvents();
    for (const auto& [first, second] :
         {std::pair{u"sum_quantity"_s, u"sum_amount"_s}, {u"sum_i_quantity"_s, u"sum_i_amount"_s}}) {
        ASSERT_TRUE(screen->total_label(first) && screen->total_label(second)) << first.toStdString();
        EXPECT_TRUE(screen->total_label(second)->isVisible()) << second.toStdString();
        const QRect over = screen->total_label(first)->geometry(), under = screen->total_label(second)->geometry();
        EXPECT_EQ(under.left(), over.left()) << second.toStdString();
        EXPECT_EQ(under.width(), over.width()) << second.toStdString();
        EXPECT_GT(under.top(), over.top()) << second.toStdString();
    }

    // The cardex button needs the sales reports right, then opens the cardex on the current item.
    screen->grid(1)->set_current(2, u"part"_s);
    EXPECT_EQ(screen->open_cardex(), QString());
    s.rights.insert(u"MENU_SALE_REPORT"_s);
    EXPECT_EQ(screen->open_cardex(), u"sale_cardex_part"_s);
    auto* cardex = qobject_cast<reports::cardex_part_screen*>(find_open_screen(u"sale_cardex_part"_s));
    ASSERT_NE(cardex, nullptr);
    if (cardex->running()) {
        ASSERT_EQ(wait_run(cardex), std::optional<bool>(true));
    }
    EXPECT_EQ(cardex->grid(1)->source().value_at(cardex->grid(1)->current_row(), u"number"_s).toString(), u"P3"_s);
    ASSERT_EQ(cardex->grid(2)->row_count(), 1);
    EXPECT_EQ(cardex->total_label(u"sum_quantity"_s)->text(), u"0.5"_s);
    EXPECT_EQ(cardex->findChild<QLineEdit*>(u"max_fee"_s)->text(), u"3,000"_s);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The sales item turnover counts only the buyer last chosen (1002: invoice 102, P1 3 / 3300 and
// P3 0.5 / 1500), also when the list read again stands on no row; another name typed over it is
// refused, an emptied box counts every buyer.
TEST_P(item_turnover_test, the_sales_item_turnover_filters_by_the_buyer_last_chosen) {
    auto* screen = new reports::turn_part_screen(s, report_side::sale, reports::turn_part_kind::plain);
    screen->show();
    // Rows 847 twips high as designed, 600 once a calculation found rows.
    const auto twips = [&](int t) { return t * screen->grid(1)->logicalDpiY() / 1440; };
    EXPECT_EQ(screen->grid(1)->verticalHeader()->defaultSectionSize(), twips(847));
    set_year(screen);
    auto* buyers = screen->findChild<widgets::lookup_combo*>(u"person_list"_s);
    ASSERT_NE(buyers, nullptr);
    // The list shows the buyer's serial, kind and name, and no short name.
    std::vector<std::pair<QString, QString>> shown;
    for (const widgets::grid_column& c : buyers->list().columns())
        if (c.visible) shown.emplace_back(c.name, c.caption);
    EXPECT_EQ(shown, (std::vector<std::pair<QString, QString>>{
                         {u"serial"_s, u"سريال"_s}, {u"no_person"_s, QString()}, {u"name"_s, u"نام"_s}}));
    int row = -1;
    for (int i = 0; i < buyers->rows().record_count(); ++i)
        if (buyers->rows().text_at(i, u"serial"_s).trimmed() == u"1002"_s) row = i;
    ASSERT_GE(row, 0);
    const QString name = buyers->rows().text_at(row, buyers->display_column()).trimmed();
    emit buyers->activated(row);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"mperson_code"_s)->text(), u"1002"_s);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"mperson_name"_s)->text(), name);
    buyers->set_rows(db::row_set(buyers->rows()));
    buyers->setEditText(name);
    ASSERT_EQ(buyers->position(), -1);
    EXPECT_TRUE(buyers->leave());
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->grid(1)->verticalHeader()->defaultSectionSize(), twips(600));
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"4,800"_s);
    // Another buyer's name typed over the one chosen, with the list standing on that other row.
    const int other = row == 0 ? 1 : 0;
    buyers->setCurrentIndex(other);
    buyers->setEditText(buyers->rows().text_at(other, buyers->display_column()).trimmed());
    EXPECT_FALSE(buyers->leave());
    EXPECT_FALSE(screen->calculate());
    buyers->setEditText(QString());
    EXPECT_TRUE(buyers->leave());
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"11,800"_s);
    delete screen;
}

// The item turnover screens list each warehouse by its name without the blanks around it; the
// shared list keeps the name as stored.
TEST_P(item_turnover_test, the_item_turnover_screens_list_the_warehouse_names_trimmed) {
    conn().exec(u"INSERT INTO stock_stock (serial, name, company) VALUES ('3', '  انبار  سه ', 1)"_s);
    for (const auto kind : {reports::turn_part_kind::plain, reports::turn_part_kind::attribute, reports::turn_part_kind::breakdown})
        for (const report_side side : {report_side::sale, report_side::kharid}) {
            SCOPED_TRACE(static_cast<int>(kind) * 2 + (side == report_side::sale ? 0 : 1));
            auto* screen = new reports::turn_part_screen(s, side, kind);
            screen->show();
            auto* stocks = screen->findChild<widgets::lookup_combo*>(u"stock_list"_s);
            ASSERT_NE(stocks, nullptr);
            QStringList names;
            for (int i = 0; i < stocks->rows().record_count(); ++i)
                if (stocks->rows().value_at(i, u"serial"_s).toString().trimmed() == u"3"_s)
                    names << stocks->rows().value_at(i, u"name"_s).toString();
            EXPECT_EQ(names, QStringList{u"انبار  سه"_s});
            delete screen;
        }
}

// The column beside the code shows without its outer blanks: the item's name on the plain screen,
// the tab's key on the breakdown screen, where the name under the code shows as stored.
TEST_P(item_turnover_test, the_column_beside_the_code_is_trimmed_and_the_name_under_it_kept) {
    using reports::turn_part_kind;
    const QString stored = u"  مداد  سياه "_s;
    conn().exec(u"UPDATE stock_part SET %1 = ? WHERE number = 'P1' AND company = 1"_s.arg(conn().sql().quote(u"name"_s)),
                {stored});
    conn().exec(u"UPDATE sale_book_radif SET expire_date = '1404/06/01' WHERE part = 'P1' AND company = 1"_s);
    for (const auto& [kind, beside_code, name] : {std::tuple{turn_part_kind::plain, u"name"_s, u"مداد  سياه"_s},
                                                  std::tuple{turn_part_kind::breakdown, u"expire_date"_s, stored}}) {
        auto* screen = new reports::turn_part_screen(s, report_side::sale, kind);
        screen->show();
        set_year(screen);
        screen->tabs()->setCurrentIndex(screen->tabs()->indexOf(screen->grid(1)->parentWidget()));
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        widgets::data_grid* g = screen->grid(1);
        int p1 = -1;
        for (int i = 0; i < g->row_count(); ++i)
            if (g->source().value_at(i, u"part"_s).toString().trimmed() == u"P1"_s) p1 = i;
        ASSERT_GE(p1, 0);
        auto shown = [&](const QString& column) {
            return g->model()->index(p1, g->column_index(column)).data(Qt::DisplayRole).toString();
        };
        EXPECT_EQ(shown(u"name"_s), name) << int(kind);
        if (kind == turn_part_kind::breakdown) {
            EXPECT_EQ(shown(beside_code), u"1404/06/01"_s);
        }
        screen->close();
    }
}

// Which screen has which button: the purchase screen by expiry date, production date and lot
// opens the item's definition (under the item right) in place of the cardex, and the attribute
// screens have no item button.
TEST_P(item_turnover_test, each_item_turnover_screen_has_its_own_buttons) {
    using reports::turn_part_kind;
    struct row {
        report_side side;
        turn_part_kind kind;
        bool cardex, item;
    };
    for (const row& r : {row{report_side::sale, turn_part_kind::plain, true, false},
                         row{report_side::kharid, turn_part_kind::plain, true, true},
                         row{report_side::sale, turn_part_kind::breakdown, true, false},
                         row{report_side::kharid, turn_part_kind::breakdown, false, true},
                         row{report_side::sale, turn_part_kind::attribute, true, false},
                         row{report_side::kharid, turn_part_kind::attribute, true, false}}) {
        reports::turn_part_screen screen(s, r.side, r.kind);
        const std::string name = screen.objectName().toStdString();
        EXPECT_EQ(screen.findChild<QPushButton*>(u"m_cardex"_s) != nullptr, r.cardex) << name;
        EXPECT_EQ(screen.findChild<QPushButton*>(u"SSCommand3"_s) != nullptr, r.item) << name;
    }

    // The breakdown's item button asks for the item right, not the stock base-data right, and
    // right after a calculation hands over the first row's item.
    QStringList items;
    screen_registry::add_keyed(u"stock_part"_s, [&items](QWidget*, const QVariant& key) {
        items << key.toString();
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setObjectName(u"stock_part_stub"_s);
        return w;
    });
    const registration_scope registered(u"stock_part"_s);
    book_test::fill_purchases(conn());
    auto* screen = new reports::turn_part_screen(s, report_side::kharid, turn_part_kind::breakdown);
    screen->show();
    set_year(screen);
    screen->tabs()->setCurrentIndex(0);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_GT(screen->grid(1)->row_count(), 0);
    s.rights.insert(u"MENU_STOCK_BASE"_s);
    EXPECT_EQ(screen->open_item(), QString());
    s.rights.insert(u"MENU_STOCK_PART"_s);
    EXPECT_EQ(screen->open_item(), u"stock_part"_s);
    EXPECT_EQ(items, QStringList{screen->grid(1)->source().value_at(0, u"part"_s).toString().trimmed()});
    EXPECT_FALSE(items.value(0).isEmpty());
    screen->close();
    screen_registry::remove(u"stock_part"_s);

    // The sales breakdown's cardex button acts once the expiry-date grid holds rows, whichever
    // tab is in front, and hands over the item of the shown grid's current row: none on a tab
    // not yet calculated.
    QStringList handed;
    screen_registry::add_keyed(u"sale_cardex_part"_s, [&handed](QWidget*, const QVariant& key) {
        handed << key.toString();
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setObjectName(u"sale_cardex_part_stub"_s);
        return w;
    });
    const registration_scope registered_cardex(u"sale_cardex_part"_s);
    s.rights.insert(u"MENU_SALE_REPORT"_s);
    screen = new reports::turn_part_screen(s, report_side::sale, turn_part_kind::breakdown);
    screen->show();
    set_year(screen);
    auto calculate_tab = [&](int tab) {
        screen->tabs()->setCurrentIndex(tab);
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    };
    // Tabs 0, 1 and 2 hold the expiry-date, production-date and lot grids.
    calculate_tab(1);
    ASSERT_GT(screen->grid(2)->row_count(), 0);
    EXPECT_EQ(screen->open_cardex(), QString());
    calculate_tab(0);
    screen->tabs()->setCurrentIndex(2);
    EXPECT_EQ(screen->open_cardex(), u"sale_cardex_part"_s);
    // A calculated grid with no row chosen hands over its first row's item.
    screen->tabs()->setCurrentIndex(1);
    EXPECT_EQ(screen->open_cardex(), u"sale_cardex_part"_s);
    screen->grid(2)->set_current(0, u"part"_s);
    EXPECT_EQ(screen->open_cardex(), u"sale_cardex_part"_s);
    EXPECT_EQ(handed, (QStringList{QString(), u"P1"_s, u"P1"_s}));
    // The filters and the buttons stand in sight above and under every tab.
    screen->tabs()->setCurrentIndex(2);
    EXPECT_TRUE(screen->findChild<QPushButton*>(u"m_calc"_s)->isVisible());
    EXPECT_TRUE(screen->findChild<QWidget*>(u"mexpire_date1"_s)->isVisible());
    EXPECT_EQ(screen->grid(3)->row_count(), 0);
    calculate_tab(2);
    EXPECT_GT(screen->grid(3)->row_count(), 0);
    screen->close();
    screen_registry::remove(u"sale_cardex_part"_s);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The six layouts by expiry date, production date and lot print the breakdown on the second line
// of a row, under the item's name and beside its code, with its heading likewise.
TEST(turnover_breakdown_layouts, print_the_breakdown_under_the_name_beside_the_code) {
    for (const char* name : {"SALE_turn_PART_EXPIRE_REP", "SALE_turn_PART_tolid_REP", "SALE_turn_PART_lot_number_REP",
                             "kharid_turn_part_expire_REP", "kharid_turn_part_tolid_REP",
                             "kharid_turn_part_lot_number_REP"}) {
        SCOPED_TRACE(name);
        const report::loaded_layout loaded = report::load_layout(QString::fromLatin1(name), QString(), false);
        auto box = [&](const char* control) {
            const report::control* c = loaded.design.find_control(QString::fromLatin1(control));
            return c ? QRect(c->left, c->top, c->width, c->height) : QRect();
        };
        for (const auto& [over, code, breakdown] : {std::tuple{"Head2", "Head3", "Head4"},
                                                    std::tuple{"name_text", "Field1", "Field2"}}) {
            const QRect n = box(over), c = box(code), b = box(breakdown);
            ASSERT_FALSE(n.isNull() || c.isNull() || b.isNull());
            EXPECT_EQ(b.top(), c.top()) << breakdown;
            EXPECT_EQ(b.height(), c.height()) << breakdown;
            EXPECT_GT(b.top(), n.top()) << breakdown;
            EXPECT_EQ(b.right() + 1, c.left()) << breakdown;  // beside the code
            EXPECT_EQ(n.left(), b.left()) << over;          // the name over both
            EXPECT_EQ(n.right(), c.right()) << over;
        }
    }
}

// The six layouts' filter cells stand in columns: the dates, the item set and the warehouse on the
// right, the class, group and code in the middle, each under the one before; no cell overlaps
// another or the headings below.
TEST(turnover_breakdown_layouts, print_the_filters_in_a_right_and_a_middle_column) {
    for (const char* name : {"SALE_turn_PART_EXPIRE_REP", "SALE_turn_PART_tolid_REP", "SALE_turn_PART_lot_number_REP",
                             "kharid_turn_part_expire_REP", "kharid_turn_part_tolid_REP",
                             "kharid_turn_part_lot_number_REP"}) {
        SCOPED_TRACE(name);
        const report::loaded_layout loaded = report::load_layout(QString::fromLatin1(name), QString(), false);
        auto box = [&](const char* control) {
            const report::control* c = loaded.design.find_control(QString::fromLatin1(control));
            return c ? QRect(c->left, c->top, c->width, c->height) : QRect();
        };
        const std::vector<std::vector<std::pair<const char*, const char*>>> columns = {
            {{"Label21", "MDATE1"}, {"Label22", "MDATE2"}, {"Label27", "mpart_mix"}, {"Label23", "MSTOCK"}},
            {{"Label24", "MTABAG"}, {"Label25", "MGROUP"}, {"Label26", "mnum_part"}}};
        const int headings = box("Head1").top();
        std::vector<int> lefts;
        for (const auto& column : columns) {
            int below = 0;
            for (const auto& [label, value] : column) {
                const QRect l = box(label), v = box(value);
                ASSERT_FALSE(l.isNull() || v.isNull()) << label;
                EXPECT_EQ(l.top(), v.top()) << label;
                EXPECT_EQ(l.left(), box(column.front().first).left()) << label;
                EXPECT_LE(v.right(), l.left()) << label;  // the value left of its caption
                EXPECT_GE(l.top(), below) << label;
                below = l.bottom() + 1;
                EXPECT_LE(below, headings) << label;
            }
            lefts.push_back(box(column.front().second).left());
        }
        EXPECT_GT(lefts[0], box(columns[1].front().first).right());  // the right column beside the middle one
    }
}

// A column resized on screen and not saved takes its saved width again at the next calculation
// (and, on the tax analysis, at the clear).
TEST_P(item_turnover_test, item_turnover_and_purchase_tax_analysis_take_their_saved_layout_again) {
    book_test::fill_purchases(conn());
    const std::function<reports::report_frame*()> screens[] = {
        [&] { return new reports::turn_part_screen(s, report_side::sale, reports::turn_part_kind::plain); },
        [&] { return new reports::sale_analysis_screen(s, reports::sale_analysis_screen::kind::kharid_vat); }};
    for (const auto& make : screens) {
        reports::report_frame* screen = make();
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->show();
        widgets::data_grid* g = screen->grid(1);
        const QString column = g->column_name(0);
        const int saved = g->column(column).width;
        const QDir folder(s.layout_report_folder);
        EXPECT_TRUE(QFile::exists(folder.filePath(screen->objectName() + u".grd"_s)));
        // The purchase tax analysis writes no file for its per-seller grid until the user saves one.
        if (screen->objectName() == u"kharid_book_arzesh"_s) {
            EXPECT_FALSE(QFile::exists(folder.filePath(u"kharid_book_arzesh2.grd"_s)));
        }
        for (const bool by_clear : {false, true}) {
            if (by_clear && screen->objectName() == u"sale_turn_part"_s) continue;  // no clear there
            g->set_column_width(column, saved + 37);
            ASSERT_EQ(g->column(column).width, saved + 37);
            if (by_clear) {
                screen->clear();
            } else {
                set_year(screen);
                ASSERT_TRUE(screen->calculate());
                ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
            }
            EXPECT_EQ(g->column(column).width, saved) << by_clear;
        }
        screen->close();
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The attribute screens name their two attribute columns as the stock settings name them at
// each calculation, and list one row per item and pair of attribute values.
TEST_P(item_turnover_test, attribute_turnover_renames_its_columns_at_each_calculation) {
    conn().exec(u"DELETE FROM stock_setup WHERE company = 1"_s);
    conn().exec(u"INSERT INTO stock_setup (company, dish_name, dish_name2) VALUES (1, ?, ?)"_s,
                {u"رنگ"_s, u"اندازه"_s});
    conn().exec(u"UPDATE sale_book_radif SET dish = 'A' WHERE no_sanad = 1 AND serial = 1 AND part = 'P1'"_s);
    auto* screen = new reports::turn_part_screen(s, report_side::sale, reports::turn_part_kind::attribute);
    screen->show();
    widgets::data_grid* g = screen->grid(1);
    EXPECT_EQ(g->column(u"dish"_s).caption, u"رنگ"_s);
    EXPECT_EQ(g->column(u"dish_serial"_s).caption, u"اندازه"_s);
    conn().exec(u"UPDATE stock_setup SET dish_name = ?, dish_name2 = ? WHERE company = 1"_s, {u"طرح"_s, QString()});
    set_year(screen);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(g->column(u"dish"_s).caption, u"طرح"_s);
    EXPECT_EQ(g->column(u"dish_serial"_s).caption, QString());
    // P1 with attribute A and without one, P2 and P3 without.
    ASSERT_EQ(g->row_count(), 4);
    EXPECT_EQ(screen->total_label(u"sum_quantity"_s)->text(), u"6.5"_s);
    screen->close();
    EXPECT_TRUE(prompts.errors.isEmpty());
}

ZAVLIN_BOTH_BACKENDS(item_turnover_test);

}  // namespace
