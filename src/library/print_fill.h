#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "library/session_state.h"
#include "platform/report/report_run.h"

// What the fill procedures of the printed layouts share.

// The company header of every printed layout: `company_name1` to `company_name3` (the company's
// report lines, as written: a company that wrote none prints no heading lines), `date_time` (the
// print time, empty when the settings hide it), `daftar` (the fiscal year, " سال مالي 1405") and
// the logo `Image1` (hidden without one). A layout that lacks one of these controls is left as it
// is.
void fill_company_header(report::report_run& r, const session_state& s);

// The company's logo, read from the file `company_arm` names when a layout starts: a regular file
// of at most 4 MB (the path is typed in the company screen; a device, a pipe or a huge file would
// hold every print up); empty when there is none.
QByteArray company_logo(const QString& company_arm);

// The page number `PageNum1` of the page footer; call from the run's format hook.
void fill_page_number(report::report_run& r, const report::section& s);

// Numbered slots: controls named `prefix` + 1 .. `prefix` + `slot_count` take the values in order;
// the slots beyond the values are emptied. Returns how many values did not fit.
int fill_slots(report::report_run& r, const QString& prefix, int slot_count, const QStringList& values);

// Continuation pages, the one way a fill procedure makes them: `count` entries, `per_page` slots
// a page. `fill(entry, slot)` sets slot `slot` (1-based) from entry `entry` (0-based) and
// `clear(slot)` empties it; every page but the last is closed with end_page(), so that the run
// prints one page per `per_page` entries (at least one page). Returns the number of pages.
int fill_slot_pages(report::report_run& r, int count, int per_page, const std::function<void(int entry, int slot)>& fill,
                    const std::function<void(int slot)>& clear);

// The warning before a one-page form prints: `lines` item lines and `additions` additions and
// deductions against the slots the form has; empty when everything fits.
QString print_overflow_warning(int lines, int line_room, int additions, int addition_room);
