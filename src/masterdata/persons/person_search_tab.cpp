// The search tab of the person screens: the filter fields, their lists and checks, and the
// search that fills the result list.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <tuple>

#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "platform/widgets/button_pictures.h"
#include "library/record_screen.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/persons/person_screen.h"
#include "masterdata/persons/person_screen_layout.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"

namespace masterdata::persons {

namespace {

// The rows as the legal list shows them: every text without its leading and trailing blanks.
db::row_set trimmed_texts(const db::row_set& rows) {
    // The source rows stay as they are and the trimmed copy is returned, so a caller can go on
    // using the stored texts. Values that are not strings, such as numbers, pass through with
    // their type, which a conversion of every value to text would lose.
    std::vector<QVector<QVariant>> shown;
    shown.reserve(size_t(rows.record_count()));
    for (int r = 0; r < rows.record_count(); ++r) {
        QVector<QVariant> row = rows.row_at(r);
        for (QVariant& v : row)
            if (v.typeId() == QMetaType::QString) v = v.toString().trimmed();
        shown.push_back(std::move(row));
    }
    return rows.with_rows(std::move(shown));
}

}  // namespace

// Each control is entered in `edits_`, `combos_` or `checks_` under its object name, and
// read_filter looks it up by that same name, so a name changed here must change there too. The
// grid kind list `indicator_kinds_` must exist before this runs, because its rows are set while
// the tab is being built; `list_` is touched only when the undo button is pressed and may be made
// later.
QWidget* person_screen::build_search_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("SSPanel5"));
    // Three label and control pairs go on a row. The order of the add calls is therefore the order
    // on the screen, and the optional fields of the two kinds of person move the later ones along.
    layout::field_grid f(panel, 3);
    panel->setLayout(f.grid());
    v->addWidget(panel);
    v->addStretch(1);

    if (natural()) f.add(QStringLiteral("نام"), line("m_name"));
    f.add(natural() ? QStringLiteral("فاميلي") : QStringLiteral("نام"), line("m_family"));
    if (!natural()) f.add(QStringLiteral("نام كاركنان"), line("m_nafar"));
    if (natural()) {
        auto* laghab = new person_list_box(page);
        laghab->setObjectName(QStringLiteral("m_laghab"));
        laghab->setEditable(true);
        laghab->setInsertPolicy(QComboBox::NoInsert);
        laghab->addItems({QStringLiteral("مهندس"), QStringLiteral("دكتر"), QStringLiteral("دكتر مهندس")});
        // Adding entries to an empty combo makes the first one current. Without this reset the tab
        // would open with a title already chosen and the search would filter by it.
        laghab->setCurrentIndex(-1);
        combos_.insert(laghab->objectName(), laghab);
        f.add(QStringLiteral("لقب"), laghab);
        // This box has no stored list to be checked against, so typed titles are accepted and only
        // their length is limited. Blanks at the ends do not count: 10 characters pass, 11 keep
        // the focus in the box.
        refuse_leaving(laghab, [laghab] { return laghab->currentText().trimmed().size() <= 10; },
                       QStringLiteral(" خطا طول عنوان نبايد از 10 کارکتر بيشتر باشد.. "));
    } else {
        // A firm's title comes from the job-title list, as on the entry tab.
        f.add(QStringLiteral("عنوان"), list_combo("m_laghab", 5));
    }
    if (natural()) {
        QComboBox* sex = list_combo("m_sex", -1);
        sex->addItems({QStringLiteral("آقاي"), QStringLiteral("خانم")});
        // With no entry current the text is empty, and read_filter then leaves sex out of the
        // search.
        sex->setCurrentIndex(-1);
        f.add(QString(), sex);
    }
    f.add(QStringLiteral("طبقه بندي"), list_combo("m_tabag", 6));
    if (natural()) {
        f.add(QStringLiteral("شغل"), list_combo("m_shoghol", 14));
    } else {
        f.add(QStringLiteral("فعاليت"), list_combo("m_faliat", 7));
        f.add(QStringLiteral("بخش"), list_combo("m_bakhsh", 11));
        f.add(QStringLiteral("شماره ثبت"), line("m_sabat"));
    }
    f.add(QStringLiteral("ارتباط"), list_combo("m_artabat", 8));
    f.add(QStringLiteral("شهر"), list_combo("m_city", 9));
    f.add(QStringLiteral("استان"), list_combo("m_ostan", 10));
    f.add(QStringLiteral("منطقه"), list_combo("mmantageh1", 104));
    f.add(QStringLiteral("ناحيه"), list_combo("mnahiyeh1", 105));
    // These fields exist on both screens under the same names; only some captions differ. The
    // first of each pair is the key read_filter uses, so the caption can change freely and the
    // name cannot.
    for (const auto& [name, caption] :
         std::initializer_list<std::pair<const char*, const char*>>{{"m_economy", "كد اقتصادي"},
                                                                    {"m_post_code", "كد پستي"},
                                                                    {"m_e_mail", "ايميل"},
                                                                    {"m_internet", "سايت"},
                                                                    {"m_address", "آدرس"},
                                                                    {"m_attach", "توضيحات"},
                                                                    {"m_mobile", "موبايل م"},
                                                                    {"m_fax1", "فاكس مستقيم"},
                                                                    {"m_fax2", ""},
                                                                    {"m_tel", "شماره تلفن"},
                                                                    {"m_shenaseh", "کد ملي"}}) {
        QString label = QString::fromUtf8(caption);
        // The natural screen labels the first fax box and leaves the second without a label, while
        // the legal screen puts one caption on both.
        if (!natural() && (QLatin1String(name) == QLatin1String("m_fax1") || QLatin1String(name) == QLatin1String("m_fax2")))
            label = QStringLiteral("فاكس م");
        if (!natural() && QLatin1String(name) == QLatin1String("m_shenaseh")) label = QStringLiteral("شناسه ملي");
        f.add(label, line(name));
    }
    f.add(QStringLiteral("محصول"), build_part_list(page));
    auto* agent = new person_list_box(page);
    agent->setObjectName(QStringLiteral("person_sale_list1"));
    agent->setEditable(true);
    agent->setInsertPolicy(QComboBox::NoInsert);
    combos_.insert(agent->objectName(), agent);
    // The `activated` signal comes from a choice made by the user, not from an index set in code.
    // The text noted here is what the check on leaving compares with, so typing alone does not
    // count as a choice.
    connect(agent, &QComboBox::activated, this, [this, agent](int i) { set_chosen(agent, agent->itemText(i)); });
    refuse_leaving(agent, [this, agent] { return list_entry_ok(agent); }, text::list_entry_invalid());
    f.add(QStringLiteral("نماينده فروش"), agent);
    auto* groups = new person_list_box(page);
    groups->setObjectName(QStringLiteral("file_mix_list"));
    groups->setEditable(true);
    groups->setInsertPolicy(QComboBox::NoInsert);
    // The box gets no entries here. Whoever fills it must give each entry the group's key as its
    // data, because read_filter takes that data and not the name shown.
    combos_.insert(QStringLiteral("file_mix_list"), groups);
    // A group is chosen from the list or typed as its name: the natural screen holds the text to
    // the group last chosen; on the legal one the list follows a group name typed in full, so that
    // the search reads the group shown.
    connect(groups, &QComboBox::activated, this, [this, groups](int i) { set_chosen(groups, groups->itemText(i)); });
    refuse_leaving(groups, [this, groups] {
        const QString typed = groups->currentText().trimmed();
        // An empty box may be left: it means no group is asked for.
        if (typed.isEmpty()) return true;
        if (natural()) return typed == chosen_.value(groups).trimmed();
        // The current entry is tried before the list is walked. When two groups have the same name
        // and the second was picked, the walk alone would jump back to the first.
        const int at = groups->currentIndex();
        if (at >= 0 && groups->itemText(at).trimmed() == typed) return true;
        for (int i = 0; i < groups->count(); ++i) {
            if (groups->itemText(i).trimmed() != typed) continue;
            // Setting the index overwrites the edit text with the entry's own text, so what was
            // typed is kept and put back. Example: entry 0 is current and the name of entry 2 is
            // typed in full; the index becomes 2, its data becomes the group searched for, and the
            // typed text stays as it was.
            const QString shown = groups->currentText();
            groups->setCurrentIndex(i);
            groups->setEditText(shown);
            return true;
        }
        return false;
    }, text::list_entry_invalid());
    f.add(QStringLiteral("مجموع اشخاص"), groups);
    mdate1_ = new widgets::jalali_date_edit(page);
    mdate1_->setObjectName(QStringLiteral("mdate1"));
    mdate2_ = new widgets::jalali_date_edit(page);
    mdate2_->setObjectName(QStringLiteral("mdate2"));
    f.next_row();
    // The upper date stands beyond the button that copies the lower one into it, without a caption.
    f.add(QStringLiteral("از تاريخ ايجاد"), mdate1_);
    QPushButton* date_copy = widgets::push_button(page, "SSCommand12", QStringLiteral("تا"));
    widgets::show_picture(date_copy, widgets::picture::copy_file);
    f.add(QString(), date_copy);
    f.add(QString(), mdate2_);
    // The indicator kinds drop down twice as wide as their boxes.
    // They take typing as well as a choice; what they hold is read by the search as it stands.
    for (const char* name : {"mshakhes1", "mshakhes2"}) {
        auto* kinds = new person_list_box(page);
        kinds->setObjectName(QString::fromLatin1(name));
        kinds->setEditable(true);
        kinds->setInsertPolicy(QComboBox::NoInsert);
        combos_.insert(kinds->objectName(), kinds);
        // The width is worked out at each opening, so it follows the box when the window is
        // resized: a box 120 wide gets a list at least 240 wide.
        kinds->before_open = [kinds] { kinds->view()->setMinimumWidth(2 * kinds->width()); };
    }
    // The indicator kinds and their bounds have no captions of their own.
    QComboBox* indicator1 = combos_.value(QStringLiteral("mshakhes1"));
    f.add(QString(), indicator1);
    f.add(QString(), line("m_shakhes1"));
    f.add(QString(), line("m_shakhes2"));
    QComboBox* indicator2 = combos_.value(QStringLiteral("mshakhes2"));
    f.add(QString(), indicator2);
    f.add(QString(), line("m_shakhes3"));
    f.add(QString(), line("m_shakhes4"));
    // The "تا" buttons copy a range's lower bound into its upper bound.
    const std::tuple<const char*, const char*, const char*> copies[] = {
        {natural() ? "SSCommand7" : "SSCommand11", "m_shakhes1", "m_shakhes2"},
        {natural() ? "SSCommand8" : "SSCommand10", "m_shakhes3", "m_shakhes4"}};
    // The button names differ between the two screens but the boxes they join do not. With 5 in
    // `m_shakhes1` and 9 in `m_shakhes2`, a press leaves 5 in both; whatever the upper box held is
    // overwritten.
    for (const auto& [name, from, to] : copies) {
        QPushButton* b = widgets::push_button(page, name, QStringLiteral("تا"));
        widgets::show_picture(b, widgets::picture::copy_file);
        f.add(QString(), b);
        const QString fr = QString::fromLatin1(from), t = QString::fromLatin1(to);
        connect(b, &QPushButton::clicked, this, [this, fr, t] { edits_.value(t)->setText(edits_.value(fr)->text()); });
    }
    connect(date_copy, &QPushButton::clicked, this, [this] { mdate2_->set_date_text(mdate1_->date_text()); });
    f.next_row();
    // In each pair the first box stands for 1 and the second for 0 when read_filter turns the
    // ticks into a state. Swapping the two here without swapping them there would change only the
    // screen, not the search.
    const std::pair<const char*, const char*> pairs[][2] = {
        {{"only_fax", "فاكس دارد "}, {"notonly_fax", "فاكس ندارند"}},
        {{"only_mail", "ايميل دارد"}, {"notonly_mail", " ايميل ندارند"}},
        {{"ONLY_MOBILE", "موبايل دارد"}, {"notONLY_MOBILE", "موبايل ندارند"}},
        {{"m_unactive", "اشخاص فعال"}, {"m_active", "اشخاص غير فعال"}}};
    for (const auto& p : pairs) {
        // The natural-person screen's captions keep their blanks; the legal-person screen's have none.
        const auto caption = [this](const char* c) {
            return natural() ? QString::fromUtf8(c) : QString::fromUtf8(c).trimmed();
        };
        auto* a = new QCheckBox(caption(p[0].second), page);
        auto* b = new QCheckBox(caption(p[1].second), page);
        a->setObjectName(QString::fromLatin1(p[0].first));
        b->setObjectName(QString::fromLatin1(p[1].first));
        checks_.insert(a->objectName(), a);
        checks_.insert(b->objectName(), b);
        // The two boxes of a pair exclude each other.
        connect(a, &QCheckBox::toggled, b, [b](bool on) {
            // Only a tick clears the partner. The clearing raises `toggled` with false on the
            // other box, which does nothing, so the two handlers do not call each other in a loop.
            // Both boxes may be clear at once.
            if (on) b->setChecked(false);
        });
        connect(b, &QCheckBox::toggled, a, [a](bool on) {
            if (on) a->setChecked(false);
        });
        f.add(QString(), a);
        f.add(QString(), b);
        f.next_row();
    }
    QPushButton* calc = widgets::push_button(page, "m_calc", QStringLiteral("محاسبه"));
    widgets::show_picture(calc, widgets::picture::calculate);
    QPushButton* undo = button("m_undo");
    undo->setParent(page);
    // Giving a widget a new parent hides it in Qt, so the button taken over from the base screen
    // has to be shown again.
    undo->show();
    // The listed persons become a person group from here.
    QPushButton* to_group = widgets::push_button(page, "sendto", QStringLiteral("انتقال به مجموع اشخاص"));
    widgets::show_picture(to_group, widgets::picture::recipients);
    f.add(QString(), calc);
    f.add(QString(), undo);
    f.add(QString(), to_group);
    // Must follow the last add, since the spare height is given to the row after the last one
    // used.
    f.finish();
    connect(to_group, &QPushButton::clicked, this, [this] { store_as_group(); });

    for (widgets::jalali_date_edit* d : {mdate1_, mdate2_}) d->set_check(widgets::jalali_date_edit::check::on_finish);
    connect(calc, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_calc"), [this] { search(); }); });
    connect(undo, &QPushButton::clicked, this, [this, page] {
        result_ = {};
        list_->clear_rows();
        // The three maps hold the controls of the other tabs as well. The ancestor test keeps the
        // reset to this page; without it the person being edited on the entry tab would be wiped.
        for (QLineEdit* e : edits_)
            if (page->isAncestorOf(e)) e->clear();
        for (QCheckBox* c : checks_)
            if (page->isAncestorOf(c)) c->setChecked(false);
        for (QComboBox* c : combos_)
            if (page->isAncestorOf(c)) {
                c->setCurrentIndex(-1);
                if (c->isEditable()) c->setEditText(QString());
                // The noted choice goes together with the text. If it stayed, the old entry could
                // be typed again and pass the check on leaving without having been picked.
                set_chosen(c, QString());
            }
        // The item's name and code are kept outside the combo, so emptying the box above does not
        // reach them.
        mpart_name_.clear();
        mpart_code_.clear();
        mdate1_->clear_date();
        mdate2_->clear_date();
        // The list takes back the layout saved for it, with the indicator columns as the
        // indicator box shows them; of the print choices the class list is ticked again.
        use_saved_grid_layout(session().layout_report_folder, list_, objectName() + QStringLiteral("2.grd"));
        // Comes after the saved layout has been applied, so the tick decides about the thirty
        // columns even where the layout had them otherwise.
        const bool indicators = checks_.value(QStringLiteral("shakhes"))->isChecked();
        for (int k = 1; k <= 30; ++k) list_->set_column_visible(QStringLiteral("shakhes%1").arg(k), indicators);
        checks_.value(QStringLiteral("print_tabag"))->setChecked(true);
        for (const char* choice : {"print_city", "print_post", "print_memail"})
            checks_.value(QString::fromLatin1(choice))->setChecked(false);
    });

    // The indicator kinds (list 72): the search combos, the indicator grid's kind list and the
    // captions of the result list's thirty indicator columns.
    guarded(QStringLiteral("load"), [this, indicator1, indicator2] {
        const std::vector<coded_list_entry> kinds =
            file_list_group(*store_.context().conn, coded_list_kind::person_indicators, store_.context().company);
        std::vector<QVector<QVariant>> rows;
        // One reading of the list serves all three places, so their order is the same. The texts
        // are trimmed because read_filter trims what it reads from the boxes.
        for (const coded_list_entry& e : kinds) {
            indicator1->addItem(e.explain.trimmed());
            indicator2->addItem(e.explain.trimmed());
            rows.push_back({e.explain.trimmed()});
        }
        indicator_kinds_->set_rows(db::row_set({QStringLiteral("explain")}, std::move(rows)));
        // The first addItem made entry 0 current in both boxes. Left so, every search would carry
        // an indicator nobody chose.
        indicator1->setCurrentIndex(-1);
        indicator2->setCurrentIndex(-1);
    });
    return page;
}

// The box shows names, but the search needs a code. The pair `mpart_name_` and `mpart_code_` is
// therefore set from one row when an item is chosen, the name serves to check typed text, and
// read_filter takes the code.
QWidget* person_screen::build_part_list(QWidget* page) {
    widgets::lookup_combo* items = widgets::lookup_box(page, "part_list", 200);
    items->set_columns({widgets::make_column(QStringLiteral("number"), QStringLiteral("كد كالا"), 100),
                        widgets::make_column(QStringLiteral("name"), QStringLiteral("نام"), 220)});
    items->set_display_column(QStringLiteral("name"));
    items->set_value_column(QStringLiteral("number"));
    combos_.insert(items->objectName(), items);
    guarded(QStringLiteral("load"), [this, items] {
        // The items are read once, while the tab is built, for the company of the store's context.
        items->set_rows(active_items(*store_.context().conn, store_.context().company));
    });
    const auto take = [this, items] {
        // With no current row the last choice stays untouched; clearing it is left to the separate
        // callback below.
        if (items->position() < 0) return;
        mpart_name_ = db::value_text(items->value(QStringLiteral("name"))).trimmed();
        mpart_code_ = db::value_text(items->value(QStringLiteral("number"))).trimmed();
    };
    connect(items, &widgets::lookup_combo::chosen, this, take);
    // A typed text passes only as the name last chosen, so the code searched for is that item's.
    require_last_choice(
        items, this, [this] { return mpart_name_; },
        [this] {
            // Both are cleared together, so that a code is not left standing without the name it
            // belongs to.
            mpart_name_.clear();
            mpart_code_.clear();
        },
        take, text::list_entry_invalid());
    // F9 only narrows the list; the key goes on and the narrowed rows show when the list opens.
    filter_by_words_on_f9(items, QStringLiteral("name"), false);
    return items;
}

// Collects the criteria without reading the database or changing the screen. For the text fields
// an empty box means the criterion is left out, not that the stored value must be empty.
person_filter person_screen::read_filter() const {
    person_filter f;
    // A name found in neither map gives an empty text. That lets one table serve both screens:
    // `m_shoghol` is built only for natural persons and `m_bakhsh` only for legal ones, and the
    // absent one simply drops out.
    const auto text = [this](const char* name) {
        if (QLineEdit* e = edits_.value(QString::fromLatin1(name))) return e->text().trimmed();
        if (QComboBox* c = combos_.value(QString::fromLatin1(name))) return c->currentText().trimmed();
        return QString();
    };
    const std::pair<const char*, const char*> equals[] = {
        {"m_laghab", "laghab"},       {"m_sex", "sex"},           {"m_tabag", "tabag"},
        {"m_shoghol", "shoghol"},     {"m_artabat", "artabat"},   {"m_economy", "economy"},
        {"m_post_code", "post_code"}, {"m_e_mail", "e_mail"},     {"m_internet", "internet"},
        {"m_city", "city"},           {"m_ostan", "ostan"},       {"mmantageh1", "mantageh"},
        {"mnahiyeh1", "nahiyeh"},     {"m_mobile", "mobile"},     {"m_fax1", "fax1"},
        {"m_fax2", "fax2"},           {"m_shenaseh", "shenaseh"}, {"m_bakhsh", "bakhsh"},
        {"m_faliat", "faliat"},       {"m_sabat", "sabat"}};
    // The control name on the left is turned into the key on the right: a city typed in `m_city`
    // is stored under `city`.
    for (const auto& [field, column] : equals)
        if (!text(field).isEmpty()) f.equals.insert(QString::fromLatin1(column), text(field));
    // The box shows the agent's name while the criterion carries the agent's code, so this one
    // cannot go through the table above.
    if (QComboBox* agent = combos_.value(QStringLiteral("person_sale_list1")); agent && !text("person_sale_list1").isEmpty())
        f.equals.insert(QStringLiteral("person_sale"), agent_code_of(agent));
    const std::pair<const char*, const char*> contains[] = {
        {"m_name", "name"}, {"m_family", "family"}, {"m_address", "address"}, {"m_attach", "attach"}};
    for (const auto& [field, column] : contains)
        if (!text(field).isEmpty()) f.contains.insert(QString::fromLatin1(column), text(field));
    f.member_name = text("m_nafar");
    // Gives 1 for the first box, 0 for the second and -1 when neither is ticked, so "no" and "not
    // asked" stay apart. The boxes are used without a null test, so both screens must build all
    // four pairs.
    const auto state = [this](const char* yes, const char* no) {
        if (checks_.value(QString::fromLatin1(yes))->isChecked()) return 1;
        if (checks_.value(QString::fromLatin1(no))->isChecked()) return 0;
        return -1;
    };
    f.has_fax = state("only_fax", "notonly_fax");
    f.has_mail = state("only_mail", "notonly_mail");
    f.has_mobile = state("ONLY_MOBILE", "notONLY_MOBILE");
    // Mind the names: `m_unactive` is the box captioned as active persons and gives 1, `m_active`
    // is captioned as inactive persons and gives 0.
    f.active = state("m_unactive", "m_active");
    f.tel = text("m_tel");
    // The text only decides whether an item is asked for; the value is the code noted at the
    // choice. An emptied box thus drops the item even while `mpart_code_` still holds one.
    if (!text("part_list").isEmpty()) f.part = mpart_code_.trimmed();
    QComboBox* groups = combos_.value(QStringLiteral("file_mix_list"));
    // Both tests are needed. Erasing the text of an editable combo can leave its index in place,
    // and a typed text can stand there with no entry behind it, hence without a key.
    if (groups->currentIndex() >= 0 && !groups->currentText().trimmed().isEmpty())
        f.group = groups->currentData().toString();
    f.date_from = mdate1_->date_text();
    f.date_to = mdate2_->date_text();
    // Each indicator goes as kind, lower bound and upper bound, as typed and trimmed. Empty parts
    // are passed on too, and no number check is made here.
    f.indicator1 = {text("mshakhes1"), text("m_shakhes1"), text("m_shakhes2")};
    f.indicator2 = {text("mshakhes2"), text("m_shakhes3"), text("m_shakhes4")};
    return f;
}

void person_screen::search() {
    // The criteria are kept as a snapshot, so a later refresh repeats this search even if the
    // boxes have been altered since.
    searched_ = read_filter();
    search_again();
}

void person_screen::search_again() {
    // Before the first search there is nothing to repeat, and the list is left as it is.
    if (!searched_) return;
    QStringList captions;
    // Position k - 1 stands for column `shakhes` k. Only empty captions at the end are cut: with
    // captions in columns 1, 2 and 4 the list has four entries, the third empty, so the fourth
    // keeps its place.
    for (int k = 1; k <= 30; ++k) captions << list_->column(QStringLiteral("shakhes%1").arg(k)).caption;
    while (!captions.isEmpty() && captions.last().isEmpty()) captions.removeLast();
    result_ = file_person_list(*store_.context().conn, kind(), store_.context().company, *searched_, captions);
    // `result_` keeps the texts as they were read, and for legal persons only the grid gets
    // trimmed ones. The trimming neither drops nor reorders rows, so both sets start out row for
    // row alike.
    list_->fill(natural() ? result_ : trimmed_texts(result_));
}

}  // namespace masterdata::persons
