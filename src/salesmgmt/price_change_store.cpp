/*
 * Reads, recalculates and writes announced sale prices, with SQL built from dialect-quoted names
 * and bound values. For a bulk change, rows go from select_price_rows through price_row_at into
 * plain references, which apply_price_change writes back if the stored price still equals the one
 * read. The raw-material side keeps shares per product and multiplies them into prices, one
 * material after another. Both calculations use 128-bit integers and one shared rounding helper,
 * so floating point does not enter them. Writers check the right before opening their transaction,
 * and a rights_guard must be passed in by the caller.
 */
#include "salesmgmt/price_change_store.h"

#include <QSet>

#include "library/jalali_calendar.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace salesmgmt {

namespace {
// Announced prices and the shares they are worked out from are changed by a user who may change
// sales documents.
const QString price_right = QStringLiteral("MENU_SALE_UPDATEABLE");
}  // namespace

namespace {

// A date field left empty may arrive as blanks, as the calendar's empty date, or as bare
// separators, where "    /  /  " trims to "/  /". Each must count as no bound, or the text would
// be compared with the dates of the rows.
bool blank_date(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date || d.trimmed() == QLatin1String("/  /");
}

// Each part is coalesced because joining a NULL with || makes the whole name NULL. The outer trim
// removes the space left at either end when the first or last part is empty.
QString full_name(const db::dialect& d, const QString& alias) {
    const db::quoter q(d);
    return QStringLiteral("trim(trim(coalesce(%1.%2, '')) || ' ' || trim(coalesce(%1.%3, '')) || ' ' || "
                          "trim(coalesce(%1.%4, '')))")
        .arg(alias, q("family"), q("name"), q("laghab"));
}

// The quotient is rounded once, at the end, with halves going to the even neighbour: 5/2 gives 2
// and 7/2 gives 4. A result that does not fit 64 bits throws, so a caller leaves before its
// commit.
core::money rounded(__int128 numerator, __int128 denominator) {
    qint64 out = 0;
    if (!core::detail::divide_rounded(numerator, denominator, core::rounding::half_even, out)) throw core::amount_overflow();
    return core::money::from_rials(out);
}

}  // namespace

namespace {

// Every column of the listed row's item (alias `s`), so that a saved layout may show any of them;
// where the item and the row share a name (`company`, `date`) the row's comes first. The item's
// picture is left out: the grid cannot show it, and each listed row would carry its item's.
QString item_columns(const db::dialect& d) {
    static const char* const columns[] = {
        "tabag",         "band",        "band1",    "band2",          "unit1",        "unit2",        "name",
        "name1",         "name_latin",  "number",   "unit",           "fanni",        "country",      "barcode",
        "date",          "standard",    "price",    "attach",         "min_inv",      "max_inv",      "limit_inv",
        "order_inv",     "active",      "khadamat", "active_product", "active_stock", "active_amval", "active_mavad",
        "active_kharid", "active_sale", "zarib1",   "zarib2",         "quantity",     "f_quantity",   "company",
        "max_kharid",    "last_kharid", "max_sale", "last_sale",      "moein1",       "taf1",         "standard_ezo",
        "structure",     "moein2",      "taf2",     "gardesh",        "number_latin", "arzesh",       "arzesh_number",
        "moein3",        "taf3",        "moein4",   "taf4",           "moein5",       "taf5"};
    QStringList out;
    for (const char* c : columns) out << QStringLiteral("s.") + d.quote(QString::fromLatin1(c));
    return out.join(QStringLiteral(", "));
}

}  // namespace

// The join to the item is an inner one, so a row whose item does not exist in the company is not
// listed and cannot reach the price change through this selection.
db::row_set select_price_rows(db::connection& c, int company, const price_row_filter& f) {
    const auto& d = c.sql();
    const db::quoter q(d);
    // The names come from subqueries instead of joins, so a row with an unknown person stays in
    // the list with an empty name. The subqueries hold no placeholders, which keeps the company
    // the first bound value.
    auto person_name = [&](const char* column) {
        return db::named(d,
                         u"coalesce((SELECT %1 FROM {file_person} p WHERE p.{company} = r.{company} AND p.{serial} = "
                         u"r.%2), '')")
            .arg(full_name(d, QStringLiteral("p")), q(column));
    };
    QString where = QStringLiteral("r.%1 = ?").arg(q("company"));
    db::binds b{company};
    // Condition and value are appended together because placeholders are matched by position;
    // adding one without the other would shift each later value to the wrong condition.
    auto add = [&](const QString& cond, const QVariant& v) {
        where += QStringLiteral(" AND ") + cond;
        b.push_back(v);
    };
    if (!f.pattern.trimmed().isEmpty() && f.pattern.trimmed() != QLatin1String("%"))
        add(QStringLiteral("r.%1 LIKE ?").arg(q("part")), f.pattern.trimmed());
    if (!f.tabag.trimmed().isEmpty()) add(QStringLiteral("s.%1 = ?").arg(q("tabag")), f.tabag.trimmed());
    if (!f.band.trimmed().isEmpty()) add(QStringLiteral("s.%1 = ?").arg(q("band")), f.band.trimmed());
    if (!f.onvan.trimmed().isEmpty()) add(QStringLiteral("r.%1 = ?").arg(q("onvan")), f.onvan.trimmed());
    if (!f.person.trimmed().isEmpty()) add(QStringLiteral("r.%1 = ?").arg(q("person")), f.person.trimmed());
    if (!f.person_sale.trimmed().isEmpty())
        add(QStringLiteral("r.%1 = ?").arg(q("person_sale")), f.person_sale.trimmed());
    // Zero stands for no bound, so either end of the number range may be left open.
    if (f.serial_from != 0) add(QStringLiteral("r.%1 >= ?").arg(q("serial")), f.serial_from);
    if (f.serial_to != 0) add(QStringLiteral("r.%1 <= ?").arg(q("serial")), f.serial_to);
    // The two dates test different columns, so a row must lie wholly inside the period: one valid
    // from month 1 to month 3 is not found by a period starting in month 2.
    if (!blank_date(f.date_from)) add(QStringLiteral("r.%1 >= ?").arg(q("date1")), f.date_from.trimmed());
    if (!blank_date(f.date_to)) add(QStringLiteral("r.%1 <= ?").arg(q("date2")), f.date_to.trimmed());
    return c.query(db::named(d,
                             u"SELECT r.{serial}, r.{radif}, r.{date}, r.{onvan}, r.{fee}, r.{date1}, r.{date2}, "
                             u"r.{quantity1}, trim(r.{part}) AS {part}, trim(s.{name}) AS part_name,"
                             u" r.{person}, %1 AS person_name, r.{person_sale}, %2 AS person_sale_name")
                           .arg(person_name("person"), person_name("person_sale")) +
                       db::named(d,
                                 u", r.{quantity2}, CAST(round(r.{fee} * 100) AS bigint) AS fee_stored, r.*, %2 FROM "
                                 u"{sale_price} r JOIN {stock_part} s ON s.{number} = r.{part} AND s.{company} = "
                                 u"r.{company} WHERE %1 ORDER BY r.{serial}, r.{part}, r.{radif}")
                           .arg(where, item_columns(d)),
                   b);
}

// The stored value is set on every path here. A NULL price becomes the sentinel rather than 0,
// which lets the later check tell an empty price from a real zero; a price of 1250.40 is carried
// as 125040.
price_row_ref price_row_at(const db::row_set& rows) {
    const QVariant stored = rows.value(QStringLiteral("fee_stored"));
    return {rows.integer(QStringLiteral("serial")), rows.integer(QStringLiteral("radif")),
            core::money::from_db(rows.value(QStringLiteral("fee"))).value_or(core::money()),
            stored.isNull() ? no_stored_price : stored.toLongLong()};
}

core::money changed_price(core::money fee, core::money amount, core::rate percent, bool increase) {
    // The formula below would return the old fee for two zeros. This case returns a price of 0
    // instead, and apply_price_change writes that to each row it is given.
    if (amount.is_zero() && percent.is_zero()) return {};
    // Amount and percentage share the denominator 100 × rate::one, so their sum is rounded once.
    // For a fee of 1000, an amount of 50 and 10 percent, the change is 50 + 100 = 150, giving 1150
    // or 850.
    const core::money change =
        rounded(__int128(amount.rials()) * 100 * core::rate::one + __int128(percent.units()) * fee.rials(),
                __int128(100) * core::rate::one);
    return increase ? fee + change : fee - change;
}

int apply_price_change(db::connection& c, int company, const rights_guard& rights,
                       const std::vector<price_row_ref>& rows, core::money amount, core::rate percent, bool increase) {
    rights.require(price_right);
    const auto& d = c.sql();
    db::transaction t(c);
    // The row is changed only while it still holds the price the selection read, compared in
    // hundredths of a rial so that an empty price or one with a fraction compares as read.
    db::statement upd(
        c, db::named(d,
                     u"UPDATE {sale_price} SET {fee} = ? WHERE {company} = ? AND {serial} = ? AND {radif} = ?"
                     u" AND coalesce(CAST(round({fee} * 100) AS bigint), ?) = ?"));
    int stale = 0;
    // The loop goes on after a mismatch so that the returned count covers all the stale rows. A
    // row listed twice counts as stale the second time if its first update altered the price, and
    // that undoes the whole change.
    for (const price_row_ref& r : rows) {
        const core::money now = changed_price(r.fee, amount, percent, increase);
        // References built without a stored value fall back to the whole fee in hundredths, the
        // unit in which the UPDATE compares.
        const qint64 read = r.stored.value_or(r.fee.rials() * 100);
        if (upd.exec({now.rials(), company, r.serial, r.radif, no_stored_price, read}) == 0) ++stale;
    }
    if (stale > 0) {
        t.rollback();
        return stale;
    }
    t.commit();
    return 0;
}

// Class and group are trimmed on both sides, so codes stored with padding still match.
db::row_set sale_products(db::connection& c, int company, const QString& tabag, const QString& band) {
    const auto& d = c.sql();
    const db::quoter q(d);
    QString sql = db::named(d,
                            u"SELECT trim({number}) AS {number}, trim({name}) AS {name}, {unit} FROM {stock_part} "
                            u"WHERE {company} = ? AND {active} = 1 AND {active_sale} = 1");
    db::binds b{company};
    if (!tabag.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND trim(%1) = ?").arg(q("tabag"));
        b.push_back(tabag.trimmed());
    }
    if (!band.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND trim(%1) = ?").arg(q("band"));
        b.push_back(band.trimmed());
    }
    return c.query(sql + QStringLiteral(" ORDER BY %1").arg(q("number")), b);
}

// Unlike sale_products, this does not ask for active_sale, so materials that are not sold
// themselves are offered too.
db::row_set active_items(db::connection& c, int company) {
    const auto& d = c.sql();
    return c.query(db::named(d,
                             u"SELECT trim({number}) AS {number}, trim({name}) AS {name} FROM {stock_part} WHERE "
                             u"{company} = ? AND {active} = 1 ORDER BY {number}"),
                   {company});
}

// The company test on the item belongs in the ON clause. In WHERE it would reject the NULLs of a
// missing item and lose the very shares the left join keeps.
db::row_set material_shares(db::connection& c, int company, const QString& product) {
    const auto& d = c.sql();
    // A share whose material is no item any more still shows (without a name), so that a save
    // of the grid does not drop it unseen.
    return c.query(db::named(d,
                             u"SELECT trim(m.{part_mavad}) AS {number}, trim(coalesce(s.{name}, '')) AS {name}, "
                             u"m.{fee} AS amount FROM {sale_mavad} m LEFT JOIN {stock_part} s"
                             u" ON s.{number} = m.{part_mavad} AND s.{company} = m.{company} WHERE m.{company} = ? AND "
                             u"m.{part} = ? ORDER BY m.{part_mavad}"),
                   {company, product.trimmed()});
}

// The shares are deleted and inserted anew, so the caller must pass the full list; an empty one
// removes all shares of the product. Repeated materials are not merged: each entry gets its own
// insert.
void save_material_shares(db::connection& c, int company, const rights_guard& rights, const QString& product,
                          const std::vector<material_share>& shares) {
    rights.require(price_right);
    const auto& d = c.sql();
    const db::quoter q(d);
    db::transaction t(c);
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(q("sale_mavad"), q("company"), q("part")),
           {company, product.trimmed()});
    db::statement ins(
        c, db::named(d, u"INSERT INTO {sale_mavad} ({part}, {part_mavad}, {fee}, {company}) VALUES (?, ?, ?, ?)"));
    for (const material_share& s : shares) {
        if (s.material.trimmed().isEmpty()) continue;
        ins.exec({product.trimmed(), s.material.trimmed(), s.share.to_db(), company});
    }
    t.commit();
}

// Lines are built in memory first, and the table is touched after the last material. A material
// listed twice is applied twice, the second time on the raised or lowered price.
std::vector<rollup_line> roll_up_material_prices(db::connection& c, int company, const rights_guard& rights,
                                                 const std::vector<material_change>& changes,
                                                 const QStringList& titles, bool write) {
    // A preview needs no right, since its transaction is rolled back.
    if (write) rights.require(price_right);
    const auto& d = c.sql();
    QSet<QString> wanted;
    for (const QString& t : titles) wanted.insert(t.trimmed());
    std::vector<rollup_line> out;
    // The prices as the earlier materials left them (the preview writes nothing, so it keeps
    // them here), by announcement number and line.
    QHash<QPair<qint64, qint64>, core::money> current;
    db::transaction t(c);
    for (const material_change& m : changes) {
        const bool increase = !m.increase.is_zero();
        const core::rate percent = increase ? m.increase : m.decrease;
        if (percent.is_zero() || m.material.trimmed().isEmpty()) continue;
        db::row_set shares = c.query(db::named(d,
                                               u"SELECT trim({part}) AS {part}, {fee} FROM {sale_mavad} WHERE "
                                               u"{company} = ? AND trim({part_mavad}) = ?"),
                                     {company, m.material.trimmed()});
        for (shares.move_first(); !shares.eof(); shares.move_next()) {
            const QString product = shares.text(QStringLiteral("part"));
            // An empty share counts as 0 percent: the price row still yields a line, with equal
            // prices before and after.
            const core::rate share = core::rate::from_db(shares.value(QStringLiteral("fee"))).value_or(core::rate());
            db::row_set prices = c.query(db::named(d,
                                                   u"SELECT {serial}, {radif}, {onvan}, {fee} FROM {sale_price} WHERE "
                                                   u"{company} = ? AND trim({part}) = ? ORDER BY {serial}, {radif}"),
                                         {company, product});
            for (prices.move_first(); !prices.eof(); prices.move_next()) {
                const QString onvan = prices.text(QStringLiteral("onvan")).trimmed();
                if (!wanted.contains(onvan)) continue;
                rollup_line l;
                l.product = product;
                l.material = m.material.trimmed();
                l.onvan = onvan;
                l.serial = prices.integer(QStringLiteral("serial"));
                l.radif = prices.integer(QStringLiteral("radif"));
                const auto key = qMakePair(l.serial, l.radif);
                // The query returns the unrolled price for each material, in write mode too, so
                // the running price must win once a row has been changed.
                l.before = current.contains(key)
                               ? current.value(key)
                               : core::money::from_db(prices.value(QStringLiteral("fee"))).value_or(core::money());
                // The 10000 cancels two percentages. A material up 10 percent with a 40 percent
                // share moves 100000 by 4000 to 104000; a second, up 5 percent with a 20 percent
                // share, then adds 1040, giving 105040.
                const core::money delta =
                    rounded(__int128(percent.units()) * share.units() * l.before.rials(),
                            __int128(core::rate::one) * core::rate::one * 10000);
                l.after = increase ? l.before + delta : l.before - delta;
                current.insert(key, l.after);
                out.push_back(l);
            }
        }
    }
    if (write) {
        // Each line gets the change its materials made added to the price it holds at the write,
        // so that a price another user changed after it was read here keeps that change.
        QHash<QPair<qint64, qint64>, core::money> read_price;
        std::vector<QPair<qint64, qint64>> lines;
        for (const rollup_line& l : out) {
            const auto key = qMakePair(l.serial, l.radif);
            // The first line of a row holds the price read from the table. Later lines start from
            // prices already changed, and taking their value would lose the earlier materials'
            // part.
            if (read_price.contains(key)) continue;
            read_price.insert(key, l.before);
            lines.push_back(key);
        }
        db::statement upd(c, db::named(d, u"UPDATE {sale_price} SET {fee} = COALESCE({fee}, 0) + ? WHERE {company} = ? "
                                          u"AND {serial} = ? AND {radif} = ?"));
        // Each row is updated once with its total difference. In the example above that is 5040,
        // so a price meanwhile raised to 101000 becomes 106040.
        for (const auto& key : lines)
            upd.exec({(current.value(key) - read_price.value(key)).rials(), company, key.first, key.second});
        t.commit();
    } else {
        t.rollback();
    }
    return out;
}

}  // namespace salesmgmt
