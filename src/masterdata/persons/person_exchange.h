#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "library/refusal.h"
#include "masterdata/master_context.h"
#include "platform/db/row_set.h"

// The person exchange files: five XML row-set files in one folder (persons, contact persons,
// priced items, phones, indicators) that installations write and read to move persons.
namespace masterdata::persons {

struct exchange_file {
    const char* file;         // file name in the folder
    const char* table;        // table whose rows it holds
    const char* code_column;  // the person-code column
};
const std::array<exchange_file, 5>& exchange_files();

// The five row sets of a selection or of a read set, in the order of exchange_files().
struct exchange_set {
    std::array<db::row_set, 5> rows;
    const db::row_set& persons() const { return rows[0]; }
};


// What an import did.
struct import_report {
    int persons = 0, members = 0, items = 0, phones = 0, indicators = 0;
    int list_entries = 0;         // coded-list entries added for unknown lookup texts
    QStringList ignored_columns;  // "file.column" of the set that the database lacks
    QStringList missing_columns;  // "table.column" of the database that the set lacks (their defaults)
};

enum class import_mode { new_only, replace_all };

class person_exchange {
public:
    explicit person_exchange(master_context ctx) : ctx_(std::move(ctx)) {}

    // The smallest and largest code of the company ('' when it has no persons).
    std::pair<QString, QString> default_range();
    // The rows of the persons whose codes lie in [from, to] (text order; empty = open end).
    exchange_set select(const QString& from, const QString& to);
    // Writes the selection into `folder`, replacing a set there. Nothing is written when the
    // selection has no persons (error " اطلاعاتي مشخص نشده است ... "). Throws refusal.
    void write(const exchange_set& selection, const QString& folder);

    // Reads the five files of `folder` for the preview; refuses a missing, malformed or foreign
    // file with a message. Throws refusal.
    // Refuses a folder not named or missing one of the files (nothing is read).
    void check_folder(const QString& folder);
    exchange_set read(const QString& folder);
    // Imports the set read from `folder` into the active company in one transaction; `preview`
    // is the set as the preview read it (the item check and the coded lists use it). Throws
    // refusal for a refusal before writing; database errors roll back everything. `progress`
    // (when set) is told the rows written of the set's rows as the work goes on; whatever it
    // throws (the person stopping the import) rolls the whole import back as well.
    // Refuses the set when one of its items is not an item of the active company (refusal).
    void check_items(const exchange_set& preview);
    import_report import_set(const exchange_set& preview, const QString& folder, import_mode mode,
                             const std::function<void(qint64 done, qint64 total)>& progress = {});

    // Texts of the screens.
    static QString written_notice(const QString& folder);
    static QString option_caption(import_mode mode);

private:
    db::connection& c() { return *ctx_.conn; }
    static void check_columns(const db::row_set& rows, const exchange_file& f);
    master_context ctx_;
};

}  // namespace masterdata::persons
