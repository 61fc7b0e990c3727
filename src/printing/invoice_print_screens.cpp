/*
 * Connects the invoice screen with the printed layouts. `register_invoice_prints` ties every
 * layout name to `show_invoice_layout` and every variant chooser to a line counter, and has to run
 * before those names can be used. A print then copies the screen into an `invoice_print_data`,
 * asks about overflow, renders the layout, moves the grids' current rows and opens a preview. The
 * preview works on the rendered document, not on the live screen.
 */
#include "printing/invoice_print_screens.h"

#include <QMdiArea>
#include <algorithm>
#include <QMdiSubWindow>

#include "library/error_handler.h"
#include "library/user_prompts.h"
#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "printing/invoice_layouts.h"
#include "printing/invoice_serial_print.h"
#include "printing/sale_variant_chooser.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_writing.h"
#include "sales/sale_shown_documents.h"

namespace printing {

// Takes what the screen shows rather than the stored invoice, with `saved` as the reference for
// the taxes. The fields for pro-formas (`terms`, `request`, `serial_text`) keep their defaults
// here.
invoice_print_data invoice_data_from_screen(QWidget& screen, sales::shown_invoice& shown, db::connection& c,
                                            int company) {
    invoice_print_data d;
    d.invoice = shown.read_invoice();
    const sales::sale_invoice& saved = shown.loaded();
    const sales::invoice_totals& t = shown.totals();
    // Each line's tax: as stored while the invoice is as stored, else as the save will write it.
    d.invoice.sum_amount = t.sum_amount;
    // The rates come from the additions as the screen holds them, so an edited addition counts
    // before it is saved. The last argument is true only when the rounding setting is 1.
    sales::taxes_for_print(d.invoice, saved, sales::invoice_tax_rates(c, company, d.invoice.additions),
                           shown.settings().sale.rounding == 1);
    // The stored tax id fills in only when the screen's copy has none.
    if (d.invoice.taxid.isEmpty()) d.invoice.taxid = saved.taxid;
    d.blank_additions = blank_addition_positions(screen);
    d.sum_amount = t.sum_amount;
    d.sum_takhfif = t.sum_takhfif;
    d.sum_final = t.sum_final;
    d.sum_sayer = t.sum_sayer;
    return d;
}

// The result tells only whether `screen` is an invoice screen; null gives false. It is true even
// when nothing was printed, as when there is no connection or the user declined.
bool show_invoice_layout(const QString& layout, QWidget* screen) {
    auto* invoice = dynamic_cast<sales::shown_invoice*>(screen);
    if (!invoice) return false;
    run_guarded(layout, [&] {
        session_state& s = current_session();
        if (!s.conn) return;
        const invoice_print_data data = invoice_data_from_screen(*screen, *invoice, *s.conn, s.company);
        // A layout that cannot hold every line or addition prints only when the user agrees.
        const QString warning = invoice_overflow_warning(layout, data);
        // Declining leaves before rendering, so the grids keep their current rows.
        if (!warning.isEmpty() && !active_prompts().yes_no(screen, warning)) return;
        invoice_print_queries queries(*s.conn, s.company);
        rendered_invoice r = render_invoice_layout(layout, {data, queries, s});
        if (!r.message.isEmpty()) active_prompts().notice(screen, r.message);
        // The export proposes the form's title and the invoice's number, not the layout's name.
        const QString title = r.document.title.trimmed().isEmpty() ? QStringLiteral("فاکتور فروش") : r.document.title.trimmed();
        // An invoice without a printed number is exported under its serial.
        const QString number = data.invoice.factor.trimmed().isEmpty() ? QString::number(data.invoice.serial)
                                                                       : data.invoice.factor.trimmed();
        leave_grids_as_printed(screen, layout);
        // The document is moved into the preview here, so its title has to be read before this
        // line.
        auto* preview = new report::report_preview(std::move(r.document));
        preview->setObjectName(layout);
        preview->set_export_name(title + QLatin1Char(' ') + number);
        // The preview is created without a parent; this attribute makes Qt delete it once it is
        // closed.
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
    return true;
}

// Sets the current row of the lines and additions grids to where the layout's declaration says a
// print leaves them. An unknown layout has no row limit and uses the default rest.
void leave_grids_as_printed(QWidget* screen, const QString& layout) {
    if (!screen) return;
    // The declarations must be registered before the look-up below can find them.
    register_invoice_layouts();
    const invoice_layout_decl* decl = find_invoice_layout(layout);
    const invoice_layout_decl::print_rest rest = decl ? decl->rest : invoice_layout_decl::print_rest{};
    // The declared rest row comes first, then the layout's line capacity; 0 means no limit.
    const int row_limit = rest.line_row > 0 ? rest.line_row : decl ? decl->line_capacity : 0;
    bool additions_to_first = true;
    // The lines the screen holds, less a trailing empty row.
    if (auto* lines = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))) {
        int rows = lines->row_count();
        const int part = lines->column_index(QStringLiteral("part"));
        // Only one empty row at the end is left out; empty rows further up still count as lines.
        if (rows > 0 && part >= 0 && lines->text(rows - 1, QStringLiteral("part")).trimmed().isEmpty()) --rows;
        const bool short_document = row_limit > 0 && rows <= row_limit;
        bool to_first = rest.short_goes_first && short_document;
        // With `set_page` the lines go to the first row only when they all fit, and the additions
        // grid stays untouched while lines remain for a later page.
        if (rest.set_page) {
            to_first = short_document;  // the document ends on this page
            additions_to_first = short_document;
        }
        // `last` counts from 1. With a limit of 10, 14 rows give 10 and select row index 9; 7 rows
        // give 7, or 1 when going to the first. An empty grid gives 0 and is left alone.
        const int last = to_first ? std::min(rows, 1) : row_limit > 0 ? std::min(rows, row_limit) : rows;
        if (last > 0) {
            // Keeps the user's column and falls back to the first one when none is current.
            const QString column = lines->current_column().isEmpty() ? lines->column_name(0) : lines->current_column();
            lines->set_current(last - 1, column);
        }
    }
    if (!additions_to_first) return;
    if (auto* additions = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3")); additions && additions->row_count() > 0) {
        const QString column = additions->current_column().isEmpty() ? additions->column_name(0) : additions->current_column();
        additions->set_current(0, column);
    }
}

namespace {

bool shows_invoice(QWidget* w) {
    return dynamic_cast<sales::shown_invoice*>(w) != nullptr;
}

// The first widget below `root` that shows an invoice, looked for as findChild looks: the
// children first, then the children's children.
QWidget* find_invoice_screen(const QObject* root) {
    // Checks all direct children before going deeper, so a screen at this level wins over one
    // nested in an earlier sibling. `root` itself is not tested.
    for (QObject* child : root->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && shows_invoice(w)) return w;
    for (QObject* child : root->children())
        if (QWidget* w = find_invoice_screen(child)) return w;
    return nullptr;
}

// The line count of the invoice screen a chooser serves: the active one, else any open one.
int invoice_line_rows(QWidget* parent) {
    QWidget* screen = nullptr;
    if (QMdiArea* area = mdi_area(); area && area->activeSubWindow())
        if (shows_invoice(area->activeSubWindow()->widget())) screen = area->activeSubWindow()->widget();
    // Runs only when the active window shows no invoice; the chooser's parent is searched last.
    if (!screen && mdi_area()) screen = find_invoice_screen(mdi_area());
    if (!screen && parent) screen = find_invoice_screen(parent);
    // With 0 lines `plan_invoice_print` returns an empty plan.
    if (!screen) return 0;
    auto* grid = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    if (!grid) return 0;
    // The rows with an item: the row a new line is typed into is no line of the invoice.
    const QString part = QStringLiteral("part");
    // Without an item column the rows cannot be tested one by one, so the grid's own count is
    // used.
    if (grid->column_index(part) < 0) return grid->held_row_count();
    int n = 0;
    // Counts filled rows wherever they stand: items "A", "" and "B" give 2, while
    // `leave_grids_as_printed` would count 3.
    for (int row = 0; row < grid->row_count(); ++row)
        if (!grid->text(row, part).trimmed().isEmpty()) ++n;
    return n;
}

}  // namespace

void register_invoice_prints() {
    // Must come before the loop below, which reads the registered names.
    register_invoice_layouts();
    register_serial_invoice_print();
    for (const QString& layout : invoice_layout_names())
        print_layouts::add(layout, [layout](QWidget* screen) { show_invoice_layout(layout, screen); });
    for (const sale_variant_chooser::variant& c : sale_variant_chooser::all())
        screen_registry::add(c.name, [c](QWidget* parent) {
            // The line count is passed as a function, so it is taken from the screen when the
            // chooser calls it, not at registration.
            return new sale_variant_chooser(c, [parent] { return invoice_line_rows(parent); }, parent);
        });
}

}  // namespace printing
