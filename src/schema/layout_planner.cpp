/*
 * Works out in memory how tables that do not exist yet will look after the upgrade steps. plan()
 * collects the absent tables from steps 1 to 4, then walks the groups of steps 5 to 8; a group
 * must pass applies() and guard_holds() before apply() edits the declarations in tables_. The
 * order of the walk matters, since a guard is judged against the layout that earlier groups left.
 * planned() and folded() only read the result, so plan() has to run first.
 */
#include "schema/layout_planner.h"

#include "schema/catalogue_snapshot.h"
#include "schema/ddl_builder.h"

namespace schema {

// A table with seed rows is left out: it would not be empty, so a group's data statements could
// change rows in it. A repeated call starts afresh.
void layout_planner::plan(const QSet<QString>& absent) {
    tables_.clear();
    folded_.clear();
    for (int s = 1; s <= 4; ++s)
        for (const table_decl& t : step_tables(s))
            if (absent.contains(t.name) && t.seed.empty()) tables_.insert(t.name, t);
    if (tables_.isEmpty()) return;
    for (int step = 5; step <= 8; ++step)
        for (const upgrade_group& g : upgrade_groups(step)) {
            // Copies are noted before the group is tested, although applies() refuses a group that
            // holds one. The source's layout is taken as it stands now, with the earlier groups
            // folded in.
            for (const upgrade_op& op : g.ops)
                if (op.k == upgrade_op::kind::copy && tables_.contains(op.name) && absent.contains(op.table) &&
                    !tables_.contains(op.table)) {
                    // The copy is made for real when its group runs; the groups after it that
                    // touch only planned tables fold into its layout as well.
                    table_decl copy;
                    copy.name = op.table;
                    // Only the columns are carried over, without their defaults; the copy starts
                    // with no index.
                    copy.columns = tables_[op.name].columns;
                    for (column_decl& c : copy.columns) c.value.reset();
                    tables_.insert(op.table, copy);
                }
            if (applies(g) && guard_holds(g)) {
                apply(g);
                // The address is the key, so folded() must be asked with the very group object
                // walked here.
                folded_.insert(&g);
            }
        }
}

const table_decl* layout_planner::planned(const QString& table) const {
    auto it = tables_.constFind(table.toLower());
    return it == tables_.constEnd() ? nullptr : &it.value();
}

// A group can be folded in when it is no data correction and every table it touches is planned.
bool layout_planner::applies(const upgrade_group& g) const {
    if (!g.fix_name.isEmpty() || !tables_.contains(g.table)) return false;
    for (const upgrade_op& op : g.ops) {
        switch (op.k) {
            case upgrade_op::kind::create:
            case upgrade_op::kind::copy:
            case upgrade_op::kind::replace:
            // A unique rule is made on the built table, where its rows can be checked.
            case upgrade_op::kind::unique:
                return false;
            case upgrade_op::kind::sql:
                // Leading blanks and case are ignored, so " update x" passes, while an INSERT
                // makes the whole group run for real because it would leave rows behind.
                if (!op.text.trimmed().startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) &&
                    !op.text.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
                    return false;
                break;
            default:
                if (!tables_.contains(op.table)) return false;
        }
    }
    return true;
}

bool layout_planner::guard_holds(const upgrade_group& g) const {
    // applies() has to come first: it makes sure that this table is planned. On a const hash the
    // lookup yields a copy, which the reference keeps alive for the column pointer used below.
    const table_decl& t = tables_[g.table];
    const upgrade_guard& gd = g.guard;
    using k = upgrade_guard::kind;
    switch (gd.k) {
        case k::always:
            return true;
        case k::table_missing:
            return false;
        case k::first_missing: {
            const upgrade_op& first = g.ops.front();
            return !tables_[first.table].column(first.column.name);
        }
        case k::missing:
            return !t.column(gd.column);
        case k::present:
            return t.column(gd.column) != nullptr;
        default:
            break;
    }
    // The remaining guards look at the column's declared type; an absent column satisfies none of
    // them, not even the negative ones.
    const column_decl* c = t.column(gd.column);
    if (!c) return false;
    const column_type_info info = type_info_of_declared(c->type);
    const bool text = info.base == QLatin1String("varchar") || info.base == QLatin1String("char");
    switch (gd.k) {
        case k::type:
            return gd.value.split(QLatin1Char(',')).contains(info.base);
        case k::type_not:
            return info.base != gd.value;
        // Both ends count: "10-18" holds for a numeric of precision 12 and fails for 9 or 19.
        case k::numeric_precision: {
            const QStringList r = gd.value.split(QLatin1Char('-'));
            return info.base == QLatin1String("numeric") && r.size() == 2 && info.precision >= r[0].toInt() &&
                   info.precision <= r[1].toInt();
        }
        case k::length:
            return text && info.length == gd.value.toInt();
        // A column that is not text fails this guard as well as k::length, so the two are not
        // opposites.
        case k::length_not:
            return text && info.length != gd.value.toInt();
        case k::precision:
            return info.precision == gd.value.toInt();
        default:
            return false;
    }
}

// Relies on applies(): the tables looked up here are planned, so the lookup adds no empty one.
// Adding a column that is there, or changing one that is not, does nothing.
void layout_planner::apply(const upgrade_group& g) {
    for (const upgrade_op& op : g.ops) {
        if (op.k == upgrade_op::kind::sql) continue;  // no rows to change
        table_decl& t = tables_[op.table];
        auto find = [&](const QString& name) {
            for (auto it = t.columns.begin(); it != t.columns.end(); ++it)
                if (it->name == name) return it;
            return t.columns.end();
        };
        switch (op.k) {
            case upgrade_op::kind::add:
                if (find(op.column.name) == t.columns.end()) t.columns.push_back(op.column);
                break;
            case upgrade_op::kind::alter:
                if (auto it = find(op.column.name); it != t.columns.end()) {
                    // The default stays unless a new one is given, the change removes it or text
                    // becomes a number or the reverse (as the column upgrade does on a built table).
                    const bool was_number = ddl_builder::is_number_type(it->type);
                    if (op.column.value || op.drop_default ||
                        was_number != ddl_builder::is_number_type(op.column.type))
                        it->value = op.column.value;
                    it->type = op.column.type;
                    it->not_null = op.column.not_null;
                }
                break;
            case upgrade_op::kind::drop:
                if (auto it = find(op.name); it != t.columns.end()) t.columns.erase(it);
                // An index that uses the dropped column goes as a whole: one on (a, b) disappears
                // with b.
                for (auto ix = t.indexes.begin(); ix != t.indexes.end();)
                    ix = ix->columns.contains(op.name) ? t.indexes.erase(ix) : ix + 1;
                break;
            case upgrade_op::kind::rename:
                if (auto it = find(op.name); it != t.columns.end()) it->name = op.new_name;
                for (index_decl& ix : t.indexes)
                    for (QString& c : ix.columns)
                        if (c == op.name) c = op.new_name;
                break;
            case upgrade_op::kind::drop_index:
                for (auto ix = t.indexes.begin(); ix != t.indexes.end();)
                    ix = ix->name == op.name ? t.indexes.erase(ix) : ix + 1;
                break;
            case upgrade_op::kind::create_index: {
                bool have = false;
                for (const index_decl& ix : t.indexes) have = have || ix.name == op.name;
                if (!have) t.indexes.push_back(index_decl{op.name, op.columns});
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace schema
