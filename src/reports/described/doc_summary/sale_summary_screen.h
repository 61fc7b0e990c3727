#pragma once

#include <QHash>
#include <memory>
#include <optional>

#include "library/lookup_catalogue.h"
#include "reports/doc_summary_query.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The document summaries `sale_detail_sanad` and `kharid_detail_sanad`: one row per final
// invoice (or return) of the side in the period with its totals (six on the sales side, four on
// the purchase side), the additions and deductions of the current document, and the order checks
// (serial, date and, on the sales side, printed number).
class sale_summary_screen : public report_frame {
    Q_OBJECT
public:
    explicit sale_summary_screen(session_state& s, report_side side = report_side::sale, QWidget* parent = nullptr);

    summary_filters filters() const;
    // The order checks (SSCommand2, SSCommand3, SSCommand4) from the current row; the message
    // shown, empty when nothing was checked.
    QString check(order_check kind);
    // Fills the additions grid for the current document.
    void show_additions();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void show_result(const summary_filters& f, summary_page page);
    void read_more(int rows);  // see widgets::data_grid::set_fetch_rest
    void offer_rest();
    QString code_of(const QString& picker) const;
    // Writes the chosen person's serial and name into `mperson_code` and `mperson_name`.
    void hold_person() const;
    QString person_code() const;  // the serial last chosen in `person_list`, empty for all

    report_side side_;
    lookup_lists lists_;
    int date_report_ = 1;
    bool returns_shown_ = false;
    QHash<QString, QCheckBox*> boxes_;
    QHash<QString, widgets::lookup_combo*> pickers_;
    QHash<QString, QComboBox*> combos_;
    QLineEdit* taxid_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    bool past_end_ = false;  // an all-clear walked past the last row
    // The summary shown, read a page at a time: its filters, where the rows read end and how
    // many rows it has.
    std::optional<summary_filters> shown_;
    summary_place place_;
    qint64 count_ = 0;
};

}  // namespace reports
