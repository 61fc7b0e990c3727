#include "sales/sale_sanad_pish.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/document_referral.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "library/input_checks.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "sales/sale_pish_exchange_screens.h"
#include "sales/sale_pish_final.h"
#include "sales/sale_sanad.h"
#include "sales/sale_visitor_set.h"
#include "sales/sale_proforma_batch.h"
#include "sales/sale_proforma_checks.h"
#include "sales/sale_request.h"
#include "sales/sale_request_store.h"
#include "sales/sale_settings.h"

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Whole rials as the totals show them: grouped, zero shown empty.
QString shown_money(core::money m) {
    return m.rials() == 0 ? QString() : m.format(true);
}

}  // namespace

qint64& open_pish_serial() {
    static qint64 serial = 0;
    return serial;
}

sale_sanad_pish::sale_sanad_pish(session_state& session, qint64 open_serial, QWidget* parent)
    : documents::document_screen(session, n("MENU_SALE_UPDATEABLE"), n("MENU_SALE_DELETEABLE"), parent) {
    setObjectName(n("sale_sanad_pish"));
    setWindowTitle(QStringLiteral("پيش فاكتور فروش"));
    setLayoutDirection(Qt::RightToLeft);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    auto* entry = new QWidget;
    entry_page_ = entry;
    auto* v = new QVBoxLayout(entry);
    auto* head = new QGridLayout;
    auto add_box = [&](const char* name, const QString& caption, int row, int col, bool read_only = false) {
        auto* b = new QLineEdit(entry);
        b->setObjectName(n(name));
        b->setReadOnly(read_only);
        head->addWidget(new QLabel(caption, entry), row, col * 2);
        head->addWidget(b, row, col * 2 + 1);
        if (!read_only) watch(b);
        return b;
    };
    add_box("mserial", QStringLiteral("شماره سريال"), 0, 0, true);
    date_ = new widgets::jalali_date_edit(entry);
    date_->setObjectName(n("MDATE"));
    head->addWidget(new QLabel(QStringLiteral("تاريخ"), entry), 0, 2);
    head->addWidget(date_, 0, 3);
    watch(date_);
    QLineEdit* buyer_code = add_box("mperson_code", QStringLiteral("كد خريدار"), 1, 0);
    add_box("Mperson", QStringLiteral("نام خريدار"), 1, 1, true);
    add_box("mstock_code", QStringLiteral("كد انبار"), 2, 0);
    add_box("mcenter_code", QStringLiteral("كد مركز"), 2, 1);
    add_box("Mattach", QStringLiteral("شرح"), 3, 0);
    add_box("mfactor", QStringLiteral("فاكتور فروش"), 3, 1, true);
    add_box("mno_pish", QStringLiteral("نحوه پرداخت"), 4, 0);
    add_box("mplace_pish", QStringLiteral("محل تحويل"), 4, 1);
    add_box("matabar_pish", QStringLiteral("مدت اعتبار"), 5, 0);
    add_box("mmoney_pish", QStringLiteral("پيش پرداخت"), 5, 1);
    // The approval marks, captioned by the sales settings; a click on a stored pro-forma records
    // the mark at once, a new one stores its marks with its first save.
    for (const auto& [name, mark] : {std::pair{"mcontrol_red", proforma_mark::red},
                                     std::pair{"mcontrol_green", proforma_mark::green}}) {
        auto* c = new QCheckBox(entry);
        c->setObjectName(n(name));
        head->addWidget(c, 6, mark == proforma_mark::red ? 0 : 2, 1, 2);
        connect(c, &QCheckBox::clicked, this, [this, name = n(name), mark](bool on) {
            guarded(name, [&] {
                if (mode() != screen_mode::shown || shown_serial() == 0) return;
                sale_proforma_batch(sale_invoice_context::from(this->session())).set_mark(shown_serial(), mark, on);
                (mark == proforma_mark::red ? loaded_.proforma.document.control_red
                                            : loaded_.proforma.document.control_green) = on;
            });
        });
    }
    v->addLayout(head);
    connect(buyer_code, &QLineEdit::editingFinished, this,
            [this] { guarded(n("mperson_code"), [this] { show_buyer(); }); });

    lines_ = make_grid(entry, n("SSDBGrid1"),
                       {documents::document_column(n("part"), QStringLiteral("كد كالا")),
                        documents::document_column(n("quantity"), QStringLiteral("تعداد")),
                        documents::document_column(n("fee"), QStringLiteral("في")),
                        documents::document_column(n("amount"), QStringLiteral("مبلغ"), QString(), 120)});
    connect(lines_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { on_cell_changed(row, column); });
    v->addWidget(lines_, 1);
    v->addWidget(make_totals_panel(entry, {{n("sum_amount"), QStringLiteral("جمع مبلغ")},
                                           {n("sum_final"), QStringLiteral("جمع نهايي")}}));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    auto* final_button = new QPushButton(QStringLiteral("قطعي نمودن"), entry);
    final_button->setObjectName(n("final"));
    connect(final_button, &QPushButton::clicked, this, [this] { guarded(n("final"), [this] { open_finalising(); }); });
    buttons->addWidget(final_button);
    add_referral_button(this, buttons, this->session(), QStringLiteral("MENU_SALE_SEND2AUTO"), 27);
    // The invoice issued from the pro-forma, in the invoice review.
    auto* invoice_button = new QPushButton(QStringLiteral("فاكتور فروش"), entry);
    invoice_button->setObjectName(n("SSCommand20"));
    connect(invoice_button, &QPushButton::clicked, this, [this] {
        guarded(n("SSCommand20"), [this] {
            const QString number = box("mfactor")->text().trimmed();
            if (number.isEmpty()) return;
            if (!this->session().has_right(n("MENU_AMKAN_ROYAT")))
                throw refusal(QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                              QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
            const QVariant serial = this->session().conn->scalar(
                QStringLiteral("SELECT MIN(serial) FROM sale_book WHERE company = ? AND no_sanad = 1 AND serial = ?"),
                {this->session().company, number.toLongLong()});
            if (serial.isNull()) return;
            open_sale_serial() = serial.toLongLong();
            open_named_screen(this, n("sale_sanad_view"), QStringLiteral("فاكتور فروش"));
        });
    });
    buttons->addWidget(invoice_button);
    // Copying the lines of another pro-forma: the button shows the serial box, leaving it copies.
    auto* copy_button = new QPushButton(QStringLiteral("كپي سند"), entry);
    copy_button->setObjectName(n("m_copy_sanad"));
    auto* copy_box = new QLineEdit(entry);
    copy_box->setObjectName(n("copy_sanad"));
    copy_box->setMaximumWidth(90);
    copy_box->hide();
    filter_number_keys(copy_box);
    connect(copy_button, &QPushButton::clicked, this, [this, copy_box] {
        copy_box->clear();
        copy_box->show();
        copy_box->setFocus();
    });
    connect(copy_box, &QLineEdit::editingFinished, this, [this, copy_box] {
        if (copy_box->isHidden()) return;
        guarded(n("copy_sanad"), [this, copy_box] { copy_lines_of(copy_box); });
    });
    buttons->addWidget(copy_button);
    buttons->addWidget(copy_box);
    // The customer request the pro-forma was issued from, on its review screen.
    auto* request_button = new QPushButton(QStringLiteral("درخواست خريد مشتري"), entry);
    request_button->setObjectName(n("SSCommand19"));
    connect(request_button, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand19"), [this] { open_request(); }); });
    buttons->addWidget(request_button);
    buttons->addStretch(1);
    v->addLayout(buttons);
    tabs->addTab(entry, QStringLiteral("ورود اطلاعات"));
    tabs->addTab(build_search_tab(), QStringLiteral("  جستجو  "));
    tabs->addTab(build_list_tab(), QStringLiteral("ليست اطلاعات"));
    use_document_tabs(tabs, entry);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);

    disconnect(button("m_delete"), nullptr, this, nullptr);
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { delete_proforma(); });
    // The company's printed pro-forma form, which the print command reads.
    auto* form_factor = new QLineEdit(QStringLiteral("1"), entry);
    form_factor->setObjectName(n("form_factor"));
    form_factor->hide();
    guarded(objectName(), [this, form_factor] {
        const sale_settings s = load_sale_settings(*this->session().conn, this->session().company);
        findChild<QCheckBox*>(n("mcontrol_red"))->setText(s.sale.title_red);
        findChild<QCheckBox*>(n("mcontrol_green"))->setText(s.sale.title_green);
        form_factor->setText(QString::number(s.sale.form_pish));
    });
    fit_to_work_area(QSize(900, 600));
    show_serial(open_serial != 0 ? std::optional<qint64>(open_serial) : last_serial());
}

void sale_sanad_pish::apply_rights() {
    const bool editable = mode() != screen_mode::empty;
    for (const char* right : {"MENU_SALE_CONTROL_RED", "MENU_SALE_CONTROL_GREEN"}) {
        const bool red = QByteArray(right).endsWith("RED");
        if (auto* c = findChild<QCheckBox*>(red ? n("mcontrol_red") : n("mcontrol_green")))
            c->setEnabled(editable && session().has_right(n(right)));
    }
}

void sale_sanad_pish::copy_lines_of(QLineEdit* copy_box) {
    const qint64 from = copy_box->text().remove(QLatin1Char(',')).trimmed().toLongLong();
    copy_box->hide();
    if (from == 0 || from == box("mserial")->text().trimmed().toLongLong()) return;
    const auto source = store().load(from);
    if (!source || source->proforma.document.lines.empty()) {
        active_prompts().notice(this, QStringLiteral(" اين شماره سريال فاكتور وجود ندارد "));
        return;
    }
    // Appended after the lines already typed; they are saved with the pro-forma on screen.
    for (const sale_invoice_line& line : source->proforma.document.lines)
        lines_->add_row({line.part.trimmed(), line.quantity.format(-1, false), line.fee.format(-1, false),
                         line.amount.format(false)});
    show_totals();
}

void sale_sanad_pish::tab_shown(int index) {
    // Back on the document tab: the pro-forma chosen in the result list is shown.
    if (index != 0 || !results_ || results_->row_count() == 0 || results_->current_row() < 0) return;
    const qint64 chosen = results_->text(results_->current_row(), n("serial")).trimmed().toLongLong();
    if (chosen > 0 && chosen != shown_serial()) show_serial(chosen);
}

void sale_sanad_pish::mode_changed() {
    documents::document_screen::mode_changed();
    apply_rights();
}

void sale_sanad_pish::open_finalising() {
    const auto by_serials = sale_proforma_batch(sale_invoice_context::from(session())).finalise_by_serials();
    if (!by_serials) return;
    sale_pish_final f(session(), *by_serials, this);
    show_form(&f);
}

QLineEdit* sale_sanad_pish::box(const char* name) const {
    return findChild<QLineEdit*>(n(name));
}

sale_proforma_store sale_sanad_pish::store() {
    return sale_proforma_store(sale_invoice_context::from(session()));
}

std::optional<qint64> sale_sanad_pish::first_serial() {
    return proforma_serial_near(*session().conn, session().company, 0, 1);
}
std::optional<qint64> sale_sanad_pish::last_serial() {
    return proforma_serial_near(*session().conn, session().company, 0, -1);
}
std::optional<qint64> sale_sanad_pish::serial_before(qint64 serial) {
    return proforma_serial_near(*session().conn, session().company, serial, -1);
}
std::optional<qint64> sale_sanad_pish::serial_after(qint64 serial) {
    return proforma_serial_near(*session().conn, session().company, serial, 1);
}

void sale_sanad_pish::empty_file() {
    quietly([this] {
        lines_->clear_rows();
        for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) b->clear();
        for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) c->setChecked(false);
        date_->clear_date();
        set_total(n("sum_amount"), {});
        set_total(n("sum_final"), {});
    });
    loaded_ = {};
}

bool sale_sanad_pish::load_serial(qint64 serial) {
    auto l = store().load(serial);
    if (!l) return false;
    empty_file();
    loaded_ = *l;
    const sale_invoice& d = loaded_.proforma.document;
    const sale_proforma_terms& t = loaded_.proforma.terms;
    quietly([&] {
        box("mserial")->setText(QString::number(d.serial));
        date_->set_date_text(d.date);
        box("mperson_code")->setText(d.person);
        box("Mperson")->setText(d.person_name);
        box("mstock_code")->setText(d.stock);
        box("mcenter_code")->setText(d.center);
        box("Mattach")->setText(d.attach);
        box("mfactor")->setText(d.factor);
        box("mno_pish")->setText(t.no_pish);
        box("mplace_pish")->setText(t.place_pish);
        box("matabar_pish")->setText(t.atabar_pish);
        box("mmoney_pish")->setText(t.money_pish == 0 ? QString() : QString::number(t.money_pish));
        findChild<QCheckBox*>(n("mcontrol_red"))->setChecked(d.control_red);
        findChild<QCheckBox*>(n("mcontrol_green"))->setChecked(d.control_green);
        for (const sale_invoice_line& line : d.lines)
            lines_->add_row({line.part, line.quantity.format(-1, false), line.fee.format(-1, false),
                             line.amount.format(false)});
    });
    show_totals();
    return true;
}

void sale_sanad_pish::begin_new() {
    empty_file();
    quietly([this] { date_->set_date_text(session().today); });
}

void sale_sanad_pish::show_buyer() {
    const QString name = proforma_person_name(*session().conn, session().company, box("mperson_code")->text());
    box("Mperson")->setText(name);
    if (name.isEmpty() && !box("mperson_code")->text().trimmed().isEmpty()) {
        active_prompts().message(this, QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        box("mperson_code")->setFocus();
    }
}

void sale_sanad_pish::on_cell_changed(int row, const QString& column) {
    if (column == n("quantity") || column == n("fee")) {
        const auto q = core::quantity::parse(lines_->text(row, n("quantity")));
        const auto f = core::money::parse(lines_->text(row, n("fee")));
        std::optional<core::money> amount;
        if (q && f) amount = f->times(*q, core::rounding::half_away);
        quietly([&] { lines_->set_text(row, n("amount"), amount ? amount->format(false) : QString()); });
    }
    show_totals();
}

void sale_sanad_pish::show_totals() {
    core::money sum;
    for (int r = 0; r < lines_->row_count(); ++r)
        if (const auto a = core::money::parse(lines_->text(r, n("amount")))) sum += *a;
    set_total(n("sum_amount"), shown_money(sum));
    set_total(n("sum_final"), shown_money(sum));
}

sale_proforma sale_sanad_pish::read_proforma() {
    sale_proforma p = loaded_.proforma;
    sale_invoice& d = p.document;
    d.company = session().company;
    d.date = date_->date_text();
    d.person = box("mperson_code")->text().trimmed();
    d.person_name = proforma_person_name(*session().conn, session().company, d.person);
    d.stock = d.stock_name = box("mstock_code")->text().trimmed();
    d.center = d.center_name = box("mcenter_code")->text().trimmed();
    d.attach = box("Mattach")->text();
    d.control_red = findChild<QCheckBox*>(n("mcontrol_red"))->isChecked();
    d.control_green = findChild<QCheckBox*>(n("mcontrol_green"))->isChecked();
    p.terms.no_pish = box("mno_pish")->text();
    p.terms.place_pish = box("mplace_pish")->text();
    p.terms.atabar_pish = box("matabar_pish")->text();
    p.terms.money_pish = box("mmoney_pish")->text().trimmed().toLongLong();
    d.lines.clear();
    core::money sum;
    for (int r = 0; r < lines_->row_count(); ++r) {
        sale_invoice_line l;
        l.radif = r + 1;
        l.part = lines_->text(r, n("part")).trimmed();
        l.quantity = core::quantity::parse(lines_->text(r, n("quantity"))).value_or(core::quantity{});
        l.fee = core::quantity::parse(lines_->text(r, n("fee"))).value_or(core::quantity{});
        l.amount = core::money::parse(lines_->text(r, n("amount"))).value_or(core::money{});
        sum += l.amount;
        d.lines.push_back(l);
    }
    d.sum_amount = sum;
    d.sum_amount_f = sum;
    return p;
}

std::optional<QString> sale_sanad_pish::save_record() {
    proforma_save_request r;
    r.proforma = read_proforma();
    r.new_proforma = adding();
    r.loaded = loaded_.identity;
    r.checks = [this](sale_proforma& p) { check_proforma(*session().conn, session().company, p); };
    const proforma_save_outcome out =
        store().save(r, [this](const QString& q) { return active_prompts().yes_no(this, q); });
    if (out.refused) throw *out.refused;
    if (!out.saved()) return std::nullopt;
    return QString::number(out.serial);
}

void sale_sanad_pish::delete_proforma() {
    if (!can_delete() || mode() != screen_mode::shown) return;
    guarded(n("m_delete"), [this] {
        proforma_delete_request req;
        req.loaded = loaded_.identity;
        req.factor = loaded_.proforma.document.factor;
        req.request = loaded_.proforma.request;
        req.request_stock = loaded_.proforma.request_stock;
        req.control_green = loaded_.proforma.document.control_green;
        req.control_red = loaded_.proforma.document.control_red;
        req.centre_restriction = restrictions().centre;
        req.marketer_restriction = restrictions().marketer;
        const delete_outcome out =
            store().remove(req, [this](const QString& q) { return active_prompts().yes_no(this, q); });
        if (out.refused) throw *out.refused;
        if (!out.deleted) return;
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : last_serial());
        active_prompts().notice(this, QStringLiteral(" حذف شد "));
    });
}

void register_proforma_screens() {
    screen_registry::add(n("sale_sanad_pish"),
                         [](QWidget* p) { return new sale_sanad_pish(current_session(), open_pish_serial(), p); });
    screen_registry::add(n("sale_pish_export"), [](QWidget* p) { return new sale_pish_export(current_session(), p); });
    screen_registry::add(n("sale_pish_import"), [](QWidget* p) { return new sale_pish_import(current_session(), p); });
    screen_registry::add(n("sale_visitor_set"), [](QWidget* p) { return new sale_visitor_set(current_session(), p); });
}

void sale_sanad_pish::open_request() {
    const qint64 request = mode() == screen_mode::shown ? loaded_.proforma.request : 0;
    if (request != 0 && !sale_request_store(sale_invoice_context::from(session())).load(request))
        throw refusal(QStringLiteral(" اين شماره سند وجود ندارد "));
    if (!session().has_right(n("MENU_AMKAN_ROYAT")))
        throw refusal(QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    if (request == 0) return;
    open_sale_request_serial() = request;
    open_named_screen(this, n("sale_request_view"), QStringLiteral("درخواست خريد مشتري"));
}

}  // namespace sales
