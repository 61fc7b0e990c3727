/*
 * Checks a request, sheet, plan, technicians list or date range and throws at the first fault, so
 * a check that returns has found nothing to refuse. A refusal names the control to focus; a faulty
 * grid line also gives its row index from 0, while the message text counts from 1. The checks
 * change nothing they are given and share no state, only the small tests of blank texts, dates and
 * written lines.
 */
#include "sales/services/service_rules.h"

#include "library/jalali_calendar.h"
#include "sales/services/service_texts.h"

namespace services {

namespace {

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// The line's number from 1; the request and the sheet give it the leading blank of a formatted
// number, as every number they join into a text, the periodic plan not.
QString row_text(int row, const QString& text, bool formatted = true) {
    // Row index 2 gives the fault text, a blank, "3", a carriage return and then `text`;
    // unformatted, the blank is left out.
    return texts::row_fault + (formatted ? QStringLiteral(" ") : QString()) + QString::number(row + 1) +
           QLatin1Char('\r') + text;
}

}  // namespace

bool blank_date(const QString& date) {
    const QString t = date.trimmed();
    return t.isEmpty() || t == QLatin1String("/  /") || t == QLatin1String("//");
}

std::optional<qint64> whole_number(const QString& typed) {
    QString t = typed.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QChar(0x066C));  // Arabic thousands separator
    if (t.isEmpty()) return qint64(0);
    // "12.00" is still a whole number; "12.5" is not.
    const int dot = t.indexOf(QLatin1Char('.'));
    // Only zeros may follow the first point: "1,200.0" gives 1200, "1.0.0" gives nullopt, and
    // ".00" has nothing before the point and counts as 0.
    if (dot >= 0) {
        const QString fraction = t.mid(dot + 1);
        for (QChar ch : fraction)
            if (ch != QLatin1Char('0')) return std::nullopt;
        t = t.left(dot);
        if (t.isEmpty()) return qint64(0);
    }
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // Letters end here, and so does a number too large for 64 bits.
    if (!ok) return std::nullopt;
    return v;
}

// Stops after 18 digits, which always fit a qint64, so the conversion cannot overflow. Only ASCII
// digits count, though isDigit accepts other scripts: "45-60" gives 45, "-5" gives 0.
qint64 leading_whole_number(const QString& typed) {
    const QString t = typed.trimmed();
    int end = 0;
    while (end < t.size() && end < 18 && t.at(end).isDigit() && t.at(end).unicode() < 128) ++end;
    return end == 0 ? 0 : t.left(end).toLongLong();
}

bool request_line_written(const service_item_line& l) {
    return !blank(l.part);
}

bool sheet_item_written(const service_item_line& l) {
    return !blank(l.part) && !blank(l.name);
}

bool sheet_part_written(const service_part_line& l) {
    return !blank(l.part) && !blank(l.name);
}

void check_service_request(const service_request& r, const std::function<bool(const QString&)>& item_known) {
    // Comes first, so an approved request is refused for that reason whatever else is wrong with
    // it.
    if (r.tayid) throw refusal(texts::approved_no_save);
    if (blank_date(r.date)) throw refusal(texts::request_no_date, QStringLiteral("MDATE"));
    if (blank(r.person)) throw refusal(texts::request_no_person, QStringLiteral("person_list"));
    int counted = 0;
    for (int i = 0; i < int(r.lines.size()); ++i) {
        const service_item_line& l = r.lines[std::size_t(i)];
        if (!request_line_written(l)) continue;
        ++counted;
        if (item_known && !item_known(l.part.trimmed()))
            throw row_refusal(row_text(i, texts::row_bad_item), QStringLiteral("SSDBGrid1"), i);
    }
    if (counted == 0) throw refusal(texts::no_items, QStringLiteral("SSDBGrid1"));
}

void check_service_sheet(const service_sheet& s, const std::function<bool(const QString&)>& item_known) {
    if (blank_date(s.date)) throw refusal(texts::sheet_no_date, QStringLiteral("MDATE"));
    if (blank(s.person)) throw refusal(texts::sheet_no_person, QStringLiteral("person_list"));
    if (blank(s.khadamat)) throw refusal(texts::sheet_no_kind, QStringLiteral("mkhadamat"));
    // Passes a line without an item number, and every line when no `item_known` was given.
    auto known = [&](const QString& part) { return blank(part) || !item_known || item_known(part.trimmed()); };
    for (int i = 0; i < int(s.items.size()); ++i)
        if (!known(s.items[std::size_t(i)].part))
            throw row_refusal(row_text(i, texts::row_bad_item), QStringLiteral("SSDBGrid1"), i);
    for (int i = 0; i < int(s.parts.size()); ++i)
        if (!known(s.parts[std::size_t(i)].part))
            throw row_refusal(row_text(i, texts::row_bad_item), QStringLiteral("SSDBGRID2"), i);
    // The quantity column holds whole numbers: a fraction or a word is refused here instead of
    // failing the insert.
    for (int i = 0; i < int(s.parts.size()); ++i) {
        const service_part_line& l = s.parts[std::size_t(i)];
        // A part line without a name is not written, so its quantity goes unchecked; an empty
        // quantity reads as 0 and passes.
        if (sheet_part_written(l) && !whole_number(l.quantity))
            throw row_refusal(row_text(i, texts::invalid_value), QStringLiteral("SSDBGRID2"), i);
    }
}

void check_periodic_plan(const periodic_plan& p) {
    bool any = false;
    for (int i = 0; i < int(p.dates.size()); ++i) {
        const QString& d = p.dates[std::size_t(i)];
        if (blank_date(d)) continue;
        any = true;
        // The books compare the dates as texts in date order: a date that is not one is refused.
        const QString error = jalali_date_error(d.trimmed());
        if (!error.isEmpty()) throw row_refusal(row_text(i, error, false), QStringLiteral("SSDBGrid1"), i);
    }
    if (!any) throw refusal(texts::plan_no_dates, QStringLiteral("SSDBGrid1"));
    if (blank(p.person)) throw refusal(texts::plan_no_person, QStringLiteral("person_list"));
    if (blank(p.part)) throw refusal(texts::plan_no_item, QStringLiteral("part_list"));
}

void check_technicians(const QStringList& names) {
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].trimmed().isEmpty()) continue;
        // Refuses at the first of the equal rows: for A, B, A the row given is 0.
        if (names.count(names[i]) > 1) throw row_refusal(texts::duplicate_name, QStringLiteral("SSDBGrid1"), i);
    }
}

void check_finalise_range(const QString& from, const QString& to) {
    // Compares texts, which follows the calendar only for dates written alike, year first and
    // zero-padded: 1402/09/30 sorts before 1402/10/01. Equal dates pass.
    if (from > to) throw refusal(texts::range_order, QStringLiteral("text4"));
}

}  // namespace services
