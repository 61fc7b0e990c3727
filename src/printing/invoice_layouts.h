#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

#include "platform/report/report_page.h"
#include "platform/report/report_run.h"
#include "printing/invoice_print_data.h"
#include "printing/invoice_print_queries.h"

struct session_state;

// The printed invoice layouts: each is a layout file (built in under ":/layouts", or the user's
// edited copy in the print-layout folder) plus its fill procedure, declared here by name. The
// family set-up is common to all: the design (the user's copy when there is one, else the
// built-in one, which is then written there), the print settings stored for the layout, the
// document title, the logo, and for the list-style members the lines as the run's records.
namespace printing {

// What one print of one invoice hands to the fill procedures.
struct invoice_print_job {
    const invoice_print_data& data;
    invoice_print_queries& queries;
    const session_state& session;
};

using invoice_fill = std::function<void(report::report_run&, const invoice_print_job&)>;
using invoice_format = std::function<void(report::report_run&, report::section&, const invoice_print_job&)>;

// The company block: the company lines, print time, fiscal year and the company's picture; the
// picture "factor.bmp" of the program folder; or nothing (forms printed on pre-printed paper).
enum class invoice_logo { company, factor_file, none };

struct invoice_layout_decl {
    QString layout;
    // Before the first line (list-style) or the whole page (fixed-slot layouts).
    invoice_fill start;
    // List-style layouts only: the invoice's lines are the run's records; `fetch` runs for each
    // line and `format` for each section before it is laid out.
    bool lines_as_records = false;
    invoice_fill fetch;
    invoice_format format;
    // Layouts over rows of their own rather than the invoice's lines: the rows, read when the
    // print starts.
    std::function<db::row_set(const invoice_print_job&)> records;
    // The logo: the company's picture, or the file "factor.bmp" of the program folder.
    invoice_logo logo = invoice_logo::company;
    // The document title (the preview's caption).
    QString title = QStringLiteral("فاكتور فروش");
    // What the layout holds; more is left off after the user was warned (0: no limit here).
    int line_capacity = 0;
    int addition_capacity = 0;
    // Where the screen's grids rest once the layout printed.
    struct print_rest {
        // The lines grid rests on this line (counted from 1), or on the last line of a shorter
        // document; 0: on the last line the layout holds (`line_capacity`; none: the last line).
        int line_row = 0;
        // A document of no more lines than that leaves the lines grid on its first row.
        bool short_goes_first = false;
        // A page of a set that holds `line_row` lines up to it: the page a document ends on leaves
        // both grids on their first rows; a page that more pages follow leaves the additions
        // grid where it was.
        bool set_page = false;
    };
    print_rest rest;
};

void add_invoice_layout(invoice_layout_decl d);
// Where the grids rest after a declared layout printed (see invoice_layout_decl::rest).
void set_invoice_print_rest(const QString& layout, invoice_layout_decl::print_rest rest);
const invoice_layout_decl* find_invoice_layout(const QString& layout);
QStringList invoice_layout_names();
// Declares the layouts of this area once; safe to call again.
void register_invoice_layouts();

struct rendered_invoice {
    report::report_document document;
    QString message;  // a notice about the user's copy of the layout, empty when none
};
// Runs one layout for the invoice; throws layout_error when the layout is not declared.
rendered_invoice render_invoice_layout(const QString& layout, const invoice_print_job& job);

// What a layout drops of this invoice: the lines and additions beyond its capacity. Empty when
// nothing is dropped; otherwise the Persian warning with the counts, ending in the question
// whether to print what fits.
QString invoice_overflow_warning(const QString& layout, const invoice_print_data& data);
// The lines the layout holds; 0 when it holds any number (or is not declared).
int invoice_line_capacity(const QString& layout);
// The same warning for lines and additions beyond the given capacities (0: no limit).
QString invoice_overflow_warning(const invoice_print_data& data, int line_capacity, int addition_capacity);

// ---- Helpers of the fill procedures ----

// "###,###": rounded half away from zero to whole numbers, grouped, empty for 0, leading minus.
QString whole(qint64 rials);
QString whole(core::quantity q);
// "###,###" when the value has no fraction, else "###,###.##".
QString by_fraction(core::quantity q);
// The same with no zero before the point of a value under one (.5, -.25).
QString whole_or_decimal(core::quantity q);
// num / den rounded to a whole number, halves to the even neighbour; and rounded down (towards
// minus infinity).
qint64 div_half_even(__int128 num, __int128 den);
qint64 div_floor(__int128 num, __int128 den);
// A printed whole number read back ("12,345", "", " "): blank is 0.
qint64 printed_whole(const QString& text);
// A date as stored, or empty for the empty date.
QString date_text(const QString& stored);
// The first or last `n` characters of a text (all of it when shorter).
QString first_chars(const QString& s, int n);
QString last_chars(const QString& s, int n);
// Sets a control's text; a control the layout lacks is left alone.
void set_text(report::report_run& r, const QString& control, const QString& text);
void hide(report::report_run& r, const QStringList& controls);
// A picture control shows the picture file of that name in the program folder when `wanted` and
// the file can be read; otherwise it shows nothing.
void show_program_picture(report::report_run& r, const invoice_print_job& job, const QString& control,
                          const QString& file, bool wanted = true);
// The payable amount in words, from the printed whole number, followed by " ريال تمام".
QString payable_in_words(const QString& printed_amount);

// Numbered slot_count with continuation by line count: slot k (1..`slot_count`) of page `page` (0-based)
// shows entry page × slot_count + k − 1. `fill(entry, slot)` fills a slot, `blank(slot)` empties one.
// Returns how many entries the page showed.
int fill_page_slots(int count, int page, int slot_count, const std::function<void(int entry, int slot)>& fill,
                    const std::function<void(int slot)>& blank);

// Positions (from 1) of the named rows of a document screen's additions grid `SSDBGrid3` whose
// amount cell is empty, in grid order; none when the screen has no such grid.
std::vector<int> blank_addition_positions(const QWidget& screen);

}  // namespace printing
