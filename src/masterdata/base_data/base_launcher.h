#pragma once

#include <QWidget>

#include "masterdata/base_data/base_launcher_rules.h"

class QTreeWidget;
class QTreeWidgetItem;
struct session_state;

namespace masterdata::base_data {

// The base-data launcher `sale_base` / `kharid_base`: a tree of the side's base-data editors,
// each leaf opened after the user's right for it was found.
class base_launcher : public QWidget {
    Q_OBJECT
public:
    base_launcher(session_state& s, launcher_side side, QWidget* parent = nullptr);
    QTreeWidget* tree() const { return tree_; }
    // A click on a node; returns the screen name opened (empty when nothing opened).
    QString click(QTreeWidgetItem* node);

private:
    session_state& s_;
    launcher_side side_;
    QTreeWidget* tree_;
};

}  // namespace masterdata::base_data
