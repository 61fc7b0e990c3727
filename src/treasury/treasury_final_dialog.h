#pragma once

// The batch finalisation of treasury documents: cash receipts and payments
// (`nagad_sanad_res_nagad_final`, `nagad_sanad_pay_nagad_final`) and cheque receipts and payments
// (`nagad_sanad_res_check_final`, `nagad_sanad_pay_check_final`). The range starts at the last
// final document (fixed) and ends at a date the user may change; the confirmed range is finalised
// in one unit of work.

#include <QDialog>

struct session_state;

namespace widgets {
class jalali_date_edit;
}

namespace treasury {

class treasury_final_dialog : public QDialog {
    Q_OBJECT
public:
    // `kind`: the treasury kind, 1 to 4.
    treasury_final_dialog(session_state& session, int kind, QWidget* parent = nullptr);

    // The `ok` button: checks the range, asks, finalises; closes when done.
    void finalise();

private:
    session_state& session_;
    int kind_;
    widgets::jalali_date_edit* from_ = nullptr;
    widgets::jalali_date_edit* to_ = nullptr;
};

}  // namespace treasury
