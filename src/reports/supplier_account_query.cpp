/*
 * Works out what is still owed to suppliers on purchase invoices, and lists the invoices, returns
 * and treasury lines behind the figures. Reads of sale_book and of the treasury links run first,
 * their amounts are summed in hashes as whole-number units, and the listed rows then take their
 * figures from those hashes. A second connection, where given, adds the next year's links (year
 * -1) and returns (kind 6) that belong to this year's invoices. The paged lists keep their serials
 * and lookups in a shared state, and saving settlement marks compares them with freshly worked out
 * rows before it writes.
 */
#include "reports/supplier_account_query.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/parted_read.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_parts.h"
#include "platform/db/transaction.h"
#include "reports/query/grouped_read.h"
#include "reports/ras_factor_query.h"
#include "platform/db/sql_text.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Turns a stored amount into a whole number of the smallest unit of core::exact_total::scale,
// rounding half to even, so that later sums and comparisons are exact. The result starts at 0, so
// a value the conversion writes nothing for adds nothing to a sum.
__int128 units_of(const QVariant& v) {
    __int128 u = 0;
    core::detail::wide_from_db(v, core::exact_total::scale, core::rounding::half_even, u);
    return u;
}

// The way back from units_of. Both must use the same scale, or every figure would be off by a
// power of ten.
QString text_of(__int128 u) { return core::detail::format_fixed(u, core::exact_total::scale, -1, false); }

// Returns are summed with the sign they are stored with and only then made positive, so mandeh can
// always subtract them.
__int128 absolute(__int128 u) { return u < 0 ? -u : u; }

// The person's full name: family, name and title as stored, a blank between each two (an empty
// part leaves the others' texts whole).
QString person_name(const db::dialect& d, const QString& alias) {
    // A NULL joined with || would make the whole name NULL, hence the COALESCE on each part. The
    // blanks stay when a part is empty: family "A", no name and title "C" give "A  C" with two
    // blanks, and three empty parts give a text of two blanks.
    auto part = [&](const QString& n) { return u"COALESCE(%1.%2, '')"_s.arg(alias, d.quote(n)); };
    return u"%1 || ' ' || %2 || ' ' || %3"_s.arg(part(u"family"_s), part(u"name"_s), part(u"laghab"_s));
}

// Needs sale_book under the alias s. Each column is coalesced by itself because one NULL would
// make the whole sum NULL. The expression has no brackets around it, so a statement that
// multiplies or negates it must add them.
const QString deductions =
    u"COALESCE(s.car, 0) + COALESCE(s.bimeh, 0) + COALESCE(s.maliat, 0) + COALESCE(s.pish, 0) + COALESCE(s.menus, 0)"_s;

// Totals in units_of units, starting at zero, so an invoice or supplier without links reads as
// nothing received and nothing paid.
struct received_paid {
    __int128 res = 0, pay = 0;
};

// The read of the links of `year` (0 this database's, −1 the next year's links to this year's
// invoices) with their treasury lines, for link_sums.
std::pair<QString, db::binds> links_read(const db::dialect& d, int company, const supplier_options& o, int year) {
    // link_sums reads these columns by position (kharid 0, no_sanad 1, situation 2, vagozar 3,
    // amount 4), so their order is fixed. The conditions stay last in the text because
    // read_lookups appends further ones, whose values go after company, year and date. A NULL
    // batel counts as not cancelled.
    return {u"SELECT TRIM(COALESCE(k.kharid, '')) AS kharid, n.no_sanad AS no_sanad, COALESCE(n.situation, 0) AS "
            "situation, COALESCE(k.vagozar, 0) AS vagozar, k.amount AS amount FROM nagad_sanad_factor k JOIN "
            "nagad_sanad n ON n.company = k.company AND n.serial = k.serial AND n.no_sanad = k.no_sanad AND "
            "n.check_hasab = k.number_check WHERE k.company = ? AND k.%1 = ? AND (n.batel = 0 OR n.batel IS NULL) AND "
            "n.final = '1' AND n.%2 <= ?"_s.arg(d.quote(u"year"_s), d.quote(u"date"_s)),
            {company, year, o.date_to}};
}

// The serial a link's invoice number names: the number written as the serial is written
// (digits, a minus sign before them, no leading zero); a text of any other form names no invoice.
std::optional<qint64> serial_named(std::string_view text) {
    // Only the exact spelling of a serial is accepted, so that two texts never stand for one
    // invoice: "12" gives 12 and "-12" gives -12, while "", "-", "012", "+12" and "12a" give
    // nothing. `first` is where the digits begin.
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    // Turns away a text without digits, and a leading zero when more digits follow; "0" alone
    // passes and names serial 0.
    if (text.size() == first || (text.size() > first + 1 && text[first] == '0')) return std::nullopt;
    // The largest qint64 has 19 digits. Stopping here also keeps the 128-bit sum below far from
    // overflowing, so the range can be checked once after the loop.
    if (text.size() - first > 19) return std::nullopt;
    __int128 v = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    if (first == 1) v = -v;
    // Nineteen digits can still be too many: 9223372036854775808 is refused, while the same digits
    // after a minus sign are the smallest qint64 and pass. That is why the sign is applied before
    // this check.
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min()) return std::nullopt;
    // "-0" gets through the leading zero test, since its zero is the only digit, and is refused
    // here because a serial of 0 is written "0".
    if (v == 0 && first == 1) return std::nullopt;
    return qint64(v);
}

// Received and paid per purchase invoice serial, summed from the links of a read of links_read
// on `on` as they are read (a year's links were held as a row set of a million rows first).
QHash<qint64, received_paid> link_sums(db::connection& on, const std::pair<QString, db::binds>& read,
                                       const supplier_options& o) {
    // Starts empty and gains an entry only for a link that both counts and names a serial, so
    // callers must expect a serial to be absent. The 5 handed to the read below is the number of
    // columns links_read selects.
    QHash<qint64, received_paid> out;
    db::each_read_row(on, read.first, read.second, 5, [&](const db::read_row& r) {
        // The side is settled before the invoice number is parsed, so a line that counts for
        // neither side costs no parsing. supplier_side never sets both flags, so an amount goes to
        // exactly one of the two sums.
        const supplier_line_side side = supplier_side(int(r.whole(1)), int(r.whole(2)), int(r.whole(3)), o.with_notes);
        if (!side.received && !side.paid) return;
        std::string held;
        const std::optional<qint64> serial = serial_named(r.utf8(0, held));
        if (!serial) return;
        // operator[] creates a zero entry for the first link of an invoice, and later links add to
        // it. The reference is used at once, before another insertion could move the entry.
        received_paid& sums = out[*serial];
        (side.received ? sums.res : sums.pay) += r.units(4);
    });
    return out;
}

// The plain form, for a connection read by itself: this is how the next year's links (year -1) are
// summed. read_lookups uses the other overload because it narrows the statement first.
QHash<qint64, received_paid> link_sums(db::connection& c, int company, const supplier_options& o, int year) {
    return link_sums(c, links_read(c.sql(), company, o, year), o);
}

// Final, uncancelled returns of `kind` up to the date: person, factor (the returned invoice's
// number), the amount.
struct return_row {
    // Both texts arrive trimmed from the statement. They are joined with a tab into hash keys, so
    // the invoice side has to trim its person and factor as well for the two to meet.
    QString person, factor;
    __int128 amount = 0;
};
std::pair<QString, db::binds> returns_read(const db::dialect& d, int company, int kind, const QString& date_to) {
    // Kind 8 is asked of this year's database and kind 6 of the next year's. returns_of reads the
    // three columns by position, and read_lookups appends a condition on the supplier, so the
    // WHERE clause has to end the statement.
    return {
        u"SELECT TRIM(COALESCE(person, '')) AS person, TRIM(COALESCE(factor, '')) AS factor, sum_amount_f FROM "
        "sale_book WHERE company = ? AND no_sanad = ? AND final = 1 AND (batel = 0 OR batel IS NULL) AND %1 <= ?"_s.arg(
            d.quote(u"date"_s)),
        {company, kind, date_to}};
}

// The amounts keep their stored sign here; the sign is dropped only after the returns that belong
// together have been added.
std::vector<return_row> returns_of(const db::row_set& rows) {
    std::vector<return_row> out;
    for (int i = 0; i < rows.record_count(); ++i)
        out.push_back({rows.text_at(i, 0), rows.text_at(i, 1), units_of(rows.value_at(i, 2))});
    return out;
}

std::vector<return_row> returns_of(db::connection& c, int company, int kind, const QString& date_to) {
    // The statement is built with this connection's own dialect, since the next year's database is
    // passed in here and its quoting is its own.
    const auto [sql, values] = returns_read(c.sql(), company, kind, date_to);
    return returns_of(c.query(sql, values));
}

// The remaining amount: 1000 invoiced, 100 received, 300 paid, 200 returned and 50 deducted leave
// 1000 + 100 - 300 - 200 - 50 = 550. The five arguments are of one type, so a swapped pair
// compiles without a word. The sum is linear, so applying it to totals gives the total of the
// rows' remaining amounts.
__int128 mandeh(__int128 factor, __int128 res, __int128 pay, __int128 returned, __int128 menus) {
    return factor + res - pay - returned - menus;
}

}  // namespace

// Decides which side a treasury line counts on, as {received, paid}; at most one is true, and {}
// leaves the line out. Kinds 1 and 2 count whatever their situation. Kind 3 is received unless it
// is in situation 7 with vagozar 1, which makes it paid, and kind 4 can only be paid. Situations 1
// and 2 of kind 3 and situation 0 of kind 4 count only when with_notes is set.
supplier_line_side supplier_side(int no_sanad, int situation, int vagozar, bool with_notes) {
    switch (no_sanad) {
        case 1:
            return {true, false};
        case 2:
            return {false, true};
        case 3:
            if (situation == 3) return {true, false};
            if (situation == 7) return vagozar == 1 ? supplier_line_side{false, true} : supplier_line_side{true, false};
            if ((situation == 1 || situation == 2) && with_notes) return {true, false};
            return {};
        case 4:
            if (situation == 3) return {false, true};
            if (situation == 0 && with_notes) return {false, true};
            return {};
        default:
            return {};
    }
}

query::grouped_read supplier_summary_read(const db::dialect& d, int company, const supplier_options& o) {
    // The final unsettled invoices up to the date summed per supplier's code, each code's sums
    // once under each of its person rows, grouped by the row's family, name, title, code, number
    // and kind (a NULL its own group), by family, name and title.
    query::grouped_read sums;
    // `from` chooses the documents, and s in the conditions and figures below is the alias of
    // sale_book. The grouping key is the stored person code, which the lookup then matches with
    // file_person.serial.
    sums.from.company = company;
    sums.from.documents = u"sale_book"_s;
    sums.from.kinds = {2};
    sums.from.to = o.date_to;
    sums.from.fixed = {{u"COALESCE(s.money_ok, 0) = 0 AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1"_s, {}}};
    sums.keys = {{u"s"_s, u"person"_s}};
    sums.lookup = {u"file_person"_s,
                   u"serial"_s,
                   {u"t.%1"_s.arg(d.quote(u"family"_s)), u"t.%1"_s.arg(d.quote(u"name"_s)), u"t.laghab"_s,
                    u"t.no_person"_s, u"t.char_name"_s, person_name(d, u"t"_s), u"TRIM(COALESCE(t.char_name, ''))"_s},
                   {u"family"_s, u"name"_s, u"laghab"_s, u"char_name"_s}};
    // The first number of a column points into the keys and the second into the lookup's texts,
    // with -1 for the one not used: person_name is lookup text 5. run_supplier_summary picks the
    // results by position, the two figures following the nine columns as 9 and 10, so a column
    // added or moved here has to be followed there.
    sums.columns = {{u"family"_s, -1, 0},
                    {u"name"_s, -1, 1},
                    {u"laghab"_s, -1, 2},
                    {u"code"_s, 0, -1},
                    {u"no_person"_s, -1, 3, false, false, true},
                    {u"kind"_s, -1, 4},
                    {u"person_name"_s, -1, 5},
                    {u"person"_s, 0, -1, true},
                    {u"char_name"_s, -1, 6}};
    sums.figures = {{u"sum_amount_f"_s, query::figure_kind::sum, u"s.sum_amount_f"_s, {}},
                    {u"sum_menus"_s, query::figure_kind::sum, deductions, {}}};
    // Sorts by the first three columns, family, name and title. They are in the result for this
    // and for the grouping; the summary shows the joined name instead.
    sums.order = {{0, -1, false}, {1, -1, false}, {2, -1, false}};
    return sums;
}

// Builds one row per group of the grouped read. Invoice amounts and deductions come from that
// read, returns and link sums from hashes keyed by supplier code, and a code missing from a hash
// counts as zero. `next` may be null, and then nothing of a later year is read or added.
supplier_summary run_supplier_summary(db::connection& c, int company, const supplier_options& o, db::connection* next) {
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s);
    const db::row_set grouped = query::run(c, supplier_summary_read(d, company, o));
    // The supplier's unsettled invoices (final or not): their serials carry the treasury links,
    // their numbers (read only with a next year's database) the next year's returns.
    const QString keys_sql =
        u"SELECT serial, TRIM(COALESCE(person, '')) AS person%1 FROM sale_book WHERE company = ? AND no_sanad = 2 AND "
        "COALESCE(money_ok, 0) = 0 AND (batel = 0 OR batel IS NULL) AND %2 <= ?"_s
            .arg(next ? u", TRIM(COALESCE(factor, '')) AS factor"_s : QString(), date);
    // The unsettled invoices, the returns and the links at once, each on a connection of its own
    // where the back-end allows.
    const auto returns = returns_read(d, company, 8, o.date_to);
    // Sized before the reads start, because each read fills a place of its own: slot 0, slot 1 or
    // `links`. Nothing may use the three until read_beside has returned.
    std::vector<db::row_set> read(2);
    QHash<qint64, received_paid> links;
    db::read_beside(c, 3, [&](db::connection& on, size_t list) {
        if (list == 0) read[0] = on.query(keys_sql, {company, o.date_to});
        if (list == 1) read[1] = on.query(returns.first, returns.second);
        if (list == 2) links = link_sums(on, links_read(d, company, o, 0), o);
    });
    std::vector<QVector<QVariant>> group_rows;
    group_rows.reserve(size_t(grouped.record_count()));
    for (int i = 0; i < grouped.record_count(); ++i) {
        const QVector<QVariant>& g = grouped.row_at(i);
        // Picks six of the eleven values and leaves out family, name, title, the second code
        // column and kind, which served grouping and order. The order must match the column names
        // given to `groups` just below.
        group_rows.push_back({g[6], g[7], g[4].isNull() ? QVariant() : QVariant(g[4].toLongLong()), g[8], g[9], g[10]});
    }
    const db::row_set groups(
        {u"person_name"_s, u"person"_s, u"no_person"_s, u"char_name"_s, u"sum_amount_f"_s, u"sum_menus"_s},
        std::move(group_rows));
    const db::row_set& keys = read[0];
    QHash<QString, __int128> returned;
    // Every return of the supplier is added, whichever invoice it names, and with its sign:
    // returns of -100 and 30 come to -70 and are shown as 70. Making each one positive first would
    // give 130.
    for (const return_row& r : returns_of(read[1])) returned[r.person] += r.amount;
    QHash<QString, __int128> returned_later;
    QHash<qint64, received_paid> later;
    // The next year's database holds its links to this year's invoices under year -1. They are
    // found by the same serials, so they can be added to this year's link sums below.
    if (next) later = link_sums(*next, company, o, -1);
    // What the links received and paid of each supplier's unsettled invoices, summed per supplier
    // as the keys name them; the numbers of those invoices, for the next year's returns.
    QHash<QString, received_paid> settled;
    QSet<QString> unsettled_numbers;  // "person\tfactor"
    for (int i = 0; i < keys.record_count(); ++i) {
        const QVector<QVariant>& k = keys.row_at(i);
        const QString person = k[1].toString();
        const qint64 serial = k[0].toLongLong();
        // An invoice may have been paid partly in each year, so both hashes are looked through and
        // both parts go into the one supplier sum. A serial found in neither creates no entry.
        for (const QHash<qint64, received_paid>* h : {&std::as_const(links), &std::as_const(later)}) {
            const auto it = h->constFind(serial);
            if (it == h->cend()) continue;
            received_paid& sum = settled[person];
            sum.res += it->res;
            sum.pay += it->pay;
        }
        // The third column is selected only when there is a next year, so k[2] may be touched only
        // under this test. The tab keeps supplier and number apart: "1" with "23" and "12" with
        // "3" give different keys.
        if (next) unsettled_numbers.insert(person + u'\t' + k[2].toString());
    }
    // A next year's return counts only if it names one of the supplier's unsettled invoices, which
    // is why this waits until the loop above has gathered all their numbers.
    if (next)
        for (const return_row& r : returns_of(*next, company, 6, o.date_to))
            if (unsettled_numbers.contains(r.person + u'\t' + r.factor)) returned_later[r.person] += r.amount;
    supplier_summary out;
    __int128 t_factor = 0, t_menus = 0, t_return = 0, t_res = 0, t_pay = 0;
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < groups.record_count(); ++i) {
        const QString person = groups.text_at(i, u"person"_s);
        const __int128 factor = units_of(groups.value_at(i, u"sum_amount_f"_s));
        const __int128 menus = units_of(groups.value_at(i, u"sum_menus"_s));
        // Each year's sum is made positive by itself, so that returns stored with opposite signs
        // in the two years add up and do not cancel each other.
        const __int128 ret = absolute(returned.value(person)) + absolute(returned_later.value(person));
        const received_paid sums = settled.value(person);
        const __int128 res = sums.res, pay = sums.pay;
        // The totals add the units, not the formatted texts of the rows, and they add up exactly
        // the rows that are listed.
        t_factor += factor;
        t_menus += menus;
        t_return += ret;
        t_res += res;
        t_pay += pay;
        rows.push_back({text_of(mandeh(factor, res, pay, ret, menus)), groups.text_at(i, u"person_name"_s),
                        person, groups.value_at(i, u"no_person"_s).toInt(),
                        groups.text_at(i, u"char_name"_s), text_of(factor), text_of(menus), text_of(ret),
                        text_of(res), text_of(pay)});
    }
    out.rows = db::row_set({u"sum_mandeh"_s, u"person_name"_s, u"person"_s, u"no_person"_s, u"char_name"_s,
                            u"sum_amount_f"_s, u"sum_menus"_s, u"sum_return"_s, u"sum_res"_s, u"sum_pay"_s},
                           std::move(rows));
    // Filled by position: remaining, received, paid, deductions, returns, invoices. listed_pages
    // returns its totals in the same order, and since all six are texts a changed order would not
    // be noticed when compiling.
    out.totals = {text_of(mandeh(t_factor, t_res, t_pay, t_return, t_menus)),
                  text_of(t_res),
                  text_of(t_pay),
                  text_of(t_menus),
                  text_of(t_return),
                  text_of(t_factor)};
    return out;
}

namespace {

// What an invoice's row is worked out from besides its own columns: the returns by supplier and
// returned invoice's number (this year's and the next year's), and what the links of this year
// and of the next received and paid of each invoice, by serial.
struct invoice_lookups {
    // The returns are keyed by "person\tfactor", unlike in the summary, where the supplier alone
    // is the key. The next year's parts stay empty when there is no next year.
    QHash<QString, __int128> returned_now, returned_next;
    QHash<qint64, received_paid> links, later;

    // Uses value(), which gives 0 for an unknown key and inserts nothing. That matters because
    // invoice_rows calls this from several parts of a read at once.
    __int128 returned(const QString& person, const QString& number) const {
        const QString key = person + u'\t' + number;
        return absolute(returned_now.value(key)) + absolute(returned_next.value(key));
    }
    // Adds what both years' links hold for the serial: 300 paid this year and 200 in the next give
    // 500 paid. An unknown serial gives zeros.
    received_paid settled(qint64 serial) const {
        const received_paid now = links.value(serial), then = later.value(serial);
        return {now.res + then.res, now.pay + then.pay};
    }
};

// One supplier's invoices, whose lookups are read for them alone: the returns of the supplier
// and the links that name one of the invoices (through the index of the links' trimmed invoice
// numbers). A supplier of more invoices than that has his lookups read as every supplier's are.
struct one_supplier {
    QString person;
    std::vector<qint64> invoices;
};
// Each invoice becomes one more bound value in the IN list, so this also bounds the length of the
// statement. The limit is inclusive: 2000 invoices are looked up by serial, 2001 are not.
constexpr size_t most_invoices_looked_up = 2000;

invoice_lookups read_lookups(db::connection& c, int company, const supplier_options& o, db::connection* next,
                             const std::optional<one_supplier>& only = std::nullopt) {
    const db::dialect& d = c.sql();
    auto returns = returns_read(d, company, 8, o.date_to);
    auto links = links_read(d, company, o, 0);
    // Narrowing only saves reading. The lookups are asked by exact key, so entries of other
    // suppliers change no figure, and the next year's reads further down are not narrowed at all.
    if (only && only->invoices.size() <= most_invoices_looked_up) {
        // With no invoices and no next year there is nothing a lookup could be asked for, so both
        // reads are spared.
        if (only->invoices.empty() && !next) return {};
        returns.first += u" AND TRIM(COALESCE(person, '')) = ?"_s;
        returns.second.push_back(only->person);
        QStringList marks;
        // One mark and one value are added together so that their counts agree. The serial is
        // bound as text because kharid is a text, written as serial_named expects it.
        for (const qint64 serial : only->invoices) {
            marks << u"?"_s;
            links.second.push_back(QString::number(serial));
        }
        // IN () is not valid SQL on PostgreSQL, so an empty list becomes a condition that is never
        // true. The values were added at the end, as the new marks stand after the company, year
        // and date marks.
        links.first += marks.isEmpty() ? u" AND 1 = 0"_s : u" AND TRIM(k.kharid) IN (%1)"_s.arg(marks.join(u", "_s));
    }
    // The returns and the links at once, each on a connection of its own where the back-end allows.
    db::row_set returned;
    invoice_lookups l;
    // The two reads write to different objects, `returned` and l.links. The returns are turned
    // into a hash only afterwards, when both reads are done.
    db::read_beside(c, 2, [&](db::connection& on, size_t list) {
        if (list == 0)
            returned = on.query(returns.first, returns.second);
        else
            l.links = link_sums(on, links, o);
    });
    for (const return_row& r : returns_of(returned)) l.returned_now[r.person + u'\t' + r.factor] += r.amount;
    if (next) {
        for (const return_row& r : returns_of(*next, company, 6, o.date_to))
            l.returned_next[r.person + u'\t' + r.factor] += r.amount;
        l.later = link_sums(*next, company, o, -1);
    }
    return l;
}

// The invoices of the filter in serial order, each of a supplier his person row names (an invoice
// of a code no row holds is not listed): every column of the list, or (`figures`) only what its
// remaining amount is worked out from: serial, factor, money_ok, sum_amount_f, sum_menus, person.
// `serials`: only those from the first to the second.
query::document_list invoice_list(const db::dialect& d, int company, const settlement_filters& f, bool figures,
                                  std::optional<std::pair<qint64, qint64>> serials = std::nullopt) {
    // Each condition adds its text and its value in the same step, so the marks and the values
    // stay in the same order. Whatever is added here must keep to that.
    const supplier_options& o = f.options;
    QString where =
        u"s.company = ? AND s.no_sanad = 2 AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1 AND s.%1 <= ?"_s.arg(
            d.quote(u"date"_s));
    db::binds values = {company, o.date_to};
    // A blank code means no condition at all, so every supplier is listed. run_supplier_invoices
    // relies on knowing this and never passes a blank one.
    if (!f.person.trimmed().isEmpty()) {
        where += u" AND s.person = ?"_s;
        values.push_back(f.person.trimmed());
    }
    if (!f.agent.trimmed().isEmpty()) {
        where += u" AND s.person_sale = ?"_s;
        values.push_back(f.agent.trimmed());
    }
    // Any value other than 0 and 1 means both kinds are wanted. A NULL money_ok counts as 0, so an
    // invoice never marked is found among the unsettled.
    if (f.money_ok == 0 || f.money_ok == 1) {
        where += u" AND COALESCE(s.money_ok, 0) = ?"_s;
        values.push_back(f.money_ok);
    }
    // 0 means no lower bound, and below no upper bound; the two can be given separately. The
    // `serials` range of a page comes on top of them and does not replace them.
    if (f.serial_from != 0) {
        where += u" AND s.serial >= ?"_s;
        values.push_back(f.serial_from);
    }
    if (f.serial_to != 0) {
        where += u" AND s.serial <= ?"_s;
        values.push_back(f.serial_to);
    }
    if (serials) {
        where += u" AND s.serial >= ? AND s.serial <= ?"_s;
        values.push_back(serials->first);
        values.push_back(serials->second);
    }
    query::document_list list;
    list.from.company = company;
    list.from.documents = u"sale_book"_s;
    list.from.kinds = {2};
    list.from.fixed = {{where, values}};
    // The short form for listed_pages, which reads it by position: serial 0, factor 1, money_ok 2,
    // sum_amount_f 3, sum_menus 4, and after them the person's code as 5.
    if (figures) {
        list.columns = {{u"serial"_s, u"s.serial"_s},
                        {u"factor"_s, u"TRIM(COALESCE(s.factor, ''))"_s},
                        {u"money_ok"_s, u"COALESCE(s.money_ok, 0)"_s},
                        {u"sum_amount_f"_s, u"s.sum_amount_f"_s},
                        {u"sum_menus"_s, deductions}};
        list.names = {{u"person"_s, u"file_person"_s, u"f"_s, u"serial"_s, {{u"person"_s, u"TRIM(f.serial)"_s}}, true}};
        return list;
    }
    // The person's texts follow the document's own columns in the result, so invoice_rows finds
    // the amount at 6, the deductions at 7, person_name at 8, person at 9, no_person at 10 and
    // char_name at 11. A column put in here shifts all the later ones.
    list.columns = {{u"serial"_s, u"s.serial"_s},
                    {u"factor"_s, u"TRIM(COALESCE(s.factor, ''))"_s},
                    {u"invoice_date"_s, u"s."_s + d.quote(u"date"_s)},
                    {u"stock"_s, u"TRIM(COALESCE(s.stock, ''))"_s},
                    {u"money_ok"_s, u"COALESCE(s.money_ok, 0)"_s},
                    {u"date_pool"_s, u"TRIM(COALESCE(s.date_pool, ''))"_s},
                    {u"sum_amount_f"_s, u"s.sum_amount_f"_s},
                    {u"sum_menus"_s, deductions}};
    list.names = {{u"person"_s,
                   u"file_person"_s,
                   u"f"_s,
                   u"serial"_s,
                   {{u"person_name"_s, person_name(d, u"f"_s)},
                    {u"person"_s, u"TRIM(f.serial)"_s},
                    {u"no_person"_s, u"f.no_person"_s},
                    {u"char_name"_s, u"TRIM(COALESCE(f.char_name, ''))"_s}},
                   true}};
    return list;
}

// The order of the values made in row_of. unsettled_pages::rows relies on money_ok being at place
// 7, and the 17 given to rows_per_part is the number of these columns.
const QStringList invoice_columns = {u"serial"_s,    u"factor"_s,       u"date"_s,      u"stock"_s,      u"person_name"_s,
                                     u"person"_s,    u"no_person"_s,    u"money_ok"_s,  u"date_pool"_s,  u"char_name"_s,
                                     u"sum_amount_f"_s, u"sum_menus"_s, u"sum_return"_s, u"sum_res"_s,   u"sum_pay"_s,
                                     u"sum_mandeh"_s, u"no_sanad"_s};

// The rows of the list from the rows of invoice_list's read of every column, in their order. It
// only reads the lookups, so the parts of a read make their rows at once; each read row goes as
// its row is made (a year's rows were held both as read and as made).
std::vector<QVector<QVariant>> invoice_rows(db::row_set invoices, const invoice_lookups& l) {
    // An invoice's row of the list from the columns of its read: serial, factor, date, stock,
    // person_name, person, no_person, money_ok, date_pool, char_name, sum_amount_f, sum_menus.
    const auto row_of = [&l](const QVector<QVariant>& got) -> QVector<QVariant> {
        const QString number = got[1].toString();
        const __int128 factor = units_of(got[6]);
        const __int128 menus = units_of(got[7]);
        // The key is the trimmed code of the person row with the trimmed invoice number, the form
        // in which read_lookups stored the returns.
        const __int128 ret = l.returned(got[9].toString(), number);
        const received_paid sums = l.settled(got[0].toLongLong());
        return {got[0].toLongLong(),
                number,
                got[2].toString().trimmed(),
                got[3],
                got[8].toString(),
                got[9].toString(),
                got[10].toInt(),
                got[4].toInt(),
                got[5].toString(),
                got[11].toString(),
                text_of(factor),
                text_of(menus),
                text_of(ret),
                text_of(sums.res),
                text_of(sums.pay),
                text_of(mandeh(factor, sums.res, sums.pay, ret, menus)),
                2};
    };
    std::vector<QVector<QVariant>> read = invoices.take_rows();
    // Made at full size before the parts start, so that each part writes only to its own places
    // and the order of the read is kept without a lock.
    std::vector<QVector<QVariant>> rows(read.size());
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(17), [&](qsizetype from, qsizetype to) {
        // The exchange leaves an empty row behind, so the values of a read row are freed once its
        // finished row exists.
        for (qsizetype i = from; i < to; ++i) rows[size_t(i)] = row_of(std::exchange(read[size_t(i)], {}));
    });
    return rows;
}

// The supplier and the serials of his invoices as read (their first column).
one_supplier supplier_of(const QString& person, const db::row_set& invoices) {
    // Relies on the serial being the first column, which holds for both forms of invoice_list. A
    // serial that was read twice is also listed twice, which does no harm in an IN list.
    one_supplier out{person, {}};
    out.invoices.reserve(size_t(invoices.record_count()));
    for (int i = 0; i < invoices.record_count(); ++i) out.invoices.push_back(invoices.row_at(i)[0].toLongLong());
    return out;
}

// The invoices of the filter with their returns, receipts, payments and remaining amount, by
// serial: every supplier's the fastest way the back-end allows, one supplier's by the statement
// (his few invoices through the index).
db::row_set invoice_rows(db::connection& c, int company, const settlement_filters& f, db::connection* next) {
    // The two ways differ in order. For every supplier the lookups are read whole and the invoices
    // after them; for one supplier the invoices have to come first, because their serials narrow
    // the lookups.
    const QString person = f.person.trimmed();
    if (person.isEmpty()) {
        const invoice_lookups l = read_lookups(c, company, f.options, next);
        return db::row_set(invoice_columns, invoice_rows(query::run(c, invoice_list(c.sql(), company, f, false)), l));
    }
    db::row_set invoices = query::run(c, invoice_list(c.sql(), company, f, false), query::way::statement);
    const invoice_lookups l = read_lookups(c, company, f.options, next, supplier_of(person, invoices));
    return db::row_set(invoice_columns, invoice_rows(std::move(invoices), l));
}

}  // namespace

// A blank code is replaced by "-", since the filter would otherwise be dropped and every
// supplier's invoices returned. The other filters keep their defaults.
db::row_set run_supplier_invoices(db::connection& c, int company, const QString& person, const supplier_options& o,
                                  db::connection* next) {
    settlement_filters f;
    f.options = o;
    f.person = person.trimmed().isEmpty() ? u"-"_s : person;  // one supplier, never all
    return invoice_rows(c, company, f, next);
}

// The rows come in serial order, so that order, a name not in the list, or fewer than two rows
// needs no sorting. The list of names also makes sure that the column looked up below exists.
db::row_set run_settlement(db::connection& c, int company, const settlement_filters& f, db::connection* next) {
    db::row_set rows = invoice_rows(c, company, f, next);
    static const QStringList orders = {u"serial"_s, u"factor"_s,     u"date"_s,        u"stock"_s,
                                       u"person"_s, u"sum_mandeh"_s, u"sum_amount_f"_s};
    if (!orders.contains(f.sort) || f.sort == u"serial"_s || rows.record_count() < 2) return rows;
    const int column = rows.column_index(f.sort);
    // Amounts are held as texts and would sort as such, "1000" before "99", so these two columns
    // are compared as units. The other columns, the invoice number among them, are compared as
    // texts.
    const bool number = f.sort == u"sum_mandeh"_s || f.sort == u"sum_amount_f"_s;
    std::vector<QVector<QVariant>> sorted;
    for (int i = 0; i < rows.record_count(); ++i) sorted.push_back(rows.row_at(i));
    // The sort is stable, so rows that are equal in the chosen column stay in serial order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QVector<QVariant>& a, const QVector<QVariant>& b) {
        if (number) return units_of(a[column]) < units_of(b[column]);
        return a[column].toString() < b[column].toString();
    });
    return rows.with_rows(std::move(sorted));
}

// What the unsettled list's pages are read with: the calculation's filter, the lookups its
// remaining amounts were worked out with, and the serials of the listed invoices in their order.
struct unsettled_pages::state {
    int company = 0;
    settlement_filters filters;
    std::optional<bool> only_ok;  // the view: settled or unsettled only; none, every invoice
    // Kept so that later pages use the returns and links of the calculation. Only the invoices
    // themselves are read again for a page.
    invoice_lookups lookups;
    // One entry per listed row, in ascending order, with a serial repeated when its invoice has
    // several rows. rows() searches it by halves, so the order must be kept.
    std::vector<qint64> serials;
};

// Counts rows and not distinct invoices, which is the measure `from` and `count` of rows() use
// too.
int unsettled_pages::count() const {
    return int(state_->serials.size());
}

db::row_set unsettled_pages::rows(db::connection& c, int from, int count) const {
    const std::vector<qint64>& serials = state_->serials;
    // A start outside the list is brought to its nearest end, and a negative count means up to the
    // last row. If nothing is left the result is empty but still carries the column names.
    from = std::clamp(from, 0, int(serials.size()));
    const int to = count < 0 ? int(serials.size()) : std::min(int(serials.size()), from + count);
    if (from >= to) return db::row_set(invoice_columns, {});
    // The invoices of the page's serials, worked out with the calculation's lookups and kept as
    // the calculation kept them; an invoice listed twice (a code two person rows hold) once per
    // row, those of the page's first serial already listed on the page before passed over.
    const qint64 first = serials[size_t(from)];
    const auto at = serials.begin() + from;
    // Counts how many rows of the first serial belong to earlier pages. With serials 5, 7, 7, 7, 9
    // and from = 3, the first 7 is at place 1, so 3 - 1 = 2 rows of serial 7 are passed over and
    // the third one opens this page.
    int passed = int(at - std::lower_bound(serials.begin(), at, first));
    db::row_set invoices =
        query::run(c, invoice_list(c.sql(), state_->company, state_->filters, false, {{first, serials[size_t(to - 1)]}}),
                   query::way::statement);
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(to - from));
    const int mandeh_at = int(invoice_columns.indexOf(u"sum_mandeh"_s)), money_ok_at = 7;
    // The serial range also brings in invoices that the view left out, so the settled test of
    // listed_pages is made again here. It must come before the counting of passed rows, because
    // `passed` counts only rows that were listed.
    for (QVector<QVariant>& r : invoice_rows(std::move(invoices), state_->lookups)) {
        const bool settled = units_of(r[mandeh_at]) == 0 || r[money_ok_at].toInt() == 1;
        if (state_->only_ok && settled != *state_->only_ok) continue;
        if (passed > 0 && r[0].toLongLong() == first) {
            --passed;
            continue;
        }
        // The last serial may have more rows than fit on this page; the rest belong to the next
        // page, which passes over the ones taken here.
        if (int(rows.size()) == to - from) break;
        rows.push_back(std::move(r));
    }
    return db::row_set(invoice_columns, std::move(rows));
}

namespace {

// The calculation of unsettled_list and settlement_pages: `only_ok` the view (none: every
// invoice).
std::pair<std::shared_ptr<unsettled_pages::state>, supplier_totals> listed_pages(
    db::connection& c, int company, const settlement_filters& f, std::optional<bool> only_ok, db::connection* next) {
    auto s = std::make_shared<unsettled_pages::state>();
    s->company = company;
    s->filters = f;
    s->only_ok = only_ok;
    // Every invoice's figures alone: what its remaining amount is worked out from.
    const QString person = f.person.trimmed();
    db::row_set invoices;
    if (person.isEmpty()) {
        // The same two orders of reading as in invoice_rows: lookups first for every supplier,
        // invoices first for a single one.
        s->lookups = read_lookups(c, company, f.options, next);
        invoices = query::run(c, invoice_list(c.sql(), company, f, true));
    } else {
        invoices = query::run(c, invoice_list(c.sql(), company, f, true), query::way::statement);
        s->lookups = read_lookups(c, company, f.options, next, supplier_of(person, invoices));
    }
    __int128 t_factor = 0, t_menus = 0, t_return = 0, t_res = 0, t_pay = 0;
    for (int i = 0; i < invoices.record_count(); ++i) {
        const QVector<QVariant>& r = invoices.row_at(i);
        const qint64 serial = r[0].toLongLong();
        const __int128 factor = units_of(r[3]), menus = units_of(r[4]);
        const __int128 ret = s->lookups.returned(r[5].toString(), r[1].toString());
        const received_paid sums = s->lookups.settled(serial);
        // An invoice is settled when nothing remains or when it has been marked so, even if an
        // amount is still open. rows() must use the same rule, or pages and count would disagree.
        const bool settled = mandeh(factor, sums.res, sums.pay, ret, menus) == 0 || r[2].toInt() == 1;
        // Invoices outside the view add neither to the totals nor to the serials, so the totals
        // belong to exactly the rows the pages show.
        if (only_ok && settled != *only_ok) continue;
        t_factor += factor;
        t_menus += menus;
        t_return += ret;
        t_res += sums.res;
        t_pay += sums.pay;
        s->serials.push_back(serial);
    }
    return {std::move(s), {text_of(mandeh(t_factor, t_res, t_pay, t_return, t_menus)), text_of(t_res), text_of(t_pay),
                           text_of(t_menus), text_of(t_return), text_of(t_factor)}};
}

}  // namespace

// Here the view is always one of the two, settled or unsettled; settlement_pages is the form that
// lists both. The totals are worked out once and cover all pages.
unsettled_pages unsettled_list(db::connection& c, int company, const settlement_filters& f, bool only_ok,
                               db::connection* next) {
    auto [state, totals] = listed_pages(c, company, f, only_ok, next);
    unsettled_pages out;
    out.totals = std::move(totals);
    out.state_ = std::move(state);
    return out;
}

// Passes no view, so no invoice is left out, and drops the totals. The pages follow the serials;
// f.sort plays no part here, unlike in run_settlement.
unsettled_pages settlement_pages(db::connection& c, int company, const settlement_filters& f, db::connection* next) {
    unsettled_pages out;
    out.state_ = listed_pages(c, company, f, std::nullopt, next).first;
    return out;
}

unsettled_result run_unsettled(db::connection& c, int company, const settlement_filters& f, bool only_ok,
                               db::connection* next) {
    // The whole list is taken as a single page, from 0 with a count of -1, so it holds the same
    // rows as the pages would together.
    const unsettled_pages pages = unsettled_list(c, company, f, only_ok, next);
    return {pages.rows(c, 0, -1), pages.totals};
}

// Lists returns as documents with a remaining amount of their own: kind 8 and kind 6, or kind 6
// alone with only_old_year. Of the filters, the date, supplier, agent and with_notes are applied.
// The links are read separately and matched in memory by return serial and link year.
unsettled_result run_unsettled_returns(db::connection& c, int company, const settlement_filters& f, bool only_ok,
                                       bool only_old_year) {
    const db::dialect& d = c.sql();
    const supplier_options& o = f.options;
    const QString date = d.quote(u"date"_s);
    QString where = u"s.company = ? AND s.no_sanad IN (6, 8) AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1 AND "
                    "s.%1 <= ?"_s.arg(date);
    db::binds values = {company, o.date_to};
    if (!f.person.trimmed().isEmpty()) {
        where += u" AND s.person = ?"_s;
        values.push_back(f.person.trimmed());
    }
    if (!f.agent.trimmed().isEmpty()) {
        where += u" AND s.person_sale = ?"_s;
        values.push_back(f.agent.trimmed());
    }
    if (only_old_year) where += u" AND s.no_sanad = 6"_s;
    const db::row_set returns = c.query(
        u"SELECT s.serial AS serial, s.no_sanad AS no_sanad, TRIM(COALESCE(s.factor, '')) AS factor, s.%1 AS "
        "return_date, %2 AS person_name, TRIM(f.serial) AS person, f.no_person AS no_person, "
        "TRIM(COALESCE(f.char_name, '')) AS char_name, COALESCE(s.money_ok, 0) AS money_ok, "
        "TRIM(COALESCE(s.date_pool, '')) AS date_pool, s.sum_amount_f AS sum_amount_f FROM sale_book s JOIN "
        "file_person f ON f.company = s.company AND f.serial = s.person WHERE %3 ORDER BY s.serial"_s.arg(
            date, person_name(d, u"f"_s), where),
        values);
    // Received and paid per return and link year.
    const db::row_set links = c.query(
        u"SELECT TRIM(COALESCE(k.kharid, '')) AS kharid, k.%1 AS link_year, n.no_sanad AS no_sanad, "
        "COALESCE(n.situation, 0) AS situation, COALESCE(k.vagozar, 0) AS vagozar, k.amount AS amount FROM "
        "nagad_sanad_factor k JOIN nagad_sanad n ON n.company = k.company AND n.serial = k.serial AND n.no_sanad = "
        "k.no_sanad AND n.check_hasab = k.number_check WHERE k.company = ? AND k.no_kharid_zavlin = -1 AND k.%1 IN "
        "(0, -1) AND (n.batel = 0 OR n.batel IS NULL) AND n.final = '1' AND n.%2 <= ?"_s.arg(d.quote(u"year"_s), date),
        {company, o.date_to});
    // The year is part of the key because links of year 0 and of year -1 may carry the same serial
    // and belong to different returns.
    QHash<QString, received_paid> sums;  // "serial\tyear"
    for (int i = 0; i < links.record_count(); ++i) {
        const supplier_line_side side = supplier_side(links.value_at(i, u"no_sanad"_s).toInt(),
                                                      links.value_at(i, u"situation"_s).toInt(),
                                                      links.value_at(i, u"vagozar"_s).toInt(), o.with_notes);
        if (!side.received && !side.paid) continue;
        received_paid& r = sums[links.text_at(i, u"kharid"_s) + u'\t' +
                                QString::number(links.value_at(i, u"link_year"_s).toInt())];
        (side.received ? r.res : r.pay) += units_of(links.value_at(i, u"amount"_s));
    }
    unsettled_result out;
    std::vector<QVector<QVariant>> rows;
    __int128 t_amount = 0, t_res = 0, t_pay = 0;
    for (int i = 0; i < returns.record_count(); ++i) {
        const qint64 serial = returns.value_at(i, u"serial"_s).toLongLong();
        const int kind = returns.value_at(i, u"no_sanad"_s).toInt();
        // Tells which links are the return's: those of year -1 for kind 6 and those of year 0 for
        // kind 8. A return of kind 6 with serial 15 looks up "15\t-1".
        const int old_year = kind == 6 ? -1 : 0;
        const __int128 amount = absolute(units_of(returns.value_at(i, u"sum_amount_f"_s)));
        const received_paid r = sums.value(QString::number(serial) + u'\t' + QString::number(old_year));
        // The signs are the reverse of an invoice's, since here money received makes the amount
        // smaller: 500 returned, 200 received and 50 paid leave 500 - 200 + 50 = 350.
        const __int128 remaining = amount - r.res + r.pay;
        const bool settled = remaining == 0 || returns.value_at(i, u"money_ok"_s).toInt() == 1;
        if (settled != only_ok) continue;
        t_amount += amount;
        t_res += r.res;
        t_pay += r.pay;
        rows.push_back({serial, returns.value_at(i, u"factor"_s), returns.text_at(i, u"return_date"_s).trimmed(),
                        returns.value_at(i, u"person_name"_s), returns.value_at(i, u"person"_s),
                        returns.value_at(i, u"no_person"_s).toInt(), returns.value_at(i, u"char_name"_s),
                        returns.value_at(i, u"money_ok"_s).toInt(), returns.value_at(i, u"date_pool"_s), text_of(amount),
                        old_year, text_of(r.res), text_of(r.pay), text_of(remaining), kind});
    }
    out.rows = db::row_set({u"serial"_s, u"factor"_s, u"date"_s, u"person_name"_s, u"person"_s, u"no_person"_s,
                            u"char_name"_s, u"money_ok"_s, u"date_pool"_s, u"sum_amount_f"_s, u"old_year"_s, u"sum_res"_s,
                            u"sum_pay"_s, u"sum_mandeh"_s, u"no_sanad"_s},
                           std::move(rows));
    out.totals.factor = text_of(t_amount);
    out.totals.res = text_of(t_res);
    out.totals.pay = text_of(t_pay);
    // Works the total out from the summed parts with the same signs as a row's remaining amount,
    // so it equals the sum of the listed rows.
    out.totals.mandeh = text_of(t_amount - t_res + t_pay);
    return out;
}

// Saves all the marks or none. Each mark carries the money_ok and remaining amount its user was
// shown; if any of them no longer holds, the serials concerned are returned and nothing is
// written. An empty result means that the marks were saved.
std::vector<qint64> save_settlement(db::connection& c, int company, const rights_guard& rights,
                                    const settlement_filters& f, const std::vector<settlement_mark>& marks,
                                    db::connection* next) {
    rights.require(u"MENU_KHARID_UPDATEABLE"_s);
    db::transaction tr(c);
    // What the list shows now, read inside the transaction.
    const db::row_set now = invoice_rows(c, company, f, next);
    // Keyed by serial, so an invoice listed under two person rows has one entry here, the later
    // row's. Both rows come from one document, so its mark is the same in either.
    QHash<qint64, std::pair<int, QString>> current;
    for (int i = 0; i < now.record_count(); ++i)
        current.insert(now.value_at(i, u"serial"_s).toLongLong(),
                       {now.value_at(i, u"money_ok"_s).toInt(), now.text_at(i, u"sum_mandeh"_s)});
    std::vector<qint64> changed;
    for (const settlement_mark& m : marks) {
        const auto it = current.constFind(m.serial);
        // An invoice that no longer passes the filter counts as changed too. The remaining amounts
        // are compared as units, so two spellings of one number are no difference.
        if (it == current.cend() || it->first != m.money_ok_read || units_of(it->second) != units_of(m.mandeh_read))
            changed.push_back(m.serial);
    }
    if (!changed.empty()) return changed;  // the transaction rolls back unused
    // Reached only when every mark still holds. A settled invoice keeps the remaining amount it
    // was accepted with in money_check, and taking the mark back empties it.
    for (const settlement_mark& m : marks)
        c.exec(u"UPDATE sale_book SET money_ok = ?, money_check = ? WHERE company = ? AND no_sanad = 2 AND serial = ?"_s,
               {m.settled ? 1 : 0, m.settled ? m.mandeh_read.trimmed() : u""_s, company, m.serial});
    tr.commit();
    return {};
}

// Lists the returns of one invoice, found by supplier and invoice number: kind 8 from this year's
// database and, if given, kind 6 from the next. Each row carries the year it came from, so with
// fiscal_year 1402 the next year's rows show 1403 and an old_year of -1.
db::row_set run_supplier_returns(db::connection& c, int company, const QString& person, const QString& factor,
                                 const supplier_options& o, int fiscal_year, db::connection* next) {
    std::vector<std::pair<qint64, QVector<QVariant>>> rows;
    auto read = [&](db::connection& conn, int kind, int year_sanad, int old_year) {
        const db::dialect& d = conn.sql();
        const db::row_set r = conn.query(
            u"SELECT s.serial AS serial, TRIM(COALESCE(s.factor, '')) AS factor, s.%1 AS return_date, %2 AS person_name, "
            "TRIM(f.serial) AS person, f.no_person AS no_person, COALESCE(s.money_ok, 0) AS money_ok, "
            "TRIM(COALESCE(s.date_pool, '')) AS date_pool, TRIM(COALESCE(f.char_name, '')) AS char_name, "
            "s.sum_amount_f AS sum_amount_f FROM sale_book s JOIN file_person f ON f.company = s.company AND "
            "f.serial = s.person WHERE s.company = ? AND s.no_sanad = ? AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1 "
            "AND s.%1 <= ? AND s.person = ? AND TRIM(COALESCE(s.factor, '')) = ?"_s.arg(d.quote(u"date"_s),
                                                                                     person_name(d, u"f"_s)),
            {company, kind, o.date_to, person.trimmed(), factor.trimmed()});
        for (int i = 0; i < r.record_count(); ++i) {
            const qint64 serial = r.value_at(i, u"serial"_s).toLongLong();
            // The serial is kept beside the row as the sorting key, so the comparison needs no
            // reading of a QVariant.
            rows.push_back({serial,
                            {year_sanad, serial, r.value_at(i, u"factor"_s), r.text_at(i, u"return_date"_s).trimmed(),
                             r.value_at(i, u"person_name"_s), r.value_at(i, u"person"_s), r.value_at(i, u"no_person"_s),
                             r.value_at(i, u"money_ok"_s), r.value_at(i, u"date_pool"_s), r.value_at(i, u"char_name"_s),
                             text_of(absolute(units_of(r.value_at(i, u"sum_amount_f"_s)))), old_year, kind}});
        }
    };
    read(c, 8, fiscal_year, 0);
    if (next) read(*next, 6, fiscal_year + 1, -1);
    // Both years number their documents separately, so a serial can occur twice. The sort is
    // stable and this year's rows were put in first, so they stay ahead.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QVector<QVariant>> out;
    for (auto& r : rows) out.push_back(std::move(r.second));
    return db::row_set({u"year_sanad"_s, u"serial"_s, u"factor"_s, u"date"_s, u"person_name"_s, u"person"_s,
                        u"no_person"_s, u"money_ok"_s, u"date_pool"_s, u"char_name"_s, u"sum_amount_f"_s, u"old_year"_s,
                        u"no_sanad"_s},
                       std::move(out));
}

// Lists the treasury lines that make up one invoice's received and paid amounts, from both years,
// ordered by date. It chooses the lines by the same supplier_side rule as the sums do.
db::row_set run_supplier_treasury(db::connection& c, int company, qint64 invoice, const supplier_options& o,
                                  int fiscal_year, db::connection* next) {
    std::vector<std::pair<QString, QVector<QVariant>>> rows;
    // The person's name comes from the session's database in both years.
    auto name_of = [&](const QString& code) -> QString {
        // A line without a person needs no query and gets an empty name, as does a code without a
        // person row.
        if (code.isEmpty()) return {};
        const db::dialect& d = c.sql();
        const db::row_set r = c.query(u"SELECT %1 AS n FROM file_person f WHERE f.company = ? AND f.serial = ?"_s.arg(
                                          person_name(d, u"f"_s)),
                                      {company, code});
        return r.record_count() ? r.text_at(0, 0) : QString();
    };
    // `year` is the link year to look for and `year_sanad` the fiscal year to show. The bank is
    // joined with an inner join, so a line needs its row in nagad_bank to be listed.
    auto read = [&](db::connection& conn, int year, int year_sanad) {
        const db::dialect& d = conn.sql();
        const db::row_set r = conn.query(
            u"SELECT n.serial AS serial, n.no_sanad AS no_sanad, COALESCE(n.situation, 0) AS situation, "
            "COALESCE(k.vagozar, 0) AS vagozar, k.amount AS amount, TRIM(COALESCE(n.babat, '')) AS babat, "
            "TRIM(COALESCE(n.%1, '')) AS no_text, n.%2 AS line_date, n.resead_date AS resead_date, k.no_kharid_zavlin AS "
            "no_kharid_zavlin, k.%3 AS link_year, TRIM(COALESCE(k.kharid, '')) AS kharid_sanad, %4 AS bank_name, "
            "TRIM(COALESCE(n.person, '')) AS person FROM nagad_sanad n JOIN nagad_bank b ON b.company = n.company AND "
            "b.serial = n.bank JOIN nagad_sanad_factor k ON k.company = n.company AND k.serial = n.serial AND "
            "k.no_sanad = n.no_sanad AND k.number_check = n.check_hasab WHERE n.company = ? AND (n.batel = 0 OR n.batel IS NULL) "
            "AND n.final = '1' AND n.%2 <= ? AND k.%3 = ? AND TRIM(COALESCE(k.kharid, '')) = ?"_s.arg(
                d.quote(u"no"_s), d.quote(u"date"_s), d.quote(u"year"_s),
                u"TRIM(COALESCE(b.bank, '')) || ',' || TRIM(COALESCE(b.shoab, '')) || ',' || "
                "TRIM(COALESCE(b.num_hasab, ''))"_s),
            {company, o.date_to, year, QString::number(invoice)});
        for (int i = 0; i < r.record_count(); ++i) {
            const int situation = r.value_at(i, u"situation"_s).toInt();
            const supplier_line_side side = supplier_side(r.value_at(i, u"no_sanad"_s).toInt(), situation,
                                                          r.value_at(i, u"vagozar"_s).toInt(), o.with_notes);
            // Left out before name_of is called, so only a line that is shown costs a query for
            // its person.
            if (!side.received && !side.paid) continue;
            const QString amount = text_of(units_of(r.value_at(i, u"amount"_s)));
            const QString line_date = r.text_at(i, u"line_date"_s).trimmed();
            // The amount goes into one of the two columns and "0" into the other, according to the
            // side. The trimmed date in front is only the sorting key.
            rows.push_back({line_date,
                            {year_sanad, side.received ? amount : u"0"_s, side.paid ? amount : u"0"_s,
                             r.value_at(i, u"serial"_s).toLongLong(), r.value_at(i, u"no_sanad"_s).toInt(),
                             r.value_at(i, u"babat"_s), r.value_at(i, u"no_text"_s), line_date,
                             r.text_at(i, u"resead_date"_s).trimmed(), r.value_at(i, u"no_kharid_zavlin"_s),
                             r.value_at(i, u"link_year"_s), r.value_at(i, u"kharid_sanad"_s), r.value_at(i, u"bank_name"_s),
                             name_of(r.text_at(i, u"person"_s)), situation_name(situation)}});
        }
    };
    read(c, 0, fiscal_year);
    if (next) read(*next, -1, fiscal_year + 1);
    // The dates are compared as texts. Lines of one date stay in the order read, this year's
    // before the next year's.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QVector<QVariant>> out;
    for (auto& r : rows) out.push_back(std::move(r.second));
    return db::row_set({u"year_sanad"_s, u"sum_res"_s, u"sum_pay"_s, u"serial"_s, u"no_sanad"_s, u"babat"_s, u"no"_s,
                        u"date"_s, u"resead_date"_s, u"no_kharid_zavlin"_s, u"year"_s, u"kharid_sanad"_s,
                        u"bank_name"_s, u"person_name"_s, u"situation_name"_s},
                       std::move(out));
}

// Takes rows of the invoice list and adds a situation column for printing. The row is a copy, so
// the list shown on screen keeps its own figures.
db::row_set printed_invoice_rows(const db::row_set& shown) {
    QStringList columns = shown.columns();
    columns << u"situation"_s;
    std::vector<QVector<QVariant>> rows;
    const int res = shown.column_index(u"sum_res"_s), pay = shown.column_index(u"sum_pay"_s),
              mandeh = shown.column_index(u"sum_mandeh"_s);
    for (int i = 0; i < shown.record_count(); ++i) {
        QVector<QVariant> r = shown.row_at(i);
        QString situation;
        // The mark is looked at first, so a marked invoice whose amount is zero is printed as
        // settled. The second text is for an unmarked invoice of amount zero, and other rows keep
        // an empty situation.
        if (shown.value_at(i, u"money_ok"_s).toInt() == 1)
            situation = u"تسويه شده"_s;
        else if (units_of(shown.value_at(i, u"sum_amount_f"_s)) == 0)
            situation = u"مرجوعي"_s;
        // A row that shows a situation prints 0 for received, paid and remaining; its amount,
        // deductions and returns stay as they are. The tests above read `shown`, so they are not
        // touched by this.
        if (!situation.isEmpty()) r[res] = r[pay] = r[mandeh] = qint64(0);
        r.push_back(situation);
        rows.push_back(std::move(r));
    }
    return db::row_set(columns, std::move(rows));
}

// Adds a last column that says in words whether the return belongs to an invoice of the year
// before: an old_year of -1 gives the word, and any other value leaves it empty.
db::row_set printed_return_rows(const db::row_set& shown) {
    QStringList columns = shown.columns();
    columns << u"old_year_text"_s;
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < shown.record_count(); ++i) {
        QVector<QVariant> r = shown.row_at(i);
        r.push_back(shown.value_at(i, u"old_year"_s).toInt() == -1 ? u"بله"_s : QString());
        rows.push_back(std::move(r));
    }
    return db::row_set(columns, std::move(rows));
}

}  // namespace reports
