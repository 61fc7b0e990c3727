/*
 * Turns the codes held in service documents into display names and supplies the lists from which
 * those codes are picked. The single-row finders share one pattern: a blank code returns at once,
 * the trimmed code is bound together with the company, and no row gives nullopt. The list
 * functions return whole row sets for one company, and the last function registers the item list
 * with the shared look-up catalogue so that screens can refer to it by its kind name.
 */
#include "sales/services/service_lookups.h"

#include <algorithm>

#include "library/lookup_catalogue.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "sales/sale_invoice_queries.h"

namespace services {

namespace {

constexpr auto q = &db::quoted;

}  // namespace

std::optional<person_display> find_person(db::connection& c, int company, const QString& code) {
    if (code.trimmed().isEmpty()) return std::nullopt;
    const db::row_set r = c.query(db::named(c,
                                            u"SELECT TRIM(COALESCE({family}, '')), TRIM(COALESCE({name}, '')), "
                                            u"TRIM(COALESCE({laghab}, '')), {no_person} FROM {file_person} "
                                            u"WHERE {company} = ? AND {serial} = ?"),
                                  {company, code.trimmed()});
    if (r.empty()) return std::nullopt;
    person_display p;
    // The three parts are joined with blanks and the whole is trimmed afterwards, so an empty
    // title leaves no blank at the end: "A", "B" and "" give "A B".
    p.name = (r.value_at(0, 0).toString() + QLatin1Char(' ') + r.value_at(0, 1).toString() + QLatin1Char(' ') +
              r.value_at(0, 2).toString())
                 .trimmed();
    p.no_person = r.value_at(0, 3).toInt();
    return p;
}

std::optional<QString> find_item(db::connection& c, int company, const QString& number) {
    if (number.trimmed().isEmpty()) return std::nullopt;
    const db::row_set r = c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                      .arg(q(c, "name"), q(c, "stock_part"), q(c, "company"), q(c, "number")),
                                  {company, number.trimmed()});
    if (r.empty()) return std::nullopt;
    // An item whose name is empty still gives a value, an empty string; only a missing row gives
    // nullopt. The request store depends on this, because it tests `has_value()` to learn whether
    // an item exists.
    return r.value_at(0, 0).toString().trimmed();
}

std::optional<QString> find_project(db::connection& c, int company, const QString& code) {
    if (code.trimmed().isEmpty()) return std::nullopt;
    const db::row_set r = c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                      .arg(q(c, "projeh_name"), q(c, "projeh"), q(c, "company"), q(c, "projeh_code")),
                                  {company, code.trimmed()});
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 0).toString().trimmed();
}

QStringList coded_list_texts(db::connection& c, int kind, int company) {
    const auto entries = masterdata::file_list_group(c, kind, company);
    QStringList out;
    for (const auto& e : entries) out << e.explain.trimmed();
    // Sorting comes after trimming, so leading blanks in the stored text do not affect the order.
    // QString's own comparison goes by character code and not by the rules of a language. Equal
    // texts are all kept.
    std::sort(out.begin(), out.end());
    return out;
}

db::row_set final_contracts(db::connection& c, int company) {
    return sales::sale_gharar_list(c, company);
}

db::row_set technician_names(db::connection& c, int company) {
    // `%1` appears twice and both places receive the same column, so the rows are ordered by the
    // stored name while the trimmed one is returned as `name`.
    return c.query(QStringLiteral("SELECT TRIM(%1) AS %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                       .arg(q(c, "person_name"), q(c, "name"), q(c, "sale_pas_person"), q(c, "company")),
                   {company});
}

db::row_set service_items(db::connection& c, int company) {
    return c.query(
        db::named(
            c,
            u"SELECT TRIM({number}) AS {number}, TRIM({name}) AS {name}, {tabag}, {band}, {unit} FROM {stock_part} "
            u"WHERE {company} = ? AND {active} = 1 AND {active_sale} = 1 ORDER BY {number}"),
        {company});
}

// The look-up kind of the items a service names: the company's items that may be sold, with their
// class, group and unit, read again when the item table's stamp moves.
QString service_items_kind() {
    static const QString kind = QStringLiteral("service_part_list");
    // The kind is added only if the catalogue does not have it yet, so this can be called each
    // time a screen needs the name. The loader captures nothing and gets its connection and
    // company on each call, so the registered entry holds on to no screen or connection.
    if (!lookup_catalogue::shared().find(kind))
        lookup_catalogue::shared().add({kind,
                                        QStringLiteral("stock_part"),
                                        QStringLiteral("stock_part"),
                                        [](db::connection& c, int company) { return service_items(c, company); },
                                        {{QStringLiteral("number"), QStringLiteral("كد كالا"), 90},
                                         {QStringLiteral("name"), QStringLiteral("نام كالا"), 220},
                                         {QStringLiteral("tabag"), QStringLiteral("طبقه كالا"), 70},
                                         {QStringLiteral("band"), QStringLiteral("گروه كالا"), 70},
                                         {QStringLiteral("unit"), QStringLiteral("واحد"), 60}},
                                        QStringLiteral("number"),
                                        QStringLiteral("number")});
    return kind;
}

}  // namespace services
