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
    bool items = false;
    for (const auto& [g, s] : plan) items = items || g->blanks_item_names;
    const bool same = r.source == r.target;
    // Another server is another installation, with a key of its own.
    qint64* sealed = r.screen == screen_kind::server ? &out.sealed_left_empty : nullptr;

    const transfer_group* group = nullptr;
    const table_step* step = nullptr;
    try {
        db::transaction tx(*r.target);
        int done = 0;
        for (const auto& [g, s] : plan) {
            group = g;
            step = s;
            run_progress p{g->label, s->table, done, int(plan.size()), 0};
            if (progress) progress(p);
            out.rows += copy_table(
                *r.source, *r.target, *s, r.scope,
                [&](qint64 rows) {
                    p.rows = rows;
                    if (progress) progress(p);
                },
                sealed);
            ++out.tables;
            ++done;
        }
        group = nullptr;
        step = nullptr;
        if (same) {
            // Another company of the same database: the source's changes share the one transaction.
            if (items) blank_item_names(*r.source);
            write_audit(*r.source, r.who, r.amal, r.attach);
        }
        tx.commit();
    } catch (const db::db_error& e) {
        for (const auto& [g, s] : plan)
            if (!out.labels.contains(g->label)) out.labels << g->label;
        out.failed_label = group ? group->label : QString();
        out.failed_table = step ? step->table : QString();
        out.reason = e.message().trimmed();
        if (!e.native().trimmed().isEmpty()) out.reason += QLatin1Char('\n') + e.native().trimmed();
        out.tables = 0;
        out.rows = 0;
        out.sealed_left_empty = 0;
        return out;
    }
    if (!same) {
        db::transaction tx(*r.source);
        if (items) blank_item_names(*r.source);
        write_audit(*r.source, r.who, r.amal, r.attach);
        tx.commit();
    }
    out.ok = true;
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
    QString where = o.failed_label;
    if (!o.failed_table.isEmpty()) where += QStringLiteral(" - ") + o.failed_table;
    return QStringLiteral("بدليل بروز پاره اي اشكالات موارد فوق منتقل نگرديد") + QStringLiteral("\n\n") + list +
           QStringLiteral("\n\n") + where + QStringLiteral(" : ") + o.reason;
}

}  // namespace session::transfer
