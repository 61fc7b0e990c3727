#pragma once

#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
#include "salesmgmt/marketing_store.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace salesmgmt {

// `sale_bazar_paygir`, `sale_bazar_daily` and `sale_bazar_book`: the marketers' contacts, as the
// follow-ups not done, the daily programme by next-contact date, or the marketing book under a
// full filter.
class marketing_list_screen : public reports::report_frame {
    Q_OBJECT
public:
    marketing_list_screen(session_state& s, marketing_list kind, QWidget* parent = nullptr);
    marketing_list_filters filters() const;

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    marketing_list kind_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr, *date3_ = nullptr, *date4_ = nullptr;
    widgets::lookup_combo* agent_ = nullptr;
    widgets::lookup_combo* projeh_ = nullptr;
    QComboBox* result_ = nullptr;
    QLineEdit *customer_ = nullptr, *attach_ = nullptr;
    QCheckBox* late_ = nullptr;
};

// `sale_bazar_tahlil` (per marketer over a window of dates) and `sale_bazar_tahlil_month` (per
// month, for one agent or all): contacts by result beside the requests, pro-formas and invoices.
class marketing_analysis_screen : public reports::report_frame {
    Q_OBJECT
public:
    marketing_analysis_screen(session_state& s, bool monthly, QWidget* parent = nullptr);
    // The five result texts the columns count.
    const QStringList& results() const { return results_; }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    bool monthly_;
    QStringList results_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    widgets::lookup_combo* agent_ = nullptr;
};

// `sale_amtiyaz_factor`, `sale_amtiyaz_person` and `sale_amtiyaz_visitor`: the scores of the
// final sales invoices of a period per invoice, per buyer or per sales agent.
class score_report_screen : public reports::report_frame {
    Q_OBJECT
public:
    enum class kind { factor, person, visitor };
    score_report_screen(session_state& s, kind k, QWidget* parent = nullptr);
    // The per-invoice filters over the rows fetched: the buyers of one letter, or the invoices
    // with a score.
    void filter_letter(const QString& letter);
    void only_scored();
    QString open_invoice();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    kind kind_;
    int date_report_ = 1;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    db::row_set rows_;
};

void register_marketing_lists();

}  // namespace salesmgmt
