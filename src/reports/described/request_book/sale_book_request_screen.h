#pragma once

#include "reports/described_report.h"

namespace reports {

// The customer request book `sale_book_request` "دفتر درخواست خريد مشتري": the lines of the final
// requests of a period, by requester, sales agent, item and whether a pro-forma was issued, with
// the totals under the list and the totals per item; printed on `sale_book_request_rep` (the
// lines) and `sale_book_request2_REP` (the items).
class sale_book_request_screen : public described_report {
    Q_OBJECT
public:
    explicit sale_book_request_screen(session_state& s, QWidget* parent = nullptr);
    static report_description description();
};

}  // namespace reports
