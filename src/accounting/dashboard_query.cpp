#include "accounting/dashboard_query.h"

#include <exception>
#include <memory>
#include <thread>

#include "accounting/person_accounts_query.h"
#include "accounting/receivables_query.h"
#include "platform/db/connection.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sql_text.h"
#include "reports/supplier_account_query.h"

namespace accounting {

namespace {

account_balance_reader& balance_reader() {
    static account_balance_reader reader;
    return reader;
}

QString n(const char* s) {
    return QString::fromUtf8(s);
}

core::money money_at(const db::row_set& r, int row, int col) {
    return core::money::from_rials(r.value_at(row, col).toLongLong());
}

const char* person_name = "TRIM(COALESCE(p.family, '') || ' ' || COALESCE(p.name, '') || ' ' || COALESCE(p.laghab, ''))";

// Received cheques at the cash desk or in collection, or issued cheques not yet cashed; final
// and not cancelled, newest first.
db::row_set cheques(db::connection& c, int company, bool receivable) {
    const QString condition = receivable ? n("s.no_sanad = 3 AND s.situation IN (1, 2)")
                                         : n("s.no_sanad = 4 AND (s.vosol = 0 OR s.vosol IS NULL) AND "
                                             "(s.situation = 0 OR s.situation IS NULL)");
    return c.query(db::named(c,
                             u"SELECT s.%1, s.resead_date, %2 AS person_name FROM nagad_sanad s LEFT JOIN "
                             "file_person p ON p.company = s.company AND p.serial = s.person WHERE s.company = ? "
                             "AND (s.batel = 0 OR s.batel IS NULL) AND s.{final} = '1' AND %3 "
                             "ORDER BY s.serial DESC, s.radif")
                       .arg(receivable ? n("money_res") : n("money_pay"), n(person_name), condition),
                   {company});
}

payroll_sums payroll(db::connection& c, int company, int month) {
    const db::row_set r = c.query(
        QStringLiteral("SELECT COUNT(person), CAST(COALESCE(SUM(khales), 0) AS bigint), "
                       "CAST(COALESCE(SUM(sum_maliat), 0) AS bigint), "
                       "CAST(COALESCE(SUM(bimeh23), 0) + COALESCE(SUM(bimeh7), 0) AS bigint), "
                       "CAST(COALESCE(SUM(bimeh23), 0) AS bigint), CAST(COALESCE(SUM(sum_add_work), 0) AS bigint), "
                       "CAST(COALESCE(SUM(sum_adding), 0) AS bigint) FROM person_hogog WHERE "
                       "company = ?%1")
            .arg(month == 0 ? QString() : n(" AND mah_number = ?")),
        month == 0 ? db::binds{company} : db::binds{company, month});
    payroll_sums p;
    p.count_person = r.value_at(0, 0).toLongLong();
    p.khales = money_at(r, 0, 1);
    p.maliat = money_at(r, 0, 2);
    p.bimeh30 = money_at(r, 0, 3);
    p.bimeh23 = money_at(r, 0, 4);
    p.sum_add_work = money_at(r, 0, 5);
    p.sum_adding = money_at(r, 0, 6);
    return p;
}

// The kind (sales 1 or purchases 2, never a typed value) stands in the statement's text, one text
// per kind: PostgreSQL comes to plan a statement run again for any values, and for a kind bound as
// a value it took every document of the year for one of the kind, walked the serials backwards
// from the last and read every sales invoice to find no purchase invoice.
db::row_set last_invoices(db::connection& c, int company, int kind) {
    return c.query(c.sql().limit(db::named(c,
                                           u"SELECT CAST(sum_amount_f AS bigint) AS sum_amount_f, CASE WHEN "
                                           u"COALESCE(TRIM(taxid), '') = '' THEN 'ارسال نشده' "
                                           "ELSE 'ارسال شده' END AS mtax, factor FROM sale_book WHERE company = ? AND "
                                           "(batel = 0 OR batel IS NULL) AND no_sanad = %1 AND {final} = 1 "
                                           "ORDER BY serial DESC")
                                     .arg(kind == 2 ? 2 : 1),
                                 20),
                   {company});
}

// The totals of final, not cancelled documents of the kinds, with value added and without; a
// return's totals as absolute values.
std::pair<core::money, core::money> year_totals(db::connection& c, int company, int kind1, int kind2) {
    const db::row_set r = c.query(db::named(c,
                                            u"SELECT CAST(COALESCE(SUM(sum_amount_f), 0) AS bigint), "
                                            u"CAST(COALESCE(SUM(sum_amount), 0) AS bigint) FROM sale_book "
                                            "WHERE company = ? AND (batel = 0 OR batel IS NULL) AND {final} = 1 "
                                            "AND no_sanad IN (?, ?)"),
                                  {company, kind1, kind2});
    auto absolute = [](core::money m) { return core::money::from_rials(std::llabs(m.rials())); };
    return {absolute(money_at(r, 0, 0)), absolute(money_at(r, 0, 1))};
}

// The year's totals of the sales, purchases and their returns and the creditors: what the
// dashboard reads on a connection of its own beside the rest.
struct totals_and_creditors {
    std::array<std::pair<core::money, core::money>, 4> totals;  // sales, their returns, purchases, theirs
    db::row_set creditors;
};

totals_and_creditors read_totals_and_creditors(db::connection& c, int company, const QString& date,
                                               db::connection* next) {
    totals_and_creditors t;
    t.totals = {year_totals(c, company, 1, 1), year_totals(c, company, 5, 7), year_totals(c, company, 2, 2),
                year_totals(c, company, 6, 8)};
    reports::supplier_options o;
    o.date_to = date;
    o.with_notes = true;
    t.creditors = reports::run_supplier_summary(c, company, o, next).rows;
    return t;
}

}  // namespace

const std::array<QString, 7>& payroll_texts() {
    static const std::array<QString, 7> texts{n("تعداد کل پرسنل"),
                                              n(" کل حقوق پرداختي"),
                                              n("کل ماليات پرداختي"),
                                              n(" کل بيمه پرداختي 30 درصد"),
                                              n(" کل بيمه پرداختي 23 درصد"),
                                              n(" کل اضافه کار پرداختي"),
                                              n(" کل مزاياي پرداختي")};
    return texts;
}

dashboard_figures calc_dashbord(db::connection& c, int company, const QString& date, db::connection* next) {
    dashboard_figures f;
    // The year's totals and the creditors are read on a connection of their own, in a thread of
    // its own, while `c` reads the rest: the debtors and the creditors each sum the year's
    // documents, and one after the other they took most of the dashboard's time. With the next
    // year's database, which both would read and which serves the thread that opened it only, or
    // where a second connection would not read what `c` reads, everything is read on `c`.
    totals_and_creditors beside;
    std::exception_ptr beside_failed;
    std::thread other;
    if (!next && db::readable_beside(c)) {
        other = std::thread([&beside, &beside_failed, company, date, params = c.params()] {
            try {
                const std::unique_ptr<db::connection> own = db::connection::open(params);
                beside = read_totals_and_creditors(*own, company, date, nullptr);
            } catch (...) {
                beside_failed = std::current_exception();
            }
        });
    }
    // The thread is waited for however `c`'s reads end.
    struct joined {
        std::thread& t;
        ~joined() {
            if (t.joinable()) t.join();
        }
    } join_other{other};
    f.products =
        c.query(db::named(c,
                          u"SELECT DISTINCT p.name, p.{number}, p.unit FROM stock_part p WHERE p.company = ? AND "
                          "p.{number} IN (SELECT g.part FROM tolid_generate g WHERE g.company = ?) ORDER BY p.name"),
                {company, company});
    // Every final voucher counts; each detail account of a person shows its balance on one side.
    f.person_balances = c.query(
        db::named(c,
                  u"SELECT CAST(CASE WHEN SUM(r.credit) > SUM(r.debit) THEN SUM(r.credit) - SUM(r.debit) ELSE 0 END AS "
                  u"bigint) "
                  "AS mandeh_credit, CAST(CASE WHEN SUM(r.debit) > SUM(r.credit) THEN SUM(r.debit) - SUM(r.credit) "
                  "ELSE 0 END "
                  "AS bigint) AS mandeh_debit, CAST(SUM(r.credit) AS bigint) AS credit, CAST(SUM(r.debit) AS bigint) "
                  "AS debit, "
                  "h.name, h.{number}, 5 AS level_hasab "
                  "FROM hasab_sanad s JOIN hasab_sanad_radif r ON r.company = s.company AND r.serial = s.serial JOIN "
                  "hasab_hasab h ON h.company = r.company AND h.number5 = r.number5 AND h.level_hasab = 5 WHERE "
                  "s.company = ? "
                  "AND s.{final} = '1' AND COALESCE(TRIM(h.person), '') NOT IN ('', '0') GROUP BY h.{number}, h.name "
                  "ORDER BY h.{number}"),
        {company});
    f.cheques_receivable = cheques(c, company, true);
    f.cheques_payable = cheques(c, company, false);
    const payroll_sums all = payroll(c, company, 0);
    const core::money values[] = {core::money::from_rials(all.count_person), all.khales, all.maliat, all.bimeh30,
                                  all.bimeh23, all.sum_add_work, all.sum_adding};
    for (size_t i = 0; i < payroll_texts().size(); ++i) f.payroll.push_back({values[i], payroll_texts()[i]});
    for (int m = 1; m <= 12; ++m) f.payroll_months[size_t(m - 1)] = payroll(c, company, m);
    f.last_sales = last_invoices(c, company, 1);
    f.last_purchases = last_invoices(c, company, 2);

    // Each account's opening balance, receipts (cash and collected cheques) less payments (cash and
    // cashed cheques) of final, not cancelled documents up to the date.
    const account_balance_reader& account_balance = balance_reader();
    const db::row_set accounts =
        account_balance
            ? c.query(n("SELECT serial, bank, shoab, num_hasab FROM nagad_bank WHERE company = ? ORDER BY serial"),
                      {company})
            : db::row_set();
    core::money total;
    for (int i = 0; i < accounts.record_count(); ++i) {
        const core::money balance = account_balance(c, company, accounts.value_at(i, 0).toLongLong(), date);
        total += balance;
        f.cash.push_back({balance, QStringList{accounts.value_at(i, 1).toString().trimmed(),
                                               accounts.value_at(i, 2).toString().trimmed(),
                                               accounts.value_at(i, 3).toString().trimmed()}
                                       .join(QLatin1Char(','))});
    }
    if (accounts.record_count() > 0) {
        f.cash.push_back({core::money(), QString()});
        f.cash.push_back({total, n("جمع کل")});
    }
    // The debtors with cheques not yet cashed; the next fiscal year's returns and settlements of
    // their invoices join when that year's database exists, as for the creditors.
    f.debtors = debtors_list(c, company, {date, true});
    if (next) f.debtors = debtors_with_next_year(f.debtors, c, *next, company, date, true);
    if (other.joinable()) {
        other.join();
        if (beside_failed) std::rethrow_exception(beside_failed);
    } else {
        beside = read_totals_and_creditors(c, company, date, next);
    }
    std::tie(f.sale_final, f.sale) = beside.totals[0];
    std::tie(f.sale_return_final, f.sale_return) = beside.totals[1];
    std::tie(f.kharid_final, f.kharid) = beside.totals[2];
    std::tie(f.kharid_return_final, f.kharid_return) = beside.totals[3];
    f.creditors = std::move(beside.creditors);
    return f;
}

void set_account_balance_reader(account_balance_reader reader) {
    balance_reader() = std::move(reader);
}

}  // namespace accounting
