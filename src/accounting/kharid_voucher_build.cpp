/*
 * Turns purchase and purchase-return documents already held in memory into the rows of a draft
 * voucher. Both public builders go through one routine, steered by a posting method from 1 to 3
 * and a flag that swaps the debit and credit sides for returns. For each document a small helper
 * appends rows to the shared draft, while the document's serial is noted in the draft's taken
 * list. Levels are cut only once all rows are in place. The remaining functions compose Persian
 * text: row descriptions, the summary line and the explanation of each method, which has no effect
 * on the rows.
 */
#include "accounting/kharid_voucher_build.h"

#include "documents/audit_number.h"

namespace accounting {

namespace {

using documents::audit_number;

// Rows carry their direction in the debit or credit column, so signed amounts are reduced to their
// size first: -250 becomes 250.
core::money abs_of(core::money m) { return m < core::money() ? -m : m; }

// With the option on, "A00123456" gives "123456"; a serial shorter than six characters comes back
// whole. With it off the result is empty.
QString option_of(const QString& dish_serial, bool mquvan) { return mquvan ? dish_serial.right(6) : QString(); }

// Appends the lines of one purchase document, each carrying its serial.
struct maker {
    // A reference, so makers created one after another for different documents all append to the
    // same draft, which must outlive them.
    draft_voucher& d;
    qint64 serial;

    // The returned reference points into d.rows. Finish with it before the next add, since growing
    // the list can move its rows.
    draft_row& add(const QString& moein, const QString& taf, core::money debit, core::money credit,
                   const QString& desc, const QString& check = {}) {
        draft_row r;
        r.num_hasab = moein;
        r.number5 = taf;
        r.desc = desc;
        r.debit = debit;
        r.credit = credit;
        r.zavlin = serial;
        r.check = check;
        d.rows.push_back(std::move(r));
        return d.rows.back();
    }
    // An item or vendor line of a listed line: the invoice's centre and the line's project,
    // currency and contract.
    draft_row& add_line(const kharid_source_document& s, const kharid_source_line& l, const QString& moein,
                        const QString& taf, core::money debit, core::money credit, const QString& desc,
                        const QString& check = {}) {
        // The row is already in the draft here; the extra fields are filled in place through the
        // reference.
        draft_row& r = add(moein, taf, debit, credit, desc, check);
        r.center = s.center;
        r.projeh = l.projeh;
        r.dollar = l.dollar;
        r.no_dollar = l.no_dollar;
        r.gharar = l.gharar;
        r.dabir = l.dabir;
        r.no_dabir = l.no_dabir;
        return r;
    }
};

// Description for the document-total rows of methods 1 and 3. It names both the serial and the
// invoice number, and its wording follows the returns flag rather than in_out.
QString d1(const kharid_source_document& s, bool returns) {
    return (returns ? QStringLiteral(" برگشت از خريد ") : QStringLiteral(" خريد ")) +
           QStringLiteral(" طي سريال و فاكتور شماره ") + audit_number(s.serial) + QStringLiteral(" و ") + s.factor +
           QStringLiteral(" بمورخ ") + s.date + QStringLiteral(" از ") + s.person_name.trimmed();
}

// Description for the item rows of methods 2 and 3 and the vendor rows of method 2; the kind of
// document comes from its own in_out text.
QString d2(const kharid_source_document& s) {
    return s.in_out.trimmed() + QStringLiteral(" طي فاکتور شماره") + s.factor.trimmed() + QStringLiteral(" بمورخ ") +
           s.date + QStringLiteral(" از ") + s.person_name;
}

// Description for addition and deduction rows; it quotes the serial and leaves out the invoice
// number.
QString d3(const kharid_source_document& s) {
    return s.in_out.trimmed() + QStringLiteral(" طي سريال فاکتور شماره ") + audit_number(s.serial) +
           QStringLiteral(" بمورخ ") + s.date + QStringLiteral(" به ") + s.person_name;
}

// A code made only of blanks counts as missing and falls back to the account in the settings.
QString vendor_account(const kharid_source_document& s, const kharid_voucher_settings& st) {
    return s.moein.trimmed().isEmpty() ? st.moein3 : s.moein.trimmed();
}

// The addition and deduction lines of one document. A purchase debits additions and the
// value-added shares and credits deductions; a return the other way round.
void add_additions(maker& m, draft_voucher& d, const kharid_source_document& s, const kharid_voucher_settings& st,
                   bool returns, const QString& check) {
    const QString desc = d3(s);
    for (const source_addition& a : s.additions) {
        // Noted before any skip below, so an addition that yields no row still records the serial.
        // The list can therefore hold the same serial several times.
        d.taken.push_back(s.serial);
        QString levy = returns ? a.moein2 : a.moein, levy_taf = returns ? a.taf2 : a.taf;
        QString tax = returns ? a.moein3 : a.moein1, tax_taf = returns ? a.taf3 : a.taf1;
        // Purchases only: with this setting the vendor's detail replaces both details configured
        // on the addition.
        if (!returns && st.taf_person2 == 1) levy_taf = tax_taf = s.vendor_detail;
        const core::money whole = abs_of(a.amount);
        auto append = [&](const QString& moein, const QString& taf, bool debit, core::money amount, bool with_check) {
            // Zero amounts leave no row, nor do additions with neither account nor detail; having
            // one of the two is enough.
            if (amount.is_zero() || (moein.isEmpty() && taf.isEmpty())) return;
            m.add(moein, taf, debit ? amount : core::money(), debit ? core::money() : amount, desc,
                  with_check ? check : QString());
        };
        if (!a.arzesh) {
            if (a.tik) continue;
            const bool addition = a.amount > core::money();
            // Purchase: an addition is debited (with the option), a deduction credited.
            const bool debit = returns ? !addition : addition;
            // A purchase addition of 500 is debited 500 and one of -200 credited 200; in a return
            // the same two are credited 500 and debited 200. Only the purchase debit carries the
            // check.
            append(levy, levy_taf, debit, whole, !returns && addition);
        } else {
            // The tax row takes the remainder instead of being computed separately, so both parts
            // always add up to the whole: of 90 with a share of 60, the tax is 30. A zero
            // percent_add makes the share zero, which drops the levy row and sends the full amount
            // to tax. The test also keeps a zero percentage from reaching levy_share.
            const core::money share = a.percent_add.is_zero() ? core::money() : levy_share(whole, a.zarib24, a.percent_add);
            append(levy, levy_taf, !returns, share, !returns);
            append(tax, tax_taf, !returns, whole - share, !returns);
        }
    }
}

// Documents by first appearance; the first listed line's `dish_serial` stands for the document.
QString first_dish(const kharid_source_document& s) { return s.lines.empty() ? QString() : s.lines.front().dish_serial; }

draft_voucher build(const std::vector<kharid_source_document>& docs, const kharid_voucher_settings& st, int method,
                    bool mquvan, int col_width, bool returns) {
    draft_voucher d;
    // An unknown method gives an empty draft, with no rows and nothing taken.
    if (method < 1 || method > 3) return d;
    const bool opt = mquvan && !returns;
    // Methods 1 and 3 share the vendor row for the document total and the addition rows. They
    // differ in the opposite side: one intermediary row per document in method 1, one row per item
    // line in method 3.
    if (method == 1 || method == 3) {
        for (const kharid_source_document& s : docs) {
            maker m{d, s.serial};
            const QString v = s.vendor_detail;
            const QString a = vendor_account(s, st);
            const QString check = option_of(first_dish(s), opt);
            if (!returns) {
                if (method == 1)
                    m.add(st.moein1, st.taf_person == 1 ? v : st.taf1, s.sum_amount, {}, d1(s, false), check);
                // The vendor gets sum_amount_f while the intermediary gets sum_amount, and the
                // addition rows cover the difference. With 1000, an addition of 90 and 1090,
                // debits of 1000 + 90 meet the credit of 1090.
                m.add(a, v, {}, s.sum_amount_f, d1(s, false));
            } else {
                m.add(a, v, abs_of(s.sum_amount_f), {}, d1(s, true));
                if (method == 1) m.add(st.moein2, st.taf_person == 1 ? v : st.taf2, {}, abs_of(s.sum_amount), d1(s, true));
            }
            d.taken.push_back(s.serial);
            add_additions(m, d, s, st, returns, check);
        }
        // A second pass over the documents, so item rows follow the vendor and addition rows of
        // all documents. Each row takes the check from its own line, not from the document's first
        // line.
        if (method == 3) {
            for (const kharid_source_document& s : docs) {
                maker m{d, s.serial};
                for (const kharid_source_line& l : s.lines) {
                    const core::money amount = abs_of(l.amount);
                    m.add_line(s, l, l.item_moein6, l.item_taf6, returns ? core::money() : amount,
                               returns ? amount : core::money(), d2(s), option_of(l.dish_serial, opt));
                    d.taken.push_back(s.serial);
                }
            }
        }
    } else {
        // Each line makes a balanced pair: a purchase line of 300 debits the item's cost account
        // 300 and credits the vendor 300. Document sums and additions are not used here, and a
        // document without lines adds no row and is not taken.
        for (const kharid_source_document& s : docs) {
            maker m{d, s.serial};
            for (const kharid_source_line& l : s.lines) {
                const core::money amount = abs_of(l.amount);
                const QString vendor = s.moein.trimmed();  // no fallback in this method
                if (!returns) {
                    m.add_line(s, l, l.item_moein1, l.item_taf1, amount, {}, d2(s), option_of(l.dish_serial, opt));
                    m.add_line(s, l, vendor, s.vendor_detail, {}, amount, d2(s));
                } else {
                    m.add_line(s, l, vendor, s.vendor_detail, amount, {}, d2(s));
                    m.add_line(s, l, l.item_moein1, l.item_taf1, {}, amount, d2(s));
                }
                d.taken.push_back(s.serial);
            }
        }
    }
    // Runs last because add_line completes a row after it has been appended.
    for (draft_row& r : d.rows) cut_levels(r, col_width);
    return d;
}

}  // namespace

draft_voucher build_kharid_draft(const std::vector<kharid_source_document>& docs, const kharid_voucher_settings& s,
                                 int method, bool mquvan, int col_width) {
    return build(docs, s, method, mquvan, col_width, false);
}

// Returns never carry the dish_serial detail, hence the fixed false for mquvan.
draft_voucher build_kharid_return_draft(const std::vector<kharid_source_document>& docs,
                                        const kharid_voucher_settings& s, int method, int col_width) {
    return build(docs, s, method, false, col_width, true);
}

QString kharid_summary_text(const QString& from, const QString& to) {
    return QStringLiteral(" اسناد خريد از تاريخ ") + from + QStringLiteral(" تا ") + to;
}

// For purchases only method 3 has two wordings; methods 1 and 2 ignore chosen. A method outside 1
// to 3 gives an empty text.
QString kharid_method_text(int method, bool returns, bool chosen) {
    if (!returns) {
        switch (method) {
        case 1:
            return QStringLiteral("حساب واسطه خريد مشخص شده در تنظيمات سيستم خريد بدهکار -  کد تفصيلي فروشنده و معين "
                                  "تشخيص حساب بستانکاران تجاري بستانکار ميباشد");
        case 2:
            return QStringLiteral("حساب معين و تفصيلي هر يک از کالاها که در سيستم حسابداري انبار و فرم عامل گذاري "
                                  "کالاها و در ستون عامل هزينه براي اسناد وارده مشخص شده بدهکار -  کد تفصيلي فروشنده "
                                  "و معين تشخيص حساب بستانکاران تجاري بستانکار ميباشد");
        case 3:
            return chosen ? QStringLiteral("حساب عامل گذاري کالا در تنظيمات سيستم خريد بدهکار -  کد تفصيلي فروشنده و "
                                           "معين تشخيص حساب بستانکاران تجاري بستانکار ميباشد")
                          : QStringLiteral("حساب معين و تفصيلي عامل گذاري کالا در تنظيمات سيستم خريد بدهکار -  کد "
                                           "تفصيلي فروشنده و معين تشخيص حساب بستانکاران تجاري بستانکار ميباشد");
        default:
            return {};
        }
    }
    // The return texts: on opening one blank after "-", when chosen two.
    switch (method) {
    case 1:
        return chosen ? QStringLiteral(
                            "حساب واسطه خريد مشخص شده در تنظيمات سيستم خريد بستانکار -  کد تفصيلي فروشنده و "
                            "معين تشخيص حساب بستانکاران تجاري بدهکار ميباشد")
                      : QStringLiteral(
                            "حساب واسطه خريد مشخص شده در تنظيمات سيستم خريد بستانکار - کد تفصيلي فروشنده و "
                            "معين تشخيص حساب بستانکاران تجاري بدهکار ميباشد");
    case 2:
        return chosen ? QStringLiteral(
                            "حساب معين و تفصيلي هر يک از کالاها که در سيستم حسابداري انبار و فرم عامل گذاري "
                            "کالاها و در ستون عامل هزينه براي اسناد وارده مشخص شده بستانکار -  کد تفصيلي "
                            "فروشنده و معين تشخيص حساب بستانکاران تجاري بدهکار ميباشد")
                      : QStringLiteral(
                            "حساب معين و تفصيلي هر يک از کالاها که در سيستم حسابداري انبار و فرم عامل گذاري "
                            "کالاها و در ستون عامل هزينه براي اسناد وارده مشخص شده بستانکار - کد تفصيلي "
                            "فروشنده و معين تشخيص حساب بستانکاران تجاري بدهکار ميباشد");
    case 3:
        return chosen ? QStringLiteral(
                            "حساب معين و تفصيلي عامل گذاري کالا در تنظيمات سيستم خريد بستانکار -  کد تفصيلي "
                            "فروشنده و معين تشخيص حساب بستانکاران تجاري بدهکار ميباشد")
                      : QStringLiteral(
                            "حساب معين و تفصيلي عامل گذاري کالا در تنظيمات سيستم خريد بستانکار - کد تفصيلي "
                            "فروشنده و معين تشخيص حساب بستانکاران تجاري بدهکار ميباشد");
    default:
        return {};
    }
}

}  // namespace accounting
