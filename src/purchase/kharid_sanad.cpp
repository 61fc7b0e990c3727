#include "purchase/kharid_sanad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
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
#include "library/cartable_link.h"
#include "library/field_binding.h"
#include "library/input_checks.h"
#include "library/key_filter_rules.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/screen_guard.h"
#include "library/refusal.h"
#include "library/screen_description.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/lists/list_queries.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_printing.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "purchase/kharid_final_book.h"
#include "purchase/kharid_invoice_rules.h"
#include "purchase/kharid_return_old.h"
#include "purchase/kharid_sanad_pish.h"
#include "purchase/kharid_sanad_print.h"
#include "purchase/kharid_sanad_view.h"
#include "reports/cardex_query.h"
#include "reports/report_lists.h"
#include "reports/report_rights_store.h"
#include "sales/sale_invoice_header_writes.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rules.h"
#include "documents/line_lookups.h"
#include "sales/sale_shared_screens.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_screen_cells.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"
#include "schema/table_declaration.h"
#include "stock/warehouse_referral_reply.h"

namespace purchase {

namespace {

using documents::document_column;

using namespace sales::screen_cells;

}  // namespace

kharid_sanad::kharid_sanad(session_state& session, qint64 open_serial, QWidget* parent)
    : kharid_sanad(session,
                   shape{n("kharid_sanad"), QStringLiteral("فاكتور خريد"),
                         {QStringLiteral("تصوير فاكتور خريد"), QStringLiteral(" تصوير درخواستها "),
                          QStringLiteral("تصوير پيش فاكتورها")},
                         false},
                   parent) {
    // The additions grid's rows take the activation height as well; the tools' two lists take
    // the colour of the tab control that holds them.
    set_activation_row_grids({n("history"), n("SSDBGrid_auto"), n("SSDBGrid3")});
    if (auto* tab = findChild<QTabWidget*>(n("SSTab2")))
        for (const char* list : {"part_list_person", "part_list_similar"})
            if (auto* w = findChild<QWidget*>(n(list))) {
                QPalette p = w->palette();
                p.setColor(QPalette::Base, tab->palette().color(QPalette::Window));
                w->setPalette(p);
            }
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
    auto* insert = widgets::push_button(entry_page_, "insert_row", QStringLiteral("درج رديف"));
    auto* remove = widgets::push_button(entry_page_, "del_row", QStringLiteral("حذف رديف"));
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
    // The reviews show the quantity total without a caption; the pro-forma captions the amount
    // and the quantity totals together.
    std::vector<documents::total_field> totals{
        {n("sum_quantity"), look_.review || look_.proforma ? QString() : QStringLiteral("جمع تعداد")},
        {n("sum_amount"), QStringLiteral("جمع مبلغ")},
        {n("sum_sayer"), QStringLiteral("جمع عوامل")}};
    if (!look_.proforma) totals.push_back({n("sum_arzesh"), QStringLiteral("ارزش افزوده")});
    totals.push_back({final_total(), QStringLiteral("جمع نهايي")});
    // The pro-forma's totals stand at the bottom right beside the lower tabs.
    QWidget* totals_panel = make_totals_panel(entry_page_, totals, look_.proforma);
    auto* bottom = new QHBoxLayout;
    if (look_.proforma)
        bottom->addWidget(totals_panel, 0, Qt::AlignTop);
    else
        v->addWidget(totals_panel);
    auto* inner = new QTabWidget(entry_page_);
    inner->setObjectName(n("SSTab2"));
    auto* remark_page = new QWidget;
    remark_page->setObjectName(n("Picture1"));
    auto* remark = new QVBoxLayout(remark_page);
    // The remarks run over several lines, up to as many characters as the header's column holds.
    auto* attach = new QPlainTextEdit(remark_page);
    attach->setObjectName(n("Mattach"));
    fields::limit_length(attach, schema::declared_text_length(n("sale_book"), n("attach")));
    // Enter starts no new line in the remarks (stored remarks of several lines still show whole).
    attach->installEventFilter(this);
    remark->addWidget(attach);
    if (look_.review) {
        // The review's remark carries a picture button, which has no action.
        QPushButton* picture = widgets::push_button(remark_page, "image_nameh", QString());
        widgets::show_picture(picture, widgets::picture::remark);
        remark->addWidget(picture);
    }
    remark->addStretch(1);
    inner->addTab(remark_page, QStringLiteral("ملاحظات "));
    inner->addTab(build_additions_page(entry_page_), QStringLiteral("عوارض"));
    inner->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    // The reviews name the transport details in full.
    inner->addTab(build_more(entry_page_), !look_.review  ? QStringLiteral("تكميلي")
                                           : look_.returns ? QStringLiteral("اطلاعات تکميلي ")
                                                           : QStringLiteral("اطلاعات تکميلي"));
    inner->addTab(build_tools(entry_page_), QStringLiteral("ابزار"));
    inner->addTab(referrals_, QStringLiteral("اتوماسيون"));
    if (!look_.returns && !look_.proforma) {
        // The invoice's unique number in the taxpayer system, saved alone by `SSCommand9`.
        auto* tax = new QWidget(entry_page_);
        auto* th = new QHBoxLayout(tax);
        th->addWidget(widgets::caption_label(
            tax, "Label10", look_.review ? QStringLiteral("Taxid") : QStringLiteral("شماره منحصر بفرد مالياتي")));
        QLineEdit* taxid = widgets::text_box(tax, "mtaxid", 50);
        taxid->setMinimumWidth(260);
        taxid->installEventFilter(this);
        th->addWidget(taxid);
        if (look_.review) {
            // The review shows the number alone: typed, never saved or searched by.
            taxid->setToolTip(QStringLiteral("شماره مالياتي"));
        } else {
            QLineEdit* find_taxid = widgets::text_box(tax, "mfind_taxid", 50, true);
            connect(find_taxid, &QLineEdit::editingFinished, this, [this, find_taxid] {
                if (!find_taxid->isHidden()) find_by(find_taxid->objectName());
            });
            th->addWidget(find_taxid);
            auto* save_tax = widgets::push_button(tax, "SSCommand9", QStringLiteral("ذخيره فقط اطلاعات سامانه موديان"));
            connect(save_tax, &QPushButton::clicked, this, [this] {
                guarded(n("SSCommand9"), [this] {
                    if (read_only_mode()) return;
                    if (shown_serial() == 0 || mode() != screen_mode::shown)
                        throw refusal(QStringLiteral(" شماره سريال فاکتور مشخص نشده است ") +
                                          QStringLiteral("\n\r\n\r") + QStringLiteral("ذخيره امکان پذير نيست  "),
                                      n("mtaxid"));
                    const bool was_dirty = dirty();
                    loaded_.identity = store().save_taxid(loaded_.identity, box("mtaxid")->text());
                    loaded_.invoice.header.taxid = box("mtaxid")->text().trimmed();
                    if (!was_dirty) mark_clean();
                    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
                });
            });
            th->addWidget(save_tax);
        }
        th->addStretch(1);
        inner->addTab(tax, QStringLiteral("سامانه"));
    }
    bottom->addWidget(inner, 1);
    v->addLayout(bottom, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    buttons->addStretch(1);
    v->addLayout(buttons);

    // The invoice's entry and list tabs carry a blank on either side; the return's only before.
    const QString edge = look_.returns ? QString() : QStringLiteral(" ");
    tabs->addTab(entry_page_, QStringLiteral(" ورود اطلاعات") + edge);
    tabs->addTab(build_search_tab(), QStringLiteral(" جستجو "));
    tabs->addTab(build_list_tab(), QStringLiteral(" ليست اطلاعات") + edge);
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
        if (look_.proforma) {
            // The pro-forma writes its missing layouts and reads none at opening: the found
            // lines take theirs at each showing, both result grids at the clear.
            for (auto [grid, file] : {std::pair{lines_, QStringLiteral(".grd")}, std::pair{results_, QStringLiteral("3.grd")},
                                      std::pair{found_lines_, QStringLiteral("4.grd")}}) {
                keep_no_saved_layout(grid);
                write_missing_grid_layout(this->session().layout_report_folder, grid, look_.name + file);
            }
            return;
        }
        // The invoice's saved lines layout must know the discount column.
        use_saved_layout(lines_, look_.name + QStringLiteral(".grd"),
                         look_.returns || look_.review ? QStringList{} : QStringList{QStringLiteral("takhfif")});
        if (look_.review) return;  // a review has no search: only its lines keep a layout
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
        // The invoice says so when the document asked for is not there; the return quietly
        // shows its last one.
        if (open_serial != 0 && !read_document(open_serial)) {
            if (!look_.returns)
                active_prompts().notice(this, QStringLiteral(" اين شماره سند ") + QString::number(open_serial) +
                                                  QStringLiteral(" وجود ندارد "));
        } else if (open_serial != 0)
            first = open_serial;
        if (!first) first = last_serial();
    });
    show_serial(first);
}

void kharid_sanad::open_review(qint64 serial, QWidget* reply) {
    QTabWidget* tabs = document_tabs();
    auto* inner = findChild<QTabWidget*>(n("SSTab2"));
    // The invoice's review shows the final state by the picture of its finalise button, in the
    // header beside the marks; the button does nothing and the focus passes over it.
    QPushButton* final = look_.returns ? nullptr : button("final");
    if (final) {
        if (auto* header = qobject_cast<QGridLayout*>(box("mserial")->parentWidget()->layout()))
            header->addWidget(final, 3, 6);
        else
            final = nullptr;
    }
    if (final) {
        disconnect(final, &QPushButton::clicked, nullptr, nullptr);
        final->setFocusPolicy(Qt::NoFocus);
    }
    set_apart({tabs->widget(1), tabs->widget(2), tab_page(inner, QStringLiteral("ابزار"))});
    // The receipt's (or issue's) button goes by the review's name.
    if (QPushButton* slip = button("SSCommand2")) {
        slip->setObjectName(n("SSCommand1"));
        slip->setToolTip(findChild<QLabel*>(n("Label36"))->text());
    }
    // The reply stands before the taxpayer tab, where there is one.
    if (QWidget* tax = tab_page(inner, QStringLiteral("سامانه")))
        inner->insertTab(inner->indexOf(tax), reply, QStringLiteral("تاييد سند"));
    else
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
    lines_->set_key_filter(n("quantity"), [](QChar ch) { return number_key_allowed(ch.unicode()); });
    for (widgets::data_grid* g : {lines_, additions_}) {
        for (const QString& c : g->column_names()) g->attach_drop_down(c, nullptr);
        g->set_allow_add_new(false);
        g->set_allow_delete(false);
    }
    QList<QWidget*> kept{reply};
    for (const char* open :
         {"SSCommand1", "SSCommand4", "picture_pre", "picture_next", "picture_pre1", "picture_next1"})
        if (QWidget* b = button(open)) kept << b;
    // The remarks and the tax number take typing that nothing saves.
    for (const char* typed : {"Mattach", "mtaxid"})
        if (auto* w = findChild<QWidget*>(n(typed))) kept << w;
    // The return's account takes typing as well, refused on leaving unless it is the account
    // loaded (or emptied); nothing stores it.
    if (look_.returns) kept << pick("moein_list");
    if (final) kept << final;
    use_review_mode(kept, {lines_, additions_});
    if (final) final->setEnabled(shown.has_value());
    // The invoice's dates are passed over by the focus; the return's own date keeps it.
    for (const char* passed : {"MDATE", "mdate_distribute", "mdate_pool"}) {
        if (look_.returns && std::string_view(passed) == "MDATE") continue;
        if (auto* w = findChild<QWidget*>(n(passed))) w->setFocusPolicy(Qt::NoFocus);
    }
}

void kharid_sanad::apply_settings() {
    const masterdata::base_data::kharid_settings& s = settings();
    f2f5_ = s.f2f5 == 1 && !look_.proforma;
    const sales::stock_setup stock = sales::load_stock_settings(*session().conn, session().company);
    stock_settings_ = stock;
    check("mcontrol_red")->setText(s.title_red);
    // The printed layout the print button shows.
    box("form_factor")->setToolTip(QStringLiteral("براي تعيين فرم چاپي فاكتور خريد"));
    box("form_factor")->setText(QString::number(s.form_factor));
    check("mcontrol_green")->setText(s.title_green);
    // The supplementary fields' captions, on the entry tab and again on the search tab: the
    // invoice, its review and the return show them as stored (an empty one leaves its label
    // empty); the pro-forma and the return's review keep the fields' own names where the
    // settings name none.
    const bool as_stored = !look_.proforma && !(look_.review && look_.returns);
    const std::pair<QString, QString> supplementary[] = {
        {s.takmil1, QStringLiteral("شماره بارنامه")}, {s.takmil2, QStringLiteral("شماره پخش ")},
        {s.takmil3, QStringLiteral("نام راننده")},    {s.takmil4, QStringLiteral("شماره گمركي")},
        {s.takmil5, QStringLiteral("تاريخ پخش")},     {s.takmil6, QStringLiteral("شماره خودرو")}};
    for (int k = 1; k <= 6; ++k) {
        const auto& [stored, own] = supplementary[k - 1];
        const QString caption = as_stored || !stored.trimmed().isEmpty() ? stored : own;
        const QString label = QStringLiteral("mtakmil") + QString::number(k);
        for (const QString& name : {label, label + QStringLiteral("1")})
            if (auto* label = findChild<QLabel*>(name)) label->setText(caption);
    }
    for (const char* c : {"dish", "dish_serial"}) lines_->set_column_visible(n(c), s.dish != 0);
    lines_->set_column_visible(n("center"), s.center != 0);
    lines_->set_column_visible(n("projeh"), s.projeh != 0);
    for (const char* c : {"expire_date", "tolid_date", "lot_number"})
        lines_->set_column_visible(n(c), s.expire_date != 0);
    lines_->set_column_visible(n("gharar"), s.gharar != 0);
    for (const char* c : {"dollar", "dollar_convert", "no_dollar"}) lines_->set_column_visible(n(c), s.dollar != 0);
    // The invoice's entry keeps the letter columns hidden whatever the setting says; the return
    // and the reviews show them by it.
    for (const char* c : {"dabir", "no_dabir"})
        lines_->set_column_visible(n(c), (look_.returns || look_.review) && s.dabir != 0);
    // A received offer and a return store neither a request number nor a line discount: neither
    // is shown (the return's lines have no discount column). The return and the reviews name the
    // cartons and amount plainly.
    if (look_.proforma || look_.returns) lines_->set_column_visible(n("request"), false);
    if (look_.proforma && !look_.returns) lines_->set_column_visible(n("takhfif"), false);
    // The reviews list no line discount either.
    if (look_.review && !look_.returns) lines_->set_column_visible(n("takhfif"), false);
    if (look_.returns || look_.review) {
        lines_->set_caption(n("carton"), QStringLiteral("كارتن"));
        lines_->set_caption(n("amount"), QStringLiteral("مبلغ"));
    }
    // The invoice, its review and the received pro-forma caption the attribute columns with the
    // company's names, empty ones included; the other reviews keep their own captions for an
    // empty name.
    const bool dish_as_stored = as_stored || (look_.proforma && !look_.review);
    if (dish_as_stored || !stock.dish_name.isEmpty()) lines_->set_caption(n("dish"), stock.dish_name);
    if (dish_as_stored || !stock.dish_name2.isEmpty()) lines_->set_caption(n("dish_serial"), stock.dish_name2);
    // The natures of a purchase: those whose name begins with "خريد"; of a return, the issue
    // natures whose name holds it.
    // The search tab's nature list offers the same natures, read when the screen opens.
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
        if (box) fill_natures(box);
    }
}

void kharid_sanad::apply_rights() {
    if (look_.review) return;  // the read-only mode holds every control
    const bool editable = mode() != screen_mode::empty;
    // The pro-forma's emptied screen leaves its control marks as they were.
    if (editable || !look_.proforma) {
        check("mcontrol_red")->setEnabled(editable && session().has_right(n("MENU_KHARID_CONTROL_RED")));
        check("mcontrol_green")->setEnabled(editable && session().has_right(n("MENU_KHARID_CONTROL_GREEN")));
    }
    check("mbatel")->setEnabled(mode() == screen_mode::shown);
    // The voucher and stock-document numbers are the posting's; only a user who may change links
    // types them.
    for (const char* link : {"msanad_stock", "MHASAB"})
        box(link)->setReadOnly(!(editable && session().has_right(n("MENU_KHARID_ARTABAT_UPDATEABLE"))));
    // Nothing shown: no line tools, no copy of a line and nothing to finalise. The copy of another
    // invoice's lines (`m_copy_sanad`, and the return's `m_copy`) works in every state.
    for (const char* b : {"serial_number", "m_copy", "insert_row", "del_row", "final"}) {
        if (look_.returns && std::string_view(b) == "m_copy") continue;
        if (auto* w = findChild<QPushButton*>(n(b))) w->setEnabled(editable);
    }
    for (const char* b : {"picture_save", "picture_save1", "picture_save2", "picture_delete", "picture_delete1",
                          "picture_delete2"})
        if (auto* w = findChild<QPushButton*>(n(b))) w->setEnabled(can_update());
}

void kharid_sanad::mode_changed() {
    documents::document_screen::mode_changed();
    // The pro-forma's emptied screen leaves its control marks as they were (see apply_rights).
    QCheckBox* marks[] = {check("mcontrol_red"), check("mcontrol_green")};
    const bool keep_marks = look_.proforma && !look_.review && mode() == screen_mode::empty;
    bool marks_open[2] = {};
    if (keep_marks)
        for (int i = 0; i < 2; ++i) marks_open[i] = !marks[i]->testAttribute(Qt::WA_ForceDisabled);
    // Nothing shown: the header and the grids take no typing until a new invoice is begun.
    set_fields_enabled(mode() != screen_mode::empty);
    if (keep_marks)
        for (int i = 0; i < 2; ++i) marks[i]->setEnabled(marks_open[i]);
    // On the invoice the kind and the header's lists are closed too while nothing is shown.
    if (!look_.returns && !look_.proforma && !look_.review) {
        const bool shown = mode() != screen_mode::empty;
        for (const char* name : {"MIN_OUT", "moein_list", "person_list", "person_sale_list", "stock_list"})
            if (auto* w = findChild<QComboBox*>(n(name))) w->setEnabled(shown);
    }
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
    kharid_invoice_store s(kharid_invoice_context::from(session()));
    s.keep_settings(settings());
    if (stock_settings_) s.keep_stock_settings(*stock_settings_);
    return s;
}

const masterdata::base_data::kharid_settings& kharid_sanad::settings() {
    if (!settings_) settings_ = kharid_invoice_store(kharid_invoice_context::from(session())).settings();
    return *settings_;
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

namespace {

// The finalise button's picture tells whether the invoice shown is final.
void show_final_picture(QPushButton* button, bool final) {
    widgets::show_picture(button, final ? widgets::picture::final_document : widgets::picture::open_document);
}

}  // namespace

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
        // No document: the party codes "0", and the serial and warehouse code too on the invoice
        // and the return (the received pro-forma leaves its serial empty); the totals of no lines.
        for (const char* b : {"mperson_code", "mno_person", "mperson_code_sale", "mno_person_sale"})
            if (QLineEdit* e = box(b)) e->setText(n("0"));
        if (!look_.proforma)
            for (const char* b : {"mserial", "mstock_code"})
                if (QLineEdit* e = box(b)) e->setText(n("0"));
        for (const char* t : {"sum_quantity", "sum_amount", "sum_sayer", "sum_arzesh", "sum_amount_f", "sum_final"})
            set_total(n(t), {});
    });
    show_final_picture(button("final"), false);
    loaded_ = {};
    totals_ = {};
    // A received pro-forma found empty shows the totals of nothing.
    if (look_.proforma) show_totals();
    paint_signed_totals();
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
    // With nothing to save F2 is left to the controls around the screen.
    const bool f2_idle = e->key() == Qt::Key_F2 && !button("m_update")->isEnabled();
    if (f2f5_ && !f2_idle && (e->key() == Qt::Key_F2 || e->key() == Qt::Key_F5)) {
        if (e->key() == Qt::Key_F2) {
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
    // The received pro-forma's remarks take new lines; the invoice's and the return's do not.
    if (w && event->type() == QEvent::KeyPress && w->objectName() == u"Mattach" && !look_.proforma) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    // The invoice's lines grid adds no line on Insert.
    if (watched == lines_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert && !look_.returns && !look_.proforma && !look_.review)
        return true;
    if (w && event->type() == QEvent::KeyPress && w->objectName() == u"MIN_OUT") {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return true;
    }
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
        {
            // A review shows the stored nature even when today's list no longer offers it.
            QComboBox* natures = findChild<QComboBox*>(n("MIN_OUT"));
            const QString nature = d.in_out.trimmed();
            if (look_.review && !nature.isEmpty() && natures->findText(nature) < 0) natures->addItem(nature);
            natures->setCurrentText(nature);
        }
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
        box("mname_driver")->setText(d.name_driver.trimmed());
        box("mcar_driver")->setText(d.car_driver.trimmed());
        box("mnum_distribute")->setText(d.num_distribute.trimmed());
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
    // A received pro-forma shows the totals of its amounts as stored; the invoice works its own
    // out again.
    if (look_.proforma) {
        totals_ = stored_pish_totals(loaded_.invoice);
        show_totals();
    } else {
        calc_totals();
    }
    show_final_picture(button("final"), d.final != 0);
    return true;
}

void kharid_sanad::begin_new() {
    // Without `tik_refresh` the vendor, agent, nature and warehouse of the invoice shown stay; the
    // date proposed is the latest invoice's, or today's when the settings ask for it.
    const masterdata::base_data::kharid_settings& s = settings();
    const bool keep = s.tik_refresh == 0;
    begin_new_keeping(keep, keep,
                      s.add_new_date == 2 ? session().today
                                          : latest_kharid_date(*session().conn, session().company, kinds()));
}

void kharid_sanad::begin_blank() {
    empty_file();
    quietly([this] {
        // A new document's totals show "0" until the first are worked out.
        if (look_.proforma)
            for (const char* t : {"sum_quantity", "sum_amount", "sum_sayer", "sum_final"}) set_total(n(t), {});
        box("mserial")->clear();  // a new invoice has no serial until it is saved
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
    // A party or warehouse whose name box is empty is stored as none ("0").
    auto code_of = [this](const char* name_box, const char* code_box) {
        return box(name_box)->text().trimmed().isEmpty() ? n("0") : box(code_box)->text().trimmed();
    };
    d.person_name = box("Mperson")->text().trimmed();
    d.person = code_of("Mperson", "mperson_code");
    d.person_sale_name = box("mperson_sale")->text().trimmed();
    d.person_sale = code_of("mperson_sale", "mperson_code_sale");
    d.stock_name = box("mstock")->text().trimmed();
    d.stock = code_of("mstock", "mstock_code");
    d.moein = pick("moein_list")->currentText().trimmed();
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
    totals_ = totals_of(inv);
    drop_unnamed_additions(inv);
    return inv;
}

bool kharid_sanad::chk_sanad() {
    // The account box may still hold a typed text its leave check has not seen (a save from the
    // toolbar): the account stored is the one shown, and only the one last picked or loaded.
    widgets::lookup_combo* account = pick("moein_list");
    const QString typed = account->currentText().trimmed();
    if (typed.isEmpty() || typed == box("mmoein")->text().trimmed()) return true;
    active_prompts().message(this, not_in_list_text());
    focus_control(this, n("moein_list"));
    return false;
}

std::optional<QString> kharid_sanad::save_record() {
    kharid_save_request q;
    q.invoice = read_invoice();
    point_at_line_without_item(q.invoice);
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
