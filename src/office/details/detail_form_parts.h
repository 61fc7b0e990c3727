#pragma once

// What the two source files of the detail form share: its texts and the makers of its grids.

#include <QString>
#include <utility>
#include <vector>

#include "office/details/detail_kinds.h"
#include "platform/widgets/grid_column.h"

namespace office::detail_form_parts {

inline QString u(const char* s) {
    return QString::fromUtf8(s);
}

inline const QString not_stored = QStringLiteral(" اطلاعاتي در بانك اطلاعاتي ذخيره نگرديده است ");
inline const QString copy_failed = QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد ");
inline const QString copied = QStringLiteral(" ذخيره بر روي كامپيوتر انجام گرديد به نام ");
inline const QString sure = QStringLiteral("آيا شما مطمئن هستيد ؟ ");

// The grid layout files of each form, in the user's layout folder, with the grids they keep.
inline std::vector<std::pair<QString, QString>> layout_files(const QString& screen) {
    const QString s = screen;
    auto g = [&s](const char* suffix, const char* grid) {
        return std::pair{s + QString::fromLatin1(suffix) + QStringLiteral(".grd"), QString::fromLatin1(grid)};
    };
    if (s == u"dabir_auto_sanad_nameh_int_arja") return {g("", "SSDBGrid1"), g("1", "SSDBGrid2"), g("2", "SSDBGrid3")};
    if (s == u"dabir_auto_sanad_nameh_int_copy") return {g("1", "SSDBGrid2"), g("2", "SSDBGrid3")};
    if (s == u"dabir_auto_sanad_nameh_out") return {g("1", "SSDBGrid2")};
    if (s == u"dabir_auto_sanad_car" || s == u"dabir_auto_sanad_fish") return {};
    return {g("", "SSDBGrid1"), g("1", "SSDBGrid2")};
}

inline QString files_tab_caption(const detail_kind& k) {
    if (k.screen == u"dabir_auto_sanad_email") return QStringLiteral("Emails");
    if (k.screen == u"dabir_auto_sanad_fax") return QStringLiteral("Faxs");
    return QStringLiteral("Attachment");
}


}  // namespace office::detail_form_parts
