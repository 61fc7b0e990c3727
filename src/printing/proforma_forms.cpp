#include "printing/proforma_forms.h"

#include <QLabel>
#include <QLineEdit>
#include <mutex>

#include "library/error_handler.h"
#include "library/print_layouts.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_printing.h"
#include "platform/widgets/data_grid.h"
#include "printing/invoice_list_forms.h"
#include "printing/invoice_print_screens.h"
#include "printing/proforma_list_forms.h"
#include "printing/proforma_official_forms.h"
#include "sales/sale_proforma_serial_print.h"
#include "sales/sale_shown_documents.h"

namespace printing {

namespace {

QString s(const char* latin) {
    return QString::fromLatin1(latin);
}

const char* const form1_layouts[] = {"sale_sanad_pish1_REP", "sale_sanad_pish2_REP", "sale_sanad_pish3_REP",
                                     "sale_sanad_pish4_REP"};

QString screen_text(QWidget& screen, const char* name) {
    if (auto* box = screen.findChild<QLineEdit*>(s(name))) return box->text();
    if (auto* label = screen.findChild<QLabel*>(s(name))) return label->text();
    return {};
}

qint64 lines_total(const sales::sale_invoice& inv) {
    qint64 sum = 0;
    for (const sales::sale_invoice_line& l : inv.lines) sum += l.amount.rials();
    return sum;
}

void fill_proforma_header(report::report_run& r, const invoice_print_job& job) {
    const sales::sale_invoice& inv = job.data.invoice;
    set_text(r, s("mserial"), job.data.proforma_number());
    set_text(r, s("MDATE"), date_text(inv.date));
    set_text(r, s("MPERSON"), inv.person_name.trimmed());
    set_text(r, s("Mperson_SALE"), inv.person_sale_name.trimmed());
}

// The closing block of form 1: remarks, the first five additions and deductions with their sum,
// the final total and the sign-off lines. The first layout prints the screen's final total as
// shown; the others work it out as the lines' amounts less their discounts plus the additions.
void fill_proforma_closing(report::report_run& r, const invoice_print_job& job, bool screen_total) {
    const invoice_print_data& d = job.data;
    const QString remarks = d.invoice.attach.trimmed();
    if (remarks.isEmpty())
        hide(r, {s("Mattach")});
    else
        set_text(r, s("Mattach"), remarks);
    const qint64 added = fill_list_additions(r, job, 5);
    set_text(r, s("ADD_AMOUNT"), whole(added));
    set_text(r, s("SUM_AMOUNT"),
             screen_total ? whole(d.sum_final.rials()) : whole(list_payable(d, lines_total(d.invoice), added)));
    const auto rows = job.queries.sign_offs();
    for (int k = 1; k <= 3; ++k) {
        const bool has = k <= int(rows.size());
        set_text(r, s("ONVAN") + QString::number(k), has ? rows[k - 1].first : QString());
        set_text(r, s("PERSON") + QString::number(k), has ? rows[k - 1].second : QString());
    }
}

// Whether the screen's lines grid shows a column.
bool grid_shows(QWidget& screen, const QString& column) {
    auto* g = screen.findChild<widgets::data_grid*>(s("SSDBGrid1"));
    if (!g || g->column_index(column) < 0) return false;
    return g->column(column).visible && !g->isColumnHidden(g->column_index(column));
}

}  // namespace

QStringList proforma_serial_layouts(int form, bool expiry, bool dollar) {
    if (form == 1)
        return {s(!expiry && !dollar ? "sale_sanad_pish1_REP"
                  : expiry && dollar ? "sale_sanad_pish2_REP"
                  : expiry           ? "sale_sanad_pish3_REP"
                                     : "sale_sanad_pish4_REP")};
    if (form >= 2 && form <= 5) return {QStringLiteral("sale_sanad_pish_num%1_REP").arg(form)};
    if (form == 6) return {s("sale_sanad_pish_num6_rep")};
    if (form == 7) return {s("sale_sanad_pish_num8_REP"), s("sale_sanad_pish_num7_REP")};
    if (form == 9)
        return {s("sale_sanad_pish_num9_REP"), s("sale_sanad_pish_num10_REP"), s("sale_sanad_pish_num11_REP")};
    return {};
}

invoice_print_data proforma_data_from_screen(QWidget& screen, sales::shown_proforma& shown_screen) {
    invoice_print_data d;
    // What the screen shows, saved or not: the header, the lines grid with each line's share of
    // the discount-type deductions as the totals left it, and the additions grid.
    const sales::sale_proforma shown = shown_screen.read_proforma();
    d.invoice = shown.document;
    d.invoice.serial = 0;
    d.serial_text = screen_text(screen, "mserial").trimmed();
    const QString serial = QString(d.serial_text).remove(u',');
    if (!serial.isEmpty()) d.invoice.serial = serial.toLongLong();
    d.invoice.person_name = screen_text(screen, "Mperson");
    d.invoice.stock_name = screen_text(screen, "mstock");
    d.invoice.center_name = screen_text(screen, "mcenter");
    // The totals as the screen shows them; a blank caption reads as 0.
    d.sum_amount = core::money::parse(screen_text(screen, "sum_amount").trimmed())
                       .value_or(core::money::from_rials(lines_total(d.invoice)));
    d.sum_final = core::money::parse(screen_text(screen, "sum_final").trimmed()).value_or(core::money{});
    d.terms = shown.terms;
    d.request = shown.request;
    d.blank_additions = blank_addition_positions(screen);
    // The discount and additions totals the screen keeps: the lines' two discounts, and the net
    // of the additions and deductions.
    qint64 discounts = 0, additions = 0;
    for (const sales::sale_invoice_line& l : d.invoice.lines) discounts += l.takhfif.rials() + l.takhfif_s.rials();
    for (const sales::sale_invoice_addition& a : d.invoice.additions) additions += a.amount.rials();
    d.sum_takhfif = core::money::from_rials(discounts);
    d.sum_sayer = core::money::from_rials(additions);
    return d;
}

void register_proforma_forms() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* name : form1_layouts) {
            invoice_layout_decl f;
            f.layout = s(name);
            f.lines_as_records = true;
            f.start = fill_proforma_header;
            f.fetch = fill_list_line;
            const bool screen_total = f.layout == s("sale_sanad_pish1_REP");
            f.format = [screen_total](report::report_run& r, report::section& sec, const invoice_print_job& job) {
                if (sec.kind == report::section_kind::group_footer) fill_proforma_closing(r, job, screen_total);
            };
            f.logo = invoice_logo::company;
            f.title = QStringLiteral("پيش فاكتور فروش");
            f.addition_capacity = 5;
            add_invoice_layout(std::move(f));
        }
        register_proforma_list_forms();
        register_proforma_official_forms();
    });
}

QStringList proforma_layout_names() {
    register_proforma_forms();
    QStringList out;
    for (const QString& name : invoice_layout_names())
        if (name.startsWith(QStringLiteral("sale_sanad_pish"), Qt::CaseInsensitive)) out << name;
    return out;
}

bool show_proforma_layout(const QString& layout, QWidget* screen) {
    auto* proforma = dynamic_cast<sales::shown_proforma*>(screen);
    if (!proforma) return false;
    run_guarded(layout, [&] {
        session_state& st = current_session();
        if (!st.conn) return;
        const invoice_print_data data = proforma_data_from_screen(*screen, *proforma);
        // A layout that cannot hold every addition prints only when the user agrees.
        const QString warning = invoice_overflow_warning(layout, data);
        if (!warning.isEmpty() && !active_prompts().yes_no(screen, warning)) return;
        invoice_print_queries queries(*st.conn, st.company);
        rendered_invoice r = render_invoice_layout(layout, {data, queries, st});
        if (!r.message.isEmpty()) active_prompts().notice(screen, r.message);
        leave_grids_as_printed(screen, layout);
        auto* preview = new report::report_preview(std::move(r.document));
        preview->setObjectName(layout);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
    return true;
}

void register_proforma_prints() {
    register_invoice_layouts();
    register_proforma_forms();
    for (const QString& layout : proforma_layout_names())
        print_layouts::add(layout, [layout](QWidget* screen) { show_proforma_layout(layout, screen); });
    // The serial print: every layout of the form number, one after the other, straight to the
    // default printer.
    sales::serial_proforma_print().print = [](QWidget& screen, int form,
                                              const std::function<bool(const QString&)>& accept_overflow) {
        sales::direct_print_outcome out;
        session_state& st = current_session();
        if (!st.conn) return out;
        auto* shown = dynamic_cast<sales::shown_proforma*>(&screen);
        if (!shown) return out;
        const invoice_print_data data = proforma_data_from_screen(screen, *shown);
        const QStringList layouts =
            proforma_serial_layouts(form, grid_shows(screen, s("expire_date")), grid_shows(screen, s("dollar")));
        // A pro-forma that a layout cannot hold whole prints only when the user agrees.
        for (const QString& layout : layouts) {
            const QString warning = invoice_overflow_warning(layout, data);
            if (!warning.isEmpty() && !(accept_overflow && accept_overflow(warning))) return out;
        }
        invoice_print_queries queries(*st.conn, st.company);
        report::report_document document;
        for (const QString& layout : layouts) {
            if (!find_invoice_layout(layout)) {
                out.missing << layout;
                continue;
            }
            rendered_invoice r = render_invoice_layout(layout, {data, queries, st});
            if (!r.message.isEmpty()) out.messages << r.message;
            if (document.name.isEmpty()) {
                document.name = r.document.name;
                document.title = r.document.title;
            }
            for (report::report_page& page : r.document.pages) document.pages.push_back(std::move(page));
        }
        if (!document.pages.empty()) report::print_document(document, QString(), &out.error);
        return out;
    };
}

}  // namespace printing
