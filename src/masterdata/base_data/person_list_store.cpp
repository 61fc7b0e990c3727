#include "masterdata/base_data/person_list_store.h"

#include "masterdata/base_data/list_fingerprint.h"
#include "masterdata/master_audit.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata::base_data {

namespace {

person_list_kind make(const char* form, const QString& caption, const char* table, int kind, bool complete,
                      const char* audit, const QString& attach, const QString& notice, const char* right) {
    return person_list_kind{QString::fromLatin1(form),
                            caption,
                            QString::fromLatin1(table),
                            kind,
                            complete,
                            QString::fromLatin1(audit),
                            attach,
                            notice,
                            QString::fromLatin1(right)};
}

}  // namespace

const person_list_kind& sale_visitor_kind() {
    static const person_list_kind k = make("sale_visitor", QStringLiteral("نماينده / ويزيتور & فروش "), "sale_visitor",
                                           1, true, "sale_carbar_control", QStringLiteral(" ليست ويزيتورهاي فروش "),
                                           QStringLiteral(" سند ذخيره شد "), "MENU_SALE_UPDATEABLE");
    return k;
}
const person_list_kind& kharid_agent_kind() {
    static const person_list_kind k =
        make("kharid_agent", QStringLiteral("نماينده خريد & خريد "), "sale_agent", 2, false, "kharid_carbar_control",
             QStringLiteral(" اطلاعات نماينده هاي خريد "), QStringLiteral(" سند ذخيره شد "), "MENU_KHARID_UPDATEABLE");
    return k;
}
const person_list_kind& sale_agent_kind() {
    static const person_list_kind k =
        make("sale_agent", QStringLiteral("نمايندگي فروش & فروش "), "sale_agent", 1, false, "sale_carbar_control",
             QStringLiteral(" ليست نمايندگيهاي فروش "), QStringLiteral(" ذخيره شد "), "");
    return k;
}

std::vector<person_list_row> person_list_store::load() {
    db::connection& c = ctx_.c();
    const auto& d = c.sql();
    const db::row_set rows = c.query(
        db::named(d,
                  u"SELECT l.{person}, p.{family}, p.{name}, p.{laghab}, p.{no_person} FROM %1 l JOIN {file_person} p "
                  u"ON p.{serial} = l.{person} AND p.{company} = ? WHERE l.{company} = ? AND l.{no_sanad} = ?")
            .arg(d.quote(kind_.table)),
        {ctx_.company, ctx_.company, kind_.no_sanad});
    std::vector<person_list_row> out;
    for (int i = 0; i < rows.record_count(); ++i) {
        person_list_row r;
        r.person = rows.value_at(i, 0).toString().trimmed();
        // Joined as the shared person list joins them, so that the drop-down holds the same name.
        r.person_name = QStringLiteral("%1 %2 %3")
                            .arg(rows.value_at(i, 1).toString().trimmed(), rows.value_at(i, 2).toString().trimmed(),
                                 rows.value_at(i, 3).toString().trimmed())
                            .trimmed();
        r.no_person = int(rows.value_at(i, 4).toLongLong());
        out.push_back(r);
    }
    return out;
}

QString person_list_store::check(const std::vector<person_list_row>& rows) const {
    // The agent lists skip a nameless row, but a named one must still name its person: a row
    // stored with an empty code would stand for no one.
    for (const person_list_row& r : rows)
        if ((kind_.check_complete || !r.person_name.trimmed().isEmpty()) &&
            (r.person_name.trimmed().isEmpty() || r.person.trimmed().isEmpty()))
            return QStringLiteral(" اطلاعات صحيح وارد نشده است ");
    for (const person_list_row& r : rows) {
        int names = 0;
        int codes = 0;
        for (const person_list_row& o : rows) {
            if (!r.person_name.isEmpty() && o.person_name == r.person_name && ++names >= 2)
                return QStringLiteral(" نام تکراري ميباشد ..... ذخيره امكان پذير نيست ");
            if (!r.person.isEmpty() && o.person == r.person && ++codes >= 2)
                return QStringLiteral(" کد تکراري ميباشد ..... ذخيره امكان پذير نيست ");
        }
    }
    return {};
}

QString person_list_store::fingerprint() {
    db::connection& c = ctx_.c();
    const auto& d = c.sql();
    return rows_fingerprint(c,
                            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                .arg(d.quote(QStringLiteral("person")), d.quote(kind_.table),
                                     d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("company"))),
                            {kind_.no_sanad, ctx_.company});
}

QString person_list_store::submit(const std::vector<person_list_row>& rows, const QString& seen) {
    // The list is written only for a user who holds its right, whoever calls the save.
    if (!kind_.save_right.isEmpty()) ctx_.rights.require(kind_.save_right);
    const QString refusal = check(rows);
    if (!refusal.isEmpty()) return refusal;
    db::connection& c = ctx_.c();
    const auto& d = c.sql();
    db::transaction tx(c);
    if (!seen.isEmpty() && fingerprint() != seen) return changed_meanwhile_refusal();
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
               .arg(d.quote(kind_.table), d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("company"))),
           {kind_.no_sanad, ctx_.company});
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                               .arg(d.quote(kind_.table), d.quote(QStringLiteral("person")),
                                    d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("company")));
    for (const person_list_row& r : rows)
        if (!r.person_name.trimmed().isEmpty()) c.exec(insert, {r.person.trimmed(), kind_.no_sanad, ctx_.company});
    write_audit_row(c, kind_.audit_table, ctx_, amal::update, kind_.audit_attach);
    tx.commit();
    return {};
}

}  // namespace masterdata::base_data
