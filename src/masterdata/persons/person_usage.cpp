/*
 * Builds the ordered list of lookups that find out whether a person code is in use. Each entry
 * joins a query with a verdict function that turns a found row into the text for the user. The
 * wording for the person kind is settled while the list is built, so the verdict functions carry
 * their finished texts with them. Nothing is queried here for the code itself, and the caller gets
 * the entries in the order they were added.
 */
#include <map>

#include "masterdata/persons/person_store.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"

// Where a person code may be in use, in the order the check asks. The natural-person screen
// shows its texts with their surrounding blanks and puts the value straight after the label;
// the legal-person screen trims them and puts one blank between label and value.
namespace masterdata::persons {

namespace {

using verdict_fn = std::function<std::optional<QString>(const db::row_set&)>;

// Holds the one difference between the two screens, so the lookups below can be written once. With
// the label " سريال " and the value 12, a natural person gives " سريال 12" and a legal person
// "سريال 12". Any kind other than natural takes the trimmed form, and trimming touches only the
// ends, so double blanks inside a text stay.
struct format {
    person_kind kind;
    QString msg(const QString& m) const { return kind == person_kind::natural ? m : m.trimmed(); }
    QString lbl(const QString& l) const { return kind == person_kind::natural ? l : l.trimmed() + QLatin1Char(' '); }
    verdict_fn labelled(const QString& m, const QString& l, const QString& col) const {
        return usage::labelled(msg(m), lbl(l), col);
    }
    verdict_fn plain(const QString& m) const { return usage::text(msg(m)); }
    // A message chosen by the row's `no_sanad`; a kind without a message is a use all the same.
    verdict_fn by_kind(const std::map<int, std::pair<QString, QString>>& texts, const QString& col) const {
        // The returned function outlives this object, which is a local of person_usage_lookups, so
        // it must hold a copy. Capturing this would leave it pointing at a destroyed object.
        const format f = *this;
        return [f, texts, col](const db::row_set& r) -> std::optional<QString> {
            // The kind is read from the found row, so a lookup using by_kind has to name no_sanad
            // among its selected columns, next to the column whose value is shown.
            const auto it = texts.find(int(r.integer(QStringLiteral("no_sanad"))));
            // A nagad_sanad row with no_sanad 9 ends here, since its texts stop at 8. The optional
            // is engaged although it carries no text, which keeps the result apart from nullopt.
            if (it == texts.end()) return QString();
            // The text is the message, two carriage returns, the label and then the value. A
            // stock_book row with no_sanad 2 and serial 15 gives a legal person the issue message,
            // the break and "سند شماره 15".
            return f.msg(it->second.first) + QStringLiteral("\r\r") + f.lbl(it->second.second) +
                   usage::value_text(r, col);
        };
    }
};

// Decodes the narrow literals as UTF-8, so the Persian texts come out right only while the
// compiler stores them in that encoding.
const QString S(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

// The connection is needed already while building, because the SQL text is made with its quoting
// and its form of row limit. A new lookup belongs at the place where its message should take
// precedence, since the position in the list is the order of the check.
std::vector<usage_lookup> person_usage_lookups(db::connection& c, person_kind kind) {
    const format f{kind};
    const QString serial = QStringLiteral("serial");
    const QString person = QStringLiteral("person");
    const QString sanad_no = S(" سند شماره ");
    const QString code_serial = S(" كد سريال ");
    std::vector<usage_lookup> l;
    // Shortens the entries that need no condition of their own. The columns in cols have to
    // include those the verdict reads from the row, and keys are the columns that may hold the
    // person code.
    const auto simple = [&](const QString& table, QStringList cols, QStringList keys, verdict_fn v) {
        l.push_back(usage::simple(c, table, cols, keys, std::move(v)));
    };
    simple(QStringLiteral("sale_masir"), {serial}, {QStringLiteral("person_sale")},
           f.labelled(S(" كد شخص در اسناد تعريف مسير بازاريابي فروش محصولات در سيستم فروش داراي گردش ميباشد "),
                      S(" سريال "), serial));
    // sale_book is looked up twice. This entry covers the four numbered person columns with one
    // message for whatever kind of document is found, and the later one covers the column person
    // with a message for each kind.
    simple(QStringLiteral("sale_book"), {serial},
           {QStringLiteral("person_sale2"), QStringLiteral("person_sale3"), QStringLiteral("person_sale4"),
            QStringLiteral("person_sale5")},
           f.labelled(S(" كد شخص در اسناد فروش داراي گردش ميباشد "), S(" سريال "), serial));
    simple(QStringLiteral("sale_porsant"), {serial}, {person},
           f.labelled(S(" كد شخص در اسناد اعلاميه پورسانت فروش محصولات در سيستم فروش داراي گردش ميباشد "), S(" سريال "),
                      serial));
    simple(QStringLiteral("sale_takhfif"), {serial}, {person, QStringLiteral("person_sale")},
           f.labelled(S(" كد شخص در اسناد اعلاميه تخفيفات فروش محصولات در سيستم فروش داراي گردش ميباشد "), S(" سريال "),
                      serial));
    simple(
        QStringLiteral("sale_price"), {serial}, {person, QStringLiteral("person_sale")},
        f.labelled(S(" كد شخص در اسناد اعلاميه فروش محصولات در سيستم فروش داراي گردش ميباشد "), S(" سريال "), serial));
    {
        // Written by hand because of the fixed condition on level_hasab, for which the simple form
        // has no parameter. The placeholders take the company first and the person second, and one
        // row is enough to prove a use.
        const auto& d = c.sql();
        const QString sql = d.limit(db::named(c,
                                              u"SELECT {number} FROM {hasab_hasab} WHERE {company} = ? AND "
                                              "{level_hasab} = 5 AND {person} = ?"),
                                    1);
        l.push_back({{QStringLiteral("hasab_hasab")},
                     sql,
                     QStringLiteral("ck"),
                     f.labelled(S(" كد شخص در حسابهاي تفصيلي داراي گردش ميباشد "), S(" كد حساب تفصيلي "),
                                QStringLiteral("number"))});
    }
    // Eight kinds share one label and differ only in the message. A row with no_sanad 3 and serial
    // 120 gives the text for a received cheque, followed by the label and 120.
    simple(QStringLiteral("nagad_sanad"), {serial, QStringLiteral("no_sanad")}, {person},
           f.by_kind({{1, {S(" كد شخص در اسناد نقدينگي .. دريافت نقدي  داراي گردش ميباشد "), sanad_no}},
                      {2, {S(" كد شخص در اسناد نقدينگي .. پرداخت نقدي  داراي گردش ميباشد "), sanad_no}},
                      {3, {S(" كد شخص در اسناد نقدينگي .. دريافت چک  داراي گردش ميباشد "), sanad_no}},
                      {4, {S(" كد شخص در اسناد نقدينگي .. پرداخت چک داراي گردش ميباشد "), sanad_no}},
                      {5, {S(" كد شخص در اسناد نقدينگي .. دريافت تسهيلات اقساطي داراي گردش ميباشد "), sanad_no}},
                      {6, {S(" كد شخص در اسناد نقدينگي .. پرداخت تسهيلات اقساطي داراي گردش ميباشد "), sanad_no}},
                      {7, {S(" كد شخص در اسناد نقدينگي .. دريافت اسناد بهادار داراي گردش ميباشد "), sanad_no}},
                      {8, {S(" كد شخص در اسناد نقدينگي .. پرداخت اسناد بهادار داراي گردش ميباشد "), sanad_no}}},
                     serial));
    simple(QStringLiteral("stock_book"), {serial, QStringLiteral("no_sanad")}, {person},
           f.by_kind({{1, {S(" كد شخص در اسناد وارده انبار داراي گردش ميباشد "), sanad_no}},
                      {2, {S(" كد شخص در اسناد صادره انبار داراي گردش ميباشد "), sanad_no}}},
                     serial));
    simple(QStringLiteral("stock_to_stock"), {serial}, {person},
           f.labelled(S(" كد شخص در اسناد انبار به انبار داراي گردش ميباشد "), sanad_no, serial));
    simple(QStringLiteral("stock_movagat"), {serial}, {person},
           f.labelled(S(" كد شخص در اسناد رسيد موقت انبار داراي گردش ميباشد "), sanad_no, serial));
    {
        // These six texts serve both person kinds. The map is not const because a natural person
        // adds two more before by_kind takes its own copy.
        std::map<int, std::pair<QString, QString>> k{
            {1, {S(" كد شخص در اسناد فروش داراي گردش ميباشد "), S(" سريال فروش شماره ")}},
            {2, {S(" كد شخص در اسناد خريد داراي گردش ميباشد "), S(" سريال خريد شماره ")}},
            {3, {S(" كد شخص در اسناد پيش فاكتور  فروش داراي گردش ميباشد "), S(" سريال شماره ")}},
            {4, {S(" كد شخص در اسناد پيش فاكتور  خريد داراي گردش ميباشد "), S(" سريال شماره ")}},
            {5, {S(" كد شخص در اسناد فاكتورهاي برگشتي سال قبل سيستم فروش داراي گردش ميباشد "), S(" سريال شماره ")}},
            {6, {S(" كد شخص در اسناد  فاكتورهاي برگشتي سال قبل سيستم خريد داراي گردش ميباشد "), S(" سريال شماره ")}}};
        // For a legal person the kinds 7 and 8 stay out of the map, so such a row still counts as
        // a use but brings no text of its own.
        if (kind == person_kind::natural) {
            k[7] = {S(" كد شخص در اسناد  فاكتورهاي برگشتي فروش داراي گردش ميباشد "), S(" سريال شماره ")};
            k[8] = {S(" كد شخص در اسناد  فاكتورهاي برگشتي خريد داراي گردش ميباشد "), S(" سريال شماره ")};
        }
        simple(QStringLiteral("sale_book"), {serial, QStringLiteral("no_sanad")}, {person}, f.by_kind(k, serial));
    }
    const QString daftar = S(" رديف دفتر شماره ");
    // A letter can hold the person in either of two columns, so both are keys. The value shown is
    // daftar_num, which is therefore selected in place of a serial.
    simple(QStringLiteral("dabir_sanad"), {QStringLiteral("daftar_num"), QStringLiteral("no_sanad")},
           {QStringLiteral("gir"), QStringLiteral("faras")},
           f.by_kind({{1, {S(" كد شخص در اسناد دبيرخانه .. نامه هاي وارده داراي گردش ميباشد "), daftar}},
                      {2, {S(" كد شخص در اسناد دبيرخانه .. نامه هاي صادره  داراي گردش ميباشد "), daftar}},
                      {3, {S(" كد شخص در اسناد دبيرخانه .. نامه هاي داخلي داراي گردش ميباشد "), daftar}}},
                     QStringLiteral("daftar_num")));
    {
        // The message and label are formatted here and captured as plain strings, so the verdict
        // needs no format object. It has its own function because it shows two values, the date
        // and the time joined by " - ", where labelled and by_kind add just one.
        const QString m = f.msg(S(" كد شخص در اطلاعات روزانه منشي داراي گردش ميباشد "));
        const QString lab = f.lbl(S(" تاريخ و ساعت "));
        simple(QStringLiteral("monshi_rozaneh"), {QStringLiteral("date"), QStringLiteral("time")}, {person},
               [m, lab](const db::row_set& r) -> std::optional<QString> {
                   return m + QStringLiteral("\r\r") + lab + usage::value_text(r, QStringLiteral("date")) +
                          QStringLiteral(" - ") + usage::value_text(r, QStringLiteral("time"));
               });
    }
    simple(QStringLiteral("file_collection"), {serial}, {person},
           f.labelled(S(" كد شخص در مجموع اشخاص داراي گردش ميباشد "), S(" كد مجموعه "), serial));
    // This table and the other plain lists have no document number to show, so the person column
    // itself is selected merely to see whether a row exists.
    simple(QStringLiteral("kharid_request_person"), {person}, {person},
           f.plain(S(" كد شخص در ليست نمايندگان خريد کالا  داراي گردش ميباشد ")));
    simple(QStringLiteral("sale_visitor"), {person}, {person},
           f.plain(S(" كد شخص در ليست ويزيتورهاي فروش کالا  داراي گردش ميباشد ")));
    simple(QStringLiteral("sale_request"), {serial}, {person},
           f.labelled(S(" كد شخص در اسناد درخواست خريد مشتري داراي گردش ميباشد "), code_serial, serial));
    simple(QStringLiteral("sale_pas_barg"), {serial}, {person},
           f.labelled(S(" كد شخص در اسناد برگه خدمات داراي گردش ميباشد "), code_serial, serial));
    simple(QStringLiteral("sale_pas_doreh"), {serial}, {person},
           f.labelled(S(" كد شخص در اسناد خدمات دوره اي داراي گردش ميباشد "), code_serial, serial));
    simple(QStringLiteral("sale_pas_request"), {serial}, {person},
           f.labelled(S(" كد شخص در اسناد درخواست خدمات داراي گردش ميباشد "), code_serial, serial));
    simple(QStringLiteral("sale_agent"), {person}, {person},
           f.plain(S(" كد شخص در ليست نماينده هاي فروش کالا  داراي گردش ميباشد ")));
    // Two entries for the same table, so that each value of no_person gets its own message: 1 the
    // commercial correspondents, 2 the internal ones. The number is put into the SQL text from
    // this fixed list, while company and person stay placeholders.
    for (int np : {1, 2}) {
        const auto& d = c.sql();
        const QString sql = d.limit(db::named(c,
                                              u"SELECT {person} FROM {dabir_person} WHERE {company} = ? AND "
                                              "{no_person} = %1 AND {person} = ?")
                                        .arg(np),
                                    1);
        l.push_back({{QStringLiteral("dabir_person")},
                     sql,
                     QStringLiteral("ck"),
                     f.plain(np == 1 ? S(" كد شخص در ليست طرف مکاتبات تجاري در دبيرخانه  داراي گردش ميباشد ")
                                     : S(" كد شخص در ليست طرف مکاتبات داخلي در دبيرخانه  داراي گردش ميباشد "))});
    }
    // Contracts are identified by number, so that column is both selected and shown where most
    // entries use serial.
    simple(QStringLiteral("gharar_sanad"), {QStringLiteral("number")}, {person},
           f.labelled(S(" كد شخص در اسناد قراردادها  داراي گردش ميباشد "), S(" شماره قرارداد "),
                      QStringLiteral("number")));
    simple(QStringLiteral("tolid_program"), {serial}, {person},
           f.labelled(S(" كد شخص در اسناد برنامه توليد داراي گردش ميباشد "), S(" شماره برنامه "), serial));
    return l;
}

}  // namespace masterdata::persons
