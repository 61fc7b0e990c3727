#pragma once

// The personal cartable `payam`: each user's desk in the office automation. Its tabs hold the
// unanswered items referred to the user, the older answered items, the items the user sent,
// the unanswered items of the colleague the user stands in for, the request sheet, the month
// calendar and the user's automation settings. An item opens in its review or message screen
// through the screen registry; a review screen not built yet shows the standard notice.

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "library/cartable_link.h"
#include "office/goods_request.h"
#include "office/office_store.h"
#include "office/request_rules.h"
#include "shell/toolbar_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}

namespace office {

class referral_grid;

class payam : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    explicit payam(QWidget* parent = nullptr);
    ~payam() override;

    // Tab indexes of `SSTab1`.
    enum tab { received_tab = 0, answered_tab, sent_tab, substitute_tab, request_tab, phone_tab = 5, calendar_tab, documents_tab, settings_tab };

    // Reloads the received (tab 0) or substitute (tab 3) list, as a double click on the tab does.
    void refresh(int tab);
    // `m_calc` and `m_calc1`: fill the older answered and the sent list.
    void fill_answered();
    void fill_sent();
    // Opens the item of a row of the received or substitute list (the "رويت فايل" cell).
    void open_row(bool substitute, int row);
    // `msanad` / `msanad1`: opens the document of the current row of an archive list.
    void open_archive(bool sent);
    // `m_delete`: withdraws the current unanswered item of the sent list.
    void withdraw();
    // The item of the selected row of the list in front (received, answered, sent or substitute).
    std::optional<cartable_link::item> selected_item() const;
    // `arja`: sends the request of the panel in front.
    void send_request();
    // `m_update3`: saves the alarm switches and the substitute.
    void save_settings();
    // The personal documents: store the current row (`save`), delete it (`delete`), copy it onto
    // the computer (`antaghal`, into `folder`), open it (`run`), add a folder's files
    // (`SSDBCommand3`), copy a description to every row (`SSDBCommand1`), store the list (`m_update2`).
    void store_document();
    void delete_document();
    void copy_document(const QString& folder);
    void run_document();
    void add_folder_files(const QString& folder);
    void copy_description();
    void store_documents();
    // The first load reads the stored list alone; the reload after a delete reads every document.
    void load_documents(bool first = false);
    widgets::data_grid* documents() const { return documents_; }
    // `m_update`: saves the phone book.
    void save_phone_book();
    // The day of the calendar's current cell becomes the chosen day, and its note shows.
    void choose_day();
    // `m_update1`: saves the note of the chosen day.
    void save_note();
    widgets::data_grid* phone_book() const { return phone_; }
    widgets::data_grid* calendar() const { return calendar_; }
    const QString& chosen_date() const { return base_date_; }
    // `set_month`: rebuilds the month calendar.
    void set_month();

    widgets::data_grid* received() const { return received_; }
    widgets::data_grid* substitute() const { return substitute_; }
    widgets::data_grid* answered() const { return answered_; }
    widgets::data_grid* sent() const { return sent_; }
    referral_grid* request_grid() const { return request_grid_; }
    QTabWidget* tabs() const { return tabs_; }
    QTabWidget* request_tabs() const { return request_tabs_; }


private:
    void build_lists();
    void build_requests(QWidget* page);
    void build_calendar(QWidget* page);
    void build_settings(QWidget* page);
    void build_documents(QWidget* page);
    void build_phone_book(QWidget* page);
    void load();
    // Fills the settings tab and the personnel boxes of the request panels from the profile.
    void fill_profile();
    void fill_row_list(widgets::data_grid* grid, const std::vector<inbox_row>& rows);
    void fill_archive(widgets::data_grid* grid, const std::vector<inbox_row>& rows, bool sent);
    // Shows a message or an answer in the message view.
    void show_text(const QString& text);
    // Marks the row of `inbox` answered in the received and substitute lists.
    void mark_answered(qint64 inbox, const QString& answer);
    request_panel read_panel(request_kind k) const;
    void clear_panel(request_kind k);
    // Reads the company's projects again into the request lines' and the money request's lists.
    void refill_projects();
    // Runs the checks of a send; the referral grid then stands on its first row, or on the row
    // without a recipient that refused the send.
    void walk_recipients(const std::vector<referral_row>& rows, const std::function<void()>& check);

    office_store store_;
    QTabWidget* tabs_ = nullptr;
    QTextEdit* board_ = nullptr;
    widgets::data_grid* received_ = nullptr;
    widgets::data_grid* substitute_ = nullptr;
    widgets::data_grid* answered_ = nullptr;
    widgets::data_grid* sent_ = nullptr;
    std::vector<inbox_row> answered_rows_, sent_rows_;
    QComboBox* answered_sender_ = nullptr;
    QComboBox* answered_kind_ = nullptr;
    QComboBox* sent_recipient_ = nullptr;
    QComboBox* sent_kind_ = nullptr;
    widgets::jalali_date_edit* dates_[4] = {};

    // Request sheet.
    QTabWidget* request_tabs_ = nullptr;
    QComboBox* subject_ = nullptr;
    referral_grid* request_grid_ = nullptr;
    widgets::data_grid* files_ = nullptr;
    std::optional<automation_profile> profile_;
    // The fields every goods (0) and purchase (1) request line requires, read at opening.
    line_rules required_[2];

    // Calendar.
    widgets::data_grid* calendar_ = nullptr;
    QLabel* month_label_ = nullptr;
    int first_day_ = 1, month_ = 1, today_ = 1;
    QString base_date_;
    QTextEdit* note_ = nullptr;
    QCheckBox* note_alarm_ = nullptr;
    widgets::data_grid* phone_ = nullptr;

    // Personal documents.
    widgets::data_grid* documents_ = nullptr;

    // Settings.
    widgets::lookup_combo* person_add_ = nullptr;
    // The substitute last picked, or the stored one (kept even when he is no longer an active
    // user): the only text the box takes besides a blank.
    QString person_add_chosen_;
    QCheckBox* alarm_all_ = nullptr;
    QCheckBox* alarm_fori_ = nullptr;
    QLineEdit* alarm_time_ = nullptr;
    std::vector<QCheckBox*> referral_views_;  // shown, never changed here
};

// The text the cartable writes into a message view for an item of kind 0 or 7.
QString message_text(int kind, bool substitute, const inbox_row& row, const QString& stored);

}  // namespace office
