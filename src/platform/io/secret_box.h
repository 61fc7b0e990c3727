#pragma once

// Reversible protection of the passwords that must be sent on (mail and SMS accounts): AES-256-GCM
// under the installation's key. A stored value begins with "zsec2$" followed by the key's short
// fingerprint, so that a client holding another key knows the value is not its own to open (the
// older "zsec1$" form has no fingerprint and stays readable); a value without a marker is an
// older clear text and is read as it stands, to be protected at its next save.
//
// Every client of a company must hold the same key (the administrator copies `secrets.ini` to
// each): a value sealed on one client opens on every other.

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace io {

// Why a secret cannot be protected or opened; the message is the Persian text to show.
class secret_error : public std::runtime_error {
public:
    explicit secret_error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The installation's key: 32 bytes kept base64 in `secrets.ini` beside SERVER.txt (owner-only),
// made on first use when the file does not exist. A file that exists but does not hold a valid
// key is never replaced (the secrets sealed under the old key would be lost): secret_error. So is
// a key that cannot be made or kept.
QByteArray installation_secret_key(const QString& program_folder);
bool is_sealed(const QString& stored);
// Whether a stored value is sealed under this key (false for clear text, for the older form and
// for another installation's key).
bool sealed_under(const QString& stored, const QByteArray& key);
// The stored form of `plain`; an empty text stays empty. Throws secret_error when the key is not
// a valid key, the random source fails or the cipher fails: nothing is ever stored in place of
// a password that could not be protected.
QString seal_secret(const QString& plain, const QByteArray& key);
// The protected form of a stored value that an older installation kept in clear (trimmed, as it
// is sent on), for its next save; empty when there is nothing to change: no value, a value
// already protected, or one that cannot be protected here within `width` characters (no valid
// key on this client), which then stays as it was.
QString protect_clear(const QString& stored, const QByteArray& key, int width);
// The clear text of a stored value; a value that is not sealed comes back as it is. A sealed
// value that does not open under the key (another installation's, or damaged) throws
// secret_error.
QString open_secret(const QString& stored, const QByteArray& key);

}  // namespace io
