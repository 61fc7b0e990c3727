#pragma once

#include <QHash>

#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
#include "reports/turnover_query.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// `sale_part_unit` and `kharid_part_unit`: the quantity of every item with a secondary unit sold
// (bought) up to a date, in its main unit and in its two secondary units.
class part_unit_screen : public report_frame {
    Q_OBJECT
public:
    part_unit_screen(session_state& s, report_side side, QWidget* parent = nullptr);

    turn_filters filters() const;
    bool with_returns() const;

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void load();
    QString code_of(const QString& picker) const;

    report_side side_;
    lookup_lists lists_;
    QHash<QString, widgets::lookup_combo*> pickers_;
    QComboBox *tabag_ = nullptr, *group_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    QCheckBox* returns_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
};

}  // namespace reports
