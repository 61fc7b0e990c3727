/*
 * Turns unposted treasury documents into the debit and credit lines of an accounting voucher, and
 * marks those documents as posted once the voucher is written. Control runs from the source list,
 * through a read of the bank, person and slip lookups those rows need, to a builder that emits
 * draft lines together with source keys. The keys travel beside the lines because the lines may be
 * summarised before posting, while the marks must still reach the single documents. Posting hands
 * the keys to a callback that stamps the tracking number, and a document someone else has posted
 * meanwhile stops it. The posting pattern, a number from 1 to 4, changes which accounts some
 * cheque lines use.
 */
#include "treasury/statements/treasury_voucher.h"

#include <QSet>
#include <QStringList>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace treasury {

using accounting::draft_row;

namespace {

// Latin-1 conversion suits the ASCII column and right names passed here; Persian text has to go
// through QStringLiteral, since this would garble it.
QString n(const char* s) { return QString::fromLatin1(s); }

// The text in a row's `no` that marks a cash document. Both the builder and read_voucher_lookups
// compare with it: if the two tests differed, a cash document could be built without its slips
// being loaded.
const QString cash_word = QStringLiteral("نقد");

// Chooses which of the two amount fields of a draft row receives the money; the other keeps its
// default.
enum class side { debit, credit };

// An account pair: subsidiary and detail code.
struct pair_codes {
    // Both codes empty stand for an account that could not be found; the line is still built with
    // them, so the gap stays visible in the draft.
    QString moein, taf;
};

// Collects lines and keys row by row. A cheque's key also writes into the line added just before
// it, so for cheques the order is line first, then key, which the `put` helpers keep.
class builder {
public:
    // The lookups are held by reference and must outlive the builder; build_treasury_draft
    // satisfies this by using the builder only within its own call.
    builder(const voucher_lookups& l, int pattern, int col_width) : l_(l), pattern_(pattern), col_width_(col_width) {}

    void add(const voucher_source_row& r) {
        // Cash is tested first because a cash receipt also has a positive money_res and would
        // otherwise be taken for a received cheque. Among the remaining rows the received amount
        // decides: money_res 900 is a received cheque, money_res 0 an issued one.
        if (r.no.trimmed() == cash_word)
            add_cash(r);
        else if (r.money_res > core::money())
            add_received(r);
        else
            add_issued(r);
    }

    // Moves the draft out, so it is called once, after the last add.
    treasury_draft take() { return std::move(d_); }

private:
    // The person side: the row's subsidiary account and the person's detail account; both empty
    // when the person has no `file_person` row.
    pair_codes person_of(const QString& person, const QString& subsidiary) const {
        // The map is keyed by trimmed person serials, as read_voucher_lookups fills it, so the
        // lookup has to trim as well.
        const auto it = l_.person_detail.constFind(person.trimmed());
        // The subsidiary code is dropped along with the missing detail code, so a half-filled
        // account never comes out of an unknown person.
        if (it == l_.person_detail.constEnd()) return {};
        return {subsidiary.trimmed(), it->trimmed()};
    }
    // Gives an empty code for an unknown person. In contrast to person_of, the caller's subsidiary
    // code is not affected.
    QString person_detail(const QString& person) const { return l_.person_detail.value(person.trimmed()).trimmed(); }
    // A serial without a bank row yields a default set of accounts instead of failing.
    bank_accounts bank_of(qint64 serial) const { return l_.banks.value(serial); }

    // Pattern 2 puts the person's detail account on an intermediate cheque account.
    pair_codes intermediate(const QString& moein, const QString& taf, const voucher_source_row& r) const {
        // Only the detail code is replaced; the subsidiary account stays that of the bank or box.
        // With codes 1105 and 20 and a person whose detail is 731, pattern 2 gives 1105/731 and
        // the other patterns 1105/20.
        return {moein, pattern_ == 2 ? person_detail(r.person) : taf};
    }

    // Builds one side of an entry. The source's serial, kind, radif and mark are copied into the
    // line, so it can be traced to its document. `check` and `date` vary by kind: slip number and
    // collection date for cash, cheque number and due date for a received cheque, cheque number
    // and no date for an issued one.
    void line(const voucher_source_row& r, int kind, pair_codes account, side s, core::money amount, const QString& desc,
              core::quantity dollar, const QString& check, const QString& date) {
        draft_row x;
        x.num_hasab = account.moein.trimmed();
        x.number5 = account.taf.trimmed();
        x.center = r.center.trimmed();
        x.projeh = r.projeh.trimmed();
        x.desc = desc;
        (s == side::debit ? x.debit : x.credit) = amount;
        x.dollar = dollar;
        x.no_dollar = r.no_dollar;
        x.dollar_change = r.dollar_change;
        x.nagad = r.serial;
        x.no_nagad = kind;
        x.gharar = r.gharar;
        x.check = check;
        x.date = date;
        x.dabir = r.dabir;
        x.no_dabir = r.no_dabir;
        x.source_zavlin = r.zavlin;
        x.source_kharid = r.kharid;
        x.radif = r.radif;
        x.hasab = r.hasab;
        // Runs after the account codes are set and trimmed, since it works on the finished row,
        // and before the row is moved into the draft.
        accounting::cut_levels(x, col_width_);
        d_.rows.push_back(std::move(x));
    }

    // Records what stamp_sources must mark later. Cash needs just serial and kind, so `situation`
    // is ignored when `cheque` is false. A cheque also needs its state, its row and its number.
    void key(const voucher_source_row& r, int kind, bool cheque, int situation) {
        source_key k;
        k.nagad = r.serial;
        k.no_nagad = kind;
        if (cheque) {
            // The line just built shows the state its key posts.
            if (!d_.rows.empty()) d_.rows.back().situation = QString::number(situation);
            // For an issued cheque this value decides whether the collection mark is stamped as
            // well as the cheque's own.
            k.situation = situation;
            k.radif = r.radif;
            k.hasab = r.hasab;
            // A received cheque is matched by check_hasab, the column stamp_sources puts in its
            // WHERE clause; an issued one carries number_check.
            k.check = kind == 3 ? r.check_hasab : r.number_check;
        }
        d_.keys.push_back(std::move(k));
    }

    static QString head(const QString& babat, const voucher_source_row& r) {
        return babat + QStringLiteral(" سريال ") + QString::number(r.serial) + QStringLiteral(" برگه ") +
               QString::number(r.barg);
    }

    // Posts a cash receipt or payment. Without slips it is a plain pair of bank against person.
    // With slips the persons' side is split, while the bank side stays one line with the
    // document's total.
    void add_cash(const voucher_source_row& r) {
        // A cash row with no received amount counts as a payment, also when both amounts are zero.
        const bool receipt = r.money_res > core::money();
        const int kind = receipt ? 1 : 2;
        const QString desc = head(r.babat, r) + QStringLiteral(" مورخ ") + r.date;
        const core::money amount = receipt ? r.money_res : r.money_pay;
        const core::quantity dollar = receipt ? r.dollar_res : r.dollar_pay;
        const bank_accounts b = bank_of(r.bank);
        const pair_codes bank{b.moein_bank, b.taf_bank};
        auto put = [&](pair_codes a, side s, core::money m) { line(r, kind, a, s, m, desc, dollar, r.fish, r.vosol_date); };
        // `value` returns a temporary, and binding it to a const reference keeps it alive to the
        // end of the method. The kind is part of the key because receipts and payments are told
        // apart by kind as well as serial.
        const std::vector<cash_slip>& slips = l_.slips.value(voucher_lookups::slip_key(r.serial, kind));
        if (slips.empty()) {
            if (receipt) {
                put(bank, side::debit, amount);
                put(person_of(r.person, r.hasab_finding), side::credit, amount);
            } else {
                put(person_of(r.person, r.hasab_finding), side::debit, amount);
                put(bank, side::credit, amount);
            }
            key(r, kind, false, 0);
            return;
        }
        // A receipt of 500 with slips of 300 and 200 gives bank debit 500, first payer credit 300,
        // second payer credit 200. The entry balances when the slips add up to the document's
        // amount; no comparison is made here.
        for (size_t i = 0; i < slips.size(); ++i) {
            const cash_slip& slip = slips[i];
            const pair_codes payer = person_of(slip.person, r.hasab_finding);
            if (receipt) {
                // The bank line belongs to the document, not to a slip, so it is written on the
                // first pass only; otherwise the total would be posted once per slip.
                if (i == 0) put(bank, side::debit, amount);
                put(payer, side::credit, slip.money_res);
            } else {
                put(payer, side::debit, slip.money_pay);
                if (i == 0) put(bank, side::credit, amount);
            }
            // One key per slip, all naming the same document; stamp_sources skips the repeats.
            key(r, kind, false, 0);
        }
    }

    // Posts one recorded state of a received cheque, not its whole life. A cheque of 900 passing
    // through states 1, 2 and 3 debits and credits the box by 900, does the same to the collection
    // account, and leaves the person credited and the bank debited with 900.
    void add_received(const voucher_source_row& r) {
        const int state = r.situation_code;
        // States 7 and 8 concern the person the cheque was handed to, so their description comes
        // from babat_trans.
        const bool endorsed = state == 7 || state == 8;
        const QString desc = head((endorsed ? r.babat_trans : r.babat).trimmed(), r) + QStringLiteral(" چک ") +
                             r.check_hasab.trimmed();
        // Two different records of the bank table: `bank` supplies the bank, collection and return
        // accounts, `pos` the box where the cheque is held.
        const bank_accounts bank = bank_of(r.bank), box = bank_of(r.pos);
        const pair_codes person = person_of(r.person, r.hasab_finding);
        const pair_codes endorsee = person_of(r.person_trans, r.hasab_finding_vaghozar);
        const pair_codes at_box{box.moein_pos, box.taf_pos};
        // The box account in two forms: this one follows pattern 2 and serves states 1 and 2,
        // while states 7 and 8 use the box's own detail code in every pattern.
        const pair_codes at_box2 = intermediate(box.moein_pos, box.taf_pos, r);
        const pair_codes collecting = intermediate(bank.moein_vosol, bank.taf_vosol, r);
        auto put = [&](pair_codes a, side s) {
            line(r, 3, a, s, r.money_res, desc, r.dollar_res, r.check_hasab, r.resead_date);
            // Both lines of a state add a key with the same content; the repeat is dropped when
            // stamping. The situation passed is the document's, while the accounts were chosen by
            // the state's own code.
            key(r, 3, true, r.situation);
        };
        // State 5 passes the list query but matches no case: it adds neither lines nor keys, so
        // its mark stays unset and it is listed again next time.
        switch (state) {
        case 1:
            put(person, side::credit);
            put(at_box2, side::debit);
            break;
        case 2:
            put(collecting, side::debit);
            put(at_box2, side::credit);
            break;
        case 3:
            put({bank.moein_bank, bank.taf_bank}, side::debit);
            put(collecting, side::credit);
            break;
        case 4:
            // Undoes state 2 on the collection account and charges the person again, so the credit
            // from state 1 is cancelled.
            put(person, side::debit);
            put(collecting, side::credit);
            break;
        case 6:
            put(person, side::debit);
            put({bank.moein_return, bank.taf_return}, side::credit);
            break;
        case 7:
            put(endorsee, side::debit);
            put(at_box, side::credit);
            break;
        case 8:
            put(at_box, side::debit);
            put(endorsee, side::credit);
            break;
        default:
            break;  // no state, or with the legal department: nothing to post
        }
    }

    // Posts an issued cheque as it stands now. For 700 in patterns other than 3, the issue debits
    // the person and credits the payable account, and the collection debits payable and credits
    // the bank. Pattern 3 skips the payable account and debits the person directly on collection.
    void add_issued(const voucher_source_row& r) {
        const bool collected = r.vosol != 0;
        // Returning before any key is added matters: the cheque stays unstamped and is still
        // listed when it is collected.
        if (!collected && pattern_ == 3) return;  // pattern 3 posts an issued cheque only when collected
        const QString cheque = r.number_check.trimmed();
        const QString desc =
            collected ? head(r.babat, r) + QStringLiteral(" چک ") + cheque + QStringLiteral(" وصول چک ") + r.vosol_date +
                            QStringLiteral(" صورت حساب بانك ") + r.sorat_bank.trimmed()
                      : head(r.babat.trimmed(), r) + QStringLiteral(" چک ") + cheque + QStringLiteral(" سررسيد چک ") +
                            r.resead_date;
        // A collected cheque is given situation 3 whatever its row holds, because stamp_sources
        // looks for 3 or 4 to set the collection mark.
        const int situation = collected ? 3 : r.situation;
        const bank_accounts bank = bank_of(r.bank);
        const pair_codes person = person_of(r.person, r.hasab_finding);
        const pair_codes payable = intermediate(bank.moein_payable, bank.taf_payable, r);
        auto put = [&](pair_codes a, side s) {
            line(r, 4, a, s, r.money_pay, desc, r.dollar_pay, r.number_check, QString());
            key(r, 4, true, situation);
        };
        if (collected) {
            put(pattern_ == 3 ? person : payable, side::debit);
            put({bank.moein_bank, bank.taf_bank}, side::credit);
        } else if (r.situation_code == 2) {
            put(person, side::debit);
            put(payable, side::credit);
        } else {
            // Reached for any uncollected state other than 2; it reverses the two issue lines.
            put(person, side::credit);
            put(payable, side::debit);
        }
    }

    const voucher_lookups& l_;
    int pattern_;
    int col_width_;
    treasury_draft d_;
};

}  // namespace

// Maps a layout name to its place among the first four layouts, counted from 1: the third name
// gives 3, and an unknown name or a later layout gives 0. Reordering those names would change the
// posting rules.
int pattern_number(const QString& text) {
    const QStringList& names = accounting::posting_layouts();
    const int i = names.mid(0, 4).indexOf(text.trimmed());
    return i < 0 ? 0 : i + 1;
}

// Row order is kept, so the lines follow the order of list_voucher_sources. The lookups must have
// been read for these same rows, or accounts and slips come out missing.
treasury_draft build_treasury_draft(const std::vector<voucher_source_row>& rows, const voucher_lookups& lookups,
                                    int pattern, int col_width) {
    builder b(lookups, pattern, col_width);
    for (const voucher_source_row& r : rows) b.add(r);
    return b.take();
}

// The dates only go into the description text; they do not filter `rows`, which must already be
// limited to the period.
std::vector<draft_row> summarise_treasury(const std::vector<draft_row>& rows, const QString& from, const QString& to) {
    return accounting::summarise(rows, false, QStringLiteral("اسناد نقدينگي از تاريخ ") + from + QStringLiteral(" تا ") + to);
}

std::optional<accounting::draft_failure> check_treasury_draft(const QString& pattern, const QString& date,
                                                              const std::vector<draft_row>& rows,
                                                              const accounting::voucher_chart& chart, int col_width) {
    return accounting::check_draft(pattern, date, rows, chart, col_width, accounting::draft_wording::treasury);
}

// Only fills in the post description; nothing is written here. `rows` may be the summarised lines,
// but `keys` must be those of the full draft they came from, so that each source is still marked.
accounting::draft_post treasury_post(const treasury_post_context& g, const QString& pattern, const QString& date,
                                     const std::vector<draft_row>& rows, const std::vector<source_key>& keys) {
    accounting::draft_post p;
    p.company = g.company;
    p.layout = pattern;
    p.date = date;
    p.station = QStringLiteral("سند نقدينگي");
    p.attach = QStringLiteral("سند نقدينگي");
    p.copy = 1;
    p.dabir = 0;
    p.log_action = true;
    p.first_serial = g.first_sanad;
    p.col_width = g.col_width;
    p.user_name = g.user_name;
    p.user_serial = g.user_serial;
    p.wording = accounting::draft_wording::treasury;
    // Only a user who may issue treasury vouchers writes one.
    p.rights = g.rights;
    p.post_right = QStringLiteral("MENU_NAGAD_SODOR_SANAD");
    p.rows = rows;
    // Exactly one of the two cheque-number flags is set, chosen by whether the pattern is number
    // 4.
    if (pattern_number(pattern) == 4)
        p.check_number_treasury_date = true;
    else
        p.check_number_from_check = true;
    const int company = g.company;
    // Company and keys are captured by value because the callback runs later, when the arguments
    // of this function may no longer exist. The mark written is the tracking number, not the
    // voucher serial.
    p.stamp = [company, keys](db::connection& c, const std::vector<qint64>&, qint64 paygir) {
        return stamp_sources(c, company, keys, paygir);
    };
    // The voucher's serial, its tracking number and the pattern's name, separated by blanks.
    const QString name = pattern.trimmed();
    // The three-argument form of `arg` replaces all places in one pass, so a percent sign inside
    // the pattern's name is not taken for a placeholder.
    auto filled = [name](const QString& text, const documents::voucher_number& v) {
        return text.arg(QString::number(v.serial), QString::number(v.paygir), name);
    };
    p.audit_table = QStringLiteral("nagad_carbar_control");
    p.sale_audit_action = QStringLiteral("ايجاد");
    p.sale_audit_text = [filled](const documents::voucher_number& v) {
        return filled(QStringLiteral("نقدينگي توليد سند حسابداري به شماره سند %1 و شماره پيگيري %2 %3"), v);
    };
    p.usage_text = [filled](const documents::voucher_number& v) {
        return filled(QStringLiteral("از نقدينگي توليد سند حسابداري به شماره سند %1 و شماره پيگيري %2 %3"), v);
    };
    return p;
}

}  // namespace treasury

namespace treasury {

namespace {

// A value that cannot be read as money becomes zero. That affects the kind of entry too, since a
// zero money_res makes the builder treat the row as a payment.
core::money money_of(const db::row_set& r, const char* column) {
    return core::money::from_db(r.value(n(column))).value_or(core::money());
}

core::quantity quantity_of(const db::row_set& r, const char* column) {
    return core::quantity::from_db(r.value(n(column))).value_or(core::quantity());
}

// The columns of a list row, read the same way for the three kinds of rows.
voucher_source_row row_of(const db::row_set& r) {
    voucher_source_row x;
    auto t = [&](const char* c) { return r.text(n(c)); };
    x.no = t("no");
    x.serial = r.value(n("serial")).toLongLong();
    x.money_res = money_of(r, "money_res");
    x.money_pay = money_of(r, "money_pay");
    x.person = t("person");
    x.person_trans = t("person_trans");
    x.hasab_finding = t("hasab_finding");
    x.hasab_finding_vaghozar = t("hasab_finding_vaghozar");
    x.bank = r.value(n("bank")).toLongLong();
    x.pos = r.value(n("pos")).toLongLong();
    x.center = t("center");
    x.projeh = t("projeh");
    x.gharar = t("gharar");
    x.babat = t("babat");
    x.babat_trans = t("babat_trans");
    x.barg = r.value(n("barg")).toLongLong();
    x.date = t("date");
    x.dollar_res = quantity_of(r, "dollar_res");
    x.dollar_pay = quantity_of(r, "dollar_pay");
    x.no_dollar = t("no_dollar");
    x.dollar_change = money_of(r, "dollar_change");
    x.kharid = t("kharid");
    x.zavlin = t("zavlin");
    x.dabir = r.value(n("dabir")).toLongLong();
    x.no_dabir = t("no_dabir");
    x.fish = t("fish");
    x.radif = r.value(n("radif")).toLongLong();
    x.hasab = r.value(n("hasab")).toLongLong();
    x.vosol = int(r.integer(n("vosol")));
    x.vosol_date = t("vosol_date");
    x.check_hasab = t("check_hasab");
    x.number_check = t("number_check");
    x.resead_date = t("resead_date");
    x.sorat_bank = t("sorat_bank");
    x.situation = int(r.integer(n("situation")));
    x.situation_code = int(r.integer(n("situation_code")));
    return x;
}

// The columns every list row takes from `nagad_sanad` (alias s), the three that differ by kind
// given after them.
QString common_columns(db::connection& c) {
    // The order is part of the contract: the list query sorts by position, with date as 15, serial
    // as 2 and no_sanad as 32. Inserting or removing a column means adjusting those numbers.
    const db::quoter q(c, "s");
    return QStringList{q("no"),         q("serial"),      q("money_res"),   q("money_pay"),  q("person"),
                       q("hasab_finding"), q("hasab_finding_vaghozar"), q("bank"), q("pos"), q("center"),
                       q("projeh"),     q("gharar"),      q("babat"),       q("barg"),       q("date"),
                       q("dollar_res"), q("dollar_pay"),  q("no_dollar"),   q("dollar_change"), q("kharid"),
                       q("zavlin"),     q("dabir"),       q("no_dabir"),    q("fish"),       q("vosol"),
                       q("vosol_date"), q("check_hasab"), q("number_check"), q("resead_date"), q("sorat_bank"),
                       q("situation"),  q("no_sanad")}
        .join(QStringLiteral(", "));
}

}  // namespace

// Lists what is still to be posted. An issued cheque can qualify twice: while its own mark is 0,
// and again after collection while vosol_hasab is 0. One posted at issue with mark 51 therefore
// returns once it is collected. Cancelled documents are left out, and both date limits are
// inclusive.
std::vector<voucher_source_row> list_voucher_sources(db::connection& c, int company, const voucher_source_filter& f) {
    const QString date = c.sql().quote(n("date"));
    QString period;
    db::binds dates;
    // The date counts as unfilled both when blank and when it holds just the slashes of the input
    // mask.
    if (!f.date1.trimmed().isEmpty() && f.date1 != QStringLiteral("    /  /  ")) {
        period += QStringLiteral(" AND s.%1 >= ?").arg(date);
        dates.push_back(f.date1);
    }
    if (!f.date2.trimmed().isEmpty() && f.date2 != QStringLiteral("    /  /  ")) {
        period += QStringLiteral(" AND s.%1 <= ?").arg(date);
        dates.push_back(f.date2);
    }
    // The same column text goes into all three parts of the UNION ALL, which need equal columns in
    // equal order. With the six columns added after it, state_order is number 38, the last sort
    // key, which keeps the states of one cheque in sequence.
    const QString cols = common_columns(c);
    // Cash lines and issued cheques carry their own state and mark; a received cheque gives one
    // row per recorded state, with the state's number, code, endorsement and mark.
    const QString sql =
        QStringLiteral(
            "SELECT %1, s.person_trans, s.babat_trans, s.radif, s.hasab, s.situation AS situation_code, 0 AS state_order "
            "FROM nagad_sanad s WHERE s.company = ? AND s.no_sanad IN (1, 2) AND COALESCE(s.batel, 0) = 0 "
            "AND COALESCE(s.hasab, 0) = 0%2 "
            "UNION ALL "
            "SELECT %1, t.person_trans, t.babat_trans, t.radif, t.hasab, t.situation_code, t.radif AS state_order "
            "FROM nagad_sanad s JOIN nagad_sanad_situation t ON t.company = s.company AND t.serial = s.serial "
            "AND t.check_hasab = s.check_hasab "
            "WHERE s.company = ? AND s.no_sanad = 3 AND COALESCE(s.batel, 0) = 0 AND COALESCE(t.hasab, 0) = 0 "
            "AND t.situation_code BETWEEN 1 AND 8%2 "
            "UNION ALL "
            "SELECT %1, s.person_trans, s.babat_trans, s.radif, s.hasab, s.situation AS situation_code, 0 AS state_order "
            "FROM nagad_sanad s WHERE s.company = ? AND s.no_sanad = 4 AND COALESCE(s.batel, 0) = 0 "
            "AND (COALESCE(s.hasab, 0) = 0 OR (COALESCE(s.vosol, 0) <> 0 AND COALESCE(s.vosol_hasab, 0) = 0))%2 "
            "ORDER BY 15, 2, 32, 38")
            .arg(cols, period);
    db::binds b;
    // The placeholders repeat in each part of the union as company followed by the dates. With
    // both dates given that makes nine values: company, from, to, three times over.
    for (int i = 0; i < 3; ++i) {
        b.push_back(company);
        b.insert(b.end(), dates.begin(), dates.end());
    }
    db::row_set r = c.query(sql, b);
    std::vector<voucher_source_row> out;
    out.reserve(size_t(r.record_count()));
    for (r.move_first(); !r.eof(); r.move_next()) out.push_back(row_of(r));
    return out;
}

// Reads in bulk what the builder needs, instead of querying per row. The slips come before the
// persons because a slip can name a payer who appears in no listed row.
voucher_lookups read_voucher_lookups(db::connection& c, int company, const std::vector<voucher_source_row>& rows) {
    voucher_lookups l;
    QSet<QString> persons;
    QSet<qint64> banks;
    QSet<qint64> cash_serials;
    for (const voucher_source_row& r : rows) {
        persons.insert(r.person.trimmed());
        if (!r.person_trans.trimmed().isEmpty()) persons.insert(r.person_trans.trimmed());
        banks.insert(r.bank);
        // Boxes and banks are rows of the same table, so one query serves both; a zero `pos` means
        // there is no box to fetch.
        if (r.pos) banks.insert(r.pos);
        if (r.no.trimmed() == cash_word) cash_serials.insert(r.serial);
    }
    // The slips of the listed cash documents, in their order.
    auto in_list = [](qsizetype count) {
        QStringList marks;
        // Builds the marks for an IN list: a count of 3 gives "?, ?, ?". Each query below is
        // skipped for an empty set, because an empty IN list is not valid in common SQL dialects.
        for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
        return marks.join(QStringLiteral(", "));
    };
    if (!cash_serials.isEmpty()) {
        db::binds b{company};
        for (qint64 s : cash_serials) b.push_back(s);
        db::row_set s = c.query(QStringLiteral("SELECT serial, no_sanad, person, money_res, money_pay FROM nagad_sanad_radif "
                                               "WHERE company = ? AND no_sanad IN (1, 2) AND serial IN (%1) "
                                               "ORDER BY serial, no_sanad, radif")
                                    .arg(in_list(cash_serials.size())),
                                b);
        for (s.move_first(); !s.eof(); s.move_next()) {
            cash_slip slip{s.text(n("person")).trimmed(), money_of(s, "money_res"), money_of(s, "money_pay")};
            persons.insert(slip.person);
            // The radif order of the query is kept in the vector, and it decides which slip's pass
            // also writes the bank line.
            l.slips[voucher_lookups::slip_key(s.value(n("serial")).toLongLong(), int(s.integer(n("no_sanad"))))]
                .push_back(std::move(slip));
        }
    }
    // Drops the blank entry left by rows or slips without a person, so it is not looked up as a
    // serial.
    persons.remove(QString());
    if (!persons.isEmpty()) {
        db::binds b{company};
        for (const QString& p : persons) b.push_back(p);
        db::row_set p = c.query(
            QStringLiteral("SELECT serial, hasab FROM file_person WHERE company = ? AND serial IN (%1)").arg(in_list(persons.size())),
            b);
        for (p.move_first(); !p.eof(); p.move_next())
            l.person_detail.insert(p.text(n("serial")).trimmed(), p.text(n("hasab")).trimmed());
    }
    if (!banks.isEmpty()) {
        db::binds b{company};
        for (qint64 s : banks) b.push_back(s);
        db::row_set k = c.query(QStringLiteral("SELECT serial, moein_bank, taf_bank, moein_pos, taf_pos, moein_vosol, taf_vosol, "
                                               "moein_return, taf_return, moein_payable, taf_payable FROM nagad_bank "
                                               "WHERE company = ? AND serial IN (%1)")
                                    .arg(in_list(banks.size())),
                                b);
        for (k.move_first(); !k.eof(); k.move_next()) {
            auto t = [&](const char* col) { return k.text(n(col)).trimmed(); };
            l.banks.insert(k.value(n("serial")).toLongLong(),
                           bank_accounts{t("moein_bank"), t("taf_bank"), t("moein_pos"), t("taf_pos"), t("moein_vosol"),
                                         t("taf_vosol"), t("moein_return"), t("taf_return"), t("moein_payable"),
                                         t("taf_payable")});
        }
    }
    return l;
}

// Returns false at the first source that is no longer free. Updates already made are not undone
// here, so the caller must roll back its transaction. `paygir` has to be nonzero, because a mark
// of 0 means unposted in these conditions.
bool stamp_sources(db::connection& c, int company, const std::vector<source_key>& keys, qint64 paygir) {
    // A document or cheque is stamped only while it is still unposted: one that another user
    // posted meanwhile makes the whole post fail. Several keys may name one document.
    QSet<QString> done;
    for (const source_key& k : keys) {
        const QString once = QStringLiteral("%1|%2|%3|%4").arg(k.no_nagad).arg(k.nagad).arg(k.check.trimmed()).arg(k.radif);
        if (k.no_nagad >= 1 && k.no_nagad <= 3) {
            // Cash is identified by kind and serial, for example 1|12. A received cheque also
            // needs its number and radif, since several of its states may be posted together, each
            // with its own mark.
            const QString doc = k.no_nagad == 3 ? once : QStringLiteral("%1|%2").arg(k.no_nagad).arg(k.nagad);
            // Without this skip, the second key of a document would find the mark just written,
            // update no row and make the post fail.
            if (done.contains(doc)) continue;
            done.insert(doc);
        }
        switch (k.no_nagad) {
        case 1:
        case 2:
            if (c.exec_count(QStringLiteral("UPDATE nagad_sanad SET hasab = ? WHERE serial = ? AND no_sanad = ? "
                                            "AND company = ? AND COALESCE(hasab, 0) = 0"),
                             {paygir, k.nagad, k.no_nagad, company}) < 1)
                return false;
            break;
        case 3:
            if (c.exec_count(QStringLiteral("UPDATE nagad_sanad_situation SET hasab = ? WHERE serial = ? AND company = ? "
                                            "AND check_hasab = ? AND radif = ? AND COALESCE(hasab, 0) = 0"),
                             {paygir, k.nagad, company, k.check.trimmed(), k.radif}) < 1)
                return false;
            // Here the row count is not checked and there is no test for a zero mark: the document
            // row is shared by all states of the cheque, and an earlier state may already have
            // marked it. The guard is on the state row above.
            c.exec(QStringLiteral("UPDATE nagad_sanad SET hasab = ? WHERE serial = ? AND no_sanad = 3 AND company = ? "
                                  "AND check_hasab = ?"),
                   {paygir, k.nagad, company, k.check.trimmed()});
            break;
        case 4: {
            // An issued cheque's collection and its own mark are each stamped once per document;
            // one already stamped by another post means its lines would be posted twice.
            const QString doc = QStringLiteral("4|%1").arg(k.nagad);
            if ((k.situation == 3 || k.situation == 4) && !done.contains(doc + QStringLiteral("|vosol"))) {
                done.insert(doc + QStringLiteral("|vosol"));
                if (c.exec_count(QStringLiteral("UPDATE nagad_sanad SET vosol_hasab = ? WHERE serial = ? AND no_sanad = 4 "
                                                "AND company = ? AND COALESCE(vosol_hasab, 0) = 0"),
                                 {paygir, k.nagad, company}) < 1)
                    return false;
            }
            // Uses the mark as it was when the list was read. A cheque posted at issue carries a
            // nonzero one and takes just the collection mark; with 0 it claims its own mark too,
            // and the SQL condition checks it is still free.
            if (k.hasab == 0 && !done.contains(doc + QStringLiteral("|hasab"))) {
                done.insert(doc + QStringLiteral("|hasab"));
                if (c.exec_count(QStringLiteral("UPDATE nagad_sanad SET hasab = ? WHERE serial = ? AND no_sanad = 4 "
                                                "AND company = ? AND COALESCE(hasab, 0) = 0"),
                                 {paygir, k.nagad, company}) < 1)
                    return false;
            }
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// The setup column no_sanad holds the pattern's name here, not a document kind as in the other
// tables. A company without a setup row gets an empty name.
QString read_pattern(db::connection& c, int company) {
    db::row_set r = c.query(QStringLiteral("SELECT no_sanad FROM nagad_setup WHERE company = ?"), {company});
    if (r.empty()) return {};
    r.move_first();
    return r.text(n("no_sanad")).trimmed();
}

// An update only: for a company without a setup row nothing is stored and no error is raised.
void store_pattern(db::connection& c, int company, const QString& pattern) {
    c.exec(QStringLiteral("UPDATE nagad_setup SET no_sanad = ? WHERE company = ?"), {pattern.trimmed(), company});
}

// The guide is fixed text, not derived from the builder, so a change to the posting rules has to
// be made in both places.
QString posting_guide() {
    struct block {
        const char16_t* heading;
        std::vector<const char16_t*> rules;
        bool gap_before = false;
    };
    const std::vector<block> blocks = {
        {u"----- دريافت نقدي -----",
         {u"معين و تفصيلي حساب محل دريافت (بانک و يا صندوق) : بدهکار", u"تفصيلي شخص پرداخت کننده و معين تشخيص حساب : بستانکار"}},
        {u"----- پرداخت نقدي -----",
         {u"تفصيلي شخص دريافت کننده و معين تشخيص حساب : بدهکار", u"معين و تفصيلي حساب محل پرداخت (بانک و يا صندوق) : بستانکار"},
         true},
        {u"----- دريافت چک -----", {}, true},
        {u"----- وضعيت چک نزد صندوق -----",
         {u"( اگر نوع دوم انتخاب شده باشد تفصيلي شخص پرداخت کننده جايگزين حساب تفصيلي نزد صندوق محل تحويل ميگردد )",
          u"معين و تفصيلي حساب نزد صندوق محل تحويل : بدهکار", u"تفصيلي شخص پرداخت کننده و معين تشخيص حساب : بستانکار"}},
        {u"----- وضعيت چک در جريان وصول -----",
         {u"( اگر نوع دوم انتخاب شده باشد تفصيلي شخص پرداخت کننده جايگزين حساب در جريان وصول بانک ميگردد )",
          u"معين و تفصيلي حساب چک در جريان وصول بانک واگذارشده : بدهکار", u"معين و تفصيلي حساب نزد صندوق محل تحويل : بستانکار"}},
        {u"----- وضعيت چک وصول شده -----",
         {u"معين و تفصيلي حساب بانک واگذارشده : بدهکار",
          u"( اگر نوع دوم انتخاب شده باشد تفصيلي شخص پرداخت کننده جايگزين حساب در جريان وصول بانک ميگردد )",
          u"معين و تفصيلي حساب چک در جريان وصول بانک واگذارشده : بستانکار"}},
        {u"----- وضعيت چک برگشت شده -----",
         {u"تفصيلي شخص پرداخت کننده و معين تشخيص حساب : بدهکار",
          u"( اگر نوع دوم انتخاب شده باشد تفصيلي شخص پرداخت کننده جايگزين حساب در جريان وصول بانک ميگردد )",
          u"معين و تفصيلي حساب چک در جريان وصول بانک واگذارشده : بستانکار"}},
        {u"----- وضعيت چک استرداد شده -----",
         {u"تفصيلي شخص پرداخت کننده و معين تشخيص حساب : بدهکار", u"معين و تفصيلي حساب چک استرداد محل تحويل : بستانکار"}},
        {u"----- وضعيت چک واگذار شده -----",
         {u"تفصيلي شخصي که به آن واگذار شده و معين تشخيص حساب واگذار شده : بدهکار",
          u"معين و تفصيلي حساب چک نزد صندوق محل تحويل : بستانکار"}},
        {u"----- وضعيت چک برگشتي واگذار شده -----",
         {u"معين و تفصيلي حساب چک نزد صندوق محل تحويل : بدهکار",
          u"تفصيلي شخصي که به آن واگذار شده و معين تشخيص حساب واگذار شده : بستانکار"}},
        {u"----- پرداخت چک -----", {}, true},
        {u"----- وضعيت چک درجريان وصول -----",
         {u"تفصيلي شخص دريافت کننده چک و معين تشخيص حساب : بدهکار",
          u"( اگر نوع دوم انتخاب شده باشد تفصيلي شخص پرداخت کننده جايگزين حساب پرداختني بانک محل پرداخت ميگردد )",
          u"معين و تفصيلي حساب پرداختني بانک محل پرداخت : بستانکار"}},
        {u"----- وضعيت چک وصول شده -----",
         {u"( اگر نوع سوم انتخاب شده باشد )", u"تفصيلي شخص دريافت کننده چک و معين تشخيص حساب : بدهکار",
          u"( اگر نوع سوم انتخاب نشده باشد )", u"معين و تفصيلي حساب پرداختني بانک محل پرداخت : بدهکار",
          u"معين و تفصيلي حساب بانک محل پرداخت : بستانکار"}},
        {u"----- وضعيت چک برگشت شده -----",
         {u"( اگر نوع دوم انتخاب شده باشد تفصيلي شخص پرداخت کننده جايگزين حساب پرداختني بانک محل پرداخت ميگردد )",
          u"معين و تفصيلي حساب پرداختني بانک محل پرداخت : بدهکار", u"تفصيلي شخص دريافت کننده چک و معين تشخيص حساب : بستانکار"}},
    };
    // An empty line first; every heading and rule on its own line followed by an empty line; a
    // block's last rule line followed by two; three headings preceded by one more.
    QString t = QStringLiteral("\n");
    for (const block& b : blocks) {
        if (b.gap_before) t += u'\n';
        t += QString::fromUtf16(b.heading) + QStringLiteral("\n\n");
        // A heading without rules skips the loop and gets only its own empty line. Comparing i + 1
        // with the size avoids subtracting from an unsigned zero.
        for (size_t i = 0; i < b.rules.size(); ++i)
            t += QString::fromUtf16(b.rules[i]) + (i + 1 == b.rules.size() ? QStringLiteral("\n\n\n") : QStringLiteral("\n\n"));
    }
    return t;
}

}  // namespace treasury
