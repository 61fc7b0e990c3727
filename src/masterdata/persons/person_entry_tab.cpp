// The data-entry tab of the person screens: the header and the authorised signatures; showing a
// person, reading it back, emptying it and the checks of what was typed.

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "library/field_binding.h"
#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/key_filter_rules.h"
#include "library/lookup_binding.h"
#include "library/show_form.h"
#include "masterdata/coded_list_queries.h"
#include "platform/widgets/number_fields.h"
#include "masterdata/persons/person_screen.h"

#include "platform/widgets/input_rules.h"
#include "masterdata/persons/person_screen_layout.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "shell/screen_registry.h"

namespace masterdata::persons {

namespace {

const QString laghab_too_long = QStringLiteral("خطا طول عنوان نبايد از 10 کارکتر بيشتر باشد..");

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
    auto* e = widgets::text_box(this, name);
    if (max_length > 0) e->setMaxLength(max_length);
    edits_.insert(e->objectName(), e);
    return e;
}

namespace {

using namespace Qt::StringLiterals;

// The legal-person screen's search fields that take any entry of their list, of those the ones
// whose list is first read when it drops down, and the ones whose list stays as it was when the
// coded list comes back empty.
bool legal_search_field(const QString& name) {
    static const QSet<QString> fields{u"m_laghab"_s, u"m_tabag"_s, u"m_faliat"_s, u"m_artabat"_s, u"m_city"_s,
                                      u"m_ostan"_s,  u"m_bakhsh"_s, u"mmantageh1"_s, u"mnahiyeh1"_s,
                                      u"person_sale_list1"_s};
    return fields.contains(name);
}
bool filled_when_opened(const QString& name) {
    static const QSet<QString> fields{u"m_laghab"_s, u"m_tabag"_s, u"m_faliat"_s, u"m_artabat"_s,
                                      u"m_city"_s,   u"m_ostan"_s, u"m_bakhsh"_s};
    return fields.contains(name);
}
bool keeps_list_when_none(const QString& name) {
    static const QSet<QString> fields{u"m_tabag"_s, u"m_faliat"_s, u"m_artabat"_s, u"m_city"_s, u"m_ostan"_s,
                                      u"m_bakhsh"_s};
    return fields.contains(name);
}

}  // namespace

person_list_box* person_screen::list_combo(const char* name, int list_kind) {
    auto* c = new person_list_box(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    combos_.insert(c->objectName(), c);
    // A list of a coded kind is read at opening and again each time it drops down (the legal
    // screen's search lists only when they drop down); a negative kind is a list of fixed entries.
    if (list_kind >= 0) {
        list_kinds_.insert(c, list_kind);
        const bool read_in_order =
            natural() && std::any_of(opening_lists().begin(), opening_lists().end(),
                                     [c](const auto& l) { return c->objectName() == QLatin1String(l.first); });
        if (!read_in_order && (natural() || !filled_when_opened(c->objectName())))
            guarded(QStringLiteral("load"), [this, c, list_kind] { fill_list(c, list_kind); });
        c->before_open = [this, c, list_kind] {
            guarded(c->objectName(), [this, c, list_kind] { fill_list(c, list_kind); });
        };
    }
    // Choosing an entry makes it the companion text.
    connect(c, &QComboBox::activated, this, [this, c](int i) { set_chosen(c, c->itemText(i)); });
    // Leaving: a text that is not the entry chosen from the list is refused.
    refuse_leaving(c, [this, c] { return list_entry_ok(c); }, text::list_entry_invalid());
    return c;
}

void person_screen::refuse_leaving(QComboBox* box, std::function<bool()> ok, const QString& message) {
    check_on_leave(box, [this, ok = std::move(ok), message] {
        if (ok()) return true;
        prompts().message(this, message);
        return false;
    });
}

person_list_box* person_screen::pick_combo(const char* name, bool shows_any_text) {
    // Typed characters do not reach it; its value comes from choosing an entry.
    auto* c = new person_list_box(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(shows_any_text);
    if (shows_any_text) c->setInsertPolicy(QComboBox::NoInsert);
    // Its value changes only by a pick from its list: typed characters, the arrows and the wheel
    // leave it as it is.
    widgets::pick_only(c);
    combos_.insert(c->objectName(), c);
    return c;
}


const std::vector<std::pair<const char*, int>>& person_screen::opening_lists() {
    static const std::vector<std::pair<const char*, int>> lists{{"mtabag", 6},      {"mshoghol", 14},  {"martabat", 8},
                                                                {"mmantageh", 104}, {"mnahiyeh", 105}, {"mcity", 9},
                                                                {"mostan", 10}};
    return lists;
}

void person_screen::fill_list(QComboBox* box, int list_kind, bool as_stored) {
    const std::vector<coded_list_entry> entries =
        file_list_group(*store_.context().conn, list_kind, store_.context().company, as_stored);
    // With no entry: the legal screen's search lists keep the entries they had; the region and
    // district search lists are emptied with their text; every other list is emptied and keeps
    // the text.
    const QString name = box->objectName();
    if (entries.empty() && !natural() && keeps_list_when_none(name)) return;
    const bool drops_text = entries.empty() && (name == u"mmantageh1"_s || name == u"mnahiyeh1"_s);
    const QString kept = drops_text ? QString() : box->currentText();
    box->blockSignals(true);
    box->clear();
    for (const coded_list_entry& e : entries) box->addItem(as_stored ? e.explain : e.explain.trimmed());
    box->setCurrentIndex(-1);
    box->setEditText(kept);
    box->blockSignals(false);
}

void person_screen::fill_accounts(QComboBox* box) {
    // The shared detail-account list, read again only when the stamp of the detail accounts
    // moved; a box already showing this reading of it keeps its entries.
    const QString kind = QStringLiteral("list_hasab_taf");
    const db::row_set& accounts = lists_.rows(*store_.context().conn, store_.context().company, kind);
    const QVariant reading = QVariant::fromValue(lists_.reading(kind));
    if (box->property("account_reading") == reading) return;
    box->setProperty("account_reading", reading);
    const int number = accounts.column_index(QStringLiteral("number"));
    const int name = accounts.column_index(QStringLiteral("name"));
    const auto at = [&accounts](int row, int column) {
        return column < 0 ? QString() : accounts.value_at(row, column).toString().trimmed();
    };
    const QString kept = box->currentText();
    box->blockSignals(true);
    if (!natural()) {
        // The legal screen lists the accounts by number, number first, in both boxes; the shared
        // list keeps its own order for the other screens.
        std::vector<int> rows(accounts.record_count());
        for (int i = 0; i < int(rows.size()); ++i) rows[i] = i;
        std::stable_sort(rows.begin(), rows.end(), [&at, number](int a, int b) { return at(a, number) < at(b, number); });
        std::vector<layout::column_entry> entries;
        for (const int i : rows) entries.push_back({{at(i, number), at(i, name)}, {}});
        layout::fill_columns(box, {QStringLiteral("شماره"), QStringLiteral("نام")}, 0, entries);
    } else if (box->objectName() == u"mserial") {
        // The code box lists the accounts by name and number.
        std::vector<layout::two_column_entry> entries;
        for (int i = 0; i < accounts.record_count(); ++i) entries.push_back({{at(i, name), at(i, number)}, {}});
        layout::fill_two_columns(box, {QStringLiteral("نام"), QStringLiteral("شماره")}, 1, entries);
    } else {
        box->clear();
        for (int i = 0; i < accounts.record_count(); ++i) {
            box->addItem(at(i, number));
            box->setItemData(i, at(i, name), Qt::ToolTipRole);
        }
    }
    box->setCurrentIndex(-1);
    box->setEditText(kept);
    box->blockSignals(false);
}

void person_screen::take_account(QComboBox* code_box, int i) {
    if (i < 0 || i >= code_box->count()) return;
    const QString number = code_box->itemText(i);
    const QString name = code_box->itemData(i, Qt::ToolTipRole).toString();
    edits_.value(QStringLiteral("mserial"))->setText(number);
    if (QComboBox* account = combos_.value(QStringLiteral("hasab_list"))) set_combo_text(account, number);
    if (QLineEdit* named = edits_.value(natural() ? QStringLiteral("mname") : QStringLiteral("mfamily")))
        named->setText(name);
    mark_dirty();
}

void person_screen::fill_matrix_list() {
    QComboBox* m = combos_.value(QStringLiteral("mmatrix"));
    m->clear();
    for (const commission_table& t : commission_tables(*store_.context().conn, store_.context().company))
        m->addItem(commission_entry(t), t.serial);
}

void person_screen::fill_agents() {
    for (const char* name : {"person_sale_list", "person_sale_list1", "person_sale_list2"}) {
        QComboBox* box = combos_.value(QString::fromLatin1(name));
        if (!box) continue;
        box->blockSignals(true);
        // Each agent list drops down as code, kind of person and name, and shows the name; only
        // the code and the name carry a heading.
        std::vector<layout::column_entry> entries;
        for (const person_pick& a : agents_)
            entries.push_back({{a.serial, QString::number(a.no_person), a.name}, a.serial});
        layout::fill_columns(box, {QStringLiteral("سريال"), QString(), QStringLiteral("نام")}, 2, entries);
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        box->blockSignals(false);
    }
}

bool person_screen::list_entry_ok(QComboBox* box) const {
    const QString typed = box->currentText().trimmed();
    if (typed.isEmpty()) return true;
    // The legal screen's search fields keep no chosen text: an entry of their list passes,
    // chosen or typed in full.
    if (!natural() && legal_search_field(box->objectName())) {
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).trimmed() == typed) return true;
        return false;
    }
    return typed == chosen_.value(box).trimmed();
}

void person_screen::set_chosen(QComboBox* box, const QString& text) {
    chosen_.insert(box, text);
    if (mhasab_ && box->objectName() == u"hasab_list") mhasab_->setText(text);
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
    // A person no longer listed as an agent shows by name; a code of no person of the company
    // shows no agent, and the save then writes none.
    return person_display_name(*store_.context().conn, store_.context().company, code).value_or(QString());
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
    // The code box drops down the shared detail-account list (read again as it opens when the
    // detail accounts' stamp moved):
    // choosing one makes the person of that account, its number the code and the detail account,
    // its name the person's name. Typing into it takes only what a code takes.
    auto* code_box = new person_list_box(header);
    code_box->setObjectName(QStringLiteral("mserial"));
    code_box->setEditable(true);
    code_box->setInsertPolicy(QComboBox::NoInsert);
    code_box->setCompleter(nullptr);  // a typed code is never completed to an account's number
    code_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Wide enough for a whole code (five digits, or more once widened) beside its drop-down arrow.
    code_box->setMinimumContentsLength(7);
    QLineEdit* serial = code_box->lineEdit();
    serial->setObjectName(QStringLiteral("mserial"));
    serial->setMaxLength(10);
    edits_.insert(serial->objectName(), serial);
    guarded(QStringLiteral("load"), [this, code_box] { fill_accounts(code_box); });
    code_box->before_open = [this, code_box] {
        guarded(code_box->objectName(), [this, code_box] { fill_accounts(code_box); });
    };
    connect(code_box, &QComboBox::activated, this, [this, code_box](int i) { take_account(code_box, i); });
    // The combo box hands typed keys straight to its line edit: the keys are filtered where they arrive.
    filter_number_keys(code_box, key_filter_kind::number);
    filter_number_keys(serial, key_filter_kind::number);
    code_box->installEventFilter(this);
    h.add(QString(), code_box);
    watch(code_box);
    watch(serial);
    // The code search: a double click on the code box opens it; a code of this kind is shown.
    QLineEdit* find = line("find_serial", 10);
    find->hide();
    find->installEventFilter(this);
    serial->installEventFilter(this);
    h.grid()->addWidget(find, 0, 1);
    connect(find, &QLineEdit::editingFinished, this, [this, find, serial] {
        const QString typed = find->text().trimmed();
        find->hide();
        if (typed.isEmpty() || typed == serial->text().trimmed()) return;
        guarded(QStringLiteral("find_serial"), [this, typed] {
            if (store_.load(typed)) {
                if (may_drop_edits()) show_or_empty(typed);
            } else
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
        refuse_leaving(laghab, [laghab] { return laghab->currentText().trimmed().size() <= 10; }, laghab_too_long);
    } else {
        laghab = list_combo("mlaghab", 5);
    }
    h.add(QString(), laghab);
    watch(laghab);
    if (natural()) {
        QComboBox* sex = list_combo("msex", -1);
        sex->addItems({QStringLiteral("آقاي"), QStringLiteral("خانم")});
        h.add(QString(), sex);
        watch(sex);
    }
    auto* active = new QCheckBox(natural() ? QStringLiteral("فعال") : QStringLiteral(" فعال"), entry);
    active->setObjectName(QStringLiteral("mactive"));
    checks_.insert(QStringLiteral("mactive"), active);
    h.add(QString(), active);
    watch(active);
    v->addWidget(header);

    auto* inner = new QTabWidget(entry);
    inner_tabs_ = inner;
    inner->setObjectName(QStringLiteral("SSTab2"));
    auto* particulars = new QWidget;
    build_particulars(particulars);
    inner->addTab(particulars, QStringLiteral("مشخصات"));
    inner->addTab(build_supplementary(), QStringLiteral("تکميلي"));
    inner->addTab(build_signatures(), QStringLiteral("امضاهاي مجاز"));
    connect(inner, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == signature_tab) guarded(QStringLiteral("SSTab2"), [this] { load_signatures(); });
    });
    v->addWidget(inner, 1);

    // Record buttons, the other kind's screen and the exit.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons(), 1);
    QPushButton* other = widgets::push_button(
        entry, "m_person", natural() ? QStringLiteral("اشخاص حقوقي") : QStringLiteral("اشخاص حقيقي"));
    widgets::show_picture(other, widgets::picture::person);
    buttons->addWidget(other);
    show_exit_button(true);
    connect(other, &QPushButton::clicked, this, [this] {
        const QString name = natural() ? QStringLiteral("FILE_unreal") : QStringLiteral("FILE_real");
        guarded(QStringLiteral("m_person"), [name] {
            open_screen(name, [name] { return screen_registry::create(name); });
        });
    });
    v->addLayout(buttons);

    // Date boxes take a valid Solar Hijri date or the empty date; the check shows its message.
    for (widgets::jalali_date_edit* d : {mdate_, matabar_date_}) d->set_check(widgets::jalali_date_edit::check::on_finish);
    return entry;
}

void person_screen::copy_to_mem() {
    const person_record& p = shown_;
    person_fields(kind()).load(this, p);
    // The texts shown are the entries last chosen in the list combos.
    for (QComboBox* c : combos_)
        if (entry_tab_->isAncestorOf(c)) set_chosen(c, c->currentText());
    set_combo_text(combos_.value(QStringLiteral("person_sale_list")),
                   names_no_agent(p.person_sale) ? QString() : agent_name_of(p.person_sale));
    // The commission table shows its number alone; a pick shows the entry (number, tab, name).
    combos_.value(QStringLiteral("mmatrix"))->setEditText(QString::number(p.matrix));
    numbers_->show_value(edits_.value(QStringLiteral("matabar")), p.atabar ? QString::number(p.atabar) : QString());
    checks_.value(QStringLiteral("mactive"))->setChecked(p.active == 1);
    checks_.value(QStringLiteral("mkharej"))->setChecked(p.kharej == 1);
    if (QCheckBox* d = checks_.value(QStringLiteral("mdollat"))) d->setChecked(p.dollat == 1 && p.kharej != 1);
    phones_->clear_rows();
    for (const person_phone& t : p.phones) phones_->add_row({t.tel, t.mahal});
    indicators_->clear_rows();
    for (const person_indicator& s : p.indicators) indicators_->add_row({s.shakhes, s.description});
    items_->clear_rows();
    for (const person_item& i : p.items) items_->add_row({i.part, i.part_name, QString::number(i.fee), i.attach});
    if (members_) {
        members_->clear_rows();
        for (const person_member& m : p.members)
            members_->add_row({m.sex, m.laghab, m.name, m.family, m.samat, m.inner_tel, m.tel_new});
    }
    // Every satellite grid stands on its first row, however the person came to be shown (a move,
    // a save, Cancel).
    for (widgets::data_grid* g : {phones_, indicators_, items_, members_})
        if (g && g->row_count() > 0) g->set_current(0, g->column_name(0));
    set_stored_code(p.serial);
    fill_attachments();
    attachments_grid_->setEnabled(true);
    history_->fill(store_.history(p.serial));
    // The specimens are read while their tab shows; otherwise when it is opened.
    signatures_[0].clear();
    signatures_[1].clear();
    signatures_of_.clear();
    signatures_changed_ = false;
    show_signatures();
    if (inner_tabs_->currentIndex() == signature_tab) load_signatures();
    // The gallery is read when its tab shows.
    if (tabs_->currentIndex() == picture_tab) show_gallery_tab();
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
    r.matrix = commission_table_number(combos_.value(QStringLiteral("mmatrix"))->currentText());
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
    // Every contact row is kept, an empty one too, under its position in the grid; only the
    // grid's new row, left untouched at the end, is no row yet.
    if (members_)
        for (int i = 0; i < members_->held_row_count(); ++i)
            r.members.push_back({members_->text(i, QStringLiteral("onvan")), members_->text(i, QStringLiteral("laghab")),
                                 members_->text(i, QStringLiteral("name")), members_->text(i, QStringLiteral("family")),
                                 members_->text(i, QStringLiteral("samat")), members_->text(i, QStringLiteral("inner")),
                                 members_->text(i, QStringLiteral("number")), i, QString()});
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
                                name == QLatin1String("person_sale_list") || name == QLatin1String("hasab_list");
        if (!entry_list || !entry_tab_->isAncestorOf(c)) continue;
        if (!list_entry_ok(c)) return refuse(text::list_entry_invalid(), name);
    }
    if (natural() && combos_.value(QStringLiteral("mlaghab"))->currentText().trimmed().size() > 10)
        return refuse(laghab_too_long, QStringLiteral("mlaghab"));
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
    // The person's particulars are emptied; the detail account, the credit limits, the grids and
    // the pictures stay as they are (and the natural screen's title and form of address).
    static const QStringList kept_both = {QStringLiteral("hasab_list"),  QStringLiteral("matabar2"),
                                          QStringLiteral("matabar3"),    QStringLiteral("matabar4"),
                                          QStringLiteral("matabar5"),    QStringLiteral("matabar_date")};
    static const QStringList kept_natural = kept_both + QStringList{QStringLiteral("mlaghab"), QStringLiteral("msex")};
    const QStringList& kept = natural() ? kept_natural : kept_both;
    for (const QString& name : person_fields(kind()).controls())
        if (!kept.contains(name)) fields::clear_control(fields::control(this, name));
    for (const char* name : {"mmatrix", "person_sale_list"}) combos_.value(QString::fromLatin1(name))->setCurrentIndex(-1);
    for (QComboBox* c : combos_)
        if (entry_tab_->isAncestorOf(c) && !kept.contains(c->objectName())) set_chosen(c, QString());
    for (const char* name : {"mkharej", "mactive", "mdollat"})
        if (QCheckBox* b = checks_.value(QString::fromLatin1(name))) b->setChecked(false);
    // The place and trade lists show a blank entry.
    if (natural())
        for (const char* name : {"mcity", "mostan", "mtabag", "mshoghol", "martabat", "mmantageh", "mnahiyeh"})
            show_blank_entry(combos_.value(QString::fromLatin1(name)));
    else
        for (const char* name :
             {"mlaghab", "mcity", "mostan", "mmantageh", "mnahiyeh", "mtabag", "mfaliat", "mbakhsh", "martabat"})
            show_blank_entry(combos_.value(QString::fromLatin1(name)));
    set_stored_code(QString());
    // A new person's entry ended (saved or cancelled) on no person: the files grid is open again,
    // and does nothing until a person is shown.
    attachments_grid_->setEnabled(true);
}

void person_screen::show_blank_entry(QComboBox* box) {
    if (!box) return;
    const QString blanks(20, QLatin1Char(' '));
    if (box->findText(blanks) < 0) box->addItem(blanks);
    set_combo_text(box, blanks);
}

void person_screen::mode_changed() {
    master_data_screen::mode_changed();
    // The batch agent button waits for a user who may change persons.
    if (auto* b = findChild<QPushButton*>(QStringLiteral("m_update1"))) b->setEnabled(can_update());
    // The legal screen emptied disables delete until it is next activated (its rule then enables
    // delete by the right alone).
    if (!natural() && mode() == screen_mode::empty) button("m_delete")->setEnabled(false);
    using namespace Qt::StringLiterals;
    // The fields that wait for a new person while none is shown, by object name as each kind's
    // screen names them.
    static const QStringList natural_locked = {
        u"mname"_s,  u"mfamily"_s, u"maddress"_s, u"mattach"_s, u"mpost_code"_s, u"meconomy"_s, u"mshenaseh"_s,
        u"mperson"_s, u"mnagsh"_s, u"mmobile"_s, u"mfax1"_s, u"mfax2"_s, u"mfax3"_s, u"minternet"_s, u"me_mail"_s,
        u"mperson_code_sale"_s, u"mperson_sale"_s, u"mcity"_s, u"mostan"_s, u"mtabag"_s, u"mshoghol"_s,
        u"martabat"_s, u"mmantageh"_s, u"mnahiyeh"_s, u"mtob"_s, u"mmatrix"_s, u"person_sale_list"_s, u"mdate"_s,
        u"mkharej"_s, u"mactive"_s, u"mlaghab"_s, u"msex"_s};
    // The legal screen's code box waits too; the natural one stays open.
    static const QStringList legal_locked = {
        u"mserial"_s, u"mfamily"_s, u"mlaghab"_s, u"mcity"_s, u"mostan"_s, u"mmantageh"_s, u"mnahiyeh"_s, u"mtabag"_s,
        u"mfaliat"_s, u"mbakhsh"_s, u"martabat"_s, u"maddress"_s, u"mattach"_s, u"mpost_code"_s, u"meconomy"_s,
        u"mshenaseh"_s, u"mnagsh"_s, u"mtob"_s, u"mmatrix"_s, u"mfax1"_s, u"mfax2"_s, u"mfax3"_s, u"mmobile"_s,
        u"msabat"_s, u"minternet"_s, u"me_mail"_s, u"person_sale_list"_s, u"mperson_code_sale"_s,
        u"mperson_sale"_s, u"mdate"_s, u"mdollat"_s, u"mkharej"_s, u"mactive"_s};
    const QStringList& locked = natural() ? natural_locked : legal_locked;
    const bool open = mode() != screen_mode::empty;
    for (QWidget* w : entry_tab_->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && locked.contains(w->objectName().toLower())) w->setEnabled(open);
}

void person_screen::begin_new() {
    empty_file();
    // A new person starts with nothing of the one shown before.
    person_fields(kind()).clear(this);
    edits_.value(QStringLiteral("matabar"))->clear();
    for (QComboBox* c : combos_)
        if (entry_tab_->isAncestorOf(c)) set_chosen(c, QString());
    if (QComboBox* sex = combos_.value(QStringLiteral("msex"))) set_combo_text(sex, QStringLiteral("آقاي"));
    if (natural())
        for (const char* name : {"mmantageh", "mnahiyeh"}) show_blank_entry(combos_.value(QString::fromLatin1(name)));
    for (widgets::data_grid* g : {phones_, indicators_, items_, members_, attachments_grid_})
        if (g) g->clear_rows();
    signatures_[0].clear();
    signatures_[1].clear();
    signatures_of_.clear();
    signatures_changed_ = false;
    img_edit1_->clear();
    img_edit2_->clear();
    tabs_->setCurrentIndex(0);
    edits_.value(QStringLiteral("mserial"))->setText(store_.next_free_code());
    checks_.value(QStringLiteral("mactive"))->setChecked(true);
    checks_.value(QStringLiteral("mkharej"))->setChecked(false);
    if (QCheckBox* d = checks_.value(QStringLiteral("mdollat"))) d->setChecked(false);
    attachments_grid_->setEnabled(false);  // files belong to a saved code
    edits_.value(QStringLiteral("mserial"))->setFocus();
}

}  // namespace masterdata::persons
