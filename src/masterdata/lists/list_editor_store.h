#pragma once

#include <vector>

#include "masterdata/lists/list_editor_config.h"
#include "masterdata/lists/list_editor_rules.h"

namespace db {
class connection;
}

namespace masterdata::lists {

// The code settings of the item class and group lists, from the company's `stock_setup` row.
struct stock_code_setting {
    int width = 0;                 // characters of the list's own code; 0: no width
    bool check_duplicates = true;  // `part_adam` is 0
};

// Reading and saving one list of the generic editor for the active company.
class list_editor_store {
public:
    list_editor_store(db::connection& c, int company) : c_(c), company_(company) {}

    // The stored entries of the list, in the editor's opening order.
    std::vector<list_entry> load(const list_editor_config& cfg);

    // Replaces the company's whole list by the grid's rows in one transaction: every stored
    // entry of the kind is deleted and the rows are inserted again (see entries_to_save). A
    // value longer than its column holds fails the whole save, on every back-end alike.
    void save(const list_editor_config& cfg, const std::vector<list_row>& rows);

    // The save button: the duplicate test (which the item lists skip when the stock settings
    // say so), then save(). Returns the message that refused the save, or the empty text when
    // the list was saved. `rows` may come back with trimmed codes (see check_duplicates).
    //
    // `seen` is the fingerprint of the list as the editor read it at opening (see
    // fingerprint()); when it is given and the stored list no longer matches it, because
    // another user saved the list meanwhile, nothing is written and `changed_meanwhile` is
    // set, so that the editor can ask before replacing the other user's list.
    struct result {
        QString refusal;
        bool changed_meanwhile = false;
        bool saved() const { return refusal.isEmpty() && !changed_meanwhile; }
    };
    result submit(const list_editor_config& cfg, std::vector<list_row>& rows, const QString& seen = {});

    // A digest of the stored list of the editor's kind and company (empty text for no rows
    // is a valid digest too: it is never the empty QString).
    QString fingerprint(const list_editor_config& cfg);

    // The company's code settings for the list's width column; a company without a
    // `stock_setup` row is given one with the defaults first.
    stock_code_setting stock_setting(const list_editor_config& cfg);

private:
    void ensure_stock_setup();

    db::connection& c_;
    int company_;
};

}  // namespace masterdata::lists
