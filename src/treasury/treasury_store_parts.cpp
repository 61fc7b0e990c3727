/*
 * Runs SQL over the connection the caller passes in and keeps no state of its own between calls.
 * The picture functions open no transaction themselves, while the finalise run opens one, takes
 * the numbering lock and commits at its end. The screen-level finalise command checks the right
 * and the date order, builds the usage-log text and hands over to that run. Texts of its marking
 * statement go through the shared helper that turns null strings into empty ones.
 */
#include "treasury/treasury_store_parts.h"

#include <set>

#include "documents/document_numbering.h"
#include "library/refusal.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace treasury {

db::row_set final_contracts(db::connection& c, int company) {
    // The left join keeps a contract whose person has no row in file_person, and COALESCE stops
    // one null name part from making the whole joined name null.
    return c.query(
        db::named(c,
                  u"SELECT g.payman, g.money, g.{number}, g.{date}, g.person, g.mozoh, TRIM(COALESCE(p.family, '')) || ' ' "
                  u"|| TRIM(COALESCE(p.name, '')) || ' ' || TRIM(COALESCE(p.laghab, '')) AS person_name FROM gharar_sanad g "
                  u"LEFT JOIN file_person p ON p.company = g.company AND p.serial = g.person WHERE g.company = ? AND "
                  u"g.{final} = '1' ORDER BY g.{number}"),
        {company});
}

namespace {

QString n(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

// Works on its own copy of the list. Only a variant that holds a null QString is replaced; a
// variant of another type, or one without a type, passes through unchanged.
db::binds texts_not_null(db::binds values) {
    for (QVariant& v : values)
        if (v.typeId() == QMetaType::QString && v.toString().isNull()) v = QStringLiteral("");
    return values;
}

void write_texts_bound(db::connection& c, const QString& sql, const db::binds& values) {
    c.exec(sql, texts_not_null(values));
}

bool may_change_final(const rights_guard& rights, bool asked) {
    return asked && rights.holds(QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL"));
}

QString treasury_document_date(db::connection& c, int company, int kind_code, std::optional<qint64> serial) {
    if (!serial) return QString();
    return c
        .scalar(
            c.sql().limit(
                db::named(c, u"SELECT {date} FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial = ?"), 1),
            {company, kind_code, *serial})
        .toString();
}

int store_treasury_picture(db::connection& c, int company, int code, qint64 serial, int replace,
                           const QByteArray& bytes) {
    // A `replace` of 0 or less skips the query and always leads to a new picture.
    const bool exists = replace > 0 && c.scalar(n("SELECT COUNT(*) FROM pictures WHERE company = ? AND no_sanad = ? "
                                                  "AND sanad = ? AND radif = ?"),
                                                {company, code, serial, replace})
                                               .toLongLong() > 0;
    if (exists) {
        c.exec(n("UPDATE pictures SET picture = ? WHERE company = ? AND no_sanad = ? AND sanad = ? AND radif = ?"),
               {bytes, company, code, serial, replace});
        return replace;
    }
    // With pictures 1 to 3 and `replace` 7, nothing matches and the new picture becomes 4; without
    // pictures, COALESCE gives 0 and the number is 1. The number is read before it is inserted, so
    // the caller's locks must keep a second writer from reading the same maximum.
    const int radif =
        int(c.scalar(n("SELECT COALESCE(MAX(radif), 0) FROM pictures WHERE company = ? AND no_sanad = ? AND sanad = ?"),
                     {company, code, serial})
                .toLongLong()) +
        1;
    // The row's other columns (its `person` among them) keep their defaults.
    c.exec(n("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (?, ?, ?, ?, ?)"),
           {company, serial, code, radif, bytes});
    return radif;
}

void remove_treasury_picture(db::connection& c, int company, int code, qint64 serial, int radif) {
    c.exec(n("DELETE FROM pictures WHERE company = ? AND no_sanad = ? AND sanad = ? AND radif = ?"),
           {company, code, serial, radif});
    // Closes the gap: after picture 2 of 4 is removed, 3 becomes 2 and 4 becomes 3. The delete has
    // to come first, or the shifted picture 3 would also carry number 2 and be deleted with it.
    c.exec(n("UPDATE pictures SET radif = radif - 1 WHERE company = ? AND no_sanad = ? AND sanad = ? AND radif > ?"),
           {company, code, serial, radif});
}

int finalise_treasury_documents(db::connection& c, const documents::document_kind& kind,
                                const documents::document_actor& who, int kind_code, const QString& from,
                                const QString& to, const QString& audit, finalise_log log) {
    db::transaction t(c);
    // Under the numbering lock, as a save checks its document under it: a save that passed its
    // checks writes before this run reads, never over what it made final.
    documents::lock_document_serials(c, kind, who.company);
    // A cheque document has a row a cheque: logged once, or once a row not yet final.
    const QString open_rows = log == finalise_log::per_row
                                  ? n("SELECT serial FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND "
                                      "({final} IS NULL OR {final} <> '1') AND {date} >= ? AND {date} <= ? "
                                      "ORDER BY serial, radif")
                                  : n("SELECT DISTINCT serial FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND "
                                      "({final} IS NULL OR {final} <> '1') AND {date} >= ? AND {date} <= ? "
                                      "ORDER BY serial");
    // Must be read before the update below, which leaves no row in the range that this condition
    // would still find.
    const db::row_set open = c.query(db::named(c, open_rows), {who.company, kind_code, from, to});
    // The set counts documents, not rows: three open cheque rows of one serial logged per row give
    // three log entries but add one to the result.
    std::set<qint64> documents_open;
    for (int i = 0; i < open.record_count(); ++i) {
        const qint64 serial = open.value_at(i, 0).toLongLong();
        documents_open.insert(serial);
        documents::log_document_action(c, kind, who, serial, n("قطعي"));
    }
    // Rows already final are marked again without effect, so the result is taken from the set and
    // not from this statement.
    write_texts_bound(
        c,
        db::named(c,
                  u"UPDATE nagad_sanad SET {final} = '1' WHERE company = ? AND no_sanad = ? AND {date} >= ? AND {date} "
                  "<= ?"),
        {who.company, kind_code, from, to});
    // Written even when no document in the range was open.
    documents::write_document_audit(c, kind, who, n("قطعي نمودن"), audit);
    t.commit();
    return int(documents_open.size());
}

int finalise_documents_between(db::connection& c, const rights_guard& rights, const documents::document_kind& kind,
                               const documents::document_actor& who, int kind_code, const QString& from,
                               const QString& to, const QString& documents, const QString& breaks, finalise_log log) {
    // Finalising changes the documents: only a user who may change treasury documents does it.
    rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    // The dates are compared as text, which follows the calendar only for year-first, zero-padded
    // dates such as 1402/05/01. Equal dates pass and finalise that single day, since both bounds
    // are inclusive.
    if (from > to)
        throw refusal(n(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ") + breaks + n(" لطفا تصحيح نماييد "));
    return finalise_treasury_documents(c, kind, who, kind_code, from, to, documents + from + n(" تا تاريخ ") + to, log);
}

}  // namespace treasury
