#pragma once

// The search panel `SSPanel5` of the treasury document screens (cash and cheque receipts and
// payments): the filter boxes of the kind, four to a row, the range buttons that copy a range's
// start into its end, the exclusive state boxes, the search and clear buttons. It reads its
// boxes into the filters of the treasury list (cash_search); the store binds every value.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "treasury/cash/cash_store.h"

class QEvent;
class QLineEdit;
class QWidget;
class lookup_lists;
struct session_state;

namespace documents {
class document_screen;
}

namespace treasury {

class treasury_search_panel : public QObject {
public:
    // `accounts`: the cash boxes and bank accounts offered in `bank_list1`; `users`: the
    // automation users of `list_carbar_auto`. The person, centre and project filters are look-up
    // boxes on `lists`; the centre box of a user confined to `confine_center` offers that centre.
    treasury_search_panel(documents::document_screen& screen, session_state& session, lookup_lists& lists, int kind,
                          const std::vector<account_choice>& accounts, const std::vector<QString>& users,
                          const QString& confine_center = {});

    // The search tab's page: the panel and free room below it.
    QWidget* page() const { return page_; }
    QWidget* panel() const { return panel_; }

    // The filters as the boxes hold them; an empty amount or voucher box is set to 0 first.
    cash_search read() const;
    // A confined user's search names his centre (seller control) or else his account (cashier
    // control): refused with the focus on the box to fill.
    void check_scope(const cash_scope& scope) const;
    // Empties every box and unticks every state box.
    void clear();

    std::function<void()> on_search;  // `m_calc`
    std::function<void()> on_clear;   // `m_undo`, after the boxes are emptied

protected:
    // The amount boxes take their editing form on entering and their grouped form on leaving.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The code a picker filters by: its code box while the picker shows a name, else empty (the
    // code box may still hold "0" or an older code).
    QString picked_code(const char* picker, const char* code) const;

    int kind_;
    QList<QLineEdit*> money_boxes_;
    QWidget* page_ = nullptr;
    QWidget* panel_ = nullptr;
};

}  // namespace treasury
