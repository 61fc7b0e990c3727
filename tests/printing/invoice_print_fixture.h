#pragma once

// A company to print invoices for: seller row, a natural and a legal buyer with telephones, items
// with units, sign-off lines; and invoices made in memory with known amounts.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "../support/test_db.h"
#include "platform/report/recording_target.h"
#include "printing/invoice_print_data.h"

namespace db {
class connection;
}

namespace print_test {

void prepare_company(db::connection& c, int company = 1);
// The session the layouts read: company 1, its report lines, default print settings, no
// connection (the print settings stay at their defaults), no layout folder.
void prepare_session();

// An invoice of `lines` lines of item P<i % 3>: quantity i, unit price 1000 × i, amount
// quantity × price, discount 100 on even lines, share of the invoice discounts 10 on lines
// divisible by 3, tax 9 percent of amount − discount; buyer 1001; totals worked out.
printing::invoice_print_data sample_invoice(int lines);

// A rendered layout as the recording target saw it: texts found by control name, on a page
// (1-based) or on any page (0).
struct printed {
    std::vector<report::recorded_item> items;
    int pages = 0;
    QSizeF paper;  // twips, as oriented

    const report::recorded_item* find(int page, const QString& name) const;
    QString text(int page, const QString& name) const;
    bool shown(int page, const QString& name) const { return find(page, name) != nullptr; }
    // The texts of every item of that name, in the order drawn (the rows of a list).
    std::vector<QString> texts(const QString& name) const;
    QString dump() const;
    // The items that stick out of the paper, described; empty when every item lies on it.
    QString outside_paper() const;
};

// Share of pixels whose colour differs by more than a quarter of the range in any channel; the
// rendered pages are compared with the kept pictures by it, with a tolerance.
double differing_share(const QImage& a, const QImage& b);
// Where an item of the first page lies; a framed cell's place is its frame's. Null when absent.
QRectF place(const printed& p, const QString& name);

// Both back-ends, with the company of prepare_company and the session of prepare_session.
class invoice_print_case : public test_db::backend_test {
protected:
    void SetUp() override;
    printed render(const QString& layout, const printing::invoice_print_data& d);
    printed render_form(int form, const printing::invoice_print_data& d, int variant = 0);
};

}  // namespace print_test
