/*
 * Loads, checks, saves, deletes, finalises and searches statements, each a header row with
 * numbered lines, and keeps their pictures. Every query is bound to the company of the context. A
 * loaded statement comes with an identity, and save, delete and the picture changes take that
 * identity back and refuse when it no longer holds. Writers first require a right, then do their
 * work in one transaction, so rows, log and audit are committed together. A finalised statement
 * can be neither saved nor deleted, and finalising works on a date range rather than on a single
 * statement.
 */
#include "treasury/statements/statement_store.h"

#include "treasury/treasury_store_parts.h"

#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/db/sql_text.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace treasury {

namespace {

// Decodes a literal as UTF-8, which the Persian texts need, so this source must stay UTF-8
// encoded.
QString n(const char* s) {
    return QString::fromUtf8(s);
}

// The tails end a refusal by saying that saving, or deleting, is not possible. The reason comes
// first and the two carriage returns set the tail apart from it.
const QString save_tail = QStringLiteral("\r\r") + n(" ثبت امكان پذير نيست ");
const QString delete_tail = QStringLiteral("\r\r") + n(" حذف امكان پذير نيست ");
// Holds no tail of its own: save and remove each append theirs, while check_loaded throws it bare.
const QString moved_by_others = n(" سند فوق توسط كاربران ديگر حذف شده است ");

// Describes the statement tables to the shared document functions for numbering, identity,
// logging, audit and delete. The table and column names here must agree with the SQL written out
// further down, which does not read them from this description.
documents::document_kind declare() {
    using documents::serial_reference;
    using on_delete = serial_reference::on_delete;
    documents::document_kind d;
    d.name = n("statement");
    d.header_table = n("nagad_sorat");
    d.lines_table = n("nagad_sorat_radif");
    d.line_order_column = n("radif");
    d.update_right = n("MENU_NAGAD_UPDATEABLE");
    d.delete_right = n("MENU_NAGAD_DELETEABLE");
    d.audit_table = n("nagad_carbar_control");
    d.action_log_code = statement_log_code;
    // Settlement rows of kinds 5 to 8 point at a statement through zavlin, the same kinds that
    // delete_refusal looks for. That column holds the serial as text, hence the flag below;
    // delete_refusal likewise compares it with the serial turned into a string.
    serial_reference settlements{n("nagad_sanad_factor"), n("zavlin"), {{n("no_sanad"), QVariantList{5, 6, 7, 8}}},
                                 on_delete::remove};
    settlements.serial_as_text = true;
    // Each entry gives a table, the column holding the statement's serial and, where the table is
    // shared with other documents, the no_sanad values that pick out the rows belonging to
    // statements. Without that filter, another document with the same number would be matched too.
    d.references = {
        {n("nagad_sorat"), n("serial"), {}, on_delete::remove},
        {n("nagad_sorat_radif"), n("serial"), {}, on_delete::remove},
        settlements,
        {n("pictures"), n("sanad"), {{n("no_sanad"), statement_picture_kind}}, on_delete::remove},
        {n("nagad_sanad_save"), n("sanad"), {{n("no_sanad"), statement_log_code}}, on_delete::remove},
    };
    return d;
}

// The text columns are not null: an empty text is bound as '', never as NULL.
db::binds text_values(db::binds values) {
    // Only values of string type are touched. Numbers pass through unchanged, and so does a string
    // that is empty but not null.
    for (QVariant& v : values)
        if (v.typeId() == QMetaType::QString && v.toString().isNull()) v = QStringLiteral("");
    return values;
}

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// A date counts as blank in three forms: no text, the empty_date constant, or bare slashes left by
// an unfilled entry. save stores the begin and end dates as empty_date in all three cases, and
// search leaves out a condition on such a date.
bool date_blank(const QString& d) {
    return blank(d) || d == empty_date || d.trimmed() == QLatin1String("/  /");
}

QString words(qint64 serial) {
    return n(" صورت وضعيت به شماره ") + QString::number(serial);
}

// Shared by the SELECT in load and the INSERT in save. load finds its values by column name, but
// save binds by position: these 13 columns plus company must match its 14 placeholders and the
// order of its value list. A column added here needs a placeholder and a value there. The quoted
// names stay quoted because they clash with SQL words.
const char* header_columns =
    "serial, \"date\", date_begin, date_end, person, gharar, center, projeh, \"number\", money, attach, batel, "
    "\"final\"";

}  // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
const documents::document_kind& statement_document_kind() {
    static const documents::document_kind k = declare();
    return k;
}

// Overwrites mandeh in each line with the sum of debit minus credit up to and including that line.
// Lines of debit 1000, credit 300 and debit 50 get 1000, 700 and 750. The order of the lines
// therefore matters, and after a move or removal the whole list has to be filled again. save
// stores mandeh as it receives it and does not call this.
void fill_running_balance(std::vector<statement_line>& lines) {
    qint64 balance = 0;
    for (statement_line& l : lines) {
        balance += l.debit - l.credit;
        l.mandeh = balance;
    }
}

// Throws at the first rule broken, so the order of the tests decides which message the user sees;
// a final statement is refused before its fields are looked at. Most refusals also carry the name
// of the entry concerned. Nothing is read from the database here: the caller passes in whether the
// stored statement is final.
void check_statement(const statement& s, bool stored_final) {
    if (stored_final) throw refusal(n(" سند قطعي شده ميباشد ") + save_tail);
    if (s.date == empty_date || blank(s.date)) throw refusal(n(" تاريخ وارد نشده است ") + save_tail, n("MDATE"));
    // An empty result means the date is valid. Otherwise the calendar's own message is shown,
    // without the save tail.
    const QString bad_date = jalali_date_error(s.date);
    if (!bad_date.isEmpty()) throw refusal(bad_date, n("MDATE"));
    if (blank(s.person)) throw refusal(n(" شخص مشخص نشده است ") + save_tail, n("person_list"));
    if (s.money == 0) throw refusal(n(" مبلغ پيشنهادي وارد نشده است ") + save_tail, n("mmoney"));
    if (blank(s.number)) throw refusal(n(" شماره وضعيت مشخص نشده است ") + save_tail, n("mnumber"));
    if (s.lines.empty()) throw refusal(n(" بايد رديف هاي هزينه و کسور وارد گردد ") + save_tail, n("SSDBGrid3"));
    for (const statement_line& l : s.lines)
        if (blank(l.name)) throw refusal(n(" بايد نام متغير هزينه و کسور وارد گردد ") + save_tail, n("SSDBGrid3"));
}

// Tells the user which document holds the statement: 5 is a cash receipt, 6 a cash payment, 7 a
// cheque receipt. The default stands for 8, the only other kind delete_refusal can pass.
QString statement_in_use_text(int settlement_kind, qint64 document_serial) {
    QString kind;
    switch (settlement_kind) {
        case 5: kind = n(" صورت وضعيت در اسناد دريافت نقدي به شماره "); break;
        case 6: kind = n(" صورت وضعيت در اسناد پرداخت نقدي به شماره "); break;
        case 7: kind = n(" صورت وضعيت در اسناد دريافت چک به شماره "); break;
        default: kind = n(" صورت وضعيت در اسناد پرداخت چک به شماره "); break;
    }
    return kind + QString::number(document_serial) + n(" داراي گردش ميباشد ") + delete_tail;
}

// Returns nothing when the company has no header under this serial. Lines come back in radif order
// with their stored balance, which is not worked out again here.
std::optional<loaded_statement> statement_store::load(qint64 serial) {
    db::connection& c = *ctx_.conn;
    const db::row_set h = c.query(
        c.sql().limit(QStringLiteral("SELECT %1 FROM nagad_sorat WHERE company = ? AND serial = ?")
                          .arg(QString::fromLatin1(header_columns)),
                      1),
        {ctx_.company, serial});
    if (h.empty()) return std::nullopt;
    auto v = [&](const char* col) { return h.value_at(0, h.column_index(QString::fromLatin1(col))); };
    loaded_statement out;
    statement& s = out.doc;
    s.serial = serial;
    s.date = v("date").toString();
    s.date_begin = v("date_begin").toString();
    s.date_end = v("date_end").toString();
    // An empty stored date becomes empty_date, so callers have one form of blank date to test for.
    if (s.date.isEmpty()) s.date = empty_date;
    if (s.date_begin.isEmpty()) s.date_begin = empty_date;
    if (s.date_end.isEmpty()) s.date_end = empty_date;
    s.person = v("person").toString().trimmed();
    s.gharar = v("gharar").toString().trimmed();
    s.center = v("center").toString().trimmed();
    s.projeh = v("projeh").toString().trimmed();
    s.number = v("number").toString().trimmed();
    s.money = v("money").toLongLong();
    s.attach = v("attach").toString().trimmed();
    s.batel = v("batel").toInt() == 1;
    s.final = v("final").toInt();
    const db::row_set l = c.query(
        n("SELECT name, debit, credit, mandeh, attach, radif FROM nagad_sorat_radif WHERE company = ? AND serial = ? "
          "ORDER BY radif"),
        {ctx_.company, serial});
    for (int i = 0; i < l.record_count(); ++i)
        s.lines.push_back({l.value_at(i, 0).toString().trimmed(), l.value_at(i, 1).toLongLong(),
                           l.value_at(i, 2).toLongLong(), l.value_at(i, 3).toLongLong(),
                           l.value_at(i, 4).toString().trimmed(), l.value_at(i, 5).toInt()});
    // The identity travels with the statement; save, remove and the picture changes need it to
    // tell whether the stored statement is still this one.
    out.identity = documents::read_document_identity(c, statement_document_kind(), ctx_.company, serial);
    return out;
}

// The action log is shared between document kinds, so the rows are narrowed by statement_log_code
// as well as by serial. Oldest action first.
std::vector<statement_action> statement_store::history(qint64 serial) {
    const db::row_set r = ctx_.conn->query(
        n("SELECT carbar, amal, datetime FROM nagad_sanad_save WHERE company = ? AND no_sanad = ? AND sanad = ? "
          "ORDER BY datetime"),
        {ctx_.company, statement_log_code, serial});
    std::vector<statement_action> out;
    for (int i = 0; i < r.record_count(); ++i)
        out.push_back({r.value_at(i, 0).toString(), r.value_at(i, 1).toString(), r.value_at(i, 2).toString()});
    return out;
}

documents::document_identity statement_store::identity(qint64 serial) {
    return documents::read_document_identity(*ctx_.conn, statement_document_kind(), ctx_.company, serial);
}

namespace {
// MIN and MAX over no rows give NULL, which becomes an empty optional here instead of serial 0.
// The four navigation methods rely on this to report that there is no such statement.
std::optional<qint64> one_serial(db::connection& c, const QString& sql, const db::binds& values) {
    const QVariant v = c.scalar(sql, values);
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
}
}  // namespace

std::optional<qint64> statement_store::first_serial() {
    return one_serial(*ctx_.conn, n("SELECT MIN(serial) FROM nagad_sorat WHERE company = ?"), {ctx_.company});
}
std::optional<qint64> statement_store::last_serial() {
    return one_serial(*ctx_.conn, n("SELECT MAX(serial) FROM nagad_sorat WHERE company = ?"), {ctx_.company});
}
// Takes the nearest lower serial, so gaps do not matter: with 3 and 7 stored, the one before 7 is
// 3 and before 3 there is none. The given serial itself need not exist.
std::optional<qint64> statement_store::serial_before(qint64 serial) {
    return one_serial(*ctx_.conn, n("SELECT MAX(serial) FROM nagad_sorat WHERE company = ? AND serial < ?"),
                      {ctx_.company, serial});
}
std::optional<qint64> statement_store::serial_after(qint64 serial) {
    return one_serial(*ctx_.conn, n("SELECT MIN(serial) FROM nagad_sorat WHERE company = ? AND serial > ?"),
                      {ctx_.company, serial});
}

// Reads the mark afresh from the table rather than from the loaded statement, because another user
// may have finalised it since. A NULL mark reads as 0, that is, still open.
int statement_store::stored_final(qint64 serial) {
    db::connection& c = *ctx_.conn;
    return c
        .scalar(c.sql().limit(db::named(c, u"SELECT {final} FROM nagad_sorat WHERE company = ? AND serial = ?"), 1),
                {ctx_.company, serial})
        .toInt();
}

// Inserts a new statement when `loaded` is not stored, otherwise replaces the one it identifies
// under the same serial. Returns the identity of what was written, which the caller needs as
// `loaded` for its next save.
documents::document_identity statement_store::save(statement s, const documents::document_identity& loaded) {
    // Whatever the screen enabled, only a user who may change treasury documents writes one.
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    const documents::document_kind& kind = statement_document_kind();
    const bool is_new = !loaded.stored();
    // This early test spares a transaction when the input is refused. Its reading of the final
    // mark is not enough by itself, since the mark can change before the transaction begins; it is
    // read again inside.
    check_statement(s, !is_new && stored_final(loaded.serial) == 1);
    db::transaction t(c);
    qint64 serial = 0;
    if (is_new) {
        // Numbered under the lock inside the transaction, so two users never take one serial.
        serial = documents::next_document_serial(c, kind, ctx_.company);
    } else {
        // The statement shown must still be the one stored under its serial: another user's delete
        // may have moved a different statement onto it, or finalised or changed it.
        if (!documents::identity_holds(c, kind, ctx_.company, loaded)) throw refusal(moved_by_others + save_tail);
        // Must follow the identity check, because only then does the serial surely mean the
        // statement the user had on screen.
        if (stored_final(loaded.serial) == 1) throw refusal(n(" سند قطعي شده ميباشد ") + save_tail);
        serial = loaded.serial;
        // Header and lines are deleted and written anew, so lines the user removed vanish without
        // being compared one by one. Pictures and action-log rows are left alone and stay
        // attached, as the serial does not change.
        c.exec(n("DELETE FROM nagad_sorat WHERE company = ? AND serial = ?"), {ctx_.company, serial});
        c.exec(n("DELETE FROM nagad_sorat_radif WHERE company = ? AND serial = ?"), {ctx_.company, serial});
    }
    s.serial = serial;
    // The final mark is written as 0 whatever `s.final` says: a statement already final was
    // refused above, and finalise is what sets the mark.
    c.exec(QStringLiteral("INSERT INTO nagad_sorat (%1, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
               .arg(QString::fromLatin1(header_columns)),
           text_values({serial, s.date, date_blank(s.date_begin) ? empty_date : s.date_begin,
                        date_blank(s.date_end) ? empty_date : s.date_end, s.person.trimmed(), s.gharar.trimmed(),
                        s.center.trimmed(), s.projeh.trimmed(), s.number.trimmed(), s.money, s.attach.trimmed(),
                        s.batel ? 1 : 0, 0, ctx_.company}));
    // Lines are numbered from 1 by their position in `s.lines`, and load sorts by this number, so
    // the order on screen is kept.
    int radif = 0;
    for (const statement_line& l : s.lines) {
        ++radif;
        if (blank(l.name)) continue;
        c.exec(n("INSERT INTO nagad_sorat_radif (serial, name, debit, credit, mandeh, company, radif, attach) VALUES "
                 "(?, ?, ?, ?, ?, ?, ?, ?)"),
               text_values({serial, l.name.trimmed(), l.debit, l.credit, l.mandeh, ctx_.company, radif,
                            l.attach.trimmed()}));
    }
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    // For a changed statement the action log records `store` while the audit row records `update`;
    // for a new one both record `insert`. Both are written before the commit, so neither can
    // remain for a save that failed.
    documents::log_document_action(c, kind, who, serial, is_new ? documents::amal::insert : documents::amal::store);
    documents::write_document_audit(c, kind, who, is_new ? documents::amal::insert : documents::amal::update,
                                    words(serial));
    // Read inside the transaction, before another user can change the rows just written.
    const documents::document_identity saved = documents::read_document_identity(c, kind, ctx_.company, serial);
    t.commit();
    return saved;
}

// Deletes the statement and renumbers through the shared document code, so serials held elsewhere
// may mean another statement afterwards. Callers should read again what they show.
void statement_store::remove(const documents::document_identity& loaded) {
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_DELETEABLE"));
    db::connection& c = *ctx_.conn;
    const documents::document_kind& kind = statement_document_kind();
    // Serial 0 stands for no stored statement, so there is nothing to delete and no message is
    // given.
    if (loaded.serial == 0) return;
    db::transaction t(c);
    if (!documents::identity_holds(c, kind, ctx_.company, loaded)) throw refusal(moved_by_others + delete_tail);
    // Asked again here even if the screen has already asked, since the statement may have been
    // finalised or settled while the user was answering the question.
    const QString refused = delete_refusal(loaded.serial);
    if (!refused.isEmpty()) throw refusal(refused);
    documents::delete_with_renumbering(c, kind, ctx_.company, loaded.serial);
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(c, kind, who, documents::amal::remove,
                                    n(" صورت وضعيت به شماره سند ") + QString::number(loaded.serial));
    t.commit();
}

// Returns the reason the statement may not be deleted, or an empty text when it may. It changes
// nothing, so it can be called before the user is asked to confirm.
QString statement_store::delete_refusal(qint64 serial) {
    db::connection& c = *ctx_.conn;
    if (stored_final(serial) == 1) return n(" سند قطعي شده ميباشد ") + delete_tail;
    // Only the first use found is reported. If the statement is settled in document 12 of kind 7
    // and document 40 of kind 5, the sort puts kind 5 first and the message names document 40.
    const db::row_set used = c.query(
        c.sql().limit(n("SELECT no_sanad, serial FROM nagad_sanad_factor WHERE company = ? AND no_sanad IN (5, 6, 7, 8) "
                        "AND TRIM(zavlin) = ? ORDER BY no_sanad, serial"),
                      1),
        {ctx_.company, QString::number(serial)});
    if (used.empty()) return {};
    return statement_in_use_text(used.value_at(0, 0).toInt(), used.value_at(0, 1).toLongLong());
}

// The two maxima are taken separately, so the serial and the date may come from different
// statements: with final statements 8 and 9, and 8 bearing the later date, the result is 9 with
// the date of 8. Serial 0 with empty_date means nothing is final yet.
std::pair<qint64, QString> statement_store::last_final() {
    const db::row_set r = ctx_.conn->query(
        db::named(*ctx_.conn, u"SELECT MAX(serial), MAX({date}) FROM nagad_sorat WHERE company = ? AND {final} = 1"),
        {ctx_.company});
    // An aggregate without grouping returns a row even when nothing matches, so it is the NULL
    // serial that shows there is no final statement.
    if (r.empty() || r.value_at(0, 0).isNull()) return {0, empty_date};
    return {r.value_at(0, 0).toLongLong(), r.value_at(0, 1).toString()};
}

// Proposes the dates for finalising. With nothing final yet it spans the open statements, or gives
// two empty dates if there are none. Otherwise it starts at the latest final date and ends at the
// latest open one; with nothing open, both ends are the latest final date.
std::pair<QString, QString> statement_store::finalise_range() {
    const db::row_set r = ctx_.conn->query(
        db::named(*ctx_.conn,
                  u"SELECT MIN({date}), MAX({date}) FROM nagad_sorat WHERE company = ? AND COALESCE({final}, 0) = 0"),
        {ctx_.company});
    // COALESCE in the query counts a NULL mark as open. With no open statement both values are
    // NULL and turn into empty strings, which the tests below look for.
    const QString first_open = r.value_at(0, 0).toString(), last_open = r.value_at(0, 1).toString();
    const auto [serial, last_final_date] = last_final();
    if (serial == 0) {
        if (last_open.isEmpty()) return {empty_date, empty_date};
        return {first_open, last_open};
    }
    return {last_final_date, last_open.isEmpty() ? last_final_date : last_open};
}

// Marks the company's statements dated from `from` to `to`, both days included, as final and
// returns how many were open before. Nothing in this store sets the mark back to 0.
int statement_store::finalise(const QString& from, const QString& to) {
    // Finalising changes the documents: only a user who may change treasury documents does it.
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    // Dates are compared as text, here and in the SQL, which gives the right order only for dates
    // written year first with parts of fixed width. Equal dates pass and finalise a single day.
    if (from > to)
        throw refusal(n(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ") + QStringLiteral("\r\r") +
                      n(" لطفا تصحيح نماييد "));
    db::connection& c = *ctx_.conn;
    const documents::document_kind& kind = statement_document_kind();
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    // One unit of work: the action-log rows, the marks and the audit row.
    db::transaction t(c);
    // The open statements must be collected before the update, as afterwards none in the range
    // would still be open. They alone get a log row and are counted: with five statements in the
    // range and two already final, three are logged and 3 is returned.
    const db::row_set open = c.query(
        db::named(c,
                  u"SELECT serial FROM nagad_sorat WHERE company = ? AND COALESCE({final}, 0) = 0 AND {date} >= ? "
                  "AND {date} <= ? ORDER BY serial"),
        {ctx_.company, from, to});
    for (int i = 0; i < open.record_count(); ++i)
        documents::log_document_action(c, kind, who, open.value_at(i, 0).toLongLong(), n("قطعي"));
    // Has no test for open statements; those already final simply keep their 1.
    c.exec(db::named(c, u"UPDATE nagad_sorat SET {final} = 1 WHERE company = ? AND {date} >= ? AND {date} <= ?"),
           {ctx_.company, from, to});
    documents::write_document_audit(c, kind, who, n("قطعي نمودن"),
                                    n(" صورت وضعيت از تاريخ ") + from + n(" تا تاريخ ") + to);
    t.commit();
    return open.record_count();
}

// Builds the query from the filled-in fields only: a zero number or a blank text sets no
// condition. User input is bound, never joined into the SQL text.
db::row_set statement_store::search(const statement_search& f) {
    QString where = n("s.company = ?");
    db::binds values{ctx_.company};
    // Adds a condition together with its value, which keeps placeholders and values in step. All
    // calls must come before the first call of `line` below: both push into the same list, and the
    // conditions in `where` stand before those in `lines` in the finished SQL.
    auto add = [&](const QString& condition, const QVariant& value) {
        where += QStringLiteral(" AND ") + condition;
        values.push_back(value);
    };
    if (f.serial_from != 0) add(n("s.serial >= ?"), f.serial_from);
    if (f.serial_to != 0) add(n("s.serial <= ?"), f.serial_to);
    // Pairs each date field with its condition, so all six bounds share one blank test. Both ends
    // of a range are included.
    const std::pair<const QString*, const char*> dates[] = {
        {&f.date_from, "s.\"date\" >= ?"},       {&f.date_to, "s.\"date\" <= ?"},
        {&f.begin_from, "s.date_begin >= ?"},    {&f.begin_to, "s.date_begin <= ?"},
        {&f.end_from, "s.date_end >= ?"},        {&f.end_to, "s.date_end <= ?"}};
    for (const auto& [value, condition] : dates)
        if (!date_blank(*value)) add(n(condition), *value);
    if (!blank(f.number)) add(n("s.\"number\" = ?"), f.number.trimmed());
    if (f.money_from != 0) add(n("s.money >= ?"), f.money_from);
    if (f.money_to != 0) add(n("s.money <= ?"), f.money_to);
    if (!blank(f.center)) add(n("s.center = ?"), f.center.trimmed());
    if (!blank(f.projeh)) add(n("s.projeh = ?"), f.projeh.trimmed());
    if (!blank(f.person)) add(n("s.person = ?"), f.person.trimmed());
    // The one field matched as a part of the text; the others must be equal or within bounds. The
    // ESCAPE character belongs with the pattern that contains_pattern builds.
    if (!blank(f.attach)) add(n("s.attach LIKE ? ESCAPE '\\'"), db::contains_pattern(f.attach));
    if (!blank(f.gharar)) add(n("s.gharar = ?"), f.gharar.trimmed());
    // Any value other than 0 and 1 means no choice, and both kinds are listed. The same goes for
    // `final`.
    if (f.batel == 0 || f.batel == 1) add(n("COALESCE(s.batel, 0) = ?"), f.batel);
    if (f.final == 0 || f.final == 1) add(db::named(*ctx_.conn, u"COALESCE(s.{final}, 0) = ?"), f.final);
    // The line conditions: at least one line of the statement meets all of them.
    QString lines = n("r.company = s.company AND r.serial = s.serial");
    auto line = [&](const QString& condition, const QVariant& value) {
        lines += QStringLiteral(" AND ") + condition;
        values.push_back(value);
    };
    // Asking for item A with a credit of at least 100 does not find a statement whose line A has
    // 50 and whose line B has 200, since no single line meets both conditions.
    if (f.credit_from != 0) line(n("r.credit >= ?"), f.credit_from);
    if (f.credit_to != 0) line(n("r.credit <= ?"), f.credit_to);
    if (f.debit_from != 0) line(n("r.debit >= ?"), f.debit_from);
    if (f.debit_to != 0) line(n("r.debit <= ?"), f.debit_to);
    if (!blank(f.item)) line(n("r.name = ?"), f.item.trimmed());
    // EXISTS lists a statement once however many of its lines match, where a join would repeat it.
    // It applies even when no line condition is set, so a statement without lines is not listed;
    // check_statement does not let one be saved.
    return ctx_.conn->query(
        db::named(
            *ctx_.conn,
            u"SELECT s.serial, s.{date}, s.date_begin, s.date_end, s.{number}, s.money, s.center, s.projeh, s.person, "
            "s.gharar, s.attach, s.batel, s.{final} FROM nagad_sorat s WHERE %1 AND EXISTS (SELECT 1 FROM "
            "nagad_sorat_radif r WHERE %2) ORDER BY s.serial")
            .arg(where, lines),
        text_values(values));
}

// The names are trimmed just as save trims line names and search trims its item, so a name picked
// from this list can be compared with stored lines as equal text.
std::vector<QString> statement_store::items() {
    std::vector<QString> out;
    for (const auto& e : masterdata::file_list_group(*ctx_.conn, masterdata::coded_list_kind::statement_items, ctx_.company)) out.push_back(e.explain.trimmed());
    return out;
}

// The qualified name is needed: a plain final_contracts would find this member, which takes no
// arguments, instead of the free function.
db::row_set statement_store::final_contracts() {
    return treasury::final_contracts(*ctx_.conn, ctx_.company);
}

// Gives the person's full name and the contract's amount, or nothing when the company has no
// contract of this number. The left join keeps a contract whose person is not found; its name then
// consists of just the two joining spaces, not an empty text.
std::optional<std::pair<QString, qint64>> statement_store::contract(const QString& number) {
    db::connection& c = *ctx_.conn;
    const db::row_set r = c.query(
        c.sql().limit(db::named(c,
                                u"SELECT TRIM(COALESCE(p.family, '')) || ' ' || TRIM(COALESCE(p.name, '')) || ' ' || "
                                "TRIM(COALESCE(p.laghab, '')), g.money FROM gharar_sanad g LEFT JOIN file_person p ON "
                                "p.company = g.company AND p.serial = g.person WHERE g.company = ? AND g.{number} = ?"),
                      1),
        {ctx_.company, number.trimmed()});
    if (r.empty()) return std::nullopt;
    return std::make_pair(r.value_at(0, 0).toString(), r.value_at(0, 1).toLongLong());
}

// Throws unless the statement shown is still the stored one. The picture methods call it inside
// their transaction, before they write.
void statement_store::check_loaded(const documents::document_identity& loaded) {
    if (!documents::identity_holds(*ctx_.conn, statement_document_kind(), ctx_.company, loaded))
        throw refusal(moved_by_others);
}

int statement_store::picture_count(qint64 serial) {
    return int(ctx_.conn
                   ->scalar(n("SELECT COUNT(*) FROM pictures WHERE company = ? AND no_sanad = ? AND sanad = ?"),
                            {ctx_.company, statement_picture_kind, serial})
                   .toLongLong());
}

QByteArray statement_store::picture(qint64 serial, int radif) {
    db::connection& c = *ctx_.conn;
    return c
        .scalar(c.sql().limit(n("SELECT picture FROM pictures WHERE company = ? AND no_sanad = ? AND sanad = ? AND "
                                "radif = ?"),
                              1),
                {ctx_.company, statement_picture_kind, serial, radif})
        .toByteArray();
}

// Stores a picture and returns the number it got, which can differ from `replace`. With pictures 1
// to 3, replacing 2 overwrites it and returns 2, while `replace` 0 or 7 adds picture 4 and returns
// 4.
int statement_store::keep_picture(const documents::document_identity& loaded, int replace, const QByteArray& bytes) {
    // Pictures belong to the document: changed by a user who may change treasury documents.
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    db::transaction t(c);
    // Under the statements' numbering lock: two users never give two pictures one number.
    check_loaded(loaded);
    int radif = replace;
    // A `replace` of 0 or less skips the query and always adds a picture.
    const bool exists = replace > 0 && c.scalar(n("SELECT COUNT(*) FROM pictures WHERE company = ? AND no_sanad = ? "
                                                  "AND sanad = ? AND radif = ?"),
                                                {ctx_.company, statement_picture_kind, loaded.serial, replace})
                                               .toLongLong() > 0;
    if (exists) {
        c.exec(n("UPDATE pictures SET picture = ? WHERE company = ? AND no_sanad = ? AND sanad = ? AND radif = ?"),
               {bytes, ctx_.company, statement_picture_kind, loaded.serial, replace});
    } else {
        // A replacement with no picture of that number becomes a new last picture (picture 1 on a
        // statement without pictures), so no number is held twice.
        radif = int(c.scalar(n("SELECT COALESCE(MAX(radif), 0) FROM pictures WHERE company = ? AND no_sanad = ? AND "
                               "sanad = ?"),
                             {ctx_.company, statement_picture_kind, loaded.serial})
                        .toLongLong()) +
                1;
        c.exec(n("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (?, ?, ?, ?, ?)"),
               {ctx_.company, loaded.serial, statement_picture_kind, radif, bytes});
    }
    t.commit();
    return radif;
}

// Removes one picture and moves the later ones down, so the numbers stay without gaps: after
// removing 2 from 1, 2, 3, 4, the old 3 and 4 become 2 and 3. Picture numbers a caller held before
// are out of date afterwards.
void statement_store::remove_picture(const documents::document_identity& loaded, int radif) {
    // Pictures belong to the document: changed by a user who may change treasury documents.
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    db::transaction t(c);
    check_loaded(loaded);
    c.exec(n("DELETE FROM pictures WHERE company = ? AND no_sanad = ? AND sanad = ? AND radif = ?"),
           {ctx_.company, statement_picture_kind, loaded.serial, radif});
    // Runs after the delete, because the next picture takes over the number just freed. Both steps
    // share the transaction, so no other user sees the gap between them.
    c.exec(n("UPDATE pictures SET radif = radif - 1 WHERE company = ? AND no_sanad = ? AND sanad = ? AND radif > ?"),
           {ctx_.company, statement_picture_kind, loaded.serial, radif});
    t.commit();
}

}  // namespace treasury
