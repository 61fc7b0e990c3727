#include "treasury/review/review_reply_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "library/cartable_link.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"

namespace treasury {

review_reply_panel::review_reply_panel(session_state& s, int kind, review_context context, QWidget* parent)
    : QWidget(parent), session_(s), kind_(kind), context_(std::move(context)) {
    setObjectName(QStringLiteral("label_auto"));
    auto* reply = new QGridLayout(this);
    reply->setContentsMargins(0, 0, 0, 0);
    ok_ = new QCheckBox(QStringLiteral("تاييد سند"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    not_ok_ = new QCheckBox(QStringLiteral("عدم تاييد سند"), this);
    not_ok_->setObjectName(QStringLiteral("not_ok"));
    answer_ = new QTextEdit(this);
    answer_->setObjectName(QStringLiteral("mpasokh"));
    answer_->setMaximumHeight(70);
    save_ = new QPushButton(QStringLiteral("ذخيره و خروج"), this);
    save_->setObjectName(QStringLiteral("m_save"));
    reply->addWidget(ok_, 0, 0);
    reply->addWidget(not_ok_, 0, 1);
    reply->addWidget(new QLabel(QStringLiteral("پاسخ"), this), 1, 0);
    reply->addWidget(answer_, 1, 1, 1, 3);
    reply->addWidget(save_, 0, 3);
    // Each choice proposes its answer and clears the other; unticking empties the answer.
    connect(ok_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) not_ok_->setChecked(false);
        answer_->setPlainText(on ? QStringLiteral("سند تاييد شد") : QString());
    });
    connect(not_ok_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) ok_->setChecked(false);
        answer_->setPlainText(on ? QStringLiteral("عدم تاييد سند") : QString());
    });
    // The answer columns hold 500 characters.
    connect(answer_, &QTextEdit::textChanged, this, [this] {
        if (answer_->toPlainText().size() > 500) answer_->setPlainText(answer_->toPlainText().left(500));
    });
    connect(save_, &QPushButton::clicked, this, [this] { save_reply(); });
    set_shown(0);
}

void review_reply_panel::set_shown(qint64 serial) {
    shown_ = serial;
    // The reply answers the cartable row that opened the screen, for the document it shows.
    const bool can_reply = !context_.empty() && context_.document == serial;
    for (QWidget* w : std::initializer_list<QWidget*>{ok_, not_ok_, answer_, save_}) w->setEnabled(can_reply);
}

void review_reply_panel::save_reply() {
    bool write_failed = false;
    guarded(this, QStringLiteral("m_save"), [this, &write_failed] {
        if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
        // The cartable closed meanwhile, or its row no longer names this document: the screen
        // closes and nothing is written.
        if (!cartable_link::cartable_open() || context_.empty() || context_.document != shown_ ||
            context_.kind_text.trimmed() != review_kind_of(kind_).kind_text) {
            close_screen(this);
            return;
        }
        review_reply r;
        r.approved = ok_->isChecked();
        r.rejected = not_ok_->isChecked();
        r.answer = answer_->toPlainText();
        r.today = session_.today;
        try {
            review_store(treasury_context::from(session_)).reply(kind_, context_, shown_, r);
        } catch (const refusal&) {
            throw;  // a reply not complete: said, and the screen stays for it
        } catch (...) {
            write_failed = true;  // rolled back and reported; the screen closes
            throw;
        }
        // The open cartable marks its row with the answer.
        cartable_link::answered(context_.inbox, r.answer.trimmed().left(500));
        close_screen(this);
    });
    if (write_failed) close_screen(this);
}

}  // namespace treasury
