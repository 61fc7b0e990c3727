#pragma once

// The batch finalisation of pro-formas, "فرم قطعي نمودن پيش فاكتورهاي فروش & فروش ": by a range of
// dates (`sale_pish_final`) or of serials (`sale_pish_final_number`). The range starts at the last
// finalised pro-forma (fixed) and ends where the user says; the work is sale_proforma_batch's.

#include <QDialog>

class QLineEdit;
struct session_state;

namespace sales {

class sale_pish_final : public QDialog {
    Q_OBJECT
public:
    sale_pish_final(session_state& session, bool by_serial, QWidget* parent = nullptr);

    // The `ok` button: finalises the range; closes when done, stays open on a refusal or error.
    void finalise();

private:
    session_state& session_;
    bool by_serial_;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
};

}  // namespace sales
