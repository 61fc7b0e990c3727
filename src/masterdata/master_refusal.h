#pragma once

#include <QString>
#include <stdexcept>

namespace masterdata {

// A save or delete refused by a check that runs inside the write's transaction (for example a
// duplicate code saved by another user a moment earlier). Nothing was written. `focus` names
// the field that should take the focus.
class master_refusal : public std::runtime_error {
public:
    master_refusal(QString message, QString focus = {})
        : std::runtime_error(message.toStdString()), message_(std::move(message)), focus_(std::move(focus)) {}
    const QString& message() const { return message_; }
    const QString& focus() const { return focus_; }

private:
    QString message_;
    QString focus_;
};

}  // namespace masterdata
