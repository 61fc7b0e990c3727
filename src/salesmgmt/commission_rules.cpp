/*
 * Works out in integer arithmetic what the agents of a sales invoice earn. The constructor indexes
 * the rules and their item rows once; invoice_commission then goes through the four slots and pays
 * through first_method or second_method, which find their rule with rule_for and lean on the
 * fixed-point helpers at the top. needs_lines and needs_quantity repeat the conditions of those
 * two methods, so that a caller can learn beforehand what data an invoice has to carry, and must
 * change along with them. check_band_table and check_commission_run stand apart and return the
 * first refusal.
 */
#include "salesmgmt/commission_rules.h"

#include <algorithm>

namespace salesmgmt {

namespace {

constexpr hundredths hundred = 100;
// Open upper bounds of the item windows: an amount bound of 0 reads as nine nines, a quantity
// bound of 0 as eight.
constexpr hundredths open_money = 999999999LL * hundred;
constexpr hundredths open_quantity = 99999999LL * hundred;

const QString& open_date() {
    static const QString d = QStringLiteral("9999/99/99");
    return d;
}

// Text made of nothing but blanks and slashes is as blank as an empty string.
bool blank_date(const QString& d) {
    for (const QChar ch : d)
        if (ch != QLatin1Char(' ') && ch != QLatin1Char('/')) return false;
    return true;
}

// The line's date inside [date1, date2]; an empty date2 is open, an empty date1 sorts first.
bool date_window_holds(const commission_item& it, const QString& date) {
    const QString& upper = blank_date(it.date2) ? open_date() : it.date2;
    // Dates are compared as text, which follows the calendar only while both sides are written
    // year first, zero-padded and equally wide. Both ends belong to the window.
    return it.date1 <= date && date <= upper;
}

// Both ends of each window count as inside, so a sum on a bound shared by two items fits both and
// the order of the items decides. A lower bound of 0 stays 0, so a negative sum or quantity falls
// outside.
bool first_item_holds(const commission_item& it, const commission_line& l) {
    const hundredths money2 = it.money2 == 0 ? open_money : it.money2;
    const hundredths quantity2 = it.quantity2 == 0 ? open_quantity : it.quantity2;
    return date_window_holds(it, l.date) && it.money1 <= l.sum_mandeh && l.sum_mandeh <= money2 &&
           it.quantity1 <= l.quantity && l.quantity <= quantity2;
}

QString items_key(const QString& person, const QString& no) {
    // The separator keeps pairs apart that would otherwise join to the same text, as "1" with "23"
    // and "12" with "3". The person is trimmed but the slot value is not, so lookups must pass it
    // exactly as the rule holds it.
    return person.trimmed() + QChar(0x1f) + no;
}

// A percentage of an amount (both in hundredths), in whole rials.
qint64 percent_of(hundredths amount, hundredths darsad) {
    // Each factor carries a 100 and the percentage another, hence 1000000. For 1500.00 at 2.50
    // percent, 150000 * 250 = 37500000 gives 37.5, which rounds to 38. Widening before the product
    // keeps it from overflowing 64 bits.
    return round_half_even(__int128(amount) * darsad, __int128(1000000));
}

// A quantity times an amount per unit (both in hundredths), in whole rials.
qint64 times(hundredths quantity, hundredths money) {
    // 2.50 units at 3.00 each give 250 * 300 = 75000, that is 7.5, rounded to 8.
    return round_half_even(__int128(quantity) * money, __int128(10000));
}

}  // namespace

// rule_for compares this text with a rule's slot value character for character, so any change of
// spelling, even of a letter form, stops stored rules from matching.
QString slot_text(int slot) {
    return QStringLiteral("نماينده فروش %1").arg(slot);
}

QString all_slots_text() {
    return QStringLiteral("همه موارد");
}

bool agent_in_slot(const QString& code) {
    // The leading number of the code, as a number: blanks are skipped, digits read up to the first
    // other character.
    for (const QChar ch : code) {
        if (ch == QLatin1Char(' ')) continue;
        // A dot is passed over like a blank, so "0.5" gives true.
        if (ch == QLatin1Char('.')) continue;
        if (!ch.isDigit()) return false;
        // The first digit other than 0 settles it: "0012" is true, "000" and "A12" are false.
        // QChar takes the decimal digits of other scripts as well, Persian ones included.
        if (ch.digitValue() != 0) return true;
    }
    return false;
}

// d must not be 0, and the rounded quotient must fit in 64 bits, since the final cast does not
// check it.
qint64 round_half_even(__int128 n, __int128 d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    // Division truncates toward zero and the remainder takes the sign of n, so the size of r is
    // what gets compared with half of d.
    if (r < 0) {
        r = -r;
    }
    const __int128 twice = 2 * r;
    // The direction comes from n because q may already be 0: -3 / 5 has q = 0 and must become -1.
    // On a tie only an odd q moves: 25 / 10 stays 2, 35 / 10 becomes 4.
    if (twice > d || (twice == d && (q % 2 != 0))) q += n < 0 ? -1 : 1;
    return qint64(q);
}

qint64 calc_porsant_matrix(const commission_band_table& table, hundredths amount, hundredths quantity) {
    if (table.bands.empty()) return 0;
    if (table.no == 1) {
        // Progressive: each band whose lower bound lies below the amount pays on its part of it.
        __int128 sum = 0;
        // With 1 percent on 0 to 1000 and 2 percent on 1000 to 5000, an amount of 3000 earns 10 +
        // 40 = 50. What lies above the last band earns nothing. The parts are summed unrounded, so
        // the number of bands adds no rounding error.
        for (const commission_band& b : table.bands) {
            const hundredths low = b.money1 * hundred;
            const hundredths high = b.money2 * hundred;
            if (!(low < amount)) continue;
            const hundredths upper = amount >= high ? high : amount;
            sum += __int128(b.darsad) * (upper - low);
        }
        return round_half_even(sum, __int128(1000000));
    }
    // Both bounds are inclusive, so a quantity on a shared bound takes the earlier band. A
    // quantity in no band pays 0, such as 10.50 between bands 1 to 10 and 11 to 20.
    for (const commission_band& b : table.bands) {
        if (b.money1 * hundred <= quantity && quantity <= b.money2 * hundred) return percent_of(amount, b.darsad);
    }
    return 0;
}

std::optional<band_table_fault> check_band_table(const QString& name, bool amount_table, bool quantity_table,
                                                 const std::vector<commission_band>& bands) {
    using f = band_table_fault::focus;
    if (name.trimmed().isEmpty()) return band_table_fault{QStringLiteral(" نام جدول وارد نشده است . "), f::name};
    if (!amount_table && !quantity_table)
        return band_table_fault{QStringLiteral(" نوع جدول مشخص نشده است . "), f::kind};
    if (bands.empty()) return band_table_fault{QStringLiteral(" رديف جدول وارد نشده است . "), f::name};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const commission_band& b = bands[i];
        // The first row is compared with itself, so the order check further down passes for it.
        const commission_band& prev = bands[i == 0 ? 0 : i - 1];
        if (b.darsad > 9999)
            return band_table_fault{QStringLiteral(" درصد نبايد از 99.99 بزرگتر باشد "), f::stays, int(i)};
        if (b.money2 < b.money1)
            return band_table_fault{QStringLiteral(" مقادير ابتدا و انتها صحيح وارد نشده است . "), f::stays, int(i)};
        // Bounds may repeat or rise but not fall from row to row; gaps and overlaps between bands
        // are accepted.
        if (b.money1 < prev.money1 || b.money2 < prev.money2)
            return band_table_fault{
                QStringLiteral(" مقادير وارد شده متناسب با مقادير وارد شده در رديف قبلي نيست . "), f::stays, int(i)};
    }
    return std::nullopt;
}

commission_rules::commission_rules(std::vector<commission_rule> first, std::vector<commission_rule> second,
                                   std::map<qint64, commission_band_table> tables)
    : first_(std::move(first)), second_(std::move(second)), tables_(std::move(tables)) {
    for (std::size_t i = 0; i < first_.size(); ++i) first_by_person_[first_[i].person.trimmed()].push_back(i);
    for (std::size_t i = 0; i < second_.size(); ++i) second_by_person_[second_[i].person.trimmed()].push_back(i);
    // Rules sharing an agent and slot value pool their items in one list, so items of an older
    // rule stay in play beside those of the rule that rule_for picks. The pointers hold only while
    // first_ and second_ and their item vectors are left unchanged.
    for (const commission_rule& r : first_)
        for (const commission_item& item : r.items) first_items_[items_key(r.person, r.no)].push_back(&item);
    for (auto& list : first_items_)
        std::stable_sort(list.begin(), list.end(), [](const commission_item* a, const commission_item* b) {
            // The row number leads here and the lower rule serial breaks ties; the second method's
            // list puts the highest serial first instead. The payment loops stop at the first
            // fitting item, so these orders decide which rate is paid.
            return a->radif != b->radif ? a->radif < b->radif : a->rule_serial < b->rule_serial;
        });
    for (const commission_rule& r : second_)
        for (const commission_item& item : r.items) second_items_[r.person.trimmed()].push_back(&item);
    for (auto& list : second_items_)
        std::stable_sort(list.begin(), list.end(), [](const commission_item* a, const commission_item* b) {
            return a->rule_serial != b->rule_serial ? a->rule_serial > b->rule_serial : a->radif < b->radif;
        });
}

const commission_rule* commission_rules::rule_for(const std::vector<commission_rule>& rules, const QString& agent,
                                                  int slot) const {
    // The index is chosen by the address of the vector, so first_ itself must be passed; a copy of
    // it would be looked up in the second method's index.
    const auto& index = &rules == &first_ ? first_by_person_ : second_by_person_;
    auto it = index.constFind(agent.trimmed());
    if (it == index.constEnd()) return nullptr;
    // The texts of the four slots made once: a run asks for every slot of every invoice.
    static const std::array<QString, 4> slot_texts{slot_text(1), slot_text(2), slot_text(3), slot_text(4)};
    const QString own = slot >= 1 && slot <= 4 ? slot_texts[std::size_t(slot - 1)] : slot_text(slot);
    const QString all = all_slots_text();
    const commission_rule* best = nullptr;
    for (std::size_t i : *it) {
        const commission_rule& r = rules[i];
        // A rule for all slots competes on equal terms with one for this slot: the later date
        // wins, whichever kind it is. The invoice's own date plays no part.
        if (r.no != own && r.no != all) continue;
        if (!best || r.date > best->date || (r.date == best->date && r.serial > best->serial)) best = &r;
    }
    return best;
}

// Adds to the two unlisted totals without resetting them, so the caller starts them at 0; either
// pointer may be null.
qint64 commission_rules::listed_amount(const commission_invoice& inv, const QString& agent,
                                       const commission_rule& rule, hundredths* unlisted_amount,
                                       hundredths* unlisted_quantity) const {
    static const std::vector<const commission_item*> none;
    auto found = first_items_.constFind(items_key(agent, rule.no));
    const std::vector<const commission_item*>& items = found == first_items_.constEnd() ? none : *found;
    qint64 sum = 0;
    if (inv.batel) return 0;  // a cancelled invoice has no lines here
    for (const commission_line& l : inv.lines) {
        bool listed = false;
        for (const commission_item* item : items) {
            if (item->part != l.part) continue;
            // Set before the windows are tested: a line whose part is listed but fits no window
            // earns nothing and stays out of the unlisted totals too.
            listed = true;
            if (!first_item_holds(*item, l)) continue;
            sum += item->darsad != 0 ? percent_of(l.sum_mandeh, item->darsad) : times(l.quantity, item->money);
            break;
        }
        if (!listed) {
            if (unlisted_amount) *unlisted_amount += l.sum_mandeh;
            if (unlisted_quantity) *unlisted_quantity += l.quantity;
        }
    }
    return sum;
}

qint64 commission_rules::first_method(const commission_invoice& inv, int slot, const QString& agent) const {
    const commission_rule* rule = rule_for(first_, agent, slot);
    if (!rule) return 0;
    hundredths base = 0;
    // The rule picks which invoice total is the base; slots 2 to 4 earn on it less the matching
    // by-pass amount, slot 1 on the whole.
    if (!rule->only_amount_f) {
        base = inv.sum_amount - inv.sum_takhfif - inv.sum_takhfif_s;
        if (slot != 1) base -= inv.by_pass_amount;
    } else {
        base = inv.sum_amount_f;
        if (slot != 1) base -= inv.by_pass_amount_f;
    }
    if (rule->only_factor_ok && !inv.settled) return 0;
    hundredths quantity = 0;
    if (inv.total_quantity)
        quantity = *inv.total_quantity;
    else
        for (const commission_line& l : inv.lines) quantity += l.quantity;
    // money1 is a percentage for choices 0 and 2 and an amount per unit for 1 and 3; choice 4
    // ignores it. Only choices 2 to 4 look at batel, through listed_amount.
    switch (rule->choice) {
    case 0:
        return percent_of(base, rule->money1);
    case 1:
        return times(quantity, rule->money1);
    case 2:
    case 3:
    case 4: {
        if (slot != 1) return 0;
        hundredths rest_amount = 0, rest_quantity = 0;
        const qint64 listed = listed_amount(inv, agent, *rule, &rest_amount, &rest_quantity);
        if (rule->choice == 2) return listed + percent_of(rest_amount, rule->money1);
        if (rule->choice == 3) return listed + times(rest_quantity, rule->money1);
        return listed;
    }
    case 5: {
        auto t = tables_.find(rule->matrix);
        // A rule that points to an unknown table earns 0 rather than failing.
        if (t == tables_.end()) return 0;
        // Only slot 1 hands the band table the invoice's quantity; the other slots read it at 0.
        return calc_porsant_matrix(t->second, base, slot == 1 ? quantity : 0);
    }
    default:
        return 0;
    }
}

qint64 commission_rules::second_method(const commission_invoice& inv, int slot, const QString& agent) const {
    // The rule found only opens the gate; its own fields are not read, and the rates come from the
    // pooled items below.
    if (!rule_for(second_, agent, slot)) return 0;
    if (inv.batel) return 0;
    // The item rows of all the agent's second-method rules, whatever their slot, newest rule first.
    auto found = second_items_.constFind(agent.trimmed());
    if (found == second_items_.constEnd()) return 0;
    const std::vector<const commission_item*>& items = *found;
    qint64 sum = 0;
    for (const commission_line& l : inv.lines) {
        for (const commission_item* item : items) {
            if (item->part != l.part || !date_window_holds(*item, l.date)) continue;
            // The percentage is paid on the margin over the base price, so a fee below it lowers
            // the sum. Four factors of 100 make the divisor: fee 1200, base 1000, 3 units at 5
            // percent give 20000 * 300 * 500 / 100000000 = 30.
            if (item->darsad != 0)
                sum += round_half_even(__int128(l.fee - item->money1) * l.quantity * item->darsad,
                                       __int128(100000000));
            else
                sum += times(l.quantity, item->money);
            break;
        }
    }
    return sum;
}

bool commission_rules::needs_lines(const commission_invoice& inv, commission_method m) const {
    if (inv.batel) return false;
    if (m == commission_method::first) {
        // Slot 1 alone is asked, because first_method pays choices 2 to 4 in no other slot.
        if (!agent_in_slot(inv.agents[0])) return false;
        const commission_rule* r = rule_for(first_, inv.agents[0], 1);
        return r && r->choice >= 2 && r->choice <= 4;
    }
    for (int slot = 1; slot <= 4; ++slot) {
        const QString& agent = inv.agents[std::size_t(slot - 1)];
        if (agent_in_slot(agent) && rule_for(second_, agent, slot)) return true;
    }
    return false;
}

// A cancelled invoice is not ruled out here, since first_method still computes choices 1 and 5 for
// it.
bool commission_rules::needs_quantity(const commission_invoice& inv, commission_method m) const {
    if (m != commission_method::first) return false;
    for (int slot = 1; slot <= 4; ++slot) {
        const QString& agent = inv.agents[std::size_t(slot - 1)];
        if (!agent_in_slot(agent)) continue;
        const commission_rule* r = rule_for(first_, agent, slot);
        if (r && (r->choice == 1 || (r->choice == 5 && slot == 1))) return true;
    }
    return false;
}

std::array<std::optional<qint64>, 4> commission_rules::invoice_commission(const commission_invoice& inv,
                                                                          commission_method m) const {
    std::array<std::optional<qint64>, 4> out;
    for (int slot = 1; slot <= 4; ++slot) {
        const QString& agent = inv.agents[std::size_t(slot - 1)];
        // The entry stays empty, which differs from the 0 of an agent who has no rule.
        if (!agent_in_slot(agent)) continue;
        out[std::size_t(slot - 1)] =
            m == commission_method::first ? first_method(inv, slot, agent) : second_method(inv, slot, agent);
    }
    return out;
}

// Plain text comparison, so all three dates need the same fixed-width form. Equal dates pass,
// while an empty last_final_date refuses any non-empty date_to.
std::optional<QString> check_commission_run(const QString& date_from, const QString& date_to,
                                            const QString& last_final_date) {
    if (date_from > date_to)
        return QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ") + QStringLiteral("\n\n") +
               QStringLiteral(" لطفا تصحيح نماييد ");
    if (date_to > last_final_date)
        return QStringLiteral(" خطا : تاريخ انتها از تاريخ آخرين سند قطعي شده بزرگتر است ") +
               QStringLiteral("\n\n") + QStringLiteral(" لطفا تصحيح نماييد ");
    return std::nullopt;
}

}  // namespace salesmgmt
