#pragma once

// Contractors' statements (`nagad_sorat` with its lines in `nagad_sorat_radif`): a contractor's
// claim for a period, numbered 1, 2, 3 ... per company without gaps, with lines of expenses and
// legal deductions and a running balance down the lines. The store reads, checks, saves, deletes
// with renumbering, finalises by date, searches and keeps the statement's pictures; every write is
// one transaction, taken under the numbering lock of the statements, so two users never get one
// serial and a failure leaves nothing half written.

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "documents/document_identity.h"
#include "documents/document_kind.h"
#include "platform/db/row_set.h"
#include "treasury/cheque_store.h"

namespace treasury {

inline constexpr int statement_picture_kind = 81;  // `pictures`.`no_sanad`
inline constexpr int statement_log_code = 29;      // `nagad_sanad_save`.`no_sanad`

const documents::document_kind& statement_document_kind();

struct statement_line {
    QString name;    // the item: an entry of the statement items list
    qint64 debit = 0;   // expense
    qint64 credit = 0;  // legal deduction
    qint64 mandeh = 0;  // running balance
    QString attach;
    int radif = 0;  // the line's position in the grid when saved
};

struct statement {
    qint64 serial = 0;
    QString date = empty_date, date_begin = empty_date, date_end = empty_date;
    QString person, gharar, center, projeh, number;
    qint64 money = 0;  // proposed amount
    QString attach;
    bool batel = false;
    int final = 0;
    std::vector<statement_line> lines;
};

struct loaded_statement {
    statement doc;
    documents::document_identity identity;
};

struct statement_action {
    QString user, action, when;
};

// The running balance: each line's `mandeh` is the sum of debit minus credit of it and every line
// above it, in grid order (lines without an item included).
void fill_running_balance(std::vector<statement_line>& lines);

// The checks before a save, in their order; the refusal names the field to focus. `stored_final`:
// the stored statement of the serial shown is final.
void check_statement(const statement& s, bool stored_final);

// The refusal text of a statement used by a treasury document of settlement kind 5 to 8.
QString statement_in_use_text(int settlement_kind, qint64 document_serial);

// The search of the statement screen: only the filled conditions take part.
struct statement_search {
    qint64 serial_from = 0, serial_to = 0;
    QString date_from, date_to, begin_from, begin_to, end_from, end_to;  // empty or the empty date: unused
    QString number;
    qint64 money_from = 0, money_to = 0;
    QString center, projeh, person, attach, gharar;
    int batel = -1;  // 1 cancelled only, 0 not cancelled only, -1 both
    int final = -1;  // 1 final only, 0 open only, -1 both
    qint64 credit_from = 0, credit_to = 0, debit_from = 0, debit_to = 0;
    QString item;  // a line's item
};

class statement_store {
public:
    explicit statement_store(treasury_context ctx) : ctx_(std::move(ctx)) {}

    std::optional<loaded_statement> load(qint64 serial);
    std::vector<statement_action> history(qint64 serial);
    documents::document_identity identity(qint64 serial);
    std::optional<qint64> first_serial();
    std::optional<qint64> last_serial();
    std::optional<qint64> serial_before(qint64 serial);
    std::optional<qint64> serial_after(qint64 serial);
    // The stored final flag of `serial` (0 when there is no such statement).
    int stored_final(qint64 serial);

    // Saves a new statement (`loaded` not stored) under the next serial, or replaces the stored
    // one `loaded` names: checked again inside the transaction (a final one, or one changed or
    // moved by another user meanwhile, is refused). Lines without an item are not stored; the
    // others keep their grid position as `radif`. Returns the identity saved.
    documents::document_identity save(statement s, const documents::document_identity& loaded);
    // Deletes the statement `loaded` names and moves every later statement, its lines, pictures,
    // action-log rows and the treasury settlement rows pointing at it, down by one. A final
    // statement, or one a treasury document settles, is refused.
    void remove(const documents::document_identity& loaded);
    // Why statement `serial` may not be deleted ('' when it may): final, or settled by a treasury
    // document (the first one found is named).
    QString delete_refusal(qint64 serial);

    // Finalisation: the last final statement (serial, date; 0 and the empty date when none), the
    // range the screen offers, and the run: every statement dated in the range becomes final, an
    // action-log row per statement newly finalised and one audit row, in one transaction.
    std::pair<qint64, QString> last_final();
    std::pair<QString, QString> finalise_range();
    int finalise(const QString& from, const QString& to);

    db::row_set search(const statement_search& f);

    // Lists of the screen: the statement items (coded list 109), the company's final contracts
    // (payman, money, number, date, person, mozoh, person_name), one contract's party and amount.
    std::vector<QString> items();
    db::row_set final_contracts();
    std::optional<std::pair<QString, qint64>> contract(const QString& number);

    // Pictures (kind 81, `sanad` the serial, numbered from 1 without gaps): each change is one
    // transaction that first checks the statement is still the one loaded.
    int picture_count(qint64 serial);
    QByteArray picture(qint64 serial, int radif);
    int keep_picture(const documents::document_identity& loaded, int replace, const QByteArray& bytes);
    void remove_picture(const documents::document_identity& loaded, int radif);

private:
    void check_loaded(const documents::document_identity& loaded);
    treasury_context ctx_;
};

}  // namespace treasury
