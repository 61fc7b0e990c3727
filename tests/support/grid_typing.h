#pragma once

// Typing into a document screen's grid as a clerk does, for the screen tests.

#include <QString>
#include <QStringList>

#include "platform/widgets/data_grid.h"

namespace test_db {

// Puts `text` in the cell and runs the grid's after-update for it, as leaving an edited cell does;
// empty rows are added up to `row`.
inline void type_cell(widgets::data_grid* g, int row, const char* column, const QString& text) {
    while (g->row_count() <= row) g->add_row({});
    g->set_text(row, QString::fromLatin1(column), text);
    emit g->after_column_update(row, QString::fromLatin1(column));
}

// Edits the cell through the grid's model, as typing in it does (the model's change runs the
// grid's rules); rows of blanks are added up to `row`.
inline void edit_cell(widgets::data_grid* g, int row, const char* column, const QString& text) {
    while (g->row_count() <= row) g->add_row(QStringList(g->column_count(), QString()));
    const QModelIndex at = g->model()->index(row, g->column_index(QString::fromLatin1(column)));
    g->model()->setData(at, text, Qt::EditRole);
}

}  // namespace test_db
