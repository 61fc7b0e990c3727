#pragma once

// The company's additions and deductions (`sale_add_menus`): the levies, taxes, charges and
// discounts that sales and purchase documents apply under their totals. The checks before a
// save, the in-use check against the documents, and the store: items by three-digit code, a new
// item under the next code taken inside the write transaction, the save and delete each in one
// transaction with their activity rows on the sales and the purchase side.

#include <QString>
#include <optional>

#include "library/rights_guard.h"
#include "platform/core/money.h"
#include "platform/db/row_set.h"
#include "salesmgmt/announcement_store.h"

namespace db {
class connection;
}

namespace salesmgmt {

// One item, with the table's column names.
struct add_menu {
    QString serial;  // "001", "002", ...
    QString name;
    int no_add = 0;  // 1 increasing (an addition), 2 decreasing (a deduction), 0 not chosen
    core::rate percent_add;
    core::money num_add;
    bool arzesh = false;   // value-added-tax item: its percentage is the levy plus the tax share
    bool takhfif = false;  // the item is a discount
    core::rate zarib24, zarib36;  // levy share and tax share of the percentage
    int mabna = 1, mabna_takhfif = 2;
    QString moein, taf, moein1, taf1, moein2, taf2, moein3, taf3;
    QString attach;
    friend bool operator==(const add_menu&, const add_menu&) = default;
};

// The checks of the item's own fields, in the order the screen runs them; each throws refusal
// with its message and the control to focus. The tax item's share test alone is
// check_add_menu_shares (it runs again after an item in use took back its stored values).
void check_add_menu(const add_menu& m);
void check_add_menu_shares(const add_menu& m);

// The code as stored: the number padded with zeros to three digits.
QString add_menu_code(qint64 number);

// The account rows of an item in the order the save checks them, with the ledger drop-down to
// focus: the first row, the returns row, then (for a tax item only) the tax row and the tax
// returns row.
struct add_menu_account {
    QString moein, taf, focus;
};
std::vector<add_menu_account> add_menu_accounts(const add_menu& m);

class add_menu_store {
public:
    // `rights`: the user's, checked by the writes (the sales or the purchase edit right to save or
    // to delete).
    add_menu_store(db::connection& c, int company, rights_guard rights)
        : c_(c), company_(company), rights_(std::move(rights)) {}

    std::optional<QString> first_code() { return code_where("min", "", {}); }
    std::optional<QString> last_code() { return code_where("max", "", {}); }
    std::optional<QString> next_code(const QString& after) { return code_where("min", ">", after); }
    std::optional<QString> previous_code(const QString& before) { return code_where("max", "<", before); }
    std::optional<add_menu> read(const QString& code);

    // Every item of the company in code order (`serial`, `name`, `no_add`, `percent_add`,
    // `num_add` ...), for the list tab.
    db::row_set list();

    // The refusal of an account pair whose ledger account is not a level-4 account of the chart
    // or takes no detail account (both parts must be given for the test to run).
    void check_accounts(const add_menu& m);
    // Whether another item of the company (not `except_code`) has this name, trimmed.
    bool name_taken(const QString& name, const QString& except_code);
    // The first document that applied the item: the two lines of the message that names it, or
    // nullopt when no document uses it.
    std::optional<QString> first_use(const QString& code);
    bool exists(const QString& code);

    // Writes a new item under the next code (taken under the numbering lock inside the
    // transaction) with its activity rows; returns the code.
    QString save_new(const add_menu& m, const activity_user& u);
    // Updates the stored item of `m.serial` in place with its activity rows; false when it is no
    // longer stored (deleted by another user), and then nothing is written.
    bool save_existing(const add_menu& m, const activity_user& u);
    // Deletes the item with its activity rows.
    void remove(const QString& code, const QString& name, const activity_user& u);

private:
    std::optional<QString> code_where(const char* aggregate, const char* condition, const QString& code);
    void log(const activity_user& u, const QString& action, const QString& code, const QString& name);
    db::binds values(const add_menu& m) const;

    db::connection& c_;
    int company_;
    rights_guard rights_;
};

}  // namespace salesmgmt
