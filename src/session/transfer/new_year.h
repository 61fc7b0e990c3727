#pragma once

#include "session/transfer/transfer_screen.h"

class QCheckBox;
class QComboBox;

namespace session::transfer {

// Transfer of base data into another fiscal year of the same server. The year is chosen from the
// server's fiscal-year databases or typed; a year without a database gets one, built by the
// schema sequence, after a question.
class new_year : public transfer_screen {
    Q_OBJECT
public:
    explicit new_year(session_state& s, QWidget* parent = nullptr);

    QComboBox* year_box() const { return mnew_year_; }
    QCheckBox* all_companies() const { return mall_company_; }

protected:
    void run_action() override;

private:
    QComboBox* mnew_year_;
    QLineEdit* mactive_company_;
    QCheckBox* mall_company_;
};

}  // namespace session::transfer
