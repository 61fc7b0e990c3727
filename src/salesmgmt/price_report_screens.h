#pragma once

#include <optional>
#include <utility>

#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
#include "salesmgmt/price_report_queries.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace report {
struct report_document;
}

namespace widgets {
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace salesmgmt {

// The item filters of the item reports: class `mtabag`, group `mgroup`, code pattern `mnum_part`
// and item mix `part_mix_list`, placed on a filter grid and filled from the company's lists.
struct item_filter_boxes {
    QComboBox* tabag = nullptr;
    QComboBox* group = nullptr;
    QLineEdit* pattern = nullptr;
    widgets::lookup_combo* mix = nullptr;

    static item_filter_boxes add(QWidget* screen, QWidget* page, QGridLayout* grid);
    void fill(const session_state& s);
    // The filters as typed; a mix typed that is not a listed one is refused.
    price_list_filters read(report_twin twin) const;
    // The header texts of the printed layouts: the chosen text or the text for none.
    QString tabag_text() const;
    QString group_text() const;
    QString mix_text(const QString& none) const;
};

// `sale_list_price` and `kharid_list_price`: the items active for sale (purchase) with the
// prices the item master keeps, narrowed by class, group, code pattern and item mix.
class price_list_screen : public reports::report_frame {
    Q_OBJECT
public:
    price_list_screen(session_state& s, report_twin twin, QWidget* parent = nullptr);

    price_list_filters filters() const { return boxes_.read(twin_); }
    const item_filter_boxes& boxes() const { return boxes_; }
    report_twin twin() const { return twin_; }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    report_twin twin_;
    item_filter_boxes boxes_;
};

// `sale_bojeh_scale`: per item, the average fee it sold at in each month of the year beside its
// yearly sales target fee.
class fee_control_screen : public reports::report_frame {
    Q_OBJECT
public:
    explicit fee_control_screen(session_state& s, QWidget* parent = nullptr);

    price_list_filters filters() const { return boxes_.read(report_twin::sale); }
    const item_filter_boxes& boxes() const { return boxes_; }
    // The SSCommand3 button: the item master on the current row's item. Returns the screen.
    QString open_item();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    item_filter_boxes boxes_;
};

// `sale_pay_add_menus` and `kharid_pay_add_menus`: per addition or deduction item the amounts
// the final invoices of a period applied, and the invoices behind the chosen item's total.
class add_menu_report_screen : public reports::report_frame {
    Q_OBJECT
public:
    add_menu_report_screen(session_state& s, report_twin twin, QWidget* parent = nullptr);

    add_menu_period period() const;
    report_twin twin() const { return twin_; }
    // The name of the item on the current row of the totals.
    QString chosen_item_name() const;
    // Lists the invoices of the item on the current row of the totals (empty without one).
    void show_invoices();
    // The m_sanad button: opens the invoice of the current row of the list. Returns the screen.
    QString open_invoice();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    // Reads the invoices after those listed: a page, or every other one (`all`).
    void read_more(int rows);  // see widgets::data_grid::set_fetch_rest
    void offer_rest();

    report_twin twin_;
    int date_report_ = 1;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    widgets::lookup_combo* stock_ = nullptr;
    lookup_lists lists_;
    // The period and item of the invoices listed, the invoices read so far in the list's order and
    // whether more follow them.
    std::optional<std::pair<add_menu_period, QString>> shown_;
    db::row_set read_;
    bool more_ = false;
};

// The printed layouts of the two pairs of screens over what the open screen shows.
report::report_document price_list_document(price_list_screen& screen, QString* message = nullptr);
report::report_document add_menu_document(add_menu_report_screen& screen, QString* message = nullptr);
report::report_document fee_control_document(fee_control_screen& screen, QString* message = nullptr);

void register_price_report_screens();

}  // namespace salesmgmt
