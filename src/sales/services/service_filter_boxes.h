#pragma once

// The filter boxes of the service search tabs and books, on a page's grid layout: the
// look-up boxes (requester, items, contract, technician, project) with the check that a typed
// text names a row of their list, the boxes of fixed texts, the from-to pairs with their "تا"
// buttons, the date range with its check, and the tick boxes. Values are read back as the
// filters want them: the code of a picked row, the trimmed text, the ticked state.
//
// The requester and item boxes keep the name and code of the row last picked: leaving one with a
// text other than that name is refused, so the code searched always belongs to the name shown.
// The item boxes of a page share one list, the active sale items of the item look-up, read again
// when one of them opens after the items' stamp moved; an F9 narrowing in one shows in the other,
// and closing either list shows every item again.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "documents/item_drop_downs.h"
#include "library/lookup_catalogue.h"
#include "platform/widgets/grid_column.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace services {

class filter_boxes : public QObject {
public:
    filter_boxes(QWidget* screen, session_state& s, QWidget* page, QGridLayout* grid);

    widgets::lookup_combo* person(const QString& name, int row, int column);
    // F9 narrows the items by the words typed, or with `whole_text` by the typed text as one piece.
    // `number_caption` and `name_caption` head the list's two columns.
    widgets::lookup_combo* item(const QString& name, int row, int column, const QString& caption,
                                bool whole_text = false, const QString& number_caption = QStringLiteral("كد كالا"),
                                const QString& name_caption = QStringLiteral("نام كالا"));
    widgets::lookup_combo* contract(const QString& name, int row, int column, const QString& caption);
    widgets::lookup_combo* technician(const QString& name, int row, int column);
    widgets::lookup_combo* project(const QString& name, int row, int column);
    // A list of fixed texts with an empty first entry; `typed`: a text may be typed too.
    QComboBox* choice(const QString& name, int row, int column, const QString& caption, const QStringList& items,
                      bool typed = false);
    // `max_length` 0: any length.
    QLineEdit* line(const QString& name, int row, int column, const QString& caption, int max_length = 0);
    // A from-to pair with the "تا" button that copies the first into the second, named `copy`
    // (empty: the first box's name and "_to"); `max_length` 0: any length.
    void range(const QString& caption, const QString& from, const QString& to, int row, int column,
               bool numbers = false, const QString& copy = {}, int max_length = 0);
    void dates(const QString& caption, const QString& from, const QString& to, int row, int column,
               const QString& copy = {});
    // `kept` by clear(): the box keeps its state when the search is cleared.
    QCheckBox* tick(const QString& name, const QString& caption, int row, int column, bool kept = false);
    // Two tick boxes of which at most one is ticked.
    void exclusive(const QString& a, const QString& b);

    // The code of the picked row (the text for lists without codes); empty for an empty box; a
    // refusal for a text that names no row of the list.
    QString code_of(const QString& name) const;
    QString text_of(const QString& name) const;  // a line, a date or a fixed-text box
    QLineEdit* line_of(const QString& name) const;  // a line or a box of a from-to pair
    bool ticked(const QString& name) const;
    // Every box emptied and every tick box not kept unticked, the dates to the empty date (the
    // caller sets a default period after).
    void clear();
    // The period of the date pair `mdate1` / `mdate2`.
    void set_dates(const QString& from, const QString& to);
    // The item boxes stand on the same list as the by-name list of `grid`'s items (`names`): an F9
    // narrowing in a box or in the grid shows in both, and the closing of either list shows every
    // item in both again.
    void share_items_with(widgets::data_grid* grid, const documents::item_drop_downs& names);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct pick {
        QString name;
        QString code;
    };

    void place(const QString& caption, QWidget* w, int row, int column);
    widgets::lookup_combo* picker(const QString& name);
    // The box takes only its last pick (its name, its `code_column`) when left.
    void keep_picks(widgets::lookup_combo* box, const QString& code_column);
    void renew_items();
    void narrow_items(widgets::lookup_combo* from);
    // The item boxes narrowed by `typed` (by its words, or as one piece); `from_names`: the
    // narrowing came from the shared by-name list, which has it already.
    void narrow_items_by(const QString& typed, bool whole_text, bool from_names);
    void show_every_item();

    QWidget* screen_;
    session_state& session_;
    QWidget* page_;
    QGridLayout* grid_;
    lookup_lists lists_;
    QHash<QString, QLineEdit*> lines_;
    QHash<QString, widgets::jalali_date_edit*> dates_;
    QHash<QString, QCheckBox*> boxes_;
    QHash<QString, widgets::lookup_combo*> pickers_;
    QHash<QString, QComboBox*> texts_;
    QSet<QString> kept_;      // tick boxes clear() leaves as they are
    QHash<QString, pick> picks_;
    std::vector<widgets::lookup_combo*> items_;  // the item boxes, on one list
    QHash<widgets::lookup_combo*, bool> whole_text_;  // F9 narrows by the text as one piece
    quint64 items_reading_ = 0;
    bool items_narrowed_ = false;
    widgets::grid_drop_down* shared_names_ = nullptr;  // the lines' by-name list sharing the items
    std::shared_ptr<bool> shared_narrowed_;
};

// The columns of the service screens' project boxes: "پروژه" code, then "نام".
std::vector<widgets::grid_column> project_columns();

}  // namespace services
