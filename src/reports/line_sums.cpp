#include "reports/line_sums.h"

#include "platform/core/exact_total.h"
#include "platform/db/streamed_row.h"

namespace reports {

line_lookup read_line_lookup(db::connection& c, const QString& sql, const db::binds& values) {
    line_lookup out;
    c.each_row(sql, values, [&](const db::streamed_row& r) {
        if (r.is_null(0)) return;
        std::vector<std::string> v;
        for (int i = 1; i < r.columns(); ++i) v.emplace_back(r.text(i));
        out[std::string(r.text(0))].push_back(std::move(v));
    });
    return out;
}

std::string_view trim_blanks(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

QString utf8_text(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

QString exact_units_text(__int128 units) {
    core::exact_total t;
    t.add_units(units);
    return t.decimal_text();
}

}  // namespace reports
