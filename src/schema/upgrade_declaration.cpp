/*
 * Turns line-based upgrade text into guarded groups of operations and hands out these groups and
 * the declared tables from per-process caches. The parser walks the text once: a group or fix line
 * opens an entry, and the lines after it become operations of the entry opened last. Rules that
 * need a complete entry are checked in a second pass. Malformed text throws a declaration_error
 * with source and line, so a caller gets the whole list or nothing.
 */
#include "schema/upgrade_declaration.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <map>
#include <mutex>

namespace schema {

namespace {

// It throws and does not return, so the parser's checks need no else branch. The message reads
// like "upgrade1.upgrades:12: bad rename".
[[noreturn]] void fail(const QString& where, const QString& what) {
    throw declaration_error((where + QStringLiteral(": ") + what).toStdString());
}

// "table.col" or "col" (the group's table).
std::pair<QString, QString> split_target(const QString& s, const QString& group_table) {
    // The first dot splits, so "Kala.Price" gives kala and price, while "Price" gives the group's
    // table and price. The group's table is passed on as it is, since the parser has already put
    // it in lower case.
    const int dot = s.indexOf(QLatin1Char('.'));
    if (dot < 0) return {group_table, s.toLower()};
    return {s.left(dot).toLower(), s.mid(dot + 1).toLower()};
}

upgrade_guard parse_guard(const QString& text, const QString& where) {
    upgrade_guard g;
    const QStringList w = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Without a guard text the kind stays first_missing; parse_upgrades changes that to always for
    // a fix.
    if (w.isEmpty()) return g;
    if (w.size() == 1 && w[0] == QLatin1String("always")) {
        g.k = upgrade_guard::kind::always;
        return g;
    }
    // This must be tested before the column guards, or "table missing" would be read as a missing
    // column called table.
    if (w.size() == 2 && w[0] == QLatin1String("table") && w[1] == QLatin1String("missing")) {
        g.k = upgrade_guard::kind::table_missing;
        return g;
    }
    // The keyword and the number of words decide together: "price numeric_precision 10-18" gives
    // column price and value "10-18". A type list is one word, so "type int,bigint" is accepted
    // and "type int, bigint" fails as a bad guard.
    g.column = w[0].toLower();
    if (w.size() == 2 && w[1] == QLatin1String("missing"))
        g.k = upgrade_guard::kind::missing;
    else if (w.size() == 2 && w[1] == QLatin1String("present"))
        g.k = upgrade_guard::kind::present;
    else if (w.size() == 3 && w[1] == QLatin1String("type"))
        g.k = upgrade_guard::kind::type;
    else if (w.size() == 3 && w[1] == QLatin1String("type_not"))
        g.k = upgrade_guard::kind::type_not;
    else if (w.size() == 3 && w[1] == QLatin1String("numeric_precision"))
        g.k = upgrade_guard::kind::numeric_precision;
    else if (w.size() == 3 && w[1] == QLatin1String("length"))
        g.k = upgrade_guard::kind::length;
    else if (w.size() == 3 && w[1] == QLatin1String("length_not"))
        g.k = upgrade_guard::kind::length_not;
    else if (w.size() == 3 && w[1] == QLatin1String("precision"))
        g.k = upgrade_guard::kind::precision;
    else
        fail(where, QStringLiteral("bad guard: ") + text);
    // The value stays text; a list or range is not taken apart here.
    if (w.size() == 3) g.value = w[2].toLower();
    return g;
}

}  // namespace

std::vector<upgrade_group> parse_upgrades(const QString& text, const QString& source) {
    std::vector<upgrade_group> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression group_re(QStringLiteral("^group\\s+(\\S+)(?:\\s+when\\s+(.+))?$"));
    // The options are accepted in this order only. A line with each_pass before per_company does
    // not match, falls through to the operations and is refused there.
    static const QRegularExpression fix_re(
        QStringLiteral("^fix\\s+(\\S+)(\\s+per_company)?(\\s+each_pass)?(?:\\s+(postgres|sqlite))?(?:\\s+on\\s+(\\S+))?(?:\\s+when\\s+(.+))?$"));
    static const QRegularExpression index_re(QStringLiteral("^(?:create_index|unique)\\s+(\\S+)\\s+\\(([^)]*)\\)$"));
    for (int i = 0; i < lines.size(); ++i) {
        // Lines are counted from one in messages, while i starts at zero.
        const QString where = QStringLiteral("%1:%2").arg(source).arg(i + 1);
        QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // A trailing comment after two blanks and a hash (row labels).
        if (!line.startsWith(QLatin1String("sql "))) {
            // A statement is exempt from this cut because two blanks and a hash may stand inside
            // one of its literals.
            const int hash = line.indexOf(QStringLiteral("  #"));
            if (hash >= 0) line = line.left(hash).trimmed();
        }
        if (auto m = group_re.match(line); m.hasMatch()) {
            upgrade_group g;
            g.table = m.captured(1).toLower();
            g.guard = parse_guard(m.captured(2), where);
            g.source = source;
            g.line = i + 1;
            out.push_back(std::move(g));
            continue;
        }
        if (auto m = fix_re.match(line); m.hasMatch()) {
            upgrade_group g;
            // The fix name keeps its letter case, unlike the table and column names.
            g.fix_name = m.captured(1);
            g.per_company = !m.captured(2).isEmpty();
            g.each_pass = !m.captured(3).isEmpty();
            // With no dialect word the capture is empty and both flags stay false, which leaves
            // the fix open to both databases.
            g.postgres_only = m.captured(4) == QLatin1String("postgres");
            g.sqlite_only = m.captured(4) == QLatin1String("sqlite");
            g.table = m.captured(5).toLower();
            g.guard = parse_guard(m.captured(6), where);
            if (m.captured(6).isEmpty()) g.guard.k = upgrade_guard::kind::always;
            g.source = source;
            g.line = i + 1;
            out.push_back(std::move(g));
            continue;
        }
        if (out.empty()) fail(where, QStringLiteral("operation outside a group"));
        // The reference serves this line only, since a later push_back into out may move the
        // groups.
        upgrade_group& g = out.back();
        upgrade_op op;
        const int sp = line.indexOf(QLatin1Char(' '));
        const QString verb = sp < 0 ? line : line.left(sp);
        const QString rest = sp < 0 ? QString() : line.mid(sp + 1).trimmed();
        if (verb == QLatin1String("add") || verb == QLatin1String("alter")) {
            op.k = verb == QLatin1String("add") ? upgrade_op::kind::add : upgrade_op::kind::alter;
            const int s2 = rest.indexOf(QLatin1Char(' '));
            if (s2 < 0) fail(where, QStringLiteral("bad column"));
            // The target ends at the first blank. From "Kala.Price numeric(18,2) null" come the
            // table kala and the column text "price numeric(18,2) null"; mid(s2) keeps the blank
            // that parts name and type.
            auto [t, c] = split_target(rest.left(s2), g.table);
            op.table = t;
            QString column = c + rest.mid(s2);
            static const QLatin1String no_default(" no default");
            // The suffix is cut off before parse_column sees the text and is remembered as a flag
            // instead. It is recognised for alter alone.
            if (op.k == upgrade_op::kind::alter && column.endsWith(no_default)) {
                op.drop_default = true;
                column.chop(no_default.size());
            }
            op.column = parse_column(column, where);
        } else if (verb == QLatin1String("drop")) {
            op.k = upgrade_op::kind::drop;
            std::tie(op.table, op.name) = split_target(rest, g.table);
        } else if (verb == QLatin1String("rename")) {
            op.k = upgrade_op::kind::rename;
            const QStringList w = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (w.size() != 2) fail(where, QStringLiteral("bad rename"));
            std::tie(op.table, op.name) = split_target(w[0], g.table);
            // The new name is not split at a dot, because a rename stays inside its table.
            op.new_name = w[1].toLower();
        } else if (verb == QLatin1String("create")) {
            op.k = upgrade_op::kind::create;
            op.table = rest.toLower();
        } else if (verb == QLatin1String("replace")) {
            op.k = upgrade_op::kind::replace;
            op.table = rest.toLower();
        } else if (verb == QLatin1String("copy")) {
            op.k = upgrade_op::kind::copy;
            const QStringList w = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (w.size() != 3 || w[1] != QLatin1String("from")) fail(where, QStringLiteral("bad copy"));
            // The target comes first: "copy new_t from old_t" stores new_t as the table and old_t
            // as the name.
            op.table = w[0].toLower();
            op.name = w[2].toLower();
        } else if (verb == QLatin1String("drop_index")) {
            op.k = upgrade_op::kind::drop_index;
            std::tie(op.table, op.name) = split_target(rest, g.table);
        } else if (verb == QLatin1String("create_index") || verb == QLatin1String("unique")) {
            op.k = verb == QLatin1String("unique") ? upgrade_op::kind::unique : upgrade_op::kind::create_index;
            // The whole line is matched, not just the rest: "unique kala.ix_kala (code, company)"
            // gives table kala, index ix_kala and the columns code and company.
            const auto m = index_re.match(line);
            if (!m.hasMatch()) fail(where, QStringLiteral("bad index"));
            std::tie(op.table, op.name) = split_target(m.captured(1), g.table);
            for (const QString& c : m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
                op.columns << c.trimmed().toLower();
        } else if (verb == QLatin1String("sql")) {
            op.k = upgrade_op::kind::sql;
            // The statement keeps its letter case, and its placeholders are left unfilled.
            op.text = rest;
        } else {
            fail(where, QStringLiteral("unknown operation ") + verb);
        }
        g.ops.push_back(std::move(op));
    }
    // Whether a group has operations, and which is first, is known only once all lines are read.
    for (const upgrade_group& g : out) {
        const QString where = QStringLiteral("%1:%2").arg(g.source).arg(g.line);
        if (g.ops.empty()) fail(where, QStringLiteral("group without operations"));
        // The default guard asks whether the first added column is missing, so that first
        // operation has to be an add. A fix is exempt, its absent guard having become always.
        if (g.guard.k == upgrade_guard::kind::first_missing && g.fix_name.isEmpty() &&
            g.ops.front().k != upgrade_op::kind::add)
            fail(where, QStringLiteral("group without a guard must begin with an added column"));
        if (!g.fix_name.isEmpty() && g.guard.k != upgrade_guard::kind::always && g.table.isEmpty())
            fail(where, QStringLiteral("guarded fix needs its table (fix NAME on TABLE when ...)"));
    }
    return out;
}

// The lock is held through reading and parsing, so a second caller waits and then finds the
// finished list. References into a std::map survive later insertions, which keeps the returned one
// valid. A failed read or parse stores nothing, and the next call tries again.
const std::vector<upgrade_group>& upgrade_groups(int step) {
    static std::map<int, std::vector<upgrade_group>> cache;
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    auto it = cache.find(step);
    if (it != cache.end()) return it->second;
    // Steps 5, 6 and 7 read upgrade1, upgrade2 and upgrade3; step 8 has a file of its own.
    const QString file =
        step == 8 ? QStringLiteral("upgrade_login.upgrades") : QStringLiteral("upgrade%1.upgrades").arg(step - 4);
    load_declarations(QStringLiteral("step1.tables"));  // registers the resources
    QFile f(QStringLiteral(":/schema/tables/") + file);
    if (!f.open(QIODevice::ReadOnly)) throw declaration_error(("missing schema resource " + file).toStdString());
    return cache[step] = parse_upgrades(QString::fromUtf8(f.readAll()), file);
}

// The search order settles which shape wins when a table is declared twice: normally creation
// steps 1 to 4 come before the login and internal tables, and login_shape puts the latter first.
// An unknown name gives null.
const table_decl* find_declared_table(const QString& name, bool login_shape) {
    static std::vector<table_decl> extra;
    static std::once_flag once;
    // The list is filled once and not changed afterwards, so pointers into it stay valid. If a
    // load throws, call_once leaves the flag unset and the next call loads again.
    std::call_once(once, [] {
        extra = load_declarations(QStringLiteral("step8.tables"));
        for (table_decl& t : load_declarations(QStringLiteral("internal.tables"))) extra.push_back(std::move(t));
    });
    const QString n = name.toLower();
    if (login_shape)
        for (const table_decl& t : extra)
            if (t.name == n) return &t;
    for (int s = 1; s <= 4; ++s)
        for (const table_decl& t : step_tables(s))
            if (t.name == n) return &t;
    for (const table_decl& t : extra)
        if (t.name == n) return &t;
    return nullptr;
}

}  // namespace schema
