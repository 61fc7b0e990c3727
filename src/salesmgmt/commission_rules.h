#pragma once

// The commission of the sales agents on one sales invoice, by the two methods, with no widget and
// no SQL: the store reads the rules, the band tables and the invoices and hands them here.
//
// Every figure is a fixed-point number of hundredths (`hundredths`): amounts (numeric(15,2) and
// bigint rials), quantities (numeric(15,2)) and percentages (numeric(5,2)) alike, so that products
// and percentages are computed exactly and rounded once, halves going to the even neighbour.
//
// An invoice names up to four agents, one per slot; each slot earns its own commission, also when
// one agent holds two slots: the slot's own rule, base amount and commission column.

#include <QString>
#include <QtGlobal>
#include <array>
#include <map>
#include <optional>
#include <QHash>
#include <vector>

namespace salesmgmt {

// A value × 100.
using hundredths = qint64;

// The slot values of the rules (`no` of `sale_porsant` and `sale_porsant2`).
QString slot_text(int slot);  // 1 to 4: "نماينده فروش 1" ... "نماينده فروش 4"
QString all_slots_text();     // "همه موارد"

// Whether an agent code names an agent: its leading number is not 0 (an empty code, or one made
// of zeros, leaves the slot empty).
bool agent_in_slot(const QString& code);

// n / d rounded to a whole number, halves to the even neighbour.
qint64 round_half_even(__int128 n, __int128 d);

// One band of a commission band table (`sale_porsant_matrix`), bounds in whole units.
struct commission_band {
    qint64 money1 = 0, money2 = 0;
    hundredths darsad = 0;
};

// A band table: kind 1 pays each band's percentage on the part of the amount inside it; any other
// kind (2) pays the percentage of the first band holding the quantity on the whole amount.
struct commission_band_table {
    int no = 1;
    std::vector<commission_band> bands;  // in `radif` order
};

// The band computation: the commission on `amount` (or on `amount` at `quantity`) by `table`,
// rounded to whole rials; 0 for a table without bands.
qint64 calc_porsant_matrix(const commission_band_table& table, hundredths amount, hundredths quantity);

// The checks of a band table before it is saved, in the order they are made; the first refusal's
// message, or nothing when the table may be saved.
struct band_table_fault {
    QString message;
    // `stays`: a band's refusal leaves the focus where it is.
    enum class focus { name, kind, stays } where = focus::stays;
    int row = -1;
};
std::optional<band_table_fault> check_band_table(const QString& name, bool amount_table, bool quantity_table,
                                                 const std::vector<commission_band>& bands);

// One item line of a rule: first method (`sale_porsant_radif`) or second method
// (`sale_porsant2_radif`, where `money1` is the base price and the other windows are unused).
struct commission_item {
    qint64 rule_serial = 0;
    qint64 radif = 0;
    QString part;
    hundredths money = 0;   // amount per unit sold
    hundredths darsad = 0;  // percentage; when not 0 it is used instead of `money`
    hundredths money1 = 0, money2 = 0, quantity1 = 0, quantity2 = 0;
    QString date1, date2;
};

// A rule of either method (only the columns the run reads); cancelled rules are not handed in.
struct commission_rule {
    qint64 serial = 0;
    QString person;  // agent code, trimmed
    QString no;      // slot value
    QString date;
    int choice = 0;  // first method: 0 to 5
    hundredths money1 = 0;
    qint64 matrix = 0;
    bool only_amount_f = false;
    bool only_factor_ok = false;
    std::vector<commission_item> items;  // in `radif` order
};

struct commission_line {
    QString part, date;
    hundredths quantity = 0, fee = 0, sum_mandeh = 0;
};

struct commission_invoice {
    qint64 serial = 0;
    bool batel = false;
    bool settled = false;  // `money_ok` not 0
    std::array<QString, 4> agents;  // `person_sale` ... `person_sale4`
    hundredths sum_amount = 0, sum_takhfif = 0, sum_takhfif_s = 0, sum_amount_f = 0;
    hundredths by_pass_amount = 0, by_pass_amount_f = 0;
    std::vector<commission_line> lines;  // every line, also of a cancelled invoice
    // The sum of the lines' quantities when the reader took it without the lines; else the lines
    // give it.
    std::optional<hundredths> total_quantity;
};

enum class commission_method { first, second };

// The company's rules of both methods and its band tables, indexed for the run.
class commission_rules {
public:
    commission_rules(std::vector<commission_rule> first, std::vector<commission_rule> second,
                     std::map<qint64, commission_band_table> tables);
    // The indexes point into the rules: moving keeps them, a copy would not.
    commission_rules(const commission_rules&) = delete;
    commission_rules& operator=(const commission_rules&) = delete;
    commission_rules(commission_rules&&) = default;
    commission_rules& operator=(commission_rules&&) = default;

    // The commission of each slot: nothing for a slot without an agent (its column keeps what it
    // holds), else the whole amount the slot earns (0 without a rule).
    std::array<std::optional<qint64>, 4> invoice_commission(const commission_invoice& inv,
                                                             commission_method m) const;

    // Whether the commission of `inv` reads its lines (beyond their total quantity): the listed
    // ways of the first method in slot 1, and the second method; a cancelled invoice has none.
    bool needs_lines(const commission_invoice& inv, commission_method m) const;
    // Whether the commission of `inv` reads the invoice's total quantity (the first method's ways
    // per unit and by band table).
    bool needs_quantity(const commission_invoice& inv, commission_method m) const;

    // One slot (1 to 4) held by `agent`.
    qint64 first_method(const commission_invoice& inv, int slot, const QString& agent) const;
    qint64 second_method(const commission_invoice& inv, int slot, const QString& agent) const;

    // The rule a slot uses: the agent's rule for the slot or for every slot with the greatest
    // date (of equal dates, the greatest serial); nullptr when there is none.
    const commission_rule* rule_for(const std::vector<commission_rule>& rules, const QString& agent, int slot) const;

private:
    qint64 listed_amount(const commission_invoice& inv, const QString& agent, const commission_rule& rule,
                         hundredths* unlisted_amount, hundredths* unlisted_quantity) const;

    std::vector<commission_rule> first_, second_;
    std::map<qint64, commission_band_table> tables_;
    QHash<QString, std::vector<std::size_t>> first_by_person_, second_by_person_;
    // The item lines a first-method rule of an agent and slot value reads (key: agent, unit
    // separator, slot value), by `radif`; the second method's of an agent, newest rule first.
    QHash<QString, std::vector<const commission_item*>> first_items_, second_items_;
};

// The checks of a run before it starts: the first date after the last, or the last after the
// latest final invoice; the message to show, or nothing.
std::optional<QString> check_commission_run(const QString& date_from, const QString& date_to,
                                            const QString& last_final_date);

}  // namespace salesmgmt
