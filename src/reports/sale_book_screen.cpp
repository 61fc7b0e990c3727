/*
 * Builds the sales invoice book's two-page filter panel and its result grids, runs the book's
 * query and shows lines, per-item sums and totals. The build methods register each text box, tick
 * box, picker and list under its object name in shared maps, and load(), filters() and
 * clear_filters() look them up there by the same names. The controls must therefore be built
 * before load() runs. A calculation goes from filters() through prepare_calc to show_result, and
 * every result shown replaces the one kept in result_. Choices in the column boxes change only how
 * the line grid looks, not what is queried.
 */
#include "reports/sale_book_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QFile>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString amount_format = u"###,###"_s;
const QString quantity_format = u"###,##0.0#"_s;

}  // namespace

// The order matters. The range strip takes the first row of the filter grid, the tab pages and the
// note are appended below it, and the results come before the load because the saved layouts and
// the warehouse column need the line grid.
sale_book_screen::sale_book_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_book"_s, u"دفتر فروش & فروش "_s, parent) {
    build_range_strip();
    pages_ = new QTabWidget(filter_page());
    pages_->setObjectName(u"SSTab2"_s);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    pages_->addTab(page1, u"صفحه 1"_s);
    pages_->addTab(page2, u"صفحه 2"_s);
    // rowCount() is the first row after those in use, so the pages land under the range strip; a
    // column span of -1 stretches them to the right edge.
    filter_grid()->addWidget(pages_, filter_grid()->rowCount(), 0, 1, -1);
    // The book lists final invoices only: said where the filters are chosen.
    auto* only_final = new QLabel(u"فقط فاكتورهاي فروش قطعي شده در دفتر فروش آورده ميشوند"_s, filter_page());
    only_final->setObjectName(u"only_final_note"_s);
    filter_grid()->addWidget(only_final, filter_grid()->rowCount(), 0, 1, -1);
    build_page1(page1);
    build_page2(page2);
    build_results();
    add_open_button(u"فاكتور فروش"_s);
    add_hand_over_button(u"m_hasab"_s, u"صدور سند حسابداري"_s,
                         {u"MENU_SALE_SODOR_SANAD"_s, u" امکان صدور اسناد حسابداري مالي وجود ندارد "_s, false, true,
                          u"sale_sanad_generate"_s, u"صدور سند حسابداري"_s});
    add_hand_over_button(u"m_haval"_s, u"صدور حواله انبار"_s,
                         {u"MENU_SALE_SODOR_SANAD"_s, u" امکان صدور اسناد حواله انبار وجود ندارد "_s, true, true,
                          u"sale_sodor_haval"_s, u"صدور حواله انبار"_s});
    // The saved layouts first: the opening then shows the warehouse column on top of them.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        load();
    });
}

// The four text boxes are created by the frame, not by line(), so they are put into lines_ by
// hand; without that filters() would find no box under their names.
void sale_book_screen::build_range_strip() {
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    check_date_on_leave(d1, this);
    check_date_on_leave(d2, this);
    auto [s1, s2] = add_text_range(0, 2, u"از سريال"_s, u"mserial1"_s, u"mserial2"_s);
    lines_.insert(u"mserial1"_s, s1);
    lines_.insert(u"mserial2"_s, s2);
    auto [f1, f2] = add_text_range(0, 4, u"از فاكتور"_s, u"mfactor1"_s, u"mfactor2"_s);
    lines_.insert(u"mfactor1"_s, f1);
    lines_.insert(u"mfactor2"_s, f2);
}

// Creates a text box and registers it. filters() uses what lines_ returns without a null check, so
// a name read there must have been created through here or by build_range_strip. Registration also
// makes clear_filters empty the box.
QLineEdit* sale_book_screen::line(QWidget* page, const QString& name) {
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    lines_.insert(name, e);
    return e;
}

QCheckBox* sale_book_screen::box(QWidget* page, const QString& name, const QString& caption) {
    auto* b = new QCheckBox(caption, page);
    b->setObjectName(name);
    boxes_.insert(name, b);
    return b;
}

// Makes a picker over one of the catalogue lists and fills it at once, unlike agent_picker. It is
// registered before the guarded binding, so code_of finds it under its name whatever comes of the
// loading.
widgets::lookup_combo* sale_book_screen::picker(QWidget* page, const QString& name, const QString& kind) {
    auto* p = new widgets::lookup_combo(page);
    p->setObjectName(name);
    pickers_.insert(name, p);
    guarded(this, u"load"_s, [&] { bind_lookup(p, lists_, session(), kind); names_on_f9(p, kind); });
    require_in_list(p, this, {}, invalid_text);
    return p;
}

// Makes a picker without rows: load() reads the agents once and gives the same rows to all five of
// these. It shows the name but yields the serial, so code_of returns a serial here.
widgets::lookup_combo* sale_book_screen::agent_picker(QWidget* page, const QString& name) {
    auto* p = new widgets::lookup_combo(page);
    p->setObjectName(name);
    p->set_columns({report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"no_person"_s, QString(), 40),
                    report_column(u"name"_s, u"نام"_s, 200)});
    p->set_display_column(u"name"_s);
    p->set_value_column(u"serial"_s);
    pickers_.insert(name, p);
    require_in_list(p, this, {}, invalid_text);
    return p;
}

// Lets at most one of two boxes be ticked. Both must already be in boxes_, so this is called after
// the boxes are made. Clearing the partner emits toggled(false), which its handler ignores, so
// nothing loops, and both may be off, which leaves that filter out.
void sale_book_screen::exclusive(const QString& a, const QString& b) {
    QCheckBox* x = boxes_.value(a);
    QCheckBox* y = boxes_.value(b);
    connect(x, &QCheckBox::toggled, this, [y](bool on) {
        if (on) y->setChecked(false);
    });
    connect(y, &QCheckBox::toggled, this, [x](bool on) {
        if (on) x->setChecked(false);
    });
}

// Lays out two caption and control columns side by side, then the tick boxes across the full
// width. The column pairs share one row counter, which is set back to `first` for the second pair
// and then moved past the longer of the two.
void sale_book_screen::build_page1(QWidget* page) {
    auto* g = new QGridLayout(page);
    int row = 0;
    // Advances the row itself, while `field` below leaves it alone, so each `field` call is
    // followed by its own ++row.
    auto pair = [&](const QString& caption, const QString& a, const QString& b) {
        g->addWidget(new QLabel(caption, page), row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(line(page, a));
        h->addWidget(line(page, b));
        g->addLayout(h, row++, 1);
    };
    auto field = [&](const QString& caption, QWidget* w, int column = 0) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, row, column);
        g->addWidget(w, row, column + 1);
    };
    pair(u"از تعداد"_s, u"mquantity1"_s, u"mquantity2"_s);
    pair(u"از في"_s, u"mfee1"_s, u"mfee2"_s);
    pair(u"از مبلغ"_s, u"mamount1"_s, u"mamount2"_s);
    // The three ranges above take rows 0 to 2, so both column pairs start at row 3.
    const int first = row;
    field(u"كد كالا"_s, line(page, u"mpart1"_s));
    ++row;
    field(u"نام كالا"_s, picker(page, u"part_list"_s, u"list_part"_s));
    ++row;
    field(u"انبار كالا"_s, picker(page, u"stock_list"_s, u"list_stock"_s));
    ++row;
    field(u"پروژه"_s, picker(page, u"projeh_list"_s, u"list_projeh"_s));
    ++row;
    field(u"خريدار"_s, picker(page, u"person_list"_s, u"list_file_person"_s));
    ++row;
    for (const auto& [name, caption] : {std::pair{u"MIN_OUT"_s, u"ماهيت"_s}, {u"mtabag"_s, u"طبقه كالا"_s},
                                        {u"mgroup"_s, u"گروه كالا"_s}, {u"add_menus_list"_s, u"عوارض"_s}}) {
        auto* c = new QComboBox(page);
        c->setObjectName(name);
        // The additions list stays closed because its filter is the serial stored with the picked
        // entry; a freely typed text would have none. The other three are filtered by their text
        // and may be typed into.
        c->setEditable(name != u"add_menus_list"_s);
        texts_.insert(name, c);
        field(caption, c);
        ++row;
    }
    field(u"توضيحات"_s, line(page, u"mdescription1"_s));
    // Here the first pair has used rows 3 to 12, so `last` is 13.
    const int last = ++row;
    // The left column: agents, centre and credit approval.
    row = first;
    field(u"نماينده فروش 1"_s, agent_picker(page, u"person_list_sale"_s), 2);
    ++row;
    field(u"مركز فروش"_s, picker(page, u"center_list1"_s, u"list_center"_s), 2);
    ++row;
    field(u"نماينده فروش 2"_s, agent_picker(page, u"person_sale_list2"_s), 2);
    ++row;
    field(u"نماينده فروش 3"_s, agent_picker(page, u"person_sale_list3"_s), 2);
    ++row;
    field(u"نماينده فروش 4"_s, agent_picker(page, u"person_sale_list4"_s), 2);
    ++row;
    field(u"اعتبار نماينده"_s, agent_picker(page, u"person_list_sale1"_s), 2);
    ++row;
    field(u"اعتبار خريدار"_s, picker(page, u"person_list1"_s, u"list_file_person"_s), 2);
    // The second pair ends at row 9, giving max(10, 13) = 13, and the tick boxes go to row 14.
    // Taking the larger value keeps them below both pairs when fields are added to either.
    row = std::max(row + 1, last);
    auto* checks = new QGridLayout;
    const std::pair<QString, QString> ticks[] = {
        {u"haval_ok"_s, u"حواله انبار صادر نشده"_s},  {u"sanad_ok"_s, u"سند مالي صادر نشده"_s},
        {u"mbatel"_s, u" اسناد باطل شده"_s},          {u"mun_batel"_s, u" اسناد باطل نشده"_s},
        {u"mtayid"_s, u"تاييد اعتبار شده"_s},         {u"muntayid"_s, u"تاييد اعتبار نشده"_s},
        {u"rasmi"_s, u"فاکتور رسمي"_s},               {u"not_rasmi"_s, u"فاکتور غير رسمي"_s},
        {u"ONLY_PART"_s, u"فقط کالا"_s},              {u"ONLY_KHADAMAT"_s, u"فقط خدمات"_s},
        {u"with_arzesh"_s, u"فقط با ارزش افزوده"_s},  {u"without_arzesh"_s, u"فقط بدون ارزش افزوده"_s},
        {u"with_tax"_s, u"با شماره مالياتي"_s},       {u"without_tax"_s, u"بدون شماره مالياتي"_s},
        {u"sms_vijeh"_s, u"ارسال SMS ويژه"_s}};
    int i = 0;
    for (const auto& [name, caption] : ticks) {
        // Four boxes to a row: the fifth (i = 4) opens row 1 at column 0, and the fifteenth (i =
        // 14) sits in row 3 at column 2.
        checks->addWidget(box(page, name, caption), i / 4, i % 4);
        ++i;
    }
    g->addLayout(checks, row + 1, 0, 1, 4);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    // Runs after the loop because exclusive() takes the boxes from boxes_ and connects to them
    // directly.
    exclusive(u"mbatel"_s, u"mun_batel"_s);
    exclusive(u"mtayid"_s, u"muntayid"_s);
    exclusive(u"rasmi"_s, u"not_rasmi"_s);
    exclusive(u"ONLY_PART"_s, u"ONLY_KHADAMAT"_s);
    exclusive(u"with_arzesh"_s, u"without_arzesh"_s);
}

// Places the remaining filters one under another, with the list of invoice numbers beside them.
// Here `field` advances the row itself, so calls simply follow each other.
void sale_book_screen::build_page2(QWidget* page) {
    auto* g = new QGridLayout(page);
    int row = 0;
    auto field = [&](const QString& caption, QWidget* w, const QString& label_name = {}) {
        auto* l = new QLabel(caption, page);
        // The shipping captions get fixed names such as mtakmil4, by which load() finds them to
        // put in the company's own wording. Other captions take their control's name.
        l->setObjectName(label_name.isEmpty() ? w->objectName() + u"_caption"_s : label_name);
        g->addWidget(l, row, 0);
        g->addWidget(w, row++, 1);
    };
    auto text_list = [&](const QString& name) {
        auto* c = new QComboBox(page);
        c->setObjectName(name);
        c->setEditable(true);
        texts_.insert(name, c);
        return c;
    };
    // Puts two date boxes into one holder so that they fill a single cell. They are returned
    // because, unlike the text boxes, dates are kept in members and not in a map.
    auto date_pair = [&](const QString& caption, const QString& a, const QString& b, const QString& label_name = {}) {
        auto* d1 = new widgets::jalali_date_edit(page);
        d1->setObjectName(a);
        auto* d2 = new widgets::jalali_date_edit(page);
        d2->setObjectName(b);
        check_date_on_leave(d1, this);
        check_date_on_leave(d2, this);
        auto* holder = new QWidget(page);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(d1);
        h->addWidget(d2);
        field(caption, holder, label_name);
        return std::pair{d1, d2};
    };
    field(u"مركز هزينه"_s, picker(page, u"center_list2"_s, u"list_center"_s));
    field(u"نوع تسويه"_s, text_list(u"mtasviyeh1"_s));
    field(u"ملاحظات"_s, line(page, u"mattach1"_s));
    field(u"شماره قرارداد"_s, text_list(u"gharar_list1"_s));
    std::tie(pool1_, pool2_) = date_pair(u"تاريخ تسويه"_s, u"mdate_pool1"_s, u"mdate_pool2"_s);
    QComboBox* ins = text_list(u"Mins"_s);
    // This list is closed, unlike the others made by text_list. Its first entry is empty and
    // stands for no filter; a picked entry is passed on as its text.
    ins->setEditable(false);
    ins->addItems({QString(), u"اصلي"_s, u"اصلاحي"_s, u"ابطالي"_s, u"برگشت از فروش"_s, u"اصلاحي سال قبل"_s,
                   u"ابطالي سال قبل"_s, u"برگشت از فروش سال قبل"_s});
    field(u"موضوع فاکتور"_s, ins);
    field(u"شماره گمركي"_s, line(page, u"mnum_gomrok1"_s), u"mtakmil4"_s);
    field(u"شماره پخش "_s, line(page, u"mnum_distribute1"_s), u"mtakmil2"_s);
    field(u"نام راننده"_s, line(page, u"mname_driver1"_s), u"mtakmil3"_s);
    field(u"ش خودرو"_s, line(page, u"mcar_driver1"_s), u"mtakmil6"_s);
    field(u"شماره بارنامه"_s, line(page, u"mnum_barnameh1"_s), u"mtakmil1"_s);
    std::tie(dist1_, dist2_) =
        date_pair(u"تاريخ پخش"_s, u"mdate_distribute1"_s, u"mdate_distribute2"_s, u"mtakmil5"_s);
    field(u"ارزش افزوده"_s, text_list(u"mcode_arzesh"_s));
    // The free list of printed invoice numbers.
    auto* holder = new QWidget(page);
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(u"ليست اسناد"_s, holder));
    auto* factors = new widgets::data_grid(holder);
    factors->setObjectName(u"SSDBGrid2"_s);
    widgets::grid_column factor = report_column(u"factor"_s, u"فاكتور"_s, 120);
    factor.locked = false;
    factors->set_columns({factor});
    factors->set_allow_add_new(true);
    factors->set_allow_delete(true);
    // Gives the user a row to type in at once; clear_filters puts the same empty row back.
    factors->add_row({QString()});
    v->addWidget(factors);
    // Spans every row used by the fields (13 of them, rows 0 to 12), so it has to be added after
    // the last one.
    g->addWidget(holder, 0, 2, row, 1);
}

// Creates the line grid (1), the per-item grid (3) and a second view of the lines with other
// columns (4). show_result and the column boxes address them by these numbers.
void sale_book_screen::build_results() {
    const QString a = amount_format, q = quantity_format;
    // A price is an amount: its decimals show only when it has them.
    const QString fee = u"###,###.##"_s;
    widgets::data_grid* lines = add_grid(1, u" ليست اطلاعات"_s,
                                         {report_column(u"sum_final_row"_s, u"مبلغ نهايي"_s, 100, a),
                                          report_column(u"sum_takhfif_row"_s, u"جمع تخفيف"_s, 90, a),
                                          report_column(u"amount"_s, u"مبلغ"_s, 100, a),
                                          report_column(u"fee"_s, u"في"_s, 90, fee),
                                          report_column(u"quantity"_s, u"تعداد"_s, 80, q),
                                          report_column(u"sum_arzesh_row"_s, u"ارزش افزوده"_s, 90, a),
                                          report_column(u"carton"_s, u"كارتن"_s, 50, {}, false),
                                          report_column(u"center_name"_s, u"نام مركز"_s, 110),
                                          report_column(u"center"_s, u"مركز"_s, 50),
                                          report_column(u"person_sale_name"_s, u"نماينده فروش"_s, 110, {}, false),
                                          report_column(u"person_name"_s, u"نام خريدار"_s, 160),
                                          report_column(u"person"_s, u"كد خريدار"_s, 70, {}, false),
                                          report_column(u"station_name"_s, u"مركز فروش"_s, 100, {}, false),
                                          report_column(u"stock_name"_s, u"انبار"_s, 100, {}, false),
                                          report_column(u"part_name"_s, u"نام كالا"_s, 160),
                                          report_column(u"part"_s, u"كد كالا"_s, 80),
                                          report_column(u"date"_s, u"تاريخ"_s, 80),
                                          report_column(u"factor"_s, u"فاكتور"_s, 70),
                                          report_column(u"serial"_s, u"سريال"_s, 60),
                                          report_column(u"sanad_stock"_s, u"خواله انبار"_s, 60),
                                          report_column(u"hasab"_s, u"سند حسابداري"_s, 60),
                                          report_column(u"expire_date"_s, u"تاريخ اعتبار"_s, 80),
                                          report_column(u"tolid_date"_s, u"تاريخ توليد"_s, 80),
                                          report_column(u"lot_number"_s, u"سريال ساخت"_s, 80),
                                          report_column(u"dish"_s, u"مشخصه 1"_s, 80),
                                          report_column(u"dish_serial"_s, u"مشخصه 2"_s, 80),
                                          report_column(u"gharar"_s, u"قرارداد"_s, 70),
                                          report_column(u"projeh"_s, u"پروژه"_s, 60),
                                          report_column(u"center_center"_s, u"مرکز هزينه"_s, 60),
                                          report_column(u"radif"_s, u"رديف"_s, 40),
                                          report_column(u"description"_s, u"توضيح کالا"_s, 120),
                                          report_column(u"num_barnameh"_s, u"شماره بارنامه"_s, 80),
                                          report_column(u"num_distribute"_s, u"شماره پخش"_s, 70),
                                          report_column(u"name_driver"_s, u"نام راننده"_s, 100),
                                          report_column(u"num_gomrok"_s, u"شماره گمرکي"_s, 80),
                                          report_column(u"date_distribute"_s, u"تاريخ پخش"_s, 80),
                                          report_column(u"car_driver"_s, u"شماره خودرو"_s, 80),
                                          report_column(u"pish_par"_s, u"پيش پرداخت"_s, 80, a),
                                          report_column(u"date_pool"_s, u"تاريخ تسويه"_s, 80),
                                          report_column(u"tasviyeh"_s, u"نوع تسويه"_s, 80),
                                          report_column(u"attach"_s, u"ملاحظات فاکتور"_s, 160),
                                          report_column(u"taxid"_s, u"شناسه مالياتي"_s, 120)});
    // Ties a label to the column it sums. The label under sum_final_row is called sum_mandeh, so
    // show_result must feed that label the final amount.
    add_total(lines, u"sum_final_row"_s, u"sum_mandeh"_s);
    add_total(lines, u"sum_takhfif_row"_s, u"sum_takhfif"_s);
    add_total(lines, u"amount"_s, u"sum_amount"_s);
    add_total(lines, u"fee"_s, u"sum_fee"_s);
    add_total(lines, u"quantity"_s, u"sum_quantity"_s);
    add_total(lines, u"sum_arzesh_row"_s, u"sum_arzesh"_s);
    // The column boxes under the line grid: each shows or hides its column.
    auto* strip = new QWidget(lines->parentWidget());
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    // Each entry holds the box name, its caption, the grid column it controls and the width used
    // on showing it. The five columns named here are those declared with a trailing false above.
    const std::tuple<QString, QString, QString, int> column_boxes[] = {
        {u"driver"_s, u"نام راننده"_s, QString(), 0},
        {u"stock"_s, u"انبار"_s, u"stock_name"_s, 100},
        {u"carton"_s, u"كارتن"_s, u"carton"_s, 40},
        {u"station"_s, u"مراكز فروش"_s, u"station_name"_s, 100},
        {u"person_sale"_s, u"نماينده فروش"_s, u"person_sale_name"_s, 100},
        {u"code_person"_s, u"كد خريدار"_s, u"person"_s, 67}};
    for (const auto& [name, caption, column, width] : column_boxes) {
        QCheckBox* b = box(strip, name, caption);
        h->addWidget(b);
        // An entry without a column gets a box but no handler.
        if (!column.isEmpty()) {
            // The handler outlives this local table, so it takes its own copies of the column name
            // and width.
            const QString c = column;
            const int w = width;
            connect(b, &QCheckBox::toggled, this, [this, c, w](bool on) {
                widgets::data_grid* g = grid(1);
                g->set_column_visible(c, on);
                if (on) g->set_column_width(c, w);
                // Showing, hiding or resizing a column shifts its neighbours, so the total labels
                // are placed again.
                place_totals(g);
            });
        }
    }
    // The print comment, kept between prints.
    auto* comment = new QLineEdit(strip);
    comment->setObjectName(u"comment"_s);
    comment->setVisible(false);
    h->addStretch();
    // Relies on the line grid's parent having a QVBoxLayout; the cast yields null for another kind
    // of layout.
    qobject_cast<QVBoxLayout*>(lines->parentWidget()->layout())->addWidget(strip);

    add_grid(3, u"ريز کالا "_s,
             {report_column(u"amount"_s, u"مبلغ"_s, 110, a), report_column(u"fee"_s, u"في"_s, 90, a),
              report_column(u"quantity"_s, u"تعداد"_s, 90, q), report_column(u"takhfif"_s, u"مبلغ تخفيف"_s, 90, a),
              report_column(u"sum_arzesh_row"_s, u"ارزش افزوده"_s, 90, a),
              report_column(u"part_name"_s, u"نام كالا"_s, 200), report_column(u"part"_s, u"كد كالا"_s, 90)});
    // Bound to the same rows as grid 1, so a column added here needs a field of that name in the
    // book's lines, not a query of its own.
    add_grid(4, u"سامانه تجارت"_s,
             {report_column(u"carton"_s, u"كارتن"_s, 50), report_column(u"center_name"_s, u"نام مركز"_s, 100),
              report_column(u"center"_s, u"مركز"_s, 50), report_column(u"person_sale_name"_s, u"نماينده فروش"_s, 100),
              report_column(u"person"_s, u"كد خريدار"_s, 70), report_column(u"station_name"_s, u"مركز فروش"_s, 100),
              report_column(u"sum_arzesh_row2"_s, u"مبلغ ماليات و عوارض"_s, 100, a),
              report_column(u"sum_sayer_row"_s, u"ساير اضافات"_s, 90, a),
              report_column(u"sum_takhfif_row"_s, u"مبلغ تخفيف"_s, 90, a),
              report_column(u"fee"_s, u"مبلغ واحد"_s, 90, q), report_column(u"quantity"_s, u"تعداد / مقدار"_s, 80, q),
              report_column(u"iran_code"_s, u"شناسه کالا"_s, 100), report_column(u"document_text"_s, u"شرح سند"_s, 100),
              report_column(u"source_post_code"_s, u"کد پستي انبار مبدا"_s, 100),
              report_column(u"mobile"_s, u"تلفن همراه"_s, 90), report_column(u"person_name2"_s, u"نام خريدار"_s, 160),
              report_column(u"shenaseh"_s, u"شناسه ملي خريدار"_s, 100),
              report_column(u"factor"_s, u"شماره صورتحساب"_s, 80), report_column(u"date"_s, u"تاريخ سند"_s, 80)});
}

// Fills the controls with what the database holds for the company: captions, period, agents and
// the choice lists. It runs once, from the constructor, after all controls are registered, since
// it uses the maps' answers without checking them.
void sale_book_screen::load() {
    session_state& s = session();
    date_report_ = read_date_report(*s.conn, s.company, report_side::sale);
    if (s.conn->table_exists(u"sale_setup"_s)) {
        // The captions the company gives to its agents and to the shipping fields.
        const QStringList takmil = {u"takmil1"_s, u"takmil2"_s,  u"takmil3"_s,  u"takmil4"_s, u"takmil5"_s,
                                    u"takmil6"_s, u"takmil9"_s, u"takmil10"_s, u"takmil20"_s, u"takmil22"_s};
        QStringList present;
        // The caption columns may be missing from a database, so only those found are selected;
        // naming an absent one would make the whole query fail. When none is found no query is
        // made, as its column list would be empty.
        for (const QString& c : takmil)
            if (s.conn->column_exists(u"sale_setup"_s, c)) present << c;
        if (!present.isEmpty()) {
            const db::row_set r = s.conn->query(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(
                                                    s.conn->sql().quote_list(present), s.conn->sql().quote(u"sale_setup"_s),
                                                    s.conn->sql().quote(u"company"_s)),
                                                {s.company});
            const QHash<QString, QString> labels = {
                {u"takmil1"_s, u"mtakmil1"_s},          {u"takmil2"_s, u"mtakmil2"_s},
                {u"takmil3"_s, u"mtakmil3"_s},          {u"takmil4"_s, u"mtakmil4"_s},
                {u"takmil5"_s, u"mtakmil5"_s},          {u"takmil6"_s, u"mtakmil6"_s},
                {u"takmil9"_s, u"person_list_sale_caption"_s}, {u"takmil10"_s, u"person_sale_list2_caption"_s},
                {u"takmil20"_s, u"person_sale_list3_caption"_s}, {u"takmil22"_s, u"person_sale_list4_caption"_s}};
            // Result columns follow the order of `present`, not of `takmil`: when takmil2 is
            // absent, position 1 is takmil3 in both. Without a row for the company the loop does
            // not start, and a blank text leaves the built-in caption standing.
            for (int i = 0; r.record_count() > 0 && i < present.size(); ++i) {
                const QString text = r.value_at(0, i).toString().trimmed();
                if (text.isEmpty()) continue;
                if (auto* l = findChild<QLabel*>(labels.value(present[i]))) l->setText(text);
                // The driver's caption appears twice, at the filter on page 2 and at the box under
                // the line grid, so both are changed.
                if (present[i] == u"takmil3"_s) boxes_.value(u"driver"_s)->setText(text);
            }
        }
    }
    // Needs date_report_, which was read at the top of this method.
    set_default_period();
    lines_.value(u"mpart1"_s)->setText(u"%"_s);
    agents_ = agents(*s.conn, s.company, report_side::sale);
    for (const QString& name :
         {u"person_list_sale"_s, u"person_sale_list2"_s, u"person_sale_list3"_s, u"person_sale_list4"_s,
          u"person_list_sale1"_s})
        pickers_.value(name)->set_rows(agents_);
    // Adding items to an empty combo box makes the first one current, which would act as a filter.
    // The index and the text are therefore both reset after filling.
    auto fill = [&](const QString& name, const QStringList& items) {
        QComboBox* c = texts_.value(name);
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    };
    fill(u"mtabag"_s, coded_list(*s.conn, s.company, 15));
    fill(u"mgroup"_s, coded_list(*s.conn, s.company, 16));
    fill(u"mtasviyeh1"_s, coded_list(*s.conn, s.company, 110));
    fill(u"MIN_OUT"_s, issue_natures(*s.conn, s.company, u"فروش"_s));
    QComboBox* adds = texts_.value(u"add_menus_list"_s);
    // The blank first entry means no filter. The entries after it carry the serial as their data,
    // which filters() reads instead of the name.
    adds->addItem(QString());
    const db::row_set kinds = addition_kinds(*s.conn, s.company);
    for (int i = 0; i < kinds.record_count(); ++i)
        adds->addItem(kinds.value_at(i, u"name"_s).toString().trimmed(), kinds.value_at(i, u"serial"_s));
    fill(u"gharar_list1"_s, contract_numbers(*s.conn, s.company));
    fill(u"mcode_arzesh"_s, tax_codes(*s.conn, s.company));
    // The tick fires the box's toggled handler, which shows the stock_name column. It works only
    // because the box was off until now and its handler was connected in build_results.
    boxes_.value(u"stock"_s)->setChecked(true);
}

// Reads the first and last dates again on every call, so clearing the filters follows documents
// entered since the screen opened, while date_report_ stays as load() read it.
void sale_book_screen::set_default_period() {
    session_state& s = session();
    const report_period p =
        default_period(first_and_last_dates(*s.conn, s.company, report_side::sale), date_report_);
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
}

// Gives the code of the picked row, or an empty text when the picker is blank. The blank test
// comes first, because a picker with nothing chosen is no filter, not an error. A text that
// matches no row is refused under the picker's name instead of being dropped, which would list
// more than was asked for.
QString sale_book_screen::code_of(const QString& name) const {
    widgets::lookup_combo* p = pickers_.value(name);
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    if (p->position() < 0) throw refusal(invalid_text, name);
    return p->value().toString().trimmed();
}

// Copies the controls into plain values and converts nothing: numbers stay texts as typed, and
// sale_book_condition judges them later. It can still throw, since each code_of call refuses a
// text outside its list.
sale_book_filters sale_book_screen::filters() const {
    sale_book_filters f;
    auto t = [&](const QString& n) { return lines_.value(n)->text(); };
    auto x = [&](const QString& n) { return texts_.value(n)->currentText().trimmed(); };
    auto b = [&](const QString& n) { return boxes_.value(n)->isChecked(); };
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    f.serial_from = t(u"mserial1"_s);
    f.serial_to = t(u"mserial2"_s);
    f.factor_from = t(u"mfactor1"_s);
    f.factor_to = t(u"mfactor2"_s);
    f.quantity_from = t(u"mquantity1"_s);
    f.quantity_to = t(u"mquantity2"_s);
    f.fee_from = t(u"mfee1"_s);
    f.fee_to = t(u"mfee2"_s);
    f.amount_from = t(u"mamount1"_s);
    f.amount_to = t(u"mamount2"_s);
    f.part_pattern = t(u"mpart1"_s);
    f.part = code_of(u"part_list"_s);
    f.person = code_of(u"person_list"_s);
    f.agent = code_of(u"person_list_sale"_s);
    f.agent2 = code_of(u"person_sale_list2"_s);
    f.agent3 = code_of(u"person_sale_list3"_s);
    f.agent4 = code_of(u"person_sale_list4"_s);
    f.credit_person = code_of(u"person_list1"_s);
    f.credit_agent = code_of(u"person_list_sale1"_s);
    f.stock = code_of(u"stock_list"_s);
    f.center = code_of(u"center_list1"_s);
    f.line_center = code_of(u"center_list2"_s);
    f.projeh = code_of(u"projeh_list"_s);
    f.tabag = x(u"mtabag"_s);
    f.group = x(u"mgroup"_s);
    QComboBox* adds = texts_.value(u"add_menus_list"_s);
    // The text decides whether there is a filter and the entry's data gives the serial, so
    // add_menu stays empty for the blank entry.
    if (!adds->currentText().trimmed().isEmpty()) f.add_menu = adds->currentData().toString();
    f.in_out = x(u"MIN_OUT"_s);
    // Passed without trimming, unlike the other lists, which go through `x`.
    f.tasviyeh = texts_.value(u"mtasviyeh1"_s)->currentText();
    f.gharar = x(u"gharar_list1"_s);
    f.ins = x(u"Mins"_s);
    f.code_arzesh = x(u"mcode_arzesh"_s);
    f.description = t(u"mdescription1"_s);
    f.attach = t(u"mattach1"_s);
    f.name_driver = t(u"mname_driver1"_s);
    f.num_barnameh = t(u"mnum_barnameh1"_s);
    f.car_driver = t(u"mcar_driver1"_s);
    f.num_distribute = t(u"mnum_distribute1"_s);
    f.num_gomrok = t(u"mnum_gomrok1"_s);
    f.date_pool_from = pool1_->date_text();
    f.date_pool_to = pool2_->date_text();
    f.date_distribute_from = dist1_->date_text();
    f.date_distribute_to = dist2_->date_text();
    const auto* factors = findChild<widgets::data_grid*>(u"SSDBGrid2"_s);
    // Rows are passed on in grid order, blank ones included.
    for (int i = 0; i < factors->row_count(); ++i) f.factors << factors->text(i, u"factor"_s);
    f.batel = b(u"mbatel"_s);
    f.un_batel = b(u"mun_batel"_s);
    f.no_slip = b(u"haval_ok"_s);
    f.no_voucher = b(u"sanad_ok"_s);
    f.tayid = b(u"mtayid"_s);
    f.un_tayid = b(u"muntayid"_s);
    f.rasmi = b(u"rasmi"_s);
    f.not_rasmi = b(u"not_rasmi"_s);
    f.only_goods = b(u"ONLY_PART"_s);
    f.only_services = b(u"ONLY_KHADAMAT"_s);
    f.with_arzesh = b(u"with_arzesh"_s);
    f.without_arzesh = b(u"without_arzesh"_s);
    f.with_tax = b(u"with_tax"_s);
    f.without_tax = b(u"without_tax"_s);
    return f;
}

// Turns the panel into a job of two functions: one that queries using only copies and the given
// connection, and one that shows the result on this screen. A refusal thrown while the filters are
// read or checked leaves before a job is returned, so the result on show stays.
report_frame::calc_job sale_book_screen::prepare_calc() {
    const sale_book_filters f = filters();
    const int company = session().company;
    sale_book_condition(f, company);  // refuses bad input before anything runs
    // Owned by both functions, so the rows written by the first are still there when the second
    // runs.
    auto out = std::make_shared<sale_book_result>();
    return {[f, company, out](db::connection& c) { *out = run_sale_book(c, company, f); },
            [this, out] { show_result(out); }};
}

// Keeps the result and fills the grids and total labels from it. The reference is taken from
// result_, because `r` is empty after the move.
void sale_book_screen::show_result(std::shared_ptr<sale_book_result> r) {
    result_ = std::move(r);
    const sale_book_result& res = *result_;
    widgets::data_grid* lines = grid(1);
    // Repainting is held back while the rows are replaced and must be switched on again, or the
    // grid would stay frozen.
    lines->set_redraw(false);
    lines->bind(res.lines);
    lines->set_redraw(true);
    grid(4)->bind(res.lines);
    grid(3)->bind(res.items);
    // With no lines the totals are written directly, three as 0 and three blank, so no figure of
    // the previous calculation remains.
    if (res.lines.empty()) {
        for (const QString& l : {u"sum_quantity"_s, u"sum_fee"_s, u"sum_amount"_s}) total_label(l)->setText(u"0"_s);
        for (const QString& l : {u"sum_takhfif"_s, u"sum_mandeh"_s, u"sum_arzesh"_s}) total_label(l)->clear();
    } else {
        set_total(u"sum_quantity"_s, res.totals.quantity, quantity_format);
        // The average price is empty when the quantity total is 0, which can happen with lines
        // present: quantities 5 and -5 give no price, and the label shows 0.
        if (res.totals.fee.isEmpty())
            total_label(u"sum_fee"_s)->setText(u"0"_s);
        else
            set_total(u"sum_fee"_s, res.totals.fee, amount_format);
        set_total(u"sum_amount"_s, res.totals.amount, amount_format);
        set_total(u"sum_takhfif"_s, res.totals.takhfif, amount_format);
        // This label stands under sum_final_row, so it takes final_amount and not the total called
        // mandeh.
        set_total(u"sum_mandeh"_s, res.totals.final_amount, amount_format);
        set_total(u"sum_arzesh"_s, res.totals.arzesh, amount_format);
    }
    set_last_sale_book(res);
}

// Works by the names in the shared maps, so a renamed control must be renamed here as well. The
// main dates go back to the default period, while the settlement and distribution dates are
// emptied.
void sale_book_screen::clear_filters() {
    auto* factors = findChild<widgets::data_grid*>(u"SSDBGrid2"_s);
    factors->clear_rows();
    factors->add_row({QString()});
    for (const QString& b : {u"rasmi"_s, u"not_rasmi"_s, u"ONLY_PART"_s, u"ONLY_KHADAMAT"_s, u"mun_batel"_s,
                             u"mtayid"_s, u"sms_vijeh"_s, u"muntayid"_s, u"haval_ok"_s, u"sanad_ok"_s, u"mbatel"_s})
        boxes_.value(b)->setChecked(false);
    for (const QString& p : {u"person_sale_list2"_s, u"person_sale_list3"_s, u"person_sale_list4"_s,
                             u"person_list_sale1"_s, u"person_list1"_s, u"center_list2"_s, u"part_list"_s,
                             u"stock_list"_s, u"center_list1"_s, u"projeh_list"_s, u"person_list"_s,
                             u"person_list_sale"_s}) {
        widgets::lookup_combo* c = pickers_.value(p);
        // Both steps are needed for code_of to see no filter: it goes by the text first, and a
        // text left behind with no row chosen would be refused at the next calculation.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    for (const QString& t : {u"mtasviyeh1"_s, u"MIN_OUT"_s, u"add_menus_list"_s, u"mtabag"_s, u"mgroup"_s}) {
        texts_.value(t)->setCurrentIndex(-1);
        texts_.value(t)->setEditText(QString());
    }
    // This also empties mpart1, so its "%" is put back afterwards. std::as_const keeps the loop
    // from detaching the shared container.
    for (QLineEdit* e : std::as_const(lines_)) e->clear();
    lines_.value(u"mpart1"_s)->setText(u"%"_s);
    for (widgets::jalali_date_edit* d : {pool1_, pool2_, dist1_, dist2_}) d->clear_date();
    set_default_period();
    widgets::data_grid* lines = grid(1);
    lines->bind(db::row_set());
    const QString folder = session().layout_report_folder;
    // Without a layout folder, or a saved file for grid 1 in it, the columns stay as they are.
    if (!folder.isEmpty()) {
        const QString file = layout_file(folder, objectName(), 1);
        if (QFile::exists(file)) lines->load_layout(file);
    }
    // Unticking a ticked box hides its column through the toggled handler. Doing it after the
    // layout is loaded applies the hiding on top of the layout; a box already off emits nothing
    // and leaves its column as the layout set it.
    for (const QString& b : {u"code_person"_s, u"person_sale"_s, u"carton"_s, u"station"_s, u"stock"_s})
        boxes_.value(b)->setChecked(false);
    for (const QString& l : {u"sum_quantity"_s, u"sum_fee"_s, u"sum_amount"_s}) total_label(l)->setText(u"0"_s);
}

}  // namespace reports
