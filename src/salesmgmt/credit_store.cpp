/*
 * Reads and writes the credit data of persons and sales documents in SQL for one company. Listing
 * functions return rows to a caller, which hands them back to the matching save together with, or
 * holding, the values as first read. The three saves first demand the same right, then work in one
 * transaction, compare the stored data with those earlier values and log before they commit. A
 * mismatch stops a settings or assignment save entirely, while an approval run just skips that
 * document. Approval also depends on the configured credit method, which decides whose remaining
 * credit must cover the amount.
 */
#include "salesmgmt/credit_store.h"

#include <QHash>

#include "library/credit_queries.h"
#include "library/jalali_calendar.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "salesmgmt/announcement_store.h"

namespace salesmgmt {

namespace {

// Each part is coalesced because one null would make the whole concatenation null. An empty middle
// part still leaves two spaces, as in 'A' + ' ' + '' + ' ' + 'B', so callers that copy the name
// into a row also apply simplified(). The alias goes in unquoted.
QString full_name_sql(const db::dialect& d, const QString& alias) {
    const db::quoter q(d);
    return QStringLiteral("trim(trim(coalesce(%1.%2, '')) || ' ' || trim(coalesce(%1.%3, '')) || ' ' || "
                          "trim(coalesce(%1.%4, '')))")
        .arg(alias, q("family"), q("name"), q("laghab"));
}

// Required by all three saving functions before they open a transaction.
const QString sales_update_right = QStringLiteral("MENU_SALE_UPDATEABLE");

// Callers run this after their last write and before the commit, on the connection that holds
// their transaction.
void log_activity(db::connection& c, int company, const activity_user& u, const QString& attach) {
    log_sales_activity(c, company, u, QStringLiteral("بروزآوري"), attach);
}

// The stored settings of the persons, by code.
credit_settings settings_of(const db::row_set& r) {
    // The row set must have all eight columns read here, person_name included. A limit that is
    // null or cannot be converted becomes zero, so null and 0 count as the same setting in
    // same_settings.
    credit_settings s;
    s.person = r.text(QStringLiteral("serial")).trimmed();
    s.person_name = r.text(QStringLiteral("person_name")).simplified();
    s.no_person = r.integer(QStringLiteral("no_person"));
    s.atabar = core::money::from_db(r.value(QStringLiteral("atabar"))).value_or(core::money());
    s.atabar2 = r.integer(QStringLiteral("atabar2"));
    s.atabar3 = r.integer(QStringLiteral("atabar3"));
    s.atabar5 = r.integer(QStringLiteral("atabar5"));
    s.atabar_date = r.text(QStringLiteral("atabar_date"));
    return s;
}

// Whether two readings of a person's settings hold the same values (names are not settings).
bool same_settings(const credit_settings& a, const credit_settings& b) {
    // The dates are trimmed so that column padding alone does not look like another user's change.
    return a.atabar == b.atabar && a.atabar2 == b.atabar2 && a.atabar3 == b.atabar3 && a.atabar5 == b.atabar5 &&
           a.atabar_date.trimmed() == b.atabar_date.trimmed();
}

}  // namespace

// Conditions and bound values grow side by side: each added question mark needs its value pushed
// at the same moment, since binding goes by position. Only persons with active = 1 are listed.
std::vector<credit_settings> credit_register(db::connection& c, int company, const credit_filter& f) {
    const auto& d = c.sql();
    const db::quoter q(d);
    QString where = QStringLiteral("p.%1 = ? AND p.%2 = 1").arg(q("company"), q("active"));
    db::binds b{company};
    // A blank filter adds no condition, so it means any value. The column name comes from the
    // literals below, while the user's text is only ever bound.
    auto add = [&](const char* column, const QString& value) {
        if (value.trimmed().isEmpty()) return;
        where += QStringLiteral(" AND p.%1 = ?").arg(q(column));
        b.push_back(value.trimmed());
    };
    add("tabag", f.tabag);
    add("shoghol", f.shoghol);
    add("artabat", f.artabat);
    add("faliat", f.faliat);
    add("city", f.city);
    add("ostan", f.ostan);
    add("mantageh", f.mantageh);
    add("nahiyeh", f.nahiyeh);
    add("person_sale", f.person_sale);
    add("serial", f.person);
    if (!f.family.trimmed().isEmpty()) {
        where += QStringLiteral(" AND p.%1 LIKE ? ESCAPE '\\'").arg(q("family"));
        // The search text is bound as a pattern; the ESCAPE clause makes a backslash turn a
        // following % or _ into a plain character.
        b.push_back(db::contains_pattern(f.family));
    }
    if (f.real) where += QStringLiteral(" AND p.%1 = 1").arg(q("no_person"));
    if (f.unreal) where += QStringLiteral(" AND p.%1 = 2").arg(q("no_person"));
    // The subquery has a company condition of its own, so the company is bound a second time, at
    // this place in the order.
    if (f.agents_only) {
        where += db::named(
            d, u" AND p.{serial} IN (SELECT {person} FROM {sale_visitor} WHERE {no_sanad} = 1 AND {company} = ?)");
        b.push_back(company);
    }
    // A null limit counts as zero and is left out; a negative one is kept.
    if (f.with_amount) where += QStringLiteral(" AND coalesce(p.%1, 0) <> 0").arg(q("atabar"));
    db::row_set r = c.query(db::named(d,
                                      u"SELECT p.{serial}, p.{no_person}, p.{atabar}, p.{atabar2}, p.{atabar3}, "
                                      u"p.{atabar5}, p.{atabar_date}, %1 AS person_name FROM {file_person} p"
                                      u" WHERE %2 ORDER BY p.{serial}")
                                .arg(full_name_sql(d, QStringLiteral("p")), where),
                            b);
    std::vector<credit_settings> out;
    for (r.move_first(); !r.eof(); r.move_next()) out.push_back(settings_of(r));
    return out;
}

// Returns the codes of the persons whose stored settings differ from as_read; an empty result
// means that the rows were saved.
std::vector<QString> save_credit_register(db::connection& c, int company, const rights_guard& rights,
                                          const std::vector<credit_settings>& rows,
                                          const std::vector<credit_settings>& as_read, const activity_user& u) {
    rights.require(sales_update_right);
    const auto& d = c.sql();
    db::transaction t(c);
    // An empty as_read skips the comparison and saves the rows unconditionally.
    if (!as_read.empty()) {
        // What the search read must still be stored: otherwise another user's save would be lost.
        std::vector<QString> changed;
        // One query loads the whole company, keyed by trimmed code, in place of a query for each
        // row. It does not filter on active, so a person deactivated since the search is still
        // found and compared.
        QHash<QString, credit_settings> now;
        db::row_set r = c.query(db::named(d,
                                          u"SELECT {serial}, {no_person}, {atabar}, {atabar2}, {atabar3}, {atabar5}, "
                                          u"{atabar_date}, '' AS person_name FROM {file_person} WHERE {company} = ?"),
                                {company});
        for (r.move_first(); !r.eof(); r.move_next()) {
            const credit_settings s = settings_of(r);
            now.insert(s.person, s);
        }
        for (const credit_settings& read : as_read) {
            auto it = now.find(read.person.trimmed());
            // A person no longer on file counts as changed. If atabar2 was read as 30 and is now
            // stored as 45, that person's code is reported too.
            if (it == now.end() || !same_settings(*it, read)) changed.push_back(read.person.trimmed());
        }
        // The check runs through all rows before giving up, so the caller gets the full list of
        // conflicts, and nothing has been written yet.
        if (!changed.empty()) {
            t.rollback();
            return changed;
        }
    }
    // atabar4 has no place in the register's rows and is set to 0 on every save. The statement is
    // prepared once and run for each row.
    db::statement upd(c, db::named(d,
                                   u"UPDATE {file_person} SET {atabar} = ?, {atabar2} = ?, {atabar3} = ?, {atabar5} = "
                                   u"?, {atabar_date} = ?, {atabar4} = 0"
                                   u" WHERE {serial} = ? AND {company} = ?"));
    for (const credit_settings& s : rows)
        upd.exec({s.atabar.rials(), s.atabar2, s.atabar3, s.atabar5,
                  s.atabar_date.isNull() ? QStringLiteral("") : s.atabar_date, s.person.trimmed(), company});
    log_activity(c, company, u, QStringLiteral(" ثبت اعتبارات "));
    t.commit();
    return {};
}

// The flag picks which code of the assignment is joined to the person file. The inner join drops
// assignments whose code is empty or unknown there, and DISTINCT reduces a person assigned twice
// to one row. The name parts f, n and l are selected because a DISTINCT query may sort only by
// what it selects.
db::row_set credit_holders(db::connection& c, int company, const QString& user_name, bool agents) {
    const auto& d = c.sql();
    const db::quoter q(d);
    return c.query(
        db::named(
            d,
            u"SELECT DISTINCT p.{serial} AS {serial}, p.{no_person} AS {no_person}, %1 AS {name}, p.{family} AS f, "
            u"p.{name} AS n, p.{laghab} AS l"
            u" FROM {sale_control_atabar} a JOIN {file_person} p ON p.{serial} = a.%2 AND p.{company} = a.{company}"
            u" WHERE a.{company} = ? AND trim(a.{carbar}) = ? ORDER BY f, n, l")
            .arg(full_name_sql(d, QStringLiteral("p")), q(agents ? "person_sale" : "person")),
        {company, user_name.trimmed()});
}

// Only documents with no_sanad = 1 count. With none stored, max() gives null and the empty date is
// returned in its place.
QString last_document_date(db::connection& c, int company) {
    const auto& d = c.sql();
    const QVariant v = c.scalar(QStringLiteral("SELECT max(%1) FROM %2 WHERE %3 = ? AND %4 = 1")
                                    .arg(d.quote(QStringLiteral("date")), d.quote(QStringLiteral("sale_book")),
                                         d.quote(QStringLiteral("company")), d.quote(QStringLiteral("no_sanad"))),
                                {company});
    return v.isNull() || v.toString().trimmed().isEmpty() ? empty_jalali_date : v.toString();
}

// A null setting converts to 0, which approve_documents takes as no method chosen.
int credit_method(db::connection& c, int company) {
    const auto& d = c.sql();
    return c.scalar(d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(d.quote(QStringLiteral("control_atabar")), d.quote(QStringLiteral("sale_setup")),
                                     d.quote(QStringLiteral("company"))),
                            1),
                    {company})
        .toInt();
}

// Lists documents still open for approval, with the names and amounts that approve_documents later
// relies on; its update tests the same three zero flags again.
std::vector<approval_row> unapproved_documents(db::connection& c, int company, const approval_filter& f) {
    const auto& d = c.sql();
    const db::quoter q(d);
    // The name is a subselect rather than a join, so a document whose code matches no person stays
    // in the list, with an empty name.
    auto name_of = [&](const char* column) {
        return db::named(d,
                         u"coalesce((SELECT %1 FROM {file_person} p WHERE p.{company} = b.{company} AND p.{serial} = "
                         u"b.%2), '')")
            .arg(full_name_sql(d, QStringLiteral("p")), q(column));
    };
    QString where = QStringLiteral("b.%1 = ? AND b.%2 = 0 AND b.%3 = 0 AND b.%4 = 0 AND b.%5 = ? AND b.%6 >= ? "
                                   "AND b.%6 <= ?")
                        .arg(q("company"), q("by_pass"), q("tayid"), q("batel"), q("no_sanad"), q("date"));
    // The first four values follow the order of the question marks above: company, document kind
    // (3 for a pro-forma, 1 for an invoice), then both dates, which are inclusive.
    db::binds b{company, f.pro_forma ? 3 : 1, f.date_from, f.date_to};
    if (!f.person.trimmed().isEmpty()) {
        where += QStringLiteral(" AND b.%1 = ?").arg(q("person"));
        b.push_back(f.person.trimmed());
    }
    if (!f.person_sale.trimmed().isEmpty()) {
        where += QStringLiteral(" AND b.%1 = ?").arg(q("person_sale"));
        b.push_back(f.person_sale.trimmed());
    }
    // Zero leaves this end of the range open: from 120 with to 0 lists serial 120 and everything
    // above it.
    if (f.serial_from != 0) {
        where += QStringLiteral(" AND b.%1 >= ?").arg(q("serial"));
        b.push_back(f.serial_from);
    }
    if (f.serial_to != 0) {
        where += QStringLiteral(" AND b.%1 <= ?").arg(q("serial"));
        b.push_back(f.serial_to);
    }
    // The text is built in two halves, each with its own numbering from %1, so the arguments of
    // one never fill places in the other. The values in b run on across both.
    db::row_set r = c.query(
        db::named(
            d,
            u"SELECT b.{serial}, b.{no_sanad}, b.{factor}, b.{date}, b.{person}, b.{person_sale}, b.{person_atabar}, "
            u"b.{person_sale_atabar}, b.{sum_amount_f}, b.{by_pass_amount_f}, %1 AS person_name,")
                .arg(name_of("person")) +
            db::named(d,
                      u" %1 AS person_sale_name, %2 AS person_atabar_name, %3 AS person_sale_atabar_name"
                      u" FROM {sale_book} b WHERE %4 ORDER BY b.{serial}")
                .arg(name_of("person_sale"), name_of("person_atabar"), name_of("person_sale_atabar"), where),
        b);
    std::vector<approval_row> out;
    for (r.move_first(); !r.eof(); r.move_next()) {
        approval_row a;
        a.serial = r.integer(QStringLiteral("serial"));
        a.no_sanad = r.integer(QStringLiteral("no_sanad"));
        a.factor = r.text(QStringLiteral("factor")).trimmed();
        a.date = r.text(QStringLiteral("date"));
        a.person = r.text(QStringLiteral("person")).trimmed();
        a.person_sale = r.text(QStringLiteral("person_sale")).trimmed();
        a.person_atabar = r.text(QStringLiteral("person_atabar")).trimmed();
        a.person_sale_atabar = r.text(QStringLiteral("person_sale_atabar")).trimmed();
        a.person_name = r.text(QStringLiteral("person_name")).simplified();
        a.person_sale_name = r.text(QStringLiteral("person_sale_name")).simplified();
        a.person_atabar_name = r.text(QStringLiteral("person_atabar_name")).simplified();
        a.person_sale_atabar_name = r.text(QStringLiteral("person_sale_atabar_name")).simplified();
        const core::money sum = core::money::from_db(r.value(QStringLiteral("sum_amount_f"))).value_or(core::money());
        const core::money by_pass =
            core::money::from_db(r.value(QStringLiteral("by_pass_amount_f"))).value_or(core::money());
        // This net amount is what gets compared with the remaining credit: a sum of 1000 with 300
        // by-passed needs 700. Nulls count as zero.
        a.amount = sum - by_pass;
        // The raw values are kept beside the converted amount so that the approving update can
        // compare the document with exactly what was read.
        a.stored_sum = r.value(QStringLiteral("sum_amount_f"));
        a.stored_by_pass = r.value(QStringLiteral("by_pass_amount_f"));
        out.push_back(a);
    }
    return out;
}

// Returns nullopt when no credit method is set, otherwise the serials approved. Rows that were
// skipped can be recognised only by their absence from that list.
std::optional<std::vector<qint64>> approve_documents(db::connection& c, int company, const rights_guard& rights,
                                                     const std::vector<approval_row>& rows, const activity_user& u) {
    rights.require(sales_update_right);
    const int method = credit_method(c, company);
    if (method == 0) return std::nullopt;
    const auto& d = c.sql();
    const db::quoter q(d);
    std::vector<qint64> approved;
    // One run, one transaction: the remaining credit read for a row counts the approvals of the
    // rows before it, and a failure leaves no approval half done.
    db::transaction t(c);
    for (const approval_row& r : rows) {
        const QString buyer = r.person_atabar.trimmed(), agent = r.person_sale_atabar.trimmed();
        // Method 1 checks the buyer's credit holder, 2 the agent's and 3 both; for any other value
        // the loop ends with nothing approved.
        const bool use_buyer = method == 1 || method == 3, use_agent = method == 2 || method == 3;
        if (method < 1 || method > 3) break;
        // An empty name means that the code led to no person. Only the holders the method uses are
        // tested, so under method 1 a missing agent does not matter.
        if ((use_buyer && (buyer.isEmpty() || r.person_atabar_name.trimmed().isEmpty())) ||
            (use_agent && (agent.isEmpty() || r.person_sale_atabar_name.trimmed().isEmpty())))
            continue;
        // Credit equal to the amount is enough. With 500 left for one buyer and rows of 300, 250
        // and 200, the first is approved, the second exceeds the remaining 200 and is skipped, and
        // the third fits exactly.
        if (use_buyer && customer_credit_remaining(c, company, buyer) < r.amount) continue;
        if (use_agent && customer_credit_remaining_by_seller(c, company, agent) < r.amount) continue;
        // The values of the SET part must be pushed before those of the WHERE part. Methods 1 and
        // 2 bind one holder ahead of the nine conditions, method 3 binds two.
        QString set = QStringLiteral("%1 = 1").arg(q("tayid"));
        db::binds b;
        if (use_buyer) {
            set += QStringLiteral(", %1 = ?").arg(q("person_atabar"));
            b.push_back(buyer);
        }
        if (use_agent) {
            set += QStringLiteral(", %1 = ?").arg(q("person_sale_atabar"));
            b.push_back(agent);
        }
        // Only the document as it was listed: still unapproved and open, with the same number,
        // date, buyer, agent and amount. One approved, voided or changed by another user since the
        // list was read (or renumbered by a delete, so that its serial now names another) is left
        // alone; the row lock of the update keeps the check true until the commit.
        b.push_back(company);
        b.push_back(r.serial);
        b.push_back(r.no_sanad);
        b.push_back(r.factor);
        b.push_back(r.date);
        b.push_back(r.person);
        b.push_back(r.person_sale);
        b.push_back(r.stored_sum);
        b.push_back(r.stored_by_pass);
        // TRIM and COALESCE repeat in SQL what the listing did to these texts, so padding or null
        // does not count as a change. The cast makes the bound amounts compare as numbers, and a
        // null amount equals 0. The stored credit holder is not compared, because the update
        // itself sets it.
        const int changed = c.exec_count(
            db::named(d, u"UPDATE {sale_book} SET %1 WHERE {company} = ? AND {serial} = ? AND {no_sanad} = ? AND "
                         u"{tayid} = 0 AND {batel} = 0 AND {by_pass} = 0 AND TRIM(COALESCE({factor}, '')) = ? AND "
                         u"{date} = ? AND TRIM(COALESCE({person}, '')) = ? AND TRIM(COALESCE({person_sale}, '')) = ? "
                         u"AND COALESCE({sum_amount_f}, 0) = COALESCE(CAST(? AS NUMERIC), 0) AND "
                         u"COALESCE({by_pass_amount_f}, 0) = COALESCE(CAST(? AS NUMERIC), 0)")
                .arg(set),
            b);
        // No row matched, so the document is left out of the result and the run goes on with the
        // next one.
        if (changed == 0) continue;
        approved.push_back(r.serial);
    }
    log_activity(c, company, u, QStringLiteral(" تاييد اعتبار فاکتورها و پيش فاکتورهاي فروش "));
    t.commit();
    return approved;
}

// The left joins keep an assignment that has only a buyer or only an agent; the missing side gets
// an empty name.
std::vector<credit_control_row> credit_control_rows(db::connection& c, int company) {
    const auto& d = c.sql();
    const db::row_set r =
        c.query(db::named(d,
                          u"SELECT a.{carbar}, a.{person}, a.{person_sale}, coalesce(%1, '') AS person_name, "
                          u"coalesce(%2, '') AS person_sale_name"
                          u" FROM {sale_control_atabar} a LEFT JOIN {file_person} p ON p.{serial} = a.{person} AND "
                          u"p.{company} = a.{company}"
                          u" LEFT JOIN {file_person} s ON s.{serial} = a.{person_sale} AND s.{company} = a.{company} "
                          u"WHERE a.{company} = ? ORDER BY a.{carbar}")
                    .arg(full_name_sql(d, QStringLiteral("p")), full_name_sql(d, QStringLiteral("s"))),
                {company});
    std::vector<credit_control_row> out;
    // Columns are read by position and fill the row's fields in that order, so the SELECT list and
    // the struct must change together.
    for (int i = 0; i < r.record_count(); ++i)
        out.push_back({r.value_at(i, 0).toString().trimmed(), r.value_at(i, 1).toString().trimmed(),
                       r.value_at(i, 2).toString().trimmed(), r.value_at(i, 3).toString().simplified(),
                       r.value_at(i, 4).toString().simplified()});
    return out;
}

// Trimming before DISTINCT merges names that differ only in padding, and blank names are left out.
db::row_set credit_control_users(db::connection& c, int company) {
    const auto& d = c.sql();
    const db::quoter q(d);
    return c.query(QStringLiteral("SELECT DISTINCT trim(%1) AS %1 FROM %2 WHERE %3 = ? AND trim(coalesce(%1, '')) <> ''"
                                  " ORDER BY 1")
                       .arg(q("name"), q("carbar"), q("company")),
                   {company});
}

// Returns the first fault with its row index from 0, or nullopt when all rows pass. One of the two
// names is enough, and the names are tested, not the codes. save_credit_control does not call
// this, so a caller has to run it first.
std::optional<credit_control_fault> check_credit_control(const std::vector<credit_control_row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const credit_control_row& r = rows[i];
        if (r.person_name.trimmed().isEmpty() && r.person_sale_name.trimmed().isEmpty())
            return credit_control_fault{int(i), QStringLiteral("نام خريدار و يا نام بازارياب بايد وارد شود .")};
        if (r.carbar.trimmed().isEmpty()) return credit_control_fault{int(i), QStringLiteral("نام كاربر وارد نشده است .")};
    }
    return std::nullopt;
}

namespace {

// A text bound as a value: never null (the person columns are not null, empty for none).
QVariant text_value(const QString& t) {
    return QVariant(t.isNull() ? QStringLiteral("") : t);
}

// The assignments as a set: user, buyer and agent of each row, sorted.
QStringList assignment_keys(const std::vector<credit_control_row>& rows) {
    // The separator keeps 'ab' + 'c' distinct from 'a' + 'bc'. Sorting makes row order irrelevant,
    // but a duplicate still counts, since it adds a key of its own.
    QStringList keys;
    for (const credit_control_row& r : rows)
        keys << r.carbar.trimmed() + QChar(0x1F) + r.person.trimmed() + QChar(0x1F) + r.person_sale.trimmed();
    keys.sort();
    return keys;
}

}  // namespace

// Returns false, with nothing written, when the stored assignments no longer match as_read. Here
// nullopt skips the check, whereas an empty list is compared and means that none were stored at
// reading.
bool save_credit_control(db::connection& c, int company, const rights_guard& rights,
                         const std::vector<credit_control_row>& rows,
                         const std::optional<std::vector<credit_control_row>>& as_read, const activity_user& u) {
    rights.require(sales_update_right);
    const auto& d = c.sql();
    const db::quoter q(d);
    db::transaction t(c);
    if (as_read && assignment_keys(credit_control_rows(c, company)) != assignment_keys(*as_read)) {
        t.rollback();
        return false;
    }
    // The company's assignments are replaced as a whole, so a row absent from the list is thereby
    // deleted and an empty list clears them all. The delete and the inserts must stay in one
    // transaction, or a failed insert could lose the old rows.
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q("sale_control_atabar"), q("company")), {company});
    db::statement ins(c, db::named(d,
                                   u"INSERT INTO {sale_control_atabar} ({carbar}, {person}, {person_sale}, {company}, "
                                   u"{radif}) VALUES (?, ?, ?, ?, 0)"));
    for (const credit_control_row& r : rows)
        ins.exec({text_value(r.carbar.trimmed()), text_value(r.person.trimmed()), text_value(r.person_sale.trimmed()), company});
    log_activity(c, company, u, QStringLiteral("کنترل اعتبارات در تنظيمات فروش"));
    t.commit();
    return true;
}

}  // namespace salesmgmt
