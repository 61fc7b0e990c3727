#pragma once

// What a user's own server login may do with each table, on PostgreSQL: one table of rules from
// which every privilege, row policy and guard of a fiscal-year database is made (see
// server_roles::prepare_database). The stores check the same rights; the server holds them for
// a clerk who signs in with his password from any other client.
//
// The rules are read in order and the first whose pattern matches a table's name decides it (a
// pattern is a name, or a beginning or an end of names with `*`). A right is a right name as the
// users screen stores it, upper case, the beginning of right names followed by `*`, or `*`
// followed by their end (`*` alone: any right at all).

#include <QString>
#include <QStringList>
#include <vector>

namespace session::server_rights {

enum class table_use {
    // Written by a user holding one of the rule's rights, in the rows of his own company.
    work,
    // Rows are added by every user of the company and never changed or removed by a clerk:
    // the audit and action logs.
    log,
    // An action log whose rows follow their document (`sanad`): added by every user; a delete
    // with renumbering, under one of the rule's rights, removes the deleted document's rows and
    // moves the later ones' serial, and changes nothing else of them.
    document_log,
    // Nobody of the clerks touches it: the failed sign-in counts, kept by the server's function.
    sign_in,
    // The users' rows: read without the password hashes; a user changes the columns of his own
    // settings in his own rows only; the rest is the users screen's, under an administrator login.
    users,
    // Rows of one user each (`serial`): every user writes his own.
    own_rows,
    // Rows of one user each, by name (`name`): every user changes his own; new and removed rows
    // need one of the rule's rights.
    own_named_rows,
    // Read by every clerk, written by none.
    read_only,
};

// What a final document's rows allow a clerk on the server, for tables that hold a `final`
// column. `unfinal`: the rights that turn a final document back (the change of `final` to 0,
// with the columns in `unfinal_columns`); `renumber`: the rights under which the delete with
// renumbering moves the serials (`numbering` columns) of later documents, final ones too;
// `final_write`: the rights that change anything else of a final document (the `…_FINAL`
// rights). The `later` columns are a final document's later life (its voucher and slip links,
// review marks, returned quantities) written under the ordinary rights of the table. Deleting a
// final document's rows needs a `final_write` right. `lines_of`: for a table of lines, the
// header table whose `final` decides, matched on `line_keys`.
struct final_guard {
    QStringList unfinal;
    QStringList renumber;
    QStringList final_write;
    QStringList numbering;
    QStringList later;
    QStringList unfinal_columns;
    QString lines_of;
    QStringList line_keys;
};

struct table_rule {
    QString pattern;
    table_use use = table_use::work;
    QStringList rights;
    // Guards of final documents (empty unfinal and final_write: none beyond the un-finalising
    // by the area's right, when the table has a `final` column).
    final_guard final;
    // A `work` table's columns that every user of the company changes without the rule's rights;
    // a change of any other column of the row still needs one of them.
    QStringList open_columns = {};
    // Further columns of such a table that the holders of one of `rights` change as well.
    struct opened_columns {
        QStringList rights;
        QStringList columns;
    };
    std::vector<opened_columns> opened_by_right = {};
};

const std::vector<table_rule>& rules();
// The rule deciding `table` (the last rule matches every name).
const table_rule& rule_for(const QString& table);
// Whether `pattern` matches `table`.
bool matches(const QString& pattern, const QString& table);

// The right that administers the users (the users screen's).
inline const char* users_right = "MENU_AMKAN_CARBAR";
// The rights of the installation's administrators: either one will do.
QStringList administration_rights();

// The action-log tables the backup screen's purge empties, in its order. On a server whose users
// sign in by roles of their own the server's function empties them (a clerk's login may remove
// none of another company's rows), for a login holding an administration right.
QStringList action_log_tables();

}  // namespace session::server_rights
