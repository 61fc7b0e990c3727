/*
 * Gathers the nature and the dating of a batch of warehouse documents and passes them, with the
 * lines its opener supplied, to sale_slip_batch. One dialog class serves both directions: the
 * receipts flag picks the captions and the nature box, and at the run chooses between receive and
 * issue. The registered openers copy the lines from the open book or returns screen, the
 * constructor loads the settings, and run() builds the request, writes under a progress window and
 * closes the dialog after a confirmed, completed run. The fallback listing of the book is a
 * function shared across the unit, which the program installs before the opener can use it.
 */
#include "sales/sale_sodor_haval.h"

#include <QPointer>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/work_progress.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_final_dialogs.h"
#include "sales/sale_slip_batch.h"

namespace sales {

namespace {

// For ASCII control and column names only: Latin-1 reads one byte as one character, so Persian
// text goes through QStringLiteral instead.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// run() reads the nature back from the box's text, so this exact text is what reaches the
// receipts' request.
const QString return_nature = QStringLiteral("برگشت از فروش");

}  // namespace

sale_sodor_haval::sale_sodor_haval(session_state& s, bool receipts, db::row_set listed, QWidget* parent)
    : QDialog(parent), session_(s), receipts_(receipts), listed_(std::move(listed)) {
    // The object name also names the guard around the load below, and equals the key under which
    // the matching opener is registered.
    setObjectName(receipts ? n("sale_sodor_resead") : n("sale_sodor_haval"));
    setWindowTitle(receipts ? QStringLiteral("صدور رسيد انبار & فروش") : QStringLiteral("صدور حواله انبار & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    set_placement(this, {2});  // centred
    auto* v = new QVBoxLayout(this);
    v->setSizeConstraint(QLayout::SetFixedSize);
    auto* frame = new QGroupBox(QStringLiteral(" تنظيم تاريخ اسناد  "), this);
    frame->setObjectName(n("Frame2"));
    auto* fg = new QGridLayout(frame);
    typed_ = new QRadioButton(QStringLiteral("تاريخ دلخواه"), frame);
    typed_->setObjectName(n("Option1"));
    own_ = new QRadioButton(QStringLiteral("تاريخ فاكتور"), frame);
    own_->setObjectName(n("Option2"));
    last_ = new QRadioButton(receipts ? QStringLiteral("تاريخ آخرين سند رسيد انبار")
                                      : QStringLiteral("تاريخ آخرين سند حواله انبار"),
                             frame);
    last_->setObjectName(n("Option3"));
    // The document's own date is the starting choice, the same default as in slip_batch_request.
    // The three buttons exclude one another because they share the group box as parent.
    own_->setChecked(true);
    // The text of this box goes into the request whichever button is chosen; the dating tells the
    // writer whether it counts.
    date_ = checked_date_box(frame, "MDATE");
    date_->set_date_text(s.today);
    fg->addWidget(typed_, 0, 0);
    fg->addWidget(widgets::caption_label(frame, "Label2", QStringLiteral("تاريخ")), 0, 1);
    fg->addWidget(date_, 0, 2);
    fg->addWidget(own_, 1, 0);
    fg->addWidget(last_, 2, 0);
    v->addWidget(frame);
    auto* row = new QHBoxLayout;
    row->addWidget(widgets::caption_label(this, "Label19", QStringLiteral("ماهيت سند")));
    nature_ = new QComboBox(this);
    nature_->setObjectName(n("MIN_OUT"));
    widgets::drop_typed_keys(nature_);
    nature_->setMinimumWidth(180);
    row->addWidget(nature_, 1);
    v->addLayout(row);
    auto* note = new QPlainTextEdit(this);
    note->setObjectName(n("Text1"));
    note->setReadOnly(true);
    note->setPlainText(receipts ? QStringLiteral("فقط براي اسناد مرجوع شده رسيد انبار صادر ميگردد")
                                : QStringLiteral("براي اسناد باطل و مرجوع شده حواله انبار صادر") + QStringLiteral("\n") +
                                      QStringLiteral("نميگردد"));
    note->setMaximumHeight(60);
    v->addWidget(note);
    auto* buttons = new QHBoxLayout;
    auto* ok = batch_ok_button(this);
    auto* cancel = batch_close_button(this, "ansaraf");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { run(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    guarded(this, objectName(), [&] {
        keep_whole_ = sale_slip_batch(sale_invoice_context::from(session_)).keeps_items_whole();
        if (receipts_) {
            // Every receipt has this nature: the box shows it with no list, and typing is ignored.
            nature_->setEditable(true);
            // A combo box has a line edit only while it is editable, so setEditable(true) must
            // come first; lineEdit() would be null without it.
            nature_->lineEdit()->setReadOnly(true);
            nature_->setEditText(return_nature);
        } else {
            nature_->addItems(sale_slip_batch(sale_invoice_context::from(session_)).sale_natures());
            // Filling an empty combo box selects its first item. Taking the selection away makes
            // the user choose: until then currentText() is empty, and issue() refuses a request
            // without a nature.
            nature_->setCurrentIndex(-1);
        }
    });
}

// Reads the controls afresh at each press. The early returns leave the dialog open with its
// choices, so the user can change one and press again.
void sale_sodor_haval::run() {
    guarded(this, n("ok"), [this] {
        slip_batch_request r;
        r.lines = listed_;
        r.nature = nature_->currentText();
        r.dating = typed_->isChecked() ? slip_dating::typed : own_->isChecked() ? slip_dating::document
                                                                                : slip_dating::last_slip;
        r.typed_date = date_->date_text();
        // Assigning the bool sets the optional, so a run from this dialog uses the value kept at
        // the load, even if the setting has changed meanwhile.
        r.keep_whole = keep_whole_;
        sale_slip_batch batch(sale_invoice_context::from(session_));
        auto confirm = [this](const QString& q) { return active_prompts().yes_no(this, q); };
        // One transaction: stopped from its progress window, the run leaves no document behind.
        // The question comes before the window, the window goes before the result.
        slip_batch_outcome out;
        const bool ran = library::run_with_progress(
            this, receipts_ ? QStringLiteral(" توليد رسيدهاي انبار ") : QStringLiteral(" توليد حواله هاي انبار "),
            [&](const library::progress_report& report) {
                out = receipts_ ? batch.receive(r, confirm, report) : batch.issue(r, confirm, report);
            });
        // Test `ran` before `out`: a stop leaves the lambda by an exception, so `out` is never
        // assigned and still holds its defaults, where `confirmed` is true.
        if (!ran) {
            active_prompts().notice(this, receipts_
                                              ? QStringLiteral(" توليد رسيدهاي انبار متوقف گرديد و هيچ تغييري ذخيره نشد ")
                                              : QStringLiteral(" توليد حواله هاي انبار متوقف گرديد و هيچ تغييري ذخيره نشد "));
            return;
        }
        // A declined question ends without a notice, and the dialog stays open.
        if (!out.confirmed) return;
        active_prompts().notice(this, receipts_ ? QStringLiteral(" اسناد رسيد انبار ايجاد و منتقل گرديد ")
                                                : QStringLiteral(" اسناد حواله انبار ايجاد و منتقل گرديد "));
        // Emits accepted, which the issue opener uses to sort the book again; a stopped or
        // declined run never gets here.
        accept();
    });
}

namespace {

// The static is made at the first call, so the reader can be installed without depending on the
// start-up order of other units. Until then the function is empty and tests false.
std::function<db::row_set(db::connection&)>& sale_book_listing() {
    static std::function<db::row_set(db::connection&)> listing;
    return listing;
}

}  // namespace

void set_sale_book_listing(std::function<db::row_set(db::connection&)> listing) {
    sale_book_listing() = std::move(listing);
}

// The openers run when a screen is opened, not here, so they see the session and the open screens
// of that moment.
void register_slip_batch_screens() {
    // The book's issue button: a slip for every invoice of the lines the open book lists, as
    // its calculation read them (an invoice finalised since is not among them); the lines not
    // yet paged in are read first, as for any tool that reads the whole list. Without an open
    // book, the lines of the session's last book calculation.
    screen_registry::add(n("sale_sodor_haval"), [](QWidget* p) {
        session_state& s = current_session();
        db::row_set listed;
        QWidget* book = find_open_screen(n("sale_book"));
        QPointer<widgets::data_grid> grid = book ? book->findChild<widgets::data_grid*>(n("SSDBGrid1")) : nullptr;
        if (grid) {
            if (grid->has_rest()) grid->fetch_rest();
            listed = grid->source();
        } else if (sale_book_listing() && s.conn) {
            // Needs both an installed reader and a connection. Lacking either, `listed` stays
            // empty; the dialog still opens, and issue() refuses for want of lines.
            listed = sale_book_listing()(*s.conn);
        }
        auto* dialog = new sale_sodor_haval(s, false, listed, p);
        // Once the slips are issued, the book lists its lines in the order of the invoices' serials.
        if (grid)
            QObject::connect(dialog, &QDialog::accepted, grid, [grid] {
                // The book may have closed, or its list changed, while the dialog was open. The
                // QPointer turns null when the grid is destroyed, and the other tests keep the
                // sort off an unbound grid or a list without `serial`.
                if (!grid || !grid->bound() || !grid->source().has_column(n("serial"))) return;
                grid->source().sort(n("serial"));
                // The sort works on the source beneath the grid, so the grid has to be refreshed
                // to show the new order.
                grid->refresh_bound();
            });
        return dialog;
    });
    screen_registry::add(n("sale_sodor_resead"), [](QWidget* p) {
        db::row_set listed;
        if (QWidget* returns = find_open_screen(n("sale_return_old")))
            if (auto* grid = returns->findChild<widgets::data_grid*>(n("SSDBGrid4"))) listed = grid->rows();
        // There is no fallback as for the book: without the open returns screen the dialog starts
        // with an empty list.
        return new sale_sodor_haval(current_session(), true, listed, p);
    });
}

}  // namespace sales
