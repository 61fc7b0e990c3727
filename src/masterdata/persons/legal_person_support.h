#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "library/refusal.h"
#include "masterdata/master_context.h"

// The maintenance tools of the legal-person screen that the marker file `korvand.txt` in the
// program folder shows: numbers read from `tel.txt`, numbers written as an XML row set or as
// the outside fax program's list, and the delete of a number from every person. The marker
// only shows the buttons; the delete needs the persons delete right as well.
namespace masterdata::persons {

struct number_row {
    QString number;
    QString place;
};


inline const QString file_delete_right = QStringLiteral("MENU_FILE_DELETEABLE");

class legal_person_support {
public:
    legal_person_support(master_context ctx, QString program_folder)
        : ctx_(std::move(ctx)), program_folder_(std::move(program_folder)) {}

    // Whether the support buttons are shown.
    bool tools_visible() const;

    // The lines of `tel.txt` in the program folder (the Windows Arabic code page), a tab parting
    // a number from its place. Throws refusal when it is missing.
    std::vector<number_row> read_numbers();
    // Writes the distinct numbers into the export folder as an XML row set (`subject`,
    // `person_name`, `fax`) named after the server date and the clock's hour and minute;
    // returns the notice to show. Throws refusal on failure.
    QString export_numbers_xml(const std::vector<number_row>& rows, const QString& export_folder);
    // Drops the numbers that two or more phone rows of the company share and repeated pairs,
    // writes `input_fax.txt` ("place,number" lines, in the Windows Arabic code page, ended by CR LF)
    // into the program folder and returns the
    // rows that remain. Throws refusal when the file cannot be written.
    std::vector<number_row> export_for_fax_program(const std::vector<number_row>& rows);

    // Deletes every phone row of the company with this number, whatever person it belongs to,
    // in one transaction, writing no audit row. Refused without the persons delete right; the
    // caller has asked for confirmation. Returns the number of rows deleted.
    int delete_number_everywhere(const QString& number, const QSet<QString>& rights);

    static QString delete_question(const QString& number);

private:
    db::connection& c() { return *ctx_.conn; }
    master_context ctx_;
    QString program_folder_;
};

}  // namespace masterdata::persons
