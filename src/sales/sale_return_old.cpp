#include "sales/sale_return_old.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/document_referral.h"
#include "library/cartable_link.h"
#include "library/field_binding.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_printing.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_serials.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_nagad.h"
#include "sales/sale_request.h"
#include "sales/sale_return_print.h"
#include "sales/sale_return_rules.h"
#include "sales/sale_return_texts.h"
#include "sales/sale_return_view.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_line_rules.h"
#include "sales/sale_sanad_serial.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

using documents::document_column;
namespace texts = return_texts;

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Whole rials as the totals show them: grouped, zero shown empty.
QString shown_money(core::money m) {
    return m.rials() == 0 ? QString() : m.format(true);
}
QString plain_money(core::money m) {
    return m.rials() == 0 ? QString() : QString::number(m.rials());
}
QString plain(core::quantity q) {
    return q.units() == 0 ? QString() : q.format(-1, false);
}
QString date_or_empty(const QString& d) {
    return d.trimmed().isEmpty() ? empty_date() : d;
}

// The lines grid's columns in their designed order; the hidden ones carry the unit serials and
// the tax mark of the totals.
std::vector<widgets::grid_column> line_columns() {
    std::vector<widgets::grid_column> c = {
        document_column(n("part"), QStringLiteral("كد كالا"), {}, 90),
        document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 200),
        document_column(n("quantity"), QStringLiteral("تعداد"), QStringLiteral("###,###.##"), 80),
        document_column(n("carton"), QStringLiteral("كارتن"), QStringLiteral("####.#"), 50),
        document_column(n("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 90),
        document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 100),
        document_column(n("takhfif"), QStringLiteral("تخفيف"), QStringLiteral("###,###"), 90),
        document_column(n("center"), QStringLiteral("مركز"), {}, 50),
        document_column(n("projeh"), QStringLiteral("پروژه"), {}, 50),
        document_column(n("expire_date"), QStringLiteral("تاريخ اعتبار"), {}, 80),
        document_column(n("tolid_date"), QStringLiteral("تاريخ توليد"), {}, 80),
        document_column(n("lot_number"), QStringLiteral("سري ساخت"), {}, 80),
        document_column(n("dollar"), QStringLiteral("ارز خارجي"), QStringLiteral("###,###.##"), 80),
        document_column(n("no_dollar"), QStringLiteral("نوع ارز"), {}, 80),
        document_column(n("dollar_convert"), QStringLiteral("نرخ تبديل"), QStringLiteral("###,###,###"), 80),
        document_column(n("gharar"), QStringLiteral("شماره قرارداد"), {}, 90),
        document_column(n("dabir"), QStringLiteral("رديف انديكاتور"), {}, 80),
        document_column(n("no_dabir"), QStringLiteral("نوع نامه"), {}, 80),
        document_column(n("dish"), QStringLiteral("نوع ظرف"), {}, 80),
        document_column(n("dish_serial"), QStringLiteral("سريال ظرف"), {}, 80),
        document_column(n("description"), QStringLiteral("توضيحات"), {}, 240)};
    for (const char* hidden : {"quantity_first", "dish_serial_first", "part_first", "serial_in", "serial_out", "date1",
                               "date2", "attach", "quantity_serial", "amtiyaz", "sample1", "sample2"})
        c.push_back(document_column(n(hidden), n(hidden), {}, 60, false));
    return c;
}

// A number typed into a grid cell, read strictly: thousands separators dropped, "." the decimal
// point; text that is no number is refused (focus on the grid).
core::quantity cell_quantity(const QString& text) {
    const auto q = core::quantity::parse(text);
    if (!q)
        throw refusal(QStringLiteral("«%1» عدد معتبري نيست ..... لطفا مجدد وارد نماييد").arg(text.trimmed()),
                      n("SSDBGrid1"));
    return *q;
}
core::money cell_money(const QString& text) {
    const core::quantity q = cell_quantity(text);
    qint64 r = 0;
    core::detail::divide_rounded(q.units(), core::quantity::one, core::rounding::half_even, r);
    return core::money::from_rials(r);
}

}  // namespace

sale_return_old::sale_return_old(session_state& session, qint64 open_serial, QWidget* parent)
    : sale_return_old(session, open_serial, false, parent) {}

sale_return_old::sale_return_old(session_state& session, qint64 open_serial, review_of_one, QWidget* parent)
    : sale_return_old(session, open_serial, true, parent) {}

sale_return_old::sale_return_old(session_state& session, qint64 open_serial, bool review, QWidget* parent)
    : documents::document_screen(session, n("MENU_SALE_UPDATEABLE"), n("MENU_SALE_DELETEABLE"), parent),
      review_(review) {
    setObjectName(n("sale_return_old"));
    setWindowTitle(QStringLiteral("مرجوع فاكتور فروش & فروش "));
    setLayoutDirection(Qt::RightToLeft);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    entry_page_ = new QWidget(this);
    auto* v = new QVBoxLayout(entry_page_);
    v->addWidget(build_header(entry_page_));
    build_grids(entry_page_);
    v->addWidget(lines_, 3);
    v->addWidget(make_totals_panel(entry_page_, {{n("sum_quantity"), QString()},
                                                 {n("sum_amount"), QStringLiteral("جمع مبلغ")},
                                                 {n("sum_takhfif"), QStringLiteral("جمع تخفيف")},
                                                 {n("sum_sayer"), QStringLiteral("جمع عوامل")},
                                                 {n("sum_final"), QStringLiteral("جمع نهايي")}}));
    auto* inner = new QTabWidget(entry_page_);
    inner->setObjectName(n("SSTab2"));
    auto* remark_page = new QWidget;
    auto* remark = new QVBoxLayout(remark_page);
    remark->addWidget(text_box(remark_page, "Mattach", 500));
    remark->addStretch(1);
    inner->addTab(remark_page, QStringLiteral("ملاحظات"));
    inner->addTab(additions_, QStringLiteral("عوارض"));
    history_ = make_list_grid(nullptr, n("history"),
                              {document_column(n("carbar"), QStringLiteral("نام کاربر"), {}, 160),
                               document_column(n("amal"), QStringLiteral("نوع عمل"), {}, 120),
                               document_column(n("zaman"), QStringLiteral("تاريخ / زمان"), {}, 160)});
    inner->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    build_supplementary(inner);
    inner->addTab(build_tools(entry_page_), QStringLiteral("ابزار"));
    referrals_ = make_list_grid(nullptr, n("SSDBGrid_auto"), referral_columns());
    inner->addTab(referrals_, QStringLiteral("اتوماسيون"));
    v->addWidget(inner, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    add_referral_button(this, buttons, this->session(), QStringLiteral("MENU_SALE_SEND2AUTO"), 25);
    buttons->addStretch(1);
    v->addLayout(buttons);
    build_discount_frame(entry_page_);

    tabs->addTab(entry_page_, QStringLiteral(" ورود اطلاعات "));
    tabs->addTab(build_search_tab(), QStringLiteral(" جستجو "));
    tabs->addTab(build_list_tab(), QStringLiteral("ليست اطلاعات "));
    picture_page_ = build_picture_tab();
    tabs->addTab(picture_page_, QStringLiteral(" تصوير "));
    use_document_tabs(tabs, entry_page_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) watch(b);
    for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) watch(c);

    connect_marks();
    disconnect(button("m_delete"), nullptr, this, nullptr);
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { delete_return(); });
    guarded(objectName(), [this] { apply_settings(); });
    fit_to_work_area(QSize(1200, 760));
    if (review_) set_apart_what_a_review_lacks(tabs, inner);
    // The requested return, or the last one when it is not there (a review shows nothing then).
    std::optional<qint64> first;
    guarded(objectName(), [&] {
        if (open_serial != 0 && store().load(open_serial))
            first = open_serial;
        else if (!review_)
            first = last_serial();
        else
            active_prompts().message(this, QStringLiteral(" شماره سند ") + QString::number(open_serial) +
                                               QStringLiteral(" وجود ندارد "));
    });
    show_serial(first);
}

void sale_return_old::set_apart_what_a_review_lacks(QTabWidget* tabs, QTabWidget* inner) {
    // The receipt's and the voucher's buttons, under the review's names, and the finality
    // button leave the tools for a row of the header.
    QLineEdit* receipt = box("msanad_stock");
    auto* header = qobject_cast<QGridLayout*>(receipt->parentWidget()->layout());
    auto* row = new QHBoxLayout;
    for (const auto& [name, review_name] : {std::pair{"SSCommand17", "SSCommand1"}, std::pair{"SSCommand15", "SSCommand4"},
                                            std::pair{"final", "final"}}) {
        QPushButton* b = button(name);
        if (!b) continue;
        b->setObjectName(n(review_name));
        row->addWidget(b);
    }
    row->addStretch(1);
    header->addLayout(row, header->rowCount(), 0, 1, 6);
    set_apart_ = std::make_unique<QWidget>();
    QList<QWidget*> apart{tabs->widget(1), tabs->widget(2), button("m_auto")};
    for (int i = 0; i < inner->count(); ++i)
        if (inner->tabText(i).trimmed() == QStringLiteral("ابزار")) apart << inner->widget(i);
    for (QWidget* w : apart) {
        if (!w) continue;
        if (const int at = tabs->indexOf(w); at >= 0) tabs->removeTab(at);
        if (const int at = inner->indexOf(w); at >= 0) inner->removeTab(at);
        w->setParent(set_apart_.get());
    }
}

QWidget* sale_return_old::build_header(QWidget* page) {
    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    auto place = [&](int row, int col, const QString& caption, QWidget* w, const char* label = nullptr) {
        g->addWidget(caption_label(panel, label, caption), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    auto* serial = text_box(panel, "mserial", 5);
    serial->setReadOnly(true);
    place(0, 0, QStringLiteral("سريال فاكتور"), serial, "Label42");
    auto* factor = text_box(panel, "mfactor", 10);
    filter_number_keys(factor);
    place(0, 1, QStringLiteral("شماره فاكتور"), factor, "Label16");
    date_ = date_edit(panel, "MDATE");
    place(0, 2, QStringLiteral("تاريخ برگشت"), date_, "Label1");
    place(1, 0, QStringLiteral("نام خريدار"), lookup(panel, "person_list"), "Label2");
    place(1, 1, QStringLiteral("انبار كالا"), lookup(panel, "stock_list"), "Label3");
    place(1, 2, QStringLiteral("مركز فروش"), lookup(panel, "center_list"), "Label4");
    for (const char* hidden : {"Mperson", "mperson_code", "mstock", "mstock_code", "mcenter", "mcenter_code"})
        g->addWidget(text_box(panel, hidden, 0, true), 0, 7);
    auto* receipt = text_box(panel, "msanad_stock", 6);
    auto* voucher = text_box(panel, "MHASAB", 6);
    voucher->setToolTip(QStringLiteral("سند حسابداري"));
    for (QLineEdit* b : {receipt, voucher}) {
        b->setReadOnly(true);
        b->setMaximumWidth(90);
    }
    place(2, 0, QStringLiteral("رسيد انبار"), receipt, "Label5");
    place(2, 1, QStringLiteral("سند حسابداري"), voucher);
    // The ledger account of the posting: the accounts allowed for sales, else every ledger
    // account; the account chosen is held in `mmoein`.
    auto* moein = lookup(panel, "moein_list");
    place(2, 2, QStringLiteral("تشخيص حساب"), moein, "Label40");
    g->addWidget(text_box(panel, "mmoein", 20, true), 0, 7);
    bind_posting_accounts(moein, lookups_, session(), 100);
    connect(moein, &widgets::lookup_combo::chosen, this,
            [this, moein](int) { box("mmoein")->setText(moein->value(n("number")).toString().trimmed()); });
    moein->set_leave_check([this, moein] {
        const QString typed = moein->currentText().trimmed();
        if (typed.isEmpty()) {
            box("mmoein")->clear();
            return true;
        }
        if (typed == box("mmoein")->text().trimmed()) return true;
        active_prompts().message(this, not_in_list_text());
        return false;
    });
    moein->setCurrentIndex(-1);
    auto* marks = new QHBoxLayout;
    marks->addWidget(check_box(panel, "old_year", QStringLiteral("مرجوع سالهاي قبل")));
    marks->addWidget(check_box(panel, "mbatel", QStringLiteral("باطل شده")));
    marks->addWidget(check_box(panel, "mcontrol_red", QStringLiteral("كنترل شد")));
    marks->addWidget(check_box(panel, "mcontrol_green", QStringLiteral("كنترل شد")));
    marks->addStretch(1);
    g->addLayout(marks, 4, 0, 1, 6);
    // The sales agent, with the button of his person file beside the picker.
    auto* agent_row = new QHBoxLayout;
    agent_row->addWidget(lookup(panel, "person_sale_list"), 1);
    auto* agent_file = push(panel, "SSCommand7", QStringLiteral("پرونده فروشنده"));
    agent_file->setToolTip(QStringLiteral("پرونده فروشنده"));
    connect(agent_file, &QPushButton::clicked, this, [this] { guarded(n("SSCommand7"), [this] { side_button(n("SSCommand7")); }); });
    agent_row->addWidget(agent_file);
    g->addWidget(caption_label(panel, "Label7", QStringLiteral("نماينده فروش")), 3, 0);
    g->addLayout(agent_row, 3, 1);
    for (const char* hidden : {"mperson_sale", "mperson_code_sale", "mno_person_sale"})
        g->addWidget(text_box(panel, hidden, 0, true), 0, 7);
    widgets::lookup_combo* agents = pick("person_sale_list");
    agents->set_columns({document_column(n("serial"), QStringLiteral("سريال"), {}, 70),
                         document_column(n("no_person"), {}, {}, 0, false),
                         document_column(n("name"), QStringLiteral("نام"), {}, 220)});
    agents->set_display_column(n("name"));
    agents->set_value_column(n("serial"));
    agents->set_rows(sale_agent_list(*session().conn, session().company, QString()));
    agents->setCurrentIndex(-1);
    connect(agents, &widgets::lookup_combo::chosen, this, [this, agents](int) {
        box("mperson_sale")->setText(agents->currentText().trimmed());
        box("mperson_code_sale")->setText(agents->value().toString().trimmed());
        box("mno_person_sale")->setText(agents->value(n("no_person")).toString().trimmed());
    });
    // Leaving: an empty box names no agent; a text that is not the agent chosen is refused.
    agents->set_leave_check([this, agents] {
        const QString typed = agents->currentText().trimmed();
        if (typed.isEmpty()) {
            box("mperson_sale")->clear();
            box("mperson_code_sale")->setText(QStringLiteral("0"));
            box("mno_person_sale")->setText(QStringLiteral("0"));
            return true;
        }
        if (typed == box("mperson_sale")->text().trimmed()) return true;
        active_prompts().message(this, not_in_list_text());
        return false;
    });

    // A picked buyer, warehouse or centre leaves its name and code in the hidden holders.
    const std::tuple<const char*, const char*, const char*, const char*> picks[] = {
        {"person_list", "list_file_person", "Mperson", "mperson_code"},
        {"stock_list", "list_stock", "mstock", "mstock_code"},
        {"center_list", "list_center", "mcenter", "mcenter_code"}};
    for (const auto& [name, kind, name_box, code_box] : picks) {
        widgets::lookup_combo* p = pick(name);
        bind_lookup(p, lookups_, session(), n(kind));
        require_in_list(p, this);
        connect(p, &widgets::lookup_combo::chosen, this, [this, p, name_box, code_box](int) {
            box(name_box)->setText(p->currentText().trimmed());
            box(code_box)->setText(p->value().toString().trimmed());
        });
        p->setCurrentIndex(-1);
    }
    return panel;
}

void sale_return_old::place_supplementary(QWidget* page, QGridLayout* g, bool search) {
    const sale_setup settings = load_sale_settings(*session().conn, session().company).sale;
    auto named = [](const QString& setting, const QString& design) {
        return setting.trimmed().isEmpty() ? design : setting;
    };
    // The label and box names of the search carry a "1" (`mtakmil11`, `mnum_barnameh1`).
    const std::tuple<const char*, QString, const char*, int> fields[] = {
        {"mtakmil1", named(settings.takmil1, QStringLiteral("شماره بارنامه")), "mnum_barnameh", 50},
        {"mtakmil2", named(settings.takmil2, QStringLiteral("شماره پخش ")), "mnum_distribute", 10},
        {"mtakmil3", named(settings.takmil3, QStringLiteral("نام راننده")), "mname_driver", 50},
        {"mtakmil4", named(settings.takmil4, QStringLiteral("شماره گمركي")), "mnum_gomrok", 50},
        {"mtakmil5", named(settings.takmil5, QStringLiteral("تاريخ پخش")), "mdate_distribute", 0},
        {"mtakmil6", named(settings.takmil6, search ? QStringLiteral("ش خودرو") : QStringLiteral("شماره خودرو")),
         "mcar_driver", 50}};
    int k = 0;
    for (const auto& [label, caption, name, length] : fields) {
        const QByteArray box_name = QByteArray(name) + (search ? "1" : "");
        const QByteArray label_name = QByteArray(label) + (search ? "1" : "");
        QWidget* field = length == 0 ? static_cast<QWidget*>(date_edit(page, box_name.constData()))
                                     : static_cast<QWidget*>(text_box(page, box_name.constData(), length));
        g->addWidget(caption_label(page, label_name.constData(), caption), k / 3, (k % 3) * 2);
        g->addWidget(field, k / 3, (k % 3) * 2 + 1);
        ++k;
    }
}

void sale_return_old::build_supplementary(QTabWidget* inner) {
    // The labels take the company's captions; where it names none, the built-in ones stay, as on
    // the invoice and the return review (a new company names none).
    const sale_setup settings = load_sale_settings(*session().conn, session().company).sale;
    auto named = [](const QString& setting, const QString& design) {
        return setting.trimmed().isEmpty() ? design : setting;
    };
    auto page = [inner](const QString& title) {
        auto* w = new QWidget(inner);
        auto* g = new QGridLayout(w);
        inner->addTab(w, title);
        return std::pair{w, g};
    };
    auto [first, g1] = page(QStringLiteral("تكميلي 1"));
    place_supplementary(first, g1, false);
    g1->setRowStretch(2, 1);
    auto [second, g2] = page(QStringLiteral("تكميلي 2"));
    auto* prepayment = text_box(second, "MPISH_PAR", 15);
    // Plain while typed, grouped once left.
    new whole_range_box(prepayment, 12, 15);
    g2->addWidget(caption_label(second, "mtakmil7", named(settings.takmil7, QStringLiteral("پيش پرداخت"))), 0, 0);
    g2->addWidget(prepayment, 0, 1);
    g2->addWidget(caption_label(second, "mtakmil8", named(settings.takmil8, QStringLiteral("تاريخ تسويه"))), 0, 2);
    g2->addWidget(date_edit(second, "mdate_pool"), 0, 3);
    auto* nature = new QComboBox(second);
    nature->setObjectName(n("MIN_OUT"));
    nature->setEditable(true);
    g2->addWidget(caption_label(second, "Label45", QStringLiteral("ماهيت")), 1, 0);
    g2->addWidget(nature, 1, 1);
    g2->addWidget(check_box(second, "mrasmi", QStringLiteral("فاکتور رسمي")), 1, 2);
    auto* pos = check_box(second, "mpos", QStringLiteral("POS"));
    pos->setToolTip(QStringLiteral("دريافت مبلغ فاکتور از طريق دستگاه POS"));
    g2->addWidget(pos, 2, 0);
    g2->addWidget(check_box(second, "mnasab", QStringLiteral("حد نصاب")), 2, 1);
    g2->setRowStretch(3, 1);
}

QWidget* sale_return_old::build_tools(QWidget* page) {
    auto* tools = new QWidget(page);
    auto* h = new QHBoxLayout(tools);
    auto* serials = push(tools, "serial_number", QStringLiteral("شماره سريال"));
    connect(serials, &QPushButton::clicked, this,
            [this] { guarded(n("serial_number"), [this] { edit_line_serials(); }); });
    auto* copy = push(tools, "m_copy", QStringLiteral("کپي از فاکتور فروش"));
    auto* copy_box = text_box(tools, "copy_sanad1", 10, true);
    filter_number_keys(copy_box);
    copy_box->setMaximumWidth(90);
    connect(copy, &QPushButton::clicked, this, [copy_box] {
        copy_box->clear();
        copy_box->show();
        copy_box->setFocus();
    });
    connect(copy_box, &QLineEdit::editingFinished, this, [this, copy_box] {
        if (copy_box->isHidden()) return;
        guarded(n("copy_sanad1"), [this] { copy_invoice(); });
    });
    auto* insert = push(tools, "insert_row", QStringLiteral("درج رديف"));
    insert->setToolTip(QStringLiteral("درج رديف"));
    connect(insert, &QPushButton::clicked, this, [this] { guarded(n("insert_row"), [this] { insert_line(); }); });
    auto* treasury = push(tools, "mm_pos", QStringLiteral("اسناد دريافت نقدي و چك"));
    connect(treasury, &QPushButton::clicked, this, [this] { guarded(n("mm_pos"), [this] { open_treasury(); }); });
    // Finalising returns by dates, whatever the sales settings say.
    auto* finalise = push(tools, "final", QStringLiteral("قطعي نمودن"));
    connect(finalise, &QPushButton::clicked, this, [this] {
        guarded(n("final"), [this] {
            open_named_screen(this, n("sale_final_return"), QStringLiteral("قطعي نمودن"));
            if (const qint64 shown = box("mserial")->text().trimmed().toLongLong()) show_serial(shown);
        });
    });
    for (QWidget* w : std::initializer_list<QWidget*>{insert, serials, copy, copy_box, treasury, finalise}) h->addWidget(w);
    build_side_tools(h);
    h->addStretch(1);
    return tools;
}

void sale_return_old::build_grids(QWidget* page) {
    lines_ = make_grid(page, n("SSDBGrid1"), line_columns());
    connect(lines_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { guarded(n("SSDBGrid1"), [&] { on_cell_changed(row, column); }); });
    connect(lines_, &widgets::data_grid::left, this,
            [this] { guarded(n("SSDBGrid1"), [this] { calc_return_totals(); }); });
    // The item by its code; the name follows.
    items_ = new widgets::grid_drop_down(this);
    items_->setObjectName(n("SSDBDropDown1"));
    bind_lookup(items_, lookups_, session(), n("list_part"));
    items_->set_value_column(n("number"));
    lines_->attach_drop_down(n("part"), items_);
    require_in_list(items_, n("number"), this, [this](int) {
        const int row = lines_->current_row();
        if (row >= 0) lines_->set_text(row, n("part_name"), items_->value(n("name")).toString().trimmed());
    });

    additions_ = make_grid(page, n("SSDBGrid3"),
                           {document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###,###"), 110),
                            document_column(n("name"), QStringLiteral("نام "), {}, 240),
                            document_column(n("serial"), QStringLiteral("سريال"), {}, 60)});
    for (const char* hidden : {"percent_add", "num_add", "no_add", "arzesh", "mabna", "mabna_takhfif", "takhfif"})
        additions_->add_column(document_column(n(hidden), n(hidden), {}, 40, false));
    additions_list_ = new widgets::grid_drop_down(this);
    additions_list_->setObjectName(n("SSDBDropDown3"));
    guarded(n("SSDBDropDown3"), [this] {
        std::vector<QVector<QVariant>> kinds;
        for (const salesmgmt::add_menu_kind& k : salesmgmt::sale_add_menus_sp(*session().conn, session().company))
            kinds.push_back({k.name, k.serial});
        additions_list_->set_rows(db::row_set({n("name"), n("serial")}, kinds));
    });
    additions_list_->set_columns({document_column(n("name"), QStringLiteral("نام "), {}, 200),
                                  document_column(n("serial"), QStringLiteral("سريال"), {}, 60)});
    additions_list_->set_value_column(n("name"));
    additions_->attach_drop_down(n("name"), additions_list_);
    connect(additions_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& column) {
        guarded(n("SSDBGrid3"), [this, row, column] {
            if (column != u"name") return;
            const QString name = additions_->text(row, n("name")).trimmed();
            const QString serial = additions_list_->find_equal(n("name"), name)
                                       ? additions_list_->value(n("serial")).toString()
                                       : QString();
            const auto kind = salesmgmt::find_add_menu_kind(*session().conn, session().company, serial);
            if (!kind) return;
            sale_invoice_addition a = addition_from_kind(*kind);
            apply_chosen_kind(a, totals_.sum_amount, totals_.sum_takhfif);
            put_addition(row, a);
            calc_return_totals();
        });
    });
    connect(additions_, &widgets::data_grid::left, this,
            [this] { guarded(n("SSDBGrid3"), [this] { calc_return_totals(); }); });
}

void sale_return_old::build_discount_frame(QWidget* page) {
    // One discount of the whole return, as rials or a percent of its gross amount: shown by a click
    // on the header of the discount column, applied and hidden when its amount box is left.
    auto* frame = new QFrame(page);
    frame->setObjectName(n("takhfif_Frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("لطفا مبلغ و يا درصد تخفيف را وارد نماييد"), frame), 0, 0, 1, 2);
    auto* percent = text_box(frame, "takhfif_percent", 6);
    auto* money = text_box(frame, "takhfif_money", 15);
    filter_number_keys(percent);
    filter_number_keys(money);
    g->addWidget(percent, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("%"), frame), 1, 1);
    g->addWidget(money, 2, 0, 1, 2);
    frame->adjustSize();
    frame->hide();
    discount_frame_ = frame;
    connect(lines_, &widgets::data_grid::header_clicked, this, [this, frame, percent](const QString& column) {
        if (column != u"takhfif" || mode() == screen_mode::empty) return;
        frame->move(lines_->geometry().topLeft() + QPoint(8, 8));
        frame->raise();
        frame->show();
        percent->setFocus();
    });
    connect(money, &QLineEdit::editingFinished, this, [this, frame] {
        if (frame->isHidden()) return;
        frame->hide();
        guarded(n("takhfif_money"), [this] { apply_lump_discount(); });
    });
}

void sale_return_old::apply_settings() {
    const sale_settings s = load_sale_settings(*session().conn, session().company);
    check("mcontrol_red")->setText(s.sale.title_red);
    check("mcontrol_green")->setText(s.sale.title_green);
    lines_->set_column_visible(n("takhfif"), true);
    for (const char* c : {"dish", "dish_serial"}) lines_->set_column_visible(n(c), s.sale.dish != 0);
    lines_->set_column_visible(n("center"), s.sale.center != 0);
    lines_->set_column_visible(n("projeh"), s.sale.projeh != 0);
    for (const char* c : {"expire_date", "tolid_date", "lot_number"})
        lines_->set_column_visible(n(c), s.sale.expire_date != 0);
    lines_->set_column_visible(n("gharar"), s.sale.gharar != 0);
    const bool letters = store().letter_columns_shown();
    for (const char* c : {"dabir", "no_dabir"}) lines_->set_column_visible(n(c), letters);
    for (const char* c : {"dollar", "dollar_convert", "no_dollar"})
        lines_->set_column_visible(n(c), s.sale.dollar != 0);
    if (!s.stock.dish_name.isEmpty()) lines_->set_caption(n("dish"), s.stock.dish_name);
    if (!s.stock.dish_name2.isEmpty()) lines_->set_caption(n("dish_serial"), s.stock.dish_name2);
    auto* nature = findChild<QComboBox*>(n("MIN_OUT"));
    nature->addItem(texts::default_in_out);
    nature->setCurrentIndex(-1);
}

void sale_return_old::apply_rights() {
    if (review_) return;  // the read-only mode holds every control
    // The POS and threshold marks are set on the review; a save here writes both as 0.
    for (const char* mark : {"mpos", "mnasab"}) check(mark)->setEnabled(false);
    const bool editable = mode() != screen_mode::empty;
    check("mcontrol_red")->setEnabled(editable && session().has_right(n("MENU_SALE_CONTROL_RED")));
    check("mcontrol_green")->setEnabled(editable && session().has_right(n("MENU_SALE_CONTROL_GREEN")));
    for (const char* link : {"msanad_stock", "MHASAB"})
        box(link)->setReadOnly(!session().has_right(n("MENU_SALE_ARTABAT_UPDATEABLE")));
    check("mbatel")->setEnabled(mode() == screen_mode::shown);
    if (auto* b = findChild<QPushButton*>(n("serial_number"))) b->setEnabled(mode() == screen_mode::shown);
    for (const char* b : {"picture_save", "picture_delete"})
        if (auto* p = findChild<QPushButton*>(n(b))) p->setEnabled(session().has_right(n("MENU_SALE_UPDATEABLE")));
}

void sale_return_old::mode_changed() {
    documents::document_screen::mode_changed();
    apply_rights();
}

QLineEdit* sale_return_old::box(const char* name) const {
    return findChild<QLineEdit*>(n(name));
}
QCheckBox* sale_return_old::check(const char* name) const {
    return findChild<QCheckBox*>(n(name));
}
widgets::lookup_combo* sale_return_old::pick(const char* name) const {
    return findChild<widgets::lookup_combo*>(n(name));
}

sale_return_store sale_return_old::store() {
    return sale_return_store(sale_invoice_context::from(session()));
}

std::optional<qint64> sale_return_old::first_serial() {
    return return_serial_near(*session().conn, session().company, 0, 1);
}
std::optional<qint64> sale_return_old::last_serial() {
    return return_serial_near(*session().conn, session().company, 0, -1);
}
std::optional<qint64> sale_return_old::serial_before(qint64 serial) {
    return return_serial_near(*session().conn, session().company, serial, -1);
}
std::optional<qint64> sale_return_old::serial_after(qint64 serial) {
    return return_serial_near(*session().conn, session().company, serial, 1);
}

void sale_return_old::empty_file() {
    quietly([this] {
        lines_->clear_rows();
        additions_->clear_rows();
        history_->clear_rows();
        referrals_->clear_rows();
        for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) {
            if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
                d->clear_date();
            else
                b->clear();
        }
        for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) c->setChecked(false);
        for (widgets::lookup_combo* p : entry_page_->findChildren<widgets::lookup_combo*>()) p->setCurrentIndex(-1);
        findChild<QComboBox*>(n("MIN_OUT"))->setCurrentText(QString());
        for (const char* t : {"sum_quantity", "sum_amount", "sum_takhfif", "sum_sayer", "sum_final"})
            set_total(n(t), {});
    });
    if (discount_frame_) discount_frame_->hide();
    loaded_ = {};
    totals_ = {};
}

bool sale_return_old::load_serial(qint64 serial) {
    auto l = store().load(serial);
    if (!l) return false;
    empty_file();
    loaded_ = *l;
    const sale_invoice& d = loaded_.ret.document;
    quietly([&] {
        box("mserial")->setText(QString::number(d.serial));
        box("mfactor")->setText(d.factor.trimmed());
        date_->set_date_text(d.date);
        box("Mattach")->setText(d.attach.trimmed());
        findChild<QComboBox*>(n("MIN_OUT"))->setCurrentText(d.in_out.trimmed());
        check("old_year")->setChecked(loaded_.ret.old_year);
        check("mbatel")->setChecked(d.batel);
        check("mrasmi")->setChecked(d.rasmi);
        check("mpos")->setChecked(d.pos != 0);
        check("mnasab")->setChecked(d.nasab != 0);
        check("mcontrol_red")->setChecked(d.control_red);
        check("mcontrol_green")->setChecked(d.control_green);
        const std::tuple<const char*, QString, const char*, QString, const char*> shown[] = {
            {"person_list", d.person_name, "Mperson", d.person, "mperson_code"},
            {"stock_list", d.stock_name, "mstock", d.stock, "mstock_code"},
            {"center_list", d.center_name, "mcenter", d.center, "mcenter_code"}};
        for (const auto& [list, name, name_box, code, code_box] : shown) {
            pick(list)->setCurrentText(name.trimmed());
            box(name_box)->setText(name.trimmed());
            box(code_box)->setText(name.trimmed().isEmpty() ? QString() : code.trimmed());
        }
        show_agent(d);
        widgets::lookup_combo* moein = pick("moein_list");
        moein->setCurrentIndex(-1);
        moein->select_value(d.moein.trimmed());
        moein->setEditText(d.moein.trimmed());
        box("mmoein")->setText(d.moein.trimmed());
        const std::pair<const char*, QString> supplementary[] = {
            {"mnum_barnameh", d.num_barnameh}, {"mnum_distribute", d.num_distribute}, {"mname_driver", d.name_driver},
            {"mnum_gomrok", d.num_gomrok},     {"mcar_driver", d.car_driver}};
        for (const auto& [name, text] : supplementary) box(name)->setText(text.trimmed());
        findChild<widgets::jalali_date_edit*>(n("mdate_distribute"))->set_date_text(date_or_empty(d.date_distribute));
        findChild<widgets::jalali_date_edit*>(n("mdate_pool"))->set_date_text(date_or_empty(d.date_pool));
        box("MPISH_PAR")->setText(d.pish_par.rials() == 0 ? QString() : d.pish_par.format(true));
        for (const invoice_history_row& h : loaded_.history) history_->add_row({h.carbar, h.amal, h.zaman});
        show_referrals(referrals_, loaded_.referrals);
        box("msanad_stock")->setText(d.sanad_stock == 0 ? QString() : QString::number(d.sanad_stock));
        box("MHASAB")->setText(d.hasab == 0 ? QString() : QString::number(d.hasab));
        show_lines(d);
        show_additions(d);
    });
    calc_return_totals();
    return true;
}

void sale_return_old::show_lines(const sale_invoice& doc) {
    for (const sale_invoice_line& l : doc.lines) {
        QStringList in, out, d1, d2, at, q;
        for (const sale_invoice_serial& s : doc.serials) {
            if (s.radif_sale != l.radif - 1) continue;
            in << s.serial_in;
            out << s.serial_out;
            d1 << s.date1;
            d2 << s.date2;
            at << s.attach;
            q << QString::number(s.quantity);
        }
        // Blank rows keep the positions the lines were stored at.
        while (lines_->row_count() < l.radif - 1) lines_->add_row({});
        const QString sep = QStringLiteral(";");
        lines_->add_row({l.part.trimmed(),
                         l.part_name.trimmed(),
                         plain(l.quantity),
                         plain(l.carton),
                         plain(l.fee),
                         plain_money(l.amount),
                         plain_money(l.takhfif),
                         l.center.trimmed(),
                         l.projeh.trimmed(),
                         l.expire_date,
                         l.tolid_date,
                         l.lot_number.trimmed(),
                         plain(l.dollar),
                         l.no_dollar.trimmed(),
                         l.dollar_convert == 0 ? QString() : QString::number(l.dollar_convert),
                         l.gharar.trimmed(),
                         l.dabir == 0 ? QString() : QString::number(l.dabir),
                         l.no_dabir.trimmed(),
                         l.dish.trimmed(),
                         l.dish_serial.trimmed(),
                         l.description.trimmed(),
                         plain(l.quantity),
                         l.dish_serial,
                         l.part,
                         in.join(sep),
                         out.join(sep),
                         d1.join(sep),
                         d2.join(sep),
                         at.join(sep),
                         q.join(sep),
                         QString::number(l.amtiyaz),
                         QString(),
                         QString()});
    }
}

void sale_return_old::put_addition(int row, const sale_invoice_addition& a) {
    auto put = [&](const char* column, const QString& v) {
        if (additions_->text(row, n(column)) != v) additions_->set_text(row, n(column), v);
    };
    put("amount", QString::number(a.amount.rials()));
    put("name", a.name);
    put("serial", a.serial);
    put("percent_add", a.percent_add.format(-1, false));
    put("num_add", QString::number(a.num_add.rials()));
    put("no_add", QString::number(a.no_add));
    put("arzesh", QString::number(a.arzesh));
    put("mabna", QString::number(a.mabna));
    put("mabna_takhfif", QString::number(a.mabna_takhfif));
    put("takhfif", QString::number(a.takhfif));
}

void sale_return_old::show_additions(const sale_invoice& doc) {
    for (const sale_invoice_addition& a : doc.additions) {
        additions_->add_row(QStringList(additions_->column_count(), QString()));
        put_addition(additions_->row_count() - 1, a);
    }
    // A blank row to choose another addition or deduction in.
    additions_->add_row(QStringList(additions_->column_count(), QString()));
}

void sale_return_old::read_lines(sale_invoice& doc) {
    doc.lines.clear();
    doc.serials.clear();
    for (int row = 0; row < lines_->row_count(); ++row) {
        auto cell = [&](const char* c) { return lines_->text(row, n(c)); };
        if (cell("part").trimmed().isEmpty()) continue;
        sale_invoice_line l;
        l.radif = row + 1;
        l.part = cell("part").trimmed();
        l.part_name = cell("part_name").trimmed();
        l.quantity = cell_quantity(cell("quantity"));
        l.carton = cell_quantity(cell("carton"));
        l.fee = cell_quantity(cell("fee"));
        l.amount = cell_money(cell("amount"));
        l.takhfif = cell_money(cell("takhfif"));
        l.center = cell("center").trimmed();
        l.projeh = cell("projeh").trimmed();
        l.expire_date = date_or_empty(cell("expire_date"));
        l.tolid_date = date_or_empty(cell("tolid_date"));
        l.lot_number = cell("lot_number").trimmed();
        l.dollar = cell_quantity(cell("dollar"));
        l.no_dollar = cell("no_dollar").trimmed();
        l.dollar_convert = cell_money(cell("dollar_convert")).rials();
        l.gharar = cell("gharar").trimmed();
        l.dabir = cell_money(cell("dabir")).rials();
        l.no_dabir = cell("no_dabir").trimmed();
        l.dish = cell("dish").trimmed();
        l.dish_serial = cell("dish_serial").trimmed();
        l.description = cell("description").trimmed();
        l.amtiyaz = cell_money(cell("amtiyaz")).rials();
        l.sample2 = cell("sample2").trimmed() == u"1" ? *core::rate::from_percent(1) : core::rate();
        doc.lines.push_back(l);
        // Units: entry k of each ";" list is unit k + 1 of the line.
        const QString in = cell("serial_in");
        if (in.isEmpty()) continue;
        const std::vector<serial_row> units = split_serial_lists(
            {in, cell("serial_out"), cell("date1"), cell("date2"), cell("attach"), cell("quantity_serial")});
        for (size_t k = 0; k < units.size(); ++k) {
            sale_invoice_serial s;
            s.radif_sale = row;
            s.radif = qint64(k) + 1;
            s.part = l.part;
            s.serial_in = units[k].in;
            s.serial_out = units[k].out;
            s.date1 = date_or_empty(units[k].first);
            s.date2 = date_or_empty(units[k].end);
            s.attach = units[k].desc;
            s.quantity = cell_money(units[k].quantity).rials();
            doc.serials.push_back(s);
        }
    }
}

void sale_return_old::read_additions(sale_invoice& doc) {
    doc.additions.clear();
    for (int row = 0; row < additions_->row_count(); ++row) {
        auto cell = [&](const char* c) { return additions_->text(row, n(c)); };
        if (cell("name").trimmed().isEmpty()) continue;
        sale_invoice_addition a;
        a.serial = cell("serial").trimmed();
        a.name = cell("name").trimmed();
        a.amount = cell_money(cell("amount"));
        a.percent_add = core::rate::parse(cell("percent_add")).value_or(core::rate());
        a.num_add = cell_money(cell("num_add"));
        a.no_add = cell_money(cell("no_add")).rials();
        a.arzesh = cell_money(cell("arzesh")).rials();
        a.mabna = cell_money(cell("mabna")).rials();
        a.mabna_takhfif = cell_money(cell("mabna_takhfif")).rials();
        a.takhfif = cell_money(cell("takhfif")).rials();
        doc.additions.push_back(a);
    }
}

invoice_totals sale_return_old::calc_return_totals() {
    if (computing_) return totals_;
    computing_ = true;
    struct reset {
        bool& flag;
        ~reset() { flag = false; }
    } r{computing_};
    sale_return ret;
    read_lines(ret.document);
    read_additions(ret.document);
    totals_ = sales::calc_return_totals(ret, store().item_tax());
    quietly([&] {
        for (const sale_invoice_line& l : ret.document.lines)
            lines_->set_text(int(l.radif) - 1, n("sample2"),
                             l.sample2.is_zero() ? QStringLiteral("0") : QStringLiteral("1"));
        int k = 0;
        for (int row = 0; row < additions_->row_count() && k < int(ret.document.additions.size()); ++row) {
            if (additions_->text(row, n("name")).trimmed().isEmpty()) continue;
            put_addition(row, ret.document.additions[size_t(k++)]);
        }
    });
    set_total(n("sum_quantity"), totals_.sum_quantity.format(1, true));
    set_total(n("sum_amount"), shown_money(totals_.sum_amount));
    set_total(n("sum_takhfif"), shown_money(totals_.sum_takhfif));
    set_total(n("sum_sayer"), shown_money(totals_.sum_sayer));
    set_total(n("sum_final"), shown_money(totals_.sum_final));
    return totals_;
}

void sale_return_old::on_cell_changed(int row, const QString& column) {
    line_cells line;
    line.part = lines_->text(row, n("part"));
    line.quantity = lines_->text(row, n("quantity"));
    line.carton = lines_->text(row, n("carton"));
    line.fee = lines_->text(row, n("fee"));
    line.amount = lines_->text(row, n("amount"));
    after_return_line_change(line, column, [this](const QString& part) {
        return item_zarib1(*session().conn, session().company, part);
    });
    quietly([&] {
        for (const auto& [cell, text] : {std::pair{"quantity", &line.quantity}, std::pair{"fee", &line.fee},
                                         std::pair{"amount", &line.amount}})
            if (lines_->text(row, n(cell)) != *text) lines_->set_text(row, n(cell), *text);
    });
}

void sale_return_old::apply_lump_discount() {
    // Both boxes are read strictly: "1,500" is 1500, text that is no number is refused.
    const core::money m = core::money::from_rials(fields::take_units(box("takhfif_money"), 0));
    const core::rate p = core::rate::from_units(fields::take_units(box("takhfif_percent"), core::rate::scale));
    const core::money gross = calc_return_totals().sum_amount;
    if (!invoice_discount_applies(m, p, gross)) return;
    if (!active_prompts().yes_no(
            this, QStringLiteral(" آيا شما مايليد مبلغ تخفيف در رديفهاي فاکتور به نسبت مبلغ رديفها تقسيم گردد ") +
                      QStringLiteral("\r\r") + QStringLiteral(" ..... ادامه ")))
        return;
    sale_invoice doc;
    read_lines(doc);
    spread_invoice_discount(doc, m, p, gross);
    for (const sale_invoice_line& l : doc.lines)
        lines_->set_text(int(l.radif) - 1, n("takhfif"), plain_money(l.takhfif));
    calc_return_totals();
}

void sale_return_old::copy_invoice() {
    QLineEdit* copy_box = box("copy_sanad1");
    const qint64 serial = fields::take_units(copy_box, 0);
    copy_box->hide();
    if (serial <= 0) return;
    const std::vector<sale_invoice_line> lines = store().invoice_lines(serial);
    if (lines.empty()) {
        active_prompts().notice(this, texts::invoice_not_found);
        return;
    }
    // Appended after the lines already in the grid, as the invoice holds them; empty lines left
    // at the end of the grid make way.
    while (lines_->row_count() > 0 && lines_->text(lines_->row_count() - 1, n("part")).trimmed().isEmpty())
        lines_->remove_row(lines_->row_count() - 1);
    for (const sale_invoice_line& l : lines)
        lines_->add_row({l.part.trimmed(),
                         l.part_name.trimmed(),
                         plain(l.quantity),
                         plain(l.carton),
                         plain(l.fee),
                         plain_money(l.amount),
                         plain_money(l.takhfif),
                         l.center.trimmed(),
                         l.projeh.trimmed(),
                         l.expire_date,
                         l.tolid_date,
                         l.lot_number.trimmed(),
                         plain(l.dollar),
                         l.no_dollar.trimmed(),
                         l.dollar_convert == 0 ? QString() : QString::number(l.dollar_convert),
                         l.gharar.trimmed(),
                         l.dabir == 0 ? QString() : QString::number(l.dabir),
                         l.no_dabir.trimmed(),
                         l.dish.trimmed(),
                         l.dish_serial.trimmed(),
                         l.description.trimmed()});
    calc_return_totals();
}

void sale_return_old::open_treasury() {
    sale_nagad::open(session(), box("mfactor")->text().trimmed(), {-1, check("old_year")->isChecked() ? -1 : 0});
}

void sale_return_old::edit_line_serials() {
    const int row = lines_->current_row();
    if (row < 0 || row >= lines_->row_count() || lines_->text(row, n("part")).trimmed().isEmpty()) return;
    auto cell = [&](const char* column) { return lines_->text(row, n(column)); };
    const serial_lists lists{cell("serial_in"), cell("serial_out"), cell("date1"),
                             cell("date2"),     cell("attach"),     cell("quantity_serial")};
    serial_sheet_look look;
    look.name = n("sale_return_old_serial");
    look.layout_file = n("sale_return_old_serial.grd");
    look.saved = texts::serials_saved;
    look.too_long = texts::serials_too_long;
    sale_sanad_serial dialog(session(), cell("part").trimmed(), cell("part_name").trimmed(), lists, this, look);
    show_form(&dialog, form_kind::dialog);
    if (!dialog.written()) return;
    const serial_lists& w = *dialog.written();
    const std::pair<const char*, QString> cells[] = {
        {"serial_in", w.serial_in}, {"serial_out", w.serial_out}, {"date1", w.date1},
        {"date2", w.date2},         {"attach", w.attach},         {"quantity_serial", w.quantity_serial}};
    for (const auto& [column, text] : cells) lines_->set_text(row, n(column), text);
}

void sale_return_old::tab_shown(int index) {
    if (document_tabs()->widget(index) == picture_page_) {
        show_stored_picture();
        return;
    }
    // Back on the entry tab: the return chosen in the result list is shown.
    if (index != 0 || review_ || !results_ || results_->row_count() == 0 || results_->current_row() < 0) return;
    const qint64 chosen = results_->text(results_->current_row(), n("serial")).trimmed().toLongLong();
    if (chosen > 0 && chosen != shown_serial()) show_serial(chosen);
}

void sale_return_old::begin_new() {
    empty_file();
    quietly([this] {
        date_->set_date_text(session().today);
        // A first empty line to type the returned goods in, by hand or copied from an invoice.
        lines_->add_row(QStringList(lines_->column_count(), QString()));
        additions_->add_row(QStringList(additions_->column_count(), QString()));
    });
}

// An empty line below the current one (the first line of an empty grid), where the cursor goes:
// lines typed one after another stay in their order.
void sale_return_old::insert_line() {
    const int at = lines_->row_count() == 0 ? 0 : std::max(0, lines_->current_row()) + 1;
    lines_->insert_row(at);
    lines_->set_current(at, n("part"));
    lines_->setFocus();
}

void sale_return_old::show_agent(const sale_invoice& d) {
    const QString name = d.person_sale_name.trimmed();
    pick("person_sale_list")->setCurrentText(name);
    box("mperson_sale")->setText(name);
    box("mperson_code_sale")->setText(name.isEmpty() ? QStringLiteral("0") : d.person_sale.trimmed());
    box("mno_person_sale")->setText(QString::number(d.no_person_sale));
}

sale_return sale_return_old::read_return() {
    sale_return r;
    r.old_year = check("old_year")->isChecked();
    sale_invoice& d = r.document;
    d.company = session().company;
    d.serial = adding() ? 0 : loaded_.ret.document.serial;
    d.factor = box("mfactor")->text().trimmed();
    d.date = date_->date_text();
    d.attach = box("Mattach")->text();
    d.person_name = box("Mperson")->text().trimmed();
    d.person = box("mperson_code")->text().trimmed();
    d.stock_name = box("mstock")->text().trimmed();
    d.stock = box("mstock_code")->text().trimmed();
    d.center_name = box("mcenter")->text().trimmed();
    d.center = box("mcenter_code")->text().trimmed();
    d.in_out = findChild<QComboBox*>(n("MIN_OUT"))->currentText().trimmed();
    d.batel = check("mbatel")->isChecked();
    d.rasmi = check("mrasmi")->isChecked();
    d.control_red = check("mcontrol_red")->isChecked();
    d.control_green = check("mcontrol_green")->isChecked();
    d.sanad_stock = box("msanad_stock")->text().trimmed().isEmpty() ? 0 : fields::take_units(box("msanad_stock"), 0);
    d.hasab = box("MHASAB")->text().trimmed().isEmpty() ? 0 : fields::take_units(box("MHASAB"), 0);
    // The agent as the picker left him; an emptied picker names none.
    d.person_sale_name = box("mperson_sale")->text().trimmed();
    d.person_sale = d.person_sale_name.isEmpty() ? QString() : box("mperson_code_sale")->text().trimmed();
    d.moein = box("mmoein")->text().trimmed();
    d.name_driver = box("mname_driver")->text().trimmed();
    d.car_driver = box("mcar_driver")->text().trimmed();
    d.num_distribute = box("mnum_distribute")->text().trimmed();
    d.date_distribute = date_or_empty(findChild<widgets::jalali_date_edit*>(n("mdate_distribute"))->date_text());
    d.date_pool = date_or_empty(findChild<widgets::jalali_date_edit*>(n("mdate_pool"))->date_text());
    d.pish_par = box("MPISH_PAR")->text().trimmed().isEmpty()
                     ? core::money()
                     : core::money::from_rials(fields::take_units(box("MPISH_PAR"), 0));
    d.num_gomrok = box("mnum_gomrok")->text().trimmed();
    d.num_barnameh = box("mnum_barnameh")->text().trimmed();
    read_lines(d);
    read_additions(d);
    const invoice_totals t = calc_return_totals();
    // The tax marks and the additions as the totals left them.
    read_lines(d);
    read_additions(d);
    d.sum_amount = t.sum_amount;
    d.sum_amount_f = t.sum_final;
    return r;
}

std::optional<QString> sale_return_old::save_record() {
    return_save_request q;
    q.ret = read_return();
    // The checks look at the lines as the grid holds them, blank rows keeping their numbers.
    q.new_return = adding();
    q.loaded = loaded_.identity;
    q.loaded_factor = loaded_.ret.document.factor;
    const core::money sum_final = totals_.sum_final;
    q.checks = [this, sum_final, is_new = q.new_return](sale_return& r) {
        try {
            store().check(r, is_new, sum_final);
        } catch (const sale_check_refusal& x) {
            if (x.line() >= 0) lines_->set_current(int(r.document.lines[size_t(x.line())].radif) - 1, n("part"));
            throw;
        }
    };
    const return_save_outcome out =
        store().save(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
    if (out.refused) throw *out.refused;
    if (!out.saved()) return std::nullopt;
    search_again();
    return QString::number(out.serial);
}

void sale_return_old::delete_return() {
    if (!can_delete() || mode() != screen_mode::shown || shown_serial() == 0) return;
    guarded(n("m_delete"), [this] {
        return_delete_request q;
        q.loaded = loaded_.identity;
        q.loaded_factor = loaded_.ret.document.factor;
        q.factor = box("mfactor")->text().trimmed();
        q.old_year = check("old_year")->isChecked();
        q.control_green = check("mcontrol_green")->isChecked();
        q.control_red = check("mcontrol_red")->isChecked();
        q.hasab = box("MHASAB")->text().trimmed().toLongLong();
        q.sanad_stock = box("msanad_stock")->text().trimmed().toLongLong();
        const delete_outcome out =
            store().remove(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
        if (out.refused) throw *out.refused;
        if (!out.deleted) return;
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : std::nullopt);
        search_again();
        active_prompts().notice(this, texts::deleted);
    });
}

void sale_return_old::print_return() {
    guarded(n("print"), [this] {
        return_print_data data;
        data.ret = read_return();
        data.totals = totals_;
        data.parties = read_return_print_parties(*session().conn, session().company, data.ret.document.person);
        const QString warning = return_overflow_warning(data.ret);
        if (!warning.isEmpty() && !active_prompts().yes_no(this, warning)) return;
        rendered_return out = render_return_print(data, session());
        if (!out.message.isEmpty()) active_prompts().notice(this, out.message);
        auto* preview = new report::report_preview(std::move(out.document));
        preview->setObjectName(return_print_layout);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

void sale_return_old::print_listed() {
    QStringList serials;
    for (int row = 0; row < results_->row_count(); ++row) {
        const QString serial = results_->text(row, n("serial")).trimmed();
        if (!serial.isEmpty() && !serials.contains(serial)) serials << serial;
    }
    if (serials.isEmpty()) throw refusal(QStringLiteral(" سندي براي چاپ انتخاب نشده است "));
    if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    for (const QString& text : serials) {
        const qint64 serial = text.toLongLong();
        show_serial(serial);
        if (mode() != screen_mode::shown || shown_serial() != serial) {
            active_prompts().notice(this, QStringLiteral(" شماره سند ") + text + QStringLiteral(" وجود ندارد "));
            continue;
        }
        if (lines_->row_count() == 0) continue;
        return_print_data data;
        data.ret = read_return();
        data.totals = totals_;
        data.parties = read_return_print_parties(*session().conn, session().company, data.ret.document.person);
        const rendered_return out = render_return_print(data, session());
        if (out.document.pages.empty()) continue;
        QString error;
        // A printer that refuses stops the run: the rest would fail the same way.
        if (!report::print_document(out.document, QString(), &error)) throw refusal(error);
    }
}

void register_return_screens() {
    // The print button of the return screen (its print rule names the layout).
    print_layouts::add(return_print_layout, [](QWidget* screen) { show_return_print(screen); });
    screen_registry::add_keyed(n("sale_return_view"), [](QWidget* p, const QVariant& key) {
        // Opened from the personal cartable, the return is the one its row refers.
        auto item = cartable_link::take(25);
        const qint64 serial = item ? item->document : key.toLongLong();
        return new sale_return_view(current_session(), serial, std::move(item), p);
    });
    screen_registry::add_keyed(n("sale_return_old"), [](QWidget* p, const QVariant& serial) {
        return new sale_return_old(current_session(), serial.toLongLong(), p);
    });
}

}  // namespace sales
