#include "purchase/kharid_sanad_view.h"

#include <QCheckBox>

#include "library/screen_registry.h"
#include "library/session_state.h"
#include "documents/cartable_reply_panel.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// How the cartable and the answer name the document. The usage-log rows write the serial straight
// after those words.
documents::referred_kind referral_of(bool returns) {
    documents::referred_kind k =
        returns ? documents::referred_kind{kharid_return_automation_kind, QStringLiteral("مرجوع خريد"),
                                           QStringLiteral("فاکتور مرجوعي خريد به شماره سريال ")}
                : documents::referred_kind{kharid_automation_kind, QStringLiteral("فاکتور خريد"),
                                           QStringLiteral("فاکتور خريد به شماره سريال ")};
    k.audit_blank_led = false;
    k.viewing_blank_led = false;
    return k;
}

// The reply panel of a review, tied to the document it shows; the review closes once it is done.
documents::cartable_reply_panel* reply_panel(QWidget* review, session_state& session, bool returns,
                                         std::optional<cartable_link::item> item) {
    auto* reply = new documents::cartable_reply_panel(session, referral_of(returns), std::move(item), review);
    QObject::connect(reply, &documents::cartable_reply_panel::done, review, &QWidget::close);
    return reply;
}

}  // namespace

kharid_sanad_view::kharid_sanad_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item,
                                     QWidget* parent)
    : kharid_sanad(session,
                   shape{n("kharid_sanad_view"), QStringLiteral("فاكتور خريد & خريد "),
                         {QStringLiteral("تصوير فاكتور خريد"), QStringLiteral("تصوير درخواستها "),
                          QStringLiteral("تصوير پيش فاكتورها ")},
                         false, false, true},
                   parent) {
    // The additions grid's rows take the activation height as well.
    set_activation_row_grids({QStringLiteral("history"), QStringLiteral("SSDBGrid_auto"), QStringLiteral("SSDBGrid3")});
    // The approval marks stand on a pink and a green background.
    findChild<QCheckBox*>(n("mcontrol_red"))->setStyleSheet(QStringLiteral("background-color: #f5c8c8"));
    findChild<QCheckBox*>(n("mcontrol_green"))->setStyleSheet(QStringLiteral("background-color: #c8f0c8"));
    auto* reply = reply_panel(this, session, false, std::move(item));
    open_review(serial, reply);
    reply->attach_to(shown() ? shown_serial() : 0);
}

kharid_return_view::kharid_return_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item,
                                       QWidget* parent)
    : kharid_return_old(session, review_of_one{}, parent) {
    // A return carries no approval marks.
    for (const char* mark : {"mcontrol_red", "mcontrol_green"}) delete findChild<QCheckBox*>(n(mark));
    // The review shows the invoice's layout, the quorum mark with it (the entry screen offers none).
    if (auto* quorum = findChild<QCheckBox*>(n("mnasab"))) quorum->show();
    auto* reply = reply_panel(this, session, true, std::move(item));
    open_review(serial, reply);
    reply->attach_to(shown() ? shown_serial() : 0);
}

void register_kharid_review_screens() {
    screen_registry::add_keyed(n("kharid_sanad_view"), [](QWidget* p, const QVariant& key) -> QWidget* {
        // Opened from the personal cartable, the invoice is the one its row refers; opened
        // elsewhere while the cartable stands on a row about it, that row.
        auto item = cartable_link::referral_for(kharid_automation_kind, key.toLongLong());
        const qint64 serial = item ? item->document : key.toLongLong();
        return new kharid_sanad_view(current_session(), serial, std::move(item), p);
    });
    screen_registry::add_keyed(n("kharid_return_view"), [](QWidget* p, const QVariant& key) -> QWidget* {
        auto item = cartable_link::take(kharid_return_automation_kind);
        const qint64 serial = item ? item->document : key.toLongLong();
        return new kharid_return_view(current_session(), serial, std::move(item), p);
    });
}

}  // namespace purchase
