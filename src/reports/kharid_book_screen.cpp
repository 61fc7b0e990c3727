/*
 * Puts together the screen of the purchase book from two parts: a static description of its
 * buttons, grids, ticks and totals, and a filter panel laid out by hand. The base class receives
 * the description together with the condition and query functions. filters() turns the panel into
 * a kharid_book_filters value, and show_result() puts the resulting kharid_book_result on the
 * grids and total labels. The parts are tied together by object names, so a name in the
 * description, in build_filters(), in filters() and in clear_filters() must be spelled the same.
 * The panel has to exist before load() fills its lists.
 */
#include "reports/kharid_book_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
#include "reports/book_input.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"

using namespace Qt::StringLiterals;

namespace reports {

// Static because the constructor calls it while initialising the base, when no screen object can
// be used yet. It therefore reads nothing from the session or from widgets.
book_description kharid_book_screen::description() {
    const QString a = book_amount_format(), q = book_quantity_format();
    book_description d;
    d.name = u"kharid_book"_s;
    d.title = u"دفتر خريد & خريد "_s;
    d.side = report_side::kharid;
    d.open_caption = u"فاكتور خريد"_s;
    // Voucher and stock receipt share the key MENU_KHARID_SODOR_SANAD and differ in the refusal
    // text. The stock slip has an empty key and an empty text.
    d.buttons = {{u"m_hasab"_s,
                  u"صدور سند حسابداري"_s,
                  {u"MENU_KHARID_SODOR_SANAD"_s, u" امکان صدور سند مالي وجود ندارد "_s, false, true,
                   u"kharid_sanad_generate"_s, u"صدور سند حسابداري"_s}},
                 {u"m_resead"_s,
                  u"صدور رسيد انبار"_s,
                  {u"MENU_KHARID_SODOR_SANAD"_s, u" امکان صدور رسيد انبار وجود ندارد "_s, true, true,
                   u"kharid_sodor_resead"_s, u"صدور رسيد انبار"_s}},
                 // The stock-slip hand-over checks only the stocktaking.
                 {u"m_haval"_s,
                  u"صدور حواله انبار"_s,
                  {QString(), QString(), true, false, u"kharid_sodor_haval"_s, u"صدور حواله انبار"_s}}};
    // Each entry of totals pairs a grid column with the label that shows its sum. Those label
    // names come back in d.totals below and in show_result(), so a renamed label must change in
    // all three places.
    d.grids = {
        {.number = 1,
         .tab = u" ليست اطلاعات"_s,
         .columns = {report_column(u"amount"_s, u"مبلغ"_s, 100, a),
                     report_column(u"fee"_s, u"في"_s, 90, q),
                     report_column(u"quantity"_s, u"تعداد"_s, 80, q),
                     report_column(u"takhfif"_s, u"تخفيف"_s, 80, a),
                     report_column(u"carton"_s, u"کارتن"_s, 50, {}, false),
                     report_column(u"person_sale_name"_s, u"نماينده فروش"_s, 110, {}, false),
                     report_column(u"person_name"_s, u"نام فروشنده"_s, 160),
                     report_column(u"person"_s, u"کد فروشنده"_s, 70, {}, false),
                     report_column(u"stock_name"_s, u"انبار"_s, 100, {}, false),
                     report_column(u"part_name"_s, u"نام كالا"_s, 160),
                     report_column(u"part"_s, u"كد كالا"_s, 80),
                     report_column(u"date"_s, u"تاريخ"_s, 80),
                     report_column(u"factor"_s, u"فاكتور"_s, 70),
                     report_column(u"serial"_s, u"سريال"_s, 60),
                     report_column(u"center_center"_s, u"مرکز"_s, 50),
                     report_column(u"projeh"_s, u"پروژه"_s, 50),
                     report_column(u"gharar"_s, u"قرارداد"_s, 70),
                     report_column(u"sanad_stock"_s, u"رسيد انبار"_s, 60),
                     report_column(u"hasab"_s, u"سند حسابداري"_s, 60),
                     report_column(u"expire_date"_s, u"تاريخ اعتبار"_s, 80),
                     report_column(u"tolid_date"_s, u"تاريخ توليد"_s, 80),
                     report_column(u"lot_number"_s, u"سريال ساخت"_s, 80),
                     report_column(u"dish"_s, u"مشخصه 1"_s, 80),
                     report_column(u"dish_serial"_s, u"مشخصه 3"_s, 80),
                     report_column(u"request_number"_s, u"درخواست خريد"_s, 70),
                     report_column(u"radif"_s, u"رديف"_s, 40)},
         .totals = {{u"amount"_s, u"sum_amount"_s},
                    {u"fee"_s, u"sum_fee"_s},
                    {u"quantity"_s, u"sum_quantity"_s},
                    {u"takhfif"_s, u"sum_takhfif"_s}}},
        book_item_grid({report_column(u"sum_arzesh"_s, u"ارزش افزوده"_s, 90, a),
                        report_column(u"sum_takhfif"_s, u"تخفيف"_s, 90, a)})};
    // The print boxes under the line grid: each also shows or hides its column.
    d.column_boxes = {{u"stock"_s, u"انبار"_s, u"stock_name"_s, 100},
                      {u"carton"_s, u"كارتن"_s, u"carton"_s, 40},
                      {u"person_sale"_s, u"نماينده"_s, u"person_sale_name"_s, 100},
                      {u"code_person"_s, u"كد فروشنده"_s, u"person"_s, 67}};
    // These names are the keys under which the boxes are looked up later: filters() asks for NASAB
    // by name, and clear_filters() unticks by name.
    d.ticks = {{u"mbatel"_s, u" باطل شده"_s},
               {u"mun_batel"_s, u" باطل نشده"_s},
               {u"haval_ok"_s, u"رسيد انبار صادر نشده"_s},
               {u"sanad_ok"_s, u"سند مالي صادر نشده"_s},
               {u"rasmi"_s, u"فاکتور رسمي"_s},
               {u"not_rasmi"_s, u"فاکتور غير رسمي"_s},
               {u"with_arzesh"_s, u"فقط با ارزش افزوده"_s},
               {u"without_arzesh"_s, u"فقط بدون ارزش افزوده"_s},
               {u"with_tax"_s, u"با شماره مالياتي"_s},
               {u"without_tax"_s, u"بدون شماره مالياتي"_s},
               {u"NASAB"_s, u"فاکتورهاي حد نصاب"_s}};
    // Ticks that contradict each other are paired by name here; both names of a pair must also
    // appear in d.ticks.
    d.exclusive = {
        {u"mbatel"_s, u"mun_batel"_s}, {u"rasmi"_s, u"not_rasmi"_s}, {u"with_arzesh"_s, u"without_arzesh"_s}};
    d.free_list = report_edit_column(u"serial"_s, u"سريال"_s, 100, u"#####"_s);
    // The captions the company gives to the six shipping fields.
    d.setup_table = u"kharid_setup"_s;
    // Links a field of kharid_setup to the label it captions. For i = 5, takmil5 goes to the label
    // mtakmil5, which build_filters() puts beside the distribution date. The loop runs to 6
    // because six labels there carry such names.
    for (int i = 1; i <= 6; ++i) d.setup_captions.push_back({u"takmil%1"_s.arg(i), {u"mtakmil%1"_s.arg(i)}});
    d.totals = {{u"sum_quantity"_s, q, u"0"_s},
                {u"sum_fee"_s, a, u"0"_s, u"0"_s},
                {u"sum_amount"_s, a, u"0"_s},
                {u"sum_takhfif"_s, a, u"0"_s}};
    // Must be the object name of the item code box that build_filters() creates.
    d.part_box = u"mpart1"_s;
    return d;
}

// The panel is built first because build() is given load() as a callback, and load() looks up
// widgets the panel creates. The condition lambda passes nothing back, so whatever
// kharid_book_condition() returns is dropped at this point.
kharid_book_screen::kharid_book_screen(session_state& s, QWidget* parent)
    : typed_book(
          s, description(), [](const kharid_book_filters& f, int company) { kharid_book_condition(f, company); },
          run_kharid_book, parent) {
    build_filters();
    build([this] { load(); });
}

// The period and the two text ranges go straight into the frame's filter grid. The remaining
// fields go into a nested grid: columns 0 to 3 hold two caption and field pairs, and column 4
// holds the free list.
void kharid_book_screen::build_filters() {
    add_period();
    auto [s1, s2] = add_text_range(0, 2, u"از سريال"_s, u"mserial1"_s, u"mserial2"_s);
    // The range boxes are entered in lines_ by hand because clear_filters() finds them there by
    // name. Without the entry, value() would give a null pointer, which is dereferenced at once.
    lines_.insert(u"mserial1"_s, s1);
    lines_.insert(u"mserial2"_s, s2);
    auto [f1, f2] = add_text_range(0, 4, u"از فاکتور"_s, u"mfactor1"_s, u"mfactor2"_s);
    lines_.insert(u"mfactor1"_s, f1);
    lines_.insert(u"mfactor2"_s, f2);

    QWidget* page = filter_page();
    auto* g = new QGridLayout;
    // rowCount() puts the nested grid below what has been added so far, so this must follow the
    // period and the ranges. A column span of -1 stretches it to the right edge.
    filter_grid()->addLayout(g, filter_grid()->rowCount(), 0, 1, -1);
    int row = 0;
    // row is captured by reference, so a call lands on whatever row the last ++row reached.
    // Without a label name the caption is named after its widget, for example mpart1_caption for
    // mpart1; the widget needs its object name before the call for that.
    auto field = [&](int column, const QString& caption, QWidget* w, const QString& label_name = {}) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(label_name.isEmpty() ? w->objectName() + u"_caption"_s : label_name);
        g->addWidget(l, row, column);
        g->addWidget(w, row, column + 1);
    };
    // Both boxes share one holder so that a from-to range takes a single grid cell. The zero
    // margins keep it in line with the single fields.
    auto pair = [&](int column, const QString& caption, const QString& a, const QString& b) {
        auto* holder = new QWidget(page);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(line(holder, a));
        h->addWidget(line(holder, b));
        auto* l = new QLabel(caption, page);
        g->addWidget(l, row, column);
        g->addWidget(holder, row, column + 1);
    };
    // Date boxes are not put in lines_. The members pool1_, pool2_ and dist1_ keep them, and
    // filters() and clear_filters() reach them through those.
    auto date_box = [&](const QString& name) {
        auto* d = new widgets::jalali_date_edit(page);
        d->setObjectName(name);
        check_date_on_leave(d, this);
        return d;
    };
    // The right column: numbers, item, seller, agent, warehouse, class and group, natures.
    pair(0, u"از تعداد"_s, u"mquantity1"_s, u"mquantity2"_s);
    field(2, u"كد كالا"_s, line(page, u"mpart1"_s));
    ++row;
    pair(0, u"از في"_s, u"mfee1"_s, u"mfee2"_s);
    field(2, u"نام كالا"_s, picker(page, u"part_list"_s, u"list_part"_s));
    ++row;
    pair(0, u"از مبلغ"_s, u"mamount1"_s, u"mamount2"_s);
    field(2, u"فروشنده"_s, picker(page, u"person_list"_s, u"list_file_person"_s));
    ++row;
    field(0, u"نماينده"_s, agent_picker(page, u"person_list_sale"_s));
    field(2, u"انبار كالا"_s, picker(page, u"stock_list"_s, u"list_stock"_s));
    ++row;
    field(0, u"طبقه كالا"_s, text_list(page, u"mtabag"_s));
    field(2, u"گروه كالا"_s, text_list(page, u"mgroup"_s));
    ++row;
    field(0, u"مركز"_s, picker(page, u"center_list"_s, u"list_center"_s));
    field(2, u"پروژه"_s, picker(page, u"projeh_list"_s, u"list_projeh"_s));
    ++row;
    field(0, u"ماهيت"_s, text_list(page, u"MIN_OUT"_s));
    field(2, u"عوارض"_s, text_list(page, u"add_menus_list"_s, false));
    ++row;
    field(0, u"سند مالي"_s, line(page, u"mhasab"_s));
    field(2, u"رسيد انبار"_s, line(page, u"msanad_stock"_s));
    ++row;
    field(0, u"توضيحات"_s, line(page, u"mdescription"_s));
    field(2, u"ملاحظات"_s, line(page, u"mattach"_s));
    ++row;
    pool1_ = date_box(u"mdate_pool1"_s);
    pool2_ = date_box(u"mdate_pool2"_s);
    {
        auto* holder = new QWidget(page);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(pool1_);
        h->addWidget(pool2_);
        field(0, u"تاريخ تسويه"_s, holder);
    }
    dist1_ = date_box(u"mdate_distribute1"_s);
    // The label name mtakmil5 ties this caption to the company's own captions from description().
    // The six mtakmil labels do not follow the order of the fields, so moving a field must take
    // its label name along.
    field(2, u"تاريخ پخش"_s, dist1_, u"mtakmil5"_s);
    ++row;
    field(0, u"شماره بارنامه"_s, line(page, u"mnum_barnameh1"_s), u"mtakmil1"_s);
    field(2, u"شماره پخش "_s, line(page, u"mnum_distribute1"_s), u"mtakmil2"_s);
    ++row;
    field(0, u"نام راننده"_s, line(page, u"mname_driver1"_s), u"mtakmil3"_s);
    field(2, u"شماره گمركي"_s, line(page, u"mnum_gomrok1"_s), u"mtakmil4"_s);
    ++row;
    field(0, u"ش خودرو"_s, line(page, u"mcar_driver1"_s), u"mtakmil6"_s);
    ++row;
    // The free list of document serials beside the fields.
    g->addWidget(free_list(page), 0, 4, row, 1);
    // row is 13 by now: the fields fill rows 0 to 12, the free list spans those 13 rows, and the
    // ticks go into row 13 below them. A new field row before this point moves both without
    // further change.
    g->addLayout(ticks(page), row, 0, 1, 5);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
}

// Needs the entries it looks up in pickers_ and boxes_ to exist already, since a missing name
// would give a null pointer.
void kharid_book_screen::load() {
    session_state& s = session();
    pickers_.value(u"person_list_sale"_s)->set_rows(agents(*s.conn, s.company, report_side::kharid));
    fill_item_lists();
    fill(u"MIN_OUT"_s, issue_natures(*s.conn, s.company, u"خريد"_s, 1));
    // Sets the starting state of three print boxes: the warehouse is shown, the carton and the
    // seller code are not. As these boxes also drive their columns, this decides which columns the
    // user sees first.
    boxes_.value(u"code_person"_s)->setChecked(false);
    boxes_.value(u"carton"_s)->setChecked(false);
    boxes_.value(u"stock"_s)->setChecked(true);
}

// Builds a fresh value on every call and changes no widget. The read_ helpers fill their share of
// the fields through the reference, and the rest is read here by object name. A new filter box has
// to be read here and also reset in clear_filters().
kharid_book_filters kharid_book_screen::filters() const {
    kharid_book_filters f;
    auto t = [&](const QString& n) { return text(n); };
    auto x = [&](const QString& n) { return list_text(n); };
    read_ranges(f);
    f.agent = code_of(u"person_list_sale"_s);
    f.stock = code_of(u"stock_list"_s);
    f.center = code_of(u"center_list"_s);
    f.projeh = code_of(u"projeh_list"_s);
    read_item_lists(f);
    f.in_out = x(u"MIN_OUT"_s);
    f.description = t(u"mdescription"_s);
    f.attach = t(u"mattach"_s);
    read_shipping(f);
    f.hasab = t(u"mhasab"_s);
    f.sanad_stock = t(u"msanad_stock"_s);
    // The dates are passed on as the text of the boxes, without conversion here.
    f.date_pool_from = pool1_->date_text();
    f.date_pool_to = pool2_->date_text();
    f.date_distribute = dist1_->date_text();
    f.serials = free_numbers();
    read_marks(f);
    // This tick belongs to the purchase book's own filters and is read apart from the marks that
    // read_marks() takes.
    f.nasab = checked(u"NASAB"_s);
    return f;
}

// Lines, item summary and totals come from the same result, so they agree with one another. The
// result is handed to set_last_kharid_book() last, after it has been put on the screen.
void kharid_book_screen::show_result(const kharid_book_result& res) {
    bind_lines(res.lines);
    grid(3)->bind(res.items);
    // The first argument tells show_totals() that the book has no lines. The keys are the label
    // names from description().
    show_totals(res.lines.empty(), {{u"sum_quantity"_s, res.totals.quantity},
                                    {u"sum_fee"_s, res.totals.fee},
                                    {u"sum_amount"_s, res.totals.amount},
                                    {u"sum_takhfif"_s, res.totals.takhfif}});
    set_last_kharid_book(res);
}

// Resets the panel name by name, so a box that is not listed keeps its value. The period returns
// to its default instead of becoming empty.
void kharid_book_screen::clear_filters() {
    clear_free_list();
    // The print boxes are unticked along with the filter ticks. The warehouse box ends up off
    // here, although load() starts with it on.
    for (const QString& b : {u"rasmi"_s, u"not_rasmi"_s, u"mun_batel"_s, u"NASAB"_s, u"mbatel"_s, u"haval_ok"_s,
                             u"sanad_ok"_s, u"code_person"_s, u"person_sale"_s, u"carton"_s, u"stock"_s})
        boxes_.value(b)->setChecked(false);
    for (const QString& name : {u"mpart1"_s,         u"msanad_stock"_s,     u"mhasab"_s,
                                u"mdescription"_s,   u"mattach"_s,          u"mfactor1"_s,
                                u"mfactor2"_s,       u"mserial1"_s,         u"mserial2"_s,
                                u"mquantity1"_s,     u"mquantity2"_s,       u"mfee1"_s,
                                u"mfee2"_s,          u"mamount1"_s,         u"mamount2"_s,
                                u"mnum_barnameh1"_s, u"mnum_distribute1"_s, u"mname_driver1"_s,
                                u"mnum_gomrok1"_s,   u"mcar_driver1"_s})
        lines_.value(name)->clear();
    // The item code restarts as "%" and not as empty text. This must come after the loop, which
    // clears the same box.
    lines_.value(u"mpart1"_s)->setText(u"%"_s);
    for (widgets::jalali_date_edit* d : {pool1_, pool2_, dist1_}) d->clear_date();
    set_default_period();
    clear_lines();
    // The first list names the pickers, the second the text lists; a name must stand in the list
    // that matches its kind of widget.
    clear_choices({u"part_list"_s, u"stock_list"_s, u"center_list"_s, u"projeh_list"_s, u"person_list"_s,
                   u"person_list_sale"_s},
                  {u"MIN_OUT"_s, u"add_menus_list"_s, u"mtabag"_s, u"mgroup"_s});
    for (const QString& l : {u"sum_quantity"_s, u"sum_fee"_s, u"sum_amount"_s}) total_label(l)->setText(u"0"_s);
}

}  // namespace reports
