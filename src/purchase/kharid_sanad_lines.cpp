// The purchase invoice screen's lines and additions: showing and reading them, the totals
// they make, spreading the additions over the lines and the lines' unit serials.

#include "purchase/kharid_sanad.h"
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include "documents/document_kind.h"
#include "library/list_refresh.h"
#include "library/cartable_link.h"
#include "library/field_binding.h"
#include "library/input_checks.h"
#include "library/line_description.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_description.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_printing.h"
#include "purchase/kharid_final_book.h"
#include "purchase/kharid_invoice_rules.h"
#include "reports/cardex_query.h"
#include "reports/report_lists.h"
#include "reports/report_rights_store.h"
#include "purchase/kharid_sanad_print.h"
#include "sales/sale_screen_cells.h"
#include "purchase/kharid_return_old.h"
#include "purchase/kharid_sanad_view.h"
#include "purchase/kharid_sanad_pish.h"
#include "masterdata/lists/list_queries.h"
#include "sales/sale_return_side.h"
#include "stock/warehouse_referral_reply.h"
#include "sales/sale_invoice_header_writes.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rules.h"
#include "documents/line_lookups.h"
#include "sales/sale_shared_screens.h"
#include "sales/sale_sanad_widgets.h"
#include "schema/table_declaration.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"

namespace purchase {

namespace {

using documents::document_column;

using namespace sales::screen_cells;

}  // namespace

const line_description<kharid_line>& kharid_lines(bool with_discount) {
    using L = kharid_line;
    auto build = [](bool discount) {
        // The cells take their lengths and digits from the stored lines.
        line_description<L> d(QStringLiteral("sale_book_radif"), schema::declared_text_length,
                              schema::declared_number_digits);
        // A typed fraction of an amount or rate rounds away from zero.
        const cell_columns<L> c(d, core::rounding::half_away);
        const auto none = [](const L&) { return QString(); };

        c.text("part", QStringLiteral("كد كالا"), &L::part, 90);
        c.text("part_name", QStringLiteral("نام كالا"), &L::part_name, 200);
        c.quantity("quantity", QStringLiteral("تعداد"), &L::quantity, QStringLiteral("###,###.##"), 80);
        c.quantity("carton", QStringLiteral("کارتن / وزن"), &L::carton, QStringLiteral("####.#"), 60);
        c.quantity("fee", QStringLiteral("في"), &L::fee, QStringLiteral("###,###"), 90);
        c.money("amount", QStringLiteral("مبلغ نهايي"), &L::amount, &L::amount_typed, 100);
        c.whole_number("request", QStringLiteral("درخواست"), &L::request_number, QStringLiteral("#####"), 60);
        // A centre or project stored as "0" (none) shows empty, whichever document the line
        // comes from.
        for (const auto& [name, caption, member] :
             {std::tuple{"center", QStringLiteral("مركز"), &L::center},
              std::tuple{"projeh", QStringLiteral("پروژه"), &L::projeh}})
            d.custom(n(name), caption,
                     [m = member](const L& l) {
                         const QString t = (l.*m).trimmed();
                         return t == QLatin1String("0") ? QString() : t;
                     },
                     [m = member](L& l, const QString& t) { l.*m = t.trimmed(); }, {.width = 50});
        // The dates are read as the cells hold them: the written invoice gives a blank one the
        // empty date, the receipt takes it unchanged.
        for (const auto& [name, caption, member] :
             {std::tuple{"expire_date", QStringLiteral("تاريخ اعتبار"), &L::expire_date},
              std::tuple{"tolid_date", QStringLiteral("تاريخ توليد"), &L::tolid_date}})
            d.custom(n(name), caption, [m = member](const L& l) { return l.*m; },
                     [m = member](L& l, const QString& t) { l.*m = t; },
                     {.width = 80, .format = QStringLiteral("####/##/##")});
        c.text("lot_number", QStringLiteral("سري ساخت"), &L::lot_number, 80);
        c.quantity("dollar", QStringLiteral("ارز خارجي"), &L::dollar, QStringLiteral("###,###.##"), 80);
        c.text("no_dollar", QStringLiteral("نوع ارز"), &L::no_dollar, 80);
        c.whole_number("dollar_convert", QStringLiteral("نرخ تبديل"), &L::dollar_convert, QStringLiteral("###,###,###"));
        c.text("gharar", QStringLiteral("شماره قرارداد"), &L::gharar, 90);
        c.whole_number("dabir", QStringLiteral("رديف انديكاتور"), &L::dabir, QStringLiteral("#####"));
        // The letter kind takes five characters, fewer than its column holds.
        c.text("no_dabir", QStringLiteral("نوع نامه"), &L::no_dabir, 80, 5);
        c.text("dish", QStringLiteral("نوع ظرف"), &L::dish, 80);
        c.text("dish_serial", QStringLiteral("سريال ظرف"), &L::dish_serial, 80);
        c.text("description", QStringLiteral("توضيحات"), &L::description, 240);
        // The attribute serial as shown, read back as the one loaded.
        c.hidden("dish_serial_first", [](const L& l) { return l.dish_serial.trimmed(); },
                 [](L& l, const QString& t) { l.dish_serial_first = t.trimmed(); });
        // The unit serials of the line, one ";" list per column.
        for (const auto& [name, member] :
             {std::pair{"serial_in", &sales::serial_lists::serial_in}, std::pair{"serial_out", &sales::serial_lists::serial_out},
              std::pair{"date1", &sales::serial_lists::date1}, std::pair{"date2", &sales::serial_lists::date2},
              std::pair{"attach", &sales::serial_lists::attach}})
            c.hidden(name, [m = member](const L& l) { return l.serials.*m; },
                     [m = member](L& l, const QString& t) { l.serials.*m = t; });
        // Work cells: the tax class is written by the totals and read back, so that a line whose
        // item is not found keeps the class it had; the others stay empty.
        for (const char* work : {"quantity_serial", "amtiyaz", "sample1"}) c.hidden(work, none);
        c.hidden("sample2", [](const L& l) { return l.sample2.format(); },
                 [](L& l, const QString& t) { l.sample2 = core::rate::parse(t.trimmed()).value_or(core::rate()); });
        // The line discount: the invoice's; a return stores none.
        if (discount) c.money("takhfif", QStringLiteral("تخفيف"), &L::takhfif, 90);
        return d;
    };
    static const line_description<L> lines = build(true);
    static const line_description<L> return_lines = build(false);
    return with_discount ? lines : return_lines;
}

void kharid_sanad::add_line_row(const kharid_line& l) {
    lines_->add_row(kharid_lines(!look_.returns).row(l));
}

void kharid_sanad::show_lines(const kharid_invoice& inv) {
    for (const kharid_line& l : inv.lines) {
        // Blank rows keep the positions the invoice's lines were stored at (their unit serials
        // name them by position); a received pro-forma and a review, which store nothing, show
        // one row per stored line.
        if (!look_.proforma && !look_.review)
            while (lines_->row_count() < l.radif - 1) lines_->add_row({});
        add_line_row(l);
    }
}

void kharid_sanad::show_additions(const kharid_invoice& inv) {
    for (const sales::sale_invoice_addition& a : inv.header.additions) {
        additions_->add_row(QStringList(additions_->column_count(), QString()));
        put_addition(additions_->row_count() - 1, a);
    }
    // A blank row to choose another addition or deduction in (a review chooses none).
    if (!look_.review) additions_->add_row(QStringList(additions_->column_count(), QString()));
}

void kharid_sanad::put_addition(int row, const sales::sale_invoice_addition& a) {
    quietly([&] {
        additions_->set_text(row, n("tik"), a.tik == 0 ? QString() : QString::number(a.tik));
        // The received pro-forma shows a percentage share unrounded until it is stored.
        additions_->set_text(row, n("amount"), look_.proforma ? plain(exact_amount(a)) : plain_money(a.amount));
        additions_->set_text(row, n("name"), a.name.trimmed());
        additions_->set_text(row, n("serial"), a.serial.trimmed());
        additions_->set_text(row, n("percent_add"), a.percent_add.is_zero() ? QString() : a.percent_add.format());
        additions_->set_text(row, n("num_add"), plain_money(a.num_add));
        additions_->set_text(row, n("no_add"), QString::number(a.no_add));
        additions_->set_text(row, n("arzesh"), QString::number(a.arzesh));
        additions_->set_text(row, n("mabna"), QString::number(a.mabna));
        additions_->set_text(row, n("mabna_takhfif"), QString::number(a.mabna_takhfif));
        additions_->set_text(row, n("takhfif"), QString::number(a.takhfif));
    });
}

void kharid_sanad::read_lines(kharid_invoice& inv) {
    inv.lines.clear();
    // Every grid row counts, blank ones included: the checks number the lines by grid position.
    for (int row = 0; row < lines_->row_count(); ++row) {
        kharid_line l;
        l.radif = row + 1;
        kharid_lines(!look_.returns).read_row(lines_, row, l);
        inv.lines.push_back(l);
    }
}

void kharid_sanad::point_at_line_without_item(const kharid_invoice& inv) {
    if (const std::optional<qint64> radif = sales::first_line_without_item(inv.lines))
        lines_->set_current(int(*radif) - 1, n("part"));
}

std::vector<int> kharid_sanad::read_additions(kharid_invoice& inv) {
    inv.header.additions.clear();
    std::vector<int> rows;
    for (int row = 0; row < additions_->row_count(); ++row) {
        auto cell = [&](const char* c) { return additions_->text(row, n(c)); };
        sales::sale_invoice_addition a = addition_from_cells(cell);
        if (look_.proforma) set_exact_amount(a, typed_quantity(cell("amount")));
        // The received pro-forma counts an amount typed with no name; the invoice and the return
        // store only named rows, so their totals take only those.
        if (a.name.isEmpty() && (exact_amount(a).is_zero() || !look_.proforma)) continue;
        a.tik = cell("tik").trimmed().toLongLong();
        inv.header.additions.push_back(a);
        rows.push_back(row);
    }
    return rows;
}

void kharid_sanad::drop_unnamed_additions(kharid_invoice& inv) {
    std::erase_if(inv.header.additions, [](const sales::sale_invoice_addition& a) { return a.name.isEmpty(); });
}

kharid_totals kharid_sanad::totals_of(kharid_invoice& inv) {
    if (look_.proforma) return compute_pish_totals(inv);
    return compute_kharid_totals(inv, read_kharid_facts(*session().conn, session().company, inv), totals_rule());
}

kharid_totals kharid_sanad::calc_totals() {
    if (computing_) return totals_;
    computing_ = true;
    struct reset {
        bool& flag;
        ~reset() { flag = false; }
    } r{computing_};
    kharid_invoice inv;
    read_lines(inv);
    const std::vector<int> rows = read_additions(inv);
    totals_ = totals_of(inv);
    quietly([&] {
        for (const kharid_line& l : inv.lines) lines_->set_text(int(l.radif) - 1, n("sample2"), l.sample2.format());
        for (size_t k = 0; k < rows.size(); ++k) put_addition(rows[k], inv.header.additions[k]);
    });
    show_totals();
    return totals_;
}

void kharid_sanad::show_totals() {
    put_total(n("sum_quantity"), kharid_quantity_total(totals_.sum_quantity));
    put_total(n("sum_amount"), shown_money(totals_.sum_amount));
    put_total(n("sum_sayer"), shown_money(totals_.sum_sayer));
    put_total(n("sum_arzesh"), shown_money(totals_.sum_arzesh));
    put_total(final_total(), shown_money(totals_.sum_amount_f));
    paint_signed_totals();
}

void kharid_sanad::put_total(const QString& name, const QString& text) {
    // The received pro-forma's totals show "0" only until the first are worked out: a zero total
    // is empty text from then on.
    if (!look_.proforma) return set_total(name, text);
    if (auto* l = findChild<QLabel*>(name)) l->setText(text);
}

void kharid_sanad::paint_signed_totals() {
    // The net of the additions (and on the pro-forma the final total too): blue above zero, red
    // otherwise.
    std::vector<std::pair<QString, core::money>> signed_totals = {{n("sum_sayer"), totals_.sum_sayer}};
    if (look_.proforma) signed_totals.emplace_back(final_total(), totals_.sum_amount_f);
    for (const auto& [name, value] : signed_totals)
        if (auto* l = findChild<QLabel*>(name))
            l->setStyleSheet(value.rials() > 0 ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
}

void kharid_sanad::on_cell_changed(int row, const QString& column) {
    static const std::pair<const char*, int> watched[] = {
        {"quantity", purchase::cell_quantity}, {"carton", cell_carton}, {"fee", cell_fee}, {"amount", cell_amount}};
    for (const auto& [name, index] : watched) {
        if (column != QLatin1String(name)) continue;
        kharid_cells cells{lines_->text(row, n("part")), lines_->text(row, n("quantity")),
                           lines_->text(row, n("carton")), lines_->text(row, n("fee")),
                           lines_->text(row, n("amount"))};
        after_kharid_cell(cells, index, [this](const QString& part) -> std::optional<core::quantity> {
            const auto z = sales::item_zarib1(*session().conn, session().company, part);
            if (!z) return std::nullopt;
            return core::quantity::from_db(QVariant(*z));
        });
        quietly([&] {
            lines_->set_text(row, n("quantity"), cells.quantity);
            lines_->set_text(row, n("carton"), cells.carton);
            lines_->set_text(row, n("fee"), cells.fee);
            lines_->set_text(row, n("amount"), cells.amount);
        });
        // The totals follow when the grid is left (or the document is saved), not at each cell.
    }
}

void kharid_sanad::take_chosen_price(widgets::grid_drop_down* list, int position) {
    const int row = lines_->current_row();
    if (row < 0 || position < 0) return;
    const qint64 price = list->list().rows().value_at(position, n("price")).toLongLong();
    kharid_cells cells{lines_->text(row, n("part")), lines_->text(row, n("quantity")), lines_->text(row, n("carton")),
                       lines_->text(row, n("fee")), lines_->text(row, n("amount"))};
    take_item_price(cells, price);
    quietly([&] {
        lines_->set_text(row, n("fee"), cells.fee);
        lines_->set_text(row, n("amount"), cells.amount);
    });
}

void kharid_sanad::spread_additions() {
    calc_totals();
    kharid_invoice inv;
    read_lines(inv);
    const std::vector<int> rows = read_additions(inv);
    const kharid_facts facts = read_kharid_facts(*session().conn, session().company, inv);
    const spread_result done = spread_open_additions(inv, facts, totals_.sum_amount, totals_rule());
    // With no items total there is nothing to spread over: the lines stay as they are.
    if (done == spread_result::no_items_total)
        throw refusal(QStringLiteral(" جمع مبلغ كالاها صفر است .... اعمال عوارض بر في و مبلغ كالاها امكان پذير نيست "));
    if (done != spread_result::spread) return;
    quietly([&] {
        for (const kharid_line& l : inv.lines) {
            const int row = int(l.radif) - 1;
            if (lines_->text(row, n("amount")).trimmed().isEmpty() && l.amount.is_zero()) continue;
            lines_->set_text(row, n("fee"), plain(l.fee));
            lines_->set_text(row, n("amount"), plain_money(l.amount));
        }
        for (size_t k = 0; k < rows.size(); ++k) put_addition(rows[k], inv.header.additions[k]);
    });
    mark_dirty();
    calc_totals();
}

void kharid_sanad::keep_payment_layout(QWidget* list) {
    if (session().layout_report_folder.isEmpty()) return;
    auto* grid = list->findChild<widgets::data_grid*>(n("SSDBGrid1"));
    const QString path = QDir(session().layout_report_folder)
                             .filePath(look_.returns ? n("kharid_return_pos.grd") : n("kharid_pos.grd"));
    if (grid && !QFileInfo::exists(path)) grid->save_layout(path);
}

void kharid_sanad::open_payments() {
    sales::treasury_link link;
    link.purchase = true;
    keep_payment_layout(
        sales::installed_shared_screens().open_treasury_list(session(), QString::number(shown_serial()), link));
}

void kharid_sanad::edit_line_serials() {
    const int row = lines_->current_row();
    if (row < 0 || row >= lines_->row_count()) return;
    auto cell = [&](const char* column) { return lines_->text(row, n(column)); };
    // The return's sheet also keeps each unit's count, in the line's `quantity_serial` (stored
    // nowhere: a return read back shows none).
    const bool counts = look_.returns;
    const sales::serial_lists lists{cell("serial_in"), cell("serial_out"), cell("date1"),
                                    cell("date2"),     cell("attach"),     counts ? cell("quantity_serial") : QString()};
    sales::serial_sheet_look look;
    // The return's sheet keeps its own name and layout file.
    look.name = look_.returns ? n("kharid_return_old_serial") : n("kharid_sanad_serial");
    look.caption = QStringLiteral("فرم اطلاعات مربوط به سريال كالا & خريد");
    look.layout_file = look.name + QStringLiteral(".grd");
    look.quantities = counts;
    look.remarks_editor = false;
    // The return's sheet stands a quarter of the free height down.
    if (look_.returns) look.top_divisor = 4;
    look.shows_position = true;
    // The invoice's range boxes take ten figures; its remark cell has no list.
    if (!look_.returns) {
        look.range_length = 10;
        look.remarks_list = false;
    }
    look.saved = QStringLiteral(" در اطلاعات فاكتور خريد ذخيره شد ");
    look.pack = [counts](const std::vector<sales::serial_row>& rows) {
        const packed_serials p = pack_kharid_serial_rows(rows, counts);
        return sales::serial_sheet_look::packed{p.lists, p.message, p.row};
    };
    const std::optional<sales::serial_lists> written = sales::installed_shared_screens().edit_serials(
        session(), cell("part").trimmed(), cell("part_name").trimmed(), lists, this, std::move(look));
    if (!written) return;
    const sales::serial_lists& w = *written;
    const std::pair<const char*, QString> cells[] = {{"serial_in", w.serial_in}, {"serial_out", w.serial_out},
                                                     {"date1", w.date1},         {"date2", w.date2},
                                                     {"attach", w.attach}};
    for (const auto& [column, text] : cells) lines_->set_text(row, n(column), text);
    if (counts) lines_->set_text(row, n("quantity_serial"), w.quantity_serial);
}

}  // namespace purchase
