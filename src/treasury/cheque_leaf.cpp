/*
 * Turns one issued cheque into a rendered leaf. The account's `nagad_bank` row supplies both the
 * template number, from `form`, and the optional positions of the items. The payee is settled
 * first, then a start hook puts positions and texts on the layout's controls, and `render()` is
 * called last. Template 1 departs from the others in the bearer wording, the `msabat1` item and
 * the meaning of a zero height.
 */
#include "treasury/cheque_leaf.h"

#include "library/amount_words.h"
#include "library/refusal.h"
#include "library/report_layout_setup.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_run.h"
#include "treasury/cheque_record.h"

namespace treasury {

namespace {

QString n(const char* s) {
    return QString::fromUtf8(s);
}

// The leaf items in the order they are placed: the column stem of their position in
// `nagad_bank` and the control of the layout.
struct leaf_item {
    // Completes a column name after a side prefix: "money" gives `top_money`, `left_money`,
    // `width_money` and `height_money`.
    const char* stem;
    const char* control;
};
// Stem and control often differ: `adad` places `mablag` and `desc` places `attach`. `Label2` and
// `Label1` are only positioned here; their text stays the layout's.
constexpr leaf_item items[] = {
    {"date", "date"},   {"date_name", "date_name"}, {"money", "MONEY"}, {"person", "person"}, {"babat", "babat"},
    {"desc", "attach"}, {"adad", "mablag"},         {"khat", "Label2"}, {"galam", "Label1"},  {"shenaseh", "msabat1"}};

}  // namespace

// Whole strings are compared, so "فرم 10" does not match at 1 and gives 10, while a trailing space
// or an empty value gives 0.
int leaf_template(const QString& form) {
    for (int i = 1; i <= 10; ++i)
        if (form == n("فرم ") + QString::number(i)) return i;
    return 0;
}

QString due_date_in_words(const QString& due, const QStringList& month_names) {
    if (due == empty_date || due.size() < 10) return {};
    const int day = due.mid(8, 2).toInt();
    const int month = due.mid(5, 2).toInt();
    // The first five characters keep their slash: "1403/07/05" gives "1403/", then day 5 in words,
    // a slash and the seventh name. A month outside the list leaves the text ending in that slash.
    return due.left(5) + amount_in_words(day) + QLatin1Char('/') +
           (month >= 1 && month <= month_names.size() ? month_names.at(month - 1) : QString());
}

std::optional<printed_leaf> print_cheque_leaf(const session_state& s, const leaf_input& in,
                                              const QStringList& month_names) {
    db::connection& c = *s.conn;
    const int company = s.company;
    const db::row_set account =
        c.query(n("SELECT * FROM nagad_bank WHERE company = ? AND serial = ?"), {company, in.account});
    if (account.empty()) return std::nullopt;
    const int number = leaf_template(account.value_at(0, account.column_index(n("form"))).toString());
    if (number == 0) throw refusal(n(" فرمي انتخاب نشده است "));
    const bool first = number == 1;

    const QString name = QStringLiteral("nagad_check%1_rep").arg(number);
    report::loaded_layout loaded = load_print_layout(name, s);
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;

    // The payee: nobody, the bearer, or the person's name (a legal person by title and name).
    QString payee, national_id;
    // `no_payee` wins over `bearer`, and `bearer` over the person code. A code not on record
    // leaves the payee empty without refusing.
    if (!in.no_payee) {
        if (in.bearer) {
            payee = first ? n("/----- حامل ") : n("/----- وجه حامل ");
        } else {
            const db::row_set p = c.query(n("SELECT no_person, sex, name, family, laghab, shenaseh FROM file_person "
                                            "WHERE serial = ? AND company = ?"),
                                          {in.person.trimmed(), company});
            if (!p.empty()) {
                auto t = [&](const char* col) { return p.value_at(0, p.column_index(n(col))).toString(); };
                payee = p.value_at(0, p.column_index(n("no_person"))).toInt() == 2
                            ? t("laghab") + QLatin1Char(' ') + t("family")
                            : t("sex").trimmed() + QLatin1Char(' ') + t("laghab") + QLatin1Char(' ') + t("name") +
                                  QLatin1Char(' ') + t("family");
                // Set only for a person found, so a bearer cheque on template 1 prints `msabat1`
                // empty.
                national_id = t("shenaseh");
            }
        }
    }

    // The hook captures this function's locals by reference, so the run must not outlive the call.
    run.hooks.start = [&](report::report_run& r) {
        if (account.value_at(0, account.column_index(n("active_design"))).toLongLong() == 1) {
            for (const leaf_item& item : items) {
                if (!first && QLatin1String(item.stem) == QLatin1String("shenaseh")) continue;
                const QString stem = QString::fromLatin1(item.stem);
                auto value = [&](const char* side) -> std::optional<int> {
                    const QString col = QString::fromLatin1(side) + stem;
                    // A missing column leaves the layout's own measure, whereas a null one reads
                    // as 0 and is applied.
                    if (!account.has_column(col)) return std::nullopt;
                    return int(account.value_at(0, account.column_index(col)).toLongLong());
                };
                report::control& ctl = r.ctl(QString::fromLatin1(item.control));
                if (auto v = value("top_")) ctl.top = *v;
                if (auto v = value("left_")) ctl.left = *v;
                if (auto v = value("width_")) ctl.width = *v;
                if (auto v = value("height_")) {
                    // Template 1 hides an item of height 0; the others take the height as it is.
                    if (first && *v == 0)
                        ctl.visible = false;
                    else
                        ctl.height = *v;
                }
            }
        }
        r.ctl(n("date")).text = in.due_date;
        r.ctl(n("date_name")).text = due_date_in_words(in.due_date, month_names);
        // The words come from `amount` but the digits below from `amount_text`; the caller must
        // keep the two equal.
        r.ctl(n("MONEY")).text = amount_in_words(in.amount.rials()) + n(" ريال تمام");
        r.ctl(n("person")).text = payee;
        if (first) r.ctl(n("msabat1")).text = national_id;
        r.ctl(n("babat")).text = in.babat;
        r.ctl(n("mablag")).text = in.amount_text + n("/----");
        r.ctl(n("attach")).text = in.attach;
    };
    printed_leaf out;
    out.template_number = number;
    out.document = run.render();
    // Only `design` was moved out of `loaded`, so its message is still intact here.
    out.message = loaded.message;
    return out;
}

}  // namespace treasury
