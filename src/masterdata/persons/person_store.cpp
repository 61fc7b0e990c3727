/*
 * Keeps a company's natural or legal persons in file_person, with their phones, indicators, items
 * and, for legal persons, members. Table maps tie record fields to columns, and load() and save()
 * build most of their statements from them. chk_sanad() checks an edit and may change the code in
 * the record; save() then takes a lock, checks the code again and writes everything in one
 * transaction. A code counts as taken whichever kind holds it, while browsing stays within the
 * store's own kind. Pictures, logs and attachments are keyed by the code's number, so a changed
 * code has to move them as well.
 */
#include "masterdata/persons/person_store.h"

#include "library/action_log_store.h"
#include "library/server_clock.h"
#include "masterdata/master_audit.h"
#include "masterdata/master_refusal.h"
#include "masterdata/persons/person_queries.h"
#include "platform/db/connection.h"
#include "platform/db/numbering_steps.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/db/write_group.h"

namespace masterdata::persons {

namespace {

const QString blanks20 = QString(20, QLatin1Char(' '));
const QString update_right = QStringLiteral("MENU_FILE_UPDATEABLE");

QString t(const db::row_set& r, const char* col) {
    return r.text(QString::fromLatin1(col));
}
qint64 l(const db::row_set& r, const char* col) {
    return r.integer(QString::fromLatin1(col));
}

// The columns of `file_person` each kind of person screen reads and writes, declared once. The
// company and the kind are the scope of every statement; the code is the key. `person`, `nagsh`
// and `tob` come with later upgrades and are mapped only where the table has them. The three
// columns that the other kind keeps as 20 blanks are written as given (blanks and all).
table_map<person_record> person_table(person_kind kind, bool has_person, bool has_nagsh, bool has_tob) {
    using r = person_record;
    const bool natural = kind == person_kind::natural;
    table_map<r> m(QStringLiteral("file_person"));
    // The order of the two scopes and the key is the order of the values passed in: load() gives
    // company, kind, code, and save() gives company, kind as its scope. Reordering here means
    // reordering those lists too.
    m.scope(QStringLiteral("company"))
        .scope(QStringLiteral("no_person"))
        .key(QStringLiteral("serial"), &r::serial)
        .date(QStringLiteral("date"), &r::date)
        .text(QStringLiteral("name"), &r::name)
        .text(QStringLiteral("family"), &r::family)
        .text(QStringLiteral("char_name"), &r::char_name)
        .typed_text(QStringLiteral("laghab"), &r::laghab)
        .text(QStringLiteral("sex"), &r::sex)
        .integer(QStringLiteral("active"), &r::active)
        .integer(QStringLiteral("kharej"), &r::kharej)
        .integer(QStringLiteral("dollat"), &r::dollat, natural ? not_owned : owned)
        .text(QStringLiteral("shenaseh"), &r::shenaseh)
        .text(QStringLiteral("economy"), &r::economy)
        .text(QStringLiteral("sabat"), &r::sabat);
    // A statement that names a column the table lacks would fail, hence the three flags. The
    // ownership of this column is the reverse of dollat: natural persons own person, legal persons
    // own dollat.
    if (has_person) m.text(QStringLiteral("person"), &r::person, natural ? owned : not_owned);
    if (has_nagsh) m.text(QStringLiteral("nagsh"), &r::nagsh);
    if (has_tob) m.text(QStringLiteral("tob"), &r::tob);
    m.text(QStringLiteral("address"), &r::address)
        .text(QStringLiteral("attach"), &r::attach)
        .text(QStringLiteral("post_code"), &r::post_code)
        .typed_text(QStringLiteral("ostan"), &r::ostan)
        .typed_text(QStringLiteral("city"), &r::city)
        .typed_text(QStringLiteral("mantageh"), &r::mantageh)
        .typed_text(QStringLiteral("nahiyeh"), &r::nahiyeh)
        .typed_text(QStringLiteral("tabag"), &r::tabag)
        .typed_text(QStringLiteral("artabat"), &r::artabat)
        .date(QStringLiteral("shoghol"), &r::shoghol)
        .date(QStringLiteral("faliat"), &r::faliat)
        .date(QStringLiteral("bakhsh"), &r::bakhsh)
        .text(QStringLiteral("mobile"), &r::mobile)
        .text(QStringLiteral("fax1"), &r::fax1)
        .text(QStringLiteral("fax2"), &r::fax2)
        .text(QStringLiteral("fax3"), &r::fax3)
        .text(QStringLiteral("e_mail"), &r::e_mail)
        .text(QStringLiteral("internet"), &r::internet)
        .typed_text(QStringLiteral("hasab"), &r::hasab)
        .text(QStringLiteral("person_sale"), &r::person_sale)
        .integer(QStringLiteral("matrix"), &r::matrix)
        .integer(QStringLiteral("atabar"), &r::atabar)
        .integer(QStringLiteral("atabar2"), &r::atabar2)
        .integer(QStringLiteral("atabar3"), &r::atabar3)
        .integer(QStringLiteral("atabar4"), &r::atabar4)
        .integer(QStringLiteral("atabar5"), &r::atabar5)
        .date(QStringLiteral("atabar_date"), &r::atabar_date);
    return m;
}

// The satellites of a person, each keyed by the company and the person's code.
const table_map<person_phone>& phone_table() {
    // Built on the first call and shared by all stores after that. This works because nothing in
    // it depends on a company, a kind or an optional column; the scope values come with each call.
    static const auto m = table_map<person_phone>(QStringLiteral("file_person_tel"))
                              .scope(QStringLiteral("company"))
                              .scope(QStringLiteral("serial"))
                              .text(QStringLiteral("tel"), &person_phone::tel)
                              .text(QStringLiteral("mahal"), &person_phone::mahal)
                              .integer(QStringLiteral("radif"), &person_phone::radif);
    return m;
}
// The person's code is in the column person here, not in serial as in the other satellites. The
// delete in delete_satellites() is written by hand and has to name the same column.
const table_map<person_indicator>& indicator_table() {
    static const auto m = table_map<person_indicator>(QStringLiteral("file_shakhes"))
                              .scope(QStringLiteral("company"))
                              .scope(QStringLiteral("person"))
                              .text(QStringLiteral("shakhes"), &person_indicator::shakhes)
                              .text(QStringLiteral("description"), &person_indicator::description);
    return m;
}
// Serves the writes only. The item's name is not a column of this table, so load() reads the items
// with its own query instead of this map.
const table_map<person_item>& item_table() {
    static const auto m = table_map<person_item>(QStringLiteral("file_person_part"))
                              .scope(QStringLiteral("company"))
                              .scope(QStringLiteral("serial"))
                              .text(QStringLiteral("part"), &person_item::part)
                              .text(QStringLiteral("attach"), &person_item::attach)
                              .integer(QStringLiteral("fee"), &person_item::fee);
    return m;
}
// Used for legal persons only. The table may be absent, so load() and delete_satellites() ask
// has_table() before they touch it.
const table_map<person_member>& member_table() {
    static const auto m = table_map<person_member>(QStringLiteral("file_person_member"))
                              .scope(QStringLiteral("company"))
                              .scope(QStringLiteral("serial"))
                              .text(QStringLiteral("tel"), &person_member::tel)
                              .text(QStringLiteral("tel_new"), &person_member::tel_new)
                              .text(QStringLiteral("inner_tel"), &person_member::inner_tel)
                              .text(QStringLiteral("samat"), &person_member::samat)
                              .text(QStringLiteral("family"), &person_member::family)
                              .text(QStringLiteral("name"), &person_member::name)
                              .text(QStringLiteral("laghab"), &person_member::laghab)
                              .text(QStringLiteral("sex"), &person_member::sex)
                              .integer(QStringLiteral("radif"), &person_member::radif);
    return m;
}

}  // namespace

// Built on first use because finding the optional columns takes queries, then kept for the life of
// the store. The kind is fixed by the constructor, so one map is enough.
const table_map<person_record>& person_store::map() {
    if (!map_)
        map_ = person_table(kind_, has_column(QStringLiteral("person")), has_column(QStringLiteral("nagsh")),
                            has_column(QStringLiteral("tob")));
    return *map_;
}

person_store::person_store(master_context ctx, person_kind kind) : ctx_(std::move(ctx)), kind_(kind) {}

// Both answers are remembered, "absent" as well as "present". A table created while the store
// lives is not noticed by a store that has already asked for it.
bool person_store::has_table(const QString& table) {
    auto it = tables_.find(table);
    if (it == tables_.end()) it = tables_.insert(table, c().table_exists(table));
    return it.value();
}

// Remembers its answers in the same way as has_table(), for columns of file_person.
bool person_store::has_column(const QString& column) {
    auto it = columns_.find(column);
    if (it == columns_.end()) it = columns_.insert(column, c().column_exists(QStringLiteral("file_person"), column));
    return it.value();
}

// Returns the statement with its values instead of running it, so that code_width() can run it
// alone and code_and_width_read() can nest it in a larger one. The text is built once; the values
// are made anew on each call.
std::pair<QString, db::binds> person_store::code_width_read() {
    if (width_sql_.isEmpty())
        width_sql_ = c().sql().limit(db::named(c(), u"SELECT {serial_width} FROM {file_setup} WHERE {company} = ?"), 1);
    return {width_sql_, {ctx_.company}};
}

// Reads the setting afresh on each call and leaves it in width_, which save() uses as its first
// guess. A missing row and a null width both give the default. Without the settings table the
// default is returned and width_ is not touched here.
int person_store::code_width() {
    if (!has_table(QStringLiteral("file_setup"))) return default_code_width;
    const auto [sql, values] = code_width_read();
    const QVariant v = c().scalar(sql, values);
    width_ = v.isNull() ? default_code_width : v.toInt();
    return *width_;
}

// Covers both kinds of person, since the kind is not in the condition: a new code must be free for
// natural and legal persons alike. MAX over no rows is null, which becomes an empty string.
QString person_store::largest_code() {
    const QVariant v =
        c().scalar(db::named(c(), u"SELECT MAX({serial}) FROM {file_person} WHERE {company} = ?"), {ctx_.company});
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A proposal only. No lock is held, so another session can take the code before it is saved;
// save() checks again under its lock.
QString person_store::next_free_code() {
    return next_code_after(largest_code(), code_width());
}

// The kind is left out on purpose of the check: a code held by a legal person is taken for a
// natural one too. It yields one row when the code exists and none otherwise.
std::pair<QString, db::binds> person_store::code_read(const QString& code) {
    if (code_sql_.isEmpty())
        code_sql_ =
            c().sql().limit(db::named(c(), u"SELECT 1 FROM {file_person} WHERE {company} = ? AND {serial} = ?"), 1);
    return {code_sql_, {ctx_.company, code.trimmed()}};
}

// Joins both reads into one row: taken is 1 or null, width is the setting or null. The row is
// there even when neither subquery finds anything, so callers test for null and not for an empty
// result.
std::pair<QString, db::binds> person_store::code_and_width_read(const QString& code) {
    if (code_and_width_sql_.isEmpty())
        code_and_width_sql_ =
            QStringLiteral("SELECT (%1) AS taken, (%2) AS width").arg(code_read(code).first, code_width_read().first);
    // The company appears twice because each subquery has its own placeholders: company and code
    // for the first, company for the second.
    return {code_and_width_sql_, {ctx_.company, code.trimmed(), ctx_.company}};
}

// The query selects the constant 1, so a valid value means that a row was found.
bool person_store::code_exists(const QString& code) {
    const auto [sql, values] = code_read(code);
    return c().scalar(sql, values).isValid();
}

// Covers two ways of finding nothing. MIN and MAX always return a row, holding null when no person
// matches, while a plain SELECT may return no row at all, which gives an invalid value.
std::optional<QString> person_store::any_code(const QString& sql, const db::binds& values) {
    const QVariant v = c().scalar(sql, values);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString().trimmed();
}

// This and the three browsing methods below filter by the kind, unlike the numbering. With codes 1
// and 3 natural and 2 legal, a natural store steps from 1 to 3.
std::optional<QString> person_store::first_code() {
    return any_code(db::named(c(), u"SELECT MIN({serial}) FROM {file_person} WHERE {company} = ? AND {no_person} = ?"),
                    {ctx_.company, int(kind_)});
}
std::optional<QString> person_store::last_code() {
    return any_code(db::named(c(), u"SELECT MAX({serial}) FROM {file_person} WHERE {company} = ? AND {no_person} = ?"),
                    {ctx_.company, int(kind_)});
}
// The given code need not exist: the search is for the smallest code strictly above it, so
// browsing goes on from a person that has been removed. At the last person the result is empty.
std::optional<QString> person_store::next_code(const QString& after) {
    return any_code(db::named(c(),
                              u"SELECT MIN({serial}) FROM {file_person} WHERE {company} = ? AND {no_person} = ? "
                              "AND {serial} > ?"),
                    {ctx_.company, int(kind_), after.trimmed()});
}
std::optional<QString> person_store::previous_code(const QString& before) {
    return any_code(db::named(c(),
                              u"SELECT MAX({serial}) FROM {file_person} WHERE {company} = ? AND {no_person} = ? "
                              "AND {serial} < ?"),
                    {ctx_.company, int(kind_), before.trimmed()});
}

// Finds the person within the store's kind, so a code that belongs to the other kind gives
// nothing. The satellites follow in separate queries.
std::optional<person_record> person_store::load(const QString& code) {
    std::optional<person_record> found = map().find(c(), {ctx_.company, int(kind_), code.trimmed()});
    if (!found) return std::nullopt;
    person_record& p = *found;
    // The kind is a scope value in the map and not a mapped field, so find() does not fill it.
    p.kind = kind_;
    // The lookup columns are shown as stored; the save trims them. The trade columns the other
    // kind of person uses hold 20 blanks here: they are read empty.
    if (kind_ == person_kind::natural)
        for (QString* blanks : {&p.faliat, &p.bakhsh}) *blanks = blanks->trimmed();
    else
        p.shoghol = p.shoghol.trimmed();

    const db::binds key{ctx_.company, p.serial};
    p.phones = phone_table().select(c(), key, {}, QStringLiteral("\"radif\""));
    p.indicators = indicator_table().select(c(), key);
    // The item's current name is shown beside its code; an item no longer in the item master is
    // not listed.
    const bool names = has_table(QStringLiteral("stock_part"));
    // Both forms return the same four column names and take the same two values, so the loop below
    // need not know which one ran. Without the item master each name is empty and no item is
    // dropped.
    db::row_set items =
        c().query(names ? db::named(c(),
                                    u"SELECT i.{part}, i.{attach}, i.{fee}, s.{name} FROM {file_person_part} i "
                                    "JOIN {stock_part} s ON s.{company} = i.{company} AND s.{number} = i.{part} "
                                    "WHERE i.{company} = ? AND i.{serial} = ?")
                        : db::named(c(),
                                    u"SELECT {part}, {attach}, {fee}, '' AS {name} FROM {file_person_part} WHERE "
                                    "{company} = ? AND {serial} = ?"),
                  key);
    for (items.move_first(); !items.eof(); items.move_next())
        p.items.push_back(
            {t(items, "part").trimmed(), t(items, "attach").trimmed(), l(items, "fee"), t(items, "name").trimmed()});
    // For a natural person, or without the table, members stays empty, and save() then writes no
    // member rows.
    if (kind_ == person_kind::legal && has_table(QStringLiteral("file_person_member"))) {
        p.members = member_table().select(c(), key, {}, QStringLiteral("\"radif\""));
    }
    return p;
}

// Checks an edit before it is saved and returns the first refusal, or nothing. A null shown means
// a new person; otherwise it is the record as loaded, and only values that differ from it are
// searched for. The record can come back changed: its code is padded, or replaced when it is
// taken.
std::optional<refusal> person_store::chk_sanad(person_record& r, const person_record* shown) {
    const bool is_new = shown == nullptr;
    // Blanks at either end do not count as a change. For a new person everything counts as
    // changed; callers still pass an empty string in place of shown's field, because shown is null
    // then and must not be read.
    const auto changed = [&](const QString& now, const QString& before) {
        return is_new || now.trimmed() != before.trimmed();
    };
    if (r.serial.trimmed().isEmpty()) return refusal(text::code_missing(kind_), QStringLiteral("mserial"));
    // A natural person needs a name or a family name, one of them being enough. A legal person has
    // its name in family, so that field alone decides.
    const bool has_name = kind_ == person_kind::natural ? !(r.name.trimmed().isEmpty() && r.family.trimmed().isEmpty())
                                                        : !r.family.trimmed().isEmpty();
    if (!has_name) return refusal(text::name_missing(kind_), QStringLiteral("mfamily"));

    // The same width serves the padding and the last check. A stored person whose code was not
    // edited skips the padding, so a five-character code is refused at the end once the setting is
    // 6.
    const int width = code_width();
    if (is_new || r.serial.trimmed() != shown->serial.trimmed()) {
        r.serial = pad_code(r.serial, width);
        // Reached only for a new or edited code; otherwise the person's own row would be reported
        // as a clash.
        if (code_exists(r.serial)) {
            // The code box is given the next free code, so that the next save goes on with it.
            const QString next = next_free_code();
            // Asks whether the proposed code still fits. At width 5 a proposal of six characters
            // does not, and a legal person then gets a message of its own; a natural person gets
            // the usual one in both cases.
            const bool raisable = next.size() <= width;
            r.serial = next;
            if (!raisable && kind_ == person_kind::legal)
                return refusal(QStringLiteral("امكان اضافه نمودن كد شخص يک شماره وجود ندارد"));
            return refusal(text::code_taken(kind_));
        }
    }

    // Returns the code of a person in the company that meets the extra condition, or nothing. The
    // company's placeholder comes first in the text, so its value must come before those of the
    // condition.
    const auto owner = [&](const QString& where, const db::binds& values) -> std::optional<QString> {
        db::binds b{ctx_.company};
        b.insert(b.end(), values.begin(), values.end());
        return any_code(
            c().sql().limit(db::named(c(), u"SELECT {serial} FROM {file_person} WHERE {company} = ? AND ") + where, 1),
            b);
    };

    if (kind_ == person_kind::natural) {
        if (is_new || changed(r.name, shown->name) || changed(r.family, shown->family)) {
            // The query joins name and family in the same order and without a separator, so the
            // value has to be built the same way to match.
            const QString joined = r.name.trimmed() + r.family.trimmed();
            if (owner(QStringLiteral("\"name\" || \"family\" = ?"), {joined}))
                return refusal(text::name_taken(kind_));
        }
    } else if (changed(r.family, is_new ? QString() : shown->family)) {
        if (owner(QStringLiteral("\"family\" = ?"), {r.family.trimmed()}))
            return refusal(text::name_taken(kind_));
    }

    const QString mobile = r.mobile.trimmed();
    // An empty mobile is never searched for, so any number of persons may be without one. The
    // search covers both kinds, and the message names the code of the person found.
    if (!mobile.isEmpty() && changed(mobile, is_new ? QString() : shown->mobile)) {
        if (auto o = owner(QStringLiteral("\"mobile\" = ?"), {mobile}))
            return refusal(text::mobile_taken(kind_, *o));
    }
    if (kind_ == person_kind::natural) {
        const QString national = r.shenaseh.trimmed();
        if (!national.isEmpty() && changed(national, is_new ? QString() : shown->shenaseh)) {
            // Unlike the mobile and economy searches, this one is limited to rows whose no_person
            // is 1.
            if (auto o = owner(db::named(c(), u"{no_person} = 1 AND {shenaseh} = ?"), {national}))
                return refusal(text::national_code_taken(*o));
        }
        const QString economy = r.economy.trimmed();
        if (!economy.isEmpty() && changed(economy, is_new ? QString() : shown->economy)) {
            if (auto o = owner(QStringLiteral("\"economy\" = ?"), {economy}))
                return refusal(text::economy_taken(*o));
        }
    }
    // Past the two empty boxes the checks move no focus.
    if (r.serial.trimmed().size() != width) return refusal(text::width_mismatch(kind_));
    return std::nullopt;
}

// The places to search depend on the kind. remove() does not ask this itself, so a caller that
// wants to keep persons in use has to ask before removing.
std::optional<usage_hit> person_store::chk_exist(const QString& code) {
    return find_first_use(c(), person_usage_lookups(c(), kind_), code.trimmed(), ctx_.company);
}

// The satellite writes of a save are read back by nothing before the commit: on PostgreSQL they go
// with it (connection::exec_later), in their order.
void person_store::delete_satellites(const QString& code) {
    const db::binds key{ctx_.company, code.trimmed()};
    c().exec_later(db::named(c(), u"DELETE FROM {file_person_tel} WHERE {company} = ? AND {serial} = ?"), key);
    c().exec_later(db::named(c(), u"DELETE FROM {file_shakhes} WHERE {company} = ? AND {person} = ?"), key);
    c().exec_later(db::named(c(), u"DELETE FROM {file_person_part} WHERE {company} = ? AND {serial} = ?"), key);
    // Natural persons have no member rows, and a delete from a missing table would fail.
    if (kind_ == person_kind::legal && has_table(QStringLiteral("file_person_member")))
        c().exec_later(db::named(c(), u"DELETE FROM {file_person_member} WHERE {company} = ? AND {serial} = ?"), key);
}

// Pictures and attachments are keyed by the code's number, not its text, so a changed code would
// leave them behind. Rows already under the new number are cleared first; clearing after the move
// would delete the moved rows.
void person_store::move_number_keyed_rows(const QString& old_code, const QString& new_code) {
    const person_kind_codes& k = codes_of(kind_);
    const qint64 from = code_number(old_code);
    const qint64 to = code_number(new_code);
    // Codes can differ as text and still give one number, as 00012 and 000012 do when read as
    // numbers. The delete below would then remove the very rows that are to be kept.
    if (from == to) return;
    c().exec_later(db::named(c(), u"DELETE FROM {pictures} WHERE {company} = ? AND {sanad} = ? AND {no_sanad} IN (?, ?)"),
                   {ctx_.company, to, k.signatures, k.pictures});
    c().exec_later(db::named(c(),
                             u"UPDATE {pictures} SET {sanad} = ? WHERE {company} = ? AND {sanad} = ? AND "
                             "{no_sanad} IN (?, ?)"),
                   {to, ctx_.company, from, k.signatures, k.pictures});
    // Only the attachments depend on this table; the pictures have been queued by now either way.
    if (!has_table(QStringLiteral("data_public"))) return;
    c().exec_later(db::named(c(), u"DELETE FROM {data_public} WHERE {company} = ? AND {sanad} = ? AND {no_sanad} = ?"),
                   {ctx_.company, to, k.attachments});
    c().exec_later(db::named(c(),
                             u"UPDATE {data_public} SET {sanad} = ? WHERE {company} = ? AND {sanad} = ? AND "
                             "{no_sanad} = ?"),
                   {to, ctx_.company, from, k.attachments});
}

namespace {

// Rows of one satellite table into the group: on PostgreSQL as one statement of all of them, in
// their order; on SQLite each through its own one-row statement, as the group runs it at once.
template <typename R>
void insert_rows(db::write_group& g, const table_map<R>& m, const std::vector<const R*>& rows, const db::binds& key) {
    // A VALUES list needs at least one row, so an empty satellite adds no statement at all.
    if (rows.empty()) return;
    db::connection& c = g.conn();
    if (c.kind() != db::backend::postgres || rows.size() == 1) {
        const QString sql = m.insert_sql(c.sql());
        for (const R* row : rows) g.add(sql, m.insert_values(*row, key));
        return;
    }
    // Three phones become one INSERT with three value lists, and the values are appended row by
    // row in the same order as the lists.
    QString sql = m.insert_head(c.sql()) + QStringLiteral(" VALUES ");
    const QString one = m.insert_row();
    db::binds values;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) sql += QStringLiteral(", ");
        sql += one;
        const db::binds row = m.insert_values(*rows[i], key);
        values.insert(values.end(), row.begin(), row.end());
    }
    g.add(sql, values);
}

// Returns pointers into rows, not copies, so the vector must outlive the result and must not grow
// meanwhile. insert_rows() takes the values out before it returns, so nothing points there later.
template <typename R, typename Keep>
std::vector<const R*> kept_rows(const std::vector<R>& rows, Keep keep) {
    std::vector<const R*> out;
    for (const R& row : rows)
        if (keep(row)) out.push_back(&row);
    return out;
}

}  // namespace

// Adds the rows under the code given, which after a change of code is the new one. Rows left blank
// on the screen are dropped: a phone stays if either its number or its mahal is filled, an
// indicator or item only if its code is.
void person_store::write_satellites(db::write_group& g, const person_record& r, const QString& code) {
    const db::binds key{ctx_.company, code};
    insert_rows(
        g, phone_table(),
        kept_rows(r.phones,
                  [](const person_phone& p) { return !p.tel.trimmed().isEmpty() || !p.mahal.trimmed().isEmpty(); }),
        key);
    insert_rows(g, indicator_table(),
                kept_rows(r.indicators, [](const person_indicator& s) { return !s.shakhes.trimmed().isEmpty(); }), key);
    insert_rows(g, item_table(), kept_rows(r.items, [](const person_item& p) { return !p.part.trimmed().isEmpty(); }),
                key);
    // Members are not filtered, so blank rows are written too.
    if (kind_ == person_kind::legal)
        insert_rows(g, member_table(), kept_rows(r.members, [](const person_member&) { return true; }), key);
}

// Writes a new person when shown_code is empty, otherwise the person stored under that code, and
// returns the code actually used, which may differ from r.serial through padding. Refusals are
// thrown, the later ones inside the transaction and before its commit.
QString person_store::save(person_record r, const std::optional<QString>& shown_code) {
    ctx_.rights.require(update_right);
    const bool is_new = !shown_code.has_value();
    const QString old_code = is_new ? QString() : shown_code->trimmed();
    // Compares text before padding, so typing 12 for the stored 00012 counts as a new code here;
    // the refusal further down allows for that.
    const bool new_code = is_new || r.serial.trimmed() != old_code;
    // A new person is dated today whatever its date box holds; a stored person keeps the date shown.
    const bool no_date = r.date.trimmed().isEmpty() || r.date == empty_date;
    const QString date = is_new ? ctx_.today : (no_date ? empty_date : r.date);
    const person_kind_codes& k = codes_of(kind_);
    // Tested before the transaction starts, so this refusal takes no lock.
    if (r.members.size() > size_t(max_members)) throw refusal(text::too_many_members(), QStringLiteral("SSDBGrid1"));

    db::transaction tx(c());
    // One saver of the company's persons at a time, so that the code checked here is still free
    // when the row is written: another session may have taken it since the screen's check. Under
    // that lock, in one round trip on PostgreSQL: the code width, whether the code is taken, and
    // the server's clock of the log and audit rows; every write of the save then goes with the
    // commit. The code is padded to the width last read (read now when there is none yet); when
    // the settings have changed it since, it is padded again and checked again.
    const bool has_setup = has_table(QStringLiteral("file_setup"));
    // The remembered width is only a guess that saves a round trip; the value read under the lock
    // confirms or corrects it.
    if (new_code && !width_) width_ = code_width();
    QString code = new_code ? pad_code(r.serial, width_.value_or(default_code_width)) : old_code;
    // The results come back in the order of this list: the clock is got[0], and got[1] exists only
    // when a new code has to be checked.
    std::vector<std::pair<QString, db::binds>> reads{server_clock_read(c())};
    if (new_code) reads.push_back(has_setup ? code_and_width_read(code) : code_read(code));
    const std::vector<db::row_set> got =
        db::lock_and_read(c(), {db::serial_key{QStringLiteral("file_person"), ctx_.company}}, reads);
    // Kept before the log and audit rows are written, as they take their time from it.
    keep_server_clock(c(), got[0]);
    if (new_code) {
        // The two reads show a free code differently: the combined one always has a row, with null
        // in its first column, while the plain one has no row.
        bool taken = has_setup ? !got[1].value_at(0, 0).isNull() : !got[1].empty();
        if (has_setup) {
            const QVariant read = got[1].value_at(0, 1);
            const int width = read.isNull() ? default_code_width : read.toInt();
            // If the store remembers 5 and the setting is now 6, the first check was made for a
            // code of the wrong width. The code is padded again from what was typed, and its check
            // runs under the same lock.
            if (width != width_.value_or(default_code_width)) {
                width_ = width;
                code = pad_code(r.serial, width);
                taken = code_exists(code);
            }
        }
        // A taken code is no clash when it is the person's own: 12 typed for the stored 00012 is
        // padded back to 00012, which the check finds in this very row.
        if (taken && code != old_code) throw refusal(text::code_taken(kind_), QStringLiteral("mserial"));
    }

    // row is what goes into file_person. The satellites are still written from r.
    person_record row = stored_form(r, kind_);
    row.serial = code;
    row.date = date;
    const db::binds scope{ctx_.company, int(kind_)};
    int changed = 0;
    // The code is changed first because row already carries the new one, and the update finds its
    // row by that key. In the other order it would match nothing and the insert below would run.
    if (!is_new) {
        // Changed in place: columns that other parts of the suite keep in the row stay as they are.
        if (code != old_code)
            c().exec(db::named(c(),
                               u"UPDATE {file_person} SET {serial} = ? WHERE {company} = ? AND {no_person} = ? "
                               "AND {serial} = ?"),
                     {code, ctx_.company, int(kind_), old_code});
        changed = map().update(c(), row, scope);
    }
    // The person's row, its satellites, the action log and the audit row are written by no
    // statement of the save that reads another: on PostgreSQL they go as one statement, with the
    // commit.
    db::write_group g(c());
    // Zero for a new person, and also when the update met no row, for instance because another
    // session removed the person after it was shown. The record is then inserted.
    if (changed == 0) {
        // The text depends only on the map, which is fixed for the store, so later saves reuse it.
        if (!insert_sql_) insert_sql_ = map().insert_sql(c().sql());
        g.add(*insert_sql_, map().insert_values(row, scope));
    }
    update_tables_status(c(), QStringLiteral("file_person"), ctx_.company);
    // Satellites are replaced as a whole, not compared. The deletes use the old code and the
    // inserts the new one, and the deletes are issued before g.run(), as otherwise an unchanged
    // code would lose its new rows.
    if (!is_new) delete_satellites(old_code);
    write_satellites(g, r, code);
    log_document_action(g, ctx_.user_name, ctx_.company, code_number(code), k.action_log,
                        is_new ? QStringLiteral("درج") : QStringLiteral("ثبت"));
    write_audit_row(g, QStringLiteral("carbar_control"), ctx_, is_new ? amal::insert : amal::update,
                    k.audit_prefix + code);
    g.run();
    // The log's older rows follow the person to the new number, so that history() still shows
    // them. The row added by this save already carries the new number and is not affected.
    if (!is_new && code != old_code) {
        c().exec_later(db::named(c(),
                                 u"UPDATE {file_sanad_save} SET {sanad} = ? WHERE {company} = ? AND {no_sanad} = ? AND "
                                 "{sanad} = ?"),
                       {code_number(code), ctx_.company, k.action_log, code_number(old_code)});
        move_number_keyed_rows(old_code, code);
    }
    tx.commit();
    return code;
}

// Replaces both signatures together: the old ones are deleted first, so an empty picture removes
// the one stored in its slot.
void person_store::store_signatures(const QString& code, const QByteArray& first, const QByteArray& second) {
    ctx_.rights.require(update_right);
    const int kind = codes_of(kind_).signatures;
    const qint64 key = code_number(code);
    db::transaction tx(c());
    c().exec(db::named(c(), u"DELETE FROM {pictures} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ?"),
             {ctx_.company, kind, key});
    int slot = 0;
    for (const QByteArray* pic : {&first, &second}) {
        // Counted before the test for an empty picture, so that slots keep their meaning: with
        // only the second picture given, it is stored as slot 2 and not 1.
        ++slot;
        if (pic->isEmpty()) continue;
        c().exec(db::named(c(),
                           u"INSERT INTO {pictures} ({company}, {sanad}, {no_sanad}, {radif}, {picture}) "
                           "VALUES (?, ?, ?, ?, ?)"),
                 {ctx_.company, key, kind, slot, *pic});
    }
    tx.commit();
}

// slot is 1 or 2, as numbered by store_signatures(). Without a stored picture the result is an
// empty byte array.
QByteArray person_store::signature(const QString& code, int slot) {
    return c()
        .scalar(c().sql().limit(db::named(c(),
                                          u"SELECT {picture} FROM {pictures} WHERE {company} = ? AND "
                                          "{no_sanad} = ? AND {sanad} = ? AND {radif} = ?"),
                                1),
                {ctx_.company, codes_of(kind_).signatures, code_number(code), slot})
        .toByteArray();
}

// Looks the log up by the code's number, oldest entry first. Entries made under an earlier code
// are included because save() moves them.
db::row_set person_store::history(const QString& code) {
    return c().query(db::named(c(),
                               u"SELECT {carbar}, {amal}, {datetime} FROM {file_sanad_save} WHERE {company} = ? AND "
                               "{no_sanad} = ? AND {sanad} = ? ORDER BY {datetime}"),
                     {ctx_.company, codes_of(kind_).action_log, code_number(code)});
}

// Needs the delete right, not the update right that the other writes ask for. Everything goes in
// one transaction, so a person does not disappear while its satellites stay.
void person_store::remove(const QString& code) {
    ctx_.rights.require(QStringLiteral("MENU_FILE_DELETEABLE"));
    const QString key = code.trimmed();
    const person_kind_codes& k = codes_of(kind_);
    db::transaction tx(c());
    c().exec(db::named(c(), u"DELETE FROM {file_person} WHERE {company} = ? AND {serial} = ?"), {ctx_.company, key});
    delete_satellites(key);
    update_tables_status(c(), QStringLiteral("file_person"), ctx_.company);
    // These rows and the log are keyed by number alone. Left in place, they would show up for a
    // later person who is given the same code.
    c().exec(db::named(c(), u"DELETE FROM {pictures} WHERE {company} = ? AND {sanad} = ? AND {no_sanad} IN (?, ?)"),
             {ctx_.company, code_number(key), k.signatures, k.pictures});
    c().exec(db::named(c(), u"DELETE FROM {file_sanad_save} WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ?"),
             {ctx_.company, k.action_log, code_number(key)});
    // Written after the deletes and to another table than the action log, so a record of the
    // removal remains although the person's own history is gone.
    write_audit_row(c(), QStringLiteral("carbar_control"), ctx_, amal::remove, k.audit_prefix + key);
    tx.commit();
}

// Sets one sales agent for many persons and returns the number of rows changed. The agent is
// checked before the transaction starts, so a refusal changes nothing.
int person_store::set_sales_agent(const QStringList& codes, const QString& agent_code) {
    ctx_.rights.require(update_right);
    // Only a person listed as a sales agent can be written as one.
    if (!is_sales_agent(c(), ctx_.company, agent_code))
        throw refusal(text::not_an_agent(), QStringLiteral("person_sale_list2"));
    db::transaction tx(c());
    // One statement is prepared and run for each code with new values, instead of building the
    // same text every time.
    db::statement upd(c(), db::named(c(),
                                     u"UPDATE {file_person} SET {person_sale} = ? WHERE {company} = ? AND "
                                     "{no_person} = ? AND {serial} = ?"));
    int n = 0;
    // A code that is missing or belongs to the other kind matches no row and adds nothing: three
    // codes, one of them of the other kind, give 2.
    for (const QString& code : codes) n += upd.exec({agent_code.trimmed(), ctx_.company, int(kind_), code.trimmed()});
    tx.commit();
    return n;
}

}  // namespace masterdata::persons
