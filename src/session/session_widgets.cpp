#include "session/session_widgets.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include "library/help_system.h"
#include "library/session_state.h"
#include "session/company_store.h"
#include "session/session_prompts.h"

namespace session {

void refilling_combo::showPopup() {
    if (refill_) refill_();
    QComboBox::showPopup();
}

void show_companies_in_two_columns(QComboBox* box) {
    auto* rows = new QStandardItemModel(0, 2, box);
    auto* view = new QTableView(box);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    box->setModel(rows);
    box->setView(view);
    box->setModelColumn(0);
}

void fill_company_list(QComboBox* box, const std::vector<company_entry>& companies) {
    auto* rows = qobject_cast<QStandardItemModel*>(box->model());
    if (!rows) return;
    rows->removeRows(0, rows->rowCount());
    for (const company_entry& c : companies) {
        auto* name = new QStandardItem(c.name);
        name->setData(c.serial, Qt::UserRole);
        rows->appendRow({name, new QStandardItem(QString::number(c.serial))});
    }
    // The first row added to an empty list becomes the current one by itself: nothing is chosen.
    box->setCurrentIndex(-1);
    if (auto* view = qobject_cast<QTableView*>(box->view())) view->resizeColumnsToContents();
}



void open_help(QWidget* owner, session_state& state, const QString& caption, const QString& name) {
    state.help_caption = caption;
    state.help_name = name;
    help_system screen(owner, state.conn);
    prompts().run_modal(&screen);
}

}  // namespace session
