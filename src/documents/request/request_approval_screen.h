#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "documents/request/request_approval_parts.h"
#include "documents/request/request_queries.h"
#include "documents/request/request_store.h"
#include "platform/widgets/data_grid.h"
#include "shell/toolbar_screen.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
struct session_state;

namespace widgets {
class picture_panel;
}

namespace documents {

class approval_search_panel;

// The frame of the request approval screens (purchase requests and goods requests): one request
// of the company at a time, browsed by number or through the requests a search found, found by
// its number, shown with its lines, the requester's and the approver's remarks, the history and
// the referrals, on an entry tab with the search, list and picture tabs beside it. The approver
// ticks `mtayid` (or withdraws an own approval), sets the approved quantity of each line
// (`SSCommand1` copies the requested ones) and saves (`m_update`) through the kind's store,
// which checks the approval and changes only the approval's columns. A kind gives its header
// boxes, any further inner tabs, its picture tab, its history and what the screen enables.
class request_approval_screen : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    qint64 shown_serial() const { return loaded_ ? loaded_->request.serial : 0; }
    // The request as the screen shows it: the loaded one with the approval mark, the approver's
    // remark and the approved quantities typed (throws `refusal` for a quantity that is no number).
    request_record shown_request() const;
    bool save();
    // The approval mark, the approver's remark or an approved quantity differs from the stored
    // request (a quantity that is no number counts as an edit).
    bool has_unsaved_edits() const override;
    bool may_close_at_exit() override;

protected:
    struct kind {
        QString name;  // object name
        QString title;
        QString right;  // the right to change the kind's requests
        request_book book;
        QString lines_name;
        approval_widths widths;
        int history_user_width;
        int history_time_width;
        std::vector<widgets::grid_column> results;  // the columns of the search result list
        QString picture_tab;                        // the caption of the picture tab
        QSize size;
    };
    request_approval_screen(session_state& session, const kind& k, QWidget* parent);

    // Builds the tabs; the kind's constructor calls it first.
    void build();
    // Opens on request `serial` when it exists, else on the company's last.
    void open_on(qint64 serial);

    virtual request_store store() const = 0;
    // The header boxes on the entry tab, among them the number box and its find box
    // (make_number_box, make_find_box).
    virtual void build_head(QWidget* entry, QGridLayout* head) = 0;
    virtual void add_inner_tabs(QTabWidget* inner);
    // The picture tab: its page, with `picture_` set.
    virtual QWidget* build_picture_page(QTabWidget* tabs) = 0;
    // The action log of a request into `history_`.
    virtual void show_history(qint64 serial) = 0;
    // Shows the loaded request (or none) and enables what serves it.
    virtual void swap() = 0;
    // Runs when another tab is chosen.
    virtual void tab_shown();

    // The number box `mserial` and the box `mfind_sanad` that a double-click on it opens.
    void make_number_box(QWidget* entry);
    void make_find_box(QWidget* entry);
    void show_serial(std::optional<qint64> serial);
    // What every kind shows of the loaded request: the header, the marks, the remarks, the
    // lines, the history, the referrals and the totals.
    void show_loaded(const request_record& r);
    void clear_grids();
    void show_totals();
    // True when nothing unsaved would be lost, or the user agrees to drop it.
    bool may_drop_edits();
    // Back on the entry tab, the request chosen in the result list is shown, asking first when
    // edits would be dropped.
    void show_chosen_result();
    // The stored approval picture of the shown request, read when the picture tab is open for
    // another request than the one last read.
    void show_picture();

    session_state& session_;
    const kind kind_;
    std::optional<loaded_request> loaded_;
    QLineEdit *mserial_ = nullptr, *mfind_sanad_ = nullptr, *mdate_ = nullptr, *mname_person_ = nullptr;
    QLineEdit *mvahead_ = nullptr, *mname_person_ok_ = nullptr, *mtayid_date_ = nullptr;
    QCheckBox *mtayid_ = nullptr, *mbatel_ = nullptr;
    QPlainTextEdit *mattach_ = nullptr, *mattach_ok_ = nullptr;
    approval_totals totals_;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::data_grid* results_ = nullptr;
    QString results_path_;  // the saved layout of the result list, reloaded by the search's undo
    approval_search_panel* search_page_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* entry_ = nullptr;
    QWidget* picture_page_ = nullptr;
    widgets::picture_panel* picture_ = nullptr;
    qint64 picture_serial_ = -1;
    bool pages_need_a_request_ = false;  // with no request shown, the other tabs go back to the entry tab

private:
    void move(const QString& button);
    void run_search();
};

}  // namespace documents
