#pragma once

#include <QString>
#include <QStringList>

#include "platform/report/report_page.h"

// The printed-report entries of the export list: the pages of an open report written as HTML,
// text, TIFF or PDF into the export folder and copied into the folder the user picked; saved
// reports (one file per report in the export folder) and the hand-over of a report's pages to
// the office automation.
namespace report_export_rules {

struct outcome {
    bool ok = false;
    QString message;    // the notice to show
    QStringList files;  // written into the destination (or the saved report / hand-over pages)
};

// entry: "HTML", "Text", "TIFF" or "PDF" (case-insensitive). destination: the picked folder.
// The export folder keeps only the TIFF pages afterwards (until the next TIFF export of the
// same window); the other formats are moved.
outcome export_pages(const QString& entry, const report::report_document& doc, const QString& window_name,
                     const QString& export_folder, const QString& destination);
bool is_page_export(const QString& entry);

// A report name the user typed becomes a file name in the export folder: a name that could
// leave the folder or that a file name cannot hold is refused.
bool valid_report_name(const QString& name);
QString invalid_name_message();

// Saves the pages as "<export folder>/<name>.RDF", replacing a file of that name.
outcome save_report(const report::report_document& doc, const QString& export_folder, const QString& name);
// The saved reports of the export folder: file names ending in ".rdf" in any case, sorted.
QStringList saved_reports(const QString& export_folder);

// The office-automation hand-over: "<program folder>/automation/report" emptied (created when
// missing), then the pages written there as "<window name>.Tiff".
outcome hand_over_pages(const report::report_document& doc, const QString& program_folder, const QString& window_name);
QString hand_over_folder(const QString& program_folder);
QString not_member_message(const QString& user_name);

}  // namespace report_export_rules
