#pragma once

// The review screens of treasury documents: each is its entry screen in the read-only mode, under
// the review's name. The cash documents' (`nagad_sanad_res_nagad_view`,
// `nagad_sanad_pay_nagad_view`) are the cash screen's, the cheque documents'
// (`nagad_sanad_res_check_view`, `nagad_sanad_pay_check_view`) the cheque screen's. The reviewer
// approves or rejects the document with an answer that goes back to the sender
// (review_reply_panel). The reply needs the cartable row that opened the screen; opened from the
// document itself the screen only shows. On cheque payments the reviewer may set the approval
// marks and the delivery mark.

#include <QtGlobal>

#include "treasury/review/review_store.h"

class QWidget;

struct session_state;

namespace treasury {

void register_review_screens();
// The review screen of `kind` on document `serial` (0: the last one), answering `context`.
QWidget* make_review_screen(session_state& session, int kind, qint64 serial, const review_context& context,
                            QWidget* parent = nullptr);

}  // namespace treasury
