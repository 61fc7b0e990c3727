/*
 * Loads, checks, saves and deletes sales returns, which are stored with negative quantities and
 * amounts but shown positive. A return lives under one of two kinds that share one serial
 * sequence, so lookups by serial first find the stored kind or match both. Loading flips the signs
 * for the screen. Saving runs the caller's checks outside a transaction, then locks the numbering,
 * tests again that the return is unchanged and not final, and replaces its rows under that lock.
 * Deleting asks for confirmation before it takes the same lock. The connection, company, user and
 * rights come from the one context held by the store, and business refusals travel as exceptions
 * that save and remove turn into outcomes.
 */
#include "sales/sale_return_store.h"

#include <QSet>

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "sales/sale_invoice_queries.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_maps.h"
#include "sales/sale_invoice_store_texts.h"
#include "sales/sale_return_queries.h"
#include "sales/sale_return_texts.h"
#include "sales/sale_settings.h"

namespace sales {

namespace {

namespace texts = return_texts;
namespace shared = store_texts;

// Reads the bytes as Latin-1, so it suits table, column and right names in plain ASCII; Persian
// text has to go through QStringLiteral instead.
QString n(const char* name) {
    return QString::fromLatin1(name);
}

// Two carriage returns between the parts leave an empty line between them in the message.
QString parts(const QStringList& p) {
    return p.join(QStringLiteral("\r\r"));
}

// Text made only of spaces counts as blank, so the checks built on this refuse it just like an
// empty field.
bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// The return's codes in the office automation, the pictures and the action log.
constexpr int automation_kind = 25;
constexpr int picture_kind = 41;
constexpr int action_log_kind = 21;

const documents::document_kind& kind() {
    return sale_return_document_kind();
}

// Both kinds of a return, as a bound value that matches either.
QVariant both_kinds() {
    return QVariantList{sale_return_earlier_kind, sale_return_kind};
}

// The kind a return is stored under (0 when there is none with this serial).
int stored_kind(db::connection& c, int company, qint64 serial) {
    // MAX yields one row even when nothing matches; its NULL then turns into 0, which callers read
    // as "no such return". Since both kinds draw on one serial sequence, the serial alone
    // identifies the return and the kind is the answer.
    const db::dialect& d = c.sql();
    return int(
        c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %1 IN (?, ?) AND %4 = ?")
                     .arg(d.quote(n("no_sanad")), d.quote(n("sale_book")), d.quote(n("company")), d.quote(n("serial"))),
                 {company, sale_return_earlier_kind, sale_return_kind, serial})
            .toLongLong());
}

// The first treasury document settling the returned invoice's number: its kind (1 cash receipt,
// 2 cash payment, 3 cheque receipt, 4 cheque payment) and serial.
std::optional<std::pair<int, qint64>> settlement_of(db::connection& c, int company, const QString& factor,
                                                    bool old_year) {
    const db::dialect& d = c.sql();
    // The sort decides which document is named when several settle the number: kind first, then
    // serial, so cash receipt 12 comes before cheque receipt 3. A return of an earlier year looks
    // under year -1, one of the current year under 0.
    const db::row_set r =
        c.query(d.limit(db::named(d,
                                  u"SELECT {serial}, {no_sanad} FROM {nagad_sanad_factor} WHERE {company} = ? AND "
                                  u"{no_kharid_zavlin} = -1 AND {year} = ? AND {zavlin} = ? AND {no_sanad} IN (1, 2, "
                                  u"3, 4) ORDER BY {no_sanad}, {serial}"),
                        1),
                {company, old_year ? -1 : 0, factor.trimmed()});
    if (r.empty()) return std::nullopt;
    // The query selects the serial before the kind, while the pair holds the kind first, hence the
    // crossed column indexes.
    return std::make_pair(int(r.value_at(0, 1).toLongLong()), r.value_at(0, 0).toLongLong());
}

// Expects a kind from settlement_of, whose query admits 1 to 4 only; the default branch therefore
// stands for 4.
QString settled_word(int k) {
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

// The levy and tax rates of the first value-added-tax row of the additions (0 and 0 without one,
// or when its entry is no longer in the company's list).
tax_rates rates_of(db::connection& c, int company, const std::vector<sale_invoice_addition>& additions) {
    const db::dialect& d = c.sql();
    tax_rates rates;
    for (const sale_invoice_addition& a : additions) {
        // Rows before the first one marked with 1 are passed over. The break below ends the search
        // at that row even when its menu entry is not found, so a later tax row never supplies the
        // rates.
        if (a.arzesh != 1) continue;
        const db::row_set r = c.query(db::named(d,
                                                u"SELECT CAST({zarib24} AS TEXT), CAST({zarib36} AS TEXT) FROM "
                                                u"{sale_add_menus} WHERE {company} = ? AND {serial} = ?"),
                                      {company, a.serial.trimmed()});
        if (!r.empty()) {
            // Both rates are fetched as text and parsed by record_rate; a value that does not
            // parse counts as the default rate and raises no error.
            rates.zarib24 = record_rate::from_db(r.value_at(0, 0)).value_or(record_rate{});
            rates.zarib36 = record_rate::from_db(r.value_at(0, 1)).value_or(record_rate{});
        }
        break;
    }
    return rates;
}

// True when a row of `table` matches the conditions (column = value, all bound).
bool exists(db::connection& c, const QString& table, const std::vector<std::pair<QString, QVariant>>& where) {
    // Needs at least one condition, because an empty list would leave a WHERE with nothing after
    // it. Table and column names become part of the statement text and must come from the code;
    // only the values are bound.
    const db::dialect& d = c.sql();
    QStringList conditions;
    db::binds b;
    for (const auto& [column, value] : where) {
        conditions << d.quote(column) + QStringLiteral(" = ?");
        b.push_back(value);
    }
    return c.query(
                d.limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(d.quote(table), conditions.join(" AND ")), 1),
                b)
               .record_count() > 0;
}

// The letter kind of the correspondence register by its word (0 for any other text).
int letter_kind(const QString& word) {
    // The words are compared exactly once the outer spaces are gone, so another spelling, such as
    // a different form of the letter yeh, gives 0.
    const QString w = word.trimmed();
    if (w == QStringLiteral("وارده")) return 1;
    if (w == QStringLiteral("صادره")) return 2;
    if (w == QStringLiteral("داخلي")) return 3;
    return 0;
}

// The screen shows a return's quantities, amounts and currency positive.
void to_screen_signs(sale_invoice& doc) {
    for (sale_invoice_line& l : doc.lines) {
        // Must come before the negation: a line stored as -3 ends with quantity_first -3 and
        // quantity 3. Swapping the two lines would lose the stored sign.
        l.quantity_first = l.quantity;  // as stored: the line's quantity as loaded
        l.quantity = -l.quantity;
        l.amount = -l.amount;
        l.dollar = -l.dollar;
        l.sum_mandeh = -l.sum_mandeh;
        l.sum_arzesh = -l.sum_arzesh;
        l.sum_arzesh1 = -l.sum_arzesh1;
        l.sum_arzesh2 = -l.sum_arzesh2;
    }
    // The document totals are negated on their own and not summed again from the lines, so they
    // stay the stored totals even when load has dropped some lines.
    doc.sum_amount = -doc.sum_amount;
    doc.sum_amount_f = -doc.sum_amount_f;
    doc.sum_sayer = -doc.sum_sayer;
    doc.sum_arzesh = -doc.sum_arzesh;
    doc.sum_arzesh1 = -doc.sum_arzesh1;
    doc.sum_arzesh2 = -doc.sum_arzesh2;
}

}  // namespace

const documents::document_kind& sale_return_document_kind() {
    using documents::serial_reference;
    using on_delete = serial_reference::on_delete;
    // Built once, on the first call, and shared from then on; callers get a reference to this one
    // constant, so it holds nothing that depends on a company or a user.
    static const documents::document_kind k = [] {
        documents::document_kind d;
        d.name = n("sale_return");
        d.header_table = n("sale_book");
        d.lines_table = n("sale_book_radif");
        d.kind_column = n("no_sanad");
        d.kind_value = both_kinds();
        d.line_order_column = n("radif");
        d.update_right = n("MENU_SALE_UPDATEABLE");
        d.delete_right = n("MENU_SALE_DELETEABLE");
        d.audit_table = n("sale_carbar_control");
        d.action_log_code = action_log_kind;
        d.print_plan = n("sale_return_old");
        // Every row that carries a return serial, in the order a delete treats them.
        d.references = {
            {n("dabir_auto_arja"), n("daftar_num"), {{n("no"), automation_kind}}, on_delete::remove},
            {n("dabir_inbox"), n("sanad"), {{n("no"), QString::number(automation_kind)}}, on_delete::remove},
            {n("zavlin_sanad_save"), n("sanad"), {{n("no_sanad"), action_log_kind}}, on_delete::remove},
            {n("sale_book"), n("serial"), {{n("no_sanad"), both_kinds()}}, on_delete::remove},
            {n("sale_book_radif"), n("serial"), {{n("no_sanad"), both_kinds()}}, on_delete::remove},
            {n("sale_book_serial"), n("serial"), {{n("no_sanad"), both_kinds()}}, on_delete::remove},
            {n("sale_sanad_add_menus"), n("factor"), {{n("no_sanad"), both_kinds()}}, on_delete::remove},
            {n("pictures"), n("sanad"), {{n("no_sanad"), picture_kind}}, on_delete::remove},
            // Voucher lines and warehouse receipts stay; only their link to the return moves.
            {n("hasab_sanad_radif"), n("sale"), {{n("dabir"), 1}}, on_delete::unlink},
            {n("stock_book"), n("kharid_zavlin"), {{n("no_sanad"), 1}, {n("no_kharid_zavlin"), 1}}, on_delete::unlink},
        };
        return d;
    }();
    return k;
}

sale_return_store::sale_return_store(sale_invoice_context ctx) : ctx_(std::move(ctx)) {}

documents::document_identity sale_return_store::identity(qint64 serial) {
    return documents::read_document_identity(*ctx_.conn, kind(), ctx_.company, serial);
}

qint64 sale_return_store::last_serial() {
    return documents::last_document_serial(*ctx_.conn, kind(), ctx_.company);
}

item_arzesh_lookup sale_return_store::item_tax() {
    db::connection* c = ctx_.conn;
    const int company = ctx_.company;
    // The lookup holds the connection pointer and a copy of the company, not the store, so it may
    // outlive the store but not the connection. An item that is not in stock_part gives nullopt,
    // which differs from an item whose stored value is 0.
    return [c, company](const QString& part) -> std::optional<qint64> {
        const db::dialect& d = c->sql();
        const db::row_set r = c->query(d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                                   .arg(d.quote(n("arzesh")), d.quote(n("stock_part")),
                                                        d.quote(n("company")), d.quote(n("number"))),
                                               1),
                                       {company, part.trimmed()});
        if (r.empty()) return std::nullopt;
        return r.value_at(0, 0).toLongLong();
    };
}

bool sale_return_store::letter_columns_shown() {
    return sales::letter_columns_shown(*ctx_.conn, ctx_.company);
}

// ---- Loading ----

std::optional<loaded_return> sale_return_store::load(qint64 serial) {
    db::connection& c = *ctx_.conn;
    // The shared loader takes a single kind, so the kind has to be found first. The same number
    // decides old_year further down.
    const int no_sanad = stored_kind(c, ctx_.company, serial);
    if (no_sanad == 0) return std::nullopt;
    auto doc = load_trade_document(c, ctx_.company, kind(), {no_sanad, automation_kind, action_log_kind, -1}, serial);
    if (!doc) return std::nullopt;
    // A return is made of its lines of negative quantity; one without any such line is missing.
    std::erase_if(doc->invoice.lines, [](const sale_invoice_line& l) { return !(l.quantity < core::quantity()); });
    // Tested after the filter, while the signs are still the stored ones: of lines -3, 0 and 2
    // only -3 stays and is later shown as 3. Flipping the signs before the filter would throw out
    // the very lines that make up the return.
    if (doc->invoice.lines.empty()) return std::nullopt;
    loaded_return out;
    out.ret.document = std::move(doc->invoice);
    out.ret.old_year = no_sanad == sale_return_earlier_kind;
    to_screen_signs(out.ret.document);
    out.identity = doc->identity;
    out.referrals = std::move(doc->referrals);
    out.history = std::move(doc->history);
    return out;
}

std::vector<sale_invoice_line> sale_return_store::invoice_lines(qint64 serial) {
    // A serial of zero or less cannot name an invoice, so it is answered without a query.
    if (serial <= 0) return {};
    const auto invoice = load_trade_document(*ctx_.conn, ctx_.company, sale_invoice_document_kind(),
                                             {sale_invoice_kind, 24, 20}, serial);
    // These lines come from a sale, so they keep the signs they were loaded with; to_screen_signs
    // is for returns only.
    return invoice ? invoice->invoice.lines : std::vector<sale_invoice_line>{};
}

// ---- Checks before saving ----

void sale_return_store::check(sale_return& r, bool new_return, core::money sum_final) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const sale_invoice& doc = r.document;
    const sale_settings settings = load_sale_settings(c, company);
    // A missing or NULL setting reads as 0, which leaves the item attribute optional.
    const qint64 require_attribute = c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                  .arg(c.sql().quote(n("alzam_factor_return")),
                                                       c.sql().quote(n("sale_setup")), c.sql().quote(n("company"))),
                                              {company})
                                         .toLongLong();

    // Looks at the stored row, not the record on the screen, because the return may have been made
    // final after it was loaded. save repeats this test under the numbering lock.
    if (!new_return && doc.serial != 0) {
        const QVariant final = c.scalar(
            db::named(
                c,
                u"SELECT MAX({final}) FROM {sale_book} WHERE {company} = ? AND {no_sanad} IN (?, ?) AND {serial} = ?"),
            {company, sale_return_earlier_kind, sale_return_kind, doc.serial});
        if (final.toLongLong() == 1) throw sale_check_refusal(texts::final_no_save, {});
    }
    // The invoice must match in both number and buyer. A return of an earlier year skips this test
    // and the returnable quantities below, so neither its invoice nor its quantities are compared
    // with a sale.
    if (!r.old_year && !exists(c, n("sale_book"),
                               {{n("company"), company},
                                {n("no_sanad"), sale_invoice_kind},
                                {n("factor"), doc.factor.trimmed()},
                                {n("person"), doc.person.trimmed()}}))
        throw sale_check_refusal(texts::invoice_missing, n("mfactor"));
    // Either mark, green or red, blocks the save, but only while the company has the control
    // switched on.
    if (settings.sale.control_green == 1 && (doc.control_green || doc.control_red))
        throw sale_check_refusal(texts::controlled_no_save, {});
    if (doc.date == empty_date() || blank(doc.date)) throw sale_check_refusal(texts::no_date, n("MDATE"));
    // A final sum of exactly zero passes; only a sum below zero is refused.
    if (sum_final < core::money()) throw sale_check_refusal(texts::negative_final, {});
    if (blank(doc.factor)) throw sale_check_refusal(texts::no_factor, n("mfactor"));
    if (blank(doc.stock_name)) throw sale_check_refusal(texts::no_stock, n("stock_list"));
    if (blank(doc.person_name) || blank(doc.person)) throw sale_check_refusal(texts::no_person, n("person_list"));
    if (blank(doc.center_name)) throw sale_check_refusal(texts::no_center, n("center_list"));

    // All item codes are gathered before the line loop so that a repeated item is refused at its
    // first line, not its second. They are trimmed like the code they are compared with, so "A1 "
    // and "A1" are the same item.
    QStringList codes;
    for (const sale_invoice_line& l : doc.lines)
        if (!blank(l.part)) codes << l.part.trimmed();
    // A current-year return takes back no more of an item than its invoice sold, less what the
    // other returns of that invoice took back; lines of one item draw on it one after another.
    std::optional<std::map<QString, core::quantity>> returnable;
    // For a stored return its own serial is passed, so that its earlier quantities do not count
    // against it when it is saved again; a new return has no such quantities and passes 0.
    if (!r.old_year)
        returnable = returnable_quantities(c, company, doc.factor, doc.person, new_return ? 0 : doc.serial);
    for (int i = 0; i < int(doc.lines.size()); ++i) {
        // Rows without an item are skipped but still advance i, so the index in a refusal is the
        // position in doc.lines, blank rows included. The message text shows the line's own radif
        // instead.
        const sale_invoice_line& l = doc.lines[size_t(i)];
        if (blank(l.part)) continue;
        const QString part = l.part.trimmed();
        const QString where = texts::line_error + QString::number(l.radif);
        // Throws, so the first problem found ends the whole check and no later line is looked at.
        // The gap flag only widens the space between the line number and the text.
        auto refuse = [&](const QString& text, bool gap = false) {
            throw sale_check_refusal(where + (gap ? QStringLiteral("\r\r") : QStringLiteral("\r")) + text,
                                     n("SSDBGrid1"), i);
        };
        if (settings.sale.control_repeat_part == 1 && codes.count(part) > 1) refuse(texts::repeated_item);
        if (l.quantity.is_zero()) refuse(texts::no_quantity);
        // Currency is optional, but a line with a currency amount needs both its kind and a
        // conversion rate other than zero.
        if (!l.dollar.is_zero() && blank(l.no_dollar)) refuse(texts::no_currency_kind);
        if (!l.dollar.is_zero() && l.dollar_convert == 0) refuse(texts::no_currency_rate);
        if (!exists(c, n("stock_part"), {{n("company"), company}, {n("number"), part}})) refuse(texts::bad_item);
        if (!blank(l.gharar) &&
            !exists(c, n("gharar_sanad"), {{n("company"), company}, {n("number"), l.gharar.trimmed()}}))
            refuse(texts::bad_contract);
        // Either of the two fields is enough to satisfy the setting.
        if (require_attribute != 0 && blank(l.dish) && blank(l.dish_serial)) refuse(texts::no_attribute, true);
        // The register is searched by number and letter kind together. A word letter_kind does not
        // know becomes 0, so the entry is then looked for under kind 0.
        if (!blank(l.no_dabir) &&
            !exists(c, n("dabir_sanad"),
                    {{n("company"), company}, {n("daftar_num"), l.dabir}, {n("no_sanad"), letter_kind(l.no_dabir)}}))
            refuse(texts::bad_register);
        if (returnable) {
            // An item absent from the map starts at zero here, so one the invoice never sold is
            // refused as soon as its quantity is above zero. Example: 10 sold and 4 taken back
            // elsewhere leave 6; a line of 4 passes and leaves 2, then a line of 3 of the same
            // item is refused with 2 shown. A remainder below zero is shown as 0.
            core::quantity& left = (*returnable)[part];
            if (left < l.quantity)
                refuse(texts::over_sold + texts::still_returnable +
                       (left > core::quantity() ? left : core::quantity()).format(-1, true));
            left -= l.quantity;
        }
    }
    // Reached without a line refusal when every row is blank, since the loop skips them all.
    if (codes.isEmpty()) throw sale_check_refusal(texts::no_item, {});
}

// ---- Saving ----

return_save_outcome sale_return_store::save(const return_save_request& asked, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    // A document moved down by the delete of an earlier one is saved where it stands now.
    return_save_request request = asked;
    // Only the identity is updated; the record to write stays as the screen sent it. Without this
    // step a return that merely moved to another serial would look deleted in the test under the
    // lock.
    request.loaded = documents::follow_moves(c, kind(), company, asked.loaded);
    return_save_outcome out;
    try {
        ctx_.rights.require(kind().update_right);
        // A working copy, because the checks receive it by reference and may change it, and
        // because the fields set below must not alter the caller's request.
        sale_return r = request.ret;
        r.document.company = company;
        bool is_new = request.new_return;

        // Changes to a return other documents refer to, for users under that right.
        if (!is_new && ctx_.no_linked_changes) {
            // The voucher and receipt links are taken from the record sent in, while the treasury
            // is searched with the invoice number as loaded, so typing another number on the
            // screen does not get round an existing settlement.
            if (r.document.hasab != 0) throw refusal(parts({texts::save_voucher_linked, shared::no_right}));
            if (r.document.sanad_stock != 0) throw refusal(parts({texts::save_receipt_linked, shared::no_right}));
            if (const auto s = settlement_of(c, company, request.loaded_factor, r.old_year))
                throw refusal(parts({texts::treasury_linked, texts::save_impossible,
                                     shared::settlement_kind_word(s->first) + shared::with_serial + documents::audit_number(s->second),
                                     shared::no_right}));
        }
        // Runs before the transaction opens, so a slow check holds no lock. It is not run again
        // when the loop below starts over. The default text follows it and fills only what the
        // checks left blank.
        if (request.checks) request.checks(r);
        if (blank(r.document.in_out)) r.document.in_out = texts::default_in_out;

        // Only a user who may change links names a voucher or receipt himself; anyone else's save
        // keeps the stored ones (none on a new return) for the posting to write.
        const bool links_right = ctx_.rights.holds(n("MENU_SALE_ARTABAT_UPDATEABLE"));
        // Runs once in the normal case. The second pass happens when the stored return is gone or
        // changed and the user agrees to save it as a new one; is_new is then true, so that
        // question cannot come up again.
        for (;;) {
            db::transaction tx(c);
            // Taken before the next serial is read, so two saves at the same time cannot be given
            // the same number.
            documents::lock_document_serials(c, kind(), company);
            qint64 serial = 0;
            // Filled only when an existing return is edited. Each read of it below is therefore
            // guarded by is_new, which also gives a new return zeros for those fields.
            db::row_set stored;
            if (is_new) {
                serial = documents::next_document_serial(c, kind(), company);
            } else if (documents::gone_unless_changed(c, kind(), company, request.loaded, &stored)) {
                // Deleted (and the later returns moved down) or changed by another user.
                tx.rollback();
                // The rollback comes first so that no lock is held while the user thinks. A
                // refusal by the user, or no ask function at all, returns an outcome with neither
                // a serial nor a refusal: nothing was saved and there is no error to show.
                if (!ask || !ask(shared::deleted_by_others)) return out;
                is_new = true;
                continue;
            } else {
                serial = request.loaded.serial;
                // Checked again under the lock: a return made final since the checks read it is
                // not rewritten.
                if (stored.value_at(0, n("final")).toLongLong() == 1) throw refusal(texts::final_no_save);
            }
            // The POS and threshold marks are the review's to set: a save of the return keeps them.
            r.document.pos = is_new ? 0 : stored.value_at(0, n("pos")).toLongLong();
            r.document.nasab = is_new ? 0 : stored.value_at(0, n("nasab")).toLongLong();
            if (!links_right) {
                r.document.hasab = is_new ? 0 : stored.value_at(0, n("hasab")).toLongLong();
                r.document.sanad_stock = is_new ? 0 : stored.value_at(0, n("sanad_stock")).toLongLong();
            }

            // Built inside the loop because the serial is known only under the lock and the marks
            // and links above depend on whether this pass writes a new return.
            const sale_invoice w =
                written_return(r, serial, rates_of(c, company, r.document.additions), ctx_.user_name);
            const db::binds scope{company, r.no_sanad()};
            // What other screens stored in the header, lines and additions a rewrite writes again.
            std::vector<sale_invoice> kept_header;
            std::vector<sale_invoice_line> kept_lines;
            std::vector<sale_invoice_addition> kept_additions;
            if (!is_new) {
                // Both kinds are read and deleted because the edit may have changed the year of
                // the return: rows stored under one kind must not stay behind when r.no_sanad()
                // now gives the other.
                const std::vector<int> kinds{sale_return_earlier_kind, sale_return_kind};
                // The stored rows have to be read before the deletes below, which remove them;
                // after that these three lists are the only source for the values other screens
                // entered.
                kept_header = stored_headers(c, company, kinds, serial);
                kept_lines = stored_lines(c, sale_book_radif_map(), company, kinds, serial);
                kept_additions = stored_additions(c, company, kinds, serial);
                for (const auto& [table, column] :
                     {std::pair{n("sale_book"), n("serial")}, std::pair{n("sale_book_radif"), n("serial")},
                      std::pair{n("sale_book_serial"), n("serial")}, std::pair{n("sale_sanad_add_menus"), n("factor")}})
                    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 IN (?, ?) AND %4 = ?")
                               .arg(d.quote(table), d.quote(n("company")), d.quote(n("no_sanad")), d.quote(column)),
                           {company, sale_return_earlier_kind, sale_return_kind, serial});
            }
            insert_keeping_stored(c, sale_untick_add_menus_map(), sale_sanad_add_menus_map(), w.additions,
                                  kept_additions, {company, r.no_sanad(), serial}, same_addition);
            // The header columns the return does not write keep what other screens stored.
            insert_keeping_stored(c, sale_return_book_map(), sale_book_map(), std::vector<sale_invoice>{w}, kept_header,
                                  scope, [](const sale_invoice&, const sale_invoice&) { return true; });
            insert_keeping_stored(c, sale_return_radif_map(), sale_book_radif_map(), w.lines, kept_lines,
                                  {company, r.no_sanad(), serial, w.date}, same_line);
            if (!w.serials.empty()) {
                // One prepared statement serves all serial numbers of the return, and it is
                // skipped altogether when there are none.
                const auto& m = sale_book_serial_map();
                db::statement ins(c, m.insert_sql(d));
                for (const sale_invoice_serial& u : w.serials)
                    ins.exec(m.insert_values(u, {company, r.no_sanad(), serial}));
            }

            const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
            // Belongs to the same transaction as the rows, so a save and its audit are kept or
            // lost together. The identity it returns describes the return as just written, ready
            // to be passed as the loaded one in the next save.
            out.identity = documents::record_document_save(c, kind(), who, serial, is_new,
                                                           texts::audit_return + documents::audit_number(serial));
            tx.commit();
            // Set only after the commit, so saved() is true just for a return that is really
            // stored.
            out.serial = serial;
            return out;
        }
    } catch (const refusal& x) {
        // A fresh outcome, so that no identity or serial from the interrupted pass reaches the
        // caller along with the refusal.
        return_save_outcome refused;
        refused.refused = x;
        return refused;
    }
}

// ---- Deleting ----

delete_outcome sale_return_store::remove(const return_delete_request& request, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    const qint64 serial = request.loaded.serial;
    delete_outcome out;
    // Serial 0 means there is no stored return to delete; the empty outcome is neither deleted nor
    // refused.
    if (serial == 0) return out;
    try {
        ctx_.rights.require(kind().delete_right);
        if (load_sale_settings(c, company).sale.control_green == 1 && (request.control_green || request.control_red))
            throw refusal(shared::controlled_no_delete);
        // These tests bind only users who may not change linked returns, and they use the links
        // shown on the screen and the invoice number as loaded. The settlement test further down
        // binds everyone and uses the number now in the box.
        if (!request.new_return && ctx_.no_linked_changes) {
            if (request.hasab != 0) throw refusal(parts({texts::delete_voucher_linked, shared::no_right}));
            if (request.sanad_stock != 0) throw refusal(parts({texts::delete_receipt_linked, shared::no_right}));
            if (const auto s = settlement_of(c, company, request.loaded_factor, request.old_year))
                throw refusal(parts({texts::treasury_linked, texts::delete_impossible,
                                     shared::settlement_kind_word(s->first) + shared::with_serial + documents::audit_number(s->second),
                                     shared::no_right}));
        }
        // Asks the database and not the request, which carries no final mark.
        const QVariant final = c.scalar(
            db::named(
                d,
                u"SELECT MAX({final}) FROM {sale_book} WHERE {company} = ? AND {no_sanad} IN (?, ?) AND {serial} = ?"),
            {company, sale_return_earlier_kind, sale_return_kind, serial});
        if (final.toLongLong() == 1) throw refusal(shared::final_no_delete);
        if (const auto s = settlement_of(c, company, request.factor, request.old_year))
            throw refusal(parts({settled_word(s->first) + documents::audit_number(s->second) + shared::entered,
                                 texts::delete_impossible}));
        // Asked last, once nothing known stands in the way, and before the transaction so that no
        // lock waits for the answer. Without an ask function the delete does not happen.
        if (!ask || !ask(parts({shared::delete_warning, shared::delete_whole}))) return out;

        db::transaction tx(c);
        documents::lock_document_serials(c, kind(), company);
        // The guards above ran without the lock, and time passed while the user answered. If the
        // return was changed or moved meanwhile, the serial could now belong to another one, so
        // the delete is refused before it touches a row.
        if (!documents::identity_holds(c, kind(), company, request.loaded)) throw refusal(texts::changed_by_others);
        // Closes the gap in the numbers: deleting 8 of 10 turns 9 into 8 and 10 into 9, so serial
        // 8 is shown next. Deleting 10 leaves nothing under that number, and the last serial, 9,
        // is shown instead.
        documents::delete_with_renumbering(c, kind(), company, serial);
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        // Written with the number the return had before the delete, in the same transaction, so a
        // failure here also brings the return back.
        documents::write_document_audit(c, kind(), who, documents::amal::remove,
                                        texts::audit_deleted + documents::audit_number(serial));
        tx.commit();
        out.deleted = true;

        // The return that took the number, else the last one.
        out.show_serial = stored_kind(c, company, serial) != 0 ? serial : last_serial();
        return out;
    } catch (const refusal& r) {
        out.refused = r;
        out.deleted = false;
        return out;
    }
}

}  // namespace sales
