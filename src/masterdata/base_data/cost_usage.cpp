/*
 * Builds the ordered list of queries that tell whether a cost centre or project code is in use,
 * and the message that names the use. A static table describes the probes for a centre;
 * `cost_usage_lookups` walks it and adds, swaps or drops entries when the side is a project. Each
 * probe becomes a `usage_lookup` with a one-row SELECT and a verdict function that turns the row
 * into a message. `find_cost_use` hands the list to `find_first_use`, so the order of the entries
 * decides which use is named when a code has several.
 */
#include "masterdata/base_data/cost_usage.h"

#include <map>

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

namespace masterdata::base_data {

namespace {

// One probe of the check: a table whose column holds the code, the messages by kind (0 when the
// table has no kind) and the column whose value ends the message.
struct probe {
    // Kept unquoted: it is quoted when the SQL is built, and compared as plain text where single
    // tables are treated differently.
    QString table;
    // When true, `no_sanad` joins the SELECT and its value picks the message.
    bool by_kind;
    // Keyed by `no_sanad`, or by 0 alone when `by_kind` is false. It must not be empty in that
    // second case, because the verdict takes the first entry without looking.
    std::map<int, QString> messages;
    // May be empty; then no column is read for it and nothing is added to the message.
    QString append;
    // `cost_usage_lookups` recognises the entries it treats specially by this number, not by their
    // position in the vector, so it must stay unique and unchanged when entries are added.
    int number;  // the probe's place in the centre list
};

// Built on the first call and shared afterwards, so an entry has to be copied before it is
// changed. The vector order is the order of the check. There is no number 8: at that point
// `cost_usage_lookups` puts the sales-book lines, which need a join and so do not fit a `probe`.
const std::vector<probe>& center_probes() {
    static const std::vector<probe> all{
        {QStringLiteral("sale_request_radif"),
         false,
         {{0, QStringLiteral("كد مركز در فرم در خواست خريد در سيستم فروش داراي گردش ميباشد ... سند شماره")}},
         QStringLiteral("serial"),
         1},
        {QStringLiteral("kharid_request_radif"),
         false,
         {{0, QStringLiteral("كد مركز در فرم در خواست خريد در سيستم خريد داراي گردش ميباشد ... سند شماره")}},
         QStringLiteral("serial"),
         2},
        {QStringLiteral("stock_request_radif"),
         false,
         {{0, QStringLiteral("كد مركز در فرم در خواست کالا در سيستم انبارداري داراي گردش ميباشد ... سند شماره")}},
         QStringLiteral("serial"),
         3},
        {QStringLiteral("hasab_sanad_radif"),
         false,
         {{0, QStringLiteral("كد مركز در حسابداري مالي داراي گردش ميباشد ... سند شماره")}},
         QStringLiteral("serial"),
         4},
        {QStringLiteral("nagad_sanad"),
         true,
         {{1, QStringLiteral("كد مركز در اسناد نقدينگي .. دريافت نقدي  داراي گردش ميباشد ... سند شماره")},
          {2, QStringLiteral("كد مركز در اسناد نقدينگي .. پرداخت نقدي  داراي گردش ميباشد ... سند شماره")},
          {3, QStringLiteral("كد مركز در اسناد نقدينگي .. دريافت چک  داراي گردش ميباشد ... سند شماره")},
          {4, QStringLiteral("كد مركز در اسناد نقدينگي .. پرداخت چک داراي گردش ميباشد ... سند شماره")}},
         QStringLiteral("serial"),
         5},
        {QStringLiteral("bojeh_takhsis"),
         false,
         {{0, QStringLiteral("كد مركز در تخصيصات بودجه داراي گردش ميباشد")}},
         QStringLiteral(""),
         6},
        {QStringLiteral("stock_book_radif"),
         true,
         {{1, QStringLiteral("كد مركز در اسناد وارده انبار داراي گردش ميباشد ... سند شماره")},
          {2, QStringLiteral("كد مركز در اسناد صادره انبار داراي گردش ميباشد ... سند شماره")}},
         QStringLiteral("serial"),
         7},
        {QStringLiteral("dabir_sanad"),
         true,
         {{1, QStringLiteral("كد مركز در اسناد دبيرخانه .. نامه هاي وارده داراي گردش ميباشد ... رديف دفتر شماره")},
          {2, QStringLiteral("كد مركز در اسناد دبيرخانه .. نامه هاي صادره  داراي گردش ميباشد ... رديف دفتر شماره")}},
         QStringLiteral("daftar_num"),
         9},
        {QStringLiteral("center_collection"),
         false,
         {{0, QStringLiteral("كد مركز در مجموع مراكز داراي گردش ميباشد ... كد مجموعه")}},
         QStringLiteral("serial"),
         10},
        {QStringLiteral("gharar_sanad"),
         false,
         {{0, QStringLiteral("كد مركز در اسناد قراردادها داراي گردش ميباشد ... شماره قرارداد")}},
         QStringLiteral("number"),
         11},
        {QStringLiteral("amval_sanad"),
         false,
         {{0, QStringLiteral("كد مركز در اسناد اموال داراي گردش ميباشد ... شماره اموال")}},
         QStringLiteral("label"),
         12},
        {QStringLiteral("amval_situation"),
         false,
         {{0, QStringLiteral("كد مركز در اسناد سوابق اموال داراي گردش ميباشد ... شماره اموال")}},
         QStringLiteral("label"),
         13},
        {QStringLiteral("bojeh_stock"),
         true,
         {{1, QStringLiteral("كد مركز در اسناد پيش بيني مصرف داراي گردش ميباشد ...")},
          {2, QStringLiteral("كد مركز در اسناد پيش بيني خريد داراي گردش ميباشد ...")},
          {3, QStringLiteral("كد مركز در اسناد پيش بيني فروش داراي گردش ميباشد ...")}},
         QString(),
         14},
        {QStringLiteral("bojeh_takhsis_edit"),
         false,
         {{0, QStringLiteral("كد مركز در اسناد تصحيح اعتبار حسابها در بودجه داراي گردش ميباشد ...")}},
         QStringLiteral(""),
         15},
        {QStringLiteral("stock_movagat_radif"),
         false,
         {{0, QStringLiteral("كد مركز در اسناد رسيد موقت در انبارداري داراي گردش ميباشد ...")}},
         QStringLiteral(""),
         16},
        {QStringLiteral("tolid_generate"),
         false,
         {{0, QStringLiteral("كد مركز در اسناد اعلام توليد در سيستم توليد داراي گردش ميباشد ...")}},
         QStringLiteral(""),
         17},
        {QStringLiteral("sale_book"),
         false,
         {{0, QStringLiteral("كد مركز در اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره")}},
         QStringLiteral("factor"),
         18},
        {QStringLiteral("person_person"),
         false,
         {{0, QStringLiteral("كد مركز در اطلاعات پرسنلي در سيستم پرسنلي و حقوق داراي گردش ميباشد ... شماره پرسنل")}},
         QStringLiteral("person"),
         19},
        {QStringLiteral("person_hogog"),
         false,
         {{0, QStringLiteral("كد مركز در اطلاعات حقوقي در سيستم پرسنلي و حقوق داراي گردش ميباشد ... شماره پرسنل")}},
         QStringLiteral("person"),
         20},
        {QStringLiteral("person_work_add_work"),
         false,
         {{0,
           QStringLiteral("كد مركز در اطلاعات اضافه كاري در سيستم پرسنلي و حقوق داراي گردش ميباشد ... شماره پرسنل")}},
         QStringLiteral("person"),
         21},
        {QStringLiteral("person_work_carcard"),
         false,
         {{0, QStringLiteral("كد مركز در اطلاعات كاركرد در سيستم پرسنلي و حقوق داراي گردش ميباشد ... شماره پرسنل")}},
         QStringLiteral("person"),
         22},
    };
    return all;
}

// The sales-book lines, named through their header.
const std::map<int, QString>& sale_line_messages() {
    // Keyed by the line's `no_sanad`. A kind that is not listed still counts as a use and gets the
    // text of `unnamed_use`.
    static const std::map<int, QString> m{
        {1, QStringLiteral("كد مركز در اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره")},
        {2, QStringLiteral("كد مركز در اسناد خريد داراي گردش ميباشد ... فاكتور خريد شماره")},
        {3, QStringLiteral("كد مركز در اسناد پيش فاكتور  فروش داراي گردش ميباشد ...  پيش فاكتور شماره")},
        {4, QStringLiteral("كد مركز در اسناد پيش فاكتور  خريد داراي گردش ميباشد ...  پيش فاكتور شماره")},
        {5, QStringLiteral("كد مركز در اسناد برگشت از فروش سال قبل داراي گردش ميباشد ... فاكتور شماره")},
        {6, QStringLiteral("كد مركز در اسناد برگشت از خريد سال قبل داراي گردش ميباشد ... فاكتور شماره")}};
    return m;
}

// Works on its own copy of the text, so the static tables keep the centre wording. The phrase is
// matched letter for letter: a new message must spell it with the same Arabic letters, or a
// project would be reported as a centre. Text already worded for a project passes through
// unchanged.
QString for_side(const cost_side& side, QString text) {
    if (side.kind == cost_kind::projeh) text.replace(QStringLiteral("كد مركز"), QStringLiteral("كد پروژه"));
    return text;
}

// The fallback for a row whose kind has no message of its own, so that the use is still reported.
// The verdict adds the document's number after it.
QString unnamed_use(const cost_side& side) {
    return for_side(side, QStringLiteral("كد مركز در اسناد اين بخش داراي گردش ميباشد ... سند شماره"));
}

// Tables that index the company as well as the centre and the project codes. PostgreSQL, asked
// about a table loaded since its last statistics run, combines both indexes and so reads every
// entry of the company's (nearly the whole table) to find a code that the code's own index finds
// at once; there the company is tested on the rows the code's index finds. Those come in the
// order the table holds them either way, so the first row found is the same.
bool indexes_company_and_code(const QString& table) {
    // Compares whole table names. A table added here gets the other form of the WHERE clause in
    // `simple_probe`, on PostgreSQL only.
    return table == QStringLiteral("hasab_sanad_radif") || table == QStringLiteral("bojeh_takhsis");
}

// Selects just the columns the message needs. For `nagad_sanad` these are `no_sanad` and `serial`:
// a row with kind 3 and serial 57 gives the third message followed by the serial.
usage_lookup simple_probe(db::connection& c, const cost_side& side, const probe& p) {
    const auto& d = c.sql();
    QStringList cols;
    if (p.by_kind) cols << d.quote(QStringLiteral("no_sanad"));
    if (!p.append.isEmpty()) cols << d.quote(p.append);
    // A SELECT needs at least one column; `company` is certain to exist, since the WHERE clause
    // uses it too.
    if (cols.isEmpty()) cols << d.quote(QStringLiteral("company"));
    // Wrapped in `IS TRUE`, the company test is no longer a condition PostgreSQL can match to an
    // index on that column, which leaves the code's index to find the rows. Both forms select the
    // same rows, as a null comparison fails either way.
    const bool by_code = d.kind() == db::backend::postgres && indexes_company_and_code(p.table);
    usage_lookup l;
    l.tables = {p.table};
    l.sql = d.limit((by_code ? QStringLiteral("SELECT %1 FROM %2 WHERE (%3 = ?) IS TRUE AND %4 = ?")
                             : QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?"))
                        .arg(cols.join(QStringLiteral(", ")), d.quote(p.table), d.quote(QStringLiteral("company")),
                             d.quote(side.ref_column)),
                    1);
    // Both forms of the WHERE clause take the company first and the code second, so one text of
    // binds fits both. Changing the order of the conditions means changing this as well.
    l.binds = QStringLiteral("ck");
    const bool bojeh = p.table == QStringLiteral("bojeh_stock");
    // The verdict outlives this call, so it holds copies of `p` and `side`; a probe made by
    // `project_probe` is a temporary that is gone by then.
    l.verdict = [p, side, bojeh](const db::row_set& row) -> std::optional<QString> {
        QString message;
        if (p.by_kind) {
            const auto it = p.messages.find(int(row.integer(QStringLiteral("no_sanad"))));
            if (it == p.messages.end()) {
                if (bojeh) return std::nullopt;  // forecasts of other kinds are no use
                message = unnamed_use(side);
            } else {
                message = for_side(side, it->second);
            }
        } else {
            message = for_side(side, p.messages.begin()->second);
        }
        // Added after `for_side` has run, so the rewording cannot alter a stored value.
        if (!p.append.isEmpty()) message += usage::value_text(row, p.append);
        return message;
    };
    return l;
}

// The invoice number `factor` is read from the header, hence the join. The kind is part of it: a
// line of kind 1 with serial 45 does not pair with a header of kind 2 and serial 45. As an inner
// join it gives no row for a line without a header.
usage_lookup sale_line_probe(db::connection& c, const cost_side& side) {
    const auto& d = c.sql();
    usage_lookup l;
    l.tables = {QStringLiteral("sale_book_radif"), QStringLiteral("sale_book")};
    // The names in braces are left to `db::named`; `%1` is filled afterwards, because the centre
    // or project column depends on the side.
    l.sql = d.limit(
        db::named(d,
                  u"SELECT l.{no_sanad} AS {no_sanad}, h.{factor} AS {factor}, h.{serial} AS {serial} FROM "
                  u"{sale_book_radif} l JOIN {sale_book} h ON h.{company} = l.{company} AND h.{serial} = l.{serial} "
                  u"AND h.{no_sanad} = l.{no_sanad} WHERE l.{company} = ? AND l.%1 = ?")
            .arg(d.quote(side.ref_column)),
        1);
    l.binds = QStringLiteral("ck");
    l.verdict = [side](const db::row_set& row) -> std::optional<QString> {
        const int kind = int(row.integer(QStringLiteral("no_sanad")));
        const auto it = sale_line_messages().find(kind);
        if (it == sale_line_messages().end())
            return unnamed_use(side) + usage::value_text(row, QStringLiteral("serial"));
        // Kinds 1 and 2 are named by `factor`, kinds 3 to 6 by `serial`. With factor 120 and
        // serial 45, kind 1 reports 120 and kind 3 reports 45.
        const QString value = kind <= 2 ? usage::value_text(row, QStringLiteral("factor"))
                                        : usage::value_text(row, QStringLiteral("serial"));
        return for_side(side, it->second) + value;
    };
    return l;
}

// These probes go straight to `simple_probe`, so the number 0 is not looked at. The message is
// passed in project wording.
probe project_probe(const QString& table, const QString& message) {
    return probe{table, false, {{0, message}}, QStringLiteral("serial"), 0};
}

}  // namespace

// For a centre the result is 1 to 7, the sales-book lines, then 9 to 22. For a project it is 1 to
// 3, the two `tolid_cloth` tables, 4 to 7, the sales-book lines, 9, `projeh_collection` in place
// of 10, 11 to 17 and 19 to 22.
std::vector<usage_lookup> cost_usage_lookups(db::connection& c, const cost_side& side) {
    std::vector<usage_lookup> out;
    const bool project = side.kind == cost_kind::projeh;
    for (const probe& p : center_probes()) {
        // There is no `continue` here: the two extra tables go ahead of entry 4, which is still
        // added at the end of the loop body.
        if (p.number == 4 && project) {
            out.push_back(simple_probe(
                c, side,
                project_probe(QStringLiteral("tolid_cloth_dokht"),
                              QStringLiteral("كد پروژه در اطلاعات دوخت داراي گردش ميباشد ... سند شماره"))));
            out.push_back(simple_probe(
                c, side,
                project_probe(QStringLiteral("tolid_cloth_boresh"),
                              QStringLiteral("كد پروژه در اطلاعات برشكاري داراي گردش ميباشد ... سند شماره"))));
        }
        if (p.number == 9) out.push_back(sale_line_probe(c, side));
        // Drops only the header probe; the sales-book lines were added for projects too, at number
        // 9.
        if (project && p.number == 18) continue;
        if (project && p.number == 10) {
            out.push_back(
                simple_probe(c, side,
                             project_probe(QStringLiteral("projeh_collection"),
                                           QStringLiteral("كد پروژه در مجموع پروژه داراي گردش ميباشد ... كد مجموعه"))));
            continue;
        }
        if (project && p.number == 19) {
            // Copied because the table is shared with centres. The project message differs by more
            // than the phrase `for_side` replaces, so it is given whole.
            probe q = p;
            q.messages = {{0, QStringLiteral("كد پروژه در اطلاعات پرسنلي داراي گردش ميباشد ... شماره پرسنل")}};
            out.push_back(simple_probe(c, side, q));
            continue;
        }
        out.push_back(simple_probe(c, side, p));
    }
    return out;
}

// The lookups are made anew on each call, since quoting, row limit and the form of the WHERE
// clause depend on the connection.
std::optional<usage_hit> find_cost_use(db::connection& c, const cost_side& side, const QString& code, int company) {
    return find_first_use(c, cost_usage_lookups(c, side), code.trimmed(), company);
}

}  // namespace masterdata::base_data
