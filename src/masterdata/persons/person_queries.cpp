#include "masterdata/persons/person_queries.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <stdexcept>

#include "masterdata/persons/person_rules.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/text_match.h"

namespace masterdata::persons {

const QStringList& equals_columns() {
    static const QStringList cols{
        QStringLiteral("laghab"),    QStringLiteral("sex"),      QStringLiteral("tabag"),
        QStringLiteral("shoghol"),   QStringLiteral("artabat"),  QStringLiteral("economy"),
        QStringLiteral("post_code"), QStringLiteral("e_mail"),   QStringLiteral("internet"),
        QStringLiteral("city"),      QStringLiteral("ostan"),    QStringLiteral("mantageh"),
        QStringLiteral("nahiyeh"),   QStringLiteral("mobile"),   QStringLiteral("fax1"),
        QStringLiteral("fax2"),      QStringLiteral("shenaseh"), QStringLiteral("bakhsh"),
        QStringLiteral("faliat"),    QStringLiteral("sabat"),    QStringLiteral("person_sale")};
    return cols;
}

const QStringList& contains_columns() {
    static const QStringList cols{QStringLiteral("name"), QStringLiteral("family"), QStringLiteral("address"),
                                  QStringLiteral("attach")};
    return cols;
}

namespace {

// The tests of one indicator range, each with its values.
std::vector<std::pair<QString, db::binds>> indicator_tests(const db::connection& c, const indicator_range& r) {
    std::vector<std::pair<QString, db::binds>> out;
    const QString type = r.shakhes.trimmed(), from = r.from.trimmed(), to = r.to.trimmed();
    if (type.isEmpty()) return out;
    const QString exists = db::named(c,
                                     u"EXISTS (SELECT 1 FROM {file_shakhes} s WHERE s.{company} = p.{company} AND "
                                     "s.{person} = p.{serial} AND s.{shakhes} = ? AND s.{description} %1 ?)");
    if (from != to) {
        if (!from.isEmpty()) out.push_back({exists.arg(QStringLiteral(">=")), {type, from}});
        if (!to.isEmpty()) out.push_back({exists.arg(QStringLiteral("<=")), {type, to}});
    } else if (!from.isEmpty()) {
        out.push_back({exists.arg(QStringLiteral("=")), {type, from}});
    }
    return out;
}

// One test of the search: its text, its values, and whether it reads only the person's own row.
struct person_test {
    QString sql;
    db::binds values;
    bool own_row;
};

}  // namespace

db::row_set active_items(db::connection& c, int company, item_order order) {
    return c.query(db::named(c, order == item_order::by_code
                                    ? u"SELECT {number}, {name}, {unit} FROM {stock_part} WHERE {company} = ? AND "
                                      "{active} = 1 ORDER BY {number}"
                                    : u"SELECT {number}, {name}, {unit} FROM {stock_part} WHERE {company} = ? AND "
                                      "{active} = 1 ORDER BY {name}, {number}"),
                   {company});
}

db::row_set file_person_list(db::connection& c, person_kind kind, int company, const person_filter& f,
                             const QStringList& indicator_captions) {
    std::vector<person_test> tests;
    const auto own = [&](const QString& sql, db::binds values = {}) {
        tests.push_back({sql, std::move(values), true});
    };
    const auto other = [&](const QString& sql, db::binds values = {}) {
        tests.push_back({sql, std::move(values), false});
    };
    const person_test of_kind{QStringLiteral("p.\"no_person\" = ?"), {int(kind)}, false};
    for (auto it = f.equals.begin(); it != f.equals.end(); ++it) {
        if (!equals_columns().contains(it.key())) throw std::invalid_argument("person filter: unknown column");
        if (it.value().trimmed().isEmpty()) continue;
        own(QStringLiteral("p.%1 = ?").arg(c.sql().quote(it.key())), {it.value().trimmed()});
    }
    // "Contains": a text without Latin letters is looked for by position, which SQLite does
    // about twice as fast as LIKE over a large table and which means the same for such text;
    // a text with Latin letters keeps the case-blind pattern match. In the legal persons' search
    // a typed "%" or "_" is a wildcard, and in the natural persons' name too; elsewhere it is a
    // letter like any other.
    const bool pg = c.kind() == db::backend::postgres;
    const bool wildcards = kind == person_kind::legal;
    const auto pattern = [](bool wild, const QString& value) {
        return wild ? db::wildcard_contains_pattern(value) : db::contains_pattern(value);
    };
    const QString name_column = QStringLiteral("p.") + c.sql().quote(QStringLiteral("name"));
    bool by_text = false;  // a text looked for inside a column
    const auto contains = [&](const QString& column, const QString& value) {
        const bool latin =
            std::any_of(value.begin(), value.end(), [](QChar ch) { return ch.unicode() < 128 && ch.isLetter(); });
        const bool wild_here = wildcards || column == name_column;
        const bool wild = wild_here && (value.contains(QLatin1Char('%')) || value.contains(QLatin1Char('_')));
        by_text = true;
        if (latin || wild) {
            own(QStringLiteral("%1 %2 ? ESCAPE '\\'").arg(column, db::like_any_case(c.sql())),
                {pattern(wild_here, value)});
        } else {
            own(QStringLiteral("%1(%2, ?) > 0").arg(pg ? QStringLiteral("strpos") : QStringLiteral("instr"), column),
                {value});
        }
    };
    for (auto it = f.contains.begin(); it != f.contains.end(); ++it) {
        if (!contains_columns().contains(it.key())) throw std::invalid_argument("person filter: unknown column");
        if (it.value().trimmed().isEmpty()) continue;
        contains(QStringLiteral("p.") + c.sql().quote(it.key()), it.value().trimmed());
    }
    if (!f.member_name.trimmed().isEmpty()) {
        other(db::named(c,
                        u"EXISTS (SELECT 1 FROM {file_person_member} m WHERE m.{company} = p.{company} AND "
                        "m.{serial} = p.{serial} AND (m.{name} %1 ? ESCAPE '\\' OR m.{family} %1 ? "
                        "ESCAPE '\\'))")
                  .arg(db::like_any_case(c.sql())),
              {pattern(wildcards, f.member_name), pattern(wildcards, f.member_name)});
    }
    if (f.active == 0) own(QStringLiteral("p.\"active\" = 0"));
    if (f.active == 1) own(QStringLiteral("p.\"active\" = 1"));
    for (const indicator_range* r : {&f.indicator1, &f.indicator2})
        for (auto& [sql, values] : indicator_tests(c, *r)) other(sql, std::move(values));
    const auto flag = [&](int state, const QString& column) {
        if (state == 1) own(QStringLiteral("p.\"%1\" <> ''").arg(column));
        if (state == 0) own(QStringLiteral("p.\"%1\" = ''").arg(column));
    };
    flag(f.has_fax, QStringLiteral("fax2"));
    flag(f.has_mail, QStringLiteral("e_mail"));
    flag(f.has_mobile, QStringLiteral("mobile"));
    if (!f.code.trimmed().isEmpty()) own(QStringLiteral("p.\"serial\" = ?"), {f.code.trimmed()});
    if (!f.tel.trimmed().isEmpty()) {
        other(db::named(c,
                        u"EXISTS (SELECT 1 FROM {file_person_tel} t WHERE t.{company} = p.{company} AND "
                        "t.{serial} = p.{serial} AND t.{tel} = ?)"),
              {f.tel.trimmed()});
    }
    if (!f.part.trimmed().isEmpty()) {
        other(db::named(c,
                        u"EXISTS (SELECT 1 FROM {file_person_part} i WHERE i.{company} = p.{company} AND "
                        "i.{serial} = p.{serial} AND i.{part} = ?)"),
              {f.part.trimmed()});
    }
    if (!f.date_from.trimmed().isEmpty() && f.date_from != empty_date)
        own(QStringLiteral("p.\"date\" >= ?"), {f.date_from});
    if (!f.date_to.trimmed().isEmpty() && f.date_to != empty_date) own(QStringLiteral("p.\"date\" <= ?"), {f.date_to});
    if (!f.group.trimmed().isEmpty()) {
        other(db::named(c,
                        u"EXISTS (SELECT 1 FROM {file_collection} g WHERE g.{company} = p.{company} AND "
                        "g.{serial} = ? AND g.{person} = p.{serial})"),
              {code_number(f.group)});
    }
    const person_test of_company{QStringLiteral("p.\"company\" = ?"), {company}, false};

    // The tests written out in order, with their values.
    db::binds b;
    const auto written = [&b](const std::vector<const person_test*>& list) {
        QStringList where;
        for (const person_test* t : list) {
            where << t->sql;
            b.insert(b.end(), t->values.begin(), t->values.end());
        }
        return where.join(QStringLiteral(" AND "));
    };
    std::vector<const person_test*> inner, outer{&of_kind};
    for (const person_test& t : tests) (pg && by_text && t.own_row ? inner : outer).push_back(&t);
    outer.push_back(&of_company);
    // PostgreSQL tests the conditions of one level in the order of its own cost estimates, in
    // which the kind and the company come before a text looked for inside a column; the table
    // holds no index on either, so every row of the table was unpacked up to the company, its
    // 35th column, before a name was compared. With such a text, the tests of the person's own
    // columns therefore run first, on their own (OFFSET 0 keeps them apart), and the kind, the
    // company and the look-ups of other tables on the rows they keep. Without one the search
    // stays one level: a list of nearly every person (the active ones, say) is then read and
    // sorted by several processes at once, which the separate level would keep to one.
    QString from = db::named(c, u"{file_person} p");
    if (!inner.empty()) from = db::named(c, u"(SELECT * FROM {file_person} p WHERE %1 OFFSET 0) p").arg(written(inner));
    const QString condition = written(outer);
    // Ordered by an expression of the code, so that SQLite filters the table and sorts the
    // matches instead of walking the whole code index and fetching every row through it.
    const db::row_set persons =
        c.query(db::named(c,
                          u"SELECT p.*, p.{fax1} || '-' || p.{fax2} || '-' || p.{fax3} AS {fax} FROM %1 "
                          "WHERE %2 ORDER BY p.{serial} || ''")
                    .arg(from, condition),
                b);

    // The phones of rows 0 to 4 and the indicator values of the listed persons, read for the
    // listed codes in slices (per-row sub-queries make PostgreSQL plan, and compile, the search
    // as if every person of the company matched; a second pass of the filter costs a second
    // scan of the table).
    const int serial_col = persons.column_index(QStringLiteral("serial"));
    QStringList codes;
    codes.reserve(persons.record_count());
    for (int i = 0; i < persons.record_count(); ++i) codes << persons.value_at(i, serial_col).toString();
    QStringList captions;
    for (int k = 0; k < indicator_captions.size() && k < 30; ++k) captions << indicator_captions[k].trimmed();
    QHash<QString, std::array<QString, 5>> phones;
    QHash<QString, QHash<QString, QString>> values;  // person -> indicator -> value
    constexpr int slice = 400;
    for (int from = 0; from < codes.size(); from += slice) {
        const QStringList part = codes.mid(from, slice);
        QStringList marks;
        db::binds pb{company};
        for (const QString& code : part) {
            marks << QStringLiteral("?");
            pb.push_back(code);
        }
        const db::row_set t = c.query(db::named(c,
                                                u"SELECT t.{serial}, t.{radif}, t.{tel}, t.{mahal} FROM "
                                                "{file_person_tel} t WHERE t.{company} = ? AND t.{serial} IN (%1) "
                                                "AND t.{radif} >= 0 AND t.{radif} <= 4")
                                          .arg(marks.join(QStringLiteral(", "))),
                                      pb);
        for (int i = 0; i < t.record_count(); ++i) {
            std::array<QString, 5>& parts = phones[t.value_at(i, 0).toString()];
            QString& text = parts[size_t(t.value_at(i, 1).toInt())];
            if (text.isEmpty())
                text = QLatin1Char(' ') + t.value_at(i, 2).toString() + QLatin1Char(' ') + t.value_at(i, 3).toString() +
                       QLatin1Char(' ');
        }
        if (captions.isEmpty()) continue;
        QStringList cap_marks;
        db::binds sb{company};
        for (const QString& cap : captions) {
            cap_marks << QStringLiteral("?");
            sb.push_back(cap);
        }
        sb.insert(sb.end(), pb.begin() + 1, pb.end());
        const db::row_set v =
            c.query(db::named(c,
                              u"SELECT s.{person}, s.{shakhes}, s.{description} FROM {file_shakhes} s "
                              "WHERE s.{company} = ? AND s.{shakhes} IN (%1) AND s.{person} IN (%2)")
                        .arg(cap_marks.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    sb);
        for (int i = 0; i < v.record_count(); ++i) {
            QHash<QString, QString>& of = values[v.value_at(i, 0).toString()];
            const QString key = v.value_at(i, 1).toString();
            if (!of.contains(key)) of.insert(key, v.value_at(i, 2).toString());
        }
    }

    QStringList columns = persons.columns();
    columns << QStringLiteral("tel");
    for (int k = 0; k < captions.size(); ++k) columns << QStringLiteral("shakhes%1").arg(k + 1);
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(persons.record_count()));
    for (int i = 0; i < persons.record_count(); ++i) {
        QVector<QVariant> row = persons.row_at(i);
        const QString code = persons.value_at(i, serial_col).toString();
        const auto ph = phones.constFind(code);
        QStringList parts;
        for (int r = 0; r < 5; ++r) parts << (ph == phones.constEnd() ? QString() : (*ph)[size_t(r)]);
        row << parts.join(QLatin1Char('\r'));
        const auto vals = values.constFind(code);
        for (const QString& cap : captions)
            row << (vals != values.constEnd() && vals->contains(cap) ? QVariant(vals->value(cap)) : QVariant());
        rows.push_back(std::move(row));
    }
    return db::row_set(columns, std::move(rows));
}

std::vector<person_pick> list_file_person(db::connection& c, int company, bool active_only) {
    db::row_set r = c.query(db::named(c,
                                      u"SELECT {serial}, {family}, {name}, {laghab}, {no_person} FROM {file_person} "
                                      "WHERE {company} = ?%1")
                                .arg(active_only ? db::named(c, u" AND {active} = 1") : QString()),
                            {company});
    std::vector<person_pick> out;
    out.reserve(size_t(r.record_count()));
    for (int i = 0; i < r.record_count(); ++i)
        out.push_back(
            {r.value_at(i, 0).toString().trimmed(),
             display_name(r.value_at(i, 1).toString(), r.value_at(i, 2).toString(), r.value_at(i, 3).toString()),
             r.value_at(i, 4).toInt()});
    std::sort(out.begin(), out.end(), [](const person_pick& a, const person_pick& b) { return a.name < b.name; });
    return out;
}

std::optional<QString> person_display_name(db::connection& c, int company, const QString& code) {
    const db::row_set r = c.query(db::named(c,
                                            u"SELECT {family}, {name}, {laghab} FROM {file_person} WHERE {company} = ? "
                                            "AND {serial} = ?"),
                                  {company, code.trimmed()});
    if (r.empty()) return std::nullopt;
    return display_name(r.value_at(0, 0).toString(), r.value_at(0, 1).toString(), r.value_at(0, 2).toString());
}

std::vector<person_pick> sales_agents(db::connection& c, int company) {
    std::vector<person_pick> out;
    if (!c.table_exists(QStringLiteral("sale_visitor"))) return out;
    db::row_set r = c.query(db::named(c,
                                      u"SELECT p.{serial}, p.{family}, p.{name}, p.{laghab}, p.{no_person} "
                                      "FROM {sale_visitor} v JOIN {file_person} p ON p.{company} = v.{company} AND "
                                      "p.{serial} = v.{person} WHERE v.{company} = ? AND v.{no_sanad} = 1 "
                                      "ORDER BY p.{family}, p.{name}, p.{laghab}"),
                            {company});
    for (int i = 0; i < r.record_count(); ++i)
        out.push_back(
            {r.value_at(i, 0).toString().trimmed(),
             display_name(r.value_at(i, 1).toString(), r.value_at(i, 2).toString(), r.value_at(i, 3).toString()),
             r.value_at(i, 4).toInt()});
    return out;
}

bool is_sales_agent(db::connection& c, int company, const QString& code) {
    if (code.trimmed().isEmpty() || !c.table_exists(QStringLiteral("sale_visitor"))) return false;
    return c
        .scalar(c.sql().limit(db::named(c,
                                        u"SELECT 1 FROM {sale_visitor} v JOIN {file_person} p ON "
                                        "p.{company} = v.{company} AND p.{serial} = v.{person} "
                                        "WHERE v.{company} = ? AND v.{no_sanad} = 1 AND v.{person} = ?"),
                              1),
                {company, code.trimmed()})
        .isValid();
}

std::vector<commission_table> commission_tables(db::connection& c, int company) {
    std::vector<commission_table> out;
    if (!c.table_exists(QStringLiteral("sale_porsant_matrix"))) return out;
    db::row_set r = c.query(db::named(c,
                                      u"SELECT DISTINCT {serial}, {name} FROM {sale_porsant_matrix} "
                                      "WHERE {company} = ? ORDER BY {serial}, {name}"),
                            {company});
    for (int i = 0; i < r.record_count(); ++i)
        out.push_back({r.value_at(i, 0).toInt(), r.value_at(i, 1).toString().trimmed()});
    return out;
}

QString commission_entry(const commission_table& t) {
    return QString::number(t.serial) + QLatin1Char('\t') + t.name.trimmed();
}

int commission_table_number(const QString& text) {
    const QString t = text.trimmed();
    qsizetype digits = 0;
    while (digits < t.size() && t.at(digits) >= u'0' && t.at(digits) <= u'9') ++digits;
    return digits == 0 ? 0 : t.left(std::min<qsizetype>(digits, 9)).toInt();
}

QStringList codes_of_rows(const db::row_set& rows) {
    QStringList out;
    for (int i = 0; i < rows.record_count(); ++i)
        out << rows.value_at(i, QStringLiteral("serial")).toString().trimmed();
    return out;
}

}  // namespace masterdata::persons
