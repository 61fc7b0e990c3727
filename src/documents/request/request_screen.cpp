/*
 * Shows one request at a time and moves it between the widgets and the store as a request_record.
 * build and build_review both run build_screen first, since the code that loads, saves and
 * searches uses the widgets it creates. load_serial fills them and keeps what it read in loaded_,
 * which later goes back to the store with a save, a delete or a picture change. control_, read in
 * build_lists, limits navigation, the search and the look-up by number to one requester and unit.
 * Captions, widths and differences in behaviour come from kind_, so goods and purchase requests
 * run through the same code.
 */
#include "documents/request/request_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/request/approval_search_panel.h"
#include "documents/request/request_cells.h"
#include "documents/request/request_lines.h"
#include "documents/request/request_search_panel.h"
#include "library/input_checks.h"
#include "library/key_filter_rules.h"
#include "library/list_refresh.h"
#include "library/lookup_binding.h"
#include "library/lookup_stamp_queries.h"
#include "library/refusal.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"

namespace documents {

namespace {

using documents::document_column;

// For plain ASCII names of widgets and columns only: Latin-1 decoding would garble Persian text,
// which is why the captions use QStringLiteral.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// The base class is initialised before the members, so both rights are read from kind before it is
// moved into kind_. The body must use kind_, as kind has been moved from by then.
request_screen::request_screen(session_state& session, request_screen_kind kind, QWidget* parent)
    : documents::document_screen(session, kind.update_right, kind.delete_right, parent),
      session_(session),
      kind_(std::move(kind)) {
    setObjectName(kind_.name);
    // The requests have no exit button; Esc closes them.
    show_exit_button(false);
    setWindowTitle(kind_.title);
    setLayoutDirection(Qt::RightToLeft);
}

// build_screen has to come first because it reads control_, which last_serial() passes to the
// store. The load here only tests that the request exists; its result is dropped. When no request
// is found, first stays empty and show_serial is told to show none.
void request_screen::build(qint64 open_serial) {
    build_screen();
    std::optional<qint64> first;
    guarded(objectName(), [&] {
        // A serial named by the opener is read outside the request control, and so is the
        // company's last request when that serial is gone.
        if (open_serial == 0)
            first = last_serial();
        else if (store().load(open_serial))
            first = open_serial;
        else
            first = store().last_serial(std::nullopt);
    });
    show_serial(first);
    apply_rights();
}

// review_ must be set before this runs, as build_review does, because it decides the look of the
// line grid and which totals are made.
void request_screen::build_screen() {
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    entry_page_ = new QWidget(this);
    auto* v = new QVBoxLayout(entry_page_);
    v->addWidget(build_header(entry_page_));
    // line_look_ has to be complete before columns() is asked for. load_serial and read_request
    // build their line description from the same value, so the cells they write and read match the
    // columns made here; changing it later would break that.
    line_look_.grid = review_ ? request_grid::review : request_grid::entry;
    line_look_.grid_name = n("SSDBGRID1");
    line_look_.table = kind_.book == request_book::goods ? n("stock_request_radif") : n("kharid_request_radif");
    line_look_.part_name = kind_.part_name_width;
    line_look_.quantity = kind_.quantity_width;
    line_look_.centre = kind_.centre_width;
    line_look_.description = kind_.description_width;
    line_look_.approved_empty_without_request = kind_.approved_empty_without_request;
    line_look_.lengths = kind_.line_lengths;
    line_look_.digits = kind_.line_digits;
    lines_ = make_grid(entry_page_, n("SSDBGRID1"), request_lines(line_look_).columns());
    lines_->set_enter_as_tab(true);
    // The filter sees one character at a time; the finished text as a whole is parsed in
    // on_cell_changed.
    lines_->set_key_filter(n("quantity"), [](QChar ch) { return number_key_allowed(ch.unicode()); });
    connect(lines_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { guarded(n("SSDBGRID1"), [&] { on_cell_changed(row, column); }); });
    v->addWidget(lines_, 3);
    auto* row_buttons = new QHBoxLayout;
    auto* insert = widgets::push_button(entry_page_, "insert_row", QStringLiteral("درج رديف"));
    auto* remove = widgets::push_button(entry_page_, "del_row", QStringLiteral("حذف رديف"));
    connect(insert, &QPushButton::clicked, this, [this] {
        if (read_only_mode()) return;
        // current_row is negative when no row is current, and the new row then goes in at row 0.
        lines_->insert_row(std::max(0, lines_->current_row()));
        mark_dirty();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (read_only_mode() || !documents::remove_chosen_rows(this, lines_)) return;
        mark_dirty();
        // The removed rows may have carried quantities, so the sum is taken again.
        show_total();
    });
    row_buttons->addWidget(insert);
    row_buttons->addWidget(remove);
    row_buttons->addStretch(1);
    // The review's two totals stand without captions.
    std::vector<documents::total_field> totals{{n("sum_quantity"), review_ ? QString() : QStringLiteral("جمع تعداد")}};
    // show_total and empty_file write this total under the same review_ test, so the three places
    // have to change together.
    if (review_) totals.push_back({n("sum_quantity_ok"), QString()});
    row_buttons->addWidget(make_totals_panel(entry_page_, totals));
    v->addLayout(row_buttons);
    v->addWidget(build_inner_tabs(entry_page_), 1);
    v->addWidget(record_buttons());

    search_page_ = new request_search_panel(kind_.delivery_search, this, kind_.search_words);
    // The search throws a refusal for a number field that holds no number, so the click runs it
    // inside guarded.
    connect(search_page_->calc(), &QPushButton::clicked, this, [this] { guarded(n("m_calc"), [this] { run_search(); }); });
    connect(search_page_->undo(), &QPushButton::clicked, this, [this] {
        results_->clear_rows();
        // The list takes its saved layout again.
        if (!kind_.results_layout.isEmpty()) use_saved_layout(results_, kind_.results_layout);
        search_page_->clear(control_.has_value() && !kind_.undo_empties_controlled_lists, kind_.undo_keeps_attributes);
    });
    // Made without a parent: adding it as a tab below gives it to the tab widget, which then owns
    // it.
    results_ = make_list_grid(nullptr, n("SSDBGrid5"),
                              {document_column(n("name_person"), kind_.results_requester_caption, {}, 180),
                               document_column(n("vahead"), QStringLiteral("واحد درخواست كننده"), {}, 160),
                               document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
                               document_column(n("serial"), QStringLiteral("سريال"), {}, 70)});
    // Navigation walks the found requests; a save or a delete runs the search again.
    use_search_results(results_, n("serial"), [this] { run_search(); });
    if (!kind_.results_layout.isEmpty()) use_saved_layout(results_, kind_.results_layout);

    picture_ = build_picture_tab();
    connect(picture_.save, &QPushButton::clicked, this,
            [this] { guarded(n("picture_save"), [this] { save_picture(); }); });
    connect(picture_.remove, &QPushButton::clicked, this,
            [this] { guarded(n("picture_delete"), [this] { delete_picture(); }); });

    tabs->addTab(entry_page_, QStringLiteral("ورود اطلاعات"));
    tabs->addTab(search_page_, QStringLiteral("  جستجو  "));
    tabs->addTab(results_, QStringLiteral("ليست اطلاعات"));
    tabs->addTab(picture_.page, kind_.picture_caption);
    add_pages(tabs);
    use_document_tabs(tabs, entry_page_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    // Finds the line edits that exist at this moment, including those inside the editable combo
    // boxes. Boxes created later, such as the ones build_review_tabs adds, are not among them.
    for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) watch(b);
    watch(batel_);
    watch(attach_);
    watch(requester_);
    watch(unit_);
    // Back reads the request shown before under the user's request control.
    disconnect(button("m_cancel"), nullptr, this, nullptr);
    connect(button("m_cancel"), &QPushButton::clicked, this, [this] {
        // While this is set, load_serial treats a request outside the control as not found,
        // although the same request may be shown when an opener names it.
        reading_back_ = true;
        on_cancel();
        reading_back_ = false;
    });
    // Drops the connections from this button to the screen that were made earlier; otherwise one
    // click would run both the earlier handler and delete_request.
    disconnect(button("m_delete"), nullptr, this, nullptr);
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { delete_request(); });
    use_saved_layout(lines_, kind_.lines_layout, kind_.lines_layout_required);
    // Comes after the search page and the header are built, because build_lists fills the boxes of
    // one and hands the names to the other.
    guarded(objectName(), [this] { build_lists(); });
    fit_to_work_area(kind_.size);
}

QWidget* request_screen::build_header(QWidget* page) {
    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    header_grid_ = g;
    // Each column number stands for a pair of grid columns, caption first: place(1, 1, ...) puts
    // the label in column 2 and the box in column 3. build_review_tabs looks for the captions of
    // rows 0 and 1 in column 0, so a new arrangement must be followed there.
    auto place = [&](int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, panel), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    serial_ = new QLineEdit(panel);
    serial_->setObjectName(n("mserial"));
    serial_->setReadOnly(true);
    // Routes the box's events through eventFilter, where the double-click that opens the find box
    // is caught.
    serial_->installEventFilter(this);
    place(0, 0, kind_.serial_caption, serial_);
    // A double-click on the number opens the box that finds a request by its number.
    find_ = new QLineEdit(panel);
    find_->setObjectName(n("mfind_sanad"));
    find_->setMaxLength(10);
    filter_number_keys(find_);
    find_->hide();
    g->addWidget(find_, 0, 8);
    connect(find_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Return and can come again when the box loses the focus.
        // find_typed_serial hides the box before anything else, so this test drops the second
        // signal and the search runs once.
        if (find_->isHidden()) return;
        guarded(n("mfind_sanad"), [this] { find_typed_serial(); });
    });
    date_ = checked_date_box(panel, "MDATE");
    place(0, 1, QStringLiteral("تاريخ"), date_);
    requester_ = new QComboBox(panel);
    requester_->setObjectName(n("person_list_vahead"));
    requester_->setEditable(true);
    requester_->setMinimumWidth(kind_.list_width);
    place(1, 0, QStringLiteral("پرسنل درخواست كننده"), requester_);
    unit_ = new QComboBox(panel);
    unit_->setObjectName(n("mvahead"));
    unit_->setEditable(true);
    unit_->setMinimumWidth(kind_.list_width);
    place(1, 1, QStringLiteral("واحد درخواست كننده"), unit_);
    add_header_fields(panel, g);
    auto* marks = new QHBoxLayout;
    batel_ = new QCheckBox(QStringLiteral("باطل شده"), panel);
    batel_->setObjectName(n("mbatel"));
    tayid_ = new QCheckBox(QStringLiteral("تاييد شده"), panel);
    tayid_->setObjectName(n("mtayid"));
    // The approval mark is shown, never changed here.
    tayid_->setAttribute(Qt::WA_TransparentForMouseEvents);
    tayid_->setFocusPolicy(Qt::NoFocus);
    // Hidden until load_serial meets an approved request; empty_file hides it again.
    if (kind_.approval_mark_only_when_approved) tayid_->hide();
    control_label_ = new QLabel(kind_.control_caption, panel);
    control_label_->setObjectName(kind_.control_name);
    control_label_->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(192, 0, 0); font-weight: bold; background-color: palette(button); }"));
    // Whether there is a control is known only once build_lists has read it, so the label starts
    // hidden.
    control_label_->hide();
    marks->addWidget(batel_);
    marks->addWidget(tayid_);
    marks->addWidget(control_label_);
    marks->addStretch(1);
    g->addLayout(marks, 2, 0, 1, kind_.header_columns);
    // A negative value means that no column is set to stretch.
    if (kind_.header_stretch >= 0) g->setColumnStretch(kind_.header_stretch, 1);
    return panel;
}

// The requester and unit lists (only the user's own under the control), then the kind's lists.
void request_screen::build_lists() {
    // Read before anything else here, since the lists, the last choices and the search page below
    // all depend on whether there is a control.
    control_ = store().control();
    control_label_->setVisible(control_.has_value());
    requester_->clear();
    unit_->clear();
    if (control_) {
        requester_->addItem(control_->person.trimmed());
        unit_->addItem(control_->vahead.trimmed());
    } else {
        requester_->addItems(requesters());
        unit_->addItems(units());
    }
    // A combo box selects its first item by itself when items are added to an empty one. Index -1
    // undoes that, so that no requester is chosen unasked; under a control the single entry is
    // selected instead.
    requester_->setCurrentIndex(control_ ? 0 : -1);
    unit_->setCurrentIndex(control_ ? 0 : -1);
    // Under a control its requester and unit are the ones chosen.
    set_last_choice(requester_, control_ ? requester_->itemText(0) : QString());
    set_last_choice(unit_, control_ ? unit_->itemText(0) : QString());
    // A unit added in its list while the screen is open is offered when the list drops down
    // (where the kind's units are not fixed at opening).
    if (!control_ && !kind_.units_fixed_at_opening && !unit_->property("refills").toBool()) {
        // The property marks the box as already connected, so running build_lists again does not
        // attach a second refill.
        unit_->setProperty("refills", true);
        refill_on_drop_down(unit_, session_, coded_list_stamp(), [this](QComboBox* box) {
            // The handler outlives this call, and control_ may have been set by a later
            // build_lists. The list must then keep its single unit.
            if (control_) return;
            box->clear();
            box->addItems(units());
        });
    }
    // A typed requester or unit must be the one last chosen from its list (or shown with a request).
    require_last_choice(requester_, this);
    require_last_choice(unit_, this);
    // The names are taken from the boxes themselves, so the search page offers what the entry page
    // does: under a control, just the one requester and the one unit.
    QStringList persons, unit_names;
    for (int i = 0; i < requester_->count(); ++i) persons << requester_->itemText(i);
    for (int i = 0; i < unit_->count(); ++i) unit_names << unit_->itemText(i);
    search_page_->set_lists(persons, unit_names, control_.has_value());
    build_kind_lists();
}

// Binds two drop-downs to the same item list, one on the part column by code and one on part_name
// by name. Whichever the user types in, the validation below fills or clears the other column, so
// a row does not keep the code of one item with the name of another.
void request_screen::attach_item_list(const QString& list, const lookup_view& by_code, const lookup_view& by_name) {
    auto make = [this, &list](const char* name, const char* value, const char* column, const lookup_view& view) {
        auto* d = new widgets::grid_drop_down(this);
        d->setObjectName(n(name));
        // A view with none of these three set counts as not given, and the list is bound without
        // one.
        if (view.columns.empty() && view.order_by.isEmpty() && view.trimmed.isEmpty())
            bind_lookup(d, lookups_, session_, list);
        else
            bind_lookup(d, lookups_, session_, list, view);
        d->set_value_column(n(value));
        lines_->attach_drop_down(n(column), d);
        return d;
    };
    items_ = make("SSDBDropDown1", "number", "part", by_code);
    names_ = make("SSDBDropDown2", "name", "part_name", by_name);
    for (widgets::grid_drop_down* d : {items_, names_}) {
        const bool by_code = d == items_;
        // Runs when text has been typed in one of the two columns. Blank text is accepted and
        // blanks the other column. A match writes both cells from the list row. A text with no
        // match blanks the other cell and returns false. d and by_code are captured by value
        // because they end with each pass of the loop.
        d->set_validate([this, d, by_code](const QString& typed) {
            const int row = lines_->current_row();
            const QString other = by_code ? n("part_name") : n("part");
            const QString t = typed.trimmed();
            if (t.isEmpty()) {
                if (row >= 0) lines_->set_text(row, other, QString());
                return true;
            }
            // With no rows to compare against, nothing can be matched, so the user gets a message
            // and the other cell is left alone.
            if (d->rows().empty()) {
                active_prompts().message(this, not_in_list_text());
                return false;
            }
            if (!d->find_equal(by_code ? n("number") : n("name"), t)) {
                if (row >= 0) lines_->set_text(row, other, QString());
                d->set_position(0);
                return false;
            }
            if (row >= 0) {
                // Both cells are written, also the one just typed in, so they hold the list's own
                // trimmed texts. The values come from the row that find_equal stopped at.
                lines_->set_text(row, n("part"), d->value(n("number")).toString().trimmed());
                lines_->set_text(row, n("part_name"), d->value(n("name")).toString().trimmed());
            }
            return true;
        });
    }
    connect(lines_, &widgets::data_grid::key_down, this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F9 || lines_->current_row() < 0) return;
        // While a cell is being edited, its text is in the editor and not yet in the grid. The
        // focused line edit is used only when it lies inside this grid and the current column is
        // part_name; otherwise the stored cell text is taken.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const QString typed = lines_->current_column() == u"part_name" && editor && lines_->isAncestorOf(editor)
                            ? editor->text().trimmed()
                            : lines_->text(lines_->current_row(), n("part_name")).trimmed();
        if (kind_.f9_by_whole_text)
            narrow_by_text(names_, n("name"), typed);
        else
            narrow_by_words(names_, n("name"), typed);
    });
    // Narrowing by no words lifts what F9 did, so the next opening of the list is not still
    // limited to the earlier text.
    connect(names_, &widgets::grid_drop_down::closed, this, [this] {
        narrow_by_words(names_, n("name"), {});
    });
}

// build_screen hands attach_ to watch, and empty_file clears history_ and referrals_ without a
// null test. The code that builds the inner tabs therefore has to have called this and the two
// makers below by then.
QPlainTextEdit* request_screen::make_remarks(QWidget* parent) {
    attach_ = new QPlainTextEdit(parent);
    attach_->setObjectName(n("mattach"));
    return attach_;
}

widgets::data_grid* request_screen::make_history(QWidget* parent, int user_width, int time_width) {
    history_ = make_list_grid(parent, n("history"),
                              {document_column(n("carbar"), QStringLiteral("نام کاربر"), {}, user_width),
                               document_column(n("amal"), QStringLiteral("نوع عمل"), {}, 100),
                               document_column(n("datetime"), QStringLiteral("تاريخ / زمان"), {}, time_width)});
    return history_;
}

widgets::data_grid* request_screen::make_referrals(QWidget* parent) {
    // load_serial passes its values to add_row by position, so the order of these columns, like
    // that of the history grid, must stay in step with it.
    referrals_ = make_list_grid(parent, n("SSDBGrid_auto"),
                                {document_column(n("faras"), QStringLiteral("فرستنده"), {}, 120),
                                 document_column(n("date"), QStringLiteral("تاريخ ارسال"), {}, 130),
                                 document_column(n("arja"), QStringLiteral("گيرنده"), {}, 120),
                                 document_column(n("pasokh"), QStringLiteral("پاسخ گيرنده"), {}, 200),
                                 document_column(n("return_date"), QStringLiteral("تاريخ پاسخ"), {}, 130),
                                 document_column(n("sound"), QStringLiteral("نام پاسخ دهنده"), {}, 120),
                                 document_column(n("ok"), QStringLiteral("تاييد"), {}, 50),
                                 document_column(n("not_ok"), QStringLiteral("عدم تاييد"), {}, 60)});
    for (const char* flag : {"ok", "not_ok"}) widgets::show_as_check_box(referrals_, n(flag));
    return referrals_;
}

// The four look-ups pass control_ on as it is; when it is empty, they are not limited to one
// requester and unit.
std::optional<qint64> request_screen::first_serial() {
    return store().first_serial(control_);
}
std::optional<qint64> request_screen::last_serial() {
    return store().last_serial(control_);
}
std::optional<qint64> request_screen::serial_before(qint64 serial) {
    return store().serial_before(serial, control_);
}
std::optional<qint64> request_screen::serial_after(qint64 serial) {
    return store().serial_after(serial, control_);
}
// The serials are dense: without a control the neighbour is the number + 1 (- 1); under it the
// nearest controlled request, or the number itself when there is none.
std::optional<qint64> request_screen::neighbour(qint64 from, bool back) {
    // No test is made that the number exists: from 1, going back gives 0. load_serial returns
    // false for a number the store does not hold.
    if (!control_) return back ? from - 1 : from + 1;
    return (back ? serial_before(from) : serial_after(from)).value_or(from);
}

void request_screen::apply_rights() {
    // Pictures are stored and removed by a user who may change the kind's documents.
    picture_.save->setEnabled(session_.has_right(kind_.update_right));
    picture_.remove->setEnabled(picture_.save->isEnabled());
}

void request_screen::mode_changed() {
    document_screen::mode_changed();
    // The mode can change before the header exists, and batel_ is then still null. A review leaves
    // this method here too, as its fields follow their own rules.
    if (review_ || !batel_) return;
    // With no request on show the request's own fields take nothing and nothing can be deleted.
    const bool on = mode() != screen_mode::empty;
    for (QWidget* w : std::initializer_list<QWidget*>{date_, serial_, unit_, requester_, attach_, batel_}) w->setEnabled(on);
    // Only ever switches the button off. With a request on show, the state set by the base class
    // stands.
    if (QPushButton* del = button("m_delete"); del && !on) del->setEnabled(false);
}

void request_screen::empty_file() {
    quietly([this] {
        // The lines go with the request: left on the emptied screen, a deleted request's lines
        // would stay open to editing and be taken into the next new request.
        lines_->clear_rows();
        history_->clear_rows();
        referrals_->clear_rows();
        clear_kind_fields();
        // With "0" in the box, read_request reads serial 0.
        serial_->setText(QStringLiteral("0"));
        date_->clear_date();
        attach_->clear();
        unit_->setCurrentText(QString());
        batel_->setChecked(false);
        tayid_->setChecked(false);
        if (kind_.approval_mark_only_when_approved && !review_) tayid_->hide();
        set_total(n("sum_quantity"), QStringLiteral("0"));
        // These boxes are made by the review alone and are null on the entry screen.
        for (QLineEdit* b : {name_person_ok_, tayid_date_, review_person_})
            if (b) b->clear();
        if (review_) set_total(n("sum_quantity_ok"), QStringLiteral("0"));
    });
    // With loaded_ empty, deleting and the picture actions return at once, and a save carries no
    // identity of an earlier request.
    loaded_.reset();
}

bool request_screen::load_serial(qint64 serial) {
    // Tests whether the request lies within the control: the nearest controlled serial after
    // serial - 1 is the serial itself only if it belongs there. For 40, serial_after(39) gives 40
    // when it does, and a later number such as 43, or nothing, when it does not.
    if (reading_back_ && control_ && serial_after(serial - 1) != serial) return false;
    // Read into a local first, so a request that is not found leaves the screen as it was. It may
    // move into loaded_ only after empty_file, which resets loaded_.
    auto l = store().load(serial);
    if (!l) return false;
    empty_file();
    loaded_ = std::move(l);
    // r refers into loaded_ and is valid only until loaded_ is reset or replaced.
    const request_record& r = loaded_->request;
    quietly([&] {
        serial_->setText(QString::number(r.serial));
        date_->set_date_text(r.date);
        attach_->setPlainText(r.attach);
        requester_->setCurrentText(r.name_person);
        unit_->setCurrentText(r.vahead);
        // The stored names may no longer be in the lists. Recording them as the last choice lets
        // them pass the check set up in build_lists.
        set_last_choice(requester_, r.name_person.trimmed());
        set_last_choice(unit_, r.vahead.trimmed());
        batel_->setChecked(r.batel);
        tayid_->setChecked(r.tayid);
        if (kind_.approval_mark_only_when_approved && !review_) tayid_->setVisible(r.tayid);
        show_kind_fields(r);
        if (review_) {
            name_person_ok_->setText(r.name_person_ok);
            tayid_date_->setText(r.tayid_date);
            // Tested because build_review_tabs adds this box only when the screen has no line edit
            // named mperson yet; the two boxes above are made for every review.
            if (review_person_) review_person_->setText(r.person);
        }
        // One grid row per stored line, in line-number order: a gap in the numbering shows no blank row.
        const line_description<request_line> described = request_lines(line_look_);
        for (const request_line& x : r.lines) lines_->add_row(described.row(x));
        for (const action& h : history(r.serial)) history_->add_row({h.carbar, h.amal, h.datetime});
        for (const document_referral& x : store().referrals(r.serial)) {
            // The entry screen of a kind that says so ticks approval for every answer code but 0.
            const bool unless_zero = kind_.referral_ok_unless_zero && !review_;
            const bool ok = unless_zero ? x.ok_unless_zero : x.ok;
            // A referral without an answer has an empty pasokh and must show neither tick. Without
            // the test for empty text, a code of 0 would mark it as not approved before anyone had
            // replied.
            const bool not_ok = unless_zero ? !x.pasokh.isEmpty() && !x.ok_unless_zero : x.not_ok;
            referrals_->add_row({x.faras, x.date, x.arja, x.pasokh, x.return_date, x.sound, widgets::flag_text(ok),
                                 widgets::flag_text(not_ok)});
        }
    });
    show_total();
    return true;
}

void request_screen::show_total() {
    // "###,##0.0#": grouped, at least one and at most two decimals.
    set_total(n("sum_quantity"), lines_->column_sum(n("quantity")).format(1, 2));
    if (review_) set_total(n("sum_quantity_ok"), lines_->column_sum(n("quantity_ok")).format(1, 2));
}

void request_screen::on_cell_changed(int row, const QString& column) {
    if (review_ && column == n("quantity_ok")) {
        // The approved quantity holds at most 9 characters.
        if (lines_->text(row, column).size() > 9) {
            active_prompts().message(this, not_in_list_text());
            quietly([&] { lines_->set_text(row, column, QString()); });
        }
        show_total();
        return;
    }
    if (column != n("quantity")) return;
    // A quantity is kept with at most two decimals.
    const QString typed = QString(lines_->text(row, column)).remove(QLatin1Char(',')).trimmed();
    if (!typed.isEmpty()) {
        // The commas are gone by now, so "1,234.5" is parsed as "1234.5".
        const auto q = core::quantity::parse(typed);
        if (!q) {
            // The cell is cleared and the total shown before the throw, which leaves the method;
            // otherwise the sum could still include the refused text.
            quietly([&] { lines_->set_text(row, column, QString()); });
            show_total();
            throw refusal(not_in_list_text(), n("SSDBGRID1"));
        }
        // Runs under quietly because the program itself rewrites the cell that has just changed.
        quietly([&] { lines_->set_text(row, column, request_quantity_text(request_quantity(*q))); });
    }
    show_total();
}

request_record request_screen::read_request() const {
    request_record r;
    // A blank box gives 0, which is how a request started with begin_new is read. save_record
    // tells the store separately, in new_request, whether the request is new.
    r.serial = serial_->text().trimmed().toLongLong();
    r.date = date_->date_text();
    r.attach = attach_->toPlainText().trimmed();
    r.name_person = requester_->currentText().trimmed();
    r.vahead = unit_->currentText().trimmed();
    r.batel = batel_->isChecked();
    r.tayid = tayid_->isChecked();
    read_kind_fields(r);
    // Needs the same line_look_ the grid was built with, or cells would be read under the wrong
    // columns.
    r.lines = read_request_lines(lines_, request_lines(line_look_), line_look_.grid);
    return r;
}

void request_screen::begin_new() {
    // Fetched before anything is cleared, so if it throws, the request on show stays whole.
    const QString date = new_request_date();
    // The requester and the unit stay as they were.
    const QString requester = requester_->currentText(), unit = unit_->currentText();
    // Also resets loaded_, so the coming save does not carry the identity of the request shown
    // before.
    empty_file();
    quietly([&] {
        date_->set_date_text(date);
        serial_->clear();
        requester_->setCurrentText(requester);
        unit_->setCurrentText(unit);
    });
}

std::optional<QString> request_screen::save_record() {
    request_save q;
    q.request = read_request();
    q.new_request = adding();
    if (loaded_) q.loaded = loaded_->identity;
    // The store puts its questions through the function passed in, and the user's answer decides
    // how it goes on.
    const request_outcome out = store().save(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
    // Warnings (an item and attribute requested before) are shown, and their sentence goes into
    // the remark box, saved or not.
    for (const QString& w : out.warnings) active_prompts().message(this, w);
    if (!out.warnings.isEmpty()) quietly([&] { attach_->setPlainText(out.attach); });
    if (out.refused) {
        // A refused line leaves the grid on its row.
        if (out.refused_line > 0 && out.refused_line <= lines_->row_count())
            lines_->set_current(int(out.refused_line - 1), n("part"));
        throw *out.refused;
    }
    // Neither refused nor done: nothing was saved and there is no error to report, so the caller
    // gets no serial.
    if (!out.done()) return std::nullopt;
    return QString::number(out.serial);
}

void request_screen::delete_request() {
    // loaded_ is dereferenced below, so a request must really be on show.
    if (!can_delete() || mode() != screen_mode::shown || !loaded_) return;
    guarded(n("m_delete"), [this] {
        const auto out = store().remove(*loaded_, control_,
                                        [this](const QString& s) { return active_prompts().yes_no(this, s); });
        if (out.refused) throw *out.refused;
        // Not deleted and not refused either: the screen stays as it is, without a notice.
        if (!out.deleted) return;
        search_results_again();  // the later requests were renumbered
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : std::nullopt);
        // The later requests were renumbered: a filled result list is searched again so that it
        // names them by their new serials.
        if (results_->row_count() > 0) {
            run_search();
            // run_search leaves the first row current. The loop moves to the row of the request
            // now on show, so that list and screen agree; if the search did not find that request,
            // the first row stays current.
            for (int row = 0; row < results_->row_count(); ++row)
                if (results_->text(row, n("serial")).trimmed().toLongLong() == shown_serial()) {
                    results_->set_current(row, n("serial"));
                    break;
                }
        }
        active_prompts().notice(this, QStringLiteral(" حذف شد "));
    });
}

bool request_screen::eventFilter(QObject* watched, QEvent* event) {
    // The find box opens only from a request on show that may be changed. Returning true keeps the
    // double-click from the serial box; other events go on to the base class.
    if (event->type() == QEvent::MouseButtonDblClick && watched == serial_ && mode() == screen_mode::shown &&
        !read_only_mode()) {
        find_->clear();
        find_->show();
        find_->setFocus();
        return true;
    }
    return documents::document_screen::eventFilter(watched, event);
}

// A request found by its number, within the control; the shown request stays when there is none.
void request_screen::find_typed_serial() {
    // Hidden first, so that the loss of focus this causes does not start the look-up again. The
    // typed text stays readable in the hidden box.
    find_->hide();
    const QString typed = find_->text().trimmed();
    if (typed.isEmpty() || typed == serial_->text().trimmed()) return;
    bool whole = false;
    // whole turns false for text such as "12a". That text, like 0 or a negative number, is
    // answered as a request that does not exist, without asking the store.
    const qint64 serial = typed.toLongLong(&whole);
    std::optional<loaded_request> found = whole && serial > 0 ? store().load(serial) : std::nullopt;
    if (found && control_ &&
        (found->request.vahead != control_->vahead.trimmed() || found->request.name_person != control_->person.trimmed()))
        found.reset();
    if (!found) {
        active_prompts().notice(this, QStringLiteral(" اين شماره درخواست وجود ندارد "));
        return;
    }
    // Asked only once the request is known to exist, so a mistyped number does not make the user
    // decide about unsaved edits.
    if (!may_drop_edits()) return;
    show_serial(serial);
}

void request_screen::run_search() {
    const goods_request_filter f = search_page_->filter(control_.has_value());
    // Shows the wait cursor until the method is left, also when the search throws.
    const wait_cursor busy;
    // The old rows go before the search runs, so a refused search leaves the list empty and not
    // filled with results of earlier conditions.
    results_->clear_rows();
    results_->fill(search_goods_requests(*session_.conn, session_.company, f, kind_.book));
    if (results_->row_count() > 0) results_->set_current(0, n("serial"));
}

void request_screen::tab_shown(int index) {
    if (document_tabs()->widget(index) == entry_page_) {
        show_chosen(results_);
        return;
    }
    if (document_tabs()->widget(index) == results_ && kind_.list_follows_shown) {
        // Painting waits while the row moves (the grid's batch would reset its current row).
        results_->setUpdatesEnabled(false);
        follow_shown_row(results_, shown_serial());
        results_->setUpdatesEnabled(true);
        return;
    }
    // The picture is read only when its page is opened, and picture_serial_ remembers whose it is.
    // Coming back to the page with the same request does not read it again.
    if (document_tabs()->widget(index) != picture_.page || shown_serial() == picture_serial_) return;
    guarded(n("ImgEdit1"), [this] {
        // A request without a picture row is looked up again at the next visit.
        const auto bytes = store().picture(shown_serial());
        picture_serial_ = bytes ? shown_serial() : 0;
        picture_.view->clear();
        // An empty value means that a picture row exists but holds nothing: the view stays blank,
        // yet the serial is remembered as looked up.
        if (bytes && !bytes->isEmpty()) {
            picture_.view->set_fit(false);
            picture_.view->set_bytes(*bytes);
        }
    });
}

// Saving with nothing displayed removes the stored picture; either way the notice says saved.
void request_screen::save_picture() {
    if (read_only_mode() || mode() != screen_mode::shown || !loaded_) return;
    store().save_picture(*loaded_, picture_.view->stored_bytes());
    // The view already shows what was stored, so the next visit to the page need not read it back.
    picture_serial_ = shown_serial();
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
}

void request_screen::delete_picture() {
    if (read_only_mode() || mode() != screen_mode::shown || !loaded_) return;
    const bool nothing_shown = shown_serial() == 0 || !picture_.view->is_displayed();
    // The order of the tests decides what an approved request without a picture does: with this
    // setting it ends silently here, without it the store's refusal below is raised.
    if (kind_.picture_delete_needs_a_picture_first && nothing_shown) return;
    if (loaded_->request.tayid) {
        store().delete_picture(*loaded_);  // refused with its message
        return;
    }
    if (nothing_shown) return;
    // The question comes after the test for approval, so the user is not asked to confirm a
    // deletion that would be refused.
    if (!active_prompts().yes_no(this, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ")))
        return;
    store().delete_picture(*loaded_);
    picture_.view->clear();
    active_prompts().notice(this, QStringLiteral(" حذف شد "));
}

}  // namespace documents
