#pragma once

// The SMS screen `sms_form`: the company's SMS settings, the recipients handed over by the person
// screens and the toolbar, the send by the chosen method, and the log of what was sent. A child
// window of the main window; closing it stores the settings.

#include <QWidget>
#include <memory>
#include <vector>

#include "office/messaging/sms_delivery.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace io {
class gsm_modem;
}
namespace widgets {
class data_grid;
class jalali_date_edit;
class grid_drop_down;
class lookup_combo;
}  // namespace widgets

namespace office {

class sms_form : public QWidget {
    Q_OBJECT
public:
    explicit sms_form(QWidget* parent = nullptr);
    ~sms_form() override;

    // The recipients grid's rows, in grid order.
    std::vector<sms_recipient> recipients() const;
    void add_recipient(const sms_recipient& r, const QString& radif = {});
    // `m_calc`: checks and sends by the chosen method.
    void send();
    // `SSCommand2` / `SSCommand3`: the sample text replaces / is added to every row's text.
    void copy_sample(bool add);
    // `SSCommand1`: opens the modem's serial port.
    void open_port();
    // `m_calc1` / `m_delete`: shows / deletes the log.
    void show_log();
    void delete_log();
    // Writes the settings row (done at close).
    void save_settings();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void build_settings_page(QWidget* page);
    void build_send_page(QWidget* page);
    void build_log_page(QWidget* page);
    void load();
    void choose_box(int which);
    sms_sender sender() const;

    QTabWidget* tabs_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QComboBox* method_ = nullptr;
    QLineEdit* sample_ = nullptr;
    QCheckBox* select_[5] = {};
    QComboBox* mode_ = nullptr;
    QComboBox* protocol_ = nullptr;
    QLineEdit* parameter_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    widgets::data_grid* grid_ = nullptr;
    widgets::data_grid* log_ = nullptr;
    widgets::jalali_date_edit* from_ = nullptr;
    widgets::jalali_date_edit* to_ = nullptr;
    widgets::lookup_combo* log_user_ = nullptr;
    std::unique_ptr<io::gsm_modem> modem_;
    bool loaded_ = false;
};

// The hand-over rows for the grid: distinct (text, number, name) with a number, ordered by name.
std::vector<sms_recipient> sms_handover_rows(std::vector<sms_recipient> rows);

}  // namespace office
