#pragma once

// The goods request control of the company's users (`stock_control_request`: the unit and the
// requester each user's requests are confined to, one switch for all) and each user's
// restriction rows (`control_request` of goods requests: the centres, projects and contracts the
// user may charge request lines to). The save replaces the company's control rows and the
// restriction rows of one user in one transaction, and is not made over a list another user
// saved after it was read unless the user agrees. Values are bound.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class connection;
}

namespace stock {

struct request_control_row {
    QString person, vahead, carbar;
};

struct request_limit_row {
    QString center, projeh, gharar;
};

class goods_request_control_store {
public:
    goods_request_control_store(db::connection& c, int company, int user_serial, QString user_name);

    // The company's control rows in stored order, and the switch of the first (true: turned off).
    std::vector<request_control_row> load(bool* turned_off = nullptr);
    // The restriction rows of `user`, by their position.
    std::vector<request_limit_row> limits(const QString& user);
    // The names of the company's users.
    QStringList users();
    // The digest of the stored control and restriction rows, read when the screen shows them.
    QString fingerprint();

    // Checks the rows (restrictions first: contract, centre, project of each row; then a user
    // named twice; then a row without requester, unit or user) and throws `refusal` with its
    // message; then replaces the rows in one transaction with the audit row. When `seen` is given
    // and the stored rows changed since, `ask` is asked (with no transaction open) before they
    // are replaced; false when the user declined and nothing was written.
    bool save(const std::vector<request_control_row>& rows, bool turned_off, const QString& user,
              const std::vector<request_limit_row>& limits, const QString& seen,
              const std::function<bool(const QString&)>& ask);

private:
    db::connection& c_;
    int company_;
    int user_serial_;
    QString user_name_;
};

}  // namespace stock
