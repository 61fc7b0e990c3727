/*
 * Holds the report menus of the two launchers and merges in the leaves that are added at start-up.
 * Each side has a typed tree, constant once built, and a working copy kept beside a log of its
 * added leaves. An addition is logged and its whole group is then rebuilt from the typed leaves
 * and the logged ones, so a leaf may name a neighbour that arrives later. The lookups and the tree
 * accessors read the working copy and hand out references and pointers into it, so additions have
 * to be over before a caller keeps one.
 */
#include "reports/report_trees.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The leaves typed here; the described reports add their own at registration.
const std::vector<report_group>& fixed_sale_tree() {
    // The first text of a group is its key, the second the caption shown. add_report_leaf matches
    // the key, so a leaf meant for the group captioned "تخفيفات و عوارض" must name "تخفيفات";
    // given the caption instead, it would open a second group at the end. The group "ارزش انبار"
    // is typed without leaves and stays in the tree even when none is added.
    static const std::vector<report_group> groups = {
        {u"دفاتر"_s, u"دفاتر"_s,
         {
             {u"دفتر فاكتور فروش"_s, u"sale_book"_s},
             {u"ليست قيمت فروش / آخرين فروش / آخرين خريد"_s, u"sale_list_price"_s},
             {u"خلاصه اسناد"_s, u"sale_detail_sanad"_s},
             {u"كاردكس فروش كالا"_s, u"sale_cardex_part"_s},
             {u"ليست اسناد"_s, u"sale_sanad_hasab"_s},
             {u"گزارش سه ماهه فروش"_s, u"sale_part_month"_s},
             {u"سامانه موديان"_s, u"sale_book_maliat"_s},
             {u"مغايرت سامانه موديان"_s, u"sale_samaneh_moghayer"_s},
         }},
        {u"ارزش انبار"_s, u"ارزش انبار"_s, {}},
        {u"دوره اي"_s, u"دوره اي"_s,
         {
             {u"فروش دوره اي كالاها"_s, u"sale_turn_part"_s},
             {u"فروش دوره اي انبارها"_s, u"sale_turn_stock"_s},
             {u"فروش دوره اي به اشخاص"_s, u"sale_turn_person"_s},
             {u"فروش دوره اي مراكز فروش"_s, u"sale_turn_center"_s},
         }},
        {u"تخفيفات"_s, u"تخفيفات و عوارض"_s,
         {
             {u"گزارش عوارض"_s, u"sale_pay_add_menus"_s},
             {u"آناليز تخفيفات فروش"_s, u"sale_book_takhfif"_s},
             {u"آناليز ارزش افزوده"_s, u"sale_book_arzesh"_s},
         }},
        {u"مقايسه"_s, u"مقايسه"_s,
         {
             {u"مقايسه فروش ماهيانه كالاها"_s, u"sale_scale_month"_s},
             {u"مقايسه فروش ماهيانه مراكز"_s, u"sale_scale_month_center"_s},
             {u"مقايسه فروش ماهيانه اشخاص"_s, u"sale_scale_month_person"_s},
         }},
        {u"اشخاص"_s, u"اشخاص"_s,
         {
             {u"گزارش ريز فروش به اشخاص"_s, u"sale_person_gardesh"_s},
             {u"گزارش تحليلي فروش به اشخاص"_s, u"sale_person_gardesh_tahlil"_s},
             {u"گزارش تفصيلي فروش به اشخاص"_s, u"sale_person_gardesh_tafsili"_s},
         }},
        {u"سود و زيان"_s, u"سود و زيان"_s,
         {
             {u"سود و زيان بريز فاكتور"_s, u"sale_sood_factor"_s},
             {u"سود و زيان بريز خريداران"_s, u"sale_sood_person"_s},
             {u"سود و زيان بريز كالاها"_s, u"sale_sood_part"_s},
             {u"سود و زيان ماهيانه"_s, u"sale_sood_month"_s},
             {u"سود و زيان بريز استانها"_s, u"sale_sood_ostan"_s},
             {u"سود و زيان بريز شهرها"_s, u"sale_sood_city"_s},
             {u"سود و زيان بريز نماينده / ويزيتور"_s, u"sale_sood_agent"_s},
             {u"سود و زيان بريز مراكز فروش"_s, u"sale_sood_center"_s},
         }},
        {u"پورسانت"_s, u"پورسانت"_s,
         {
             {u"پورسانت فاكتورهاي فروش"_s, u"sale_porsant_factor"_s},
             {u"پورسانت فاكتورهاي فروش بتفكيك نماينده فروش"_s, u"sale_porsant_person"_s},
             {u"مقايسه پورسانت نماينده هاي فروش"_s, u"sale_porsant_person_scale"_s},
             {u"پورسانت فاكتورهاي فروش بتفكيك مراكز فروش"_s, u"sale_porsant_center"_s},
             {u"مقايسه پورسانت مراكز فروش"_s, u"sale_porsant_scale_center"_s},
             {u"برگشت پورسانت فروش"_s, u"sale_porsant_return"_s},
             {u"مقايسه پورسانت مديران فروش"_s, u"sale_porsant_person_collection"_s},
         }},
        {u"حسابداري فروش"_s, u"حسابداري فروش"_s,
         {
             {u"حسابداري اشخاص"_s, u"sale_hasab_person"_s},
             {u"تحليلي اعتبار اشخاص"_s, u"sale_atabar_person"_s},
             {u"تحليلي اعتبار نماينده هاي فروش"_s, u"sale_atabar_person_sale"_s},
             {u"فاكتورهاي تسويه نشده"_s, u"sale_hasab_factor"_s},
             {u"ليست بدهكاران"_s, u"sale_hasab_debit"_s},
             {u"تسويه فاكتورهاي فروش"_s, u"sale_hasab_money_ok"_s},
             {u"فاكتورهاي مرجوعي"_s, u"sale_hasab_return"_s},
             {u"دريافت و پرداخت خريداران"_s, u"sale_hasab_sorat"_s},
             {u"ثبت کسورات قانوني"_s, u"sale_hasab_menus"_s},
             {u"گزارش دريافت کسورات قانوني"_s, u"sale_hasab_menus_Pay"_s},
         }},
        {u"راس گيري"_s, u"راس گيري"_s,
         {
             {u"راس فاکتورهاي فروش"_s, u"sale_ras_factor"_s},
         }},
        {u"ارز خارجي"_s, u"ارز خارجي"_s,
         {
             {u"دفتر فروشهاي ارزي"_s, u"sale_book_dollar"_s},
             {u"ليست بدهکاران ارزي"_s, u"sale_hasab_debit_dollar"_s},
         }},
        {u"قراردادها"_s, u"قراردادها"_s,
         {
             {u"گزارش ريز فروش براي قراردادهاي فروش"_s, u"sale_gharar_gardesh"_s},
             {u"گزارش تحليلي فروش براي قراردادهاي فروش"_s, u"sale_gharar_tahlil"_s},
         }},
        {u"تاريخ اعتبار"_s, u"تاريخ اعتبار"_s,
         {
             {u"فروش دوره اي كالاها با تاريخ اعتبار"_s, u"sale_turn_part_expire"_s},
             {u"دفتر فروش با تاريخ اعتبار"_s, u"sale_book_expire"_s},
         }},
        {u"مشخصه"_s, u"مشخصه"_s,
         {
             {u"دفتر فروش مشخصه"_s, u"sale_book_dish"_s},
             {u"فروش دوره اي كالاها مشخصه"_s, u"sale_dish_turn_part"_s},
         }},
        {u"بين المللي"_s, u"بين المللي"_s,
         {
             {u"دفتر كد بين المللي"_s, u"sale_book_latin"_s},
         }},
        {u"شماره سريال"_s, u"شماره سريال"_s,
         {
             {u"دفتر فروش با شماره سريال"_s, u"sale_book_serial"_s},
         }},
        {u"برنامه ريزي"_s, u"برنامه ريزي"_s,
         {
             {u"کنترل اهداف فروش"_s, u"sale_bojeh_part"_s},
             {u"كنترل في فروش"_s, u"sale_bojeh_scale"_s},
         }},
        {u"اطلاعات بازاريابي"_s, u"اطلاعات بازاريابي"_s,
         {
             {u"دفتر اطلاعات بازاريابي"_s, u"sale_bazar_book"_s},
             {u"تحليلي عملكرد بازاريابها"_s, u"sale_bazar_tahlil"_s},
             {u"برنامه روزانه بازاريابها"_s, u"sale_bazar_daily"_s},
             {u"پيگيريهاي انجام نشده"_s, u"sale_bazar_paygir"_s},
             {u"تحليلي مقايسه ماهيانه"_s, u"sale_bazar_tahlil_month"_s},
             {u"دفتر پيش فاكتور فروش"_s, u"sale_book_pish"_s},
         }},
        {u"خدمات و پشتيباني"_s, u"خدمات و پشتيباني"_s,
         {
             {u"دفتر خدمات"_s, u"sale_book_pas"_s},
             {u"دفتر درخواست خدمات"_s, u"sale_book_pas_request"_s},
             {u"برنامه روزانه خدمات"_s, u"sale_book_pas_doreh"_s},
         }},
        {u"امتياز"_s, u"امتياز"_s,
         {
             {u"امتياز بتفكيك فاكتور فروش"_s, u"sale_amtiyaz_factor"_s},
             {u"امتياز بتفكيك نماينده فروش"_s, u"sale_amtiyaz_visitor"_s},
             {u"امتياز بتفكيك خريدار"_s, u"sale_amtiyaz_person"_s},
         }},
        {u"مراكز"_s, u"مراكز"_s,
         {
             {u"گزارش ريز فروش كالاهاي موجود در مراكز"_s, u"sale_center_gardesh"_s},
             {u"گزارش تحليلي فروش كالاهاي موجود در مراكز"_s, u"sale_center_tahlil"_s},
         }},
        {u"پروژه ها"_s, u"پروژه ها"_s,
         {
             {u"گزارش ريز فروش كالاهاي موجود در پروژه ها"_s, u"sale_projeh_gardesh"_s},
             {u"گزارش تحليلي فروش كالاهاي موجود در پروژه ها"_s, u"sale_projeh_tahlil"_s},
             {u"گزارش ويژه پروژه ها"_s, u"sale_projeh_vigeh"_s},
         }},
    };
    return groups;
}

const std::vector<report_group>& fixed_kharid_tree() {
    // Captions need to be unique within a side only: "خلاصه اسناد" stands in both trees and opens
    // sale_detail_sanad in one and kharid_detail_sanad here, which is why each lookup takes the
    // side. A screen's prefix does not tell its side either, as the three leaves under "تداركات"
    // open stock_ screens.
    static const std::vector<report_group> groups = {
        {u"دفاتر"_s, u"دفاتر"_s,
         {
             {u"دفتر فاكتور خريد"_s, u"kharid_book"_s},
             {u"ليست قيمت فروش / آخرين فروش / آخرين خريد"_s, u"kharid_list_price"_s},
             {u"خلاصه اسناد"_s, u"kharid_detail_sanad"_s},
             {u"كاردكس خريد كالا"_s, u"kharid_cardex_part"_s},
             {u"ليست اسناد"_s, u"kharid_sanad_hasab"_s},
             {u"گزارش سه ماهه خريد"_s, u"kharid_part_month"_s},
         }},
        {u"دوره اي"_s, u"دوره اي"_s,
         {
             {u"خريد دوره اي كالاها"_s, u"kharid_turn_part"_s},
             {u"خريد دوره اي انبارها"_s, u"kharid_turn_stock"_s},
             {u"خريد دوره اي از اشخاص"_s, u"kharid_turn_person"_s},
         }},
        {u"گزارش عوارض"_s, u"گزارش عوارض"_s,
         {
             {u"آناليز ارزش افزوده"_s, u"kharid_book_arzesh"_s},
             {u"گزارش كسور و اضافات"_s, u"kharid_pay_add_menus"_s},
         }},
        {u"مراكز"_s, u"مراكز"_s,
         {
             {u"گزارش ريز خريد براي مراكز"_s, u"kharid_center_gardesh"_s},
             {u"گزارش تحليلي خريد براي مراكز"_s, u"kharid_center_tahlil"_s},
         }},
        {u"پروژه ها"_s, u"پروژه ها"_s,
         {
             {u"گزارش ريز خريد براي پروژه ها"_s, u"kharid_projeh_gardesh"_s},
             {u"گزارش تحليلي خريد براي پروژه ها"_s, u"kharid_projeh_tahlil"_s},
         }},
        {u"مقايسه"_s, u"مقايسه"_s,
         {
             {u"مقايسه خريد ماهيانه كالاها"_s, u"kharid_scale_month"_s},
         }},
        {u"اشخاص"_s, u"اشخاص"_s,
         {
             {u"گزارش ريز خريد از اشخاص"_s, u"kharid_person_gardesh"_s},
             {u"گزارش تحليلي خريد از اشخاص"_s, u"kharid_person_gardesh_tahlil"_s},
             {u"گزارش تفصيلي خريد از اشخاص"_s, u"kharid_person_gardesh_tafsili"_s},
         }},
        {u"حسابداري خريد"_s, u"حسابداري خريد"_s,
         {
             {u"حسابداري اشخاص"_s, u"kharid_hasab_person"_s},
             {u"ليست بستانكاران"_s, u"kharid_hasab_credit"_s},
             {u"تسويه فاكتورهاي خريد"_s, u"kharid_hasab_money_ok"_s},
             {u"ثبت کسورات قانوني"_s, u"kharid_hasab_menus"_s},
         }},
        {u"راس گيري"_s, u"راس گيري"_s,
         {
             {u"راس فاکتورهاي خريد"_s, u"kharid_ras_factor"_s},
         }},
        {u"ارز خارجي"_s, u"ارز خارجي"_s,
         {
             {u"دفتر خريدهاي ارزي"_s, u"kharid_book_dollar"_s},
             {u"ليست بستانکاران ارزي"_s, u"kharid_hasab_credit_dollar"_s},
         }},
        {u"قراردادها"_s, u"قراردادها"_s,
         {
             {u"گزارش ريز خريد براي قراردادها"_s, u"kharid_gharar_gardesh"_s},
             {u"گزارش تحليلي خريد براي قراردادها"_s, u"kharid_gharar_tahlil"_s},
         }},
        {u"تاريخ اعتبار"_s, u"تاريخ اعتبار"_s,
         {
             {u"خريد دوره اي كالاها با تاريخ اعتبار"_s, u"kharid_turn_part_expire"_s},
             {u"دفتر خريد با تاريخ اعتبار"_s, u"kharid_book_expire"_s},
         }},
        {u"تداركات"_s, u"تداركات"_s,
         {
             {u"حداقل موجودي"_s, u"stock_min_stk"_s},
             {u"حداكثر موجودي"_s, u"stock_max_stk"_s},
             {u"نقطه سفارش"_s, u"stock_limit_stk"_s},
         }},
        {u"مشخصه"_s, u"مشخصه"_s,
         {
             {u"دفتر خريد مشخصه"_s, u"kharid_book_dish"_s},
             {u"خريد دوره اي كالاها مشخصه"_s, u"kharid_dish_turn_part"_s},
         }},
        {u"شماره سريال"_s, u"شماره سريال"_s,
         {
             {u"دفتر خريد با شماره سريال"_s, u"kharid_book_serial"_s},
         }},
        {u"برنامه ريزي"_s, u"برنامه ريزي"_s,
         {
             {u"پيش بيني خريد"_s, u"kharid_bojeh"_s},
         }},
    };
    return groups;
}

// A leaf a described report adds, and the caption of the leaf it stands before (empty: last).
struct added_leaf {
    // The key of the target group, not its caption.
    QString group;
    report_entry entry;
    // Looked up among the leaves of the same group only; a caption from another group counts as
    // not found and sends the leaf to the end.
    QString before;
};

// What one side shows and what it was told to add. The log has to be kept because the finished
// groups no longer tell which neighbour a leaf asked for, and a later addition may need that to
// move an earlier leaf.
struct side_tree {
    std::vector<report_group> groups;
    // In order of arrival, for all groups of the side together; this order settles ties between
    // leaves that ask for the same place.
    std::vector<added_leaf> added;
};

side_tree& tree_of(report_side side) {
    // Both working trees are copied from the typed ones at the first call, whichever side it asks
    // for. Being copies, they can be rebuilt while the typed lists stay as the starting point of
    // each rebuild.
    static side_tree sale{fixed_sale_tree(), {}}, kharid{fixed_kharid_tree(), {}};
    return side == report_side::sale ? sale : kharid;
}

// The group's typed leaves with the added ones placed: each before the leaf it names, once that
// leaf stands in the group (an added leaf may name another added one); those naming none, and
// at last those naming a leaf the group lacks, at the end, in the order they were added.
std::vector<report_entry> placed(std::vector<report_entry> leaves, std::vector<added_leaf> pending) {
    // Holds `leaves` by reference, so each search sees the leaves inserted in earlier rounds; that
    // is what lets one added leaf stand before another.
    auto at = [&leaves](const QString& caption) {
        return std::find_if(leaves.begin(), leaves.end(), [&](const report_entry& e) { return e.caption == caption; });
    };
    // Each round places one leaf and removes it from `pending`, so the loop ends even when two
    // leaves name each other. With leaves A, B and pending X before Y, Y before B, Z before
    // nothing: X has to wait, Y goes in first (A, Y, B), then X (A, X, Y, B), then Z at the end
    // (A, X, Y, B, Z).
    while (!pending.empty()) {
        // The search restarts from the front each round, so the earliest leaf that can be placed
        // goes first. Two leaves that both name B keep their order: X1 gives A, X1, B and X2 then
        // gives A, X1, X2, B.
        auto next = std::find_if(pending.begin(), pending.end(),
                                 [&](const added_leaf& a) { return !a.before.isEmpty() && at(a.before) != leaves.end(); });
        if (next != pending.end()) {
            leaves.insert(at(next->before), next->entry);
        } else {
            // Reached when no waiting leaf finds its neighbour. Leaves without a neighbour go to
            // the end before those whose neighbour is absent, since one of them may be the very
            // leaf another is waiting for.
            next = std::find_if(pending.begin(), pending.end(), [](const added_leaf& a) { return a.before.isEmpty(); });
            // Now each waiting leaf names one that is not there. The oldest goes to the end and
            // the search starts again, so a leaf waiting for that one can still be put before it:
            // with P before a missing Q and R before P, P is appended and R then lands in front of
            // it.
            if (next == pending.end()) next = pending.begin();
            leaves.push_back(next->entry);
        }
        // Erasing shifts the later entries and makes `next` invalid, so it comes after the entry
        // has been copied into `leaves`, and the next round searches afresh.
        pending.erase(next);
    }
    return leaves;
}

}  // namespace

const std::vector<report_group>& sale_report_tree() { return tree_of(report_side::sale).groups; }
const std::vector<report_group>& kharid_report_tree() { return tree_of(report_side::kharid).groups; }

// The reference is to the working tree itself, not to a snapshot: a later add_report_leaf changes
// what it shows, and iterators or element references taken from it may no longer hold.
const std::vector<report_group>& report_tree(report_side side) { return tree_of(side).groups; }

// Rebuilds the one group from scratch instead of inserting into its current list. If X is added
// before a still unknown Y, it first goes to the end (A, B, X); when Y is then added before B, the
// rebuild gives A, X, Y, B.
void add_report_leaf(report_side side, const QString& group, const report_entry& entry, const QString& before) {
    // The caption is looked for on the whole side, not just in `group`, and before anything is
    // logged. The first holder wins: a second entry with the same caption is dropped along with
    // its screen, even when it names another group.
    if (find_report(side, entry.caption)) return;
    side_tree& tree = tree_of(side);
    tree.added.push_back({group, entry, before});
    std::vector<added_leaf> pending;
    // The new leaf is already in the log, so it is collected here together with the earlier ones
    // of its group, in order of arrival.
    for (const added_leaf& a : tree.added)
        if (a.group == group) pending.push_back(a);
    // Starts from the typed tree, not from tree.groups, whose lists already contain the earlier
    // additions; those would otherwise appear twice.
    const std::vector<report_group>& fixed = side == report_side::sale ? fixed_sale_tree() : fixed_kharid_tree();
    const auto typed = std::find_if(fixed.begin(), fixed.end(), [&](const report_group& g) { return g.key == group; });
    // A group that was itself created by an addition has no typed leaves, so its list is built
    // from the log alone. The typed list is passed by value and stays as it was.
    std::vector<report_entry> leaves = placed(typed == fixed.end() ? std::vector<report_entry>{} : typed->reports, pending);
    for (report_group& g : tree.groups)
        if (g.key == group) {
            // `leaves` is moved from here, so the return below has to follow at once; going on
            // would reach the push_back with an emptied list.
            g.reports = std::move(leaves);
            return;
        }
    // Reached by the first leaf of a group the side lacks. Only a key is given, so it serves as
    // the caption too; further leaves for that key find the group in the loop above. Growing the
    // vector may relocate all groups of the side.
    tree.groups.push_back({group, group, std::move(leaves)});
}

// Compares character by character, with no folding of letter forms. The typed captions use both
// the Arabic and the Persian kaf, as in "ليست بدهكاران" and "ليست بدهکاران ارزي", so a caption
// that looks the same but has the other letter is not found. The pointer leads into the working
// tree and may dangle after the next add_report_leaf.
const report_entry* find_report(report_side side, const QString& caption) {
    for (const report_group& g : report_tree(side))
        for (const report_entry& r : g.reports)
            if (r.caption == caption) return &r;
    return nullptr;
}

// As in tree_of, whatever is not the sale side counts as kharid, here and in launcher_code.
QString launcher_area(report_side side) { return side == report_side::sale ? u"sale"_s : u"kharid"_s; }
QString launcher_code(report_side side) { return side == report_side::sale ? u"ZAVLIN"_s : u"KHARID"_s; }

}  // namespace reports
