#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace widgets {

class data_grid;

// Editors of a data grid's cells: a line edit, or a lookup combo for a column with a drop-down.
// Applies the column's key filter, turns Enter into Tab when the grid asks for it, passes keys
// to the grid's key_down, and keeps a drop-down cell in edit when its check refuses the text.
class grid_delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit grid_delegate(data_grid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // A column with a column stacked under it draws both values, one line each.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    data_grid* grid_;
    // Text refused by a drop-down check, given back to the editor that reopens the cell.
    mutable QPersistentModelIndex refused_index_;
    mutable QString refused_text_;
};

}  // namespace widgets
