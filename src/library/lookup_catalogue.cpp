/*
 * Serves pick lists from rows held per connection and reads them again when the change stamp of
 * their table moves. Binding takes the stamps first, then the active-only settings, then the rows,
 * since the queries filter by those settings. Later a screen's lookup_lists asks the connection's
 * session_lists for the current rows; that compares the stamp, reads again if needed, and the
 * screen copies the rows when their reading number differs from its own. The settings and the
 * sessions sit in maps shared by all connections, each behind its own mutex, and one atomic
 * counter numbers moves and readings.
 */
#include "library/lookup_catalogue.h"

#include <QHash>
#include <QMutex>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "library/lookup_stamp_queries.h"
#include "library/refusal.h"
#include "platform/db/index_order.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace {

constexpr auto q = &db::quoted;

// A company's setup row with `active` = 1 restricts its list to active rows.
bool setup_restricts(db::connection& c, const char* setup, int company) {
    // A database without the setup table counts as unrestricted, and so do a missing row, a null
    // and a value other than 1.
    if (!c.table_exists(QString::fromLatin1(setup))) return false;
    const QVariant v = c.scalar(
        c.sql().limit(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q(c, "active"), q(c, setup), q(c, "company")), 1),
        {company});
    return v.isValid() && !v.isNull() && v.toInt() == 1;
}

// The settings as last bound, per connection, side and company.
QMutex bound_mutex;
// Callers hold bound_mutex while they use the map; the function itself takes no lock.
QHash<QString, bool>& bound_settings() {
    static QHash<QString, bool> bound;
    return bound;
}
// Connection "main", `center_setup` and company 3 give "main|center_setup|3", so two sessions can
// hold different settings for one company.
QString bound_key(const db::connection& c, const char* setup, int company) {
    return QStringLiteral("%1|%2|%3").arg(c.name(), QLatin1String(setup)).arg(company);
}
const char* setup_table(bool projects) {
    return projects ? "projeh_setup" : "center_setup";
}
// The binding refreshes just these tables. A setup read through bound_setting() but left out here
// would keep its first value for as long as the program runs.
constexpr const char* bound_setups[] = {"center_setup", "projeh_setup", "file_setup"};

// The setting of `setup` as the last binding read it (read once on a connection not yet bound).
bool bound_setting(db::connection& c, const char* setup, int company) {
    const QString key = bound_key(c, setup, company);
    {
        // The lock ends before the database is asked, so a slow query holds up no other
        // connection. Two threads that both miss the key both read it, and the later insert
        // stands.
        const QMutexLocker lock(&bound_mutex);
        const auto it = bound_settings().constFind(key);
        if (it != bound_settings().cend()) return *it;
    }
    const bool on = setup_restricts(c, setup, company);
    const QMutexLocker lock(&bound_mutex);
    bound_settings().insert(key, on);
    return on;
}

// The fragment starts with a blank because it is set directly after the company placeholder: `= ?`
// becomes `= ? AND active = 1`, with the name quoted. It adds no placeholder, so the bound values
// stay the same.
QString active_only(db::connection& c, const char* setup, int company) {
    return bound_setting(c, setup, company) ? QStringLiteral(" AND %1 = 1").arg(q(c, "active")) : QString();
}

// The ledger accounts (level 4) in number order: every column of the account and its balance.
db::row_set ledger_accounts(db::connection& c, int company) {
    // Accounts with `active` 0 are not filtered out; the kind carries that column hidden instead.
    // With debit 500 and credit 700 the balance is -200.
    return c.query(db::named(c, u"SELECT h.*, h.{debit} - h.{credit} AS {mandeh} FROM {hasab_hasab} h "
                                u"WHERE h.{company} = ? AND h.{level_hasab} = 4 ORDER BY h.{number}"),
                   {company});
}

// The detail accounts (level 5) by name: every column of the account, its balance (also as the
// closing balance, the opening one 0) and the short name of its person.
db::row_set detail_accounts(db::connection& c, int company) {
    // MAX keeps the subquery to one value when several person rows share a serial, and COALESCE
    // turns "no person" into empty text. The account row thus appears once either way.
    return c.query(
        db::named(c, u"SELECT h.*, h.{debit} - h.{credit} AS {mandeh}, h.{debit} - h.{credit} AS {mandeh_end}, "
                     u"0 AS {mandeh_first}, COALESCE((SELECT MAX(p.{char_name}) FROM {file_person} p "
                     u"WHERE p.{company} = h.{company} AND p.{serial} = h.{person}), '') AS {char_name} "
                     u"FROM {hasab_hasab} h WHERE h.{company} = ? AND h.{level_hasab} = 5 ORDER BY h.{name}"),
        {company});
}

}  // namespace

// Answers from the same stored value that the centre and project queries filter by, so it agrees
// with the rows read since the last binding.
bool cost_list_active_only(db::connection& c, bool projects, int company) {
    return bound_setting(c, setup_table(projects), company);
}

bool person_list_active_only(db::connection& c, int company) {
    return bound_setting(c, "file_setup", company);
}

// Asks the database whatever is stored and overwrites it, unlike bound_setting(). The rows have to
// go as well: current() compares the stamp of the list's own table, so rows filtered under the old
// setting would still pass as current.
void bind_list_settings(db::connection& c, int company) {
    for (const char* setup : bound_setups) {
        const bool on = setup_restricts(c, setup, company);
        const QMutexLocker lock(&bound_mutex);
        bound_settings().insert(bound_key(c, setup, company), on);
    }
    session_lists::of(c).forget_rows();
}

// The fields of each entry follow the order of lookup_kind: name, stamp, source table, query,
// columns, display column, value column. Stamp and source table can differ: `list_stock` watches
// the stamp `stock` but reads `stock_stock`. The queries capture nothing, so company and settings
// are looked up at each reading.
std::vector<lookup_kind> builtin_lookup_kinds() {
    const auto S = [](const char* s) { return QString::fromUtf8(s); };
    std::vector<lookup_kind> k;
    // Display and value column are both `number`, so the box shows the same number that a choice
    // gives.
    k.push_back(
        {S("list_hasab_moein"),
         S("hasab_moein"),
         S("hasab_hasab"),
         [](db::connection& c, int company) { return ledger_accounts(c, company); },
         {{S("number"), S("كد حساب"), 90},
          {S("name"), S("نام حساب"), 200},
          {S("taf_ok"), S("تفصيلي پذير"), 80},
          {S("active"), QString(), 0, false}},
         S("number"),
         S("number")});
    k.push_back({S("list_hasab_taf"),
                 S("hasab_taf"),
                 S("hasab_hasab"),
                 [](db::connection& c, int company) { return detail_accounts(c, company); },
                 {{S("number"), S("كد حساب"), 90}, {S("name"), S("نام حساب"), 200}, {S("active"), QString(), 0, false}},
                 S("number"),
                 S("number")});
    // The box shows the centre's name while a choice gives its code. The restriction is worked out
    // when the query runs, not when the kind is declared.
    k.push_back(
        {S("list_center"),
         S("center"),
         S("center"),
         [](db::connection& c, int company) {
             return c.query(
                 db::named(
                     c,
                     u"SELECT {center_name}, {center_code} FROM {center} WHERE {company} = ?%1 ORDER BY {center_name}")
                     .arg(active_only(c, setup_table(false), company)),
                 {company});
         },
         {{S("center_name"), S("نام مركز"), 200}, {S("center_code"), S("كد مركز"), 70}},
         S("center_name"),
         S("center_code")});
    k.push_back(
        {S("list_projeh"),
         S("projeh"),
         S("projeh"),
         [](db::connection& c, int company) {
             return c.query(
                 db::named(
                     c,
                     u"SELECT {projeh_name}, {projeh_code} FROM {projeh} WHERE {company} = ?%1 ORDER BY {projeh_name}")
                     .arg(active_only(c, setup_table(true), company)),
                 {company});
         },
         {{S("projeh_name"), S("نام پروژه"), 200}, {S("projeh_code"), S("كد پروژه"), 70}},
         S("projeh_name"),
         S("projeh_code")});
    k.push_back({S("list_file_person"),
                 S("file_person"),
                 S("file_person"),
                 [](db::connection& c, int company) {
                     // The outer trim removes the blank left by an empty last part: "A", "B" and
                     // "" join to "A B " and come out as "A B". ORDER BY 2 sorts by that joined
                     // text through its position, so a column put before it would change the
                     // order.
                     return c.query(db::named(c,
                                              u"SELECT {serial}, trim(trim({family}) || ' ' || trim({name}) || ' ' || "
                                              u"trim({laghab})) AS {name}, {no_person}, {char_name} "
                                              u"FROM {file_person} WHERE {company} = ?%1 ORDER BY 2")
                                        .arg(active_only(c, "file_setup", company)),
                                    {company});
                 },
                 {{S("serial"), S("كد"), 80},
                  {S("name"), S("نام"), 220},
                  {S("no_person"), S("نوع"), 60, false},
                  {S("char_name"), S("نام اختصاري"), 100}},
                 S("name"),
                 S("serial")});
    k.push_back({S("list_stock"),
                 S("stock"),
                 S("stock_stock"),
                 [](db::connection& c, int company) {
                     // No setting narrows this list; every warehouse row of the company is
                     // offered. %1 stands for `name` in both the select list and the sort.
                     return c.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                                        .arg(q(c, "name"), q(c, "serial"), q(c, "stock_stock"), q(c, "company")),
                                    {company});
                 },
                 {{S("name"), S("نام انبار"), 180}, {S("serial"), S("كد انبار"), 60}},
                 S("name"),
                 S("serial")});
    // Inactive items stay in the rows, and the hidden flags let a drop-down tell them apart. An
    // item with `active` 1, `active_sale` 0 and `active_kharid` 1 gets `for_sale` 0 and
    // `for_purchase` 1; a null flag falls to ELSE and counts as 0.
    k.push_back({S("list_part"),
                 S("stock_part"),
                 S("stock_part"),
                 [](db::connection& c, int company) {
                     // `for_sale` / `for_purchase`: 1 for an active item that may be sold / bought.
                     // Read in the order of the name index: the whole list sorted by the server's
                     // collation takes twice as long on PostgreSQL.
                     return db::query_in_index_order(c, db::named(c,
                                              u"SELECT {name}, {number}, {unit}, {tabag}, {band}, {active}, {khadamat}, "
                                              u"{price}, {active_product}, {active_stock}, {active_amval}, "
                                              u"{active_mavad}, {active_kharid}, {active_sale}, {quantity}, "
                                              u"{f_quantity}, {last_kharid}, {max_kharid}, {last_sale}, {max_sale}, "
                                              u"CASE WHEN {active} = 1 AND {active_sale} = 1 THEN 1 ELSE 0 END AS {for_sale}, "
                                              u"CASE WHEN {active} = 1 AND {active_kharid} = 1 THEN 1 ELSE 0 END AS "
                                              u"{for_purchase} FROM {stock_part} WHERE {company} = ? ORDER BY {name}"),
                                     {company});
                 },
                 {{S("name"), S("نام كالا"), 220},
                  {S("number"), S("كد كالا"), 100},
                  {S("unit"), S("واحد"), 60},
                  {S("tabag"), S("طبقه"), 80, false},
                  {S("band"), S("گروه"), 80, false},
                  {S("active"), QString(), 0, false},
                  {S("khadamat"), QString(), 0, false},
                  {S("for_sale"), QString(), 0, false},
                  {S("for_purchase"), QString(), 0, false}},
                 S("name"),
                 S("number")});
    return k;
}

lookup_catalogue& lookup_catalogue::shared() {
    // A function-local static is built once, even with several threads at the first call, so no
    // caller sees the catalogue half filled. Later calls of add() take no lock.
    static lookup_catalogue c = [] {
        lookup_catalogue out;
        for (lookup_kind& k : builtin_lookup_kinds()) out.add(std::move(k));
        return out;
    }();
    return c;
}

void lookup_catalogue::add(lookup_kind kind) {
    const QString name = kind.name;
    // A kind of the same name is overwritten in place, so pointers given out by find() stay valid
    // and show the new content. Rows a session has already read under the old kind stay until that
    // list is read again.
    kinds_[name] = std::move(kind);
}

// The pointer lives as long as the catalogue, since kinds are added or replaced but not removed.
const lookup_kind* lookup_catalogue::find(const QString& name) const {
    const auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : &it->second;
}

// The names come in the sort order of the map, not in the order the kinds were added.
QStringList lookup_catalogue::names() const {
    QStringList out;
    for (const auto& [name, kind] : kinds_) out << name;
    return out;
}

// The names are looked up in the catalogue given to bind(), which passes over one it doesn't hold.
const QStringList& session_bound_kinds() {
    static const QStringList kinds = {QStringLiteral("list_hasab_moein"), QStringLiteral("list_hasab_taf"),
                                      QStringLiteral("list_center"),      QStringLiteral("list_projeh"),
                                      QStringLiteral("list_file_person"), QStringLiteral("list_stock"),
                                      QStringLiteral("list_part")};
    return kinds;
}

// Goes beyond the stamps of the built-in kinds: `hasab_col`, `hasab_colmoein`, `hasab_group_taf`
// and `stock_dish` belong to none of them, but stamp() can answer for them after a binding.
const QStringList& lookup_stamped_tables() {
    static const QStringList tables = {
        QStringLiteral("hasab_col"),  QStringLiteral("hasab_moein"),     QStringLiteral("hasab_colmoein"),
        QStringLiteral("hasab_taf"),  QStringLiteral("hasab_group_taf"), QStringLiteral("center"),
        QStringLiteral("projeh"),     QStringLiteral("file_person"),     QStringLiteral("stock"),
        QStringLiteral("stock_part"), QStringLiteral("stock_dish")};
    return tables;
}

namespace {

// Readings and stamp moves of every session's lists: a value is never given twice, so a copy or
// a box filled from one connection's lists never takes another's for its own.
std::atomic<quint64> session_counter{0};
// Counts up before returning, so the first value is 1. That leaves 0 free to mean "kind without a
// stamp" as a move and "not read yet" as a reading.
quint64 next_count() {
    return ++session_counter;
}

QMutex sessions_mutex;
std::map<QString, std::unique_ptr<session_lists>>& sessions() {
    static std::map<QString, std::unique_ptr<session_lists>> by_connection;
    return by_connection;
}

}  // namespace

// The mutex covers finding or making the object, not its use afterwards. The reference stays valid
// until drop() is called for that connection, whatever other sessions are added meanwhile.
session_lists& session_lists::of(db::connection& c) {
    const QMutexLocker lock(&sessions_mutex);
    std::unique_ptr<session_lists>& s = sessions()[c.name()];
    if (!s) s = std::make_unique<session_lists>();
    return *s;
}

// Destroys the object, so references got from of() or current() for this connection must not be
// used after it. An unknown name does nothing.
void session_lists::drop(const QString& connection_name) {
    const QMutexLocker lock(&sessions_mutex);
    sessions().erase(connection_name);
}

// Stamps are kept per company in the database, so those of the previous company say nothing about
// the new one. `stamped_` stays, as the stamp table either exists for all companies or for none.
void session_lists::to_company(int company) {
    if (company == company_) return;
    company_ = company;
    stamps_.clear();
    entries_.clear();
}

void session_lists::bind(db::connection& c, int company, const lookup_catalogue& catalogue) {
    // With the old stamps gone, each check() below gives a new move even where the text is
    // unchanged. Setting `company_` here keeps to_company() from clearing again during the loop.
    stamps_.clear();
    stamped_ = false;
    entries_.clear();
    company_ = company;
    // The stamps before the lists: a change saved while the lists are read moves a stamp already
    // taken, and the next drop-down reads that list again.
    for (const QString& t : lookup_stamped_tables()) check(c, company, t);
    // Has to come before the reads, because the centre, project and person queries take their
    // filter from these settings.
    bind_list_settings(c, company);
    for (const QString& name : session_bound_kinds())
        if (const lookup_kind* k = catalogue.find(name)) {
            // Uses the move taken above rather than asking again, so a change saved since then
            // still shows as a moved stamp at the next current(). A stamp outside
            // lookup_stamped_tables() is checked here, just before its list is read.
            const auto taken = stamps_.constFind(k->stamp.trimmed().toLower());
            const quint64 move = k->stamp.isEmpty()           ? 0
                                 : taken != stamps_.cend() ? taken->move
                                                           : check(c, company, k->stamp);
            read(c, company, *k, move);
        }
}

// Returns the known move while the text is the same and a new one when it differs: text kept at
// move 7 gives 7 again, changed text gives the next count, say 12. Texts are compared for
// equality, not for which is later. A table not seen before gets a move even when its stamp is
// empty.
quint64 session_lists::check(db::connection& c, int company, const QString& table) {
    to_company(company);
    const QString key = table.trimmed().toLower();
    const auto it = stamps_.find(key);
    if (!stamped_) stamped_ = c.table_exists(QStringLiteral("tables_status"));
    // Without the stamp table every text is empty, so after the first check the move stands still
    // and the lists are kept until the next binding or company change.
    const QString now = stamped_ ? get_table_status_time(c, table, company) : QString();
    if (it != stamps_.end() && it->text == now) return it->move;
    const quint64 move = next_count();
    stamps_.insert(key, table_stamp{now, move});
    return move;
}

QString session_lists::stamp(const QString& table) const {
    return stamps_.value(table.trimmed().toLower()).text;
}

const session_lists::entry& session_lists::current(db::connection& c, int company, const lookup_kind& kind) {
    // Needed here as well as in check(): a kind with an empty stamp skips check(), and would
    // otherwise get the rows of the previous company.
    to_company(company);
    // The stamp is read before the rows, so a change saved during the reading is found at the next
    // call. A kind without a stamp has move 0 each time and is read once, until its rows are
    // dropped.
    const quint64 move = kind.stamp.isEmpty() ? 0 : check(c, company, kind.stamp);
    const auto it = entries_.find(kind.name);
    if (it != entries_.end() && it->second.loaded && it->second.move == move) return it->second;
    return read(c, company, kind, move);
}

const session_lists::entry& session_lists::read(db::connection& c, int company, const lookup_kind& kind,
                                                quint64 move) {
    // If the query throws, `move` and `loaded` keep their old values, so the next current() tries
    // again. The reference returned holds until the entries are cleared by a binding, a company
    // change or forget_rows().
    entry& e = entries_[kind.name];
    if (!kind.source_table.isEmpty() && !c.table_exists(kind.source_table))
        e.rows = db::row_set();  // a database without that area's tables
    else
        e.rows = kind.query(c, company);
    e.move = move;
    e.loaded = true;
    // Screens compare this number, not the rows, to see that their copy is old.
    e.reading = next_count();
    return e;
}

// Takes the session's rows when their reading differs from the one copied: a copy of reading 12 is
// replaced when the session holds 15. Readings are unique across connections and companies, so a
// switch of either is noticed too.
bool lookup_lists::refresh(db::connection& c, int company, const QString& kind) {
    const lookup_kind* k = catalogue_.find(kind);
    if (!k) throw std::invalid_argument("unknown look-up kind " + kind.toStdString());
    const session_lists::entry& shared = session_lists::of(c).current(c, company, *k);
    entry& e = entries_[kind];
    if (e.loaded && e.source == shared.reading) return false;
    e.rows = shared.rows;
    e.source = shared.reading;
    e.loaded = true;
    // A count of this screen's own, which goes on after forget(), so a drop-down holding copy 4
    // can't mistake a later copy for it.
    e.reading = ++readings_;
    return true;
}

quint64 lookup_lists::reading(const QString& kind) const {
    const auto it = entries_.find(kind);
    return it == entries_.end() ? 0 : it->second.reading;
}

// Each call costs a stamp check. refresh() throws for an unknown kind before the lookup below
// could make an empty entry. The rows belong to this object and are overwritten by a later
// refresh().
const db::row_set& lookup_lists::rows(db::connection& c, int company, const QString& kind) {
    refresh(c, company, kind);
    return entries_[kind].rows;
}

// Compares whole trimmed text with case: " 12 " matches "12", "012" doesn't. The first matching
// row wins. A blank value can pass with `found` at -1, so a caller must look at `found` before
// using it as a row. A column the rows lack refuses every value that isn't blank.
bool value_in_list(const db::row_set& rows, const QString& column, const QString& value, bool blank_ok, int* found) {
    const QString v = value.trimmed();
    if (found) *found = -1;
    if (v.isEmpty()) return blank_ok;
    const int col = rows.column_index(column);
    if (col < 0) return false;
    for (int i = 0; i < rows.record_count(); ++i) {
        if (rows.text_at(i, col).trimmed() == v) {
            if (found) *found = i;
            return true;
        }
    }
    return false;
}

void check_in_list(const db::row_set& rows, const QString& column, const QString& value, const QString& focus,
                   const QString& message) {
    // Leaves `blank_ok` at its default, so a blank value passes; a field that must be filled needs
    // its own check.
    if (!value_in_list(rows, column, value)) throw refusal(message.isEmpty() ? not_in_list_text() : message, focus);
}

QString not_in_list_text() {
    return QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
}
