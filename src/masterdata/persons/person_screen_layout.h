#pragma once

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <array>
#include <vector>

#include "platform/widgets/grid_column.h"
#include "schema/table_declaration.h"

// Small helpers the tabs of the person screen share to lay out their controls.
namespace masterdata::persons::layout {

// Label and control pairs in rows of `columns` pairs, right to left; a pair may span columns.
class field_grid {
public:
    field_grid(QWidget* page, int columns) : page_(page), grid_(new QGridLayout), columns_(columns) {
        grid_->setHorizontalSpacing(8);
        grid_->setVerticalSpacing(6);
    }
    QGridLayout* grid() const { return grid_; }
    // Adds a control with its label (an empty caption leaves the label cell empty).
    void add(const QString& caption, QWidget* w, int span = 1) {
        if (col_ + span > columns_) next_row();
        if (!caption.isEmpty()) {
            auto* l = new QLabel(caption, page_);
            l->setBuddy(w);
            grid_->addWidget(l, row_, col_ * 2);
        }
        grid_->addWidget(w, row_, col_ * 2 + 1, 1, span * 2 - 1);
        col_ += span;
        if (col_ >= columns_) next_row();
    }
    // A control across the whole row, without a label.
    void add_wide(QWidget* w) {
        if (col_ > 0) next_row();
        grid_->addWidget(w, row_, 0, 1, columns_ * 2);
        next_row();
    }
    void next_row() {
        col_ = 0;
        ++row_;
    }
    int row() const { return row_; }
    // Ends the grid: the fields share the width and the rows keep their height, the space left
    // going below them.
    void finish() {
        for (int c = 0; c < columns_; ++c) grid_->setColumnStretch(c * 2 + 1, 1);
        grid_->setRowStretch(col_ > 0 ? row_ + 1 : row_, 1);
    }

private:
    QWidget* page_;
    QGridLayout* grid_;
    int columns_;
    int row_ = 0, col_ = 0;
};

// A grid column whose typed cells take at most as many characters as the stored column
// `table`.`column` holds, so that no cell holds what the save could not store.
inline widgets::grid_column stored_column(const QString& name, const QString& caption, int width, const QString& table,
                                          const QString& column) {
    return widgets::make_column(name, caption, width).with_max_length(schema::declared_text_length(table, column));
}

// One entry of a list of captioned columns: the texts of its columns and the value it carries.
struct column_entry {
    QStringList texts;
    QVariant value;
};

// Fills `box` with entries whose list drops down as captioned columns, the first caption's column
// first; the box shows (and typing matches) column `shown`, whose item carries the entry's value
// as its data and, in a list of two columns, the other column's text as its tool tip.
inline void fill_columns(QComboBox* box, const QStringList& captions, int shown,
                         const std::vector<column_entry>& entries) {
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    if (!model) return;
    if (!qobject_cast<QTableView*>(box->view())) {
        auto* view = new QTableView;
        view->verticalHeader()->hide();
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->horizontalHeader()->setStretchLastSection(true);
        view->setShowGrid(false);
        box->setView(view);
    }
    box->clear();
    model->setColumnCount(int(captions.size()));
    model->setHorizontalHeaderLabels(captions);
    for (const column_entry& e : entries) {
        QList<QStandardItem*> row;
        for (int k = 0; k < captions.size(); ++k) row.append(new QStandardItem(k < e.texts.size() ? e.texts[k] : QString()));
        row[shown]->setData(e.value, Qt::UserRole);
        if (captions.size() == 2) row[shown]->setData(row[1 - shown]->text(), Qt::ToolTipRole);
        model->appendRow(row);
    }
    box->setModelColumn(shown);
}

// One entry of a two-column list: the texts of its two columns and the value it carries.
struct two_column_entry {
    std::array<QString, 2> texts;
    QVariant value;
};

// Fills `box` with entries whose list drops down as two captioned columns (as fill_columns).
inline void fill_two_columns(QComboBox* box, const std::array<QString, 2>& captions, int shown,
                             const std::vector<two_column_entry>& entries) {
    std::vector<column_entry> rows;
    rows.reserve(entries.size());
    for (const two_column_entry& e : entries) rows.push_back({{e.texts[0], e.texts[1]}, e.value});
    fill_columns(box, {captions[0], captions[1]}, shown, rows);
}

}  // namespace masterdata::persons::layout
