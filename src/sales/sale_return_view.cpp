#include "sales/sale_return_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "library/rights_guard.h"
#include "library/session_state.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "documents/cartable_reply_panel.h"
#include "sales/sale_return_side.h"
#include "sales/sale_return_store.h"

namespace sales {

namespace {

// How the cartable and the answer name a sales return.
documents::referred_kind return_referral() {
    documents::referred_kind k{25, QStringLiteral("مرجوع فروش"), QStringLiteral("فاکتور مرجوعي فروش به شماره سريال "),
                               QStringLiteral("مرجوع فروش به شماره سريال ")};
    // Both usage-log rows write the serial straight after their words.
    k.audit_blank_led = false;
    k.viewing_blank_led = false;
    return k;
}

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

sale_return_view::sale_return_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item,
                                   QWidget* parent)
    : sale_return_old(session, serial, review_of_one{}, parent) {
    setObjectName(n("sale_return_view"));
    auto* inner = findChild<QTabWidget*>(n("SSTab2"));
    auto* reply = new documents::cartable_reply_panel(this->session(), return_referral(), std::move(item), inner);
    inner->addTab(reply, QStringLiteral("تاييد سند"));
    connect(reply, &documents::cartable_reply_panel::done, this, &QWidget::close);
    reply->attach_to(shown() ? shown_serial() : 0);
    // The finality button only shows whether the return is final: it stays enabled, does nothing
    // and takes no focus.
    auto* finality = findChild<QPushButton*>(n("final"));
    disconnect(finality, &QPushButton::clicked, nullptr, nullptr);
    finality->setFocusPolicy(Qt::NoFocus);
    QList<QWidget*> kept{reply, findChild<QPushButton*>(n("SSCommand1")), findChild<QPushButton*>(n("SSCommand4")),
                         finality};
    // The voucher and receipt numbers of a final return are written as each box is left, by a
    // user who may change the linked numbers.
    if (this->session().has_right(n("MENU_SALE_ARTABAT_UPDATEABLE")))
        for (const char* link : {"MHASAB", "msanad_stock"}) kept << findChild<QLineEdit*>(n(link));
    // The two marks are stored at once by a user who may change sales documents.
    for (const char* name : {"mpos", "mnasab"}) {
        auto* mark = findChild<QCheckBox*>(n(name));
        // The focus passes the marks by; a click still ticks them.
        mark->setFocusPolicy(Qt::NoFocus);
        connect(mark, &QCheckBox::clicked, this, [this, mark](bool on) { store_marks(mark, on); });
        if (shown() && this->session().has_right(n("MENU_SALE_UPDATEABLE"))) kept << mark;
    }
    // The figures of a line can be typed over and are worked out, with the totals, as on the
    // return screen; the other cells stay as stored, and nothing typed is stored.
    auto* lines = findChild<widgets::data_grid*>(n("SSDBGrid1"));
    use_saved_layout(lines, n("sale_return_view.grd"));
    // The settings decide the switched columns whatever the saved layout shows.
    guarded(objectName(), [this] { apply_column_switches(); });
    for (const QString& c : lines->column_names())
        if (!QStringList{n("quantity"), n("carton"), n("fee"), n("amount"), n("takhfif")}.contains(c))
            lines->set_column_locked(c, true);
    // The line discount stays hidden: the review has no lump-discount panel that fills it.
    lines->set_column_visible(n("takhfif"), false);
    lines->set_allow_add_new(false);
    // Rows of the lines and of the additions are deleted at once, without a question; the
    // additions take typing, and both grids total again when left.
    auto* additions = findChild<widgets::data_grid*>(n("SSDBGrid3"));
    for (widgets::data_grid* g : {lines, additions}) {
        g->set_allow_delete(true);
        g->set_before_delete(nullptr);
    }
    additions->set_allow_add_new(false);
    use_review_mode(kept, {lines, additions});
    // The dates take no focus: Tab passes them by.
    for (const char* date : {"MDATE", "mdate_distribute", "mdate_pool"})
        if (QWidget* w = findChild<QWidget*>(n(date))) w->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : kept)
        if (auto* link = qobject_cast<QLineEdit*>(w)) link->setReadOnly(false);
    // The linked documents' buttons and the answer's send button show their pictures.
    for (const char* linked : {"SSCommand1", "SSCommand4"})
        if (auto* b = findChild<QPushButton*>(n(linked))) widgets::show_list_picture(b, {"ImageList3", 2});
    if (auto* send = findChild<QPushButton*>(n("m_save"))) widgets::show_list_picture(send, {"MAIN_IMAGELIST", 7});
    // The debit and credit sum labels stand by the totals; nothing fills them.
    if (auto* final = findChild<QLabel*>(n("sum_final")); final && final->parentWidget()->layout())
        for (const char* name : {"sum_sum_debit", "sum_sum_credit"}) {
            auto* l = new QLabel(final->parentWidget());
            l->setObjectName(n(name));
            final->parentWidget()->layout()->addWidget(l);
        }
    // The picture tab only shows the return's picture.
    for (const char* b : {"mfind", "mscanner", "picture_save", "picture_delete", "mprint", "mzoom", "mclear"})
        if (QWidget* w = findChild<QPushButton*>(n(b))) w->hide();
    // The review names the return's account by what it is: the buyer's trade debtors.
    findChild<QLabel*>(n("Label40"))->setText(QStringLiteral("بدهكاران تجاري"));
}

void sale_return_view::store_marks(QCheckBox* clicked, bool on) {
    if (!shown()) return;
    const bool written = guarded(clicked->objectName(), [this] {
        write_return_pos_nasab(*session().conn, session().company, rights_guard::of(session()), identity(),
                               findChild<QCheckBox*>(n("mpos"))->isChecked(),
                               findChild<QCheckBox*>(n("mnasab"))->isChecked());
        set_identity(sale_return_store(sale_invoice_context::from(session())).identity(identity().serial));
    });
    if (!written) {
        const QSignalBlocker quiet(clicked);
        clicked->setChecked(!on);
    }
}

}  // namespace sales
