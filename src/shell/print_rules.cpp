/*
 * Decides which printed layouts the print button shows for an open screen. apply() takes the
 * screen's name in upper case and tries five sources in turn: rule functions, remark books,
 * layouts per tab, half-year pairs and screens with a single layout. The first that knows the name
 * settles the matter, and its rule then reads what it needs from the print_screen and print_host
 * it is given. has_rule() asks the same five sources without printing, so the two must be kept in
 * step. Nothing is stored here between calls but constant tables.
 */
#include "shell/print_rules.h"

#include "library/print_layouts.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>

using namespace Qt::Literals::StringLiterals;
using setting = main_window_store::setting;

namespace print_rules {

namespace {

// The screen name must be in capitals, because find_single() compares it exactly with a name
// already turned to upper case. The order here is screen, grid, layout; all three are strings, so
// two that are swapped still compile.
struct one_layout {
    QString screen;
    QString grid;  // empty: shown without a test
    QString layout;
};

// Screens that print one layout not built yet. A built layout is declared by its area with its
// screen and grid (print_layouts), and the rule is read from that declaration instead.
// clang-format off
const std::vector<one_layout> single_layouts = {
    {u"SALE_RETURN_OLD"_s, u"SSDBGrid1"_s, u"sale_sanad_return_old1_REP"_s},
    {u"KHARID_RETURN_OLD"_s, u"SSDBGrid1"_s, u"kharid_sanad_return_old1_REP"_s},
    {u"SALE_HASAB_MENUS"_s, u"SSDBGrid1"_s, u"sale_HASAB_menus_REP"_s},
    {u"SALE_HASAB_MENUS_PAY"_s, u"SSDBGrid1"_s, u"sale_HASAB_menus_PAY_REP"_s},
    {u"SALE_HASAB_MONEY_OK"_s, u"SSDBGrid1"_s, u"sale_hasab_money_ok_REP"_s},
    {u"SALE_HASAB_RETURN"_s, u"SSDBGrid1"_s, u"sale_hasab_return_REP"_s},
    {u"SALE_HASAB_PERSON"_s, u"SSDBGrid1"_s, u"sale_hasab_PERSON_rep"_s},
    {u"SALE_HASAB_DEBIT_DOLLAR"_s, u"SSDBGrid1"_s, u"sale_HASAB_debit_dollar_REP"_s},
    {u"SALE_HASAB_FACTOR"_s, u"SSDBGrid1"_s, u"sale_HASAB_FACTOR_REP"_s},
    {u"SALE_PAY_ADD_MENUS"_s, u"SSDBGrid2"_s, u"SALE_pay_add_menus_REP"_s},
    {u"SALE_LIST_PRICE"_s, u"SSDBGrid1"_s, u"SALE_list_price_REP"_s},
    {u"KHARID_PAY_ADD_MENUS"_s, u"SSDBGrid2"_s, u"kharid_pay_add_menus_REP"_s},
    {u"KHARID_LIST_PRICE"_s, u"SSDBGrid1"_s, u"kharid_list_price_REP"_s},
    {u"SALE_HASAB_ATABAR"_s, u"SSDBGrid1"_s, u"sale_hasab_ATABAR_rep"_s},
    {u"SALE_PORSANT_FACTOR"_s, u"SSDBGrid1"_s, u"SALE_porsant_factor_REP"_s},
    {u"SALE_PORSANT_RETURN"_s, u"SSDBGrid1"_s, u"SALE_porsant_return_REP"_s},
    {u"SALE_PORSANT_CENTER"_s, u"SSDBGrid1"_s, u"SALE_porsant_center_REP"_s},
    {u"SALE_PORSANT_PERSON"_s, u"SSDBGrid1"_s, u"SALE_porsant_person_REP"_s},
    {u"SALE_PORSANT_PERSON_SCALE"_s, u"SSDBGrid1"_s, u"SALE_porsant_person_SCALE_REP"_s},
    {u"SALE_PORSANT_SCALE_CENTER"_s, u"SSDBGrid1"_s, u"SALE_porsant_SCALE_center_REP"_s},
    {u"SALE_PORSANT_PERSON_COLLECTION"_s, u"SSDBGrid1"_s, u"SALE_porsant_person_collection_REP"_s},
    {u"SALE_BOJEH"_s, u""_s, u"SALE_bojeh_rep"_s},
    {u"SALE_BOJEH_SCALE"_s, u"SSDBGrid1"_s, u"sale_bojeh_scale_rep"_s},
    {u"SALE_BOJEH_PART"_s, u""_s, u"sale_bojeh_part_rep"_s},
    {u"SALE_BOOK_BAZAR"_s, u"SSDBGrid1"_s, u"sale_book_bazar_rep"_s},
    {u"SALE_PART_MONTH"_s, u"SSDBGrid1"_s, u"sale_part_month_REP"_s},
    {u"KHARID_PART_MONTH"_s, u"SSDBGrid1"_s, u"kharid_part_month_REP"_s},
    {u"SALE_DETAIL_SANAD"_s, u"SSDBGrid1"_s, u"sale_detail_sanad_rep"_s},
    {u"KHARID_DETAIL_SANAD"_s, u"SSDBGrid1"_s, u"kharid_detail_sanad_rep"_s},
    {u"KHARID_BOOK_DOLLAR"_s, u"SSDBGrid1"_s, u"kharid_BOOK_DOLLAR_REP"_s},
    {u"SALE_PART_UNIT"_s, u"SSDBGrid1"_s, u"SALE_PART_unit_REP"_s},
    {u"SALE_DISH_TURN_PART"_s, u"SSDBGrid1"_s, u"SALE_dish_turn_PART_REP"_s},
    {u"SALE_TURN_PART"_s, u"SSDBGrid1"_s, u"SALE_turn_PART_REP"_s},
    {u"KHARID_PART_UNIT"_s, u"SSDBGrid1"_s, u"KHARID_PART_unit_REP"_s},
    {u"KHARID_DISH_TURN_PART"_s, u"SSDBGrid1"_s, u"kharid_dish_turn_PART_REP"_s},
    {u"KHARID_TURN_PART"_s, u"SSDBGrid1"_s, u"kharid_turn_PART_REP"_s},
    {u"SALE_TURN_CENTER"_s, u"SSDBGrid1"_s, u"SALE_TURN_CENTER_REP"_s},
    {u"SALE_TURN_TABAG"_s, u"SSDBGrid1"_s, u"SALE_TURN_TABAG_REP"_s},
    {u"SALE_TURN_GROUP"_s, u"SSDBGrid1"_s, u"SALE_TURN_GROUP_REP"_s},
    {u"SALE_TURN_STOCK"_s, u"SSDBGrid1"_s, u"SALE_TURN_stock_REP"_s},
    {u"SALE_TURN_PERSON"_s, u"SSDBGrid1"_s, u"SALE_turn_person_REP"_s},
    {u"KHARID_TURN_PERSON"_s, u"SSDBGrid1"_s, u"kharid_turn_person_REP"_s},
    {u"KHARID_TURN_TABAG"_s, u"SSDBGrid1"_s, u"kharid_TURN_TABAG_REP"_s},
    {u"KHARID_TURN_GROUP"_s, u"SSDBGrid1"_s, u"kharid_TURN_GROUP_REP"_s},
    {u"KHARID_TURN_STOCK"_s, u"SSDBGrid2"_s, u"kharid_TURN_stock_REP"_s},
    {u"SALE_SCALE_FINAL"_s, u"SSDBGrid1"_s, u"sale_scale_final_rep"_s},
    {u"SALE_SCALE_MONTH_PERSON"_s, u"SSDBGrid1"_s, u"SALE_scale_month_person_REP"_s},
    {u"SALE_SCALE_OSTAN"_s, u"SSDBGrid1"_s, u"SALE_SCALE_ostan_REP"_s},
    {u"SALE_SCALE_CENTER"_s, u"SSDBGrid1"_s, u"SALE_SCALE_CENTER_REP"_s},
    {u"KHARID_SCALE_FINAL"_s, u"SSDBGrid1"_s, u"kharid_scale_final_rep"_s},
    {u"SALE_BEST_PERSON"_s, u"SSDBGrid1"_s, u"SALE_best_person_REP"_s},
    {u"SALE_BEST_PART"_s, u"SSDBGrid1"_s, u"SALE_best_part_REP"_s},
    {u"SALE_INV_STOCK_PRICE"_s, u"SSDBGrid1"_s, u"sale_inv_stock_price_REP"_s},
    {u"SALE_INV_STOCK_LAST_PRICE"_s, u"SSDBGrid1"_s, u"sale_inv_stock_LAST_price_REP"_s},
    {u"SALE_SOOD_CITY"_s, u"SSDBGrid1"_s, u"SALE_sood_city_REP"_s},
    {u"SALE_SOOD_AGENT"_s, u"SSDBGrid1"_s, u"SALE_sood_agent_REP"_s},
    {u"SALE_SOOD_CENTER"_s, u"SSDBGrid1"_s, u"SALE_sood_CENTER_REP"_s},
    {u"SALE_SOOD_OSTAN"_s, u"SSDBGrid1"_s, u"SALE_sood_ostan_REP"_s},
    {u"SALE_SOOD_MONTH"_s, u"SSDBGrid1"_s, u"SALE_SOOD_MONTH_REP"_s},
    {u"SALE_SOOD_PART"_s, u"SSDBGrid1"_s, u"SALE_sood_PART_REP"_s},
    {u"SALE_SOOD_PERSON"_s, u"SSDBGrid1"_s, u"SALE_sood_person_REP"_s},
    {u"SALE_SOOD_FACTOR"_s, u"SSDBGrid1"_s, u"SALE_sood_factor_REP"_s},
    {u"SALE_CENTER_DOLLAR"_s, u"SSDBGrid1"_s, u"SALE_CENTER_dollar_REP"_s},
    {u"SALE_PERSON_DOLLAR"_s, u"SSDBGrid1"_s, u"SALE_PERSON_dollar_REP"_s},
    {u"SALE_PART_DOLLAR"_s, u"SSDBGrid1"_s, u"SALE_part_dollar_REP"_s},
    {u"SALE_PERSON_GARDESH_TAHLIL"_s, u"SSDBGrid1"_s, u"SALE_PERSON_GARDESH_tahlil_REP"_s},
    {u"SALE_PERSON_GARDESH_TAFSILI"_s, u"SSDBGrid1"_s, u"SALE_PERSON_GARDESH_tafsili_REP"_s},
    {u"KHARID_PERSON_DOLLAR"_s, u"SSDBGrid1"_s, u"kharid_PERSON_dollar_REP"_s},
    {u"KHARID_PART_DOLLAR"_s, u"SSDBGrid1"_s, u"kharid_part_dollar_REP"_s},
    {u"KHARID_PERSON_GARDESH_TAHLIL"_s, u"SSDBGrid1"_s, u"kharid_PERSON_GARDESH_tahlil_REP"_s},
    {u"KHARID_PERSON_GARDESH_TAFSILI"_s, u"SSDBGrid1"_s, u"kharid_PERSON_GARDESH_tafsili_REP"_s},
    {u"SALE_CENTER_TAHLIL"_s, u"SSDBGrid2"_s, u"SALE_CENTER_TAHLIL_REP"_s},
    {u"SALE_CENTER_GARDESH"_s, u"SSDBGrid2"_s, u"SALE_CENTER_GARDESH_REP"_s},
    {u"SALE_PROJEH_TAHLIL"_s, u"SSDBGrid2"_s, u"SALE_projeh_TAHLIL_REP"_s},
    {u"SALE_PROJEH_GARDESH"_s, u"SSDBGrid2"_s, u"SALE_projeh_GARDESH_REP"_s},
    {u"SALE_GHARAR_GARDESH"_s, u"SSDBGrid1"_s, u"SALE_GHARAR_GARDESH_REP"_s},
    {u"SALE_GHARAR_TAHLIL"_s, u"SSDBGrid1"_s, u"SALE_GHARAR_TAHLIL_REP"_s},
    {u"KHARID_GHARAR_GARDESH"_s, u"SSDBGrid1"_s, u"kharid_GHARAR_GARDESH_REP"_s},
    {u"KHARID_GHARAR_TAHLIL"_s, u"SSDBGrid1"_s, u"kharid_GHARAR_TAHLIL_REP"_s},
    {u"KHARID_CENTER_TAHLIL"_s, u"SSDBGrid2"_s, u"kharid_CENTER_TAHLIL_REP"_s},
    {u"KHARID_CENTER_GARDESH"_s, u"SSDBGrid2"_s, u"KHARID_CENTER_GARDESH_REP"_s},
    {u"KHARID_PROJEH_TAHLIL"_s, u"SSDBGrid2"_s, u"kharid_projeh_TAHLIL_REP"_s},
    {u"KHARID_PROJEH_GARDESH"_s, u"SSDBGrid2"_s, u"KHARID_projeh_GARDESH_REP"_s},
    {u"SALE_RAS_FACTOR"_s, u"SSDBGrid1"_s, u"sale_ras_factor_rep"_s},
    {u"KHARID_RAS_FACTOR"_s, u"SSDBGrid1"_s, u"kharid_ras_factor_rep"_s},
    {u"KHARID_HASAB_MONEY_OK"_s, u"SSDBGrid1"_s, u"kharid_hasab_money_ok_REP"_s},
    {u"KHARID_HASAB_MENUS"_s, u"SSDBGrid1"_s, u"KHARID_HASAB_menus_REP"_s},
    {u"KHARID_HASAB_RETURN"_s, u"SSDBGrid1"_s, u"kharid_hasab_return_REP"_s},
    {u"KHARID_HASAB_PERSON"_s, u"SSDBGrid1"_s, u"KHARID_hasab_PERSON_rep"_s},
    {u"KHARID_HASAB_CREDIT"_s, u"SSDBGrid1"_s, u"kharid_HASAB_CREDIT_REP"_s},
    {u"KHARID_HASAB_CREDIT_DOLLAR"_s, u"SSDBGrid1"_s, u"kharid_HASAB_CREDIT_dollar_REP"_s},
    {u"KHARID_HASAB_FACTOR"_s, u"SSDBGrid1"_s, u"kharid_HASAB_FACTOR_REP"_s},
    {u"KHARID_BOJEH"_s, u"SSDBGrid1"_s, u"kharid_bojeh_rep"_s},
    {u"KHARID_BOJEH_PART"_s, u"SSDBGrid1"_s, u"kharid_bojeh_part_rep"_s},
    {u"KHARID_BOJEH_SCALE"_s, u"SSDBGrid1"_s, u"kharid_bojeh_scale_rep"_s},
    {u"KHARID_MOGHAYER"_s, u"SSDBGrid1"_s, u"kharid_moghayer_REP"_s},
    {u"MONSHI_ROZANEH_BOOK"_s, u"SSDBGrid1"_s, u"monshi_rozaneh_book_rep"_s},
};
// clang-format on

QString with_part(const QString& first, int part) {
    // The part number goes before the last underscore, so the suffix stays at the end:
    // sale_sanad_num40_REP with part 2 becomes sale_sanad_num40_2_REP. A name without an
    // underscore gets the number at its end, as in abc and abc_2.
    const int cut = first.lastIndexOf(u"_"_s);
    if (cut < 0) return first + u"_"_s + QString::number(part);
    return first.left(cut) + u"_"_s + QString::number(part) + first.mid(cut);
}

// Tests grid_rows(), which differs from item_rows(): the latter leaves out rows without an item.
// Rules that call this first neither print nor ask anything on a grid with no rows.
bool rows(print_screen& s, const char* grid) {
    return s.grid_rows(QString::fromLatin1(grid)) >= 1;
}

// A set holds 30 lines; a longer document is printed only when the user accepts that the
// lines past the thirtieth are left out. `lines` counts the lines with an item, which are the
// ones the pages fill.
void show_set(print_host& h, const QString& first, int lines) {
    if (lines > continuation_capacity && !h.accept_overflow(lines, continuation_capacity)) return;
    // With 25 lines all three layouts are shown without a question. With 35 the question comes
    // first, and a yes still gives three layouts, as continuation_set() stops at part 3.
    for (const QString& l : continuation_set(first, lines)) h.show_layout(l);
}

// A first page shown without its continuation pages holds ten lines; a longer document is
// printed only when the user accepts that the rest is left out.
void show_first_page(print_host& h, const QString& first, int lines) {
    if (lines > continuation_page_lines && !h.accept_overflow(lines, continuation_page_lines)) return;
    h.show_layout(first);
}

// Variant chooser: 0 or a number without an entry shows nothing.
void chooser(print_host& h, const QString& name, const std::function<void(int)>& act) {
    // The callbacks must ignore numbers they have no layout for, since only zero and negative
    // numbers are stopped here. Each callback compares v with its own choices and does nothing for
    // the rest.
    const int v = h.run_chooser(name);
    if (v > 0) act(v);
}

void sale_invoice(print_screen& s, print_host& h) {
    const auto form = h.setting(setting::sale_form_factor);
    if (!form) return;
    // The invoice's lines are the rows with an item: the row a new line is typed into, which a
    // new invoice already holds, is none.
    const int n = s.item_rows(u"SSDBGrid1"_s);
    if (n < 1) return;
    auto show = [&](const QString& l) { h.show_layout(l); };
    // Called after the invoice layout has been shown, so a no to the question leaves out only the
    // stock slip and not the invoice.
    auto slip = [&](const QString& l) {
        if (h.ask_yes_no(stock_slip_question())) h.show_layout(l);
    };
    // The form number and the layout number often agree but need not: form 58 shows layout 60, and
    // form 45 shows 47, 48 or 49. Check the case, not the setting, to learn which layout is
    // printed.
    auto num = [](int k) { return u"sale_sanad_num%1_REP"_s.arg(k); };
    const int f = *form;
    switch (f) {
        case 1:
            show(u"sale_sanad1_REP"_s);
            break;
        case 2:
            show(num(2));
            slip(u"sale_haval_num1_REP"_s);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
        case 12:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 22:
        case 23:
        case 24:
        case 26:
        case 27:
        case 29:
        case 32:
        case 33:
        case 36:
        case 41:
        case 42:
        case 43:
        case 51:
            show(num(f));
            break;
        case 9:
            show(num(9));
            show(u"sale_sanad_num9_1_REP"_s);
            break;
        case 13:
            show(num(13));
            slip(u"sale_haval_num13_rep"_s);
            break;
        case 15:
            show(num(15));
            show(u"sale_sanad_num15_1_REP"_s);
            break;
        case 25:
        case 31:
        case 37:
        case 40:
            show_set(h, num(f), n);
            break;
        case 28:
            show(num(28));
            show(num(29));
            show(num(30));
            break;
        case 44:
            chooser(h, u"sale_quvan_report"_s, [&](int v) {
                if (v == 1)
                    show(num(44));
                else if (v == 2)
                    show(num(45));
                else if (v == 3)
                    show(num(46));
                else if (v == 4)
                    show_set(h, num(40), n);
            });
            break;
        case 45:
            chooser(h, u"sale_teksil_report"_s, [&](int v) {
                if (v >= 1 && v <= 3) show(num(46 + v));
            });
            break;
        case 50:
            show(num(50));
            show(u"stock_haval_8_1_rep"_s);
            break;
        case 52:
            chooser(h, u"sale_merto_report"_s, [&](int v) {
                if (v == 1)
                    show(num(22));
                else if (v == 2)
                    show(num(48));
            });
            break;
        // Layout 54 is used in two ways: choice 3 here shows its first page alone, with the
        // question from the eleventh line on, while form 54 prints it as a set and asks only past
        // the thirtieth. With 15 lines the first asks and the second shows two layouts.
        case 53:
            chooser(h, u"sale_henvo_report"_s, [&](int v) {
                if (v == 1)
                    show(num(65));
                else if (v == 2)
                    show(num(53));
                else if (v == 3)
                    show_first_page(h, num(54), n);  // alone, without its continuation layouts
            });
            break;
        case 54:
            chooser(h, u"sale_alvena_report"_s, [&](int v) {
                if (v == 1)
                    show_set(h, num(40), n);
                else if (v == 2)
                    show_set(h, num(54), n);
                else if (v == 3)
                    show_set(h, num(55), n);
            });
            break;
        case 56:
            chooser(h, u"sale_dornab_report"_s, [&](int v) {
                if (v >= 1 && v <= 3) show(num(55 + v));
            });
            break;
        case 57:
            chooser(h, u"sale_merto_report"_s, [&](int v) {
                if (v == 1)
                    show(num(52));
                else if (v == 2)
                    show(num(59));
            });
            break;
        case 58:
            show(num(60));
            show(u"sale_sanad_num9_1_REP"_s);
            break;
        case 59:
            chooser(h, u"sale_dornab_report2"_s, [&](int v) {
                if (v >= 1 && v <= 3) show(num(61 + v));
            });
            break;
        default:
            break;  // 14, 21, 30, 34, 35, 38, 39, 46 to 49, 55 and others print nothing
    }
}

void sale_proforma(print_screen& s, print_host& h) {
    // The guard counts grid rows, while n counts rows with an item and is used only by the sets of
    // form 24. If rows exist but none has an item, n is 0, and a set then comes down to its first
    // page.
    if (s.grid_rows(u"SSDBGrid1"_s) < 1) return;
    const int n = s.item_rows(u"SSDBGrid1"_s);
    // The form number is text from the screen and not a setting, and it is compared as it stands:
    // a 3 with a space before it, or an empty field, matches no branch, and nothing is printed.
    const QString f = s.text(u"form_factor"_s);
    auto show = [&](const QString& l) { h.show_layout(l); };
    auto num = [](int k) { return u"sale_sanad_pish_num%1_REP"_s.arg(k); };
    if (f == u"1"_s) {
        // Form 1 picks its layout by which of two columns are visible: neither gives pish1, both
        // give pish2, only expire_date gives pish3 and only dollar gives pish4. The test for both
        // has to stand before the test for expire alone, or pish2 could never be reached.
        const bool expire = s.column_visible(u"SSDBGrid1"_s, u"expire_date"_s);
        const bool dollar = s.column_visible(u"SSDBGrid1"_s, u"dollar"_s);
        show(!expire && !dollar ? u"sale_sanad_pish1_REP"_s
             : expire && dollar ? u"sale_sanad_pish2_REP"_s
             : expire           ? u"sale_sanad_pish3_REP"_s
                                : u"sale_sanad_pish4_REP"_s);
    } else if (f == u"2"_s || f == u"3"_s || f == u"4"_s || f == u"5"_s) {
        show(num(f.toInt()));
    } else if (f == u"6"_s) {
        show(u"sale_sanad_pish_num6_rep"_s);
    } else if (f == u"7"_s) {
        show(num(8));
        show(num(7));
    } else if (f == u"9"_s) {
        // The chooser sale_fimra_report serves forms 9, 21 and 28, and its answers mean different
        // layouts in each: choice 1 gives layout 9, 21 and 9, choice 2 gives 90, 22 and 22. A
        // change to the chooser touches all three.
        chooser(h, u"sale_fimra_report"_s, [&](int v) {
            if (v == 1)
                show(num(9));
            else if (v == 2)
                show(num(90));
        });
    } else if (f == u"12"_s || f == u"20"_s || f == u"27"_s) {
        show(num(f.toInt()));
    } else if (f == u"13"_s) {
        chooser(h, u"sale_quvan_report"_s, [&](int v) {
            if (v == 1)
                show(num(13));
            else if (v == 2)
                show(num(14));
            else if (v == 3)
                show(num(16));
        });
    } else if (f == u"14"_s) {
        chooser(h, u"sale_teksil_report"_s, [&](int v) {
            if (v >= 1 && v <= 3) show(num(16 + v));
        });
    } else if (f == u"21"_s) {
        chooser(h, u"sale_fimra_report"_s, [&](int v) {
            if (v == 1)
                show(num(21));
            else if (v == 2)
                show(num(22));
        });
    } else if (f == u"22"_s) {
        chooser(h, u"sale_teksil_report"_s, [&](int v) {
            if (v == 1)
                show(num(23));
            else if (v == 2)
                show(num(17));
            else if (v == 3)
                show(num(18));
        });
    } else if (f == u"24"_s) {
        chooser(h, u"sale_alvena_report"_s, [&](int v) {
            if (v == 1)
                show_set(h, num(25), n);
            else if (v == 2)
                show_set(h, num(24), n);
            else if (v == 3)
                show_set(h, num(26), n);
        });
    } else if (f == u"28"_s) {
        chooser(h, u"sale_fimra_report"_s, [&](int v) {
            if (v == 1)
                show(num(9));
            else if (v == 2)
                show(num(22));
        });
    }
}

void purchase_invoice(print_screen& s, print_host& h) {
    if (!rows(s, "SSDBGrid1")) return;
    const QString f = s.text(u"form_factor"_s);
    // The four allowed texts are checked before one is put into the layout name, so whatever else
    // the field holds never becomes part of a name.
    if (f == u"1"_s || f == u"2"_s || f == u"3"_s || f == u"4"_s) h.show_layout(u"kharid_sanad_num%1_REP"_s.arg(f));
}

void customer_request(print_screen& s, print_host& h) {
    const auto form = h.setting(setting::sale_form_request);
    if (!form || !rows(s, "SSDBGrid1")) return;
    if (*form == 1)
        h.show_layout(u"sale_request_rep"_s);
    else if (*form == 2)
        h.show_layout(u"sale_request2_REP"_s);
}

void purchase_request(print_screen& s, print_host& h) {
    const auto form = h.setting(setting::kharid_form_factor_request);
    if (!form || !rows(s, "SSDBGrid1")) return;
    if (*form == 1)
        h.show_layout(u"kharid_request_rep"_s);
    else if (*form == 2)
        h.show_layout(u"kharid_request2_rep"_s);
}

// Person lists: the list layout numbered by the set of four boxes.
int person_list_number(bool memail, bool post, bool city, bool tabag) {
    // Each box is one bit, so the sixteen combinations give the keys 0 to 15 without overlap.
    // memail and post together make 8 + 4 = 12, which the table turns into number 7. The numbers
    // follow the layouts' names and no formula, so a changed bit value means rewriting the table's
    // keys.
    const int key = (memail ? 8 : 0) | (post ? 4 : 0) | (city ? 2 : 0) | (tabag ? 1 : 0);
    static const QHash<int, int> numbers = {{0, 1}, {15, 2}, {8, 3},  {4, 4},  {2, 5},   {1, 6},   {12, 7}, {10, 8},
                                            {6, 9}, {9, 10}, {5, 11}, {3, 12}, {14, 13}, {13, 14}, {7, 15}, {11, 16}};
    return numbers.value(key, 0);
}

void person_list(print_screen& s, print_host& h, bool natural) {
    if (!rows(s, "SSDBGrid3")) return;
    const QString prefix = natural ? u"file_real"_s : u"file_unreal"_s;
    h.run_comment(prefix + u"_comment"_s);
    const bool label = s.checked(u"label"_s), tel = s.checked(u"tel"_s), desc = s.checked(u"desc"_s);
    // The numbered list is printed only when label, tel and desc are all clear. These three do not
    // exclude one another: with label and tel ticked, both layouts are shown and the numbered one
    // is not.
    if (!label && !tel && !desc) {
        const int number = person_list_number(s.checked(u"memail"_s), s.checked(u"post"_s), s.checked(u"city"_s),
                                              s.checked(u"tabag"_s));
        // Number 11, which is post with tabag, is shown only for the natural list; in the other
        // list this pair prints no numbered layout. With memail and post ticked, the natural list
        // shows file_real7_REP.
        if (!(number == 11 && !natural)) h.show_layout(u"%1%2_REP"_s.arg(prefix).arg(number));
    }
    if (label) h.show_layout(prefix + u"_label_REP"_s);
    if (tel) h.show_layout(prefix + u"_tel_REP"_s);
    if (desc) h.show_layout(prefix + u"_desc_REP"_s);
    if (natural && s.checked(u"address"_s)) h.show_layout(u"file_real_address_REP"_s);
}

// Books: the layout numbered by the set of five boxes.
int book_number(bool code_person, bool person_sale, bool carton, bool station, bool stock) {
    // Five boxes give the keys 0 to 31, and the table holds each of them. code_person and carton
    // make 16 + 4 = 20, which leads to number 16; with no box ticked key 0 leads to number 1.
    const int key =
        (code_person ? 16 : 0) | (person_sale ? 8 : 0) | (carton ? 4 : 0) | (station ? 2 : 0) | (stock ? 1 : 0);
    static const QHash<int, int> numbers = {
        {0, 1},   {31, 2},  {1, 3},   {2, 4},   {4, 5},   {8, 6},   {16, 7},  {3, 8},   {5, 9},   {9, 10},  {17, 11},
        {6, 12},  {10, 13}, {18, 14}, {12, 15}, {20, 16}, {24, 17}, {7, 18},  {11, 19}, {19, 20}, {14, 21}, {22, 22},
        {28, 23}, {26, 24}, {25, 25}, {21, 26}, {13, 27}, {15, 28}, {27, 29}, {23, 30}, {29, 31}, {30, 32}};
    return numbers.value(key, 0);
}

void sale_book(print_screen& s, print_host& h) {
    const int tab = s.tab_index();
    if (tab == 2) {
        if (rows(s, "SSDBGrid3")) h.show_layout(u"sale_book2_REP"_s);
    } else if (tab == 1) {
        if (!rows(s, "SSDBGrid1")) return;
        // The driver box overrides the five others: its layout is shown alone, and the return
        // comes before run_comment(), so that step is skipped too.
        if (s.checked(u"driver"_s)) {
            h.show_layout(u"SALE_BOOK_driver_REP"_s);
            return;
        }
        h.run_comment(u"sale_book_comment"_s);
        const int n = book_number(s.checked(u"code_person"_s), s.checked(u"person_sale"_s), s.checked(u"carton"_s),
                                  s.checked(u"station"_s), s.checked(u"stock"_s));
        h.show_layout(u"SALE_BOOK_DAF%1_REP"_s.arg(n));
    }
}

void purchase_book(print_screen& s, print_host& h) {
    const int tab = s.tab_index();
    if (tab == 2) {
        if (rows(s, "SSDBGrid3")) h.show_layout(u"kharid_book2_REP"_s);
    } else if (tab == 1) {
        if (!rows(s, "SSDBGrid1")) return;
        h.run_comment(u"kharid_book_comment"_s);
        // The purchase book passes false for station, so only the sixteen keys without that bit
        // occur. code_person with stock gives key 17 and kharid_BOOK_DAF11_REP.
        const int n = book_number(s.checked(u"code_person"_s), s.checked(u"person_sale"_s), s.checked(u"carton"_s),
                                  false, s.checked(u"stock"_s));
        h.show_layout(u"kharid_BOOK_DAF%1_REP"_s.arg(n));
    }
}

void proforma_book(print_screen& s, print_host& h) {
    const int tab = s.tab_index();
    if (tab == 3) {
        if (rows(s, "SSDBGrid3")) h.show_layout(u"sale_detail_sanad_pish_rep"_s);
    } else if (tab == 2) {
        if (!rows(s, "SSDBGrid2")) return;
        // The two boxes work side by side: both ticked print pish21 and pish22, one prints its
        // own, and the general layout appears only when neither is ticked.
        const bool whole = s.checked(u"haval_col"_s), part = s.checked(u"haval_not_col"_s);
        if (whole) h.show_layout(u"sale_book_pish21_REP"_s);
        if (part) h.show_layout(u"sale_book_pish22_REP"_s);
        if (!whole && !part) h.show_layout(u"sale_book_pish2_REP"_s);
    } else if (tab == 0 || tab == 1) {
        if (!rows(s, "SSDBGrid1")) return;
        h.run_comment(u"sale_pish_comment"_s);
        // Both boxes give layout 1, carton alone 2, code_person alone 3 and neither 4; the test
        // for both must come first, or layout 1 would never be chosen.
        const bool code = s.checked(u"code_person"_s), carton = s.checked(u"carton"_s);
        h.show_layout(code && carton ? u"SALE_BOOK_pish_daf1_rep"_s
                      : carton       ? u"SALE_BOOK_pish_DAF2_REP"_s
                      : code         ? u"SALE_BOOK_pish_DAF3_REP"_s
                                     : u"SALE_BOOK_pish_DAF4_REP"_s);
    }
}

struct remark_book {
    const char* comment;
    const char* layout;
    int only_tab;  // -1: any tab
};

// The keys are upper-case screen names, as apply() looks them up in that form. SALE_BOOK_SERIAL is
// the one book tied to a tab; it prints on tab 1 and nothing on the others.
const std::map<QString, remark_book>& remark_books() {
    static const std::map<QString, remark_book> m = {
        {u"SALE_BOOK_DISH"_s, {"sale_book_dish_comment", "sale_book_dish_REP", -1}},
        {u"SALE_BOOK_DOLLAR"_s, {"sale_book_dollar_comment", "SALE_BOOK_DOLLAR_REP", -1}},
        {u"SALE_BOOK_LATIN"_s, {"sale_book_latin_comment", "sale_book_latin_REP", -1}},
        {u"SALE_BOOK_SERIAL"_s, {"sale_book_serial_comment", "sale_book_serial_REP", 1}},
        {u"SALE_BOOK_EXPIRE"_s, {"sale_book_expire_comment", "sale_BOOK_EXPIRE_REP", -1}},
        {u"KHARID_BOOK_SERIAL"_s, {"kharid_book_serial_comment", "kharid_book_serial_REP", -1}},
        {u"KHARID_BOOK_EXPIRE"_s, {"kharid_book_expire_comment", "kharid_BOOK_EXPIRE_REP", -1}},
        {u"KHARID_BOOK_DISH"_s, {"kharid_book_dish_comment", "kharid_BOOK_dish_REP", -1}},
    };
    return m;
}

// The same position in grids and layouts belongs together: index 0 is first_tab, index 1 the tab
// after it. Each screen fills all three positions, because apply() reads them without a null test.
struct per_tab {
    const char* grids[3];
    const char* layouts[3];
    bool higher_as_last;  // tabs above 2 take the tab-1 layout (customer request book)
    int first_tab = 0;    // the tab of the first grid (1 where the filters stand on tab 0)
};

const std::map<QString, per_tab>& per_tab_screens() {
    static const std::map<QString, per_tab> m = {
        // The book's screen keeps its filters on tab 0, the lines on tab 1 and the items on tab 2.
        {u"SALE_BOOK_REQUEST"_s,
         {{"SSDBGrid1", "SSDBGrid1", "SSDBGrid1"},
          {"sale_book_request_rep", "sale_book_request_rep", "sale_book_request2_REP"},
          true}},
        {u"SALE_HASAB_SORAT"_s,
         {{"SSDBGrid4", "SSDBGrid2", "SSDBGrid5"},
          {"sale_hasab_sorat1_rep", "sale_hasab_sorat_rep", "sale_hasab_sorat2_rep"},
          false}},
        {u"SALE_HASAB_DEBIT"_s,
         {{"SSDBGrid1", "SSDBGrid2", "SSDBGrid5"},
          {"sale_HASAB_debit_REP", "sale_HASAB_debit1_REP", "sale_taraz_tafkik_rep"},
          false}},
        // The expiry turnovers keep their filters on tab 0 and the three grids on tabs 1 to 3.
        {u"SALE_TURN_PART_EXPIRE"_s,
         {{"SSDBGrid1", "SSDBGrid2", "SSDBGrid3"},
          {"SALE_turn_PART_EXPIRE_REP", "SALE_turn_PART_tolid_REP", "SALE_turn_PART_lot_number_REP"},
          false,
          1}},
        {u"KHARID_TURN_PART_EXPIRE"_s,
         {{"SSDBGrid1", "SSDBGrid2", "SSDBGrid3"},
          {"kharid_turn_part_expire_REP", "kharid_turn_part_tolid_REP", "kharid_turn_part_lot_number_REP"},
          false,
          1}},
    };
    return m;
}

// The first layout of a pair is used when month_first is ticked and the second when it is not, so
// the order inside a pair matters.
const std::map<QString, std::pair<const char*, const char*>>& half_year_screens() {
    static const std::map<QString, std::pair<const char*, const char*>> m = {
        {u"SALE_SCALE_MONTH"_s, {"SALE_scale_month_REP", "SALE_scale_month1_REP"}},
        {u"SALE_SCALE_MONTH_CENTER"_s, {"SALE_scale_month_CENTER_REP", "SALE_scale_MONTH_CENTER1_REP"}},
        {u"KHARID_SCALE_MONTH"_s, {"kharid_scale_month_REP", "kharid_scale_month1_REP"}},
    };
    return m;
}

void atabar_person(print_screen& s, print_host& h) {
    static const std::vector<std::pair<const char*, const char*>> grids = {
        {"SSDBGRID1", "sale_atabar_PERSON_rep"},  {"SSDBGRID2", "sale_atabar_person2_rep"},
        {"SSDBGRID4", "sale_atabar_person4_rep"}, {"SSDBGRID5", "sale_atabar_person5_rep"},
        {"SSDBGRID6", "sale_atabar_person6_rep"}, {"SSDBGRID7", "sale_atabar_person7_rep"}};
    // The focused grid decides what is printed. The names in the table are in capitals to match
    // the raised focus name; a lower-case letter there would make its row unreachable.
    const QString focus = s.focus_name().toUpper();
    for (const auto& [grid, layout] : grids) {
        if (focus == QLatin1String(grid)) {
            if (s.grid_rows(QString::fromLatin1(grid)) >= 1) h.show_layout(QString::fromLatin1(layout));
            // The grid with the focus ends the search even when it is empty, so no other grid is
            // printed in its place. Focus on something outside the table prints nothing.
            return;
        }
    }
}

void scale_city(print_screen& s, print_host& h) {
    // Focus anywhere but SSDBGrid1 counts as the second grid, so this rule, unlike
    // atabar_person(), can also print when the focus is on a button or a box.
    if (s.focus_name().toUpper() == u"SSDBGRID1"_s) {
        if (rows(s, "SSDBGrid1")) h.show_layout(u"SALE_SCALE_CITY_REP"_s);
    } else if (rows(s, "SSDBGrid2")) {
        h.show_layout(u"sale_scale_city1_REP"_s);
    }
}

using rule = std::function<void(print_screen&, print_host&)>;

// These rules are looked up first, so a screen listed here never reaches the plainer tables below,
// even if its name is in one of them too. The two person lists share one function and differ only
// in the flag their lambdas pass.
const QHash<QString, rule>& special_rules() {
    static const QHash<QString, rule> m = {
        {u"SALE_SANAD"_s, sale_invoice},
        {u"SALE_SANAD_PISH"_s, sale_proforma},
        {u"KHARID_SANAD"_s, purchase_invoice},
        {u"SALE_REQUEST"_s, customer_request},
        {u"KHARID_REQUEST"_s, purchase_request},
        {u"FILE_REAL"_s, [](print_screen& s, print_host& h) { person_list(s, h, true); }},
        {u"FILE_UNREAL"_s, [](print_screen& s, print_host& h) { person_list(s, h, false); }},
        {u"SALE_BOOK"_s, sale_book},
        {u"KHARID_BOOK"_s, purchase_book},
        {u"SALE_BOOK_PISH"_s, proforma_book},
        {u"SALE_ATABAR_PERSON"_s, atabar_person},
        {u"SALE_SCALE_CITY"_s, scale_city},
    };
    return m;
}

std::optional<print_layouts::screen_rule> find_single(const QString& upper) {
    // A declared layout wins over a table row for the same screen, so such a row has no effect on
    // printing from then on.
    if (auto declared = print_layouts::rule_for_screen(upper)) return declared;
    // The struct returned takes the layout first and the grid second, the reverse of one_layout,
    // and both are strings, so a mix-up would compile.
    for (const one_layout& o : single_layouts)
        if (o.screen == upper) return print_layouts::screen_rule{o.layout, o.grid};
    return std::nullopt;
}

}  // namespace

QString stock_slip_question() {
    return u" آيا مايل به چاپ حواله انبار ميباشيد ..... ادامه "_s;
}

// Takes the count first and the limit second: 35 lines against 30 puts 35 at %1 and 30 at %2. Each
// arg() call fills the lowest marker left, so the order of the two calls decides which number goes
// where.
QString overflow_question(int lines, int capacity) {
    return u" تعداد خطوط اين سند %1 است و فرم چاپي فقط %2 خط را چاپ ميكند ؛ خطوط بيشتر چاپ نميشوند . براي چاپ كامل فرم چاپي ديگري را در تنظيمات فروش انتخاب نماييد . آيا چاپ ادامه يابد ..... ادامه "_s
        .arg(lines)
        .arg(capacity);
}

// Ten lines or fewer, zero included, give the first layout alone; 11 give two and 21 give three.
// There is no fourth part, so 35 lines also give three, and show_set() asks before it comes to
// that.
QStringList continuation_set(const QString& first, int rows) {
    QStringList out{first};
    if (rows > 10) out << with_part(first, 2);
    if (rows > 20) out << with_part(first, 3);
    return out;
}

// Tells whether apply() would return true for the name, in any letter case. That does not promise
// output: the rule may still stop at an empty grid or a missing setting. A new source of rules
// must be added both here and in apply().
bool has_rule(const QString& screen_name) {
    const QString u = screen_name.toUpper();
    return special_rules().contains(u) || remark_books().count(u) || per_tab_screens().count(u) ||
           half_year_screens().count(u) || find_single(u).has_value();
}

// True means that a rule for the screen was found, not that something was printed; false is kept
// for screens without a rule. Each branch therefore returns true even when its own tests fail, and
// the search does not go on to a later table.
bool apply(print_screen& s, print_host& h) {
    const QString u = s.name().toUpper();
    if (const auto it = special_rules().constFind(u); it != special_rules().constEnd()) {
        (*it)(s, h);
        return true;
    }
    if (const auto it = remark_books().find(u); it != remark_books().end()) {
        if (!rows(s, "SSDBGrid1")) return true;
        if (it->second.only_tab >= 0 && s.tab_index() != it->second.only_tab) return true;
        h.run_comment(QString::fromLatin1(it->second.comment));
        h.show_layout(QString::fromLatin1(it->second.layout));
        return true;
    }
    if (const auto it = per_tab_screens().find(u); it != per_tab_screens().end()) {
        // Turns the tab into an index for the arrays: KHARID_TURN_PART_EXPIRE has first_tab 1, so
        // tab 3 becomes 2 and uses SSDBGrid3.
        int tab = s.tab_index() - it->second.first_tab;
        // SALE_BOOK_REQUEST on tab 4 goes to index 1 and prints sale_book_request_rep. This has to
        // come before the range test, which would otherwise turn the tab away.
        if (tab > 2 && it->second.higher_as_last) tab = 1;
        // Keeps the index inside the three-element arrays. The filter tab of the expiry turnovers
        // gives 0 - 1 = -1 and ends here, as does a negative tab index.
        if (tab < 0 || tab > 2) return true;
        if (s.grid_rows(QString::fromLatin1(it->second.grids[tab])) >= 1)
            h.show_layout(QString::fromLatin1(it->second.layouts[tab]));
        return true;
    }
    if (const auto it = half_year_screens().find(u); it != half_year_screens().end()) {
        if (rows(s, "SSDBGrid1"))
            h.show_layout(QString::fromLatin1(s.checked(u"month_first"_s) ? it->second.first : it->second.second));
        return true;
    }
    if (const auto o = find_single(u)) {
        if (o->grid.isEmpty() || s.grid_rows(o->grid) >= 1) h.show_layout(o->layout);
        return true;
    }
    return false;
}

// Gathers names from the declarations and from the tables, each spelling once. The set tells
// letter case apart, so two spellings of one name both stay. A new table of layouts needs its own
// loop here, or its names do not appear.
QStringList all_layout_names() {
    QSet<QString> names;
    for (const QString& l : print_layouts::names()) names.insert(l);
    for (const one_layout& o : single_layouts) names.insert(o.layout);
    for (const auto& [k, v] : remark_books()) names.insert(QString::fromLatin1(v.layout));
    for (const auto& [k, v] : per_tab_screens())
        for (const char* l : v.layouts) names.insert(QString::fromLatin1(l));
    for (const auto& [k, v] : half_year_screens()) {
        names.insert(QString::fromLatin1(v.first));
        names.insert(QString::fromLatin1(v.second));
    }
    // A hash set has no fixed order, so the names are sorted to give the same list on each run.
    QStringList out(names.begin(), names.end());
    out.sort();
    return out;
}

}  // namespace print_rules
