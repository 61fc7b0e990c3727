#pragma once

#include <QWidget>
#include <optional>

#include "purchase/kharid_request_print.h"
#include "purchase/kharid_request_store.h"
#include "stock/request_approval_parts.h"
#include "shell/toolbar_screen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
struct session_state;

namespace widgets {
class data_grid;
class picture_panel;
}  // namespace widgets

namespace stock {
class approval_search_panel;
}

namespace purchase {

// The purchase request approval "تاييد درخواست خريد" (`kharid_request_ok`): one request of the
// company at a time, browsed by number or through the requests a search found, found by its
// number, shown with its lines, the requester's and the approver's remarks, the approval history
// and the referrals. The approver ticks `mtayid` (or withdraws an own approval),
// sets the approved quantity of each line (`SSCommand1` copies the requested ones) and saves
// (`m_update`) through the purchase request store, which checks the approval and changes only
// the approval's columns.
class kharid_request_ok : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    kharid_request_ok(session_state& session, qint64 serial, QWidget* parent = nullptr);

    qint64 shown_serial() const { return loaded_ ? loaded_->request.serial : 0; }
    // The request as the screen shows it: the loaded one with the approval mark, the approver's
    // remark and the approved quantities typed (throws `refusal` for a quantity that is no number).
    kharid_request shown_request() const;
    bool save();
    // What the approval sheet prints: the header as shown, the lines as last loaded or saved.
    kharid_request_print_data print_data() const;

private:
    void build();
    void show_serial(std::optional<qint64> serial);
    void swap();
    void show_totals();
    void move(const QString& button);
    kharid_request_store store() const;
    void show_picture();
    void use_saved_layouts();
    void run_search();
    void tab_shown();

    session_state& session_;
    std::optional<loaded_kharid_request> loaded_;
    QLineEdit *mserial_ = nullptr, *mdate_ = nullptr, *mname_person_ = nullptr, *mvahead_ = nullptr;
    QLineEdit *mname_person_ok_ = nullptr, *mtayid_date_ = nullptr, *mfind_sanad_ = nullptr;
    QCheckBox *mtayid_ = nullptr, *mbatel_ = nullptr;
    QPlainTextEdit *mattach_ = nullptr, *mattach_ok_ = nullptr;
    stock::approval_totals totals_;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::data_grid* results_ = nullptr;
    QString results_path_;
    stock::approval_search_panel* search_page_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* picture_page_ = nullptr;
    widgets::picture_panel* picture_ = nullptr;
    QPushButton* picture_save_ = nullptr;
    QPushButton* picture_delete_ = nullptr;
    qint64 picture_serial_ = -1;
};

void register_kharid_request_ok_screen();

}  // namespace purchase
