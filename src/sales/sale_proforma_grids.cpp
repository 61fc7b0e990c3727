/*
 * Moves pro-forma lines and additions between a sale_invoice record and the two grids of a screen.
 * One static description, proforma_lines(), drives the lines in both directions, while additions
 * are written and read cell by cell under their column names. After a change, the row is lifted
 * into line_cells, put through the line rules and written back. For the totals, the grids are read
 * into a record, compute_totals works on it, and the results return to the rows they came from.
 * That return depends on radif holding a line's row number and on additions keeping the order of
 * the named rows.
 */
#include "sales/sale_proforma_grids.h"

#include <QLabel>
#include <QWidget>

#include "documents/document_screen.h"
#include "library/line_description.h"
#include "library/sale_price_queries.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/text_format.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_screen_cells.h"
#include "sales/sale_settings.h"
#include "schema/table_declaration.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

using documents::document_column;

QString n(const char* s) {
    return QString::fromLatin1(s);
}
// Only the exact text "0" is blanked after trimming; "0.0" or "00" stays as it is.
QString blank_zero(const QString& v) {
    const QString t = v.trimmed();
    return t == u"0"_s ? QString() : t;
}
// A blank date and the all-zero date both become empty_date(), so a record holds a single form of
// "no date". Other text is passed on as typed, without trimming.
QString date_or_empty(const QString& d) {
    return d.trimmed().isEmpty() || d.trimmed() == u"0000/00/00"_s ? empty_date() : d;
}
bool has(const widgets::data_grid* g, const char* column) {
    return g->column_index(n(column)) >= 0;
}
// A column the grid lacks reads as empty text, so the same reading code serves grids with
// different sets of columns.
QString cell(const widgets::data_grid* g, int row, const char* column) {
    return has(g, column) ? g->text(row, n(column)) : QString();
}
// Writes nothing when the column is missing or the cell already holds the text, so putting a whole
// line back touches only the cells that differ.
void put(widgets::data_grid* g, int row, const char* column, const QString& v) {
    if (has(g, column) && g->text(row, n(column)) != v) g->set_text(row, n(column), v);
}

}  // namespace

// Built once, on the first call, and shared by all later callers. Nothing that depends on the
// company or the screen may go in here; such captions are set on a copy in proforma_line_columns.
const line_description<sale_invoice_line>& proforma_lines() {
    using L = sale_invoice_line;
    static const line_description<L> lines = [] {
        // The cells take their lengths and digits from the stored lines.
        line_description<L> d(QStringLiteral("sale_book_radif"), schema::declared_text_length,
                              schema::declared_number_digits);
        // The helper lambdas hold d by reference and are used only while it is being built. The
        // functions they hand to custom live on inside the description, so those capture the
        // member pointer and the flag by value.
        auto text = [&d](const char* name, const QString& caption, QString L::*m, int width, bool blank_when_zero = false) {
            d.custom(n(name), caption,
                     [m, blank_when_zero](const L& l) { return blank_when_zero ? blank_zero(l.*m) : (l.*m).trimmed(); },
                     [m](L& l, const QString& t) { l.*m = t.trimmed(); }, {.width = width});
        };
        // The cell shows the stored date as it stands; only reading it back turns blank and zero
        // dates into the empty date.
        auto date = [&d](const char* name, const QString& caption, QString L::*m) {
            d.custom(n(name), caption, [m](const L& l) { return l.*m; },
                     [m](L& l, const QString& t) { l.*m = date_or_empty(t); }, {.width = 80});
        };
        const screen_cells::cell_columns<L> c(d);
        // A hidden work column the totals write; read as they wrote it.
        auto work = [&d](const char* name, std::function<QString(const L&)> show,
                         std::function<void(L&, const QString&)> read) {
            d.custom(n(name), {}, std::move(show), std::move(read), {.width = 60, .visible = false});
        };
        const auto none = [](const L&) { return QString(); };
        // Makes the show and read functions of one money member, so that the three share columns
        // further down differ only in name and member.
        const auto share = [](record_money L::*m) {
            return std::pair{std::function<QString(const L&)>([m](const L& l) { return screen_cells::plain_money(l.*m); }),
                             std::function<void(L&, const QString&)>(
                                 [m](L& l, const QString& t) { l.*m = core::money::from_rials(cell_rials(t)); })};
        };

        // The order of these calls matters: copy_proforma_lines pairs names() with the cells of
        // row() by position.
        text("part", u"كد كالا"_s, &L::part, 90);
        text("part_name", u"نام كالا"_s, &L::part_name, 220);
        c.quantity("quantity", u"تعداد"_s, &L::quantity, u"###,###.##"_s, 80);
        c.quantity("carton", u"كارتن"_s, &L::carton, u"####.#"_s, 50);
        c.quantity("fee", u"في"_s, &L::fee, u"###,###"_s, 90);
        c.money("amount", u"مبلغ"_s, &L::amount, 110);
        c.money("takhfif_s", u"تخفيف شرکتي"_s, &L::takhfif_s, 90);
        c.money("takhfif", u"تخفيف"_s, &L::takhfif, 90);
        // The last argument blanks a stored "0", so code 0 shows as an empty cell. Reading that
        // cell back gives the line an empty text, not "0".
        text("center", u"مركز"_s, &L::center, 60, true);
        text("projeh", u"پروژه"_s, &L::projeh, 60, true);
        date("expire_date", u"تاريخ اعتبار"_s, &L::expire_date);
        c.quantity("dollar", u"ارز خارجي"_s, &L::dollar, u"###,###"_s, 80);
        // The currency kind and rate are kept as typed, with or without a currency amount.
        d.custom(
            n("no_dollar"), u"نوع ارز"_s, [](const L& l) { return l.no_dollar.trimmed(); },
            [](L& l, const QString& t) { l.no_dollar = t; }, {.width = 80});
        // The rate is a whole number, taken as the rials of the money value in the cell. A rate of
        // 0 shows as an empty cell.
        d.custom(
            n("dollar_convert"), u"نرخ تبديل"_s,
            [](const L& l) { return l.dollar_convert == 0 ? QString() : QString::number(l.dollar_convert); },
            [](L& l, const QString& t) { l.dollar_convert = screen_cells::cell_money(t).rials(); },
            {.width = 80, .format = u"###,###,###"_s, .figure = true});
        text("gharar", u"قرارداد"_s, &L::gharar, 100);
        // Their captions are the stock settings' (proforma_line_columns).
        text("dish", {}, &L::dish, 80);
        text("dish_serial", {}, &L::dish_serial, 80);
        text("description", u"توضيحات"_s, &L::description, 220);
        // sample1 and sample2 show nothing for a line just put into the grid, even if the record
        // has values. They are filled when rework_proforma_totals writes its results back, and a
        // later read takes them from there.
        work("sample1", none, [](L& l, const QString& t) { l.sample1 = core::money::from_rials(cell_rials(t)); });
        // cell_micros counts millionths and the rate counts ten-thousandths, hence the division by
        // 100: a cell of 9.5 is 9500000 micros and becomes 95000 units.
        work("sample2", none,
             [](L& l, const QString& t) { l.sample2 = core::rate::from_units(cell_micros(t) / 100); });
        for (const auto& [name, member] : {std::pair{"sum_arzesh_row", &L::sum_arzesh},
                                           std::pair{"sum_arzesh_row1", &L::sum_arzesh1},
                                           std::pair{"sum_arzesh_row2", &L::sum_arzesh2}}) {
            auto [show, read] = share(member);
            work(name, std::move(show), std::move(read));
        }
        date("tolid_date", u"تاريخ توليد"_s, &L::tolid_date);
        text("lot_number", u"سريال ساخت"_s, &L::lot_number, 80);
        return d;
    }();
    return lines;
}

std::vector<widgets::grid_column> proforma_line_columns(const QString& dish_name, const QString& dish_name2) {
    // columns is a copy, so one company's captions do not stay behind in the shared description.
    std::vector<widgets::grid_column> columns = proforma_lines().columns();
    for (widgets::grid_column& c : columns) {
        if (c.name == u"dish"_s) c.caption = dish_name;
        if (c.name == u"dish_serial"_s) c.caption = dish_name2;
    }
    return columns;
}

// The columns without a caption carry the figures an addition is calculated from. They must be in
// the grid although the user does not see them: put skips a missing column and cell reads it as
// empty, so read_proforma_additions would lose the figure.
std::vector<widgets::grid_column> proforma_addition_columns() {
    return {document_column(n("amount"), u"مبلغ"_s, u"###,###,###"_s, 120),
            document_column(n("name"), u"نام "_s, {}, 220),
            document_column(n("serial"), u"سريال"_s, {}, 60),
            document_column(n("percent_add"), {}, {}, 60, false),
            document_column(n("num_add"), {}, {}, 60, false),
            document_column(n("no_add"), {}, {}, 60, false),
            document_column(n("arzesh"), {}, {}, 60, false),
            document_column(n("mabna"), {}, {}, 60, false),
            document_column(n("mabna_takhfif"), {}, {}, 60, false),
            document_column(n("takhfif"), {}, {}, 60, false)};
}

// The label names and the setting names look alike but do not match one to one: label mtakmil1
// takes takmil11, while mtakmil7 and mtakmil71 both take takmil71. A label that the screen does
// not have is passed over.
void apply_proforma_captions(QWidget* screen, const sale_setup& s) {
    const std::pair<const char*, const QString*> captions[] = {
        {"mtakmil1", &s.takmil11},  {"mtakmil2", &s.takmil21},   {"mtakmil3", &s.takmil31},  {"mtakmil4", &s.takmil41},
        {"mtakmil5", &s.takmil51},  {"mtakmil6", &s.takmil61},   {"mtakmil7", &s.takmil71},  {"mtakmil8", &s.takmil81},
        {"mtakmil9", &s.takmil91},  {"mtakmil10", &s.takmil101}, {"mtakmil71", &s.takmil71}, {"mtakmil81", &s.takmil81},
        {"mtakmil91", &s.takmil91}, {"mtakmil101", &s.takmil101}};
    for (const auto& [label, text] : captions) {
        if (auto* l = screen->findChild<QLabel*>(QString::fromLatin1(label))) l->setText(text->trimmed());
    }
}

void apply_proforma_line_settings(widgets::data_grid* g, const sale_settings& s, bool entry) {
    auto show = [g](const char* column, bool on) {
        if (has(g, column)) g->set_column_visible(n(column), on);
    };
    const sale_setup& x = s.sale;
    show("takhfif_s", x.takhfif_s != 0);
    show("center", x.center != 0);
    show("projeh", x.projeh != 0);
    // One setting governs a group of columns: expire_date also decides on tolid_date and
    // lot_number, dollar on the currency kind and rate, and dish on dish_serial.
    for (const char* c : {"expire_date", "tolid_date", "lot_number"}) show(c, x.expire_date != 0);
    for (const char* c : {"dollar", "no_dollar", "dollar_convert"}) show(c, x.dollar != 0);
    show("gharar", x.gharar != 0);
    show("dish", x.dish != 0);
    show("dish_serial", x.dish != 0);
    // Their widths are the design's whatever the saved layout held (15 twips a pixel).
    for (const auto& [column, twips] : {std::pair{"expire_date", 1200}, std::pair{"tolid_date", 1200},
                                        std::pair{"lot_number", 1500}, std::pair{"dollar", 1200},
                                        std::pair{"dollar_convert", 1200}, std::pair{"no_dollar", 1200},
                                        std::pair{"gharar", 2000}, std::pair{"center", 1000}, std::pair{"projeh", 1000}})
        if (has(g, column)) g->set_column_width(n(column), (twips + 7) / 15);
    // Columns are only locked here, never unlocked, so settings that lift a lock do not free a
    // grid that an earlier call has locked. Unlike the visibility settings, which accept any value
    // but 0, a lock needs exactly 1.
    if (x.fee_edit_pish == 1) {
        g->set_column_locked(n("fee"), true);
        if (entry) g->set_column_locked(n("amount"), true);
    }
    if (x.takhfif_edit_pish == 1) g->set_column_locked(n("takhfif_s"), true);
}

// Adds after the rows already there; a caller that wants only this record's lines has to empty the
// grid first.
void show_proforma_lines(widgets::data_grid* g, const sale_invoice& inv) {
    for (const sale_invoice_line& l : inv.lines) g->add_row(proforma_lines().row(l));
}

void copy_proforma_lines(widgets::data_grid* g, const sale_invoice& from, QWidget* screen) {
    // The columns left out are the work cells of the totals, which belong to the source document,
    // and tolid_date and lot_number. A column added to proforma_lines() is not copied until it is
    // named here too.
    static const QStringList copied = {u"part"_s,      u"part_name"_s,   u"quantity"_s,       u"carton"_s,  u"fee"_s,
                                       u"amount"_s,    u"takhfif_s"_s,   u"takhfif"_s,        u"center"_s,  u"projeh"_s,
                                       u"expire_date"_s, u"dollar"_s,    u"no_dollar"_s,      u"dollar_convert"_s,
                                       u"gharar"_s,    u"dish"_s,        u"dish_serial"_s,    u"description"_s};
    static const QStringList blank_at_zero = {u"carton"_s, u"center"_s, u"projeh"_s, u"dollar"_s, u"dollar_convert"_s};
    const QStringList names = proforma_lines().names();
    core::quantity quantity;
    core::money amount;
    for (const sale_invoice_line& l : from.lines) {
        QStringList row = proforma_lines().row(l);
        // row() gives a cell for each column of the description, and a cell that is not copied is
        // emptied rather than removed, so the cells after it keep their places.
        for (int i = 0; i < row.size() && i < names.size(); ++i) {
            const QString value = row[i].trimmed();
            // For example, a carton of "0" arrives as an empty cell, while a fee of "0" is copied
            // as "0" because fee is not in blank_at_zero.
            const bool kept = copied.contains(names[i]) && !(blank_at_zero.contains(names[i]) && value == u"0"_s);
            row[i] = kept ? value : QString();
        }
        g->add_row(row);
        // Summed from the record's values rather than from the cell texts, so the number format of
        // the cells plays no part.
        quantity += l.quantity;
        amount += l.amount;
    }
    // Until the totals are worked out again, the labels show the copied lines alone.
    if (auto* l = screen->findChild<QLabel*>(n("sum_quantity")))
        l->setText(widgets::format_number(quantity.format(2, false), u"###,##0.0#"_s));
    if (auto* l = screen->findChild<QLabel*>(n("sum_amount")))
        l->setText(amount.rials() == 0 ? QString() : amount.format(true));
}

// Replaces the lines of inv and leaves its other fields alone.
void read_proforma_lines(const widgets::data_grid* g, sale_invoice& inv, bool every_row) {
    inv.lines.clear();
    for (int row = 0; row < g->row_count(); ++row) {
        if (!every_row && g->text(row, n("part")).trimmed().isEmpty()) continue;
        sale_invoice_line l;
        // radif counts skipped rows too: with items in rows 0 and 2 and an empty row 1, the lines
        // get radif 1 and 3. rework_proforma_totals finds the row again as radif - 1, so numbering
        // the lines without gaps would send results to the wrong rows.
        l.radif = row + 1;
        proforma_lines().read_row(g, row, l);
        inv.lines.push_back(l);
    }
}

// Amounts go in as plain digits without separators, and the row must already exist. Cells are
// addressed by name, so the order of the grid's columns does not matter.
void put_proforma_addition(widgets::data_grid* g, int row, const sale_invoice_addition& a) {
    put(g, row, "amount", QString::number(a.amount.rials()));
    put(g, row, "name", a.name.trimmed());
    put(g, row, "serial", a.serial.trimmed());
    put(g, row, "percent_add", a.percent_add.format(-1, false));
    put(g, row, "num_add", QString::number(a.num_add.rials()));
    put(g, row, "no_add", QString::number(a.no_add));
    put(g, row, "arzesh", QString::number(a.arzesh));
    put(g, row, "mabna", QString::number(a.mabna));
    put(g, row, "mabna_takhfif", QString::number(a.mabna_takhfif));
    put(g, row, "takhfif", QString::number(a.takhfif));
}

// Adds an empty row as wide as the grid and then fills it by name. The extra blank row has no
// name, so read_proforma_additions passes over it until the user fills it in.
void show_proforma_additions(widgets::data_grid* g, const sale_invoice& inv, bool blank_row) {
    for (const sale_invoice_addition& a : inv.additions) {
        g->add_row(QStringList(g->column_count(), QString()));
        put_proforma_addition(g, g->row_count() - 1, a);
    }
    if (blank_row) g->add_row(QStringList(g->column_count(), QString()));
}

void read_proforma_additions(const widgets::data_grid* g, sale_invoice& inv) {
    inv.additions.clear();
    for (int row = 0; row < g->row_count(); ++row) {
        auto c = [&](const char* column) { return cell(g, row, column); };
        // The name decides whether a row counts: an amount in a row without a name is ignored.
        // rework_proforma_totals repeats this test to match rows with additions, so the two must
        // change together.
        if (c("name").trimmed().isEmpty()) continue;
        sale_invoice_addition a;
        a.serial = c("serial").trimmed();
        a.name = c("name").trimmed();
        // Whole numbers drop their fraction: 1250.75 is 1250750000 micros and gives 1250 rials.
        // The percentage keeps four decimals instead: 7.5 gives 75000 units.
        a.amount = core::money::from_rials(cell_micros(c("amount")) / 1000000);
        a.percent_add = core::rate::from_units(cell_micros(c("percent_add")) / 100);
        a.num_add = core::money::from_rials(cell_micros(c("num_add")) / 1000000);
        a.no_add = cell_micros(c("no_add")) / 1000000;
        a.arzesh = cell_micros(c("arzesh")) / 1000000;
        a.mabna = cell_micros(c("mabna")) / 1000000;
        a.mabna_takhfif = cell_micros(c("mabna_takhfif")) / 1000000;
        a.takhfif = cell_micros(c("takhfif")) / 1000000;
        inv.additions.push_back(a);
    }
}

namespace {

// The codes are trimmed because they serve as look-up keys; the date is passed on as the header
// has it.
sale_line_query proforma_line_query(const proforma_header_keys& h, const line_cells& line) {
    sale_line_query q;
    q.agent = h.agent.trimmed();
    q.customer = h.customer.trimmed();
    q.item = line.part.trimmed();
    // A quantity's units are millionths, the same as cell_micros gives, so there is no division
    // here: 2.5 is 2500000 units. The amount is in whole rials and does need one.
    q.quantity = core::quantity::from_units(cell_micros(line.quantity));
    q.line_amount = core::money::from_rials(cell_micros(line.amount) / 1000000);
    q.date = h.date;
    return q;
}

}  // namespace

// The session is held by reference and must outlive the returned context. The header is held as a
// function and asked at each price look-up, so a buyer, agent or date changed after this call
// still counts in the next look-up.
line_context proforma_line_context(session_state& s, std::function<proforma_header_keys()> header, bool fee_locked) {
    line_context ctx;
    ctx.fee_locked = fee_locked;
    ctx.plain = true;
    ctx.proforma = true;
    ctx.sale_price = [&s, header](const line_cells& line) {
        return lookup_sale_price(*s.conn, s.company, proforma_line_query(header(), line)).units();
    };
    ctx.zarib1 = [&s](const QString& part) { return item_zarib1(*s.conn, s.company, part); };
    return ctx;
}

namespace {

// Takes the cells as text, since the line rules work on text. A column the grid lacks stays empty
// here and is skipped again by put_cells.
line_cells cells_of(const widgets::data_grid* g, int row) {
    line_cells l;
    l.part = cell(g, row, "part");
    l.quantity = cell(g, row, "quantity");
    l.carton = cell(g, row, "carton");
    l.fee = cell(g, row, "fee");
    l.amount = cell(g, row, "amount");
    l.takhfif = cell(g, row, "takhfif");
    l.takhfif_s = cell(g, row, "takhfif_s");
    return l;
}

// The item code is read by cells_of but not written back, so the line rules cannot change the item
// of a row through this path.
void put_cells(widgets::data_grid* g, int row, const line_cells& l) {
    put(g, row, "quantity", l.quantity);
    put(g, row, "carton", l.carton);
    put(g, row, "fee", l.fee);
    put(g, row, "amount", l.amount);
    put(g, row, "takhfif", l.takhfif);
    put(g, row, "takhfif_s", l.takhfif_s);
}

}  // namespace

sale_line_query proforma_row_query(const proforma_header_keys& header, const widgets::data_grid* g, int row) {
    return proforma_line_query(header, cells_of(g, row));
}

// There is no minus sign among the accepted characters, so negative figures cannot be typed.
// isDigit accepts the decimal digits of any script, Persian ones included.
void filter_line_keys(widgets::data_grid* g) {
    for (const char* c : {"quantity", "fee", "amount"})
        g->set_key_filter(n(c), [](QChar ch) { return ch.isDigit() || ch == u'.' || ch == u','; });
    for (const char* c : {"takhfif_s", "takhfif"})
        g->set_key_filter(n(c), [](QChar ch) { return ch.isDigit() || ch == u'.' || ch == u',' || ch == u'%'; });
}

// column tells the rules which cell the user changed, and so which of the others have to follow.
// The cell must already hold its new text, because the line is read from the grid here.
void recalc_proforma_line(widgets::data_grid* g, int row, const QString& column, const line_context& ctx) {
    line_cells l = cells_of(g, row);
    after_line_change(l, column, ctx);
    put_cells(g, row, l);
}

// Leaves the grid alone for a row outside it or one without an item, as there is nothing to look
// up. The two cases get their header by different ways: the fee through the function inside ctx,
// the discount through the header argument. Both should describe the same header.
void enter_proforma_cell(session_state& s, widgets::data_grid* g, int row, const QString& column,
                         const proforma_header_keys& header, const line_context& ctx) {
    if (row < 0 || row >= g->row_count() || cell(g, row, "part").trimmed().isEmpty()) return;
    if (column == u"fee"_s) {
        line_cells l = cells_of(g, row);
        on_enter_fee(l, ctx);
        put_cells(g, row, l);
    } else if (column == u"takhfif_s"_s && has(g, "takhfif_s") && g->column(n("takhfif_s")).visible) {
        put(g, row, "takhfif_s",
            screen_cells::plain_money(lookup_discount(*s.conn, s.company, proforma_line_query(header, cells_of(g, row)))));
    }
}

// header is taken by value because it serves as the working record: its lines are replaced from
// the grid and compute_totals changes it, while the caller's record stays as it was.
invoice_totals rework_proforma_totals(session_state& s, sale_invoice header, widgets::data_grid* lines,
                                      widgets::data_grid* additions, qint64 rounding, totals_for of,
                                      bool every_row) {
    read_proforma_lines(lines, header, every_row);
    // Without an additions grid, the additions already in header go into the totals.
    if (additions) read_proforma_additions(additions, header);
    const invoice_totals t = compute_totals(header, database_lookups(*s.conn, s.company), rounding, of);
    for (const sale_invoice_line& l : header.lines) {
        // Undoes the numbering of read_proforma_lines: radif 3 goes back to row 2.
        const int row = int(l.radif) - 1;
        if (row < 0 || row >= lines->row_count()) continue;
        put(lines, row, "sample1", screen_cells::plain_money(l.sample1));
        put(lines, row, "sample2", l.sample2.format(-1, false));
        put(lines, row, "takhfif_s", screen_cells::plain_money(l.takhfif_s));
    }
    if (additions) {
        // k counts the named rows only. With names in rows 0 and 2, additions[0] goes to row 0 and
        // additions[1] to row 2, the order in which they were read.
        size_t k = 0;
        for (int row = 0; row < additions->row_count() && k < header.additions.size(); ++row) {
            if (cell(additions, row, "name").trimmed().isEmpty()) continue;
            put_proforma_addition(additions, row, header.additions[k++]);
        }
    }
    return t;
}

void show_proforma_totals(QWidget* screen, const invoice_totals& t, const sale_invoice& worked) {
    Q_UNUSED(worked);
    show_invoice_totals(screen, t);
}

// A label the screen lacks is skipped, so screens with fewer totals can use this as well.
void show_invoice_totals(QWidget* screen, const invoice_totals& t) {
    auto label = [screen](const char* name, const QString& text, std::optional<bool> positive = std::nullopt) {
        auto* l = screen->findChild<QLabel*>(n(name));
        if (!l) return;
        l->setText(text);
        // Without a value for positive, the label keeps the style it has. Zero counts as not
        // positive, but its text is empty, so no red figure appears.
        if (positive) l->setStyleSheet(*positive ? u"color: rgb(0, 0, 255);"_s : u"color: rgb(255, 0, 0);"_s);
    };
    label("sum_quantity", widgets::format_number(t.sum_quantity.format(2, false), u"###,##0.0#"_s));
    label("sum_amount", t.sum_amount.rials() == 0 ? QString() : t.sum_amount.format(true));
    label("sum_takhfif", t.sum_takhfif.rials() == 0 ? QString() : t.sum_takhfif.format(true));
    label("sum_sayer", t.sum_sayer.rials() == 0 ? QString() : t.sum_sayer.format(true), t.sum_sayer.rials() > 0);
    label("sum_final", t.sum_final.rials() == 0 ? QString() : t.sum_final.format(true), t.sum_final.rials() > 0);
}

}  // namespace sales
