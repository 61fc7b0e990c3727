#pragma once

#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "documents/document_screen.h"
#include "documents/request/request_lines.h"
#include "documents/request/request_queries.h"
#include "documents/request/request_search_panel.h"
#include "documents/request/request_store.h"
#include "library/cartable_link.h"
#include "library/lookup_catalogue.h"
#include "library/lookup_views.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class picture_panel;
}  // namespace widgets

namespace documents {

class request_search_panel;

// What tells the two request entry screens apart besides their own tabs and lists: names,
// rights, the widths of the lines grid, the saved layouts, the search and the header.
struct request_screen_kind {
    QString name;  // the screen's object name
    QString title;
    QString update_right, delete_right;
    // The widths of the lines grid's item name, quantity, centre and project, and description.
    int part_name_width = 220, quantity_width = 80, centre_width = 60, description_width = 200;
    QString lines_layout, results_layout;  // saved grid layouts (no results layout: none)
    QStringList lines_layout_required;     // a saved lines layout without these columns is replaced
    // The declared length and digits of a column of the stored lines, which limit the typed cells.
    line_description<request_line>::length_fn line_lengths;
    line_description<request_line>::digits_fn line_digits;
    request_book book = request_book::goods;
    bool delivery_search = false;  // the search tab offers the delivery fields
    QString picture_caption;
    QString control_name, control_caption;  // the label shown under the user's request control
    QString serial_caption = QStringLiteral("شماره");  // the label of the request's number
    // The review's own labels of the number and the requester and caption of its picture tab
    // ('' the entry screen's).
    QString review_serial_caption, review_requester_caption;
    QString review_picture_caption = QStringLiteral(" تصوير ");
    bool review_looks_set = false;  // the review's sunken remark with its picture button, light-blue referrals
    int review_answer_length = 250;  // the review's answer box takes at most so many characters
    // The review's send button can always be pressed; pressed when the request shown is not the
    // cartable item's, it only closes the review.
    bool review_reply_always_pressable = false;
    // The review's picture tab shows no buttons, its referrals page no send button.
    bool review_picture_alone = false;
    request_search_words search_words;  // the search tab's labels
    QString results_requester_caption = QStringLiteral("شخص درخواست كننده");  // the list's first column
    int list_width = 180;                   // the requester and unit lists
    int header_columns = 4;                 // columns the marks row spans
    int header_stretch = -1;                // the header column that takes the spare width (-1: none)
    bool approval_mark_only_when_approved = false;
    bool units_fixed_at_opening = false;  // the unit list is not read again when it drops down
    // Opening the list tab moves its current row onto the request shown.
    bool list_follows_shown = false;
    // Clearing the search keeps the two attribute filters.
    bool undo_keeps_attributes = true;
    // Clearing the search empties the requester and unit also under the control.
    bool undo_empties_controlled_lists = false;
    // The entry screen's referral grid ticks "تاييد" for an answer whose code is not 0 (else for
    // code 1 only).
    bool referral_ok_unless_zero = false;
    QSize size;
    // The review's approved quantity shows empty on a line that requests nothing.
    bool approved_empty_without_request = false;
    // Whether F9 narrows the items-by-name list to the names holding the name cell's whole text
    // (else each of its first three words).
    bool f9_by_whole_text = false;
    // Deleting the picture with none shown does nothing, before the approved request's refusal.
    bool picture_delete_needs_a_picture_first = false;
};



// The request entry screen of either kind: one request of the active company at a time, within
// the user's request control (a unit and requester his requests are confined to). Its header
// (number, date, requester, unit, cancelled and approved marks), the lines grid `SSDBGRID1` with
// its item list and total, the inner tabs, the search and list tabs and the picture tab. New,
// save, back and delete with renumbering come from the request store; the screen reads the typed
// values back into a request and shows what the store says. A kind's screen adds its header
// fields, inner tabs, pages and lists, and calls build() at the end of its constructor.
//
// The review of a request referred to the user (`stock_request_view`, `kharid_request_view`) is
// the entry screen in the review mode, built by build_review(): the one request, read-only, with
// the approver and the approval date, the approved quantity of each line beside the requested one
// (the only cells that take typing) and their total, without the search, list and tools pages.
// Its last inner tab answers the referral of the cartable item it was opened from: approve (with
// the approved quantities) or reject, through the store's answer.
class request_screen : public documents::document_screen {
    Q_OBJECT
public:
    bool chk_sanad() override { return true; }  // the store's checks run on the request read back
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }

    // The request on screen as read back from the controls (line `radif` = grid position from
    // 1); throws `refusal` when a quantity is not a number.
    request_record read_request() const;
    const std::optional<request_control>& control() const { return control_; }

protected:
    request_screen(session_state& session, request_screen_kind kind, QWidget* parent);

    // Builds the screen and shows the request `open_serial` (when stored, else the last one).
    void build(qint64 open_serial);
    // Builds the screen as the review of request `serial` (nothing shown when it is not stored),
    // answering the referral `referral` of the cartable item `item` (none: opened from another
    // screen, no answer).
    void build_review(qint64 serial, referred_kind referral, std::optional<cartable_link::item> item);

    // What a kind's screen adds.
    struct picture_tab {
        QWidget* page = nullptr;
        widgets::picture_panel* view = nullptr;
        QPushButton* save = nullptr;
        QPushButton* remove = nullptr;
    };
    virtual request_store store() const = 0;
    virtual void add_header_fields(QWidget* panel, QGridLayout* grid) { Q_UNUSED(panel); Q_UNUSED(grid); }
    // The inner tabs under the lines; sets attach_, history_ and referrals_.
    virtual QTabWidget* build_inner_tabs(QWidget* page) = 0;
    virtual picture_tab build_picture_tab() = 0;
    virtual void add_pages(QTabWidget* tabs) { Q_UNUSED(tabs); }
    // The requester and unit lists when no control holds, the item list, the attribute captions
    // and the kind's own lists.
    virtual QStringList requesters() = 0;
    virtual QStringList units() = 0;
    virtual void build_kind_lists() = 0;
    struct action {
        QString carbar, amal, datetime;
    };
    virtual std::vector<action> history(qint64 serial) = 0;
    virtual QString new_request_date() = 0;
    virtual void show_kind_fields(const request_record& r) { Q_UNUSED(r); }
    virtual void read_kind_fields(request_record& r) const { Q_UNUSED(r); }
    virtual void clear_kind_fields() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    std::optional<qint64> neighbour(qint64 from, bool back) override;
    bool load_serial(qint64 serial) override;
    void apply_rights() override;
    void mode_changed() override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override {}
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return {}; }
    void tab_shown(int index) override;

    // The item lists of the lines grid, by code (`SSDBDropDown1`) and by name (`SSDBDropDown2`),
    // both bound to the look-up `list`: a typed code or name of the list fills both cells, a blank
    // one empties the other cell, another one is refused (with the message only while the list is
    // empty). F9 in any cell narrows the name list to the names holding the words of the line's
    // item name; closing the list shows them all again.
    // `by_code` and `by_name` are how the code list and the name list show the catalogue's rows
    // (an empty view: as the catalogue gives them).
    void attach_item_list(const QString& list, const lookup_view& by_code = {}, const lookup_view& by_name = {});
    // The inner tabs' own controls: the remark box (attach_), the action history (history_, with
    // the widths of its user and time columns) and the referrals made (referrals_).
    QPlainTextEdit* make_remarks(QWidget* parent);
    widgets::data_grid* make_history(QWidget* parent, int user_width, int time_width);
    widgets::data_grid* make_referrals(QWidget* parent);

    session_state& session_;
    request_screen_kind kind_;
    std::optional<request_control> control_;
    std::optional<loaded_request> loaded_;
    lookup_lists lookups_;
    QWidget* entry_page_ = nullptr;
    QLineEdit* serial_ = nullptr;
    QLineEdit* find_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    QComboBox* requester_ = nullptr;
    QComboBox* unit_ = nullptr;
    QCheckBox* batel_ = nullptr;
    QCheckBox* tayid_ = nullptr;
    QLabel* control_label_ = nullptr;
    QPlainTextEdit* attach_ = nullptr;
    // How the lines grid shows the request's lines (its description is made from it).
    request_line_look line_look_;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::grid_drop_down* items_ = nullptr;
    widgets::grid_drop_down* names_ = nullptr;
    request_search_panel* search_page_ = nullptr;
    widgets::data_grid* results_ = nullptr;
    picture_tab picture_;
    qint64 picture_serial_ = 0;
    // The review: the answered referral, the cartable item it is about, the approval boxes and the
    // requester's code (made by the review when the kind's header has none).
    bool review_ = false;
    bool reading_back_ = false;  // Back is reading the request again (under the control)
    referred_kind referral_;
    std::optional<cartable_link::item> item_;
    std::optional<cartable_context> context_;
    QGridLayout* header_grid_ = nullptr;
    QLineEdit* name_person_ok_ = nullptr;
    QLineEdit* tayid_date_ = nullptr;
    QLineEdit* review_person_ = nullptr;

private:
    void build_screen();
    void show_review(qint64 serial);
    QWidget* build_review_tabs();
    void lock_review_lines();
    // The lines with their approved quantities, for the answer.
    std::vector<request_line> answer_lines() const;
    QWidget* build_header(QWidget* page);
    void build_lists();
    void show_total();
    void on_cell_changed(int row, const QString& column);
    void delete_request();
    void find_typed_serial();
    void run_search();
    void save_picture();
    void delete_picture();
};

}  // namespace documents
