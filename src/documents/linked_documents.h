#pragma once

#include <QString>

namespace documents {

// The documents a trade document links to by number: its accounting voucher and its warehouse
// receipt or issue.
enum class linked_document { voucher, receipt, issue };

// What the button beside such a number says while the trade document has none yet, instead of
// doing nothing.
inline QString not_yet_issued(linked_document d) {
    switch (d) {
        case linked_document::voucher:
            return QStringLiteral(" سند حسابداري اين سند هنوز صادر نشده است ");
        case linked_document::receipt:
            return QStringLiteral(" رسيد انبار اين سند هنوز صادر نشده است ");
        case linked_document::issue:
            break;
    }
    return QStringLiteral(" حواله انبار اين سند هنوز صادر نشده است ");
}

}  // namespace documents
