#pragma once

#include <QVariant>
#include <QWidget>

#include "library/show_form.h"
#include "reports/report_period.h"

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
struct session_state;
namespace widgets {
class data_grid;
}

namespace reports {

// The report launchers `sale_report` and `kharid_report`: every report of the side in a tree of
// groups, opened after the user's report right for it was found, and a second page with the
// user's favourite reports of this launcher in the active company.
class report_launcher : public QWidget {
    Q_OBJECT
public:
    report_launcher(session_state& s, report_side side, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return tree_; }
    QTreeWidget* favourites_tree() const { return favourites_; }
    QComboBox* report_list() const { return list_; }

    // A click on a node of either tree; returns the screen opened (empty when none).
    QString click(QTreeWidgetItem* node);
    // Adds the report of a row of the report list to the favourites (not stored yet).
    void pick(int row);
    // m_update: stores the favourites; m_delete: removes them after the user agreed.
    void save_favourites();
    void delete_favourites();

    // The captions under the favourites heading.
    QStringList favourite_captions() const;

private:
    void load();
    QTreeWidgetItem* heading();

    session_state& s_;
    report_side side_;
    QTreeWidget* tree_;
    QTreeWidget* favourites_;
    QComboBox* list_;
};

// The screen of a report, opened as a child window (brought forward when already open; `kind`
// may ask otherwise, as show_form), on the record of `key` when one is given; a screen that is
// not built yet says so. Returns false when nothing opened.
bool open_report_screen(QWidget* owner, const QString& screen, const QString& caption, const QVariant& key = {},
                        form_kind kind = form_kind::by_type);

// The person record of row `row` of a report grid, by the row's person kind (`no_person`: 1 natural,
// 2 legal) and code (`code_column`), under the right to that screen. Returns the screen opened;
// empty when there is no such row, the row holds another kind (unless `any_other_is_legal`) or the
// user lacks the right.
QString open_row_person(QWidget* owner, const session_state& s, widgets::data_grid& g, int row,
                        const QString& code_column = QStringLiteral("person"), bool any_other_is_legal = false);

}  // namespace reports
