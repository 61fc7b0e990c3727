#include "library/record_screen.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>

#include "library/input_checks.h"
#include "library/mapped_record_screen.h"
#include "library/path_rules.h"
#include "library/record_screen_rules.h"
#include "library/screen_guard.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"

namespace {
const QString unsaved_question = QStringLiteral(" تغييرات ذخيره نشده است ..... آيا مايليد فرم بسته شود ");
// Asked before another record replaces edits that were not saved.
const QString drop_edits_question = QStringLiteral(" تغييرات ذخيره نشده است ..... آيا مايليد از آنها صرف نظر شود ");

// Keeps the focus events of a screen's controls from anyone while the screen comes down.
class focus_swallower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::FocusOut || e->type() == QEvent::FocusIn || e->type() == QEvent::FocusAboutToChange;
    }
};
}  // namespace

record_screen::~record_screen() {
    // By now the screen's own parts are gone, but its window still comes down with a control that
    // holds the focus: the focus leaving it must reach none of the checks made on leaving a box
    // (they would read the parts that are gone, or speak up on a screen nobody sees any more).
    // The filter installed last is asked first, so it takes the focus events before any other.
    auto* quiet = new focus_swallower(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        w->blockSignals(true);
        w->installEventFilter(quiet);
    }
}

record_screen::record_screen(session_state& session, QString update_right, QString delete_right, QWidget* parent)
    : QWidget(parent),
      session_(session),
      update_right_(std::move(update_right)),
      delete_right_(std::move(delete_right)) {
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose, false);
    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    // The record buttons show the pictures of the main window's record list, their second look
    // while disabled, and their words beside them (set_record_button_look); the clear and exit
    // buttons keep captions.
    using widgets::list_picture;
    auto record_button = [this](const char* name, const QString& word, int number) {
        QPushButton* b = make_button(name, word);
        b->setAccessibleName(word);
        widgets::show_list_picture(b, list_picture{"MAIN_IMAGELIST", number}, list_picture{"MAIN_IMAGELIST", number + 9});
        b->setIconSize(QSize(24, 24));
        return b;
    };
    row->addWidget(record_button("m_first", QStringLiteral("اولين"), 1));
    row->addWidget(record_button("m_pre", QStringLiteral("قبلي"), 3));
    row->addWidget(record_button("m_next", QStringLiteral("بعدي"), 2));
    row->addWidget(record_button("m_last", QStringLiteral("آخرين"), 4));
    row->addSpacing(12);
    row->addWidget(record_button("m_append", QStringLiteral("جديد"), 8));
    row->addWidget(record_button("m_update", QStringLiteral("ذخيره"), 7));
    row->addWidget(record_button("m_delete", QStringLiteral("حذف"), 5));
    row->addWidget(record_button("m_cancel", QStringLiteral("برگشت"), 6));
    row->addWidget(make_button("m_undo", QStringLiteral("پاك كن")));
    widgets::show_list_picture(button("m_undo"), list_picture{"ImageList1", 7});
    row->addWidget(make_button("m_exit", QStringLiteral("خروج")));
    widgets::show_list_picture(button("m_exit"), list_picture{"MAIN_IMAGELIST", 19});
    show_record_button_words();
    button("m_undo")->hide();  // screens that use it show it where they need it
    show_exit_button(false);
    connect(button("m_first"), &QPushButton::clicked, this, [this] { on_first(); });
    connect(button("m_pre"), &QPushButton::clicked, this, [this] { on_previous(); });
    connect(button("m_next"), &QPushButton::clicked, this, [this] { on_next(); });
    connect(button("m_last"), &QPushButton::clicked, this, [this] { on_last(); });
    connect(button("m_append"), &QPushButton::clicked, this, [this] { on_append(); });
    connect(button("m_update"), &QPushButton::clicked, this, [this] { on_update(); });
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { on_delete(); });
    connect(button("m_cancel"), &QPushButton::clicked, this, [this] { on_cancel(); });
    connect(button("m_exit"), &QPushButton::clicked, this, [this] { on_exit(); });
    update_buttons();
}

QPushButton* record_screen::make_button(const char* name, const QString& caption) {
    return widgets::push_button(buttons_, name, caption);
}

namespace {
constexpr const char* record_button_names[] = {"m_first",  "m_pre",    "m_next",   "m_last",
                                               "m_append", "m_update", "m_delete", "m_cancel"};
}  // namespace

void record_screen::set_record_button_look(record_button_look look) {
    look_ = look;
    show_record_button_words();
}

void record_screen::set_record_button_word(const char* name, const QString& word) {
    if (QPushButton* b = button(name)) b->setAccessibleName(word);
    show_record_button_words();
}

void record_screen::show_record_button_words() {
    const bool words = look_ == record_button_look::words;
    for (const char* name : record_button_names)
        if (QPushButton* b = button(name)) {
            // A button that carries its word needs no tip; a picture alone tells what it does by one.
            b->setText(words ? b->accessibleName() : QString());
            b->setToolTip(look_ == record_button_look::pictures ? b->accessibleName() : QString());
        }
}

QPushButton* record_screen::button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

QWidget* record_screen::record_buttons() {
    return buttons_;
}

bool record_screen::can_update() const {
    return !read_only_ && (update_right_.isEmpty() || session_.has_right(update_right_));
}
bool record_screen::can_delete() const {
    return !read_only_ && (delete_right_.isEmpty() || session_.has_right(delete_right_));
}

void record_screen::show_exit_button(bool shown) {
    exit_shown_ = shown;
    button("m_exit")->setVisible(shown);
}

void record_screen::use_review_mode(QList<QWidget*> kept, QList<widgets::data_grid*> worked) {
    for (widgets::data_grid* g : worked) worked_ << QPointer<widgets::data_grid>(g);
    lookups_as_text_ = true;
    use_read_only_mode(std::move(kept));
}

void record_screen::use_read_only_mode(QList<QWidget*> kept) {
    read_only_ = true;
    for (QWidget* w : kept) kept_ << QPointer<QWidget>(w);
    for (const char* name : {"m_first", "m_pre", "m_next", "m_last", "m_append", "m_update", "m_delete", "m_cancel",
                             "m_undo"})
        if (QPushButton* b = button(name)) b->hide();  // a screen may have moved one (m_undo) away
    // A review has no exit button and closes on Esc, whatever its entry screen does.
    show_exit_button(false);
    set_closes_on_escape(this, true);
    dirty_ = false;
    update_buttons();
    lock_read_only();
}

void record_screen::order_record_buttons(const QStringList& order) {
    auto* row = qobject_cast<QHBoxLayout*>(buttons_->layout());
    if (!row) return;
    std::vector<QPushButton*> named;
    for (const QString& name : order)
        if (QPushButton* b = button(name.toLatin1().constData())) {
            row->removeWidget(b);
            named.push_back(b);
        }
    int at = 0;
    for (QPushButton* b : named) {
        row->insertWidget(at++, b);
        if (b->objectName() == QStringLiteral("m_last")) ++at;  // past the gap
    }
}

void record_screen::lock_read_only() {
    if (!read_only_) return;
    const auto left_alone = [this](QWidget* w) {
        for (const QPointer<QWidget>& k : kept_)
            if (k && (k == w || k->isAncestorOf(w))) return true;
        // The parts of a tab bar or a grid (scroll arrows, headers, cell editors) are theirs.
        for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
            if (qobject_cast<QTabBar*>(p) || qobject_cast<QAbstractItemView*>(p)) return true;
        return false;
    };
    for (QWidget* w : findChildren<QWidget*>()) {
        if (left_alone(w)) continue;
        if (auto* grid = qobject_cast<widgets::data_grid*>(w)) {
            // A worked grid's rows are the screen's to open or close.
            if (worked_.contains(QPointer<widgets::data_grid>(grid))) {
                grid->set_read_only(false);
                continue;
            }
            grid->set_read_only(true);
            grid->set_allow_add_new(false);
            grid->set_allow_delete(false);
        } else if (auto* l = qobject_cast<widgets::lookup_combo*>(w); l && lookups_as_text_) {
            // A locked text box; one the screen disabled (no document shown) stays disabled.
            l->set_locked(true);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setEnabled(false);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setReadOnly(true);
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            t->setReadOnly(true);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            p->setReadOnly(true);
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            s->setReadOnly(true);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b != button("m_exit")) b->setEnabled(false);
        }
    }
}

void record_screen::set_mode(screen_mode m) {
    mode_ = m;
    if (m == screen_mode::empty) stored_code_.clear();
    update_buttons();
    mode_changed();
    lock_read_only();
}

void record_screen::continue_as_new() {
    if (mode_ == screen_mode::adding) return;
    shown_before_new_ = mode_ == screen_mode::shown ? stored_code_ : QString();
    set_mode(screen_mode::adding);
}

void record_screen::update_buttons(bool activated) {
    const bool shown = mode_ == screen_mode::shown;
    const bool adding = mode_ == screen_mode::adding;
    for (const char* nav : {"m_first", "m_pre", "m_next", "m_last"}) button(nav)->setEnabled(shown);
    button("m_append")->setEnabled(!adding && can_update());
    button("m_update")->setEnabled((shown || adding) && can_update());
    button("m_cancel")->setEnabled(adding && can_update());
    const delete_button_rule del = delete_button_rule_of(this);
    const bool delete_state = del == delete_button_rule::always ||
                              (del == delete_button_rule::at_activation && activated) ||
                              (del == delete_button_rule::with_nothing_shown ? !adding : shown);
    button("m_delete")->setEnabled(delete_state && can_delete());
}

namespace {
const char* const delete_rule_tag = "delete button rule";
}

void set_delete_button_rule(QWidget* screen, delete_button_rule rule) {
    if (screen) screen->setProperty(delete_rule_tag, static_cast<int>(rule));
}

delete_button_rule delete_button_rule_of(const QWidget* screen) {
    return screen ? static_cast<delete_button_rule>(screen->property(delete_rule_tag).toInt())
                  : delete_button_rule::while_shown;
}

void record_screen::use_saved_layout(widgets::data_grid* grid, const QString& file, const QStringList& required) {
    if (session_.layout_report_folder.isEmpty()) return;
    const QString path = QDir(session_.layout_report_folder).filePath(file);
    if (!required.isEmpty() && QFileInfo::exists(path) && !saved_layout_holds(path, required)) QFile::remove(path);
    use_saved_grid_layout(session_.layout_report_folder, grid, file);
}

bool saved_layout_holds(const QString& path, const QStringList& columns) {
    // A file that cannot be read is as out of date as one that lacks a required column.
    widgets::grid_layout saved;
    if (!widgets::grid_layout_file::read(path, saved).ok) return false;
    return std::all_of(columns.begin(), columns.end(), [&](const QString& name) {
        return std::any_of(saved.columns.begin(), saved.columns.end(),
                           [&](const widgets::grid_layout::column& c) { return c.name == name; });
    });
}

void record_screen::use_saved_grid_layouts() {
    const QString& folder = session_.layout_report_folder;
    if (folder.isEmpty()) return;
    for (widgets::data_grid* g : findChildren<widgets::data_grid*>()) {
        if (g->column_count() == 0 || has_screen_layout(g) ||
            !g->objectName().startsWith(QLatin1String("SSDBGrid"), Qt::CaseInsensitive))
            continue;
        const QString file = grid_layout_file_name(objectName(), g->objectName());
        use_saved_grid_layout(folder, g, QFileInfo(widgets::grid_layout_file::find(folder, file)).fileName());
    }
}

void use_saved_grid_layout(const QString& folder, widgets::data_grid* grid, const QString& file) {
    if (folder.isEmpty() || !grid) return;
    grid->setProperty("screen layout", true);
    const QString path = widgets::grid_layout_file::find(folder, file);
    // A file that cannot be read leaves the grid as designed; a folder that cannot be written
    // to is passed over (steps that may fail harmlessly go on).
    if (QFileInfo::exists(path))
        grid->load_layout(path);
    else
        grid->save_layout(path);
}

void take_saved_grid_layout(const QString& folder, widgets::data_grid* grid, const QString& file) {
    if (folder.isEmpty() || !grid) return;
    grid->setProperty("screen layout", true);
    const QString path = widgets::grid_layout_file::find(folder, file);
    if (QFileInfo::exists(path)) grid->load_layout(path);
}

void keep_no_saved_layout(widgets::data_grid* grid) {
    if (!grid) return;
    grid->setProperty("screen layout", true);
    grid->setProperty("no saved layout", true);
}

bool keeps_no_saved_layout(const widgets::data_grid* grid) {
    return grid && grid->property("no saved layout").toBool();
}

void write_missing_grid_layout(const QString& folder, widgets::data_grid* grid, const QString& file) {
    if (folder.isEmpty() || !grid) return;
    const QString path = widgets::grid_layout_file::find(folder, file);
    if (QFileInfo::exists(path) || !QDir().mkpath(folder)) return;
    grid->save_layout(path);
}

bool has_screen_layout(const widgets::data_grid* grid) {
    return grid && grid->property("screen layout").toBool();
}

void record_screen::changeEvent(QEvent* e) {
    if (screen_activated(this, e)) {
        update_buttons(true);
        lock_read_only();
        set_activation_row_heights(this, session_.zoom, activation_row_grids_);
    }
    QWidget::changeEvent(e);
}

void record_screen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (mode_ == screen_mode::adding) return;
    if (takes_keys(focusWidget())) return;
    QPushButton* append = button("m_append");
    if (append && append->isVisibleTo(this) && append->isEnabled()) append->setFocus(Qt::OtherFocusReason);
}

void set_activation_row_heights(QWidget* screen, int zoom, const QStringList& grids) {
    const int twips = zoom == 25 ? 250 : zoom == 50 || zoom == 75 ? 300 : 0;
    if (twips == 0) return;
    for (const QString& name : grids)
        for (widgets::data_grid* g : screen->findChildren<widgets::data_grid*>(name)) set_row_height_twips(g, twips);
}

void set_row_height_twips(widgets::data_grid* grid, int twips) {
    if (!grid || twips <= 0) return;
    const int height = twips * grid->logicalDpiY() / 1440;
    grid->verticalHeader()->setMinimumSectionSize(std::min(height, grid->verticalHeader()->minimumSectionSize()));
    grid->verticalHeader()->setDefaultSectionSize(height);
}

void record_screen::watch(QWidget* field) {
    if (!field) return;
    fields_ << QPointer<QWidget>(field);
    watch_edits(field);
}

void record_screen::watch_edits(QWidget* field) {
    if (!field) return;
    auto touched = [this] {
        if (!loading_) dirty_ = true;
    };
    if (auto* e = qobject_cast<QLineEdit*>(field))
        connect(e, &QLineEdit::textEdited, this, touched);
    else if (auto* c = qobject_cast<QComboBox*>(field))
        connect(c, &QComboBox::activated, this, touched);
    else if (auto* b = qobject_cast<QAbstractButton*>(field))
        connect(b, &QAbstractButton::clicked, this, touched);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(field))
        connect(t, &QPlainTextEdit::textChanged, this, touched);
    else if (auto* v = qobject_cast<QTableView*>(field)) {
        if (v->model()) connect(v->model(), &QAbstractItemModel::dataChanged, this, touched);
        // An entry still being typed when Esc is pressed is an edit too.
        if (auto* g = qobject_cast<widgets::data_grid*>(v)) connect(g, &widgets::data_grid::entry_held_on_escape, this, touched);
    }
}

void record_screen::set_fields_enabled(bool on) {
    fields_.removeIf([](const QPointer<QWidget>& f) { return f.isNull(); });
    for (const QPointer<QWidget>& f : fields_) f->setEnabled(on);
}

void record_screen::focus_field(const QString& object_name) {
    focus_control(this, object_name);
}

bool record_screen::guarded(const QString& source, const std::function<void()>& work) {
    return ::guarded(this, source, work);
}

void record_screen::show_or_empty(const std::optional<QString>& code) {
    loading_ = true;
    const bool found = code && load_record(*code);
    if (found) {
        set_mode(screen_mode::shown);
    } else {
        empty_file();
        set_mode(screen_mode::empty);
    }
    loading_ = false;
    dirty_ = false;
}

void record_screen::show_key(const QVariant& key) {
    const QString code = key.toString().trimmed();
    if (code.isEmpty() || (mode_ == screen_mode::shown && code == stored_code_)) return;
    guarded(QStringLiteral("show_key"), [&] {
        if (!may_drop_edits()) return;
        show_or_empty(code);
        if (mode_ == screen_mode::empty) show_or_empty(last_code());
    });
}

void record_screen::on_first() {
    guarded(QStringLiteral("m_first"), [this] {
        if (!may_drop_edits()) return;
        if (navigate_own(QStringLiteral("m_first"))) return;
        show_or_empty(first_code());
    });
}

void record_screen::on_last() {
    guarded(QStringLiteral("m_last"), [this] {
        if (!may_drop_edits()) return;
        if (navigate_own(QStringLiteral("m_last"))) return;
        show_or_empty(last_code());
    });
}

void record_screen::on_next() {
    guarded(QStringLiteral("m_next"), [this] {
        if (!may_drop_edits()) return;
        if (navigate_own(QStringLiteral("m_next"))) return;
        auto code = next_code(stored_code_.trimmed());
        show_or_empty(code ? code : last_code());
    });
}

void record_screen::on_previous() {
    guarded(QStringLiteral("m_pre"), [this] {
        if (!may_drop_edits()) return;
        if (navigate_own(QStringLiteral("m_pre"))) return;
        auto code = previous_code(stored_code_.trimmed());
        show_or_empty(code ? code : first_code());
    });
}

namespace {
// A field a clerk types into: a text, number or date box, a drop-down, a text area. Grids and
// buttons are not fields; the line box inside a drop-down is the drop-down's.
bool typing_field(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly() && !qobject_cast<const QComboBox*>(e->parentWidget());
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return !p->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
    return qobject_cast<const QComboBox*>(w) != nullptr;
}

// Whether `w` is inside a grid (a cell editor) of `screen`.
bool in_grid(const QWidget* w, const QWidget* screen) {
    for (const QWidget* p = w->parentWidget(); p && p != screen; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

// After New the focus stays where the screen's begin_new put it, unless that is a button (New
// itself was disabled and the focus moved on to the next button, the exit button among them):
// then it goes to the first field of the screen that takes typing, so that Enter never closes
// the screen or does nothing.
void place_new_focus(QWidget* screen) {
    QWidget* now = screen->focusWidget();
    if (now && screen->isAncestorOf(now) && now->isEnabled() && now->isVisibleTo(screen) &&
        !qobject_cast<QAbstractButton*>(now))
        return;
    for (QWidget* w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain()) {
        if (!screen->isAncestorOf(w) || in_grid(w, screen) || !typing_field(w)) continue;
        if (!w->isEnabled() || !w->isVisibleTo(screen) || !(w->focusPolicy() & Qt::TabFocus)) continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// Every control of `screen` that takes typing (watched or not) calls `typed` on what the user
// types or picks, so that nothing typed into a new record is closed away without a question.
void watch_typing(QWidget* screen, const std::function<void()>& typed) {
    static const char* hooked = "record_screen typing";
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (w->property(hooked).toBool() || in_grid(w, screen)) continue;
        if (auto* g = qobject_cast<widgets::data_grid*>(w)) {
            QObject::connect(g, &widgets::data_grid::after_column_update, screen, typed);
            QObject::connect(g, &widgets::data_grid::entry_held_on_escape, screen, typed);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            QObject::connect(e, &QLineEdit::textEdited, screen, typed);
        } else if (auto* l = qobject_cast<widgets::lookup_combo*>(w)) {
            // A row chosen from its list (what is typed into its box its line box reports).
            QObject::connect(l, &widgets::lookup_combo::chosen, screen, typed);
            QObject::connect(l, &QComboBox::activated, screen, typed);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            QObject::connect(c, &QComboBox::activated, screen, typed);
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            QObject::connect(t, &QPlainTextEdit::textChanged, screen, typed);
        } else if (auto* x = qobject_cast<QTextEdit*>(w)) {
            QObject::connect(x, &QTextEdit::textChanged, screen, typed);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
            QObject::connect(b, &QAbstractButton::clicked, screen, typed);
        } else {
            continue;
        }
        w->setProperty(hooked, true);
    }
}

// A new record with nothing typed into it holds nothing to lose: what New filled in by itself
// the next New fills in again.
bool holds_typed_edits(const record_screen& s) {
    // Nothing typed on the empty screen (no record shown, none started) can be saved.
    return s.mode() != record_screen::screen_mode::empty && s.has_unsaved_edits() && (s.dirty() || !s.adding());
}
}  // namespace

void record_screen::on_append() {
    if (!can_update()) return;
    guarded(QStringLiteral("m_append"), [this] {
        if (!may_drop_edits()) return;
        shown_before_new_ = mode_ == screen_mode::shown ? stored_code_ : QString();
        loading_ = true;
        set_fields_enabled(true);
        begin_new();
        loading_ = false;
        set_mode(screen_mode::adding);
        dirty_ = false;
        watch_typing(this, [this] {
            if (adding()) mark_dirty();
        });
        place_new_focus(this);
    });
}

void record_screen::on_cancel() {
    guarded(QStringLiteral("m_cancel"), [this] {
        // Every unsaved change is dropped: the record shown before is read again, or shown again
        // as it was loaded where the screen keeps it.
        const QString back = (mode_ == screen_mode::adding ? shown_before_new_ : stored_code_).trimmed();
        if (!back.isEmpty()) {
            loading_ = true;
            const bool again = show_loaded_again();
            loading_ = false;
            if (again) {
                set_mode(screen_mode::shown);
                dirty_ = false;
            } else {
                show_or_empty(back);
            }
        }
        if (mode_ != screen_mode::shown) show_or_empty(fallback_code(back.isEmpty() ? cancel_when_none_ : cancel_when_gone_));
        button("m_append")->setFocus();
    });
}

void record_screen::set_cancel_fallback(cancel_fallback when_gone, cancel_fallback when_none_shown) {
    cancel_when_gone_ = when_gone;
    cancel_when_none_ = when_none_shown;
}

std::optional<QString> record_screen::fallback_code(cancel_fallback f) {
    switch (f) {
    case cancel_fallback::first: return first_code();
    case cancel_fallback::last: return last_code();
    case cancel_fallback::empty: break;
    }
    return std::nullopt;
}

void record_screen::on_update() {
    if (!can_update() || mode_ == screen_mode::empty) return;
    guarded(QStringLiteral("m_update"), [this] {
        // A wrong date shown on the screen is never stored.
        if (!dates_pass(this, pages_beside_record()) || !chk_sanad()) return;
        const std::optional<QString> saved = save_record();
        if (!saved) return;
        if (keep_typed_after_save(*saved)) {
            set_mode(screen_mode::shown);
            dirty_ = false;
        } else {
            show_or_empty(*saved);
            if (mode_ != screen_mode::shown) show_or_empty(code_when_saved_gone());
            refresh_list();
            search_results_again();
            // Another user removed the record saved and every other: the screen stands empty and
            // the save ends there.
            if (mode_ == screen_mode::empty) return;
        }
        button("m_append")->setFocus();
        if (!saved_text().isEmpty()) active_prompts().notice(this, saved_text());
    });
}

void record_screen::on_delete() {
    if (!can_delete() || mode_ != screen_mode::shown || stored_code_.trimmed().isEmpty() || code_box_empty()) return;
    guarded(QStringLiteral("m_delete"), [this] {
        if (chk_exist()) {
            // A use whose kind names no message stops the delete without a word.
            if (const QString why = cannot_delete_text(); !why.trimmed().isEmpty()) active_prompts().message(this, why);
            return;
        }
        refuse_delete();
        if (!active_prompts().yes_no(this, delete_question_text())) return;
        const QString deleted = stored_code_.trimmed();
        delete_record();
        show_or_empty(code_after_delete(deleted));
        refresh_list();
        search_results_again();
        if ((mode_ == screen_mode::shown || deleted_notice_always()) && !deleted_text().isEmpty()) active_prompts().notice(this, deleted_text());
    });
}

void record_screen::on_exit() {
    if (may_close_at_exit()) close();
}

bool record_screen::may_close_at_exit() {
    if (!holds_typed_edits(*this)) return true;
    return may_close_with_edits(this);
}

void record_screen::use_entry_page(QTabWidget* tabs, QWidget* entry) {
    main_tabs_ = tabs;
    main_entry_ = entry;
}

QList<QWidget*> record_screen::pages_beside_record() const {
    QList<QWidget*> pages;
    if (!main_tabs_ || !main_entry_) return pages;
    for (int i = 0; i < main_tabs_->count(); ++i)
        if (main_tabs_->widget(i) != main_entry_) pages << main_tabs_->widget(i);
    return pages;
}

void record_screen::use_list_tab(QTabWidget* tabs, QWidget* entry, widgets::data_grid* grid, QString code_column) {
    tabs_ = tabs;
    entry_ = entry;
    use_entry_page(tabs, entry);
    list_ = grid;
    list_code_column_ = std::move(code_column);
    grid->set_read_only(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(tabs, &QTabWidget::currentChanged, this, [this](int) {
        QWidget* page = tabs_->currentWidget();
        if (page == entry_) {
            // Back on the entry page the record chosen in the list is shown.
            if (chosen_in_list_ && mode_ != screen_mode::adding)
                guarded(QStringLiteral("list"), [this] { show_chosen_row(list_, list_code_column_); });
            chosen_in_list_ = false;
        } else if (page && (page == list_ || page->isAncestorOf(list_))) {
            if (entry_kept_while_adding_ && mode_ == screen_mode::adding) {
                tabs_->setCurrentWidget(entry_);
                return;
            }
            chosen_in_list_ = true;
            guarded(QStringLiteral("list"), [this] { refresh_list(); });
        }
    });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) { open_from_list(at.row()); });
    // Enter on a row of the list opens it as a double click does.
    connect(grid, &widgets::data_grid::key_down, this, [this, grid](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) open_from_list(grid->current_row());
    });
}

void record_screen::refresh_list() {
    if (!list_) return;
    list_->fill(list_rows());
    stand_on_shown(list_, list_code_column_);
}

namespace {

// Codes compare as numbers when both are numbers (serials), else as text.
bool code_before(const QString& a, const QString& b) {
    bool na = false, nb = false;
    const qint64 x = a.toLongLong(&na), y = b.toLongLong(&nb);
    return na && nb ? x < y : a < b;
}

}  // namespace

void record_screen::stand_on_shown(widgets::data_grid* list, const QString& column, unlisted_shown unlisted) {
    const QString shown = stored_code_.trimmed();
    if (!list || shown.isEmpty() || list->column_index(column) < 0) return;
    const auto stand = [&](int r) {
        list->set_current(r, column);
        list->scrollTo(list->model()->index(r, list->column_index(column)));
    };
    for (int r = 0; r < list->row_count(); ++r) {
        if (list->text(r, column).trimmed() == shown) {
            stand(r);
            return;
        }
    }
    if (unlisted == unlisted_shown::stay || list->row_count() == 0) return;
    const int at = std::clamp(list->current_row(), 0, list->row_count() - 1);
    const QString current = list->text(at, column).trimmed();
    const bool to_last = unlisted == unlisted_shown::last_when_below ? code_before(current, shown)
                                                                      : code_before(shown, current);
    stand(to_last ? list->row_count() - 1 : 0);
}

void record_screen::use_search_results(widgets::data_grid* results, QString code_column, std::function<void()> rerun) {
    results_ = results;
    results_code_column_ = std::move(code_column);
    rerun_results_ = std::move(rerun);
}

void record_screen::search_results_again() {
    if (!rerun_results_ || !results_ || results_->row_count() == 0) return;
    rerun_results_();
    stand_on_shown(results_, results_code_column_);
}

std::optional<QString> record_screen::code_after_delete(const QString& deleted) {
    const QString code = deleted.trimmed();
    const std::optional<QString> same = holds_code(code) ? std::optional<QString>(code) : std::nullopt;
    if (after_delete_setting(confined_view()) == after_delete::same_code && same) return same;
    if (auto next = next_code(code)) return next;
    return same ? same : last_code();
}

bool record_screen::navigate_own(const QString& button) {
    return results_ && results_->row_count() > 0 && walk_results(button);
}

bool record_screen::walk_results(const QString& button) {
    const int rows = results_->row_count();
    if (rows == 0) return false;
    const QString shown = stored_code_.trimmed();
    const auto code_at = [this](int r) { return results_->text(r, results_code_column_).trimmed(); };
    const auto before = [this](const QString& a, const QString& b) {
        return result_codes_as_text_ ? a < b : code_before(a, b);
    };
    const int at = std::clamp(results_->current_row(), 0, rows - 1);
    const bool back = button == QLatin1String("m_first") || button == QLatin1String("m_pre");
    int target = at;
    if (button == QLatin1String("m_first")) {
        target = 0;
    } else if (button == QLatin1String("m_last")) {
        target = rows - 1;
    } else if (back) {
        // Backward from the current row to the first row before the record shown, else the first.
        target = 0;
        for (int r = at; r >= 0; --r)
            if (before(code_at(r), shown)) {
                target = r;
                break;
            }
    } else {
        target = rows - 1;
        for (int r = at; r < rows; ++r)
            if (before(shown, code_at(r))) {
                target = r;
                break;
            }
    }
    results_->set_current(target, results_code_column_);
    show_or_empty(code_at(target));
    // A listed record deleted meanwhile: the step falls back as the plain navigation does (or,
    // where the screen says so, the first and the last leave the screen empty).
    if (mode_ != screen_mode::shown) {
        const bool end = button == QLatin1String("m_first") || button == QLatin1String("m_last");
        if (gone_listed_ == gone_listed::all_clear || (end && gone_listed_ == gone_listed::ends_clear))
            show_or_empty(std::nullopt);
        else
            show_or_empty(back ? first_code() : last_code());
    }
    return true;
}

void record_screen::open_from_list(int row) {
    if (!list_ || row < 0 || row >= list_->row_count()) return;
    const QString code = list_->text(row, list_code_column_).trimmed();
    if (code.isEmpty()) return;
    guarded(QStringLiteral("list"), [this, code] {
        // Edits on the entry page are never dropped without asking.
        if (!may_drop_edits()) return;
        show_or_empty(code);
        tabs_->setCurrentWidget(entry_);
    });
}

void record_screen::show_chosen_row(const widgets::data_grid* list, const QString& column, bool even_shown) {
    if (!list || list->current_row() < 0 || list->current_row() >= list->row_count()) return;
    const QString chosen = list->text(list->current_row(), column).trimmed();
    if (!chosen.isEmpty() && (even_shown || chosen != stored_code().trimmed()) && may_drop_edits())
        show_or_empty(chosen);
}

bool record_screen::may_drop_edits() {
    if (!holds_typed_edits(*this)) return true;
    return may_drop_shown_edits(this);
}

bool may_close_with_edits(QWidget* screen) {
    return active_prompts().yes_no(screen, unsaved_question);
}

bool may_drop_shown_edits(QWidget* screen) {
    return active_prompts().yes_no(screen, drop_edits_question);
}

QString code_order_collation(const db::dialect& d) {
    return d.byte_order();
}
