/*
 * Reads and writes the warehouses of the active company. Loading, listing and writing the fields
 * go through one table map; walking by code and the duplicate tests use SQL of their own.
 * check_warehouse serves the screen's rules, and save repeats its name test and adds the code test
 * inside the transaction. A save or delete commits the row, the `stock` stamp and the audit row
 * together. The lookups at the end tell whether documents use a warehouse.
 */
#include "masterdata/stock_stock_store.h"

#include "masterdata/master_audit.h"
#include "library/account_queries.h"
#include "library/refusal.h"
#include "masterdata/stock_stock_rules.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata {

namespace {

const QString t_stock = QStringLiteral("stock_stock");
constexpr auto q = &db::quoted;

}  // namespace

// Built once, at the first call, and shared by load, list and save. The scope column comes before
// the key, so load passes {company, code}.
const table_map<stock_stock_record>& stock_stock_map() {
    using R = stock_stock_record;
    static const auto m = table_map<R>(QStringLiteral("stock_stock"))
                              .scope(QStringLiteral("company"))
                              .key(QStringLiteral("serial"), &R::serial)
                              .text(QStringLiteral("name"), &R::name)
                              .text(QStringLiteral("moein"), &R::moein)
                              .text(QStringLiteral("taf"), &R::taf)
                              .text(QStringLiteral("attach"), &R::attach)
                              .text(QStringLiteral("calculate"), &R::calculate)
                              .text(QStringLiteral("calculate_sec"), &R::calculate_sec)
                              .money(QStringLiteral("debit"), &R::debit, not_owned)
                              .money(QStringLiteral("credit"), &R::credit, not_owned);
    return m;
}

std::optional<stock_stock_record> stock_stock_store::load(const QString& code) {
    return stock_stock_map().find(c(), {ctx_.company, code.trimmed()});
}

std::vector<stock_stock_record> stock_stock_store::list() {
    return stock_stock_map().select(c(), {ctx_.company}, {}, q(c(), "serial"));
}

// Sorts by code and takes the first row, so the direction decides which end is returned. With 001,
// 002 and 005 stored, "> ?" with "002" ascending gives 005, and "< ?" with "005" descending gives
// 002; ascending there would give 001.
std::optional<QString> stock_stock_store::code_where(const QString& condition, const QString& value, bool descending) {
    db::connection& cn = c();
    db::binds b{ctx_.company};
    // The condition's ? stands after the company's, so its value is bound second, and not at all
    // without a condition.
    if (!condition.isEmpty()) b.push_back(value.trimmed());
    const QVariant v =
        cn.scalar(cn.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %1 IS NOT NULL%4 ORDER BY %1%6 %5")
                                     .arg(q(cn, "serial"), cn.sql().quote(t_stock), q(cn, "company"),
                                          condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition,
                                          descending ? QStringLiteral("DESC") : QStringLiteral("ASC"),
                                          code_collation(cn.kind() == db::backend::postgres)),
                                 1),
                  b);
    // No row means the walk is at its end or the company has no warehouse; the screen then tries
    // the last or first code.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString().trimmed();
}

std::optional<QString> stock_stock_store::first_code() {
    return code_where({}, {}, false);
}
std::optional<QString> stock_stock_store::last_code() {
    return code_where({}, {}, true);
}
// The comparison carries the same collation as the ORDER BY in code_where; if the two differed, a
// step could pass over a code. Codes are compared as text, and the padding is what puts 009 before
// 010.
std::optional<QString> stock_stock_store::next_code(const QString& after) {
    return code_where(q(c(), "serial") + code_collation(c().kind() == db::backend::postgres) + QStringLiteral(" > ?"),
                      after, false);
}
std::optional<QString> stock_stock_store::previous_code(const QString& before) {
    return code_where(q(c(), "serial") + code_collation(c().kind() == db::backend::postgres) + QStringLiteral(" < ?"),
                      before, true);
}

// Does not leave out the warehouse being edited, so callers ask only for a new warehouse or a
// changed name; otherwise it would clash with itself.
bool stock_stock_store::name_exists(const QString& name) {
    db::connection& cn = c();
    return cn
        .scalar(cn.sql().limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND TRIM(%3) = ?")
                                   .arg(cn.sql().quote(t_stock), q(cn, "company"), q(cn, "name")),
                               1),
                {ctx_.company, name.trimmed()})
        .isValid();
}

// The given code is trimmed but not padded here, so callers pad it first: "7" does not find a
// stored "007".
bool stock_stock_store::code_exists(const QString& code) {
    db::connection& cn = c();
    return cn
        .scalar(cn.sql().limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND TRIM(%3) = ?")
                                   .arg(cn.sql().quote(t_stock), q(cn, "company"), q(cn, "serial")),
                               1),
                {ctx_.company, code.trimmed()})
        .isValid();
}

// The accounts are tested only as a pair: a ledger account or a detail account alone passes. With
// both filled in, the save is refused when the ledger account does not take detail accounts.
std::optional<check_failure> stock_stock_store::check_accounts(const stock_stock_record& r) {
    if (r.moein.trimmed().isEmpty() || r.taf.trimmed().isEmpty()) return std::nullopt;
    if (ledger_takes_detail(c(), ctx_.company, r.moein.trimmed()) == false)
        return check_failure{stock_stock_msg::account_needs_detail, QStringLiteral("moein_list")};
    return std::nullopt;
}

// The screen asks with level 4 for the ledger account and level 5 for the detail account. An empty
// or unknown number gives an empty name, which blanks the label.
QString stock_stock_store::account_name(const QString& number, int level) {
    if (number.trimmed().isEmpty()) return {};
    db::connection& cn = c();
    // Without the accounts table the query below would fail, so its absence also gives an empty
    // name.
    if (!cn.table_exists(QStringLiteral("hasab_hasab"))) return {};
    return cn
        .scalar(
            cn.sql().limit(
                db::named(
                    cn, u"SELECT {name} FROM {hasab_hasab} WHERE {company} = ? AND {level_hasab} = ? AND {number} = ?"),
                1),
            {ctx_.company, level, number.trimmed()})
        .toString()
        .trimmed();
}

// Stops at the first failure, in the order fields, name, accounts, and throws it with the box it
// concerns. Whether the code is taken is not tested here; save does that.
void check_warehouse(stock_stock_store& store, const stock_stock_record& r, const stock_stock_record& loaded,
                     bool adding) {
    std::optional<check_failure> f = check_warehouse_fields(r);
    if (!f && (adding || r.name.trimmed() != loaded.name.trimmed()) && store.name_exists(r.name))
        f = check_failure{stock_stock_msg::name_taken, QStringLiteral("Mname")};
    if (!f) f = store.check_accounts(r);
    if (f) throw refusal(f->message, f->focus);
}

std::optional<check_failure> stock_stock_store::check_before_save(const stock_stock_record& r, bool is_new,
                                                                  const QString& loaded_code, const QString& old_name) {
    if ((is_new || r.name.trimmed() != old_name.trimmed()) && name_exists(r.name))
        return check_failure{stock_stock_msg::name_taken, QStringLiteral("Mname")};
    if (auto a = check_accounts(r)) return a;
    // Padded before it is compared: "7" typed for the loaded "007" is the same code and must not
    // be reported as taken.
    const QString code = pad_warehouse_code(r.serial.trimmed());
    if ((is_new || code != loaded_code.trimmed()) && code_exists(code))
        return check_failure{stock_stock_msg::code_taken, QStringLiteral("Mserial")};
    return std::nullopt;
}

// Works on its own copy of the record and returns it, because the stored code can differ from the
// one passed in ("7" is stored as "007"). loaded_code and old_name are the values before the edit;
// they decide which tests run and which row is changed.
stock_stock_record stock_stock_store::save(stock_stock_record r, bool is_new, const QString& loaded_code,
                                           const QString& old_name) {
    ctx_.rights.require(QStringLiteral("MENU_STOCK_UPDATEABLE"));
    db::connection& cn = c();
    const auto& d = cn.sql();
    r.serial = pad_warehouse_code(r.serial.trimmed());
    r.name = r.name.trimmed();
    db::transaction tx(cn);
    // Taken before the two tests, so that they and the write follow under the same lock; a test
    // made earlier could be outdated by another user's save.
    d.lock_numbering(cn, t_stock, ctx_.company);
    if ((is_new || r.name != old_name.trimmed()) && name_exists(r.name))
        throw refusal(stock_stock_msg::name_taken, QStringLiteral("Mname"));
    if ((is_new || r.serial != loaded_code.trimmed()) && code_exists(r.serial))
        throw refusal(stock_stock_msg::code_taken, QStringLiteral("Mserial"));
    // An edited warehouse is updated in place (its code first, when the code was changed), so
    // that the columns this screen does not own (`debit`, `credit`) keep what is stored.
    int updated = 0;
    if (!is_new) {
        const QString old_code = loaded_code.trimmed();
        // The map's update finds the row by the code in r, which is already the new one. Changing
        // 007 to 012 therefore moves the row to 012 first; without this step the update would
        // match nothing, and the insert below would add a second row and leave 007 in place.
        if (r.serial != old_code)
            cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND TRIM(%2) = ?")
                        .arg(d.quote(t_stock), q(cn, "serial"), q(cn, "company")),
                    {r.serial, ctx_.company, old_code});
        updated = stock_stock_map().update(cn, r, {ctx_.company});
    }
    // New, or deleted by another user meanwhile: stored as a new row.
    if (updated == 0) stock_stock_map().insert(cn, r, {ctx_.company});
    // Stamp and audit row are written before the commit, so they are stored with the warehouse or
    // not at all. The stamp is named `stock`, unlike the table.
    update_tables_status(cn, QStringLiteral("stock"), ctx_.company);
    write_audit_row(cn, QStringLiteral("stock_carbar_control"), ctx_, is_new ? amal::insert : amal::update,
                    warehouse_audit_text(r));
    tx.commit();
    return r;
}

void stock_stock_store::remove(const QString& loaded_code, const QString& name) {
    ctx_.rights.require(QStringLiteral("MENU_STOCK_DELETEABLE"));
    db::connection& cn = c();
    db::transaction tx(cn);
    cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND TRIM(%3) = ?")
                .arg(cn.sql().quote(t_stock), q(cn, "company"), q(cn, "serial")),
            {ctx_.company, loaded_code.trimmed()});
    update_tables_status(cn, QStringLiteral("stock"), ctx_.company);
    // The row is already deleted, so the audit text is made from a record holding just the code
    // and name passed in.
    stock_stock_record r;
    r.serial = loaded_code;
    r.name = name;
    write_audit_row(cn, QStringLiteral("stock_carbar_control"), ctx_, amal::remove, warehouse_audit_text(r));
    tx.commit();
}

std::optional<usage_hit> stock_stock_store::chk_exist(const QString& code) {
    return find_first_use(c(), stock_stock_usage_lookups(c()), code, ctx_.company);
}

// Each entry gives a table, the columns read for the message, the columns that can hold the
// warehouse code and how the message is made. A column that a message uses must be among those
// read. The order matters, since the first use found is the one reported.
std::vector<usage_lookup> stock_stock_usage_lookups(db::connection& c) {
    using namespace usage;
    const QStringList stock{QStringLiteral("stock")};
    const QString serial = QStringLiteral("serial");
    std::vector<usage_lookup> l;
    l.push_back(
        simple(c, QStringLiteral("stock_book"), {serial, QStringLiteral("no_sanad")}, stock,
               [](const db::row_set& r) -> std::optional<QString> {
                   // no_sanad tells the kind of document: 1 is a receipt into the warehouse, 2 an
                   // issue from it.
                   const QString kind = value_text(r, QStringLiteral("no_sanad"));
                   const QString s = value_text(r, QStringLiteral("serial"));
                   if (kind == QLatin1String("1"))
                       return QStringLiteral(" كد انبار در اسناد وارده انبار داراي گردش ميباشد ... سند شماره ") + s;
                   if (kind == QLatin1String("2"))
                       return QStringLiteral(" كد انبار در اسناد صادره انبار داراي گردش ميباشد ... سند شماره ") + s;
                   // Any other kind gives an empty text, not nullopt; the screen counts a hit with
                   // an empty message as a use but shows nothing.
                   return QString();
               }));
    l.push_back(simple(
        c, QStringLiteral("sale_book"), {serial, QStringLiteral("no_sanad"), QStringLiteral("factor")}, stock,
        [](const db::row_set& r) -> std::optional<QString> {
            // The kinds differ from those of stock_book: 1 is a sale, 2 a purchase, 3 a pro-forma
            // invoice. The first two are reported by `factor`, the pro-forma by its `serial`, so
            // both columns are read.
            const QString kind = value_text(r, QStringLiteral("no_sanad"));
            if (kind == QLatin1String("1"))
                return QStringLiteral(" كد انبار در اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره ") +
                       value_text(r, QStringLiteral("factor"));
            if (kind == QLatin1String("2"))
                return QStringLiteral(" كد انبار در اسناد خريد داراي گردش ميباشد ... فاكتور خريد شماره ") +
                       value_text(r, QStringLiteral("factor"));
            if (kind == QLatin1String("3"))
                return QStringLiteral(" كد انبار در اسناد پيش فاكتور  فروش داراي گردش ميباشد ...  پيش فاكتور شماره ") +
                       value_text(r, QStringLiteral("serial"));
            return QString();
        }));
    l.push_back(simple(c, QStringLiteral("stock_part_place"), {QStringLiteral("part")}, stock,
                       appended(QStringLiteral(" كد انبار در اسناد محل قرار گرفتن كالا داراي گردش ميباشد ... كد كالا "),
                                QStringLiteral("part"))));
    l.push_back(simple(c, QStringLiteral("amval_sanad"), {QStringLiteral("label")}, stock,
                       appended(QStringLiteral(" كد انبار در اسناد  اموال داراي گردش ميباشد ... كد اموال "),
                                QStringLiteral("label"))));
    l.push_back(simple(c, QStringLiteral("amval_situation"), {QStringLiteral("label")}, stock,
                       appended(QStringLiteral(" كد انبار در اسناد سوابق محل اموال داراي گردش ميباشد ... كد اموال "),
                                QStringLiteral("label"))));
    // A transfer sheet names two warehouses, so both columns are given.
    l.push_back(simple(
        c, QStringLiteral("stock_to_stock"), {serial}, {QStringLiteral("stock_s"), QStringLiteral("stock_d")},
        appended(QStringLiteral(" كد انبار در برگه هاي انبار به انبار داراي گردش ميباشد ... كد برگه "), serial)));
    l.push_back(
        simple(c, QStringLiteral("stock_movagat"), {serial}, stock,
               appended(QStringLiteral(" كد انبار در اسناد رسيد موقت انبار داراي گردش ميباشد ... كد رسيد "), serial)));
    // The stocktaking message is a fixed text without a document number.
    l.push_back(simple(c, QStringLiteral("stock_gardan"), {QStringLiteral("stock")}, stock,
                       usage::text(QStringLiteral(" كد انبار در اسناد انبارگرداني داراي گردش ميباشد  "))));
    l.push_back(simple(c, QStringLiteral("tolid_generate"), {QStringLiteral("tolid")},
                       {QStringLiteral("stock"), QStringLiteral("stock_pert")},
                       appended(QStringLiteral(" كد انبار در برگه هاي توليد داراي گردش ميباشد ... كد برگه "),
                                QStringLiteral("tolid"))));
    l.push_back(simple(c, QStringLiteral("tolid_generate_mavad"), {serial}, stock,
                       usage::text(QStringLiteral(" كد انبار در برگه هاي توليد داراي گردش ميباشد ... "))));
    l.push_back(
        simple(c, QStringLiteral("tolid_product"), {serial}, stock,
               appended(QStringLiteral(" كد انبار در برگه هاي تعريف محصول داراي گردش ميباشد ... كد سريال "), serial)));
    // Carries the same message as tolid_product, so the text alone does not tell which of the two
    // tables was hit.
    l.push_back(
        simple(c, QStringLiteral("tolid_product_mavad"), {serial}, stock,
               appended(QStringLiteral(" كد انبار در برگه هاي تعريف محصول داراي گردش ميباشد ... كد سريال "), serial)));
    return l;
}

}  // namespace masterdata
