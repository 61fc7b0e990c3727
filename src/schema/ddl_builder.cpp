#include "schema/ddl_builder.h"

#include <QRegularExpression>

#include "platform/db/dialect.h"

namespace schema {

namespace {

struct numeric_spec {
    int precision = 18;
    int scale = 0;
};

numeric_spec numeric_of(const QString& declared) {
    if (declared == QLatin1String("money")) return {19, 4};
    static const QRegularExpression re(QStringLiteral("^numeric\\((\\d+)(?:,(\\d+))?\\)$"));
    const auto m = re.match(declared);
    numeric_spec s;
    if (m.hasMatch()) {
        s.precision = m.captured(1).toInt();
        s.scale = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    }
    return s;
}

// The largest precision whose every value survives SQLite's NUMERIC affinity: text that looks
// like a number is stored as an integer or, with a fraction, as a binary REAL that keeps 15
// significant digits. Up to 15 digits a value reads back exactly as it was written.
constexpr int sqlite_exact_digits = 15;

QString text_literal(const QString& s) {
    QString v = s;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// The text a literal stands for ('' → empty, space(4) → four blanks), or the number as written.
QString literal_value(const QString& literal, bool* is_text) {
    static const QRegularExpression space_re(QStringLiteral("^space\\((\\d+)\\)$"));
    *is_text = true;
    if (literal.startsWith(QLatin1Char('\''))) {
        QString v = literal.mid(1, literal.size() - 2);
        v.replace(QStringLiteral("''"), QStringLiteral("'"));
        return v;
    }
    if (auto m = space_re.match(literal); m.hasMatch()) return QString(m.captured(1).toInt(), QLatin1Char(' '));
    *is_text = false;
    return literal;
}

}  // namespace

bool ddl_builder::is_number_type(const QString& t) {
    return t == QLatin1String("tinyint") || t == QLatin1String("int") || t == QLatin1String("bigint") ||
           t == QLatin1String("money") || t.startsWith(QLatin1String("numeric"));
}

QString ddl_builder::column_type(const QString& t) const {
    const bool pg = d_.kind() == db::backend::postgres;
    if (t == QLatin1String("tinyint")) return pg ? QStringLiteral("SMALLINT") : QStringLiteral("TINYINT");
    if (t == QLatin1String("int")) return QStringLiteral("INTEGER");
    if (t == QLatin1String("bigint")) return QStringLiteral("BIGINT");
    if (t == QLatin1String("image")) return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    if (t == QLatin1String("datetime")) return pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
    if (t == QLatin1String("money") || t.startsWith(QLatin1String("numeric"))) {
        const numeric_spec s = numeric_of(t);
        const QString ps = s.scale > 0 || t == QLatin1String("money")
                               ? QStringLiteral("(%1,%2)").arg(s.precision).arg(s.scale)
                               : QStringLiteral("(%1)").arg(s.precision);
        if (pg) return QStringLiteral("NUMERIC") + ps;
        // SQLite. Amounts must read back exactly as they were written. NUMERIC affinity keeps
        // integers exactly and a fractional value to 15 significant digits (a binary REAL), so
        // types of up to 15 digits keep it: every value they admit survives, and comparisons,
        // sorting and sums in SQL stay numeric. Wider types (money with its 19 digits, 20,6 and
        // wider rates) would lose digits there: 12345678901234.5678 would come back as
        // 12345678901234.6. They are stored as decimal text instead (the declared type contains
        // TEXT, which gives the column text affinity), so every digit is kept; SQL that compares
        // or sums such a column on SQLite casts it to a number first.
        if (s.precision <= sqlite_exact_digits) return QStringLiteral("NUMERIC") + ps;
        return QStringLiteral("DECIMAL_TEXT") + ps;
    }
    static const QRegularExpression text_re(QStringLiteral("^(n?varchar|char)\\((\\d+|max)\\)$"));
    const auto m = text_re.match(t);
    if (m.hasMatch()) {
        if (m.captured(2) == QLatin1String("max")) return QStringLiteral("TEXT");
        if (m.captured(1) == QLatin1String("char")) return QStringLiteral("CHAR(%1)").arg(m.captured(2));
        return QStringLiteral("VARCHAR(%1)").arg(m.captured(2));
    }
    return t.toUpper();
}

QString ddl_builder::stored_type(const QString& declared) const {
    const QString t = column_type(declared);
    if (d_.kind() != db::backend::postgres || server_collation_) return t;
    const bool text = t == QLatin1String("TEXT") || t.startsWith(QLatin1String("CHAR(")) ||
                      t.startsWith(QLatin1String("VARCHAR("));
    return text ? t + QStringLiteral(" COLLATE \"C\"") : t;
}

QString ddl_builder::default_sql(const column_decl& c) const {
    if (!c.value) return {};
    return default_sql(c.type, *c.value);
}

QString ddl_builder::default_sql(const QString& type, const QString& literal) const {
    bool is_text = false;
    const QString v = literal_value(literal, &is_text);
    const bool pg = d_.kind() == db::backend::postgres;
    if (type == QLatin1String("image")) {
        // An empty picture; text would not fit a binary column on the server.
        return pg ? QStringLiteral("''::bytea") : QStringLiteral("X''");
    }
    if (is_number_type(type)) {
        // A text default on a number column stores the number the text converts to ('' is 0).
        QString num = v.trimmed();
        if (num.isEmpty()) num = QStringLiteral("0");
        if (column_type(type).startsWith(QLatin1String("DECIMAL_TEXT"))) return text_literal(num);
        return num;
    }
    // A number default on a text column is stored as its text.
    return text_literal(v);
}

QString ddl_builder::column_definition(const column_decl& c) const {
    QString s = d_.quote(c.name) + QLatin1Char(' ') + stored_type(c.type);
    const QString def = default_sql(c);
    if (!def.isEmpty()) s += QStringLiteral(" DEFAULT ") + def;
    if (c.not_null) s += QStringLiteral(" NOT NULL");
    return s;
}

QString ddl_builder::create_table(const table_decl& t) const {
    return create_table(t, t.name);
}

QString ddl_builder::create_table(const table_decl& t, const QString& as_name) const {
    QStringList cols;
    cols.reserve(int(t.columns.size()));
    for (const column_decl& c : t.columns) cols << column_definition(c);
    QString sql = QStringLiteral("CREATE TABLE %1 (%2)").arg(d_.quote(as_name), cols.join(QStringLiteral(", ")));
    if (t.fill_percent > 0 && d_.kind() == db::backend::postgres)
        sql += QStringLiteral(" WITH (fillfactor = %1)").arg(t.fill_percent);
    return sql;
}

QString ddl_builder::index_name(const QString& table, const QString& index) {
    return table.toLower() + QStringLiteral("__") + index.toLower();
}

QStringList ddl_builder::create_indexes(const table_decl& t) const {
    QStringList out;
    for (const index_decl& ix : t.indexes)
        out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                   .arg(d_.quote(index_name(t.name, ix.name)), d_.quote(t.name), d_.quote_list(ix.columns));
    return out;
}

QString ddl_builder::add_column(const QString& table, const column_decl& c) const {
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(d_.quote(table), column_definition(c));
}

QString ddl_builder::seed_insert(const table_decl& t) const {
    if (t.seed.empty()) return {};
    QStringList cols, vals;
    for (const auto& [col, lit] : t.seed) {
        cols << d_.quote(col);
        const column_decl* c = t.column(col);
        vals << default_sql(c ? c->type : QStringLiteral("varchar(max)"), lit);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(d_.quote(t.name), cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
}

}  // namespace schema
