#pragma once

#include <memory>

#include "platform/db/row_set.h"
#include "platform/report/report_page.h"
#include "reports/report_frame.h"
#include "salesmgmt/commission_report_queries.h"

class QCheckBox;

namespace widgets {
class jalali_date_edit;
}

namespace salesmgmt {

// The four commission reports over final sales invoices: per invoice (`sale_porsant_factor`),
// the commission taken back by returns (`sale_porsant_return`), per sales centre
// (`sale_porsant_center`: the centres, and the invoices of the chosen one) and per sales agent
// (`sale_porsant_person`: the agents, and one row per invoice and slot of the chosen one).
class commission_report_screen : public reports::report_frame {
    Q_OBJECT
public:
    enum class kind { factor, returns, center, person };
    commission_report_screen(session_state& s, kind k, QWidget* parent = nullptr);

    kind report_kind() const { return kind_; }
    commission_period period() const;
    // The invoice rows on show (grid 1 of the per-invoice and return reports, grid 2 of the
    // others), and the list of centres or agents.
    widgets::data_grid* report_grid() const;
    // Builds the detail of the list's current centre or agent.
    void show_detail();
    // Keeps the rows whose buyer's index letter is `letter` ("همه": every row).
    void filter_letter(const QString& letter);
    // The m_sanad button: opens the current invoice; the screen opened, or empty.
    QString open_invoice();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void show_rows(db::row_set rows);
    void show_totals(const db::row_set& rows);

    kind kind_;
    int date_report_ = 1;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QCheckBox* without_ = nullptr;
    db::row_set rows_;  // the rows of the last calculation, before the letter filter
};

// The printed layout of the report over the invoice rows as its grid shows them (sort and letter
// filter), with the period and, per centre or agent, the name chosen in the list; `message` gets
// the notice when the user's copy of the layout could not be read.
report::report_document commission_report_document(commission_report_screen& screen, const QString& layout,
                                                   QString* message = nullptr);

void register_commission_report_screens();

}  // namespace salesmgmt
