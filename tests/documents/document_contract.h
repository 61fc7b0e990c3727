#pragma once

// The contract every document kind keeps, and how a kind joins it: one entry in
// contract_kinds() (document_contract_kinds.cpp) that tells the suite how to prepare a company
// for the kind and how to save, read and delete one of its documents through the kind's store.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "documents/document_kind.h"

namespace db {
class connection;
}

namespace document_contract {

struct contract_kind {
    std::string name;
    std::function<const documents::document_kind&()> kind;
    // Makes the kind's tables and the company's base data and settings on a fresh database.
    std::function<void(db::connection&)> prepare;
    // Saves a new document made from `seed` through the kind's store; returns its serial.
    std::function<qint64(db::connection&, int seed)> save;
    // The document stored under `serial` as text, '' when there is none. Leaves out the serial
    // and whatever depends only on it, so a document reads the same after it moved.
    std::function<QString(db::connection&, qint64 serial)> stored;
    // What `stored` gives for the document saved from `seed`.
    std::function<QString(int seed)> expected;
    // Makes the last statement of the next save fail, then saves a document from `seed` (which
    // throws).
    std::function<void(db::connection&, int seed)> save_failing_last;
    // Deletes the document with renumbering through the kind's store.
    std::function<void(db::connection&, qint64 serial)> remove;
    // Tables the save posts into besides the kind's own (vouchers, stock slips).
    QStringList posted_tables;
};

std::vector<contract_kind> contract_kinds();

}  // namespace document_contract
