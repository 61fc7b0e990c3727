/*
 * Drives an invoice list whose settlement marks can be changed, copied, searched and saved, while
 * a derived screen supplies the reading and the writing. prepare_calc wraps the job from
 * calculation(); show_rows then fills the grid, takes the marks as baseline_ and may leave later
 * pages to be fetched through rest_. Save, copy and search first call read_whole, so they act on
 * the complete list or not at all. Grid rows, work_, baseline_ and read_ have to advance together,
 * page by page.
 */
#include "reports/settlement_frame.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "library/grid_rest.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/next_year_database.h"
#include "reports/settlement_marks.h"
#include "library/input_checks.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString changed_text =
    u" فاكتورهاي زير پس از محاسبه تغيير كرده اند ..... ذخيره انجام نشد، لطفا مجدد محاسبه نماييد "_s;

// Reads a number typed with group separators: "12,500" gives 12500. Empty or unreadable text gives
// 0, and a fraction is cut off.
qint64 typed_number(const QLineEdit* e) {
    QString t = e->text();
    t.remove(u',');
    return qint64(t.toDouble());
}

}  // namespace

settlement_frame::settlement_frame(session_state& s, const design& d, QWidget* parent)
    : report_frame(s, d.name, d.caption, parent) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = add_closing_date(d.date_label_name);
    person_ = add_person_picker(1, d.person_caption, person_code_, person_name_);
    require_chosen_person(person_, person_code_, person_name_, invalid_text);
    auto [from, to] = add_text_range(2, 0, u"از سريال"_s, u"mserial1"_s, u"mserial2"_s);
    serial1_ = from;
    serial2_ = to;
    for (QLineEdit* e : {from, to}) filter_number_keys(e);
    money_ok_ = new QComboBox(page);
    money_ok_->setObjectName(u"mmoney_ok"_s);
    // money_ok() translates these entries by position, so their order must not change without it.
    money_ok_->addItems({u"فقط فاكتورهاي تسويه شده"_s, u"فقط فاكتورهاي تسويه نشده"_s, QString()});
    money_ok_->setCurrentIndex(2);
    sort_ = new QComboBox(page);
    sort_->setObjectName(u"msort"_s);
    sort_->addItems(d.sort_entries);
    // Both are chosen from their lists only: a typed letter picks no entry.
    for (QComboBox* c : {money_ok_, sort_}) widgets::drop_typed_keys(c);
    auto* order = new QHBoxLayout;
    order->addWidget(money_ok_);
    order->addWidget(sort_);
    order->addStretch();
    if (!d.sort_label.isEmpty()) g->addWidget(new QLabel(d.sort_label, page), 3, 0);
    g->addLayout(order, 3, 1);
    std::tie(with_sanad_, new_year_) = add_document_boxes();
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(with_sanad_);
    boxes->addWidget(new_year_);
    boxes->addStretch();
    g->addLayout(boxes, 4, 1);
    g->setColumnStretch(3, 1);

    widgets::data_grid* grid1 = add_grid(1, u"ليست فاكتورها"_s, d.columns);
    if (d.tick_box) {
        // A click on the box, or Space on it, turns it over.
        widgets::show_as_check_box(grid1, u"money"_s);
        // Column and row come from the clicked index, not from the current cell, so clicks in
        // other columns leave the marks alone.
        connect(grid1, &QAbstractItemView::clicked, this, [this, grid1](const QModelIndex& i) {
            if (grid1->column_name(i.column()) == u"money"_s) set_mark(i.row(), !mark(i.row()));
        });
        connect(grid1, &widgets::data_grid::key_down, this, [this, grid1](int key, Qt::KeyboardModifiers) {
            const int row = grid1->current_row();
            if (key == Qt::Key_Space && row >= 0 && grid1->current_column() == u"money"_s) set_mark(row, !mark(row));
        });
    } else {
        // The mark is 1 (settled) or 0; a double click turns it over.
        grid1->set_key_filter(u"money"_s, [](QChar ch) { return ch == u'0' || ch == u'1'; });
        connect(grid1, &QAbstractItemView::doubleClicked, this, [this, grid1](const QModelIndex& i) {
            if (grid1->column_name(i.column()) == u"money"_s) set_mark(i.row(), !mark(i.row()));
        });
    }
    // The minus test does not look at the column, so a money_check such as "-1,200" turns every
    // cell of its row red. The mark's own text is replaced for display only; the cell still holds
    // the digit that mark() reads.
    grid1->set_row_look([grid1](int row, const QString& column, widgets::cell_look& look) {
        if (row < 0 || row >= grid1->row_count()) return;
        if (grid1->text(row, u"money_check"_s).trimmed().startsWith(u'-')) look.fore = QColor(255, 0, 0);
        if (column == u"money"_s) look.text = grid1->text(row, u"money"_s).trimmed() == u"1"_s ? u"✔"_s : QString();
    });
    // Creates a named button that runs act under guarded. The name and act are copied into the
    // click handler because it outlives this constructor.
    auto button = [this](const QString& name, const QString& caption, auto act, widgets::list_picture picture = {}) {
        QPushButton* b = add_open_button(caption, picture);
        b->setObjectName(name);
        // Drops every connection the button already has on clicked, so that a click runs act and
        // nothing else.
        disconnect(b, &QPushButton::clicked, nullptr, nullptr);
        connect(b, &QPushButton::clicked, this, [this, name, act] { guarded(this, name, [&] { act(); }); });
        return b;
    };
    button(u"m_update"_s, u"ذخيره "_s, [this] { save(); }, {"ImageList1", 21});
    // The copy button carries a short caption of its own beside its tooltip: without a picture a
    // blank button could not be told for what it does.
    button(u"SSCommand2"_s, u"کپي"_s, [this] { copy_mark(); })
        ->setToolTip(u"کپي اطلاعات جاري بر روي کليه اطلاعات ستون جاري"_s);
    button(
        u"m_select"_s, u"جستجو"_s,
        [this] {
            if (read_whole()) search_settlement_column(this, grid(1));
        },
        {"ImageList1", 35});
    // The fields stand above the invoices.
    filters_above_tabs();
    // The two design values are copied into the lambda under names of their own. The next-year
    // caption is worked out from the session: fiscal year 1402 gives 1403.
    guarded(this, u"load"_s, [this, person_kind_shown = d.person_kind_shown, blank = d.year_blank_led] {
        load_layouts();
        session_state& st = session();
        new_year_->setText(u"با اسناد سال مالي "_s + (blank ? u" "_s : QString()) + QString::number(st.fiscal_year + 1));
        date_->set_date_text(st.today);
        bind_lookup(person_, lists_, st, u"list_file_person"_s);
        person_->set_columns({report_column(u"serial"_s, u"سريال"_s, 70),
                              report_column(u"no_person"_s, QString(), 40, {}, person_kind_shown),
                              report_column(u"name"_s, u"نام"_s, 220)});
        // Leaves the person unchosen, so a first calculation is not limited to the first person in
        // the list.
        person_->setCurrentIndex(-1);
    });
    // The screen opens empty: the list comes with the first calculation.
}

QString settlement_frame::date_to() const { return date_->date_text(); }

// The visible text decides: when it is blank the result is empty, whatever code person_code_ still
// holds.
QString settlement_frame::person() const {
    const QString shown = person_->currentText().trimmed();
    if (shown.isEmpty()) return {};
    // A name that is not the one last chosen never reads another person's invoices.
    if (shown != person_name_->text().trimmed()) throw refusal(invalid_text, person_->objectName());
    return person_code_->text().trimmed();
}

// Entry 0 (settled) gives 1, entry 1 (unsettled) gives 0, and the blank entry, like no selection,
// gives -1.
int settlement_frame::money_ok() const {
    return money_ok_->currentIndex() == 0 ? 1 : money_ok_->currentIndex() == 1 ? 0 : -1;
}

qint64 settlement_frame::serial_from() const { return typed_number(serial1_); }
qint64 settlement_frame::serial_to() const { return typed_number(serial2_); }
int settlement_frame::sort_index() const { return sort_->currentIndex(); }
bool settlement_frame::with_sanad() const { return with_sanad_->isChecked(); }

// When next_year_if_asked returns false, the job handed back is empty and calculation() is not
// called. Otherwise the show step is wrapped so that with_next_year_ changes only when a result is
// shown; save() then follows the list on screen, not the present state of the box.
report_frame::calc_job settlement_frame::prepare_calc() {
    session_state& s = session();
    std::optional<db::connection_params> next;
    if (!next_year_if_asked(this, s, new_year_->isChecked(), next)) return {};
    calc_job job = calculation(next);
    if (job.show)
        job.show = [this, show = std::move(job.show), with_next = next.has_value()] {
            with_next_year_ = with_next;
            show();
        };
    return job;
}

// The old fetcher is removed first, so clearing and refilling the grid cannot pull rows of the
// previous list. keep_marks needs the new rows in place, and offer_rest needs read_ and rest_
// already set. Without a rest, rest_.read is empty and no fetcher is installed.
void settlement_frame::show_rows(const std::vector<QStringList>& rows, db::row_set work, list_rest rest) {
    widgets::data_grid* g = grid(1);
    g->set_fetch_rest(nullptr);
    g->set_redraw(false);
    g->clear_rows();
    for (const QStringList& r : rows) g->add_row(r);
    g->set_redraw(true);
    if (g->row_count() > 0) g->set_current(0, u"money"_s);
    keep_marks();
    work_ = std::move(work);
    listed_ = true;
    read_ = int(rows.size());
    rest_ = std::move(rest);
    offer_rest();
}

// Appends the next page. With whole = 1200 and read_ = 1000, left is 200; when those rows arrive
// read_ becomes 1200 and offer_rest removes the fetcher. A page without rows also sets read_ to
// whole, since otherwise the same empty page would be asked for again and again.
void settlement_frame::read_more(int rows) {
    const int left = rest_.whole - read_;
    if (!rest_.read || left <= 0) return;
    auto [more, work] = rest_.read(read_, widgets::rest_rows(rows, 500, left));
    widgets::data_grid* g = grid(1);
    g->set_redraw(false);
    for (const QStringList& r : more) {
        g->add_row(r);
        // Only the new row's mark joins the baseline. Calling keep_marks here would take the
        // user's unsaved changes in earlier rows as saved.
        baseline_.push_back(mark(g->row_count() - 1));
    }
    g->set_redraw(true);
    // The rows are moved out of both sets and joined, old ones first, to keep the list's order.
    // The column names are those of the new page, so every page must have the same columns in the
    // same order.
    std::vector<QVector<QVariant>> kept = work_.take_rows(), added = work.take_rows();
    kept.insert(kept.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    work_ = db::row_set(work.columns(), std::move(kept));
    // Fewer rows than asked: the list ends here.
    read_ = more.empty() ? rest_.whole : read_ + int(more.size());
    offer_rest();
}

// Called after the first fill and after each further page, so the fetcher stays only while rows
// are left. It is guarded because the grid calls it on its own, outside any button handler.
void settlement_frame::offer_rest() {
    widgets::data_grid* g = grid(1);
    if (rest_.read && read_ < rest_.whole)
        g->set_fetch_rest([this](int rows) { guarded(this, u"SSDBGrid1"_s, [this, rows] { read_more(rows); }); },
                          rest_.whole);
    else
        g->set_fetch_rest(nullptr);
}

// A grid with no rest counts as whole at once. Any outcome of read_rest other than whole gives
// false, and the callers save, copy_mark and the search then do nothing.
bool settlement_frame::read_whole() {
    widgets::data_grid* g = grid(1);
    return !g->has_rest() || library::read_rest(this, g) == library::rest_outcome::whole;
}

const db::row_set& settlement_frame::work_rows() {
    read_whole();
    return work_;
}

// Entry i of baseline_ belongs to grid row i, so this must run again whenever the grid is
// refilled.
void settlement_frame::keep_marks() {
    baseline_.clear();
    for (int i = 0; i < grid(1)->row_count(); ++i) baseline_.push_back(mark(i));
}

bool settlement_frame::mark(int row) const { return settlement_marked(grid(1), row); }

void settlement_frame::set_mark(int row, bool settled) { set_settlement_mark(grid(1), row, settled); }

// The rest is read first because rows fetched after the copy would arrive with their own marks.
void settlement_frame::copy_mark() {
    if (read_whole()) copy_settlement_mark(this, grid(1));
}

// Nothing is written for an empty grid, before a first calculation, or when the rest of the list
// could not be read.
bool settlement_frame::save() {
    widgets::data_grid* g = grid(1);
    if (g->row_count() == 0 || !listed_ || !read_whole()) return false;
    session_state& s = session();
    std::unique_ptr<db::connection> next;
    // The second database is opened only if the shown list was read from it too. The connection is
    // owned here and merely lent to write_marks, which gets null without it.
    if (with_next_year_) {
        const auto params = next_year_database(s);
        if (params) next = db::connection::open(*params);
    }
    // Serials in the result mean that nothing was written. The function then leaves before
    // keep_marks, so the user's changes still count as unsaved.
    const std::vector<qint64> changed = write_marks(*s.conn, s.company, next.get());
    if (!changed.empty()) {
        QStringList serials;
        for (qint64 v : changed) serials << QString::number(v);
        active_prompts().message(this, changed_text + u"\r\r"_s + serials.join(u"، "_s));
        return false;
    }
    g->set_current(0, u"money"_s);
    // The marks just written become the new baseline, so has_unsaved_edits() is false again.
    keep_marks();
    active_prompts().notice(this, u" ذخيره شد "_s);
    return true;
}

// Compares with the baseline instead of noting edits, so a mark turned over twice is no change:
// from 1, 0 a tick on the second row gives true, and taking it off gives false. The loop stops at
// the shorter of grid and baseline.
bool settlement_frame::has_unsaved_edits() const {
    const widgets::data_grid* g = grid(1);
    for (int i = 0; i < g->row_count() && i < int(baseline_.size()); ++i)
        if (mark(i) != baseline_[size_t(i)]) return true;
    return false;
}

// The question is asked only when there are unsaved marks; answering yes discards them and lets
// the screen close.
bool settlement_frame::may_close_at_exit() {
    return !has_unsaved_edits() ||
           active_prompts().yes_no(this, u" تغييرات ذخيره نشده است ..... آيا مايليد از آنها صرف نظر شود "_s);
}

}  // namespace reports
