#include "masterdata/base_data/cost_store.h"

#include <tuple>

#include "library/account_queries.h"
#include "masterdata/base_data/cost_usage.h"
#include "masterdata/master_audit.h"
#include "masterdata/master_refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace masterdata::base_data {

namespace {

constexpr auto q = &db::quoted;

QString prefix_of(const cost_side& s) {
    return s.table + QLatin1Char('_');
}

// The record's value of a master column.
QString field(const cost_record& r, const cost_side& s, const QString& column) {
    const QString p = prefix_of(s);
    if (column == p + QStringLiteral("attach")) return r.attach;
    if (column == p + QStringLiteral("tabag")) return r.tabag;
    if (column == p + QStringLiteral("group")) return r.group;
    if (column == QStringLiteral("taf1")) return r.taf1;
    if (column == QStringLiteral("moein1")) return r.moein1;
    if (column == QStringLiteral("taf2")) return r.taf2;
    if (column == QStringLiteral("moein2")) return r.moein2;
    return {};
}

}  // namespace

std::vector<cost_record> cost_store::list(code_match match, const QString& code, list_end end) {
    db::connection& c = ctx_.c();
    QString where = QStringLiteral("%1 = ?").arg(q(c, QStringLiteral("company")));
    db::binds binds{ctx_.company};
    const QString col = q(c, side_.code_column);
    switch (match) {
        case code_match::all:
            break;
        case code_match::equal:
            where += QStringLiteral(" AND %1 = ?").arg(col);
            break;
        case code_match::greater:
            where += QStringLiteral(" AND %1 > ?").arg(col);
            break;
        case code_match::less:
            where += QStringLiteral(" AND %1 < ?").arg(col);
            break;
    }
    if (match != code_match::all) binds.push_back(code.trimmed());
    QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3 %4")
            .arg(q(c, side_.table), where, col, end == list_end::last ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    if (end != list_end::none) sql = c.sql().limit(sql, 1);
    const db::row_set rows = c.query(sql, binds);
    const QString p = prefix_of(side_);
    auto text = [&](int i, const QString& column) {
        return rows.has_column(column) ? rows.value_at(i, column).toString().trimmed() : QString();
    };
    std::vector<cost_record> out;
    for (int i = 0; i < rows.record_count(); ++i) {
        cost_record r;
        const auto as_stored = [&](const QString& column) {
            return rows.has_column(column) ? rows.value_at(i, column).toString() : QString();
        };
        // The code is digits only, compared and stepped through trimmed; the name and the remark
        // are shown as stored.
        r.code = text(i, side_.code_column);
        r.name = as_stored(side_.name_column);
        r.attach = as_stored(p + QStringLiteral("attach"));
        // A centre's class and group are shown as stored, a project's trimmed.
        const auto listed = [&](const QString& column) {
            return side_.kind == cost_kind::center ? as_stored(column) : text(i, column);
        };
        r.tabag = listed(p + QStringLiteral("tabag"));
        r.group = listed(p + QStringLiteral("group"));
        r.taf1 = text(i, QStringLiteral("taf1"));
        r.moein1 = text(i, QStringLiteral("moein1"));
        r.taf2 = text(i, QStringLiteral("taf2"));
        r.moein2 = text(i, QStringLiteral("moein2"));
        r.active =
            rows.has_column(QStringLiteral("active")) ? rows.value_at(i, QStringLiteral("active")).toLongLong() : 1;
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<cost_record> cost_store::load(const QString& code) {
    auto rows = list(code_match::equal, code, list_end::first);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// 3 while the company has no code or its highest code has three characters, 5 otherwise (the
// widening tool makes every code five characters long).
int cost_store::code_width() {
    db::connection& c = ctx_.c();
    const QVariant highest =
        c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                     .arg(q(c, side_.code_column), q(c, side_.table), q(c, QStringLiteral("company"))),
                 {ctx_.company});
    return highest.isNull() || highest.toString().trimmed().size() == 3 ? 3 : 5;
}

std::optional<refusal> cost_store::check_pairs(const cost_record& r) {
    db::connection& c = ctx_.c();
    // The sales and sales-returns pairs of a centre: a ledger account given with a detail account
    // must take detail accounts (any `taf_ok` but 0).
    if (side_.kind != cost_kind::center || !c.table_exists(QStringLiteral("hasab_hasab"))) return std::nullopt;
    for (const auto& [taf, moein, box] : {std::tuple{r.taf1, r.moein1, QStringLiteral("moein_list1")},
                                          std::tuple{r.taf2, r.moein2, QStringLiteral("moein_list2")}}) {
        if (taf.trimmed().isEmpty() || moein.trimmed().isEmpty()) continue;
        const std::optional<qlonglong> flag = ledger_detail_flag(c, ctx_.company, moein.trimmed());
        if (!flag || *flag == 0)
            return refusal(QStringLiteral(" کد حساب معين بايد تفصيلي پذير باشد .... ثبت امکان پذير نميباشد "), box);
    }
    return std::nullopt;
}

std::optional<refusal> cost_store::check_save(const cost_record& r, bool adding, const QString& old_code,
                                              const QString& old_name) {
    db::connection& c = ctx_.c();
    const QString code = r.code.trimmed();
    const QString name = r.name.trimmed();
    if (std::optional<refusal> pairs = check_pairs(r)) return pairs;
    const bool center = side_.kind == cost_kind::center;
    const QString code_box = QStringLiteral("M%1_code").arg(side_.table),
                  name_box = QStringLiteral("M%1_name").arg(side_.table);
    // A code of zeros alone is a box left empty and padded.
    if (code.isEmpty() || code == QStringLiteral("000") || code.count(QLatin1Char('0')) == code.size())
        return refusal(
            center ? QStringLiteral(" كد مركز وارد نشده است . ") : QStringLiteral(" كد پروژه وارد نشده است . "),
            code_box);
    if (name.isEmpty())
        return refusal(
            center ? QStringLiteral(" نام مركز وارد نشده است . ") : QStringLiteral(" نام پروژه وارد نشده است . "),
            name_box);
    auto taken = [&](const QString& column, const QString& value) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND TRIM(%3) = ?")
                            .arg(q(c, side_.table), q(c, QStringLiteral("company")), q(c, column)),
                        {ctx_.company, value})
                   .toInt() > 0;
    };
    // A code is stored padded to the company's width, so "5" is taken when "005" is.
    const QString stored = padded_code(code);
    if ((adding || stored != padded_code(old_code.trimmed())) && taken(side_.code_column, stored))
        return refusal(center ? QStringLiteral(" كد مركز قبلا ثبت شده است .... لطفا تصحيح بفرماييد ")
                              : QStringLiteral(" كد پروژه قبلا ثبت شده است .... لطفا تصحيح بفرماييد "),
                       code_box);
    if ((adding || name != old_name.trimmed()) && taken(side_.name_column, name))
        return refusal(center ? QStringLiteral(" نام مركز قبلا ثبت شده است .... لطفا تصحيح بفرماييد ")
                              : QStringLiteral(" نام پروژه قبلا ثبت شده است .... لطفا تصحيح بفرماييد "),
                       name_box);
    return std::nullopt;
}

QString cost_store::padded_code(const QString& typed) {
    QString code = typed;
    code.remove(QLatin1Char(' '));
    const int width = code_width();
    if (code.size() < width) code = QString(width - code.size(), QLatin1Char('0')) + code;
    return code;
}

QString cost_store::save(cost_record r, bool adding, const QString& old_code, const QString& old_name) {
    ctx_.rights.require(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    db::connection& c = ctx_.c();
    if (const std::optional<refusal> refused = check_save(r, adding, old_code, old_name)) throw *refused;
    const QString code = padded_code(r.code);
    const bool has_active = c.column_exists(side_.table, QStringLiteral("active"));

    QStringList columns{side_.code_column, side_.name_column};
    db::binds values{code, r.name.trimmed()};
    for (const QString& col : side_.owned_columns) {
        if (col == QStringLiteral("active")) {
            if (!has_active) continue;
            columns << col;
            values.push_back(r.active);
        } else {
            columns << col;
            values.push_back(field(r, side_, col).trimmed());
        }
    }
    db::transaction tx(c);
    auto insert = [&] {
        QStringList quoted;
        for (const QString& col : columns) quoted << q(c, col);
        db::binds all = values;
        all.push_back(ctx_.company);
        c.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                   .arg(q(c, side_.table), quoted.join(QStringLiteral(", ")), q(c, QStringLiteral("company")),
                        QStringList(columns.size() + 1, QStringLiteral("?")).join(QStringLiteral(", "))),
               all);
    };
    if (adding) {
        insert();
    } else {
        QStringList sets;
        for (const QString& col : columns) sets << q(c, col) + QStringLiteral(" = ?");
        db::binds all = values;
        all.push_back(ctx_.company);
        all.push_back(old_code.trimmed());
        // A centre another user deleted meanwhile is stored again, as a delete and insert would.
        if (c.exec_count(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND TRIM(%4) = ?")
                             .arg(q(c, side_.table), sets.join(QStringLiteral(", ")), q(c, QStringLiteral("company")),
                                  q(c, side_.code_column)),
                         all) == 0)
            insert();
    }
    update_tables_status(c, side_.table, ctx_.company);
    write_audit_row(c, QStringLiteral("carbar_control"), ctx_, adding ? amal::insert : amal::update,
                    (side_.kind == cost_kind::center ? QStringLiteral(" تعريف مركز به شماره ")
                                                     : QStringLiteral(" تعريف پروژه به شماره ")) +
                        code);
    tx.commit();
    return code;
}

void cost_store::remove(const QString& code) {
    ctx_.rights.require(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    db::connection& c = ctx_.c();
    const QString k = code.trimmed();
    if (const auto use = find_cost_use(c, side_, k, ctx_.company)) throw master_refusal(use->message);
    db::transaction tx(c);
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND TRIM(%3) = ?")
               .arg(q(c, side_.table), q(c, QStringLiteral("company")), q(c, side_.code_column)),
           {ctx_.company, k});
    update_tables_status(c, side_.table, ctx_.company);
    write_audit_row(
        c, QStringLiteral("carbar_control"), ctx_, amal::remove,
        (side_.kind == cost_kind::center ? QStringLiteral("حذف مركز به شماره") : QStringLiteral("حذف پروژه به شماره")) +
            QStringLiteral(" ") + k);
    tx.commit();
}

}  // namespace masterdata::base_data
