#pragma once

#include <QString>

namespace db {
class connection;
}

// The rights by which the base-data launchers of the sales side (`sale_base`) and the purchase
// side (`kharid_base`) open a leaf, read from the user's grants at each use: the launcher checks
// them at a click, and the screens a leaf opens check them again when they write.
namespace masterdata::base_data {

enum class launcher_side { sale, kharid };

// The node text as the right check compares it: trimmed, without either form of the letter kaf.
QString without_kaf(const QString& text);

// Whether the user holds the launcher right of the leaf: a `carbar` row of the company and user
// whose caption is "اطلاعات پايه - " and the node's text (kaf forms aside) and whose key begins
// with the side's prefix. Every value is bound.
bool holds_leaf_right(db::connection& c, launcher_side side, int company, int user_serial, const QString& node_text);

// The stock base-data right of the user (by name) in the company.
bool holds_stock_base_right(db::connection& c, int company, const QString& user_name);

// The notice of a leaf right that is not held.
inline const QString leaf_right_refused =
    QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد ");

}  // namespace masterdata::base_data
