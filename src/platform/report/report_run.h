#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/row_set.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"

namespace report {

class report_run;

// The room between a table cell's frame and its text, twips: a framed label or field draws its
// text inside its box less these on each side.
constexpr int cell_padding_x = 60;
constexpr int cell_padding_y = 15;

// The moments at which a layout's fill procedure acts. All are optional.
struct report_hooks {
    // Before the first record (or the only page of a layout without data): set texts,
    // visibility, pictures; call end_page() to close a page and go on with a continuation page.
    std::function<void(report_run&)> start;
    // Each record, after the bound fields took their values and before its detail is laid out.
    std::function<void(report_run&)> fetch;
    // Each section just before it is laid out (group footers, page headers ...).
    std::function<void(report_run&, section&)> format;
};

// One run of a layout: the layout + its data → pages of primitives (report_document).
// Bands: report header (first page, before the page header), page header, group headers, one
// detail band per record, group footers, report footer, page footer at the foot of every page.
// A detail that does not fit above the page footer goes to a new page. Summary fields give the
// sum of their bound field over all records so far (grand), over the records of the page
// (page) or of the group (group), added exactly (no binary floating point) and formatted with
// their output format.
class report_run {
public:
    explicit report_run(layout design);

    report_hooks hooks;

    // Data: one detail band per record of the row set's view, in its order.
    void set_data(const db::row_set& rows);
    // Data of a sub-report control; its layout is found with load_layout in `layout_folder`.
    void set_subreport_data(const QString& control_name, const db::row_set& rows);
    QString layout_folder;

    // What fill procedures use. control() never fails: a name the layout lacks (an edited copy
    // without that control) gives a scratch control that draws nothing.
    layout& design() { return design_; }
    control& ctl(const QString& name);
    bool has_control(const QString& name) const { return design_.find_control(name) != nullptr; }
    section* find_section(const QString& name) { return design_.find_section(name); }
    // The current record during fetch and format; nullptr without data.
    const db::row_set* record() const { return has_data_ && !rows_.eof() && !rows_.bof() ? &rows_ : nullptr; }
    int record_number() const { return record_no_; }  // 1-based, during fetch/format of a detail
    int page_number() const { return int(doc_.pages.size()) + 1; }

    // Start procedures: closes the page as it now stands; the controls keep their values and the
    // procedure goes on setting those of the next (continuation) page.
    void end_page();

    // Runs the report. May be called once.
    report_document render();

private:
    struct sums {
        std::map<QString, core::exact_total> grand, page;
        std::vector<std::map<QString, core::exact_total>> group;
    };

    void start_page();
    void finish_page();
    void place(section& s, bool body);
    void emit_section(const section& s, double y);
    // Wrapped texts drawn since item `first` take the height they need; returns how far the
    // lowest of them now reaches below `bottom` (0 when none does).
    double grow_wrapped_texts(size_t first, double bottom);
    void emit_control(const control& c, double x0, double y0);
    void bind_record();
    void add_to_sums();
    QString summary_text(const control& c) const;
    int group_level_of(const section& s) const;
    void render_static_page(const layout& snapshot);

    layout design_;
    control scratch_;
    db::row_set rows_;
    bool has_data_ = false;
    QHash<QString, db::row_set> sub_data_;

    report_document doc_;
    report_page page_;
    bool page_open_ = false;
    bool page_has_body_ = false;
    double y_ = 0, bottom_ = 0;
    double shift_right_ = 0;  // extra width of the page over the design, for right-anchored controls
    QSizeF paper_;
    int record_no_ = 0;
    const section* current_section_ = nullptr;
    sums sums_;
    std::vector<layout> snapshots_;  // pages closed by end_page()
    bool rendered_ = false;
};

}  // namespace report
