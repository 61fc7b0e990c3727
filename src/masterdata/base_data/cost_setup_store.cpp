#include "masterdata/base_data/cost_setup_store.h"

#include "masterdata/base_data/settings_row.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace masterdata::base_data {

bool cost_setup_store::only_active() {
    const db::row_set row = read_settings_row(c_, side_.setup_table, company_);
    return !row.empty() && row.value_at(0, QStringLiteral("active")).toLongLong() != 0;
}

void cost_setup_store::save(bool only_active) {
    rights_.require(side_.kind == cost_kind::center ? QStringLiteral("MENU_AMKAN_CENTER_SETUP")
                                                    : QStringLiteral("MENU_AMKAN_PROJEH_SETUP"));
    read_settings_row(c_, side_.setup_table, company_);
    db::transaction tx(c_);
    update_settings_columns(c_, side_.setup_table, company_, {QStringLiteral("active")}, {only_active ? 1 : 0});
    tx.commit();
}

}  // namespace masterdata::base_data
