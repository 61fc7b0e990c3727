// The invoice screen's search tab and list tab: the filters, the search (`m_calc`), clearing it
// (`m_undo`), the found invoices and the lines of the one chosen. The query is the search's
// (sale_invoice_search.h); the navigation walks the found invoices while the list has rows.

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/path_rules.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/text_format.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_search.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_widgets.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

using documents::document_column;

// The rows with every text cell trimmed, as the lists show them.
db::row_set trimmed(const db::row_set& rows) {
    std::vector<QVector<QVariant>> out;
    out.reserve(size_t(rows.record_count()));
    for (int i = 0; i < rows.record_count(); ++i) {
        QVector<QVariant> r = rows.row_at(i);
        for (QVariant& v : r)
            if (v.typeId() == QMetaType::QString) v = v.toString().trimmed();
        out.push_back(std::move(r));
    }
    return rows.with_rows(std::move(out));
}

}  // namespace

QWidget* sale_sanad::build_search_tab() {
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    auto* panel = new QWidget;
    panel->setObjectName(u"SSPanel1"_s);
    scroll->setWidget(panel);
    outer->addWidget(scroll, 1);
    search_panel_grid g(panel);
    auto* serial1 = widgets::text_box(panel, "mserial1", 10);
    auto* serial2 = widgets::text_box(panel, "mserial2", 10);
    for (QLineEdit* e : {serial1, serial2}) filter_number_keys(e);
    g.range(u"از سريال"_s, serial1, serial2, "SSCommand9");
    auto* factor1 = widgets::text_box(panel, "mfactor1", 20);
    auto* factor2 = widgets::text_box(panel, "mfactor2", 20);
    // The invoice numbers read left to right while typed.
    for (QLineEdit* e : {factor1, factor2}) widgets::align_left_while_focused(e);
    g.range(u"از شماره فاكتور"_s, factor1, factor2, "SSCommand11");
    g.range(u"از تاريخ"_s, checked_date_box(panel, "mdate1"), checked_date_box(panel, "mdate2"), "SSCommand10");
    g.place(u"نام خريدار"_s, widgets::lookup_box(panel, "person_list1", lookup_min_width), 2);
    g.place(u"نماينده فروش"_s, widgets::lookup_box(panel, "person_sale_list1", lookup_min_width), 2);
    g.place(u"انبار"_s, widgets::lookup_box(panel, "stock_list1", lookup_min_width), 2);
    g.place(u"مركز فروش"_s, widgets::lookup_box(panel, "center_list2", lookup_min_width), 2);
    g.place(u"نام كالا"_s, widgets::lookup_box(panel, "part_list1", lookup_min_width), 2);
    auto* pattern = widgets::text_box(panel, "mpart1", 20);
    pattern->setText(u"%"_s);
    g.place(u"كد كالا"_s, pattern, 2);
    auto* q1 = widgets::text_box(panel, "mquantity1");
    auto* q2 = widgets::text_box(panel, "mquantity2");
    for (QLineEdit* e : {q1, q2}) new whole_range_box(e, 9, 15);
    g.range(u"از تعداد"_s, q1, q2, "SSCommand12");
    auto* a1 = widgets::text_box(panel, "mamount1");
    auto* a2 = widgets::text_box(panel, "mamount2");
    for (QLineEdit* e : {a1, a2}) new whole_range_box(e, 15, 19);
    g.range(u"از مبلغ"_s, a1, a2, "SSCommand13");
    g.range(u"از تاريخ تسويه"_s, checked_date_box(panel, "mdate_pool1"), checked_date_box(panel, "mdate_pool2"),
            "SSCommand14", "mtakmil81");
    g.place(u"ملاحظات"_s, widgets::text_box(panel, "mattach1", 100), 2);
    g.place(u"شرح رديف"_s, widgets::text_box(panel, "mdescription1", 100), 2);
    // The header's extra fields, under the captions the settings give them (apply_settings).
    auto extra = [&](const char* label, const QString& caption, QWidget* box) {
        g.place(widgets::caption_label(panel, label, caption), box);
    };
    extra("mtakmil31", u"نام راننده"_s, widgets::text_box(panel, "mname_driver1", 50));
    extra("mtakmil61", u"شماره خودرو"_s, widgets::text_box(panel, "mcar_driver1", 50));
    extra("mtakmil21", u"شماره پخش "_s, widgets::text_box(panel, "mnum_distribute1", 10));
    extra("mtakmil51", u"تاريخ پخش"_s, checked_date_box(panel, "mdate_distribute1"));
    extra("mtakmil41", u"شماره گمركي"_s, widgets::text_box(panel, "mnum_gomrok1", 50));
    extra("mtakmil11", u"شماره بارنامه"_s, widgets::text_box(panel, "mnum_barnameh1", 50));
    g.place(u"نوع فاکتور"_s,
            widgets::choice_combo(panel, "min_out1", sale_in_out_list(*session().conn, session().company)));
    g.place(u"پروژه"_s, widgets::lookup_box(panel, "projeh_list1", lookup_min_width));
    auto* dish_label = widgets::caption_label(panel, "Label6", u"نوع ظرف"_s);
    if (!settings_.stock.dish_name.trimmed().isEmpty()) dish_label->setText(settings_.stock.dish_name);
    g.place(dish_label, widgets::lookup_box(panel, "dish_list1", lookup_min_width));
    g.place(u"روش تسويه"_s, widgets::choice_combo(panel, "mtasviyeh1", {u"1- نقد"_s, u"2- نسيه"_s}));
    QComboBox* patterns = widgets::choice_combo(panel, "minp1", {u"الگوي اول"_s, u"الگوي چهارم"_s, u"الگوي هفتم"_s});
    show_pattern_descriptions(patterns);
    g.place(u"الگوي صورتحساب"_s, patterns);
    g.place(u"نوع صورتحساب"_s, widgets::choice_combo(panel, "minty1", {u"نوع اول"_s, u"نوع دوم"_s}));
    g.place(u"شناسه قرارداد"_s, widgets::text_box(panel, "mtax_gharar1", 50));
    g.place(u"شعبه"_s, widgets::text_box(panel, "mshoab1", 10));
    g.place(u"شماره مالياتي"_s, widgets::text_box(panel, "mtaxid1", 50));
    auto* cash = widgets::text_box(panel, "MPISH_PAR1", 15);
    filter_number_keys(cash);
    g.place(u"مبلغ نقد"_s, cash);

    // The pairs of check boxes that exclude each other; both may be clear.
    g.new_row();
    const std::pair<const char*, const char*> pairs[] = {
        {"only_final", "only_unfinal"}, {"batel", "un_batel"}, {"rasmi", "not_rasmi"}, {"with_tax", "without_tax"}};
    const QString captions[] = {u"اسناد قطعي"_s,  u"اسناد غير قطعي"_s,  u"اسناد باطل شده"_s,   u"اسناد باطل نشده"_s,
                                u"فاکتور رسمي"_s, u"فاکتور غير رسمي"_s, u"با شماره مالياتي"_s, u"بدون شماره مالياتي"_s};
    int k = 0;
    for (const auto& [first, second] : pairs) {
        auto* a = widgets::check_box(panel, first, captions[k++]);
        auto* b = widgets::check_box(panel, second, captions[k++]);
        g.place_pair(a, b);
        connect(a, &QCheckBox::clicked, b, [b](bool on) {
            if (on) b->setChecked(false);
        });
        connect(b, &QCheckBox::clicked, a, [a](bool on) {
            if (on) a->setChecked(false);
        });
    }
    g.finish();
    widgets::text_box(panel, "mperson_code1", 0, true);
    widgets::text_box(panel, "mperson_name1", 0, true);
    widgets::text_box(panel, "mpart_code", 0, true);
    widgets::text_box(panel, "mpart_name", 0, true);

    auto* buttons = new QHBoxLayout;
    auto* calc = widgets::push_button(page, "m_calc", u"محاسبه"_s);
    // The frame's clear button, shown here where the search uses it.
    QPushButton* undo = button("m_undo");
    undo->setParent(page);
    undo->show();
    buttons->addWidget(calc);
    buttons->addWidget(undo);
    auto* print_found = widgets::push_button(page, "SSCommand16", u"چاپ سريالي فاکتورهاي فروش"_s);
    buttons->addWidget(print_found);
    connect(print_found, &QPushButton::clicked, this,
            [this] { guarded(u"SSCommand16"_s, [this] { print_found_invoices(); }); });
    buttons->addStretch(1);
    outer->addLayout(buttons);
    connect(calc, &QPushButton::clicked, this, [this] { run_search(); });
    connect(undo, &QPushButton::clicked, this, [this] { guarded(u"m_undo"_s, [this] { clear_search(); }); });
    return page;
}

QWidget* sale_sanad::build_list_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    results_ = make_list_grid(
        page, u"SSDBGrid4"_s,
        {document_column(u"attach"_s, u"ملاحظات"_s, {}, 160),
         document_column(u"center_name"_s, u"مركز فروش"_s, {}, 120),
         document_column(u"person_sale_name"_s, u"نماينده فروش"_s, {}, 150),
         document_column(u"person_name"_s, u"خريدار"_s, {}, 180), document_column(u"stock_name"_s, u"انبار"_s, {}, 110),
         document_column(u"date"_s, u"تاريخ"_s, {}, 90), document_column(u"factor"_s, u"فاكتور"_s, {}, 80),
         document_column(u"serial1"_s, {}, {}, 0, false), document_column(u"serial"_s, u"سريال"_s, {}, 70),
         document_column(u"taxid"_s, u"شماره مالياتي"_s, {}, 120),
         document_column(u"tasviyeh"_s, u"روش تسويه"_s, {}, 80),
         document_column(u"inp"_s, u"الگوي صورتحساب"_s, {}, 100), document_column(u"inty"_s, u"نوع صورتحساب"_s, {}, 90),
         document_column(u"tax_gharar"_s, u"شناسه قرارداد"_s, {}, 100), document_column(u"shoab"_s, u"شعبه"_s, {}, 60),
         document_column(u"pish_par"_s, u"مبلغ نقد"_s, u"###,###"_s, 100),
         document_column(u"ins"_s, u"موضوع فاکتور"_s, {}, 100)});
    result_lines_ = make_list_grid(
        page, u"SSDBGrid7"_s,
        {document_column(u"takhfif"_s, u"تخفيف"_s, u"###,###"_s, 90),
         document_column(u"takhfif_s"_s, u"تخفيف شرکتي"_s, u"###,###"_s, 90),
         document_column(u"amount"_s, u"مبلغ"_s, u"###,###"_s, 110),
         document_column(u"fee"_s, u"في"_s, u"###,###"_s, 100),
         document_column(u"o_quantity"_s, u"تعداد"_s, u"###,##0.0#"_s, 80),
         document_column(u"part_name"_s, u"نام كالا"_s, {}, 220), document_column(u"part"_s, u"كد كالا"_s, {}, 100),
         document_column(u"radif"_s, u"رديف"_s, {}, 50)});
    v->addWidget(results_, 2);
    v->addWidget(result_lines_, 1);
    results_->set_shows_position(true);
    result_lines_->set_shows_position(true);
    // The lines of the found invoice on the current row, read anew at every row change (and on
    // a click while the list holds one row, whose row cannot change).
    connect(results_, &widgets::data_grid::row_column_changed, this, [this](int old_row, const QString&) {
        if (results_->current_row() != old_row) show_found_lines();
    });
    connect(results_, &QAbstractItemView::clicked, this, [this] {
        if (results_->row_count() == 1) show_found_lines();
    });
    return page;
}

void sale_sanad::build_search_lists() {
    // Buyer, seller, warehouse and centre: the lists of the header's boxes (the centre and seller
    // lists already confined to the user's restrictions), each with its chosen row's code.
    auto* buyer = pick("person_list1");
    bind_lookup(buyer, lookups_, session(), u"list_file_person"_s);
    buyer->set_columns(invoice_person_columns());
    connect(buyer, &widgets::lookup_combo::chosen, this, [this, buyer](int) {
        box("mperson_name1")->setText(buyer->currentText().trimmed());
        box("mperson_code1")->setText(buyer->value(u"serial"_s).toString().trimmed());
    });
    require_last_choice(
        buyer, this, [this] { return box("mperson_name1")->text(); },
        [this] {
            box("mperson_code1")->clear();
            box("mperson_name1")->clear();
        },
        {});
    auto copy_list = [](widgets::lookup_combo* from, widgets::lookup_combo* to,
                        std::vector<widgets::grid_column> columns) {
        to->set_columns(std::move(columns));
        to->set_display_column(from->display_column());
        to->set_value_column(from->value_column());
        to->set_rows(from->rows());
        to->setCurrentIndex(-1);
    };
    copy_list(pick("person_sale_list"), pick("person_sale_list1"),
              {document_column(u"serial"_s, u"سريال"_s, {}, 70), document_column(u"name"_s, u"نام"_s, {}, 220)});
    copy_list(pick("center_list"), pick("center_list2"),
              {document_column(u"center_code"_s, u"مركز"_s, {}, 70), document_column(u"center_name"_s, u"نام"_s, {}, 200)});
    // The warehouses as the screen read them when it opened: the list does not follow later changes.
    copy_list(pick("stock_list"), pick("stock_list1"), invoice_stock_columns());
    bind_lookup(pick("projeh_list1"), lookups_, session(), u"list_projeh"_s);
    pick("projeh_list1")->set_columns(
        {document_column(u"projeh_code"_s, u"پروژه"_s, {}, 70), document_column(u"projeh_name"_s, u"نام"_s, {}, 200)});
    // The item: the active sale items of the lines grid, by name; its code goes to `mpart_code`.
    // Read again on opening when the item table's stamp moved, as the lines grid's lists are.
    auto* item = pick("part_list1");
    bind_lookup(item, lookups_, session(), u"sale_part_list"_s);
    item->set_columns(
        {document_column(u"number"_s, u"كد كالا"_s, {}, 100), document_column(u"name"_s, u"نام"_s, {}, 220)});
    item->set_display_column(u"name"_s);
    item->setCurrentIndex(-1);
    filter_by_words_on_f9(item, u"name"_s);
    connect(item, &widgets::lookup_combo::chosen, this, [this, item](int) {
        box("mpart_name")->setText(item->value(u"name"_s).toString().trimmed());
        box("mpart_code")->setText(item->value(u"number"_s).toString().trimmed());
    });
    item->set_leave_check([this, item] {
        const QString typed = item->currentText().trimmed();
        if (typed.isEmpty()) {
            box("mpart_name")->clear();
            box("mpart_code")->clear();
            return true;
        }
        if (typed == box("mpart_name")->text().trimmed()) return true;
        active_prompts().message(this, not_in_list_text());
        return false;
    });
    auto* dish = pick("dish_list1");
    dish->set_columns({document_column(u"explain"_s, u"نام"_s, {}, 160)});
    dish->set_display_column(u"explain"_s);
    dish->set_rows(dish_list_->rows());
    dish->setCurrentIndex(-1);
    dish->set_leave_check([this, dish] {
        const QString typed = dish->currentText().trimmed();
        if (typed.isEmpty() || (dish->position() >= 0 && dish->value().toString().trimmed() == typed)) return true;
        active_prompts().message(this, not_in_list_text());
        return false;
    });
    // A typed name must be one of the list's; a cleared box drops the choice.
    for (const char* n : {"person_sale_list1", "center_list2", "stock_list1", "projeh_list1"})
        require_in_list(pick(n), this);
}

invoice_search_filters sale_sanad::read_search_filters() {
    invoice_search_filters f;
    auto text = [this](const char* n) { return box(n)->text().trimmed(); };
    auto date = [this](const char* n) { return date_box(n)->date_text(); };
    auto code = [this](const char* n) {
        widgets::lookup_combo* b = pick(n);
        if (b->currentText().trimmed().isEmpty() || b->position() < 0) return QString();
        return b->value().toString().trimmed();
    };
    auto ticked = [this](const char* n) { return check(n)->isChecked(); };
    f.serial_from = text("mserial1");
    f.serial_to = text("mserial2");
    f.factor_from = text("mfactor1");
    f.factor_to = text("mfactor2");
    f.date_from = date("mdate1");
    f.date_to = date("mdate2");
    if (!pick("person_list1")->currentText().trimmed().isEmpty()) f.person = text("mperson_code1");
    f.seller = code("person_sale_list1");
    f.stock = code("stock_list1");
    f.center = code("center_list2");
    if (!pick("part_list1")->currentText().trimmed().isEmpty()) f.part = text("mpart_code");
    f.part_pattern = box("mpart1")->text();
    f.quantity_from = text("mquantity1");
    f.quantity_to = text("mquantity2");
    f.amount_from = text("mamount1");
    f.amount_to = text("mamount2");
    f.attach = text("mattach1");
    f.name_driver = text("mname_driver1");
    f.car_driver = text("mcar_driver1");
    f.num_distribute = text("mnum_distribute1");
    f.date_distribute = date("mdate_distribute1");
    f.num_gomrok = text("mnum_gomrok1");
    f.num_barnameh = text("mnum_barnameh1");
    f.in_out = combo("min_out1")->currentText().trimmed();
    f.projeh = code("projeh_list1");
    f.description = text("mdescription1");
    f.only_final = ticked("only_final");
    f.only_unfinal = ticked("only_unfinal");
    f.batel = ticked("batel");
    f.un_batel = ticked("un_batel");
    f.dish = pick("dish_list1")->currentText().trimmed();
    f.date_pool_from = date("mdate_pool1");
    f.date_pool_to = date("mdate_pool2");
    f.rasmi = ticked("rasmi");
    f.not_rasmi = ticked("not_rasmi");
    f.with_tax = ticked("with_tax");
    f.without_tax = ticked("without_tax");
    f.tasviyeh = combo("mtasviyeh1")->currentText().trimmed();
    f.tax_gharar = text("mtax_gharar1");
    f.inp = combo("minp1")->currentText().trimmed();
    f.inty = combo("minty1")->currentText().trimmed();
    f.shoab = text("mshoab1");
    f.taxid = text("mtaxid1");
    f.pish_par = text("MPISH_PAR1");
    return f;
}

void sale_sanad::run_search() {
    guarded(u"m_calc"_s, [this] {
        if (!restrictions().centre.trimmed().isEmpty() && pick("center_list2")->currentText().trimmed().isEmpty())
            throw refusal(u" مركز مشخص نشده است ..... مركز بايد مشخص گردد "_s, u"center_list2"_s);
        if (!restrictions().marketer.trimmed().isEmpty() &&
            pick("person_sale_list1")->currentText().trimmed().isEmpty())
            throw refusal(u" نام نماينده فروش مشخص نشده است ..... بازارياب بايد مشخص گردد "_s, u"person_sale_list1"_s);
        const invoice_search_filters f = read_search_filters();
        // A refusal (an unreadable number, a condition too long) keeps the previous list.
        begin_busy();
        try {
            db::row_set found = search_invoices(*session().conn, session().company, f);
            search_filters_ = f;
            show_found(std::move(found));
        } catch (...) {
            end_busy();
            throw;
        }
        end_busy();
    });
}

void sale_sanad::take_saved_list_layout(widgets::data_grid* grid) {
    take_saved_grid_layout(session().layout_report_folder, grid, grid_layout_file_name(objectName(), grid->objectName()));
}

void sale_sanad::show_found(db::row_set found) {
    db::row_set rows = trimmed(found);
    // The list takes its saved layout again before it shows what was found.
    take_saved_list_layout(results_);
    results_->fill(rows);
    for (int r = 0; r < results_->row_count(); ++r) results_->set_text(r, u"serial1"_s, results_->text(r, u"serial"_s));
    if (results_->row_count() > 0) results_->set_current(0, u"serial"_s);
    show_found_lines();
}

void sale_sanad::search_again() {
    if (!search_filters_ || results_->row_count() == 0) return;
    const int at = results_->current_row();
    show_found(search_invoices(*session().conn, session().company, *search_filters_));
    if (at >= 0 && at < results_->row_count()) results_->set_current(at, u"serial"_s);
}

void sale_sanad::show_found_lines() {
    result_lines_->clear_rows();
    const int row = results_->current_row();
    if (row < 0 || row >= results_->row_count()) return;
    const qint64 serial = results_->text(row, u"serial"_s).toLongLong();
    guarded(u"SSDBGrid4"_s, [this, serial] {
        result_lines_->fill(trimmed(found_invoice_lines(*session().conn, session().company, serial)));
    });
}

void sale_sanad::clear_search() {
    results_->clear_rows();
    result_lines_->clear_rows();
    take_saved_list_layout(results_);
    take_saved_list_layout(result_lines_);
    search_filters_.reset();
    for (const char* n :
         {"mserial1",     "mserial2",       "mfactor1",      "mfactor2",      "mquantity1",   "mquantity2",
          "mamount1",     "mamount2",       "mattach1",      "mname_driver1", "mcar_driver1", "mnum_distribute1",
          "mnum_gomrok1", "mnum_barnameh1", "mdescription1", "mtax_gharar1",  "mshoab1",      "mtaxid1",
          "MPISH_PAR1",   "mperson_code1",  "mperson_name1", "mpart_code",    "mpart_name"})
        box(n)->clear();
    box("mpart1")->setText(u"%"_s);
    for (const char* n : {"mdate1", "mdate2", "mdate_distribute1", "mdate_pool1", "mdate_pool2"})
        date_box(n)->set_date_text(empty_jalali_date);
    for (const char* n : {"person_list1", "person_sale_list1", "stock_list1", "center_list2", "part_list1",
                          "projeh_list1", "dish_list1"})
        pick(n)->setCurrentIndex(-1);
    for (const char* n : {"min_out1", "mtasviyeh1", "minp1", "minty1"}) combo(n)->setCurrentIndex(-1);
    for (const char* n :
         {"only_final", "only_unfinal", "batel", "un_batel", "rasmi", "not_rasmi", "with_tax", "without_tax"})
        check(n)->setChecked(false);
}

}  // namespace sales
