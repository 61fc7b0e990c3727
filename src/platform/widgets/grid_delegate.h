#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace widgets {

class data_grid;

// The property a screen carries when Esc leaves it open (the frame's escape rule sets it): a grid
// cell being typed on such a screen gives its entry up on Esc, as the platform's cells do; on any
// other screen Esc goes on to the screen at once.
inline constexpr const char* keeps_open_on_escape = "keeps open on escape";

// Editors of a data grid's cells: a line edit, or a lookup combo for a column with a drop-down.
// Applies the column's key filter (a refused key is dropped with a beep), turns Enter into Tab
// when the grid asks for it, passes keys to the grid's key_down, and keeps a drop-down cell in
// edit when its check refuses the text. A number column (one with a number pattern) takes only
// a number: a key that cannot belong to one is dropped with a beep, or, where the column takes
// any key, an entry that is not a number is refused once with number_refused_text when the cell
// is left; the cell keeps what it held and opens again with the entry to mend. A date column is
// typed into its mask and refuses, the same way, a date the date rule does not pass.
class grid_delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit grid_delegate(data_grid* grid);

    // The message of a refused number cell.
    static QString number_refused_text();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // A column with a column stacked under it draws both values, one line each.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    // A left-to-right text inside the right-to-left grid (a barcode "(01)0950...(17)2512...")
    // is drawn as one left-to-right run, its parts in their order.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool is_number_column(int logical) const;
    bool number_accepted(const QString& text, int logical) const;
    // Refuses an entry once with `message`: the cell keeps its value and opens again with `typed`.
    void refuse_entry(const QModelIndex& index, const QString& typed, const QString& message) const;
    // A refused key: the beep, unless the grid drops its refused keys silently.
    void refuse_grid_key() const;

    data_grid* grid_;
    // A refusal whose message is still to come: a second commit of the same entry (the editor
    // losing the focus after Tab) does not show it again.
    mutable QPersistentModelIndex refusal_at_;
    // Text refused by a drop-down check, given back to the editor that reopens the cell.
    mutable QPersistentModelIndex refused_index_;
    mutable QString refused_text_;
};

}  // namespace widgets
