#pragma once

// The goods request (`stock_request`) as a document kind, declared once for every writer of
// requests: the warehouse's request screen and the pro-formas turned into requests number them
// under the same key and lock, so two users never take one serial.

#include "documents/document_kind.h"

namespace documents {

// The goods request as a document kind in `company`: tables, numbering key, audit table,
// action-log code and every table that carries a request serial, in the order a delete treats
// them.
document_kind goods_request_document_kind(int company);

}  // namespace documents
