#pragma once

#include <QHash>
#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/cardex_query.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The item cardex `sale_cardex_part` (sales) and `kharid_cardex_part` (purchases): the items that
// moved in the period (grid 1) and, for the current item, its document lines in date order with
// the running quantity and amount from the year's opening (grid 2), the totals, the highest and
// the average fee. m_sanad opens the line's document, m_cardex the twin cardex.
class cardex_part_screen : public report_frame {
    Q_OBJECT
public:
    // `part`: the item made current once the list is read (an item the list lacks: its first).
    cardex_part_screen(session_state& s, report_side side, const QString& part = {}, QWidget* parent = nullptr);

    cardex_filters filters() const;
    const cardex_result* movements() const { return moves_.get(); }
    // Fills the movement grid for the item grid's current row (nothing when it is empty).
    void load_movements();
    QString open_twin();
    QString open_line_document();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void build_filters();
    void build_results();
    void load();
    void show_items(std::shared_ptr<db::row_set> items, std::shared_ptr<cardex_result> first);
    void show_movements(std::shared_ptr<cardex_result> r);
    // The serial of the person last chosen; empty while the list shows no name.
    QString person_code() const;
    bool sale() const { return side_ == report_side::sale; }

    report_side side_;
    lookup_lists lists_;
    QHash<QString, widgets::lookup_combo*> pickers_;
    QComboBox *tabag_ = nullptr, *group_ = nullptr;
    QCheckBox* returns_ = nullptr;
    QLineEdit *max_fee_ = nullptr, *middle_fee_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr;  // `mperson_code`, `mperson_name`
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    std::shared_ptr<cardex_result> moves_;
    QString wanted_;  // the item handed over at opening
    bool filling_ = false;
};

}  // namespace reports
