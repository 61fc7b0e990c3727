#pragma once

#include <memory>

#include "library/lookup_catalogue.h"
#include "library/mapped_record_screen.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/stock_stock_store.h"

class QLabel;
class QTabWidget;

namespace widgets {
class data_grid;
}

namespace masterdata {

using warehouse_frame = mapped_record_screen<stock_stock_record, master_data_screen>;

// The warehouse screen "فرم تعريف انبار & انبارداري ": code, name, the two issue-costing methods,
// the ledger and detail accounts and a remark of each warehouse of the active company. The
// frame walks, loads and clears; the store writes (the code may be changed, the audit row and
// the `stock` stamp go with each write).
class stock_stock : public warehouse_frame {
    Q_OBJECT
public:
    explicit stock_stock(session_state& session, QWidget* parent = nullptr);

    void copy_to_mem() override;
    bool chk_exist() override;
    bool code_box_empty() const override;

protected:
    void begin_new() override;
    bool navigate_own(const QString& button) override;

private:
    stock_stock(session_state& session, std::shared_ptr<stock_stock_store> store, QWidget* parent);
    void fill_list();

    std::shared_ptr<stock_stock_store> store_;
    QTabWidget* tabs_;
    lookup_lists lookups_;
    QLabel *moein_name_, *taf_name_;
    widgets::data_grid* list_;
};

}  // namespace masterdata
