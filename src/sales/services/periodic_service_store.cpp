/*
 * Stores a periodic plan as one table row per service date, tied together by company and serial.
 * Loading folds those rows back into one plan, with the shared fields from the first row and a
 * date from each row. Saving checks the plan, then hands save_document a routine that writes the
 * rows for the serial it is given.
 */
#include "sales/services/periodic_service_store.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "sales/services/service_kinds.h"
#include "sales/services/service_rules.h"
#include "sales/services/service_texts.h"

namespace services {

periodic_service_store::periodic_service_store(db::connection& c, documents::document_actor who, rights_guard rights)
    : service_store_base(c, std::move(who), std::move(rights), periodic_service_kind()) {}

QString periodic_service_store::audit_head() const {
    return texts::audit_plan;
}

std::optional<loaded_plan> periodic_service_store::load(qint64 serial) {
    // The values are read below by position, 0 for the date to 6 for the remark, so the column
    // list and those indexes must change together.
    const db::row_set r =
        c_.query(db::named(c_,
                           u"SELECT {date}, {person}, {part}, {khadamat}, {doreh}, {gharar}, {attach} FROM "
                           u"{sale_pas_doreh} WHERE {company} = ? AND {serial} = ? ORDER BY {radif}"),
                 {who_.company, serial});
    if (r.empty()) return std::nullopt;
    loaded_plan out;
    periodic_plan& p = out.doc;
    p.serial = serial;
    // Reading row 0 is enough, because save writes the same shared fields into each row of a plan.
    auto text = [&](int col) { return r.value_at(0, col).toString().trimmed(); };
    p.person = text(1);
    p.part = text(2);
    p.khadamat = text(3);
    p.doreh = text(4);
    p.gharar = text(5);
    p.attach = text(6);
    // The dates come back packed: rows stored with `radif` 1 and 3 load as the first and second
    // date.
    for (int i = 0; i < r.record_count(); ++i) p.dates.push_back(r.value_at(i, 0).toString());
    out.identity = identity(serial);
    out.history = history(serial);
    return out;
}

save_outcome periodic_service_store::save(const periodic_plan& p, bool is_new,
                                          const documents::document_identity& loaded, const ask_user& ask) {
    check_periodic_plan(p);
    const int company = who_.company;
    auto write = [&](qint64 serial, bool fresh) {
        // The old rows go first because the new plan may have fewer dates; a fresh serial has none
        // to delete.
        if (!fresh)
            c_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                        .arg(q("sale_pas_doreh"), q("company"), q("serial")),
                    {company, serial});
        // Prepared once and run per date. The values passed to exec must follow this column order,
        // in which the item comes before the customer.
        db::statement ins(c_, db::named(c_,
                                        u"INSERT INTO {sale_pas_doreh} ({serial}, {company}, {radif}, {date}, {part}, "
                                        u"{person}, {khadamat}, {doreh}, {gharar}, {attach}) "
                                        u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (std::size_t i = 0; i < p.dates.size(); ++i) {
            const QString& d = p.dates[i];
            if (blank_date(d)) continue;
            // The position counts skipped blanks too: for a date, a blank and a date, the rows get
            // `radif` 1 and 3.
            ins.exec({serial, company, qint64(i + 1), d.trimmed(), stored_text(p.part), stored_text(p.person),
                      stored_text(p.khadamat), stored_text(p.doreh), stored_text(p.gharar), stored_text(p.attach)});
        }
    };
    return save_document(is_new, loaded, ask, {}, write);
}

}  // namespace services
