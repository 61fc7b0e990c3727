#pragma once

// Typing into a document screen's grid as a clerk does, for the screen tests.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include "../platform/widgets/typing.h"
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

// Opens the cell's entry, types `keys` into it key by key as a clerk does (what its mask or key
// filter drops is lost) and leaves it with Enter; the cell's text after. The grid must be shown.
inline QString key_in_cell(widgets::data_grid* g, int row, const char* column, const QString& keys) {
    g->set_current(row, QString::fromLatin1(column));
    g->edit(g->currentIndex());
    auto* entry = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    if (!entry) return QStringLiteral("(no entry)");
    entry->clear();
    entry->setCursorPosition(0);
    type_text(entry, keys);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(entry, &enter);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return g->text(row, QString::fromLatin1(column));
}

}  // namespace test_db
