// The item turnover and the item cardex on screen (offscreen), on both back-ends, against the
// book fixture (book_fixture.h).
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
#include "reports/cardex_part_screen.h"
#include "reports/layout_printing.h"
#include "reports/report_screens.h"
#include "reports/scale_month_screen.h"
#include "reports/sale_analysis_screen.h"
#include "reports/turn_part_screen.h"
#include "reports/turn_place_screen.h"
#include "report_screen_test.h"
#include "keyed_stub.h"

using namespace Qt::StringLiterals;

namespace {

using reports::report_side;

class turnover_screens_test : public test_db::book_screen_test {};

// Sales of the year: P1 5 / 5300, P2 1 / 5000, P3 0.5 / 1500; the kind-5 return is of an earlier
// year's sale and counts nowhere.
TEST_P(turnover_screens_test, item_turnover_shows_its_rows_and_totals_and_opens_the_cardex) {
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

// P1 in the year: invoice 1 (2 / 2000, final 1900) and invoice 2 (3 / 3300); the returns view
// lists the kind-5 return line without its sign.
TEST_P(turnover_screens_test, cardex_follows_the_item_list_and_refuses_the_twin_without_its_right) {
    // P9 is not in the list: the first item is current.
    auto* screen = new reports::cardex_part_screen(s, report_side::sale, u"P9"_s);
    screen->show();
    if (screen->running()) {
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    }
    set_year(screen);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->current_row(), 0);
    ASSERT_EQ(screen->grid(2)->row_count(), 2);
    // The movement grid's columns, right to left, with the price in the quantity pattern.
    {
        widgets::data_grid* moves = screen->grid(2);
        QStringList captions;
        for (const QString& name : moves->column_names()) captions << moves->column(name).caption;
        EXPECT_EQ(captions, (QStringList{u"مبلغ نهايي"_s, u"جمع تخفيف"_s, u"مبلغ"_s, u"في"_s, u"تعداد"_s,
                                         u"نماينده فروش"_s, u"نام خريدار"_s, u"انبار"_s, u"تاريخ"_s, u"فاكتور"_s,
                                         u"نام مرکز"_s, u"رديف"_s, u"سريال ساخت"_s}));
        EXPECT_EQ(moves->model()->index(1, moves->column_names().indexOf(u"fee"_s)).data().toString(), u"1,100.0"_s);
        EXPECT_EQ(screen->findChild<QWidget*>(u"stock_list"_s), nullptr);
    }
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"5,300"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount_f"_s)->text(), u"5,200"_s);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"middle_fee"_s)->text(), u"1,040"_s);  // 5200 / 5
    // Another item row fills the movements of that item.
    screen->grid(1)->set_current(2, u"number"_s);
    ASSERT_EQ(screen->grid(2)->row_count(), 1);
    EXPECT_EQ(screen->movements()->quantity, u"0.5"_s);
    // A new calculation stays on that item.
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->current_row(), 2);
    EXPECT_EQ(screen->movements()->quantity, u"0.5"_s);
    // A click on an item list of one row, which no move can reach, fills the movements again.
    {
        const auto [before, after] = test_db::click_single_row(screen, 1, 2);
        EXPECT_FALSE(before.isEmpty());
        EXPECT_EQ(after, before);
        ASSERT_TRUE(screen->calculate());
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    }

    // Returned lines only: the box calculates again at once.
    screen->findChild<QCheckBox*>(u"by_pass"_s)->click();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    ASSERT_EQ(screen->grid(2)->row_count(), 1);
    EXPECT_EQ(screen->total_label(u"sum_quantity"_s)->text(), u"1.0"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"1,000"_s);

    // An item of the unfinished invoice 103 alone is listed without movements: both price boxes
    // read 0, while a highest price of zero over lines shows empty.
    conn().exec(u"INSERT INTO stock_part (number, %1, company) VALUES ('P4', 'واشر', 1)"_s.arg(conn().sql().quote(u"name"_s)));
    conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, company) "
                "SELECT serial, no_sanad, 2, %1, 'P4', 1, 800, 800, company FROM sale_book WHERE serial = 3 AND "
                "no_sanad = 1 AND company = 1"_s.arg(conn().sql().quote(u"date"_s)));
    screen->findChild<QCheckBox*>(u"by_pass"_s)->click();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 4);
    screen->grid(1)->set_current(3, u"number"_s);
    EXPECT_EQ(screen->grid(2)->row_count(), 0);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"max_fee"_s)->text(), u"0"_s);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"middle_fee"_s)->text(), u"0"_s);
    EXPECT_EQ(screen->total_label(u"sum_quantity"_s)->text(), u"0.0"_s);

    EXPECT_EQ(screen->open_twin(), QString());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.first(), u" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "_s);
}

// The sales cardex filters by the buyer last chosen, whose serial the screen holds: a list read
// again (as at a drop-down), which stands on no row then, still filters by that buyer; a name
// typed but never chosen is refused; an emptied list filters by no buyer.
TEST_P(turnover_screens_test, the_sales_cardex_filters_by_the_buyer_last_chosen) {
    auto* screen = new reports::cardex_part_screen(s, report_side::sale, u"P1"_s);
    screen->show();
    if (screen->running()) {
        ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    }
    set_year(screen);
    auto* buyers = screen->findChild<widgets::lookup_combo*>(u"person_list"_s);
    ASSERT_NE(buyers, nullptr);
    int row = -1;
    for (int i = 0; i < buyers->rows().record_count(); ++i)
        if (buyers->rows().text_at(i, u"serial"_s).trimmed() == u"1002"_s) row = i;
    ASSERT_GE(row, 0);
    const QString name = buyers->rows().text_at(row, buyers->display_column()).trimmed();
    emit buyers->activated(row);
    EXPECT_EQ(screen->findChild<QLineEdit*>(u"mperson_code"_s)->text(), u"1002"_s);
    buyers->set_rows(db::row_set(buyers->rows()));
    buyers->setEditText(name);
    ASSERT_EQ(buyers->position(), -1);
    EXPECT_EQ(screen->filters().person, u"1002"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    widgets::data_grid* moves = screen->grid(2);
    ASSERT_GT(moves->row_count(), 0);
    for (int i = 0; i < moves->row_count(); ++i)
        EXPECT_EQ(moves->source().text_at(i, u"person_name"_s).trimmed(), u"رضايي مينا"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"3,300"_s);
    QString other;
    for (int i = 0; i < buyers->rows().record_count(); ++i)
        if (i != row) other = buyers->rows().text_at(i, buyers->display_column()).trimmed();
    ASSERT_FALSE(other.isEmpty());
    buyers->setEditText(other);
    EXPECT_FALSE(buyers->leave());
    EXPECT_FALSE(screen->calculate());
    buyers->setEditText(QString());
    EXPECT_TRUE(buyers->leave());
    EXPECT_EQ(screen->filters().person, QString());
    delete screen;
}

// The sales item turnover counts only the buyer last chosen (1002: invoice 102, P1 3 / 3300 and
// P3 0.5 / 1500), also when the list read again stands on no row; another name typed over it is
// refused, an emptied box counts every buyer.
TEST_P(turnover_screens_test, the_sales_item_turnover_filters_by_the_buyer_last_chosen) {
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
TEST_P(turnover_screens_test, the_item_turnover_screens_list_the_warehouse_names_trimmed) {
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

// The purchase cardex lists the return line of P1 (kind 6, -1 x 900) without its sign and in the
// grid's own colour; the sales cardex draws its return line red.
TEST_P(turnover_screens_test, only_the_sales_cardex_draws_its_return_lines_red) {
    book_test::fill_purchases(conn());
    for (const report_side side : {report_side::kharid, report_side::sale}) {
        SCOPED_TRACE(side == report_side::sale ? "sales" : "purchases");
        auto* screen = new reports::cardex_part_screen(s, side, u"P1"_s);
        screen->show();
        if (screen->running()) {
            ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        }
        set_year(screen);
        auto* returns = screen->findChild<QCheckBox*>(side == report_side::sale ? u"by_pass"_s : u"mby_pass"_s);
        ASSERT_NE(returns, nullptr);
        returns->click();
        if (screen->running()) {
            ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        } else {
            ASSERT_TRUE(screen->calculate());
            ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
        }
        widgets::data_grid* moves = screen->grid(2);
        ASSERT_GE(moves->row_count(), 1);
        const QModelIndex quantity = moves->model()->index(0, moves->column_names().indexOf(u"quantity"_s));
        EXPECT_EQ(quantity.data().toString(), u"1.0"_s);
        const QVariant fore = quantity.data(Qt::ForegroundRole);
        if (side == report_side::sale)
            EXPECT_EQ(fore.value<QBrush>().color(), QColor(255, 0, 0));
        else
            EXPECT_TRUE(!fore.isValid() || fore.value<QBrush>().color() != QColor(255, 0, 0));
        screen->close();
    }
}

using test_db::texts_of;

// Sales by buyer over the year: 1001 (invoice 1: 3 / 7000) and 1002 (invoice 2: 3.5 / 4800);
// the letter list shows the buyers filed under a letter, the totals stay those of the run, and
// the printout prints the rows shown.
TEST_P(turnover_screens_test, buyer_turnover_filters_by_letter_and_prints_the_rows_shown) {
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    conn().exec(u"UPDATE file_person SET char_name = 'ا', no_person = 1 WHERE serial = '1001'"_s);
    conn().exec(u"UPDATE file_person SET char_name = 'ر', no_person = 1 WHERE serial = '1002'"_s);
    auto* screen = new reports::turn_place_screen(s, report_side::sale, reports::turn_key::person);
    screen->show();
    set_year(screen);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"11,800"_s);
    EXPECT_EQ(screen->total_label(u"sum_quantity"_s)->text(), u"6.5"_s);
    screen->filter_letter(u"ر"_s);
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(screen->grid(1)->source().value_at(0, u"person"_s).toString(), u"1002"_s);
    EXPECT_EQ(screen->total_label(u"sum_amount"_s)->text(), u"11,800"_s);

    const reports::grid_layout* layout = nullptr;
    for (const reports::grid_layout& l : reports::report_grid_layouts()) {
        // Every layout is declared to the print command and has its design.
        EXPECT_TRUE(print_layouts::has(l.layout)) << l.layout.toStdString();
        EXPECT_TRUE(report::has_builtin_layout(l.layout)) << l.layout.toStdString();
        // The design reads, and its fill finds the title, the row number and the footer sums.
        const report::loaded_layout loaded = report::load_layout(l.layout, QString(), false);
        EXPECT_TRUE(loaded.design.find_control(u"Label11"_s) && loaded.design.find_control(u"radif"_s) &&
                    loaded.design.find_control(u"PageNum1"_s))
            << l.layout.toStdString();
        for (const QString& f : l.whole_or_fraction)
            EXPECT_NE(loaded.design.find_control(f), nullptr) << l.layout.toStdString() << " " << f.toStdString();
        if (l.layout == u"SALE_turn_person_REP"_s) layout = &l;
    }
    ASSERT_NE(layout, nullptr);
    const report::report_document doc = reports::render_grid_layout(screen, *layout);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(texts_of(doc, u"name_text"_s), QStringList{u"رضايي مينا"_s});
    EXPECT_EQ(texts_of(doc, u"GrandSum3"_s), QStringList{u"3.5"_s});  // the quantity within the period
    EXPECT_EQ(texts_of(doc, u"GrandSum4"_s), QStringList{u"4,800"_s});
    EXPECT_EQ(texts_of(doc, u"MDATE1"_s), QStringList{u"1403/01/01"_s});
    EXPECT_EQ(texts_of(doc, u"MSTOCK"_s), QStringList{u"كليه انبارها"_s});
    // A new run shows every buyer again; the letter list stays on the letter chosen.
    widgets::data_grid* letters = screen->grid(3);
    ASSERT_NE(letters, nullptr);
    letters->set_current(2, u"letter"_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(letters->current_row(), 2);
    screen->close();
}

// The column beside the code shows without its outer blanks: the item's name on the plain screen,
// the tab's key on the breakdown screen, where the name under the code shows as stored.
TEST_P(turnover_screens_test, the_column_beside_the_code_is_trimmed_and_the_name_under_it_kept) {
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
TEST_P(turnover_screens_test, each_item_turnover_screen_has_its_own_buttons) {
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

// The per-warehouse and per-centre layouts print the class and the group filters of their screens
// and no other filter field.
TEST(turnover_place_layouts, print_only_the_class_and_group_filters) {
    for (const char* name : {"SALE_TURN_stock_REP", "kharid_TURN_stock_REP", "SALE_TURN_CENTER_REP"}) {
        SCOPED_TRACE(name);
        const report::loaded_layout loaded = report::load_layout(QString::fromLatin1(name), QString(), false);
        for (const char* control : {"MDATE1", "MDATE2", "MTABAG", "MGROUP"})
            EXPECT_NE(loaded.design.find_control(QString::fromLatin1(control)), nullptr) << control;
        for (const char* control : {"MSTOCK", "mnum_part", "mpart_mix", "Label25"})
            EXPECT_EQ(loaded.design.find_control(QString::fromLatin1(control)), nullptr) << control;
    }
}

// A column resized on screen and not saved takes its saved width again at the next calculation
// (and, on the tax analysis, at the clear).
TEST_P(turnover_screens_test, item_turnover_and_purchase_tax_analysis_take_their_saved_layout_again) {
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
TEST_P(turnover_screens_test, attribute_turnover_renames_its_columns_at_each_calculation) {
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

// The monthly comparison per centre opens computed; the chart of the current row holds the
// centre's twelve monthly amounts whichever half the grid shows.
TEST_P(turnover_screens_test, centre_month_comparison_charts_the_current_row) {
    auto* screen = new reports::scale_month_screen(s, reports::scale_month_kind::center);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);  // centre 01: invoice 1 (month 1) and invoice 2 (month 2)
    EXPECT_EQ(screen->grid(1)->source().value_at(0, u"month2_1"_s).toString(), u"4800"_s);
    // The name and code columns show the centre's name and code.
    EXPECT_EQ(screen->grid(1)->text(0, u"number"_s).trimmed(), u"01"_s);
    EXPECT_FALSE(screen->grid(1)->text(0, u"name"_s).trimmed().isEmpty());
    EXPECT_EQ(screen->grid(1)->text(0, u"name"_s).trimmed(), screen->grid(1)->source().text_at(0, u"center_name"_s).trimmed());
    // No row is chosen after the run: the labels show the first row's year totals.
    EXPECT_EQ(screen->findChild<QLabel*>(u"sum_quantity"_s)->text(), u"6.5"_s);
    EXPECT_EQ(screen->findChild<QLabel*>(u"sum_amount"_s)->text(), u"11,800"_s);
    screen->show_half(false);
    EXPECT_EQ(screen->grid(1)->source().value_at(0, u"month2_1"_s).toString(), u"0"_s);  // August
    const QString path = screen->chart_workbook();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    QFile::remove(path);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The item comparison: its two returns boxes clear each other, a run leaves the columns where the
// user moved them, and the print shows the code pattern as typed beside the class and group
// captions of its header.
TEST_P(turnover_screens_test, item_month_comparison_keeps_moved_columns_and_prints_the_pattern_as_typed) {
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    auto* screen = new reports::scale_month_screen(s, reports::scale_month_kind::sale_item);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    auto* with_returns = screen->findChild<QCheckBox*>(u"mby_pass"_s);
    auto* only_returns = screen->findChild<QCheckBox*>(u"mby_pass_only"_s);
    ASSERT_TRUE(with_returns && only_returns);
    with_returns->setChecked(true);
    only_returns->setChecked(true);
    EXPECT_FALSE(with_returns->isChecked());
    with_returns->setChecked(true);
    EXPECT_FALSE(only_returns->isChecked());
    with_returns->setChecked(false);

    ASSERT_TRUE(QFile::exists(QDir(s.layout_report_folder).filePath(u"sale_scale_month.grd"_s)));
    screen->grid(1)->move_column(u"name"_s, 0);
    screen->findChild<QLineEdit*>(u"mnum_part"_s)->setText(u" P% "_s);
    ASSERT_TRUE(screen->calculate());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 3);
    EXPECT_EQ(screen->grid(1)->visual_order().value(0), u"name"_s);

    const reports::grid_layout* layout = nullptr;
    for (const reports::grid_layout& l : reports::report_grid_layouts())
        if (l.layout == u"SALE_scale_month_REP"_s) layout = &l;
    ASSERT_NE(layout, nullptr);
    const report::report_document doc = reports::render_grid_layout(screen, *layout);
    EXPECT_EQ(texts_of(doc, u"mnum_part"_s), QStringList{u" P% "_s});
    EXPECT_EQ(texts_of(doc, u"Label22"_s), QStringList{u":گروه كالا"_s});
    EXPECT_EQ(texts_of(doc, u"Label21"_s), QStringList{u":طبقه كالا "_s});
    screen->close();
}

// The buyers' monthly comparison prints an amount of the first six months with its fraction, and a
// whole one without a point, and sums those months with their fractions: buyer 1001 has 7,000 in
// month 1, buyer 1002 4,800.5 in month 2.
TEST_P(turnover_screens_test, buyer_month_comparison_prints_a_fraction_only_where_there_is_one) {
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    conn().exec(u"UPDATE sale_book_radif SET amount = ? WHERE serial = 2 AND no_sanad = 1 AND radif = 2"_s, {u"1500.5"_s});
    auto* screen = new reports::scale_month_screen(s, reports::scale_month_kind::person);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);
    const reports::grid_layout* layout = nullptr;
    for (const reports::grid_layout& l : reports::report_grid_layouts())
        if (l.layout == u"SALE_scale_month_person_REP"_s) layout = &l;
    ASSERT_NE(layout, nullptr);
    const report::report_document doc = reports::render_grid_layout(screen, *layout);
    EXPECT_TRUE(texts_of(doc, u"month1"_s).contains(u"7,000"_s)) << texts_of(doc, u"month1"_s).join(u'|').toStdString();
    EXPECT_TRUE(texts_of(doc, u"month2"_s).contains(u"4,800.5"_s)) << texts_of(doc, u"month2"_s).join(u'|').toStdString();
    // The sums of those six places keep their fractions too.
    EXPECT_EQ(texts_of(doc, u"GrandSum3"_s), QStringList{u"4,800.5"_s});
    screen->close();
}

ZAVLIN_BOTH_BACKENDS(turnover_screens_test);

}  // namespace
