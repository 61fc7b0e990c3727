#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/core/money.h"

// The draft voucher that the sales, return, legal-deduction and treasury voucher generators fill,
// the user edits, may summarise, and finally posts as one accounting voucher.

namespace accounting {

// One draft line, named as the draft grid names its columns.
struct draft_row {
    QString num_hasab;  // subsidiary account code
    QString number5;    // detail account code
    QString center;
    QString projeh;
    QString desc;
    core::money debit;
    core::money credit;
    core::quantity dollar;  // foreign-currency amount, with its decimals
    QString no_dollar;
    core::money dollar_change;
    qint64 zavlin = 0;  // serial of the source document; 0 on summary and hand-added lines
    // The treasury document a treasury line came from and its kind (1 cash receipt, 2 cash
    // payment, 3 cheque receipt, 4 cheque payment); 0 on sales, summary and hand-added lines.
    qint64 nagad = 0;
    int no_nagad = 0;
    QString gharar;
    QString check;  // second detail account; shown and edited, never posted
    QString number1, number2, number3, number4;
    QString date;  // settlement date of the source invoice
    // The automation link of the purchase line a line was built from; held in the draft, never
    // posted.
    qint64 dabir = 0;
    QString no_dabir;
    // A treasury line's source row, shown in the treasury draft and never posted: its sales
    // invoice and purchase numbers, the cheque state it posts (empty on cash lines), that state's
    // row and the row's voucher mark.
    QString source_zavlin, source_kharid;
    QString situation;
    qint64 radif = 0;
    qint64 hasab = 0;
};

// The draft and the list of source documents the build took (every one of them is stamped at
// posting, even when the user deleted all its lines).
struct draft_voucher {
    std::vector<draft_row> rows;
    std::vector<qint64> taken;
};

// The posting layouts offered by the sales generator, in order ("نوع اول" ... "نوع هشتم").
const QStringList& posting_layouts();
// 1 to 8 for a layout's text (trimmed), 0 for anything else.
int layout_number(const QString& text);

// Cuts the level parts of a row's account code: the first character, the first two, then the
// ledger part (3 characters when `col_width` is 3, else 4) and what follows it after one separator.
void cut_levels(draft_row& row, int col_width);

// The levy share of a value-added amount: |amount| × part / whole rounded to whole rials, halves
// to the even neighbour; 0 for a zero whole.
core::money levy_share(core::money amount, core::rate part, core::rate whole);

struct draft_totals {
    core::money debit;
    core::money credit;
    bool balanced() const { return debit == credit; }
};
draft_totals totals(const std::vector<draft_row>& rows);

// The summary of a sales or legal-deductions draft: lines of one account, detail, centre, project
// and level parts merged into their net amount, ordered by account and detail; groups that net
// to 0 disappear. `only_credit`: only lines without debit merge; debit lines stay one per
// distinct amount and description. Merged lines take `period_text` unless they kept a description.
std::vector<draft_row> summarise(const std::vector<draft_row>& rows, bool only_credit, const QString& period_text);

// The summary of a return draft: groups also by currency amount, kind and rate; every line takes
// `period_text`.
std::vector<draft_row> summarise_returns(const std::vector<draft_row>& rows, const QString& period_text);

// " اسناد فروش از تاريخ " + from + " تا " + to.
QString summary_period_text(const QString& from, const QString& to);

}  // namespace accounting
