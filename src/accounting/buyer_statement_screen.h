#pragma once

#include "platform/db/row_set.h"
#include "reports/report_frame.h"

class QCheckBox;

namespace accounting {

// `sale_hasab_sorat`: the running account of one person up to `mdate1`. The persons list (with
// its letter filter) stands on the first tab above the whole statement; the second tab shows the
// treasury rows, the third the trade rows numbered and balanced over themselves. Choosing a
// person, or clicking one of the option boxes, builds the statement again.
class buyer_statement_screen : public reports::report_frame {
    Q_OBJECT
public:
    explicit buyer_statement_screen(session_state& s, QWidget* parent = nullptr);

    // Builds the statement of the current person and fills the three tabs (the buttons
    // SSDBCommand1 and SSDBCommand2); false when the next fiscal year is asked for and missing.
    bool build_statement();
    // The letter filter of the persons list. The list then stands on the person whose statement
    // the tabs show, or, when he is filtered out, on the first person listed, whose statement is
    // built: the printed header names the current person above the tabs' rows.
    void apply_letter();
    // The current person's master record, and the treasury document of the treasury tab's
    // current row; the screen opened or empty.
    QString open_person();
    QString open_treasury();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}
    void showEvent(QShowEvent* e) override;

private:
    void show_persons(const db::row_set& rows);
    void show_totals(const db::row_set& rows, const QString& debit, const QString& credit, const QString& balance);

    widgets::jalali_date_edit* date_ = nullptr;
    QCheckBox *new_year_ = nullptr, *by_person_ = nullptr, *with_sanad_ = nullptr, *only_cashed_ = nullptr;
    widgets::data_grid* letters_ = nullptr;
    db::row_set persons_;  // before the letter filter
    QString shown_person_;  // the person of the statement the tabs show
    int build_runs_ = 0;
    bool grids_made_ = false;    // builds begun, so that a row change that built is not built again
    bool activated_ = false;
};

void register_buyer_statement_screen();

}  // namespace accounting
