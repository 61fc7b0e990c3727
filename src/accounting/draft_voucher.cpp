/*
 * Merges draft voucher lines into fewer net lines and supplies the small calculations used around
 * them. Both summaries take one path: a key is built for each line, lines with equal keys add up
 * in a map, and the groups are then sorted and reduced to a single debit or credit amount. They
 * differ in what the key holds and in whether currency fields reach the result. The rows passed to
 * a summary are not changed.
 */
#include "accounting/draft_voucher.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace accounting {

const QStringList& posting_layouts() {
    // The position in this list is the layout's number: layout_number adds 1 to the index, so an
    // unknown text, index -1, gives 0. A name put in the middle would renumber those after it.
    static const QStringList names = {
        QStringLiteral("نوع اول"),  QStringLiteral("نوع دوم"),  QStringLiteral("نوع سوم"),
        QStringLiteral("نوع چهارم"), QStringLiteral("نوع پنجم"), QStringLiteral("نوع ششم"),
        QStringLiteral("نوع هفتم"), QStringLiteral("نوع هشتم")};
    return names;
}

int layout_number(const QString& text) { return int(posting_layouts().indexOf(text.trimmed())) + 1; }

void cut_levels(draft_row& row, int col_width) {
    const QString& code = row.num_hasab;
    row.number1 = code.left(1);
    row.number2 = code.left(2);
    // A width other than 3 is cut as 4. With 3, 110-0025 gives 1, 11, 110 and 0025; with 4,
    // 1101-025 gives 1, 11, 1101 and 025. The character after the ledger part is skipped unread,
    // and a code that ends there leaves number4 empty.
    if (col_width == 3) {
        row.number3 = code.left(3);
        row.number4 = code.mid(4);
    } else {
        row.number3 = code.left(4);
        row.number4 = code.mid(5);
    }
}

core::money levy_share(core::money amount, core::rate part, core::rate whole) {
    if (whole.is_zero()) return {};
    const core::money whole_amount = amount < core::money() ? -amount : amount;
    qint64 out = 0;
    // The product is taken in 128 bits because two 64-bit factors can outgrow 64 bits before the
    // division brings the result down. The rates' common unit cancels: 1000 rials at 6 of 9 give
    // 666.67, stored as 667, and 5 rials at 1 of 2 give 2.5, stored as 2.
    if (!core::detail::divide_rounded(static_cast<__int128>(whole_amount.rials()) * part.units(), whole.units(),
                                      core::rounding::half_even, out))
        throw core::amount_overflow();
    return core::money::from_rials(out);
}

draft_totals totals(const std::vector<draft_row>& rows) {
    draft_totals t;
    for (const draft_row& r : rows) {
        t.debit += r.debit;
        t.credit += r.credit;
    }
    return t;
}

QString summary_period_text(const QString& from, const QString& to) {
    return QStringLiteral(" اسناد فروش از تاريخ ") + from + QStringLiteral(" تا ") + to;
}

namespace {

// A merged group: its key columns and its sums, in the order the group was first met.
struct group {
    // A copy of the group's first line; its debit and credit are that line's own, not the sums.
    draft_row key;
    core::money debit, credit;
    core::quantity dollar;
    int first = 0;
};

using group_key = std::tuple<QString, QString, QString, QString, QString, QString, QString, QString, qint64,
                             QString, qint64, qint64, QString>;

// A column left out of the grouping enters as 0 or an empty text, the same for every line, so it
// never parts two groups.
group_key key_of(const draft_row& r, bool by_currency, bool by_debit) {
    return {r.num_hasab.trimmed(), r.number5.trimmed(), r.center.trimmed(),  r.projeh.trimmed(),
            r.number1.trimmed(),   r.number2.trimmed(), r.number3.trimmed(), r.number4.trimmed(),
            by_currency ? r.dollar.units() : 0,
            by_currency ? r.no_dollar.trimmed() : QString(),
            by_currency ? r.dollar_change.rials() : 0,
            by_debit ? r.debit.rials() : 0,
            by_debit ? r.desc.trimmed() : QString()};
}

void add_to(std::map<group_key, group>& groups, const draft_row& r, int index, bool by_currency, bool by_debit) {
    auto [it, fresh] = groups.try_emplace(key_of(r, by_currency, by_debit));
    group& g = it->second;
    if (fresh) {
        g.key = r;
        g.first = index;
    }
    g.debit += r.debit;
    g.credit += r.credit;
    g.dollar += r.dollar;
}

// Net lines of the groups ordered by account and detail, then by first appearance.
std::vector<draft_row> net_lines(std::vector<group> gs, const QString& period_text, bool keep_desc,
                                 bool carry_currency) {
    std::stable_sort(gs.begin(), gs.end(), [](const group& a, const group& b) {
        const int h = QString::compare(a.key.num_hasab.trimmed(), b.key.num_hasab.trimmed());
        if (h != 0) return h < 0;
        const int t = QString::compare(a.key.number5.trimmed(), b.key.number5.trimmed());
        if (t != 0) return t < 0;
        // Groups of one account and detail may still differ in centre, project or currency; the
        // row index settles their order.
        return a.first < b.first;
    });
    std::vector<draft_row> out;
    for (const group& g : gs) {
        if (g.debit == g.credit) continue;
        draft_row r;
        r.num_hasab = g.key.num_hasab.trimmed();
        r.number5 = g.key.number5.trimmed();
        r.center = g.key.center.trimmed();
        r.projeh = g.key.projeh.trimmed();
        r.number1 = g.key.number1.trimmed();
        r.number2 = g.key.number2.trimmed();
        r.number3 = g.key.number3.trimmed();
        r.number4 = g.key.number4.trimmed();
        // One side only is filled: debit 700 and credit 1000 leave credit 300. The line starts
        // fresh, so source serials and dates keep their defaults.
        if (g.debit > g.credit)
            r.debit = g.debit - g.credit;
        else
            r.credit = g.credit - g.debit;
        const QString kept = keep_desc ? g.key.desc.trimmed() : QString();
        r.desc = kept.isEmpty() ? period_text : kept;
        if (carry_currency) {
            r.dollar = g.dollar;
            r.no_dollar = g.key.no_dollar.trimmed();
            r.dollar_change = g.key.dollar_change;
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<group> values_of(std::map<group_key, group>& m) {
    std::vector<group> v;
    v.reserve(m.size());
    for (auto& [k, g] : m) v.push_back(std::move(g));
    return v;
}

}  // namespace

std::vector<draft_row> summarise(const std::vector<draft_row>& rows, bool only_credit, const QString& period_text) {
    std::map<group_key, group> credits, debits;
    for (int i = 0; i < int(rows.size()); ++i) {
        const draft_row& r = rows[size_t(i)];
        if (!only_credit || r.debit.is_zero())
            add_to(credits, r, i, false, false);
        else
            add_to(debits, r, i, false, true);
    }
    std::vector<group> gs = values_of(credits);
    // Cleared so that net_lines gives merged lines the period text; with only_credit it keeps
    // descriptions, and these would otherwise show the first line's.
    for (group& g : gs) g.key.desc.clear();
    // Debit lines kept apart keep their own amount (not a sum: identical lines become one).
    for (group& g : values_of(debits)) {
        g.debit = g.key.debit;
        gs.push_back(std::move(g));
    }
    return net_lines(std::move(gs), period_text, only_credit, false);
}

std::vector<draft_row> summarise_returns(const std::vector<draft_row>& rows, const QString& period_text) {
    std::map<group_key, group> groups;
    // The currency columns join the key, so otherwise equal lines of 100 and 200 stay apart, while
    // two of 100 at one rate become one line with 200.
    for (int i = 0; i < int(rows.size()); ++i) add_to(groups, rows[size_t(i)], i, true, false);
    return net_lines(values_of(groups), period_text, false, true);
}

}  // namespace accounting
