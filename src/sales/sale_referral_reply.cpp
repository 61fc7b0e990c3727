#include "sales/sale_referral_reply.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"

namespace sales {

referral_reply_panel::referral_reply_panel(session_state& session, stock::referred_kind kind,
                                           std::optional<cartable_link::item> item, QWidget* parent)
    : QWidget(parent), session_(session), kind_(std::move(kind)), item_(std::move(item)) {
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
    m_save_->setEnabled(false);
    g->addWidget(ok_, 0, 0);
    g->addWidget(not_ok_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("پاسخ گيرنده"), this), 0, 2);
    g->addWidget(mpasokh_, 1, 0, 1, 3);
    g->addWidget(m_save_, 2, 0);
    connect(ok_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) not_ok_->setChecked(false);
        mpasokh_->setPlainText(stock::answer_for_mark(true, on));
    });
    connect(not_ok_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) ok_->setChecked(false);
        mpasokh_->setPlainText(stock::answer_for_mark(false, on));
    });
    connect(mpasokh_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mpasokh_->toPlainText();
        if (t.size() > 500) mpasokh_->setPlainText(t.left(500));
    });
    connect(m_save_, &QPushButton::clicked, this, &referral_reply_panel::send);
}

void referral_reply_panel::attach_to(qint64 shown_serial) {
    shown_ = shown_serial;
    context_.reset();
    if (item_ && item_->kind_text.trimmed() == kind_.kind_text && item_->document == shown_ && shown_ != 0) {
        // Rows to answer are those of the received and the substitute lists (tabs 0 and 3).
        context_ = stock::cartable_context{item_->document, item_->inbox, item_->subject, item_->sender,
                                           item_->kind_text, QString(), item_->answerable ? 0 : 1};
        if (session_.conn)
            guarded(this, QStringLiteral("رويت"), [this] {
                stock::write_viewing_row(*session_.conn,
                                         {session_.company, session_.user_serial, session_.user_name, session_.today},
                                         kind_, *context_);
            });
    }
    m_save_->setEnabled(stock::reply_allowed(context_, kind_, shown_));
}

// The row must still be about this document; the checks leave the screen open for a correction,
// everything else closes it.
void referral_reply_panel::send() {
    if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    // The cartable closed meanwhile, or its row is not about this document: the screen closes
    // and nothing is written.
    if (!cartable_link::cartable_open() || !stock::reply_allowed(context_, kind_, shown_)) {
        emit done();
        return;
    }
    const stock::referral_answer a{ok_->isChecked(), not_ok_->isChecked(), mpasokh_->toPlainText()};
    bool refused = false;
    const bool sent = guarded(this, QStringLiteral("m_save"), [&] {
        try {
            stock::send_referral_answer(*session_.conn,
                                        {session_.company, session_.user_serial, session_.user_name, session_.today},
                                        kind_, shown_, *context_, a);
        } catch (const refusal&) {
            refused = true;
            throw;
        }
    });
    if (refused) return;
    // A failed write was rolled back and reported; the screen closes, and the referral can be
    // opened again from the cartable.
    if (!sent) {
        emit done();
        return;
    }
    // The open cartable marks its row with the answer.
    cartable_link::answered(context_->inbox, a.text.trimmed().left(500));
    emit done();
}

}  // namespace sales
