/*
 * Loads, fingerprints and replaces one company's list of names in `stock_in_out`. An editor takes
 * the fingerprint of the list it shows and hands it back to submit(), which compares it with the
 * stored rows before replacing them. The checks on the names come before the transaction opens, so
 * a refused or overlong name leaves the table untouched.
 */
#include "masterdata/lists/stock_in_out_store.h"

#include <QCryptographicHash>

#include "masterdata/lists/list_editor_rules.h"
#include "masterdata/lists/list_queries.h"
#include "platform/db/connection.h"
#include "library/lookup_stamp_queries.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace masterdata::lists {

QStringList stock_in_out_store::load(int list) {
    return stock_list_in_out(c_, list, company_);
}

QString stock_in_out_store::fingerprint(int list) {
    const auto& d = c_.sql();
    const db::row_set rows = c_.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                          .arg(d.quote(QStringLiteral("name")), d.quote(QStringLiteral("stock_in_out")),
                                               d.quote(QStringLiteral("code")), d.quote(QStringLiteral("company"))),
                                      {list, company_});
    QStringList names;
    for (int i = 0; i < rows.record_count(); ++i) names << rows.value_at(i, 0).toString();
    // The query has no ORDER BY, so sorting makes the digest depend on the names alone and not on
    // the order the rows arrive in.
    names.sort();
    // The separator keeps "ab", "c" apart from "a", "bc". A list without rows still gives 40 hex
    // digits.
    return QString::fromLatin1(
        QCryptographicHash::hash(names.join(QChar(0x1e)).toUtf8(), QCryptographicHash::Sha1).toHex());
}

stock_in_out_store::result stock_in_out_store::submit(int list, const QStringList& names, const QString& seen) {
    result r;
    // indexOf() finds the first place of a name: in A, B, A the last one stands at 2 but is found
    // at 0, so the save is refused. Empty rows may repeat.
    for (int i = 0; i < names.size(); ++i)
        if (!names[i].isEmpty() && names.indexOf(names[i]) != i) {
            r.refusal = duplicate_text_message();
            return r;
        }
    // The length is counted after trimming, as the name is stored: 30 characters pass, 31 throw.
    // Callers meet this case as an exception, not as a `refusal`.
    for (const QString& n : names)
        if (n.trimmed().size() > 30)
            throw db::db_error(
                QStringLiteral("ماهيت «%1» بيش از 30 کاراکتر است ..... ذخيره امكان پذير نيست").arg(n.trimmed()));
    const auto& d = c_.sql();
    db::transaction tx(c_);
    // An empty `seen` skips the comparison and replaces whatever is stored.
    if (!seen.isEmpty() && fingerprint(list) != seen) {
        r.changed_meanwhile = true;
        return r;  // the transaction rolls back: nothing was written
    }
    c_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                .arg(d.quote(QStringLiteral("stock_in_out")), d.quote(QStringLiteral("code")),
                     d.quote(QStringLiteral("company"))),
            {list, company_});
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                               .arg(d.quote(QStringLiteral("stock_in_out")), d.quote(QStringLiteral("name")),
                                    d.quote(QStringLiteral("code")), d.quote(QStringLiteral("company")));
    // When all the names are blank nothing is inserted, and the list ends up empty.
    for (const QString& n : names)
        if (!n.trimmed().isEmpty()) c_.exec(insert, {n.trimmed(), list, company_});
    // Open document screens read the natures again when their list next drops down.
    if (c_.table_exists(QStringLiteral("tables_status")))
        update_tables_status(c_, QStringLiteral("stock_in_out"), company_);
    tx.commit();
    return r;
}

}  // namespace masterdata::lists
