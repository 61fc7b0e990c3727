#pragma once

#include "library/lookup_catalogue.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/stock_stock_store.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace widgets {
class data_grid;
class lookup_combo;
}

namespace masterdata {

// The warehouse screen "فرم تعريف انبار & انبارداري ": code, name, the two issue-costing methods,
// the ledger and detail accounts and a remark of each warehouse of the active company.
class stock_stock : public master_data_screen {
    Q_OBJECT
public:
    explicit stock_stock(session_state& session, QWidget* parent = nullptr);

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override;

protected:
    std::optional<QString> first_code() override { return store_.first_code(); }
    std::optional<QString> last_code() override { return store_.last_code(); }
    std::optional<QString> next_code(const QString& after) override { return store_.next_code(after); }
    std::optional<QString> previous_code(const QString& before) override { return store_.previous_code(before); }
    bool load_record(const QString& code) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override;
    QString delete_question_text() const override;

private:
    stock_stock_record read_fields();
    void refresh_list();

    stock_stock_store store_;
    stock_stock_record shown_;
    QTabWidget* tabs_;
    // The controls the screen's rules reach; the description builds them all.
    QLineEdit *serial_, *name_, *old_name_;
    widgets::lookup_combo *moein_, *taf_;
    lookup_lists lookups_;
    QLabel *moein_name_, *taf_name_;
    widgets::data_grid* list_;
};

}  // namespace masterdata
