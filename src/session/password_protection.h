#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace session {

// Login passwords are stored as a PBKDF2-HMAC-SHA256 derivation with a salt shared by the users
// of one company:
//
//     pbkdf2_sha256$<iterations>$<salt, base64>$<derived key, base64>
//
// Because the salt belongs to the company, a login derives the typed password once and finds
// the user by the result with an equality look-up, and the rule that two users of a company may
// not share a password stays a look-up too.
struct password_salt {
    int iterations = 0;
    QByteArray salt;
    bool operator==(const password_salt&) const = default;
};

inline constexpr int password_iterations = 100000;
inline constexpr int protected_password_width = 128;

// The marker that every protected value begins with (also its length for SQL comparisons).
QString protected_prefix();
bool is_protected(const QString& stored);
// A fresh random salt with the current iteration count.
password_salt new_salt();
// The salt part of a stored value, or nothing when the value is not in the protected form.
std::optional<password_salt> salt_of(const QString& stored);
// The stored form of `password` (blanks trimmed from both ends first, as the login compares).
QString protect_password(const QString& password, const password_salt& salt);

}  // namespace session
