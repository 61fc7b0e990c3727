#pragma once

// What a detail form reads and writes for one automation item opened from the cartable: the seen
// row, the item's fields, its attached files, scanned pages, referral history with its note
// marks, the stored notes; and the answer with its referrals onwards, notes and files, written in
// one transaction. Every value is bound.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

#include "office/details/detail_kinds.h"
#include "office/office_send.h"
#include "office/office_store.h"

namespace office {

// The cartable row that opened the form.
struct detail_item {
    qint64 sanad = 0;   // the item number
    qint64 inbox = 0;   // the inbox serial
    int radif = 0;      // the row number
    QString subject;    // the row's subject, trimmed
    QString sender;     // the row's sender, trimmed
    bool answerable = false;  // opened from the received or the substitute's items
    bool substitute = false;  // opened from the substitute's items
};

struct history_row {
    int radif = 0;
    QString faras, date, olaviat, arja, aghdam, pasokh, return_date;
    bool voice = false, sign = false;
};

struct item_file {
    int radif = 0;
    QString title;   // `attach`
    QString path;
    QString answer;  // e-mail and fax: the answer stored for this file and inbox row
};

// One file the user attaches to a workflow answer.
struct reply_file {
    QString path;
    QString description;
};

// What the form holds when its save button is pressed.
struct detail_answer {
    QString text;                      // the answer box, as typed
    bool cancelled = false;            // the item's cancelled box
    std::vector<referral_row> rows;    // the new-referral rows that hold anything
    QString register_number;           // the register-number box (letters, archive)
    QString title, subject, remarks;   // the archive's title and subject boxes, the remarks box
    QString voice_path, sign_path;     // note files recorded on the form
    // E-mail and fax: every listed file with the answer typed for it, and whether it is chosen.
    std::vector<std::pair<item_file, bool>> files;
    std::vector<reply_file> reply_files;  // workflow
    QString letter_body_path;          // letter draft: the document as last opened, when it was
};

class detail_store {
public:
    detail_store(office_context ctx, const detail_kind& kind, detail_item item);
    const detail_kind& kind() const { return kind_; }
    const detail_item& item() const { return item_; }
    const office_context& context() const { return ctx_; }

    // The seen row of the usage log (forms with a seen phrase).
    void log_seen();
    // The item's boxes by name (tick boxes "1" or "0"), with the lookups done; nullopt when the
    // item row is missing.
    std::optional<QMap<QString, QString>> fields();
    // The user's right to see the history: nullopt without a profile.
    std::optional<bool> history_right();
    // The rows of one history grid, in ascending row number, with their note marks under
    // `note_number` (0: no marks).
    std::vector<history_row> history(const history_source& h, qint64 note_number);
    // The recipient list and the standard actions of the new-referral rows.
    std::vector<recipient> recipients();
    QStringList actions();
    QStringList descriptions();  // the workflow's standard file remarks (list 9)

    // The attached files (e-mail and fax: those referred with this inbox row, with answers).
    std::vector<item_file> files();
    // The workflow's stored reply files, in ascending number.
    std::vector<item_file> reply_files();
    // A stored file's bytes; nullopt when it is missing or empty.
    std::optional<std::pair<QByteArray, QString>> file_data(int kind, int radif);

    int page_count();
    // The page numbered `radif`; with `last_instead`, the item's last page when that one is missing.
    std::optional<std::pair<int, QByteArray>> page(int radif, bool last_instead);

    // A stored note: `voice` data_wav, else data_sign; nullopt when missing or empty.
    std::optional<QByteArray> note(bool voice, int no, int radif);
    // The payslip picture and the letter draft's document; nullopt when missing or empty.
    std::optional<QByteArray> payslip();
    std::optional<QByteArray> letter_body();
    // The answer stored in the inbox row.
    QString stored_answer();

    // The checks of the save, in order; throws refusal with the control to focus.
    void check(const detail_answer& a) const;
    // Writes the answer, the answer message, the referrals onwards, the notes, the files and the
    // usage rows in one transaction. Returns the answer as stored.
    QString save(const detail_answer& a);

private:
    qint64 next_number(db::connection& c, const QString& table, int kind, const QString& column);
    void usage(db::connection& c, const QString& amal, const QString& attach);
    void store_note(db::connection& c, bool voice, const QString& path);

    office_context ctx_;
    const detail_kind& kind_;
    detail_item item_;
};

// Whether a note path names a file to store: not empty, not a folder, existing.
bool note_file_usable(const QString& path);

}  // namespace office
