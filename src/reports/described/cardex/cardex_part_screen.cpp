/*
 * Shows a list of items and, under it, the purchase or sales lines of the item the list stands on;
 * the side picks columns, texts and rights throughout. A calculation copies the filters, reads the
 * items and the first item's movements in a job with its own connection argument, and then binds
 * both lists. Later moves in the item list read the movements directly over the session's
 * connection, and both ways end in show_movements(). Two members link the steps: wanted_ carries
 * the item to stand on into the next calculation, and filling_ silences the item list while it is
 * being filled.
 */
#include "reports/described/cardex/cardex_part_screen.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/db/value_text.h"
#include "platform/report/number_format.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/book_input.h"
#include "reports/described_reports.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_rights_store.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString amount_format = u"###,###"_s;
// Serves the quantity and fee columns and the quantity total. The boxes for the highest and the
// middle fee use the amount format instead.
const QString quantity_format = u"###,##0.0#"_s;

}  // namespace

// The order matters: side_ is set before the builders ask sale(), and the boxes and grids exist
// before load() fills them and starts the first calculation.
cardex_part_screen::cardex_part_screen(session_state& s, report_side side, const QString& part, QWidget* parent)
    : report_frame(s, side == report_side::sale ? u"sale_cardex_part"_s : u"kharid_cardex_part"_s,
                   side == report_side::sale ? u"كاردكس فروش كالا & فروش"_s : u"كاردكس خريد كالا & خريد"_s, parent),
      side_(side) {
    // Kept until the first calculation has placed the list, then cleared by show_items().
    wanted_ = part.trimmed();
    build_filters();
    build_results();
    clear_button()->hide();
    QPushButton* doc = add_open_button(sale() ? u"فاكتور فروش"_s : u"فاكتور خريد"_s, {"ImageList1", sale() ? 12 : 13});
    // Drops every connection the button's click already has, so that only the handler connected
    // next runs. The twin button below gets the same treatment.
    disconnect(doc, &QPushButton::clicked, nullptr, nullptr);
    connect(doc, &QPushButton::clicked, this, [this] { guarded(this, u"m_sanad"_s, [this] { open_line_document(); }); });
    QPushButton* twin = add_open_button(sale() ? u"كاردكس خريد كالا"_s : u"كاردكس فروش كالا"_s, {"ImageList1", 18});
    twin->setObjectName(u"m_cardex"_s);
    disconnect(twin, &QPushButton::clicked, nullptr, nullptr);
    connect(twin, &QPushButton::clicked, this, [this] { guarded(this, u"m_cardex"_s, [this] { open_twin(); }); });
    // The items and, under them, the current item's movements stand with the filters, without
    // tabs. The item list keeps its columns as the user placed them; the movement list takes its
    // saved layout again each time it is filled.
    filters_above_tabs(1);
    keep_layouts_at_run();
    // Layouts are loaded before the data, so the columns are in place when the first rows arrive.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        load();
    });
}

void cardex_part_screen::build_filters() {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    for (widgets::jalali_date_edit* d : {d1, d2})
        check_date_on_leave(d, this);
    // The date range takes row 0. The fields then follow in the order of the calls, each moving
    // the counter on: class 1, group 2, person 3, the returns box 4, the two fee boxes 5 and 6.
    int row = 1;
    // The caption's name is derived from the widget's, so a widget needs its object name before it
    // is passed here.
    auto field = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, row, 0);
        g->addWidget(w, row++, 1);
    };
    // Registers the list under its name, by which person_code() finds it again.
    auto picker = [&](const QString& name, const QString& kind) {
        auto* p = widgets::lookup_box(page, name);
        pickers_.insert(name, p);
        guarded(this, u"load"_s, [&] { bind_lookup(p, lists_, session(), kind); names_on_f9(p, kind); });
        // Starts with nobody chosen, so person_code() answers with an empty text until a person is
        // picked.
        p->setCurrentIndex(-1);
        return p;
    };
    tabag_ = new QComboBox(page);
    tabag_->setObjectName(u"mtabag"_s);
    tabag_->setEditable(true);
    field(u"طبقه كالا"_s, tabag_);
    group_ = new QComboBox(page);
    group_->setObjectName(u"mgroup"_s);
    group_->setEditable(true);
    field(u"گروه كالا"_s, group_);
    for (QComboBox* c : {tabag_, group_}) require_in_list(c, this, invalid_text);
    // The person last chosen is held in two hidden boxes beside the list, and its serial is the
    // filter's value: only that name passes, wherever the list stands meanwhile.
    widgets::lookup_combo* person = picker(u"person_list"_s, u"list_file_person"_s);
    hold_chosen_person(person, page, person_code_, person_name_, invalid_text);
    field(sale() ? u"خريدار"_s : u"فروشنده"_s, person);
    returns_ = new QCheckBox(u"فقط اسناد و كالاهاي مرجوع شده"_s, page);
    returns_->setObjectName(sale() ? u"by_pass"_s : u"mby_pass"_s);
    g->addWidget(returns_, row++, 1);
    // Ticking or unticking the box calculates again at once; while a calculation still runs (the
    // opening's, on a server), once it has ended, so that the figures always follow the box.
    connect(returns_, &QCheckBox::clicked, this, [this] {
        if (!running()) {
            calculate();
            return;
        }
        // Single-shot, because a lasting connection would start another calculation at the end of
        // each one.
        connect(this, &report_frame::calculated, this, [this] { calculate(); }, Qt::SingleShotConnection);
    });
    // Each entry carries the address of a member pointer, so the loop can create the box and store
    // it in one go. The initial "0" is also what an item without lines shows.
    for (auto [name, caption, box] : {std::tuple{u"max_fee"_s, u"بالاترين في"_s, &max_fee_},
                                      {u"middle_fee"_s, u"متوسط في"_s, &middle_fee_}}) {
        *box = new QLineEdit(u"0"_s, page);
        (*box)->setObjectName(name);
        (*box)->setReadOnly(true);
        field(caption, *box);
    }
}

void cardex_part_screen::build_results() {
    const QString a = amount_format, q = quantity_format;
    widgets::data_grid* items =
        add_grid(1, {},
                 {report_column(u"unit"_s, u"واحد"_s, 80), report_column(u"name"_s, u"نام كالا"_s, 240),
                  report_column(u"number"_s, u"كد كالا"_s, 100)});
    items->setMinimumHeight(160);
    // The column set depends on the side: final amount, discount, center and lot number belong to
    // sales, the serial to purchases. The shared columns stand between them.
    std::vector<widgets::grid_column> columns;
    if (sale())
        columns = {report_column(u"sum_mandeh"_s, u"مبلغ نهايي"_s, 100, a),
                   report_column(u"sum_takhfif_row"_s, u"جمع تخفيف"_s, 90, a)};
    for (widgets::grid_column c :
         {report_column(u"amount"_s, u"مبلغ"_s, 100, a), report_column(u"fee"_s, u"في"_s, 90, q),
          report_column(u"quantity"_s, u"تعداد"_s, 80, q),
          report_column(u"person_sale_name"_s, sale() ? u"نماينده فروش"_s : u"نماينده خريد"_s, 150),
          report_column(u"person_name"_s, sale() ? u"نام خريدار"_s : u"نام فروشنده"_s, 150),
          report_column(u"stock_name"_s, u"انبار"_s, 120), report_column(u"date"_s, u"تاريخ"_s, 80),
          report_column(u"factor"_s, u"فاكتور"_s, 70)})
        columns.push_back(c);
    if (sale())
        columns.push_back(report_column(u"center_name"_s, u"نام مرکز"_s, 110));
    else
        columns.push_back(report_column(u"serial"_s, u"سريال"_s, 60));
    columns.push_back(report_column(u"radif"_s, u"رديف"_s, 40));
    if (sale()) columns.push_back(report_column(u"lot_number"_s, u"سريال ساخت"_s, 120));
    widgets::data_grid* moves = add_grid(2, {}, std::move(columns));
    // These widths replace the ones given to report_column() above, and are set before the
    // constructor loads the layouts. A twip is 1/1440 inch, so 2117 is about 1.47 inches.
    if (sale()) {
        // The sales movement list's designed widths (twips) and totals height.
        for (const auto& [column, twips] :
             {std::pair{u"sum_mandeh"_s, 2117}, {u"sum_takhfif_row"_s, 2117}, {u"amount"_s, 2117}, {u"fee"_s, 2117},
              {u"quantity"_s, 2117}, {u"person_sale_name"_s, 3201}, {u"person_name"_s, 3175}, {u"stock_name"_s, 3175},
              {u"date"_s, 1561}, {u"factor"_s, 1402}, {u"center_name"_s, 2646}, {u"radif"_s, 1402},
              {u"lot_number"_s, 3200}})
            moves->set_column_width(column, from_twips(twips));
        set_totals_height(moves, 300);
        set_row_height_twips(moves, 423);  // one line per movement, as designed
    }
    // The names given here are the ones show_movements() fills. The two sales totals are declared
    // and filled under the same condition, which has to stay the same in both places.
    if (sale()) {
        add_total(moves, u"sum_mandeh"_s, u"sum_amount_f"_s);
        add_total(moves, u"sum_takhfif_row"_s, u"sum_takhfif"_s);
    }
    add_total(moves, u"amount"_s, u"sum_amount"_s);
    add_total(moves, u"quantity"_s, u"sum_quantity"_s);
    // A return line reads like an invoice line (its figures without sign); on the sales cardex it
    // is drawn in red and a zero final amount or discount shows empty.
    const bool s = sale();
    // Captures the side as a plain value. An unbound grid, a row outside the source or a column
    // the rows do not have keeps its look.
    moves->set_row_look([moves, s](int row, const QString& column, widgets::cell_look& look) {
        const db::row_set& rows = moves->source();
        if (!moves->bound() || row < 0 || row >= rows.record_count() || !rows.has_column(column)) return;
        // Tests the row's quantity whatever column is being drawn, and stands before the figure
        // check, so a sales line with quantity -2 is red in its text columns as well.
        if (s && rows.value_at(row, u"quantity"_s).toDouble() < 0) look.fore = QColor(255, 0, 0);
        static const QStringList unsigned_columns = {u"sum_mandeh"_s, u"sum_takhfif_row"_s, u"amount"_s, u"fee"_s,
                                                     u"quantity"_s};
        // Names, dates and numbers of documents keep their own text; only the figures below lose
        // their sign and are formatted.
        if (!unsigned_columns.contains(column)) return;
        const QString value = absolute_text(rows.text_at(row, column));
        if (s && (column == u"sum_mandeh"_s || column == u"sum_takhfif_row"_s) && value.toDouble() == 0) {
            look.text.clear();
            return;
        }
        look.text = report::format_value(
            QVariant(value), column == u"quantity"_s || column == u"fee"_s ? quantity_format : amount_format);
    });
    // The signal also comes when only the column changes, hence the comparison with the old row.
    // Without the filling_ test, binding and positioning the list in show_items() could read
    // movements that the calculation has already brought.
    connect(grid(1), &widgets::data_grid::row_column_changed, this, [this](int old_row, const QString&) {
        if (filling_ || grid(1)->current_row() == old_row) return;
        guarded(this, u"SSDBGrid1"_s, [this] { load_movements(); });
    });
    // With a single item a click changes no row, so the handler above would do nothing; this one
    // reads the movements again.
    rerun_on_single_row_click(this, grid(1), [this] {
        if (!filling_) load_movements();
    });
}

// Dates and lists are filled before calculate(), because preparing a calculation reads the boxes
// at once.
void cardex_part_screen::load() {
    session_state& s = session();
    const report_period p = default_period(first_and_last_dates(*s.conn, s.company, side_),
                                           read_date_report(*s.conn, s.company, side_));
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
    fill_texts(tabag_, coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_classes));
    fill_texts(group_, coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_groups));
    // The opening calculates once and stands on the handed-over item.
    calculate();
}

// Has three outcomes: an empty list means no person, the held name gives the held code, and any
// other text is refused. With name A held under code 12, "A " gives 12 and "B" throws.
QString cardex_part_screen::person_code() const {
    const QString shown = pickers_.value(u"person_list"_s)->currentText().trimmed();
    if (shown.isEmpty()) return {};
    if (shown != person_name_->text().trimmed()) throw refusal(invalid_text, u"person_list"_s);
    return person_code_->text().trimmed();
}

// Can throw through person_code(), so callers run it before their query. Class and group are taken
// as the boxes show them, without trimming. Row changes call it too, so the movements follow the
// boxes as they are now, even if the item list was calculated with earlier values.
cardex_filters cardex_part_screen::filters() const {
    cardex_filters f;
    f.side = side_;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    f.tabag = tabag_->currentText();
    f.group = group_->currentText();
    f.returns = returns_->isChecked();
    f.person = person_code();
    return f;
}

// Returns two functions: the first reads from the database using only copies and the two shared
// results, the second puts them on the screen. Widgets are read here, before the job starts, and
// not inside it. The shared pointers keep the results alive from one function to the other.
report_frame::calc_job cardex_part_screen::prepare_calc() {
    const cardex_filters f = filters();
    const int company = session().company;
    // A new calculation stands on the item the list stands on now, unless one was handed over.
    if (widgets::data_grid* g = grid(1); wanted_.isEmpty() && g && g->row_count() > 0 && g->current_row() >= 0)
        wanted_ = g->source().text_at(g->current_row(), u"number"_s);
    // A copy, so that the job does not reach into the screen's members.
    const QString wanted = wanted_;
    auto items = std::make_shared<db::row_set>();
    auto first = std::make_shared<cardex_result>();
    return {[f, company, items, first, wanted](db::connection& c) {
                *items = cardex_items(c, company, f);
                // With no items the movement result stays blank, and show_items() then leaves it
                // unused.
                if (items->empty()) return;
                // The movements of the item the list will stand on.
                QString part = items->text_at(0, u"number"_s);
                // The first item is the fallback, replaced only if the wanted one is still in the
                // new list. With items P1, P2 and P3, wanting P2 reads P2, while wanting P9 reads
                // P1.
                for (int i = 0; !wanted.isEmpty() && i < items->record_count(); ++i)
                    if (items->text_at(i, u"number"_s) == wanted) part = wanted;
                *first = cardex_movements(c, company, f, part);
            },
            [this, items, first] { show_items(items, first); }};
}

// Repeats the job's search to find the row, so the item marked in the list is the one whose
// movements were read.
void cardex_part_screen::show_items(std::shared_ptr<db::row_set> items, std::shared_ptr<cardex_result> first) {
    widgets::data_grid* g = grid(1);
    // Stays set over both bind() and set_current(), which can each move the current row.
    filling_ = true;
    g->bind(*items);
    int row = 0;
    for (int i = 0; !wanted_.isEmpty() && i < items->record_count(); ++i)
        if (items->text_at(i, u"number"_s) == wanted_) row = i;
    // Cleared after use; otherwise the next calculation would return to this item instead of the
    // one the user has moved to.
    wanted_.clear();
    if (!items->empty()) g->set_current(row, u"number"_s);
    filling_ = false;
    // An empty item list leaves the movements as they were.
    if (!items->empty()) show_movements(first);
}

// Reads directly and shows the busy state meanwhile. Without a current item it returns early and
// leaves the movements as they were.
void cardex_part_screen::load_movements() {
    widgets::data_grid* g = grid(1);
    if (!g || g->row_count() == 0 || g->current_row() < 0) return;
    begin_busy();
    // Ends the busy state on every way out, including a refusal from filters() or a failing query.
    struct end_guard {
        ~end_guard() { end_busy(); }
    } busy;
    const QString part = g->source().text_at(g->current_row(), u"number"_s).trimmed();
    session_state& s = session();
    show_movements(std::make_shared<cardex_result>(cardex_movements(*s.conn, s.company, filters(), part)));
}

// The result is stored in moves_ first, since the lines, the fee boxes and the totals are all
// taken from there. The layout is taken again before the rows are bound, and drawing is held back
// during the binding.
void cardex_part_screen::show_movements(std::shared_ptr<cardex_result> r) {
    moves_ = std::move(r);
    widgets::data_grid* g = grid(2);
    reload_layout(2);
    g->set_redraw(false);
    g->bind(moves_->lines);
    g->set_redraw(true);
    // The boxes are formatted only over lines; an item without lines leaves them at "0".
    const bool lines = !moves_->lines.empty();
    max_fee_->setText(lines ? report::format_value(QVariant(moves_->max_fee), amount_format) : u"0"_s);
    middle_fee_->setText(lines ? report::format_value(QVariant(moves_->middle_fee), amount_format) : u"0"_s);
    // Totals come from the result, not from the grid, and lose their sign like the lines above
    // them.
    set_total(u"sum_quantity"_s, absolute_text(moves_->quantity), quantity_format);
    set_total(u"sum_amount"_s, absolute_text(moves_->amount), amount_format);
    if (sale()) {
        set_total(u"sum_takhfif"_s, absolute_text(moves_->takhfif), amount_format);
        set_total(u"sum_amount_f"_s, absolute_text(moves_->mandeh), amount_format);
    }
}

// Answers with the name of the opened screen, or an empty text when there is no current line, the
// right is lacking or the opening fails.
QString cardex_part_screen::open_line_document() {
    widgets::data_grid* g = grid(2);
    if (!g || g->row_count() == 0 || g->current_row() < 0) return {};
    const int row = g->current_row();
    // Taken from the bound rows and not from a visible column: the sales list shows no serial.
    const qint64 serial = g->source().value_at(row, u"serial"_s).toLongLong();
    // The number of an invoice differs by side: 2 for purchases, 1 for sales. Every other value is
    // treated as a return, so kind 1 opens a return on the purchase side and an invoice on the
    // sales side.
    const int kind = g->source().value_at(row, u"no_sanad"_s).toInt();
    session_state& s = session();
    if (!sale()) {
        const bool invoice = kind == 2;
        if (!s.has_right(invoice ? u"MENU_KHARID_SANAD"_s : u"MENU_KHARID_RETURN"_s)) return {};
        const QString screen = invoice ? u"kharid_sanad_view"_s : u"kharid_return_view"_s;
        return open_report_screen(this, screen, invoice ? u"فاكتور خريد"_s : u"مرجوع فاكتور خريد"_s, serial) ? screen
                                                                                                             : QString();
    }
    const bool invoice = kind == 1;
    if (!s.has_right(invoice ? u"MENU_SALE_SANAD"_s : u"MENU_SALE_RETURN"_s)) return {};
    const QString screen = invoice ? u"sale_sanad"_s : u"sale_return_old"_s;
    return open_report_screen(this, screen, invoice ? u"فاكتور فروش"_s : u"مرجوع فاكتور فروش"_s, serial) ? screen
                                                                                                     : QString();
}

// The right is checked before the current row, so a user without it gets the message even over an
// empty list. The caption is both the key of that check and the title passed on, so it has to
// match the text the right is held under.
QString cardex_part_screen::open_twin() {
    session_state& s = session();
    const QString twin_caption = sale() ? u"كاردكس خريد كالا"_s : u"كاردكس فروش كالا"_s;
    if (!holds_exact_report_right(*s.conn, s.company, s.user_serial, sale() ? report_side::kharid : report_side::sale,
                                  twin_caption)) {
        active_prompts().message(this, u" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "_s);
        return {};
    }
    widgets::data_grid* g = grid(1);
    if (!g || g->row_count() == 0 || g->current_row() < 0) return {};
    // The item goes to the other screen as its key and becomes wanted_ there, so that list opens
    // on the same item if it has it.
    const QString part = g->source().text_at(g->current_row(), u"number"_s).trimmed();
    const QString screen = sale() ? u"kharid_cardex_part"_s : u"sale_cardex_part"_s;
    return open_report_screen(this, screen, twin_caption, part) ? screen : QString();
}

// Nothing to do here: the constructor hides the clear button.
void cardex_part_screen::clear_filters() {}

}  // namespace reports

// Opened from another screen, on the item chosen there.
ZAVLIN_DESCRIBED(cardex) {
    using namespace reports;
    // One entry per side, under the same names the constructor gives its frame and open_twin()
    // asks for. An empty key becomes an empty text, and the screen then stands on its first item.
    for (report_side side : {report_side::sale, report_side::kharid})
        screen_registry::add_keyed(side == report_side::sale ? u"sale_cardex_part"_s : u"kharid_cardex_part"_s,
                                   [side](QWidget* p, const QVariant& part) {
                                       return new cardex_part_screen(current_session(), side, part.toString(), p);
                                   });
}
