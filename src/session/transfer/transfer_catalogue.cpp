#include "session/transfer/transfer_catalogue.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace session::transfer {

namespace {

// Which screens offer a group or copy a table.
enum screens : unsigned { Y = 1, C = 2, S = 4, YC = Y | C, YCS = Y | C | S, CS = C | S };

unsigned bit(screen_kind s) {
    switch (s) {
        case screen_kind::year:
            return Y;
        case screen_kind::company:
            return C;
        case screen_kind::server:
            return S;
    }
    return 0;
}

struct step_row {
    unsigned on;
    table_step step;
};

struct group_row {
    QString key;
    unsigned offered;
    QString label;
    QString label_company;  // empty: as `label`
    QString label_server;   // empty: as `label_company`, else `label`
    std::vector<step_row> steps;
    bool blanks_item_names = false;
};

step_row t(unsigned on, const char* table) { return {on, {QString::fromLatin1(table), {}, {}, {}, false, {}}}; }

step_row zeroed(unsigned on, const char* table, QStringList columns, QStringList blanks = {}) {
    return {on, {QString::fromLatin1(table), {}, std::move(columns), std::move(blanks), false, {}}};
}

step_row sealed(unsigned on, const char* table, const char* column) {
    step_row r = t(on, table);
    r.step.sealed_columns = {QString::fromLatin1(column)};
    return r;
}

step_row filtered(unsigned on, const char* table, const char* column, QVector<int> values,
                  const char* column2 = nullptr, QVector<int> values2 = {}) {
    row_filter f{QString::fromLatin1(column), std::move(values),
                 column2 ? QString::fromLatin1(column2) : QString(), std::move(values2)};
    return {on, {QString::fromLatin1(table), std::move(f), {}, {}, false, {}}};
}

step_row pictures(unsigned on, QVector<int> kinds) { return filtered(on, "pictures", "no_sanad", std::move(kinds)); }

const QStringList item_running_columns = {QStringLiteral("last_kharid"), QStringLiteral("max_kharid"),
                                          QStringLiteral("last_sale"),   QStringLiteral("max_sale"),
                                          QStringLiteral("quantity"),    QStringLiteral("f_quantity")};

// The catalogue, in the order the screens offer it.
const std::vector<group_row>& catalogue() {
    static const std::vector<group_row> rows = [] {
        std::vector<group_row> g;
        auto add = [&](QString key, unsigned offered, QString label, std::vector<step_row> steps) {
            g.push_back({std::move(key), offered, std::move(label), QString(), QString(), std::move(steps)});
        };
        add(u"hasab_hasab"_s, YCS, u"حسابداري - تعريف حساب طبقه/گروه/كل/معين/تفصيلي"_s,
            {zeroed(YCS, "hasab_hasab", {u"debit"_s, u"credit"_s}), t(YCS, "hasab_moein_taf")});
        add(u"hasab_group_taf"_s, YCS, u"حسابداري - تعريف گروه تفصيلي"_s, {t(YCS, "hasab_group_taf")});
        add(u"hasab_collection_hasab"_s, YCS, u"حسابداري - تعريف مجموع حساب"_s,
            {t(YCS, "hasab_collection"), t(YCS, "hasab_nasbat")});
        add(u"hasab_talfig_hasab"_s, YCS, u"حسابداري - تعريف مجموع حساب تجميعي"_s, {t(YCS, "hasab_talfig")});
        add(u"hasab_moein_taf"_s, YCS, u"حسابداري - معينهاي مرتبط"_s, {t(YCS, "hasab_moein_taf")});
        add(u"hasab_setup"_s, YCS, u"حسابداري - تنظيمات حسابداري"_s,
            {t(YCS, "hasab_setup"), t(YC, "hasab_finding"), t(Y, "hasab_tayid")});
        add(u"bojeh_setup"_s, YCS, u"کنترلهاي مالي - تنظيمات کنترلهاي مالي"_s, {t(YCS, "bojeh_setup")});
        add(u"nagad_bank"_s, YCS, u"نقدينگي - تعريف بانك/صندوق"_s, {t(YCS, "nagad_bank"), t(YCS, "nagad_bank_person")});
        add(u"nagad_check_box"_s, YCS, u"نقدينگي - تعريف دسته چک"_s, {t(YCS, "nagad_check_box")});
        add(u"nagad_setup"_s, YCS, u"نقدينگي - تنظيمات نقدينگي"_s,
            {t(YCS, "nagad_setup"), t(YC, "nagad_control_pos"), t(YC, "nagad_control_center"),
             t(Y, "nagad_control_tankhah")});
        add(u"file_person"_s, YCS, u"اشخاص - تعريف اشخاص حقيقي/حقوقي"_s,
            {t(YCS, "file_person"), t(YCS, "file_person_tel"), t(YCS, "file_person_member"), t(YC, "file_person_part"),
             t(YCS, "file_shakhes"), t(YCS, "file_setup"), filtered(YC, "pictures", "no_sanad", {6}, "radif", {1, 2}),
             filtered(YC, "pictures", "no_sanad", {7}, "radif", {1, 2}), filtered(YC, "data_public", "no_sanad", {12, 13}),
             pictures(YC, {70, 71})});
        add(u"file_collection"_s, YCS, u"اشخاص - تعريف مجموع اشخاص"_s, {t(YCS, "file_collection")});
        add(u"stock_stock"_s, YCS, u"انبارداري - تعريف انبار"_s, {t(YCS, "stock_stock")});
        add(u"stock_part"_s, YCS, u"انبارداري - تعريف كالا"_s,
            {zeroed(YCS, "stock_part", item_running_columns, {u"name1"_s}), t(YCS, "stock_part_similar"),
             t(YCS, "stock_part_place"), t(YC, "stock_part_shakhes")});
        g.back().blanks_item_names = true;
        add(u"stock_product"_s, YCS, u"انبارداري - تعريف محصول"_s, {t(YCS, "stock_product")});
        add(u"stock_part_mix"_s, YCS, u"انبارداري - مجموع كالا"_s, {t(YCS, "stock_part_mix")});
        add(u"stock_request_person"_s, YCS, u"انبارداري - درخواست و تاييد كنندگان كالا"_s,
            {t(YCS, "stock_request_person")});
        add(u"stock_setup"_s, YCS, u"انبارداري - تنظيمات انبارداري"_s,
            {t(YCS, "stock_setup"), t(YCS, "anbar_setup"), t(YCS, "stock_in_out"), t(YC, "stock_control_request"),
             t(YC, "stock_control_anbar")});
        add(u"kharid_add_menus"_s, YCS, u"خريد - كسورات و اضافات"_s, {t(YCS, "sale_add_menus")});
        add(u"kharid_agent"_s, YCS, u"خريد - تعريف نماينده خريد"_s,
            {filtered(Y, "sale_agent", "no_sanad", {2}), t(CS, "sale_agent")});
        add(u"kharid_request"_s, YCS, u"خريد - درخواست و تاييد كنندگان خريد كالا"_s, {t(YCS, "kharid_request_person")});
        add(u"kharid_setup"_s, YCS, u"خريد - تنظيمات سيستم خريد"_s,
            {t(YCS, "kharid_setup"), t(YC, "kharid_control_request")});
        add(u"sale_pas_person"_s, YC, u"فروش - ليست سرويسکارها"_s, {t(YC, "sale_pas_person")});
        add(u"sale_masir"_s, YC, u"فروش - مسيرهاي بازاريابي"_s, {t(YC, "sale_masir")});
        add(u"sale_visit"_s, YCS, u"فروش - تعريف نماينده / ويزيتور فروش"_s,
            {filtered(Y, "sale_visitor", "no_sanad", {1}), t(CS, "sale_visitor")});
        add(u"sale_price"_s, YC, u"فروش - تعريف اعلاميه فروش محصولات"_s, {t(YC, "sale_price"), t(YC, "sale_price_base")});
        add(u"sale_takhfif"_s, YC, u"فروش - تعريف تخفيفات فروش"_s, {t(YC, "sale_takhfif")});
        add(u"sale_porsant"_s, YCS, u"فروش - نحوه محاسبه پورسانت فروش"_s,
            {t(YCS, "sale_porsant"), t(YCS, "sale_porsant_radif"), t(YC, "sale_porsant_matrix"), t(YC, "sale_porsant2"),
             t(YC, "sale_porsant2_radif")});
        g.back().label_server = u"فروش - تعريف نحوه پورسانت فروش"_s;
        add(u"bojeh_stock"_s, YC, u"فروش - تعريف اهداف فروش"_s, {t(YC, "bojeh_stock")});
        add(u"sale_setup"_s, YCS, u"فروش - تنظيمات سيستم فروش"_s,
            {sealed(YCS, "sale_setup", "private_key"), t(YC, "sale_control_bazar"), t(YC, "sale_control_center"),
             t(YC, "sale_control_atabar")});
        add(u"amval_cart"_s, YCS, u"اموال - ليست شاخص اموال"_s, {t(YCS, "amval_shakhas")});
        add(u"amval_moein"_s, YCS, u"اموال - ليست معين اموال"_s, {t(YCS, "amval_moein")});
        add(u"amval_setup"_s, YCS, u"اموال - تنظيمات سيستم اموال"_s, {t(YCS, "amval_setup")});
        add(u"tolid_product"_s, YCS, u"توليد - ليست محصولات"_s,
            {t(YCS, "tolid_product"), t(YCS, "tolid_product_mavad"), t(YCS, "tolid_product_expense")});
        add(u"tolid_machine"_s, YCS, u"توليد - ليست ماشينهاي توليد"_s, {t(YCS, "tolid_machine")});
        add(u"tolid_expense"_s, YCS, u"توليد - ليست هزينه هاي توليد"_s, {t(YCS, "tolid_expense")});
        add(u"tolid_product_period"_s, YCS, u"توليد - زمان سنجي مراحل توليد"_s, {t(YCS, "tolid_product_period")});
        add(u"tolid_center_mali"_s, Y, u"توليد - ليست مراکز توليدي و مالي و اداري"_s,
            {filtered(Y, "center_list_tolid", "no", {3, 4})});
        add(u"tolid_cloth_dokht_riz"_s, YCS, u"توليد - ريز فرايندهاي دوخت"_s, {t(YCS, "tolid_cloth_dokht_riz")});
        add(u"person_person"_s, YCS, u"پرسنلي - اطلاعات پرسنلي و حقوقي"_s,
            {zeroed(YCS, "person_person", {u"carcard"_s}), t(YC, "person_collection"), t(YCS, "person_person_adding"),
             t(YCS, "person_person_menus"), t(YCS, "person_person_shakhes"), pictures(YCS, {37}), pictures(YCS, {38})});
        add(u"person_ahkam"_s, YCS, u"پرسنلي - اطلاعات احکام پرسنلي"_s,
            {t(YCS, "person_ahkam_new"), t(YCS, "person_ahkam_new_adding"), t(YCS, "person_ahkam_new_menus"),
             pictures(YCS, {65})});
        add(u"person_takmil"_s, YCS, u"پرسنلي - اطلاعات پرسنلي تكميلي"_s,
            {t(YCS, "person_educ"), t(YCS, "person_olad"), t(YCS, "person_amozesh"), t(YCS, "person_astakh"),
             pictures(YC, {61, 62, 63, 64, 65, 69})});
        add(u"person_base"_s, YCS, u"پرسنلي - اطلاعات پايه"_s,
            {t(YCS, "person_add_work"), t(YCS, "person_adding"), t(YCS, "person_menus"), t(YCS, "person_bimeh"),
             t(YCS, "person_bimeh_shoab"), t(YCS, "person_maliat"), t(YCS, "person_maliat_radif"),
             t(YCS, "person_maliat_shoab"), t(YCS, "person_shift"), t(YCS, "person_no_astakh"),
             t(YCS, "person_no_astakh_add"), t(YCS, "person_pos"), t(CS, "person_adding_public"),
             t(C, "person_menus_public"), t(YCS, "person_payman")});
        add(u"person_vam"_s, C, u"پرسنلي - پرونده دريافت وام"_s, {t(C, "person_vam")});
        add(u"person_setup"_s, YCS, u"پرسنلي - تنظيمات سيستم پرسنلي"_s,
            {t(YCS, "person_setup"), t(YCS, "person_iran_nara"), t(YC, "person_paliz_afzar"), t(YC, "person_sanat"),
             t(YC, "person_excel"), t(YCS, "person_bimeh_old")});
        add(u"dabir_person"_s, YCS, u"اتوماسيون و دبيرخانه - اطلاعات پايه"_s, {t(YCS, "dabir_person")});
        g.back().label_company = u"دبيرخانه - طرف مكاتبات داخلي و تجاري"_s;
        add(u"dabir_setup"_s, YCS, u"اتوماسيون و دبيرخانه - تنظيمات سيستم دبيرخانه"_s,
            {t(YCS, "dabir_setup"), t(YC, "dabir_adari"), t(YC, "dabir_adari_radif"), t(YC, "dabir_adari_vahead"),
             t(YC, "dabir_adari_sanad"), t(YC, "dabir_auto_chart")});
        g.back().label_server = u"دبيرخانه - تنظيمات سيستم دبيرخانه"_s;
        add(u"gharar_sanad"_s, C, u"قراردادها - کليه اطلاعات قراردادها"_s,
            {t(C, "gharar_sanad"), t(C, "gharar_sanad_money"), t(C, "gharar_sanad_part")});
        // The list of companies, company groups and users go only into another fiscal year: the
        // server screen would list them without copying anything, so it does not offer them.
        add(u"company"_s, Y, u"شركت - ليست شركتها"_s, {{Y, {u"company"_s, {}, {}, {}, true, {}}}});
        add(u"company_collection"_s, Y, u"شركت - ليست مجموع شركتها"_s, {t(Y, "company_collection")});
        add(u"center"_s, YCS, u"مركز هزينه - ليست مراكز هزينه"_s, {t(YCS, "center")});
        add(u"center_collection"_s, YCS, u"مركز هزينه - ليست مجموع مراكز"_s, {t(YCS, "center_collection")});
        add(u"projeh"_s, YCS, u"پروژه - ليست پروژه ها"_s, {t(YCS, "projeh")});
        add(u"projeh_collection"_s, YCS, u"پروژه - ليست مجموع پروژه ها"_s, {t(YCS, "projeh_collection")});
        add(u"carbar"_s, Y, u"كاربر - ليست كاربران"_s,
            {sealed(Y, "carbar", "mail_pass_word"), t(Y, "carbar_report"), t(Y, "carbar_report_select")});
        add(u"base"_s, YCS, u"اطلاعات تكميلي بمانند طبقه بندي & گروه بندي & محل ارجاع & كشور سازنده و 000000"_s,
            {t(YCS, "list_desc"), t(YCS, "list_group"), t(YC, "printer_driver"), t(YC, "tittle_report"),
             sealed(C, "mail_setup", "pass_word"), sealed(YC, "sms_setup", "password1"), t(YC, "fax_setup"),
             sealed(Y, "mail_setup", "pass_word"), t(Y, "control_request")});
        return g;
    }();
    return rows;
}

QString label_on(const group_row& g, screen_kind s) {
    if (s == screen_kind::year) return g.label;
    if (s == screen_kind::server && !g.label_server.isEmpty()) return g.label_server;
    return g.label_company.isEmpty() ? g.label : g.label_company;
}

std::vector<transfer_group> build(screen_kind s) {
    std::vector<transfer_group> out;
    for (const group_row& g : catalogue()) {
        if (!(g.offered & bit(s))) continue;
        transfer_group x{g.key, label_on(g, s), {}, g.blanks_item_names};
        for (const step_row& r : g.steps)
            if (r.on & bit(s)) x.steps.push_back(r.step);
        out.push_back(std::move(x));
    }
    return out;
}

}  // namespace

const std::vector<transfer_group>& offered_groups(screen_kind screen) {
    static const std::vector<transfer_group> year = build(screen_kind::year);
    static const std::vector<transfer_group> company = build(screen_kind::company);
    static const std::vector<transfer_group> server = build(screen_kind::server);
    switch (screen) {
        case screen_kind::year:
            return year;
        case screen_kind::company:
            return company;
        case screen_kind::server:
            break;
    }
    return server;
}

const transfer_group* find_group(screen_kind screen, const QString& key) {
    const QString k = key.trimmed();
    for (const transfer_group& g : offered_groups(screen))
        if (g.key == k) return &g;
    return nullptr;
}

QStringList catalogue_tables() {
    QStringList out;
    QSet<QString> seen;
    for (const group_row& g : catalogue())
        for (const step_row& r : g.steps) {
            const QString n = r.step.table.toLower();
            if (!seen.contains(n)) out << n;
            seen.insert(n);
        }
    return out;
}

}  // namespace session::transfer
