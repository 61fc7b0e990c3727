/*
 * Edits the company's list of approvers in a two-column grid. The constructor loads the stored
 * approvers and pads the grid with blank rows; save() reads the whole grid back and hands it to
 * the store with the user's rights. Nothing is written between the two, so leaving by the close
 * button drops the edits.
 */
#include "sales/sale_tayid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_approvers_store.h"
#include "sales/sale_sanad_widgets.h"

using namespace Qt::StringLiterals;

namespace sales {

sale_tayid::sale_tayid(session_state& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(u"sale_tayid"_s);
    setWindowTitle(u"تاييد كنندگان برگه هاي فاكتور و پيش فاكتور فروش"_s);
    // Centred across the screen with its top edge at the top.
    set_placement(this, {0});
    auto* v = new QVBoxLayout(this);
    using documents::document_column;
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(u"SSDBGrid1"_s);
    grid_->set_columns(
        {document_column(u"name"_s, u"نام شخص"_s, {}, 220), document_column(u"onvan"_s, u"عنوان"_s, {}, 220)});
    grid_->set_enter_as_tab(true);
    v->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = widgets::push_button(this, "Command1", u"ذخيره"_s);
    auto* close = widgets::push_button(this, "Command2", u"خروج"_s);
    // Save and close are their pictures alone; their words stay as the tool tips.
    for (auto [b, number] : {std::pair{ok, 1}, std::pair{close, 2}}) {
        widgets::show_list_picture(b, {"ok", number});
        b->setToolTip(b->text());
        b->setAccessibleName(b->text());
        // Cleared last, because the tool tip and the accessible name are both taken from this
        // text.
        b->setText(QString());
    }
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { guarded(this, u"Command1"_s, [this] { save(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 300);

    guarded(this, u"sale_tayid"_s, [this] {
        // add_row takes its values in the order of set_columns: the name, then the title.
        for (const sale_approver& a : read_sale_approvers(*session_.conn, session_.company))
            grid_->add_row({a.name, a.onvan});
    });
    // The printed sheets sign off three approvers: three rows at least.
    while (grid_->row_count() < 3) grid_->add_row({QString(), QString()});
}

// Passes on the rows in the order shown, blank ones included: one stored approver gives one filled
// and two padding rows, so three are sent. Cells are read by column name, not by position.
void sale_tayid::save() {
    std::vector<sale_approver> rows;
    for (int r = 0; r < grid_->row_count(); ++r)
        rows.push_back({grid_->text(r, u"name"_s), grid_->text(r, u"onvan"_s)});
    save_sale_approvers(*session_.conn, session_.company, rights_guard::of(session_), rows);
    // Reached only when the store has not thrown, so a failed save keeps the dialog and the typed
    // rows.
    accept();
}

}  // namespace sales
