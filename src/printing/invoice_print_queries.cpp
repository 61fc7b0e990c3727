/*
 * Each method runs one SELECT with bound values on the borrowed connection and copies the result
 * into plain strings, numbers or small structs; two hand the row set back as it is. Every query is
 * limited to `company_`, so a code that exists only in another company counts as unknown. A
 * missing row comes back as nullopt where the caller must tell it from an empty value, otherwise
 * as an empty string, list or row set. The methods do not depend on each other's order, and the
 * only state kept between calls is the unit cache of `unit`. Some look-ups trim the code before
 * binding it and some bind it as given, so they are not interchangeable for codes with surrounding
 * blanks.
 */
#include "printing/invoice_print_queries.h"

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace printing {

// Empty parts keep their blanks: with empty `sex` and `laghab`, name "A" and family "B" give two
// leading blanks and then "A B". Only `sex` is trimmed, and a legal person's `name` and `sex` are
// not printed.
QString buyer_name(const buyer_row& p) {
    if (p.no_person == 2) return p.laghab + u' ' + p.family;
    return p.sex.trimmed() + u' ' + p.laghab + u' ' + p.name + u' ' + p.family;
}

// The connection is held by reference and must outlive this object; the company is fixed for the
// object's life.
invoice_print_queries::invoice_print_queries(db::connection& c, int company) : c_(c), company_(company) {}

// The company number is itself the key of the `company` row, so there is no separate code to pass.
std::optional<seller_row> invoice_print_queries::seller() {
    const db::row_set r = c_.query(
        QStringLiteral("SELECT description1, economy, sabat, ostan, cityastan, post, city, address, tel, shenaseh, fax FROM company "
                       "WHERE serial = ?"),
        {company_});
    if (r.empty()) return std::nullopt;
    auto v = [&](const char* col) { return r.text_at(0, QString::fromLatin1(col)); };
    // The struct is filled by position, so this order must follow the field order of `seller_row`.
    // All the fields are strings, so a swapped pair would still compile and print under the wrong
    // heading.
    return seller_row{v("description1"), v("economy"), v("sabat"), v("ostan"),  v("cityastan"),
                      v("post"),         v("city"),    v("address"), v("tel"),       v("shenaseh"), v("fax")};
}

// The code is bound untrimmed. Columns are read by name, so the order of the SELECT list does not
// matter here, but a column dropped from it would leave its field without a source.
std::optional<buyer_row> invoice_print_queries::buyer(const QString& code) {
    const db::row_set r = c_.query(
        QStringLiteral("SELECT no_person, sex, name, family, laghab, shenaseh, sabat, economy, ostan, city, post_code, "
                       "address, mobile, fax1, fax2, tabag, hasab FROM file_person WHERE serial = ? AND company = ?"),
        {code, company_});
    if (r.empty()) return std::nullopt;
    auto v = [&](const char* col) { return r.text_at(0, QString::fromLatin1(col)); };
    buyer_row p;
    // A value that is no number converts to 0, and `buyer_name` then treats the buyer as a natural
    // person, since only 2 selects the other form.
    p.no_person = r.value_at(0, QStringLiteral("no_person")).toInt();
    p.sex = v("sex");
    p.name = v("name");
    p.family = v("family");
    p.laghab = v("laghab");
    p.shenaseh = v("shenaseh");
    p.sabat = v("sabat");
    p.economy = v("economy");
    p.ostan = v("ostan");
    p.city = v("city");
    p.post_code = v("post_code");
    p.address = v("address");
    p.mobile = v("mobile");
    p.fax1 = v("fax1");
    p.fax2 = v("fax2");
    p.tabag = v("tabag");
    p.hasab = v("hasab");
    return p;
}

// An empty result means either that the person has no telephone row or that the row read holds an
// empty number.
QString invoice_print_queries::first_tel(const QString& code) {
    const db::row_set r =
        c_.query(QStringLiteral("SELECT tel FROM file_person_tel WHERE serial = ? AND company = ?"), {code, company_});
    return r.empty() ? QString() : r.text_at(0, 0);
}

// Gives one entry per row, including rows with an empty number, so the list size is the row count.
QStringList invoice_print_queries::tels(const QString& code) {
    const db::row_set r =
        c_.query(QStringLiteral("SELECT tel FROM file_person_tel WHERE serial = ? AND company = ?"), {code, company_});
    QStringList out;
    for (int i = 0; i < r.record_count(); ++i) out << r.text_at(i, 0);
    return out;
}

// An item that exists with an empty remark gives an empty string, not nullopt, so a layout can
// tell the two cases apart.
std::optional<QString> invoice_print_queries::item_remark(const QString& part) {
    const db::row_set r = c_.query(QStringLiteral("SELECT attach FROM stock_part WHERE company = ? AND number = ?"),
                                   {company_, part.trimmed()});
    if (r.empty()) return std::nullopt;
    return r.text_at(0, 0);
}

std::optional<QString> invoice_print_queries::item_standard(const QString& part) {
    const db::row_set r = c_.query(
        QStringLiteral("SELECT standard_ezo FROM stock_part WHERE company = ? AND number = ?"), {company_, part.trimmed()});
    if (r.empty()) return std::nullopt;
    return r.text_at(0, 0);
}

// Trims the code first. An unknown project and a project with an empty name give the same empty
// result.
QString invoice_print_queries::project_name(const QString& code) {
    const db::row_set r = c_.query(
        QStringLiteral("SELECT projeh_name FROM projeh WHERE company = ? AND projeh_code = ?"), {company_, code.trimmed()});
    return r.empty() ? QString() : r.text_at(0, 0);
}

// Both the look-up and the cache use the trimmed code, so " 12 " and "12" share one entry. A unit
// changed in the database after its first read is not seen by this object.
QString invoice_print_queries::unit(const QString& part) {
    const QString key = part.trimmed();
    // Searching with `constFind` tells "cached as empty" from "not read yet"; a test for an empty
    // value would query unknown items again on every line.
    if (const auto it = units_.constFind(key); it != units_.constEnd()) return *it;
    const db::row_set r =
        c_.query(QStringLiteral("SELECT unit FROM stock_part WHERE company = ? AND number = ?"), {company_, key});
    const QString u = r.empty() ? QString() : r.text_at(0, 0).trimmed();
    // Unknown items are cached too, as an empty unit.
    units_.insert(key, u);
    return u;
}

// Goes past the cache on purpose of its contract: the entries in `units_` are trimmed in both key
// and value, while this result must match the code and the unit exactly as stored.
QString invoice_print_queries::unit_as_stored(const QString& part) {
    const db::row_set r =
        c_.query(QStringLiteral("SELECT unit FROM stock_part WHERE company = ? AND number = ?"), {company_, part});
    return r.empty() ? QString() : r.text_at(0, 0);
}

// Column 1 is `unit1` and column 0 is `unit`; swapping them in the SELECT would reverse the
// preference.
QString invoice_print_queries::shipping_unit(const QString& part) {
    const db::row_set r = c_.query(QStringLiteral("SELECT unit, unit1 FROM stock_part WHERE company = ? AND number = ?"),
                                   {company_, part});
    if (r.empty()) return {};
    const QString sub = r.text_at(0, 1);
    return sub.isEmpty() ? r.text_at(0, 0) : sub;
}

// Only the result is trimmed; the code is bound exactly as the caller passes it.
QString invoice_print_queries::item_barcode(const QString& part) {
    const db::row_set r =
        c_.query(QStringLiteral("SELECT barcode FROM stock_part WHERE company = ? AND number = ?"), {company_, part});
    return r.empty() ? QString() : r.text_at(0, 0).trimmed();
}

QString invoice_print_queries::item_latin_code(const QString& part) {
    const db::row_set r = c_.query(QStringLiteral("SELECT number_latin FROM stock_part WHERE company = ? AND number = ?"),
                                   {company_, part});
    return r.empty() ? QString() : r.text_at(0, 0).trimmed();
}

// Only a stored 1 means exempt; any other value, or one that does not convert to a number, gives
// false.
std::optional<bool> invoice_print_queries::item_vat_exempt(const QString& part) {
    const db::row_set r = c_.query(QStringLiteral("SELECT arzesh FROM stock_part WHERE company = ? AND number = ?"),
                                   {company_, part.trimmed()});
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 0).toLongLong() == 1;
}

// The sign is dropped, so the caller cannot tell a debit balance from a credit one: debit 300 and
// credit 500 give -200, returned as 200. A settled account gives 0, which differs from nullopt for
// a missing row.
std::optional<qint64> invoice_print_queries::account_balance_size(const QString& account) {
    const db::row_set r = c_.query(QStringLiteral(R"(SELECT debit, credit FROM hasab_hasab WHERE company = ? AND )"
                                                  R"("number" = ? AND level_hasab = 5)"),
                                   {company_, account.trimmed()});
    if (r.empty()) return std::nullopt;
    const qint64 rest = r.value_at(0, 0).toLongLong() - r.value_at(0, 1).toLongLong();
    return rest < 0 ? -rest : rest;
}

// Pro-formas are the `sale_book` rows with `no_sanad` 3. When several hold the same number, the
// ORDER BY makes the lowest serial win.
std::optional<std::pair<QString, QString>> invoice_print_queries::proforma_of(const QString& factor) {
    const db::row_set r = c_.query(QStringLiteral(R"(SELECT "serial", "date" FROM sale_book WHERE no_sanad = 3 AND )"
                                                  R"(factor = ? AND company = ? ORDER BY "serial")"),
                                   {factor.trimmed(), company_});
    if (r.empty()) return std::nullopt;
    return std::make_pair(r.text_at(0, 0), r.text_at(0, 1));
}

// Ordering by `radif` makes the lowest line number win when the note lists the item more than
// once; the lots of its later lines are not returned.
std::optional<invoice_print_queries::lot_row> invoice_print_queries::issue_lot(const QString& part, qint64 issue_note) {
    const db::row_set r = c_.query(
        QStringLiteral(R"(SELECT lot_number, tolid_date, expire_date FROM stock_book_radif WHERE company = ? AND )"
                       R"(no_sanad = 2 AND part = ? AND "serial" = ? ORDER BY radif)"),
        {company_, part.trimmed(), issue_note});
    if (r.empty()) return std::nullopt;
    return lot_row{r.text_at(0, 0).trimmed(), r.text_at(0, 1).trimmed(),
                   r.text_at(0, 2).trimmed()};
}

// The GROUP BY is needed although only one account is selected: without it the sums would yield
// one row of nulls even when nothing matches, and the empty test would never give nullopt. The
// join compares the company as well as the serial, which keeps equal voucher serials of two
// companies apart.
std::optional<std::pair<qint64, qint64>> invoice_print_queries::final_account_totals(const QString& account) {
    const db::row_set r = c_.query(
        QStringLiteral(R"(SELECT SUM(h.debit), SUM(h.credit) FROM hasab_sanad_radif h JOIN hasab_sanad s ON )"
                       R"(s."serial" = h."serial" AND s.company = h.company WHERE s.final = '1' AND h."number" = ? )"
                       R"(AND h.company = ? GROUP BY h."number")"),
        {account.trimmed(), company_});
    if (r.empty()) return std::nullopt;
    return std::make_pair(r.value_at(0, 0).toLongLong(), r.value_at(0, 1).toLongLong());
}

QString invoice_print_queries::stored_line_center_name(qint64 invoice_serial, qint64 radif) {
    // A serial of 0 or less belongs to no stored invoice, so the query is skipped.
    if (invoice_serial <= 0) return {};
    const db::row_set r = c_.query(
        QStringLiteral(R"(SELECT c.center_name FROM center c JOIN sale_book_radif sr ON c.center_code = sr.center )"
                       R"(AND c.company = sr.company WHERE sr.no_sanad = 1 AND sr.company = ? AND sr."serial" = ? )"
                       R"(AND sr.radif = ?)"),
        {company_, invoice_serial, radif});
    return r.empty() ? QString() : r.text_at(0, 0);
}

// The company test of `stock_part` sits in the join condition; in the WHERE clause it would drop
// the rows whose item is gone, which the LEFT JOIN is there to keep.
db::row_set invoice_print_queries::invoice_serials(qint64 invoice_serial, serial_order order) {
    // Rows of other document kinds share the table under their own serials.
    const QString sql = QStringLiteral(
        R"(SELECT s."serial", s.serial_in, s.serial_out, s.date1, s.date2, s.attach, s.part, s.radif, s.quantity, )"
        R"(COALESCE(p.name, '') AS part_name FROM sale_book_serial s LEFT JOIN stock_part p ON p."number" = s.part )"
        R"(AND p.company = s.company WHERE s.company = ? AND s.no_sanad = 1 AND s."serial" = ? ORDER BY )");
    // The appended ORDER BY text is one of two constants, so no caller data enters the SQL.
    // `radif` as second key fixes the order of several serial numbers under one item name.
    return c_.query(sql + (order == serial_order::item_name ? QStringLiteral("COALESCE(p.name, ''), s.radif")
                                                            : QStringLiteral("s.radif")),
                    {company_, invoice_serial});
}

// Only the item code is trimmed; the attribute name is bound as given and has to match the stored
// one.
std::optional<QString> invoice_print_queries::item_attribute(const QString& part, const QString& attribute) {
    const db::row_set r = c_.query(
        QStringLiteral("SELECT description FROM stock_part_shakhes WHERE company = ? AND part = ? AND shakhes = ?"),
        {company_, part.trimmed(), attribute});
    if (r.empty()) return std::nullopt;
    return r.text_at(0, 0);
}

// The same pattern as `item_attribute`, on the person's table; an attribute stored with an empty
// description is still a value, not nullopt.
std::optional<QString> invoice_print_queries::person_attribute(const QString& code, const QString& attribute) {
    const db::row_set r = c_.query(
        QStringLiteral("SELECT description FROM file_shakhes WHERE company = ? AND person = ? AND shakhes = ?"),
        {company_, code.trimmed(), attribute});
    if (r.empty()) return std::nullopt;
    return r.text_at(0, 0);
}

// Gives an empty list when the company has no sign-off rows of this kind.
std::vector<std::pair<QString, QString>> invoice_print_queries::sign_offs() {
    const db::row_set r =
        c_.query(QStringLiteral("SELECT onvan, name FROM hasab_tayid WHERE no_sanad = 5 AND company = ?"), {company_});
    std::vector<std::pair<QString, QString>> out;
    for (int i = 0; i < r.record_count(); ++i)
        out.emplace_back(r.text_at(i, 0), r.text_at(i, 1));
    return out;
}

// Unlike `item_vat_exempt`, this binds the code untrimmed, so the same text can be found by one
// and unknown to the other.
std::optional<bool> invoice_print_queries::item_service(const QString& part) {
    const db::row_set r = c_.query(QStringLiteral("SELECT khadamat FROM stock_part WHERE company = ? AND number = ?"),
                                   {company_, part});
    if (r.empty()) return std::nullopt;
    return r.value_at(0, 0).toInt() == 1;
}

// Sorting by `no_sanad` first puts kind 1 ahead of kind 3; the date orders rows within a kind, and
// `serial` with `radif` settles equal dates.
db::row_set invoice_print_queries::invoice_receipts(const QString& factor) {
    return c_.query(QStringLiteral(R"(SELECT "no", check_hasab, resead_date, number_hasab, shoab_hasab, bank_hasab, )"
                                   R"(money_res FROM nagad_sanad WHERE company = ? AND no_sanad IN (1, 3) AND zavlin = ? )"
                                   R"(ORDER BY no_sanad, resead_date, "serial", radif)"),
                    {company_, factor.trimmed()});
}

}  // namespace printing
