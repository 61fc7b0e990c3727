/*
 * Builds the SELECT statements behind the service books, the search tabs and the default periods,
 * and runs them on the caller's connection. Each book or search reads its filter struct into a
 * `book_condition`, splices that object's WHERE text into its statement, and hands over the bound
 * values beside it. Placeholders are positional, so the values must stand in the order of the `?`
 * marks: company numbers placed before the condition come first, then the condition's own values,
 * then whatever follows it in the text. A clause must therefore be added before the WHERE text and
 * the values are taken. No state is kept between calls.
 */
#include "sales/services/service_book_queries.h"

#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sql_text.h"
#include "reports/report_filter.h"
#include "sales/services/service_kinds.h"
#include "sales/services/service_rules.h"
#include "sales/services/service_texts.h"

namespace services {

namespace {

using reports::report_filter;
using op = report_filter::op;

// For the ASCII column names, table names and signs written in the code; Latin-1 would garble
// UTF-8 text such as Persian.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// The condition of a book as typed clauses (bound values) and as the text its length limit
// counts, built side by side so that both hold the same clauses.
class book_condition {
public:
    // Callers list each column they later pass to `add`, so a new filter of that sort needs its
    // column here too. Conditions on other columns, such as `final` or those of a line table, go
    // through `fixed` and are not listed.
    explicit book_condition(QStringList columns) : filter_(std::move(columns)) {}

    // `quoted` affects only the counted text, not the bound value. A person filter of 12 counts as
    // " and b.person = '12'", 20 characters; a `batel` filter of 1, unquoted, counts as " and
    // b.batel = 1".
    void add(const QString& column, op how, const QVariant& value, bool quoted = true) {
        filter_.add(column, how, value);
        // For a contains clause the text counts the whole pattern, while the filter above was
        // given the bare value.
        const QString v = how == op::contains ? db::contains_pattern(value.toString()) : value.toString();
        text_ += QStringLiteral(" and ") + column + sign(how) + (quoted ? QLatin1Char('\'') + v + QLatin1Char('\'') : v);
    }
    // Text compared as typed, when not empty.
    void text(const QString& column, op how, const QString& typed) {
        // Spaces alone count as an empty box, and surrounding spaces reach neither the bound value
        // nor the counted text.
        if (!typed.trimmed().isEmpty()) add(column, how, typed.trimmed());
    }
    // The whole number of a range box, when the box is not empty: thousands separators dropped,
    // any other text (a fraction, letters) refused with the invalid-value message.
    void number(const QString& column, op how, const QString& typed) {
        if (typed.trimmed().isEmpty()) return;
        const std::optional<qint64> v = whole_number(typed);
        // Thrown while the condition is still being built, so one bad box stops the whole call
        // before a statement is sent.
        if (!v) throw refusal(texts::invalid_value);
        // Bound as a number, not as the typed string, and therefore counted without quotes.
        add(column, how, *v, false);
    }
    void date(const QString& column, op how, const QString& d) {
        // A blank bound adds no clause, so a period may be open at either end.
        if (!blank_date(d)) add(column, how, d.trimmed());
    }
    // A clause of the book's own; `sql` empty when only the text is wanted.
    void fixed(const QString& sql, const QString& counted, const db::binds& values = {}) {
        // `values` must follow the order of the `?` marks inside `sql`. With an empty `sql` they
        // are dropped together with the clause, which keeps placeholders and values matched.
        if (!sql.isEmpty()) filter_.add_fixed(sql, values);
        text_ += QStringLiteral(" and ") + counted;
    }

    // Read its WHERE text and its values only after the last clause is added; a clause added
    // between the two reads would leave their counts unequal.
    const report_filter& filter() const { return filter_; }
    // The leading part is there even without filters, so 8 characters of the length limit are used
    // from the start.
    QString text() const { return QStringLiteral(" 1 = 1  ") + text_; }

private:
    // Used for the counted text alone. An operator without a case here is counted as " = ", so a
    // new one with a longer sign needs its own case to keep the length right.
    static QString sign(op how) {
        switch (how) {
            case op::ge: return QStringLiteral(" >= ");
            case op::le: return QStringLiteral(" <= ");
            case op::contains: return QStringLiteral(" like ");
            default: return QStringLiteral(" = ");
        }
    }
    report_filter filter_;
    QString text_;
};

// The service book's condition; without a dialect only its text is built.
book_condition sheet_condition(const db::dialect* d, int company, const service_book_filters& f) {
    // The alias `b` is fixed in these names: a statement that uses this condition must select
    // `sale_pas_barg` under that alias.
    book_condition b({n("b.serial"), n("b.date"), n("b.person"), n("b.service"), n("b.projeh"), n("b.garanti"),
                      n("b.khadamat"), n("b.darkhast"), n("b.sale"), n("b.garanti_number"), n("b.attach"),
                      n("b.batel"), n("b.gharar")});
    // Both bounds are inclusive and independent: 5 and 9 list sheets 5 to 9, 5 alone lists
    // everything from 5 up, and 9 to 5 lists nothing.
    b.number(n("b.serial"), op::ge, f.serial_from);
    b.number(n("b.serial"), op::le, f.serial_to);
    b.date(n("b.date"), op::ge, f.date_from);
    b.date(n("b.date"), op::le, f.date_to);
    b.text(n("b.person"), op::eq, f.person);
    b.text(n("b.service"), op::eq, f.service);
    b.text(n("b.projeh"), op::eq, f.projeh);
    b.text(n("b.garanti"), op::eq, f.garanti);
    b.text(n("b.khadamat"), op::eq, f.khadamat);
    b.number(n("b.darkhast"), op::ge, f.darkhast_from);
    b.number(n("b.darkhast"), op::le, f.darkhast_to);
    // Bound as strings, unlike the number ranges above. In text order "10" comes before "9", so a
    // range from 9 to 10 matches nothing.
    b.text(n("b.sale"), op::ge, f.sale_from);
    b.text(n("b.sale"), op::le, f.sale_to);
    b.text(n("b.garanti_number"), op::ge, f.garanti_number_from);
    b.text(n("b.garanti_number"), op::le, f.garanti_number_to);
    if (!f.attach.trimmed().isEmpty()) b.add(n("b.attach"), op::contains, f.attach.trimmed());
    // With neither box set, cancelled and other sheets are both listed; with both set the two
    // clauses exclude each other and no sheet is.
    if (f.batel) b.add(n("b.batel"), op::eq, 1, false);
    if (f.un_batel) b.add(n("b.batel"), op::eq, 0, false);
    b.text(n("b.gharar"), op::eq, f.gharar);
    // The item filters: the sheet has a line of that item.
    const std::pair<const char*, QString> items[] = {{"sale_pas_barg_radif1", f.service_part},
                                                     {"sale_pas_barg_radif2", f.used_part}};
    for (const auto& [table, part] : items) {
        if (part.trimmed().isEmpty()) continue;
        QString sql;
        // Without a dialect there is nothing to quote names with; `sql` stays empty and only the
        // text below grows.
        if (d) {
            // The subquery has its own company test because the outer one does not reach into it:
            // another company's line with the same serial would otherwise let the sheet through.
            // Each item filter gets a subquery of its own, so with both set a sheet needs a line
            // in each table.
            const db::quoter q(*d);
            sql = QStringLiteral("b.%1 IN (SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?)")
                      .arg(q("serial"), q(table), q("company"), q("part"));
        }
        // The counted text spells out company and item, while the statement receives them as the
        // two bound values, company first.
        b.fixed(sql,
                QStringLiteral("b.serial in (select serial from %1 where company = %2 and part = '%3')")
                    .arg(n(table))
                    .arg(company)
                    .arg(part.trimmed()),
                {company, part.trimmed()});
    }
    return b;
}

}  // namespace

void check_service_book_condition(int company, const service_book_filters& f) {
    // A text of exactly 1000 characters still passes. Building the condition also parses the
    // number boxes, so an invalid number is refused here as well, without a connection.
    if (sheet_condition(nullptr, company, f).text().size() > 1000) throw refusal(texts::condition_too_long);
}

service_book_result service_book_rows(db::connection& c, int company, const service_book_filters& f) {
    // Repeated here so that the limit also holds for a caller that did not run the check first.
    check_service_book_condition(company, f);
    // Built a second time, now with the dialect, so that the item filters become real clauses and
    // not just counted text.
    const book_condition b = sheet_condition(&c.sql(), company, f);
    const db::quoter q(c);
    const QString where = b.filter().where(c.sql());
    // The first value belongs to the `b` company test that precedes the condition, in the sheets'
    // read and in both summaries.
    db::binds values{company};
    values.insert(values.end(), b.filter().values().begin(), b.filter().values().end());

    // The lines of the listed sheets, counted or summed per item code first and joined to the
    // item master once per code: a code's lines meet the same item rows either way, and the
    // grouping sorts the codes' sums rather than every line with its item's name. Lines whose
    // item is not in the item master are left out, lines of another company never count. On
    // PostgreSQL the three reads run at once, each on a connection of its own.
    auto summary = [&](const char* lines, const QString& measure, const QString& total) {
        // The order is the lines' company, the shared values, then the item master's company,
        // whose mark comes after the condition. For company 3 and serials from 5 that gives 3, 3,
        // 5, 3.
        db::binds all{company};
        all.insert(all.end(), values.begin(), values.end());
        all.push_back(company);
        // `%1` is the outer total over the grouped rows and `%2` the measure taken per item code
        // inside; the two must fit together, since the outer one reads the inner one as `x.n`.
        return std::pair{db::named(c,
                                   u"SELECT x.{part} AS {part}, p.{name} AS part_name, %1 AS {quantity} FROM (SELECT "
                                   u"r.{part} AS {part}, %2 AS n FROM %3 r JOIN {sale_pas_barg} b ON b.{company} = "
                                   u"r.{company} AND b.{serial} = r.{serial} WHERE r.{company} = ? AND b.{company} = ? AND "
                                   u"%4 GROUP BY r.{part}) x JOIN {stock_part} p ON p.{company} = ? AND "
                                   u"p.{number} = x.{part} GROUP BY x.{part}, p.{name} ORDER BY x.{part}, p.{name}")
                             .arg(total, measure, q(lines), where),
                         all};
    };
    // The order of the reads matters: they are picked up by position below as sheets, serviced
    // items and used items. The count is cast because PostgreSQL's SUM over BIGINT yields NUMERIC;
    // the consumed quantities are summed without a cast.
    const std::vector<db::row_set> read = db::query_beside(
        c, {{{QStringLiteral("SELECT b.* FROM %1 b WHERE b.%2 = ? AND %3 ORDER BY b.%4")
                  .arg(q("sale_pas_barg"), q("company"), where, q("serial")),
              values}},
            {summary("sale_pas_barg_radif1", QStringLiteral("COUNT(*)"), QStringLiteral("CAST(SUM(x.n) AS BIGINT)"))},
            {summary("sale_pas_barg_radif2", QStringLiteral("SUM(r.%1)").arg(q("quantity")),
                     QStringLiteral("SUM(x.n)"))}});
    service_book_result out;
    out.sheets = read[0];
    out.service_items = read[1];
    out.used_items = read[2];
    return out;
}

db::row_set request_book_rows(db::connection& c, int company, const request_book_filters& f) {
    // Conditions on `r` drop single lines, not whole requests: a request with two lines, one of
    // them of the chosen item, shows just that line. `request_search` works the other way and
    // tests the request as a whole.
    book_condition b({n("h.serial"), n("h.date"), n("h.person"), n("h.attach"), n("h.batel"), n("h.gharar"),
                      n("r.garanti"), n("r.khadamat"), n("r.serial_number"), n("r.garanti_number"), n("r.part")});
    b.number(n("h.serial"), op::ge, f.serial_from);
    b.number(n("h.serial"), op::le, f.serial_to);
    b.date(n("h.date"), op::ge, f.date_from);
    b.date(n("h.date"), op::le, f.date_to);
    b.text(n("h.person"), op::eq, f.person);
    b.text(n("r.garanti"), op::eq, f.garanti);
    b.text(n("r.khadamat"), op::eq, f.khadamat);
    b.text(n("r.serial_number"), op::ge, f.serial_number_from);
    b.text(n("r.serial_number"), op::le, f.serial_number_to);
    b.text(n("r.garanti_number"), op::ge, f.garanti_number_from);
    b.text(n("r.garanti_number"), op::le, f.garanti_number_to);
    if (!f.attach.trimmed().isEmpty()) b.add(n("h.attach"), op::contains, f.attach.trimmed());
    if (f.batel) b.add(n("h.batel"), op::eq, 1, false);
    if (f.un_batel) b.add(n("h.batel"), op::eq, 0, false);
    b.text(n("r.part"), op::eq, f.part);
    b.text(n("h.gharar"), op::eq, f.gharar);
    // One company number for each joined table, in the order `h`, `r`, `p`, `f` of the WHERE
    // clause.
    db::binds values{company, company, company, company};
    values.insert(values.end(), b.filter().values().begin(), b.filter().values().end());
    // The statement is two pieces joined by `+`, and `.arg` applies to the second alone, so the
    // condition's `%1` has to stay there. The space that ends the first piece separates the alias
    // `h` from JOIN.
    return c.query(
        db::named(
            c,
            u"SELECT h.{serial} AS {serial}, h.{date} AS {date}, h.{attach} AS {attach}, p.{name} AS part_name, "
            u"r.{radif} AS {radif}, r.{part} AS {part}, "
            u"r.{serial_number} AS {serial_number}, r.{khadamat} AS {khadamat}, r.{garanti} AS {garanti}, "
            u"r.{garanti_number} AS {garanti_number}, r.{company} AS {company}, "
            u"TRIM(COALESCE(f.{name}, '') || ' ' || COALESCE(f.{family}, '') || ' ' || COALESCE(f.{laghab}, '')) AS "
            u"person_name FROM {sale_pas_request} h ") +
            db::named(c,
                      u"JOIN {sale_pas_request_radif} r ON r.{serial} = h.{serial} AND r.{company} = h.{company} "
                      u"JOIN {stock_part} p ON p.{company} = r.{company} AND p.{number} = r.{part} "
                      u"JOIN {file_person} f ON f.{company} = h.{company} AND f.{serial} = h.{person} "
                      u"WHERE h.{company} = ? AND r.{company} = ? AND p.{company} = ? AND f.{company} = ? AND %1 ORDER "
                      u"BY h.{serial}, r.{radif}")
                .arg(b.filter().where(c.sql())),
        values);
}

// The joins to item and customer are inner ones, so a planned date whose item or customer is not
// in the master tables is not listed.
db::row_set periodic_book_rows(db::connection& c, int company, const periodic_book_filters& f) {
    book_condition b({n("d.date"), n("d.person"), n("d.doreh"), n("d.khadamat"), n("d.attach"), n("d.part"),
                      n("d.gharar")});
    b.date(n("d.date"), op::ge, f.date_from);
    b.date(n("d.date"), op::le, f.date_to);
    b.text(n("d.person"), op::eq, f.person);
    b.text(n("d.doreh"), op::eq, f.doreh);
    b.text(n("d.khadamat"), op::eq, f.khadamat);
    if (!f.attach.trimmed().isEmpty()) b.add(n("d.attach"), op::contains, f.attach.trimmed());
    b.text(n("d.part"), op::eq, f.part);
    b.text(n("d.gharar"), op::eq, f.gharar);
    // For the company tests on `d`, `p` and `f`, which come before the condition's marks.
    db::binds values{company, company, company};
    values.insert(values.end(), b.filter().values().begin(), b.filter().values().end());
    return c.query(
        db::named(
            c,
            u"SELECT d.*, p.{name} AS part_name, "
            u"TRIM(COALESCE(f.{name}, '') || ' ' || COALESCE(f.{family}, '') || ' ' || COALESCE(f.{laghab}, '')) AS "
            u"person_name FROM {sale_pas_doreh} d JOIN {stock_part} p ON p.{company} = d.{company} AND p.{number} = "
            u"d.{part} "
            u"JOIN {file_person} f ON f.{company} = d.{company} AND f.{serial} = d.{person} "
            u"WHERE d.{company} = ? AND p.{company} = ? AND f.{company} = ? AND %1 ORDER BY d.{serial}, d.{date}")
            .arg(b.filter().where(c.sql())),
        values);
}

namespace {

// A referral of the document in the office automation (`dabir_auto_arja` of its kind).
void referral_clauses(book_condition& b, const db::dialect& d, int company, int automation, const QString& serial,
                      bool ok_auto, bool not_ok_auto, const QString& recipient) {
    // `serial` is an SQL expression, such as the quoted serial column behind `h.`, and must use
    // the alias of the statement the clauses go into.
    const db::quoter q(d);
    // The shared start of the three clauses, left open after AND: each adds its last test and the
    // closing bracket. Its two marks take the company and the automation code, hence those two
    // values lead every list below.
    const QString sub =
        db::named(d, u"%1 IN (SELECT {daftar_num} FROM {dabir_auto_arja} WHERE {company} = ? AND {no} = ? AND ")
            .arg(serial);
    // Each clause is a subquery of its own, so different referrals may satisfy them. A document
    // with one referral at `ok` 1 and another at 0 meets both boxes together. The short names
    // passed as counted text suffice because the searches do not measure it.
    if (ok_auto) b.fixed(sub + QStringLiteral("%1 = 1)").arg(q("ok")), QStringLiteral("ok_auto"), {company, automation});
    if (not_ok_auto)
        b.fixed(sub + QStringLiteral("%1 = 0)").arg(q("ok")), QStringLiteral("not_ok_auto"), {company, automation});
    // Not tied to the `ok` tests above: the referral to this recipient need not be the one that
    // met them.
    if (!recipient.trimmed().isEmpty())
        b.fixed(sub + QStringLiteral("%1 = ?)").arg(q("mahal")), QStringLiteral("mahal"),
                {company, automation, recipient.trimmed()});
}

// COALESCE is needed because joining NULL with `||` gives NULL in standard SQL, and one missing
// part would blank the whole name. TRIM removes the outer spaces only: a missing middle part
// leaves two spaces between the others. Family name comes first here, whereas the two books put
// `name` first.
QString person_name_sql(const db::dialect& d, const char* alias) {
    const db::quoter q(d, alias);
    return QStringLiteral("TRIM(COALESCE(%1, '') || ' ' || COALESCE(%2, '') || ' ' || COALESCE(%3, ''))")
        .arg(q("family"), q("name"), q("laghab"));
}

}  // namespace

db::row_set request_search(db::connection& c, int company, const request_search_filters& f) {
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    book_condition b({n("h.serial"), n("h.date"), n("h.person"), n("h.gharar"), n("h.attach")});
    b.number(n("h.serial"), op::ge, f.serial_from);
    b.number(n("h.serial"), op::le, f.serial_to);
    b.date(n("h.date"), op::ge, f.date_from);
    b.date(n("h.date"), op::le, f.date_to);
    b.text(n("h.person"), op::eq, f.person);
    b.text(n("h.gharar"), op::eq, f.gharar);
    // Each line clause may be met by another line of the same request.
    auto line = [&](const char* column, const char* sign, const QString& value) {
        if (value.trimmed().isEmpty()) return;
        // Column and sign come from the literals in the calls below; the typed value is always
        // bound, after the company.
        b.fixed(db::named(
                    d, u"h.{serial} IN (SELECT {serial} FROM {sale_pas_request_radif} WHERE {company} = ? AND %1 %2 ?)")
                    .arg(q(column), n(sign)),
                n(column) + QLatin1Char(' ') + n(sign) + QLatin1Char(' ') + value.trimmed(),
                {company, value.trimmed()});
    };
    line("part", "=", f.part);
    // The two ends are separate clauses: for a range A1 to A5, a request with lines A0 and A9 is
    // listed, since A9 meets the lower bound and A0 the upper.
    line("serial_number", ">=", f.serial_number_from);
    line("serial_number", "<=", f.serial_number_to);
    line("garanti_number", ">=", f.garanti_number_from);
    line("garanti_number", "<=", f.garanti_number_to);
    line("garanti", "=", f.garanti);
    line("khadamat", "=", f.khadamat);
    if (!f.attach.trimmed().isEmpty()) b.add(n("h.attach"), op::contains, f.attach.trimmed());
    // Must run before the values are copied below, or its marks would have no values.
    referral_clauses(b, d, company, request_automation_code, QStringLiteral("h.") + q("serial"), f.ok_auto,
                     f.not_ok_auto, f.recipient);
    // For the company tests on `h`, on `f` and inside the subquery on the lines, all ahead of the
    // condition.
    db::binds values{company, company, company};
    values.insert(values.end(), b.filter().values().begin(), b.filter().values().end());
    // Every request read joins its lines: one without a line is not listed.
    return c.query(
        db::named(d,
                  u"SELECT h.{serial} AS {serial}, h.{date} AS {date}, %1 AS person_name FROM {sale_pas_request} h "
                  u"JOIN {file_person} f ON f.{company} = h.{company} AND f.{serial} = h.{person} "
                  u"WHERE h.{company} = ? AND f.{company} = ? AND h.{serial} IN (SELECT {serial} FROM "
                  u"{sale_pas_request_radif} WHERE {company} = ?) AND %2 "
                  u"ORDER BY h.{serial}")
            .arg(person_name_sql(d, "f"), b.filter().where(d)),
        values);
}

db::row_set sheet_search(db::connection& c, int company, const sheet_search_filters& f) {
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // The search filters extend the book's filters, so the same builder serves both. The
    // 1000-character limit is not applied here.
    book_condition b = sheet_condition(&d, company, f);
    // `final` is not among the columns listed in `sheet_condition`, so these tests go in as fixed
    // clauses without values.
    if (f.only_open) b.fixed(QStringLiteral("b.%1 = 0").arg(q("final")), QStringLiteral("final = 0"));
    if (f.only_final) b.fixed(QStringLiteral("b.%1 = 1").arg(q("final")), QStringLiteral("final = 1"));
    referral_clauses(b, d, company, sheet_automation_code, QStringLiteral("b.") + q("serial"), f.ok_auto,
                     f.not_ok_auto, f.recipient);
    db::binds values{company};
    values.insert(values.end(), b.filter().values().begin(), b.filter().values().end());
    return c.query(db::named(d,
                             u"SELECT b.{serial}, b.{date}, b.{service}, b.{garanti}, b.{khadamat}, b.{attach} FROM "
                             u"{sale_pas_barg} b WHERE b.{company} = ? AND %1 "
                             u"ORDER BY b.{serial}")
                       .arg(b.filter().where(d)),
                   values);
}

// Plan rows that share serial, date and customer name, for example two items due on one day, merge
// into one through DISTINCT. PostgreSQL then accepts in ORDER BY only expressions that are also
// selected, so a new sort column must join the select list too.
db::row_set plan_search(db::connection& c, int company, const plan_search_filters& f) {
    const db::dialect& d = c.sql();
    book_condition b({n("p.serial"), n("p.date"), n("p.person"), n("p.part"), n("p.khadamat"), n("p.doreh"),
                      n("p.attach"), n("p.gharar")});
    b.number(n("p.serial"), op::ge, f.serial_from);
    b.number(n("p.serial"), op::le, f.serial_to);
    b.date(n("p.date"), op::ge, f.date_from);
    b.date(n("p.date"), op::le, f.date_to);
    b.text(n("p.person"), op::eq, f.person);
    b.text(n("p.part"), op::eq, f.part);
    b.text(n("p.khadamat"), op::eq, f.khadamat);
    b.text(n("p.doreh"), op::eq, f.doreh);
    if (!f.attach.trimmed().isEmpty()) b.add(n("p.attach"), op::contains, f.attach.trimmed());
    b.text(n("p.gharar"), op::eq, f.gharar);
    // For the company tests on `p` and `f`, in that order.
    db::binds values{company, company};
    values.insert(values.end(), b.filter().values().begin(), b.filter().values().end());
    return c.query(
        db::named(
            d,
            u"SELECT DISTINCT p.{serial} AS {serial}, p.{date} AS {date}, %1 AS person_name FROM {sale_pas_doreh} p "
            u"JOIN {file_person} f ON f.{company} = p.{company} AND f.{serial} = p.{person} WHERE p.{company} = ? AND "
            u"f.{company} = ? AND %2 "
            u"ORDER BY p.{serial}, p.{date}")
            .arg(person_name_sql(d, "f"), b.filter().where(d)),
        values);
}

reports::report_period service_book_period(db::connection& c, int company, service_book_kind kind, int date_report) {
    const db::quoter q(c);
    const char* table = kind == service_book_kind::sheets     ? "sale_pas_barg"
                        : kind == service_book_kind::requests ? "sale_pas_request"
                                                              : "sale_pas_doreh";
    // Holds no placeholder, so the single company value below fits all three kinds.
    const QString only_final = kind == service_book_kind::sheets ? QStringLiteral(" AND %1 = 1").arg(q("final")) : QString();
    const db::row_set r = c.query(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2 WHERE %3 = ?%4")
                                      .arg(q("date"), q(table), q("company"), only_final),
                                  {company});
    reports::document_dates d;
    // MIN and MAX without GROUP BY return one row even when no document matches, with NULL in both
    // columns; the NULL test, not the row count, detects that case. One non-null date is enough
    // for both to be set.
    if (!r.empty() && !r.value_at(0, 0).isNull()) {
        d.min_date = r.value_at(0, 0).toString();
        d.max_date = r.value_at(0, 1).toString();
    }
    // With no document found, `d` is passed on as it was constructed, and the choice of period is
    // left to `default_period`.
    return reports::default_period(d, date_report);
}

}  // namespace services
