#include "purchase/kharid_sanad.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/document_kind.h"
#include "library/list_refresh.h"
#include "library/cartable_link.h"
#include "library/field_binding.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_description.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_printing.h"
#include "purchase/kharid_final_book.h"
#include "purchase/kharid_invoice_rules.h"
#include "reports/cardex_query.h"
#include "reports/report_lists.h"
#include "reports/report_rights_store.h"
#include "purchase/kharid_sanad_print.h"
#include "purchase/kharid_return_old.h"
#include "purchase/kharid_sanad_view.h"
#include "purchase/kharid_sanad_pish.h"
#include "masterdata/lists/list_queries.h"
#include "sales/sale_return_side.h"
#include "stock/warehouse_referral_reply.h"
#include "sales/sale_invoice_header_writes.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_nagad.h"
#include "sales/sale_sanad_serial.h"
#include "sales/sale_sanad_widgets.h"
#include "schema/table_declaration.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"

namespace sales {
void open_named_screen(QWidget* owner, const QString& name, const QString& caption);
}

namespace purchase {

namespace {

using documents::document_column;
using sales::caption_label;
using sales::check_box;
using sales::date_edit;
using sales::lookup;
using sales::push;
using sales::text_box;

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
QString whole(qint64 v) {
    return v == 0 ? QString() : QString::number(v);
}
QString date_or_empty(const QString& d) {
    return d.trimmed().isEmpty() ? sales::empty_date() : d;
}

// A number typed into a grid cell, read strictly: thousands separators dropped, "." the decimal
// point; text that is no number is refused (focus on the grid).
core::quantity typed_quantity(const QString& text) {
    const auto q = core::quantity::parse(text);
    if (!q)
        throw refusal(QStringLiteral("«%1» عدد معتبري نيست ..... لطفا مجدد وارد نماييد").arg(text.trimmed()),
                      n("SSDBGrid1"));
    return *q;
}
core::money cell_money(const QString& text) {
    const core::quantity q = typed_quantity(text);
    qint64 r = 0;
    core::detail::divide_rounded(q.units(), core::quantity::one, core::rounding::half_even, r);
    return core::money::from_rials(r);
}

}  // namespace

// The lines grid's columns in their designed order; the hidden ones carry the attribute as
// loaded, the unit serials and the tax class the totals write.
std::vector<widgets::grid_column> kharid_line_columns() {
    std::vector<widgets::grid_column> c = {
        documents::document_column(n("part"), QStringLiteral("كد كالا"), {}, 90),
        documents::document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 200),
        documents::document_column(n("quantity"), QStringLiteral("تعداد"), QStringLiteral("###,###.##"), 80),
        documents::document_column(n("carton"), QStringLiteral("کارتن / وزن"), QStringLiteral("####.#"), 60),
        documents::document_column(n("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 90),
        documents::document_column(n("amount"), QStringLiteral("مبلغ نهايي"), QStringLiteral("###,###"), 100),
        documents::document_column(n("request"), QStringLiteral("درخواست"), QStringLiteral("#####"), 60),
        documents::document_column(n("center"), QStringLiteral("مركز"), {}, 50),
        documents::document_column(n("projeh"), QStringLiteral("پروژه"), {}, 50),
        documents::document_column(n("expire_date"), QStringLiteral("تاريخ اعتبار"), {}, 80),
        documents::document_column(n("tolid_date"), QStringLiteral("تاريخ توليد"), {}, 80),
        documents::document_column(n("lot_number"), QStringLiteral("سري ساخت"), {}, 80),
        documents::document_column(n("dollar"), QStringLiteral("ارز خارجي"), QStringLiteral("###,###.##"), 80),
        documents::document_column(n("no_dollar"), QStringLiteral("نوع ارز"), {}, 80),
        documents::document_column(n("dollar_convert"), QStringLiteral("نرخ تبديل"), QStringLiteral("###,###,###"), 80),
        documents::document_column(n("gharar"), QStringLiteral("شماره قرارداد"), {}, 90),
        documents::document_column(n("dabir"), QStringLiteral("رديف انديكاتور"), QStringLiteral("#####"), 80),
        documents::document_column(n("no_dabir"), QStringLiteral("نوع نامه"), {}, 80),
        documents::document_column(n("dish"), QStringLiteral("نوع ظرف"), {}, 80),
        documents::document_column(n("dish_serial"), QStringLiteral("سريال ظرف"), {}, 80),
        documents::document_column(n("description"), QStringLiteral("توضيحات"), {}, 240)};
    for (const char* hidden : {"dish_serial_first", "serial_in", "serial_out", "date1", "date2", "attach",
                               "quantity_serial", "amtiyaz", "sample1", "sample2"})
        c.push_back(documents::document_column(n(hidden), n(hidden), {}, 60, false));
    c.push_back(documents::document_column(n("takhfif"), QStringLiteral("تخفيف"), QStringLiteral("###,###"), 90));
    return c;
}

kharid_sanad::kharid_sanad(session_state& session, qint64 open_serial, QWidget* parent)
    : kharid_sanad(session,
                   shape{n("kharid_sanad"), QStringLiteral("فاكتور خريد & خريد "),
                         {QStringLiteral("تصوير فاكتور خريد "), QStringLiteral(" تصوير درخواستها "),
                          QStringLiteral("تصوير پيش فاكتورها ")},
                         false},
                   parent) {
    open_at(open_serial);
}

kharid_sanad::kharid_sanad(session_state& session, const shape& look, QWidget* parent)
    : documents::document_screen(session, n("MENU_KHARID_UPDATEABLE"), n("MENU_KHARID_DELETEABLE"), parent),
      look_(look) {
    setObjectName(look.name);
    setWindowTitle(look.caption);
    setLayoutDirection(Qt::RightToLeft);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    entry_page_ = new QWidget(this);
    auto* v = new QVBoxLayout(entry_page_);
    v->addWidget(build_header(entry_page_));
    build_grids(entry_page_);
    // Beside the lines: an empty line put at the current one, the chosen lines removed after the
    // question (the totals follow).
    auto* grid_row = new QHBoxLayout;
    grid_row->addWidget(lines_, 1);
    auto* line_buttons = new QVBoxLayout;
    auto* insert = push(entry_page_, "insert_row", QStringLiteral("درج رديف"));
    auto* remove = push(entry_page_, "del_row", QStringLiteral("حذف رديف"));
    line_buttons->addWidget(insert);
    line_buttons->addWidget(remove);
    line_buttons->addStretch(1);
    grid_row->addLayout(line_buttons);
    v->addLayout(grid_row, 3);
    connect(insert, &QPushButton::clicked, this, [this] {
        const int at = std::max(0, lines_->current_row());
        lines_->insert_row(at);
        lines_->set_current(at, n("part"));
        lines_->setFocus();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        guarded(n("del_row"), [this] {
            if (documents::remove_chosen_rows(this, lines_)) calc_totals();
        });
    });
    // A received pro-forma shows no tax total; its final total is `sum_final`.
    std::vector<documents::total_field> totals{{n("sum_quantity"), QStringLiteral("جمع تعداد")},
                                    {n("sum_amount"), QStringLiteral("جمع مبلغ")},
                                    {n("sum_sayer"), QStringLiteral("جمع عوامل")}};
    if (!look_.proforma) totals.push_back({n("sum_arzesh"), QStringLiteral("ارزش افزوده")});
    totals.push_back({final_total(), QStringLiteral("جمع نهايي")});
    v->addWidget(make_totals_panel(entry_page_, totals));
    auto* inner = new QTabWidget(entry_page_);
    inner->setObjectName(n("SSTab2"));
    auto* remark_page = new QWidget;
    remark_page->setObjectName(n("Picture1"));
    auto* remark = new QVBoxLayout(remark_page);
    // The remarks run over several lines, up to as many characters as the header's column holds.
    auto* attach = new QPlainTextEdit(remark_page);
    attach->setObjectName(n("Mattach"));
    fields::limit_length(attach, schema::declared_text_length(n("sale_book"), n("attach")));
    remark->addWidget(attach);
    remark->addStretch(1);
    inner->addTab(remark_page, QStringLiteral("ملاحظات "));
    inner->addTab(build_additions_page(entry_page_), QStringLiteral("عوارض"));
    inner->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    inner->addTab(build_more(entry_page_), QStringLiteral("تكميلي"));
    inner->addTab(build_tools(entry_page_), QStringLiteral("ابزار"));
    inner->addTab(referrals_, QStringLiteral("اتوماسيون"));
    if (!look_.returns && !look_.proforma) {
        // The invoice's unique number in the taxpayer system, saved alone by `SSCommand9`.
        auto* tax = new QWidget(entry_page_);
        auto* th = new QHBoxLayout(tax);
        th->addWidget(caption_label(tax, nullptr, QStringLiteral("شماره منحصر بفرد مالياتي")));
        QLineEdit* taxid = text_box(tax, "mtaxid", 50);
        taxid->setMinimumWidth(260);
        taxid->installEventFilter(this);
        th->addWidget(taxid);
        QLineEdit* find_taxid = text_box(tax, "mfind_taxid", 50, true);
        connect(find_taxid, &QLineEdit::editingFinished, this, [this, find_taxid] {
            if (!find_taxid->isHidden()) find_by(find_taxid->objectName());
        });
        th->addWidget(find_taxid);
        auto* save_tax = push(tax, "SSCommand9", QStringLiteral("ذخيره فقط اطلاعات سامانه موديان"));
        connect(save_tax, &QPushButton::clicked, this, [this] {
            guarded(n("SSCommand9"), [this] {
                if (read_only_mode()) return;
                if (shown_serial() == 0 || mode() != screen_mode::shown)
                    throw refusal(QStringLiteral(" شماره سريال فاکتور مشخص نشده است ") + QStringLiteral("\n\r\n\r") +
                                      QStringLiteral("ذخيره امکان پذير نيست  "),
                                  n("mtaxid"));
                const bool was_dirty = dirty();
                loaded_.identity = store().save_taxid(loaded_.identity, box("mtaxid")->text());
                loaded_.invoice.header.taxid = box("mtaxid")->text().trimmed();
                if (!was_dirty) mark_clean();
                active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
            });
        });
        th->addWidget(save_tax);
        th->addStretch(1);
        inner->addTab(tax, QStringLiteral("سامانه"));
    }
    v->addWidget(inner, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    buttons->addStretch(1);
    v->addLayout(buttons);

    tabs->addTab(entry_page_, QStringLiteral(" ورود اطلاعات"));
    tabs->addTab(build_search_tab(), QStringLiteral(" جستجو "));
    tabs->addTab(build_list_tab(), QStringLiteral(" ليست اطلاعات"));
    for (int slot = 0; slot < int(look_.picture_tabs.size()) && slot < 3; ++slot) {
        picture_pages_[slot] = build_picture_tab(slot);
        tabs->addTab(picture_pages_[slot], look_.picture_tabs[slot]);
    }
    use_document_tabs(tabs, entry_page_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) watch(b);
    for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) watch(c);
    watch(remarks());
    // The approval marks of a stored invoice are written at once (checking that the invoice is
    // still the one loaded); on a new one the save writes them.
    for (const char* name : {"mcontrol_red", "mcontrol_green"}) {
        QCheckBox* mark = check(name);
        connect(mark, &QCheckBox::clicked, this, [this, mark](bool on) {
            if (read_only_mode() || mode() != screen_mode::shown) return;
            const bool red = mark->objectName() == u"mcontrol_red";
            const bool was_dirty = dirty();
            const bool written = guarded(mark->objectName(), [&] {
                loaded_.identity = write_mark(red, on);
                (red ? loaded_.invoice.header.control_red : loaded_.invoice.header.control_green) = on;
            });
            if (!written) {
                const QSignalBlocker quiet(mark);
                mark->setChecked(!on);
            }
            if (!was_dirty) mark_clean();
        });
    }

    disconnect(button("m_delete"), nullptr, this, nullptr);
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { delete_invoice(); });
    // The user's saved grid layouts come first, so that the settings' hidden columns still apply
    // over them: the lines, the found documents and (invoice, pro-forma) the found document's lines.
    guarded(objectName(), [this] {
        use_saved_layout(lines_, look_.name + QStringLiteral(".grd"));
        use_saved_layout(results_, look_.name + QStringLiteral("3.grd"));
        if (!look_.returns)
            use_saved_layout(found_lines_, look_.name + (look_.proforma ? QStringLiteral("4.grd") : QStringLiteral("6.grd")));
    });
    guarded(objectName(), [this] { apply_settings(); });
    fit_to_work_area(QSize(1250, 780));
}

void kharid_sanad::open_at(qint64 open_serial) {
    std::optional<qint64> first;
    guarded(objectName(), [&] {
        if (open_serial != 0 && !read_document(open_serial))
            active_prompts().notice(this, QStringLiteral(" اين شماره سند ") + QString::number(open_serial) +
                                              QStringLiteral(" وجود ندارد "));
        else if (open_serial != 0)
            first = open_serial;
        if (!first) first = last_serial();
    });
    show_serial(first);
}

void kharid_sanad::open_review(qint64 serial, QWidget* reply) {
    QTabWidget* tabs = document_tabs();
    auto* inner = findChild<QTabWidget*>(n("SSTab2"));
    set_apart_ = std::make_unique<QWidget>();
    QList<QWidget*> apart{tabs->widget(1), tabs->widget(2)};
    for (int i = 0; i < inner->count(); ++i)
        if (inner->tabText(i).trimmed() == QStringLiteral("ابزار")) apart << inner->widget(i);
    for (QWidget* w : apart) {
        if (const int at = tabs->indexOf(w); at >= 0) tabs->removeTab(at);
        if (const int at = inner->indexOf(w); at >= 0) inner->removeTab(at);
        w->setParent(set_apart_.get());
    }
    // The receipt's (or issue's) button goes by the review's name.
    if (QPushButton* slip = button("SSCommand2")) {
        slip->setObjectName(n("SSCommand1"));
        slip->setToolTip(findChild<QLabel*>(n("Label36"))->text());
    }
    inner->addTab(reply, QStringLiteral("تاييد سند"));
    std::optional<qint64> shown;
    guarded(objectName(), [&] {
        if (serial != 0 && read_document(serial))
            shown = serial;
        else
            active_prompts().message(this, QStringLiteral(" شماره سند ") + QString::number(serial) +
                                               QStringLiteral(" وجود ندارد "));
    });
    show_serial(shown);
    // The lines and additions take what is typed without their lists; no row comes or goes. Enter
    // moves on as Tab does, and the quantity takes number characters only.
    lines_->set_enter_as_tab(true);
    lines_->set_key_filter(n("quantity"), [](QChar ch) { return keypress_number_chars(ch.unicode()); });
    for (widgets::data_grid* g : {lines_, additions_}) {
        for (const QString& c : g->column_names()) g->attach_drop_down(c, nullptr);
        g->set_allow_add_new(false);
        g->set_allow_delete(false);
    }
    QList<QWidget*> kept{reply};
    for (const char* open : {"SSCommand1", "SSCommand4", "picture_pre", "picture_next", "picture_pre1", "picture_next1"})
        if (QWidget* b = button(open)) kept << b;
    use_review_mode(kept, {lines_, additions_});
}

QWidget* kharid_sanad::build_header(QWidget* page) {
    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    auto place = [&](int row, int col, const QString& caption, QWidget* w, const char* label = nullptr) {
        QLabel* l = caption_label(panel, label, caption);
        if (!label) l->setObjectName(QStringLiteral("label_") + w->objectName());
        g->addWidget(l, row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    auto* serial = text_box(panel, "mserial", 10);
    serial->setReadOnly(true);
    place(0, 0, QStringLiteral("سريال فاكتور"), serial);
    auto* factor = text_box(panel, "mfactor", 20);
    place(0, 1, QStringLiteral("شماره فاكتور"), factor);
    // The find boxes lie over the serial and the number while they are shown (a double click).
    auto* find_serial = text_box(panel, "mfind_serial", 10, true);
    auto* find_factor = text_box(panel, "mfind_factor", 20, true);
    filter_number_keys(find_serial);
    g->addWidget(find_serial, 0, 1);
    g->addWidget(find_factor, 0, 3);
    for (QLineEdit* f : {find_serial, find_factor}) {
        connect(f, &QLineEdit::editingFinished, this, [this, f] {
            if (!f->isHidden()) find_by(f->objectName());
        });
    }
    serial->installEventFilter(this);
    factor->installEventFilter(this);
    date_ = date_edit(panel, "MDATE");
    place(0, 2, QStringLiteral("تاريخ"), date_);
    // A box with its small button beside it (the linked screens of the document).
    auto with_button = [&](QWidget* w, const char* button) {
        auto* holder = new QWidget(panel);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(w, 1);
        auto* b = push(holder, button, QStringLiteral("..."));
        b->setMaximumWidth(28);
        const QString key = n(button);
        connect(b, &QPushButton::clicked, this, [this, key] { guarded(key, [this, key] { open_linked(key); }); });
        h->addWidget(b);
        holder->setObjectName(w->objectName() + QStringLiteral("_holder"));
        return holder;
    };
    place(1, 0, QStringLiteral("نام فروشنده"), with_button(lookup(panel, "person_list"), "SSCommand5"));
    place(1, 1, QStringLiteral("نماينده خريد"), with_button(lookup(panel, "person_sale_list"), "SSCommand7"));
    place(1, 2, QStringLiteral("انبار كالا"), lookup(panel, "stock_list"));
    place(3, 2, QStringLiteral("تشخيص حساب"), lookup(panel, "moein_list"));
    for (const char* hidden : {"Mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_code_sale",
                               "mno_person_sale", "mstock", "mstock_code", "mmoein", "form_factor"})
        g->addWidget(text_box(panel, hidden, 0, true), 0, 7);
    auto* receipt = text_box(panel, "msanad_stock", 10);
    auto* voucher = text_box(panel, "MHASAB", 10);
    for (QLineEdit* b : {receipt, voucher}) {
        b->setReadOnly(true);
        b->setMaximumWidth(110);
    }
    place(2, 0, QStringLiteral("رسيد انبار"), with_button(receipt, "SSCommand2"), "Label36");
    place(2, 1, QStringLiteral("سند حسابداري"), with_button(voucher, "SSCommand4"));
    auto* nature = new QComboBox(panel);
    nature->setObjectName(n("MIN_OUT"));
    place(2, 2, QStringLiteral("ماهيت"), nature);
    auto* marks = new QHBoxLayout;
    if (look_.proforma) {
        auto* station = text_box(panel, "mstation", 10);
        filter_number_keys(station);
        place(3, 2, QStringLiteral("درخواست"), station);
    }
    marks->addWidget(check_box(panel, "mbatel", QStringLiteral("باطل شده")));
    marks->addWidget(check_box(panel, "mrasmi", QStringLiteral("فاکتور رسمي")));
    marks->addWidget(check_box(panel, "mcontrol_red", QString()));
    marks->addWidget(check_box(panel, "mcontrol_green", QString()));
    if (look_.returns) marks->addWidget(check_box(panel, "old_year", QStringLiteral("مرجوع سالهاي قبل")));
    marks->addStretch(1);
    g->addLayout(marks, 3, 0, 1, 4);

    // The purchase agents: the persons the company registered as its buyers.
    widgets::lookup_combo* agents = pick("person_sale_list");
    agents->set_columns({document_column(n("serial"), QStringLiteral("سريال"), {}, 70),
                         document_column(n("no_person"), n("no_person"), {}, 0, false),
                         document_column(n("name"), QStringLiteral("نام"), {}, 200)});
    agents->set_display_column(n("name"));
    agents->set_value_column(n("serial"));
    guarded(n("person_sale_list"), [this, agents] {
        agents->set_rows(reports::agents(*session().conn, session().company, reports::report_side::kharid));
    });
    // The ledger account of the purchase, by its number: the accounts the settings allow for
    // purchase postings, else every ledger account.
    widgets::lookup_combo* account = pick("moein_list");
    guarded(n("moein_list"), [&] { sales::bind_posting_accounts(account, lookups_, session(), 5); });
    require_in_list(account, this);
    connect(account, &widgets::lookup_combo::chosen, this,
            [this, account](int) { box("mmoein")->setText(account->value().toString().trimmed()); });
    account->setCurrentIndex(-1);

    // A picked vendor, agent or warehouse leaves its name and code in the hidden holders.
    const std::tuple<const char*, const char*, const char*, const char*> picks[] = {
        {"person_list", "list_file_person", "Mperson", "mperson_code"},
        {"person_sale_list", nullptr, "mperson_sale", "mperson_code_sale"},
        {"stock_list", "list_stock", "mstock", "mstock_code"}};
    for (const auto& [name, kind, name_box, code_box] : picks) {
        widgets::lookup_combo* p = pick(name);
        if (kind) bind_lookup(p, lookups_, session(), n(kind));
        require_in_list(p, this);
        connect(p, &widgets::lookup_combo::chosen, this, [this, p, name_box, code_box](int) {
            box(name_box)->setText(p->currentText().trimmed());
            box(code_box)->setText(p->value().toString().trimmed());
        });
        p->setCurrentIndex(-1);
    }
    return panel;
}

QWidget* kharid_sanad::build_more(QWidget* page) {
    auto* more = new QWidget(page);
    auto* g = new QGridLayout(more);
    const std::tuple<const char*, const char*, bool> fields[] = {
        {"mtakmil1", "mnum_barnameh", false},  {"mtakmil2", "mnum_distribute", false},
        {"mtakmil3", "mname_driver", false},   {"mtakmil4", "mnum_gomrok", false},
        {"mtakmil5", "mdate_distribute", true}, {"mtakmil6", "mcar_driver", false}};
    int k = 0;
    for (const auto& [label, name, dated] : fields) {
        g->addWidget(caption_label(more, label, QString()), k / 3, (k % 3) * 2);
        g->addWidget(dated ? static_cast<QWidget*>(date_edit(more, name)) : text_box(more, name, 50), k / 3,
                     (k % 3) * 2 + 1);
        ++k;
    }
    g->addWidget(caption_label(more, nullptr, QStringLiteral("تاريخ تسويه")), 2, 0);
    g->addWidget(date_edit(more, "mdate_pool"), 2, 1);
    g->addWidget(check_box(more, "mnasab", QStringLiteral("حد نصاب")), 2, 2);
    g->setRowStretch(3, 1);
    return more;
}

void kharid_sanad::add_number_button(QHBoxLayout* row, const char* button, const QString& caption,
                                     const char* box_name, std::function<void()> act) {
    QWidget* owner = row->parentWidget() ? row->parentWidget() : this;
    auto* b = push(owner, button, caption);
    auto* typed = text_box(owner, box_name, 10, true);
    filter_number_keys(typed);
    typed->setMaximumWidth(90);
    connect(b, &QPushButton::clicked, this, [typed] {
        typed->clear();
        typed->show();
        typed->setFocus();
    });
    connect(typed, &QLineEdit::editingFinished, this, [this, typed, act = std::move(act)] {
        if (typed->isHidden()) return;
        guarded(typed->objectName(), act);
    });
    row->addWidget(b);
    row->addWidget(typed);
}

QWidget* kharid_sanad::build_tools(QWidget* page) {
    auto* tools = new QWidget(page);
    // Two rows: the tools that fill the lines, then those that open other screens.
    auto* rows = new QVBoxLayout(tools);
    auto* h = new QHBoxLayout;
    auto* h2 = new QHBoxLayout;
    rows->addLayout(h);
    rows->addLayout(h2);
    rows->addStretch(1);
    auto* serials = push(tools, "serial_number", QStringLiteral("شماره سريال"));
    connect(serials, &QPushButton::clicked, this,
            [this] { guarded(n("serial_number"), [this] { edit_line_serials(); }); });
    h->addWidget(serials);
    add_number_button(h, "m_copy_sanad", QStringLiteral("كپي سند"), "copy_sanad", [this] { copy_invoice(); });
    auto* payments = push(tools, "m_pos", QStringLiteral("اسناد پرداخت نقدي و چك"));
    connect(payments, &QPushButton::clicked, this, [this] { guarded(n("m_pos"), [this] { open_payments(); }); });
    auto* refer = push(tools, "m_auto", QStringLiteral("انتقال سند به اتوماسيون"));
    connect(refer, &QPushButton::clicked, this, [this] {
        guarded(n("m_auto"), [this] {
            if (!session().has_right(n("MENU_KHARID_SEND2AUTO")))
                throw refusal(QStringLiteral(" امکان ارسال سند به اتوماسيون وجود ندارد ") + QStringLiteral("\r\r") +
                              QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
            if (shown_serial() == 0) return;
            // The referral dialog refers the invoice into the cartable under its automation kind.
            cartable_link::pending_document() = {kharid_automation_kind, shown_serial()};
            sales::open_named_screen(this, n("dabir_auto_sanad"), QStringLiteral("انتقال سند به اتوماسيون"));
        });
    });
    auto* item = push(tools, "SSCommand3", QStringLiteral("تعريف كالا"));
    connect(item, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand3"), [this] { open_linked(n("SSCommand3")); }); });
    // The finalising dialog the purchase settings choose (by dates or by serials).
    auto* final = push(tools, "final", QStringLiteral("قطعي نمودن"));
    connect(final, &QPushButton::clicked, this, [this] {
        guarded(n("final"), [this] {
            const auto screen = kharid_final_screen(sales::sale_invoice_context::from(session()));
            if (screen) sales::open_named_screen(this, *screen, QStringLiteral("قطعي نمودن"));
        });
    });
    for (QWidget* w : std::initializer_list<QWidget*>{payments, refer, item, final}) h2->addWidget(w);
    if (!look_.returns && !look_.proforma) {
        // The approved lines of a purchase request, the item's purchase cardex, the vendor's
        // accounts and the barcode collector: the invoice's own tools.
        add_number_button(h, "request", QStringLiteral("کپي سند از در خواست خريد"), "copy_sanad1",
                          [this] { copy_request(); });
        const std::pair<const char*, QString> more[] = {{"m_cardex", QStringLiteral("كاردكس خريد كالا")},
                                                        {"SSCommand1", QStringLiteral("حسابداري اشخاص")},
                                                        {"SSCommand17", QStringLiteral("جمع آوري اطلاعات از طريق باركد")}};
        for (const auto& [name, caption] : more) {
            auto* b = push(tools, name, caption);
            const QString key = n(name);
            connect(b, &QPushButton::clicked, this, [this, key] { guarded(key, [this, key] { open_linked(key); }); });
            (key == u"SSCommand17" ? h : h2)->addWidget(b);
        }
    }
    h2->addStretch(1);
    h->addWidget(similar_items(tools));
    // The persons with a price recorded for the current line's item (shown only).
    widgets::lookup_combo* sellers = sales::make_item_sellers_list(tools, lines_, session());
    sellers->setToolTip(QStringLiteral("ليست فروشنده هاي اين كالا"));
    h->addWidget(sellers);
    h->addStretch(1);
    return tools;
}

void kharid_sanad::build_grids(QWidget* page) {
    lines_ = make_grid(page, n("SSDBGrid1"), kharid_line_columns());
    connect(lines_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { guarded(n("SSDBGrid1"), [&] { on_cell_changed(row, column); }); });
    connect(lines_, &widgets::data_grid::left, this, [this] { guarded(n("SSDBGrid1"), [this] { calc_totals(); }); });
    // The items by code and by name (F9 in the name cell narrows the names), centres, projects
    // and final contracts: the lines' lists the sales documents use, over the purchase items.
    lookup_catalogue::shared().add({n("kharid_part_list"),
                                    n("stock_part"),
                                    n("stock_part"),
                                    [](db::connection& c, int company) { return kharid_item_list(c, company); },
                                    {{n("number"), QStringLiteral("كد كالا"), 100},
                                     {n("name"), QStringLiteral("نام كالا"), 220},
                                     {n("unit"), QStringLiteral("واحد کالا"), 60},
                                     {n("quantity"), QStringLiteral("موجودي رزرو"), 80},
                                     {n("f_quantity"), QStringLiteral("موجودي قطعي"), 80},
                                     {n("last_kharid"), QStringLiteral("آخرين خريد"), 90},
                                     {n("max_kharid"), QStringLiteral("بالاترين خريد"), 90},
                                     {n("last_sale"), QStringLiteral("آخرين فروش"), 90},
                                     {n("max_sale"), QStringLiteral("بالاترين فروش"), 90}},
                                    n("number"),
                                    n("number")});
    QStringList hidden;
    guarded(n("SSDBDropDown1"), [&] {
        if (store().settings().kharid_information == 0)
            hidden = {n("last_kharid"), n("max_kharid"), n("last_sale"), n("max_sale")};
    });
    const sales::sale_line_lists lists =
        sales::attach_line_lists(this, lines_, lookups_, session(), n("kharid_part_list"), hidden);
    items_ = lists.items_by_code;
    // The letter kinds and the currency kinds as value lists.
    auto* letters = new widgets::grid_drop_down(this);
    letters->setObjectName(n("no_dabir_list"));
    letters->set_rows(db::row_set({n("no_dabir")}, {{QStringLiteral("وارده")}, {QStringLiteral("صادره")},
                                                    {QStringLiteral("داخلي")}}));
    letters->set_columns({document_column(n("no_dabir"), QStringLiteral("نوع نامه"), {}, 100)});
    letters->set_value_column(n("no_dabir"));
    lines_->attach_drop_down(n("no_dabir"), letters);
    auto* currencies = new widgets::grid_drop_down(this);
    currencies->setObjectName(n("no_dollar_list"));
    guarded(n("no_dollar"), [&] {
        std::vector<QVector<QVariant>> kinds;
        for (const QString& t : masterdata::lists::coded_list_texts(*session().conn, 20, session().company))
            kinds.push_back({t.trimmed()});
        currencies->set_rows(db::row_set({n("explain")}, kinds));
    });
    currencies->set_columns({document_column(n("explain"), QStringLiteral("نوع ارز"), {}, 120)});
    currencies->set_value_column(n("explain"));
    lines_->attach_drop_down(n("no_dollar"), currencies);
    // The item's expiry dates, and the approved requests for the line's item, read as they open.
    sales::attach_expiry_list(this, lines_, session());
    auto* requests = new widgets::grid_drop_down(this);
    requests->setObjectName(n("list_request"));
    requests->set_columns({document_column(n("serial"), QStringLiteral("شماره"), {}, 60),
                           document_column(n("date"), QStringLiteral("تاريخ"), {}, 80),
                           document_column(n("quantity_ok"), QStringLiteral("درخواست شده"), QStringLiteral("###,###"), 80),
                           document_column(n("quantity"), QStringLiteral("تحويل شده"), QStringLiteral("###,###"), 80),
                           document_column(n("mandeh"), QStringLiteral("مانده"), QStringLiteral("###,###"), 80),
                           document_column(n("name_person"), QStringLiteral("درخواست كننده"), {}, 150),
                           document_column(n("vahead"), QStringLiteral("واحد درخواست كننده"), {}, 120),
                           document_column(n("name_person_ok"), QStringLiteral("تاييد كننده"), {}, 150)});
    requests->set_value_column(n("serial"));
    requests->set_rows(kharid_requests_for_item(*session().conn, session().company, QString()));
    lines_->attach_drop_down(n("request"), requests);
    require_in_list(requests, n("serial"), this);
    connect(requests, &widgets::grid_drop_down::opened, this, [this, requests] {
        guarded(n("list_request"), [this, requests] {
            const int row = lines_->current_row();
            requests->set_rows(kharid_requests_for_item(*session().conn, session().company,
                                                        row >= 0 ? lines_->text(row, n("part")) : QString()));
        });
    });
    // The attribute kinds (coded list 94, checked) and the attribute serials (coded list 93).
    for (const auto& [name, column, kind] : {std::tuple{"dish_list", "dish", 94}, std::tuple{"dish_serial_list", "dish_serial", 93}}) {
        auto* list = new widgets::grid_drop_down(this);
        list->setObjectName(n(name));
        guarded(n(name), [&] {
            QStringList texts = masterdata::lists::coded_list_texts(*session().conn, kind, session().company);
            for (QString& t : texts) t = t.trimmed();
            texts.sort();
            std::vector<QVector<QVariant>> rows;
            for (const QString& t : texts) rows.push_back({t});
            list->set_rows(db::row_set({n("explain")}, rows));
        });
        list->set_columns({document_column(n("explain"), QStringLiteral("نام"), {}, 160)});
        list->set_value_column(n("explain"));
        lines_->attach_drop_down(n(column), list);
        if (kind == 94) require_in_list(list, n("explain"), this);
    }

    additions_ = make_grid(page, n("SSDBGrid3"),
                           {document_column(n("tik"), QStringLiteral("اعمال شده"), {}, 60),
                            document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###,###"), 110),
                            document_column(n("name"), QStringLiteral("نام "), {}, 240)});
    for (const char* hidden :
         {"serial", "percent_add", "num_add", "no_add", "arzesh", "mabna", "mabna_takhfif", "takhfif"})
        additions_->add_column(document_column(n(hidden), n(hidden), {}, 40, false));
    additions_list_ = new widgets::grid_drop_down(this);
    additions_list_->setObjectName(n("SSDBDropDown3"));
    guarded(n("SSDBDropDown3"), [this] {
        std::vector<QVector<QVariant>> kinds;
        for (const salesmgmt::add_menu_kind& k : salesmgmt::sale_add_menus_sp(*session().conn, session().company))
            kinds.push_back({k.name, k.serial});
        additions_list_->set_rows(db::row_set({n("name"), n("serial")}, kinds));
    });
    additions_list_->set_columns({document_column(n("name"), QStringLiteral("نام"), {}, 200),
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
            put_addition(row, sales::addition_from_kind(*kind));
            calc_totals();
        });
    });
    connect(additions_, &widgets::data_grid::left, this, [this] { guarded(n("SSDBGrid3"), [this] { calc_totals(); }); });

    referrals_ = make_list_grid(page, n("SSDBGrid_auto"),
                                {document_column(n("faras"), QStringLiteral("فرستنده"), {}, 120),
                                 document_column(n("date"), QStringLiteral("تاريخ ارسال"), {}, 120),
                                 document_column(n("arja"), QStringLiteral("گيرنده"), {}, 120),
                                 document_column(n("pasokh"), QStringLiteral("پاسخ گيرنده"), {}, 200),
                                 document_column(n("return_date"), QStringLiteral("تاريخ پاسخ"), {}, 120),
                                 document_column(n("sound"), QStringLiteral("نام پاسخ دهنده"), {}, 120),
                                 document_column(n("ok"), QStringLiteral("تاييد"), {}, 50),
                                 document_column(n("not_ok"), QStringLiteral("عدم تاييد"), {}, 60)});
    history_ = make_list_grid(page, n("history"),
                              {document_column(n("carbar"), QStringLiteral("نام کاربر"), {}, 140),
                               document_column(n("amal"), QStringLiteral("نوع عمل"), {}, 260),
                               document_column(n("zaman"), QStringLiteral("تاريخ / زمان"), {}, 140)});
}

void kharid_sanad::apply_settings() {
    // A copy: the store is a temporary and its settings go with it.
    const masterdata::base_data::kharid_settings s = store().settings();
    f2f5_ = s.f2f5 == 1 && !look_.proforma;
    const sales::sale_settings sale = sales::load_sale_settings(*session().conn, session().company);
    check("mcontrol_red")->setText(s.title_red);
    // The printed layout the print button shows.
    box("form_factor")->setToolTip(QStringLiteral("براي تعيين فرم چاپي فاكتور خريد"));
    box("form_factor")->setText(QString::number(s.form_factor));
    check("mcontrol_green")->setText(s.title_green);
    for (const char* c : {"dish", "dish_serial"}) lines_->set_column_visible(n(c), s.dish != 0);
    lines_->set_column_visible(n("center"), s.center != 0);
    lines_->set_column_visible(n("projeh"), s.projeh != 0);
    for (const char* c : {"expire_date", "tolid_date", "lot_number"})
        lines_->set_column_visible(n(c), s.expire_date != 0);
    lines_->set_column_visible(n("gharar"), s.gharar != 0);
    for (const char* c : {"dollar", "dollar_convert", "no_dollar"}) lines_->set_column_visible(n(c), s.dollar != 0);
    // The letter columns stay hidden whatever the setting says.
    for (const char* c : {"dabir", "no_dabir"}) lines_->set_column_visible(n(c), false);
    // A received offer stores neither a request number nor a line discount: neither is shown.
    if (look_.proforma)
        for (const char* c : {"request", "takhfif"}) lines_->set_column_visible(n(c), false);
    if (!sale.stock.dish_name.isEmpty()) lines_->set_caption(n("dish"), sale.stock.dish_name);
    if (!sale.stock.dish_name2.isEmpty()) lines_->set_caption(n("dish_serial"), sale.stock.dish_name2);
    // The natures of a purchase: those whose name begins with "خريد"; of a return, the issue
    // natures whose name holds it.
    // The search tab's nature list offers the same natures. Natures defined while the screen is
    // open are offered the next time either list drops down.
    auto fill_natures = [this](QComboBox* box) {
        box->clear();
        for (const QString& name :
             masterdata::lists::stock_list_in_out(*session().conn, look_.returns ? 2 : 1, session().company)) {
            const QString t = name.trimmed();
            if (look_.returns ? t.contains(QStringLiteral("خريد")) : t.startsWith(QStringLiteral("خريد")))
                box->addItem(t);
        }
        box->setCurrentIndex(-1);
    };
    for (QComboBox* box : {findChild<QComboBox*>(n("MIN_OUT")),
                           findChild<QComboBox*>(look_.returns ? n("MIN_OUT1") : n("min_out1"))}) {
        if (!box) continue;
        fill_natures(box);
        if (!box->property("natures refill").toBool()) {
            box->setProperty("natures refill", true);
            refill_on_drop_down(box, session(), nature_list_stamp(), fill_natures);
        }
    }
}

void kharid_sanad::apply_rights() {
    if (look_.review) return;  // the read-only mode holds every control
    const bool editable = mode() != screen_mode::empty;
    check("mcontrol_red")->setEnabled(editable && session().has_right(n("MENU_KHARID_CONTROL_RED")));
    check("mcontrol_green")->setEnabled(editable && session().has_right(n("MENU_KHARID_CONTROL_GREEN")));
    check("mbatel")->setEnabled(mode() == screen_mode::shown);
    for (const char* b : {"serial_number", "m_copy_sanad", "insert_row", "del_row"})
        if (auto* w = findChild<QPushButton*>(n(b))) w->setEnabled(editable);
    for (const char* b : {"picture_save", "picture_save1", "picture_save2", "picture_delete", "picture_delete1",
                          "picture_delete2"})
        if (auto* w = findChild<QPushButton*>(n(b))) w->setEnabled(can_update());
}

void kharid_sanad::mode_changed() {
    documents::document_screen::mode_changed();
    // Nothing shown: the header and the grids take no typing until a new invoice is begun.
    set_fields_enabled(mode() != screen_mode::empty);
    apply_rights();
}

QLineEdit* kharid_sanad::box(const char* name) const {
    return findChild<QLineEdit*>(n(name));
}
QPlainTextEdit* kharid_sanad::remarks() const {
    return findChild<QPlainTextEdit*>(n("Mattach"));
}
QCheckBox* kharid_sanad::check(const char* name) const {
    return findChild<QCheckBox*>(n(name));
}
widgets::lookup_combo* kharid_sanad::pick(const char* name) const {
    return findChild<widgets::lookup_combo*>(n(name));
}

kharid_invoice_store kharid_sanad::store() {
    return kharid_invoice_store(kharid_invoice_context::from(session()));
}

std::optional<qint64> kharid_sanad::first_serial() {
    return kharid_serial_near(*session().conn, session().company, 0, 1, kinds());
}
std::optional<qint64> kharid_sanad::last_serial() {
    return kharid_serial_near(*session().conn, session().company, 0, -1, kinds());
}
std::optional<qint64> kharid_sanad::serial_before(qint64 serial) {
    return kharid_serial_near(*session().conn, session().company, serial, -1, kinds());
}
std::optional<qint64> kharid_sanad::serial_after(qint64 serial) {
    return kharid_serial_near(*session().conn, session().company, serial, 1, kinds());
}

void kharid_sanad::empty_file() {
    quietly([this] {
        lines_->clear_rows();
        additions_->clear_rows();
        history_->clear_rows();
        referrals_->clear_rows();
        for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) {
            if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
                d->clear_date();
            else if (b->objectName() != u"copy_sanad" && b->objectName() != u"form_factor")
                b->clear();
        }
        for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) c->setChecked(false);
        remarks()->clear();
        for (widgets::lookup_combo* p : entry_page_->findChildren<widgets::lookup_combo*>()) p->setCurrentIndex(-1);
        findChild<QComboBox*>(n("MIN_OUT"))->setCurrentIndex(-1);
        for (const char* t : {"sum_quantity", "sum_amount", "sum_sayer", "sum_arzesh", "sum_amount_f", "sum_final"})
            set_total(n(t), {});
    });
    loaded_ = {};
    totals_ = {};
}

documents::document_identity kharid_sanad::write_mark(bool red, bool on) {
    sales::write_control_mark(*session().conn, session().company, rights_guard::of(session()),
                              kharid_invoice_document_kind(), loaded_.identity,
                              red ? sales::control_mark::red : sales::control_mark::green, on);
    return store().identity(shown_serial());
}

std::optional<qint64> kharid_sanad::serial_of_factor(const QString& factor) {
    return store().serial_of_factor(factor);
}

void kharid_sanad::keyPressEvent(QKeyEvent* e) {
    if (f2f5_ && (e->key() == Qt::Key_F2 || e->key() == Qt::Key_F5)) {
        if (e->key() == Qt::Key_F2 && button("m_update")->isEnabled()) {
            // The lines' recomputation first, as when the grid is left.
            calc_totals();
            button("m_update")->click();
        } else if (e->key() == Qt::Key_F5 && button("m_append")->isEnabled()) {
            button("m_append")->click();
        }
        e->accept();
        return;
    }
    documents::document_screen::keyPressEvent(e);
}

bool kharid_sanad::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && event->type() == QEvent::MouseButtonDblClick && !adding() && !look_.review &&
        (w->objectName() == u"mserial" || w->objectName() == u"mfactor" || w->objectName() == u"mtaxid")) {
        QLineEdit* f = box(w->objectName() == u"mserial"   ? "mfind_serial"
                           : w->objectName() == u"mfactor" ? "mfind_factor"
                                                           : "mfind_taxid");
        f->clear();
        f->show();
        f->raise();
        f->setEnabled(true);
        f->setFocus();
        lines_->setEnabled(true);
        return true;
    }
    return documents::document_screen::eventFilter(watched, event);
}

// The items recorded as similar to the current line's item, with their stock (shown only).
QWidget* kharid_sanad::similar_items(QWidget* parent) {
    widgets::lookup_combo* list = sales::make_similar_items_list(this, lines_, session());
    list->setParent(parent);
    list->setToolTip(QStringLiteral("ليست كالاهاي مشابه"));
    return list;
}

// The screens a document's small buttons open: the linked warehouse document (`SSCommand2`) or
// voucher (`SSCommand4`), the person file of the vendor (`SSCommand5`) or of the agent
// (`SSCommand7`), and the item file on the current line's item (`SSCommand3`).
void kharid_sanad::open_linked(const QString& button) {
    if (button == u"SSCommand2" || button == u"SSCommand4") {
        const bool voucher = button == u"SSCommand4";
        const qint64 number =
            box(voucher ? "MHASAB" : "msanad_stock")->text().remove(u',').trimmed().toLongLong();
        db::connection& c = *session().conn;
        // An invoice's warehouse document is a receipt, a return's an issue.
        const bool exists = number != 0 && (look_.returns ? sales::linked_document_exists(c, session().company, voucher, number)
                                          : sales::return_linked_document_exists(c, session().company, voucher, number));
        // No linked document: nothing to show, whatever the rights.
        if (number == 0) return;
        if (!exists) throw refusal(QStringLiteral(" اين شماره سند وجود ندارد "));
        if (!session().has_right(n("MENU_AMKAN_ROYAT")))
            throw refusal(QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                          QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
        if (voucher) {
            open_named_screen_on(this, n("hasab_sanad_view"), QStringLiteral("سند حسابداري"), number);
        } else if (look_.returns) {
            open_named_screen_on(this, n("stock_haval_view"), QStringLiteral("حواله انبار"), number);
        } else {
            open_named_screen_on(this, n("stock_resid_view"), QStringLiteral("رسيد انبار"), number);
        }
    } else if (button == u"SSCommand5" || button == u"SSCommand7") {
        const bool vendor = button == u"SSCommand5";
        const bool natural = box(vendor ? "mno_person" : "mno_person_sale")->text().trimmed() == u"1";
        if (!session().has_right(natural ? n("MENU_FILE_REAL") : n("MENU_FILE_UNREAL"))) return;
        const QString handed_code = box(vendor ? "mperson_code" : "mperson_code_sale")->text().trimmed();
        open_named_screen_on(this, natural ? n("FILE_real") : n("FILE_unreal"),
                                 natural ? QStringLiteral("اشخاص حقيقي") : QStringLiteral("اشخاص حقوقي"), handed_code);
    } else if (button == u"m_cardex" || button == u"SSCommand1") {
        const bool cardex = button == u"m_cardex";
        if (!reports::holds_report_right(*session().conn, session().company, session().user_serial,
                                         reports::report_side::kharid,
                                         cardex ? QStringLiteral("كاردكس خريد كالا") : QStringLiteral("حسابداري اشخاص")))
            throw refusal(QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "));
        if (cardex) {
            const int row = lines_->current_row();
            if (lines_->row_count() == 0) return;
            open_named_screen_on(this, n("kharid_cardex_part"), QStringLiteral("كاردكس خريد كالا"),
                                 lines_->text(std::max(0, row), n("part")).trimmed());
        } else {
            const QString handed_code = box("mperson_code")->text().trimmed();
            open_named_screen_on(this, n("kharid_hasab_person"), QStringLiteral("حسابداري اشخاص"), handed_code);
        }
    } else if (button == u"SSCommand17") {
        // The collector appends its lines to this screen's lines grid (it finds the grid through
        // its parent); other values of the setting do nothing.
        const qint64 kind = stock_barcode_kind(*session().conn, session().company);
        if (kind < 1 || kind > 4) return;
        if (QWidget* w = screen_registry::create(QStringLiteral("stock_barcode%1").arg(kind), this)) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            show_form(w);
        }
    } else if (button == u"SSCommand3") {
        if (!session().has_right(n("menu_stock_base"))) return;
        const int row = lines_->current_row();
        const QString part = row >= 0 && row < lines_->row_count() ? lines_->text(row, n("part")).trimmed() : QString();
        open_named_screen_on(this, n("stock_part"), QStringLiteral("تعريف كالا"), part);
    }
}

// The document a find box names: by serial, or by the supplier's number; a number that names
// none says so and changes nothing shown.
void kharid_sanad::find_by(const QString& name) {
    QLineEdit* f = findChild<QLineEdit*>(name);
    f->hide();
    lines_->setEnabled(true);
    const QString typed = f->text().trimmed();
    guarded(name, [&] {
        const bool by_serial = name == u"mfind_serial";
        const bool by_taxid = name == u"mfind_taxid";
        if (typed.isEmpty() ||
            typed == box(by_serial ? "mserial" : by_taxid ? "mtaxid" : "mfactor")->text().trimmed())
            return;
        std::optional<qint64> serial;
        if (by_taxid) {
            serial = store().serial_of_taxid(typed);
            if (!serial) {
                active_prompts().notice(this, QStringLiteral(" اين شماره مالياتي وجود ندارد "));
                return;
            }
        } else if (by_serial) {
            bool ok = false;
            const qint64 typed_serial = QString(typed).remove(u',').toLongLong(&ok);
            if (ok && typed_serial > 0 && read_document(typed_serial)) serial = typed_serial;
        } else {
            serial = serial_of_factor(typed);
        }
        if (!serial) {
            active_prompts().notice(this, by_serial ? QStringLiteral(" اين شماره سريال فاكتور وجود ندارد ")
                                                    : QStringLiteral(" اين شماره فاكتور وجود ندارد "));
            return;
        }
        show_serial(*serial);
    });
}

std::optional<loaded_kharid> kharid_sanad::read_document(qint64 serial) {
    return store().load(serial);
}

bool kharid_sanad::load_serial(qint64 serial) {
    auto l = read_document(serial);
    if (!l) return false;
    empty_file();
    loaded_ = *l;
    const sales::sale_invoice& d = loaded_.invoice.header;
    quietly([&] {
        box("mserial")->setText(QString::number(d.serial));
        box("mfactor")->setText(d.factor);
        date_->set_date_text(d.date);
        remarks()->setPlainText(d.attach.trimmed());
        findChild<QComboBox*>(n("MIN_OUT"))->setCurrentText(d.in_out.trimmed());
        check("mbatel")->setChecked(d.batel);
        check("mrasmi")->setChecked(d.rasmi);
        check("mnasab")->setChecked(d.nasab != 0);
        // The return's review has no marks.
        if (QCheckBox* red = check("mcontrol_red")) red->setChecked(d.control_red);
        if (QCheckBox* green = check("mcontrol_green")) green->setChecked(d.control_green);
        const std::tuple<const char*, QString, const char*, QString, const char*> shown[] = {
            {"person_list", d.person_name, "Mperson", d.person, "mperson_code"},
            {"person_sale_list", d.person_sale_name, "mperson_sale", d.person_sale, "mperson_code_sale"},
            {"stock_list", d.stock_name, "mstock", d.stock, "mstock_code"}};
        for (const auto& [list, name, name_box, code, code_box] : shown) {
            pick(list)->setCurrentText(name.trimmed());
            box(name_box)->setText(name.trimmed());
            box(code_box)->setText(code.trimmed());
        }
        box("mno_person")->setText(whole(d.no_person));
        box("mno_person_sale")->setText(whole(d.no_person_sale));
        box("mmoein")->setText(d.moein.trimmed());
        pick("moein_list")->setCurrentText(d.moein.trimmed());
        box("mname_driver")->setText(d.name_driver);
        box("mcar_driver")->setText(d.car_driver);
        box("mnum_distribute")->setText(d.num_distribute);
        box("mnum_gomrok")->setText(d.num_gomrok.trimmed());
        box("mnum_barnameh")->setText(d.num_barnameh.trimmed());
        findChild<widgets::jalali_date_edit*>(n("mdate_distribute"))->set_date_text(d.date_distribute);
        findChild<widgets::jalali_date_edit*>(n("mdate_pool"))->set_date_text(d.date_pool);
        box("msanad_stock")->setText(whole(d.sanad_stock));
        box("MHASAB")->setText(whole(d.hasab));
        if (QLineEdit* station = box("mstation")) station->setText(d.station.trimmed());
        if (QLineEdit* taxid = box("mtaxid")) taxid->setText(d.taxid.trimmed());
        findChild<QLabel*>(n("Label36"))
            ->setText(d.by_pass == 1 ? QStringLiteral("حواله انبار") : QStringLiteral("رسيد انبار"));
        show_lines(loaded_.invoice);
        show_additions(loaded_.invoice);
        for (const sales::invoice_history_row& h : loaded_.history) history_->add_row({h.carbar, h.amal, h.zaman});
        for (const sales::invoice_referral& r : loaded_.referrals)
            referrals_->add_row({r.faras, r.date, r.arja, r.pasokh, r.return_date, r.sound,
                                 r.ok ? QStringLiteral("-1") : QStringLiteral("0"),
                                 r.not_ok ? QStringLiteral("-1") : QStringLiteral("0")});
    });
    calc_totals();
    return true;
}

void kharid_sanad::add_line_row(const kharid_line& l) {
    lines_->add_row({l.part.trimmed(),
                     l.part_name.trimmed(),
                     plain(l.quantity),
                     plain(l.carton),
                     plain(l.fee),
                     plain_money(l.amount),
                     whole(l.request_number),
                     l.center.trimmed(),
                     l.projeh.trimmed(),
                     l.expire_date,
                     l.tolid_date,
                     l.lot_number.trimmed(),
                     plain(l.dollar),
                     l.no_dollar.trimmed(),
                     whole(l.dollar_convert),
                     l.gharar.trimmed(),
                     whole(l.dabir),
                     l.no_dabir.trimmed(),
                     l.dish.trimmed(),
                     l.dish_serial.trimmed(),
                     l.description.trimmed(),
                     l.dish_serial.trimmed(),
                     l.serials.serial_in,
                     l.serials.serial_out,
                     l.serials.date1,
                     l.serials.date2,
                     l.serials.attach,
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     plain_money(l.takhfif)});
}

void kharid_sanad::show_lines(const kharid_invoice& inv) {
    for (const kharid_line& l : inv.lines) {
        // Blank rows keep the positions the lines were stored at.
        while (lines_->row_count() < l.radif - 1) lines_->add_row({});
        add_line_row(l);
    }
}

void kharid_sanad::show_additions(const kharid_invoice& inv) {
    for (const sales::sale_invoice_addition& a : inv.header.additions) {
        additions_->add_row(QStringList(additions_->column_count(), QString()));
        put_addition(additions_->row_count() - 1, a);
    }
    // A blank row to choose another addition or deduction in.
    additions_->add_row(QStringList(additions_->column_count(), QString()));
}

void kharid_sanad::put_addition(int row, const sales::sale_invoice_addition& a) {
    quietly([&] {
        additions_->set_text(row, n("tik"), a.tik == 0 ? QString() : QString::number(a.tik));
        additions_->set_text(row, n("amount"), plain_money(a.amount));
        additions_->set_text(row, n("name"), a.name.trimmed());
        additions_->set_text(row, n("serial"), a.serial.trimmed());
        additions_->set_text(row, n("percent_add"), a.percent_add.is_zero() ? QString() : a.percent_add.format());
        additions_->set_text(row, n("num_add"), plain_money(a.num_add));
        additions_->set_text(row, n("no_add"), QString::number(a.no_add));
        additions_->set_text(row, n("arzesh"), QString::number(a.arzesh));
        additions_->set_text(row, n("mabna"), QString::number(a.mabna));
        additions_->set_text(row, n("mabna_takhfif"), QString::number(a.mabna_takhfif));
        additions_->set_text(row, n("takhfif"), QString::number(a.takhfif));
    });
}

void kharid_sanad::read_lines(kharid_invoice& inv) {
    inv.lines.clear();
    // Every grid row counts, blank ones included: the checks number the lines by grid position.
    for (int row = 0; row < lines_->row_count(); ++row) {
        auto cell = [&](const char* c) { return lines_->text(row, n(c)); };
        kharid_line l;
        l.radif = row + 1;
        l.part = cell("part").trimmed();
        l.part_name = cell("part_name").trimmed();
        l.quantity = typed_quantity(cell("quantity"));
        l.carton = typed_quantity(cell("carton"));
        l.fee = typed_quantity(cell("fee"));
        l.amount = cell_money(cell("amount"));
        l.request_number = cell_money(cell("request")).rials();
        l.center = cell("center").trimmed();
        l.projeh = cell("projeh").trimmed();
        l.expire_date = date_or_empty(cell("expire_date"));
        l.tolid_date = date_or_empty(cell("tolid_date"));
        l.lot_number = cell("lot_number").trimmed();
        l.dollar = typed_quantity(cell("dollar"));
        l.no_dollar = cell("no_dollar").trimmed();
        l.dollar_convert = cell_money(cell("dollar_convert")).rials();
        l.gharar = cell("gharar").trimmed();
        l.dabir = cell_money(cell("dabir")).rials();
        l.no_dabir = cell("no_dabir").trimmed();
        l.dish = cell("dish").trimmed();
        l.dish_serial = cell("dish_serial").trimmed();
        l.description = cell("description").trimmed();
        l.takhfif = cell_money(cell("takhfif"));
        l.dish_serial_first = cell("dish_serial_first").trimmed();
        l.serials = {cell("serial_in"), cell("serial_out"), cell("date1"), cell("date2"), cell("attach"), {}};
        inv.lines.push_back(l);
    }
}

void kharid_sanad::read_additions(kharid_invoice& inv) {
    inv.header.additions.clear();
    for (int row = 0; row < additions_->row_count(); ++row) {
        auto cell = [&](const char* c) { return additions_->text(row, n(c)); };
        if (cell("name").trimmed().isEmpty()) continue;
        sales::sale_invoice_addition a;
        a.tik = cell("tik").trimmed().toLongLong();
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
        inv.header.additions.push_back(a);
    }
}

kharid_totals kharid_sanad::calc_totals() {
    if (computing_) return totals_;
    computing_ = true;
    struct reset {
        bool& flag;
        ~reset() { flag = false; }
    } r{computing_};
    kharid_invoice inv;
    read_lines(inv);
    read_additions(inv);
    totals_ = compute_kharid_totals(inv, read_kharid_facts(*session().conn, session().company, inv));
    quietly([&] {
        for (const kharid_line& l : inv.lines) lines_->set_text(int(l.radif) - 1, n("sample2"), l.sample2.format());
        int k = 0;
        for (int row = 0; row < additions_->row_count() && k < int(inv.header.additions.size()); ++row) {
            if (additions_->text(row, n("name")).trimmed().isEmpty()) continue;
            put_addition(row, inv.header.additions[size_t(k++)]);
        }
    });
    set_total(n("sum_quantity"), kharid_quantity_total(totals_.sum_quantity));
    set_total(n("sum_amount"), shown_money(totals_.sum_amount));
    set_total(n("sum_sayer"), shown_money(totals_.sum_sayer));
    set_total(n("sum_arzesh"), shown_money(totals_.sum_arzesh));
    set_total(final_total(), shown_money(totals_.sum_amount_f));
    if (look_.proforma) {
        // The net of the additions and the final total: blue above zero, red otherwise, each
        // with its minus sign.
        const std::pair<QString, core::money> signed_totals[] = {{n("sum_sayer"), totals_.sum_sayer},
                                                                 {final_total(), totals_.sum_amount_f}};
        for (const auto& [name, value] : signed_totals)
            if (auto* l = findChild<QLabel*>(name))
                l->setStyleSheet(value.rials() > 0 ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
    }
    return totals_;
}

void kharid_sanad::on_cell_changed(int row, const QString& column) {
    static const std::pair<const char*, int> watched[] = {
        {"quantity", purchase::cell_quantity}, {"carton", cell_carton}, {"fee", cell_fee}, {"amount", cell_amount}};
    for (const auto& [name, index] : watched) {
        if (column != QLatin1String(name)) continue;
        kharid_cells cells{lines_->text(row, n("part")), lines_->text(row, n("quantity")),
                           lines_->text(row, n("carton")), lines_->text(row, n("fee")),
                           lines_->text(row, n("amount"))};
        after_kharid_cell(cells, index, [this](const QString& part) -> std::optional<core::quantity> {
            const auto z = sales::item_zarib1(*session().conn, session().company, part);
            if (!z) return std::nullopt;
            return core::quantity::from_db(QVariant(*z));
        });
        quietly([&] {
            lines_->set_text(row, n("quantity"), cells.quantity);
            lines_->set_text(row, n("carton"), cells.carton);
            lines_->set_text(row, n("fee"), cells.fee);
            lines_->set_text(row, n("amount"), cells.amount);
        });
        calc_totals();
    }
}

void kharid_sanad::copy_invoice() {
    QLineEdit* copy_box = box("copy_sanad");
    const qint64 serial = fields::take_units(copy_box, 0);
    copy_box->hide();
    // The invoice on the screen is not copied onto itself.
    if (serial <= 0 || serial == box("mserial")->text().trimmed().toLongLong()) return;
    const auto other = store().load(serial);
    if (!other) {
        active_prompts().notice(this, QStringLiteral(" اين شماره فاكتور وجود ندارد "));
        return;
    }
    // Appended after the lines already in the grid, without their unit serials and line
    // discounts.
    core::quantity quantity;
    core::money amount;
    quietly([&] {
        for (kharid_line l : other->invoice.lines) {
            l.serials = {};
            l.takhfif = core::money();
            quantity = quantity + l.quantity;
            amount += l.amount;
            add_line_row(l);
        }
    });
    mark_dirty();
    // The totals show the copied lines alone until the next recomputation.
    set_total(n("sum_quantity"), kharid_quantity_total(quantity));
    set_total(n("sum_amount"), amount.rials() == 0 ? QString() : amount.format(true));
}

void kharid_sanad::copy_request() {
    QLineEdit* request_box = box("copy_sanad1");
    const qint64 serial = fields::take_units(request_box, 0);
    request_box->hide();
    if (serial <= 0) return;
    const db::row_set lines = approved_kharid_request_lines(*session().conn, session().company, serial);
    if (lines.empty()) {
        active_prompts().notice(this, QStringLiteral(" اين شماره درخواست خريد وجود ندارد و يا تاييد نشده است "));
        return;
    }
    // Appended after the lines already in the grid: the item and the approved quantity, the
    // request's number; fee and amount are left to be typed.
    core::quantity quantity;
    quietly([&] {
        for (int i = 0; i < lines.record_count(); ++i) {
            kharid_line l;
            l.part = lines.value_at(i, 0).toString().trimmed();
            l.part_name = lines.value_at(i, 1).toString().trimmed();
            l.quantity = core::quantity::from_db(lines.value_at(i, 2)).value_or(core::quantity());
            l.request_number = serial;
            quantity = quantity + l.quantity;
            add_line_row(l);
        }
    });
    mark_dirty();
    // The quantity total shows the copied quantities alone until the next recomputation.
    set_total(n("sum_quantity"), kharid_quantity_total(quantity));
}

QWidget* kharid_sanad::build_additions_page(QWidget* parent) {
    if (look_.proforma) return additions_;
    auto* page = new QWidget(parent);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(additions_, 1);
    auto* row = new QHBoxLayout;
    auto* spread = push(page, "calc_amount", QStringLiteral("ثبت تاثير مبلغ عوارض بر في و مبلغ کالاها"));
    connect(spread, &QPushButton::clicked, this, [this] { guarded(n("calc_amount"), [this] { spread_additions(); }); });
    row->addWidget(spread);
    row->addStretch(1);
    v->addLayout(row);
    return page;
}

void kharid_sanad::spread_additions() {
    calc_totals();
    kharid_invoice inv;
    read_lines(inv);
    read_additions(inv);
    const kharid_facts facts = read_kharid_facts(*session().conn, session().company, inv);
    const spread_result done = spread_open_additions(inv, facts, totals_.sum_amount);
    // With no items total there is nothing to spread over: the lines stay as they are.
    if (done == spread_result::no_items_total)
        throw refusal(QStringLiteral(" جمع مبلغ كالاها صفر است .... اعمال عوارض بر في و مبلغ كالاها امكان پذير نيست "));
    if (done != spread_result::spread) return;
    quietly([&] {
        for (const kharid_line& l : inv.lines) {
            const int row = int(l.radif) - 1;
            if (lines_->text(row, n("amount")).trimmed().isEmpty() && l.amount.is_zero()) continue;
            lines_->set_text(row, n("fee"), plain(l.fee));
            lines_->set_text(row, n("amount"), plain_money(l.amount));
        }
        int k = 0;
        for (int row = 0; row < additions_->row_count() && k < int(inv.header.additions.size()); ++row) {
            if (additions_->text(row, n("name")).trimmed().isEmpty()) continue;
            put_addition(row, inv.header.additions[size_t(k++)]);
        }
    });
    mark_dirty();
    calc_totals();
}

void kharid_sanad::keep_payment_layout(QWidget* list) {
    if (session().layout_report_folder.isEmpty()) return;
    auto* grid = list->findChild<widgets::data_grid*>(n("SSDBGrid1"));
    const QString path = QDir(session().layout_report_folder)
                             .filePath(look_.returns ? n("kharid_return_pos.grd") : n("kharid_pos.grd"));
    if (grid && !QFileInfo::exists(path)) grid->save_layout(path);
}

void kharid_sanad::open_payments() {
    sales::treasury_link link;
    link.purchase = true;
    keep_payment_layout(sales::sale_nagad::open(session(), QString::number(shown_serial()), link));
}

void kharid_sanad::edit_line_serials() {
    const int row = lines_->current_row();
    if (row < 0 || row >= lines_->row_count()) return;
    auto cell = [&](const char* column) { return lines_->text(row, n(column)); };
    const sales::serial_lists lists{cell("serial_in"), cell("serial_out"), cell("date1"),
                                    cell("date2"),     cell("attach"),     {}};
    sales::serial_sheet_look look;
    // The return's sheet keeps its own name and layout file.
    look.name = look_.returns ? n("kharid_return_old_serial") : n("kharid_sanad_serial");
    look.caption = QStringLiteral("فرم اطلاعات مربوط به سريال كالا & خريد");
    look.layout_file = look.name + QStringLiteral(".grd");
    look.quantities = false;
    look.saved = QStringLiteral(" در اطلاعات فاكتور خريد ذخيره شد ");
    look.pack = [](const std::vector<sales::serial_row>& rows) {
        const packed_serials p = pack_kharid_serial_rows(rows);
        return sales::serial_sheet_look::packed{p.lists, p.message, p.row};
    };
    sales::sale_sanad_serial dialog(session(), cell("part").trimmed(), cell("part_name").trimmed(), lists, this,
                                    std::move(look));
    show_form(&dialog, form_kind::dialog);
    if (!dialog.written()) return;
    const sales::serial_lists& w = *dialog.written();
    const std::pair<const char*, QString> cells[] = {{"serial_in", w.serial_in}, {"serial_out", w.serial_out},
                                                     {"date1", w.date1},         {"date2", w.date2},
                                                     {"attach", w.attach}};
    for (const auto& [column, text] : cells) lines_->set_text(row, n(column), text);
}

void kharid_sanad::begin_new() {
    // Without `tik_refresh` the vendor, agent, nature and warehouse of the invoice shown stay; the
    // date proposed is the latest invoice's, or today's when the settings ask for it.
    const masterdata::base_data::kharid_settings& s = store().settings();
    const bool keep = s.tik_refresh == 0;
    begin_new_keeping(keep, keep,
                      s.add_new_date == 2 ? session().today
                                          : latest_kharid_date(*session().conn, session().company, kinds()));
}

void kharid_sanad::begin_blank() {
    empty_file();
    quietly([this] {
        date_->set_date_text(session().today);
        additions_->add_row(QStringList(additions_->column_count(), QString()));
    });
    box("mfactor")->setFocus();
}

void kharid_sanad::begin_new_keeping(bool parties, bool stock_and_nature, const QString& date) {
    struct kept {
        const char* list;
        QString text, name, code, kind;
        const char *name_box, *code_box, *kind_box;
    };
    std::vector<kept> held;
    auto hold = [&](const char* list, const char* name_box, const char* code_box, const char* kind_box) {
        held.push_back({list, pick(list)->currentText(), box(name_box)->text(), box(code_box)->text(),
                        kind_box ? box(kind_box)->text() : QString(), name_box, code_box, kind_box});
    };
    if (parties) {
        hold("person_list", "Mperson", "mperson_code", "mno_person");
        hold("person_sale_list", "mperson_sale", "mperson_code_sale", "mno_person_sale");
    }
    if (stock_and_nature) hold("stock_list", "mstock", "mstock_code", nullptr);
    const QString nature = findChild<QComboBox*>(n("MIN_OUT"))->currentText();
    begin_blank();
    quietly([&] {
        date_->set_date_text(date);
        for (const kept& k : held) {
            pick(k.list)->setCurrentText(k.text);
            box(k.name_box)->setText(k.name);
            box(k.code_box)->setText(k.code);
            if (k.kind_box) box(k.kind_box)->setText(k.kind);
        }
        if (stock_and_nature) findChild<QComboBox*>(n("MIN_OUT"))->setCurrentText(nature);
    });
}

kharid_invoice kharid_sanad::read_invoice() {
    kharid_invoice inv;
    sales::sale_invoice& d = inv.header;
    // The values of the stored invoice the screen does not show go back as they were.
    d = loaded_.invoice.header;
    d.additions.clear();
    d.company = session().company;
    d.serial = adding() ? 0 : loaded_.invoice.header.serial;
    d.factor = box("mfactor")->text().trimmed();
    d.date = date_->date_text();
    d.attach = remarks()->toPlainText().trimmed();
    d.person_name = box("Mperson")->text().trimmed();
    d.person = box("mperson_code")->text().trimmed();
    d.person_sale_name = box("mperson_sale")->text().trimmed();
    d.person_sale = box("mperson_code_sale")->text().trimmed();
    d.stock_name = box("mstock")->text().trimmed();
    d.stock = box("mstock_code")->text().trimmed();
    d.moein = box("mmoein")->text().trimmed();
    d.in_out = findChild<QComboBox*>(n("MIN_OUT"))->currentText().trimmed();
    d.batel = check("mbatel")->isChecked();
    d.rasmi = check("mrasmi")->isChecked();
    d.nasab = check("mnasab")->isChecked() ? 1 : 0;
    d.control_red = check("mcontrol_red")->isChecked();
    d.control_green = check("mcontrol_green")->isChecked();
    d.name_driver = box("mname_driver")->text().trimmed();
    d.car_driver = box("mcar_driver")->text().trimmed();
    d.num_distribute = box("mnum_distribute")->text().trimmed();
    d.num_gomrok = box("mnum_gomrok")->text().trimmed();
    d.num_barnameh = box("mnum_barnameh")->text().trimmed();
    d.date_distribute = findChild<widgets::jalali_date_edit*>(n("mdate_distribute"))->date_text();
    d.date_pool = findChild<widgets::jalali_date_edit*>(n("mdate_pool"))->date_text();
    d.sanad_stock = box("msanad_stock")->text().trimmed().isEmpty() ? 0 : fields::take_units(box("msanad_stock"), 0);
    d.hasab = box("MHASAB")->text().trimmed().isEmpty() ? 0 : fields::take_units(box("MHASAB"), 0);
    if (QLineEdit* station = box("mstation")) d.station = station->text().trimmed();
    if (QLineEdit* taxid = box("mtaxid")) d.taxid = taxid->text().trimmed();
    read_lines(inv);
    read_additions(inv);
    const kharid_totals t = compute_kharid_totals(inv, read_kharid_facts(*session().conn, session().company, inv));
    totals_ = t;
    return inv;
}

std::optional<QString> kharid_sanad::save_record() {
    kharid_save_request q;
    q.invoice = read_invoice();
    q.new_invoice = adding();
    q.loaded = loaded_.identity;
    q.loaded_factor = loaded_.invoice.header.factor;
    q.loaded_person = loaded_.invoice.header.person;
    q.sum_final = totals_.sum_amount_f;
    const kharid_save_outcome out =
        store().save(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
    for (const QString& notice : out.notices) active_prompts().notice(this, notice);
    if (out.refused) throw *out.refused;
    if (!out.saved()) return std::nullopt;
    search_again(out.serial);
    return QString::number(out.serial);
}

void kharid_sanad::delete_invoice() {
    if (!can_delete() || mode() != screen_mode::shown || shown_serial() == 0) return;
    guarded(n("m_delete"), [this] {
        kharid_delete_request q;
        q.loaded = loaded_.identity;
        q.loaded_factor = loaded_.invoice.header.factor;
        q.control_green = check("mcontrol_green")->isChecked();
        q.control_red = check("mcontrol_red")->isChecked();
        q.hasab = box("MHASAB")->text().trimmed().toLongLong();
        q.sanad_stock = box("msanad_stock")->text().trimmed().toLongLong();
        const kharid_delete_outcome out =
            store().remove(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
        if (out.refused) throw *out.refused;
        if (!out.deleted) return;
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : std::nullopt);
        search_again();
        active_prompts().notice(this, QStringLiteral(" حذف شد "));
    });
}

std::optional<rendered_kharid> kharid_sanad::render_shown(int form) {
    const auto stored = store().load(shown_serial());
    if (!stored) return std::nullopt;
    kharid_print_data data;
    data.invoice = stored->invoice;
    data.totals =
        compute_kharid_totals(data.invoice, read_kharid_facts(*session().conn, session().company, data.invoice));
    data.vendor = read_kharid_print_vendor(*session().conn, session().company, data.invoice.header.person);
    if (form == 3 && data.vendor.found)
        data.balance = hasab_taraz_az(*session().conn, session().company, data.vendor.hasab);
    return render_kharid_print(form, data, session());
}

void kharid_sanad::print_invoice(int form) {
    guarded(n("print"), [this, form] {
        std::optional<rendered_kharid> out = render_shown(form);
        if (!out) return;
        if (!out->message.isEmpty()) active_prompts().notice(this, out->message);
        auto* preview = new report::report_preview(std::move(out->document));
        preview->setObjectName(kharid_print_layout(form));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

void kharid_sanad::print_found() {
    if (!results_ || results_->row_count() == 0) {
        active_prompts().message(this, QStringLiteral(" اطلاعاتي براي چاپ وجود ندارد "));
        return;
    }
    if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    const int form = box("form_factor")->text().trimmed().toInt();
    QStringList serials;
    for (int row = 0; row < results_->row_count(); ++row) serials << results_->text(row, n("serial")).trimmed();
    for (const QString& text : serials) {
        const qint64 serial = text.toLongLong();
        show_serial(serial);
        if (shown_serial() != serial) {
            active_prompts().notice(this, QStringLiteral(" شماره سند ") + text + QStringLiteral(" وجود ندارد "));
            continue;
        }
        if (form < 1 || form > 4) continue;
        std::optional<rendered_kharid> out = render_shown(form);
        if (!out || out->document.pages.empty()) continue;
        QString error;
        // A printer that refuses stops the run: the rest would fail the same way.
        if (!report::print_document(out->document, QString(), &error)) throw refusal(error);
    }
    if (results_->row_count() > 0) results_->set_current(0, n("serial"));
}

void register_purchase_screens() {
    register_kharid_prints();
    register_kharid_return_screen();
    register_kharid_review_screens();
    register_kharid_pish_screen();
    screen_registry::add_keyed(n("kharid_sanad"), [](QWidget* p, const QVariant& serial) {
        return new kharid_sanad(current_session(), serial.toLongLong(), p);
    });
}

}  // namespace purchase
