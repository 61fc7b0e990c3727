/*
 * Builds the ordered list of questions that decide whether an item is still in use, one entry for
 * each place that can refer to it. An entry pairs a query for a single row with a function that
 * turns the row found into the message for the user. Simple tables go through two local helpers,
 * while documents that need a join or a choice by kind bring their own SQL or message function.
 * stock_part_store::chk_exist hands the list to find_first_use, so the position of an entry
 * decides which use is reported first.
 */
#include "masterdata/stock_part_store.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

// The tables that still use an item, in the order the usage check asks them.
namespace masterdata {

namespace {

// Reads a column of the found row as text, so that kinds can be compared as strings.
QString by_kind(const db::row_set& r, const QString& column) {
    return usage::value_text(r, column);
}

}  // namespace

// The SQL is quoted and limited for the backend of the given connection, so a list belongs to that
// kind of database. The message functions run after this function has returned; those written out
// here capture nothing and spell their column names again, because a reference to a local would no
// longer be valid by then.
std::vector<usage_lookup> stock_part_usage_lookups(db::connection& c) {
    using namespace usage;
    const auto& d = c.sql();
    // The column that holds the item code in most of the tables; entries that search two columns
    // give their own list.
    const QStringList part{QStringLiteral("part")};
    const QString serial = QStringLiteral("serial");
    std::vector<usage_lookup> l;
    // For tables where the message is a fixed sentence. The column is only what the query reads
    // from the row found; its value does not appear in the text.
    auto add = [&](const char* table, const QString& column, const QString& message) {
        l.push_back(simple(c, QString::fromLatin1(table), {column}, part, usage::text(message)));
    };
    // For tables where the user should also learn which document it is: the value of the column
    // read is shown behind the label, so the column must be the one the label speaks of.
    auto add_labelled = [&](const char* table, const QString& column, const QString& message, const QString& label) {
        l.push_back(simple(c, QString::fromLatin1(table), {column}, part, labelled(message, label, column)));
    };
    const QString request_no = QStringLiteral(" شماره درخواست ");
    const QString item_code = QStringLiteral(" كد كالا ");

    // Price and production documents come first, each with a fixed sentence. The two boresh tables
    // share one sentence, so the message does not tell which of them held the code.
    add("sale_porsant_radif", serial, QStringLiteral(" كد كالا در اسناد روش محاسبه پورسانت داراي گردش ميباشد "));
    add("sale_takhfif", serial, QStringLiteral(" كد كالا در اسناد اعلاميه تخفيف محصولات داراي گردش ميباشد "));
    add("sale_price", serial, QStringLiteral(" كد كالا در اسناد اعلاميه فروش محصولات داراي گردش ميباشد "));
    add("tolid_cloth_oto", serial, QStringLiteral(" كد كالا در اسناد اتوكاري داراي گردش ميباشد "));
    add("tolid_cloth_nakh", serial, QStringLiteral(" كد كالا در اسناد نخ زني داراي گردش ميباشد "));
    add("tolid_cloth_malzom", serial, QStringLiteral(" كد كالا در اسناد ملزومات داراي گردش ميباشد "));
    add("tolid_cloth_dokht_riz", serial, QStringLiteral(" كد كالا در اسناد ريز دوخت داراي گردش ميباشد "));
    add("tolid_cloth_dokht", serial, QStringLiteral(" كد كالا در اسناد دوخت داراي گردش ميباشد "));
    add("tolid_cloth_boresh_cloth", serial, QStringLiteral(" كد كالا در اسناد برشكاري داراي گردش ميباشد "));
    add("tolid_cloth_boresh", serial, QStringLiteral(" كد كالا در اسناد برشكاري داراي گردش ميباشد "));
    // From here on the messages name the document; both request tables use the same label for
    // their serial.
    add_labelled("stock_request_radif", serial,
                 QStringLiteral(" كد كالا در اسناد درخواست كالا در انبارداري داراي گردش ميباشد "), request_no);
    add_labelled("sale_request_radif", serial,
                 QStringLiteral(" كد كالا در اسناد درخواست خريد مشتري در فروش داراي گردش ميباشد "), request_no);
    // The label is already the end of the sentence here, so the serial is joined on with appended
    // instead of being passed with a separate label.
    l.push_back(simple(
        c, QStringLiteral("kharid_request_radif"), {serial}, part,
        appended(QStringLiteral(" كد كالا در اسناد درخواست خريد كالا داراي گردش ميباشد ... شماره درخواست "), serial)));
    // 14: warehouse document lines, by kind.
    l.push_back(simple(c, QStringLiteral("stock_book_radif"), {serial, QStringLiteral("no_sanad")}, part,
                       [](const db::row_set& r) -> std::optional<QString> {
                           // The kind picks the sentence: 1 and 2 have their own, and anything
                           // else, including an empty kind, gets the general one. A row with
                           // no_sanad 2 and serial 57 gives the sentence for kind 2, two carriage
                           // returns, and then the document label with 57.
                           const QString kind = by_kind(r, QStringLiteral("no_sanad"));
                           QString msg;
                           if (kind == QLatin1String("1"))
                               msg = QStringLiteral(" كد كالا در اسناد وارده انبار داراي گردش ميباشد ");
                           else if (kind == QLatin1String("2"))
                               msg = QStringLiteral(" كد كالا در اسناد صادره انبار داراي گردش ميباشد ");
                           else
                               msg = QStringLiteral(" كد كالا در اسناد انبار داراي گردش ميباشد ");
                           return msg + QStringLiteral("\r\r") + QStringLiteral(" سند شماره ") +
                                  usage::value_text(r, QStringLiteral("serial"));
                       }));
    // 15: trade document lines with their headers.
    {
        // Line and header are joined on serial and no_sanad together, since a serial alone does
        // not identify the document among the kinds. The quoted serial column is filled in by
        // arg() at each %1, after db::named has handled the names in braces.
        const QString sql = d.limit(db::named(d,
                                              u"SELECT b.{factor}, b.%1, r.{no_sanad} FROM {sale_book_radif} r JOIN "
                                              u"{sale_book} b ON b.%1 = r.%1 AND b.{no_sanad} = r.{no_sanad} "
                                              u"WHERE r.{company} = ? AND b.{company} = ? AND r.{part} = ?")
                                        .arg(d.quote(serial)),
                                    1);
        // Both tables of the join are listed with the query. The letters cck follow its question
        // marks: the company for the lines, the company for the header, then the item code.
        l.push_back(usage_lookup{
            {QStringLiteral("sale_book_radif"), QStringLiteral("sale_book")},
            sql,
            QStringLiteral("cck"),
            [](const db::row_set& r) -> std::optional<QString> {
                // Text that is not a number becomes 0 and so ends in the default branch.
                const int kind = usage::value_text(r, QStringLiteral("no_sanad")).toInt();
                const QString serial = usage::value_text(r, QStringLiteral("serial"));
                // Joins sentence, label and number in the same layout as the warehouse message
                // above. The texts are plain char literals here, so they have to be read as UTF-8
                // for the Persian to survive.
                auto m = [](const char* text, const char* label, const QString& value) {
                    return QString::fromUtf8(text) + QStringLiteral("\r\r") + QString::fromUtf8(label) + value;
                };
                switch (kind) {
                    // Kind 1 is the only one named by the factor column; the others show the
                    // serial. This is why the query reads both.
                    case 1:
                        return m(" كد كالا در اسناد فروش داراي گردش ميباشد ", " فاكتور فروش شماره ",
                                 usage::value_text(r, QStringLiteral("factor")));
                    case 2:
                        return m(" كد كالا در اسناد خريد داراي گردش ميباشد ", " سريال فاكتور خريد شماره ", serial);
                    case 3:
                        return m(" كد كالا در اسناد پيش فاكتور فروش داراي گردش ميباشد ", " پيش فاكتور شماره ", serial);
                    case 4:
                        return m(" كد كالا در اسناد پيش فاكتور خريد داراي گردش ميباشد ", " پيش فاكتور شماره ", serial);
                    // Two kinds share each of the return messages: 5 and 7 for one side, 6 and 8
                    // for the other. A line of kind 7 with serial 31 is reported just like one of
                    // kind 5, with 31 as its number.
                    case 5:
                    case 7:
                        return m(" كد كالا در اسناد مرجوعي فروش داراي گردش ميباشد ", " سريال شماره ", serial);
                    case 6:
                    case 8:
                        return m(" كد كالا در اسناد مرجوعي خريد داراي گردش ميباشد ", " سريال شماره ", serial);
                    default:
                        return m(" كد كالا در اسناد خريد و فروش داراي گردش ميباشد ", " سريال شماره ", serial);
                }
            }});
    }
    // These are the rows written by stock_part_store::create_mix, where the serial is the number
    // of the mix, so the label shows the mix that contains the item.
    add_labelled("stock_part_mix", serial, QStringLiteral(" كد كالا در تعريف مجموع كالا داراي گردش ميباشد "),
                 QStringLiteral(" كد مجموعه "));
    // The asset's label is named trimmed.
    l.push_back(simple(c, QStringLiteral("amval_sanad"), {QStringLiteral("label")}, part,
                       labelled_trimmed(QStringLiteral(" كد كالا در اسناد اموال و دارايي ثابت داراي گردش ميباشد "),
                                        QStringLiteral(" پلاک شماره "), QStringLiteral("label"))));
    // 18: budget forecasts; only kinds 1 to 3 are uses, so only they are looked for.
    {
        // The restriction has to be in the query because only one row is fetched: a row of another
        // kind could be that row and hide a real use behind it. Here ck stands for one company and
        // one item code.
        const QString sql =
            d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %1 IN (1, 2, 3)")
                        .arg(d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("bojeh_stock")),
                             d.quote(QStringLiteral("company")), d.quote(QStringLiteral("part"))),
                    1);
        l.push_back(usage_lookup{
            {QStringLiteral("bojeh_stock")},
            sql,
            QStringLiteral("ck"),
            [](const db::row_set& r) -> std::optional<QString> {
                switch (usage::value_text(r, QStringLiteral("no_sanad")).toInt()) {
                    case 1:
                        return QStringLiteral(
                            " كد كالا در اسناد پيش بيني مصرف در سيستم بودجه و برنامه ريزي داراي گردش ميباشد ");
                    case 2:
                        return QStringLiteral(
                            " كد كالا در اسناد پيش بيني خريد در سيستم بودجه و برنامه ريزي داراي گردش ميباشد ");
                    case 3:
                        return QStringLiteral(
                            " كد كالا در اسناد پيش بيني فروش در سيستم بودجه و برنامه ريزي داراي گردش ميباشد ");
                    // The query lets only kinds 1 to 3 through, so this branch just completes the
                    // switch; nullopt means that there is no message for the row.
                    default:
                        return std::nullopt;
                }
            }});
    }
    // 19: contract items with their contract.
    {
        // The contract is joined on serial alone, and the message shows the contract's own number
        // instead of that serial. The company is tested on both tables, hence cck again.
        const QString sql = d.limit(db::named(d,
                                              u"SELECT g.{number} FROM {gharar_sanad_part} p JOIN {gharar_sanad} g ON "
                                              u"g.%1 = p.%1 WHERE p.{company} = ? AND g.{company} = ? AND p.{part} = ?")
                                        .arg(d.quote(serial)),
                                    1);
        l.push_back(usage_lookup{{QStringLiteral("gharar_sanad_part"), QStringLiteral("gharar_sanad")},
                                 sql,
                                 QStringLiteral("cck"),
                                 labelled(QStringLiteral(" كد كالا در اسناد قراردادها داراي گردش ميباشد "),
                                          QStringLiteral(" شماره قرارداد "), QStringLiteral("number"))});
    }
    add_labelled("stock_to_stock_radif", serial,
                 QStringLiteral(" كد كالا در برگه هاي انبار به انبار داراي گردش ميباشد "),
                 QStringLiteral(" شماره برگه "));
    add_labelled("stock_movagat_radif", serial, QStringLiteral(" كد كالا در برگه هاي رسيد موقت داراي گردش ميباشد "),
                 QStringLiteral(" شماره سريال "));
    // From here on several entries read the part column itself, since the message needs no
    // document number or names the item code.
    add("stock_gardan", QStringLiteral("part"), QStringLiteral(" كد كالا در اسناد انبارگرداني داراي گردش ميباشد "));
    // The item is looked for in both columns, but the message shows the part column. If a row has
    // part 100 and part_mavad 200, a check of 200 reports 100, the item whose entry uses it.
    l.push_back(simple(c, QStringLiteral("sale_mavad"), {QStringLiteral("part")},
                       {QStringLiteral("part"), QStringLiteral("part_mavad")},
                       labelled(QStringLiteral(" كد كالا در اسناد سهمبري مواد از قيمت فروش داراي گردش ميباشد "),
                                item_code, QStringLiteral("part"))));
    // The sheet is named by its tolid column; the materials table that follows has a fixed
    // sentence without a number.
    add_labelled("tolid_generate", QStringLiteral("tolid"),
                 QStringLiteral(" كد كالا در برگه هاي توليد داراي گردش ميباشد "), QStringLiteral(" شماره برگه توليد "));
    add("tolid_generate_mavad", serial, QStringLiteral(" كد كالا در برگه هاي توليد داراي گردش ميباشد "));
    add_labelled("tolid_product", QStringLiteral("part"),
                 QStringLiteral(" كد كالا در برگه هاي تعريف محصول داراي گردش ميباشد "), item_code);
    add("tolid_product_mavad", QStringLiteral("part"),
        QStringLiteral(" كد كالا در برگه هاي تعريف محصول داراي گردش ميباشد "));
    // An item counts as used both when it lists similar items and when another item lists it. As
    // with sale_mavad, the code shown is that of the item owning the list.
    l.push_back(simple(c, QStringLiteral("stock_part_similar"), {QStringLiteral("part")},
                       {QStringLiteral("part"), QStringLiteral("part_similar")},
                       labelled(QStringLiteral(" كد كالا در اطلاعات كالاي مشابه داراي گردش ميباشد "), item_code,
                                QStringLiteral("part"))));
    // In this and the other labelled entries down to the end, the column searched is also the one
    // shown, so the message repeats the code being checked.
    add_labelled("tolid_program", QStringLiteral("part"),
                 QStringLiteral(" كد كالا در اطلاعات برنامه توليد داراي گردش ميباشد "), item_code);
    add_labelled("tolid_program_month", QStringLiteral("part"),
                 QStringLiteral(" كد كالا در اطلاعات برنامه توليد ماهيانه داراي گردش ميباشد "), item_code);
    add_labelled("tolid_product_kayf", QStringLiteral("part"),
                 QStringLiteral(" كد كالا در برگه هاي تعريف محصول كيفي داراي گردش ميباشد "), item_code);
    // The material tables of the product definitions have fixed sentences, so they do not say
    // which product uses the item.
    add("tolid_product_kayf_mavad", QStringLiteral("part"),
        QStringLiteral(" كد كالا در برگه هاي تعريف محصول كيفي داراي گردش ميباشد "));
    add("tolid_daily_shahin", QStringLiteral("part"),
        QStringLiteral(" كد كالا در برگه هاي اطلاعات روزانه توليد داراي گردش ميباشد "));
    add("tolid_product_period", QStringLiteral("part"),
        QStringLiteral(" كد كالا در برگه هاي زمان سنجي و مواد بري مراحل توليد داراي گردش ميباشد "));
    add_labelled("tolid_product_doreh", QStringLiteral("part"),
                 QStringLiteral(" كد كالا در برگه هاي تعريف محصول نيمه ساخته داراي گردش ميباشد "), item_code);
    add("tolid_product_mavad_doreh", QStringLiteral("part"),
        QStringLiteral(" كد كالا در برگه هاي تعريف محصول نيمه ساخته داراي گردش ميباشد "));
    // Last in order, so it is reported only when no earlier table has the item. A new entry placed
    // after it leaves the existing order of messages as it is.
    add("tolid_machine_radif", QStringLiteral("part"),
        QStringLiteral(" كد كالا در تعريف ماشينهاي توليد داراي گردش ميباشد "));
    return l;
}

}  // namespace masterdata
