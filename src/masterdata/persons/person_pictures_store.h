#pragma once

#include <QByteArray>
#include <optional>

#include "masterdata/master_context.h"
#include "masterdata/persons/person_record.h"

// The pictures of a person in the shared `pictures` table (kind 70 for natural and 71 for legal
// persons, keyed by the code's number), numbered by `radif` from 1 without gaps. Every change
// is one transaction, so a failure never leaves a gap or a half-stored picture; every change needs
// the right to change persons (MENU_FILE_UPDATEABLE).
namespace masterdata::persons {

class person_pictures_store {
public:
    person_pictures_store(master_context ctx, person_kind kind);

    int count(const QString& code);
    // The bytes of picture `radif` (empty when the row holds none); nullopt when there is no such row.
    std::optional<QByteArray> picture(const QString& code, int radif);
    // The highest picture number of the person (0 when none).
    int highest_number(const QString& code);
    // Stores a new picture after the last one; returns its number.
    int add(const QString& code, const QByteArray& image);
    // Stores `image` over picture `radif` and returns the number it is stored under. When that
    // picture is gone (none was shown, or another user deleted it), it becomes picture 1 of a
    // person with none, or the next number of one with others: no picture but the one named is
    // ever stored over.
    int store_over(const QString& code, int radif, const QByteArray& image);
    // Deletes picture `radif` and moves every later picture down by one.
    void remove(const QString& code, int radif);

private:
    db::connection& c() { return *ctx_.conn; }
    master_context ctx_;
    int kind_;
};

}  // namespace masterdata::persons
