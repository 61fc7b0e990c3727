/*
 * Pairs a fixed table of list editors with a check of the user's stored rights; the caption text
 * alone links the two, so rewording a caption changes which right it needs.
 */
#include "masterdata/persons/person_base_rights.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace masterdata::persons {

// The table is built on the first call and every caller shares that one constant copy, so the
// returned reference stays valid.
const std::vector<base_entry>& base_entries() {
    static const std::vector<base_entry> entries{
        {QStringLiteral("تعريف عنوانهاي شغلي"), QStringLiteral("list_onvan_file"), 5},
        {QStringLiteral("تعريف سمت کارکنان"), QStringLiteral("list_samat_file"), 13},
        {QStringLiteral("تعريف مکانهاي سازمان"), QStringLiteral("list_mahal_file"), 12},
        {QStringLiteral("تعريف طبقه بندي"), QStringLiteral("list_tabag_file"), 6},
        {QStringLiteral("تعريف نوع فعاليت"), QStringLiteral("list_faliat_file"), 7},
        {QStringLiteral("تعريف بخش"), QStringLiteral("list_bakhsh_file"), 11},
        {QStringLiteral("تعريف نوع ارتباط"), QStringLiteral("list_artabat_file"), 8},
        {QStringLiteral("تعريف استانها"), QStringLiteral("list_ostan_file"), 10},
        {QStringLiteral("تعريف شهرها"), QStringLiteral("list_city_file"), 9},
        {QStringLiteral("تعريف مناطق شهري"), QStringLiteral("list_mantageh_file"), 104},
        {QStringLiteral("تعريف ناحيه هاي شهري"), QStringLiteral("list_nahiyeh_file"), 105},
        {QStringLiteral("شاخص اشخاص"), QStringLiteral("list_shakhes_file"), 72},
        {QStringLiteral("تعريف شغلهاي کاري"), QStringLiteral("list_shogl_file"), 14}};
    return entries;
}

namespace {
// Works on its own copy of the text. Dropping both letters makes either spelling of کارکنان come
// out as ارنان.
QString without_kaf(QString s) {
    s.remove(QChar(0x06A9));  // ک
    s.remove(QChar(0x0643));  // ك
    return s;
}
}  // namespace

bool may_open_base_entry(db::connection& c, int user_serial, int company, const QString& caption) {
    db::row_set r = c.query(db::named(c,
                                      u"SELECT {name_ability}, {menu_ability} FROM {carbar} WHERE {serial} = ? AND "
                                      "{company} = ?"),
                            {user_serial, company});
    // Only the caption is trimmed; apart from kaf, the stored name must equal this text exactly.
    const QString wanted = without_kaf(QStringLiteral("اطلاعات پايه - ") + caption.trimmed());
    for (int i = 0; i < r.record_count(); ++i) {
        const QString name = without_kaf(r.value_at(i, 0).toString());
        const QString menu = r.value_at(i, 1).toString();
        // Both conditions must hold on the same row. Nine is the length of "menu_file", so any
        // longer name with that beginning passes too.
        if (name == wanted && menu.left(9) == QLatin1String("menu_file")) return true;
    }
    // A user with no rows in this company is refused here as well.
    return false;
}

}  // namespace masterdata::persons
