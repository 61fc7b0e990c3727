#include "shell/report/printer_driver_store.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace printer_driver_store {

namespace {

const QStringList margin_columns{QStringLiteral("printer_topmargin"), QStringLiteral("printer_bottommargin"),
                                 QStringLiteral("printer_leftmargin"), QStringLiteral("printer_rightmargin")};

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
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2")
               .arg(d.quote(QStringLiteral("printer_driver")), margin_condition(d, "<", 0)));
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2")
               .arg(d.quote(QStringLiteral("printer_driver")), margin_condition(d, ">", 999)));
    tx.commit();
}

std::optional<print_settings> read_row(db::connection& c, int company, const QString& report_name) {
    const auto& d = c.sql();
    db::row_set rows =
        c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND lower(%4) = lower(?)")
                    .arg(d.quote_list({QStringLiteral("printer_no_form"), QStringLiteral("printer_no_paper"),
                                       QStringLiteral("printer_topmargin"), QStringLiteral("printer_bottommargin"),
                                       QStringLiteral("printer_leftmargin"), QStringLiteral("printer_rightmargin"),
                                       QStringLiteral("printer_height"), QStringLiteral("printer_width"),
                                       QStringLiteral("print_date_time")}),
                         d.quote(QStringLiteral("printer_driver")), d.quote(QStringLiteral("company")),
                         d.quote(QStringLiteral("report_name"))),
                {company, report_name.trimmed()});
    if (rows.empty()) return std::nullopt;
    rows.move_first();
    print_settings p;
    p.no_form = int(rows.integer(QStringLiteral("printer_no_form")));
    p.no_paper = int(rows.integer(QStringLiteral("printer_no_paper")));
    p.top_margin = int(rows.integer(QStringLiteral("printer_topmargin")));
    p.bottom_margin = int(rows.integer(QStringLiteral("printer_bottommargin")));
    p.left_margin = int(rows.integer(QStringLiteral("printer_leftmargin")));
    p.right_margin = int(rows.integer(QStringLiteral("printer_rightmargin")));
    p.height = int(rows.integer(QStringLiteral("printer_height")));
    p.width = int(rows.integer(QStringLiteral("printer_width")));
    p.hide_date_time = int(rows.integer(QStringLiteral("print_date_time")));
    return p;
}

void save_row(db::connection& c, int company, const QString& report_name, const print_settings& p) {
    const auto& d = c.sql();
    const QString name = report_name.trimmed();
    db::transaction tx(c);
    c.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND lower(%3) = lower(?)")
               .arg(d.quote(QStringLiteral("printer_driver")), d.quote(QStringLiteral("company")),
                    d.quote(QStringLiteral("report_name"))),
           {company, name});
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
