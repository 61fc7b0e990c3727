#pragma once

// The referral dialogs: `dabir_auto_sanad` refers the saved document that the opening screen
// named (cartable_link::pending_document), `dabir_auto_car_report` refers the printed report
// whose pages the main window exported (cartable_link::pending_report) as a new work item. Both
// address the referral the same way: today's date, a subject from the standard subjects and one
// row per recipient.

#include <QDialog>

#include "library/cartable_link.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QTextEdit;

namespace widgets {
class jalali_date_edit;
}

namespace office {

class referral_grid;

class referral_dialog : public QDialog {
    Q_OBJECT
public:
    enum class mode { document, report };
    referral_dialog(mode m, QWidget* parent = nullptr);
    ~referral_dialog() override;

    // `chk_sanad`: true when the referral may be sent; otherwise it has told the user why.
    bool chk_sanad();
    // `ok`: checks, asks (documents), writes and closes.
    void send();
    // `L_carbar`: the recipients chosen in the picker join the rows.
    void transfer(const QStringList& names);

    referral_grid* grid() const { return grid_; }

protected:
    void done(int r) override;
    void changeEvent(QEvent* e) override;

private:
    mode mode_;
    cartable_link::document_referral document_;
    cartable_link::report_referral report_;
    widgets::jalali_date_edit* date_ = nullptr;
    QComboBox* subject_ = nullptr;
    QLineEdit* serial_ = nullptr;
    QTextEdit* text_ = nullptr;
    QListWidget* pages_ = nullptr;
    referral_grid* grid_ = nullptr;
    bool cleaned_ = false;
};

}  // namespace office
