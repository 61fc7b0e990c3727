/*
 * Reads, compares and replaces one list of one company in list_desc or list_group, the table being
 * chosen by the configuration. submit() is the guarded way in: it runs the duplicate test,
 * compares the fingerprint the editor took at opening with the stored list, and only then calls
 * save(). save() deletes the list's rows and inserts the new ones inside a transaction, so a
 * failure leaves the old list standing. The item lists also draw their code width and duplicate
 * setting from the company's stock_setup row.
 */
#include "masterdata/lists/list_editor_store.h"

#include <QCryptographicHash>

#include "library/lookup_stamp_queries.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/lists/list_queries.h"
#include "platform/db/connection.h"
#include "platform/db/row_batch.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata::lists {

namespace {

constexpr auto q = &db::quoted;

// SQLite keeps any length in a varchar column; the server refuses a longer value. Both refuse it
// here, before anything is written, so that a save behaves the same on both.
void require_fits(const QString& value, int most, const QString& what) {
    // Exactly `most` characters still pass: a text of 100 is accepted, one of 101 throws. The
    // exception ends the save.
    if (value.size() > most)
        throw db::db_error(QStringLiteral("مقدار «%1» براي %2 بيش از %3 کاراکتر است ..... ذخيره امكان پذير نيست")
                               .arg(value, what)
                               .arg(most));
}

}  // namespace

// Both sources are brought to the same list_entry form and then sorted here, so the opening order
// does not depend on how the query returned the rows.
std::vector<list_entry> list_editor_store::load(const list_editor_config& cfg) {
    std::vector<list_entry> out;
    if (cfg.table == list_table::list_desc) {
        out = list_desc_sp(c_, cfg.kind, company_);
    } else {
        for (const coded_list_entry& e : file_list_group(c_, cfg.kind, company_))
            out.push_back({e.explain, e.radif, e.number});
    }
    sort_for_opening(cfg, out);
    return out;
}

void list_editor_store::save(const list_editor_config& cfg, const std::vector<list_row>& rows) {
    const std::vector<list_entry> entries = entries_to_save(cfg, rows);
    const bool desc = cfg.table == list_table::list_desc;
    // All entries are checked before the transaction begins, so one value that is too long stops
    // the save with the stored list untouched. The radif length matters only for list_group, as
    // list_desc gets it as an integer.
    for (const list_entry& e : entries) {
        require_fits(e.explain, 100, QStringLiteral("متن"));
        if (!desc) require_fits(e.radif, 5, QStringLiteral("کد"));
        if (cfg.second == code_column::outside) require_fits(e.number, 10, QStringLiteral("کد"));
    }
    const QString table = desc ? QStringLiteral("list_desc") : QStringLiteral("list_group");
    db::transaction tx(c_);
    c_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                .arg(q(c_, table), q(c_, QStringLiteral("code")), q(c_, QStringLiteral("company"))),
            {cfg.kind, company_});
    // The rows in their order, as few statements as the back-end needs (one per hundred rows on
    // PostgreSQL, sent with the commit).
    const bool with_number = !desc && cfg.second == code_column::outside;
    // The column order here, the placeholders and the values bound below must agree; number is
    // last in all three because it is appended only for lists with an outside code.
    db::row_batch insert(
        c_,
        with_number
            ? db::named(c_, u"INSERT INTO %1 ({explain}, {code}, {radif}, {company}, {number})").arg(q(c_, table))
            : db::named(c_, u"INSERT INTO %1 ({explain}, {code}, {radif}, {company})").arg(q(c_, table)),
        with_number ? QStringLiteral("(?, ?, ?, ?, ?)") : QStringLiteral("(?, ?, ?, ?)"));
    for (const list_entry& e : entries) {
        db::binds values{e.explain, cfg.kind, desc ? QVariant(e.radif.toInt()) : QVariant(e.radif), company_};
        if (with_number) values.push_back(e.number);
        insert.add(values);
    }
    // Must come before the commit, so that rows still waiting in the batch belong to the same
    // transaction as the delete.
    insert.flush();
    // Open screens whose drop-downs show this list read it again when they next drop down.
    if (c_.table_exists(QStringLiteral("tables_status"))) update_tables_status(c_, table, company_);
    tx.commit();
}

list_editor_store::result list_editor_store::submit(const list_editor_config& cfg, std::vector<list_row>& rows,
                                                    const QString& seen) {
    result r;
    // A list without a width column is always tested for duplicates. An item list is tested only
    // when its stock settings ask for it.
    const bool check = cfg.stock_width_column.isEmpty() || stock_setting(cfg).check_duplicates;
    if (check) {
        r.refusal = check_duplicates(cfg, rows);
        if (!r.refusal.isEmpty()) return r;
    }
    // The comparison and the write share this transaction. An empty `seen` skips the comparison,
    // which is how the editor replaces a changed list after the user has agreed.
    db::transaction tx(c_);
    if (!seen.isEmpty() && fingerprint(cfg) != seen) {
        r.changed_meanwhile = true;
        return r;  // the transaction rolls back: nothing was written
    }
    save(cfg, rows);
    tx.commit();
    return r;
}

// Two calls give the same digest as long as the stored rows are the same, whatever order the query
// returns them in. Since radif is among the cells, moving an entry to another position still
// changes the digest.
QString list_editor_store::fingerprint(const list_editor_config& cfg) {
    const bool desc = cfg.table == list_table::list_desc;
    const QString table = desc ? QStringLiteral("list_desc") : QStringLiteral("list_group");
    const QString cols =
        desc ? QStringLiteral("%1, %2").arg(q(c_, QStringLiteral("explain")), q(c_, QStringLiteral("radif")))
             : QStringLiteral("%1, %2, %3")
                   .arg(q(c_, QStringLiteral("explain")), q(c_, QStringLiteral("radif")),
                        q(c_, QStringLiteral("number")));
    const db::row_set rows =
        c_.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                     .arg(cols, q(c_, table), q(c_, QStringLiteral("code")), q(c_, QStringLiteral("company"))),
                 {cfg.kind, company_});
    QStringList lines;
    for (int i = 0; i < rows.record_count(); ++i) {
        QStringList cells;
        for (int k = 0; k < rows.columns().size(); ++k) cells << rows.value_at(i, k).toString();
        // The separators keep cell and row borders in the digest: without them the cells "ab", "c"
        // and "a", "bc" would both read "abc".
        lines << cells.join(QChar(0x1f));
    }
    // The query has no ORDER BY, so the rows are sorted here; otherwise an unchanged list could
    // look changed.
    lines.sort();
    // The hash of an empty list is still 40 hex digits, so submit() can take an empty `seen` to
    // mean that no comparison is wanted.
    return QString::fromLatin1(
        QCryptographicHash::hash(lines.join(QChar(0x1e)).toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Adds the company's row only when it has none, naming just the company column, so the other
// columns take the table's own defaults.
void list_editor_store::ensure_stock_setup() {
    const QVariant n = c_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                     .arg(q(c_, QStringLiteral("stock_setup")), q(c_, QStringLiteral("company"))),
                                 {company_});
    if (n.toInt() > 0) return;
    db::transaction tx(c_);
    c_.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                .arg(q(c_, QStringLiteral("stock_setup")), q(c_, QStringLiteral("company"))),
            {company_});
    tx.commit();
}

// A list without a width column, or a missing row, gives width 0 with the duplicate test on.
stock_code_setting list_editor_store::stock_setting(const list_editor_config& cfg) {
    ensure_stock_setup();
    stock_code_setting s;
    if (cfg.stock_width_column.isEmpty()) return s;
    const db::row_set row =
        c_.query(c_.sql().limit(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                    .arg(q(c_, cfg.stock_width_column), q(c_, QStringLiteral("part_adam")),
                                         q(c_, QStringLiteral("stock_setup")), q(c_, QStringLiteral("company"))),
                                1),
                 {company_});
    if (row.empty()) return s;
    s.width = int(row.value_at(0, 0).toLongLong());
    // The column works in reverse: 0 turns the duplicate test on, any other number turns it off.
    s.check_duplicates = row.value_at(0, 1).toLongLong() == 0;
    return s;
}

}  // namespace masterdata::lists
