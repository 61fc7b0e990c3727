/*
 * Answers the main window's small database questions and writes its audit rows through the
 * connection the caller passes in. Many functions first probe for the table or column, so a
 * database without it yields "nothing" instead of a failing query. Identifiers are quoted into the
 * SQL text, while company, user and written values travel as binds in the order of their question
 * marks. Nothing is cached between calls, and no db_error is caught here, so callers such as
 * main_zavlin handle it.
 */
#include "shell/main_window_store.h"

#include <QHostInfo>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

using namespace Qt::Literals::StringLiterals;

namespace main_window_store {

namespace {

// Identifiers cannot be bound as parameters, so each one put into a statement goes through this
// quoting for the connection at hand.
constexpr auto q = &db::quoted;

// An empty text goes in as an empty text, not as NULL (audit columns are not nullable).
QVariant text(const QString& s) {
    // A default-constructed QString is null in Qt, which differs from empty. The exit row sets
    // farsi_saz to such a string, and it is stored as ''.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

struct setting_place {
    const char* table;
    const char* column;
};

// Table and column names come from these literals and never from input, which is what lets
// read_setting build its SQL from them. A new setting needs its own case, or it falls through to
// the last return.
setting_place place_of(setting which) {
    switch (which) {
        case setting::sale_final_by_date:
            return {"sale_setup", "final_by_date"};
        case setting::kharid_final_by_date:
            return {"kharid_setup", "final_by_date"};
        case setting::sale_form_factor:
            return {"sale_setup", "form_factor"};
        case setting::sale_form_request:
            return {"sale_setup", "form_request"};
        case setting::kharid_form_factor_request:
            return {"kharid_setup", "form_factor_request"};
    }
    return {"sale_setup", "form_factor"};
}

}  // namespace

QString read_backup_clock(db::connection& c) {
    if (!c.table_exists(u"main_setup"_s) || !c.column_exists(u"main_setup"_s, u"clock_backup"_s)) return QString();
    const QVariant v =
        c.scalar(c.sql().limit(u"SELECT %1 FROM %2"_s.arg(q(c, u"clock_backup"_s), q(c, u"main_setup"_s)), 1));
    // A NULL clock and a missing row both end as a null QString, so the caller cannot tell them
    // apart.
    return v.isNull() ? QString() : v.toString();
}

std::optional<int> read_dashboard_seen(db::connection& c, int user_serial) {
    if (!c.column_exists(u"carbar"_s, u"dashbord"_s)) return std::nullopt;
    const QVariant v = c.scalar(
        c.sql().limit(
            u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(q(c, u"dashbord"_s), q(c, u"carbar"_s), q(c, u"serial"_s)), 1),
        {user_serial});
    // Blank text is caught before toInt, which would turn it into 0, and 0 is the value that makes
    // the dashboard due.
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return std::nullopt;
    return v.toInt();
}

void mark_dashboard_seen(db::connection& c, int user_serial) {
    c.exec(u"UPDATE %1 SET %2 = 1 WHERE %3 = ?"_s.arg(q(c, u"carbar"_s), q(c, u"dashbord"_s), q(c, u"serial"_s)),
           {user_serial});
}

// The right is tested first, so a user without it costs no query. Only a stored 0 is due: nullopt
// means no, and so does the 1 that mark_dashboard_seen writes. This function marks nothing itself;
// the caller does so after opening the screen.
bool dashboard_due_at_start(db::connection& c, int user_serial, bool may_see_dashboard) {
    if (!may_see_dashboard) return false;
    const auto seen = read_dashboard_seen(c, user_serial);
    return seen && *seen == 0;
}

void write_audit(db::connection& c, const audit_row& row) {
    // Column names and binds are two parallel lists, so each addition must extend both in the same
    // order.
    QStringList cols = {u"datetime"_s, u"serial"_s, u"name"_s, u"amal"_s, u"attach"_s, u"company"_s};
    db::binds values = {text(row.datetime), row.serial, text(row.name), text(row.amal), text(row.attach), row.company};
    // An unset optional is tested before the column probe, so it costs no query. A set but null
    // text still writes the column, as ''.
    if (row.farsi_saz && c.column_exists(u"carbar_control"_s, u"farsi_saz"_s)) {
        cols << u"farsi_saz"_s;
        values.push_back(text(*row.farsi_saz));
    }
    if (row.computer_name && c.column_exists(u"carbar_control"_s, u"computer_name"_s)) {
        cols << u"computer_name"_s;
        values.push_back(text(*row.computer_name));
    }
    if (row.computer_ip && c.column_exists(u"carbar_control"_s, u"computer_ip"_s)) {
        cols << u"computer_ip"_s;
        values.push_back(text(*row.computer_ip));
    }
    // One mark per column actually listed: six for the basic row, nine when all three optional
    // columns are added.
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i) marks << u"?"_s;
    c.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(q(c, u"carbar_control"_s), c.sql().quote_list(cols),
                                                    marks.join(u", "_s)),
           values);
}

QString client_address(db::connection& c) {
    if (c.kind() == db::backend::postgres) {
        // inet_client_addr() is NULL on a Unix-domain socket. COALESCE turns that into '', which
        // falls through to the loopback address, the same answer other backends get.
        const QVariant v = c.scalar(u"SELECT COALESCE(host(inet_client_addr()), '')"_s);
        if (!v.toString().isEmpty()) return v.toString();
    }
    return u"127.0.0.1"_s;
}

QString client_host_name(db::connection&) {
    return QHostInfo::localHostName();
}

// Runs one existence query twice, changing only the bound result text. True needs at least one row
// of each kind; the second query is skipped when the first finds nothing.
bool keyboard_check_mixed(db::connection& c, int company) {
    if (!c.column_exists(u"carbar_control"_s, u"farsi_saz"_s)) return false;
    const QString sql = c.sql().limit(u"SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?"_s.arg(
                                          q(c, u"carbar_control"_s), q(c, u"company"_s), q(c, u"farsi_saz"_s)),
                                      1);
    const bool with = c.scalar(sql, {company, u"دارد"_s}).isValid();
    if (!with) return false;
    return c.scalar(sql, {company, u"ندارد"_s}).isValid();
}

bool has_report_titles(db::connection& c, int company) {
    if (!c.table_exists(u"tittle_report"_s)) return false;
    return c
        .scalar(c.sql().limit(u"SELECT 1 FROM %1 WHERE %2 = ?"_s.arg(q(c, u"tittle_report"_s), q(c, u"company"_s)), 1),
                {company})
        .isValid();
}

// Two levels of "no value" are kept apart: nullopt means no table, column or company row, while a
// row holding NULL gives a set optional with a null QVariant. That is why a row set is read here
// rather than a scalar.
std::optional<QVariant> read_setting(db::connection& c, setting which, int company) {
    const setting_place p = place_of(which);
    const QString table = QString::fromLatin1(p.table), column = QString::fromLatin1(p.column);
    if (!c.table_exists(table) || !c.column_exists(table, column)) return std::nullopt;
    db::row_set rows = c.query(
        c.sql().limit(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(q(c, column), q(c, table), q(c, u"company"_s)), 1),
        {company});
    if (rows.empty()) return std::nullopt;
    rows.move_first();
    return rows.value(0);
}

// Probes the table but not the setting's column, so this can be true while read_setting returns
// nullopt.
bool has_settings_row(db::connection& c, setting which, int company) {
    const QString table = QString::fromLatin1(place_of(which).table);
    if (!c.table_exists(table)) return false;
    return c
        .scalar(c.sql().limit(u"SELECT 1 FROM %1 WHERE %2 = ?"_s.arg(q(c, table), q(c, u"company"_s)), 1), {company})
        .isValid();
}

bool marketer_control_active(db::connection& c, int company, const QString& user_name) {
    if (!c.table_exists(u"sale_control_bazar"_s)) return false;
    db::row_set rows = c.query(
        c.sql().limit(
            db::named(
                c, u"SELECT {active} FROM {sale_control_bazar} WHERE {company} = ? AND {carbar} = ? AND {bazar} = ?"),
            1),
        {company, user_name.trimmed(), u"دارد"_s});
    if (rows.empty()) return false;
    rows.move_first();
    // The flag is inverted: 0 means active, so a stored 1 gives false.
    return rows.value(0).toInt() == 0;
}

std::optional<int> read_background_choice(db::connection& c, int company, int user_serial) {
    if (!c.column_exists(u"carbar"_s, u"background"_s)) return std::nullopt;
    db::row_set rows =
        c.query(c.sql().limit(u"SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?"_s.arg(
                                  q(c, u"background"_s), q(c, u"carbar"_s), q(c, u"company"_s), q(c, u"serial"_s)),
                              1),
                {company, user_serial});
    if (rows.empty()) return std::nullopt;
    rows.move_first();
    // A row whose choice is NULL gives 0, not nullopt. main_zavlin::choose_background takes any
    // set value other than 1 and 2 as the rotating series.
    return rows.value(0).toInt();
}

background_pick next_background(db::connection& year, db::connection* help, int company, int user_serial) {
    // Starts as no_store, so the early return below makes the caller keep its built-in picture.
    background_pick out;
    if (!help || !help->table_exists(u"background"_s) || !help->column_exists(u"background"_s, u"picture"_s))
        return out;
    // Without this column no position can be kept, and each call asks for picture 1.
    const bool remembers = year.column_exists(u"carbar_control"_s, u"background"_s);
    int n = 1;
    if (remembers) {
        const QVariant last =
            year.scalar(u"SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = ?"_s.arg(q(year, u"background"_s),
                                                                           q(year, u"carbar_control"_s),
                                                                           q(year, u"company"_s), q(year, u"serial"_s)),
                        {company, user_serial});
        // MAX over no rows, or over NULLs alone, is NULL; n then stays 1 and the series starts at
        // its first picture.
        if (last.isValid() && !last.isNull()) n = last.toInt() + 1;
    }
    out.what = background_pick::result::none;
    const int count = help->scalar(u"SELECT COUNT(*) FROM %1"_s.arg(q(*help, u"background"_s))).toInt();
    if (count == 0) return out;
    // Wraps after the last picture: with 3 pictures and a stored 3, n becomes 4 and then 1. It
    // also covers a series that has shrunk below the stored number.
    if (n > count) n = 1;
    // All of the user's rows get the new number, because the next call reads their MAX. If one row
    // kept 3 after the wrap to 1, MAX would stay 3 and the series would repeat picture 1.
    if (remembers)
        year.exec(u"UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?"_s.arg(q(year, u"carbar_control"_s),
                                                                        q(year, u"background"_s),
                                                                        q(year, u"company"_s), q(year, u"serial"_s)),
                  {n, company, user_serial});
    const QVariant picture = help->scalar(
        help->sql().limit(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(q(*help, u"picture"_s), q(*help, u"background"_s),
                                                                   q(*help, u"radif"_s)),
                          1),
        {n});
    out.number = n;
    // The number is already stored by now, so a missing or empty picture gives none this time and
    // the next call moves on to the following number.
    if (!picture.isValid() || picture.isNull() || picture.toByteArray().isEmpty()) return out;
    out.what = background_pick::result::picture;
    out.picture = picture.toByteArray();
    return out;
}

bool has_taxpayer_report_right(db::connection& c, int company, int user_serial) {
    if (!c.table_exists(u"carbar_report"_s)) return false;
    // Both kaf forms are removed from both sides, so either spelling of the stored title matches.
    const QString strip = u"REPLACE(REPLACE(%1, 'ك', ''), 'ک', '')"_s;
    // The named placeholders and the numbered ones are filled in separate steps: %1 and %2 take
    // the stripped column and the stripped bind. The title is therefore the fourth bind, after
    // company, serial and name_latin.
    const QString sql =
        db::named(
            c, u"SELECT 1 FROM {carbar_report} WHERE {company} = ? AND {serial} = ? AND {name_latin} = ? AND %1 = %2")
            .arg(strip.arg(q(c, u"name_report"_s)), strip.arg(u"?"_s));
    return c.scalar(c.sql().limit(sql, 1), {company, user_serial, u"sale"_s, u"سامانه موديان"_s}).isValid();
}

}  // namespace main_window_store
