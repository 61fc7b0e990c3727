/*
 * Loads, checks, stores, deletes and marks purchase quotations, which share the tables of other
 * documents under their own kind value and keep their terms in a table of their own. The identity
 * read with a document is handed back on each change and compared with the stored row, so a change
 * never lands on a document that has since been replaced or moved. Saving runs the checks, then
 * writes header, terms, additions, lines and audit entry in one transaction under the serial lock.
 * Save and remove turn a refusal into their outcome, while write_mark lets it reach the caller.
 */
#include "purchase/kharid_pish_store.h"

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "purchase/kharid_invoice_rules.h"
#include "purchase/kharid_invoice_texts.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_maps.h"
#include "purchase/kharid_invoice_queries.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_invoice_rules.h"

namespace purchase {

namespace {

using masterdata::base_data::kharid_settings;
using masterdata::base_data::kharid_settings_store;

// For table, column and right names in plain ASCII only; Persian text would be garbled by the
// Latin-1 conversion and goes through QStringLiteral.
QString n(const char* name) {
    return QString::fromLatin1(name);
}

// A field holding only spaces counts as empty, so the checks and the writing helpers agree on what
// was filled in.
bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

const documents::document_kind& kind() {
    return kharid_pish_document_kind();
}

// Not the same as texts::tail: this one opens with dots, which set it off from the cause put
// before it.
const QString tail = QStringLiteral(" ....  ثبت امكان پذير نيست ");
// Serves inserts and updates alike; the action written beside it in the audit entry tells them
// apart.
const QString audit_saved = QStringLiteral("پيش فاكتور خريد به سريال  ");
const QString audit_deleted = QStringLiteral(" پيش فاكتور خريد به سريال ");
const QString audit_mark = QStringLiteral("پيش فاكتور خريد به  شماره ");
// Final answer in remove and write_mark, whereas save asks whether to store the data as a new
// document.
const QString changed_by_others = QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است .");

// Describes one column that holds a document's serial. The where pairs narrow a shared table to
// the rows of one kind; an empty list means the whole table belongs to it.
documents::serial_reference reference(const char* table, const char* column,
                                      std::vector<std::pair<QString, QVariant>> where) {
    documents::serial_reference r;
    r.table = n(table);
    r.column = n(column);
    r.where = std::move(where);
    return r;
}

// MAX returns a row even when the document is gone; its null reads as 0, so a missing document
// counts as not final and the later identity check reports it.
bool is_final(db::connection& c, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    return c.scalar(
                db::named(
                    d, u"SELECT MAX({final}) FROM {sale_book} WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?"),
                {company, kharid_pish_kind, serial})
               .toLongLong() == 1;
}

// The header as a quotation writes it: the screen's columns, every other one empty.
sales::sale_invoice written_header(const sales::sale_invoice& h, const QString& user_name) {
    sales::sale_invoice w;
    w.company = h.company;
    w.serial = h.serial;
    w.factor = h.factor.trimmed();
    w.date = h.date;
    w.attach = h.attach.trimmed();
    // A code is kept only with its name, so a code left behind by a cleared name is stored as "0".
    // The checks already refuse a blank person_name, so during a save this matters for
    // person_sale.
    w.person = blank(h.person_name) ? QStringLiteral("0") : h.person.trimmed();
    w.person_sale = blank(h.person_sale_name) ? QStringLiteral("0") : h.person_sale.trimmed();
    w.batel = h.batel;
    // Saving never makes a quotation final; one that is already final was refused before this
    // point.
    w.final = 0;
    w.person_save = user_name;
    w.sum_amount = h.sum_amount;
    w.sum_amount_f = h.sum_amount_f;
    w.station = h.station.trimmed();
    // Reaches the table only on insert, because the column is not among those the update writes.
    w.date_distribute = empty_date();
    w.control_green = h.control_green;
    w.control_red = h.control_red;
    return w;
}

// The lines as a quotation stores them: request, contract, letter and attribute columns are not
// kept; production date and lot empty; the currency amount and rate whole.
std::vector<kharid_line> written_lines(const std::vector<kharid_line>& lines) {
    std::vector<kharid_line> out;
    for (const kharid_line& l : lines) {
        if (blank(l.part)) continue;
        kharid_line o;
        o.radif = l.radif;
        o.part = l.part.trimmed();
        o.expire_date = blank(l.expire_date) ? empty_date() : l.expire_date;
        o.tolid_date = empty_date();
        // The second argument is the number of decimals: a currency amount of 12.3 is stored as
        // 12, a carton count of 1.52 as 1.5, and a quantity of 2.341 as 2.34.
        o.dollar = rounded(l.dollar, 0);
        o.no_dollar = l.no_dollar;
        o.carton = rounded(l.carton, 1);
        o.quantity = rounded(l.quantity, 2);
        o.fee = rounded(l.fee, 2);
        // Taken over as entered, not recalculated from the rounded quantity and fee.
        o.amount = l.amount;
        o.dollar_convert = l.dollar_convert;
        o.center = l.center.trimmed();
        o.projeh = l.projeh.trimmed();
        o.description = l.description.trimmed();
        out.push_back(o);
    }
    return out;
}

}  // namespace

const documents::document_kind& kharid_pish_document_kind() {
    // Built once on first use and kept for the life of the program, so references and pointers to
    // it stay valid.
    static const documents::document_kind k = [] {
        documents::document_kind d;
        d.name = n("kharid_pish");
        d.header_table = n("sale_book");
        d.lines_table = n("sale_book_radif");
        d.kind_column = n("no_sanad");
        d.kind_value = kharid_pish_kind;
        d.line_order_column = n("radif");
        d.update_right = n("MENU_KHARID_UPDATEABLE");
        d.delete_right = n("MENU_KHARID_DELETEABLE");
        d.audit_table = n("kharid_carbar_control");
        d.print_plan = n("kharid_sanad_pish");
        // The columns in which a quotation's serial appears, whatever they are called: factor in
        // the additions table and sanad in the pictures. A new table keyed by this serial needs an
        // entry, otherwise code that works from the kind, such as the renumbering delete, does not
        // know of it.
        d.references = {
            reference("sale_book", "serial", {{n("no_sanad"), kharid_pish_kind}}),
            reference("sale_book_radif", "serial", {{n("no_sanad"), kharid_pish_kind}}),
            reference("sale_sanad_add_menus", "factor", {{n("no_sanad"), kharid_pish_kind}}),
            // The terms table has no kind column: its rows are the quotations' alone.
            reference("kharid_pish_add", "serial", {}),
            reference("pictures", "sanad", {{n("no_sanad"), kharid_pish_picture_kind}}),
            reference("pictures", "sanad", {{n("no_sanad"), kharid_pish_request_picture_kind}}),
        };
        return d;
    }();
    return k;
}

// The connection is held as a pointer and used without a null test, so it must be set and must
// outlive the store.
kharid_pish_store::kharid_pish_store(kharid_invoice_context ctx) : ctx_(std::move(ctx)) {}

// Loaded on first use and kept afterwards. Save replaces the kept copy before checking, so a
// switch changed in the meantime applies to it.
const kharid_settings& kharid_pish_store::settings() {
    if (!settings_) settings_ = kharid_settings_store::load(*ctx_.conn, ctx_.company);
    return *settings_;
}

// The value to keep with the loaded screen and pass back to save, remove or write_mark.
documents::document_identity kharid_pish_store::identity(qint64 serial) {
    return documents::read_document_identity(*ctx_.conn, kind(), ctx_.company, serial);
}

qint64 kharid_pish_store::last_serial() {
    return documents::last_document_serial(*ctx_.conn, kind(), ctx_.company);
}

QString kharid_pish_store::latest_date() {
    return latest_kharid_date(*ctx_.conn, ctx_.company, kharid_kinds{{kharid_pish_kind}, 0});
}

std::optional<loaded_kharid_pish> kharid_pish_store::load(qint64 serial) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    auto doc = load_kharid_document(c, ctx_.company, kind(), {kharid_pish_kind, 0, 0, 0}, serial);
    if (!doc) return std::nullopt;
    loaded_kharid_pish out;
    out.doc = std::move(*doc);
    // A centre or project stored as "0" shows empty.
    for (kharid_line& l : out.doc.invoice.lines)
        for (QString* code : {&l.center, &l.projeh})
            if (code->trimmed() == u"0") code->clear();
    const db::row_set t =
        c.query(d.limit(db::named(d,
                                  u"SELECT {no_pish}, {date_pish}, {place_pish}, {atabar_pish}, {money_pish} FROM "
                                  u"{kharid_pish_add} WHERE {company} = ? AND {serial} = ?"),
                        1),
                {ctx_.company, serial});
    // A quotation without a terms row still loads, with its terms left at their defaults; save
    // later creates the row.
    if (!t.empty()) {
        out.terms.no_pish = t.value_at(0, 0).toString().trimmed();
        out.terms.date_pish = t.value_at(0, 1).toString().trimmed();
        out.terms.place_pish = t.value_at(0, 2).toString().trimmed();
        // The validity is a fixed-width column: it comes back with its blanks, to its 50 characters.
        const QVariant atabar = t.value_at(0, 3);
        // Padding restores the column's width whether or not the database returned the blanks: a
        // text of 7 characters gets 43 behind it. Null stays empty, and save trims the blanks off
        // again.
        out.terms.atabar_pish = atabar.isNull() ? QString() : atabar.toString().leftJustified(50, QLatin1Char(' '));
        out.terms.money_pish = t.value_at(0, 4).toLongLong();
    }
    return out;
}

// When several quotations carry the same number, the lowest serial is returned. The number is
// trimmed as it is on saving, so surrounding blanks do not prevent a match.
std::optional<qint64> kharid_pish_store::serial_of_factor(const QString& factor) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(d.limit(db::named(d,
                                                    u"SELECT {serial} FROM {sale_book} WHERE {company} = ? AND "
                                                    u"{no_sanad} = ? AND {factor} = ? ORDER BY {serial}"),
                                          1),
                                  {ctx_.company, kharid_pish_kind, factor.trimmed()});
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 0).toLongLong();
}

// Stops at the first failure, header before lines, so the order decides which message the user
// sees. It writes nothing, which lets save run it before opening a transaction.
void kharid_pish_store::check(const kharid_pish_save_request& r) {
    const sales::sale_invoice& h = r.doc.header;
    if (blank(h.factor)) throw refusal(QStringLiteral(" شماره فاكتور وارد نشده است") + tail, n("mfactor"));
    // Blocks only when the company's switch is on and a mark is both set and locked by its own
    // flag: a green mark with green_locked false passes, whatever red_locked says.
    if (settings().control_green == 1 && ((h.control_green && r.green_locked) || (h.control_red && r.red_locked)))
        throw refusal(texts::controlled_no_save);
    // An unfilled date can arrive as the empty date, as blanks or as a mask holding only its
    // slashes, which trims to "/  /"; all three count as missing.
    if (h.date == empty_date() || blank(h.date) || h.date.trimmed() == QStringLiteral("/  /"))
        throw refusal(QStringLiteral(" تاريخ وارد نشده است") + tail, n("MDATE"));
    // The name is tested, not the code, because a code without a name would be stored as "0".
    if (blank(h.person_name)) throw refusal(QStringLiteral(" نام فروشنده وارد نشده است") + tail, n("person_list"));
    // A line with a quantity or an amount needs its item: the save stores only the lines with one.
    if (const std::optional<qint64> radif = sales::first_line_without_item(r.doc.lines))
        throw refusal(sales::line_without_item_text(*radif), n("SSDBGrid1"));
    // The codes are collected first so that one lookup serves all lines.
    QStringList codes;
    for (const kharid_line& l : r.doc.lines)
        if (!blank(l.part)) codes << l.part.trimmed();
    const auto items = sales::find_items(*ctx_.conn, ctx_.company, codes);
    for (const kharid_line& l : r.doc.lines) {
        if (blank(l.part)) continue;
        auto refuse = [&l](const QString& text) {
            throw sales::sale_check_refusal(texts::line_error + QString::number(l.radif) + QStringLiteral("\r") + text,
                                            n("SSDBGrid1"), int(l.radif) - 1);
        };
        if (items.find(l.part.trimmed()) == items.end()) refuse(texts::line_bad_item);
        if (l.quantity.is_zero()) refuse(QStringLiteral(" تعداد وارد نشده است . "));
        if (l.fee.is_zero()) refuse(QStringLiteral(" في كالا وارد نشده است . "));
        if (l.amount.is_zero()) refuse(QStringLiteral(" مبلغ  كالا وارد نشده است . "));
        // A line without a currency amount needs neither currency nor rate; with one it needs
        // both, and the currency is asked for first.
        if (!l.dollar.is_zero() && blank(l.no_dollar)) refuse(texts::line_no_currency);
        if (!l.dollar.is_zero() && l.dollar_convert == 0) refuse(texts::line_no_rate);
    }
    // Reached when no line has an item: the loop above then skipped them all, so a header alone
    // cannot be saved.
    if (codes.isEmpty()) throw refusal(QStringLiteral(" كالايي مشخص نشده است") + tail);
}

// Refusals come back in the outcome; other exceptions, such as a database failure, pass through to
// the caller.
kharid_save_outcome kharid_pish_store::save(const kharid_pish_save_request& asked, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    // A document moved down by the delete of an earlier one is saved where it stands now.
    kharid_pish_save_request request = asked;
    // If an earlier quotation was deleted after serial 8 was loaded, the same document now stands
    // at 7. Only the local copy is adjusted, so the caller's identity stays as it was.
    request.loaded = documents::follow_moves(c, kind(), company, asked.loaded);
    kharid_save_outcome out;
    try {
        // Whatever the screen enabled, only a user who may change purchase documents writes one.
        ctx_.rights.require(n("MENU_KHARID_UPDATEABLE"));
        settings_ = kharid_settings_store::load(c, company);
        check(request);
        bool is_new = request.new_pish;
        // Asked only for an existing document; a new one has no stored row that could be final.
        if (!is_new && is_final(c, company, request.loaded.serial)) throw refusal(texts::final_no_save);
        sales::sale_invoice h = request.doc.header;
        h.company = company;
        const std::vector<kharid_line> lines = written_lines(request.doc.lines);
        std::vector<sales::sale_invoice_addition> additions;
        // Additions without a name or with an exact amount of zero are not stored, so clearing one
        // of these on the screen removes it on the next save.
        for (const sales::sale_invoice_addition& a : h.additions)
            if (!blank(a.name) && !exact_amount(a).is_zero()) {
                sales::sale_invoice_addition s = a;
                s.serial = a.serial.trimmed();
                additions.push_back(s);
            }

        // Runs at most twice: the second round happens after the user agrees to store the data as
        // new, and then the branch that asks can no longer be taken.
        for (;;) {
            db::transaction tx(c);
            // Taken before the serial is chosen, so that two users saving at once cannot be given
            // the same next number.
            documents::lock_document_serials(c, kind(), company);
            qint64 serial = 0;
            if (is_new) {
                serial = documents::next_document_serial(c, kind(), company);
            } else if (documents::gone_unless_changed(c, kind(), company, request.loaded)) {
                // Ends the transaction before the question, so nobody waits on the serial lock
                // while the user decides.
                tx.rollback();
                // Without a way to ask, or on a no, the outcome goes back empty: nothing stored
                // and nothing refused.
                if (!ask || !ask(texts::deleted_by_others)) return out;
                is_new = true;
                continue;
            } else {
                serial = request.loaded.serial;
            }
            h.serial = serial;
            // Built inside the loop because the serial can differ between the two rounds.
            sales::sale_invoice w = written_header(h, ctx_.user_name);
            const kharid_pish_terms& t = request.terms;
            // The order has to match the terms columns in both inserts and in the update below,
            // since the values are bound by position.
            const db::binds terms{t.no_pish.trimmed(), t.date_pish.trimmed(), t.place_pish.trimmed(),
                                  t.atabar_pish.trimmed(), t.money_pish};
            if (is_new) {
                sales::sale_book_map().insert(c, w, {company, kharid_pish_kind});
                db::binds b{serial};
                b.insert(b.end(), terms.begin(), terms.end());
                b.push_back(company);
                c.exec(db::named(d,
                                 u"INSERT INTO {kharid_pish_add} ({serial}, {no_pish}, {date_pish}, {place_pish}, "
                                 u"{atabar_pish}, {money_pish}, {company}) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       b);
            } else {
                // The header in place: only the columns this screen owns change.
                const std::pair<const char*, QVariant> owned[] = {
                    {"factor", w.factor},           {"date", w.date},
                    {"attach", w.attach},           {"person", w.person},
                    {"person_sale", w.person_sale}, {"batel", w.batel ? 1 : 0},
                    {"final", 0},                   {"person_save", w.person_save},
                    {"sum_amount", w.sum_amount.to_db()}, {"sum_amount_f", w.sum_amount_f.to_db()},
                    {"station", w.station},         {"control_green", w.control_green ? 1 : 0},
                    {"control_red", w.control_red ? 1 : 0}};
                // Column list and values grow in the same pass, so each mark meets its own value;
                // company, kind and serial follow for the WHERE part.
                QStringList sets;
                db::binds b;
                for (const auto& [column, value] : owned) {
                    sets << d.quote(n(column)) + QStringLiteral(" = ?");
                    b.push_back(value);
                }
                b.push_back(company);
                b.push_back(kharid_pish_kind);
                b.push_back(serial);
                c.exec(
                    db::named(d, u"UPDATE {sale_book} SET %1 WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?")
                        .arg(sets.join(QStringLiteral(", "))),
                    b);
                // Old lines and additions are removed entirely and written anew below, so deleted
                // or reordered lines need no comparison. The pairs exist because the additions
                // keep the serial in factor.
                for (const auto& [table, column] :
                     {std::pair{n("sale_book_radif"), n("serial")}, std::pair{n("sale_sanad_add_menus"), n("factor")}})
                    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                               .arg(d.quote(table), d.quote(n("company")), d.quote(n("no_sanad")), d.quote(column)),
                           {company, kharid_pish_kind, serial});
                db::binds tb = terms;
                tb.push_back(company);
                tb.push_back(serial);
                const int updated = c.exec_count(
                    db::named(d,
                              u"UPDATE {kharid_pish_add} SET {no_pish} = ?, {date_pish} = ?, {place_pish} = ?, "
                              u"{atabar_pish} = ?, {money_pish} = ? WHERE {company} = ? AND {serial} = ?"),
                    tb);
                // No row was updated, so this quotation had no terms yet and they are inserted
                // instead.
                if (updated == 0) {
                    db::binds b{serial};
                    b.insert(b.end(), terms.begin(), terms.end());
                    b.push_back(company);
                    c.exec(db::named(d,
                                     u"INSERT INTO {kharid_pish_add} ({serial}, {no_pish}, {date_pish}, {place_pish}, "
                                     u"{atabar_pish}, {money_pish}, {company}) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           b);
                }
            }
            // Common to both paths: by now the serial has no additions or lines of its own, either
            // because it is new or because they were just deleted.
            sales::sale_sanad_add_menus_map().insert_all(c, additions, {company, kharid_pish_kind, serial});
            kharid_return_line_map().insert_all(c, lines, {company, kharid_pish_kind, serial, w.date});
            const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
            // Part of the same transaction, so there is no audit entry without the document and no
            // saved document without its entry.
            documents::write_document_audit(c, kind(), who, is_new ? documents::amal::insert : documents::amal::update,
                                            audit_saved + documents::audit_number(serial));
            // Read before the commit, so the identity describes what this save wrote and not a
            // change another user makes right afterwards.
            out.identity = documents::read_document_identity(c, kind(), company, serial);
            tx.commit();
            out.serial = serial;
            out.stored_as_new = is_new;
            return out;
        }
    } catch (const refusal& x) {
        // A fresh outcome, so nothing already filled into the other one is returned with a
        // refusal. Copying the exception keeps only its base part, which is why the line is
        // fetched from the original by the cast.
        kharid_save_outcome refused;
        refused.refused = x;
        if (const auto* line = dynamic_cast<const sales::sale_check_refusal*>(&x)) refused.refused_line = line->line() + 1;
        return refused;
    }
}

// Does not follow a moved document as save does: an identity that no longer holds is refused, so a
// delete hits exactly the quotation the user saw.
kharid_delete_outcome kharid_pish_store::remove(const kharid_delete_request& request, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const qint64 serial = request.loaded.serial;
    kharid_delete_outcome out;
    if (serial == 0) return out;
    try {
        ctx_.rights.require(n("MENU_KHARID_DELETEABLE"));
        // Final state and marks are tested before the question, so the user is not asked to
        // confirm a delete that would be refused anyway.
        if (is_final(c, company, serial)) throw refusal(texts::final_no_delete);
        if (settings().control_green == 1 && (request.control_green || request.control_red))
            throw refusal(texts::controlled_no_delete);
        // Asked before the transaction opens, so no lock is held meanwhile; a missing ask function
        // counts as a no.
        if (!ask || !ask(texts::delete_warning + texts::breaks + texts::delete_whole)) return out;
        db::transaction tx(c);
        documents::lock_document_serials(c, kind(), company);
        // Compared only once the lock is held, since another user may have deleted or moved the
        // document during the question.
        if (!documents::identity_holds(c, kind(), company, request.loaded)) throw refusal(changed_by_others);
        documents::delete_with_renumbering(c, kind(), company, serial);
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        documents::write_document_audit(c, kind(), who, documents::amal::remove, audit_deleted + documents::audit_number(serial));
        tx.commit();
        out.deleted = true;
        const qint64 last = last_serial();
        // Picks the document to show next. Deleting 5 of 9 leaves 8, and 5 is now the former 6;
        // deleting 9 leaves 8 as the last, so 8 is shown.
        out.show_serial = serial <= last ? serial : last;
        return out;
    } catch (const refusal& x) {
        out.refused = x;
        return out;
    }
}

documents::document_identity kharid_pish_store::write_mark(const documents::document_identity& loaded, bool red,
                                                           bool on) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    // A quotation not stored yet has no row to mark, so the identity goes back unchanged.
    if (loaded.serial == 0) return loaded;
    // Each mark has its own right, separate from the right to change purchase documents.
    ctx_.rights.require(red ? n("MENU_KHARID_CONTROL_RED") : n("MENU_KHARID_CONTROL_GREEN"));
    db::transaction tx(c);
    if (!documents::identity_holds(c, kind(), ctx_.company, loaded)) throw refusal(changed_by_others);
    // Only the chosen mark's column is written; the other mark stays as it is. Column names cannot
    // be bound, so the name is inserted from two fixed words.
    c.exec(db::named(d, u"UPDATE {sale_book} SET %1 = ? WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?")
               .arg(d.quote(n(red ? "control_red" : "control_green"))),
           {on ? 1 : 0, ctx_.company, kharid_pish_kind, loaded.serial});
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(
        c, kind(), who, on ? QStringLiteral("تاييد") : QStringLiteral("عدم تاييد"),
        audit_mark + documents::audit_number(loaded.serial) +
            (red ? QStringLiteral(" كنترل قرمز ") : QStringLiteral(" كنترل سبز ")));
    // The caller must keep this identity in place of the old one, so that its next change is
    // compared with the row as it stands after marking.
    const documents::document_identity now = documents::read_document_identity(c, kind(), ctx_.company, loaded.serial);
    tx.commit();
    return now;
}

}  // namespace purchase
