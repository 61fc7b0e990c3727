#pragma once

// The search tab "جستجو" of the goods and purchase request approval screens: request number,
// date and quantity ranges, requester, unit, item and remark, the approver, the approved
// quantities, the approver's remark and the approval dates, each range with its "تا" button;
// the goods request's adds centre, project, contract and the item attributes. "محاسبه"
// (`m_calc`) and "پاك كن" (`m_undo`) are the screen's to wire. The panel reads its fields back
// into a filter for the request search.

#include <QStringList>
#include <QWidget>
#include <optional>

#include "documents/request/request_queries.h"
#include "library/lookup_catalogue.h"

class QComboBox;
class QLineEdit;
class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
class lookup_combo;
}  // namespace widgets

namespace documents {

class approval_search_panel : public QWidget {
    Q_OBJECT
public:
    // `book`: goods requests (item by code, with centre, project, contract and attributes) or
    // purchase requests (item picked by name).
    explicit approval_search_panel(request_book book, QWidget* parent = nullptr);

    QPushButton* calc() const { return calc_; }
    QPushButton* undo() const { return undo_; }
    widgets::lookup_combo* items() const { return items_; }

    void set_lists(const QStringList& persons, const QStringList& units);
    // Goods requests: the look-up lists of the item, centre, project, contract and container
    // filters (the containers from coded list `attributes_list`), and the requesting units (coded
    // list `units_list`) read again when their list drops down.
    void bind_goods_lists(session_state& session, int units_list, int attributes_list);
    // Purchase requests: the items open to purchase, picked by name, and the requesting units (coded
    // list `units_list`), both read again on opening when their list changed.
    void bind_purchase_lists(session_state& session, int units_list);
    // The captions of the attribute filters (goods requests only).
    void set_attribute_captions(const QString& dish_name, const QString& dish_name2);

    // The filled fields as a filter; a look-up text that is not an entry of its list is refused.
    // On goods requests the quantity bounds are whole numbers.
    goods_request_filter filter() const;
    // Empties the filters; on goods requests the centre, project, contract and container filters
    // (and the item last chosen, behind its emptied box) keep their values.
    void clear();

private:
    void bind_items(session_state& session, const QString& kind);
    void bind_units(session_state& session, int units_list);
    QString text(const char* name) const;
    // The code of the row chosen in a look-up box; empty for a blank box; a text that is not
    // the chosen row's shown value is refused.
    QString chosen_code(widgets::lookup_combo* box) const;

    bool goods_ = false;
    QComboBox* persons_ = nullptr;
    QComboBox* units_ = nullptr;
    widgets::lookup_combo* items_ = nullptr;
    // The chosen item's code and name; goods requests: the centre, project, contract and
    // container look-ups.
    QLineEdit* part_code_ = nullptr;
    QLineEdit* part_name_ = nullptr;
    widgets::lookup_combo* centres_ = nullptr;
    widgets::lookup_combo* projects_ = nullptr;
    widgets::lookup_combo* contracts_ = nullptr;
    widgets::lookup_combo* dishes_ = nullptr;
    lookup_lists lookups_;
    QPushButton* calc_ = nullptr;
    QPushButton* undo_ = nullptr;
};

// Browsing through a search result list (`serial` column): first, last, or the next / previous
// row after `shown` from the current row (the last / first row when none). Makes that row
// current and gives its serial; nullopt when the list is empty.
std::optional<qint64> walk_result_rows(widgets::data_grid* results, qint64 shown, const QString& button);
// Moves the current row of a search result list onto the request `shown`: forward from the
// current row when its serial is lower (the last row when not found), else backward (the first).
void follow_shown_row(widgets::data_grid* results, qint64 shown);

}  // namespace documents
