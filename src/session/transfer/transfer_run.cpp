#include "session/transfer/transfer_run.h"

#include "platform/db/transaction.h"

namespace session::transfer {

std::vector<std::pair<const transfer_group*, const table_step*>> planned_steps(screen_kind screen,
                                                                               const QStringList& keys) {
    std::vector<std::pair<const transfer_group*, const table_step*>> out;
    for (const QString& key : keys)
        if (const transfer_group* g = find_group(screen, key))
            for (const table_step& s : g->steps) out.emplace_back(g, &s);
    return out;
}

run_outcome run_transfer(const run_request& r, const progress_fn& progress) {
    r.rights.require(QStringLiteral("MENU_AMKAN_NEW_YEAR"));
    run_outcome out;
    const auto plan = planned_steps(r.screen, r.keys);
    const bool same = r.source == r.target;
    // Another server is another installation, with a key of its own.
    const bool other_installation = r.screen == screen_kind::server;

    db::transaction tx(*r.target);
    bool items = false;
    int done = 0;
    for (const QString& key : r.keys) {
        const transfer_group* g = find_group(r.screen, key);
        if (!g) continue;
        // Each chosen group is a unit of its own: a failing statement rolls back that group only,
        // which is then named as not transferred, and the run goes on with the next one.
        const table_step* step = nullptr;
        int tables = 0;
        qint64 rows = 0, sealed = 0;
        try {
            db::transaction unit(*r.target);
            for (const table_step& s : g->steps) {
                step = &s;
                run_progress p{g->label, s.table, done, int(plan.size()), 0};
                if (progress) progress(p);
                rows += copy_table(
                    *r.source, *r.target, s, r.scope,
                    [&](qint64 n) {
                        p.rows = n;
                        if (progress) progress(p);
                    },
                    other_installation ? &sealed : nullptr);
                ++tables;
                ++done;
            }
            unit.commit();
        } catch (const db::db_error& e) {
            done += int(g->steps.size()) - tables;
            QString reason = e.message().trimmed();
            if (!e.native().trimmed().isEmpty()) reason += QLatin1Char('\n') + e.native().trimmed();
            if (!out.labels.contains(g->label)) out.labels << g->label;
            out.failures.push_back({g->label, step ? step->table : QString(), reason});
            continue;
        }
        out.tables += tables;
        out.rows += rows;
        out.sealed_left_empty += sealed;
        items = items || g->blanks_item_names;
    }
    if (!out.failures.empty()) {
        out.failed_label = out.failures.front().label;
        out.failed_table = out.failures.front().table;
        out.reason = out.failures.front().reason;
    }
    // Nothing copied: the target and the source stay as they were, without an audit row.
    if (out.tables == 0 && !out.failures.empty()) return out;
    if (same) {
        // Another company of the same database: the source's changes share the one transaction.
        if (items) blank_item_names(*r.source);
        write_audit(*r.source, r.who, r.amal, r.attach);
    }
    tx.commit();
    if (!same) {
        db::transaction source_tx(*r.source);
        if (items) blank_item_names(*r.source);
        write_audit(*r.source, r.who, r.amal, r.attach);
        source_tx.commit();
    }
    out.ok = out.failures.empty();
    return out;
}

QString success_text(const run_outcome& o) {
    QString text = QStringLiteral("انتقال موارد انتخاب شده از اطلاعات پايه صورت گرفت");
    if (o.sealed_left_empty > 0)
        text += QStringLiteral("\n\n") +
                QStringLiteral("كليد خصوصي در سرور مورد نظر قابل استفاده نميباشد و خالي منتقل گرديد ؛ لطفا آن را در "
                               "تنظيمات سيستم فروش سرور مورد نظر مجددا وارد نماييد");
    return text;
}

QString failure_text(const run_outcome& o) {
    QString list;
    for (const QString& l : o.labels) list += QStringLiteral(" / ") + l;
    return QStringLiteral("بدليل بروز پاره اي اشكالات موارد فوق منتقل نگرديد") + QStringLiteral("\n\n") + list;
}

QString failure_reasons(const run_outcome& o) {
    QStringList lines;
    for (const run_failure& f : o.failures) {
        QString where = f.label;
        if (!f.table.isEmpty()) where += QStringLiteral(" - ") + f.table;
        lines << where + QStringLiteral(" : ") + f.reason;
    }
    return lines.join(QStringLiteral(" / "));
}

}  // namespace session::transfer
