/*
 * Decides whether a draft voucher may be posted and words the refusal when it may not. The
 * company's accounts, centres and projects are read once into a chart, and the row checks then
 * work on that chart without touching the database. The draft check tests the header, hands the
 * lines to the row checks and compares the totals last, stopping at the first failure. A separate
 * pass can blank codes that an account refuses, and the remaining queries fetch names and accounts
 * for display.
 */
#include "accounting/draft_voucher_checks.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace accounting {

namespace {

// These two words are compared exactly with the centre, project and contract rules of a subsidiary
// account. Another value, blank included, neither requires the code nor forbids it.
const QString must = QStringLiteral("باشد");
const QString must_not = QStringLiteral("نباشد");
const QString consequence = QStringLiteral("انتقال اسناد امكان پذير نيست");

// A refusal of the row checks in the sales side's words, with its surrounding blanks, and in the
// purchase and treasury side's, without them. The treasury voucher puts the consequence of a
// missing or undefined account, description or amount after two line breaks instead.
struct refusal_text {
    // Both point to string literals, which live as long as the program; m() turns the chosen one
    // into a QString when a refusal is made.
    const char16_t* sales;
    const char16_t* other;
};

// The four dots with a blank on each side are more than punctuation: m() cuts the treasury text at
// them, so a new refusal meant for that form must keep them between the reason and the
// consequence.
const refusal_text no_account{u" حساب مشخص نشده است .... انتقال اسناد امكان پذير نيست ",
                              u"حساب مشخص نشده است .... انتقال اسناد امكان پذير نيست"};
const refusal_text no_description{u" شرح سند مشخص نشده است .... انتقال اسناد امكان پذير نيست ",
                                  u"شرح سند مشخص نشده است .... انتقال اسناد امكان پذير نيست"};
const refusal_text no_amount{u" مقادير بدهکار و بستانكار مشخص نشده است .... انتقال اسناد امكان پذير نيست ",
                             u"مقادير بدهکار و بستانكار مشخص نشده است .... انتقال اسناد امكان پذير نيست"};
const refusal_text both_amounts{u" مقادير بدهکار و بستانكار  هر دو وارد شده است .... انتقال اسناد امكان پذير نيست ",
                                u"مقادير بدهکار و بستانكار  هر دو وارد شده است .... انتقال اسناد امكان پذير نيست"};
const refusal_text no_ledger{u" حساب کل تعريف نشده است .... انتقال اسناد امكان پذير نيست ",
                             u"حساب کل تعريف نشده است .... انتقال اسناد امكان پذير نيست"};
const refusal_text no_subsidiary{u" حساب معين تعريف نشده است .... انتقال اسناد امكان پذير نيست ",
                                 u"حساب معين تعريف نشده است .... انتقال اسناد امكان پذير نيست"};
const refusal_text centre_required{u" حساب معين مرکز پذير ميباشد .... انتقال اسناد امكان پذير نيست ",
                                   u"حساب معين مرکز پذير ميباشد .... انتقال اسناد امكان پذير نيست"};
const refusal_text centre_refused{u" حساب معين مرکز پذير نميباشد .... انتقال اسناد امكان پذير نيست ",
                                  u"حساب معين مرکز پذير نميباشد .... انتقال اسناد امكان پذير نيست"};
const refusal_text project_required{u" حساب معين پروژه پذير ميباشد .... انتقال اسناد امكان پذير نيست ",
                                    u"حساب معين پروژه پذير ميباشد .... انتقال اسناد امكان پذير نيست"};
const refusal_text project_refused{u" حساب معين پروژه پذير نميباشد .... انتقال اسناد امكان پذير نيست ",
                                   u"حساب معين پروژه پذير نميباشد .... انتقال اسناد امكان پذير نيست"};
const refusal_text contract_required{u" حساب معين قرارداد پذير ميباشد .... انتقال اسناد امكان پذير نيست ",
                                     u"حساب معين قرارداد پذير ميباشد .... انتقال اسناد امكان پذير نيست"};
const refusal_text contract_refused{u" حساب معين قرارداد پذير نميباشد .... انتقال اسناد امكان پذير نيست ",
                                    u"حساب معين قرارداد پذير نميباشد .... انتقال اسناد امكان پذير نيست"};
const refusal_text detail_refused{u" حساب معين تفصيلي پذير نميباشد .... انتقال اسناد امكان پذير نيست ",
                                  u"حساب معين تفصيلي پذير نميباشد .... انتقال اسناد امكان پذير نيست"};
const refusal_text detail_required{u" حساب معين تفصيلي پذير ميباشد .... انتقال اسناد امكان پذير نيست ",
                                   u"حساب معين تفصيلي پذير ميباشد .... انتقال اسناد امكان پذير نيست"};
const refusal_text no_detail{u" حساب تفصيلي تعريف نشده است .... انتقال اسناد امكان پذير نيست ",
                             u"حساب تفصيلي تعريف نشده است .... انتقال اسناد امكان پذير نيست"};
const refusal_text no_centre{u" مرکز تعريف نشده است .... انتقال اسناد امكان پذير نيست ",
                             u"مرکز تعريف نشده است .... انتقال اسناد امكان پذير نيست"};
// The sales side writes the project as its own design spells it.
const refusal_text no_project{u" پروپه تعريف نشده است .... انتقال اسناد امكان پذير نيست ",
                              u"پروژه تعريف نشده است .... انتقال اسناد امكان پذير نيست"};
const refusal_text unbalanced{u" سند تراز نميباشد .... انتقال اسناد امكان پذير نيست ",
                              u"سند تراز نميباشد .... انتقال اسناد امكان پذير نيست"};

// `broken` matters for the treasury wording only. Sales takes the first text, purchase and
// treasury the second, and a treasury refusal marked broken is rebuilt from its reason.
QString m(const refusal_text& t, draft_wording wording, bool broken = false) {
    const QString text = QString::fromUtf16(wording == draft_wording::sales ? t.sales : t.other);
    // Section 0 is everything before the first separator. A text without the separator would come
    // back whole and be followed by the consequence a second time if it already held it.
    if (wording == draft_wording::treasury && broken)
        return text.section(QStringLiteral(" .... "), 0, 0) + QStringLiteral("\r\r") + consequence;
    return text;
}

// A refusal of the whole draft, in each side's words.
struct draft_text {
    // Three texts are needed here because the treasury form also drops the trailing dots, which
    // the two-text refusals cannot express.
    const char16_t* sales;
    const char16_t* purchase;
    const char16_t* treasury;
};

const draft_text no_layout_text{u" نوع سند مشخص نشده است ....  ", u"نوع سند مشخص نشده است ....",
                                u"نوع سند مشخص نشده است"};
const draft_text nothing_text{u" اطلاعاتي جهت انتقال وجود ندارد ....  ", u"اطلاعاتي جهت انتقال وجود ندارد ....",
                              u"اطلاعاتي جهت انتقال وجود ندارد"};
const draft_text no_date_text{u" تاريخ سند وارد نشده است ....  ", u"تاريخ سند وارد نشده است ....",
                              u"تاريخ سند وارد نشده است"};

}  // namespace

QString unbalanced_message(draft_wording wording) {
    // Marked broken, so the treasury side gets the reason, two line breaks and the consequence, as
    // for a missing account.
    return m(unbalanced, wording, true);
}

// Builds the lookup sets for check_rows and remove_unaccepted_codes. Codes are trimmed on the way
// in because both look up trimmed codes; a padded code stored as read would never be found.
voucher_chart read_voucher_chart(db::connection& c, int company) {
    voucher_chart chart;
    db::row_set a = c.query(QStringLiteral("SELECT level_hasab, %1, taf_ok, %2, projeh, gharar FROM hasab_hasab "
                                           "WHERE company = ? AND level_hasab IN (3, 4, 5)")
                                .arg(c.sql().quote(QStringLiteral("number")), c.sql().quote(QStringLiteral("center"))),
                            {company});
    for (a.move_first(); !a.eof(); a.move_next()) {
        const QString number = a.text(QStringLiteral("number")).trimmed();
        // The level tells what an account row is: 3 a ledger, 4 a subsidiary with its rules, 5 a
        // detail account. Only level 4 needs the rule columns.
        switch (a.integer(QStringLiteral("level_hasab"))) {
        case 3:
            chart.ledgers.insert(number);
            break;
        case 4:
            chart.subsidiaries.insert(number, subsidiary_rules{int(a.integer(QStringLiteral("taf_ok"))),
                                                               a.text(QStringLiteral("center")).trimmed(),
                                                               a.text(QStringLiteral("projeh")).trimmed(),
                                                               a.text(QStringLiteral("gharar")).trimmed()});
            break;
        // Only level 5 arrives here, because the query admits 3, 4 and 5. Another level added to
        // the query would be taken for a detail account unless it gets a case of its own.
        default:
            chart.details.insert(number);
        }
    }
    db::row_set cs = c.query(QStringLiteral("SELECT center_code FROM center WHERE company = ?"), {company});
    for (cs.move_first(); !cs.eof(); cs.move_next()) chart.centres.insert(cs.text(QStringLiteral("center_code")).trimmed());
    db::row_set ps = c.query(QStringLiteral("SELECT projeh_code FROM projeh WHERE company = ?"), {company});
    for (ps.move_first(); !ps.eof(); ps.move_next()) chart.projects.insert(ps.text(QStringLiteral("projeh_code")).trimmed());
    return chart;
}

// Returns the first failure found, with the zero-based index of its row, or nullopt when every row
// passes. Within a row the order of the tests decides which message the user sees: missing entries
// first, then unknown accounts, then the account's rules, then unknown detail, centre and project
// codes.
std::optional<draft_failure> check_rows(const std::vector<draft_row>& rows, const voucher_chart& chart,
                                        int col_width, draft_wording wording) {
    for (int i = 0; i < int(rows.size()); ++i) {
        const draft_row& r = rows[size_t(i)];
        // Two ways to refuse: `fail` is for codes that go against the account's rules and keeps
        // the one-line text, `broken` is for missing or undefined entries and gives the treasury
        // its two-break form.
        auto fail = [i, wording](const refusal_text& t) { return draft_failure{i, m(t, wording)}; };
        auto broken = [i, wording](const refusal_text& t) {
            return draft_failure{i, m(t, wording, true)};
        };
        const QString code = r.num_hasab.trimmed();
        const QString taf = r.number5.trimmed(), center = r.center.trimmed(), projeh = r.projeh.trimmed(),
                      gharar = r.gharar.trimmed();
        if (code.isEmpty()) return broken(no_account);
        if (r.desc.trimmed().isEmpty()) return broken(no_description);
        // A line needs an amount on one side: debit 500 with credit 0 passes this test and the
        // next, 0 with 0 stops here, and 500 with 300 stops at the next.
        if (r.debit.is_zero() && r.credit.is_zero()) return broken(no_amount);
        if (r.debit > core::money() && r.credit > core::money()) return broken(both_amounts);
        // The ledger is the start of the account code: with a width of 4, 1101-025 needs a ledger
        // 1101. It is tested before the whole code, so a missing ledger is named rather than the
        // missing subsidiary.
        if (!chart.ledgers.contains(code.left(col_width))) return broken(no_ledger);
        // The rules below are read through this iterator, so the end test must come before them.
        const auto s = chart.subsidiaries.constFind(code);
        if (s == chart.subsidiaries.constEnd()) return broken(no_subsidiary);
        if (center.isEmpty() && s->center == must) return fail(centre_required);
        if (!center.isEmpty() && s->center == must_not) return fail(centre_refused);
        if (projeh.isEmpty() && s->projeh == must) return fail(project_required);
        if (!projeh.isEmpty() && s->projeh == must_not) return fail(project_refused);
        if (gharar.isEmpty() && s->gharar == must) return fail(contract_required);
        if (!gharar.isEmpty() && s->gharar == must_not) return fail(contract_refused);
        // taf_ok has two binding values: 0 refuses a detail account and 1 requires one. With
        // another value the detail may be given or left blank.
        if (!taf.isEmpty() && s->taf_ok == 0) return fail(detail_refused);
        if (taf.isEmpty() && s->taf_ok == 1) return fail(detail_required);
        // Existence is tested last and for filled codes only, since a blank that got this far is
        // allowed by the account. The contract code is tested for presence alone; the chart holds
        // no list of contracts.
        if (!taf.isEmpty() && !chart.details.contains(taf)) return broken(no_detail);
        if (!center.isEmpty() && !chart.centres.contains(center)) return broken(no_centre);
        if (!projeh.isEmpty() && !chart.projects.contains(projeh)) return broken(no_project);
    }
    return std::nullopt;
}

// A failure of the draft as a whole carries row -1, and one from check_rows the index of its row.
// The tests run from cheap to thorough, and the balance is compared only after each line has
// passed.
std::optional<draft_failure> check_draft(const QString& layout, const QString& date, const std::vector<draft_row>& rows,
                                         const voucher_chart& chart, int col_width, draft_wording wording) {
    const bool sales = wording == draft_wording::sales;
    const auto header = [wording](const draft_text& t) {
        return draft_failure{-1, QString::fromUtf16(wording == draft_wording::sales      ? t.sales
                                                    : wording == draft_wording::purchase ? t.purchase
                                                                                         : t.treasury)};
    };
    const bool no_layout = layout.trimmed().isEmpty();
    // Sales hears of a missing layout before anything else; the other sides hear of it only after
    // the tests for lines and date.
    if (sales && no_layout) return header(no_layout_text);
    if (rows.empty()) return header(nothing_text);
    // An untouched date field still holds the slashes of its mask, so trimming does not make it
    // empty and the mask has to be compared as a whole.
    if (date == QStringLiteral("    /  /  ") || date.trimmed().isEmpty()) return header(no_date_text);
    if (no_layout) return header(no_layout_text);
    if (auto f = check_rows(rows, chart, col_width, wording)) return f;
    if (!totals(rows).balanced()) return draft_failure{-1, unbalanced_message(wording)};
    return std::nullopt;
}

}  // namespace accounting

namespace accounting {

// Blanks, in place, the centre, project, contract and detail codes that each row's account
// refuses, so check_rows will not refuse the row for them. It fills in nothing, so a required code
// that is missing is still refused there.
std::optional<int> remove_unaccepted_codes(std::vector<draft_row>& rows, const voucher_chart& chart) {
    for (int i = 0; i < int(rows.size()); ++i) {
        draft_row& r = rows[size_t(i)];
        const auto s = chart.subsidiaries.constFind(r.num_hasab.trimmed());
        // Without a known account there are no rules to apply, so the pass ends with this row's
        // index. Rows before it are already changed, those after it untouched.
        if (s == chart.subsidiaries.constEnd()) return i;
        if (s->center == must_not) r.center.clear();
        if (s->projeh == must_not) r.projeh.clear();
        if (s->gharar == must_not) r.gharar.clear();
        if (!r.number5.trimmed().isEmpty() && s->taf_ok == 0) r.number5.clear();
    }
    return std::nullopt;
}

}  // namespace accounting

namespace accounting {

// Looks up the names for one line with up to four small queries. A blank code skips its query and
// leaves the name empty.
row_names read_row_names(db::connection& c, int company, const draft_row& row, int col_width) {
    const QString number = c.sql().quote(QStringLiteral("number"));
    // One lookup serves three levels: 3 for the ledger, 4 for the subsidiary, 5 for the detail
    // account. The level is part of the condition, so an equal code on another level is not picked
    // up.
    auto account = [&](int level, const QString& code) {
        if (code.trimmed().isEmpty()) return QString();
        return c.scalar(QStringLiteral("SELECT name FROM hasab_hasab WHERE company = ? AND level_hasab = ? AND %1 = ?")
                            .arg(number),
                        {company, level, code.trimmed()})
            .toString()
            .trimmed();
    };
    row_names n;
    const QString code = row.num_hasab.trimmed();
    // The ledger's code is cut from the account code by the same width as in check_rows, so the
    // name shown belongs to the ledger tested there.
    n.col_name = account(3, code.left(col_width));
    n.moein_name = account(4, code);
    n.taf_name = account(5, row.number5);
    if (!row.center.trimmed().isEmpty())
        n.center_name = c.scalar(QStringLiteral("SELECT center_name FROM center WHERE company = ? AND center_code = ?"),
                                 {company, row.center.trimmed()})
                            .toString()
                            .trimmed();
    return n;
}

db::row_set second_detail_accounts(db::connection& c, int company) {
    const QString number = c.sql().quote(QStringLiteral("number"));
    // The quoted column name fills both places marked %1, the selected column and the sort order.
    // Level 7 lies outside the chart, so check_rows does not test these accounts.
    return c.query(QStringLiteral("SELECT %1, name FROM hasab_hasab WHERE company = ? AND level_hasab = 7 ORDER BY %1")
                       .arg(number),
                   {company});
}

}  // namespace accounting
