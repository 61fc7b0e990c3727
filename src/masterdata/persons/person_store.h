#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <optional>

#include "library/table_map.h"
#include "masterdata/master_context.h"
#include "masterdata/persons/person_record.h"
#include "masterdata/persons/person_rules.h"
#include "masterdata/usage_check.h"

// Reading, checking, saving and deleting the persons of one kind (natural or legal) of the
// active company. Natural and legal persons share `file_person` and one code sequence; the
// store of each kind writes the columns its screen owns and leaves every other column of the
// row (written by other parts of the suite) as it is.
namespace masterdata::persons {

class person_store {
public:
    person_store(master_context ctx, person_kind kind);

    person_kind kind() const { return kind_; }
    const master_context& context() const { return ctx_; }

    // The code width of the company's persons settings (5 without a settings row), read now.
    int code_width();
    // The company's largest code of any kind ('' when it has no person), and the next free code.
    QString largest_code();
    QString next_free_code();
    // Whether any person of the company, of either kind, has this code.
    bool code_exists(const QString& code);

    // The person of this kind with this code, with its satellites; nullopt when there is none.
    std::optional<person_record> load(const QString& code);
    // Moving between the persons of this kind in code order.
    std::optional<QString> first_code();
    std::optional<QString> last_code();
    std::optional<QString> next_code(const QString& after);
    std::optional<QString> previous_code(const QString& before);

    // The checks before saving, in their order. `shown` is the stored person being changed
    // (nullptr for a new person). Pads `r.serial` when it checks the code. nullopt: may save.
    std::optional<refusal> chk_sanad(person_record& r, const person_record* shown);

    // The first use of the code in the suite (documents, lists, groups); nullopt when free.
    std::optional<usage_hit> chk_exist(const QString& code);

    // Saves the person and its satellites in one transaction with the action log, the audit
    // row and the lookup stamp. `shown_code` is the stored code of a changed person, nullopt for
    // a new one. A code taken meanwhile is refused (master_refusal) and nothing is written.
    // Needs the right to change persons (MENU_FILE_UPDATEABLE). Returns the saved code.
    QString save(person_record r, const std::optional<QString>& shown_code);

    // The two signature specimens: slot 1 and 2; an empty picture leaves no row. One transaction;
    // needs the right to change persons.
    void store_signatures(const QString& code, const QByteArray& first, const QByteArray& second);
    QByteArray signature(const QString& code, int slot);

    // The action log of the person: rows of `carbar`, `amal` and `datetime` in time order.
    db::row_set history(const QString& code);

    // Deletes the person whole: its row, satellites, signatures and pictures and action log,
    // with the audit row and the stamp, in one transaction. Does not check uses (chk_exist).
    // Needs the right to delete persons (MENU_FILE_DELETEABLE).
    void remove(const QString& code);

    // Writes one sales agent into every listed person of this kind, in one transaction, under
    // the right to change persons. Returns the number of persons changed.
    int set_sales_agent(const QStringList& codes, const QString& agent_code);

private:
    db::connection& c() { return *ctx_.conn; }
    bool has_column(const QString& column);
    bool has_table(const QString& table);
    const table_map<person_record>& map();
    void write_satellites(db::write_group& g, const person_record& r, const QString& code);
    void delete_satellites(const QString& code);
    // Moves the rows kept under the person's code number (signatures, pictures, attached files)
    // to a new code, dropping what a former holder of the new code left under it.
    void move_number_keyed_rows(const QString& old_code, const QString& new_code);
    std::optional<QString> any_code(const QString& sql, const db::binds& values);
    // The reads of code_width() and code_exists(), for a save that runs them beside its others.
    std::pair<QString, db::binds> code_width_read();
    std::pair<QString, db::binds> code_read(const QString& code);
    // Both in one statement: whether the code is taken (null when free) and the width (null
    // without a settings row or width).
    std::pair<QString, db::binds> code_and_width_read(const QString& code);

    master_context ctx_;
    person_kind kind_;
    QHash<QString, bool> columns_;  // catalogue answers, read once per store
    QHash<QString, bool> tables_;
    std::optional<table_map<person_record>> map_;        // built on first use from the table's columns
    std::optional<QString> insert_sql_;                  // the row's INSERT, made once from map_
    QString code_sql_, width_sql_, code_and_width_sql_;  // the texts of the reads above
    std::optional<int> width_;                           // the code width code_width() or a save read last
};

// The usage lookups of a person code, in the order the check runs them.
std::vector<usage_lookup> person_usage_lookups(db::connection& c, person_kind kind);

}  // namespace masterdata::persons
