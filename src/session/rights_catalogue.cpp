#include "session/rights_catalogue.h"

#include <QHash>

namespace session {

const QStringList& operation_save_order() {
    static const QStringList order = {
        QStringLiteral("SSDBGrid_hasab"),  QStringLiteral("SSDBGrid_nagad"),  QStringLiteral("SSDBGrid_sorat"),
        QStringLiteral("SSDBGrid_bojeh"),  QStringLiteral("SSDBGrid_stock"),  QStringLiteral("SSDBGrid_anbar"),
        QStringLiteral("SSDBGrid_sale"),   QStringLiteral("SSDBGrid_kharid"), QStringLiteral("SSDBGrid_amval"),
        QStringLiteral("SSDBGrid_dabir"),  QStringLiteral("SSDBGrid_auto"),   QStringLiteral("SSDBGrid_gharar"),
        QStringLiteral("SSDBGrid_file"),   QStringLiteral("SSDBGrid_monshi"), QStringLiteral("SSDBGrid_amkan"),
        QStringLiteral("SSDBGrid_person"), QStringLiteral("SSDBGrid_tolid")};
    return order;
}

const QStringList& report_save_order() {
    static const QStringList order = {
        QStringLiteral("SSDBGrid_hasab1"),  QStringLiteral("SSDBGrid_nagad1"),  QStringLiteral("SSDBGrid_bojeh1"),
        QStringLiteral("SSDBGrid_stock1"),  QStringLiteral("SSDBGrid_anbar1"),  QStringLiteral("SSDBGrid_sale1"),
        QStringLiteral("SSDBGrid_kharid1"), QStringLiteral("SSDBGrid_amval1"),  QStringLiteral("SSDBGrid_dabir1"),
        QStringLiteral("SSDBGrid_auto1"),   QStringLiteral("ssdbgrid_gharar1"), QStringLiteral("SSDBGrid_person1"),
        QStringLiteral("SSDBGrid_tolid1")};
    return order;
}

std::vector<effect_state> effect_states(const QSet<QString>& granted) {
    // One entry per (kind, target); a target switched by two right names is on when either is held.
    std::vector<effect_state> states;
    QHash<QString, size_t> index;
    for (const right_effect& e : right_effects()) {
        const QString key = QString::number(int(e.kind)) + QLatin1Char(':') + QLatin1String(e.target);
        const bool held = granted.contains(QLatin1String(e.right));
        auto it = index.find(key);
        if (it == index.end()) {
            index.insert(key, states.size());
            states.push_back({e.kind, QLatin1String(e.target), held});
        } else if (held) {
            states[*it].on = true;
        }
    }
    return states;
}

bool flag_on(const QSet<QString>& granted, const QString& flag) {
    for (const right_effect& e : right_effects())
        if (e.kind == effect_kind::flag && flag == QLatin1String(e.target) && granted.contains(QLatin1String(e.right)))
            return true;
    return false;
}

QString without_kaf(const QString& text) {
    QString s = text;
    s.remove(QChar(0x06A9));
    s.remove(QChar(0x0643));
    return s;
}

}  // namespace session
