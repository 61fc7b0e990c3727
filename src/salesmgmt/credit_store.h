#pragma once

// Customer credit: the credit limits register (the five credit settings of the buyers in
// `file_person`) and the credit approval of invoices and pro-formas (`tayid` and the two credit
// holders of `sale_book`). The remaining credit of a holder is the library's one computation
// (library/credit_queries.h), used here as by every document screen.

#include <QString>
#include <optional>
#include <vector>

#include "library/rights_guard.h"
#include "platform/core/money.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace salesmgmt {

struct activity_user;

// One buyer's credit settings as the register's grid holds them.
struct credit_settings {
    QString person;       // `serial` of the person
    QString person_name;  // family, name and title joined by single blanks
    qint64 no_person = 0;
    core::money atabar;
    qint64 atabar2 = 0;   // -1: uncleared received cheques extend the credit
    qint64 atabar3 = 0;   // -1: no document without credit
    qint64 atabar5 = 0;   // not 0: no credit check on invoices and pro-formas
    QString atabar_date;  // start of the count
    friend bool operator==(const credit_settings&, const credit_settings&) = default;
};

// The register's filters; blank ones do not restrict.
struct credit_filter {
    QString person;       // one person by code
    QString person_sale;  // the buyers of one sales agent
    QString family;       // the family name contains the text
    bool real = false, unreal = false;  // natural (no_person 1) or legal (2) persons only
    bool agents_only = false;           // persons listed as sales agents
    bool with_amount = false;           // persons with a credit amount
    QString tabag, shoghol, artabat, faliat, city, ostan, mantageh, nahiyeh;
};

// The company's active persons under the filters, in code order.
std::vector<credit_settings> credit_register(db::connection& c, int company, const credit_filter& f);

// Each write below is only for a user who may change sales data (`rights`); without the right it
// refuses and writes nothing.

// Writes the rows' settings (and 0 into `atabar4`) with one activity row, in one transaction.
// `as_read` holds the rows as the search gave them: when a person's stored settings differ from
// them (another user saved meanwhile), nothing is written and the codes of those persons are
// returned; an empty `as_read` writes without comparing.
std::vector<QString> save_credit_register(db::connection& c, int company, const rights_guard& rights,
                                          const std::vector<credit_settings>& rows,
                                          const std::vector<credit_settings>& as_read, const activity_user& u);

// One unapproved invoice or pro-forma of the approval list.
struct approval_row {
    qint64 serial = 0;
    qint64 no_sanad = 1;  // 1 invoice, 3 pro-forma
    QString factor, date;
    QString person, person_name, person_sale, person_sale_name;
    QString person_atabar, person_atabar_name;            // buyer-side credit holder
    QString person_sale_atabar, person_sale_atabar_name;  // agent-side credit holder
    core::money amount;                                   // sum_amount_f - by_pass_amount_f
    QVariant stored_sum, stored_by_pass;                  // the two as read, for the approval's check
};

struct approval_filter {
    QString date_from, date_to;
    QString person, person_sale;
    qint64 serial_from = 0, serial_to = 0;
    bool pro_forma = false;
};

// The documents not yet approved under the filters, in serial order.
std::vector<approval_row> unapproved_documents(db::connection& c, int company, const approval_filter& f);

// The holders a user may charge, from his credit-control rows (`sale_control_atabar` by user
// name): the buyers, or with `agents` the sales agents; columns `serial`, `no_person`, `name`,
// ordered by family, name and title.
db::row_set credit_holders(db::connection& c, int company, const QString& user_name, bool agents);

// The date of the company's last sales invoice, or the empty date when there is none.
QString last_document_date(db::connection& c, int company);

// The company's credit method (`control_atabar` of `sale_setup`): 0 none, 1 buyer, 2 agent, 3 both.
int credit_method(db::connection& c, int company);

// Approves, in the order given, every row whose holders by the company's method are set and
// still have remaining credit for the row's amount: `tayid` 1 and the holders stored. A holder's
// credit is used up in that order (an approval counts for the rows after it). One transaction
// with the activity row. Returns the serials approved; nullopt when the company has no method.
std::optional<std::vector<qint64>> approve_documents(db::connection& c, int company, const rights_guard& rights,
                                                     const std::vector<approval_row>& rows, const activity_user& u);

// One credit-control assignment (`sale_control_atabar`): a user and the buyer, the sales agent
// or both whose credit he handles, with the persons' full names for the grid.
struct credit_control_row {
    QString carbar, person, person_sale;
    QString person_name, person_sale_name;
    friend bool operator==(const credit_control_row&, const credit_control_row&) = default;
};

// The company's assignments ordered by user name; a person no longer on file has an empty name.
std::vector<credit_control_row> credit_control_rows(db::connection& c, int company);

// The company's user names (`name` of `carbar`), each once, in order.
db::row_set credit_control_users(db::connection& c, int company);

// The first faulty line (its index, with the message): neither a buyer nor an agent named, or no
// user; nullopt when every line may be saved.
struct credit_control_fault {
    int row = -1;
    QString message;
};
std::optional<credit_control_fault> check_credit_control(const std::vector<credit_control_row>& rows);

// Replaces the company's whole set of assignments by `rows` (trimmed, `radif` 0) with its
// activity row, in one transaction. With `as_read`, the set stored now is compared with it first:
// when another user saved meanwhile nothing is written and false comes back.
bool save_credit_control(db::connection& c, int company, const rights_guard& rights,
                         const std::vector<credit_control_row>& rows,
                         const std::optional<std::vector<credit_control_row>>& as_read, const activity_user& u);

}  // namespace salesmgmt
