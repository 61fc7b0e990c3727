/*
 * Turns typed passwords into self-describing stored strings and checks typed text against them. A
 * new value gets a random salt and the current iteration count; a check reads both back out of the
 * stored string, derives again and compares the whole text. The one piece of shared state is an
 * atomic override of the iteration count, which new salts and the rehash decision both go through.
 */
#include "session/password_protection.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QStringList>
#include <atomic>
#include <stdexcept>

namespace session {

namespace {
constexpr int salt_bytes = 16;
constexpr int key_bytes = 32;
std::atomic<int> lowered_iterations{0};

bool same_bytes(const QByteArray& a, const QByteArray& b) {
    // The sizes must match first, because CRYPTO_memcmp reads that many bytes from both arrays;
    // its time does not depend on where they differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}
}  // namespace

int current_password_iterations() {
    const int lowered = lowered_iterations.load();
    return lowered > 0 ? lowered : password_iterations;
}

void lower_password_iterations_for_tests(int iterations) {
    // Zero or a negative count removes the override, since only a positive value replaces
    // password_iterations.
    lowered_iterations.store(iterations > 0 ? iterations : 0);
}

QString protected_prefix() {
    return QStringLiteral("pbkdf2_sha256$");
}

bool is_protected(const QString& stored) {
    return stored.startsWith(protected_prefix());
}

password_salt new_salt() {
    password_salt s;
    s.iterations = current_password_iterations();
    s.salt.resize(salt_bytes);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(s.salt.data()), salt_bytes) != 1)
        throw std::runtime_error("random source unavailable");
    return s;
}

std::optional<password_salt> salt_of(const QString& stored) {
    if (!is_protected(stored)) return std::nullopt;
    const QStringList parts = stored.mid(protected_prefix().size()).split(QLatin1Char('$'));
    // Count, salt and key remain after the prefix: "1000$c2FsdA==$a2V5" gives three parts. The
    // base64 alphabet has no '$', so the split cannot cut a part in two.
    if (parts.size() != 3) return std::nullopt;
    bool ok = false;
    password_salt s;
    s.iterations = parts[0].toInt(&ok);
    if (!ok || s.iterations <= 0) return std::nullopt;
    s.salt = QByteArray::fromBase64(parts[1].toLatin1());
    if (s.salt.isEmpty()) return std::nullopt;
    return s;
}

QString protect_password(const QString& password, const password_salt& salt) {
    const QByteArray text = password.trimmed().toUtf8();
    unsigned char key[key_bytes];
    if (PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()),
                          reinterpret_cast<const unsigned char*>(salt.salt.constData()), int(salt.salt.size()),
                          salt.iterations, EVP_sha256(), key_bytes, key) != 1)
        throw std::runtime_error("password derivation failed");
    return protected_prefix() + QString::number(salt.iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.salt.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key), key_bytes).toBase64());
}

QString protect_new_password(const QString& password) {
    return protect_password(password, new_salt());
}

bool verify_password(const QString& typed, const QString& stored) {
    if (typed.trimmed().isEmpty()) return false;
    if (!is_protected(stored)) return same_bytes(typed.trimmed().toUtf8(), stored.trimmed().toUtf8());
    const auto salt = salt_of(stored);
    if (!salt) return false;
    // The count and salt parsed from the stored value are written out again here, so for a value
    // made by protect_password only the key part can differ.
    return same_bytes(protect_password(typed, *salt).toLatin1(), stored.toLatin1());
}

bool needs_rehash(const QString& stored) {
    const auto salt = salt_of(stored);
    // No salt means clear text or a malformed value. With a current count of 600000, a value of
    // 100000 is due for rewriting and one of 600000 is not.
    return !salt || salt->iterations < current_password_iterations();
}

void spend_verification_time(const QString& typed) {
    password_salt s;
    s.iterations = current_password_iterations();
    // A fixed salt is enough because the result is thrown away; its length and the count match
    // those of new_salt, so the work is the same.
    s.salt = QByteArray(salt_bytes, '\x5a');
    (void)protect_password(typed, s);
}

}  // namespace session
