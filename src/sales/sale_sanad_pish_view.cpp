#include "sales/sale_sanad_pish_view.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "library/screen_registry.h"
#include "library/session_state.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "documents/cartable_reply_panel.h"
#include "sales/sale_settings.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// How the cartable and the answer name a pro-forma.
documents::referred_kind proforma_referral() {
    // Both usage-log rows write the serial straight after the words, which end in a blank.
    return {27, u"پيش فاکتور"_s, u"پيش فاکتور فروش به شماره سريال "_s, u"پيش فاکتور فروش به شماره سريال "_s, {},
            u" "_s, false, false};
}

}  // namespace

sale_sanad_pish_view::sale_sanad_pish_view(session_state& session, qint64 serial,
                                           std::optional<cartable_link::item> item, QWidget* parent)
    : sale_sanad_pish(session, serial, review_of_one{}, parent) {
    setObjectName(u"sale_sanad_pish_view"_s);
    setWindowTitle(u"پيش فاكتور فروش & فروش "_s);
    document_tabs()->setTabText(1, u" تصوير پيش فاکتور"_s);
    auto* inner = findChild<QTabWidget*>(u"SSTab2"_s);
    reply_ = new documents::cartable_reply_panel(this->session(), proforma_referral(), std::move(item), inner);
    inner->addTab(reply_, u"تاييد سند"_s);
    connect(reply_, &documents::cartable_reply_panel::done, this, &QWidget::close);
    reply_->attach_to(shown() ? shown_serial() : 0);

    // The lines and additions take whatever is typed, unchecked and without lists; rows can be
    // added and deleted at once. Nothing of it is stored.
    widgets::data_grid* lines = lines_grid();
    widgets::data_grid* additions = additions_grid();
    for (widgets::data_grid* g : {lines, additions}) {
        for (const QString& c : g->column_names()) {
            g->attach_drop_down(c, nullptr);
            g->set_column_locked(c, false);
        }
        g->set_allow_add_new(true);
        g->set_allow_delete(true);
    }
    guarded(objectName(), [&] {
        const sale_settings s = load_sale_settings(*this->session().conn, this->session().company);
        lines->set_column_locked(u"fee"_s, s.sale.fee_edit_pish == 1);
        lines->set_column_locked(u"takhfif_s"_s, s.sale.takhfif_edit_pish == 1);
    });
    // The entry grid's attribute, production and batch columns are not the review's.
    for (const QString& c : {u"dish"_s, u"dish_serial"_s, u"tolid_date"_s, u"lot_number"_s})
        lines->set_column_visible(c, false);
    // The finalising button only shows whether the pro-forma is final: it stays enabled, does
    // nothing and takes no focus; nor do the date boxes.
    auto* finality = findChild<QPushButton*>(u"final"_s);
    disconnect(finality, &QPushButton::clicked, nullptr, nullptr);
    widgets::show_picture(finality, shown() && loaded().proforma.document.final != 0
                                        ? widgets::picture::final_document
                                        : widgets::picture::open_document);
    for (QWidget* w : {static_cast<QWidget*>(finality), findChild<QWidget*>(u"MDATE"_s),
                       findChild<QWidget*>(u"mhaml_pish"_s)})
        if (w) w->setFocusPolicy(Qt::NoFocus);
    QList<QWidget*> kept{reply_, finality};
    for (const char* open : {"SSCommand19", "SSCommand20", "SSCommand21", "picture_next", "picture_pre"})
        kept << findChild<QPushButton*>(QString::fromLatin1(open));
    // The credit period, the base price and the remark take typing, never stored.
    for (const char* typed : {"matabar_pish", "mmoney_pish", "Mattach"})
        kept << findChild<QLineEdit*>(QString::fromLatin1(typed));
    use_review_mode(kept, {lines, additions});
    if (!shown()) {
        findChild<QLineEdit*>(u"mserial"_s)->setText(u"0"_s);
        // The empty review also disables the finalising button, the date and the serial.
        for (const char* off :
             {"mno_pish", "mdate_pish", "mplace_pish", "matabar_pish", "mmoney_pish", "final", "MDATE", "mserial"})
            if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(off))) w->setEnabled(false);
    }
}

void register_proforma_review_screen() {
    screen_registry::add_keyed(u"sale_sanad_pish_view"_s, [](QWidget* p, const QVariant& key) {
        // Opened from the personal cartable, the pro-forma is the one its row refers;
        // opened elsewhere while the cartable stands on a row about it, that row.
        auto item = cartable_link::referral_for(27, key.toLongLong());
        const qint64 serial = item ? item->document : key.toLongLong();
        return new sale_sanad_pish_view(current_session(), serial, std::move(item), p);
    });
}

}  // namespace sales
