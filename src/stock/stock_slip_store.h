#pragma once

#include "documents/stock_slip_writer.h"

namespace stock {

// Writes and removes warehouse slips inside the caller's transaction.
class stock_slip_store : public documents::stock_slip_writer {
public:
    documents::slip_number write(db::connection& c, const documents::slip_request& request) override;
    db::locks_and_reads numbering_ahead(const db::connection& c, const documents::slip_request& request) const override;
    // The same rows in a few statements per table: serials numbered once under the lock and then
    // counted on, the items' quantities moved once per item, the item list stamped once.
    std::vector<documents::slip_number> write_many(db::connection& c,
                                                   const std::vector<documents::slip_request>& requests) override;
    bool remove(db::connection& c, int company, documents::slip_kind kind, qint64 serial) override;
};

// The sheet number `barg` of a new slip by the company's stock setting `barg`: 1 more than the
// highest of the company's slips of the same nature (mode 1), of the same nature and warehouse
// (mode 2), or of the same warehouse and kind (mode 3); 1 when there is none, and always 1 in
// mode 4. Any other mode gives 0.
qint64 next_sheet_number(db::connection& c, int company, documents::slip_kind kind, const QString& in_out,
                         const QString& stock);

}  // namespace stock
