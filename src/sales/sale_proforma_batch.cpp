/*
 * Works on rows of `sale_book` whose `no_sanad` is the pro-forma kind, through the connection,
 * company, rights and user held in one shared context. Finalising enters by date or by serial,
 * where the right and the order of the range are checked, and both ways end in the private
 * `finalise`, which locks, logs, updates and audits. The conversion loads and checks its
 * pro-formas first, asks the user, and only then opens its transaction, takes the locks and
 * compares each identity again before writing. The proposed ranges, agent titles and agent list
 * are plain reads that take no lock.
 */
#include "sales/sale_proforma_batch.h"

#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "documents/goods_request_kind.h"
#include "library/action_log_store.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sales/sale_invoice_header_writes.h"
#include "sales/sale_proforma_texts.h"

namespace sales {

namespace {

// Changing pro-formas in bulk (finalising, conversion, agents) needs the right to change sales
// documents; the marks need their own rights.
const QString update_right = QStringLiteral("MENU_SALE_UPDATEABLE");

namespace texts = proforma_texts;

// For table and column names only, which are placed into the SQL text; values go in as `?` binds.
constexpr auto q = &db::quoted;

// The goods request's code in the warehouse action log.
constexpr int goods_request_log_code = 9;

const QString invalid_value = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// A serial typed in a range box: digits, thousands separators allowed; empty is 0.
qint64 typed_serial(const QString& text) {
    // " 1,250 " gives 1250 and a lone "," gives 0, while "12a", "-3" or a number too large for 64
    // bits is refused.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < 0) throw refusal(invalid_value);
    return v;
}

// A trimmed text for a column that takes no NULL: an empty text stays ''.
QVariant text(const QString& s) {
    // A default-constructed QString is null as well as empty, so the empty case returns a fresh
    // non-null literal whichever of the two the caller passed.
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(t);
}

// Builds a scalar subquery tied to the outer table's `alias`, to be placed in a SELECT list. Each
// name part has its own COALESCE because joining a NULL would make the whole name NULL; the
// outermost one covers a code that matches nobody. The `<> ''` test keeps a blank code from
// matching a person stored with a blank code.
QString person_name_sql(db::connection& c, const char* alias, const char* code_column) {
    // family, name and title of the company's person with that code ('' when none).
    return db::named(
               c,
               u"COALESCE((SELECT trim(trim(COALESCE(p.{family}, '')) || ' ' || trim(COALESCE(p.{name}, '')) || ' ' || "
               u"trim(COALESCE(p.{laghab}, ''))) FROM {file_person} p WHERE p.{serial} = "
               u"%1.%2 AND p.{serial} <> '' AND p.{company} = %1.{company}), '')")
        .arg(QString::fromLatin1(alias), q(c, code_column));
}

}  // namespace

sale_proforma_batch::sale_proforma_batch(sale_invoice_context ctx) : ctx_(std::move(ctx)) {}

// ---- Finalising ----

proforma_span sale_proforma_batch::span(bool final_only) {
    db::connection& c = *ctx_.conn;
    // An aggregate without GROUP BY returns a row even when nothing matches, so the count, not the
    // number of rows, tells whether there is a pro-forma. Dates and serials are aggregated
    // separately: the latest date need not belong to the highest serial.
    const db::row_set r =
        c.query(QStringLiteral("SELECT MIN(%1), MAX(%1), MIN(%2), MAX(%2), COUNT(*) FROM %3 WHERE %4 = ? AND %5 = ?%6")
                    .arg(q(c, "date"), q(c, "serial"), q(c, "sale_book"), q(c, "company"), q(c, "no_sanad"),
                         final_only ? QStringLiteral(" AND %1 = 1").arg(q(c, "final")) : QString()),
                {ctx_.company, sale_proforma_kind});
    proforma_span s;
    if (r.empty() || r.value_at(0, 4).toLongLong() == 0) return s;
    s.any = true;
    s.min_date = r.value_at(0, 0).toString();
    s.max_date = r.value_at(0, 1).toString();
    s.min_serial = r.value_at(0, 2).toLongLong();
    s.max_serial = r.value_at(0, 3).toLongLong();
    return s;
}

std::optional<bool> sale_proforma_batch::finalise_by_serials() {
    db::connection& c = *ctx_.conn;
    const db::row_set r = c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(q(c, "final_by_date"), q(c, "sale_setup"), q(c, "company")),
                                  {ctx_.company});
    // A missing row is kept apart from a stored choice; with a row, any value but 1, NULL
    // included, means by dates.
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 0).toLongLong() == 1;
}

proforma_final_defaults sale_proforma_batch::final_defaults() {
    proforma_final_defaults out;
    // With serials 1 to 40 and 25 the highest final one, the proposal is 25 to 40. Starting at the
    // last final value matters for dates, since other pro-formas of that same day may not be final
    // yet.
    const proforma_span final = span(true);
    const proforma_span all = span(false);
    if (!all.any) return out;  // no pro-forma: empty boxes
    if (final.any) {
        out.last_final_serial = final.max_serial;
        out.last_final_date = final.max_date;
        out.from_date = final.max_date;
        out.from_serial = QString::number(final.max_serial);
    } else {
        out.from_date = all.min_date;
        out.from_serial = QString::number(all.min_serial);
    }
    out.to_date = all.max_date;
    out.to_serial = QString::number(all.max_serial);
    return out;
}

void sale_proforma_batch::finalise_by_date(const QString& from, const QString& to) {
    ctx_.rights.require(update_right);
    // This compares texts character by character, which is date order only while dates are written
    // year first with fixed widths. Equal ends pass and cover a single day.
    if (from > to) throw refusal(texts::range_dates_reversed + QStringLiteral("\r\r") + texts::please_correct);
    finalise(true, from, to);
}

void sale_proforma_batch::finalise_by_serial(const QString& from, const QString& to) {
    ctx_.rights.require(update_right);
    // An unreadable serial is refused here, before any transaction opens. An empty box counts as
    // 0, so "5" to "" is reversed, while "7" to "7" finalises one pro-forma.
    if (typed_serial(from) > typed_serial(to))
        throw refusal(texts::range_serials_reversed + QStringLiteral("\r\r") + texts::please_correct);
    finalise(false, from, to);
}

void sale_proforma_batch::finalise(bool by_date, const QString& from, const QString& to) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    // Serials are bound as numbers so that they compare by value, dates as the text given.
    const QVariant lo = by_date ? QVariant(from) : QVariant(typed_serial(from));
    const QVariant hi = by_date ? QVariant(to) : QVariant(typed_serial(to));
    // The query and both updates share this condition, so they cover the same range. Its binds run
    // company, kind, low, high and must follow those of any SET clause.
    const QString range = QStringLiteral("%1 = ? AND %2 = ? AND %3 BETWEEN ? AND ?")
                              .arg(q(c, "company"), q(c, "no_sanad"), by_date ? q(c, "date") : q(c, "serial"));
    const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
    const auto& kind = sale_proforma_document_kind();

    db::transaction tx(c);
    // Under the numbering lock, as a save checks its pro-forma under it: a save that passed its
    // checks writes before this run reads, never over what it made final.
    documents::lock_document_serials(c, kind, company);
    // The action log names the pro-formas this run makes final, read before they are.
    const db::row_set newly =
        c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4 = 0 ORDER BY %1")
                    .arg(q(c, "serial"), q(c, "sale_book"), range, q(c, "final")),
                {company, sale_proforma_kind, lo, hi});
    // These rows must come from the list read before the update, because afterwards no row in the
    // range has `final` = 0.
    for (int i = 0; i < newly.record_count(); ++i)
        documents::log_document_action(c, kind, who, newly.value_at(i, 0).toLongLong(), texts::finalise_action);
    // The update covers the whole range, not just the rows logged above: of 12 pro-formas with 5
    // already final, 7 are logged and 12 updated. The date form therefore writes `person_ok` on
    // the already final ones too; the serial form leaves that column alone.
    if (by_date)
        c.exec(QStringLiteral("UPDATE %1 SET %2 = 1, %3 = ? WHERE %4").arg(q(c, "sale_book"), q(c, "final"),
                                                                            q(c, "person_ok"), range),
               {text(ctx_.user_name), company, sale_proforma_kind, lo, hi});
    else
        c.exec(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3").arg(q(c, "sale_book"), q(c, "final"), range),
               {company, sale_proforma_kind, lo, hi});
    // The audit keeps the range as it was typed, separators included, and is written even when the
    // range held no pro-forma.
    const QString attach = by_date ? texts::finalise_from_date + from + texts::finalise_to_date + to
                                   : texts::finalise_from_serial + from + texts::finalise_to_serial + to;
    documents::write_document_audit(c, kind, who, texts::finalise_audit, attach);
    tx.commit();
}

void sale_proforma_batch::set_mark(const documents::document_identity& loaded, proforma_mark mark, bool on) {
    // `update_right` is not required here; the rights are handed on together with the mark.
    write_control_mark(*ctx_.conn, ctx_.company, ctx_.rights, sale_proforma_document_kind(), loaded,
                       mark == proforma_mark::red ? control_mark::red : control_mark::green, on);
}

// ---- Conversion into goods requests ----

proforma_goods_outcome sale_proforma_batch::convert_to_goods_requests(
    const std::vector<qint64>& serials, const std::function<bool(const QString&)>& confirm) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    // There are three results: requests filled after a commit, `refused` set with no requests, or
    // both empty when the user declines. Only a `refusal` is turned into a result; other
    // exceptions pass to the caller.
    proforma_goods_outcome out;
    try {
        ctx_.rights.require(update_right);
        if (serials.empty()) throw refusal(texts::no_data);
        sale_proforma_store store(ctx_);
        std::vector<loaded_proforma> listed;
        for (const qint64 serial : serials) {
            // The kind is part of the search, so a serial that exists only as another kind of
            // document counts as no data. Cancelled and final are judged from this row, while the
            // lines and the identity used later come from `load`.
            const db::row_set r = c.query(db::named(c,
                                                    u"SELECT {batel}, {final} FROM {sale_book} WHERE {company} = ? AND "
                                                    u"{no_sanad} = ? AND {serial} = ?"),
                                          {company, sale_proforma_kind, serial});
            auto loaded = r.empty() ? std::nullopt : store.load(serial);
            QString reason;
            // The order decides the message: a pro-forma both cancelled and not final is reported
            // as cancelled. The first one that fails refuses the whole list.
            if (!loaded)
                reason = texts::no_data;
            else if (r.value_at(0, 0).toLongLong() == 1)
                reason = texts::cancelled;
            else if (r.value_at(0, 1).toLongLong() != 1)
                reason = texts::not_final;
            if (!reason.isEmpty())
                throw refusal(QStringLiteral("%1\r\r%2%3").arg(reason, texts::goods_request_refused).arg(serial));
            listed.push_back(std::move(*loaded));
        }

        // The user's goods-request settings: the requesting person and unit.
        QString asker, unit;
        {
            const db::row_set s =
                c.query(c.sql().limit(db::named(c,
                                                u"SELECT {person}, {vahead} FROM {stock_control_request} WHERE "
                                                u"{company} = ? AND trim({carbar}) = ?"),
                                      1),
                        {company, ctx_.user_name.trimmed()});
            // Without a settings row for the user both stay empty, and the requests are written
            // with '' in those columns.
            if (!s.empty()) {
                asker = s.value_at(0, 0).toString().trimmed();
                unit = s.value_at(0, 1).toString().trimmed();
            }
        }
        // An empty `confirm` counts as yes. The question comes before the transaction so that no
        // lock is held while the user decides.
        if (confirm && !confirm(texts::are_you_sure)) return out;

        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        db::transaction tx(c);
        // The pro-formas' lock comes before the requests' lock. Code that needs both must keep
        // this order, or two runs could wait for each other.
        documents::lock_document_serials(c, sale_proforma_document_kind(), company);
        // The requests are written as the goods request's own save writes them: under its
        // renumbering lock and then its numbering lock, so that a delete closing the requests' gap
        // is never met half-way.
        const documents::document_kind requests = documents::goods_request_document_kind(company);
        documents::lock_document_serials(c, requests, company);
        // Prepared once and run for every line of every request; the binds below follow this
        // column order, with `quantity_ok` fixed at 0.
        db::statement line(c, db::named(c,
                                        u"INSERT INTO {stock_request_radif} ({serial}, {radif}, {part}, {quantity}, "
                                        u"{quantity_ok}, {company}, {center}, {projeh}, {gharar}, {description}) "
                                        u"VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"));
        for (size_t k = 0; k < listed.size(); ++k) {
            const qint64 serial = serials[k];
            const sale_invoice& pf = listed[k].proforma.document;
            // The pro-formas were read before the question and without the lock, so each is
            // compared again now. A mismatch on the third abandons the two requests already
            // written, since nothing has been committed.
            if (!documents::identity_holds(c, sale_proforma_document_kind(), company, listed[k].identity))
                throw refusal(texts::changed_by_others);
            // Numbered after the company's last request, under the requests' locks.
            const qint64 request = documents::next_document_serial(c, requests, company);
            // `person` takes the pro-forma's person and `name_person` the requesting person from
            // the settings. The header must be inserted before the next pass asks for a number, as
            // that number follows the last stored request.
            c.exec(db::named(c,
                             u"INSERT INTO {stock_request} ({serial}, {date}, {attach}, {attach_ok}, {person_ok}, "
                             u"{name_person_ok}, {person}, {name_person}, {vahead}, {batel}, {tayid}, {tayid_date}, "
                             u"{company}, {serial_pish}) "
                             u"VALUES (?, ?, ?, '', '', '', ?, ?, ?, 0, 0, ?, ?, ?)"),
                   {request, pf.date, text(pf.attach), text(pf.person), text(asker), text(unit), empty_date(), company,
                    serial});
            ::log_document_action(c, ctx_.user_name, company, request, goods_request_log_code, texts::transfer_action);
            documents::write_document_audit(c, sale_proforma_document_kind(), who, texts::issue,
                                            texts::goods_request_audit + QString::number(request) +
                                                texts::from_proforma + QString::number(serial));
            // Closes the link in both directions: the request holds the pro-forma in
            // `serial_pish`, the pro-forma its request here. The column holds one number, so a
            // later conversion replaces it.
            c.exec(db::named(c,
                             u"UPDATE {sale_book} SET {request_stock} = ? WHERE {company} = ? AND {no_sanad} = ? AND "
                             u"{serial} = ?"),
                   {request, company, sale_proforma_kind, serial});
            // Positions start at 0. If the second of three lines has no part, the request gets
            // `radif` 0 and 2.
            for (size_t r = 0; r < pf.lines.size(); ++r) {
                const sale_invoice_line& l = pf.lines[r];
                if (l.part.trimmed().isEmpty()) continue;  // later lines keep their positions
                line.exec({request, qint64(r), text(l.part), l.quantity.format(2, false), company, text(l.center),
                           text(l.projeh), text(l.gharar), text(l.description)});
            }
            out.requests.push_back(request);
        }
        tx.commit();
    } catch (const refusal& r) {
        // Numbers collected before the failure belong to requests that were never committed, so
        // they must not reach the caller.
        out.requests.clear();
        out.refused = r;
    }
    return out;
}

// ---- Bulk assignment of sales agents ----

std::array<QString, 3> sale_proforma_batch::agent_titles() {
    db::connection& c = *ctx_.conn;
    const db::row_set r =
        c.query(db::named(c, u"SELECT {takmil71}, {takmil81}, {takmil91} FROM {sale_setup} WHERE {company} = ?"),
                {ctx_.company});
    std::array<QString, 3> out;
    // The index follows the SELECT's column order; without a settings row the loop does not run
    // and the titles stay empty.
    for (int k = 0; k < 3 && !r.empty(); ++k) out[size_t(k)] = r.value_at(0, k).toString().trimmed();
    return out;
}

std::vector<proforma_agent_row> sale_proforma_batch::agent_list(const proforma_agent_filter& f) {
    db::connection& c = *ctx_.conn;
    // The four name subqueries fill result columns 3 to 6, which the reading loop below takes by
    // position.
    QString sql = db::named(c,
                            u"SELECT s.{serial}, s.{date}, s.{sum_amount_f}, %1, %2, %3, %4 FROM {sale_book} s WHERE "
                            u"s.{company} = ? AND s.{batel} = 0 AND s.{final} = 1 "
                            u"AND s.{no_sanad} = ? AND s.{date} BETWEEN ? AND ?")
                      .arg(person_name_sql(c, "s", "person"), person_name_sql(c, "s", "person_sale"),
                           person_name_sql(c, "s", "person_sale2"), person_name_sql(c, "s", "person_sale3"));
    // The four fixed binds come first, and each optional condition adds its text and its bind
    // together, so the two stay in step. With only `serial_from` = 10 there are five binds and no
    // upper limit.
    db::binds b{ctx_.company, sale_proforma_kind, f.date_from, f.date_to};
    // A blank code drops the condition; it does not search for pro-formas without a buyer.
    if (!f.person.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND s.%1 = ?").arg(q(c, "person"));
        b.push_back(f.person.trimmed());
    }
    if (!f.person_sale.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND s.%1 = ?").arg(q(c, "person_sale"));
        b.push_back(f.person_sale.trimmed());
    }
    if (f.serial_from != 0) {
        sql += QStringLiteral(" AND s.%1 >= ?").arg(q(c, "serial"));
        b.push_back(f.serial_from);
    }
    if (f.serial_to != 0) {
        sql += QStringLiteral(" AND s.%1 <= ?").arg(q(c, "serial"));
        b.push_back(f.serial_to);
    }
    const db::row_set r = c.query(sql + QStringLiteral(" ORDER BY s.%1").arg(q(c, "serial")), b);
    std::vector<proforma_agent_row> out;
    for (int i = 0; i < r.record_count(); ++i) {
        proforma_agent_row row;
        row.serial = r.value_at(i, 0).toLongLong();
        row.date = r.value_at(i, 1).toString();
        row.sum_amount = r.value_at(i, 2).toString();
        row.person_name = r.value_at(i, 3).toString().trimmed();
        row.person_sale_name = r.value_at(i, 4).toString().trimmed();
        row.person_sale2_name = r.value_at(i, 5).toString().trimmed();
        row.person_sale3_name = r.value_at(i, 6).toString().trimmed();
        out.push_back(row);
    }
    return out;
}

void sale_proforma_batch::assign_agents(const std::vector<qint64>& serials, const QString& agent2,
                                        const QString& agent3) {
    ctx_.rights.require(update_right);
    db::connection& c = *ctx_.conn;
    db::transaction tx(c);
    // The column names are fixed here and never come from input, which is why they can be placed
    // in the SQL text. Since a blank code skips its column, this method cannot clear an agent.
    for (const auto& [column, code] : {std::pair{"person_sale2", agent2}, std::pair{"person_sale3", agent3}}) {
        if (code.trimmed().isEmpty()) continue;
        db::statement set(
            c, db::named(c, u"UPDATE {sale_book} SET %1 = ? WHERE {no_sanad} = ? AND {company} = ? AND {serial} = ?")
                   .arg(q(c, column)));
        // Rows are found by serial alone within the company's pro-formas; the list's conditions on
        // final and cancelled are not repeated. A serial that no longer exists changes nothing.
        for (const qint64 serial : serials) set.exec({text(code), sale_proforma_kind, ctx_.company, serial});
    }
    tx.commit();
}

}  // namespace sales
