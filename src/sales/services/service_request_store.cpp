/*
 * Loads service requests with their lines and saves them, on top of a base class that supplies the
 * identity, the history and the common saving procedure. A save first checks the entered request,
 * then passes `save_document` two callbacks: one refuses an approved request, the other writes the
 * header and lines under the number it is given. Approval is always looked up in the database and
 * is never written here.
 */
#include "sales/services/service_request_store.h"

#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "sales/services/service_kinds.h"
#include "sales/services/service_lookups.h"
#include "sales/services/service_rules.h"
#include "sales/services/service_texts.h"

namespace services {

service_request_store::service_request_store(db::connection& c, documents::document_actor who, rights_guard rights)
    : service_store_base(c, std::move(who), std::move(rights), service_request_kind()) {}

QString service_request_store::audit_head() const {
    return texts::audit_request;
}

std::optional<loaded_request> service_request_store::load(qint64 serial) {
    const int company = who_.company;
    const db::row_set h = c_.query(db::named(c_,
                                             u"SELECT {date}, {person}, {tayid}, {batel}, {attach}, {gharar} FROM "
                                             u"{sale_pas_request} WHERE {company} = ? AND {serial} = ?"),
                                   {company, serial});
    // A missing header ends the load before the lines are queried; nullopt therefore stands for no
    // header as well as for no lines.
    if (h.empty()) return std::nullopt;
    const db::row_set l = c_.query(
        db::named(c_,
                  u"SELECT r.{part}, r.{serial_number}, r.{khadamat}, r.{garanti}, r.{garanti_number}, s.{name} FROM "
                  u"{sale_pas_request_radif} r LEFT JOIN {stock_part} s ON s.{company} = r.{company} AND s.{number} = "
                  u"r.{part} WHERE r.{company} = ? AND r.{serial} = ? ORDER BY r.{radif}"),
        {company, serial});
    // Every read of a request joins it with its lines: a request without one is not shown.
    if (l.empty()) return std::nullopt;
    loaded_request out;
    service_request& r = out.doc;
    r.serial = serial;
    r.date = h.value_at(0, 0).toString();
    r.person = h.value_at(0, 1).toString().trimmed();
    // Only the value 1 counts as approved, the same test as in `stored_approved`, while any value
    // other than 0 sets `batel`.
    r.tayid = h.value_at(0, 2).toInt() == 1;
    r.batel = h.value_at(0, 3).toInt() != 0;
    r.attach = h.value_at(0, 4).toString().trimmed();
    r.gharar = h.value_at(0, 5).toString().trimmed();
    for (int i = 0; i < l.record_count(); ++i) {
        service_item_line line;
        line.part = l.value_at(i, 0).toString().trimmed();
        line.serial_number = l.value_at(i, 1).toString().trimmed();
        line.khadamat = l.value_at(i, 2).toString().trimmed();
        line.garanti = l.value_at(i, 3).toString().trimmed();
        line.garanti_number = l.value_at(i, 4).toString().trimmed();
        line.name = l.value_at(i, 5).toString().trimmed();
        r.lines.push_back(line);
    }
    out.identity = identity(serial);
    out.history = history(serial);
    return out;
}

// Asks the stored row instead of relying on `service_request::tayid`, which shows the state at
// loading time. Approval is set outside this system, so it can change while the request is open on
// a screen.
bool service_request_store::stored_approved(qint64 serial) {
    return c_
               .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                           .arg(q("tayid"), q("sale_pas_request"), q("company"), q("serial")),
                       {who_.company, serial})
               .toInt() == 1;
}

void service_request_store::refuse_delete(qint64 serial) {
    if (stored_approved(serial)) throw refusal(texts::approved_no_delete);
}

save_outcome service_request_store::save(const service_request& r, bool is_new,
                                         const documents::document_identity& loaded, const ask_user& ask) {
    const int company = who_.company;
    // Runs before `save_document`, so a request that fails here never reaches the callbacks. The
    // item test looks only for the row: an item with an empty name passes, and a blank number
    // counts as not found.
    check_service_request(r, [&](const QString& part) { return find_item(c_, company, part).has_value(); });
    auto refuse_stored = [&](qint64 serial) {
        if (stored_approved(serial)) throw refusal(texts::approved_no_save);
    };
    // The callback uses the `serial` it receives and not `r.serial`, so the number is settled by
    // `save_document`. It captures the request by reference and is valid only while `save` is
    // running.
    auto write = [&](qint64 serial, bool fresh) {
        // These values serve both statements, so their order must match the INSERT columns after
        // `serial` and `company` as well as the SET list of the UPDATE. A new column has to go in
        // at the same place in all three. `tayid` is left out, so saving cannot alter the
        // approval.
        const db::binds values{r.date, stored_text(r.attach), stored_text(r.person), r.batel ? 1 : 0,
                               stored_text(r.gharar)};
        if (fresh) {
            db::binds b{serial, company};
            b.insert(b.end(), values.begin(), values.end());
            c_.exec(db::named(c_,
                              u"INSERT INTO {sale_pas_request} ({serial}, {company}, {date}, {attach}, {person}, "
                              u"{batel}, {gharar}) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    b);
        } else {
            // The key goes at the end here, company before serial as in the WHERE clause; the
            // INSERT above takes it at the front with serial first.
            db::binds b = values;
            b.push_back(company);
            b.push_back(serial);
            c_.exec(db::named(c_,
                              u"UPDATE {sale_pas_request} SET {date} = ?, {attach} = ?, {person} = ?, {batel} = ?, "
                              u"{gharar} = ? WHERE {company} = ? AND {serial} = ?"),
                    b);
            // The old lines are all removed and written again below, so a line taken out of the
            // grid also disappears from the table. A new request has none to clear.
            c_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                        .arg(q("sale_pas_request_radif"), q("company"), q("serial")),
                    {company, serial});
        }
        // Prepared once and run again for each line with new values.
        db::statement ins(c_, db::named(c_,
                                        u"INSERT INTO {sale_pas_request_radif} ({serial}, {company}, {radif}, {part}, "
                                        u"{serial_number}, {khadamat}, {garanti}, {garanti_number}) "
                                        u"VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        // A skipped grid row leaves its gap: `radif` is the row's grid position.
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            const service_item_line& l = r.lines[i];
            // With grid rows 1 and 3 filled and row 2 skipped, the loop index is 0 and then 2, so
            // the stored `radif` values are 1 and 3.
            if (!request_line_written(l)) continue;
            ins.exec({serial, company, qint64(i + 1), stored_text(l.part), stored_text(l.serial_number),
                      stored_text(l.khadamat), stored_text(l.garanti), stored_text(l.garanti_number)});
        }
    };
    return save_document(is_new, loaded, ask, refuse_stored, write);
}

}  // namespace services
