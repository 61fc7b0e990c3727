/*
 * Changes the code or the name of one person of a company and carries a new code into the tables
 * that refer to it. A request works in one of two modes, chosen by `code_mode`: check refuses
 * empty or taken values for that mode, chk_exist looks for documents that already use a code, and
 * apply writes the change in one transaction with its audit row. apply calls neither of the other
 * two, so a caller that needs their answers has to ask for them first. Codes are matched as exact
 * text in most places, but as numbers in the `sanad` columns.
 */
#include "masterdata/persons/person_rename_store.h"

#include <QRegularExpression>
#include <map>

#include "library/key_filter_rules.h"
#include "masterdata/master_audit.h"
#include "masterdata/persons/person_rules.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace masterdata::persons {

namespace {

// Columns that hold a person code as text, in the order they are rewritten.
struct code_column {
    const char* table;
    const char* column;
};
// The work list of apply in code mode. A table with several code columns has one entry for each,
// and each entry becomes its own UPDATE. The `file_person_member` entry has a second role:
// reaching it in the loop also moves the person's pictures and attached files, so it must stay in
// the list. A new table that stores person codes as text needs an entry here, or its rows keep the
// old code after a change.
const std::vector<code_column>& text_code_columns() {
    static const std::vector<code_column> cols = {
        {"sale_price", "person"},
        {"sale_price", "person_sale"},
        {"sale_takhfif", "person"},
        {"sale_takhfif", "person_sale"},
        {"sale_porsant", "person"},
        {"sale_porsant2", "person"},
        {"sale_book", "person_sale2"},
        {"sale_book", "person_sale3"},
        {"sale_book", "person_sale4"},
        {"sale_book", "person_sale5"},
        {"sale_book", "person_atabar"},
        {"sale_book", "person_sale_atabar"},
        {"sale_masir", "person_sale"},
        {"sale_request", "person"},
        {"sale_request", "person_sale"},
        {"sale_pas_request", "person"},
        {"sale_pas_request", "person_ok"},
        {"sale_pas_doreh", "person"},
        {"sale_pas_barg", "person"},
        {"sale_control_atabar", "person"},
        {"sale_control_atabar", "person_sale"},
        {"sale_control_bazar", "person"},
        {"sale_visitor", "person"},
        {"sale_agent", "person"},
        {"sale_book", "person"},
        {"sale_book", "person_sale"},
        {"hasab_hasab", "person"},
        {"hasab_saham", "person"},
        {"telephone", "person"},
        {"nagad_sanad", "person"},
        {"nagad_sanad_radif", "person"},
        {"nagad_tankhah", "person"},
        {"nagad_sanad", "person_trans"},
        {"nagad_sorat", "person"},
        {"dabir_sanad", "faras"},
        {"dabir_sanad", "gir"},
        {"dabir_person", "person"},
        {"monshi_rozaneh", "person"},
        {"file_collection", "person"},
        {"file_person", "serial"},
        {"file_person", "person_sale"},
        {"file_shakhes", "person"},
        {"file_person_tel", "serial"},
        {"file_person_part", "serial"},
        {"file_person_member", "serial"},
        // pictures of the person itself follow here (numeric key), see apply()
        {"stock_request_person", "person"},
        {"stock_request", "person"},
        {"stock_request", "person_ok"},
        {"stock_book", "person"},
        {"stock_movagat", "person"},
        {"stock_to_stock", "person"},
        {"stock_to_stock", "person_d"},
        {"kharid_request_person", "person"},
        {"kharid_request", "person"},
        {"kharid_request", "person_ok"},
        {"gharar_sanad", "person"},
        {"pictures", "person"},
        {"tolid_program", "person"},
        {"tolid_cloth_boresh_person", "person"},
        {"tolid_cloth_boreshcar", "person"},
        {"tolid_cloth_box", "person"},
        {"tolid_cloth_color", "person"},
        {"tolid_cloth_dokht", "person"},
        {"tolid_cloth_malzom", "person"},
        {"tolid_cloth_menus", "person"},
        {"tolid_cloth_nakh", "person"},
        {"tolid_cloth_oto", "person"},
        {"tolid_cloth_person", "person"},
        {"tolid_cloth_qc", "person"},
        {"tolid_cloth_tamir", "person"},
        {"tolid_cloth_wash", "person"}};
    return cols;
}

// The message literals hold Persian text in UTF-8; reading them as Latin-1 would garble them.
QString S(const char* s) {
    return QString::fromUtf8(s);
}

using verdict_fn = std::function<std::optional<QString>(const db::row_set&)>;

// Builds a verdict that picks its message by the row's `no_sanad` and appends the value of `col`,
// so the query must select both columns. For `stock_book`, a row of kind 2 with serial 15 gives
// the text for outgoing goods followed by that serial. A kind without a text gives an empty
// string, which is not the same as nullopt. The map and column name are captured by value because
// the verdict runs after this function has returned.
verdict_fn by_kind(std::map<int, QString> texts, const QString& col) {
    return [texts, col](const db::row_set& r) -> std::optional<QString> {
        const auto it = texts.find(int(r.integer(QStringLiteral("no_sanad"))));
        if (it == texts.end()) return QString();
        return it->second + usage::value_text(r, col);
    };
}

}  // namespace

// Gives typed text one canonical spelling, so that the same number is not taken for two codes.
// "007" becomes "7", "12.50 abc" becomes "12.5", ".5" becomes "0.5", and empty text or "abc"
// becomes "0"; the result then goes to pad_left_zeros with the given width.
QString person_rename_store::normalise_code(const QString& typed, int width) {
    // The leading number of the text, a full stop as its decimal point, written out plainly.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d*)(?:\\.(\\d*))?"));
    // All parts of the pattern are optional, so it matches whatever is typed and the captures are
    // at worst empty.
    const auto m = re.match(typed);
    const QString whole = m.captured(1), fraction = m.captured(2);
    QString t = whole.isEmpty() ? QStringLiteral("0") : QString::number(whole.toLongLong());
    QString digits = fraction;
    while (digits.endsWith(u'0')) digits.chop(1);
    // The stop is written only when a digit is left after it: "12." and "12.00" both end up as
    // "12".
    if (!digits.isEmpty()) t += u'.' + digits;
    return pad_left_zeros(t, width);
}

// Returns the first refusal, or nullopt when the request may go on. The tests for empty fields
// come first, so the database is asked only about a complete request. Nothing is written here.
std::optional<refusal> person_rename_store::check(const rename_request& r) {
    if (r.old_code.trimmed().isEmpty()) return refusal(S(" شخص مشخص نشده است "), QStringLiteral("file_list"));
    if (r.code_mode && r.new_code.trimmed().isEmpty())
        return refusal(S(" كد شخص جهت جايگزيني مشخص نشده است ... "), QStringLiteral("mfile"));
    if (!r.code_mode && r.new_name.trimmed().isEmpty())
        return refusal(S(" نام شخص جهت جايگزيني مشخص نشده است ... "), QStringLiteral("mname"));
    // Tells whether the company has a person row meeting `where`. The company is put in front of
    // the given values because its mark comes first in the statement; the caller's values must
    // follow the order of the marks in `where`.
    const auto exists = [&](const QString& where, db::binds values) {
        values.insert(values.begin(), ctx_.company);
        return c()
            .scalar(c().sql().limit(db::named(c(), u"SELECT 1 FROM {file_person} WHERE {company} = ? AND ") + where, 1),
                    values)
            .isValid();
    };
    if (r.code_mode) {
        // The new code is only trimmed, not passed through normalise_code, so it must arrive in
        // its stored spelling: "12" would not meet a stored "000012". The person's own row counts
        // too, which means that an unchanged code is refused as taken.
        if (exists(QStringLiteral("\"serial\" = ?"), {r.new_code.trimmed()}))
            return refusal(S(" كد جديد شخص قبلا تعريف شده ميباشد ... "), QStringLiteral("mfile"));
    } else {
        // A legal person's name is kept in `family`, the column apply writes for that kind. For a
        // natural person first and family name must both match, so sharing just one of them with
        // somebody else is allowed.
        const bool taken = r.kind == person_kind::legal
                               ? exists(QStringLiteral("\"family\" = ?"), {r.new_name.trimmed()})
                               : exists(db::named(c(), u"{name} = ? AND {family} = ?"),
                                        {r.new_name.trimmed(), r.new_family.trimmed()});
        if (taken) return refusal(S(" نام جديد شخص قبلا تعريف شده ميباشد ... "), QStringLiteral("mname"));
    }
    return std::nullopt;
}

// Collects one lookup for each document type and lets find_first_use run them for the trimmed
// code. Every query also tests `tayid` or `final`, so documents whose flag differs from the bound
// value do not count as a use.
std::optional<usage_hit> person_rename_store::chk_exist(const QString& code) {
    const auto& d = c().sql();
    std::vector<usage_lookup> l;
    // The letters in `binds` line up with the question marks in order: "cfkk" covers company,
    // `tayid`, `person` and `person_ok`, with the code bound twice. `tables` names every table the
    // statement reads, including the one inside EXISTS. One row is enough, since the message
    // quotes a single document.
    const auto one = [&](QStringList tables, const QString& sql, const QString& binds, verdict_fn v) {
        l.push_back({std::move(tables), d.limit(sql, 1), binds, std::move(v)});
    };
    one({QStringLiteral("stock_request")},
        db::named(c(),
                  u"SELECT {serial} FROM {stock_request} WHERE {company} = ? AND {tayid} = ? AND "
                  "({person} = ? OR {person_ok} = ?)"),
        QStringLiteral("cfkk"),
        usage::appended(
            S(" كد شخص در اسناد درخواست كالا و يا تاييد درخواست كالا در انبارداري داراي گردش ميباشد و تاييد شده "
              "است ... شماره درخواست "),
            QStringLiteral("serial")));
    one({QStringLiteral("kharid_request")},
        db::named(c(),
                  u"SELECT {serial} FROM {kharid_request} WHERE {company} = ? AND {tayid} = ? AND "
                  "({person} = ? OR {person_ok} = ?)"),
        QStringLiteral("cfkk"),
        usage::appended(
            S(" كد شخص در اسناد درخواست خريد كالا و يا تاييد درخواست  خريد كالا داراي گردش ميباشد و تاييد شده "
              "است ... شماره درخواست "),
            QStringLiteral("serial")));
    // `no_sanad` is selected only for by_kind, which chooses among the eight cash document texts
    // with it.
    one({QStringLiteral("nagad_sanad")},
        db::named(c(),
                  u"SELECT {serial}, {no_sanad} FROM {nagad_sanad} WHERE {company} = ? AND {final} = ? AND "
                  "{person} = ?"),
        QStringLiteral("cfk"),
        by_kind({{1, S(" كد شخص در اسناد نقدينگي .. دريافت نقدي داراي گردش ميباشد و قطعي شده است ... سند شماره ")},
                 {2, S(" كد شخص در اسناد نقدينگي .. پرداخت نقدي  داراي گردش ميباشد و قطعي شده است ... سند شماره ")},
                 {3, S(" كد شخص در اسناد نقدينگي .. دريافت چک  داراي گردش ميباشد و قطعي شده است ... سند شماره ")},
                 {4, S(" كد شخص در اسناد نقدينگي .. پرداخت چک داراي گردش ميباشد و قطعي شده است ... سند شماره ")},
                 {5, S(" كد شخص در اسناد نقدينگي .. دريافت تسهيلات اقساطي داراي گردش ميباشد ... سند شماره ")},
                 {6, S(" كد شخص در اسناد نقدينگي .. پرداخت تسهيلات اقساطي داراي گردش ميباشد ... سند شماره ")},
                 {7, S(" كد شخص در اسناد نقدينگي .. دريافت اسناد بهادار داراي گردش ميباشد ... سند شماره ")},
                 {8, S(" كد شخص در اسناد نقدينگي .. پرداخت اسناد بهادار داراي گردش ميباشد ... سند شماره ")}},
                QStringLiteral("serial")));
    // A header counts only if it has at least one line. Lines are matched on company, `no_sanad`
    // and `serial` together, because a serial alone could also meet a line of another document
    // kind.
    one({QStringLiteral("stock_book"), QStringLiteral("stock_book_radif")},
        db::named(c(),
                  u"SELECT h.{serial}, h.{no_sanad} FROM {stock_book} h WHERE h.{company} = ? AND h.{final} = ? "
                  "AND h.{person} = ? AND EXISTS (SELECT 1 FROM {stock_book_radif} r WHERE r.{company} = "
                  "h.{company} AND r.{no_sanad} = h.{no_sanad} AND r.{serial} = h.{serial})"),
        QStringLiteral("cfk"),
        by_kind({{1, S(" كد شخص در اسناد وارده انبار داراي گردش ميباشد و قطعي شده است ... سند شماره ")},
                 {2, S(" كد شخص در اسناد صادره انبار داراي گردش ميباشد و قطعي شده است ... سند شماره ")}},
                QStringLiteral("serial")));
    // The same header-and-line test for sales and purchase documents. Only `person` is examined,
    // so a code that appears solely as `person_sale` is not reported here, although apply rewrites
    // that column as well.
    one({QStringLiteral("sale_book"), QStringLiteral("sale_book_radif")},
        db::named(c(),
                  u"SELECT h.{serial}, h.{no_sanad} FROM {sale_book} h WHERE h.{company} = ? AND h.{final} = ? "
                  "AND h.{person} = ? AND EXISTS (SELECT 1 FROM {sale_book_radif} r WHERE r.{company} = "
                  "h.{company} AND r.{no_sanad} = h.{no_sanad} AND r.{serial} = h.{serial})"),
        QStringLiteral("cfk"),
        by_kind(
            {{1, S(" كد شخص در اسناد فروش داراي گردش ميباشد و قطعي شده است ... سريال فروش شماره ")},
             {2, S(" كد شخص در اسناد خريد داراي گردش ميباشد و قطعي شده است ... سريال خريد شماره ")},
             {3, S(" كد شخص در اسناد پيش فاكتور فروش داراي گردش ميباشد و قطعي شده است ... سريال پيش فاكتور شماره ")},
             {4, S(" كد شخص در اسناد پيش فاكتور خريد داراي گردش ميباشد و قطعي شده است ... سريال پيش فاكتور شماره ")},
             {5, S(" كد شخص در اسناد فاكتورهاي برگشتي سال قبل سيستم فروش داراي گردش ميباشد ... سريال شماره ")},
             {6, S(" كد شخص در اسناد  فاكتورهاي برگشتي سال قبل سيستم خريد داراي گردش ميباشد ... سريال شماره ")},
             {7, S(" كد شخص در اسناد  فاكتورهاي برگشتي فروش داراي گردش ميباشد ... سريال شماره ")},
             {8, S(" كد شخص در اسناد  فاكتورهاي برگشتي خريد داراي گردش ميباشد ... سريال شماره ")}},
            QStringLiteral("serial")));
    // The code may be on either side of a letter, hence the two columns. The message quotes
    // `daftar_num`, not a serial, so that is the column selected.
    one({QStringLiteral("dabir_sanad")},
        db::named(c(),
                  u"SELECT {daftar_num}, {no_sanad} FROM {dabir_sanad} WHERE {company} = ? AND {final} = ? AND "
                  "({gir} = ? OR {faras} = ?)"),
        QStringLiteral("cfkk"),
        by_kind(
            {{1,
              S(" كد شخص در اسناد دبيرخانه .. نامه هاي وارده داراي گردش ميباشد و قطعي شده است ... رديف دفتر شماره ")},
             {2,
              S(" كد شخص در اسناد دبيرخانه .. نامه هاي صادره  داراي گردش ميباشد و قطعي شده است ... رديف دفتر شماره ")},
             {3,
              S(" كد شخص در اسناد دبيرخانه .. نامه هاي داخلي داراي گردش ميباشد و قطعي شده است ... رديف دفتر شماره ")}},
            QStringLiteral("daftar_num")));
    one({QStringLiteral("gharar_sanad")},
        db::named(c(), u"SELECT {number} FROM {gharar_sanad} WHERE {company} = ? AND {final} = ? AND {person} = ?"),
        QStringLiteral("cfk"),
        usage::appended(S(" كد شخص در اسناد قراردادها داراي گردش ميباشد و قطعي شده است ... شماره قرارداد "),
                        QStringLiteral("number")));
    return find_first_use(c(), l, code.trimmed(), ctx_.company);
}

// In code mode this walks text_code_columns and rewrites the old code wherever it is stored; in
// name mode it updates the `file_person` row alone, since other tables refer to the code. The
// right is required before the transaction opens, so nothing has been written by then.
void person_rename_store::apply(const rename_request& r) {
    // The change is opened from the persons settings and needs their right.
    ctx_.rights.require(QStringLiteral("MENU_FILE_SETUP"));
    const QString old_code = r.old_code.trimmed();
    db::transaction tx(c());
    QString attach;
    if (r.code_mode) {
        const QString new_code = r.new_code.trimmed();
        const auto& d = c().sql();
        // Holds "table.column" names, read once and used to leave out columns this database does
        // not have. The lookup is case-sensitive, so names in the list must be spelled as the set
        // spells them.
        const QSet<QString> columns = d.all_columns(c());
        // The `sanad` columns hold the code as a number, so both codes are needed in that form
        // beside their text.
        const qint64 old_n = code_number(old_code), new_n = code_number(new_code);
        if (columns.contains(QStringLiteral("file_sanad_save.sanad")))
            c().exec(db::named(c(), u"UPDATE {file_sanad_save} SET {sanad} = ? WHERE {company} = ? AND {sanad} = ?"),
                     {new_n, ctx_.company, old_n});
        for (const code_column& cc : text_code_columns()) {
            const QString t = QString::fromLatin1(cc.table), col = QString::fromLatin1(cc.column);
            if (!columns.contains(t + QLatin1Char('.') + col)) continue;
            // Table and column names come from the fixed list and are quoted; the codes are bound.
            // For `stock_request.person_ok` this sets the new code in the company's rows where
            // that column equals the old one.
            c().exec(
                db::named(c(), u"UPDATE %1 SET %2 = ? WHERE {company} = ? AND %2 = ?").arg(d.quote(t), d.quote(col)),
                {new_code, ctx_.company, old_code});
            if (t == QLatin1String("file_person_member")) {
                // The person's own pictures are keyed by the code's number.
                const person_kind_codes& k = codes_of(r.kind);
                // `sanad` is just a number, so the filter on `no_sanad` keeps other records with
                // the same number untouched. The kinds come from `r.kind`, which therefore has to
                // be the person's real kind.
                c().exec(db::named(c(),
                                   u"UPDATE {pictures} SET {sanad} = ? WHERE {company} = ? AND {sanad} = ? AND "
                                   "{no_sanad} IN (?, ?)"),
                         {new_n, ctx_.company, old_n, k.signatures, k.pictures});
                // Attached files follow too, so that a later person given the freed code does
                // not find this person's files under it.
                if (columns.contains(QStringLiteral("data_public.sanad")))
                    c().exec(db::named(c(),
                                       u"UPDATE {data_public} SET {sanad} = ? WHERE {company} = ? AND "
                                       "{sanad} = ? AND {no_sanad} = ?"),
                             {new_n, ctx_.company, old_n, k.attachments});
            }
        }
        attach = S(" تغيير كد شخص از ") + old_code + S(" به ") + new_code;
    } else {
        // `char_name` is derived from the family name and must change in the same statement, or
        // name lists would file the person under the old letter. A legal person's `new_name` plays
        // that part.
        if (r.kind == person_kind::legal)
            c().exec(db::named(c(),
                               u"UPDATE {file_person} SET {family} = ?, {char_name} = ? WHERE {company} = ? AND "
                               "{serial} = ?"),
                     bound({r.new_name.trimmed(), char_name_of(r.new_name), ctx_.company, old_code}));
        else
            c().exec(db::named(c(),
                               u"UPDATE {file_person} SET {family} = ?, {name} = ?, {char_name} = ? WHERE "
                               "{company} = ? AND {serial} = ?"),
                     bound({r.new_family.trimmed(), r.new_name.trimmed(), char_name_of(r.new_family), ctx_.company,
                            old_code}));
        attach = S(" تغيير نام شخص از ") + r.old_display_name.trimmed() + S(" به ") + r.new_name.trimmed();
    }
    // The table status and the audit row are written before the commit, so they take effect
    // together with the change. An exception on the way skips the commit.
    update_tables_status(c(), QStringLiteral("file_person"), ctx_.company);
    write_audit_row(c(), QStringLiteral("carbar_control"), ctx_, amal::change, attach);
    tx.commit();
}

}  // namespace masterdata::persons
