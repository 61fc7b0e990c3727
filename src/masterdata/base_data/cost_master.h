#pragma once

#include <QList>

#include "library/mapped_record_screen.h"
#include "masterdata/base_data/cost_store.h"
#include "masterdata/master_data_screen.h"

class QComboBox;
class QPushButton;
class QTabWidget;

namespace widgets {
class data_grid;
class lookup_combo;
}  // namespace widgets

namespace masterdata::base_data {

using cost_frame = mapped_record_screen<cost_record, master_data_screen>;

// The checks of a centre or project before it is written: a code and a name (the store checks
// the rest against the stored records).
void check_cost(const cost_side& side, const cost_record& r);

// The cost-centre screen `center` and its twin, the project screen `projeh`: code, name, class,
// group, remarks and the active box of each record of the active company (the centre also with
// its sales and sales-returns accounts), the list tab, the coded-list buttons and the widening
// of all codes to five digits.
class cost_master : public cost_frame {
    Q_OBJECT
public:
    cost_master(session_state& s, const cost_side& side, QWidget* parent = nullptr);

    void empty_file() override;
    void copy_to_mem() override;

    // The widening button `SSCommand3`: two questions, then every three-character code widened.
    void widen();

protected:
    void begin_new() override;
    bool navigate_own(const QString& button) override;

private:
    record_source<cost_record> source();
    // The list tab's rows, read again when the tab is chosen and after a save or a delete.
    void refresh_list() override;
    void refresh_accounts(bool opening);
    void fill_list_box(QComboBox* box, int kind);
    std::optional<QString> one(code_match m, const QString& code, list_end e);

    const cost_side& side_;
    master_context ctx_;
    cost_store store_;
    QTabWidget* tabs_;
    QPushButton* widen_;
    widgets::data_grid* list_;
    QList<widgets::lookup_combo*> accounts_;  // the sales pair, then the returns pair: ledger, detail
    QString ledger_stamp_, detail_stamp_;
};

}  // namespace masterdata::base_data
