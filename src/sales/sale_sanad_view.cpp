#include "sales/sale_sanad_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/cartable_link.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/text_format.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_sanad.h"
#include "sales/sale_proforma_grids.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_settings.h"

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

using documents::document_column;

QString n(const char* s) {
    return QString::fromLatin1(s);
}
QString money_text(core::money m) {
    return m.rials() == 0 ? QString() : m.format(true);
}
QString plain(core::quantity q) {
    return q.units() == 0 ? QString() : q.format(-1, false);
}
QString whole(qint64 v) {
    return v == 0 ? QString() : QString::number(v);
}

widgets::data_grid* list(QWidget* parent, const char* name, std::vector<widgets::grid_column> columns) {
    auto* g = new widgets::data_grid(parent);
    g->setObjectName(n(name));
    g->set_columns(std::move(columns));
    g->set_read_only(true);
    return g;
}

const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");

}  // namespace

cartable_referral referral_from_cartable() {
    cartable_referral r;
    QWidget* cartable = find_open_screen(n("payam"));
    if (!cartable) return r;
    r.cartable_open = true;
    auto* tabs = cartable->findChild<QTabWidget*>(n("SSTab1"));
    r.tab = tabs ? tabs->currentIndex() : -1;
    const char* grid_name = r.tab == 0 ? "SSDBGrid10" : r.tab == 1 ? "SSDBGrid5" : r.tab == 2 ? "SSDBGrid3"
                                       : r.tab == 3 ? "SSDBGrid11" : nullptr;
    auto* grid = grid_name ? cartable->findChild<widgets::data_grid*>(n(grid_name)) : nullptr;
    if (!grid) return r;
    const int row = grid->current_row();
    if (row < 0 || row >= grid->row_count()) return r;
    auto cell = [&](const char* column) {
        return grid->column_index(n(column)) >= 0 ? grid->text(row, n(column)).trimmed() : QString();
    };
    // The serials as numbers written out again ("0012" reads 12).
    r.sanad = QString::number(cell("sanad").toLongLong());
    r.serial = QString::number(cell("serial").toLongLong());
    r.mozoh = cell("mozoh");
    r.faras = cell("faras");
    r.no = cell("no");
    if (r.tab == 1 || r.tab == 2) r.pasokh = cell("pasokh");
    return r;
}

sale_sanad_view::sale_sanad_view(session_state& session, qint64 serial, QWidget* parent,
                                 std::optional<cartable_referral> referral)
    : QWidget(parent), session_(session) {
    setObjectName(n("sale_sanad_view"));
    setWindowTitle(QStringLiteral("فاكتور فروش & فروش "));
    setLayoutDirection(Qt::RightToLeft);
    // The referral is taken from the cartable as it stands when the screen opens.
    referral_ = referral ? *referral : referral_from_cartable();
    build();
    resize(1200, 760);
    guarded(this, objectName(), [&] {
        sale_invoice_store store(sale_invoice_context::from(session_));
        if (const auto l = store.load(serial)) {
            show_invoice(*l);
            identity_ = l->identity;
            serial_ = serial;
            shown_ = true;
        } else {
            active_prompts().message(this, QStringLiteral(" شماره سند ") + QString::number(serial) +
                                               QStringLiteral(" وجود ندارد "));
            findChild<QLineEdit*>(n("mserial"))->setText(QStringLiteral("0"));
            for (const char* c : {"mfactor", "mpos", "mnasab", "moein_list", "person_list"})
                if (auto* w = findChild<QWidget*>(n(c))) w->setEnabled(false);
        }
        if (shown_ && referral_.names_invoice(serial_))
            sale_invoice_review(sale_invoice_context::from(session_)).log_viewing(referral_, serial_);
        findChild<QPushButton*>(n("m_save"))->setEnabled(shown_ && referral_.can_reply(serial_));
        findChild<QLineEdit*>(n("mpasokh"))->setText(referral_.pasokh);
    });
}

void sale_sanad_view::build() {
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    outer->addWidget(tabs);
    auto* page = new QWidget(this);
    tabs->addTab(page, QStringLiteral(" ورود اطلاعات "));
    auto* picture_page = new QWidget(this);
    auto* pv = new QVBoxLayout(picture_page);
    auto* picture = caption_label(picture_page, "ImgEdit1", QString());
    picture->setAlignment(Qt::AlignCenter);
    pv->addWidget(picture, 1);
    tabs->addTab(picture_page, QStringLiteral(" تصوير "));
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) guarded(this, n("SSTab1"), [this] { show_picture(); });
    });

    auto* v = new QVBoxLayout(page);
    auto* head = new QGridLayout;
    int at = 0;
    auto field = [&](const char* name, const QString& caption, const char* label, int max_length = 0) {
        auto* b = text_box(page, name, max_length);
        b->setReadOnly(true);
        head->addWidget(caption_label(page, label, caption), at / 4, (at % 4) * 2);
        head->addWidget(b, at / 4, (at % 4) * 2 + 1);
        ++at;
        return b;
    };
    field("mserial", QStringLiteral("سريال فاكتور"), "Label42");
    field("mfactor", QStringLiteral("شماره فاكتور"), "Label16", 10);
    field("MDATE", QStringLiteral("تاريخ فاكتور"), "Label1");
    field("person_list", QStringLiteral("نام خريدار"), "Label2", 50);
    field("person_sale_list", QStringLiteral("نماينده فروش 1"), "mtakmil99");
    field("stock_list", QStringLiteral("انبار كالا"), "Label3");
    field("center_list", QStringLiteral("مركز فروش"), "Label4");
    field("moein_list", QStringLiteral("بدهكاران تجاري"), "Label40", 10);
    field("msanad_stock", QStringLiteral("حواله انبار"), "Label5", 6)->setToolTip(QStringLiteral("حواله انبار"));
    field("MHASAB", QStringLiteral("سند حسابداري"), nullptr, 6)->setToolTip(QStringLiteral("سند حسابداري"));
    // The codes behind the shown names, hidden as on the invoice screen.
    for (const char* hidden : {"Mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_code_sale",
                               "mno_person_sale", "mstock", "mstock_code", "mcenter", "mcenter_code", "mmoein"}) {
        auto* b = text_box(page, hidden, 0, true);
        b->setReadOnly(true);
    }
    v->addLayout(head);

    auto* marks = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"mcontrol_red", QStringLiteral("كنترل شد")},
                                        std::pair{"mcontrol_green", QStringLiteral("كنترل شد")},
                                        std::pair{"mbatel", QStringLiteral("باطل شده")}}) {
        QCheckBox* c = check_box(page, name, caption);
        c->setEnabled(false);
        marks->addWidget(c);
    }
    auto* final_button = push(page, "final", QStringLiteral("قطعي نمودن"));
    final_button->setCheckable(true);
    final_button->setEnabled(false);
    marks->addWidget(final_button);
    auto* slip = push(page, "SSCommand1", QStringLiteral("حواله انبار"));
    auto* voucher = push(page, "SSCommand4", QStringLiteral("سند حسابداري"));
    marks->addWidget(slip);
    marks->addWidget(voucher);
    connect(slip, &QPushButton::clicked, this, [this] { open_linked(false); });
    connect(voucher, &QPushButton::clicked, this, [this] { open_linked(true); });
    marks->addStretch(1);
    v->addLayout(marks);

    lines_ = list(page, "SSDBGrid1",
                  {document_column(n("part"), QStringLiteral("كد كالا"), {}, 90),
                   document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 220),
                   document_column(n("quantity"), QStringLiteral("تعداد"), QStringLiteral("###,###.##"), 80),
                   document_column(n("carton"), QStringLiteral("كارتن"), QStringLiteral("####.#"), 50),
                   document_column(n("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 90),
                   document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 100),
                   document_column(n("takhfif_s"), QStringLiteral("تخفيف شرکتي"), QStringLiteral("###,###"), 90),
                   document_column(n("takhfif"), QStringLiteral("تخفيف"), QStringLiteral("###,###"), 90),
                   document_column(n("center"), QStringLiteral("مركز"), {}, 60),
                   document_column(n("projeh"), QStringLiteral("پروژه"), {}, 60),
                   document_column(n("expire_date"), QStringLiteral("تاريخ اعتبار"), {}, 80),
                   document_column(n("tolid_date"), QStringLiteral("تاريخ توليد"), {}, 80),
                   document_column(n("lot_number"), QStringLiteral("سري ساخت"), {}, 70),
                   document_column(n("description"), QStringLiteral("توضيحات"), {}, 240),
                   document_column(n("serial_in"), QString(), {}, 80),
                   document_column(n("serial_out"), QString(), {}, 80)});
    lines_->set_column_visible(n("serial_in"), false);
    lines_->set_column_visible(n("serial_out"), false);
    // What is typed into the lines is worked out as on the invoice screen and never stored.
    lines_->set_read_only(false);
    lines_->set_enter_as_tab(true);
    filter_line_keys(lines_);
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
    for (const auto& [name, caption, label] :
         {std::tuple{"sum_quantity", QString(), ""}, std::tuple{"sum_amount", QStringLiteral("جمع مبلغ"), "Label13"},
          std::tuple{"sum_takhfif", QStringLiteral("جمع تخفيف"), "Label48"},
          std::tuple{"sum_sayer", QStringLiteral("جمع عوارض"), "Label14"},
          std::tuple{"sum_final", QStringLiteral("جمع نهايي"), "Label15"}}) {
        if (!caption.isEmpty()) totals->addWidget(caption_label(page, label, caption));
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
    inner->addTab(remark, QStringLiteral("ملاحظات"));
    additions_ = list(inner, "SSDBGrid3",
                      {document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###,###"), 110),
                       document_column(n("name"), QStringLiteral("نام "), {}, 240),
                       document_column(n("serial"), QStringLiteral("سريال"), {}, 60)});
    inner->addTab(additions_, QStringLiteral("عوارض"));
    auto boxes_page = [&](const QString& caption, std::vector<std::pair<const char*, QString>> boxes) {
        auto* w = new QWidget(inner);
        auto* g = new QGridLayout(w);
        int k = 0;
        for (const auto& [name, label] : boxes) {
            auto* b = text_box(w, name);
            b->setReadOnly(true);
            g->addWidget(new QLabel(label, w), k / 2, (k % 2) * 2);
            g->addWidget(b, k / 2, (k % 2) * 2 + 1);
            ++k;
        }
        g->setRowStretch(g->rowCount(), 1);
        inner->addTab(w, caption);
        return g;
    };
    boxes_page(QStringLiteral("تكميلي 1"),
               {{"mnum_barnameh", QStringLiteral("شماره بارنامه")}, {"mnum_distribute", QStringLiteral("شماره پخش ")},
                {"mname_driver", QStringLiteral("نام راننده")}, {"mnum_gomrok", QStringLiteral("شماره گمركي")},
                {"mcar_driver", QStringLiteral("شماره خودرو")}, {"mdate_distribute", QStringLiteral("تاريخ پخش")}});
    boxes_page(QStringLiteral("تكميلي 2"),
               {{"mtax_gharar", QStringLiteral("شناسه قرارداد")}, {"mdate_pool", QStringLiteral("تاريخ تسويه")},
                {"MIN_OUT", QStringLiteral("نوع فاکتور")}, {"person_sale_list2", QStringLiteral("نماينده فروش 2")},
                {"person_sale_list3", QStringLiteral("نماينده فروش 3")},
                {"person_sale_list4", QStringLiteral("نماينده فروش 4")}});
    QGridLayout* system = boxes_page(QStringLiteral("سامانه"),
                                     {{"mtaxid", QStringLiteral("Taxid")}, {"MPISH_PAR", QStringLiteral("مبلغ نقد")},
                                      {"mshoab", QStringLiteral("شعبه")}, {"mtasviyeh", QStringLiteral("روش تسويه")},
                                      {"minp", QStringLiteral("الگو")}, {"minty", QStringLiteral("نوع")}});
    QWidget* system_page = system->parentWidget();
    auto* pos = check_box(system_page, "mpos", QStringLiteral("POS"));
    pos->setToolTip(QStringLiteral("دريافت مبلغ فاکتور از طريق دستگاه POS"));
    auto* nasab = check_box(system_page, "mnasab", QStringLiteral("حد نصاب"));
    auto* tayid = check_box(system_page, "mtayid", QStringLiteral("تاييد اعتبار شده"));
    tayid->setEnabled(false);
    system->addWidget(nasab, 3, 0);
    system->addWidget(pos, 3, 1);
    system->addWidget(tayid, 3, 2);
    // The two marks are the only values stored from this screen, at once when clicked.
    for (QCheckBox* c : {pos, nasab}) {
        c->setEnabled(session_.has_right(n("MENU_SALE_UPDATEABLE")));
        connect(c, &QCheckBox::clicked, this, [this, c] { guarded(this, c->objectName(), [this] { store_marks(); }); });
    }
    referrals_ = list(inner, "SSDBGrid_auto",
                      {document_column(n("faras"), QStringLiteral("فرستنده"), {}, 120),
                       document_column(n("date"), QStringLiteral("تاريخ ارسال"), {}, 90),
                       document_column(n("arja"), QStringLiteral("گيرنده"), {}, 120),
                       document_column(n("pasokh"), QStringLiteral("پاسخ گيرنده"), {}, 200),
                       document_column(n("return_date"), QStringLiteral("تاريخ پاسخ"), {}, 90),
                       document_column(n("sound"), QStringLiteral("نام پاسخ دهنده"), {}, 120),
                       document_column(n("ok"), QStringLiteral("تاييد"), {}, 50),
                       document_column(n("not_ok"), QStringLiteral("عدم تاييد"), {}, 60)});
    inner->addTab(referrals_, QStringLiteral("اتوماسيون"));
    history_ = list(inner, "history",
                    {document_column(n("carbar"), QStringLiteral("نام کاربر"), {}, 140),
                     document_column(n("amal"), QStringLiteral("نوع عمل"), {}, 100),
                     document_column(n("zaman"), QStringLiteral("تاريخ / زمان"), {}, 160)});
    inner->addTab(history_, QStringLiteral("ثبت "));

    // The reply panel.
    auto* reply_page = new QWidget(inner);
    reply_page->setObjectName(n("m_auto"));
    auto* rg = new QGridLayout(reply_page);
    rg->addWidget(new QLabel(QStringLiteral("پاسخ گيرنده"), reply_page), 0, 0, 1, 3);
    auto* ok = check_box(reply_page, "ok", QStringLiteral("تاييد سند"));
    auto* not_ok = check_box(reply_page, "not_ok", QStringLiteral("عدم تاييد سند"));
    auto* answer = text_box(reply_page, "mpasokh", 500);
    auto* save = push(reply_page, "m_save", QStringLiteral("ذخيره و خروج"));
    rg->addWidget(ok, 1, 0);
    rg->addWidget(not_ok, 1, 1);
    rg->addWidget(answer, 2, 0, 1, 3);
    rg->addWidget(save, 3, 0);
    rg->setRowStretch(4, 1);
    // The two boxes act as one choice with a default answer.
    connect(ok, &QCheckBox::clicked, this, [ok, not_ok, answer](bool on) {
        if (on) not_ok->setChecked(false);
        answer->setText(on ? QStringLiteral("سند تاييد شد") : QString());
    });
    connect(not_ok, &QCheckBox::clicked, this, [ok, not_ok, answer](bool on) {
        if (on) ok->setChecked(false);
        answer->setText(on ? QStringLiteral("عدم تاييد سند") : QString());
    });
    connect(save, &QPushButton::clicked, this, [this] { save_reply(); });
    inner->addTab(reply_page, QStringLiteral("تاييد سند"));
    v->addWidget(inner, 1);
}

void sale_sanad_view::show_invoice(const loaded_invoice& l) {
    const sale_invoice& d = l.invoice;
    auto put = [this](const char* name, const QString& text) { findChild<QLineEdit*>(n(name))->setText(text); };
    put("mserial", QString::number(d.serial));
    put("mfactor", d.factor.trimmed());
    put("MDATE", d.date);
    put("person_list", d.person_name.trimmed());
    put("Mperson", d.person_name.trimmed());
    put("mperson_code", d.person);
    put("mno_person", QString::number(d.no_person));
    put("person_sale_list", d.person_sale_name.trimmed());
    put("mperson_sale", d.person_sale_name.trimmed());
    put("mperson_code_sale", d.person_sale);
    put("mno_person_sale", QString::number(d.no_person_sale));
    put("stock_list", d.stock_name.trimmed());
    put("mstock", d.stock_name.trimmed());
    put("mstock_code", d.stock);
    put("center_list", d.center_name.trimmed());
    put("mcenter", d.center_name.trimmed());
    put("mcenter_code", d.center);
    put("moein_list", d.moein.trimmed());
    put("mmoein", d.moein.trimmed());
    put("msanad_stock", whole(d.sanad_stock));
    put("MHASAB", whole(d.hasab));
    put("Mattach", d.attach.trimmed());
    put("MIN_OUT", d.in_out.trimmed());
    put("mnum_barnameh", d.num_barnameh);
    put("mnum_distribute", d.num_distribute);
    put("mname_driver", d.name_driver);
    put("mnum_gomrok", d.num_gomrok);
    put("mcar_driver", d.car_driver);
    put("mdate_distribute", d.date_distribute);
    put("mtax_gharar", d.tax_gharar);
    put("mdate_pool", d.date_pool);
    put("person_sale_list2", d.person_sale2);
    put("person_sale_list3", d.person_sale3);
    put("person_sale_list4", d.person_sale4);
    put("mtaxid", d.taxid);
    put("MPISH_PAR", money_text(d.pish_par));
    put("mshoab", d.shoab);
    put("mtasviyeh", d.tasviyeh.trimmed());
    put("minp", d.inp);
    put("minty", d.inty);
    findChild<QLabel*>(n("Label5"))
        ->setText(d.by_pass == 0 ? QStringLiteral("حواله انبار") : QStringLiteral("رسيد انبار"));
    findChild<QCheckBox*>(n("mbatel"))->setChecked(d.batel);
    findChild<QCheckBox*>(n("mcontrol_red"))->setChecked(d.control_red);
    findChild<QCheckBox*>(n("mcontrol_green"))->setChecked(d.control_green);
    findChild<QCheckBox*>(n("mpos"))->setChecked(d.pos != 0);
    findChild<QCheckBox*>(n("mnasab"))->setChecked(d.nasab != 0);
    findChild<QCheckBox*>(n("mtayid"))->setChecked(d.tayid != 0);
    findChild<QPushButton*>(n("final"))->setChecked(d.final != 0);

    // The totals as the invoice screen works them out, with the additions and the lines'
    // company discounts as they come out of that work.
    sale_invoice worked = d;
    const sale_settings settings = load_sale_settings(*session_.conn, session_.company);
    rounding_ = settings.sale.rounding;
    fee_locked_ = settings.sale.fee_edit_sale == 1;
    shown_invoice_ = d;
    totals_ = compute_totals(worked, database_lookups(*session_.conn, session_.company), rounding_);
    lines_->set_column_visible(n("takhfif_s"), settings.sale.takhfif_s != 0);
    lines_->set_column_locked(n("fee"), fee_locked_);
    lines_->set_column_locked(n("takhfif_s"), settings.sale.takhfif_edit_sale == 1);
    // Only the amounts and discounts are worked out here; the other cells stay as stored.
    for (const char* c : {"part", "part_name", "center", "projeh", "expire_date", "tolid_date", "lot_number"})
        lines_->set_column_locked(n(c), true);
    for (const sale_invoice_line& x : worked.lines) {
        QStringList in, out;
        for (const sale_invoice_serial& s : d.serials)
            if (s.radif_sale == x.radif - 1) {
                in << s.serial_in;
                out << s.serial_out;
            }
        lines_->add_row({x.part.trimmed(), x.part_name.trimmed(), plain(x.quantity), plain(x.carton), plain(x.fee),
                         money_text(x.amount), money_text(x.takhfif_s), money_text(x.takhfif), x.center.trimmed(),
                         x.projeh.trimmed(), x.expire_date, x.tolid_date, x.lot_number.trimmed(),
                         x.description.trimmed(), in.join(u';'), out.join(u';')});
    }
    for (const sale_invoice_addition& a : worked.additions)
        additions_->add_row({QString::number(a.amount.rials()), a.name, a.serial.trimmed()});
    for (const invoice_history_row& h : l.history) history_->add_row({h.carbar, h.amal, h.zaman});
    for (const invoice_referral& r : l.referrals)
        referrals_->add_row({r.faras, r.date, r.arja, r.pasokh, r.return_date, r.sound,
                             r.ok ? QStringLiteral("-1") : QStringLiteral("0"),
                             r.not_ok ? QStringLiteral("-1") : QStringLiteral("0")});
    show_totals();
}

void sale_sanad_view::rework_totals() {
    if (!shown_) return;
    sale_invoice worked = shown_invoice_;
    for (int row = 0; row < lines_->row_count() && row < int(worked.lines.size()); ++row) {
        sale_invoice_line& x = worked.lines[size_t(row)];
        auto number = [&](const char* c) { return core::quantity::from_units(cell_micros(lines_->text(row, n(c)))); };
        auto rials = [&](const char* c) { return core::money::from_rials(cell_micros(lines_->text(row, n(c))) / 1000000); };
        x.quantity = number("quantity");
        x.carton = number("carton");
        x.fee = number("fee");
        x.amount = rials("amount");
        x.takhfif = rials("takhfif");
    }
    totals_ = compute_totals(worked, database_lookups(*session_.conn, session_.company), rounding_);
    for (int row = 0; row < lines_->row_count() && row < int(worked.lines.size()); ++row) {
        const QString s = money_text(worked.lines[size_t(row)].takhfif_s);
        if (lines_->text(row, n("takhfif_s")) != s) lines_->set_text(row, n("takhfif_s"), s);
    }
    for (int row = 0; row < additions_->row_count() && row < int(worked.additions.size()); ++row)
        additions_->set_text(row, n("amount"), QString::number(worked.additions[size_t(row)].amount.rials()));
    show_totals();
}

void sale_sanad_view::show_totals() {
    auto total = [this](const char* name, const QString& text, std::optional<bool> positive = std::nullopt) {
        auto* label = findChild<QLabel*>(n(name));
        label->setText(text);
        if (positive) label->setStyleSheet(*positive ? QStringLiteral("color: rgb(0, 0, 255);")
                                                     : QStringLiteral("color: rgb(255, 0, 0);"));
    };
    total("sum_quantity", widgets::format_number(totals_.sum_quantity.format(2, false), QStringLiteral("###,##0.0#")));
    total("sum_amount", totals_.sum_amount.format(true));
    total("sum_takhfif", totals_.sum_takhfif.format(true));
    total("sum_sayer", totals_.sum_sayer.format(true), totals_.sum_sayer.rials() > 0);
    total("sum_final", totals_.sum_final.format(true), totals_.sum_final.rials() > 0);
}

bool sale_sanad_view::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) activated_ = true;
    return QWidget::event(e);
}

void sale_sanad_view::store_marks() {
    if (!shown_) return;
    identity_ = sale_invoice_review(sale_invoice_context::from(session_))
                    .set_marks(identity_, findChild<QCheckBox*>(n("mpos"))->isChecked(),
                               findChild<QCheckBox*>(n("mnasab"))->isChecked());
}

void sale_sanad_view::open_linked(bool voucher) {
    guarded(this, voucher ? n("SSCommand4") : n("SSCommand1"), [&] {
        const qint64 number =
            findChild<QLineEdit*>(voucher ? n("MHASAB") : n("msanad_stock"))->text().remove(u',').trimmed().toLongLong();
        if (number != 0 && !linked_document_exists(*session_.conn, session_.company, voucher, number))
            throw refusal(QStringLiteral(" اين شماره سند وجود ندارد "));
        if (!session_.has_right(n("MENU_AMKAN_ROYAT")))
            throw refusal(QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") + no_right);
        if (number == 0) return;
        if (voucher) {
            open_named_screen_on(this, n("hasab_sanad_view"), QStringLiteral("سند حسابداري"), number);
        } else {
            open_named_screen_on(this, n("stock_haval_view"), QStringLiteral("حواله انبار"), number);
        }
    });
}

void sale_sanad_view::show_picture() {
    if (!activated_ && !isVisible()) return;
    if (picture_serial_ == serial_ && serial_ != 0) return;
    auto* view = findChild<QLabel*>(n("ImgEdit1"));
    const db::row_set r = session_.conn->query(
        session_.conn->sql().limit(QStringLiteral("SELECT sanad, picture FROM pictures WHERE no_sanad = 17 AND sanad = ? "
                                                  "AND company = ? ORDER BY radif"),
                                   1),
        {serial_, session_.company});
    picture_serial_ = r.empty() ? 0 : r.value_at(0, 0).toLongLong();
    QPixmap p;
    if (!r.empty()) p.loadFromData(r.value_at(0, 1).toByteArray());
    if (p.isNull())
        view->clear();
    else
        view->setPixmap(p.scaled(view->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void sale_sanad_view::save_reply() {
    guarded(this, n("m_save"), [this] {
        if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
        // The referral is answered only while the cartable it came from is open.
        const bool cartable_open = find_open_screen(n("payam")) != nullptr;
        if (!cartable_open || !referral_.names_invoice(serial_)) {
            close();
            return;
        }
        const QString answer = findChild<QLineEdit*>(n("mpasokh"))->text();
        sale_invoice_review(sale_invoice_context::from(session_))
            .reply(referral_, serial_, findChild<QCheckBox*>(n("ok"))->isChecked(),
                   findChild<QCheckBox*>(n("not_ok"))->isChecked(), answer);
        // The cartable marks its row answered at once.
        cartable_link::answered(referral_.serial.toLongLong(), answer.trimmed());
        close();
    });
}

void register_review_screen() {
    screen_registry::add_keyed(n("sale_sanad_view"), [](QWidget* p, const QVariant& key) -> QWidget* {
        // Opened from the personal cartable, the invoice and the referral are those of its row.
        if (const auto item = cartable_link::take(24)) {
            cartable_referral r;
            r.cartable_open = true;
            r.tab = item->answerable ? 0 : 1;
            r.sanad = QString::number(item->document);
            r.serial = QString::number(item->inbox);
            r.mozoh = item->subject.trimmed();
            r.faras = item->sender.trimmed();
            r.no = item->kind_text.trimmed();
            // A row of the answered or sent list shows the answer it holds.
            if (!item->answerable) r.pasokh = item->answer;
            return new sale_sanad_view(current_session(), item->document, p, r);
        }
        return new sale_sanad_view(current_session(), key.toLongLong(), p);
    });
}

}  // namespace sales
