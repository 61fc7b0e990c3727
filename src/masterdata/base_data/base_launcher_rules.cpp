/*
 * Holds the two launcher trees as flat lists in display order, from which base_launcher builds its
 * items and later finds the clicked leaf again. Depth alone gives the structure: an entry belongs
 * to the nearest earlier entry that is one level higher. A caption is therefore both the text on
 * screen and the key for the lookup and the right check, while the screen name is what gets
 * opened.
 */
#include "masterdata/base_data/base_launcher_rules.h"

namespace masterdata::base_data {

// Each list is built once, on the first call, and lives until the program ends, so callers may
// keep references and pointers to its nodes. Any side other than sale gets the purchase list.
const std::vector<launcher_node>& launcher_tree(launcher_side side) {
    // The order of rows matters: moving a depth 1 row below another root moves it to that group.
    // The only depth 2 rows are the two methods `sale_porsant` and `sale_porsant_two`; the depth 1
    // row above them has no screen because it only groups them. Captions are compared exactly, so
    // they must keep their letter forms (both ك and ک occur) and have no blanks at the ends, since
    // click() trims the item's text before comparing. Here only `stock_dish` needs the stock right
    // as well.
    static const std::vector<launcher_node> sale{
        {0, QStringLiteral("اطلاعات پايه"), QStringLiteral(""), false},
        {1, QStringLiteral("كسور و اضافات"), QStringLiteral("sale_add_menus"), false},
        {1, QStringLiteral("نماينده/ ويزيتور فروش"), QStringLiteral("sale_visitor"), false},
        {1, QStringLiteral("ليست نتايج"), QStringLiteral("list_result"), false},
        {1, QStringLiteral("انواع خدمات"), QStringLiteral("list_sale_pas_khadamat"), false},
        {1, QStringLiteral("نحوه ارائه خدمات"), QStringLiteral("list_sale_pas_doreh"), false},
        {1, QStringLiteral("ليست سرويسکارها"), QStringLiteral("sale_pas_person"), false},
        {1, QStringLiteral("تعريف مسير بازاريابي"), QStringLiteral("sale_masir"), false},
        {1, QStringLiteral("تعيين نماينده فروش"), QStringLiteral("sale_visitor_set"), false},
        {1, QStringLiteral("تعريف مشخصه"), QStringLiteral("stock_dish"), true},
        {1, QStringLiteral("تعريف انواع تسويه"), QStringLiteral("list_sale_tasviyeh"), false},
        {1, QStringLiteral("ثبت اعتبارات"), QStringLiteral("sale_atabar"), false},
        {1, QStringLiteral("تغيير محل اعتبار"), QStringLiteral("sale_atabar_set"), false},
        {0, QStringLiteral("اعلاميه فروش"), QStringLiteral(""), false},
        {1, QStringLiteral("اعلاميه فروش محصولات"), QStringLiteral("sale_price"), false},
        {1, QStringLiteral("اعلام تغيير قيمت محصولات"), QStringLiteral("sale_price_adding"), false},
        {1, QStringLiteral("اعلام تغيير قيمت مواد اوليه"), QStringLiteral("sale_price_add"), false},
        {1, QStringLiteral("درصد سهمبري"), QStringLiteral("sale_MAVAD"), false},
        {1, QStringLiteral("عنوانهاي فروش"), QStringLiteral("list_sale_price"), false},
        {0, QStringLiteral("تخفيفات"), QStringLiteral(""), false},
        {1, QStringLiteral("نحوه محاسبه تخفيفات فروش"), QStringLiteral("sale_takhfif"), false},
        {0, QStringLiteral("پورسانت فروش"), QStringLiteral(""), false},
        {1, QStringLiteral("نحوه محاسبه پورسانت فروش"), QStringLiteral(""), false},
        {2, QStringLiteral("محاسبه پورسانت فروش روش اول"), QStringLiteral("sale_porsant"), false},
        {2, QStringLiteral("محاسبه پورسانت فروش روش دوم"), QStringLiteral("sale_porsant_two"), false},
        {1, QStringLiteral("جدول محاسبه پورسانت فروش"), QStringLiteral("sale_porsant_matrix"), false},
        {1, QStringLiteral("محاسبه پورسانت فروش"), QStringLiteral("sale_porsant_calc"), false},
        {0, QStringLiteral("برنامه ريزي"), QStringLiteral(""), false},
        {1, QStringLiteral("اهداف فروش"), QStringLiteral("sale_bojeh"), false},
    };
    // `sale_add_menus` stands in both trees under the same caption; the right check is also given
    // the side, which tells the two apart. The last two rows need the stock right besides their
    // own.
    static const std::vector<launcher_node> kharid{
        {0, QStringLiteral("اطلاعات پايه"), QStringLiteral(""), false},
        {1, QStringLiteral("كسور و اضافات"), QStringLiteral("sale_add_menus"), false},
        {1, QStringLiteral("نماينده خريد"), QStringLiteral("kharid_agent"), false},
        {1, QStringLiteral("درخواست كنندگان خريد كالا"), QStringLiteral("kharid_request_person"), false},
        {1, QStringLiteral("واحد درخواست کننده"), QStringLiteral("list_stock_request"), false},
        {1, QStringLiteral("تعريف ماهيت اسناد انبار"), QStringLiteral("list_in_out"), true},
        {1, QStringLiteral("تعريف انبار"), QStringLiteral("stock_stock"), true},
    };
    return side == launcher_side::sale ? sale : kharid;
}

}  // namespace masterdata::base_data
