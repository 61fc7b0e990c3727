/*
 * Builds the table of settings that makes one generic editor behave as many different list
 * screens, and answers look-ups in it. build() calls add_editor once per screen; each call starts
 * from the defaults of list_editor_config, fills in the basic fields and then applies small
 * functions, the tweaks, that change a few fields each. list_editor_configs() builds the table on
 * its first call and keeps it unchanged until the program ends. The two search functions walk it
 * from the top and return a pointer to the first match, which therefore stays valid.
 */
#include "masterdata/lists/list_editor_config.h"

#include <functional>
#include <initializer_list>

#include "masterdata/coded_list_queries.h"

namespace masterdata::lists {

namespace {

using tweak = std::function<void(list_editor_config&)>;

// Fields that neither the arguments nor a tweak sets keep their struct defaults: table list_group,
// one column, sorted by text, `radif` from the row position. A new editor needs tweaks only for
// what differs from that.
void add_editor(std::vector<list_editor_config>& out, const QString& form, const QString& caption, int kind,
                const QString& text_caption, int text_limit, std::initializer_list<tweak> tweaks) {
    list_editor_config c;
    c.form = form;
    c.caption = caption;
    c.kind = kind;
    c.text_caption = text_caption;
    c.text_limit = text_limit;
    // Tweaks run in the order listed and after the basic fields, so the later one wins where two
    // set the same field. An order() placed after own_code(), for example, would replace its
    // by_radif order.
    for (const tweak& t : tweaks) t(c);
    out.push_back(std::move(c));
}

// Adds the second column but leaves the `radif` rule alone, so with no other tweak the third grid
// row is saved with `radif` 2 beside its typed code.
tweak outside(const QString& caption, int limit) {
    // Captures by value: the returned function runs later, inside add_editor, and must hold its
    // own copy of the caption.
    return [=](list_editor_config& c) {
        c.second = code_column::outside;
        c.code_caption = caption;
        c.code_limit = limit;
    };
}
// These settings belong together. The typed code is stored in `radif`, so the save rule, the
// opening order and the duplicate test must all treat `radif` as the code; changing one alone
// would, for instance, overwrite codes with row positions.
tweak own_code(const QString& width_column, bool trim) {
    return [=](list_editor_config& c) {
        c.second = code_column::own;
        c.code_caption = QStringLiteral("كد");
        c.radif = radif_rule::own_code;
        // The order compares text, so "10" comes before "9" but after "09"; codes filled to equal
        // width sort as numbers do.
        c.order = open_order::by_radif;
        c.duplicates = duplicate_style::item_code;
        c.trim_codes = trim;
        // `code_limit` stays 0 because the width comes from this column of the stock settings.
        c.stock_width_column = width_column;
        c.enter_as_tab = true;
        // The button gets a caption although `defaults` stays none, so default_rows() returns no
        // rows for these lists.
        c.defaults_caption = QStringLiteral("درج صفر به سمت چپ کليه کدها");
    };
}
// Shared by both unit lists, which differ in default rows, number caption and kind. The text
// column is called "name" here instead of the usual "explain", so code addressing that column must
// take its name from `text_name`.
tweak units(default_list which, const QString& number_caption) {
    return [=](list_editor_config& c) {
        c.text_name = QStringLiteral("name");
        c.second = code_column::outside;
        c.code_caption = number_caption;
        c.code_limit = 10;
        c.duplicates = duplicate_style::unit;
        c.defaults = which;
        c.defaults_caption = QStringLiteral("کد پيش فرض");
    };
}
tweak order(open_order o) {
    return [=](list_editor_config& c) { c.order = o; };
}
// All entries get the same `radif`, so the grid order is not stored in it.
tweak fixed(int value) {
    return [=](list_editor_config& c) {
        c.radif = radif_rule::fixed;
        c.radif_fixed = value;
    };
}
// Has an effect only under radif_rule::position: with 1 the first grid row is saved as "1" instead
// of "0".
tweak from(int start) {
    return [=](list_editor_config& c) { c.radif_start = start; };
}
// The divisor shares out the free height above the window. With a screen height of 900 and a
// dialog height of 300, 2 gives a top edge of 300, which is centred, and 3 gives 200. It must not
// be 0 for a dialog; 0 is just the default of the other windows.
tweak dialog(int top_divisor) {
    return [=](list_editor_config& c) {
        c.dialog = true;
        c.dialog_top_divisor = top_divisor;
    };
}
tweak notice() {
    return [](list_editor_config& c) { c.notice_after_save = true; };
}
// Kinds are numbered separately in each table: 2 is the centre groups in list_group and the letter
// subjects in list_desc. Leaving this tweak out would point the editor at another list.
tweak desc_table() {
    return [](list_editor_config& c) { c.table = list_table::list_desc; };
}

std::vector<list_editor_config> build() {
    std::vector<list_editor_config> out;
    // Person and address lists, and the countries of manufacture.
    add_editor(out, QStringLiteral("list_city_file"), QStringLiteral("تعريف شهر ها"), 9, QStringLiteral("شهر"), 20,
               {outside(QStringLiteral("کد شهر"), 7), order(open_order::by_code_then_text)});
    // Codes are compared as text, so "10" opens before "2" but after "02"; provinces with equal
    // codes follow by name.
    add_editor(out, QStringLiteral("list_ostan_file"), QStringLiteral("تعريف استانها"), 10, QStringLiteral("استان"), 20,
               {outside(QStringLiteral("کد استان"), 2), order(open_order::by_code_then_text)});
    add_editor(out, QStringLiteral("list_artabat_file"), QStringLiteral("تعريف نوع ارتباط"), coded_list_kind::relation_types,
               QStringLiteral("ارتباط"), 20, {});
    add_editor(out, QStringLiteral("list_bakhsh_file"), QStringLiteral("تعريف نوع بخش بندي"), 11, QStringLiteral("بخش"),
               20, {});
    add_editor(out, QStringLiteral("list_faliat_file"), QStringLiteral("تعريف نوع فعاليت"), 7, QStringLiteral("فعاليت"),
               20, {});
    add_editor(out, QStringLiteral("list_mahal_file"), QStringLiteral("تعريف مكانهاي مختلف در سازمان"), coded_list_kind::places,
               QStringLiteral("مكان"), 20, {});
    add_editor(out, QStringLiteral("list_mantageh_file"), QStringLiteral("تعريف مناطق شهري"), 104,
               QStringLiteral("منطقه"), 20, {fixed(0)});
    add_editor(out, QStringLiteral("list_nahiyeh_file"), QStringLiteral("تعريف ناحيه هاي شهري"), 105,
               QStringLiteral("ناحيه"), 20, {fixed(0)});
    add_editor(out, QStringLiteral("list_onvan_file"), QStringLiteral("تعريف عنوانهاي شغلي"), 5,
               QStringLiteral("عنوان"), 20, {});
    add_editor(out, QStringLiteral("list_samat_file"), QStringLiteral("تعريف سمت كاركنان"), coded_list_kind::posts, QStringLiteral("سمت"),
               20, {});
    add_editor(out, QStringLiteral("list_shakhes_file"), QStringLiteral("تعريف انواع شاخص اشخاص"), coded_list_kind::person_indicators,
               QStringLiteral("شاخص"), 25, {fixed(0)});
    add_editor(out, QStringLiteral("list_shogl_file"), QStringLiteral("تعريف انواع شغل"), 14, QStringLiteral("شغل"), 20,
               {});
    // The one fixed list that writes "1"; the others with this rule write "0".
    add_editor(out, QStringLiteral("list_tabag_file"), QStringLiteral("تعريف طبقات"), coded_list_kind::person_classes, QStringLiteral("طبقه"), 20,
               {fixed(1)});
    add_editor(out, QStringLiteral("list_country"), QStringLiteral("تعريف كشورهاي سازنده"), 18, QStringLiteral("كشور"),
               20, {fixed(0)});
    // Centre, project, accounting, sales, service, stock and secretary lists.
    add_editor(out, QStringLiteral("list_tabag_center"), QStringLiteral("تعريف طبقات مراكز"), 1, QStringLiteral("نام"),
               20, {});
    add_editor(out, QStringLiteral("list_group_center"), QStringLiteral("تعريف گروه مراكز"), 2, QStringLiteral("گروه"),
               20, {});
    // Positions start at 1 here, so the third grid row is saved as "3", where the centre classes
    // above would save "2".
    add_editor(out, QStringLiteral("list_tabag_projeh"), QStringLiteral("تعريف طبقات پروژه ها"), 3,
               QStringLiteral("نام"), 20, {from(1)});
    add_editor(out, QStringLiteral("list_group_projeh"), QStringLiteral("تعريف گروه هاي پروژه ها"), 4,
               QStringLiteral("گروه"), 20, {});
    add_editor(out, QStringLiteral("list_station_sale"), QStringLiteral("تعريف ايستگاه كاري"), 17,
               QStringLiteral("ايستگاه"), 20, {});
    add_editor(out, QStringLiteral("list_hasab_collection"), QStringLiteral("تعريف گروه بندي مجموع حساب"), 21,
               QStringLiteral("گروه"), 20, {fixed(0), dialog(2)});
    add_editor(out, QStringLiteral("list_stock_request"), QStringLiteral("تعريف واحد درخواست كننده كالا"), coded_list_kind::requesting_units,
               QStringLiteral("نام واحد"), 20, {fixed(0), notice()});
    // No sorting is done after the query, so the sequence seen in the grid is the one the list
    // query gives.
    add_editor(out, QStringLiteral("list_tabag_taf"), QStringLiteral("تعريف طبقات حسابهاي تفصيلي"), 39,
               QStringLiteral("نام"), 20, {order(open_order::as_returned), fixed(0)});
    add_editor(out, QStringLiteral("list_group_taf"), QStringLiteral("تعريف گروه حسابهاي تفصيلي"), 40,
               QStringLiteral("گروه"), 20, {order(open_order::as_returned), fixed(0)});
    // Entries saved here all carry `radif` "0". The sort by `radif` is stable, so such entries
    // keep the order in which the query returned them.
    add_editor(out, QStringLiteral("list_sale_price"), QStringLiteral("تعريف عنوانهاي فروش"), coded_list_kind::sale_price_titles,
               QStringLiteral("نام عنوان"), 20, {order(open_order::by_radif), fixed(0)});
    add_editor(out, QStringLiteral("list_result"), QStringLiteral("تعريف نتايج بازاريابي"), coded_list_kind::marketing_results, QStringLiteral("نام"),
               20, {fixed(0)});
    // The rights have no named tweak, so a lambda sets them; without it the list would need no
    // right of its own.
    add_editor(out, QStringLiteral("list_result_monshi"), QStringLiteral("تعريف موضوعات & منشي"), coded_list_kind::secretary_subjects,
               QStringLiteral("نام"), 20, {fixed(0), dialog(3), [](list_editor_config& c) {
                    c.rights = {QStringLiteral("MENU_MONSHI_UPDATEABLE")};
                }});
    add_editor(out, QStringLiteral("list_sale_pas_khadamat"), QStringLiteral("انواع خدمات"), coded_list_kind::service_kinds,
               QStringLiteral("انواع خدمات"), 20, {fixed(0)});
    add_editor(out, QStringLiteral("list_sale_pas_doreh"), QStringLiteral("نحوه ارائه خدمات دوره اي"), coded_list_kind::service_modes,
               QStringLiteral("نوع خدمات"), 20, {fixed(0)});
    add_editor(out, QStringLiteral("list_sale_tasviyeh"), QStringLiteral("تعريف انواع تسويه"), coded_list_kind::settlement_kinds,
               QStringLiteral("نوع تسويه"), 20, {order(open_order::by_radif), fixed(0)});
    add_editor(out, QStringLiteral("list_no_tankhah"), QStringLiteral("تعريف نوع تنخواه"), coded_list_kind::petty_cash_kinds, QStringLiteral("نوع"),
               20, {fixed(0)});
    // Item classes, groups and sub-groups: the code is typed and kept in `radif`.
    add_editor(out, QStringLiteral("list_tabag_part"), QStringLiteral("تعريف طبقات كالاها"), coded_list_kind::item_classes,
               QStringLiteral("نام طبقه"), 20, {own_code(QStringLiteral("tabag"), true)});
    add_editor(out, QStringLiteral("list_group_part"), QStringLiteral("تعريف گروه كالاها"), coded_list_kind::item_groups,
               QStringLiteral("نام گروه"), 20, {own_code(QStringLiteral("band"), true)});
    add_editor(out, QStringLiteral("list_group1_part"), QStringLiteral("تعريف گروه  فرعي 1 كالاها"), coded_list_kind::item_subgroups1,
               QStringLiteral("نام گروه"), 20, {own_code(QStringLiteral("band1"), false)});
    add_editor(out, QStringLiteral("list_group2_part"), QStringLiteral("تعريف گروه  فرعي 2 كالاها"), coded_list_kind::item_subgroups2,
               QStringLiteral("نام گروه"), 20, {own_code(QStringLiteral("band2"), false)});
    // Units with their numbers in the taxpayer and the trade systems.
    add_editor(out, QStringLiteral("list_unit_part"), QStringLiteral("تعريف واحد كالا / سامانه موديان"), 19,
               QStringLiteral("نام واحد"), 20,
               {units(default_list::taxpayer_units, QStringLiteral("کد واحد کالا / سامانه موديان"))});
    add_editor(out, QStringLiteral("list_unit_part2"), QStringLiteral("تعريف واحد كالا / سامانه تجارت"), 114,
               QStringLiteral("نام واحد"), 20,
               {units(default_list::trade_units, QStringLiteral("کد واحد کالا / سامانه تجارت"))});
    // Foreign currencies.
    add_editor(out, QStringLiteral("list_dollar"), QStringLiteral("انواع ارز خارجي"), coded_list_kind::currencies, QStringLiteral("نام ارز"), 20,
               {fixed(0), [](list_editor_config& c) {
                    // The default rows carry a text only, and the list has no code column, so its
                    // duplicate test looks at the names alone.
                    c.defaults = default_list::currencies;
                    c.defaults_caption = QStringLiteral("ليست انواع ارزهاي خارجي");
                    // The sales and the purchase settings open it.
                    c.rights = currency_rights();
                    c.note = QStringLiteral(
                        "براي تعريف نوع ارز از کد ايزوي 4217 استفاده کنيد و فقط از کدهاي سه رقمي استفاده کنيد");
                }});
    // Standard description texts: letter subjects and remarks on serial numbers.
    add_editor(out, QStringLiteral("list_mozoh_nameh"), QStringLiteral("ليست موضوع نامه"), 2,
               QStringLiteral("موضوع نامه"), 40,
               {desc_table(), notice(), [](list_editor_config& c) { c.rights = {QStringLiteral("menu_dabir_auto2")}; }});
    add_editor(out, QStringLiteral("list_sale_film"), QStringLiteral("ليست ملاحظات"), 8, QStringLiteral("توضيح"), 50,
               {desc_table(), dialog(2)});
    return out;
}

}  // namespace

// The local static is initialised once, on first use, even when several threads call at the same
// time. Callers may keep references into the table because nothing changes it afterwards.
const std::vector<list_editor_config>& list_editor_configs() {
    static const std::vector<list_editor_config> all = build();
    return all;
}

// Used by the currency row above and by list_dollar_change::save(), so a change here applies to
// both editors.
QStringList currency_rights() {
    return {QStringLiteral("MENU_SALE_SETUP"), QStringLiteral("MENU_KHARID_SETUP")};
}

// The whole name must match, but case does not matter: "LIST_CITY_FILE" finds the city editor.
// Callers must handle nullptr for an unknown name.
const list_editor_config* find_list_editor(const QString& form) {
    for (const list_editor_config& c : list_editor_configs())
        if (c.form.compare(form, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// The kind alone is not enough, since both tables use 2. The table defaults to list_group, so a
// description list is found only when list_desc is passed: 2 with list_desc gives
// list_mozoh_nameh.
const list_editor_config* list_editor_for_kind(int kind, list_table table) {
    for (const list_editor_config& c : list_editor_configs())
        if (c.kind == kind && c.table == table) return &c;
    return nullptr;
}

}  // namespace masterdata::lists
