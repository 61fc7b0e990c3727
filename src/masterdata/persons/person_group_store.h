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
    // What the save and the delete tell it by, from when it was loaded: how many groups of the same
    // name stood below it (-1: not known) and the stamp of the groups' numbering, which every delete
    // moves (it renumbers the later groups).
    int named_below = -1;
    QString numbering_stamp;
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
    // `g.serial` when that number, read inside the transaction, still holds the group `loaded`
    // (see still_holds; the last save wins on the members). A delete by another user moves the
    // later groups down, so a number that holds another group, or none, lost its group: nothing is
    // written and nothing is returned, and the caller may store the group anew. Returns the number
    // saved under. The writes need the right to change persons.
    std::optional<int> save(person_group g, bool is_new, const person_group* loaded = nullptr);
    // Whether the number of `loaded` still holds it. The number must hold its name. When no delete
    // has renumbered the groups since it was loaded, that is all: the number is its own (and the
    // last save wins on the members). After a delete, names need not be unique (every list stored
    // as a group takes one name) and a delete moves the next group into the number: then as many
    // groups of the name must stand below it as when it was loaded, and the number must hold the
    // members it was loaded with (a group whose members another user changed meanwhile is then
    // taken for gone: the caller asks to store it anew, nothing is overwritten).
    bool still_holds(const person_group& loaded);
    // Deletes the group `loaded` when its number still holds it (as the save), and moves every
    // later group down by one, in one transaction under the numbering lock. Needs the right to
    // delete persons. False, with nothing written, when the group is no longer there.
    bool remove(const person_group& loaded);

    // Stores the listed persons as a new group named "مجموعه اشخاص نمونه", one row per listed
    // person in list order; returns its number. One transaction.
    int store_list_as_group(const QStringList& codes, person_kind kind);

private:
    db::connection& c() { return *ctx_.conn; }
    int groups_named_below(const QString& name, int serial);
    master_context ctx_;
};

inline const QString store_as_group_question =
    QStringLiteral(" ليست اشخاص انتخاب شده به عنوان يک مجموعه اشخاص تعريف ميگردد \r\r ادامه ...... ");

}  // namespace masterdata::persons
