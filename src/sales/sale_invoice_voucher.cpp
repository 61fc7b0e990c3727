/*
 * Turns a sales invoice into the lines of an accounting voucher and wraps them in a voucher
 * request. The database reads are listed first and their results are consumed by position, so the
 * function that lists them and the one that builds the lines must agree on order. The builder goes
 * through buyer, discount, sales, prepayment and additions, and throws a refusal as soon as a
 * needed account or record is missing. The request step then adds the explanation, drops lines
 * without an amount and puts debits before credits.
 */
#include "sales/sale_invoice_voucher.h"

#include <optional>

#include "documents/audit_number.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "sales/sale_settings.h"

namespace sales {

namespace {

// These texts are compared with the trimmed setting, so they must match it character for
// character. A setting that equals none of them follows the general path: one centre, no
// prepayment line, and the configured discount account.
const QString pattern_two = QStringLiteral("نوع دوم");
const QString pattern_four = QStringLiteral("نوع چهارم");
const QString pattern_six = QStringLiteral("نوع ششم");

// Adds the common closing sentence after two carriage returns. Because it does not return, code
// after a failed check may use the value without testing it again; focus names the field concerned
// and may be empty.
[[noreturn]] void refuse(const QString& first, const QString& focus = {}) {
    throw refusal(first + QStringLiteral("\r\r") + voucher_refusal_tail(), focus);
}

// Sets accounts, amounts and centre; the explanation and the invoice serial are added later by
// sale_voucher_request.
documents::voucher_line_request line(const QString& moein, const QString& taf, core::money debit,
                                     core::money credit, const QString& center = {}) {
    documents::voucher_line_request l;
    l.moein = moein;
    l.taf = taf;
    l.debit = debit;
    l.credit = credit;
    l.center = center;
    return l;
}

// The ledger and detail accounts of a centre; nullopt when the company has no such centre.
struct centre_accounts {
    QString moein1, taf1;
};
// Selects the two columns that centre_of reads by name, so both must change together.
std::pair<QString, db::binds> centre_read(int company, const QString& code) {
    return {QStringLiteral("SELECT moein1, taf1 FROM center WHERE company = ? AND center_code = ?"), {company, code}};
}
// A missing centre gives nullopt, while a centre with a blank account gives an empty moein1;
// callers refuse the two cases with different messages.
std::optional<centre_accounts> centre_of(db::row_set r) {
    if (r.empty()) return std::nullopt;
    r.move_first();
    return centre_accounts{r.text(QStringLiteral("moein1")).trimmed(), r.text(QStringLiteral("taf1")).trimmed()};
}

// amount × part / whole rounded to whole rials, halves to the even neighbour; 0 for a zero whole.
core::money share(core::money amount, core::rate part, core::rate whole) {
    // Guards the division below. With a real whole, 900 rials at part 6 of whole 9 give 600; 5
    // rials at 1 of 2 are 2.5 and become 2, while 7 rials are 3.5 and become 4.
    if (whole.is_zero()) return {};
    qint64 out = 0;
    // The product is formed in 128 bits so that a large amount times a rate does not overflow
    // before the division. A false result is raised as an overflow instead of being returned as an
    // amount.
    if (!core::detail::divide_rounded(static_cast<__int128>(amount.rials()) * part.units(), whole.units(),
                                      core::rounding::half_even, out))
        throw core::amount_overflow();
    return core::money::from_rials(out);
}

// Takes the serial and number separately, not the invoice, so the callback in the request needs to
// keep just those two values.
QString usage_text(const documents::voucher_number& n, qint64 serial, const QString& factor) {
    return QStringLiteral(" توليد سند حسابداري به شماره سند ") + documents::audit_number(n.serial) +
           QStringLiteral(" و شماره پيگيري ") + documents::audit_number(n.paygir) +
           QStringLiteral(" از فاكتور فروش به شماره سريال ") + documents::audit_number(serial) +
           QStringLiteral(" و شماره فاکتور ") + factor;
}

}  // namespace

QString voucher_refusal_tail() { return QStringLiteral(" امکان صدور سند مالي وجود ندارد "); }

std::vector<std::pair<QString, db::binds>> sale_voucher_reads(const sale_invoice& inv, const sale_setup& setup) {
    // The buyer, the centre of the invoice or of each line, and the list entry of each addition.
    const int company = inv.company;
    // The order is a contract with sale_voucher_lines: buyer, centres, additions. With three lines
    // and two additions, the fourth pattern gives six reads (buyer 0, centres 1 to 3, additions 4
    // and 5); other patterns give four.
    std::vector<std::pair<QString, db::binds>> reads{
        {QStringLiteral("SELECT hasab FROM file_person WHERE company = ? AND serial = ?"), {company, inv.person.trimmed()}}};
    // Lines sharing a centre still get a read each, which keeps the positions in step with the
    // lines.
    if (setup.no_sanad.trimmed() != pattern_four)
        reads.push_back(centre_read(company, inv.center.trimmed()));
    else
        for (const sale_invoice_line& l : inv.lines) reads.push_back(centre_read(company, l.center.trimmed()));
    for (const sale_invoice_addition& a : inv.additions)
        reads.push_back({QStringLiteral("SELECT arzesh, moein, taf, moein1, taf1, zarib24, zarib36, "
                                        "percent_add FROM sale_add_menus WHERE company = ? AND serial = ?"),
                         {company, a.serial.trimmed()}});
    return reads;
}

std::vector<documents::voucher_line_request> sale_voucher_lines(db::connection& c, const sale_invoice& inv,
                                                                const sale_setup& setup) {
    // Refuses before the database is asked, since an invoice without an amount needs no reads.
    if (inv.sum_amount.is_zero()) refuse(QStringLiteral(" مبلغ و في براي کالاها وارد نشده است "));
    return sale_voucher_lines(inv, setup, c.query_all(sale_voucher_reads(inv, setup)));
}

// Expects the results of sale_voucher_reads for this same invoice and setup, in that order; other
// results would pair accounts with the wrong lines.
std::vector<documents::voucher_line_request> sale_voucher_lines(const sale_invoice& inv, const sale_setup& setup,
                                                                std::vector<db::row_set> read) {
    // Checked again because this overload can be called directly with results already fetched.
    if (inv.sum_amount.is_zero()) refuse(QStringLiteral(" مبلغ و في براي کالاها وارد نشده است "));

    const QString pattern = setup.no_sanad.trimmed();
    const bool two = pattern == pattern_two, four = pattern == pattern_four, six = pattern == pattern_six;
    const QString moein1 = setup.moein1.trimmed();
    const QString moein3 = setup.moein3.trimmed();
    const QString moein_takhfif = setup.moein_takhfif.trimmed();
    const QString taf_takhfif = setup.taf_takhfif.trimmed();
    std::vector<documents::voucher_line_request> out;

    // Position 0 belongs to the buyer; each centre and addition below takes the next one exactly
    // once, so a skipped or extra increment shifts all that follow.
    size_t next_read = 1;

    // The buyer and its detail account B.
    db::row_set& buyer = read[0];
    // Thrown directly, not through refuse, because this text already contains the closing
    // sentence.
    if (buyer.empty())
        throw refusal(QStringLiteral(" نام خريدار مشخص نشده است ... امکان صدور سند مالي وجود ندارد "),
                      QStringLiteral("person_list"));
    buyer.move_first();
    const QString b = buyer.text(QStringLiteral("hasab")).trimmed();
    if (b.isEmpty())
        throw refusal(QStringLiteral(" حساب تفصيلي خريدار مشخص نشده است ... امکان صدور سند مالي وجود ندارد "),
                      QStringLiteral("person_list"));
    // An account given on the invoice takes precedence over the configured one.
    const QString buyer_moein = !inv.moein.trimmed().isEmpty() ? inv.moein.trimmed() : moein1;
    if (buyer_moein.isEmpty()) refuse(QStringLiteral(" حساب معين تشخيص حساب خريدار مشخص نشده است "));

    // A prepayment matters under the second pattern alone; elsewhere the buyer is debited in full.
    const bool prepaid = two && !inv.pish_par.is_zero();
    core::money buyer_debit = inv.sum_amount_f;
    // With a total of 1000 and a prepayment of 300, the buyer's account gets 700 and moein3 gets
    // 300 further down, both under the same detail account. A blank moein3 leaves the debit whole
    // here, but the prepayment step then refuses the voucher.
    if (prepaid && !moein3.isEmpty()) buyer_debit -= inv.pish_par;
    out.push_back(line(buyer_moein, b, buyer_debit, {}));

    // The discount: the lines' discounts and company discounts together.
    core::money discount;
    for (const sale_invoice_line& l : inv.lines) discount += l.takhfif + l.takhfif_s;
    // The account is required just when there is a discount, so a company that gives none can
    // leave the setting blank.
    if (!discount.is_zero()) {
        if (moein_takhfif.isEmpty())
            refuse(QStringLiteral(" مبلغ تخفيف مشخص شده است ولي حساب معين آن در تنظيمات مشخص نشده است "));
        out.push_back(line(moein_takhfif, six ? b : taf_takhfif, discount, {}));
    }

    // The sales: on the invoice's centre, or on each line's centre.
    auto sales_taf = [&](const centre_accounts& a) { return (setup.taf_person == 0 && !six) ? a.taf1 : b; };
    if (!four) {
        const QString code = inv.center.trimmed();
        const auto centre = centre_of(read[next_read++]);
        if (!centre) refuse(QStringLiteral(" نام مرکز فروش مشخص نشده است "), QStringLiteral("center_list"));
        if (centre->moein1.isEmpty())
            refuse(QStringLiteral(" حساب معين براي مرکز فروش مشخص نشده است "), QStringLiteral("center_list"));
        out.push_back(line(centre->moein1, sales_taf(*centre), {}, inv.sum_amount, code));
    } else {
        // Each line is credited separately, even when two share a centre. The sixth pattern needs
        // no test here, as the setting cannot equal two patterns at once.
        for (const sale_invoice_line& l : inv.lines) {
            const QString code = l.center.trimmed();
            const auto centre = centre_of(read[next_read++]);
            if (!centre) refuse(QStringLiteral(" مرکز هزينه تعريف نشده است "));
            if (centre->moein1.isEmpty()) refuse(QStringLiteral(" حساب معين براي مرکز هزينه مشخص نشده است "));
            out.push_back(line(centre->moein1, (setup.taf_person == 0) ? centre->taf1 : b, {}, l.amount, code));
        }
    }

    // The prepayment.
    if (prepaid) {
        // The buyer's debit was lowered by this amount earlier, so this line has to follow for the
        // two to add up to the total.
        if (moein3.isEmpty())
            refuse(QStringLiteral(" مبلغ پيش پرداخت مشخص شده است ولي حساب معين آن در تنظيمات مشخص نشده است "));
        out.push_back(line(moein3, b, inv.pish_par, {}));
    }

    // Additions and deductions, with the accounts and rates of their list entries.
    for (const sale_invoice_addition& a : inv.additions) {
        db::row_set& e = read[next_read++];
        if (e.empty()) refuse(QStringLiteral(" عوارض مشخص نشده است "));
        e.move_first();
        const QString moein = e.text(QStringLiteral("moein")).trimmed();
        const QString taf = e.text(QStringLiteral("taf")).trimmed();
        // A rate that cannot be obtained from the column counts as zero, which also lifts the
        // demand for its account.
        const core::rate zarib24 = core::rate::from_db(e.value(QStringLiteral("zarib24"))).value_or(core::rate());
        const core::rate zarib36 = core::rate::from_db(e.value(QStringLiteral("zarib36"))).value_or(core::rate());
        if (!zarib24.is_zero() && moein.isEmpty()) refuse(QStringLiteral(" حساب معين عوارض مشخص نشده است "));
        // Entries with arzesh 1 are split between two accounts; others are booked on a single
        // account by their sign.
        if (e.integer(QStringLiteral("arzesh")) == 1) {
            const QString moein_tax = e.text(QStringLiteral("moein1")).trimmed();
            if (!zarib36.is_zero() && moein_tax.isEmpty())
                refuse(QStringLiteral(" حساب معين ماليات عوارض مشخص نشده است "));
            // The sixth pattern does not split: the whole amount goes to the first account under
            // the buyer's detail account.
            if (six) {
                out.push_back(line(moein, b, {}, a.amount));
            } else {
                // The row's percentage splits it into levy and tax. A list entry without a
                // percentage is split by the sum of its two rates instead of dividing by zero.
                core::rate whole =
                    core::rate::from_db(e.value(QStringLiteral("percent_add"))).value_or(core::rate());
                if (whole.is_zero()) whole = zarib24.plus(zarib36).value_or(core::rate());
                // With 1000 rials, rates 6 and 3 and a percentage of 9, the levy is 667 and the
                // tax below 333. A rate of 0 gives a zero line, which sale_voucher_request leaves
                // out, so its account may be blank.
                out.push_back(line(moein, taf, {}, share(a.amount, zarib24, whole)));
                out.push_back(line(moein_tax, e.text(QStringLiteral("taf1")).trimmed(), {},
                                   share(a.amount, zarib36, whole)));
            }
        } else if (a.amount > core::money()) {
            out.push_back(line(moein, six ? b : taf, {}, a.amount));
        } else {
            // Voucher amounts are written as positives, so a deduction of -200 becomes a debit of
            // 200. An amount of 0 also lands here and yields a line that is dropped later.
            out.push_back(line(moein, six ? b : taf, -a.amount, {}));
        }
    }
    return out;
}

// One sentence with serial, number, date and buyer, used as the explanation of every line in the
// request.
QString sale_voucher_line_text(const sale_invoice& inv) {
    return QStringLiteral("بابت فاکتور فروش به شماره سريال ") + QString::number(inv.serial) +
           QStringLiteral(" به شماره فاکتور ") + inv.factor.trimmed() + QStringLiteral(" به تاريخ ") +
           inv.date.trimmed() + QStringLiteral(" به ") + inv.person_name.trimmed();
}

documents::voucher_request sale_voucher_request(const sale_invoice& inv,
                                                const std::vector<documents::voucher_line_request>& lines,
                                                const QString& user_name, qint64 user_serial) {
    documents::voucher_request r;
    r.company = inv.company;
    r.attach = inv.attach.trimmed();
    r.station = QStringLiteral("سند فروش");
    r.no_sanad = 1;
    r.person_save = user_name;
    r.user_serial = user_serial;
    const QString text = sale_voucher_line_text(inv);
    // All pure debits first, then all pure credits, each in the order built.
    for (const bool debits : {true, false}) {
        // Built as buyer debit, sales credit, prepayment debit, the lines come out as buyer,
        // prepayment, sales. A line with both sides zero, or both filled, matches neither pass and
        // is left out.
        for (const documents::voucher_line_request& l : lines) {
            const bool debit = !l.debit.is_zero() && l.credit.is_zero();
            const bool credit = l.debit.is_zero() && !l.credit.is_zero();
            if (debits ? !debit : !credit) continue;
            // Works on a copy, so the caller's lines stay without explanation and serial.
            documents::voucher_line_request w = l;
            w.explain = text;
            w.sale = inv.serial;
            w.dabir = 0;
            r.lines.push_back(w);
        }
    }
    // The voucher's numbers arrive as an argument when this is called, so the text cannot be built
    // yet. Serial and number are captured by value, which lets the request outlive the invoice.
    r.usage_text = [serial = inv.serial, factor = inv.factor](const documents::voucher_number& n) {
        return usage_text(n, serial, factor);
    };
    return r;
}

// Gives the same wording as the request's callback, for a caller that holds the invoice and the
// voucher number.
QString sale_voucher_usage_text(const documents::voucher_number& n, const sale_invoice& inv) {
    return usage_text(n, inv.serial, inv.factor);
}

}  // namespace sales
