/*
 * Reads, checks, saves, deletes, searches and totals the cash documents in `nagad_sanad`, with
 * their settlements, pictures and lists. A request carries a kind code, which `cash_codes` and
 * `cash_document_kind` turn into the codes and table references that the shared document functions
 * need. `save` follows a document that has moved, runs `check`, then in one transaction picks the
 * serial and leaf number, tests dates and cash box, posts a voucher where the settings ask for it
 * and rewrites the rows. Loading, searching and stepping between serials add the terms of
 * `scope_`. A broken rule is thrown as a refusal, before the commit.
 */
#include "treasury/cash/cash_store.h"

#include <QSet>

#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "documents/voucher_writer.h"
#include "library/refusal.h"
#include "library/settings_rows.h"
#include "masterdata/base_data/list_fingerprint.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "treasury/cash/cash_rules.h"
#include "treasury/cheque_checks.h"
#include "treasury/cheque_states.h"
#include "treasury/treasury_store_parts.h"
#include "platform/db/sql_text.h"

namespace treasury {

namespace {

// The literals are read as UTF-8, which the Persian texts of this code need; a Latin-1 conversion
// would garble them.
QString n(const char* s) {
    return QString::fromUtf8(s);
}

// Goes into the column `no` of the row that `save` inserts, for receipts and payments alike.
const QString cash_word = QStringLiteral("نقد");
// Thrown inside a transaction when `identity_holds` finds that the document is no longer the one
// loaded: by `save`, `remove` and the two picture changes.
const QString moved_by_others = QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است ");

// Describes one kind to the shared document functions: its table, rights, audit names and the rows
// elsewhere that point at its serial. A kind other than `cash_receipt_kind` gets the names of the
// payment. A new table that stores the serial of a document needs an entry in `references`, or the
// shared delete will not know of it.
documents::document_kind declare(int kind) {
    using documents::serial_reference;
    using on_delete = serial_reference::on_delete;
    const cash_kind_codes k = cash_codes(kind);
    documents::document_kind d;
    d.name = kind == cash_receipt_kind ? n("cash_receipt") : n("cash_payment");
    d.header_table = n("nagad_sanad");
    d.kind_column = n("no_sanad");
    d.kind_value = k.kind;
    d.update_right = kind == cash_receipt_kind ? n("MENU_NAGAD_SANAD_RES_NAGAD") : n("MENU_NAGAD_SANAD_PAY_NAGAD");
    d.delete_right = n("MENU_NAGAD_DELETEABLE");
    d.audit_table = n("nagad_carbar_control");
    d.action_log_code = k.action_log;
    d.print_plan = kind == cash_receipt_kind ? n("nagad_sanad_res_nagad") : n("nagad_sanad_pay_nagad");
    d.moved_columns = {n("barg")};  // leaf numbers of the same cash box move down with a delete
    const serial_reference voucher_lines{
        n("hasab_sanad_radif"), n("nagad"), {{n("no_nagad"), k.kind}}, on_delete::unlink};
    // Each entry gives a table, the column holding the serial and the filter that picks the rows
    // of this kind. The tables do not share one code: settlements go by the kind and by
    // `link_other`, the action log and the pictures by `action_log`, and the referrals by
    // `referral`, which is bound as text for `dabir_inbox` and as a number for `dabir_auto_arja`.
    d.references = {
        {n("dabir_auto_arja"), n("daftar_num"), {{n("no"), k.referral}}, on_delete::remove},
        {n("dabir_inbox"), n("sanad"), {{n("no"), QString::number(k.referral)}}, on_delete::remove},
        {n("nagad_sanad"), n("serial"), {{n("no_sanad"), k.kind}}, on_delete::remove},
        {n("nagad_sanad_save"), n("sanad"), {{n("no_sanad"), k.action_log}}, on_delete::remove},
        {n("pictures"), n("sanad"), {{n("no_sanad"), k.action_log}}, on_delete::remove},
        {n("nagad_sanad_factor"), n("serial"), {{n("no_sanad"), k.kind}}, on_delete::remove},
        {n("nagad_sanad_factor"), n("serial"), {{n("no_sanad"), k.link_other}}, on_delete::remove},
        // Voucher lines stay; only their link to the document moves.
        voucher_lines,
        {n("nagad_sanad_radif"), n("serial"), {{n("no_sanad"), k.kind}}, on_delete::remove},
    };
    return d;
}

// The usage-log text that names a document. A save writes the serial after one extra blank (the
// sign place of the number); a delete writes it as the serial box shows it.
QString document_words(int kind, qint64 serial, bool sign_place = true) {
    // For serial 12 the text ends in two blanks and 12 after a save, and in one blank and 12 after
    // a delete. Anything that compares usage-log texts has to allow for both.
    return (kind == cash_receipt_kind ? n(" سند دريافت نقدي به شماره ") : n(" سند پرداخت نقدي به شماره ")) +
           (sign_place ? QStringLiteral(" ") : QString()) + QString::number(serial);
}

// `save` and `remove` send their own statements through here; `save_descriptions` calls `exec`
// directly.
void write(db::connection& c, const QString& sql, const db::binds& values) {
    write_texts_bound(c, sql, values);
}

// A null text, an empty one and one of blanks only all count as not given.
bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// The leading whole number of a text, 0 when it starts with none.
qint64 number_of(const QString& text) {
    // "12/3" gives 12, while "A12", "-5" and an empty text give 0. A text of "0" gives 0 as well,
    // so callers read 0 as "no number here".
    const QString t = text.trimmed();
    int i = 0;
    while (i < t.size() && t[i].isDigit()) ++i;
    // `toLongLong` gives 0 when it fails, so a run of digits too long for 64 bits also counts as
    // no number.
    return t.left(i).toLongLong();
}

// `load` selects these columns and finds them by name, so their order matters only to `save`,
// which binds its 36 values by position in exactly this order. A column added here needs a value
// at the same place in `save` and one more placeholder there.
const char* row_columns =
    "batel, serial, \"date\", no_sanad, \"no\", \"final\", vosol, dollar_res, dollar_pay, no_dollar, dollar_change, "
    "vosol_date, person, bank, center, projeh, babat, money_res, money_pay, attach, hasab, zavlin, kharid, company, "
    "fish, sorat, gharar, hasab_finding, dabir, no_dabir, final_final, number_check, barg, control_red, "
    "control_green, daftar";

// The currency amount as the document stores it, to two places (half away from zero); its
// voucher lines carry the same value.
core::quantity stored_dollar(core::quantity q) { return core::quantity::parse(q.format(2, false)).value_or(q); }

}  // namespace

// Each description is built on the first call and lives until the program ends, so callers may
// keep the reference. A kind other than `cash_receipt_kind` gets the payment description.
const documents::document_kind& cash_document_kind(int kind) {
    static const documents::document_kind receipt = declare(cash_receipt_kind);
    static const documents::document_kind payment = declare(cash_payment_kind);
    return kind == cash_receipt_kind ? receipt : payment;
}

cash_store::cash_store(treasury_context ctx) : ctx_(std::move(ctx)) {}

// Reads the settings row of the company and picks, for flags stored once per direction, the
// receipt or the payment column. When `held_` has a value it is returned before the database is
// touched.
cash_settings cash_store::settings(int kind) {
    if (held_) return *held_;
    db::connection& c = *ctx_.conn;
    const bool receipt = kind == cash_receipt_kind;
    // A company without its treasury or accounting settings row gets one holding only the
    // company, so the defaults apply.
    ensure_settings_row(c, n("nagad_setup"), ctx_.company);
    // Nothing is read from `hasab_setup` below; the call only makes sure that the company has its
    // row there.
    ensure_settings_row(c, n("hasab_setup"), ctx_.company);
    const db::row_set r =
        c.query(n("SELECT alzam_res_nagad, alzam_pay_nagad, control_green, control_person_factor, control_date, "
                  "control_pos, auto_final, auto_hasab, res_nagad, pay_nagad, f2f5, clear_res_nagad, clear_pay_nagad, "
                  "add_new_date FROM nagad_setup WHERE company = ?"),
                {ctx_.company});
    cash_settings s;
    // Without a row the answer is a default `cash_settings`, so the defaults of that type have to
    // be values a company can work with.
    if (r.empty()) return s;
    // Columns are read by position, so the numbers below follow the order of the SELECT; a column
    // put in the middle shifts those after it. A null reads as 0.
    auto i = [&](int col) { return r.value_at(0, col).toLongLong(); };
    // Two flags, this one and `any_person_invoice`, count any value other than 0 as set, so a
    // stored -1 works. The others must hold exactly the number they are compared with.
    s.compulsory_links = i(receipt ? 0 : 1) != 0;
    s.lock_marked = i(2) == 1;
    s.any_person_invoice = i(3) != 0;
    s.date_order = i(4) == 1;
    s.cash_box_not_negative = i(5) == 1;
    s.auto_final = i(6) == 1;
    s.auto_hasab = i(7) == 1;
    // A null, 0 or negative start becomes 1, so the first serial given out is never below 1.
    s.first_serial = std::max<qint64>(1, i(receipt ? 8 : 9));
    s.f2f5 = i(10) == 1;
    s.clear_on_new = i(receipt ? 11 : 12) == 1;
    s.new_date_today = i(13) == 2;
    return s;
}

// Finds the account and the centre a user is confined to. A field left at its default in the
// result means that no active row confines him there. The account depends on the kind of document,
// the centre does not.
cash_scope cash_store::scope_of(int kind, const QString& user_name) {
    db::connection& c = *ctx_.conn;
    cash_scope out;
    // The first row of the user is the one that counts; a row that is not active is none.
    // The cheque kinds are named with either kaf.
    QString word, other_word;
    // The query has two places for the name of the kind; the cash kinds have one spelling and fill
    // both with it.
    switch (kind) {
        case cash_receipt_kind: word = other_word = n("دريافت نقدي"); break;
        case cash_payment_kind: word = other_word = n("پرداخت نقدي"); break;
        case cheque_receipt_kind: word = n("دريافت چک"), other_word = n("دريافت چك"); break;
        default: word = n("پرداخت چک"), other_word = n("پرداخت چك"); break;
    }
    // The stored name is trimmed in the statement, so padding in `no_sanad` does not hide a row.
    const db::row_set pos = c.query(
        c.sql().limit(n("SELECT bank, active FROM nagad_control_pos WHERE carbar = ? AND company = ? AND "
                        "TRIM(no_sanad) IN (?, ?)"),
                      1),
        {user_name.trimmed(), ctx_.company, word, other_word});
    // In this table 0 in `active` marks a row in force. A null reads as 0 and so counts as in
    // force too.
    if (!pos.empty() && pos.value_at(0, 1).toInt() == 0) out.bank = pos.value_at(0, 0).toLongLong();
    // No kind is asked for here: one centre row holds for receipts and payments, cash and cheques.
    const db::row_set center =
        c.query(c.sql().limit(n("SELECT center, active FROM nagad_control_center WHERE carbar = ? AND company = ?"), 1),
                {user_name.trimmed(), ctx_.company});
    if (!center.empty() && center.value_at(0, 1).toInt() == 0) out.center = center.value_at(0, 0).toString().trimmed();
    return out;
}

// Appends its values to `values`, so the text it returns must stand after every placeholder
// already bound; the callers put it at the end of the statement. The `treasury::` is needed
// because inside the class the plain name finds this member and not the free function.
QString cash_store::scope_terms(int kind, db::binds& values) const {
    return treasury::scope_terms(scope_, kind, values);
}

// The captions of the red and the green control mark, both empty when the company has no settings
// row.
std::pair<QString, QString> cash_store::mark_titles() {
    const db::row_set r =
        ctx_.conn->query(n("SELECT title_red, title_green FROM nagad_setup WHERE company = ?"), {ctx_.company});
    if (r.empty()) return {};
    return {r.value_at(0, 0).toString().trimmed(), r.value_at(0, 1).toString().trimmed()};
}

// Reads one document with its settlement lines and its identity. A document outside the scope
// gives the same empty answer as one that does not exist, so the caller cannot tell the two apart.
std::optional<loaded_cash_document> cash_store::load(int kind, qint64 serial) {
    db::connection& c = *ctx_.conn;
    // The values stand in the order of the placeholders: company, kind, serial, then whatever
    // `scope_terms` appends.
    db::binds values{ctx_.company, kind, serial};
    const QString scope = scope_terms(kind, values);
    const db::row_set r =
        c.query(c.sql().limit(QStringLiteral("SELECT %1 FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND "
                                             "serial = ?%2")
                                  .arg(n(row_columns), scope),
                              1),
                values);
    if (r.empty()) return std::nullopt;
    // Values are fetched by column name, so `row_columns` can be reordered without touching the
    // reading below.
    auto v = [&](const char* col) { return r.value_at(0, r.column_index(n(col))); };
    auto t = [&](const char* col) { return v(col).toString(); };
    auto i = [&](const char* col) { return v(col).toLongLong(); };
    const bool receipt = kind == cash_receipt_kind;
    loaded_cash_document out;
    cash_document& d = out.document;
    d.kind = kind;
    d.serial = serial;
    d.date = t("date");
    d.vosol_date = t("vosol_date");
    d.person = t("person");
    d.bank = i("bank");
    // Only the side of the kind is read, `money_res` for a receipt and `money_pay` for a payment;
    // `save` writes 0 on the other side. The currency amount below works the same way.
    d.amount = core::money::from_rials(i(receipt ? "money_res" : "money_pay"));
    d.dollar = core::quantity::from_db(v(receipt ? "dollar_res" : "dollar_pay")).value_or(core::quantity());
    d.no_dollar = t("no_dollar");
    d.dollar_change = core::quantity::from_whole(i("dollar_change")).value_or(core::quantity());
    d.babat = t("babat");
    d.attach = t("attach");
    d.center = t("center");
    d.projeh = t("projeh");
    d.gharar = t("gharar");
    d.hasab_finding = t("hasab_finding");
    d.sorat = t("sorat");
    d.fish = t("fish");
    d.barg = i("barg");
    d.daftar = i("daftar");
    d.dabir = i("dabir");
    d.no_dabir = t("no_dabir");
    d.hasab = i("hasab");
    d.batel = i("batel") == 1;
    // The flag is stored as text, so a null or blank one becomes 0 here.
    d.final = t("final").trimmed().toInt();
    d.control_red = int(i("control_red"));
    d.control_green = int(i("control_green"));
    const cash_kind_codes k = cash_codes(kind);
    // The settlements of one document lie under two codes: sales and purchases under `kind`,
    // statements and petty cash under `link_other`. Both are fetched at once and sorted out by the
    // loops below.
    const db::row_set links = c.query(
        db::named(c,
                  u"SELECT no_sanad, zavlin, kharid, amount, {year}, no_kharid_zavlin FROM nagad_sanad_factor WHERE "
                  "company = ? AND serial = ? AND no_sanad IN (?, ?)"),
        {ctx_.company, serial, k.kind, k.link_other});
    // In the order the save writes them: sales, purchases, statements, petty cash. A row naming
    // both a sales-side and a purchase-side number gives a line on each side.
    for (const auto what : {cash_settlement::against::sale, cash_settlement::against::purchase,
                            cash_settlement::against::statement, cash_settlement::against::petty_cash}) {
        const bool sales_side = what == cash_settlement::against::sale || what == cash_settlement::against::statement;
        const bool other_kind =
            what == cash_settlement::against::statement || what == cash_settlement::against::petty_cash;
        for (int row = 0; row < links.record_count(); ++row) {
            // Keeps a row only when its code belongs to the sort of this pass: `link_other` for
            // statements and petty cash, the other code for sales and purchases.
            if ((links.value_at(row, 0).toInt() == k.link_other) != other_kind) continue;
            const QString zavlin = links.value_at(row, 1).toString().trimmed();
            const QString kharid = links.value_at(row, 2).toString().trimmed();
            const QString& number = sales_side ? zavlin : kharid;
            if (number.isEmpty()) continue;
            cash_settlement l;
            l.what = what;
            l.number = number;
            l.partner = sales_side ? kharid : zavlin;
            l.amount = core::money::from_rials(links.value_at(row, 3).toLongLong());
            l.year = links.value_at(row, 4).toInt();
            l.no_kharid_zavlin = links.value_at(row, 5).toInt();
            d.settlements.push_back(l);
        }
    }
    // The caller hands this identity back to `save`, `remove` or a picture change, which use it to
    // find out whether the document is still the one shown.
    out.identity = documents::read_document_identity(c, cash_document_kind(kind), ctx_.company, serial);
    return out;
}

// Lists the referrals of one document, oldest first, with `radif` deciding between equal times. It
// takes the referral code and not the kind, because `dabir_auto_arja` holds referrals of other
// papers under their own codes.
std::vector<cash_referral> read_referrals(db::connection& c, int company, int referral_kind, qint64 serial) {
    const db::row_set r = c.query(
        db::named(
            c,
            u"SELECT faras, zaman_arja, mahal, pasokh, zaman_pasokh, person_pasokh, ok FROM dabir_auto_arja WHERE "
            "company = ? AND {no} = ? AND daftar_num = ? ORDER BY zaman_arja, radif"),
        {company, referral_kind, serial});
    std::vector<cash_referral> out;
    for (int i = 0; i < r.record_count(); ++i) {
        cash_referral x;
        x.faras = r.value_at(i, 0).toString().trimmed();
        x.zaman_arja = r.value_at(i, 1).toString();
        x.mahal = r.value_at(i, 2).toString().trimmed();
        x.pasokh = r.value_at(i, 3).toString().trimmed();
        x.zaman_pasokh = r.value_at(i, 4).toString();
        x.person_pasokh = r.value_at(i, 5).toString().trimmed();
        // Only an answered referral carries a mark: approval when `ok` is 1, refusal otherwise.
        const bool answered = !x.pasokh.isEmpty();
        x.ok = answered && r.value_at(i, 6).toInt() == 1;
        x.not_ok = answered && r.value_at(i, 6).toInt() != 1;
        out.push_back(x);
    }
    return out;
}

std::vector<cash_referral> cash_store::referrals(int kind, qint64 serial) {
    return read_referrals(*ctx_.conn, ctx_.company, cash_codes(kind).referral, serial);
}

// The log of one document in order of time. It is looked up by the `action_log` code; the plain
// kind would find other rows or none.
std::vector<cash_action> read_actions(db::connection& c, int company, int action_log, qint64 serial) {
    const db::row_set r = c.query(
        db::named(c,
                  u"SELECT carbar, amal, {datetime} FROM nagad_sanad_save WHERE company = ? AND no_sanad = ? AND "
                  u"sanad = ? ORDER BY {datetime}"),
        {company, action_log, serial});
    std::vector<cash_action> out;
    for (int i = 0; i < r.record_count(); ++i)
        out.push_back({r.value_at(i, 0).toString().trimmed(), r.value_at(i, 1).toString().trimmed(),
                       r.value_at(i, 2).toString()});
    return out;
}

std::vector<cash_action> cash_store::history(int kind, qint64 serial) {
    return read_actions(*ctx_.conn, ctx_.company, cash_codes(kind).action_log, serial);
}

// `SELECT 1` yields a valid value when a row is there and an invalid one when not, so `isValid` is
// the whole answer. The other existence tests here work the same way.
bool cash_store::voucher_exists(qint64 paygir) {
    db::connection& c = *ctx_.conn;
    return c.scalar(c.sql().limit(n("SELECT 1 FROM hasab_sanad WHERE company = ? AND paygir = ?"), 1),
                    {ctx_.company, paygir})
        .isValid();
}

// A row in `carbar_report` is the permission: the user may open the report when company, user
// serial and both names match, and no row means no. The column `serial` holds the serial of the
// user there, not that of a document.
bool cash_store::may_open_report(const QString& name_report, const QString& name_latin) {
    db::connection& c = *ctx_.conn;
    return c.scalar(c.sql().limit(n("SELECT 1 FROM carbar_report WHERE company = ? AND serial = ? AND name_report = ? "
                                    "AND name_latin = ?"),
                                  1),
                    {ctx_.company, ctx_.user_serial, name_report, name_latin})
        .isValid();
}

// The same permission table, with the report name fixed and `side` choosing among the person
// accounts through `name_latin`.
bool cash_store::may_open_person_accounts(const QString& side) {
    db::connection& c = *ctx_.conn;
    return c.scalar(c.sql().limit(n("SELECT 1 FROM carbar_report WHERE company = ? AND serial = ? AND name_report = ? "
                                    "AND name_latin = ?"),
                                  1),
                    {ctx_.company, ctx_.user_serial, n("حسابداري اشخاص"), side})
        .isValid();
}

documents::document_identity cash_store::identity(int kind, qint64 serial) {
    return documents::read_document_identity(*ctx_.conn, cash_document_kind(kind), ctx_.company, serial);
}

// Throws for the first rule the document breaks and writes nothing. The order decides which
// message the user sees when several rules are broken, so moving a test changes the behaviour of
// the screen. `doc.serial` must already be the serial where the document stands now, or 0 for a
// new one, because the final flag is looked up by it. Rules that need the new serial or the cash
// box are tested later, inside the transaction of `save`.
void cash_store::check(const cash_document& doc, const cash_save_options& options) {
    db::connection& c = *ctx_.conn;
    const cash_settings s = settings(doc.kind);
    const bool receipt = doc.kind == cash_receipt_kind;
    // The `refuse_` functions return their objection instead of throwing it; this turns one into
    // an exception and lets an empty answer pass.
    auto refuse = [](const std::optional<refusal>& why) {
        if (why) throw *why;
    };
    auto exists = [&](const QString& sql, const db::binds& values) {
        return c.scalar(c.sql().limit(sql, 1), values).isValid();
    };
    // Before the document check: a document with a voucher, and the compulsory links.
    if (options.no_linked_changes && doc.hasab != 0)
        throw refusal(n(" سند مالي مرتبط با اين سند صادر شده است .... ذخيره امكان پذير نيست ") +
                      QStringLiteral("\r\r") + n("براي انجام اين عمل دسترسي لازم را نداريد"));
    // A centre or project "0" is none (a new document holds "0" until one is chosen).
    if (s.compulsory_links &&
        (blank(doc.gharar) || code_unless_zero(doc.center).isEmpty() || code_unless_zero(doc.projeh).isEmpty()))
        throw refusal(n("يکي از پارامترهاي مرکز و پروِژه و يا قرارداد وارد نشده است .... ذخيره امكان پذير نيست ") +
                      QStringLiteral("\r\r") +
                      n("در فرم تنظيمات نقدينگي الزام ثبت مرکز و پروِژه و قرارداد تاييد شده است"));
    // The stored final flag of the document shown.
    if (doc.serial != 0) {
        // The flag is read from the database and not from `doc.final`, so a document made final
        // since it was loaded is caught too.
        const QVariant stored =
            c.scalar(c.sql().limit(db::named(c,
                                             u"SELECT {final} FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND "
                                             "serial = ?"),
                                   1),
                     {ctx_.company, doc.kind, doc.serial});
        if (stored.toString().trimmed() == QLatin1String("1") && !may_change_final(ctx_.rights, options.may_change_final))
            throw refusal(with_refusal_line(n(" سند قطعي شده ميباشد ")));
    }
    // Either mark is enough, and no right lifts this lock, unlike that of a final document.
    if (s.lock_marked && (doc.control_green == 1 || doc.control_red == 1))
        throw refusal(with_refusal_line(n(" سند تاييد كنترل شده است ")));
    // The index `i` in the refusals below counts through this whole list, not through the lines of
    // one grid; the grid is named beside it.
    const std::vector<cash_settlement>& ls = doc.settlements;
    // Kept as a lambda because a receipt and a payment run the same tests at the same point but
    // place the centre test on different sides of it. Lines of another year, and numbers that do
    // not start with a digit other than a leading 0 run, are not looked up; "0" counts as no
    // number.
    auto links_and_babat = [&] {
        for (std::size_t i = 0; i < ls.size(); ++i)
            if (ls[i].what == cash_settlement::against::statement && ls[i].year == 0 && number_of(ls[i].number) != 0 &&
                !statement_open(c, ctx_.company, number_of(ls[i].number)))
                throw settlement_refusal(with_refusal_line(n(" سريال صورت وضعيت ثبت نشده و يا باطل ميباشد ")),
                                         n("SSDBGrid9"), i);
        for (std::size_t i = 0; i < ls.size(); ++i)
            if (ls[i].what == cash_settlement::against::petty_cash && ls[i].year == 0 &&
                number_of(ls[i].number) != 0 && !petty_cash_on_record(c, ctx_.company, number_of(ls[i].number)))
                throw settlement_refusal(with_refusal_line(n(" سريال صورت تنخواه ثبت نشده است ")), n("SSDBGrid10"), i);
        refuse(refuse_babat(doc));
    };
    // The receipt looks at the centre first, the payment after the links and the description.
    if (receipt) refuse(refuse_centre(doc, options.user_center));
    links_and_babat();
    if (!receipt) refuse(refuse_centre(doc, options.user_center));
    refuse(refuse_header(doc));
    if (!blank(doc.hasab_finding) && !designation_on_record(c, ctx_.company, doc.hasab_finding))
        throw refusal(receipt ? n(" کد حساب در تشخيص حساب ثبت نشده ميباشد ")
                              : n(" کد حساب در تشخيص حساب ثبت نشده ميباشد . "),
                      n("moein_list"));
    if (!blank(doc.gharar) && !contract_on_record(c, ctx_.company, doc.gharar))
        throw refusal(n(" شماره قرارداد ثبت نشده ميباشد "), n("mgharar"));
    if (!blank(doc.no_dabir)) {
        const QString letter = doc.no_dabir.trimmed();
        // A letter is stored under a number for its direction: 1 incoming, 2 outgoing, 3 internal.
        // Any other word gives 0 and is refused without a query.
        const int code = letter == n("وارده") ? 1 : letter == n("صادره") ? 2 : letter == n("داخلي") ? 3 : 0;
        if (code == 0 || !exists(n("SELECT 1 FROM dabir_sanad WHERE company = ? AND daftar_num = ? AND no_sanad = ?"),
                                 {ctx_.company, doc.dabir, code}))
            throw refusal(n(" شماره رديف انديكاتور ثبت نشده ميباشد . "), n("MDABIR"));
    }
    // The invoices of this year must exist (for the document's person unless the settings say not).
    const QString person = s.any_person_invoice ? QString() : doc.person.trimmed();
    for (std::size_t i = 0; i < ls.size(); ++i) {
        const cash_settlement& l = ls[i];
        if (l.what != cash_settlement::against::sale || blank(l.number) || l.year != 0) continue;
        // Any value other than 0 marks a returned sale, which is looked up under invoice kind 7 in
        // place of 1.
        const bool returned = l.no_kharid_zavlin != 0;
        if (!invoice_on_record(c, ctx_.company, returned ? 7 : 1, l.number, person))
            throw settlement_refusal(missing_invoice_text(true, returned, false, s.any_person_invoice),
                                     n("SSDBGrid4"), i);
    }
    // Runs after all the sales lines, so a missing sales invoice is reported before a missing
    // purchase invoice whatever their order in the list.
    for (std::size_t i = 0; i < ls.size(); ++i) {
        const cash_settlement& l = ls[i];
        if (l.what != cash_settlement::against::purchase || blank(l.number) || l.year != 0) continue;
        if (!invoice_on_record(c, ctx_.company, 2, l.number, person))
            throw settlement_refusal(missing_invoice_text(false, false, false, s.any_person_invoice),
                                     n("SSDBGrid5"), i);
    }
    // Comes last, so the total is judged only once every line refers to something that exists.
    if (const auto why = refuse_settlement_total(doc)) throw refusal(*why);
}

// Keeps dates rising with the serials. Dates are compared as text, which equals calendar order
// only while they are written year first with padded month and day: 1402/09/30 sorts before
// 1402/10/01. Equal dates pass.
void cash_store::check_date_order(const cash_document& doc, qint64 serial, bool is_new, const cash_settings& s) {
    if (!s.date_order) return;
    db::connection& c = *ctx_.conn;
    // The neighbours are the nearest documents of the kind within the user's scope.
    auto date_of = [&](std::optional<qint64> at) { return treasury_document_date(c, ctx_.company, doc.kind, at); };
    // A new document goes to the end of the series, so only the last one can be out of order with
    // it. An empty date means that there is no earlier document to compare with.
    if (is_new) {
        const QString last = date_of(last_serial(doc.kind));
        if (!last.isEmpty() && last > doc.date)
            throw refusal(n(" تاريخ سند از تاريخ آخرين سند ثبت شده كوچکتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. "),
                          n("mdate"));
        return;
    }
    // Between neighbours of 1402/03/05 and 1402/03/09 an edited document may carry any date from
    // the first to the second, both included. `serial_before` and `serial_after` leave out the
    // serial itself, so the stored date of the document plays no part.
    const QString before = date_of(serial_before(doc.kind, serial));
    if (!before.isEmpty() && before > doc.date)
        throw refusal(n(" تاريخ سند قبلي بزرگتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. "), n("mdate"));
    const QString after = date_of(serial_after(doc.kind, serial));
    if (!after.isEmpty() && after < doc.date)
        throw refusal(n(" تاريخ سند بعدي كوچکتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. "), n("mdate"));
}

// Refuses a payment that would take the cash box below zero. It has to run while the stored row of
// an edited payment still exists, since both the balance and the amount given back are read from
// it.
void cash_store::check_cash_box(const cash_document& doc, const documents::document_identity& loaded, bool is_new,
                                const cash_settings& s) {
    if (doc.kind != cash_payment_kind || !s.cash_box_not_negative) return;
    db::connection& c = *ctx_.conn;
    // Counts the account only when its `no_hasab` is 2; for the other accounts the count is 0 and
    // the test ends here.
    const qint64 boxes =
        c.scalar(n("SELECT COUNT(*) FROM nagad_bank WHERE company = ? AND serial = ? AND no_hasab = 2"),
                 {ctx_.company, doc.bank})
            .toLongLong();
    if (boxes != 1) return;
    const db::row_set r = c.query(
        n("SELECT COALESCE(SUM(money_res), 0), COALESCE(SUM(money_pay), 0) FROM nagad_sanad WHERE company = ? AND "
          "bank = ? AND no_sanad IN (1, 2)"),
        {ctx_.company, doc.bank});
    const core::money balance = core::money::from_rials(r.value_at(0, 0).toLongLong() - r.value_at(0, 1).toLongLong());
    // An edited payment is still counted at its stored amount, in the box it was paid from; one
    // moved from another box takes its whole amount out of this one.
    core::money leaving = doc.amount;
    // Say the box holds 100 with this payment stored at 30. Raising it to 50 makes `leaving` 50 -
    // 30 = 20 and leaves 80. When the payment comes from another box the query finds no row, the
    // stored amount reads as 0 and the full 50 leaves.
    if (!is_new) {
        const QVariant stored =
            c.scalar(c.sql().limit(n("SELECT money_pay FROM nagad_sanad WHERE company = ? AND no_sanad = 2 AND "
                                     "serial = ? AND bank = ?"),
                                   1),
                     {ctx_.company, loaded.serial, doc.bank});
        leaving -= core::money::from_rials(stored.toLongLong());
    }
    // A balance of exactly zero is allowed.
    if (balance - leaving < core::money())
        throw refusal(n(" با پرداخت مبلغ فوق موجودي صندوق منفي ميگردد .. ثبت امکان پذير نميباشد...."),
                      amount_box(cash_payment_kind));
}

// Builds the two-line voucher of a document but writes nothing. It refuses when the account of the
// designation, the main account of the bank or cash box, or the detail account of the person is
// missing, in that order.
documents::voucher_request cash_store::voucher_for(const cash_document& doc, qint64 serial, qint64 barg) {
    db::connection& c = *ctx_.conn;
    const db::row_set bank = c.query(n("SELECT moein_bank, taf_bank FROM nagad_bank WHERE company = ? AND serial = ?"),
                                     {ctx_.company, doc.bank});
    // A missing account row gives empty texts. The empty `moein_bank` is then refused below, while
    // an empty `taf_bank` is passed on as it is.
    const QString moein_bank = bank.empty() ? QString() : bank.value_at(0, 0).toString().trimmed();
    const QString taf_bank = bank.empty() ? QString() : bank.value_at(0, 1).toString().trimmed();
    const QString taf_person = c.scalar(n("SELECT hasab FROM file_person WHERE company = ? AND serial = ?"),
                                        {ctx_.company, doc.person.trimmed()})
                                   .toString()
                                   .trimmed();
    if (blank(doc.hasab_finding))
        throw refusal(n(" حساب معين تشخيص حساب مشخص نشده است ..... صدور سند حسابداري و ثبت امکان پذير نيست "),
                      n("moein_list"));
    if (moein_bank.isEmpty())
        throw refusal(n(" حساب معين بانک و صندوق مشخص نشده است ..... صدور سند حسابداري و ثبت امکان پذير نيست "));
    if (taf_person.isEmpty())
        throw refusal(n(" حساب تفصيلي شخص مشخص نشده است ..... صدور سند حسابداري و ثبت امکان پذير نيست "));

    const bool receipt = doc.kind == cash_receipt_kind;
    // The same amount stands on opposite sides, so the voucher balances. A receipt of 500 debits
    // the cash box with 500 and credits the person; a payment of 500 debits the person and credits
    // the cash box.
    documents::voucher_line_request person, bank_line;
    person.moein = doc.hasab_finding.trimmed();
    person.taf = taf_person;
    bank_line.moein = moein_bank;
    bank_line.taf = taf_bank;
    (receipt ? bank_line.debit : person.debit) = doc.amount;
    (receipt ? person.credit : bank_line.credit) = doc.amount;
    // What both lines share is set once here. A field set on one line only would make the two
    // sides of the voucher disagree about centre, project, contract or currency.
    for (auto* l : {&person, &bank_line}) {
        l->explain = voucher_explain(doc, serial, barg);
        l->center = code_unless_zero(doc.center);
        l->projeh = code_unless_zero(doc.projeh);
        l->gharar = doc.gharar;
        l->check_number = doc.fish.trimmed();
        // Serial and kind are needed together to name the document, because receipts and payments
        // are numbered apart.
        l->nagad = serial;
        l->no_nagad = doc.kind;
        // The currency of the document on both lines, its amount as the document stores it.
        l->dollar = stored_dollar(doc.dollar);
        l->no_dollar = doc.no_dollar.trimmed();
        l->dollar_change =
            core::money::from_rials(doc.dollar_change.is_zero() ? 0 : doc.dollar_change.format(0, false).toLongLong());
    }
    documents::voucher_request v;
    v.company = ctx_.company;
    v.date = doc.date;
    v.person_save = ctx_.user_name;
    v.user_serial = ctx_.user_serial;
    v.cut = documents::voucher_request::code_cut::three_else_four;
    v.radif_date = documents::voucher_request::day_number::count_plus_one;
    // The person's line is line 1 and the cash box's line 2, for receipts and payments alike.
    v.lines = {person, bank_line};
    return v;
}

// Writes a new or edited document and returns where it now stands. Rights, moves and the rules of
// `check` come first, outside the transaction; the serial, the leaf number and the tests that
// depend on them follow inside it. An edit deletes the stored row and inserts it again. The result
// is empty, with nothing written, when the user declines to save a deleted document as new; every
// other objection is thrown. `asked` is the identity the screen loaded, an unstored one for a new
// document.
cash_save_outcome cash_store::save(const cash_document& doc_in, const documents::document_identity& asked,
                                   const cash_save_options& options, const ask_user& ask) {
    // Whatever the screen enabled, only a user who may change treasury documents writes one.
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    // A copy, because the serial and the leaf number may be replaced by those the document has
    // now.
    cash_document doc = doc_in;
    const documents::document_kind& kind = cash_document_kind(doc.kind);
    // A document moved down by the delete of an earlier one is saved where it stands now; one
    // deleted meanwhile only as a new document, when the user says so.
    documents::document_identity loaded = documents::follow_moves(c, kind, ctx_.company, asked);
    // Saved as new so, it takes the next serial, 1 when no document is left: the settings' first
    // serial is only for a document begun as new.
    bool deleted_meanwhile = false;
    if (loaded.stored() && deleted_since_loaded(c, kind, ctx_.company, loaded)) {
        // Without a callback to ask with, the answer counts as no.
        if (!ask || !ask(save_as_new_question)) return {};
        // Clearing the identity makes everything below treat the document as new: `is_new` becomes
        // true and no stored row is looked for.
        loaded = {};
        deleted_meanwhile = true;
    }
    // Moved down, it keeps the leaf number the delete gave it.
    if (loaded.stored() && loaded.serial != asked.serial)
        doc.barg = c.scalar(n("SELECT barg FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial = ?"),
                            {ctx_.company, doc.kind, loaded.serial})
                       .toLongLong();
    // Set before `check`, which reads the stored final flag by this serial and leaves that test
    // out for 0.
    doc.serial = loaded.stored() ? loaded.serial : 0;
    check(doc, options);
    const cash_settings s = settings(doc.kind);
    const bool is_new = !loaded.stored();
    const bool receipt = doc.kind == cash_receipt_kind;
    cash_save_outcome out;

    // The stored final flag decides the final column and the word of the usage log.
    int stored_final = 0;
    // Stays 0 for a new document, so typing a voucher number into one needs the link right just as
    // changing a stored number does.
    qint64 stored_hasab = 0;
    if (!is_new) {
        const db::row_set stored = c.query(
            c.sql().limit(db::named(c,
                                    u"SELECT {final}, hasab FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND "
                                    "serial = ?"),
                          1),
            {ctx_.company, doc.kind, loaded.serial});
        if (!stored.empty()) {
            stored_final = stored.value_at(0, 0).toString().trimmed().toInt();
            stored_hasab = stored.value_at(0, 1).toLongLong();
        }
    }
    // The voucher a document names is typed only by a user who may change document links.
    if (doc.hasab != stored_hasab) ctx_.rights.require(QStringLiteral("MENU_NAGAD_ARTABAT_UPDATEABLE"));
    // Automatic finalisation needs every document of the kind final; otherwise it is switched off
    // with a warning and the save goes on without it.
    bool auto_final = s.auto_final && !options.auto_final_off;
    // Looks for the lowest serial of the kind that is not final. The null test is needed because
    // in SQL a null compared with `<>` is not true, so such documents would slip through. An
    // edited document that is not yet final counts here as well.
    if (auto_final) {
        const QVariant open = c.scalar(
            c.sql().limit(
                db::named(c,
                          u"SELECT serial FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND ({final} IS NULL "
                          "OR {final} <> '1') ORDER BY serial"),
                1),
            {ctx_.company, doc.kind});
        // The user is warned through the result and not by a refusal, so the document is still
        // saved.
        if (open.isValid()) {
            auto_final = false;
            out.auto_final_warning =
                n(" شماره سند ") + open.toString() +
                (receipt ? n(" قطعي نشده است .... قطعي نمودن خودکار و صدور سند حسابداري امکان پذير نيست ")
                         : n(" قطعي نشده است .... قطعي نمودن خودکار امکان پذير نيست "));
        }
    }
    // A voucher is posted only for a new document, never for an edit, and only when automatic
    // finalisation survived the test above. With document 7 still open, a new document 12 is saved
    // without a voucher.
    const bool posts = s.auto_hasab && auto_final && is_new && !doc.batel && ctx_.vouchers;

    // From here on the work depends on numbers other users may be taking at the same time. A
    // refusal thrown below leaves before `commit`, so neither the document nor its voucher is
    // kept.
    db::transaction t(c);
    qint64 serial = 0;
    if (is_new) {
        serial = documents::next_document_serial(c, kind, ctx_.company);
        // With no document of the kind stored, the next serial is 1; a setting of 500 makes the
        // first document 500. A setting of 1 changes nothing.
        if (serial == 1 && !deleted_meanwhile) serial = s.first_serial;
    } else {
        // Tested again although `follow_moves` ran above, because another user may have deleted or
        // moved documents between that call and this transaction.
        if (!documents::identity_holds(c, kind, ctx_.company, loaded)) throw refusal(moved_by_others);
        serial = loaded.serial;
    }
    // The leaf number, under the same lock: the highest of the cash box + 1, or its first one.
    qint64 barg = doc.barg;
    // A leaf number typed in, or kept from an earlier save, is taken as it is; 0 asks for the next
    // one.
    if (barg == 0) {
        const QVariant top =
            c.scalar(n("SELECT MAX(barg) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND bank = ?"),
                     {ctx_.company, doc.kind, doc.bank});
        // MAX over no rows gives a null and not a missing row, hence both tests. With 41 as the
        // highest leaf the new one is 42; in a box without leaves a configured start of 100 gives
        // 100, and a start of 0 or none gives 1.
        if (top.isValid() && !top.isNull() && top.toLongLong() > 0) {
            barg = top.toLongLong() + 1;
        } else {
            // The column name is one of two fixed words, so nothing typed reaches the text of the
            // statement; the account itself is bound.
            const QVariant start = c.scalar(QStringLiteral("SELECT %1 FROM nagad_bank WHERE company = ? AND serial = ?")
                                                .arg(receipt ? n("res_nagad") : n("pay_nagad")),
                                            {ctx_.company, doc.bank});
            barg = start.toLongLong() > 0 ? start.toLongLong() : 1;
        }
    }
    // Both tests must stand before the DELETE below: an edited payment is still part of the
    // balance, and `check_cash_box` reads its stored amount to give it back.
    check_date_order(doc, serial, is_new, s);
    check_cash_box(doc, loaded, is_new, s);

    documents::voucher_request voucher;
    // The request is built before anything is written, so a missing account refuses the save while
    // the tables are still untouched.
    if (posts) {
        voucher = voucher_for(doc, serial, barg);
        // A follow-up number typed in names the voucher the lines go into.
        voucher.into_paygir = doc.hasab;
    }

    const cash_kind_codes k = cash_codes(doc.kind);
    // The row is replaced as a whole, so a column missing from `row_columns` does not keep its
    // value through an edit. A new column that must survive belongs in that list and in the values
    // below.
    if (!is_new)
        write(c, n("DELETE FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial = ?"),
              {ctx_.company, doc.kind, serial});
    // The voucher is numbered inside this transaction; the document keeps its tracking number.
    qint64 paygir = doc.hasab;
    // Runs before the insert because the row stores the tracking number the writer returns.
    // Without a posting the number typed in is stored unchanged.
    if (posts) {
        const documents::voucher_number written = ctx_.vouchers->write(c, voucher);
        paygir = written.paygir;
    }
    // Automatic finalisation gives 1. Otherwise a user who may change final documents keeps the
    // stored flag, so a final document stays final after his edit. For any other user 0 loses
    // nothing, since `check` has already refused his edit of a final one.
    const int final = auto_final ? 1 : (may_change_final(ctx_.rights, options.may_change_final) ? stored_final : 0);
    const QString dollar = doc.dollar.is_zero() ? QStringLiteral("0") : stored_dollar(doc.dollar).format(2, false);
    // The values follow `row_columns` one for one, and the 36 placeholders must match its count.
    // Amount and currency go to the side of the kind, with 0 on the other. `vosol` is always 1
    // here, and a missing `vosol_date` takes the date of the document. `zavlin` and `kharid` stay
    // empty because the settlements have rows of their own in `nagad_sanad_factor`.
    write(c,
          QStringLiteral("INSERT INTO nagad_sanad (%1) VALUES (%2)")
              .arg(n(row_columns), QStringList(36, QStringLiteral("?")).join(QLatin1Char(','))),
          {doc.batel ? 1 : 0,
           serial,
           doc.date,
           doc.kind,
           cash_word,
           QString::number(final),
           1,
           receipt ? dollar : QStringLiteral("0"),
           receipt ? QStringLiteral("0") : dollar,
           doc.no_dollar.trimmed(),
           doc.dollar_change.is_zero() ? 0 : doc.dollar_change.format(0, false).toLongLong(),
           (blank(doc.vosol_date) || doc.vosol_date == empty_date) ? doc.date : doc.vosol_date,
           doc.person.trimmed(),
           doc.bank,
           doc.center.trimmed(),
           doc.projeh.trimmed(),
           doc.babat.trimmed(),
           receipt ? doc.amount.rials() : 0,
           receipt ? 0 : doc.amount.rials(),
           doc.attach.trimmed(),
           paygir,
           QString(),
           QString(),
           ctx_.company,
           doc.fish.trimmed(),
           doc.sorat.trimmed(),
           doc.gharar.trimmed(),
           doc.hasab_finding.trimmed(),
           doc.dabir,
           doc.no_dabir.trimmed(),
           0,
           QString(),
           barg,
           doc.control_red,
           doc.control_green,
           doc.daftar});
    // All links under both codes go first and the lines given are written anew, so a line removed
    // on the screen disappears without being tracked.
    write(c, n("DELETE FROM nagad_sanad_factor WHERE company = ? AND serial = ? AND no_sanad IN (?, ?)"),
          {ctx_.company, serial, k.kind, k.link_other});
    // Settlement rows with a number and an amount, in the order of their grids. A sales-side line
    // and a purchase-side line read from one row, that still agree, are stored as one row again.
    const std::vector<int> joined = joined_settlements(doc);
    for (const auto what : {cash_settlement::against::sale, cash_settlement::against::purchase,
                            cash_settlement::against::statement, cash_settlement::against::petty_cash}) {
        const bool other = what == cash_settlement::against::statement || what == cash_settlement::against::petty_cash;
        const bool sales_side = what == cash_settlement::against::sale || what == cash_settlement::against::statement;
        for (std::size_t i = 0; i < doc.settlements.size(); ++i) {
            const cash_settlement& l = doc.settlements[i];
            // A line without a number or with a zero amount is dropped without a message.
            if (l.what != what || blank(l.number) || l.amount.rials() == 0) continue;
            // `joined` holds for each line the index of its partner, or a negative number when it
            // stands alone. Without this skip the purchase side of a joined pair would be stored
            // twice.
            if (!sales_side && joined[i] >= 0) continue;  // stored with its sales-side line
            const QString purchase_side = !sales_side      ? l.number.trimmed()
                                          : joined[i] >= 0 ? doc.settlements[std::size_t(joined[i])].number.trimmed()
                                                           : QString();
            write(c,
                  db::named(c,
                            u"INSERT INTO nagad_sanad_factor (serial, no_sanad, zavlin, kharid, amount, {year}, "
                            "no_kharid_zavlin, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {serial, other ? k.link_other : k.kind, sales_side ? l.number.trimmed() : QString(), purchase_side,
                   l.amount.rials(), l.year, other ? 0 : l.no_kharid_zavlin, ctx_.company});
        }
    }
    write(c, n("DELETE FROM nagad_sanad_radif WHERE company = ? AND serial = ? AND no_sanad = ?"),
          {ctx_.company, serial, k.kind});
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    documents::log_document_action(c, kind, who, serial, is_new ? documents::amal::insert : documents::amal::store);
    // The audit has a word of its own for an edit of a document that was already final, while the
    // action log above records every edit as `store`.
    const QString word =
        is_new ? documents::amal::insert
               : (may_change_final(ctx_.rights, options.may_change_final) && stored_final == 1 ? n("بروزآوري قطعي") : documents::amal::update);
    documents::write_document_audit(c, kind, who, word, document_words(doc.kind, serial));
    out.serial = serial;
    out.barg = barg;
    // Reports only a voucher posted by this save. A number that was merely typed in or kept gives
    // 0.
    out.paygir = posts ? paygir : 0;
    // Read after the last write and inside the transaction, so it describes the document just as
    // it was stored and can be passed to the next save.
    out.identity = documents::read_document_identity(c, kind, ctx_.company, serial);
    t.commit();
    return out;
}

// Returns the objection to a delete as text, empty when there is none, and leaves the throwing to
// `remove`. A document that is not there gives no objection either; `remove` finds that out
// through the identity.
QString cash_store::delete_refusal(int kind_code, qint64 serial, const cash_save_options& options) {
    db::connection& c = *ctx_.conn;
    const db::row_set r = c.query(
        c.sql().limit(db::named(c,
                                u"SELECT hasab, {final}, control_red, control_green FROM nagad_sanad WHERE company = ? "
                                "AND no_sanad = ? AND serial = ?"),
                      1),
        {ctx_.company, kind_code, serial});
    if (r.empty()) return {};
    const QString tail = n(" .... حذف امكان پذير نيست ");
    if (options.no_linked_changes && r.value_at(0, 0).toLongLong() != 0)
        return n(" سند مالي مرتبط با اين سند صادر شده است") + tail + QStringLiteral("\r\r") +
               n("براي انجام اين عمل دسترسي لازم را نداريد");
    // The local name hides the function of the same name, even in its own initialiser, so the call
    // has to be qualified.
    const bool may_change_final = treasury::may_change_final(ctx_.rights, options.may_change_final);
    if (r.value_at(0, 1).toString().trimmed() == QLatin1String("1") && !may_change_final)
        return n(" سند قطعي شده ميباشد") + tail;
    if (settings(kind_code).lock_marked && (r.value_at(0, 3).toInt() == 1 || r.value_at(0, 2).toInt() == 1))
        return n(" سند تاييد كنترل شده است") + tail;
    return {};
}

// Deletes one document and closes the gap it leaves in the serials and in the leaf numbers of its
// box. A document that was never stored is passed over without a message, but the right is asked
// for first.
void cash_store::remove(int kind_code, const documents::document_identity& loaded, const cash_save_options& options) {
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_DELETEABLE"));
    db::connection& c = *ctx_.conn;
    const documents::document_kind& kind = cash_document_kind(kind_code);
    if (!loaded.stored()) return;
    db::transaction t(c);
    db::row_set rows;
    // Also fetches the stored row into `rows`. It is read before the delete because the account
    // and the leaf number are needed afterwards.
    if (!documents::identity_holds(c, kind, ctx_.company, loaded, &rows) || rows.empty())
        throw refusal(moved_by_others);
    auto v = [&](const char* col) { return rows.value_at(0, rows.column_index(n(col))); };
    // Asked inside the transaction, so a final flag, control mark or voucher number set after the
    // document was shown still counts.
    if (const QString refused = delete_refusal(kind_code, loaded.serial, options); !refused.isEmpty())
        throw refusal(refused);
    documents::delete_with_renumbering(c, kind, ctx_.company, loaded.serial);
    // Only the same kind and account are touched. When leaf 5 goes, leaves 6 and 7 of the box
    // become 5 and 6, and other boxes keep theirs.
    write(c, n("UPDATE nagad_sanad SET barg = barg - 1 WHERE company = ? AND no_sanad = ? AND bank = ? AND barg > ?"),
          {ctx_.company, kind_code, v("bank"), v("barg")});
    const documents::document_actor who{ctx_.company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(c, kind, who, documents::amal::remove,
                                     document_words(kind_code, loaded.serial, false));
    t.commit();
}

// Gives 0 and the empty date when no document of the kind is final.
std::pair<qint64, QString> cash_store::last_final(int kind) {
    // The highest serial and the latest date of the final documents, each on its own.
    const db::row_set r = ctx_.conn->query(
        db::named(
            *ctx_.conn,
            u"SELECT MAX(serial), MAX({date}) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND {final} = '1'"),
        {ctx_.company, kind});
    // An aggregate without GROUP BY returns one row even when nothing matches, so the null in it
    // is what tells that there is no final document.
    if (r.empty() || r.value_at(0, 0).isNull()) return {0, empty_date};
    return {r.value_at(0, 0).toLongLong(), r.value_at(0, 1).toString()};
}

// Proposes the dates for finalising: from the latest final document, or the first document when
// none is final, up to the last one. With documents from 1402/01/05 to 1402/03/20 and the latest
// final one on 1402/02/10 it gives 1402/02/10 to 1402/03/20. Without documents both ends are the
// empty date.
std::pair<QString, QString> cash_store::finalise_range(int kind) {
    db::connection& c = *ctx_.conn;
    // The CASE has no ELSE, so documents that are not final give a null, which MAX passes over.
    // One query thus answers for all documents and for the final ones.
    const db::row_set r = c.query(
        db::named(c,
                  u"SELECT MIN({date}), MAX({date}), MAX(CASE WHEN {final} = '1' THEN {date} END) FROM nagad_sanad "
                  "WHERE company = ? AND no_sanad = ?"),
        {ctx_.company, kind});
    const QString first = r.value_at(0, 0).toString(), last = r.value_at(0, 1).toString(),
                  last_final = r.value_at(0, 2).toString();
    const QString from = last_final.isEmpty() ? first : last_final;
    return {from.isEmpty() ? empty_date : from, last.isEmpty() ? empty_date : last};
}

int cash_store::finalise(int kind_code, const QString& from, const QString& to) {
    return finalise_documents_between(*ctx_.conn, ctx_.rights, cash_document_kind(kind_code),
                                      {ctx_.company, ctx_.user_serial, ctx_.user_name}, kind_code, from, to,
                                      kind_code == cash_receipt_kind ? n(" اسناد نقدينگي دريافت نقدي از تاريخ ")
                                                                     : n(" اسناد نقدينگي پرداخت نقدي از تاريخ "),
                                      QStringLiteral("\r\r"));
}

namespace {
// MIN and MAX over no rows give a null, which `toLongLong` would turn into 0. Callers need "no
// such document" kept apart from a serial.
std::optional<qint64> serial_or_none(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}
}  // namespace

// The lowest serial the user may see, which need not be 1 when a scope is set.
std::optional<qint64> cash_store::first_serial(int kind) {
    db::binds values{ctx_.company, kind};
    const QString scope = scope_terms(kind, values);
    return serial_or_none(
        ctx_.conn->scalar(n("SELECT MIN(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ?") + scope, values));
}

// `check_date_order` also uses this to find the document that a new one must not predate.
std::optional<qint64> cash_store::last_serial(int kind) {
    db::binds values{ctx_.company, kind};
    const QString scope = scope_terms(kind, values);
    return serial_or_none(
        ctx_.conn->scalar(n("SELECT MAX(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ?") + scope, values));
}

// The serial given need not exist: with 3 and 8 stored, asking before 6 gives 3.
std::optional<qint64> cash_store::serial_before(int kind, qint64 serial) {
    db::binds values{ctx_.company, kind, serial};
    const QString scope = scope_terms(kind, values);
    return serial_or_none(ctx_.conn->scalar(
        n("SELECT MAX(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial < ?") + scope, values));
}

// The mirror of `serial_before`; with 3 and 8 stored, asking after 6 gives 8 and after 8 gives
// nothing.
std::optional<qint64> cash_store::serial_after(int kind, qint64 serial) {
    db::binds values{ctx_.company, kind, serial};
    const QString scope = scope_terms(kind, values);
    return serial_or_none(ctx_.conn->scalar(
        n("SELECT MIN(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial > ?") + scope, values));
}

// Leaf numbers are counted separately in each account, so the account is needed with them. If a
// leaf number occurs twice, the lowest serial is taken.
std::optional<qint64> cash_store::serial_of_barg(int kind, qint64 bank, qint64 barg) {
    db::binds values{ctx_.company, kind, bank, barg};
    const QString scope = scope_terms(kind, values);
    return serial_or_none(ctx_.conn->scalar(
        n("SELECT MIN(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND bank = ? AND barg = ?") + scope,
        values));
}

// Slip numbers may repeat, and then the lowest serial answers. The text is trimmed because `save`
// stores it trimmed.
std::optional<qint64> cash_store::serial_of_fish(int kind, const QString& fish) {
    return serial_or_none(
        ctx_.conn->scalar(n("SELECT MIN(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND fish = ?"),
                          {ctx_.company, kind, fish.trimmed()}));
}

// Builds one WHERE text and one list of values in step, then uses both twice: for the rows and for
// their total. It serves the cheque kinds as well as the cash kinds. Each criterion left empty
// adds no term, so an empty search finds every document of the kind within the scope.
cash_search_result cash_store::search(int kind, const cash_search& f) {
    const bool receipt = kind == cash_receipt_kind || kind == cheque_receipt_kind;
    const bool cheques = kind == cheque_receipt_kind || kind == cheque_payment_kind;
    const QString amount = receipt ? n("s.money_res") : n("s.money_pay");
    // The account of a received cheque is the place that received it.
    const QString account = kind == cheque_receipt_kind ? n("s.pos") : n("s.bank");
    const int referral_code = 13 + kind;
    QString where = n(" WHERE s.company = ? AND s.no_sanad = ?");
    db::binds values{ctx_.company, kind};
    // Text and value are added together, which keeps the placeholders and the values in the same
    // order. A term without a placeholder must be appended to `where` directly.
    auto add = [&](const char* term, const QVariant& value) {
        where += n(term);
        values.push_back(value);
    };
    where += treasury::scope_terms(scope_, kind, values, n("s."));
    // The two dates work on their own, so one alone gives an open range. The empty date of the
    // date box counts as none.
    if (!blank(f.date_from) && f.date_from != empty_date) add(" AND s.\"date\" >= ?", f.date_from);
    if (!blank(f.date_to) && f.date_to != empty_date) add(" AND s.\"date\" <= ?", f.date_to);
    if (!blank(f.person)) add(" AND s.person = ?", f.person.trimmed());
    // Unlike the dates, an amount range needs both ends; with one of them 0 there is no amount
    // term at all.
    if (!f.money_from.is_zero() && !f.money_to.is_zero()) {
        where += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(amount);
        values.push_back(f.money_from.rials());
        values.push_back(f.money_to.rials());
    }
    // In the statement the C++ text `'\\'` is a single backslash, named as the escape character of
    // the pattern that `contains_pattern` builds.
    if (!blank(f.babat)) add(" AND s.babat LIKE ? ESCAPE '\\'", db::contains_pattern(f.babat));
    if (!blank(f.attach)) add(" AND s.attach LIKE ? ESCAPE '\\'", db::contains_pattern(f.attach));
    if (!blank(f.center)) add(" AND s.center = ?", f.center.trimmed());
    if (!blank(f.projeh)) add(" AND s.projeh = ?", f.projeh.trimmed());
    // The temporary behind `qPrintable` lives until `add` returns, and `add` copies the text, so
    // nothing dangles. The column is one of two fixed names.
    if (f.bank != 0) add(qPrintable(QStringLiteral(" AND %1 = ?").arg(account)), f.bank);
    if (f.hasab != 0) add(" AND s.hasab = ?", f.hasab);
    if (!blank(f.sorat)) add(" AND s.sorat = ?", f.sorat.trimmed());
    if (!blank(f.gharar)) add(" AND s.gharar = ?", f.gharar.trimmed());
    // A deposit-slip box holding only blanks asks for the documents without one.
    if (!f.fish.isEmpty()) add(" AND TRIM(s.fish) = ?", f.fish.trimmed());
    if (f.daftar != 0) add(" AND s.daftar = ?", f.daftar);
    // When off, no term is added, so documents with either value of the flag are found.
    if (f.batel) where += n(" AND s.batel = 1");
    using state = cash_search::state;
    if (f.final == state::yes) where += db::named(*ctx_.conn, u" AND s.{final} = '1'");
    // A null flag counts as not final, which the second comparison alone would miss.
    if (f.final == state::no) where += db::named(*ctx_.conn, u" AND (s.{final} IS NULL OR s.{final} <> '1')");
    if (f.green != state::any) where += f.green == state::yes ? n(" AND s.control_green = 1") : n(" AND s.control_green = 0");
    if (f.red != state::any) where += f.red == state::yes ? n(" AND s.control_red = 1") : n(" AND s.control_red = 0");
    // Cheque criteria are looked at only for the cheque kinds, so values left in them do not
    // narrow a cash search.
    if (cheques) {
        // Adds a date range only when both ends are given, unlike the document date above.
        auto range = [&](const char* column, const QString& from, const QString& to) {
            if (blank(from) || blank(to) || from == empty_date || to == empty_date) return;
            where += QStringLiteral(" AND s.%1 >= ? AND s.%1 <= ?").arg(QString::fromLatin1(column));
            values.push_back(from);
            values.push_back(to);
        };
        range("resead_date", f.due_from, f.due_to);
        range("situation_date", f.state_from, f.state_to);
        range("vosol_date", f.vosol_from, f.vosol_to);
        if (f.situation != 0) add(" AND s.situation = ?", f.situation);
        if (f.out_of_city) where += n(" AND s.out_of_city = 1");
        if (!blank(f.check_hasab)) add(" AND s.check_hasab LIKE ? ESCAPE '\\'", db::contains_pattern(f.check_hasab));
        if (!blank(f.check_from)) add(" AND s.number_check >= ?", f.check_from.trimmed());
        if (!blank(f.check_to)) add(" AND s.number_check <= ?", f.check_to.trimmed());
        if (!blank(f.bank_hasab)) add(" AND s.bank_hasab = ?", f.bank_hasab.trimmed());
        if (!blank(f.number_hasab)) add(" AND s.number_hasab = ?", f.number_hasab.trimmed());
        if (!blank(f.shoab_hasab)) add(" AND s.shoab_hasab = ?", f.shoab_hasab.trimmed());
        if (!blank(f.person_trans)) add(" AND s.person_trans = ?", f.person_trans.trimmed());
        if (f.hamel) where += n(" AND s.hamel = 1");
        if (f.vosol) where += n(" AND s.vosol = 1");
        if (f.vosol_hasab != 0) add(" AND s.vosol_hasab = ?", f.vosol_hasab);
        if (f.tahvil != cash_search::state::any)
            where += f.tahvil == cash_search::state::yes ? n(" AND s.tahvil = 1") : n(" AND s.tahvil = 0");
    }
    // Settlement rows of the document's own kind (statements and petty cash never match), of its
    // own person or, for received cheques asked so, of the person a cheque was passed on to.
    const QString settled =
        n(" AND s.serial IN (SELECT f.serial FROM nagad_sanad_factor f WHERE f.company = ? AND f.no_sanad = ? AND "
          "f.vagozar = ? AND %1)");
    // The values go in the order of the placeholders in `settled`: company, kind, the passed-on
    // flag, then the value of the condition if it has one. An invalid `value` means that the
    // condition has no placeholder.
    auto settles = [&](const QString& condition, const QVariant& value = {}) {
        where += settled.arg(condition);
        values.push_back(ctx_.company);
        values.push_back(kind);
        values.push_back(kind == cheque_receipt_kind && f.vagozar ? 1 : 0);
        if (value.isValid()) values.push_back(value);
    };
    // The number decides only whether to search; the whole text is compared. "12/3" looks for
    // 12/3, while "0" or "A12" adds no term. Each call adds its own subselect, so a purchase
    // number and a sales number may be met by two different settlement rows of one document.
    if (number_of(f.kharid) != 0) settles(n("f.kharid = ?"), f.kharid.trimmed());
    if (number_of(f.zavlin) != 0) settles(n("f.zavlin = ?"), f.zavlin.trimmed());
    if (f.kharid_year) settles(db::named(*ctx_.conn, u"f.{year} = -1 AND TRIM(f.kharid) <> ''"));
    if (f.zavlin_year) settles(db::named(*ctx_.conn, u"f.{year} = -1 AND TRIM(f.zavlin) <> ''"));
    if (f.kharid_return) settles(n("f.no_kharid_zavlin = -1 AND TRIM(f.kharid) <> ''"));
    if (f.zavlin_return) settles(n("f.no_kharid_zavlin = -1 AND TRIM(f.zavlin) <> ''"));
    // Referrals of the document in the office automation.
    const QString referred =
        db::named(*ctx_.conn,
                  u" AND s.serial IN (SELECT r.daftar_num FROM dabir_auto_arja r WHERE r.company = ? AND "
                  "r.{no} = ? AND %1)");
    // Built like `settles`: company, referral code, then the optional value. One matching referral
    // is enough, so a document with an approved and a refused referral is found by either choice.
    auto referral = [&](const QString& condition, const QVariant& value = {}) {
        where += referred.arg(condition);
        values.push_back(ctx_.company);
        values.push_back(referral_code);
        if (value.isValid()) values.push_back(value);
    };
    using answer = cash_search::answer;
    if (f.referral == answer::approved) referral(n("TRIM(r.pasokh) <> '' AND r.ok = 1"));
    if (f.referral == answer::refused) referral(n("TRIM(r.pasokh) <> '' AND r.ok = 0"));
    // The answer may be null here, so it is turned into an empty text first. The two tests above
    // need no such step, because a null fails their comparison anyway.
    if (f.referral == answer::unanswered) referral(n("COALESCE(TRIM(r.pasokh), '') = '' AND r.ok = 0"));
    // Finds documents this user has answered; one still waiting with him does not match.
    if (!blank(f.auto_user)) referral(n("TRIM(r.pasokh) <> '' AND TRIM(r.mahal) = ?"), f.auto_user.trimmed());

    db::connection& c = *ctx_.conn;
    cash_search_result out;
    // The state's name of a cheque, from the fixed list of states (no typed text).
    QString state_name = n("''");
    // For the cash kinds the column stays an empty text, so the list has the same columns for
    // every kind.
    if (cheques) {
        state_name = n("CASE s.situation");
        // The names are placed between quotes in the statement and not bound, so a state name must
        // not contain an apostrophe.
        for (const auto& st : received_cheque_states())
            state_name += QStringLiteral(" WHEN %1 THEN '%2'").arg(st.code).arg(st.name);
        state_name += n(" ELSE '' END");
        // Issued cheques have names for two states only, and the text built from the received
        // states is replaced.
        if (kind == cheque_payment_kind)
            state_name = n("CASE s.situation WHEN 3 THEN 'وصول شده' WHEN 4 THEN 'برگشتي' ELSE '' END");
    }
    // Both joins are outer joins, so a document whose account or person is no longer on file still
    // shows, with an empty name.
    out.rows = c.query(
        n("SELECT s.money_pay, s.money_res, s.number_hasab, s.check_hasab, s.shoab_hasab, s.bank_hasab, "
          "s.hasab_finding, s.sorat, s.daftar, s.fish, s.gharar, s.hasab, s.projeh, s.center, ") +
            db::join_present({n("b.num_hasab"), n("b.shoab"), n("b.bank")}, n(",")) + n(" AS bank_name, ") +
            state_name +
            db::named(
                c,
                u" AS situation_name, s.babat, TRIM(COALESCE(p.family, '') || ' ' || COALESCE(p.name, '') || "
                "' ' || COALESCE(p.laghab, '')) AS person_name, s.vosol_date, s.resead_date, s.{date}, s.{no}, "
                "s.serial, s.barg, s.{final}, s.situation, s.situation_date, s.out_of_city, s.hamel, s.person_trans, "
                "s.babat_trans, s.hasab_finding_vaghozar, s.vosol_hasab, ") +
            amount + n(" AS money FROM nagad_sanad s LEFT JOIN nagad_bank b ON b.company = s.company AND b.serial = ") +
            account + n(" LEFT JOIN file_person p ON p.company = s.company AND p.serial = s.person") + where +
            n(" ORDER BY s.serial, s.radif"),
        values);
    // Uses the same terms and values as the list, so the total belongs to the rows shown. The
    // joins can be left out because the terms speak of `s` or bring their own subselect.
    out.total = core::money::from_rials(
        c.scalar(n("SELECT COALESCE(SUM(") + amount + n("), 0) FROM nagad_sanad s") + where, values).toLongLong());
    return out;
}

// Gives an empty list when the automation table does not exist in this database, so the caller
// needs no test of its own. As in the confinement tables, 0 in `active` marks a user in force.
std::vector<QString> cash_store::automation_users() {
    std::vector<QString> out;
    if (!ctx_.conn->table_exists(n("dabir_adari"))) return out;
    const db::row_set r = ctx_.conn->query(
        n("SELECT name FROM dabir_adari WHERE company = ? AND active = 0 ORDER BY name"), {ctx_.company});
    for (int i = 0; i < r.record_count(); ++i) out.push_back(r.value_at(i, 0).toString().trimmed());
    return out;
}

namespace {
// The common terms of the balance figures; `values` receives their bound values.
QString balance_terms(qint64 account, const QString& to, bool with_not_final, int company, db::binds& values) {
    QString sql = QStringLiteral(" WHERE company = ? AND batel = 0 AND \"date\" <= ?");
    // Replaces whatever `values` held, so other values may only be added after this call and their
    // terms only after this text.
    values = {company, to};
    if (!with_not_final) sql += QStringLiteral(" AND \"final\" = '1'");
    // Account 0 stands for all accounts together.
    if (account != 0) {
        sql += QStringLiteral(" AND bank = ?");
        values.push_back(account);
    }
    return sql;
}
}  // namespace

db::row_set cash_store::balance_accounts() {
    return ctx_.conn->query(n("SELECT serial, first_inventory, num_hasab, shoab, bank FROM nagad_bank WHERE company = ? "
                              "ORDER BY serial"),
                            {ctx_.company});
}

// Works out the figures of one account, or of all accounts for 0, up to and including a date. For
// account 0 the opening amount keeps its default, since it is read for a single account only.
cash_balance cash_store::balance(qint64 account, const QString& to, bool with_not_final) {
    db::connection& c = *ctx_.conn;
    cash_balance b;
    if (account != 0)
        b.first_inventory = core::money::from_rials(
            c.scalar(n("SELECT first_inventory FROM nagad_bank WHERE company = ? AND serial = ?"),
                     {ctx_.company, account})
                .toLongLong());
    // Without a date only the opening amount is known; the other figures keep their defaults.
    if (blank(to) || to == empty_date) return b;
    db::binds values;
    const QString terms = balance_terms(account, to, with_not_final, ctx_.company, values);
    // One pass over the table gives all eight sums. A CASE without ELSE yields null for the other
    // documents and SUM skips it; COALESCE gives 0 where nothing matched.
    const db::row_set r =
        c.query(n("SELECT "
                  "COALESCE(SUM(CASE WHEN no_sanad = 1 THEN money_res END), 0), "
                  "COALESCE(SUM(CASE WHEN no_sanad = 3 AND situation = 1 THEN money_res END), 0), "
                  "COALESCE(SUM(CASE WHEN no_sanad = 3 AND situation = 2 THEN money_res END), 0), "
                  "COALESCE(SUM(CASE WHEN no_sanad = 3 AND situation = 3 THEN money_res END), 0), "
                  "COALESCE(SUM(CASE WHEN no_sanad = 3 AND situation = 4 THEN money_res END), 0), "
                  "COALESCE(SUM(CASE WHEN no_sanad = 2 THEN money_pay END), 0), "
                  "COALESCE(SUM(CASE WHEN no_sanad = 4 AND vosol = 1 THEN money_pay END), 0), "
                  "COALESCE(SUM(CASE WHEN no_sanad = 4 AND vosol = 0 THEN money_pay END), 0) FROM nagad_sanad") +
                    terms,
                values);
    auto m = [&](int col) { return core::money::from_rials(r.value_at(0, col).toLongLong()); };
    // The columns follow the SELECT, but the field numbers pass from 5 to 7: `col1` holds cash
    // receipts, `col2` to `col5` received cheques in situations 1 to 4, `col7` cash payments,
    // `col8` and `col9` issued cheques with `vosol` 1 and 0.
    b.col1 = m(0);
    b.col2 = m(1);
    b.col3 = m(2);
    b.col4 = m(3);
    b.col5 = m(4);
    b.col7 = m(5);
    b.col8 = m(6);
    b.col9 = m(7);
    return b;
}

// MAX over no documents is null and reads as an empty text, which is turned into the empty date.
QString cash_store::latest_date(bool with_not_final) {
    const QVariant v = ctx_.conn->scalar(
        with_not_final
            ? db::named(*ctx_.conn, u"SELECT MAX({date}) FROM nagad_sanad WHERE company = ?")
            : db::named(*ctx_.conn, u"SELECT MAX({date}) FROM nagad_sanad WHERE company = ? AND {final} = '1'"),
        {ctx_.company});
    return v.toString().isEmpty() ? empty_date : v.toString();
}

// Lists the cheques behind one figure of `balance`, with the same terms so that list and figure
// agree. Figures 2, 3 and 5 match `col2`, `col3` and `col5`; any other number lists the issued
// cheques of `col9`.
db::row_set cash_store::balance_cheques(int figure, qint64 account, const QString& to, bool with_not_final) {
    db::binds values;
    const QString terms = balance_terms(account, to, with_not_final, ctx_.company, values);
    QString state;
    switch (figure) {
        case 2:
            state = n(" AND no_sanad = 3 AND situation = 1");
            break;
        case 3:
            state = n(" AND no_sanad = 3 AND situation = 2");
            break;
        case 5:
            state = n(" AND no_sanad = 3 AND situation = 4");
            break;
        default:
            state = n(" AND no_sanad = 4 AND vosol = 0");
            break;
    }
    // The name of the person comes from a subselect and not from a join, because the shared terms
    // name `company` without a table and `file_person` has a column of that name too. The state
    // terms hold no placeholders, so `values` fits as it is.
    return ctx_.conn->query(
        db::named(*ctx_.conn,
                  u"SELECT serial, {date}, money_res + money_pay AS money, babat, person, situation_date, "
                  "resead_date, out_of_city, (SELECT TRIM(COALESCE(p.family, '') || ' ' || COALESCE(p.name, '') "
                  "|| ' ' || COALESCE(p.laghab, '')) FROM file_person p WHERE p.company = nagad_sanad.company AND "
                  "p.serial = nagad_sanad.person) AS person_name FROM nagad_sanad") +
            terms + state + db::named(*ctx_.conn, u" ORDER BY {date}, serial"),
        values);
}

// Applies the final lock and the control marks to pictures, from the flags stored now. A missing
// row passes, so callers test the identity first.
void cash_store::check_picture_locks(int kind, qint64 serial, const cash_save_options& options) {
    db::connection& c = *ctx_.conn;
    const db::row_set r = c.query(
        c.sql().limit(db::named(c,
                                u"SELECT {final}, control_red, control_green FROM nagad_sanad WHERE company = ? AND "
                                "no_sanad = ? AND serial = ?"),
                      1),
        {ctx_.company, kind, serial});
    if (r.empty()) return;
    if (r.value_at(0, 0).toString().trimmed() == QLatin1String("1") && !may_change_final(ctx_.rights, options.may_change_final))
        throw refusal(n(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
    if (settings(kind).lock_marked && (r.value_at(0, 1).toInt() == 1 || r.value_at(0, 2).toInt() == 1))
        throw refusal(n(" سند تاييد كنترل شده است .... ثبت امكان پذير نيست "));
}

// Pictures are filed under the `action_log` code, in the column `no_sanad`; the plain kind would
// count other pictures or none.
int cash_store::picture_count(int kind, qint64 serial) {
    return int(ctx_.conn
                   ->scalar(n("SELECT COUNT(*) FROM pictures WHERE company = ? AND no_sanad = ? AND sanad = ?"),
                            {ctx_.company, cash_codes(kind).action_log, serial})
                   .toLongLong());
}

// Gives an empty array when there is no picture with this number.
QByteArray cash_store::picture(int kind, qint64 serial, int radif) {
    db::connection& c = *ctx_.conn;
    return c
        .scalar(c.sql().limit(n("SELECT picture FROM pictures WHERE company = ? AND no_sanad = ? AND sanad = ? AND "
                                "radif = ?"),
                              1),
                {ctx_.company, cash_codes(kind).action_log, serial, radif})
        .toByteArray();
}

// Stores a picture for a saved document and returns the number it was kept under. The steps depend
// on their order: the lock first, then the identity, then the final flag and marks of the document
// found there, and the write last.
int cash_store::keep_picture(int kind, const documents::document_identity& loaded, int replace,
                             const QByteArray& bytes, const cash_save_options& options) {
    // Pictures belong to the document: changed by a user who may change treasury documents.
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    const int code = cash_codes(kind).action_log;
    db::transaction t(c);
    // The numbering lock of the kind keeps two users from giving two pictures one number.
    documents::lock_document_serials(c, cash_document_kind(kind), ctx_.company);
    if (!documents::identity_holds(c, cash_document_kind(kind), ctx_.company, loaded)) throw refusal(moved_by_others);
    check_picture_locks(kind, loaded.serial, options);
    const int radif = store_treasury_picture(c, ctx_.company, code, loaded.serial, replace, bytes);
    t.commit();
    return radif;
}

// Takes the same lock as `keep_picture`, so adding and removing pictures of one kind take turns.
void cash_store::remove_picture(int kind, const documents::document_identity& loaded, int radif,
                                const cash_save_options& options) {
    // Pictures belong to the document: changed by a user who may change treasury documents.
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    db::connection& c = *ctx_.conn;
    const int code = cash_codes(kind).action_log;
    db::transaction t(c);
    documents::lock_document_serials(c, cash_document_kind(kind), ctx_.company);
    if (!documents::identity_holds(c, cash_document_kind(kind), ctx_.company, loaded)) throw refusal(moved_by_others);
    check_picture_locks(kind, loaded.serial, options);
    remove_treasury_picture(c, ctx_.company, code, loaded.serial, radif);
    t.commit();
}

std::vector<QString> cash_store::currencies() {
    std::vector<QString> out;
    if (ctx_.conn->table_exists(n("list_group")))
        for (const auto& e : masterdata::file_list_group(*ctx_.conn, masterdata::coded_list_kind::currencies, ctx_.company)) out.push_back(e.explain);
    // The list ends with an entry of 20 blanks, so it is not empty even when the table is missing
    // and the user can pick no currency.
    out.push_back(QString(20, QLatin1Char(' ')));
    return out;
}

namespace {
// The list as read, or one row of empty texts so that the open list shows one blank row.
db::row_set or_blank_row(db::row_set r) {
    if (!r.empty()) return r;
    // The row takes its width from the columns, which are known even when the result holds no
    // rows.
    QVector<QVariant> blank_row;
    for (int i = 0; i < r.columns().size(); ++i) blank_row << QString();
    return r.with_rows({blank_row});
}
// Expects `file_person` under the alias `p`. Each part is wrapped because joining a null with `||`
// gives a null, and one missing part would lose the whole name. A person not on file gives an
// empty text.
const char* person_name_sql = "TRIM(COALESCE(p.family, '') || ' ' || COALESCE(p.name, '') || ' ' || "
                              "COALESCE(p.laghab, ''))";
}  // namespace

db::row_set cash_store::statement_choices() {
    return or_blank_row(ctx_.conn->query(
        n("SELECT s.gharar, ") + n(person_name_sql) +
            db::named(
                *ctx_.conn,
                u" AS person_name, s.money, s.{number}, s.{date}, s.serial FROM nagad_sorat s LEFT JOIN file_person p "
                "ON p.company = s.company AND p.serial = s.person WHERE s.company = ? ORDER BY s.person, s.serial"),
        {ctx_.company}));
}

// One row for each petty cash statement, with its lines summed. Every plain column of the SELECT
// and the ORDER BY has to be in the GROUP BY, so a column added to the list goes there too.
db::row_set cash_store::petty_cash_choices() {
    return or_blank_row(ctx_.conn->query(
        n("SELECT t.attach, COALESCE(SUM(t.money), 0) AS money, ") + n(person_name_sql) +
            db::named(
                *ctx_.conn,
                u" AS person_name, t.barg, t.{date}, t.serial FROM nagad_tankhah t LEFT JOIN file_person p ON "
                u"p.company = "
                "t.company AND p.serial = t.person WHERE t.company = ? GROUP BY t.attach, t.serial, t.{date}, t.barg, "
                "t.person, p.family, p.name, p.laghab ORDER BY t.person, t.serial"),
        {ctx_.company}));
}

// The accounts set up as counter accounts for the kind. The inner join leaves out a designation
// whose account does not exist at level 4.
db::row_set cash_store::counter_accounts(int kind) {
    db::row_set r = ctx_.conn->query(
        db::named(*ctx_.conn,
                  u"SELECT h.{number}, h.name, h.taf_ok, h.active FROM hasab_finding f JOIN hasab_hasab h ON h.company "
                  u"= f.company AND "
                  "h.level_hasab = 4 AND h.{number} = f.moein WHERE f.company = ? AND f.no_sanad = ? ORDER BY f.moein"),
        {ctx_.company, kind});
    // The list shows words in place of the flag. `set_value` works on the current row, so
    // `move_to` must come first.
    for (int i = 0; i < r.record_count(); ++i) {
        r.move_to(i);
        r.set_value(n("taf_ok"), r.integer(n("taf_ok")) == 1 ? n("بله") : n("خير"));
    }
    return r;
}

// This table keeps the direction as a word, incoming or outgoing, in place of the kind number.
db::row_set cash_store::categories(int kind) {
    return ctx_.conn->query(
        db::named(*ctx_.conn,
                  u"SELECT name, amal FROM nagad_gardesh_nagad WHERE company = ? AND {no} = ? ORDER BY amal DESC"),
        {ctx_.company, kind == cash_receipt_kind ? n("ورود") : n("خروج")});
}

// The standard descriptions, either by text or in the order the user gave them; `radif` holds that
// order. Code 7 marks this list within `list_desc`, and `save_descriptions` writes under the same
// code.
std::vector<QString> cash_store::descriptions(bool by_text) {
    const db::row_set r = ctx_.conn->query(
        by_text ? n("SELECT explain FROM list_desc WHERE code = 7 AND company = ? ORDER BY explain, radif")
                : n("SELECT explain FROM list_desc WHERE code = 7 AND company = ? ORDER BY radif, explain"),
        {ctx_.company});
    std::vector<QString> out;
    for (int i = 0; i < r.record_count(); ++i) out.push_back(r.value_at(i, 0).toString().trimmed());
    return out;
}

namespace {

// Covers the position as well as the text, so a list that was only reordered also counts as
// changed.
QString descriptions_digest(db::connection& c, int company) {
    return masterdata::base_data::rows_fingerprint(
        c, n("SELECT explain, radif FROM list_desc WHERE code = 7 AND company = ?"), {company});
}

}  // namespace

// A type of its own lets the caller tell this refusal from the others, for instance to call again
// with `overwrite` set.
descriptions_changed_meanwhile::descriptions_changed_meanwhile()
    : refusal(masterdata::base_data::changed_meanwhile_refusal()) {}

// `seen` is the fingerprint to hand back to `save_descriptions`, which compares it with the list
// stored by then.
cash_store::description_list cash_store::read_descriptions() {
    description_list out;
    out.texts = descriptions();
    out.seen = descriptions_digest(*ctx_.conn, ctx_.company);
    return out;
}

// Replaces the whole list, so texts left out of `texts` are deleted. With `overwrite` the
// comparison against `seen` is skipped and changes by others are lost.
void cash_store::save_descriptions(const std::vector<QString>& texts, const QString& seen, bool overwrite) {
    ctx_.rights.require(QStringLiteral("MENU_NAGAD_UPDATEABLE"));
    // The same text twice (exactly, blanks included) is refused before anything changes.
    QSet<QString> given;
    for (const QString& t : texts) {
        // Empty lines may repeat; they are not stored anyway.
        if (t.isEmpty()) continue;
        if (given.contains(t)) throw refusal(n(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست "));
        given.insert(t);
    }
    db::connection& c = *ctx_.conn;
    db::transaction t(c);
    // Compared inside the transaction and before the DELETE, since afterwards there would be
    // nothing left to compare.
    if (!overwrite && descriptions_digest(c, ctx_.company) != seen) throw descriptions_changed_meanwhile();
    c.exec(n("DELETE FROM list_desc WHERE code = 7 AND company = ?"), {ctx_.company});
    for (size_t i = 0; i < texts.size(); ++i) {
        if (blank(texts[i])) continue;
        // The position is the index in the list given, so dropped blank lines leave gaps: "a", "",
        // "b" are stored at 0 and 2. Their order is kept, which is all that reading needs.
        c.exec(n("INSERT INTO list_desc (code, explain, radif, company) VALUES (7, ?, ?, ?)"),
               {texts[i].trimmed(), int(i), ctx_.company});
    }
    t.commit();
}

// The balance of an account on a date, from final documents only. Just the connection and the
// company are filled in, because `balance` uses nothing else of the context; a call added here
// that needs rights or a user would need more.
core::money account_balance(db::connection& c, int company, qint64 account, const QString& date) {
    treasury_context ctx;
    ctx.conn = &c;
    ctx.company = company;
    const cash_balance b = cash_store(ctx).balance(account, date, false);
    return b.received() - b.paid();
}

}  // namespace treasury
