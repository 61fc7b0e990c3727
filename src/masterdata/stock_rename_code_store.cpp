/*
 * Checks a request to recode or rename a stock item, looks for documents that already use the
 * item, and writes the change. The dialog calls check(), then chk_exist(), then apply(), and the
 * last relies on the first two having passed. A new code is written to every listed column the
 * database reports as in use, while a new name goes to the item table alone; the status mark and
 * the audit row share the transaction. The search for use is a list of one-row queries, each
 * paired with a function that turns the row found into a message.
 */
#include "masterdata/stock_rename_code_store.h"

#include <QSet>

#include "masterdata/catalogue_probes.h"
#include "masterdata/master_audit.h"
#include "platform/db/connection.h"
#include "platform/db/index_columns.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata {

// Pairs of table and column where an item code is stored. A table with two such columns has one
// entry for each, as sale_mavad does with part and part_mavad. A column left out of the list keeps
// the old code after a change, so a new table that stores item codes needs its entry here. The
// names are plain ASCII, which lets apply() read them as Latin-1.
const std::vector<std::pair<const char*, const char*>>& item_code_columns() {
    static const std::vector<std::pair<const char*, const char*>> columns{
        {"sale_price", "part"},
        {"sale_takhfif", "part"},
        {"sale_porsant_radif", "part"},
        {"sale_porsant2_radif", "part"},
        {"sale_pas_request_radif", "part"},
        {"sale_pas_doreh", "part"},
        {"sale_pas_barg_radif1", "part"},
        {"sale_pas_barg_radif2", "part"},
        {"sale_request_radif", "part"},
        {"sale_book_radif", "part"},
        {"sale_book_serial", "part"},
        {"sale_mavad", "part"},
        {"sale_mavad", "part_mavad"},
        {"tolid_cloth_boresh", "part"},
        {"tolid_cloth_boresh_cloth", "part"},
        {"tolid_cloth_dokht", "part"},
        {"tolid_cloth_dokht_riz", "part"},
        {"tolid_cloth_malzom", "part"},
        {"tolid_cloth_nakh", "part"},
        {"tolid_cloth_oto", "part"},
        {"tolid_cloth_box", "part"},
        {"tolid_cloth_color", "part"},
        {"tolid_cloth_mozd", "part"},
        {"tolid_cloth_qc", "part"},
        {"tolid_cloth_tamir", "part"},
        {"tolid_cloth_wash", "part"},
        {"pictures", "number"},
        {"stock_part", "number"},
        {"stock_part_place", "part"},
        {"stock_part_similar", "part"},
        {"stock_part_similar", "part_similar"},
        {"stock_product", "part"},
        {"stock_product", "product"},
        {"stock_product_generate", "part"},
        {"stock_book_radif", "part"},
        {"stock_book_serial", "part"},
        {"stock_part_mix", "part"},
        {"stock_part_shakhes", "part"},
        {"stock_request_radif", "part"},
        {"stock_to_stock_radif", "part"},
        {"stock_movagat_radif", "part"},
        {"stock_gardan", "part"},
        {"stock_gardan_dish", "part"},
        {"kharid_request_radif", "part"},
        {"amval_sanad", "part"},
        {"amval_tamir", "part"},
        {"gharar_sanad_part", "part"},
        {"bojeh_stock", "part"},
        {"file_person_part", "part"},
        {"tolid_generate", "part"},
        {"tolid_generate_mavad", "part"},
        {"tolid_generate_pert", "part"},
        {"tolid_product", "part"},
        {"tolid_product_mavad", "part"},
        {"tolid_program", "part"},
        {"tolid_program_month", "part"},
        {"tolid_daily_shahin", "part"},
        {"tolid_product_kayf", "part"},
        {"tolid_product_kayf_mavad", "part"},
        {"tolid_machine_radif", "part"},
        {"tolid_product_period", "part"},
        {"tolid_product_period_doreh", "part"},
        {"tolid_product_pert", "part"},
        {"tolid_product_doreh", "part"},
        {"tolid_product_mavad_doreh", "part"},
        {"tolid_mavad", "part"},
        {"tolid_over", "part"},
    };
    return columns;
}

namespace {
// Short name for quoting table and column names; values are passed apart from the SQL text, as
// parameters.
constexpr auto q = &db::quoted;
}  // namespace

// Returns the first failure in the order item, new value, duplicate, or nothing when the request
// may go on. Each failure names the field that should take the focus, by its object name in the
// dialog. Text of spaces alone counts as empty.
std::optional<check_failure> stock_rename_code_store::check(const stock_rename_request& r) {
    db::connection& cn = c();
    if (r.old_code.trimmed().isEmpty()) return check_failure{stock_rename_msg::no_item, QStringLiteral("part_list")};
    if (r.code_mode && r.new_code.trimmed().isEmpty())
        return check_failure{stock_rename_msg::no_code, QStringLiteral("mpart")};
    if (!r.code_mode && r.new_name.trimmed().isEmpty())
        return check_failure{stock_rename_msg::no_name, QStringLiteral("mname")};
    const char* column = r.code_mode ? "number" : "name";
    // Trimmed in the same way as in apply(), so the value tested is the value written: " A7 " is
    // looked up and later stored as "A7".
    const QString value = r.code_mode ? r.new_code.trimmed() : r.new_name.trimmed();
    // One matching row in the same company is enough, and a valid scalar means there is one. The
    // item's own row is not left out, so a new code equal to the old one is reported as taken.
    const bool taken = cn.scalar(cn.sql().limit(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                                                    .arg(q(cn, "stock_part"), q(cn, "company"), q(cn, column)),
                                                1),
                                 {ctx_.company, value})
                           .isValid();
    if (taken)
        return r.code_mode ? check_failure{stock_rename_msg::code_taken, QStringLiteral("mpart")}
                           : check_failure{stock_rename_msg::name_taken, QStringLiteral("mname")};
    return std::nullopt;
}

// The code is passed on as given; the dialog has already trimmed it. The lookups are built anew
// for each call because their quoting and row limit come from the connection's SQL dialect.
std::optional<usage_hit> stock_rename_code_store::chk_exist(const QString& old_code) {
    return find_first_use(c(), stock_rename_usage_lookups(c()), old_code, ctx_.company);
}

// Repeats neither the test for blank values nor the one for duplicates, so check() and chk_exist()
// must have passed before the call. Returning normally means that the commit was reached.
void stock_rename_code_store::apply(const stock_rename_request& r) {
    // The change is opened from the sales settings and needs their right.
    ctx_.rights.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    db::connection& cn = c();
    const auto& d = cn.sql();
    const QString old_code = r.old_code.trimmed();
    // Opened before the first write, so that the item updates, the status mark and the audit row
    // belong to one change.
    db::transaction tx(cn);
    QString attach;
    if (r.code_mode) {
        const QString new_code = r.new_code.trimmed();
        // Tables of suite members that this database does not hold are passed over, and so are
        // those that hold no row at all.
        std::vector<std::pair<QString, QString>> all;
        for (const auto& [table, column] : item_code_columns())
            all.emplace_back(QString::fromLatin1(table), QString::fromLatin1(column));
        // The set holds "table.column" texts, for example "stock_part.number", so the key built in
        // the loop below must have exactly that form.
        const QSet<QString> columns = written_columns(cn, all);
        std::vector<std::pair<QString, QString>> written;
        QStringList tables;
        for (const auto& [t, col] : all)
            if (columns.contains(t + QLatin1Char('.') + col)) {
                written.emplace_back(t, col);
                // A table is listed once even when two of its columns are written: sale_mavad can
                // give two updates but only one name here.
                if (!tables.contains(t)) tables << t;
            }
        // The item's lines of a year rewritten: see index_columns.
        const db::index_columns indexed(cn, tables);
        // For sale_price the text begins "UPDATE sale_price SET part = ?" and ends "WHERE company
        // = ? AND part = ?", apart from quoting. Three values are bound, so whatever restated()
        // inserts after the first mark must bring no parameter of its own. A sale_mavad row
        // holding the old code in both columns is put right by two updates, each matching its own
        // column.
        for (const auto& [t, col] : written) {
            QString sql = QStringLiteral("UPDATE %1 SET %2 = ?%3 WHERE %4 = ? AND %2 = ?")
                              .arg(d.quote(t), d.quote(col), indexed.restated(t, {col}), q(cn, "company"));
            // In pictures the number column is changed only for rows whose no_sanad is 40. The
            // same number under another no_sanad stays as it is.
            if (t == QLatin1String("pictures")) sql += QStringLiteral(" AND %1 = 40").arg(q(cn, "no_sanad"));
            // Nothing reads the rows back before the commit: on PostgreSQL the seventy updates go
            // to the server together instead of a round trip each.
            cn.exec_later(sql, {new_code, ctx_.company, old_code});
        }
        attach = QStringLiteral(" تغيير كد كالا از ") + old_code + QStringLiteral(" به ") + new_code;
    } else {
        // The row is found by company and code, not by the old name, so another item that shares
        // the name is not touched.
        cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
                    .arg(q(cn, "stock_part"), q(cn, "name"), q(cn, "company"), q(cn, "number")),
                {r.new_name.trimmed(), ctx_.company, old_code});
        // The old name serves only for the audit text; no condition depends on it.
        attach = QStringLiteral(" تغيير نام كالا از ") + r.old_name.trimmed() + QStringLiteral(" به ") +
                 r.new_name.trimmed();
    }
    // Both modes mark stock_part as changed, as either one alters what the item list shows. The
    // mark and the audit row are written before the commit so that they are part of the same
    // transaction as the change.
    update_tables_status(cn, QStringLiteral("stock_part"), ctx_.company);
    write_audit_row(cn, QStringLiteral("stock_carbar_control"), ctx_, amal::change, attach);
    tx.commit();
}

// Builds the queries in the order of the calls below. Each entry holds the tables it reads, the
// SQL, a text describing the parameters and a verdict. The verdicts live on in the returned list,
// so they must hold copies of what they use; this is why sep is captured by value.
std::vector<usage_lookup> stock_rename_usage_lookups(db::connection& c) {
    const auto& d = c.sql();
    std::vector<usage_lookup> l;
    const QString sep = QStringLiteral("\r\r");
    // Header with a flag joined to its lines; returns the header's number column.
    auto joined = [&](const char* header, const char* lines, const char* flag, const char* value, const char* kinds,
                      std::function<std::optional<QString>(const db::row_set&)> verdict) {
        const bool by_kind = kinds != nullptr;
        // Headers and lines meet on serial. Where a table holds several kinds, no_sanad must match
        // too, or header 5 of kind 1 would pair with the lines of number 5 of kind 2.
        QString on = QStringLiteral("h.%1 = r.%1").arg(d.quote(QStringLiteral("serial")));
        if (by_kind) on += QStringLiteral(" AND h.%1 = r.%1").arg(d.quote(QStringLiteral("no_sanad")));
        QString cols = QStringLiteral("h.%1").arg(d.quote(QString::fromLatin1(value)));
        // The verdicts of these headers read the kind and the serial by name, so both are
        // selected. For stock_book the value column is serial as well, which only selects it
        // twice.
        if (by_kind)
            cols += QStringLiteral(", h.%1, h.%2")
                        .arg(d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("serial")));
        // A null flag leaves out both the condition and its parameter, which is why the parameter
        // text below has two forms.
        QString flag_cond = flag ? QStringLiteral(" AND h.%1 = ?").arg(d.quote(QString::fromLatin1(flag))) : QString();
        // Only the kinds that name a use are looked for, so that a row of another kind found
        // first cannot hide one of them.
        if (by_kind)
            flag_cond += QStringLiteral(" AND h.%1 IN (%2)")
                             .arg(d.quote(QStringLiteral("no_sanad")), QString::fromLatin1(kinds));
        // For stock_request this gives, apart from quoting and the limit: SELECT h.serial FROM
        // stock_request h JOIN stock_request_radif r ON h.serial = r.serial WHERE h.company = ?
        // AND r.company = ? AND r.part = ? AND h.tayid = ?. Company is asked of both sides,
        // because the join itself does not compare it.
        const QString sql =
            d.limit(QStringLiteral("SELECT %1 FROM %2 h JOIN %3 r ON %4 WHERE h.%5 = ? AND r.%5 = ? AND r.%6 = ?%7")
                        .arg(cols, d.quote(QString::fromLatin1(header)), d.quote(QString::fromLatin1(lines)), on,
                             d.quote(QStringLiteral("company")), d.quote(QStringLiteral("part")), flag_cond),
                    1);
        // The letters follow the question marks from left to right: c for the company, k for the
        // item code, f for the flag. "cckf" thus fits company, company, part, flag. Moving a
        // condition in the SQL means moving its letter. The kinds are written into the SQL as
        // numbers and take no letter.
        l.push_back(usage_lookup{{QString::fromLatin1(header), QString::fromLatin1(lines)},
                                 sql,
                                 flag ? QStringLiteral("cckf") : QStringLiteral("cck"),
                                 std::move(verdict)});
    };
    // For tables that hold the item code and the final flag in the same row, so no join is needed.
    // The extra condition goes in as SQL text and must bring no parameter, since "ckf" covers only
    // the three already there.
    auto single = [&](const char* table, const char* value_column, const QString& extra,
                      std::function<std::optional<QString>(const db::row_set&)> verdict) {
        const QString sql =
            d.limit(db::named(d, u"SELECT %1 FROM %2 WHERE {company} = ? AND {part} = ? AND {final} = ?%3")
                        .arg(d.quote(QString::fromLatin1(value_column)), d.quote(QString::fromLatin1(table)), extra),
                    1);
        l.push_back(usage_lookup{{QString::fromLatin1(table)}, sql, QStringLiteral("ckf"), std::move(verdict)});
    };
    const QString request_no = QStringLiteral(" شماره درخواست ");
    // The flag column differs between headers: the two requests here are tested on tayid, the
    // sales request below on final.
    joined("stock_request", "stock_request_radif", "tayid", "serial", nullptr,
           usage::labelled(
               QStringLiteral(" كد كالا در اسناد درخواست كالا در  انبارداري  داراي گردش بوده و تاييد شده است "),
               request_no, QStringLiteral("serial")));
    joined("kharid_request", "kharid_request_radif", "tayid", "serial", nullptr,
           usage::labelled(QStringLiteral(" كد كالا در اسناد درخواست خريد كالا داراي گردش بوده و تاييد شده است "),
                           request_no, QStringLiteral("serial")));
    joined("sale_request", "sale_request_radif", "final", "serial", nullptr,
           usage::labelled(
               QStringLiteral(" كد كالا در اسناد درخواست خريد كالا در نرم افزار فروش داراي گردش بوده و قطعي شده است "),
               request_no, QStringLiteral("serial")));
    // The kinds listed and the kinds tested in the verdict must stay in step. A kind added only to
    // the list could be the single row fetched and would end in the empty answer, hiding a use of
    // kind 1 or 2.
    joined("stock_book", "stock_book_radif", "final", "serial", "1, 2",
           [sep](const db::row_set& r) -> std::optional<QString> {
               const QString kind = usage::value_text(r, QStringLiteral("no_sanad"));
               const QString tail =
                   sep + QStringLiteral(" سند شماره ") + usage::value_text(r, QStringLiteral("serial"));
               if (kind == QLatin1String("1"))
                   return QStringLiteral(" كد كالا در اسناد وارده انبار داراي گردش بوده و قطعي شده است ") + tail;
               if (kind == QLatin1String("2"))
                   return QStringLiteral(" كد كالا در اسناد صادره انبار داراي گردش بوده و قطعي شده است ") + tail;
               return std::nullopt;
           });
    // The eight kinds share six messages, as 5 goes with 7 and 6 with 8. Only kind 1 shows the
    // factor number; the others show the serial, which the query selects because kinds are given.
    joined("sale_book", "sale_book_radif", "final", "factor", "1, 2, 3, 4, 5, 6, 7, 8",
           [sep](const db::row_set& r) -> std::optional<QString> {
               const QString serial = usage::value_text(r, QStringLiteral("serial"));
               // Captures by reference, which holds because it is called only while the verdict
               // runs. The texts are Persian and so are read as UTF-8, unlike the table names.
               auto m = [&](const char* text, const char* label, const QString& v) {
                   return std::optional<QString>(QString::fromUtf8(text) + sep + QString::fromUtf8(label) + v);
               };
               // A value that is not a number becomes 0 and falls to the default, which reports no
               // use.
               switch (usage::value_text(r, QStringLiteral("no_sanad")).toInt()) {
                   case 1:
                       return m(" كد كالا در اسناد فروش داراي گردش بوده و قطعي شده است ", " فاكتور فروش شماره ",
                                usage::value_text(r, QStringLiteral("factor")));
                   case 2:
                       return m(" كد كالا در اسناد خريد داراي گردش بوده و قطعي شده است ", " سريال فاكتور خريد شماره ",
                                serial);
                   case 3:
                       return m(" كد كالا در اسناد پيش فاكتور  فروش داراي گردش  بوده و قطعي شده است ",
                                "  پيش فاكتور شماره ", serial);
                   case 4:
                       return m(" كد كالا در اسناد پيش فاكتور خريد داراي گردش  بوده و قطعي شده است ",
                                "  پيش فاكتور شماره ", serial);
                   case 5:
                   case 7:
                       return m(" كد كالا در اسناد برگشت فاكتور قروش داراي گردش  بوده و قطعي شده است ",
                                "  سريال پيش فاكتور شماره ", serial);
                   case 6:
                   case 8:
                       return m(" كد كالا در اسناد برگشت فاكتور خريد داراي گردش  بوده و قطعي شده است ",
                                " سريال پيش فاكتور شماره ", serial);
                   default:
                       return std::nullopt;
               }
           });
    single("amval_sanad", "label", QString(),
           usage::labelled_trimmed(
               QStringLiteral(" كد كالا در  اسناد اموال و دارايي ثابت داراي گردش  بوده و قطعي شده است "),
               QStringLiteral(" پلاک شماره "), QStringLiteral("label")));
    // The extra condition limits the row to the three kinds that have a message. These messages
    // carry no document number, so no_sanad is selected only to choose among them.
    single("bojeh_stock", "no_sanad", QStringLiteral(" AND %1 IN (1, 2, 3)").arg(d.quote(QStringLiteral("no_sanad"))),
           [](const db::row_set& r) -> std::optional<QString> {
               switch (usage::value_text(r, QStringLiteral("no_sanad")).toInt()) {
                   case 1:
                       return QStringLiteral(" كد كالا در اسناد پيش بيني مصرف داراي گردش  بوده و قطعي شده است ");
                   case 2:
                       return QStringLiteral(" كد كالا در اسناد پيش بيني خريد داراي گردش  بوده و قطعي شده است ");
                   case 3:
                       return QStringLiteral(" كد كالا در اسناد پيش بيني فروش داراي گردش  بوده و قطعي شده است ");
                   default:
                       return std::nullopt;
               }
           });
    // The join still runs on serial, but the message shows the header's number column.
    joined("gharar_sanad", "gharar_sanad_part", "final", "number", nullptr,
           usage::labelled(QStringLiteral(" كد كالا در اسناد قراردادها داراي گردش بوده و قطعي شده است "),
                           QStringLiteral("  شماره قرارداد "), QStringLiteral("number")));
    // Shared by the two lookups that follow: the first finds the item on the production sheet
    // itself, the second among the sheet's lines in tolid_generate_mavad. Both show the sheet's
    // tolid value.
    const QString production = QStringLiteral(" كد كالا در برگه هاي توليد داراي گردش ميباشد و قطعي شده است ");
    single("tolid_generate", "tolid", QString(),
           usage::labelled(production, QStringLiteral(" شماره برگه توليد "), QStringLiteral("tolid")));
    joined("tolid_generate", "tolid_generate_mavad", nullptr, "tolid", nullptr,
           usage::labelled(production, QStringLiteral(" شماره برگه توليد "), QStringLiteral("tolid")));
    return l;
}

}  // namespace masterdata
