#include "reports/kharid_book_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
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

namespace {

const QString amount_format = u"###,###"_s;
const QString quantity_format = u"###,##0.0#"_s;

}  // namespace

kharid_book_screen::kharid_book_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"kharid_book"_s, u"دفتر خريد & خريد "_s, parent) {
    build_filters();
    build_results();
    add_open_button(u"فاكتور خريد"_s);
    add_hand_over_button(u"m_hasab"_s, u"صدور سند حسابداري"_s,
                         {u"MENU_KHARID_SODOR_SANAD"_s, u" امکان صدور سند مالي وجود ندارد "_s, false, true,
                          u"kharid_sanad_generate"_s, u"صدور سند حسابداري"_s});
    add_hand_over_button(u"m_resead"_s, u"صدور رسيد انبار"_s,
                         {u"MENU_KHARID_SODOR_SANAD"_s, u" امکان صدور رسيد انبار وجود ندارد "_s, true, true,
                          u"kharid_sodor_resead"_s, u"صدور رسيد انبار"_s});
    // The stock-slip hand-over checks only the stocktaking.
    add_hand_over_button(u"m_haval"_s, u"صدور حواله انبار"_s,
                         {QString(), QString(), true, false, u"kharid_sodor_haval"_s, u"صدور حواله انبار"_s});
    guarded(this, u"load"_s, [this] {
        load_layouts();
        load();
    });
}

QLineEdit* kharid_book_screen::line(QWidget* page, const QString& name) {
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    lines_.insert(name, e);
    return e;
}

QCheckBox* kharid_book_screen::box(QWidget* page, const QString& name, const QString& caption) {
    auto* b = new QCheckBox(caption, page);
    b->setObjectName(name);
    boxes_.insert(name, b);
    return b;
}

widgets::lookup_combo* kharid_book_screen::picker(QWidget* page, const QString& name, const QString& kind) {
    auto* p = new widgets::lookup_combo(page);
    p->setObjectName(name);
    pickers_.insert(name, p);
    if (!kind.isEmpty()) guarded(this, u"load"_s, [&] { bind_lookup(p, lists_, session(), kind); names_on_f9(p, kind); });
    require_in_list(p, this, {}, invalid_number_text());
    return p;
}

void kharid_book_screen::exclusive(const QString& a, const QString& b) {
    QCheckBox* x = boxes_.value(a);
    QCheckBox* y = boxes_.value(b);
    connect(x, &QCheckBox::toggled, this, [y](bool on) {
        if (on) y->setChecked(false);
    });
    connect(y, &QCheckBox::toggled, this, [x](bool on) {
        if (on) x->setChecked(false);
    });
}

void kharid_book_screen::build_filters() {
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    check_date_on_leave(d1, this);
    check_date_on_leave(d2, this);
    auto [s1, s2] = add_text_range(0, 2, u"از سريال"_s, u"mserial1"_s, u"mserial2"_s);
    lines_.insert(u"mserial1"_s, s1);
    lines_.insert(u"mserial2"_s, s2);
    auto [f1, f2] = add_text_range(0, 4, u"از فاکتور"_s, u"mfactor1"_s, u"mfactor2"_s);
    lines_.insert(u"mfactor1"_s, f1);
    lines_.insert(u"mfactor2"_s, f2);

    QWidget* page = filter_page();
    auto* g = new QGridLayout;
    filter_grid()->addLayout(g, filter_grid()->rowCount(), 0, 1, -1);
    int row = 0;
    auto field = [&](int column, const QString& caption, QWidget* w, const QString& label_name = {}) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(label_name.isEmpty() ? w->objectName() + u"_caption"_s : label_name);
        g->addWidget(l, row, column);
        g->addWidget(w, row, column + 1);
    };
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
    auto text_list = [&](const QString& name, bool editable = true) {
        auto* c = new QComboBox(page);
        c->setObjectName(name);
        c->setEditable(editable);
        texts_.insert(name, c);
        return c;
    };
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
    field(0, u"نماينده"_s, picker(page, u"person_list_sale"_s, QString()));
    field(2, u"انبار كالا"_s, picker(page, u"stock_list"_s, u"list_stock"_s));
    ++row;
    field(0, u"طبقه كالا"_s, text_list(u"mtabag"_s));
    field(2, u"گروه كالا"_s, text_list(u"mgroup"_s));
    ++row;
    field(0, u"مركز"_s, picker(page, u"center_list"_s, u"list_center"_s));
    field(2, u"پروژه"_s, picker(page, u"projeh_list"_s, u"list_projeh"_s));
    ++row;
    field(0, u"ماهيت"_s, text_list(u"MIN_OUT"_s));
    field(2, u"عوارض"_s, text_list(u"add_menus_list"_s, false));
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
    auto* holder = new QWidget(page);
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(u"ليست اسناد"_s, holder));
    auto* serials = new widgets::data_grid(holder);
    serials->setObjectName(u"SSDBGrid2"_s);
    widgets::grid_column serial = report_column(u"serial"_s, u"سريال"_s, 100, u"#####"_s);
    serial.locked = false;
    serials->set_columns({serial});
    serials->set_allow_add_new(true);
    serials->set_allow_delete(true);
    serials->add_row({QString()});
    v->addWidget(serials);
    g->addWidget(holder, 0, 4, row, 1);
    auto* checks = new QGridLayout;
    const std::pair<QString, QString> ticks[] = {{u"mbatel"_s, u" باطل شده"_s},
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
    int i = 0;
    for (const auto& [name, caption] : ticks) {
        checks->addWidget(box(page, name, caption), i / 4, i % 4);
        ++i;
    }
    g->addLayout(checks, row, 0, 1, 5);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    exclusive(u"mbatel"_s, u"mun_batel"_s);
    exclusive(u"rasmi"_s, u"not_rasmi"_s);
    exclusive(u"with_arzesh"_s, u"without_arzesh"_s);
}

void kharid_book_screen::build_results() {
    const QString a = amount_format, q = quantity_format;
    widgets::data_grid* lines = add_grid(1, u" ليست اطلاعات"_s,
                                         {report_column(u"amount"_s, u"مبلغ"_s, 100, a),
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
                                          report_column(u"radif"_s, u"رديف"_s, 40)});
    add_total(lines, u"amount"_s, u"sum_amount"_s);
    add_total(lines, u"fee"_s, u"sum_fee"_s);
    add_total(lines, u"quantity"_s, u"sum_quantity"_s);
    add_total(lines, u"takhfif"_s, u"sum_takhfif"_s);
    // The print boxes under the line grid: each also shows or hides its column.
    auto* strip = new QWidget(lines->parentWidget());
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    const std::tuple<QString, QString, QString, int> column_boxes[] = {
        {u"stock"_s, u"انبار"_s, u"stock_name"_s, 100},
        {u"carton"_s, u"كارتن"_s, u"carton"_s, 40},
        {u"person_sale"_s, u"نماينده"_s, u"person_sale_name"_s, 100},
        {u"code_person"_s, u"كد فروشنده"_s, u"person"_s, 67}};
    for (const auto& [name, caption, column, width] : column_boxes) {
        QCheckBox* b = box(strip, name, caption);
        h->addWidget(b);
        const QString c = column;
        const int w = width;
        connect(b, &QCheckBox::toggled, this, [this, c, w](bool on) {
            widgets::data_grid* g = grid(1);
            g->set_column_visible(c, on);
            if (on) g->set_column_width(c, w);
            place_totals(g);
        });
    }
    // The print comment, kept between prints.
    auto* comment = new QLineEdit(strip);
    comment->setObjectName(u"comment"_s);
    comment->setVisible(false);
    h->addStretch();
    qobject_cast<QVBoxLayout*>(lines->parentWidget()->layout())->addWidget(strip);

    add_grid(3, u"ريز کالا "_s,
             {report_column(u"amount"_s, u"مبلغ"_s, 110, a), report_column(u"fee"_s, u"في"_s, 90, a),
              report_column(u"quantity"_s, u"تعداد"_s, 90, q), report_column(u"sum_arzesh"_s, u"ارزش افزوده"_s, 90, a),
              report_column(u"sum_takhfif"_s, u"تخفيف"_s, 90, a), report_column(u"part_name"_s, u"نام كالا"_s, 200),
              report_column(u"part"_s, u"كد كالا"_s, 90)});
}

void kharid_book_screen::load() {
    session_state& s = session();
    date_report_ = read_date_report(*s.conn, s.company, report_side::kharid);
    if (s.conn->table_exists(u"kharid_setup"_s)) {
        // The captions the company gives to the six shipping fields.
        QStringList present;
        for (int i = 1; i <= 6; ++i)
            if (s.conn->column_exists(u"kharid_setup"_s, u"takmil%1"_s.arg(i))) present << u"takmil%1"_s.arg(i);
        if (!present.isEmpty()) {
            const db::row_set r =
                s.conn->query(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(s.conn->sql().quote_list(present),
                                                                      s.conn->sql().quote(u"kharid_setup"_s),
                                                                      s.conn->sql().quote(u"company"_s)),
                              {s.company});
            for (int i = 0; r.record_count() > 0 && i < present.size(); ++i) {
                const QString text = r.value_at(0, i).toString().trimmed();
                if (text.isEmpty()) continue;
                if (auto* l = findChild<QLabel*>(u"m"_s + present[i])) l->setText(text);
            }
        }
    }
    set_default_period();
    lines_.value(u"mpart1"_s)->setText(u"%"_s);
    widgets::lookup_combo* agent = pickers_.value(u"person_list_sale"_s);
    agent->set_columns({report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"no_person"_s, QString(), 40),
                        report_column(u"name"_s, u"نام"_s, 200)});
    agent->set_display_column(u"name"_s);
    agent->set_value_column(u"serial"_s);
    agent->set_rows(agents(*s.conn, s.company, report_side::kharid));
    auto fill = [&](const QString& name, const QStringList& items) {
        QComboBox* c = texts_.value(name);
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    };
    fill(u"mtabag"_s, coded_list(*s.conn, s.company, 15));
    fill(u"mgroup"_s, coded_list(*s.conn, s.company, 16));
    fill(u"MIN_OUT"_s, issue_natures(*s.conn, s.company, u"خريد"_s, 1));
    QComboBox* adds = texts_.value(u"add_menus_list"_s);
    adds->addItem(QString());
    const db::row_set kinds = addition_kinds(*s.conn, s.company);
    for (int i = 0; i < kinds.record_count(); ++i)
        adds->addItem(kinds.value_at(i, u"name"_s).toString().trimmed(), kinds.value_at(i, u"serial"_s));
    boxes_.value(u"code_person"_s)->setChecked(false);
    boxes_.value(u"carton"_s)->setChecked(false);
    boxes_.value(u"stock"_s)->setChecked(true);
}

void kharid_book_screen::set_default_period() {
    session_state& s = session();
    const report_period p = default_period(first_and_last_dates(*s.conn, s.company, report_side::kharid), date_report_);
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
}

QString kharid_book_screen::code_of(const QString& name) const {
    widgets::lookup_combo* p = pickers_.value(name);
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    if (p->position() < 0) throw refusal(invalid_number_text(), name);
    return p->value().toString().trimmed();
}

kharid_book_filters kharid_book_screen::filters() const {
    kharid_book_filters f;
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
    f.stock = code_of(u"stock_list"_s);
    f.center = code_of(u"center_list"_s);
    f.projeh = code_of(u"projeh_list"_s);
    f.tabag = x(u"mtabag"_s);
    f.group = x(u"mgroup"_s);
    QComboBox* adds = texts_.value(u"add_menus_list"_s);
    if (!adds->currentText().trimmed().isEmpty()) f.add_menu = adds->currentData().toString();
    f.in_out = x(u"MIN_OUT"_s);
    f.description = t(u"mdescription"_s);
    f.attach = t(u"mattach"_s);
    f.name_driver = t(u"mname_driver1"_s);
    f.num_barnameh = t(u"mnum_barnameh1"_s);
    f.car_driver = t(u"mcar_driver1"_s);
    f.num_distribute = t(u"mnum_distribute1"_s);
    f.num_gomrok = t(u"mnum_gomrok1"_s);
    f.hasab = t(u"mhasab"_s);
    f.sanad_stock = t(u"msanad_stock"_s);
    f.date_pool_from = pool1_->date_text();
    f.date_pool_to = pool2_->date_text();
    f.date_distribute = dist1_->date_text();
    const auto* serials = findChild<widgets::data_grid*>(u"SSDBGrid2"_s);
    for (int i = 0; i < serials->row_count(); ++i) f.serials << serials->text(i, u"serial"_s);
    f.batel = b(u"mbatel"_s);
    f.un_batel = b(u"mun_batel"_s);
    f.no_slip = b(u"haval_ok"_s);
    f.no_voucher = b(u"sanad_ok"_s);
    f.nasab = b(u"NASAB"_s);
    f.rasmi = b(u"rasmi"_s);
    f.not_rasmi = b(u"not_rasmi"_s);
    f.with_arzesh = b(u"with_arzesh"_s);
    f.without_arzesh = b(u"without_arzesh"_s);
    f.with_tax = b(u"with_tax"_s);
    f.without_tax = b(u"without_tax"_s);
    return f;
}

report_frame::calc_job kharid_book_screen::prepare_calc() {
    const kharid_book_filters f = filters();
    const int company = session().company;
    kharid_book_condition(f, company);  // refuses bad input before anything runs
    auto out = std::make_shared<kharid_book_result>();
    return {[f, company, out](db::connection& c) { *out = run_kharid_book(c, company, f); },
            [this, out] { show_result(out); }};
}

void kharid_book_screen::show_result(std::shared_ptr<kharid_book_result> r) {
    result_ = std::move(r);
    const kharid_book_result& res = *result_;
    widgets::data_grid* lines = grid(1);
    lines->set_redraw(false);
    lines->bind(res.lines);
    lines->set_redraw(true);
    grid(3)->bind(res.items);
    if (res.lines.empty()) {
        for (const QString& l : {u"sum_quantity"_s, u"sum_fee"_s, u"sum_amount"_s, u"sum_takhfif"_s})
            total_label(l)->setText(u"0"_s);
    } else {
        set_total(u"sum_quantity"_s, res.totals.quantity, quantity_format);
        if (res.totals.fee == u"0"_s)
            total_label(u"sum_fee"_s)->setText(u"0"_s);
        else
            set_total(u"sum_fee"_s, res.totals.fee, amount_format);
        set_total(u"sum_amount"_s, res.totals.amount, amount_format);
        set_total(u"sum_takhfif"_s, res.totals.takhfif, amount_format);
    }
    set_last_kharid_book(res);
}

void kharid_book_screen::clear_filters() {
    auto* serials = findChild<widgets::data_grid*>(u"SSDBGrid2"_s);
    serials->clear_rows();
    serials->add_row({QString()});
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
    lines_.value(u"mpart1"_s)->setText(u"%"_s);
    for (widgets::jalali_date_edit* d : {pool1_, pool2_, dist1_}) d->clear_date();
    set_default_period();
    widgets::data_grid* lines = grid(1);
    lines->bind(db::row_set());
    const QString folder = session().layout_report_folder;
    if (!folder.isEmpty()) {
        const QString file = layout_file(folder, objectName(), 1);
        if (QFile::exists(file)) lines->load_layout(file);
    }
    for (const QString& p : {u"part_list"_s, u"stock_list"_s, u"center_list"_s, u"projeh_list"_s, u"person_list"_s,
                             u"person_list_sale"_s}) {
        widgets::lookup_combo* c = pickers_.value(p);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    for (const QString& t : {u"MIN_OUT"_s, u"add_menus_list"_s, u"mtabag"_s, u"mgroup"_s}) {
        texts_.value(t)->setCurrentIndex(-1);
        texts_.value(t)->setEditText(QString());
    }
    for (const QString& l : {u"sum_quantity"_s, u"sum_fee"_s, u"sum_amount"_s}) total_label(l)->setText(u"0"_s);
}

}  // namespace reports
