/*
 * Builds a dialog that turns listed purchase lines into warehouse receipts or warehouse issues;
 * one flag, fixed at construction, picks the captions, the nature box's behaviour, the batch call
 * and the list sorted afterwards. The registered factories take the lines from a book or return
 * list and hand them over, so the dialog runs no query for them. A run packs the lines with the
 * chosen nature and dating, passes them to kharid_posting_batch under a progress window, and after
 * a confirmed finish sorts the opener's list and closes the dialog.
 */
#include "purchase/kharid_sodor_resead.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "documents/document_writers.h"
#include "library/listed_rows.h"
#include "library/input_checks.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/work_progress.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "purchase/kharid_posting_batch.h"
#include "reports/kharid_book_query.h"
#include "sales/sale_final_dialogs.h"
#include "sales/sale_sanad_widgets.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Built anew for each batch object, so a run takes the connection, user and rights as the session
// holds them at that moment, not as they stood when the dialog opened.
kharid_batch_context batch_context(const session_state& s) {
    kharid_batch_context c;
    c.conn = s.conn;
    c.company = s.company;
    c.user_serial = s.user_serial;
    c.user_name = s.user_name;
    c.slips = documents::installed_document_writers().slip;
    c.rights = rights_guard::of(s);
    return c;
}

}  // namespace

// The session is kept by reference and must outlive the dialog.
kharid_sodor_resead::kharid_sodor_resead(session_state& s, bool receipts, db::row_set listed, QWidget* parent)
    : QDialog(parent), session_(s), receipts_(receipts), listed_(std::move(listed)) {
    // The two modes carry the names their factories are registered under; the constructor's
    // guarded read reports under the same name.
    setObjectName(receipts ? n("kharid_sodor_resead") : n("kharid_sodor_haval"));
    setWindowTitle(receipts ? QStringLiteral("صدور رسيد انبار & خريد") : QStringLiteral("صدور حواله انبار & خريد"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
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
    // The three buttons share one parent, so Qt keeps them exclusive: checking one unchecks the
    // others. With this default one is checked from the start, which lets run() test two and take
    // the third as the remaining case.
    own_->setChecked(true);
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
    nature_->setMinimumWidth(180);
    // The issue's nature is preset and may be typed over; the receipt's is picked from the list.
    nature_->setEditable(!receipts);
    row->addWidget(nature_, 1);
    v->addLayout(row);
    auto* note = new QPlainTextEdit(this);
    note->setObjectName(n("Text1"));
    note->setReadOnly(true);
    note->setPlainText(receipts ? QStringLiteral("براي اسناد باطل و مرجوع شده رسيد انبار صادر") + QStringLiteral("\n") +
                                      QStringLiteral("نميگردد")
                                : QStringLiteral("فقط براي اسناد مرجوع شده حواله انبار صادر ميگردد"));
    note->setMaximumHeight(60);
    v->addWidget(note);
    auto* buttons = new QHBoxLayout;
    auto* ok = sales::batch_ok_button(this);
    auto* cancel = sales::batch_close_button(this, "ansaraf");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { run(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    guarded(this, objectName(), [&] {
        // Read once here and reused by each run of this dialog; a change to the setting while the
        // dialog is open has no effect on it.
        keep_whole_ = kharid_posting_batch(batch_context(session_)).keeps_items_whole();
        if (receipts_) {
            nature_->addItems(kharid_posting_batch(batch_context(session_)).purchase_natures());
            // Adding entries to an empty combo box selects the first one. Taking that back leaves
            // the text empty until the user picks, so no nature is chosen by accident.
            nature_->setCurrentIndex(-1);
        } else {
            // The list itself stays empty in this mode. The preset goes in as edit text, which
            // works because the box was made editable above.
            nature_->setEditText(QStringLiteral("برگشت از خريد"));
        }
    });
}

void kharid_sodor_resead::run() {
    guarded(this, n("ok"), [this] {
        kharid_batch_request r;
        // Copied rather than moved: after a stopped or declined run the dialog is still open and
        // needs the same lines for another try.
        r.lines = listed_;
        r.nature = nature_->currentText();
        r.dating = typed_->isChecked() ? kharid_dating::typed
                   : own_->isChecked() ? kharid_dating::document
                                       : kharid_dating::last_slip;
        r.typed_date = date_->date_text();
        r.keep_whole = keep_whole_;
        kharid_posting_batch batch(batch_context(session_));
        // The batch asks its question through this callback, so the batch code needs no widget and
        // the prompt still has the dialog as its parent.
        auto confirm = [this](const QString& q) { return active_prompts().yes_no(this, q); };
        // One transaction: stopped from its progress window, the run leaves no document behind.
        // The question comes before the window, the window goes before the result.
        kharid_batch_outcome out;
        // The outcome is filled by reference from inside the job; it is read below only when the
        // job ran to its end.
        const bool ran = library::run_with_progress(
            this, receipts_ ? QStringLiteral(" توليد رسيدهاي انبار ") : QStringLiteral(" توليد حواله هاي انبار "),
            [&](const library::progress_report& report) {
                out = receipts_ ? batch.receive(r, confirm, report) : batch.issue(r, confirm, report);
            });
        // A stopped run leaves the dialog open with its choices intact, so it can be started
        // again.
        if (!ran) {
            active_prompts().notice(this, receipts_
                                              ? QStringLiteral(" توليد رسيدهاي انبار متوقف گرديد و هيچ تغييري ذخيره نشد ")
                                              : QStringLiteral(" توليد حواله هاي انبار متوقف گرديد و هيچ تغييري ذخيره نشد "));
            return;
        }
        // The user answered no: nothing is announced, the opener's list keeps its order and the
        // dialog stays open.
        if (!out.confirmed) return;
        active_prompts().notice(this, receipts_ ? QStringLiteral(" اسناد رسيد انبار ايجاد و منتقل گرديد ")
                                                : QStringLiteral(" اسناد حواله انبار ايجاد و منتقل گرديد "));
        sort_owner_list();
        accept();
    });
}

// The screen and grid names here must stay the same as those the factories below read the lines
// from, or another list than the one processed would be sorted.
void kharid_sodor_resead::sort_owner_list() {
    // The list the run walked is shown by serial afterwards, as the run's description reads it.
    if (receipts_)
        sort_listed_rows(n("kharid_book"), n("SSDBGrid1"), n("serial"));
    else
        sort_listed_rows(n("kharid_return_old"), n("SSDBGrid4"), n("serial"));
}

void register_kharid_batch_screens() {
    screen_registry::add(n("kharid_sodor_resead"), [](QWidget* p) {
        // The lines the open book lists, as it showed them: its query is not run again.
        return new kharid_sodor_resead(current_session(), true,
                                       listed_rows(n("kharid_book"), n("SSDBGrid1")).value_or(db::row_set()), p);
    });
    // If the return screen is not open, or has no such grid, the rows stay empty and the dialog
    // opens all the same.
    screen_registry::add(n("kharid_sodor_haval"), [](QWidget* p) {
        db::row_set listed;
        if (QWidget* returns = find_open_screen(n("kharid_return_old")))
            if (auto* grid = returns->findChild<widgets::data_grid*>(n("SSDBGrid4"))) listed = grid->rows();
        return new kharid_sodor_resead(current_session(), false, listed, p);
    });
}

}  // namespace purchase
