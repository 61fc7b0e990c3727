#pragma once

#include <QWidget>

#include "shell/toolbar_screen.h"
#include "stock/warehouse_document_pictures.h"
#include "stock/warehouse_document_queries.h"
#include "stock/warehouse_referral_reply.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
struct session_state;

namespace documents {
class referral_reply_panel;
}

namespace widgets {
class data_grid;
class picture_panel;
}

namespace stock {

// The review screens of one warehouse document: `stock_resid_view` (receipt) and
// `stock_haval_view` (issue), twins that differ in captions, kind codes and a few labels. They
// show the header, the lines with their unit serials, the remark, the transport fields, the
// action history and the referrals, and change nothing in the document.
class warehouse_document_view : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    warehouse_document_view(session_state& session, documents::slip_kind kind, qint64 serial,
                            QWidget* parent = nullptr);

    documents::slip_kind kind() const { return kind_; }
    // The serial of the document shown; 0 when the document was not found.
    qint64 shown_serial() const { return shown_; }

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void apply_settings();
    void swap(qint64 serial);
    void empty_file();
    void fill_history_and_referrals(qint64 serial);
    void open_reference();
    void open_production_card();
    void open_trade_document();
    void show_picture(const std::optional<QByteArray>& bytes);
    void finalise();

    bool receipt() const { return kind_ == documents::slip_kind::receipt; }

    session_state& session_;
    documents::slip_kind kind_;
    qint64 shown_ = 0;
    bool shown_final_ = false;  // the stored final flag of the document shown
    int no_kharid_zavlin_ = 0;  // the kind of the trade link of the document shown
    warehouse_view_settings settings_;

    QLineEdit *mserial_ = nullptr, *mdate_ = nullptr, *stock_list_ = nullptr, *person_list_ = nullptr;
    QLineEdit *min_out_ = nullptr, *mstation_ = nullptr, *mbarg_ = nullptr, *mataf_ = nullptr, *mtolid_ = nullptr;
    QLineEdit* mkharid_zavlin_ = nullptr;
    QLabel *label_person_ = nullptr, *label_kharid_zavlin_ = nullptr, *sum_quantity_ = nullptr;
    QCheckBox *mcontrol_red_ = nullptr, *mcontrol_green_ = nullptr, *maslah_ = nullptr, *mbatel_ = nullptr;
    QPushButton* final_ = nullptr;
    QPushButton* ataf_button_ = nullptr;
    QPlainTextEdit* mattach_ = nullptr;
    QLineEdit* transport_[8] = {};
    QLabel* transport_label_[8] = {};
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::picture_panel* picture_ = nullptr;
    warehouse_picture_pager pager_;
    // The cartable item the screen was opened from (captured at loading), and the reply controls.
    std::optional<cartable_context> context_;
    documents::referral_reply_panel* reply_ = nullptr;
};

void register_stock_screens();

}  // namespace stock
