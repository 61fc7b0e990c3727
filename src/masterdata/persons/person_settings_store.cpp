/*
 * Reads and writes one company's row of persons settings. open() makes sure the row exists before
 * reading it, while save() only updates, so a company without a row needs open() first. save()
 * passes the typed width through width_after_edit(), which decides whether it may replace the
 * stored one.
 */
#include "masterdata/persons/person_settings_store.h"

#include "masterdata/persons/person_rules.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata::persons {

person_settings person_settings_store::read() {
    person_settings s;
    db::row_set r = c().query(c().sql().limit(db::named(c(),
                                                        u"SELECT {serial_width}, {active} FROM {file_setup} "
                                                        "WHERE {company} = ?"),
                                              1),
                              {ctx_.company});
    if (r.empty()) return s;
    r.move_first();
    // A null width leaves the struct's default of 5 in place.
    if (!r.value(QStringLiteral("serial_width")).isNull())
        s.serial_width = int(r.integer(QStringLiteral("serial_width")));
    s.active_only = r.integer(QStringLiteral("active")) == 1;
    return s;
}

person_settings person_settings_store::open() {
    db::transaction tx(c());
    const bool present =
        c().scalar(c().sql().limit(db::named(c(), u"SELECT 1 FROM {file_setup} WHERE {company} = ?"), 1),
                   {ctx_.company})
            .isValid();
    // Only the company is given, so the other columns start as the table defines them.
    if (!present) c().exec(db::named(c(), u"INSERT INTO {file_setup} ({company}) VALUES (?)"), {ctx_.company});
    tx.commit();
    return read();
}

QString person_settings_store::width_after_edit(const QString& typed, int loaded_width) {
    const QString loaded = QString::number(loaded_width);
    // An unchanged width needs no query. With 5 loaded and 6 typed, a company with persons gets 5
    // back and one without gets 6.
    if (typed == loaded) return typed;
    const bool has_persons =
        c().scalar(c().sql().limit(db::named(c(), u"SELECT 1 FROM {file_person} WHERE {company} = ?"), 1),
                   {ctx_.company})
            .isValid();
    return has_persons ? loaded : typed;
}

void person_settings_store::save(const QString& width_text, bool active_only) {
    ctx_.rights.require(QStringLiteral("MENU_FILE_SETUP"));
    // A company that has persons keeps the width its codes were made with.
    const int stored = read().serial_width;
    // The comparison uses the width stored now, not one loaded earlier.
    const int width = int(leading_number(width_after_edit(width_text.trimmed(), stored)));
    c().exec(db::named(c(), u"UPDATE {file_setup} SET {serial_width} = ?, {active} = ? WHERE {company} = ?"),
             {width, active_only ? 1 : 0, ctx_.company});
}

}  // namespace masterdata::persons
