#pragma once

// The batch warehouse documents of the sales side: `sale_sodor_haval` ("صدور حواله انبار & فروش")
// issues a slip for every invoice the open sales invoice book lists; `sale_sodor_resead`
// ("صدور رسيد انبار & فروش") a receipt for every return the open returns screen lists. Thin over
// sale_slip_batch; the nature and the dating are the only choices.

#include <QDialog>
#include <functional>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

class QComboBox;
class QRadioButton;
struct session_state;

namespace widgets {
class jalali_date_edit;
}

namespace sales {

class sale_sodor_haval : public QDialog {
    Q_OBJECT
public:
    // `receipts`: the returns' receipts; otherwise the invoices' issue slips. `listed`: the lines
    // the opener lists, in its order.
    sale_sodor_haval(session_state& session, bool receipts, db::row_set listed, QWidget* parent = nullptr);

    void run();  // `ok`
    const db::row_set& listed() const { return listed_; }

private:
    session_state& session_;
    bool receipts_;
    db::row_set listed_;
    QRadioButton *typed_ = nullptr, *own_ = nullptr, *last_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    QComboBox* nature_ = nullptr;
    bool keep_whole_ = false;  // `product` of the sales settings, kept at the load for the run
};

// Registers the receipt dialog, which reads the search list (`SSDBGrid4`) of the open returns
// screen, and the issue dialog, which lists the invoices of the sales book's last calculation.
void register_slip_batch_screens();
// The reader of the sales book's last calculation (the reports keep it), which the program hands
// in at start; until it has, the issue dialog lists nothing.
void set_sale_book_listing(std::function<db::row_set(db::connection&)> listing);

}  // namespace sales
