/*
 * Carries out the larger jobs started from the sales settings screen: recalculating sale prices,
 * item points and credit approvals, deleting approvals, and writing an empty import workbook. The
 * jobs that change data require the `MENU_SALE_SETUP` right before anything else. Points and
 * approvals are each changed inside one transaction that is committed at the very end, and both
 * approval jobs write their audit row into it. Bad input ends a job with an exception, apart from
 * an unusable credit method, which is returned as a text. The workbook function uses no database,
 * only a folder.
 */
#include "masterdata/base_data/sale_setup_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include "library/credit_queries.h"
#include "library/refusal.h"
#include "masterdata/base_data/kharid_setup_tools.h"
#include "masterdata/base_data/sale_settings.h"
#include "masterdata/master_audit.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/io/xlsx_writer.h"

namespace masterdata::base_data {

namespace {
// Quotes a table or column name for SQL put together with `arg`; `db::named` takes its names in
// braces instead.
constexpr auto q = &db::quoted;
}  // namespace

void recalculate_sale_prices(const master_context& ctx) {
    ctx.rights.require(QStringLiteral("MENU_SALE_SETUP"));
    recalculate_item_prices(ctx.c(), ctx.company, 1, QStringLiteral("max_sale"), QStringLiteral("last_sale"), true);
}

void recalculate_points(const master_context& ctx) {
    ctx.rights.require(QStringLiteral("MENU_SALE_SETUP"));
    db::connection& c = ctx.c();
    const int company = ctx.company;
    // The attribute values are texts; they are read here and turned into numbers the same way
    // on every back-end.
    const db::row_set attrs = c.query(
        db::named(c, u"SELECT {part}, {description} FROM {stock_part_shakhes} WHERE {company} = ? AND {shakhes} = ?"),
        {company, QStringLiteral("امتياز")});
    // The values are checked before the transaction opens, so a bad one stops the job with the old
    // points still in place. An empty text counts as 0, "12" as 12, and "1.5" is refused as no
    // whole number. Parts are trimmed first, so "A1" and "A1 " are one part, and the second is
    // refused even with an equal value.
    QHash<QString, qint64> points;
    for (int i = 0; i < attrs.record_count(); ++i) {
        const QString part = attrs.value_at(i, 0).toString().trimmed();
        const QString text = attrs.value_at(i, 1).toString().trimmed();
        bool ok = true;
        const qint64 value = text.isEmpty() ? 0 : text.toLongLong(&ok);
        if (!ok || points.contains(part))
            throw db::db_error(
                QStringLiteral("امتياز کالاي %1 عدد صحيح يکتا نيست ..... محاسبه امکان پذير نيست").arg(part));
        points.insert(part, value);
    }
    db::transaction tx(c);
    // Lines go to 0 first, so one whose part has no value any more does not keep old points. This
    // is also why the loop below can skip parts worth 0.
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %3 = ? AND %4 = 1")
               .arg(q(c, "sale_book_radif"), q(c, "amtiyaz"), q(c, "company"), q(c, "no_sanad")),
           {company});
    // TRIM matches the trimmed keys of `points`; a part stored with padding would otherwise be
    // missed.
    const QString update = db::named(
        c, u"UPDATE {sale_book_radif} SET {amtiyaz} = ? WHERE {company} = ? AND {no_sanad} = 1 AND TRIM({part}) = ?");
    for (auto it = points.constBegin(); it != points.constEnd(); ++it)
        if (it.value() != 0) c.exec(update, {it.value(), company, it.key()});
    tx.commit();
}

QString recalculate_credit_approvals(const master_context& ctx) {
    ctx.rights.require(QStringLiteral("MENU_SALE_SETUP"));
    db::connection& c = ctx.c();
    const int method = int(sale_settings_store::load(c, ctx.company).control_atabar);
    // Method 1 tests the customer's credit, 2 the seller's, 3 both. Another value ends the job
    // before anything is changed and gives the caller the text to show; an empty result means
    // success.
    if (method < 1 || method > 3)
        return QStringLiteral(
            " در فرم تنظيمات سيستم فروش نحوه محاسبه اعتبار مشخص نشده است \r\r محاسبه امکان پذير نيست ");
    const bool agents = method == 2;
    // Invoices, and pro-formas not yet turned into an invoice.
    const QString open_documents =
        QStringLiteral("(%1 = 1 OR (%1 = 3 AND TRIM(COALESCE(%2, '')) = ''))").arg(q(c, "no_sanad"), q(c, "factor"));
    db::transaction tx(c);
    // Withdraws the mark only from documents of the kinds the walk below can approve again, so a
    // pro-forma that already has an invoice keeps its own. The credit holder columns are left
    // alone, since they help decide which walk finds a document.
    c.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %3 = ? AND %4")
               .arg(q(c, "sale_book"), q(c, "tayid"), q(c, "company"), open_documents),
           {ctx.company});
    // A person counts as a seller when `sale_visitor` has a row for them with `no_sanad` 1. Method
    // 2 walks the sellers; methods 1 and 3 put NOT in front and walk everyone else.
    const QString visitor = db::named(c,
                                      u"EXISTS (SELECT 1 FROM {sale_visitor} v WHERE v.{person} = p.{serial} AND "
                                      u"v.{company} = p.{company} AND v.{no_sanad} = 1)");
    // Persons whose `atabar` is null or 0 are left out, so no document is approved on their
    // account.
    const db::row_set holders = c.query(
        QStringLiteral("SELECT p.%1, p.%2 FROM %3 p WHERE p.%4 = ? AND COALESCE(p.%5, 0) <> 0 AND %6%7 ORDER BY p.%1")
            .arg(q(c, "serial"), q(c, "atabar_date"), q(c, "file_person"), q(c, "company"), q(c, "atabar"),
                 agents ? QString() : QStringLiteral("NOT "), visitor),
        {ctx.company});
    const char* holder_column = agents ? "person_sale_atabar" : "person_atabar";
    const char* person_column = agents ? "person_sale" : "person";
    for (int h = 0; h < holders.record_count(); ++h) {
        const QString holder = holders.value_at(h, 0).toString().trimmed();
        const QString since = holders.value_at(h, 1).toString();
        // A document belongs to this walk if it names the holder in the credit column or has them
        // as its customer (method 2: seller), from the holder's `atabar_date` on. The order
        // decides who gets the credit: invoices (1) come before pro-formas (3), then lower serials
        // first.
        const db::row_set docs =
            c.query(db::named(c,
                              u"SELECT {no_sanad}, {serial}, {sum_amount_f}, {by_pass_amount_f}, {person_sale_atabar}, "
                              u"{person_sale} FROM {sale_book} WHERE {company} = ? AND %1 AND (TRIM(%2) = ? OR "
                              u"TRIM(%3) = ?) AND {date} >= ? "
                              u"ORDER BY {no_sanad}, {serial}")
                        .arg(open_documents, q(c, holder_column), q(c, person_column)),
                    {ctx.company, holder, holder, since});
        for (int d = 0; d < docs.record_count(); ++d) {
            const core::money total = core::money::from_db(docs.value_at(d, 2)).value_or(core::money());
            // With a total of 1000 and a `by_pass_amount_f` of 300, owed is 700: method 1 needs
            // 1000 of remaining credit, method 2 needs 700, and method 3 needs 700 from customer
            // and seller alike.
            const core::money owed = total - core::money::from_db(docs.value_at(d, 3)).value_or(core::money());
            bool fits = false;
            // The remaining credit is asked anew for each document, after the approval of the one
            // before it has been written.
            if (method == 1) {
                fits = customer_credit_remaining(c, ctx.company, holder) >= total;
            } else if (method == 2) {
                fits = customer_credit_remaining_by_seller(c, ctx.company, holder) >= owed;
            } else {
                // The seller named for the credit goes first, the document's own seller stands in
                // when none is named. The update below records the same choice.
                QString agent = docs.value_at(d, 4).toString().trimmed();
                if (agent.isEmpty()) agent = docs.value_at(d, 5).toString().trimmed();
                fits = customer_credit_remaining(c, ctx.company, holder) >= owed &&
                       customer_credit_remaining_by_seller(c, ctx.company, agent) >= owed;
            }
            // Later documents are not tried even if they are small enough: with 500 left and
            // documents of 700 and then 200, this walk approves neither.
            if (!fits) break;  // the first document that does not fit ends this holder's walk
            // An approval also records whose credit was used, but only in a blank column, so a
            // holder entered earlier is kept. Method 1 fills `person_atabar`, method 2
            // `person_sale_atabar`, and method 3 both.
            QString fill = method == 2 ? QStringLiteral("%1 = CASE WHEN TRIM(%1) = '' THEN %2 ELSE %1 END")
                                             .arg(q(c, "person_sale_atabar"), q(c, "person_sale"))
                                       : QStringLiteral("%1 = CASE WHEN TRIM(%1) = '' THEN %2 ELSE %1 END")
                                             .arg(q(c, "person_atabar"), q(c, "person"));
            if (method == 3)
                fill += QStringLiteral(", %1 = CASE WHEN TRIM(%1) = '' THEN %2 ELSE %1 END")
                            .arg(q(c, "person_sale_atabar"), q(c, "person_sale"));
            // `fill` goes in after `db::named` has run, as its names are already quoted.
            c.exec(
                db::named(
                    c,
                    u"UPDATE {sale_book} SET {tayid} = 1, %1 WHERE {company} = ? AND {serial} = ? AND {no_sanad} = ?")
                    .arg(fill),
                {ctx.company, docs.value_at(d, 1), docs.value_at(d, 0)});
        }
    }
    write_audit_row(c, QStringLiteral("sale_carbar_control"), ctx, amal::update,
                    QStringLiteral(" محاسبه مجدد اعتبارات در تنظيمات فروش "));
    tx.commit();
    return {};
}

void delete_credit_approvals(const master_context& ctx) {
    ctx.rights.require(QStringLiteral("MENU_SALE_SETUP"));
    db::connection& c = ctx.c();
    db::transaction tx(c);
    // Reaches further than the reset in the recalculation: pro-formas that already have an invoice
    // are included, and the credit holders are blanked, so a later recalculation starts from each
    // document's own customer and seller.
    c.exec(db::named(c,
                     u"UPDATE {sale_book} SET {tayid} = 0, {person_atabar} = '', {person_sale_atabar} = '' WHERE "
                     u"{company} = ? AND {no_sanad} IN (1, 3)"),
           {ctx.company});
    write_audit_row(c, QStringLiteral("sale_carbar_control"), ctx, amal::remove,
                    QStringLiteral(" حذف کليه اعتبارات تاييد شده در تنظيمات فروش "));
    tx.commit();
}

QString write_sale_import_workbook(const QString& folder) {
    // Header, and for a text column the most characters it takes (0: a whole-number column, with
    // its largest value).
    struct column {
        QString header;
        int text_length;
        double largest;
    };
    constexpr double amounts = 999999999999.0;
    // An entry's position is its column in the sheet. A text length above 0 makes it a text
    // column, and its largest value is then not looked at.
    static const std::vector<column> columns{{QStringLiteral("رديف"), 5, 0},
                                             {QStringLiteral("ش فاکتور"), 10, 0},
                                             {QStringLiteral("تاريخ"), 10, 0},
                                             {QStringLiteral("کد خريدار "), 10, 0},
                                             {QStringLiteral("نام خريدار"), 50, 0},
                                             {QStringLiteral("کد ملي/شناسه ملي"), 15, 0},
                                             {QStringLiteral("کد اقتصادي"), 15, 0},
                                             {QStringLiteral("کد پستي"), 10, 0},
                                             {QStringLiteral("نوع خريدار"), 20, 0},
                                             {QStringLiteral("کد کالا"), 20, 0},
                                             {QStringLiteral("نام کالا"), 100, 0},
                                             {QStringLiteral("شناسه کالا"), 20, 0},
                                             {QStringLiteral("واحد کالا"), 20, 0},
                                             {QStringLiteral("کد واحد"), 10, 0},
                                             {QStringLiteral("درصد ارزش افزوده"), 0, 99},
                                             {QStringLiteral("تعداد"), 0, amounts},
                                             {QStringLiteral("في"), 0, amounts},
                                             {QStringLiteral("مبلغ"), 0, amounts},
                                             {QStringLiteral("تخفيف"), 0, amounts},
                                             {QStringLiteral("مبلغ نهايي"), 0, amounts},
                                             {QStringLiteral("توضيحات کالا"), 100, 0},
                                             {QStringLiteral("کد بازارياب"), 9, 0},
                                             {QStringLiteral("صورت وضعيت"), 20, 0},
                                             {QStringLiteral("تشخيص حساب"), 20, 0},
                                             {QStringLiteral("موضوع فاکتور"), 20, 0}};
    // A name no file of the folder bears: a file the user keeps there is never written over.
    QString path;
    // The empty path forces the first round. The first 1000 rounds draw a number from 0 to 999,
    // which may repeat; after that the round counter itself is used (1000, 1001 and so on), so the
    // search also gets past a folder where all the drawn names are taken.
    for (int tried = 0; path.isEmpty() || QFileInfo::exists(path); ++tried) {
        const int number = tried < 1000 ? int(QRandomGenerator::global()->bounded(1000)) : tried;
        path = QDir(folder).filePath(QStringLiteral("Velmor_Zavlin%1.xlsx").arg(number));
    }
    io::xlsx_writer book(path);
    for (int col = 0; col < int(columns.size()); ++col) {
        const column& c = columns[size_t(col)];
        const bool text = c.text_length > 0;
        book.write_text(0, col, c.header, text);
        if (text) {
            // Text format keeps a code such as 0012 as typed; a spreadsheet would otherwise turn
            // it into 12.
            book.set_columns_text_format(col, col);
            // The rule starts in row 1, under the header, and its bound is exclusive: a length of
            // 10 is passed as 11, so ten characters still fit.
            book.add_length_below_validation(col, 1, c.text_length + 1);
        } else {
            // Accepts 0 up to the column's largest value, for example 0 to 99 in the percentage
            // column.
            book.add_whole_number_validation(col, 1, 0, c.largest);
        }
    }
    // A workbook that cannot be written into the chosen folder is the failed copy: its notice.
    if (!book.save()) throw refusal(QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد "));
    return path;
}

}  // namespace masterdata::base_data
