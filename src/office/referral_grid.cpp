/*
 * Holds the recipient rows of a referral and turns them into referral_row values for the checks
 * and the sending. The constructor sets up the columns and drop-downs, but the recipient and
 * action lists stay empty until set_lists() is called. Names chosen in the picker come in through
 * pick_recipients() and add_picked(), and rows() reads the grid back.
 */
#include "office/referral_grid.h"

#include "library/lookup_binding.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "office/office_kinds.h"
#include "office/recipient_picker.h"
#include "platform/db/row_set.h"
#include "platform/widgets/grid_drop_down.h"

namespace office {

namespace {

db::row_set one_column(const QString& name, const QStringList& values) {
    std::vector<QVector<QVariant>> rows;
    for (const QString& v : values) rows.push_back({v});
    return db::row_set({name}, std::move(rows));
}

}  // namespace

referral_grid::referral_grid(bool recipient_first, QWidget* parent)
    : widgets::data_grid(parent), recipient_first_(recipient_first) {
    std::vector<widgets::grid_column> cols;
    const auto priority = widgets::make_column("olaviat", "الويت", 80).with_max_length(20);
    const auto arja = widgets::make_column("arja", "گيرنده", 160);
    const auto aghdam = widgets::make_column("aghdam", "اقدام", 260);
    // Only the order on the screen differs: the drop-downs, rows() and add_picked() find the
    // columns by name.
    if (recipient_first)
        cols = {arja, priority, aghdam};
    else
        cols = {priority, arja, aghdam};
    set_columns(cols);
    set_allow_add_new(true);
    set_allow_delete(true);

    arja_list_ = new widgets::grid_drop_down(this);
    arja_list_->setObjectName(QStringLiteral("arja_DropDown"));
    arja_list_->set_columns(
        {widgets::make_column("name", "نام گيرنده", 160), widgets::make_column("person_add", "شخص جايگزين", 160)});
    arja_list_->set_value_column(QStringLiteral("name"));
    attach_drop_down(QStringLiteral("arja"), arja_list_);
    require_in_list(arja_list_, QStringLiteral("name"), this);

    aghdam_list_ = new widgets::grid_drop_down(this);
    aghdam_list_->setObjectName(QStringLiteral("aghdam_DropDown"));
    aghdam_list_->set_columns({widgets::make_column("explain", "اقدام", 260)});
    aghdam_list_->set_value_column(QStringLiteral("explain"));
    attach_drop_down(QStringLiteral("aghdam"), aghdam_list_);

    olaviat_list_ = new widgets::grid_drop_down(this);
    olaviat_list_->setObjectName(QStringLiteral("olaviat_DropDown"));
    olaviat_list_->set_columns({widgets::make_column("olaviat", "الويت", 80)});
    olaviat_list_->set_value_column(QStringLiteral("olaviat"));
    // The two priorities are fixed, so this list is filled once here and set_lists() leaves it
    // alone.
    olaviat_list_->set_rows(one_column(QStringLiteral("olaviat"), {normal_priority(), urgent_priority()}));
    attach_drop_down(QStringLiteral("olaviat"), olaviat_list_);
}

void referral_grid::set_lists(const std::vector<recipient>& recipients, const QStringList& actions) {
    // The copy is kept for add_picked(), which matches names against it; before the first
    // set_lists() a transfer limited to listed names adds nothing.
    recipients_ = recipients;
    std::vector<QVector<QVariant>> rows;
    for (const recipient& r : recipients) rows.push_back({r.name, r.substitute});
    arja_list_->set_rows(db::row_set({QStringLiteral("name"), QStringLiteral("person_add")}, std::move(rows)));
    aghdam_list_->set_rows(one_column(QStringLiteral("explain"), actions));
}

std::vector<referral_row> referral_grid::rows() const {
    std::vector<referral_row> out;
    // Just the last row can be dropped, so an index into the result is also the grid's row number,
    // which the referral dialog relies on to put the cursor on a faulty row. A blank row further
    // up is returned and left for the checks to refuse.
    for (int r = 0; r < row_count(); ++r) {
        referral_row row{text(r, QStringLiteral("olaviat")), text(r, QStringLiteral("arja")),
                         text(r, QStringLiteral("aghdam"))};
        // A row the grid added for typing and left wholly blank is no row.
        if (r == row_count() - 1 && row.priority.trimmed().isEmpty() && row.recipient.trimmed().isEmpty() &&
            row.action.trimmed().isEmpty())
            continue;
        out.push_back(row);
    }
    return out;
}

void referral_grid::add_picked(const QStringList& names, bool listed_only) {
    for (const QString& name : names) {
        const QString n = name.trimmed();
        // The first blank name ends the whole transfer; names after it are not added.
        if (n.isEmpty()) break;
        // With `listed_only` the number of rows follows the matches in the recipient list: none
        // leaves the name out, and a name listed twice gives two rows.
        int copies = listed_only ? 0 : 1;
        if (listed_only)
            for (const recipient& r : recipients_)
                if (r.name.trimmed() == n) ++copies;
        for (int i = 0; i < copies; ++i) {
            QStringList cells;
            // Cells are built in the grid's own column order, so one loop serves both layouts: for
            // priority, recipient, action they come out as an empty text, the name and the
            // standard action.
            for (int c = 0; c < column_count(); ++c) {
                const QString col = column_name(c);
                cells << (col == u"arja" ? n : col == u"aghdam" ? for_information() : QString());
            }
            add_row(cells);
        }
    }
}

void referral_grid::fit_recipient_list() {
    // The width is read at each opening, so a column resized meanwhile is followed. Each call adds
    // another connection; one call per grid is enough.
    connect(arja_list_, &widgets::grid_drop_down::opened, this,
            [this] { arja_list_->set_column_widths(column(QStringLiteral("arja")).width); });
}

void referral_grid::fit_action_list() {
    connect(aghdam_list_, &widgets::grid_drop_down::opened, this,
            [this] { aghdam_list_->set_column_widths(column(QStringLiteral("aghdam")).width); });
}

QStringList pick_recipients(QWidget* owner) {
    recipient_picker picker(owner);
    show_form(&picker, form_kind::dialog);
    // accepted() stays false unless the picker was confirmed. The names are copied out here,
    // before the picker on the stack is destroyed.
    return picker.accepted() ? picker.names() : QStringList{};
}

}  // namespace office
