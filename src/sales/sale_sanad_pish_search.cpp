// The pro-forma screen's search and list tabs: the filters, the result list (the working set of the
// conversions into invoices and goods requests) and the lines of the listed pro-forma.

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "sales/sale_proforma_batch.h"
#include "sales/sale_proforma_queries.h"
#include "sales/sale_proforma_texts.h"
#include "sales/sale_sanad_pish.h"

namespace sales {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// The two boxes of a pair: ticking one unticks the other; neither ticked filters nothing.
void pair_up(QCheckBox* a, QCheckBox* b) {
    QObject::connect(a, &QCheckBox::clicked, b, [b](bool on) {
        if (on) b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::clicked, a, [a](bool on) {
        if (on) a->setChecked(false);
    });
}

std::optional<bool> pair_value(QWidget* screen, const char* yes, const char* no) {
    if (screen->findChild<QCheckBox*>(n(yes))->isChecked()) return true;
    if (screen->findChild<QCheckBox*>(n(no))->isChecked()) return false;
    return std::nullopt;
}

}  // namespace

QWidget* sale_sanad_pish::build_search_tab() {
    auto* page = new QWidget;
    auto* panel = new QWidget(page);
    panel->setObjectName(n("SSPanel1"));
    auto* g = new QGridLayout(panel);
    int row = 0;
    auto range = [&](const char* caption, const char* from, const char* to, const char* copy, bool dates) {
        QLineEdit *a, *b;
        if (dates) {
            a = new widgets::jalali_date_edit(panel);
            b = new widgets::jalali_date_edit(panel);
            for (QLineEdit* d : {a, b})
                connect(d, &QLineEdit::editingFinished, this, [d] {
                    if (!validate_jalali_date(static_cast<widgets::jalali_date_edit*>(d)->date_text())) d->setFocus();
                });
        } else {
            a = new QLineEdit(panel);
            b = new QLineEdit(panel);
            filter_number_keys(a);
            filter_number_keys(b);
        }
        a->setObjectName(n(from));
        b->setObjectName(n(to));
        auto* copy_button = new QPushButton(QStringLiteral("تا"), panel);
        copy_button->setObjectName(n(copy));
        connect(copy_button, &QPushButton::clicked, this, [a, b] { b->setText(a->text()); });
        g->addWidget(new QLabel(QString::fromUtf8(caption), panel), row, 0);
        g->addWidget(a, row, 1);
        g->addWidget(copy_button, row, 2);
        g->addWidget(b, row, 3);
        ++row;
    };
    range("از سريال", "mserial1", "mserial2", "SSCommand11", false);
    range("از تاريخ", "mdate1", "mdate2", "SSCommand10", true);
    auto text = [&](const char* caption, const char* name) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(n(name));
        g->addWidget(new QLabel(QString::fromUtf8(caption), panel), row, 0);
        g->addWidget(e, row, 1, 1, 3);
        ++row;
    };
    text("كد خريدار", "mperson_code1");
    text("كد كالا", "mpart_code");
    text("توضيحات", "mdescription1");
    text("ملاحظات", "mattach1");
    auto pair = [&](const char* yes_name, const char* yes, const char* no_name, const char* no) {
        auto* a = new QCheckBox(QString::fromUtf8(yes), panel);
        a->setObjectName(n(yes_name));
        auto* b = new QCheckBox(QString::fromUtf8(no), panel);
        b->setObjectName(n(no_name));
        pair_up(a, b);
        g->addWidget(a, row, 1);
        g->addWidget(b, row, 3);
        ++row;
    };
    pair("check_final", "اسناد قطعي", "check_unfinal", "اسناد غير قطعي");
    pair("check_batel", "باطل شده", "check_unbatel", "باطل نشده");
    pair("check_control_red", "كنترل شده", "check_uncontrol_red", "كنترل نشده");
    pair("check_control_green", "كنترل شده", "check_uncontrol_green", "كنترل نشده");
    pair("mpish_factor1", "فاکتور صادر شده", "mpish_factor2", "فاکتور صادر نشده");
    pair("mrequest_stock1", "درخواست کالا صادر شده", "mrequest_stock2", "درخواست کالا  صادر نشده");

    auto* buttons = new QHBoxLayout;
    auto* calc = new QPushButton(QStringLiteral("محاسبه"), panel);
    calc->setObjectName(n("m_calc"));
    auto* invoices = new QPushButton(QStringLiteral("صدور فاكتور فروش"), panel);
    invoices->setObjectName(n("SSCommand1"));
    auto* requests = new QPushButton(QStringLiteral("صدور درخواست کالا در انبارداري"), panel);
    requests->setObjectName(n("SSCommand18"));
    auto* print_listed = new QPushButton(QStringLiteral("چاپ سريالي پيش فاکتورهاي فروش"), panel);
    print_listed->setObjectName(n("SSCommand16"));
    for (QPushButton* b : {calc, invoices, requests, print_listed}) buttons->addWidget(b);
    buttons->addStretch(1);
    g->addLayout(buttons, row, 0, 1, 4);
    g->setRowStretch(row + 1, 1);
    connect(calc, &QPushButton::clicked, this, [this] { guarded(n("m_calc"), [this] { search(); }); });
    connect(invoices, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand1"), [this] { convert_listed_to_invoices(); }); });
    connect(requests, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand18"), [this] { convert_listed_to_goods_requests(); }); });
    connect(print_listed, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand16"), [this] { print_listed_proformas(); }); });

    auto* v = new QVBoxLayout(page);
    v->addWidget(panel, 1);
    return page;
}

QWidget* sale_sanad_pish::build_list_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    using documents::document_column;
    results_ = make_list_grid(page, n("SSDBGrid4"),
                              {document_column(n("serial"), QStringLiteral("سريال"), {}, 70),
                               document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
                               document_column(n("person_name"), QStringLiteral("خريدار"), {}, 200),
                               document_column(n("person_sale_name"), QStringLiteral("نماينده فروش"), {}, 160),
                               document_column(n("stock_name"), QStringLiteral("نام انبار"), {}, 120),
                               document_column(n("center_name"), QStringLiteral("مرکز فروش"), {}, 120),
                               document_column(n("attach"), QStringLiteral("ملاحظات"), {}, 200)});
    result_lines_ = make_list_grid(page, n("SSDBGrid5"),
                                   {document_column(n("radif"), QStringLiteral("رديف"), {}, 50),
                                    document_column(n("part"), QStringLiteral("كد كالا"), {}, 90),
                                    document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 200),
                                    document_column(n("quantity"), QStringLiteral("تعداد"), QStringLiteral("###,###.##")),
                                    document_column(n("fee"), QStringLiteral("في"), QStringLiteral("###,###")),
                                    document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 110),
                                    document_column(n("takhfif_s"), QStringLiteral("تخفيف شرکتي"), QStringLiteral("###,###")),
                                    document_column(n("takhfif"), QStringLiteral("تخفيف"), QStringLiteral("###,###")),
                                    document_column(n("expire_date"), QStringLiteral("تاريخ اعتبار"))});
    connect(results_, &widgets::data_grid::row_column_changed, this,
            [this](int, const QString&) { guarded(n("SSDBGrid4"), [this] { show_result_lines(); }); });
    v->addWidget(results_, 2);
    v->addWidget(result_lines_, 1);
    use_search_results(results_, n("serial"));
    return page;
}

void sale_sanad_pish::search() {
    proforma_search_filter f;
    auto text = [this](const char* name) { return findChild<QLineEdit*>(n(name))->text(); };
    f.serial_from = text("mserial1");
    f.serial_to = text("mserial2");
    f.date_from = findChild<widgets::jalali_date_edit*>(n("mdate1"))->date_text();
    f.date_to = findChild<widgets::jalali_date_edit*>(n("mdate2"))->date_text();
    f.person = text("mperson_code1");
    f.part = text("mpart_code");
    f.description = text("mdescription1");
    f.attach = text("mattach1");
    f.final = pair_value(this, "check_final", "check_unfinal");
    f.batel = pair_value(this, "check_batel", "check_unbatel");
    f.control_red = pair_value(this, "check_control_red", "check_uncontrol_red");
    f.control_green = pair_value(this, "check_control_green", "check_uncontrol_green");
    f.invoice_issued = pair_value(this, "mpish_factor1", "mpish_factor2");
    f.goods_request_issued = pair_value(this, "mrequest_stock1", "mrequest_stock2");
    const db::row_set rows = sale_list_sanad_distinct(*session().conn, session().company, restrictions(), f);
    quietly([&] {
        results_->fill(rows);
        result_lines_->clear_rows();
    });
    if (rows.empty()) return;
    results_->set_current(0, n("serial"));
    show_result_lines();
    document_tabs()->setCurrentIndex(2);
}

void sale_sanad_pish::show_result_lines() {
    const int row = results_->current_row();
    const qint64 serial = row < 0 ? 0 : results_->text(row, n("serial")).trimmed().toLongLong();
    quietly([&] {
        if (serial == 0)
            result_lines_->clear_rows();
        else
            result_lines_->fill(proforma_search_lines(*session().conn, session().company, serial));
    });
}

std::vector<qint64> sale_sanad_pish::listed_serials() const {
    std::vector<qint64> out;
    for (int r = 0; r < results_->row_count(); ++r) out.push_back(results_->text(r, n("serial")).trimmed().toLongLong());
    return out;
}

void sale_sanad_pish::convert_listed_to_invoices() {
    if (!session().has_right(n("MENU_SALE_SANAD"))) {
        active_prompts().message(this,
                                 QStringLiteral(" جهت صدور فاکتور فروش بايد دسترسي به فرم فاکتور فروش داشته باشيد "));
        return;
    }
    const std::vector<qint64> serials = listed_serials();
    if (serials.empty()) {
        active_prompts().message(this, proforma_texts::no_data);
        return;
    }
    const proforma_conversion_outcome out = store().convert_to_invoices(
        serials, {}, [this](const QString& q) { return active_prompts().yes_no(this, q); });
    if (out.refused) throw *out.refused;
    if (out.invoices.empty()) return;
    show_serial(serials.back());
    active_prompts().notice(this, QStringLiteral(" فاكتور فروش صادر گرديد "));
}

void sale_sanad_pish::convert_listed_to_goods_requests() {
    const std::vector<qint64> serials = listed_serials();
    if (serials.empty()) {
        active_prompts().message(this, proforma_texts::no_data);
        return;
    }
    const proforma_goods_outcome out = sale_proforma_batch(sale_invoice_context::from(session()))
                                           .convert_to_goods_requests(serials, [this](const QString& q) {
                                               return active_prompts().yes_no(this, q);
                                           });
    if (out.refused) throw *out.refused;
    if (out.requests.empty()) return;
    show_serial(serials.back());
    active_prompts().notice(this, proforma_texts::goods_request_issued);
}

}  // namespace sales
