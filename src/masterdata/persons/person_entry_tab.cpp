// The data-entry tab of the person screens: the header, the particulars, the supplementary tab
// with its indicator, staff, item, attachment and history pages, and the authorised signatures;
// showing a person, reading it back, emptying it and the checks of what was typed.

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/key_filter_rules.h"
#include "library/field_binding.h"
#include "library/show_form.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/number_fields.h"
#include "masterdata/persons/person_screen.h"
#include "masterdata/persons/person_screen_layout.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "shell/screen_registry.h"

namespace masterdata::persons {

namespace {

const QString laghab_too_long = QStringLiteral("خطا طول عنوان نبايد از 10 کارکتر بيشتر باشد..");

// The coded lists of the entry tab's combos (object name, list kind), natural and legal.
struct list_field {
    const char* name;
    int kind;
};

db::row_set explain_rows(const std::vector<coded_list_entry>& entries) {
    std::vector<QVector<QVariant>> rows;
    for (const coded_list_entry& e : entries) rows.push_back({e.explain.trimmed()});
    return db::row_set({QStringLiteral("explain")}, std::move(rows));
}

// The entry tab's controls bound to the person's columns, one declaration per kind: showing a
// person, reading it back and emptying the tab all follow it. The check boxes, the commission
// table, the sales agent's name, the credit limit's display form and the grids are moved by the
// screen itself.
field_binding<person_record> make_person_fields(bool natural) {
    using r = person_record;
    field_binding<r> b;
    b.text(QStringLiteral("mserial"), &r::serial).date(QStringLiteral("mdate"), &r::date);
    if (natural) b.text(QStringLiteral("mname"), &r::name);
    b.text(QStringLiteral("mfamily"), &r::family).text(QStringLiteral("mlaghab"), &r::laghab);
    if (natural) b.text(QStringLiteral("msex"), &r::sex).text(QStringLiteral("mperson"), &r::person);
    else b.text(QStringLiteral("msabat"), &r::sabat);
    b.text(QStringLiteral("mtob"), &r::tob)
        .text(QStringLiteral("mshenaseh"), &r::shenaseh)
        .text(QStringLiteral("meconomy"), &r::economy)
        .text(QStringLiteral("mnagsh"), &r::nagsh)
        .text(QStringLiteral("mostan"), &r::ostan)
        .text(QStringLiteral("mcity"), &r::city)
        .text(QStringLiteral("mmantageh"), &r::mantageh)
        .text(QStringLiteral("mnahiyeh"), &r::nahiyeh)
        .text(QStringLiteral("mtabag"), &r::tabag);
    if (natural) b.text(QStringLiteral("mshoghol"), &r::shoghol);
    else b.text(QStringLiteral("mfaliat"), &r::faliat).text(QStringLiteral("mbakhsh"), &r::bakhsh);
    b.text(QStringLiteral("martabat"), &r::artabat)
        .text(QStringLiteral("mpost_code"), &r::post_code)
        .text(QStringLiteral("MMOBILE"), &r::mobile)
        .text(QStringLiteral("MFAX1"), &r::fax1)
        .text(QStringLiteral("MFAX2"), &r::fax2)
        .text(natural ? QStringLiteral("MFAX3") : QStringLiteral("mfax3"), &r::fax3)
        .text(QStringLiteral("me_mail"), &r::e_mail)
        .text(QStringLiteral("minternet"), &r::internet)
        .text(QStringLiteral("hasab_list"), &r::hasab)
        .text(QStringLiteral("mperson_code_sale"), &r::person_sale)
        .integer(QStringLiteral("matabar2"), &r::atabar2)
        .integer(QStringLiteral("matabar3"), &r::atabar3)
        .integer(QStringLiteral("matabar4"), &r::atabar4)
        .integer(QStringLiteral("matabar5"), &r::atabar5)
        .date(QStringLiteral("matabar_date"), &r::atabar_date)
        .text(QStringLiteral("maddress"), &r::address)
        .text(natural ? QStringLiteral("mattach") : QStringLiteral("Mattach"), &r::attach);
    return b;
}

const field_binding<person_record>& person_fields(person_kind kind) {
    static const field_binding<person_record> natural = make_person_fields(true);
    static const field_binding<person_record> legal = make_person_fields(false);
    return kind == person_kind::natural ? natural : legal;
}

}  // namespace

QLineEdit* person_screen::line(const char* name, int max_length) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    if (max_length > 0) e->setMaxLength(max_length);
    edits_.insert(e->objectName(), e);
    return e;
}

person_list_box* person_screen::list_combo(const char* name, int list_kind) {
    auto* c = new person_list_box(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    combos_.insert(c->objectName(), c);
    // A list of a coded kind is read at opening and again each time it drops down; a negative
    // kind is a list of fixed entries.
    if (list_kind >= 0) {
        list_kinds_.insert(c, list_kind);
        guarded(QStringLiteral("load"), [this, c, list_kind] { fill_list(c, list_kind); });
        c->before_open = [this, c, list_kind] {
            guarded(c->objectName(), [this, c, list_kind] { fill_list(c, list_kind); });
        };
    }
    // Choosing an entry makes it the companion text.
    connect(c, &QComboBox::activated, this, [this, c](int i) { set_chosen(c, c->itemText(i)); });
    // Leaving: a text that is not the entry chosen from the list is refused.
    connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] {
        if (list_entry_ok(c)) return;
        prompts().message(this, text::list_entry_invalid());
        c->setFocus();
    });
    return c;
}

person_list_box* person_screen::pick_combo(const char* name) {
    // Not editable: typed characters do not reach it; its value comes from choosing an entry.
    auto* c = new person_list_box(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    combos_.insert(c->objectName(), c);
    return c;
}

void person_screen::fill_list(QComboBox* box, int list_kind) {
    const QString kept = box->currentText();
    const std::vector<coded_list_entry> entries =
        file_list_group(*store_.context().conn, list_kind, store_.context().company);
    box->blockSignals(true);
    box->clear();
    for (const coded_list_entry& e : entries) box->addItem(e.explain.trimmed());
    box->setCurrentIndex(-1);
    box->setEditText(kept);
    box->blockSignals(false);
}

void person_screen::fill_matrix_list() {
    QComboBox* m = combos_.value(QStringLiteral("mmatrix"));
    m->clear();
    m->addItem(QString(), 0);
    for (const commission_table& t : commission_tables(*store_.context().conn, store_.context().company))
        m->addItem(commission_entry(t), t.serial);
}

void person_screen::fill_agents() {
    for (const char* name : {"person_sale_list", "person_sale_list1", "person_sale_list2"}) {
        QComboBox* box = combos_.value(QString::fromLatin1(name));
        if (!box) continue;
        box->blockSignals(true);
        box->clear();
        for (const person_pick& a : agents_) box->addItem(a.name, a.serial);
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        box->blockSignals(false);
    }
}

bool person_screen::list_entry_ok(QComboBox* box) const {
    const QString typed = box->currentText().trimmed();
    return typed.isEmpty() || typed == chosen_.value(box).trimmed();
}

void person_screen::set_chosen(QComboBox* box, const QString& text) {
    chosen_.insert(box, text);
}

void person_screen::set_combo_text(QComboBox* box, const QString& text) {
    if (!box) return;
    if (box->isEditable()) {
        box->setCurrentIndex(box->findText(text));
        box->setEditText(text);
    } else {
        box->setCurrentIndex(std::max(0, box->findText(text)));
    }
    set_chosen(box, text);
}

QString person_screen::agent_code_of(QComboBox* box) const {
    const QString typed = box->currentText().trimmed();
    if (typed.isEmpty()) return QString();
    if (box->currentIndex() >= 0 && box->itemText(box->currentIndex()).trimmed() == typed)
        return box->currentData().toString();
    for (const person_pick& a : agents_)
        if (a.name == typed) return a.serial;
    return QString();
}

QString person_screen::agent_name_of(const QString& code) const {
    for (const person_pick& a : agents_)
        if (a.serial == code.trimmed()) return a.name;
    return code.trimmed();
}

QWidget* person_screen::build_entry_tab() {
    auto* entry = new QWidget;
    entry_tab_ = entry;
    auto* v = new QVBoxLayout(entry);

    // The header: code, names, title, form of address and the active flag.
    auto* header = new QWidget(entry);
    header->setObjectName(QStringLiteral("Frame1"));
    layout::field_grid h(header, 4);
    header->setLayout(h.grid());
    QLineEdit* serial = line("mserial", 10);
    serial->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), serial));
    h.add(QStringLiteral("كد شخص"), serial);
    watch(serial);
    // The code search: a double click on the code box opens it; a code of this kind is shown.
    QLineEdit* find = line("find_serial", 10);
    find->hide();
    serial->installEventFilter(this);
    h.grid()->addWidget(find, 0, 1);
    connect(find, &QLineEdit::editingFinished, this, [this, find, serial] {
        const QString typed = find->text().trimmed();
        find->hide();
        if (typed.isEmpty() || typed == serial->text().trimmed()) return;
        guarded(QStringLiteral("find_serial"), [this, typed] {
            if (store_.load(typed))
                show_or_empty(typed);
            else
                prompts().notice(this, QStringLiteral(" اين شماره سريال وجود ندارد "));
        });
    });
    if (natural()) {
        h.add(QStringLiteral("نام"), line("mname", 20));
        h.add(QStringLiteral("فاميلي"), line("mfamily", 100));
        watch(edits_.value(QStringLiteral("mname")));
    } else {
        h.add(QStringLiteral("نام"), line("mfamily", 100), 2);
        h.grid()->setColumnStretch(1, 1);
        h.grid()->setColumnStretch(3, 3);
    }
    watch(edits_.value(QStringLiteral("mfamily")));
    QComboBox* laghab = nullptr;
    if (natural()) {
        laghab = new person_list_box(entry);
        laghab->setObjectName(QStringLiteral("mlaghab"));
        laghab->setEditable(true);
        laghab->setInsertPolicy(QComboBox::NoInsert);
        laghab->lineEdit()->setMaxLength(20);
        laghab->addItems({QStringLiteral("مهندس"), QStringLiteral("دكتر"), QStringLiteral("دكتر مهندس")});
        laghab->setCurrentIndex(-1);
        combos_.insert(QStringLiteral("mlaghab"), laghab);
        // The title need not come from the list, but it is at most ten characters long.
        connect(laghab->lineEdit(), &QLineEdit::editingFinished, this, [this, laghab] {
            if (laghab->currentText().trimmed().size() <= 10) return;
            prompts().message(this, laghab_too_long);
            laghab->setFocus();
        });
    } else {
        laghab = list_combo("mlaghab", 5);
    }
    h.add(QStringLiteral("عنوان"), laghab);
    watch(laghab);
    if (natural()) {
        QComboBox* sex = list_combo("msex", -1);
        sex->addItems({QStringLiteral("آقاي"), QStringLiteral("خانم")});
        h.add(QStringLiteral("جنسيت"), sex);
        watch(sex);
    }
    auto* active = new QCheckBox(natural() ? QStringLiteral("فعال") : QStringLiteral(" فعال"), entry);
    active->setObjectName(QStringLiteral("mactive"));
    checks_.insert(QStringLiteral("mactive"), active);
    h.add(QString(), active);
    watch(active);
    v->addWidget(header);

    auto* inner = new QTabWidget(entry);
    inner->setObjectName(QStringLiteral("SSTab2"));
    auto* particulars = new QWidget;
    build_particulars(particulars);
    inner->addTab(particulars, QStringLiteral("مشخصات"));
    inner->addTab(build_supplementary(), QStringLiteral("تکميلي"));
    inner->addTab(build_signatures(), QStringLiteral("امضاهاي مجاز"));
    v->addWidget(inner, 1);

    // Record buttons, the other kind's screen and the exit.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons(), 1);
    QPushButton* other =
        layout::button(entry, "m_person", natural() ? QStringLiteral("اشخاص حقوقي") : QStringLiteral("اشخاص حقيقي"));
    buttons->addWidget(other);
    button("m_exit")->show();
    connect(other, &QPushButton::clicked, this, [this] {
        const QString name = natural() ? QStringLiteral("FILE_unreal") : QStringLiteral("FILE_real");
        guarded(QStringLiteral("m_person"), [name] {
            open_screen(name, [name] { return screen_registry::create(name); });
        });
    });
    v->addLayout(buttons);
    if (!natural()) build_support_tools(entry, v);

    // Date boxes take a valid Solar Hijri date or the empty date; the check shows its message.
    for (widgets::jalali_date_edit* d : {mdate_, matabar_date_})
        connect(d, &QLineEdit::editingFinished, this, [d] {
            if (!validate_jalali_date(d->date_text())) d->setFocus();
        });
    connect(serial, &QLineEdit::editingFinished, this, [this, serial] {
        if (!serial->text().trimmed().isEmpty()) serial->setText(pad_code(serial->text(), store_.code_width()));
    });
    return entry;
}

QWidget* person_screen::build_particulars(QWidget* page) {
    auto* v = new QHBoxLayout(page);
    // Classification, contact and credit.
    auto* frame3 = new QWidget(page);
    frame3->setObjectName(QStringLiteral("Frame3"));
    layout::field_grid f(frame3, 2);
    frame3->setLayout(f.grid());
    const auto place = [&](const QString& caption, QWidget* w) {
        f.add(caption, w);
        watch(w);
    };
    place(QStringLiteral("طبقه بندي"), list_combo("mtabag", 6));
    if (natural())
        place(QStringLiteral("شغل"), list_combo("mshoghol", 14));
    else
        place(QStringLiteral("نوع فعاليت"), list_combo("mfaliat", 7));
    place(QStringLiteral("ارتباط"), list_combo("martabat", 8));
    if (!natural()) place(QStringLiteral("بخش"), list_combo("mbakhsh", 11));
    place(QStringLiteral("تفصيلي"), line("hasab_list", 10));
    place(QStringLiteral("كد اقتصادي"), line("meconomy", 100));
    place(QStringLiteral("كد پستي"), line("mpost_code", 100));
    place(QStringLiteral("ايميل"), line("me_mail", 100));
    place(QStringLiteral("سايت"), line("minternet", 100));
    QLineEdit* limit = line("matabar", 15);
    numbers_->add(limit, number_fields::whole());
    place(QStringLiteral("حد اعتبار"), limit);
    for (int k = 2; k <= 5; ++k) {
        const QByteArray name = "matabar" + QByteArray::number(k);
        QLineEdit* e = line(name.constData(), 20);
        filter_number_keys(e);
        place(QStringLiteral("حد اعتبار ") + QString::number(k), e);
    }
    matabar_date_ = new widgets::jalali_date_edit(frame3);
    matabar_date_->setObjectName(QStringLiteral("matabar_date"));
    place(QStringLiteral("تاريخ اعتبار"), matabar_date_);
    f.finish();
    v->addWidget(frame3, 1);

    // Address and phones.
    auto* frame2 = new QWidget(page);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2v = new QVBoxLayout(frame2);
    f2v->setContentsMargins(0, 0, 0, 0);
    layout::field_grid a(frame2, 2);
    f2v->addLayout(a.grid());
    for (const list_field& l : {list_field{"mostan", 10}, list_field{"mcity", 9}, list_field{"mmantageh", 104},
                                list_field{"mnahiyeh", 105}}) {
        static const QHash<QString, QString> captions{{QStringLiteral("mostan"), QStringLiteral("استان")},
                                                      {QStringLiteral("mcity"), QStringLiteral("شهر")},
                                                      {QStringLiteral("mmantageh"), QStringLiteral("منطقه")},
                                                      {QStringLiteral("mnahiyeh"), QStringLiteral("ناحيه")}};
        QComboBox* c = list_combo(l.name, l.kind);
        a.add(captions.value(QString::fromLatin1(l.name)), c);
        watch(c);
    }
    QLineEdit* address = line("maddress", 1000);
    a.add(QStringLiteral("آدرس"), address, 2);
    watch(address);
    phones_ = new widgets::data_grid(frame2);
    phones_->setObjectName(natural() ? QStringLiteral("ssdbgrid2") : QStringLiteral("SSDBGrid2"));
    phones_->set_columns({grid_col(QStringLiteral("col1"), QStringLiteral("شماره"), 160),
                          grid_col(QStringLiteral("col2"), QStringLiteral("محل"), 200)});
    phones_->set_allow_add_new(true);
    phones_->set_allow_delete(true);
    phones_->set_enter_as_tab(true);
    phones_->setMinimumHeight(160);
    // The place column offers the places list (kind 12), read again each time it opens.
    places_ = new widgets::grid_drop_down(this);
    places_->setObjectName(QStringLiteral("mahal_DropDown"));
    places_->set_columns({grid_col(QStringLiteral("explain"), QStringLiteral("محل"), 200)});
    places_->set_value_column(QStringLiteral("explain"));
    phones_->attach_drop_down(QStringLiteral("col2"), places_);
    const auto read_places = [this] {
        const auto entries = file_list_group(*store_.context().conn, 12, store_.context().company);
        if (!entries.empty()) places_->set_rows(explain_rows(entries));
    };
    guarded(QStringLiteral("load"), read_places);
    connect(places_, &widgets::grid_drop_down::opened, this,
            [this, read_places] { guarded(QStringLiteral("ssdbgrid2"), read_places); });
    connect(places_, &widgets::grid_drop_down::chosen, this, [this](int pos) {
        const int row = phones_->current_row();
        if (row >= 0 && pos >= 0)
            phones_->set_text(row, QStringLiteral("col2"),
                              places_->rows().value_at(pos, QStringLiteral("explain")).toString());
    });
    auto* phones_caption = new QLabel(natural() ? QStringLiteral(" شماره هاي تلفن , فاكس ")
                                                : QStringLiteral(" شماره هاي تلفن , فاكس"),
                                      frame2);
    f2v->addWidget(phones_caption);
    f2v->addWidget(phones_, 1);
    watch(phones_);
    v->addWidget(frame2, 1);
    return page;
}

QWidget* person_screen::build_supplementary() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("SSTab3"));

    // Indicators, with the codes, direct numbers, creation date and sales fields.
    auto* indicators_page = new QWidget;
    auto* iv = new QHBoxLayout(indicators_page);
    auto* frame = new QWidget(indicators_page);
    frame->setObjectName(QStringLiteral("SSFrame2"));
    layout::field_grid f(frame, 2);
    frame->setLayout(f.grid());
    const auto place = [&](const QString& caption, QWidget* w, int span = 1) {
        f.add(caption, w, span);
        watch(w);
    };
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    const QRegularExpression phone(QStringLiteral("\\+?[0-9]*"));
    QLineEdit* shenaseh = line("mshenaseh", 50);
    shenaseh->setValidator(new QRegularExpressionValidator(digits, shenaseh));
    place(natural() ? QStringLiteral("کد ملي") : QStringLiteral("شناسه ملي"), shenaseh);
    if (!natural()) place(QStringLiteral("شماره ثبت"), line("msabat", 50));
    place(QStringLiteral("کد نقش"), line("mnagsh", 50));
    if (natural()) place(QStringLiteral("کد پرسنلي"), line("mperson", 20));
    QLineEdit* mobile = line("MMOBILE", 20);
    mobile->setValidator(new QRegularExpressionValidator(phone, mobile));
    place(QStringLiteral("موبايل مستقيم"), mobile);
    f.next_row();
    auto* fax_label = new QLabel(QStringLiteral("فاكس مستقيم"), frame);
    f.add_wide(fax_label);
    const char* fax3 = natural() ? "MFAX3" : "mfax3";
    for (const auto& [name, caption] : {std::pair<const char*, const char*>{"MFAX1", "پيش شماره"},
                                        {"MFAX2", natural() ? "شماره" : "شماره فکس"},
                                        {fax3, "شماره داخلي فکس"}}) {
        QLineEdit* e = line(name, 20);
        e->setValidator(new QRegularExpressionValidator(phone, e));
        place(QString::fromUtf8(caption), e);
    }
    f.next_row();
    mdate_ = new widgets::jalali_date_edit(frame);
    mdate_->setObjectName(QStringLiteral("mdate"));
    place(QStringLiteral("تاريخ ايجاد"), mdate_);
    QComboBox* tob = pick_combo("mtob");
    tob->addItems({QString(), QStringLiteral("مشارکت مدني"), QStringLiteral("اتباع غير ايراني")});
    place(QStringLiteral("نوع شخص"), tob);
    place(QStringLiteral("جدول پورسانت"), pick_combo("mmatrix"));
    // The sales agent: chosen by name from the agents list; the code is what the save writes.
    auto* agent = new person_list_box(frame);
    agent->setObjectName(QStringLiteral("person_sale_list"));
    agent->setEditable(true);
    agent->setInsertPolicy(QComboBox::NoInsert);
    combos_.insert(agent->objectName(), agent);
    QLineEdit* agent_code = line("mperson_code_sale", 10);
    agent_code->hide();
    connect(agent, &QComboBox::activated, this, [this, agent, agent_code](int i) {
        set_chosen(agent, agent->itemText(i));
        agent_code->setText(agent->itemData(i).toString());
    });
    connect(agent->lineEdit(), &QLineEdit::editingFinished, this, [this, agent, agent_code] {
        if (agent->currentText().trimmed().isEmpty()) {
            agent_code->clear();
            set_chosen(agent, QString());
            return;
        }
        if (list_entry_ok(agent)) return;
        prompts().message(this, text::list_entry_invalid());
        agent->setFocus();
    });
    place(natural() ? QStringLiteral("نماينده فروش") : QStringLiteral(" نماينده فروش"), agent);
    auto* kharej =
        new QCheckBox(natural() ? QStringLiteral("شخص خارجي ميباشد") : QStringLiteral("شرکت خارجي ميباشد"), frame);
    kharej->setObjectName(QStringLiteral("mkharej"));
    checks_.insert(QStringLiteral("mkharej"), kharej);
    place(QString(), kharej);
    if (!natural()) {
        auto* dollat = new QCheckBox(QStringLiteral("شرکت دولتي ميباشد"), frame);
        dollat->setObjectName(QStringLiteral("mdollat"));
        checks_.insert(QStringLiteral("mdollat"), dollat);
        place(QString(), dollat);
        // A firm is never foreign and governmental at once.
        connect(kharej, &QCheckBox::toggled, dollat, [dollat](bool on) {
            if (on) dollat->setChecked(false);
        });
        connect(dollat, &QCheckBox::toggled, kharej, [kharej](bool on) {
            if (on) kharej->setChecked(false);
        });
    }
    f.finish();
    iv->addWidget(frame, 1);
    indicators_ = new widgets::data_grid(indicators_page);
    indicators_->setObjectName(QStringLiteral("SSDBGrid_shakhes"));
    indicators_->set_columns({grid_col(QStringLiteral("shakhes"), QStringLiteral("شاخص اشخاص"), 160),
                              grid_col(QStringLiteral("desc"), QStringLiteral("تعريف"), 200)});
    indicators_->set_allow_add_new(true);
    indicators_->set_allow_delete(true);
    indicator_kinds_ = new widgets::grid_drop_down(this);
    indicator_kinds_->setObjectName(QStringLiteral("shakhes_DropDown"));
    indicator_kinds_->set_columns({grid_col(QStringLiteral("explain"), QStringLiteral("شاخص اشخاص"), 200)});
    indicator_kinds_->set_value_column(QStringLiteral("explain"));
    indicators_->attach_drop_down(QStringLiteral("shakhes"), indicator_kinds_);
    connect(indicator_kinds_, &widgets::grid_drop_down::chosen, this, [this](int pos) {
        const int row = indicators_->current_row();
        if (row >= 0 && pos >= 0)
            indicators_->set_text(row, QStringLiteral("shakhes"),
                                  indicator_kinds_->rows().value_at(pos, QStringLiteral("explain")).toString());
    });
    watch(indicators_);
    iv->addWidget(indicators_, 1);
    tabs->addTab(indicators_page, QStringLiteral("شاخص اشخاص"));

    if (!natural()) {
        members_ = new widgets::data_grid;
        members_->setObjectName(QStringLiteral("SSDBGrid1"));
        members_->set_columns(
            {grid_col(QStringLiteral("onvan"), QStringLiteral("عنوان"), 70),
             grid_col(QStringLiteral("laghab"), QStringLiteral("لقب"), 80),
             grid_col(QStringLiteral("name"), QStringLiteral("نام"), 110),
             grid_col(QStringLiteral("family"), QStringLiteral("نام خانوادگي"), 130),
             grid_col(QStringLiteral("samat"), QStringLiteral("سمت"), 110),
             grid_col(QStringLiteral("inner"), QStringLiteral("داخلي"), 70),
             grid_col(QStringLiteral("number"), QStringLiteral("شماره"), 130)});
        members_->set_allow_add_new(true);
        members_->set_allow_delete(true);
        // The extension takes digits only ("#####").
        members_->set_key_filter(QStringLiteral("inner"), [](QChar ch) { return ch.isDigit(); });
        const auto fixed_list = [this](const char* name, const char* column, const QStringList& entries) {
            auto* dd = new widgets::grid_drop_down(this);
            dd->setObjectName(QString::fromLatin1(name));
            dd->set_columns({grid_col(QStringLiteral("explain"), QString(), 120)});
            dd->set_value_column(QStringLiteral("explain"));
            std::vector<QVector<QVariant>> rows;
            for (const QString& e : entries) rows.push_back({e});
            dd->set_rows(db::row_set({QStringLiteral("explain")}, std::move(rows)));
            members_->attach_drop_down(QString::fromLatin1(column), dd);
            return dd;
        };
        fixed_list("onvan_DropDown", "onvan", {QStringLiteral("آقاي"), QStringLiteral("خانم")});
        fixed_list("laghab_DropDown", "laghab", {QStringLiteral("مهندس"), QStringLiteral("دكتر")});
        posts_ = fixed_list("samat_DropDown", "samat", {});
        const auto read_posts = [this] {
            const auto entries = file_list_group(*store_.context().conn, 13, store_.context().company);
            if (!entries.empty()) posts_->set_rows(explain_rows(entries));
        };
        guarded(QStringLiteral("load"), read_posts);
        connect(posts_, &widgets::grid_drop_down::opened, this,
                [this, read_posts] { guarded(QStringLiteral("SSDBGrid1"), read_posts); });
        for (widgets::grid_drop_down* dd : findChildren<widgets::grid_drop_down*>())
            if (dd->objectName().endsWith(QLatin1String("_DropDown")) && dd != places_ && dd != indicator_kinds_)
                connect(dd, &widgets::grid_drop_down::chosen, this, [this, dd](int pos) {
                    const int row = members_->current_row();
                    const QString col = members_->current_column();
                    if (row >= 0 && pos >= 0 && !col.isEmpty())
                        members_->set_text(row, col, dd->rows().value_at(pos, QStringLiteral("explain")).toString());
                });
        watch(members_);
        tabs->addTab(members_, QStringLiteral("مشخصات كاركنان"));
    }

    items_ = new widgets::data_grid;
    items_->setObjectName(QStringLiteral("SSDBGrid_part"));
    items_->set_columns({grid_col(QStringLiteral("part"), QStringLiteral("كد كالا"), 120),
                         grid_col(QStringLiteral("part_name"), QStringLiteral("نام كالا"), 200),
                         grid_col(QStringLiteral("fee"), QStringLiteral("في"), 120),
                         grid_col(QStringLiteral("desc"), QStringLiteral("توضيحات"), 200)});
    items_->set_column_locked(QStringLiteral("part_name"), true);
    items_->set_allow_add_new(true);
    items_->set_allow_delete(true);
    items_->set_key_filter(QStringLiteral("fee"), [](QChar ch) {
        return ch.isDigit() || ch == QLatin1Char(',') || ch == QLatin1Char('.');
    });
    watch(items_);
    tabs->addTab(items_, QStringLiteral("محصولات"));
    tabs->addTab(build_attachments(), QStringLiteral("ضمائم"));

    history_ = new widgets::data_grid;
    history_->setObjectName(QStringLiteral("history"));
    history_->set_read_only(true);
    history_->set_columns({grid_col(QStringLiteral("carbar"), QStringLiteral("نام کاربر"), 160),
                           grid_col(QStringLiteral("amal"), QStringLiteral("نوع عمل"), 100),
                           grid_col(QStringLiteral("datetime"), QStringLiteral("تاريخ / زمان"), 180)});
    tabs->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    v->addWidget(tabs, 1);

    auto* frame4 = new QWidget(page);
    frame4->setObjectName(QStringLiteral("Frame4"));
    layout::field_grid r(frame4, 1);
    frame4->setLayout(r.grid());
    QLineEdit* remarks = line(natural() ? "mattach" : "Mattach", 1000);
    r.add(QStringLiteral("ملاحظات"), remarks);
    watch(remarks);
    v->addWidget(frame4);
    return page;
}

void person_screen::copy_to_mem() {
    const person_record& p = shown_;
    person_fields(kind()).load(this, p);
    // The texts shown are the entries last chosen in the list combos.
    for (QComboBox* c : combos_)
        if (entry_tab_->isAncestorOf(c)) set_chosen(c, c->currentText());
    set_combo_text(combos_.value(QStringLiteral("person_sale_list")),
                   p.person_sale.trimmed().isEmpty() ? QString() : agent_name_of(p.person_sale));
    {
        QComboBox* m = combos_.value(QStringLiteral("mmatrix"));
        if (m->findData(p.matrix) < 0 && p.matrix != 0) m->addItem(QString::number(p.matrix), p.matrix);
        m->setCurrentIndex(std::max(0, m->findData(p.matrix)));
    }
    numbers_->show_value(edits_.value(QStringLiteral("matabar")), p.atabar ? QString::number(p.atabar) : QString());
    checks_.value(QStringLiteral("mactive"))->setChecked(p.active == 1);
    checks_.value(QStringLiteral("mkharej"))->setChecked(p.kharej == 1);
    if (QCheckBox* d = checks_.value(QStringLiteral("mdollat"))) d->setChecked(p.dollat == 1 && p.kharej != 1);
    phones_->clear_rows();
    for (const person_phone& t : p.phones) {
        while (phones_->row_count() < t.radif) phones_->add_row({QString(), QString()});
        phones_->add_row({t.tel, t.mahal});
    }
    indicators_->clear_rows();
    for (const person_indicator& s : p.indicators) indicators_->add_row({s.shakhes, s.description});
    items_->clear_rows();
    for (const person_item& i : p.items) items_->add_row({i.part, i.part_name, QString::number(i.fee), i.attach});
    if (members_) {
        members_->clear_rows();
        for (const person_member& m : p.members)
            members_->add_row({m.sex, m.laghab, m.name, m.family, m.samat, m.inner_tel, m.tel_new});
    }
    set_stored_code(p.serial);
    fill_attachments();
    attachments_grid_->setEnabled(true);
    history_->fill(store_.history(p.serial));
    signatures_[0] = store_.signature(p.serial, 1);
    signatures_[1] = store_.signature(p.serial, 2);
    signatures_changed_ = false;
    show_signatures();
    picture_number_ = pictures_.count(p.serial) > 0 ? 1 : 0;
    show_picture();
}

person_record person_screen::read_fields() const {
    const auto text = [this](const char* name) {
        if (QLineEdit* e = edits_.value(QString::fromLatin1(name))) return e->text();
        if (QComboBox* c = combos_.value(QString::fromLatin1(name))) return c->currentText();
        return QString();
    };
    person_record r;
    r.kind = kind();
    // The typed values were checked (check_typed) before a save reads them back.
    person_fields(kind()).read(const_cast<person_screen*>(this), r);
    if (text("person_sale_list").trimmed().isEmpty()) r.person_sale.clear();
    r.matrix = combos_.value(QStringLiteral("mmatrix"))->currentData().toInt();
    r.atabar = typed_amount(text("matabar")).value_or(0);
    r.active = checks_.value(QStringLiteral("mactive"))->isChecked() ? 1 : 0;
    r.kharej = checks_.value(QStringLiteral("mkharej"))->isChecked() ? 1 : 0;
    if (QCheckBox* d = checks_.value(QStringLiteral("mdollat"))) r.dollat = d->isChecked() ? 1 : 0;
    for (int i = 0; i < phones_->row_count(); ++i)
        r.phones.push_back({phones_->text(i, QStringLiteral("col1")), phones_->text(i, QStringLiteral("col2")), i});
    for (int i = 0; i < indicators_->row_count(); ++i)
        r.indicators.push_back(
            {indicators_->text(i, QStringLiteral("shakhes")), indicators_->text(i, QStringLiteral("desc"))});
    for (int i = 0; i < items_->row_count(); ++i)
        r.items.push_back({items_->text(i, QStringLiteral("part")), items_->text(i, QStringLiteral("desc")),
                           amount_of(items_->text(i, QStringLiteral("fee"))), items_->text(i, QStringLiteral("part_name"))});
    if (members_)
        for (int i = 0; i < members_->row_count(); ++i) {
            person_member m{members_->text(i, QStringLiteral("onvan")),  members_->text(i, QStringLiteral("laghab")),
                            members_->text(i, QStringLiteral("name")),   members_->text(i, QStringLiteral("family")),
                            members_->text(i, QStringLiteral("samat")),  members_->text(i, QStringLiteral("inner")),
                            members_->text(i, QStringLiteral("number")), i, QString()};
            // A row left wholly empty (the grid's new row) is no contact person.
            if ((m.sex + m.laghab + m.name + m.family + m.samat + m.inner_tel + m.tel_new).trimmed().isEmpty())
                continue;
            m.radif = int(r.members.size());
            r.members.push_back(m);
        }
    return r;
}

std::optional<refusal> person_screen::check_typed() const {
    const auto text = [this](const char* name) {
        QLineEdit* e = edits_.value(QString::fromLatin1(name));
        return e ? e->text() : QString();
    };
    const auto refuse = [](const QString& message, const QString& focus) {
        return std::optional<refusal>(refusal(message, focus));
    };
    // Lists: a text that was not chosen from its list.
    for (auto it = combos_.constBegin(); it != combos_.constEnd(); ++it) {
        QComboBox* c = it.value();
        const QString name = it.key();
        const bool entry_list = list_kinds_.contains(c) || name == QLatin1String("msex") ||
                                name == QLatin1String("person_sale_list");
        if (!entry_list || !entry_tab_->isAncestorOf(c)) continue;
        if (!list_entry_ok(c)) return refuse(text::list_entry_invalid(), name);
    }
    if (natural() && combos_.value(QStringLiteral("mlaghab"))->currentText().trimmed().size() > 10)
        return refuse(laghab_too_long, QStringLiteral("mlaghab"));
    if (!is_digits(text("mshenaseh")))
        return refuse(text::national_code_not_digits(kind()), QStringLiteral("mshenaseh"));
    if (!is_phone_number(text("MMOBILE"))) return refuse(text::mobile_not_number(), QStringLiteral("MMOBILE"));
    for (const char* fax : {"MFAX1", "MFAX2", natural() ? "MFAX3" : "mfax3"})
        if (!is_phone_number(text(fax))) return refuse(text::fax_not_number(), QString::fromLatin1(fax));
    const QString limit_caption = QStringLiteral("حد اعتبار");
    if (!typed_amount(text("matabar"))) return refuse(text::amount_not_number(limit_caption), QStringLiteral("matabar"));
    for (int k = 2; k <= 5; ++k) {
        const QByteArray name = "matabar" + QByteArray::number(k);
        if (!typed_amount(text(name.constData())))
            return refuse(text::amount_not_number(limit_caption + QLatin1Char(' ') + QString::number(k)),
                          QString::fromLatin1(name));
    }
    for (widgets::jalali_date_edit* d : {mdate_, matabar_date_}) {
        const QString message = jalali_date_error(d->date_text());
        if (!message.isEmpty()) return refuse(message, d->objectName());
    }
    for (int i = 0; i < items_->row_count(); ++i)
        if (!items_->text(i, QStringLiteral("part")).trimmed().isEmpty() &&
            !read_amount_text(items_->text(i, QStringLiteral("fee"))).has_value() &&
            !items_->text(i, QStringLiteral("fee")).trimmed().isEmpty())
            return refuse(text::item_fee_not_number(i + 1), QStringLiteral("SSDBGrid_part"));
    if (members_) {
        for (int i = 0; i < members_->row_count(); ++i) {
            const QString inner = members_->text(i, QStringLiteral("inner")).trimmed();
            if (!is_digits(inner) || inner.size() > 5)
                return refuse(text::member_extension_invalid(i + 1), QStringLiteral("SSDBGrid1"));
        }
        if (read_fields().members.size() > size_t(max_members))
            return refuse(text::too_many_members(), QStringLiteral("SSDBGrid1"));
    }
    return std::nullopt;
}

void person_screen::empty_file() {
    shown_ = {};
    shown_.kind = kind();
    // Only the data-entry tab is emptied; the search fields and the list tab keep their values.
    person_fields(kind()).clear(this);
    edits_.value(QStringLiteral("matabar"))->clear();
    for (const char* name : {"mmatrix", "person_sale_list"}) combos_.value(QString::fromLatin1(name))->setCurrentIndex(-1);
    for (QComboBox* c : combos_)
        if (entry_tab_->isAncestorOf(c)) set_chosen(c, QString());
    if (QComboBox* sex = combos_.value(QStringLiteral("msex"))) set_combo_text(sex, QStringLiteral("آقاي"));
    for (widgets::data_grid* g : {phones_, indicators_, items_, members_, attachments_grid_, history_})
        if (g) g->clear_rows();
    signatures_[0].clear();
    signatures_[1].clear();
    signatures_changed_ = false;
    img_edit1_->clear();
    img_edit2_->clear();
    img_edit3_->clear();
    picture_situation_->clear();
    picture_number_ = 0;
    set_stored_code(QString());
}

void person_screen::begin_new() {
    empty_file();
    tabs_->setCurrentIndex(0);
    edits_.value(QStringLiteral("mserial"))->setText(store_.next_free_code());
    checks_.value(QStringLiteral("mactive"))->setChecked(true);
    checks_.value(QStringLiteral("mkharej"))->setChecked(false);
    if (QCheckBox* d = checks_.value(QStringLiteral("mdollat"))) d->setChecked(false);
    attachments_grid_->setEnabled(false);  // files belong to a saved code
    edits_.value(QStringLiteral("mserial"))->setFocus();
}

}  // namespace masterdata::persons
