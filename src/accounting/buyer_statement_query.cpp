#include "accounting/buyer_statement_query.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/reused_plans.h"
#include "platform/report/number_format.h"
#include "reports/ras_factor_query.h"
#include "platform/db/sql_text.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

const QStringList statement_columns = {
    u"serial"_s,      u"radif"_s,  u"date"_s,        u"date1"_s,       u"mandeh"_s,  u"fee"_s,
    u"quantity"_s,    u"takhfif"_s, u"debit"_s,      u"credit"_s,      u"vahead"_s,  u"attach"_s,
    u"sanad"_s,       u"resead_date"_s, u"sum_res"_s, u"sum_pay"_s,    u"bank_name"_s, u"situation_name"_s,
    u"babat"_s,       u"no"_s,     u"no_sanad"_s,    u"zavlin"_s,      u"kharid"_s};

enum col { c_serial, c_radif, c_date, c_date1, c_mandeh, c_fee, c_quantity, c_takhfif, c_debit, c_credit, c_vahead,
           c_attach, c_sanad, c_resead_date, c_sum_res, c_sum_pay, c_bank_name, c_situation_name, c_babat, c_no,
           c_no_sanad, c_zavlin, c_kharid, c_count };

// Amounts and quantities are added and subtracted as exact decimals: the treasury's and the
// lines' columns hold fractions that binary numbers would not keep.
using decimal = core::exact_total;

// A value as an exact decimal: integers, decimal texts and binary numbers as the database gives
// them; 0 for null or a text that is no number.
decimal num(const QVariant& v) {
    decimal d;
    d.add(v);
    return d;
}

decimal negated(const decimal& a) {
    decimal d;
    d.add_units(-a.units());
    return d;
}

decimal minus(const decimal& a, const decimal& b) {
    decimal d = a;
    d += negated(b);
    return d;
}

// A number as the statement keeps it: whole values as integers, the others (worked out exactly)
// as real numbers, which the grids sort and the layouts print as numbers.
QVariant amount(const decimal& v) {
    constexpr __int128 one = 1000000;
    static_assert(decimal::scale == 6);
    if (v.units() % one == 0) {
        const __int128 whole = v.units() / one;
        if (whole >= std::numeric_limits<qint64>::min() && whole <= std::numeric_limits<qint64>::max())
            return QVariant(qint64(whole));
    }
    return QVariant(v.decimal_text().toDouble());
}

QVector<QVariant> empty_row() {
    QVector<QVariant> r(c_count);
    for (int k : {c_radif, c_mandeh, c_fee, c_quantity, c_takhfif, c_debit, c_credit}) r[k] = qint64(0);
    for (int k : {c_date, c_date1, c_vahead, c_attach}) r[k] = QString();
    return r;
}

// The trade blocks: the kinds of `sale_book`, the header text and which side an addition with a
// positive amount goes to.
struct trade_block {
    QList<int> kinds;
    QString title;
    bool with_amount;       // " بمبلغ " and the invoice total follow the serial
    bool additions_debit;   // a positive addition is a debit
    bool purchase;          // additions with `tik` 0 only
};

const trade_block trade_blocks[4] = {
    {{1}, u" فاكتور فروش بشماره "_s, true, true, false},
    {{5, 7}, u" برگشت فاكتور فروش بشماره "_s, false, false, false},
    {{2}, u" فاكتور خريد بشماره "_s, true, false, true},
    {{6, 8}, u" برگشت فاكتور خريد بشماره "_s, false, true, true},
};

int block_of_kind(int kind) {
    for (int b = 0; b < 4; ++b)
        if (trade_blocks[b].kinds.contains(kind)) return b;
    return -1;
}

// A serial in a statement text: decimal, with a leading space of its own.
QString serial_text(const QVariant& v) { return u" "_s + QString::number(v.toLongLong()); }

int column_of(const db::row_set& rows, const char* name) { return rows.column_index(QString::fromLatin1(name)); }

using read = std::pair<QString, db::binds>;

// The reads of the trade blocks: the person's document lines, then their additions and deductions.
std::vector<read> trade_reads(db::connection& c, int company, const statement_options& o) {
    const QString date = c.sql().quote(u"date"_s), fin = c.sql().quote(u"final"_s);
    // The unary plus on the final mark keeps SQLite off the final mark's indexes (nearly every
    // document is final), so that the person's documents are found through the person index.
    const QString header_where =
        u"h.company = ? AND (h.batel = 0 OR h.batel IS NULL) AND +h.%2 = 1 AND h.no_sanad IN (1, 2, 5, 6, 7, 8)"
        " AND h.%1 <= ? AND h.person = ?"_s.arg(date, fin);
    // SQLite keeps the widened line quantity (and money) as decimal text; it is compared as a number.
    // The lines come in no order: add_trade_rows orders them by their numbers, which the server
    // would sort at a cost of its own.
    std::vector<read> reads;
    reads.emplace_back(
        u"SELECT h.no_sanad, h.serial, h.factor, h.%1 AS doc_date, h.sum_amount_f, r.radif, r.fee, r.quantity, r.amount,"
        " r.takhfif, r.takhfif_s, r.sum_takhfif_row, p.name AS part_name, p.unit"
        " FROM sale_book h JOIN sale_book_radif r ON r.serial = h.serial AND r.no_sanad = h.no_sanad AND r.company = ?"
        " JOIN stock_part p ON p.number = r.part AND p.company = ?"
        " WHERE %2 AND (h.no_sanad <> 1 OR CAST(r.quantity AS NUMERIC) > 0)"_s.arg(date, header_where),
        db::binds{company, company, company, o.date, o.person.trimmed()});
    // The additions and deductions of the person's documents, each under its own document.
    reads.emplace_back(
        u"SELECT a.factor, a.no_sanad, a.amount, m.name FROM sale_sanad_add_menus a"
        " JOIN sale_add_menus m ON m.serial = a.serial AND m.company = ?"
        " JOIN sale_book h ON h.serial = a.factor AND h.no_sanad = a.no_sanad AND h.company = ?"
        " WHERE a.company = ? AND (a.no_sanad IN (1, 5, 7) OR COALESCE(a.tik, 0) = 0) AND %1"
        " ORDER BY a.factor, a.no_sanad, a.serial"_s.arg(header_where),
        db::binds{company, company, company, company, o.date, o.person.trimmed()});
    return reads;
}

// The trade blocks' rows from the reads of trade_reads. `nulls_last`: a line without a number
// comes after the numbered lines of its document (PostgreSQL's order), else before them (SQLite's).
void add_trade_rows(const db::row_set& lines, const db::row_set& adds, bool nulls_last,
                    std::vector<QVector<QVariant>>& out) {
    QHash<QString, std::vector<std::pair<QString, decimal>>> additions;
    for (int i = 0; i < adds.record_count(); ++i)
        additions[adds.value_at(i, u"no_sanad"_s).toString() + u':' + QString::number(adds.value_at(i, u"factor"_s).toLongLong())]
            .push_back({adds.value_at(i, u"name"_s).toString(), num(adds.value_at(i, u"amount"_s))});

    // The line columns, looked up by name once rather than on every line.
    const auto column = [&](const char* name) { return column_of(lines, name); };
    const struct {
        int kind, serial, factor, doc_date, total, radif, fee, quantity, value, takhfif, takhfif_s, row_takhfif,
            part_name, unit;
    } k{column("no_sanad"), column("serial"), column("factor"), column("doc_date"), column("sum_amount_f"),
        column("radif"), column("fee"), column("quantity"), column("amount"), column("takhfif"), column("takhfif_s"),
        column("sum_takhfif_row"), column("part_name"), column("unit")};
    // The lines by block, document serial, kind and line number.
    struct place {
        int block, kind;
        qint64 serial;
        int unnumbered;  // -1 or 1 for a line without a number, 0 for the others
        qint64 radif;
        int row;
    };
    std::vector<place> order;
    order.reserve(size_t(lines.record_count()));
    for (int i = 0; i < lines.record_count(); ++i) {
        const int kind = lines.value_at(i, k.kind).toInt();
        const QVariant radif = lines.value_at(i, k.radif);
        order.push_back({block_of_kind(kind), kind, lines.value_at(i, k.serial).toLongLong(),
                         radif.isNull() ? (nulls_last ? 1 : -1) : 0, radif.toLongLong(), i});
    }
    std::stable_sort(order.begin(), order.end(), [](const place& a, const place& b) {
        return std::tie(a.block, a.serial, a.kind, a.unnumbered, a.radif) <
               std::tie(b.block, b.serial, b.kind, b.unnumbered, b.radif);
    });
    int block = -1;
    qint64 n = 0;
    QString last_date;
    for (const place& at : order) {
        const int i = at.row;
        auto v = [&](int column) { return lines.value_at(i, column); };
        const int kind = at.kind;
        const int b = at.block;
        if (b != block) {
            // The sales blocks start without a document date, also when they have no lines; the
            // purchase blocks carry on the one the block before them left.
            if (b <= 1 || block < 1) last_date.clear();
            block = b;
            n = qint64(b + 1) * statement_block_width;
        }
        const trade_block& tb = trade_blocks[b];
        if (v(k.radif).toLongLong() == 1) {
            last_date = v(k.doc_date).toString();
            QVector<QVariant> h = empty_row();
            h[c_serial] = n;
            h[c_radif] = qint64(1);
            h[c_date] = last_date;
            h[c_date1] = last_date;
            QString text = tb.title + v(k.factor).toString() + u" بسريال "_s + serial_text(v(k.serial));
            if (tb.with_amount) text += u" بمبلغ "_s + report::format_value(v(k.total), u"###,###"_s);
            h[c_attach] = text;
            out.push_back(h);
            for (const auto& [name, value] : additions.value(QString::number(kind) + u':' + QString::number(v(k.serial).toLongLong()))) {
                ++n;
                QVector<QVariant> a = empty_row();
                a[c_serial] = n;
                a[c_date1] = last_date;
                a[c_attach] = name;
                const bool debit = value.units() > 0 ? tb.additions_debit : !tb.additions_debit;
                if (!value.is_zero()) a[debit ? c_debit : c_credit] = amount(value.units() < 0 ? negated(value) : value);
                out.push_back(a);
            }
            ++n;
        }
        QVector<QVariant> l = empty_row();
        l[c_serial] = n;
        l[c_date1] = last_date;
        l[c_fee] = amount(num(v(k.fee)));
        l[c_vahead] = v(k.unit).toString();
        l[c_attach] = v(k.part_name).toString();
        const decimal quantity = num(v(k.quantity)), value = num(v(k.value));
        switch (b) {
        case 0:
            l[c_quantity] = amount(quantity);
            l[c_debit] = amount(minus(minus(value, num(v(k.takhfif_s))), num(v(k.takhfif))));
            l[c_takhfif] = amount(num(v(k.row_takhfif)));
            break;
        case 1:
            l[c_quantity] = amount(negated(quantity));
            l[c_credit] = amount(negated(value));
            break;
        case 2:
            l[c_quantity] = amount(quantity);
            l[c_credit] = amount(value);
            break;
        default:
            l[c_quantity] = amount(negated(quantity));
            l[c_debit] = amount(negated(value));
            break;
        }
        out.push_back(l);
        ++n;
    }
}

// The treasury blocks: kind of the rows written and their texts.
enum treasury_block { cash_receipts, cash_payments, cheque_receipts, cheque_payments };

// The kind and state condition of a block over the treasury row n (and its link l in linked
// selection); binds the uncashed-cheques flag where it appears.
QString block_condition(treasury_block b, bool linked, db::binds& binds, int with) {
    switch (b) {
    case cash_receipts:
        return u"n.no_sanad = 1"_s;
    case cash_payments:
        return u"n.no_sanad = 2"_s;
    case cheque_receipts:
        binds.push_back(with);
        return linked ? u"n.no_sanad = 3 AND (n.situation = 3 OR (n.situation = 7 AND l.vagozar = 0)"
                        " OR (? = 1 AND n.situation IN (1, 2)))"_s
                      : u"n.no_sanad = 3 AND (n.situation IN (3, 7) OR (? = 1 AND n.situation IN (1, 2)))"_s;
    case cheque_payments:
        binds.push_back(with);
        return u"((n.no_sanad = 4 AND (n.situation = 3 OR (? = 1 AND (n.situation = 0 OR n.situation IS NULL))))"
               " OR (n.no_sanad = 3 AND n.situation = 7 AND %1))"_s
            .arg(linked ? u"l.vagozar = 1"_s : u"1 = 1"_s);
    }
    return {};
}

// The block a treasury row belongs to, as one CASE over the four blocks' conditions in their
// order (NULL for a row of none); the conditions' values are added to `binds`.
QString block_case(db::binds& binds, int with) {
    QString block = u"CASE"_s;
    for (treasury_block tb : {cash_receipts, cash_payments, cheque_receipts, cheque_payments})
        block += u" WHEN %1 THEN %2"_s.arg(block_condition(tb, true, binds, with)).arg(int(tb));
    return block + u" END"_s;
}

// The treasury rows settling the person's open documents, all four blocks in one statement:
// the settlement links are found from the person's open documents (through the indexes on the
// trimmed invoice numbers, one branch per kind of link) and drive the join to their treasury
// lines, so that no block reads every treasury document of its kind. A link that two branches
// find comes twice; the caller lists each link once. Rows carry their block (`block`) and come
// in the blocks' order, each by treasury serial and line.
read linked_treasury_read(db::connection& c, int company, const statement_options& o, const QString& row_columns,
                          const QString& bank) {
    const QString date = c.sql().quote(u"date"_s), fin = c.sql().quote(u"final"_s), year = c.sql().quote(u"year"_s);
    const int with = o.with_sanad ? 1 : 0;
    db::binds binds{company, o.date, o.person.trimmed(), company, company, company, company};
    const QString block = block_case(binds, with);
    binds.insert(binds.end(), {company, company, o.date});
    const QString link = u"SELECT l.serial, l.no_sanad, l.number_check, l.amount, l.zavlin, l.kharid, l.%1,"
                         " l.no_kharid_zavlin, l.vagozar FROM nagad_sanad_factor l WHERE l.company = ? AND "_s.arg(year);
    // Most links name no purchase document: a link's empty purchase serial, which no open document
    // has, is left out by a range of the trimmed serials' index, so that PostgreSQL does not take
    // every link of the company for a match of the few purchases and read every treasury
    // document with them.
    // Cheques match their own link; cash documents every link of the document. The links come
    // first in the join (SQLite keeps the order of a cross join) and find their lines by the
    // company, kind and serial index.
    return read(
        u"WITH open_docs AS (SELECT no_sanad, TRIM(factor) AS factor, TRIM(CAST(serial AS varchar(20))) AS serial"
        " FROM sale_book WHERE company = ? AND (money_ok = 0 OR money_ok IS NULL) AND (batel = 0 OR batel IS NULL)"
        " AND %1 <= ? AND person = ? AND no_sanad IN (1, 2, 5, 7)),"
        " links AS (%2TRIM(l.kharid) > '' AND TRIM(l.kharid) IN (SELECT serial FROM open_docs WHERE no_sanad = 2)"
        " AND ((l.%3 = 0 AND l.no_kharid_zavlin IN (0, -1)) OR (l.%3 = -1 AND l.no_kharid_zavlin = -1))"
        " UNION ALL %2l.%3 = 0 AND l.no_kharid_zavlin = 0 AND TRIM(l.zavlin) IN (SELECT factor FROM open_docs WHERE no_sanad = 1)"
        " UNION ALL %2l.%3 = 0 AND l.no_kharid_zavlin = -1 AND TRIM(l.zavlin) IN (SELECT factor FROM open_docs WHERE no_sanad = 7)"
        " UNION ALL %2l.%3 = -1 AND l.no_kharid_zavlin = -1 AND TRIM(l.zavlin) IN (SELECT factor FROM open_docs WHERE no_sanad = 5))"
        " SELECT * FROM (SELECT %4 AS block, %5, %6, n.radif AS line, l.amount, l.zavlin, l.kharid, l.number_check AS link_check,"
        " l.%3 AS link_year, l.no_kharid_zavlin, l.vagozar"
        " FROM links l CROSS JOIN nagad_sanad n LEFT JOIN nagad_bank b ON b.serial = n.bank AND b.company = ?"
        " WHERE n.serial = l.serial AND n.no_sanad = l.no_sanad AND (n.no_sanad IN (1, 2) OR l.number_check = n.check_hasab)"
        " AND n.company = ? AND (n.batel = 0 OR n.batel IS NULL) AND n.%7 = '1' AND n.%1 <= ?) t"
        " WHERE t.block IS NOT NULL ORDER BY t.block, t.serial, t.line"_s.arg(date, link, year, block, row_columns, bank, fin),
        binds);
}

// The next fiscal year's treasury rows linked back to this year's documents (link `year` -1),
// in the columns and order of linked_treasury_read; which of them settle the person's open
// documents is decided against this year's documents (see next_year_rows).
read next_year_treasury_read(db::connection& next, int company, const statement_options& o, const QString& row_columns,
                             const QString& bank) {
    const QString date = next.sql().quote(u"date"_s), fin = next.sql().quote(u"final"_s),
                  year = next.sql().quote(u"year"_s);
    const int with = o.with_sanad ? 1 : 0;
    db::binds binds;
    const QString block = block_case(binds, with);
    binds.insert(binds.end(), {company, company, company, o.date});
    return read(
        u"SELECT * FROM (SELECT %1 AS block, %2, %3, n.radif AS line, l.amount, l.zavlin, l.kharid, l.number_check AS link_check,"
        " l.%4 AS link_year, l.no_kharid_zavlin, l.vagozar"
        " FROM nagad_sanad_factor l JOIN nagad_sanad n ON n.serial = l.serial AND n.no_sanad = l.no_sanad AND n.company = ?"
        " LEFT JOIN nagad_bank b ON b.serial = n.bank AND b.company = ?"
        " WHERE l.company = ? AND l.%4 = -1 AND (n.no_sanad IN (1, 2) OR l.number_check = n.check_hasab)"
        " AND (n.batel = 0 OR n.batel IS NULL) AND n.%5 = '1' AND n.%6 <= ?) t"
        " WHERE t.block IS NOT NULL ORDER BY t.block, t.serial, t.line"_s.arg(block, row_columns, bank, year, fin, date),
        binds);
}

// The rows of `next_rows` (read by next_year_treasury_read) whose link names one of the person's
// open documents of this year: a sales invoice (`no_kharid_zavlin` 0) or a sales return of kind 7
// (-1) by its trimmed number, a purchase invoice by its serial.
db::row_set next_year_rows(db::connection& c, int company, const statement_options& o, const db::row_set& next_rows) {
    if (next_rows.record_count() == 0) return next_rows;
    const db::row_set docs = c.query(
        u"SELECT no_sanad, TRIM(factor) AS factor, TRIM(CAST(serial AS varchar(20))) AS serial FROM sale_book"
        " WHERE company = ? AND (money_ok = 0 OR money_ok IS NULL) AND (batel = 0 OR batel IS NULL) AND %1 <= ?"
        " AND person = ? AND no_sanad IN (1, 2, 7)"_s.arg(c.sql().quote(u"date"_s)),
        {company, o.date, o.person.trimmed()});
    QSet<QString> invoices, returns, purchases;
    for (int i = 0; i < docs.record_count(); ++i) {
        const int kind = docs.value_at(i, u"no_sanad"_s).toInt();
        if (kind == 2) purchases.insert(docs.value_at(i, u"serial"_s).toString());
        else (kind == 1 ? invoices : returns).insert(docs.value_at(i, u"factor"_s).toString());
    }
    std::vector<QVector<QVariant>> kept;
    for (int i = 0; i < next_rows.record_count(); ++i) {
        const QString kharid = next_rows.value_at(i, u"kharid"_s).toString().trimmed();
        const QString zavlin = next_rows.value_at(i, u"zavlin"_s).toString().trimmed();
        const int kind = next_rows.value_at(i, u"no_kharid_zavlin"_s).toInt();
        if ((!kharid.isEmpty() && purchases.contains(kharid)) || (kind == 0 && invoices.contains(zavlin)) ||
            (kind == -1 && returns.contains(zavlin)))
            kept.push_back(next_rows.row_at(i));
    }
    return next_rows.with_rows(std::move(kept));
}

// The treasury rows of the person's own documents, block `tb`, by treasury serial and line.
read person_treasury_read(db::connection& c, int company, const statement_options& o, treasury_block tb,
                          const QString& row_columns, const QString& bank) {
    const QString date = c.sql().quote(u"date"_s), fin = c.sql().quote(u"final"_s);
    const QString person = o.person.trimmed();
    const int with = o.with_sanad ? 1 : 0;
    db::binds binds{company};
    QString kinds = block_condition(tb, false, binds, with);
    QString whose = u"n.person = ?"_s;
    if (tb == cheque_payments) {
        // An issued cheque of the person, or a received cheque passed on to him.
        kinds = u"((n.no_sanad = 4 AND (n.situation = 3 OR (? = 1 AND (n.situation = 0 OR n.situation IS NULL)))"
                " AND n.person = ?)"
                " OR (n.no_sanad = 3 AND n.situation = 7 AND n.person_trans = ?))"_s;
        binds = {company, with, person, person};
        whose = u"1 = 1"_s;
    } else {
        binds.push_back(person);
    }
    binds.insert(binds.end(), {company, o.date});
    // The unary plus on the company keeps SQLite off the company and kind index, which would read
    // every treasury document of the kind, so that the person's are found through the person index.
    return read(u"SELECT %1, %2, n.zavlin, n.kharid FROM nagad_sanad n LEFT JOIN nagad_bank b ON b.serial = n.bank"
                   " AND b.company = ? WHERE %3 AND %4 AND +n.company = ? AND (n.batel = 0 OR n.batel IS NULL) AND n.%5 = '1'"
                   " AND n.%6 <= ? ORDER BY n.serial, n.radif"_s.arg(row_columns, bank, kinds, whose, fin, date),
                   binds);
}

// The columns of a treasury read, looked up by name once rather than on every row.
struct treasury_fields {
    int kind, situation, doc_date, amount, money_res, money_pay, serial, fish, check_hasab, number_check,
        resead_date, bank_serial, bank_name, babat, doc_no, zavlin, kharid;
    explicit treasury_fields(const db::row_set& rows) {
        const auto column = [&](const char* name) { return column_of(rows, name); };
        kind = column("no_sanad");
        situation = column("situation");
        doc_date = column("doc_date");
        amount = column("amount");
        money_res = column("money_res");
        money_pay = column("money_pay");
        serial = column("serial");
        fish = column("fish");
        check_hasab = column("check_hasab");
        number_check = column("number_check");
        resead_date = column("resead_date");
        bank_serial = column("bank_serial");
        bank_name = column("bank_name");
        babat = column("babat");
        doc_no = column("doc_no");
        zavlin = column("zavlin");
        kharid = column("kharid");
    }
};

// The statement row of treasury row i of `rows` in block tb, numbered n.
QVector<QVariant> treasury_row(const db::row_set& rows, const treasury_fields& f, int i, treasury_block tb, qint64 n,
                               bool by_person) {
    auto v = [&](int column) { return rows.value_at(i, column); };
    const int kind = v(f.kind).toInt(), situation = v(f.situation).toInt();
    QVector<QVariant> r = empty_row();
    r[c_serial] = n;
    r[c_radif] = qint64(1);
    r[c_date] = v(f.doc_date).toString();
    r[c_date1] = v(f.doc_date).toString();
    const bool passed_on = kind == 3 && situation == 7;
    decimal debit, credit;
    if (!by_person) {
        (tb == cash_receipts || tb == cheque_receipts ? credit : debit) = num(v(f.amount));
    } else if (tb == cash_receipts || tb == cheque_receipts) {
        credit = num(v(f.money_res));
    } else if (tb == cheque_payments && passed_on) {
        debit = num(v(f.money_res));
        credit = num(v(f.money_pay));
    } else {
        debit = num(v(f.money_pay));
    }
    switch (tb) {
    case cash_receipts:
        r[c_attach] = u" دريافت نقدي بشماره "_s + serial_text(v(f.serial)) + u" و بشماره قبض "_s + v(f.fish).toString();
        break;
    case cash_payments:
        r[c_attach] = u" پرداخت نقدي بشماره "_s + serial_text(v(f.serial)) + u" و بشماره قبض "_s + v(f.fish).toString();
        break;
    case cheque_receipts:
        r[c_attach] = u" دريافت چك بشماره "_s + v(f.check_hasab).toString() + u" و بشماره سند "_s + serial_text(v(f.serial));
        break;
    case cheque_payments:
        r[c_attach] = u" پرداخت چك بشماره "_s + (passed_on ? v(f.check_hasab) : v(f.number_check)).toString() +
                      u" و بشماره سند "_s + serial_text(v(f.serial));
        break;
    }
    r[c_debit] = amount(debit);
    r[c_credit] = amount(credit);
    r[c_sum_pay] = amount(debit);
    r[c_sum_res] = amount(credit);
    r[c_sanad] = v(f.serial).toLongLong();
    r[c_resead_date] = v(f.resead_date).toString();
    r[c_bank_name] = v(f.bank_serial).isNull() ? QString() : v(f.bank_name).toString();
    r[c_situation_name] = tb == cheque_payments && situation == 0 ? u"در جريان وصول"_s : reports::situation_name(situation);
    r[c_babat] = v(f.babat).toString().trimmed();
    r[c_no] = v(f.doc_no).toString().trimmed();
    r[c_no_sanad] = qint64(int(tb) + 1);
    r[c_zavlin] = v(f.zavlin).toString().trimmed();
    r[c_kharid] = v(f.kharid).toString().trimmed();
    return r;
}

const treasury_block treasury_blocks[] = {cash_receipts, cash_payments, cheque_receipts, cheque_payments};

// The account and the treasury row's columns of the treasury reads.
// The account is its bank, branch and number, each trimmed, joined with "," (an empty part keeps
// its place: "bank,,123").
QString treasury_bank_columns() {
    return u"TRIM(COALESCE(b.bank, '')) || ',' || TRIM(COALESCE(b.shoab, '')) || ',' || TRIM(COALESCE(b.num_hasab, ''))"
           " AS bank_name, b.serial AS bank_serial"_s;
}
QString treasury_row_columns(db::connection& c) {
    return u"n.serial, n.no_sanad, n.situation, n.%1 AS doc_date, n.fish, n.check_hasab, n.number_check,"
           " n.babat, n.%2 AS doc_no, n.resead_date, n.money_res, n.money_pay"_s.arg(c.sql().quote(u"date"_s),
                                                                                    c.sql().quote(u"no"_s));
}

// The reads of the treasury blocks: one per block for the person's own documents, else the one
// of the links.
std::vector<read> treasury_reads(db::connection& c, int company, const statement_options& o) {
    const QString bank = treasury_bank_columns();
    const QString row_columns = treasury_row_columns(c);
    std::vector<read> reads;
    if (o.by_person)
        for (treasury_block tb : treasury_blocks) reads.push_back(person_treasury_read(c, company, o, tb, row_columns, bank));
    else
        reads.push_back(linked_treasury_read(c, company, o, row_columns, bank));
    return reads;
}

// The rows of block `tb` in `rows` (read in the columns and order of linked_treasury_read) added
// to `out`, numbered on from `n`. A settlement link is listed once in its block, however many
// lines its treasury document has; `seen` holds the links already listed, under `year_tag`.
void add_linked_rows(const db::row_set& rows, treasury_block tb, const QString& year_tag, qint64& n, QSet<QString>& seen,
                     std::vector<QVector<QVariant>>& out) {
    const treasury_fields f(rows);
    const int block = rows.column_index(u"block"_s);
    // What tells one settlement link from another.
    std::vector<int> link_key;
    for (const char* k : {"serial", "no_sanad", "check_hasab", "zavlin", "kharid", "link_check", "link_year",
                          "no_kharid_zavlin", "vagozar", "amount"})
        link_key.push_back(column_of(rows, k));
    for (int i = 0; i < rows.record_count(); ++i) {
        if (rows.value_at(i, block).toInt() != int(tb)) continue;
        QStringList key{year_tag};
        for (int k : link_key) key << rows.value_at(i, k).toString().trimmed();
        const QString joined = key.join(u'\x1f');
        if (seen.contains(joined)) continue;
        seen.insert(joined);
        out.push_back(treasury_row(rows, f, i, tb, n++, false));
    }
}

// The treasury blocks' rows from the reads of treasury_reads, starting at `first`, each block
// followed by the next fiscal year's linked rows of that block (`next`, when read).
void add_treasury_rows(const std::vector<db::row_set>& read_rows, size_t first, const statement_options& o,
                       const db::row_set* next, std::vector<QVector<QVariant>>& out) {
    // Each block's rows are numbered from the block's own base.
    auto block_base = [](treasury_block tb) { return qint64(4 + int(tb) + 1) * statement_block_width; };
    size_t k = first;
    for (treasury_block tb : treasury_blocks) {
        qint64 n = block_base(tb);
        QSet<QString> seen;
        if (o.by_person) {
            const db::row_set& rows = read_rows[k++];
            const treasury_fields f(rows);
            for (int i = 0; i < rows.record_count(); ++i) out.push_back(treasury_row(rows, f, i, tb, n++, true));
        } else {
            add_linked_rows(read_rows[first], tb, u"0"_s, n, seen, out);
        }
        if (next) add_linked_rows(*next, tb, u"1"_s, n, seen, out);
    }
}

// Numbers the document rows and writes the running balance, in place (see number_and_balance).
void number_and_balance_rows(std::vector<QVector<QVariant>>& rows, int radif, int mandeh, int debit, int credit) {
    qint64 counter = 1;
    decimal balance;
    for (QVector<QVariant>& r : rows) {
        if (r[radif].toLongLong() != 0) r[radif] = counter++;
        const decimal rd = num(r[debit]), rc = num(r[credit]);
        balance += rd;
        balance += negated(rc);
        r[mandeh] = !rd.is_zero() || !rc.is_zero() ? amount(balance) : QVariant(qint64(0));
    }
}

db::row_set subset(const db::row_set& rows, bool treasury) {
    std::vector<QVector<QVariant>> out;
    for (int i = 0; i < rows.record_count(); ++i)
        if ((rows.value_at(i, u"serial"_s).toLongLong() >= treasury_serial_base) == treasury) out.push_back(rows.row_at(i));
    return rows.with_rows(std::move(out));
}

}  // namespace

db::row_set statement_persons(db::connection& c, int company) {
    const QString fin = c.sql().quote(u"final"_s);
    return c.query(u"SELECT f.serial AS person, f.family || ' ' || f.name || ' ' || f.laghab AS person_name, f.no_person,"
                   " f.char_name FROM file_person f WHERE f.company = ? AND (f.serial IN (SELECT person FROM sale_book"
                   " WHERE company = ? AND %1 = 1 AND (batel = 0 OR batel IS NULL)) OR f.serial IN (SELECT person FROM"
                   " nagad_sanad WHERE company = ? AND %1 = '1' AND (batel = 0 OR batel IS NULL)))"
                   " ORDER BY person_name, f.serial"_s.arg(fin),
                   {company, company, company});
}

db::row_set buyer_statement(db::connection& c, int company, const statement_options& o, db::connection* next) {
    std::vector<QVector<QVariant>> rows;
    {
        // One person's documents, asked for again and again with another person: each read is
        // planned once (PostgreSQL spent more on planning their joins than on running them), and
        // all of them go in one round trip. The trade rows are made as soon as the lines and the
        // additions are read, while the server reads the treasury documents.
        std::vector<read> reads = trade_reads(c, company, o);
        const std::vector<read> treasury = treasury_reads(c, company, o);
        reads.insert(reads.end(), treasury.begin(), treasury.end());
        const bool nulls_last = !c.sql().nulls_first();
        db::row_set lines;
        const std::vector<db::row_set> read_rows =
            db::reused_plans::query_all(c, reads, [&](size_t read, db::row_set& read_now) {
                if (read == 0) lines = std::move(read_now);
                if (read == 1) add_trade_rows(lines, read_now, nulls_last, rows);
            });
        std::optional<db::row_set> next_rows;
        if (next) {
            const read r = next_year_treasury_read(*next, company, o, treasury_row_columns(*next), treasury_bank_columns());
            next_rows = next_year_rows(c, company, o, next->query(r.first, r.second));
        }
        add_treasury_rows(read_rows, 2, o, next_rows ? &*next_rows : nullptr, rows);
    }
    // The rows in the statement's order: by date1, then serial, each key read once.
    struct place {
        QString date;
        qint64 serial;
        size_t row;
    };
    std::vector<place> order;
    order.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) order.push_back({rows[i][c_date1].toString(), rows[i][c_serial].toLongLong(), i});
    std::stable_sort(order.begin(), order.end(), [](const place& a, const place& b) {
        if (a.date != b.date) return a.date < b.date;
        return a.serial < b.serial;
    });
    std::vector<QVector<QVariant>> sorted;
    sorted.reserve(rows.size());
    for (const place& p : order) sorted.push_back(std::move(rows[p.row]));
    number_and_balance_rows(sorted, c_radif, c_mandeh, c_debit, c_credit);
    return db::row_set(statement_columns, std::move(sorted));
}

db::row_set number_and_balance(const db::row_set& rows) {
    std::vector<QVector<QVariant>> out;
    out.reserve(size_t(rows.record_count()));
    for (int i = 0; i < rows.record_count(); ++i) out.push_back(rows.row_at(i));
    number_and_balance_rows(out, rows.column_index(u"radif"_s), rows.column_index(u"mandeh"_s),
                            rows.column_index(u"debit"_s), rows.column_index(u"credit"_s));
    return rows.with_rows(std::move(out));
}

db::row_set statement_treasury(const db::row_set& statement) { return subset(statement, true); }

db::row_set statement_trade(const db::row_set& statement) { return number_and_balance(subset(statement, false)); }

statement_totals statement_sums(const db::row_set& rows) {
    statement_totals t;
    for (int i = 0; i < rows.record_count(); ++i) {
        t.debit.add(rows.value_at(i, u"debit"_s));
        t.credit.add(rows.value_at(i, u"credit"_s));
    }
    return t;
}

}  // namespace accounting
