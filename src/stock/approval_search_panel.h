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

#include "stock/goods_request_queries.h"

class QComboBox;
class QPushButton;

namespace widgets {
class data_grid;
class lookup_combo;
}  // namespace widgets

namespace stock {

class approval_search_panel : public QWidget {
    Q_OBJECT
public:
    // `book`: goods requests (item by code, with centre, project, contract and attributes) or
    // purchase requests (item picked by name from `items()`, which the screen binds).
    explicit approval_search_panel(request_book book, QWidget* parent = nullptr);

    QPushButton* calc() const { return calc_; }
    QPushButton* undo() const { return undo_; }
    widgets::lookup_combo* items() const { return items_; }

    void set_lists(const QStringList& persons, const QStringList& units);
    // The captions of the attribute filters (goods requests only).
    void set_attribute_captions(const QString& dish_name, const QString& dish_name2);

    // The filled fields as a filter; an item name typed but not picked is refused.
    goods_request_filter filter() const;
    void clear();

private:
    QString text(const char* name) const;

    QComboBox* persons_ = nullptr;
    QComboBox* units_ = nullptr;
    widgets::lookup_combo* items_ = nullptr;
    QPushButton* calc_ = nullptr;
    QPushButton* undo_ = nullptr;
};

// Browsing through a search result list (`serial` column): first, last, or the next / previous
// row after `shown` from the current row (the last / first row when none). Makes that row
// current and gives its serial; nullopt when the list is empty.
std::optional<qint64> walk_result_rows(widgets::data_grid* results, qint64 shown, const QString& button);

}  // namespace stock
