#include "stock/stock_request.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/cartable_link.h"
#include "library/find_file.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/picture_panel.h"
#include "stock/request_line_lookups.h"
#include "stock/request_search_panel.h"
#include "stock/goods_request_queries.h"
#include "stock/stock_request_view.h"
#include "stock/warehouse_document_queries.h"
#include "stock/request_cells.h"

namespace stock {

namespace {

using documents::document_column;

QString n(const char* s) {
    return QString::fromLatin1(s);
}

const QString empty_date = QStringLiteral("    /  /  ");

// The delivery fields in the order of their labels (`mtakmil1` to `mtakmil8`).
const char* const delivery_fields[8] = {"mnum_distribute", "mnum_gomrok", "mdate_distribute", "mcar_driver",
                                        "mnum_barnameh",   "mname_driver", "mno_car",         "mname_barnameh"};
const char* const delivery_captions[8] = {"شماره پخش ",    "شماره گمركي", "تاريخ پخش", "شماره خودرو",
                                          "شماره بارنامه", "نام راننده",  "نوع خودرو", "نام باربري"};

QLineEdit* text_box(QWidget* parent, const char* name, int max_length = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(n(name));
    if (max_length > 0) e->setMaxLength(max_length);
    return e;
}

widgets::jalali_date_edit* date_box(QWidget* parent, const char* name) {
    auto* d = new widgets::jalali_date_edit(parent);
    d->setObjectName(n(name));
    // A date box takes a valid Solar Hijri date or the empty date; the check shows its message.
    QObject::connect(d, &QLineEdit::editingFinished, d, [d] {
        if (d->isEnabled() && !validate_jalali_date(d->date_text())) d->setFocus();
    });
    return d;
}

QPushButton* push(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(n(name));
    return b;
}

widgets::grid_column list_column(const char* name, const QString& caption, int width) {
    widgets::grid_column c;
    c.name = n(name);
    c.caption = caption;
    c.width = width;
    return c;
}

}  // namespace

stock_request_screen::stock_request_screen(session_state& session, qint64 open_serial, QWidget* parent)
    : documents::document_screen(session, n("MENU_STOCK_UPDATEABLE"), n("MENU_STOCK_DELETEABLE"), parent),
      session_(session) {
    setObjectName(n("stock_request"));
    setWindowTitle(QStringLiteral("درخواست كالا & انبارداري"));
    setLayoutDirection(Qt::RightToLeft);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    entry_page_ = new QWidget(this);
    auto* v = new QVBoxLayout(entry_page_);
    v->addWidget(build_header(entry_page_));
    lines_ = make_grid(entry_page_, n("SSDBGRID1"),
                       {document_column(n("part"), QStringLiteral("كد كالا"), {}, 100),
                        document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 220),
                        document_column(n("quantity"), QStringLiteral("تعداد"), QStringLiteral("###,###.##"), 80),
                        document_column(n("center"), QStringLiteral("مرکز"), {}, 60),
                        document_column(n("projeh"), QStringLiteral("پروژه"), {}, 60),
                        document_column(n("gharar"), QStringLiteral("قرارداد"), {}, 90),
                        document_column(n("description"), QStringLiteral("توضيحات"), {}, 200),
                        document_column(n("dish"), QString(), {}, 90),
                        document_column(n("dish_serial"), QString(), {}, 90)});
    lines_->set_column_locked(n("part_name"), true);
    lines_->set_enter_as_tab(true);
    lines_->set_key_filter(n("quantity"), [](QChar ch) { return keypress_number_chars(ch.unicode()); });
    connect(lines_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { guarded(n("SSDBGRID1"), [&] { on_cell_changed(row, column); }); });
    v->addWidget(lines_, 3);
    auto* row_buttons = new QHBoxLayout;
    auto* insert = push(entry_page_, "insert_row", QStringLiteral("درج رديف"));
    auto* remove = push(entry_page_, "del_row", QStringLiteral("حذف رديف"));
    connect(insert, &QPushButton::clicked, this, [this] {
        lines_->insert_row(std::max(0, lines_->current_row()));
        mark_dirty();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = lines_->current_row();
        if (row < 0 || row >= lines_->row_count()) return;
        if (!active_prompts().yes_no(this, QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ")))
            return;
        lines_->remove_row(row);
        mark_dirty();
    });
    row_buttons->addWidget(insert);
    row_buttons->addWidget(remove);
    row_buttons->addStretch(1);
    row_buttons->addWidget(make_totals_panel(entry_page_, {{n("sum_quantity"), QStringLiteral("جمع تعداد")}}));
    v->addLayout(row_buttons);
    v->addWidget(build_inner_tabs(entry_page_), 1);
    v->addWidget(record_buttons());

    picture_page_ = new QWidget(this);
    auto* pv = new QVBoxLayout(picture_page_);
    picture_ = new widgets::picture_panel(picture_page_);
    picture_->setObjectName(n("ImgEdit1"));
    pv->addWidget(picture_, 1);
    auto* pb = new QHBoxLayout;
    const std::pair<const char*, const char*> picture_buttons[] = {
        {"mfind", "انتخاب"}, {"mzoom", "بزرگ نمايي"},         {"mscanner", "اسكنر"},          {"mclear", "پاك كن"},
        {"mprint", "چاپ"},   {"picture_save", "ذخيره تصوير"}, {"picture_delete", "حذف تصوير"}};
    for (const auto& [name, caption] : picture_buttons) pb->addWidget(push(picture_page_, name, QString::fromUtf8(caption)));
    pb->addStretch(1);
    pv->addLayout(pb);
    auto pic = [this](const char* name) { return picture_page_->findChild<QPushButton*>(n(name)); };
    connect(pic("mzoom"), &QPushButton::clicked, this, [this] {
        if (picture_->is_displayed()) picture_->set_fit(true);
    });
    connect(pic("mclear"), &QPushButton::clicked, this, [this] { picture_->clear(); });
    connect(pic("mprint"), &QPushButton::clicked, this, [this] { print_shown_picture(this, picture_); });
    // Pictures are stored and removed by a user who may change stock documents.
    for (const char* b : {"picture_save", "picture_delete"})
        pic(b)->setEnabled(session_.has_right(n("MENU_STOCK_UPDATEABLE")));
    connect(pic("mscanner"), &QPushButton::clicked, this,
            [this] { active_prompts().notice(this, QStringLiteral(" اسكنر قابل دسترس نميباشد ")); });
    connect(pic("mfind"), &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("تصاوير (*.bmp *.png *.jpg *.jpeg *.tif *.tiff *.gif)"));
        if (!path.isEmpty() && picture_->load_file(path)) picture_->set_fit(false);
    });
    connect(pic("picture_save"), &QPushButton::clicked, this, [this] {
        guarded(n("picture_save"), [this] {
            if (mode() != screen_mode::shown || !loaded_) return;
            loaded_->request.tayid = tayid_->isChecked();
            store().save_picture(*loaded_, picture_->is_displayed() ? picture_->encoded("PNG") : QByteArray());
            picture_serial_ = shown_serial();
            active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
        });
    });
    connect(pic("picture_delete"), &QPushButton::clicked, this, [this] {
        guarded(n("picture_delete"), [this] {
            if (mode() != screen_mode::shown || !loaded_ || !picture_->is_displayed()) return;
            loaded_->request.tayid = tayid_->isChecked();
            if (loaded_->request.tayid) {
                store().delete_picture(*loaded_);  // refused with its message
                return;
            }
            if (!active_prompts().yes_no(this, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ")))
                return;
            store().delete_picture(*loaded_);
            picture_->clear();
            active_prompts().notice(this, QStringLiteral(" حذف شد "));
        });
    });

    search_page_ = new request_search_panel(true, this);
    connect(search_page_->calc(), &QPushButton::clicked, this, [this] { guarded(n("m_calc"), [this] { run_search(); }); });
    connect(search_page_->undo(), &QPushButton::clicked, this, [this] { clear_search(); });
    results_ = make_list_grid(nullptr, n("SSDBGrid5"),
                              {document_column(n("name_person"), QStringLiteral("شخص درخواست كننده"), {}, 180),
                               document_column(n("vahead"), QStringLiteral("واحد درخواست كننده"), {}, 160),
                               document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
                               document_column(n("serial"), QStringLiteral("سريال"), {}, 70)});
    use_search_results(results_, n("serial"));
    tabs->addTab(entry_page_, QStringLiteral("ورود اطلاعات"));
    tabs->addTab(search_page_, QStringLiteral("  جستجو  "));
    tabs->addTab(results_, QStringLiteral("ليست اطلاعات"));
    tabs->addTab(picture_page_, QStringLiteral("تصوير "));
    tabs->addTab(build_web_service_page(), QStringLiteral("Web Service"));
    use_document_tabs(tabs, entry_page_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) watch(b);
    watch(batel_);
    watch(attach_);
    watch(requester_);
    watch(unit_);
    disconnect(button("m_delete"), nullptr, this, nullptr);
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { delete_request(); });
    use_saved_layout(lines_, n("stock_request.grd"));
    guarded(objectName(), [this] { build_lists(); });
    fit_to_work_area(QSize(1150, 760));

    // The request named by the opener (outside the control as well), else the last one.
    std::optional<qint64> first;
    guarded(objectName(), [&] {
        if (open_serial != 0 && store().load(open_serial))
            first = open_serial;
        else if (open_serial != 0)
            first = store().last_serial(std::nullopt);
        else
            first = last_serial();
    });
    show_serial(first);
}

QWidget* stock_request_screen::build_header(QWidget* page) {
    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    auto place = [&](int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, panel), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    auto* serial = text_box(panel, "mserial");
    serial->setReadOnly(true);
    serial->installEventFilter(this);
    place(0, 0, QStringLiteral("شماره"), serial);
    // A double-click on the number opens the box that finds a request by its number.
    auto* find = text_box(panel, "mfind_sanad", 10);
    filter_number_keys(find);
    find->hide();
    g->addWidget(find, 0, 8);
    connect(find, &QLineEdit::editingFinished, this, [this, find] {
        if (find->isHidden()) return;
        guarded(n("mfind_sanad"), [this] { find_typed_serial(); });
    });
    date_ = date_box(panel, "MDATE");
    place(0, 1, QStringLiteral("تاريخ"), date_);
    auto* pish = text_box(panel, "mserial_pish");
    pish->setReadOnly(true);
    place(0, 2, QStringLiteral("پيش فاکتور"), pish);
    // The pro-forma the request was issued from, on its review screen.
    auto* proforma = push(panel, "SSCommand19", QStringLiteral("پيش فاکتور"));
    connect(proforma, &QPushButton::clicked, this, [this] { guarded(n("SSCommand19"), [this] { open_proforma(); }); });
    g->addWidget(proforma, 0, 6);
    requester_ = new QComboBox(panel);
    requester_->setObjectName(n("person_list_vahead"));
    requester_->setEditable(true);
    requester_->setMinimumWidth(180);
    place(1, 0, QStringLiteral("پرسنل درخواست كننده"), requester_);
    unit_ = new QComboBox(panel);
    unit_->setObjectName(n("mvahead"));
    unit_->setEditable(true);
    unit_->setMinimumWidth(180);
    place(1, 1, QStringLiteral("واحد درخواست كننده"), unit_);
    auto* person = text_box(panel, "mperson", 10);
    place(1, 2, QString(), person);
    auto* marks = new QHBoxLayout;
    batel_ = new QCheckBox(QStringLiteral("باطل شده"), panel);
    batel_->setObjectName(n("mbatel"));
    tayid_ = new QCheckBox(QStringLiteral("تاييد شده"), panel);
    tayid_->setObjectName(n("mtayid"));
    // The approval mark is shown, never changed here.
    tayid_->setAttribute(Qt::WA_TransparentForMouseEvents);
    tayid_->setFocusPolicy(Qt::NoFocus);
    tayid_->hide();
    control_label_ = new QLabel(QStringLiteral("كنترل درخواست كالا فعال شده است"), panel);
    control_label_->setObjectName(n("mstock_control_request"));
    control_label_->hide();
    marks->addWidget(batel_);
    marks->addWidget(tayid_);
    marks->addWidget(control_label_);
    marks->addStretch(1);
    g->addLayout(marks, 2, 0, 1, 6);
    return panel;
}

// The page for requests taken from a web service: its bounds, list and buttons are laid out as
// designed, but no service is connected to it, so its three buttons do nothing.
QWidget* stock_request_screen::build_web_service_page() {
    auto* page = new QWidget(this);
    page->setObjectName(n("web_service"));
    auto* g = new QGridLayout(page);
    auto bounds = [&](int row, const QString& caption, QWidget* from, QWidget* to, const char* copy) {
        auto* b = push(page, copy, QStringLiteral("تا"));
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(from, row, 1);
        g->addWidget(b, row, 2);
        g->addWidget(to, row, 3);
        return b;
    };
    QLineEdit* serial1 = text_box(page, "web_serial1", 10);
    QLineEdit* serial2 = text_box(page, "web_serial2", 10);
    for (QLineEdit* e : {serial1, serial2}) e->setValidator(new QRegularExpressionValidator(QRegularExpression(n("[0-9]*")), e));
    widgets::jalali_date_edit* date1 = date_box(page, "web_date1");
    widgets::jalali_date_edit* date2 = date_box(page, "web_date2");
    connect(bounds(0, QStringLiteral("سريال"), serial1, serial2, "web_serial_to"), &QPushButton::clicked, serial2,
            [serial1, serial2] { serial2->setText(serial1->text()); });
    connect(bounds(1, QStringLiteral("تاريخ"), date1, date2, "web_date_to"), &QPushButton::clicked, date2,
            [date1, date2] { date2->set_date_text(date1->date_text()); });
    g->setColumnStretch(4, 1);
    auto* list = make_list_grid(page, n("web_list"),
                                {document_column(n("name_person"), QStringLiteral("شخص درخواست كننده"), {}, 180),
                                 document_column(n("vahead"), QStringLiteral("واحد درخواست كننده"), {}, 160),
                                 document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
                                 document_column(n("serial"), QStringLiteral("سريال"), {}, 70)});
    g->addWidget(list, 2, 0, 1, 5);
    g->setRowStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"m_calc1", QStringLiteral("محاسبه")},
                                        std::pair{"mconnect", QStringLiteral("اتصال به وب سرويس")},
                                        std::pair{"antaghal", QStringLiteral("انتقال به اسناد درخواست ")}})
        buttons->addWidget(push(page, name, caption));
    buttons->addStretch(1);
    g->addLayout(buttons, 3, 0, 1, 5);
    return page;
}

QWidget* stock_request_screen::build_inner_tabs(QWidget* page) {
    auto* inner = new QTabWidget(page);
    inner->setObjectName(n("SSTab2"));
    attach_ = new QPlainTextEdit(inner);
    attach_->setObjectName(n("mattach"));
    inner->addTab(attach_, QStringLiteral("ملاحظات"));
    referrals_ = make_list_grid(inner, n("SSDBGrid_auto"),
                                {document_column(n("faras"), QStringLiteral("فرستنده"), {}, 120),
                                 document_column(n("date"), QStringLiteral("تاريخ ارسال"), {}, 130),
                                 document_column(n("arja"), QStringLiteral("گيرنده"), {}, 120),
                                 document_column(n("pasokh"), QStringLiteral("پاسخ گيرنده"), {}, 200),
                                 document_column(n("return_date"), QStringLiteral("تاريخ پاسخ"), {}, 130),
                                 document_column(n("sound"), QStringLiteral("نام پاسخ دهنده"), {}, 120),
                                 document_column(n("ok"), QStringLiteral("تاييد"), {}, 50),
                                 document_column(n("not_ok"), QStringLiteral("عدم تاييد"), {}, 60)});
    // The tools: the requester's staff picture.
    auto* tools = new QWidget(inner);
    auto* tv = new QVBoxLayout(tools);
    auto* staff = push(tools, "m_person", QStringLiteral("نمايش تصوير پرسنل درخواست کننده"));
    connect(staff, &QPushButton::clicked, this, [this] { guarded(n("m_person"), [this] { show_staff_picture(); }); });
    tv->addWidget(staff, 0, Qt::AlignLeading);
    tv->addStretch(1);
    inner->addTab(tools, QStringLiteral("ابزار"));
    auto* automation = new QWidget(inner);
    auto* av = new QVBoxLayout(automation);
    auto* refer = push(automation, "m_auto", QStringLiteral("ارسال سند به اتوماسيون"));
    connect(refer, &QPushButton::clicked, this, [this] { guarded(n("m_auto"), [this] { refer_request(); }); });
    av->addWidget(refer, 0, Qt::AlignLeading);
    referrals_->setParent(automation);
    av->addWidget(referrals_, 1);
    inner->addTab(automation, QStringLiteral("اتوماسيون"));
    history_ = make_list_grid(inner, n("history"),
                              {document_column(n("carbar"), QStringLiteral("نام کاربر"), {}, 140),
                               document_column(n("amal"), QStringLiteral("نوع عمل"), {}, 100),
                               document_column(n("datetime"), QStringLiteral("تاريخ / زمان"), {}, 160)});
    inner->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    for (int page_no = 0; page_no < 2; ++page_no) {
        auto* p = new QWidget(inner);
        auto* g = new QGridLayout(p);
        for (int i = 0; i < 4; ++i) {
            const int f = page_no * 4 + i;
            auto* label = new QLabel(QString::fromUtf8(delivery_captions[f]), p);
            label->setObjectName(QStringLiteral("mtakmil%1").arg(f + 1));
            QLineEdit* field = f == 2 ? (date_distribute_ = date_box(p, delivery_fields[f]))
                                      : text_box(p, delivery_fields[f], 100);
            g->addWidget(label, i, 0);
            g->addWidget(field, i, 1);
        }
        g->setRowStretch(4, 1);
        inner->addTab(p, page_no == 0 ? QStringLiteral("تکميلي 1") : QStringLiteral("تکميلي 2"));
    }
    return inner;
}

// The pick lists, narrowed by the user's request control, and the settings the screen shows.
void stock_request_screen::build_lists() {
    db::connection& c = *session_.conn;
    const int company = session_.company;
    const warehouse_view_settings s = read_warehouse_view_settings(c, company);
    for (int i = 0; i < 8; ++i)
        if (s.takmil[i])
            if (auto* l = findChild<QLabel*>(QStringLiteral("mtakmil%1").arg(i + 1))) l->setText(*s.takmil[i]);
    lines_->set_caption(n("dish"), s.dish_name);
    lines_->set_caption(n("dish_serial"), s.dish_name2);
    lines_->set_column_visible(n("dish"), s.dish);
    lines_->set_column_visible(n("dish_serial"), s.dish);

    control_ = store().control();
    control_label_->setVisible(control_.has_value());
    requester_->clear();
    unit_->clear();
    if (control_) {
        requester_->addItem(control_->person.trimmed());
        unit_->addItem(control_->vahead.trimmed());
    } else {
        requester_->addItems(request_persons(c, company));
        db::row_set units = request_coded_list(c, 22, company, false);
        for (units.move_first(); !units.eof(); units.move_next()) unit_->addItem(units.text(n("explain")));
    }
    requester_->setCurrentIndex(control_ ? 0 : -1);
    unit_->setCurrentIndex(control_ ? 0 : -1);
    require_in_list(requester_, this);
    require_in_list(unit_, this);
    QStringList persons, units;
    for (int i = 0; i < requester_->count(); ++i) persons << requester_->itemText(i);
    for (int i = 0; i < unit_->count(); ++i) units << unit_->itemText(i);
    search_page_->set_lists(persons, units, control_.has_value());
    search_page_->set_attribute_captions(s.dish_name, s.dish_name2);
    for (int i = 0; i < 8; ++i)
        if (s.takmil[i])
            if (auto* l = search_page_->findChild<QLabel*>((QStringLiteral("mtakmil%1").arg(i + 1) + QLatin1Char('1')))) l->setText(*s.takmil[i]);

    items_ = new widgets::grid_drop_down(this);
    items_->setObjectName(n("SSDBDropDown1"));
    bind_lookup(items_, lookups_, session_, n("list_part"));
    items_->set_value_column(n("number"));
    lines_->attach_drop_down(n("part"), items_);
    require_in_list(
        items_, n("number"), this,
        [this](int) {
            const int row = lines_->current_row();
            if (row < 0) return;
            lines_->set_text(row, n("part"), items_->value(n("number")).toString().trimmed());
            lines_->set_text(row, n("part_name"), items_->value(n("name")).toString().trimmed());
        },
        [this] {
            const int row = lines_->current_row();
            if (row >= 0) lines_->set_text(row, n("part_name"), QString());
        });

    // Centres, projects and contracts: under the control only those of the user's restriction
    // rows, when the rows name any.
    const request_line_lookups looks = attach_request_line_lookups(
        this, lines_, session_, lookups_, control_ ? read_request_restrictions(c, company, session_.user_name) : request_restrictions{});
    centres_ = looks.centres;
    projects_ = looks.projects;
    contracts_ = looks.contracts;
    auto list = [this](const char* name) {
        auto* d = new widgets::grid_drop_down(this);
        d->setObjectName(n(name));
        return d;
    };
    dish_ = list("dish_list");
    dish_->set_columns({list_column("explain", QStringLiteral("نام"), 160)});
    dish_->set_rows(request_coded_list(c, 94, company, true));
    dish_->set_value_column(n("explain"));
    lines_->attach_drop_down(n("dish"), dish_);
    require_in_list(dish_, n("explain"), this);
    // The second attribute takes any text; its list only proposes.
    dish_serial_ = list("dish_serial_list");
    dish_serial_->set_columns({list_column("explain", QStringLiteral("نام"), 160)});
    dish_serial_->set_rows(request_coded_list(c, 93, company, true));
    dish_serial_->set_value_column(n("explain"));
    lines_->attach_drop_down(n("dish_serial"), dish_serial_);
}

goods_request_store stock_request_screen::store() const {
    return goods_request_store(goods_request_context::from(session_));
}

QLineEdit* stock_request_screen::box(const char* name) const {
    return findChild<QLineEdit*>(n(name));
}

std::optional<qint64> stock_request_screen::first_serial() {
    return store().first_serial(control_);
}
std::optional<qint64> stock_request_screen::last_serial() {
    return store().last_serial(control_);
}
std::optional<qint64> stock_request_screen::serial_before(qint64 serial) {
    return store().serial_before(serial, control_);
}
std::optional<qint64> stock_request_screen::serial_after(qint64 serial) {
    return store().serial_after(serial, control_);
}

void stock_request_screen::apply_rights() {
    box("mserial_pish")->setReadOnly(true);
}

void stock_request_screen::empty_file() {
    quietly([this] {
        lines_->clear_rows();
        referrals_->clear_rows();
        history_->clear_rows();
        for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) {
            if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
                d->clear_date();
            else
                b->clear();
        }
        box("mserial")->setText(QStringLiteral("0"));
        attach_->clear();
        batel_->setChecked(false);
        tayid_->setChecked(false);
        tayid_->hide();
        set_total(n("sum_quantity"), QStringLiteral("0"));
    });
    loaded_.reset();
}

bool stock_request_screen::load_serial(qint64 serial) {
    auto l = store().load(serial);
    if (!l) return false;
    empty_file();
    loaded_ = std::move(l);
    const goods_request& r = loaded_->request;
    quietly([&] {
        box("mserial")->setText(QString::number(r.serial));
        box("mserial_pish")->setText(QString::number(r.serial_pish));
        date_->set_date_text(r.date);
        attach_->setPlainText(r.attach);
        box("mperson")->setText(r.person);
        requester_->setCurrentText(r.name_person);
        unit_->setCurrentText(r.vahead);
        batel_->setChecked(r.batel);
        tayid_->setChecked(r.tayid);
        tayid_->setVisible(r.tayid);
        const QString delivery[8] = {r.num_distribute, r.num_gomrok, r.date_distribute, r.car_driver,
                                     r.num_barnameh,   r.name_driver, r.no_car,         r.name_barnameh};
        for (int i = 0; i < 8; ++i) {
            if (i == 2)
                date_distribute_->set_date_text(delivery[i].trimmed().isEmpty() ? empty_date : delivery[i]);
            else
                box(delivery_fields[i])->setText(delivery[i]);
        }
        // Lines sit at their stored positions: a gap in the numbering is a blank row.
        for (const goods_request_line& x : r.lines) {
            while (lines_->row_count() < x.radif - 1) lines_->add_row({});
            lines_->add_row({x.part, x.part_name, request_cell(x.quantity), x.center, x.projeh, x.gharar, x.description,
                             x.dish, x.dish_serial});
        }
        for (const warehouse_referral& x : store().referrals(r.serial))
            referrals_->add_row({x.faras, x.date, x.arja, x.pasokh, x.return_date, x.sound,
                                 x.ok ? QStringLiteral("*") : QString(), x.not_ok ? QStringLiteral("*") : QString()});
        for (const warehouse_action& h : goods_request_history(*session_.conn, session_.company, r.serial))
            history_->add_row({h.carbar, h.amal, h.zaman});
    });
    show_total();
    return true;
}

void stock_request_screen::show_total() {
    // "###,##0.0#": grouped, at least one and at most two decimals.
    set_total(n("sum_quantity"), lines_->column_sum(n("quantity")).format(1, 2));
}

void stock_request_screen::on_cell_changed(int row, const QString& column) {
    if (column != n("quantity")) return;
    // A quantity is kept with at most two decimals.
    const QString typed = QString(lines_->text(row, column)).remove(QLatin1Char(',')).trimmed();
    if (!typed.isEmpty()) {
        const auto q = core::quantity::parse(typed);
        if (!q) {
            quietly([&] { lines_->set_text(row, column, QString()); });
            show_total();
            throw refusal(not_in_list_text(), n("SSDBGRID1"));
        }
        quietly([&] { lines_->set_text(row, column, request_cell(request_quantity(*q))); });
    }
    show_total();
}

goods_request stock_request_screen::read_request() const {
    goods_request r;
    r.serial = box("mserial")->text().trimmed().toLongLong();
    r.serial_pish = box("mserial_pish")->text().trimmed().toLongLong();
    r.date = date_->date_text();
    r.attach = attach_->toPlainText().trimmed();
    r.person = box("mperson")->text().trimmed();
    r.name_person = requester_->currentText().trimmed();
    r.vahead = unit_->currentText().trimmed();
    r.batel = batel_->isChecked();
    r.tayid = tayid_->isChecked();
    r.num_distribute = box("mnum_distribute")->text().trimmed();
    r.num_gomrok = box("mnum_gomrok")->text().trimmed();
    r.date_distribute = date_distribute_->date_text();
    r.car_driver = box("mcar_driver")->text().trimmed();
    r.num_barnameh = box("mnum_barnameh")->text().trimmed();
    r.name_driver = box("mname_driver")->text().trimmed();
    r.no_car = box("mno_car")->text().trimmed();
    r.name_barnameh = box("mname_barnameh")->text().trimmed();
    for (int i = 0; i < lines_->row_count(); ++i) {
        auto t = [&](const char* c) { return lines_->text(i, n(c)).trimmed(); };
        goods_request_line l;
        l.radif = i + 1;
        l.part = t("part");
        l.part_name = t("part_name");
        const QString q = QString(t("quantity")).remove(QLatin1Char(','));
        l.quantity_given = !q.isEmpty();
        if (l.quantity_given && !l.part.isEmpty()) {
            const auto parsed = core::quantity::parse(q);
            if (!parsed)
                throw refusal(QStringLiteral("خطا در خط") + QLatin1Char(' ') + QString::number(i + 1) +
                                  QStringLiteral("\r") + not_in_list_text(),
                              n("SSDBGRID1"));
            l.quantity = *parsed;
        }
        l.center = t("center");
        l.projeh = t("projeh");
        l.gharar = t("gharar");
        l.description = t("description");
        l.dish = t("dish");
        l.dish_serial = t("dish_serial");
        r.lines.push_back(l);
    }
    return r;
}

void stock_request_screen::begin_new() {
    const QString date = store().new_request_date();
    // The requester, the unit and the person code stay as they were.
    const QString requester = requester_->currentText(), unit = unit_->currentText(), person = box("mperson")->text();
    empty_file();
    quietly([&] {
        date_->set_date_text(date);
        box("mserial")->clear();
        requester_->setCurrentText(requester);
        unit_->setCurrentText(unit);
        box("mperson")->setText(person);
    });
}

std::optional<QString> stock_request_screen::save_record() {
    goods_request_save q;
    q.request = read_request();
    q.new_request = adding();
    if (loaded_) q.loaded = loaded_->identity;
    const goods_request_outcome out =
        store().save(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
    // Warnings (an item and attribute requested before) are shown, and their sentence went into
    // the saved remark.
    for (const QString& w : out.warnings) active_prompts().message(this, w);
    if (out.refused) throw *out.refused;
    if (!out.done()) return std::nullopt;
    return QString::number(out.serial);
}

void stock_request_screen::delete_request() {
    if (!can_delete() || mode() != screen_mode::shown || !loaded_) return;
    guarded(n("m_delete"), [this] {
        loaded_goods_request shown = *loaded_;
        shown.request.serial_pish = box("mserial_pish")->text().trimmed().toLongLong();
        const auto out =
            store().remove(shown, control_, [this](const QString& s) { return active_prompts().yes_no(this, s); });
        if (out.refused) throw *out.refused;
        if (!out.deleted) return;
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : std::nullopt);
        active_prompts().notice(this, QStringLiteral(" حذف شد "));
    });
}

// The request is referred into the office automation through the referral screen.
void stock_request_screen::refer_request() {
    if (!session_.has_right(n("MENU_STOCK_SEND2AUTO")))
        throw refusal(QStringLiteral(" امکان ارسال سند به اتوماسيون وجود ندارد ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    if (shown_serial() == 0) return;
    const QString screen = n("dabir_auto_sanad");
    if (!screen_registry::has(screen)) {
        active_prompts().notice(this, QStringLiteral("صفحه «ارسال سند به اتوماسيون» هنوز در دسترس نيست"));
        return;
    }
    cartable_link::pending_document() = {goods_request_referral().automation, shown_serial()};
    open_screen(screen, [screen] { return screen_registry::create(screen); });
}

// The linked pro-forma: it must exist and the user must hold the right to view linked documents.
void stock_request_screen::show_staff_picture() {
    const auto person = requester_staff_code(*session_.conn, session_.company, requester_->currentText());
    if (!person) throw refusal(QStringLiteral(" تصويري براي اين پرسنل ذخيره نگرديده است "));
    QDialog viewer(this);
    viewer.setObjectName(n("viewer_picture"));
    viewer.setWindowTitle(requester_->currentText().trimmed());
    auto* v = new QVBoxLayout(&viewer);
    auto* picture = new widgets::picture_panel(&viewer);
    picture->setObjectName(n("ImgEdit1"));
    if (const auto bytes = staff_picture(*session_.conn, session_.company, *person)) picture->set_bytes(*bytes);
    v->addWidget(picture, 1);
    viewer.resize(480, 520);
    show_form(&viewer, form_kind::dialog);
}

void stock_request_screen::open_proforma() {
    const qint64 number = box("mserial_pish")->text().trimmed().toLongLong();
    if (number != 0 && !trade_document_exists(*session_.conn, session_.company, number, {3}))
        throw refusal(QStringLiteral(" اين شماره سند وجود ندارد "));
    if (!session_.has_right(n("MENU_AMKAN_ROYAT")))
        throw refusal(QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    if (number == 0) return;
    const QString screen = n("sale_sanad_pish_view");
    if (!screen_registry::has(screen)) {
        active_prompts().notice(this, QStringLiteral("صفحه «پيش فاکتور» هنوز در دسترس نيست"));
        return;
    }
    // The review opens at the pro-forma an item of its kind hands it; no cartable row stands behind
    // this one, so it neither records a viewing nor offers a reply.
    cartable_link::item shown;
    shown.kind = 27;
    shown.document = number;
    cartable_link::hand_over(shown);
    open_screen(screen, [screen] { return screen_registry::create(screen); });
}

void stock_request_screen::run_search() {
    const goods_request_filter f = search_page_->filter(control_.has_value());
    results_->clear_rows();
    results_->fill(search_goods_requests(*session_.conn, session_.company, f));
    if (results_->row_count() > 0) results_->set_current(0, n("serial"));
}

void stock_request_screen::clear_search() {
    results_->clear_rows();
    search_page_->clear(control_.has_value());
}

void stock_request_screen::tab_shown(int index) {
    // Back on the entry page, the request chosen in the result list is shown.
    if (document_tabs()->widget(index) == entry_page_ && results_->row_count() > 0 && results_->current_row() >= 0) {
        const qint64 chosen = results_->text(results_->current_row(), n("serial")).trimmed().toLongLong();
        if (chosen > 0 && chosen != shown_serial()) show_serial(chosen);
        return;
    }
    if (document_tabs()->widget(index) != picture_page_ || shown_serial() == picture_serial_) return;
    guarded(n("ImgEdit1"), [this] {
        const auto bytes = store().picture(shown_serial());
        picture_serial_ = shown_serial();
        picture_->clear();
        if (bytes) {
            picture_->set_fit(false);
            picture_->set_bytes(*bytes);
        }
    });
}

bool stock_request_screen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == box("mserial") && !adding()) {
        QLineEdit* find = box("mfind_sanad");
        find->clear();
        find->show();
        find->setFocus();
        return true;
    }
    return documents::document_screen::eventFilter(watched, event);
}

// A request found by its number, within the control.
void stock_request_screen::find_typed_serial() {
    QLineEdit* find = box("mfind_sanad");
    find->hide();
    const QString typed = find->text().trimmed();
    if (typed.isEmpty() || typed == box("mserial")->text().trimmed()) return;
    bool whole = false;
    const qint64 serial = typed.toLongLong(&whole);
    std::optional<loaded_goods_request> found = whole && serial > 0 ? store().load(serial) : std::nullopt;
    if (found && control_ &&
        (found->request.vahead != control_->vahead.trimmed() || found->request.name_person != control_->person.trimmed()))
        found.reset();
    if (!found) {
        active_prompts().notice(this, QStringLiteral(" اين شماره درخواست وجود ندارد "));
        return;
    }
    if (has_unsaved_edits() &&
        !active_prompts().yes_no(this, QStringLiteral(" تغييرات ذخيره نشده است ..... آيا مايليد از آنها صرف نظر شود ")))
        return;
    show_serial(serial);
}

}  // namespace stock
