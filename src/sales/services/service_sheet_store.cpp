/*
 * Reads, writes and finalises service sheets, each a header row with two line tables joined to it
 * by company and serial. A load gathers the header, both sets of lines, the identity and the
 * history; the identity must come back with the save, which hands it to the base class's save
 * cycle together with two lambdas, one that refuses and one that writes. Saving leaves the final
 * mark of a stored sheet alone, and finalising is the step that sets it. Both run under the same
 * numbering lock, so neither can slip between the other's check and its writes.
 */
#include "sales/services/service_sheet_store.h"

#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "library/action_log_store.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sales/services/service_kinds.h"
#include "sales/services/service_lookups.h"
#include "sales/services/service_rules.h"
#include "sales/services/service_texts.h"

namespace services {

// The kind chosen here steers the inherited code: its header table, its action-log code and its
// update and delete rights.
service_sheet_store::service_sheet_store(db::connection& c, documents::document_actor who, rights_guard rights)
    : service_store_base(c, std::move(who), std::move(rights), service_sheet_kind()) {}

// Opening words of the audit text; the base class appends the sheet's number to it on a save and
// on a delete.
QString service_sheet_store::audit_head() const {
    return texts::audit_sheet;
}

// Reads by company as well as serial, because each company numbers its own sheets and the same
// serial can occur in several.
std::optional<loaded_sheet> service_sheet_store::load(qint64 serial) {
    const int company = who_.company;
    const db::row_set h = c_.query(
        db::named(
            c_,
            u"SELECT {date}, {gharar}, {service}, {person}, {projeh}, {garanti}, {khadamat}, {sale}, {garanti_number}, "
            u"{darkhast}, {batel}, {final}, {attach} FROM {sale_pas_barg} WHERE {company} = ? AND {serial} = ?"),
        {company, serial});
    if (h.empty()) return std::nullopt;
    loaded_sheet out;
    service_sheet& s = out.doc;
    s.serial = serial;
    // The index is the column's place in the SELECT above, from 0 for the date to 12 for attach. A
    // column put in the middle of that list shifts every later index here.
    auto text = [&](int i) { return h.value_at(0, i).toString().trimmed(); };
    s.date = h.value_at(0, 0).toString();
    // A blank stored date is replaced by the empty date; the save does the same, so both sides
    // hold one form of "no date".
    if (blank_date(s.date)) s.date = empty_jalali_date;
    s.gharar = text(1);
    s.service = text(2);
    s.person = text(3);
    s.projeh = text(4);
    s.garanti = text(5);
    s.khadamat = text(6);
    s.sale = text(7);
    s.garanti_number = text(8);
    // A stored 0 means no request, so it is shown as an empty box: 0 gives "", 17 gives "17".
    const qint64 darkhast = h.value_at(0, 9).toLongLong();
    s.darkhast = darkhast == 0 ? QString() : QString::number(darkhast);
    s.batel = h.value_at(0, 10).toInt() != 0;
    s.final = h.value_at(0, 11).toInt() != 0;
    s.attach = text(12);

    // A line whose item is gone from the item master shows without a name; the save refuses it
    // until it is mended or taken out, so that it is never deleted unseen.
    const db::row_set items = c_.query(
        db::named(
            c_,
            u"SELECT r.{part}, p.{name}, r.{serial_number}, r.{khadamat}, r.{garanti}, r.{garanti_number} FROM "
            u"{sale_pas_barg_radif1} r LEFT JOIN {stock_part} p ON p.{company} = r.{company} AND p.{number} = r.{part} "
            u"WHERE r.{company} = ? AND r.{serial} = ? ORDER BY r.{radif}"),
        {company, serial});
    // For an item missing from the master the LEFT JOIN yields a NULL name, which toString() turns
    // into an empty one; the line itself is kept.
    for (int i = 0; i < items.record_count(); ++i) {
        service_item_line l;
        l.part = items.value_at(i, 0).toString().trimmed();
        l.name = items.value_at(i, 1).toString().trimmed();
        l.serial_number = items.value_at(i, 2).toString().trimmed();
        l.khadamat = items.value_at(i, 3).toString().trimmed();
        l.garanti = items.value_at(i, 4).toString().trimmed();
        l.garanti_number = items.value_at(i, 5).toString().trimmed();
        s.items.push_back(l);
    }
    // The same LEFT JOIN as for the items, so a part missing from the master also keeps its line.
    const db::row_set parts =
        c_.query(db::named(c_,
                           u"SELECT r.{part}, p.{name}, r.{quantity}, r.{attach} FROM {sale_pas_barg_radif2} r LEFT JOIN "
                           u"{stock_part} p ON p.{company} = r.{company} AND p.{number} = r.{part} "
                           u"WHERE r.{company} = ? AND r.{serial} = ? ORDER BY r.{radif}"),
                 {company, serial});
    for (int i = 0; i < parts.record_count(); ++i) {
        service_part_line l;
        l.part = parts.value_at(i, 0).toString().trimmed();
        l.name = parts.value_at(i, 1).toString().trimmed();
        // The quantity is held as text in the line and goes through a whole number here; the save
        // parses it back with whole_number.
        l.quantity = QString::number(parts.value_at(i, 2).toLongLong());
        l.attach = parts.value_at(i, 3).toString().trimmed();
        s.parts.push_back(l);
    }
    // Taken along with the content so that a later save or delete can tell whether the stored
    // sheet is still the one that was loaded.
    out.identity = identity(serial);
    out.history = history(serial);
    return out;
}

// Asks the database instead of relying on the final flag of a loaded sheet, which another user may
// have made out of date by finalising in the meantime.
bool service_sheet_store::stored_final(qint64 serial) {
    return c_
               .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                           .arg(q("final"), q("sale_pas_barg"), q("company"), q("serial")),
                       {who_.company, serial})
               .toInt() == 1;
}

// Refuses by throwing. The delete cycle calls it after taking the numbering lock and before
// touching a row, so a refused delete has changed nothing.
void service_sheet_store::refuse_delete(qint64 serial) {
    if (stored_final(serial)) throw refusal(texts::final_no_delete);
}

save_outcome service_sheet_store::save(const service_sheet& s, bool is_new, const documents::document_identity& loaded,
                                       const ask_user& ask) {
    const int company = who_.company;
    // Runs before save_document, so no transaction is open yet during these checks. Items are
    // looked up within the user's company.
    check_service_sheet(s, [&](const QString& part) { return find_item(c_, company, part).has_value(); });
    // Run by the save cycle for a stored sheet, under the numbering lock. Checking earlier would
    // leave a gap in which a finalising run could still mark the sheet.
    auto refuse_stored = [&](qint64 serial) {
        if (stored_final(serial)) throw refusal(texts::final_no_save);
    };
    // Writes the header and then the lines under the number the save cycle picked. `fresh` is also
    // true for a sheet that was loaded, when it has since been deleted and the user agreed to save
    // it as a new one.
    auto write = [&](qint64 serial, bool fresh) {
        // These names and the values below pair up by position, twelve of each, so a change to one
        // list needs the same change in the other. `final` is left out on purpose of the update:
        // saving a stored sheet cannot alter its mark.
        const QStringList columns = {QStringLiteral("date"),   QStringLiteral("gharar"),   QStringLiteral("service"),
                                     QStringLiteral("person"), QStringLiteral("projeh"),   QStringLiteral("garanti"),
                                     QStringLiteral("khadamat"), QStringLiteral("darkhast"), QStringLiteral("sale"),
                                     QStringLiteral("garanti_number"), QStringLiteral("attach"),
                                     QStringLiteral("batel")};
        const db::binds values{blank_date(s.date) ? empty_jalali_date : s.date,
                               stored_text(s.gharar),
                               stored_text(s.service),
                               stored_text(s.person),
                               stored_text(s.projeh),
                               stored_text(s.garanti),
                               stored_text(s.khadamat),
                               leading_whole_number(s.darkhast),
                               stored_text(s.sale),
                               stored_text(s.garanti_number),
                               stored_text(s.attach),
                               s.batel ? 1 : 0};
        const db::dialect& d = c_.sql();
        if (fresh) {
            // A new row takes four more columns, bound in this same order: its key, then both
            // final marks at 0, so it starts open. That makes sixteen columns and sixteen question
            // marks.
            QStringList all = columns;
            all << QStringLiteral("serial") << QStringLiteral("company") << QStringLiteral("final")
                << QStringLiteral("final_final");
            db::binds b = values;
            b.push_back(serial);
            b.push_back(company);
            b.push_back(0);
            b.push_back(0);
            QStringList marks;
            for (int i = 0; i < all.size(); ++i) marks << QStringLiteral("?");
            c_.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(q("sale_pas_barg"), d.quote_list(all), marks.join(QStringLiteral(", "))),
                    b);
        } else {
            QStringList sets;
            for (const QString& col : columns) sets << d.quote(col) + QStringLiteral(" = ?");
            // The binds follow the question marks from left to right: the twelve SET values first,
            // then company and serial for the WHERE.
            db::binds b = values;
            b.push_back(company);
            b.push_back(serial);
            c_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?")
                        .arg(q("sale_pas_barg"), sets.join(QStringLiteral(", ")), q("company"), q("serial")),
                    b);
            // The old lines must go before the inserts below, or lines the user removed would stay
            // and the kept ones would be stored twice.
            for (const char* t : {"sale_pas_barg_radif1", "sale_pas_barg_radif2"})
                c_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(q(t), q("company"), q("serial")),
                        {company, serial});
        }
        // Skipped grid rows leave their gaps: `radif` is the row's grid position.
        db::statement items(c_, db::named(c_,
                                          u"INSERT INTO {sale_pas_barg_radif1} ({serial}, {company}, {radif}, {part}, "
                                          u"{serial_number}, {khadamat}, {garanti}, {garanti_number}, {attach}) "
                                          u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, '')"));
        // With grid rows 1 and 3 filled and row 2 empty, the lines are stored with `radif` 1 and
        // 3. The loads sort by this number, which keeps the order of the grid.
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            const service_item_line& l = s.items[i];
            if (!sheet_item_written(l)) continue;
            items.exec({serial, company, qint64(i + 1), stored_text(l.part), stored_text(l.serial_number),
                        stored_text(l.khadamat), stored_text(l.garanti), stored_text(l.garanti_number)});
        }
        // Prepared once and executed for each written line, with `radif` counted separately from
        // that of the items.
        db::statement parts(c_, db::named(c_,
                                          u"INSERT INTO {sale_pas_barg_radif2} ({serial}, {company}, {radif}, {part}, "
                                          u"{quantity}, {attach}) VALUES (?, ?, ?, ?, ?, ?)"));
        for (std::size_t i = 0; i < s.parts.size(); ++i) {
            const service_part_line& l = s.parts[i];
            if (!sheet_part_written(l)) continue;
            // A quantity that does not parse as a whole number is stored as 0.
            parts.exec({serial, company, qint64(i + 1), stored_text(l.part), whole_number(l.quantity).value_or(0),
                        stored_text(l.attach)});
        }
    };
    // Both lambdas hold references to `s` and to locals of this method; that works because the
    // cycle runs them before it returns.
    return save_document(is_new, loaded, ask, refuse_stored, write);
}

// Proposes a range from what is stored. With the last final day at 10 and open sheets on days 11
// to 14 it offers 10 to 14; with nothing final yet it offers 11 to 14.
finalise_defaults service_sheet_store::finalising_defaults() {
    finalise_defaults out;
    out.last_final_date = empty_jalali_date;
    out.from = out.to = empty_jalali_date;
    // The two maxima are taken independently, so the highest number and the latest date may belong
    // to different sheets.
    const db::row_set f = c_.query(
        db::named(c_, u"SELECT MAX({serial}), MAX({date}) FROM {sale_pas_barg} WHERE {company} = ? AND {final} = 1"),
        {who_.company});
    const db::row_set open = c_.query(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2 WHERE %3 = ? AND %4 = 0")
                                          .arg(q("date"), q("sale_pas_barg"), q("company"), q("final")),
                                      {who_.company});
    // An aggregate over no rows still returns one row, holding NULL, so the NULL test is what
    // tells that no sheet matched.
    const bool any_final = !f.empty() && !f.value_at(0, 0).isNull();
    const bool any_open = !open.empty() && !open.value_at(0, 0).isNull();
    if (any_final) {
        out.last_final_serial = f.value_at(0, 0).toLongLong();
        out.last_final_date = f.value_at(0, 1).toString();
        // The last finalised day is finalised again together with the new days.
        out.from = out.last_final_date;
    } else if (any_open) {
        out.from = open.value_at(0, 0).toString();
    } else {
        // Neither final nor open sheets: number 0 and the empty dates set above are returned.
        return out;
    }
    if (any_open) out.to = open.value_at(0, 1).toString();
    return out;
}

int service_sheet_store::finalise(const QString& from, const QString& to) {
    // Finalising writes the sheets: it takes the right to change them.
    rights_.require(kind_.update_right);
    // Checked before the transaction starts, so a refused range takes no lock.
    check_finalise_range(from, to);
    db::transaction tx(c_);
    // Under the numbering lock, as a save checks its sheet under it: a save that passed its
    // checks writes its lines before this run reads, never into a sheet it made final.
    documents::lock_document_serials(c_, kind_, who_.company);
    // The action-log rows go with the marks: a failed run leaves neither.
    const db::row_set open = c_.query(db::named(c_,
                                                u"SELECT {serial} FROM {sale_pas_barg} WHERE {company} = ? AND {final} "
                                                u"= 0 AND {date} >= ? AND {date} <= ? ORDER BY {serial}"),
                                      {who_.company, from, to});
    // The open sheets must be read before the UPDATE, since afterwards none of them would match
    // `final` = 0. Sheets already final get no second log row.
    for (int i = 0; i < open.record_count(); ++i)
        documents::log_document_action(c_, kind_, who_, open.value_at(i, 0).toLongLong(), texts::finalise_word);
    // Has no test on `final`, so sheets in the range that are final already are simply set to 1
    // again.
    c_.exec(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = ? AND %4 >= ? AND %4 <= ?")
                .arg(q("sale_pas_barg"), q("final"), q("company"), q("date")),
            {who_.company, from, to});
    // One audit row for the whole run, naming the range; it is written even when no sheet was
    // open.
    documents::write_document_audit(c_, kind_, who_, texts::finalise_amal,
                                    texts::finalise_from + from + texts::finalise_to + to);
    tx.commit();
    // Counts the sheets that were open, not the rows updated: with 3 final and 2 open sheets in
    // the range it returns 2.
    return open.record_count();
}

}  // namespace services
