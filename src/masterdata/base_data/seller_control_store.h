#pragma once

#include <QString>
#include <vector>

#include "masterdata/master_context.h"

// Seller control: users of the sales side bound to one cost centre (`sale_control_center`).
namespace masterdata::base_data {

struct seller_control_row {
    QString carbar;                      // the user's name
    QString center_name;                 // shown only
    QString center;                      // the centre code
    QString sale, pish, request, bazar;  // "دارد" or "ندارد"
};

class seller_control_store {
public:
    explicit seller_control_store(const master_context& ctx) : ctx_(ctx) {}

    // The company's rows with their centres' names, and the "turned off" flag of the first row.
    std::vector<seller_control_row> load(bool* turned_off = nullptr);

    // Checks every row (centre name, then user) and replaces the company's rows, all with the
    // one `turned_off` flag, with the audit row, in one transaction. Returns the refusal.
    // With `seen` given, a list another user saved meanwhile is not replaced: the result is then
    // changed_meanwhile_refusal().
    QString submit(const std::vector<seller_control_row>& rows, bool turned_off, const QString& seen = {});

    // The digest of the company's stored rows (see list_fingerprint.h).
    QString fingerprint();

    // The centre a sales screen of `user` takes when the control applies to its sales invoices
    // and is not turned off; empty otherwise.
    QString centre_of(const QString& user);

private:
    const master_context& ctx_;
};

}  // namespace masterdata::base_data
