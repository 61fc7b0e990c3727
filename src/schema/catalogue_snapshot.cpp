#include "schema/catalogue_snapshot.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "platform/db/connection.h"

namespace schema {

namespace {

int precision_of(const QString& base) {
    if (base == QLatin1String("tinyint")) return 3;
    if (base == QLatin1String("int")) return 10;
    if (base == QLatin1String("bigint")) return 19;
    return -1;
}

// SQLite keeps the type as written in the DDL (the builder's spelling, or an older release's).
column_type_info type_info_of_sqlite(const QString& written) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Za-z_ ]+?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    const auto m = re.match(written);
    column_type_info t;
    const QString name = m.hasMatch() ? m.captured(1).toUpper() : written.toUpper();
    const int n = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : -1;
    if (name == QLatin1String("TINYINT") || name == QLatin1String("SMALLINT"))
        t.base = QStringLiteral("tinyint");
    else if (name == QLatin1String("INTEGER") || name == QLatin1String("INT"))
        t.base = QStringLiteral("int");
    else if (name == QLatin1String("BIGINT"))
        t.base = QStringLiteral("bigint");
    else if (name == QLatin1String("NUMERIC") || name == QLatin1String("DECIMAL_TEXT") ||
             name == QLatin1String("DECIMAL") || name == QLatin1String("NUM")) {
        t.base = QStringLiteral("numeric");
        t.precision = n < 0 ? 18 : n;
        // The builder writes money as 19 digits with 4 decimals; no declared numeric has that shape.
        if (n == 19 && m.captured(3) == QLatin1String("4")) t.base = QStringLiteral("money");
        return t;
    } else if (name == QLatin1String("VARCHAR") || name == QLatin1String("NVARCHAR")) {
        t.base = QStringLiteral("varchar");
        t.length = n;
        return t;
    } else if (name == QLatin1String("CHAR")) {
        t.base = QStringLiteral("char");
        t.length = n;
        return t;
    } else if (name == QLatin1String("TEXT"))
        t.base = QStringLiteral("varchar");
    else if (name == QLatin1String("BLOB"))
        t.base = QStringLiteral("image");
    else if (name == QLatin1String("DATETIME"))
        t.base = QStringLiteral("datetime");
    else
        t.base = name.toLower();
    t.precision = precision_of(t.base);
    return t;
}

}  // namespace

column_type_info type_info_of_declared(const QString& d) {
    column_type_info t;
    static const QRegularExpression re(QStringLiteral("^([a-z]+)(?:\\((\\d+|max)(?:,(\\d+))?\\))?$"));
    const auto m = re.match(d);
    if (!m.hasMatch()) return t;
    t.base = m.captured(1);
    if (t.base == QLatin1String("nvarchar")) t.base = QStringLiteral("varchar");
    if (t.base == QLatin1String("money")) {
        t.precision = 19;
        return t;
    }
    if (t.base == QLatin1String("numeric")) {
        t.precision = m.captured(2).toInt();
        return t;
    }
    if (t.base == QLatin1String("varchar") || t.base == QLatin1String("char")) {
        t.length = m.captured(2) == QLatin1String("max") ? -1 : m.captured(2).toInt();
        return t;
    }
    t.precision = precision_of(t.base);
    return t;
}

void catalogue_snapshot::read(db::connection& c) {
    c_ = &c;
    relations_ = c.sql().relations(c);
    indexes_ = c.sql().indexes(c);
    columns_.clear();
    columns_read_.clear();
    all_columns_ = false;
    types_.clear();
    types_read_.clear();
    all_types_ = false;
    server_collation_.reset();
}

bool catalogue_snapshot::text_in_server_collation() {
    if (!server_collation_) {
        server_collation_ =
            c_ && c_->kind() == db::backend::postgres &&
            c_->scalar(QStringLiteral(
                           "SELECT EXISTS (SELECT 1 FROM pg_attribute a JOIN pg_class r ON r.oid = a.attrelid "
                           "JOIN pg_namespace n ON n.oid = r.relnamespace "
                           "WHERE n.nspname = current_schema() AND r.relkind IN ('r', 'p') AND a.attnum > 0 "
                           "AND NOT a.attisdropped AND a.attcollation <> 0 AND a.attcollation <> "
                           "(SELECT k.oid FROM pg_collation k WHERE k.collname = 'C' "
                           "AND k.collnamespace = 'pg_catalog'::regnamespace))"))
                .toBool();
    }
    return *server_collation_;
}

void catalogue_snapshot::load_columns(const QString& t) {
    if (all_columns_ || columns_read_.contains(t) || !c_) return;
    if (c_->kind() == db::backend::postgres) {
        columns_.unite(c_->sql().all_columns(*c_));
        all_columns_ = true;
        return;
    }
    for (const QString& col : c_->sql().columns(*c_, t)) columns_.insert(t + QLatin1Char('.') + col);
    columns_read_.insert(t);
}

bool catalogue_snapshot::has_column(const QString& table, const QString& column) {
    const QString t = table.toLower();
    if (!relations_.contains(t)) return false;
    load_columns(t);
    return columns_.contains(t + QLatin1Char('.') + column.toLower());
}

void catalogue_snapshot::add_table(const QString& table, const QStringList& columns) {
    const QString t = table.toLower();
    relations_.insert(t);
    columns_read_.insert(t);
    for (const QString& col : columns) columns_.insert(t + QLatin1Char('.') + col.toLower());
}

void catalogue_snapshot::drop_table(const QString& table) {
    const QString t = table.toLower();
    relations_.remove(t);
    columns_read_.remove(t);
    const QString prefix = t + QLatin1Char('.');
    for (auto it = columns_.begin(); it != columns_.end();) {
        if (it->startsWith(prefix))
            it = columns_.erase(it);
        else
            ++it;
    }
    for (auto it = types_.begin(); it != types_.end();) {
        if (it.key().startsWith(prefix))
            it = types_.erase(it);
        else
            ++it;
    }
    types_read_.remove(t);
    const QString ix_prefix = t + QStringLiteral("__");
    for (auto it = indexes_.begin(); it != indexes_.end();) {
        if (it->startsWith(ix_prefix))
            it = indexes_.erase(it);
        else
            ++it;
    }
}

void catalogue_snapshot::load_types(const QString& t) {
    if (all_types_ || types_read_.contains(t) || !c_) return;
    if (c_->kind() == db::backend::postgres) {
        QSqlQuery q =
            c_->exec(QStringLiteral("SELECT lower(table_name), lower(column_name), data_type, "
                                    "character_maximum_length, numeric_precision, numeric_scale "
                                    "FROM information_schema.columns WHERE table_schema = current_schema()"));
        while (q.next()) {
            const QString key = q.value(0).toString() + QLatin1Char('.') + q.value(1).toString();
            if (types_.contains(key)) continue;  // changed by this pass already
            const QString dt = q.value(2).toString();
            column_type_info info;
            if (dt == QLatin1String("smallint"))
                info.base = QStringLiteral("tinyint");
            else if (dt == QLatin1String("integer"))
                info.base = QStringLiteral("int");
            else if (dt == QLatin1String("bigint"))
                info.base = QStringLiteral("bigint");
            else if (dt == QLatin1String("numeric"))
                info.base = QStringLiteral("numeric");
            else if (dt == QLatin1String("character varying") || dt == QLatin1String("text"))
                info.base = QStringLiteral("varchar");
            else if (dt == QLatin1String("character"))
                info.base = QStringLiteral("char");
            else if (dt == QLatin1String("bytea"))
                info.base = QStringLiteral("image");
            else if (dt.startsWith(QLatin1String("timestamp")))
                info.base = QStringLiteral("datetime");
            else
                info.base = dt;
            if (info.base == QLatin1String("varchar") || info.base == QLatin1String("char"))
                info.length = q.value(3).isNull() ? -1 : q.value(3).toInt();
            else if (info.base == QLatin1String("numeric")) {
                info.precision = q.value(4).isNull() ? 18 : q.value(4).toInt();
                if (info.precision == 19 && q.value(5).toInt() == 4) info.base = QStringLiteral("money");
            } else
                info.precision = precision_of(info.base);
            types_.insert(key, info);
        }
        all_types_ = true;
        return;
    }
    QSqlQuery q = c_->exec(QStringLiteral("SELECT lower(name), type FROM pragma_table_info(?)"), {t});
    while (q.next()) {
        const QString key = t + QLatin1Char('.') + q.value(0).toString();
        if (!types_.contains(key)) types_.insert(key, type_info_of_sqlite(q.value(1).toString()));
    }
    types_read_.insert(t);
}

column_type_info catalogue_snapshot::column_type(const QString& table, const QString& column) {
    const QString t = table.toLower();
    if (!has_column(t, column)) return {};
    load_types(t);
    return types_.value(t + QLatin1Char('.') + column.toLower());
}

void catalogue_snapshot::set_column_type(const QString& table, const QString& column, const column_type_info& info) {
    types_.insert(table.toLower() + QLatin1Char('.') + column.toLower(), info);
}

void catalogue_snapshot::forget(const QString& table) {
    const QString t = table.toLower();
    relations_.insert(t);
    columns_read_.remove(t);
    types_read_.remove(t);
    all_columns_ = false;
    all_types_ = false;
}

void catalogue_snapshot::drop_column(const QString& table, const QString& column) {
    const QString key = table.toLower() + QLatin1Char('.') + column.toLower();
    columns_.remove(key);
    types_.remove(key);
}

void catalogue_snapshot::add_column(const QString& table, const QString& column) {
    columns_.insert(table.toLower() + QLatin1Char('.') + column.toLower());
}

}  // namespace schema
