#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "masterdata/base_data/settings_row.h"
#include "platform/db/row_set.h"

class QFormLayout;
class QTabWidget;
class QWidget;

// The pages of a settings screen built from a table of controls, each bound to one column of
// the settings object: check boxes, exclusive check boxes, texts, numbers, account drop-downs,
// fixed drop-downs, printed-layout drop-downs and drop-downs of rows read from the database. The
// sales and purchase settings screens are two tables for this one form.
namespace masterdata::base_data {

struct setup_control {
    enum kind_t {
        check,        // check box: 1 / 0
        locked,       // check box always ticked and locked: stores 1
        excl,         // one box of an exclusive group: the group's column takes `value` of the ticked box
        text,         // text box
        number,       // whole-number box: digits only, `value` when left empty
        ledger,       // ledger-account drop-down with its hidden companion
        detail,       // detail-account drop-down with its hidden companion
        combo_fixed,  // drop-down of the fixed `items`; nothing typed
        layout,       // printed-layout drop-down of the fixed `items` ("شماره N" stands for N) with the
                      // number box named after the column beside it
        choice,       // drop-down of rows given by set_choice_rows: shows a name, stores its code
        shown,        // display-only text filled by the screen; never read back
        heading,      // the caption of the frame that the following controls belong to
    };
    int page;
    kind_t kind;
    const char* control;  // object name
    const char* column;   // settings column
    int value;            // exclusive boxes: the value the box stands for; number boxes: the empty value
    QString caption;
    QString items;  // fixed drop-down items, "|" between
};

// The items "شماره N" of a printed-layout drop-down, "|" between.
QString layout_items(const std::vector<int>& numbers);

class settings_form {
public:
    using getter = std::function<QVariant(const QString& column)>;
    using setter = std::function<void(const QString& column, const QVariant& value)>;

    // Builds the pages on `tabs`, one per caption, from the control table. Each page scrolls, so
    // that the screen's buttons stay in view at every size.
    settings_form(QTabWidget* tabs, const QStringList& page_captions, const std::vector<setup_control>& controls);

    QWidget* control(const QString& name) const { return controls_.value(name); }
    // The form of a page (1-based), for the buttons a screen puts on it.
    QFormLayout* page(int page) const { return forms_.at(page - 1); }

    // The rows of the account drop-downs (ledger_account_list, detail_account_list).
    void set_account_lists(const db::row_set& ledgers, const db::row_set& details);
    // The rows of a `choice` drop-down: `code` is stored, `name` shown.
    void set_choice_rows(const QString& control, const db::row_set& rows, const QString& code, const QString& name);

    void show(const getter& get);
    // The number boxes hold whole numbers (or are empty); otherwise the invalid-value message
    // with the box. Run before read().
    std::optional<refusal> check_numbers() const;
    void read(const setter& set) const;

private:
    const std::vector<setup_control>& table_;
    std::vector<QFormLayout*> forms_;
    QHash<QString, QWidget*> controls_;
};

// The price recalculation of a settings screen: asks before the long run, runs `work` under the
// busy cursor and reports its end; an error is shown against the `control` button.
void run_price_recalculation(QWidget* owner, const QString& control, const std::function<void()>& work);

}  // namespace masterdata::base_data
