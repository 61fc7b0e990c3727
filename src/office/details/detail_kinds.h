#pragma once

// The ten detail forms that open an office-automation item from the cartable: for each, where
// its item, pages, files, referral history and notes are stored, what it writes when it is
// answered, and the texts of its usage log. One table; the store and the form read it.

#include <QString>
#include <vector>

namespace office {

// One box of the item's fields: the stored column and the caption shown with it.
struct detail_field {
    enum class lookup {
        plain,
        centre,          // `center_name` of the code
        project,         // `projeh_name` of the code
        person,          // the person's name of the code; empty when the code is empty
        person_or_text,  // the person's name of the code; the `fallback` column when the code is empty
    };
    QString column;
    QString box;
    QString caption;
    lookup how = lookup::plain;
    QString fallback;
    bool check = false;  // a tick box (value 1 ticked)
    int frame = 0;       // the letter forms' frame it stands in (1 to 4); 0: no frames
};

// One history grid: the referral or copy rows of the item.
struct history_source {
    QString grid;           // SSDBGrid2 / SSDBGrid3
    QString table;          // dabir_arja_int, dabir_copy, dabir_auto_arja ...
    int kind = -1;          // `no` of dabir_auto_arja; -1: no such condition
    bool answer_times = true;  // `zaman_arja`/`zaman_pasokh`; otherwise `arja_date`/`return_date`
    int note_no = 2;        // `no` of the notes of its rows
    QString date_caption;   // caption of the sent-date column
};

// How the answer message names the item.
enum class answer_naming { register_number, item_number, archive, workflow };

struct detail_kind {
    QString screen;
    QString caption;
    int inbox_kind = 0;  // the cartable row's kind code
    bool payslip = false;

    // The item row.
    QString item_table;
    QString item_key;      // daftar_num / serial
    int item_kind = -1;    // `no_sanad` of dabir_sanad; -1: none
    std::vector<detail_field> fields;

    int page_kind = 0;           // `no_sanad` of pictures; 0: no pages
    int file_kind = 0;           // `no_sanad` of data_public; 0: no attached files
    int reply_file_kind = 0;     // the workflow's reply files (6)
    int referred_file_kind = 0;  // `no` of dabir_auto_arja_radif: files referred with an inbox row
    bool letter_body = false;    // the letter draft's document (data_public kind 11)

    std::vector<history_source> history;
    int note_kind = 0;         // `no_sanad` of data_wav / data_sign
    QString right_column;      // dabir_adari column that lets the user see the history
    bool notes = true;         // record and signature buttons
    bool own_notes = false;    // play and signature_view buttons (the item's own notes)
    bool picture_box = false;  // the kind picture stands in the three-dimensional box `Picture1`

    // The recipient rows and the list they offer.
    bool refers_on = false;
    QString list_kind_text;

    QString seen_phrase;  // empty: no seen row on opening

    // The answer.
    QString answered_table;
    int answered_kind = -1;       // `no` of dabir_auto_arja; -1: no such condition
    QString referral_table;       // new referral rows; empty: none
    int referral_kind = -1;
    int new_inbox_kind = 0;
    QString new_inbox_status;     // empty: not written
    int note_no = 2;
    answer_naming naming = answer_naming::item_number;
    QString answer_prefix;
    QString referral_log;
    QString answer_amal;
    QString answer_log;
    QString answer_from;          // " ارجاع شده از " / " ارسال شده از "
    bool empty_answer_blank = false;  // the empty-answer message ends with one more blank
    bool needs_action = false;        // a new referral row without an action is passed over
};

const std::vector<detail_kind>& detail_kinds();
const detail_kind* detail_kind_of(const QString& screen);

// The item numbers as the forms hold them: the decimal number, preceded by a blank when it is not
// negative (" 125").
QString held_number(qint64 n);

}  // namespace office
