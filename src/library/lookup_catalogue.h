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
// The session reads the shared lists once when it is bound (session_lists); a screen keeps a
// lookup_lists of copies and binds its drop-downs to kinds by name; each opening of a drop-down
// checks the kind's stamp, and the session reads the rows again only when it moved.

#include <QHash>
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
// Reads the three settings of the company again and drops the rows of the connection's session
// lists, so that each is read again with them (the binding of the session's lists).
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

// The lists bound with the session, in the order the binding reads them.
const QStringList& session_bound_kinds();
// The tables whose change stamps the binding takes, in the order it takes them.
const QStringList& lookup_stamped_tables();

// The session's shared look-up lists and the change stamps it has seen, held once per session
// connection: the binding (login, company or fiscal-year change) takes every stamp and reads the
// shared lists; afterwards a list is read again only when a drop-down finds its table's stamp
// moved, once for every screen, and the new stamp is kept here. Screens hold copies
// (lookup_lists).
class session_lists {
public:
    struct entry {
        db::row_set rows;
        quint64 move = 0;     // the table's stamp move the rows were read at
        quint64 reading = 0;  // which reading of the list the rows are (0 before the first)
        bool loaded = false;
    };

    // The lists of that connection's session (made empty at the first call).
    static session_lists& of(db::connection& c);
    // Drops the lists of a connection the session no longer uses.
    static void drop(const QString& connection_name);

    // Takes the stamps of lookup_stamped_tables(), then reads the company's list settings and
    // the lists of session_bound_kinds(); the lists of other kinds are read at their first use.
    void bind(db::connection& c, int company, const lookup_catalogue& catalogue = lookup_catalogue::shared());
    // Drops the rows read so far (the stamps stay): each list is read again at its next use.
    void forget_rows() { entries_.clear(); }
    // The rows of `kind` for the company: read when not read yet, or when its table's stamp moved
    // since the session saw it (the stamp is read once here).
    const entry& current(db::connection& c, int company, const lookup_kind& kind);
    // Reads the table's stamp and keeps it when it moved; the result changes with every move the
    // session sees (a list filled by a screen itself compares it with the one it was filled at).
    quint64 check(db::connection& c, int company, const QString& table);
    // The stamp last seen of the table (opaque text; empty when it has no row or none was taken).
    QString stamp(const QString& table) const;
    int company() const { return company_; }

private:
    struct table_stamp {
        QString text;
        quint64 move = 0;
    };
    void to_company(int company);
    const entry& read(db::connection& c, int company, const lookup_kind& kind, quint64 move);

    int company_ = 0;
    QHash<QString, table_stamp> stamps_;  // by lower-case table name
    // Whether the stamp table was found: looked for until it is, then once per binding (the
    // schema always makes it, so a drop-down costs the one read of its stamp).
    bool stamped_ = false;
    std::map<QString, entry> entries_;    // by kind
};

// A screen's copies of look-up lists: each the session's rows of the kind, taken at first use
// and again when the session holds a newer reading (its stamp moved, found by this screen or
// another); the database is read only through the session's lists.
class lookup_lists {
public:
    explicit lookup_lists(const lookup_catalogue& catalogue = lookup_catalogue::shared()) : catalogue_(catalogue) {}

    // The rows of `kind` (std::invalid_argument for an unknown kind).
    const db::row_set& rows(db::connection& c, int company, const QString& kind);
    // Checks the stamp (through the session's lists) and takes the session's rows when they are
    // newer than the copy; true when the copy was taken again.
    bool refresh(db::connection& c, int company, const QString& kind);
    // Which copy of `kind` the rows are (0 before the first): a drop-down bound to the kind
    // that holds the rows of an earlier copy takes them again, so that the lists of a screen
    // that share one kind all follow the copy the first of them to open took.
    quint64 reading(const QString& kind) const;
    // Drops every copy; the next use copies the session's rows again.
    void forget() { entries_.clear(); }

    const lookup_catalogue& catalogue() const { return catalogue_; }

private:
    struct entry {
        db::row_set rows;
        quint64 source = 0;  // the session's reading copied
        bool loaded = false;
        quint64 reading = 0;
    };
    const lookup_catalogue& catalogue_;
    std::map<QString, entry> entries_;
    quint64 readings_ = 0;  // every copy of any kind, never reset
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
