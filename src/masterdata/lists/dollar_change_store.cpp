/*
 * Reads and replaces the currency factors of one company. Saving first turns the grid rows into
 * checked values and only then touches the table, so a refused row stops the save before anything
 * is deleted. The old rows and the new ones change places within a single transaction.
 */
#include "masterdata/lists/dollar_change_store.h"

#include <cmath>

#include "library/key_filter_rules.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata::lists {

namespace {

// The factor as numeric(5,2) keeps it: read as every number box reads a number (thousands
// separators dropped), rounded to two decimals, below 1000 in size.
double parse_factor(const QString& typed) {
    const auto q = read_number_text(typed);
    // Dividing the units by 10000 gives hundredths: 1234567 units become 123.4567, round to 123
    // and return 1.23.
    const double rounded = q ? std::round(double(q->units()) / 10000.0) / 100.0 : 0.0;
    // The limit is tested after rounding, since 999.995 is below 1000 as typed but rounds to
    // 1000.00 and must be refused.
    if (!q || std::fabs(rounded) >= 1000.0)
        throw db::db_error(
            QStringLiteral("ضريب «%1» معتبر نيست: حداکثر سه رقم صحيح و دو رقم اعشار ..... ذخيره امكان پذير نيست")
                .arg(typed.trimmed()));
    return rounded;
}

void require_currency(const QString& text) {
    if (text.size() > 20)
        throw db::db_error(QStringLiteral("نام ارز «%1» بيش از 20 کاراکتر است ..... ذخيره امكان پذير نيست").arg(text));
}

}  // namespace

std::vector<dollar_change_row> dollar_change_store::load() {
    const auto& d = c_.sql();
    const db::row_set rows = c_.query(
        db::named(d, u"SELECT {dollar1}, {zarib}, {dollar2} FROM {dollar_change} WHERE {company} = ?"), {company_});
    std::vector<dollar_change_row> out;
    for (int i = 0; i < rows.record_count(); ++i) {
        const QVariant z = rows.value_at(i, 1);
        // A null factor becomes empty text rather than 0.00, and save() skips a row with such a
        // factor.
        out.push_back({rows.value_at(i, 0).toString().trimmed(),
                       z.isNull() ? QString() : QString::number(z.toDouble(), 'f', 2),
                       rows.value_at(i, 2).toString().trimmed()});
    }
    return out;
}

void dollar_change_store::save(const std::vector<dollar_change_row>& rows) {
    struct prepared {
        QString dollar1;
        double zarib;
        QString dollar2;
    };
    std::vector<prepared> keep;
    for (const dollar_change_row& r : rows) {
        if (r.zarib.trimmed().isEmpty()) continue;
        prepared p{r.dollar1.trimmed(), parse_factor(r.zarib), r.dollar2.trimmed()};
        require_currency(p.dollar1);
        require_currency(p.dollar2);
        keep.push_back(p);
    }
    const auto& d = c_.sql();
    db::transaction tx(c_);
    // The delete runs even when no row was kept, so saving an empty grid clears the company's
    // factors; other companies' rows stay.
    c_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                .arg(d.quote(QStringLiteral("dollar_change")), d.quote(QStringLiteral("company"))),
            {company_});
    const QString insert =
        db::named(d, u"INSERT INTO {dollar_change} ({dollar1}, {zarib}, {dollar2}, {company}) VALUES (?, ?, ?, ?)");
    for (const prepared& p : keep) c_.exec(insert, {p.dollar1, p.zarib, p.dollar2, company_});
    tx.commit();
}

}  // namespace masterdata::lists
