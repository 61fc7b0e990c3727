// The sales return screen's controls: the header boxes, the supplementary fields, the tool row,
// the lines and additions grids and the lump discount frame.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "library/cartable_link.h"
#include "library/document_referral.h"
#include "library/field_binding.h"
#include "library/input_checks.h"
#include "library/line_description.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/lists/list_queries.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_printing.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_serials.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_nagad.h"
#include "sales/sale_request.h"
#include "sales/sale_return_old.h"
#include "sales/sale_return_print.h"
#include "sales/sale_return_texts.h"
#include "sales/sale_return_view.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_line_rules.h"
#include "sales/sale_sanad_serial.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_screen_cells.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

using documents::document_column;
namespace texts = return_texts;

using namespace screen_cells;

// The lines grid's columns in their designed order; the hidden ones carry the unit serials and
// the tax mark of the totals.
std::vector<widgets::grid_column> line_columns() {
    return sale_return_lines().columns();
}

}  // namespace

QWidget* sale_return_old::build_header(QWidget* page) {
    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    auto place = [&](int row, int col, const QString& caption, QWidget* w, const char* label = nullptr) {
        g->addWidget(widgets::caption_label(panel, label, caption), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    auto* serial = widgets::read_only_box(panel, "mserial", 5);
    place(0, 0, QStringLiteral("سريال فاكتور"), serial, "Label42");
    auto* factor = widgets::text_box(panel, "mfactor", 10);
    filter_number_keys(factor);
    place(0, 1, QStringLiteral("شماره فاكتور"), factor, "Label16");
    date_ = checked_date_box(panel, "MDATE");
    place(0, 2, QStringLiteral("تاريخ برگشت"), date_, "Label1");
    // A double click on the serial or the invoice number shows its find box over it.
    auto* find_serial = widgets::text_box(panel, "mfind_serial", 10, true);
    auto* find_factor = widgets::text_box(panel, "mfind_factor", 10, true);
    filter_number_keys(find_serial);
    g->addWidget(find_serial, 0, 1);
    g->addWidget(find_factor, 0, 3);
    for (QLineEdit* e : {static_cast<QLineEdit*>(serial), factor}) e->installEventFilter(this);
    for (QLineEdit* f : {find_serial, find_factor})
        connect(f, &QLineEdit::editingFinished, this, [this, f] {
            if (!f->isHidden()) find_by(f);
        });
    // The code boxes of a pick: narrow locked fields beside it on the review, unseen on the
    // return screen.
    auto with_codes = [&](QWidget* pick, std::initializer_list<const char*> codes) -> QWidget* {
        if (!review_) {
            for (const char* hidden : codes) g->addWidget(widgets::text_box(panel, hidden, 0, true), 0, 7);
            return pick;
        }
        auto* holder = new QWidget(panel);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(pick, 1);
        for (const char* code : codes) {
            auto* b = widgets::text_box(holder, code);
            b->setReadOnly(true);
            b->setMaximumWidth(70);
            row->addWidget(b);
        }
        return holder;
    };
    place(1, 0, QStringLiteral("نام خريدار"),
          with_codes(widgets::lookup_box(panel, "person_list", lookup_min_width), {"Mperson", "mperson_code", "mno_person"}),
          "Label2");
    place(1, 1, QStringLiteral("انبار كالا"),
          with_codes(widgets::lookup_box(panel, "stock_list", lookup_min_width), {"mstock", "mstock_code"}), "Label3");
    place(1, 2, QStringLiteral("مركز فروش"),
          with_codes(widgets::lookup_box(panel, "center_list", lookup_min_width), {"mcenter", "mcenter_code"}), "Label4");
    auto* receipt = widgets::text_box(panel, "msanad_stock", 6);
    auto* voucher = widgets::text_box(panel, "MHASAB", 6);
    if (!review_) voucher->setToolTip(QStringLiteral("سند حسابداري"));
    for (QLineEdit* b : {receipt, voucher}) {
        filter_number_keys(b);
        b->setReadOnly(true);
        b->setMaximumWidth(90);
    }
    place(2, 0, QStringLiteral("رسيد انبار"), receipt, "Label5");
    // The review shows the voucher's number beside the receipt's, with no caption of its own.
    if (review_)
        g->addWidget(voucher, 2, 3);
    else
        place(2, 1, QStringLiteral("سند حسابداري"), voucher);
    // The ledger account of the posting: the accounts allowed for sales, else every ledger
    // account; the account chosen is held in `mmoein`.
    auto* moein = widgets::lookup_box(panel, "moein_list", lookup_min_width);
    place(2, 2, QStringLiteral("تشخيص حساب"), with_codes(moein, {"mmoein"}), "Label40");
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
    marks->addWidget(widgets::check_box(panel, "old_year", QStringLiteral("مرجوع سالهاي قبل")));
    marks->addWidget(widgets::check_box(panel, "mbatel", QStringLiteral("باطل شده")));
    marks->addWidget(widgets::check_box(panel, "mcontrol_red", QStringLiteral("كنترل شد")));
    marks->addWidget(widgets::check_box(panel, "mcontrol_green", QStringLiteral("كنترل شد")));
    marks->addStretch(1);
    g->addLayout(marks, 4, 0, 1, 6);
    // The sales agent; on the return screen the button of his person file stands beside the picker.
    auto* agent_row = new QHBoxLayout;
    agent_row->addWidget(with_codes(widgets::lookup_box(panel, "person_sale_list", lookup_min_width),
                                    {"mperson_sale", "mperson_code_sale", "mno_person_sale"}),
                         1);
    if (!review_) {
        auto* agent_file = widgets::push_button(panel, "SSCommand7", QStringLiteral("پرونده فروشنده"));
        agent_file->setToolTip(QStringLiteral("پرونده فروشنده"));
        connect(agent_file, &QPushButton::clicked, this,
                [this] { guarded(n("SSCommand7"), [this] { side_button(n("SSCommand7")); }); });
        agent_row->addWidget(agent_file);
    }
    g->addWidget(widgets::caption_label(panel, "Label7", QStringLiteral("نماينده فروش")), 3, 0);
    g->addLayout(agent_row, 3, 1);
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
        // Code first, then name.
        if (n(name) == u"person_list")
            p->set_columns(invoice_person_columns());
        else if (n(name) == u"stock_list")
            p->set_columns(invoice_stock_columns());
        else
            p->set_columns({document_column(n("center_code"), QStringLiteral("مركز"), {}, 70),
                            document_column(n("center_name"), QStringLiteral("نام مركز"), {}, 200)});
        // Only the name last chosen passes, so that the code saved belongs to the name shown. An
        // emptied buyer names code and kind "0"; an emptied warehouse or centre empties both. A
        // text that is the current row's name takes that row's code (and the buyer's kind).
        const bool buyer = n(name) == u"person_list";
        require_last_choice(
            p, this, [this, name_box] { return box(name_box)->text(); },
            [this, buyer, name_box, code_box] {
                box(name_box)->clear();
                box(code_box)->setText(buyer ? QStringLiteral("0") : QString());
                if (buyer) box("mno_person")->setText(QStringLiteral("0"));
            },
            [this, p, buyer, name_box, code_box] {
                box(name_box)->setText(p->currentText().trimmed());
                box(code_box)->setText(p->value().toString().trimmed());
                if (buyer) box("mno_person")->setText(p->value(n("no_person")).toString().trimmed());
            });
        connect(p, &widgets::lookup_combo::chosen, this, [this, p, name_box, code_box](int) {
            box(name_box)->setText(p->currentText().trimmed());
            box(code_box)->setText(p->value().toString().trimmed());
            // The buyer's kind (1 natural, 2 legal) decides which person file his button opens.
            if (p->objectName() == u"person_list") box("mno_person")->setText(p->value(n("no_person")).toString().trimmed());
        });
        p->setCurrentIndex(-1);
    }
    // F9 narrows the buyers to those whose name holds the words typed.
    filter_by_words_on_f9(pick("person_list"), n("name"));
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
        QWidget* field = length == 0 ? static_cast<QWidget*>(checked_date_box(page, box_name.constData()))
                                     : static_cast<QWidget*>(widgets::text_box(page, box_name.constData(), length));
        g->addWidget(widgets::caption_label(page, label_name.constData(), caption), k / 3, (k % 3) * 2);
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
    auto* prepayment = widgets::text_box(second, "MPISH_PAR", 15);
    // Plain while typed, grouped once left.
    new whole_range_box(prepayment, 12, 15);
    g2->addWidget(widgets::caption_label(second, "mtakmil7", named(settings.takmil7, QStringLiteral("پيش پرداخت"))), 0,
                  0);
    g2->addWidget(prepayment, 0, 1);
    g2->addWidget(widgets::caption_label(second, "mtakmil8", named(settings.takmil8, QStringLiteral("تاريخ تسويه"))), 0,
                  2);
    g2->addWidget(checked_date_box(second, "mdate_pool"), 0, 3);
    auto* nature = new QComboBox(second);
    nature->setObjectName(n("MIN_OUT"));
    g2->addWidget(widgets::caption_label(second, "Label45", QStringLiteral("ماهيت")), 1, 0);
    g2->addWidget(nature, 1, 1);
    g2->addWidget(widgets::check_box(second, "mrasmi", QStringLiteral("فاکتور رسمي")), 1, 2);
    // The POS and threshold marks are the review's; the return screen holds neither.
    if (review_) {
        auto* pos = widgets::check_box(second, "mpos", QStringLiteral("POS"));
        pos->setToolTip(QStringLiteral("دريافت مبلغ فاکتور از طريق دستگاه POS"));
        g2->addWidget(pos, 2, 0);
        g2->addWidget(widgets::check_box(second, "mnasab", QStringLiteral("حد نصاب")), 2, 1);
    }
    g2->setRowStretch(3, 1);
}

QWidget* sale_return_old::build_tools(QWidget* page) {
    auto* tools = new QWidget(page);
    auto* h = new QHBoxLayout(tools);
    auto* serials = widgets::push_button(tools, "serial_number", QStringLiteral("شماره سريال"));
    connect(serials, &QPushButton::clicked, this,
            [this] { guarded(n("serial_number"), [this] { edit_line_serials(); }); });
    auto* copy = widgets::push_button(tools, "m_copy", QStringLiteral("کپي از فاکتور فروش"));
    auto* copy_box = widgets::text_box(tools, "copy_sanad1", 10, true);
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
    auto* insert = widgets::push_button(tools, "insert_row", QStringLiteral("درج رديف"));
    insert->setToolTip(QStringLiteral("درج رديف"));
    connect(insert, &QPushButton::clicked, this, [this] { guarded(n("insert_row"), [this] { insert_line(); }); });
    // The ledger button has no action of its own on this screen: it is shown, and takes no clicks.
    QPushButton* ledger = widgets::picture_button(tools, "SSCommand2", widgets::picture::ledger, QString(),
                                                  QStringLiteral("دفتر حسابداري"));
    ledger->setEnabled(false);
    auto* treasury = widgets::push_button(tools, "mm_pos", QStringLiteral("اسناد دريافت نقدي و چك"));
    connect(treasury, &QPushButton::clicked, this, [this] { guarded(n("mm_pos"), [this] { open_treasury(); }); });
    // Finalising returns by dates, whatever the sales settings say.
    auto* finalise = widgets::push_button(tools, "final", QStringLiteral("قطعي نمودن"));
    connect(finalise, &QPushButton::clicked, this, [this] {
        guarded(n("final"), [this] {
            open_named_screen(this, n("sale_final_return"), QStringLiteral("قطعي نمودن"));
            if (const qint64 shown = box("mserial")->text().trimmed().toLongLong()) show_serial(shown);
        });
    });
    for (QWidget* w : std::initializer_list<QWidget*>{insert, serials, copy, copy_box, ledger, treasury, finalise})
        h->addWidget(w);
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
    // The lines' lists: active sale items by code and by name (without the price columns),
    // centres, projects, contracts (any number passes), the two characteristics, and the currency
    // and letter kinds as value lists.
    const sale_line_lists lists = attach_sale_line_lists(this, lines_, lookups_, session(), 0);
    items_ = lists.items_by_code;
    quiet_item_refusals(this, lines_, lists, false);
    if (lists.gharar) lists.gharar->set_validate([](const QString&) { return true; });
    attach_characteristic_lists(this, lines_, session(), true, true, true);
    attach_letter_and_currency_lists(this, lines_, session());

    additions_ = make_grid(page, n("SSDBGrid3"),
                           {document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###,###"), 159),
                            document_column(n("name"), QStringLiteral("نام "), {}, 400),
                            document_column(n("serial"), QStringLiteral("سريال"), {}, 71)});
    for (const char* hidden : {"percent_add", "num_add", "no_add", "arzesh", "mabna", "mabna_takhfif", "takhfif"})
        additions_->add_column(document_column(n(hidden), n(hidden), {}, 40, false));
    additions_list_ = new widgets::grid_drop_down(this);
    additions_list_->setObjectName(n("SSDBDropDown3"));
    // Each entry with its fixed amount and percentage; its flags ride along hidden.
    const QStringList flags{n("no_add"), n("arzesh"), n("mabna"), n("mabna_takhfif"), n("takhfif")};
    guarded(n("SSDBDropDown3"), [this, &flags] {
        std::vector<QVector<QVariant>> kinds;
        for (const salesmgmt::add_menu_kind& k : salesmgmt::sale_add_menus_sp(*session().conn, session().company))
            kinds.push_back({k.num_add.rials(), k.percent_add.format(-1, false), k.name, k.serial, k.no_add, k.arzesh,
                             k.mabna, k.mabna_takhfif, k.takhfif});
        additions_list_->set_rows(
            db::row_set(QStringList{n("num_add"), n("percent_add"), n("name"), n("serial")} + flags, kinds));
    });
    std::vector<widgets::grid_column> kind_columns{
        document_column(n("num_add"), QStringLiteral("مبلغ"), {}, 90),
        document_column(n("percent_add"), QStringLiteral("درصد"), QStringLiteral("###,##0.0#"), 60),
        document_column(n("name"), QStringLiteral("نام"), {}, 200),
        document_column(n("serial"), QStringLiteral("سريال"), {}, 60)};
    for (const QString& f : flags) kind_columns.push_back(document_column(f, f, {}, 0, false));
    additions_list_->set_columns(kind_columns);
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
    auto* percent = widgets::text_box(frame, "takhfif_percent", 6);
    auto* money = widgets::text_box(frame, "takhfif_money", 15);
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
        // Where it was designed: 840 twips from the top, 8160 from the left (twips / 15).
        frame->move(8160 / 15, 840 / 15);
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

}  // namespace sales
