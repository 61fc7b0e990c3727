/*
 * Builds the reply widgets and drives them through the hooks: a click on a mark rewrites the
 * answer box, and send() gathers marks and text into one answer for the review to write. The panel
 * keeps no knowledge of the document, so it asks again at the moment of sending whether an answer
 * is allowed. After the question is confirmed, each path through send() ends in done(), except a
 * refusal.
 */
#include "documents/referral_reply_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "library/cartable_link.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"

namespace documents {

// The hooks text_for_mark, allowed and write are called without a test for emptiness, so the
// review must set all three; an empty std::function would throw.
referral_reply_panel::referral_reply_panel(hooks h, QWidget* parent) : QWidget(parent), hooks_(std::move(h)) {
    setObjectName(QStringLiteral("label_auto"));
    auto* g = new QGridLayout(this);
    ok_ = new QCheckBox(QStringLiteral("تاييد سند"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    not_ok_ = new QCheckBox(QStringLiteral("عدم تاييد سند"), this);
    not_ok_->setObjectName(QStringLiteral("not_ok"));
    mpasokh_ = new QPlainTextEdit(this);
    mpasokh_->setObjectName(QStringLiteral("mpasokh"));
    m_save_ = new QPushButton(QStringLiteral("ذخيره و خروج"), this);
    m_save_->setObjectName(QStringLiteral("m_save"));
    // allowed is not asked during construction; unless always_pressable is set, the button stays
    // closed until the review calls refresh().
    m_save_->setEnabled(hooks_.always_pressable);
    g->addWidget(ok_, 0, 0);
    g->addWidget(not_ok_, 0, 1);
    // The reply's picture: no action, its words in the tool tip.
    picture_ = widgets::picture_label(this, "m_auto", widgets::picture::stored);
    picture_->setToolTip(QStringLiteral("پاسخ گيرنده"));
    g->addWidget(picture_, 0, 2);
    g->addWidget(mpasokh_, 1, 0, 1, 3);
    g->addWidget(m_save_, 2, 0);
    // clicked fires for the user's action and not for setChecked, so clearing the other mark does
    // not run its handler and overwrite the text just set.
    connect(ok_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) not_ok_->setChecked(false);
        mpasokh_->setPlainText(hooks_.text_for_mark(true, on));
    });
    connect(not_ok_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) ok_->setChecked(false);
        mpasokh_->setPlainText(hooks_.text_for_mark(false, on));
    });
    connect(mpasokh_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mpasokh_->toPlainText();
        // Setting the shortened text raises textChanged once more; that second pass is within the
        // limit and ends the recursion.
        if (t.size() > hooks_.answer_length) mpasokh_->setPlainText(t.left(hooks_.answer_length));
    });
    connect(m_save_, &QPushButton::clicked, this, &referral_reply_panel::send);
}

void referral_reply_panel::refresh() {
    m_save_->setEnabled(hooks_.always_pressable || hooks_.allowed());
}

void referral_reply_panel::show_caption(const QString& text) {
    auto* g = static_cast<QGridLayout*>(layout());
    if (picture_) {
        g->removeWidget(picture_);
        delete picture_;
        picture_ = nullptr;
    }
    g->addWidget(new QLabel(text, this), 0, 2);
}

void referral_reply_panel::set_answer(const QString& text) {
    mpasokh_->setPlainText(text);
}

void referral_reply_panel::send() {
    if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    const bool open = still_open_ ? still_open_() : cartable_link::cartable_open();
    if (!open || !hooks_.allowed()) {
        emit done();
        return;
    }
    const answer a{ok_->isChecked(), not_ok_->isChecked(), mpasokh_->toPlainText()};
    bool refused = false;
    qint64 inbox = 0;
    const bool sent = guarded(this, QStringLiteral("m_save"), [&] {
        try {
            inbox = hooks_.write(a);
        } catch (const refusal&) {
            // The flag tells a refusal, which keeps the review open, from other failures; the
            // rethrow still lets guarded deal with the exception.
            refused = true;
            throw;
        }
    });
    if (refused) return;
    if (sent) cartable_link::answered(inbox, a.text.trimmed().left(500));
    emit done();
}

}  // namespace documents
