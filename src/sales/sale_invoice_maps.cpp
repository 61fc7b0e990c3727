/*
 * Ties the columns of the invoice tables to the members of their records, and reads stored
 * documents back through those ties. The full maps name every column the invoice handles; the
 * pro-forma and return maps are derived from them with owning_only, which marks the columns that
 * such a document writes. Each map is a static inside its function, built on the first call, so a
 * derived map can call its base without depending on the order of initialization. The stored_*
 * functions share one query builder and differ in the map and in the column that holds the
 * document's serial.
 */
#include "sales/sale_invoice_maps.h"

namespace sales {

namespace {
// Column names must stay within Latin-1, as any other character in the literal would be converted
// wrongly.
QString n(const char* name) {
    return QString::fromLatin1(name);
}
}  // namespace

const table_map<sale_invoice>& sale_book_map() {
    using r = sale_invoice;
    // A column added here is not written by the pro-forma or the return until it is also named in
    // sale_proforma_book_map or sale_return_book_map, because those list what they own. The lines
    // maps work the other way round: they list what they leave out.
    static const auto m = table_map<r>(n("sale_book"))
                              .scope(n("company"))
                              .scope(n("no_sanad"))
                              .key(n("serial"), &r::serial)
                              .text(n("factor"), &r::factor)
                              .date(n("date"), &r::date)
                              .text(n("attach"), &r::attach)
                              .text(n("person"), &r::person)
                              .text(n("person_sale"), &r::person_sale)
                              .text(n("person_sale2"), &r::person_sale2)
                              .text(n("person_sale3"), &r::person_sale3)
                              .text(n("person_sale4"), &r::person_sale4)
                              .text(n("stock"), &r::stock)
                              .text(n("center"), &r::center)
                              .text(n("name_driver"), &r::name_driver)
                              .text(n("car_driver"), &r::car_driver)
                              .text(n("num_distribute"), &r::num_distribute)
                              .date(n("date_distribute"), &r::date_distribute)
                              .date(n("date_pool"), &r::date_pool)
                              .text(n("num_gomrok"), &r::num_gomrok)
                              .text(n("num_barnameh"), &r::num_barnameh)
                              .text(n("station"), &r::station)
                              .flag(n("batel"), &r::batel)
                              .integer(n("sale_atabar"), &r::sale_atabar)
                              .integer(n("by_pass"), &r::by_pass)
                              .integer(n("final"), &r::final)
                              .integer(n("final_final"), &r::final_final)
                              .integer(n("sanad_stock"), &r::sanad_stock)
                              .integer(n("hasab"), &r::hasab)
                              .integer(n("hasab_return"), &r::hasab_return)
                              .text(n("person_save"), &r::person_save)
                              .money(n("sum_amount"), &r::sum_amount)
                              .money(n("sum_amount_f"), &r::sum_amount_f)
                              .text(n("in_out"), &r::in_out)
                              .text(n("tasviyeh"), &r::tasviyeh)
                              .text(n("person_ok"), &r::person_ok)
                              .text(n("moein"), &r::moein)
                              .text(n("taf"), &r::taf)
                              .flag(n("control_green"), &r::control_green)
                              .flag(n("control_red"), &r::control_red)
                              .money(n("pish_par"), &r::pish_par)
                              .text(n("person_atabar"), &r::person_atabar)
                              .text(n("person_sale_atabar"), &r::person_sale_atabar)
                              .integer(n("tayid"), &r::tayid)
                              .money(n("sum_takhfif"), &r::sum_takhfif)
                              .money(n("sum_takhfif_s"), &r::sum_takhfif_s)
                              .money(n("sum_sayer"), &r::sum_sayer)
                              .money(n("sum_arzesh"), &r::sum_arzesh)
                              .money(n("sum_arzesh1"), &r::sum_arzesh1)
                              .money(n("sum_arzesh2"), &r::sum_arzesh2)
                              .integer(n("pos"), &r::pos)
                              .integer(n("nasab"), &r::nasab)
                              .flag(n("rasmi"), &r::rasmi)
                              .money(n("car"), &r::car)
                              .money(n("bimeh"), &r::bimeh)
                              .money(n("maliat"), &r::maliat)
                              .money(n("pish"), &r::pish)
                              .money(n("menus"), &r::menus)
                              .integer(n("hasab_menus"), &r::hasab_menus)
                              .integer(n("car_sign"), &r::car_sign)
                              .integer(n("bimeh_sign"), &r::bimeh_sign)
                              .integer(n("maliat_sign"), &r::maliat_sign)
                              .integer(n("pish_sign"), &r::pish_sign)
                              .integer(n("menus_sign"), &r::menus_sign)
                              .money(n("amount_arzesh"), &r::amount_arzesh)
                              .money(n("amount_arzesh1"), &r::amount_arzesh1)
                              .money(n("amount_arzesh2"), &r::amount_arzesh2)
                              .money(n("takhfif_arzesh"), &r::takhfif_arzesh)
                              .money(n("takhfif_arzesh1"), &r::takhfif_arzesh1)
                              .money(n("takhfif_arzesh2"), &r::takhfif_arzesh2)
                              .text(n("inp"), &r::inp)
                              .text(n("inty"), &r::inty)
                              .text(n("ins"), &r::ins)
                              .text(n("taxid"), &r::taxid)
                              .text(n("shoab"), &r::shoab)
                              .text(n("tax_gharar"), &r::tax_gharar);
    return m;
}

namespace {
// The lines map; the pro-forma keeps the build serial as typed, blanks included.
table_map<sale_invoice_line> radif_map(bool lot_as_typed) {
    using r = sale_invoice_line;
    // The scope columns have no member in the line record, so their values must come with each
    // insert, in this order: company, kind, serial, date. The date is the invoice's, repeated on
    // each of its lines.
    auto m = table_map<r>(n("sale_book_radif"))
                 .scope(n("company"))
                 .scope(n("no_sanad"))
                 .scope(n("serial"))
                 .scope(n("date"))
                 .integer(n("radif"), &r::radif)
                 .text(n("part"), &r::part)
                 .date(n("expire_date"), &r::expire_date)
                 .date(n("tolid_date"), &r::tolid_date);
    // Both branches add the column at the same place and under the same name, so the two maps
    // differ in nothing but how the lot number's text is treated. Code that works from column
    // names can therefore use either map.
    if (lot_as_typed)
        m.typed_text(n("lot_number"), &r::lot_number);
    else
        m.text(n("lot_number"), &r::lot_number);
    // sum_arzesh, sum_arzesh1 and sum_arzesh2 are each tied to two columns, the plain one and its
    // sum_arzesh_row counterpart. A line with sum_arzesh 900 is inserted with 900 in both. Reading
    // brings both columns into the one member, so the pair must hold the same value in the table;
    // a change made to one of them by other SQL has to be made to the other too.
    m.quantity(n("dollar"), &r::dollar)
        .text(n("no_dollar"), &r::no_dollar)
        .quantity(n("carton"), &r::carton)
        .quantity(n("quantity"), &r::quantity)
        .quantity(n("fee"), &r::fee)
        .money(n("amount"), &r::amount)
        .integer(n("dollar_convert"), &r::dollar_convert)
        .text(n("description"), &r::description)
        .text(n("center"), &r::center)
        .text(n("projeh"), &r::projeh)
        .text(n("gharar"), &r::gharar)
        .integer(n("dabir"), &r::dabir)
        .text(n("no_dabir"), &r::no_dabir)
        .text(n("dish"), &r::dish)
        .text(n("dish_serial"), &r::dish_serial)
        .integer(n("amtiyaz"), &r::amtiyaz)
        .money(n("takhfif"), &r::takhfif)
        .money(n("takhfif_s"), &r::takhfif_s)
        .money(n("sum_takhfif_row"), &r::sum_takhfif_row)
        .money(n("sum_mandeh"), &r::sum_mandeh)
        .money(n("sum_arzesh"), &r::sum_arzesh)
        .money(n("sum_arzesh1"), &r::sum_arzesh1)
        .money(n("sum_arzesh2"), &r::sum_arzesh2)
        .money(n("sum_arzesh_row"), &r::sum_arzesh)
        .money(n("sum_arzesh_row1"), &r::sum_arzesh1)
        .money(n("sum_arzesh_row2"), &r::sum_arzesh2)
        .money(n("sum_sayer_row"), &r::sum_sayer_row)
        .rate(n("code_arzesh"), &r::code_arzesh);
    return m;
}
}  // namespace

const table_map<sale_invoice_line>& sale_book_radif_map() {
    static const auto m = radif_map(false);
    return m;
}

// Reads pro-forma lines and is the base of the map they are written with, so blanks typed around a
// lot number survive a read followed by a rewrite.
const table_map<sale_invoice_line>& sale_proforma_radif_map() {
    static const auto m = radif_map(true);
    return m;
}

namespace {
// Every column of the lines map but those named.
QStringList radif_columns_but(const QStringList& left_out) {
    // The names come from the ordinary lines map but serve the pro-forma map as well, since both
    // hold the same columns. A new lines column is thus owned by the pro-forma and the return
    // unless it is added to their left-out lists. A misspelt name in `left_out` matches nothing
    // and raises no error: the column it was meant for simply stays owned.
    QStringList names;
    for (const auto& c : sale_book_radif_map().columns())
        if (!left_out.contains(c.name)) names << c.name;
    return names;
}
}  // namespace

// The columns left out are still in the map, marked as not owned, and that is what
// insert_keeping_stored looks for when it gets this as its narrow map. With same_line as the test,
// a stored line at position 2 with amtiyaz 5 that is written again at position 2 with the same
// item keeps its 5. If the item or the position has changed, the line counts as new and amtiyaz
// takes the table's default.
const table_map<sale_invoice_line>& sale_proforma_radif_written_map() {
    // The pro-forma's own line columns; the tax code stays, as an invoice issued from the
    // pro-forma takes each line's tax from it.
    static const auto m = sale_proforma_radif_map().owning_only(
        radif_columns_but({n("dabir"), n("no_dabir"), n("amtiyaz"), n("sum_sayer_row")}));
    return m;
}

// Built on the ordinary lines map, so a return's lot number is treated as an invoice's is, not
// kept as typed. The three columns left out keep their stored values when a line is rewritten
// through insert_keeping_stored, and take the table's defaults on a new line.
const table_map<sale_invoice_line>& sale_return_radif_map() {
    static const auto m = sale_book_radif_map().owning_only(
        radif_columns_but({n("takhfif_s"), n("sum_sayer_row"), n("code_arzesh")}));
    return m;
}

// Kind 3 gets the map that keeps the lot number as typed; every other kind gets the ordinary one.
// Both are full maps meant for reading: a pro-forma is written with
// sale_proforma_radif_written_map, which owns fewer columns.
const table_map<sale_invoice_line>& sale_book_radif_map_of(int no_sanad) {
    return no_sanad == proforma_no_sanad ? sale_proforma_radif_map() : sale_book_radif_map();
}

// Among the columns not owned are the links `hasab` and `sanad_stock`, the cash amount `pish_par`
// and the tax fields such as `taxid` and `shoab`, so saving a pro-forma does not set them. Each
// name listed must be a column of sale_book_map, which supplies its type and member.
const table_map<sale_invoice>& sale_proforma_book_map() {
    // The pro-forma's own header columns; the invoice's others keep their defaults on a new one
    // and their stored values on a rewrite.
    static const auto m = sale_book_map().owning_only({n("factor"),
                                                       n("date"),
                                                       n("attach"),
                                                       n("person"),
                                                       n("person_sale"),
                                                       n("person_sale2"),
                                                       n("person_sale3"),
                                                       n("person_sale4"),
                                                       n("batel"),
                                                       n("sale_atabar"),
                                                       n("final"),
                                                       n("person_save"),
                                                       n("sum_amount"),
                                                       n("sum_amount_f"),
                                                       n("in_out"),
                                                       n("person_ok"),
                                                       n("moein"),
                                                       n("taf"),
                                                       n("stock"),
                                                       n("center"),
                                                       n("station"),
                                                       n("name_driver"),
                                                       n("car_driver"),
                                                       n("num_distribute"),
                                                       n("date_distribute"),
                                                       n("num_gomrok"),
                                                       n("num_barnameh"),
                                                       n("control_green"),
                                                       n("control_red"),
                                                       n("person_atabar"),
                                                       n("person_sale_atabar"),
                                                       n("tayid"),
                                                       n("sum_sayer"),
                                                       n("sum_arzesh"),
                                                       n("sum_arzesh1"),
                                                       n("sum_arzesh2"),
                                                       n("amount_arzesh"),
                                                       n("amount_arzesh1"),
                                                       n("amount_arzesh2")});
    return m;
}

// Unlike the pro-forma, the return owns `hasab`, `sanad_stock`, `final_final` and `pish_par`, but
// of the person_sale columns it owns just the first. A column that both documents should write has
// to be added to both lists.
const table_map<sale_invoice>& sale_return_book_map() {
    // The return's own header columns (those it writes beside the map, old_pass and the by-pass
    // columns, are at their defaults on the rows it inserts).
    static const auto m = sale_book_map().owning_only({n("factor"),
                                                       n("date"),
                                                       n("attach"),
                                                       n("person"),
                                                       n("person_sale"),
                                                       n("stock"),
                                                       n("center"),
                                                       n("name_driver"),
                                                       n("car_driver"),
                                                       n("num_distribute"),
                                                       n("date_distribute"),
                                                       n("date_pool"),
                                                       n("pish_par"),
                                                       n("num_gomrok"),
                                                       n("num_barnameh"),
                                                       n("station"),
                                                       n("batel"),
                                                       n("by_pass"),
                                                       n("final"),
                                                       n("final_final"),
                                                       n("sanad_stock"),
                                                       n("hasab"),
                                                       n("person_save"),
                                                       n("sum_amount"),
                                                       n("sum_amount_f"),
                                                       n("in_out"),
                                                       n("person_ok"),
                                                       n("moein"),
                                                       n("taf"),
                                                       n("control_green"),
                                                       n("control_red"),
                                                       n("sum_sayer"),
                                                       n("sum_arzesh"),
                                                       n("sum_arzesh1"),
                                                       n("sum_arzesh2"),
                                                       n("pos"),
                                                       n("nasab"),
                                                       n("rasmi"),
                                                       n("amount_arzesh"),
                                                       n("amount_arzesh1"),
                                                       n("amount_arzesh2"),
                                                       n("takhfif_arzesh"),
                                                       n("takhfif_arzesh1"),
                                                       n("takhfif_arzesh2")});
    return m;
}

namespace {
template <class R>
std::vector<R> stored_rows(db::connection& c, const table_map<R>& m, const QString& document, int company,
                           const std::vector<int>& no_sanad, qint64 serial) {
    // `document` names the column that holds the document's serial, which is not the same in every
    // table. `no_sanad` must hold at least one kind, because an empty list would leave "IN ()",
    // which is not valid in standard SQL.
    const db::dialect& d = c.sql();
    QStringList kinds;
    db::binds b{company};
    for (int k : no_sanad) {
        kinds << QStringLiteral("?");
        b.push_back(k);
    }
    // The serial is bound last, to match its place after the kinds. For kinds 2 and 5 the
    // condition reads "IN (?, ?)" and the binds are company, 2, 5, serial.
    b.push_back(serial);
    // The query sets no ORDER BY, so rows may come back in any order; a caller that needs the
    // lines by position has to sort them by `radif`.
    return m.read_all(c.query(m.select_sql(d) + QStringLiteral(" WHERE %1 = ? AND %2 IN (%3) AND %4 = ?")
                                                    .arg(d.quote(n("company")), d.quote(n("no_sanad")),
                                                         kinds.join(QStringLiteral(", ")), d.quote(document)),
                              b));
}
}  // namespace

// Answers a list because the same serial can exist under more than one of the kinds asked for. It
// is empty when no such document is stored.
std::vector<sale_invoice> stored_headers(db::connection& c, int company, const std::vector<int>& no_sanad,
                                         qint64 serial) {
    return stored_rows(c, sale_book_map(), n("serial"), company, no_sanad, serial);
}

// `m` decides how the lot number is read, so it should fit the document's kind;
// sale_book_radif_map_of picks it. Lines needed for a rewrite must be read before the old rows are
// deleted, since insert_keeping_stored takes the kept columns from them.
std::vector<sale_invoice_line> stored_lines(db::connection& c, const table_map<sale_invoice_line>& m, int company,
                                            const std::vector<int>& no_sanad, qint64 serial) {
    return stored_rows(c, m, n("serial"), company, no_sanad, serial);
}

// Filters on `factor`, because in this table `serial` is the code of the addition itself.
// Filtering on `serial` would collect that one addition from many documents.
std::vector<sale_invoice_addition> stored_additions(db::connection& c, int company, const std::vector<int>& no_sanad,
                                                    qint64 serial) {
    return stored_rows(c, sale_sanad_add_menus_map(), n("factor"), company, no_sanad, serial);
}

// The document's serial is a scope value here, while `serial_in` and `serial_out` belong to the
// row. `quantity` is a whole number in this table, unlike the quantity of an invoice line.
const table_map<sale_invoice_serial>& sale_book_serial_map() {
    using r = sale_invoice_serial;
    static const auto m = table_map<r>(n("sale_book_serial"))
                              .scope(n("company"))
                              .scope(n("no_sanad"))
                              .scope(n("serial"))
                              .text(n("serial_in"), &r::serial_in)
                              .text(n("serial_out"), &r::serial_out)
                              .date(n("date1"), &r::date1)
                              .date(n("date2"), &r::date2)
                              .text(n("attach"), &r::attach)
                              .integer(n("quantity"), &r::quantity)
                              .integer(n("radif"), &r::radif)
                              .text(n("part"), &r::part)
                              .integer(n("radif_sale"), &r::radif_sale);
    return m;
}

// `serial` is mapped as text and is what same_addition compares, after trimming; the document's
// own number goes into `factor` through the scope.
const table_map<sale_invoice_addition>& sale_sanad_add_menus_map() {
    using r = sale_invoice_addition;
    static const auto m = table_map<r>(n("sale_sanad_add_menus"))
                              .scope(n("company"))
                              .scope(n("no_sanad"))
                              .scope(n("factor"))
                              .text(n("serial"), &r::serial)
                              .money(n("amount"), &r::amount)
                              .integer(n("tik"), &r::tik);
    return m;
}

// `tik` stays in the map without being owned. Through insert_keeping_stored with same_addition, a
// stored addition "7" with tik 1 that is written again with a new amount keeps its 1, while an
// addition the document did not have before gets the table's default.
const table_map<sale_invoice_addition>& sale_untick_add_menus_map() {
    static const auto m = sale_sanad_add_menus_map().owning_only({n("serial"), n("amount")});
    return m;
}

}  // namespace sales
