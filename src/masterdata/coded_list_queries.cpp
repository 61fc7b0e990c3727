#include "masterdata/coded_list_queries.h"

#include <algorithm>
#include <numeric>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace masterdata {

namespace {

// Whether `a` comes before `b` in the order of their characters (the order of their UTF-8 texts,
// as SQLite compares them and PostgreSQL's "C" collation does): UTF-16 units compare the same,
// but for a character past U+FFFF, whose first unit stands below U+E000.
bool before_by_characters(QStringView a, QStringView b) {
    auto rank = [](char16_t u) { return u < 0xD800 ? u : char16_t(u >= 0xE000 ? u - 0x800 : u + 0x2000); };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return rank(a[i].unicode()) < rank(b[i].unicode());
    return a.size() < b.size();
}

}  // namespace

std::vector<coded_list_entry> file_list_group(db::connection& c, int kind, int company, bool as_stored) {
    const auto& d = c.sql();
    // The entries in the order of their codes' characters, the same on both back-ends (see
    // code_collation). PostgreSQL sends them as it finds them and they are put in that order
    // here: its sort of a long list costs twice the reading of it (a language collation's sort
    // five times), a sort of their codes here a fraction of that. Its entries without a code
    // come last, as it orders them.
    const bool postgres = c.kind() == db::backend::postgres;
    const db::row_set rows = c.query(
        db::named(d, u"SELECT {explain}, {radif}, {number} FROM {list_group} WHERE {code} = ? AND {company} = ?%1")
            .arg(postgres ? QString() : db::named(d, u" ORDER BY {radif}")),
        {kind, company});
    std::vector<int> order(size_t(rows.record_count()));
    std::iota(order.begin(), order.end(), 0);
    if (postgres) {
        struct code_of {
            QString code;
            bool none;  // no code
            int row;
        };
        std::vector<code_of> codes;
        codes.reserve(order.size());
        for (const int i : order) {
            const QVariant& v = rows.row_at(i)[1];
            codes.push_back({v.toString(), v.isNull(), i});
        }
        std::stable_sort(codes.begin(), codes.end(), [](const code_of& a, const code_of& b) {
            if (a.none || b.none) return !a.none && b.none;
            return before_by_characters(a.code, b.code);
        });
        for (size_t k = 0; k < codes.size(); ++k) order[k] = codes[k].row;
    }
    std::vector<coded_list_entry> out;
    out.reserve(order.size());
    for (const int i : order) {
        const QVector<QVariant>& r = rows.row_at(i);
        out.push_back({as_stored ? r[0].toString() : r[0].toString().trimmed(), r[1].toString().trimmed(),
                       r[2].toString().trimmed()});
    }
    return out;
}

QString coded_list_code(db::connection& c, int kind, int company, const QString& text) {
    const auto& d = c.sql();
    const QVariant v = c.scalar(
        d.limit(db::named(
                    d, u"SELECT {radif} FROM {list_group} WHERE {code} = ? AND {company} = ? AND TRIM({explain}) = ?"),
                1),
        {kind, company, text.trimmed()});
    return v.toString().trimmed();
}

}  // namespace masterdata
