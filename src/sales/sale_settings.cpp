/*
 * Reads one company's settings from the database into plain structs. Two static tables pair column
 * names with struct members, and one generic copier walks them, so a value that is missing, null
 * or not readable as a number leaves the struct's default in place. The full loaders first make
 * sure that the company has its row in the sale and stock tables, which means that loading can
 * write to the database. The automatic-final flag also has a narrow path of its own, split into
 * building the statement and interpreting its result, and that path inserts nothing.
 */
#include "sales/sale_settings.h"

#include "library/settings_rows.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace sales {

namespace {

// One column of a settings row and the field it lands in.
template <class Row>
struct field {
    // One of the two member pointers is set and the other stays null; copy_row tests `number`
    // first, so an entry with both set would be read as a number.
    const char* column;
    qint64 Row::*number = nullptr;
    QString Row::*text = nullptr;
};

template <class Row>
field<Row> num(const char* column, qint64 Row::*m) {
    return {column, m, nullptr};
}
template <class Row>
field<Row> txt(const char* column, QString Row::*m) {
    return {column, nullptr, m};
}

using sf = sale_setup;
// Columns are looked up by name, so the order here is free. A setting without an entry keeps its
// struct default whatever the database holds.
const field<sf> sale_fields[] = {
    num("takhfif_s", &sf::takhfif_s),
    num("fee_edit_sale", &sf::fee_edit_sale),
    num("takhfif_edit_sale", &sf::takhfif_edit_sale),
    num("fee_edit_request", &sf::fee_edit_request),
    num("takhfif_edit_request", &sf::takhfif_edit_request),
    num("fee_edit_pish", &sf::fee_edit_pish),
    num("takhfif_edit_pish", &sf::takhfif_edit_pish),
    num("dish", &sf::dish),
    num("dish_serial", &sf::dish_serial),
    num("expire_date", &sf::expire_date),
    num("gharar", &sf::gharar),
    num("center", &sf::center),
    num("projeh", &sf::projeh),
    num("dollar", &sf::dollar),
    num("sale_information", &sf::sale_information),
    txt("no_fee", &sf::no_fee),
    txt("takmil1", &sf::takmil1),
    txt("takmil2", &sf::takmil2),
    txt("takmil3", &sf::takmil3),
    txt("takmil4", &sf::takmil4),
    txt("takmil5", &sf::takmil5),
    txt("takmil6", &sf::takmil6),
    txt("takmil7", &sf::takmil7),
    txt("takmil8", &sf::takmil8),
    txt("takmil9", &sf::takmil9),
    txt("takmil10", &sf::takmil10),
    txt("takmil20", &sf::takmil20),
    txt("takmil22", &sf::takmil22),
    txt("takmil11", &sf::takmil11),
    txt("takmil21", &sf::takmil21),
    txt("takmil31", &sf::takmil31),
    txt("takmil41", &sf::takmil41),
    txt("takmil51", &sf::takmil51),
    txt("takmil61", &sf::takmil61),
    txt("takmil71", &sf::takmil71),
    txt("takmil81", &sf::takmil81),
    txt("takmil91", &sf::takmil91),
    txt("takmil101", &sf::takmil101),
    txt("title_red", &sf::title_red),
    txt("title_green", &sf::title_green),
    num("form_factor", &sf::form_factor),
    num("form_pish", &sf::form_pish),
    num("f2f5", &sf::f2f5),
    num("add_new_date", &sf::add_new_date),
    num("tik_refresh", &sf::tik_refresh),
    txt("hafez_maliat", &sf::hafez_maliat),
    txt("arzesh", &sf::arzesh),
    num("alzam_factor_sale", &sf::alzam_factor_sale),
    num("alzam_factor_pish", &sf::alzam_factor_pish),
    num("alzam_center", &sf::alzam_center),
    num("alzam_projeh", &sf::alzam_projeh),
    num("alzam_gharar", &sf::alzam_gharar),
    num("alzam_date", &sf::alzam_date),
    num("control_repeat_part", &sf::control_repeat_part),
    num("dish_serial_inv", &sf::dish_serial_inv),
    num("control_zavlin", &sf::control_zavlin),
    num("control_inventory", &sf::control_inventory),
    num("control_no_inventory", &sf::control_no_inventory),
    num("control_green", &sf::control_green),
    num("control_atabar", &sf::control_atabar),
    num("control_date", &sf::control_date),
    num("control_factor", &sf::control_factor),
    num("control_factor_final", &sf::control_factor_final),
    num("factor_edit", &sf::factor_edit),
    num("factor_tolid", &sf::factor_tolid),
    num("factor_repead", &sf::factor_repead),
    num("final_by_date", &sf::final_by_date),
    num("rounding", &sf::rounding),
    num("product", &sf::product),
    num("auto_final", &sf::auto_final),
    num("auto_hasab", &sf::auto_hasab),
    num("auto_rasead", &sf::auto_rasead),
    txt("auto_center", &sf::auto_center),
    txt("no_sanad", &sf::no_sanad),
    txt("moein1", &sf::moein1),
    txt("moein3", &sf::moein3),
    num("taf_person", &sf::taf_person),
    txt("moein_takhfif", &sf::moein_takhfif),
    txt("taf_takhfif", &sf::taf_takhfif),
};

using kf = stock_setup;
const field<kf> stock_fields[] = {
    num("lot_number", &kf::lot_number),     num("no_barcode", &kf::no_barcode),
    num("anbar_gardan", &kf::anbar_gardan), num("barg", &kf::barg),
    num("control_date", &kf::control_date), txt("dish_name", &kf::dish_name),
    txt("dish_name2", &kf::dish_name2),
};

// A whole number of a settings column; a null or a text that is not a number keeps the default.
void take_number(const QVariant& v, qint64& out) {
    if (v.isNull()) return;
    bool ok = false;
    // A text such as "1.0" fails this whole-number conversion and falls through to the decimal one
    // below.
    const qint64 n = v.toLongLong(&ok);
    if (ok) {
        out = n;
        return;
    }
    const double d = v.toDouble(&ok);  // a numeric column read as a decimal ("1.0")
    // The cast drops the fraction towards zero: the text "2.7" gives 2. Empty text fails both
    // conversions, so `out` is left alone.
    if (ok) out = qint64(d);
}

// Copies the row the set currently stands on, so the caller moves to the first row beforehand. N
// is deduced from the table, so adding an entry needs no count to be changed.
template <class Row, std::size_t N>
void copy_row(const db::row_set& rows, const field<Row> (&fields)[N], Row& out) {
    for (const field<Row>& f : fields) {
        const QString name = QLatin1String(f.column);
        if (!rows.has_column(name)) continue;  // a column an older database lacks keeps its default
        const QVariant v = rows.value(name);
        // Null text keeps the default, but stored empty text is a value and replaces it.
        if (f.number)
            take_number(v, out.*(f.number));
        else if (!v.isNull())
            out.*(f.text) = v.toString().trimmed();
    }
}

// The company's row of a settings table, inserted with the table's defaults when missing.
db::row_set setup_row(db::connection& c, const QString& table, int company) {
    const auto& d = c.sql();
    // Selecting every column, not the names in the field table, keeps the query valid on a
    // database that lacks some of them; copy_row then skips those.
    const QString select =
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(d.quote(table), d.quote(QStringLiteral("company")));
    db::row_set rows = c.query(d.limit(select, 1), {company});
    if (!rows.empty()) return rows;
    ensure_settings_row(c, table, company);
    // Read again so that the values the database filled in for the new row are returned. The
    // result is not checked here, which is why the callers test for an empty set.
    return c.query(d.limit(select, 1), {company});
}

}  // namespace

// Starts from the struct defaults and overlays the three tables in turn; a table that yields no
// row leaves its part at the defaults.
sale_settings load_sale_settings(db::connection& c, int company) {
    sale_settings s;
    db::row_set sale = setup_row(c, QStringLiteral("sale_setup"), company);
    if (!sale.empty()) {
        sale.move_first();
        copy_row(sale, sale_fields, s.sale);
    }
    db::row_set stock = setup_row(c, QStringLiteral("stock_setup"), company);
    if (!stock.empty()) {
        stock.move_first();
        copy_row(stock, stock_fields, s.stock);
    }
    const auto& d = c.sql();
    // Unlike the two tables above, no row is inserted here when the company has none; the default
    // width then stays.
    const QVariant width =
        c.scalar(d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(d.quote(QStringLiteral("col_width")), d.quote(QStringLiteral("hasab_setup")),
                                  d.quote(QStringLiteral("company"))),
                         1),
                 {company});
    if (width.isValid()) take_number(width, s.hasab.col_width);
    return s;
}

// Fills the same stock part as load_sale_settings, without touching the sale table, for callers
// that need nothing else.
stock_setup load_stock_settings(db::connection& c, int company) {
    stock_setup s;
    db::row_set stock = setup_row(c, QStringLiteral("stock_setup"), company);
    if (!stock.empty()) {
        stock.move_first();
        copy_row(stock, stock_fields, s);
    }
    return s;
}

// Only builds the statement and its bound value, without running it, so a caller can execute it in
// its own way and hand the rows to auto_final_of.
std::pair<QString, db::binds> auto_final_read(const db::connection& c, int company) {
    const auto& d = c.sql();
    return {d.limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                        .arg(d.quote(QStringLiteral("auto_final")), d.quote(QStringLiteral("sale_setup")),
                             d.quote(QStringLiteral("company"))),
                    1),
            {company}};
}

// Expects the flag in the first column of the first row, as auto_final_read selects it.
bool auto_final_of(const db::row_set& r) {
    qint64 n = 0;
    if (!r.empty()) take_number(r.value_at(0, 0), n);
    // Only exactly 1 counts as on: "1.0" is read as 1 and gives true, while 2, null or no row
    // gives false.
    return n == 1;
}

bool read_auto_final(db::connection& c, int company) {
    const auto [sql, values] = auto_final_read(c, company);
    return auto_final_of(c.query(sql, values));
}

}  // namespace sales
