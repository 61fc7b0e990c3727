#pragma once

#include <QWidget>
#include <vector>

#include "accounting/legal_deductions.h"
#include "library/lookup_catalogue.h"
#include "platform/db/row_set.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
struct session_state;

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace accounting {

// The register of legal deductions: lists final sales invoices under a filter, lets the user type
// their five deductions, writes them back, and opens the legal-deductions voucher generator.
// With `receipts` it is the record of their receipt (`sale_hasab_menus_Pay`): the same list with
// the five receipt values in place of the deductions, and no voucher.
// With `purchase` it is the suppliers' register (`kharid_hasab_menus`): final purchase invoices,
// the purchase agents, no POS or contract filter, a button opening the listed purchase invoice,
// and a printed list of the invoices as last listed.
class sale_hasab_menus : public QWidget {
public:
    explicit sale_hasab_menus(session_state& s, bool receipts = false, QWidget* parent = nullptr, bool purchase = false);
    ~sale_hasab_menus() override;

    void calculate();
    void write_back();
    void clear();
    // The listed rows with the deductions as now typed in the grid (refuses a value that is no number).
    std::vector<deduction_row> typed_rows() const;
    // Puts the list back on its first row (a voucher build walks it and ends there).
    void show_first_row();
    std::pair<QString, QString> period() const;
    // The invoices as last listed (stored values, not the typed ones), as the printed list reads them.
    db::row_set listed() const;
    // Opens the current row's purchase invoice (purchase register; needs the invoice screen's right).
    bool open_invoice();
    // Opens the invoice of the given serial under the same right.
    bool open_invoice(qint64 serial);

private:
    void open_generator();
    void set_default_period();
    QString agent_code() const;
    void place_totals();
    void showEvent(QShowEvent* e) override;

    session_state& s_;
    bool receipts_ = false;
    bool purchase_ = false;
    std::vector<deduction_row> rows_;
    // The rows of the last calculation, which the printed list shows until the next one.
    std::vector<deduction_row> calculated_;
    std::vector<QCheckBox*> signs_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QLineEdit *serial1_ = nullptr, *serial2_ = nullptr, *factor1_ = nullptr, *factor2_ = nullptr;
    // The buyer (supplier) chosen from a copy of the persons list: its name as chosen, code and
    // kind are kept in the hidden `Mperson`, `mperson_code` and `mno_person`.
    widgets::lookup_combo* buyer_ = nullptr;
    QLineEdit *chosen_name_ = nullptr, *chosen_code_ = nullptr, *chosen_kind_ = nullptr;
    lookup_lists lists_;
    widgets::lookup_combo* agent_ = nullptr;
    widgets::lookup_combo* contract_ = nullptr;
    QCheckBox *pos_ = nullptr, *nasab_ = nullptr, *hasab_ = nullptr, *un_hasab_ = nullptr, *with_ = nullptr,
              *without_ = nullptr;
    widgets::data_grid* grid_ = nullptr;
    std::vector<QLabel*> totals_;
    QWidget* strip_ = nullptr;  // holds the totals, each under its column
};

struct generator_source;
// What the legal-deductions generator reads from the register while it works.
generator_source register_source(sale_hasab_menus* opener);

// The suppliers' register, and the printed lists of the three registers.
void register_kharid_hasab_menus();

}  // namespace accounting
