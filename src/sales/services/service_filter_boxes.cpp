/*
 * Creates the inputs of a search page, keeps them in hashes by object name and reads them back as
 * codes, texts or tick states. Look-up boxes follow one of two rules: person and item boxes are
 * compared with the pick remembered in picks_, while contract, technician and project boxes need a
 * current row in their list. The item boxes hold the same rows and one narrowing state, so
 * renewing, narrowing and restoring run over the whole of items_. A grid's by-name list can join
 * that narrowing through share_items_with().
 */
#include "sales/services/service_filter_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "documents/document_column.h"
#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_stamp_queries.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "sales/services/service_lookups.h"
#include "sales/services/service_texts.h"

namespace services {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// The screen becomes the QObject parent and so owns this object. The session is held by reference
// and has to outlive it.
filter_boxes::filter_boxes(QWidget* screen, session_state& s, QWidget* page, QGridLayout* grid)
    : QObject(screen), screen_(screen), session_(s), page_(page), grid_(grid) {}

// The widget must have its object name before it comes here, since the label's name is made from
// it: person_list gives person_list_caption.
void filter_boxes::place(const QString& caption, QWidget* w, int row, int column) {
    auto* l = new QLabel(caption, page_);
    l->setObjectName(w->objectName() + n("_caption"));
    grid_->addWidget(l, row, column);
    grid_->addWidget(w, row, column + 1);
}

// Registering the box here is what lets code_of() and clear() reach it. Names must be unique among
// the look-up boxes, because a second insert under the same name replaces the first entry.
widgets::lookup_combo* filter_boxes::picker(const QString& name) {
    auto* p = widgets::lookup_box(page_, name, 180);
    pickers_.insert(name, p);
    return p;
}

widgets::lookup_combo* filter_boxes::person(const QString& name, int row, int column) {
    widgets::lookup_combo* p = picker(name);
    guarded(screen_, n("load"), [&] { bind_lookup(p, lists_, session_, n("list_file_person")); });
    p->set_columns({documents::document_column(n("serial"), QStringLiteral("سريال"), {}, 80),
                    documents::document_column(n("name"), QStringLiteral("نام"), {}, 220)});
    filter_by_words_on_f9(p, n("name"));
    // The user sees a name but the search needs the serial, so a pick stores both.
    keep_picks(p, n("serial"));
    p->setCurrentIndex(-1);
    place(QStringLiteral("درخواست كننده"), p, row, column);
    return p;
}

widgets::lookup_combo* filter_boxes::item(const QString& name, int row, int column, const QString& caption,
                                          bool whole_text, const QString& number_caption, const QString& name_caption) {
    widgets::lookup_combo* p = picker(name);
    p->set_columns({widgets::make_column("number", number_caption, 90).read_only(),
                    widgets::make_column("name", name_caption, 220).read_only()});
    p->set_display_column(n("name"));
    p->set_value_column(n("number"));
    // Added before the rows are filled, because renew_items() works over items_ and the size test
    // below has to count this box.
    items_.push_back(p);
    whole_text_.insert(p, whole_text);
    guarded(screen_, n("load"), [&] {
        // The first item box reads the list. A later one takes the rows of the first, which avoids
        // another read and keeps the boxes on the same items.
        if (items_.size() == 1)
            renew_items();
        else
            p->set_rows(items_.front()->rows());
    });
    // The rows taken from the first box may carry its narrowing, so it is cleared and the new box
    // starts with every item.
    p->rows().clear_filter();
    p->refresh();
    QObject::connect(p, &widgets::lookup_combo::opened, this, [this] {
        guarded(screen_, n("lookup"), [this] {
            if (!session_.conn) return;
            lists_.refresh(*session_.conn, session_.company, n("list_part"));
            // Rows are replaced only when the list has a newer reading than the one the boxes were
            // filled from. Otherwise a narrowing is left alone, which matters after F9: it narrows
            // first and opens the list second.
            if (lists_.reading(n("list_part")) != items_reading_) renew_items();
        });
    });
    QObject::connect(p, &widgets::lookup_combo::closed, this, [this] { show_every_item(); });
    // F9 can arrive at the combo or at the line edit inside it, so the filter is installed on both
    // and eventFilter() compares with both.
    p->installEventFilter(this);
    if (p->lineEdit()) p->lineEdit()->installEventFilter(this);
    keep_picks(p, n("number"));
    p->setCurrentIndex(-1);
    place(caption, p, row, column);
    return p;
}

void filter_boxes::keep_picks(widgets::lookup_combo* box, const QString& code_column) {
    const QString name = box->objectName();
    // The empty entry marks the box as one checked by its pick. code_of() asks whether the name is
    // in picks_, so before the first pick a typed text is refused instead of being looked up by
    // row.
    picks_.insert(name, {});
    QObject::connect(box, &widgets::lookup_combo::chosen, this, [this, box, name, code_column] {
        // The shown text and the code are taken from the same row at the same moment, which keeps
        // them a pair. Both are trimmed, as code_of() compares with trimmed text.
        const QString shown = db::value_text(box->value(box->display_column())).trimmed();
        picks_.insert(name, {shown, db::value_text(box->value(code_column)).trimmed()});
        box->setEditText(shown);
    });
    // The check gets a function rather than a text, so it sees the pick as it stands when called
    // and not the empty one of this moment.
    require_last_choice(
        box, screen_, [this, name] { return picks_.value(name).name; }, {}, {}, texts::invalid_value);
}

// The item boxes' list: the active sale items of the item look-up, by name, names trimmed. Every
// box takes it again, its narrowing gone and its text kept.
void filter_boxes::renew_items() {
    if (!session_.conn || items_.empty()) return;
    const lookup_view sale_items{.keep = {{n("for_sale"), n("1")}}, .trimmed = {n("name"), n("number")}};
    const db::row_set rows = view_rows(lists_.rows(*session_.conn, session_.company, n("list_part")), sale_items);
    // Stored after the rows have been fetched, so the number belongs to the rows the boxes get. If
    // fetching throws, the old number stays and a later opening can try again.
    items_reading_ = lists_.reading(n("list_part"));
    items_narrowed_ = false;
    for (widgets::lookup_combo* b : items_) {
        const QString typed = b->currentText();
        b->set_rows(rows);
        b->setEditText(typed);
    }
}

// F9 in `from`: both item boxes list the items whose name holds the words typed in it (or the
// text as one piece), every item for a blank text. A text the filter cannot take changes nothing.
void filter_boxes::narrow_items(widgets::lookup_combo* from) {
    // The last argument is false because the narrowing starts in a box, so the shared by-name list
    // has to be narrowed along with it.
    narrow_items_by(from->currentText(), whole_text_.value(from), false);
}

void filter_boxes::narrow_items_by(const QString& text, bool whole_text, bool from_names) {
    QString typed = text.trimmed();
    try {
        // The filter is complete before the first box is touched: if build_like_filter() throws on
        // the text, all lists stay as they were.
        db::filter f;
        if (typed.isEmpty()) {
        } else if (whole_text) {
            // As one piece, `red pen` becomes the pattern `%red pen%`, so a name must hold both
            // words side by side in this order. The other branch leaves the text to
            // build_like_filter().
            f.conditions.push_back(db::condition{n("name"), db::condition::op::like, u'%' + typed + u'%'});
        } else {
            f = build_like_filter(n("name"), typed);
        }
        for (widgets::lookup_combo* b : items_) {
            // The text is saved and put back because refreshing the rows can change what the box
            // shows, and the user should keep the words typed.
            const QString shown = b->currentText();
            if (typed.isEmpty())
                b->rows().clear_filter();
            else
                b->rows().apply_filter(f);
            b->refresh();
            b->setEditText(shown);
        }
        // Set only after every box has taken the change. The closing handlers read it to decide
        // whether there is anything to restore.
        items_narrowed_ = !typed.isEmpty();
        // A narrowing that came from the grid's list is already applied there, so that list and
        // its flag are left alone.
        if (shared_names_ && !from_names) {
            if (typed.isEmpty())
                shared_names_->rows().clear_filter();
            else
                shared_names_->rows().apply_filter(f);
            shared_names_->reset();
            if (shared_narrowed_) *shared_narrowed_ = items_narrowed_;
        }
    } catch (...) {
        // the lists keep the narrowing they had
    }
}

// Undoes a narrowing when an item box closes. The by-name list and the boxes have separate flags
// and are tested one after the other, since either side can be narrowed without the other.
void filter_boxes::show_every_item() {
    if (shared_names_ && shared_narrowed_ && *shared_narrowed_) {
        *shared_narrowed_ = false;
        shared_names_->rows().clear_filter();
        shared_names_->reset();
    }
    if (!items_narrowed_) return;
    items_narrowed_ = false;
    for (widgets::lookup_combo* b : items_) show_every_row(b);
}

void filter_boxes::share_items_with(widgets::data_grid* grid, const documents::item_drop_downs& names) {
    // Without a by-name list nothing is connected, and the boxes go on narrowing only among
    // themselves.
    if (!names.by_name) return;
    shared_names_ = names.by_name;
    // Both sides hold the same flag through the shared pointer, so a narrowing noted by one is
    // seen by the other.
    shared_narrowed_ = names.names_narrowed;
    // The grid's F9 (the by-name list is narrowed first, by its own rule): the boxes by the same words.
    QObject::connect(grid, &widgets::data_grid::key_down, this, [this, grid](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F9 || grid->current_row() < 0) return;
        const QModelIndex at = grid->currentIndex();
        // The cast gives null when the current cell has no look-up editor open, and the name is
        // then read from the grid row.
        auto* editor = qobject_cast<widgets::lookup_combo*>(grid->indexWidget(at));
        const bool editing_name = editor && grid->column_name(at.column()) == n("name");
        // While the name cell is being edited, the words come from its editor, because the cell
        // may not hold them yet. From another cell, such as a quantity in row 4, the name in row 4
        // is used.
        narrow_items_by(editing_name ? editor->currentText() : grid->text(grid->current_row(), n("name")), false, true);
    });
    // Only the boxes are restored here. show_every_item() is not used because it could also clear
    // and reset the by-name list that is just closing.
    QObject::connect(shared_names_, &widgets::grid_drop_down::closed, this, [this] {
        if (!items_narrowed_) return;
        items_narrowed_ = false;
        for (widgets::lookup_combo* b : items_) show_every_row(b);
    });
}

bool filter_boxes::eventFilter(QObject* watched, QEvent* e) {
    // The type is tested first, which makes the cast to QKeyEvent valid. Returning false lets the
    // event go on to the widget.
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F9) return false;
    for (widgets::lookup_combo* b : items_)
        if (watched == b || watched == b->lineEdit()) {
            // Narrowing comes before the popup, so the list opens with the filtered rows.
            // Returning true then keeps this F9 from reaching the box as well.
            narrow_items(b);
            b->showPopup();
            return true;
        }
    return false;
}

widgets::lookup_combo* filter_boxes::contract(const QString& name, int row, int column, const QString& caption) {
    widgets::lookup_combo* p = picker(name);
    p->set_columns({widgets::make_column("mozoh", QStringLiteral("موضوع"), 160).read_only(),
                    widgets::make_column("person_name", QStringLiteral("نام طرف قرارداد"), 160).read_only(),
                    widgets::make_column("date", QStringLiteral("تاريخ"), 80).read_only(),
                    widgets::make_column("number", QStringLiteral("شماره قرارداد"), 90).read_only()});
    p->set_display_column(n("number"));
    guarded(screen_, n("load"), [&] { p->set_rows(final_contracts(*session_.conn, session_.company)); });
    // The contract box gets no entry in picks_: it is checked against its list, so a typed number
    // that names a row can pass without a pick from the list.
    require_in_list(p, screen_, {}, texts::invalid_value);
    p->setCurrentIndex(-1);
    place(caption, p, row, column);
    return p;
}

widgets::lookup_combo* filter_boxes::technician(const QString& name, int row, int column) {
    widgets::lookup_combo* p = picker(name);
    p->set_columns({widgets::make_column("name", QStringLiteral("نام"), 200).read_only()});
    p->set_display_column(n("name"));
    guarded(screen_, n("load"), [&] { p->set_rows(technician_names(*session_.conn, session_.company)); });
    require_in_list(p, screen_, {}, texts::invalid_value);
    p->setCurrentIndex(-1);
    place(QStringLiteral("نام سرويسكار"), p, row, column);
    return p;
}

// Like the contract and technician boxes, this one has no remembered pick, so code_of() returns
// the value of its current row.
widgets::lookup_combo* filter_boxes::project(const QString& name, int row, int column) {
    widgets::lookup_combo* p = picker(name);
    guarded(screen_, n("load"), [&] { bind_lookup(p, lists_, session_, n("list_projeh")); });
    p->set_columns(project_columns());
    require_in_list(p, screen_, {}, texts::invalid_value);
    p->setCurrentIndex(-1);
    place(QStringLiteral("نام پروژه"), p, row, column);
    return p;
}

QComboBox* filter_boxes::choice(const QString& name, int row, int column, const QString& caption,
                                const QStringList& items, bool typed) {
    QComboBox* c = widgets::choice_combo(page_, name, items, true);
    c->setEditable(typed);
    // Without this policy, pressing Enter in a box that allows typing would add the typed text to
    // the fixed entries.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(140);
    texts_.insert(name, c);
    place(caption, c, row, column);
    return c;
}

QLineEdit* filter_boxes::line(const QString& name, int row, int column, const QString& caption, int max_length) {
    auto* e = widgets::text_box(page_, name, max_length);
    lines_.insert(name, e);
    place(caption, e, row, column);
    return e;
}

void filter_boxes::range(const QString& caption, const QString& from, const QString& to, int row, int column,
                         bool numbers, const QString& copy_name, int max_length) {
    auto* a = widgets::text_box(page_, from, max_length);
    auto* b = widgets::text_box(page_, to, max_length);
    auto* copy = new QPushButton(QStringLiteral("تا"), page_);
    copy->setObjectName(copy_name.isEmpty() ? from + n("_to") : copy_name);
    // The copy is one-way and happens at the click; later edits of the first box are not followed.
    // The first box is the context object, so the connection ends with it.
    QObject::connect(copy, &QPushButton::clicked, a, [a, b] { b->setText(a->text()); });
    if (numbers) {
        filter_number_keys(a);
        filter_number_keys(b);
    }
    auto* h = new QHBoxLayout;
    h->addWidget(a);
    h->addWidget(copy);
    h->addWidget(b);
    grid_->addWidget(new QLabel(caption, page_), row, column);
    // The two boxes and the button share a single cell through their own layout, so a pair takes
    // the same two columns as a single box. addLayout() takes ownership of that layout.
    grid_->addLayout(h, row, column + 1);
    lines_.insert(from, a);
    lines_.insert(to, b);
}

void filter_boxes::dates(const QString& caption, const QString& from, const QString& to, int row, int column,
                         const QString& copy_name) {
    auto* a = widgets::date_box(page_, from);
    auto* b = widgets::date_box(page_, to);
    auto* copy = new QPushButton(QStringLiteral("تا"), page_);
    copy->setObjectName(copy_name.isEmpty() ? from + n("_to") : copy_name);
    QObject::connect(copy, &QPushButton::clicked, a, [a, b] { b->set_date_text(a->date_text()); });
    for (widgets::jalali_date_edit* d : {a, b})
        check_date_on_leave(d, screen_);
    auto* h = new QHBoxLayout;
    h->addWidget(a);
    h->addWidget(copy);
    h->addWidget(b);
    grid_->addWidget(new QLabel(caption, page_), row, column);
    grid_->addLayout(h, row, column + 1);
    // Date boxes have their own hash because they are read with date_text() and emptied with
    // clear_date(), unlike the plain lines.
    dates_.insert(from, a);
    dates_.insert(to, b);
}

QCheckBox* filter_boxes::tick(const QString& name, const QString& caption, int row, int column, bool kept) {
    auto* b = widgets::check_box(page_, name, caption);
    boxes_.insert(name, b);
    if (kept) kept_.insert(name);
    // A tick box carries its own caption, so it spans both the caption and the input column
    // instead of going through place().
    grid_->addWidget(b, row, column, 1, 2);
    return b;
}

// Both boxes must have been added with tick() first, as an unknown name gives a null pointer here.
void filter_boxes::exclusive(const QString& a, const QString& b) {
    QCheckBox* x = boxes_.value(a);
    QCheckBox* y = boxes_.value(b);
    // Ticking one box unticks the other, whose signal then carries false and does nothing, so the
    // two handlers do not chase each other. Both boxes may be unticked.
    QObject::connect(x, &QCheckBox::toggled, y, [y](bool on) {
        if (on) y->setChecked(false);
    });
    QObject::connect(y, &QCheckBox::toggled, x, [x](bool on) {
        if (on) x->setChecked(false);
    });
}

QString filter_boxes::code_of(const QString& name) const {
    widgets::lookup_combo* p = pickers_.value(name);
    // The empty text is tested first, so an emptied box means no filter even while picks_ still
    // holds an earlier pick.
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    if (const auto held = picks_.constFind(name); held != picks_.constEnd()) {
        // With `Blue cup` picked under code 17, the text ` Blue cup ` still gives 17, but `Blue`
        // is refused even if an item has that name, because it was not picked.
        if (held->name != p->currentText().trimmed()) throw refusal(texts::invalid_value, name);
        return held->code;
    }
    if (p->position() < 0) throw refusal(texts::invalid_value, name);
    return p->value().toString().trimmed();
}

QString filter_boxes::text_of(const QString& name) const {
    // A line's text comes back with its outer spaces, while a fixed-text box is trimmed. A name
    // found in none of the three hashes gives an empty string.
    if (QLineEdit* e = lines_.value(name)) return e->text();
    if (widgets::jalali_date_edit* d = dates_.value(name)) return d->date_text();
    if (QComboBox* c = texts_.value(name)) return c->currentText().trimmed();
    return {};
}

QLineEdit* filter_boxes::line_of(const QString& name) const {
    return lines_.value(name);
}

bool filter_boxes::ticked(const QString& name) const {
    QCheckBox* b = boxes_.value(name);
    // An unknown name counts as not ticked.
    return b && b->isChecked();
}

void filter_boxes::clear() {
    for (auto b = boxes_.cbegin(); b != boxes_.cend(); ++b)
        if (!kept_.contains(b.key())) b.value()->setChecked(false);
    for (widgets::lookup_combo* c : std::as_const(pickers_)) {
        c->setCurrentIndex(-1);
        // The text is emptied along with the row because code_of() goes by the text first; any
        // remainder would be checked as if the user had typed it.
        c->setEditText(QString());
    }
    // Entry 0 is the empty one that choice() asks for, so selecting it removes the filter. Index
    // -1 is used only for the look-up boxes.
    for (QComboBox* c : std::as_const(texts_)) c->setCurrentIndex(0);
    for (QLineEdit* e : std::as_const(lines_)) e->clear();
    for (widgets::jalali_date_edit* d : std::as_const(dates_)) d->clear_date();
}

// Each end is looked up on its own, so a page without one of these boxes just skips it.
void filter_boxes::set_dates(const QString& from, const QString& to) {
    if (auto* a = dates_.value(n("mdate1"))) a->set_date_text(from);
    if (auto* b = dates_.value(n("mdate2"))) b->set_date_text(to);
}

std::vector<widgets::grid_column> project_columns() {
    return {documents::document_column(n("projeh_code"), QStringLiteral("پروژه"), {}, 70),
            documents::document_column(n("projeh_name"), QStringLiteral("نام"), {}, 200)};
}

}  // namespace services
