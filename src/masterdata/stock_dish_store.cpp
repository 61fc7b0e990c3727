/*
 * Reads and replaces whole coded lists of one company, picked by kind, and guards a replacement
 * against changes made since the list was read. The read hands out the texts with a hash of the
 * stored rows; the save takes that hash back, computes it again inside its own transaction and
 * refuses when the two differ. The headings of the lists come from the company's settings row,
 * which is inserted first when absent. The duplicate check works on the grid's texts alone and is
 * not run by the save, so a caller has to run it beforehand.
 */
#include "masterdata/stock_dish_store.h"

#include <QCryptographicHash>
#include <QSet>

#include "masterdata/launcher_rights.h"
#include "masterdata/master_audit.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata {

namespace {
constexpr auto q = &db::quoted;
}  // namespace

// Stops at the first repeat, comparing the texts exactly as given. The rows "a", "", "", "a" fail
// at the fourth, while the two empty ones pass.
std::optional<check_failure> check_attribute_rows(const QStringList& rows) {
    QSet<QString> seen;
    for (const QString& r : rows) {
        if (r.isEmpty()) continue;
        if (seen.contains(r)) return check_failure{stock_dish_msg::duplicate, {}};
        seen.insert(r);
    }
    return std::nullopt;
}

// The hash covers positions as well as texts, untrimmed, so a row that merely moved also counts as
// a change. The fixed sort keeps the result independent of the order in which the database returns
// the rows.
QString stock_dish_store::fingerprint(int kind) {
    db::connection& cn = c();
    db::row_set rows = cn.query(db::named(cn,
                                          u"SELECT {explain}, {radif} FROM {list_group} WHERE {code} = ? AND {company} "
                                          u"= ? ORDER BY {radif}, {explain}"),
                                {kind, ctx_.company});
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int i = 0; i < rows.record_count(); ++i) {
        h.addData(rows.value_at(i, 0).toString().toUtf8());
        // The separator bytes keep the field and row boundaries in the hash. Without them the text
        // "a1" at position 2 would feed the same bytes as the text "a" at position 12.
        h.addData(QByteArrayView("\x1f"));
        h.addData(rows.value_at(i, 1).toString().toUtf8());
        h.addData(QByteArrayView("\x1e"));
    }
    return QString::fromLatin1(h.result().toHex());
}

attribute_list stock_dish_store::read(int kind) {
    db::connection& cn = c();
    attribute_list l;
    db::row_set rows = cn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %1")
                                    .arg(q(cn, "explain"), q(cn, "list_group"), q(cn, "code"), q(cn, "company")),
                                {kind, ctx_.company});
    for (int i = 0; i < rows.record_count(); ++i) l.texts << rows.value_at(i, 0).toString().trimmed();
    l.fingerprint = fingerprint(kind);
    return l;
}

std::pair<QString, QString> stock_dish_store::captions() {
    db::connection& cn = c();
    const QVariant exists = cn.scalar(
        cn.sql().limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(q(cn, "stock_setup"), q(cn, "company")), 1),
        {ctx_.company});
    // An invalid value means that no row came back, so the insert runs just for a company without
    // settings.
    if (!exists.isValid()) {
        db::transaction tx(cn);
        cn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(q(cn, "stock_setup"), q(cn, "company")),
                {ctx_.company});
        tx.commit();
    }
    // The second caption's column may be absent from the database. The query then selects one
    // column, and the return below must not read index 1.
    const bool second = cn.column_exists(QStringLiteral("stock_setup"), QStringLiteral("dish_name2"));
    db::row_set r = cn.query(
        cn.sql().limit(QStringLiteral("SELECT %1%2 FROM %3 WHERE %4 = ?")
                           .arg(q(cn, "dish_name"), second ? QStringLiteral(", ") + q(cn, "dish_name2") : QString(),
                                q(cn, "stock_setup"), q(cn, "company")),
                       1),
        {ctx_.company});
    if (r.empty()) return {};
    return {r.value_at(0, 0).toString().trimmed(), second ? r.value_at(0, 1).toString().trimmed() : QString()};
}

void stock_dish_store::save(int kind, const QStringList& rows, const QString& read_fingerprint, bool force) {
    db::connection& cn = c();
    // The rights check, the comparison and the writes share this transaction, and both refusals
    // throw before the first write.
    db::transaction tx(cn);
    // The lists are written under the rights that open the screen from the sales base data: the
    // leaf's and the stock base data's, held now.
    namespace base = base_data;
    if (!base::holds_leaf_right(cn, base::launcher_side::sale, ctx_.company, ctx_.user_serial,
                                QStringLiteral("تعريف مشخصه")) ||
        !base::holds_stock_base_right(cn, ctx_.company, ctx_.user_name))
        throw refusal(base::leaf_right_refused);
    // Taken before the fingerprint is computed, so that the comparison and the replacement both
    // run under the lock.
    cn.sql().lock_numbering(cn, QStringLiteral("list_group"), ctx_.company);
    // Force skips this comparison alone; the rights above are still required.
    if (!force && fingerprint(kind) != read_fingerprint) throw list_changed_meanwhile();
    cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                .arg(q(cn, "list_group"), q(cn, "code"), q(cn, "company")),
            {kind, ctx_.company});
    for (int i = 0; i < rows.size(); ++i) {
        // A value holds at most the column's 100 characters (a pasted cell is not held by the grid).
        const QString text = rows.at(i).trimmed().left(100).trimmed();
        // A skipped row still uses up its position: "red", blank, "blue" are stored at positions 1
        // and 3.
        if (text.isEmpty()) continue;
        cn.exec(
            db::named(
                cn,
                u"INSERT INTO {list_group} ({explain}, {code}, {radif}, {company}, {number}) VALUES (?, ?, ?, ?, '')"),
            {text, kind, QString::number(i + 1), ctx_.company});
    }
    // Document screens re-read their attribute lists when this stamp moves.
    update_tables_status(cn, QStringLiteral("stock_dish"), ctx_.company);
    // Written before the commit, so the audit row belongs to the same transaction as the list.
    write_audit_row(cn, QStringLiteral("stock_carbar_control"), ctx_, amal::update,
                    kind == attribute1_kind ? QStringLiteral(" تعريف مشخصه 1 ") : QStringLiteral(" تعريف مشخصه 2 "));
    tx.commit();
}

}  // namespace masterdata
