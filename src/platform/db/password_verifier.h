#pragma once

#include <QString>

namespace db {

class connection;

// PostgreSQL only: the SCRAM-SHA-256 verifier of `password` for `role`, the form in which the
// server keeps a role's password, made here by the client library (a random salt each time), so
// that a statement that sets a password never carries the password itself, nor leaves it in the
// server's log or statement views. Throws db_error when it cannot be made.
QString password_verifier(connection& c, const QString& role, const QString& password);

}  // namespace db
