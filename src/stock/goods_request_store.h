#pragma once

// Internal goods requests (`stock_request`, `stock_request_radif`): the request store of the
// warehouse's kind, with the settings of the stock side, the stock rights and the pro-forma link.
//
//   stock::goods_request_store store(stock::goods_request_context::from(current_session()));
//   auto loaded = store.load(serial);                  // nullopt: nothing to show
//   auto out = store.save({request, new_request, loaded->identity}, ask);
//   if (out.refused) show out.refused->message(); else show out.serial and " ذخيره شد ".

#include "documents/request/request_store.h"

namespace stock {

using goods_request_line = documents::request_line;
using goods_request = documents::request_record;
using goods_request_settings = documents::request_settings;
using loaded_goods_request = documents::loaded_request;
using goods_request_save = documents::request_save;
using goods_request_outcome = documents::request_outcome;

struct goods_request_context : documents::request_context {
    static goods_request_context from(const session_state& s);
};

// How the office automation and the answers name a goods request (kind 20, "درخواست کالا").
documents::referred_kind goods_request_referral();

// The goods request as a kind of request in `company`.
documents::request_kind goods_request_kind(int company);

class goods_request_store : public documents::request_store {
public:
    explicit goods_request_store(goods_request_context ctx);
};

}  // namespace stock
