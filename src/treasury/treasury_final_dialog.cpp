/*
 * Asks for an end date and finalises a range of documents up to it, through a bundle of functions
 * held in `access_`. One constructor fills that bundle from the cash or cheque store according to
 * the kind, the other takes it ready-made, so the window and the confirm step are the same for
 * both. `access_` has to be complete before `build` runs, because `build` reads its options and
 * calls its queries to fill the boxes. The confirm button leads to `finalise`, which checks the
 * range, asks, runs the work and closes the dialog only on success.
 */
#include "treasury/treasury_final_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "library/help_system.h"
#include "library/input_checks.h"
#include "library/show_form.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/jalali_date_edit.h"
#include "treasury/cash/cash_store.h"
#include "treasury/cheque_store.h"

namespace treasury {

namespace {

// Decides which store the first constructor uses; a kind that is neither of these two goes to the
// cheque store.
bool is_cash(int kind) {
    return kind == cash_receipt_kind || kind == cash_payment_kind;
}

}  // namespace

treasury_final_dialog::treasury_final_dialog(session_state& s, int kind, QWidget* parent)
    : QDialog(parent), session_(s) {
    // The name serves twice, as the window's object name and as the help topic's name, so changing
    // it affects both.
    struct naming {
        const char* name;
        const char* caption;
    };
    static const naming names[] = {
        {"nagad_sanad_res_nagad_final", "فرم قطعي نمودن اسناد دريافت نقدي & نقدينگي "},
        {"nagad_sanad_pay_nagad_final", "فرم قطعي نمودن اسناد پرداخت نقدي & نقدينگي "},
        {"nagad_sanad_res_check_final", "فرم قطعي نمودن اسناد دريافت چك & نقدينگي "},
        {"nagad_sanad_pay_check_final", "فرم قطعي نمودن اسناد پرداخت چك & نقدينگي "},
    };
    // Kinds count from 1 and the table from 0, so kind 3 reads `names[2]`. The clamp keeps the
    // index inside the four rows: 0 would read the first, 9 the last.
    const naming& own = names[std::clamp(kind, 1, 4) - 1];
    // Builds the context anew at each call, so the queries and the run use the session as it is
    // then, not as it was on opening. The functions below copy this lambda and with it the `this`
    // pointer, which holds because they are kept in a member of the same dialog.
    auto ctx = [this] { return treasury_context::from(session_); };
    if (is_cash(kind)) {
        access_ = {[ctx, kind] { return cash_store(ctx()).last_final(kind); },
                   [ctx, kind] { return cash_store(ctx()).finalise_range(kind); },
                   [ctx, kind](const QString& from, const QString& to) { cash_store(ctx()).finalise(kind, from, to); },
                   kind == cash_receipt_kind ? QStringLiteral("فرم قطعي نمودن اسناد دريافت نقدي & نقدينگي")
                                             : QStringLiteral("فرم قطعي نمودن اسناد پرداخت نقدي & نقدينگي"),
                   QString::fromLatin1(own.name), true};
    } else {
        access_ = {[ctx, kind] { return cheque_store(ctx()).last_final(kind); },
                   [ctx, kind] { return cheque_store(ctx()).finalise_range(kind); },
                   [ctx, kind](const QString& from, const QString& to) { cheque_store(ctx()).finalise(kind, from, to); },
                   kind == cheque_receipt_kind ? QStringLiteral("فرم قطعي نمودن اسناد دريافت چک & نقدينگي")
                                               : QStringLiteral("فرم قطعي نمودن اسناد پرداخت چک & نقدينگي"),
                   QString::fromLatin1(own.name)};
        access_.lock_picture = true;
    }
    build(QString::fromLatin1(own.name), QString::fromUtf8(own.caption));
    // The cash and cheque documents' dialogs stand on a white window.
    set_window_colour(this, Qt::white);
}

// `access_` is moved in before `build` uses it. Whatever the caller's functions capture must live
// as long as the dialog, since `run` is called only when the user confirms.
treasury_final_dialog::treasury_final_dialog(session_state& s, const QString& name, const QString& caption,
                                             final_access access, QWidget* parent)
    : QDialog(parent), session_(s), access_(std::move(access)) {
    // `build` sets the placement to a third, so the centred one has to come after it.
    build(name, caption);
    // The statements' dialog stands centred down the screen.
    set_placement(this, {2});
}

// Creates the widgets, connects them, and reads the values last, so that an error while reading
// still leaves a complete window that can be cancelled.
void treasury_final_dialog::build(const QString& name, const QString& caption) {
    setObjectName(name);
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    // Its top edge at a third of the height left free.
    set_placement(this, {3});
    auto* f = new QFormLayout(this);
    auto* last = new QLineEdit(this);
    last->setObjectName(QStringLiteral("Text1"));
    last->setReadOnly(true);
    auto* last_date = new QLineEdit(this);
    last_date->setObjectName(QStringLiteral("Text2"));
    last_date->setReadOnly(true);
    from_ = new widgets::jalali_date_edit(this);
    from_->setObjectName(QStringLiteral("text3"));
    // The start of the range is never typed: the focus passes it by.
    from_->setReadOnly(true);
    from_->setFocusPolicy(Qt::NoFocus);
    to_ = new widgets::jalali_date_edit(this);
    to_->setObjectName(QStringLiteral("text4"));
    to_->set_check(widgets::jalali_date_edit::check::on_finish);
    auto* last_row = new QHBoxLayout;
    last_row->addWidget(last);
    last_row->addWidget(last_date);
    f->addRow(QStringLiteral("آخرين سند قطعي شده "), last_row);
    f->addRow(QStringLiteral("اسناد از تاريخ"), from_);
    auto* to_row = new QHBoxLayout;
    to_row->addWidget(to_);
    to_row->addWidget(new QLabel(QStringLiteral("قطعي گردند"), this));
    f->addRow(QStringLiteral("تا تاريخ "), to_row);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("تاييد"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("ansaraf"));
    row->addWidget(ok);
    row->addWidget(cancel);
    // Without a help name there is no help button at all, so a caller that passes none needs no
    // help caption either.
    if (!access_.help_name.isEmpty()) {
        auto* help = new QPushButton(QStringLiteral("راهنماي نرم افزار"), this);
        help->setObjectName(QStringLiteral("help"));
        if (access_.pictures) widgets::show_picture(help, widgets::picture::help);
        row->addWidget(help);
        connect(help, &QPushButton::clicked, this, [this] {
            guarded(this, QStringLiteral("help"), [this] {
                // The topic is passed through the session, so both fields are set before the help
                // window is created. That window lives on the stack, which requires `show_form` to
                // return only once it is closed.
                session_.help_caption = access_.help_caption;
                session_.help_name = access_.help_name;
                help_system h(this, session_.conn);
                show_form(&h);
            });
        });
    }
    if (access_.pictures) {
        widgets::show_picture(ok, widgets::picture::confirm);
        widgets::show_picture(cancel, widgets::picture::cancel);
    }
    // Either flag brings the lock picture, but only `pictures` puts pictures on the buttons. The
    // stretch pushes the lock to the far end of the row, away from them.
    if (access_.pictures || access_.lock_picture) {
        row->addStretch(1);
        row->addWidget(widgets::picture_label(this, "image_lock", widgets::picture::locked));
    }
    f->addRow(row);
    connect(ok, &QPushButton::clicked, this, [this] { finalise(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both queries finish before any box is filled, so a failure in the second does not leave a
    // range standing beside an empty last document.
    guarded(this, objectName(), [&] {
        const std::pair<QString, QString> range = access_.range();
        const std::pair<qint64, QString> final_one = access_.last_final();
        from_->set_date_text(range.first);
        to_->set_date_text(range.second);
        last->setText(QString::number(final_one.first));
        last_date->setText(final_one.second);
    });
}

// Refusing the range or answering no returns with the dialog still open and nothing run, so the
// user can change the end date and try again.
void treasury_final_dialog::finalise() {
    guarded(this, QStringLiteral("ok"), [this] {
        // The dates are compared as text, which follows the calendar only while they are written
        // year first with padded months and days: "1403/02/09" sorts before "1403/11/01", but
        // "1403/2/9" would sort after it. Equal dates pass and give a range of one day.
        if (from_->date_text() > to_->date_text()) {
            active_prompts().message(this, QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ") +
                                               QStringLiteral("\n\n") + QStringLiteral(" لطفا تصحيح نماييد "));
            return;
        }
        if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
        begin_busy();
        // The busy state is ended on both paths. On a failure it ends before the exception goes on
        // to the surrounding guard, and the notice and `accept` are skipped, so an accepted result
        // means that the run completed.
        try {
            access_.run(from_->date_text(), to_->date_text());
        } catch (...) {
            end_busy();
            throw;
        }
        // Ended before the notice, so the message does not wait for the user while the screen is
        // still marked busy.
        end_busy();
        active_prompts().notice(this, QStringLiteral(" قطعي نمودن انجام گرديد "));
        accept();
    });
}

}  // namespace treasury
