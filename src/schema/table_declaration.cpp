/*
 * Turns declaration text into table_decl values and stops at the first malformed line with a
 * declaration_error that begins with source and line number. parse_tables walks the text once,
 * hands column lines to parse_column, and checks references that may point forward only after the
 * last line. step_tables loads all four step files on first use and keeps them for the life of the
 * process, so the references it returns stay valid. The lookups at the end read declared sizes out
 * of that cache.
 */
#include "schema/table_declaration.h"

#include <QFile>
#include <QRegularExpression>
#include <array>
#include <mutex>

// The declaration files live in this library's resources; a static library must register them.
static void init_schema_resources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside schema.
    Q_INIT_RESOURCE(schema_tables);
}

namespace schema {

// Only the argument is lowered here; stored names are already lower case from parse_column. The
// pointer goes into columns and is invalid once that vector grows.
const column_decl* table_decl::column(const QString& n) const {
    const QString lower = n.toLower();
    for (const column_decl& c : columns)
        if (c.name == lower) return &c;
    return nullptr;
}

namespace {

[[noreturn]] void fail(const QString& where, const QString& what) {
    throw declaration_error((where + QStringLiteral(": ") + what).toStdString());
}

// Callers lower the name first, so Code passes as code, while 2code and my-code are refused.
bool valid_name(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    return re.match(s).hasMatch();
}

bool valid_type(const QString& t) {
    static const QRegularExpression re(
        QStringLiteral("^(tinyint|int|bigint|money|image|datetime|numeric\\(\\d+(,\\d+)?\\)|char\\(\\d+\\)|n?varchar\\("
                       "(\\d+|max)\\))$"));
    return re.match(t).hasMatch();
}

// A quote inside a text must be doubled: 'it''s' passes, 'it's' does not. Bare words and function
// calls other than space(n) are refused.
bool valid_literal(const QString& v) {
    static const QRegularExpression re(QStringLiteral("^('([^']|'')*'|-?\\d+(\\.\\d+)?|space\\(\\d+\\))$"));
    return re.match(v).hasMatch();
}

}  // namespace

column_decl parse_column(const QString& raw, const QString& where) {
    // The type is one run without blanks, so numeric(15, 2) is a bad column line and numeric(15,2)
    // is not. The null and default keywords match in lower case only, unlike names and types.
    static const QRegularExpression re(QStringLiteral("^(\\S+)\\s+(\\S+)\\s+(null|not null)(?:\\s+default\\s+(.+))?$"));
    const auto m = re.match(raw.trimmed());
    if (!m.hasMatch()) fail(where, QStringLiteral("bad column line"));
    column_decl c;
    c.name = m.captured(1).toLower();
    c.type = m.captured(2).toLower();
    c.not_null = m.captured(3) == QLatin1String("not null");
    // Without a default clause value stays unset, which is different from a declared default of
    // ''. The literal keeps its case.
    if (m.hasCaptured(4) && !m.captured(4).isEmpty()) c.value = m.captured(4).trimmed();
    if (!valid_name(c.name)) fail(where, QStringLiteral("bad column name ") + c.name);
    if (!valid_type(c.type)) fail(where, QStringLiteral("unknown type ") + c.type);
    if (c.value && !valid_literal(*c.value)) fail(where, QStringLiteral("bad default ") + *c.value);
    return c;
}

std::vector<table_decl> parse_tables(const QString& text, const QString& source) {
    std::vector<table_decl> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression index_re(QStringLiteral("^index\\s+(\\S+)\\s+\\(([^)]*)\\)$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString where = QStringLiteral("%1:%2").arg(source).arg(i + 1);
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1String("table "))) {
            table_decl t;
            t.name = line.mid(6).trimmed().toLower();
            t.source = source;
            t.line = i + 1;
            if (!valid_name(t.name)) fail(where, QStringLiteral("bad table name"));
            for (const table_decl& seen : out)
                if (seen.name == t.name) fail(where, QStringLiteral("table declared twice: ") + t.name);
            out.push_back(std::move(t));
            continue;
        }
        if (out.empty()) fail(where, QStringLiteral("line outside a table"));
        // The last table in out is the open one, and lines belong to it until the next table line.
        // The reference holds because nothing is added to out in the rest of this pass.
        table_decl& t = out.back();
        if (auto m = index_re.match(line); m.hasMatch()) {
            index_decl ix;
            ix.name = m.captured(1).toLower();
            for (const QString& c : m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString col = c.trimmed().toLower();
                // The column must already be declared, so indexes come after the columns they use;
                // the column branch refuses a column that follows an index.
                if (!t.column(col)) fail(where, QStringLiteral("index on an undeclared column ") + col);
                ix.columns << col;
            }
            // Empty parts were skipped above, so both () and (,) end here.
            if (ix.columns.isEmpty()) fail(where, QStringLiteral("index without columns"));
            for (const index_decl& seen : t.indexes)
                if (seen.name == ix.name) fail(where, QStringLiteral("index declared twice: ") + ix.name);
            t.indexes.push_back(std::move(ix));
        } else if (line.startsWith(QLatin1String("drop_when_column "))) {
            // Not checked against the declared columns, since it names a column of an outdated
            // layout.
            t.drop_when_column = line.mid(17).trimmed().toLower();
        } else if (line.startsWith(QLatin1String("rebuild_when_missing "))) {
            t.rebuild_when_missing = line.mid(21).trimmed().toLower();
        } else if (line.startsWith(QLatin1String("add_when_missing "))) {
            // The check after the loop compares only the name with the declared columns; type and
            // default have to be kept in step by hand.
            t.add_when_missing = parse_column(line.mid(17), where);
        } else if (line.startsWith(QLatin1String("fill_percent "))) {
            bool ok = false;
            t.fill_percent = line.mid(13).trimmed().toInt(&ok);
            // 10 and 100 pass; 9, 101 and 80% fail. A written 0 is refused too, so 0 in the field
            // means the line was absent.
            if (!ok || t.fill_percent < 10 || t.fill_percent > 100) fail(where, QStringLiteral("bad fill_percent"));
        } else if (line.startsWith(QLatin1String("seed "))) {
            // Commas split before quotes are considered, so a seed text cannot hold one:
            // name='a,b' is cut to name='a and refused. Only the first = separates, so note='a=b'
            // works.
            for (const QString& part : line.mid(5).split(QLatin1Char(','))) {
                const int eq = part.indexOf(QLatin1Char('='));
                if (eq < 0) fail(where, QStringLiteral("bad seed"));
                const QString col = part.left(eq).trimmed().toLower();
                const QString val = part.mid(eq + 1).trimmed();
                if (!valid_literal(val)) fail(where, QStringLiteral("bad seed value"));
                t.seed.emplace_back(col, val);
            }
        } else {
            // Whatever no keyword claimed must be a column, so a misspelt directive or an index
            // line without parentheses is reported as a bad column line.
            column_decl c = parse_column(line, where);
            if (t.column(c.name)) fail(where, QStringLiteral("column declared twice: ") + c.name);
            if (!t.indexes.empty()) fail(where, QStringLiteral("column after the indexes"));
            t.columns.push_back(std::move(c));
        }
    }
    // Seeds and the two missing-column directives may stand above the columns they name, so they
    // are checked once everything is read. Errors here give the line of the table, not of the
    // directive.
    for (const table_decl& t : out) {
        const QString where = QStringLiteral("%1:%2").arg(t.source).arg(t.line);
        if (t.columns.empty()) fail(where, QStringLiteral("table without columns"));
        for (const auto& [col, val] : t.seed)
            if (!t.column(col)) fail(where, QStringLiteral("seed of an undeclared column ") + col);
        if (!t.rebuild_when_missing.isEmpty() && !t.column(t.rebuild_when_missing))
            fail(where, QStringLiteral("rebuild column not declared"));
        if (t.add_when_missing && !t.column(t.add_when_missing->name))
            fail(where, QStringLiteral("added column not declared"));
    }
    return out;
}

std::vector<table_decl> load_declarations(const QString& file_name) {
    static std::once_flag once;
    // This flag must stay separate from the one in step_tables, which calls this function while
    // its own call_once is still running.
    std::call_once(once, init_schema_resources);
    QFile f(QStringLiteral(":/schema/tables/") + file_name);
    if (!f.open(QIODevice::ReadOnly)) throw declaration_error(("missing schema resource " + file_name).toStdString());
    return parse_tables(QString::fromUtf8(f.readAll()), file_name);
}

const std::vector<table_decl>& step_tables(int step) {
    static std::array<std::vector<table_decl>, 4> cache;
    static std::once_flag once;
    // One bad file makes the call fail for every step. When loading throws, the flag stays unset
    // and the next call loads again. Step 3 is kept in cache[2].
    std::call_once(once, [] {
        for (int s = 1; s <= 4; ++s) cache[s - 1] = load_declarations(QStringLiteral("step%1.tables").arg(s));
    });
    if (step < 1 || step > 4) throw declaration_error("no such create step");
    return cache[step - 1];
}

namespace {

// The declared type of `table`.`column`; empty when either is not declared.
QString declared_type(const QString& table, const QString& column) {
    // Steps are searched in order, and the first table with the name settles the answer, even when
    // it lacks the column.
    for (int s = 1; s <= 4; ++s)
        for (const table_decl& t : step_tables(s)) {
            if (t.name.compare(table, Qt::CaseInsensitive) != 0) continue;
            const column_decl* c = t.column(column.toLower());
            return c ? c->type.trimmed() : QString();
        }
    return {};
}

}  // namespace

// nvarchar(50) gives 50; varchar(max) has no digits to match and gives 0, so 0 means no known
// length, not an empty column.
int declared_text_length(const QString& table, const QString& column) {
    static const QRegularExpression sized(QStringLiteral("^n?(?:var)?char\\((\\d+)\\)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = sized.match(declared_type(table, column));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// money and int give {0, 0} although they hold numbers, because only a written precision can be
// read.
std::pair<int, int> declared_number_digits(const QString& table, const QString& column) {
    static const QRegularExpression sized(QStringLiteral("^(?:numeric|decimal)\\((\\d+)(?:,\\s*(\\d+))?\\)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = sized.match(declared_type(table, column));
    if (!m.hasMatch()) return {0, 0};
    return {m.captured(1).toInt(), m.captured(2).isEmpty() ? 0 : m.captured(2).toInt()};
}

}  // namespace schema
