#include "reports/described/item_turnover/turn_part_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <array>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/db/value_text.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/cardex_query.h"
#include "reports/described_reports.h"
#include "reports/layout_printing.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString amount_format = u"###,###"_s;

}  // namespace

namespace {

QString screen_name(report_side side, turn_part_kind kind) {
    const bool sale = side == report_side::sale;
    if (kind == turn_part_kind::attribute) return sale ? u"sale_dish_turn_part"_s : u"kharid_dish_turn_part"_s;
    if (kind == turn_part_kind::breakdown) return sale ? u"sale_turn_part_expire"_s : u"kharid_turn_part_expire"_s;
    return sale ? u"sale_turn_part"_s : u"kharid_turn_part"_s;
}

QString screen_caption(report_side side, turn_part_kind kind) {
    const bool sale = side == report_side::sale;
    if (kind == turn_part_kind::attribute)
        return sale ? u"فروش دوره اي كالا مشخصه & فروش "_s : u"خريد دوره اي كالا مشخصه & خريد "_s;
    if (kind == turn_part_kind::breakdown) return sale ? u"فروش دوره اي كالا با تاريخ اعتبار & فروش "_s : u"خريد دوره اي كالا با تاريخ اعتبار & خريد"_s;
    return sale ? u"فروش دوره اي كالا & فروش "_s : u"خريد دوره اي كالا & خريد "_s;
}

// The totals labels of a result tab: tab 1 as named, tabs 2 and 3 with the tab's number added.
QString label_of(const QString& name, int tab) { return tab <= 1 ? name : name + QString::number(tab); }

// The designed widths, in twips, of the six columns of a result grid's first line (the four
// quantities, the name or on the breakdown screens the tab's key, the code); each column of the
// second line is as wide as the one above it.
std::array<int, 6> designed_widths(report_side side, bool breakdown, int grid) {
    if (!breakdown) return {2858, 2858, 2858, 3201, 4154, 3519};
    if (side == report_side::sale)
        return grid == 3 ? std::array{2831, 2831, 2831, 2831, 2566, 5159} : std::array{2858, 2858, 2858, 2858, 2461, 5159};
    return grid == 1 ? std::array{2858, 2858, 2858, 2858, 2646, 4789} : std::array{2910, 2910, 2910, 2910, 2408, 4815};
}

const QStringList total_names = {u"sum_quantity"_s, u"sum_i_quantity"_s, u"sum_O_quantity"_s, u"sum_f_quantity"_s,
                                 u"sum_amount"_s,   u"sum_i_amount"_s,   u"sum_o_amount"_s,   u"sum_f_amount"_s};

}  // namespace

turn_part_screen::turn_part_screen(session_state& s, report_side side, turn_part_kind kind, QWidget* parent)
    : report_frame(s, screen_name(side, kind), screen_caption(side, kind), parent),
      side_(side),
      breakdown_(kind == turn_part_kind::breakdown),
      attribute_(kind == turn_part_kind::attribute) {
    build_filters();
    build_results();
    // These screens clear nothing: the filters stay until the screen is opened again.
    clear_button()->hide();
    // The purchase screen by expiry date, production date and lot has the item button in place of
    // the cardex button; the attribute screens have no item button.
    if (sale() || !breakdown_) {
        auto* cardex = add_open_button(sale() ? u"كاردكس فروش كالا"_s : u"كاردكس خريد كالا"_s, {"ImageList1", 18});
        cardex->setObjectName(u"m_cardex"_s);
        disconnect(cardex, &QPushButton::clicked, nullptr, nullptr);
        connect(cardex, &QPushButton::clicked, this, [this] { guarded(this, u"m_cardex"_s, [this] { open_cardex(); }); });
    }
    if (!sale() && !attribute_) {
        auto* item = add_open_button(u"تعريف كالا"_s, {"ImageList1", 16});
        item->setObjectName(u"SSCommand3"_s);
        disconnect(item, &QPushButton::clicked, nullptr, nullptr);
        connect(item, &QPushButton::clicked, this, [this] { guarded(this, u"SSCommand3"_s, [this] { open_item(); }); });
    }
    if (breakdown_) {
        // Each breakdown tab is calculated, and its item opened, while it is in front: the
        // buttons stand under the tabs, in sight on each of them.
        buttons_under_tabs();
    }
    // A calculation gives the grid it fills its saved layout again (show_result); the other
    // breakdown tabs keep theirs as they are.
    keep_layouts_at_run();
    // The filters stand above the result: the breakdown grids alone on the three tabs, the one
    // grid of the other screens without a tab.
    filters_above_tabs();
    guarded(this, u"load"_s, [this] {
        load_layouts();
        load();
    });
}

void turn_part_screen::build_filters() {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    for (widgets::jalali_date_edit* d : {d1, d2})
        check_date_on_leave(d, this);
    int row = 1;
    auto field = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, row, 0);
        g->addWidget(w, row++, 1);
    };
    // The warehouse list shows each name without its outer blanks.
    auto picker = [&](const QString& name, const QString& kind) {
        auto* p = widgets::lookup_box(page, name);
        pickers_.insert(name, p);
        if (!kind.isEmpty())
            guarded(this, u"load"_s, [&] {
                bind_lookup(p, lists_, session(), kind, lookup_view{.trimmed = {u"name"_s}});
                names_on_f9(p, kind);
            });
        p->setCurrentIndex(-1);
        return p;
    };
    auto checked_picker = [&](const QString& name, const QString& kind) {
        widgets::lookup_combo* p = picker(name, kind);
        require_in_list(p, this, {}, invalid_text);
        return p;
    };
    field(u"انبار كالا"_s, checked_picker(u"stock_list"_s, u"list_stock"_s));
    tabag_ = new QComboBox(page);
    tabag_->setObjectName(u"mtabag"_s);
    tabag_->setEditable(true);
    field(u"طبقه كالا"_s, tabag_);
    group_ = new QComboBox(page);
    group_->setObjectName(u"mgroup"_s);
    group_->setEditable(true);
    field(u"گروه كالا"_s, group_);
    for (QComboBox* c : {tabag_, group_}) require_in_list(c, this, invalid_text);
    pattern_ = new QLineEdit(page);
    pattern_->setObjectName(u"mnum_part"_s);
    field(u"كد كالا"_s, pattern_);
    widgets::lookup_combo* mix = checked_picker(u"part_mix_list"_s, {});
    mix->set_columns({report_column(u"serial"_s, u"كد"_s, 60), report_column(u"name"_s, u"نام مجموع كالا"_s, 200)});
    mix->set_display_column(u"name"_s);
    mix->set_value_column(u"serial"_s);
    mix->setMinimumWidth(220);
    field(u"مجموع كالا"_s, mix);
    if (breakdown_) {
        for (const auto& [caption, a, b, date] :
             {std::tuple{u"از تاريخ اعتبار"_s, u"mexpire_date1"_s, u"mexpire_date2"_s, true},
              {u"از تاريخ توليد"_s, u"mtolid_date1"_s, u"mtolid_date2"_s, true},
              {u"از سري ساخت"_s, u"mlot1"_s, u"mlot2"_s, false}}) {
            if (date) {
                auto [from, to] = add_date_range(row++, 0, caption, a, b);
                for (widgets::jalali_date_edit* d : {from, to})
                    check_date_on_leave(d, this);
            } else {
                auto [from, to] = add_text_range(row++, 0, caption, a, b);
                ranges_.insert(a, from);
                ranges_.insert(b, to);
            }
        }
    } else if (attribute_) {
        for (auto [name, box] : {std::pair{u"dish_list"_s, &dish_}, {u"dish_serial_list"_s, &dish_serial_}}) {
            // One column of the list's texts, shown and matched by its text.
            widgets::lookup_combo* p = text_drop_down(page, name, u"نام"_s, 3000);
            require_in_list(p, this, {}, invalid_text);
            *box = p;
            g->addWidget(p, row++, 1);
        }
    } else if (sale()) {
        // The buyer last chosen is held in two hidden boxes beside the list, and its serial is the
        // filter's value: only that name passes, wherever the list stands meanwhile.
        widgets::lookup_combo* person = picker(u"person_list"_s, u"list_file_person"_s);
        person->set_columns({report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"no_person"_s, QString(), 40),
                             report_column(u"name"_s, u"نام"_s, 220)});
        hold_chosen_person(person, page, person_code_, person_name_, invalid_text);
        field(u"خريدار"_s, person);
        takhfif_ = new QCheckBox(u"با مبلغ تخفيف"_s, page);
        takhfif_->setObjectName(u"with_takhfif"_s);
        g->addWidget(takhfif_, row++, 1);
    }
}

void turn_part_screen::build_results() {
    const QString a = amount_format, q = sale() ? u"###,##0.0#"_s : u"###,###.##"_s;
    const bool s = sale();
    struct tab {
        QString caption, key, key_caption;
    };
    std::vector<tab> tabs = {{u"ليست اطلاعات"_s, {}, {}}};
    if (breakdown_)
        tabs = {{u"تاريخ اعتبار "_s, u"expire_date"_s, u"تاريخ اعتبار"_s},
                {u"تاريخ توليد "_s, u"tolid_date"_s, u"تاريخ توليد"_s},
                {u"سري ساخت"_s, u"lot_number"_s, u"سري ساخت"_s}};
    for (int k = 0; k < int(tabs.size()); ++k) {
        const int number = k + 1;
        // The eight figures first, so that their totals stay in view on the reading side.
        std::vector<widgets::grid_column> columns = {
            report_column(u"quantity"_s, s ? u"تعداد نهايي فروش"_s : u"تعداد نهايي خريد"_s, 85, q),
            report_column(u"I_quantity"_s, s ? u"تعداد برگشت از فروش طي دوره"_s : u"تعداد برگشت از خريد"_s, 85, q),
            report_column(u"o_quantity"_s, s ? u"تعداد فروش طي دوره"_s : u"تعداد خريد طي دوره"_s, 85, q),
            report_column(u"f_quantity"_s, s ? u"تعداد فروش قبل از دوره"_s : u"تعداد خريد قبل از دوره"_s, 85, q),
            report_column(u"amount"_s, s ? u"مبلغ نهايي فروش"_s : u"مبلغ نهايي خريد"_s, 95, a),
            report_column(u"I_amount"_s, s ? u"مبلغ برگشت از فروش طي دوره"_s : u"مبلغ برگشت از خريد"_s, 95, a),
            report_column(u"o_amount"_s, s ? u"مبلغ فروش طي دوره"_s : u"مبلغ خريد طي دوره"_s, 95, a),
            report_column(u"f_amount"_s, s ? u"مبلغ فروش قبل از دوره"_s : u"مبلغ خريد قبل از دوره"_s, 95, a)};
        if (!tabs[k].key.isEmpty()) columns.push_back(report_column(tabs[k].key, tabs[k].key_caption, 100));
        if (attribute_) {
            // The company names the two attributes in its stock settings (set at opening).
            const widgets::grid_column first =
                report_column(u"dish"_s, QString(), 100).with_alignment(widgets::cell_alignment::centre);
            const widgets::grid_column second =
                report_column(u"dish_serial"_s, QString(), 100).with_alignment(widgets::cell_alignment::centre);
            if (s) {
                columns.push_back(first);
                columns.push_back(second);
            } else {
                columns.push_back(second);
                columns.push_back(first);
            }
        }
        columns.push_back(report_column(u"name"_s, breakdown_ && !s ? u"نام کالا"_s : u"نام كالا"_s, 180));
        columns.push_back(report_column(u"part"_s, u"كد كالا"_s, 90));
        widgets::data_grid* grid = add_grid(number, tabs[k].caption, std::move(columns));
        const QStringList figure_columns = {u"quantity"_s, u"I_quantity"_s, u"o_quantity"_s, u"f_quantity"_s,
                                            u"amount"_s,   u"I_amount"_s,   u"o_amount"_s,   u"f_amount"_s};
        for (int i = 0; i < 8; ++i) add_total(grid, figure_columns[i], label_of(total_names[i], number))->setText(u"0"_s);
        set_totals_height(grid, 330);
        // Two-line rows: each amount under its quantity, its total under the quantity's.
        for (int i = 0; i < 4; ++i) grid->stack_under(figure_columns[i + 4], figure_columns[i]);
        // The second line also holds, under the code, the item's name on the breakdown screens;
        // on the attribute screens the two attributes stand under the name and the code.
        if (breakdown_) grid->stack_under(u"name"_s, u"part"_s);
        if (attribute_) {
            grid->stack_under(s ? u"dish"_s : u"dish_serial"_s, u"name"_s);
            grid->stack_under(s ? u"dish_serial"_s : u"dish"_s, u"part"_s);
        }
        // The designed widths (the second line follows the first).
        const std::array<int, 6> widths = designed_widths(side_, breakdown_, number);
        const QStringList first_line = {figure_columns[0], figure_columns[1], figure_columns[2], figure_columns[3],
                                        breakdown_ ? tabs[k].key : u"name"_s, u"part"_s};
        for (int i = 0; i < 6; ++i) grid->set_column_width(first_line[i], from_twips(widths[size_t(i)]));
        set_row_height_twips(grid, 847);  // each record two lines high, as designed
        // A zero figure shows an empty cell; the column beside the code (the item's name, or the
        // tab's key) shows without its outer blanks, the name under the code as stored.
        const QString beside_code = first_line[4];
        grid->set_row_look([grid, figure_columns, beside_code](int row, const QString& column, widgets::cell_look& look) {
            if (!grid->bound() || row < 0 || row >= grid->source().record_count()) return;
            if (column == beside_code) look.text = look.text.trimmed();
            if (!figure_columns.contains(column)) return;
            if (is_zero(grid->source().value_at(row, column))) look.text.clear();
        });
    }
}

void turn_part_screen::load() {
    session_state& s = session();
    pattern_->setText(u"%"_s);
    const report_period p = default_period(first_and_last_dates(*s.conn, s.company, side_),
                                           read_date_report(*s.conn, s.company, side_));
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
    fill_texts(tabag_, coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_classes));
    fill_texts(group_, coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_groups));
    if (attribute_) {
        for (auto [box, kind] : {std::pair{dish_, 94}, {dish_serial_, 93}}) {
            QStringList items = coded_list(*s.conn, s.company, kind);
            items.sort();
            fill_texts(box, items);
        }
        show_attribute_captions(attribute_captions(*s.conn, s.company));
    }
    widgets::lookup_combo* mix = pickers_.value(u"part_mix_list"_s);
    mix->set_rows(part_mixes(*s.conn, s.company));
    mix->setCurrentIndex(-1);
}

QString turn_part_screen::code_of(const QString& name) const {
    widgets::lookup_combo* p = pickers_.value(name);
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    if (p->position() < 0) throw refusal(invalid_text, name);
    return p->value().toString().trimmed();
}

QString turn_part_screen::person_code() const {
    const QString shown = pickers_.value(u"person_list"_s)->currentText().trimmed();
    if (shown.isEmpty()) return {};
    if (shown != person_name_->text().trimmed()) throw refusal(invalid_text, u"person_list"_s);
    return person_code_->text().trimmed();
}

turn_filters turn_part_screen::filters() const {
    turn_filters f;
    f.side = side_;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    f.with_takhfif = takhfif_ && takhfif_->isChecked();
    f.stock = code_of(u"stock_list"_s);
    f.tabag = tabag_->currentText();
    f.group = group_->currentText();
    f.part_pattern = pattern_->text();
    f.mix = code_of(u"part_mix_list"_s);
    if (person_code_) f.person = person_code();
    if (attribute_) {
        f.dish = dish_->currentText();
        f.dish_serial = dish_serial_->currentText();
    }
    if (breakdown_) {
        auto date = [&](const QString& n) { return findChild<widgets::jalali_date_edit*>(n)->date_text(); };
        f.expire_from = date(u"mexpire_date1"_s);
        f.expire_to = date(u"mexpire_date2"_s);
        f.tolid_from = date(u"mtolid_date1"_s);
        f.tolid_to = date(u"mtolid_date2"_s);
        f.lot_from = ranges_.value(u"mlot1"_s)->text();
        f.lot_to = ranges_.value(u"mlot2"_s)->text();
    }
    return f;
}

int turn_part_screen::result_tab() const {
    if (!breakdown_) return 1;
    // Tab k (from 0) holds grid k + 1.
    return std::clamp(tabs()->currentIndex() + 1, 1, 3);
}

const turn_result* turn_part_screen::result_of(int tab) const {
    return tab >= 1 && tab <= 3 ? results_[tab].get() : nullptr;
}

report_frame::calc_job turn_part_screen::prepare_calc() {
    const turn_filters f = filters();
    const int company = session().company;
    const int tab = result_tab();
    const turn_key key = attribute_    ? turn_key::part_dish
                         : !breakdown_ ? turn_key::part
                         : tab == 1  ? turn_key::part_expire
                         : tab == 2  ? turn_key::part_tolid
                                     : turn_key::part_lot;
    auto out = std::make_shared<turn_result>();
    // The attribute columns take the names the stock settings hold at each calculation.
    auto captions = attribute_ ? std::make_shared<std::pair<QString, QString>>() : nullptr;
    return {[f, company, key, out, captions](db::connection& c) {
                *out = run_turnover(c, company, f, key);
                if (captions) *captions = attribute_captions(c, company);
            },
            [this, tab, out, captions] {
                // After the saved layout is taken again, which holds the captions it was saved with.
                show_result(tab, out);
                if (captions) show_attribute_captions(*captions);
            }};
}

void turn_part_screen::show_attribute_captions(const std::pair<QString, QString>& captions) {
    grid(1)->set_caption(u"dish"_s, captions.first);
    grid(1)->set_caption(u"dish_serial"_s, captions.second);
}

void turn_part_screen::zero_totals(int tab) {
    for (const QString& l : total_names) total_label(label_of(l, tab))->setText(u"0"_s);
}

void turn_part_screen::show_result(int tab, std::shared_ptr<turn_result> r) {
    results_[tab] = r;
    if (tab == 1) result_ = r;
    widgets::data_grid* g = grid(tab);
    reload_layout(tab);
    // The sales turnover's rows, once there are any, stand lower than designed.
    if (sale() && !breakdown_ && !attribute_ && !r->rows.empty()) set_row_height_twips(g, 600);
    g->set_redraw(false);
    g->bind(r->rows);
    g->set_redraw(true);
    zero_totals(tab);
    if (r->rows.empty()) return;
    const QString q = u"###,##0.0#"_s;
    const turn_totals& t = r->totals;
    const QString values[] = {t.quantity, t.i_quantity, t.o_quantity, t.f_quantity,
                              t.amount,   t.i_amount,   t.o_amount,   t.f_amount};
    for (int i = 0; i < 8; ++i) set_total(label_of(total_names[i], tab), values[i], i < 4 ? q : amount_format);
}

namespace {

// The item of the current row of `g`, the first row until the user picks one (a run leaves none
// chosen); empty when it shows no row.
QString current_part(widgets::data_grid* g) {
    if (!g || g->row_count() == 0) return {};
    return g->source().text_at(std::max(g->current_row(), 0), u"part"_s).trimmed();
}

// The buttons act only once the first result grid holds rows (on the breakdown screens the
// expiry-date grid, whichever tab is in front); they then hand over the item of the shown grid.
bool first_grid_has_rows(const turn_part_screen& s) {
    const widgets::data_grid* g = s.grid(1);
    return g && g->row_count() > 0;
}

}  // namespace

QString turn_part_screen::open_cardex() {
    if (!first_grid_has_rows(*this)) return {};
    if (!session().has_right(sale() ? u"MENU_SALE_REPORT"_s : u"MENU_KHARID_REPORT"_s)) return {};
    const QString part = current_part(grid(result_tab()));
    const QString screen = sale() ? u"sale_cardex_part"_s : u"kharid_cardex_part"_s;
    return open_report_screen(this, screen, sale() ? u"كاردكس فروش كالا"_s : u"كاردكس خريد كالا"_s, part) ? screen
                                                                                                         : QString();
}

QString turn_part_screen::open_item() {
    // The plain screen asks for the stock base-data right, the breakdown screen for the item right.
    if (!session().has_right(breakdown_ ? u"MENU_STOCK_PART"_s : u"MENU_STOCK_BASE"_s)) return {};
    if (!first_grid_has_rows(*this)) return {};
    const QString part = current_part(grid(result_tab()));
    return open_report_screen(this, u"stock_part"_s, u"تعريف كالا"_s, part) ? u"stock_part"_s : QString();
}

void turn_part_screen::clear_filters() {}

}  // namespace reports

ZAVLIN_DESCRIBED(item_turnover) {
    using namespace reports;
    for (report_side side : {report_side::sale, report_side::kharid}) {
        const bool sale = side == report_side::sale;
        register_screen(sale ? u"sale_turn_part"_s : u"kharid_turn_part"_s,
                        [side](QWidget* p) { return new turn_part_screen(current_session(), side, turn_part_kind::plain, p); });
        register_screen(sale ? u"sale_turn_part_expire"_s : u"kharid_turn_part_expire"_s,
                        [side](QWidget* p) { return new turn_part_screen(current_session(), side, turn_part_kind::breakdown, p); });
        register_screen(sale ? u"sale_dish_turn_part"_s : u"kharid_dish_turn_part"_s, [side](QWidget* p) {
            return new turn_part_screen(current_session(), side, turn_part_kind::attribute, p);
        });
    }
    const QStringList turnover_quantities = {u"quantity"_s, u"i_QUANTITY"_s, u"o_QUANTITY"_s, u"F_QUANTITY"_s};
    add_report_grid_layout({u"SALE_turn_PART_REP"_s, u"SALE_TURN_PART"_s, 1, u"sale_turn_part"_s, {}, turnover_quantities, u"name"_s});
    add_report_grid_layout({u"kharid_turn_PART_REP"_s, u"KHARID_TURN_PART"_s, 1, u"kharid_turn_part"_s, {}, turnover_quantities, u"name"_s});
    add_report_grid_layout({u"SALE_dish_turn_PART_REP"_s, u"SALE_DISH_TURN_PART"_s, 1, u"sale_dish_turn_part"_s, {},
                            turnover_quantities, u"name"_s});
    add_report_grid_layout({u"kharid_dish_turn_PART_REP"_s, u"KHARID_DISH_TURN_PART"_s, 1, u"kharid_dish_turn_part"_s, {},
                            turnover_quantities, u"name"_s});
    // By expiry date, production date and lot: one layout per tab.
    const std::pair<QString, QString> tails[] = {{u"EXPIRE"_s, u" بر اساس تاريخ اعتبار "_s},
                                                 {u"tolid"_s, u" بر اساس تاريخ توليد "_s},
                                                 {u"lot_number"_s, u" بر اساس سري ساخت "_s}};
    for (int k = 0; k < 3; ++k) {
        add_report_grid_layout({u"SALE_turn_PART_%1_REP"_s.arg(tails[k].first), {}, k + 1, u"SALE_turn_PART"_s,
                                tails[k].second, turnover_quantities, u"name"_s});
        add_report_grid_layout({u"kharid_turn_part_%1_REP"_s.arg(tails[k].first.toLower()), {}, k + 1,
                                u"kharid_turn_PART"_s, tails[k].second.trimmed().prepend(u' '), turnover_quantities,
                                u"name"_s});
    }
}
