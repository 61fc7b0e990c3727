/*
 * Supplies what the invoice book screens share: makers create the filter fields and register them
 * by object name, and the readers further down find them again by that name. The period and the
 * item pattern box have to exist before build(), which writes into them once it has made the
 * grids, column boxes and buttons. A picker text that matches no row is refused when the filters
 * are read. book_lines touches no widget; it tracks a list read in pages, so the grids know
 * whether more can be asked for.
 */
#include "reports/book_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/book_input.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

QString book_amount_format() {
    return QStringLiteral("###,###");
}

QString book_quantity_format() {
    return QStringLiteral("###,##0.0#");
}

report_grid book_item_grid(std::vector<widgets::grid_column> own) {
    const QString a = book_amount_format();
    report_grid g;
    g.number = 3;
    g.tab = QStringLiteral("ريز کالا ");
    g.columns = {report_column(QStringLiteral("amount"), QStringLiteral("مبلغ"), 110, a),
                 report_column(QStringLiteral("fee"), QStringLiteral("في"), 90, a),
                 report_column(QStringLiteral("quantity"), QStringLiteral("تعداد"), 90, book_quantity_format())};
    for (widgets::grid_column& c : own) g.columns.push_back(std::move(c));
    g.columns.push_back(report_column(QStringLiteral("part_name"), QStringLiteral("نام كالا"), 200));
    g.columns.push_back(report_column(QStringLiteral("part"), QStringLiteral("كد كالا"), 90));
    return g;
}

book_frame::book_frame(session_state& s, book_description d, QWidget* parent)
    : report_frame(s, d.name, d.title, parent), d_(std::move(d)) {}

QLineEdit* book_frame::line(QWidget* page, const QString& name) {
    auto* e = widgets::text_box(page, name);
    lines_.insert(name, e);
    return e;
}

QCheckBox* book_frame::box(QWidget* page, const QString& name, const QString& caption) {
    auto* b = widgets::check_box(page, name, caption);
    boxes_.insert(name, b);
    return b;
}

widgets::lookup_combo* book_frame::picker(QWidget* page, const QString& name, const QString& kind,
                                          const QString& only_marked) {
    auto* p = widgets::lookup_box(page, name);
    pickers_.insert(name, p);
    if (!kind.isEmpty())
        guarded(this, u"load"_s, [&] {
            bind_lookup(p, lists_, session(), kind, only_marked, only_marked.isEmpty() ? QString() : u"1"_s);
            names_on_f9(p, kind);
        });
    require_in_list(p, this, {}, invalid_number_text());
    return p;
}

void book_frame::hold_last_choice(QWidget* page, widgets::lookup_combo* picker, const QString& stem) {
    QLineEdit* code = widgets::text_box(page, stem + u"_code"_s, 0, true);
    QLineEdit* name = widgets::text_box(page, stem + u"_name"_s, 0, true);
    lines_.insert(code->objectName(), code);
    lines_.insert(name->objectName(), name);
    connect(picker, &widgets::lookup_combo::chosen, this, [picker, code, name] {
        // Without a current row there is nothing to hold, so the code and name of the last real
        // choice stay.
        if (picker->position() < 0) return;
        code->setText(picker->value().toString().trimmed());
        name->setText(db::value_text(picker->value(picker->display_column())).trimmed());
    });
    require_last_choice(picker, this, [name] { return name->text(); }, {}, {}, invalid_number_text());
}

// After choosing a row with code 15 and name Bolt, the text Bolt gives 15, Bol is refused, and a
// blank picker gives an empty code although 15 is still held. The stem must be one passed to
// hold_last_choice(), since text() expects both hidden boxes to exist.
QString book_frame::chosen_code(const QString& picker, const QString& stem) const {
    widgets::lookup_combo* p = pickers_.value(picker);
    const QString shown = p ? p->currentText().trimmed() : QString();
    if (shown.isEmpty()) return {};
    if (shown != text(stem + u"_name"_s).trimmed()) throw refusal(invalid_number_text(), picker);
    return text(stem + u"_code"_s).trimmed();
}

// Only the columns are set here; the rows come from the book. Being kept in pickers_, the list is
// read with code_of(), which gives the serial while the user sees the name.
widgets::lookup_combo* book_frame::agent_picker(QWidget* page, const QString& name) {
    auto* p = widgets::lookup_box(page, name);
    p->set_columns({report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"no_person"_s, QString(), 40),
                    report_column(u"name"_s, u"نام"_s, 200)});
    p->set_display_column(u"name"_s);
    p->set_value_column(u"serial"_s);
    pickers_.insert(name, p);
    require_in_list(p, this, {}, invalid_number_text());
    return p;
}

QComboBox* book_frame::text_list(QWidget* page, const QString& name, bool editable) {
    auto* c = new QComboBox(page);
    c->setObjectName(name);
    c->setEditable(editable);
    texts_.insert(name, c);
    return c;
}

// Kept in texts_ and not in pickers_, so code_of() does not find it: addition() reads the serial,
// and fill_additions() casts the entry back to a lookup_combo to set its rows.
widgets::lookup_combo* book_frame::additions_list(QWidget* page) {
    auto* p = widgets::lookup_box(page, u"add_menus_list"_s);
    p->set_columns({report_column(u"num_add"_s, u"مبلغ"_s, 80), report_column(u"percent_add"_s, u"درصد"_s, 50),
                    report_column(u"name"_s, u"نام"_s, 180), report_column(u"serial"_s, QString(), 0, {}, false)});
    p->set_display_column(u"name"_s);
    p->set_value_column(u"serial"_s);
    require_in_list(p, this, {}, invalid_number_text());
    texts_.insert(u"add_menus_list"_s, p);
    return p;
}

void book_frame::add_period() {
    // Both pointers are null until this runs, and set_default_period() and read_ranges() use them
    // directly.
    std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    check_date_on_leave(date1_, this);
    check_date_on_leave(date2_, this);
}

QGridLayout* book_frame::ticks(QWidget* page) {
    auto* checks = new QGridLayout;
    int i = 0;
    for (const auto& [name, caption] : d_.ticks) {
        // Fills row by row: with 4 columns the sixth box (i = 5) lands in row 5 / 4 = 1, column 5
        // % 4 = 1. tick_columns must therefore be above zero.
        checks->addWidget(box(page, name, caption), i / d_.tick_columns, i % d_.tick_columns);
        ++i;
    }
    // At most one box of each pair.
    for (const auto& [a, b] : d_.exclusive) {
        exclusive_pair(boxes_.value(a), boxes_.value(b));
    }
    return checks;
}

QWidget* book_frame::free_list(QWidget* page) {
    auto* holder = new QWidget(page);
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(u"ليست اسناد"_s, holder));
    auto* numbers = new widgets::data_grid(holder);
    // free_numbers() and clear_free_list() find the grid by this name and expect it to exist, so
    // they suit only books that call free_list().
    numbers->setObjectName(u"SSDBGrid2"_s);
    numbers->set_columns({d_.free_list});
    numbers->set_allow_add_new(true);
    numbers->set_allow_delete(true);
    numbers->add_row({QString()});
    v->addWidget(numbers);
    return holder;
}

void book_frame::build(const std::function<void()>& load) {
    for (const report_grid& g : d_.grids) {
        widgets::data_grid* grid = add_grid(g.number, g.tab, g.columns);
        for (const report_total& t : g.totals) add_total(grid, t.column, t.label);
        if (g.look) g.look(grid);
        if (g.number != 1) continue;
        // The column boxes under the line grid, and the print comment kept between prints.
        auto* strip = new QWidget(grid->parentWidget());
        auto* h = new QHBoxLayout(strip);
        h->setContentsMargins(0, 6, 0, 0);  // clear of the totals above
        for (const column_box& c : d_.column_boxes) {
            QCheckBox* b = box(strip, c.name, c.caption);
            h->addWidget(b);
            if (c.column.isEmpty()) continue;
            connect(b, &QCheckBox::toggled, this, [this, column = c.column, width = c.width](bool on) {
                // `this->` is needed: plain `grid` would name the loop's local pointer, not the
                // method. The totals are placed anew because each belongs to a column, and showing
                // or hiding one shifts the others.
                widgets::data_grid* lines = this->grid(1);
                lines->set_column_visible(column, on);
                if (on) lines->set_column_width(column, width);
                place_totals(lines);
            });
        }
        auto* comment = new QLineEdit(strip);
        comment->setObjectName(u"comment"_s);
        comment->setVisible(false);
        h->addStretch();
        qobject_cast<QVBoxLayout*>(grid->parentWidget()->layout())->addWidget(strip);
    }
    add_open_button(d_.open_caption);
    if (!d_.filter_tab.isEmpty()) tabs()->setTabText(0, d_.filter_tab);
    for (const report_button& b : d_.buttons) add_hand_over_button(b.name, b.caption, b.hand_over);
    for (const book_description::button_picture& p : d_.pictures)
        show_picture(p.button, {p.list.constData(), p.number});
    // The saved layouts first: the opening then shows its columns on top of them.
    guarded(this, u"load"_s, [this, &load] {
        load_layouts();
        load_captions();
        // Has to come before set_default_period(), which hands date_report_ to default_period().
        // `load` runs last, so a book's own loading finds the captions and the period already set.
        date_report_ = read_date_report(*session().conn, session().company, d_.side);
        set_default_period();
        if (!d_.part_box.isEmpty()) lines_.value(d_.part_box)->setText(u"%"_s);
        if (load) load();
    });
}

void book_frame::load_captions() {
    session_state& s = session();
    if (d_.setup_table.isEmpty() || !s.conn->table_exists(d_.setup_table)) return;
    QStringList present;
    // `present` and `targets` grow together, so index i means the same caption in both. If the
    // table lacks the second of three columns, they hold the first and third, and result column 1
    // still reaches the third caption's targets.
    std::vector<const setup_caption*> targets;
    for (const setup_caption& c : d_.setup_captions)
        if (s.conn->column_exists(d_.setup_table, c.column)) {
            present << c.column;
            targets.push_back(&c);
        }
    if (present.isEmpty()) return;
    const db::dialect& d = s.conn->sql();
    // Table and column names cannot be bound parameters, so the dialect quotes them. A single
    // arg() call fills all three places in one pass, so a % inside a name is not taken for a
    // placeholder.
    const db::row_set r = s.conn->query(
        u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(d.quote_list(present), d.quote(d_.setup_table), d.quote(u"company"_s)),
        {s.company});
    // Without a row for the company the loop does not run and the built-in captions stay.
    for (int i = 0; r.record_count() > 0 && i < present.size(); ++i) {
        const QString text = r.text_at(0, i).trimmed();
        if (text.isEmpty() && !d_.empty_captions) continue;
        for (const QString& name : targets[static_cast<std::size_t>(i)]->targets) {
            if (auto* l = findChild<QLabel*>(name)) l->setText(text);
            if (QCheckBox* b = boxes_.value(name)) b->setText(text);
        }
    }
}

int book_frame::company_of_session() const {
    return session().company;
}

void book_frame::set_default_period() {
    session_state& s = session();
    const int kind = d_.period_kind != 0 ? d_.period_kind : int(d_.side);
    const report_period p = default_period(first_and_last_dates(*s.conn, s.company, kind), date_report_);
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
}

QString book_frame::open_chosen() {
    if (d_.open_from.empty() || tabs()->currentIndex() == 0) return open_document(1);
    const QWidget* page = tabs()->currentWidget();
    // The first listed grid lying on the current tab is opened, so the list's order decides when a
    // tab holds two of them.
    for (int number : d_.open_from)
        if (widgets::data_grid* g = grid(number); g && page && page->isAncestorOf(g)) return open_document(number);
    return {};
}

// Blankness is judged by the text before the position is looked at, so a cleared picker gives no
// code. A name without a picker gives an empty code too, whereas text(), list_text() and checked()
// need a field that was made.
QString book_frame::code_of(const QString& name) const {
    widgets::lookup_combo* p = pickers_.value(name);
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    if (p->position() < 0) throw refusal(invalid_number_text(), name);
    return p->value().toString().trimmed();
}

QString book_frame::text(const QString& name) const {
    return lines_.value(name)->text();
}

QString book_frame::list_text(const QString& name) const {
    return texts_.value(name)->currentText().trimmed();
}

bool book_frame::checked(const QString& name) const {
    return boxes_.value(name)->isChecked();
}

QStringList book_frame::free_numbers() const {
    QStringList out;
    const auto* numbers = findChild<widgets::data_grid*>(u"SSDBGrid2"_s);
    for (int i = 0; i < numbers->row_count(); ++i) out << numbers->text(i, d_.free_list.name);
    return out;
}

void book_frame::fill(const QString& name, const QStringList& items) {
    fill_texts(texts_.value(name), items);
}

void book_frame::fill_additions() {
    session_state& s = session();
    // The cast gives null when the book made no additions list, and then nothing is filled.
    if (auto* adds = qobject_cast<widgets::lookup_combo*>(texts_.value(u"add_menus_list"_s)))
        adds->set_rows(addition_kinds(*s.conn, s.company));
}

void book_frame::fill_item_lists() {
    session_state& s = session();
    fill(u"mtabag"_s, coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_classes));
    fill(u"mgroup"_s, coded_list(*s.conn, s.company, masterdata::coded_list_kind::item_groups));
    fill_additions();
}

// The text is emptied along with the index because code_of() and addition() test the text first.
// The hidden boxes of hold_last_choice() are not touched; chosen_code() answers empty for a blank
// picker before it reads them.
void book_frame::clear_choices(std::initializer_list<QString> pickers, std::initializer_list<QString> lists) {
    for (const QString& p : pickers) {
        widgets::lookup_combo* c = pickers_.value(p);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    for (const QString& t : lists) {
        texts_.value(t)->setCurrentIndex(-1);
        texts_.value(t)->setEditText(QString());
    }
}

QString book_frame::addition() const {
    auto* adds = qobject_cast<widgets::lookup_combo*>(texts_.value(u"add_menus_list"_s));
    if (!adds || adds->currentText().trimmed().isEmpty()) return {};
    if (adds->position() < 0) throw refusal(invalid_number_text(), u"add_menus_list"_s);
    return adds->value().toString().trimmed();
}

void book_frame::bind_lines(const db::row_set& lines) {
    widgets::data_grid* g = grid(1);
    g->set_redraw(false);
    g->bind(lines);
    g->set_redraw(true);
}

void book_frame::show_totals(bool empty, const QHash<QString, QString>& figures) {
    // The empty list is tested first, then the zero figure, then the pattern applies. The zero
    // test compares texts exactly: with a zero_figure of 0, a figure of 0.00 goes on to
    // set_total().
    for (const book_total& t : d_.totals) {
        QLabel* l = total_label(t.label);
        if (!l) continue;
        const QString figure = figures.value(t.label);
        if (empty)
            l->setText(t.empty_text);
        else if (t.zero_figure && figure == *t.zero_figure)
            l->setText(u"0"_s);
        else
            set_total(t.label, figure, t.pattern);
    }
}

void book_frame::clear_free_list() {
    auto* numbers = findChild<widgets::data_grid*>(u"SSDBGrid2"_s);
    numbers->clear_rows();
    numbers->add_row({QString()});
}

// A short page proves the end: with page_rows 100, 60 lines set ended_, while exactly 100 leave it
// open until a later read brings fewer than it wanted.
void book_lines::first_page(const db::row_set& lines, int page_rows) {
    read_ = lines;
    loaded_ = lines.record_count();
    count_ = 0;
    counted_ = false;
    ended_ = loaded_ < page_rows;
    page_shown_ = true;
}

// After a first page, `lines` is ignored, since read_ already holds that page and perhaps later
// ones. exchange() also clears the mark, so a further call without first_page() replaces the list.
// The count never falls below what is loaded: 120 loaded against a count of 118 gives 120.
bool book_lines::counted(const db::row_set& lines, int count) {
    const bool fresh = !std::exchange(page_shown_, false);
    if (fresh) {
        read_ = lines;
        loaded_ = lines.record_count();
        ended_ = false;
    }
    // A list read to its end before the count came is whole, whatever the count.
    count_ = ended_ ? loaded_ : std::max(count, loaded_);
    counted_ = true;
    return fresh;
}

// The default state is counted with zero lines, so left() turns false and whole() gives 0, not the
// -1 of a list still being counted.
void book_lines::clear() {
    *this = book_lines();
}

int book_lines::wanted(int rows, int page_rows) const {
    return counted_ ? widgets::rest_rows(rows, page_rows, count_ - loaded_) : widgets::rest_rows(rows, page_rows);
}

// `wanted` must be the number asked for when `more` was read, as a shortfall is taken for the end.
// Counted at 250 with 100 loaded, 80 lines for a wanted 100 set loaded_ to 250, so left() turns
// false while read_ holds 180 rows. From then on loaded_ marks progress, not the size of read_.
void book_lines::read(const db::row_set& more, int wanted) {
    if (counted_) {
        // Fewer lines than counted: some were deleted since, and the list ends here.
        loaded_ = more.record_count() < wanted ? count_ : loaded_ + more.record_count();
    } else {
        loaded_ += more.record_count();
        if (wanted < 0 || more.record_count() < wanted) ended_ = true;
    }
    for (int i = 0; i < more.record_count(); ++i) read_.add_row(more.row_at(i));
}

void book_frame::clear_lines() {
    widgets::data_grid* lines = grid(1);
    lines->bind(db::row_set());
    reload_layout(1);
}

}  // namespace reports
