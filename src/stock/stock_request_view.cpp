#include "stock/stock_request_view.h"

#include <QPushButton>

#include "documents/referral_reply_panel.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "platform/widgets/button_pictures.h"
#include "stock/goods_request_control_screen.h"
#include "stock/stock_request_ok.h"

namespace stock {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

stock_request_view::stock_request_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item,
                                       QWidget* parent)
    : stock_request_screen(session, review_of_one{}, parent) {
    // A row of the cartable's answered or sent list brings its answer into the answer box, whatever
    // document it is about; only a row about this request lets the answer be saved.
    const QString given = item && !item->answerable ? item->answer : QString();
    build_review(serial, goods_request_referral(), std::move(item));
    if (!given.isEmpty())
        if (auto* reply = findChild<documents::referral_reply_panel*>()) reply->set_answer(given);
    // The answer's save button takes the main window's save picture.
    if (auto* save = findChild<QPushButton*>(n("m_save"))) widgets::show_list_picture(save, {"MAIN_IMAGELIST", 7});
}

void register_goods_request_screens() {
    screen_registry::add_keyed(n("stock_request_view"), [](QWidget* p, const QVariant& key) {
        // Opened from the personal cartable, the request is the one its item is about; opened
        // elsewhere (a pro-forma), the request asked for, with the cartable's current row,
        // whichever document that row is about.
        std::optional<cartable_link::item> item = cartable_link::take(goods_request_referral().automation);
        const qint64 serial = item ? item->document : key.toLongLong();
        if (!item) item = cartable_link::selected();
        return new stock_request_view(current_session(), serial, std::move(item), p);
    });
    screen_registry::add_keyed(n("stock_request"), [](QWidget* p, const QVariant& serial) {
        return new stock_request_screen(current_session(), serial.toLongLong(), p);
    });
    screen_registry::add_keyed(n("stock_request_ok"), [](QWidget* p, const QVariant& serial) {
        return new stock_request_ok(current_session(), serial.toLongLong(), p);
    });
    screen_registry::add(n("stock_control_request"),
                         [](QWidget* p) { return new goods_request_control_screen(current_session(), p); });
    screen_registry::add(n("kharid_control_request"), [](QWidget* p) {
        return new goods_request_control_screen(current_session(), p, purchase_request_control_side());
    });
}

}  // namespace stock
