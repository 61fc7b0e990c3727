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
    // takes: a new group takes the next number under it; an edited group is written where the
    // group loaded under `g.serial` with the name `stored_name` stands now, found inside that
    // transaction, so that another user's delete cannot move a different group into the number
    // meanwhile. Returns the number saved under, or nothing (and writes nothing) when the loaded
    // group is no longer found. The writes need the right to change persons.
    // `loaded`, when given, holds the group's members as loaded: see where_now.
    std::optional<int> save(person_group g, bool is_new, const QString& stored_name = {},
                            const std::vector<group_member>* loaded = nullptr);
    // The number of the group loaded under `serial` with the name `stored_name`: deletes only
    // move groups down, so it stands there or below; nullopt when deleted or renamed meanwhile.
    // Names need not be unique (every list stored as a group takes one name): with `loaded`, only
    // a group holding the loaded members in their order counts, so that a group of the same name
    // below is never taken for one deleted meanwhile.
    std::optional<int> where_now(const QString& stored_name, int serial,
                                 const std::vector<group_member>* loaded = nullptr);
    // Deletes the group loaded under `serial` with the name `stored_name`, found where it stands
    // now, and moves every later group down by one, in one transaction under the numbering lock.
    // Needs the right to delete persons. Returns the number it was deleted under, or nothing when
    // it is no longer found.
    std::optional<int> remove(const QString& stored_name, int serial, const std::vector<group_member>* loaded = nullptr);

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
