#pragma once

#include <QString>
#include <vector>

#include "masterdata/launcher_rights.h"

// The base-data launchers of the sales side (`sale_base`) and the purchase side (`kharid_base`):
// their trees (the right check of a leaf: masterdata/launcher_rights.h).
namespace masterdata::base_data {

struct launcher_node {
    int depth;  // 0 root, 1 child, 2 grandchild
    QString text;
    QString screen;    // the screen a leaf opens (empty for a parent)
    bool stock_right;  // the leaf also needs the stock base-data right
};

const std::vector<launcher_node>& launcher_tree(launcher_side side);

}  // namespace masterdata::base_data
