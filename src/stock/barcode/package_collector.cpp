#include "stock/barcode/package_collector.h"

#include <QDate>
#include <algorithm>
#include <limits>
#include <map>

#include "library/jalali_calendar.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "stock/barcode/barcode_parser.h"

namespace stock::barcode {

namespace {

QString text_of(std::string_view v) {
    return QString::fromLatin1(v.data(), qsizetype(v.size()));
}

// The code's (Gregorian) date as the Solar Hijri date every other date of the documents is:
// YYYY/MM/DD; a code that names only the month gives its first day. A date the calendar does not
// have stays as the code gives it.
QString solar_date_text(int year, int month, int day) {
    if (!QDate(year, month, day).isValid())
        return QStringLiteral("%1/%2/%3")
            .arg(year, 4, 10, QLatin1Char('0'))
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(day, 2, 10, QLatin1Char('0'));
    return jalali_date_text(gregorian_to_jalali(year, month, day));
}

QString date_text(const code_date& d) {
    return solar_date_text(d.year, d.month, d.day == 0 ? 1 : d.day);
}

// The production month that an HIBC batch number begins with (YYMM), as the collector's date.
std::optional<QString> production_from_batch(const QString& lot) {
    if (lot.size() < 4) return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (!lot[i].isDigit() || lot[i].unicode() > '9') return std::nullopt;
    const int month = lot.mid(2, 2).toInt();
    if (month < 1 || month > 12) return std::nullopt;
    return solar_date_text(2000 + lot.left(2).toInt(), month, 1);
}

void read_secondary(package_row& row, const reading& r) {
    row.lot_number = text_of(r.lot);
    row.expire_date = r.expiry.present() ? date_text(r.expiry) : empty_code_date;
    if (r.production.present())
        row.tolid_date = date_text(r.production);
    else
        row.tolid_date = production_from_batch(row.lot_number).value_or(empty_code_date);
}

}  // namespace

code_outcome read_package_code(package_row& row, const QString& code, int reference_year) {
    std::string bytes;
    const reading r = parse(code, reference_year, bytes);
    code_outcome out;
    if (!r.ok()) {
        row.part.clear();
        row.part_name.clear();
        out.fault = fault_message(r);
        return out;
    }
    switch (r.kind) {
        case code_kind::gs1:
        case code_kind::gtin:
            if (r.gtin.empty()) {  // an element string without the item (a logistic label)
                row.part.clear();
                row.part_name.clear();
                out.fault = QStringLiteral("اين باركد GS1 شماره كالا (GTIN) ندارد.");
                return out;
            }
            row.refrence = text_of(r.gtin);
            row.lot_number = text_of(r.lot);
            row.expire_date = r.expiry.present() ? date_text(r.expiry) : empty_code_date;
            row.tolid_date = r.production.present() ? date_text(r.production) : empty_code_date;
            out.needs_lookup = true;
            break;
        case code_kind::hibc_primary:
            row.refrence = text_of(r.product);
            out.needs_lookup = true;
            break;
        case code_kind::hibc_secondary:
            read_secondary(row, r);
            break;
        case code_kind::hibc_combined:
            row.refrence = text_of(r.product);
            read_secondary(row, r);
            out.needs_lookup = true;
            break;
        case code_kind::none:
            break;
    }
    return out;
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
