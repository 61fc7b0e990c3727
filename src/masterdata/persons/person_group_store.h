#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "library/refusal.h"
#include "masterdata/master_context.h"
#include "masterdata/persons/person_record.h"

// Person groups (`file_collection`): numbered, named sets of persons of a company, numbered
// 1 to N without gaps.
namespace masterdata::persons {

struct group_member {
    QString person;     // the member's code
    int no_person = 0;  // its kind when written
    QString name;       // display name (not stored)
};

struct person_group {
    int serial = 0;
    QString name;
    QString attach;
    std::vector<group_member> members;
};


class person_group_store {
public:
    explicit person_group_store(master_context ctx) : ctx_(std::move(ctx)) {}

    // Codes and names of the groups of the company, by code.
    std::vector<std::pair<int, QString>> groups();
    std::optional<person_group> load(int serial);
    std::optional<int> first_serial();
    std::optional<int> last_serial();
    int next_serial();

    // Checks of a save (name, members, duplicate name); nullopt when the group may be saved.
    std::optional<refusal> check(const person_group& g, bool is_new, const QString& old_name);
    // Writes the group in one transaction, under the numbering lock that the delete's renumbering
    // takes: a new group takes the next number under it; an edited group is written at its number
    // `g.serial` when that number, read inside the transaction, still holds the name `stored_name`
    // it was loaded with (the last save wins on the members). A delete by another user moves the
    // later groups down, so a number that holds another name, or none, lost its group: nothing is
    // written and nothing is returned, and the caller may store the group anew. Returns the number
    // saved under. The writes need the right to change persons.
    std::optional<int> save(person_group g, bool is_new, const QString& stored_name = {});
    // Whether the number `serial` holds a group named `stored_name`, the group loaded under it.
    bool still_holds(const QString& stored_name, int serial);
    // Deletes the group loaded under `serial` with the name `stored_name`, when its number still
    // holds it (as the save), and moves every later group down by one, in one transaction under
    // the numbering lock. Needs the right to delete persons. False, with nothing written, when the
    // group is no longer there.
    bool remove(const QString& stored_name, int serial);

    // Stores the listed persons as a new group named "مجموعه اشخاص نمونه", one row per listed
    // person in list order; returns its number. One transaction.
    int store_list_as_group(const QStringList& codes, person_kind kind);

private:
    db::connection& c() { return *ctx_.conn; }
    master_context ctx_;
};

inline const QString store_as_group_question =
    QStringLiteral(" ليست اشخاص انتخاب شده به عنوان يک مجموعه اشخاص تعريف ميگردد \r\r ادامه ...... ");

}  // namespace masterdata::persons
