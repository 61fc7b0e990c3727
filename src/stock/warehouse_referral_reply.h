#pragma once

// The answer to a warehouse receipt or issue referred to the user in the office automation: the
// referred-document answer of documents/cartable_reply.h for the two slip kinds, and the cartable
// context the open cartable hands the warehouse screens.

#include <QString>
#include <optional>

#include "documents/cartable_reply.h"
#include "documents/stock_slip_writer.h"

namespace db {
class connection;
}

namespace stock {

using documents::answer_for_mark;
using documents::cartable_context;
using documents::referral_answer;
using documents::referred_kind;
using documents::reply_actor;
using documents::reply_allowed;
using documents::require_open_referral;
using documents::send_referral_answer;
using documents::write_viewing_row;

// The context of the cartable's current item, set by the cartable while it is open and reset
// when it closes; none while no cartable is open.
std::optional<cartable_context>& open_cartable_context();

referred_kind referred_slip(documents::slip_kind kind);

// Whether the reply may be sent on the screen of `kind` showing `serial` (see documents::reply_allowed).
bool reply_allowed(const std::optional<cartable_context>& context, documents::slip_kind kind, qint64 serial);

// The kind texts of the cartable: "رسيد انبار", "حواله انبار".
QString cartable_kind_text(documents::slip_kind kind);

// The audit row of a slip opened from its cartable item ("رويت").
void write_viewing_row(db::connection& c, const reply_actor& who, documents::slip_kind kind,
                       const cartable_context& context);

// Writes the answer about a slip as documents::send_referral_answer does.
void send_referral_answer(db::connection& c, const reply_actor& who, documents::slip_kind kind, qint64 serial,
                          const cartable_context& context, const referral_answer& answer);

}  // namespace stock
