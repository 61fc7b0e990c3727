/*
 * Shows the batch dialogs for finalising, renumbering, locking, taking back and moving documents,
 * with names and labels taken from a final_screens so the same classes can serve more than one
 * book. Registration stores a factory per screen name, and the dialog is built when its screen is
 * opened. The finalising, lock and taking-back dialogs fill their range boxes from a panel read on
 * opening; the move dialog starts with empty ones. Pressing the OK button passes the box texts to
 * a fresh sale_final_batch together with a callback that asks the question, so range checks and
 * database work stay in the batch. Its bool answer decides whether a notice is shown.
 */
#include "sales/sale_final_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/help_system.h"
#include "library/input_checks.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/work_progress.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_final_texts.h"

namespace sales {

namespace {

namespace texts = final_texts;

// Fit for plain ASCII names only: fromLatin1 makes one character of each byte, so Persian text in
// UTF-8 would come out garbled. Visible texts use QStringLiteral instead.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

sale_invoice_context context_of(session_state& s) {
    return sale_invoice_context::from(s);
}

// A range box: a Solar Hijri date box, or a plain text box for serials.
QLineEdit* range_box(QWidget* parent, final_range range, const char* name) {
    // The range given here decides the real type of the box, and box_text and set_box cast by it
    // again. A caller must pass the same range to all three.
    QLineEdit* b = range == final_range::by_date ? static_cast<QLineEdit*>(new widgets::jalali_date_edit(parent))
                                                 : new QLineEdit(parent);
    b->setObjectName(n(name));
    return b;
}
// The static_cast checks nothing: calling this with by_date on a plain QLineEdit is undefined
// behaviour. The dialogs keep to one range from construction on, which is what makes the cast
// hold.
QString box_text(QLineEdit* b, final_range range) {
    return range == final_range::by_date ? static_cast<widgets::jalali_date_edit*>(b)->date_text() : b->text();
}
// Works on read-only boxes too, since read-only stops the user's editing and not a change made by
// code.
void set_box(QLineEdit* b, final_range range, const QString& text) {
    if (range == final_range::by_date)
        static_cast<widgets::jalali_date_edit*>(b)->set_date_text(text);
    else
        b->setText(text);
}
// A box the user cannot change: the focus passes over it and keys are dropped.
void fixed_box(QLineEdit* b) {
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
}
// A date box checked when left.
void checked_date_box(QLineEdit* b) {
    // qobject_cast gives null for a plain text box, so calling this on a serial box does nothing.
    if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b)) d->set_check(widgets::jalali_date_edit::check::on_finish);
}

// For the last serial and last date at the top of a dialog. The box starts empty and is filled
// once the panel has been read.
QLineEdit* shown_box(QWidget* parent, const char* name) {
    auto* b = widgets::text_box(parent, name);
    fixed_box(b);
    return b;
}

// The `ok` / `ansaraf` (or `anseraf`) / `help` row, and at its far end the dialog's picture
// (`image_lock` of the finalising dialogs, `Image_move` of the move) when it has one.
struct row_picture {
    // The name alone decides whether a picture is shown: while it is null, button_row adds none
    // and `shows` is not looked at.
    const char* name = nullptr;
    widgets::picture shows = widgets::picture::locked;
};
// The buttons get the dialog as parent at once, so findChild finds them even before the returned
// row is placed. The row itself has no parent until the caller adds it to a layout.
QHBoxLayout* button_row(QDialog* d, const char* cancel_name, const std::function<void()>& ok,
                        const std::function<void()>& help, row_picture picture = {}) {
    auto* row = new QHBoxLayout;
    auto* b_ok = batch_ok_button(d);
    auto* b_cancel = batch_close_button(d, cancel_name);
    row->addWidget(b_ok);
    row->addWidget(b_cancel);
    QObject::connect(b_ok, &QPushButton::clicked, d, ok);
    // Closing goes straight to reject, so no run is started and nothing typed in the boxes is
    // used.
    QObject::connect(b_cancel, &QPushButton::clicked, d, &QDialog::reject);
    // An empty std::function converts to false, so a dialog that passes {} gets no help button.
    // The taking-back dialog does this.
    if (help) {
        auto* b_help = new QPushButton(QStringLiteral("راهنماي نرم افزار"), d);
        b_help->setObjectName(n("help"));
        row->addWidget(b_help);
        QObject::connect(b_help, &QPushButton::clicked, d, help);
    }
    row->addStretch(1);
    if (picture.name) row->addWidget(widgets::picture_label(d, picture.name, picture.shows));
    return row;
}

// The caption and name are copied into the closure, but the session is held by reference and must
// outlive the dialog. They are written to the session before the help window is built and shown.
std::function<void()> help_of(QDialog* d, session_state& s, const QString& caption, const QString& name) {
    return [d, &s, caption, name] {
        guarded(d, n("help"), [&] {
            s.help_caption = caption;
            s.help_name = name;
            help_system h(d, s.conn);
            show_form(&h);
        });
    };
}

// The prompts object is looked up when the question is asked, not when the callback is made. The
// owner is kept as a bare pointer, so the callback must not be used after the dialog is gone.
confirm_fn asker(QWidget* owner) {
    return [owner](const QString& q) { return active_prompts().yes_no(owner, q); };
}

// The question of a run whose work shows the busy pointer: answered yes, the pointer turns busy
// until the run and its notice are done (busy_run ends it, however the run ends).
confirm_fn busy_asker(QWidget* owner) {
    // The pointer turns busy only after the yes, so it keeps its normal shape while the question
    // is open. Nothing here turns it back; the caller needs a busy_run in scope.
    return [owner](const QString& q) {
        const bool yes = active_prompts().yes_no(owner, q);
        if (yes) begin_busy();
        return yes;
    };
}
// The destructor runs on every way out of the scope: success, an early return or an exception
// passing through. That includes a run answered no, where begin_busy was not called. Copying is
// deleted so that one object ends the busy state once.
struct busy_run {
    busy_run() = default;
    busy_run(const busy_run&) = delete;
    busy_run& operator=(const busy_run&) = delete;
    ~busy_run() { end_busy(); }
};

}  // namespace

// The dialogs that switch this button by the user's rights find it again with findChild under the
// name "ok", and use the result without a null check. Changing the name here means changing those
// lookups too.
QPushButton* batch_ok_button(QWidget* dialog) {
    auto* b = widgets::picture_button(dialog, "ok", widgets::picture::confirm, QString(), QStringLiteral("تاييد"));
    b->setDefault(true);  // Enter confirms the run, whichever button comes first
    return b;
}

// The object name is a parameter because the dialogs do not agree on it: the taking-back dialog
// uses "anseraf", the others in this group "ansaraf".
QPushButton* batch_close_button(QWidget* dialog, const char* name) {
    return widgets::picture_button(dialog, name, widgets::picture::cancel, QString(), QStringLiteral("انصراف"));
}

// Built once, on the first call, by a lambda run on the spot, and then kept for the life of the
// program. The screen factories hold a pointer to this object, so it must not become a temporary
// or a local copy.
const final_screens& sales_final_screens() {
    static const final_screens w = [] {
        final_screens x;
        // Must be set: the dialogs dereference the book without a null check.
        x.book = &sales_final_book();
        // The move dialog tests this right, while the lock dialog tests update_right of the book.
        // For the sales book both hold the same name, and a change to one needs the same change to
        // the other.
        x.update_right = n("MENU_SALE_UPDATEABLE");
        // These names serve twice, as the key in the screen registry and as the dialog's object
        // name. A name left empty keeps its screen out of the registry.
        x.final_name = n("sale_final");
        x.final_number_name = n("sale_final_number");
        x.final_return_name = n("sale_final_return");
        x.final_title = QStringLiteral("فرم قطعي نمودن فاكتورهاي فروش & فروش ");
        x.final_return_title = QStringLiteral("فرم قطعي نمودن فاكتورهاي برگشت از فروش & فروش ");
        x.from_date_label = QStringLiteral("فاكتورهاي فروش از تاريخ");
        x.from_serial_label = QStringLiteral("فاكتورهاي فروش از سريال");
        x.return_from_date_label = QStringLiteral("فاكتورهاي برگشتي از تاريخ");
        x.sort_text = QStringLiteral("مرتب نمودن شماره سريال فاكتورهاي فروش غير قطعي با توجه به تاريخ ثبت آنها");
        x.final_help_caption = QStringLiteral(" فرم قطعي نمودن فاکتورهاي فروش & فروش");
        x.final_help_name = n("sale_final");
        x.return_help_caption = QStringLiteral("فرم قطعي نمودن فاكتورهاي برگشت از فروش & فروش ");
        x.return_help_name = n("sale_final_return");
        x.lock_name = n("sale_final_final");
        x.lock_title = QStringLiteral("فرم قطعي نهايي نمودن فاكتورهاي فروش & فروش ");
        x.lock_from_label = QStringLiteral("فاكتورهاي فروش از تاريخ");
        x.lock_to_label = QStringLiteral("تا تاريخ ");
        x.lock_note1 = QStringLiteral("توجه داشته باشيد فقط اسنادي كه قطعي شده اند قطعي نهايي ميگردند ");
        x.lock_note2 = QStringLiteral("توجه داشته باشيد بعد از قطعي نهايي شدن امكان تغيير و حذف سند وجود نداشته و "
                                      "همچنين امكان غير قطعي نمودن آن نيز وجود نخواهد داشت  ");
        x.lock_help_caption = QStringLiteral(" فرم قطعي نهايي نمودن فاکتورهاي فروش & فروش");
        x.lock_help_name = n("sale_final_final");
        x.unfinal_name = n("sale_unfinal");
        x.unfinal_number_name = n("sale_unfinal_number");
        x.unfinal_title = QStringLiteral(" فرم غير قطعي نمودن اسناد فروش & فروش ");
        x.unfinal_heading = QStringLiteral("آخرين فاكتور قطعي شده ");
        // The order here is the order of the list. An empty serial_text leaves the kind out of the
        // serial dialog: the date dialog offers all five kinds, the serial dialog four, without
        // the service sheets. The list texts may also differ between the two, as they do for the
        // returns.
        x.unfinal_entries = {
            {unfinal_kind::invoices, QStringLiteral("فاكتورهاي فروش"), QStringLiteral("فاكتورهاي فروش"),
             QStringLiteral("آخرين فاكتور قطعي شده"), QStringLiteral("فاكتورهاي فروش از تاريخ"),
             QStringLiteral("فاكتورهاي فروش از سريال")},
            {unfinal_kind::proformas, QStringLiteral("پيش فاكتورهاي فروش"), QStringLiteral("پيش فاكتورهاي فروش"),
             QStringLiteral("آخرين پيش فاكتور قطعي شده"), QStringLiteral(" پيش فاكتورهاي فروش از تاريخ"),
             QStringLiteral(" پيش فاكتورهاي فروش از سريال")},
            {unfinal_kind::service_sheets, QStringLiteral("برگه هاي خدمات"), QString(),
             QStringLiteral("آخرين برگه خدمات قطعي شده"), QStringLiteral(" برگه هاي خدمات از تاريخ"), QString()},
            {unfinal_kind::returns, QStringLiteral("فاكتورهاي مرجوعي فروش"), QStringLiteral("فاكتورهاي برگشتي"),
             QStringLiteral("آخرين فاكتور قطعي شده"), QStringLiteral("فاكتورهاي مرجوعي از تاريخ"),
             QStringLiteral("فاكتورهاي برگشتي از سريال")},
            {unfinal_kind::requests, QStringLiteral("درخواست خريد مشتري"), QStringLiteral("درخواست خريد مشتري"),
             QStringLiteral("آخرين درخواست قطعي شده"), QStringLiteral("درخواستهاي خريد از تاريخ"),
             QStringLiteral("درخواست خريد از سريال")},
        };
        x.move_name = n("sale_sanad_move");
        x.move_title = QStringLiteral("فرم جابجايي فاكتورها و پيش فاكتورهاي فروش & فروش ");
        x.move_source_label = QStringLiteral("شماره سريال");
        x.move_target_label = QStringLiteral("به شماره سريال");
        x.move_help_caption = QStringLiteral("فرم جابجايي فاکتورهاي فروش & فروش");
        x.move_help_name = n("sale_sanad_move");
        return x;
    }();
    return w;
}

// ---- Finalising ----

sale_final::sale_final(session_state& s, final_range range, bool returns, QWidget* parent, const final_screens& words)
    : QDialog(parent), session_(s), words_(words), range_(range), returns_(returns) {
    // One class serves three screens: invoices by date, invoices by serial, and returns. `returns`
    // is tested first, so it decides the name, title and start label whatever the range is; the
    // registered returns screen works by date.
    const bool by_date = range == final_range::by_date;
    setObjectName(returns ? words.final_return_name : by_date ? words.final_name : words.final_number_name);
    setWindowTitle(returns ? words.final_return_title : words.final_title);
    setLayoutDirection(Qt::RightToLeft);
    // Its top edge at a third of the height left free, on a white window.
    set_placement(this, {3});
    set_window_colour(this, Qt::white);
    auto* g = new QGridLayout(this);
    last_serial_ = shown_box(this, "Text1");
    last_date_ = shown_box(this, "Text2");
    g->addWidget(widgets::caption_label(this, "Label8", QStringLiteral("آخرين فاكتور قطعي شده")), 0, 0);
    g->addWidget(last_serial_, 0, 1);
    g->addWidget(last_date_, 0, 2);
    // Object names are case-sensitive, and the two ranges differ in case: "text3" and "text4" for
    // dates, "Text3" and "Text4" for serials. A lookup by name has to match the range.
    from_ = range_box(this, range, by_date ? "text3" : "Text3");
    to_ = range_box(this, range, by_date ? "text4" : "Text4");
    // The start date is passed over by the focus; the start serial takes it, but no typing.
    if (by_date)
        fixed_box(from_);
    else
        from_->setReadOnly(true);
    // Only the end of the range can be typed here, so only this box gets a check or a key filter.
    // The start comes from the panel.
    if (by_date)
        checked_date_box(to_);
    else
        filter_number_keys(to_);
    g->addWidget(widgets::caption_label(this, "Label7",
                                        returns   ? words.return_from_date_label
                                        : by_date ? words.from_date_label
                                                  : words.from_serial_label),
                 1, 0);
    g->addWidget(from_, 1, 1);
    g->addWidget(
        widgets::caption_label(this, "Label6", by_date ? QStringLiteral("تا تاريخ") : QStringLiteral("تا سريال")), 1,
        2);
    g->addWidget(to_, 1, 3);
    g->addWidget(widgets::caption_label(this, "Label5", QStringLiteral("قطعي ميگردند")), 1, 4);
    // Counts the grid rows still free. With the sort button in row 2 the button row lands in row
    // 3; the returns dialog has no sort button and puts the button row in row 2.
    int row = 2;
    if (!returns) {
        auto* sort = new QPushButton(words.sort_text, this);
        sort->setObjectName(n("sort"));
        connect(sort, &QPushButton::clicked, this, [this] { renumber(); });
        g->addWidget(sort, row++, 0, 1, 5);
    }
    g->addLayout(button_row(this, "ansaraf", [this] { finalise(); },
                            returns ? help_of(this, session_, words.return_help_caption, words.return_help_name)
                                    : help_of(this, session_, words.final_help_caption, words.final_help_name),
                            {"image_lock", widgets::picture::locked}),
                 row, 0, 1, 5);
    // The buttons stay enabled; a run refuses a user who may not change the book's documents.
    load();
}

// Made afresh for each use from the session as it is at that moment. The batch keeps a reference
// to the book, not a copy, so the book must outlive it.
sale_final_batch sale_final::batch() const {
    return sale_final_batch(context_of(session_), *words_.book);
}

// The panel is read in full before a box is touched, so a failing read leaves the boxes as they
// were. The returns panel takes no range, yet its boxes are still written by range_, which has to
// match how they were created.
void sale_final::load() {
    guarded(this, objectName(), [&] {
        sale_final_batch b = batch();
        const final_panel p = returns_ ? b.return_final_panel() : b.invoice_final_panel(range_);
        last_serial_->setText(QString::number(p.last_serial));
        last_date_->setText(p.last_date);
        set_box(from_, range_, p.from);
        set_box(to_, range_, p.to);
    });
}

// There are three outcomes to tell apart. Stopped from the progress window gives ran false;
// answered no gives ran true with done false; finished gives both true.
void sale_final::finalise() {
    guarded(this, n("ok"), [this] {
        sale_final_batch b = batch();
        // Both texts are taken before the run starts, so the question, the checks and the audit
        // row all work from the same range.
        const QString from = box_text(from_, range_), to = box_text(to_, range_);
        // One transaction: stopped from its progress window, the run leaves every document as
        // it was. The question comes before the window, the window goes before the result.
        bool done = false;
        // `report` is handed to the batch as its progress callback. Stopping works by an exception
        // thrown out of that callback, which rolls the transaction back, so code between the two
        // must not swallow it.
        const bool ran =
            library::run_with_progress(this, texts::finalise_progress, [&](const library::progress_report& report) {
                done = returns_ ? b.finalise_returns(from, to, asker(this), report)
                                : b.finalise_invoices(range_, from, to, asker(this), report);
            });
        if (!ran) {
            active_prompts().notice(this, texts::finalise_stopped);
            return;
        }
        // After a no the dialog stays open without a notice, with the range still in its boxes. It
        // closes only after a finished run.
        if (!done) return;
        active_prompts().notice(this, texts::finalised);
        accept();
    });
}

// The date dialog takes its reference from the last-serial box because its range boxes hold dates:
// typed_number reads the leading number, so "1402/01/05" would give 1402, a year and not a serial.
// The serial dialog can use its start box directly. The value passes through a double, which holds
// whole numbers exactly up to 2^53.
void sale_final::renumber() {
    guarded(this, n("sort"), [this] {
        sale_final_batch b = batch();
        // The reference: the last finalised serial (date dialog) or the start serial.
        const qint64 reference = qint64(
            typed_number(range_ == final_range::by_date ? last_serial_->text() : box_text(from_, range_)));
        // Stays false both when the user said no and when there was no non-final invoice to
        // renumber, so neither case shows a notice. The dialog stays open after a success too,
        // ready for finalising.
        bool done = false;
        const bool ran =
            library::run_with_progress(this, texts::renumber_progress, [&](const library::progress_report& report) {
                done = b.renumber_by_date(range_, reference, box_text(from_, range_), box_text(to_, range_),
                                          asker(this), report);
            });
        if (!ran)
            active_prompts().notice(this, texts::renumber_stopped);
        else if (done)
            active_prompts().notice(this, texts::renumbered);
    });
}

// ---- The final-final lock ----

sale_final_final::sale_final_final(session_state& s, QWidget* parent, const final_screens& words)
    : QDialog(parent), session_(s), words_(words) {
    setObjectName(words.lock_name);
    setWindowTitle(words.lock_title);
    setLayoutDirection(Qt::RightToLeft);
    set_placement(this, {2});
    // The purchase lock stands on a white window; the sales one keeps the common colour.
    if (!words.book->sales) set_window_colour(this, Qt::white);
    auto* g = new QGridLayout(this);
    // These two stay local because they are written only while the dialog is being built. The
    // range boxes are members because lock() reads them later.
    auto* last_serial = shown_box(this, "Text1");
    auto* last_date = shown_box(this, "Text2");
    g->addWidget(widgets::caption_label(this, "Label8", QStringLiteral("آخرين فاكتور قطعي نهايي شده")), 0, 0);
    g->addWidget(last_serial, 0, 1);
    g->addWidget(last_date, 0, 2);
    from_ = range_box(this, final_range::by_date, "text3");
    to_ = range_box(this, final_range::by_date, "text4");
    // The start of the range is not for the user to choose; only the end date can be changed, and
    // so only that one is checked.
    fixed_box(from_);
    checked_date_box(to_);
    g->addWidget(widgets::caption_label(this, "Label7", words.lock_from_label), 1, 0);
    g->addWidget(from_, 1, 1);
    g->addWidget(widgets::caption_label(this, "Label6", words.lock_to_label), 1, 2);
    g->addWidget(to_, 1, 3);
    g->addWidget(widgets::caption_label(this, "Label5", QStringLiteral("قطعي نهايي ميگردند")), 1, 4);
    auto* note1 = widgets::caption_label(this, "Label1", words.lock_note1);
    auto* note2 = widgets::caption_label(this, "Label2", words.lock_note2);
    // Without wrapping, this long sentence would have to fit on one line and would set the least
    // width of the whole dialog.
    note2->setWordWrap(true);
    // The notes keep their own colours over the common colours of a zoomed screen: the first on
    // the system's window background, the second light orange (12640511).
    note1->setStyleSheet(QStringLiteral("background-color: palette(base);"));
    // The number in the comment above holds red in its lowest byte: 12640511 is C0E0FF in
    // hexadecimal, which read as red, green, blue gives ffe0c0.
    note2->setStyleSheet(QStringLiteral("background-color: #ffe0c0;"));
    g->addWidget(note1, 2, 0, 1, 5);
    g->addWidget(note2, 3, 0, 1, 5);
    g->addLayout(button_row(this, "ansaraf", [this] { lock(); },
                            help_of(this, session_, words.lock_help_caption, words.lock_help_name)),
                 4, 0, 1, 5);
    // Has to come after button_row, which creates the button. Here a missing right greys the
    // button out, whereas the finalising dialog leaves it enabled and lets the run refuse.
    findChild<QPushButton*>(n("ok"))->setEnabled(session_.has_right(words.book->update_right));
    guarded(this, objectName(), [&] {
        const final_panel p = sale_final_batch(context_of(session_), *words_.book).lock_panel();
        last_serial->setText(QString::number(p.last_serial));
        last_date->setText(p.last_date);
        set_box(from_, final_range::by_date, p.from);
        set_box(to_, final_range::by_date, p.to);
    });
}

void sale_final_final::lock() {
    guarded(this, n("ok"), [this] {
        // Declared before the run so that it is destroyed last, after the notice and accept().
        // Moved below the run, it would miss the early return and an exception, and the pointer
        // could stay busy.
        const busy_run busy;
        if (!sale_final_batch(context_of(session_), *words_.book)
                 .lock(box_text(from_, final_range::by_date), box_text(to_, final_range::by_date), busy_asker(this)))
            return;
        active_prompts().notice(this, texts::locked);
        accept();
    });
}

// ---- Taking back ----


sale_unfinal::sale_unfinal(session_state& s, final_range range, QWidget* parent, const final_screens& words)
    : QDialog(parent), session_(s), words_(words), range_(range) {
    // The range is fixed for the life of the dialog and decides the type of the boxes, the kinds
    // on offer and the labels. The kind can change while the dialog is open.
    const bool by_date = range == final_range::by_date;
    setObjectName(by_date ? words.unfinal_name : words.unfinal_number_name);
    setWindowTitle(words.unfinal_title);
    setLayoutDirection(Qt::RightToLeft);
    set_placement(this, {0});
    set_window_colour(this, Qt::white);
    auto* g = new QGridLayout(this);
    kinds_ = new QComboBox(this);
    kinds_->setObjectName(n("Combo1"));
    widgets::drop_typed_keys(kinds_);
    // The kind travels as item data because the row number does not tell it: in the serial dialog
    // the returns are row 2, while their enum value is 3, the service sheets having been left out.
    for (const unfinal_entry& e : words.unfinal_entries)
        if (by_date || !e.serial_text.isEmpty())
            kinds_->addItem(by_date ? e.date_text : e.serial_text, int(e.kind));
    kinds_->setVisible(kinds_->count() > 1);  // a single kind needs no list
    g->addWidget(kinds_, 0, 0, 1, 2);
    // A starting text only, like the start label further down: load_kind at the end of the
    // constructor replaces both with the words of the selected kind.
    heading_ = widgets::caption_label(this, "Label1", words.unfinal_heading);
    last_serial_ = shown_box(this, "Text1");
    last_date_ = shown_box(this, "Text2");
    g->addWidget(heading_, 1, 0);
    g->addWidget(last_serial_, 1, 1);
    g->addWidget(last_date_, 1, 2);
    from_label_ = widgets::caption_label(this, "Label2", by_date ? words.from_date_label : words.from_serial_label);
    from_ = range_box(this, range, by_date ? "text3" : "Text3");
    to_ = range_box(this, range, by_date ? "text4" : "Text4");
    // The end date is passed over by the focus; the end serial takes it, but no typing.
    if (by_date)
        fixed_box(to_);
    else
        to_->setReadOnly(true);
    // The reverse of the finalising dialog: here the start is typed and the end is fixed, so the
    // check or key filter goes on the start box.
    if (by_date)
        checked_date_box(from_);
    else
        filter_number_keys(from_);
    g->addWidget(from_label_, 2, 0);
    g->addWidget(from_, 2, 1);
    g->addWidget(
        widgets::caption_label(this, "Label3", by_date ? QStringLiteral("تا تاريخ") : QStringLiteral("تا سريال")), 2,
        2);
    g->addWidget(to_, 2, 3);
    g->addWidget(widgets::caption_label(this, "Label4", QStringLiteral("غير قطعي ميگردند")), 2, 4);
    auto* note = new QLineEdit(QStringLiteral("توجه داشته باشيد فقط اسنادي كه قطعي نهايي نشده اند غير قطعي ميگردند"), this);
    note->setObjectName(n("Text5"));
    note->setReadOnly(true);
    note->setStyleSheet(QStringLiteral("background-color: rgb(199, 223, 165);"));
    g->addWidget(note, 3, 0, 1, 5);
    g->addLayout(button_row(this, "anseraf", [this] { unfinalise(); }, {}, {"image_lock", widgets::picture::unlocked}), 4,
                 0, 1, 5);
    // Taking back has a right of its own, separate from the one for changing documents.
    findChild<QPushButton*>(n("ok"))->setEnabled(session_.has_right(words.book->unfinal_right));
    // `activated` fires for a choice made by the user and not for changes made by code, so the
    // first kind needs the direct call that follows. It also fires when the same entry is chosen
    // again, which reads the panel afresh.
    connect(kinds_, &QComboBox::activated, this, [this] { load_kind(); });
    load_kind();
}

// Without an entry in the list the item data is invalid and toInt gives 0, which is the value of
// `invoices`.
unfinal_kind sale_unfinal::kind() const {
    return unfinal_kind(kinds_->currentData().toInt());
}

// Runs on opening and after every choice in the list. It overwrites both range boxes, so a start
// typed for one kind does not carry over to the next.
void sale_unfinal::load_kind() {
    guarded(this, objectName(), [&] {
        for (const unfinal_entry& e : words_.unfinal_entries)
            if (e.kind == kind()) {
                heading_->setText(e.heading);
                from_label_->setText(range_ == final_range::by_date ? e.date_label : e.serial_label);
            }
        const final_panel p = sale_final_batch(context_of(session_), *words_.book).unfinal_panel(kind(), range_);
        last_serial_->setText(QString::number(p.last_serial));
        last_date_->setText(p.last_date);
        set_box(from_, range_, p.from);
        set_box(to_, range_, p.to);
    });
}

// The empty start box is filled before its text is read, so the batch receives "0" and not an
// empty text. The dialog stays open afterwards and does not read the panel again; the boxes keep
// the range of the run until a kind is chosen.
void sale_unfinal::unfinalise() {
    guarded(this, n("ok"), [this] {
        // Taking back shows the busy pointer while it works, except the sales serial dialog's.
        // An empty start serial is the serial 0, and the box says so.
        if (range_ == final_range::by_serial && from_->text().trimmed().isEmpty()) from_->setText(n("0"));
        // Present even when the plain asker is used and the pointer was not made busy; ending the
        // busy state is then all it does.
        const busy_run busy;
        const bool busy_pointer = range_ == final_range::by_date || !words_.book->sales;
        if (sale_final_batch(context_of(session_), *words_.book)
                .unfinalise(kind(), range_, box_text(from_, range_), box_text(to_, range_),
                            busy_pointer ? busy_asker(this) : asker(this)))
            active_prompts().notice(this, texts::unfinalised);
    });
}

// ---- Moving ----

sale_sanad_move::sale_sanad_move(session_state& s, QWidget* parent, const final_screens& words)
    : QDialog(parent), session_(s), words_(words) {
    setObjectName(words.move_name);
    setWindowTitle(words.move_title);
    setLayoutDirection(Qt::RightToLeft);
    set_window_colour(this, Qt::white);
    auto* g = new QGridLayout(this);
    kinds_ = new QComboBox(this);
    kinds_->setObjectName(n("Combo1"));
    widgets::drop_typed_keys(kinds_);
    // The order matters: move() takes index 1 to mean pro-formas. A new entry placed before it
    // would change what is moved.
    kinds_->addItems({texts::invoices_entry, texts::proformas_entry});
    // Without a choice of kinds the list is still created, but hidden and left out of the grid, so
    // kinds_ points to a widget in both cases.
    kinds_->setVisible(words.move_kinds);
    if (words.move_kinds) g->addWidget(kinds_, 0, 0, 1, 4);
    source_ = new QLineEdit(this);
    source_->setObjectName(n("Text1"));
    target_ = new QLineEdit(this);
    target_->setObjectName(n("Text2"));
    // Both serial boxes accept typing, so both get the key filter. In the range dialogs only one
    // end does.
    for (QLineEdit* b : {source_, target_}) {
        filter_number_keys(b);
        widgets::align_left_while_focused(b);
    }
    g->addWidget(widgets::caption_label(this, "Label2", words.move_source_label), 1, 0);
    g->addWidget(source_, 1, 1);
    g->addWidget(widgets::caption_label(this, "Label3", words.move_target_label), 1, 2);
    g->addWidget(target_, 1, 3);
    g->addWidget(widgets::caption_label(this, "Label4", QStringLiteral("تغيير نمايد")), 1, 4);
    auto* note = new QLineEdit(QStringLiteral("توجه داشته باشيد جابجايي فقط بين اسناد غير قطعي صورت ميگيرد "), this);
    note->setObjectName(n("Text6"));
    note->setReadOnly(true);
    note->setStyleSheet(QStringLiteral("background-color: rgb(199, 223, 165);"));
    g->addWidget(note, 2, 0, 1, 5);
    g->addLayout(button_row(this, "ansaraf", [this] { move(); },
                            help_of(this, session_, words.move_help_caption, words.move_help_name),
                            {"Image_move", widgets::picture::moved}),
                 3, 0, 1, 5);
    // Only a user who may change the book's documents can move them.
    findChild<QPushButton*>(n("ok"))
        ->setEnabled(session_.has_right(words.update_right) && session_.has_right(words.book->move_right));
}

// The texts go to the batch as typed, which turns them into serials and makes the checks. After a
// move the dialog stays open with both serials still in the boxes.
void sale_sanad_move::move() {
    guarded(this, n("ok"), [this] {
        sale_final_batch b(context_of(session_), *words_.book);
        // The hidden list is ignored: a book without move_kinds moves invoices, whatever index the
        // list holds.
        const bool proforma = words_.move_kinds && kinds_->currentIndex() == 1;
        // This text goes into the audit row. With the list hidden, its current entry would be the
        // sales wording, so the book's own words are used instead.
        const QString entry = words_.move_kinds ? kinds_->currentText() : words_.book->move_entry;
        if (b.move(proforma, entry, source_->text(), target_->text(), asker(this)))
            active_prompts().notice(this, texts::moved);
    });
}

// Registers the sales screens; another book calls the overload below with its own words.
void register_final_screens() {
    register_final_screens(sales_final_screens());
}

// The factories keep a pointer to `words` and use it each time a screen opens. The object passed
// in must therefore live as long as the registry can open these screens, as a static one does.
void register_final_screens(const final_screens& words) {
    const final_screens* w = &words;
    // An empty name means the book does not have that screen, so it is skipped here and the calls
    // below need no check of their own.
    auto add = [](const QString& name, std::function<QWidget*(QWidget*)> make) {
        if (!name.isEmpty()) screen_registry::add(name, std::move(make));
    };
    // current_session() is called inside the factory, when the screen is opened, so registering
    // does not need a session yet.
    add(w->final_name, [w](QWidget* p) { return new sale_final(current_session(), final_range::by_date, false, p, *w); });
    add(w->final_number_name,
        [w](QWidget* p) { return new sale_final(current_session(), final_range::by_serial, false, p, *w); });
    // Returns are registered for dates only; there is one name for them and no serial counterpart.
    add(w->final_return_name,
        [w](QWidget* p) { return new sale_final(current_session(), final_range::by_date, true, p, *w); });
    add(w->lock_name, [w](QWidget* p) { return new sale_final_final(current_session(), p, *w); });
    add(w->unfinal_name, [w](QWidget* p) { return new sale_unfinal(current_session(), final_range::by_date, p, *w); });
    add(w->unfinal_number_name,
        [w](QWidget* p) { return new sale_unfinal(current_session(), final_range::by_serial, p, *w); });
    add(w->move_name, [w](QWidget* p) { return new sale_sanad_move(current_session(), p, *w); });
}

}  // namespace sales
