#include "sales/sale_request.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <set>

#include "library/help_system.h"
#include "library/cartable_link.h"
#include "library/find_file.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/sale_price_queries.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/row_set.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "reports/report_rights_store.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_request_print.h"
#include "sales/sale_request_texts.h"
#include "sales/sale_request_view.h"
#include "sales/sale_sanad_pish.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"

using namespace Qt::StringLiterals;

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

using documents::document_column;
namespace texts = request_texts;

QString n(const char* s) {
    return QString::fromLatin1(s);
}
QString plain(core::quantity q) {
    return q.units() == 0 ? QString() : q.format(-1, false);
}
QString plain_money(core::money m) {
    return m.rials() == 0 ? QString() : QString::number(m.rials());
}
QString shown_money(core::money m) {
    return m.rials() == 0 ? QString() : m.format(true);
}

core::quantity cell_quantity(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    const auto q = core::quantity::parse(QString(text).remove(u',').trimmed());
    if (!q) throw refusal(u"«%1» عدد معتبري نيست ..... لطفا مجدد وارد نماييد"_s.arg(text.trimmed()), n("SSDBGrid1"));
    return *q;
}
core::money cell_money(const QString& text) {
    const core::quantity q = cell_quantity(text);
    qint64 r = 0;
    core::detail::divide_rounded(q.units(), core::quantity::one, core::rounding::half_even, r);
    return core::money::from_rials(r);
}

std::vector<widgets::grid_column> line_columns() {
    return {document_column(n("part"), u"كد كالا"_s, {}, 90),
            document_column(n("part_name"), u"نام كالا"_s, {}, 200),
            document_column(n("quantity"), u"تعداد"_s, u"###,###.##"_s, 80),
            document_column(n("carton"), u"کارتن"_s, u"####"_s, 50),
            document_column(n("fee"), u"في"_s, u"###,###.##"_s, 90),
            document_column(n("amount"), u"مبلغ"_s, u"###,###"_s, 100),
            document_column(n("takhfif_s"), u"تخفيف شرکتي"_s, u"###,###"_s, 90),
            document_column(n("takhfif"), u"تخفيف"_s, u"###,###"_s, 90),
            document_column(n("center"), u"مرکز"_s, {}, 50),
            document_column(n("projeh"), u"پروژه"_s, {}, 50),
            document_column(n("gharar"), u"قرارداد"_s, {}, 80),
            document_column(n("description"), u"توضيحات"_s, {}, 200),
            document_column(n("expire_date"), u"تاريخ اعتبار"_s, {}, 80),
            document_column(n("tolid_date"), u"تاريخ توليد"_s, {}, 80),
            document_column(n("lot_number"), u"سريال ساخت"_s, {}, 80)};
}

}  // namespace

sale_request_screen::sale_request_screen(session_state& session, qint64 open_serial, QWidget* parent)
    : sale_request_screen(session, open_serial, false, parent) {}

sale_request_screen::sale_request_screen(session_state& session, qint64 open_serial, review_of_one, QWidget* parent)
    : sale_request_screen(session, open_serial, true, parent) {}

sale_request_screen::sale_request_screen(session_state& session, qint64 open_serial, bool review, QWidget* parent)
    : documents::document_screen(session, n("MENU_SALE_UPDATEABLE"), n("MENU_SALE_DELETEABLE"), parent),
      review_(review) {
    setObjectName(n("sale_request"));
    setWindowTitle(u"درخواست خريد مشتري"_s);
    setLayoutDirection(Qt::RightToLeft);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    entry_page_ = new QWidget(this);
    auto* v = new QVBoxLayout(entry_page_);
    v->addWidget(build_header(entry_page_));
    lines_ = make_grid(entry_page_, n("SSDBGrid1"), line_columns());
    connect(lines_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { guarded(n("SSDBGrid1"), [&] { on_cell_changed(row, column); }); });
    connect(lines_, &widgets::data_grid::left, this,
            [this] { guarded(n("SSDBGrid1"), [this] { refresh_request_totals(); }); });
    // Numbers only in the quantity, fee and amount cells; a percentage allowed in the discounts.
    for (const char* c : {"quantity", "carton", "fee", "amount"})
        lines_->set_key_filter(n(c), [](QChar ch) { return ch.isDigit() || ch == u'.' || ch == u','; });
    for (const char* c : {"takhfif_s", "takhfif"})
        lines_->set_key_filter(n(c), [](QChar ch) { return ch.isDigit() || ch == u'.' || ch == u',' || ch == u'%'; });
    // The item, centre, project and contract lists of the lines, as on the invoice.
    guarded(n("SSDBGrid1"), [&] {
        const qint64 info = load_sale_settings(*session.conn, session.company).sale.sale_information;
        items_ = attach_sale_line_lists(this, lines_, lookups_, session, info).items_by_code;
    });
    v->addWidget(lines_, 3);
    auto* line_buttons = new QHBoxLayout;
    auto* fees = push(entry_page_, "sale_price1", u"محاسبه و ثبت في فروش"_s);
    auto* discounts = push(entry_page_, "calc_takhfif", u"محاسبه و ثبت تخفيفات شرکتي"_s);
    auto* insert = push(entry_page_, "insert_row", u"درج رديف"_s);
    auto* remove = push(entry_page_, "del_row", u"حذف رديف"_s);
    for (QPushButton* b : {fees, discounts, insert, remove}) line_buttons->addWidget(b);
    line_buttons->addStretch(1);
    line_buttons->addWidget(new QLabel(u"ليست كالاهاي مشابه"_s, entry_page_));
    line_buttons->addWidget(make_similar_items_list(this, lines_, session));
    v->addLayout(line_buttons);
    connect(fees, &QPushButton::clicked, this, [this] { guarded(n("sale_price1"), [this] { propose_fees(); }); });
    connect(discounts, &QPushButton::clicked, this,
            [this] { guarded(n("calc_takhfif"), [this] { propose_discounts(); }); });
    connect(insert, &QPushButton::clicked, this, [this] { insert_line(); });
    connect(remove, &QPushButton::clicked, this, [this] { delete_lines(); });
    auto* fee_list = new widgets::grid_drop_down(this);
    fee_list->setObjectName(n("fee_list"));
    fee_list->set_columns({document_column(n("onvan"), u"عنوان"_s, {}, 160),
                           document_column(n("fee"), u"في"_s, u"###,###"_s, 100)});
    fee_list->set_value_column(n("fee"));
    connect(fee_list, &widgets::grid_drop_down::opened, this, [this, fee_list] {
        guarded(n("fee_list"), [this, fee_list] {
            const int row = lines_->current_row();
            if (row < 0) return;
            std::vector<QVector<QVariant>> rows;
            for (const auto& f : salesmgmt::fee_list(*this->session().conn, this->session().company,
                                                     lines_->text(row, n("part")), box("mperson_code")->text(),
                                                     box("mperson_sale_code")->text()))
                rows.push_back({f.onvan, f.fee.format(2, false)});
            if (rows.empty()) rows.push_back({QString(), QString()});
            fee_list->set_rows(db::row_set({n("onvan"), n("fee")}, rows));
        });
    });
    v->addWidget(make_totals_panel(entry_page_, {{n("sum_quantity"), u"جمع تعداد"_s},
                                                 {n("sum_amount"), u"جمع مبلغ"_s},
                                                 {n("sum_takhfif_s"), u"جمع تخفيف شرکتي"_s},
                                                 {n("sum_takhfif"), u"جمع تخفيف"_s},
                                                 {n("sum_final"), u"جمع نهايي"_s}}));
    v->addWidget(build_inner_tabs(entry_page_), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    auto* final = push(entry_page_, "final", u"قطعي نمودن"_s);
    connect(final, &QPushButton::clicked, this, [this] {
        sale_request_final dialog(this->session(), this);
        show_form(&dialog, form_kind::dialog);
    });
    buttons->addWidget(final);
    buttons->addStretch(1);
    v->addLayout(buttons);

    tabs->addTab(entry_page_, u"ورود اطلاعات"_s);
    tabs->addTab(build_search_tab(), u"  جستجو  "_s);
    tabs->addTab(build_list_tab(), u"ليست اطلاعات"_s);
    tabs->addTab(build_picture_tab(), u" تصوير "_s);
    use_document_tabs(tabs, entry_page_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) watch(b);
    for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) watch(c);
    disconnect(button("m_delete"), nullptr, this, nullptr);
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { delete_request(); });
    guarded(objectName(), [this] { use_grid_layouts(); });
    guarded(objectName(), [this] {
        const sale_settings s = load_sale_settings(*this->session().conn, this->session().company);
        check("mcontrol_red")->setText(s.sale.title_red);
        check("mcontrol_green")->setText(s.sale.title_green);
        f2f5_ = s.sale.f2f5 == 1;
        fee_locked_ = s.sale.fee_edit_request == 1;
        if (fee_locked_) {
            lines_->set_column_locked(n("fee"), true);
            lines_->set_column_locked(n("amount"), true);
        } else {
            lines_->attach_drop_down(n("fee"), findChild<widgets::grid_drop_down*>(n("fee_list")));
        }
        if (s.sale.takhfif_edit_request == 1) lines_->set_column_locked(n("takhfif_s"), true);
        lines_->set_column_visible(n("takhfif_s"), s.sale.takhfif_s != 0);
        findChild<QPushButton*>(n("calc_takhfif"))->setEnabled(s.sale.takhfif_s != 0);
        lines_->set_column_visible(n("center"), s.sale.center != 0);
        lines_->set_column_visible(n("projeh"), s.sale.projeh != 0);
        lines_->set_column_visible(n("gharar"), s.sale.gharar != 0);
        for (const char* c : {"expire_date", "tolid_date", "lot_number"})
            lines_->set_column_visible(n(c), s.sale.expire_date != 0);
    });
    fit_to_work_area(QSize(1200, 760));
    std::optional<qint64> first;
    guarded(objectName(), [&] {
        if (open_serial != 0 && store().load(open_serial))
            first = open_serial;
        else if (!review_)
            first = last_serial();
    });
    show_serial(first);
}

void sale_request_screen::use_grid_layouts() {
    // A saved layout of the lines from before the production-date column, or one that cannot be
    // read, is dropped, so that the built-in layout is saved in its place.
    const QString folder = session().layout_report_folder;
    if (!folder.isEmpty()) {
        const QString path = widgets::grid_layout_file::find(folder, n("sale_request.grd"));
        if (QFileInfo::exists(path)) {
            widgets::grid_layout saved;
            bool has_tolid = false;
            if (widgets::grid_layout_file::read(path, saved))
                for (const auto& c : saved.columns) has_tolid = has_tolid || c.name == u"tolid_date"_s;
            if (!has_tolid) QFile::remove(path);
        }
    }
    use_saved_layout(lines_, n("sale_request.grd"));
    use_saved_layout(results_, n("sale_request4.grd"));
    // Taller rows for the two history lists at the larger zoom factors (250 and 300 twips).
    const int twips = session().zoom == 25 ? 250 : session().zoom == 50 || session().zoom == 75 ? 300 : 0;
    if (twips > 0)
        for (widgets::data_grid* g : {history_, referrals_})
            g->verticalHeader()->setDefaultSectionSize(twips * g->logicalDpiY() / 1440);
}

QWidget* sale_request_screen::build_header(QWidget* page) {
    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    auto place = [&](int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, panel), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    auto* serial = text_box(panel, "mserial", 8);
    serial->setReadOnly(true);
    place(0, 0, u"سريال"_s, serial);
    // A double-click on the serial opens the box that finds a request by its number.
    serial->installEventFilter(this);
    auto* find = text_box(panel, "mfind_sanad", 10, true);
    filter_number_keys(find);
    g->addWidget(find, 0, 7);
    connect(find, &QLineEdit::editingFinished, this, [this, find] {
        if (find->isHidden()) return;
        guarded(n("mfind_sanad"), [this] { find_typed_serial(); });
    });
    date_ = date_edit(panel, "MDATE");
    place(0, 1, u"تاريخ"_s, date_);
    auto* factor = text_box(panel, "mfactor", 10);
    filter_number_keys(factor);
    place(0, 2, u"پيش فاکتور"_s, factor);
    // The pro-forma issued from the request, on its review screen.
    auto* proforma = push(panel, "SSCommand20", u"پيش فاکتور"_s);
    connect(proforma, &QPushButton::clicked, this, [this] {
        guarded(n("SSCommand20"), [this] {
            const qint64 number = cell_quantity(box("mfactor")->text()).units() / core::quantity::one;
            if (number != 0 && !sale_proforma_store(sale_invoice_context::from(session())).load(number))
                throw refusal(u" اين شماره سند وجود ندارد "_s);
            if (!session().has_right(n("MENU_AMKAN_ROYAT")))
                throw refusal(u" رويت سند امكان پذير نيست "_s + u"\r\r"_s + texts::no_right);
            if (number == 0) return;
            open_named_screen_on(this, n("sale_sanad_pish_view"), u"پيش فاکتور"_s, number);
        });
    });
    g->addWidget(proforma, 0, 6);
    place(1, 0, u"نام خريدار"_s, lookup(panel, "person_list"));
    place(1, 1, u"نماينده فروش"_s, lookup(panel, "person_sale_list"));
    // The side buttons: the customer's and the agent's person files and credit analyses.
    auto* side = new QHBoxLayout;
    const std::pair<const char*, QString> buttons[] = {{"SSCommand5", u"پرونده خريدار"_s},
                                                       {"SSCommand7", u"پرونده نماينده فروش"_s},
                                                       {"atabar", u"تحليلي اعتبار خريدار"_s},
                                                       {"SSCommand15", u"تحليلي اعتبار نماينده فروش"_s}};
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = push(panel, name, caption);
        side->addWidget(b);
        const QString button_name = n(name);
        connect(b, &QPushButton::clicked, this,
                [this, button_name] { guarded(button_name, [this, button_name] { side_button(button_name); }); });
    }
    side->addStretch(1);
    g->addLayout(side, 5, 0, 1, 6);
    place(2, 0, u"انبار كالا"_s, lookup(panel, "stock_list"));
    place(2, 1, u"مركز فروش"_s, lookup(panel, "center_list"));
    for (const char* hidden : {"Mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_sale_code",
                               "mno_person_sale", "mstock", "mstock_code", "mcenter", "mcenter_code"})
        g->addWidget(text_box(panel, hidden, 0, true), 0, 7);
    auto* marks = new QHBoxLayout;
    marks->addWidget(check_box(panel, "mtayid", u"تاييد شده"_s));
    marks->addWidget(check_box(panel, "mbatel", u"باطل شده"_s));
    marks->addWidget(check_box(panel, "mcontrol_red", u"كنترل شد"_s));
    marks->addWidget(check_box(panel, "mcontrol_green", u"كنترل شد"_s));
    marks->addStretch(1);
    g->addLayout(marks, 3, 0, 1, 6);
    auto* centre_label = caption_label(panel, "msale_control_center", u"كنترل فروشنده فعال شده است"_s);
    auto* person_label = caption_label(panel, "msale_control_person", u"كنترل بازارياب فعال شده است"_s);
    g->addWidget(centre_label, 4, 0, 1, 2);
    g->addWidget(person_label, 4, 2, 1, 2);
    check("mtayid")->setEnabled(false);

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
            if (p->objectName() == u"person_list"_s)
                box("mno_person")->setText(p->value(u"no_person"_s).toString().trimmed());
        });
        p->setCurrentIndex(-1);
    }
    // A reviewer reads the request referred to him, whoever it was entered for.
    set_restrictions(review_ ? documents::document_restrictions{}
                             : read_sale_restrictions(*session().conn, session().company, session().user_name, "request"),
                     centre_label, person_label);
    widgets::lookup_combo* agent = pick("person_sale_list");
    guarded(n("person_sale_list"), [&] {
        agent->set_rows(sale_agent_list(*session().conn, session().company, restrictions().marketer));
        agent->set_value_column(n("serial"));
    });
    connect(agent, &widgets::lookup_combo::chosen, this, [this, agent](int) {
        box("mperson_sale")->setText(agent->currentText().trimmed());
        box("mperson_sale_code")->setText(agent->value().toString().trimmed());
        box("mno_person_sale")->setText(agent->value(u"no_person"_s).toString().trimmed());
    });
    agent->setCurrentIndex(-1);

    // The marks of a stored request are written at once; a new one's go with the save.
    for (const char* name : {"mcontrol_red", "mcontrol_green"}) {
        QCheckBox* mark = check(name);
        connect(mark, &QCheckBox::clicked, this, [this, mark](bool on) {
            if (mode() != screen_mode::shown) return;
            const bool red = mark->objectName() == u"mcontrol_red"_s;
            const bool written = guarded(mark->objectName(), [&] {
                store().write_mark(loaded_.identity, red ? control_mark::red : control_mark::green, on);
                loaded_.identity = store().identity(loaded_.identity.serial);
            });
            if (!written) {
                const QSignalBlocker quiet(mark);
                mark->setChecked(!on);
            }
        });
    }
    return panel;
}

QWidget* sale_request_screen::build_inner_tabs(QWidget* page) {
    auto* inner = new QTabWidget(page);
    inner->setObjectName(n("SSTab2"));
    auto* remark = new QWidget;
    auto* rl = new QVBoxLayout(remark);
    rl->addWidget(text_box(remark, "Mattach", 1000));
    inner->addTab(remark, u"توضيحات"_s);
    auto* terms = new QWidget;
    auto* tl = new QGridLayout(terms);
    const std::pair<const char*, QString> term_boxes[] = {
        {"mtasvihe1", u"نحوه پرداخت"_s}, {"mtasvihe2", u"زمان تحويل"_s}, {"mtasvihe3", u"محل تحويل"_s}};
    int r = 0;
    for (const auto& [name, caption] : term_boxes) {
        tl->addWidget(new QLabel(caption, terms), r, 0);
        tl->addWidget(text_box(terms, name, 100), r++, 1);
    }
    inner->addTab(terms, u"اطلاعات تکميلي"_s);
    history_ = make_list_grid(nullptr, n("history"),
                              {document_column(n("carbar"), u"نام کاربر"_s, {}, 160),
                               document_column(n("amal"), u"نوع عمل"_s, {}, 200),
                               document_column(n("zaman"), u"تاريخ / زمان"_s, {}, 160)});
    inner->addTab(history_, u"اطلاعات ثبت"_s);
    auto* tools = new QWidget;
    auto* th = new QHBoxLayout(tools);
    auto* refer = push(tools, "m_auto", u"ارسال سند به اتوماسيون"_s);
    connect(refer, &QPushButton::clicked, this, [this] {
        guarded(n("m_auto"), [this] {
            if (!session().has_right(n("MENU_SALE_SEND2AUTO")))
                throw refusal(u" امکان ارسال سند به اتوماسيون وجود ندارد "_s + u"\r\r"_s + texts::no_right);
            if (shown_serial() == 0) return;
            cartable_link::pending_document() = {request_automation_kind, shown_serial()};
            open_named_screen(this, n("dabir_auto_sanad"), u"ارسال سند به اتوماسيون"_s);
        });
    });
    th->addWidget(refer);
    auto* item = push(tools, "SSCommand4", u"تعريف كالا"_s);
    connect(item, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand4"), [this] { side_button(n("SSCommand4")); }); });
    th->addWidget(item);
    th->addStretch(1);
    inner->addTab(tools, u"ابزار"_s);
    referrals_ = make_list_grid(nullptr, n("SSDBGrid_auto"), referral_columns());
    inner->addTab(referrals_, u"اتوماسيون"_s);
    return inner;
}

QWidget* sale_request_screen::build_list_tab() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    results_ = make_list_grid(page, n("SSDBGrid5"),
                              {document_column(n("takhfif"), u"تخفيف"_s, u"###,###"_s, 80),
                               document_column(n("takhfif_s"), u"تخفيف شرکتي"_s, u"###,###"_s, 80),
                               document_column(n("amount"), u"مبلغ"_s, u"###,###"_s, 100),
                               document_column(n("fee"), u"في"_s, u"###,###.##"_s, 90),
                               document_column(n("quantity"), u"تعداد"_s, u"###,###.##"_s, 70),
                               document_column(n("part_name"), u"نام كالا"_s, {}, 180),
                               document_column(n("part"), u"كد كالا"_s, {}, 80),
                               document_column(n("person_name"), u"شخص درخواست كننده"_s, {}, 180),
                               document_column(n("date"), u"تاريخ"_s, {}, 80),
                               document_column(n("serial"), u"سريال"_s, {}, 60),
                               document_column(n("expire_date"), u"تاريخ اعتبار"_s, {}, 80),
                               document_column(n("tolid_date"), u"تاريخ توليد"_s, {}, 80),
                               document_column(n("lot_number"), u"سريال ساخت"_s, {}, 80)});
    v->addWidget(results_, 1);
    use_search_results(results_, n("serial"));
    return page;
}

QWidget* sale_request_screen::build_picture_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* view = new widgets::picture_panel(page);
    view->setObjectName(n("ImgEdit1"));
    v->addWidget(view, 1);
    auto* row = new QHBoxLayout;
    const std::pair<const char*, QString> names[] = {
        {"mfind", u"انتخاب"_s},          {"mscanner", u"اسكنر"_s}, {"mclear", u"پاك كن"_s},
        {"mzoom", u"بزرگ نمايي"_s},       {"picture_save", u"ذخيره تصوير"_s},
        {"picture_delete", u"حذف تصوير"_s}};
    for (const auto& [name, caption] : names) row->addWidget(push(page, name, caption));
    row->addStretch(1);
    v->addLayout(row);
    auto b = [page](const char* name) { return page->findChild<QPushButton*>(n(name)); };
    connect(b("mzoom"), &QPushButton::clicked, view, [view] {
        if (view->is_displayed()) view->set_fit(true);
    });
    connect(b("mclear"), &QPushButton::clicked, view, [view] { view->clear(); });
    connect(b("mfind"), &QPushButton::clicked, this, [this, view] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), picture_file_filter());
        if (!path.isEmpty() && view->load_file(path)) view->set_fit(true);
    });
    connect(b("mscanner"), &QPushButton::clicked, this,
            [this] { active_prompts().notice(this, u" اسكنر قابل دسترس نميباشد "_s); });
    connect(b("picture_save"), &QPushButton::clicked, this, [this, view] {
        guarded(n("picture_save"), [this, view] {
            if (mode() != screen_mode::shown) return;
            if (check("mtayid")->isChecked()) throw refusal(texts::approved_no_save);
            store().save_picture(loaded_.identity, view->is_displayed() ? view->encoded("PNG") : QByteArray());
            picture_serial_ = view->is_displayed() ? loaded_.identity.serial : 0;
            active_prompts().notice(this, texts::saved);
        });
    });
    connect(b("picture_delete"), &QPushButton::clicked, this, [this, view] {
        guarded(n("picture_delete"), [this, view] {
            if (mode() != screen_mode::shown || !view->is_displayed()) return;
            if (!active_prompts().yes_no(this, u" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد "_s)) return;
            store().delete_picture(loaded_.identity);
            view->clear();
            picture_serial_ = 0;
            active_prompts().notice(this, texts::deleted);
        });
    });
    return page;
}

QLineEdit* sale_request_screen::box(const char* name) const {
    return findChild<QLineEdit*>(n(name));
}
QCheckBox* sale_request_screen::check(const char* name) const {
    return findChild<QCheckBox*>(n(name));
}
widgets::lookup_combo* sale_request_screen::pick(const char* name) const {
    return findChild<widgets::lookup_combo*>(n(name));
}

sale_request_store sale_request_screen::store() {
    return sale_request_store(sale_invoice_context::from(session()), restrictions());
}

std::optional<qint64> sale_request_screen::first_serial() {
    return request_serial_near(*session().conn, session().company, restrictions(), 0, 1);
}
std::optional<qint64> sale_request_screen::last_serial() {
    return request_serial_near(*session().conn, session().company, restrictions(), 0, -1);
}
std::optional<qint64> sale_request_screen::serial_before(qint64 serial) {
    return request_serial_near(*session().conn, session().company, restrictions(), serial, -1);
}
std::optional<qint64> sale_request_screen::serial_after(qint64 serial) {
    return request_serial_near(*session().conn, session().company, restrictions(), serial, 1);
}

void sale_request_screen::apply_rights() {
    check("mcontrol_red")->setEnabled(mode() != screen_mode::empty && session().has_right(n("MENU_SALE_CONTROL_RED")));
    check("mcontrol_green")
        ->setEnabled(mode() != screen_mode::empty && session().has_right(n("MENU_SALE_CONTROL_GREEN")));
    box("mfactor")->setReadOnly(!session().has_right(n("MENU_SALE_ARTABAT_UPDATEABLE")));
    for (const char* b : {"picture_save", "picture_delete"})
        if (auto* p = findChild<QPushButton*>(n(b))) p->setEnabled(session().has_right(n("MENU_SALE_UPDATEABLE")));
}

void sale_request_screen::mode_changed() {
    documents::document_screen::mode_changed();
    apply_rights();
}

void sale_request_screen::empty_file() {
    quietly([this] {
        lines_->clear_rows();
        if (referrals_) referrals_->clear_rows();
        if (history_) history_->clear_rows();
        for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) {
            if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
                d->clear_date();
            else
                b->clear();
        }
        for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) c->setChecked(false);
        for (widgets::lookup_combo* p : entry_page_->findChildren<widgets::lookup_combo*>()) p->setCurrentIndex(-1);
        for (const char* t : {"sum_quantity", "sum_amount", "sum_takhfif_s", "sum_takhfif", "sum_final"})
            set_total(n(t), {});
    });
    loaded_ = {};
    totals_ = {};
}

bool sale_request_screen::load_serial(qint64 serial) {
    auto l = store().load(serial);
    if (!l) return false;
    empty_file();
    loaded_ = *l;
    const sale_request& r = loaded_.request;
    quietly([&] {
        box("mserial")->setText(QString::number(r.serial));
        date_->set_date_text(r.date);
        box("mfactor")->setText(r.factor == 0 ? QString() : QString::number(r.factor));
        box("Mattach")->setText(r.attach);
        box("mtasvihe1")->setText(r.tasvihe1);
        box("mtasvihe2")->setText(r.tasvihe2);
        box("mtasvihe3")->setText(r.tasvihe3);
        check("mtayid")->setChecked(r.tayid);
        check("mbatel")->setChecked(r.batel);
        check("mcontrol_red")->setChecked(r.control_red);
        check("mcontrol_green")->setChecked(r.control_green);
        const std::tuple<const char*, QString, const char*, QString, const char*> shown[] = {
            {"person_list", r.person_name, "Mperson", r.person, "mperson_code"},
            {"person_sale_list", r.person_sale_name, "mperson_sale", r.person_sale, "mperson_sale_code"},
            {"stock_list", r.stock_name, "mstock", r.stock, "mstock_code"},
            {"center_list", r.center_name, "mcenter", r.center_sale, "mcenter_code"}};
        for (const auto& [list, name, name_box, code, code_box] : shown) {
            pick(list)->setCurrentText(name);
            box(name_box)->setText(name);
            box(code_box)->setText(name.isEmpty() ? QString() : code);
        }
        box("mno_person")->setText(QString::number(r.no_person));
        for (const sale_request_line& l : r.lines) {
            while (lines_->row_count() < l.radif - 1) lines_->add_row({});
            lines_->add_row({l.part, l.part_name, plain(l.quantity), l.carton == 0 ? QString() : QString::number(l.carton),
                             plain(l.fee), plain_money(l.amount), plain_money(l.takhfif_s), plain_money(l.takhfif),
                             l.center, l.projeh, l.gharar, l.description, l.expire_date, l.tolid_date, l.lot_number});
        }
        show_referrals(referrals_, loaded_.referrals);
        for (const invoice_history_row& h : loaded_.history) history_->add_row({h.carbar, h.amal, h.zaman});
    });
    calc_totals();
    return true;
}

sale_request sale_request_screen::read_request() {
    sale_request r;
    r.company = session().company;
    r.serial = box("mserial")->text().trimmed().toLongLong();
    r.date = date_->date_text();
    r.person = box("mperson_code")->text().trimmed();
    r.person_name = pick("person_list")->currentText().trimmed();
    r.person_sale = box("mperson_sale_code")->text().trimmed();
    r.person_sale_name = pick("person_sale_list")->currentText().trimmed();
    r.stock = box("mstock_code")->text().trimmed();
    r.stock_name = box("mstock")->text().trimmed();
    r.center_sale = box("mcenter_code")->text().trimmed();
    r.center_name = pick("center_list")->currentText().trimmed();
    r.attach = box("Mattach")->text();
    r.tasvihe1 = box("mtasvihe1")->text();
    r.tasvihe2 = box("mtasvihe2")->text();
    r.tasvihe3 = box("mtasvihe3")->text();
    r.tayid = check("mtayid")->isChecked();
    r.batel = check("mbatel")->isChecked();
    r.control_red = check("mcontrol_red")->isChecked();
    r.control_green = check("mcontrol_green")->isChecked();
    r.factor = cell_quantity(box("mfactor")->text()).units() / core::quantity::one;
    for (int i = 0; i < lines_->row_count(); ++i) {
        auto t = [&](const char* c) { return lines_->text(i, n(c)).trimmed(); };
        sale_request_line l;
        l.radif = i + 1;
        l.part = t("part");
        l.part_name = t("part_name");
        l.quantity = cell_quantity(t("quantity"));
        l.carton = cell_money(t("carton")).rials();
        l.fee = cell_quantity(t("fee"));
        l.amount = cell_money(t("amount"));
        l.takhfif_s = cell_money(t("takhfif_s"));
        l.takhfif = cell_money(t("takhfif"));
        l.center = t("center");
        l.projeh = t("projeh");
        l.gharar = t("gharar");
        l.description = t("description");
        l.expire_date = t("expire_date").isEmpty() ? empty_date() : lines_->text(i, n("expire_date"));
        l.tolid_date = t("tolid_date").isEmpty() ? empty_date() : lines_->text(i, n("tolid_date"));
        l.lot_number = t("lot_number");
        r.lines.push_back(l);
    }
    return r;
}

request_totals sale_request_screen::calc_totals() {
    totals_ = calc_request_totals(read_request());
    set_total(n("sum_quantity"), totals_.sum_quantity.format(2, true));
    set_total(n("sum_amount"), shown_money(totals_.sum_amount));
    set_total(n("sum_takhfif_s"), shown_money(totals_.sum_takhfif_s));
    set_total(n("sum_takhfif"), shown_money(totals_.sum_takhfif));
    set_total(n("sum_final"), shown_money(totals_.sum_final));
    return totals_;
}

sale_line_query sale_request_screen::line_query(int row) {
    sale_line_query q;
    q.agent = box("mperson_sale_code")->text().trimmed();
    q.customer = box("mperson_code")->text().trimmed();
    q.item = lines_->text(row, n("part")).trimmed();
    q.quantity = cell_quantity(lines_->text(row, n("quantity")));
    q.line_amount = cell_money(lines_->text(row, n("amount")));
    q.date = date_->date_text();
    return q;
}

void sale_request_screen::refresh_request_totals() {
    // Every line with an item takes the company discount the announcements give it.
    if (lines_->row_count() > 0) {
        std::vector<sale_line_query> asked;
        std::vector<int> rows;
        for (int r = 0; r < lines_->row_count(); ++r) {
            if (lines_->text(r, n("part")).trimmed().isEmpty()) continue;
            asked.push_back(line_query(r));
            rows.push_back(r);
        }
        if (!asked.empty()) {
            const std::vector<core::money> discounts = lookup_discounts(*session().conn, session().company, asked);
            quietly([&] {
                for (size_t k = 0; k < rows.size(); ++k)
                    if (lines_->text(rows[k], n("takhfif_s")).trimmed() != QString::number(discounts[k].rials()))
                        lines_->set_text(rows[k], n("takhfif_s"), plain_money(discounts[k]));
            });
        }
    }
    calc_totals();
}

void sale_request_screen::propose_fees() {
    if (!active_prompts().yes_no(this, u" فقط براي رديفهايي که في ندارند في دوباره محاسبه شده و درج ميگردد \n\n ايا شما"
                                       u" مطمئن هستيد ..... ادامه "_s) ||
        lines_->row_count() == 0)
        return;
    std::vector<sale_line_query> asked;
    std::vector<int> rows;
    for (int r = 0; r < lines_->row_count(); ++r) {
        if (lines_->text(r, n("part")).trimmed().isEmpty()) continue;
        if (!fee_locked_ && !cell_quantity(lines_->text(r, n("fee"))).is_zero()) continue;
        asked.push_back(line_query(r));
        rows.push_back(r);
    }
    const std::vector<core::money> fees = lookup_sale_prices(*session().conn, session().company, asked);
    quietly([&] {
        for (size_t k = 0; k < rows.size(); ++k) {
            const int r = rows[k];
            lines_->set_text(r, n("fee"), plain_money(fees[k]));
            // Quantity times fee, unrounded: the save rounds it.
            const core::quantity q = cell_quantity(lines_->text(r, n("quantity")));
            const core::quantity amount = core::quantity::from_units(q.units() * fees[k].rials());
            lines_->set_text(r, n("amount"), amount.is_zero() ? QString() : amount.format(-1, false));
        }
    });
    lines_->set_current(0, n("part"));
    mark_dirty();
}

void sale_request_screen::propose_discounts() {
    if (!active_prompts().yes_no(this, u" ستون تخفيفات شرکتي دوباره محاسبه شده و اطلاعات جديد درج ميگردد \n\n ايا شما"
                                       u" مطمئن هستيد ..... ادامه "_s) ||
        lines_->row_count() == 0)
        return;
    std::vector<sale_line_query> asked;
    std::vector<int> rows;
    for (int r = 0; r < lines_->row_count(); ++r) {
        if (lines_->text(r, n("part")).trimmed().isEmpty()) continue;
        asked.push_back(line_query(r));
        rows.push_back(r);
    }
    const std::vector<core::money> discounts = lookup_discounts(*session().conn, session().company, asked);
    quietly([&] {
        for (size_t k = 0; k < rows.size(); ++k) lines_->set_text(rows[k], n("takhfif_s"), plain_money(discounts[k]));
    });
    lines_->set_current(0, n("part"));
    mark_dirty();
}

void sale_request_screen::insert_line() {
    lines_->insert_row(std::max(0, lines_->current_row()));
    mark_dirty();
}

void sale_request_screen::delete_lines() {
    if (documents::remove_chosen_rows(this, lines_)) mark_dirty();
}

void sale_request_screen::on_cell_changed(int row, const QString& column) {
    auto t = [&](const char* c) { return lines_->text(row, n(c)); };
    // A quantity typed on a line without a fee proposes the announced fee.
    if (column == u"quantity" && cell_quantity(t("fee")).is_zero() && !t("part").trimmed().isEmpty()) {
        const core::money fee = lookup_sale_price(*session().conn, session().company, line_query(row));
        quietly([&] { lines_->set_text(row, n("fee"), plain_money(fee)); });
    }
    // Cartons of an item with a secondary-unit factor give the quantity; nothing else changes it.
    if (column == u"carton" && !cell_quantity(t("carton")).is_zero() && !t("part").trimmed().isEmpty()) {
        const auto factor = item_zarib1(*session().conn, session().company, t("part").trimmed());
        const auto f = factor && *factor != 0 ? core::quantity::parse(QString::number(*factor, 'f', 6)) : std::nullopt;
        if (!f) return;
        const __int128 units = __int128(cell_quantity(t("carton")).units()) * f->units() / core::quantity::one;
        quietly([&] { lines_->set_text(row, n("quantity"), plain(core::quantity::from_units(qint64(units)))); });
    }
    quietly([&] {
        if (column == u"takhfif_s" || column == u"takhfif") {
            const auto d = request_discount(t(column.toLatin1().constData()), cell_money(t("amount")));
            if (!d) throw refusal(u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s, n("SSDBGrid1"));
            lines_->set_text(row, column, plain_money(*d));
        }
        const core::quantity quantity = round_places(cell_quantity(t("quantity")), 2);
        lines_->set_text(row, n("quantity"), plain(quantity));
        if (column == u"quantity" || column == u"fee" || column == u"carton") {
            const auto amount = request_line_amount(quantity, cell_quantity(t("fee")), true);
            lines_->set_text(row, n("amount"), amount ? plain_money(*amount) : QString());
        } else if (column == u"amount" && !quantity.is_zero()) {
            const auto fee = request_line_fee(cell_money(t("amount")), quantity);
            lines_->set_text(row, n("fee"), fee ? plain(*fee) : QString());
        }
    });
}

void sale_request_screen::begin_new() {
    const QString date = store().new_request_date(session().today);
    empty_file();
    quietly([&] { date_->set_date_text(date); });
}

std::optional<QString> sale_request_screen::save_record() {
    calc_totals();
    request_save_request q;
    q.request = read_request();
    q.new_request = adding();
    q.loaded = loaded_.identity;
    q.sum_final = totals_.sum_final;
    const request_save_outcome out =
        store().save(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
    if (out.refused) {
        if (const auto* line = dynamic_cast<const sale_check_refusal*>(&*out.refused); line && line->line() >= 0)
            lines_->set_current(line->line(), n("part"));
        throw *out.refused;
    }
    if (!out.saved()) return std::nullopt;
    if (results_->row_count() > 0) run_search();
    return QString::number(out.serial);
}

void sale_request_screen::delete_request() {
    if (!can_delete() || mode() != screen_mode::shown || shown_serial() == 0) return;
    guarded(n("m_delete"), [this] {
        request_delete_request q;
        q.loaded = loaded_.identity;
        q.factor = box("mfactor")->text().remove(u',').trimmed().toLongLong();
        q.tayid = check("mtayid")->isChecked();
        q.control_red = check("mcontrol_red")->isChecked();
        q.control_green = check("mcontrol_green")->isChecked();
        const delete_outcome out =
            store().remove(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
        if (out.refused) throw *out.refused;
        if (!out.deleted) return;
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : std::nullopt);
        if (results_->row_count() > 0) run_search();
        active_prompts().notice(this, texts::deleted);
    });
}

void sale_request_screen::issue_proformas() {
    if (results_->row_count() == 0) throw refusal(texts::nothing_found);
    const auto issued = store().issue_proformas(found_, [this](const QString& s) { return active_prompts().yes_no(this, s); });
    if (issued.empty()) return;
    show_serial(found_.back());
    active_prompts().notice(this, texts::issued);
}

void sale_request_screen::tab_shown(int index) {
    auto* view = findChild<widgets::picture_panel*>(n("ImgEdit1"));
    if (document_tabs()->widget(index)->isAncestorOf(view) && shown_serial() != picture_serial_) {
        const auto bytes = store().picture(shown_serial());
        picture_serial_ = bytes ? shown_serial() : 0;
        view->clear();
        if (bytes) {
            view->set_fit(true);
            view->set_bytes(*bytes);
        }
    } else if (index == 0 && results_->row_count() > 0 && results_->current_row() >= 0) {
        const qint64 chosen = results_->text(results_->current_row(), n("serial")).trimmed().toLongLong();
        if (chosen > 0 && chosen != shown_serial()) show_serial(chosen);
    }
}

sale_request_final::sale_request_final(session_state& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(n("sale_request_final"));
    setWindowTitle(u"فرم قطعي نمودن درخواست هاي خريد مشتري & فروش "_s);
    setLayoutDirection(Qt::RightToLeft);
    auto* g = new QGridLayout(this);
    auto* last = text_box(this, "Text2", 10);
    last->setReadOnly(true);
    auto* from = date_edit(this, "Text3");
    from->setReadOnly(true);
    auto* to = date_edit(this, "text4");
    g->addWidget(new QLabel(u"آخرين درخواست قطعي شده"_s, this), 0, 0);
    g->addWidget(last, 0, 1);
    g->addWidget(new QLabel(u"درخواست خريد از تاريخ"_s, this), 1, 0);
    g->addWidget(from, 1, 1);
    g->addWidget(new QLabel(u"تا تاريخ"_s, this), 2, 0);
    g->addWidget(to, 2, 1);
    g->addWidget(new QLabel(u"قطعي ميگردند"_s, this), 2, 2);
    auto* ok = push(this, "ok", u"تاييد"_s);
    auto* cancel = push(this, "ansaraf", u"انصراف"_s);
    auto* help = push(this, "help", u"راهنماي نرم افزار"_s);
    g->addWidget(ok, 3, 0);
    g->addWidget(cancel, 3, 1);
    g->addWidget(help, 3, 2);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(help, &QPushButton::clicked, this, [this] {
        guarded(this, n("help"), [this] {
            session_.help_caption = u"فرم قطعي نمودن درخواست هاي خريد مشتري & فروش"_s;
            session_.help_name = n("sale_request_final");
            help_system h(this, session_.conn);
            show_form(&h);
        });
    });
    auto store = [this] { return sale_request_store(sale_invoice_context::from(session_)); };
    guarded(this, objectName(), [&] {
        const request_final_range r = store().final_range();
        last->setText(r.last_final);
        from->set_date_text(r.from);
        to->set_date_text(r.to);
    });
    connect(ok, &QPushButton::clicked, this, [this, store, from, to] {
        const bool done = guarded(this, n("ok"), [&] { store().finalise(from->date_text(), to->date_text()); });
        if (!done) return;
        active_prompts().notice(this, request_texts::finalised);
        close();
    });
}

void sale_request_screen::keyPressEvent(QKeyEvent* e) {
    if (f2f5_ && save_and_new_keys(e, [this] { guarded(n("SSDBGrid1"), [this] { refresh_request_totals(); }); }))
        return;
    documents::document_screen::keyPressEvent(e);
}

bool sale_request_screen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == box("mserial") && !adding()) {
        QLineEdit* find = box("mfind_sanad");
        find->clear();
        find->show();
        find->setFocus();
        lines_->setEnabled(true);
        return true;
    }
    return documents::document_screen::eventFilter(watched, event);
}

void sale_request_screen::find_typed_serial() {
    QLineEdit* find = box("mfind_sanad");
    find->hide();
    lines_->setEnabled(true);
    const QString typed = find->text().trimmed();
    if (typed.isEmpty() || typed == box("mserial")->text().trimmed()) return;
    const auto q = core::quantity::parse(QString(typed).remove(u','));
    const qint64 serial = q ? q->units() / core::quantity::one : 0;
    if (serial <= 0 || !store().load(serial)) {
        active_prompts().notice(this, u" اين شماره درخواست وجود ندارد "_s);
        return;
    }
    if (has_unsaved_edits() &&
        !active_prompts().yes_no(this, u" تغييرات ذخيره نشده است ..... آيا مايليد از آنها صرف نظر شود "_s))
        return;
    show_serial(serial);
}

void sale_request_screen::side_button(const QString& name) {
    db::connection& c = *session().conn;
    if (name == u"SSCommand5"_s || name == u"SSCommand7"_s) {
        const bool customer = name == u"SSCommand5"_s;
        const bool natural = box(customer ? "mno_person" : "mno_person_sale")->text().trimmed() == u"1"_s;
        if (!session().has_right(natural ? u"MENU_FILE_REAL"_s : u"MENU_FILE_UNREAL"_s)) return;
        const QString handed_code = box(customer ? "mperson_code" : "mperson_sale_code")->text().trimmed();
        open_named_screen_on(this, natural ? u"FILE_real"_s : u"FILE_unreal"_s,
                          natural ? u"اشخاص حقيقي"_s : u"اشخاص حقوقي"_s, handed_code);
    } else if (name == u"atabar"_s || name == u"SSCommand15"_s) {
        const bool customer = name == u"atabar"_s;
        if (!reports::holds_report_right(c, session().company, session().user_serial, reports::report_side::sale,
                                         customer ? u"تحليلي اعتبار اشخاص"_s : u"تحليلي اعتبار نماينده هاي فروش"_s))
            return;
        const QString handed_code = box(customer ? "mperson_code" : "mperson_sale_code")->text().trimmed();
        open_named_screen_on(this, customer ? u"sale_atabar_person"_s : u"sale_atabar_person_sale"_s,
                          customer ? u"تحليلي اعتبار خريدار"_s : u"تحليلي اعتبار نماينده فروش"_s, handed_code);
    } else if (name == u"SSCommand4"_s) {
        if (!session().has_right(u"menu_stock_base"_s)) return;
        const int row = lines_->current_row();
        const QString part = row < 0 || row >= lines_->row_count() ? QString() : lines_->text(row, n("part")).trimmed();
        open_named_screen_on(this, u"stock_part"_s, u"تعريف كالا"_s, part);
    }
}

void sale_request_screen::print_request(const QString& layout) {
    guarded(n("print"), [this, layout] {
        request_print_data data;
        data.serial = box("mserial")->text();
        data.date = date_->date_text();
        data.person = pick("person_list")->currentText();
        data.person_sale = pick("person_sale_list")->currentText();
        data.person_code = box("mperson_code")->text();
        data.attach = box("Mattach")->text();
        data.tasvihe1 = box("mtasvihe1")->text();
        data.tasvihe2 = box("mtasvihe2")->text();
        data.tasvihe3 = box("mtasvihe3")->text();
        // The lines as last loaded; what is typed and not saved is not printed.
        data.lines = loaded_.request.lines;
        QStringList parts;
        for (const sale_request_line& l : data.lines) parts << l.part;
        data.units = request_item_units(*session().conn, session().company, parts);
        data.parties = read_return_print_parties(*session().conn, session().company, data.person_code.trimmed());
        rendered_request out = render_request_print(layout, data, session());
        if (!out.message.isEmpty()) active_prompts().notice(this, out.message);
        auto* preview = new report::report_preview(std::move(out.document));
        preview->setObjectName(layout);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

void register_request_screens() {
    for (const QString& layout : {request_plain_layout, request_priced_layout})
        print_layouts::add(layout, [layout](QWidget* screen) {
            if (auto* r = qobject_cast<sale_request_screen*>(screen)) r->print_request(layout);
        });
    screen_registry::add_keyed(n("sale_request"), [](QWidget* p, const QVariant& serial) {
        return new sale_request_screen(current_session(), serial.toLongLong(), p);
    });
    screen_registry::add_keyed(n("sale_request_view"), [](QWidget* p, const QVariant& key) {
        // Opened from the personal cartable, the request is the one its row refers.
        auto item = cartable_link::take(request_automation_kind);
        const qint64 serial = item ? item->document : key.toLongLong();
        return new sale_request_view(current_session(), serial, std::move(item), p);
    });
    screen_registry::add(n("sale_request_final"),
                         [](QWidget* p) { return new sale_request_final(current_session(), p); });
}

std::vector<widgets::grid_column> referral_columns() {
    return {document_column(n("faras"), u"فرستنده"_s, {}, 120),      document_column(n("date"), u"تاريخ ارسال"_s, {}, 120),
            document_column(n("arja"), u"گيرنده"_s, {}, 120),        document_column(n("pasokh"), u"پاسخ گيرنده"_s, {}, 200),
            document_column(n("return_date"), u"تاريخ پاسخ"_s, {}, 120), document_column(n("sound"), u"نام پاسخ دهنده"_s, {}, 120),
            document_column(n("ok"), u"تاييد"_s, {}, 50),            document_column(n("not_ok"), u"عدم تاييد"_s, {}, 50)};
}

void show_referrals(widgets::data_grid* grid, const std::vector<invoice_referral>& referrals) {
    grid->clear_rows();
    for (const invoice_referral& x : referrals)
        grid->add_row({x.faras, x.date, x.arja, x.pasokh, x.return_date, x.sound, x.ok ? u"-1"_s : u"0"_s,
                       x.not_ok ? u"-1"_s : u"0"_s});
}

}  // namespace sales
