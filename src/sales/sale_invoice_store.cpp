#include "sales/sale_invoice_store.h"

#include <QHash>
#include <algorithm>

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "documents/document_writers.h"
#include "library/jalali_calendar.h"
#include "library/key_filter_rules.h"
#include "library/server_clock.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/numbering_steps.h"
#include "platform/db/reused_plans.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/db/write_group.h"
#include "sales/sale_invoice_maps.h"
#include "sales/sale_invoice_slip.h"
#include "sales/sale_invoice_store_texts.h"
#include "sales/sale_invoice_voucher.h"
#include "sales/sale_invoice_writing.h"
#include "sales/sale_settings.h"

namespace sales {

namespace {

namespace texts = store_texts;

// A table or column name (ASCII).
QString n(const char* name) {
    return QString::fromLatin1(name);
}

// Two carriage returns join the parts of a message.
QString parts(const QStringList& p) {
    return p.join(QStringLiteral("\r\r"));
}

// The action-log codes of the office automation, pictures and action log for a sales invoice.
constexpr int automation_kind = 24;
constexpr int picture_kind = 17;
constexpr int action_log_kind = 20;

// The usage-log action of a voucher or slip made from the invoice.
const QString transfer = QStringLiteral("انتقال");

}  // namespace

const documents::document_kind& sale_invoice_document_kind() {
    using documents::serial_reference;
    using on_delete = serial_reference::on_delete;
    static const documents::document_kind k = [] {
        documents::document_kind d;
        d.name = n("sale_invoice");
        d.header_table = n("sale_book");
        d.lines_table = n("sale_book_radif");
        d.kind_column = n("no_sanad");
        d.kind_value = sale_invoice_kind;
        d.line_order_column = n("radif");
        d.update_right = n("MENU_SALE_UPDATEABLE");
        d.delete_right = n("MENU_SALE_DELETEABLE");
        d.audit_table = n("sale_carbar_control");
        d.action_log_code = action_log_kind;
        d.print_plan = n("sale_sanad");
        // Every row that carries an invoice serial, in the order a delete treats them.
        d.references = {
            {n("dabir_auto_arja"), n("daftar_num"), {{n("no"), automation_kind}}, on_delete::remove},
            {n("dabir_inbox"), n("sanad"), {{n("no"), QString::number(automation_kind)}}, on_delete::remove},
            {n("zavlin_sanad_save"), n("sanad"), {{n("no_sanad"), action_log_kind}}, on_delete::remove},
            // The printed number follows the serial when the system gives it (`factor_tolid`).
            {n("sale_book"),
             n("serial"),
             {{n("no_sanad"), sale_invoice_kind}},
             on_delete::remove,
             false,
             n("company"),
             n("factor")},
            {n("sale_book_radif"), n("serial"), {{n("no_sanad"), sale_invoice_kind}}, on_delete::remove},
            {n("sale_book_serial"), n("serial"), {{n("no_sanad"), sale_invoice_kind}}, on_delete::remove},
            {n("sale_sanad_add_menus"), n("factor"), {{n("no_sanad"), sale_invoice_kind}}, on_delete::remove},
            {n("pictures"), n("sanad"), {{n("no_sanad"), picture_kind}}, on_delete::remove},
            // Voucher lines and stock slips stay; only their link to the invoice moves.
            {n("hasab_sanad_radif"), n("sale"), {{n("dabir"), 0}}, on_delete::unlink},
            {n("stock_book"), n("kharid_zavlin"), {{n("no_sanad"), 2}, {n("no_kharid_zavlin"), 0}}, on_delete::unlink},
            // Pro-formas converted into the invoice keep its serial as text in `factor`.
            {n("sale_book"), n("factor"), {{n("no_sanad"), 3}}, on_delete::unlink, true},
        };
        return d;
    }();
    return k;
}

sale_invoice_context sale_invoice_context::from(const session_state& s) {
    sale_invoice_context c;
    c.conn = s.conn;
    c.company = s.company;
    c.user_serial = s.user_serial;
    c.user_name = s.user_name;
    c.no_linked_changes = s.has_right(n("MENU_SALE_ADAM_UPDATEABLE"));
    c.rights = rights_guard::of(s);
    c.vouchers = documents::installed_document_writers().voucher;
    c.slips = documents::installed_document_writers().slip;
    return c;
}

sale_invoice_store::sale_invoice_store(sale_invoice_context ctx) : ctx_(std::move(ctx)) {}

namespace {

const documents::document_kind& kind() {
    return sale_invoice_document_kind();
}

// The full name of a person as the invoice shows it: family, name and title joined by blanks.
QString full_name_sql(const db::dialect& d, const QString& alias) {
    auto col = [&](const char* c) { return QStringLiteral("COALESCE(%1.%2, '')").arg(alias, d.quote(n(c))); };
    return QStringLiteral("TRIM(%1 || ' ' || %2 || ' ' || %3)").arg(col("family"), col("name"), col("laghab"));
}

// The first settlement of the invoice's printed number in the treasury documents: its kind
// (1 cash receipt, 2 cash payment, 3 cheque receipt, 4 cheque payment) and serial.
std::optional<std::pair<int, qint64>> settlement_of(db::connection& c, int company, const QString& factor) {
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(
        d.limit(db::named(d,
                          u"SELECT {serial}, {no_sanad} FROM {nagad_sanad_factor} WHERE {company} = ? AND "
                          u"{no_kharid_zavlin} = 0 AND {year} = 0 AND {zavlin} = ? AND {no_sanad} IN (1, 2, 3, 4) "
                          u"ORDER BY {no_sanad}, {serial}"),
                1),
        {company, factor.trimmed()});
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

// Date and printed number of the company's invoice with this serial.
std::optional<std::pair<QString, QString>> date_and_number(db::connection& c, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    const db::row_set r = c.query(
        db::named(d,
                  u"SELECT {date}, {factor} FROM {sale_book} WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?"),
        {company, sale_invoice_kind, serial});
    if (r.empty()) return std::nullopt;
    return std::make_pair(r.value_at(0, 0).toString(), r.value_at(0, 1).toString());
}

// What a new invoice's save reads of the invoices stored before it, in one round trip under the
// numbering lock: the date and printed number of invoice `last` (none when it is not stored),
// and the printed number of the first invoice not yet final (none when every one is final).
struct before_new_invoice {
    std::optional<std::pair<QString, QString>> last;
    std::optional<QString> first_open;
    // Asked for a number the system gives: 1 more than the largest whole number among the
    // company's invoices, whichever invoice holds it (a cash-desk sale is numbered by its serial,
    // and numbers stored before they had to follow the serials need not follow them), 1 without
    // one. No stored invoice carries it: every text that could equal a given number is counted.
    std::optional<QString> next_number;
};

// The read of before_new_invoice, run under the numbering lock beside the read of the last
// serial: invoice `last` is the company's last stored invoice, read as the highest serial.
std::pair<QString, db::binds> before_new_invoice_read(const db::connection& c, int company, bool next_number) {
    const db::dialect& d = c.sql();
    // The first open invoice is looked for once; its serial tells "none" from a stored empty number.
    const QString first_open =
        d.limit(db::named(d,
                          u"SELECT {serial}, {factor} FROM {sale_book} WHERE {company} = ? AND {no_sanad} = ? AND "
                          u"%1 = 0 ORDER BY {serial}")
                    .arg(fields::number_expression(d, n("final"), field_kind::integer)),
                1);
    db::binds values{company, sale_invoice_kind, company, sale_invoice_kind, company, sale_invoice_kind};
    QString columns, largest;
    if (next_number) {
        columns = QStringLiteral(", g.next_number");
        largest = db::named(d, u" LEFT JOIN (SELECT CAST(COALESCE(MAX(%1), 0) + 1 AS VARCHAR(20)) AS next_number "
                               u"FROM {sale_book} WHERE {company} = ? AND {no_sanad} = ?) g ON 1 = 1")
                      .arg(documents::whole_number_expression(c, d.quote(n("factor"))));
        values.insert(values.end(), {company, sale_invoice_kind});
    }
    return {db::named(d,
                      u"SELECT l.{date}, l.{factor}, l.{serial}, f.{factor}, f.{serial}%2 FROM (SELECT 1 AS one) o "
                      u"LEFT JOIN {sale_book} l ON l.{company} = ? AND l.{no_sanad} = ? AND l.{serial} = (SELECT "
                      u"MAX(m.{serial}) FROM {sale_book} m WHERE m.{company} = ? AND m.{no_sanad} = ?) "
                      u"LEFT JOIN (%1) f ON 1 = 1%3")
                .arg(first_open, columns, largest),
            values};
}

before_new_invoice before_new_invoice_of(const db::row_set& r) {
    before_new_invoice out;
    if (r.empty()) return out;
    if (!r.value_at(0, 2).isNull()) out.last = std::make_pair(r.value_at(0, 0).toString(), r.value_at(0, 1).toString());
    if (!r.value_at(0, 4).isNull()) out.first_open = r.value_at(0, 3).toString();
    if (r.columns().size() > 5) out.next_number = r.value_at(0, 5).toString();
    return out;
}

// The read of the serial of the company's first invoice whose `column` equals `value`.
std::pair<QString, db::binds> invoice_with_read(const db::connection& c, int company, const char* column,
                                                const QString& value) {
    const db::dialect& d = c.sql();
    return {d.limit(db::named(d,
                              u"SELECT {serial} FROM {sale_book} WHERE {company} = ? AND {no_sanad} = ? AND %1 = ? "
                              u"ORDER BY {serial}")
                        .arg(d.quote(n(column))),
                    1),
            {company, sale_invoice_kind, value}};
}

// The serial that read found (0 when none).
qint64 invoice_found(const db::row_set& r) {
    return r.empty() ? 0 : r.value_at(0, 0).toLongLong();
}

// The serial of the company's first invoice whose `column` equals `value` (0 when none).
qint64 invoice_with(db::connection& c, int company, const char* column, const QString& value) {
    const auto [sql, values] = invoice_with_read(c, company, column, value);
    return invoice_found(c.query(sql, values));
}

}  // namespace

// ---- Loading ----

std::vector<invoice_referral> read_document_referrals(db::connection& c, int company, int automation, qint64 serial) {
    const db::dialect& d = c.sql();
    const QString co = d.quote(n("company"));
    std::vector<invoice_referral> referrals;
    const db::row_set refs = c.query(
        db::named(d,
                  u"SELECT {faras}, {zaman_arja}, {mahal}, {pasokh}, {zaman_pasokh}, {person_pasokh}, {ok} FROM "
                  u"{dabir_auto_arja} WHERE {no} = ? AND {daftar_num} = ? AND %1 = ? ORDER BY {zaman_arja}")
            .arg(co),
        {automation, serial, company});
    for (int i = 0; i < refs.record_count(); ++i) {
        invoice_referral r;
        r.faras = refs.value_at(i, 0).toString();
        r.date = refs.value_at(i, 1).toString();
        r.arja = refs.value_at(i, 2).toString().trimmed();
        r.pasokh = refs.value_at(i, 3).toString().trimmed();
        r.return_date = refs.value_at(i, 4).toString();
        r.sound = refs.value_at(i, 5).toString().trimmed();
        const bool answered = !r.pasokh.isEmpty();
        r.ok = answered && refs.value_at(i, 6).toLongLong() == 1;
        r.not_ok = answered && refs.value_at(i, 6).toLongLong() != 1;
        referrals.push_back(r);
    }
    return referrals;
}

std::vector<invoice_history_row> read_document_history(db::connection& c, int company, int action_log, qint64 serial) {
    const db::dialect& d = c.sql();
    const QString co = d.quote(n("company"));
    std::vector<invoice_history_row> history;
    const db::row_set log = c.query(db::named(d,
                                              u"SELECT {carbar}, {amal}, {datetime} FROM {zavlin_sanad_save} WHERE "
                                              u"{no_sanad} = ? AND {sanad} = ? AND %1 = ? ORDER BY {datetime}")
                                        .arg(co),
                                    {action_log, serial, company});
    for (int i = 0; i < log.record_count(); ++i)
        history.push_back(
            {log.value_at(i, 0).toString(), log.value_at(i, 1).toString(), log.value_at(i, 2).toString()});

    return history;
}

std::optional<loaded_invoice> load_trade_document(db::connection& c, int company, const documents::document_kind& kind,
                                                  const trade_document_codes& codes, qint64 serial) {
    if (serial == 0) return std::nullopt;
    const db::dialect& d = c.sql();
    const QString co = d.quote(n("company"));

    // Lines with a quantity above zero (below, for a return; any with line_sign 0): without one
    // the load finds nothing.
    const auto& lines_map = sale_book_radif_map_of(codes.no_sanad);
    const QString part_name = db::named(d,
                                        u"(SELECT MAX(p.{name}) FROM {stock_part} p WHERE p.%1 = r.%1 AND p.{number} = "
                                        u"TRIM(r.{part})) AS part_name")
                                  .arg(co);
    const db::row_set line_rows = c.query(
        db::named(d,
                  u"SELECT %1, %2 FROM %3 r WHERE r.{company} = ? AND r.{no_sanad} = ? AND r.{serial} = ? %4 "
                  u"ORDER BY r.{radif}")
            .arg(lines_map.select_list(d), part_name, d.quote(lines_map.table()),
                 codes.line_sign == 0 ? QString()
                                      : QStringLiteral("AND %1 %2 0")
                                            .arg(lines_map.compare_expression(d, n("quantity")),
                                                 codes.line_sign < 0 ? QStringLiteral("<") : QStringLiteral(">"))),
        {company, codes.no_sanad, serial});
    if (line_rows.empty()) return std::nullopt;

    const auto& header_map = sale_book_map();
    const QString names =
        db::named(
            d,
            u"(SELECT MAX(%1) FROM {file_person} f WHERE f.%2 = s.%2 AND f.{serial} = s.{person}) AS person_name, "
            u"(SELECT MAX(f.{no_person}) FROM {file_person} f WHERE f.%2 = s.%2 AND f.{serial} = s.{person}) AS "
            u"no_person, "
            u"(SELECT MAX(%1) FROM {file_person} f WHERE f.%2 = s.%2 AND f.{serial} = s.{person_sale}) AS "
            u"person_sale_name, "
            u"(SELECT MAX(f.{no_person}) FROM {file_person} f WHERE f.%2 = s.%2 AND f.{serial} = s.{person_sale}) AS "
            u"no_person_sale, "
            u"(SELECT MAX(w.{name}) FROM {stock_stock} w WHERE w.%2 = s.%2 AND w.{serial} = s.{stock}) AS stock_name, "
            u"(SELECT MAX(k.{center_name}) FROM {center} k WHERE k.%2 = s.%2 AND k.{center_code} = s.{center}) AS "
            u"center_name")
            .arg(full_name_sql(d, n("f")), co);
    const db::row_set head =
        c.query(db::named(d, u"SELECT %1, %2 FROM %3 s WHERE s.{company} = ? AND s.{no_sanad} = ? AND s.{serial} = ?")
                    .arg(header_map.select_list(d), names, d.quote(header_map.table())),
                {company, codes.no_sanad, serial});
    if (head.empty()) return std::nullopt;

    loaded_invoice out;
    sale_invoice& inv = out.invoice;
    header_map.read_into(inv, head, 0);
    inv.company = company;
    inv.factor = inv.factor.trimmed();
    inv.attach = inv.attach.trimmed();
    inv.in_out = inv.in_out.trimmed();
    inv.tasviyeh = inv.tasviyeh.trimmed();
    inv.person_name = head.value_at(0, n("person_name")).toString().trimmed();
    inv.no_person = head.value_at(0, n("no_person")).toLongLong();
    inv.person_sale_name = head.value_at(0, n("person_sale_name")).toString().trimmed();
    inv.no_person_sale = head.value_at(0, n("no_person_sale")).toLongLong();
    inv.stock_name = head.value_at(0, n("stock_name")).toString().trimmed();
    inv.center_name = head.value_at(0, n("center_name")).toString().trimmed();
    if (inv.date_distribute.trimmed().isEmpty()) inv.date_distribute = empty_date();

    // Sellers 2 to 4: a code of numeric value 0, or one that names no person, shows nothing.
    for (auto [code, name] :
         {std::pair{&inv.person_sale2, &inv.person_sale2_name}, std::pair{&inv.person_sale3, &inv.person_sale3_name},
          std::pair{&inv.person_sale4, &inv.person_sale4_name}}) {
        QString found;
        if (leading_number(*code) != 0)
            found = c.scalar(QStringLiteral("SELECT %1 FROM %2 f WHERE f.%3 = ? AND f.%4 = ?")
                                 .arg(full_name_sql(d, n("f")), d.quote(n("file_person")), co, d.quote(n("serial"))),
                             {company, code->trimmed()})
                        .toString();
        if (found.isNull()) {
            code->clear();
            name->clear();
        } else {
            *name = found.trimmed();
        }
    }

    // Lines, and the unit serials of each (stored with the line's position counted from 0).
    for (int i = 0; i < line_rows.record_count(); ++i) {
        sale_invoice_line l = lines_map.read(line_rows, i);
        l.part = l.part.trimmed();
        l.part_name = line_rows.value_at(i, n("part_name")).toString().trimmed();
        l.quantity_first = l.quantity;
        l.dish_serial_first = l.dish_serial;
        l.part_first = l.part;
        inv.lines.push_back(l);
    }
    const auto& serial_map = sale_book_serial_map();
    const std::vector<sale_invoice_serial> units =
        serial_map.select(c, {company, codes.no_sanad, serial}, {},
                          d.quote(n("radif_sale")) + QStringLiteral(", ") + d.quote(n("radif")));
    for (const sale_invoice_line& l : inv.lines)
        for (const sale_invoice_serial& u : units)
            if (u.radif_sale == l.radif - 1 && u.part.trimmed() == l.part) inv.serials.push_back(u);

    // Applied additions with the list entry's own columns.
    const db::row_set adds =
        c.query(db::named(d,
                          u"SELECT a.{serial}, CAST(m.{amount} AS TEXT) AS {amount}, a.{name}, a.{no_add}, "
                          u"CAST(a.{percent_add} AS TEXT) AS {percent_add}, a.{num_add}, a.{arzesh}, a.{mabna}, "
                          u"a.{mabna_takhfif}, a.{takhfif} FROM {sale_sanad_add_menus} m JOIN {sale_add_menus} a ON "
                          u"a.{serial} = m.{serial} AND a.%1 = m.%1 "
                          u"WHERE m.{no_sanad} = ? AND m.{factor} = ? AND m.%1 = ?")
                    .arg(co),
                {codes.no_sanad, serial, company});
    for (int i = 0; i < adds.record_count(); ++i) {
        sale_invoice_addition a;
        a.serial = adds.value_at(i, n("serial")).toString();
        a.amount = record_money::from_db(adds.value_at(i, n("amount"))).value_or(record_money{});
        a.name = adds.value_at(i, n("name")).toString();
        a.no_add = adds.value_at(i, n("no_add")).toLongLong();
        a.percent_add = record_rate::from_db(adds.value_at(i, n("percent_add"))).value_or(record_rate{});
        a.num_add = record_money::from_db(adds.value_at(i, n("num_add"))).value_or(record_money{});
        a.arzesh = adds.value_at(i, n("arzesh")).toLongLong();
        a.mabna = adds.value_at(i, n("mabna")).toLongLong();
        a.mabna_takhfif = adds.value_at(i, n("mabna_takhfif")).toLongLong();
        a.takhfif = adds.value_at(i, n("takhfif")).toLongLong();
        inv.additions.push_back(a);
    }

    out.referrals = read_document_referrals(c, company, codes.automation, serial);
    out.history = read_document_history(c, company, codes.action_log, serial);
    out.identity = documents::read_document_identity(c, kind, company, serial);
    return out;
}
std::optional<loaded_invoice> sale_invoice_store::load(qint64 serial) {
    return load_trade_document(*ctx_.conn, ctx_.company, kind(), {sale_invoice_kind, automation_kind, action_log_kind},
                               serial);
}


// ---- Saving ----

save_outcome sale_invoice_store::save(const save_request& asked, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    // A document moved down by the delete of an earlier one is saved where it stands now.
    save_request request = asked;
    request.loaded = documents::follow_moves(c, kind(), company, asked.loaded);
    save_outcome out;
    try {
        // Saving is the right to change sales documents, checked here whatever the screen shows.
        ctx_.rights.require(kind().update_right);
        const sale_settings& settings = this->settings();
        sale_invoice screen = request.invoice;
        screen.company = company;
        // The printed number is stored and compared as a number (leading zeros dropped); the
        // audit texts show it as typed.
        QString typed_factor = screen.factor;
        // A number typed with thousands separators or Persian digits is read whole, as the screen
        // read it; other callers' text by its leading digits.
        if (!screen.factor.trimmed().isEmpty()) {
            const std::optional<qint64> typed = read_whole_number_text(screen.factor);
            screen.factor = QString::number(typed ? *typed : leading_number(screen.factor));
        }

        // Changes to an invoice linked to other documents, for users under that right.
        if (!request.new_invoice && ctx_.no_linked_changes) {
            if (screen.hasab != 0) throw refusal(parts({texts::save_voucher_linked, texts::no_right}));
            if (screen.sanad_stock != 0) throw refusal(parts({texts::save_slip_linked, texts::no_right}));
            if (const auto s = settlement_of(c, company, request.loaded_factor))
                throw refusal(parts({texts::save_treasury_linked + request.loaded_factor.trimmed() + texts::issued,
                                     texts::save_impossible,
                                     texts::settlement_kind_word(s->first) + texts::with_serial + QString::number(s->second),
                                     texts::no_right}));
        }
        // What the save reads before the numbering lock (none of it depends on other saves),
        // in one round trip on PostgreSQL: the setting that stores new invoices final, what a
        // new final invoice posts (the accounts of its voucher, the items its slip issues and
        // the last slip's date), and the levy and tax rates of the first value-added-tax row
        // of the additions. The posting reads are made whether or not the setting stores the
        // invoice final; their rows are used only when it does. `item_reads` and `items`: the
        // reads of the slip's items, with the items' codes.
        struct before_lock {
            std::vector<std::pair<QString, db::binds>> reads;
            size_t voucher_at = 0, slip_date_at = 0, rates_at = 0;  // where the reads of each part begin
            std::vector<item_code_read> item_reads;
            QStringList items;
        };
        auto reads_before_lock = [&](const sale_invoice& inv, bool is_new, bool setting_read,
                                     slip_item_rows& slip_rows) {
            const bool may_post = is_new && request.may_store_final;
            const bool voucher_read = may_post && settings.sale.auto_hasab == 1;
            const bool slip_read = may_post && settings.sale.auto_rasead == 1 && settings.stock.anbar_gardan != 1;
            const bool slip_date_read = slip_read && settings.stock.control_date == 1;
            before_lock b;
            if (setting_read) b.reads.push_back(auto_final_read(c, company));
            b.voucher_at = b.reads.size();
            if (voucher_read)
                for (auto& r : sale_voucher_reads(inv, settings.sale)) b.reads.push_back(std::move(r));
            b.slip_date_at = b.reads.size();
            if (slip_date_read)
                b.reads.push_back({QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %4 = 2")
                                       .arg(d.quote(n("date")), d.quote(n("stock_book")), d.quote(n("company")),
                                            d.quote(n("no_sanad"))),
                                   {company}});
            b.rates_at = b.reads.size();
            const auto vat_row = std::find_if(inv.additions.begin(), inv.additions.end(),
                                              [](const sale_invoice_addition& a) { return a.arzesh == 1; });
            if (vat_row != inv.additions.end())
                b.reads.push_back({db::named(d,
                                             u"SELECT CAST({zarib24} AS TEXT), CAST({zarib36} AS TEXT) FROM "
                                             u"{sale_add_menus} WHERE {company} = ? AND {serial} = ?"),
                                   {company, vat_row->serial}});
            if (slip_read && ctx_.slips) {
                b.item_reads = slip_item_reads(company, settings.sale, slip_rows);
                for (const sale_invoice_line& l : inv.lines)
                    if (!l.part.trimmed().isEmpty()) b.items << l.part.trimmed();
            }
            return b;
        };
        // The statements of those reads, when they go in one round trip.
        auto statements_before_lock = [](const before_lock& b) {
            return b.item_reads.empty() ? std::optional(b.reads)
                                        : item_codes_statements(b.item_reads, b.items, b.reads);
        };
        // On PostgreSQL they go to the server with the first reads of the checks, as made from the
        // invoice handed in; they are used when the invoice after the checks makes the same.
        std::optional<db::reads_ahead> ahead;
        if (c.kind() == db::backend::postgres && request.checks) {
            sale_invoice handed = request.invoice;
            handed.company = company;
            slip_item_rows unused;
            if (auto statements = statements_before_lock(
                    reads_before_lock(handed, request.new_invoice, request.may_store_final, unused)))
                ahead.emplace(c, std::move(*statements));
        }
        if (request.checks) request.checks(screen);
        if (screen.in_out.trimmed().isEmpty()) screen.in_out = texts::default_in_out;

        bool is_new = request.new_invoice;
        // Only a user who may change links names a voucher or slip himself; a new invoice of
        // anyone else links to none until its own posting writes them.
        const bool links_right = ctx_.rights.holds(n("MENU_SALE_ARTABAT_UPDATEABLE"));
        if (is_new && !links_right) {
            screen.hasab = 0;
            screen.sanad_stock = 0;
        }
        std::optional<bool> auto_final_setting;  // whether new invoices are stored final, read once
        for (;;) {
            const bool setting_read = request.may_store_final && !auto_final_setting;
            slip_item_rows slip_rows;
            const before_lock b = reads_before_lock(screen, is_new, setting_read, slip_rows);
            const size_t voucher_at = b.voucher_at, slip_date_at = b.slip_date_at, rates_at = b.rates_at;
            const auto vat_row = std::find_if(screen.additions.begin(), screen.additions.end(),
                                              [](const sale_invoice_addition& a) { return a.arzesh == 1; });
            std::vector<db::row_set> read;
            if (ahead && statements_before_lock(b) == ahead->reads())
                read = item_codes_rows(b.item_reads, ahead->take());
            else
                read = for_item_codes_together(c, b.item_reads, b.items, b.reads);
            ahead.reset();
            if (setting_read) auto_final_setting = auto_final_of(read[0]);
            const bool auto_final = request.may_store_final && *auto_final_setting;

            // What a new invoice posts: its voucher lines (refused when an account is missing)
            // and whether a slip may be issued.
            std::vector<documents::voucher_line_request> voucher_lines;
            bool slip_wanted = false;
            if (is_new && auto_final && settings.sale.auto_hasab == 1)
                voucher_lines = sale_voucher_lines(
                    screen, settings.sale,
                    std::vector<db::row_set>(read.begin() + std::ptrdiff_t(voucher_at),
                                             read.begin() + std::ptrdiff_t(slip_date_at)));
            if (is_new && auto_final && settings.sale.auto_rasead == 1) {
                if (settings.stock.anbar_gardan == 1) {
                    out.notices << parts({texts::stock_count_announced, texts::no_transfer_to_stock});
                } else {
                    slip_wanted = true;
                    if (settings.stock.control_date == 1) {
                        const db::row_set& r = read[slip_date_at];
                        const QString last = r.empty() ? QString() : r.value_at(0, 0).toString();
                        if (!last.isEmpty() && last > screen.date)
                            throw refusal(parts({texts::date_before_last_slip, texts::no_save}));
                    }
                }
            }

            // What the slip issues of the items.
            slip_item_facts slip_facts;
            if (slip_wanted && ctx_.slips) slip_facts = slip_item_facts_from(c, company, std::move(slip_rows), settings.sale);

            tax_rates rates;
            if (vat_row != screen.additions.end() && !read[rates_at].empty()) {
                rates.zarib24 = record_rate::from_db(read[rates_at].value_at(0, 0)).value_or(record_rate{});
                rates.zarib36 = record_rate::from_db(read[rates_at].value_at(0, 1)).value_or(record_rate{});
            }

            db::transaction tx(c);
            // A new invoice takes the numbering lock with its serial; a stored one takes the
            // invoices' locks with its identity check.
            qint64 serial = 0;
            std::optional<std::pair<QString, QString>> last_stored;
            std::optional<QString> first_open;  // the number of the first invoice not final
            // The checks of a duplicate printed number and tax number, and what they found when
            // read already (the serial of the invoice holding the number, 0 none).
            const bool number_checked = settings.sale.factor_repead == 1 &&
                                        (is_new || screen.factor.trimmed() != request.loaded_factor.trimmed());
            const bool taxid_checked = !screen.taxid.trimmed().isEmpty() &&
                                       (is_new || screen.taxid.trimmed() != request.loaded_taxid.trimmed());
            std::optional<qint64> number_holder, taxid_holder;
            if (is_new) {
                // Under the numbering lock, in one round trip on PostgreSQL: the last serial, the
                // server's clock that every log row of the save carries, and the date and number of
                // the last invoice (for the number and the checks) with the first invoice not final
                // (which keeps this one from being stored final).
                const bool want_last = settings.sale.factor_tolid != 0 || settings.sale.control_date == 1 ||
                                       settings.sale.control_factor == 1;
                // With them the number the system gives, 1 more than the largest stored, and the
                // checks against other invoices: the tax number's, and the printed number's, of the
                // number typed or given.
                const db::serial_key key = kind().serial_key(company);
                const bool number_given = settings.sale.factor_tolid != 0;  // implies want_last
                std::vector<std::pair<QString, db::binds>> reads{db::last_serial_read(c, key), server_clock_read(c)};
                const size_t before_at = reads.size();
                if (want_last || auto_final)
                    reads.push_back(before_new_invoice_read(c, company, number_given));
                const size_t number_at = reads.size();
                if (number_checked && !number_given)
                    reads.push_back(invoice_with_read(c, company, "factor", screen.factor.trimmed()));
                const size_t taxid_at = reads.size();
                if (taxid_checked) reads.push_back(invoice_with_read(c, company, "taxid", screen.taxid.trimmed()));
                // And on PostgreSQL the numbering locks and reads of the voucher and the slip a new
                // final invoice posts, after the invoices' lock (the order the writers take them in):
                // the writers find them read. Taken too when an earlier invoice not final keeps this
                // one from being stored final; the locks are then held to the end for nothing.
                std::vector<db::locks_and_reads> posting;
                if (c.kind() == db::backend::postgres && auto_final) {
                    if (!voucher_lines.empty() && ctx_.vouchers)
                        posting.push_back(ctx_.vouchers->numbering_ahead(
                            c, sale_voucher_request(screen, voucher_lines, ctx_.user_name, ctx_.user_serial)));
                    if (slip_wanted && ctx_.slips)
                        posting.push_back(ctx_.slips->numbering_ahead(
                            c, sale_slip_request(screen, ctx_.user_name, ctx_.user_serial, slip_facts)));
                }
                const std::vector<db::row_set> got = db::lock_and_read(c, {key}, reads, posting);
                serial = db::next_serial_of(got[0]);
                keep_server_clock(c, got[1]);
                before_new_invoice before;
                if (want_last || auto_final) {
                    before = before_new_invoice_of(got[before_at]);
                    if (want_last) last_stored = before.last;
                    first_open = before.first_open;
                }
                if (number_given)
                    typed_factor = screen.factor =
                        serial == 1 ? QStringLiteral("1") : before.next_number.value_or("1");
                if (number_checked)
                    number_holder = number_given ? 0 : invoice_found(got[number_at]);
                if (taxid_checked) taxid_holder = invoice_found(got[taxid_at]);
            } else {
                // The server's clock for the log rows, read before the invoices' locks: they are
                // held for as few round trips as can be.
                server_now_jalali(c);
                db::row_set stored;
                if (documents::gone_unless_changed(c, kind(), company, request.loaded, &stored)) {
                    // The invoice on the screen is no longer stored under its serial (deleted, or
                    // moved by another user's delete); one changed where it stands is refused instead.
                    tx.rollback();
                    if (!ask || !ask(texts::deleted_by_others)) return out;
                    is_new = true;
                    // A new invoice links to no voucher or slip until its own are written.
                    screen.hasab = 0;
                    screen.sanad_stock = 0;
                    continue;
                }
                serial = request.loaded.serial;
                // Checked here, under the lock, whoever calls: a final invoice is changed only by
                // taking it back first; its later life has writes of its own.
                if (stored.value_at(0, n("final")).toLongLong() == 1) throw refusal(texts::final_no_save);
                // The links to the voucher and the slip are the posting's to write: the stored
                // ones are kept unless the user may change links.
                if (!links_right) {
                    screen.hasab = stored.value_at(0, n("hasab")).toLongLong();
                    screen.sanad_stock = stored.value_at(0, n("sanad_stock")).toLongLong();
                }
            }

            // Order of dates and numbers.
            const qint64 number = leading_number(screen.factor);
            const bool by_date = settings.sale.control_date == 1, by_number = settings.sale.control_factor == 1;
            if (by_date || by_number) {
                if (!is_new) {
                    if (const auto prev = date_and_number(c, company, serial - 1)) {
                        if (by_date && prev->first > screen.date) throw refusal(texts::previous_date_later, n("MDATE"));
                        if (by_number && leading_number(prev->second) >= number)
                            throw refusal(texts::previous_number_not_lower, n("mfactor"));
                    }
                    if (const auto next = date_and_number(c, company, serial + 1)) {
                        if (by_date && next->first < screen.date) throw refusal(texts::next_date_earlier, n("MDATE"));
                        if (by_number && leading_number(next->second) < number)
                            throw refusal(texts::next_number_lower, n("mfactor"));
                    }
                } else if (const auto& last = last_stored) {
                    if (by_date && last->first > screen.date)
                        throw refusal(texts::date_before_last_invoice, n("MDATE"));
                    if (by_number && leading_number(last->second) > number)
                        throw refusal(texts::number_below_last_invoice, n("mfactor"));
                }
            }
            // Duplicate printed number and tax number.
            if (number_checked)
                if (const qint64 other =
                        number_holder ? *number_holder : invoice_with(c, company, "factor", screen.factor.trimmed()))
                    throw refusal(texts::duplicate_number + QString::number(other), n("mfactor"));
            if (taxid_checked)
                if (const qint64 other =
                        taxid_holder ? *taxid_holder : invoice_with(c, company, "taxid", screen.taxid.trimmed()))
                    throw refusal(texts::duplicate_taxid + QString::number(other), n("mtaxid"));
            // A new invoice is stored final only while no earlier invoice is still not final.
            bool stored_final = is_new && auto_final;
            if (stored_final && first_open) {
                out.notices << texts::invoice_number + *first_open + texts::not_final_no_auto_final;
                stored_final = false;
            }
            screen.serial = serial;
            sale_invoice w =
                written_invoice(screen, is_new, stored_final, ctx_.user_name, rates, settings.sale.rounding == 1);
            if (request.issued_rows) w = request.issued_rows(w);
            w.serial = serial;
            sale_invoice as_typed = w;
            as_typed.factor = typed_factor;
            const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};

            // The voucher and the slip of a new final invoice, inside this transaction.
            QStringList transfer_rows_after;
            std::vector<std::pair<QString, QString>> audits;  // audit rows, written together at the end
            if (stored_final && !voucher_lines.empty() && ctx_.vouchers) {
                const documents::voucher_number v = ctx_.vouchers->write(
                    c, sale_voucher_request(as_typed, voucher_lines, ctx_.user_name, ctx_.user_serial));
                if (v.paygir != 0 || v.serial != 0) {
                    w.hasab = v.paygir;
                    audits.emplace_back(transfer, sale_voucher_usage_text(v, as_typed));
                }
            }
            if (stored_final && slip_wanted && ctx_.slips) {
                // The slip carries the remarks and the lines' dates as they were typed.
                sale_invoice slip_source = as_typed;
                slip_source.attach = screen.attach;
                size_t k = 0;
                for (const sale_invoice_line& l : screen.lines) {
                    if (l.part.trimmed().isEmpty()) continue;
                    if (k < slip_source.lines.size() && slip_source.lines[k].part == l.part.trimmed()) {
                        slip_source.lines[k].expire_date = l.expire_date;
                        slip_source.lines[k].tolid_date = l.tolid_date;
                    }
                    ++k;
                }
                const documents::slip_request r =
                    sale_slip_request(slip_source, ctx_.user_name, ctx_.user_serial, slip_facts);
                if (!r.lines.empty()) {
                    const documents::slip_number s = ctx_.slips->write(c, r);
                    w.sanad_stock = s.serial;
                    transfer_rows_after << sale_slip_usage_text(s, as_typed);
                }
            }

            // The invoice's rows: the header updated in place for a stored invoice (the columns of
            // other subsystems keep their values), its lines, units and additions written again.
            // On PostgreSQL the inserts and the logs below go to the server as one statement; a
            // new invoice whose rows nothing reads before the commit has its header and lines
            // written with the commit instead, by inserts that answer the rows as stored (those its
            // identity is made of).
            const db::binds scope{company, sale_invoice_kind};
            const db::binds line_scope{company, sale_invoice_kind, serial, w.date};
            const std::vector<std::pair<QString, db::binds>> answered =
                c.kind() == db::backend::postgres && is_new && !request.within
                    ? header_and_lines_answered(d, w, scope, sale_book_radif_map(), w.lines, line_scope)
                    : std::vector<std::pair<QString, db::binds>>{};
            const bool stored_rows_answered = !answered.empty();
            db::write_group rows(c);
            if (is_new) {
                if (!stored_rows_answered) sale_book_map().insert(rows, w, scope);
            } else {
                for (const char* t : {"sale_book_radif", "sale_book_serial"})
                    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                               .arg(d.quote(n(t)), d.quote(n("company")), d.quote(n("no_sanad")), d.quote(n("serial"))),
                           {company, sale_invoice_kind, serial});
                c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                           .arg(d.quote(n("sale_sanad_add_menus")), d.quote(n("company")), d.quote(n("no_sanad")),
                                d.quote(n("factor"))),
                       {company, sale_invoice_kind, serial});
                sale_book_map().update(c, w, scope);
            }
            if (!stored_rows_answered) sale_book_radif_map().insert_all(rows, w.lines, line_scope);
            sale_book_serial_map().insert_all(rows, w.serials, {company, sale_invoice_kind, serial});
            sale_sanad_add_menus_map().insert_all(rows, w.additions, {company, sale_invoice_kind, serial});

            // Action log and audit rows.
            documents::log_document_action(rows, kind(), who, serial,
                                           request.issued_rows ? transfer
                                           : is_new            ? documents::amal::insert
                                                               : documents::amal::store);
            if (!request.issued_rows)
                audits.emplace_back(is_new ? documents::amal::insert : documents::amal::update,
                                    texts::audit_invoice + documents::audit_number(serial) + texts::audit_and_number +
                                        typed_factor);
            for (const QString& t : transfer_rows_after) audits.emplace_back(transfer, t);
            documents::write_document_audits(rows, kind(), who, audits);
            rows.run();

            if (request.within) request.within(c, serial);
            // The invoice as stored, written or read with the commit (one round trip on
            // PostgreSQL), the reads by plans made once for any invoice.
            out.identity = documents::identity_from_reads(
                kind(), serial,
                stored_rows_answered
                    ? tx.commit_after(answered)
                    : db::reused_plans::commit_after(c, tx,
                                                     documents::document_identity_reads(c, kind(), company, serial)));
            out.serial = serial;
            out.factor = w.factor;
            out.hasab = w.hasab;
            out.sanad_stock = w.sanad_stock;
            out.stored_final = stored_final;
            return out;
        }
    } catch (const refusal& r) {
        save_outcome refused;
        refused.notices = out.notices;
        refused.refused = r;
        return refused;
    }
}

// ---- Deleting ----

delete_outcome sale_invoice_store::remove(const delete_request& request, const ask_user& ask) {
    db::connection& c = *ctx_.conn;
    const db::dialect& d = c.sql();
    const int company = ctx_.company;
    const qint64 serial = request.loaded.serial;
    delete_outcome out;
    if (serial == 0) return out;
    try {
        ctx_.rights.require(kind().delete_right);
        const sale_settings& settings = this->settings();
        const QString factor = request.loaded_factor.trimmed();
        // The links, the final mark and the control marks are the stored invoice's, whichever
        // screen asks: read now for the refusals before the question, and again under the lock.
        const auto refuse_locked = [&](const db::row_set& stored, bool linked) {
            const auto value = [&](const char* column) { return stored.value_at(0, n(column)).toLongLong(); };
            if (linked && value("hasab") != 0) throw refusal(parts({texts::delete_voucher_linked, texts::no_right}));
            if (linked && value("sanad_stock") != 0)
                throw refusal(parts({texts::delete_slip_linked, texts::no_right}));
            if (!linked && value("final") == 1) throw refusal(texts::final_no_delete);
            if (!linked && settings.sale.control_green == 1 && (value("control_green") != 0 || value("control_red") != 0))
                throw refusal(texts::controlled_no_delete);
        };
        const bool linked_refused = !request.new_invoice && ctx_.no_linked_changes;
        const db::row_set stored = c.query(
            db::named(d, u"SELECT {hasab}, {sanad_stock}, {final}, {control_red}, {control_green} FROM {sale_book} "
                         u"WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ?"),
            {company, sale_invoice_kind, serial});
        if (stored.empty()) throw refusal(texts::deleted_by_others.left(texts::deleted_by_others.indexOf(u'.') + 1));

        // Documents linked to the invoice, for users under that right.
        if (linked_refused) {
            refuse_locked(stored, true);
            const qint64 proforma =
                c.scalar(d.limit(db::named(d,
                                           u"SELECT {serial} FROM {sale_book} WHERE %1 = 0 AND {no_sanad} = 3 AND "
                                           u"{company} = ? AND {factor} = ? ORDER BY {serial}")
                                     .arg(fields::number_expression(d, n("batel"), field_kind::integer)),
                                 1),
                         {company, factor})
                    .toLongLong();
            if (proforma != 0)
                throw refusal(parts({texts::delete_impossible, texts::in_proforma + QString::number(proforma)}));
            if (const auto s = settlement_of(c, company, factor))
                throw refusal(parts({texts::delete_treasury_linked + request.loaded_factor + texts::issued,
                                     texts::delete_impossible,
                                     texts::settlement_kind_word(s->first) + texts::with_serial + QString::number(s->second),
                                     texts::no_right}));
        }
        // For every user: final, control marks, settlements.
        refuse_locked(stored, false);
        if (const auto s = settlement_of(c, company, factor))
            throw refusal(parts(
                {settled_phrase(s->first) + QString::number(s->second) + texts::entered, texts::delete_impossible}));

        const QString question =
            request.question.isEmpty() ? parts({texts::delete_warning, texts::delete_whole}) : request.question;
        if (!ask || !ask(question)) return out;

        db::transaction tx(c);
        const bool numbers_follow = settings.sale.factor_tolid == 1;
        // The invoice must still be the one loaded; checked under the invoices' lock before any
        // row changes (and again should the renumbering start over).
        documents::delete_with_renumbering(c, kind(), company, serial, numbers_follow, [&] {
            db::row_set now;
            if (!documents::identity_unchanged(c, kind(), company, request.loaded, &now) || now.empty())
                throw refusal(texts::deleted_by_others.left(texts::deleted_by_others.indexOf(u'.') + 1));
            if (linked_refused) refuse_locked(now, true);
            refuse_locked(now, false);
        });
        if (numbers_follow) {
            // Printed numbers follow the serials: the settlements that name a later number move
            // down with the invoices' numbers (which the renumbering moved with their serials).
            // Under the numbering lock, so the numbers of invoices saved meanwhile are among them.
            const QString zavlin = documents::whole_number_expression(c, d.quote(n("zavlin")));
            c.exec(db::named(d,
                             u"UPDATE {nagad_sanad_factor} SET {zavlin} = CAST(%1 - 1 AS VARCHAR(20)) WHERE {year} = 0 "
                             u"AND {no_kharid_zavlin} = 0 AND %1 > ? "
                             u"AND {company} = ? AND {no_sanad} IN (1, 2, 3, 4)")
                       .arg(zavlin),
                   {leading_number(factor), company});
        }
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        documents::write_document_audit(c, kind(), who, documents::amal::remove,
                                        request.audit_text.isEmpty()
                                            ? texts::audit_invoice + documents::audit_number(serial) +
                                                  texts::audit_and_number + request.loaded_factor
                                            : request.audit_text);
        tx.commit();
        out.deleted = true;

        // The invoice to show: the one that moved into the serial, or under a restriction the
        // first of the user's scope above it; else the last of the scope.
        QString scope;
        db::binds scope_values;
        if (!request.marketer_restriction.isEmpty()) {
            scope += QStringLiteral(" AND %1 = ?").arg(d.quote(n("person_sale")));
            scope_values.push_back(request.marketer_restriction);
        }
        if (!request.centre_restriction.isEmpty()) {
            scope += QStringLiteral(" AND %1 = ?").arg(d.quote(n("center")));
            scope_values.push_back(request.centre_restriction);
        }
        const QString base = QStringLiteral("FROM %1 WHERE %2 = ? AND %3 = ?%4")
                                 .arg(d.quote(n("sale_book")), d.quote(n("company")), d.quote(n("no_sanad")), scope);
        db::binds b{company, sale_invoice_kind};
        b.insert(b.end(), scope_values.begin(), scope_values.end());
        qint64 show = serial;
        if (!scope.isEmpty()) {
            db::binds after = b;
            after.push_back(serial);
            show = c.scalar(QStringLiteral("SELECT COALESCE(MIN(%1), 0) %2 AND %1 > ?").arg(d.quote(n("serial")), base),
                            after)
                       .toLongLong();
        }
        const bool loadable =
            show != 0 && c.scalar(db::named(d,
                                            u"SELECT COUNT(*) FROM {sale_book_radif} WHERE {company} = ? AND "
                                            u"{no_sanad} = ? AND {serial} = ? AND %1 > 0")
                                      .arg(sale_book_radif_map().compare_expression(d, n("quantity"))),
                                  {company, sale_invoice_kind, show})
                                 .toLongLong() > 0;
        if (!loadable)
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

const sale_settings& sale_invoice_store::settings() {
    if (!settings_) settings_ = load_sale_settings(*ctx_.conn, ctx_.company);
    return *settings_;
}

documents::document_identity sale_invoice_store::identity(qint64 serial) {
    return documents::read_document_identity(*ctx_.conn, kind(), ctx_.company, serial);
}

qint64 sale_invoice_store::last_serial() {
    return documents::last_document_serial(*ctx_.conn, kind(), ctx_.company);
}

}  // namespace sales
