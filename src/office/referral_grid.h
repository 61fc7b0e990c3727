#pragma once

// The recipient rows of a referral: priority, recipient and action, with the recipient list
// (the automation users the sender may refer to), the standard actions and the two
// priorities as drop-downs. Used by the referral dialogs, the request sheet of the cartable and
// the recipient transfer from the recipient picker.

#include <QStringList>
#include <vector>

#include "office/office_send.h"
#include "platform/widgets/data_grid.h"

namespace widgets {
class grid_drop_down;
}

namespace office {

class referral_grid : public widgets::data_grid {
    Q_OBJECT
public:
    // `recipient_first`: the request sheet's order (recipient, priority, action); otherwise the
    // referral dialog's (priority, recipient, action).
    referral_grid(bool recipient_first, QWidget* parent = nullptr);

    void set_lists(const std::vector<recipient>& recipients, const QStringList& actions);
    const std::vector<recipient>& recipients() const { return recipients_; }

    std::vector<referral_row> rows() const;
    // One row per picked name, action "ارسال جهت اطلاع" and an empty priority; with
    // `listed_only`, a name the recipient list does not hold is left out.
    void add_picked(const QStringList& names, bool listed_only);

    // From now on the recipient list opens with both its columns as wide as the recipient column.
    void fit_recipient_list();
    // From now on the action list opens as wide as the action column.
    void fit_action_list();
    widgets::grid_drop_down* recipient_list() const { return arja_list_; }
    widgets::grid_drop_down* action_list() const { return aghdam_list_; }

private:
    bool recipient_first_;
    std::vector<recipient> recipients_;
    widgets::grid_drop_down* arja_list_ = nullptr;
    widgets::grid_drop_down* aghdam_list_ = nullptr;
    widgets::grid_drop_down* olaviat_list_ = nullptr;
};

// Opens the recipient picker modally and returns the names chosen (empty after a cancel).
QStringList pick_recipients(QWidget* owner);

}  // namespace office
