#pragma once

// Table maps: a table's columns declared once, and from them the select list, the insert, the
// update of the columns the screen owns, the delete, and the reading of a row into the record.
//
//   struct warehouse { QString serial; QString name; record_money debit; bool active = false; };
//   const table_map<warehouse>& warehouse_map() {
//       static const auto m = table_map<warehouse>(QStringLiteral("stock_stock"))
//                                 .scope(QStringLiteral("company"))              // bound per call
//                                 .key(QStringLiteral("serial"), &warehouse::serial)
//                                 .text(QStringLiteral("name"), &warehouse::name)
//                                 .money(QStringLiteral("debit"), &warehouse::debit, not_owned)
//                                 .flag(QStringLiteral("active"), &warehouse::active);
//       return m;
//   }
//   warehouse_map().insert(cn, w, {company});   // keys and owned columns; the rest keep defaults
//   warehouse_map().update(cn, w, {company});   // owned columns only, every value bound
//   auto w = warehouse_map().find(cn, {company, code});
//
// Scope columns (the company) and key columns together name one row; they are bound in the order
// declared, scope first. Every statement quotes its names through the connection's dialect.
// Money, quantity and rate columns are read as decimal text (a cast to text in the select list),
// so no value passes through binary floating point on either database, whether the column holds
// an integer, a numeric or (SQLite's wide decimals) decimal text.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "library/field_types.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/row_batch.h"
#include "platform/db/row_set.h"
#include "platform/db/write_group.h"

// The kinds of column a map knows. `date` is the Solar Hijri date text, kept as it is stored
// (the empty date "    /  /  " included); `flag` is a 0/1 column held as bool. `text` is
// written and read trimmed; `typed_text` keeps the value's leading and trailing blanks as typed.
enum class field_kind { text, typed_text, integer, money, quantity, rate, date, flag };

// Whether the screen of the map writes the column. Columns of other screens (running totals,
// another program's columns) are read but never written.
enum field_owner { owned, not_owned };

namespace fields {

// One column's conversions, shared by every map (implemented in table_map.cpp).
QVariant bind_text(const QString& v);
QString read_text(const QVariant& v);
QString read_typed_text(const QVariant& v);
QString read_date(const QVariant& v);
qint64 read_integer(const QVariant& v);
bool read_flag(const QVariant& v);
// A stored decimal (money, quantity, rate) to its exact units; a value the column should not
// hold (text that is no number) is an error naming the column.
qint64 read_units(const QVariant& v, int decimals, const QString& column);
// The select expression of a column of `kind`: its quoted name, or a cast to text for numbers.
QString select_expression(const db::dialect& d, const QString& column, field_kind kind);
// The expression that compares, orders or sums a column of `kind` as a number: on SQLite the
// wide decimal columns (money, quantities, rates) hold decimal text, so they are cast to a
// number there; everything else is the quoted name.
QString number_expression(const db::dialect& d, const QString& column, field_kind kind);

}  // namespace fields

template <class R>
class table_map {
public:
    struct column {
        QString name;
        field_kind kind = field_kind::text;
        bool owned = true;
        bool key = false;
        std::function<QVariant(const R&)> bind;
        std::function<void(R&, const QVariant&)> read;
    };

    explicit table_map(QString table) : table_(std::move(table)) {}

    const QString& table() const { return table_; }
    const std::vector<column>& columns() const { return columns_; }
    const QStringList& scope_columns() const { return scope_; }

    // A column that every statement filters on and every insert writes, with its value given
    // per call (the company).
    table_map& scope(QString name) {
        scope_ << std::move(name);
        return *this;
    }
    // A column of the row's identity, held by the record.
    table_map& key(QString name, QString R::*m) { return add_text(std::move(name), m, field_kind::text, owned, true); }
    table_map& key(QString name, qint64 R::*m) { return add_integer(std::move(name), m, owned, true); }
    table_map& key(QString name, int R::*m) { return add_integer(std::move(name), m, owned, true); }

    table_map& text(QString name, QString R::*m, field_owner o = owned) {
        return add_text(std::move(name), m, field_kind::text, o, false);
    }
    table_map& typed_text(QString name, QString R::*m, field_owner o = owned) {
        return add_text(std::move(name), m, field_kind::typed_text, o, false);
    }
    table_map& date(QString name, QString R::*m, field_owner o = owned) {
        return add_text(std::move(name), m, field_kind::date, o, false);
    }
    table_map& integer(QString name, qint64 R::*m, field_owner o = owned) {
        return add_integer(std::move(name), m, o, false);
    }
    table_map& integer(QString name, int R::*m, field_owner o = owned) {
        return add_integer(std::move(name), m, o, false);
    }
    table_map& flag(QString name, bool R::*m, field_owner o = owned) {
        column c{std::move(name), field_kind::flag, o == owned, false, {}, {}};
        c.bind = [m](const R& r) { return QVariant(r.*m ? 1 : 0); };
        c.read = [m](R& r, const QVariant& v) { r.*m = fields::read_flag(v); };
        return add(std::move(c));
    }
    table_map& money(QString name, record_money R::*m, field_owner o = owned) {
        return add_decimal(std::move(name), m, field_kind::money, o);
    }
    table_map& quantity(QString name, record_quantity R::*m, field_owner o = owned) {
        return add_decimal(std::move(name), m, field_kind::quantity, o);
    }
    table_map& rate(QString name, record_rate R::*m, field_owner o = owned) {
        return add_decimal(std::move(name), m, field_kind::rate, o);
    }

    // The same map writing only the columns named in `names` (and the keys): a screen that shares
    // a table's map with others writes only its own columns; the rest keep their defaults on an
    // insert and their stored values on an update, and are still read.
    table_map owning_only(const QStringList& names) const {
        table_map m = *this;
        for (column& c : m.columns_) c.owned = c.key || (c.owned && names.contains(c.name));
        return m;
    }

    // ---- Statements ----

    // Every column, numbers cast to text: "\"serial\", \"name\", CAST(\"debit\" AS TEXT) AS \"debit\"".
    QString select_list(const db::dialect& d) const {
        QStringList out;
        for (const column& c : columns_) out << fields::select_expression(d, c.name, c.kind);
        return out.join(QStringLiteral(", "));
    }
    // The column as a number for conditions, ordering and sums (fields::number_expression).
    QString compare_expression(const db::dialect& d, const QString& name) const {
        for (const column& c : columns_)
            if (c.name == name) return fields::number_expression(d, c.name, c.kind);
        return d.quote(name);
    }
    // "SELECT <list> FROM <table>"
    QString select_sql(const db::dialect& d) const {
        return QStringLiteral("SELECT %1 FROM %2").arg(select_list(d), d.quote(table_));
    }
    // "<scope> = ? AND <key> = ? ..."
    QString identity_condition(const db::dialect& d) const {
        QStringList parts;
        for (const QString& s : scope_) parts << d.quote(s) + QStringLiteral(" = ?");
        for (const column& c : columns_)
            if (c.key) parts << d.quote(c.name) + QStringLiteral(" = ?");
        return parts.join(QStringLiteral(" AND "));
    }
    // "<scope> = ? AND ..." (empty without scope columns)
    QString scope_condition(const db::dialect& d) const {
        QStringList parts;
        for (const QString& s : scope_) parts << d.quote(s) + QStringLiteral(" = ?");
        return parts.join(QStringLiteral(" AND "));
    }
    // Scope, keys and owned columns.
    QString insert_sql(const db::dialect& d) const {
        return insert_head(d) + QStringLiteral(" VALUES ") + insert_row();
    }
    // The halves of insert_sql, for writing many rows at once (db::row_batch).
    QString insert_head(const db::dialect& d) const {
        return QStringLiteral("INSERT INTO %1 (%2)").arg(d.quote(table_), d.quote_list(inserted_names()));
    }
    QString insert_row() const {
        return QStringLiteral("(%1)").arg(placeholders(int(inserted_names().size())));
    }
    void insert_all(db::connection& cn, const std::vector<R>& rows, const db::binds& scope_values = {}) const {
        db::write_group g(cn);
        insert_all(g, rows, scope_values);
        g.run();
    }
    // The same, sent with the other writes of `g` (see db::write_group).
    void insert_all(db::write_group& g, const std::vector<R>& rows, const db::binds& scope_values = {}) const {
        if (rows.empty()) return;
        db::row_batch batch(g, insert_head(g.conn().sql()), insert_row());
        for (const R& r : rows) batch.add(insert_values(r, scope_values));
        batch.flush();
    }
    db::binds insert_values(const R& r, const db::binds& scope_values = {}) const {
        db::binds b = checked_scope(scope_values);
        for (const column& c : columns_)
            if (c.key || c.owned) b.push_back(c.bind(r));
        return b;
    }
    // The owned columns that are not keys, by identity.
    QString update_sql(const db::dialect& d) const {
        QStringList sets;
        for (const column& c : columns_)
            if (c.owned && !c.key) sets << d.quote(c.name) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(d.quote(table_), sets.join(QStringLiteral(", ")), identity_condition(d));
    }
    db::binds update_values(const R& r, const db::binds& scope_values = {}) const {
        db::binds b;
        for (const column& c : columns_)
            if (c.owned && !c.key) b.push_back(c.bind(r));
        append_identity(b, r, scope_values);
        return b;
    }
    QString delete_sql(const db::dialect& d) const {
        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.quote(table_), identity_condition(d));
    }
    // Scope values, then the record's keys: the binds of identity_condition.
    db::binds identity_values(const R& r, const db::binds& scope_values = {}) const {
        db::binds b;
        append_identity(b, r, scope_values);
        return b;
    }

    // ---- Rows ----

    // Reads the map's columns of one row (a row set from select_list, or any row set holding
    // the columns; a column the row set lacks keeps the record's value).
    void read_into(R& r, const db::row_set& rows, int position) const {
        for (const column& c : columns_) {
            const int i = rows.column_index(c.name);
            if (i >= 0) c.read(r, rows.value_at(position, i));
        }
    }
    R read(const db::row_set& rows, int position) const {
        R r{};
        read_into(r, rows, position);
        return r;
    }
    std::vector<R> read_all(const db::row_set& rows) const {
        std::vector<R> out;
        out.reserve(rows.record_count());
        for (int i = 0; i < rows.record_count(); ++i) out.push_back(read(rows, i));
        return out;
    }

    // ---- Running the statements ----

    void insert(db::connection& cn, const R& r, const db::binds& scope_values = {}) const {
        cn.exec(insert_sql(cn.sql()), insert_values(r, scope_values));
    }
    void insert(db::write_group& g, const R& r, const db::binds& scope_values = {}) const {
        g.add(insert_sql(g.conn().sql()), insert_values(r, scope_values));
    }
    // Returns the number of rows changed.
    int update(db::connection& cn, const R& r, const db::binds& scope_values = {}) const {
        return cn.exec_count(update_sql(cn.sql()), update_values(r, scope_values));
    }
    int remove(db::connection& cn, const R& r, const db::binds& scope_values = {}) const {
        return cn.exec_count(delete_sql(cn.sql()), identity_values(r, scope_values));
    }
    // The row named by the scope values and the key values (in declaration order).
    std::optional<R> find(db::connection& cn, const db::binds& identity) const {
        const db::row_set rows =
            cn.query(cn.sql().limit(select_sql(cn.sql()) + QStringLiteral(" WHERE ") + identity_condition(cn.sql()), 1),
                     identity);
        if (rows.empty()) return std::nullopt;
        return read(rows, 0);
    }
    // The rows of the scope, with an optional further condition (fixed text with `?` whose values
    // follow the scope values in `b`) and order (fixed text).
    std::vector<R> select(db::connection& cn, const db::binds& b, const QString& condition = {},
                          const QString& order = {}) const {
        QString sql = select_sql(cn.sql());
        QStringList where;
        if (!scope_.isEmpty()) where << scope_condition(cn.sql());
        if (!condition.isEmpty()) where << QStringLiteral("(") + condition + QStringLiteral(")");
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order;
        return read_all(cn.query(sql, b));
    }

private:
    QStringList inserted_names() const {
        QStringList names = scope_;
        for (const column& c : columns_)
            if (c.key || c.owned) names << c.name;
        return names;
    }
    static QString placeholders(int n) {
        QStringList q;
        for (int i = 0; i < n; ++i) q << QStringLiteral("?");
        return q.join(QStringLiteral(", "));
    }
    db::binds checked_scope(const db::binds& scope_values) const {
        if (int(scope_values.size()) != int(scope_.size()))
            throw std::invalid_argument("table map of " + table_.toStdString() + ": wrong number of scope values");
        return scope_values;
    }
    void append_identity(db::binds& b, const R& r, const db::binds& scope_values) const {
        for (const QVariant& v : checked_scope(scope_values)) b.push_back(v);
        for (const column& c : columns_)
            if (c.key) b.push_back(c.bind(r));
    }
    table_map& add(column c) {
        columns_.push_back(std::move(c));
        return *this;
    }
    table_map& add_text(QString name, QString R::*m, field_kind kind, field_owner o, bool key) {
        column c{std::move(name), kind, o == owned || key, key, {}, {}};
        if (kind == field_kind::date) {
            c.bind = [m](const R& r) { return QVariant((r.*m).isNull() ? QStringLiteral("") : r.*m); };
            c.read = [m](R& r, const QVariant& v) { r.*m = fields::read_date(v); };
        } else if (kind == field_kind::typed_text) {
            c.bind = [m](const R& r) { return QVariant((r.*m).isNull() ? QStringLiteral("") : r.*m); };
            c.read = [m](R& r, const QVariant& v) { r.*m = fields::read_typed_text(v); };
        } else {
            c.bind = [m](const R& r) { return fields::bind_text(r.*m); };
            c.read = [m](R& r, const QVariant& v) { r.*m = fields::read_text(v); };
        }
        return add(std::move(c));
    }
    template <class I>
    table_map& add_integer(QString name, I R::*m, field_owner o, bool key) {
        column c{std::move(name), field_kind::integer, o == owned || key, key, {}, {}};
        c.bind = [m](const R& r) { return QVariant(qlonglong(r.*m)); };
        c.read = [m](R& r, const QVariant& v) { r.*m = I(fields::read_integer(v)); };
        return add(std::move(c));
    }
    template <class T>
    table_map& add_decimal(QString name, T R::*m, field_kind kind, field_owner o) {
        column c{std::move(name), kind, o == owned, false, {}, {}};
        const QString col = c.name;
        c.bind = [m](const R& r) { return fields::bind_value(r.*m); };
        c.read = [m, col](R& r, const QVariant& v) {
            r.*m = fields::number_traits<T>::from_units(fields::read_units(v, fields::number_traits<T>::decimals, col));
        };
        return add(std::move(c));
    }

    QString table_;
    QStringList scope_;
    std::vector<column> columns_;
};
