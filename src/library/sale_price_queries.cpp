#include "library/sale_price_queries.h"

#include "library/jalali_calendar.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

#include <QHash>
#include <algorithm>
#include <QSqlQuery>
#include <optional>

namespace {

bool empty_date(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date || d.trimmed() == QLatin1String("/  /");
}

// A stored price exactly (0 when the column holds no number).
core::quantity price_cell(const QVariant& v) {
    return core::quantity::from_db(v).value_or(core::quantity());
}

}  // namespace

core::money priced_amount(core::quantity fee, core::quantity q) {
    qint64 rials = 0;
    return core::detail::divide_rounded(__int128(fee.units()) * q.units(),
                                        __int128(core::quantity::one) * core::quantity::one, core::rounding::half_even,
                                        rials)
               ? core::money::from_rials(rials)
               : core::money();
}

core::money percent_of_amount(core::money amount, core::rate percent) {
    return amount.percent(percent, core::rounding::half_even).value_or(core::money());
}

namespace {

// The distinct item codes of the lines, in the order of the lines.
QStringList distinct_items(const std::vector<sale_line_query>& lines) {
    QStringList seen;
    for (const sale_line_query& l : lines)
        if (!seen.contains(l.item)) seen << l.item;
    return seen;
}

// A stored text as SQL compares it: null stays apart from the empty text.
struct text_cell {
    bool null = true;
    QString v;
};
text_cell cell(const QVariant& v) {
    return v.isNull() ? text_cell{} : text_cell{false, v.toString()};
}

// One announcement row read for the lines of a document.
struct announced_row {
    QString part;
    text_cell person, person_sale, date, date1, date2;
    QVariant serial;
    QVariant quantity1, quantity2, money1, money2;
    QVariant fee, darsad;
};

// What one reading gives for the lines of a document: the price announcement rows, the
// discount announcement rows and the items' own prices, as asked.
struct read_result {
    std::vector<announced_row> prices, discounts;
    QHash<QString, core::quantity> base_prices;
};

enum read_what { read_prices = 1, read_discounts = 2 };

// What the text of a document's reading depends on besides the tables read: the count of its
// distinct items and, for the buyer, the agent and the date, whether all lines share one and
// whether that one is empty.
enum shared_value { differs = 0, shared_empty = 1, shared_given = 2 };

struct reading_shape {
    int what = 0;
    int items = 0;
    shared_value customer = differs, agent = differs, date = differs;

    quint64 key() const {
        return quint64(what) | quint64(customer) << 2 | quint64(agent) << 4 | quint64(date) << 6 | quint64(items) << 8;
    }
};

// The statement of a reading of that shape: the price announcement rows of the lines' items with
// the items' own prices, and/or the discount announcement rows, in one statement. Its `?` take
// the values read_rows binds, in their order.
QString reading_text(const db::dialect& d, const reading_shape& s) {
    const db::quoter q(d);
    QStringList mark_list;
    for (int i = 0; i < s.items; ++i) mark_list << QStringLiteral("?");
    const QString marks = mark_list.join(QStringLiteral(", "));
    QStringList parts;
    // The discount columns the price rows lack: typed, so that the branches of the union agree
    // on PostgreSQL (two untyped nulls would make a text column).
    const QString no_number = QStringLiteral("CAST(NULL AS numeric)");
    auto head = [&](int kind, const char* table, bool discount) {
        QString sql = db::named(d,
                                u"SELECT %1 AS k, {part}, {person}, {person_sale}, {date}, {serial}, {quantity1}, "
                                u"{quantity2}, {date1}, {date2}")
                          .arg(QString::number(kind));
        sql += discount ? QStringLiteral(", %1, %2, %3, %4").arg(q("fee"), q("money1"), q("money2"), q("darsad"))
                        : QStringLiteral(", %1, %2, %2, %2").arg(q("fee"), no_number);
        sql += db::named(d, u" FROM %1 WHERE {batel} = 0 AND {company} = ? AND {part} IN (%2)").arg(q(table), marks);
        return sql;
    };
    if (s.what & read_prices) {
        QString sql = head(0, "sale_price", false);
        if (s.customer == shared_given) sql += QStringLiteral(" AND %1 = ?").arg(q("person"));
        if (s.agent == shared_given) sql += QStringLiteral(" AND %1 = ?").arg(q("person_sale"));
        if (s.date == shared_given) sql += QStringLiteral(" AND %1 <= ? AND %2 >= ?").arg(q("date1"), q("date2"));
        parts << sql;
        // The items' own prices, for the lines no announcement prices.
        parts << db::named(d,
                           u"SELECT 1, {number}, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, {price}, %2, %2, %2"
                           u" FROM {stock_part} WHERE {company} = ? AND {number} IN (%1)")
                     .arg(marks, no_number);
    }
    if (s.what & read_discounts) {
        QString sql = head(2, "sale_takhfif", true);
        if (s.customer != differs) sql += QStringLiteral(" AND (%1 = ? OR coalesce(%1, '') = '')").arg(q("person"));
        if (s.agent != differs) sql += QStringLiteral(" AND (%1 = ? OR coalesce(%1, '') = '')").arg(q("person_sale"));
        if (s.date != differs)
            sql += QStringLiteral(" AND coalesce(%1, '') <= ?"
                                  " AND (CASE WHEN trim(coalesce(%2, '')) IN ('', '/  /') THEN '9999/99/99' ELSE %2 END)"
                                  " >= ?")
                       .arg(q("date1"), q("date2"));
        parts << sql;
    }
    return parts.join(QStringLiteral(" UNION ALL "));
}

// The text of a reading of that shape, made once per shape and thread: a screen that prices one
// line after another reads with the same few texts again and again.
QString reading_text_of(const db::dialect& d, const reading_shape& s) {
    thread_local QHash<quint64, QString> kept[2];  // by back-end
    QHash<quint64, QString>& texts = kept[d.kind() == db::backend::sqlite ? 0 : 1];
    // A document of very many items makes a text of its own; the kept texts stay few.
    if (texts.size() >= 256) texts.clear();
    auto it = texts.find(s.key());
    if (it == texts.end()) it = texts.insert(s.key(), reading_text(d, s));
    return *it;
}

// The announcement rows of the lines' items from the price table (with the items' own prices)
// and/or the discount table, all in one statement: a document's look-up is one round trip, and
// the statement's text depends only on the count of its items and on which conditions the lines
// share, so the connection's kept statement serves it again without a new prepare.
read_result read_rows(db::connection& c, int company, int what, const std::vector<sale_line_query>& lines) {
    const QStringList items = distinct_items(lines);
    // The lines of one document share its date, buyer and agent: those conditions narrow the
    // rows read already (the choice among them is made below, line by line, all the same).
    auto common = [&lines](QString sale_line_query::*field) -> std::optional<QString> {
        const QString first = (lines.front().*field).trimmed();
        for (const sale_line_query& l : lines)
            if ((l.*field).trimmed() != first) return std::nullopt;
        return first;
    };
    const auto customer = common(&sale_line_query::customer), agent = common(&sale_line_query::agent);
    const bool same_date = std::all_of(lines.begin(), lines.end(),
                                       [&lines](const sale_line_query& l) { return l.date == lines.front().date; });
    auto shared = [](const std::optional<QString>& v, bool empty) {
        return !v ? differs : empty ? shared_empty : shared_given;
    };
    reading_shape shape;
    shape.what = what;
    shape.items = int(items.size());
    shape.customer = shared(customer, customer && customer->isEmpty());
    shape.agent = shared(agent, agent && agent->isEmpty());
    shape.date = !same_date ? differs : empty_date(lines.front().date) ? shared_empty : shared_given;
    // The values in the order of the text's marks.
    db::binds b;
    auto company_and_items = [&] {
        b.push_back(company);
        for (const QString& item : items) b.push_back(item);
    };
    if (what & read_prices) {
        company_and_items();
        if (shape.customer == shared_given) b.push_back(*customer);
        if (shape.agent == shared_given) b.push_back(*agent);
        if (shape.date == shared_given) {
            b.push_back(lines.front().date);
            b.push_back(lines.front().date);
        }
        company_and_items();
    }
    if (what & read_discounts) {
        company_and_items();
        if (shape.customer != differs) b.push_back(*customer);
        if (shape.agent != differs) b.push_back(*agent);
        if (shape.date != differs) {
            b.push_back(lines.front().date);
            b.push_back(lines.front().date);
        }
    }
    // Read through the connection's kept statements (prepared once per text); the values read
    // are moved into the announcement rows, not copied.
    std::vector<QVector<QVariant>> rows = c.query(reading_text_of(c.sql(), shape), b).take_rows();
    read_result out;
    std::size_t prices = 0, discounts = 0;
    for (const QVector<QVariant>& row : rows) {
        const int kind = row[0].toInt();
        prices += kind == 0 ? 1 : 0;
        discounts += kind == 2 ? 1 : 0;
    }
    out.prices.reserve(prices);
    out.discounts.reserve(discounts);
    for (QVector<QVariant>& row : rows) {
        const int kind = row[0].toInt();
        if (kind == 1) {
            const QString number = row[1].toString();
            if (!out.base_prices.contains(number)) out.base_prices.insert(number, price_cell(row[10]));
            continue;
        }
        announced_row a;
        a.part = row[1].toString();
        a.person = cell(row[2]);
        a.person_sale = cell(row[3]);
        a.date = cell(row[4]);
        a.serial = std::move(row[5]);
        a.quantity1 = std::move(row[6]);
        a.quantity2 = std::move(row[7]);
        a.date1 = cell(row[8]);
        a.date2 = cell(row[9]);
        a.fee = std::move(row[10]);
        a.money1 = std::move(row[11]);
        a.money2 = std::move(row[12]);
        a.darsad = std::move(row[13]);
        (kind == 0 ? out.prices : out.discounts).push_back(std::move(a));
    }
    return out;
}

// The order of the candidates: person, agent, announcement date and serial, each descending
// (a null text counts as the empty text; a null serial as the lowest).
bool ranks_before(const announced_row& a, const announced_row& b) {
    if (int k = a.person.v.compare(b.person.v); k != 0) return k > 0;
    if (int k = a.person_sale.v.compare(b.person_sale.v); k != 0) return k > 0;
    if (int k = a.date.v.compare(b.date.v); k != 0) return k > 0;
    if (a.serial.isNull() != b.serial.isNull()) return b.serial.isNull();
    return a.serial.toLongLong() > b.serial.toLongLong();
}

// A stored number as an exact quantity; nullopt for null.
std::optional<core::quantity> number(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return core::quantity::from_db(v);
}

core::quantity number_or_zero(const QVariant& v) {
    return number(v).value_or(core::quantity());
}

core::quantity whole_rials(core::money m) {
    return core::quantity::from_whole(m.rials()).value_or(core::quantity());
}

// The best candidate of `rows` for the line, or nullptr.
template <class Match>
const announced_row* best(const std::vector<announced_row>& rows, const sale_line_query& line, Match matches) {
    const announced_row* found = nullptr;
    for (const announced_row& r : rows) {
        if (r.part != line.item || !matches(r)) continue;
        if (!found || ranks_before(r, *found)) found = &r;
    }
    return found;
}

// The announced or own price of one line among the rows read.
core::quantity price_of(const read_result& read, const sale_line_query& line) {
    const QString customer = line.customer.trimmed(), agent = line.agent.trimmed();
    const bool dated = !empty_date(line.date);
    const announced_row* r = best(read.prices, line, [&](const announced_row& a) {
        // A customer or agent given must be the row's own: rows for all do not qualify.
        if (!customer.isEmpty() && (a.person.null || a.person.v != customer)) return false;
        if (!agent.isEmpty() && (a.person_sale.null || a.person_sale.v != agent)) return false;
        if (!line.quantity.is_zero()) {
            const auto q1 = number(a.quantity1), q2 = number(a.quantity2);
            if (!q1 || !q2 || *q1 > line.quantity || *q2 < line.quantity) return false;
        }
        if (dated && (a.date1.null || a.date2.null || a.date1.v > line.date || a.date2.v < line.date)) return false;
        return true;
    });
    core::quantity out;
    if (r) out = price_cell(r->fee);
    // No announced price (or one of 0): the item's own price.
    if (out.is_zero()) out = read.base_prices.value(line.item);
    return out;
}

// The company discount of one line among the rows read.
core::money discount_of(const read_result& read, const sale_line_query& line) {
    const QString customer = line.customer.trimmed(), agent = line.agent.trimmed();
    const core::quantity amount = whole_rials(line.line_amount);
    const announced_row* r = best(read.discounts, line, [&](const announced_row& a) {
        // The row's agent and buyer are the line's own or empty (for all).
        if (!a.person_sale.v.isEmpty() && a.person_sale.v != agent) return false;
        if (!a.person.v.isEmpty() && a.person.v != customer) return false;
        // A window's upper end of 0 is open; the lower end of a null is 0.
        const core::quantity q2 = number_or_zero(a.quantity2), m2 = number_or_zero(a.money2);
        if (number_or_zero(a.quantity1) > line.quantity) return false;
        if (!q2.is_zero() && q2 < line.quantity) return false;
        if (number_or_zero(a.money1) > amount) return false;
        if (!m2.is_zero() && m2 < amount) return false;
        // Dates: an empty start is the lowest, an empty end is open.
        if (a.date1.v > line.date) return false;
        const QString end = a.date2.v.trimmed();
        if (!(end.isEmpty() || end == QLatin1String("/  /")) && a.date2.v < line.date) return false;
        return true;
    });
    if (!r) return {};
    // The amount per unit keeps its decimals (numeric(15,2)), and quantity × amount is not rounded
    // as a computed amount: the line's discount cell shows it and the save stores it in whole
    // rials, halves away from zero, which is what is given here.
    const core::quantity fee = number_or_zero(r->fee);
    if (!fee.is_zero()) {
        qint64 rials = 0;
        if (core::detail::divide_rounded(__int128(fee.units()) * line.quantity.units(),
                                         __int128(core::quantity::one) * core::quantity::one, core::rounding::half_away,
                                         rials))
            return core::money::from_rials(rials);
        return {};
    }
    const core::rate percent = core::rate::from_db(r->darsad).value_or(core::rate());
    return percent_of_amount(line.line_amount, percent);
}

}  // namespace

std::vector<core::quantity> lookup_sale_prices(db::connection& c, int company,
                                               const std::vector<sale_line_query>& lines) {
    std::vector<core::quantity> out(lines.size());
    if (lines.empty()) return out;
    const read_result read = read_rows(c, company, read_prices, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) out[i] = price_of(read, lines[i]);
    return out;
}

std::vector<core::money> lookup_discounts(db::connection& c, int company, const std::vector<sale_line_query>& lines) {
    std::vector<core::money> out(lines.size());
    if (lines.empty()) return out;
    const read_result read = read_rows(c, company, read_discounts, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) out[i] = discount_of(read, lines[i]);
    return out;
}

std::vector<priced_line> lookup_priced_lines(db::connection& c, int company, const std::vector<sale_line_query>& lines) {
    std::vector<priced_line> out(lines.size());
    if (lines.empty()) return out;
    const read_result read = read_rows(c, company, read_prices | read_discounts, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        sale_line_query line = lines[i];
        out[i].fee = price_of(read, line);
        line.line_amount = priced_amount(out[i].fee, line.quantity);
        out[i].discount = discount_of(read, line);
    }
    return out;
}

core::quantity lookup_sale_price(db::connection& c, int company, const sale_line_query& line) {
    return lookup_sale_prices(c, company, {line}).front();
}

core::money lookup_discount(db::connection& c, int company, const sale_line_query& line) {
    return lookup_discounts(c, company, {line}).front();
}

core::quantity lookup_sale_price(const sale_line_query& line) {
    session_state& s = current_session();
    return s.conn ? lookup_sale_price(*s.conn, s.company, line) : core::quantity();
}

core::money lookup_discount(const sale_line_query& line) {
    session_state& s = current_session();
    return s.conn ? lookup_discount(*s.conn, s.company, line) : core::money();
}
