#pragma once

#include <QHash>
#include <memory>
#include <utility>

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

// The item turnover, its breakdown by the lines' expiry date, production date and lot, and its
// split by the lines' two attribute values.
enum class turn_part_kind { plain, breakdown, attribute };

// The periodic item turnover `sale_turn_part` (sales) and `kharid_turn_part` (purchases): one
// row per item that final documents moved up to the end of the period, with what was sold
// (bought) before the period, within it, what came back and the net figure, in quantity and in
// amount, and the eight totals under the grid. m_cardex opens the item's cardex; the purchase
// screen's SSCommand3 opens the item's definition.
//
// The breakdown variant `sale_turn_part_expire` / `kharid_turn_part_expire` shows the same figures
// per item and expiry date, production date or lot number of the lines, one tab each; only the
// tab in front is computed; its purchase screen has the item button and no cardex button. The
// attribute variant `sale_dish_turn_part` / `kharid_dish_turn_part` shows them per item and pair of
// attribute values, named as the stock settings name them at each calculation, and has no item
// button.
class turn_part_screen : public report_frame {
    Q_OBJECT
public:
    turn_part_screen(session_state& s, report_side side, turn_part_kind kind = turn_part_kind::plain,
                     QWidget* parent = nullptr);

    turn_filters filters() const;
    const turn_result* result() const { return result_.get(); }
    // The cardex button: opens the cardex of the current row's item. Returns the screen opened.
    QString open_cardex();
    // The purchase screen's item-definition button.
    QString open_item();
    // The grid the next computation fills (on the breakdown screens 1 to 3, the grid of the tab
    // in front; else 1).
    int result_tab() const;
    // The last result of grid `tab` (1 to 3).
    const turn_result* result_of(int tab) const;

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void build_filters();
    void build_results();
    void load();
    void show_result(int tab, std::shared_ptr<turn_result> r);
    void zero_totals(int tab);
    void show_attribute_captions(const std::pair<QString, QString>& captions);
    QString code_of(const QString& picker) const;
    // The buyer's serial held for the name last chosen; a name typed over it is refused.
    QString person_code() const;
    bool sale() const { return side_ == report_side::sale; }

    report_side side_;
    bool breakdown_ = false;
    bool attribute_ = false;
    widgets::lookup_combo *dish_ = nullptr, *dish_serial_ = nullptr;
    QHash<QString, QLineEdit*> ranges_;  // the breakdown screens' lot and date ranges
    lookup_lists lists_;
    QHash<QString, widgets::lookup_combo*> pickers_;
    QComboBox *tabag_ = nullptr, *group_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    QCheckBox* takhfif_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr;  // `mperson_code`, `mperson_name`
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    std::shared_ptr<turn_result> result_;
    std::shared_ptr<turn_result> results_[4];
};

}  // namespace reports
