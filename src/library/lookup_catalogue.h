#pragma once

// Shared look-ups: one catalogue of look-up kinds, each with its query, its columns and the
// stamp that moves when its rows change, used alike by header drop-downs (lookup_combo) and
// grid drop-downs (grid_drop_down) through library/lookup_binding.h, and the "value must be
// in the list" check.
//
// A kind is declared once:
//   lookup_catalogue::shared().add({QStringLiteral("list_stock"), QStringLiteral("stock"),
//       QStringLiteral("stock_stock"), stock_list_query,
//       {{QStringLiteral("serial"), QStringLiteral("كد انبار"), 60}, {QStringLiteral("name"), ...}},
//       QStringLiteral("name"), QStringLiteral("serial")});
// The library declares the lists every area shares (accounts, centres, projects, persons,
// warehouses, items: see builtin_lookup_kinds()); an area adds its own kinds at start-up.
// A screen keeps a lookup_lists (or shares the session's) and binds its drop-downs to kinds by
// name; each opening of a drop-down reads the rows again only when the kind's stamp moved.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

// How a column of a look-up list shows.
struct lookup_column {
    QString name;
    QString caption;
    int width = 100;
    bool visible = true;
    QString format{};  // number pattern of the column ('' the text as it is)
};

struct lookup_kind {
    QString name;          // "list_stock"
    QString stamp;         // the `tables_status` name its writers stamp ("stock")
    QString source_table;  // a database without this table gives an empty list
    std::function<db::row_set(db::connection& c, int company)> query;
    std::vector<lookup_column> columns;
    QString display_column;  // shown in a header box, matched by typing
    QString value_column;    // what a choice gives (empty: the display column)

    QString value() const { return value_column.isEmpty() ? display_column : value_column; }
};

// Whether the company's centre (or project) pick lists offer only the active centres (projects):
// the `active` of its `center_setup` (`projeh_setup`) row, as the last binding of the session's
// lists read it. A saved change of the setting reaches the lists at the next binding, never
// before; on a connection not yet bound the setting is read once, at the first list.
bool cost_list_active_only(db::connection& c, bool projects, int company);
// The same for the persons (`file_setup`): whether the shared person list offers only the active
// persons.
bool person_list_active_only(db::connection& c, int company);
// The binding of the session's lists (login, company change, fiscal-year change): reads the three
// settings of the company again.
void bind_list_settings(db::connection& c, int company);

class lookup_catalogue {
public:
    // The program's catalogue, holding the built-in kinds from the start.
    static lookup_catalogue& shared();

    // Adds a kind, or replaces the kind of the same name.
    void add(lookup_kind kind);
    // The kind of that name; nullptr when there is none.
    const lookup_kind* find(const QString& name) const;
    QStringList names() const;

private:
    std::map<QString, lookup_kind> kinds_;
};

// The lists every area shares: `list_hasab_moein` (ledger accounts), `list_hasab_taf` (detail
// accounts; both with the hidden `active`, 0 for a blocked account), `list_center`, `list_projeh`, `list_file_person`, `list_stock`, `list_part`.
std::vector<lookup_kind> builtin_lookup_kinds();

// The rows of look-up kinds, read on first use and again whenever the kind's stamp moved (or
// the company changed) since they were read.
class lookup_lists {
public:
    explicit lookup_lists(const lookup_catalogue& catalogue = lookup_catalogue::shared()) : catalogue_(catalogue) {}

    // The rows of `kind` (std::invalid_argument for an unknown kind).
    const db::row_set& rows(db::connection& c, int company, const QString& kind);
    // Reads the stamp and, when it moved, the rows; true when the rows were read again.
    bool refresh(db::connection& c, int company, const QString& kind);
    // Which reading of `kind` the rows are (0 before the first): a drop-down bound to the kind
    // that holds the rows of an earlier reading takes them again, so that the lists of a screen
    // that share one kind all follow the reading the first of them to open made.
    quint64 reading(const QString& kind) const;
    // Drops every list (a company or year change).
    void forget() { entries_.clear(); }

    const lookup_catalogue& catalogue() const { return catalogue_; }

private:
    struct entry {
        db::row_set rows;
        QString stamp;
        int company = 0;
        bool loaded = false;
        quint64 reading = 0;
    };
    const lookup_catalogue& catalogue_;
    std::map<QString, entry> entries_;
    quint64 readings_ = 0;  // every reading of any kind, never reset
};

// The "value must be in the list" check: true when `value` (trimmed) equals the trimmed text of
// `column` in some row (position in `found` when given); a blank value passes when
// `blank_ok`.
bool value_in_list(const db::row_set& rows, const QString& column, const QString& value, bool blank_ok = true,
                   int* found = nullptr);
// The same check for a save: throws refusal (message, focus) when the value is not in the list.
void check_in_list(const db::row_set& rows, const QString& column, const QString& value, const QString& focus,
                   const QString& message = {});
// The system's refusal of a value that is not one of the list's entries.
QString not_in_list_text();
