#pragma once

// The two unsettled lists of the treasury on the report frame:
//   - `nagad_sorat_hasab`: the final contractors' statements with what was received and paid
//     against each up to a date and the remainder (unsettled ones, or settled ones when ticked);
//     the current statement's treasury lines and its own lines on two tabs; `m_sanad` opens the
//     statement, `m_person` the contractor.
//   - `nagad_tankhah_hasab`: the final petty-cash documents with what was received from and paid
//     to the holder and the remainder; the settlement rows of the current document on the second
//     tab, from which `m_sanad` opens the treasury document.
// Both open on the serial their opener hands over as the key (the first row without one).

#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
#include "treasury/treasury_screen_parts.h"
#include "treasury/statements/unsettled_query.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace treasury {

void register_unsettled_screens();

class unsettled_report : public reports::report_frame {
    Q_OBJECT
public:
    // `statements`: the statements' list, else the petty-cash list.
    unsettled_report(session_state& s, bool statements, qint64 open_serial, QWidget* parent = nullptr);

    const unsettled_list* result() const { return result_.get(); }
    void filter_letter(const QString& letter);
    // The current statement's two lists (statements), the current document's settlement rows (petty
    // cash).
    void show_current();
    // The buttons: the statement or the treasury document of the current row, the person's file.
    QString open_document_of_row();
    QString open_person();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    unsettled_options options() const;
    std::unique_ptr<db::connection> next_year_connection();

    bool statements_;
    qint64 open_serial_;
    bool first_calc_ = true;
    lookup_lists lists_;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr;
    widgets::lookup_combo* gharar_ = nullptr;  // statements: the contract
    QComboBox* kind_ = nullptr;                // petty cash: the kind
    QCheckBox *only_ok_ = nullptr, *not_only_ok_ = nullptr, *with_sanad_ = nullptr, *new_year_ = nullptr;
    std::shared_ptr<unsettled_list> result_;
};

}  // namespace treasury
