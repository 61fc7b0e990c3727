/*
 * Shows a read-only grid of table names and row counts. The constructor builds the grid and then
 * calls fill() once, which counts through the session's connection, so the figures are those of
 * the moment the dialog was made.
 */
#include "schema/information_database.h"

#include "library/error_handler.h"
#include "library/session_state.h"
#include "schema/maintenance_store.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

information_database::information_database(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("information_database"));
    setWindowTitle(QStringLiteral("اطلاعات database"));
    setLayoutDirection(Qt::RightToLeft);
    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("جدول"), QStringLiteral("rec_count")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    resize(520, 560);
    fill();
}

// Needs grid_ to exist already. Rows are appended and nothing is cleared, so a second call would
// list the tables twice; without a connection the grid stays empty.
void information_database::fill() {
    run_guarded(QStringLiteral("information_database"), [&] {
        db::connection* c = current_session().conn;
        if (!c) return;
        for (const schema::table_count& t : schema::count_table_rows(*c)) {
            const int row = grid_->rowCount();
            grid_->insertRow(row);
            grid_->setItem(row, 0, new QTableWidgetItem(t.table));
            grid_->setItem(row, 1, new QTableWidgetItem(QString::number(t.rows)));
        }
    });
}
