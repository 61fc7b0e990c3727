#pragma once

#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
#include "reports/sale_book_request_query.h"

class QCheckBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The customer request book `sale_book_request` "دفتر درخواست خريد مشتري": the lines of the final
// requests of a period, by requester, sales agent, item and whether a pro-forma was issued, with
// the totals under the list and the totals per item; printed on `sale_book_request_rep` (the
// lines) and `sale_book_request2_REP` (the items).
class sale_book_request_screen : public report_frame {
    Q_OBJECT
public:
    explicit sale_book_request_screen(session_state& s, QWidget* parent = nullptr);

    request_book_filters filters() const;
    const request_book_result* result() const { return result_.get(); }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void show_result(std::shared_ptr<request_book_result> r);
    void set_default_period();
    QString code_of(widgets::lookup_combo* p) const;

    lookup_lists lists_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QLineEdit* part_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    widgets::lookup_combo* agent_ = nullptr;
    QCheckBox* done_ = nullptr;
    QCheckBox* undone_ = nullptr;
    std::shared_ptr<request_book_result> result_;
};

// Declares the two printed layouts of the book with the print command.
void declare_request_book_layouts();

}  // namespace reports
