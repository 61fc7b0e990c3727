/*
 * Reads, replaces and evaluates target sets, the `bojeh_stock` rows with no_sanad = 3. The queries
 * that select or delete a set take their filter from key_where, which appends its values to binds
 * that already start with the company. save_targets deletes the set and inserts the counted lines
 * again, while target_control reads the set and the grouped invoice sums separately and joins them
 * in memory by trimmed item code. Stored figures are held as integer hundredths; figures typed
 * into cells arrive as millionths and pass through the arithmetic functions first.
 */
#include "salesmgmt/target_store.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <string>
#include <vector>

#include "library/jalali_calendar.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/parallel_read.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "reports/query/grouped_read.h"
#include "salesmgmt/announcement_store.h"

namespace salesmgmt {

namespace {

// NULL and a value that cannot be converted both give 0, so callers can add up the result without
// testing it.
hundredths h(const QVariant& v) {
    qint64 out = 0;
    if (v.isNull() || !core::detail::fixed_from_db(v, 2, core::rounding::half_even, out)) return 0;
    return out;
}

// The figure is bound as text made from the integer, so no binary floating point comes between the
// hundredths and the column.
QString decimal(hundredths v) {
    return core::detail::format_fixed(v, 2, 2, false);
}

// Never returns a null string. In SQL a comparison with NULL matches no row, so an unused key
// column has to be bound as '' both when a set is written and when it is looked up.
QString text(const QString& s) {
    const QString t = s.trimmed();
    return t.isNull() ? QStringLiteral("") : t;
}

// The five key columns equal to the key, with their values.
QString key_where(const db::dialect& d, const target_key& k, db::binds& b) {
    // The values go in the order of the placeholders in the returned text. They are appended, so
    // the caller must already have pushed the values of all placeholders that stand earlier in its
    // statement.
    b.push_back(text(k.center));
    b.push_back(text(k.person));
    b.push_back(text(k.collection));
    b.push_back(text(k.month));
    b.push_back(text(k.fasl));
    // The condition assumes the alias `b` for bojeh_stock; save_targets strips that prefix for its
    // DELETE. All five columns are compared, so a company-wide target is found by its empty
    // center, person and collection and does not pick up the rows of a narrower scope.
    return QStringLiteral("b.center = ? AND b.person = ? AND b.collection = ? AND b.%1 = ? AND b.fasl = ?")
        .arg(d.quote(QStringLiteral("month")));
}

}  // namespace

// The position is the month number less one, which month_window relies on. Names are matched
// character by character, and these are spelled with the Arabic yeh, so the same name typed with
// the Persian one is not found.
const QStringList& target_months() {
    static const QStringList m{QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
                               QStringLiteral("تير"),     QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
                               QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                               QStringLiteral("دي"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
    return m;
}

// The order matters here too: season_window uses the index to pick the first and last day from its
// two arrays.
const QStringList& target_seasons() {
    static const QStringList s{QStringLiteral("سه ماهه اول"), QStringLiteral("سه ماهه دوم"),
                               QStringLiteral("سه ماهه سوم"), QStringLiteral("سه ماهه چهارم")};
    return s;
}

// Both duplicate_target_item and save_targets ask this function, so the duplicate check looks at
// exactly the lines that would be stored. A change here changes both.
bool target_line_counts(const target_line& l) {
    return !l.part.trimmed().isEmpty() && !l.part_name.trimmed().isEmpty() && (l.quantity != 0 || l.typed_quantity);
}

std::optional<QString> duplicate_target_item(const std::vector<target_line>& lines) {
    QSet<QString> seen;
    for (const target_line& l : lines) {
        // An uncounted line, for example a code still without a quantity, neither causes a
        // duplicate nor hides one.
        if (!target_line_counts(l)) continue;
        const QString code = l.part.trimmed();
        // The later line's spelling is returned: "a1" followed by " A1 " gives "A1".
        if (seen.contains(code.toLower())) return code;
        seen.insert(code.toLower());
    }
    return std::nullopt;
}

QString duplicate_target_text(const QString& code) {
    return QStringLiteral(" کالا تکراري وارد شده است کد کالا شماره ") + code + QStringLiteral("\r\r") +
           QStringLiteral(" لطفا تصحيح کنيد ");
}

// Two factors in millionths give a product in units of 10^-12, so dividing by micro * micro yields
// the whole amount. 2.5 times 3 is 7.5, rounds to 8 and returns 800; 2.5 times 1 rounds to the
// even 2 and returns 200. The product of two 64-bit numbers fits in __int128.
std::optional<hundredths> target_amount(qint64 quantity_micros, qint64 fee_micros) {
    constexpr __int128 micro = 1000000;
    const __int128 product = __int128(quantity_micros) * fee_micros;
    // Beyond twelve nines, even before rounding, the amount is empty; so is a negative one no
    // 64-bit figure holds.
    const __int128 truncated = product / (micro * micro);
    if (truncated > 999999999999LL || truncated < -999999999999999LL) return std::nullopt;
    const __int128 whole = round_half_even(product, micro * micro);
    // Rounding can carry over the limit: 999999999999.5 passes the truncated test above and
    // becomes 1000000000000 here.
    if (whole > 999999999999LL) return std::nullopt;
    return qint64(whole) * 100;
}

// The millionths of amount and quantity cancel out, and the factor 100 leaves hundredths. An
// amount of 10 over a quantity of 3 is 333.33, so 333 is returned, a fee of 3.33. Without a
// quantity there is no fee.
std::optional<hundredths> target_fee(qint64 amount_micros, qint64 quantity_micros) {
    if (quantity_micros == 0) return std::nullopt;
    const __int128 exact = __int128(amount_micros) * 100 / quantity_micros;
    // The upper limit is 999999999999.99 in hundredths. It is tested before the rounding and again
    // after it, because a half just above the limit can still round up past it.
    if (exact > 99999999999999LL || exact < -999999999999999999LL) return std::nullopt;
    const __int128 fee = round_half_even(__int128(amount_micros) * 100, __int128(quantity_micros));
    if (fee > 99999999999999LL) return std::nullopt;
    return qint64(fee);
}

hundredths stored_hundredths(qint64 micros) {
    constexpr qint64 step = 10000;  // millionths in a hundredth
    // Division truncates toward zero and the remainder takes the sign of the number, hence the two
    // mirrored tests below. 1.005 is 1005000: whole 100, rest 5000, result 101; -1.005 gives -101.
    // Testing the rest also avoids adding a half first, which could overflow near the ends of the
    // range.
    const qint64 whole = micros / step, rest = micros % step;
    if (rest >= step / 2) return whole + 1;
    if (rest <= -step / 2) return whole - 1;
    return whole;
}

std::vector<target_line> load_targets(db::connection& c, int company, const target_key& key) {
    // The company is bound twice because the join's placeholder comes before the one in WHERE;
    // key_where then adds the five key values.
    db::binds b{company, company};
    const QString where = key_where(c.sql(), key, b);
    db::row_set r = c.query(QStringLiteral("SELECT b.part, b.quantity, b.fee, b.amount, p.name AS part_name FROM"
                                           " bojeh_stock b JOIN stock_part p ON p.number = b.part AND p.company = ?"
                                           " WHERE b.company = ? AND b.no_sanad = 3 AND %1")
                                .arg(where),
                            b);
    std::vector<target_line> out;
    // The query has no ORDER BY, so callers cannot count on any order of the lines.
    for (r.move_first(); !r.eof(); r.move_next())
        out.push_back({r.text(QStringLiteral("part")).trimmed(), r.text(QStringLiteral("part_name")).trimmed(),
                       h(r.value(QStringLiteral("quantity"))), h(r.value(QStringLiteral("fee"))),
                       h(r.value(QStringLiteral("amount")))});
    return out;
}

void save_targets(db::connection& c, int company, const rights_guard& rights, const target_key& key,
                  const std::vector<target_line>& lines, const activity_user& u) {
    // The right is checked before the transaction opens and before anything is deleted.
    rights.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    const auto& d = c.sql();
    db::transaction t(c);
    db::binds b{company};
    const QString where = key_where(d, key, b);
    // The old rows go first, whether or not new ones follow: with no counted line the set ends up
    // empty. The statement has no alias, so the `b.` prefixes are cut out of the condition; the
    // key values are bound and are not touched by that.
    c.exec(QStringLiteral("DELETE FROM bojeh_stock WHERE company = ? AND no_sanad = 3 AND %1")
               .arg(QString(where).replace(QStringLiteral("b."), QString())),
           b);
    // Prepared once and executed for each line. The ten values passed to ins.exec must keep the
    // order of the placeholders; no_sanad, projeh and the two final columns are constants in the
    // text.
    db::statement ins(c, QStringLiteral("INSERT INTO bojeh_stock (no_sanad, company, part, center, projeh, quantity,"
                                        " %1, final_final, fee, person, collection, %2, fasl, amount) VALUES (3, ?, ?,"
                                        " ?, '', ?, 0, 0, ?, ?, ?, ?, ?, ?)")
                             .arg(d.quote(QStringLiteral("final")), d.quote(QStringLiteral("month"))));
    for (const target_line& l : lines) {
        if (!target_line_counts(l)) continue;
        ins.exec({company, text(l.part), text(key.center), decimal(l.quantity), decimal(l.fee), text(key.person),
                  text(key.collection), text(key.month), text(key.fasl), decimal(l.amount)});
    }
    // Written inside the same transaction, so the activity row exists only if the replacement
    // does.
    c.exec(QStringLiteral("INSERT INTO bojeh_carbar_control (%1) VALUES (?, ?, ?, ?, ?, ?)")
               .arg(d.quote_list({QStringLiteral("datetime"), QStringLiteral("serial"), QStringLiteral("name"),
                                  QStringLiteral("amal"), QStringLiteral("attach"), QStringLiteral("company")})),
           {server_now_jalali(c), u.serial, u.name, QStringLiteral("بروزآوري"), QStringLiteral(" ثبت پيش بيني فروش "),
            company});
    t.commit();
}

db::row_set target_items(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT trim(number) AS number, trim(name) AS name FROM stock_part WHERE company = ?"
                                  " AND active = 1 ORDER BY number"),
                   {company});
}

// Each name part is wrapped in coalesce because joining text with NULL gives NULL, and one missing
// part would blank the whole name. The inner join leaves out agents without a file_person row in
// this company.
db::row_set target_agents(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT v.person, coalesce(f.family, '') || ' ' || coalesce(f.name, '') || ' ' ||"
                                  " coalesce(f.laghab, '') AS person_name FROM sale_visitor v JOIN file_person f ON"
                                  " f.serial = v.person AND f.company = ? WHERE v.company = ? ORDER BY v.person"),
                   {company, company});
}

// file_collection holds a person in each row, so a group's name can occur many times; DISTINCT
// lists it once.
db::row_set target_managers(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT DISTINCT name AS person_name FROM file_collection WHERE company = ?"
                                  " ORDER BY name"),
                   {company});
}

date_window month_window(int year, const QString& month) {
    // indexOf gives -1 for an unknown name, which becomes 0 here and leads to the window without
    // dates.
    const int m = int(target_months().indexOf(month.trimmed())) + 1;
    const QString y = QString::number(year);
    if (m <= 0) return {y + QStringLiteral("/00/00"), y + QStringLiteral("/00/00")};
    // The leading zero is needed because dates are compared as text: "7" would sort after "10".
    const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    // For 1403 and the seventh month this gives 1403/07/01 to 1403/07/30. The twelfth month also
    // ends at 30 when it has 29 days; as an upper bound for text that includes no other date.
    return {y + QLatin1Char('/') + mm + QStringLiteral("/01"),
            y + QLatin1Char('/') + mm + (m <= 6 ? QStringLiteral("/31") : QStringLiteral("/30"))};
}

date_window season_window(int year, const QString& season) {
    const int q = int(target_seasons().indexOf(season.trimmed()));
    const QString y = QString::number(year);
    if (q < 0) return {y + QStringLiteral("/00/00"), y + QStringLiteral("/00/00")};
    // Both arrays run parallel to target_seasons. Index 1 gives /04/01 to /06/31, as months 4 to 6
    // have 31 days.
    static const char* const from[] = {"/01/01", "/04/01", "/07/01", "/10/01"};
    static const char* const to[] = {"/03/31", "/06/31", "/09/30", "/12/30"};
    return {y + QLatin1String(from[q]), y + QLatin1String(to[q])};
}

QString remaining_percent(hundredths target, hundredths sold) {
    if (target == 0) return {};
    const qint64 p = round_half_even(__int128(target - sold) * 10000, __int128(target));
    return core::detail::format_fixed(p, 2, 2, false);
}

// The rows follow the target set: an item without sales appears with zeros, and sales of an item
// that has no target are read but shown nowhere.
target_control_result target_control(db::connection& c, int company, const target_key& key, target_scope scope,
                                     const date_window& window) {
    const auto& d = c.sql();
    db::binds b{company, company};
    const QString where = key_where(d, key, b);
    db::row_set targets = c.query(QStringLiteral("SELECT b.part, b.quantity, b.amount, p.name AS part_name FROM"
                                                 " bojeh_stock b JOIN stock_part p ON p.number = b.part AND p.company"
                                                 " = ? WHERE b.company = ? AND b.no_sanad = 3 AND %1 ORDER BY b.part")
                                      .arg(where),
                                  b);
    // What was sold of each item in the window and scope: the lines of the invoices that meet
    // the scope, summed per stored code by the one grouped read.
    reports::query::grouped_read sold;
    sold.from.company = company;
    sold.from.documents = QStringLiteral("sale_book");
    sold.from.lines = QStringLiteral("sale_book_radif");
    sold.from.kinds = {1};
    sold.from.from = window.from;
    sold.from.to = window.to;
    // The cancelled flag is tested as two comparisons rather than through COALESCE, whose share
    // of the invoices PostgreSQL cannot guess: it took them for a few hundred and looked up each
    // one's lines by its serial.
    QString scope_sql = QStringLiteral("s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)");
    db::binds scope_values;
    // Each case appends its condition and, in the same order, the values for its placeholders. The
    // company scope adds nothing, so all invoices that pass the base condition count.
    switch (scope) {
    case target_scope::company:
        break;
    case target_scope::centre:
        scope_sql += QStringLiteral(" AND s.center = ?");
        scope_values.push_back(text(key.center));
        break;
    case target_scope::agent:
        scope_sql += QStringLiteral(" AND s.person_sale = ?");
        scope_values.push_back(text(key.person));
        break;
    case target_scope::manager:
        scope_sql += QStringLiteral(" AND s.person_sale IN (SELECT g.person FROM file_collection g WHERE g.company = ?"
                                    " AND g.name = ?)");
        scope_values.push_back(company);
        scope_values.push_back(text(key.collection));
        break;
    }
    // A window without its last day is compared with the empty text all the same (only an empty
    // stored date passes).
    if (window.to.isEmpty()) {
        scope_sql += QStringLiteral(" AND s.%1 <= ''").arg(d.quote(QStringLiteral("date")));
    }
    sold.from.fixed = {{scope_sql, scope_values}};
    // Grouping is by the code as stored, so variants that differ in trailing blanks come back as
    // separate rows.
    sold.keys = {{QStringLiteral("sr"), QStringLiteral("part")}};
    sold.columns = {{QStringLiteral("part"), 0, -1}};
    using reports::query::figure_kind;
    // The reading loop takes the result by position: 0 is the part, 1 the quantity and 2 the
    // amount. Reordering these entries means changing that loop.
    sold.figures = {{QStringLiteral("q"), figure_kind::sum, QStringLiteral("sr.quantity"), {}},
                    {QStringLiteral("a"), figure_kind::sum, QStringLiteral("sr.amount"), {}}};
    // A month or a season is found by the invoices' dates and read as the one statement, on
    // several cores; a year up to a date is read in parts at once.
    const bool windowed = !window.from.isEmpty();
    std::optional<db::parallel_read> cores;
    if (windowed) cores.emplace(c, db::year_workers, QStringLiteral("sale_book_radif"));
    const db::row_set sums =
        reports::query::run(c, sold, windowed ? reports::query::way::statement : reports::query::way::automatic);
    // Ended right after the read, so that the merging and formatting below no longer run under it.
    cores.reset();
    // Codes stored with trailing blanks are the same item: their sums add up.
    QHash<QString, std::pair<hundredths, hundredths>> by_part;
    for (int i = 0; i < sums.record_count(); ++i) {
        // A missing entry is created as a pair of zeros. "A1" with 5.00 and "A1 " with 2.00
        // therefore end as 700 under "A1".
        auto& to = by_part[sums.value_at(i, 0).toString().trimmed()];
        to.first += h(sums.value_at(i, 1));
        to.second += h(sums.value_at(i, 2));
    }

    target_control_result out;
    std::vector<QVector<QVariant>> rows;
    for (targets.move_first(); !targets.eof(); targets.move_next()) {
        const QString part = targets.text(QStringLiteral("part")).trimmed();
        const hundredths tq = h(targets.value(QStringLiteral("quantity"))), ta = h(targets.value(QStringLiteral("amount")));
        // value() returns a pair of zeros for an item that was not sold.
        const auto s = by_part.value(part);
        auto num = [](hundredths v) { return core::detail::format_fixed(v, 2, -1, false); };
        QString pq = remaining_percent(tq, s.first), pa = remaining_percent(ta, s.second);
        // Cells are matched to the column names given to the row_set by position alone, so both
        // lists must be changed together. remaining_percent gives an empty text for a zero target,
        // which is shown as 0.
        rows.push_back({pq.isEmpty() ? QStringLiteral("0") : pq, num(tq - s.first), num(s.first), num(tq),
                        targets.text(QStringLiteral("part_name")).trimmed(), pa.isEmpty() ? QStringLiteral("0") : pa,
                        num(ta - s.second), num(s.second), num(ta), part});
        // The sums cover the listed rows only, so the sales sums can be lower than all sales in
        // the window.
        out.bojeh_quantity += tq;
        out.bojeh_amount += ta;
        out.sale_quantity += s.first;
        out.sale_amount += s.second;
    }
    out.rows = db::row_set({QStringLiteral("percent_quantity"), QStringLiteral("mandeh_quantity"),
                            QStringLiteral("sale_quantity"), QStringLiteral("bojeh_quantity"), QStringLiteral("part_name"),
                            QStringLiteral("percent_amount"), QStringLiteral("mandeh_amount"),
                            QStringLiteral("sale_amount"), QStringLiteral("bojeh_amount"), QStringLiteral("part")},
                           std::move(rows));
    return out;
}

}  // namespace salesmgmt
