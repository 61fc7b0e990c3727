#include "sales/sale_return_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/text_format.h"
#include "sales/sale_referral_reply.h"
#include "sales/sale_return_side.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_settings.h"

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

// How the cartable and the answer name a sales return.
stock::referred_kind return_referral() {
    return {25, QStringLiteral("مرجوع فروش"), QStringLiteral("فاکتور مرجوعي فروش به شماره سريال "),
            QStringLiteral("مرجوع فروش به شماره سريال ")};
}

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

// An amount as the display pattern gives it; a zero amount shows empty.
QString grouped(qint64 rials, const QString& pattern) {
    return rials == 0 ? QString() : widgets::format_number(QString::number(rials), pattern);
}

}  // namespace

sale_return_view::sale_return_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item,
                                   QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(n("sale_return_view"));
    setWindowTitle(QStringLiteral("مرجوع فاكتور فروش & فروش "));
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    outer->addWidget(tabs);
    auto* page = new QWidget(this);
    tabs->addTab(page, QStringLiteral(" ورود اطلاعات "));
    auto* v = new QVBoxLayout(page);
    auto* head = new QGridLayout;
    int at = 0;
    auto field = [&](const char* name, const QString& caption, const char* label = nullptr) {
        auto* b = text_box(page, name);
        b->setReadOnly(true);
        head->addWidget(caption_label(page, label, caption), at / 3, (at % 3) * 2);
        head->addWidget(b, at / 3, (at % 3) * 2 + 1);
        ++at;
    };
    field("mserial", QStringLiteral("سريال فاكتور"), "Label42");
    field("mfactor", QStringLiteral("شماره فاكتور"), "Label16");
    field("MDATE", QStringLiteral("تاريخ برگشت"), "Label1");
    field("person_list", QStringLiteral("نام خريدار"), "Label2");
    field("stock_list", QStringLiteral("انبار كالا"), "Label3");
    field("center_list", QStringLiteral("مركز فروش"), "Label4");
    field("msanad_stock", QStringLiteral("رسيد انبار"), "Label5");
    field("MHASAB", QStringLiteral("سند حسابداري"));
    // The voucher and receipt numbers are shown locked; leaving a box of a final return writes its
    // number back as shown, by a user who holds the right over the linking fields.
    for (const char* name : {"msanad_stock", "MHASAB"}) {
        auto* b = findChild<QLineEdit*>(n(name));
        filter_number_keys(b);
        connect(b, &QLineEdit::editingFinished, this, [this] { guarded(this, n("MHASAB"), [this] { write_links(); }); });
    }
    field("MIN_OUT", QStringLiteral("ماهيت"), "Label45");
    v->addLayout(head);
    auto* marks = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"old_year", QStringLiteral("مرجوع سالهاي قبل")}, std::pair{"mbatel", QStringLiteral("باطل شده")},
          std::pair{"mrasmi", QStringLiteral("فاکتور رسمي")}}) {
        QCheckBox* c = check_box(page, name, caption);
        c->setEnabled(false);
        marks->addWidget(c);
    }
    for (const auto& [name, caption] : {std::pair{"mpos", QStringLiteral("POS")}, std::pair{"mnasab", QStringLiteral("حد نصاب")}}) {
        QCheckBox* c = check_box(page, name, caption);
        c->setEnabled(session_.has_right(n("MENU_SALE_UPDATEABLE")));
        connect(c, &QCheckBox::clicked, this, [this, c](bool on) {
            const bool written = guarded(this, c->objectName(), [this] {
                write_return_pos_nasab(*session_.conn, session_.company, rights_guard::of(session_), identity_,
                                       findChild<QCheckBox*>(n("mpos"))->isChecked(),
                                       findChild<QCheckBox*>(n("mnasab"))->isChecked());
                identity_ = sale_return_store(sale_invoice_context::from(session_)).identity(identity_.serial);
            });
            if (!written) {
                const QSignalBlocker quiet(c);
                c->setChecked(!on);
            }
        });
        marks->addWidget(c);
    }
    for (const auto& [name, caption, voucher] : {std::tuple{"SSCommand1", QStringLiteral("رسيد انبار"), false},
                                                 std::tuple{"SSCommand4", QStringLiteral("سند حسابداري"), true}}) {
        QPushButton* b = push(page, name, caption);
        const bool is_voucher = voucher;
        connect(b, &QPushButton::clicked, this, [this, b, is_voucher] {
            guarded(this, b->objectName(), [this, is_voucher] { open_linked(is_voucher); });
        });
        marks->addWidget(b);
    }
    marks->addStretch(1);
    v->addLayout(marks);

    lines_ = list(page, "SSDBGrid1",
                  {document_column(n("part"), QStringLiteral("كد كالا"), {}, 90),
                   document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 220),
                   document_column(n("quantity"), QStringLiteral("تعداد"), QStringLiteral("###,###.##"), 80),
                   document_column(n("carton"), QStringLiteral("كارتن"), QStringLiteral("####.#"), 50),
                   document_column(n("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 90),
                   document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 100),
                   document_column(n("takhfif"), QStringLiteral("تخفيف"), QStringLiteral("###,###"), 90),
                   document_column(n("description"), QStringLiteral("توضيحات"), {}, 240)});
    v->addWidget(lines_, 3);
    auto* totals = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"sum_quantity", QString()}, std::pair{"sum_amount", QStringLiteral("جمع مبلغ")},
          std::pair{"sum_takhfif", QStringLiteral("جمع تخفيف")}, std::pair{"sum_sayer", QStringLiteral("جمع عوامل")},
          std::pair{"sum_final", QStringLiteral("جمع نهايي")}}) {
        if (!caption.isEmpty()) totals->addWidget(new QLabel(caption, page));
        totals->addWidget(caption_label(page, name, QString()));
    }
    totals->addStretch(1);
    v->addLayout(totals);

    auto* inner = new QTabWidget(page);
    inner->setObjectName(n("SSTab2"));
    auto* remark = new QWidget(inner);
    auto* rv = new QVBoxLayout(remark);
    auto* attach = text_box(remark, "Mattach");
    attach->setReadOnly(true);
    rv->addWidget(attach);
    rv->addStretch(1);
    inner->addTab(remark, QStringLiteral("ملاحظات"));
    additions_ = list(inner, "SSDBGrid3",
                      {document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###,###"), 110),
                       document_column(n("name"), QStringLiteral("نام "), {}, 240),
                       document_column(n("serial"), QStringLiteral("سريال"), {}, 60)});
    inner->addTab(additions_, QStringLiteral("عوارض"));
    // The supplementary fields, locked, under the company's captions where it names them.
    const sale_setup captions = load_sale_settings(*session_.conn, session_.company).sale;
    auto extra_page = [&](std::initializer_list<std::tuple<const char*, QString, const QString*, const char*>> fields,
                          const QString& title) {
        auto* extra = new QWidget(inner);
        auto* g = new QGridLayout(extra);
        int k = 0;
        for (const auto& [label, design, setting, name] : fields) {
            const QString caption = setting->trimmed().isEmpty() ? design : *setting;
            g->addWidget(caption_label(extra, label, caption), k / 3, (k % 3) * 2);
            auto* b = text_box(extra, name);
            b->setReadOnly(true);
            g->addWidget(b, k / 3, (k % 3) * 2 + 1);
            ++k;
        }
        g->setRowStretch(g->rowCount(), 1);
        inner->addTab(extra, title);
    };
    extra_page({{"mtakmil1", QStringLiteral("شماره بارنامه"), &captions.takmil1, "mnum_barnameh"},
                {"mtakmil2", QStringLiteral("شماره پخش "), &captions.takmil2, "mnum_distribute"},
                {"mtakmil3", QStringLiteral("نام راننده"), &captions.takmil3, "mname_driver"},
                {"mtakmil4", QStringLiteral("شماره گمركي"), &captions.takmil4, "mnum_gomrok"},
                {"mtakmil5", QStringLiteral("تاريخ پخش"), &captions.takmil5, "mdate_distribute"},
                {"mtakmil6", QStringLiteral("شماره خودرو"), &captions.takmil6, "mcar_driver"}},
               QStringLiteral("تكميلي 1"));
    extra_page({{"mtakmil7", QStringLiteral("پيش پرداخت"), &captions.takmil7, "MPISH_PAR"},
                {"mtakmil8", QStringLiteral("تاريخ تسويه"), &captions.takmil8, "mdate_pool"}},
               QStringLiteral("تكميلي 2"));
    // The prepayment reads plain while it has the focus and grouped otherwise; nothing is stored.
    new whole_range_box(findChild<QLineEdit*>(n("MPISH_PAR")), 12, 15);
    history_ = list(inner, "history",
                    {document_column(n("carbar"), QStringLiteral("نام کاربر"), {}, 140),
                     document_column(n("amal"), QStringLiteral("نوع عمل"), {}, 100),
                     document_column(n("zaman"), QStringLiteral("تاريخ / زمان"), {}, 160)});
    inner->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    referrals_ = list(inner, "SSDBGrid_auto",
                      {document_column(n("faras"), QStringLiteral("فرستنده"), {}, 120),
                       document_column(n("date"), QStringLiteral("تاريخ ارسال"), {}, 90),
                       document_column(n("arja"), QStringLiteral("گيرنده"), {}, 120),
                       document_column(n("pasokh"), QStringLiteral("پاسخ گيرنده"), {}, 200),
                       document_column(n("return_date"), QStringLiteral("تاريخ پاسخ"), {}, 90),
                       document_column(n("sound"), QStringLiteral("نام پاسخ دهنده"), {}, 120)});
    inner->addTab(referrals_, QStringLiteral("اتوماسيون"));
    auto* reply = new referral_reply_panel(session_, return_referral(), std::move(item), inner);
    inner->addTab(reply, QStringLiteral("تاييد سند"));
    connect(reply, &referral_reply_panel::done, this, &QWidget::close);
    v->addWidget(inner, 1);
    resize(1100, 700);

    guarded(this, objectName(), [&] {
        sale_return_store store(sale_invoice_context::from(session_));
        if (const auto l = store.load(serial)) {
            show_return(*l);
            sale_return worked = l->ret;
            totals_ = calc_return_totals(worked, store.item_tax());
            auto put = [this](const char* name, const QString& text) {
                if (auto* label = findChild<QLabel*>(n(name))) label->setText(text);
            };
            put("sum_quantity", totals_.sum_quantity.format(1, true));
            put("sum_amount", shown_money(totals_.sum_amount));
            put("sum_takhfif", shown_money(totals_.sum_takhfif));
            put("sum_sayer", shown_money(totals_.sum_sayer));
            put("sum_final", shown_money(totals_.sum_final));
            // The additions as the totals work them out from the lines.
            for (size_t i = 0; i < worked.document.additions.size(); ++i)
                additions_->set_text(int(i), n("amount"), QString::number(worked.document.additions[i].amount.rials()));
            shown_ = true;
        }
    });
    reply->attach_to(shown_ ? serial : 0);
}

void sale_return_view::write_links() {
    if (!shown_ || !final_) return;
    auto number = [this](const char* name) {
        return findChild<QLineEdit*>(n(name))->text().remove(QLatin1Char(',')).trimmed().toLongLong();
    };
    write_return_links(*session_.conn, session_.company, rights_guard::of(session_), identity_, number("MHASAB"),
                       number("msanad_stock"));
    identity_ = sale_return_store(sale_invoice_context::from(session_)).identity(identity_.serial);
}

void sale_return_view::open_linked(bool voucher) {
    const qint64 number =
        findChild<QLineEdit*>(n(voucher ? "MHASAB" : "msanad_stock"))->text().remove(QLatin1Char(',')).trimmed().toLongLong();
    if (number != 0 && !return_linked_document_exists(*session_.conn, session_.company, voucher, number))
        throw refusal(QStringLiteral(" اين شماره سند وجود ندارد "));
    if (!session_.has_right(n("MENU_AMKAN_ROYAT")))
        throw refusal(QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    if (number == 0) return;
    if (voucher) {
        open_named_screen_on(this, n("hasab_sanad_view"), QStringLiteral("سند حسابداري"), number);
    } else {
        open_named_screen_on(this, n("stock_resid_view"), QStringLiteral("رسيد انبار"), number);
    }
}

void sale_return_view::show_return(const loaded_return& l) {
    const sale_invoice& d = l.ret.document;
    auto put = [this](const char* name, const QString& text) { findChild<QLineEdit*>(n(name))->setText(text); };
    put("mserial", QString::number(d.serial));
    put("mfactor", d.factor.trimmed());
    put("MDATE", d.date);
    put("person_list", d.person_name);
    put("stock_list", d.stock_name);
    put("center_list", d.center_name);
    put("msanad_stock", d.sanad_stock == 0 ? QString() : QString::number(d.sanad_stock));
    put("MHASAB", d.hasab == 0 ? QString() : QString::number(d.hasab));
    put("MIN_OUT", d.in_out.trimmed());
    put("mnum_barnameh", d.num_barnameh.trimmed());
    put("mnum_distribute", d.num_distribute.trimmed());
    put("mname_driver", d.name_driver.trimmed());
    put("mnum_gomrok", d.num_gomrok.trimmed());
    put("mdate_distribute", d.date_distribute);
    put("mcar_driver", d.car_driver.trimmed());
    put("MPISH_PAR", grouped(d.pish_par.rials(), QStringLiteral("###,###,###,###")));
    put("mdate_pool", d.date_pool);
    put("Mattach", d.attach.trimmed());
    findChild<QCheckBox*>(n("old_year"))->setChecked(l.ret.old_year);
    findChild<QCheckBox*>(n("mbatel"))->setChecked(d.batel);
    findChild<QCheckBox*>(n("mrasmi"))->setChecked(d.rasmi);
    findChild<QCheckBox*>(n("mpos"))->setChecked(d.pos != 0);
    findChild<QCheckBox*>(n("mnasab"))->setChecked(d.nasab != 0);
    identity_ = l.identity;
    final_ = d.final == 1;
    for (const sale_invoice_line& x : d.lines)
        lines_->add_row({x.part.trimmed(), x.part_name.trimmed(), plain(x.quantity), plain(x.carton), plain(x.fee),
                         x.amount.rials() == 0 ? QString() : QString::number(x.amount.rials()),
                         x.takhfif.rials() == 0 ? QString() : QString::number(x.takhfif.rials()),
                         x.description.trimmed()});
    for (const sale_invoice_addition& a : d.additions)
        additions_->add_row({QString::number(a.amount.rials()), a.name, a.serial});
    for (const invoice_history_row& h : l.history) history_->add_row({h.carbar, h.amal, h.zaman});
    for (const invoice_referral& r : l.referrals)
        referrals_->add_row({r.faras, r.date, r.arja, r.pasokh, r.return_date, r.sound});
}

}  // namespace sales
