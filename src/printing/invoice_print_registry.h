#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The invoice print registry: which printed layouts an invoice form number opens, in order, for
// preview printing and for direct printing (the serial print), with the variant chooser that
// some numbers ask first. Held as data: one entry per form number.
namespace printing {

enum class print_mode { preview, direct };

struct invoice_step {
    enum kind_t { open, over_10, over_20, slip_question } kind = open;
    QString layout;
    bool preview_only = false;  // left out of direct printing
};

struct invoice_entry {
    int form = 0;
    QString chooser;  // empty: no chooser; the steps are answers[0]
    std::vector<std::vector<invoice_step>> answers;  // answer 1 at index 0 …
    bool direct = true;  // false: direct printing prints nothing for this number
};

const invoice_entry* find_invoice_entry(int form);

// One step of a plan: open `layout`, after asking the stock-slip question when `ask_slip`.
struct planned_layout {
    QString layout;
    bool ask_slip = false;
};

// The layouts that form `form` opens for an invoice of `lines` rows with chooser answer
// `variant` (1 to 4; ignored without a chooser; 0 opens nothing), in order. No lines, a number
// without an entry, or direct printing of an entry that prints nothing directly: empty.
std::vector<planned_layout> plan_invoice_print(int form, int lines, int variant, print_mode mode);
// Lines the chosen answer of `form` holds over its continuation pages (ten a page, three pages);
// 0 when the answer has no continuation pages and each layout holds what it declares.
int invoice_set_capacity(int form, int variant);

// The chooser a form number asks first; empty when none.
QString invoice_chooser(int form);

// Every layout some entry opens.
QStringList registry_layouts();

}  // namespace printing
