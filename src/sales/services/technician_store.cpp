/*
 * Reads and rewrites one company's technician names, using a hash of the stored rows to notice
 * changes made by other users. load() returns the names with that hash; the caller hands it back
 * to save(), which compares it with the rows stored by then, replaces them all in one transaction
 * and returns the hash for the next save. Rows are read in name order, so the order of the names
 * given to save() is not kept.
 */
#include "sales/services/technician_store.h"

#include <QCryptographicHash>

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sales/services/service_lookups.h"
#include "sales/services/service_rules.h"
#include "sales/services/service_texts.h"

namespace services {

namespace {

constexpr auto q = &db::quoted;

}  // namespace

QString technician_store::stored_fingerprint() {
    const db::row_set r = c_.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %2, %1")
                                       .arg(q(c_, "person"), q(c_, "person_name"), q(c_, "sale_pas_person"),
                                            q(c_, "company")),
                                   {company_});
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int i = 0; i < r.record_count(); ++i) {
        h.addData(r.value_at(i, 0).toString().toUtf8());
        // The two separator bytes mark the end of a field and of a row: without them the pairs
        // ("ab", "c") and ("a", "bc") would give the same hash.
        h.addData(QByteArrayView("\x1f"));
        h.addData(r.value_at(i, 1).toString().toUtf8());
        h.addData(QByteArrayView("\x1e"));
    }
    return QString::fromLatin1(h.result().toHex());
}

technician_list technician_store::load() {
    const db::row_set r = c_.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %2")
                                       .arg(q(c_, "person"), q(c_, "person_name"), q(c_, "sale_pas_person"),
                                            q(c_, "company")),
                                   {company_});
    technician_list out;
    for (int i = 0; i < r.record_count(); ++i) {
        const QString person = r.value_at(i, 0).toString().trimmed();
        const QString name = r.value_at(i, 1).toString().trimmed();
        if (person.isEmpty()) {
            out.names << name;
            continue;
        }
        // A row standing for a person shows the person's current name; a person no longer in the
        // persons file keeps the stored name.
        const auto p = find_person(c_, company_, person);
        out.names << (p ? p->name : name);
    }
    out.fingerprint = stored_fingerprint();
    return out;
}

db::row_set technician_store::employees() {
    // A missing name or family counts as empty text, since joining NULL would make the whole
    // result NULL. The outer TRIM drops the blank left over: "Sara" without a family gives "Sara "
    // and then "Sara".
    return c_.query(
        db::named(c_,
                  u"SELECT TRIM(TRIM(COALESCE({name}, '')) || ' ' || TRIM(COALESCE({family}, ''))) AS {name} "
                  u"FROM {person_person} WHERE {company} = ? AND {final} = 1 ORDER BY {name}, {family}"),
        {company_});
}

std::optional<QString> technician_store::save(const QStringList& names, const QString& fingerprint,
                                              const ask_user& ask) {
    rights_.require(QStringLiteral("MENU_KHARID_UPDATEABLE"));
    check_technicians(names);
    for (;;) {
        db::transaction tx(c_);
        if (stored_fingerprint() != fingerprint) {
            // Ended before the question, so no transaction stays open while the user decides and
            // the nested save() can begin its own.
            tx.rollback();
            // With no way to ask, or on No, nothing is written. The nested call gets no question
            // to ask, so yet another change in between also ends here.
            if (!ask || !ask(texts::list_changed)) return std::nullopt;
            // Asked once: the list on the screen replaces whatever is stored now.
            return save(names, stored_fingerprint(), {});
        }
        c_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q(c_, "sale_pas_person"), q(c_, "company")),
                {company_});
        // The person column is written empty, so after a save load() shows these names as stored,
        // without looking up a person.
        db::statement ins(c_, QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES ('', ?, ?)")
                                  .arg(q(c_, "sale_pas_person"), q(c_, "person"), q(c_, "company"),
                                       q(c_, "person_name")));
        for (const QString& n : names)
            if (!n.trimmed().isEmpty()) ins.exec({company_, n.trimmed()});
        // Read before the commit, so the hash covers the rows just written and not a later change
        // by someone else.
        const QString written = stored_fingerprint();
        tx.commit();
        return written;
    }
}

}  // namespace services
