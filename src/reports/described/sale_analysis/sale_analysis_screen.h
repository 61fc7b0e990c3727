#pragma once

#include <QHash>
#include <optional>
#include <vector>

#include "library/lookup_catalogue.h"
#include "reports/analysis_query.h"
#include "reports/report_frame.h"

class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The analyses on the report frame: `sale_book_arzesh` (value-added tax and levy of the sales
// invoices and returns, six views), `sale_book_takhfif` (discounts of the sales invoices, three
// views) and `kharid_book_arzesh` (tax of the purchase invoices, three views), each view a grid
// with its totals.
class sale_analysis_screen : public report_frame {
    Q_OBJECT
public:
    enum class kind { vat, discount, kharid_vat };
    sale_analysis_screen(session_state& s, kind k, QWidget* parent = nullptr);

    frame_filters filters() const;

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    struct view {
        int grid;
        std::vector<std::pair<QString, QString>> totals;  // label, column summed
    };
    void show_result(const std::vector<db::row_set>& sets);
    // The invoice views show their first page and read the rest as the grid asks; `sets` holds
    // the other views' rows (by view, empty for an invoice view).
    struct first_page {
        size_t view;
        invoice_analysis read;
        invoice_page page;
    };
    void show_opening(const frame_filters& f, std::vector<first_page> pages, const std::vector<db::row_set>& sets);
    void read_more(int number, int rows);  // of grid `number`; see widgets::data_grid::set_fetch_rest
    void offer_rest(int number);
    QString code_of(const QString& picker) const;
    QString person_code() const;  // the serial last chosen in `person_list`, empty for all

    kind kind_;
    lookup_lists lists_;
    int date_report_ = 1;
    std::vector<view> views_;
    QHash<QString, QLineEdit*> lines_;
    QHash<QString, widgets::lookup_combo*> pickers_;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr;  // `mperson_code`, `mperson_name`
    QComboBox* natures_ = nullptr;  // the purchase screen's nature box `min_out`
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    // The invoice views read a page at a time, and the filters they were read by.
    struct paged_view {
        int grid;
        invoice_analysis read;
        summary_place place;
        qint64 count = 0;
    };
    paged_view* paged(int number);  // of grid `number`, or none
    std::vector<paged_view> paged_;
    std::optional<frame_filters> shown_;
};

}  // namespace reports
