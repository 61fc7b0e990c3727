#pragma once

// The search tab "  جستجو  " of the goods and purchase request entry screens: number, date and
// quantity ranges with their "تا" buttons, requester, unit, item, centre, project, contract, the
// two item attributes and the remark; the goods request's adds its delivery fields. "محاسبه"
// (`m_calc`) and "پاك كن" (`m_undo`) are the screen's to wire. The panel reads its fields back
// into a filter for the request search.

#include <QStringList>
#include <QWidget>

#include "documents/request/request_queries.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace documents {

// The labels of the number range and of the requester, which the two kinds word apart.
struct request_search_words {
    QString serial = QStringLiteral("از شماره");
    QString person = QStringLiteral("شخص");
};

class request_search_panel : public QWidget {
    Q_OBJECT
public:
    // `delivery`: with the goods request's delivery fields (labels `mtakmil11` to `mtakmil81`).
    explicit request_search_panel(bool delivery, QWidget* parent = nullptr, const request_search_words& words = {});

    QPushButton* calc() const { return calc_; }
    QPushButton* undo() const { return undo_; }

    // The requester and unit lists; under the request control they hold the one allowed entry,
    // which stays chosen.
    void set_lists(const QStringList& persons, const QStringList& units, bool controlled);
    void set_attribute_captions(const QString& dish_name, const QString& dish_name2);

    // The filled fields as a filter. Under the request control the unit and the requester must be
    // named (refused with their messages).
    goods_request_filter filter(bool controlled) const;
    // Empties every field (but the attribute ones when `keep_attributes`); the lists go back to
    // the allowed entry.
    void clear(bool controlled, bool keep_attributes = true);

private:
    QString text(const char* name) const;

    bool delivery_ = false;  // the goods request's panel
    QComboBox* persons_ = nullptr;
    QComboBox* units_ = nullptr;
    QPushButton* calc_ = nullptr;
    QPushButton* undo_ = nullptr;
};

}  // namespace documents
