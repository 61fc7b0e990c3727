#pragma once

#include <memory>

#include "accounting/person_accounts_query.h"
#include "library/lookup_catalogue.h"
#include "platform/db/row_set.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;

namespace db {
class connection;
}

namespace accounting {

// `sale_hasab_person`: up to `mdate1`, every buyer with unsettled sales invoices and what he owes
// on them, with the company's totals; the current buyer's invoices, and the returns and the
// treasury documents of the current invoice on the lower tabs, from which the documents open.
// The buyer its opener names (the invoice and treasury screens) comes first.
class person_accounts_screen : public reports::report_frame {
    Q_OBJECT
public:
    explicit person_accounts_screen(session_state& s, QWidget* parent = nullptr, const QString& person = {});

    void apply_letter();
    // The lower lists of the current buyer and of his current invoice.
    void show_invoices();
    void show_invoice_details();
    // The m_sanad, m_sanad_nagad and m_person buttons; the screen opened or empty.
    QString open_invoice();
    QString open_treasury();
    QString open_person();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}
    void showEvent(QShowEvent* e) override;

private:
    struct result;
    void show_result(const result& r);
    std::unique_ptr<db::connection> next_year() const;
    // The date, the uncashed-cheques box and the project and contract filters.
    person_account_options options() const;

    widgets::jalali_date_edit* date_ = nullptr;
    QCheckBox *with_sanad_ = nullptr, *new_year_ = nullptr;
    widgets::lookup_combo* contract_ = nullptr;
    QComboBox* project_ = nullptr;
    widgets::data_grid* letters_ = nullptr;
    db::row_set buyers_;  // before the letter filter
    lookup_lists lists_;
    bool with_next_year_ = false;
    bool activated_ = false;
    QString handed_person_;  // the buyer named by the opener, then the one shown last
};

void register_person_accounts_screen();

}  // namespace accounting
