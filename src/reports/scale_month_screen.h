#pragma once

#include <QHash>
#include <memory>

#include "reports/comparison_query.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// `sale_scale_month`: the sales of each item month by month over the session's fiscal year, one
// half-year shown at a time, with the current row's year totals.
class scale_month_screen : public report_frame {
    Q_OBJECT
public:
    explicit scale_month_screen(session_state& s, QWidget* parent = nullptr);

    month_filters filters() const;
    // Shows months 1 to 6 (true) or 7 to 12 in the grid's twelve month columns; no query runs.
    void show_half(bool first);

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void show_current_totals();

    QHash<QString, QCheckBox*> boxes_;
    QComboBox *tabag_ = nullptr, *group_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    widgets::lookup_combo* mix_ = nullptr;
    db::row_set rows_;
    bool first_half_ = true;
};

}  // namespace reports
