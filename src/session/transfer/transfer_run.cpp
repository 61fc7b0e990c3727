#include "session/transfer/transfer_run.h"

#include <optional>

#include "platform/db/transaction.h"

namespace session::transfer {

namespace {

QString reason_of(const db::db_error& e) {
    QString reason = e.message().trimmed();
    if (!e.native().trimmed().isEmpty()) reason += QLatin1Char('\n') + e.native().trimmed();
    return reason;
}

}  // namespace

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
            if (!out.labels.contains(g->label)) out.labels << g->label;
            out.failures.push_back({g->label, step ? step->table : QString(), reason_of(e)});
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
    // The source's rows (the audit row and, when items were copied, the empty second names) are
    // written before the target commits, so that a failure there undoes the copy as well. The two
    // databases share no transaction: the source's commit comes last, once the copy is in.
    std::optional<db::transaction> source_tx;
    try {
        if (!same) source_tx.emplace(*r.source);
        if (items) blank_item_names(*r.source);
        write_audit(*r.source, r.who, r.amal, r.attach);
        tx.commit();
    } catch (const db::db_error& e) {
        // Nothing reached either database: every group copied so far is named as not transferred.
        source_tx.reset();
        for (const QString& key : r.keys)
            if (const transfer_group* g = find_group(r.screen, key); g && !out.labels.contains(g->label))
                out.labels << g->label;
        out.failures.push_back({QString(), QStringLiteral("carbar_control"), reason_of(e)});
        out.tables = 0;
        out.rows = 0;
        out.sealed_left_empty = 0;
        out.failed_label = out.failures.front().label;
        out.failed_table = out.failures.front().table;
        out.reason = out.failures.front().reason;
        return out;
    }
    if (source_tx) {
        try {
            source_tx->commit();
        } catch (const db::db_error& e) {
            // The copy is in the target and stays there; the run says its audit row is missing.
            out.audit_lost = true;
            out.failures.push_back({QString(), QStringLiteral("carbar_control"), reason_of(e)});
            if (out.failed_table.isEmpty()) {
                out.failed_table = out.failures.front().table;
                out.reason = out.failures.front().reason;
            }
        }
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
    const QString audit = QStringLiteral("انتقال موارد انتخاب شده از اطلاعات پايه صورت گرفت ولي ثبت آن در كنترل كاربران "
                                         "انجام نشد");
    if (o.labels.isEmpty() && o.audit_lost) return audit;
    QString list;
    for (const QString& l : o.labels) list += QStringLiteral(" / ") + l;
    QString text = QStringLiteral("بدليل بروز پاره اي اشكالات موارد فوق منتقل نگرديد") + QStringLiteral("\n\n") + list;
    if (o.audit_lost) text += QStringLiteral("\n\n") + audit;
    return text;
}

QString failure_reasons(const run_outcome& o) {
    QStringList lines;
    for (const run_failure& f : o.failures) {
        QString where = f.label;
        if (!f.table.isEmpty()) where += (where.isEmpty() ? QString() : QStringLiteral(" - ")) + f.table;
        lines << where + QStringLiteral(" : ") + f.reason;
    }
    return lines.join(QStringLiteral(" / "));
}

}  // namespace session::transfer
