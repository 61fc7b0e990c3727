#pragma once

// The batch warehouse documents of the purchase side: `kharid_sodor_resead` ("صدور رسيد انبار &
// خريد") writes a receipt for every final invoice the open purchase book lists; `kharid_sodor_haval`
// ("صدور حواله انبار & خريد") an issue for every purchase return the open return screen lists.
// Thin over kharid_posting_batch; the nature and the dating are the only choices.

#include <QDialog>

#include "platform/db/row_set.h"

class QComboBox;
class QRadioButton;
struct session_state;

namespace widgets {
class jalali_date_edit;
}

namespace purchase {

class kharid_sodor_resead : public QDialog {
    Q_OBJECT
public:
    // `receipts`: the invoices' receipts; otherwise the returns' issues. `listed`: the lines the
    // opener lists, in its order.
    kharid_sodor_resead(session_state& session, bool receipts, db::row_set listed, QWidget* parent = nullptr);

    void run();  // `ok`

private:
    void sort_owner_list();

    session_state& session_;
    bool receipts_;
    db::row_set listed_;
    QRadioButton *typed_ = nullptr, *own_ = nullptr, *last_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    QComboBox* nature_ = nullptr;
    bool keep_whole_ = false;  // `product` of the purchase settings, read at opening
};

// Registers both dialogs: the receipt dialog reads the session's last purchase book result, the
// issue dialog the list of the open purchase return screen.
void register_kharid_batch_screens();

}  // namespace purchase
