#pragma once

#include <optional>
#include <utility>

#include "platform/db/row_set.h"
#include "reports/report_frame.h"

namespace report {
struct report_document;
}

namespace widgets {
class jalali_date_edit;
}

namespace salesmgmt {

// `sale_hasab_atabar`: every buyer's credit ceiling, debt and credit left over the final sales
// invoices of a period, with a filter by the first letter of the family name; buyers over their
// ceiling show red.
class buyer_credit_screen : public reports::report_frame {
    Q_OBJECT
public:
    explicit buyer_credit_screen(session_state& s, QWidget* parent = nullptr);

    QString from() const;
    QString to() const;
    // Keeps the buyers of one index letter ("همه": every buyer).
    void filter_letter(const QString& letter);
    // The m_person button: opens the person record of the current buyer. Returns the screen.
    QString open_person();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    int date_report_ = 1;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    db::row_set rows_;
    // The period of the last calculation.
    std::optional<std::pair<QString, QString>> calculated_;
};

report::report_document buyer_credit_document(buyer_credit_screen& screen, QString* message = nullptr);

void register_buyer_credit_screen();

}  // namespace salesmgmt
