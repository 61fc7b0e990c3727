/*
 * Reads a document's referrals in the order of `zaman_arja` and turns each row into one
 * `document_referral`, deriving the three approval flags from the answer text and the `ok` code
 * together.
 */
#include "documents/document_referrals.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace documents {

namespace {

QString trimmed(const db::row_set& r, const char* column) {
    return r.text(QString::fromLatin1(column)).trimmed();
}

}  // namespace

std::vector<document_referral> document_referrals(db::connection& c, int company, int automation, qint64 serial) {
    db::row_set r =
        c.query(db::named(c,
                          u"SELECT {faras}, {zaman_arja}, {mahal}, {pasokh}, {zaman_pasokh}, {person_pasokh}, {ok} "
                          "FROM {dabir_auto_arja} WHERE {company} = ? AND {no} = ? AND {daftar_num} = ? "
                          "ORDER BY {zaman_arja}"),
                {company, automation, serial});
    std::vector<document_referral> out;
    for (r.move_first(); !r.eof(); r.move_next()) {
        document_referral w;
        w.faras = r.text(QStringLiteral("faras"));
        w.date = r.text(QStringLiteral("zaman_arja"));
        w.arja = trimmed(r, "mahal");
        w.pasokh = trimmed(r, "pasokh");
        w.return_date = r.text(QStringLiteral("zaman_pasokh"));
        w.sound = trimmed(r, "person_pasokh");
        // An answer of blanks alone counts as none, and then all three flags stay false whatever
        // `ok` holds.
        const bool answered = !w.pasokh.isEmpty();
        w.ok = answered && r.integer(QStringLiteral("ok")) == 1;
        w.not_ok = answered && !w.ok;
        // Differs from `ok` for codes other than 0 and 1: an answered row with code 2 gives ok
        // false, not_ok true and ok_unless_zero true.
        w.ok_unless_zero = answered && r.integer(QStringLiteral("ok")) != 0;
        out.push_back(std::move(w));
    }
    return out;
}

}  // namespace documents
