#pragma once

// The additions and deductions editor `sale_add_menus`: one item at a time on the entry tab
// (kind, percentage or amount, the value-added-tax shares, the discount flag, the ledger and
// detail accounts, the remark) and every item on the list tab, on the mapped record frame
// (navigation in code order, new, save, cancel, delete). An item that a document already applies
// keeps its name, kind, percentage and amount, and cannot be deleted.

#include <QString>

#include "library/lookup_catalogue.h"
#include "library/mapped_record_screen.h"
#include "salesmgmt/add_menu_store.h"

class QLabel;

namespace widgets {
class lookup_combo;
}

namespace salesmgmt {

using add_menu_frame = mapped_record_screen<add_menu>;

class add_menu_screen : public add_menu_frame {
    Q_OBJECT
public:
    explicit add_menu_screen(session_state& s, QWidget* parent = nullptr);

    // Every item is computed on the whole invoice value after the line discounts.
    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;

protected:
    void begin_new() override;

private:
    struct account_row {
        widgets::lookup_combo* moein = nullptr;
        widgets::lookup_combo* taf = nullptr;
        QLabel* caption = nullptr;
    };
    // The caption made in `parent` and the account boxes of `entry` with their look-ups.
    account_row account_pair(QWidget* entry, QWidget* parent, const char* moein, const char* taf);
    void show_tax_rows();
    void check(const add_menu& m, bool adding);
    record_source<add_menu> source();

    add_menu_store store_;
    lookup_lists lookups_;
    account_row levy_, tax_, levy_return_, tax_return_;
};

void register_add_menu_screen();

}  // namespace salesmgmt
