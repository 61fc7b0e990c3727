#pragma once

#include <QDialog>

#include "sales/sale_invoice_treasury.h"

struct session_state;
class QLabel;
class QLineEdit;

namespace widgets {
class data_grid;
}

namespace sales {

// The treasury list of an invoice "اسناد دريافتي فاكتورهاي فروش & فروش ": the cash and cheque
// documents that settle the invoice of the given printed number, the totals received and paid,
// and buttons that open the cash or cheque screen on the chosen document. Changes no data.
class sale_nagad : public QDialog {
    Q_OBJECT
public:
    // `link` names a sales return's documents ("sale_return_nagad", "اسناد دريافتي فاكتورهاي برگشتي
    // فروش & فروش ") when its `no_kharid_zavlin` is -1.
    sale_nagad(session_state& session, const QString& factor, QWidget* parent = nullptr, treasury_link link = {});

    // Shows the list as a child window beside the screen that asks for it, so that the treasury
    // screens it opens can be worked in while it stays open. While a list of the same name is
    // open, that one is brought to the front instead: a sales list then shows the documents of
    // `factor`, a purchase list still those of the invoice it was opened for.
    static sale_nagad* open(session_state& session, const QString& factor, treasury_link link = {});

    const invoice_treasury_list& list() const { return list_; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void load(const QString& factor);
    // The totals under their columns.
    void place_totals();
    void open_document(int kind);

    session_state& session_;
    treasury_link link_;
    QString factor_;
    QLineEdit* number_ = nullptr;
    QLabel *paid_ = nullptr, *received_ = nullptr;
    QWidget* strip_ = nullptr;  // holds the totals under the grid
    invoice_treasury_list list_;
    widgets::data_grid* grid_ = nullptr;
};

}  // namespace sales
