/*
 * Carries the work common to the stores of numbered documents, steered by the kind's header table,
 * codes and rights. Navigation consists of MIN and MAX queries within one company. Saving and
 * deleting follow one pattern: check the right, open a transaction, take the numbering lock, run
 * the refusals, compare the identity, write, log and commit. A subclass supplies the refusals, the
 * row writing and the audit wording.
 */
#include "sales/services/service_store_base.h"

#include "documents/audit_number.h"
#include "documents/document_numbering.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "sales/services/service_texts.h"

namespace services {

// The empty case returns a literal "" because a null QString may be bound as NULL; "  " and a null
// string both become ''.
QVariant stored_text(const QString& s) {
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(t);
}

// The connection and the kind are kept as references, so both must outlive the store; the actor
// and the rights are its own copies.
service_store_base::service_store_base(db::connection& c, documents::document_actor who, rights_guard rights,
                                       const documents::document_kind& kind)
    : c_(c), who_(std::move(who)), rights_(std::move(rights)), kind_(kind) {}

QString service_store_base::q(const char* name) const {
    return c_.sql().quote(QString::fromLatin1(name));
}

QString service_store_base::q(const QString& name) const {
    return c_.sql().quote(name);
}

namespace {

// MIN and MAX over no rows give NULL, which toLongLong() would turn into 0; this keeps "no
// document" apart from a number.
std::optional<qint64> number_or_none(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

}  // namespace

std::optional<qint64> service_store_base::first_serial() {
    return number_or_none(c_.scalar(
        QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ?").arg(q("serial"), q(kind_.header_table), q("company")),
        {who_.company}));
}

std::optional<qint64> service_store_base::last_serial() {
    return number_or_none(c_.scalar(
        QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?").arg(q("serial"), q(kind_.header_table), q("company")),
        {who_.company}));
}

// `serial` itself need not exist: the result is the nearest higher number, or nullopt past the
// end. The delete relies on this.
std::optional<qint64> service_store_base::serial_after(qint64 serial) {
    return number_or_none(c_.scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ? AND %1 > ?")
                                        .arg(q("serial"), q(kind_.header_table), q("company")),
                                    {who_.company, serial}));
}

std::optional<qint64> service_store_base::serial_before(qint64 serial) {
    return number_or_none(c_.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %1 < ?")
                                        .arg(q("serial"), q(kind_.header_table), q("company")),
                                    {who_.company, serial}));
}

QString service_store_base::latest_date() {
    const QVariant v = c_.scalar(
        QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?").arg(q("date"), q(kind_.header_table), q("company")),
        {who_.company});
    return v.isNull() || v.toString().trimmed().isEmpty() ? empty_jalali_date : v.toString();
}

// Filters by the kind's code as well as the number, since the same number can belong to documents
// of other kinds.
std::vector<history_row> service_store_base::history(qint64 serial) {
    db::row_set r = c_.query(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ? AND %7 = ? ORDER BY %3")
            .arg(q("carbar"), q("amal"), q("datetime"), q("pas_sanad_save"), q("company"), q("no_sanad"), q("sanad")),
        {who_.company, kind_.action_log_code, serial});
    std::vector<history_row> out;
    for (int i = 0; i < r.record_count(); ++i)
        out.push_back({r.value_at(i, 0).toString().trimmed(), r.value_at(i, 1).toString().trimmed(),
                       r.value_at(i, 2).toString().trimmed()});
    return out;
}

documents::document_identity service_store_base::identity(qint64 serial) {
    return documents::read_document_identity(c_, kind_, who_.company, serial);
}

save_outcome service_store_base::save_document(bool is_new, const documents::document_identity& asked,
                                               const ask_user& ask,
                                               const std::function<void(qint64)>& refuse_stored,
                                               const std::function<void(qint64, bool)>& write) {
    rights_.require(kind_.update_right);
    // A document moved down by the delete of an earlier one is saved where it stands now.
    const documents::document_identity loaded = documents::follow_moves(c_, kind_, who_.company, asked);
    // Runs at most twice: the second pass comes only after a Yes below, and the branch for a new
    // document never loops back.
    for (;;) {
        db::transaction tx(c_);
        qint64 serial = 0;
        if (is_new) {
            serial = documents::next_document_serial(c_, kind_, who_.company);
        } else {
            documents::lock_document_serials(c_, kind_, who_.company);
            // Comes before the identity check, so a refusal is reported without asking the user
            // anything.
            if (refuse_stored) refuse_stored(loaded.serial);
            if (documents::gone_unless_changed(c_, kind_, who_.company, loaded)) {
                tx.rollback();
                // A missing callback counts as No; the empty outcome has serial 0, so saved() is
                // false.
                if (!ask || !ask(texts::deleted_by_others)) return {};
                is_new = true;
                continue;
            }
            serial = loaded.serial;
        }
        // The rows go first and the save is recorded after them in the same transaction; the
        // identity that this returns is what the screen needs for its next save.
        write(serial, is_new);
        save_outcome out;
        out.serial = serial;
        out.identity = documents::record_document_save(c_, kind_, who_, serial, is_new,
                                                       audit_head() + documents::audit_number(serial));
        tx.commit();
        return out;
    }
}

qint64 service_store_base::remove(const documents::document_identity& loaded) {
    // Serial 0 means nothing is loaded, so there is nothing to delete and no right is demanded.
    if (loaded.serial == 0) return 0;
    rights_.require(kind_.delete_right);
    {
        // The inner block ends the transaction before the lookups below, which then read the
        // numbers as they stand after the commit.
        db::transaction tx(c_);
        documents::lock_document_serials(c_, kind_, who_.company);
        refuse_delete(loaded.serial);
        if (!documents::identity_holds(c_, kind_, who_.company, loaded)) throw refusal(texts::deleted_by_others_short);
        documents::delete_with_renumbering(c_, kind_, who_.company, loaded.serial);
        documents::write_document_audit(c_, kind_, who_, documents::amal::remove,
                                        audit_head() + documents::audit_number(loaded.serial));
        tx.commit();
    }
    // Deleting 5 of 1 to 8 moves 6 down to 5, and the search after 4 finds it. Deleting 8 finds
    // nothing after 7, so the last number, 7, is returned; deleting the sole document gives 0.
    if (auto same = serial_after(loaded.serial - 1)) return *same;
    return last_serial().value_or(0);
}

}  // namespace services
