/*
 * Keeps one string for the whole program, created on first use.
 */
#include "masterdata/shared_fields.h"

namespace masterdata {

QString& open_part_number() {
    static QString field;
    return field;
}

}  // namespace masterdata
