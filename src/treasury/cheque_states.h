#pragma once

// The states of a cheque and the rules of moving between them.
//
// A received cheque (kind 3) is in one of eight states, chosen by their Persian names; each state
// asks for an account of a given nature (a cash box or a bank account), some for a state date not
// before the due date and some for the person the cheque was passed on to. An issued cheque
// (kind 4) is outstanding (0), collected (3) or returned (4). A move to a state whose rules the
// cheque does not meet is refused with the Persian reason; nothing is written then.

#include <QString>
#include <optional>
#include <vector>

namespace treasury {

enum class account_nature { any = 0, bank = 1, cash_box = 2 };

struct cheque_state {
    int code = 0;
    QString name;
    account_nature needs = account_nature::any;
    bool not_before_due = false;  // the state date may not lie before the due date
    bool needs_endorsee = false;  // the person it was passed on to must be named
};

// The eight states of a received cheque, in code order.
const std::vector<cheque_state>& received_cheque_states();
// The state with this code or (trimmed) name; nullopt when there is none.
std::optional<cheque_state> received_state(int code);
std::optional<cheque_state> received_state(const QString& name);

// A move of one cheque into a state, with what the rules look at.
struct state_move {
    int kind = 3;        // 3 received cheque, 4 issued cheque
    int from = 0;        // the state the cheque is in (0: none yet)
    int to = 0;          // the state asked for
    QString state_date;  // the date of the new state
    QString due_date;
    // Nature of the account that is to hold the cheque (`no_hasab`: 1 bank, 2 cash box; 0 when
    // no account was chosen).
    int account_nature_code = 0;
    bool endorsee_named = false;
    bool skip_account_rule = false;  // `adam_situation` of the settings
};

// The line every refusal of a save ends with.
QString refusal_line();

// nullopt when the move is allowed; otherwise the Persian message that refuses it. A move into
// the state the cheque is already in is allowed (it records nothing).
std::optional<QString> refuse_move(const state_move& move);

}  // namespace treasury
