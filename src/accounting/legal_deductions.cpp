#include "accounting/legal_deductions.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "reports/line_sums.h"
#include "reports/report_period.h"
#include "platform/db/connection.h"
#include "platform/db/parted_read.h"
#include "platform/db/driver_values.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace accounting {

namespace {

// The parts in which a period of every person's invoices is read (ranges of their serials on the
// server, slices of the file on SQLite), and the connections that read them on the server, each
// its share of consecutive ranges one after another: the server's answer to a range is held whole
// until its rows are made, and four answers of a quarter of the year at once held more than the
// rows made of them.
constexpr int range_parts = 16;
constexpr int range_readers = 4;
// The rows of a part are made into runs of this many. A run's room is more than the C library
// keeps in its own pools, so that it is taken from the system and handed back to it as soon as
// the run is let go: the rows are moved from their runs into the one list, and runs kept in the
// pools for later held the year's rows twice for a moment.
constexpr size_t run_rows = (size_t(40) << 20) / sizeof(deduction_row) + 1;

deductions deductions_of(const db::row_set& r, bool receipts) {
    const QString sfx = receipts ? QStringLiteral("_sign") : QString();
    auto m = [&](const char* column) {
        return core::money::from_db(r.value(QString::fromLatin1(column) + sfx)).value_or(core::money());
    };
    return deductions{m("menus"), m("pish"), m("maliat"), m("bimeh"), m("car")};
}

// The texts many rows of the register repeat (a date, a person's name, the accounts), held once
// each and found by the bytes read, so that a repeated text is neither decoded nor held again: a
// year's rows held a copy of each per row.
class shared_texts {
public:
    // The text of the UTF-8 `bytes`, trimmed when `trim`: the same one for the same bytes.
    const QString& operator()(std::string_view bytes, bool trim) {
        auto& held = trim ? trimmed_ : as_read_;
        const auto found = held.find(bytes);
        if (found != held.end()) return found->second;
        QString t = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        if (trim) t = t.trimmed();
        return held.emplace(std::string(bytes), std::move(t)).first->second;
    }

private:
    struct by_bytes {
        using is_transparent = void;
        size_t operator()(std::string_view b) const { return std::hash<std::string_view>{}(b); }
    };
    std::unordered_map<std::string, QString, by_bytes, std::equal_to<>> trimmed_, as_read_;
};

// What one reader of the list's rows keeps between rows.
struct row_maker {
    explicit row_maker(int columns) : texts(size_t(columns)) {}
    shared_texts shared;
    std::string held;
    std::vector<db::column_texts> texts;
};

// One listed invoice from a row of the list's read, in its columns' order: serial, factor, date,
// sum_amount_f, hasab_menus, moein, taf, the five deductions (or their receipts), person_name.
// The texts are read as their bytes (every one a text column) and an amount stored as a whole
// number as that number; any other amount as its value.
deduction_row row_of(const db::read_row& r, row_maker& m) {
    const auto money = [&](int i) {
        qint64 rials = 0;
        if (r.whole_number(i, rials)) return core::money::from_rials(rials);
        return core::money::from_db(r.value(i, m.texts[size_t(i)])).value_or(core::money());
    };
    const auto text = [&](int i) { return r.utf8(i, m.held); };
    deduction_row x;
    x.serial = r.whole(0);
    const std::string_view factor = text(1);
    x.factor = QString::fromUtf8(factor.data(), qsizetype(factor.size())).trimmed();
    x.date = m.shared(text(2), false);
    x.person_name = m.shared(text(12), true);
    x.moein = m.shared(text(5), true);
    x.taf = m.shared(text(6), true);
    x.amount = money(3);
    x.hasab_menus = r.whole(4);
    x.read = x.typed = deductions{money(7), money(8), money(9), money(10), money(11)};
    x.sum_menus = x.read.sum();
    return x;
}

// The rows of the parts' runs in one list in serial order, those of one serial in the order of the
// parts and of their rows. Each part's runs are let go as soon as its last row is in the list.
std::vector<deduction_row> in_serial_order(std::vector<std::vector<std::vector<deduction_row>>>& parts) {
    struct place {
        qint64 serial;
        quint32 part, row;
    };
    std::vector<place> order;
    std::vector<size_t> left(parts.size(), 0);
    for (size_t p = 0; p < parts.size(); ++p) {
        quint32 row = 0;
        for (const auto& run : parts[p])
            for (const deduction_row& x : run) order.push_back({x.serial, quint32(p), row++});
        left[p] = row;
    }
    const auto before = [](const place& a, const place& b) {
        return a.serial != b.serial ? a.serial < b.serial : a.part != b.part ? a.part < b.part : a.row < b.row;
    };
    if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
    std::vector<deduction_row> out;
    out.reserve(order.size());
    for (const place& at : order) {
        out.push_back(std::move(parts[at.part][at.row / run_rows][at.row % run_rows]));
        if (--left[at.part] == 0) parts[at.part] = {};
    }
    return out;
}

// The five columns, of the deductions or of their receipts.
QString five(bool receipts, const QString& prefix = {}) {
    QStringList out;
    for (const char* c : {"menus", "pish", "maliat", "bimeh", "car"})
        out << prefix + QString::fromLatin1(c) + (receipts ? QStringLiteral("_sign") : QString());
    return out.join(QStringLiteral(", "));
}

const char* const kosor_sum = "(s.menus + s.pish + s.maliat + s.bimeh + s.car)";

}  // namespace

std::vector<deduction_row> list_deductions(db::connection& c, int company, const deduction_filter& f) {
    // A period with an empty date (the empty mask "    /  /  ") lists nothing.
    auto blank = [](QString date) { return date.remove(QLatin1Char('/')).trimmed().isEmpty(); };
    if (blank(f.date1) || blank(f.date2)) return {};
    const db::dialect& d = c.sql();
    const QString date = d.quote(QStringLiteral("date"));
    QString where = QStringLiteral("s.final = 1 AND s.no_sanad = ? AND s.company = ? AND s.%1 >= ? AND s.%1 <= ?").arg(date);
    db::binds v{f.kind, company, f.date1, f.date2};
    auto add = [&](const QString& condition, const QVariant& value = {}) {
        where += QStringLiteral(" AND ") + condition;
        if (value.isValid()) v.push_back(value);
    };
    if (f.serial1) add(QStringLiteral("s.serial >= ?"), *f.serial1);
    if (f.serial2) add(QStringLiteral("s.serial <= ?"), *f.serial2);
    if (!f.factor1.trimmed().isEmpty()) add(QStringLiteral("s.factor >= ?"), f.factor1.trimmed());
    if (!f.factor2.trimmed().isEmpty()) add(QStringLiteral("s.factor <= ?"), f.factor2.trimmed());
    if (!f.person_sale.trimmed().isEmpty()) add(QStringLiteral("s.person_sale = ?"), f.person_sale.trimmed());
    if (!f.person.trimmed().isEmpty()) add(QStringLiteral("s.person = ?"), f.person.trimmed());
    if (f.pos) add(QStringLiteral("s.pos = 1"));
    if (f.nasab) add(QStringLiteral("s.nasab = 1"));
    if (f.hasab) add(QStringLiteral("s.hasab_menus <> 0"));
    if (f.un_hasab) add(QStringLiteral("s.hasab_menus = 0"));
    if (f.with_kosor) add(QString::fromLatin1(kosor_sum) + QStringLiteral(" <> 0"));
    if (f.without_kosor) add(QString::fromLatin1(kosor_sum) + QStringLiteral(" = 0"));
    if (f.receipts) {
        const std::pair<bool, const char*> signs[] = {{f.car_sign, "car_sign"}, {f.bimeh_sign, "bimeh_sign"},
                                                      {f.maliat_sign, "maliat_sign"}, {f.pish_sign, "pish_sign"},
                                                      {f.menus_sign, "menus_sign"}};
        for (const auto& [on, column] : signs)
            if (on) add(QStringLiteral("s.") + QString::fromLatin1(column) + QStringLiteral(" <> 0"));
    }
    if (!f.gharar.trimmed().isEmpty()) {
        where += QStringLiteral(" AND s.serial IN (SELECT DISTINCT serial FROM sale_book_radif WHERE no_sanad = 1 "
                                "AND gharar = ? AND company = ?)");
        v.push_back(f.gharar.trimmed());
        v.push_back(company);
    }
    const QString sql = QStringLiteral(
        "SELECT s.serial, s.factor, s.%1, s.sum_amount_f, s.hasab_menus, s.moein, s.taf, %3, TRIM(COALESCE(p.family, "
        "'') || ' ' || COALESCE(p.name, '') || ' ' || "
        "COALESCE(p.laghab, '')) AS person_name "
        "FROM sale_book s JOIN file_person p ON p.serial = s.person AND p.company = s.company "
        "WHERE %2%4");
    const QString order = QStringLiteral(" ORDER BY s.serial");
    const int columns = 13;
    const QString fields = five(f.receipts, QStringLiteral("s."));
    // A period of every person's invoices is read in parts of the invoices at once (ranges of
    // their serials on the server, slices of the file on SQLite), each part's rows made as they
    // come and then put in serial order here (those of one serial in the order of the parts and of
    // their rows): one read in serial order took the server most of a second, fetching the
    // invoices one by one through the serial index, and SQLite two fifths of a second. A serial
    // that is no whole number orders otherwise: then the list is read in one statement.
    if (f.person.trimmed().isEmpty() && !f.serial1 && !f.serial2 && f.gharar.trimmed().isEmpty() &&
        reports::long_period(f.date1, f.date2)) {
        db::parted_read read;
        read.sql = sql.arg(date, where, fields, QString());
        read.values = v;
        read.columns = columns;
        read.table = QStringLiteral("sale_book");
        read.alias = QStringLiteral("s");
        read.key = QStringLiteral("serial");
        read.key_span = reports::serial_span(company, f.kind != 2);
        read.parts = range_parts;
        read.readers = range_readers;
        const size_t parts = size_t(read.parts);
        std::vector<std::vector<std::vector<deduction_row>>> made(parts);
        std::vector<row_maker> makers(parts, row_maker(columns));
        std::vector<char> whole(parts, 1);
        // Each row is made as it is read, into runs of a fixed length, each of its own allocation: a
        // vector grown by doubling to a year's rows held up to twice their room.
        db::each_row_in_parts(c, read, [&](int part, const db::read_row& r) {
            const size_t p = size_t(part);
            qint64 serial = 0;
            if (!r.whole_number(0, serial)) whole[p] = 0;
            auto& runs = made[p];
            if (runs.empty() || runs.back().size() == run_rows) {
                runs.emplace_back();
                runs.back().reserve(run_rows);
            }
            runs.back().push_back(row_of(r, makers[p]));
        });
        if (std::all_of(whole.begin(), whole.end(), [](char w) { return w != 0; })) return in_serial_order(made);
    }
    std::vector<deduction_row> out;
    row_maker maker(columns);
    db::each_read_row(c, sql.arg(date, where, fields, QString()) + order, v, columns,
                      [&](const db::read_row& r) { out.push_back(row_of(r, maker)); });
    return out;
}

void write_back_deductions(db::connection& c, int company, const QString& user_name, qint64 user_serial,
                           const rights_guard& rights, const std::vector<deduction_row>& rows, bool receipts,
                           int kind) {
    rights.require(kind == 2 ? QStringLiteral("MENU_KHARID_UPDATEABLE") : QStringLiteral("MENU_SALE_UPDATEABLE"));
    db::transaction tx(c);
    // What is stored now, compared with what was listed: another user's change since then is
    // never overwritten silently.
    QStringList changed;
    for (const deduction_row& x : rows) {
        db::row_set now = c.query(QStringLiteral("SELECT %1 FROM sale_book WHERE no_sanad = ? AND serial = ? AND company = ?")
                                      .arg(five(receipts)),
                                  {kind, x.serial, company});
        if (now.empty()) {
            changed << x.factor;
            continue;
        }
        now.move_first();
        if (!(deductions_of(now, receipts) == x.read)) changed << x.factor;
    }
    if (!changed.isEmpty())
        throw refusal(QStringLiteral(" کسورات اين فاکتورها پس از محاسبه توسط کاربر ديگري تغيير کرده است: ") +
                      changed.join(QStringLiteral("، ")) + QStringLiteral("\r\rلطفا مجددا محاسبه نماييد "));
    const QString sfx = receipts ? QStringLiteral("_sign") : QString();
    db::statement update(c, QStringLiteral("UPDATE sale_book SET car%1 = ?, bimeh%1 = ?, maliat%1 = ?, pish%1 = ?, "
                                           "menus%1 = ? WHERE no_sanad = ? AND serial = ? AND company = ?")
                                .arg(sfx));
    for (const deduction_row& x : rows) {
        const deductions& t = x.typed;
        update.exec({t.car.to_db(), t.bimeh.to_db(), t.maliat.to_db(), t.pish.to_db(), t.menus.to_db(), kind, x.serial, company});
    }
    c.exec(QStringLiteral("INSERT INTO sale_carbar_control (%1, serial, name, amal, attach, company) "
                          "VALUES (?, ?, ?, ?, ?, ?)")
               .arg(c.sql().quote(QStringLiteral("datetime"))),
           {server_now_jalali(c), user_serial, user_name, QStringLiteral("بروزآوري"),
            kind == 2 ? QStringLiteral("ثبت کسورات قانوني فاکتورهاي خريد") : QStringLiteral("ثبت کسورات قانوني فاکتورهاي فروش"),
            company});
    tx.commit();
}

deduction_settings read_deduction_settings(db::connection& c, int company) {
    deduction_settings s;
    db::row_set r = c.query(QStringLiteral("SELECT * FROM sale_setup WHERE company = ?"), {company});
    if (r.empty()) return s;
    r.move_first();
    for (int k = 0; k < 5; ++k) {
        s.moein_kosor[k] = r.text(QStringLiteral("moein_kosor%1").arg(k + 1)).trimmed();
        s.taf_kosor[k] = r.text(QStringLiteral("taf_kosor%1").arg(k + 1)).trimmed();
    }
    s.taf_person3 = int(r.integer(QStringLiteral("taf_person3")));
    return s;
}

draft_voucher build_deduction_draft(const std::vector<deduction_row>& rows, const deduction_settings& s, int col_width) {
    draft_voucher d;
    struct kind {
        core::money deductions::*amount;
        int setting;  // index into the settings (kind number − 1)
        const char16_t* text;
    };
    static const kind kinds[] = {
        {&deductions::menus, 4, u"بابت جرايم فاکتور شماره "},
        {&deductions::pish, 3, u"بابت پيش دريافت فاکتور شماره "},
        {&deductions::maliat, 2, u"بابت ماليات تکليفي فاکتور شماره "},
        {&deductions::bimeh, 1, u"بابت سپرده بيمه فاکتور شماره "},
        {&deductions::car, 0, u"بابت حسن انجام کار فاکتور شماره "},
    };
    for (const deduction_row& x : rows) {
        const QString factor = x.factor.trimmed();
        for (const kind& k : kinds) {
            const core::money amount = x.typed.*(k.amount);
            if (amount.is_zero()) continue;
            draft_row r;
            r.num_hasab = s.moein_kosor[k.setting];
            const QString& taf = s.taf_kosor[k.setting];
            r.number5 = (!taf.isEmpty() && s.taf_person3 != 0) ? x.taf.trimmed() : taf;
            r.desc = QString::fromUtf16(k.text) + factor;
            r.debit = amount;
            r.zavlin = x.serial;
            d.rows.push_back(std::move(r));
        }
        if (!x.sum_menus.is_zero()) {
            draft_row r;
            r.num_hasab = x.moein.trimmed();
            r.number5 = x.taf.trimmed();
            r.desc = QStringLiteral("بابت جمع کسور قانوني فاکتور شماره ") + factor;
            r.credit = x.sum_menus;
            r.zavlin = x.serial;
            d.rows.push_back(std::move(r));
        }
        d.taken.push_back(x.serial);
    }
    for (draft_row& r : d.rows) cut_levels(r, col_width);
    return d;
}

bool stamp_documents(db::connection& c, int company, const QString& kinds, const QStringList& columns,
                     std::vector<qint64> taken, qint64 paygir) {
    std::sort(taken.begin(), taken.end());
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
    // The link is the last column written. The new voucher is written already: a stale link that
    // happens to carry its number passes too.
    const QString& link = columns.last();
    QStringList set;
    for (const QString& column : columns) set << column + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE sale_book SET %1 WHERE company = ? AND no_sanad IN (%2) AND serial = ? "
                                       "AND (COALESCE(%3, 0) = 0 OR %3 = ? OR NOT EXISTS (SELECT 1 FROM hasab_sanad v "
                                       "WHERE v.company = sale_book.company AND v.paygir = sale_book.%3))")
                            .arg(set.join(QStringLiteral(", ")), kinds, link);
    for (qint64 serial : taken) {
        db::binds v(static_cast<std::size_t>(columns.size()), paygir);
        v.insert(v.end(), {company, serial, paygir});
        if (c.exec_count(sql, v) < 1) return false;
    }
    return true;
}

bool stamp_deduction_invoices(db::connection& c, int company, const std::vector<qint64>& taken, qint64 paygir) {
    return stamp_documents(c, company, QStringLiteral("1"), {QStringLiteral("hasab_menus")}, taken, paygir);
}

bool stamp_sale_invoices(db::connection& c, int company, const std::vector<qint64>& taken, qint64 paygir) {
    return stamp_documents(c, company, QStringLiteral("1"), {QStringLiteral("hasab")}, taken, paygir);
}

bool stamp_returns(db::connection& c, int company, const std::vector<qint64>& taken, qint64 paygir) {
    return stamp_documents(c, company, QStringLiteral("5, 7"), {QStringLiteral("hasab_return"), QStringLiteral("hasab")},
                           taken, paygir);
}

}  // namespace accounting

namespace accounting {

std::pair<QString, QString> deduction_default_period(db::connection& c, int company, int kind) {
    const QString empty = QStringLiteral("    /  /  ");
    const QString date = c.sql().quote(QStringLiteral("date"));
    db::row_set r = c.query(QStringLiteral("SELECT MIN(%1) AS min_date, MAX(%1) AS max_date FROM sale_book "
                                           "WHERE company = ? AND no_sanad = ?")
                                .arg(date),
                            {company, kind});
    r.move_first();
    if (r.value(QStringLiteral("min_date")).isNull()) return {empty, empty};
    const QVariant report = c.scalar(QStringLiteral("SELECT date_report FROM sale_setup WHERE company = ?"), {company});
    const QString max = r.text(QStringLiteral("max_date"));
    return {report.toInt() == 1 ? r.text(QStringLiteral("min_date")) : max, max};
}

namespace {

// The surname, first name and title, each trimmed, joined by single blanks.
const char* const person_name_parts_sql =
    "TRIM(COALESCE(p.family, '')) || ' ' || TRIM(COALESCE(p.name, '')) || ' ' || TRIM(COALESCE(p.laghab, ''))";

}  // namespace

db::row_set deduction_agents(db::connection& c, int company, int kind, bool trim_whole) {
    const QString sql =
        kind == 2 ? QStringLiteral("SELECT p.serial AS serial, p.no_person AS no_person, %1 AS name FROM sale_agent a "
                                   "JOIN file_person p ON p.serial = a.person AND p.company = a.company "
                                   "WHERE a.company = ? AND a.no_sanad = 2 ORDER BY p.family, p.name, p.laghab")
                  : QStringLiteral("SELECT p.serial AS serial, p.no_person AS no_person, %1 AS name FROM sale_visitor v "
                                   "JOIN file_person p ON p.serial = v.person AND p.company = v.company "
                                   "WHERE v.company = ? AND v.no_sanad = 1 ORDER BY p.family, p.name, p.laghab");
    // The names keep the blanks between the parts, also beside an empty one, unless trimmed whole.
    const QString parts = QString::fromLatin1(person_name_parts_sql);
    return c.query(sql.arg(trim_whole ? QStringLiteral("TRIM(%1)").arg(parts) : parts), {company});
}

db::row_set deduction_contracts(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT g.mozoh, %1 AS person_name, g.%2 AS %2, g.%3 AS %3 FROM gharar_sanad g "
                                  "LEFT JOIN file_person p ON p.serial = g.person AND p.company = g.company "
                                  "WHERE g.company = ? AND g.%4 = '1' ORDER BY g.%3")
                       .arg(QString::fromLatin1(person_name_parts_sql), c.sql().quote(QStringLiteral("date")),
                            c.sql().quote(QStringLiteral("number")), c.sql().quote(QStringLiteral("final"))),
                   {company});
}

}  // namespace accounting
