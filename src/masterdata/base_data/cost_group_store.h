#pragma once

#include "platform/db/numbering.h"

#include <QString>
#include <optional>
#include <vector>

#include "masterdata/base_data/cost_side.h"
#include "masterdata/master_context.h"

// Numbered groups of centres (`center_collection`) and of projects (`projeh_collection`): a
// number, a name, a remark and the member codes, kept without gaps per company.
namespace masterdata::base_data {

struct cost_group_member {
    QString code;
    QString name;  // shown only
};

struct cost_group {
    int serial = 0;
    QString name;
    QString attach;
    std::vector<cost_group_member> members;
};

class cost_group_store {
public:
    cost_group_store(const master_context& ctx, const cost_side& side) : ctx_(ctx), side_(side) {}

    QString table() const { return side_.table + QStringLiteral("_collection"); }
    // The groups' numbering: one sequence per company, taken under the database layer's lock.
    db::serial_key serials() const {
        db::serial_key k;
        k.table = table();
        k.company = ctx_.company;
        return k;
    }

    std::optional<cost_group> load(int serial);
    int first_serial();  // 0 when none
    int last_serial();   // 0 when none
    // The groups of the company, one line per number: its number and name, by number.
    std::vector<std::pair<int, QString>> groups();

    // The save's checks in order (name, a line to store, duplicate name); throws master_refusal
    // with the first failing message and the control to focus (the name's; none for the lines).
    void check(const cost_group& g, bool adding, const QString& old_name);
    // Whether a member line is stored: both its code and its name hold more than blanks.
    static bool stored_line(const cost_group_member& m);

    // Saves the group (a new one takes the next number inside the transaction) with its audit
    // row; `members` are the grid's lines in order, and a line that is not stored (stored_line)
    // leaves its position unused. Returns the number saved. Needs the base-data edit right.
    // Throws master_refusal with the message of a failed check. An edited group is written where
    // the group loaded as `old_name` stands now (see where_now); one no longer found is refused
    // with the deleted-by-others message.
    int save(const cost_group& g, bool adding, const QString& old_name = {});
    // The number that the last save of a new group had taken inside its transaction when that
    // transaction failed (0: none, or the save succeeded).
    int number_taken() const { return taken_; }

    // True when the shown group's number lies beyond the last one: another user deleted it.
    bool vanished(int serial);

    // The number of the group loaded under `serial` with the name `stored_name`: group names
    // are unique and deletes only move groups down, so it stands there or below; nullopt when
    // another user deleted or renamed it meanwhile.
    std::optional<int> where_now(const QString& stored_name, int serial);

    // The message naming the account that uses the group, or nullopt.
    std::optional<QString> used_by_account(int serial);

    // Deletes the group loaded as `serial` named `stored_name`, where it stands now (where_now),
    // moves every later group and every account reference down by one, with the audit row, in one
    // transaction. Needs the base-data edit right. Throws master_refusal when the group is gone
    // or an account uses it.
    void remove(const QString& stored_name, int serial);

private:
    const master_context& ctx_;
    const cost_side& side_;
    int taken_ = 0;
};

}  // namespace masterdata::base_data
