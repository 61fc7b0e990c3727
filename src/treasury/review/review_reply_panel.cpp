/*
 * Sets the shared reply panel up for treasury reviews: the callbacks given to its constructor
 * supply the text for a mark, decide whether a reply may be given, and write the reply through
 * review_store.
 */
#include "treasury/review/review_reply_panel.h"

#include <QLayout>
#include <QPlainTextEdit>

#include "library/session_state.h"
#include "library/show_form.h"

namespace treasury {

// The callbacks read members that are initialised after the base, so they can run only once
// construction has passed that point.
review_reply_panel::review_reply_panel(session_state& s, int kind, review_context context, QWidget* parent)
    : documents::referral_reply_panel(
          {.text_for_mark =
               [](bool ok_mark, bool ticked) {
                   if (!ticked) return QString();
                   return ok_mark ? QStringLiteral("سند تاييد شد") : QStringLiteral("عدم تاييد سند");
               },
           .allowed = [this] { return answerable(); },
           .write =
               [this](const answer& a) {
                   review_store(treasury_context::from(session_))
                       .reply(kind_, context_, shown_, {a.ok, a.not_ok, a.text, session_.today});
                   return context_.inbox;
               },
           .answer_length = 500},
          parent),
      session_(s),
      kind_(kind),
      context_(std::move(context)) {
    layout()->setContentsMargins(0, 0, 0, 0);
    findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->setMaximumHeight(70);
    connect(this, &documents::referral_reply_panel::done, this, [this] { close_screen(this); });
    set_answer(context_.given);
    // Zero keeps answerable() false until the screen names its document through set_shown.
    set_shown(0);
}

bool review_reply_panel::answerable() const {
    // The kind text must match as well, because a serial identifies a document only within its
    // kind.
    return !context_.empty() && context_.document == shown_ && shown_ != 0 &&
           context_.kind_text.trimmed() == review_kind_of(kind_).kind_text;
}

void review_reply_panel::set_shown(qint64 serial) {
    shown_ = serial;
    refresh();
}

}  // namespace treasury
