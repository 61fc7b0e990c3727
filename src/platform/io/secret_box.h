#pragma once

// Reversible protection of the passwords that must be sent on (mail and SMS accounts): AES-256-GCM
// under a key of the installation. A stored value begins with "zsec1$"; a value without it is an
// older clear text and is read as it stands, to be protected at its next save.

#include <QByteArray>
#include <QString>

namespace io {

// The installation's key: 32 bytes kept base64 in `secrets.ini` beside SERVER.txt (owner-only),
// made on first use. Empty when the folder cannot hold it.
QByteArray installation_secret_key(const QString& program_folder);
bool is_sealed(const QString& stored);
// The stored form of `plain`; an empty text stays empty.
QString seal_secret(const QString& plain, const QByteArray& key);
// The clear text of a stored value; a value that is not sealed comes back as it is; a sealed
// value that does not open under the key (another installation's) gives the empty text.
QString open_secret(const QString& stored, const QByteArray& key);

}  // namespace io
