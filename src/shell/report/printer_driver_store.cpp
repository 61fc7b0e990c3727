/*
 * Prunes, reads and replaces the page set-up rows of the `printer_driver` table. Each function
 * works on the connection passed in, and nothing is kept between calls. Both writers open a
 * transaction before their first statement and commit after their second, so a new statement
 * belongs between those two points.
 */
#include "shell/report/printer_driver_store.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace printer_driver_store {

namespace {

const QStringList margin_columns{QStringLiteral("printer_topmargin"), QStringLiteral("printer_bottommargin"),
                                 QStringLiteral("printer_leftmargin"), QStringLiteral("printer_rightmargin")};

// One strict test per margin column, joined by OR, so a single margin out of bounds selects the
// row. With "<" and 0 the first part reads printer_topmargin < 0, quoted as the dialect requires.
// A NULL margin satisfies neither comparison.
QString margin_condition(const db::dialect& d, const char* op, int bound) {
    QStringList parts;
    for (const auto& col : margin_columns)
        parts << d.quote(col) + QLatin1Char(' ') + QLatin1String(op) + QString::number(bound);
    return parts.join(QStringLiteral(" OR "));
}

}  // namespace

void delete_out_of_range_rows(db::connection& c) {
    const auto& d = c.sql();
    db::transaction tx(c);
    // Margins of exactly 0 and exactly 999 survive both deletions.
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2")
               .arg(d.quote(QStringLiteral("printer_driver")), margin_condition(d, "<", 0)));
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2")
               .arg(d.quote(QStringLiteral("printer_driver")), margin_condition(d, ">", 999)));
    tx.commit();
}

std::optional<print_settings> read_row(db::connection& c, int company, const QString& report_name) {
    return read_print_settings(c, company, report_name);
}

void save_row(db::connection& c, int company, const QString& report_name, const print_settings& p) {
    const auto& d = c.sql();
    const QString name = report_name.trimmed();
    db::transaction tx(c);
    // The delete has to come first, since run after the insert it would match the new row too.
    // Saving "MAIN" replaces a row called "main", and the new row takes the spelling given now.
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND lower(%3) = lower(?)")
               .arg(d.quote(QStringLiteral("printer_driver")), d.quote(QStringLiteral("company")),
                    d.quote(QStringLiteral("report_name"))),
           {company, name});
    // Values are bound by position: the column list, the question marks and the value list must
    // keep the same order and length.
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
               .arg(d.quote(QStringLiteral("printer_driver")),
                    d.quote_list({QStringLiteral("printer_no_form"), QStringLiteral("printer_no_paper"),
                                  QStringLiteral("printer_topmargin"), QStringLiteral("printer_bottommargin"),
                                  QStringLiteral("printer_leftmargin"), QStringLiteral("printer_rightmargin"),
                                  QStringLiteral("printer_height"), QStringLiteral("printer_width"),
                                  QStringLiteral("company"), QStringLiteral("report_name"),
                                  QStringLiteral("carbar_name"), QStringLiteral("print_date_time")})),
           {p.no_form, p.no_paper, p.top_margin, p.bottom_margin, p.left_margin, p.right_margin, p.height, p.width,
            company, name, QStringLiteral(""), p.hide_date_time});
    tx.commit();
}

}  // namespace printer_driver_store
