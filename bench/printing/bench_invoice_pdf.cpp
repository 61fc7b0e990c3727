// Writing printed sales invoices as PDF: 1,000 invoices of 10 lines on the official form 25
// (rendered beforehand, through the whole print: look-ups, set-up, fill procedure, pages), then
// written by the PDF writer as one file of every invoice, and as one file per invoice; beside
// them the same pages through the toolkit's PDF writer (QPdfWriter with the preview's painter),
// which the program used before. Prints pages per second, invoices per second and bytes per page
// of each. The number of invoices may be given as BENCH_INVOICES. Goal: the PDF writer at least as
// fast as the toolkit's, with files no larger (earlier figures of the toolkit's writer, whole print
// included: 229 invoices/s into one file, 83/s as separate files).

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "bench_support.h"
#include "invoice_bench_data.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/page_painter.h"
#include "platform/report/paper_sizes.h"
#include "platform/report/report_exports.h"
#include "printing/invoice_printer.h"
#include "schema/schema_sequence.h"
#include "trade_data.h"

namespace {

const int invoice_count = qEnvironmentVariableIsSet("BENCH_INVOICES") ? qEnvironmentVariableIntValue("BENCH_INVOICES")
                                                                      : bench::size(1000, 20);
constexpr int lines_per_invoice = 10;

// The toolkit's PDF writer as the program drove it before: the preview's painter on a QPdfWriter
// whose device unit is one twip, every page at its own paper size.
bool toolkit_pdf(const report::report_document& doc, QIODevice& out) {
    auto layout_of = [](const report::report_page& page) {
        QPageSize size(page.size / report::twips_per_point, QPageSize::Point, QString(), QPageSize::ExactMatch);
        return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    };
    QPdfWriter w(&out);
    w.setResolution(int(report::twips_per_inch));
    w.setTitle(doc.title.isEmpty() ? doc.name : doc.title);
    w.setCreator(QStringLiteral("zavlin"));
    w.setPageLayout(layout_of(doc.pages.front()));
    QPainter p;
    if (!p.begin(&w)) return false;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            w.setPageLayout(layout_of(doc.pages[i]));
            w.newPage();
        }
        report::paint_page(p, doc.pages[i]);
    }
    return p.end();
}

bool our_pdf(const report::report_document& doc, const QString& path) {
    return report::export_pdf(doc, path);
}

bool their_pdf(const report::report_document& doc, const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && toolkit_pdf(doc, f);
}

struct figures {
    double pages_per_s = 0;
    double invoices_per_s = 0;
    double bytes_per_page = 0;
};

using writer = std::function<bool(const report::report_document&, const QString&)>;

// One writing of the invoices: every invoice into one file, or each into a file of its own.
struct pass {
    double seconds = 0;
    qint64 bytes = 0, pages = 0;
};

pass one_file(const report::report_document& all, const writer& write, const QString& path) {
    QElapsedTimer t;
    t.start();
    if (!write(all, path)) throw std::runtime_error("PDF not written");
    return {t.nsecsElapsed() / 1e9, QFile(path).size(), qint64(all.pages.size())};
}

pass separate_files(const std::vector<report::report_document>& invoices, const writer& write, const QString& folder) {
    pass p;
    QElapsedTimer t;
    t.start();
    for (size_t i = 0; i < invoices.size(); ++i) {
        if (!write(invoices[i], folder + QStringLiteral("/invoice%1.pdf").arg(i)))
            throw std::runtime_error("PDF not written");
        p.pages += qint64(invoices[i].pages.size());
    }
    p.seconds = t.nsecsElapsed() / 1e9;
    for (size_t i = 0; i < invoices.size(); ++i)
        p.bytes += QFile(folder + QStringLiteral("/invoice%1.pdf").arg(i)).size();
    return p;
}

constexpr int rounds = 3;

// The two writers take turns, round by round, so that a change in the machine's load meets both
// alike; each keeps its best round. Every round prints invoices of its own, so that what the
// writer keeps of the texts it has already set helps only as much as it does in a day's work.
std::pair<figures, figures> compare(const std::function<pass(const writer&, int round)>& run, qsizetype invoices) {
    pass best[2];
    for (int round = 0; round < rounds; ++round)
        for (int w = 0; w < 2; ++w) {
            const pass p = run(w == 0 ? writer(our_pdf) : writer(their_pdf), round);
            if (round == 0 || p.seconds < best[w].seconds) best[w] = p;
        }
    auto to_figures = [&](const pass& p) {
        return figures{double(p.pages) / p.seconds, double(invoices) / p.seconds, double(p.bytes) / double(p.pages)};
    };
    return {to_figures(best[0]), to_figures(best[1])};
}

// The writer's figures with the toolkit's as their goals: at least as fast, no larger.
void print(const std::string& prefix, const figures& f, const figures* toolkit = nullptr) {
    bench::print(prefix + "_pages_per_s", f.pages_per_s, "",
                 toolkit ? bench::at_least(toolkit->pages_per_s) : bench::goal{});
    bench::print(prefix + "_invoices_per_s", f.invoices_per_s);
    bench::print(prefix + "_bytes_per_page", f.bytes_per_page, "bytes",
                 toolkit ? bench::at_most(toolkit->bytes_per_page) : bench::goal{});
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        std::vector<std::vector<report::report_document>> invoices(rounds);
        const db::connection_params p = bench::fresh_database(db::backend::sqlite, dir.path());
        {
            auto conn = db::connection::open(p);
            db::connection& c = *conn;
            schema::run_sequence(c, schema::caller::rebuild);
            const bench::trade_catalogue cat = bench::fill_trade_data(c, {});
            session_state& s = current_session();
            s.conn = &c;
            s.company = cat.company;
            s.fiscal_year = 1403;
            s.layout_print_folder.clear();
            for (int i = 0; i < invoice_count * rounds; ++i) {
                const printing::invoice_print_data d =
                    bench::print_data(bench::make_invoice(cat, i, lines_per_invoice,
                                                          bench::spread_date(i % invoice_count, invoice_count)),
                                      i + 1, cat.vat_percent);
                printing::invoice_print_queries q(c, cat.company);
                invoices[size_t(i / invoice_count)].push_back(
                    printing::render_invoice_form(25, 0, printing::print_mode::direct, {d, q, s}).document);
            }
            s.conn = nullptr;
        }
        bench::drop_database(p);

        const QString one = dir.filePath(QStringLiteral("all.pdf"));
        const QString folder = dir.path();
        // A tenth of the invoices as separate files, as a clerk sends them one by one.
        const qsizetype some = std::max<qsizetype>(1, invoice_count / 10);
        std::vector<report::report_document> all(rounds);
        for (int r = 0; r < rounds; ++r) {
            all[size_t(r)] = invoices[size_t(r)].front();
            all[size_t(r)].pages.clear();
            for (const auto& d : invoices[size_t(r)])
                all[size_t(r)].pages.insert(all[size_t(r)].pages.end(), d.pages.begin(), d.pages.end());
        }
        const auto [ours_one, theirs_one] =
            compare([&](const writer& w, int r) { return one_file(all[size_t(r)], w, one); }, invoice_count);
        const auto [ours_each, theirs_each] = compare(
            [&](const writer& w, int r) {
                const auto& mine = invoices[size_t(r)];
                return separate_files({mine.begin(), mine.begin() + some}, w, folder);
            },
            some);
        print("one_file", ours_one, &theirs_one);
        print("toolkit_one_file", theirs_one);
        print("separate_files", ours_each, &theirs_each);
        print("toolkit_separate_files", theirs_each);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
