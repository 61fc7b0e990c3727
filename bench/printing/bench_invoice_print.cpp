// Printing sales invoices on the official form 25 to PDF: 1,000 invoices of 10 lines of a company
// with 10,000 items and 10,000 persons, each through the whole print (the seller, buyer and unit
// look-ups, the layout's set-up and fill procedure, the engine's pages), as one serial print into
// one PDF file; then a tenth of them again, each into a PDF file of its own. SQLite, and
// PostgreSQL where the test cluster runs (figures prefixed "pg_"). The number of invoices may be
// given as BENCH_INVOICES. Goal: invoices_per_s >= 50.

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/report_exports.h"
#include "printing/invoice_printer.h"
#include "schema/schema_sequence.h"
#include "invoice_bench_data.h"
#include "trade_data.h"

namespace {

const int invoice_count = qEnvironmentVariableIsSet("BENCH_INVOICES") ? qEnvironmentVariableIntValue("BENCH_INVOICES") : bench::size(1000, 20);
constexpr int lines_per_invoice = 10;

struct figures {
    double invoices_per_s = 0;       // one serial print of all invoices into one PDF file
    double render_ms = 0;            // per invoice: look-ups, set-up, fill procedure, pages
    double separate_files_per_s = 0;  // each invoice into a PDF file of its own
    int pages = 0;
};

figures run(db::backend kind, const QString& folder) {
    figures f;
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        const bench::trade_catalogue cat = bench::fill_trade_data(c, {});
        std::vector<printing::invoice_print_data> invoices;
        invoices.reserve(size_t(invoice_count));
        for (int i = 0; i < invoice_count; ++i)
            invoices.push_back(bench::print_data(
                bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, invoice_count)), i + 1,
                cat.vat_percent));

        session_state& s = current_session();
        s.conn = &c;
        s.company = cat.company;
        s.fiscal_year = 1403;
        s.layout_print_folder.clear();
        const QString out = folder + QStringLiteral("/pdf");
        QDir().mkpath(out);
        auto render = [&](int i) {
            printing::invoice_print_queries q(c, cat.company);
            return printing::render_invoice_form(25, 0, printing::print_mode::direct, {invoices[size_t(i)], q, s});
        };

        // The serial print: every invoice in turn, all pages into one PDF file.
        QElapsedTimer t;
        t.start();
        qint64 render_ns = 0;
        report::report_document all;
        for (int i = 0; i < invoice_count; ++i) {
            QElapsedTimer r;
            r.start();
            printing::invoice_print_result one = render(i);
            render_ns += r.nsecsElapsed();
            if (all.name.isEmpty()) all.name = one.document.name;
            for (report::report_page& page : one.document.pages) all.pages.push_back(std::move(page));
        }
        f.pages = int(all.pages.size());
        QString error;
        if (!report::export_pdf(all, out + QStringLiteral("/serial.pdf"), &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        f.invoices_per_s = invoice_count / (t.nsecsElapsed() / 1e9);
        f.render_ms = render_ns / 1e6 / invoice_count;

        // Each invoice into a file of its own (a tenth of them).
        const int separate = std::max(1, invoice_count / 10);
        t.start();
        for (int i = 0; i < separate; ++i)
            if (!report::export_pdf(render(i).document, out + QStringLiteral("/invoice%1.pdf").arg(i), &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                break;
            }
        f.separate_files_per_s = separate / (t.nsecsElapsed() / 1e9);
        s.conn = nullptr;
    }
    bench::drop_database(p);
    return f;
}

void print(const char* prefix, const figures& f) {
    const std::string pre(prefix);
    bench::print((pre + "invoices_per_s").c_str(), f.invoices_per_s);
    bench::print((pre + "render_ms_per_invoice").c_str(), f.render_ms, "ms");
    bench::print((pre + "separate_pdf_files_invoices_per_s").c_str(), f.separate_files_per_s);
    bench::print((pre + "pages").c_str(), f.pages);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        print("", run(db::backend::sqlite, dir.path()));
        if (bench::postgres_available()) print("pg_", run(db::backend::postgres, dir.path()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
