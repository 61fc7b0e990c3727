#include "platform/io/secret_box.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QDir>
#include <QFile>
#include <QSettings>

namespace io {

namespace {

const QString prefix = QStringLiteral("zsec1$");
constexpr int nonce_size = 12;
constexpr int tag_size = 16;

}  // namespace

QByteArray installation_secret_key(const QString& program_folder) {
    const QString path = QDir(program_folder).filePath(QStringLiteral("secrets.ini"));
    {
        QSettings ini(path, QSettings::IniFormat);
        const QByteArray stored = QByteArray::fromBase64(ini.value(QStringLiteral("secrets/key")).toByteArray());
        if (stored.size() == 32) return stored;
    }
    QByteArray key(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), 32) != 1) return {};
    {
        QFile touch(path);
        if (!touch.open(QIODevice::WriteOnly | QIODevice::Append)) return {};
        touch.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("secrets/key"), key.toBase64());
    ini.sync();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ini.status() == QSettings::NoError ? key : QByteArray();
}

bool is_sealed(const QString& stored) {
    return stored.startsWith(prefix);
}

QString seal_secret(const QString& plain, const QByteArray& key) {
    if (plain.isEmpty() || key.size() != 32) return {};
    const QByteArray in = plain.toUtf8();
    QByteArray nonce(nonce_size, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), nonce_size);
    QByteArray out(in.size() + 16, '\0');
    QByteArray tag(tag_size, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, total = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, nonce_size, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                 reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
              EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                                reinterpret_cast<const unsigned char*>(in.constData()), static_cast<int>(in.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, tag_size, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return {};
    out.truncate(total);
    return prefix + QString::fromLatin1((nonce + out + tag).toBase64());
}

QString open_secret(const QString& stored, const QByteArray& key) {
    if (!is_sealed(stored)) return stored;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(prefix.size()).toLatin1());
    if (key.size() != 32 || raw.size() < nonce_size + tag_size) return {};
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
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, tag_size, const_cast<char*>(tag.constData())) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    total += len;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return {};
    out.truncate(total);
    return QString::fromUtf8(out);
}

}  // namespace io
