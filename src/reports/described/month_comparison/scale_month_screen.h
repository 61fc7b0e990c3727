#pragma once

#include <QHash>
#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/comparison_query.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The monthly comparisons over the session's fiscal year: the sales of each item
// (`sale_scale_month`), of each sales centre (`sale_scale_month_center`) and the purchases of each
// item (`kharid_scale_month`), month by month, one half-year shown at a time, with the current
// row's year totals; and the sales amounts of each buyer over all twelve months
// (`sale_scale_month_person`).
enum class scale_month_kind { sale_item, kharid_item, center, person };

// The chart workbook of one row: the twelve month names in the first row, the row's name and
// its twelve monthly amounts in the second, and a column chart titled
// `title` over them. False with `error` set when the file cannot be written.
bool write_month_chart(const QString& path, const QString& title, const QString& name, const QStringList& amounts,
                       QString* error);

class scale_month_screen : public report_frame {
    Q_OBJECT
public:
    explicit scale_month_screen(session_state& s, scale_month_kind kind = scale_month_kind::sale_item,
                                QWidget* parent = nullptr);

    month_filters filters() const;
    // Shows months 1 to 6 (true) or 7 to 12 in the grid's twelve month columns; no query runs.
    void show_half(bool first);
    // SSCommand3: the monthly amounts of the current row as a chart in a spreadsheet; returns the
    // workbook written (empty without a row).
    QString draw_chart();
    // The workbook of draw_chart, written into the temporary folder and not opened.
    QString chart_workbook();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void show_current_totals();
    bool halves() const { return kind_ != scale_month_kind::person; }
    QString code_of(widgets::lookup_combo* p, const QString& name) const;

    scale_month_kind kind_;
    QHash<QString, QCheckBox*> boxes_;
    lookup_lists lists_;
    QHash<QString, widgets::lookup_combo*> pickers_;  // the purchase screen's centre and project filters
    QComboBox *tabag_ = nullptr, *group_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    widgets::lookup_combo* mix_ = nullptr;
    db::row_set rows_;
    bool first_half_ = true;
};

}  // namespace reports
