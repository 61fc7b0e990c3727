#include "sales/sale_sanad_pish_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/show_form.h"
#include "library/input_checks.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/picture_panel.h"
#include "sales/sale_proforma_checks.h"
#include "sales/sale_proforma_grids.h"
#include "sales/sale_proforma_pictures.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_referral_reply.h"
#include "sales/sale_request.h"
#include "sales/sale_request_store.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_pish.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_settings.h"
#include "stock/warehouse_referral_reply.h"

using namespace Qt::StringLiterals;

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

// The label beside box `name`; the term and agent labels carry the names the company's captions
// are put on.
QLabel* caption_of(QWidget* parent, const char* name, const QString& text) {
    static const QHash<QString, QString> labels = {{QStringLiteral("mno_pish"), QStringLiteral("mtakmil1")},
                                                   {QStringLiteral("mdate_pish"), QStringLiteral("mtakmil2")},
                                                   {QStringLiteral("mplace_pish"), QStringLiteral("mtakmil3")},
                                                   {QStringLiteral("matabar_pish"), QStringLiteral("mtakmil4")},
                                                   {QStringLiteral("mhaml_pish"), QStringLiteral("mtakmil5")},
                                                   {QStringLiteral("mmoney_pish"), QStringLiteral("mtakmil6")},
                                                   {QStringLiteral("person_sale_list"), QStringLiteral("mtakmil7")},
                                                   {QStringLiteral("person_sale_list2"), QStringLiteral("mtakmil8")},
                                                   {QStringLiteral("person_sale_list3"), QStringLiteral("mtakmil9")},
                                                   {QStringLiteral("person_sale_list4"), QStringLiteral("mtakmil10")}};
    auto* l = new QLabel(text, parent);
    l->setObjectName(labels.value(QString::fromLatin1(name)));
    return l;
}

using documents::document_column;

QString n(const char* s) {
    return QString::fromLatin1(s);
}

widgets::data_grid* list(QWidget* parent, const char* name, std::vector<widgets::grid_column> columns) {
    auto* g = new widgets::data_grid(parent);
    g->setObjectName(n(name));
    g->set_columns(std::move(columns));
    g->set_read_only(true);
    return g;
}

// How the cartable and the answer name a pro-forma.
stock::referred_kind proforma_referral() {
    return {27, u"پيش فاکتور"_s, u"پيش فاکتور فروش به شماره سريال "_s, u"پيش فاکتور فروش به شماره سريال "_s, {},
            u" "_s};
}

const QString no_right = u"براي انجام اين عمل دسترسي لازم را نداريد"_s;

}  // namespace

sale_sanad_pish_view::sale_sanad_pish_view(session_state& session, qint64 serial,
                                           std::optional<cartable_link::item> item, QWidget* parent)
    : QWidget(parent), session_(session), item_(std::move(item)), serial_(serial) {
    setObjectName(n("sale_sanad_pish_view"));
    setWindowTitle(u"پيش فاكتور فروش & فروش "_s);
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(n("SSTab1"));
    outer->addWidget(tabs_);
    auto* page = new QWidget(this);
    tabs_->addTab(page, u"ورود اطلاعات"_s);
    auto* v = new QVBoxLayout(page);
    v->addWidget(build_header(page));

    lines_ = new widgets::data_grid(page);
    lines_->setObjectName(n("SSDBGrid1"));
    lines_->set_columns(proforma_review_line_columns());
    lines_->set_enter_as_tab(true);
    lines_->set_allow_delete(true);
    lines_->set_allow_add_new(true);
    filter_line_keys(lines_);
    // What is typed is worked out as on the entry screen and never stored.
    connect(lines_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& column) {
        guarded(this, n("SSDBGrid1"), [&] {
            auto header = [this] {
                return proforma_header_keys{findChild<QLineEdit*>(n("mperson_code_sale"))->text(),
                                            findChild<QLineEdit*>(n("mperson_code"))->text(),
                                            findChild<QLineEdit*>(n("MDATE"))->text()};
            };
            recalc_proforma_line(lines_, row, column, proforma_line_context(session_, header, fee_locked_));
        });
    });
    connect(lines_, &widgets::data_grid::left, this, [this] { guarded(this, n("SSDBGrid1"), [this] { rework_totals(); }); });
    v->addWidget(lines_, 3);

    auto* totals = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"sum_quantity", QString()}, std::pair{"sum_amount", u"جمع مبلغ"_s},
          std::pair{"sum_takhfif_s", u"تخفيف شرکتي"_s}, std::pair{"sum_takhfif", u"تخفيف"_s},
          std::pair{"sum_sayer", u"جمع عوارض"_s}, std::pair{"sum_final", u"جمع نهايي"_s}}) {
        if (!caption.isEmpty()) totals->addWidget(new QLabel(caption, page));
        totals->addWidget(caption_label(page, name, QString()));
    }
    totals->addStretch(1);
    v->addLayout(totals);
    v->addWidget(build_inner_tabs(page), 2);

    tabs_->addTab(build_picture_tab("ImgEdit1", false), u" تصوير پيش فاکتور"_s);
    tabs_->addTab(build_picture_tab("ImgEdit2", true), u"تصوير درخواست "_s);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { tab_chosen(index); });
    resize(1200, 760);

    guarded(this, objectName(), [&] {
        const sale_settings s = load_sale_settings(*session_.conn, session_.company);
        rounding_ = s.sale.rounding;
        fee_locked_ = s.sale.fee_edit_pish == 1;
        apply_proforma_line_settings(lines_, s, false);
        apply_proforma_captions(this, s.sale);
        findChild<QCheckBox*>(n("mcontrol_red"))->setText(s.sale.title_red);
        findChild<QCheckBox*>(n("mcontrol_green"))->setText(s.sale.title_green);
        show_proforma();
    });
    reply_->attach_to(shown_ ? serial_ : 0);
}

QWidget* sale_sanad_pish_view::build_header(QWidget* page) {
    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    int at = 0;
    auto field = [&](const char* name, const QString& caption, bool typed = false) {
        auto* b = text_box(panel, name);
        b->setReadOnly(!typed);
        g->addWidget(caption_of(panel, name, caption), at / 4, (at % 4) * 2);
        g->addWidget(b, at / 4, (at % 4) * 2 + 1);
        ++at;
        return b;
    };
    field("mserial", u"سريال"_s);
    field("MDATE", u"تاريخ"_s);
    field("person_list", u"نام خريدار"_s);
    field("person_sale_list", u"نماينده فروش"_s);
    field("stock_list", u"انبار كالا"_s);
    field("center_list", u"مركز فروش"_s);
    for (const char* hidden : {"Mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_code_sale",
                               "mno_person_sale", "mstock", "mstock_code", "mcenter", "mcenter_code"})
        text_box(panel, hidden, 0, true)->setReadOnly(true);

    // The linked documents, each number beside the button that opens it.
    auto* links = new QHBoxLayout;
    const std::tuple<const char*, const char*, QString> linked[] = {
        {"mrequest", "SSCommand19", u"درخواست خريد"_s},
        {"mrequest_stock", "SSCommand21", u"درخواست کالا"_s},
        {"MFACTOR", "SSCommand20", u"فاكتور فروش"_s}};
    for (const auto& [box_name, button_name, caption] : linked) {
        auto* b = text_box(panel, box_name, 10);
        b->setReadOnly(true);
        b->setMaximumWidth(110);
        QPushButton* open = push(panel, button_name, caption);
        links->addWidget(open);
        links->addWidget(b);
    }
    connect(findChild<QPushButton*>(n("SSCommand19")), &QPushButton::clicked, this,
            [this] { guarded(this, n("SSCommand19"), [this] { open_request(); }); });
    connect(findChild<QPushButton*>(n("SSCommand21")), &QPushButton::clicked, this,
            [this] { guarded(this, n("SSCommand21"), [this] { open_goods_request(); }); });
    connect(findChild<QPushButton*>(n("SSCommand20")), &QPushButton::clicked, this,
            [this] { guarded(this, n("SSCommand20"), [this] { open_invoice(); }); });
    links->addStretch(1);
    g->addLayout(links, 2, 0, 1, 8);

    auto* marks = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"mbatel", u"باطل شده"_s}, std::pair{"mtayid", u"تاييد اعتبار شده"_s},
          std::pair{"mcontrol_red", u"كنترل شد"_s}, std::pair{"mcontrol_green", u"كنترل شد"_s}}) {
        QCheckBox* c = check_box(panel, name, caption);
        c->setEnabled(false);
        marks->addWidget(c);
    }
    auto* final = push(panel, "final", u"قطعي نمودن"_s);
    final->setCheckable(true);
    final->setEnabled(false);
    marks->addWidget(final);
    marks->addStretch(1);
    g->addLayout(marks, 3, 0, 1, 8);
    return panel;
}

QWidget* sale_sanad_pish_view::build_inner_tabs(QWidget* page) {
    auto* inner = new QTabWidget(page);
    inner->setObjectName(n("SSTab2"));
    auto* remark = new QWidget(inner);
    auto* rv = new QVBoxLayout(remark);
    rv->addWidget(text_box(remark, "Mattach", 500));
    rv->addStretch(1);
    inner->addTab(remark, u"ملاحظات"_s);

    additions_ = new widgets::data_grid(inner);
    additions_->setObjectName(n("SSDBGrid3"));
    additions_->set_columns(proforma_addition_columns());
    additions_->set_enter_as_tab(true);
    additions_->set_allow_delete(true);
    connect(additions_, &widgets::data_grid::left, this,
            [this] { guarded(this, n("SSDBGrid3"), [this] { rework_totals(); }); });
    inner->addTab(additions_, u"عوارض"_s);

    auto boxes_page = [&](const QString& caption, std::vector<std::tuple<const char*, QString, bool>> boxes) {
        auto* w = new QWidget(inner);
        auto* g = new QGridLayout(w);
        int k = 0;
        for (const auto& [name, label, typed] : boxes) {
            auto* b = text_box(w, name);
            b->setReadOnly(!typed);
            g->addWidget(caption_of(w, name, label), k / 2, (k % 2) * 2);
            g->addWidget(b, k / 2, (k % 2) * 2 + 1);
            ++k;
        }
        g->setRowStretch(g->rowCount(), 1);
        inner->addTab(w, caption);
    };
    boxes_page(u"تكميلي 1"_s, {{"mno_pish", u"نحوه پرداخت"_s, false},
                               {"mdate_pish", u"زمان تحويل"_s, false},
                               {"mplace_pish", u"محل تحويل"_s, false}});
    // Typing in the credit period and the base price is allowed and never stored.
    boxes_page(u"تكميلي 2"_s, {{"matabar_pish", u"تاريخ اعتبار"_s, true},
                               {"mhaml_pish", u"تاريخ حمل"_s, false},
                               {"mmoney_pish", u"قيمت پايه"_s, true},
                               {"person_sale_list2", u"نماينده فروش 2"_s, false},
                               {"person_sale_list3", u"نماينده فروش 3"_s, false},
                               {"person_sale_list4", u"نماينده فروش 4"_s, false}});
    filter_number_keys(findChild<QLineEdit*>(n("mmoney_pish")));
    boxes_page(u" اعتبار"_s, {{"person_list_atabar", u"محل اعتبار خريدار"_s, false},
                              {"person_sale_list_atabar", u" محل اعتبار نماينده"_s, false}});
    history_ = list(inner, "history",
                    {document_column(n("carbar"), u"نام کاربر"_s, {}, 140),
                     document_column(n("amal"), u"نوع عمل"_s, {}, 100),
                     document_column(n("zaman"), u"تاريخ / زمان"_s, {}, 160)});
    inner->addTab(history_, u"ثبت "_s);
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
    reply_ = new referral_reply_panel(session_, proforma_referral(), std::move(item_), inner);
    inner->addTab(reply_, u"تاييد سند"_s);
    connect(reply_, &referral_reply_panel::done, this, &QWidget::close);
    return inner;
}

QWidget* sale_sanad_pish_view::build_picture_tab(const char* view_name, bool browse) {
    auto* page = new QWidget(this);
    auto* pv = new QVBoxLayout(page);
    auto* view = new widgets::picture_panel(page);
    view->setObjectName(n(view_name));
    pv->addWidget(view, 1);
    if (browse) {
        auto* row = new QHBoxLayout;
        auto* next = push(page, "picture_next", u"تصوير بعدي"_s);
        auto* pre = push(page, "picture_pre", u"تصوير قبلي"_s);
        row->addWidget(next);
        row->addWidget(pre);
        row->addStretch(1);
        pv->addLayout(row);
        // A failure while browsing leaves the view and the position as they were.
        connect(next, &QPushButton::clicked, this, [this] {
            try {
                browse_request_pictures(true);
            } catch (const std::exception&) {
            }
        });
        connect(pre, &QPushButton::clicked, this, [this] {
            try {
                browse_request_pictures(false);
            } catch (const std::exception&) {
            }
        });
    }
    return page;
}

void sale_sanad_pish_view::show_proforma() {
    const auto l = sale_proforma_store(sale_invoice_context::from(session_)).load(serial_);
    if (!l) {
        active_prompts().message(this, u" شماره سند "_s + QString::number(serial_) + u" وجود ندارد "_s);
        empty_file();
        return;
    }
    shown_ = true;
    const sale_invoice& d = l->proforma.document;
    const sale_proforma_terms& t = l->proforma.terms;
    auto put = [this](const char* name, const QString& text) {
        if (auto* b = findChild<QLineEdit*>(n(name))) b->setText(text);
    };
    auto name_of = [this](const QString& code) {
        return code.trimmed().isEmpty() ? QString() : proforma_person_name(*session_.conn, session_.company, code);
    };
    put("mserial", QString::number(d.serial));
    put("MDATE", d.date);
    put("person_list", d.person_name.trimmed());
    put("Mperson", d.person_name.trimmed());
    put("mperson_code", d.person.trimmed());
    put("mno_person", QString::number(d.no_person));
    put("person_sale_list", d.person_sale_name.trimmed());
    put("mperson_sale", d.person_sale_name.trimmed());
    put("mperson_code_sale", d.person_sale.trimmed());
    put("mno_person_sale", QString::number(d.no_person_sale));
    put("person_sale_list2", name_of(d.person_sale2));
    put("person_sale_list3", name_of(d.person_sale3));
    put("person_sale_list4", name_of(d.person_sale4));
    put("stock_list", d.stock_name.trimmed());
    put("mstock", d.stock_name.trimmed());
    put("mstock_code", d.stock.trimmed());
    put("center_list", d.center_name.trimmed());
    put("mcenter", d.center_name.trimmed());
    put("mcenter_code", d.center.trimmed());
    put("person_list_atabar", name_of(d.person_atabar));
    put("person_sale_list_atabar", name_of(d.person_sale_atabar));
    put("Mattach", d.attach.trimmed());
    put("mrequest", l->proforma.request == 0 ? QString() : QString::number(l->proforma.request));
    put("mrequest_stock", l->proforma.request_stock == 0 ? QString() : QString::number(l->proforma.request_stock));
    put("MFACTOR", d.factor.trimmed());
    put("mno_pish", t.no_pish);
    put("mdate_pish", t.date_pish);
    put("mplace_pish", t.place_pish);
    put("matabar_pish", t.atabar_pish);
    put("mhaml_pish", t.hamel_pish);
    put("mmoney_pish", t.money_pish == 0 ? QString() : QString::number(t.money_pish));
    findChild<QCheckBox*>(n("mbatel"))->setChecked(d.batel);
    findChild<QCheckBox*>(n("mtayid"))->setChecked(d.tayid != 0);
    findChild<QCheckBox*>(n("mcontrol_red"))->setChecked(d.control_red);
    findChild<QCheckBox*>(n("mcontrol_green"))->setChecked(d.control_green);
    findChild<QPushButton*>(n("final"))->setChecked(d.final != 0);
    show_proforma_lines(lines_, d);
    show_proforma_additions(additions_, d, false);
    for (const invoice_history_row& h : l->history) history_->add_row({h.carbar, h.amal, h.zaman});
    for (const invoice_referral& r : l->referrals)
        referrals_->add_row({r.faras, r.date, r.arja, r.pasokh, r.return_date, r.sound, r.ok ? u"*"_s : QString(),
                             r.not_ok ? u"*"_s : QString()});
    // The company discounts and totals of the current announcements, as the entry screen shows them.
    rework_totals();
}

void sale_sanad_pish_view::rework_totals() {
    sale_invoice header;
    header.person = findChild<QLineEdit*>(n("mperson_code"))->text().trimmed();
    header.person_sale = findChild<QLineEdit*>(n("mperson_code_sale"))->text().trimmed();
    header.date = findChild<QLineEdit*>(n("MDATE"))->text();
    totals_ = rework_proforma_totals(session_, header, lines_, additions_, rounding_);
    show_proforma_totals(this, totals_, header);
}

void sale_sanad_pish_view::empty_file() {
    shown_ = false;
    for (QLineEdit* b : findChildren<QLineEdit*>()) b->clear();
    findChild<QLineEdit*>(n("mserial"))->setText(u"0"_s);
    findChild<QLineEdit*>(n("MDATE"))->setText(empty_date());
    findChild<QCheckBox*>(n("mtayid"))->setChecked(false);
    for (const char* term : {"mno_pish", "mdate_pish", "mplace_pish", "matabar_pish", "mmoney_pish"})
        findChild<QLineEdit*>(n(term))->setEnabled(false);
}

void sale_sanad_pish_view::tab_chosen(int index) {
    if (index != 1 && index != 2) return;
    guarded(this, n("SSTab1"), [&] {
        sale_proforma_pictures pics(sale_invoice_context::from(session_));
        if (index == 1) {
            if (picture_serial_ == serial_ && serial_ != 0) return;
            auto* view = findChild<widgets::picture_panel*>(n("ImgEdit1"));
            const auto bytes = shown_ ? pics.picture(serial_) : std::nullopt;
            picture_serial_ = bytes ? serial_ : 0;
            view->clear();
            if (bytes) {
                view->set_fit(true);
                view->set_bytes(*bytes);
            }
            return;
        }
        if (request_picture_serial_ == serial_ && serial_ != 0) return;
        auto* view = findChild<widgets::picture_panel*>(n("ImgEdit2"));
        const auto first = shown_ ? pics.next_request_picture(serial_, 0) : std::nullopt;
        request_picture_serial_ = first ? serial_ : 0;
        view->clear();
        if (first) {
            view->set_fit(true);
            view->set_bytes(first->bytes);
        }
    });
}

void sale_sanad_pish_view::browse_request_pictures(bool next) {
    if (!shown_) return;
    sale_proforma_pictures pics(sale_invoice_context::from(session_));
    const auto p = next ? pics.next_request_picture(serial_, request_radif_)
                        : pics.previous_request_picture(serial_, request_radif_);
    if (!p) return;
    auto* view = findChild<widgets::picture_panel*>(n("ImgEdit2"));
    view->set_fit(true);
    if (!view->set_bytes(p->bytes)) return;
    request_radif_ = p->radif;
}

void sale_sanad_pish_view::open_request() {
    const qint64 number = findChild<QLineEdit*>(n("mrequest"))->text().remove(u',').trimmed().toLongLong();
    if (number != 0 && !sale_request_store(sale_invoice_context::from(session_)).load(number))
        throw refusal(u" اين شماره سند وجود ندارد "_s);
    if (!session_.has_right(n("MENU_AMKAN_ROYAT")))
        throw refusal(u" رويت سند امكان پذير نيست "_s + u"\r\r"_s + no_right);
    if (number == 0) return;
    open_named_screen_on(this, n("sale_request_view"), u"درخواست خريد مشتري"_s, number);
}

void sale_sanad_pish_view::open_goods_request() {
    const qint64 number = findChild<QLineEdit*>(n("mrequest_stock"))->text().remove(u',').trimmed().toLongLong();
    if (number != 0) {
        const db::dialect& d = session_.conn->sql();
        const QVariant found = session_.conn->scalar(
            u"SELECT MIN(%1) FROM %2 WHERE %3 = ? AND %1 = ?"_s.arg(d.quote(n("serial")), d.quote(n("stock_request")),
                                                                     d.quote(n("company"))),
            {session_.company, number});
        if (found.isNull()) throw refusal(u" اين شماره سند وجود ندارد "_s);
    }
    if (!session_.has_right(n("MENU_AMKAN_ROYAT")))
        throw refusal(u" رويت سند امكان پذير نيست "_s + u"\r\r"_s + no_right);
    if (number == 0) return;
    open_named_screen_on(this, n("stock_request_view"), u"درخواست کالا"_s, number);
}

void sale_sanad_pish_view::open_invoice() {
    if (!session_.has_right(n("MENU_AMKAN_ROYAT")))
        throw refusal(u" رويت سند امكان پذير نيست "_s + u"\r\r"_s + no_right);
    const QString number = findChild<QLineEdit*>(n("MFACTOR"))->text().trimmed();
    if (number.isEmpty()) return;
    const db::dialect& d = session_.conn->sql();
    const QVariant serial = session_.conn->scalar(
        u"SELECT MIN(%1) FROM %2 WHERE %3 = ? AND %4 = 1 AND %1 = ?"_s.arg(d.quote(n("serial")), d.quote(n("sale_book")),
                                                                          d.quote(n("company")), d.quote(n("no_sanad"))),
        {session_.company, number.toLongLong()});
    if (serial.isNull()) return;
    open_named_screen_on(this, n("sale_sanad_view"), u"فاكتور فروش"_s, serial);
}

void register_proforma_review_screen() {
    screen_registry::add_keyed(n("sale_sanad_pish_view"), [](QWidget* p, const QVariant& key) {
        // Opened from the personal cartable, the pro-forma is the one its row refers.
        auto item = cartable_link::take(27);
        const qint64 serial = item ? item->document : key.toLongLong();
        return new sale_sanad_pish_view(current_session(), serial, std::move(item), p);
    });
}

}  // namespace sales
