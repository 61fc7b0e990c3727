/*
 * Holds the main window's menu tree as one flat table in display order and answers lookups on it.
 * A row joins the tree by repeating its submenu's object name as parent, letter for letter, and
 * the submenu's own row stands before its children, so one pass from top to bottom can build the
 * tree. The functions read that one constant table and never change it; the short list of items to
 * hide is kept apart and refers to rows by object name. Renaming an item therefore means changing
 * its children's parent fields and that list as well.
 */
#include "shell/menu_catalogue.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// clang-format off
const std::vector<menu_entry> rows = {
    {u"MENU_KHARID"_s, u"خريد و تداركات"_s, QString(), u"MENU_KHARID"_s, QString(), QString(), menu_kind::submenu},
    {u"menu_kharid_sanad"_s, u"فاكتور خريد"_s, u"MENU_KHARID"_s, u"MENU_KHARID_SANAD"_s, QString(), u"kharid_sanad"_s, menu_kind::child},
    {QString(), QString(), u"MENU_KHARID"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_kharid_return"_s, u"مرجوع فاكتور خريد"_s, u"MENU_KHARID"_s, u"MENU_KHARID_RETURN"_s, QString(), u"kharid_return_old"_s, menu_kind::child},
    {QString(), QString(), u"MENU_KHARID"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_kharid_request"_s, u"درخواست خريد"_s, u"MENU_KHARID"_s, u"MENU_KHARID_REQUEST"_s, u"MENU_SALE_REQUEST"_s, u"kharid_request"_s, menu_kind::child},
    {u"menu_kharid_request_ok"_s, u"تاييد درخواست خريد"_s, u"MENU_KHARID"_s, u"MENU_KHARID_REQUEST_OK"_s, QString(), u"kharid_request_ok"_s, menu_kind::child},
    {QString(), QString(), u"MENU_KHARID"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_kharid_pish"_s, u"پيش فاكتورهاي دريافتي"_s, u"MENU_KHARID"_s, u"MENU_KHARID_REQUEST"_s, QString(), u"kharid_sanad_pish"_s, menu_kind::child},
    {QString(), QString(), u"MENU_KHARID"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_kharid_unfinal"_s, u"غير قطعي نمودن"_s, u"MENU_KHARID"_s, u"MENU_KHARID_UNFINAL"_s, QString(), u"kharid_unfinal_number|kharid_unfinal"_s, menu_kind::by_setting},
    {u"menu_kharid_sanad_move"_s, u"جابجايي اسناد خريد"_s, u"MENU_KHARID"_s, u"MENU_KHARID_SANAD_MOVE"_s, QString(), u"kharid_sanad_move"_s, menu_kind::dialog},
    {u"menu_kharid_carbar"_s, u"كنترل كاربران"_s, u"MENU_KHARID"_s, u"MENU_KHARID_CARBAR"_s, QString(), u"kharid_carbar_control"_s, menu_kind::child},
    {QString(), QString(), u"MENU_KHARID"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_kharid_setup"_s, u"تنظيمات سيستم خريد"_s, u"MENU_KHARID"_s, u"MENU_KHARID_SETUP"_s, QString(), u"KHARID_setup"_s, menu_kind::child},
    {QString(), QString(), u"MENU_KHARID"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"MENU_KHARID_BASE"_s, u"اطلاعات پايه خريد"_s, u"MENU_KHARID"_s, u"MENU_KHARID_BASE"_s, QString(), u"kharid_base"_s, menu_kind::child},
    {QString(), QString(), u"MENU_KHARID"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_kharid_report"_s, u"گزارشات خريد"_s, u"MENU_KHARID"_s, u"MENU_KHARID_REPORT"_s, QString(), u"kharid_report"_s, menu_kind::child},
    {u"menu_kharid_report_modir"_s, u"گزارشات مديريت خريد"_s, u"MENU_KHARID"_s, u"MENU_KHARID_REPORT_MODIR"_s, QString(), QString(), menu_kind::inert},
    {u"MENU_SALE"_s, u"سازمان فـروش"_s, QString(), u"MENU_SALE"_s, QString(), QString(), menu_kind::submenu},
    {u"menu_sale_sanad"_s, u"فاكتور فـروش     "_s, u"MENU_SALE"_s, u"MENU_SALE_SANAD"_s, QString(), u"sale_sanad"_s, menu_kind::child},
    {QString(), QString(), u"MENU_SALE"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_sale_return"_s, u"مرجوع فاكتور فروش"_s, u"MENU_SALE"_s, u"MENU_SALE_RETURN"_s, QString(), u"sale_return_old"_s, menu_kind::child},
    {QString(), QString(), u"MENU_SALE"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_sale_pish"_s, u"اطلاعات بازاريابي"_s, u"MENU_SALE"_s, u"MENU_SALE_PISH"_s, QString(), QString(), menu_kind::submenu},
    {u"menu_sale_pish3"_s, u"عملکرد بازاريابها"_s, u"menu_sale_pish"_s, u"*"_s, QString(), u"sale_bazar"_s, menu_kind::marketer_check},
    {QString(), QString(), u"menu_sale_pish"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_sale_pish2"_s, u"درخواست خريد مشتري"_s, u"menu_sale_pish"_s, u"*"_s, QString(), u"sale_request"_s, menu_kind::child},
    {QString(), QString(), u"menu_sale_pish"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_sale_pish1"_s, u"پيش فاكتور فروش"_s, u"menu_sale_pish"_s, u"*"_s, QString(), u"sale_sanad_pish"_s, menu_kind::child},
    {QString(), QString(), u"MENU_SALE"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_sale_pas"_s, u"خدمات و پشتيباني"_s, u"MENU_SALE"_s, u"MENU_SALE_PAS"_s, QString(), QString(), menu_kind::submenu},
    {u"menu_sale_pas_request"_s, u"درخواست خدمات"_s, u"menu_sale_pas"_s, u"*"_s, QString(), u"sale_pas_request"_s, menu_kind::child},
    {QString(), QString(), u"menu_sale_pas"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_sale_pas_doreh"_s, u"خدمات دوره اي "_s, u"menu_sale_pas"_s, u"*"_s, QString(), u"sale_pas_doreh"_s, menu_kind::child},
    {QString(), QString(), u"menu_sale_pas"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_sale_pas_barg"_s, u"ثبت برگه خدمات"_s, u"menu_sale_pas"_s, u"*"_s, QString(), u"sale_pas_barg"_s, menu_kind::child},
    {QString(), QString(), u"MENU_SALE"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_sale_web"_s, u"Web Service"_s, u"MENU_SALE"_s, u"MENU_SALE_WEB"_s, QString(), u"sale_web"_s, menu_kind::child},
    {QString(), QString(), u"MENU_SALE"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_sale_unfinal"_s, u"غير قطعي نمودن"_s, u"MENU_SALE"_s, u"MENU_SALE_UNFINAL"_s, QString(), u"sale_unfinal_number|sale_unfinal"_s, menu_kind::by_setting},
    {u"menu_sale_sanad_move"_s, u"جابجايي اسناد فروش"_s, u"MENU_SALE"_s, u"MENU_SALE_SANAD_MOVE"_s, QString(), u"sale_sanad_move"_s, menu_kind::dialog},
    {u"menu_sale_carbar"_s, u"كنترل كاربران"_s, u"MENU_SALE"_s, u"MENU_SALE_CARBAR"_s, QString(), u"sale_carbar_control"_s, menu_kind::child},
    {QString(), QString(), u"MENU_SALE"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_sale_setup"_s, u"تنظيمات سيستم فروش"_s, u"MENU_SALE"_s, u"MENU_SALE_SETUP"_s, QString(), u"sale_setup"_s, menu_kind::child},
    {QString(), QString(), u"MENU_SALE"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"MENU_SALE_BASE"_s, u"اطلاعات پايه فروش"_s, u"MENU_SALE"_s, u"MENU_SALE_BASE"_s, QString(), u"sale_base"_s, menu_kind::child},
    {QString(), QString(), u"MENU_SALE"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_sale_report"_s, u"گزارشات فروش"_s, u"MENU_SALE"_s, u"MENU_SALE_REPORT"_s, QString(), u"sale_report"_s, menu_kind::child},
    {u"menu_sale_report_modir"_s, u"گزارشات مديريت فروش"_s, u"MENU_SALE"_s, u"MENU_SALE_REPORT_MODIR"_s, QString(), QString(), menu_kind::inert},
    // The stock side's goods requests: the entry, approval and control screens are reached here,
    // under the rights the rights catalogue names for them.
    {u"menu_stock"_s, u"انبارداري"_s, QString(), u"MENU_STOCK"_s, QString(), QString(), menu_kind::submenu},
    {u"menu_stock_request"_s, u"درخواست كالا"_s, u"menu_stock"_s, u"MENU_STOCK_REQUEST"_s, QString(), u"stock_request"_s, menu_kind::child},
    {u"menu_stock_request_ok"_s, u"تاييد درخواست كالا"_s, u"menu_stock"_s, u"MENU_STOCK_REQUEST_OK"_s, QString(), u"stock_request_ok"_s, menu_kind::child},
    {QString(), QString(), u"menu_stock"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_stock_control_request"_s, u"كنترل درخواست كالا"_s, u"menu_stock"_s, u"MENU_STOCK_CARBAR"_s, QString(), u"stock_control_request"_s, menu_kind::child},
    // The item master, which the stock side's base data opens, under the stock base-data right
    // that the invoice's item button asks too.
    {QString(), QString(), u"menu_stock"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_stock_part"_s, u"تعريف كالا"_s, u"menu_stock"_s, u"MENU_STOCK_BASE"_s, u"MENU_STOCK_PART"_s, u"stock_part"_s, menu_kind::child},
    {u"MENU_file"_s, u"اشخاص تجاري"_s, QString(), u"MENU_FILE"_s, QString(), QString(), menu_kind::submenu},
    {u"menu_file_real"_s, u"اشخاص حقيقي"_s, u"MENU_file"_s, u"MENU_FILE_REAL"_s, QString(), u"FILE_real"_s, menu_kind::child},
    {QString(), QString(), u"MENU_file"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_file_unreal"_s, u"اشخاص حقوقي"_s, u"MENU_file"_s, u"MENU_FILE_UNREAL"_s, QString(), u"FILE_unreal"_s, menu_kind::child},
    {QString(), QString(), u"MENU_file"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_file_collection"_s, u"مجموع اشخاص"_s, u"MENU_file"_s, u"MENU_FILE_COLLECTION"_s, QString(), u"file_collection"_s, menu_kind::child},
    {QString(), QString(), u"MENU_file"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"MENU_FILE_SETUP"_s, u"تنظيمات اشخاص تجاري"_s, u"MENU_file"_s, u"MENU_FILE_SETUP"_s, QString(), u"file_setup"_s, menu_kind::child},
    {QString(), QString(), u"MENU_file"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"MENU_FILE_BASE"_s, u"اطلاعات پايه اشخاص تجاري "_s, u"MENU_file"_s, u"MENU_FILE_BASE"_s, QString(), u"file_base"_s, menu_kind::child},
    {u"MENU_NAGAD"_s, u"نقدينگي"_s, QString(), u"MENU_NAGAD"_s, QString(), QString(), menu_kind::submenu},
    {u"menu_nagad_sodor_sanad"_s, u"صدور سند حسابداري"_s, u"MENU_NAGAD"_s, u"MENU_NAGAD_SODOR_SANAD"_s, QString(), u"nagad_sanad_generate"_s, menu_kind::child},
    {u"menu_monshi"_s, u"منشي"_s, QString(), u"MENU_MONSHI"_s, QString(), QString(), menu_kind::submenu},
    {u"menu_monshi_tel"_s, u"دفتر تلفن"_s, u"menu_monshi"_s, u"MENU_MONSHI_TEL"_s, QString(), u"monshi_tel"_s, menu_kind::child},
    {QString(), QString(), u"menu_monshi"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_monshi_rozaneh_in"_s, u"ثبت تماسهاي تلفني به شركت"_s, u"menu_monshi"_s, u"MENU_MONSHI_ROZANEH_IN"_s, QString(), u"monshi_rozaneh_in"_s, menu_kind::child},
    {u"menu_monshi_rozaneh_out"_s, u"ثبت تماسهاي تلفني از شركت"_s, u"menu_monshi"_s, u"MENU_MONSHI_ROZANEH_OUT"_s, QString(), u"monshi_rozaneh_out"_s, menu_kind::child},
    {QString(), QString(), u"menu_monshi"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_monshi_hozor"_s, u"ثبت مراجعات حضوري"_s, u"menu_monshi"_s, u"MENU_MONSHI_HOZOR"_s, QString(), u"monshi_hozor"_s, menu_kind::child},
    {u"menu_monshi_gharar"_s, u"ثبت قرارهاي ملاقات"_s, u"menu_monshi"_s, u"MENU_MONSHI_GHARAR"_s, QString(), u"monshi_gharar"_s, menu_kind::child},
    {QString(), QString(), u"menu_monshi"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_monshi_rozaneh_book"_s, u"دفتر منشي"_s, u"menu_monshi"_s, u"MENU_MONSHI_ROZANEH_BOOK"_s, QString(), u"monshi_rozaneh_book"_s, menu_kind::child},
    {QString(), QString(), u"menu_monshi"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_monshi_caller_id"_s, u"دفتر دستگاه Caller ID"_s, u"menu_monshi"_s, u"MENU_MONSHI_CALLER_ID"_s, QString(), u"monshi_caller_id"_s, menu_kind::child},
    {u"menu_amkan"_s, u"امكانات"_s, QString(), u"MENU_AMKAN"_s, QString(), QString(), menu_kind::submenu},
    {u"menu_company"_s, u"شركتها"_s, u"menu_amkan"_s, QString(), QString(), QString(), menu_kind::submenu},
    {u"menu_amkan_companys"_s, u"تعريف شركت"_s, u"menu_company"_s, u"MENU_AMKAN_COMPANYS"_s, QString(), u"company"_s, menu_kind::dialog},
    {QString(), QString(), u"menu_company"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_amkan_company_collection"_s, u"تعريف مجموع شركتها"_s, u"menu_company"_s, u"MENU_AMKAN_COMPANY_COLLECTION"_s, QString(), u"company_collection"_s, menu_kind::child},
    {u"menu_center"_s, u"مراكز"_s, u"menu_amkan"_s, QString(), QString(), QString(), menu_kind::submenu},
    {u"menu_amkan_centers"_s, u"تعريف مركز هزينه"_s, u"menu_center"_s, u"MENU_AMKAN_CENTERS"_s, QString(), u"center"_s, menu_kind::child},
    {QString(), QString(), u"menu_center"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_amkan_center_collection"_s, u"تعريف مجموع مراكز"_s, u"menu_center"_s, u"MENU_AMKAN_CENTER_COLLECTION"_s, QString(), u"center_collection"_s, menu_kind::child},
    {QString(), QString(), u"menu_center"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"MENU_AMKAN_CENTER_SETUP"_s, u"تنظيمات مراكز"_s, u"menu_center"_s, u"MENU_AMKAN_CENTER_SETUP"_s, QString(), u"center_setup"_s, menu_kind::child},
    {u"menu_projehs"_s, u"پروژه ها"_s, u"menu_amkan"_s, QString(), QString(), QString(), menu_kind::submenu},
    {u"menu_amkan_projeh"_s, u"تعريف پروژه"_s, u"menu_projehs"_s, u"MENU_AMKAN_PROJEH"_s, QString(), u"projeh"_s, menu_kind::child},
    {QString(), QString(), u"menu_projehs"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_amkan_projeh_collection"_s, u"تعريف مجموع پروژه ها"_s, u"menu_projehs"_s, u"MENU_AMKAN_PROJEH_COLLECTION"_s, QString(), u"projeh_collection"_s, menu_kind::child},
    {QString(), QString(), u"menu_projehs"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"MENU_AMKAN_PROJEH_SETUP"_s, u"تنظيمات پروژه ها"_s, u"menu_projehs"_s, u"MENU_AMKAN_PROJEH_SETUP"_s, QString(), u"projeh_setup"_s, menu_kind::child},
    {QString(), QString(), u"menu_amkan"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_amkan_carbar"_s, u"تعريف كاربر"_s, u"menu_amkan"_s, u"MENU_AMKAN_CARBAR"_s, QString(), u"carbar"_s, menu_kind::dialog},
    {QString(), QString(), u"menu_amkan"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_amkan_control_carbar"_s, u"كنترل كاربران"_s, u"menu_amkan"_s, u"MENU_AMKAN_CONTROL_CARBAR"_s, QString(), u"carbar_control"_s, menu_kind::child},
    {QString(), QString(), u"menu_amkan"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_amkan_company_change"_s, u"تغيير شركت فعال"_s, u"menu_amkan"_s, u"MENU_AMKAN_COMPANY_CHANGE"_s, QString(), u"company_change"_s, menu_kind::dialog},
    {u"menu_amkan_new_daftar"_s, u"تغيير سال مالي "_s, u"menu_amkan"_s, u"MENU_AMKAN_NEW_DAFTAR"_s, QString(), u"new_daftar"_s, menu_kind::dialog},
    {QString(), QString(), u"menu_amkan"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_amkan_new_year"_s, u"انتقال اطلاعات پايه"_s, u"menu_amkan"_s, u"MENU_AMKAN_NEW_YEAR"_s, QString(), QString(), menu_kind::submenu},
    {u"menu_amkan_new_year_daftar"_s, u"به سال مالي ديگر"_s, u"menu_amkan_new_year"_s, u"*"_s, QString(), u"new_year"_s, menu_kind::child},
    {QString(), QString(), u"menu_amkan_new_year"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_amkan_new_year_company"_s, u"به شركت فعال ديگر"_s, u"menu_amkan_new_year"_s, u"*"_s, QString(), u"new_year_company"_s, menu_kind::child},
    {QString(), QString(), u"menu_amkan_new_year"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_amkan_new_server"_s, u"به سرور ديگر"_s, u"menu_amkan_new_year"_s, u"*"_s, QString(), u"new_server"_s, menu_kind::child},
    {QString(), QString(), u"menu_amkan"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_amkan_backup"_s, u"ايجاد پشتيباني از اطلاعات"_s, u"menu_amkan"_s, u"MENU_AMKAN_BACKUP"_s, QString(), u"BACKUP_system"_s, menu_kind::dialog},
    {QString(), QString(), u"menu_amkan"_s, QString(), QString(), QString(), menu_kind::separator},
    {u"menu_amkan_tittle_report"_s, u"عنوان گزارشات"_s, u"menu_amkan"_s, u"MENU_AMKAN_TITTLE_REPORT"_s, QString(), u"tittle_report"_s, menu_kind::child},
    {u"end"_s, u"خـروج "_s, QString(), QString(), QString(), QString(), menu_kind::exit},
};
// clang-format on

}  // namespace

// Callers get the table itself, not a copy, so references and pointers to its rows stay good until
// the program ends. The table is a namespace-scope object filled at start-up, and the language
// sets no order between the start-up initialisers of different source files, so call this from
// code that runs after main has begun, not from another file's global initialiser.
const std::vector<menu_entry>& menu_catalogue() {
    // The order of the rows carries meaning: separators have neither name nor caption, so their
    // place among the rows of the same parent is all that tells where the line goes. Sorting or
    // filtering has to be done on a copy. Rows belong together by their parent field and not by
    // being neighbours: the separator after menu_sale_pish1 belongs to MENU_SALE, not to the
    // submenu just before it.
    return rows;
}

// Walks the rows from the top and returns the first whose name matches exactly. Names mix cases,
// so the text must be passed as the table spells it: "MENU_file" finds a top menu, while
// "menu_file" finds nothing. The pointer leads into the table itself; the caller must not delete
// it, and it stays good for the whole run.
const menu_entry* find_menu_entry(const QString& name) {
    // Separators are passed over by kind because they all carry an empty name; without that test
    // an empty search text would return the first separator under MENU_KHARID as if it were an
    // item. With it, an empty text ends in nullptr, since the other rows all have a name.
    for (const menu_entry& e : rows)
        if (e.kind != menu_kind::separator && e.name == name) return &e;
    // Reaching this point means no item has the name, a wrong letter case included, so callers
    // must test the pointer before they read a field through it.
    return nullptr;
}

// Flattens the table into the screen names, in row order and in the letter case of the rows. The
// kinds that open something are chosen by opens_screen(), so a new kind that opens a screen must
// be added there, or its names are missing from this list. Rights play no part: the list is the
// same for each user, whatever menu_item_allowed() would say.
std::vector<QString> menu_screen_names() {
    // The list is built afresh on each call and handed over by value, so a caller may sort or
    // change it without touching the table; one that needs it often should keep the result.
    std::vector<QString> out;
    // No name is filtered out as a duplicate here. If two rows come to open the same screen, its
    // name appears twice, and a caller that needs each name once has to see to it.
    for (const menu_entry& e : rows) {
        // Drops submenu heads, inert items, the exit item and separators. The test goes by kind
        // and not by whether the screen field is filled, so a screen name written into an inert
        // row would stay out of the list until the row's kind is changed as well.
        if (!e.opens_screen()) continue;
        // A by_setting row holds two names in one field, and either may be opened, so both are
        // listed: "sale_unfinal_number|sale_unfinal" gives sale_unfinal_number and then
        // sale_unfinal. A field without the bar passes through split as a single part, so
        // "sale_web" comes out unchanged. Skipping empty parts keeps a row with no screen, or a
        // stray bar at either end, from adding an empty name.
        for (const QString& s : e.screen.split(u'|', Qt::SkipEmptyParts)) out.push_back(s);
    }
    // For the present table the list starts with kharid_sanad, kharid_return_old and
    // kharid_request: the submenu head MENU_KHARID and the separators between them left nothing
    // behind.
    return out;
}

// Only names the items; looking for the file and hiding them is the caller's work. menu_company is
// a submenu head, so hiding it also takes menu_amkan_companys and menu_amkan_company_collection
// out of reach in the menu, while the other three are single dialog items under menu_amkan. The
// list takes no account of rights, which menu_item_allowed() tests on its own.
const std::vector<QString>& password_file_hidden_items() {
    // Each entry has to match a row's name exactly, as find_menu_entry() compares with letter
    // case. A misspelt entry would raise no error here; it would simply point at no item. The list
    // is static, so it is built on the first call and shared by the later ones.
    static const std::vector<QString> items = {u"menu_company"_s, u"menu_amkan_carbar"_s,
                                               u"menu_amkan_company_change"_s, u"menu_amkan_new_daftar"_s};
    // The reference stays valid after the call because the list lives until the program ends.
    return items;
}
