#pragma once

// Set-up of the person tests: the person tables as the schema declares them (with the columns
// later upgrades give them), a context for company 1 and small writers of test rows.

#include "masterdata/master_context.h"
#include "masterdata/persons/person_record.h"
#include "platform/db/connection.h"

namespace persons_test {

// Persons, satellites, pictures, attachments, logs, stamps, lists, settings and groups.
void create_person_tables(db::connection& c);

masterdata::master_context context(db::connection& c, int company = 1);

// A natural (or legal) person with the given code and names, ready to save.
masterdata::persons::person_record person(
    const QString& code, const QString& name, const QString& family,
    masterdata::persons::person_kind kind = masterdata::persons::person_kind::natural);

// Sets the company's code width.
void set_width(db::connection& c, int width, int company = 1);

}  // namespace persons_test
