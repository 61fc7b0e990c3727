/*
 * Reads one accounting voucher for display and turns its database rows into plain values. load
 * joins the header to its lines and names their accounts from a chart it reads once; the view it
 * returns carries the two keys that the other queries take. Referrals go by tracking number
 * (paygir), while the action log and the pictures go by serial, so the two must not be swapped.
 * Every query is limited to the company given to the constructor, and a row that is not found
 * comes back as blank, zero, false or nullopt instead of an error.
 */
#include "accounting/voucher_view_store.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace accounting {

namespace {

// Decodes as UTF-8, which the Persian words in this file need; the SQL texts pass through it
// unchanged.
QString n(const char* s) {
    return QString::fromUtf8(s);
}

// The account part of a line's code: its `number` without the detail code after the slash.
QString moein_of(const QString& number, const QString& number5) {
    // With number "11001/25" and number5 "25" the code ends in "/25", so three characters go and
    // "11001" is left. With number5 "5" the same code stays whole, because the slash is part of
    // the comparison.
    QString code = number.trimmed();
    const QString taf = number5.trimmed();
    if (!taf.isEmpty() && code.endsWith(QLatin1Char('/') + taf)) code.chop(taf.size() + 1);
    // A code may end in a slash with no detail code after it: "11001/" also becomes "11001", so it
    // still matches the chart.
    if (code.endsWith(QLatin1Char('/'))) code.chop(1);
    return code;
}

}  // namespace

// The size is never negative; the side tells the direction. Debit 500 and credit 700 differ by
// -200, which gives 200 with "بس"; 700 and 500 give 200 with "بد".
voucher_balance balance_of(core::money debit, core::money credit) {
    const core::money d = debit - credit;
    if (d.is_zero()) return {core::money(), QString()};
    if (d.rials() > 0) return {d, n("بد")};
    return {core::money::from_rials(-d.rials()), n("بس")};
}

QString treasury_kind_text(int no_nagad) {
    switch (no_nagad) {
        case 1: return n("دريافت نقدي");
        case 2: return n("پرداخت نقدي");
        case 3: return n("دريافت چک");
        case 4: return n("پرداخت چک");
        default: return {};
    }
}

voucher_view_settings voucher_view_store::settings() {
    const QString select = n("SELECT title_red, title_green, gharar, center, projeh, control_check FROM hasab_setup "
                             "WHERE company = ?");
    // The same statement serves both reads, so the column positions used below hold for either
    // result.
    db::row_set r = c_.query(select, {company_});
    if (r.empty()) {
        c_.exec(n("INSERT INTO hasab_setup (company) VALUES (?)"), {company_});
        // Read again after the insert, because only the company was written and the other columns
        // hold what the table gave them.
        r = c_.query(select, {company_});
    }
    voucher_view_settings s;
    // Still no row: the caller gets blank captions and every optional column off.
    if (r.empty()) return s;
    s.title_red = r.value_at(0, 0).toString().trimmed();
    s.title_green = r.value_at(0, 1).toString().trimmed();
    // A flag is on only for exactly 1; a null or any other number leaves the column hidden.
    s.gharar = r.value_at(0, 2).toInt() == 1;
    s.center = r.value_at(0, 3).toInt() == 1;
    s.projeh = r.value_at(0, 4).toInt() == 1;
    s.control_check = r.value_at(0, 5).toInt() == 1;
    return s;
}

// The query joins header and lines, so one result row is one line with the header repeated on it.
// The inner join also means that a header without lines gives nullopt. Account names are matched
// in memory, which keeps the number of queries at two however many lines the voucher has.
std::optional<voucher_view> voucher_view_store::load(qint64 paygir) {
    const db::row_set r = c_.query(
        db::named(
            c_,
            u"SELECT s.serial, s.{date}, s.attach, s.{final}, s.paygir, s.radif_date, s.control_red, s.control_green, "
            "s.copy, s.station, s.number_ataf, s.date_ataf, s.desc_ataf, r.radif, r.{number}, r.number1, r.number2, "
            "r.number3, r.number4, r.number5, r.center, r.projeh, r.{explain}, r.debit, r.credit, r.dollar, "
            "r.no_dollar, r.dollar_change, r.quantity, r.quantity_change, r.kharid, r.sale, r.check_number, r.gharar, "
            "r.nagad, r.no_nagad, r.anbar, r.no_anbar, r.dabir, r.no_dabir FROM hasab_sanad s JOIN hasab_sanad_radif r "
            "ON r.company = s.company AND r.serial = s.serial WHERE s.company = ? AND s.paygir = ? ORDER BY r.radif"),
        {company_, paygir});
    if (r.empty()) return std::nullopt;
    // The chart's accounts (level 4) and detail accounts (level 5), read once.
    struct account {
        QString name, quantity, dollar, group_taf, control_save, control_aghdam, taf_ok;
    };
    // Two maps, because a detail code can be the same text as an account code; in one map the
    // later insert would replace the earlier.
    QHash<QString, account> accounts, details;
    const db::row_set chart = c_.query(
        db::named(c_,
                  u"SELECT level_hasab, {number}, name, quantity, dollar, group_taf, control_save, control_aghdam, "
                  "taf_ok FROM hasab_hasab WHERE company = ? AND level_hasab IN (4, 5)"),
        {company_});
    for (int i = 0; i < chart.record_count(); ++i) {
        // The fields of account are filled by position from columns 2 to 8, so the SELECT list and
        // the struct must keep the same order.
        auto t = [&](int col) { return chart.value_at(i, col).toString().trimmed(); };
        (chart.value_at(i, 0).toInt() == 4 ? accounts : details)
            .insert(t(1), account{t(2), t(3), t(4), t(5), t(6), t(7), t(8)});
    }
    voucher_view v;
    // Line and header columns are found by name, so the long SELECT list can be reordered. The
    // names must stay unique in it: serial, for one, is selected from the header only, though both
    // tables have it.
    auto t = [&](int row, const char* col) { return r.value_at(row, r.column_index(n(col))).toString(); };
    auto i = [&](int row, const char* col) { return r.value_at(row, r.column_index(n(col))).toLongLong(); };
    // Any row would do for the header, and row 0 exists because an empty result has already
    // returned.
    v.serial = i(0, "serial");
    // The date texts are passed on as stored, while the other header texts are trimmed.
    v.date = t(0, "date");
    v.attach = t(0, "attach").trimmed();
    v.final = t(0, "final").trimmed();
    v.paygir = i(0, "paygir");
    v.radif_date = i(0, "radif_date");
    v.control_red = int(i(0, "control_red"));
    v.control_green = int(i(0, "control_green"));
    v.copy = t(0, "copy").trimmed();
    v.station = t(0, "station").trimmed();
    v.number_ataf = t(0, "number_ataf").trimmed();
    v.date_ataf = t(0, "date_ataf");
    v.desc_ataf = t(0, "desc_ataf").trimmed();
    for (int k = 0; k < r.record_count(); ++k) {
        voucher_view_line l;
        l.radif = i(k, "radif");
        l.number = t(k, "number").trimmed();
        l.number1 = t(k, "number1").trimmed();
        l.number2 = t(k, "number2").trimmed();
        l.number3 = t(k, "number3").trimmed();
        l.number4 = t(k, "number4").trimmed();
        l.number5 = t(k, "number5").trimmed();
        // The chart is keyed by the bare account code, so the detail part is cut off first. A code
        // the chart lacks yields an account of blanks, and the line is still listed, without a
        // name or flags.
        const account a = accounts.value(moein_of(l.number, l.number5));
        l.hasab_name = a.name;
        l.taf_name = l.number5.isEmpty() ? QString() : details.value(l.number5).name;
        l.c_quantity = a.quantity;
        l.c_dollar = a.dollar;
        l.c_group_taf = a.group_taf;
        l.c_control_save = a.control_save;
        l.c_control_aghdam = a.control_aghdam;
        l.taf_ok = a.taf_ok;
        l.center = t(k, "center").trimmed();
        l.projeh = t(k, "projeh").trimmed();
        l.explain = t(k, "explain").trimmed();
        // Amounts are read as whole rials; a null amount becomes zero.
        l.debit = core::money::from_rials(i(k, "debit"));
        l.credit = core::money::from_rials(i(k, "credit"));
        l.dollar = t(k, "dollar").trimmed();
        l.no_dollar = t(k, "no_dollar").trimmed();
        l.dollar_change = t(k, "dollar_change").trimmed();
        l.quantity = t(k, "quantity").trimmed();
        l.quantity_change = t(k, "quantity_change").trimmed();
        l.kharid = t(k, "kharid").trimmed();
        l.sale = t(k, "sale").trimmed();
        l.check_number = t(k, "check_number").trimmed();
        l.gharar = t(k, "gharar").trimmed();
        l.nagad = i(k, "nagad");
        l.no_nagad = int(i(k, "no_nagad"));
        l.anbar = i(k, "anbar");
        l.no_anbar = int(i(k, "no_anbar"));
        l.dabir = i(k, "dabir");
        l.no_dabir = int(i(k, "no_dabir"));
        v.lines.push_back(l);
    }
    return v;
}

// The level condition keeps the match to the ledger row itself, whatever other rows hold the same
// number3.
QString voucher_view_store::ledger_name(const QString& number3) {
    // A blank code is answered without a query, so a row stored with a blank code cannot lend its
    // name to a line that has none.
    if (number3.trimmed().isEmpty()) return {};
    return c_.scalar(n("SELECT name FROM hasab_hasab WHERE company = ? AND number3 = ? AND level_hasab = 3"),
                     {company_, number3.trimmed()})
        .toString()
        .trimmed();
}

QString voucher_view_store::center_name(const QString& code) {
    if (code.trimmed().isEmpty()) return {};
    return c_.scalar(n("SELECT center_name FROM center WHERE company = ? AND center_code = ?"), {company_, code.trimmed()})
        .toString()
        .trimmed();
}

QString voucher_view_store::projeh_name(const QString& code) {
    if (code.trimmed().isEmpty()) return {};
    return c_.scalar(n("SELECT projeh_name FROM projeh WHERE company = ? AND projeh_code = ?"), {company_, code.trimmed()})
        .toString()
        .trimmed();
}

// Rows with the same time are put in order by radif, which keeps the list stable between two
// loads.
std::vector<voucher_referral> voucher_view_store::referrals(qint64 paygir) {
    const db::row_set r = c_.query(
        db::named(
            c_,
            u"SELECT faras, zaman_arja, mahal, pasokh, zaman_pasokh, person_pasokh, ok FROM dabir_auto_arja WHERE "
            "company = ? AND {no} = 13 AND daftar_num = ? ORDER BY zaman_arja, radif"),
        {company_, paygir});
    std::vector<voucher_referral> out;
    for (int i = 0; i < r.record_count(); ++i) {
        voucher_referral x;
        x.faras = r.value_at(i, 0).toString().trimmed();
        x.zaman_arja = r.value_at(i, 1).toString();
        x.mahal = r.value_at(i, 2).toString().trimmed();
        x.pasokh = r.value_at(i, 3).toString().trimmed();
        x.zaman_pasokh = r.value_at(i, 4).toString();
        x.person_pasokh = r.value_at(i, 5).toString().trimmed();
        // Only an answered referral carries a mark.
        const bool answered = !x.pasokh.isEmpty();
        // The stored column is 1 for approved. An answered row with 0 or null there counts as not
        // approved, so an answered referral has exactly one of the two marks. send_referral_answer
        // writes this column as 1 or 0.
        x.ok = answered && r.value_at(i, 6).toInt() == 1;
        x.not_ok = answered && r.value_at(i, 6).toInt() != 1;
        out.push_back(x);
    }
    return out;
}

// The condition no_sanad = 1 picks the rows of accounting vouchers, as it does for the pictures;
// without it, rows of another kind with an equal serial could be mixed in.
std::vector<voucher_action> voucher_view_store::actions(qint64 serial) {
    const db::row_set r = c_.query(
        db::named(c_,
                  u"SELECT carbar, amal, {datetime} FROM hasab_sanad_save WHERE company = ? AND no_sanad = 1 AND "
                  "sanad = ? ORDER BY {datetime}"),
        {company_, serial});
    std::vector<voucher_action> out;
    for (int i = 0; i < r.record_count(); ++i)
        out.push_back({r.value_at(i, 0).toString().trimmed(), r.value_at(i, 1).toString().trimmed(),
                       r.value_at(i, 2).toString()});
    return out;
}

// The source decides both the table and the document kinds. Kind 1 is a sale in sale_book but a
// receipt in stock_book, so a serial means nothing without the two together.
bool voucher_view_store::source_exists(voucher_source source, qint64 serial) {
    const bool stock = source == voucher_source::stock_receipt || source == voucher_source::stock_issue;
    // The statement has two places for kinds. A source with one kind repeats it, as purchase binds
    // 2 and 2, while a sale return accepts 5 or 7.
    int a = 1, b = 1;
    switch (source) {
        case voucher_source::sale: a = b = 1; break;
        case voucher_source::sale_return: a = 5, b = 7; break;
        case voucher_source::purchase: a = b = 2; break;
        case voucher_source::purchase_return: a = 6, b = 8; break;
        case voucher_source::stock_receipt: a = b = 1; break;
        case voucher_source::stock_issue: a = b = 2; break;
    }
    // A table name cannot be a bound value, so it is put into the text; it comes from these two
    // literals and not from input.
    const QString table = stock ? n("stock_book") : n("sale_book");
    // One row is enough to answer, and it holds the constant 1, so a valid value means the
    // document was found.
    return c_.scalar(c_.sql().limit(QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND no_sanad IN (?, ?) AND "
                                                   "serial = ?")
                                        .arg(table),
                                    1),
                     {company_, a, b, serial})
        .isValid();
}

std::optional<QByteArray> voucher_view_store::picture(qint64 serial, int radif) {
    const db::row_set r = c_.query(
        n("SELECT picture FROM pictures WHERE company = ? AND no_sanad = 1 AND sanad = ? AND radif = ?"),
        {company_, serial, radif});
    // A missing row and a row without an image are kept apart here: the first is nullopt, the
    // second an empty array.
    if (r.record_count() == 0) return std::nullopt;
    return r.value_at(0, 0).toByteArray();
}

// MAX over no rows is null, which toInt turns into 0.
int voucher_view_store::last_picture(qint64 serial) {
    return c_.scalar(n("SELECT MAX(radif) FROM pictures WHERE company = ? AND no_sanad = 1 AND sanad = ?"),
                     {company_, serial})
        .toInt();
}

QString missing_source_text(voucher_source source) {
    switch (source) {
        case voucher_source::sale: return n(" خطا اين شماره فاکتور فروش وجود ندارد ");
        case voucher_source::sale_return: return n(" خطا اين شماره فاکتور مرجوعي فروش وجود ندارد ");
        case voucher_source::purchase: return n(" خطا اين شماره فاکتور خريد وجود ندارد ");
        case voucher_source::purchase_return: return n(" خطا اين شماره فاکتور مرجوعي خريد وجود ندارد ");
        case voucher_source::stock_receipt: return n(" خطا اين شماره رسيد انبار وجود ندارد ");
        case voucher_source::stock_issue: return n(" خطا اين شماره حواله انبار وجود ندارد ");
    }
    // Reached only by a value outside the enumerators; a new source needs its own case here and in
    // source_exists.
    return {};
}

}  // namespace accounting
