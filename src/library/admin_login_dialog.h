#pragma once

#include <QString>
#include <optional>
#include <utility>

class QWidget;

// The server administrator's login and password, asked for with `why` when an administrator does
// what only the server's administrator may (see session/admin_login.h); nothing when cancelled or
// when no login name is typed. The dialog's boxes are `admin_login` and `admin_password`; what is
// typed is returned and kept nowhere.
std::optional<std::pair<QString, QString>> ask_server_admin_login(QWidget* parent, const QString& why);
