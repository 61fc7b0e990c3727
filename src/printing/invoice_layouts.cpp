/*
 * Keeps one table of layout declarations, looked up by name without regard to case, and prints
 * invoices through it. A render finds the declaration, loads the design, applies the stored
 * settings, builds records where the layout has them, and then lets the run call the declared fill
 * procedures through its start, fetch and format hooks. The capacities in the same table drive the
 * warning about lines and additions that do not fit. The remaining functions are number, date,
 * text and slot helpers for the fill procedures.
 */
#include "printing/invoice_layouts.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "library/amount_words.h"
#include "library/field_types.h"
#include "library/print_fill.h"
#include "library/report_layout_setup.h"
#include "library/report_setup_rules.h"
#include "library/session_state.h"
#include "platform/core/exact_total.h"
#include "platform/db/row_set.h"
#include "platform/report/layout_file.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/widgets/data_grid.h"

namespace printing {

namespace {

// Keys are lower-case names, so an access by name has to lower-case it first. The table is built
// on first use, whatever the order of initialisation.
QHash<QString, invoice_layout_decl>& declared() {
    static QHash<QString, invoice_layout_decl> d;
    return d;
}

// The lines as the list-style layouts' records, in the grid's order, numbers as exact decimal
// texts; each with the invoice's serial and its own line number, by which its stored row is found.
db::row_set line_records(const sales::sale_invoice& inv) {
    const QStringList columns = {QStringLiteral("part"),   QStringLiteral("part_name"), QStringLiteral("quantity"),
                                 QStringLiteral("fee"),    QStringLiteral("amount"),    QStringLiteral("carton"),
                                 QStringLiteral("takhfif"), QStringLiteral("description"), QStringLiteral("dish_serial"),
                                 QStringLiteral("takhfif_s"), QStringLiteral("expire_date"), QStringLiteral("dollar"),
                                 QStringLiteral("no_dollar"), QStringLiteral("dollar_convert"), QStringLiteral("dish"),
                                 QStringLiteral("serial"), QStringLiteral("radif")};
    std::vector<QVector<QVariant>> rows;
    rows.reserve(inv.lines.size());
    // Values are matched to the columns by position only, so a field added or moved here must be
    // added or moved in `columns` too.
    for (const sales::sale_invoice_line& l : inv.lines)
        rows.push_back({l.part, l.part_name, fields::decimal_text(l.quantity), fields::decimal_text(l.fee),
                        QString::number(l.amount.rials()), fields::decimal_text(l.carton),
                        QString::number(l.takhfif.rials()), l.description, l.dish_serial,
                        QString::number(l.takhfif_s.rials()), date_text(l.expire_date), fields::decimal_text(l.dollar),
                        l.no_dollar, QString::number(l.dollar_convert), l.dish, inv.serial, l.radif});
    return db::row_set(columns, rows);
}

void set_logo(report::report_run& r, const invoice_print_job& job, invoice_logo logo) {
    if (logo == invoice_logo::none) return;
    if (logo == invoice_logo::company) {
        fill_company_header(r, job.session);
        return;
    }
    // The official forms print the picture "factor.bmp" of the program folder, or none.
    fill_company_header(r, job.session);
    // Comes after the header so that its decision about Image1 stands: the picture when it loads,
    // otherwise a hidden control.
    show_program_picture(r, job, QStringLiteral("Image1"), QStringLiteral("factor.bmp"));
}

// The design of a layout: the user's copy in the print-layout folder (read at every print, so that
// an edit shows at once; the built-in design is written there when there is none), or without a
// folder the built-in design, parsed once.
report::loaded_layout load_design(const QString& name, const QString& folder) {
    if (!folder.isEmpty()) return report::load_layout(name, folder, true);
    // The cache keeps the parsed design and the caller gets a copy, which it changes and moves
    // from. Sharing the cached one would carry one print's settings into the next.
    static QHash<QString, report::layout> parsed;
    auto it = parsed.find(name.toLower());
    if (it == parsed.end()) it = parsed.insert(name.toLower(), report::builtin_layout(name));
    return {*it, false, {}, {}};
}

}  // namespace

void add_invoice_layout(invoice_layout_decl d) {
    // The key is taken before `d` is moved from. A second declaration under the same name replaces
    // the first, rest settings included.
    const QString key = d.layout.toLower();
    declared().insert(key, std::move(d));
}

// Works only once the layout is declared: an unknown name is ignored, and declaring the layout
// afterwards overwrites what was set here.
void set_invoice_print_rest(const QString& layout, invoice_layout_decl::print_rest rest) {
    auto& d = declared();
    if (const auto it = d.find(layout.toLower()); it != d.end()) it->rest = rest;
}

// The pointer leads into the table, so use it only until the table next changes. Callers must have
// registered the layouts first.
const invoice_layout_decl* find_invoice_layout(const QString& layout) {
    const auto& d = declared();
    const auto it = d.constFind(layout.toLower());
    return it == d.constEnd() ? nullptr : &*it;
}

QStringList invoice_layout_names() {
    QStringList out;
    for (const invoice_layout_decl& d : declared()) out << d.layout;
    out.sort(Qt::CaseInsensitive);
    return out;
}

rendered_invoice render_invoice_layout(const QString& layout, const invoice_print_job& job) {
    register_invoice_layouts();
    const invoice_layout_decl* decl = find_invoice_layout(layout);
    if (!decl) throw report::layout_error(QStringLiteral("فرم چاپي ") + layout + QStringLiteral(" تعريف نشده است"));
    const session_state& s = job.session;
    report::loaded_layout loaded = load_design(decl->layout, s.layout_print_folder);
    report::layout& l = loaded.design;
    set_up_print_layout(decl->layout, l, current_session());
    // Set after the stored settings, so the declaration's title stands, even an empty one.
    l.title = decl->title;

    db::row_set records;
    const bool has_records = decl->lines_as_records || bool(decl->records);
    if (has_records) records = decl->records ? decl->records(job) : line_records(job.data.invoice);

    // The design is moved into the run, so only `loaded.message` may be used afterwards. `records`
    // is declared before the run and so outlives it.
    report::report_run run(std::move(l));
    run.layout_folder = s.layout_print_folder;
    if (has_records) {
        records.move_first();
        run.set_data(records);
    }
    const invoice_logo logo = decl->logo;
    // The hooks hold `job` by reference and `decl` by pointer, which is enough because the run
    // ends inside this function. The logo comes first, so a layout's start procedure can still
    // change what the header filled.
    run.hooks.start = [&job, decl, logo](report::report_run& r) {
        set_logo(r, job, logo);
        if (decl->start) decl->start(r, job);
    };
    if (decl->fetch) run.hooks.fetch = [&job, decl](report::report_run& r) { decl->fetch(r, job); };
    if (decl->format)
        run.hooks.format = [&job, decl](report::report_run& r, report::section& sec) { decl->format(r, sec, job); };
    return {run.render(), loaded.message};
}

QString invoice_overflow_warning(const QString& layout, const invoice_print_data& data) {
    register_invoice_layouts();
    const invoice_layout_decl* decl = find_invoice_layout(layout);
    if (!decl) return {};
    return invoice_overflow_warning(data, decl->line_capacity, decl->addition_capacity);
}

int invoice_line_capacity(const QString& layout) {
    register_invoice_layouts();
    const invoice_layout_decl* decl = find_invoice_layout(layout);
    return decl ? decl->line_capacity : 0;
}

QString invoice_overflow_warning(const invoice_print_data& data, int line_capacity, int addition_capacity) {
    QStringList parts;
    const int lines = data.line_rows();
    if (line_capacity > 0 && lines > line_capacity)
        parts << QStringLiteral(" اين فاکتور %1 رديف دارد و فرم چاپي تنها %2 رديف آن را چاپ ميکند ")
                     .arg(lines)
                     .arg(line_capacity);
    // Additions fill their slots by position: what counts is the last row whose amount cell
    // holds a number (0 included).
    int additions = 0;
    // With amounts in rows 1 and 6 only, the count is 6, not 2, and a capacity of 5 brings the
    // warning because row 6 has no slot. Empty rows after the last amount do not count.
    for (int position = 1; position <= int(data.invoice.additions.size()); ++position)
        if (data.addition_listed(position)) additions = position;
    if (addition_capacity > 0 && additions > addition_capacity)
        parts << QStringLiteral(" اين فاکتور %1 رديف کسور و اضافات دارد و فرم چاپي تنها %2 رديف آن را چاپ ميکند ")
                     .arg(additions)
                     .arg(addition_capacity);
    if (parts.isEmpty()) return {};
    return parts.join(QStringLiteral("\r")) + QStringLiteral("\r\r چاپ آنچه در فرم جا ميشود ..... ادامه ");
}

void show_program_picture(report::report_run& r, const invoice_print_job& job, const QString& control,
                          const QString& file, bool wanted) {
    if (!r.has_control(control)) return;
    report::control& image = r.ctl(control);
    const QString path = job.session.program_folder + u'/' + file;
    QImage picture;
    if (wanted && !job.session.program_folder.isEmpty() && QFileInfo::exists(path) && picture.load(path)) {
        image.picture = picture;
        image.visible = true;
    } else {
        image.picture = QImage();
        image.visible = false;
    }
}

qint64 div_half_even(__int128 num, __int128 den) {
    if (den < 0) num = -num, den = -den;
    // Division truncates towards zero, and the remainder decides whether to step away from it. 5/2
    // is a tie on the even 2 and stays; 7/2 goes from 3 to 4, and -7/2 from -3 to -4. The sign is
    // read from `num` because the quotient may be 0, as in -3/4, which gives -1. `den` must not be
    // 0.
    __int128 q = num / den, r = num % den;
    const __int128 twice = 2 * (r < 0 ? -r : r);
    if (twice > den || (twice == den && q % 2 != 0)) q += num < 0 ? -1 : 1;
    return qint64(q);
}

qint64 div_floor(__int128 num, __int128 den) {
    if (den < 0) num = -num, den = -den;
    __int128 q = num / den;
    // Truncation has already rounded a negative quotient up, so an inexact one steps down: -7/2
    // goes from -3 to -4, while -6/2 stays -3.
    if (num % den != 0 && num < 0) --q;
    return qint64(q);
}

QString whole(qint64 rials) {
    return report::format_value(QString::number(rials), QStringLiteral("###,###"));
}

QString whole(core::quantity q) {
    return report::format_value(fields::decimal_text(q), QStringLiteral("###,###"));
}

QString by_fraction(core::quantity q) {
    // `one` is the number of units in a whole, so a remainder means a fraction. At a scale of 3,
    // 12500 units leave 500 and take the decimal pattern.
    qint64 one = 1;
    for (int i = 0; i < core::quantity::scale; ++i) one *= 10;
    return report::format_value(fields::decimal_text(q), q.units() % one == 0 ? QStringLiteral("###,###")
                                                                               : QStringLiteral("###,###.##"));
}

QString whole_or_decimal(core::quantity q) {
    QString text = by_fraction(q);
    if (text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("-0.")))
        text.remove(1, 1);
    return text;
}

qint64 printed_whole(const QString& text) {
    double v = 0;
    QString t = text.trimmed();
    t.remove(u',');
    if (t.isEmpty()) return 0;
    bool ok = false;
    // Integers are read exactly here, where a double would lose digits beyond 2^53. Other texts
    // fall back to rounding, so 12.5 gives 13; what cannot be read gives 0.
    const qint64 n = t.toLongLong(&ok);
    if (ok) return n;
    return report::parse_number(t, v) ? qint64(std::llround(v)) : 0;
}

QString date_text(const QString& stored) {
    const QString t = stored.trimmed();
    return t == sales::empty_date().trimmed() ? QString() : t;
}

QString first_chars(const QString& s, int n) {
    return s.left(n);
}

QString last_chars(const QString& s, int n) {
    return s.size() <= n ? s : s.right(n);
}

void set_text(report::report_run& r, const QString& control, const QString& text) {
    if (r.has_control(control)) r.ctl(control).text = text;
}

void hide(report::report_run& r, const QStringList& controls) {
    for (const QString& c : controls)
        if (r.has_control(c)) r.ctl(c).visible = false;
}

QString payable_in_words(const QString& printed_amount) {
    // Reading the printed text back ties the words to the figure on the page. `whole` prints 0 as
    // an empty text, which is read as 0 again.
    return amount_in_words(printed_whole(printed_amount)) + QStringLiteral(" ريال تمام");
}

int fill_page_slots(int count, int page, int slot_count, const std::function<void(int entry, int slot)>& fill,
                    const std::function<void(int slot)>& blank) {
    int shown = 0;
    for (int slot = 1; slot <= slot_count; ++slot) {
        // With 12 entries and 10 slots, page 1 shows entries 10 and 11 in slots 1 and 2, blanks
        // slots 3 to 10 and returns 2. A page past the end returns 0.
        const int entry = page * slot_count + slot - 1;
        if (entry < count) {
            fill(entry, slot);
            ++shown;
        } else {
            blank(slot);
        }
    }
    return shown;
}

std::vector<int> blank_addition_positions(const QWidget& screen) {
    std::vector<int> blank;
    const auto* grid = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
    if (!grid) return blank;
    int position = 0;
    for (int row = 0; row < grid->row_count(); ++row) {
        // Rows without a name use up no position: a named row with an amount, an unnamed row and a
        // named row without an amount give position 2, not 3.
        if (grid->text(row, QStringLiteral("name")).trimmed().isEmpty()) continue;
        ++position;
        if (grid->text(row, QStringLiteral("amount")).trimmed().isEmpty()) blank.push_back(position);
    }
    return blank;
}

}  // namespace printing
