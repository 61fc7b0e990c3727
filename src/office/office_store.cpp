/*
 * Reads and writes the office automation's tables on behalf of one user in one company, both fixed
 * in the context given at construction. List queries are put together from a fixed text plus
 * optional conditions, with each bound value appended in the order of its placeholder. An inbox
 * row counts as unanswered while `pasokh` is empty, and that one test drives the received list,
 * the counters, the alarm, the seen mark and withdrawal. Methods that change several rows work in
 * a transaction, mostly by deleting the old rows and inserting the new ones.
 */
#include "office/office_store.h"

#include <QSqlQuery>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "library/session_state.h"
#include "library/settings_rows.h"
#include "masterdata/coded_list_queries.h"
#include "office/office_kinds.h"
#include "office/office_send.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// read_rows takes these columns by position, so a change here must be matched there. The received,
// answered and sent lists share both.
const QString inbox_columns = QStringLiteral(
    "serial, sanad, radif, \"no\", \"date\", zaman_arja, zaman_pasokh, olaviat, faras, girandeh, aghdam, mozoh, "
    "pasokh, status, pasokh2, person_pasokh");

// `no`, `pasokh` and `status` are trimmed because they are compared as codes or tested for being
// empty; names and texts stay as stored. A NULL column becomes an empty text or 0.
std::vector<inbox_row> read_rows(QSqlQuery q) {
    std::vector<inbox_row> out;
    while (q.next()) {
        inbox_row r;
        r.serial = q.value(0).toLongLong();
        r.sanad = q.value(1).toLongLong();
        r.radif = q.value(2).toInt();
        r.no = q.value(3).toString().trimmed();
        r.date = q.value(4).toString();
        r.sent_time = q.value(5).toString();
        r.answer_time = q.value(6).toString();
        r.olaviat = q.value(7).toString();
        r.faras = q.value(8).toString();
        r.girandeh = q.value(9).toString();
        r.aghdam = q.value(10).toString();
        r.mozoh = q.value(11).toString();
        r.pasokh = q.value(12).toString().trimmed();
        r.status = q.value(13).toString().trimmed();
        r.pasokh2 = q.value(14).toString().trimmed();
        r.person_pasokh = q.value(15).toString();
        out.push_back(std::move(r));
    }
    return out;
}

constexpr int payslip_kind = 11;

// The kind code `no` is text that counts as a number: " 11" and "011" are kind 11, and an empty
// code is kind 0. One bound parameter: the kind's number.
QString kind_is() {
    // Stripping leading zeros from both sides makes "011" and "11" equal, while "10" keeps its
    // last zero. Kind 0 becomes an empty text on both sides, which is why an empty code matches
    // it. The comparison can be negated by putting NOT in front, as `received` does, since NOT
    // binds more loosely than the equals sign.
    return QStringLiteral("LTRIM(TRIM(\"no\"), '0') = LTRIM(?, '0')");
}

// Takes the first column only. Blank and repeated values are kept, so a query that must not repeat
// a name needs its own DISTINCT.
QStringList texts(QSqlQuery q) {
    QStringList out;
    while (q.next()) out << q.value(0).toString().trimmed();
    return out;
}

}  // namespace

// The fields are taken over once. A store made before the session changes user or company goes on
// working for the old one.
office_context office_context::from(const session_state& s) {
    office_context c;
    c.conn = s.conn;
    c.company = s.company;
    c.user_serial = s.user_serial;
    c.user_name = s.user_name;
    c.today = s.today;
    c.rights = s.rights;
    return c;
}

office_store::office_store(office_context ctx) : ctx_(std::move(ctx)) {}

// The user is a parameter here, whereas `answered` and `sent` use the context's own user. This
// lets a substitute's screen ask for the box of the person returned by `principal`.
std::vector<inbox_row> office_store::received(const QString& user, bool skip_payslips) {
    QString sql = QStringLiteral("SELECT ") + inbox_columns +
                  QStringLiteral(" FROM dabir_inbox WHERE company = ? AND girandeh = ? AND pasokh = ''");
    if (skip_payslips) sql += QStringLiteral(" AND NOT ") + kind_is();
    sql += db::named(*ctx_.conn, u" ORDER BY {date}, serial");
    db::binds values{ctx_.company, user.trimmed()};
    // The kind's placeholder is the third one in the statement, so its value must be added after
    // the company and the user.
    if (skip_payslips) values.push_back(QString::number(payslip_kind));
    return read_rows(ctx_.conn->exec(sql, values));
}

// Looks the relation up backwards: the profile whose `person_add` names the current user. If
// several people chose the same substitute, the first by name is taken.
QString office_store::principal() {
    return ctx_.conn
        ->scalar(QStringLiteral("SELECT name FROM dabir_adari WHERE company = ? AND person_add = ? ORDER BY name"),
                 {ctx_.company, ctx_.user()})
        .toString()
        .trimmed();
}

// Dates are compared as text, which gives the right order only for zero-padded year/month/day
// values: "1402/09/30" comes before "1402/10/01". Both ends of the range are included.
std::vector<inbox_row> office_store::answered(const list_filter& f) {
    QString sql = QStringLiteral("SELECT ") + inbox_columns +
                  db::named(*ctx_.conn,
                            u" FROM dabir_inbox WHERE company = ? AND girandeh = ? AND pasokh <> '' AND "
                            "{date} >= ? AND {date} <= ?");
    db::binds values{ctx_.company, ctx_.user(), f.from, f.to};
    if (!f.person.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND faras = ?");
        values.push_back(f.person.trimmed());
    }
    // Kind 0 is a real code, so a negative number stands for no kind filter.
    if (f.kind >= 0) {
        sql += QStringLiteral(" AND ") + kind_is();
        values.push_back(QString::number(f.kind));
    }
    sql += db::named(*ctx_.conn, u" ORDER BY {date}, serial");
    return read_rows(ctx_.conn->exec(sql, values));
}

// The mirror of `answered`: the current user is fixed as the sender, and the filter's person is
// matched against the addressee. There is no condition on `pasokh`, so answered and unanswered
// rows both appear.
std::vector<inbox_row> office_store::sent(const list_filter& f) {
    QString sql =
        QStringLiteral("SELECT ") + inbox_columns +
        db::named(*ctx_.conn, u" FROM dabir_inbox WHERE company = ? AND faras = ? AND {date} >= ? AND {date} <= ?");
    db::binds values{ctx_.company, ctx_.user(), f.from, f.to};
    if (!f.person.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND girandeh = ?");
        values.push_back(f.person.trimmed());
    }
    if (f.kind >= 0) {
        sql += QStringLiteral(" AND ") + kind_is();
        values.push_back(QString::number(f.kind));
    }
    sql += db::named(*ctx_.conn, u" ORDER BY {date}, serial");
    return read_rows(ctx_.conn->exec(sql, values));
}

// One pass gives all three figures. For a box without rows the two sums are NULL, which toInt
// turns into 0. Urgent counts unanswered urgent rows only, so urgent <= unanswered <= total.
inbox_counts office_store::counts(const QString& user) {
    QSqlQuery q = ctx_.conn->exec(
        QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN pasokh = '' THEN 1 ELSE 0 END), "
                       "SUM(CASE WHEN pasokh = '' AND olaviat = ? THEN 1 ELSE 0 END) FROM dabir_inbox "
                       "WHERE company = ? AND girandeh = ?"),
        {urgent_priority(), ctx_.company, user.trimmed()});
    inbox_counts c;
    if (q.next()) {
        c.total = q.value(0).toInt();
        c.unanswered = q.value(1).toInt();
        c.urgent = q.value(2).toInt();
    }
    return c;
}

// The result tells whether a row was really changed. False covers a row that is already answered,
// one that does not exist in this company and one the user may not mark.
bool office_store::mark_seen(qint64 inbox, const QString& stamp) {
    // Only while unanswered: an answer given meanwhile (by the addressee or the substitute) stays.
    // Only the addressee, or the user the addressee's profile names as substitute, marks it.
    return ctx_.conn->exec_count(
               QStringLiteral("UPDATE dabir_inbox SET pasokh = ?, return_date = ?, person_pasokh = ?, zaman_pasokh = ? "
                              "WHERE company = ? AND serial = ? AND pasokh = '' AND (TRIM(girandeh) = ? OR TRIM(girandeh) "
                              "IN (SELECT TRIM(a.name) FROM dabir_adari a WHERE a.company = ? AND TRIM(a.person_add) = ?))"),
               {seen_text(), stored_text(ctx_.today), stored_text(ctx_.user_name), stored_text(stamp), ctx_.company, inbox,
                ctx_.user_name.trimmed(), ctx_.company, ctx_.user_name.trimmed()}) > 0;
}

QString office_store::stored_message(qint64 number) {
    return ctx_.conn
        ->scalar(QStringLiteral("SELECT attach FROM dabir_auto_payam WHERE company = ? AND serial = ?"),
                 {ctx_.company, number})
        .toString();
}

// Writes to the referral row the same four values that mark_seen writes to the inbox row, and logs
// the act in the same transaction. This update does not look at an earlier answer; the result of
// mark_seen tells the caller whether the mark took effect.
void office_store::message_seen(qint64 number, qint64 inbox, const QString& stamp, const QString& sender) {
    db::connection& c = *ctx_.conn;
    db::transaction t(c);
    c.exec(QStringLiteral("UPDATE dabir_auto_arja SET pasokh = ?, return_date = ?, person_pasokh = ?, zaman_pasokh = ? "
                          "WHERE company = ? AND daftar_num = ? AND inbox = ?"),
           {seen_text(), stored_text(ctx_.today), stored_text(ctx_.user_name), stored_text(stamp), ctx_.company, number, inbox});
    c.exec(db::named(c,
                     u"INSERT INTO dabir_carbar_control ({datetime}, serial, name, amal, attach, company) VALUES "
                     "(?, ?, ?, ?, ?, ?)"),
           {server_now_jalali(c), ctx_.user_serial, ctx_.user_name, u("پاسخ ارجاع"),
            u(" مديريت پيام به شماره سند ") + QString::number(number) + u(" ارجاع شده از ") + sender.trimmed(),
            ctx_.company});
    t.commit();
}

bool office_store::document_exists(const item_kind& kind, qint64 number) {
    // A kind without a check table gives false without a query, so false does not always mean that
    // the document was looked for.
    if (kind.check_table.isEmpty()) return false;
    // The table and key come from the fixed kind table, never from the row.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE company = ? AND %2 = ?").arg(kind.check_table, kind.check_key);
    db::binds values{ctx_.company, number};
    // Builds one placeholder per code: for the codes 3 and 4 the condition is "no_sanad IN (?,
    // ?)", with both values added after the company and the number.
    if (!kind.check_kinds.isEmpty()) {
        QStringList marks;
        for (int k : kind.check_kinds) {
            marks << QStringLiteral("?");
            values.push_back(k);
        }
        sql += QStringLiteral(" AND no_sanad IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    return ctx_.conn->scalar(sql, values).toLongLong() > 0;
}

std::optional<QString> office_store::stored_answer(qint64 inbox) {
    QSqlQuery q = ctx_.conn->exec(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE company = ? AND serial = ?"),
                                  {ctx_.company, inbox});
    // No value means the row is gone, for example withdrawn by its sender; an empty text means it
    // is there and still unanswered. Callers need to keep the two apart.
    if (!q.next()) return std::nullopt;
    return q.value(0).toString().trimmed();
}

bool office_store::withdraw(qint64 inbox, const QString& kind_code) {
    bool ok = false;
    const int code = kind_code.trimmed().toInt(&ok);
    // An empty code is not a number either and is refused here, although kind_is treats it as kind
    // 0.
    if (!ok) return false;
    db::connection& c = *ctx_.conn;
    const QString user = ctx_.user_name;
    db::transaction t(c);
    // Deletes the referral rows tied to this inbox serial from one table. The two flags add
    // conditions on the kind and on the sender, and each value is added together with its
    // condition so that the placeholders stay in step. The table names come only from the literals
    // below.
    auto referrals = [&](const char* table, bool with_kind, bool with_sender) {
        QString sql = QStringLiteral("DELETE FROM %1 WHERE company = ? AND inbox = ?").arg(QLatin1String(table));
        db::binds values{ctx_.company, inbox};
        if (with_kind) {
            sql += db::named(c, u" AND {no} = ?");
            values.push_back(code);
        }
        if (with_sender) {
            sql += QStringLiteral(" AND faras = ?");
            values.push_back(user);
        }
        c.exec(sql, values);
    };
    // The kind decides which tables hold the referral. Codes outside these branches, such as 0, 8,
    // 9, 11, 12 and 30, cannot be withdrawn and end in false before any delete has run.
    if ((code >= 13 && code <= 29) || code == 4 || code == 5 || code == 7) {
        referrals("dabir_auto_arja", true, true);
    } else if (code == 6 || code == 10) {
        referrals("dabir_auto_arja", true, true);
        referrals("dabir_auto_arja_radif", true, false);
    } else if (code == 1) {
        referrals("dabir_arja", false, true);
    } else if (code == 2) {
        referrals("dabir_copy", false, true);
    } else if (code == 3) {
        referrals("dabir_arja_int", false, true);
        referrals("dabir_copy_int", false, true);
    } else {
        return false;
    }
    // The inbox row goes only while still unanswered, so an answer given meanwhile is kept.
    const int gone = c.exec_count(
        QStringLiteral("DELETE FROM dabir_inbox WHERE company = ? AND serial = ? AND faras = ? AND pasokh = ''"),
        {ctx_.company, inbox, user.trimmed()});
    // The referrals are already deleted at this point, so the rollback is what brings them back
    // when the inbox row was answered, is missing or belongs to another sender. Without it an
    // answered item would lose its referral.
    if (gone == 0) {
        t.rollback();
        return false;
    }
    t.commit();
    return true;
}

bool office_store::alarm_due() {
    QSqlQuery p = ctx_.conn->exec(
        QStringLiteral("SELECT alarm_fori FROM dabir_adari WHERE name = ? AND active = 0 AND company = ?"),
        {ctx_.user(), ctx_.company});
    int rows = 0, fori = 0;
    // Reading stops at the second row, since it only matters whether there is exactly one. With no
    // profile, or with two, no alarm is given.
    while (p.next() && rows < 2) {
        fori = p.value(0).toInt();
        ++rows;
    }
    if (rows != 1) return false;
    QString sql = QStringLiteral("SELECT serial FROM dabir_inbox WHERE company = ? AND girandeh = ? AND pasokh = ''");
    db::binds values{ctx_.company, ctx_.user()};
    // A profile with `alarm_fori` set to 1 is alerted for urgent rows only; any other value counts
    // all unanswered rows.
    if (fori == 1) {
        sql += QStringLiteral(" AND olaviat = ?");
        values.push_back(urgent_priority());
    }
    // One row is enough to answer the question, so the rest of the inbox need not be read.
    sql += QStringLiteral(" LIMIT 1");
    return ctx_.conn->exec(sql, values).next();
}

// Ordering by `active` puts a row with 0 first if the user has several. A user whose rows all hold
// another value still gets a profile, so this method alone does not show that the profile is in
// use; active_profile_rows does.
std::optional<automation_profile> office_store::profile() {
    QSqlQuery q = ctx_.conn->exec(
        QStringLiteral("SELECT name, person, vahead, person_add, email, mobile, alarm_all, alarm_fori, alarm_time, "
                       "sms_all, sms_fori, email_all, email_fori, request_mor, request_mos, request_vam, request, "
                       "request_mar, request_money, request_part, request_kharid, attach, login_name, nameh_form, arja_nameh, "
                       "arja_nameh_in, arja_nameh_out, arja_nameh_int, arja_baygan, arja_car, arja_fax, arja_email FROM dabir_adari "
                       "WHERE name = ? AND company = ? ORDER BY active"),
        {ctx_.user(), ctx_.company});
    if (!q.next()) return std::nullopt;
    automation_profile p;
    p.name = q.value(0).toString().trimmed();
    p.person = q.value(1).toString().trimmed();
    p.vahead = q.value(2).toString().trimmed();
    p.person_add = q.value(3).toString().trimmed();
    p.email = q.value(4).toString().trimmed();
    p.mobile = q.value(5).toString().trimmed();
    p.alarm_all = q.value(6).toInt();
    p.alarm_fori = q.value(7).toInt();
    p.alarm_time = q.value(8).toLongLong();
    p.sms_all = q.value(9).toInt();
    p.sms_fori = q.value(10).toInt();
    p.email_all = q.value(11).toInt();
    p.email_fori = q.value(12).toInt();
    p.request_mor = q.value(13).toInt();
    p.request_mos = q.value(14).toInt();
    p.request_vam = q.value(15).toInt();
    p.request = q.value(16).toInt();
    p.request_mar = q.value(17).toInt();
    p.request_money = q.value(18).toInt();
    p.request_part = q.value(19).toInt();
    p.request_kharid = q.value(20).toInt();
    p.attach = q.value(21).toString();
    p.login_name = q.value(22).toString().trimmed();
    p.nameh_form = q.value(23).toString();
    // The eight columns from `arja_nameh` to `arja_email`, positions 24 to 31, fill the array in
    // the order of the SELECT. A column inserted before them shifts this start.
    for (int i = 0; i < int(p.referral_views.size()); ++i) p.referral_views[size_t(i)] = q.value(24 + i).toLongLong();
    return p;
}

// Returns the number rather than a yes or no, so that a caller can tell a missing profile from a
// duplicated one.
int office_store::active_profile_rows() {
    return ctx_.conn
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM dabir_adari WHERE name = ? AND active = 0 AND company = ?"),
                 {ctx_.user(), ctx_.company})
        .toInt();
}

// Stores just the three alarm fields and the substitute; changes to other fields of `p` are not
// written. The update goes by name and company, so it reaches inactive rows of the user as well.
void office_store::save_settings(const automation_profile& p) {
    db::transaction t(*ctx_.conn);
    ctx_.conn->exec(QStringLiteral("UPDATE dabir_adari SET alarm_all = ?, alarm_fori = ?, alarm_time = ?, person_add = ? "
                                   "WHERE name = ? AND company = ?"),
                    {p.alarm_all, p.alarm_fori, p.alarm_time, stored_text(p.person_add.trimmed()), ctx_.user(), ctx_.company});
    t.commit();
}

void office_store::save_general_text(const QString& text) {
    // A longer text is cut to 1000 characters without a message. An empty text is stored as empty
    // and so clears the old one.
    ctx_.conn->exec(QStringLiteral("UPDATE dabir_adari SET nameh_form = ? WHERE name = ? AND company = ?"),
                    {stored_text(text.trimmed().left(1000)), ctx_.user(), ctx_.company});
}

QStringList office_store::own_units() {
    return texts(ctx_.conn->exec(QStringLiteral("SELECT vahead FROM dabir_adari_vahead WHERE name = ? AND company = ?"),
                                 {ctx_.user(), ctx_.company}));
}

// An empty list does not mean that the user receives nothing: `recipients` treats a user without
// such rows as open to every kind.
QStringList office_store::receivable_kinds() {
    return texts(ctx_.conn->exec(QStringLiteral("SELECT sanad FROM dabir_adari_sanad WHERE name = ? AND company = ?"),
                                 {ctx_.user(), ctx_.company}));
}

// DISTINCT works on the pair, so a name that occurs with two serials is listed twice.
std::vector<std::pair<QString, QString>> office_store::substitutes() {
    QSqlQuery q = ctx_.conn->exec(
        QStringLiteral("SELECT DISTINCT name, serial FROM carbar WHERE active = 0 AND company = ? ORDER BY name"),
        {ctx_.company});
    std::vector<std::pair<QString, QString>> out;
    while (q.next()) out.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString());
    return out;
}

QString office_store::employee_name(const QString& code) {
    // A blank code is answered without a query. An unknown code gives the same empty text, so the
    // caller cannot tell the two apart.
    if (code.trimmed().isEmpty()) return {};
    QSqlQuery q = ctx_.conn->exec(
        QStringLiteral("SELECT name, family FROM person_person WHERE person = ? AND company = ?"),
        {code.trimmed(), ctx_.company});
    if (!q.next()) return {};
    return q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed();
}

std::vector<recipient> office_store::recipients(const QString& kind_name) {
    QString sql = QStringLiteral("SELECT a.name, a.person_add FROM dabir_adari a WHERE a.company = ? AND a.active = 0");
    db::binds values{ctx_.company};
    // A user with rows in `dabir_adari_vahead` may pick people from those units only; a user
    // without any sees all active people of the company.
    const bool in_units =
        ctx_.conn
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM dabir_adari_vahead WHERE company = ? AND name = ?"),
                     {ctx_.company, ctx_.user()})
            .toInt() > 0;
    if (in_units) {
        sql += QStringLiteral(" AND a.vahead IN (SELECT v.vahead FROM dabir_adari_vahead v WHERE v.company = ? AND "
                              "v.name = ?)");
        values.push_back(ctx_.company);
        values.push_back(ctx_.user());
    }
    if (!kind_name.isEmpty()) {
        // Keeps people who accept this kind and people who have no list at all. Someone listed for
        // kind A only is offered for A and left out for B, while someone without rows is offered
        // for both.
        sql += QStringLiteral(
            " AND (EXISTS (SELECT 1 FROM dabir_adari_sanad s WHERE s.name = a.name AND s.company = ? AND s.sanad = ?) "
            "OR NOT EXISTS (SELECT 1 FROM dabir_adari_sanad s WHERE s.name = a.name AND s.company = ?))");
        // The company is bound twice because each of the two subqueries has its own placeholder
        // for it, with the kind's name between them.
        values.push_back(ctx_.company);
        values.push_back(kind_name);
        values.push_back(ctx_.company);
    }
    sql += QStringLiteral(" ORDER BY a.name");
    QSqlQuery q = ctx_.conn->exec(sql, values);
    std::vector<recipient> out;
    while (q.next()) out.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return out;
}

QStringList office_store::units() {
    const QStringList own = texts(ctx_.conn->exec(
        QStringLiteral("SELECT DISTINCT vahead FROM dabir_adari_vahead WHERE company = ? AND name = ? ORDER BY vahead"),
        {ctx_.company, ctx_.user()}));
    // The same rule as in `recipients`: units assigned to the user limit the choice, and without
    // any the whole list is offered.
    if (!own.isEmpty()) return own;
    // Every unit of the list, sorted by name as the user's own units are.
    QStringList all = coded_list(masterdata::coded_list_kind::organisation_units);
    all.sort();
    return all;
}

QStringList office_store::unit_members(const QString& vahead) {
    return texts(ctx_.conn->exec(
        QStringLiteral("SELECT name FROM dabir_adari WHERE company = ? AND active = 0 AND vahead = ? ORDER BY name"),
        {ctx_.company, vahead.trimmed()}));
}

QStringList office_store::unit_members(const QStringList& units) {
    QStringList marks;
    db::binds values{ctx_.company};
    for (const QString& unit : units) {
        // Blank names add neither a placeholder nor a value, so both lists stay equally long. The
        // units A, blank, B give "vahead IN (?, ?)".
        if (unit.trimmed().isEmpty()) continue;
        marks << QStringLiteral("?");
        values.push_back(unit.trimmed());
    }
    // An empty "IN ()" is not valid in standard SQL, so a list without usable units ends here with
    // no members.
    if (marks.isEmpty()) return {};
    return texts(ctx_.conn->exec(QStringLiteral("SELECT DISTINCT name FROM dabir_adari WHERE company = ? AND active = 0 AND "
                                                "vahead IN (%1) ORDER BY name")
                                     .arg(marks.join(QStringLiteral(", "))),
                                 values));
}

// Returns flat pairs of node and parent in `radif` order; putting the tree together is left to the
// caller.
std::vector<std::pair<QString, QString>> office_store::chart() {
    QSqlQuery q = ctx_.conn->exec(
        QStringLiteral("SELECT node, parent FROM dabir_auto_chart WHERE company = ? ORDER BY radif"), {ctx_.company});
    std::vector<std::pair<QString, QString>> out;
    while (q.next()) out.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return out;
}

QStringList office_store::standard_texts(int list) {
    return texts(ctx_.conn->exec(
        db::named(*ctx_.conn, u"SELECT {explain} FROM list_desc WHERE code = ? AND company = ? ORDER BY {explain}"),
        {list, ctx_.company}));
}

// Reads the automation profiles whatever their `active` value, whereas `users` reads `carbar` and
// takes active rows only. The two lists can therefore differ.
QStringList office_store::automation_users() {
    return texts(ctx_.conn->exec(QStringLiteral("SELECT name FROM dabir_adari WHERE company = ? ORDER BY name"),
                                 {ctx_.company}));
}

QStringList office_store::users() {
    return texts(ctx_.conn->exec(
        QStringLiteral("SELECT DISTINCT name FROM carbar WHERE active = 0 AND company = ? ORDER BY name"),
        {ctx_.company}));
}

// A user recorded with two computers appears twice, since DISTINCT covers both columns.
std::vector<std::pair<QString, QString>> office_store::users_with_computers() {
    QSqlQuery q = ctx_.conn->exec(
        QStringLiteral("SELECT DISTINCT name, computer_name FROM carbar WHERE active = 0 AND company = ? ORDER BY name"),
        {ctx_.company});
    std::vector<std::pair<QString, QString>> out;
    while (q.next()) out.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    return out;
}

QStringList office_store::coded_list(int kind) {
    QStringList out;
    for (const auto& e : masterdata::file_list_group(*ctx_.conn, kind, ctx_.company)) out << e.explain.trimmed();
    return out;
}

QStringList office_store::mission_kinds() {
    return texts(ctx_.conn->exec(
        QStringLiteral("SELECT name FROM person_add_work WHERE company = ? AND no_work = 1 ORDER BY name"),
        {ctx_.company}));
}

// The pairs hold the code first and the name second, sorted by name; `projects` returns the same
// shape.
std::vector<std::pair<QString, QString>> office_store::centres() {
    QSqlQuery q = ctx_.conn->exec(
        QStringLiteral("SELECT center_code, center_name FROM center WHERE company = ? ORDER BY center_name"),
        {ctx_.company});
    std::vector<std::pair<QString, QString>> out;
    while (q.next()) out.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    return out;
}

std::vector<std::pair<QString, QString>> office_store::projects() {
    QSqlQuery q = ctx_.conn->exec(
        QStringLiteral("SELECT projeh_code, projeh_name FROM projeh WHERE company = ? ORDER BY projeh_name"),
        {ctx_.company});
    std::vector<std::pair<QString, QString>> out;
    while (q.next()) out.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    return out;
}

// The left join keeps a contract whose person has no record. COALESCE is needed because joining
// text with NULL gives NULL, which would blank the whole name. The outer TRIM removes the
// separators left by empty parts: with only a family name "X", the joined text "X  " becomes "X".
// Only rows with `final` equal to '1' are listed.
db::row_set office_store::contracts() {
    return ctx_.conn->query(
        db::named(*ctx_.conn,
                  u"SELECT TRIM(g.{number}) AS {number}, g.{date}, g.{person}, TRIM(g.{mozoh}) AS {mozoh}, "
                  "TRIM(TRIM(COALESCE(p.{family}, '')) || ' ' || TRIM(COALESCE(p.{name}, '')) || ' ' || "
                  "TRIM(COALESCE(p.{laghab}, ''))) AS person_name FROM {gharar_sanad} g LEFT JOIN {file_person} p ON "
                  "p.{company} = g.{company} AND p.{serial} = g.{person} WHERE g.{company} = ? AND g.{final} = '1' "
                  "ORDER BY g.{number}"),
        {ctx_.company});
}

// Mind the flag: in `stock_part` the wanted rows have `active` = 1, while the user and profile
// queries of this class look for `active` = 0.
db::row_set office_store::stock_items() {
    return ctx_.conn->query(
        QStringLiteral("SELECT TRIM(number) AS number, TRIM(name) AS name, TRIM(unit) AS unit, quantity, f_quantity, "
                       "tabag, band FROM stock_part WHERE company = ? AND active = 1 AND khadamat = 0 AND "
                       "active_stock = 1 ORDER BY number"),
        {ctx_.company});
}

QString office_store::notice_board() {
    return ctx_.conn->scalar(QStringLiteral("SELECT tablo FROM dabir_setup WHERE company = ?"), {ctx_.company})
        .toString();
}

void office_store::ensure_request_settings() {
    ensure_settings_row(*ctx_.conn, QStringLiteral("stock_setup"), ctx_.company);
    ensure_settings_row(*ctx_.conn, QStringLiteral("kharid_setup"), ctx_.company);
}

int office_store::first_day_of_year() {
    const int d = ctx_.conn->scalar(QStringLiteral("SELECT first_day_year FROM main_setup")).toInt();
    // Brings any value outside 1 to 7, including the 0 that an unset column gives, back to 1, so
    // month_cells gets a weekday in its range.
    return d >= 1 && d <= 7 ? d : 1;
}

// With `listed_only` the rows are narrowed to `sanad` 0, the value insert_personal writes. Both
// statements take the same two values in the same order, so one list of binds serves either.
std::vector<office_store::personal_document> office_store::personal_documents(bool listed_only) {
    QSqlQuery q = ctx_.conn->exec(
        db::named(*ctx_.conn, listed_only ? u"SELECT radif, path, {attach} FROM data_public WHERE no_sanad = 99 AND "
                                            "sanad = 0 AND carbar = ? AND company = ? ORDER BY radif"
                                          : u"SELECT radif, path, {attach} FROM data_public WHERE no_sanad = 99 AND "
                                            "carbar = ? AND company = ? ORDER BY radif"),
        {ctx_.user(), ctx_.company});
    std::vector<personal_document> out;
    while (q.next()) out.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    return out;
}

namespace {

// Only inserts. The callers delete what the new row replaces and hold the transaction around both
// steps. The fixed 99 and 0 mark the row as a personal document, and `carbar` names its owner.
void insert_personal(db::connection& c, const office_context& ctx, int radif, const QString& path,
                     const QString& description, const QByteArray& data) {
    c.exec(db::named(c,
                     u"INSERT INTO data_public (no_sanad, sanad, radif, company, {attach}, path, carbar, data) VALUES "
                     "(99, 0, ?, ?, ?, ?, ?, ?)"),
           {radif, ctx.company, stored_text(description.trimmed().left(1000)), stored_text(path.trimmed().left(1000)),
            ctx.user(), data});
}

}  // namespace

// Replaces the document at this position, or adds it if the position is free. The delete and the
// insert share a transaction, so a failed insert does not cost the user the old file.
void office_store::store_personal(int radif, const QString& path, const QString& description, const QByteArray& data) {
    db::transaction t(*ctx_.conn);
    ctx_.conn->exec(QStringLiteral("DELETE FROM data_public WHERE no_sanad = 99 AND carbar = ? AND company = ? AND radif = ?"),
                    {ctx_.user(), ctx_.company, radif});
    insert_personal(*ctx_.conn, ctx_, radif, path, description, data);
    t.commit();
}

// The given list becomes the complete set: a document left out is deleted. The bytes must be
// supplied for unchanged documents too, since their old rows are removed before the inserts.
void office_store::replace_personal(const std::vector<std::pair<personal_document, QByteArray>>& documents) {
    db::transaction t(*ctx_.conn);
    ctx_.conn->exec(QStringLiteral("DELETE FROM data_public WHERE no_sanad = 99 AND sanad = 0 AND company = ? AND carbar = ?"),
                    {ctx_.company, ctx_.user()});
    for (const auto& [d, data] : documents) insert_personal(*ctx_.conn, ctx_, d.radif, d.path, d.description, data);
    t.commit();
}

void office_store::delete_personal(int radif) {
    db::transaction t(*ctx_.conn);
    ctx_.conn->exec(QStringLiteral("DELETE FROM data_public WHERE no_sanad = 99 AND carbar = ? AND company = ? AND radif = ?"),
                    {ctx_.user(), ctx_.company, radif});
    // Closes the gap so that positions stay consecutive: after deleting 2 from 1, 2, 3, 4, the old
    // 3 and 4 become 2 and 3. Positions that a caller read earlier are out of date after this.
    ctx_.conn->exec(QStringLiteral("UPDATE data_public SET radif = radif - 1 WHERE no_sanad = 99 AND carbar = ? AND "
                                   "company = ? AND radif > ?"),
                    {ctx_.user(), ctx_.company, radif});
    t.commit();
}

std::optional<QByteArray> office_store::personal_data(int radif) {
    QSqlQuery q = ctx_.conn->exec(
        QStringLiteral("SELECT data FROM data_public WHERE no_sanad = 99 AND carbar = ? AND company = ? AND radif = ?"),
        {ctx_.user(), ctx_.company, radif});
    if (!q.next()) return std::nullopt;
    QByteArray data = q.value(0).toByteArray();
    // A stored document without content is reported like a missing one, so a returned value is
    // never empty.
    if (data.isEmpty()) return std::nullopt;
    return data;
}

// Each row has six cells running from the description at 0 to the name at 5. save_phone_book
// expects this same order, so rows can be read, edited and handed back.
std::vector<QStringList> office_store::phone_book() {
    QSqlQuery q = ctx_.conn->exec(
        db::named(
            *ctx_.conn,
            u"SELECT {attach}, fax, mobile, tel, family, name FROM dabir_auto_tel WHERE company = ? AND carbar = ? "
            "ORDER BY name, family"),
        {ctx_.company, ctx_.user()});
    std::vector<QStringList> out;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 6; ++i) row << q.value(i).toString().trimmed();
        out.push_back(row);
    }
    return out;
}

void office_store::save_phone_book(const std::vector<QStringList>& rows) {
    // A value longer than its column is refused with its line and column, never cut short.
    static const std::pair<int, const char*> widths[] = {{20, "نام"},  {20, "فاميلي"}, {20, "تلفن"},
                                                         {20, "موبايل"}, {20, "فكس"},    {1000, "توضيحات"}};
    static const int column_of[] = {5, 4, 3, 2, 1, 0};  // the row's cells: desc, fax, mobile, tel, family, name
    for (std::size_t line = 0; line < rows.size(); ++line)
        for (int k = 0; k < 6; ++k)
            if (rows[line].value(column_of[k]).trimmed().size() > widths[k].first)
                throw refusal(QStringLiteral("خطا در خط %1\r %2 بيشتر از %3 حرف است . ثبت امكان پذير نيست ")
                                  .arg(line + 1)
                                  .arg(QString::fromUtf8(widths[k].second))
                                  .arg(widths[k].first),
                              QStringLiteral("SSDBGrid2"));
    db::transaction t(*ctx_.conn);
    // The user's whole book is rewritten, so `rows` must hold every entry that is to remain.
    ctx_.conn->exec(QStringLiteral("DELETE FROM dabir_auto_tel WHERE company = ? AND carbar = ?"), {ctx_.company, ctx_.user()});
    for (const QStringList& r : rows) {
        auto cell = [&r](int i, int) { return stored_text(r.value(i).trimmed()); };
        // An entry needs a name or a family name to be stored; a row with both blank is passed
        // over.
        if (r.value(5).trimmed().isEmpty() && r.value(4).trimmed().isEmpty()) continue;
        ctx_.conn->exec(
            db::named(*ctx_.conn,
                      u"INSERT INTO dabir_auto_tel (company, name, family, tel, mobile, fax, {attach}, carbar) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {ctx_.company, cell(5, 20), cell(4, 20), cell(3, 20), cell(2, 20), cell(1, 20), cell(0, 1000),
             ctx_.user()});
    }
    t.commit();
}

std::optional<std::pair<QString, bool>> office_store::daily_note(const QString& date) {
    QSqlQuery q = ctx_.conn->exec(
        db::named(*ctx_.conn,
                  u"SELECT {attach}, alarm FROM dabir_auto_daily WHERE {date} = ? AND company = ? AND carbar = ?"),
        {date, ctx_.company, ctx_.user()});
    std::optional<std::pair<QString, bool>> out;
    int rows = 0;
    while (q.next()) {
        ++rows;
        out = std::pair{q.value(0).toString(), q.value(1).toInt() == 1};
    }
    // Only a single row counts as the day's note. With two rows the result is the same as with
    // none, rather than an arbitrary one of them.
    if (rows != 1) return std::nullopt;
    return out;
}

// Deleting all rows of the date before the insert keeps the single row per user and day that
// daily_note relies on. An empty text is still stored as a note, with its alarm flag.
void office_store::save_daily_note(const QString& date, const QString& text, bool alarm) {
    db::connection& c = *ctx_.conn;
    db::transaction t(c);
    c.exec(db::named(c, u"DELETE FROM dabir_auto_daily WHERE {date} = ? AND company = ? AND carbar = ?"),
           {date, ctx_.company, ctx_.user()});
    c.exec(
        db::named(c, u"INSERT INTO dabir_auto_daily ({date}, company, {attach}, alarm, carbar) VALUES (?, ?, ?, ?, ?)"),
        {date, ctx_.company, stored_text(text.trimmed().left(1000)), alarm ? 1 : 0, ctx_.user()});
    // The log entry belongs to the same transaction, so a note is not saved without it.
    c.exec(db::named(c,
                     u"INSERT INTO carbar_control ({datetime}, serial, name, amal, {attach}, company) VALUES "
                     "(?, ?, ?, ?, ?, ?)"),
           {server_now_jalali(c), ctx_.user_serial, stored_text(ctx_.user_name), QString::fromUtf8("بروزآوري"),
            QString::fromUtf8(" منشي - تماسهاي تلفني به شركت در تاريخ ") + date.trimmed(), ctx_.company});
    t.commit();
}

bool office_store::daily_note_reminder() {
    db::connection& c = *ctx_.conn;
    const int notes = c.scalar(db::named(c,
                                         u"SELECT COUNT(*) FROM dabir_auto_daily WHERE {date} = ? AND alarm = 1 AND "
                                         "company = ? AND carbar = ?"),
                               {stored_text(ctx_.today), ctx_.company, ctx_.user()})
                          .toInt();
    // Reminds only if today has exactly one note with its alarm set.
    if (notes != 1) return false;
    db::transaction t(c);
    // Looks for a reminder already dated today, answered or not, so calling this again on the same
    // day adds nothing. Comparing with plain '9' is enough because the insert below writes the
    // code in that form.
    if (c.scalar(db::named(c,
                           u"SELECT COUNT(*) FROM dabir_inbox WHERE company = ? AND {date} = ? AND {no} = '9' AND "
                           "girandeh = ?"),
                 {ctx_.company, stored_text(ctx_.today), ctx_.user()})
            .toInt() > 0)
        return false;
    db::serial_key key;
    key.table = QStringLiteral("dabir_inbox");
    key.company = ctx_.company;
    const qint64 serial = db::next_serial(c, key);
    // The user is both sender and addressee, and `sanad` 0 shows that no document stands behind
    // the row. With `pasokh` empty it appears as unanswered in the received list. The priority is
    // empty, so an alarm limited to urgent rows does not count it.
    c.exec(db::named(
               c,
               u"INSERT INTO dabir_inbox (serial, sanad, radif, {date}, return_date, girandeh, company, {no}, "
               "pasokh, mozoh, faras, olaviat, aghdam, zaman_arja) VALUES (?, 0, 0, ?, ?, ?, ?, '9', '', ?, ?, '', ?, "
               "?)"),
           {serial, stored_text(ctx_.today), empty_date(), ctx_.user(), ctx_.company, QString::fromUtf8("دفتر يادداشت"),
            ctx_.user(), QString::fromUtf8("لطفا دفتر يادداشت بررسي گردد"), server_now_jalali(c).trimmed()});
    t.commit();
    return true;
}

// Reads the rows that send_work_item stores under code 5. The bytes of all files are loaded at
// once, so the memory needed grows with their total size.
std::vector<stored_file> office_store::work_item_files(qint64 item) {
    QSqlQuery q = ctx_.conn->exec(
        QStringLiteral("SELECT radif, attach, path, data FROM data_public WHERE company = ? AND no_sanad = 5 AND "
                       "sanad = ? ORDER BY radif"),
        {ctx_.company, item});
    std::vector<stored_file> out;
    while (q.next()) out.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toByteArray()});
    return out;
}

}  // namespace office
