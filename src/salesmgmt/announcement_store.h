#pragma once

// The company's numbered announcements: sales prices (`sale_price`), base prices
// (`sale_price_base`) and discounts (`sale_takhfif`). An announcement has no header table: its
// rows share `company` and `serial`, carry the header values on every row and are numbered by
// `radif`. Serials run from 1 per company and table without gaps: a new announcement takes the
// highest serial plus 1 and a delete lowers every later serial by 1.
//
// The store reads, checks, saves and deletes whole announcements; each save and each delete is
// one transaction with its activity row in `sale_carbar_control`. A save or a delete of a stored
// announcement first checks, under the numbering lock, the identity taken when it was read: an
// announcement moved down by another user's delete is written where it stands now, and one changed
// or deleted meanwhile is not touched, so that neither lands on another announcement.

#include <QString>
#include <optional>
#include <vector>

#include "documents/document_identity.h"
#include "library/rights_guard.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace salesmgmt {

enum class announcement_kind { price, base_price, discount };

// The table of a kind.
QString announcement_table(announcement_kind k);

// One row of an announcement as the entry grid holds it: texts as typed (numbers may carry
// group separators; empty counts as 0).
struct announcement_line {
    QString part, name;
    QString fee;                   // price: unit price; discount: amount per unit
    QString darsad;                // discount only: percentage
    QString quantity1, quantity2;
    QString money1, money2;        // discount only: purchase-amount window
    QString date1, date2;
    QString nobat;                 // discount only: purchase turn
    int row = 0;                   // its row in the editor's grid from 1 (blank rows counted); 0: its place here
};

struct announcement {
    qint64 serial = 0;
    QString date;
    QString person, person_sale;   // codes; empty for every buyer / every agent
    QString person_name, person_sale_name;  // their names in the persons file, as read; empty when none
    QString onvan, tasviyeh;       // price kinds only
    bool batel = false, fori = false;
    std::vector<announcement_line> lines;
};

// The first fault of an announcement before it is saved (the editor's `chk_sanad`): the full
// message, the control to focus ("SSDBGrid1" or "MDATE") and the faulty row (from 0; -1 for a
// header fault).
struct announcement_fault {
    QString message;
    QString focus;
    int row = -1;
};
std::optional<announcement_fault> check_announcement(announcement_kind k, const announcement& a);

// What a save must know of the user and the moment.
struct activity_user {
    int serial = 0;
    QString name;
};

// Writes the sales activity row of an action (`amal`, with its description) of the user at the
// server's time, inside the caller's transaction.
void log_sales_activity(db::connection& c, int company, const activity_user& u, const QString& amal,
                        const QString& attach);

class announcement_store {
public:
    // `rights`: of the user whose saves and deletes go through this store; the sales edit right
    // saves, the sales delete right deletes (without them the store only reads).
    announcement_store(db::connection& c, int company, announcement_kind k, rights_guard rights = {})
        : c_(c), company_(company), kind_(k), rights_(std::move(rights)) {}

    announcement_kind kind() const { return kind_; }

    // Navigation by serial; nullopt when there is no such announcement.
    std::optional<qint64> first_serial();
    std::optional<qint64> last_serial();
    std::optional<qint64> next_serial(qint64 after);
    std::optional<qint64> previous_serial(qint64 before);
    bool exists(qint64 serial);

    // The announcement with its rows (rows whose item no longer exists are left out), and the
    // identity of its stored rows for a later save or delete; nullopt when the serial has no rows.
    std::optional<announcement> read(qint64 serial, documents::document_identity* identity = nullptr);
    // The identity of the stored rows of the serial (not stored when there are none).
    documents::document_identity identity(qint64 serial);

    // Stores a new announcement under the company's highest serial plus 1 (taken inside the
    // transaction) and returns that serial.
    qint64 save_new(const announcement& a, const activity_user& u);
    // Replaces the rows of the stored announcement read with `loaded`, under the serial it holds
    // now (a delete of an earlier one moves it down), and returns that serial. When it was changed
    // or deleted since it was read, nothing is written and nullopt is returned.
    std::optional<qint64> save_existing(const announcement& a, const activity_user& u,
                                        const documents::document_identity& loaded);
    // The server's day (its date text), kept with the identity of an announcement read on it.
    QString server_day();
    // After save_existing refused the announcement read with `loaded` on the day `read_on`: the
    // identity of the rows under its serial when they are still that announcement, as another
    // user's save left it (no announcement of the kind under that serial or a lower one has been
    // deleted since, so none moved), for a save_existing that replaces it; nullopt when it is gone
    // or a delete may have moved another announcement under its serial. Read under the numbering
    // lock.
    std::optional<documents::document_identity> changed_in_place(const documents::document_identity& loaded,
                                                                 const QString& read_on);
    // Deletes the announcement read with `loaded` (where it stands now) and lowers the serial of
    // every later one by 1; returns the serial it held. One changed or deleted since it was read is
    // refused with documents::changed_by_others_text.
    qint64 remove(const documents::document_identity& loaded, const activity_user& u);

    // The search list: one line per announcement (`serial`, `date`, `person_name`,
    // `person_sale_name`) under the filters that are filled, ordered by serial.
    struct search_filter {
        QString person, person_sale;
        bool fori = false, batel = false;
        QString date_from, date_to;  // empty or the empty date: no limit
        qint64 serial_from = 0, serial_to = 0;
    };
    db::row_set search(const search_filter& f);

    // The active sellable items (`number`, `name`) under the editor's item filters, ordered by
    // number: class, group, code pattern (SQL LIKE; "%" or blank for all), item mix serial.
    struct item_filter {
        QString tabag, band, pattern, mix;
    };
    db::row_set filtered_items(const item_filter& f);

    // The editors' pick lists: the active sellable items (`number`, `name`, `tabag`, `band`,
    // `unit`) by number; the persons listed as sales agents (`serial`, `no_person`, `name`) by
    // name; the item mixes (`serial`, `name`) by serial.
    db::row_set sellable_items();
    db::row_set sale_agents();
    db::row_set item_mixes();

private:
    void insert_rows(const announcement& a, qint64 serial);
    void log(const activity_user& u, const QString& action, qint64 serial);

    db::connection& c_;
    int company_;
    announcement_kind kind_;
    rights_guard rights_;
};

// The activity description of an announcement kind followed by the serial.
QString announcement_activity_text(announcement_kind k, qint64 serial);

}  // namespace salesmgmt
