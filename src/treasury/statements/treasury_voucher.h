#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "accounting/draft_voucher.h"
#include "accounting/draft_voucher_checks.h"
#include "accounting/voucher_store.h"
#include "library/rights_guard.h"
#include "platform/core/money.h"

namespace db {
class connection;
}

// The treasury voucher: cash receipts and payments, the recorded states of received cheques and
// issued cheques become the lines of one accounting voucher by fixed rules per kind, state and
// posting pattern; the lines go through the shared draft voucher (edit, summary, post) and the
// post marks every source row with the voucher's tracking number.

namespace treasury {

// One row of the treasury list the build reads: a cash line of a treasury document, one recorded
// state of a received cheque, or one issued cheque.
struct voucher_source_row {
    QString no;  // "نقد" on a cash row
    qint64 serial = 0;
    core::money money_res, money_pay;
    QString person, person_trans, hasab_finding, hasab_finding_vaghozar;
    qint64 bank = 0, pos = 0;
    QString center, projeh, gharar, babat, babat_trans;
    qint64 barg = 0;
    QString date;
    core::quantity dollar_res, dollar_pay;  // foreign-currency amounts, with their decimals
    QString no_dollar;
    core::money dollar_change;
    QString kharid, zavlin;
    qint64 dabir = 0;
    QString no_dabir, fish;
    qint64 radif = 0;  // a received cheque: the number of the recorded state
    qint64 hasab = 0;  // the row's voucher mark
    int vosol = 0;
    QString vosol_date, check_hasab, number_check, resead_date, sorat_bank;
    int situation = 0;       // the cheque's present state
    int situation_code = 0;  // the state this row posts
};

// The accounts of a treasury account (`nagad_bank`), trimmed.
struct bank_accounts {
    QString moein_bank, taf_bank, moein_pos, taf_pos, moein_vosol, taf_vosol, moein_return, taf_return, moein_payable,
        taf_payable;
};

// A deposit slip of a cash document (`nagad_sanad_radif`).
struct cash_slip {
    QString person;
    core::money money_res, money_pay;
};

// What the build looks up: persons' detail accounts (only persons that have a `file_person` row),
// treasury accounts by serial, and the slips of cash documents by serial and kind.
struct voucher_lookups {
    QHash<QString, QString> person_detail;
    QHash<qint64, bank_accounts> banks;
    QHash<QString, std::vector<cash_slip>> slips;  // key: slip_key(serial, kind)
    static QString slip_key(qint64 serial, int kind) { return QString::number(serial) + u'/' + QString::number(kind); }
};

// The key of a source row that a post marks: treasury document, kind 1 to 4, the cheque's state,
// the state's row number, the voucher mark found and the cheque number.
struct source_key {
    qint64 nagad = 0;
    int no_nagad = 0;
    int situation = 0;
    qint64 radif = 0;
    qint64 hasab = 0;
    QString check;
    bool operator==(const source_key&) const = default;
};

struct treasury_draft {
    std::vector<accounting::draft_row> rows;
    std::vector<source_key> keys;
};

// The posting patterns "نوع اول" ... "نوع چهارم": 1 to 4, 0 for any other text.
int pattern_number(const QString& text);

// The lines and keys of the rows, in the rows' order, in pattern 1 to 4. Pattern 2 puts the
// person's detail account on the intermediate cheque accounts; pattern 3 posts an issued cheque
// only when it is collected; pattern 4 builds as pattern 1. Level parts are cut by `col_width`.
treasury_draft build_treasury_draft(const std::vector<voucher_source_row>& rows, const voucher_lookups& lookups,
                                    int pattern, int col_width);

// Reads what the build of these rows looks up, in a few statements.
voucher_lookups read_voucher_lookups(db::connection& c, int company, const std::vector<voucher_source_row>& rows);

// The treasury list the voucher is built from: within the dates (empty: unbounded), the company's
// cash lines, the recorded states 1 to 8 of received cheques and the issued cheques that are not
// cancelled and not yet posted (for an issued cheque: neither issued nor collection posted), by
// date, serial and state.
struct voucher_source_filter {
    QString date1, date2;
};
std::vector<voucher_source_row> list_voucher_sources(db::connection& c, int company, const voucher_source_filter& f);

// The summary: lines merged by account, detail, centre and project into their net amount, ordered
// by account and detail; nets of 0 disappear; every line takes " اسناد نقدينگي از تاريخ ... تا ...".
std::vector<accounting::draft_row> summarise_treasury(const std::vector<accounting::draft_row>& rows,
                                                      const QString& from, const QString& to);

// Marks every key with the tracking number (inside the posting transaction): a cash document's
// rows, a received cheque's state row and its rows, an issued cheque's collection mark when the
// state is 3 or 4 and its own mark when the key found none.
bool stamp_sources(db::connection& c, int company, const std::vector<source_key>& keys, qint64 paygir);

// The post of a treasury draft in the pattern (the pattern box's text) on the date typed.
struct treasury_post_context {
    int company = 0;
    QString user_name;
    qint64 user_serial = 0;
    int col_width = 3;
    std::optional<qint64> first_sanad;
    rights_guard rights;  // the post needs `MENU_NAGAD_SODOR_SANAD`
};
accounting::draft_post treasury_post(const treasury_post_context& g, const QString& pattern, const QString& date,
                                     const std::vector<accounting::draft_row>& rows, const std::vector<source_key>& keys);

// What stops a treasury post before its confirmation, in the screen's order: no lines, no date,
// no pattern, then the row checks and the balance.
std::optional<accounting::draft_failure> check_treasury_draft(const QString& pattern, const QString& date,
                                                              const std::vector<accounting::draft_row>& rows,
                                                              const accounting::voucher_chart& chart, int col_width);

// The posting guide the screen shows.
QString posting_guide();

// The company's remembered pattern (`no_sanad` of `nagad_setup`).
QString read_pattern(db::connection& c, int company);
void store_pattern(db::connection& c, int company, const QString& pattern);

}  // namespace treasury
