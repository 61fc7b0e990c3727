#pragma once

// What passes between the personal cartable, the review screens it opens and the screens that
// refer documents and reports into the office automation. None of these link one another: the
// cartable opens a review screen through the screen registry, a document screen opens the
// referral dialog the same way, and what each needs travels here.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace cartable_link {

// The cartable row that opens a review screen.
struct item {
    qint64 inbox = 0;     // `serial` of the `dabir_inbox` row
    qint64 document = 0;  // `sanad`: the document's serial (a voucher's tracking number)
    int radif = 0;
    int kind = 0;  // the row's kind code (`no`)
    QString kind_text{}, subject{}, sender{};
    // Opened from the received or the substitute list: the screen may answer it.
    bool answerable = false;
    // Opened from the items of the user this user stands in for.
    bool substitute = false;
    // The answer already given (rows of the answered and sent lists).
    QString answer{};
};

// Set by the cartable just before it creates the review screen of `i.kind`; the screen's factory
// takes it (once). An item of another kind is left for its own screen.
void hand_over(const item& i);
std::optional<item> take(int kind);

// While the cartable is open it names the item of the selected row of the list in front (none
// for the other pages). A review screen opened by another opener takes it as its referral when it
// is about the document shown: the viewing is recorded, and a row of the received or substitute
// list may be answered.
void set_selection_source(std::function<std::optional<item>()> source);
std::optional<item> selected();
// The referral of a review screen of `kind` opened on `document`: the row the cartable handed
// over, else, while the cartable is open, its selected row when that is of `kind` and about
// `document`.
std::optional<item> referral_for(int kind, qint64 document);

// A review screen that has answered an item tells the cartable, which marks its row.
void set_answer_listener(std::function<void(qint64 inbox, const QString& answer)> listener);
void answered(qint64 inbox, const QString& answer);
// Whether a cartable is open to take an answer.
bool cartable_open();

// The document a screen's send-to-automation button refers: set before the referral dialog
// `dabir_auto_sanad` opens.
struct document_referral {
    int kind = 0;  // the automation kind code (24 sales invoice, 14 cash receipt, ...)
    qint64 serial = 0;
};
document_referral& pending_document();

// The printed report the main window's "Send To Auto" hands to `dabir_auto_car_report`: the
// report window's caption and the folder that holds its exported pages.
struct report_referral {
    QString caption;
    QString page_folder;
};
report_referral& pending_report();

}  // namespace cartable_link
