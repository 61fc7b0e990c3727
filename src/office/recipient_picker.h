#pragma once

// The recipient picker `dabir_auto_list_arja`: units whose active members fill the list, users
// named one by one, or every user the sender may refer to. On confirmation the opener takes the
// names (at most 51, in the order chosen, each once).

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <utility>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace widgets {
class data_grid;
class grid_drop_down;
}

namespace office {

class recipient_picker : public QDialog {
    Q_OBJECT
public:
    explicit recipient_picker(QWidget* parent = nullptr);
    bool accepted() const { return accepted_; }
    const QStringList& names() const { return names_; }

    // The names the picker returns: the recipients list, in its order, each once.
    void confirm();
    // Leaving the unit list with rows in it: the recipients become the active members of its units.
    void fill_from_units();
    widgets::data_grid* units() const { return units_; }
    widgets::data_grid* recipients() const { return users_; }
    // The organisation chart; a box without boxes under it shows its active members once clicked.
    QTreeWidget* chart() const { return chart_; }
    void open_box(QTreeWidgetItem* box);

private:
    widgets::data_grid* units_ = nullptr;
    widgets::data_grid* users_ = nullptr;
    widgets::grid_drop_down* unit_list_ = nullptr;
    widgets::grid_drop_down* user_list_ = nullptr;
    QTreeWidget* chart_ = nullptr;
    QHash<QString, QTreeWidgetItem*> boxes_;  // every node of the chart by its name
    QTreeWidgetItem* add_box(const QString& name, QTreeWidgetItem* above);
    void fill_chart(const std::vector<std::pair<QString, QString>>& rows);
    QStringList permitted_;
    bool accepted_ = false;
    QStringList names_;
};

}  // namespace office
