/*
 * Seals passwords into text that can be stored and opens them again, using AES-256-GCM from
 * OpenSSL. installation_secret_key gives the key that callers pass to the other functions; nothing
 * is cached here. seal_secret writes the marker, the key's fingerprint and "$", then base64 of
 * nonce, ciphertext and tag, and open_secret takes the same layout apart. Failures are thrown as
 * secret_error, except in protect_clear, which answers with an empty text.
 */
#include "platform/io/secret_box.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace io {

namespace {

const QString prefix_v1 = QStringLiteral("zsec1$");
const QString prefix_v2 = QStringLiteral("zsec2$");
// These sizes are part of the stored format: open_secret cuts the nonce and the tag by them, so
// changing one makes values already stored unreadable.
constexpr int key_size = 32;
constexpr int nonce_size = 12;
constexpr int tag_size = 16;

QString key_file_message() {
    return QStringLiteral(" فايل كليد رمزها (secrets.ini) معتبر نميباشد .... ") + QStringLiteral("\n\n") +
           QStringLiteral(" فايل كليد را از رايانه مدير سيستم كپي نماييد ");
}

// The key's fingerprint in a stored value: eight hex digits of its SHA-256.
QString fingerprint(const QByteArray& key) {
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).left(4).toHex());
}

}  // namespace

QByteArray installation_secret_key(const QString& program_folder) {
    const QString path = QDir(program_folder).filePath(QStringLiteral("secrets.ini"));
    if (QFileInfo::exists(path)) {
        QSettings ini(path, QSettings::IniFormat);
        const QByteArray stored = QByteArray::fromBase64(ini.value(QStringLiteral("secrets/key")).toByteArray());
        // A missing entry decodes to 0 bytes and fails the size check like a damaged one.
        if (ini.status() != QSettings::NoError || stored.size() != key_size) throw secret_error(key_file_message());
        return stored;
    }
    QByteArray key(key_size, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), key_size) != 1)
        throw secret_error(QStringLiteral(" ساخت كليد رمزها امكان پذير نيست "));
    {
        QFile touch(path);
        // NewOnly fails if the file has appeared since the check above, so two programs starting
        // together cannot overwrite each other's key.
        if (!touch.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw secret_error(QStringLiteral(" ساخت فايل كليد رمزها (secrets.ini) امكان پذير نيست "));
        // Narrowed while the file is still empty, before the key is written to it.
        touch.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("secrets/key"), key.toBase64());
    // Writes now, so that status() below tells whether the key reached the disk; a key that was
    // not kept must not be used for sealing.
    ini.sync();
    // Set again in case the save left the file with other permissions.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (ini.status() != QSettings::NoError)
        throw secret_error(QStringLiteral(" ساخت فايل كليد رمزها (secrets.ini) امكان پذير نيست "));
    return key;
}

bool is_sealed(const QString& stored) {
    return stored.startsWith(prefix_v1) || stored.startsWith(prefix_v2);
}

// Compares the marker and fingerprint only; whether the value really opens is known once
// open_secret has checked the tag.
bool sealed_under(const QString& stored, const QByteArray& key) {
    return key.size() == key_size && stored.startsWith(prefix_v2 + fingerprint(key) + QLatin1Char('$'));
}

QString seal_secret(const QString& plain, const QByteArray& key) {
    if (plain.isEmpty()) return {};
    if (key.size() != key_size) throw secret_error(key_file_message());
    const QByteArray in = plain.toUtf8();
    // A fresh nonce for each call: GCM loses its protection when one repeats under the same key.
    // The same password therefore seals to a different text each time, and sealed values cannot be
    // compared.
    QByteArray nonce(nonce_size, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), nonce_size) != 1)
        throw secret_error(QStringLiteral(" رمز كردن رمز عبور امكان پذير نيست .... ذخيره امكان پذير نيست "));
    QByteArray out(in.size() + 16, '\0');
    QByteArray tag(tag_size, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, total = 0;
    // The order matters: cipher first, then the nonce length, then key and nonce. The && chain
    // stops at the first failure, and len stays 0 if the update is not reached.
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, nonce_size, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                 reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
              EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                                reinterpret_cast<const unsigned char*>(in.constData()), static_cast<int>(in.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    total += len;
    // The tag exists only after the final step.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, tag_size, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) throw secret_error(QStringLiteral(" رمز كردن رمز عبور امكان پذير نيست .... ذخيره امكان پذير نيست "));
    out.truncate(total);
    // An 8-byte password gives 12 + 8 + 16 = 36 bytes, 48 characters in base64, and 63 with the 15
    // of marker, fingerprint and "$".
    return prefix_v2 + fingerprint(key) + QLatin1Char('$') + QString::fromLatin1((nonce + out + tag).toBase64());
}

QString protect_clear(const QString& stored, const QByteArray& key, int width) {
    const QString plain = stored.trimmed();
    if (plain.isEmpty() || is_sealed(plain)) return {};
    try {
        const QString sealed = seal_secret(plain, key);
        // A sealed text cut to the column's width could never be opened, so it is not offered: the
        // 63 characters of an 8-byte password do not fit a width of 50.
        return sealed.size() <= width ? sealed : QString();
    } catch (const secret_error&) {
        return {};
    }
}

QString open_secret(const QString& stored, const QByteArray& key) {
    if (!is_sealed(stored)) return stored;
    const QString other = QStringLiteral(" رمز عبور ذخيره شده با كليد رمزهاي اين رايانه باز نميشود ") +
                          QStringLiteral("\n\n") + QStringLiteral(" فايل كليد (secrets.ini) را از رايانه مدير سيستم كپي نماييد ");
    QString body;
    if (stored.startsWith(prefix_v2)) {
        // Checked before any decryption, so a value from another key is known by its fingerprint.
        // The older form has none, and there a wrong key shows only when the tag fails.
        if (!sealed_under(stored, key)) throw secret_error(other);
        // 9 is the eight fingerprint digits and the "$" after them.
        body = stored.mid(prefix_v2.size() + 9);
    } else {
        body = stored.mid(prefix_v1.size());
    }
    const QByteArray raw = QByteArray::fromBase64(body.toLatin1());
    // An empty ciphertext would still need 28 bytes; the check keeps the three cuts below from
    // overlapping.
    if (key.size() != key_size || raw.size() < nonce_size + tag_size) throw secret_error(other);
    const QByteArray nonce = raw.left(nonce_size);
    const QByteArray tag = raw.right(tag_size);
    const QByteArray in = raw.mid(nonce_size, raw.size() - nonce_size - tag_size);
    QByteArray out(in.size() + 16, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, nonce_size, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                 reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
              EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                                reinterpret_cast<const unsigned char*>(in.constData()), static_cast<int>(in.size())) == 1;
    total = len;
    // The expected tag must be set before the final step, which compares it. Until that succeeds
    // the bytes in `out` are unverified and must not be returned.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, tag_size, const_cast<char*>(tag.constData())) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    total += len;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) throw secret_error(other);
    out.truncate(total);
    return QString::fromUtf8(out);
}

}  // namespace io
