#pragma once

#include <memory>

#include "accounting/unsettled_query.h"
#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"

class QCheckBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
class grid_drop_down;
}  // namespace widgets

namespace accounting {

// `sale_hasab_factor`: the final sales invoices of the fiscal years listed in `SSDBGrid2` up to
// `mdate1`, one row per invoice, with its total, legal deductions, returns, receipts, payments and
// what remains; the open ones by default, the settled ones with `only_ok`, all with `only_all`;
// for one buyer, agent or cost centre or all, filtered by the buyer's initial letter.
class sale_hasab_factor : public reports::report_frame {
    Q_OBJECT
public:
    explicit sale_hasab_factor(session_state& s, QWidget* parent = nullptr);

    // The fiscal years of the year grid, in its order.
    QStringList years() const;
    void set_years(const QStringList& years);
    // The letter of the letter grid applied to the calculated rows.
    void filter_letter(const QString& letter);
    // m_person: the buyer of the current row in his person screen; the screen opened.
    QString open_person();
    // m_sanad: the invoice of the current row, when it belongs to the session's fiscal year.
    QString open_invoice();
    // The last calculation, every invoice of every view.
    const invoice_listing& calculated() const { return listing_; }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void show_rows();
    // Binds the first page of the rows the view and the letter keep; the grid reads the others
    // as it is scrolled, idles or a tool needs them.
    void bind_shown();
    void read_more(int rows);

    lookup_lists lists_;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::lookup_combo *person_ = nullptr, *agent_ = nullptr, *center_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr;
    QCheckBox *only_all_ = nullptr, *only_ok_ = nullptr, *with_sanad_ = nullptr;
    widgets::data_grid *years_ = nullptr, *letters_ = nullptr;
    widgets::grid_drop_down* year_list_ = nullptr;
    invoice_listing listing_;  // the last calculation, every invoice
    settled_view view_ = settled_view::open;
    QString letter_;
    std::vector<int> shown_;  // the rows of the listing the view and the letter keep
    int read_ = 0;            // of them, those the grid holds
};

// `sale_hasab_factor_dollar`: the final sales invoices of the range with lines in a foreign
// currency, one row per invoice and currency, with the currency received and paid against the
// invoice and the balance; every such invoice, or with `only_ok` the settled ones only.
class sale_hasab_factor_dollar : public reports::report_frame {
    Q_OBJECT
public:
    explicit sale_hasab_factor_dollar(session_state& s, QWidget* parent = nullptr);

    void filter_letter(const QString& letter);
    QString open_person();
    const db::row_set& calculated() const { return rows_; }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    lookup_lists lists_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr;
    QCheckBox* only_ok_ = nullptr;
    db::row_set rows_;
};

// Opens the buyer of `row` of `g` (its `person` and `no_person`) in the natural or legal person
// screen when the user holds its right; the screen opened.
QString open_row_person(QWidget* owner, session_state& s, widgets::data_grid* g);

void register_unsettled_screens();

}  // namespace accounting
