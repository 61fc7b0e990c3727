#include "stock/barcode/unit_collectors.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <tuple>

#include "library/help_store.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "stock/barcode/package_collector.h"

namespace stock::barcode {

namespace {

QChar first_char(const QString& trimmed_code) {
    return trimmed_code.isEmpty() ? QChar() : trimmed_code.front();
}

bool begins_with(const QString& trimmed_code, char letter) {
    return first_char(trimmed_code) == QLatin1Char(letter);
}

// The fields of one line of a collector's file: ended by a comma or the line's end, blanks
// around them dropped, double quotes keeping commas inside a field.
void line_fields(const QString& line, QStringList& out) {
    qsizetype i = 0;
    const qsizetype n = line.size();
    for (;;) {
        while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t'))) ++i;
        QString field;
        if (i < n && line[i] == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            field = line.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            while (i < n && line[i] != QLatin1Char(',')) ++i;  // what follows the closing quote
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            const qsizetype end = comma < 0 ? n : comma;
            field = line.mid(i, end - i).trimmed();
            i = end;
        }
        out << field;
        if (i >= n) return;
        ++i;  // past the comma: another field follows, empty when the line ends here
    }
}

QStringList file_lines(const QByteArray& bytes) {
    QString text = from_arabic_code_page(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();  // the last line's own end
    return lines;
}

}  // namespace

core::quantity leading_number(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    bool point = false;
    qsizetype digits = 0;
    for (; i < t.size(); ++i) {
        if (t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++digits;
        else if (t[i] == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    if (digits == 0) return core::quantity();
    QString prefix = t.left(i);
    if (prefix.endsWith(QLatin1Char('.'))) prefix.chop(1);
    // Digits beyond the quantity's decimals are rounded; a number too large for it counts 0.
    qint64 units = 0;
    if (!core::detail::parse_fixed(prefix, core::quantity::scale, core::rounding::half_even, units, true))
        return core::quantity();
    return core::quantity::from_units(units);
}

QString whole_total_text(core::quantity total) {
    const QString t = total.format(0, true);
    return t == QLatin1String("0") || t == QLatin1String("-0") ? QString() : t;
}

QString decimal_total_text(core::quantity total) {
    // One decimal at least, two at most.
    const QString two = total.format(2, true);
    return two.endsWith(QLatin1Char('0')) ? two.chopped(1) : two;
}

QString edited_total_text(const QString& shown, const QString& before, const QString& after) {
    auto two_places = [](core::quantity q) { return leading_number(q.format(2, false)); };
    core::quantity total = two_places(leading_number(QString(shown).remove(QLatin1Char(','))));
    total = two_places(total - two_places(leading_number(before)));
    total = two_places(total + two_places(leading_number(after)));
    return decimal_total_text(total);
}

// ---- text-file collector -------------------------------------------------------------------

std::vector<file_row> read_collector_file(const QByteArray& bytes, bool only_barcode) {
    std::vector<file_row> out;
    const QStringList lines = file_lines(bytes);
    if (only_barcode) {
        for (const QString& l : lines) out.push_back({l.left(32).trimmed(), {}, {}, QStringLiteral("1")});
        return out;
    }
    QStringList fields;
    for (const QString& l : lines) line_fields(l, fields);
    for (qsizetype i = 0; i < fields.size(); i += 2)
        out.push_back({fields[i], {}, {}, i + 1 < fields.size() ? fields[i + 1].trimmed() : QString()});
    return out;
}

void identify_copied(file_row& row, const found_item& item) {
    row.part = item ? item->first.trimmed() : QString();
    row.part_name = item ? item->second.trimmed() : QString();
}

void identify_typed(file_row& row, const found_item& item) {
    identify_copied(row, item);
    row.quantity = item ? QStringLiteral("1") : QString();
}

std::vector<file_row> group_file_rows(const std::vector<file_row>& rows) {
    std::map<std::tuple<QString, QString, QString>, qint64> groups;
    for (const file_row& r : rows)
        groups[{r.barcode.trimmed(), r.part.trimmed(), r.part_name.trimmed()}] += leading_whole_number(r.quantity);
    std::vector<file_row> out;
    for (const auto& [k, sum] : groups)
        out.push_back({std::get<0>(k), std::get<1>(k), std::get<2>(k), QString::number(sum)});
    return out;
}

QString file_invoice_line(const file_row& row) {
    return QStringList{row.part.trimmed(), row.part_name.trimmed(), row.quantity.trimmed()}.join(QLatin1Char('\t'));
}

// ---- barcode-pair collector ----------------------------------------------------------------

pair_edit pair_cell_edited(const pair_row& row, bool first_column) {
    const QString b1 = row.barcode1.trimmed(), b2 = row.barcode2.trimmed();
    pair_edit e;
    if (first_column && begins_with(b1, 'G'))
        e.lookup = b1;
    else if (!first_column && begins_with(b2, 'G'))
        e.lookup = b2;
    else if ((!begins_with(b1, 'G') && !begins_with(b2, 'G')) || (b1.isEmpty() && !b2.isEmpty()))
        e.clear_item = true;
    return e;
}

void identify_pair(pair_row& row, const found_item& item) {
    row.part = item ? item->first.trimmed() : QString();
    row.part_name = item ? item->second.trimmed() : QString();
    row.quantity = item ? QStringLiteral("1") : QString();
}

void order_pairs(std::vector<pair_row>& rows) {
    for (pair_row& r : rows) {
        const QString b1 = r.barcode1.trimmed(), b2 = r.barcode2.trimmed();
        if (!begins_with(b1, 'N')) continue;
        r.barcode1 = b2;
        r.barcode2 = b1;
    }
}

std::optional<row_refusal> check_pairs(const std::vector<pair_row>& rows) {
    for (int i = 0; i < int(rows.size()); ++i) {
        const pair_row& r = rows[std::size_t(i)];
        const QString b1 = r.barcode1.trimmed(), b2 = r.barcode2.trimmed();
        if (r.part_name.trimmed().isEmpty())
            return row_refusal{i, QStringLiteral(" باركد شناسايي نشده است .... انتقال امكان پذير نيست ")};
        if (first_char(b1) == first_char(b2))
            return row_refusal{i, QStringLiteral(" هر دو باركد همسان وارد شده است .... انتقال امكان پذير نيست ")};
        if (!begins_with(b1, 'N') && !begins_with(b2, 'N'))
            return row_refusal{i, QStringLiteral(" يکي از بارکد ها بايد با N شروع شود .... انتقال امكان پذير نيست ")};
        if (!begins_with(b1, 'G') && !begins_with(b2, 'G'))
            return row_refusal{i, QStringLiteral(" يکي از بارکد ها بايد با G شروع شود .... انتقال امكان پذير نيست ")};
    }
    return std::nullopt;
}

std::vector<pair_group> group_pairs(const std::vector<pair_row>& rows) {
    std::vector<pair_group> groups;
    for (const pair_row& r : rows) {
        const QString b1 = r.barcode1.trimmed(), b2 = r.barcode2.trimmed();
        if (b1.isEmpty() && b2.isEmpty()) continue;
        const QString part = r.part.trimmed(), name = r.part_name.trimmed();
        auto it = std::find_if(groups.begin(), groups.end(), [&](const pair_group& g) {
            return g.barcode == b1 && g.part == part && g.part_name == name;
        });
        if (it == groups.end()) it = groups.insert(groups.end(), pair_group{b1, part, name, {}, 0});
        it->quantity += leading_whole_number(r.quantity);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const pair_group& a, const pair_group& b) { return a.part < b.part; });
    for (pair_group& g : groups) {
        QStringList serials;
        for (const pair_row& r : rows) {
            const QString b1 = r.barcode1.trimmed(), b2 = r.barcode2.trimmed();
            if (b1 == g.barcode)
                serials << b2;
            else if (b2 == g.barcode)
                serials << b1;
        }
        g.serials = serials.join(QLatin1Char(';'));
    }
    return groups;
}

QString unit_invoice_line(const QString& part, const QString& part_name, const QString& quantity,
                          const QString& serials, int barcode_source) {
    QStringList fields(barcode_source == 3 ? 23 : 26);
    fields[0] = part;
    fields[1] = part_name;
    fields[2] = quantity;
    fields.back() = serials;
    return fields.join(QLatin1Char('\t'));
}

// ---- joined unit-barcode collector ---------------------------------------------------------

std::vector<joined_row> group_joined_rows(const std::vector<joined_row>& rows) {
    struct group {
        QStringList barcodes;
        QString name;
        qint64 quantity = 0;
    };
    std::map<QString, group> groups;
    for (const joined_row& r : rows) {
        const QString part = r.part.trimmed();
        auto [it, fresh] = groups.try_emplace(part);
        if (fresh) it->second.name = r.part_name.trimmed();
        it->second.barcodes << r.barcode.trimmed();
        const qint64 q = leading_whole_number(r.quantity);
        it->second.quantity += q == 0 ? 1 : q;
    }
    std::vector<joined_row> out;
    for (const auto& [part, g] : groups)
        out.push_back({g.barcodes.join(QLatin1Char(';')), part, g.name, QString::number(g.quantity)});
    return out;
}

std::optional<row_refusal> check_joined(const std::vector<joined_row>& rows) {
    for (int i = 0; i < int(rows.size()); ++i) {
        const joined_row& r = rows[std::size_t(i)];
        if (r.part_name.trimmed().isEmpty())
            return row_refusal{i, QStringLiteral(" کالا شناسايي نشده است .... انتقال امكان پذير نيست ")};
        if (r.barcode.trimmed().size() > joined_barcode_limit)
            return row_refusal{i, QStringLiteral(" امكان انتقال به اطلاعات حواله انبار وجود ندارد ... طول رشته "
                                                 "بزرگتر از 1000 كاركتر ميباشد ")};
    }
    return std::nullopt;
}

db::row_set collector_items(db::connection& c, int company) {
    return c.query(db::named(c,
                             u"SELECT {number}, {name}, {tabag}, {band}, {unit}, {quantity}, "
                             "{f_quantity} FROM {stock_part} WHERE {company} = ? AND {active} = 1 AND "
                             "{khadamat} = 0 ORDER BY {number}"),
                   {company});
}

}  // namespace stock::barcode
