/*
 * One static string, created empty at the first call, is shared by reference.
 */
#include "masterdata/persons/open_person_code.h"

namespace masterdata::persons {

QString& open_person_code() {
    static QString code;
    return code;
}

}  // namespace masterdata::persons
