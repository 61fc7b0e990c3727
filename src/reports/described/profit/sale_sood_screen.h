#pragma once

#include <memory>

#include "reports/profit_query.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace reports {

// The profit screens of the sales side, one design over a grouping: `sale_sood_factor` (one row
// per invoice), `sale_sood_person` (buyer), `sale_sood_agent` (sales agent), `sale_sood_part`
// (item), `sale_sood_ostan` (buyer's province), `sale_sood_city` (buyer's city) and
// `sale_sood_center` (sales centre). Each lists the period's sales, cost, profit and margin with
// the three totals under the grid, a loss row in red; the grouped screens but the item one list
// the invoices of the current row on their second tab, from which the invoice opens. The
// invoice, buyer and agent screens filter their rows by the name's first letter.
class sale_sood_screen : public report_frame {
    Q_OBJECT
public:
    sale_sood_screen(session_state& s, profit_key key, QWidget* parent = nullptr);

    static QString screen_name(profit_key key);
    // The printed layout of the screen.
    static QString layout_name(profit_key key);
    profit_key key() const { return key_; }
    profit_filters filters() const;
    const profit_result* result() const { return result_.get(); }
    // Shows the rows of that first letter ("همه": all); the totals keep the whole run's values.
    void filter_letter(const QString& letter);
    // Fills the invoice list of the current grouped row (the second tab). Returns false when
    // there is no grouped row to list.
    bool list_invoices();
    // m_person: the person of the current grouped row; m_cardex: the item's cardex.
    QString open_person();
    QString open_cardex();
    QString open_invoice();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void build_filters();
    void build_results();
    void add_letters();
    void show_result(std::shared_ptr<profit_result> r);
    bool has_invoice_tab() const;
    // The invoice screen reads its first page with the totals of every invoice, and the rest as
    // the grid is scrolled, idles or a tool needs every row (`count_`: the invoices counted).
    void read_more(int rows);
    void offer_rest();

    profit_key key_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QCheckBox* only_agent_ = nullptr;
    QComboBox *tabag_ = nullptr, *group_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    std::shared_ptr<profit_result> result_;  // the rows read so far
    QString letter_;
    profit_filters shown_;  // the filters of the invoices shown
    qint64 count_ = 0;
};

// The monthly profit comparison `sale_sood_month`: the twelve months of the fiscal year with
// sales, cost, profit and margin, no period and no filters.
class sale_sood_month_screen : public report_frame {
    Q_OBJECT
public:
    explicit sale_sood_month_screen(session_state& s, QWidget* parent = nullptr);

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}
};

}  // namespace reports
