/*
 * Holds a single process-wide pointer that set_line_lookups replaces without taking ownership and
 * installed_line_lookups tests for null before handing out a reference.
 */
#include "documents/line_lookups.h"

#include <stdexcept>

namespace documents {

namespace {

line_lookups*& installed() {
    static line_lookups* lookups = nullptr;
    return lookups;
}

}  // namespace

void set_line_lookups(line_lookups* lookups) {
    installed() = lookups;
}

line_lookups& installed_line_lookups() {
    if (!installed()) throw std::logic_error("the lines' look-up lists are not installed");
    return *installed();
}

}  // namespace documents
