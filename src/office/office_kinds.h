#pragma once

// The kinds of cartable items: the code stored in `no` of `dabir_inbox`, the text the lists show,
// the screen that opens the item, the existence check of a referred document and the words of
// the usage log when a document of the kind is referred.

#include <QString>
#include <QStringList>
#include <vector>

namespace office {

struct item_kind {
    int code = 0;
    QString text;          // "فاکتور فروش" ...; empty for code 8
    QString screen;        // the review or message screen; empty: nothing opens
    bool review = false;   // a review screen (child window, document check first)
    // The document check: table, extra condition on `no_sanad` (codes), key column, message.
    QString check_table;
    QList<int> check_kinds;  // `no_sanad` values; empty: no such condition
    QString check_key = QStringLiteral("serial");
    QString missing_text;    // " اين شماره سريال فروش وجود ندارد "
    QString missing_label;   // " شماره سريال "
    // Referral of a document of the kind.
    QString referral_phrase;  // " فاکتور فروش به شماره سريال "
    QString right;            // the send-to-automation right of its area (upper case), or empty
};

// The kind of a code, or nullptr for a code without an entry (8 and any other).
const item_kind* kind_of(int code);
// The kind whose text is `text` (trimmed), or nullptr.
const item_kind* kind_of_text(const QString& text);

// The text a list shows for a stored `no`: the kind text for codes 0 to 7 and 9 to 29, and
// for 30 in the received list only; any other text unchanged.
QString kind_display(const QString& stored_no, bool received_list);

// The 29 entries of the kind filters, in their order (no 8, no 30).
const QStringList& kind_filter_texts();

// The priorities of a referral row and their defaults.
const QString& normal_priority();   // "عادي"
const QString& urgent_priority();   // "فوري"
const QString& for_information();   // "ارسال جهت اطلاع"
const QString& empty_date();        // "    /  /  "
const QString& seen_text();         // "رويت شد"
const QString& referred_status();   // "ارجاع شده"

// The weekday cells of a month of the fiscal year, as the cartable's calendar shows them: 42
// cells (week − 1) × 7 + weekday, weekday 1 Saturday; 0 where there is no day. `first_day` is
// the weekday of the year's first day (1 to 7).
std::vector<int> month_cells(int month, int first_day);

}  // namespace office
