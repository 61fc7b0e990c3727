#include "documents/cartable_reply_panel.h"

#include "library/screen_guard.h"
#include "library/session_state.h"

namespace documents {

cartable_reply_panel::cartable_reply_panel(session_state& session, referred_kind kind,
                                           std::optional<cartable_link::item> item, QWidget* parent)
    : referral_reply_panel(
          {.text_for_mark = answer_for_mark,
           .allowed = [this] { return reply_allowed(context_, kind_, shown_); },
           .write =
               [this](const answer& a) {
                   send_referral_answer(*session_.conn,
                                        {session_.company, session_.user_serial, session_.user_name, session_.today},
                                        kind_, shown_, *context_, {a.ok, a.not_ok, a.text});
                   return context_->inbox;
               },
           .answer_length = 500},
          parent),
      session_(session),
      kind_(std::move(kind)),
      item_(std::move(item)) {}

void cartable_reply_panel::attach_to(qint64 shown_serial) {
    shown_ = shown_serial;
    context_.reset();
    if (item_ && item_->kind_text.trimmed() == kind_.kind_text && item_->document == shown_ && shown_ != 0) {
        // Rows to answer are those of the received and the substitute lists (tabs 0 and 3).
        context_ = cartable_context{item_->document, item_->inbox, item_->subject, item_->sender,
                                    item_->kind_text, item_->answer, item_->answerable ? 0 : 1};
        if (session_.conn)
            guarded(this, QStringLiteral("رويت"), [this] {
                write_viewing_row(*session_.conn,
                                  {session_.company, session_.user_serial, session_.user_name, session_.today},
                                  kind_, *context_);
            });
    }
    refresh();
    // Opened from the answered or the sent list: the answer given then is shown (it is not sent
    // again, the reply stays disabled).
    if (context_ && !item_->answerable) set_answer(item_->answer);
}

}  // namespace documents
