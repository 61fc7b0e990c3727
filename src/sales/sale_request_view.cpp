#include "sales/sale_request_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/show_form.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/picture_panel.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_referral_reply.h"
#include "sales/sale_sanad_pish.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_settings.h"

using namespace Qt::StringLiterals;

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

using documents::document_column;

QString n(const char* s) {
    return QString::fromLatin1(s);
}
QString shown_money(core::money m) {
    return m.rials() == 0 ? QString() : m.format(true);
}
QString plain(core::quantity q) {
    return q.units() == 0 ? QString() : q.format(-1, false);
}

widgets::data_grid* list(QWidget* parent, const char* name, std::vector<widgets::grid_column> columns) {
    auto* g = new widgets::data_grid(parent);
    g->setObjectName(n(name));
    g->set_columns(std::move(columns));
    g->set_read_only(true);
    return g;
}

// How the cartable and the answer name a customer request.
stock::referred_kind request_referral() {
    return {request_automation_kind, u"درخواست خريد مشتري"_s, u"درخواست خريد مشتري به شماره سريال "_s,
            u"درخواست خريد مشتري به شماره سريال "_s};
}

}  // namespace

sale_request_view::sale_request_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item,
                                     QWidget* parent)
    : QWidget(parent), session_(session), serial_(serial) {
    setObjectName(n("sale_request_view"));
    setWindowTitle(u"درخواست خريد مشتري & فروش "_s);
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    outer->addWidget(tabs);
    auto* page = new QWidget(this);
    tabs->addTab(page, u"ورود اطلاعات"_s);
    auto* v = new QVBoxLayout(page);
    auto* head = new QGridLayout;
    int at = 0;
    auto field = [&](const char* name, const QString& caption) {
        auto* b = text_box(page, name);
        b->setReadOnly(true);
        head->addWidget(new QLabel(caption, page), at / 3, (at % 3) * 2);
        head->addWidget(b, at / 3, (at % 3) * 2 + 1);
        ++at;
    };
    field("mserial", u"سريال"_s);
    field("MDATE", u"تاريخ"_s);
    field("mfactor", u"پيش فاکتور"_s);
    field("Mperson", u"نام خريدار"_s);
    field("mperson_sale", u"نماينده فروش"_s);
    v->addLayout(head);
    for (const char* hidden : {"mperson_code", "mno_person", "mperson_sale_code", "mno_person_sale"})
        text_box(page, hidden, 0, true);
    auto* marks = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"mtayid", u"تاييد شده"_s}, std::pair{"mbatel", u"باطل شده"_s},
                                        std::pair{"mcontrol_red", u"كنترل شد"_s},
                                        std::pair{"mcontrol_green", u"كنترل شد"_s}}) {
        QCheckBox* c = check_box(page, name, caption);
        c->setEnabled(false);
        marks->addWidget(c);
    }
    auto* proforma = push(page, "SSCommand20", u"پيش فاکتور"_s);
    connect(proforma, &QPushButton::clicked, this, [this] { guarded(this, n("SSCommand20"), [this] { open_proforma(); }); });
    marks->addWidget(proforma);
    auto* final = push(page, "final", u"قطعي نمودن"_s);
    final->setCheckable(true);
    final->setEnabled(false);
    marks->addWidget(final);
    marks->addStretch(1);
    v->addLayout(marks);

    lines_ = list(page, "SSDBGrid1",
                  {document_column(n("part"), u"كد كالا"_s, {}, 90),
                   document_column(n("part_name"), u"نام كالا"_s, {}, 220),
                   document_column(n("quantity"), u"تعداد"_s, u"###,###.##"_s, 80),
                   document_column(n("carton"), u"کارتن"_s, {}, 50),
                   document_column(n("fee"), u"في"_s, u"###,###.##"_s, 90),
                   document_column(n("amount"), u"مبلغ"_s, u"###,###"_s, 100),
                   document_column(n("takhfif_s"), u"تخفيف شرکتي"_s, u"###,###"_s, 90),
                   document_column(n("takhfif"), u"تخفيف"_s, u"###,###"_s, 90),
                   document_column(n("center"), u"مرکز"_s, {}, 50),
                   document_column(n("projeh"), u"پروژه"_s, {}, 50),
                   document_column(n("gharar"), u"قرارداد"_s, {}, 80),
                   document_column(n("description"), u"توضيحات"_s, {}, 200)});
    v->addWidget(lines_, 3);
    auto* totals = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"sum_quantity", QString()}, std::pair{"sum_amount", u"جمع مبلغ"_s},
          std::pair{"sum_takhfif_s", u"تخفيف شرکتي"_s}, std::pair{"sum_takhfif", u"تخفيف"_s},
          std::pair{"sum_final", u"جمع نهايي"_s}}) {
        if (!caption.isEmpty()) totals->addWidget(new QLabel(caption, page));
        totals->addWidget(caption_label(page, name, QString()));
    }
    totals->addStretch(1);
    v->addLayout(totals);

    auto* inner = new QTabWidget(page);
    inner->setObjectName(n("SSTab2"));
    auto* remark = new QWidget(inner);
    auto* rv = new QVBoxLayout(remark);
    rv->addWidget(text_box(remark, "Mattach", 500));
    rv->addStretch(1);
    inner->addTab(remark, u"توضيحات"_s);
    auto* terms = new QWidget(inner);
    auto* tl = new QGridLayout(terms);
    int r = 0;
    for (const auto& [name, caption] : {std::pair{"mtasvihe1", u"نحوه پرداخت"_s}, std::pair{"mtasvihe2", u"زمان تحويل"_s},
                                        std::pair{"mtasvihe3", u"محل تحويل"_s}}) {
        auto* b = text_box(terms, name);
        b->setReadOnly(true);
        tl->addWidget(new QLabel(caption, terms), r, 0);
        tl->addWidget(b, r++, 1);
    }
    inner->addTab(terms, u"اطلاعات تکميلي"_s);
    history_ = list(inner, "history",
                    {document_column(n("carbar"), u"نام کاربر"_s, {}, 140),
                     document_column(n("amal"), u"نوع عمل"_s, {}, 100),
                     document_column(n("zaman"), u"تاريخ / زمان"_s, {}, 160)});
    inner->addTab(history_, u"اطلاعات ثبت"_s);
    referrals_ = list(inner, "SSDBGrid_auto",
                      {document_column(n("faras"), u"فرستنده"_s, {}, 120),
                       document_column(n("date"), u"تاريخ ارسال"_s, {}, 120),
                       document_column(n("arja"), u"گيرنده"_s, {}, 120),
                       document_column(n("pasokh"), u"پاسخ گيرنده"_s, {}, 200),
                       document_column(n("return_date"), u"تاريخ پاسخ"_s, {}, 120),
                       document_column(n("sound"), u"نام پاسخ دهنده"_s, {}, 120),
                       document_column(n("ok"), u"تاييد"_s, {}, 50),
                       document_column(n("not_ok"), u"عدم تاييد"_s, {}, 60)});
    inner->addTab(referrals_, u"اتوماسيون"_s);
    reply_ = new referral_reply_panel(session_, request_referral(), std::move(item), inner);
    inner->addTab(reply_, u"تاييد سند"_s);
    connect(reply_, &referral_reply_panel::done, this, &QWidget::close);
    v->addWidget(inner, 1);

    auto* picture_page = new QWidget(this);
    auto* pv = new QVBoxLayout(picture_page);
    auto* view = new widgets::picture_panel(picture_page);
    view->setObjectName(n("ImgEdit1"));
    pv->addWidget(view, 1);
    tabs->addTab(picture_page, u" تصوير "_s);
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, picture_page, view](int index) {
        if (tabs->widget(index) != picture_page || !shown_ || picture_serial_ == serial_) return;
        guarded(this, n("ImgEdit1"), [&] {
            const auto bytes = sale_request_store(sale_invoice_context::from(session_)).picture(serial_);
            picture_serial_ = serial_;
            view->clear();
            if (bytes) {
                view->set_fit(true);
                view->set_bytes(*bytes);
            }
        });
    });
    resize(1100, 700);

    guarded(this, objectName(), [&] {
        const sale_settings s = load_sale_settings(*session_.conn, session_.company);
        findChild<QCheckBox*>(n("mcontrol_red"))->setText(s.sale.title_red);
        findChild<QCheckBox*>(n("mcontrol_green"))->setText(s.sale.title_green);
        lines_->set_column_visible(n("gharar"), s.sale.gharar != 0);
        lines_->set_column_visible(n("center"), s.sale.center != 0);
        lines_->set_column_visible(n("projeh"), s.sale.projeh != 0);
        sale_request_store store(sale_invoice_context::from(session_));
        if (const auto l = store.load(serial)) {
            show_request(*l);
            shown_ = true;
        }
    });
    reply_->attach_to(shown_ ? serial_ : 0);
}

void sale_request_view::show_request(const loaded_request& l) {
    const sale_request& d = l.request;
    auto put = [this](const char* name, const QString& text) { findChild<QLineEdit*>(n(name))->setText(text); };
    put("mserial", QString::number(d.serial));
    put("MDATE", d.date);
    put("mfactor", QString::number(d.factor));
    put("Mperson", d.person_name);
    put("mperson_code", d.person);
    put("mno_person", QString::number(d.no_person));
    put("mperson_sale", d.person_sale_name);
    put("mperson_sale_code", d.person_sale_name.isEmpty() ? QString() : d.person_sale);
    put("Mattach", d.attach);
    put("mtasvihe1", d.tasvihe1);
    put("mtasvihe2", d.tasvihe2);
    put("mtasvihe3", d.tasvihe3);
    auto mark = [this](const char* name, bool on) { findChild<QCheckBox*>(n(name))->setChecked(on); };
    mark("mtayid", d.tayid);
    mark("mbatel", d.batel);
    mark("mcontrol_red", d.control_red);
    mark("mcontrol_green", d.control_green);
    findChild<QPushButton*>(n("final"))->setChecked(d.final != 0);
    for (const sale_request_line& x : d.lines)
        lines_->add_row({x.part, x.part_name, plain(x.quantity), x.carton == 0 ? QString() : QString::number(x.carton),
                         plain(x.fee), x.amount.is_zero() ? QString() : QString::number(x.amount.rials()),
                         x.takhfif_s.is_zero() ? QString() : QString::number(x.takhfif_s.rials()),
                         x.takhfif.is_zero() ? QString() : QString::number(x.takhfif.rials()), x.center, x.projeh,
                         x.gharar, x.description});
    for (const invoice_history_row& h : l.history) history_->add_row({h.carbar, h.amal, h.zaman});
    for (const invoice_referral& r : l.referrals)
        referrals_->add_row({r.faras, r.date, r.arja, r.pasokh, r.return_date, r.sound, r.ok ? u"*"_s : QString(),
                             r.not_ok ? u"*"_s : QString()});
    totals_ = calc_request_totals(d);
    auto total = [this](const char* name, const QString& text) {
        if (auto* label = findChild<QLabel*>(n(name))) label->setText(text);
    };
    total("sum_quantity", totals_.sum_quantity.format(2, true));
    total("sum_amount", shown_money(totals_.sum_amount));
    total("sum_takhfif_s", shown_money(totals_.sum_takhfif_s));
    total("sum_takhfif", shown_money(totals_.sum_takhfif));
    total("sum_final", shown_money(totals_.sum_final));
    if (auto* label = findChild<QLabel*>(n("sum_final")))
        label->setStyleSheet(totals_.sum_final < core::money() ? u"color: red;"_s : u"color: blue;"_s);
}

void sale_request_view::open_proforma() {
    const qint64 number = findChild<QLineEdit*>(n("mfactor"))->text().remove(u',').trimmed().toLongLong();
    if (number != 0 && !sale_proforma_store(sale_invoice_context::from(session_)).load(number))
        throw refusal(u" اين شماره سند وجود ندارد "_s);
    if (!session_.has_right(n("MENU_AMKAN_ROYAT")))
        throw refusal(u" رويت سند امكان پذير نيست "_s + u"\r\r"_s + u"براي انجام اين عمل دسترسي لازم را نداريد"_s);
    if (number == 0) return;
    open_named_screen_on(this, n("sale_sanad_pish_view"), u"پيش فاکتور"_s, number);
}

}  // namespace sales
