#pragma once

#include <QWidget>

#include "library/session_state.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace masterdata::persons {

// The persons base-data launcher "اطلاعات پايه اشخاص تجاري": one tree of the list editors of the
// persons' coded lists, each opened under the user's right.
class file_base : public QWidget {
    Q_OBJECT
public:
    explicit file_base(session_state& s, QWidget* parent = nullptr);
    // A click on a leaf: checks the right and opens its editor, or brings it forward when it is
    // open already. Returns the screen shown.
    QWidget* open_entry(const QString& caption);

private:
    session_state& session_;
    QTreeWidget* tree_;
};

}  // namespace masterdata::persons
