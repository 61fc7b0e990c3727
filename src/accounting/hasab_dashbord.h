#pragma once

// The finance dashboard "داشبورد مديريت مالي" (`hasab_dashbord`), opened by the main window's
// dashboard button and once at start-up: for the chosen company the cash and bank balances, the
// cheques receivable and payable, the persons' detail-account balances (tab "اطلاعات مالي"); the
// year's sales, purchases and returns, the last twenty invoices of each side, the debtors and the
// creditors (tab "خريد و فروش"); the production choosers (tab "ساخت و توليد"); the payroll totals
// and months (tab "پرسنلي و حقوق دستمزد"); and a help tab. The figures are computed at load and
// after each company choice; a double click enlarges a list over the tab and back.

#include <QWidget>

#include "accounting/dashboard_query.h"

struct session_state;
class QComboBox;
class QLabel;
class QTabWidget;

namespace widgets {
class data_grid;
class lookup_combo;
}  // namespace widgets

namespace accounting {

void register_dashboard_screens();

class hasab_dashbord : public QWidget {
    Q_OBJECT
public:
    explicit hasab_dashbord(session_state& session, QWidget* parent = nullptr);

    int company() const { return company_; }
    // Shows the figures of `company`, whose name `name` heads the text block.
    void choose_company(int company, const QString& name);
    const dashboard_figures& figures() const { return figures_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void build();
    void calc();
    void show_heading(const QString& company_name);
    void toggle_enlarged(widgets::data_grid* g);
    void place_enlarged(QWidget* box, const QWidget* place);

    session_state& session_;
    int company_ = 0;
    QString date_;
    dashboard_figures figures_;
    QTabWidget* tabs_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* company_label_ = nullptr;
    QLabel* shadow_ = nullptr;
    widgets::data_grid* area_ = nullptr;
    widgets::lookup_combo* companies_ = nullptr;
    widgets::lookup_combo* products_ = nullptr;
    QComboBox* months_ = nullptr;
};

}  // namespace accounting
