#pragma once

#include <QHash>

#include "library/credit_queries.h"
#include "library/lookup_catalogue.h"
#include "platform/db/row_set.h"
#include "reports/report_frame.h"

class QCheckBox;

namespace report {
struct report_document;
}

namespace widgets {
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace salesmgmt {

// `sale_atabar_person`: the credit of every buyer with a ceiling as it stands on a date (the
// ceiling, the open approved documents, what was received, the cheques in hand, what was paid out
// and the credit left), and for the buyer on which the list stands the documents behind each
// figure in five tabs.
class buyer_credit_analysis_screen : public reports::report_frame {
    Q_OBJECT
public:
    // `person`: the buyer the opener names; the list is then computed at once and stands on him.
    explicit buyer_credit_analysis_screen(session_state& s, QWidget* parent = nullptr, const QString& person = {});

    buyer_credit_scope scope() const;
    QString date_to() const;
    bool with_non_final() const;
    // Shows the documents of the buyer on the current row of the list.
    void show_documents();
    void filter_letter(const QString& letter);
    // The document buttons; each returns the screen it opened.
    QString open_sales_document();
    QString open_treasury_document();
    QString open_person();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void show_list(const db::row_set& rows);

    widgets::jalali_date_edit* date_ = nullptr;
    QCheckBox* final_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    lookup_lists lists_;
    db::row_set rows_;
    QString handed_person_;
};

// `sale_atabar_person_sale`: the sales agents with a ceiling of their own and, for the agent on
// which the list stands, the agent's buyers with their credit, from which the agent's used and
// remaining credit follow.
class agent_credit_analysis_screen : public reports::report_frame {
    Q_OBJECT
public:
    // `person`: the agent the opener names; the list is then computed at once and stands on him.
    explicit agent_credit_analysis_screen(session_state& s, QWidget* parent = nullptr, const QString& person = {});

    // Analyses the agent on the current row of the agent list.
    void show_agent();
    QString open_person();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    widgets::jalali_date_edit* date_ = nullptr;
    db::row_set agents_;
    QString handed_person_;
};

// The printed layouts of the buyer analysis: the list (grid 1) or one tab's documents.
report::report_document buyer_credit_analysis_document(buyer_credit_analysis_screen& screen, int grid_number,
                                                       QString* message = nullptr);

void register_credit_analysis_screens();

}  // namespace salesmgmt
