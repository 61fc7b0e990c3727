#include "reports/described/place_reports/place_report_query.h"

#include <QHash>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "reports/book_input.h"
#include "reports/query/grouped_read.h"
#include "reports/query/line_list.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using op = report_filter::op;

QString key_column(line_key key) {
    switch (key) {
    case line_key::center: return u"sr.center"_s;
    case line_key::projeh: return u"sr.projeh"_s;
    case line_key::gharar: return u"sr.gharar"_s;
    }
    return {};
}

// SQLite keeps the widened line quantity (and money) as decimal text; it is compared as a number.
void add_sign(report_filter& w, quantity_sign sign) {
    if (sign == quantity_sign::positive) w.add_fixed(u"CAST(sr.quantity AS NUMERIC) > 0"_s);
    if (sign == quantity_sign::negative) w.add_fixed(u"CAST(sr.quantity AS NUMERIC) < 0"_s);
}

// A person's shown name: family, name and title joined by blanks.
QString person_name_sql(const db::dialect& d, const QString& alias) {
    auto part = [&](const QString& n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, d.quote(n)); };
    return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(part(u"family"_s), part(u"name"_s), part(u"laghab"_s));
}

// The final, uncancelled documents of the line condition, and the same with the final flag out of
// every index's reach (see place_lines).
const QString final_documents = u"(s.batel = 0 OR s.batel IS NULL) AND s.no_sanad IN (?, ?) AND s.final = 1"_s;
QString walked_documents(const db::dialect& d) {
    return u"(s.batel = 0 OR s.batel IS NULL) AND s.no_sanad IN (?, ?) AND %1 = 1"_s.arg(d.unindexed(u"s.final"_s));
}

QString exact(const QVariant& v) {
    core::exact_total t;
    t.add(v);
    return t.decimal_text();
}

}  // namespace

place_condition place_line_condition(const place_filters& f, line_key key, const QString& key_value) {
    const bool sale = f.side == report_side::sale;
    const QStringList columns{u"sr.date"_s, u"sr.center"_s, u"sr.projeh"_s, u"sr.gharar"_s};
    place_condition w(columns);
    w.lines = report_filter(columns);
    // Each clause goes into the whole condition and into its part over the lines or the items.
    auto of_lines = [&w](const auto& add) {
        add(w);
        add(w.lines);
    };
    auto of_items = [&w](const auto& add) {
        add(w);
        add(w.items);
    };
    of_lines([&](report_filter& r) { r.add_fixed(final_documents, {sale ? 1 : 2, sale ? 7 : 8}); });
    of_lines([&](report_filter& r) { r.add(u"sr.date"_s, op::ge, f.from); });
    of_lines([&](report_filter& r) { r.add(u"sr.date"_s, op::le, f.to); });
    if (!f.tabag.trimmed().isEmpty())
        of_items([&](report_filter& r) { r.add_fixed(u"TRIM(t.tabag) = ?"_s, {f.tabag.trimmed()}); });
    if (!f.group.trimmed().isEmpty())
        of_items([&](report_filter& r) { r.add_fixed(u"TRIM(t.band) = ?"_s, {f.group.trimmed()}); });
    of_lines([&](report_filter& r) { r.add(key_column(key), op::eq, key_value.trimmed()); });
    of_lines([&](report_filter& r) { add_sign(r, f.sign); });
    return w;
}

namespace {

// The lines sale_list_book lists, in date, serial and line order: the documents first (a cross
// join keeps that order on SQLite), their lines found by serial, each line's item, and the names
// of the document's person and warehouse.
query::line_list place_lines(const db::dialect& d, int company, const report_filter& where) {
    using query::list_join;
    query::line_list l;
    l.tables = {{u"sale_book"_s, u"s"_s, list_join::first},
                {u"sale_book_radif"_s, u"sr"_s, list_join::cross},
                {u"stock_part"_s, u"t"_s, list_join::inner,
                 db::named(d, u"t.company = s.company AND t.{number} = %1").arg(query::list_text(d, u"sr.part"_s))},
                {u"file_person"_s, u"p"_s, list_join::left, u"p.company = s.company AND p.serial = s.person"_s, true},
                {u"stock_stock"_s, u"w"_s, list_join::left, u"w.company = s.company AND w.serial = s.stock"_s, true}};
    l.columns = QStringList{
        u"s.serial"_s, u"s.no_sanad"_s, u"TRIM(COALESCE(s.factor, '')) AS factor"_s,
        db::named(d, u"s.{date} AS {date}"), u"sr.radif"_s, u"TRIM(sr.part) AS part"_s,
        db::named(d, u"TRIM(COALESCE(t.{name}, '')) AS part_name"), u"TRIM(COALESCE(t.unit, '')) AS unit"_s,
        db::named(d, u"TRIM(COALESCE(w.{name}, '')) AS stock_name"), person_name_sql(d, u"p"_s) + u" AS person_name"_s,
        u"sr.quantity"_s, u"sr.fee"_s, u"sr.amount"_s, u"COALESCE(sr.sum_takhfif_row, 0) AS sum_takhfif_row"_s,
        u"COALESCE(sr.sum_arzesh_row, 0) AS sum_arzesh_row"_s};
    db::binds values{company};
    values.insert(values.end(), where.values().begin(), where.values().end());
    const QString line_keys = u"sr.company = s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND "
                              "s.company = ? AND "_s;
    const QString condition = where.where(d);
    l.where = {line_keys + condition, values};
    // A page on SQLite, which keeps no statistics, takes an index of the final documents of a
    // kind and sorts every line of the period before it hands out the first (a third of a second
    // for a centre's first page over a year); with the flag out of every index's reach it walks
    // the documents by their date index and sorts the lines of one date at a time, so that the
    // page stops after its lines.
    if (condition.contains(final_documents)) {
        l.walk_index = u"sale_book__date"_s;
        l.walked = {line_keys + QString(condition).replace(final_documents, walked_documents(d)), std::move(values)};
    }
    l.order = {db::named(d, u"s.{date}"), u"s.serial"_s, u"sr.radif"_s};
    // The documents, their lines and their items planned freely, the names joined to what they
    // give (see query::line_list::planned).
    l.planned = 3;
    return l;
}

// `rows` lines of the list (rows < 0: every one) read by `read`, which is asked for one more to
// tell whether more follow.
place_lines_page page_of(int rows, const std::function<db::row_set(int count)>& read) {
    place_lines_page out;
    out.lines = read(rows < 0 ? -1 : rows + 1);
    if (out.lines.keep_first(rows)) out.more = true;
    return out;
}

}  // namespace

query::line_list place_line_list(const db::dialect& d, int company, const report_filter& where) {
    return place_lines(d, company, where);
}

db::row_set sale_list_book(db::connection& c, int company, const report_filter& where) {
    // One contract's lines: one statement (read in parts of the year at once, the finding of the
    // parts' bounds and a connection for each cost more than the few lines).
    return query::run(c, place_lines(c.sql(), company, where));
}

place_lines_page sale_list_page(db::connection& c, int company, const report_filter& where, int from, int rows) {
    const query::line_list l = place_lines(c.sql(), company, where);
    return page_of(rows, [&](int count) { return query::run(c, l, query::list_page{from, count}); });
}

place_lines_page sale_list_page_after(db::connection& c, int company, const report_filter& where,
                                      const db::row_set& read, int rows) {
    const int n = read.record_count();
    const int date_at = read.column_index(u"date"_s), serial_at = read.column_index(u"serial"_s);
    // The list goes on from the date and serial of the last line read, after the lines of those
    // read already. A mark of no date (a document SQLite lists first and PostgreSQL last), or of
    // a kind of value the list does not hold, is found by counting the lines before it instead.
    query::list_mark mark;
    mark.read = n;
    if (n > 0 && date_at >= 0 && serial_at >= 0 && rows >= 0) {
        const QVariant date = read.value_at(n - 1, date_at), serial = read.value_at(n - 1, serial_at);
        const bool whole = serial.typeId() == QMetaType::LongLong || serial.typeId() == QMetaType::Int;
        if (whole && !date.isNull() && date.typeId() == QMetaType::QString) {
            while (mark.skip < n && read.value_at(n - 1 - mark.skip, date_at) == date &&
                   read.value_at(n - 1 - mark.skip, serial_at) == serial)
                ++mark.skip;
            mark.keys = {date, serial};
        }
    }
    if (mark.keys.empty()) return sale_list_page(c, company, where, n, rows);
    const query::line_list l = place_lines(c.sql(), company, where);
    return page_of(rows, [&](int count) { return query::run_after(c, l, mark, count); });
}

place_lines_page sale_list_first_page(db::connection& c, int company, const report_filter& where) {
    return sale_list_page(c, company, where, 0, place_page_rows);
}

query::grouped_read sale_quantity_read(const db::dialect& d, int company, const place_condition& where) {
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.lines = u"sale_book_radif"_s;
    r.from.fixed = {{where.lines.where(d), where.lines.values()}};
    r.keys = {{u"sr"_s, u"part"_s}};
    r.lookup = {u"stock_part"_s, u"number"_s, {u"t.name"_s, u"t.unit"_s}, {u"name"_s, u"unit"_s}, false,
                {where.items.empty() ? QString() : where.items.where(d), where.items.values()}};
    r.columns = {{u"k"_s, 0, -1}, {u"name"_s, -1, 0}, {u"unit"_s, -1, 1}};
    using query::figure_kind;
    r.figures = {{u"q"_s, figure_kind::sum, u"sr.quantity"_s, {}},
                 {u"a"_s, figure_kind::sum, u"sr.amount"_s, {}},
                 {u"tk"_s, figure_kind::sum, u"sr.sum_takhfif_row"_s, {}},
                 {u"z"_s, figure_kind::sum, u"sr.sum_arzesh_row"_s, {}}};
    return r;
}

db::row_set sale_quantity_part(db::connection& c, int company, const place_condition& where) {
    // The groups come by the code as stored; those whose codes differ only by blanks around them
    // are one item here, as the lines list it.
    const db::row_set groups = query::run(c, sale_quantity_read(c.sql(), company, where));
    std::map<QString, item_figures> items;
    for (int i = 0; i < groups.record_count(); ++i) {
        item_figures& it = items[groups.text_at(i, 0).trimmed()];
        it.name = groups.text_at(i, 1).trimmed();
        it.unit = groups.text_at(i, 2).trimmed();
        it.quantity.add(groups.value_at(i, 3));
        it.amount.add(groups.value_at(i, 4));
        it.takhfif.add(groups.value_at(i, 5));
        it.arzesh.add(groups.value_at(i, 6));
    }
    return item_sum_rows(items);
}

query::grouped_read place_list_read(const db::dialect& d, int company, line_key key, const place_filters& f,
                                    bool with_returns, std::optional<quantity_sign> sign) {
    const bool sale = f.side == report_side::sale;
    const bool centre = key == line_key::center;
    const QString line = key_column(key);
    report_filter w({});
    w.add_fixed(u"%1 <> '' AND %1 <> '0'"_s.arg(line));
    w.add_fixed(u"(s.batel = 0 OR s.batel IS NULL) AND s.final = 1"_s);
    w.add_fixed(u"s.%1 >= ? AND s.%1 <= ?"_s.arg(d.quote(u"date"_s)), {f.from, f.to});
    if (sign) add_sign(w, *sign);
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.lines = u"sale_book_radif"_s;
    r.from.kinds = {sale ? 1 : 2};
    if (with_returns) r.from.kinds.push_back(8);
    r.from.fixed = {{w.where(d), w.values()}};
    r.keys = {{u"sr"_s, line.mid(3)}};
    const QString code = centre ? u"center_code"_s : u"projeh_code"_s;
    const QString name = centre ? u"center_name"_s : u"projeh_name"_s;
    r.lookup = {centre ? u"center"_s : u"projeh"_s, code, {u"t."_s + code, u"t."_s + name}, {code, name}};
    r.columns = {{code, -1, 0}, {name, -1, 1}};
    return r;
}

db::row_set place_list(db::connection& c, int company, line_key key, const place_filters& f, bool with_returns,
                       std::optional<quantity_sign> sign) {
    return query::run(c, place_list_read(c.sql(), company, key, f, with_returns, sign));
}

db::row_set gharar_sanad_list(db::connection& c, int company, const QString& kind, const QString& projeh) {
    const db::dialect& d = c.sql();
    report_filter w({u"g.no"_s, u"g.projeh"_s});
    w.add_fixed(u"g.%1 = '1'"_s.arg(d.quote(u"final"_s)));
    if (!kind.trimmed().isEmpty()) w.add(u"g.no"_s, op::eq, kind.trimmed());
    if (!projeh.trimmed().isEmpty()) w.add(u"g.projeh"_s, op::eq, projeh.trimmed());
    db::binds values{company};
    values.insert(values.end(), w.values().begin(), w.values().end());
    return c.query(
        db::named(
            d,
            u"SELECT TRIM(COALESCE(g.{no}, '')) AS {no}, %1 AS person_name, g.{date} AS {date}, "
            u"TRIM(COALESCE(g.{number}, '')) AS {number}, "
            u"g.serial FROM gharar_sanad g LEFT JOIN file_person p ON p.company = g.company AND p.serial = g.person "
            u"WHERE g.company = ? AND %2 ORDER BY g.serial")
            .arg(person_name_sql(d, u"p"_s), w.where(d)),
        values);
}

db::row_set contract_lines(db::connection& c, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    return c.query(u"SELECT g.serial, TRIM(g.part) AS part, g.quantity, g.fee, g.amount, TRIM(COALESCE(g.%1, '')) AS %1, "
                   "TRIM(COALESCE(t.%2, '')) AS part_name, TRIM(COALESCE(t.unit, '')) AS unit FROM gharar_sanad_part g "
                   "LEFT JOIN stock_part t ON t.company = g.company AND t.%3 = g.part WHERE g.company = ? AND "
                   "g.serial = ? ORDER BY g.part, g.quantity"_s.arg(d.quote(u"explain"_s), d.quote(u"name"_s),
                                                                     d.quote(u"number"_s)),
                   {company, serial});
}

db::row_set contract_difference(const db::row_set& lines, const db::row_set& delivered) {
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < lines.record_count(); ++i) {
        const QString part = lines.text_at(i, u"part"_s).trimmed();
        QVariant sold = 0;
        for (int k = 0; k < delivered.record_count(); ++k)
            if (delivered.text_at(k, u"part"_s).trimmed() == part) {
                sold = delivered.value_at(k, u"quantity"_s);
                break;
            }
        const auto contracted = core::quantity::from_db(lines.value_at(i, u"quantity"_s));
        const auto taken = core::quantity::from_db(sold);
        const QVariant remaining =
            contracted && taken ? core::quantity::from_units(contracted->units() - taken->units()).to_db() : QVariant();
        rows.push_back({remaining, exact(sold), exact(lines.value_at(i, u"quantity"_s)), lines.value_at(i, u"unit"_s),
                        lines.value_at(i, u"part_name"_s), part});
    }
    return db::row_set({u"mandeh"_s, u"sale"_s, u"gharar"_s, u"unit"_s, u"part_name"_s, u"part"_s}, std::move(rows));
}

qint64 whole_number_or_zero(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    int start = (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
    if (start == t.size()) return 0;
    for (int i = start; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9') return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? v : 0;
}

db::row_set projeh_vigeh_projects(db::connection& c, int company, const projeh_vigeh_filters& f) {
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s);
    // The projects: named by a line of a final document whose header is dated in the period. A
    // period with an empty date (the bare mask) at either end lists none.
    auto blank = [](QString t) { return t.remove(u'/').trimmed().isEmpty(); };
    const int whole_period = blank(f.from) || blank(f.to) ? 0 : 1;
    const db::row_set projects = c.query(
        u"SELECT j.projeh_code, TRIM(COALESCE(j.projeh_name, '')) AS projeh_name FROM projeh j WHERE j.company = ? AND "
        "1 = ? AND EXISTS (SELECT 1 FROM sale_book_radif sr JOIN sale_book s ON s.company = sr.company AND s.serial = sr.serial "
        "AND s.no_sanad = sr.no_sanad WHERE sr.company = j.company AND sr.projeh = j.projeh_code AND sr.projeh <> '' "
        "AND sr.projeh <> '0' AND s.final = 1 AND s.%1 >= ? AND s.%1 <= ? %2) ORDER BY j.projeh_code"_s.arg(
            date, f.with_cancelled ? QString() : u"AND (s.batel = 0 OR s.batel IS NULL)"_s),
        {company, whole_period, f.from, f.to});
    // Their figures: every line of the project dated in the period, whatever its document's state.
    const db::row_set lines = c.query(
        u"SELECT TRIM(sr.projeh) AS projeh, sr.no_sanad, sr.amount, sr.dish, sr.dish_serial FROM sale_book_radif sr "
        "WHERE sr.company = ? AND sr.%1 >= ? AND sr.%1 <= ? AND sr.no_sanad IN (1, 2, 5, 6, 7, 8) AND sr.projeh <> '' "
        "AND sr.projeh <> '0'"_s.arg(date),
        {company, f.from, f.to});
    struct figures {
        core::exact_total sale, sale_back, kharid, kharid_back;
        qint64 barbary = 0, comosion = 0;
    };
    QHash<QString, figures> by_project;
    for (int i = 0; i < lines.record_count(); ++i) {
        figures& g = by_project[lines.text_at(i, 0)];
        const QVariant amount = lines.value_at(i, 2);
        switch (lines.value_at(i, 1).toInt()) {
        case 1:
            g.sale.add(amount);
            g.barbary += whole_number_or_zero(lines.text_at(i, 3));
            g.comosion += whole_number_or_zero(lines.text_at(i, 4));
            break;
        case 2: g.kharid.add(amount); break;
        case 5:
        case 7: g.sale_back.add(amount); break;
        case 6:
        case 8: g.kharid_back.add(amount); break;
        }
    }
    auto negated = [](const core::exact_total& t) {
        const QString v = t.decimal_text();
        return v == u"0"_s ? v : v.startsWith(u'-') ? v.mid(1) : u'-' + v;
    };
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < projects.record_count(); ++i) {
        const QString code = projects.text_at(i, 0).trimmed();
        const figures g = by_project.value(code);
        // The margin: (sales + sales returns) − (purchases + purchase returns) − freight − commission,
        // the return sums being negative as stored.
        core::exact_total sood;
        sood += g.sale;
        sood += g.sale_back;
        sood.add_text(negated(g.kharid));
        sood.add_text(negated(g.kharid_back));
        sood.add(core::money::from_rials(-g.barbary));
        sood.add(core::money::from_rials(-g.comosion));
        rows.push_back({sood.decimal_text(), QString::number(g.comosion), QString::number(g.barbary),
                        negated(g.kharid_back), g.kharid.decimal_text(), negated(g.sale_back), g.sale.decimal_text(),
                        projects.value_at(i, 1), code});
    }
    return db::row_set({u"sood"_s, u"comosion"_s, u"barbary"_s, u"sum_kharid_back"_s, u"sum_kharid"_s,
                        u"sum_sale_back"_s, u"sum_sale"_s, u"projeh_name"_s, u"projeh_code"_s},
                       std::move(rows));
}

db::row_set projeh_vigeh_invoices(db::connection& c, int company, report_side side, const QString& projeh,
                                  const projeh_vigeh_filters& f) {
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s);
    const bool sale = side == report_side::sale;
    const int kind = sale ? 1 : 2;
    const db::row_set invoices = c.query(
        u"SELECT s.serial, s.no_sanad, TRIM(COALESCE(s.factor, '')) AS factor, s.%1 AS %1, %2 AS person_name, "
        "SUM(COALESCE(sr.amount, 0) - COALESCE(sr.takhfif, 0) - COALESCE(sr.takhfif_s, 0)) AS amount FROM sale_book s "
        "JOIN sale_book_radif sr ON sr.company = s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad "
        "LEFT JOIN file_person p ON p.company = s.company AND p.serial = s.person WHERE s.company = ? AND "
        "s.no_sanad = ? AND s.final = 1 %3 AND TRIM(sr.projeh) = ? AND sr.%1 >= ? AND sr.%1 <= ? "
        "GROUP BY s.serial, s.no_sanad, s.factor, s.%1, s.person, p.family, p.%4, p.laghab ORDER BY s.serial"_s.arg(
            date, person_name_sql(d, u"p"_s), f.with_cancelled ? QString() : u"AND (s.batel = 0 OR s.batel IS NULL)"_s,
            d.quote(u"name"_s)),
        {company, kind, projeh.trimmed(), f.from, f.to});
    // What settled the invoices: this year's settlement rows of final, uncancelled treasury lines
    // that moved money (cash, a collected or cashed cheque, a received cheque endorsed over: to
    // the buyer's side when it was not handed to a supplier, to the supplier's when it was).
    const QString link = sale ? u"zavlin"_s : u"kharid"_s;
    const QString moved =
        sale ? u"(n.no_sanad = 1 OR (n.no_sanad = 3 AND n.situation = 3) OR (n.no_sanad = 3 AND n.situation = 7 AND "
               "k.vagozar = 0))"_s
             : u"(n.no_sanad = 2 OR (n.no_sanad = 4 AND n.situation = 3) OR (n.no_sanad = 3 AND n.situation = 7 AND "
               "k.vagozar = 1))"_s;
    const db::row_set settled = c.query(
        u"SELECT TRIM(k.%1) AS link, SUM(k.amount) AS amount FROM nagad_sanad_factor k JOIN nagad_sanad n ON "
        "n.company = k.company AND n.serial = k.serial AND n.no_sanad = k.no_sanad AND n.check_hasab = k.number_check "
        "WHERE k.company = ? AND k.%2 = 0 AND n.%3 = '1' AND (n.batel = 0 OR n.batel IS NULL) AND %4 AND TRIM(k.%1) <> '' "
        "GROUP BY TRIM(k.%1)"_s.arg(link, d.quote(u"year"_s), d.quote(u"final"_s), moved),
        {company});
    QHash<QString, QVariant> money;
    for (int i = 0; i < settled.record_count(); ++i) money.insert(settled.text_at(i, 0), settled.value_at(i, 1));
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < invoices.record_count(); ++i) {
        const QString key = sale ? invoices.text_at(i, u"factor"_s).trimmed()
                                 : invoices.text_at(i, u"serial"_s).trimmed();
        rows.push_back({exact(money.value(key, 0)), exact(invoices.value_at(i, u"amount"_s)),
                        invoices.value_at(i, u"person_name"_s), invoices.value_at(i, u"date"_s),
                        invoices.value_at(i, u"factor"_s), invoices.value_at(i, u"serial"_s),
                        invoices.value_at(i, u"no_sanad"_s)});
    }
    return db::row_set({u"money"_s, u"amount"_s, u"person_name"_s, u"date"_s, u"factor"_s, u"serial"_s, u"no_sanad"_s},
                       std::move(rows));
}

}  // namespace reports
