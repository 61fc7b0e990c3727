// The services', service requests' and marketing reports over one year, as their screens run them
// when they open with their default filter: at 100,000 invoices (ZAVLIN_BENCH_INVOICES; every
// count but the targets' grows with it) 30,000 service sheets with 150,000 lines (three
// serviced units and two parts used each), 30,000 service requests of two units each, 30,000
// periodic-service dates (2,500 plans of a date a month), 30,000 marketing contacts of 50
// marketers in chains of three (each contact but the last of a chain followed up on its planned
// day), and the year's sales the marketing and target reports count: 100,000 final invoices of 5
// lines with their agents, 10,000 pro-formas and 10,000 customer requests, over 10,000 items and
// 10,000 persons, with the company's yearly, seventh month's and second season's sales targets
// and fees of 2,000 items and an agent's yearly ones of 500. One figure per read, `<screen>_ms`,
// the best of three runs. SQLite, and PostgreSQL where the test cluster runs (figures prefixed
// "pg_"). The follow-ups not done are timed also with the late box ticked and with no dates.
// Goal: every figure <= 500 ms, at a million invoices 1,000 ms on PostgreSQL and 2,000 ms on
// SQLite; at most 500 MB held by any read. Reads named as arguments run alone
// (bench_service_reports sale_book_pas sale_bazar_tahlil).

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/db/row_batch.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "report_timing.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"
#include "sales/services/service_book_queries.h"
#include "salesmgmt/marketing_store.h"
#include "salesmgmt/price_report_queries.h"
#include "salesmgmt/target_store.h"
#include "trade_data.h"

namespace {

const int invoice_count = bench::per_year(100000, 300);
constexpr int lines_per_invoice = 5;
const int sheet_count = bench::per_year(30000, 120);
const int request_count = bench::per_year(30000, 120);
const int plan_count = bench::per_year(2500, 10);  // twelve dates each
const int contact_count = bench::per_year(30000, 150);
const int proforma_count = bench::per_year(10000, 40);
const int customer_request_count = bench::per_year(10000, 40);
const int company_targets = bench::size(2000, 50);
const int agent_targets = bench::size(500, 20);
constexpr int agents = 50;
constexpr int technicians = 20;
const QString year_from = QStringLiteral("1403/01/01");
const QString year_to = QStringLiteral("1403/12/29");

const QStringList service_kinds = {QStringLiteral("تعمير"), QStringLiteral("نصب"), QStringLiteral("سرويس دوره اي"),
                                   QStringLiteral("تعويض")};
const QStringList service_modes = {QStringLiteral("ماهيانه"), QStringLiteral("فصلي")};
const QStringList results = {QStringLiteral("موفق"), QStringLiteral("ناموفق"), QStringLiteral("پيگيري"),
                             QStringLiteral("عدم پاسخ"), QStringLiteral("مراجعه حضوري")};
const QStringList guarantees = {QStringLiteral("دارد"), QStringLiteral("ندارد")};

// Rows of one table through the connection's bulk path.
class rows_of {
public:
    rows_of(db::connection& c, const QString& table, const QStringList& columns)
        : batch_(c, QStringLiteral("INSERT INTO %1 (%2)").arg(c.sql().quote(table), c.sql().quote_list(columns)),
                 QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                     QLatin1Char(')')) {}
    void add(const db::binds& row) { batch_.add(row); }
    void finish() { batch_.flush(); }

private:
    db::row_batch batch_;
};

QStringList cols(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) out << QString::fromLatin1(n);
    return out;
}

QString day_date(int day) {
    return bench::spread_date(std::clamp(day, 0, 364), 365);
}

// The agents: the first persons of the catalogue.
QString agent(const bench::trade_catalogue& cat, int k) {
    return cat.persons[size_t(k % agents)].serial;
}

void write_lists(db::connection& c, int company) {
    rows_of l(c, QStringLiteral("list_group"), cols({"radif", "explain", "code", "company", "number"}));
    const std::pair<int, QStringList> lists[] = {{masterdata::coded_list_kind::marketing_results, results},
                                                 {masterdata::coded_list_kind::service_kinds, service_kinds},
                                                 {masterdata::coded_list_kind::service_modes, service_modes}};
    for (const auto& [code, texts] : lists)
        for (int i = 0; i < texts.size(); ++i)
            l.add({QString::number(i + 1), texts[i], code, company, QString::number(i + 1)});
    l.finish();
}

void write_agents(db::connection& c, const bench::trade_catalogue& cat) {
    rows_of v(c, QStringLiteral("sale_visitor"), cols({"person", "company", "no_sanad"}));
    rows_of g(c, QStringLiteral("file_collection"),
              cols({"serial", "name", "person", "no_person", "radif", "company"}));
    for (int k = 0; k < agents; ++k) {
        v.add({agent(cat, k), cat.company, 1});
        g.add({k / 10 + 1, QStringLiteral("مدير %1").arg(k / 10 + 1), agent(cat, k), 0, k + 1, cat.company});
    }
    v.finish();
    g.finish();
    rows_of t(c, QStringLiteral("sale_pas_person"), cols({"person", "person_name", "company"}));
    for (int k = 0; k < technicians; ++k)
        t.add({QString::number(k + 1), QStringLiteral("سرويسكار %1").arg(k + 1), cat.company});
    t.finish();
}

QString buyer(const bench::trade_catalogue& cat, qint64 i) {
    return cat.persons[size_t(agents + i % qint64(cat.persons.size() - agents))].serial;
}
QString item(const bench::trade_catalogue& cat, qint64 i) {
    return cat.items[size_t(i % qint64(cat.items.size()))].number;
}

void write_sheets(db::connection& c, const bench::trade_catalogue& cat) {
    const int company = cat.company;
    db::transaction tr(c);
    {
        rows_of h(c, QStringLiteral("sale_pas_barg"),
                  cols({"serial", "date", "gharar", "service", "person", "projeh", "garanti", "khadamat", "sale",
                        "garanti_number", "darkhast", "company", "final", "final_final", "batel", "attach"}));
        rows_of r1(c, QStringLiteral("sale_pas_barg_radif1"),
                   cols({"serial", "serial_number", "khadamat", "garanti", "garanti_number", "part", "attach",
                         "company", "radif"}));
        rows_of r2(c, QStringLiteral("sale_pas_barg_radif2"),
                   cols({"serial", "part", "attach", "quantity", "company", "radif"}));
        for (int i = 0; i < sheet_count; ++i) {
            const qint64 s = i + 1;
            h.add({s, bench::spread_date(i, sheet_count), QStringLiteral(""),
                   QStringLiteral("سرويسكار %1").arg(i % technicians + 1), buyer(cat, i * 7), QStringLiteral(""),
                   guarantees[i % 2], service_kinds[i % service_kinds.size()], QString::number(i * 3 + 1),
                   QStringLiteral("G%1").arg(s, 7, 10, QLatin1Char('0')), s, company, 1, 0, i % 50 == 0 ? 1 : 0,
                   QStringLiteral("")});
            for (int k = 0; k < 3; ++k)
                r1.add({s, QStringLiteral("SN%1-%2").arg(s).arg(k), service_kinds[(i + k) % service_kinds.size()],
                        guarantees[(i + k) % 2], QStringLiteral(""), item(cat, i * 5 + k), QStringLiteral(""), company,
                        k + 1});
            for (int k = 0; k < 2; ++k)
                r2.add({s, item(cat, i * 11 + 3 + k), QStringLiteral(""), (i + k) % 4 + 1, company, k + 1});
        }
        h.finish();
        r1.finish();
        r2.finish();
    }
    tr.commit();
}

void write_requests(db::connection& c, const bench::trade_catalogue& cat) {
    const int company = cat.company;
    db::transaction tr(c);
    {
        rows_of h(c, QStringLiteral("sale_pas_request"),
                  cols({"serial", "date", "person", "tayid", "batel", "attach", "gharar", "company"}));
        rows_of r(
            c, QStringLiteral("sale_pas_request_radif"),
            cols({"serial", "serial_number", "khadamat", "garanti", "garanti_number", "part", "company", "radif"}));
        for (int i = 0; i < request_count; ++i) {
            const qint64 s = i + 1;
            h.add({s, bench::spread_date(i, request_count), buyer(cat, i * 13), 1, i % 40 == 0 ? 1 : 0,
                   QStringLiteral(""), QStringLiteral(""), company});
            for (int k = 0; k < 2; ++k)
                r.add({s, QStringLiteral("SN%1-%2").arg(s).arg(k), service_kinds[(i + k) % service_kinds.size()],
                       guarantees[(i + k) % 2], QStringLiteral("G%1").arg(s), item(cat, i * 3 + k), company, k + 1});
        }
        h.finish();
        r.finish();
        // The periodic plans: a service date in each month of the year.
        rows_of d(
            c, QStringLiteral("sale_pas_doreh"),
            cols({"serial", "date", "person", "attach", "company", "gharar", "khadamat", "doreh", "part", "radif"}));
        for (int p = 0; p < plan_count; ++p)
            for (int m = 0; m < 12; ++m)
                d.add({p + 1,
                       QStringLiteral("1403/%1/%2")
                           .arg(m + 1, 2, 10, QLatin1Char('0'))
                           .arg(p % 28 + 1, 2, 10, QLatin1Char('0')),
                       buyer(cat, p * 17), QStringLiteral(""), company, QStringLiteral(""),
                       service_kinds[p % service_kinds.size()], service_modes[p % 2], item(cat, p * 19), m + 1});
        d.finish();
    }
    tr.commit();
}

// The marketers' contacts: chains of three contacts of a marketer with a customer a week apart,
// each but the last followed up on its planned day; the last plans a contact that is not done.
void write_contacts(db::connection& c, const bench::trade_catalogue& cat) {
    const int company = cat.company;
    db::transaction tr(c);
    {
        rows_of m(c, QStringLiteral("monshi_rozaneh"),
                  cols({"date", "time", "company", "attach", "person", "person_name", "no_sanad", "result", "date_next",
                        "projeh", "center"}));
        const int chains = (contact_count + 2) / 3;
        for (int i = 0; i < contact_count; ++i) {
            const int chain = i % chains, step = i / chains;
            const int day = chain * 330 / std::max(1, chains) + step * 7;
            const bench::trade_person& p = cat.persons[size_t(agents + chain % int(cat.persons.size() - agents))];
            const QString next = step < 2 || chain % 3 != 0 ? day_date(day + 7) : QStringLiteral("    /  /  ");
            m.add(
                {day_date(day),
                 QStringLiteral("%1:%2").arg(8 + i % 10, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
                 company, QStringLiteral(""), agent(cat, chain), p.name + QLatin1Char(' ') + p.family, 5,
                 results[(chain + step) % results.size()], next, QStringLiteral(""), QStringLiteral("")});
        }
        m.finish();
        // The customers' purchase requests the marketers brought.
        rows_of r(c, QStringLiteral("sale_request"),
                  cols({"serial", "date", "person", "company", "final", "person_sale"}));
        for (int i = 0; i < customer_request_count; ++i)
            r.add({i + 1, bench::spread_date(i, customer_request_count), buyer(cat, i), company, 1, agent(cat, i)});
        r.finish();
    }
    tr.commit();
}

// The company's yearly targets and an agent's.
void write_targets(db::connection& c, const bench::trade_catalogue& cat) {
    db::transaction tr(c);
    {
        rows_of t(c, QStringLiteral("bojeh_stock"),
                  cols({"no_sanad", "company", "part", "center", "projeh", "quantity", "fee", "person", "collection",
                        "month", "fasl", "amount"}));
        for (int i = 0; i < company_targets; ++i) {
            const bench::trade_item& it = cat.items[size_t(i * 3 % int(cat.items.size()))];
            t.add({3, cat.company, it.number, QStringLiteral(""), QStringLiteral(""), 500, it.price, QStringLiteral(""),
                   QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), 500 * it.price});
        }
        // The same items' targets of the seventh month and of the second season.
        for (int i = 0; i < company_targets; ++i) {
            const bench::trade_item& it = cat.items[size_t(i * 3 % int(cat.items.size()))];
            t.add({3, cat.company, it.number, QStringLiteral(""), QStringLiteral(""), 40, it.price, QStringLiteral(""),
                   QStringLiteral(""), salesmgmt::target_months()[6], QStringLiteral(""), 40 * it.price});
            t.add({3, cat.company, it.number, QStringLiteral(""), QStringLiteral(""), 120, it.price, QStringLiteral(""),
                   QStringLiteral(""), QStringLiteral(""), salesmgmt::target_seasons()[1], 120 * it.price});
        }
        for (int i = 0; i < agent_targets; ++i) {
            const bench::trade_item& it = cat.items[size_t(i * 7 % int(cat.items.size()))];
            t.add({3, cat.company, it.number, QStringLiteral(""), QStringLiteral(""), 20, it.price, agent(cat, 0),
                   QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), 20 * it.price});
        }
        t.finish();
    }
    tr.commit();
}

bench::trade_catalogue fill(db::connection& c) {
    bench::trade_options o;
    o.opening_quantity = 0;
    const bench::trade_catalogue cat = bench::fill_trade_data(c, o);
    bench::stored_invoices stored;
    stored.net_total = true;
    // The invoices made and written in parts of the year, so that the year is never held whole.
    bench::load_without_indexes(c, {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif")}, [&] {
        constexpr int part = 100000;
        for (int from = 0; from < invoice_count; from += part) {
            std::vector<bench::trade_invoice> invoices;
            for (int i = from; i < std::min(invoice_count, from + part); ++i)
                invoices.push_back(bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, invoice_count)));
            stored.first_serial = from + 1;
            bench::insert_invoices(c, cat, invoices, stored);
        }
    });
    // Each invoice's agent, by its serial; the first invoices again as pro-formas.
    QString cases;
    db::binds b;
    for (int k = 0; k < agents; ++k) {
        cases += QStringLiteral(" WHEN %1 THEN ?").arg(k);
        b.push_back(agent(cat, k));
    }
    b.push_back(cat.company);
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date")), fin = d.quote(QStringLiteral("final"));
    {
        db::transaction tr(c);
        c.exec(QStringLiteral("UPDATE sale_book SET person_sale = CASE serial % %1%2 END WHERE company = ?")
                   .arg(agents)
                   .arg(cases),
               b);
        c.exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, factor, %1, stock, center, person, "
                              "%2, sum_amount, person_sale) SELECT company, 3, serial, factor, %1, stock, center, "
                              "person, 1, sum_amount, person_sale FROM sale_book WHERE company = ? AND no_sanad = 1 "
                              "AND serial <= ?")
                   .arg(date, fin),
               {cat.company, proforma_count});
        tr.commit();
    }
    const auto with_catalogue = [&cat](void (*write)(db::connection&, const bench::trade_catalogue&)) {
        return [write, &cat](db::connection& on) { write(on, cat); };
    };
    // The services, the marketing and the targets go in beside one another on PostgreSQL.
    bench::write_beside(c, {with_catalogue(write_sheets), with_catalogue(write_requests),
                            with_catalogue(write_contacts), [&cat](db::connection& on) {
                                db::transaction tr(on);
                                write_lists(on, cat.company);
                                write_agents(on, cat);
                                tr.commit();
                                write_targets(on, cat);
                            }});
    c.exec(QStringLiteral("ANALYZE"));
    return cat;
}

// The catalogue of a reused database: the one fill_trade_data wrote, made again from its options.
bench::trade_catalogue read_catalogue() {
    bench::trade_options o;
    o.opening_quantity = 0;
    return bench::make_trade_catalogue(o);
}

// The reads: a name and the read, which answers its row count.
bench::report_reads reads(db::connection& c, const bench::trade_catalogue& cat) {
    const int company = cat.company;
    bench::report_reads q;
    // The three service books open on the period of their documents (service_book_period), with
    // the company's period setting as the screens read it at their opening.
    const int date_report = reports::read_date_report(c, company, reports::report_side::sale);
    q.emplace_back("sale_book_pas", [&c, company, date_report] {
        const reports::report_period p =
            services::service_book_period(c, company, services::service_book_kind::sheets, date_report);
        services::service_book_filters f;
        f.date_from = p.from;
        f.date_to = p.to;
        const services::service_book_result r = services::service_book_rows(c, company, f);
        return r.sheets.record_count() + r.service_items.record_count() + r.used_items.record_count();
    });
    q.emplace_back("sale_book_pas_request", [&c, company, date_report] {
        const reports::report_period p =
            services::service_book_period(c, company, services::service_book_kind::requests, date_report);
        services::request_book_filters f;
        f.date_from = p.from;
        f.date_to = p.to;
        return services::request_book_rows(c, company, f).record_count();
    });
    q.emplace_back("sale_book_pas_doreh", [&c, company, date_report] {
        const reports::report_period p =
            services::service_book_period(c, company, services::service_book_kind::periodic, date_report);
        services::periodic_book_filters f;
        f.date_from = p.from;
        f.date_to = p.to;
        return services::periodic_book_rows(c, company, f).record_count();
    });
    // The list tabs of the three service documents, searched with no condition.
    q.emplace_back("sale_pas_barg_list",
                   [&c, company] { return services::sheet_search(c, company, {}).record_count(); });
    q.emplace_back("sale_pas_request_list",
                   [&c, company] { return services::request_search(c, company, {}).record_count(); });
    q.emplace_back("sale_pas_doreh_list",
                   [&c, company] { return services::plan_search(c, company, {}).record_count(); });
    // The marketing lists open on the contacts' dates: the book over all of them, the follow-ups
    // not done and the daily programme on the last day.
    for (const auto& [name, kind] : {std::pair{"sale_bazar_book", salesmgmt::marketing_list::book},
                                     std::pair{"sale_bazar_paygir", salesmgmt::marketing_list::paygir},
                                     std::pair{"sale_bazar_daily", salesmgmt::marketing_list::daily}})
        q.emplace_back(name, [&c, company, kind = kind] {
            const auto [first, last] = salesmgmt::marketing_date_range(c, company);
            salesmgmt::marketing_list_filters f;
            f.kind = kind;
            if (kind == salesmgmt::marketing_list::book) {
                f.date1 = first;
                f.date2 = last;
                f.date3 = f.date4 = QStringLiteral("    /  /  ");
            } else {
                f.date3 = f.date4 = last;
            }
            return salesmgmt::marketing_list_rows(c, company, f).record_count();
        });
    // The follow-ups not done with the late box ticked on the last day, and with no dates (every
    // contact of the year), the box clear and ticked.
    const struct {
        const char* name;
        bool dated, late;
    } paygir_variants[] = {{"sale_bazar_paygir_late", true, true},
                           {"sale_bazar_paygir_all", false, false},
                           {"sale_bazar_paygir_all_late", false, true}};
    for (const auto& v : paygir_variants)
        q.emplace_back(v.name, [&c, company, dated = v.dated, late = v.late] {
            salesmgmt::marketing_list_filters f;
            f.kind = salesmgmt::marketing_list::paygir;
            f.date3 = f.date4 =
                dated ? salesmgmt::marketing_date_range(c, company).second : QStringLiteral("    /  /  ");
            f.late = late;
            return salesmgmt::marketing_list_rows(c, company, f).record_count();
        });
    q.emplace_back("sale_bazar_tahlil", [&c, company] {
        const QStringList r = reports::coded_list(c, company, masterdata::coded_list_kind::marketing_results).mid(0, 5);
        const auto [first, last] = salesmgmt::marketing_date_range(c, company);
        return salesmgmt::marketer_performance(c, company, first, last, r).record_count();
    });
    q.emplace_back("sale_bazar_tahlil_month", [&c, company] {
        const QStringList r = reports::coded_list(c, company, masterdata::coded_list_kind::marketing_results).mid(0, 5);
        return salesmgmt::monthly_marketing(c, company, QString(), r).record_count();
    });
    // The target control's tabs: the company's and an agent's year up to its last day, and the
    // company's month and season.
    const QString first_agent = agent(cat, 0);
    q.emplace_back("sale_bojeh_part_year", [&c, company] {
        return salesmgmt::target_control(c, company, {}, salesmgmt::target_scope::company, {{}, year_to})
            .rows.record_count();
    });
    q.emplace_back("sale_bojeh_part_agent", [&c, company, first_agent] {
        salesmgmt::target_key k;
        k.person = first_agent;
        return salesmgmt::target_control(c, company, k, salesmgmt::target_scope::agent, {{}, year_to})
            .rows.record_count();
    });
    q.emplace_back("sale_bojeh_part_month", [&c, company] {
        salesmgmt::target_key k;
        k.month = salesmgmt::target_months()[6];
        return salesmgmt::target_control(c, company, k, salesmgmt::target_scope::company,
                                         salesmgmt::month_window(1403, k.month))
            .rows.record_count();
    });
    q.emplace_back("sale_bojeh_part_season", [&c, company] {
        salesmgmt::target_key k;
        k.fasl = salesmgmt::target_seasons()[1];
        return salesmgmt::target_control(c, company, k, salesmgmt::target_scope::company,
                                         salesmgmt::season_window(1403, k.fasl))
            .rows.record_count();
    });
    // The fee control over items with a yearly target fee.
    q.emplace_back("sale_bojeh_scale",
                   [&c, company] { return salesmgmt::fee_control_rows(c, company, {}).record_count(); });
    return q;
}

double run(db::backend kind, const QString& folder, const std::string& prefix, const std::vector<std::string>& only) {
    bench::trade_catalogue cat;
    return bench::run_on_database(
        kind, folder, prefix, [&](db::connection& c) { cat = fill(c); },
        [&](db::connection& c) { cat = read_catalogue(); },
        [&](db::connection& c) {
            bench::report_timing timing;
            timing.only = only;
            timing.runs = 3;
            return bench::time_report_reads(c, reads(c, cat), timing, prefix);
        });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::report_bench_main(argc, argv, "bench_service_reports", run);
}
