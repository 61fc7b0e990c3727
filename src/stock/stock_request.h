#pragma once

#include <QString>
#include <optional>

#include "documents/document_screen.h"
#include "library/lookup_catalogue.h"
#include "stock/goods_request_store.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class picture_panel;
}  // namespace widgets

namespace stock {

class request_search_panel;

// The goods request entry screen "درخواست كالا & انبارداري" (`stock_request`): one request of the
// active company at a time, within the user's request control (a unit and requester his requests
// are confined to). Its header (number, date, requester, unit, pro-forma link, cancelled and
// approved marks), the lines grid `SSDBGRID1` with its pick lists and total, the remark,
// referral, history and delivery tabs, and the picture tab. New, save, back and delete with
// renumbering come from the goods request store; the screen reads the typed values back into a
// request and shows what the store says.
class stock_request_screen : public documents::document_screen {
    Q_OBJECT
public:
    explicit stock_request_screen(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);

    bool chk_sanad() override { return true; }  // the store's checks run on the request read back
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }

    // The request on screen as read back from the controls (line `radif` = grid position from
    // 1); throws `refusal` when a quantity is not a number.
    goods_request read_request() const;
    const std::optional<request_control>& control() const { return control_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    bool load_serial(qint64 serial) override;
    void apply_rights() override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override {}
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return {}; }
    void tab_shown(int index) override;

private:
    QWidget* build_header(QWidget* page);
    QWidget* build_inner_tabs(QWidget* page);
    QWidget* build_web_service_page();
    void build_lists();
    void show_total();
    void on_cell_changed(int row, const QString& column);
    void delete_request();
    void find_typed_serial();
    void refer_request();
    void show_staff_picture();
    void open_proforma();
    void run_search();
    void clear_search();
    goods_request_store store() const;

    QLineEdit* box(const char* name) const;

    session_state& session_;
    std::optional<request_control> control_;
    std::optional<loaded_goods_request> loaded_;
    lookup_lists lookups_;
    QWidget* entry_page_ = nullptr;
    QWidget* picture_page_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::jalali_date_edit* date_distribute_ = nullptr;
    QComboBox* requester_ = nullptr;
    QComboBox* unit_ = nullptr;
    QCheckBox* batel_ = nullptr;
    QCheckBox* tayid_ = nullptr;
    QLabel* control_label_ = nullptr;
    QPlainTextEdit* attach_ = nullptr;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::picture_panel* picture_ = nullptr;
    widgets::grid_drop_down* items_ = nullptr;
    widgets::grid_drop_down* centres_ = nullptr;
    widgets::grid_drop_down* projects_ = nullptr;
    widgets::grid_drop_down* contracts_ = nullptr;
    widgets::grid_drop_down* dish_ = nullptr;
    widgets::grid_drop_down* dish_serial_ = nullptr;
    qint64 picture_serial_ = 0;
    request_search_panel* search_page_ = nullptr;
    widgets::data_grid* results_ = nullptr;
};

}  // namespace stock
