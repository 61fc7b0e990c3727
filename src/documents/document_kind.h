#pragma once

// A document kind declared as data: which tables hold it, how its serial is counted, which rights
// guard it, where its audit and action-log rows go, and every table that carries its serial
// (what a delete with renumbering must move). A new kind of trade document is one declaration
// like sales::sale_invoice_kind_declaration() plus its record, map rows, rules and screen; the
// numbering, renumbering and identity check below work from the declaration alone.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

#include "platform/db/numbering.h"

namespace documents {

// One table and column that holds the serial of a document of the kind: its own rows (header,
// lines, unit serials, additions) and the rows of other tables that point at it (pictures,
// action log, referrals, voucher lines, stock slips, converted pro-formas).
struct serial_reference {
    // What a delete does to the rows of the deleted document.
    enum class on_delete {
        remove,  // the rows belong to the document and go with it
        unlink,  // the rows stay; their link column is set to 0 (or '' when held as text)
    };

    QString table;
    QString column;  // holds the serial
    // Further conditions that pick the kind's rows: column = value (bound; give the value in the
    // column's type, text for a text column; a QVariantList matches any of its values).
    std::vector<std::pair<QString, QVariant>> where;
    on_delete action = on_delete::remove;
    bool serial_as_text = false;  // the column is text holding the serial as a whole number
    QString company_column = QStringLiteral("company");
    // A text column holding a whole number that follows the serial (a printed number given by the
    // system): it moves down with the serial when the delete is asked to move followers.
    QString follower{};
    // Conditions only a delete adds: the rows a delete removes, unlinks or moves down may be
    // fewer than the rows that follow the document when it is given another serial.
    std::vector<std::pair<QString, QVariant>> delete_where{};
};

struct document_kind {
    QString name;  // for messages and tests: "sale_invoice"

    // Where the document lives and how it is numbered.
    QString header_table;
    QString lines_table;
    QString kind_column;  // the column that tells kinds apart in shared tables (`no_sanad`); empty: none
    QVariant kind_value;  // a QVariantList when several kinds share one sequence (db::serial_key)
    QString serial_column = QStringLiteral("serial");
    QString company_column = QStringLiteral("company");
    QString line_order_column;  // orders the lines (`radif`)

    // Rights (names of the rights catalogue): new and changed documents, deletes.
    QString update_right;
    QString delete_right;

    QString audit_table;      // the usage log the saves and deletes write (`sale_carbar_control`)
    int action_log_code = 0;  // the document's code in the action log (library/action_log_store.h)
    QString stamp_table;      // lookup stamp moved by a save ('' when the kind moves none itself)
    QString print_plan;       // the name the print dispatcher prints the document by

    // Every table and column that carries the serial, the kind's own tables first. A delete
    // removes or unlinks the rows of the deleted serial and moves every later serial down by one.
    std::vector<serial_reference> references;
    // Header columns other than the serial that a delete moves down in later documents (a leaf
    // number counted per account): a document moved so is still found as the same document.
    QStringList moved_columns{};

    // The numbering key of the kind in one company: one sequence per (table, company, kind).
    db::serial_key serial_key(int company) const {
        db::serial_key k;
        k.table = header_table;
        k.company = company;
        k.kind_column = kind_column;
        k.kind = kind_value;
        k.serial_column = serial_column;
        k.company_column = company_column;
        return k;
    }
};

}  // namespace documents
