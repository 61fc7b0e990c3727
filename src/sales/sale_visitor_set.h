#pragma once

// The bulk assignment of sales agents to pro-formas, "تعيين نماينده پيش فاکتور فروش & فروش"
// (`sale_visitor_set`): lists the final, not cancelled pro-formas of a date range (narrowed by
// buyer, first agent and serials), and writes the chosen second and third agent into the ticked
// ones. The work is sale_proforma_batch's.

#include <QDialog>

#include "library/lookup_catalogue.h"
#include "sales/sale_proforma_batch.h"

class QLineEdit;
struct session_state;

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace sales {

class sale_visitor_set : public QDialog {
    Q_OBJECT
public:
    explicit sale_visitor_set(session_state& s, QWidget* parent = nullptr);

    void compute();    // `m_calc`
    void save();       // `m_update`
    void copy_tick();  // `SSCommand2`

private:
    widgets::lookup_combo* agent_box(const char* name);
    QString chosen_code(const char* name) const;

    session_state& session_;
    lookup_lists lookups_;
    widgets::jalali_date_edit *mdate1_, *mdate2_;
    QLineEdit *mserial1_, *mserial2_, *mperson_code_, *mperson_name_;
    widgets::data_grid* grid_;
};

}  // namespace sales
