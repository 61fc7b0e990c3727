/*
 * Turns listed sale lines into warehouse slips: issues for invoices, receipts for goods that came
 * back. Both entry points lead to one routine that makes its refusals and asks for confirmation
 * first, then reads the documents, lines, items, bills and unit serials into hash tables over the
 * span of listed serials. It walks the list in its shown order, gathers neighbouring lines of a
 * document into a slip, and writes the slips in blocks. Slips, the links back to the sale
 * documents and the audit rows share one transaction, so they are kept or undone together.
 */
#include "sales/sale_slip_batch.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <unordered_map>

#include "documents/stock_slip_writer.h"
#include "library/jalali_calendar.h"
#include "library/settings_rows.h"
#include "masterdata/lists/list_queries.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sales/sale_invoice_slip.h"

namespace sales {

namespace {

const QString sure = QStringLiteral(" آيا مطمئن هستيد ..... ");
const QString no_nature = QStringLiteral(" نوع و ماهيت سند بايد مشخص گردد ........");
const QString nothing_listed = QStringLiteral(" سندي براي انتقال وجود ندارد ........");
// Stands in for a date stored as null. It has the ten characters of a written date with the digits
// blank, so the slip fields filled from it keep the shape of a date.
const QString empty_date_text = QStringLiteral("    /  /  ");
const QString cr2 = QStringLiteral("\r\r");

QString n(const char* s) {
    return QString::fromLatin1(s);
}
QString plain(core::quantity q) {
    return q.format(-1, false);
}
// A unit price times a quantity, exactly, rounded to whole rials with a half to the even neighbour.
core::money priced(core::quantity fee, core::quantity q) {
    qint64 rials = 0;
    // Both factors are counted in units of 1/one, so their product is in units of 1/(one * one)
    // and is divided by that square once. The 128-bit product keeps the full precision until then.
    // A fee of 2.5 times 1 gives 2 rials, and 3.5 times 1 gives 4.
    const __int128 scale = __int128(core::quantity::one) * core::quantity::one;
    if (!core::detail::divide_rounded(__int128(fee.units()) * q.units(), scale, core::rounding::half_even, rials))
        throw core::amount_overflow();
    return core::money::from_rials(rials);
}

// The values of a sale document that its slip takes over, plus the marks that decide whether it
// gets one. It is filled before any slip is written, so sanad_stock holds the link as it stood
// before this run.
struct header {
    int no_sanad = 1;
    QString date, attach, person, stock, station;
    QString num_barnameh, num_distribute, name_driver, num_gomrok, date_distribute, car_driver;
    bool batel = false, by_pass = false;
    qint64 sanad_stock = 0;
};

// A stored line: what the stock check and the choice of lines read; the rest of its values are
// read from its row when its slip line is made.
struct line {
    // Index of the line in the `stored` row set of run(), not a database number. That row set has
    // to stay alive and unchanged as long as the lines are used.
    int row = 0;
    QString part, part_name;
    core::quantity quantity;
    bool service = false;
};

using bill = std::vector<std::pair<QString, core::quantity>>;

// key of a document: kind and serial.
qint64 doc_key(int no_sanad, qint64 serial) {
    // Kind 7 with serial 1234 becomes 7000000001234. Two documents cannot share a key as long as
    // serials are not negative and stay below the multiplier.
    return qint64(no_sanad) * 1'000'000'000'000LL + serial;
}

// A stored line by its document's key and its `radif`.
using line_key = std::pair<qint64, qint64>;
struct line_key_hash {
    size_t operator()(const line_key& k) const { return size_t(qHashMulti(0, k.first, k.second)); }
};

}  // namespace

// Refuses when the stock book holds less of an item than the caller wants to issue. unset_checks
// matters only for a company without a settings row: true then checks per warehouse, false checks
// nothing. The parts in `wanted` must come trimmed, because the balances are keyed by trimmed part
// numbers and an untrimmed one would find no balance.
void check_issue_stock(db::connection& c, int company, const std::vector<issue_want>& wanted, bool unset_checks) {
    const db::row_set s =
        c.query(QStringLiteral("SELECT control_inventory, control_no_inventory FROM stock_setup WHERE company = ?"),
                {company});
    const qint64 control = s.empty() ? (unset_checks ? 1 : 0) : s.value_at(0, 0).toLongLong();
    const qint64 scope = s.empty() ? (unset_checks ? 1 : 0) : s.value_at(0, 1).toLongLong();
    // The check runs only for a control of 1 with a scope of 1 (per warehouse) or 2 (whole
    // company). Any other stored value, a null read as 0 included, ends it here without a refusal.
    if (control != 1 || (scope != 1 && scope != 2)) return;
    const bool per_store = scope == 1;
    // Wanted quantities per item (and warehouse), summed by hash, then checked in item order.
    using item_key = std::pair<QString, QString>;
    // Each key holds the summed quantity and the item's name for the message. Summing first
    // matters: two lines of 6 against a stock of 10 would each pass alone, but together they need
    // 12. For the whole company the warehouse half of the key is left blank, so the item's lines
    // from all warehouses meet in one sum.
    QHash<item_key, std::pair<core::quantity, QString>> sums;
    for (const issue_want& w : wanted) {
        auto& x = sums[{w.part, per_store ? w.stock.trimmed() : QString()}];
        x.first = x.first + w.quantity;
        x.second = w.name;
    }
    // A QHash has no dependable order, so the keys are sorted. With several items short, the same
    // one is then named at each attempt.
    std::vector<item_key> order;
    order.reserve(size_t(sums.size()));
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) order.push_back(it.key());
    std::sort(order.begin(), order.end());
    // The balance is incoming minus outgoing quantity over the company's slips that are not
    // cancelled, with no condition on the slip's date or final state. In whole-company mode a
    // constant takes the place of the warehouse column, so the sum stays at column 2 in both
    // modes.
    const db::row_set b = c.query(
        QStringLiteral("SELECT TRIM(r.part), %1, SUM(r.i_quantity - r.o_quantity) FROM stock_book h JOIN "
                       "stock_book_radif r ON r.serial = h.serial AND r.no_sanad = h.no_sanad AND r.company = "
                       "h.company WHERE h.company = ? AND COALESCE(h.batel, 0) = 0 GROUP BY TRIM(r.part)%2")
            .arg(per_store ? QStringLiteral("TRIM(h.stock)") : QStringLiteral("''"),
                 per_store ? QStringLiteral(", TRIM(h.stock)") : QString()),
        {company});
    QHash<item_key, core::quantity> balance;
    balance.reserve(b.record_count());
    for (int i = 0; i < b.record_count(); ++i)
        balance[{b.value_at(i, 0).toString(), per_store ? b.value_at(i, 1).toString() : QString()}] =
            core::quantity::from_db(b.value_at(i, 2)).value_or(core::quantity());
    for (const item_key& key : order) {
        const auto& w = sums[key];
        // The size of the total counts, not its sign: a total of -3 needs 3 in stock. Signs still
        // offset each other within the sum, so 5 and -2 need 3.
        const core::quantity need = w.first.units() < 0 ? core::quantity() - w.first : w.first;
        // An item the stock book does not know has a balance of zero, so any need above zero is
        // refused. The first short item throws, and those after it are not looked at.
        const core::quantity have = balance.value(key);
        if (have < need)
            throw refusal(QStringLiteral(" خطا با صدور حواله براي کالاي '") + w.second + QStringLiteral("' با تعداد ") +
                          plain(need) + cr2 + QStringLiteral(" موجودي كالا در انبارداري منفي ميشود ") + cr2 +
                          (per_store ? QStringLiteral(" موجودي اين كالا در انبار ") + key.second +
                                           QStringLiteral(" تعداد ") + plain(have) + QStringLiteral(" ميباشد ")
                                     : QStringLiteral(" موجودي اين كالا در انبارداري ") + plain(have) +
                                           QStringLiteral(" ميباشد ")));
    }
}

sale_slip_batch::sale_slip_batch(sale_invoice_context ctx) : ctx_(std::move(ctx)) {}

// Reads the setting from the database at each call. Only a stored 1 keeps items whole; with
// another value an item that has a bill of materials is replaced by its parts. run() asks this
// only when the request does not decide it itself.
bool sale_slip_batch::keeps_items_whole() {
    return ctx_.conn->scalar(QStringLiteral("SELECT product FROM sale_setup WHERE company = ?"), {ctx_.company})
               .toLongLong() == 1;
}

// Offers the natures whose trimmed name begins with the word in the test, in the order the master
// data list gives them. The names are returned trimmed, and the result is empty when none matches.
QStringList sale_slip_batch::sale_natures() {
    QStringList out;
    for (const QString& name : masterdata::lists::stock_list_in_out(*ctx_.conn, 2, ctx_.company))
        if (name.trimmed().startsWith(QStringLiteral("فروش"))) out << name.trimmed();
    return out;
}

// The flag handed to run() is what sets this apart from receive(). It selects the document kinds
// read, the lines that qualify, the stock check, the sign of the quantities and the kind of slip
// written.
slip_batch_outcome sale_slip_batch::issue(const slip_batch_request& r, const std::function<bool(const QString&)>& confirm,
                                          const std::function<void(qint64, qint64)>& progress) {
    return run(true, r, confirm, progress);
}

slip_batch_outcome sale_slip_batch::receive(const slip_batch_request& r,
                                            const std::function<bool(const QString&)>& confirm,
                                            const std::function<void(qint64, qint64)>& progress) {
    return run(false, r, confirm, progress);
}

// The checks and the question stand before the reading of documents, so a refusal or a "no" leaves
// no slip behind. A "no" is not an error: it returns normally with confirmed set to false. An
// empty `confirm` counts as consent, and an empty `progress` is skipped.
slip_batch_outcome sale_slip_batch::run(bool issues, const slip_batch_request& r,
                                        const std::function<bool(const QString&)>& confirm,
                                        const std::function<void(qint64, qint64)>& progress) {
    slip_batch_outcome out;
    // Warehouse documents are issued only by a user who may issue documents from the sales
    // books, and not while a stock count is announced.
    ctx_.rights.require(n("MENU_SALE_SODOR_SANAD"),
                        (issues ? QStringLiteral(" امکان صدور اسناد حواله انبار وجود ندارد ")
                                : QStringLiteral(" امکان صدور اسناد رسيد انبار وجود ندارد ")) +
                            cr2 + rights_guard::no_right_message());
    if (ctx_.conn->scalar(QStringLiteral("SELECT anbar_gardan FROM stock_setup WHERE company = ?"), {ctx_.company}).toLongLong() == 1)
        throw refusal(QStringLiteral(" اعلام انبار گرداني شده است ..... انتقال اسناد به انبارداري امكان پذير نيست "));
    if (confirm && !confirm(sure)) {
        out.confirmed = false;
        return out;
    }
    if (r.dating == slip_dating::typed) {
        // The documents take the typed date: a wrong one, or one typed only in part, is refused
        // with the date check's message, and so is none at all (a slip must be dated).
        QString message = jalali_date_error(r.typed_date);
        // A date box left blank still holds its slashes, so these are removed before testing for
        // emptiness. The date check is then given a date without a year, only to obtain its own
        // wording for the refusal.
        if (message.isEmpty() && QString(r.typed_date).remove(u'/').trimmed().isEmpty())
            message = jalali_date_error(QStringLiteral("    /01/01"));
        if (!message.isEmpty()) throw refusal(message, n("MDATE"));
    }
    if (r.nature.trimmed().isEmpty()) throw refusal(no_nature, issues ? n("MIN_OUT") : QString());
    if (r.lines.columns().size() <= 1 || r.lines.record_count() == 0) throw refusal(nothing_listed);
    if (!ctx_.slips) throw refusal(nothing_listed);
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const db::dialect& d = c.sql();

    // The listed lines, in the order shown.
    struct listed {
        int no_sanad;
        qint64 serial, radif;
    };
    std::vector<listed> rows;
    rows.reserve(size_t(r.lines.record_count()));
    // A list may come without a kind column. Its lines are then taken as kind 1 when issuing and
    // kind 7 when receiving.
    const bool has_kind = r.lines.has_column(n("no_sanad"));
    // The columns' positions, found once; a list without one fails as a read by its name does.
    auto column = [&](const char* name) {
        const int at = r.lines.column_index(n(name));
        if (at < 0) (void)r.lines.value_at(0, n(name));
        return at;
    };
    const int kind_at = has_kind ? column("no_sanad") : -1;
    const int serial_at = column("serial"), radif_at = column("radif");
    // The starting values are replaced by the first line, and an empty list was refused above, so
    // lo and hi are real serials after the loop. They bound the queries below and name the run in
    // the audit rows.
    qint64 lo = std::numeric_limits<qint64>::max(), hi = std::numeric_limits<qint64>::min();
    for (int i = 0; i < r.lines.record_count(); ++i) {
        listed l{has_kind ? r.lines.value_at(i, kind_at).toInt() : 1, r.lines.value_at(i, serial_at).toLongLong(),
                 r.lines.value_at(i, radif_at).toLongLong()};
        if (!has_kind && !issues) l.no_sanad = 7;
        rows.push_back(l);
        lo = std::min(lo, l.serial);
        hi = std::max(hi, l.serial);
    }
    // These kinds limit what is read. A listed line of another kind therefore finds no header and
    // is passed over without a message.
    const QString kinds = issues ? QStringLiteral("(1)") : QStringLiteral("(5, 7)");

    // The stored documents of the listed serials: headers, lines with their items' service mark,
    // unit serials; read in a few statements over the serials' span.
    QHash<qint64, header> headers;
    {
        // The span also brings in documents that are not listed: serials 10 and 500 load
        // everything between them. That does no harm to the result, because headers are only
        // looked up by the keys of listed lines.
        const db::row_set h = c.query(
            QStringLiteral("SELECT no_sanad, serial, %1, attach, person, stock, station, num_barnameh, num_distribute, "
                           "name_driver, num_gomrok, date_distribute, car_driver, batel, by_pass, sanad_stock FROM "
                           "sale_book WHERE company = ? AND no_sanad IN %2 AND serial BETWEEN ? AND ?")
                .arg(d.quote(n("date")), kinds),
            {company, lo, hi});
        for (int i = 0; i < h.record_count(); ++i) {
            header x;
            x.no_sanad = h.value_at(i, 0).toInt();
            auto t = [&](int col) { return h.value_at(i, col).toString().trimmed(); };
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
            x.sanad_stock = h.value_at(i, 15).toLongLong();
            headers.insert(doc_key(x.no_sanad, h.value_at(i, 1).toLongLong()), x);
        }
    }
    // The company's items: names (for the stock check's message) and the services, which move
    // no stock.
    QHash<QString, std::pair<QString, bool>> items;
    {
        // The service mark is true only for a khadamat of 1. A line whose part is missing from
        // this table keeps an empty name and counts as goods, so it still moves stock.
        const db::row_set t =
            c.query(QStringLiteral("SELECT TRIM(number), name, khadamat FROM stock_part WHERE company = ?"), {company});
        for (int i = 0; i < t.record_count(); ++i)
            items.insert(t.value_at(i, 0).toString(),
                         {t.value_at(i, 1).toString().trimmed(), t.value_at(i, 2).toLongLong() == 1});
    }
    std::unordered_map<line_key, line, line_key_hash> lines;  // the first line of each key
    // The columns of the stored lines; the prices and the currency only for receipts.
    enum {
        // The order must match the columns of the SELECT below, since values are fetched by these
        // positions. The last five exist only in the query for receipts and may not be read when
        // issuing.
        at_kind, at_serial, at_radif, at_part, at_center, at_projeh, at_expire, at_tolid, at_lot, at_description,
        at_dish, at_dish_serial, at_gharar, at_no_dabir, at_dabir, at_quantity, at_no_dollar, at_dollar_convert,
        at_fee, at_amount, at_dollar
    };
    const db::row_set stored = c.query(
        QStringLiteral("SELECT sr.no_sanad, sr.serial, sr.radif, TRIM(sr.part), sr.center, sr.projeh, sr.expire_date, "
                       "sr.tolid_date, sr.lot_number, sr.description, sr.dish, sr.dish_serial, sr.gharar, "
                       "sr.no_dabir, sr.dabir, sr.quantity%1 FROM sale_book_radif sr WHERE sr.company = ? AND "
                       "sr.no_sanad IN %2 AND sr.serial BETWEEN ? AND ?")
            .arg(issues ? QString() : QStringLiteral(", sr.no_dollar, sr.dollar_convert, sr.fee, sr.amount, sr.dollar"),
                 kinds),
        {company, lo, hi});
    // The values of a stored line: trimmed text, a date (unset: the empty date), an amount.
    auto text_of = [&](int row, int col) { return stored.value_at(row, col).toString().trimmed(); };
    auto date_of = [&](int row, int col) {
        const QVariant v = stored.value_at(row, col);
        return v.isNull() ? empty_date_text : v.toString();
    };
    auto money_of = [&](int row, int col) {
        return core::money::from_db(stored.value_at(row, col)).value_or(core::money());
    };
    auto quantity_of = [&](int row, int col) {
        return core::quantity::from_db(stored.value_at(row, col)).value_or(core::quantity());
    };
    lines.reserve(size_t(stored.record_count()));
    for (int i = 0; i < stored.record_count(); ++i) {
        line x;
        x.row = i;
        x.part = text_of(i, at_part);
        const auto item = items.constFind(x.part);
        if (item != items.cend()) {
            x.part_name = item->first;
            x.service = item->second;
        }
        x.quantity = core::quantity::from_db(stored.value_at(i, at_quantity)).value_or(core::quantity());
        // emplace leaves an existing entry alone, so when two stored lines share document and
        // radif, the one read first is used and the later one is ignored.
        lines.emplace(std::pair{doc_key(stored.value_at(i, at_kind).toInt(), stored.value_at(i, at_serial).toLongLong()),
                                stored.value_at(i, at_radif).toLongLong()},
                      std::move(x));
    }

    // The stock check of issues, on the quantities of every listed line (skipped ones too).
    if (issues) {
        std::vector<issue_want> wanted;
        for (const listed& l : rows) {
            const auto h = headers.constFind(doc_key(l.no_sanad, l.serial));
            const auto x = lines.find({doc_key(l.no_sanad, l.serial), l.radif});
            // A listed line whose document or stored line was not found adds nothing to the check;
            // the main loop passes over the same lines.
            if (h == headers.cend() || x == lines.end()) continue;
            wanted.push_back({x->second.part, h->stock, x->second.part_name, x->second.quantity});
        }
        // A company without warehouse settings is given its row, whose defaults check the stock.
        ensure_settings_row(c, n("stock_setup"), company);
        // The settings row exists by now, so its own values decide and the false has no effect
        // here.
        check_issue_stock(c, company, wanted, false);
    }

    // Bills of materials, unless the sales settings keep items whole.
    const bool keep_whole = r.keep_whole ? *r.keep_whole : keeps_items_whole();
    // Maps a product to its parts and the quantity of each needed for one unit, in the order of
    // radif, which is also the order of the lines on the slip.
    QHash<QString, bill> bills;
    if (!keep_whole) {
        const db::row_set p = c.query(
            QStringLiteral("SELECT TRIM(product), TRIM(part), quantity FROM stock_product WHERE company = ? ORDER BY product, radif"), {company});
        for (int i = 0; i < p.record_count(); ++i)
            bills[p.value_at(i, 0).toString()].emplace_back(
                p.value_at(i, 1).toString(), core::quantity::from_db(p.value_at(i, 2)).value_or(core::quantity()));
    }
    // Unit serials of the listed documents.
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
            s.radif_sanad = u.value_at(i, 9).toLongLong() + 1;
            units[doc_key(u.value_at(i, 0).toInt(), u.value_at(i, 1).toLongLong())].push_back(s);
        }
    }

    const documents::slip_kind kind = issues ? documents::slip_kind::issue : documents::slip_kind::receipt;
    // Thousands of documents in one transaction: SQLite keeps their pages in memory for the run
    // (a larger page cache), and the connection gets its own size back afterwards.
    struct sqlite_cache {
        db::connection& c;
        QVariant before;
        explicit sqlite_cache(db::connection& conn) : c(conn) {
            // On another database `before` stays invalid, and that is what tells the destructor to
            // do nothing.
            if (c.kind() != db::backend::sqlite) return;
            before = c.scalar(QStringLiteral("PRAGMA cache_size"));
            // SQLite reads a negative cache size as KiB, so this allows 128 MiB.
            c.exec(QStringLiteral("PRAGMA cache_size = -131072"));
        }
        ~sqlite_cache() {
            if (!before.isValid()) return;
            // The destructor also runs while an error is on its way out, when a second exception
            // would end the program. A failure to restore the size is therefore swallowed.
            try {
                c.exec(QStringLiteral("PRAGMA cache_size = %1").arg(before.toLongLong()));
            } catch (...) {
            }
        }
    } cache(c);
    // Declared after `cache`, so it is destroyed first: the transaction has ended before the cache
    // size is put back.
    db::transaction tx(c);
    // The date of the company's last document of the kind, and the nature's last sheet number.
    const QString last_date = [&] {
        // Read once, before any slip is written, so every slip of a run dated this way carries the
        // same date. With no earlier slip of the kind it is the blank date.
        const QVariant v = c.scalar(QStringLiteral("SELECT MAX(%1) FROM stock_book WHERE company = ? AND no_sanad = ?")
                                        .arg(d.quote(n("date"))),
                                    {company, issues ? 2 : 1});
        return v.isNull() ? empty_date_text : v.toString();
    }();
    // The highest sheet number of this nature so far, or 0. The counter rises by one for each slip
    // started: after 41 the run gives 42, 43 and so on. A document without a qualifying line uses
    // up no number.
    qint64 barg = c.scalar(QStringLiteral("SELECT COALESCE(MAX(barg), 0) FROM stock_book WHERE company = ? AND in_out = ?"),
                           {company, r.nature.trimmed()})
                      .toLongLong();
    db::statement link(c, QStringLiteral("UPDATE sale_book SET sanad_stock = ? WHERE company = ? AND no_sanad = ? AND "
                                         "serial = ?"));

    documents::slip_request slip;
    // -1 means that no slip has been started, which keeps the first flush from storing an empty
    // one.
    qint64 current = -1;
    int current_kind = 0;
    qint64 line_no = 0;
    std::vector<documents::slip_request> slips;
    // Runs parallel to `slips`: entry i names the sale document that slip i came from. Both grow
    // together in flush(), and the linking below depends on their equal order.
    std::vector<std::pair<int, qint64>> documents_of;  // kind and serial of each slip's document
    // Closes the slip being built. Its contents are moved out, so the caller must give `slip` a
    // new value before adding lines again.
    auto flush = [&] {
        if (current < 0 || slip.lines.empty()) return;
        slips.push_back(std::move(slip));
        documents_of.emplace_back(current_kind, current);
    };
    for (const listed& l : rows) {
        const qint64 key = doc_key(l.no_sanad, l.serial);
        const auto h = headers.constFind(key);
        const auto x = lines.find({key, l.radif});
        if (h == headers.cend() || x == lines.end()) continue;
        const line& ln = x->second;
        // An issue takes goods lines of documents that are neither cancelled nor by-passed. A
        // receipt ignores by_pass and takes only negative quantities: a line of -3 brings 3 back
        // into stock, while a line of 3 on the same document is left out.
        const bool processed = issues ? !ln.service && !h->batel && !h->by_pass
                                      : !h->batel && !ln.service && ln.quantity < core::quantity();
        if (!processed) continue;
        // A new slip starts whenever the document differs from that of the last processed line.
        // The list must therefore keep a document's lines together: the order A, A, B, A gives
        // three slips, two of them for A.
        if (l.serial != current || l.no_sanad != current_kind) {
            flush();
            current = l.serial;
            current_kind = l.no_sanad;
            line_no = 0;
            slip = documents::slip_request{};
            slip.company = company;
            slip.kind = kind;
            slip.date = r.dating == slip_dating::typed ? r.typed_date
                        : r.dating == slip_dating::document ? h->date
                                                            : last_date;
            slip.attach = h->attach;
            slip.person = h->person;
            slip.stock = h->stock;
            slip.in_out = r.nature.trimmed();
            slip.station = h->station;
            slip.person_save = ctx_.user_name;
            slip.user_serial = ctx_.user_serial;
            slip.kharid_zavlin = l.serial;
            slip.no_kharid_zavlin = issues ? 0 : 1;
            slip.masraf = issues ? 2 : 4;
            // A receipt points to the stock slip its document was linked to. The value comes from
            // the header read earlier, because `link` later writes the new slip's serial into that
            // same column.
            slip.ataf = issues ? 0 : h->sanad_stock;
            slip.barg = ++barg;
            slip.num_barnameh = h->num_barnameh;
            slip.num_distribute = h->num_distribute;
            slip.name_driver = h->name_driver;
            slip.num_gomrok = h->num_gomrok;
            slip.date_distribute = h->date_distribute;
            slip.car_driver = h->car_driver;
            slip.serials = units.value(key);
        }
        // Returned quantities are stored negative, so the sign is turned for receipts: -3 becomes
        // 3.
        const core::quantity sold = issues ? ln.quantity : core::quantity() - ln.quantity;
        const int at = ln.row;
        documents::slip_line_request base;
        base.radif = line_no++;
        base.center = text_of(at, at_center);
        base.projeh = text_of(at, at_projeh);
        base.expire_date = date_of(at, at_expire);
        base.tolid_date = date_of(at, at_tolid);
        base.lot_number = text_of(at, at_lot);
        base.description = text_of(at, at_description);
        base.dish = text_of(at, at_dish);
        base.dish_serial = text_of(at, at_dish_serial);
        if (!issues) {
            base.dollar = money_of(at, at_dollar);
            base.no_dollar = text_of(at, at_no_dollar);
            base.dollar_convert = stored.value_at(at, at_dollar_convert).toLongLong();
            // A return of an earlier year's sale keeps its own prices; one of this year's invoices
            // takes the cost of the issue it came back from, when that issue is costed.
            if (h->no_sanad == 5) {
                const core::quantity fee = quantity_of(at, at_fee);
                const core::money amount = money_of(at, at_amount);
                base.fee = fee.units() < 0 ? core::quantity() - fee : fee;
                base.amount = amount.rials() < 0 ? core::money() - amount : amount;
            } else {
                // Looks up the unit cost of the same item on the linked issue, and only if that
                // issue is final in the accounts. When no row is found, the line keeps the fee and
                // amount a new slip line starts with.
                const db::row_set f = c.query(
                    d.limit(QStringLiteral("SELECT r.fee FROM stock_book h JOIN stock_book_radif r ON r.serial = "
                                           "h.serial AND r.no_sanad = h.no_sanad AND r.company = h.company WHERE "
                                           "h.company = ? AND h.no_sanad = 2 AND h.final_acc = 1 AND h.serial = ? AND "
                                           "TRIM(r.part) = ?"),
                            1),
                    {company, h->sanad_stock, ln.part});
                if (!f.empty()) {
                    core::quantity fee = core::quantity::from_db(f.value_at(0, 0)).value_or(core::quantity());
                    if (fee.units() < 0) fee = core::quantity() - fee;
                    base.fee = fee;
                    // The amount follows from the cost, not from the selling price: a cost of 1200
                    // for 3 returned pieces gives 3600.
                    base.amount = priced(fee, sold);
                }
            }
        }
        // Adds one slip line, with the quantity always positive. The call with `own` set empties
        // `base`, so it must be the last use of it. Parts of a bill copy `base` with its radif, so
        // all parts of one sale line share that number.
        auto add = [&](const QString& part, core::quantity q, bool own) {
            // The item's own line takes the base itself; the parts of a bill each take a copy.
            documents::slip_line_request s = own ? std::move(base) : base;
            s.part = part;
            s.quantity = q.units() < 0 ? core::quantity() - q : q;
            // These three values belong to the sold item and are left at their defaults on the
            // lines of its parts.
            if (own) {
                s.gharar = text_of(at, at_gharar);
                s.dabir = stored.value_at(at, at_dabir).toLongLong();
                s.no_dabir = text_of(at, at_no_dabir);
            }
            slip.lines.push_back(std::move(s));
        };
        const auto first = bills.constFind(ln.part);
        if (keep_whole || first == bills.cend() || first->empty()) {
            add(ln.part, sold, true);
        } else {
            for (const auto& [component, per_unit] : *first) {
                // With a bill of 2 B for one A, selling 5 A gives 10 B. If B has its own bill of 3
                // C, the slip gets 3 * 2 * 5 = 30 C and no line for B. Bills are opened two levels
                // deep and no further, so C is written as itself even if it has a bill, and a bill
                // that contains its own product cannot loop.
                const core::quantity q = product_of({per_unit, sold});
                const auto second = bills.constFind(component);
                if (second == bills.cend() || second->empty()) {
                    add(component, q, false);
                } else {
                    for (const auto& [sub, sub_per_unit] : *second) add(sub, product_of({sub_per_unit, per_unit, sold}), false);
                }
            }
        }
    }
    // The loop closes a slip only when the next document begins, so the last one is closed here.
    flush();
    // The documents in blocks, each block's invoices linked to their slips, the progress told after
    // each block and last after the audit rows (a stop throws there, and the transaction undoes
    // every block).
    constexpr size_t block = 250;
    const qint64 total = qint64(slips.size());
    if (progress) progress(0, total);
    for (size_t first = 0; first < slips.size(); first += block) {
        const size_t last = std::min(slips.size(), first + block);
        // The block's slips are moved, not copied, so their entries in `slips` are hollow
        // afterwards; only the size of that vector is used from here on.
        const std::vector<documents::slip_request> part(std::make_move_iterator(slips.begin() + std::ptrdiff_t(first)),
                                                        std::make_move_iterator(slips.begin() + std::ptrdiff_t(last)));
        const std::vector<documents::slip_number> numbers = ctx_.slips->write_many(c, part);
        // Relies on the writer answering the numbers in the order of `part`. `first` shifts the
        // index into the whole run: in the second block, i = 0 is document 250.
        for (size_t i = 0; i < numbers.size(); ++i)
            link.exec({numbers[i].serial, company, documents_of[first + i].first, documents_of[first + i].second});
        out.documents += int(numbers.size());
        // The last block is not reported here, so the total is told only once the audit rows are
        // in. A run of 600 slips reports 0, 250, 500 and finally 600.
        if (progress && last < slips.size()) progress(qint64(last), total);
    }

    // The run's two audit rows, named by the first and last listed serial.
    const QString attach = (issues ? QStringLiteral(" توليد حواله هاي انبار از فاكتورهاي فروش از سريال ")
                                   : QStringLiteral(" توليد رسيدهاي انبار از فاكتورهاي برگشت از فروش از سريال ")) +
                           QString::number(lo) + QStringLiteral(" تا ") + QString::number(hi);
    const QString now = server_now_jalali(c);
    // One row goes to the log of the sales side as a transfer and one to that of the stock side as
    // a receipt, with the same time and text. They are written even when no listed line qualified
    // and no slip was made.
    for (const auto& [table, action] : {std::pair{n("sale_carbar_control"), QStringLiteral("انتقال")},
                                        std::pair{n("stock_carbar_control"), QStringLiteral("دريافت")}})
        c.exec(QStringLiteral("INSERT INTO %1 (%2, serial, name, amal, attach, company) VALUES (?, ?, ?, ?, ?, ?)")
                   .arg(table, d.quote(n("datetime"))),
               {now, ctx_.user_serial, ctx_.user_name, action, attach, company});
    // Called before the commit on purpose: a callback that throws here still has the whole run
    // undone.
    if (progress) progress(total, total);
    tx.commit();
    return out;
}

}  // namespace sales
