#include "stock/stock_slip_store.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "library/action_log_store.h"
#include "library/jalali_calendar.h"
#include "library/lookup_stamp_queries.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/numbering_steps.h"
#include "platform/db/row_batch.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "platform/db/write_group.h"

namespace stock {

namespace {

void require_transaction(db::connection& c) {
    if (c.transaction_depth() == 0)
        throw db::db_error(QStringLiteral("سند انبار فقط درون تراکنش ذخيره نوشته مي‌شود."));
}

int kind_code(documents::slip_kind k) { return static_cast<int>(k); }

// A quantity as bound into arithmetic on a decimal column: exact text, read as a number.
const QString number_param = QStringLiteral("CAST(? AS NUMERIC(18,6))");
// A whole-rial price bound for a comparison and a write on a whole-number column.
const QString money_param = QStringLiteral("CAST(? AS BIGINT)");
// An item code bound in a row of values (typed, so PostgreSQL can prepare it).
const QString code_param = QStringLiteral("CAST(? AS VARCHAR(50))");

// Text bound to a column that takes no null: a text never set is written as ''.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// What a slip's lines move, item by item: the sum of their quantities, and of the lines with a
// sale or a purchase price the last price and the highest (what updating the item line after line
// leaves).
struct item_move {
    QString part;
    core::quantity quantity;
    std::optional<core::money> last_sale, max_sale, last_kharid, max_kharid;
};

// A line's price taken into an item's last and highest price.
void take_price(std::optional<core::money>& last, std::optional<core::money>& highest,
                const std::optional<core::money>& price) {
    if (!price) return;
    last = *price;
    if (!highest || *highest < *price) highest = *price;
}

// Which prices an item's lines give: none, sale, purchase or both; the statements that write them
// differ.
int prices_given(const std::optional<core::money>& sale, const std::optional<core::money>& purchase) {
    return (sale ? 1 : 0) | (purchase ? 2 : 0);
}

// The items' running quantities, and with a sale or a purchase price their last and highest
// prices: one statement for all the slip's items that give the same prices, each item's lines
// summed first (a join that met an item twice would move it once).
void move_items(db::write_group& g, int company, const std::vector<documents::slip_line_request>& lines, bool issue) {
    std::vector<item_move> moves;
    QHash<QString, size_t> at;
    for (const documents::slip_line_request& l : lines) {
        const QString part = l.part.trimmed();
        auto it = at.find(part);
        if (it == at.end()) {
            it = at.insert(part, moves.size());
            moves.push_back({part, {}, {}, {}, {}, {}});
        }
        item_move& m = moves[*it];
        m.quantity = m.quantity + l.quantity;
        take_price(m.last_sale, m.max_sale, l.sale_price);
        take_price(m.last_kharid, m.max_kharid, l.purchase_price);
    }
    for (const int given : {0, 1, 2, 3}) {
        const bool sale = (given & 1) != 0, purchase = (given & 2) != 0;
        QStringList rows;
        db::binds values;
        for (const item_move& m : moves) {
            if (prices_given(m.last_sale, m.last_kharid) != given) continue;
            values.push_back(m.part);
            values.push_back(m.quantity.to_db());
            const bool first = rows.isEmpty();
            QString row = QStringLiteral("SELECT %1%2, %3%4")
                              .arg(code_param, first ? QStringLiteral(" AS number") : QString(), number_param,
                                   first ? QStringLiteral(" AS moved") : QString());
            auto price_columns = [&](const std::optional<core::money>& last, const std::optional<core::money>& highest,
                                     const QString& last_name, const QString& highest_name) {
                values.push_back(last->to_db());
                values.push_back(highest->to_db());
                row += QStringLiteral(", %1%2, %1%3")
                           .arg(money_param, first ? QStringLiteral(" AS ") + last_name : QString(),
                                first ? QStringLiteral(" AS ") + highest_name : QString());
            };
            if (sale) price_columns(m.last_sale, m.max_sale, QStringLiteral("last_sale"), QStringLiteral("max_sale"));
            if (purchase)
                price_columns(m.last_kharid, m.max_kharid, QStringLiteral("last_kharid"), QStringLiteral("max_kharid"));
            rows << row;
        }
        if (rows.isEmpty()) continue;
        values.push_back(company);
        const QString sign = issue ? QStringLiteral("-") : QStringLiteral("+");
        QString prices;
        for (const auto& [given_here, last, highest] :
             {std::tuple{sale, QStringLiteral("last_sale"), QStringLiteral("max_sale")},
              std::tuple{purchase, QStringLiteral("last_kharid"), QStringLiteral("max_kharid")}})
            if (given_here)
                prices += QStringLiteral(", %1 = v.%1, %2 = CASE WHEN stock_part.%2 < v.%2 THEN v.%2 ELSE "
                                         "stock_part.%2 END")
                              .arg(last, highest);
        // Items that give different prices are apart: the statements never meet one row.
        g.add(QStringLiteral("UPDATE stock_part SET quantity = stock_part.quantity %1 v.moved%2 FROM (%3) AS v "
                             "WHERE stock_part.company = ? AND stock_part.number = v.number")
                  .arg(sign, prices, rows.join(QStringLiteral(" UNION ALL "))),
              values);
    }
}

// The next sheet number, in one read that takes the company's setting of what sheet numbers count
// (`stock_setup.barg`, 1 when there is none): 1 the slips of the nature of movement, 2 of the
// nature in the warehouse, 3 of the kind in the warehouse; under 4 every sheet is 1, under any
// other setting 0. Warehouse codes count as numbers: "05" and "5" are one warehouse, so their
// zeros in front are dropped on both sides. For running beside the slip's numbering reads.
std::pair<QString, db::binds> next_sheet_number_read(int company, documents::slip_kind kind, const QString& in_out,
                                                     const QString& stock) {
    return {QStringLiteral("SELECT CASE m.mode "
                           "WHEN 1 THEN (SELECT COALESCE(MAX(barg), 0) + 1 FROM stock_book WHERE company = ? AND "
                           "in_out = ?) "
                           "WHEN 2 THEN (SELECT COALESCE(MAX(barg), 0) + 1 FROM stock_book WHERE company = ? AND "
                           "in_out = ? AND LTRIM(TRIM(stock), '0') = LTRIM(?, '0')) "
                           "WHEN 3 THEN (SELECT COALESCE(MAX(barg), 0) + 1 FROM stock_book WHERE company = ? AND "
                           "no_sanad = ? AND LTRIM(TRIM(stock), '0') = LTRIM(?, '0')) "
                           "WHEN 4 THEN 1 ELSE 0 END "
                           "FROM (SELECT COALESCE((SELECT barg FROM stock_setup WHERE company = ? LIMIT 1), 1) AS mode) m"),
            {company, in_out.trimmed(), company, in_out.trimmed(), stock.trimmed(), company, kind_code(kind),
             stock.trimmed(), company}};
}

}  // namespace

qint64 next_sheet_number(db::connection& c, int company, documents::slip_kind kind, const QString& in_out,
                         const QString& stock) {
    const auto [sql, values] = next_sheet_number_read(company, kind, in_out, stock);
    return c.scalar(sql, values).toLongLong();
}

namespace {

// The numbering locks of a slip and what it reads under them. The sheet numbers of some settings
// count the slips of both kinds, so every slip of the company is numbered under the company's
// lock first, then its serial under its kind's; under both, in one row, the last serial and,
// unless the request gives it, the sheet number.
db::locks_and_reads slip_numbering(const db::connection& c, const documents::slip_request& r) {
    db::serial_key all_slips;
    all_slips.table = QStringLiteral("stock_book");
    all_slips.company = r.company;
    db::serial_key key = all_slips;
    key.kind_column = QStringLiteral("no_sanad");
    key.kind = kind_code(r.kind);
    std::pair<QString, db::binds> read = db::last_serial_read(c, key);
    if (!r.barg) {
        const auto [sheet_sql, sheet_values] = next_sheet_number_read(r.company, r.kind, r.in_out, r.stock);
        read.first = QStringLiteral("SELECT (%1), (%2)").arg(read.first, sheet_sql);
        read.second.insert(read.second.end(), sheet_values.begin(), sheet_values.end());
    }
    return {{all_slips, key}, {read}};
}

}  // namespace

db::locks_and_reads stock_slip_store::numbering_ahead(const db::connection& c, const documents::slip_request& r) const {
    if (r.lines.empty()) return {};
    return slip_numbering(c, r);
}

documents::slip_number stock_slip_store::write(db::connection& c, const documents::slip_request& r) {
    require_transaction(c);
    documents::slip_number n;
    if (r.lines.empty()) return n;
    const db::dialect& d = c.sql();
    const bool issue = r.kind == documents::slip_kind::issue;
    const int kind = kind_code(r.kind);

    // Both locks, then the serial and the sheet number, in one go (none when the document took
    // them ahead).
    const db::locks_and_reads numbering = slip_numbering(c, r);
    const std::vector<db::row_set> read = db::lock_and_read(c, numbering.keys, numbering.reads);
    n.serial = db::next_serial_of(read[0]);
    n.barg = r.barg ? *r.barg : read[0].value_at(0, 1).toLongLong();

    // The slip's rows, its logs and the items' quantities go to the server together.
    db::write_group rows(c);
    rows.add(QStringLiteral("INSERT INTO stock_book (masraf, serial, %1, attach, company, person, stock, final, "
                            "final_acc, no_sanad, ataf, tolid, person_save, station, in_out, barg, kharid_zavlin, "
                            "no_kharid_zavlin, num_barnameh, num_distribute, name_driver, num_gomrok, date_distribute, "
                            "car_driver) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                 .arg(d.quote(QStringLiteral("date"))),
             {r.masraf,
              n.serial,
              text(r.date),
              text(r.attach),
              r.company,
              text(r.person),
              text(r.stock),
              kind,
              r.ataf,
              text(r.person_save),
              text(r.station),
              text(r.in_out),
              n.barg,
              r.kharid_zavlin,
              r.no_kharid_zavlin,
              text(r.num_barnameh),
              text(r.num_distribute),
              text(r.name_driver),
              text(r.num_gomrok),
              text(r.date_distribute),
              text(r.car_driver)});
    log_document_action(rows, r.person_save, r.company, n.serial, issue ? 7 : 6, QStringLiteral("انتقال"));

    db::row_batch serial_row(
        rows,
        QStringLiteral("INSERT INTO stock_book_serial (serial_in, serial_out, date1, date2, attach, "
                       "radif, part, serial, no_sanad, company, radif_sanad)"),
        QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const documents::slip_serial_request& s : r.serials)
        serial_row.add({text(s.serial_in), text(s.serial_out), text(s.date1), text(s.date2), text(s.attach), s.radif,
                        text(s.part), n.serial, kind, r.company, s.radif_sanad});
    serial_row.flush();

    db::row_batch line(
        rows,
        QStringLiteral("INSERT INTO stock_book_radif (serial, company, radif, part, center, projeh, "
                       "request_number, expire_date, tolid_date, lot_number, dollar, no_dollar, dollar_convert, "
                       "i_quantity, i_fee, i_amount, quantity, fee, amount, o_quantity, o_fee, o_amount, no_sanad, "
                       "description, dish, dish_serial, gharar, dabir, no_dabir)"),
        QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?)"));
    const QVariant zero = core::quantity().to_db();
    for (const documents::slip_line_request& l : r.lines) {
        const QVariant q = l.quantity.to_db();
        line.add({n.serial, r.company, l.radif, text(l.part.trimmed()), text(l.center), text(l.projeh),
                  l.request_number, text(l.expire_date), text(l.tolid_date), text(l.lot_number), l.dollar.to_db(),
                  text(l.no_dollar), l.dollar_convert, issue ? zero : q, issue ? QVariant(0) : l.fee.to_db(),
                  issue ? QVariant(0) : l.amount.to_db(), q, issue ? QVariant(0) : l.fee.to_db(),
                  issue ? QVariant(0) : l.amount.to_db(), issue ? q : zero, kind, text(l.description), text(l.dish),
                  text(l.dish_serial), text(l.gharar), l.dabir, text(l.no_dabir)});
    }
    line.flush();
    move_items(rows, r.company, r.lines, issue);

    if (r.usage_text) {
        add_usage_row(rows, QStringLiteral("stock_carbar_control"), r.user_serial, r.person_save, QStringLiteral("دريافت"),
                      r.usage_text(n), r.company);
    }
    rows.run();
    update_tables_status(c, QStringLiteral("stock_part"), r.company);
    return n;
}

std::vector<documents::slip_number> stock_slip_store::write_many(db::connection& c,
                                                                 const std::vector<documents::slip_request>& requests) {
    require_transaction(c);
    std::vector<documents::slip_number> out(requests.size());
    // Sheet numbers counted by the stock setting need the slips written one by one.
    for (const documents::slip_request& r : requests)
        if (!r.barg && !r.lines.empty()) {
            for (size_t i = 0; i < requests.size(); ++i) out[i] = write(c, requests[i]);
            return out;
        }
    const db::dialect& d = c.sql();
    const QString now = server_now_jalali(c);
    QHash<int, qint64> next;  // per company and kind: the next serial, taken once under the lock
    db::row_batch head(c,
                       QStringLiteral("INSERT INTO stock_book (masraf, serial, %1, attach, company, person, stock, final, "
                                      "final_acc, no_sanad, ataf, tolid, person_save, station, in_out, barg, "
                                      "kharid_zavlin, no_kharid_zavlin, num_barnameh, num_distribute, name_driver, "
                                      "num_gomrok, date_distribute, car_driver)")
                           .arg(d.quote(QStringLiteral("date"))),
                       QStringLiteral("(?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    db::row_batch log(c,
                      QStringLiteral("INSERT INTO stock_sanad_save (sanad, no_sanad, carbar, %1, amal, company)")
                          .arg(d.quote(QStringLiteral("datetime"))),
                      QStringLiteral("(?, ?, ?, ?, ?, ?)"));
    db::row_batch serial_row(c,
                             QStringLiteral("INSERT INTO stock_book_serial (serial_in, serial_out, date1, date2, attach, "
                                            "radif, part, serial, no_sanad, company, radif_sanad)"),
                             QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    db::row_batch line(
        c,
        QStringLiteral("INSERT INTO stock_book_radif (serial, company, radif, part, center, projeh, "
                       "request_number, expire_date, tolid_date, lot_number, dollar, no_dollar, dollar_convert, "
                       "i_quantity, i_fee, i_amount, quantity, fee, amount, o_quantity, o_fee, o_amount, no_sanad, "
                       "description, dish, dish_serial, gharar, dabir, no_dabir)"),
        QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?)"));
    db::row_batch usage(c,
                        QStringLiteral("INSERT INTO stock_carbar_control (%1, serial, name, amal, attach, company)")
                            .arg(d.quote(QStringLiteral("datetime"))),
                        QStringLiteral("(?, ?, ?, ?, ?, ?)"));
    const QVariant zero = core::quantity().to_db();
    // What the slips move, summed per company, direction and item (with the last and highest
    // sale and purchase prices where the lines give them), so that each item is updated once.
    struct moved_item {
        core::quantity quantity;
        std::optional<core::money> last_sale, max_sale, last_kharid, max_kharid;
    };
    // Found by hash, line after line; updated in the order of (company, direction, item).
    using moved_key = std::tuple<int, bool, QString>;
    std::vector<std::pair<moved_key, moved_item>> moved;
    QHash<std::pair<int, QString>, size_t> moved_at;  // company * 2 + direction, item
    QSet<int> companies;
    for (size_t i = 0; i < requests.size(); ++i) {
        const documents::slip_request& r = requests[i];
        if (r.lines.empty()) continue;
        const bool issue = r.kind == documents::slip_kind::issue;
        const int kind = kind_code(r.kind);
        const int key_code = r.company * 8 + kind;
        if (!next.contains(key_code)) {
            db::serial_key key;
            key.table = QStringLiteral("stock_book");
            key.company = r.company;
            db::lock_serials(c, key);
            key.kind_column = QStringLiteral("no_sanad");
            key.kind = kind;
            next.insert(key_code, db::next_serial(c, key));
        }
        documents::slip_number& n = out[i];
        n.serial = next[key_code]++;
        n.barg = *r.barg;
        head.add({r.masraf, n.serial, text(r.date), text(r.attach), r.company, text(r.person), text(r.stock), kind,
                  r.ataf, text(r.person_save), text(r.station), text(r.in_out), n.barg, r.kharid_zavlin,
                  r.no_kharid_zavlin, text(r.num_barnameh), text(r.num_distribute), text(r.name_driver),
                  text(r.num_gomrok), text(r.date_distribute), text(r.car_driver)});
        log.add({n.serial, issue ? 7 : 6, text(r.person_save), now.trimmed(), QStringLiteral("انتقال"), r.company});
        for (const documents::slip_serial_request& s : r.serials)
            serial_row.add({text(s.serial_in), text(s.serial_out), text(s.date1), text(s.date2), text(s.attach),
                            s.radif, text(s.part), n.serial, kind, r.company, s.radif_sanad});
        for (const documents::slip_line_request& l : r.lines) {
            const QVariant q = l.quantity.to_db();
            const QString part = l.part.trimmed();
            line.add({n.serial, r.company, l.radif, text(part), text(l.center), text(l.projeh),
                      l.request_number, text(l.expire_date), text(l.tolid_date), text(l.lot_number), l.dollar.to_db(),
                      text(l.no_dollar), l.dollar_convert, issue ? zero : q, issue ? QVariant(0) : l.fee.to_db(),
                      issue ? QVariant(0) : l.amount.to_db(), q, issue ? QVariant(0) : l.fee.to_db(),
                      issue ? QVariant(0) : l.amount.to_db(), issue ? q : zero, kind, text(l.description),
                      text(l.dish), text(l.dish_serial), text(l.gharar), l.dabir, text(l.no_dabir)});
            auto at = moved_at.constFind({r.company * 2 + int(issue), part});
            if (at == moved_at.cend()) {
                at = moved_at.insert({r.company * 2 + int(issue), part}, moved.size());
                moved.push_back({{r.company, issue, part}, {}});
            }
            moved_item& m = moved[*at].second;
            m.quantity = m.quantity + l.quantity;
            take_price(m.last_sale, m.max_sale, l.sale_price);
            take_price(m.last_kharid, m.max_kharid, l.purchase_price);
        }
        if (r.usage_text)
            usage.add({now, r.user_serial, text(r.person_save), QStringLiteral("دريافت"), r.usage_text(n), r.company});
        companies.insert(r.company);
    }
    for (db::row_batch* b : {&head, &log, &serial_row, &line, &usage}) b->flush();
    // The items' running quantities (and prices), one prepared statement per item; one text for
    // each set of prices the items give, made when an item first gives it.
    std::unique_ptr<db::statement> moves[4];
    std::sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, m] : moved) {
        const auto& [company, issue, part] = key;
        const int given = prices_given(m.last_sale, m.last_kharid);
        std::unique_ptr<db::statement>& move = moves[given];
        if (!move) {
            QString prices;
            if (given & 1)
                prices += QStringLiteral(", last_sale = %1, max_sale = CASE WHEN max_sale < %1 THEN %1 ELSE "
                                         "max_sale END")
                              .arg(money_param);
            if (given & 2)
                prices += QStringLiteral(", last_kharid = %1, max_kharid = CASE WHEN max_kharid < %1 THEN %1 ELSE "
                                         "max_kharid END")
                              .arg(money_param);
            move = std::make_unique<db::statement>(
                c, QStringLiteral("UPDATE stock_part SET quantity = quantity + %1%2 WHERE company = ? AND number = ?")
                       .arg(number_param, prices));
        }
        db::binds values{(issue ? core::quantity() - m.quantity : m.quantity).to_db()};
        for (const auto& [last, highest] :
             {std::pair{&m.last_sale, &m.max_sale}, std::pair{&m.last_kharid, &m.max_kharid}})
            if (*last) values.insert(values.end(), {(*last)->to_db(), (*highest)->to_db(), (*highest)->to_db()});
        values.insert(values.end(), {company, part});
        move->exec(values);
    }
    for (const int company : companies) update_tables_status(c, QStringLiteral("stock_part"), company);
    return out;
}

bool stock_slip_store::remove(db::connection& c, int company, documents::slip_kind kind, qint64 serial) {
    require_transaction(c);
    const int k = kind_code(kind);
    // Give the items back what the slip moved, line by line, before the lines go: from the final
    // balance when the slip was finalised, else from the running one.
    const bool final = c.scalar(QStringLiteral("SELECT COALESCE(MAX(final), 0) FROM stock_book WHERE company = ? AND "
                                               "no_sanad = ? AND serial = ?"),
                                {company, k, serial})
                           .toLongLong() == 1;
    const db::row_set lines = c.query(QStringLiteral("SELECT part, i_quantity, o_quantity FROM stock_book_radif "
                                                     "WHERE company = ? AND no_sanad = ? AND serial = ?"),
                                      {company, k, serial});
    db::statement move(c, QStringLiteral("UPDATE stock_part SET %2 = %2 + %1 - %1 "
                                         "WHERE company = ? AND number = ?")
                              .arg(number_param, final ? QStringLiteral("f_quantity") : QStringLiteral("quantity")));
    for (int i = 0; i < lines.record_count(); ++i) {
        const auto in = core::quantity::from_db(lines.value_at(i, QStringLiteral("o_quantity")));
        const auto out = core::quantity::from_db(lines.value_at(i, QStringLiteral("i_quantity")));
        move.exec({in.value_or(core::quantity()).to_db(), out.value_or(core::quantity()).to_db(), company,
                   lines.value_at(i, QStringLiteral("part")).toString().trimmed()});
    }
    c.exec(QStringLiteral("DELETE FROM stock_book_serial WHERE company = ? AND no_sanad = ? AND serial = ?"),
           {company, k, serial});
    c.exec(QStringLiteral("DELETE FROM stock_book_radif WHERE company = ? AND no_sanad = ? AND serial = ?"),
           {company, k, serial});
    const bool found = c.exec_count(QStringLiteral("DELETE FROM stock_book WHERE company = ? AND no_sanad = ? "
                                                   "AND serial = ?"),
                                    {company, k, serial}) > 0;
    if (found && !lines.empty()) update_tables_status(c, QStringLiteral("stock_part"), company);
    return found;
}

}  // namespace stock
