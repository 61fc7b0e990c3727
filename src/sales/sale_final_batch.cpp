/*
 * Runs the period work on a book's documents: finalising and taking back by date or serial,
 * renumbering in date order, locking and moving. The panel methods read bounds to prefill a
 * dialog, and the run methods take the texts the user left there. Runs share one course: require
 * rights, check the input, ask, open a transaction, take a numbering lock where the kind has one,
 * write, add an audit row and commit. Action-log rows and prices are worked out before the `final`
 * flags change, because they are picked by those flags. A run returns false when the user
 * declines, and throws a `refusal` when a rule stops it.
 */
#include "sales/sale_final_batch.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "library/action_log_store.h"
#include "library/jalali_calendar.h"
#include "library/key_filter_rules.h"
#include "library/lookup_stamp_queries.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sales/sale_final_texts.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_return_store.h"

namespace sales {

namespace {

namespace texts = final_texts;

// Four, two and two blanks around the slashes, ten characters in all. The line update in
// `finalise_documents` compares against the same spelling written out in its SQL, so the two must
// change together.
const QString empty_date_text = QStringLiteral("    /  /  ");

// Reads Latin-1, so it suits the plain names of tables, columns and input boxes; the Persian words
// need QStringLiteral.
QString n(const char* name) {
    return QString::fromLatin1(name);
}

// A range of documents as the statements see it: the column compared and its two bounds.
struct bounds {
    // Picks the compared column: the date when true, the serial when false. `lo` and `hi` must
    // hold values of that column, and both ends belong to the range.
    bool by_date = true;
    QVariant lo, hi;
};

// A typed serial as a bound value: a whole number, or the number itself when it has a fraction
// (which then matches no serial).
QVariant serial_value(double v) {
    // Below 9e15 a double still holds each whole number exactly, so the cast loses nothing. 12.0
    // binds as the integer 12, while 12.5 stays a double and equals no stored serial.
    if (v == std::floor(v) && std::abs(v) < 9e15) return QVariant(qint64(v));
    return QVariant(v);
}

// A serial as the messages write it: a number with one leading blank.
QString shown_number(double v) {
    // Uses the same whole-number test as `serial_value`, so a message shows 12 for 12.0 and not a
    // decimal form.
    if (v == std::floor(v) && std::abs(v) < 9e15) return QStringLiteral(" ") + QString::number(qint64(v));
    return QStringLiteral(" ") + QString::number(v, 'g', 15);
}

// Which documents a statement takes: a table with an optional kind condition on alias `s`.
struct doc_set {
    QString table;     // sale_book, sale_pas_barg, sale_request
    // A non-empty condition has to start with the alias: `unfinalise` cuts the first two
    // characters off for an UPDATE without alias, and `record_prices` swaps `s.no_sanad` for
    // `sr.no_sanad`.
    QString kind_sql;  // "s.no_sanad = 1" or empty
};

doc_set invoices_set(const final_book& b) {
    return {n("sale_book"), QStringLiteral("s.no_sanad = %1").arg(b.invoice_kind)};
}
// `return_kinds` goes into the IN list as it stands, so it must be a comma-separated list of kind
// numbers.
doc_set returns_set(const final_book& b) {
    return {n("sale_book"), QStringLiteral("s.no_sanad IN (%1)").arg(b.return_kinds)};
}

// The bounds of a set of documents, meaningful only when `any` is true. Dates and serials are
// taken separately, so `max_date` and `max_serial` may come from two different documents: serial 9
// can carry an earlier date than serial 8.
struct span {
    bool any = false;
    QString min_date, max_date;
    qint64 min_serial = 0, max_serial = 0;
};

// Builds and runs the statements shared by the panels and runs, for one company and one book. The
// helpers that return SQL text also append their values to the caller's binds, so they must be
// called in the order their question marks appear in the finished statement.
class runner {
public:
    runner(const sale_invoice_context& ctx, const final_book& book) : ctx_(ctx), book_(book), c_(*ctx.conn) {}

    db::connection& c() { return c_; }
    int company() const { return ctx_.company; }
    documents::document_actor who() const { return {ctx_.company, ctx_.user_serial, ctx_.user_name}; }

    // "s.company = ? AND <kind>" with the company bound.
    QString scope(const doc_set& d, db::binds& b) const {
        // Appends the company at the moment of the call. Values for placeholders that stand
        // earlier in the statement must already be in `b`, and later ones must follow.
        b.push_back(ctx_.company);
        return d.kind_sql.isEmpty() ? QStringLiteral("s.company = ?") : QStringLiteral("s.company = ? AND ") + d.kind_sql;
    }
    QString range(const bounds& r, db::binds& b, const QString& alias = QStringLiteral("s")) const {
        // Adds two binds, low before high, to match the BETWEEN. The date column is quoted through
        // the dialect because its name is also an SQL type word.
        b.push_back(r.lo);
        b.push_back(r.hi);
        return QStringLiteral("%1.%2 BETWEEN ? AND ?").arg(alias, r.by_date ? c_.sql().quote(n("date")) : n("serial"));
    }

    span span_of(const doc_set& d, const QString& extra) {
        db::binds b;
        // `extra` goes in as plain SQL with no binds of its own, so it may not contain a question
        // mark.
        const QString where = scope(d, b) + (extra.isEmpty() ? QString() : QStringLiteral(" AND ") + extra);
        const db::row_set r = c_.query(
            QStringLiteral("SELECT MIN(s.%1), MAX(s.%1), MIN(s.serial), MAX(s.serial), COUNT(*) FROM %2 s WHERE %3")
                .arg(c_.sql().quote(n("date")), d.table, where),
            b);
        span out;
        // An aggregate without GROUP BY gives one row even when nothing matches, with NULL bounds.
        // The count is what tells an empty set from a real one.
        if (r.empty() || r.value_at(0, 4).toLongLong() == 0) return out;
        out.any = true;
        out.min_date = r.value_at(0, 0).toString();
        out.max_date = r.value_at(0, 1).toString();
        out.min_serial = r.value_at(0, 2).toLongLong();
        out.max_serial = r.value_at(0, 3).toLongLong();
        return out;
    }

    // The lowest serial of the documents the condition picks (nullopt: none).
    std::optional<qint64> first(const doc_set& d, const QString& condition, db::binds extra) {
        // `scope` puts the company first, so the binds in `extra` line up with the question marks
        // of `condition`, which comes after it in the text.
        db::binds b;
        QString where = scope(d, b) + QStringLiteral(" AND ") + condition;
        b.insert(b.end(), extra.begin(), extra.end());
        const QVariant v = c_.scalar(QStringLiteral("SELECT MIN(s.serial) FROM %1 s WHERE %2").arg(d.table, where), b);
        // MIN over no rows is NULL, not a missing row, so this test is what turns "none found"
        // into nullopt.
        if (v.isNull()) return std::nullopt;
        return v.toLongLong();
    }

    // One action-log row per document the condition picks, in serial order, in one statement.
    void log_actions(const doc_set& d, int code, const QString& action, const QString& condition, db::binds extra) {
        const QString table = action_log_table(code);
        const db::dialect& q = c_.sql();
        // The first four binds follow the casts in the SELECT list: code, user, time, action.
        // Company and condition values come after them, as the WHERE does in the text. The casts
        // give the parameters a type, which some databases cannot infer in a select list. The
        // log's `no_sanad` column takes `code`, not the document's own kind.
        db::binds b{code, ctx_.user_name, server_now_jalali(c_).trimmed(), action};
        const QString where = scope(d, b) + QStringLiteral(" AND ") + condition;
        b.insert(b.end(), extra.begin(), extra.end());
        c_.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT s.serial, CAST(? AS INTEGER), CAST(? AS VARCHAR(50)), "
                               "CAST(? AS VARCHAR(50)), CAST(? AS VARCHAR(20)), s.company FROM %3 s WHERE %4 "
                               "ORDER BY s.serial")
                    .arg(q.quote(table),
                         q.quote_list({n("sanad"), n("no_sanad"), n("carbar"), n("datetime"), n("amal"), n("company")}),
                         d.table, where),
                b);
    }

    // The row goes under the book's invoice document even when the run worked on returns,
    // pro-formas, service sheets or requests; the action and the attached words tell them apart.
    void audit(const QString& action, const QString& attach) {
        documents::write_document_audit(c_, book_.invoice_document(), who(), action, attach);
    }

    // Records the items' sale prices from the lines the condition picks, in document and line
    // order: the last line's price becomes the last price (`last_sale`, `last_kharid`), and the
    // highest price (`max_sale`, `max_kharid`) rises to the highest.
    // `net`: (amount - discounts) / quantity rounded half to even; otherwise the unit price `fee`.
    void record_prices(const doc_set& d, const QString& condition, const db::binds& extra, bool net) {
        db::binds b;
        // `condition` is written against alias `s`, the document header, and is used inside the
        // subquery. The documents must still be in the state it names, so this has to run before
        // their `final` flag is set.
        QString where = scope(d, b) + QStringLiteral(" AND ") + condition;
        b.insert(b.end(), extra.begin(), extra.end());
        // The lines of the documents picked, found through their serials; only the columns the
        // price needs.
        const QString kinds = QString(d.kind_sql).replace(QStringLiteral("s.no_sanad"), QStringLiteral("sr.no_sanad"));
        // The outer query's company comes first, then the subquery's company and the condition's
        // values. The set needs a kind condition, since an empty one would leave the outer query
        // with two ANDs in a row. The kind is tested on the lines too, because the subquery hands
        // over bare serials and lines of another kind may carry the same ones.
        db::binds lb{ctx_.company};
        lb.insert(lb.end(), b.begin(), b.end());
        const db::row_set r = c_.query(
            QStringLiteral("SELECT sr.part, %1 FROM sale_book_radif sr WHERE sr.company = ? AND %2 AND sr.serial IN "
                           "(SELECT s.serial FROM %3 s WHERE %4) ORDER BY sr.serial, sr.radif")
                .arg(net ? QStringLiteral("sr.amount, sr.takhfif, sr.takhfif_s, sr.quantity") : QStringLiteral("sr.fee"),
                     kinds, d.table, where),
            lb);
        struct price {
            core::money last, max;
        };
        // A QHash has no fixed iteration order, so `order` keeps the items as they first appear
        // and the updates below follow it.
        QHash<QString, price> prices;
        std::vector<QString> order;
        for (int i = 0; i < r.record_count(); ++i) {
            const QString part = r.value_at(i, 0).toString().trimmed();
            core::money p;
            if (net) {
                const core::quantity qty = core::quantity::from_db(r.value_at(i, 4)).value_or(core::quantity());
                const core::money amount = core::money::from_db(r.value_at(i, 1)).value_or(core::money());
                const core::money takhfif = core::money::from_db(r.value_at(i, 2)).value_or(core::money());
                const core::money takhfif_s = core::money::from_db(r.value_at(i, 3)).value_or(core::money());
                // A line of amount 1000 with discounts 50 and 50 and quantity 3 gives 900 / 3 =
                // 300. A zero quantity cannot be divided by, so the price stays at its default and
                // still counts as that line's price.
                if (!qty.is_zero())
                    p = (amount - takhfif_s - takhfif).divided_by(qty, core::rounding::half_even).value_or(core::money());
            } else {
                p = core::money::from_db(r.value_at(i, 1)).value_or(core::money());
            }
            auto it = prices.find(part);
            // The first line of an item sets both prices; later lines replace `last` and can only
            // raise `max`. Prices 300, 500, 400 end as last 400 and max 500.
            if (it == prices.end()) {
                prices.insert(part, {p, p});
                order.push_back(part);
            } else {
                it->last = p;
                it->max = std::max(it->max, p);
            }
        }
        // Column names from the book's fixed words, never user text.
        db::statement set(c_, QStringLiteral("UPDATE stock_part SET %1 = ?, %2 = CASE WHEN %2 < ? "
                                             "THEN ? ELSE %2 END WHERE company = ? AND number = ?")
                                  .arg(book_.last_price, book_.max_price));
        // One prepared statement serves each item. The highest price is bound twice, once for the
        // comparison and once as the new value, so a stored maximum above it is left alone.
        for (const QString& part : order) {
            const price& p = prices[part];
            set.exec({p.last.to_db(), p.max.to_db(), p.max.to_db(), ctx_.company, part});
        }
    }

private:
    // References, not copies: a runner must not outlive the context and the book it was built
    // from. The methods here create it as a local.
    const sale_invoice_context& ctx_;
    const final_book& book_;
    db::connection& c_;
};

bounds date_bounds(const QString& from, const QString& to) {
    return {true, from, to};
}
// A typed serial bound, its thousands separators dropped and "." its decimal point; the empty
// text reads 0. Text that is no number is refused, the focus going to its box.
double serial_number(const QString& text, const char* box) {
    if (text.trimmed().isEmpty()) return 0;
    const std::optional<core::quantity> v = read_number_text(text);
    // `refusal` carries the name of the input box, so the spelling passed in has to match the
    // dialog's. The date dialogs use "text3" and the serial ones "Text3".
    if (!v) throw refusal(texts::invalid_number, n(box));
    // The quantity counts in millionths, hence the division: 12.5 is held as 12500000 units.
    return double(v->units()) / 1e6;
}
// Serials are whole numbers: a typed bound with a fraction takes the whole numbers inside it.
bounds serial_bounds(const QString& from, const QString& to) {
    // Low is rounded up and high down: 10.5 to 20.5 becomes 11 to 20. With 5.2 to 5.8 the bounds
    // become 6 and 5, and BETWEEN then matches no document.
    return {false, serial_value(std::ceil(serial_number(from, "Text3"))),
            serial_value(std::floor(serial_number(to, "Text4")))};
}
// A date the user typed for a run: a wrong one, or one typed only in part, is refused with the
// date check's message, the focus going to its box; the empty date passes.
void require_date(const QString& date, const char* box) {
    const QString message = jalali_date_error(date);
    if (!message.isEmpty()) throw refusal(message, n(box));
}

// A serial bound as the audit row of the book writes it.
QString audit_serial(const final_book& book, const QString& text) {
    // Without `audit_serials_as_numbers` the typed text is kept as it is, blanks included. With
    // it, blank text is written as 0 and a number is reformatted. The runs have already passed the
    // bounds through `serial_number` by then, so text that is no number does not get this far.
    if (!book.audit_serials_as_numbers) return text;
    if (text.trimmed().isEmpty()) return QStringLiteral("0");
    const std::optional<core::quantity> v = read_number_text(text);
    return v ? v->format(-1, false) : text;
}

QString range_words(bool by_date, const QString& from, const QString& to) {
    return by_date ? texts::range_from_date + from + texts::to_date + to
                   : texts::range_from_serial + from + texts::to_serial + to;
}

}  // namespace

// Reads the number at the start of a text and ignores the rest: "12/3" gives 12, "abc" gives 0.
// This is more lenient than `serial_number`, which refuses such text, so a caller must treat 0 as
// "no number typed".
double typed_number(const QString& text) {
    const QString t = text.trimmed();
    int end = 0;
    bool dot = false;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+')) ++end;
    const int digits_from = end;
    while (end < t.size()) {
        const QChar ch = t[end];
        // Accepts decimal digits of other scripts as well as ASCII ones, so Persian digits count.
        if (ch.isDigit() && ch.digitValue() >= 0) {
            ++end;
        } else if (ch == u'.' && !dot) {
            dot = true;
            ++end;
        } else {
            break;
        }
    }
    // Nothing was read after the optional sign, so there is no number to convert.
    if (end == digits_from) return 0;
    QString digits;
    for (int i = 0; i < end; ++i) {
        const QChar ch = t[i];
        // QString's number parsing in the C locale expects ASCII digits, so each digit is
        // rewritten from its value. The sign and the point pass through unchanged.
        digits += ch.isDigit() ? QChar(u'0' + ch.digitValue()) : ch;
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // A lone point gets past the scan but is not a number, and reads as 0.
    return ok ? v : 0;
}

sale_final_batch::sale_final_batch(sale_invoice_context ctx, const final_book& book)
    : ctx_(std::move(ctx)), book_(book) {}

const final_book& sales_final_book() {
    // Built once, on first use, and kept for the life of the program, so the returned reference
    // may be held. The document kinds are stored as callables and are not called here. Fields not
    // assigned keep the defaults of `final_book`.
    static const final_book b = [] {
        final_book x;
        x.invoice_document = sale_invoice_document_kind;
        x.return_document = sale_return_document_kind;
        x.invoices_from_date = texts::invoices_from_date;
        x.invoices_from_serial = texts::invoices_from_serial;
        x.renumber_from_date = texts::renumber_from_date;
        x.renumber_from_serial = texts::renumber_from_serial;
        x.returns_from_date = texts::invoices_from_date;
        x.serials_reversed = texts::serials_reversed;
        x.move_not_found_head = texts::move_serial_word;
        x.move_source_final_head = texts::move_source_final;
        x.move_target_final_head = texts::move_target_final;
        x.unfinal_invoices_date = x.unfinal_invoices_serial = QStringLiteral(" اسناد فروش ");
        x.unfinal_returns = QStringLiteral(" فاكتورهاي مرجوعي فروش");
        x.empty_serial_bound = QStringLiteral("0");
        return x;
    }();
    return b;
}

// True when the setup row's `final_by_date` holds 1, false for another value. A company without a
// setup row gives nullopt, which a caller must not read as false.
std::optional<bool> sale_final_batch::works_by_serials() {
    const db::row_set r =
        ctx_.conn->query(QStringLiteral("SELECT final_by_date FROM %1 WHERE company = ?").arg(book_.setup_table),
                         {ctx_.company});
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 0).toLongLong() == 1;
}

// ---- Finalising ----

final_panel sale_final_batch::invoice_final_panel(final_range range) {
    // Proposes the range from the last final invoice to the last invoice. With invoices final up
    // to 40 and the highest at 55 it opens on 40 to 55, not 41; taking 40 again adds no log row
    // and no price, since those steps pick documents with `final = 0`.
    runner run(ctx_, book_);
    const span final = run.span_of(invoices_set(book_), QStringLiteral("s.final = 1"));
    const span all = run.span_of(invoices_set(book_), QString());
    final_panel p;
    const bool by_date = range == final_range::by_date;
    if (!all.any) {
        // With no invoice at all, the serial dialog opens on the book's own empty bound and the
        // date dialog on the empty date. `last_serial` and `last_date` keep their defaults.
        p.from = p.to = by_date ? empty_date_text : book_.empty_serial_bound;
        return p;
    }
    if (final.any) {
        p.last_serial = final.max_serial;
        p.last_date = final.max_date;
        p.from = by_date ? final.max_date : QString::number(final.max_serial);
    } else {
        // Nothing is final yet, so the proposal starts at the first invoice and covers the whole
        // book.
        p.from = by_date ? all.min_date : QString::number(all.min_serial);
    }
    p.to = by_date ? all.max_date : QString::number(all.max_serial);
    return p;
}

// Works like the invoice panel but always in dates, because `finalise_returns` has no serial form.
final_panel sale_final_batch::return_final_panel() {
    runner run(ctx_, book_);
    const span final = run.span_of(returns_set(book_), QStringLiteral("s.final = 1"));
    const span all = run.span_of(returns_set(book_), QString());
    final_panel p;
    if (!all.any) {
        p.from = p.to = empty_date_text;
        return p;
    }
    if (final.any) {
        p.last_serial = final.max_serial;
        p.last_date = final.max_date;
        p.from = final.max_date;
    } else {
        p.from = all.min_date;
    }
    p.to = all.max_date;
    return p;
}

namespace {

// The finalising run of invoices (kind 1) or returns (kinds 5 and 7).
bool finalise_documents(const sale_invoice_context& ctx, const final_book& book, bool returns, bool by_date,
                        const QString& from, const QString& to, const confirm_fn& confirm, const progress_fn& progress) {
    // Does the work behind both finalising methods. It refuses a bad range first, then asks, then
    // locks and writes, with everything from the log row to the audit row in one transaction.
    // Rights are not checked here; the two public methods do that before calling.
    if (by_date) {
        require_date(from, "text3");
        require_date(to, "text4");
    }
    runner run(ctx, book);
    db::connection& c = run.c();
    const doc_set docs = returns ? returns_set(book) : invoices_set(book);
    // In a serial run this also refuses text that is no number, before the user is asked anything.
    const bounds r = by_date ? date_bounds(from, to) : serial_bounds(from, to);
    const QString column = by_date ? QStringLiteral("s.") + c.sql().quote(n("date")) : QStringLiteral("s.serial");

    auto checks = [&] {
        // Keeps finalising free of gaps: an open document below the lower bound stops the run.
        // With 1 to 5 final and 6 open, a run from 7 is refused and names 6. In a date run the
        // message gives the lowest serial among the earlier open documents.
        if (auto s = run.first(docs, QStringLiteral("s.final = 0 AND %1 < ?").arg(column), {r.lo}))
            throw refusal(texts::document_no + QString::number(*s) + texts::left_behind + texts::cr2 +
                          texts::cannot_finalise);
        // Dates are compared as text, which gives calendar order because year, month and day stand
        // in that order at fixed width: "1402/09/30" sorts before "1402/10/01". Serials have to be
        // compared as numbers, since "9" would sort after "10" as text.
        if (by_date ? from > to : serial_number(from, "Text3") > serial_number(to, "Text4"))
            throw refusal((by_date ? texts::dates_reversed : book.serials_reversed) + texts::cr2 +
                          texts::please_correct);
        if (!book.sales) return;  // purchase documents name no warehouse or sales centre to check
        db::binds b;
        const QString in_range = run.range(r, b);
        // COALESCE and TRIM make NULL, empty and all-blank values count alike as missing. Only
        // open documents are looked at, so one already final does not block the run. The same `b`
        // serves both reads because each has the same two placeholders.
        if (auto s = run.first(docs, QStringLiteral("s.final = 0 AND %1 AND TRIM(COALESCE(s.stock, '')) = ''").arg(in_range), b))
            throw refusal(texts::no_stock + QString::number(*s));
        if (auto s = run.first(docs, QStringLiteral("s.final = 0 AND %1 AND TRIM(COALESCE(s.center, '')) = ''").arg(in_range), b))
            throw refusal(texts::no_center + QString::number(*s));
    };
    // With a question to ask, the checks run first so that a refused run asks nothing; they run
    // again under the lock in any case.
    if (confirm) {
        checks();
        if (!confirm(texts::are_you_sure)) return false;
    }

    const documents::document_kind& kind = returns ? book.return_document() : book.invoice_document();
    db::transaction tx(c);
    // Under the numbering lock, so that no delete or renumbering moves the range meanwhile; the
    // checks are read again inside it.
    documents::lock_document_serials(c, kind, ctx.company);
    // Documents may have been added or changed while the question stood open, so the first answer
    // cannot be relied on.
    checks();
    // Each step of the run, once done, is reported; a stop ends the transaction before commit.
    constexpr qint64 steps = 5;
    // `done` has to be called once per step, also when the step is skipped, or the progress would
    // not reach 5 of 5.
    qint64 step = 0;
    const auto done = [&] {
        if (progress) progress(++step, steps);
    };
    if (progress) progress(0, steps);
    db::binds b;
    const QString in_range = run.range(r, b);
    // Logging and pricing both pick documents by `final = 0`, so they must come before the update
    // that sets `final = 1`; after it they would find nothing. This also keeps documents that were
    // already final from being logged or priced a second time.
    run.log_actions(docs, returns ? book.return_log : book.invoice_log, texts::finalise_action,
                    QStringLiteral("s.final = 0 AND ") + in_range, b);
    done();
    // Purchase returns touch no item price, line date or stamp.
    const bool items = book.sales || !returns;
    if (items) {
        // Net prices are used only for sales invoices finalised by date. Finalising by serial,
        // sales returns and purchase invoices record the line's unit price `fee`.
        run.record_prices(docs, QStringLiteral("s.final = 0 AND ") + in_range, b, book.sales && !returns && by_date);
        update_tables_status(c, n("stock_part"), ctx.company);
    }
    done();
    // Written without an alias because the updates below name a single table. The same two
    // conditions serve `sale_book` and `sale_book_radif`, as the lines carry kind, date and serial
    // themselves.
    const QString kind_sql = returns ? QStringLiteral("no_sanad IN (%1)").arg(book.return_kinds)
                                     : QStringLiteral("no_sanad = %1").arg(book.invoice_kind);
    const QString range_sql =
        QStringLiteral("%1 BETWEEN ? AND ?").arg(by_date ? c.sql().quote(n("date")) : QStringLiteral("serial"));
    // Every document of the range, final already or not, records the user who finalised it.
    c.exec(QStringLiteral("UPDATE sale_book SET final = 1, person_ok = ? WHERE company = ? AND %1 AND %2")
               .arg(kind_sql, range_sql),
           {ctx.user_name.trimmed().isEmpty() ? QStringLiteral("") : ctx.user_name.trimmed(), ctx.company, r.lo, r.hi});
    done();
    // The lines' empty expiry and production dates take the empty date's one spelling, in one
    // pass over the lines.
    if (items) {
        const QString expire = c.sql().quote(n("expire_date")), tolid = c.sql().quote(n("tolid_date"));
        // Only the lines whose date is blank or misspelt: the ones already holding the empty
        // date stay as they are (most lines, which need no write).
        const QString empty_of =
            QStringLiteral("(TRIM(COALESCE(%1, '')) IN ('', '/  /') AND COALESCE(%1, '') <> '    /  /  ')");
        // Each date has its own CASE because a line may lack one date and hold the other, and a
        // real date must be kept. The closing OR leaves out lines where neither needs the change.
        // The two leading binds feed the THEN branches, before company and range.
        c.exec(QStringLiteral("UPDATE sale_book_radif SET %1 = CASE WHEN %3 THEN ? ELSE %1 END, %2 = CASE WHEN %4 "
                              "THEN ? ELSE %2 END WHERE company = ? AND %5 AND %6 AND (%3 OR %4)")
                   .arg(expire, tolid, empty_of.arg(expire), empty_of.arg(tolid), kind_sql, range_sql),
               {empty_date_text, empty_date_text, ctx.company, r.lo, r.hi});
    }
    done();
    // Returns have no serial wording here, since their run is always by date. Serial bounds go
    // through `audit_serial`, dates are written as typed.
    run.audit(texts::finalise_audit,
              (returns   ? book.returns_from_date + from + texts::to_date + to
               : by_date ? book.invoices_from_date + from + texts::to_date + to
                         : book.invoices_from_serial + audit_serial(book, from) + texts::to_serial +
                               audit_serial(book, to)));
    done();
    // Leaving before this point, through an exception from a check or from the progress callback,
    // commits nothing.
    tx.commit();
    return true;
}

}  // namespace

bool sale_final_batch::finalise_invoices(final_range range, const QString& from, const QString& to,
                                         const confirm_fn& confirm, const progress_fn& progress) {
    ctx_.rights.require(book_.update_right, texts::no_access);
    return finalise_documents(ctx_, book_, false, range == final_range::by_date, from, to, confirm, progress);
}

// Passes a fixed true for the date mode, so `from` and `to` are always read as dates.
bool sale_final_batch::finalise_returns(const QString& from, const QString& to, const confirm_fn& confirm,
                                        const progress_fn& progress) {
    ctx_.rights.require(book_.update_right, texts::no_access);
    return finalise_documents(ctx_, book_, true, true, from, to, confirm, progress);
}

// ---- Renumbering by date ----

bool sale_final_batch::renumber_by_date(final_range dialog, qint64 reference, const QString& from, const QString& to,
                                        const confirm_fn& confirm, const progress_fn& progress) {
    // Puts the open invoices in date order by dealing their own serials out again. `from` and `to`
    // serve only the audit text; the run takes all open invoices of the company, and the guard
    // makes sure none of them lies below `reference`.
    ctx_.rights.require(book_.update_right, texts::no_access);
    runner run(ctx_, book_);
    db::connection& c = run.c();
    const bool by_date = dialog == final_range::by_date;
    auto guard = [&] {
        // An open invoice below the reference would be drawn into the reordering, so the run is
        // refused and names the lowest one.
        if (auto s = run.first(invoices_set(book_), QStringLiteral("s.final = 0 AND s.serial < ?"), {reference}))
            throw refusal(texts::renumber_guard + texts::cr2 + texts::document_no + QString::number(*s) +
                          (by_date ? texts::renumber_phrase_date : texts::renumber_phrase_serial) + texts::cr2 +
                          texts::cannot_renumber);
    };
    guard();
    // The sales serial dialog asks only whether to go on; every other renumbering warns of what
    // cannot be undone first.
    const bool warn = by_date || !book_.sales;
    if (confirm && !confirm(warn ? texts::renumber_warning : texts::are_you_sure)) return false;

    const documents::document_kind& kind = book_.invoice_document();
    db::transaction tx(c);
    documents::lock_document_serials(c, kind, ctx_.company);
    // Read again under the lock, because an open invoice may have appeared below the reference
    // while the question was shown.
    guard();
    const db::row_set r = c.query(QStringLiteral("SELECT serial, %1 FROM sale_book WHERE company = ? AND no_sanad = %2 "
                                                 "AND final = 0 ORDER BY serial")
                                      .arg(c.sql().quote(n("date"))).arg(book_.invoice_kind),
                                  {ctx_.company});
    // Nothing has been written yet, so leaving the transaction without a commit loses nothing. The
    // caller sees the same false as for a declined question.
    if (r.empty()) return false;  // nothing to put in order: no message, no audit row
    struct doc {
        qint64 serial;
        QString date;
    };
    std::vector<doc> docs;
    // Filled in query order, so it stays ascending while `docs` is sorted by date below. Pairing
    // the two by index gives each invoice its new serial.
    std::vector<qint64> serials;
    docs.reserve(size_t(r.record_count()));
    for (int i = 0; i < r.record_count(); ++i) {
        docs.push_back({r.value_at(i, 0).toLongLong(), r.value_at(i, 1).toString()});
        serials.push_back(docs.back().serial);
    }
    // Date order; one date keeps its serial order.
    std::stable_sort(docs.begin(), docs.end(), [](const doc& a, const doc& b) { return a.date < b.date; });
    // The invoices take the serials they hold now, in date order: a permutation of those serials,
    // whatever their number and spread.
    std::vector<std::pair<qint64, qint64>> moves;
    moves.reserve(docs.size());
    // Serials 5, 8, 9 dated the 3rd, 1st and 2nd sort to 8, 9, 5 and give the moves 8 to 5, 9 to 8
    // and 5 to 9. Serials held by final invoices are not in the list, so those invoices keep
    // theirs. An invoice already in place yields a pair of equal numbers.
    for (size_t i = 0; i < docs.size(); ++i) moves.emplace_back(docs[i].serial, serials[i]);
    // The pairs overlap, as one invoice's new serial is another's current one, so they have to be
    // handed over as one set and not one call per pair.
    documents::renumber_documents(c, kind, ctx_.company, moves, progress);
    run.audit(texts::renumber_audit, by_date ? book_.renumber_from_date + from + texts::to_date + to
                                             : book_.renumber_from_serial + from + texts::to_serial + to);
    tx.commit();
    return true;
}

// ---- The final-final lock ----

final_panel sale_final_batch::lock_panel() {
    // Proposes the next range to lock, from the last locked date to the last final one. With
    // nothing locked yet it starts at the first final invoice, and with nothing final either both
    // ends show the empty date.
    runner run(ctx_, book_);
    const span locked = run.span_of(invoices_set(book_), QStringLiteral("s.final_final = 1"));
    const span final = run.span_of(invoices_set(book_), QStringLiteral("s.final = 1"));
    final_panel p;
    if (!locked.any) {
        p.from = final.any ? final.min_date : empty_date_text;
        p.to = final.any ? final.max_date : empty_date_text;
        return p;
    }
    p.last_serial = locked.max_serial;
    p.last_date = locked.max_date;
    p.from = locked.max_date;
    p.to = final.any ? final.max_date : empty_date_text;
    return p;
}

// Marks the final invoices of a date range with `final_final`. Open invoices in the range are
// passed over without a message. `unfinalise` leaves invoices with this mark out of its update.
bool sale_final_batch::lock(const QString& from, const QString& to, const confirm_fn& confirm) {
    ctx_.rights.require(book_.update_right, texts::no_access);
    require_date(from, "text3");
    require_date(to, "text4");
    if (from > to) throw refusal(texts::dates_reversed + texts::cr2 + texts::please_correct);
    if (confirm && !confirm(texts::are_you_sure)) return false;
    runner run(ctx_, book_);
    db::connection& c = run.c();
    db::transaction tx(c);
    documents::lock_document_serials(c, book_.invoice_document(), ctx_.company);
    db::binds b;
    const QString in_range = run.range(date_bounds(from, to), b);
    // Uses the same `final = 1` and date conditions as the update below, so an open invoice in the
    // range gets neither a log row nor the lock.
    run.log_actions(invoices_set(book_), book_.invoice_log, texts::lock_action, QStringLiteral("s.final = 1 AND ") + in_range, b);
    db::binds u{ctx_.company, book_.invoice_kind, from, to};
    c.exec(QStringLiteral("UPDATE sale_book SET final_final = 1 WHERE company = ? AND no_sanad = ? AND final = 1 AND "
                          "%1 BETWEEN ? AND ?")
               .arg(c.sql().quote(n("date"))),
           u);
    run.audit(texts::lock_action, book_.invoices_from_date + from + texts::to_date + to);
    tx.commit();
    return true;
}

// ---- Taking back ----

namespace {

// Describes how one kind of document is taken back, so that `unfinalise` and `unfinal_panel` can
// share their code. `spec_of` fills it by position, so a new or moved field must be matched in
// each of its cases.
struct unfinal_spec {
    doc_set docs;
    // The panel reads `final_bounds` first and turns to `other_bounds` only when no document is
    // final. An empty condition means all documents of the set.
    QString final_bounds, other_bounds;  // conditions of the two bounds reads
    QString logged;                      // the documents that get an action-log row
    int log_code = 0;
    // Written without the alias `s`, unlike `logged`, because it goes into an UPDATE. It may hold
    // no placeholder, since only company and range are bound there. Empty means no further
    // condition.
    QString taken_back;  // the condition of the update (beside company and range)
    bool has_final_final = true;
    bool clears_person_ok = true;  // in the date dialog (requests: in both)
    QString words_date, words_serial;
};

unfinal_spec spec_of(unfinal_kind k, const final_book& book) {
    switch (k) {
        case unfinal_kind::invoices:
            // Invoices locked by `final_final` are left out of both the log and the update, and
            // NULL counts as not locked.
            return {invoices_set(book), QStringLiteral("s.final = 1"), QString(),
                    QStringLiteral("s.final = 1 AND COALESCE(s.final_final, 0) = 0"), book.invoice_log,
                    QStringLiteral("COALESCE(final_final, 0) = 0"), true, book.sales, book.unfinal_invoices_date,
                    book.unfinal_invoices_serial};
        case unfinal_kind::proformas:
            return {{n("sale_book"), QStringLiteral("s.no_sanad = 3")}, QStringLiteral("s.final = 1"), QString(),
                    QStringLiteral("s.final = 1"), 23, QStringLiteral("COALESCE(final_final, 0) = 0"), true, true,
                    QStringLiteral(" اسناد پيش فاكتور فروش "), QStringLiteral(" اسناد پيش فاكتور فروش ")};
        // Service sheets have a table of their own, so there is no kind condition, and no
        // `final_final` test goes into their statements.
        case unfinal_kind::service_sheets:
            return {{n("sale_pas_barg"), QString()}, QStringLiteral("s.final = 1"), QStringLiteral("s.final = 0"),
                    QStringLiteral("s.final = 1"), 26, QString(), false, false, QStringLiteral(" برگه هاي خدمات "),
                    QStringLiteral(" برگه هاي خدمات ")};
        case unfinal_kind::returns:
            return {returns_set(book), QStringLiteral("s.final = 1"), QString(),
                    book.sales ? QStringLiteral("s.final = 1") : QStringLiteral("s.final = 1 AND COALESCE(s.final_final, 0) = 0"),
                    book.return_log, QStringLiteral("COALESCE(final_final, 0) = 0"), true, book.sales,
                    book.unfinal_returns, QStringLiteral(" فاكتورهاي برگشتي فروش")};
        case unfinal_kind::requests:
            return {{n("sale_request"), QString()}, QStringLiteral("s.final = 1"), QString(),
                    QStringLiteral("s.final = 1"), 22, QString(), false, true, QStringLiteral("درخواست خريد مشتري"),
                    QStringLiteral("درخواست خريد مشتري")};
    }
    return {};
}

}  // namespace

// Opens on the latest final document at both ends, so that accepting the proposal takes back as
// little as possible: with serials final up to 40 it shows 40 to 40.
final_panel sale_final_batch::unfinal_panel(unfinal_kind kind, final_range range) {
    runner run(ctx_, book_);
    const unfinal_spec s = spec_of(kind, book_);
    const bool by_date = range == final_range::by_date;
    final_panel p;
    const span final = run.span_of(s.docs, s.final_bounds);
    if (final.any) {
        p.last_serial = final.max_serial;
        p.last_date = final.max_date;
        p.from = p.to = by_date ? final.max_date : QString::number(final.max_serial);
        return p;
    }
    // Reached only when nothing is final, so these bounds describe open documents and merely give
    // the dialog something to show.
    const span other = run.span_of(s.docs, s.other_bounds);
    if (by_date) {
        // Purchase returns with none final open on the latest return's date at both ends.
        const bool latest = !book_.sales && kind == unfinal_kind::returns;
        p.from = other.any ? (latest ? other.max_date : other.min_date) : empty_date_text;
        // In a date dialog an empty set shows the empty date. In a serial dialog it leaves both
        // boxes at the panel's defaults.
        p.to = other.any ? other.max_date : empty_date_text;
    } else if (other.any) {
        p.from = QString::number(kind == unfinal_kind::returns ? other.max_serial : other.min_serial);
        p.to = QString::number(other.max_serial);
    }
    return p;
}

// Takes the documents of a range back from final, after checking `unfinal_right` rather than the
// right the other runs need. Prices are worked out and log rows written while the documents are
// still marked final, then the flags are cleared, all in one transaction.
bool sale_final_batch::unfinalise(unfinal_kind kind, final_range range, const QString& from_text,
                                  const QString& to, const confirm_fn& confirm) {
    ctx_.rights.require(book_.unfinal_right, texts::no_access);
    const bool by_date = range == final_range::by_date;
    QString from = from_text;
    if (by_date) {
        require_date(from, "text3");
        require_date(to, "text4");
    }
    if (by_date ? from > to : serial_number(from, "Text3") > serial_number(to, "Text4"))
        throw refusal((by_date ? texts::dates_reversed : book_.serials_reversed) + texts::cr2 + texts::please_correct);
    if (confirm && !confirm(texts::are_you_sure)) return false;
    // `serial_number` already reads blank as 0; this makes the audit row show the same bound.
    if (!by_date && from.trimmed().isEmpty()) from = QStringLiteral("0");

    runner run(ctx_, book_);
    db::connection& c = run.c();
    const unfinal_spec s = spec_of(kind, book_);
    const bounds r = by_date ? date_bounds(from, to) : serial_bounds(from, to);

    db::transaction tx(c);
    // The lock follows the kind of document. Service sheets and requests match none of the
    // branches and run under the transaction alone.
    if (kind == unfinal_kind::invoices)
        documents::lock_document_serials(c, book_.invoice_document(), ctx_.company);
    else if (kind == unfinal_kind::proformas)
        documents::lock_document_serials(c, sale_proforma_document_kind(), ctx_.company);
    else if (kind == unfinal_kind::returns)
        documents::lock_document_serials(c, book_.return_document(), ctx_.company);
    // The items' prices as they stand once the invoices of the range are taken back, worked out
    // inside the run's transaction and lock, before anything changes, so that no other session's
    // finalising in between is overwritten (in memory: nothing another session could see or drop).
    struct repriced {
        QString part;
        core::money last, max;
    };
    std::vector<repriced> prices;
    if (kind == unfinal_kind::invoices) {
        db::binds b{ctx_.company, book_.invoice_kind};
        const QString in_range = run.range(r, b);
        const db::row_set lines =
            c.query(QStringLiteral("SELECT sr.part, sr.fee, COALESCE(s.final_final, 0) FROM sale_book s JOIN "
                                   "sale_book_radif sr ON sr.company = s.company AND sr.no_sanad = s.no_sanad AND "
                                   "sr.serial = s.serial WHERE s.company = ? AND s.no_sanad = ? AND s.final = 1 AND %1 "
                                   "ORDER BY s.%2, s.serial, sr.radif")
                        .arg(in_range, c.sql().quote(n("date"))),
                    b);
        // Only items with a line on an unlocked invoice of the range are listed for repricing. An
        // item found solely on locked invoices keeps its prices, as those invoices are not taken
        // back.
        QHash<QString, core::money> last_fee;
        std::vector<QString> listed;
        QSet<QString> seen;
        for (int i = 0; i < lines.record_count(); ++i) {
            const QString part = lines.value_at(i, 0).toString().trimmed();
            last_fee[part] = core::money::from_db(lines.value_at(i, 1)).value_or(core::money());
            if (lines.value_at(i, 2).toLongLong() == 0 && !seen.contains(part)) {
                seen.insert(part);
                listed.push_back(part);
            }
        }
        if (!listed.empty()) {
            // The lower bound is compared with a strict "<" below, so invoices on the bound itself
            // count as part of the range and not as earlier ones.
            db::binds e{ctx_.company, book_.invoice_kind, r.lo};
            // SQLite keeps the widened line fee as decimal text, whose MAX is the text that sorts
            // last ("900" above "1200"): the fees are compared as numbers.
            const db::row_set earlier = c.query(
                QStringLiteral("SELECT TRIM(sr.part), MAX(CAST(sr.fee AS NUMERIC)) FROM sale_book s JOIN sale_book_radif sr ON "
                               "sr.company = s.company AND sr.no_sanad = s.no_sanad AND sr.serial = s.serial WHERE "
                               "s.company = ? AND s.no_sanad = ? AND s.final = 1 AND COALESCE(s.final_final, 0) = 0 "
                               "AND s.%1 < ? GROUP BY TRIM(sr.part)")
                    .arg(by_date ? c.sql().quote(n("date")) : n("serial")),
                e);
            // Keyed by the trimmed item number, to match the trimmed entries of `listed`. Padding
            // on either side would make `contains` fail and leave the item without a price.
            QHash<QString, core::money> max_fee;
            for (int i = 0; i < earlier.record_count(); ++i)
                max_fee.insert(earlier.value_at(i, 0).toString().trimmed(),
                               core::money::from_db(earlier.value_at(i, 1)).value_or(core::money()));
            for (const QString& part : listed) {
                // An item sold on no earlier final invoice keeps no price at all.
                const bool before = max_fee.contains(part);
                prices.push_back({part, before ? last_fee.value(part) : core::money(),
                                  before ? max_fee.value(part) : core::money()});
            }
        }
    }

    {
        db::binds b;
        const QString in_range = run.range(r, b);
        // Has to run before the update below: `logged` asks for `final = 1`, which the documents
        // lose there.
        run.log_actions(s.docs, s.log_code, texts::unfinal_action, s.logged + QStringLiteral(" AND ") + in_range, b);
    }
    if (kind == unfinal_kind::invoices) {
        // Sets the highest price outright, where `record_prices` only lets it rise, because taking
        // invoices back can lower it.
        db::statement set(c, QStringLiteral("UPDATE stock_part SET %1 = ?, %2 = ? WHERE company = ? AND number = ?")
                                 .arg(book_.last_price, book_.max_price));
        for (const repriced& p : prices) set.exec({p.last.to_db(), p.max.to_db(), ctx_.company, p.part});
    }
    if (kind == unfinal_kind::invoices || (kind == unfinal_kind::returns && book_.sales))
        update_tables_status(c, n("stock_part"), ctx_.company);
    {
        // Invoices taken back by serial keep the name of the user who finalised them; by date the
        // sales book clears it. Requests have it cleared in both dialogs.
        const bool clear = s.clears_person_ok && (by_date || kind == unfinal_kind::requests);
        db::binds b{ctx_.company};
        QString where = QStringLiteral("company = ?");
        // Cuts the leading "s." so that "s.no_sanad = 3" becomes "no_sanad = 3", as this UPDATE
        // has no alias.
        if (!s.docs.kind_sql.isEmpty()) where += QStringLiteral(" AND ") + QString(s.docs.kind_sql).mid(2);
        if (!s.taken_back.isEmpty()) where += QStringLiteral(" AND ") + s.taken_back;
        // Company, low, high: the conditions added in between carry no placeholders, so this order
        // matches the finished text.
        b.push_back(r.lo);
        b.push_back(r.hi);
        where += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(by_date ? c.sql().quote(n("date")) : n("serial"));
        c.exec(QStringLiteral("UPDATE %1 SET final = 0%2 WHERE %3")
                   .arg(s.docs.table, clear ? QStringLiteral(", person_ok = ''") : QString(), where),
               b);
    }
    run.audit(texts::unfinal_audit,
              (by_date ? s.words_date : s.words_serial) +
                  (by_date ? range_words(true, from, to)
                           : range_words(false, audit_serial(book_, from), audit_serial(book_, to))));
    tx.commit();
    return true;
}

// ---- Moving ----

bool sale_final_batch::move(bool proforma, const QString& entry, const QString& source, const QString& target,
                            const confirm_fn& confirm) {
    // Moves one open invoice or pro-forma to another's serial and shifts those between by one.
    // Both rights are needed. The question comes first, before the typed serials are looked at.
    ctx_.rights.require(book_.update_right, texts::no_access);
    ctx_.rights.require(book_.move_right, texts::no_access);
    if (confirm && !confirm(texts::move_sure)) return false;
    const double s_number = typed_number(source);
    const double t_number = typed_number(target);
    // 0 stands for blank and for text that starts with no number, so both are refused here, each
    // with the focus on its own box.
    if (source.trimmed().isEmpty() || s_number == 0) throw refusal(texts::move_no_serial, n("Text1"));
    if (target.trimmed().isEmpty() || t_number == 0) throw refusal(texts::move_no_serial, n("Text2"));

    runner run(ctx_, book_);
    db::connection& c = run.c();
    // Pro-formas are kind 3 of the same table, so each read below must test the kind as well as
    // the serial.
    const int no_sanad = proforma ? 3 : book_.invoice_kind;
    const documents::document_kind& kind = proforma ? sale_proforma_document_kind() : book_.invoice_document();
    struct header {
        bool final = false;
        QString date;
    };
    auto read = [&](double number) -> std::optional<header> {
        // Also makes the later casts to qint64 exact, since a number with a fraction is refused as
        // not found.
        if (number != std::floor(number)) return std::nullopt;  // no serial has a fraction
        const db::row_set r =
            c.query(QStringLiteral("SELECT final, %1 FROM sale_book WHERE company = ? AND no_sanad = ? AND serial = ?")
                        .arg(c.sql().quote(n("date"))),
                    {ctx_.company, no_sanad, serial_value(number)});
        if (r.empty()) return std::nullopt;
        return header{r.value_at(0, 0).toLongLong() == 1, r.value_at(0, 1).toString()};
    };
    auto checks = [&] {
        // Source before target, and existence before finality, so the user sees the first problem
        // in that order. Both documents must exist and be open.
        const auto src = read(s_number);
        if (!src) throw refusal(book_.move_not_found_head + shown_number(s_number) + texts::move_not_found);
        if (src->final) throw refusal(book_.move_source_final_head + shown_number(s_number) + texts::move_final_tail);
        const auto tgt = read(t_number);
        if (!tgt) throw refusal(book_.move_not_found_head + shown_number(t_number) + texts::move_not_found);
        if (tgt->final) throw refusal(book_.move_target_final_head + shown_number(t_number) + texts::move_final_tail);
        if (!proforma) {
            const QVariant control =
                c.scalar(QStringLiteral("SELECT control_date FROM %1 WHERE company = ?").arg(book_.setup_table),
                         {ctx_.company});
            // With date control on, a move may not put a later date before an earlier one. Moving
            // 9 down to 4 is refused when 9 is dated after 4, and moving 4 up to 9 when 4 is dated
            // before 9. Equal dates pass. Pro-formas are not held to this.
            if (control.toLongLong() == 1 && ((t_number < s_number && src->date > tgt->date) ||
                                              (t_number > s_number && src->date < tgt->date)))
                throw refusal(texts::move_date_order);
        }
    };
    checks();

    db::transaction tx(c);
    documents::lock_document_serials(c, kind, ctx_.company);
    checks();  // again under the lock: another user may have moved or finalised them meanwhile
    // An optional step of the book, run inside the transaction and after the checks, so a refused
    // move does not trigger it.
    if (book_.move_leftovers) book_.move_leftovers(c, ctx_.company);
    const qint64 s = qint64(s_number), t = qint64(t_number);
    std::vector<std::pair<qint64, qint64>> moves;
    if (s != t) {
        // Builds a closed ring of serials, so no two documents end on the same one. Moving 7 to 4
        // gives 7 to 4, 4 to 5, 5 to 6 and 6 to 7; moving 4 to 7 gives 4 to 7, 5 to 4, 6 to 5 and
        // 7 to 6. Each number between gets a pair, whether or not a document holds it.
        moves.emplace_back(s, t);
        if (s > t)
            for (qint64 k = t; k < s; ++k) moves.emplace_back(k, k + 1);
        else
            for (qint64 k = s + 1; k <= t; ++k) moves.emplace_back(k, k - 1);
    }
    // When source and target are equal the list is empty, yet the audit row is still written and
    // the run returns true.
    documents::renumber_documents(c, kind, ctx_.company, moves);
    // Sales name the kind after " از شماره سريال ", the purchase book before it.
    run.audit(texts::move_audit, book_.sales ? texts::move_from + entry + source + texts::move_to + target
                                             : entry + texts::move_from + source + texts::move_to + target);
    tx.commit();
    return true;
}

}  // namespace sales
