/*
 * Runs a request approval screen: it loads one request at a time into loaded_, shows it, lets the
 * approver edit the mark, remark and approved quantities, and saves through the store. Changes of
 * request go through show_serial, whether they come from opening, browsing, the number box, the
 * result list or a finished save. Edits live in the widgets until save; shown_request reads them
 * back, and has_unsaved_edits compares them with loaded_. The tab handler ties the pages together
 * by following the chosen result, positioning the list and loading the picture when needed.
 */
#include "documents/request/request_approval_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/request/approval_search_panel.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"

namespace documents {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// Sets only the name, title and right-to-left direction. build must run before anything that
// touches the widgets.
request_approval_screen::request_approval_screen(session_state& session, const kind& k, QWidget* parent)
    : QWidget(parent), session_(session), kind_(k) {
    setObjectName(k.name);
    setWindowTitle(k.title);
    setLayoutDirection(Qt::RightToLeft);
}

// Creates the pages in dependency order: the totals need the lines grid, and the undo slot uses
// results_, which is set before a click can arrive.
void request_approval_screen::build() {
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(n("SSTab1"));
    outer->addWidget(tabs_);
    entry_ = new QWidget(tabs_);
    tabs_->addTab(entry_, QStringLiteral("ورود اطلاعات"));
    auto* page = new QVBoxLayout(entry_);

    auto* head = new QGridLayout;
    page->addLayout(head);
    build_head(entry_, head);
    const approval_marks marks = make_approval_marks(entry_);
    mtayid_ = marks.tayid;
    mbatel_ = marks.batel;
    mname_person_ok_ = marks.approver;
    mtayid_date_ = marks.date;
    page->addLayout(marks.row);

    lines_ = make_approval_lines(entry_, kind_.lines_name, kind_.widths, [this] { show_totals(); });
    page->addWidget(lines_, 3);
    totals_ = make_approval_totals(entry_, lines_, [this] { show_totals(); });
    page->addLayout(totals_.row);

    const approval_tabs inner = make_approval_tabs(entry_, kind_.history_user_width, kind_.history_time_width);
    mattach_ = inner.attach;
    mattach_ok_ = inner.attach_ok;
    history_ = inner.history;
    referrals_ = inner.referrals;
    // Called after the member pointers are set and before the tab widget is laid out, so extra
    // tabs land behind the four standard ones.
    add_inner_tabs(inner.tabs);
    page->addWidget(inner.tabs, 2);

    page->addLayout(make_approval_buttons(
        entry_, [this](const QString& b) { guarded(this, b, [&] { move(b); }); }, [this] { save(); }));

    search_page_ = new approval_search_panel(kind_.book, tabs_);
    connect(search_page_->calc(), &QPushButton::clicked, this,
            [this] { guarded(this, n("m_calc"), [this] { run_search(); }); });
    connect(search_page_->undo(), &QPushButton::clicked, this, [this] {
        results_->clear_rows();
        search_page_->clear();
        // A stored layout is loaded again only if a path was set; otherwise the list keeps its
        // present columns.
        if (!results_path_.isEmpty()) results_->load_layout(results_path_);
    });
    tabs_->addTab(search_page_, QStringLiteral("جستجو"));
    results_ = new widgets::data_grid(tabs_);
    results_->setObjectName(n("SSDBGrid2"));
    results_->set_columns(kind_.results);
    results_->set_read_only(true);
    tabs_->addTab(results_, QStringLiteral("ليست اطلاعات"));

    picture_page_ = build_picture_page(tabs_);
    tabs_->addTab(picture_page_, kind_.picture_tab);
    // Connected last on purpose: QTabWidget emits currentChanged when its first page is added, and
    // tab_shown would then use pages that do not exist yet.
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int) { guarded(this, n("SSTab1"), [this] { tab_shown(); }); });
    resize(kind_.size);
}

void request_approval_screen::add_inner_tabs(QTabWidget*) {}

void request_approval_screen::make_number_box(QWidget* entry) {
    mserial_ = widgets::read_only_box(entry, "mserial");
}

// Needs make_number_box to have run, since the find box is attached to mserial_.
void request_approval_screen::make_find_box(QWidget* entry) {
    mfind_sanad_ = new QLineEdit(entry);
    attach_approval_go_to(
        mserial_, mfind_sanad_, [this] { return loaded_.has_value(); },
        [this](qint64 serial) {
            // The number is looked up before anything on screen changes, so an unknown one leaves
            // the shown request and its edits in place.
            if (!store().load(serial)) return false;
            show_serial(serial);
            return true;
        });
}

// Opens the given request, or the last one when serial is 0 or does not load. If the lookup
// throws, `first` stays empty and the screen opens without a request.
void request_approval_screen::open_on(qint64 serial) {
    std::optional<qint64> first;
    guarded(this, objectName(), [&] {
        first = serial != 0 && store().load(serial) ? std::optional<qint64>(serial) : store().last_serial(std::nullopt);
    });
    show_serial(first);
}

// Replaces the request on show without asking about edits, so callers that must protect them call
// may_drop_edits first. An empty serial or a missing connection leaves loaded_ empty.
void request_approval_screen::show_serial(std::optional<qint64> serial) {
    // Reset before loading, so a load that throws does not leave the old request behind as the
    // loaded one.
    loaded_.reset();
    if (serial && session_.conn) loaded_ = store().load(*serial);
    swap();
    if (pages_need_a_request_) {
        // Without a request on show the other tabs cannot be chosen.
        const bool shown = shown_serial() != 0;
        for (int i = 0; i < tabs_->count(); ++i)
            if (tabs_->widget(i) != entry_) tabs_->setTabEnabled(i, shown);
    }
}

void request_approval_screen::clear_grids() {
    lines_->clear_rows();
    history_->clear_rows();
    referrals_->clear_rows();
}

// Expects emptied grids, since the lines and referrals are appended.
void request_approval_screen::show_loaded(const request_record& r) {
    mserial_->setText(QString::number(r.serial));
    mdate_->setText(r.date);
    // The separate person name is preferred, and the name held in the request itself fills in when
    // that is empty.
    mname_person_->setText(r.person_name.isEmpty() ? r.name_person : r.person_name);
    mvahead_->setText(r.vahead);
    mtayid_->setChecked(r.tayid);
    mbatel_->setChecked(r.batel);
    mname_person_ok_->setText(r.name_person_ok);
    mtayid_date_->setText(r.tayid_date);
    mattach_->setPlainText(r.attach);
    mattach_ok_->setPlainText(r.attach_ok);
    show_approval_lines(lines_, r);
    show_history(r.serial);
    show_referrals(referrals_, store().referrals(r.serial));
    // Comes after the lines are in, because the totals are summed from the grid's cells.
    show_totals();
}

void request_approval_screen::show_totals() {
    totals_.show(lines_);
}

void request_approval_screen::move(const QString& button) {
    request_store s = store();
    // Browsing shows the other request; approvals typed and not saved are dropped.
    show_serial(approval_target(s, results_, shown_serial(), button));
}

void request_approval_screen::run_search() {
    // Read before the old list is cleared: filter refuses a look-up text that is not in its list,
    // and the previous results then stay.
    const goods_request_filter f = search_page_->filter();
    const wait_cursor busy;
    results_->clear_rows();
    results_->fill(search_goods_requests(*session_.conn, session_.company, f, kind_.book));
    // From here on the browse buttons walk these rows instead of all requests, as approval_target
    // checks for a filled list.
    if (results_->row_count() > 0) results_->set_current(0, n("serial"));
}

// Brings the entry page onto the row chosen in the result list. Text that is no number converts to
// 0 and is ignored. The edits question stands last in the condition, so it is asked only when the
// request would really change.
void request_approval_screen::show_chosen_result() {
    if (tabs_->currentWidget() != entry_ || results_->row_count() == 0 || results_->current_row() < 0) return;
    const qint64 chosen = results_->text(results_->current_row(), n("serial")).trimmed().toLongLong();
    if (chosen > 0 && chosen != shown_serial() && may_drop_edits()) show_serial(chosen);
}

bool request_approval_screen::has_unsaved_edits() const {
    if (!loaded_) return false;
    const request_record& stored = loaded_->request;
    try {
        const request_record shown = shown_request();
        // shown_request trims the remark, so the stored one is trimmed too; otherwise stray blanks
        // in the store would count as an edit.
        if (shown.tayid != stored.tayid || shown.attach_ok != stored.attach_ok.trimmed()) return true;
        std::vector<core::quantity> before;
        for (const request_line& l : stored.lines)
            if (!l.part.trimmed().isEmpty()) before.push_back(l.quantity_ok);
        if (before.size() != shown.lines.size()) return true;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i] != shown.lines[i].quantity_ok) return true;
        return false;
    } catch (const refusal&) {
        // A quantity that cannot be read was typed by the user and is not stored, so it counts as
        // an edit.
        return true;
    }
}

// The user is asked only when there are edits, as the first operand settles the other case.
bool request_approval_screen::may_drop_edits() {
    return !has_unsaved_edits() || may_drop_shown_edits(this);
}

bool request_approval_screen::may_close_at_exit() {
    return !has_unsaved_edits() || may_close_with_edits(this);
}

void request_approval_screen::show_picture() {
    if (tabs_->currentWidget() != picture_page_ || !session_.conn) return;
    const qint64 serial = shown_serial();
    // The picture is fetched once per request: coming back to the tab for the same serial keeps
    // what is displayed.
    if (serial == picture_serial_) return;
    guarded(this, n("ImgEdit1"), [&] {
        picture_->clear();
        const auto bytes = serial > 0 ? store().picture(serial, true) : std::nullopt;
        // Without a picture row nothing is remembered: the page looks again next time.
        picture_serial_ = bytes ? serial : 0;
        // A picture row with empty bytes is remembered but shows nothing.
        if (bytes && !bytes->isEmpty()) {
            picture_->set_fit(false);
            picture_->set_bytes(*bytes);
        }
    });
}

void request_approval_screen::tab_shown() {
    if (pages_need_a_request_ && shown_serial() == 0 && tabs_->currentWidget() != entry_) {
        // This emits currentChanged again and runs tab_shown a second time, now with the entry
        // page current, so this first call has nothing left to do.
        tabs_->setCurrentWidget(entry_);
        return;
    }
    show_chosen_result();
    // The result list opens on the request shown.
    if (tabs_->currentWidget() == results_) follow_shown_row(results_, shown_serial());
    show_picture();
}

// Starts from a copy of the loaded record, so fields that are not edited here keep their stored
// values. Throws `refusal` when a quantity is not a number.
request_record request_approval_screen::shown_request() const {
    request_record r = loaded_ ? loaded_->request : request_record{};
    r.tayid = mtayid_->isChecked();
    r.attach_ok = mattach_ok_->toPlainText().trimmed();
    r.name_person = mname_person_->text().trimmed();
    r.lines = read_approval_lines(lines_);
    return r;
}

// Returns true only after the store reports the approval as done. A refusal, a failure or a
// missing request gives false, and the screen is not reloaded.
bool request_approval_screen::save() {
    if (!loaded_ || !session_.conn) return false;
    request_outcome out;
    const bool ran = guarded(this, n("m_update"), [&] {
        // The right is checked here too, not only by the button's state.
        if (!session_.has_right(kind_.right)) throw refusal(QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
        // The store gets both the record as loaded and the record as edited.
        out = store().approve(*loaded_, shown_request());
        if (out.withdrawing) {
            // The withdrawal empties every approved cell and goes back to the first line.
            for (int r = 0; r < lines_->row_count(); ++r) lines_->set_text(r, n("quantity_ok"), QString());
            if (lines_->row_count() > 0) lines_->set_current(0, n("quantity_ok"));
            show_totals();
        }
        // Thrown after the withdrawal step, so the cells are already emptied when a refusal that
        // comes with it is reported.
        if (out.refused) throw *out.refused;
    });
    if (!ran || !out.done()) return false;
    // Loads the request again, so the approver, date and history on screen come from the store,
    // not from what was typed.
    show_serial(out.serial);
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
    return true;
}

}  // namespace documents
