/*
 * Reads and writes the pair of account columns on the company's `stock_part` rows that the store's
 * side selects. The side given to the constructor decides the column names in load and save and
 * the right that save demands, so one object serves one pair. load turns the filled filters into
 * one bound query, check tests edited rows, and save writes them back by item code. save does not
 * call check, so a caller that wants the rows tested runs check first. account_cell_refusal uses
 * no store and tests one typed cell against an account list already read.
 */
#include "masterdata/base_data/item_accounts_store.h"

#include "library/account_queries.h"
#include "library/lookup_catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata::base_data {

namespace {
constexpr auto q = &db::quoted;
}  // namespace

// Must choose by the side exactly as taf_column does: load and save put both names into one
// statement, and a mismatch would mix the sales and purchase pairs.
QString item_accounts_store::moein_column() const {
    return side_ == item_account_side::sale ? QStringLiteral("moein3") : QStringLiteral("moein6");
}
QString item_accounts_store::taf_column() const {
    return side_ == item_account_side::sale ? QStringLiteral("taf3") : QStringLiteral("taf6");
}

std::vector<item_account_row> item_accounts_store::load(const item_account_filter& f) {
    db::connection& c = ctx_.c();
    QString sql = db::named(c, u"SELECT %1, %2, {name}, {number} FROM {stock_part} WHERE {company} = ?")
                      .arg(q(c, moein_column()), q(c, taf_column()));
    // Values are bound by position, so each block below adds its mark and its value together. The
    // company comes first because its mark already stands in the base text.
    db::binds b{ctx_.company};
    if (!f.tabag.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(q(c, QStringLiteral("tabag")));
        b.push_back(f.tabag.trimmed());
    }
    if (!f.band.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(q(c, QStringLiteral("band")));
        b.push_back(f.band.trimmed());
    }
    // A lone % is skipped rather than bound: LIKE never matches a null, so the condition would
    // drop items without a code.
    if (!f.pattern.trimmed().isEmpty() && f.pattern.trimmed() != QStringLiteral("%")) {
        sql += QStringLiteral(" AND %1 LIKE ?").arg(q(c, QStringLiteral("number")));
        b.push_back(f.pattern.trimmed());
    }
    // This condition has two marks, so it pushes two values in their order: the serial, then the
    // company.
    if (f.mix) {
        sql += db::named(
            c, u" AND {number} IN (SELECT {part} FROM {stock_part_mix} WHERE {serial} = ? AND {company} = ?)");
        b.push_back(*f.mix);
        b.push_back(ctx_.company);
    }
    sql += QStringLiteral(" ORDER BY %1").arg(q(c, QStringLiteral("number")));
    const db::row_set rows = c.query(sql, b);
    std::vector<item_account_row> out;
    for (int i = 0; i < rows.record_count(); ++i)
        out.push_back({rows.value_at(i, 0).toString(), rows.value_at(i, 1).toString(),
                       rows.value_at(i, 2).toString().trimmed(), rows.value_at(i, 3).toString().trimmed()});
    return out;
}

// Stops at the first fault and gives its zero-based row. A row with both codes blank passes, and a
// detail code without a ledger code only has to exist.
std::optional<std::pair<int, QString>> item_accounts_store::check(const std::vector<item_account_row>& rows) {
    db::connection& c = ctx_.c();
    auto account = [&](int level, const QString& code) -> std::optional<int> {
        if (level == detail_level)
            return account_exists(c, ctx_.company, level, code) ? std::optional<int>(0) : std::nullopt;
        const auto takes = ledger_takes_detail(c, ctx_.company, code);
        if (!takes) return std::nullopt;
        return *takes ? 1 : 0;
    };
    for (int i = 0; i < int(rows.size()); ++i) {
        const QString moein = rows[i].moein.trimmed();
        const QString taf = rows[i].taf.trimmed();
        if (!moein.isEmpty()) {
            const auto ok = account(4, moein);
            if (!ok) return std::pair{i, QStringLiteral(" حساب معين تعريف نشده است .... ثبت  امكان پذير نيست ")};
            // The detail code must be filled exactly when the ledger account takes details: 0 with
            // a filled detail is refused, and so is 1 with a blank one.
            if (*ok == 0 && !taf.isEmpty())
                return std::pair{i, QStringLiteral(" حساب معين تفصيلي پذير نميباشد .... ثبت  امكان پذير نيست ")};
            if (*ok == 1 && taf.isEmpty())
                return std::pair{i, QStringLiteral(" حساب معين تفصيلي پذير ميباشد .... ثبت  امكان پذير نيست ")};
        }
        if (!taf.isEmpty() && !account(5, taf))
            return std::pair{i, QStringLiteral(" حساب تفصيلي تعريف نشده است .... ثبت  امكان پذير نيست ")};
    }
    return std::nullopt;
}

void item_accounts_store::save(const std::vector<item_account_row>& rows) {
    ctx_.rights.require(side_ == item_account_side::sale ? QStringLiteral("MENU_SALE_UPDATEABLE")
                                                         : QStringLiteral("MENU_KHARID_UPDATEABLE"));
    db::connection& c = ctx_.c();
    // The stored code is trimmed in the comparison because load hands out trimmed codes; a padded
    // `number` would otherwise match no row.
    const QString update =
        db::named(c, u"UPDATE {stock_part} SET %1 = ?, %2 = ? WHERE {company} = ? AND TRIM({number}) = ?")
            .arg(q(c, moein_column()), q(c, taf_column()));
    db::transaction tx(c);
    for (const item_account_row& r : rows)
        c.exec(update, {r.moein.trimmed(), r.taf.trimmed(), ctx_.company, r.part.trimmed()});
    tx.commit();
}

std::vector<std::pair<qint64, QString>> item_accounts_store::mixes() {
    db::connection& c = ctx_.c();
    if (!c.table_exists(QStringLiteral("stock_part_mix"))) return {};
    // Several rows can share one serial, one for each part, so they are grouped and MAX picks a
    // single name for the mix.
    const db::row_set rows = c.query(QStringLiteral("SELECT %1, MAX(%2) FROM %3 WHERE %4 = ? GROUP BY %1 ORDER BY %1")
                                         .arg(q(c, QStringLiteral("serial")), q(c, QStringLiteral("name")),
                                              q(c, QStringLiteral("stock_part_mix")), q(c, QStringLiteral("company"))),
                                     {ctx_.company});
    std::vector<std::pair<qint64, QString>> out;
    for (int i = 0; i < rows.record_count(); ++i)
        out.emplace_back(rows.value_at(i, 0).toLongLong(), rows.value_at(i, 1).toString().trimmed());
    return out;
}

std::optional<QString> account_cell_refusal(const db::row_set& accounts, const QString& typed) {
    if (typed.trimmed().isEmpty()) return std::nullopt;
    int at = -1;
    if (!value_in_list(accounts, QStringLiteral("number"), typed, false, &at)) return not_in_list_text();
    // `at` is the row value_in_list found. A missing or null `active` counts as open; only a value
    // that reads as 0 blocks the account.
    const QVariant active = accounts.value_at(at, accounts.column_index(QStringLiteral("active")));
    if (active.isValid() && !active.isNull() && active.toInt() == 0)
        return QStringLiteral(" حساب مسدود ميباشد .. امكان ثبت وجود ندارد ");
    return std::nullopt;
}

}  // namespace masterdata::base_data
