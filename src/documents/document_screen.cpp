/*
 * Turns the record frame's text codes into positive serials and back, so that a derived screen
 * supplies only the serial queries and load_serial(). The navigation buttons reach show_serial()
 * through navigate_own(), which picks the target and a fallback. The frame's mode steers the tabs:
 * mode_changed() ends in follow_mode(), which does nothing until use_document_tabs() has been
 * called. The grids' change handlers and quietly() share `quiet_`; while it is above zero, writes
 * into a watched grid do not mark the screen dirty.
 */
#include "documents/document_screen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/widgets_style.h"

namespace documents {


document_screen::document_screen(session_state& session, QString update_right, QString delete_right, QWidget* parent)
    : record_screen(session, std::move(update_right), std::move(delete_right), parent) {
    set_cancel_fallback(cancel_fallback::first, cancel_fallback::first);
    show_exit_button(true);
    set_activation_row_grids({QStringLiteral("history"), QStringLiteral("SSDBGrid_auto")});
}

// Stored text that is not a number also gives 0, since toLongLong() returns 0 on failure.
qint64 document_screen::shown_serial() const {
    if (adding() || mode() != screen_mode::shown) return 0;
    return stored_code().trimmed().toLongLong();
}

void document_screen::quietly(const std::function<void()>& work) {
    // A counter rather than a flag because calls can nest: an inner call goes from 1 to 2 and back
    // to 1, and the outer call's remaining writes still go uncounted.
    ++quiet_;
    try {
        work();
    } catch (...) {
        // Without this an exception would leave the count above zero, and later edits in the grids
        // would no longer mark the screen dirty.
        --quiet_;
        throw;
    }
    --quiet_;
}

void document_screen::show_serial(std::optional<qint64> serial) {
    quietly([&] {
        // Zero and negative serials count as none: 0 empties the screen, while 12 is passed on as
        // the code "12".
        show_or_empty(serial && *serial > 0 ? std::optional<QString>(QString::number(*serial)) : std::nullopt);
    });
}

void document_screen::set_restrictions(document_restrictions r, QLabel* centre_label, QLabel* marketer_label) {
    restrictions_ = std::move(r);
    centre_label_ = centre_label;
    marketer_label_ = marketer_label;
    if (centre_label_) centre_label_->setVisible(!restrictions_.centre.trimmed().isEmpty());
    if (marketer_label_) marketer_label_->setVisible(!restrictions_.marketer.trimmed().isEmpty());
}

widgets::data_grid* document_screen::make_grid(QWidget* parent, const QString& name,
                                               std::vector<widgets::grid_column> columns, bool entry) {
    auto* g = new widgets::data_grid(parent);
    g->setObjectName(name);
    g->set_columns(std::move(columns));
    if (entry) {
        g->set_allow_add_new(true);
        g->set_allow_delete(true);
        watch_grid(g);
    }
    return g;
}

widgets::data_grid* document_screen::make_list_grid(QWidget* parent, const QString& name,
                                                    std::vector<widgets::grid_column> columns) {
    // With `entry` false the grid is not watched, so filling a list never makes the screen dirty.
    auto* g = make_grid(parent, name, std::move(columns), false);
    g->set_read_only(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

bool document_screen::save_and_new_keys(QKeyEvent* e, const std::function<void()>& before_save) {
    if (e->key() != Qt::Key_F2 && e->key() != Qt::Key_F5) return false;
    // click() runs the button's handlers before it returns, so `before_save` must come first for
    // its changes to be part of the save. With the button disabled neither runs, yet the key is
    // still consumed below.
    if (e->key() == Qt::Key_F2 && button("m_update")->isEnabled()) {
        if (before_save) before_save();
        button("m_update")->click();
    } else if (e->key() == Qt::Key_F5 && button("m_append")->isEnabled()) {
        button("m_append")->click();
    }
    e->accept();
    return true;
}

void document_screen::watch_grid(widgets::data_grid* grid) {
    auto touched = [this] {
        if (quiet_ == 0) mark_dirty();
    };
    // A changed cell or a removed row is an edit; an empty row added by moving past the last is
    // not (it saves nothing).
    connect(grid->model(), &QAbstractItemModel::dataChanged, this, touched);
    connect(grid->model(), &QAbstractItemModel::rowsRemoved, this, touched);
    // So is an entry still being typed when Esc is pressed.
    connect(grid, &widgets::data_grid::entry_held_on_escape, this, touched);
}

QWidget* document_screen::make_totals_panel(QWidget* parent, const std::vector<total_field>& fields, bool stacked) {
    auto* panel = new QWidget(parent);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int col = 0;
    int row = 0;
    for (const total_field& f : fields) {
        // Stacked, each field starts again at column 0 of its own row. In one row the columns run
        // on: a captioned field takes columns 0 and 1, and the next amount stands in column 2.
        if (stacked) col = 0;
        auto* amount = new QLabel(panel);
        amount->setObjectName(f.name);
        amount->setFrameShape(QFrame::Panel);
        amount->setFrameShadow(QFrame::Sunken);
        amount->setMinimumWidth(110);
        amount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        amount->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Kept by label name so that set_total() can put the same text back later; a label without
        // an entry here shows exactly what it is given.
        zero_texts_.insert(f.name, f.zero);
        amount->setText(f.zero);
        // The amount stands right of its caption; the right-to-left layout starts at the right.
        grid->addWidget(amount, row, col++);
        if (!f.caption.isEmpty()) grid->addWidget(new QLabel(f.caption, panel), row, col++);
        if (stacked) ++row;
    }
    // The empty row or column after the last field takes up the spare room, which keeps the fields
    // close together.
    if (stacked)
        grid->setRowStretch(row, 1);
    else
        grid->setColumnStretch(col, 1);
    return panel;
}

void document_screen::set_total(const QString& name, const QString& text) {
    auto* l = findChild<QLabel*>(name);
    // An unknown name is passed over silently, so a screen may set totals that its design does not
    // have.
    if (!l) return;
    const auto zero = zero_texts_.constFind(name);
    if (zero != zero_texts_.constEnd() && text.trimmed().isEmpty()) {
        l->setText(*zero);
        return;
    }
    l->setText(text);
}

void document_screen::blank_total(const QString& name) {
    if (auto* l = findChild<QLabel*>(name)) l->setText(QString());
}

QString document_screen::total_text(const QString& name) const {
    auto* l = findChild<QLabel*>(name);
    return l ? l->text() : QString();
}

void document_screen::fit_to_work_area(QSize wanted) {
    QSize room;
    if (QMdiArea* area = mdi_area())
        room = area->viewport()->size() - QSize(16, 40);  // the child window's frame and title
    else if (QScreen* display = QGuiApplication::primaryScreen())
        room = display->availableGeometry().size() - QSize(16, 40);
    if (room.isValid() && room.width() > 0 && room.height() > 0) {
        // The size is set before enlargement, so the room is divided by the zoom factor. A work
        // area of 1016 x 740 leaves 1000 x 700; at factor 1.25 that allows 800 x 560, and a wanted
        // 900 x 500 becomes 800 x 500.
        const double f = widgets::widgets_style::factor(session().zoom);
        wanted = wanted.boundedTo(QSize(int(room.width() / f), int(room.height() / f)));
    }
    resize(wanted);
}

void document_screen::use_document_tabs(QTabWidget* tabs, QWidget* entry) {
    tabs_ = tabs;
    entry_ = entry;
    use_entry_page(tabs, entry);
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Qt reports index -1 when the tab control has lost its last page.
        if (index < 0) return;
        // While a new document is entered or nothing is shown, only the entry tab can be chosen.
        if (tabs_->widget(index) != entry_ && mode() != screen_mode::shown &&
            !(mode() == screen_mode::empty && tabs_open_without_document())) {
            // Going back emits currentChanged again, this time for the entry page, so tab_shown()
            // runs for the entry page and not for the refused one.
            tabs_->setCurrentWidget(entry_);
            return;
        }
        guarded(QStringLiteral("SSTab1"), [this, index] { tab_shown(index); });
    });
    // Brings the tabs into line with the present mode at once, without waiting for the next mode
    // change.
    follow_mode();
}

void document_screen::show_chosen(const widgets::data_grid* list, const QString& column) {
    if (!list || list->row_count() == 0 || list->current_row() < 0) return;
    const qint64 chosen = list->text(list->current_row(), column).trimmed().toLongLong();
    // The order of the tests matters: may_drop_edits() can question the user, so it comes last and
    // is reached only when another document would really be shown.
    if (chosen > 0 && chosen != shown_serial() && may_drop_edits()) show_serial(chosen);
}

void document_screen::mode_changed() {
    if (mode() == screen_mode::empty)
        quietly([this] {
            for (const QString& name : empty_zero_boxes_)
                if (auto* b = findChild<QLineEdit*>(name)) b->setText(QStringLiteral("0"));
        });
    follow_mode();
}

void document_screen::follow_mode() {
    if (!tabs_) return;
    const bool shown = mode() == screen_mode::shown;
    // The entry page is left out, so it stays open in every mode. Entering a new document counts
    // as not shown and shuts the other pages too.
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i) != entry_) tabs_->setTabEnabled(i, shown);
    if (!shown) tabs_->setCurrentWidget(entry_);
}

void document_screen::changeEvent(QEvent* e) {
    record_screen::changeEvent(e);
    if (screen_activated(this, e)) {
        apply_rights();
        // Runs after apply_rights(), so that a control the screen's own rights have just enabled
        // can still be locked.
        lock_read_only();
    }
}

std::optional<QString> document_screen::first_code() {
    const auto s = first_serial();
    return s ? std::optional<QString>(QString::number(*s)) : std::nullopt;
}
std::optional<QString> document_screen::last_code() {
    const auto s = last_serial();
    return s ? std::optional<QString>(QString::number(*s)) : std::nullopt;
}
std::optional<QString> document_screen::next_code(const QString& after) {
    // A code that is not a number reads as 0, so the search then starts before the first positive
    // serial.
    const auto s = serial_after(after.trimmed().toLongLong());
    return s ? std::optional<QString>(QString::number(*s)) : std::nullopt;
}
std::optional<QString> document_screen::previous_code(const QString& before) {
    const auto s = serial_before(before.trimmed().toLongLong());
    return s ? std::optional<QString>(QString::number(*s)) : std::nullopt;
}

bool document_screen::load_record(const QString& code) {
    bool ok = false;
    const qint64 serial = code.trimmed().toLongLong(&ok);
    if (!ok || serial <= 0) return false;
    if (!load_serial(serial)) return false;
    // Set only after a successful load, and from the number rather than the given text: " 0012 "
    // is stored as "12", so later comparisons and moves see one spelling.
    set_stored_code(QString::number(serial));
    return true;
}

bool document_screen::holds_code(const QString& code) {
    bool ok = false;
    const qint64 serial = code.trimmed().toLongLong(&ok);
    if (!ok || serial <= 0) return false;
    // For serial 7 this asks for the first serial after 6: an answer of 7 means it is held, while
    // 8 or nothing means it is not.
    const auto at = serial_after(serial - 1);
    return at && *at == serial;
}

std::optional<qint64> document_screen::neighbour(qint64 from, bool back) {
    return back ? serial_before(from) : serial_after(from);
}

bool document_screen::navigate_own(const QString& button) {
    // The base frame has the first say; the code below runs only for a button it did not handle.
    if (record_screen::navigate_own(button)) return true;
    if (button == QLatin1String("m_first")) {
        show_serial(first_serial());
    } else if (button == QLatin1String("m_last")) {
        show_serial(last_serial());
    } else {
        // The neighbour; when it cannot be shown, the first (previous) or the last (next)
        // document; when there is none either, the empty screen.
        const bool back = button == QLatin1String("m_pre");
        // With no stored code this is 0, so m_next looks for the first document after 0.
        const qint64 from = stored_code().trimmed().toLongLong();
        const auto target = neighbour(from, back);
        bool found = false;
        if (target && *target > 0) {
            show_serial(*target);
            // A target that exists may still fail to load, so success is judged by the mode
            // reached and not by having had a serial.
            found = mode() == screen_mode::shown;
        }
        // On the first document m_pre finds no neighbour and shows first_serial() again, so the
        // user stays at that end of the list instead of getting an empty screen.
        if (!found) show_serial(back ? first_serial() : last_serial());
    }
    return true;
}

namespace {

bool confirm_row_delete(QWidget* owner) {
    return active_prompts().yes_no(owner, QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد "));
}

}  // namespace

bool remove_chosen_rows(QWidget* owner, widgets::data_grid* grid) {
    if (grid->row_count() == 0) return false;
    if (!confirm_row_delete(owner)) return false;
    // Only the rows chosen whole (by their row header) go: the current cell is not a chosen
    // row, so with none chosen nothing goes.
    const QList<int> rows = grid->chosen_rows();
    // Goes backwards because removing a row shifts those below it: with rows 2 and 5 chosen, 5
    // goes first and row 2 keeps its number.
    for (auto r = rows.crbegin(); r != rows.crend(); ++r) grid->remove_row(*r);
    return !rows.isEmpty();
}

void ask_before_delete_key(QWidget* owner, widgets::data_grid* grid) {
    // The callback keeps `owner` for as long as the grid holds it, so `owner` must not be
    // destroyed before the grid.
    grid->set_before_delete([owner](const QList<int>&) { return confirm_row_delete(owner); });
}

void document_screen::set_apart(const QList<QWidget*>& parts) {
    // This holder has no parent and is never shown, so the parts stay hidden; it owns them and
    // deletes them together with the screen.
    if (!set_apart_) set_apart_ = std::make_unique<QWidget>();
    const QList<QTabWidget*> tab_controls = findChildren<QTabWidget*>();
    for (QWidget* w : parts) {
        if (!w) continue;
        for (QTabWidget* t : tab_controls)
            if (const int at = t->indexOf(w); at >= 0) t->removeTab(at);
        // removeTab() takes a page off without deleting it, so it still needs this new parent to
        // leave the screen and to have an owner.
        w->setParent(set_apart_.get());
    }
}

QWidget* document_screen::tab_page(QTabWidget* tabs, const QString& caption) {
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).trimmed() == caption.trimmed()) return tabs->widget(i);
    return nullptr;
}

}  // namespace documents
