#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace session {

// Login passwords are stored as a PBKDF2-HMAC-SHA256 derivation under a random salt of the
// user's own:
//
//     pbkdf2_sha256$<iterations>$<salt, base64>$<derived key, base64>
//
// A stored value carries its own iteration count and salt, so that values written by older
// releases (fewer iterations, a salt shared by a company) stay readable; a successful login
// writes such a value again in the current form.
struct password_salt {
    int iterations = 0;
    QByteArray salt;
    bool operator==(const password_salt&) const = default;
};

inline constexpr int password_iterations = 600000;
inline constexpr int protected_password_width = 128;

// The iteration count new values are written with: password_iterations, unless a test has
// lowered it (the program never does).
int current_password_iterations();
// Lets a test program derive with fewer iterations; the program itself never calls it.
void lower_password_iterations_for_tests(int iterations);

// The marker that every protected value begins with (also its length for SQL comparisons).
QString protected_prefix();
bool is_protected(const QString& stored);
// A fresh random salt with the current iteration count; throws when the random source fails.
password_salt new_salt();
// The salt part of a stored value, or nothing when the value is not in the protected form.
std::optional<password_salt> salt_of(const QString& stored);
// The stored form of `password` (blanks trimmed from both ends first, as the login compares).
QString protect_password(const QString& password, const password_salt& salt);
// The stored form of `password` under a fresh salt of its own.
QString protect_new_password(const QString& password);
// Whether the typed password is the one the stored value holds. A stored value that is not in
// the protected form is an older database's clear text and is compared as such (both trimmed).
// An empty typed password never verifies.
bool verify_password(const QString& typed, const QString& stored);
// Whether a verified stored value should be written again in the current form (clear text, or
// fewer iterations than the current count).
bool needs_rehash(const QString& stored);
// Spends the time one verification takes, for a look-up that found nobody to verify against.
void spend_verification_time(const QString& typed);

}  // namespace session
