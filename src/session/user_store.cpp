/*
 * Reads and writes the users held in "carbar", where a user has one row for each right and his own
 * fields are repeated on every row, and in "carbar_report", with one row for each report. Sign-in
 * goes through find_user, which compares names by name_key and then tries the password. load
 * gathers a user's rows into one record, and save replaces them in one transaction. save does not
 * call check_save, so those checks are the caller's to run first. save and remove also write the
 * audit entry and, where the server keeps user roles, change the role.
 */
#include "session/user_store.h"

#include <QHash>
#include <limits>

#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "session/password_protection.h"
#include "session/server_roles.h"

namespace session::user_store {

namespace {

// User serials run in one sequence over the whole table, taken by the database layer's numbering.
db::serial_key serials() {
    db::serial_key k;
    k.table = QStringLiteral("carbar");
    k.company_column.clear();
    return k;
}

// Text for a column: never NULL, since most text columns are declared not null.
QVariant text(const QString& s) {
    // A null QString would be bound as NULL, so an empty one takes its place; other text loses its
    // outer blanks.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s.trimmed());
}

// A user name as the login compares it: blanks around and doubled inside dropped, case ignored,
// and the Arabic and Persian spellings of yeh and kaf taken as one letter.
QString name_key(const QString& name) {
    // simplified() also turns tabs and line breaks into single blanks, so "  Ali   Reza " becomes
    // "ali reza". The result is for comparing alone; the name is stored as typed, apart from its
    // outer blanks.
    QString n = name.simplified().toLower();
    n.replace(QChar(0x064A), QChar(0x06CC));
    n.replace(QChar(0x0649), QChar(0x06CC));
    n.replace(QChar(0x0643), QChar(0x06A9));
    return n;
}

}  // namespace

// Gives code outside this unit the same folding, so that its comparisons agree with those of the
// login.
QString login_name_key(const QString& name) {
    return name_key(name);
}

namespace {

// The users of a company with that name, each with his stored hash when `with_hash`. The users
// of a company are few: their names are compared here, where both spellings of yeh and kaf count
// as one (older databases may hold two users of one name).
std::vector<std::pair<found_user, QString>> users_named(db::connection& conn, int company, const QString& name,
                                                        bool with_hash) {
    const QString key = name_key(name);
    // The order by serial and then radif keeps a user's rows together with his lowest radif first,
    // which the skip in the loop relies on. A missing computer_name column and an unwanted
    // password are selected as '', so the positions read below stay the same in all cases.
    QSqlQuery q = conn.exec(
        QStringLiteral(R"(SELECT "serial", "name", "company", "active", %1, "backup_place", "zarib_resize",
                                 "background_set", %2, "radif"
                          FROM "carbar" WHERE "company" = ? ORDER BY "serial", "radif")")
            .arg(conn.column_exists(QStringLiteral("carbar"), QStringLiteral("computer_name"))
                     ? QStringLiteral(R"("computer_name")")
                     : QStringLiteral("''"),
                 with_hash ? QStringLiteral(R"("pass_word")") : QStringLiteral("''")),
        {company});
    std::vector<std::pair<found_user, QString>> candidates;
    // Starts at the lowest int so that the first row is not taken for a repeat of an earlier user.
    int last_serial = std::numeric_limits<int>::min();
    while (q.next()) {
        const int serial = q.value(0).toInt();
        if (serial == last_serial) continue;  // a user's first row speaks for him
        // Set before the name is compared, so a user whose first row does not match is not picked
        // up by one of his later rows.
        last_serial = serial;
        // An empty key matches nobody, not even a user stored with a blank name.
        if (key.isEmpty() || name_key(q.value(1).toString()) != key) continue;
        found_user u;
        u.serial = serial;
        u.name = q.value(1).toString().trimmed();
        u.company = q.value(2).toInt();
        u.active = q.value(3).toInt();
        u.computer_name = q.value(4).toString().trimmed();
        u.backup_place = q.value(5).toString().trimmed();
        u.zarib_resize = q.value(6).toInt();
        u.background_set = q.value(7).toInt();
        candidates.emplace_back(std::move(u), q.value(8).toString());
    }
    // Ends the read before the caller goes on, since find_user may update this same table next.
    q.finish();
    return candidates;
}

}  // namespace

// The password decides between users of one name: if serials 4 and 9 share a name and the text
// typed belongs to 9, the check fails for 4 and the loop goes on to 9. An unknown name and a wrong
// password both give nothing. The active field is handed back and not tested here, so a caller
// that cares about it has to look.
std::optional<found_user> find_user(db::connection& conn, int company, const QString& name, const QString& typed) {
    auto candidates = users_named(conn, company, name, true);
    if (candidates.empty()) {
        // Nobody of that name: the refusal takes as long as a wrong password would.
        spend_verification_time(typed);
        return std::nullopt;
    }
    for (auto& [user, stored] : candidates) {
        if (!verify_password(typed, stored)) continue;
        // This is the moment to renew an old hash, since the clear text is at hand and has just
        // been verified. The new value goes to all rows of the user, in both tables.
        if (needs_rehash(stored)) store_password(conn, user.serial, protect_new_password(typed));
        return user;
    }
    return std::nullopt;
}

// Asks for no password and does not read the stored one, so it suits a name that has already
// signed in. When several users share the name, the one with the lowest serial is returned.
std::optional<found_user> find_signed_in(db::connection& conn, int company, const QString& name) {
    auto candidates = users_named(conn, company, name, false);
    if (candidates.empty()) return std::nullopt;
    return std::move(candidates.front().first);
}

// Writes the value as given, so the caller passes an already protected one. The password is
// repeated on each row of the user, which is why the updates go by serial alone, and the
// transaction keeps the two tables in agreement.
void store_password(db::connection& conn, int serial, const QString& stored) {
    db::transaction tx(conn);
    conn.exec(QStringLiteral(R"(UPDATE "carbar" SET "pass_word" = ? WHERE "serial" = ?)"), {stored, serial});
    conn.exec(QStringLiteral(R"(UPDATE "carbar_report" SET "pass_word" = ? WHERE "serial" = ?)"), {stored, serial});
    tx.commit();
}

// Names come back trimmed and in upper case, so a look-up in the set has to use upper case: "
// menu_amkan_carbar" is found as "MENU_AMKAN_CARBAR". Rows with a NULL or blank name add nothing
// and repeated names fall together. A serial that belongs to another company gives an empty set.
QSet<QString> rights_of(db::connection& conn, int serial, int company) {
    QSet<QString> names;
    QSqlQuery q =
        conn.exec(QStringLiteral(R"(SELECT "menu_ability" FROM "carbar" WHERE "serial" = ? AND "company" = ?)"),
                  {serial, company});
    while (q.next()) {
        const QString n = q.value(0).toString().trimmed().toUpper();
        if (!n.isEmpty()) names.insert(n);
    }
    return names;
}

bool has_companies(db::connection& conn) {
    return conn.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "company")")).toLongLong() > 0;
}
// Returns the alarm_time of one matching row. A missing table, no matching row and a stored 0 all
// give 0, so the caller cannot tell them apart. With switched_on_only, a row counts when its time
// is not 0 and at least one of its two flags is 1.
int inbox_alarm_period(db::connection& conn, int company, const QString& name, bool switched_on_only) {
    // Asked first because the query would fail on a database that lacks the table.
    if (!conn.table_exists(QStringLiteral("dabir_adari"))) return 0;
    QString sql = QStringLiteral(R"(SELECT "alarm_time" FROM "dabir_adari" WHERE "company" = ? AND "name" = ?)");
    if (switched_on_only) sql += QStringLiteral(R"( AND "alarm_time" <> 0 AND ("alarm_all" = 1 OR "alarm_fori" = 1))");
    return conn.scalar(conn.sql().limit(sql, 1), {company, name}).toInt();
}

bool has_users(db::connection& conn) {
    return conn.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar")")).toLongLong() > 0;
}

// The right is tested first, so the users are counted just for someone who lacks it. While the
// table is empty anyone passes, which lets the first user be made. save must therefore call this
// before it inserts, or the new rows would themselves end the first run.
void require_right_or_first_run(db::connection& conn, const rights_guard& rights, const QString& right) {
    if (rights.holds(right) || !has_users(conn)) return;
    throw refusal(rights_guard::no_right_message());
}

// The first row fills the user's own fields, and every row, the first included, adds one pair to
// the rights. No row at all means no such user and gives nothing.
std::optional<user_record> load(db::connection& conn, int serial) {
    // Columns that later upgrades add may not be there yet on an older database.
    const QStringList have = conn.sql().columns(conn, QStringLiteral("carbar"));
    // The order is part of the code: the fields below are read by position, "mail_ssl" as 17 and
    // "menu_ability" as 25. A name put in the middle would shift all the numbers after it.
    const QStringList wanted = {"serial",
                                "name",
                                "company",
                                "active",
                                "message",
                                "zarib_resize",
                                "computer_name",
                                "backup_place",
                                "attach",
                                "background",
                                "background_set",
                                "mail_display_name",
                                "mail_user_name",
                                "mail_pass_word",
                                "mail_server",
                                "mail_address",
                                "mail_port",
                                "mail_ssl",
                                "mail_file_attach1",
                                "mail_file_attach2",
                                "mail_file_attach3",
                                "mail_subject",
                                "mail_body",
                                "pass_word",
                                "name_ability",
                                "menu_ability"};
    QStringList select;
    // A column the table lacks is selected as NULL under its own name, so the positions hold and
    // the field reads as empty text or 0.
    for (const QString& c : wanted)
        select << (have.contains(c) ? conn.sql().quote(c) : QStringLiteral("NULL AS %1").arg(conn.sql().quote(c)));
    // Ordering by radif brings the rights back in the order in which save numbered them, so a
    // record that is loaded and saved again keeps its order.
    QSqlQuery q = conn.exec(QStringLiteral(R"(SELECT %1 FROM "carbar" WHERE "serial" = ? ORDER BY "radif")")
                                .arg(select.join(QStringLiteral(", "))),
                            {serial});
    std::optional<user_record> r;
    while (q.next()) {
        if (!r) {
            r.emplace();
            user_record& u = *r;
            u.serial = q.value(0).toInt();
            u.name = q.value(1).toString().trimmed();
            u.company = q.value(2).toInt();
            u.active = q.value(3).toInt();
            u.message = q.value(4).toInt();
            u.zarib_resize = q.value(5).toInt();
            u.computer_name = q.value(6).toString().trimmed();
            // Folder names differ by case on this platform: the folder is kept as it was chosen.
            u.backup_place = q.value(7).toString().trimmed();
            u.attach = q.value(8).toString().trimmed();
            u.background = q.value(9).toInt();
            u.background_set = q.value(10).toInt();
            u.mail_display_name = q.value(11).toString().trimmed();
            u.mail_user_name = q.value(12).toString().trimmed();
            u.mail_pass_word = q.value(13).toString().trimmed();
            u.mail_server = q.value(14).toString().trimmed();
            u.mail_address = q.value(15).toString().trimmed();
            u.mail_port = q.value(16).toString().trimmed();
            u.mail_ssl = q.value(17).toLongLong();
            u.mail_file_attach1 = q.value(18).toString().trimmed();
            u.mail_file_attach2 = q.value(19).toString().trimmed();
            u.mail_file_attach3 = q.value(20).toString().trimmed();
            u.mail_subject = q.value(21).toString().trimmed();
            u.mail_body = q.value(22).toString().trimmed();
            // Taken untrimmed, unlike the texts around it, because save writes it back as it
            // stands when no new password is typed.
            u.stored_password = q.value(23).toString();
        }
        r->rights.emplace_back(q.value(24).toString().trimmed(), q.value(25).toString().trimmed());
    }
    if (!r) return r;
    // Read after the test above, so a report row without a user row does not produce a record.
    QSqlQuery rep = conn.exec(
        QStringLiteral(R"(SELECT "name_report", "name_latin" FROM "carbar_report" WHERE "serial" = ?)"), {serial});
    while (rep.next()) r->reports.emplace_back(rep.value(0).toString().trimmed(), rep.value(1).toString().trimmed());
    return r;
}

// DISTINCT folds the row-per-right layout, so a user with 40 rights is listed once. The inner join
// leaves out users whose company code is not in "company". The query puts the name first and the
// entry puts the serial first, hence the crossed positions below.
std::vector<user_entry> users_list(db::connection& conn) {
    std::vector<user_entry> list;
    QSqlQuery q =
        conn.exec(QStringLiteral(R"(SELECT DISTINCT c."name", c."serial", c."company", p."name" AS "company_name"
                                              FROM "carbar" c JOIN "company" p ON c."company" = p."serial"
                                              ORDER BY c."name", c."serial")"));
    while (q.next())
        list.push_back(
            {q.value(1).toInt(), q.value(0).toString().trimmed(), q.value(2).toInt(), q.value(3).toString().trimmed()});
    return list;
}

// Tells the number that would follow the highest one, or 1 for an empty table, and reserves
// nothing. save takes its own number from db::next_serial inside its transaction, so the serial it
// returns is the one that counts.
int next_serial(db::connection& conn) {
    const QVariant v = conn.scalar(QStringLiteral(R"(SELECT MAX("serial") FROM "carbar")"));
    return v.isNull() ? 1 : v.toInt() + 1;
}

namespace {
std::optional<int> one_serial(db::connection& conn, const QString& sql, const db::binds& b = {}) {
    const QVariant v = conn.scalar(sql, b);
    // MIN and MAX over no rows still return one row, holding NULL, so the null test is the one
    // that catches "no such user" here.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toInt();
}
}  // namespace

std::optional<int> first_serial(db::connection& conn) {
    return one_serial(conn, QStringLiteral(R"(SELECT MIN("serial") FROM "carbar")"));
}
std::optional<int> last_serial(db::connection& conn) {
    return one_serial(conn, QStringLiteral(R"(SELECT MAX("serial") FROM "carbar")"));
}
// The given serial need not exist. With users 2, 5 and 9, both 5 and 6 lead to 9, 3 leads to 5,
// and 9 leads to nothing, which tells the caller that the end is reached.
std::optional<int> serial_after(db::connection& conn, int serial) {
    return one_serial(conn, QStringLiteral(R"(SELECT MIN("serial") FROM "carbar" WHERE "serial" > ?)"), {serial});
}
// The mirror of serial_after: with users 2, 5 and 9, serial 5 leads to 2 and serial 2 to nothing.
std::optional<int> serial_before(db::connection& conn, int serial) {
    return one_serial(conn, QStringLiteral(R"(SELECT MAX("serial") FROM "carbar" WHERE "serial" < ?)"), {serial});
}

// Looks for a trace of the user in the activity tables one after another and returns the message
// of the first that has one, so the order of the list decides which message is shown for a user
// found in several. An empty string means that none was found.
QString activity_message(db::connection& conn, int serial) {
    static const std::pair<const char*, const char*> logs[] = {
        {"hasab_carbar_control", " كاربر در حسابداري مالي داراي گردش ميباشد "},
        {"nagad_carbar_control", " كاربر در نقدينگي داراي گردش ميباشد "},
        {"bojeh_carbar_control", " كاربر در کنترلهاي مالي و اعتبارات داراي گردش ميباشد "},
        {"stock_carbar_control", " كاربر در اسناد انبارداري داراي گردش ميباشد "},
        {"anbar_carbar_control", " كاربر در اسناد حسابداري انبار داراي گردش ميباشد "},
        {"sale_carbar_control", " كاربر در اسناد فروش  داراي گردش ميباشد "},
        {"kharid_carbar_control", " كاربر در اسناد خريد  داراي گردش ميباشد "},
        {"amval_carbar_control", " كاربر در اسناد اموال داراي گردش ميباشد "},
        {"dabir_carbar_control", " كاربر در دبيرخانه و پيگيري مكاتبات داراي گردش ميباشد "},
        {"tolid_carbar_control", " كاربر در ساخت و توليد داراي گردش ميباشد "},
        {"person_carbar_control", " كاربر در پرسنلي و حقوق دستمزد داراي گردش ميباشد "},
        {"gharar_carbar_control", " كاربر در قراردادها داراي گردش ميباشد "},
    };
    // The names of the existing tables are read once for the whole loop. A table that this
    // database does not have is skipped and counts as no activity.
    const QSet<QString> tables = conn.sql().relations(conn);
    for (const auto& [table, message] : logs) {
        const QString t = QString::fromUtf8(table);
        if (!tables.contains(t)) continue;
        // One row is enough to answer, so the search stops at the first. A table name cannot be a
        // bound value; it comes from the fixed list above and is quoted into the text.
        const QVariant hit = conn.scalar(
            conn.sql().limit(QStringLiteral(R"(SELECT 1 FROM %1 WHERE "serial" = ?)").arg(conn.sql().quote(t)), 1),
            {serial});
        if (hit.isValid() && !hit.isNull()) return QString::fromUtf8(message);
    }
    return QString();
}

// except_serial leaves out the user being edited, who would otherwise clash with his own stored
// name. The names are folded here and not in SQL, so a name stored with the Arabic yeh is found
// when the Persian one is typed.
bool name_taken(db::connection& conn, int company, const QString& name, int except_serial) {
    // Compared as the login compares names, so that no two users of a company answer to one name.
    const QString key = name_key(name);
    QSqlQuery q = conn.exec(
        QStringLiteral(R"(SELECT DISTINCT "name" FROM "carbar" WHERE "company" = ? AND "serial" <> ?)"),
        {company, except_serial});
    while (q.next())
        if (name_key(q.value(0).toString()) == key) return true;
    return false;
}

// Returns the first refusal met, made of the message and the name of the box it concerns, or
// nothing when the record may be saved; it writes nothing. For an existing user an empty password
// means that the old one is kept, so its length is not tested: "abc123" is refused for new and
// existing users alike, while an empty box passes if a password is stored.
std::optional<refusal> check_save(db::connection& conn, const user_input& in) {
    const user_record& r = in.record;
    // Trimmed in the same way as in save, so the text measured here is the text that gets stored,
    // and blanks at the ends do not help to reach the length.
    const QString typed = in.typed_password.trimmed();
    // The password's length and the name's uniqueness come first, then the record's own checks.
    // Each password is also the user's server login: any letters, digits and signs, ten at least.
    if ((in.is_new || !typed.isEmpty()) && typed.size() < minimum_password_length)
        return refusal{QStringLiteral("كلمه عبور بايد دست كم 10 کارکتر باشد") + QStringLiteral("\n\n") +
                           QStringLiteral("امكان ذخيره آن وجود ندارد"),
                       QStringLiteral("Mpass_word")};
    // Users sign in by name and password, so the name (not the password) is one per company.
    if (!r.name.trimmed().isEmpty() && r.company > 0 && name_taken(conn, r.company, r.name, in.is_new ? 0 : r.serial))
        return refusal{QStringLiteral("كاربري با اين نام در اين شركت تعريف شده است") + QStringLiteral("\n\n") +
                           QStringLiteral("امكان تعريف مجدد با اين نام وجود ندارد"),
                       QStringLiteral("mname")};
    if (r.name.trimmed().isEmpty())
        return refusal{QStringLiteral(" نام كاربر وارد نشده است .... "), QStringLiteral("mname")};
    // The length test has already stopped a new user without a password, so what reaches this
    // refusal is an existing user who has none stored and typed none.
    if (typed.isEmpty() && (in.is_new || r.stored_password.isEmpty()))
        return refusal{QStringLiteral(" رمز عبور وارد نشده است .... "), QStringLiteral("Mpass_word")};
    // The text and a positive code must both be there; either one alone is refused.
    if (in.company_text.trimmed().isEmpty() || r.company <= 0)
        return refusal{QStringLiteral(" نام شركت وارد نشده است .... "), QStringLiteral("list_company")};
    // The user's own fields live on the rows of his rights, so a user without rights would have no
    // row in "carbar" and would not exist after the save.
    if (r.rights.empty()) return refusal{QStringLiteral(" دسترسي انتخاب نشده است .... "), QStringLiteral("Mpass_word")};
    return std::nullopt;
}

namespace {

// On a server whose users sign in with roles of their own, the users' rows and roles are kept by
// an administrator's login only (a user's role may not write them).
void check_role_keeper(db::connection& conn) {
    if (server_roles::signs_in_by_user_role(conn))
        throw refusal(QStringLiteral(" تعريف و تغيير کاربران فقط با ورود مدير سرور امکان پذير است "));
}

// The company and name the user's rows hold now, when there are any.
std::optional<server_roles::user_login> stored_login(db::connection& conn, int serial) {
    // One row will do, since a user's rows repeat these fields. This has to be asked before the
    // rows are deleted, because afterwards nothing tells which company and name the user had.
    QSqlQuery q = conn.exec(
        conn.sql().limit(QStringLiteral(R"(SELECT "company", "name", "active" FROM "carbar" WHERE "serial" = ?)"), 1),
        {serial});
    if (!q.next()) return std::nullopt;
    server_roles::user_login l{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt() == 1};
    q.finish();
    return l;
}

}  // namespace

// Writes the record by deleting the user's old rows and inserting one for each right, numbered
// from 0, then his reports. The rows, the server role and the audit entry share one transaction,
// and an exception at any step leaves before the commit. Returns the serial, which for a new user
// is drawn here and not taken from the input.
int save(db::connection& conn, const user_input& in, const audit_actor& who, const rights_guard& rights) {
    user_record r = in.record;
    check_role_keeper(conn);
    const bool keeps_roles = server_roles::manages_user_roles(conn);
    db::transaction tx(conn);
    require_right_or_first_run(conn, rights, QStringLiteral("MENU_AMKAN_CARBAR"));
    // Read ahead of the delete below, so keep_user_role can compare the old company, name and
    // active state with the new ones. It stays empty for a new user and where no roles are kept.
    const std::optional<server_roles::user_login> before =
        !in.is_new && keeps_roles ? stored_login(conn, r.serial) : std::nullopt;
    if (in.is_new) {
        // Drawn inside the transaction that inserts the rows, so the number and the rows that use
        // it belong together.
        r.serial = int(db::next_serial(conn, serials()));
    }
    QString stored = r.stored_password;
    const QString typed = in.typed_password.trimmed();
    // A password typed now is stored under a salt of its own; a kept one stays as stored, and
    // the user's next login writes it again in the current form when it is older.
    if (!typed.isEmpty()) {
        stored = protect_new_password(typed);
    } else if (!stored.trimmed().isEmpty() && !is_protected(stored)) {
        stored = protect_new_password(stored);  // an older database's clear text
    }
    // The number of rights may have changed, so the rows are replaced and not updated: going from
    // 5 rights to 3 would otherwise leave 2 old rows behind.
    if (!in.is_new) {
        conn.exec(QStringLiteral(R"(DELETE FROM "carbar" WHERE "serial" = ?)"), {r.serial});
        conn.exec(QStringLiteral(R"(DELETE FROM "carbar_report" WHERE "serial" = ?)"), {r.serial});
    }
    // Only the columns the table has: `computer_name` and `dashbord` come with later upgrades.
    const QStringList have = conn.sql().columns(conn, QStringLiteral("carbar"));
    // These values are the same on each of the user's rows. As the old rows are gone, a column of
    // the table that is not named here gets its default and not its former value, so a new field
    // that must survive a save has to be added to this list, to load and to user_record.
    const std::vector<std::pair<QString, QVariant>> fixed = {
        {"serial", r.serial},
        {"name", text(r.name)},
        {"pass_word", stored},
        {"company", r.company},
        {"supervisor", 0},
        {"attach", text(r.attach)},
        {"layout_report", QStringLiteral("")},
        {"layout_print", QStringLiteral("")},
        {"backup_place", text(r.backup_place)},
        {"export_place", QStringLiteral("")},
        {"active", r.active},
        {"message", r.message},
        {"zarib_resize", r.zarib_resize},
        {"computer_name", text(r.computer_name)},
        {"background", r.background},
        {"background_set", r.background_set},
        {"mail_display_name", text(r.mail_display_name)},
        {"mail_user_name", text(r.mail_user_name)},
        {"mail_pass_word", text(r.mail_pass_word)},
        {"mail_server", text(r.mail_server)},
        {"mail_address", text(r.mail_address)},
        {"mail_port", text(r.mail_port)},
        {"mail_ssl", r.mail_ssl},
        {"mail_file_attach1", text(r.mail_file_attach1)},
        {"mail_file_attach2", text(r.mail_file_attach2)},
        {"mail_file_attach3", text(r.mail_file_attach3)},
        {"mail_subject", text(r.mail_subject)},
        {"mail_body", text(r.mail_body)},
        {"dashbord", 1},
    };
    // The three columns that differ from row to row stand first, because their values are put in
    // front of the common ones below. Columns and common values grow in the same pass, which keeps
    // each value under its own column.
    QStringList columns = {QStringLiteral("radif"), QStringLiteral("name_ability"), QStringLiteral("menu_ability")};
    db::binds common;
    for (const auto& [column, value] : fixed) {
        if (!have.contains(column)) continue;
        columns << column;
        common.push_back(value);
    }
    // One mark for each column: with all 29 fixed columns present there are 32 marks, and without
    // computer_name and dashbord there are 30.
    const QString insert = QStringLiteral(R"(INSERT INTO "carbar" (%1) VALUES (%2))")
                               .arg(conn.sql().quote_list(columns),
                                    QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    // Counts the rows written, not the entries seen. Three rights of which the second has a blank
    // caption are stored as 0 and 1, without a gap.
    int radif = 0;
    for (const auto& [caption, name] : r.rights) {
        if (caption.trimmed().isEmpty()) continue;
        db::binds values = {radif, text(caption), text(name)};
        values.insert(values.end(), common.begin(), common.end());
        conn.exec(insert, values);
        ++radif;
    }
    // Each report row carries the password too, which is why store_password updates both tables.
    for (const auto& [caption, word] : r.reports) {
        if (caption.trimmed().isEmpty()) continue;
        conn.exec(QStringLiteral(
                      R"(INSERT INTO "carbar_report" ("serial", "name_report", "pass_word", "company", "name_latin")
                                    VALUES (?, ?, ?, ?, ?))"),
                  {r.serial, text(caption), stored, r.company, text(word)});
    }
    // The user's server login goes with his rows, in the same transaction.
    if (keeps_roles) {
        // Either of the two rights makes the user an administrator. The blank-caption test is the
        // one used for the inserts above, so a right that was not stored does not count here, and
        // case is ignored because rights_of folds it as well.
        bool administrator = false;
        for (const auto& [caption, name] : r.rights)
            if (!caption.trimmed().isEmpty() && (name.trimmed().compare(QLatin1String("MENU_AMKAN_CARBAR"), Qt::CaseInsensitive) == 0 ||
                                                 name.trimmed().compare(QLatin1String("MENU_AMKAN_UPDATEABLE"), Qt::CaseInsensitive) == 0))
                administrator = true;
        // The role gets the typed text and not the stored form; it is empty when the password is
        // kept.
        server_roles::keep_user_role(conn, before, {r.company, r.name, r.active == 1, administrator}, typed);
    }
    // Written before the commit, so the entry and the change it tells of stand or fall together.
    write_audit(conn, who, in.is_new ? QStringLiteral("درج") : QStringLiteral("بروزآوري"),
                QStringLiteral("تعريف كاربر با نام ") + r.name.trimmed());
    tx.commit();
    return r.serial;
}

// Unlike save, this has no first-run exception: the right is required even when the table is
// empty. Activity is not looked up here, so a caller that wants to keep users with entries asks
// activity_message first. The name given goes into the audit text and does not choose the rows.
void remove(db::connection& conn, int serial, const QString& name, const audit_actor& who, const rights_guard& rights) {
    check_role_keeper(conn);
    const bool keeps_roles = server_roles::manages_user_roles(conn);
    db::transaction tx(conn);
    rights.require(QStringLiteral("MENU_AMKAN_CARBAR"));
    // The role is dropped before the rows go, since its company and name are read from them. A
    // serial without rows has no role to drop.
    if (keeps_roles)
        if (const auto login = stored_login(conn, serial)) server_roles::drop_user_role(conn, login->company, login->name);
    conn.exec(QStringLiteral(R"(DELETE FROM "carbar" WHERE "serial" = ?)"), {serial});
    conn.exec(QStringLiteral(R"(DELETE FROM "carbar_report" WHERE "serial" = ?)"), {serial});
    write_audit(conn, who, QStringLiteral("حذف"), QStringLiteral(" تعريف كاربر با نام ") + name.trimmed());
    tx.commit();
}

}  // namespace session::user_store
