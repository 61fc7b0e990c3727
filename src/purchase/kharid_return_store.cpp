/*
 * Puts purchase returns into the shared sale tables and takes them out again. A load finds the
 * kind a serial is stored under, reads the document and turns its signs for the screen. A save
 * runs all the checks with no transaction open. It then takes the numbering lock, settles the
 * serial, tests the date order, deletes the old rows and inserts the new ones. A delete asks its
 * question first and checks the loaded identity again under the same lock. Refusals are thrown
 * inside and turned into outcomes by save and remove, while check and write_mark let them through
 * to the caller.
 */
#include "purchase/kharid_return_store.h"

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "purchase/kharid_invoice_checks.h"
#include "purchase/kharid_invoice_texts.h"
#include "purchase/kharid_return_rules.h"
#include "purchase/kharid_return_texts.h"
#include "sales/sale_invoice_maps.h"
#include "purchase/kharid_invoice_queries.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_invoice_store_texts.h"

namespace purchase {

namespace {

namespace rt = return_texts;
using masterdata::base_data::kharid_settings;
using masterdata::base_data::kharid_settings_store;

// Latin-1 only, which is enough for table, column and right names. Persian text has to come from
// the texts headers as UTF-16 literals.
QString n(const char* name) {
    return QString::fromLatin1(name);
}

QString parts(const QStringList& p) {
    return p.join(texts::breaks);
}

// Spaces count as nothing, so a field holding only padding is treated as empty by every check that
// uses this.
bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// A list value, so that a condition in the document kind covers a return whichever of the two
// kinds it is stored under.
QVariant both_kinds() {
    return QVariantList{kharid_return_earlier_kind, kharid_return_kind};
}

const documents::document_kind& kind() {
    return kharid_return_document_kind();
}

// The kind a return is stored under (0 when there is none with this serial).
int stored_kind(db::connection& c, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    // MAX over no rows gives one null row, which converts to 0. Callers rely on that 0 to mean
    // that the serial is free.
    return int(
        c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %1 IN (?, ?) AND %4 = ?")
                     .arg(d.quote(n("no_sanad")), d.quote(n("sale_book")), d.quote(n("company")), d.quote(n("serial"))),
                 {company, kharid_return_earlier_kind, kharid_return_kind, serial})
            .toLongLong());
}

// The first treasury document linked to return `serial` under the kind's marker (-1 for a return
// of an earlier year's purchase, 0 otherwise): its kind (1 to 4) and serial.
std::optional<std::pair<int, qint64>> settlement_of(db::connection& c, int company, qint64 serial, bool old_year) {
    const db::dialect& d = c.sql();
    // The link column holds the serial as text (its reference below is declared so), hence the
    // whole-number expression around it before it is compared. The lowest kind wins, then the
    // lowest serial: with links (3, 4) and (1, 9) as kind and serial, the answer is (1, 9).
    const db::row_set r =
        c.query(d.limit(db::named(d,
                                  u"SELECT {serial}, {no_sanad} FROM {nagad_sanad_factor} WHERE {company} = ? AND "
                                  u"{no_kharid_zavlin} = -1 AND {year} = ? AND %1 = ? "
                                  u"AND {no_sanad} IN (1, 2, 3, 4) ORDER BY {no_sanad}, {serial}")
                            .arg(documents::whole_number_expression(c, d.quote(n("kharid")))),
                        1),
                {company, old_year ? -1 : 0, serial});
    if (r.empty()) return std::nullopt;
    // The query selects serial first and kind second; the pair is the other way round, kind first,
    // as the message code expects.
    return std::make_pair(int(r.value_at(0, 1).toLongLong()), r.value_at(0, 0).toLongLong());
}

// Kind 4 falls to the default. The query in settlement_of lets through 1 to 4 only, so nothing
// else reaches it.
QString settled_phrase(int k) {
    switch (k) {
        case 1:
            return texts::settled_cash_receipt;
        case 2:
            return texts::settled_cash_payment;
        case 3:
            return texts::settled_cheque_receipt;
        default:
            return texts::settled_cheque_payment;
    }
}

// The date of the company's return with this serial (either kind).
std::optional<QString> date_of(db::connection& c, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(
        db::named(d,
                  u"SELECT MAX({date}) FROM {sale_book} WHERE {company} = ? AND {no_sanad} IN (?, ?) AND {serial} = ?"),
        {company, kharid_return_earlier_kind, kharid_return_kind, serial});
    // An aggregate answers a row even when nothing matches, so the null test is the one that
    // recognises a missing return.
    if (r.empty() || r.value_at(0, 0).isNull()) return std::nullopt;
    return r.value_at(0, 0).toString();
}

// Fetches one row at most, so the SQL given here needs no limit of its own.
bool exists(db::connection& c, const QString& sql, const db::binds& values) {
    return !c.query(c.sql().limit(sql, 1), values).empty();
}

// Builds one entry of the reference list. With `as_text` the column is declared to hold the serial
// as text, which has to agree with how the table stores it.
documents::serial_reference reference(const char* table, const char* column,
                                      std::vector<std::pair<QString, QVariant>> where,
                                      documents::serial_reference::on_delete action, bool as_text = false) {
    documents::serial_reference r;
    r.table = n(table);
    r.column = n(column);
    r.where = std::move(where);
    r.action = action;
    r.serial_as_text = as_text;
    return r;
}

}  // namespace

// Built once, on the first call, and shared from then on by numbering, locking, identity, audit
// and delete. A table that gains a return serial must be added to the reference list here, or a
// delete would leave its rows pointing at the wrong return.
const documents::document_kind& kharid_return_document_kind() {
    using on_delete = documents::serial_reference::on_delete;
    static const documents::document_kind k = [] {
        documents::document_kind d;
        d.name = n("kharid_return");
        d.header_table = n("sale_book");
        d.lines_table = n("sale_book_radif");
        d.kind_column = n("no_sanad");
        // Both kinds in one value make them one run of serials: after a return of one kind with
        // serial 7, a return of the other kind takes 8, not a 7 of its own.
        d.kind_value = both_kinds();
        d.line_order_column = n("radif");
        d.update_right = n("MENU_KHARID_UPDATEABLE");
        d.delete_right = n("MENU_KHARID_DELETEABLE");
        d.audit_table = n("kharid_carbar_control");
        d.action_log_code = kharid_return_action_log_code;
        d.print_plan = n("kharid_return_old");
        // Every row that carries a return serial, in the order a delete treats them.
        d.references = {
            reference("dabir_auto_arja", "daftar_num", {{n("no"), kharid_return_automation_kind}}, on_delete::remove),
            reference("dabir_inbox", "sanad", {{n("no"), QString::number(kharid_return_automation_kind)}},
                      on_delete::remove),
            reference("sale_book", "serial", {{n("no_sanad"), both_kinds()}}, on_delete::remove),
            reference("sale_book_radif", "serial", {{n("no_sanad"), both_kinds()}}, on_delete::remove),
            reference("sale_book_serial", "serial", {{n("no_sanad"), both_kinds()}}, on_delete::remove),
            reference("kharid_sanad_save", "sanad", {{n("no_sanad"), kharid_return_action_log_code}},
                      on_delete::remove),
            reference("sale_sanad_add_menus", "factor", {{n("no_sanad"), both_kinds()}}, on_delete::remove),
            reference("pictures", "sanad", {{n("no_sanad"), kharid_return_picture_kind}}, on_delete::remove),
            // Treasury links of returns of both kinds follow their return: the two kinds share one
            // run of serials, so a link above the deleted serial names a return that moves.
            reference("nagad_sanad_factor", "kharid",
                      {{n("no_kharid_zavlin"), -1}, {n("year"), QVariantList{0, -1}}, {n("no_sanad"), QVariantList{1, 2, 3, 4}}},
                      on_delete::unlink, true),
            // Voucher lines and stock issues stay; only their link to the return moves.
            reference("hasab_sanad_radif", "kharid", {{n("dabir"), 1}}, on_delete::unlink),
            reference("stock_book", "kharid_zavlin", {{n("no_sanad"), 2}, {n("no_kharid_zavlin"), 1}},
                      on_delete::unlink),
        };
        return d;
    }();
    return k;
}

kharid_return_store::kharid_return_store(kharid_invoice_context ctx) : ctx_(std::move(ctx)) {}

const kharid_settings& kharid_return_store::settings() {
    // Read once and kept, so later calls see the same settings until a save reads them again or
    // `keep_settings` replaces them.
    if (!settings_) settings_ = kharid_settings_store::load(*ctx_.conn, ctx_.company);
    return *settings_;
}

documents::document_identity kharid_return_store::identity(qint64 serial) {
    return documents::read_document_identity(*ctx_.conn, kind(), ctx_.company, serial);
}

qint64 kharid_return_store::last_serial() {
    return documents::last_document_serial(*ctx_.conn, kind(), ctx_.company);
}

std::optional<loaded_kharid_return> kharid_return_store::load(qint64 serial) {
    db::connection& c = *ctx_.conn;
    // The loader takes a single kind, so the stored one is looked up first. No transaction is
    // opened here, so the return may vanish between the two reads, and the second test for nothing
    // found is needed as well.
    const int no_sanad = stored_kind(c, ctx_.company, serial);
    if (no_sanad == 0) return std::nullopt;
    auto doc = load_kharid_document(
        c, ctx_.company, kind(), {no_sanad, kharid_return_automation_kind, kharid_return_action_log_code, -1}, serial);
    if (!doc) return std::nullopt;
    loaded_kharid_return out;
    out.doc = std::move(*doc);
    // The screen's earlier-year flag is not stored by itself; it comes back from the kind.
    out.old_year = no_sanad == kharid_return_earlier_kind;
    // Must run exactly once on each load. A line stored with quantity -3 is shown as 3; a second
    // call would turn it back to -3.
    flip_return_signs(out.doc.invoice);
    return out;
}

std::vector<kharid_line> kharid_return_store::invoice_lines(qint64 serial) {
    // No query for a serial that no invoice can have, such as the 0 of an empty box.
    if (serial <= 0) return {};
    // Loaded under the purchase invoice's own kind and codes. The signs are left as read, unlike
    // in `load`, since these rows are not a return's.
    const auto invoice = load_kharid_document(*ctx_.conn, ctx_.company, kharid_invoice_document_kind(),
                                              {kharid_invoice_kind, kharid_automation_kind, kharid_action_log_code, 1},
                                              serial);
    return invoice ? invoice->invoice.lines : std::vector<kharid_line>{};
}

std::optional<qint64> kharid_return_store::serial_of_factor(const QString& factor) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    // The same invoice number may stand on several returns; ordering by serial before the limit
    // makes the answer the lowest one instead of whichever row the database finds first.
    const db::row_set r = c.query(d.limit(db::named(d,
                                                    u"SELECT {serial} FROM {sale_book} WHERE {company} = ? AND "
                                                    u"{no_sanad} IN (?, ?) AND {factor} = ? ORDER BY {serial}"),
                                          1),
                                  {ctx_.company, kharid_return_earlier_kind, kharid_return_kind, factor.trimmed()});
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 0).toLongLong();
}

documents::document_identity kharid_return_store::write_mark(const documents::document_identity& loaded, bool red,
                                                             bool on) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    // Nothing is stored yet for serial 0, so the identity goes back unchanged and no right is
    // asked for.
    if (loaded.serial == 0) return loaded;
    // Each mark has its own right, so a user may hold one and be refused the other.
    ctx_.rights.require(red ? n("MENU_KHARID_CONTROL_RED") : n("MENU_KHARID_CONTROL_GREEN"));
    db::transaction tx(c);
    // Tested in the same transaction as the update, so that the mark does not land on another
    // return that has taken this serial since the screen was loaded.
    if (!documents::identity_holds(c, kind(), ctx_.company, loaded)) throw refusal(rt::changed_by_others);
    // The column name cannot be bound, so it is quoted into the text; it comes from the two fixed
    // names here and never from input. Everything else is bound.
    c.exec(db::named(d, u"UPDATE {sale_book} SET %1 = ? WHERE {company} = ? AND {no_sanad} IN (?, ?) AND {serial} = ?")
               .arg(d.quote(n(red ? "control_red" : "control_green"))),
           {on ? 1 : 0, ctx_.company, kharid_return_earlier_kind, kharid_return_kind, loaded.serial});
    // Read after the update and before the commit, so it describes the row with the new mark. The
    // caller must keep it for its next write in place of the one it passed in.
    const documents::document_identity now = documents::read_document_identity(c, kind(), ctx_.company, loaded.serial);
    tx.commit();
    return now;
}

QString kharid_return_store::new_return_date(const QString& today) {
    // The setting is read afresh: a change made meanwhile applies to the next new return.
    if (kharid_settings_store::load(*ctx_.conn, ctx_.company).add_new_date == 2) return today;
    return latest_kharid_date(*ctx_.conn, ctx_.company, kharid_return_kinds);
}

// ---- Checks before saving ----

void kharid_return_store::check(const kharid_return& r, bool new_return, core::money sum_final) {
    // Reads the database but writes nothing and opens no transaction. The order of the tests
    // decides which message a user sees when several things are wrong, so moving one changes
    // behaviour.
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    const kharid_settings& s = settings();
    const sales::sale_invoice& h = r.document.header;
    const db::quoter q(d);

    // Asks the stored row, not the screen, because the return may have been marked final after it
    // was loaded. No row gives null, which counts as not final.
    if (!new_return && h.serial != 0) {
        const QVariant final = c.scalar(
            db::named(
                d,
                u"SELECT MAX({final}) FROM {sale_book} WHERE {company} = ? AND {no_sanad} IN (?, ?) AND {serial} = ?"),
            {company, kharid_return_earlier_kind, kharid_return_kind, h.serial});
        if (final.toLongLong() == 1) throw refusal(texts::final_no_save);
    }
    // A return of this year's purchase needs an invoice with the same number and the same vendor;
    // a number that belongs to another vendor does not do. A return of an earlier year's purchase
    // skips the test.
    if (!r.old_year &&
        !exists(
            c,
            db::named(
                d,
                u"SELECT 1 FROM {sale_book} WHERE {company} = ? AND {no_sanad} = ? AND {factor} = ? AND {person} = ?"),
            {company, kharid_invoice_kind, h.factor.trimmed(), h.person.trimmed()}))
        throw refusal(rt::invoice_missing, n("mfactor"));
    // With the setting on, either mark blocks the save, the red one as well as the green.
    if (s.control_green == 1 && (h.control_green || h.control_red)) throw refusal(texts::controlled_no_save);
    check_vendor_account(c, company, h.moein);
    // Only a total below zero is refused; a total of exactly 0 passes.
    if (sum_final.rials() < 0) throw refusal(texts::negative_total);
    if (blank(h.factor)) throw refusal(rt::no_factor, n("mfactor"));
    // An empty date can arrive in three forms: the empty date value, blanks, or the input mask
    // with its slashes. A mask of spaces and two slashes trims to a slash, two spaces and a slash,
    // which is the text compared here.
    if (h.date == empty_date() || blank(h.date) || h.date.trimmed() == QStringLiteral("/  /"))
        throw refusal(rt::no_date, n("MDATE"));
    if (blank(h.person_name)) throw refusal(rt::no_vendor, n("person_list"));
    if (blank(h.stock_name)) throw refusal(rt::no_stock, n("stock_list"));
    if (blank(h.in_out)) throw refusal(rt::no_nature, n("MIN_OUT"));

    // A line with a quantity or an amount needs its item: the save stores only the lines with one.
    if (const std::optional<qint64> radif = sales::first_line_without_item(r.document.lines))
        throw refusal(sales::line_without_item_text(*radif), n("SSDBGrid1"));

    // Codes are gathered first so that all items are looked up in one call instead of one query
    // for each line. They are trimmed here and again at the lookup below, so both sides use the
    // same key.
    QStringList codes;
    for (const kharid_line& l : r.document.lines)
        if (!blank(l.part)) codes << l.part.trimmed();
    const auto items = sales::find_items(c, company, codes);
    for (const kharid_line& l : r.document.lines) {
        // Any line without an item that held a quantity or an amount was refused above, so what is
        // skipped here is an empty grid row.
        if (blank(l.part)) continue;
        // Notes the line's position for the outcome and then throws, so it never returns: each
        // test below runs only when those before it passed. `gap` chooses the wider break between
        // the line number and the message.
        auto refuse = [this, &l](const QString& text, bool gap = false) {
            refused_line_ = l.radif;
            throw refusal(texts::line_error + QString::number(l.radif) +
                          (gap ? texts::breaks : QStringLiteral("\r")) + text);
        };
        if (l.quantity.is_zero()) refuse(texts::line_no_quantity);
        // Either of the two attributes is enough; the line is refused only when both are empty.
        if (s.alzam_factor_return != 0 && blank(l.dish) && blank(l.dish_serial)) refuse(texts::line_no_attribute, true);
        // A foreign amount needs both a currency and a rate other than 0. With no foreign amount,
        // neither is asked for.
        if (!l.dollar.is_zero() && blank(l.no_dollar)) refuse(texts::line_no_currency);
        if (!l.dollar.is_zero() && l.dollar_convert == 0) refuse(texts::line_no_rate);
        if (items.find(l.part.trimmed()) == items.end()) refuse(texts::line_bad_item);
        // An empty contract number is allowed; a filled one must exist in this company.
        if (!blank(l.gharar) &&
            !exists(c, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?").arg(q("gharar_sanad"), q("company"), q("number")),
                    {company, l.gharar.trimmed()}))
            refuse(texts::line_bad_contract);
        // The letter is looked up only when its kind is filled. A letter number without a kind is
        // not checked.
        if (!blank(l.no_dabir) &&
            !exists(c,
                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                        .arg(q("dabir_sanad"), q("company"), q("daftar_num"), q("no_sanad")),
                    {company, l.dabir, letter_kind(l.no_dabir)}))
            refuse(texts::line_bad_letter);
    }
    // Set before the test below on purpose: a document with no item at all is refused, yet its
    // outcome still tells the screen that no single line was at fault.
    lines_passed_ = true;
    if (codes.isEmpty()) throw refusal(rt::no_item);
}

// ---- Saving ----

kharid_save_outcome kharid_return_store::save(const kharid_return_save_request& asked, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    // Both are members and outlive the call. Without the reset, a refusal that comes before the
    // line checks, such as a missing right, would report the line refused by the previous save.
    refused_line_ = 0;
    lines_passed_ = false;
    // A document moved down by the delete of an earlier one is saved where it stands now.
    kharid_return_save_request request = asked;
    request.loaded = documents::follow_moves(c, kind(), company, asked.loaded);
    kharid_save_outcome out;
    try {
        // Whatever the screen enabled, only a user who may change purchase documents writes one.
        ctx_.rights.require(n("MENU_KHARID_UPDATEABLE"));
        // Replaces settings kept from the screen, so a save is judged by the settings in force now
        // and not by those read when the screen opened.
        settings_ = kharid_settings_store::load(c, company);
        // A working copy. `h` refers into it, so the company, serial and links set on `h` further
        // down reach the written values without touching the request.
        kharid_return r = request.ret;
        sales::sale_invoice& h = r.document.header;
        h.company = company;
        bool is_new = request.new_return;

        // Changes to a return other documents refer to, for users under that right.
        if (!is_new && ctx_.no_linked_changes) {
            // The voucher and stock-issue links are taken from the header the screen sent; the
            // treasury link below is looked up in the database.
            if (h.hasab != 0) throw refusal(parts({texts::save_voucher_linked, texts::no_right}));
            if (h.sanad_stock != 0) throw refusal(parts({rt::save_issue_linked, texts::no_right}));
            if (const auto s = settlement_of(c, company, request.loaded.serial, r.old_year))
                throw refusal(parts({texts::save_treasury_linked, texts::save_impossible,
                                     sales::store_texts::settlement_kind_word(s->first) + texts::with_serial + QString::number(s->second),
                                     texts::no_right}));
        }
        check(r, is_new, request.sum_final);
        out.lines_passed = true;
        // Worked out once, before the loop, so a second pass that stores the return as new uses
        // the same rates as the first.
        const kharid_rates rates = invoice_rates(r.document, read_kharid_facts(c, company, r.document));

        // Runs once as a rule and a second time when the return being edited is gone. If return 12
        // was deleted meanwhile, the first pass rolls back and asks; on a yes the second pass
        // takes the next free serial and stores the same content as new.
        for (;;) {
            db::transaction tx(c);
            // Must come before the serial is chosen and the neighbours' dates are read, or two
            // saves at once could take the same number.
            documents::lock_document_serials(c, kind(), company);
            qint64 serial = 0;
            if (is_new) {
                serial = documents::next_document_serial(c, kind(), company);
            } else if (documents::gone_unless_changed(c, kind(), company, request.loaded)) {
                // Deleted, or moved down by the delete of an earlier return; one changed by another
                // user where it stands is refused instead.
                tx.rollback();
                // Asked after the rollback, so the lock is not held while the user thinks. A no,
                // or no way to ask, returns an outcome without a serial, which is neither saved
                // nor refused.
                if (!ask || !ask(texts::deleted_by_others)) return out;
                is_new = true;
                continue;
            } else {
                serial = request.loaded.serial;
            }

            // Order of dates, read under the lock.
            if (settings_->control_date == 1) {
                // An edited return is compared with both neighbours, a new one only with the one
                // before it. Dates are compared as text and equal dates pass. A neighbour that
                // does not exist, such as serial 0 before the first return, gives no date and
                // passes.
                if (!is_new) {
                    if (const auto prev = date_of(c, company, serial - 1); prev && *prev > h.date)
                        throw refusal(texts::previous_date_later, n("MDATE"));
                    if (const auto next = date_of(c, company, serial + 1); next && *next < h.date)
                        throw refusal(texts::next_date_earlier, n("MDATE"));
                } else if (const auto last = date_of(c, company, serial - 1); last && *last > h.date) {
                    throw refusal(texts::date_before_last_invoice, n("MDATE"));
                }
            }

            // The links to the voucher and the stock issue are the posting's to write; the save
            // carries the ones stored (none on a new return) unless the user may change links.
            if (!ctx_.rights.holds(n("MENU_KHARID_ARTABAT_UPDATEABLE"))) {
                // Cleared first, so a new return starts with no links, and numbers typed on the
                // screen by a user without the right are dropped.
                h.hasab = 0;
                h.sanad_stock = 0;
                if (!is_new) {
                    const db::row_set links = c.query(
                        db::named(d,
                                  u"SELECT MAX({hasab}), MAX({sanad_stock}) FROM {sale_book} WHERE {company} = ? AND "
                                  u"{no_sanad} IN (?, ?) AND {serial} = ?"),
                        {company, kharid_return_earlier_kind, kharid_return_kind, serial});
                    if (!links.empty()) {
                        h.hasab = links.value_at(0, 0).toLongLong();
                        h.sanad_stock = links.value_at(0, 1).toLongLong();
                    }
                }
            }
            // Set once the serial is final and before the written values are made from this
            // document.
            h.serial = serial;
            kharid_invoice w = written_kharid_return(r, ctx_.user_name, rates);
            w.header.serial = serial;
            if (!is_new) {
                // An edit deletes and inserts again instead of updating, so lines removed on the
                // screen need no separate handling. Deleting under both kinds also leaves nothing
                // behind when the return is now written under the other one. The table and column
                // names are fixed here and quoted; the values are bound.
                for (const auto& [table, column] :
                     {std::pair{n("sale_book"), n("serial")}, std::pair{n("sale_book_radif"), n("serial")},
                      std::pair{n("sale_book_serial"), n("serial")}, std::pair{n("sale_sanad_add_menus"), n("factor")}})
                    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 IN (?, ?) AND %4 = ?")
                               .arg(d.quote(table), d.quote(n("company")), d.quote(n("no_sanad")), d.quote(column)),
                           {company, kharid_return_earlier_kind, kharid_return_kind, serial});
            }
            // All the inserts below share this kind, company and serial, so the header, lines,
            // additions and serial numbers are found together on the next load.
            const int no_sanad = r.no_sanad();
            sales::sale_sanad_add_menus_map().insert_all(c, w.header.additions, {company, no_sanad, serial});
            sales::sale_book_map().insert(c, w.header, {company, no_sanad});
            kharid_return_line_map().insert_all(c, w.lines, {company, no_sanad, serial, w.header.date});
            sales::sale_book_serial_map().insert_all(c, w.header.serials, {company, no_sanad, serial});

            const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
            // The action log and the audit use different codes for an edit, `store` here and
            // `update` below; a new return is `insert` in both. They stand inside the transaction,
            // so a save that rolls back leaves no trace of itself.
            documents::log_document_action(c, kind(), who, serial,
                                           is_new ? documents::amal::insert : documents::amal::store);
            documents::write_document_audit(c, kind(), who, is_new ? documents::amal::insert : documents::amal::update,
                                            rt::audit_saved + QString::number(serial) + rt::audit_number +
                                                h.factor.trimmed());
            // Read while the lock is still held, so it is the identity of what was just written
            // and not of a later change by someone else.
            out.identity = documents::read_document_identity(c, kind(), company, serial);
            tx.commit();
            out.serial = serial;
            // The links as stored go back to the screen, since they may differ from the ones it
            // sent.
            out.hasab = w.header.hasab;
            out.sanad_stock = w.header.sanad_stock;
            out.stored_as_new = is_new;
            return out;
        }
    } catch (const refusal& x) {
        // Starts from a fresh outcome so that nothing set before the throw, such as an identity,
        // is reported with a refusal.
        kharid_save_outcome refused;
        refused.refused = x;
        refused.refused_line = refused_line_;
        refused.lines_passed = lines_passed_;
        return refused;
    }
}

// ---- Deleting ----

kharid_delete_outcome kharid_return_store::remove(const kharid_delete_request& request, bool old_year,
                                                  const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    const qint64 serial = request.loaded.serial;
    kharid_delete_outcome out;
    // A return that was never stored has nothing to delete; the outcome is neither deleted nor
    // refused.
    if (serial == 0) return out;
    try {
        ctx_.rights.require(n("MENU_KHARID_DELETEABLE"));
        // The marks are those the request carries. The settings are the kept ones, since a delete
        // does not read them again as a save does.
        if (settings().control_green == 1 && (request.control_green || request.control_red))
            throw refusal(texts::controlled_no_delete);
        if (!request.new_invoice && ctx_.no_linked_changes) {
            if (request.hasab != 0) throw refusal(parts({texts::delete_voucher_linked, texts::no_right}));
            if (request.sanad_stock != 0) throw refusal(parts({rt::delete_issue_linked, texts::no_right}));
            if (const auto s = settlement_of(c, company, serial, old_year))
                throw refusal(parts({texts::save_treasury_linked, texts::delete_impossible,
                                     sales::store_texts::settlement_kind_word(s->first) + texts::with_serial + QString::number(s->second),
                                     texts::no_right}));
        }
        // The final state is read from the database, as in the check before saving, because the
        // request does not carry it.
        if (!request.new_invoice) {
            const QVariant final = c.scalar(db::named(d,
                                                      u"SELECT MAX({final}) FROM {sale_book} WHERE {company} = ? AND "
                                                      u"{no_sanad} IN (?, ?) AND {serial} = ?"),
                                            {company, kharid_return_earlier_kind, kharid_return_kind, serial});
            if (final.toLongLong() == 1) throw refusal(texts::final_no_delete);
        }
        // A treasury link stops the delete for everyone, whatever their rights. The similar test
        // above only gives users barred from linked changes a message that names the missing
        // right.
        if (const auto s = settlement_of(c, company, serial, old_year))
            throw refusal(parts({settled_phrase(s->first) + QString::number(s->second) + texts::entered,
                                 texts::delete_impossible}));
        // The last step before the transaction, so nothing is locked while the question is open.
        // Without a way to ask, nothing is deleted.
        if (!ask || !ask(parts({texts::delete_warning, texts::delete_whole}))) return out;

        db::transaction tx(c);
        documents::lock_document_serials(c, kind(), company);
        // Repeated under the lock because the return may have changed or moved while the user was
        // answering. Without it the serial could by now belong to another return, and that one
        // would be deleted.
        if (!documents::identity_holds(c, kind(), company, request.loaded)) throw refusal(rt::changed_by_others);
        documents::delete_with_renumbering(c, kind(), company, serial);
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        // Uses the invoice number from the request, since the row that held it is already gone.
        documents::write_document_audit(c, kind(), who, documents::amal::remove,
                                        rt::audit_deleted + QString::number(serial) + rt::audit_number +
                                            request.loaded_factor.trimmed());
        tx.commit();
        out.deleted = true;
        // The return that took the serial, else the last one.
        out.show_serial = stored_kind(c, company, serial) != 0 ? serial : last_serial();
        return out;
    } catch (const refusal& x) {
        out.refused = x;
        out.deleted = false;
        return out;
    }
}

}  // namespace purchase
