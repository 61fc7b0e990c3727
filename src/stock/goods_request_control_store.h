#pragma once

// The goods request control of the company's users (`stock_control_request`: the unit and the
// requester each user's requests are confined to, one switch for all) and each user's
// restriction rows (`control_request` of goods requests: the centres, projects and contracts the
// user may charge request lines to). The save replaces the company's control rows and the
// restriction rows of one user in one transaction, and is not made over a list another user
// saved after it was read unless the user agrees. Values are bound. The purchase requests keep
// the same control in their own tables (`kharid_control_request`, restriction rows of kind 2):
// a request_control_side names the tables, the kind and the words.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "library/rights_guard.h"

namespace db {
class connection;
class row_set;
}

namespace stock {

struct request_control_side {
    QString control_table;  // stock_control_request, kharid_control_request
    int kind = 1;           // `no_sanad` of the side's `control_request` rows
    QString person_table;   // the requesters: stock_request_person, kharid_request_person
    QString audit_table, audit_text;
    QString no_person, no_unit;  // messages of a users-grid row without requester or unit
    QString screen_name, caption;
    QString limits_caption = {};  // the heading over the allowed centres, projects and contracts
    QString update_right = {};    // the right the save asks: it decides what other users may request
};
const request_control_side& goods_request_control_side();
const request_control_side& purchase_request_control_side();

struct request_control_row {
    QString person, vahead, carbar;
};

struct request_limit_row {
    QString center, projeh, gharar;
};

// The groups of centres, projects and contracts (`center_collection`, `projeh_collection`,
// `gharar_collection`) whose members fill the restriction rows at once.
enum class request_group { centres, projects, contracts };

class goods_request_control_store {
public:
    goods_request_control_store(db::connection& c, int company, int user_serial, QString user_name,
                                rights_guard rights, const request_control_side& side = goods_request_control_side());

    // The company's control rows in stored order, and the switch of the first (true: turned off).
    std::vector<request_control_row> load(bool* turned_off = nullptr);
    // The restriction rows of `user`, by their position.
    std::vector<request_limit_row> limits(const QString& user);
    // The names of the company's users, and of the side's requesters.
    QStringList users();
    QStringList persons();
    // The company's groups of the kind (`serial`, `name`, each group once, by name), and the codes
    // of the members of group `serial` in their stored order.
    db::row_set groups(request_group g);
    QStringList group_members(request_group g, qint64 serial);
    // The digest of the stored control and restriction rows, read when the screen shows them.
    QString fingerprint();

    // Refused without the side's right. Checks the rows (restrictions first: contract, centre, project of each row; then a user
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
    rights_guard rights_;
    const request_control_side& side_;
};

}  // namespace stock
