#pragma once

// The pictures the screens show on their buttons and beside their panels, one for each use, so
// that a use looks the same on every screen. Some come from the style's own set; those the style
// has no picture for (the navigation arrows in the right-to-left order, the calculator, the
// person, the lock of the finalising dialogs, the moved document...) are drawn here.
//
// Screens name a picture as the main window's image lists hold it: a list's name and the
// picture's number in it, counted from 1 (`ImageList1` 6 is the calculate picture). The table of
// the lists says what each numbered picture shows (image_lists.cpp); a number the table does not
// hold shows no picture.

#include <QAnyStringView>
#include <QIcon>
#include <QLatin1StringView>
#include <QString>

#include <span>

class QAbstractButton;
class QLabel;
class QPushButton;
class QWidget;

namespace widgets {

enum class picture {
    confirm,          // a dialog's confirm or run button
    cancel,           // a dialog's close or cancel button
    save,             // save and close
    remark,           // the remark box's button
    stored,           // a disk: the automation notice, the reply panel
    linked_document,  // opens a document linked to the one shown (its stock slip, its voucher)
    ledger,           // the accounting book
    final_document,   // the finalise button of a final document
    open_document,    // the finalise button of a document not final yet
    locked,           // a closed lock: documents are finalised
    unlocked,         // an open lock: documents are taken back from final
    moved,            // a document moved to another serial
    // The record buttons.
    first,     // the first record (the start of the row: at the right)
    previous,  // the record before
    next,      // the record after
    last,      // the last record
    erase,     // delete the record shown
    take_back, // give up the edits ("برگشت")
    append,    // a new record
    exit,      // close the screen
    // The report and list buttons.
    help,
    print,
    calculate,
    clear,              // the filters back to their opening values
    sales_document,     // opens a sales invoice
    purchase_document,  // opens a purchase document
    treasury_document,  // opens a receipt or payment document
    person,             // opens a person's master record
    item,               // opens an item's definition
    cardex,             // an item's card of movements
    request,            // opens a request
    search,
    chart,
    stock_slip,  // a warehouse slip
    insert_row,
    delete_row,
    folder,      // choose a folder or a file
    scan,        // take a picture from the scanner
    zoom,
    copy_file,
    play,        // play a recorded sound
    // The office-automation items and their notes.
    record_voice,     // record a voice note
    signature,        // draw a note by hand
    show_signature,   // show the hand-drawn note
    recipients,       // the picked recipients become referral rows
    letter_internal,  // the kind pictures of the items: an internal letter
    letter_in,        // an incoming letter
    letter_out,       // an outgoing letter
    letter_draft,     // a letter being drafted
    archive,          // an archived item
    workflow,         // a work request
    email,            // an e-mail
    fax,              // a fax
    cash_in,      // money received in cash
    cash_out,     // money paid in cash
    cheque_in,    // a cheque received
    cheque_out,   // a cheque paid
    decoration,  // a screen's own picture beside its heading, no action
};

QIcon picture_of(picture p);

// A numbered picture of one of the image lists.
struct list_picture {
    const char* list = nullptr;  // `MAIN_IMAGELIST`, `ImageList1`, `ok`, `main_icon`...
    int number = 0;              // from 1; 0: no picture
    constexpr explicit operator bool() const { return list != nullptr && number > 0; }
};

// What the table of the image lists holds at one place: the use shown, and whether it is the
// second, faded look of that use (the record buttons' alternate pictures).
struct listed_picture {
    const char* list;
    int number;
    picture shows;
    bool faded = false;
};

// Every numbered picture of every list, the one table of them.
std::span<const listed_picture> image_lists();
// The table's entry for `p`; nullptr when the list holds no such picture.
const listed_picture* find_listed(list_picture p);
// The picture at that place; an empty icon when the table has none.
QIcon list_icon(list_picture p);

// Puts the numbered picture `p` on `button` (beside its caption if it has one), with `second` as
// its look while the button is disabled. The button keeps the reference (its properties
// "image_list" and "image_number"), so that anyone can tell which picture it was given.
void show_list_picture(QAbstractButton* button, list_picture p, list_picture second = {});
// A button showing the numbered picture `p`, as picture_button does: without a caption it is the
// picture alone. `tip` is its tool tip (none when empty; a caption is never repeated as a tip) and,
// on a picture alone, its accessible name too.
QPushButton* list_button(QWidget* parent, QAnyStringView name, list_picture p, const QString& caption,
                         const QString& tip = {});
// A numbered picture that only decorates a panel, `size` pixels square.
QLabel* list_label(QWidget* parent, QAnyStringView name, list_picture p, int size = 32);
// The list and number a button was given by show_list_picture; an empty list and 0 when none.
struct shown_picture {
    QString list;
    int number = 0;
};
shown_picture shown_list_picture(const QAbstractButton* button);
// Marks a button that shows its caption alone: the pictures that a frame gives buttons of its
// name by default (the help, confirm and close pictures) are not put on it.
void keep_caption_alone(QAbstractButton* button);
bool caption_alone(const QAbstractButton* button);

// A button showing `p`. Without a caption it is the picture alone; with one, the caption stands
// beside the picture. `tip` is its tool tip, as for list_button.
QPushButton* picture_button(QWidget* parent, QAnyStringView name, picture p, const QString& caption,
                            const QString& tip = {});
// Puts `p` on an existing button, beside its caption if it has one.
void show_picture(QPushButton* button, picture p);
// A picture that only decorates a panel, `size` pixels square.
QLabel* picture_label(QWidget* parent, QAnyStringView name, picture p, int size = 32);

}  // namespace widgets
