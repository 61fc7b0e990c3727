#pragma once

#include <QString>
#include <optional>

#include "documents/document_screen.h"
#include "library/lookup_catalogue.h"
#include "purchase/kharid_request_print.h"
#include "purchase/kharid_request_store.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class picture_panel;
}  // namespace widgets

namespace stock {
class request_search_panel;
}

namespace purchase {

// The purchase request entry screen "درخواست خريد & خريد " (`kharid_request`): one request of the
// active company at a time, within the user's request restriction (the unit and requester his
// requests are confined to). Its header (number, date, requester, unit, cancelled and approved
// marks), the lines grid `SSDBGRID1` with the item list and the total, the remark and the action
// history. New, save, back and delete with renumbering come from the purchase request store; the
// screen reads the typed values back into a request and shows what the store says.
class kharid_request_screen : public documents::document_screen {
    Q_OBJECT
public:
    explicit kharid_request_screen(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);

    bool chk_sanad() override { return true; }  // the store's checks run on the request read back
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }

    // The request on screen as read back from the controls (line `radif` = grid position from
    // 1); throws `refusal` when a quantity is not a number.
    kharid_request read_request() const;
    // What the printed request shows: the header as shown, the lines as last loaded or saved.
    kharid_request_print_data print_data() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    bool load_serial(qint64 serial) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void apply_rights() override;
    void tab_shown(int index) override;
    void delete_record() override {}
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return {}; }

private:
    QWidget* build_header(QWidget* page);
    void build_lists();
    void show_total();
    void on_cell_changed(int row, const QString& column);
    void delete_request();
    void run_search();
    void find_typed_serial();
    void save_picture();
    void delete_picture();
    kharid_request_store store() const;

    session_state& session_;
    std::optional<kharid_request_control> control_;
    std::optional<loaded_kharid_request> loaded_;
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
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::grid_drop_down* items_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    stock::request_search_panel* search_page_ = nullptr;
    widgets::data_grid* results_ = nullptr;
    QWidget* picture_page_ = nullptr;
    widgets::picture_panel* picture_ = nullptr;
    QPushButton* picture_save_ = nullptr;
    QPushButton* picture_delete_ = nullptr;
    qint64 picture_serial_ = 0;
};

// Registers the entry screen (opened from the purchase menu's "درخواست خريد").
void register_kharid_request_screens();

}  // namespace purchase
