#include "sales/sale_request_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "platform/widgets/data_grid.h"
#include "documents/cartable_reply_panel.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// How the cartable and the answer name a customer request.
documents::referred_kind request_referral() {
    documents::referred_kind k{request_automation_kind, u"درخواست خريد مشتري"_s,
                               u"درخواست خريد مشتري به شماره سريال "_s, u"درخواست خريد مشتري به شماره سريال "_s};
    // Both usage-log rows write the serial straight after their words.
    k.audit_blank_led = false;
    k.viewing_blank_led = false;
    return k;
}

}  // namespace

sale_request_view::sale_request_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item,
                                     QWidget* parent)
    : sale_request_screen(session, serial, review_of_one{}, parent) {
    setObjectName(u"sale_request_view"_s);
    setWindowTitle(u"درخواست خريد مشتري & فروش "_s);
    // One request is reviewed: no search, no list.
    QTabWidget* tabs = document_tabs();
    for (int index : {2, 1}) tabs->removeTab(index);
    auto* inner = findChild<QTabWidget*>(u"SSTab2"_s);
    // The request's own fields alone: no warehouse or sale centre, no tools tab, no picture
    // buttons beside the viewer.
    for (const char* list : {"stock_list", "center_list"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(list))) w->hide();
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == u"انبار كالا"_s || l->text() == u"مركز فروش"_s) l->hide();
    for (int i = inner->count() - 1; i >= 0; --i)
        if (inner->tabText(i) == u"ابزار"_s) inner->removeTab(i);
    for (const char* b : {"mfind", "mscanner", "mclear", "mzoom", "mprint", "picture_save", "picture_delete"})
        if (QWidget* w = findChild<QPushButton*>(QLatin1String(b))) w->hide();
    reply_ = new documents::cartable_reply_panel(this->session(), request_referral(), std::move(item), inner);
    reply_->show_caption(u"پاسخ گيرنده"_s);
    inner->addTab(reply_, u"تاييد سند"_s);
    connect(reply_, &documents::cartable_reply_panel::done, this, &QWidget::close);
    reply_->attach_to(shown() ? shown_serial() : 0);
    // The figures of a line can be typed over and are worked out, with the totals, as on the
    // request screen; the other cells stay as stored, and nothing typed is stored.
    auto* lines = findChild<widgets::data_grid*>(u"SSDBGrid1"_s);
    for (const QString& c : lines->column_names())
        if (!QStringList{u"quantity"_s, u"carton"_s, u"fee"_s, u"amount"_s, u"takhfif_s"_s, u"takhfif"_s}.contains(c))
            lines->set_column_locked(c, true);
    lines->set_allow_add_new(false);
    // A chosen line goes at the Delete key without a question: nothing of the grid is stored.
    lines->set_allow_delete(true);
    set_activation_row_grids({u"history"_s, u"SSDBGrid_auto"_s});
    // The reply and the button that opens the request's pro-forma are the reviewer's; the remark
    // takes a note of the reviewer's own, which is never stored.
    auto* remark = findChild<QLineEdit*>(u"Mattach"_s);
    remark->setMaxLength(500);
    use_review_mode({reply_, findChild<QPushButton*>(u"SSCommand20"_s), remark}, {lines});
}

}  // namespace sales
