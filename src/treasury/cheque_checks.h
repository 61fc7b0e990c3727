#pragma once

// The checks of a cheque document before it is saved, in their fixed order: the first that
// fails throws `refusal` with the Persian reason and the control to focus. The rules of the
// cheques' states are the store's (cheque_states.h), checked again inside the save.

#include "treasury/cheque_record.h"

namespace treasury {

void check_before_save(const cheque_document& doc);

// An issued cheque with both its payment voucher and its collection voucher is refused to a user
// barred from changing documents tied to vouchers (`no_linked_changes`). Runs before the checks above.
void check_linked_vouchers(const cheque_document& doc, bool no_linked_changes);

}  // namespace treasury
