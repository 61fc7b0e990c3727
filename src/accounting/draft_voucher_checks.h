#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

#include "accounting/draft_voucher.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace accounting {

// What a subsidiary account demands of a voucher line: "باشد" a centre (project, contract) is
// required, "نباشد" it is refused; `taf_ok` 1 a detail account is required, 0 refused.
struct subsidiary_rules {
    int taf_ok = 0;
    QString center, projeh, gharar;
};

// The company's chart as the posting checks read it: general-ledger (level 3), subsidiary
// (level 4) and detail (level 5) accounts, centres and projects, read once per check.
struct voucher_chart {
    QSet<QString> ledgers;
    QHash<QString, subsidiary_rules> subsidiaries;
    QSet<QString> details;
    QSet<QString> centres;
    QSet<QString> projects;
};
voucher_chart read_voucher_chart(db::connection& c, int company);

// The first failing row (from 0) and its message.
struct draft_failure {
    int row = -1;
    QString message;
};

// Whose words the refusals take: the purchase vouchers say them without the sales side's
// surrounding blanks, and check an empty draft and the date before the layout. The treasury
// voucher checks in the purchase order; its headers carry no dots, and a refusal of the account,
// description, amounts or chart puts its consequence after two line breaks.
enum class draft_wording { sales, purchase, treasury };

// The checks of every draft row, in order, before a draft is posted; nothing when all pass. A
// refusal carries the refused row, which the screen makes current, and the refusal's own text.
std::optional<draft_failure> check_rows(const std::vector<draft_row>& rows, const voucher_chart& chart,
                                        int col_width, draft_wording wording = draft_wording::sales);

// Everything that stops a post before its confirmation: the layout, an empty draft, the date,
// the row checks and the balance. `layout` is the layout box's text.
std::optional<draft_failure> check_draft(const QString& layout, const QString& date, const std::vector<draft_row>& rows,
                                         const voucher_chart& chart, int col_width,
                                         draft_wording wording = draft_wording::sales);

// The message of a draft whose debit and credit totals differ.
QString unbalanced_message(draft_wording wording = draft_wording::sales);

}  // namespace accounting

namespace accounting {

// Empties the centre, project and contract of each row whose subsidiary account refuses them
// ("نباشد"), and its detail code when the account takes none. Stops at the first row whose
// account the chart does not hold and answers its index (rows before it keep their changes).
std::optional<int> remove_unaccepted_codes(std::vector<draft_row>& rows, const voucher_chart& chart);

}  // namespace accounting

namespace accounting {

// The names the generator shows for a draft row: its general-ledger, subsidiary and detail
// accounts and its centre; each empty when the code is blank or unknown.
struct row_names {
    QString col_name, moein_name, taf_name, center_name;
};
row_names read_row_names(db::connection& c, int company, const draft_row& row, int col_width);

// The company's second-detail accounts (level 7 of the chart): `number`, `name`, by number.
db::row_set second_detail_accounts(db::connection& c, int company);

}  // namespace accounting
