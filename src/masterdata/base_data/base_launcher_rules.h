#pragma once

#include <QString>
#include <vector>

namespace db {
class connection;
}

// The base-data launchers of the sales side (`sale_base`) and the purchase side (`kharid_base`):
// their trees and the right check of a leaf.
namespace masterdata::base_data {

enum class launcher_side { sale, kharid };

struct launcher_node {
    int depth;  // 0 root, 1 child, 2 grandchild
    QString text;
    QString screen;    // the screen a leaf opens (empty for a parent)
    bool stock_right;  // the leaf also needs the stock base-data right
};

const std::vector<launcher_node>& launcher_tree(launcher_side side);

// The node text as the right check compares it: trimmed, without either form of the letter kaf.
QString without_kaf(const QString& text);

// Whether the user holds the launcher right of the leaf: a `carbar` row of the company and user
// whose caption is "اطلاعات پايه - " and the node's text (kaf forms aside) and whose key begins
// with the side's prefix. Every value is bound.
bool holds_leaf_right(db::connection& c, launcher_side side, int company, int user_serial, const QString& node_text);

// The stock base-data right of the user (by name) in the company.
bool holds_stock_base_right(db::connection& c, int company, const QString& user_name);

}  // namespace masterdata::base_data
