#pragma once

#include <QWidget>
#include <vector>

#include "accounting/legal_deductions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
struct session_state;

namespace widgets {
class data_grid;
class jalali_date_edit;
}  // namespace widgets

namespace accounting {

// The register of legal deductions: lists final sales invoices under a filter, lets the user type
// their five deductions, writes them back, and opens the legal-deductions voucher generator.
// With `receipts` it is the record of their receipt (`sale_hasab_menus_Pay`): the same list with
// the five receipt values in place of the deductions, and no voucher.
class sale_hasab_menus : public QWidget {
public:
    explicit sale_hasab_menus(session_state& s, bool receipts = false, QWidget* parent = nullptr);

    void calculate();
    void write_back();
    void clear();
    // The listed rows with the deductions as now typed in the grid (refuses a value that is no number).
    std::vector<deduction_row> typed_rows() const;
    std::pair<QString, QString> period() const;

private:
    void open_generator();
    void set_default_period();

    session_state& s_;
    bool receipts_ = false;
    std::vector<deduction_row> rows_;
    std::vector<QCheckBox*> signs_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QLineEdit *serial1_ = nullptr, *serial2_ = nullptr, *factor1_ = nullptr, *factor2_ = nullptr;
    QComboBox *buyer_ = nullptr, *agent_ = nullptr, *contract_ = nullptr;
    QCheckBox *pos_ = nullptr, *nasab_ = nullptr, *hasab_ = nullptr, *un_hasab_ = nullptr, *with_ = nullptr,
              *without_ = nullptr;
    widgets::data_grid* grid_ = nullptr;
    std::vector<QLabel*> totals_;
};

struct generator_source;
// What the legal-deductions generator reads from the register while it works.
generator_source register_source(sale_hasab_menus* opener);

}  // namespace accounting
