#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include "library/field_binding.h"
#include "library/lookup_catalogue.h"
#include "masterdata/base_data/settings_row.h"
#include "platform/db/row_set.h"

struct session_state;
class QFormLayout;
class QTabWidget;
class QWidget;

// The pages of a settings screen built from a table of controls, each bound to one column of
// the settings object: check boxes, exclusive check boxes, texts, numbers, account drop-downs,
// fixed drop-downs, printed-layout drop-downs and drop-downs of rows read from the database. The
// table gives the controls and, through settings_binding, the field binding that shows the
// settings object on them and reads it back. The sales and purchase settings screens are two
// tables for this one form.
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
    QString control;  // object name
    QString column;   // settings column
    // exclusive boxes: the value the box stands for; number boxes: the empty value; account
    // drop-downs: 1 when the list is read again on dropping down after its stamp moved
    int value;
    QString caption;
    QString items;  // fixed drop-down items, "|" between
    int none = 0;   // exclusive boxes: the column's value when no box of its group is ticked
    // exclusive boxes: ticked for every stored value but this one (the box the group falls back on)
    std::optional<int> otherwise;
};

// One control of the table shown from its column's value.
void show_setting(const setup_control& c, QWidget* w, const QVariant& v);
// The value a control gives its column; nothing for a control that stores nothing (a caption, a
// display-only text) or an exclusive box (read by its group). A number box holding no whole
// number is refused with the invalid-value message.
std::optional<QVariant> read_setting(const setup_control& c, QWidget* w);

// The field binding of a control table over a settings object whose columns are read and
// written by name (`get`, `set`): one binding per control that stores a value, and one exclusive
// group per column of exclusive boxes (read after the other controls).
template <class S>
field_binding<S> settings_binding(const std::vector<setup_control>& table,
                                  std::function<QVariant(const S&, const QString&)> get,
                                  std::function<void(S&, const QString&, const QVariant&)> set) {
    field_binding<S> b;
    struct group {
        QString column;
        QStringList controls;
        std::vector<qint64> values;
        qint64 none = 0;
    };
    std::vector<group> groups;
    for (const setup_control& c : table) {
        const QString column = c.column;
        if (c.kind == setup_control::excl) {
            auto g = std::find_if(groups.begin(), groups.end(), [&](const group& x) { return x.column == column; });
            if (g == groups.end()) g = groups.insert(groups.end(), group{column, {}, {}, 0});
            g->controls << c.control;
            g->values.push_back(c.value);
            if (c.none != 0) g->none = c.none;
            continue;
        }
        if (c.kind == setup_control::heading || c.kind == setup_control::shown) continue;
        b.custom(
            c.control, [c, column, get](QWidget* w, const S& s) { show_setting(c, w, get(s, column)); },
            [c, column, set](QWidget* w, S& s) {
                if (const auto v = read_setting(c, w)) set(s, column, *v);
            });
    }
    for (const group& g : groups)
        b.exclusive(
            g.controls, g.values, [get, column = g.column](const S& s) { return get(s, column).toLongLong(); },
            [set, column = g.column](S& s, qint64 v) { set(s, column, v); }, g.none);
    return b;
}

// The items "شماره N" of a printed-layout drop-down, "|" between.
QString layout_items(const std::vector<int>& numbers);

// A settings screen as its data file gives it: its name, title, pages, control table and the
// buttons that open the neighbouring screens (name, caption, screen).
struct settings_description {
    QString name;
    QString title;
    QStringList pages;
    std::vector<setup_control> controls;
    std::vector<std::tuple<QString, QString, QString>> openers;
    // The page (1-based) of each opener that stands on one, by name; the rest stand below the pages.
    QHash<QString, int> opener_pages;
    QString right;  // the list editors among the openers need it
    int opener_columns = 4;
    QSize size;
};

// Reads the text of a settings screen's data file (the format is told at the head of each file
// under settings/); a line it cannot read throws std::runtime_error naming `source` and the line.
settings_description read_settings_description(const QString& text, const QString& source);
// The description of the compiled-in file `:/settings/<name>.txt`, read once.
const settings_description& settings_file(const QString& name);

class settings_form {
public:
    // Builds the pages on `tabs`, one per caption, from the control table. Each page scrolls, so
    // that the screen's buttons stay in view at every size.
    // `table`: the settings table, whose declared column lengths limit the text boxes.
    settings_form(QTabWidget* tabs, const QStringList& page_captions, const std::vector<setup_control>& controls,
                  const QString& table = {});

    QWidget* control(const QString& name) const { return controls_.value(name); }
    // The form of a page (1-based), for the buttons a screen puts on it.
    QFormLayout* page(int page) const { return forms_.at(page - 1); }

    // Gives the account drop-downs the main window's shared lists of ledger accounts
    // (`list_hasab_moein`) and detail accounts (`list_hasab_taf`), read from the session's
    // connection. A field marked to (value 1 in its table) reads its kind's list again when it
    // drops down after the list's stamp moved, and every field of the kind takes the new reading.
    void read_account_lists(session_state& s);
    // The rows of a `choice` drop-down: `code` is stored, `name` shown.
    void set_choice_rows(const QString& control, const db::row_set& rows, const QString& code, const QString& name);
    // A disabled drop-down listing `names` and showing `fixed`, which is added when the names
    // lack it: the stock-slip nature the automatic slips always take.
    void show_fixed_choice(const QString& control, const QStringList& names, const QString& fixed);

private:
    // Reads one kind's list again when its stamp moved.
    void refresh_accounts(bool ledgers);
    // Shows the list of one kind, as read, in every field of that kind.
    void show_account_rows(bool ledgers);

    const std::vector<setup_control>& table_;
    std::vector<QFormLayout*> forms_;
    QHash<QString, QWidget*> controls_;
    session_state* session_ = nullptr;  // set by read_account_lists
    lookup_lists lists_;
};

// The price recalculation of a settings screen: asks before the long run, runs `work` under the
// busy cursor and reports its end; an error is shown against the `control` button.
void run_price_recalculation(QWidget* owner, const QString& control, const std::function<void()>& work);

}  // namespace masterdata::base_data
