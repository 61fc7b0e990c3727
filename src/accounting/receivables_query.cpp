#include "accounting/receivables_query.h"

#include <QHash>
#include <QSet>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/core/exact_total.h"
#include "platform/db/driver_values.h"
#include "platform/db/parted_read.h"
#include "reports/query/line_list.h"

namespace accounting {

namespace {

QString n(const char* s) { return QString::fromLatin1(s); }

// The kinds of a treasury document's lines, per document and cheque: receipts (cash, cashed
// received cheques, and received cheques in states 1 and 2 when the bound flag is 1), payments
// (cash, cashed issued cheques, and issued cheques in state 0 when the flag is 1) and endorsed
// received cheques, which count as received or paid by their settlement link.
const char* line_kinds =
    "MAX(CASE WHEN n.no_sanad = 1 OR (n.no_sanad = 3 AND n.situation = 3) "
    "OR (? = 1 AND n.no_sanad = 3 AND n.situation IN (1, 2)) THEN 1 ELSE 0 END) AS r, "
    "MAX(CASE WHEN n.no_sanad = 2 OR (n.no_sanad = 4 AND n.situation = 3) "
    "OR (? = 1 AND n.no_sanad = 4 AND (n.situation = 0 OR n.situation IS NULL)) THEN 1 ELSE 0 END) AS p, "
    "MAX(CASE WHEN n.no_sanad = 3 AND n.situation = 7 THEN 1 ELSE 0 END) AS e";

// What the debtors list shows as a buyer's name, and its order of buyers.
const char* buyer_name = "fp.family || ' ' || fp.name || ' ' || fp.laghab";
const char* buyer_order = " ORDER BY fp.family, fp.name, fp.laghab, fp.serial";

// The numbers that this year's links of invoices (0) and returns (-1) name; `?` the company, %1
// the quoted year column.
const char* linked_numbers =
    "SELECT zavlin FROM nagad_sanad_factor WHERE company = ? AND %1 = 0 AND no_kharid_zavlin IN (0, -1)";

}  // namespace

namespace {

// A sum as a whole number, as the back-end's driver gives a bigint column.
QVariant as_bigint(const core::exact_total& t, const db::dialect& d) {
    const std::optional<core::money> whole = t.to_money(core::rounding::half_away);
    if (!whole) throw std::overflow_error("debtors_list: a sum beyond a bigint");
    return d.bigint_value(whole->rials());
}

// The buyers of each number and kind (1 an invoice, 7 a return) of the unsettled documents that
// links may name, each buyer once.
class buyers_by_number {
public:
    void add(const QString& number, int kind, const QString& person) {
        QStringList& of = of_[kind == 7 ? 1 : 0][number];
        if (!of.contains(person)) of << person;
    }
    const QStringList* find(const QString& number, int kind) const {
        const QHash<QString, QStringList>& of = of_[kind == 7 ? 1 : 0];
        const auto it = of.constFind(number);
        return it == of.cend() ? nullptr : &*it;
    }

private:
    QHash<QString, QStringList> of_[2];  // invoices, returns
};

// One settlement link: the number it names, its kind (0 an invoice, -1 a return) and what it
// received and paid, in millionths.
struct link_amounts {
    QString number;
    int kind = 0;
    __int128 res = 0, pay = 0;
};

struct settled {
    core::exact_total res, pay;
};

// What links received and paid per buyer: a link counts once for each buyer of an invoice (a link
// of kind 0) or return (kind -1) of its number, matched as the database compares the two texts.
QHash<QString, settled> settled_per_buyer(const buyers_by_number& buyers, const std::vector<link_amounts>& links) {
    QHash<QString, settled> out;
    for (const link_amounts& l : links) {
        const QStringList* found = buyers.find(l.number, l.kind == 0 ? 1 : 7);
        if (!found) continue;
        for (const QString& person : *found) {
            settled& s = out[person];
            s.res.add_units(l.res);
            s.pay.add_units(l.pay);
        }
    }
    return out;
}

// The year's invoices and returns are read in parts at once (db::each_row_in_parts), each part
// summing its buyers' own exactly and noting the buyers of each unsettled number, while the links
// and the buyers in the list's order are read beside them. Read as one statement, the sums of a
// hundred thousand invoices and the look-up of the invoices of each link's number ran one after
// the other on one core.
db::row_set debtors_in_parts(db::connection& c, int company, const debtors_filter& f, const QString& links_sql,
                             const db::binds& link_values) {
    const QString date = c.sql().quote(n("date"));
    const QString fin = c.sql().quote(n("final"));
    // Per buyer, his final open invoices with their additions, and his final returns.
    struct buyer_sums {
        core::exact_total amount, menus, returned;
        bool opened = false;
    };
    struct named_document {
        QString number, person;
        int kind = 0;
    };
    struct part {
        QHash<QString, buyer_sums> sums;
        std::vector<named_document> named;  // the unsettled ones that links name, final or not
    };
    constexpr int part_count = 4;
    std::vector<part> parts(part_count);
    // Each document with its number only when some link of this year names that number, so that
    // the parts note the documents links may settle, not the whole year's.
    // A document's state as one whole number: 1 when final, 2 when not settled, 4 for a return.
    const QString documents =
        QStringLiteral("SELECT s.person, CASE WHEN s.%2 = 1 THEN 1 ELSE 0 END"
                       " + CASE WHEN s.money_ok = 0 OR s.money_ok IS NULL THEN 2 ELSE 0 END"
                       " + CASE WHEN s.no_sanad = 7 THEN 4 ELSE 0 END, CASE WHEN s.factor IN (%3) THEN s.factor END,"
                       " s.sum_amount_f, COALESCE(s.car, 0) + COALESCE(s.bimeh, 0) + COALESCE(s.maliat, 0)"
                       " + COALESCE(s.pish, 0) + COALESCE(s.menus, 0) FROM sale_book s"
                       " WHERE s.company = ? AND s.no_sanad IN (1, 7) AND (s.batel = 0 OR s.batel IS NULL) AND s.%1 <= ?")
            .arg(date, fin, QString::fromLatin1(linked_numbers).arg(c.sql().quote(n("year"))));
    std::vector<link_amounts> links;
    // The buyers in the list's order, with what the list shows of them.
    struct buyer {
        QString code;
        QVariant name, no_person, char_name;
    };
    std::vector<buyer> buyers;
    std::vector<db::column_texts> buyer_texts(4);
    const std::vector<db::read_beside_parts> beside{
        {QStringLiteral("WITH%1 SELECT k.zavlin, k.no_kharid_zavlin, k.res, k.pay FROM links k"
                        " WHERE k.no_kharid_zavlin IN (0, -1) AND k.zavlin IS NOT NULL")
             .arg(links_sql),
         link_values, 4,
         [&](const db::read_row& r) {
             std::string held;
             const std::string_view number = r.utf8(0, held);
             links.push_back({QString::fromUtf8(number.data(), qsizetype(number.size())), int(r.whole(1)), r.units(2),
                              r.units(3)});
         }},
        {QStringLiteral("SELECT fp.serial, %1, fp.no_person, fp.char_name FROM file_person fp"
                        " WHERE fp.company = ? AND fp.serial IS NOT NULL%2")
             .arg(QString::fromLatin1(buyer_name), QString::fromLatin1(buyer_order)),
         {company}, 4,
         [&](const db::read_row& r) {
             auto v = [&](int i) { return r.value(i, buyer_texts[size_t(i)]); };
             buyers.push_back({v(0).toString(), v(1), v(2), v(3)});
         }}};
    db::parted_read documents_read;
    documents_read.sql = documents;
    documents_read.values = {company, company, f.date};
    documents_read.columns = 5;
    documents_read.table = n("sale_book");
    documents_read.alias = n("s");
    documents_read.key = n("serial");
    documents_read.key_span = {n("SELECT MIN(s.serial), MAX(s.serial) FROM sale_book s WHERE s.company = ?"
                                 " AND s.no_sanad IN (1, 7)"),
                               {company}};
    documents_read.parts = part_count;
    db::each_row_in_parts(
        c, documents_read,
        [&](int at, const db::read_row& r) {
            part& to = parts[size_t(at)];
            const qint64 state = r.whole(1);
            const bool final = state & 1, open = state & 2;
            const int kind = state & 4 ? 7 : 1;
            std::string held;
            auto text = [&](int i) {
                const std::string_view t = r.utf8(i, held);
                return QString::fromUtf8(t.data(), qsizetype(t.size()));
            };
            const QString person = text(0);
            if (open && !r.null(2)) to.named.push_back({text(2), person, kind});
            if (!final) return;
            if (kind == 7) {
                if (!r.null(3)) to.sums[person].returned.add_units(r.units(3));
                return;
            }
            if (!open) return;
            buyer_sums& sums = to.sums[person];
            sums.opened = true;
            if (!r.null(3)) sums.amount.add_units(r.units(3));
            sums.menus.add_units(r.units(4));
        },
        beside);
    QHash<QString, buyer_sums> sums = std::move(parts[0].sums);
    buyers_by_number named;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0)
            for (auto it = parts[k].sums.cbegin(); it != parts[k].sums.cend(); ++it) {
                buyer_sums& to = sums[it.key()];
                to.opened = to.opened || it->opened;
                to.amount.add_units(it->amount.units());
                to.menus.add_units(it->menus.units());
                to.returned.add_units(it->returned.units());
            }
        for (const named_document& d : parts[k].named) named.add(d.number, d.kind, d.person);
    }
    const QHash<QString, settled> per_person = settled_per_buyer(named, links);
    // One row per buyer of an open invoice, each figure a whole number as SQL's CAST gives it.
    auto whole = [&c](__int128 units) {
        core::exact_total t;
        t.add_units(units);
        return as_bigint(t, c.sql());
    };
    std::vector<QVector<QVariant>> rows;
    for (const buyer& b : buyers) {
        const auto found = sums.constFind(b.code);
        if (found == sums.cend() || !found->opened) continue;
        const settled s = per_person.value(b.code);
        const __int128 returned = found->returned.units() < 0 ? -found->returned.units() : found->returned.units();
        const __int128 balance =
            found->amount.units() - s.res.units() + s.pay.units() - returned - found->menus.units();
        rows.push_back({whole(balance), b.name, b.code, b.no_person, b.char_name, whole(found->amount.units()),
                        whole(found->menus.units()), whole(returned), whole(s.res.units()), whole(s.pay.units())});
    }
    return db::row_set({n("sum_mandeh"), n("person_name"), n("person"), n("no_person"), n("char_name"),
                        n("sum_amount_f"), n("sum_menus"), n("sum_return"), n("sum_res"), n("sum_pay")},
                       std::move(rows));
}

}  // namespace

db::row_set debtors_list(db::connection& c, int company, const debtors_filter& f) {
    const QString date = c.sql().quote(n("date"));
    const QString fin = c.sql().quote(n("final"));
    const QString year = c.sql().quote(n("year"));
    // A settlement link counts once when a final, not cancelled line of its treasury document
    // (the cheque's own line for a cheque) of the kind is dated up to the date, however many such
    // lines the document has.
    const QString links =
        QStringLiteral(
            " lines AS (SELECT n.serial, n.no_sanad, n.check_hasab, %4 FROM nagad_sanad n"
            " WHERE n.company = ? AND (n.batel = 0 OR n.batel IS NULL) AND n.%3 = '1' AND n.%1 <= ?"
            " GROUP BY n.serial, n.no_sanad, n.check_hasab),"
            " links AS (SELECT l.zavlin, l.no_kharid_zavlin,"
            " CASE WHEN t.r = 1 OR (t.e = 1 AND l.vagozar = 0) THEN l.amount ELSE 0 END AS res,"
            " CASE WHEN t.p = 1 OR (t.e = 1 AND l.vagozar = 1) THEN l.amount ELSE 0 END AS pay"
            " FROM nagad_sanad_factor l JOIN lines t ON t.serial = l.serial AND t.no_sanad = l.no_sanad"
            " AND t.check_hasab = l.number_check WHERE l.company = ? AND l.%2 = 0)")
            .arg(date, year, fin, QString::fromLatin1(line_kinds));
    const int with = f.with_sanad ? 1 : 0;
    return debtors_in_parts(c, company, f, links, {with, with, company, f.date, company});
}

db::row_set currency_debtors(db::connection& c, int company, const currency_debtors_filter& f) {
    const QString date = c.sql().quote(n("date")), fin = c.sql().quote(n("final"));
    const QString currency = f.currency.trimmed();
    db::binds b{company, f.date1, f.date2};
    QString only;
    if (!currency.isEmpty()) {
        only = QStringLiteral(" AND TRIM(sr.no_dollar) = ?");
        b.push_back(currency);
    }
    b.insert(b.end(), {company, company, company});
    // The sales side leaves out cancelled treasury lines; the purchase side counts them.
    const QString live = f.purchase ? QString() : n(" AND (n.batel = 0 OR n.batel IS NULL)");
    // The treasury lines of the person and currency that settle invoices, whatever their date.
    const QString treasury = QStringLiteral(
        "SELECT n.person, TRIM(n.no_dollar) AS no_dollar, SUM(%1) AS amount FROM nagad_sanad n WHERE n.company = ?"
        " AND n.%2 = '1'%4 AND TRIM(COALESCE(n.zavlin, '')) <> '' AND %3"
        " GROUP BY n.person, TRIM(n.no_dollar)");
    return c.query(
        QStringLiteral(
            "WITH inv AS (SELECT s.person, TRIM(sr.no_dollar) AS no_dollar, SUM(sr.dollar) AS amount FROM sale_book s"
            " JOIN sale_book_radif sr ON sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company"
            " WHERE s.company = ? AND s.no_sanad = %6 AND (s.money_ok = 0 OR s.money_ok IS NULL)"
            " AND (s.batel = 0 OR s.batel IS NULL) AND s.%2 = 1 AND s.%1 >= ? AND s.%1 <= ?"
            " AND TRIM(COALESCE(sr.no_dollar, '')) <> ''%3 GROUP BY s.person, TRIM(sr.no_dollar)),"
            " res AS (%4), pay AS (%5)"
            " SELECT i.amount %7 COALESCE(r.amount, 0) %8 COALESCE(p.amount, 0) AS sum_mandeh,"
            " COALESCE(r.amount, 0) AS sum_res, COALESCE(p.amount, 0) AS sum_pay, i.amount AS sum_amount_f,"
            " i.no_dollar, fp.family || ' ' || fp.name || ' ' || fp.laghab AS person_name, fp.serial AS person,"
            " fp.no_person, fp.char_name"
            " FROM inv i JOIN file_person fp ON fp.serial = i.person AND fp.company = ?"
            " LEFT JOIN res r ON r.person = i.person AND r.no_dollar = i.no_dollar"
            " LEFT JOIN pay p ON p.person = i.person AND p.no_dollar = i.no_dollar"
            " ORDER BY fp.serial, i.no_dollar")
            .arg(date, fin, only, treasury.arg(n("n.dollar_res"), fin, n("n.no_sanad IN (1, 3, 7)"), live),
                 treasury.arg(n("n.dollar_pay"), fin, n("n.no_sanad IN (2, 4) AND n.vosol = 1"), live),
                 f.purchase ? n("2") : n("1"), f.purchase ? n("+") : n("-"), f.purchase ? n("-") : n("+")),
        b);
}

db::row_set ledger_debtors(db::connection& c, int company, const QString& date) {
    const QString d = c.sql().quote(n("date"));
    const QString fin = c.sql().quote(n("final"));
    const bool restricted = c.scalar(c.sql().limit(
                                         n("SELECT 1 FROM hasab_finding WHERE no_sanad = 101 AND company = ?"), 1),
                                     {company})
                                .isValid();
    const QString accounts = restricted ? QStringLiteral(" AND sr.number3 || '/' || sr.number4 IN (SELECT moein FROM "
                                                         "hasab_finding WHERE no_sanad = 101 AND company = ?)")
                                        : QString();
    // Each buyer's last unsettled final invoice: his highest serial, then the invoice (or those,
    // should two share it) looked up by that serial. Matched invoice by invoice against the
    // buyer's highest serial, SQLite looked up the buyer's highest serial and his record for each
    // of the year's invoices.
    auto open = [&](const QString& a) {
        return QStringLiteral("%1company = ? AND %1no_sanad = 1 AND (%1money_ok = 0 OR %1money_ok IS NULL)"
                              " AND (%1batel = 0 OR %1batel IS NULL) AND %1%3 = 1 AND %1%2 <= ?")
            .arg(a, d, fin);
    };
    const QString sql =
        QStringLiteral(
            "WITH last_serial AS (SELECT person, MAX(serial) AS serial FROM sale_book WHERE %4 GROUP BY person),"
            " last_inv AS (SELECT o.serial, o.person, o.factor, o.%1, o.sum_amount_f FROM last_serial m"
            " JOIN sale_book o ON o.serial = m.serial AND o.person = m.person WHERE %5),"
            " lines AS (SELECT sr.number5, SUM(sr.debit) AS debit, SUM(sr.credit) AS credit FROM hasab_sanad_radif sr"
            " JOIN hasab_sanad s ON s.serial = sr.serial AND s.company = sr.company"
            " WHERE sr.company = ? AND s.%2 = '1' AND s.%1 <= ?%3 GROUP BY sr.number5)"
            " SELECT CAST(g.debit - g.credit AS bigint) AS sum_mandeh, CAST(g.credit AS bigint) AS sum_credit,"
            " CAST(g.debit AS bigint) AS sum_debit, CAST(i.sum_amount_f AS bigint) AS sum_amount_f, i.%1, i.factor,"
            " TRIM(fp.family) || ' ' || TRIM(fp.name) || ' ' || TRIM(fp.laghab) AS person_name, i.person, fp.hasab,"
            " i.serial, fp.no_person, fp.char_name"
            " FROM last_inv i JOIN file_person fp ON fp.serial = i.person AND fp.company = ?"
            " JOIN lines g ON g.number5 = fp.hasab"
            " WHERE COALESCE(fp.hasab, '') <> '' AND g.debit - g.credit <> 0 ORDER BY i.person")
            .arg(d, fin, accounts, open(QString()), open(n("o.")));
    db::binds b{company, date, company, date, company, date};
    if (restricted) b.push_back(company);
    b.push_back(company);
    return c.query(sql, b);
}

db::row_set detail_ledger(db::connection& c, int company, const QString& detail, const QString& date) {
    const QString d = c.sql().quote(n("date"));
    const QString number = c.sql().quote(n("number"));
    db::row_set lines = c.query(
        QStringLiteral("SELECT sr.credit, sr.debit, sr.%3, sr.check_number, COALESCE(p.projeh_name, '') AS projeh_name,"
                       " sr.projeh, COALESCE(ce.center_name, '') AS center_name, sr.center, sr.number5, sr.%2,"
                       " sr.number3, sr.number4, s.%1, sr.serial, sr.radif"
                       " FROM hasab_sanad_radif sr JOIN hasab_sanad s ON s.serial = sr.serial AND s.company = sr.company"
                       " LEFT JOIN projeh p ON p.projeh_code = sr.projeh AND p.company = sr.company"
                       " LEFT JOIN center ce ON ce.center_code = sr.center AND ce.company = sr.company"
                       " WHERE sr.company = ? AND sr.number5 = ? AND s.%1 <= ? ORDER BY s.%1, sr.serial, sr.radif")
            .arg(d, number, c.sql().quote(n("explain"))),
        {company, detail.trimmed(), date});
    // The account names, and the receivable accounts when the company names them.
    QHash<QString, QString> names;
    db::row_set a = c.query(
        QStringLiteral("SELECT level_hasab, %1, name FROM hasab_hasab WHERE company = ? AND level_hasab IN (4, 5)").arg(number),
        {company});
    for (a.move_first(); !a.eof(); a.move_next())
        names.insert(a.text(n("level_hasab")).trimmed() + u':' + a.text(n("number")).trimmed(), a.text(n("name")).trimmed());
    QSet<QString> receivable;
    db::row_set h = c.query(n("SELECT moein FROM hasab_finding WHERE no_sanad = 101 AND company = ?"), {company});
    for (h.move_first(); !h.eof(); h.move_next()) receivable.insert(h.text(n("moein")).trimmed());

    const QStringList columns = {n("radif"),       n("radif1"),  n("credit"),      n("debit"),    n("mandeh"),
                                 n("status"),      n("explain"), n("check_number"), n("projeh_name"), n("projeh"),
                                 n("center_name"), n("center"),  n("taf_name"),    n("number5"),  n("hasab_name"),
                                 n("hasab"),       n("date"),    n("serial")};
    std::vector<QVector<QVariant>> rows;
    for (lines.move_first(); !lines.eof(); lines.move_next()) {
        auto t = [&](const char* col) { return lines.text(n(col)).trimmed(); };
        if (!receivable.isEmpty() && !receivable.contains(t("number3") + u'/' + t("number4"))) continue;
        const QString account = t("number").section(u'/', 0, 0);
        rows.push_back({lines.value(n("radif")), 0, lines.value(n("credit")).toLongLong(),
                        lines.value(n("debit")).toLongLong(), 0, QString(), t("explain"), t("check_number"),
                        t("projeh_name"), t("projeh"), t("center_name"), t("center"),
                        names.value(QStringLiteral("5:") + t("number5")), t("number5"),
                        names.value(QStringLiteral("4:") + account), account, lines.text(n("date")),
                        lines.value(n("serial")).toLongLong()});
    }
    return rebalance_ledger(db::row_set(columns, std::move(rows)));
}

db::row_set rebalance_ledger(const db::row_set& rows) {
    std::vector<QVector<QVariant>> out;
    out.reserve(size_t(rows.record_count()));
    const int radif1 = rows.column_index(n("radif1")), mandeh = rows.column_index(n("mandeh")),
              status = rows.column_index(n("status"));
    qint64 balance = 0;
    for (int i = 0; i < rows.record_count(); ++i) {
        QVector<QVariant> r = rows.row_at(i);
        balance += rows.value_at(i, n("debit")).toLongLong() - rows.value_at(i, n("credit")).toLongLong();
        r[mandeh] = std::llabs(balance);
        r[status] = balance > 0 ? QStringLiteral("بد") : balance < 0 ? QStringLiteral("بس") : QString();
        r[radif1] = i + 1;
        out.push_back(std::move(r));
    }
    return rows.with_rows(std::move(out));
}

bool letter_accepts(const QString& letter, const QString& char_name, bool zero_balance) {
    const QString l = letter.trimmed();
    if (l == QStringLiteral("همه")) return !zero_balance;
    if (l == QStringLiteral("ك")) return char_name == QStringLiteral("ك") || char_name == QStringLiteral("ک");
    return char_name == l && !zero_balance;
}

namespace {

// The posting-control list as one ordered list: the invoices of the range with their buyer and
// warehouse, by serial (by printed number and serial for the repeated numbers). SQLite walks
// the invoices by their serial index for a page, so that the first rows of a year come without
// sorting the year, and joins the buyer and the warehouse to each invoice in that order (CROSS
// JOIN). `counted`: the count is read with the final mark and the date kept off their indexes
// (dialect::unindexed), which on SQLite leaves the slices of the invoices' row numbers as the only
// way into the invoices (by an index of the dates every slice stepped through the whole year); the
// pages then read by the condition as written. The server's condition is the same either way.
reports::query::line_list posting_control_lines(const db::dialect& d, int company, const posting_control_filter& f,
                                                bool counted = false) {
    const QString date = d.quote(n("date"));
    // The purchase list takes the invoices whose cancellation mark is 0; the sales list also those
    // without one.
    auto base = [&](bool walked) {
        auto mark = [&](const QString& column) { return walked ? d.unindexed(n("s.") + column) : n("s.") + column; };
        return QStringLiteral("s.company = ? AND %4 AND %2 = 1 AND s.no_sanad = %3 AND %1 >= ? AND %1 <= ?")
            .arg(mark(date), mark(d.quote(n("final"))), f.purchase ? n("2") : n("1"),
                 f.purchase ? n("s.batel = 0") : n("(s.batel = 0 OR s.batel IS NULL)"));
    };
    reports::query::line_list l;
    QString rest = n(" AND fp.serial = s.person AND fp.company = s.company AND st.serial = s.stock AND st.company = s.company");
    db::binds values = {company, f.date1, f.date2};
    l.order = {n("s.serial")};
    if (f.repeated) {
        // The printed numbers that more than one invoice of the range carries.
        rest += QStringLiteral(" AND s.factor IN (SELECT s.factor FROM sale_book s WHERE %1 GROUP BY s.factor"
                               " HAVING COUNT(*) > 1)")
                    .arg(base(false));
        values.insert(values.end(), {company, f.date1, f.date2});
        l.order = {n("s.factor"), n("s.serial")};
    } else {
        if (f.posted) rest += *f.posted ? QStringLiteral(" AND s.hasab <> 0") : QStringLiteral(" AND s.hasab = 0");
        if (f.issued) rest += *f.issued ? QStringLiteral(" AND s.sanad_stock <> 0") : QStringLiteral(" AND s.sanad_stock = 0");
        l.walk_index = n("sale_book__serial");
    }
    l.where = {base(false) + rest, values};
    if (counted) {
        l.walked = l.where;
        l.where.sql = base(true) + rest;
    }
    const QString total = f.purchase ? n("sum_amount") : n("sum_amount_f");
    l.tables = {{n("sale_book"), n("s"), reports::query::list_join::first},
                {n("file_person"), n("fp"), reports::query::list_join::cross},
                {n("stock_stock"), n("st"), reports::query::list_join::cross}};
    l.columns = {QStringLiteral("CAST(s.%1 AS bigint) AS %1").arg(total), n("s.serial AS serial"),
                 QStringLiteral("s.%1 AS %1").arg(date), n("s.factor AS factor"), n("s.hasab AS hasab"),
                 n("s.sanad_stock AS sanad_stock"),
                 n("COALESCE(fp.family || ' ' || fp.name || ' ' || fp.laghab, '') AS person_name"),
                 n("fp.no_person AS no_person"), n("COALESCE(st.name, '') AS stock_name"), n("s.no_sanad AS no_sanad")};
    return l;
}

}  // namespace

db::row_set posting_control_list(db::connection& c, int company, const posting_control_filter& f) {
    return reports::query::run(c, posting_control_lines(c.sql(), company, f));
}

posting_control_page posting_control_first_page(db::connection& c, int company, const posting_control_filter& f,
                                                int rows) {
    auto [first, totals] = reports::query::run_with_sums(c, posting_control_lines(c.sql(), company, f, true),
                                                         reports::query::list_page{0, rows}, {});
    return {std::move(first), totals.lines};
}

db::row_set posting_control_after(db::connection& c, int company, const posting_control_filter& f,
                                  const db::row_set& last, int read, int count) {
    const reports::query::line_list l = posting_control_lines(c.sql(), company, f);
    // The list goes on after the last row read: its serial (and printed number) are its place.
    reports::query::list_mark mark;
    mark.read = read;
    if (const int at = last.record_count() - 1; at >= 0) {
        if (f.repeated) mark.keys.push_back(last.value_at(at, n("factor")));
        mark.keys.push_back(last.value_at(at, n("serial")));
        mark.skip = 1;
    }
    return reports::query::run_after(c, l, mark, count);
}

}  // namespace accounting
