#pragma once

// The catalogue of base-data transfer groups: which bundles of tables the three transfer screens
// offer, under which labels, and what each copies. A group is copied as a unit; its tables are
// replaced in the target in the order given.

#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace session::transfer {

// The three transfer screens: into another fiscal year of the same server (`new_year`), into
// another company of the same database (`new_year_company`), into a company of a fiscal-year
// database on another server (`new_server`).
enum class screen_kind { year, company, server };

// A row filter on top of the company condition: `column IN (values)` and, when `column2` is
// given, also `column2 IN (values2)`. Names come from this catalogue only.
struct row_filter {
    QString column;
    QVector<int> values;
    QString column2;
    QVector<int> values2;
    bool empty() const { return column.isEmpty(); }
};

// One table of a group.
struct table_step {
    QString table;
    row_filter filter;
    QStringList zero_columns;   // set to 0 in the copied rows (running totals, cards)
    QStringList blank_if_null;  // copied as '' where the source holds null
    bool whole_table = false;   // every row whatever the company (the list of companies)
    // Values sealed under the installation's key (account passwords, the signing key): they open
    // only where that key is held, so a copy to another server writes them empty.
    QStringList sealed_columns = {};
};

struct transfer_group {
    QString key;
    QString label;  // as the screen shows it
    std::vector<table_step> steps;
    // Before the group is copied the source's items without a second name get an empty one.
    bool blanks_item_names = false;
};

// The groups a screen offers, in the catalogue's order, with that screen's labels and tables.
const std::vector<transfer_group>& offered_groups(screen_kind screen);
// The group of that key on that screen, or nullptr when the screen has none.
const transfer_group* find_group(screen_kind screen, const QString& key);
// Every table any screen copies (lower case, no duplicates), for checks against the schema.
QStringList catalogue_tables();

}  // namespace session::transfer
