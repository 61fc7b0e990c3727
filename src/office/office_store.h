#pragma once

// All SQL of the office automation: the cartable's lists and marks, the inbox alarm's check,
// the users' automation profiles and settings, the lists the referral grids offer, and the
// withdrawal of unanswered sent items. The sends (referrals, work items, requests) are in
// office_send.h. Every value is bound.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/row_set.h"

struct session_state;

namespace db {
class connection;
}

namespace office {

struct item_kind;

// Who works: the session's connection, company, user and date.
struct office_context {
    db::connection* conn = nullptr;
    int company = 0;
    int user_serial = 0;
    QString user_name;  // as the session holds it
    QString today;      // the session's Solar Hijri date
    QSet<QString> rights;

    static office_context from(const session_state& s);
    QString user() const { return user_name.trimmed(); }
};

// One `dabir_inbox` row as the lists show it.
struct inbox_row {
    qint64 serial = 0;
    qint64 sanad = 0;
    int radif = 0;
    QString no;          // the stored kind code (trimmed)
    QString date;        // `date`
    QString sent_time;   // `zaman_arja`
    QString answer_time; // `zaman_pasokh`
    QString olaviat, faras, girandeh, aghdam, mozoh, pasokh, status, pasokh2, person_pasokh;
};

// The filters of the older answered and sent lists.
struct list_filter {
    QString from, to;  // dates compared as text, inclusive
    QString person;    // sender (answered list) or recipient (sent list); empty: any
    int kind = -1;     // kind code; -1: any
};

// A user's automation profile (`dabir_adari`).
struct automation_profile {
    QString name, person, vahead, person_add, email, mobile;
    int alarm_all = 0, alarm_fori = 0;
    qint64 alarm_time = 0;
    int sms_all = 0, sms_fori = 0, email_all = 0, email_fori = 0;
    // The request rights of the request sheet, in the order of its tabs.
    int request_mor = 1, request_mos = 1, request_vam = 1, request = 1, request_mar = 1, request_money = 1,
        request_part = 1, request_kharid = 1;
    QString login_name, attach;  // the computer name, the remark
    QString nameh_form;          // the stored text of the general request
    // Whether the user may see the other referrals of letters being composed, incoming,
    // outgoing and internal letters, archive files, workflow items, faxes and e-mails (1: yes).
    std::array<qint64, 8> referral_views{};
};

struct recipient {
    QString name;
    QString substitute;  // `person_add`
};

struct stored_file {
    int radif = 0;
    QString title;  // `attach`
    QString path;
    QByteArray data;
};

// Unread and total counts of a user's inbox.
struct inbox_counts {
    int unanswered = 0;
    int urgent = 0;
    int total = 0;
};

class office_store {
public:
    explicit office_store(office_context ctx);
    const office_context& context() const { return ctx_; }

    // The unanswered items of `user`, by date then serial. `skip_payslips` leaves kind 11 out.
    std::vector<inbox_row> received(const QString& user, bool skip_payslips = false);
    // The user for whom this user stands in: the first profile naming the user as substitute.
    QString principal();
    std::vector<inbox_row> answered(const list_filter& f);
    std::vector<inbox_row> sent(const list_filter& f);
    inbox_counts counts(const QString& user);

    // Marks an item seen: its `pasokh` becomes "رويت شد" with the date, the user and the stamp,
    // only while it is still unanswered and only by its addressee or the addressee's substitute
    // (false otherwise: nothing is written).
    bool mark_seen(qint64 inbox, const QString& stamp);
    // A stored message (kind 7): its text, and the referral and usage rows written once seen.
    QString stored_message(qint64 number);
    void message_seen(qint64 number, qint64 inbox, const QString& stamp, const QString& sender);
    // Whether the referred document of the kind exists in the company.
    bool document_exists(const item_kind& kind, qint64 number);
    // Withdraws an unanswered item the user sent, with its referral rows (one transaction).
    // Returns false when the kind has nothing to withdraw.
    bool withdraw(qint64 inbox, const QString& kind_code);
    // The item's stored `pasokh` (to refuse withdrawing an item answered meanwhile).
    std::optional<QString> stored_answer(qint64 inbox);

    // The inbox alarm's check: an unanswered item waits for the user (urgent ones only when the
    // profile says so), with exactly one active profile.
    bool alarm_due();

    // Profiles.
    std::optional<automation_profile> profile();  // the first row of the user's name
    int active_profile_rows();                     // active rows of the user's name
    // Saves the alarm switches, the period and the substitute (nothing else of the profile).
    void save_settings(const automation_profile& p);
    // Stores the text of the general request in the profile.
    void save_general_text(const QString& text);
    // The user's units and the document kinds the user may receive.
    QStringList own_units();
    QStringList receivable_kinds();
    // The company's active users with their numbers (the substitute picker).
    std::vector<std::pair<QString, QString>> substitutes();
    // The employee name of a personnel code (`person_person`), empty when none.
    QString employee_name(const QString& code);

    // The recipients the user may refer to; `kind_name` limits them to users who may receive
    // that kind of document (empty: no such limit).
    std::vector<recipient> recipients(const QString& kind_name = {});
    // The organisational units the user may refer to (all units of coded list 27 when the user
    // has no unit rows), and the active users of a unit.
    QStringList units();
    QStringList unit_members(const QString& vahead);
    // The active users of any of the units, each once, by name.
    QStringList unit_members(const QStringList& units);
    // The organisation chart's boxes as (unit, the unit above it or empty), in drawing order.
    std::vector<std::pair<QString, QString>> chart();
    // The standard actions (list 5) and subjects (list 2), by text.
    QStringList standard_texts(int list);
    // Every automation user of the company (`dabir_adari`, active or not), by name: the sender and
    // recipient filters of the archive lists.
    QStringList automation_users();
    // The company's active users (`carbar`), by name.
    QStringList users();
    // The same users with the computer each works on (name, computer name), by name.
    std::vector<std::pair<QString, QString>> users_with_computers();
    // The coded list entries of a kind (`file_list_group`).
    QStringList coded_list(int kind);
    // Mission kinds (`person_add_work` with `no_work` 1), by name.
    QStringList mission_kinds();
    // Centres, projects and contracts of the money request: code and text.
    std::vector<std::pair<QString, QString>> centres();
    std::vector<std::pair<QString, QString>> projects();
    // The final contracts by number: number, date, person, mozoh and the party's name
    // (person_name: family, name and title joined by single blanks).
    db::row_set contracts();
    // The company's active stock items by number: number, name and unit (trimmed), the stock
    // and the final stock (quantity, f_quantity), class and shelf (tabag, band).
    db::row_set stock_items();
    // The company's notice-board text.
    QString notice_board();
    // Gives a company without a `stock_setup` or `kharid_setup` row one holding only its code, so
    // that the request flags read there take the columns' defaults.
    void ensure_request_settings();
    // The weekday of the fiscal year's first day (1 Saturday to 7 Friday).
    int first_day_of_year();

    // The user's personal documents (`data_public` kind 99 with the user's name), by position.
    struct personal_document {
        int radif = 0;
        QString path, description;
    };
    // `listed_only` reads the rows of the stored list alone (`sanad` 0), as the cartable's load does.
    std::vector<personal_document> personal_documents(bool listed_only = false);
    // Stores one document at position `radif`, replacing what stood there.
    void store_personal(int radif, const QString& path, const QString& description, const QByteArray& data);
    // Stores the whole list in place of the user's documents: (number, path, description, bytes).
    void replace_personal(const std::vector<std::pair<personal_document, QByteArray>>& documents);
    // Deletes the document at `radif` and moves the later ones down by one.
    void delete_personal(int radif);
    // The stored bytes of the document at `radif`; nullopt when there is none or it is empty.
    std::optional<QByteArray> personal_data(int radif);

    // The user's phone book: rows of (desc, fax, mobile, tel, family, name), by name and family.
    std::vector<QStringList> phone_book();
    // Replaces the phone book; rows with neither name nor family are dropped.
    void save_phone_book(const std::vector<QStringList>& rows);
    // The user's note of a day, when there is exactly one: its text and reminder switch.
    std::optional<std::pair<QString, bool>> daily_note(const QString& date);
    // Saves the note of a day (replacing the day's note) with its usage row.
    void save_daily_note(const QString& date, const QString& text, bool alarm);
    // On a day with one note to be reminded of, puts one reminder item (kind 9) into the user's
    // inbox, once a day. Returns true when it wrote one.
    bool daily_note_reminder();

    // Files attached to a work item (`data_public` kind 5).
    std::vector<stored_file> work_item_files(qint64 item);

private:
    office_context ctx_;
};

}  // namespace office
