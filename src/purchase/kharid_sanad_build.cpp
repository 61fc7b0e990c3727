// The purchase invoice screen's controls: the header boxes, the extra-fields page, the tool row,
// the lines and additions grids and their columns.

#include <algorithm>
#include <memory>
#include <utility>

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
#include "library/line_description.h"
#include "library/list_refresh.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/screen_description.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/lists/list_queries.h"
#include "masterdata/stock_part_queries.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_printing.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/list_width.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "purchase/kharid_final_book.h"
#include "purchase/kharid_invoice_rules.h"
#include "purchase/kharid_return_old.h"
#include "purchase/kharid_sanad.h"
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
using sales::lookup_min_width;

using namespace sales::screen_cells;

// The received pro-forma's own limits and entry shapes of its line cells.
void quotation_line_cells(std::vector<widgets::grid_column>& columns) {
    static const struct {
        const char* name;
        int length;
        const char* mask;
    } cells[] = {{"part_name", 40, ""},       {"quantity", 12, ""},           {"carton", 4, "####.#"},
                 {"fee", 12, ""},             {"amount", 15, ""},             {"expire_date", 10, "####/##/##"},
                 {"tolid_date", 10, "####/##/##"}, {"dollar", 10, ""},         {"dollar_convert", 9, ""},
                 {"dish", 50, ""},            {"dish_serial", 50, ""}};
    for (widgets::grid_column& c : columns)
        for (const auto& cell : cells)
            if (c.name == QLatin1String(cell.name)) {
                c.max_length = cell.length;
                c.entry_mask = QString::fromLatin1(cell.mask);
            }
}

}  // namespace

QWidget* kharid_sanad::build_header(QWidget* page) {
    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    auto place = [&](int row, int col, const QString& caption, QWidget* w, const char* label = nullptr) {
        QLabel* l = widgets::caption_label(panel, label, caption);
        if (!label) l->setObjectName(QStringLiteral("label_") + w->objectName());
        g->addWidget(l, row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    // Where the header's boxes stand (row, column pair from the right). The received pro-forma has
    // its marks on the top row, then the serial; the number and the request; the date, the vendor
    // and the agent. The invoice and the return put serial, number and date on the first row.
    const bool q = look_.proforma;
    const std::pair<int, int> at_serial{q ? 1 : 0, 0}, at_factor{q ? 2 : 0, q ? 0 : 1}, at_date{q ? 3 : 0, q ? 0 : 2},
        at_person{q ? 3 : 1, q ? 1 : 0}, at_agent{q ? 3 : 1, q ? 2 : 1};
    // The pro-forma's serial and number are shorter and captioned in a word.
    auto* serial = widgets::read_only_box(panel, "mserial", look_.proforma ? 5 : 10);
    place(at_serial.first, at_serial.second, look_.proforma ? QStringLiteral("سريال") : QStringLiteral("سريال فاكتور"),
          serial);
    auto* factor = widgets::text_box(panel, "mfactor", look_.proforma ? 10 : 20);
    place(at_factor.first, at_factor.second, look_.proforma ? QStringLiteral("فاكتور") : QStringLiteral("شماره فاكتور"),
          factor);
    // The find boxes lie over the serial and the number while they are shown (a double click).
    auto* find_serial = widgets::text_box(panel, "mfind_serial", 10, true);
    auto* find_factor = widgets::text_box(panel, "mfind_factor", look_.proforma ? 10 : 20, true);
    filter_number_keys(find_serial);
    g->addWidget(find_serial, at_serial.first, at_serial.second * 2 + 1);
    g->addWidget(find_factor, at_factor.first, at_factor.second * 2 + 1);
    for (QLineEdit* f : {find_serial, find_factor}) {
        connect(f, &QLineEdit::editingFinished, this, [this, f] {
            if (!f->isHidden()) find_by(f->objectName());
        });
    }
    serial->installEventFilter(this);
    factor->installEventFilter(this);
    date_ = checked_date_box(panel, "MDATE");
    place(at_date.first, at_date.second, look_.proforma ? QStringLiteral("تاريخ") : QStringLiteral("تاريخ فاكتور"),
          date_);
    // A box with its small button beside it (the linked screens of the document).
    auto with_button = [&](QWidget* w, const char* button) {
        auto* holder = new QWidget(panel);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(w, 1);
        auto* b = widgets::push_button(holder, button, QStringLiteral("..."));
        b->setMaximumWidth(28);
        const QString key = n(button);
        connect(b, &QPushButton::clicked, this, [this, key] { guarded(key, [this, key] { open_linked(key); }); });
        h->addWidget(b);
        holder->setObjectName(w->objectName() + QStringLiteral("_holder"));
        return holder;
    };
    place(at_person.first, at_person.second, look_.proforma ? QStringLiteral("فروشنده") : QStringLiteral("نام فروشنده"),
          with_button(widgets::lookup_box(panel, "person_list", lookup_min_width), "SSCommand5"));
    place(at_agent.first, at_agent.second, QStringLiteral("نماينده خريد"),
          with_button(widgets::lookup_box(panel, "person_sale_list", lookup_min_width), "SSCommand7"));
    place(1, 2, QStringLiteral("انبار كالا"), widgets::lookup_box(panel, "stock_list", lookup_min_width));
    // The review names the account by what it holds: the trade creditors.
    place(3, 2, look_.review ? QStringLiteral("بستانكاران تجاري") : QStringLiteral("تشخيص حساب"),
          widgets::lookup_box(panel, "moein_list", lookup_min_width));
    for (const char* hidden : {"Mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_code_sale",
                               "mno_person_sale", "mstock", "mstock_code", "mmoein", "form_factor"})
        g->addWidget(widgets::text_box(panel, hidden, 0, true), 0, 7);
    auto* receipt = widgets::text_box(panel, "msanad_stock", 10);
    auto* voucher = widgets::text_box(panel, "MHASAB", 10);
    // The links take number keys only; they are typed only by a user who may change links
    // (apply_rights).
    for (QLineEdit* b : {receipt, voucher}) {
        b->setReadOnly(true);
        b->setMaximumWidth(110);
        filter_number_keys(b);
    }
    place(2, 0, QStringLiteral("رسيد انبار"), with_button(receipt, "SSCommand2"), "Label36");
    // The review names the voucher box by its tool tip alone.
    if (look_.review) voucher->setToolTip(QStringLiteral("سند حسابداري"));
    place(2, 1, look_.review ? QString() : QStringLiteral("سند حسابداري"), with_button(voucher, "SSCommand4"));
    // A review shows the nature as a read-only text box (locked with the review's look-ups).
    QComboBox* nature = nullptr;
    if (look_.review) {
        widgets::lookup_combo* shown = widgets::lookup_box(panel, "MIN_OUT");
        shown->setEditable(true);
        nature = shown;
    } else {
        nature = new QComboBox(panel);
        nature->setObjectName(n("MIN_OUT"));
    }
    // The invoice's kind is only chosen from its list: a typed character picks nothing.
    if (!look_.returns && !look_.proforma) nature->installEventFilter(this);
    place(2, 2, QStringLiteral("ماهيت"), nature);
    auto* marks = new QHBoxLayout;
    auto* cancelled = widgets::check_box(panel, "mbatel", QStringLiteral("باطل شده"));
    if (look_.proforma) {
        auto* station = widgets::text_box(panel, "mstation", 10);
        filter_number_keys(station);
        place(2, 1, QStringLiteral("درخواست"), station);
        // The cancelled mark at the top right, the control marks at the top left.
        g->addWidget(cancelled, 0, 0, 1, 2);
    } else {
        marks->addWidget(cancelled);
    }
    // The return's official mark stands on its supplementary tab.
    if (!look_.returns) marks->addWidget(widgets::check_box(panel, "mrasmi", QStringLiteral("فاکتور رسمي")));
    marks->addWidget(widgets::check_box(panel, "mcontrol_red", QString()));
    marks->addWidget(widgets::check_box(panel, "mcontrol_green", QString()));
    if (look_.returns) marks->addWidget(widgets::check_box(panel, "old_year", QStringLiteral("مرجوع سالهاي قبل")));
    if (look_.proforma) {
        marks->insertStretch(0, 1);
        g->addLayout(marks, 0, 4, 1, 2);
    } else {
        marks->addStretch(1);
        g->addLayout(marks, 3, 0, 1, 4);
    }

    // The purchase agents: the persons the company registered as its buyers.
    // The pro-forma's agent and vendor lists are as wide as its design has them.
    const std::vector<widgets::grid_column> person_columns{
        document_column(n("serial"), QStringLiteral("سريال"), {}, look_.proforma ? 141 : 70),
        document_column(n("no_person"), n("no_person"), {}, 0, false),
        document_column(n("name"), QStringLiteral("نام"), {}, look_.proforma ? 411 : 200)};
    widgets::lookup_combo* agents = pick("person_sale_list");
    agents->set_columns(person_columns);
    agents->set_display_column(n("name"));
    agents->set_value_column(n("serial"));
    const bool invoice = !look_.returns && !look_.proforma;
    guarded(n("person_sale_list"), [this, agents, invoice] {
        db::row_set rows = reports::agents(*session().conn, session().company, reports::report_side::kharid);
        // The invoice shows the agents' names without their padding.
        if (invoice)
            for (int i = 0; i < rows.record_count(); ++i) {
                rows.move_to(i);
                rows.set_value(n("name"), rows.text(n("name")).trimmed());
            }
        agents->set_rows(std::move(rows));
    });
    // The ledger account of the purchase, by its number: the accounts the settings allow for
    // purchase postings, else every ledger account.
    widgets::lookup_combo* account = pick("moein_list");
    guarded(n("moein_list"),
            [&] { documents::installed_line_lookups().bind_posting_accounts(account, lookups_, session(), 5); });
    // A typed account passes only when it is the one last picked or loaded, which the hidden
    // `mmoein` holds; an emptied box is no account.
    auto take_account = [this, account] { box("mmoein")->setText(account->value().toString().trimmed()); };
    // An emptied account is none on the invoice; the return's blank account changes nothing.
    require_last_choice(
        account, this, [this] { return box("mmoein")->text(); },
        [this] {
            if (!look_.returns) box("mmoein")->clear();
        },
        take_account);
    connect(account, &widgets::lookup_combo::chosen, this, [take_account](int) { take_account(); });
    account->setCurrentIndex(-1);

    // A picked vendor, agent or warehouse leaves its name, code (and person kind) in the hidden
    // holders. A typed name passes only when it is the one last picked or loaded, so the code
    // saved always belongs to the name shown; an emptied vendor or agent is code "0", an emptied
    // warehouse none.
    const std::tuple<const char*, const char*, const char*, const char*, const char*> picks[] = {
        {"person_list", "list_file_person", "Mperson", "mperson_code", "mno_person"},
        {"person_sale_list", nullptr, "mperson_sale", "mperson_code_sale", "mno_person_sale"},
        {"stock_list", "list_stock", "mstock", "mstock_code", nullptr}};
    for (const auto& [name, kind, name_box, code_box, kind_box] : picks) {
        widgets::lookup_combo* p = pick(name);
        if (kind && (invoice || (look_.returns && !look_.review))) {
            // The invoice and the return list the vendors by serial and name, the warehouses
            // code first.
            const bool persons = p->objectName() == u"person_list";
            bind_lookup(p, lookups_, session(), n(kind),
                        lookup_view{.columns = persons ? std::vector<widgets::grid_column>{
                                                             document_column(n("serial"), QStringLiteral("سريال"), {}, 80),
                                                             document_column(n("no_person"), n("no_person"), {}, 0, false),
                                                             document_column(n("name"), QStringLiteral("نام"), {}, 220)}
                                                       : std::vector<widgets::grid_column>{
                                                             document_column(n("serial"), QStringLiteral("كد انبار"), {}, 60),
                                                             document_column(n("name"), QStringLiteral("نام انبار"), {}, 180)}});
        } else if (kind) {
            bind_lookup(p, lookups_, session(), n(kind));
        }
        // F9 narrows the vendors to the names holding the typed words; on the return until the
        // user next chooses a vendor.
        if (p->objectName() == u"person_list") {
            if (look_.returns)
                filter_by_words_on_f9_until_chosen(p, n("name"));
            else
                filter_by_words_on_f9(p, n("name"));
        }
        if (look_.proforma && p->objectName() == u"person_list") {
            p->set_columns(person_columns);
            p->set_display_column(n("name"));
            p->set_value_column(n("serial"));
        }
        auto take_row = [this, p, name_box, code_box, kind_box] {
            box(name_box)->setText(p->currentText().trimmed());
            box(code_box)->setText(p->value().toString().trimmed());
            if (kind_box) box(kind_box)->setText(p->value(n("no_person")).toString().trimmed());
        };
        auto emptied = [this, name_box, code_box, kind_box] {
            if (kind_box) {
                box(code_box)->setText(n("0"));
                box(kind_box)->setText(n("0"));
            } else {
                box(code_box)->clear();
                box(name_box)->clear();
            }
        };
        require_last_choice(p, this, [this, name_box] { return box(name_box)->text(); }, emptied, take_row);
        connect(p, &widgets::lookup_combo::chosen, this, [take_row](int) { take_row(); });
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
        g->addWidget(widgets::caption_label(more, label, QString()), k / 3, (k % 3) * 2);
        g->addWidget(dated ? static_cast<QWidget*>(checked_date_box(more, name)) : widgets::text_box(more, name, 50),
                     k / 3, (k % 3) * 2 + 1);
        ++k;
    }
    // The review names the settlement date by its tool tip alone.
    auto* pool = checked_date_box(more, "mdate_pool");
    if (look_.review)
        pool->setToolTip(QStringLiteral("تاريخ تسويه"));
    else
        g->addWidget(widgets::caption_label(more, nullptr, QStringLiteral("تاريخ تسويه")), 2, 0);
    g->addWidget(pool, 2, 1);
    g->addWidget(widgets::check_box(more, "mnasab", QStringLiteral("حد نصاب")), 2, 2);
    if (look_.returns) g->addWidget(widgets::check_box(more, "mrasmi", QStringLiteral("فاکتور رسمي")), 2, 3);
    g->setRowStretch(3, 1);
    return more;
}

void kharid_sanad::add_number_button(QHBoxLayout* row, const char* button, const QString& caption,
                                     const char* box_name, std::function<void()> act) {
    QWidget* owner = row->parentWidget() ? row->parentWidget() : this;
    auto* b = widgets::push_button(owner, button, caption);
    auto* typed = widgets::text_box(owner, box_name, 10, true);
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
    auto* serials = widgets::push_button(tools, "serial_number", QStringLiteral("شماره سريال"));
    connect(serials, &QPushButton::clicked, this,
            [this] { guarded(n("serial_number"), [this] { edit_line_serials(); }); });
    h->addWidget(serials);
    add_number_button(h, "m_copy_sanad", QStringLiteral("كپي سند"), "copy_sanad", [this] { copy_invoice(); });
    auto* payments = widgets::push_button(tools, "m_pos", QStringLiteral("اسناد پرداخت نقدي و چك"));
    connect(payments, &QPushButton::clicked, this, [this] { guarded(n("m_pos"), [this] { open_payments(); }); });
    auto* refer = widgets::push_button(tools, "m_auto", QStringLiteral("انتقال سند به اتوماسيون"));
    connect(refer, &QPushButton::clicked, this, [this] {
        guarded(n("m_auto"), [this] {
            if (!session().has_right(n("MENU_KHARID_SEND2AUTO")))
                throw refusal(QStringLiteral(" امکان ارسال سند به اتوماسيون وجود ندارد ") + QStringLiteral("\r\r") +
                              QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
            if (shown_serial() == 0) return;
            // The referral dialog refers the invoice into the cartable under its automation kind.
            cartable_link::pending_document() = {kharid_automation_kind, shown_serial()};
            open_named_screen_on(this, n("dabir_auto_sanad"), QStringLiteral("انتقال سند به اتوماسيون"));
        });
    });
    auto* item = widgets::push_button(tools, "SSCommand3", QStringLiteral("تعريف كالا"));
    connect(item, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand3"), [this] { open_linked(n("SSCommand3")); }); });
    // The finalising dialog the purchase settings choose (by dates or by serials).
    auto* final = widgets::push_button(tools, "final", QStringLiteral("قطعي نمودن"));
    connect(final, &QPushButton::clicked, this, [this] {
        guarded(n("final"), [this] {
            const auto screen = kharid_final_screen(sales::sale_invoice_context::from(session()));
            if (screen) open_named_screen_on(this, *screen, QStringLiteral("قطعي نمودن"));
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
            auto* b = widgets::push_button(tools, name, caption);
            const QString key = n(name);
            connect(b, &QPushButton::clicked, this, [this, key] { guarded(key, [this, key] { open_linked(key); }); });
            (key == u"SSCommand17" ? h : h2)->addWidget(b);
        }
    }
    h2->addStretch(1);
    h->addWidget(similar_items(tools));
    // The persons with a price recorded for the current line's item (shown only).
    widgets::lookup_combo* sellers =
        documents::installed_line_lookups().make_item_sellers_list(tools, lines_, session());
    if (look_.proforma || look_.returns)
        sellers->setToolTip(QStringLiteral("ليست فروشنده هاي اين كالا"));
    else if (sellers->lineEdit())
        sellers->lineEdit()->setPlaceholderText(QStringLiteral("ليست فروشنده هاي اين كالا"));
    h->addWidget(sellers);
    h->addStretch(1);
    return tools;
}

namespace {

// Stock in two decimals, prices in whole rials; a 0 shows nothing.
void show_stock_and_prices(widgets::grid_drop_down* list) {
    std::vector<widgets::grid_column> cols = list->list().columns();
    for (widgets::grid_column& c : cols) {
        if (c.name == u"quantity" || c.name == u"f_quantity")
            c.format = QStringLiteral("###,###.##");
        else if (c.name == u"price" || c.name == u"last_sale" || c.name == u"max_sale" || c.name == u"last_kharid" ||
                 c.name == u"max_kharid")
            c.format = QStringLiteral("###,###");
        else
            continue;
        c.alignment = widgets::cell_alignment::trailing;
    }
    list->set_columns(cols);
}

}  // namespace

void kharid_sanad::widen_on_open(widgets::grid_drop_down* list, const QString& list_column, const QString& grid_column) {
    widgets::widen_on_open(lines_, list, list_column, grid_column);
}

void kharid_sanad::build_grids(QWidget* page) {
    std::vector<widgets::grid_column> line_columns = kharid_lines(!look_.returns).columns();
    if (look_.proforma) quotation_line_cells(line_columns);
    // The return's item name takes 40 characters (a name is not stored with the line).
    if (look_.returns)
        for (widgets::grid_column& c : line_columns)
            if (c.name == u"part_name") c.max_length = 40;
    lines_ = make_grid(page, n("SSDBGrid1"), line_columns);
    // The number cells take number keys only: the quantity, and on an invoice its fee and amount.
    const QStringList number_cells = look_.returns ? QStringList{n("quantity")}
                                                   : QStringList{n("quantity"), n("fee"), n("amount")};
    for (const QString& c : number_cells)
        lines_->set_key_filter(c, [](QChar ch) { return number_key_allowed(ch.unicode()); });
    // On the invoice the other number cells take every key (a text that is no number is refused
    // when it is read), and Insert adds no line.
    if (!look_.returns && !look_.proforma && !look_.review) {
        for (const char* c : {"carton", "request", "dollar", "dollar_convert", "dabir", "takhfif"})
            lines_->set_number_keys(n(c), widgets::data_grid::number_keys::any);
        lines_->installEventFilter(this);
    }
    connect(lines_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { guarded(n("SSDBGrid1"), [&] { on_cell_changed(row, column); }); });
    connect(lines_, &widgets::data_grid::left, this, [this] { guarded(n("SSDBGrid1"), [this] { calc_totals(); }); });
    // The items by code and by name (F9 in the name cell narrows the names), centres, projects
    // and final contracts: the lines' lists the sales documents use, over the purchase items.
    lookup_catalogue::shared().add({n("kharid_part_list"),
                                    n("stock_part"),
                                    n("stock_part"),
                                    [](db::connection& c, int company) {
                                        // The names without their padding, and a 0 shown empty in the
                                        // unit, the stocks and the prices but the highest sale.
                                        db::row_set rows = masterdata::kharid_item_list(c, company);
                                        for (int i = 0; i < rows.record_count(); ++i) {
                                            rows.move_to(i);
                                            rows.set_value(n("name"), rows.text(n("name")).trimmed());
                                            for (const char* column :
                                                 {"unit", "quantity", "f_quantity", "last_kharid", "max_kharid", "last_sale"}) {
                                                const QString shown = rows.text(n(column)).trimmed();
                                                const auto number = core::quantity::parse(shown);
                                                if (shown == u"0" || (number && number->units() == 0))
                                                    rows.set_value(n(column), QString());
                                            }
                                        }
                                        return rows;
                                    },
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
    // A received pro-forma's items show their stock and sale price, which a chosen item brings
    // into the line as its fee.
    lookup_catalogue::shared().add({n("kharid_pish_part_list"),
                                    n("stock_part"),
                                    n("stock_part"),
                                    [](db::connection& c, int company) { return masterdata::kharid_pish_item_list(c, company); },
                                    {{n("number"), QStringLiteral("كد كالا"), 100},
                                     {n("name"), QStringLiteral("نام كالا"), 220},
                                     {n("quantity"), QStringLiteral("موجودي"), 80},
                                     {n("f_quantity"), QStringLiteral("موجودي قطعي"), 80},
                                     {n("price"), QStringLiteral("قيمت فروش"), 90},
                                     {n("last_sale"), QStringLiteral("آخرين فروش"), 90},
                                     {n("max_sale"), QStringLiteral("بالاترين فروش"), 90},
                                     {n("last_kharid"), QStringLiteral("آخرين خريد"), 90}},
                                    n("number"),
                                    n("number")});
    QStringList hidden;
    guarded(n("SSDBDropDown1"), [&] {
        if (settings().kharid_information == 0)
            hidden = look_.proforma ? QStringList{n("price"), n("last_sale"), n("max_sale"), n("last_kharid")}
                                    : QStringList{n("last_kharid"), n("max_kharid"), n("last_sale"), n("max_sale")};
    });
    const documents::line_lists lists = documents::installed_line_lookups().attach_line_lists(
        this, lines_, lookups_, session(), look_.proforma ? n("kharid_pish_part_list") : n("kharid_part_list"), hidden);
    items_ = lists.items_by_code;
    if (!look_.proforma) {
        // The invoice's and the return's item lists open with their name column as wide as the
        // grid's.
        widen_on_open(lists.items_by_code, n("name"), n("part_name"));
        widen_on_open(lists.items_by_name, n("name"), n("part_name"));
    }
    if (look_.returns) {
        // The return lists the names in the order of the codes too; their F9 narrowing lasts
        // until a name is chosen.
        widgets::grid_drop_down* names = lists.items_by_name;
        auto sorting = std::make_shared<bool>(false);
        const auto by_code = [names, sorting] {
            if (std::exchange(*sorting, true)) return;
            names->rows().sort(n("number"));
            names->reset();
            *sorting = false;
        };
        by_code();
        // Rows read again (or narrowed) are put in the order of the codes again.
        connect(&names->list(), &QAbstractItemModel::modelReset, this, by_code);
        documents::installed_line_lookups().narrowing_lasts_until_chosen(lists.items_by_name);
        // Typing moves each item list to its first row that begins with the text.
        for (widgets::grid_drop_down* list : {lists.items_by_code, lists.items_by_name})
            list->set_search_mode(widgets::lookup_combo::search_mode::first_beginning);
    }
    if (look_.proforma) {
        // On the quotation F9 narrows the names from any cell of the line.
        documents::installed_line_lookups().narrow_names_from_any_cell(this, lines_, lists);
        for (widgets::grid_drop_down* list : {lists.items_by_code, lists.items_by_name}) {
            if (!list) continue;
            connect(list, &widgets::grid_drop_down::chosen, this, [this, list](int position) {
                guarded(n("SSDBGrid1"), [&] { take_chosen_price(list, position); });
            });
            show_stock_and_prices(list);
        }
    }
    if (look_.returns)
        for (widgets::grid_drop_down* list : {lists.items_by_code, lists.items_by_name}) show_stock_and_prices(list);
    // An item not listed is refused without a word while the list holds items. "0" is no centre on
    // the invoice and the return; the received pro-forma looks it up like any other centre. A
    // contract is picked from its list or typed freely.
    documents::installed_line_lookups().quiet_item_refusals(this, lines_, lists, !look_.proforma);
    if (lists.gharar) lists.gharar->set_validate([](const QString&) { return true; });
    if (!look_.proforma) {
        // On the invoice and the return the centre and project lists find a typed code anywhere in
        // their codes.
        for (widgets::grid_drop_down* list : {lists.center, lists.projeh})
            if (list) list->set_search_mode(widgets::lookup_combo::search_mode::contains);
    }
    if (!look_.proforma && !look_.returns) {
        // On the invoice the contracts list their number first and move with no typing.
        if (lists.gharar) {
            lists.gharar->set_columns({document_column(n("number"), QStringLiteral("شماره"), {}, 90),
                                       document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
                                       document_column(n("person_name"), QStringLiteral("طرف قرارداد"), {}, 160),
                                       document_column(n("mozoh"), QStringLiteral("موضوع قرارداد"), {}, 160)});
            lists.gharar->set_search_mode(widgets::lookup_combo::search_mode::none);
        }
    }
    documents::installed_line_lookups().attach_letter_and_currency_lists(this, lines_, session());
    // The item's expiry dates (the pro-forma and the return; the invoice's expiry cell is a date
    // typed and checked as such), and the approved requests for the line's item, read as they open.
    if (look_.proforma || look_.returns)
        documents::installed_line_lookups().attach_expiry_list(this, lines_, session(),
                                                               look_.proforma ? documents::expiry_list_form::final_only
                                                                              : documents::expiry_list_form::final_and_reserved);
    auto* requests = new widgets::grid_drop_down(this);
    requests->setObjectName(n("list_request"));
    std::vector<widgets::grid_column> request_columns{
        document_column(n("serial"), QStringLiteral("شماره"), {}, 60),
        document_column(n("date"), QStringLiteral("تاريخ"), {}, 80),
        document_column(n("quantity_ok"), QStringLiteral("درخواست شده"), QStringLiteral("###,###"), 80),
        document_column(n("quantity"), QStringLiteral("تحويل شده"), QStringLiteral("###,###"), 80),
        document_column(n("mandeh"), QStringLiteral("مانده"), QStringLiteral("###,###"), 80),
        document_column(n("name_person"), QStringLiteral("درخواست كننده"), {}, 150),
        document_column(n("vahead"), QStringLiteral("واحد درخواست كننده"), {}, 120),
        document_column(n("name_person_ok"), QStringLiteral("تاييد كننده"), {}, 150)};
    // The return lists the approver first and the request's number last.
    if (look_.returns) std::reverse(request_columns.begin(), request_columns.end());
    requests->set_columns(std::move(request_columns));
    requests->set_value_column(n("serial"));
    // On the invoice and the return a typed number finds the request of that number only.
    if (!look_.proforma) requests->set_search_mode(widgets::lookup_combo::search_mode::equal);
    if (look_.returns) {
        // Until it first drops down the return's list holds one empty request.
        const QVariant zero = 0, none = QString();
        requests->set_rows(db::row_set({n("serial"), n("date"), n("quantity_ok"), n("quantity"), n("mandeh"),
                                        n("name_person"), n("vahead"), n("name_person_ok")},
                                       {{zero, none, zero, zero, zero, none, none, none}}));
    } else {
        requests->set_rows(kharid_requests_for_item(*session().conn, session().company, QString()));
    }
    lines_->attach_drop_down(n("request"), requests);
    require_in_list(requests, n("serial"), this);
    connect(requests, &widgets::grid_drop_down::opened, this, [this, requests] {
        guarded(n("list_request"), [this, requests] {
            const int row = lines_->current_row();
            requests->set_rows(kharid_requests_for_item(*session().conn, session().company,
                                                        row >= 0 ? lines_->text(row, n("part")) : QString()));
        });
    });
    // The first attributes (checked against their list) and the second attributes, in name
    // order; F9 narrows either to the typed words. The received pro-forma's container cells are
    // typed freely.
    if (!look_.proforma) guarded(n("dish_list"), [this] {
        // The invoice and the return read their containers again only when their stamp moved; each
        // list opens as wide as its grid column.
        const documents::characteristic_lists lists =
            documents::installed_line_lookups().attach_characteristic_lists(this, lines_, session(), true, true, true);
        widen_on_open(lists.dish, n("explain"), n("dish"));
        widen_on_open(lists.dish_serial, n("explain"), n("dish_serial"));
        if (look_.returns) {
            // The return's narrowings last until an entry is chosen.
            documents::installed_line_lookups().narrowing_lasts_until_chosen(lists.dish);
            documents::installed_line_lookups().narrowing_lasts_until_chosen(lists.dish_serial);
        }
    });

    additions_ = make_grid(page, n("SSDBGrid3"),
                           {document_column(n("tik"), QStringLiteral("اعمال شده"), {}, 60),
                            document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###,###"), 110),
                            document_column(n("name"), QStringLiteral("نام"), {}, 240)});
    for (const char* hidden :
         {"serial", "percent_add", "num_add", "no_add", "arzesh", "mabna", "mabna_takhfif", "takhfif"})
        additions_->add_column(document_column(n(hidden), n(hidden), {}, 40, false));
    additions_list_ = new widgets::grid_drop_down(this);
    additions_list_->setObjectName(n("SSDBDropDown3"));
    guarded(n("SSDBDropDown3"), [this] {
        std::vector<QVector<QVariant>> kinds;
        for (const salesmgmt::add_menu_kind& k : salesmgmt::sale_add_menus_sp(*session().conn, session().company))
            kinds.push_back({k.num_add.format(false), k.percent_add.format(), k.name, k.serial, k.no_add, k.arzesh,
                             k.mabna, k.mabna_takhfif, k.takhfif});
        additions_list_->set_rows(db::row_set({n("num_add"), n("percent_add"), n("name"), n("serial"), n("no_add"),
                                               n("arzesh"), n("mabna"), n("mabna_takhfif"), n("takhfif")},
                                              kinds));
    });
    // Each entry's amount, percentage, name and code, then its kind and bases under their names.
    std::vector<widgets::grid_column> entry_columns;
    if (look_.proforma) {
        // The received pro-forma lists the code and the kind hidden around amount, share and name.
        entry_columns = {document_column(n("serial"), n("serial"), {}, 60, false),
                         document_column(n("num_add"), QStringLiteral("مبلغ"), {}, 90),
                         document_column(n("percent_add"), QStringLiteral("درصد"), QStringLiteral("###,##0.0#"), 60),
                         document_column(n("name"), QStringLiteral("نام"), {}, 200),
                         document_column(n("no_add"), n("no_add"), {}, 60, false)};
    } else {
        // The return hides the kind and bases and shows the percentage with a decimal.
        entry_columns = {
            document_column(n("num_add"), QStringLiteral("مبلغ"), {}, 90),
            document_column(n("percent_add"), QStringLiteral("درصد"), look_.returns ? QStringLiteral("###,##0.0#") : QString(), 60),
            document_column(n("name"), QStringLiteral("نام"), {}, 200),
            document_column(n("serial"), QStringLiteral("سريال"), {}, 60)};
        for (const char* c : {"no_add", "arzesh", "mabna", "mabna_takhfif", "takhfif"})
            entry_columns.push_back(document_column(n(c), n(c), {}, 60, !look_.returns));
    }
    additions_list_->set_columns(std::move(entry_columns));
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
            sales::sale_invoice_addition chosen = sales::addition_from_kind(*kind);
            // The amount typed stays when no amount is proposed.
            if (look_.proforma) {
                set_exact_amount(chosen, typed_quantity(additions_->text(row, n("amount"))));
                propose_pish_addition_amount(chosen, totals_.sum_amount);
            } else {
                chosen.amount = cell_money(additions_->text(row, n("amount")));
                propose_addition_amount(chosen, totals_.sum_amount);
            }
            // The proposed amount stands as shown (a fixed amount wins over a percentage) until
            // the grid is left, when the totals bring the percentage rows up to date.
            put_addition(row, chosen);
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
    // The approved and refused flags show as boxes, as the applied mark of an addition does.
    for (const char* flag : {"ok", "not_ok"}) widgets::show_as_check_box(referrals_, n(flag));
    widgets::show_as_check_box(additions_, n("tik"));
    history_ = make_list_grid(page, n("history"),
                              {document_column(n("carbar"), QStringLiteral("نام کاربر"), {}, 140),
                               document_column(n("amal"), QStringLiteral("نوع عمل"), {}, 260),
                               document_column(n("zaman"), QStringLiteral("تاريخ / زمان"), {}, 140)});
}

QWidget* kharid_sanad::build_additions_page(QWidget* parent) {
    if (look_.proforma) return additions_;
    auto* page = new QWidget(parent);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(additions_, 1);
    auto* row = new QHBoxLayout;
    auto* spread =
        widgets::push_button(page, "calc_amount", QStringLiteral("ثبت تاثير مبلغ عوارض بر في و مبلغ کالاها"));
    connect(spread, &QPushButton::clicked, this, [this] { guarded(n("calc_amount"), [this] { spread_additions(); }); });
    row->addWidget(spread);
    row->addStretch(1);
    v->addLayout(row);
    return page;
}

}  // namespace purchase
