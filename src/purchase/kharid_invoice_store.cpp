#include "purchase/kharid_invoice_store.h"

#include <memory>
#include <optional>

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "documents/document_writers.h"
#include "library/lookup_stamp_queries.h"
#include "library/server_clock.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/numbering_steps.h"
#include "platform/db/reused_plans.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/db/write_group.h"
#include "purchase/kharid_invoice_checks.h"
#include "purchase/kharid_invoice_posting.h"
#include "purchase/kharid_invoice_texts.h"
#include "sales/sale_invoice_maps.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_settings.h"
#include "sales/sale_invoice_store_texts.h"
#include "salesmgmt/sale_announcement_queries.h"

namespace purchase {

namespace {

QString n(const char* name) {
    return QString::fromLatin1(name);
}

QString parts(const QStringList& p) {
    return p.join(texts::breaks);
}

using masterdata::base_data::kharid_settings;
using masterdata::base_data::kharid_settings_store;


// The line columns both documents write; a return leaves the lines' own tax and discount sums
// (`sum_arzesh_row*`, `takhfif`, `sum_takhfif_row`) at their defaults.
table_map<kharid_line> make_line_map(field_owner row_sums) {
    using r = kharid_line;
    return table_map<r>(n("sale_book_radif"))
                              .scope(n("company"))
                              .scope(n("no_sanad"))
                              .scope(n("serial"))
                              .scope(n("date"))
                              .integer(n("radif"), &r::radif)
                              .text(n("part"), &r::part)
                              .integer(n("request_number"), &r::request_number)
                              .date(n("expire_date"), &r::expire_date)
                              .date(n("tolid_date"), &r::tolid_date)
                              .text(n("lot_number"), &r::lot_number)
                              .quantity(n("dollar"), &r::dollar)
                              .text(n("no_dollar"), &r::no_dollar)
                              .quantity(n("carton"), &r::carton)
                              .quantity(n("quantity"), &r::quantity)
                              .quantity(n("fee"), &r::fee)
                              .money(n("amount"), &r::amount)
                              .text(n("center"), &r::center)
                              .text(n("projeh"), &r::projeh)
                              .integer(n("dollar_convert"), &r::dollar_convert)
                              .text(n("description"), &r::description)
                              .text(n("gharar"), &r::gharar)
                              .integer(n("dabir"), &r::dabir)
                              .text(n("no_dabir"), &r::no_dabir)
                              .text(n("dish"), &r::dish)
                              .text(n("dish_serial"), &r::dish_serial)
                              .money(n("sum_arzesh1"), &r::sum_arzesh1)
                              .money(n("sum_arzesh_row1"), &r::sum_arzesh1, row_sums)
                              .money(n("sum_arzesh2"), &r::sum_arzesh2)
                              .money(n("sum_arzesh_row2"), &r::sum_arzesh2, row_sums)
                              .money(n("sum_arzesh"), &r::sum_arzesh)
                              .money(n("sum_arzesh_row"), &r::sum_arzesh, row_sums)
                              .money(n("takhfif"), &r::takhfif, row_sums)
                              .money(n("sum_takhfif_row"), &r::takhfif, row_sums);
}

}  // namespace

const table_map<kharid_line>& kharid_line_map() {
    static const auto m = make_line_map(owned);
    return m;
}

const table_map<kharid_line>& kharid_return_line_map() {
    static const auto m = make_line_map(not_owned);
    return m;
}

namespace {

const documents::document_kind& kind() {
    return kharid_invoice_document_kind();
}

// The first treasury document that settles purchase invoice `serial` of this year: its kind
// (1 to 4) and serial.
std::optional<std::pair<int, qint64>> settlement_of(db::connection& c, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    const db::row_set r =
        c.query(d.limit(db::named(d,
                                  u"SELECT {serial}, {no_sanad} FROM {nagad_sanad_factor} WHERE {company} = ? AND "
                                  u"{no_kharid_zavlin} = 0 AND {year} = 0 AND %1 = ? "
                                  u"AND {no_sanad} IN (1, 2, 3, 4) ORDER BY {no_sanad}, {serial}")
                            .arg(documents::whole_number_expression(c, d.quote(n("kharid")))),
                        1),
                {company, serial});
    if (r.empty()) return std::nullopt;
    return std::make_pair(int(r.value_at(0, 1).toLongLong()), r.value_at(0, 0).toLongLong());
}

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

// The date of the company's purchase invoice with this serial.
std::optional<QString> date_of(db::connection& c, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    const db::row_set r =
        c.query(db::named(d, u"SELECT {date} FROM {sale_book} WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?"),
                {company, kharid_invoice_kind, serial});
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 0).toString();
}

// The warehouse settings the receipt follows (the defaults when the company has no row) and the
// date of the company's last receipt (empty when there is none), read together.
struct receipt_settings {
    sales::stock_setup setup;
    QString last_receipt_date;
};

// The date of the company's last warehouse receipt.
QString last_receipt_read(const db::dialect& d) {
    return QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = 1")
        .arg(d.quote(n("date")), d.quote(n("stock_book")), d.quote(n("company")), d.quote(n("no_sanad")));
}

// The read of stock_settings, for a caller that runs it beside reads of its own.
std::pair<QString, db::binds> stock_settings_read(const db::connection& c, int company) {
    const db::dialect& d = c.sql();
    return {db::named(d, u"SELECT {anbar_gardan}, {barg}, {control_date}, (%1) FROM {stock_setup} WHERE {company} = ?")
                .arg(last_receipt_read(d)),
            {company, company}};
}

// The warehouse settings from the rows of stock_settings_read.
receipt_settings stock_settings_of(db::connection& c, int company, const db::row_set& r) {
    receipt_settings s;
    if (r.empty()) {
        s.last_receipt_date = c.scalar(last_receipt_read(c.sql()), {company}).toString();
        return s;
    }
    s.setup.anbar_gardan = r.value_at(0, 0).toLongLong();
    s.setup.barg = r.value_at(0, 1).toLongLong();
    s.setup.control_date = r.value_at(0, 2).toLongLong();
    s.last_receipt_date = r.value_at(0, 3).toString();
    return s;
}

// What a new invoice with this serial needs of those before it: the date of the one just before
// (when `previous_date`) and the first that is not final (when `first_open`), in one read.
struct earlier_invoices {
    std::optional<QString> previous_date;
    std::optional<qint64> first_open;
};

// The read of earlier_invoices for a new invoice, run under the numbering lock beside the read of
// the last serial: the invoice just before it is the company's last stored one, read as the
// highest serial. Nothing to read when neither is wanted.
std::optional<std::pair<QString, db::binds>> earlier_read(const db::connection& c, int company, bool previous_date,
                                                          bool first_open) {
    if (!previous_date && !first_open) return std::nullopt;
    const db::dialect& d = c.sql();
    const QString scope = QStringLiteral("FROM %1 WHERE %2 = ? AND %3 = ?")
                              .arg(d.quote(n("sale_book")), d.quote(n("company")), d.quote(n("no_sanad")));
    const QString date = d.limit(QStringLiteral("SELECT %1 %2 AND %3 = (SELECT MAX(%3) %2)")
                                     .arg(d.quote(n("date")), scope, d.quote(n("serial"))),
                                 1);
    const QString open = d.limit(
        QStringLiteral("SELECT %1 %2 AND %3 = 0 ORDER BY %1").arg(d.quote(n("serial")), scope, d.quote(n("final"))), 1);
    db::binds b;
    QStringList columns;
    if (previous_date) {
        columns << QStringLiteral("(") + date + QStringLiteral(")");
        b.insert(b.end(), {company, kharid_invoice_kind, company, kharid_invoice_kind});
    }
    if (first_open) {
        columns << QStringLiteral("(") + open + QStringLiteral(")");
        b.insert(b.end(), {company, kharid_invoice_kind});
    }
    return std::make_pair(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), b);
}

earlier_invoices earlier_of(const db::row_set& r, bool previous_date, bool first_open) {
    earlier_invoices out;
    if (r.empty()) return out;
    int at = 0;
    if (previous_date) {
        const QVariant v = r.value_at(0, at++);
        if (!v.isNull()) out.previous_date = v.toString();
    }
    if (first_open) {
        const QVariant v = r.value_at(0, at);
        if (!v.isNull()) out.first_open = v.toLongLong();
    }
    return out;
}

}  // namespace

namespace {

// One table and column that carries a purchase invoice serial, picked by `where`.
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

const documents::document_kind& kharid_invoice_document_kind() {
    using on_delete = documents::serial_reference::on_delete;
    static const documents::document_kind k = [] {
        documents::document_kind d;
        d.name = n("kharid_invoice");
        d.header_table = n("sale_book");
        d.lines_table = n("sale_book_radif");
        d.kind_column = n("no_sanad");
        d.kind_value = kharid_invoice_kind;
        d.line_order_column = n("radif");
        d.update_right = n("MENU_KHARID_UPDATEABLE");
        d.delete_right = n("MENU_KHARID_DELETEABLE");
        d.audit_table = n("kharid_carbar_control");
        d.action_log_code = kharid_action_log_code;
        d.print_plan = n("kharid_sanad");
        const QVariant kind = kharid_invoice_kind;
        // Every row that carries an invoice serial, in the order a delete treats them.
        d.references = {
            reference("dabir_auto_arja", "daftar_num", {{n("no"), kharid_automation_kind}}, on_delete::remove),
            reference("dabir_inbox", "sanad", {{n("no"), QString::number(kharid_automation_kind)}}, on_delete::remove),
            reference("sale_book", "serial", {{n("no_sanad"), kind}}, on_delete::remove),
            reference("sale_book_radif", "serial", {{n("no_sanad"), kind}}, on_delete::remove),
            reference("sale_book_serial", "serial", {{n("no_sanad"), kind}}, on_delete::remove),
            reference("kharid_sanad_save", "sanad", {{n("no_sanad"), kharid_action_log_code}}, on_delete::remove),
            reference("sale_sanad_add_menus", "factor", {{n("no_sanad"), kind}}, on_delete::remove),
        };
        for (int picture : kharid_picture_kinds)
            d.references.push_back(reference("pictures", "sanad", {{n("no_sanad"), picture}}, on_delete::remove));
        // Treasury links, voucher lines and warehouse receipts stay; only their link moves. A
        // delete treats the links of the four treasury kinds; a move takes every link of the year.
        documents::serial_reference treasury =
            reference("nagad_sanad_factor", "kharid", {{n("year"), 0}, {n("no_kharid_zavlin"), 0}}, on_delete::unlink, true);
        treasury.delete_where = {{n("no_sanad"), QVariantList{1, 2, 3, 4}}};
        d.references.push_back(treasury);
        d.references.push_back(reference("hasab_sanad_radif", "kharid", {{n("dabir"), 0}}, on_delete::unlink));
        d.references.push_back(reference("stock_book", "kharid_zavlin",
                                         {{n("no_kharid_zavlin"), 0}, {n("no_sanad"), 1}}, on_delete::unlink));
        return d;
    }();
    return k;
}

void delete_parked_kharid_rows(db::connection& c, int company) {
    const db::dialect& d = c.sql();
    // An earlier version moved an invoice by parking its rows at 0, -9999 or -12345; a move it
    // did not finish left them there, naming no invoice.
    const auto wipe = [&](QStringView sql, const db::binds& values) { c.exec(db::named(d, sql), values); };
    wipe(u"DELETE FROM {hasab_sanad_radif} WHERE {company} = ? AND {dabir} = 0 AND {kharid} = ?", {company, -12345});
    wipe(u"DELETE FROM {kharid_sanad_save} WHERE {company} = ? AND {no_sanad} = 15 AND {sanad} = 0", {company});
    for (const char* table : {"sale_book", "sale_book_radif", "sale_book_serial"})
        c.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND no_sanad = 2 AND serial = 0").arg(QLatin1String(table)),
               {company});
    wipe(u"DELETE FROM {sale_sanad_add_menus} WHERE {company} = ? AND {no_sanad} = 2 AND {factor} = 0", {company});
    wipe(u"DELETE FROM {stock_book} WHERE {company} = ? AND {no_sanad} = 1 AND {no_kharid_zavlin} = 0 AND "
         u"{kharid_zavlin} = ?",
         {company, -9999});
    wipe(u"DELETE FROM {dabir_auto_arja} WHERE {company} = ? AND {no} = 21 AND {daftar_num} = ?", {company, -12345});
    wipe(u"DELETE FROM {dabir_inbox} WHERE {company} = ? AND {no} = ? AND {sanad} = ?",
         {company, QStringLiteral("21"), -12345});
    wipe(u"DELETE FROM {pictures} WHERE {company} = ? AND {no_sanad} IN (14, 25, 26) AND {sanad} = 0", {company});
    wipe(u"DELETE FROM {nagad_sanad_factor} WHERE {company} = ? AND {year} = 0 AND {no_kharid_zavlin} = 0 AND "
         u"TRIM({kharid}) = ?",
         {company, QStringLiteral("-12345")});
}

kharid_invoice_context kharid_invoice_context::from(const session_state& s) {
    kharid_invoice_context c;
    c.conn = s.conn;
    c.company = s.company;
    c.user_serial = s.user_serial;
    c.user_name = s.user_name;
    c.no_linked_changes = s.has_right(n("MENU_KHARID_ADAM_UPDATEABLE"));
    c.rights = rights_guard::of(s);
    c.vouchers = documents::installed_document_writers().voucher;
    c.slips = documents::installed_document_writers().slip;
    return c;
}

namespace {

// The items of the invoice's lines, by trimmed code.
QStringList item_codes(const kharid_invoice& inv) {
    QStringList parts;
    for (const kharid_line& l : inv.lines)
        if (!l.part.trimmed().isEmpty()) parts << l.part.trimmed();
    return parts;
}

// read_kharid_facts into `f`, and in the same round trip on PostgreSQL `more`, reads over the same
// items, and `others`, reads of their own; answers the rows of `others`.
std::vector<db::row_set> read_kharid_facts_with(db::connection& c, int company, const kharid_invoice& inv,
                                                kharid_facts& f, const std::vector<sales::item_code_read>& more,
                                                std::vector<std::pair<QString, db::binds>> others) {
    std::vector<sales::item_code_read> item_reads{sales::items_read(c, company, f.items)};
    item_reads.insert(item_reads.end(), more.begin(), more.end());
    others.insert(others.begin(), salesmgmt::sale_add_menus_read(c, company));
    std::vector<db::row_set> got = sales::for_item_codes_together(c, item_reads, item_codes(inv), others);
    for (salesmgmt::add_menu_kind& k : salesmgmt::add_menu_kinds_of(got.front())) {
        const QString code = k.serial.trimmed();
        f.kinds.emplace(code, std::move(k));
    }
    got.erase(got.begin());
    return got;
}

// What a save reads before the numbering lock (each answer taken in the order of the checks that
// use it): the invoice holding the vendor's number, when the number or the vendor is new and the
// settings check it; and for a new invoice stored final, of what it posts, the vendor's account
// for its voucher, the warehouse settings and the bills of materials of its items for its receipt
// (those of its goods are kept). Without `settings` all of them that the invoice may want,
// whatever the settings say. Read ahead of the settings as they stand now, an answer is used only
// where they want it.
struct before_lock {
    std::vector<std::pair<QString, db::binds>> reads;
    std::optional<size_t> number_at, vendor_at, stock_at;  // places in `reads`
    sales::slip_item_rows bill_rows;                       // filled by bill_reads
    std::vector<sales::item_code_read> bill_reads;         // over the invoice's items

    before_lock(const db::connection& c, int company, const kharid_invoice& screen,
                const kharid_save_request& request, bool is_new, bool slips, const kharid_settings* settings) {
        const db::dialect& d = c.sql();
        const sales::sale_invoice& h = screen.header;
        const bool posted = is_new && (!settings || settings->auto_final == 1);
        if ((!settings || settings->factor_repead == 1) &&
            (is_new || h.factor.trimmed() != request.loaded_factor.trimmed() ||
             h.person.trimmed() != request.loaded_person.trimmed())) {
            number_at = reads.size();
            reads.push_back({d.limit(db::named(d,
                                               u"SELECT {serial} FROM {sale_book} WHERE {company} = ? AND "
                                               u"{no_sanad} = ? AND {factor} = ? AND {person} = ? ORDER BY {serial}"),
                                     1),
                             {company, kharid_invoice_kind, h.factor.trimmed(), h.person.trimmed()}});
        }
        if (posted && (!settings || settings->auto_hasab == 1) && !h.sum_amount.is_zero()) {
            vendor_at = reads.size();
            reads.push_back(kharid_vendor_read(c, screen));
        }
        if (posted && (!settings || settings->auto_rasead == 1)) {
            stock_at = reads.size();
            reads.push_back(stock_settings_read(c, company));
            // Under the setting `product` 1 none; without the settings, read for either.
            sales::sale_setup setup;
            if (settings) setup.product = settings->product;
            if (slips) bill_reads = sales::slip_bill_reads(company, setup, bill_rows);
        }
    }
    // Whether these reads hold all that a save wants: the invoice holding the number, the vendor's
    // account, the warehouse settings, the bills of materials.
    bool holds(bool number, bool vendor, bool stock, bool bills) const {
        return (!number || number_at) && (!vendor || vendor_at) && (!stock || stock_at) &&
               (!bills || !bill_reads.empty());
    }
    // bill_reads fill bill_rows in place.
    before_lock(const before_lock&) = delete;
    before_lock& operator=(const before_lock&) = delete;
};

}  // namespace

kharid_facts read_kharid_facts(db::connection& c, int company, const kharid_invoice& inv) {
    kharid_facts f;
    // The items and the company's additions in one round trip on PostgreSQL.
    read_kharid_facts_with(c, company, inv, f, {}, {});
    return f;
}

kharid_invoice_store::kharid_invoice_store(kharid_invoice_context ctx) : ctx_(std::move(ctx)) {}

const kharid_settings& kharid_invoice_store::settings() {
    if (!settings_) settings_ = kharid_settings_store::load(*ctx_.conn, ctx_.company);
    return *settings_;
}

documents::document_identity kharid_invoice_store::identity(qint64 serial) {
    return documents::read_document_identity(*ctx_.conn, kind(), ctx_.company, serial);
}

qint64 kharid_invoice_store::last_serial() {
    return documents::last_document_serial(*ctx_.conn, kind(), ctx_.company);
}

std::optional<qint64> kharid_invoice_store::serial_of_factor(const QString& factor) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(d.limit(db::named(d,
                                                    u"SELECT {serial} FROM {sale_book} WHERE {company} = ? AND "
                                                    u"{no_sanad} = ? AND {factor} = ? ORDER BY {serial}"),
                                          1),
                                  {ctx_.company, kharid_invoice_kind, factor.trimmed()});
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 0).toLongLong();
}

std::optional<qint64> kharid_invoice_store::serial_of_taxid(const QString& taxid) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(d.limit(db::named(d,
                                                    u"SELECT {serial} FROM {sale_book} WHERE {company} = ? AND "
                                                    u"{no_sanad} = ? AND TRIM({taxid}) = ? ORDER BY {serial}"),
                                          1),
                                  {ctx_.company, kharid_invoice_kind, taxid.trimmed()});
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 0).toLongLong();
}

documents::document_identity kharid_invoice_store::save_taxid(const documents::document_identity& loaded,
                                                              const QString& taxid) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    // The tax number changes a stored invoice: only for a user who may change purchase documents.
    ctx_.rights.require(n("MENU_KHARID_UPDATEABLE"));
    db::transaction tx(c);
    if (!documents::identity_holds(c, kind(), ctx_.company, loaded))
        throw refusal(texts::deleted_by_others.left(texts::deleted_by_others.indexOf(u'.') + 1));
    c.exec(db::named(d, u"UPDATE {sale_book} SET {taxid} = ? WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?"),
           {taxid.trimmed(), ctx_.company, kharid_invoice_kind, loaded.serial});
    const documents::document_identity now = documents::read_document_identity(c, kind(), ctx_.company, loaded.serial);
    tx.commit();
    return now;
}

// ---- Loading ----

std::optional<loaded_kharid> kharid_invoice_store::load(qint64 serial) {
    auto out = load_kharid_document(*ctx_.conn, ctx_.company, kind(),
                                    {kharid_invoice_kind, kharid_automation_kind, kharid_action_log_code, 1}, serial);
    // The save stores an empty centre or project as "0"; the invoice shows it empty again.
    if (out)
        for (kharid_line& l : out->invoice.lines)
            for (QString* code : {&l.center, &l.projeh})
                if (code->trimmed() == u"0") code->clear();
    return out;
}

std::optional<loaded_kharid> load_kharid_document(db::connection& c, int company, const documents::document_kind& kind,
                                                  const kharid_document_codes& codes, qint64 serial) {
    if (serial == 0) return std::nullopt;
    const db::dialect& d = c.sql();
    const QString co = d.quote(n("company"));
    const db::quoter q(d);

    const auto& lines_map = kharid_line_map();
    const QString part_name = db::named(d,
                                        u"(SELECT MAX(p.{name}) FROM {stock_part} p WHERE p.%1 = r.%1 AND p.{number} = "
                                        u"TRIM(r.{part})) AS part_name")
                                  .arg(co);
    const QString sign = codes.line_sign == 0 ? QString()
                                              : QStringLiteral(" AND %1 %2 0")
                                                    .arg(lines_map.compare_expression(d, n("quantity")),
                                                         codes.line_sign < 0 ? QStringLiteral("<") : QStringLiteral(">"));
    const db::row_set line_rows =
        c.query(db::named(d,
                          u"SELECT %1, %2 FROM {sale_book_radif} r WHERE r.{company} = ? AND r.{no_sanad} = ? AND "
                          u"r.{serial} = ?%3 ORDER BY r.{radif}")
                    .arg(lines_map.select_list(d), part_name, sign),
                {company, codes.no_sanad, serial});
    if (line_rows.empty()) return std::nullopt;

    const auto& header_map = sales::sale_book_map();
    auto full_name = [&](const char* column) {
        return db::named(d,
                         u"(SELECT MAX(TRIM(COALESCE(f.{family}, '') || ' ' || COALESCE(f.{name}, '') || ' ' || "
                         u"COALESCE(f.{laghab}, ''))) FROM {file_person} f WHERE f.%1 = s.%1 AND f.{serial} = s.%2)")
            .arg(co, q(column));
    };
    const QString names = db::named(d,
                                    u"%1 AS person_name, %2 AS person_sale_name, (SELECT MAX(w.{name}) FROM "
                                    u"{stock_stock} w WHERE w.%3 = s.%3 AND "
                                    u"w.{serial} = s.{stock}) AS stock_name, (SELECT MAX(f.{no_person}) FROM "
                                    u"{file_person} f WHERE f.%3 = s.%3 AND f.{serial} = s.{person}) "
                                    u"AS no_person, (SELECT MAX(f.{no_person}) FROM {file_person} f WHERE f.%3 = s.%3 "
                                    u"AND f.{serial} = s.{person_sale}) AS "
                                    u"no_person_sale")
                              .arg(full_name("person"), full_name("person_sale"), co);
    const db::row_set head =
        c.query(db::named(d, u"SELECT %1, %2 FROM {sale_book} s WHERE s.%3 = ? AND s.{no_sanad} = ? AND s.{serial} = ?")
                    .arg(header_map.select_list(d), names, co),
                {company, codes.no_sanad, serial});
    if (head.empty()) return std::nullopt;

    loaded_kharid out;
    sales::sale_invoice& h = out.invoice.header;
    header_map.read_into(h, head, 0);
    h.company = company;
    h.attach = h.attach.trimmed();
    h.in_out = h.in_out.trimmed();
    h.person_name = head.value_at(0, n("person_name")).toString().trimmed();
    h.person_sale_name = head.value_at(0, n("person_sale_name")).toString().trimmed();
    h.stock_name = head.value_at(0, n("stock_name")).toString().trimmed();
    h.no_person = head.value_at(0, n("no_person")).toLongLong();
    h.no_person_sale = head.value_at(0, n("no_person_sale")).toLongLong();
    for (QString* s : {&h.name_driver, &h.car_driver, &h.num_distribute}) *s = s->trimmed();

    // Lines with their unit serials (stored with the line's position counted from 0).
    const std::vector<sales::sale_invoice_serial> units = sales::sale_book_serial_map().select(
        c, {company, codes.no_sanad, serial}, {}, q("radif_sale") + QStringLiteral(", ") + q("radif"));
    for (int i = 0; i < line_rows.record_count(); ++i) {
        kharid_line l = lines_map.read(line_rows, i);
        l.part = l.part.trimmed();
        l.part_name = line_rows.value_at(i, n("part_name")).toString().trimmed();
        l.dish_serial_first = l.dish_serial.trimmed();
        std::vector<sales::sale_invoice_serial> own;
        for (const auto& u : units)
            if (u.radif_sale == l.radif - 1 && u.part.trimmed() == l.part) own.push_back(u);
        l.serials = serial_lists_of(own);
        out.invoice.lines.push_back(l);
    }

    // Applied additions with the columns of their kinds.
    const db::row_set adds = c.query(
        db::named(d,
                  u"SELECT a.{serial}, CAST(a.{amount} AS TEXT) AS {amount}, a.{tik}, m.{name}, m.{no_add}, "
                  u"CAST(m.{percent_add} AS TEXT) AS {percent_add}, "
                  u"CAST(m.{num_add} AS TEXT) AS {num_add}, m.{arzesh}, m.{mabna}, m.{mabna_takhfif}, m.{takhfif} FROM "
                  u"{sale_sanad_add_menus} a JOIN {sale_add_menus} m ON m.{serial} = a.{serial} AND "
                  u"m.%1 = a.%1 WHERE a.%1 = ? AND a.{no_sanad} = ? AND a.{factor} = ?")
            .arg(co),
        {company, codes.no_sanad, serial});
    for (int i = 0; i < adds.record_count(); ++i) {
        sales::sale_invoice_addition a;
        a.serial = adds.value_at(i, 0).toString().trimmed();
        a.amount = record_money::from_db(adds.value_at(i, 1)).value_or(record_money{});
        a.tik = adds.value_at(i, 2).toLongLong();
        a.name = adds.value_at(i, 3).toString();
        a.no_add = adds.value_at(i, 4).toLongLong();
        a.percent_add = record_rate::from_db(adds.value_at(i, 5)).value_or(record_rate{});
        a.num_add = record_money::from_db(adds.value_at(i, 6)).value_or(record_money{});
        a.arzesh = adds.value_at(i, 7).toLongLong();
        a.mabna = adds.value_at(i, 8).toLongLong();
        a.mabna_takhfif = adds.value_at(i, 9).toLongLong();
        a.takhfif = adds.value_at(i, 10).toLongLong();
        h.additions.push_back(a);
    }

    // Referrals in the office automation and the action log.
    const db::row_set refs = c.query(
        db::named(d,
                  u"SELECT {faras}, {zaman_arja}, {mahal}, {pasokh}, {zaman_pasokh}, {person_pasokh}, {ok} FROM "
                  u"{dabir_auto_arja} WHERE {no} = ? AND {daftar_num} = ? AND %1 = ? ORDER BY {zaman_arja}")
            .arg(co),
        {codes.automation, serial, company});
    for (int i = 0; i < refs.record_count(); ++i) {
        sales::invoice_referral r;
        r.faras = refs.value_at(i, 0).toString();
        r.date = refs.value_at(i, 1).toString();
        r.arja = refs.value_at(i, 2).toString().trimmed();
        r.pasokh = refs.value_at(i, 3).toString().trimmed();
        r.return_date = refs.value_at(i, 4).toString();
        r.sound = refs.value_at(i, 5).toString().trimmed();
        const bool answered = !r.pasokh.isEmpty();
        r.ok = answered && refs.value_at(i, 6).toLongLong() == 1;
        r.not_ok = answered && refs.value_at(i, 6).toLongLong() != 1;
        out.referrals.push_back(r);
    }
    const db::row_set log = c.query(db::named(d,
                                              u"SELECT {carbar}, {amal}, {datetime} FROM {kharid_sanad_save} WHERE "
                                              u"{no_sanad} = ? AND {sanad} = ? AND %1 = ? ORDER BY {datetime}")
                                        .arg(co),
                                    {codes.action_log, serial, company});
    for (int i = 0; i < log.record_count(); ++i)
        out.history.push_back(
            {log.value_at(i, 0).toString(), log.value_at(i, 1).toString(), log.value_at(i, 2).toString()});

    out.identity = documents::read_document_identity(c, kind, company, serial);
    return out;
}

// ---- Saving ----

kharid_save_outcome kharid_invoice_store::save(const kharid_save_request& asked, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    // A document moved down by the delete of an earlier one is saved where it stands now.
    kharid_save_request request = asked;
    request.loaded = documents::follow_moves(c, kind(), company, asked.loaded);
    kharid_save_outcome out;
    try {
        // Whatever the screen enabled, only a user who may change purchase documents writes one.
        ctx_.rights.require(n("MENU_KHARID_UPDATEABLE"));
        kharid_invoice screen = request.invoice;
        screen.header.company = company;
        sales::sale_invoice& h = screen.header;
        bool is_new = request.new_invoice;
        // The settings as they stand now (a change made in the settings screen applies at once),
        // the invoice's items and the company's additions; on PostgreSQL in the same round trip
        // what the save reads before the numbering lock for the invoice as it was asked, as the
        // settings of the last save ask for it (all it may want before the first). SQLite reads
        // it once it knows the settings: a read costs it no round trip.
        std::unique_ptr<before_lock> ahead;
        if (c.kind() == db::backend::postgres)
            ahead = std::make_unique<before_lock>(c, company, screen, request, is_new, ctx_.slips != nullptr,
                                                  settings_ ? &*settings_ : nullptr);
        kharid_facts read_facts;
        std::vector<std::pair<QString, db::binds>> first_reads{kharid_settings_store::load_read(c, company)};
        if (ahead) first_reads.insert(first_reads.end(), ahead->reads.begin(), ahead->reads.end());
        std::vector<db::row_set> ahead_got =
            read_kharid_facts_with(c, company, screen, read_facts,
                                   ahead ? ahead->bill_reads : std::vector<sales::item_code_read>{},
                                   std::move(first_reads));
        // The settings a screen kept hold for the save too; only `auto_final` is read anew.
        const kharid_settings fresh = kharid_settings_store::load(c, company, std::move(ahead_got.front()));
        ahead_got.erase(ahead_got.begin());
        if (!settings_kept_) settings_ = fresh;
        kharid_settings used = *settings_;
        used.auto_final = fresh.auto_final;
        const kharid_settings& settings = used;
        const bool auto_final = settings.auto_final == 1;
        const kharid_facts& facts = read_facts;

        // Changes to an invoice linked to other documents, for users under that right.
        if (!request.new_invoice && ctx_.no_linked_changes) {
            if (h.hasab != 0) throw refusal(parts({texts::save_voucher_linked, texts::no_right}));
            if (h.sanad_stock != 0) throw refusal(parts({texts::save_receipt_linked, texts::no_right}));
            if (const auto s = settlement_of(c, company, request.loaded.serial))
                throw refusal(
                    parts({texts::save_treasury_linked, texts::save_impossible,
                           sales::store_texts::settlement_kind_word(s->first) + texts::with_serial + QString::number(s->second), texts::no_right}));
        }
        const std::vector<QString> khadamat =
            chk_kharid_sanad(c, company, screen, settings, facts, {request.new_invoice, request.sum_final});
        // Only a user who may change links names a voucher or receipt himself; a new invoice of
        // anyone else links to none until its own posting writes them.
        const bool links_right = ctx_.rights.holds(n("MENU_KHARID_ARTABAT_UPDATEABLE"));
        if (is_new && !links_right) {
            h.hasab = 0;
            h.sanad_stock = 0;
        }

        for (;;) {
            const bool number_checked =
                settings.factor_repead == 1 && (is_new || h.factor.trimmed() != request.loaded_factor.trimmed() ||
                                                h.person.trimmed() != request.loaded_person.trimmed());
            const bool voucher_read = is_new && auto_final && settings.auto_hasab == 1 && !h.sum_amount.is_zero();
            const bool stock_read = is_new && auto_final && settings.auto_rasead == 1;
            // What the save reads before the numbering lock: read with the settings when they held
            // all it wants, else now (in one round trip on PostgreSQL).
            std::unique_ptr<before_lock> before = std::move(ahead);
            std::vector<db::row_set> got = std::move(ahead_got);
            if (!before ||
                !before->holds(number_checked, voucher_read, stock_read,
                               stock_read && ctx_.slips && settings.product != 1)) {
                before = std::make_unique<before_lock>(c, company, screen, request, is_new, ctx_.slips != nullptr,
                                                       &settings);
                got = sales::for_item_codes_together(c, before->bill_reads, item_codes(screen), before->reads);
            }
            sales::slip_item_rows& bill_rows = before->bill_rows;
            sales::sale_setup bill_setup;
            bill_setup.product = settings.product;
            if (stock_read && ctx_.slips)
                for (const kharid_line& l : screen.lines)
                    if (const sales::item_facts* item = facts.item(l.part.trimmed()); item && item->khadamat == 0)
                        bill_rows.in_stock.insert(l.part.trimmed());

            // The vendor's invoice number is his own per invoice.
            if (number_checked && !got[*before->number_at].empty())
                throw refusal(texts::duplicate_factor + got[*before->number_at].value_at(0, 0).toString(),
                              n("mfactor"));
            // What a new invoice posts, prepared before anything is written.
            std::vector<documents::voucher_line_request> voucher_lines;
            if (is_new && auto_final && settings.auto_hasab == 1)
                voucher_lines = voucher_read
                                    ? kharid_voucher_lines(c, screen, settings, facts, got[*before->vendor_at])
                                    : kharid_voucher_lines(c, screen, settings, facts);
            bool receipt_wanted = false;
            sales::stock_setup stock;
            sales::slip_item_facts receipt_facts;
            if (stock_read) {
                const receipt_settings read = stock_settings_of(c, company, got[*before->stock_at]);
                // The warehouse settings a screen kept hold; only the last receipt's date is new.
                stock = stock_kept_ ? *stock_kept_ : read.setup;
                if (stock.anbar_gardan == 1) {
                    out.notices << texts::stock_count_announced;
                } else {
                    receipt_wanted = true;
                    if (stock.control_date == 1) {
                        const QString& last = read.last_receipt_date;
                        if (!last.isEmpty() && last > h.date) throw refusal(texts::date_before_last_receipt);
                    }
                    if (ctx_.slips)
                        receipt_facts = sales::slip_item_facts_from(c, company, std::move(bill_rows), bill_setup);
                }
            }
            const kharid_rates rates = invoice_rates(screen, facts);

            db::transaction tx(c);
            qint64 serial = 0;
            bool stored_final = is_new && auto_final;
            earlier_invoices earlier;
            if (is_new) {
                // The invoices' locks, then in the same round trip on PostgreSQL the last serial,
                // the server's clock that every log row of the save carries, and what the new
                // invoice needs of those before it: the date of the last one and the first that
                // is not final.
                const db::serial_key key = kind().serial_key(company);
                const auto before = earlier_read(c, company, settings.control_date == 1, stored_final);
                std::vector<std::pair<QString, db::binds>> reads{db::last_serial_read(c, key), server_clock_read(c)};
                if (before) reads.push_back(*before);
                // And on PostgreSQL the numbering locks and reads of the voucher and the receipt a
                // new final invoice posts, after the invoices' locks (the order the writers take them
                // in): the writers find them read. Taken too when an earlier invoice not final keeps
                // this one from being stored final; the locks are then held to the end for nothing.
                std::vector<db::locks_and_reads> posting;
                if (c.kind() == db::backend::postgres && stored_final) {
                    if (!voucher_lines.empty() && ctx_.vouchers)
                        posting.push_back(ctx_.vouchers->numbering_ahead(
                            c, kharid_voucher_request(screen, voucher_lines, ctx_.user_name, ctx_.user_serial)));
                    if (receipt_wanted && ctx_.slips)
                        posting.push_back(ctx_.slips->numbering_ahead(
                            c, kharid_receipt_request(screen, khadamat, receipt_facts, stock.barg, ctx_.user_name,
                                                      ctx_.user_serial)));
                }
                const std::vector<db::row_set> got = db::lock_renumbering_serials_and_read(c, key, reads, posting);
                serial = db::next_serial_of(got[0]);
                keep_server_clock(c, got[1]);
                if (before) earlier = earlier_of(got[2], settings.control_date == 1, stored_final);
            } else {
                documents::lock_document_serials(c, kind(), company);
                db::row_set stored;
                if (documents::gone_unless_changed(c, kind(), company, request.loaded, &stored)) {
                    // by another user's delete, or changed since it was loaded.
                    tx.rollback();
                    if (!ask || !ask(texts::deleted_by_others)) return out;
                    is_new = true;
                    // A new invoice links to no voucher or receipt until its own are written; the
                    // preparations run again for it.
                    h.hasab = 0;
                    h.sanad_stock = 0;
                    h.final = 0;
                    continue;
                }
                serial = request.loaded.serial;
                // Checked again here, under the lock: a final invoice is changed only by taking it
                // back first, and one made final since the checks read it is not rewritten.
                if (stored.value_at(0, n("final")).toLongLong() == 1) throw refusal(texts::final_no_save);
                // The links to the voucher and the receipt are the posting's to write: the stored
                // ones are kept unless the user may change links.
                if (!links_right) {
                    h.hasab = stored.value_at(0, n("hasab")).toLongLong();
                    h.sanad_stock = stored.value_at(0, n("sanad_stock")).toLongLong();
                }
            }

            // Order of dates; a new invoice is stored final only while every earlier invoice is final.
            if (settings.control_date == 1) {
                if (!is_new) {
                    if (const auto prev = date_of(c, company, serial - 1); prev && *prev > h.date)
                        throw refusal(texts::previous_date_later, n("MDATE"));
                    if (const auto next = date_of(c, company, serial + 1); next && *next < h.date)
                        throw refusal(texts::next_date_earlier, n("MDATE"));
                } else if (const auto& last = earlier.previous_date; last && *last > h.date) {
                    throw refusal(texts::date_before_last_invoice, n("MDATE"));
                }
            }
            if (stored_final && earlier.first_open) {
                out.notices << texts::purchase_serial + QString::number(*earlier.first_open) +
                                   texts::not_final_no_auto_final;
                stored_final = false;
            }
            h.serial = serial;
            kharid_invoice w = written_kharid_invoice(screen, stored_final, ctx_.user_name, rates);
            w.header.serial = serial;
            const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};

            // The voucher and the receipt of a new final invoice, inside this transaction.
            std::vector<std::pair<QString, QString>> audits;
            QStringList receipt_audits;
            bool receipt_written = false;
            if (stored_final && !voucher_lines.empty() && ctx_.vouchers) {
                const documents::voucher_number v =
                    ctx_.vouchers->write(c, kharid_voucher_request(w, voucher_lines, ctx_.user_name, ctx_.user_serial));
                if (v.serial != 0) {
                    w.header.hasab = v.paygir;
                    audits.emplace_back(texts::transfer, kharid_voucher_usage_text(v, serial));
                }
            }
            if (stored_final && receipt_wanted && ctx_.slips) {
                const documents::slip_request r = kharid_receipt_request(
                    kharid_receipt_source(w, screen), khadamat, receipt_facts, stock.barg, ctx_.user_name,
                    ctx_.user_serial);
                if (!r.lines.empty()) {
                    const documents::slip_number s = ctx_.slips->write(c, r);
                    w.header.sanad_stock = s.serial;
                    receipt_audits << kharid_receipt_usage_text(s.serial, serial);
                    receipt_written = true;
                }
            }

            // The invoice's rows: a stored header is updated in place (the columns of other
            // subsystems keep their values); its lines, unit serials and additions are written again.
            // On PostgreSQL the inserts and the logs below go to the server as one statement; a
            // new invoice has its header and lines written with the commit instead, by inserts that
            // answer the rows as stored (those its identity is made of).
            const db::binds scope{company, kharid_invoice_kind};
            const db::binds line_scope{company, kharid_invoice_kind, serial, w.header.date};
            const std::vector<std::pair<QString, db::binds>> answered =
                c.kind() == db::backend::postgres && is_new
                    ? sales::header_and_lines_answered(d, w.header, scope, kharid_line_map(), w.lines, line_scope)
                    : std::vector<std::pair<QString, db::binds>>{};
            const bool stored_rows_answered = !answered.empty();
            db::write_group rows(c);
            if (is_new) {
                if (!stored_rows_answered) sales::sale_book_map().insert(rows, w.header, scope);
            } else {
                for (const char* t : {"sale_book_radif", "sale_book_serial"})
                    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                               .arg(d.quote(n(t)), d.quote(n("company")), d.quote(n("no_sanad")), d.quote(n("serial"))),
                           {company, kharid_invoice_kind, serial});
                c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                           .arg(d.quote(n("sale_sanad_add_menus")), d.quote(n("company")), d.quote(n("no_sanad")),
                                d.quote(n("factor"))),
                       {company, kharid_invoice_kind, serial});
                sales::sale_book_map().update(c, w.header, scope);
            }
            if (!stored_rows_answered) kharid_line_map().insert_all(rows, w.lines, line_scope);
            sales::sale_book_serial_map().insert_all(rows, w.header.serials, {company, kharid_invoice_kind, serial});
            sales::sale_sanad_add_menus_map().insert_all(rows, w.header.additions,
                                                         {company, kharid_invoice_kind, serial});

            // Action log, usage-log rows and the stamp of the item list.
            documents::log_document_action(rows, kind(), who, serial,
                                           is_new ? documents::amal::insert : documents::amal::store);
            audits.emplace_back(
                is_new ? documents::amal::insert : documents::amal::update,
                texts::audit_invoice + QString::number(serial) + texts::audit_and_number + h.factor.trimmed());
            for (const QString& t : receipt_audits) audits.emplace_back(texts::transfer, t);
            documents::write_document_audits(rows, kind(), who, audits);
            rows.run();
            // A receipt written with the invoice stamped the item list already, in this transaction.
            if (!receipt_written) update_tables_status(c, n("stock_part"), company);

            // The invoice as stored, written or read with the commit (one round trip on
            // PostgreSQL), the reads by plans made once for any invoice.
            out.identity = documents::identity_from_reads(
                kind(), serial,
                stored_rows_answered
                    ? tx.commit_after(answered)
                    : db::reused_plans::commit_after(c, tx,
                                                     documents::document_identity_reads(c, kind(), company, serial)));
            out.serial = serial;
            out.hasab = w.header.hasab;
            out.sanad_stock = w.header.sanad_stock;
            out.stored_final = stored_final;
            out.stored_as_new = is_new;
            return out;
        }
    } catch (const refusal& r) {
        kharid_save_outcome refused;
        refused.notices = out.notices;
        refused.refused = r;
        return refused;
    }
}

// ---- Deleting ----

kharid_delete_outcome kharid_invoice_store::remove(const kharid_delete_request& request, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    const qint64 serial = request.loaded.serial;
    kharid_delete_outcome out;
    if (serial == 0) return out;
    try {
        ctx_.rights.require(n("MENU_KHARID_DELETEABLE"));
        const kharid_settings& settings = this->settings();
        if (!request.new_invoice && ctx_.no_linked_changes) {
            if (request.hasab != 0) throw refusal(parts({texts::delete_voucher_linked, texts::no_right}));
            if (request.sanad_stock != 0) throw refusal(parts({texts::delete_receipt_linked, texts::no_right}));
            if (const auto s = settlement_of(c, company, serial))
                throw refusal(parts(
                    {texts::delete_treasury_linked + QString::number(serial) + texts::issued, texts::delete_impossible,
                     sales::store_texts::settlement_kind_word(s->first) + texts::with_serial + documents::audit_number(s->second), texts::no_right}));
        }
        if (!request.new_invoice) {
            const qint64 final =
                c.scalar(
                     db::named(
                         d, u"SELECT {final} FROM {sale_book} WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?"),
                     {company, kharid_invoice_kind, serial})
                    .toLongLong();
            if (final == 1) throw refusal(texts::final_no_delete);
        }
        if (settings.control_green == 1 && (request.control_green || request.control_red))
            throw refusal(texts::controlled_no_delete);
        if (const auto s = settlement_of(c, company, serial))
            throw refusal(parts({settled_phrase(s->first) + documents::audit_number(s->second) + texts::entered,
                                 texts::delete_impossible}));

        if (!ask || !ask(parts({texts::delete_warning, texts::delete_whole}))) return out;

        db::transaction tx(c);
        documents::lock_document_serials(c, kind(), company);
        if (!documents::identity_holds(c, kind(), company, request.loaded))
            throw refusal(texts::deleted_by_others.left(texts::deleted_by_others.indexOf(u'.') + 1));
        documents::delete_with_renumbering(c, kind(), company, serial);
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        documents::write_document_audit(c, kind(), who, documents::amal::remove,
                                        texts::audit_deleted + documents::audit_number(serial) +
                                            texts::audit_deleted_number + request.loaded_factor.trimmed());
        tx.commit();
        out.deleted = true;

        // The invoice that moved into the serial, else the last one.
        const bool loadable = c.scalar(db::named(d,
                                                 u"SELECT COUNT(*) FROM {sale_book_radif} WHERE {company} = ? AND "
                                                 u"{no_sanad} = ? AND {serial} = ? AND %1 > 0")
                                           .arg(kharid_line_map().compare_expression(d, n("quantity"))),
                                       {company, kharid_invoice_kind, serial})
                                  .toLongLong() > 0;
        out.show_serial = loadable ? serial : last_serial();
        return out;
    } catch (const refusal& r) {
        out.refused = r;
        out.deleted = false;
        return out;
    }
}

}  // namespace purchase
