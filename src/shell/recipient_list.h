#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "shell/grid_access.h"

namespace db {
class connection;
}

// The recipients the toolbar's e-mail, fax and SMS buttons collect from the active grid and
// hand to the messaging screens. The list is kept in this program's memory, private to the
// session, and the messaging screen takes it once when it opens.
enum class recipient_kind { mail, fax, sms };

struct recipient_row {
    QString subject;  // SMS only: the proposed message text, or empty
    QString name;     // title, given name and family name
    QString e_mail;
    QString fax;  // first and second fax joined, a comma, the third
    QString mobile;
    QString serial;  // the person's code
};

struct recipient_request {
    recipient_kind kind = recipient_kind::mail;
    QString screen_name;       // the active screen (special SMS texts on three screens)
    bool special_sms = false;  // the screen's sms_vijeh box is ticked
    int company = 0;
    QString company_line;                          // the company's first report description line
    QString sender_name = QStringLiteral("شرکت");  // closes the sales-book dispatch text
};

// The sender's name that closes the sales-book dispatch text: `sender_name` of the [sms] group of
// the installation's messaging.ini in the program folder; "شرکت" when it is not set.
QString sms_sender_name(const QString& program_folder);

// Walks the bound grid's row set (grids 1 to 7) and looks each record's person up in
// file_person by the chosen column's full name; every person found gives one row. The row set
// ends on its first record. On a failure `failed` is set and the rows so far are returned.
std::vector<recipient_row> collect_recipients(db::connection& c, grid_access& grid, int column,
                                              const recipient_request& request, bool* failed = nullptr);

// The list waiting for its messaging screen (nullopt when none was made).
std::optional<std::vector<recipient_row>>& recipient_handover(recipient_kind kind);
// Takes the waiting list and removes it, as the messaging screen does when it opens.
std::optional<std::vector<recipient_row>> take_recipients(recipient_kind kind);

// "###,###" as the SMS texts write amounts: digits grouped by thousands, no digits for zero.
QString group_thousands(double amount);
