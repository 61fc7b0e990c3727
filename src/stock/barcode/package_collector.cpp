#include "stock/barcode/package_collector.h"

#include <algorithm>
#include <limits>
#include <map>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace stock::barcode {

namespace {

// A date of the codes, "20" before the two year digits; the pieces stand as the code has them.
QString code_date(const QString& yy, const QString& mm, const QString& dd) {
    return QStringLiteral("20") + yy + QLatin1Char('/') + mm + QLatin1Char('/') + dd;
}

}  // namespace

bool read_package_code(package_row& row, const QString& code) {
    const QString s = code.trimmed();
    // Pieces by position from 1; a piece past the end comes out shorter or empty.
    auto piece = [](const QString& t, qsizetype from, qsizetype length) { return t.mid(from - 1, length); };
    if (s.startsWith(QLatin1String("01"))) {
        row.refrence = piece(s, 3, 14);
        row.lot_number = piece(s, 19, 6);
        row.expire_date = code_date(piece(s, 27, 2), piece(s, 29, 2), piece(s, 31, 2));
        row.tolid_date = empty_code_date;
        return true;
    }
    if (s.startsWith(QLatin1String("+M169"))) {
        const QString rest = s.mid(5);
        row.refrence = rest.left(std::max<qsizetype>(0, rest.size() - 2));
        return true;
    }
    if (s.startsWith(QLatin1String("+$$801"))) {
        const QString r = s.mid(6);
        row.expire_date = code_date(piece(r, 3, 2), piece(r, 1, 2), QStringLiteral("01"));
        row.lot_number = piece(r, 5, 7);
        row.tolid_date = code_date(piece(row.lot_number, 1, 2), piece(row.lot_number, 3, 2), QStringLiteral("01"));
        return false;
    }
    row.part.clear();
    row.part_name.clear();
    return false;
}

std::optional<std::pair<QString, QString>> item_by_barcode(db::connection& c, int company, const QString& code) {
    db::row_set r = c.query(c.sql().limit(db::named(c,
                                                    u"SELECT {number}, {name} FROM {stock_part} "
                                                    "WHERE {company} = ? AND {barcode} = ?"),
                                          2),
                            {company, code});
    if (r.record_count() != 1) return std::nullopt;
    r.move_first();
    return std::make_pair(r.text(QStringLiteral("number")).trimmed(), r.text(QStringLiteral("name")).trimmed());
}

void set_item(package_row& row, const std::optional<std::pair<QString, QString>>& item) {
    if (item) {
        row.part = item->first;
        row.part_name = item->second;
        row.quantity = QStringLiteral("1");
    } else {
        row.part.clear();
        row.part_name.clear();
        row.quantity.clear();
    }
}

qint64 leading_whole_number(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
    qint64 v = 0;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
        if (v > (std::numeric_limits<qint64>::max() - 9) / 10) break;  // too long: keep what fits
        v = v * 10 + (t[i].unicode() - '0');
    }
    return negative ? -v : v;
}

std::vector<package_row> group_packages(const std::vector<package_row>& rows) {
    struct group {
        package_row row;
        qint64 sum = 0;
        std::size_t first = 0;
    };
    std::map<QStringList, group> groups;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const package_row& r = rows[i];
        const package_row key_row{QString(),     QString(),    r.refrence.trimmed(), r.lot_number.trimmed(),
                                  r.expire_date, r.tolid_date, r.part.trimmed(),     r.part_name.trimmed(),
                                  QString()};
        const QStringList key = {key_row.lot_number, key_row.expire_date, key_row.refrence,
                                 key_row.part,       key_row.part_name,   key_row.tolid_date};
        auto [it, fresh] = groups.try_emplace(key);
        if (fresh) {
            it->second.row = key_row;
            it->second.first = i;
        }
        it->second.sum += leading_whole_number(r.quantity);
    }
    std::vector<const group*> order;
    for (const auto& [k, g] : groups) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const group* a, const group* b) {
        if (a->row.refrence != b->row.refrence) return a->row.refrence < b->row.refrence;
        return a->first < b->first;
    });
    std::vector<package_row> out;
    for (const group* g : order) {
        package_row r = g->row;
        r.quantity = QString::number(g->sum);
        out.push_back(r);
    }
    return out;
}

QString invoice_line(const package_row& row, int barcode_source) {
    QStringList f = {row.part.trimmed(), row.part_name.trimmed(), row.quantity.trimmed()};
    const int empties = barcode_source == 4 ? 7 : 6;
    for (int i = 0; i < empties; ++i) f << QString();
    f << row.expire_date << row.tolid_date << row.lot_number.trimmed();
    return f.join(QLatin1Char('\t'));
}

}  // namespace stock::barcode
