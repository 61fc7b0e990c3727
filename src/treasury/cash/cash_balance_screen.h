#pragma once

// The quick balance of one cash box or bank account up to a date (`nagad_inventory_speed`): its
// opening balance, the cash received and paid, the received cheques by state, the paid cheques,
// the totals of each side and the final balance, with the cheques behind each cheque figure.
// Opened by the cash screens (and the cheque payment screen) on the account of their document.
// It writes nothing.

#include <QWidget>

#include "shell/toolbar_screen.h"

class QCheckBox;
class QComboBox;
class QLabel;

struct session_state;

namespace db {
class row_set;
}

namespace widgets {
class jalali_date_edit;
}

namespace treasury {

void register_cash_balance_screen();
// Shows the quick balance on `account` (0: the first account).
void open_cash_balance(qint64 account);

class cash_balance_screen : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    cash_balance_screen(session_state& session, qint64 account, QWidget* parent = nullptr);

    // The computation of `m_calc`.
    void calculate();
    QString figure(const QString& name) const;

private:
    void fill_cheques(QComboBox* list, int figure);
    void show_accounts(const db::row_set& accounts);

    session_state& session_;
    QComboBox* bank_list_ = nullptr;
    widgets::jalali_date_edit* to_ = nullptr;
    QCheckBox* with_not_final_ = nullptr;
};

}  // namespace treasury
