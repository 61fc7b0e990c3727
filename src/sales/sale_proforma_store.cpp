/*
 * Loads, saves and deletes pro-formas and turns final ones into sales invoices. Pro-formas share
 * their tables with other sales documents, so the statements on those tables carry the pro-forma's
 * kind number besides company and serial. Save and remove run their right, link and final-mark
 * checks first, then open a transaction, lock the serials, test that the loaded document is still
 * the same one, write, audit and commit. Refusals thrown on the way are caught at the end of each
 * public operation and handed back in its outcome. Conversion checks the whole list before the
 * first write, then lets the invoice store save each invoice together with the link back to its
 * pro-forma.
 */
#include "sales/sale_proforma_store.h"

#include <algorithm>

#include "platform/db/sql_text.h"
#include "sales/sale_invoice_checks.h"

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sales/sale_invoice_maps.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_invoice_writing.h"
#include "sales/sale_proforma_checks.h"
#include "sales/sale_proforma_texts.h"
#include "sales/sale_settings.h"

namespace sales {

namespace {

namespace texts = proforma_texts;

QString n(const char* name) {
    return QString::fromLatin1(name);
}

// Joins message parts with two carriage returns, so the second part starts after a blank line.
QString parts(const QStringList& p) {
    return p.join(QStringLiteral("\r\r"));
}

// The pro-forma's codes in the office automation, the pictures and the action log.
constexpr int automation_kind = 27;
// Both picture kinds must equal the constants in sale_proforma_pictures.h. The document kind below
// uses them to find the pictures of a deleted pro-forma; with another value here those pictures
// would stay behind under a serial that a later pro-forma takes over.
constexpr int picture_kind = 18;
// The same number as automation_kind, but for another table; the two are independent of each
// other.
constexpr int request_picture_kind = 27;
// Used both as the kind's action log code and as the filter for the log rows a delete removes, so
// the two uses have to agree.
constexpr int action_log_kind = 23;

const documents::document_kind& kind() {
    return sale_proforma_document_kind();
}

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// A trimmed text for a text column that takes no NULL: an empty box writes ''.
QVariant text_value(const QString& s) {
    // trimmed() of a null QString stays empty, and the explicit "" replaces it so that the bound
    // value is an empty text and not a null one.
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(t);
}

// The stored links, final mark and credited totals of a pro-forma (zeros when there is no row).
struct stored_marks {
    qint64 factor = 0, request = 0, request_stock = 0, final = 0;
    qint64 sum_amount_f = 0, by_pass_amount_f = 0;
};

// Reads the marks without a lock. A missing row gives zeros, which pass the link and final checks;
// that the document still exists is settled later, under the lock, by the callers' identity
// checks.
stored_marks marks_of(db::connection& c, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    const db::row_set r =
        c.query(db::named(d,
                          u"SELECT %1, {request}, {request_stock}, {final}, {sum_amount_f}, {by_pass_amount_f} FROM "
                          u"{sale_book} WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?")
                    .arg(documents::whole_number_expression(c, d.quote(n("factor")))),
                {company, sale_proforma_kind, serial});
    stored_marks m;
    if (r.empty()) return m;
    m.factor = r.value_at(0, 0).toLongLong();
    m.request = r.value_at(0, 1).toLongLong();
    m.request_stock = r.value_at(0, 2).toLongLong();
    m.final = r.value_at(0, 3).toLongLong();
    // The totals are rounded to whole amounts: a stored 1500.6 becomes 1501.
    m.sum_amount_f = qRound64(r.value_at(0, 4).toDouble());
    m.by_pass_amount_f = qRound64(r.value_at(0, 5).toDouble());
    return m;
}

// The refusal of a change to a pro-forma another document was issued from (users under the
// right that forbids it): the first link set on the screen or in the stored row.
void refuse_linked(const stored_marks& stored, const QString& factor, qint64 request, qint64 request_stock,
                   const QString& invoice_text, const QString& request_text, const QString& stock_text) {
    // Screen and stored row are both looked at, so emptying the box on the screen does not lift
    // the refusal. The order decides the message: with an invoice and a goods request both linked,
    // the invoice is named.
    if (leading_number(factor) != 0 || stored.factor != 0) throw refusal(parts({invoice_text, texts::no_right}));
    if (request != 0 || stored.request != 0) throw refusal(parts({request_text, texts::no_right}));
    if (request_stock != 0 || stored.request_stock != 0) throw refusal(parts({stock_text, texts::no_right}));
}

// The levy and tax rates of the first value-added-tax row of the additions (0 and 0 without one).
tax_rates rates_of(db::connection& c, int company, const std::vector<sale_invoice_addition>& additions) {
    // The result serves a save, for the tax of each line, and a conversion, for recognising lines
    // taxed at the company's rate. Rates are read as text so that their decimal digits reach
    // record_rate; one that cannot be read becomes 0.
    const db::dialect& d = c.sql();
    tax_rates rates;
    for (const sale_invoice_addition& a : additions) {
        if (a.arzesh != 1) continue;
        const db::row_set r = c.query(db::named(d,
                                                u"SELECT CAST({zarib24} AS TEXT), CAST({zarib36} AS TEXT) FROM "
                                                u"{sale_add_menus} WHERE {company} = ? AND {serial} = ?"),
                                      {company, a.serial});
        if (!r.empty()) {
            rates.zarib24 = record_rate::from_db(r.value_at(0, 0)).value_or(record_rate{});
            rates.zarib36 = record_rate::from_db(r.value_at(0, 1)).value_or(record_rate{});
        }
        // The search ends at the first addition marked 1, even when its row in sale_add_menus is
        // not found; the rates are then 0 and 0.
        break;
    }
    return rates;
}

}  // namespace

// One description of where a pro-forma lives and what refers to it, used here for locking,
// numbering, identity checks, auditing and deleting. A table that gains a column holding a
// pro-forma serial needs an entry in the references, or its rows would keep the old serial after a
// delete renumbers.
const documents::document_kind& sale_proforma_document_kind() {
    using documents::serial_reference;
    using on_delete = serial_reference::on_delete;
    // Built once, on the first call, and shared by reference from then on.
    static const documents::document_kind k = [] {
        documents::document_kind d;
        d.name = n("sale_proforma");
        d.header_table = n("sale_book");
        d.lines_table = n("sale_book_radif");
        // sale_book and sale_book_radif hold several kinds of documents, each numbered by itself,
        // so a serial means something only together with this column.
        d.kind_column = n("no_sanad");
        d.kind_value = sale_proforma_kind;
        d.line_order_column = n("radif");
        d.update_right = n("MENU_SALE_UPDATEABLE");
        d.delete_right = n("MENU_SALE_DELETEABLE");
        d.audit_table = n("sale_carbar_control");
        d.action_log_code = action_log_kind;
        d.print_plan = n("sale_sanad_pish");
        // In the order a delete treats them.
        d.references = {
            {n("dabir_auto_arja"), n("daftar_num"), {{n("no"), automation_kind}}, on_delete::remove},
            {n("dabir_inbox"), n("sanad"), {{n("no"), QString::number(automation_kind)}}, on_delete::remove},
            {n("zavlin_sanad_save"), n("sanad"), {{n("no_sanad"), action_log_kind}}, on_delete::remove},
            // Customer requests and goods requests stay; only their link moves.
            {n("sale_request"), n("factor"), {}, on_delete::unlink},
            {n("stock_request"), n("serial_pish"), {}, on_delete::unlink},
            {n("sale_book"), n("serial"), {{n("no_sanad"), sale_proforma_kind}}, on_delete::remove},
            {n("sale_book_radif"), n("serial"), {{n("no_sanad"), sale_proforma_kind}}, on_delete::remove},
            {n("sale_book_serial"), n("serial"), {{n("no_sanad"), sale_proforma_kind}}, on_delete::remove},
            {n("sale_sanad_add_menus"), n("factor"), {{n("no_sanad"), sale_proforma_kind}}, on_delete::remove},
            {n("sale_pish_add"), n("serial"), {}, on_delete::remove},
            {n("pictures"), n("sanad"), {{n("no_sanad"), picture_kind}}, on_delete::remove},
            {n("pictures"), n("sanad"), {{n("no_sanad"), request_picture_kind}}, on_delete::remove},
        };
        return d;
    }();
    return k;
}

// Writes header, terms and lines of a pro-forma under a serial the caller has chosen. It checks no
// right, takes no lock and opens no transaction, so the caller has to provide these; otherwise a
// failure midway leaves a header without all its lines.
void insert_issued_proforma(db::connection& c, int company, qint64 serial, const sale_proforma& p) {
    const db::dialect& d = c.sql();
    // A working copy, so the caller's document stays as it is. Company and serial come from the
    // arguments, whatever the document held.
    sale_invoice w = p.document;
    w.company = company;
    w.serial = serial;
    w.final = 0;
    w.hasab = w.sanad_stock = 0;
    w.additions.clear();
    w.serials.clear();
    sale_book_map().insert(c, w, {company, sale_proforma_kind});
    // The request number belongs to sale_proforma and not to the sale_invoice given to the map, so
    // it is added to the row just inserted.
    c.exec(
        db::named(d, u"UPDATE {sale_book} SET {request} = ? WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?"),
        {p.request, company, sale_proforma_kind, serial});
    // Only the first three terms are written; the other columns of the row are left to the table's
    // defaults.
    c.exec(
        db::named(d,
                  u"INSERT INTO {sale_pish_add} ({company}, {serial}, {no_pish}, {date_pish}, {place_pish}) VALUES (?, "
                  u"?, ?, ?, ?)"),
        {company, serial, text_value(p.terms.no_pish), text_value(p.terms.date_pish), text_value(p.terms.place_pish)});
    const auto& m = sale_book_radif_map();
    // One prepared statement serves all the lines. Each also gets the header's date, so header and
    // lines carry the same one.
    db::statement ins(c, m.insert_sql(d));
    for (const sale_invoice_line& l : w.lines) ins.exec(m.insert_values(l, {company, sale_proforma_kind, serial, w.date}));
}

sale_proforma_store::sale_proforma_store(sale_invoice_context ctx) : ctx_(std::move(ctx)) {}

documents::document_identity sale_proforma_store::identity(qint64 serial) {
    return documents::read_document_identity(*ctx_.conn, kind(), ctx_.company, serial);
}

// 0 stands for no pro-forma at all; the numbering in save() relies on this with the same call.
qint64 sale_proforma_store::last_serial() {
    return documents::last_document_serial(*ctx_.conn, kind(), ctx_.company);
}

// ---- Loading ----

std::optional<loaded_proforma> sale_proforma_store::load(qint64 serial, lines which) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    auto doc = load_trade_document(c, company, kind(),
                                   {sale_proforma_kind, automation_kind, action_log_kind,
                                    which == lines::every_line ? 0 : 1},
                                   serial);
    // Without a document nothing else is read, and the caller gets nullopt instead of an empty
    // pro-forma.
    if (!doc) return std::nullopt;
    loaded_proforma out;
    out.proforma.document = std::move(doc->invoice);
    out.identity = doc->identity;
    out.referrals = std::move(doc->referrals);
    out.history = std::move(doc->history);
    // The two request links are fields of sale_proforma, outside the invoice that
    // load_trade_document fills, so they are read separately.
    const stored_marks m = marks_of(c, company, serial);
    out.proforma.request = m.request;
    out.proforma.request_stock = m.request_stock;
    const db::row_set t =
        c.query(db::named(d,
                          u"SELECT {no_pish}, {date_pish}, {place_pish}, {atabar_pish}, {money_pish}, {haml_pish} "
                          u"FROM {sale_pish_add} WHERE {company} = ? AND {serial} = ?"),
                {company, serial});
    // Tells a pro-forma without a terms row from one whose terms are all empty; the values alone
    // would look the same.
    out.terms_stored = !t.empty();
    if (!t.empty()) {
        sale_proforma_terms& terms = out.proforma.terms;
        terms.no_pish = t.value_at(0, 0).toString().trimmed();
        terms.date_pish = t.value_at(0, 1).toString().trimmed();
        terms.place_pish = t.value_at(0, 2).toString().trimmed();
        terms.atabar_pish = t.value_at(0, 3).toString().trimmed();
        terms.money_pish = t.value_at(0, 4).toLongLong();
        terms.haml_pish = t.value_at(0, 5).toString();
        // A blank date becomes the empty date, the same form that save() writes back.
        if (blank(terms.haml_pish)) terms.haml_pish = empty_date();
    }
    return out;
}

// ---- Saving ----

proforma_save_outcome sale_proforma_store::save(const proforma_save_request& asked, const ask_user& ask) {
    // Works on copies of what the screen sent. Values found on the way, such as the credit result,
    // the serial and the fourth agent, also go to request.filled when it is set. They are put
    // there as soon as they are known, so they remain there even when the save is refused
    // afterwards.
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    // A document moved down by the delete of an earlier one is saved where it stands now.
    proforma_save_request request = asked;
    // Needed before the first read by serial: if pro-forma 5 was deleted while 8 was open, the
    // open one is now 7, and the checks below must look at 7.
    request.loaded = documents::follow_moves(c, kind(), company, asked.loaded);
    proforma_save_outcome out;
    try {
        ctx_.rights.require(kind().update_right);
        sale_proforma p = request.proforma;
        p.document.company = company;
        // Can change from false to true in the loop below, when the pro-forma was deleted
        // meanwhile and the user wants it stored as a new one.
        bool is_new = request.new_proforma;
        // A user who may not change linked documents saves none that names a link, on the screen
        // or stored (a new one has nothing stored).
        if (ctx_.no_linked_changes)
            refuse_linked(is_new ? stored_marks{} : marks_of(c, company, request.loaded.serial), p.document.factor,
                          p.request, p.request_stock, texts::save_invoice_linked, texts::save_request_linked,
                          texts::save_goods_request_linked);
        if (request.checks) request.checks(p);
        // Read once more after the caller's checks have run, so the final mark is the one that
        // holds at that point.
        const stored_marks stored = is_new ? stored_marks{} : marks_of(c, company, request.loaded.serial);
        if (stored.final == 1) throw refusal(texts::final_no_save);

        const sale_settings settings = load_sale_settings(c, company);
        // The credit check decides the approval and the credit holders written.
        {
            // Gets the stored totals along with the new document; a new pro-forma passes 0 for
            // both. The result overwrites the approval and credit holders that the screen sent.
            const proforma_credit credit = check_proforma_credit(c, company, settings.sale.control_atabar, p,
                                                                 stored.sum_amount_f, stored.by_pass_amount_f);
            p.document.tayid = credit.tayid;
            p.document.person_atabar = credit.person_atabar;
            p.document.person_sale_atabar = credit.person_sale_atabar;
            if (request.filled) {
                request.filled->credit_checked = true;
                request.filled->tayid = credit.tayid;
                request.filled->person_atabar = credit.person_atabar;
                request.filled->person_sale_atabar = credit.person_sale_atabar;
            }
        }
        // Runs at most twice: the second round is reached only with is_new set, and that branch
        // does not ask again.
        for (;;) {
            db::transaction tx(c);
            // Must come before the last serial is read or the identity is tested. Otherwise two
            // saves could both see 57 as the last serial and both take 58, or a delete could move
            // the document between the test and the write.
            documents::lock_document_serials(c, kind(), company);
            qint64 serial = 0;
            if (is_new) {
                // Numbered after the last pro-forma; the first of a fiscal year takes the company's
                // first pro-forma number.
                const qint64 last = documents::last_document_serial(c, kind(), company);
                // With 57 as the last serial the new one is 58. With none stored and a first
                // number of 1000 in sale_setup it is 1000; an absent or zero setting gives 1.
                if (last != 0) {
                    serial = last + 1;
                } else {
                    const QVariant first =
                        c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                     .arg(d.quote(n("pish_number")), d.quote(n("sale_setup")), d.quote(n("company"))),
                                 {company});
                    serial = std::max<qint64>(1, first.isNull() ? 1 : first.toLongLong());
                }
                if (request.filled) request.filled->serial = serial;
            } else if (documents::gone_unless_changed(c, kind(), company, request.loaded)) {
                // The rollback comes before the question, so no other user waits for the lock
                // while this one decides. Without an asker, or on a no, the outcome goes back with
                // neither a serial nor a refusal set here.
                tx.rollback();
                if (!ask || !ask(texts::deleted_by_others)) return out;
                is_new = true;
                continue;
            } else {
                serial = request.loaded.serial;
            }

            // A reference into p, so the changes below also reach the code that reads p.document
            // later.
            sale_invoice& screen = p.document;
            // The links to the invoice and the requests are written from the screen only by a user
            // who may change links; anyone else's save keeps them as stored (none on a new one).
            if (!ctx_.rights.holds(n("MENU_SALE_ARTABAT_UPDATEABLE"))) {
                screen.factor.clear();
                p.request = p.request_stock = 0;
                // For a stored pro-forma the links are read again inside the transaction and
                // written back, so an old screen cannot undo a link set meanwhile.
                if (!is_new) {
                    const db::row_set links =
                        c.query(db::named(d,
                                          u"SELECT {factor}, {request}, {request_stock} FROM {sale_book} WHERE "
                                          u"{company} = ? AND {no_sanad} = ? AND {serial} = ?"),
                                {company, sale_proforma_kind, serial});
                    if (!links.empty()) {
                        screen.factor = links.value_at(0, 0).toString().trimmed();
                        p.request = links.value_at(0, 1).toLongLong();
                        p.request_stock = links.value_at(0, 2).toLongLong();
                    }
                }
            }
            // A new pro-forma without a fourth agent takes the buyer's own sales agent.
            if (is_new && blank(screen.person_sale4_name) && !blank(screen.person)) {
                // The name box decides whether an agent was chosen. A buyer without an agent of
                // their own leaves code and name empty.
                const QVariant own = c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                                  .arg(d.quote(n("person_sale")), d.quote(n("file_person")),
                                                       d.quote(n("company")), d.quote(n("serial"))),
                                              {company, screen.person.trimmed()});
                screen.person_sale4 = own.toString().trimmed();
                // The code stands in for the name, because a chosen agent is recognised by a name
                // that is not blank.
                screen.person_sale4_name = screen.person_sale4;  // written when found
                if (request.filled) request.filled->person_sale4 = screen.person_sale4;
            }
            const tax_rates rates = rates_of(c, company, screen.additions);

            // The rows as the invoice writes them, with what a pro-forma keeps its own way: the
            // invoice link as it stands, never final or posted, the totals as shown, and the
            // value-added tax as the additions carry it.
            sale_invoice w =
                written_invoice(screen, is_new, false, ctx_.user_name, rates, settings.sale.rounding == 1);
            w.serial = serial;
            w.factor = screen.factor;
            w.final = 0;
            w.hasab = w.sanad_stock = 0;
            w.sum_amount_f = screen.sum_amount_f;
            for (QString* t : {&w.in_out, &w.person_ok, &w.moein, &w.taf, &w.station, &w.name_driver, &w.car_driver,
                               &w.num_distribute, &w.num_gomrok, &w.num_barnameh})
                t->clear();
            w.date_distribute = empty_date();
            // Taken from the credit check's result, which was placed in p.document before the
            // loop.
            w.person_atabar = screen.person_atabar.trimmed();
            w.person_sale_atabar = screen.person_sale_atabar.trimmed();
            // No warehouse or centre chosen is stored as "0".
            if (blank(screen.stock_name)) w.stock = n("0");
            if (blank(screen.center_name)) w.center = n("0");
            // The pro-forma's own line formats: cartons with one decimal, the currency amount
            // whole, the currency kind and rate as typed, also on a line with no currency amount,
            // and the build serial as typed. The written lines are the screen's lines with an
            // item, in order.
            {
                // Walks both lists in step. With screen lines A, blank, B the written lines are A
                // and B: the second written line skips the blank one and takes its figures from B.
                // The walk relies on written_invoice keeping the order and dropping only lines
                // without an item.
                auto typed = screen.lines.cbegin();
                for (sale_invoice_line& l : w.lines) {
                    while (typed != screen.lines.cend() && blank(typed->part)) ++typed;
                    // Stops the copying when the screen has no further item line, before the
                    // iterator would be read past the end.
                    if (typed == screen.lines.cend()) break;
                    l.carton = to_places(typed->carton, 1);
                    l.dollar = to_places(typed->dollar, 0);
                    l.no_dollar = typed->no_dollar;
                    l.dollar_convert = typed->dollar_convert;
                    l.lot_number = typed->lot_number;
                    ++typed;
                }
            }
            // Sums each addition with a tax mark, whichever mark it is, while rates_of takes only
            // mark 1. Tax additions of 400 and 600 give 1000 in both header fields.
            qint64 tax_rows = 0;
            for (const sale_invoice_addition& a : w.additions)
                if (a.arzesh != 0) tax_rows += a.amount.rials();
            w.sum_arzesh = w.amount_arzesh = record_money::from_rials(tax_rows);
            for (sale_invoice_line& l : w.lines) {
                // Has to follow the copying above, so that each line is taxed in its final form.
                // The tax total of a line is levy plus tax: 300 and 600 give 900. The code_arzesh
                // stored here is what convert_to_invoices later compares with the company's rate.
                const line_tax t = work_out_proforma_line_tax(l, rates);
                l.sum_sayer_row = t.share;
                l.sum_arzesh1 = t.levy;
                l.sum_arzesh2 = t.tax;
                l.sum_arzesh = record_money::from_rials(t.levy.rials() + t.tax.rials());
                l.code_arzesh = t.code_arzesh;
            }
            w.serials.clear();

            const db::binds scope{company, sale_proforma_kind};
            // What other screens stored in the lines and additions a rewrite writes again.
            std::vector<sale_invoice_line> kept_lines;
            std::vector<sale_invoice_addition> kept_additions;
            if (is_new) {
                sale_proforma_book_map().insert(c, w, scope);
            } else {
                // Read before the deletes below, which would otherwise take these values with
                // them.
                kept_lines = stored_lines(c, sale_proforma_radif_map(), company, {sale_proforma_kind}, serial);
                kept_additions = stored_additions(c, company, {sale_proforma_kind}, serial);
                c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                           .arg(d.quote(n("sale_book_radif")), d.quote(n("company")), d.quote(n("no_sanad")),
                                d.quote(n("serial"))),
                       {company, sale_proforma_kind, serial});
                // In this table the column factor holds the serial of the owning document, here
                // the pro-forma's.
                c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                           .arg(d.quote(n("sale_sanad_add_menus")), d.quote(n("company")), d.quote(n("no_sanad")),
                                d.quote(n("factor"))),
                       {company, sale_proforma_kind, serial});
                // This table has no kind column; company and serial are enough to name the row.
                // Clearing it lets the insert below serve new and stored pro-formas alike, with
                // one terms row each.
                c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                           .arg(d.quote(n("sale_pish_add")), d.quote(n("company")), d.quote(n("serial"))),
                       {company, serial});
                // The header is updated in place and not deleted and inserted like the lines.
                sale_proforma_book_map().update(c, w, scope);
            }
            // Runs after the insert or update, since the header row has to exist by now.
            c.exec(db::named(d,
                             u"UPDATE {sale_book} SET {request} = ?, {request_stock} = ? WHERE {company} = ? AND "
                             u"{no_sanad} = ? AND {serial} = ?"),
                   {p.request, p.request_stock, company, sale_proforma_kind, serial});
            {
                const sale_proforma_terms& t = p.terms;
                c.exec(db::named(
                           d,
                           u"INSERT INTO {sale_pish_add} ({company}, {serial}, {no_pish}, {date_pish}, {place_pish}, "
                           u"{atabar_pish}, {money_pish}, {haml_pish}) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {company, serial, text_value(t.no_pish), text_value(t.date_pish), text_value(t.place_pish),
                        text_value(t.atabar_pish), t.money_pish, blank(t.haml_pish) ? empty_date() : t.haml_pish});
            }
            // Each written line is matched with a kept one by same_line, so that what other
            // screens stored in it is written again. For a new pro-forma both kept lists are
            // empty.
            insert_keeping_stored(c, sale_proforma_radif_written_map(), sale_proforma_radif_map(), w.lines, kept_lines,
                                  {company, sale_proforma_kind, serial, w.date}, same_line);
            insert_keeping_stored(c, sale_untick_add_menus_map(), sale_sanad_add_menus_map(), w.additions,
                                  kept_additions, {company, sale_proforma_kind, serial}, same_addition);

            const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
            // The audit entry belongs to the same transaction as the rows, and the commit comes
            // last, so neither stands without the other. The identity returned describes the
            // pro-forma as just written.
            out.identity = documents::record_document_save(c, kind(), who, serial, is_new,
                                                           texts::audit_proforma + documents::audit_number(serial));
            tx.commit();
            out.serial = serial;
            return out;
        }
    } catch (const refusal& r) {
        // A fresh outcome, so that nothing already put into out goes back along with a refusal.
        // Other exceptions pass on to the caller.
        proforma_save_outcome refused;
        refused.refused = r;
        return refused;
    }
}

// ---- Deleting ----

delete_outcome sale_proforma_store::remove(const proforma_delete_request& request, const ask_user& ask) {
    // Deletes one pro-forma, moves the later ones down and works out which one to show next.
    // Unlike save(), it does not follow a document that has moved: if the serial no longer holds
    // what was loaded, the delete is refused.
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    const qint64 serial = request.loaded.serial;
    delete_outcome out;
    // Serial 0 stands for no stored pro-forma: nothing is deleted and nothing refused.
    if (serial == 0) return out;
    try {
        ctx_.rights.require(kind().delete_right);
        const stored_marks stored = marks_of(c, company, serial);
        if (ctx_.no_linked_changes)
            refuse_linked(stored, request.factor, request.request, request.request_stock, texts::delete_invoice_linked,
                          texts::delete_request_linked, texts::delete_goods_request_linked);
        if (stored.final == 1) throw refusal(texts::final_no_delete);
        // With the setting at 1, either mark blocks the delete, the red one as well as the green
        // one.
        if (load_sale_settings(c, company).sale.control_green == 1 && (request.control_green || request.control_red))
            throw refusal(texts::controlled_no_delete);
        // Asked before the transaction starts, so no lock is held while the user thinks. Without
        // an asker nothing is deleted.
        if (!ask || !ask(parts({texts::delete_warning, texts::delete_whole}))) return out;

        db::transaction tx(c);
        documents::lock_document_serials(c, kind(), company);
        // Tested under the lock because the question may have stood open for long, and another
        // user's delete could have put a different pro-forma under this serial.
        if (!documents::identity_holds(c, kind(), company, request.loaded)) throw refusal(texts::changed_by_others);
        // Treats the references listed in the document kind and closes the gap: after deleting 7
        // out of 7, 8 and 9, the old 8 is 7 and the old 9 is 8.
        documents::delete_with_renumbering(c, kind(), company, serial);
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        documents::write_document_audit(c, kind(), who, documents::amal::remove,
                                        texts::audit_proforma + documents::audit_number(serial));
        tx.commit();
        // Set only after the commit, so it reports a delete that is final.
        out.deleted = true;

        // The pro-forma to show: the one that moved into the serial, or under a restriction the
        // first of the user's scope above it; else the last of the scope.
        QString scope;
        // These binds follow the order of the placeholders in base: company, kind, then the
        // restrictions that apply. Each clause added to scope pushes its value right away.
        db::binds b{company, sale_proforma_kind};
        if (!request.marketer_restriction.isEmpty()) {
            scope += QStringLiteral(" AND %1 = ?").arg(d.quote(n("person_sale")));
            b.push_back(request.marketer_restriction);
        }
        if (!request.centre_restriction.isEmpty()) {
            scope += QStringLiteral(" AND %1 = ?").arg(d.quote(n("center")));
            b.push_back(request.centre_restriction);
        }
        const QString base = QStringLiteral("FROM %1 WHERE %2 = ? AND %3 = ?%4")
                                 .arg(d.quote(n("sale_book")), d.quote(n("company")), d.quote(n("no_sanad")), scope);
        // Without a restriction the serial itself is the candidate, since the next pro-forma has
        // just moved into it.
        qint64 show = serial;
        if (!scope.isEmpty()) {
            // A copy, because the last query below uses the binds again without the extra serial.
            db::binds after = b;
            after.push_back(serial);
            // COALESCE turns "none found" into 0, and the test below then skips its count and goes
            // on to the fallback.
            show = c.scalar(QStringLiteral("SELECT COALESCE(MIN(%1), 0) %2 AND %1 > ?").arg(d.quote(n("serial")), base),
                            after)
                       .toLongLong();
        }
        // It is shown only when it has a line of positive quantity; else the last of the scope.
        const bool listed =
            show != 0 &&
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ? AND %5 > 0")
                         .arg(d.quote(n("sale_book_radif")), d.quote(n("company")), d.quote(n("no_sanad")),
                              d.quote(n("serial")), d.quote(n("quantity"))),
                     {company, sale_proforma_kind, show})
                    .toLongLong() > 0;
        // If the scope holds no pro-forma at all this gives 0. The one found here is taken as it
        // is, without the test for a positive quantity.
        if (!listed)
            show = c.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) %2").arg(d.quote(n("serial")), base), b)
                       .toLongLong();
        out.show_serial = show;
        return out;
    } catch (const refusal& r) {
        out.refused = r;
        out.deleted = false;
        return out;
    }
}

// ---- Conversion into sales invoices ----

proforma_conversion_outcome sale_proforma_store::convert_to_invoices(
    const std::vector<qint64>& serials, const QString& date, const std::function<bool(const QString&)>& confirm) {
    // Runs in two passes: the first loads and checks all the pro-formas and writes nothing, the
    // second saves one invoice after another. A bad pro-forma in the list therefore stops the run
    // before the first invoice exists.
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    proforma_conversion_outcome out;
    try {
        // The conversion writes invoices: it needs the right to change sales documents.
        ctx_.rights.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
        // Every pro-forma is checked before anything is written, its stock too: each invoice may
        // take only what the invoices of the run before it left.
        std::vector<loaded_proforma> listed;
        listed.reserve(serials.size());
        const sale_setup stock_rules = load_sale_settings(c, company).sale;
        // Carries the stock used by earlier pro-formas of the run. With 10 in stock and a first
        // pro-forma taking 6, the second is checked against the remaining 4.
        check_context stock_taken;
        for (const qint64 serial : serials) {
            const db::row_set r = c.query(db::named(d,
                                                    u"SELECT {batel}, {final} FROM {sale_book} WHERE {company} = ? AND "
                                                    u"{no_sanad} = ? AND {serial} = ?"),
                                          {company, sale_proforma_kind, serial});
            const auto loaded = load(serial);
            QString reason;
            if (r.empty() || !loaded)
                reason = texts::no_data;
            else if (r.value_at(0, 0).toLongLong() == 1)
                reason = texts::cancelled;
            else if (r.value_at(0, 1).toLongLong() != 1)
                reason = texts::not_final;
            else if (loaded->proforma.document.stock_name.isEmpty())
                reason = texts::no_warehouse;
            else if (loaded->proforma.document.center_name.isEmpty())
                reason = texts::no_centre;
            // The stock check needs a loaded pro-forma, so it is skipped once one of the tests
            // above has found a reason.
            if (reason.isEmpty()) {
                try {
                    check_invoice_stock(c, company, loaded->proforma.document, stock_rules, stock_taken);
                } catch (const sale_check_refusal& r) {
                    // Turned into a reason, so that a stock problem gets the same message form as
                    // the others, with the pro-forma's serial at its end.
                    reason = r.message();
                }
            }
            if (!reason.isEmpty())
                throw refusal(QStringLiteral("%1\r\r%2%3").arg(reason, texts::conversion_refused).arg(serial));
            // Counted only after the pro-forma has passed its own check; counted earlier, it would
            // compete with itself for the stock.
            add_taken_stock(loaded->proforma.document, stock_rules, stock_taken);
            listed.push_back(*loaded);
        }
        // A no ends the run with no invoices and no refusal. An absent confirm counts as
        // agreement.
        if (confirm && !confirm(texts::are_you_sure)) return out;

        sale_invoice_store invoices(ctx_);
        const sale_settings settings = load_sale_settings(c, company);
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        // serials and listed were filled in the same order, so one index serves both.
        for (size_t k = 0; k < serials.size(); ++k) {
            const qint64 serial = serials[k];
            const sale_invoice& pf = listed[k].proforma.document;

            save_request r;
            sale_invoice& inv = r.invoice;
            // A full copy of the pro-forma, from which the lines below take out what must not
            // carry over. Serial 0 leaves the numbering to the invoice store, and the pro-forma's
            // date stays unless one was given.
            inv = pf;
            inv.serial = 0;
            if (!date.trimmed().isEmpty()) inv.date = date;
            // The next printed number after the company's largest, unless the store gives its own
            // (the numbers follow the serials).
            if (settings.sale.factor_tolid == 0)
                inv.factor = QString::number(
                c.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE %3 = ? AND %4 = ?")
                             .arg(documents::whole_number_expression(c, d.quote(n("factor"))), d.quote(n("sale_book")),
                                  d.quote(n("company")), d.quote(n("no_sanad"))),
                         {company, sale_invoice_kind})
                    .toLongLong() +
                1);
            // The invoice starts its own life: not cancelled, not final, not posted and without
            // approval marks, although the pro-forma behind it is final.
            inv.batel = false;
            inv.final = inv.final_final = inv.sale_atabar = inv.by_pass = 0;
            inv.hasab = inv.sanad_stock = inv.hasab_return = 0;
            inv.control_green = inv.control_red = false;
            inv.in_out = texts::sale_in_out;
            for (QString* t : {&inv.name_driver, &inv.car_driver, &inv.num_distribute, &inv.num_gomrok,
                               &inv.num_barnameh, &inv.station})
                t->clear();
            inv.date_distribute = empty_date();
            inv.serials.clear();
            // Each line taxed as the pro-forma taxed it: at the company's rate when its stored rate
            // is the company's, at its own rate otherwise, not at all without tax; the totals and
            // additions are the pro-forma's own.
            const tax_rates rates = rates_of(c, company, inv.additions);
            // Levy and tax rates together, because code_arzesh is compared with their sum: 3 and 6
            // make 9.
            const qint64 company_rate = rates.zarib24.units() + rates.zarib36.units();
            for (sale_invoice_line& l : inv.lines) {
                // sample2 tells the invoice how to tax the line: 0 for no tax, one for the
                // company's rate, a negative value for a rate of its own. With a company rate of
                // 9, a stored 9 gives one and a stored 4 gives -4.
                if (l.sum_arzesh.rials() == 0 && l.code_arzesh.units() == 0)
                    l.sample2 = record_rate{};
                else if (l.code_arzesh.units() == company_rate)
                    l.sample2 = record_rate::from_units(record_rate::one);
                else
                    l.sample2 = record_rate::from_units(-l.code_arzesh.units());
            }
            // A pro-forma issued from a request and finalised without being worked on its screen
            // has lines but no totals: the invoice takes the totals of its lines, never a payable
            // amount of 0.
            const bool unworked = inv.sum_amount.is_zero() &&
                                  std::any_of(inv.lines.begin(), inv.lines.end(),
                                              [](const sale_invoice_line& l) { return !l.amount.is_zero(); });
            // A pro-forma whose lines are all worth 0 does not count as unworked and keeps its
            // zero totals.
            if (unworked) {
                // Worked out after the sample2 values are set, so the computation sees the tax
                // choice of each line.
                const invoice_totals t = compute_totals(inv, database_lookups(c, company), settings.sale.rounding);
                inv.sum_amount = t.sum_amount;
                inv.sum_takhfif = t.sum_takhfif;
                inv.sum_sayer = t.sum_sayer;
                inv.sum_amount_f = t.sum_final;
            }
            r.new_invoice = true;
            // The final mark cannot be stored through this save, whatever the settings would
            // allow.
            r.may_store_final = false;
            // The invoice stores the pro-forma's own figures: its totals, credit holders, additions
            // and line taxes, and its lines where they stood on its grid.
            r.issued_rows = [shown = inv, rates](const sale_invoice& written) {
                return issued_invoice(written, shown, rates);
            };
            // Taken from the first pass, so the check in the transaction compares with the very
            // state that was loaded and tested.
            const documents::document_identity pf_identity = listed[k].identity;
            // Captures locals by reference, which holds because save() below calls it while this
            // round is still running. A refusal thrown here also stops the invoice from being
            // stored, so no invoice remains without its link.
            r.within = [&, serial](db::connection& cc, qint64 invoice_serial) {
                // The pro-forma's link, in the invoice's transaction and only on the pro-forma
                // that was read.
                documents::lock_document_serials(cc, kind(), company);
                if (!documents::identity_holds(cc, kind(), company, pf_identity)) throw refusal(texts::changed_by_others);
                // The link is the invoice's serial, not its printed number.
                cc.exec(
                    db::named(
                        d,
                        u"UPDATE {sale_book} SET {factor} = ? WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?"),
                    {QString::number(invoice_serial), company, sale_proforma_kind, serial});
                // Entered under the invoice's document kind, with the text naming both serials.
                documents::write_document_audit(cc, sale_invoice_document_kind(), who, texts::issue,
                                                texts::issued_invoice + QString::number(invoice_serial) +
                                                    texts::from_proforma + QString::number(serial));
            };
            // Nobody is at hand to answer for each invoice, so each question the store asks gets a
            // no.
            const save_outcome s = invoices.save(r, [](const QString&) { return false; });
            // Ends the run at this invoice. Those of earlier rounds are already stored and stay.
            if (s.refused) throw *s.refused;
            // A save that ended with neither a refusal nor an invoice, for instance after a
            // question answered no, is reported as a refusal and not passed over.
            if (!s.saved()) throw refusal(texts::changed_by_others);
            out.invoices.push_back(s.serial);
        }
    } catch (const refusal& r) {
        // out.invoices keeps the serials stored before the refusal, so the caller can report both.
        out.refused = r;
    }
    return out;
}

}  // namespace sales
