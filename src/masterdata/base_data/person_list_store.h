#pragma once

#include <QString>
#include <vector>

#include "masterdata/master_context.h"

// The three plain lists of persons: sales representatives and visitors, purchase agents and
// sales agencies. Each is one grid of persons saved as a whole.
namespace masterdata::base_data {

struct person_list_kind {
    QString form;  // "sale_visitor", "kharid_agent", "sale_agent"
    QString caption;
    QString table;  // "sale_visitor" or "sale_agent"
    int no_sanad = 1;
    bool check_complete = true;  // a row without name or code refuses the save
    QString audit_table;
    QString audit_attach;
    QString saved_notice;
    QString save_right;  // the right the save needs (empty: none is tested)
};

const person_list_kind& sale_visitor_kind();
const person_list_kind& kharid_agent_kind();
const person_list_kind& sale_agent_kind();

// One grid row: the person's display name, code and kind (1 natural, 2 legal).
struct person_list_row {
    QString person_name;
    QString person;
    int no_person = 0;
};

class person_list_store {
public:
    person_list_store(const master_context& ctx, const person_list_kind& kind) : ctx_(ctx), kind_(kind) {}

    // The stored list with the persons' names and kinds; a code with no person of the company
    // is left out.
    std::vector<person_list_row> load();

    // The save's checks in order; the message of the first that fails (empty: none).
    QString check(const std::vector<person_list_row>& rows) const;

    // Replaces the company's list of this kind by the rows with a name, with the audit row, in
    // one transaction. Returns the refusal of check() instead when there is one, or
    // changed_meanwhile_refusal() when `seen` is given and the stored list no longer matches it.
    QString submit(const std::vector<person_list_row>& rows, const QString& seen = {});

    // The digest of the stored list (see list_fingerprint.h).
    QString fingerprint();

private:
    const master_context& ctx_;
    const person_list_kind& kind_;
};

}  // namespace masterdata::base_data
