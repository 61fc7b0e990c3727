#pragma once

#include "documents/stock_slip_writer.h"
#include "documents/voucher_writer.h"

namespace documents {

// The voucher and slip writers the program hands to the document areas at start (app/main.cpp;
// tests install their own). A document store takes them from here when it is made, so that it
// never links the accounting or stock area. Members are null until the program installs them;
// a store given a null writer makes no voucher or slip.
struct document_writers {
    voucher_writer* voucher = nullptr;
    stock_slip_writer* slip = nullptr;
};

namespace detail {
inline document_writers& installed_writers() {
    static document_writers writers;
    return writers;
}
}  // namespace detail

// Installs the writers; they must live as long as any store that took them.
inline void set_document_writers(const document_writers& writers) { detail::installed_writers() = writers; }
inline const document_writers& installed_document_writers() { return detail::installed_writers(); }

}  // namespace documents
