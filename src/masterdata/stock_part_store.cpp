/*
 * Reads and writes a company's items with their places, similar items, indicators and pictures,
 * and answers the questions the item screens ask about codes, names, warehouses and rights.
 * Queries go through the one connection held in ctx_ and are limited to ctx_.company. Browsing,
 * key finds and code proposals share code_where, so they agree on one code order. An edit runs
 * from load through check_item to save, which repeats only the duplicate checks under a lock
 * before it writes. The methods that write ask for the user's right first, then work in a single
 * transaction, so an exception before the commit leaves nothing stored.
 */
#include "masterdata/stock_part_store.h"

#include <QSet>
#include <map>


#include "library/refusal.h"
#include "library/server_clock.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/master_audit.h"
#include "masterdata/stock_part_rules.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/numbering_steps.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/db/write_group.h"

namespace masterdata {

namespace {

// Besides naming the table in the queries, this text is the lock key in save and the table name
// given to update_tables_status. stock_part_map spells the name out separately, so the two must
// stay the same.
const QString t_part = QStringLiteral("stock_part");

// Short name for quoting a table or column in the style of the connection's backend. Several
// column names, such as number and date, are also SQL words, so they are not put into a statement
// bare.
constexpr auto q = &db::quoted;

}  // namespace

// The single description of how a record maps to its row, used by load to read and by save to
// insert and update. A row is identified by company and number together, so the same code may
// exist in two companies. A field missing here is neither read nor written by the map.
const table_map<stock_part_record>& stock_part_map() {
    using R = stock_part_record;
    // Built once on first use and then shared by reference. Columns marked not_owned are read into
    // the record but belong to other members of the suite, so an update from save leaves their
    // stored values alone; dropping the mark from quantity, for instance, would let an edit write
    // back the figure that was current when the item was loaded.
    static const auto m = table_map<R>(QStringLiteral("stock_part"))
                              .scope(QStringLiteral("company"))
                              .key(QStringLiteral("number"), &R::number)
                              .text(QStringLiteral("name"), &R::name)
                              .text(QStringLiteral("name1"), &R::name1)
                              .text(QStringLiteral("tabag"), &R::tabag)
                              .text(QStringLiteral("band"), &R::band)
                              .text(QStringLiteral("band1"), &R::band1)
                              .text(QStringLiteral("band2"), &R::band2)
                              .text(QStringLiteral("country"), &R::country)
                              .text(QStringLiteral("unit"), &R::unit)
                              .text(QStringLiteral("unit1"), &R::unit1)
                              .text(QStringLiteral("unit2"), &R::unit2)
                              .text(QStringLiteral("fanni"), &R::fanni)
                              .text(QStringLiteral("barcode"), &R::barcode)
                              .text(QStringLiteral("attach"), &R::attach)
                              .text(QStringLiteral("name_latin"), &R::name_latin)
                              .text(QStringLiteral("number_latin"), &R::number_latin)
                              .text(QStringLiteral("iran_code"), &R::iran_code)
                              .text(QStringLiteral("nagash"), &R::nagash, not_owned)
                              .date(QStringLiteral("date"), &R::date)
                              .quantity(QStringLiteral("standard"), &R::standard)
                              .money(QStringLiteral("price"), &R::price)
                              .integer(QStringLiteral("min_inv"), &R::min_inv)
                              .integer(QStringLiteral("max_inv"), &R::max_inv)
                              .integer(QStringLiteral("limit_inv"), &R::limit_inv)
                              .integer(QStringLiteral("order_inv"), &R::order_inv)
                              .quantity(QStringLiteral("zarib1"), &R::zarib1)
                              .quantity(QStringLiteral("zarib2"), &R::zarib2)
                              .integer(QStringLiteral("gardesh"), &R::gardesh)
                              .rate(QStringLiteral("arzesh_number"), &R::arzesh_number)
                              .flag(QStringLiteral("active"), &R::active)
                              .flag(QStringLiteral("khadamat"), &R::khadamat)
                              .flag(QStringLiteral("arzesh"), &R::arzesh)
                              .flag(QStringLiteral("active_stock"), &R::active_stock)
                              .flag(QStringLiteral("active_amval"), &R::active_amval)
                              .flag(QStringLiteral("active_sale"), &R::active_sale)
                              .flag(QStringLiteral("active_kharid"), &R::active_kharid)
                              .flag(QStringLiteral("active_mavad"), &R::active_mavad)
                              .flag(QStringLiteral("active_product"), &R::active_product)
                              .quantity(QStringLiteral("quantity"), &R::quantity, not_owned)
                              .quantity(QStringLiteral("f_quantity"), &R::f_quantity, not_owned)
                              .money(QStringLiteral("max_kharid"), &R::max_kharid, not_owned)
                              .money(QStringLiteral("last_kharid"), &R::last_kharid, not_owned)
                              .money(QStringLiteral("max_sale"), &R::max_sale, not_owned)
                              .money(QStringLiteral("last_sale"), &R::last_sale, not_owned);
    return m;
}

// Reads the item row first and returns nullopt when there is none; the three satellite tables are
// then read with separate queries. save replaces the satellites with what the record holds, so a
// record meant for saving has to carry these lists in full.
std::optional<stock_part_record> stock_part_store::load(const QString& code) {
    db::connection& cn = c();
    auto found = stock_part_map().find(cn, {ctx_.company, code.trimmed()});
    if (!found) return std::nullopt;
    stock_part_record r = std::move(*found);
    r.fanni = r.fanni.trimmed();
    r.barcode = r.barcode.trimmed();
    r.attach = r.attach.trimmed();

    // The satellites are searched by the code as the row holds it, trimmed, which is also the form
    // save writes into their part column.
    const QString key = r.number.trimmed();
    // Places in table order, with the warehouse's name.
    db::row_set places =
        cn.query(db::named(cn,
                           u"SELECT p.{vorood}, p.{stock}, p.{room}, p.{ghafas}, p.{radif}, (SELECT MIN(s.{name}) FROM "
                           u"{stock_stock} s WHERE s.{company} = ? AND s.{serial} = p.{stock}) "
                           u"FROM {stock_part_place} p WHERE p.{company} = ? AND p.{part} = ?"),
                 {ctx_.company, ctx_.company, key});
    // Values are fetched by position, so this order must follow the SELECT above: 0 to 4 are the
    // columns of the place itself and 5 is the warehouse name.
    for (int i = 0; i < places.record_count(); ++i) {
        stock_part_place_row p;
        p.vorood = places.value_at(i, 0).toString();
        p.stock = places.value_at(i, 1).toString().trimmed();
        p.room = places.value_at(i, 2).toString();
        p.ghafas = places.value_at(i, 3).toString();
        p.radif = places.value_at(i, 4).toString();
        p.stock_name = places.value_at(i, 5).toString().trimmed();
        r.places.push_back(p);
    }
    // Unlike the places, the similar items come back sorted by their code.
    db::row_set similar =
        cn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %1")
                     .arg(q(cn, "part_similar"), q(cn, "stock_part_similar"), q(cn, "company"), q(cn, "part")),
                 {ctx_.company, key});
    for (int i = 0; i < similar.record_count(); ++i) r.similar.push_back(similar.value_at(i, 0).toString().trimmed());
    db::row_set ind = cn.query(
        db::named(cn, u"SELECT {shakhes}, {description} FROM {stock_part_shakhes} WHERE {company} = ? AND {part} = ?"),
        {ctx_.company, key});
    for (int i = 0; i < ind.record_count(); ++i)
        r.indicators.push_back({ind.value_at(i, 0).toString().trimmed(), ind.value_at(i, 1).toString().trimmed()});
    return r;
}

// Finds the lowest or highest code that meets an optional extra condition, by sorting on the code
// and taking one row. The condition is SQL text placed after the company test, so it must be built
// from quoted names and question marks, with its values passed in the same order.
std::optional<QString> stock_part_store::code_where(const QString& condition, const db::binds& values,
                                                    bool descending) {
    db::connection& cn = c();
    const auto& d = cn.sql();
    // The company goes first because its placeholder precedes those of the condition.
    db::binds all{ctx_.company};
    all.insert(all.end(), values.begin(), values.end());
    // Rows without a code are left out, since a NULL could otherwise sort to the front and be the
    // one row taken. The collation (%6) has to stand between the column and the direction (%5).
    const QVariant v =
        cn.scalar(d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %1 IS NOT NULL%4 ORDER BY %1%6 %5")
                              .arg(q(cn, "number"), d.quote(t_part), q(cn, "company"),
                                   condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition,
                                   descending ? QStringLiteral("DESC") : QStringLiteral("ASC"),
                                   code_collation(cn.kind() == db::backend::postgres)),
                          1),
                  all);
    // No matching row ends here as nullopt, so callers can tell "none" from a code that is an
    // empty string.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString();
}

std::optional<QString> stock_part_store::first_code() {
    return code_where({}, {}, false);
}
std::optional<QString> stock_part_store::last_code() {
    return code_where({}, {}, true);
}
// The comparison carries the same collation as the ORDER BY in code_where. If the two differed,
// "above" and "smallest" would follow different orders and browsing could skip items or return to
// earlier ones. With codes A1, A2 and A3, next_code of A2 keeps only A3, and previous_code of A2
// keeps only A1.
std::optional<QString> stock_part_store::next_code(const QString& after) {
    return code_where(q(c(), "number") + code_collation(c().kind() == db::backend::postgres) + QStringLiteral(" > ?"),
                      {after.trimmed()}, false);
}
// Mirror of next_code: the codes below are sorted descending, so the one row taken is the nearest.
// Sorting ascending here would jump to the first item instead.
std::optional<QString> stock_part_store::previous_code(const QString& before) {
    return code_where(q(c(), "number") + code_collation(c().kind() == db::backend::postgres) + QStringLiteral(" < ?"),
                      {before.trimmed()}, true);
}

// Several items may share a key such as a barcode; the descending order then picks the greatest
// code. If items 100 and 200 carry the same barcode, the answer is 200. A column outside the list
// gives nullopt, just as a value that is not found does.
std::optional<QString> stock_part_store::find_code_by(const QString& key_column, const QString& value) {
    static const QStringList keys{QStringLiteral("number"), QStringLiteral("number_latin"), QStringLiteral("iran_code"),
                                  QStringLiteral("barcode")};
    if (!keys.contains(key_column)) return std::nullopt;  // a key column comes only from the fixed list
    return code_where(c().sql().quote(key_column) + QStringLiteral(" = ?"), {value.trimmed()}, true);
}

// The query selects the constant 1, so a valid result means that a row exists, whatever its
// columns hold. save calls this inside its transaction when it has no answer read in advance.
bool stock_part_store::code_exists(const QString& code) {
    db::connection& cn = c();
    return cn
        .scalar(cn.sql().limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                                   .arg(cn.sql().quote(t_part), q(cn, "company"), q(cn, "number")),
                               1),
                {ctx_.company, code.trimmed()})
        .isValid();
}

// The name is cleaned the way save cleans it before storing, so a name pasted with a TAB or
// surrounding blanks is compared in its stored form.
bool stock_part_store::name_exists(const QString& name) {
    db::connection& cn = c();
    return cn
        .scalar(cn.sql().limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                                   .arg(cn.sql().quote(t_part), q(cn, "company"), q(cn, "name")),
                               1),
                {ctx_.company, text::clean(name)})
        .isValid();
}

// Reads the numbers by position in the order of the SELECT; a NULL column counts as 0.
item_code_settings stock_part_store::code_settings() {
    db::connection& cn = c();
    item_code_settings s;
    db::row_set row = cn.query(cn.sql().limit(db::named(cn,
                                                        u"SELECT {tabag}, {band}, {band1}, {band2}, {counter}, "
                                                        u"{separator} FROM {stock_setup} WHERE {company} = ?"),
                                              1),
                               {ctx_.company});
    // Without a settings row the separator is emptied here, while the numbers keep the initial
    // values of item_code_settings.
    if (row.empty()) {
        s.separator.clear();
        return s;
    }
    row.move_first();
    s.tabag = row.value(0).toInt();
    s.band = row.value(1).toInt();
    s.band1 = row.value(2).toInt();
    s.band2 = row.value(3).toInt();
    s.counter = row.value(4).toInt();
    s.separator = row.value(5).toString().trimmed();
    return s;
}

// Works out a proposal from the greatest existing code and stores nothing. No lock is held, so two
// users may be offered the same code; the duplicate check in save decides who gets it. When no
// item exists yet, greatest is nullopt and the building functions start from that.
QString stock_part_store::propose_code(const item_code_settings& s, const stock_part_record& r) {
    db::connection& cn = c();
    std::optional<QString> greatest;
    if (!s.grouped()) {
        greatest = last_code();
        return next_plain_code(s, greatest);
    }
    // The record holds the texts of class, group and subgroups, but the code is built from their
    // list codes, so each text is looked up first. The array order, from class down to second
    // subgroup, is the order in which build_grouped_code receives the levels.
    const std::array<QString, 4> levels{
        coded_list_code(cn, coded_list_kind::item_classes, ctx_.company, r.tabag),
        coded_list_code(cn, coded_list_kind::item_groups, ctx_.company, r.band),
        coded_list_code(cn, coded_list_kind::item_subgroups1, ctx_.company, r.band1),
        coded_list_code(cn, coded_list_kind::item_subgroups2, ctx_.company, r.band2)};
    // Only items with the same four texts count, so each combination is numbered on its own. The
    // search uses the trimmed texts, as save stores them. A greater code in another group has no
    // influence on the result.
    greatest = code_where(QStringLiteral("%1 = ? AND %2 = ? AND %3 = ? AND %4 = ?")
                              .arg(q(cn, "tabag"), q(cn, "band"), q(cn, "band1"), q(cn, "band2")),
                          bound({r.tabag.trimmed(), r.band.trimmed(), r.band1.trimmed(), r.band2.trimmed()}), true);
    return build_grouped_code(s, levels, greatest);
}

// Runs the checks from lists to fields to duplicates and throws for the first failure, so the user
// is led to one box at a time. The list and field checks are not repeated by save, so this has to
// be called before it. The loaded record lets an edited item keep its own code and name.
void check_item(stock_part_store& store, const stock_part_record& r, const stock_part_record& loaded, bool adding) {
    // A value typed into a picker is held to its list here as well as when the picker is left, so
    // that no way of leaving it lets an unlisted unit, class, group or country be stored.
    std::map<int, QSet<QString>> lists;
    std::optional<check_failure> f =
        check_item_lists(r, loaded, [&](int kind, const QString& text) {
            // A list is read from the database on the first question about its kind and kept for
            // the rest of this call, so fields that draw on the same kind cost one query.
            auto it = lists.find(kind);
            if (it == lists.end()) {
                QSet<QString> texts;
                for (const coded_list_entry& e :
                     file_list_group(*store.context().conn, kind, store.context().company))
                    texts.insert(e.explain);
                it = lists.emplace(kind, std::move(texts)).first;
            }
            return it->second.contains(text);
        });
    if (!f) f = check_item_fields(r);
    if (!f)
        f = check_item_duplicates(
            r, adding, loaded.number, loaded.name, [&store](const QString& c) { return store.code_exists(c); },
            [&store](const QString& n) { return store.name_exists(n); });
    if (f) throw refusal(f->message, f->focus);
}

// r is taken by value because it is normalised below before being written; the caller's copy stays
// as it was. For an edit, stored_code must be the code the row has in the database, since the row,
// its satellites and its pictures are found by it.
void stock_part_store::save(stock_part_record r, bool is_new, const QString& stored_code, const QString& stored_name) {
    ctx_.rights.require(QStringLiteral("MENU_STOCK_UPDATEABLE"));
    db::connection& cn = c();
    const auto& d = cn.sql();
    const QString code = r.number.trimmed();
    // Only a new item gets today's date; an edited one is written with the date in the record.
    if (is_new) r.date = ctx_.today;
    db::transaction tx(cn);
    // One saver of the company's items at a time; the duplicate checks are repeated under that
    // lock so that two users saving the same code or name at once cannot both succeed. On
    // PostgreSQL the lock, both checks and the clock of the audit row go in one round trip (the
    // server runs the checks once it holds the lock), and every write of the save goes with the
    // commit.
    const QString clean_name = text::clean(r.name);
    // These stay empty on backends other than PostgreSQL, which makes the duplicate check below
    // run its own queries, after the lock has been taken.
    std::optional<bool> code_taken, name_taken;
    if (cn.kind() == db::backend::postgres) {
        // Builds the same existence query as code_exists and name_exists, but returns it as text
        // and values so that it can travel with the lock.
        auto taken = [&](const char* column, const QString& value) {
            return std::pair{d.limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                                         .arg(d.quote(t_part), q(cn, "company"), q(cn, column)),
                                     1),
                             db::binds{ctx_.company, value}};
        };
        // The lock has to be first, or the checks could run before another saver has committed.
        // Results come back in the order of the statements: 0 is the lock, 1 the code, 2 the name
        // and 3 the clock.
        const std::vector<db::row_set> got =
            cn.query_all({db::advisory_lock_statement({{t_part, ctx_.company}}), taken("number", code),
                          taken("name", clean_name), server_clock_read(cn)});
        code_taken = !got[1].empty();
        name_taken = !got[2].empty();
        keep_server_clock(cn, got[3]);
    } else {
        d.lock_numbering(cn, t_part, ctx_.company);
    }
    // The answers read in advance hold only for the exact code and name that were asked; any other
    // text goes to the database. At this point r still has its unnormalised values.
    if (auto dup = check_item_duplicates(
            r, is_new, stored_code, stored_name,
            [&](const QString& k) { return code_taken && k == code ? *code_taken : code_exists(k); },
            [&](const QString& n) { return name_taken && n == clean_name ? *name_taken : name_exists(n); }))
        throw refusal(dup->message, dup->focus);

    // The values as they are written: texts trimmed, pasted TAB and CR characters removed.
    r.number = code;
    r.name = text::clean(r.name);
    // name1 is one of the columns the save writes, so its stored value becomes empty whatever the
    // caller passed in.
    r.name1.clear();
    r.iran_code = text::clean(r.iran_code);
    // The pointers let one loop trim the fields in place. The stored form matters to later
    // searches: find_code_by compares with a trimmed value and propose_code with trimmed class and
    // group texts.
    for (QString* t : {&r.tabag, &r.band, &r.band1, &r.band2, &r.country, &r.unit, &r.unit1, &r.unit2, &r.fanni,
                       &r.barcode, &r.attach, &r.name_latin, &r.number_latin})
        *t = t->trimmed();
    const table_map<stock_part_record>& map = stock_part_map();
    // The item's new rows go to PostgreSQL as one statement, sent with the commit.
    db::write_group rows(cn);
    if (is_new) {
        map.insert(rows, r, {ctx_.company});
    } else {
        // Saved in place under the stored code: the columns of other suite members (quantities,
        // price history, accounts, the role code) keep what is stored; a changed code follows.
        stock_part_record at_stored = r;
        at_stored.number = stored_code.trimmed();
        // Run at once instead of being added to rows, because the count of updated rows decides
        // what happens next.
        if (map.update(cn, at_stored, {ctx_.company}) == 0) {
            // Deleted by another user meanwhile: stored again as a new row.
            map.insert(cn, r, {ctx_.company});
        } else if (code != stored_code.trimmed()) {
            cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 = ?")
                        .arg(d.quote(t_part), q(cn, "number"), q(cn, "company")),
                    {code, ctx_.company, stored_code.trimmed()});
        }
        // The satellites are replaced as a whole: the rows under the old code go, and the record's
        // lists are inserted further down under the new one. An empty list in the record therefore
        // clears what was stored.
        for (const char* t : {"stock_part_place", "stock_part_similar", "stock_part_shakhes"}) {
            cn.exec(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(q(cn, t), q(cn, "company"), q(cn, "part")),
                {ctx_.company, stored_code.trimmed()});
        }
        // A changed code takes the item's pictures along, so that they are not left behind
        // under a code that no item has any more.
        if (code != stored_code.trimmed()) {
            // The no_sanad value must be the same one that remove uses, as both pick out the
            // item's pictures by it.
            cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ? AND %2 = ?")
                        .arg(q(cn, "pictures"), q(cn, "number"), q(cn, "company"), q(cn, "no_sanad")),
                    {code, ctx_.company, 40, stored_code.trimmed()});
        }
    }
    // A place without a warehouse is kept and stored under warehouse 0, whereas blank similar
    // items and indicators below are skipped.
    for (const stock_part_place_row& p : r.places) {
        QString stock = p.stock.trimmed();
        if (stock.isEmpty() || stock == QStringLiteral("0")) stock = QStringLiteral("0");
        rows.add(db::named(cn,
                           u"INSERT INTO {stock_part_place} ({part}, {stock}, {vorood}, {room}, {ghafas}, {radif}, "
                           u"{company}) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 bound({code, stock, p.vorood.trimmed(), p.room.trimmed(), p.ghafas.trimmed(), p.radif.trimmed(),
                        ctx_.company}));
    }
    for (const QString& s : r.similar) {
        if (s.trimmed().isEmpty()) continue;
        rows.add(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                     .arg(q(cn, "stock_part_similar"), q(cn, "part"), q(cn, "part_similar"), q(cn, "company")),
                 {code, s.trimmed(), ctx_.company});
    }
    // An indicator is dropped when its shakhes is blank, even if it has a description.
    for (const stock_part_shakhes_row& s : r.indicators) {
        if (s.shakhes.trimmed().isEmpty()) continue;
        rows.add(
            db::named(
                cn,
                u"INSERT INTO {stock_part_shakhes} ({part}, {shakhes}, {description}, {company}) VALUES (?, ?, ?, ?)"),
            bound({code, s.shakhes.trimmed(), s.description.trimmed(), ctx_.company}));
    }
    // For an edited item this must come after the deletes above, which would otherwise remove the
    // new satellite rows when the code is unchanged.
    rows.run();
    // The change stamp and the audit row belong to the same transaction, so neither can exist
    // without the saved item.
    update_tables_status(cn, t_part, ctx_.company);
    write_audit_row(cn, QStringLiteral("stock_carbar_control"), ctx_, is_new ? amal::insert : amal::update,
                    stock_part_msg::audit_save + code);
    tx.commit();
}

// Clears the satellites, the item row and its pictures under the trimmed code, then stamps the
// table and writes the audit row, all in one transaction. A failure at any step leaves the item
// complete.
void stock_part_store::remove(const QString& stored_code) {
    ctx_.rights.require(QStringLiteral("MENU_STOCK_DELETEABLE"));
    db::connection& cn = c();
    const QString code = stored_code.trimmed();
    db::transaction tx(cn);
    for (const char* t : {"stock_part_place", "stock_part_similar", "stock_part_shakhes"}) {
        cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(q(cn, t), q(cn, "company"), q(cn, "part")),
                {ctx_.company, code});
    }
    cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                .arg(cn.sql().quote(t_part), q(cn, "company"), q(cn, "number")),
            {ctx_.company, code});
    cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                .arg(q(cn, "pictures"), q(cn, "company"), q(cn, "no_sanad"), q(cn, "number")),
            {ctx_.company, 40, code});
    update_tables_status(cn, t_part, ctx_.company);
    write_audit_row(cn, QStringLiteral("stock_carbar_control"), ctx_, amal::remove,
                    stock_part_msg::audit_delete + code);
    tx.commit();
}

// Only asks and changes nothing; remove does not call it. The lookups are built anew for each
// call, and their order decides which use is reported when there are several.
std::optional<usage_hit> stock_part_store::chk_exist(const QString& code) {
    return find_first_use(c(), stock_part_usage_lookups(c()), code, ctx_.company);
}

// The code comes first in each pair and is trimmed, as is the warehouse code of a place in load,
// so the two can be compared directly.
std::vector<std::pair<QString, QString>> stock_part_store::warehouses() {
    db::connection& cn = c();
    db::row_set rows = cn.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                                    .arg(q(cn, "serial"), q(cn, "name"), q(cn, "stock_stock"), q(cn, "company")),
                                {ctx_.company});
    std::vector<std::pair<QString, QString>> out;
    for (int i = 0; i < rows.record_count(); ++i)
        out.emplace_back(rows.value_at(i, 0).toString().trimmed(), rows.value_at(i, 1).toString().trimmed());
    return out;
}

// An unknown code and an item with a blank name both give an empty string; code_exists tells them
// apart.
QString stock_part_store::item_name(const QString& code) {
    db::connection& cn = c();
    return cn
        .scalar(cn.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                   .arg(q(cn, "name"), cn.sql().quote(t_part), q(cn, "company"), q(cn, "number")),
                               1),
                {ctx_.company, code.trimmed()})
        .toString()
        .trimmed();
}

// The table is looked for first, so a database without carbar gives "no right" instead of a
// database error. LOWER makes the prefix test independent of letter case, but the right is
// returned as it is stored.
QString stock_part_store::base_data_right(const QString& right_text) {
    db::connection& cn = c();
    if (!cn.table_exists(QStringLiteral("carbar"))) return {};
    return cn
        .scalar(cn.sql().limit(db::named(cn,
                                         u"SELECT {menu_ability} FROM {carbar} WHERE {company} = ? AND {serial} = ? AND "
                                         u"{name_ability} = ? AND LOWER({menu_ability}) LIKE 'menu_stock%'"),
                               1),
                {ctx_.company, ctx_.user_serial, right_text})
        .toString()
        .trimmed();
}

qint64 stock_part_store::create_mix(const std::vector<QString>& codes) {
    ctx_.rights.require(QStringLiteral("MENU_STOCK_UPDATEABLE"));
    db::connection& cn = c();
    db::transaction tx(cn);
    const qint64 serial = db::next_serial(cn, {QStringLiteral("stock_part_mix"), ctx_.company});
    int radif = 0;
    for (const QString& code : codes) {
        cn.exec(
            db::named(
                cn,
                u"INSERT INTO {stock_part_mix} ({serial}, {name}, {part}, {company}, {radif}) VALUES (?, ?, ?, ?, ?)"),
            {serial, QStringLiteral("مجموعه کالاي نمونه"), code.trimmed(), ctx_.company, ++radif});
    }
    tx.commit();
    return serial;
}

}  // namespace masterdata
