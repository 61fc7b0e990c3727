/*
 * Checks named rights against a normalized set; the throwing checks rest on the boolean ones,
 * which all end in one lookup.
 */
#include "library/rights_guard.h"

#include "library/refusal.h"
#include "library/session_state.h"

rights_guard::rights_guard(const QSet<QString>& granted) {
    // Must match the folding in holds: " edit " is kept as "EDIT", so asking for "Edit" finds it.
    for (const QString& r : granted) granted_.insert(r.trimmed().toUpper());
}

rights_guard rights_guard::of(const session_state& s) {
    return rights_guard(s.rights);
}

bool rights_guard::holds(const QString& right) const {
    return granted_.contains(right.trimmed().toUpper());
}

bool rights_guard::holds_any(std::initializer_list<QString> rights) const {
    for (const QString& r : rights)
        if (holds(r)) return true;
    // An empty list also ends here, so require_any with no rights refuses everyone.
    return false;
}

void rights_guard::require(const QString& right, const QString& message) const {
    if (!holds(right)) throw refusal(message);
}

void rights_guard::require_any(std::initializer_list<QString> rights, const QString& message) const {
    if (!holds_any(rights)) throw refusal(message);
}

const QString& rights_guard::no_right_message() {
    static const QString text = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    return text;
}
