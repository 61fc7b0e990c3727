#include "reports/doc_summary_query.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_parts.h"
#include "platform/db/sql_text.h"
#include "reports/book_input.h"

using namespace Qt::StringLiterals;

namespace reports {

report_filter sale_summary_condition(const summary_filters& f, int company) {
    report_filter r({u"s.person"_s, u"s.person_sale"_s, u"s.stock"_s, u"s.batel"_s, u"s.sum_arzesh"_s, u"s.rasmi"_s,
                     u"s.taxid"_s, u"s.tasviyeh"_s, u"s.inp"_s, u"s.inty"_s, u"s.date"_s});
    using op = report_filter::op;
    for (const auto& [date, box] : {std::pair{f.date_from, u"mdate1"_s}, std::pair{f.date_to, u"mdate2"_s}}) {
        const QString message = jalali_date_error(date);
        if (!message.isEmpty()) throw refusal(message, box);
    }
    r.add_fixed(u"s.final = 1 AND s.company = ?"_s, {company});
    r.add(u"s.date"_s, op::ge, f.date_from);
    r.add(u"s.date"_s, op::le, f.date_to);
    if (!f.person.trimmed().isEmpty()) r.add(u"s.person"_s, op::eq, f.person.trimmed());
    if (!f.agent.trimmed().isEmpty()) r.add(u"s.person_sale"_s, op::eq, f.agent.trimmed());
    if (!f.stock.trimmed().isEmpty()) r.add(u"s.stock"_s, op::eq, f.stock.trimmed());
    r.add_mark(u"s.batel"_s, f.batel ? 1 : 0);
    const bool sale = f.side == report_side::sale;
    r.add_fixed(f.returns ? (sale ? u"s.no_sanad IN (5, 7)"_s : u"s.no_sanad IN (6, 8)"_s)
                          : (sale ? u"s.no_sanad = 1"_s : u"s.no_sanad = 2"_s));
    if (f.with_arzesh) r.add(u"s.sum_arzesh"_s, op::ne, 0);
    if (f.without_arzesh) r.add(u"s.sum_arzesh"_s, op::eq, 0);
    if (f.rasmi) r.add(u"s.rasmi"_s, op::eq, 1);
    if (f.not_rasmi) r.add(u"s.rasmi"_s, op::eq, 0);
    if (f.with_tax) r.add_fixed(u"s.taxid <> ''"_s);
    if (f.without_tax) r.add_fixed(u"s.taxid = ''"_s);
    if (!f.tasviyeh.isEmpty()) r.add(u"s.tasviyeh"_s, op::eq, f.tasviyeh);
    if (!f.taxid.trimmed().isEmpty()) r.add(u"s.taxid"_s, op::eq, f.taxid.trimmed());
    if (!f.inp.isEmpty()) r.add(u"s.inp"_s, op::eq, f.inp);
    if (!f.inty.isEmpty()) r.add(u"s.inty"_s, op::eq, f.inty);
    return r;
}

namespace {

// The amounts of the grid, in the order of summary_totals.
const char* const amount_columns[] = {"sum_amount_f", "sum_sayer", "sum_arzesh", "sum_takhfif_s", "sum_takhfif",
                                      "sum_amount"};

// Negates a decimal text (the returns' totals).
QString negated(const QString& text) {
    if (text == u"0"_s) return text;
    return text.startsWith(u'-') ? text.mid(1) : u"-"_s + text;
}

// The six amounts of summary rows added up, in the order of summary_totals; a row holds them
// in its columns `at`.
struct amount_sums {
    core::exact_total sums[6];
    void add(const QVector<QVariant>& row, const int (&at)[6]) {
        for (int k = 0; k < 6; ++k) sums[k].add(row[at[k]]);
    }
    amount_sums& operator+=(const amount_sums& o) {
        for (int k = 0; k < 6; ++k) sums[k] += o.sums[k];
        return *this;
    }
    summary_totals totals(bool returns) const {
        QString out[6];
        for (int k = 0; k < 6; ++k) out[k] = returns ? negated(sums[k].decimal_text()) : sums[k].decimal_text();
        return {out[0], out[1], out[2], out[3], out[4], out[5]};
    }
};

// `names` with texts of their own: rows filled on several threads at once would otherwise all
// count their uses of the few warehouse and centre names on one shared counter.
QHash<QString, QVariant> own_copy(const QHash<QString, QVariant>& names) {
    QHash<QString, QVariant> out;
    out.reserve(names.size());
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QVariant& v = it.value();
        if (v.typeId() == QMetaType::QString && !v.isNull()) {
            const QString& text = *static_cast<const QString*>(v.constData());
            out.insert(it.key(), QString(text.constData(), text.size()));
        } else {
            out.insert(it.key(), v);
        }
    }
    return out;
}

// The most parts a long period's summary is read in at once (see run_sale_summary).
constexpr int summary_parts = 4;

// A period of more than some weeks within one year, or of two years.
bool long_period(const summary_filters& f) {
    constexpr int least_days = 28;
    QString from = f.date_from, to = f.date_to;
    if (from.trimmed().size() != 10 || to.trimmed().size() != 10) return false;
    if (from.left(4) != to.left(4)) return from < to;
    return days_between_jalali(from, to) >= least_days;
}

}  // namespace

summary_result run_sale_summary(db::connection& c, int company, const summary_filters& f) {
    const report_filter where = sale_summary_condition(f, company);
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // Names show as they are stored, an absent one as the empty text.
    auto text = [&](const QString& alias, const QString& n) { return u"COALESCE(%1.%2, '')"_s.arg(alias, q(n)); };
    // The documents alone, in one statement: a summary of a year lists every invoice, and
    // joining four look-up tables row by row costs more than reading the documents. The names
    // of the buyers, agents, warehouses and centres are read once each and put beside the rows.
    // Every column of the document, in the table's order, then the names worked out here. Each
    // name stands once: no column of the table takes the name of one worked out here. The
    // purchase side names the seller, agent and warehouse alone.
    const bool sale = f.side == report_side::sale;
    QStringList named_columns = {u"person_name"_s, u"person_sale_name"_s, u"stock_name"_s};
    if (sale)
        named_columns << u"center_name"_s << u"ostan"_s << u"city"_s << u"address"_s << u"economy"_s
                      << u"shenaseh"_s;
    QSet<QString> taken(named_columns.begin(), named_columns.end());
    QStringList columns, select;
    for (const QString& n : d.columns(c, u"sale_book"_s))
        if (!taken.contains(n)) {
            taken.insert(n);
            columns << n;
            select << u"s."_s + q(n);
        }
    auto at = [&](const QString& n) {
        const auto i = columns.indexOf(n);
        if (i < 0) throw std::runtime_error("sale_book has no column " + n.toStdString());
        return int(i);
    };
    int amounts_at[6];
    for (int k = 0; k < 6; ++k) amounts_at[k] = at(QString::fromLatin1(amount_columns[k]));
    const int serial_at = at(u"serial"_s), person = at(u"person"_s), agent = at(u"person_sale"_s),
              stock = at(u"stock"_s), center = at(u"center"_s);
    columns << named_columns;
    // The names are not read: each row is read with room for them, and they are added below.
    const int names = int(named_columns.size());
    // A code as read: a text (or, where the column holds another kind of value, its text).
    auto code = [](const QVariant& v) {
        return v.typeId() == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : v.toString();
    };

    // The persons the documents name, as buyer or as agent: a few are read by their codes, in
    // batches; many are read with the company's whole list in one statement, which costs less
    // than looking each one up.
    const QString named = db::named(
        d,
        u"SELECT f.{serial}, COALESCE(f.{family}, '') || ' ' || COALESCE(f.{name}, '') || ' ' || "
        u"COALESCE(f.{laghab}, ''), COALESCE(f.{ostan}, ''), COALESCE(f.{city}, ''), COALESCE(f.{address}, ''), "
        u"COALESCE(f.{economy}, ''), COALESCE(f.{shenaseh}, '') FROM {file_person} f WHERE f.{company} = ?");
    auto names_sql = [&](const QString& table, const QString& key, const QString& name) {
        return u"SELECT %1, %2 FROM %3 WHERE %4 = ?"_s.arg(q(key), text(table, name), q(table), q(u"company"_s));
    };
    const QString stocks_sql = names_sql(u"stock_stock"_s, u"serial"_s, u"name"_s);
    const QString centres_sql = names_sql(u"center"_s, u"center_code"_s, u"center_name"_s);
    // From a server, a summary of the invoices of more than some weeks, of every buyer and agent,
    // reads the company's persons, warehouses and centres in the round trip of its documents,
    // which the server then reads while the program makes the documents' rows: such a summary
    // names more persons than are worth looking up by their codes, but for a company of few. The
    // list read so is only used as it would have been read after the documents (below). A
    // database read in the program's own process gains nothing by parts (they would be read one
    // after another) and reads the period in one statement.
    std::optional<db::row_set> early_persons, early_stocks, early_centres;
    // Read in the order of the summary index (kind, then date), which the database reads the
    // rows from without a sort, and put in serial order here: the database would sort whole rows
    // of every column, the program sorts their serials. The order asked for also makes
    // PostgreSQL's planner take the index rather than read the whole table.
    std::vector<QVector<QVariant>> rows;
    {
        const QString sql = db::named(d, u"SELECT %1 FROM {sale_book} s WHERE %2%3 ORDER BY s.{no_sanad}, s.{date}")
                                .arg(select.join(u", "_s), where.where(d));
        std::vector<QVector<QVariant>> read;
        if (d.reads_on_server() && long_period(f) && !f.returns && f.person.trimmed().isEmpty() &&
            f.agent.trimmed().isEmpty()) {
            // The period's documents are asked as a few reads of consecutive parts of it, in date
            // order, one after another in the round trip: the rows of each part are made as soon
            // as it has come, while the server sends the next, instead of all of them after the
            // last one has come. Together the parts are the whole period in its order.
            const QStringList bounds = month_starts_between(f.date_from, f.date_to, summary_parts);
            const QString date = db::named(d, u"s.{date}");
            db::reads reads;
            for (qsizetype k = 0; k <= bounds.size(); ++k) {
                QString part;
                db::binds values = where.values();
                if (k > 0) {
                    part += u" AND %1 >= ?"_s.arg(date);
                    values.push_back(bounds[k - 1]);
                }
                if (k < bounds.size()) {
                    part += u" AND %1 < ?"_s.arg(date);
                    values.push_back(bounds[k]);
                }
                reads.push_back({sql.arg(part), std::move(values)});
            }
            const size_t parts = reads.size();
            // The server spends most of a part's time writing its rows out as texts, one statement
            // after another on a connection: each part past the first is read on a connection of
            // its own while the first one and the names are read, in the same snapshot of the
            // database (query_beside), instead of after them. A period of one part reads it alone,
            // where opening a connection would cost more than it saves.
            std::vector<db::reads> lists;
            for (auto& part : reads) lists.push_back({std::move(part)});
            lists.front().push_back({named, {company}});
            lists.front().push_back({stocks_sql, {company}});
            lists.front().push_back({centres_sql, {company}});
            std::vector<db::row_set> got =
                lists.size() == 1 ? c.query_all(lists.front(), names) : db::query_beside(c, lists, names);
            // The parts first, in their order, then the names (read after the first part).
            std::rotate(got.begin() + 1, got.begin() + 4, got.end());
            for (size_t k = 0; k < parts; ++k) {
                std::vector<QVector<QVariant>> taken = got[k].take_rows();
                if (read.empty()) {
                    read = std::move(taken);
                } else {
                    read.insert(read.end(), std::make_move_iterator(taken.begin()),
                                std::make_move_iterator(taken.end()));
                }
            }
            early_persons = std::move(got[parts]);
            early_stocks = std::move(got[parts + 1]);
            early_centres = std::move(got[parts + 2]);
        } else {
            read = c.query(sql.arg(QString()), where.values(), names).take_rows();
        }
        std::vector<std::pair<qint64, int>> order;
        order.reserve(read.size());
        for (size_t i = 0; i < read.size(); ++i) order.emplace_back(read[i][serial_at].toLongLong(), int(i));
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        rows.reserve(order.size());
        for (const auto& [serial, i] : order) rows.push_back(std::move(read[size_t(i)]));
    }
    // The persons named as buyer or agent, while they are few enough to be read by their codes;
    // past that the company's whole list is read, and the codes are no longer gathered.
    constexpr int batch = 200;
    QSet<QString> codes;
    bool whole_list = false;
    for (size_t i = 0; i < rows.size() && !whole_list; ++i) {
        for (const int k : {person, agent}) {
            const QString named_code = code(rows[i][k]);
            if (!named_code.isEmpty()) codes.insert(named_code);
        }
        whole_list = codes.size() > 5 * batch;
    }

    struct person_row {
        QVariant name, ostan, city, address, economy, shenaseh;
    };
    QHash<QString, person_row> persons;
    auto keep_persons = [&](const QString& sql, const db::binds& values) {
        const db::row_set p = early_persons && sql == named ? std::move(*early_persons) : c.query(sql, values);
        persons.reserve(persons.size() + p.record_count());
        for (int i = 0; i < p.record_count(); ++i) {
            const QVector<QVariant>& r = p.row_at(i);
            persons.insert(r[0].toString(), {r[1], r[2], r[3], r[4], r[5], r[6]});
        }
    };
    if (whole_list) {
        keep_persons(named, {company});
    } else {
        const QStringList wanted(codes.begin(), codes.end());
        for (int from = 0; from < wanted.size(); from += batch) {
            const int n = int(std::min<qsizetype>(batch, wanted.size() - from));
            db::binds values = {company};
            for (int k = 0; k < n; ++k) values.push_back(wanted[from + k]);
            keep_persons(named + u" AND f.%1 IN (%2)"_s.arg(q(u"serial"_s), QStringList(n, u"?"_s).join(u", "_s)),
                         values);
        }
    }
    auto names_of = [&](const QString& sql, std::optional<db::row_set>& early) {
        QHash<QString, QVariant> out;
        if (rows.empty()) return out;
        const db::row_set r = early ? std::move(*early) : c.query(sql, {company});
        for (int i = 0; i < r.record_count(); ++i) out.insert(r.text_at(i, 0), r.value_at(i, 1));
        return out;
    };
    const QHash<QString, QVariant> stocks = names_of(stocks_sql, early_stocks);
    // The purchase summary names no centre.
    const QHash<QString, QVariant> centres = sale ? names_of(centres_sql, early_centres) : QHash<QString, QVariant>();

    // A document whose buyer, agent, warehouse or centre has no row is still listed, with
    // empty names. The totals are added up here, while each row is at hand. The rows are filled
    // in parts at once: each part only reads the names and writes its own rows, and adds up its
    // own totals (exact, so the order of adding them changes nothing).
    const QVariant empty = QString();
    const person_row nobody{empty, empty, empty, empty, empty, empty};
    amount_sums sums;
    std::mutex sums_lock;
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(columns.size()), [&](qsizetype from, qsizetype to) {
        amount_sums part;
        const QHash<QString, QVariant> stocks_here = own_copy(stocks), centres_here = own_copy(centres);
        for (qsizetype i = from; i < to; ++i) {
            QVector<QVariant>& r = rows[size_t(i)];
            const QVector<QVariant>& read = r;
            part.add(read, amounts_at);
            const auto b = persons.constFind(code(read[person]));
            const person_row& buyer = b == persons.cend() ? nobody : *b;
            const auto a = persons.constFind(code(read[agent]));
            const auto s = stocks_here.constFind(code(read[stock]));
            const auto z = centres_here.constFind(code(read[center]));
            r.append(buyer.name);
            r.append(a == persons.cend() ? empty : a->name);
            r.append(s == stocks_here.cend() ? empty : *s);
            if (!sale) continue;
            const QVariant named_here[] = {z == centres_here.cend() ? empty : *z,
                                           buyer.ostan,
                                           buyer.city,
                                           buyer.address,
                                           buyer.economy,
                                           buyer.shenaseh};
            for (const QVariant& v : named_here) r.append(v);
        }
        const std::lock_guard lock(sums_lock);
        sums += part;
    });
    return {db::row_set(columns, std::move(rows)), sums.totals(f.returns)};
}

db::row_set document_additions(db::connection& c, int company, qint64 serial, const QList<int>& kinds) {
    const db::dialect& d = c.sql();
    db::binds values{serial};
    for (int kind : kinds) values.push_back(kind);
    values.push_back(company);
    return c.query(db::named(d,
                             u"SELECT m.{amount}, k.{name}, k.{serial}, m.{tik} FROM {sale_sanad_add_menus} m JOIN "
                             u"{sale_add_menus} k ON k.{serial} = m.{serial} AND k.{company} = m.{company} "
                             u"WHERE m.{factor} = ? AND m.{no_sanad} IN (%1) AND m.{company} = ? ORDER BY k.{serial}"_s
                                 .arg(QStringList(int(kinds.size()), u"?"_s).join(u", "_s))),
                   values);
}

order_fault check_order(const db::row_set& rows, int from, order_check kind) {
    order_fault out;
    const int start = from < 0 ? 0 : from;
    for (int i = start + 1; i < rows.record_count(); ++i) {
        bool fault = false;
        switch (kind) {
            case order_check::serial:
                fault = rows.value_at(i, u"serial"_s).toLongLong() != rows.value_at(i - 1, u"serial"_s).toLongLong() + 1;
                break;
            case order_check::date:
                fault = rows.text_at(i, u"date"_s) < rows.text_at(i - 1, u"date"_s);
                break;
            case order_check::factor:
                fault = leading_number(rows.text_at(i, u"factor"_s)) !=
                        leading_number(rows.text_at(i - 1, u"factor"_s)) + 1;
                break;
        }
        if (!fault) continue;
        out.row = i;
        const QString serial = rows.text_at(i, u"serial"_s);
        switch (kind) {
            case order_check::serial:
                out.message = u" لطفا شماره سند "_s + serial + u" با شماره سند قبل آن كنترل گردد "_s;
                break;
            case order_check::date:
                out.message = u" لطفا تاريخ سند "_s + serial + u" با تاريخ سند قبل آن كنترل گردد "_s;
                break;
            case order_check::factor:
                out.message = u" لطفا شماره فاكتور "_s + rows.text_at(i, u"factor"_s) +
                              u" با شماره فاكتور قبل آن كنترل گردد "_s;
                break;
        }
        return out;
    }
    out.message = kind == order_check::date ? u" مشكلي از نظر ترتيب تاريخ در محدوده انتخاب شده وجود ندارد  "_s
                                            : u" مشكلي از نظر ترتيب سند در محدوده انتخاب شده وجود ندارد  "_s;
    return out;
}

}  // namespace reports
