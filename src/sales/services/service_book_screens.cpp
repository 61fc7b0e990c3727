#include "sales/services/service_book_screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "sales/services/service_lookups.h"
#include "sales/services/service_texts.h"

namespace services {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

widgets::grid_column col(const char* name, const QString& caption, int width = 100, const QString& format = {}) {
    widgets::grid_column c;
    c.name = n(name);
    c.caption = caption;
    c.width = width;
    c.format = format;
    c.locked = true;
    return c;
}

}  // namespace

service_book_screen::service_book_screen(session_state& s, const QString& name, const QString& caption,
                                         service_book_kind kind, QWidget* parent)
    : reports::report_frame(s, name, caption, parent), kind_(kind) {
    auto [d1, d2] = add_date_range(0, 0, QStringLiteral("از تاريخ"), n("mdate1"), n("mdate2"));
    date1_ = d1;
    date2_ = d2;
    for (widgets::jalali_date_edit* d : {d1, d2})
        d->set_leave_check([d, this] {
            const QString message = jalali_date_error(d->date_text());
            if (message.isEmpty()) return true;
            active_prompts().message(this, message);
            return false;
        });
}

void service_book_screen::place(const QString& caption, QWidget* w, int row, int column) {
    auto* l = new QLabel(caption, filter_page());
    l->setObjectName(w->objectName() + n("_caption"));
    filter_grid()->addWidget(l, row, column);
    filter_grid()->addWidget(w, row, column + 1);
}

widgets::lookup_combo* service_book_screen::person_picker(int row, int column) {
    auto* p = new widgets::lookup_combo(filter_page());
    p->setObjectName(n("person_list"));
    guarded(this, n("load"), [&] { bind_lookup(p, lists_, session(), n("list_file_person")); });
    filter_by_words_on_f9(p, n("name"));
    require_in_list(p, this, {}, texts::invalid_value);
    p->setCurrentIndex(-1);
    pickers_.insert(p->objectName(), p);
    place(QStringLiteral("درخواست كننده"), p, row, column);
    return p;
}

widgets::lookup_combo* service_book_screen::item_picker(const QString& name, int row, int column,
                                                        const QString& caption) {
    auto* p = new widgets::lookup_combo(filter_page());
    p->setObjectName(name);
    p->set_columns({col("number", QStringLiteral("كد كالا"), 90), col("name", QStringLiteral("نام كالا"), 220)});
    p->set_display_column(n("name"));
    p->set_value_column(n("number"));
    guarded(this, n("load"), [&] { p->set_rows(service_items(*session().conn, session().company)); });
    filter_by_words_on_f9(p, n("name"));
    require_in_list(p, this, {}, texts::invalid_value);
    p->setCurrentIndex(-1);
    p->setMinimumWidth(200);
    pickers_.insert(name, p);
    place(caption, p, row, column);
    return p;
}

widgets::lookup_combo* service_book_screen::contract_picker(int row, int column) {
    auto* p = new widgets::lookup_combo(filter_page());
    p->setObjectName(n("gharar_list1"));
    p->set_columns({col("mozoh", QStringLiteral("موضوع"), 160), col("person_name", QStringLiteral("نام طرف قرارداد"), 160),
                    col("date", QStringLiteral("تاريخ"), 80), col("number", QStringLiteral("شماره قرارداد"), 90)});
    p->set_display_column(n("number"));
    guarded(this, n("load"), [&] { p->set_rows(final_contracts(*session().conn, session().company)); });
    require_in_list(p, this, {}, texts::invalid_value);
    p->setCurrentIndex(-1);
    pickers_.insert(p->objectName(), p);
    place(QStringLiteral("شماره قرارداد"), p, row, column);
    return p;
}

widgets::lookup_combo* service_book_screen::technician_picker(int row, int column) {
    auto* p = new widgets::lookup_combo(filter_page());
    p->setObjectName(n("service_list1"));
    p->set_columns({col("name", QStringLiteral("نام"), 200)});
    p->set_display_column(n("name"));
    guarded(this, n("load"), [&] { p->set_rows(technician_names(*session().conn, session().company)); });
    require_in_list(p, this, {}, texts::invalid_value);
    p->setCurrentIndex(-1);
    pickers_.insert(p->objectName(), p);
    place(QStringLiteral("نام سرويسكار"), p, row, column);
    return p;
}

widgets::lookup_combo* service_book_screen::project_picker(int row, int column) {
    auto* p = new widgets::lookup_combo(filter_page());
    p->setObjectName(n("projeh_list1"));
    guarded(this, n("load"), [&] { bind_lookup(p, lists_, session(), n("list_projeh")); });
    require_in_list(p, this, {}, texts::invalid_value);
    p->setCurrentIndex(-1);
    pickers_.insert(p->objectName(), p);
    place(QStringLiteral("نام پروژه"), p, row, column);
    return p;
}

QComboBox* service_book_screen::text_choice(const QString& name, int row, int column, const QString& caption,
                                            const QStringList& items) {
    auto* c = new QComboBox(filter_page());
    c->setObjectName(name);
    c->addItem(QString());
    c->addItems(items);
    c->setCurrentIndex(0);
    c->setMinimumWidth(140);
    texts_.insert(name, c);
    place(caption, c, row, column);
    return c;
}

QLineEdit* service_book_screen::line(const QString& name, int row, int column, const QString& caption) {
    auto* e = new QLineEdit(filter_page());
    e->setObjectName(name);
    lines_.insert(name, e);
    place(caption, e, row, column);
    return e;
}

void service_book_screen::range(const QString& caption, const QString& from, const QString& to, int row, int column,
                                bool numbers) {
    auto [a, b] = add_text_range(row, column, caption, from, to);
    lines_.insert(from, a);
    lines_.insert(to, b);
    if (numbers) {
        filter_number_keys(a);
        filter_number_keys(b);
    }
}

QCheckBox* service_book_screen::tick(const QString& name, const QString& caption, int row, int column) {
    auto* b = new QCheckBox(caption, filter_page());
    b->setObjectName(name);
    boxes_.insert(name, b);
    filter_grid()->addWidget(b, row, column, 1, 2);
    return b;
}

void service_book_screen::set_default_period() {
    guarded(this, n("load"), [this] {
        const reports::report_period p = service_book_period(*session().conn, session().company, kind_);
        date1_->set_date_text(p.from);
        date2_->set_date_text(p.to);
    });
}

void service_book_screen::clear_filters() {
    set_default_period();
    for (QCheckBox* b : std::as_const(boxes_)) b->setChecked(false);
    for (widgets::lookup_combo* c : std::as_const(pickers_)) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    for (QComboBox* c : std::as_const(texts_)) c->setCurrentIndex(0);
    for (QLineEdit* e : std::as_const(lines_)) e->clear();
    grid(1)->bind(db::row_set());
}

QString service_book_screen::code_of(const QString& name) const {
    widgets::lookup_combo* p = pickers_.value(name);
    if (!p || p->currentText().trimmed().isEmpty()) return {};
    if (p->position() < 0) throw refusal(texts::invalid_value, name);
    return p->value().toString().trimmed();
}

QString service_book_screen::text_of(const QString& name) const {
    if (QLineEdit* e = lines_.value(name)) return e->text();
    if (QComboBox* c = texts_.value(name)) return c->currentText().trimmed();
    return {};
}

bool service_book_screen::ticked(const QString& name) const {
    QCheckBox* b = boxes_.value(name);
    return b && b->isChecked();
}

QString service_book_screen::date_from() const {
    return date1_->date_text();
}
QString service_book_screen::date_to() const {
    return date2_->date_text();
}

// --- the service book

sale_book_pas::sale_book_pas(session_state& s, QWidget* parent)
    : service_book_screen(s, n("sale_book_pas"), QStringLiteral("دفتر خدمات & فروش "), service_book_kind::sheets,
                          parent) {
    range(QStringLiteral("از سريال"), n("mserial1"), n("mserial2"), 1, 0, true);
    person_picker(2, 0);
    range(QStringLiteral("ش درخواست"), n("mdarkhast1"), n("mdarkhast2"), 3, 0, true);
    range(QStringLiteral("فاكتور فروش"), n("msale1"), n("msale2"), 4, 0);
    range(QStringLiteral("شماره گارانتي"), n("mgaranti_number1"), n("mgaranti_number2"), 5, 0);
    contract_picker(6, 0);
    technician_picker(0, 2);
    project_picker(1, 2);
    text_choice(n("mgaranti1"), 2, 2, QStringLiteral("گارانتي"), {texts::has_guarantee, texts::no_guarantee});
    QStringList kinds;
    guarded(this, n("load"), [&] { kinds = coded_list_texts(*session().conn, 80, session().company); });
    text_choice(n("mkhadamat1"), 3, 2, QStringLiteral("نوع خدمات"), kinds);
    line(n("mattach1"), 4, 2, QStringLiteral("ملاحظات"));
    item_picker(n("part_list1"), 5, 2, QStringLiteral("كالاي خدماتي"));
    item_picker(n("part_list2"), 6, 2, QStringLiteral("كالاي مصرفي"));
    tick(n("mbatel1"), QStringLiteral("باطل شده"), 0, 4);
    tick(n("munbatel1"), QStringLiteral("باطل نشده"), 1, 4);
    add_grid(1, QStringLiteral("برگه هاي خدمات"),
             {col("attach", QStringLiteral("ملاحظات"), 240), col("khadamat", QStringLiteral("نوع خدمات"), 120),
              col("garanti", QStringLiteral("گارانتي"), 70), col("service", QStringLiteral("نام سرويسكار"), 140),
              col("date", QStringLiteral("تاريخ"), 80), col("serial", QStringLiteral("سريال"), 60)});
    add_grid(2, QStringLiteral("كالاهاي خدماتي"),
             {col("quantity", QStringLiteral("تعداد دفعات "), 100, n("###,###")),
              col("part_name", QStringLiteral("نام كالا"), 240), col("part", QStringLiteral("كد كالا"), 100)});
    add_grid(3, QStringLiteral("كالاهاي مصرفي"),
             {col("quantity", QStringLiteral("مقدار مصرف"), 100, n("###,###")),
              col("part_name", QStringLiteral("نام كالا"), 240), col("part", QStringLiteral("كد كالا"), 100)});
    guarded(this, n("load"), [this] {
        load_layouts();
        set_default_period();
    });
}

service_book_filters sale_book_pas::filters() const {
    service_book_filters f;
    f.serial_from = text_of(n("mserial1"));
    f.serial_to = text_of(n("mserial2"));
    f.date_from = date_from();
    f.date_to = date_to();
    f.person = code_of(n("person_list"));
    f.service = code_of(n("service_list1"));
    f.projeh = code_of(n("projeh_list1"));
    f.garanti = text_of(n("mgaranti1"));
    f.khadamat = text_of(n("mkhadamat1"));
    f.darkhast_from = text_of(n("mdarkhast1"));
    f.darkhast_to = text_of(n("mdarkhast2"));
    f.sale_from = text_of(n("msale1"));
    f.sale_to = text_of(n("msale2"));
    f.garanti_number_from = text_of(n("mgaranti_number1"));
    f.garanti_number_to = text_of(n("mgaranti_number2"));
    f.attach = text_of(n("mattach1"));
    f.batel = ticked(n("mbatel1"));
    f.un_batel = ticked(n("munbatel1"));
    f.gharar = code_of(n("gharar_list1"));
    f.service_part = code_of(n("part_list1"));
    f.used_part = code_of(n("part_list2"));
    return f;
}

reports::report_frame::calc_job sale_book_pas::prepare_calc() {
    const service_book_filters f = filters();
    const int company = session().company;
    check_service_book_condition(company, f);  // the grids keep what they show
    auto out = std::make_shared<service_book_result>();
    return {[f, company, out](db::connection& c) { *out = service_book_rows(c, company, f); },
            [this, out] {
                grid(1)->bind(out->sheets);
                grid(2)->bind(out->service_items);
                grid(3)->bind(out->used_items);
            }};
}

// --- the request book

sale_book_pas_request::sale_book_pas_request(session_state& s, QWidget* parent)
    : service_book_screen(s, n("sale_book_pas_request"), QStringLiteral("دفتر درخواست خدمات & فروش "),
                          service_book_kind::requests, parent) {
    range(QStringLiteral("از شماره"), n("mserial1"), n("mserial2"), 1, 0, true);
    person_picker(2, 0);
    range(QStringLiteral("شماره سريال"), n("mdarkhast1"), n("mdarkhast2"), 3, 0);
    range(QStringLiteral("شماره گارانتي"), n("mgaranti_number1"), n("mgaranti_number2"), 4, 0);
    contract_picker(5, 0);
    text_choice(n("mgaranti1"), 0, 2, QStringLiteral("گارانتي"), {texts::has_guarantee, texts::no_guarantee});
    QStringList kinds;
    guarded(this, n("load"), [&] { kinds = coded_list_texts(*session().conn, 80, session().company); });
    text_choice(n("mkhadamat1"), 1, 2, QStringLiteral("نوع خدمات"), kinds);
    line(n("mattach1"), 2, 2, QStringLiteral("ملاحظات"));
    item_picker(n("part_list"), 3, 2, QStringLiteral("كالاي خدماتي"));
    tick(n("mbatel1"), QStringLiteral("باطل شده"), 0, 4);
    tick(n("munbatel1"), QStringLiteral("باطل نشده"), 1, 4);
    add_grid(1, QStringLiteral("ليست اطلاعات"),
             {col("attach", QStringLiteral("ملاحظات"), 200), col("serial_number", QStringLiteral("شماره سريال"), 120),
              col("khadamat", QStringLiteral("نوع خدمات"), 110), col("garanti_number", QStringLiteral("شماره گارانتي"), 110),
              col("garanti", QStringLiteral("گارانتي"), 70), col("part_name", QStringLiteral("كالاي خدماتي"), 180),
              col("person_name", QStringLiteral("نام درخواست كننده"), 180), col("date", QStringLiteral("تاريخ"), 80),
              col("serial", QStringLiteral("سريال"), 60)});
    guarded(this, n("load"), [this] {
        load_layouts();
        set_default_period();
    });
}

request_book_filters sale_book_pas_request::filters() const {
    request_book_filters f;
    f.serial_from = text_of(n("mserial1"));
    f.serial_to = text_of(n("mserial2"));
    f.date_from = date_from();
    f.date_to = date_to();
    f.person = code_of(n("person_list"));
    f.garanti = text_of(n("mgaranti1"));
    f.khadamat = text_of(n("mkhadamat1"));
    f.serial_number_from = text_of(n("mdarkhast1"));
    f.serial_number_to = text_of(n("mdarkhast2"));
    f.garanti_number_from = text_of(n("mgaranti_number1"));
    f.garanti_number_to = text_of(n("mgaranti_number2"));
    f.attach = text_of(n("mattach1"));
    f.batel = ticked(n("mbatel1"));
    f.un_batel = ticked(n("munbatel1"));
    f.part = code_of(n("part_list"));
    f.gharar = code_of(n("gharar_list1"));
    return f;
}

reports::report_frame::calc_job sale_book_pas_request::prepare_calc() {
    const request_book_filters f = filters();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = request_book_rows(c, company, f); },
            [this, out] { grid(1)->bind(*out); }};
}

// --- the periodic services book

sale_book_pas_doreh::sale_book_pas_doreh(session_state& s, QWidget* parent)
    : service_book_screen(s, n("sale_book_pas_doreh"), QStringLiteral("دفتر روزانه خدمات & فروش "),
                          service_book_kind::periodic, parent) {
    person_picker(1, 0);
    item_picker(n("part_list"), 2, 0, QStringLiteral("كالاي خدماتي"));
    contract_picker(3, 0);
    QStringList modes, kinds;
    guarded(this, n("load"), [&] {
        modes = coded_list_texts(*session().conn, 81, session().company);
        kinds = coded_list_texts(*session().conn, 80, session().company);
    });
    text_choice(n("mdoreh1"), 0, 2, QStringLiteral("نحوه ارائه خدمات"), modes);
    text_choice(n("mkhadamat1"), 1, 2, QStringLiteral("نوع خدمات"), kinds);
    line(n("mattach1"), 2, 2, QStringLiteral("ملاحظات"));
    add_grid(1, QStringLiteral("ليست اطلاعات"),
             {col("attach", QStringLiteral("ملاحظات"), 200), col("khadamat", QStringLiteral("نوع خدمات"), 110),
              col("doreh", QStringLiteral("نحوه ارائه خدمات"), 120), col("part_name", QStringLiteral("كالاي خدماتي"), 180),
              col("person_name", QStringLiteral("نام درخواست كننده"), 180), col("date", QStringLiteral("تاريخ"), 80),
              col("serial", QStringLiteral("سريال"), 60)});
    guarded(this, n("load"), [this] {
        load_layouts();
        set_default_period();
    });
}

periodic_book_filters sale_book_pas_doreh::filters() const {
    periodic_book_filters f;
    f.date_from = date_from();
    f.date_to = date_to();
    f.person = code_of(n("person_list"));
    f.doreh = text_of(n("mdoreh1"));
    f.khadamat = text_of(n("mkhadamat1"));
    f.attach = text_of(n("mattach1"));
    f.part = code_of(n("part_list"));
    f.gharar = code_of(n("gharar_list1"));
    return f;
}

reports::report_frame::calc_job sale_book_pas_doreh::prepare_calc() {
    const periodic_book_filters f = filters();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = periodic_book_rows(c, company, f); },
            [this, out] { grid(1)->bind(*out); }};
}

}  // namespace services
