#include "sales/sale_sanad_pish.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/document_referral.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "library/input_checks.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "sales/sale_pish_exchange_screens.h"
#include "sales/sale_pish_final.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_pish_view.h"
#include "sales/sale_visitor_set.h"
#include "sales/sale_proforma_batch.h"
#include "sales/sale_proforma_checks.h"
#include "sales/sale_proforma_grids.h"
#include "platform/widgets/lookup_combo.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_request.h"
#include "sales/sale_request_store.h"
#include "sales/sale_settings.h"

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}


}  // namespace

sale_sanad_pish::sale_sanad_pish(session_state& session, qint64 open_serial, QWidget* parent)
    : sale_sanad_pish(session, open_serial, false, parent) {}

sale_sanad_pish::sale_sanad_pish(session_state& session, qint64 open_serial, review_of_one, QWidget* parent)
    : sale_sanad_pish(session, open_serial, true, parent) {}

sale_sanad_pish::sale_sanad_pish(session_state& session, qint64 open_serial, bool review, QWidget* parent)
    : documents::document_screen(session, n("MENU_SALE_UPDATEABLE"), n("MENU_SALE_DELETEABLE"), parent),
      review_(review) {
    setObjectName(n("sale_sanad_pish"));
    // The empty screen shows the serial and the codes of the buyer, the first agent, the
    // warehouse and the centre as "0".
    set_empty_zero_boxes({n("mserial"), n("mperson_code"), n("mno_person"), n("mperson_code_sale"),
                          n("mno_person_sale"), n("mstock_code"), n("mcenter_code")});
    // Esc does not close a pro-forma being worked on (a review of one it does).
    set_closes_on_escape(this, false);
    // The additions grid takes the activation row heights too.
    set_activation_row_grids({QStringLiteral("history"), QStringLiteral("SSDBGrid_auto"), QStringLiteral("SSDBGrid3")});
    setWindowTitle(QStringLiteral("پيش فاكتور فروش"));
    setLayoutDirection(Qt::RightToLeft);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    auto* entry = new QWidget(this);  // a child at once, so the builders find its boxes
    entry_page_ = entry;
    auto* v = new QVBoxLayout(entry);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    auto* final_button = new QPushButton(QStringLiteral("قطعي نمودن"), entry);
    final_button->setObjectName(n("final"));
    connect(final_button, &QPushButton::clicked, this, [this] { guarded(n("final"), [this] { open_finalising(); }); });
    buttons->addWidget(final_button);
    v->addLayout(buttons);
    // The tools tab of the inner strip: the line tools and lists (built with the lines), sending
    // to the automation and copying another pro-forma's lines.
    tools_page_ = new QWidget(entry);
    auto* tool_rows = new QVBoxLayout(tools_page_);
    auto* tool_row = new QHBoxLayout;
    add_referral_button(this, tool_row, this->session(), QStringLiteral("MENU_SALE_SEND2AUTO"), 27);
    // Copying the lines of another pro-forma: the button shows the serial box, leaving it copies.
    auto* copy_button = new QPushButton(QStringLiteral("كپي سند"), tools_page_);
    copy_button->setObjectName(n("m_copy_sanad"));
    auto* copy_box = new QLineEdit(tools_page_);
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
    tool_row->addWidget(copy_button);
    tool_row->addWidget(copy_box);
    tool_row->addStretch(1);
    tool_rows->addLayout(tool_row);
    QWidget* header = build_header(entry);
    // The marks in the top row: cancelled and credit approved first, the two control marks after
    // the record buttons; the restriction notices above the header and below the lines.
    order_record_buttons({QStringLiteral("m_first"), QStringLiteral("m_pre"), QStringLiteral("m_next"),
                          QStringLiteral("m_last"), QStringLiteral("m_delete"), QStringLiteral("m_cancel"),
                          QStringLiteral("m_update"), QStringLiteral("m_append"), QStringLiteral("m_exit")});
    buttons->insertWidget(0, check("mtayid"));
    buttons->insertWidget(0, check("mbatel"));
    buttons->insertWidget(buttons->indexOf(final_button), check("mcontrol_green"));
    buttons->insertWidget(buttons->indexOf(final_button), check("mcontrol_red"));
    buttons->insertStretch(buttons->indexOf(final_button), 1);
    v->addWidget(findChild<QLabel*>(n("msale_control_center")), 0, Qt::AlignLeading);
    v->addWidget(header);
    QWidget* line_bar = build_lines(entry);
    v->addWidget(lines_, 3);
    v->addWidget(findChild<QLabel*>(n("msale_control_person")), 0, Qt::AlignLeading);
    v->addWidget(line_bar);
    build_discount_frame(entry);
    v->addWidget(make_totals_panel(entry, {{n("sum_quantity"), QString()},  // beside the amount, under its caption
                                           {n("sum_amount"), QStringLiteral("جمع مبلغ")},
                                           {n("sum_takhfif_s"), QStringLiteral("تخفيف شرکتي")},
                                           {n("sum_takhfif"), QStringLiteral("تخفيف")},
                                           {n("sum_sayer"), QStringLiteral("جمع عوارض")},
                                           {n("sum_final"), QStringLiteral("جمع نهايي")}}));
    v->addWidget(build_inner_tabs(entry), 2);
    tabs->addTab(entry, QStringLiteral("ورود اطلاعات"));
    tabs->addTab(build_search_tab(), QStringLiteral("  جستجو  "));
    tabs->addTab(build_list_tab(), QStringLiteral("ليست اطلاعات"));
    picture_page_ = build_picture_tab(false);
    request_picture_page_ = build_picture_tab(true);
    tabs->addTab(picture_page_, QStringLiteral("تصوير پيش فاکتور"));
    tabs->addTab(request_picture_page_, QStringLiteral("تصوير درخواست "));
    use_document_tabs(tabs, entry);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    for (QLineEdit* b : entry->findChildren<QLineEdit*>())
        if (b != copy_box && !b->isReadOnly()) watch(b);

    // A listed pro-forma that can no longer be read leaves the screen empty, whatever the step.
    set_gone_listed(gone_listed::all_clear);
    disconnect(button("m_delete"), nullptr, this, nullptr);
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { delete_proforma(); });
    // The company's printed pro-forma form, which the print command reads.
    auto* form_factor = new QLineEdit(QStringLiteral("1"), entry);
    form_factor->setObjectName(n("form_factor"));
    form_factor->hide();
    // Each part set up on its own, so that one list that cannot be read leaves the others working.
    guarded(objectName(), [this] { bind_line_lists(); });
    guarded(objectName(), [this] { bind_addition_list(); });
    guarded(objectName(), [this] { bind_header_lists(); });
    guarded(objectName(), [this] { bind_agent_lists(); });
    guarded(objectName(), [this] { bind_search_lists(); });
    // The user's saved grid layouts come first, so that the settings' hidden and locked columns
    // still apply over them.
    guarded(objectName(), [this] {
        use_saved_layout(lines_, review_ ? n("sale_sanad_pish_view.grd") : n("sale_sanad_pish.grd"),
                         {n("dish"), n("tolid_date")});
        use_saved_layout(results_, n("sale_sanad_pish3.grd"));
        use_saved_layout(result_lines_, n("sale_sanad_pish4.grd"));
    });
    guarded(objectName(), [this] { apply_settings(); });
    fit_to_work_area(QSize(1280, 800));
    if (review_) set_apart_what_a_review_lacks(tabs);
    // The pro-forma shown first: the one asked for, else (or when it cannot be shown) the last
    // within the restrictions.
    std::optional<qint64> first;
    guarded(objectName(), [&] {
        if (review_) {
            // A review shows the one pro-forma or nothing.
            if (open_serial != 0 && store().load(open_serial))
                first = open_serial;
            else
                active_prompts().message(this, QStringLiteral(" شماره سند ") + QString::number(open_serial) +
                                                   QStringLiteral(" وجود ندارد "));
        } else if (open_serial != 0 &&
            !invoice_visible(*this->session().conn, this->session().company, restrictions(), open_serial, sale_proforma_kind)) {
            active_prompts().message(this, QStringLiteral(" شماره سند ") + QString::number(open_serial) +
                                               QStringLiteral(" وجود ندارد "));
            first = last_serial();
        } else {
            first = open_serial != 0 ? std::optional<qint64>(open_serial) : last_serial();
        }
    });
    show_serial(first);
}

void sale_sanad_pish::set_apart_what_a_review_lacks(QTabWidget* tabs) {
    // The search and list pages, the tools page (line tools, item lists, automation and copy),
    // inserting a row, the lump discount and taking in or clearing a picture.
    QList<QWidget*> parts{tabs->widget(1), tabs->widget(2), tools_page_, button("m_auto"), button("m_copy_sanad"),
                          button("insert_row"), findChild<QWidget*>(n("takhfif_Frame"))};
    for (const char* name : {"mfind", "mscanner", "mclear", "mfind1", "mscanner1", "mclear1"}) parts << button(name);
    set_apart(parts);
}

void sale_sanad_pish::apply_rights() {
    if (review_) return;  // the read-only mode holds every control
    const bool editable = mode() != screen_mode::empty;
    for (const char* right : {"MENU_SALE_CONTROL_RED", "MENU_SALE_CONTROL_GREEN"}) {
        const bool red = QByteArray(right).endsWith("RED");
        if (auto* c = findChild<QCheckBox*>(red ? n("mcontrol_red") : n("mcontrol_green")))
            c->setEnabled(editable && session().has_right(n(right)));
    }
    // The picture saves go with the right to change pro-formas, the link boxes with the right to
    // change links.
    for (const char* name : {"picture_save", "picture_save1"})
        if (auto* b = findChild<QPushButton*>(n(name))) b->setEnabled(can_update());
    const bool links = session().has_right(n("MENU_SALE_ARTABAT_UPDATEABLE"));
    for (const char* name : {"mfactor", "mrequest", "mrequest_stock"})
        if (QLineEdit* b = box(name)) b->setReadOnly(!links);
    // With no pro-forma on the screen its date, serial, finalising and terms take nothing.
    for (const char* name : {"final", "MDATE", "mserial", "mno_pish", "mdate_pish", "mplace_pish", "matabar_pish",
                             "mmoney_pish"})
        if (auto* w = findChild<QWidget*>(n(name))) w->setEnabled(editable);
}

void sale_sanad_pish::keyPressEvent(QKeyEvent* e) {
    if (setup_.f2f5 == 1 && save_and_new_keys(e)) return;
    documents::document_screen::keyPressEvent(e);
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
    copy_proforma_lines(lines_, source->proforma.document, this);
}

void sale_sanad_pish::tab_shown(int index) {
    if (QWidget* page = document_tabs()->widget(index); page == picture_page_ || page == request_picture_page_) {
        show_picture_tab(page == picture_page_ ? 3 : 4);
        return;
    }
    if (review_) return;
    if (index == 0) {
        // The result list is the picker: its chosen row is read as listed.
        const QScopedValueRollback listed(kind_only_read_, true);
        show_chosen(results_);
    } else if (index == 2 && results_->row_count() > 0) {
        // The list stands on the pro-forma shown; one not listed stands it on the last row when
        // the current row's serial is below it, on the first otherwise.
        results_->setUpdatesEnabled(false);
        stand_on_shown(results_, n("serial"), unlisted_shown::last_when_below);
        results_->setUpdatesEnabled(true);
        results_->setFocus();
    }
}

bool sale_sanad_pish::navigate_own(const QString& button) {
    // Browsing the result list reads each pro-forma as listed (the search applied its own
    // conditions); the first under both an agent and a centre restriction is read without the
    // line filter.
    const documents::document_restrictions& r = restrictions();
    const bool listed = results_ && results_->row_count() > 0;
    const bool first_of_both = button == QLatin1String("m_first") && !r.centre.trimmed().isEmpty() &&
                               !r.marketer.trimmed().isEmpty();
    const QScopedValueRollback read(kind_only_read_, listed || first_of_both);
    return documents::document_screen::navigate_own(button);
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
QCheckBox* sale_sanad_pish::check(const char* name) const {
    return findChild<QCheckBox*>(n(name));
}
widgets::lookup_combo* sale_sanad_pish::pick(const char* name) const {
    return findChild<widgets::lookup_combo*>(n(name));
}

sale_proforma_store sale_sanad_pish::store() {
    return sale_proforma_store(sale_invoice_context::from(session()));
}

// Navigation within the user's restrictions, as the invoice's, over the pro-formas.
std::optional<qint64> sale_sanad_pish::first_serial() {
    return first_invoice_serial(*session().conn, session().company, restrictions(), sale_proforma_kind);
}
std::optional<qint64> sale_sanad_pish::last_serial() {
    return last_invoice_serial(*session().conn, session().company, restrictions(), sale_proforma_kind);
}
std::optional<qint64> sale_sanad_pish::serial_before(qint64 serial) {
    return invoice_serial_before(*session().conn, session().company, restrictions(), serial, sale_proforma_kind);
}
std::optional<qint64> sale_sanad_pish::serial_after(qint64 serial) {
    return invoice_serial_after(*session().conn, session().company, restrictions(), serial, sale_proforma_kind);
}

void sale_sanad_pish::empty_file() {
    quietly([this] {
        lines_->clear_rows();
        additions_->clear_rows();
        additions_->add_row(QStringList(additions_->column_count(), QString()));
        history_->clear_rows();
        referrals_->clear_rows();
        for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>())
            if (b->objectName() != n("form_factor")) b->clear();
        for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) c->setChecked(false);
        for (widgets::lookup_combo* c : entry_page_->findChildren<widgets::lookup_combo*>()) {
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
        date_->clear_date();
        findChild<widgets::jalali_date_edit*>(n("mhaml_pish"))->clear_date();
        for (const char* t : {"sum_quantity", "sum_amount", "sum_takhfif_s", "sum_takhfif", "sum_sayer", "sum_final"})
            set_total(n(t), {});
    });
    // The finality button: picture 3 of the shared list (not finalised) on an empty or new screen.
    widgets::show_list_picture(button("final"), {"ImageList1", 3});
    loaded_ = {};
    totals_ = {};
}

void sale_sanad_pish::show_person(const char* list, const char* name_box, const char* code_box, const QString& code,
                                  const QString& name) {
    const QString shown = name.trimmed();
    box(name_box)->setText(shown);
    box(code_box)->setText(shown.isEmpty() ? QString() : code.trimmed());
    if (widgets::lookup_combo* c = pick(list)) {
        c->setCurrentIndex(-1);
        c->setEditText(shown);
    }
}

bool sale_sanad_pish::load_serial(qint64 serial) {
    if (!review_ && !kind_only_read_ &&
        !invoice_visible(*session().conn, session().company, restrictions(), serial, sale_proforma_kind))
        return false;
    // The review shows the pro-forma whole, every line whatever its quantity.
    auto l = store().load(serial, kind_only_read_ || review_ ? sale_proforma_store::lines::every_line
                                                             : sale_proforma_store::lines::with_quantity);
    if (!l) return false;
    empty_file();
    loaded_ = *l;
    const sale_invoice& d = loaded_.proforma.document;
    const sale_proforma_terms& t = loaded_.proforma.terms;
    auto name_of = [this](const QString& code) {
        return code.trimmed().isEmpty() ? QString() : proforma_person_name(*session().conn, session().company, code);
    };
    quietly([&] {
        box("mserial")->setText(QString::number(d.serial));
        widgets::show_list_picture(button("final"), {"ImageList1", d.final != 0 ? 2 : 3});
        date_->set_date_text(d.date);
        show_person("person_list", "Mperson", "mperson_code", d.person, d.person_name);
        box("mno_person")->setText(QString::number(d.no_person));
        show_person("person_sale_list", "mperson_sale", "mperson_code_sale", d.person_sale, d.person_sale_name);
        box("mno_person_sale")->setText(QString::number(d.no_person_sale));
        show_person("person_sale_list2", "mperson_sale2", "mperson_code_sale2", d.person_sale2, name_of(d.person_sale2));
        show_person("person_sale_list3", "mperson_sale3", "mperson_code_sale3", d.person_sale3, name_of(d.person_sale3));
        show_person("person_sale_list4", "mperson_sale4", "mperson_code_sale4", d.person_sale4, name_of(d.person_sale4));
        // The warehouse and the centre keep their stored codes; a code with no name shows none.
        for (const auto& [list, name_box, code_box, code, name] :
             {std::tuple{"stock_list", "mstock", "mstock_code", d.stock, d.stock_name},
              std::tuple{"center_list", "mcenter", "mcenter_code", d.center, d.center_name}}) {
            box(name_box)->setText(name.trimmed());
            box(code_box)->setText(code.trimmed());
            pick(list)->setCurrentIndex(-1);
            pick(list)->setEditText(name.trimmed());
        }
        // The credit holders: a code of no person (or 0) leaves their boxes empty.
        const auto holder = proforma_person(*session().conn, session().company, d.person_atabar);
        box("person_list_atabar")->setText(holder ? holder->name : QString());
        box("mperson_code_atabar")->setText(holder ? d.person_atabar.trimmed() : QString());
        box("mno_person_atabar")->setText(holder ? holder->no_person : QString());
        const auto sale_holder = proforma_person(*session().conn, session().company, d.person_sale_atabar);
        box("person_sale_list_atabar")->setText(sale_holder ? sale_holder->name : QString());
        box("mperson_sale_atabar")->setText(sale_holder ? d.person_sale_atabar.trimmed() : QString());
        box("mno_person_sale_atabar")->setText(sale_holder ? sale_holder->no_person : QString());
        box("Mattach")->setText(d.attach);
        box("mfactor")->setText(d.factor);
        box("mrequest")->setText(loaded_.proforma.request == 0 ? QString() : QString::number(loaded_.proforma.request));
        box("mrequest_stock")->setText(loaded_.proforma.request_stock == 0 ? QString()
                                                                            : QString::number(loaded_.proforma.request_stock));
        box("mno_pish")->setText(t.no_pish);
        box("mdate_pish")->setText(t.date_pish);
        box("mplace_pish")->setText(t.place_pish);
        box("matabar_pish")->setText(t.atabar_pish);
        findChild<widgets::jalali_date_edit*>(n("mhaml_pish"))->set_date_text(t.haml_pish);
        box("mmoney_pish")->setText(loaded_.terms_stored ? QString::number(t.money_pish) : QString());
        check("mcontrol_red")->setChecked(d.control_red);
        check("mcontrol_green")->setChecked(d.control_green);
        check("mbatel")->setChecked(d.batel);
        check("mtayid")->setChecked(d.tayid != 0);
        show_proforma_lines(lines_, d);
        additions_->clear_rows();
        show_proforma_additions(additions_, d, !review_);
        for (const invoice_history_row& h : loaded_.history) history_->add_row({h.carbar, h.amal, h.zaman});
        show_referrals(referrals_, loaded_.referrals);
        compute_totals();
    });
    return true;
}

void sale_sanad_pish::begin_new() {
    // Without `tik_refresh` the new pro-forma keeps the buyer, first agent, warehouse and centre
    // of the one shown, with the codes behind them (the empty screen has none to keep).
    const bool keep = setup_.tik_refresh == 0 && mode() == screen_mode::shown;
    const char* kept[] = {"Mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_code_sale",
                          "mno_person_sale", "mstock", "mstock_code", "mcenter", "mcenter_code"};
    std::vector<QString> values;
    for (const char* name : kept) values.push_back(box(name)->text());
    empty_file();
    quietly([&] {
        // Dated like the latest pro-forma, or today under the `add_new_date` setting read now.
        const sale_max_min last = sale_max_min_date(*session().conn, session().company, sale_proforma_kind);
        date_->set_date_text(last.any ? last.max_date : empty_date());
        if (load_sale_settings(*session().conn, session().company).sale.add_new_date == 2)
            date_->set_date_text(session().today);
        // The discount totals stay blank until the lines are totalled; the others show "0".
        blank_total(n("sum_takhfif_s"));
        blank_total(n("sum_takhfif"));
        // A new pro-forma is typed from its date on.
        date_->setEnabled(true);
        date_->setFocus();
        if (!keep) return;
        for (std::size_t i = 0; i < values.size(); ++i) box(kept[i])->setText(values[i]);
        show_person("person_list", "Mperson", "mperson_code", values[1], values[0]);
        show_person("person_sale_list", "mperson_sale", "mperson_code_sale", values[4], values[3]);
        show_person("stock_list", "mstock", "mstock_code", values[7], values[6]);
        show_person("center_list", "mcenter", "mcenter_code", values[9], values[8]);
    });
}

void sale_sanad_pish::show_buyer() {
    const QString name = proforma_person_name(*session().conn, session().company, box("mperson_code")->text());
    box("Mperson")->setText(name);
    // The buyer box shows the buyer named by his code.
    if (widgets::lookup_combo* c = pick("person_list")) {
        c->setCurrentIndex(-1);
        c->setEditText(name);
    }
    if (name.isEmpty() && !box("mperson_code")->text().trimmed().isEmpty()) {
        active_prompts().message(this, QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        box("mperson_code")->setFocus();
    }
}

void sale_sanad_pish::on_cell_changed(int row, const QString& column) {
    quietly([&] {
        recalc_proforma_line(lines_, row, column, proforma_line_context(session(), [this] {
            return proforma_header_keys{box("mperson_code_sale")->text(), box("mperson_code")->text(),
                                        date_->date_text()};
        }, fee_locked_));
    });
}

sale_invoice sale_sanad_pish::header_keys() {
    sale_invoice h;
    h.person = box("mperson_code")->text().trimmed();
    h.person_sale = box("mperson_code_sale")->text().trimmed();
    h.date = date_->date_text();
    return h;
}

void sale_sanad_pish::compute_totals() {
    if (computing_) return;
    computing_ = true;
    struct reset {
        bool& flag;
        ~reset() { flag = false; }
    } r{computing_};
    // The entry screen and the review both work a pro-forma out by its own rule; the review sums
    // every row it shows, one typed there without an item too.
    quietly([&] {
        totals_ = rework_proforma_totals(session(), header_keys(), lines_, additions_, rounding_, totals_for::proforma,
                                         review_);
    });
    show_proforma_totals(this, totals_, {});
}

sale_proforma sale_sanad_pish::read_proforma() {
    sale_proforma p = loaded_.proforma;
    sale_invoice& d = p.document;
    d.company = session().company;
    d.date = date_->date_text();
    // A code counts only while its combo and its name box show a name: an emptied combo names
    // nobody, whether or not it was left before the save (agents 2 and 3 keep the "0" of a
    // cleared choice, whose name box still holds the name; one never chosen stays empty).
    auto coded = [this](const char* list, const char* name, const char* code) {
        if (pick(list)->currentText().trimmed().isEmpty())
            return box(name)->text().trimmed().isEmpty() ? QString() : emptied_agent_code(code);
        return box(name)->text().trimmed().isEmpty() ? QString() : box(code)->text().trimmed();
    };
    d.person = coded("person_list", "Mperson", "mperson_code");
    d.person_name = proforma_person_name(*session().conn, session().company, d.person);
    d.no_person = d.person.isEmpty() ? 0 : box("mno_person")->text().trimmed().toLongLong();
    d.person_sale = coded("person_sale_list", "mperson_sale", "mperson_code_sale");
    d.person_sale_name = d.person_sale.isEmpty() ? QString() : box("mperson_sale")->text().trimmed();
    d.no_person_sale = d.person_sale.isEmpty() ? 0 : box("mno_person_sale")->text().trimmed().toLongLong();
    d.person_sale2 = d.person_sale2_name = coded("person_sale_list2", "mperson_sale2", "mperson_code_sale2");
    d.person_sale3 = d.person_sale3_name = coded("person_sale_list3", "mperson_sale3", "mperson_code_sale3");
    d.person_sale4 = d.person_sale4_name = coded("person_sale_list4", "mperson_sale4", "mperson_code_sale4");
    d.stock = d.stock_name = coded("stock_list", "mstock", "mstock_code");
    d.center = d.center_name = coded("center_list", "mcenter", "mcenter_code");
    d.person_atabar = box("mperson_code_atabar")->text().trimmed();
    d.person_sale_atabar = box("mperson_sale_atabar")->text().trimmed();
    d.attach = box("Mattach")->text();
    d.batel = check("mbatel")->isChecked();
    d.control_red = check("mcontrol_red")->isChecked();
    d.control_green = check("mcontrol_green")->isChecked();
    // The invoice link as the box shows it: typed only with the right to change links, and the
    // store keeps the stored link for anyone else.
    d.factor = box("mfactor")->text().trimmed();
    p.request = box("mrequest")->text().trimmed().toLongLong();
    p.request_stock = box("mrequest_stock")->text().trimmed().toLongLong();
    p.terms.no_pish = box("mno_pish")->text();
    p.terms.date_pish = box("mdate_pish")->text();
    p.terms.place_pish = box("mplace_pish")->text();
    p.terms.atabar_pish = box("matabar_pish")->text();
    p.terms.haml_pish = findChild<widgets::jalali_date_edit*>(n("mhaml_pish"))->date_text();
    p.terms.money_pish = box("mmoney_pish")->text().remove(QLatin1Char(',')).trimmed().toLongLong();
    read_proforma_lines(lines_, d);
    read_proforma_additions(additions_, d);
    // The totals as the screen shows them.
    d.sum_amount = totals_.sum_amount;
    d.sum_amount_f = totals_.sum_final;
    d.sum_sayer = totals_.sum_sayer;
    return p;
}

std::optional<QString> sale_sanad_pish::save_record() {
    // The totals stored are those the screen shows: they were worked out when a grid was left.
    proforma_save_request r;
    r.proforma = read_proforma();
    r.new_proforma = adding();
    r.loaded = loaded_.identity;
    const proforma_check_context checks{setup_.control_green == 1, setup_.alzam_factor_pish != 0, restrictions()};
    r.checks = [this, checks](sale_proforma& p) {
        // The checks walk the lines; the grid's first row is current again afterwards.
        struct first_row {
            widgets::data_grid* g;
            ~first_row() {
                if (g->row_count() > 0)
                    g->set_current(0, g->current_column().isEmpty() ? QStringLiteral("part") : g->current_column());
            }
        } back{lines_};
        check_proforma(*session().conn, session().company, p, checks);
    };
    proforma_filled filled;
    r.filled = &filled;
    proforma_save_outcome out;
    try {
        out = store().save(r, [this](const QString& q) { return active_prompts().yes_no(this, q); });
    } catch (...) {
        // The write failed: the screen keeps what the save filled in, and the failure is reported.
        try {
            keep_filled(filled);
        } catch (...) {
        }
        throw;
    }
    if (out.refused) throw *out.refused;
    if (!out.saved()) {
        keep_filled(filled);
        return std::nullopt;
    }
    return QString::number(out.serial);
}

void sale_sanad_pish::keep_filled(const proforma_filled& f) {
    db::connection& c = *session().conn;
    const int company = session().company;
    quietly([&] {
        if (f.credit_checked) {
            check("mtayid")->setChecked(f.tayid != 0);
            const auto holder = proforma_person(c, company, f.person_atabar);
            box("person_list_atabar")->setText(holder ? holder->name : QString());
            box("mperson_code_atabar")->setText(holder ? f.person_atabar.trimmed() : QString());
            box("mno_person_atabar")->setText(holder ? holder->no_person : QString());
            const auto sale_holder = proforma_person(c, company, f.person_sale_atabar);
            box("person_sale_list_atabar")->setText(sale_holder ? sale_holder->name : QString());
            box("mperson_sale_atabar")->setText(sale_holder ? f.person_sale_atabar.trimmed() : QString());
            box("mno_person_sale_atabar")->setText(sale_holder ? sale_holder->no_person : QString());
        }
        if (f.serial != 0) box("mserial")->setText(QString::number(f.serial));
        if (!f.person_sale4.isEmpty())
            show_person("person_sale_list4", "mperson_sale4", "mperson_code_sale4", f.person_sale4,
                        proforma_person_name(c, company, f.person_sale4));
    });
}

void sale_sanad_pish::delete_proforma() {
    if (!can_delete() || mode() != screen_mode::shown) return;
    guarded(n("m_delete"), [this] {
        proforma_delete_request req;
        req.loaded = loaded_.identity;
        // The links and marks as the screen shows them; the store adds the stored ones.
        req.factor = box("mfactor")->text().trimmed();
        req.request = box("mrequest")->text().remove(QLatin1Char(',')).trimmed().toLongLong();
        req.request_stock = box("mrequest_stock")->text().remove(QLatin1Char(',')).trimmed().toLongLong();
        req.control_green = check("mcontrol_green")->isChecked();
        req.control_red = check("mcontrol_red")->isChecked();
        req.centre_restriction = restrictions().centre;
        req.marketer_restriction = restrictions().marketer;
        const delete_outcome out =
            store().remove(req, [this](const QString& q) { return active_prompts().yes_no(this, q); });
        if (out.refused) throw *out.refused;
        if (!out.deleted) return;
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : last_serial());
        search_results_again();
        active_prompts().notice(this, QStringLiteral(" حذف شد "));
    });
}

void register_proforma_screens() {
    screen_registry::add_keyed(n("sale_sanad_pish"), [](QWidget* p, const QVariant& serial) {
        return new sale_sanad_pish(current_session(), serial.toLongLong(), p);
    });
    screen_registry::add(n("sale_pish_export"), [](QWidget* p) { return new sale_pish_export(current_session(), p); });
    screen_registry::add(n("sale_pish_import"), [](QWidget* p) { return new sale_pish_import(current_session(), p); });
    screen_registry::add(n("sale_visitor_set"), [](QWidget* p) { return new sale_visitor_set(current_session(), p); });
    register_proforma_review_screen();
}

void sale_sanad_pish::open_request() {
    // The number its box shows, as the goods request's and the invoice's buttons take theirs.
    const qint64 request = box("mrequest")->text().remove(QLatin1Char(',')).trimmed().toLongLong();
    // Without a request the button does nothing, whatever the user's rights.
    if (request == 0) return;
    if (!sale_request_store(sale_invoice_context::from(session())).load(request))
        throw refusal(QStringLiteral(" اين شماره سند وجود ندارد "));
    if (!session().has_right(n("MENU_AMKAN_ROYAT")))
        throw refusal(QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    open_named_screen_on(this, n("sale_request_view"), QStringLiteral("درخواست خريد مشتري"), request);
}

}  // namespace sales
