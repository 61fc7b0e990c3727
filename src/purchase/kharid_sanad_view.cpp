#include "purchase/kharid_sanad_view.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "masterdata/base_data/kharid_settings.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_invoice_queries.h"
#include "purchase/kharid_picture_store.h"
#include "purchase/kharid_return_store.h"
#include "purchase/kharid_sanad.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_referral_reply.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_settings.h"
#include "stock/warehouse_referral_reply.h"

namespace sales {
void open_named_screen(QWidget* owner, const QString& name, const QString& caption);
}

namespace purchase {

namespace {

using documents::document_column;

QString n(const char* s) {
    return QString::fromLatin1(s);
}
QString shown_money(core::money m) {
    return m.rials() == 0 ? QString() : m.format(true);
}
QString plain_money(core::money m) {
    return m.rials() == 0 ? QString() : QString::number(m.rials());
}
QString plain(core::quantity q) {
    return q.units() == 0 ? QString() : q.format(-1, false);
}
QString whole(qint64 v) {
    return v == 0 ? QString() : QString::number(v);
}

// How the cartable and the answer name the document.
stock::referred_kind referral_of(bool returns) {
    if (returns)
        return {kharid_return_automation_kind, QStringLiteral("مرجوع خريد"),
                QStringLiteral("فاکتور مرجوعي خريد به شماره سريال ")};
    return {kharid_automation_kind, QStringLiteral("فاکتور خريد"), QStringLiteral("فاکتور خريد به شماره سريال ")};
}

// A grid cell read as a number (0 when it is not one).
core::quantity cell_number(const QString& text) {
    return core::quantity::parse(text).value_or(core::quantity());
}
core::money cell_money(const QString& text) {
    qint64 r = 0;
    core::detail::divide_rounded(cell_number(text).units(), core::quantity::one, core::rounding::half_even, r);
    return core::money::from_rials(r);
}

QLineEdit* field(QWidget* parent, const char* name) {
    auto* b = sales::text_box(parent, name);
    b->setReadOnly(true);
    return b;
}

}  // namespace

kharid_sanad_view::kharid_sanad_view(session_state& session, qint64 serial, bool returns,
                                     std::optional<cartable_link::item> item, QWidget* parent)
    : QWidget(parent), session_(session), returns_(returns), serial_(serial) {
    setObjectName(returns ? n("kharid_return_view") : n("kharid_sanad_view"));
    setWindowTitle(returns ? QStringLiteral(" مرجوع فاكتور خريد & خريد ") : QStringLiteral("فاكتور خريد & خريد "));
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    outer->addWidget(tabs);
    auto* page = new QWidget(this);
    tabs->addTab(page, QStringLiteral(" ورود اطلاعات"));
    auto* v = new QVBoxLayout(page);

    // Header, read-only.
    auto* head = new QGridLayout;
    int at = 0;
    auto place = [&](const char* name, const QString& caption, const char* label = nullptr) {
        head->addWidget(sales::caption_label(page, label, caption), at / 3, (at % 3) * 2);
        head->addWidget(field(page, name), at / 3, (at % 3) * 2 + 1);
        ++at;
    };
    place("mserial", QStringLiteral("سريال فاكتور"));
    place("mfactor", QStringLiteral("شماره فاكتور"));
    place("MDATE", QStringLiteral("تاريخ"));
    place("person_list", QStringLiteral("نام فروشنده"));
    place("person_sale_list", QStringLiteral("نماينده خريد"));
    place("stock_list", QStringLiteral("انبار كالا"));
    place("min_out", QStringLiteral("ماهيت"));
    place("moein_list", QStringLiteral("بستانكاران تجاري"), "Label15");
    place("msanad_stock", returns ? QStringLiteral("حواله انبار") : QStringLiteral("رسيد انبار"), "Label36");
    place("MHASAB", QStringLiteral("سند حسابداري"));
    for (const char* hidden :
         {"Mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_code_sale", "mno_person_sale", "mstock",
          "mstock_code", "mmoein"})
        head->addWidget(sales::text_box(page, hidden, 0, true), 0, 7);
    v->addLayout(head);
    auto* marks = new QHBoxLayout;
    std::vector<std::pair<const char*, QString>> boxes = {{"mbatel", QStringLiteral("باطل شده")},
                                                          {"mnasab", QStringLiteral("حد نصاب")}};
    if (returns) {
        boxes.insert(boxes.begin(), {"old_year", QStringLiteral("مرجوع سالهاي قبل")});
    } else {
        boxes.push_back({"mcontrol_red", QString()});
        boxes.push_back({"mcontrol_green", QString()});
    }
    for (const auto& [name, caption] : boxes) {
        QCheckBox* c = sales::check_box(page, name, caption);
        c->setEnabled(false);
        marks->addWidget(c);
    }
    auto* final = sales::push(page, "final", QStringLiteral("قطعي نمودن"));
    final->setEnabled(false);
    marks->addWidget(final);
    for (const auto& [name, caption, voucher] :
         {std::tuple{"SSCommand1", returns ? QStringLiteral("حواله انبار") : QStringLiteral("رسيد انبار"), false},
          std::tuple{"SSCommand4", QStringLiteral("سند حسابداري"), true}}) {
        QPushButton* b = sales::push(page, name, caption);
        const bool is_voucher = voucher;
        connect(b, &QPushButton::clicked, this, [this, b, is_voucher] {
            guarded(this, b->objectName(), [this, is_voucher] { open_linked(is_voucher); });
        });
        marks->addWidget(b);
    }
    marks->addStretch(1);
    v->addLayout(marks);

    // Lines: changes recompute the totals and are never saved.
    lines_ = new widgets::data_grid(page);
    lines_->setObjectName(n("SSDBGrid1"));
    lines_->set_columns(kharid_line_columns());
    if (returns) lines_->set_column_visible(n("request"), false);
    // Enter moves on as Tab does; the quantity takes number characters only.
    lines_->set_enter_as_tab(true);
    lines_->set_key_filter(n("quantity"), [](QChar ch) { return keypress_number_chars(ch.unicode()); });
    connect(lines_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { guarded(this, n("SSDBGrid1"), [&] { on_cell_changed(row, column); }); });
    connect(lines_, &widgets::data_grid::left, this, [this] { guarded(this, n("SSDBGrid1"), [this] { calc_totals(); }); });
    v->addWidget(lines_, 3);
    auto* totals = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"sum_quantity", QStringLiteral("جمع تعداد")}, std::pair{"sum_amount", QStringLiteral("جمع مبلغ")},
          std::pair{"sum_sayer", QStringLiteral("جمع عوامل")}, std::pair{"sum_arzesh", QStringLiteral("ارزش افزوده")},
          std::pair{"sum_amount_f", QStringLiteral("جمع نهايي")}}) {
        totals->addWidget(new QLabel(caption, page));
        totals->addWidget(sales::caption_label(page, name, QString()));
    }
    totals->addStretch(1);
    v->addLayout(totals);

    auto* inner = new QTabWidget(page);
    inner->setObjectName(n("SSTab2"));
    auto* remark = new QWidget(inner);
    auto* rv = new QVBoxLayout(remark);
    rv->addWidget(sales::text_box(remark, "mattach"));
    rv->addStretch(1);
    inner->addTab(remark, QStringLiteral("ملاحظات "));
    additions_ = new widgets::data_grid(inner);
    additions_->setObjectName(n("SSDBGrid3"));
    additions_->set_columns({document_column(n("tik"), QStringLiteral("اعمال شده"), {}, 60),
                             document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###,###"), 110),
                             document_column(n("name"), QStringLiteral("نام "), {}, 240)});
    for (const char* hidden :
         {"serial", "percent_add", "num_add", "no_add", "arzesh", "mabna", "mabna_takhfif", "takhfif"})
        additions_->add_column(document_column(n(hidden), n(hidden), {}, 40, false));
    connect(additions_, &widgets::data_grid::left, this,
            [this] { guarded(this, n("SSDBGrid3"), [this] { calc_totals(); }); });
    inner->addTab(additions_, QStringLiteral("عوارض"));
    history_ = new widgets::data_grid(inner);
    history_->setObjectName(n("history"));
    history_->set_columns({document_column(n("carbar"), QStringLiteral("نام کاربر"), {}, 140),
                           document_column(n("amal"), QStringLiteral("نوع عمل"), {}, 260),
                           document_column(n("zaman"), QStringLiteral("تاريخ / زمان"), {}, 140)});
    history_->set_read_only(true);
    inner->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    auto* more = new QWidget(inner);
    auto* mg = new QGridLayout(more);
    const std::pair<const char*, const char*> transport[] = {{"mtakmil1", "mnum_barnameh"}, {"mtakmil2", "mnum_distribute"},
                                                             {"mtakmil3", "mname_driver"},  {"mtakmil4", "mnum_gomrok"},
                                                             {"mtakmil5", "mdate_distribute"}, {"mtakmil6", "mcar_driver"}};
    int k = 0;
    for (const auto& [label, name] : transport) {
        mg->addWidget(sales::caption_label(more, label, QString()), k / 3, (k % 3) * 2);
        mg->addWidget(field(more, name), k / 3, (k % 3) * 2 + 1);
        ++k;
    }
    mg->addWidget(sales::caption_label(more, nullptr, QStringLiteral("تاريخ تسويه")), 2, 0);
    mg->addWidget(field(more, "mdate_pool"), 2, 1);
    mg->setRowStretch(3, 1);
    inner->addTab(more, returns ? QStringLiteral("اطلاعات تکميلي ") : QStringLiteral("تكميلي"));
    referrals_ = new widgets::data_grid(inner);
    referrals_->setObjectName(n("SSDBGrid_auto"));
    referrals_->set_columns({document_column(n("faras"), QStringLiteral("فرستنده"), {}, 120),
                             document_column(n("date"), QStringLiteral("تاريخ ارسال"), {}, 120),
                             document_column(n("arja"), QStringLiteral("گيرنده"), {}, 120),
                             document_column(n("pasokh"), QStringLiteral("پاسخ گيرنده"), {}, 200),
                             document_column(n("return_date"), QStringLiteral("تاريخ پاسخ"), {}, 120),
                             document_column(n("sound"), QStringLiteral("نام پاسخ دهنده"), {}, 120),
                             document_column(n("ok"), QStringLiteral("تاييد"), {}, 50),
                             document_column(n("not_ok"), QStringLiteral("عدم تاييد"), {}, 60)});
    referrals_->set_read_only(true);
    inner->addTab(referrals_, QStringLiteral("اتوماسيون"));
    if (!returns) {
        auto* tax = new QWidget(inner);
        auto* tv = new QHBoxLayout(tax);
        tv->addWidget(new QLabel(QStringLiteral("شماره مالياتي"), tax));
        tv->addWidget(sales::text_box(tax, "mtaxid", 30));
        tv->addStretch(1);
        inner->addTab(tax, QStringLiteral("سامانه"));
    }
    auto* reply = new sales::referral_reply_panel(session_, referral_of(returns), std::move(item), inner);
    inner->addTab(reply, QStringLiteral("تاييد سند"));
    connect(reply, &sales::referral_reply_panel::done, this, &QWidget::close);
    v->addWidget(inner, 1);

    if (returns) {
        tabs->addTab(picture_tab(0), QStringLiteral("تصوير فاكتور"));
    } else {
        tabs->addTab(picture_tab(0), QStringLiteral("تصوير فاكتور خريد "));
        tabs->addTab(picture_tab(1), QStringLiteral(" تصوير درخواستها "));
        tabs->addTab(picture_tab(2), QStringLiteral("تصوير پيش فاكتورها "));
    }
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index > 0) guarded(this, n("SSTab1"), [this, index] { show_picture(index - 1, 0); });
    });
    resize(1250, 780);

    // The user's saved layout of the lines grid; a file that no longer loads is replaced by the
    // designed layout.
    if (!session_.layout_report_folder.isEmpty()) {
        const QString path = QDir(session_.layout_report_folder).filePath(objectName() + QStringLiteral(".grd"));
        if (!QFileInfo::exists(path) || !lines_->load_layout(path).ok) lines_->save_layout(path);
    }

    guarded(this, objectName(), [&] {
        db::connection& c = *session_.conn;
        // The settings' captions and column switches.
        const masterdata::base_data::kharid_settings s =
            masterdata::base_data::kharid_settings_store::load(c, session_.company);
        const QString takmil[] = {s.takmil1, s.takmil2, s.takmil3, s.takmil4, s.takmil5, s.takmil6};
        for (int i = 0; i < 6; ++i)
            if (auto* l = findChild<QLabel*>(QStringLiteral("mtakmil%1").arg(i + 1))) l->setText(takmil[i]);
        if (!returns) {
            findChild<QCheckBox*>(n("mcontrol_red"))->setText(s.title_red);
            findChild<QCheckBox*>(n("mcontrol_green"))->setText(s.title_green);
        }
        for (const char* col : {"dish", "dish_serial"}) lines_->set_column_visible(n(col), s.dish != 0);
        lines_->set_column_visible(n("center"), s.center != 0);
        lines_->set_column_visible(n("projeh"), s.projeh != 0);
        for (const char* col : {"expire_date", "tolid_date", "lot_number"})
            lines_->set_column_visible(n(col), s.expire_date != 0);
        lines_->set_column_visible(n("gharar"), s.gharar != 0);
        for (const char* col : {"dollar", "dollar_convert", "no_dollar"}) lines_->set_column_visible(n(col), s.dollar != 0);
        for (const char* col : {"dabir", "no_dabir"}) lines_->set_column_visible(n(col), s.dabir != 0);
        const sales::sale_settings sale = sales::load_sale_settings(c, session_.company);
        if (!sale.stock.dish_name.isEmpty()) lines_->set_caption(n("dish"), sale.stock.dish_name);
        if (!sale.stock.dish_name2.isEmpty()) lines_->set_caption(n("dish_serial"), sale.stock.dish_name2);

        const kharid_invoice_context ctx = kharid_invoice_context::from(session_);
        if (returns) {
            if (const auto l = kharid_return_store(ctx).load(serial)) {
                show_document(l->doc, l->old_year);
                shown_ = true;
            }
        } else if (const auto l = kharid_invoice_store(ctx).load(serial)) {
            show_document(*l, false);
            shown_ = true;
        }
        if (!shown_)
            throw refusal(QStringLiteral(" شماره سند ") + QString::number(serial) + QStringLiteral(" وجود ندارد "));
        calc_totals();
    });
    reply->attach_to(shown_ ? serial : 0);
}

void kharid_sanad_view::show_document(const loaded_kharid& l, bool old_year) {
    const sales::sale_invoice& d = l.invoice.header;
    auto put = [this](const char* name, const QString& text) { findChild<QLineEdit*>(n(name))->setText(text); };
    put("mserial", QString::number(d.serial));
    put("mfactor", d.factor);
    put("MDATE", d.date);
    put("Mperson", d.person_name.trimmed());
    put("person_list", d.person_name.trimmed());
    put("mperson_code", d.person.trimmed());
    put("mno_person", whole(d.no_person));
    put("mperson_sale", d.person_sale_name.trimmed());
    put("person_sale_list", d.person_sale_name.trimmed());
    put("mperson_code_sale", d.person_sale.trimmed());
    put("mno_person_sale", whole(d.no_person_sale));
    put("mstock", d.stock_name.trimmed());
    put("stock_list", d.stock_name.trimmed());
    put("mstock_code", d.stock.trimmed());
    put("min_out", d.in_out.trimmed());
    put("moein_list", d.moein.trimmed());
    put("mmoein", d.moein.trimmed());
    put("mattach", d.attach.trimmed());
    put("msanad_stock", whole(d.sanad_stock));
    put("MHASAB", whole(d.hasab));
    put("mnum_barnameh", d.num_barnameh);
    put("mnum_distribute", d.num_distribute.trimmed());
    put("mname_driver", d.name_driver.trimmed());
    put("mnum_gomrok", d.num_gomrok);
    put("mdate_distribute", d.date_distribute);
    put("mcar_driver", d.car_driver.trimmed());
    put("mdate_pool", d.date_pool);
    findChild<QCheckBox*>(n("mbatel"))->setChecked(d.batel);
    findChild<QCheckBox*>(n("mnasab"))->setChecked(d.nasab != 0);
    if (returns_) {
        findChild<QCheckBox*>(n("old_year"))->setChecked(old_year);
    } else {
        put("mtaxid", d.taxid.trimmed());
        findChild<QCheckBox*>(n("mcontrol_red"))->setChecked(d.control_red);
        findChild<QCheckBox*>(n("mcontrol_green"))->setChecked(d.control_green);
        findChild<QLabel*>(n("Label36"))
            ->setText(d.by_pass == 1 ? QStringLiteral("حواله انبار") : QStringLiteral("رسيد انبار"));
    }
    findChild<QPushButton*>(n("final"))->setText(d.final == 1 ? QStringLiteral("قطعي شده") : QStringLiteral("قطعي نمودن"));
    for (const kharid_line& x : l.invoice.lines)
        lines_->add_row({x.part.trimmed(), x.part_name.trimmed(), plain(x.quantity), plain(x.carton), plain(x.fee),
                         plain_money(x.amount), whole(x.request_number), x.center.trimmed(), x.projeh.trimmed(),
                         x.expire_date, x.tolid_date, x.lot_number.trimmed(), plain(x.dollar), x.no_dollar.trimmed(),
                         whole(x.dollar_convert), x.gharar.trimmed(), whole(x.dabir), x.no_dabir.trimmed(),
                         x.dish.trimmed(), x.dish_serial.trimmed(), x.description.trimmed(), x.dish_serial.trimmed(),
                         x.serials.serial_in, x.serials.serial_out, x.serials.date1, x.serials.date2,
                         x.serials.attach, QString(), QString(), QString(), QString(), plain_money(x.takhfif)});
    for (const sales::sale_invoice_addition& a : d.additions)
        additions_->add_row({a.tik == 0 ? QString() : QString::number(a.tik), plain_money(a.amount), a.name.trimmed(),
                             a.serial.trimmed(), a.percent_add.is_zero() ? QString() : a.percent_add.format(),
                             plain_money(a.num_add), QString::number(a.no_add), QString::number(a.arzesh),
                             QString::number(a.mabna), QString::number(a.mabna_takhfif), QString::number(a.takhfif)});
    for (const sales::invoice_history_row& h : l.history) history_->add_row({h.carbar, h.amal, h.zaman});
    for (const sales::invoice_referral& r : l.referrals)
        referrals_->add_row({r.faras, r.date, r.arja, r.pasokh, r.return_date, r.sound,
                             r.ok ? QStringLiteral("-1") : QStringLiteral("0"),
                             r.not_ok ? QStringLiteral("-1") : QStringLiteral("0")});
}

kharid_totals kharid_sanad_view::calc_totals() {
    if (computing_) return totals_;
    computing_ = true;
    struct reset {
        bool& flag;
        ~reset() { flag = false; }
    } r{computing_};
    kharid_invoice inv;
    for (int row = 0; row < lines_->row_count(); ++row) {
        kharid_line l;
        l.radif = row + 1;
        l.part = lines_->text(row, n("part")).trimmed();
        l.quantity = cell_number(lines_->text(row, n("quantity")));
        l.amount = cell_money(lines_->text(row, n("amount")));
        inv.lines.push_back(l);
    }
    for (int row = 0; row < additions_->row_count(); ++row) {
        auto cell = [&](const char* c) { return additions_->text(row, n(c)); };
        sales::sale_invoice_addition a;
        a.tik = cell("tik").trimmed().toLongLong();
        a.serial = cell("serial").trimmed();
        a.name = cell("name").trimmed();
        a.amount = cell_money(cell("amount"));
        a.percent_add = core::rate::parse(cell("percent_add")).value_or(core::rate());
        a.num_add = cell_money(cell("num_add"));
        a.no_add = cell("no_add").trimmed().toLongLong();
        a.arzesh = cell("arzesh").trimmed().toLongLong();
        a.takhfif = cell("takhfif").trimmed().toLongLong();
        inv.header.additions.push_back(a);
    }
    totals_ = compute_kharid_totals(inv, read_kharid_facts(*session_.conn, session_.company, inv));
    for (size_t i = 0; i < inv.header.additions.size(); ++i)
        additions_->set_text(int(i), n("amount"), plain_money(inv.header.additions[i].amount));
    auto put = [this](const char* name, const QString& text) {
        if (auto* label = findChild<QLabel*>(n(name))) label->setText(text);
    };
    put("sum_quantity", totals_.sum_quantity.format(2, true));
    put("sum_amount", shown_money(totals_.sum_amount));
    put("sum_sayer", shown_money(totals_.sum_sayer));
    put("sum_arzesh", shown_money(totals_.sum_arzesh));
    put("sum_amount_f", shown_money(totals_.sum_amount_f));
    if (auto* label = findChild<QLabel*>(n("sum_sayer")))
        label->setStyleSheet(totals_.sum_sayer.rials() > 0 ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
    return totals_;
}

void kharid_sanad_view::on_cell_changed(int row, const QString& column) {
    static const std::pair<const char*, int> watched[] = {
        {"quantity", cell_quantity}, {"carton", cell_carton}, {"fee", cell_fee}, {"amount", cell_amount}};
    for (const auto& [name, index] : watched) {
        if (column != QLatin1String(name)) continue;
        kharid_cells cells{lines_->text(row, n("part")), lines_->text(row, n("quantity")),
                           lines_->text(row, n("carton")), lines_->text(row, n("fee")),
                           lines_->text(row, n("amount"))};
        after_kharid_cell(cells, index, [this](const QString& part) -> std::optional<core::quantity> {
            const auto z = sales::item_zarib1(*session_.conn, session_.company, part);
            if (!z) return std::nullopt;
            return core::quantity::from_db(QVariant(*z));
        });
        const QSignalBlocker quiet(lines_);
        lines_->set_text(row, n("quantity"), cells.quantity);
        lines_->set_text(row, n("carton"), cells.carton);
        lines_->set_text(row, n("fee"), cells.fee);
        lines_->set_text(row, n("amount"), cells.amount);
    }
}

void kharid_sanad_view::open_linked(bool voucher) {
    const qint64 number =
        findChild<QLineEdit*>(voucher ? n("MHASAB") : n("msanad_stock"))->text().remove(u',').trimmed().toLongLong();
    db::connection& c = *session_.conn;
    const db::dialect& d = c.sql();
    if (number != 0) {
        const QString sql =
            voucher ? QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                          .arg(d.quote(n("hasab_sanad")), d.quote(n("company")), d.quote(n("paygir")))
                    : QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                          .arg(d.quote(n("stock_book")), d.quote(n("company")), d.quote(n("no_sanad")), d.quote(n("serial")));
        const db::binds b = voucher ? db::binds{session_.company, number}
                                    : db::binds{session_.company, returns_ ? 2 : 1, number};
        if (c.query(d.limit(sql, 1), b).empty()) throw refusal(QStringLiteral(" اين شماره سند وجود ندارد "));
    }
    if (!session_.has_right(n("MENU_AMKAN_ROYAT")))
        throw refusal(QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    if (number == 0) return;
    if (voucher) {
        open_named_screen_on(this, n("hasab_sanad_view"), QStringLiteral("سند حسابداري"), number);
    } else if (returns_) {
        open_named_screen_on(this, n("stock_haval_view"), QStringLiteral("حواله انبار"), number);
    } else {
        open_named_screen_on(this, n("stock_resid_view"), QStringLiteral("رسيد انبار"), number);
    }
}

QWidget* kharid_sanad_view::picture_tab(int slot) {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* view = new widgets::picture_panel(page);
    view->setObjectName(QStringLiteral("ImgEdit%1").arg(slot + 1));
    pictures_[slot] = view;
    v->addWidget(view, 1);
    if (slot > 0) {
        auto* buttons = new QHBoxLayout;
        auto* pre = sales::push(page, slot == 1 ? "picture_pre" : "picture_pre1", QStringLiteral("تصوير قبلي"));
        auto* next = sales::push(page, slot == 1 ? "picture_next" : "picture_next1", QStringLiteral("تصوير بعدي"));
        connect(pre, &QPushButton::clicked, this, [this, slot] { guarded(this, n("picture_pre"), [this, slot] { show_picture(slot, -1); }); });
        connect(next, &QPushButton::clicked, this, [this, slot] { guarded(this, n("picture_next"), [this, slot] { show_picture(slot, 1); }); });
        buttons->addWidget(pre);
        buttons->addWidget(next);
        buttons->addStretch(1);
        v->addLayout(buttons);
    }
    return page;
}

// Step 0 shows the tab's first picture when the document changed since the tab was read; 1 and
// -1 move to the next and the previous number (next past the last shows the last; previous
// before the first does nothing).
void kharid_sanad_view::show_picture(int slot, int step) {
    if (slot < 0 || slot > 2 || !pictures_[slot] || !shown_) return;
    static constexpr int invoice_kinds[3] = {invoice_picture_kind, request_picture_kind, proforma_picture_kind};
    const int kind = returns_ ? kharid_return_picture_kind : invoice_kinds[slot];
    kharid_picture_store store = returns_ ? kharid_picture_store(*session_.conn, session_.company, rights_guard::of(session_), kharid_return_document_kind())
                                          : kharid_picture_store(*session_.conn, session_.company, rights_guard::of(session_));
    widgets::picture_panel* view = pictures_[slot];
    if (step == 0) {
        if (picture_serial_[slot] == serial_) return;
        picture_serial_[slot] = store.count(kind, serial_) > 0 ? serial_ : 0;
        picture_radif_[slot] = 0;
        const auto bytes = store.picture(kind, serial_, 0);
        if (!bytes || !view->set_bytes(*bytes)) {
            view->clear();
            return;
        }
        view->set_fit(true);
        return;
    }
    int radif = picture_radif_[slot] + step;
    std::optional<QByteArray> bytes = radif > 0 ? store.picture(kind, serial_, radif) : std::nullopt;
    if (!bytes && step > 0) {
        radif = store.last_radif(kind, serial_);
        if (radif > 0) bytes = store.picture(kind, serial_, radif);
    }
    if (!bytes || !view->set_bytes(*bytes)) return;
    view->set_fit(true);
    picture_radif_[slot] = radif;
}

void register_kharid_review_screens() {
    for (const bool returns : {false, true}) {
        screen_registry::add_keyed(returns ? n("kharid_return_view") : n("kharid_sanad_view"),
                                   [returns](QWidget* p, const QVariant& key) {
            // Opened from the personal cartable, the document is the one its row refers.
            auto item = cartable_link::take(returns ? kharid_return_automation_kind : kharid_automation_kind);
            const qint64 serial = item ? item->document : key.toLongLong();
            return new kharid_sanad_view(current_session(), serial, returns, std::move(item), p);
        });
    }
}

}  // namespace purchase
