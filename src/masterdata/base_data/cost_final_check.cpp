/*
 * Searches the company's documents for one that is final (or approved) and uses a given centre or
 * project code, and words the refusal for it. The searches are data: a fixed, ordered table of
 * probes, each naming a header table, an optional line table, the flag column and the messages.
 * `find_final_use` walks that table, builds one SELECT from each probe that applies and returns at
 * the first row found, so the order of the probes decides which document is reported. The messages
 * are written for centres and reworded for projects just before they are returned. Nothing is
 * written to the database.
 */
#include "masterdata/base_data/cost_final_check.h"

#include <map>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace masterdata::base_data {

namespace {

// One probe: rows of the company that hold the code and are final (or approved). Where lines
// and headers are joined, the line holds the code and the header the flag.
struct final_probe {
    // More than a label: `find_final_use` skips probes 5 and 9 on the project side by this number,
    // so renumbering the table means changing that test too.
    int number;
    QString line_table;  // empty: the header table holds the code itself
    QString header_table;
    bool join_kind;  // the join also matches `no_sanad`
    QString flag;    // "final" or "tayid"
    // 'l' needs a `line_table`, because the statement built for a header table alone has no alias
    // l to read from.
    char kind_from;  // 'l' the line's kind, 'h' the header's, '-' no kind
    // Keyed by the value of `no_sanad`. A probe with kind '-' must hold at least one entry, since
    // its first entry is taken without a lookup.
    std::map<int, QString> messages;
    QString append;  // header column appended to the message
};

// Built on the first call and shared by later ones, so the reference returned stays valid. The
// position of an entry is its place in the search: a code used both in probe 1 and in probe 4 is
// reported with the message of probe 1.
const std::vector<final_probe>& probes() {
    static const std::vector<final_probe> all{
        {1,
         QStringLiteral("hasab_sanad_radif"),
         QStringLiteral("hasab_sanad"),
         false,
         QStringLiteral("final"),
         '-',
         {{0, QStringLiteral("كد مركز در حسابداري مالي داراي گردش بوده و قطعي شده است .... سند شماره")}},
         QStringLiteral("serial")},
        {2,
         QStringLiteral(""),
         QStringLiteral("nagad_sanad"),
         false,
         QStringLiteral("final"),
         'h',
         {{1, QStringLiteral("كد مركز در اسناد نقدينگي .. دريافت نقدي  داراي گردش بوده و قطعي شده است ... سند شماره")},
          {2, QStringLiteral("كد مركز در اسناد نقدينگي .. پرداخت نقدي  داراي گردش بوده و قطعي شده است ... سند شماره")},
          {3, QStringLiteral("كد مركز در اسناد نقدينگي .. دريافت چک  داراي گردش بوده و قطعي شده است ... سند شماره")},
          {4, QStringLiteral("كد مركز در اسناد نقدينگي .. پرداخت چک داراي گردش بوده و قطعي شده است ... سند شماره")},
          {5, QStringLiteral(
                  "كد مركز در اسناد نقدينگي .. دريافت تسهيلات اقساطي داراي گردش بوده و قطعي شده است ... سند شماره")},
          {6, QStringLiteral(
                  "كد مركز در اسناد نقدينگي .. پرداخت تسهيلات اقساطي داراي گردش بوده و قطعي شده است ... سند شماره")},
          {7, QStringLiteral(
                  "كد مركز در اسناد نقدينگي .. دريافت اسناد بهادار داراي گردش بوده و قطعي شده است ... سند شماره")},
          {8, QStringLiteral(
                  "كد مركز در اسناد نقدينگي .. واگذاري اسناد بهادار داراي گردش بوده و قطعي شده است ... سند شماره")}},
         QStringLiteral("serial")},
        {3,
         QStringLiteral(""),
         QStringLiteral("bojeh_takhsis"),
         false,
         QStringLiteral("final"),
         '-',
         {{0, QStringLiteral("كد مركز در تخصيصات بودجه داراي گردش بوده و قطعي شده است")}},
         QStringLiteral("")},
        {4,
         QStringLiteral("stock_book_radif"),
         QStringLiteral("stock_book"),
         true,
         QStringLiteral("final"),
         'h',
         {{1, QStringLiteral("كد مركز در اسناد وارده انبار داراي گردش بوده و قطعي شده است ... سند شماره")},
          {2, QStringLiteral("كد مركز در اسناد صادره انبار داراي گردش بوده و قطعي شده است ... سند شماره")}},
         QStringLiteral("serial")},
        {5,
         QStringLiteral("stock_movagat_radif"),
         QStringLiteral("stock_movagat"),
         false,
         QStringLiteral("final"),
         '-',
         {{0, QStringLiteral("كد مركز در اسناد رسيد موقت انبار داراي گردش بوده و قطعي شده است ... سند شماره")}},
         QStringLiteral("serial")},
        {6,
         QStringLiteral("stock_request_radif"),
         QStringLiteral("stock_request"),
         false,
         QStringLiteral("tayid"),
         '-',
         {{0, QStringLiteral("كد مركز در اسناد درخواست کالا در انبار داراي گردش بوده و تاييد شده است ... سند شماره")}},
         QStringLiteral("serial")},
        {7,
         QStringLiteral("sale_request_radif"),
         QStringLiteral("sale_request"),
         false,
         QStringLiteral("final"),
         '-',
         {{0, QStringLiteral("كد مركز در اسناد درخواست خريد در فروش داراي گردش بوده و تاييد شده است ... سند شماره")}},
         QStringLiteral("serial")},
        {8,
         QStringLiteral("sale_book_radif"),
         QStringLiteral("sale_book"),
         true,
         QStringLiteral("final"),
         'l',
         {{1, QStringLiteral("كد مركز در اسناد فروش داراي گردش بوده و قطعي شده است ... سريال فروش شماره")},
          {2, QStringLiteral("كد مركز در اسناد خريد داراي گردش بوده و قطعي شده است ... سريال خريد شماره")},
          {3, QStringLiteral(
                  "كد مركز در اسناد پيش فاكتور  فروش داراي گردش بوده و قطعي شده است ... سريال پيش فاكتور شماره")},
          {4, QStringLiteral(
                  "كد مركز در اسناد پيش فاكتور خريد داراي گردش بوده و قطعي شده است ... سريال پيش فاكتور شماره")},
          {5, QStringLiteral("كد مركز در اسناد برگشتي فاكتور فروش داراي گردش بوده و قطعي شده است ... سريال شماره")},
          {7, QStringLiteral("كد مركز در اسناد برگشتي فاكتور فروش داراي گردش بوده و قطعي شده است ... سريال شماره")},
          {6, QStringLiteral("كد مركز در اسناد برگشتي فاكتور خريد داراي گردش بوده و قطعي شده است ... سريال شماره")},
          {8, QStringLiteral("كد مركز در اسناد برگشتي فاكتور خريد داراي گردش بوده و قطعي شده است ... سريال شماره")}},
         QStringLiteral("serial")},
        {9,
         QStringLiteral(""),
         QStringLiteral("sale_book"),
         false,
         QStringLiteral("final"),
         '-',
         {{0, QStringLiteral("كد مركز در اسناد فروش داراي گردش بوده و قطعي شده است ... سريال فروش شماره")}},
         QStringLiteral("serial")},
        {10,
         QStringLiteral(""),
         QStringLiteral("dabir_sanad"),
         false,
         QStringLiteral("final"),
         'h',
         {{1, QStringLiteral(
                  "كد مركز در اسناد دبيرخانه .. نامه هاي وارده داراي گردش بوده و قطعي شده است ... رديف دفتر شماره")},
          {2, QStringLiteral(
                  "كد مركز در اسناد دبيرخانه .. نامه هاي صادره  داراي گردش بوده و قطعي شده است ... رديف دفتر شماره")},
          {3, QStringLiteral(
                  "كد مركز در اسناد دبيرخانه .. نامه هاي داخلي  داراي گردش بوده و قطعي شده است ... رديف دفتر شماره")}},
         QStringLiteral("daftar_num")},
        {11,
         QStringLiteral(""),
         QStringLiteral("gharar_sanad"),
         false,
         QStringLiteral("final"),
         '-',
         {{0, QStringLiteral("كد مركز در اسناد قراردادها داراي گردش بوده و قطعي شده است ... شماره قرارداد")}},
         QStringLiteral("number")},
        {12,
         QStringLiteral(""),
         QStringLiteral("amval_sanad"),
         false,
         QStringLiteral("final"),
         '-',
         {{0, QStringLiteral("كد مركز در اسناد اموال داراي گردش بوده و قطعي شده است ... شماره اموال")}},
         QStringLiteral("label")},
        {13,
         QStringLiteral(""),
         QStringLiteral("bojeh_stock"),
         false,
         QStringLiteral("final"),
         'h',
         {{1, QStringLiteral("كد مركز در اسناد پيش بيني مصرف داراي گردش بوده و قطعي شده است")},
          {2, QStringLiteral("كد مركز در اسناد پيش بيني خريد داراي گردش بوده و قطعي شده است")},
          {3, QStringLiteral("كد مركز در اسناد پيش بيني فروش داراي گردش بوده و قطعي شده است")}},
         QStringLiteral("")},
        {14,
         QStringLiteral(""),
         QStringLiteral("tolid_generate"),
         false,
         QStringLiteral("final"),
         '-',
         {{0, QStringLiteral("كد مركز در اسناد اعلام توليد در سيستم توليد داراي گردش بوده و قطعي شده است")}},
         QStringLiteral("")},
        {15,
         QStringLiteral(""),
         QStringLiteral("person_person"),
         false,
         QStringLiteral("final"),
         '-',
         {{0, QStringLiteral("كد مركز در اطلاعات پرسنلي داراي گردش بوده و قطعي شده است ... كد پرسنلي")}},
         QStringLiteral("person")},
    };
    return all;
}

// The final flags are numbers in some tables and one-character texts in others.
QString flag_set(const QString& column) {
    // Casting to text lets one comparison serve both kinds of column, and the trim drops the
    // padding of fixed-width texts: the number 1 and the text '1 ' both become '1', while 0 does
    // not match. A NULL flag compares as unknown, so such a row counts as not final. The column
    // must arrive already quoted.
    return QStringLiteral("TRIM(CAST(%1 AS varchar(10))) = '1'").arg(column);
}

// The text is taken by value, so the replacement changes a copy and leaves the shared probe table
// as it was. For a centre the text passes through unchanged.
QString for_side(const cost_side& side, QString text) {
    if (side.kind == cost_kind::projeh) text.replace(QStringLiteral("كد مركز"), QStringLiteral("كد پروژه"));
    return text;
}

}  // namespace

// Table and column names go into the SQL text quoted, while the company and the code are bound as
// parameters. The search stops at the first hit, so a code used in several places yields one
// message, not a list.
std::optional<QString> find_final_use(db::connection& c, const cost_side& side, const QString& code, int company) {
    const auto& d = c.sql();
    // The relation names are read once here and serve all the probes, instead of asking the
    // database about each table in turn.
    const QSet<QString> present = d.relations(c);
    // Gives a column qualified by its table alias, with only the column name quoted. In every
    // statement below h is the header table and l the line table.
    auto col = [&](const char* alias, const QString& name) {
        return QString::fromLatin1(alias) + QLatin1Char('.') + d.quote(name);
    };
    for (const final_probe& p : probes()) {
        // The project side has no temporary receipts and no header probe of the sales book.
        if (side.kind == cost_kind::projeh && (p.number == 5 || p.number == 9)) continue;
        // A probe whose tables are not all in this database is passed over, as its SELECT would
        // fail on the missing table. The line table is tested only when the probe names one.
        if (!present.contains(p.header_table) || (!p.line_table.isEmpty() && !present.contains(p.line_table))) continue;
        // The list holds up to two columns, read back by alias: k for the kind and v for the value
        // appended to the message. Probe 4, for example, selects h's `no_sanad` as k and h's
        // `serial` as v.
        QStringList select;
        if (p.kind_from != '-')
            select << QStringLiteral("%1 AS k").arg(col(p.kind_from == 'l' ? "l" : "h", QStringLiteral("no_sanad")));
        if (!p.append.isEmpty()) select << QStringLiteral("%1 AS v").arg(col("h", p.append));
        // Probes 3 and 14 have neither a kind nor an appended value. A SELECT still needs a
        // column, and only the existence of the row matters, so the company stands in.
        if (select.isEmpty()) select << col("h", QStringLiteral("company"));
        QString sql;
        if (p.line_table.isEmpty()) {
            // The two placeholders must stay in the order company, code: both forms of the
            // statement are run with the same parameter list below.
            sql = QStringLiteral("SELECT %1 FROM %2 h WHERE %3 = ? AND %4 = ? AND %5")
                      .arg(select.join(QStringLiteral(", ")), d.quote(p.header_table),
                           col("h", QStringLiteral("company")), col("h", side.ref_column), flag_set(col("h", p.flag)));
        } else {
            // A line belongs to the header with the same company and serial; without the company,
            // lines would also meet the headers of other companies.
            QString on = QStringLiteral("%1 = %2 AND %3 = %4")
                             .arg(col("h", QStringLiteral("company")), col("l", QStringLiteral("company")),
                                  col("h", QStringLiteral("serial")), col("l", QStringLiteral("serial")));
            // Probes 4 and 8 need the kind as well. With it, a line of kind 1 and serial 12 meets
            // only the header of kind 1 and serial 12, not one of kind 2 that carries the same
            // serial and may be final when its own is not.
            if (p.join_kind)
                on += QStringLiteral(" AND %1 = %2")
                          .arg(col("h", QStringLiteral("no_sanad")), col("l", QStringLiteral("no_sanad")));
            // The company and the code are tested on the line, the flag on the header, since a
            // document is made final as a whole.
            sql = QStringLiteral("SELECT %1 FROM %2 l JOIN %3 h ON %4 WHERE %5 = ? AND %6 = ? AND %7")
                      .arg(select.join(QStringLiteral(", ")), d.quote(p.line_table), d.quote(p.header_table), on,
                           col("l", QStringLiteral("company")), col("l", side.ref_column), flag_set(col("h", p.flag)));
        }
        // One row is enough to refuse. The statement has no ordering, so when several documents
        // match, which of them is named is left to the database. The code is trimmed, so blanks
        // around a typed code do not hide a use.
        const db::row_set row = c.query(d.limit(sql, 1), {company, code.trimmed()});
        if (row.empty()) continue;
        QString message;
        if (p.kind_from == '-') {
            // Each probe without a kind holds a single message under key 0, so the first entry is
            // the only one.
            message = p.messages.begin()->second;
        } else {
            // In probe 8 a line of kind 3 finds the sales pre-invoice message, while a kind of 9
            // finds no entry and takes the general wording.
            const auto it = p.messages.find(int(row.integer(QStringLiteral("k"))));
            // A final row of a kind without a message of its own refuses as well.
            message = it != p.messages.end()
                          ? it->second
                          : QStringLiteral("كد مركز در اسناد قطعي شده داراي گردش ميباشد ... سند شماره");
        }
        // Done after the choice of message, so that the general wording is turned to projects as
        // well.
        message = for_side(side, message);
        if (!p.append.isEmpty()) message += row.value_at(0, QStringLiteral("v")).toString().trimmed();
        return message;
    }
    // Reached when no probe that ran found a row; tables that were skipped count as no use.
    return std::nullopt;
}

}  // namespace masterdata::base_data
