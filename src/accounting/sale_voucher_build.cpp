/*
 * Turns documents already read into draft voucher lines, in memory only. Both builders go through
 * the documents one by one, writing lines through a `line_maker` that stamps the document's serial
 * on each, and note the serial in `taken`. A finishing pass over all rows then uses that serial to
 * find the document again, replaces centre, project or description where the layout asks for it,
 * and calls `cut_levels`. The return build mirrors the sales build: the buyer is credited and the
 * sales amounts are debited. Settings with a non-zero `sale_hasab` give an empty draft.
 */
#include "accounting/sale_voucher_build.h"

#include <QHash>

namespace accounting {

namespace {

// The sign of an amount only picks the side of the voucher, so what is written is its size: -500
// becomes 500.
core::money abs_of(core::money m) { return m < core::money() ? -m : m; }

// The lines of one document, each carrying its serial, settlement date and description.
struct line_maker {
    // The maker owns neither of these; the builders make a new one for each document inside their
    // loop.
    draft_voucher& d;
    const source_document& s;
    QString desc;
    QString check;  // second detail of the debit lines

    // The reference returned points into `d.rows` and holds only until the next `add`, as
    // `push_back` may move the rows; finish changing a row before adding another. Zero amounts are
    // not filtered here, so callers test for them first where no line is wanted.
    draft_row& add(const QString& moein, const QString& taf, core::money debit, core::money credit,
                   const QString& center = {}) {
        draft_row r;
        r.num_hasab = moein;
        r.number5 = taf;
        r.center = center;
        r.desc = desc;
        r.debit = debit;
        r.credit = credit;
        r.zavlin = s.serial;
        r.date = s.date_pool;
        // Credit lines leave `check` as it was made, whatever the maker carries.
        if (!debit.is_zero()) r.check = check;
        d.rows.push_back(std::move(r));
        return d.rows.back();
    }
    // An amount on a side chosen by its sign: an addition credit, a deduction debit.
    void add_signed(const QString& moein, const QString& taf, core::money signed_amount, core::money part) {
        // The side comes from the whole amount and the figure from `part`, so a split item keeps
        // both parts on one side: an amount of 90 with a part of 60 credits 60, an amount of -90
        // debits 60.
        if (signed_amount > core::money())
            add(moein, taf, {}, part);
        else
            add(moein, taf, part, {});
    }
};

// One filled level is enough to post on; a line is skipped only when both are empty.
bool blank_pair(const QString& moein, const QString& taf) { return moein.isEmpty() && taf.isEmpty(); }

// Picks the lowest `radif` whatever the order of the lines, the earlier line winning a tie. Null
// for a document without lines, which the finishing passes test for.
const source_line* first_line(const source_document& s) {
    const source_line* first = nullptr;
    for (const source_line& l : s.lines)
        if (!first || l.radif < first->radif) first = &l;
    return first;
}

}  // namespace

draft_voucher build_sale_draft(const std::vector<source_document>& invoices, const sale_voucher_settings& st,
                               int layout, bool mquvan, int col_width) {
    draft_voucher d;
    if (st.sale_hasab != 0) return d;
    // These layouts post the prepayment apart from the debtor and credit items on their own
    // revenue accounts; in the others both stay within the debtor and sales lines.
    const bool prepay_layout = layout == 2 || layout == 6 || layout == 7 || layout == 8;
    const bool six_seven = layout == 6 || layout == 7;
    const bool eight = layout == 8;

    for (const source_document& s : invoices) {
        line_maker m{d, s,
                     s.in_out.trimmed() + QStringLiteral(" طي فاکتور شماره") + s.factor.trimmed() +
                         QStringLiteral(" بمورخ ") + s.date + QStringLiteral(" به ") + s.person_name,
                     mquvan ? s.dish_serial.right(6) : QString()};
        const QString buyer = s.buyer_detail;
        const QString debit_taf = eight ? s.agent_detail : buyer;
        // An account set on the invoice itself takes precedence over the one in the settings.
        const QString debtor_account = s.moein.trimmed().isEmpty() ? st.moein1 : s.moein.trimmed();
        bool wrote_debtor = false;

        // 6. Prepayment; 7. the debtor.
        core::money debtor = s.sum_amount_f;
        // With a total of 1000 and a prepayment of 300, `moein3` is debited 300 and the debtor
        // 700. A prepayment equal to the total leaves no debtor line, but `wrote_debtor` is still
        // set and steers `item_taf8` below.
        if (prepay_layout && !s.pish_par.is_zero()) {
            m.add(st.moein3, debit_taf, s.pish_par, {});
            debtor = s.sum_amount_f - s.pish_par;
            wrote_debtor = true;
        }
        if (!debtor.is_zero()) {
            m.add(debtor_account, debit_taf, debtor, {});
            wrote_debtor = true;
        }
        // 8. Discounts.
        const core::money discount = s.sum_takhfif + s.sum_takhfif_s;
        if (!discount.is_zero())
            m.add(st.moein_takhfif, eight ? s.agent_detail : six_seven ? buyer : st.taf_takhfif, discount, {});

        // 9. Items with a revenue account of their own.
        const QString item_taf8 = wrote_debtor ? s.agent_detail : buyer;
        // What is left for the common sales line: from a `sum_amount` of 1000, an item line of 250
        // posted on its own account leaves 750. When such items cover everything, no common line
        // is written.
        core::money sales = s.sum_amount;
        if (prepay_layout) {
            for (const source_line& l : s.lines) {
                if (l.item_moein3.isEmpty()) continue;
                const QString taf = layout == 2 ? l.item_taf3 : six_seven ? buyer : item_taf8;
                m.add(l.item_moein3, taf, {}, l.amount);
                sales -= l.amount;
            }
        }
        // 10. Sales revenue.
        if (!sales.is_zero()) {
            // Layout 4 credits line by line, each on the accounts of its own centre; `sales` then
            // only decides whether there is anything to post, and the amounts come from the lines.
            if (layout != 4) {
                // The later tests override the earlier ones: layouts 6 and 7 take the buyer
                // whatever `taf_person` says, and layout 8 takes the `person_sale` code, or
                // nothing when that is zero.
                QString taf = st.taf_person == 1 ? buyer : s.centre.taf1;
                if (six_seven) taf = buyer;
                if (eight) taf = s.person_sale.toLongLong() != 0 ? s.person_sale.trimmed() : QString();
                m.add(s.centre.moein1, taf, {}, sales, s.center_sale);
            } else {
                for (const source_line& l : s.lines) {
                    draft_row& r = m.add(l.centre.moein1, l.centre.taf1, {}, l.amount, l.center);
                    r.projeh = l.projeh;
                    r.gharar = l.gharar;
                }
            }
        }
        // 11. Taken.
        d.taken.push_back(s.serial);
        // 12. Additions and deductions.
        for (const source_addition& a : s.additions) {
            QString taf = a.taf, taf1 = a.taf1;
            // This replaces both second levels before any blank test or split, so the two parts of
            // a tax item get the same one.
            if (st.taf_person2 == 1) taf = taf1 = eight ? item_taf8 : buyer;
            const core::money whole = abs_of(a.amount);
            if (!a.arzesh) {
                if (six_seven) taf = buyer;
                if (whole.is_zero() || blank_pair(a.moein, taf)) continue;
                m.add_signed(a.moein, taf, a.amount, whole);
            } else if (!six_seven) {
                // The rest is found by subtraction, so both parts add up to the whole: if
                // `levy_share` gives 30 of 90, 30 goes to `moein` and 60 to `moein1`. With a zero
                // `percent_add` the whole amount goes to `moein1`.
                const core::money share = a.percent_add.is_zero() ? core::money() : levy_share(whole, a.zarib24, a.percent_add);
                const core::money rest = whole - share;
                if (!share.is_zero() && !blank_pair(a.moein, taf)) m.add_signed(a.moein, taf, a.amount, share);
                if (!rest.is_zero() && !blank_pair(a.moein1, taf1)) m.add_signed(a.moein1, taf1, a.amount, rest);
            } else {
                if (whole.is_zero() || blank_pair(a.moein, taf)) continue;
                // Layouts 6 and 7 do not split a tax item; it stays whole on `moein` with the
                // buyer.
                m.add_signed(a.moein, buyer, a.amount, whole);
            }
        }
    }

    // Finishing pass.
    QHash<qint64, const source_document*> by_serial;
    // Filled only for the layouts that look back at the document. It holds pointers into
    // `invoices`, which must stay unchanged until the pass ends.
    if (layout == 3 || layout == 5 || layout == 7)
        for (const source_document& s : invoices) by_serial.insert(s.serial, &s);
    for (draft_row& r : d.rows) {
        if (layout == 6) {
            r.center.clear();
            r.projeh.clear();
        }
        if (layout == 3 || layout == 7 || layout == 5) {
            const source_document* s = by_serial.value(r.zavlin);
            const source_line* first = s ? first_line(*s) : nullptr;
            // Layouts 3 and 7 put the first line's centre, project and contract on every row of
            // the invoice, over the sales centre set earlier; layout 5 rewrites only the
            // description. Rows of an invoice without lines stay as they are.
            if (first && layout != 5) {
                r.center = first->center;
                r.projeh = first->projeh;
                r.gharar = first->gharar;
            } else if (first) {
                r.desc = QStringLiteral("نام کالا:") + first->item_name + QStringLiteral(" بارنامه:") + s->num_barnameh +
                         QStringLiteral(" تناژ:") + first->quantity.trimmed() + QStringLiteral(" تسويه:") + s->date_pool +
                         QStringLiteral(" فاکتور:") + s->factor.trimmed();
            }
        }
        // Runs last, so that copied centres and projects pass through it as well.
        cut_levels(r, col_width);
    }
    return d;
}

draft_voucher build_return_draft(const std::vector<source_document>& returns, const sale_voucher_settings& st,
                                 int layout, int col_width) {
    draft_voucher d;
    if (st.sale_hasab != 0) return d;
    for (const source_document& s : returns) {
        line_maker m{d, s,
                     s.in_out.trimmed() + QStringLiteral(" طي سريال فاکتور شماره") + QLatin1Char(' ') +
                         QString::number(s.serial) + QStringLiteral(" بمورخ ") + s.date + QStringLiteral(" از ") +
                         s.person_name,
                     {}};
        const QString buyer = s.buyer_detail;
        // The buyer is credited with the size of the total. `add` stamps `date_pool` on each row,
        // and the return build clears it again on every line it writes.
        draft_row& b = m.add(s.moein.trimmed().isEmpty() ? st.moein1 : s.moein.trimmed(), buyer, {}, abs_of(s.sum_amount_f));
        b.date.clear();
        if (!s.by_pass_takhfif.is_zero()) m.add(st.moein_takhfif, st.taf_takhfif, {}, s.by_pass_takhfif).date.clear();
        if (layout == 1) {
            m.add(s.centre.moein2, st.taf_person == 1 ? buyer : s.centre.taf2, abs_of(s.sum_amount), {}).date.clear();
        } else if (layout == 2) {
            // Each line is debited on the sales-return pair of its own centre, so lines of 400 and
            // 600 give two debits instead of one of 1000.
            for (const source_line& l : s.lines) {
                draft_row& r = m.add(l.centre.moein2, l.centre.taf2, abs_of(l.amount), {}, l.center);
                r.projeh = l.projeh;
                r.gharar = l.gharar;
                r.date.clear();
            }
        }
        d.taken.push_back(s.serial);
        for (const source_addition& a : s.additions) {
            const core::money whole = abs_of(a.amount);
            if (!a.arzesh) {
                if (whole.is_zero() || blank_pair(a.moein2, a.taf2)) continue;
                // The sides are the reverse of the sales build: an addition of 50 is debited here,
                // a deduction of 50 credited.
                if (a.amount > core::money())
                    m.add(a.moein2, a.taf2, whole, {}).date.clear();
                else
                    m.add(a.moein2, a.taf2, {}, whole).date.clear();
            } else {
                const core::money levy = a.percent_add.is_zero() ? core::money() : levy_share(whole, a.zarib24, a.percent_add);
                // Taken as the remainder, so no rounding difference can arise between the two
                // parts: a whole of 90 with a levy of 30 leaves 60 for `moein3`.
                const core::money tax = whole - levy;
                if (!levy.is_zero() && !blank_pair(a.moein2, a.taf2)) m.add(a.moein2, a.taf2, levy, {}).date.clear();
                if (!tax.is_zero() && !blank_pair(a.moein3, a.taf3)) m.add(a.moein3, a.taf3, tax, {}).date.clear();
            }
        }
    }
    QHash<qint64, const source_document*> by_serial;
    if (layout == 3)
        for (const source_document& s : returns) by_serial.insert(s.serial, &s);
    for (draft_row& r : d.rows) {
        if (layout == 3) {
            const source_document* s = by_serial.value(r.zavlin);
            if (const source_line* first = s ? first_line(*s) : nullptr) {
                r.center = first->center;
                r.projeh = first->projeh;
                r.gharar = first->gharar;
            }
        }
        cut_levels(r, col_width);
    }
    return d;
}

}  // namespace accounting
