#pragma once

// The rights a write is checked against where it is performed.
//
// A store or batch that changes data takes a `rights_guard` (usually through its context, filled
// from the session) and calls `require` before it writes: without the right it throws `refusal`
// with the message the user sees, and nothing is written. The screens still disable what the
// user may not do; the guard holds whatever the screen shows or whoever calls the store.
//
// A guard made with no rights holds none, so a context that was never filled refuses every write.

#include <QSet>
#include <QString>
#include <initializer_list>

struct session_state;

class rights_guard {
public:
    rights_guard() = default;
    // `granted`: right names in any case (kept in upper case).
    explicit rights_guard(const QSet<QString>& granted);
    // The rights of the logged-in user.
    static rights_guard of(const session_state& s);

    bool holds(const QString& right) const;
    bool holds_any(std::initializer_list<QString> rights) const;

    // Throws `refusal(message)` unless the user holds `right`.
    void require(const QString& right, const QString& message = no_right_message()) const;
    // Throws `refusal(message)` unless the user holds one of `rights`.
    void require_any(std::initializer_list<QString> rights, const QString& message = no_right_message()) const;

    // The standard refusal of an action the user has no right to.
    static const QString& no_right_message();

private:
    QSet<QString> granted_;
};
