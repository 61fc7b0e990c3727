/*
 * Builds a report screen out of a description held in d_, whose filters become widgets stored by
 * name in fields_; the later static casts rely on add_field() having made the widget that the
 * filter's kind calls for. A run goes from values() through prepare_calc(), whose job fills a
 * shared result, to show_result(), which binds the rows and keeps a copy per grid number in
 * shown_rows_. A list that arrives a page at a time also has an entry in rests_, and offer_rest()
 * and read_more() take turns until the counted rows are there. register_report() makes such a
 * screen known to the registry, the print layouts and the report tree.
 */
#include "reports/described_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "library/grid_rest.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/print_layouts.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "platform/db/connection.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/profit_printing.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"
#include "reports/report_trees.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Shared by the check on leaving a field and by the refusals values() throws, so both refuse with
// the same words.
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

// A drop-down that runs `before` each time its list opens.
class refilled_combo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May stay empty, in which case the list opens like an ordinary one.
    std::function<void()> before;
    // The hook has to finish before the base class opens the list, otherwise the popup would show
    // the items from before the refill.
    void showPopup() override {
        if (before) before();
        QComboBox::showPopup();
    }
};

}  // namespace

// The base class is initialised first, so it reads the name and title before d is moved into d_;
// from there on d is spent and the body must use d_. The steps below build on each other: fields,
// then what refers to fields, then grids and buttons, then the hooks, and the filling of the
// fields last.
described_report::described_report(session_state& s, report_description d, QWidget* parent)
    : report_frame(s, d.name, d.title, parent), d_(std::move(d)) {
    if (!d_.clear_button) clear_button()->hide();
    if (!d_.layout_name.isEmpty()) set_layout_name(d_.layout_name);
    if (!d_.layouts_at_each_run) keep_layouts_at_run();
    for (const filter_field& f : d_.filters) add_field(f);
    // The stretch goes in after the last check box has joined its line, which keeps the boxes
    // together at the leading side.
    for (QHBoxLayout* line : std::as_const(lines_)) line->addStretch();
    // A second pass, because a box may name a partner that stands later in the list and does not
    // exist while the first pass runs. Both names must belong to check fields, as the casts are
    // not tested.
    for (const filter_field& f : d_.filters)
        if (!f.exclusive_with.isEmpty())
            exclusive_pair(static_cast<QCheckBox*>(fields_.value(f.name)),
                           static_cast<QCheckBox*>(fields_.value(f.exclusive_with)));
    if (d_.stretch_column >= 0) filter_grid()->setColumnStretch(d_.stretch_column, 1);
    if (!d_.picture.name.isEmpty()) {
        // Beyond the fields' last column, at the top: the fields keep their places.
        QGridLayout* g = filter_grid();
        // columnCount() is read after the fields are laid out, so it names the first free column;
        // adding the picture earlier would put it where a field belongs.
        g->addWidget(widgets::list_label(filter_page(), d_.picture.name, d_.picture.shows, 48), 0, g->columnCount(), 2,
                     1, Qt::AlignTop | Qt::AlignLeft);
    }
    for (const report_grid& g : d_.grids) {
        widgets::data_grid* grid = add_grid(g.number, g.tab, g.columns);
        for (const report_total& t : g.totals) add_total(grid, t.column, t.label);
        if (g.look) g.look(grid);
        if (g.letters)
            add_letter_list(grid, [this, number = g.number](const QString& letter) {
                // The letters choose among every row of the run.
                widgets::data_grid* shown = this->grid(number);
                // With part of the list still unread, a letter would miss rows, so the rest is
                // read first; if that does not end with the whole list, the grid stays as it is.
                if (shown->has_rest() && library::read_rest(this, shown) != library::rest_outcome::whole) return;
                const db::row_set& rows = shown_rows_[number];
                // The rows are picked from the kept run and not from what the grid shows, so going
                // from one letter to another does not narrow an already narrowed list. The pointer
                // this-> is needed because the local variable grid hides the method. A run without
                // rows leaves the grid alone.
                if (rows.record_count() > 0) this->grid(number)->bind(rows_with_letter(rows, letter, true));
            });
    }
    for (const report_button& b : d_.buttons) {
        // A button is tried as document, then as action, and what remains hands over to another
        // screen; a description that sets both document and action gets the document.
        if (b.document)
            add_button(b.name, b.caption, [this] { open_document(); }, b.picture);
        else if (b.action)
            add_button(b.name, b.caption, [this, action = b.action] { action(*this); }, b.picture);
        else
            add_hand_over_button(b.name, b.caption, b.hand_over, b.picture);
    }
    // Runs once the fields, grids and buttons exist, so the hook can reach them, but before the
    // lists and opening values are filled in.
    if (d_.built) d_.built(*this);
    if (d_.filters_above) {
        // A list under the fields shares the height with the tabs.
        const bool list_on_panel =
            std::any_of(d_.grids.begin(), d_.grids.end(), [](const report_grid& g) { return g.tab.isEmpty(); });
        // One grid without a tab is enough to give the panel a share of the height; with none the
        // share is 0.
        filters_above_tabs(list_on_panel ? 1 : 0);
    }
    guarded(this, u"load"_s, [this] {
        load_layouts();
        // The fields get their opening values before the opening hook, which can therefore replace
        // them; clear_filters() keeps the same order.
        fill_fields();
        if (d_.opening) d_.opening(*this);
    });
    // Comes last because a run reads its values from the fields filled just above.
    if (d_.calculate_at_opening) calculate();
}

// Date ranges, persons and check boxes place and register themselves and return from the switch.
// The other kinds only set w and share the tail, which puts the caption at the field's column and
// the widget in the next one.
void described_report::add_field(const filter_field& f) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    QWidget* w = nullptr;
    switch (f.kind) {
        case filter_kind::date: {
            auto* d = new widgets::jalali_date_edit(page);
            checked_dates(this, {d});
            w = d;
            break;
        }
        case filter_kind::date_range: {
            auto [from, to] = add_date_range(f.row, f.column, f.caption, f.name, f.to_name);
            checked_dates(this, {from, to});
            // The button is found by the name made of the first date's name and "_to", then takes
            // the name the description gives it.
            if (!f.copy_name.isEmpty())
                if (auto* copy = page->findChild<QPushButton*>(f.name + u"_to"_s)) copy->setObjectName(f.copy_name);
            // A range fills two entries, one for each end, and later code must look up the second
            // one by to_name.
            fields_.insert(f.name, from);
            fields_.insert(f.to_name, to);
            return;
        }
        case filter_kind::text:
            w = new QLineEdit(page);
            break;
        case filter_kind::coded_list: {
            QComboBox* c = nullptr;
            if (f.refilled) {
                auto* r = new refilled_combo(page);
                // Opening a list happens in a Qt event, where an exception must not escape, so the
                // refill runs inside guarded(). The field is captured by value and the closure
                // does not depend on the loop's reference.
                r->before = [this, r, f] { guarded(this, f.name, [&] { refill(r, f); }); };
                c = r;
            } else {
                c = new QComboBox(page);
            }
            c->setEditable(true);
            require_in_list(c, this, invalid_text);
            w = c;
            break;
        }
        case filter_kind::choice: {
            // A heading turns the choice into a lookup_combo instead of a plain QComboBox, which
            // is why first_choice() has to ask which of the two it holds.
            if (!f.choice_heading.isEmpty()) {
                widgets::lookup_combo* c = text_drop_down(page, f.name, f.choice_heading, 3000, true);
                fill_texts(c, f.choices);
                w = c;
                break;
            }
            auto* c = new QComboBox(page);
            c->addItems(f.choices);
            w = c;
            break;
        }
        case filter_kind::person: {
            QLineEdit *code = nullptr, *name = nullptr;
            widgets::lookup_combo* box = add_person_picker(f.row, f.caption, code, name);
            require_in_list(box, this, {}, invalid_text);
            // The picker makes its own caption, so it is looked up by its place in column 0 to get
            // the same "_caption" name as the captions made below.
            if (QLayoutItem* label = g->itemAtPosition(f.row, 0); label && label->widget())
                label->widget()->setObjectName(f.name + u"_caption"_s);
            fields_.insert(f.name, box);
            return;
        }
        case filter_kind::lookup: {
            auto* box = new widgets::lookup_combo(page);
            // The first column supplies the value and the second, if there is one, the displayed
            // text. A lookup without columns gets its check in fill_fields(), after it is bound.
            if (!f.list_columns.empty()) {
                box->set_columns(f.list_columns);
                box->set_value_column(f.list_columns.front().name);
                if (f.list_columns.size() > 1) box->set_display_column(f.list_columns[1].name);
                require_in_list(box, this, {}, invalid_text);
            }
            w = box;
            break;
        }
        case filter_kind::check: {
            auto* b = new QCheckBox(f.caption, page);
            b->setObjectName(f.name);
            if (f.in_line) {
                // The reference into lines_ stores the new layout for the boxes that follow in the
                // same row. The first box decides the column where the line starts; the column of
                // the later ones is not used.
                QHBoxLayout*& line = lines_[f.row];
                if (!line) {
                    line = new QHBoxLayout;
                    g->addLayout(line, f.row, f.column, 1, -1);
                }
                line->addWidget(b);
            } else {
                g->addWidget(b, f.row, f.column);
            }
            fields_.insert(f.name, b);
            return;
        }
    }
    w->setObjectName(f.name);
    if (f.min_width > 0) w->setMinimumWidth(f.min_width);
    auto* label = new QLabel(f.caption, page);
    label->setObjectName(f.name + u"_caption"_s);
    g->addWidget(label, f.row, f.column);
    g->addWidget(w, f.row, f.column + 1, 1, f.span, f.leading ? Qt::AlignLeading : Qt::Alignment());
    fields_.insert(f.name, w);
}

// Reloads the list as it opens, without losing what the user typed. With no connection or an empty
// answer the items of the last filling stay.
void described_report::refill(QComboBox* box, const filter_field& f) {
    session_state& s = session();
    if (!s.conn) return;
    const QStringList items = coded_list(*s.conn, s.company, f.list_number);
    if (items.isEmpty()) return;
    const QString typed = box->currentText();
    box->clear();
    box->addItems(items);
    // Adding items to an empty combo box selects the first one, and dropping that selection blanks
    // the edit line, so the typed text can only be put back afterwards.
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

// Serves both the first filling and clear_filters(), reading the dates anew from the database
// unless the field opens on today. A pairing not listed here, such as a single date with a period,
// leaves the field untouched.
void described_report::set_opening_date(const filter_field& f) {
    if (f.dates == date_opening::none) return;
    session_state& s = session();
    const report_side side = d_.leaf.side;
    if (f.kind == filter_kind::date && f.dates == date_opening::today) {
        static_cast<widgets::jalali_date_edit*>(fields_.value(f.name))->set_date_text(s.today);
    } else if (f.kind == filter_kind::date && f.dates == date_opening::last_document) {
        const document_dates dates = first_and_last_dates(*s.conn, s.company, side);
        // An empty first date means there are no documents to take a date from, and the field then
        // shows the empty date.
        static_cast<widgets::jalali_date_edit*>(fields_.value(f.name))
            ->set_date_text(dates.min_date.isEmpty() ? empty_jalali_date : dates.max_date);
    } else if (f.kind == filter_kind::date_range && f.dates == date_opening::period) {
        // Joins the span of the side's documents with the period stored for the company and sets
        // both ends from the outcome.
        const report_period p =
            default_period(first_and_last_dates(*s.conn, s.company, side), read_date_report(*s.conn, s.company, side));
        static_cast<widgets::jalali_date_edit*>(fields_.value(f.name))->set_date_text(p.from);
        static_cast<widgets::jalali_date_edit*>(fields_.value(f.to_name))->set_date_text(p.to);
    }
}

// Each list is filled and then left without a selection, so an untouched filter does not narrow
// the run; a choice is the exception and starts on its first entry.
void described_report::fill_fields() {
    session_state& s = session();
    for (const filter_field& f : d_.filters) {
        QWidget* w = fields_.value(f.name);
        switch (f.kind) {
            case filter_kind::text:
                static_cast<QLineEdit*>(w)->setText(f.initial);
                break;
            case filter_kind::coded_list: {
                if (f.refilled) break;  // filled when its list opens
                auto* c = static_cast<QComboBox*>(w);
                c->clear();
                // A list function in the description takes precedence over the numbered coded
                // list.
                c->addItems(f.list_items ? f.list_items(*s.conn, s.company) : coded_list(*s.conn, s.company, f.list_number));
                c->setCurrentIndex(-1);
                c->setEditText(QString());
                break;
            }
            case filter_kind::lookup: {
                auto* box = static_cast<widgets::lookup_combo*>(w);
                // The rows of a lookup come from the first source given: the description's own
                // function, then the named catalogue list; with neither, the box is left for the
                // opening hook.
                if (f.list_rows) {
                    box->set_rows(f.list_rows(*s.conn, s.company));
                    box->setCurrentIndex(-1);
                    break;
                }
                if (f.lookup.isEmpty()) break;  // the opening fills it
                // A catalogue list shown in columns of the screen's own (already checked on leaving).
                if (!f.list_columns.empty()) {
                    bind_lookup(box, lists_, s, f.lookup, lookup_view{.columns = f.list_columns, .trimmed = f.list_trimmed});
                    names_on_f9(box, f.lookup);
                    box->setCurrentIndex(-1);
                    break;
                }
                bind_lookup(box, lists_, s, f.lookup);
                names_on_f9(box, f.lookup);
                box->setCurrentIndex(-1);
                // Attached here because add_field() adds this check just to lookups that have
                // columns of their own.
                require_in_list(box, this, {}, invalid_text);
                break;
            }
            case filter_kind::person: {
                auto* box = static_cast<widgets::lookup_combo*>(w);
                bind_lookup(box, lists_, s, u"list_file_person"_s);
                names_on_f9(box, u"list_file_person"_s);
                box->setCurrentIndex(-1);
                break;
            }
            case filter_kind::choice:
                first_choice(w);
                break;
            case filter_kind::date:
            case filter_kind::date_range:
                set_opening_date(f);
                break;
            case filter_kind::check:
                break;
        }
    }
}

// Pairs each printed name with the field's text, in the order of the filters. A date range
// contributes its first date alone, since its second end is stored under another name.
std::vector<std::pair<QString, QString>> described_report::printed_texts() const {
    std::vector<std::pair<QString, QString>> out;
    for (const filter_field& f : d_.filters) {
        if (f.printed.isEmpty()) continue;
        QWidget* w = fields_.value(f.name);
        QString text;
        if (auto* c = qobject_cast<QComboBox*>(w))
            text = c->currentText().trimmed();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text = e->text().trimmed();
        else if (auto* d = qobject_cast<widgets::jalali_date_edit*>(w))
            text = d->date_text();
        // Blank text prints as printed_empty. A check box matches none of the casts above, so it
        // prints that text whether ticked or not.
        out.emplace_back(f.printed, text.isEmpty() ? f.printed_empty : text);
    }
    return out;
}

// The lookup_combo is tested first, as it is moved by its row position while a plain combo box is
// moved by its index.
void described_report::first_choice(QWidget* w) {
    if (auto* drop_down = qobject_cast<widgets::lookup_combo*>(w))
        drop_down->set_position(0);
    else
        static_cast<QComboBox*>(w)->setCurrentIndex(0);
}

// Collects what the query will filter on. A blank lookup or person sets no value at all, while
// text that stands for no row of the list throws a refusal naming the field, so the run does not
// start with a filter silently dropped.
report_values described_report::values() const {
    report_values v;
    for (const filter_field& f : d_.filters) {
        QWidget* w = fields_.value(f.name);
        switch (f.kind) {
            case filter_kind::date:
                v.set(f.name, static_cast<widgets::jalali_date_edit*>(w)->date_text());
                break;
            case filter_kind::date_range:
                v.set(f.name, static_cast<widgets::jalali_date_edit*>(w)->date_text());
                v.set(f.to_name, static_cast<widgets::jalali_date_edit*>(fields_.value(f.to_name))->date_text());
                break;
            case filter_kind::text:
                v.set(f.name, static_cast<QLineEdit*>(w)->text());
                break;
            case filter_kind::coded_list:
            case filter_kind::choice: {
                const QString text = static_cast<QComboBox*>(w)->currentText();
                // The text is the value here, not the index; as_typed keeps its outer spaces for
                // queries that compare the text exactly.
                v.set(f.name, f.as_typed ? text : text.trimmed());
                break;
            }
            case filter_kind::lookup: {
                auto* box = static_cast<widgets::lookup_combo*>(w);
                if (box->currentText().trimmed().isEmpty()) break;
                if (box->position() < 0) throw refusal(invalid_text, f.name);
                v.set(f.name, box->value().toString().trimmed());
                break;
            }
            case filter_kind::person: {
                auto* box = static_cast<widgets::lookup_combo*>(w);
                if (box->currentText().trimmed().isEmpty()) break;
                if (box->position() < 0) throw refusal(invalid_text, f.name);
                // A person is always passed on by the serial column, whatever column the box
                // shows.
                v.set(f.name, box->value(u"serial"_s).toString().trimmed());
                break;
            }
            case filter_kind::check:
                v.set(f.name, static_cast<QCheckBox*>(w)->isChecked());
                break;
        }
    }
    // Called last, so the hook finds the values of the fields already set.
    if (d_.more_values) d_.more_values(*this, v);
    return v;
}

// The fields are read here, before the job exists, so a refusal stops the run early and later
// typing does not change it. The first function works on copies and touches neither the screen nor
// its widgets; the second shows the result. The shared pointer keeps the result alive between the
// two.
report_frame::calc_job described_report::prepare_calc() {
    const report_values v = values();
    const int company = session().company;
    auto query = d_.query;
    auto out = std::make_shared<report_result>();
    return {[query, v, company, out](db::connection& c) { *out = query(c, company, v); },
            [this, out] { show_result(*out); }};
}

// Puts a finished run on the screen. A grid number that the result leaves out keeps its earlier
// rows, and one the screen does not have is skipped.
void described_report::show_result(const report_result& r) {
    for (const report_result::caption& c : r.captions)
        if (widgets::data_grid* g = grid(c.grid)) g->set_caption(c.column, c.text);
    for (const auto& [number, rows] : r.grids)
        if (widgets::data_grid* g = grid(number)) {
            for (const report_grid& shown : d_.grids)
                if (shown.number == number && shown.row_height_twips > 0 && rows.record_count() > 0)
                    set_row_height_twips(g, shown.row_height_twips);
            g->bind(rows);
            // The kept copy must match the bound rows, because the letter list chooses from it and
            // read_more() takes its length as the place to read on from. The rest of the run
            // before is dropped with it, or its reader would add old rows to the new list.
            shown_rows_[number] = rows;
            rests_.remove(number);
        }
    for (const report_rest& rest : r.rests) {
        // The first page shows from its first row, so that a grid left at the end of the rows
        // before does not read on at once.
        if (widgets::data_grid* g = grid(rest.grid)) g->scrollToTop();
        rests_.insert(rest.grid, rest);
        offer_rest(rest.grid);
    }
    // Totals come with the result and are not summed from the grid, so they cover the whole list
    // while the grid holds its first page: two invoices with 8,600 remaining and 620 more with 10
    // each show 14,800 from the start.
    for (const report_result::total& t : r.totals) set_total(t.label, t.decimal, t.pattern);
    if (d_.shown) d_.shown(*this, r);
    if (!r.notice.isEmpty()) active_prompts().message(this, r.notice);
}

// Decides after each page whether the grid may ask for more. With 622 rows counted and 622 kept,
// the entry and the grid's reader are both removed; with fewer kept, the reader is set again with
// the full count.
void described_report::offer_rest(int number) {
    widgets::data_grid* g = grid(number);
    if (!g) return;
    const auto it = rests_.constFind(number);
    if (it == rests_.cend() || shown_rows_.value(number).record_count() >= it->whole) {
        rests_.remove(number);
        g->set_fetch_rest(nullptr);
        return;
    }
    g->set_fetch_rest([this, number](int rows) { guarded(this, grid(number)->objectName(), [&] { read_more(number, rows); }); },
                      it->whole);
}

// Reads the next part of a list and adds it to the kept rows and to the grid alike. Without an
// entry in rests_ there is nothing left to read.
void described_report::read_more(int number, int rows) {
    const auto it = rests_.constFind(number);
    if (it == rests_.cend()) return;
    const wait_cursor busy(rows != 0);
    db::row_set& kept = shown_rows_[number];
    const int read = kept.record_count();
    // The number of rows already kept is the offset, so the query must return the same order at
    // each call. With 622 counted and 200 kept, at most 422 are outstanding, and that number goes
    // into the size of the read.
    const db::row_set more = it->read(*session().conn, read, widgets::rest_rows(rows, it->page, it->whole - read));
    // The new rows join the kept copy in the order the grid gets them; if the two drifted apart,
    // the next offset would skip or repeat rows.
    for (int i = 0; i < more.record_count(); ++i) kept.add_row(more.row_at(i));
    grid(number)->append_bound(more);
    // A list found shorter than it was counted ends where its rows do.
    if (more.empty()) rests_.remove(number);
    // Has to follow the removal above: finding no entry, it takes the reader off the grid, which
    // would otherwise go on asking for rows that do not come.
    offer_rest(number);
}

// Returns the filters to their opening state without reading the lists again and without starting
// a run; the rows on the screen stay.
void described_report::clear_filters() {
    for (const filter_field& f : d_.filters) {
        QWidget* w = fields_.value(f.name);
        switch (f.kind) {
            case filter_kind::check:
                static_cast<QCheckBox*>(w)->setChecked(false);
                break;
            case filter_kind::lookup:
            case filter_kind::person: {
                auto* box = static_cast<widgets::lookup_combo*>(w);
                box->setCurrentIndex(-1);
                box->setEditText(QString());
                // The code box beside the picker is a separate widget that is not in fields_, so
                // it is found by its fixed name and emptied too; otherwise an old code would stand
                // next to an empty person.
                if (f.kind == filter_kind::person)
                    if (auto* code = filter_page()->findChild<QLineEdit*>(u"mperson_code"_s)) code->clear();
                break;
            }
            case filter_kind::coded_list: {
                auto* c = static_cast<QComboBox*>(w);
                c->setCurrentIndex(-1);
                c->setEditText(QString());
                break;
            }
            case filter_kind::text:
                static_cast<QLineEdit*>(w)->setText(f.initial);
                break;
            case filter_kind::choice:
                first_choice(w);
                break;
            case filter_kind::date:
            case filter_kind::date_range:
                set_opening_date(f);
                break;
        }
    }
    // Values set by the opening hook were overwritten by the loop, so the hook runs again.
    if (d_.opening) d_.opening(*this);
}

// Makes a report reachable by name. The closures made here outlive the call, so they hold copies
// of the description or of the parts they need, not the reference d.
void register_report(const report_description& d, screen_registry::factory make) {
    // The session is asked for when a screen is opened, not at registration.
    if (!make) make = [d](QWidget* p) { return new described_report(current_session(), d, p); };
    register_screen(d.name, std::move(make));
    if (!d.layout.isEmpty()) {
        print_layouts::show_function show = d.print;
        // Used when the description brings no print function. In run order it prints the rows of
        // the run, and shows nothing if the first grid is empty; otherwise, or if the widget is
        // not a described report, the ordinary layout is shown, in the latter case without filter
        // texts.
        if (!show)
            show = [layout = d.layout, name = d.name, tag = d.print_tag, run_order = d.print_run_order](QWidget* w) {
                auto* r = qobject_cast<described_report*>(w);
                std::vector<std::pair<QString, QString>> texts;
                if (r) texts = r->printed_texts();
                if (!run_order || !r) {
                    show_report_layout(w, layout, name, std::move(texts), tag);
                    return;
                }
                widgets::data_grid* g = r->grid(1);
                if (g && g->row_count() > 0) show_report_rows(w, layout, name, r->run_rows(1), tag, std::move(texts));
            };
        print_layouts::add({d.layout, std::move(show), d.name, u"SSDBGrid1"_s});
    }
    for (const grid_layout& l : d.grid_layouts) add_report_grid_layout(l);
    // A report without a caption gets no leaf in the tree but can still be opened by its name.
    if (!d.leaf.caption.isEmpty()) add_report_leaf(d.leaf.side, d.leaf.group, {d.leaf.caption, d.name}, d.leaf.before);
    // The program names its described reports, for the tools that look it over from within.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The list lives in a property of the application object and holds each name once, even if
        // a report is registered again. A report registered before that object exists is not
        // listed.
        QStringList names = app->property("described_reports").toStringList();
        if (!names.contains(d.name)) app->setProperty("described_reports", names << d.name);
    }
}

}  // namespace reports
