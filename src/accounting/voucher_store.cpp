/*
 * Writes a draft as an accounting voucher, with its header in hasab_sanad, its lines in
 * hasab_sanad_radif and its log rows beside them. post_draft checks the right and the draft, turns
 * the rows into line requests with line_of and hands them to voucher_store::write, which takes the
 * numbers under a lock and sends the rows as one group. The numbers it returns then go to the
 * stamp of the source documents and to the usage log. A direct caller of write or remove must have
 * opened a transaction first. An exception on the way leaves post_draft before its commit.
 */
#include "accounting/voucher_store.h"

#include "library/action_log_store.h"
#include "library/jalali_calendar.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/numbering_steps.h"
#include "platform/db/row_batch.h"
#include "platform/db/row_set.h"
#include "platform/db/write_group.h"

namespace accounting {

namespace {

// A date with its digits left blank but its slashes in place, ten characters like a written date.
// Trimming it does not make it an empty string.
const QString empty_date = QStringLiteral("    /  /  ");

// Header, lines and numbers belong together; outside a transaction a failure halfway could leave
// some of them stored.
void require_transaction(db::connection& c) {
    if (c.transaction_depth() == 0)
        throw db::db_error(QStringLiteral("سند حسابداري فقط درون تراکنش ذخيره نوشته مي‌شود."));
}

db::serial_key voucher_key(int company, const QString& column) {
    db::serial_key key;
    key.table = QStringLiteral("hasab_sanad");
    key.company = company;
    key.serial_column = column;
    return key;
}

// Text bound to a column that takes no null: a text never set is written as ''.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

}  // namespace

// With width 3, moein "103/02" and taf "15" give number1 "1", number2 "10", number3 "103", number4
// "02" and number "103/02/15". The character right after the ledger part is taken as the separator
// and dropped, whatever it is. A blank taf leaves number as the code alone, "103/02".
account_code_parts split_account_code(const QString& moein, const QString& taf, int width) {
    account_code_parts p;
    const QString code = moein.trimmed();
    p.number1 = moein.left(1);
    p.number2 = moein.left(2);
    p.number3 = code.left(width);
    p.number4 = code.mid(width + 1);
    p.number = taf.trimmed().isEmpty() ? code : code + QLatin1Char('/') + taf;
    return p;
}

// A missing row and a null width both give 3, the same default as in voucher_setup.
int account_code_width(db::connection& c, int company) {
    const QVariant w = c.scalar(QStringLiteral("SELECT col_width FROM hasab_setup WHERE company = ?"), {company});
    return w.isValid() && !w.isNull() ? w.toInt() : 3;
}

namespace {

// The numbering lock of the company's vouchers, and what a voucher reads under it, in one
// statement: the last serial and tracking number, and with them the date (the given one, else
// the latest voucher's), the running number of that date and the width of the account codes.
// Its one row holds, in order: the last serial, the last tracking number, the date's last running
// number (or its count of vouchers), the width, and without a given date the latest voucher's date.
db::locks_and_reads voucher_numbering(const db::connection& c, const documents::voucher_request& r) {
    const db::dialect& d = c.sql();
    const db::serial_key serial_key = voucher_key(r.company, QStringLiteral("serial"));
    const db::serial_key paygir_key = voucher_key(r.company, QStringLiteral("paygir"));
    const QString date_col = d.quote(QStringLiteral("date"));
    const QString width_sql = QStringLiteral("(") + d.limit(QStringLiteral("SELECT col_width FROM hasab_setup WHERE company = ?"), 1) + QLatin1Char(')');
    const auto [serial_sql, serial_values] = db::last_serial_read(c, serial_key);
    const auto [paygir_sql, paygir_values] = db::last_serial_read(c, paygir_key);
    // The values are bound by position, so they must follow the order of the placeholders in the
    // finished text: serial read, tracking read, running number, width. A change to the SQL has to
    // move them along.
    db::binds values = serial_values;
    values.insert(values.end(), paygir_values.begin(), paygir_values.end());
    const QString numbers = QStringLiteral("SELECT (%1), (%2), ").arg(serial_sql, paygir_sql);
    // The two ways differ once a date has gaps: with running numbers 1, 2 and 5, counting finds 3
    // and the next is 4, while the maximum finds 5 and the next is 6.
    const bool count = r.radif_date == documents::voucher_request::day_number::count_plus_one;
    QString sql;
    if (r.date) {
        sql = numbers + QStringLiteral("(SELECT %3 FROM hasab_sanad WHERE company = ? AND %1 = ?), %2")
                            .arg(date_col, width_sql,
                                 count ? QStringLiteral("COUNT(*)") : QStringLiteral("COALESCE(MAX(radif_date), 0)"));
        values.insert(values.end(), {r.company, *r.date, r.company});
    } else {
        // MAX without grouping yields one row even for a company with no vouchers, so `m` has a
        // row and the statement still returns its numbers. The null date is then replaced by the
        // blank one for the comparison, but comes back as null in the last column.
        sql = numbers + QStringLiteral(
                            "(SELECT %3 FROM hasab_sanad h WHERE "
                            "h.company = ? AND h.%1 = COALESCE(m.latest, ?)), %2, m.latest FROM "
                            "(SELECT MAX(%1) AS latest FROM hasab_sanad WHERE company = ?) m")
                            .arg(date_col, width_sql,
                                 count ? QStringLiteral("COUNT(*)") : QStringLiteral("COALESCE(MAX(h.radif_date), 0)"));
        values.insert(values.end(), {r.company, empty_date, r.company, r.company});
    }
    // Only the serial's key is locked; the tracking number is read under that same lock.
    return {{serial_key}, {{sql, values}}};
}

}  // namespace

// Uses the same builder as write, so that keys and reads taken ahead match those write asks for. A
// request without lines needs no numbers, as write returns before numbering it.
db::locks_and_reads voucher_store::numbering_ahead(const db::connection& c, const documents::voucher_request& r) const {
    if (r.lines.empty()) return {};
    return voucher_numbering(c, r);
}

// Takes the numbers, chooses between a new voucher and an existing one, then collects header,
// lines and logs in one group that is sent at the end. A request without lines writes nothing and
// returns a default voucher_number.
documents::voucher_number voucher_store::write(db::connection& c, const documents::voucher_request& r) {
    require_transaction(c);
    documents::voucher_number n;
    if (r.lines.empty()) return n;
    const db::dialect& d = c.sql();

    // The numbers, under the numbering lock of the company's vouchers: the serial and the
    // tracking number count all the company's vouchers; the running number counts those of the date.
    // The lock and the reads in one round trip (none when the document took them ahead).
    const QString date_col = d.quote(QStringLiteral("date"));
    const db::locks_and_reads numbering = voucher_numbering(c, r);
    const std::vector<db::row_set> read = db::lock_and_read(c, numbering.keys, numbering.reads);
    const db::row_set& found = read[0];
    const QVariant w = found.value_at(0, 3);
    using cut = documents::voucher_request::code_cut;
    // `three_else_four` knows two results: a stored 3 gives 3, while a stored 5 or a null gives 4.
    // The other cuts use the stored width, and differ only when it is null: 0 for
    // `stored_width_else_none`, otherwise 3.
    const int width = r.cut == cut::three_else_four ? (!w.isNull() && w.toInt() == 3 ? 3 : 4)
                      : !w.isNull()                 ? w.toInt()
                      : r.cut == cut::stored_width_else_none ? 0
                                                             : 3;
    // Zero in into_paygir asks for a new voucher without a query. A tracking number that matches
    // no voucher also leaves `into` empty, and so ends in a new voucher too.
    const db::row_set into =
        r.into_paygir == 0
            ? db::row_set{}
            : c.query(d.limit(QStringLiteral("SELECT h.serial, h.%1, h.radif_date, (SELECT COALESCE(MAX(l.radif), 0) "
                                             "FROM hasab_sanad_radif l WHERE l.company = h.company AND l.serial = "
                                             "h.serial) FROM hasab_sanad h WHERE h.company = ? AND h.paygir = ?")
                                  .arg(date_col),
                              1),
                      {r.company, r.into_paygir});
    int radif = 0;

    // The voucher's rows and its logs go to the server together.
    db::write_group rows(c);
    if (!into.empty()) {
        // The lines go into the voucher named: its header keeps all but its copy count.
        n.serial = into.value_at(0, 0).toLongLong();
        n.paygir = r.into_paygir;
        n.date = into.value_at(0, 1).toString();
        n.radif_date = into.value_at(0, 2).toLongLong();
        // New lines continue after the existing ones: with a highest `radif` of 7, the first added
        // line gets 8.
        radif = into.value_at(0, 3).toInt();
        // Raises the copy count by one within the same voucher: 1 becomes 2, and a null becomes 1.
        rows.add(QStringLiteral("UPDATE hasab_sanad SET %1 = (SELECT COALESCE(MAX(%1), 0) + 1 FROM hasab_sanad "
                                "WHERE company = ? AND serial = ?) WHERE company = ? AND serial = ?")
                     .arg(d.quote(QStringLiteral("copy"))),
                 {r.company, n.serial, r.company, n.serial});
    } else {
        n.serial = found.value_at(0, 0).toLongLong() + 1;
        // The configured first serial counts only while the company has no voucher numbers. With
        // 500 set, the first voucher gets 500 and the next one 501, since the last serial is then
        // 500 and the sum is no longer 1.
        if (n.serial == 1 && r.first_serial && *r.first_serial > 0) n.serial = *r.first_serial;
        n.paygir = found.value_at(0, 1).toLongLong() + 1;
        if (r.date) {
            n.date = *r.date;
        } else {
            const QVariant latest = found.value_at(0, 4);
            // Must agree with the date the numbering statement used, because the running number in
            // column 2 was read for that date.
            n.date = !latest.isNull() ? latest.toString() : empty_date;
        }
        n.radif_date = found.value_at(0, 2).toLongLong() + 1;
        // Seven columns take literals in the VALUES list, so the bound values skip them: `final`,
        // `final_final`, `person_ok`, `number_ataf`, `desc_ataf` and the two control columns.
        rows.add(QStringLiteral("INSERT INTO hasab_sanad (serial, %1, attach, station, final, final_final, no_sanad, "
                                "company, person_save, person_ok, number_ataf, date_ataf, desc_ataf, paygir, "
                                "radif_date, control_green, control_red, %2) "
                                "VALUES (?, ?, ?, ?, '0', 0, ?, ?, ?, '', 0, ?, '', ?, ?, 0, 0, ?)")
                     .arg(d.quote(QStringLiteral("date")), d.quote(QStringLiteral("copy"))),
                 {n.serial, text(n.date), text(r.attach.trimmed()), text(r.station), r.no_sanad, r.company,
                  text(r.person_save), empty_date, n.paygir, n.radif_date, r.copy});
    }
    // Logged for a new voucher and for lines added to an existing one alike, under the serial
    // settled above.
    if (r.log_action) log_document_action(rows, r.person_save, r.company, n.serial, 1, QStringLiteral("انتقال"));

    // `quantity` and `quantity_change` are the two literal zeros among the placeholders; the
    // line's values jump from `company` straight to `dollar_change`.
    db::row_batch line(
        rows,
        QStringLiteral("INSERT INTO hasab_sanad_radif (serial, radif, number1, number2, number3, number4, number5, "
                       "number, center, projeh, %1, debit, credit, dollar, no_dollar, company, quantity, "
                       "quantity_change, dollar_change, kharid, sale, check_number, gharar, nagad, no_nagad, "
                       "anbar, no_anbar, dabir, no_dabir, no_kharid_zavlin)")
            .arg(d.quote(QStringLiteral("explain"))),
        QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const documents::voucher_line_request& l : r.lines) {
        const account_code_parts p = split_account_code(l.moein, l.taf, width);
        // Applies only to a line without a detail account; with one, split_account_code has
        // already put the slash between the two parts.
        const QString number =
            r.slash_always && l.taf.trimmed().isEmpty() ? l.moein.trimmed() + QLatin1Char('/') : p.number;
        // `radif` is raised before use, so a new voucher's lines start at 1. The explanation is
        // cut to its first 100 characters.
        line.add({n.serial, ++radif, text(p.number1), text(p.number2), text(p.number3), text(p.number4),
                   text(l.taf), text(number), text(l.center.trimmed()), text(l.projeh.trimmed()),
                   text(l.explain.left(100)), l.debit.to_db(), l.credit.to_db(), l.dollar.to_db(),
                   text(l.no_dollar.trimmed()), r.company, l.dollar_change.to_db(), l.kharid, l.sale,
                   text(l.check_number), text(l.gharar), l.nagad, l.no_nagad, l.anbar, l.no_anbar, l.dabir,
                   text(l.no_dabir), l.no_kharid_zavlin});
    }
    // The batch feeds the group, so its remaining lines have to be handed over before the group
    // runs.
    line.flush();

    // The text is made here because `n` is complete by now, whichever branch filled it.
    if (r.usage_text) {
        add_usage_row(rows, QStringLiteral("hasab_carbar_control"), r.user_serial, r.person_save, QStringLiteral("دريافت"),
                      r.usage_text(n), r.company);
    }
    rows.run();
    return n;
}

// Deletes the lines first, then the header. The result speaks of the header alone: false means
// that no voucher had this serial, even if stray lines were deleted.
bool voucher_store::remove(db::connection& c, int company, qint64 serial) {
    require_transaction(c);
    c.exec(QStringLiteral("DELETE FROM hasab_sanad_radif WHERE company = ? AND serial = ?"), {company, serial});
    return c.exec_count(QStringLiteral("DELETE FROM hasab_sanad WHERE company = ? AND serial = ?"),
                        {company, serial}) > 0;
}

}  // namespace accounting

#include <stdexcept>

#include "accounting/draft_voucher_checks.h"
#include "library/refusal.h"
#include "platform/db/transaction.h"

namespace accounting {

// Builds one voucher line from a draft row; `p` supplies what is the same for the whole voucher,
// such as the `dabir` mark and the choice between `kharid` and `sale`.
documents::voucher_line_request line_of(const draft_row& r, const draft_post& p) {
    documents::voucher_line_request l;
    l.moein = r.num_hasab.trimmed();
    l.taf = r.number5.trimmed();
    l.center = r.center.trimmed();
    l.projeh = r.projeh.trimmed();
    l.gharar = r.gharar.trimmed();
    l.explain = r.desc.trimmed();
    l.debit = r.debit;
    l.credit = r.credit;
    l.dollar = r.dollar;
    l.no_dollar = r.no_dollar.trimmed();
    l.dollar_change = r.dollar_change;
    (p.source_in_kharid ? l.kharid : l.sale) = r.zavlin;
    l.nagad = r.nagad;
    l.no_nagad = r.no_nagad;
    l.dabir = p.dabir;
    // The three flags are tested in turn and a later one overwrites an earlier one. With none set,
    // check_number stays unset and is stored as ''.
    if (p.check_number_from_date) l.check_number = r.date.trimmed();
    if (p.check_number_from_check) l.check_number = r.check.trimmed();
    // Here the date is kept only for `no_nagad` from 1 to 4; a row with 0 or 5 gets a blank, even
    // if a flag above had filled it.
    if (p.check_number_treasury_date)
        l.check_number = r.no_nagad >= 1 && r.no_nagad <= 4 ? r.date.trimmed() : QString();
    return l;
}

QString already_posted_message() {
    return QStringLiteral(" برخي از اسناد انتخاب شده در اين فاصله سند حسابداري شده اند .... انتقال اسناد امكان پذير نيست ");
}

// The order matters: the right is checked before a transaction is opened, the source documents and
// the draft before anything is written, and the stamp and the usage log follow the write because
// they need its numbers.
documents::voucher_number post_draft(db::connection& c, const draft_post& p) {
    if (!p.post_right.isEmpty()) p.rights.require(p.post_right);
    db::transaction tx(c);
    // Runs inside the transaction, so that the check and the writes that rely on it belong to the
    // same unit. An empty function skips it.
    if (p.verify) p.verify(c);
    // Checked again here, against the chart as it stands inside the transaction: a voucher whose
    // lines fail or whose debits and credits differ is never written.
    const voucher_chart chart = read_voucher_chart(c, p.company);
    // The first failure found becomes the message of the refusal, and no number has been taken at
    // that point.
    if (auto f = check_draft(p.layout, p.date, p.rows, chart, p.col_width, p.wording)) throw refusal(f->message);

    documents::voucher_request r;
    r.company = p.company;
    r.date = p.date;
    r.attach = p.attach;
    r.station = p.station;
    r.no_sanad = 1;
    r.person_save = p.user_name;
    r.user_serial = p.user_serial;
    r.first_serial = p.first_serial;
    r.copy = p.copy;
    r.slash_always = p.slash_always;
    r.log_action = p.log_action;
    r.usage_text = p.usage_text;
    r.lines.reserve(p.rows.size());
    for (const draft_row& row : p.rows) r.lines.push_back(line_of(row, p));

    voucher_store store;
    const documents::voucher_number n = store.write(c, r);
    // Stamping comes after the write because it records the new tracking number on the source
    // documents. When it reports false, the refusal leaves before the commit, so the voucher just
    // written is not kept either.
    if (p.stamp && !p.stamp(c, p.taken, n.paygir)) throw refusal(already_posted_message());
    // Both the action and the text function must be set, otherwise no row is written and
    // audit_table is not looked at.
    if (!p.sale_audit_action.isEmpty() && p.sale_audit_text) {
        // The table is one of three fixed names, never user text.
        if (p.audit_table != QStringLiteral("sale_carbar_control") && p.audit_table != QStringLiteral("nagad_carbar_control") &&
            p.audit_table != QStringLiteral("kharid_carbar_control"))
            throw std::invalid_argument("post_draft: unknown usage-log table");
        // A table name cannot be a bound value, so it is put into the SQL text; hence the check
        // against fixed names just before.
        c.exec(QStringLiteral("INSERT INTO %2 (%1, serial, name, amal, attach, company) VALUES (?, ?, ?, ?, ?, ?)")
                   .arg(c.sql().quote(QStringLiteral("datetime")), p.audit_table),
               {server_now_jalali(c), p.user_serial, text(p.user_name), p.sale_audit_action, p.sale_audit_text(n),
                p.company});
    }
    // Voucher, stamps and log rows become permanent together here; the numbers are returned only
    // after that.
    tx.commit();
    return n;
}

}  // namespace accounting
