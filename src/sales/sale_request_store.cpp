/*
 * Keeps one company's sale requests, each a header row in `sale_request` with its lines in
 * `sale_request_radif`, and turns finalised ones into pro-formas. Loading hands out the request
 * with an identity; save, delete, mark and picture calls take that identity back to see whether
 * the row still stands as it was shown. Saving tests the screen's data first, then opens a
 * transaction, locks the serials, reads the stored state again and writes header, lines and audit
 * entry before one commit. Save and delete return a refusal inside their outcome, while the other
 * writers let it reach the caller.
 */
#include "sales/sale_request_store.h"

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "documents/document_pictures.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_request_rules.h"
#include "sales/sale_request_texts.h"
#include "sales/sale_settings.h"

#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

namespace texts = request_texts;

// Table, column and right names are plain ASCII here, so Latin-1 decoding is exact. Persian text
// has to come from u"" literals instead.
QString n(const char* name) {
    return QString::fromLatin1(name);
}

// True for a null string, an empty one and one of white space alone, so callers need no separate
// null test.
bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// A trimmed text that binds as text even when empty (a null string would bind as NULL).
QVariant text(const QString& v) {
    const QString t = v.trimmed();
    return t.isNull() ? u""_s : t;
}

// A blank date becomes empty_date(), the same marker check() treats as no date. Any other value
// passes through as it stands, not trimmed.
QString date_text(const QString& v) {
    return blank(v) ? empty_date() : v;
}

const documents::document_kind& kind() {
    return sale_request_document_kind();
}

// A person's full name as the screens show it: family, name and title joined with single blanks.
QString full_name(const QString& family, const QString& name, const QString& laghab) {
    QStringList parts;
    // Blank parts are left out before the join, so "A", "", "C" gives "A C" with a single blank
    // between them.
    for (const QString& p : {family, name, laghab})
        if (!blank(p)) parts << p.trimmed();
    return parts.join(QLatin1Char(' '));
}

// The settings the request screens read of the company's `sale_setup` row.
struct request_setup {
    // These defaults hold when the company has no `sale_setup` row: numbering starts at 1 and the
    // control marks lock nothing.
    qint64 request_number = 1, control_green = 0, add_new_date = 1;
};

request_setup read_setup(db::connection& c, int company) {
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(
        db::named(d, u"SELECT {request_number}, {control_green}, {add_new_date} FROM {sale_setup} WHERE {company} = ?"),
        {company});
    request_setup s;
    if (r.empty()) return s;
    // NULL becomes 1 here, but a stored 0 stays 0; save() raises it to at least 1 when it picks
    // the first serial.
    s.request_number = r.value_at(0, 0).isNull() ? 1 : r.value_at(0, 0).toLongLong();
    // A NULL reads as 0. The checks compare with 1, so any other value leaves the control marks
    // without effect on saving and deleting.
    s.control_green = r.value_at(0, 1).toLongLong();
    s.add_new_date = r.value_at(0, 2).isNull() ? 1 : r.value_at(0, 2).toLongLong();
    return s;
}

// The header columns that decide whether a request may be changed, read fresh from the database
// rather than taken from the screen. A missing row leaves the zeros, which look like an open
// request, so a caller that must tell the two apart tests `found`.
struct stored_state {
    bool found = false;
    qint64 final = 0, tayid = 0, control_red = 0, control_green = 0, factor = 0;
    QString stock, center_sale;
};

stored_state state_of(db::connection& c, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    const db::row_set r =
        c.query(d.limit(db::named(d,
                                  u"SELECT {final}, {tayid}, {control_red}, {control_green}, {factor}, {stock}, {center_sale} FROM "
                                  u"{sale_request} WHERE {company} = ? AND {serial} = ?"),
                        1),
                {company, serial});
    stored_state s;
    if (r.empty()) return s;
    s.found = true;
    // A NULL mark converts to 0 and so counts as not final, in line with the SQL conditions of
    // final_range() and finalise().
    s.final = r.value_at(0, 0).toLongLong();
    s.tayid = r.value_at(0, 1).toLongLong();
    s.control_red = r.value_at(0, 2).toLongLong();
    s.control_green = r.value_at(0, 3).toLongLong();
    s.factor = r.value_at(0, 4).toLongLong();
    // Trimmed because held_code() compares it with a trimmed screen code; stored padding would
    // make equal codes look different.
    s.stock = r.value_at(0, 5).toString().trimmed();
    s.center_sale = r.value_at(0, 6).toString().trimmed();
    return s;
}

bool item_exists(db::connection& c, int company, const QString& part) {
    const db::dialect& d = c.sql();
    return !c.query(d.limit(u"SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?"_s.arg(d.quote(n("stock_part")),
                                                                               d.quote(n("company")), d.quote(n("number"))),
                            1),
                    {company, part.trimmed()})
                .empty();
}

// The values of a written line, in the order of `line_columns` below.
db::binds line_values(const sale_request_line& l) {
    // The two discounts are added once and serve both derived columns: `sum_takhfif_row` gets the
    // sum and `sum_mandeh` the amount less that sum. An amount of 1000 with discounts of 50 and 30
    // stores 80 and 920.
    const core::money discounts = l.takhfif + l.takhfif_s;
    // Bound by position: a value added, dropped or moved here needs the same change in
    // `line_columns`, or the values land in the wrong columns. The keys are not part of the list;
    // write_lines() adds them in front or behind.
    return {l.part,           l.quantity.to_db(),          l.fee.to_db(),       l.amount.to_db(),
            l.takhfif_s.to_db(), l.takhfif.to_db(),        discounts.to_db(),   l.carton,
            text(l.description), (l.amount - discounts).to_db(), text(l.center), text(l.projeh),
            text(l.gharar),    date_text(l.expire_date),   date_text(l.tolid_date), text(l.lot_number)};
}

// The line columns the request screen owns; the approved quantity `quantity_ok` is not among them.
const char* const line_columns[] = {"part",   "quantity",   "fee",       "amount",      "takhfif_s",  "takhfif",
                                    "sum_takhfif_row", "carton", "description", "sum_mandeh", "center", "projeh",
                                    "gharar", "expire_date", "tolid_date", "lot_number"};

// Writes the header of a request that has no row yet. It starts unapproved, with `tayid` 0, an
// empty approval date and empty approver fields, whatever the screen holds. `final` is not in the
// column list and takes the column's default. A warehouse or centre code without a found name is
// stored empty, since there is no earlier row whose code could be kept.
void insert_header(db::connection& c, int company, qint64 serial, const sale_request& r, const QString& user_name) {
    const db::dialect& d = c.sql();
    c.exec(
        db::named(d,
                  u"INSERT INTO {sale_request} ({serial}, {person_save}, {date}, {attach}, {attach_ok}, {person}, "
                  u"{person_ok}, {person_sale}, {batel}, {tayid}, {tayid_date}, {company}, {vahead}, {tasvihe1}, "
                  u"{tasvihe2}, {tasvihe3}, {factor}, {control_red}, {control_green}, "
                  u"{stock}, {center_sale}) VALUES (?, ?, ?, ?, '', ?, '', ?, ?, 0, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?)"),
        {serial, text(user_name), date_text(r.date), text(r.attach), text(r.person), text(r.person_sale),
         r.batel ? 1 : 0, empty_date(), company, text(r.tasvihe1), text(r.tasvihe2), text(r.tasvihe3), r.factor,
         r.control_red ? 1 : 0, r.control_green ? 1 : 0, blank(r.stock_name) ? u""_s : text(r.stock),
         blank(r.center_name) ? u""_s : text(r.center_sale)});
}

// A stored request is written in place: only the columns the screen owns change, so the approval
// (`tayid`, its date, the approver's name and remark), the finalising user and whatever other
// programs keep on the row stay as they are.
// A code is stored when its name is held. A stored code whose warehouse or centre row is gone
// shows no name; left as loaded it is written back as it stands rather than dropped unseen.
QVariant held_code(const QString& code, const QString& name, const QString& stored) {
    // With "07" stored and no name found, a screen code of "07" is written back as "07", while
    // "08" or a blank code is written as empty text. With a name found, the screen's code is
    // stored whatever was there before.
    if (!blank(name)) return text(code);
    return text(!blank(code) && code.trimmed() == stored ? stored : QString());
}

// `now` has to be the row as read inside the saving transaction, because its warehouse and centre
// codes decide what held_code() keeps. `person_save` is overwritten and so names the user of the
// latest save.
void update_header(db::connection& c, int company, qint64 serial, const sale_request& r, const QString& user_name,
                   const stored_state& now) {
    const db::dialect& d = c.sql();
    c.exec(db::named(d,
                     u"UPDATE {sale_request} SET {person_save} = ?, {date} = ?, {attach} = ?, {person} = ?, "
                     u"{person_sale} = ?, {batel} = ?, {tasvihe1} = ?, {tasvihe2} = ?, {tasvihe3} = ?, {factor} = ?, "
                     u"{control_red} = ?, {control_green} = ?, {stock} = ?, {center_sale} = ? "
                     u"WHERE {company} = ? AND {serial} = ?"),
           {text(user_name), date_text(r.date), text(r.attach), text(r.person), text(r.person_sale), r.batel ? 1 : 0,
            text(r.tasvihe1), text(r.tasvihe2), text(r.tasvihe3), r.factor, r.control_red ? 1 : 0,
            r.control_green ? 1 : 0, held_code(r.stock, r.stock_name, now.stock),
            held_code(r.center_sale, r.center_name, now.center_sale), company, serial});
}

// The lines: a line still at its number with the same item is the same line and is updated in
// place, keeping its approved quantity and any column of other programs; a line whose item changed,
// a new line and a stored line no longer on the grid are deleted or inserted. A number stored twice
// (old data) is written again whole.
void write_lines(db::connection& c, int company, qint64 serial, const sale_request& r, bool stored) {
    const db::dialect& d = c.sql();
    // The column list of the insert and the SET list of the update are both built from
    // `line_columns`, so one set of values from line_values() fits either statement.
    QStringList names, marks, sets;
    for (const char* col : line_columns) {
        names << d.quote(n(col));
        marks << u"?"_s;
        sets << d.quote(n(col)) + u" = ?"_s;
    }
    std::map<qint64, std::pair<int, QString>> held;  // radif -> (rows, item)
    // For a new request `held` stays empty, so the loop below inserts all lines and the closing
    // clean-up has nothing to delete.
    if (stored) {
        const db::row_set rows =
            c.query(db::named(d, u"SELECT {radif}, {part} FROM {sale_request_radif} WHERE {company} = ? AND {serial} = ?"),
                    {company, serial});
        for (int k = 0; k < rows.record_count(); ++k) {
            auto& h = held[rows.value_at(k, 0).toLongLong()];
            // The count matters more than the item: with two rows under one number, `second` holds
            // just the last one read, and the test below refuses the in-place update for such a
            // number.
            ++h.first;
            h.second = rows.value_at(k, 1).toString().trimmed();
        }
    }
    // Shared by the delete and the update, so both bind company, serial and line number in this
    // order at their end. The insert names its keys in a different order.
    const QString where = db::named(d, u" WHERE {company} = ? AND {serial} = ? AND {radif} = ?");
    db::statement drop(c, db::named(d, u"DELETE FROM {sale_request_radif}") + where);
    db::statement update(c, db::named(d, u"UPDATE {sale_request_radif} SET ") + sets.join(u", "_s) + where);
    // An inserted line starts with an approved quantity of 0. This is also what happens to a line
    // whose item was changed, as the approval belonged to the old item.
    db::statement insert(c, db::named(d, u"INSERT INTO {sale_request_radif} ({serial}, {radif}, {company}, "
                                         u"{quantity_ok}, ") +
                                names.join(u", "_s) + u") VALUES (?, ?, ?, 0, "_s + marks.join(u", "_s) + u")"_s);
    std::set<qint64> written;
    for (const sale_request_line& l : written_request_lines(r.lines)) {
        written.insert(l.radif);
        db::binds v = line_values(l);
        const auto h = held.find(l.radif);
        // Both the number and the item must match, and the number must be stored once. An update
        // by number would otherwise write the same values into two rows.
        if (h != held.end() && h->second.first == 1 && h->second.second == l.part.trimmed()) {
            // The keys go behind the column values because the WHERE clause follows the SET list.
            v.insert(v.end(), {company, serial, l.radif});
            update.exec(v);
            continue;
        }
        // The delete goes by number, so it clears both rows of a number stored twice. It must run
        // before the insert, or it would remove the new row too.
        if (h != held.end()) drop.exec({company, serial, l.radif});
        // Here the keys go in front, as the insert names serial, line number and company before
        // the other columns; the 0 for `quantity_ok` is a literal and takes no value.
        v.insert(v.begin(), {serial, l.radif, company});
        insert.exec(v);
    }
    for (const auto& [radif, h] : held)
        if (!written.count(radif)) drop.exec({company, serial, radif});
}

}  // namespace

// Describes the request to the shared document functions: its tables, rights, log code and the
// rows that refer to its serial. It is built on the first call and lives until the program ends,
// so the reference may be kept. In `references`, `remove` rows go with the request while `unlink`
// rows stay. The automation kind is given as a number for `dabir_auto_arja` and as text for
// `dabir_inbox`.
const documents::document_kind& sale_request_document_kind() {
    using documents::serial_reference;
    using on_delete = serial_reference::on_delete;
    static const documents::document_kind k = [] {
        documents::document_kind d;
        d.name = n("sale_request");
        d.header_table = n("sale_request");
        d.lines_table = n("sale_request_radif");
        d.line_order_column = n("radif");
        // Needed for more than saving: finalising, issuing pro-formas and changing the picture ask
        // for the same right.
        d.update_right = n("MENU_SALE_UPDATEABLE");
        d.delete_right = n("MENU_SALE_DELETEABLE");
        d.audit_table = n("sale_carbar_control");
        // load() reads the request's history under this same code, so the two must stay equal for
        // logged actions to show up.
        d.action_log_code = request_action_log_kind;
        d.print_plan = n("sale_request");
        // Every row that carries a request serial, in the order a delete treats them.
        d.references = {
            {n("dabir_auto_arja"), n("daftar_num"), {{n("no"), request_automation_kind}}, on_delete::remove},
            {n("dabir_inbox"), n("sanad"), {{n("no"), QString::number(request_automation_kind)}}, on_delete::remove},
            {n("zavlin_sanad_save"), n("sanad"), {{n("no_sanad"), request_action_log_kind}}, on_delete::remove},
            {n("sale_request"), n("serial"), {}, on_delete::remove},
            {n("sale_request_radif"), n("serial"), {}, on_delete::remove},
            {n("pictures"), n("sanad"), {{n("no_sanad"), request_picture_kind}}, on_delete::remove},
            // Pro-formas stay; the one issued from the deleted request no longer names it.
            {n("sale_book"), n("request"), {{n("no_sanad"), sale_proforma_kind}}, on_delete::unlink},
        };
        return d;
    }();
    return k;
}

// The context must carry a connection that lives as long as the store, because the methods go
// straight through `*ctx_.conn`. A blank marketer or centre in the scope means no limit on that
// side.
sale_request_store::sale_request_store(sale_invoice_context ctx, documents::document_restrictions scope)
    : ctx_(std::move(ctx)), scope_(std::move(scope)) {}

documents::document_identity sale_request_store::identity(qint64 serial) {
    return documents::read_document_identity(*ctx_.conn, kind(), ctx_.company, serial);
}

// A result of 0 stands for a company without requests, which is how save() reads the same call.
qint64 sale_request_store::last_serial() {
    return documents::last_document_serial(*ctx_.conn, kind(), ctx_.company);
}

// ---- Loading ----

std::optional<loaded_request> sale_request_store::load(qint64 serial) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    const int company = ctx_.company;
    QString sql = u"SELECT * FROM %1 WHERE %2 = ? AND %3 = ?"_s.arg(q("sale_request"), q("company"), q("serial"));
    db::binds b{company, serial};
    // The scope is part of the query, so a request of another marketer or centre gives the same
    // empty result as a serial that does not exist.
    if (!blank(scope_.marketer)) {
        sql += u" AND %1 = ?"_s.arg(q("person_sale"));
        b.push_back(scope_.marketer.trimmed());
    }
    if (!blank(scope_.centre)) {
        sql += u" AND %1 = ?"_s.arg(q("center_sale"));
        b.push_back(scope_.centre.trimmed());
    }
    const db::row_set h = c.query(d.limit(sql, 1), b);
    if (h.empty()) return std::nullopt;
    loaded_request out;
    sale_request& r = out.request;
    // Values are fetched by column name, so the column order behind SELECT * does not matter. A
    // NULL reads as an empty string here and as 0 in the helper below.
    auto s = [&](const char* col) { return h.value_at(0, n(col)).toString(); };
    auto i = [&](const char* col) { return h.value_at(0, n(col)).toLongLong(); };
    r.company = company;
    r.serial = serial;
    r.date = s("date");
    r.person = s("person").trimmed();
    r.person_sale = s("person_sale").trimmed();
    r.center_sale = s("center_sale").trimmed();
    r.stock = s("stock").trimmed();
    r.attach = s("attach").trimmed();
    r.tasvihe1 = s("tasvihe1").trimmed();
    r.tasvihe2 = s("tasvihe2").trimmed();
    r.tasvihe3 = s("tasvihe3").trimmed();
    // Cancelled and approved count when the value is exactly 1, whereas the two control marks
    // below count for any value other than 0.
    r.batel = i("batel") == 1;
    r.tayid = i("tayid") == 1;
    r.final = i("final");
    r.person_ok = s("person_ok").trimmed();
    r.person_save = s("person_save").trimmed();
    r.control_red = i("control_red") != 0;
    r.control_green = i("control_green") != 0;
    r.factor = i("factor");

    // The names beside the codes.
    auto person = [&](const QString& code, QString& name, qint64* kind_out) {
        // With no code, or a code that has no `file_person` row, the name stays empty. The empty
        // name is the sign of an unknown person that check() and issue_proformas() go by; the code
        // itself is kept.
        if (code.isEmpty()) return;
        const db::row_set p = c.query(d.limit(db::named(d,
                                                        u"SELECT {family}, {name}, {laghab}, {no_person} FROM "
                                                        u"{file_person} WHERE {company} = ? AND {serial} = ?"),
                                              1),
                                      {company, code});
        if (p.empty()) return;
        name = full_name(p.value_at(0, 0).toString(), p.value_at(0, 1).toString(), p.value_at(0, 2).toString());
        if (kind_out) *kind_out = p.value_at(0, 3).toLongLong();
    };
    person(r.person, r.person_name, &r.no_person);
    person(r.person_sale, r.person_sale_name, &r.no_person_sale);
    // MAX gives one value even when no row or several rows match. Without a match it is NULL, the
    // name ends up empty, and held_code() later relies on that.
    if (!r.stock.isEmpty())
        r.stock_name = c.scalar(u"SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = ?"_s.arg(q("name"), q("stock_stock"),
                                                                                      q("company"), q("serial")),
                                {company, r.stock})
                           .toString()
                           .trimmed();
    if (!r.center_sale.isEmpty())
        r.center_name = c.scalar(u"SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = ?"_s.arg(
                                     q("center_name"), q("center"), q("company"), q("center_code")),
                                 {company, r.center_sale})
                            .toString()
                            .trimmed();

    // The item name comes from a subquery rather than a join, so a line whose item is gone is
    // still loaded, with an empty name, and an item stored twice does not double the line.
    const db::row_set lines =
        c.query(db::named(d,
                          u"SELECT l.*, (SELECT MAX(p.{name}) FROM {stock_part} p WHERE p.{company} = l.{company} AND "
                          u"p.{number} = TRIM(l.{part})) AS part_name FROM {sale_request_radif} l "
                          u"WHERE l.{company} = ? AND l.{serial} = ? ORDER BY l.{radif}"),
                {company, serial});
    for (int k = 0; k < lines.record_count(); ++k) {
        auto v = [&](const char* col) { return lines.value_at(k, n(col)); };
        sale_request_line l;
        l.radif = v("radif").toLongLong();
        l.part = v("part").toString().trimmed();
        l.part_name = v("part_name").toString().trimmed();
        // A number that cannot be converted, NULL included if the conversion rejects it, becomes
        // zero instead of stopping the load. The other amounts of the line are treated alike.
        l.quantity = core::quantity::from_db(v("quantity")).value_or(core::quantity{});
        l.carton = v("carton").toLongLong();
        l.fee = core::quantity::from_db(v("fee")).value_or(core::quantity{});
        l.amount = core::money::from_db(v("amount")).value_or(core::money{});
        l.takhfif_s = core::money::from_db(v("takhfif_s")).value_or(core::money{});
        l.takhfif = core::money::from_db(v("takhfif")).value_or(core::money{});
        l.quantity_ok = core::quantity::from_db(v("quantity_ok")).value_or(core::quantity{});
        l.center = v("center").toString().trimmed();
        l.projeh = v("projeh").toString().trimmed();
        l.gharar = v("gharar").toString().trimmed();
        l.description = v("description").toString().trimmed();
        // Blank dates are turned into the empty date on reading as well as on writing, so the
        // screen and the rows use one form for no date.
        l.expire_date = date_text(v("expire_date").toString());
        l.tolid_date = date_text(v("tolid_date").toString());
        l.lot_number = v("lot_number").toString().trimmed();
        r.lines.push_back(l);
    }
    out.referrals = read_document_referrals(c, company, request_automation_kind, serial);
    out.history = read_document_history(c, company, request_action_log_kind, serial);
    // This is the identity the caller passes back to save(), remove(), write_mark() and the
    // picture calls.
    out.identity = documents::read_document_identity(c, kind(), company, serial);
    return out;
}

// ---- Checks before saving ----

void sale_request_store::check(const sale_request& r, bool new_request, core::money sum_final) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    // This goes by the screen's copy of the approval. save() looks at the stored one again once
    // the serials are locked, since it may have changed meanwhile.
    if (r.tayid) throw sale_check_refusal(texts::approved_no_save, {});
    if (!new_request && r.serial != 0 && state_of(c, company, r.serial).final == 1)
        throw sale_check_refusal(texts::final_no_save, {});
    // A final sum of exactly zero passes.
    if (sum_final < core::money()) throw sale_check_refusal(texts::negative_final, {});
    // Either mark blocks the save, but just for companies whose setup has `control_green` at 1.
    if (read_setup(c, company).control_green == 1 && (r.control_green || r.control_red))
        throw sale_check_refusal(texts::controlled_no_save, {});
    // The name is tested rather than the code, so a code whose person no longer exists is refused
    // like an empty one. The agent and centre tests below work the same way.
    if (blank(r.person_name)) throw sale_check_refusal(texts::no_person, n("person_list"));
    if (blank(r.date) || r.date == empty_date()) throw sale_check_refusal(texts::no_date, n("MDATE"));
    if (!blank(scope_.marketer) && blank(r.person_sale_name))
        throw sale_check_refusal(texts::no_agent, n("person_sale_list"));
    // A user bound to one selling centre saves only requests of that centre.
    if (!blank(scope_.centre) && (blank(r.center_name) || r.center_sale.trimmed() != scope_.centre.trimmed()))
        throw sale_check_refusal(texts::no_center, n("center_list"));
    bool any = false;
    for (int i = 0; i < int(r.lines.size()); ++i) {
        const sale_request_line& l = r.lines[size_t(i)];
        // A row without an item is passed over with no checks and does not count as content; a
        // grid of such rows alone ends in the refusal after the loop.
        if (blank(l.part)) continue;
        any = true;
        // The message counts rows from 1, blank ones included, while the refusal carries the index
        // from 0. An error in the second row says 2 and passes 1.
        const QString where = texts::line_error + QString::number(i + 1) + u"\r"_s;
        if (!item_exists(c, company, l.part)) throw sale_check_refusal(where + texts::bad_item, n("SSDBGrid1"), i);
        if (l.quantity.is_zero()) throw sale_check_refusal(where + texts::no_quantity, n("SSDBGrid1"), i);
    }
    if (!any) throw sale_check_refusal(texts::no_item, {});
}

// ---- Saving ----

request_save_outcome sale_request_store::save(const request_save_request& asked, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    // A document moved down by the delete of an earlier one is saved where it stands now.
    request_save_request request = asked;
    // Done before anything else, because both the test for a vanished request and the serial
    // written to below come from `loaded`.
    request.loaded = documents::follow_moves(c, kind(), company, asked.loaded);
    request_save_outcome out;
    try {
        ctx_.rights.require(kind().update_right);
        // A copy, since the pro-forma link in it may be replaced further down.
        sale_request r = request.request;
        if (ctx_.no_linked_changes && r.factor != 0)
            throw refusal(texts::proforma_linked_save + u"\r\r"_s + texts::no_right);
        // Runs before the transaction is opened, so a request with plain input errors is turned
        // away without locking the serials.
        check(r, request.new_request, request.sum_final);
        bool is_new = request.new_request;
        const request_setup setup = read_setup(c, company);
        // Goes round a second time just when the request turned out to be gone and the user agreed
        // to save it as new. `is_new` is then set, so that pass cannot reach the question again.
        for (;;) {
            db::transaction tx(c);
            // Must come before the last serial is read; otherwise two users saving at once could
            // both work out the same next number.
            documents::lock_document_serials(c, kind(), company);
            qint64 serial = 0;
            stored_state now;
            // The pro-forma link is written from the screen only by a user who may change links;
            // anyone else's save keeps it as stored (none on a new request).
            const bool may_link = ctx_.rights.holds(n("MENU_SALE_ARTABAT_UPDATEABLE"));
            if (is_new) {
                const qint64 last = documents::last_document_serial(c, kind(), company);
                // The number from the setup counts for the very first request alone. With 41 as
                // the last serial the new one is 42; with no requests and a setup of 500 it is
                // 500, and a setup of 0 gives 1.
                serial = last != 0 ? last + 1 : std::max<qint64>(1, setup.request_number);
                if (!may_link) r.factor = 0;
            } else if (documents::gone_unless_changed(c, kind(), company, request.loaded)) {
                // The transaction ends before the question is put, so it is not held open while
                // the user decides.
                tx.rollback();
                // A "no", or no way to ask, returns an outcome with neither a serial nor a
                // refusal, so the caller sees that nothing was saved and nothing needs reporting
                // as an error.
                if (!ask || !ask(texts::deleted_by_others)) return out;
                is_new = true;
                continue;
            } else {
                // Taken from `loaded`, which may have followed a renumbering, and not from the
                // serial inside the screen's request.
                serial = request.loaded.serial;
                // Approved or made final by someone else since it was shown: not written over.
                now = state_of(c, company, serial);
                if (now.tayid == 1) throw refusal(texts::approved_no_save);
                if (now.final == 1) throw refusal(texts::final_no_save);
                if (!may_link) r.factor = now.factor;
            }
            if (is_new)
                insert_header(c, company, serial, r, ctx_.user_name);
            else
                update_header(c, company, serial, r, ctx_.user_name, now);
            write_lines(c, company, serial, r, !is_new);
            const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
            // Recorded before the commit, so the request and its audit entry are stored together
            // or not at all. The identity returned is the one to use for the next save.
            out.identity = documents::record_document_save(c, kind(), who, serial, is_new,
                                                           texts::audit_request + documents::audit_number(serial));
            tx.commit();
            out.serial = serial;
            return out;
        }
    } catch (const refusal& x) {
        // A fresh outcome is returned so that an identity already put in `out` does not go out
        // with a refusal.
        request_save_outcome refused;
        refused.refused = x;
        return refused;
    }
}

// ---- Deleting ----

delete_outcome sale_request_store::remove(const request_delete_request& request, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const qint64 serial = request.loaded.serial;
    delete_outcome out;
    // Serial 0 is a request that was not stored yet, so there is nothing to delete and no question
    // to ask.
    if (serial == 0) return out;
    try {
        ctx_.rights.require(kind().delete_right);
        if (ctx_.no_linked_changes && request.factor != 0)
            throw refusal(texts::proforma_linked_delete + u"\r\r"_s + texts::no_right);
        // Approval and control marks come from the caller's copy, while the final mark is read
        // from the database. The identity test below then makes sure that the stored request is
        // still the one shown.
        if (request.tayid) throw refusal(texts::approved_no_delete);
        if (state_of(c, company, serial).final == 1) throw refusal(texts::final_no_delete);
        if (read_setup(c, company).control_green == 1 && (request.control_green || request.control_red))
            throw refusal(texts::controlled_no_delete);
        // Asked before the transaction starts. Without a callback nothing is deleted, as if the
        // user had said no.
        if (!ask || !ask(texts::delete_question)) return out;

        db::transaction tx(c);
        documents::lock_document_serials(c, kind(), company);
        // Stricter than saving: a request that was moved or changed is not followed to its new
        // place but refused, and the user has to look at it again.
        if (!documents::identity_holds(c, kind(), company, request.loaded)) throw refusal(texts::changed_by_others);
        // Closes the gap in the numbering, which is why the serial lock is needed and why the
        // deleted serial may belong to another request afterwards.
        documents::delete_with_renumbering(c, kind(), company, serial);
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        documents::write_document_audit(c, kind(), who, documents::amal::remove,
                                        texts::audit_deleted + documents::audit_number(serial));
        tx.commit();
        out.deleted = true;
        // The request that took the number (the first after it within the user's scope), else the
        // last one.
        const db::dialect& d = c.sql();
        // The same limits as in load(), so the serial proposed here is one this user can open.
        QString within = u"%1 = ?"_s.arg(d.quote(n("company")));
        db::binds b{company};
        if (!blank(scope_.marketer)) {
            within += u" AND %1 = ?"_s.arg(d.quote(n("person_sale")));
            b.push_back(scope_.marketer.trimmed());
        }
        if (!blank(scope_.centre)) {
            within += u" AND %1 = ?"_s.arg(d.quote(n("center_sale")));
            b.push_back(scope_.centre.trimmed());
        }
        const QString serial_col = d.quote(n("serial")), table = d.quote(n("sale_request"));
        db::binds after = b;
        after.push_back(serial);
        // With requests 1 to 8 and 5 deleted, the old 6 now has number 5 and is found here. With 8
        // deleted nothing lies at or above it, and the highest left, 7, is shown. If none is left,
        // MAX is NULL and the result is 0.
        const QVariant next =
            c.scalar(u"SELECT MIN(%1) FROM %2 WHERE %3 AND %1 >= ?"_s.arg(serial_col, table, within), after);
        out.show_serial = !next.isNull() && next.toLongLong() > 0
                              ? next.toLongLong()
                              : c.scalar(u"SELECT MAX(%1) FROM %2 WHERE %3"_s.arg(serial_col, table, within), b)
                                    .toLongLong();
        return out;
    } catch (const refusal& x) {
        out.refused = x;
        out.deleted = false;
        return out;
    }
}

// ---- Writes at once ----

void sale_request_store::write_mark(const documents::document_identity& loaded, control_mark mark, bool on) {
    if (loaded.serial == 0) return;
    // The right is looked up through the document kind of the sale invoice, not that of the
    // request, so requests and invoices share their mark rights.
    ctx_.rights.require(control_mark_right(sale_invoice_document_kind(), mark));
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    db::transaction t(c);
    if (!documents::identity_holds(c, kind(), ctx_.company, loaded)) throw refusal(texts::changed_by_others);
    c.exec(u"UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?"_s.arg(
               d.quote(n("sale_request")), d.quote(n(mark == control_mark::red ? "control_red" : "control_green")),
               d.quote(n("company")), d.quote(n("serial"))),
           {on ? 1 : 0, ctx_.company, loaded.serial});
    t.commit();
}

// The guard in front of picture changes: right, unchanged identity, then approval, final mark and
// control marks as stored now. The caller opens the transaction first, so that the test and the
// write that follows belong together.
void sale_request_store::check_writable(const documents::document_identity& loaded) {
    ctx_.rights.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    if (!documents::identity_holds(c, kind(), ctx_.company, loaded)) throw refusal(texts::changed_by_others);
    const stored_state s = state_of(c, ctx_.company, loaded.serial);
    if (s.tayid == 1) throw refusal(texts::approved_no_save);
    if (s.final == 1) throw refusal(texts::final_no_save);
    // Uses the stored marks, where check() uses those on the screen, because a picture call
    // carries no request data.
    if (read_setup(c, ctx_.company).control_green == 1 && (s.control_red != 0 || s.control_green != 0))
        throw refusal(texts::controlled_no_save);
}

// Replaces the picture at once, apart from save(). A request without a serial has nothing to
// attach it to, so the call does nothing.
void sale_request_store::save_picture(const documents::document_identity& loaded, const QByteArray& image) {
    if (loaded.serial == 0) return;
    db::transaction t(*ctx_.conn);
    check_writable(loaded);
    documents::replace_document_picture(*ctx_.conn, ctx_.company, request_picture_kind, loaded.serial, image);
    t.commit();
}

// Runs the guard without writing; returning normally means that a picture change would be allowed
// at this moment. There is nothing to commit.
void sale_request_store::check_picture_writable(const documents::document_identity& loaded) {
    db::transaction t(*ctx_.conn);
    check_writable(loaded);
}

// An empty image stands for no picture, so deleting passes through the same guard and transaction
// as replacing.
void sale_request_store::delete_picture(const documents::document_identity& loaded) {
    save_picture(loaded, QByteArray());
}

std::optional<QByteArray> sale_request_store::picture(qint64 serial) {
    return documents::read_document_picture(*ctx_.conn, ctx_.company, request_picture_kind, serial);
}

// ---- Issuing pro-formas ----

std::vector<qint64> sale_request_store::issue_proformas(const std::vector<qint64>& serials, const ask_user& confirm) {
    // Writing pro-formas, like finalising requests, needs the right to change sales documents.
    ctx_.rights.require(kind().update_right);
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    if (serials.empty()) throw refusal(texts::nothing_found);
    // The whole selection is tested before the question and before any write, so one cancelled or
    // open request refuses the batch and names its serial.
    for (qint64 s : serials) {
        const stored_state st = state_of(c, company, s);
        const db::dialect& d = c.sql();
        // MAX turns a missing row into NULL and so into 0; the `found` test after it is what
        // catches a serial that does not exist.
        const qint64 batel = c.scalar(u"SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = ?"_s.arg(
                                          d.quote(n("batel")), d.quote(n("sale_request")), d.quote(n("company")),
                                          d.quote(n("serial"))),
                                      {company, s})
                                 .toLongLong();
        if (batel == 1) throw refusal(texts::cancelled_request + QString::number(s));
        if (!st.found || st.final != 1) throw refusal(texts::unfinal_request + QString::number(s));
    }
    // Unlike in remove(), a missing callback here means go ahead. A "no" returns an empty list.
    if (confirm && !confirm(texts::issue_question)) return {};

    std::vector<qint64> issued;
    db::transaction tx(c);
    const documents::document_kind& proformas = sale_proforma_document_kind();
    // Locks the numbering of the pro-formas, not of the requests, because that is where new
    // serials are given out.
    documents::lock_document_serials(c, proformas, company);
    // Numbered after the company's last pro-forma (from 1 when it has none).
    qint64 next = documents::last_document_serial(c, proformas, company) + 1;
    const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
    // Built without the user's limits; otherwise load() would find nothing for a chosen request of
    // another marketer or centre.
    sale_request_store unscoped(ctx_);
    for (qint64 s : serials) {
        const auto loaded = unscoped.load(s);
        // Reached when the request vanished after the tests above. The throw skips the commit,
        // which covers the pro-formas already written in this run as well.
        if (!loaded) throw refusal(texts::unfinal_request + QString::number(s));
        const sale_request& r = loaded->request;
        sale_proforma p;
        sale_invoice& h = p.document;
        h.date = r.date;
        h.attach = r.attach;
        // A person or agent whose name was not found is left off the pro-forma, while the
        // warehouse and centre codes are carried over as they stand.
        h.person = blank(r.person_name) ? QString() : r.person;
        h.person_sale = blank(r.person_sale_name) ? QString() : r.person_sale;
        h.stock = r.stock;
        h.center = r.center_sale;
        h.person_save = ctx_.user_name.trimmed();
        h.date_distribute = empty_date();
        // One half of the link: the pro-forma names its request here, and the request's `factor`
        // receives the pro-forma's serial below.
        p.request = s;
        p.terms.no_pish = r.tasvihe1;
        p.terms.date_pish = r.tasvihe2;
        p.terms.place_pish = r.tasvihe3;
        for (const sale_request_line& l : written_request_lines(r.lines)) {
            sale_invoice_line w;
            w.radif = l.radif;
            w.part = l.part;
            w.expire_date = date_text(l.expire_date);
            w.tolid_date = date_text(l.tolid_date);
            w.lot_number = l.lot_number;
            // The request counts cartons as a whole number and the pro-forma line holds a
            // quantity; a count that cannot be converted becomes zero.
            w.carton = core::quantity::from_whole(l.carton).value_or(core::quantity{});
            // The requested quantity is carried over, not the approved one in `quantity_ok`.
            w.quantity = l.quantity;
            w.fee = l.fee;
            w.amount = l.amount;
            w.takhfif_s = l.takhfif_s;
            w.takhfif = l.takhfif;
            w.description = l.description.trimmed();
            w.center = l.center;
            w.projeh = l.projeh;
            w.gharar = l.gharar;
            h.lines.push_back(w);
        }
        // Counted on in memory under the lock: with 30 as the last pro-forma, three requests get
        // 31, 32 and 33 in the order they were passed.
        const qint64 serial = next++;
        insert_issued_proforma(c, company, serial, p);
        // The action is logged against the new pro-forma, while the audit entry after it is filed
        // under the request's kind and names both numbers.
        documents::log_document_action(c, proformas, who, serial, u"انتقال"_s);
        documents::write_document_audit(c, kind(), who, u"صدور"_s,
                                        texts::issue_audit_proforma + documents::audit_number(serial) +
                                            texts::issue_audit_request + documents::audit_number(s));
        const db::dialect& d = c.sql();
        // Overwrites the earlier link, so a request issued more than once points to its latest
        // pro-forma.
        c.exec(u"UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?"_s.arg(d.quote(n("sale_request")), d.quote(n("factor")),
                                                                   d.quote(n("company")), d.quote(n("serial"))),
               {serial, company, s});
        issued.push_back(serial);
    }
    // One commit for the whole batch: either all chosen requests get their pro-forma or none does.
    tx.commit();
    return issued;
}

// ---- Batch finalisation ----

request_final_range sale_request_store::final_range() {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    // A request not final is one whose `final` is not 1, an empty (NULL) mark included, as the
    // finalisation counts it.
    auto newest = [&](const char* agg, bool final) {
        const QString final_col = d.quote(n("final"));
        // In SQL a comparison of NULL with 1 is not true, so `<> 1` alone would miss the requests
        // with an empty mark.
        const QString which = final ? u"%1 = 1"_s.arg(final_col) : u"(%1 IS NULL OR %1 <> 1)"_s.arg(final_col);
        const QVariant v = c.scalar(u"SELECT %1(%2) FROM %3 WHERE %4 = ? AND %5"_s.arg(
                                        n(agg), d.quote(n("date")), d.quote(n("sale_request")), d.quote(n("company")),
                                        which),
                                    {ctx_.company});
        return v.isNull() || blank(v.toString()) ? QString() : v.toString();
    };
    request_final_range r;
    const QString last_final = newest("MAX", true);
    const QString newest_open = newest("MAX", false);
    // Once something has been finalised, the proposed range starts at the newest final date, that
    // day included, and runs to the newest open request. With none open, the end is the empty
    // date.
    if (!last_final.isEmpty()) {
        r.last_final = r.from = last_final;
        r.to = newest_open.isEmpty() ? empty_date() : newest_open;
    } else if (!newest_open.isEmpty()) {
        // Nothing is final yet, so the range covers all open requests from the oldest date to the
        // newest.
        r.last_final = empty_date();
        r.from = newest("MIN", false);
        r.to = newest_open;
    } else {
        r.last_final = r.from = r.to = empty_date();
    }
    return r;
}

void sale_request_store::finalise(const QString& from, const QString& to) {
    ctx_.rights.require(kind().update_right);
    // Dates are compared as text here and by the query below, so both ends must have the stored
    // form, and that form must sort by year, month and day. Equal ends are allowed and cover a
    // single day.
    if (from > to) throw refusal(texts::range_reversed + u"\r\r"_s + texts::please_correct, n("text4"));
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    db::transaction tx(c);
    // The open requests are listed before the update, because afterwards they could not be told
    // from those that were final already. They are the ones that get an action log entry.
    const db::row_set open =
        c.query(db::named(d,
                          u"SELECT {serial} FROM {sale_request} WHERE {company} = ? AND {date} >= ? AND {date} <= ? "
                          u"AND ({final} IS NULL OR {final} <> 1) ORDER BY {serial}"),
                {company, from, to});
    const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
    for (int i = 0; i < open.record_count(); ++i)
        documents::log_document_action(c, kind(), who, open.value_at(i, 0).toLongLong(), u"قطعي"_s);
    c.exec(db::named(d,
                     u"UPDATE {sale_request} SET {final} = 1, {person_ok} = ? WHERE {company} = ? AND {date} >= ? AND "
                     u"{date} <= ?"),
           {text(ctx_.user_name), company, from, to});
    // One audit entry stands for the whole range, beside the log entries per request, and it is
    // written even when no request was open.
    documents::write_document_audit(c, kind(), who, u"قطعي نمودن"_s,
                                    texts::final_audit_from + from + texts::final_audit_to + to);
    tx.commit();
}

// Proposes the date for a new request: today when the setup says 2, otherwise the newest date
// among the company's requests. A missing setup row or a NULL falls under the second case.
QString sale_request_store::new_request_date(const QString& today) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const db::row_set r =
        c.query(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(d.quote(n("add_new_date")), d.quote(n("sale_setup")),
                                                        d.quote(n("company"))),
                {ctx_.company});
    if (!r.empty() && r.value_at(0, 0).toLongLong() == 2) return today;
    const QVariant newest =
        c.scalar(u"SELECT MAX(%1) FROM %2 WHERE %3 = ?"_s.arg(d.quote(n("date")), d.quote(n("sale_request")),
                                                             d.quote(n("company"))),
                 {ctx_.company});
    // For a company without requests this is the empty date, which check() refuses, so the user
    // has to enter a date before the first save.
    return newest.isNull() || blank(newest.toString()) ? empty_date() : newest.toString();
}

}  // namespace sales
