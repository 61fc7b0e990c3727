#include "masterdata/stock_part_store.h"

#include "masterdata/coded_list_queries.h"
#include "masterdata/master_audit.h"
#include "masterdata/master_refusal.h"
#include "masterdata/stock_part_rules.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace masterdata {

namespace {

const QString t_part = QStringLiteral("stock_part");

QString q(db::connection& c, const char* name) {
    return c.sql().quote(QString::fromLatin1(name));
}

// The columns of `stock_part` that the item screen writes, with their values. The role code
// `nagash` is shown but kept as stored (a new item takes the column's default).
std::vector<std::pair<QString, QVariant>> owned_values(const stock_part_record& r, int company) {
    return {
        {QStringLiteral("number"), r.number.trimmed()},
        {QStringLiteral("name"), text::clean(r.name)},
        {QStringLiteral("name1"), QString()},
        {QStringLiteral("tabag"), r.tabag.trimmed()},
        {QStringLiteral("band"), r.band.trimmed()},
        {QStringLiteral("band1"), r.band1.trimmed()},
        {QStringLiteral("band2"), r.band2.trimmed()},
        {QStringLiteral("country"), r.country.trimmed()},
        {QStringLiteral("unit"), r.unit.trimmed()},
        {QStringLiteral("unit1"), r.unit1.trimmed()},
        {QStringLiteral("unit2"), r.unit2.trimmed()},
        {QStringLiteral("fanni"), r.fanni.trimmed()},
        {QStringLiteral("barcode"), r.barcode.trimmed()},
        {QStringLiteral("attach"), r.attach.trimmed()},
        {QStringLiteral("name_latin"), r.name_latin.trimmed()},
        {QStringLiteral("number_latin"), r.number_latin.trimmed()},
        {QStringLiteral("iran_code"), text::clean(r.iran_code)},
        {QStringLiteral("date"), r.date},
        {QStringLiteral("standard"), text::hundredths_literal(r.standard)},
        {QStringLiteral("price"), r.price},
        {QStringLiteral("min_inv"), r.min_inv},
        {QStringLiteral("max_inv"), r.max_inv},
        {QStringLiteral("limit_inv"), r.limit_inv},
        {QStringLiteral("order_inv"), r.order_inv},
        {QStringLiteral("zarib1"), text::hundredths_literal(r.zarib1)},
        {QStringLiteral("zarib2"), text::hundredths_literal(r.zarib2)},
        {QStringLiteral("gardesh"), r.gardesh},
        {QStringLiteral("arzesh_number"), text::hundredths_literal(r.arzesh_number)},
        {QStringLiteral("active"), r.active ? 1 : 0},
        {QStringLiteral("khadamat"), r.khadamat ? 1 : 0},
        {QStringLiteral("arzesh"), r.arzesh ? 1 : 0},
        {QStringLiteral("active_stock"), r.active_stock ? 1 : 0},
        {QStringLiteral("active_amval"), r.active_amval ? 1 : 0},
        {QStringLiteral("active_sale"), r.active_sale ? 1 : 0},
        {QStringLiteral("active_kharid"), r.active_kharid ? 1 : 0},
        {QStringLiteral("active_mavad"), r.active_mavad ? 1 : 0},
        {QStringLiteral("active_product"), r.active_product ? 1 : 0},
        {QStringLiteral("company"), company},
    };
}

QString str(const db::row_set& r, const char* col) {
    return r.value(QString::fromLatin1(col)).toString();
}
qint64 num(const db::row_set& r, const char* col) {
    const QVariant v = r.value(QString::fromLatin1(col));
    return qint64(text::hundredths_from(v) / 100);
}
qint64 cents(const db::row_set& r, const char* col) {
    return text::hundredths_from(r.value(QString::fromLatin1(col)));
}

}  // namespace

std::optional<stock_part_record> stock_part_store::load(const QString& code) {
    db::connection& cn = c();
    const auto& d = cn.sql();
    db::row_set row = cn.query(d.limit(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ?")
                                           .arg(d.quote(t_part), q(cn, "company"), q(cn, "number")),
                                       1),
                               {ctx_.company, code.trimmed()});
    if (row.empty()) return std::nullopt;
    row.move_first();
    stock_part_record r;
    auto opt = [&](const char* col) { return row.has_column(QString::fromLatin1(col)) ? str(row, col) : QString(); };
    r.number = str(row, "number");
    r.name = str(row, "name");
    r.name_latin = str(row, "name_latin");
    r.number_latin = str(row, "number_latin");
    r.iran_code = opt("iran_code");
    r.nagash = opt("nagash");
    r.tabag = str(row, "tabag");
    r.band = str(row, "band");
    r.band1 = str(row, "band1");
    r.band2 = str(row, "band2");
    r.country = str(row, "country");
    r.unit = str(row, "unit");
    r.unit1 = str(row, "unit1");
    r.unit2 = str(row, "unit2");
    r.zarib1 = cents(row, "zarib1");
    r.zarib2 = cents(row, "zarib2");
    r.standard = cents(row, "standard");
    r.price = num(row, "price");
    r.arzesh = int(num(row, "arzesh"));
    r.arzesh_number = cents(row, "arzesh_number");
    r.min_inv = num(row, "min_inv");
    r.max_inv = num(row, "max_inv");
    r.limit_inv = num(row, "limit_inv");
    r.order_inv = num(row, "order_inv");
    r.gardesh = num(row, "gardesh");
    r.active = int(num(row, "active"));
    r.khadamat = int(num(row, "khadamat"));
    r.active_product = int(num(row, "active_product"));
    r.active_stock = int(num(row, "active_stock"));
    r.active_amval = int(num(row, "active_amval"));
    r.active_kharid = int(num(row, "active_kharid"));
    r.active_sale = int(num(row, "active_sale"));
    r.active_mavad = int(num(row, "active_mavad"));
    r.fanni = str(row, "fanni").trimmed();
    r.barcode = str(row, "barcode").trimmed();
    r.date = str(row, "date");
    r.attach = str(row, "attach").trimmed();
    r.quantity = cents(row, "quantity");
    r.f_quantity = cents(row, "f_quantity");
    r.max_kharid = num(row, "max_kharid");
    r.last_kharid = num(row, "last_kharid");
    r.max_sale = num(row, "max_sale");
    r.last_sale = num(row, "last_sale");

    const QString key = r.number.trimmed();
    // Places in table order, with the warehouse's name.
    db::row_set places = cn.query(
        QStringLiteral(
            "SELECT p.%1, p.%2, p.%3, p.%4, p.%5, (SELECT MIN(s.%6) FROM %7 s WHERE s.%8 = ? AND s.%9 = p.%2) "
            "FROM %10 p WHERE p.%8 = ? AND p.%11 = ?")
            .arg(q(cn, "vorood"), q(cn, "stock"), q(cn, "room"), q(cn, "ghafas"), q(cn, "radif"), q(cn, "name"),
                 q(cn, "stock_stock"), q(cn, "company"), q(cn, "serial"), q(cn, "stock_part_place"), q(cn, "part")),
        {ctx_.company, ctx_.company, key});
    for (int i = 0; i < places.record_count(); ++i) {
        stock_part_place_row p;
        p.vorood = places.value_at(i, 0).toString();
        p.stock = places.value_at(i, 1).toString().trimmed();
        p.room = places.value_at(i, 2).toString();
        p.ghafas = places.value_at(i, 3).toString();
        p.radif = places.value_at(i, 4).toString();
        p.stock_name = places.value_at(i, 5).toString().trimmed();
        r.places.push_back(p);
    }
    db::row_set similar =
        cn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %1")
                     .arg(q(cn, "part_similar"), q(cn, "stock_part_similar"), q(cn, "company"), q(cn, "part")),
                 {ctx_.company, key});
    for (int i = 0; i < similar.record_count(); ++i) r.similar.push_back(similar.value_at(i, 0).toString().trimmed());
    db::row_set ind = cn.query(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ?")
            .arg(q(cn, "shakhes"), q(cn, "description"), q(cn, "stock_part_shakhes"), q(cn, "company"), q(cn, "part")),
        {ctx_.company, key});
    for (int i = 0; i < ind.record_count(); ++i)
        r.indicators.push_back({ind.value_at(i, 0).toString().trimmed(), ind.value_at(i, 1).toString().trimmed()});
    return r;
}

std::optional<QString> stock_part_store::code_where(const QString& condition, const db::binds& values,
                                                    bool descending) {
    db::connection& cn = c();
    const auto& d = cn.sql();
    db::binds all{ctx_.company};
    all.insert(all.end(), values.begin(), values.end());
    const QVariant v =
        cn.scalar(d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %1 IS NOT NULL%4 ORDER BY %1%6 %5")
                              .arg(q(cn, "number"), d.quote(t_part), q(cn, "company"),
                                   condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition,
                                   descending ? QStringLiteral("DESC") : QStringLiteral("ASC"),
                                   code_collation(cn.kind() == db::backend::postgres)),
                          1),
                  all);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString();
}

std::optional<QString> stock_part_store::first_code() {
    return code_where({}, {}, false);
}
std::optional<QString> stock_part_store::last_code() {
    return code_where({}, {}, true);
}
std::optional<QString> stock_part_store::next_code(const QString& after) {
    return code_where(q(c(), "number") + code_collation(c().kind() == db::backend::postgres) + QStringLiteral(" > ?"),
                      {after.trimmed()}, false);
}
std::optional<QString> stock_part_store::previous_code(const QString& before) {
    return code_where(q(c(), "number") + code_collation(c().kind() == db::backend::postgres) + QStringLiteral(" < ?"),
                      {before.trimmed()}, true);
}

std::optional<QString> stock_part_store::find_code_by(const QString& key_column, const QString& value) {
    static const QStringList keys{QStringLiteral("number"), QStringLiteral("number_latin"), QStringLiteral("iran_code"),
                                  QStringLiteral("barcode")};
    if (!keys.contains(key_column)) return std::nullopt;  // a key column comes only from the fixed list
    return code_where(c().sql().quote(key_column) + QStringLiteral(" = ?"), {value.trimmed()}, true);
}

bool stock_part_store::code_exists(const QString& code) {
    db::connection& cn = c();
    return cn
        .scalar(cn.sql().limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                                   .arg(cn.sql().quote(t_part), q(cn, "company"), q(cn, "number")),
                               1),
                {ctx_.company, code.trimmed()})
        .isValid();
}

bool stock_part_store::name_exists(const QString& name) {
    db::connection& cn = c();
    return cn
        .scalar(cn.sql().limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                                   .arg(cn.sql().quote(t_part), q(cn, "company"), q(cn, "name")),
                               1),
                {ctx_.company, text::clean(name)})
        .isValid();
}

item_code_settings stock_part_store::code_settings() {
    db::connection& cn = c();
    item_code_settings s;
    db::row_set row =
        cn.query(cn.sql().limit(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 = ?")
                                    .arg(q(cn, "tabag"), q(cn, "band"), q(cn, "band1"), q(cn, "band2"),
                                         q(cn, "counter"), q(cn, "separator"), q(cn, "stock_setup"), q(cn, "company")),
                                1),
                 {ctx_.company});
    if (row.empty()) {
        s.separator.clear();
        return s;
    }
    row.move_first();
    s.tabag = row.value(0).toInt();
    s.band = row.value(1).toInt();
    s.band1 = row.value(2).toInt();
    s.band2 = row.value(3).toInt();
    s.counter = row.value(4).toInt();
    s.separator = row.value(5).toString().trimmed();
    return s;
}

QString stock_part_store::propose_code(const stock_part_record& r) {
    db::connection& cn = c();
    const item_code_settings s = code_settings();
    std::optional<QString> greatest;
    if (!s.grouped()) {
        greatest = last_code();
        return next_counter(s, greatest);
    }
    const std::array<QString, 4> levels{
        coded_list_code(cn, 15, ctx_.company, r.tabag), coded_list_code(cn, 16, ctx_.company, r.band),
        coded_list_code(cn, 37, ctx_.company, r.band1), coded_list_code(cn, 38, ctx_.company, r.band2)};
    greatest = code_where(QStringLiteral("%1 = ? AND %2 = ? AND %3 = ? AND %4 = ?")
                              .arg(q(cn, "tabag"), q(cn, "band"), q(cn, "band1"), q(cn, "band2")),
                          bound({r.tabag.trimmed(), r.band.trimmed(), r.band1.trimmed(), r.band2.trimmed()}), true);
    return build_grouped_code(s, levels, greatest);
}

void stock_part_store::save(stock_part_record r, bool is_new, const QString& stored_code, const QString& stored_name) {
    db::connection& cn = c();
    const auto& d = cn.sql();
    const QString code = r.number.trimmed();
    if (is_new) r.date = ctx_.today;
    db::transaction tx(cn);
    // One saver of the company's items at a time; the duplicate checks are repeated under that
    // lock so that two users saving the same code or name at once cannot both succeed.
    d.lock_numbering(cn, t_part, ctx_.company);
    if (auto dup = check_item_duplicates(
            r, is_new, stored_code, stored_name, [this](const QString& k) { return code_exists(k); },
            [this](const QString& n) { return name_exists(n); }))
        throw master_refusal(dup->message, dup->focus);

    const auto values = owned_values(r, ctx_.company);
    QStringList cols;
    db::binds binds;
    for (const auto& [col, v] : values) {
        cols << d.quote(col);
        binds.push_back(v);
    }
    if (is_new) {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        cn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(d.quote(t_part), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                bound(binds));
    } else {
        // Saved in place: the columns of other suite members (quantities, price history,
        // accounts) keep what is stored.
        QStringList sets;
        for (const QString& col : cols) sets << col + QStringLiteral(" = ?");
        binds.push_back(ctx_.company);
        binds.push_back(stored_code.trimmed());
        const int n =
            cn.exec_count(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?")
                              .arg(d.quote(t_part), sets.join(QStringLiteral(", ")), q(cn, "company"), q(cn, "number")),
                          bound(binds));
        if (n == 0) {
            // Deleted by another user meanwhile: stored again as a new row.
            binds.resize(values.size());
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
            cn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(d.quote(t_part), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    bound(binds));
        }
        for (const char* t : {"stock_part_place", "stock_part_similar", "stock_part_shakhes"}) {
            cn.exec(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(q(cn, t), q(cn, "company"), q(cn, "part")),
                {ctx_.company, stored_code.trimmed()});
        }
        // A changed code takes the item's pictures along, so that they are not left behind
        // under a code that no item has any more.
        if (code != stored_code.trimmed()) {
            cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ? AND %2 = ?")
                        .arg(q(cn, "pictures"), q(cn, "number"), q(cn, "company"), q(cn, "no_sanad")),
                    {code, ctx_.company, 40, stored_code.trimmed()});
        }
    }
    for (const stock_part_place_row& p : r.places) {
        QString stock = p.stock.trimmed();
        if (stock.isEmpty() || stock == QStringLiteral("0")) stock = QStringLiteral("0");
        cn.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8) VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(q(cn, "stock_part_place"), q(cn, "part"), q(cn, "stock"), q(cn, "vorood"), q(cn, "room"),
                         q(cn, "ghafas"), q(cn, "radif"), q(cn, "company")),
                bound({code, stock, p.vorood.trimmed(), p.room.trimmed(), p.ghafas.trimmed(), p.radif.trimmed(),
                       ctx_.company}));
    }
    for (const QString& s : r.similar) {
        if (s.trimmed().isEmpty()) continue;
        cn.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                    .arg(q(cn, "stock_part_similar"), q(cn, "part"), q(cn, "part_similar"), q(cn, "company")),
                {code, s.trimmed(), ctx_.company});
    }
    for (const stock_part_shakhes_row& s : r.indicators) {
        if (s.shakhes.trimmed().isEmpty()) continue;
        cn.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                    .arg(q(cn, "stock_part_shakhes"), q(cn, "part"), q(cn, "shakhes"), q(cn, "description"),
                         q(cn, "company")),
                bound({code, s.shakhes.trimmed(), s.description.trimmed(), ctx_.company}));
    }
    update_tables_status(cn, t_part, ctx_.company);
    write_audit_row(cn, QStringLiteral("stock_carbar_control"), ctx_, is_new ? amal::insert : amal::update,
                    stock_part_msg::audit_save + code);
    tx.commit();
}

void stock_part_store::remove(const QString& stored_code) {
    db::connection& cn = c();
    const QString code = stored_code.trimmed();
    db::transaction tx(cn);
    for (const char* t : {"stock_part_place", "stock_part_similar", "stock_part_shakhes"}) {
        cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(q(cn, t), q(cn, "company"), q(cn, "part")),
                {ctx_.company, code});
    }
    cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                .arg(cn.sql().quote(t_part), q(cn, "company"), q(cn, "number")),
            {ctx_.company, code});
    cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                .arg(q(cn, "pictures"), q(cn, "company"), q(cn, "no_sanad"), q(cn, "number")),
            {ctx_.company, 40, code});
    update_tables_status(cn, t_part, ctx_.company);
    write_audit_row(cn, QStringLiteral("stock_carbar_control"), ctx_, amal::remove,
                    stock_part_msg::audit_delete + code);
    tx.commit();
}

std::optional<usage_hit> stock_part_store::chk_exist(const QString& code) {
    return find_first_use(c(), stock_part_usage_lookups(c()), code, ctx_.company);
}

std::vector<std::pair<QString, QString>> stock_part_store::warehouses() {
    db::connection& cn = c();
    db::row_set rows = cn.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                                    .arg(q(cn, "serial"), q(cn, "name"), q(cn, "stock_stock"), q(cn, "company")),
                                {ctx_.company});
    std::vector<std::pair<QString, QString>> out;
    for (int i = 0; i < rows.record_count(); ++i)
        out.emplace_back(rows.value_at(i, 0).toString().trimmed(), rows.value_at(i, 1).toString().trimmed());
    return out;
}

QString stock_part_store::item_name(const QString& code) {
    db::connection& cn = c();
    return cn
        .scalar(cn.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                   .arg(q(cn, "name"), cn.sql().quote(t_part), q(cn, "company"), q(cn, "number")),
                               1),
                {ctx_.company, code.trimmed()})
        .toString()
        .trimmed();
}

bool stock_part_store::has_base_data_right(const QString& right_text) {
    db::connection& cn = c();
    if (!cn.table_exists(QStringLiteral("carbar"))) return false;
    return cn
        .scalar(
            cn.sql().limit(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ? AND LOWER(%5) LIKE 'menu_stock%'")
                    .arg(q(cn, "carbar"), q(cn, "company"), q(cn, "serial"), q(cn, "name_ability"),
                         q(cn, "menu_ability")),
                1),
            {ctx_.company, ctx_.user_serial, right_text})
        .isValid();
}

qint64 stock_part_store::create_mix(const std::vector<QString>& codes) {
    db::connection& cn = c();
    db::transaction tx(cn);
    cn.sql().lock_numbering(cn, QStringLiteral("stock_part_mix"), ctx_.company);
    const qint64 serial = cn.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE %3 = ?")
                                        .arg(q(cn, "serial"), q(cn, "stock_part_mix"), q(cn, "company")),
                                    {ctx_.company})
                              .toLongLong();
    int radif = 0;
    for (const QString& code : codes) {
        cn.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                    .arg(q(cn, "stock_part_mix"), q(cn, "serial"), q(cn, "name"), q(cn, "part"), q(cn, "company"),
                         q(cn, "radif")),
                {serial, QStringLiteral("مجموعه کالاي نمونه"), code.trimmed(), ctx_.company, ++radif});
    }
    tx.commit();
    return serial;
}

}  // namespace masterdata
