/*
 * Turns a list of purchase documents into warehouse documents: receipts for invoices, issues for
 * returns. Both public entries lead to one routine, which checks that the run is allowed, loads
 * headers, lines, items, bills of materials and unit serials into in-memory maps, and builds every
 * slip request before the first is written. The slips and the trade documents they came from sit
 * in two parallel vectors, so an index in one is valid in the other. One transaction then writes
 * the slips, links the invoices to them and adds the audit rows. After a database error a second,
 * rolled-back pass looks for the document to name.
 */
#include "purchase/kharid_posting_batch.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <map>

#include "documents/audit_number.h"
#include "documents/stock_slip_writer.h"
#include "library/jalali_calendar.h"
#include "library/lookup_stamp_queries.h"
#include "library/settings_rows.h"
#include "masterdata/lists/list_queries.h"
#include "purchase/kharid_invoice_store.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/numbering.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "reports/kharid_book_query.h"
#include "sales/sale_invoice_slip.h"
#include "sales/sale_slip_batch.h"

namespace purchase {

namespace {

// The blank form of a date, ten characters wide. It replaces NULL dates read from the tables and
// serves as the last date when the stock book has none.
const QString empty_date_text = QStringLiteral("    /  /  ");
const QString cr2 = QStringLiteral("\r\r");

// For ASCII identifiers only: fromLatin1 turns each byte into one character, so Persian text,
// several bytes per letter, has to go through QStringLiteral instead.
QString n(const char* s) {
    return QString::fromLatin1(s);
}
// Subtracts a negative value from zero, so -3 gives 3; zero and positive values come back
// unchanged.
core::quantity absolute(core::quantity q) {
    return q.units() < 0 ? core::quantity() - q : q;
}
core::money absolute(core::money m) {
    return m.rials() < 0 ? core::money() - m : m;
}

// The part of a trade document's header that a slip copies, plus the two flags that decide
// eligibility. `batel` bars a document from both runs, `by_pass` from receipts only.
struct header {
    QString date, attach, person, stock, station;
    QString num_barnameh, num_distribute, name_driver, num_gomrok, date_distribute, car_driver;
    bool batel = false, by_pass = false;
};

// One stored invoice line. `part_name` and `khadamat` come from the item table, not from the line,
// so an item the company does not have leaves the name empty and the flag 0, which passes the
// eligibility test.
struct line {
    QString part, part_name, center, projeh, expire_date, tolid_date, lot_number, description, dish, dish_serial;
    QString gharar, no_dabir, no_dollar;
    qint64 dabir = 0, dollar_convert = 0, request_number = 0;
    core::quantity quantity;
    core::quantity fee;
    core::money amount, dollar;
    int khadamat = 0;
};

using bill = std::vector<std::pair<QString, core::quantity>>;

// Packs kind and serial into one number: kind 6, serial 1234 gives 6000000001234. Keys are unique,
// and sort by kind and then serial, as long as serials are not negative and stay below
// 1,000,000,000,000.
qint64 doc_key(int no_sanad, qint64 serial) {
    return qint64(no_sanad) * 1'000'000'000'000LL + serial;
}

}  // namespace

// The renumbering lock comes before the comparison; the other way round, serials could shift
// between the check and the writes that rely on it. Call it inside the transaction that writes. It
// returns silently when nothing changed and otherwise throws a refusal built from the changed
// serials.
void refuse_kharid_changed_since_listed(db::connection& c, int company, const db::row_set& listed) {
    db::lock_renumbering(c, kharid_invoice_document_kind().serial_key(company));
    if (const std::vector<qint64> changed = reports::kharid_listed_changed(c, company, listed); !changed.empty())
        throw refusal(reports::kharid_listed_changed_text(changed));
}

kharid_posting_batch::kharid_posting_batch(kharid_batch_context ctx) : ctx_(std::move(ctx)) {}

// Only a stored 1 keeps items whole; 0 and NULL, which reads as 0, both mean that items are broken
// down.
bool kharid_posting_batch::keeps_items_whole() {
    // A company without purchase settings is given its row, with the default of breaking items
    // down into their materials.
    ensure_settings_row(*ctx_.conn, n("kharid_setup"), ctx_.company);
    return ctx_.conn->scalar(QStringLiteral("SELECT product FROM kharid_setup WHERE company = ?"), {ctx_.company})
               .toLongLong() == 1;
}

// Picks the natures by the start of their name, since that is the only mark used here to tell
// purchases from the rest. Names are trimmed before the test and in the result, and keep the order
// of the list.
QStringList kharid_posting_batch::purchase_natures() {
    QStringList out;
    for (const QString& name : masterdata::lists::stock_list_in_out(*ctx_.conn, 1, ctx_.company))
        if (name.trimmed().startsWith(QStringLiteral("خريد"))) out << name.trimmed();
    return out;
}

// Works on trade documents of kind 2 and writes receipts; all checks and refusals are those of
// `run`.
kharid_batch_outcome kharid_posting_batch::receive(const kharid_batch_request& r,
                                                   const std::function<bool(const QString&)>& confirm,
                                                   const kharid_batch_progress& progress) {
    return run(true, r, confirm, progress);
}

// Works on trade documents of kinds 6 and 8 and writes issues, for lines with a negative quantity
// only.
kharid_batch_outcome kharid_posting_batch::issue(const kharid_batch_request& r,
                                                 const std::function<bool(const QString&)>& confirm,
                                                 const kharid_batch_progress& progress) {
    return run(false, r, confirm, progress);
}

// The order is fixed: permission and stock count, confirmation, input checks, loading, stock
// check, building, writing. No slip is written before the last step, so a refusal on the way
// leaves the stock book as it was. A declined confirmation is a normal return with `confirmed`
// false, while every other obstacle is thrown.
kharid_batch_outcome kharid_posting_batch::run(bool receipts, const kharid_batch_request& r,
                                               const std::function<bool(const QString&)>& confirm,
                                               const kharid_batch_progress& progress) {
    kharid_batch_outcome out;
    // Receipts are issued only by a user who may issue documents from the purchase book; the
    // issues need the right only where the return list opens them (that screen checks it), the
    // purchase book opens them for anyone. Neither runs while a stock count is announced.
    if (receipts)
        ctx_.rights.require(n("MENU_KHARID_SODOR_SANAD"),
                            QStringLiteral(" امکان صدور رسيد انبار وجود ندارد ") + cr2 + rights_guard::no_right_message());
    // Tested before the confirmation, so the user is not asked to agree to a run that cannot go
    // ahead.
    if (ctx_.conn->scalar(QStringLiteral("SELECT anbar_gardan FROM stock_setup WHERE company = ?"), {ctx_.company})
            .toLongLong() == 1)
        throw refusal(QStringLiteral(" اعلام انبار گرداني شده است ..... انتقال اسناد به انبارداري امكان پذير نيست "));
    // An empty `confirm` function counts as consent, so a caller without a user to ask can pass
    // none.
    if (confirm && !confirm(receipts ? QStringLiteral(" آيا مطمئن هستيد ..... ") : QStringLiteral(" آيا مطمئن هستيد "))) {
        out.confirmed = false;
        return out;
    }
    // The nature is needed further down twice: it is written on every slip as `in_out` and it
    // selects the `barg` numbers to continue from.
    if (r.nature.trimmed().isEmpty())
        throw refusal(receipts ? QStringLiteral(" نوع و ماهيت سند بايد مشخص گردد ........")
                               : QStringLiteral(" نوع و ماهيت سند بايد مشخص گردد "),
                      receipts ? n("MIN_OUT") : QString());
    const QString nothing = receipts ? QStringLiteral(" سندي براي انتقال وجود ندارد ........")
                                     : QStringLiteral(" سندي براي انتقال وجود ندارد ");
    // An empty list, a list of one column or fewer and a missing slip writer all end in the same
    // refusal. Past this point there is at least one row, which the smallest and largest serial
    // computed below depend on.
    if (r.lines.columns().size() <= 1 || r.lines.record_count() == 0 || !ctx_.slips) throw refusal(nothing);
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const db::dialect& d = c.sql();
    struct listed {
        int no_sanad;
        qint64 serial, radif;
    };
    std::vector<listed> rows;
    rows.reserve(size_t(r.lines.record_count()));
    // A list without a kind column is taken as kind 2 for receipts and kind 6 for issues;
    // documents of kind 8 can therefore only come from a list that has the column.
    const bool has_kind = r.lines.has_column(n("no_sanad"));
    // A list of whole documents (no line numbers) stands for every line of each document.
    const bool by_line = r.lines.has_column(n("radif"));
    // Both start at the opposite extreme so that the first row sets them. Serials 12, 40 and 17
    // give 12 and 40. The queries also read unlisted documents within that span; they do no harm,
    // because only listed keys are looked up.
    qint64 lo = std::numeric_limits<qint64>::max(), hi = std::numeric_limits<qint64>::min();
    for (int i = 0; i < r.lines.record_count(); ++i) {
        // A line number of -1 marks a row that stands for a whole document; the expansion below
        // replaces it before line numbers are used.
        listed l{has_kind ? r.lines.value_at(i, n("no_sanad")).toInt() : (receipts ? 2 : 6),
                 r.lines.value_at(i, n("serial")).toLongLong(),
                 by_line ? r.lines.value_at(i, n("radif")).toLongLong() : -1};
        rows.push_back(l);
        lo = std::min(lo, l.serial);
        hi = std::max(hi, l.serial);
    }
    // Fixed text, which is why it may be put straight into the SQL. A listed row of a kind outside
    // it finds no header and is left out.
    const QString kinds = receipts ? QStringLiteral("(2)") : QStringLiteral("(6, 8)");

    // The stored purchase documents of the listed serials, read in a few statements over the
    // serials' span.
    QHash<qint64, header> headers;
    {
        // The values are read by position below, so a change to the select list has to be matched
        // there. The date column's name is quoted through the dialect because DATE is a keyword in
        // SQL.
        const db::row_set h = c.query(
            QStringLiteral("SELECT no_sanad, serial, %1, attach, person, stock, station, num_barnameh, num_distribute, "
                           "name_driver, num_gomrok, date_distribute, car_driver, batel, by_pass FROM sale_book "
                           "WHERE company = ? AND no_sanad IN %2 AND serial BETWEEN ? AND ?")
                .arg(d.quote(n("date")), kinds),
            {company, lo, hi});
        for (int i = 0; i < h.record_count(); ++i) {
            header x;
            auto t = [&](int col) { return h.value_at(i, col).toString().trimmed(); };
            // Not trimmed, unlike the text fields: a date with blank parts is fixed in width, and
            // trimming would cut its leading spaces and shift the slashes.
            x.date = h.value_at(i, 2).toString();
            x.attach = t(3);
            x.person = t(4);
            x.stock = t(5);
            x.station = t(6);
            x.num_barnameh = t(7);
            x.num_distribute = t(8);
            x.name_driver = t(9);
            x.num_gomrok = t(10);
            x.date_distribute = h.value_at(i, 11).isNull() ? empty_date_text : h.value_at(i, 11).toString();
            x.car_driver = t(12);
            x.batel = h.value_at(i, 13).toLongLong() != 0;
            x.by_pass = h.value_at(i, 14).toLongLong() != 0;
            headers.insert(doc_key(h.value_at(i, 0).toInt(), h.value_at(i, 1).toLongLong()), x);
        }
    }
    QHash<QString, std::pair<QString, int>> items;  // code -> name, service flag
    {
        // The whole item table is read once instead of one query per line. Codes are trimmed here
        // and in the line and bill queries, so that the same item gives the same key in all three.
        const db::row_set t =
            c.query(QStringLiteral("SELECT TRIM(number), name, khadamat FROM stock_part WHERE company = ?"), {company});
        for (int i = 0; i < t.record_count(); ++i)
            items.insert(t.value_at(i, 0).toString(), {t.value_at(i, 1).toString().trimmed(), int(t.value_at(i, 2).toLongLong())});
    }
    // Ordered on purpose: the lines of one document lie next to each other, sorted by line number,
    // and the expansion of whole documents walks that range.
    std::map<std::pair<qint64, qint64>, line> lines;
    {
        const db::row_set l = c.query(
            QStringLiteral("SELECT no_sanad, serial, radif, TRIM(part), center, projeh, expire_date, tolid_date, "
                           "lot_number, description, dish, dish_serial, gharar, no_dabir, no_dollar, dabir, "
                           "dollar_convert, quantity, fee, amount, dollar, request_number FROM sale_book_radif WHERE "
                           "company = ? AND no_sanad IN %1 AND serial BETWEEN ? AND ?")
                .arg(kinds),
            {company, lo, hi});
        for (int i = 0; i < l.record_count(); ++i) {
            line x;
            auto t = [&](int col) { return l.value_at(i, col).toString().trimmed(); };
            x.part = t(3);
            const auto item = items.constFind(x.part);
            if (item != items.cend()) {
                x.part_name = item->first;
                x.khadamat = item->second;
            }
            x.center = t(4);
            x.projeh = t(5);
            x.expire_date = l.value_at(i, 6).isNull() ? empty_date_text : l.value_at(i, 6).toString();
            x.tolid_date = l.value_at(i, 7).isNull() ? empty_date_text : l.value_at(i, 7).toString();
            x.lot_number = t(8);
            x.description = t(9);
            x.dish = t(10);
            x.dish_serial = t(11);
            x.gharar = t(12);
            x.no_dabir = t(13);
            x.no_dollar = t(14);
            x.dabir = l.value_at(i, 15).toLongLong();
            x.dollar_convert = l.value_at(i, 16).toLongLong();
            // A number that cannot be converted counts as zero. On an issue such a quantity drops
            // the line, since only quantities below zero are eligible.
            x.quantity = core::quantity::from_db(l.value_at(i, 17)).value_or(core::quantity());
            x.fee = core::quantity::from_db(l.value_at(i, 18)).value_or(core::quantity());
            x.amount = core::money::from_db(l.value_at(i, 19)).value_or(core::money());
            x.dollar = core::money::from_db(l.value_at(i, 20)).value_or(core::money());
            x.request_number = l.value_at(i, 21).toLongLong();
            lines.emplace(std::pair{doc_key(l.value_at(i, 0).toInt(), l.value_at(i, 1).toLongLong()),
                                    l.value_at(i, 2).toLongLong()},
                          std::move(x));
        }
    }

    // Replaces each whole-document row by one row per stored line. Only the previous entry is
    // compared, so repeats have to be adjacent: 12, 12, 15 yields the lines of 12 once and then
    // those of 15. A document without lines yields nothing.
    if (!by_line) {
        std::vector<listed> expanded;
        for (const listed& l : rows) {
            if (!expanded.empty() && expanded.back().serial == l.serial && expanded.back().no_sanad == l.no_sanad)
                continue;
            const qint64 key = doc_key(l.no_sanad, l.serial);
            // Starts at the smallest possible line number of the document and stops at the first
            // entry with another key.
            for (auto it = lines.lower_bound({key, std::numeric_limits<qint64>::min()});
                 it != lines.end() && it->first.first == key; ++it)
                expanded.push_back({l.no_sanad, l.serial, it->first.second});
        }
        rows = std::move(expanded);
    }

    // The stock check of the issues, on every listed line, eligible or not, before anything is
    // written (lines of items the company does not know move no stock).
    if (!receipts) {
        std::vector<sales::issue_want> wanted;
        for (const listed& l : rows) {
            const auto h = headers.constFind(doc_key(l.no_sanad, l.serial));
            const auto x = lines.find({doc_key(l.no_sanad, l.serial), l.radif});
            if (h == headers.cend() || x == lines.end() || !items.contains(x->second.part)) continue;
            // The quantity is passed with its stored sign; only the slip lines built later carry
            // the absolute value.
            wanted.push_back({x->second.part, h->stock, x->second.part_name, x->second.quantity});
        }
        // A company without warehouse settings is given its row, whose defaults check the stock.
        ensure_settings_row(c, n("stock_setup"), company);
        sales::check_issue_stock(c, company, wanted, false);
    }

    // Bills of materials, unless the purchase settings keep items whole.
    const bool keep_whole = r.keep_whole ? *r.keep_whole : keeps_items_whole();
    // Maps a product code to its materials and the quantity of each per unit, in line order. The
    // map stays empty when items are kept whole.
    QHash<QString, bill> bills;
    if (!keep_whole) {
        const db::row_set p = c.query(QStringLiteral("SELECT TRIM(product), TRIM(part), quantity FROM stock_product "
                                                     "WHERE company = ? ORDER BY product, radif"),
                                      {company});
        for (int i = 0; i < p.record_count(); ++i)
            bills[p.value_at(i, 0).toString()].emplace_back(
                p.value_at(i, 1).toString(), core::quantity::from_db(p.value_at(i, 2)).value_or(core::quantity()));
    }
    // Unit serials grouped by trade document, because a slip takes those of its document as a
    // whole and not line by line.
    QHash<qint64, std::vector<documents::slip_serial_request>> units;
    {
        const db::row_set u = c.query(
            QStringLiteral("SELECT no_sanad, serial, serial_in, serial_out, date1, date2, attach, part, radif, "
                           "radif_sale FROM sale_book_serial WHERE company = ? AND no_sanad IN %1 AND serial BETWEEN ? "
                           "AND ? ORDER BY serial, radif_sale, radif")
                .arg(kinds),
            {company, lo, hi});
        for (int i = 0; i < u.record_count(); ++i) {
            documents::slip_serial_request s;
            s.serial_in = u.value_at(i, 2).toString();
            s.serial_out = u.value_at(i, 3).toString();
            s.date1 = u.value_at(i, 4).isNull() ? empty_date_text : u.value_at(i, 4).toString();
            s.date2 = u.value_at(i, 5).isNull() ? empty_date_text : u.value_at(i, 5).toString();
            s.attach = u.value_at(i, 6).toString();
            s.part = u.value_at(i, 7).toString();
            s.radif = u.value_at(i, 8).toLongLong();
            // Derived from the stored invoice line number plus one: `radif_sale` 0 becomes 1.
            s.radif_sanad = u.value_at(i, 9).toLongLong() + 1;
            units[doc_key(u.value_at(i, 0).toInt(), u.value_at(i, 1).toLongLong())].push_back(s);
        }
    }

    const documents::slip_kind kind = receipts ? documents::slip_kind::receipt : documents::slip_kind::issue;
    // The latest date in the stock book among documents of the same type, 1 for receipts and 2 for
    // issues. It is read before any slip exists, so all slips dated this way get the same date.
    // MAX over no rows is NULL, which becomes the blank date.
    const QString last_date = [&] {
        const QVariant v = c.scalar(QStringLiteral("SELECT MAX(%1) FROM stock_book WHERE company = ? AND no_sanad = ?")
                                        .arg(d.quote(n("date"))),
                                    {company, receipts ? 1 : 2});
        return v.isNull() ? empty_date_text : v.toString();
    }();
    // The highest `barg` already used with this nature, or 0 if there is none. Each slip takes the
    // next one: from 57 the run hands out 58, 59 and so on, and a nature without any starts at 1.
    const qint64 barg_base =
        c.scalar(QStringLiteral("SELECT COALESCE(MAX(barg), 0) FROM stock_book WHERE company = ? AND in_out = ?"),
                 {company, r.nature.trimmed()})
            .toLongLong();

    // The warehouse documents, one per run of adjacent eligible lines of one trade document.
    std::vector<documents::slip_request> slips;
    std::vector<std::pair<int, qint64>> documents_of;  // kind and serial of each slip's trade document
    {
        documents::slip_request slip;
        // A negative serial means that no slip has been started, which makes the first call of
        // `flush` do nothing.
        qint64 current = -1;
        int current_kind = 0;
        qint64 line_no = 0;
        qint64 barg = barg_base;
        // Stores the finished slip and its trade document together, which keeps the two vectors in
        // step. The slip is moved out, so it must be assigned afresh before it is filled again.
        auto flush = [&] {
            if (current < 0 || slip.lines.empty()) return;
            slips.push_back(std::move(slip));
            documents_of.emplace_back(current_kind, current);
        };
        for (const listed& l : rows) {
            const qint64 key = doc_key(l.no_sanad, l.serial);
            const auto h = headers.constFind(key);
            const auto x = lines.find({key, l.radif});
            // A listed row whose document or line is no longer stored, or is of another kind, is
            // passed over without a message.
            if (h == headers.cend() || x == lines.end()) continue;
            const line& ln = x->second;
            // The two runs differ here. Receipts leave out lines whose `khadamat` is 1 and
            // documents marked `by_pass`; issues accept only `khadamat` 0 and a quantity below
            // zero. A return line of -3 is therefore issued as 3, while one of +3 is skipped.
            const bool eligible = receipts ? ln.khadamat != 1 && !h->batel && !h->by_pass
                                           : ln.khadamat == 0 && !h->batel && ln.quantity < core::quantity();
            if (!eligible) continue;
            // Kind and serial are both compared, as kinds 6 and 8 may use the same serial. The
            // test comes after the eligibility check, so a skipped line does not split a slip and
            // a document with no eligible line starts none.
            if (l.serial != current || l.no_sanad != current_kind) {
                flush();
                current = l.serial;
                current_kind = l.no_sanad;
                line_no = 0;
                slip = documents::slip_request{};
                slip.company = company;
                slip.kind = kind;
                // Without a typed date or the document's own, the slip gets the last date of the
                // stock book.
                slip.date = r.dating == kharid_dating::typed      ? r.typed_date
                            : r.dating == kharid_dating::document ? h->date
                                                                  : last_date;
                slip.attach = h->attach;
                slip.person = h->person;
                slip.stock = h->stock;
                // The receipt's nature is one picked from the list; the issue's stands as typed.
                slip.in_out = receipts ? r.nature.trimmed() : r.nature;
                slip.station = h->station;
                slip.person_save = ctx_.user_name;
                slip.user_serial = ctx_.user_serial;
                // The way back from the slip to its trade document; the opposite link,
                // `sanad_stock`, is set on the trade document once the slip has its number.
                slip.kharid_zavlin = l.serial;
                slip.no_kharid_zavlin = receipts ? 0 : 1;
                slip.masraf = receipts ? 2 : 4;
                slip.barg = ++barg;
                slip.num_barnameh = h->num_barnameh;
                slip.num_distribute = h->num_distribute;
                slip.name_driver = h->name_driver;
                slip.num_gomrok = h->num_gomrok;
                slip.date_distribute = h->date_distribute;
                slip.car_driver = h->car_driver;
                // Copied once per slip; a document without unit serials gives an empty list.
                slip.serials = units.value(key);
            }
            const core::quantity moved = absolute(ln.quantity);
            documents::slip_line_request base;
            // Numbers count eligible lines from 0, not stored ones: if the first invoice line is
            // skipped, the second gets 0. The number moves once per invoice line, so the materials
            // of one broken-down item share it.
            base.radif = line_no++;
            base.center = ln.center;
            base.projeh = ln.projeh;
            base.expire_date = ln.expire_date;
            base.tolid_date = ln.tolid_date;
            base.lot_number = ln.lot_number;
            base.description = ln.description;
            base.dish = ln.dish;
            base.dish_serial = ln.dish_serial;
            base.dollar = receipts ? absolute(ln.dollar) : ln.dollar;
            base.no_dollar = ln.no_dollar;
            base.dollar_convert = ln.dollar_convert;
            // An issue leaves the request number, fee and amount at the defaults of the line
            // request.
            if (receipts) {
                base.request_number = ln.request_number;
                base.fee = absolute(ln.fee);
                base.amount = absolute(ln.amount);
            }
            // Adds one slip line on top of the shared fields. `own` is true only when the invoiced
            // item itself is moved: `gharar`, `dabir` and `no_dabir` were entered for that item
            // and are not passed on to its materials.
            auto add = [&](const QString& part, core::quantity q, bool own) {
                documents::slip_line_request s = base;
                s.part = part;
                s.quantity = absolute(q);
                if (own) {
                    s.gharar = ln.gharar;
                    s.dabir = ln.dabir;
                    s.no_dabir = ln.no_dabir;
                }
                slip.lines.push_back(s);
            };
            const auto first = bills.constFind(ln.part);
            if (keep_whole || first == bills.cend() || first->empty()) {
                add(ln.part, moved, true);
            } else {
                // Breaks an item down by two levels at most. For 5 of A, where A needs 2 of B, the
                // slip gets 10 of B; if B in turn needs 3 of C, it gets 3 x 2 x 5 = 30 of C and no
                // B. C is taken as it is, even if it has a bill of its own.
                for (const auto& [component, per_unit] : *first) {
                    const auto second = bills.constFind(component);
                    if (second == bills.cend() || second->empty())
                        add(component, sales::product_of({per_unit, moved}), false);
                    else
                        for (const auto& [sub, sub_per_unit] : *second)
                            add(sub, sales::product_of({sub_per_unit, per_unit, moved}), false);
                }
            }
        }
        // A slip is otherwise stored only when the next document begins, so without this call the
        // last one would be lost.
        flush();
    }

    // Names the smallest and largest listed serial, including documents that yielded no slip. Both
    // audit rows carry this text.
    const QString attach = (receipts ? QStringLiteral(" توليد رسيد انبار از فاكتورهاي خريد از سريال ")
                                     : QStringLiteral(" توليد حواله هاي انبار از برگشت فاكتورهاي خريد از سريال ")) +
                           QString::number(lo) + QStringLiteral(" تا ") + QString::number(hi);
    // With false it writes in blocks and commits. With true it is only a search for the failing
    // document and never reaches the commit. Both modes take the same slips, built beforehand.
    auto write_all = [&](bool one_by_one) {
        db::transaction tx(c);
        // The receipts are those of the invoices as the book listed them: none is written when one
        // of them changed since, up to this transaction.
        if (receipts) refuse_kharid_changed_since_listed(c, company, r.lines);
        // Prepared once and executed for each written slip, with the new slip's serial as the
        // first value.
        db::statement link(c, QStringLiteral("UPDATE sale_book SET sanad_stock = ? WHERE company = ? AND no_sanad = ? "
                                             "AND serial = ?"));
        std::vector<documents::slip_number> numbers;
        if (!one_by_one) {
            // In blocks, each block's invoices linked to their documents, the progress told after
            // each block and last after the audit rows (a stop throws there, and the transaction
            // undoes every block).
            constexpr size_t block = 250;
            const qint64 total = qint64(slips.size());
            // With no slips the total is 0 and the loop is skipped, but the audit rows are still
            // written and committed. A receiver that computes a percentage has to allow for a
            // total of 0.
            if (progress) progress(0, total);
            // For 600 slips the blocks are 0-250, 250-500 and 500-600, and the progress is told as
            // 0, 250, 500 and finally 600.
            for (size_t first = 0; first < slips.size(); first += block) {
                const size_t last = std::min(slips.size(), first + block);
                const std::vector<documents::slip_request> part(slips.begin() + std::ptrdiff_t(first),
                                                                slips.begin() + std::ptrdiff_t(last));
                // The link below relies on the numbers coming back in the order of the requests:
                // entry i of this block belongs to trade document `first + i`.
                const std::vector<documents::slip_number> written = ctx_.slips->write_many(c, part);
                for (size_t i = 0; i < written.size(); ++i)
                    link.exec({written[i].serial, company, documents_of[first + i].first, documents_of[first + i].second});
                numbers.insert(numbers.end(), written.begin(), written.end());
                if (progress && last < slips.size()) progress(qint64(last), total);
            }
        } else {
            // Written one at a time to find the document that cannot be written; the transaction
            // is rolled back whatever happens, so nothing of the run stays.
            for (size_t i = 0; i < slips.size(); ++i) {
                // Only a database error is turned into a refusal naming the trade document;
                // anything else passes through unchanged.
                try {
                    ctx_.slips->write(c, slips[i]);
                } catch (const db::db_error& e) {
                    throw refusal((receipts ? QStringLiteral(" صدور رسيد انبار براي فاكتور خريد شماره ")
                                            : QStringLiteral(" صدور حواله انبار براي برگشت از خريد شماره ")) +
                                  QString::number(documents_of[i].second) +
                                  QStringLiteral(" انجام نشد و هيچ سندي صادر نگرديد ") + cr2 + e.message());
                }
            }
            // Leaves before the stamp, the audit rows and the commit, so the transaction ends
            // without keeping anything.
            return numbers;
        }
        // The items' stamp moves once per run, also when no warehouse document was written.
        update_tables_status(c, n("stock_part"), company);
        // Read once, so that both audit rows of a run carry the same time.
        const QString now = server_now_jalali(c);
        // Each run is recorded on both sides, as a transfer in the purchase log and as a receipt
        // in the stock log, for issues as well. The table names are constants of this code; the
        // values are bound.
        for (const auto& [table, action] : {std::pair{n("kharid_carbar_control"), QStringLiteral("انتقال")},
                                            std::pair{n("stock_carbar_control"), QStringLiteral("دريافت")}})
            c.exec(QStringLiteral("INSERT INTO %1 (%2, serial, name, amal, attach, company) VALUES (?, ?, ?, ?, ?, ?)")
                       .arg(table, d.quote(n("datetime"))),
                   {now, ctx_.user_serial, ctx_.user_name, action, attach, company});
        // Has to stay ahead of the commit: a stop thrown from here can still undo the run, after
        // the commit it could not.
        if (progress) progress(qint64(slips.size()), qint64(slips.size()));
        tx.commit();
        return numbers;
    };
    // Only database errors start the second pass. By the time the handler runs, the first
    // transaction has been destroyed and rolled back, so the search begins from the state before
    // the run. If the search finds a culprit, its refusal replaces the original error; if it
    // returns normally, `throw` passes the original on.
    try {
        out.documents = int(write_all(false).size());
    } catch (const db::db_error&) {
        // The whole run is rolled back; find the document that failed, so that the user is told
        // which one, then report the original failure if none of them fails on its own.
        write_all(true);
        throw;
    }
    return out;
}

}  // namespace purchase
