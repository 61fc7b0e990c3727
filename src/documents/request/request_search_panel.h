#pragma once

// The search tab "  جستجو  " of the goods and purchase request entry screens: number, date and
// quantity ranges with their "تا" buttons, requester, unit, item, centre, project, contract, the
// two item attributes and the remark; the goods request's adds its delivery fields. "محاسبه"
// (`m_calc`) and "پاك كن" (`m_undo`) are the screen's to wire. The panel reads its fields back
// into a filter for the request search.

#include <QStringList>
#include <QWidget>

#include "documents/request/request_queries.h"
#include "library/lookup_catalogue.h"

struct session_state;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace widgets {
class lookup_combo;
}

namespace documents {

// The labels of the number range, the requester and the item, which the two kinds word apart.
struct request_search_words {
    QString serial = QStringLiteral("از شماره");
    QString person = QStringLiteral("شخص");
    QString item = QStringLiteral("كالا");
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
    // The lists of the item (`part_list1`), centre, project, contract and first attribute. A
    // typed text passes only as the entry chosen (the item: the name chosen last); the search
    // takes the chosen entry's code.
    struct lists {
        QString items;                        // the look-up kind of the items, listed by name
        int attributes = 0;                   // the coded list of the first attribute
        request_restrictions limits;          // a controlled user's centres, projects and contracts
        bool attributes_follow_stamp = false; // read again on dropping down after their stamp moved
    };
    void bind_lists(session_state& session, lookup_lists& lookups, const lists& from);

    // The filled fields as a filter. Under the request control the unit and the requester must be
    // named (refused with their messages).
    goods_request_filter filter(bool controlled) const;
    // Empties every field (but the attribute ones when `keep_attributes`); the lists go back to
    // the allowed entry.
    void clear(bool controlled, bool keep_attributes = true);

private:
    QString text(const char* name) const;
    // The code of the entry chosen in the box ('' for a blank box); a text that is not the entry
    // the list stands on is refused.
    QString chosen_code(widgets::lookup_combo* box) const;

    bool delivery_ = false;  // the goods request's panel
    QComboBox* persons_ = nullptr;
    QComboBox* units_ = nullptr;
    widgets::lookup_combo* items_ = nullptr;
    widgets::lookup_combo* centres_ = nullptr;
    widgets::lookup_combo* projects_ = nullptr;
    widgets::lookup_combo* contracts_ = nullptr;
    widgets::lookup_combo* dishes_ = nullptr;
    // The code and name of the item chosen last in `part_list1` (`mpart_code1`, `mpart_name1`).
    QString part_code_, part_name_;
    QPushButton* calc_ = nullptr;
    QPushButton* undo_ = nullptr;
};

}  // namespace documents
