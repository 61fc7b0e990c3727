#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A database failure. `message` is the Persian text shown to the user; `native` is the driver's
// own text, for Error.txt. Neither ever holds a password.
class db_error : public std::runtime_error {
public:
    db_error(QString message, QString native = {}, QString sql = {})
        : std::runtime_error((message + QStringLiteral(" | ") + native).toStdString()),
          message_(std::move(message)),
          native_(std::move(native)),
          sql_(std::move(sql)) {}

    const QString& message() const { return message_; }
    const QString& native() const { return native_; }
    const QString& sql() const { return sql_; }

private:
    QString message_;
    QString native_;
    QString sql_;
};

}  // namespace db
