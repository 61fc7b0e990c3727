#include "masterdata/persons/person_queries.h"

#include <algorithm>
#include <stdexcept>

#include "masterdata/persons/person_rules.h"
#include "platform/db/connection.h"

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

QString like_escaped(const QString& v) {
    QString s = v;
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    s.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + s + QLatin1Char('%');
}

void add_indicator(QStringList& where, db::binds& b, const indicator_range& r) {
    const QString type = r.shakhes.trimmed(), from = r.from.trimmed(), to = r.to.trimmed();
    if (type.isEmpty()) return;
    const QString exists = QStringLiteral(
        "EXISTS (SELECT 1 FROM \"file_shakhes\" s WHERE s.\"company\" = p.\"company\" AND "
        "s.\"person\" = p.\"serial\" AND s.\"shakhes\" = ? AND s.\"description\" %1 ?)");
    if (from != to) {
        if (!from.isEmpty()) {
            where << exists.arg(QStringLiteral(">="));
            b.push_back(type);
            b.push_back(from);
        }
        if (!to.isEmpty()) {
            where << exists.arg(QStringLiteral("<="));
            b.push_back(type);
            b.push_back(to);
        }
    } else if (!from.isEmpty()) {
        where << exists.arg(QStringLiteral("="));
        b.push_back(type);
        b.push_back(from);
    }
}

void flag(QStringList& where, int state, const QString& column) {
    if (state == 1) where << QStringLiteral("p.\"%1\" <> ''").arg(column);
    if (state == 0) where << QStringLiteral("p.\"%1\" = ''").arg(column);
}

}  // namespace

db::row_set file_person_list(db::connection& c, person_kind kind, int company, const person_filter& f,
                             const QStringList& indicator_captions) {
    db::binds select_binds;
    QStringList extra;
    extra << QStringLiteral("p.\"fax1\" || '-' || p.\"fax2\" || '-' || p.\"fax3\" AS \"fax\"");
    QStringList tel_parts;
    for (int radif = 0; radif < 5; ++radif)
        tel_parts << QStringLiteral(
                         "COALESCE((SELECT ' ' || t.\"tel\" || ' ' || t.\"mahal\" || ' ' FROM \"file_person_tel\" t "
                         "WHERE t.\"company\" = p.\"company\" AND t.\"serial\" = p.\"serial\" AND t.\"radif\" = %1 "
                         "LIMIT 1), '')")
                         .arg(radif);
    extra << tel_parts.join(QStringLiteral(" || CAST(? AS varchar(1)) || ")) + QStringLiteral(" AS \"tel\"");
    for (int k = 0; k < 4; ++k) select_binds.push_back(QStringLiteral("\r"));
    for (int k = 0; k < indicator_captions.size() && k < 30; ++k) {
        extra << QStringLiteral(
                     "(SELECT s.\"description\" FROM \"file_shakhes\" s WHERE s.\"company\" = p.\"company\" AND "
                     "s.\"person\" = p.\"serial\" AND s.\"shakhes\" = ? LIMIT 1) AS \"shakhes%1\"")
                     .arg(k + 1);
        select_binds.push_back(indicator_captions[k].trimmed());
    }

    QStringList where{QStringLiteral("p.\"no_person\" = ?")};
    db::binds b{int(kind)};
    for (auto it = f.equals.begin(); it != f.equals.end(); ++it) {
        if (!equals_columns().contains(it.key())) throw std::invalid_argument("person filter: unknown column");
        if (it.value().trimmed().isEmpty()) continue;
        where << QStringLiteral("p.%1 = ?").arg(c.sql().quote(it.key()));
        b.push_back(it.value().trimmed());
    }
    // "Contains" as a position test: no pattern letters to escape, and on SQLite twice as fast
    // as LIKE over a large table. Latin letters compare without regard to case, as LIKE did.
    const QString position = c.kind() == db::backend::postgres ? QStringLiteral("strpos(lower(p.%1), lower(?)) > 0")
                                                               : QStringLiteral("instr(lower(p.%1), lower(?)) > 0");
    for (auto it = f.contains.begin(); it != f.contains.end(); ++it) {
        if (!contains_columns().contains(it.key())) throw std::invalid_argument("person filter: unknown column");
        if (it.value().trimmed().isEmpty()) continue;
        where << position.arg(c.sql().quote(it.key()));
        b.push_back(it.value().trimmed());
    }
    if (!f.member_name.trimmed().isEmpty()) {
        where << QStringLiteral(
            "EXISTS (SELECT 1 FROM \"file_person_member\" m WHERE m.\"company\" = p.\"company\" AND "
            "m.\"serial\" = p.\"serial\" AND (m.\"name\" LIKE ? ESCAPE '\\' OR m.\"family\" LIKE ? "
            "ESCAPE '\\'))");
        b.push_back(like_escaped(f.member_name.trimmed()));
        b.push_back(like_escaped(f.member_name.trimmed()));
    }
    if (f.active == 0) where << QStringLiteral("p.\"active\" = 0");
    if (f.active == 1) where << QStringLiteral("p.\"active\" = 1");
    add_indicator(where, b, f.indicator1);
    add_indicator(where, b, f.indicator2);
    flag(where, f.has_fax, QStringLiteral("fax2"));
    flag(where, f.has_mail, QStringLiteral("e_mail"));
    flag(where, f.has_mobile, QStringLiteral("mobile"));
    if (!f.tel.trimmed().isEmpty()) {
        where << QStringLiteral(
            "EXISTS (SELECT 1 FROM \"file_person_tel\" t WHERE t.\"company\" = p.\"company\" AND "
            "t.\"serial\" = p.\"serial\" AND t.\"tel\" = ?)");
        b.push_back(f.tel.trimmed());
    }
    if (!f.part.trimmed().isEmpty()) {
        where << QStringLiteral(
            "EXISTS (SELECT 1 FROM \"file_person_part\" i WHERE i.\"company\" = p.\"company\" AND "
            "i.\"serial\" = p.\"serial\" AND i.\"part\" = ?)");
        b.push_back(f.part.trimmed());
    }
    if (!f.date_from.trimmed().isEmpty() && f.date_from != empty_date) {
        where << QStringLiteral("p.\"date\" >= ?");
        b.push_back(f.date_from);
    }
    if (!f.date_to.trimmed().isEmpty() && f.date_to != empty_date) {
        where << QStringLiteral("p.\"date\" <= ?");
        b.push_back(f.date_to);
    }
    if (!f.group.trimmed().isEmpty()) {
        where << QStringLiteral(
            "EXISTS (SELECT 1 FROM \"file_collection\" g WHERE g.\"company\" = p.\"company\" AND "
            "g.\"serial\" = ? AND g.\"person\" = p.\"serial\")");
        b.push_back(code_number(f.group));
    }
    where << QStringLiteral("p.\"company\" = ?");
    b.push_back(company);

    db::binds all = select_binds;
    all.insert(all.end(), b.begin(), b.end());
    // Ordered by an expression of the code, so that SQLite filters the table and sorts the
    // matches instead of walking the whole code index and fetching every row through it.
    return c.query(QStringLiteral("SELECT p.*, %1 FROM \"file_person\" p WHERE %2 ORDER BY p.\"serial\" || ''")
                       .arg(extra.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                   all);
}

std::vector<person_pick> list_file_person(db::connection& c, int company, bool active_only) {
    db::row_set r = c.query(
        QStringLiteral("SELECT \"serial\", \"family\", \"name\", \"laghab\", \"no_person\" FROM \"file_person\" "
                       "WHERE \"company\" = ?%1")
            .arg(active_only ? QStringLiteral(" AND \"active\" = 1") : QString()),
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

QStringList codes_of_rows(const db::row_set& rows) {
    QStringList out;
    for (int i = 0; i < rows.record_count(); ++i)
        out << rows.value_at(i, QStringLiteral("serial")).toString().trimmed();
    return out;
}

}  // namespace masterdata::persons
