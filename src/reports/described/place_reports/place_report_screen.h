#pragma once

#include <optional>

#include "library/lookup_catalogue.h"
#include "reports/described/place_reports/place_report_query.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;

namespace reports {

// The filter panel the centre, project and contract reports share: the period, the item class
// and group, and the returned-goods box or boxes.
struct place_panel {
    widgets::jalali_date_edit *date1 = nullptr, *date2 = nullptr;
    QComboBox *tabag = nullptr, *group = nullptr;
    QCheckBox *by_pass = nullptr, *by_pass_only = nullptr;  // by_pass_only: the analytic screens only

    place_filters read(report_side side) const;
};

// The centre and project reports, one design in eight flavours: `sale_center_gardesh`,
// `kharid_center_gardesh`, `sale_projeh_gardesh`, `kharid_projeh_gardesh` list each line of the
// current centre (project) of the period; `sale_center_tahlil`, `kharid_center_tahlil`,
// `sale_projeh_tahlil`, `kharid_projeh_tahlil` sum those lines per item with the average price.
// The upper list names every centre (project) carrying a line of a final invoice of the period;
// moving in it fetches its lines.
class place_report_screen : public report_frame {
    Q_OBJECT
public:
    place_report_screen(session_state& s, report_side side, line_key key, bool analytic, QWidget* parent = nullptr);

    static QString screen_name(report_side side, line_key key, bool analytic);
    // The printed layout.
    static QString layout_name(report_side side, line_key key, bool analytic);
    place_filters filters() const { return panel_.read(side_); }
    // The detail of the list's current row.
    void show_detail();
    QString open_sanad() { return open_document(2); }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void read_more(int rows);  // see widgets::data_grid::set_fetch_rest
    void offer_rest();

    report_side side_;
    line_key key_;
    bool analytic_;
    place_panel panel_;
    std::optional<report_filter> shown_where_;  // the detail's condition, for its later lines
    int loaded_ = 0;
    db::row_set read_;  // the detail's lines read, in the list's order
    bool more_ = false;
};

// The contract reports: `sale_gharar_gardesh` and `kharid_gharar_gardesh` list the lines of the
// current contract's documents in the period; `sale_gharar_tahlil` and `kharid_gharar_tahlil` set
// what was delivered under it per item against the contract's own lines and their difference.
// The upper list holds the final contracts of the chosen kind and project.
class contract_report_screen : public report_frame {
    Q_OBJECT
public:
    contract_report_screen(session_state& s, report_side side, bool analytic, QWidget* parent = nullptr);

    static QString screen_name(report_side side, bool analytic);
    static QString layout_name(report_side side, bool analytic);
    place_filters filters() const { return panel_.read(side_); }
    // The lines (or the three tabs) of the current contract.
    void show_contract();
    QString open_sanad() { return analytic_ ? QString() : open_document(2); }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    report_side side_;
    bool analytic_;
    place_panel panel_;
    QComboBox* kind_ = nullptr;
    widgets::lookup_combo* projeh_ = nullptr;
    lookup_lists lists_;
};

// The special project report `sale_projeh_vigeh`: each project's sales, returns, purchases,
// freight, commission and margin over the period, and the current project's sales and purchase
// invoices with what was received or paid against each. It opens without a run.
class projeh_vigeh_screen : public report_frame {
    Q_OBJECT
public:
    explicit projeh_vigeh_screen(session_state& s, QWidget* parent = nullptr);

    projeh_vigeh_filters filters() const;
    void show_invoices();
    QString open_sale() { return open_document(2); }
    QString open_kharid() { return open_document(3); }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QCheckBox* batel_ = nullptr;
};

}  // namespace reports
