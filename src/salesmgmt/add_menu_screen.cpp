/*
 * Builds the screen on which the additions and deductions of sales and purchase invoices are
 * defined, with an entry tab and a list tab. item_fields() describes how the values of an add_menu
 * are shown in controls and read back, and source() gives the base class the store calls for
 * moving, loading, saving and deleting. The constructor makes the controls from that description,
 * lays them out and adds the rules and the question for items in use. The overrides after it
 * extend steps of the base class to the held account codes, the tax rows and the fixed calculation
 * basis.
 */
#include "salesmgmt/add_menu_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/number_fields.h"
#include "salesmgmt/screen_parts.h"
#include "schema/table_declaration.h"

namespace salesmgmt {

namespace {

using documents::document_column;

// The same wording as services::texts::invalid_value, but a constant of its own: rewording one
// leaves the other as it is.
const QString invalid_value = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// A typed number of a box: blank is 0, grouping commas are dropped, anything else is refused
// with the box focused.
template <class T>
T typed(const QLineEdit* box) {
    QString t = box->text().trimmed();
    t.remove(QLatin1Char(','));
    // Tested after the commas are gone, so "1,250" is parsed as 1250 and a lone comma counts as
    // blank.
    if (t.isEmpty()) return T();
    const auto v = T::parse(t);
    if (!v) throw refusal(invalid_value, box->objectName());
    return *v;
}

// The code last taken from an account box's list, or loaded with the item.
constexpr const char* held_code_property = "held_account_code";

// A box for which no code has been held yet lacks the property, and that reads as empty text.
QString held_code(const widgets::lookup_combo* box) {
    return box->property(held_code_property).toString();
}

// An account box takes a code typed by hand only when it is the code last taken from its list
// or loaded with the item, even when the list holds the code typed; a blank box passes.
void hold_chosen_code(widgets::lookup_combo* box, QWidget* screen) {
    // The text is trimmed here just as copy_to_mem() trims it for a loaded item, so both ways of
    // holding a code leave the same form to compare with.
    QObject::connect(box, &widgets::lookup_combo::chosen, box,
                     [box](int) { box->setProperty(held_code_property, box->currentText().trimmed()); });
    // The held code is handed over as a function, so the check sees the code held at that moment
    // and not the one held when the box was set up.
    require_last_choice(
        box, screen, [box] { return held_code(box); }, {}, {}, invalid_value);
}

QString shown_rate(core::rate r) {
    return r.is_zero() ? QString() : r.format();
}

// A percentage or an amount: blank while it is zero, read strictly.
template <class T>
screen_description<add_menu>& figure(screen_description<add_menu>& d, const char* name, T add_menu::*m,
                                     int length) {
    // Zero is shown as blank and typed() reads blank as zero, so a zero survives being shown and
    // read back, and an empty box cannot stand for "unknown". Reading may throw the refusal of
    // typed(). T follows from the member given, which selects the parser: a rate or an amount.
    return d.custom(
        QString::fromLatin1(name), QString(), control_kind::line,
        [m](QWidget* w, const add_menu& r) {
            widgets::show_whole(static_cast<QLineEdit*>(w), (r.*m).is_zero() ? QString() : (r.*m).format());
        },
        [m](QWidget* w, add_menu& r) { r.*m = typed<T>(static_cast<QLineEdit*>(w)); }, {.length = length});
}

// A text kept without the blanks around it.
screen_description<add_menu>& trimmed(screen_description<add_menu>& d, const char* name, QString add_menu::*m,
                                      const char* column) {
    return d.custom(
        QString::fromLatin1(name), QString(), control_kind::line,
        [m](QWidget* w, const add_menu& r) { static_cast<QLineEdit*>(w)->setText(r.*m); },
        [m](QWidget* w, add_menu& r) { r.*m = static_cast<QLineEdit*>(w)->text().trimmed(); },
        {.column = QString::fromLatin1(column)});
}

// A check box ticked when `m` is 1 (`first`) or is not 1; the first box of a pair sets `m`.
screen_description<add_menu>& basis(screen_description<add_menu>& d, const char* name, const QString& caption,
                                    int add_menu::*m, bool first) {
    // With a value of 1 the first box gets (1 == 1) == true and is ticked, and the second gets (1
    // == 1) == false and is not. With 2, or a stored 0, it is the other way round.
    return d.custom(
        QString::fromLatin1(name), caption, control_kind::flag,
        [m, first](QWidget* w, const add_menu& r) { fields::put_flag(w, (r.*m == 1) == first); },
        [m, first](QWidget* w, add_menu& r) {
            // An unticked first box gives 2, so a stored 0 turns into 2 once it is read back. The
            // second box writes nothing, so its tick has no effect on the item.
            if (first) r.*m = fields::take_flag(w) ? 1 : 2;
        });
}

// A ledger or detail account: the account of the list, or the code as stored when the list
// lacks it.
void show_account(widgets::lookup_combo* box, const QString& code) {
    // A blank code and a code missing from the list take the same path: no entry is selected and
    // the trimmed code stands as plain text. The text is set after the index, so that resetting
    // the index cannot overwrite it.
    if (code.trimmed().isEmpty() || !box->select_value(code.trimmed())) {
        box->setCurrentIndex(-1);
        box->setEditText(code.trimmed());
    }
}

screen_description<add_menu>& account(screen_description<add_menu>& d, const char* name, QString add_menu::*m) {
    // Reading takes the text of the box and not the selected entry, so a stored code that the list
    // lacks is written back instead of being lost.
    return d.custom(
        QString::fromLatin1(name), QString(), control_kind::lookup,
        [m](QWidget* w, const add_menu& r) { show_account(static_cast<widgets::lookup_combo*>(w), r.*m); },
        [m](QWidget* w, add_menu& r) { r.*m = static_cast<widgets::lookup_combo*>(w)->currentText().trimmed(); });
}

// The item's fields in their tab order. The kind is two radio buttons: `mno2` an addition (1),
// `mno1` a deduction (2, also shown for an item of no kind).
screen_description<add_menu> make_item_fields() {
    using R = add_menu;
    screen_description<R> d(QStringLiteral("sale_add_menus"), schema::declared_text_length);
    d.line(QStringLiteral("mserial"), QStringLiteral("كد"), &R::serial, {.length = 3, .shown_only = true});
    trimmed(d, "mname", &R::name, "name");
    // The two buttons have to be read in this order: mno1 writes 2 or 0, then mno2 replaces that
    // with 1 if it is ticked. The other way round, an addition would be set to 1 and then put back
    // to 0 by the unticked mno1. With neither ticked the kind is 0.
    d.custom(
        QStringLiteral("mno1"), QStringLiteral("كاهنده"), control_kind::radio,
        [](QWidget* w, const R& r) {
            // Showing an item ticks the button that applies and does not untick the other; that is
            // left to Qt, which keeps one radio button on among those of the same parent.
            if (r.no_add != 1) fields::put_flag(w, true);
        },
        [](QWidget* w, R& r) { r.no_add = fields::take_flag(w) ? 2 : 0; });
    d.custom(
        QStringLiteral("mno2"), QStringLiteral("افزاينده"), control_kind::radio,
        [](QWidget* w, const R& r) {
            if (r.no_add == 1) fields::put_flag(w, true);
        },
        [](QWidget* w, R& r) {
            if (fields::take_flag(w)) r.no_add = 1;
        });
    figure(d, "mpercent_add", &R::percent_add, 2);
    figure(d, "mnum_add", &R::num_add, 11);
    d.flag(QStringLiteral("marzesh"), QStringLiteral("ارزش افزوده"), &R::arzesh);
    d.flag(QStringLiteral("mtakhfif"), QStringLiteral("تخفيف ميباشد"), &R::takhfif);
    // Each basis is one value behind two boxes. The constructor hides all four, but they stay in
    // the description, so they are still filled from the item and read into it.
    basis(d, "mabna1", QStringLiteral("مبناي محاسبه ارزش كل فاكتور"), &R::mabna, true);
    basis(d, "mabna2", QStringLiteral("ارزش كل فاكتور بدون عوامل كاهنده"), &R::mabna, false);
    basis(d, "mabna_takhfif1", QStringLiteral(" مبناي محاسبه قبل از اعمال تخفيفات رديفي"), &R::mabna_takhfif, true);
    basis(d, "mabna_takhfif2", QStringLiteral(" مبناي محاسبه بعد از اعمال تخفيفاف رديفي"), &R::mabna_takhfif, false);
    figure(d, "mzarib24", &R::zarib24, 5);
    figure(d, "mzarib36", &R::zarib36, 5);
    trimmed(d, "mattach", &R::attach, "attach");
    // The eight boxes form four pairs of ledger and detail account: moein and taf for the levy,
    // those ending in 1 for the tax, in 2 for the levy on returns and in 3 for the tax on returns.
    // The constructor lays them out in the same pairs.
    account(d, "moein_list", &R::moein);
    account(d, "taf_list", &R::taf);
    account(d, "moein_list1", &R::moein1);
    account(d, "taf_list1", &R::taf1);
    account(d, "moein_list2", &R::moein2);
    account(d, "taf_list2", &R::taf2);
    account(d, "moein_list3", &R::moein3);
    account(d, "taf_list3", &R::taf3);
    return d;
}

const screen_description<add_menu>& item_fields() {
    // Built at first use and then shared by all screens of this kind, so nothing that belongs to a
    // single screen or item may be captured in it.
    static const screen_description<add_menu> d = make_item_fields();
    return d;
}

// The items serve sales and purchase documents alike: the sales edit right, or else the purchase
// one, lets a user add, save, cancel and delete them; without either the screen is read-only.
QString either_right(const session_state& s) {
    const QString sale = QStringLiteral("MENU_SALE_UPDATEABLE");
    const QString purchase = QStringLiteral("MENU_KHARID_UPDATEABLE");
    // With both rights, or the sales right alone, the result is the sales right; with the purchase
    // right alone it is the purchase right. With neither it is the sales right, which the user
    // lacks, and that is what makes the screen read-only.
    return !s.has_right(sale) && s.has_right(purchase) ? purchase : sale;
}

}  // namespace

record_source<add_menu> add_menu_screen::source() {
    // The callbacks may touch store_ only when they are called later: the constructor runs
    // source() for an argument of the base class, before store_ is constructed.
    record_source<add_menu> src;
    src.first = [this] { return store_.first_code(); };
    src.last = [this] { return store_.last_code(); };
    src.next = [this](const QString& after) { return store_.next_code(after); };
    src.previous = [this](const QString& before) { return store_.previous_code(before); };
    src.load = [this](const QString& code) { return store_.read(code); };
    src.code = [](const add_menu& m) { return m.serial; };
    src.save = [this](const add_menu& m, const add_menu& shown, bool adding) -> std::optional<QString> {
        const activity_user user{session().user_serial, session().user_name};
        if (adding) return store_.save_new(m, user);
        // The item read from the screen is const, so a copy takes the code. It comes from the item
        // as shown, which ties the save to the row the user opened, whatever the code in m is.
        add_menu stored = m;
        stored.serial = shown.serial;
        if (store_.save_existing(stored, user)) return stored.serial;
        return std::nullopt;  // deleted by another user since it was shown
    };
    src.remove = [this](const add_menu& shown) {
        store_.remove(shown.serial, shown.name, {session().user_serial, session().user_name});
    };
    src.in_use = [this](const add_menu& shown) { return store_.first_use(shown.serial); };
    src.list = [this] {
        db::row_set rows = store_.list();
        std::vector<QVector<QVariant>> out;
        // The rows are turned into ready display text here. An amount or percentage that cannot be
        // read counts as zero, and zero is shown blank, so one such value does not stop the list.
        for (int i = 0; i < rows.record_count(); ++i) {
            const core::money amount =
                core::money::from_db(rows.value_at(i, QStringLiteral("num_add"))).value_or(core::money());
            const core::rate percent =
                core::rate::from_db(rows.value_at(i, QStringLiteral("percent_add"))).value_or(core::rate());
            // The values are matched to the column names below by position, so both have to be
            // changed together. A kind other than 1 is listed as a deduction, as the entry tab
            // also shows it.
            out.push_back({amount.is_zero() ? QString() : amount.format(), shown_rate(percent),
                           rows.value_at(i, QStringLiteral("no_add")).toInt() == 1 ? QStringLiteral("افزاينده")
                                                                                    : QStringLiteral("كاهنده"),
                           rows.value_at(i, QStringLiteral("name")).toString().trimmed(),
                           rows.value_at(i, QStringLiteral("serial")).toString().trimmed()});
        }
        return db::row_set({QStringLiteral("num_add"), QStringLiteral("percent_add"), QStringLiteral("no_add"),
                            QStringLiteral("name"), QStringLiteral("serial")},
                           std::move(out));
    };
    return src;
}

add_menu_screen::add_menu_screen(session_state& s, QWidget* parent)
    : add_menu_frame(s, either_right(s), either_right(s), item_fields(), source(), QStringLiteral("mname"), parent),
      store_(*s.conn, s.company, rights_guard::of(s)) {
    setObjectName(QStringLiteral("sale_add_menus"));
    setWindowTitle(QStringLiteral("فرم تعريف كسور / اضافات فاكتورهاي خريد و فروش"));
    setLayoutDirection(Qt::RightToLeft);
    record_screen_texts texts;
    texts.cannot_delete.clear();
    texts.deleted.clear();
    set_texts(texts);
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    auto* g = new QGridLayout;
    // Creates the controls on the entry page. This has to come before field() and account_pair()
    // are used: they find controls by name and would get null pointers.
    item_fields().make(entry);
    const auto field = [entry](const char* name) { return entry->findChild<QWidget*>(QString::fromLatin1(name)); };
    entry->findChild<QLineEdit*>(QStringLiteral("mserial"))->setReadOnly(true);
    // Applies to the keys while typing; the finished text is still parsed by typed() when the item
    // is read.
    for (const char* name : {"mpercent_add", "mnum_add", "mzarib24", "mzarib36"})
        filter_number_keys(entry->findChild<QLineEdit*>(QString::fromLatin1(name)), key_filter_kind::number);
    // The fixed amount is typed plain in up to 9 digits at the left and shown grouped in up to 11
    // at the right; the percentage is typed at the left and shown at the right.
    auto* amounts = new widgets::number_fields(this);
    amounts->add(entry->findChild<QLineEdit*>(QStringLiteral("mnum_add")),
                 {QStringLiteral("######"), 9, QStringLiteral("###,###"), 11, 0});
    widgets::align_left_while_focused(entry->findChild<QLineEdit*>(QStringLiteral("mpercent_add")));

    g->addWidget(new QLabel(QStringLiteral("كد"), entry), 0, 0);
    g->addWidget(field("mserial"), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("نام"), entry), 0, 2);
    g->addWidget(field("mname"), 0, 3, 1, 3);
    g->addWidget(field("mno1"), 1, 0);
    g->addWidget(field("mno2"), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("در صد"), entry), 1, 2);
    g->addWidget(field("mpercent_add"), 1, 3);
    g->addWidget(new QLabel(QStringLiteral("مبلغ ثابت"), entry), 1, 4);
    g->addWidget(field("mnum_add"), 1, 5);
    g->addWidget(field("marzesh"), 2, 0);
    g->addWidget(field("mtakhfif"), 2, 1);
    // The basis is fixed (the whole value, after the line discounts): its four boxes stay out of
    // sight and a lock stands in their place.
    g->addWidget(widgets::picture_label(entry, "image_lock", widgets::picture::locked), 2, 2);
    g->addWidget(field("mabna1"), 3, 0, 1, 2);
    g->addWidget(field("mabna2"), 3, 2, 1, 2);
    g->addWidget(field("mabna_takhfif1"), 4, 0, 1, 2);
    g->addWidget(field("mabna_takhfif2"), 4, 2, 1, 2);
    // Hiding does not take the boxes out of item_fields(): their state still goes into the item,
    // which is why begin_new() and chk_sanad() set it.
    for (const char* name : {"mabna1", "mabna2", "mabna_takhfif1", "mabna_takhfif2"}) field(name)->setVisible(false);
    v->addLayout(g);

    auto* accounts = new QGridLayout;
    // The four rows have to be filled before show_tax_rows() can run, as it uses the captions and
    // boxes of all of them; the tick that triggers it is connected further down.
    levy_ = account_pair(entry, entry, "moein_list", "taf_list");
    tax_ = account_pair(entry, entry, "moein_list1", "taf_list1");
    accounts->addWidget(levy_.caption, 0, 0);
    accounts->addWidget(levy_.moein, 0, 1);
    accounts->addWidget(levy_.taf, 0, 2);
    accounts->addWidget(field("mzarib24"), 0, 3);
    accounts->addWidget(tax_.caption, 1, 0);
    accounts->addWidget(tax_.moein, 1, 1);
    accounts->addWidget(tax_.taf, 1, 2);
    accounts->addWidget(field("mzarib36"), 1, 3);
    v->addLayout(accounts);
    auto* returns = new QGroupBox(entry);
    auto* rg = new QGridLayout(returns);
    // The caption is created inside the group, while the two boxes start out on the entry page and
    // move into the group when its layout takes them. Searching from the entry page still finds
    // them, as findChild() looks through nested children.
    levy_return_ = account_pair(entry, returns, "moein_list2", "taf_list2");
    tax_return_ = account_pair(entry, returns, "moein_list3", "taf_list3");
    rg->addWidget(levy_return_.caption, 0, 0);
    rg->addWidget(levy_return_.moein, 0, 1);
    rg->addWidget(levy_return_.taf, 0, 2);
    rg->addWidget(tax_return_.caption, 1, 0);
    rg->addWidget(tax_return_.moein, 1, 1);
    rg->addWidget(tax_return_.taf, 1, 2);
    v->addWidget(returns);
    auto* remark = new QHBoxLayout;
    remark->addWidget(new QLabel(QStringLiteral("توضيحات"), entry));
    remark->addWidget(field("mattach"), 1);
    v->addLayout(remark);
    v->addStretch();
    v->addWidget(record_buttons());
    tabs->addTab(entry, QStringLiteral("ورود اطلاعات"));

    auto* list_page = new QWidget;
    auto* lv = new QVBoxLayout(list_page);
    auto* grid = new widgets::data_grid(list_page);
    grid->setObjectName(QStringLiteral("SSDBGrid1"));
    // These names have to match the columns of the row set built in source(). Its values are
    // already formatted, so the columns need no number format here.
    grid->set_columns({document_column(QStringLiteral("num_add"), QStringLiteral("مبلغ"), {}, 100),
                       document_column(QStringLiteral("percent_add"), QStringLiteral("درصد"), {}, 60),
                       document_column(QStringLiteral("no_add"), QStringLiteral("نوع"), {}, 80),
                       document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, 220),
                       document_column(QStringLiteral("serial"), QStringLiteral("كد"), {}, 60)});
    lv->addWidget(grid);
    tabs->addTab(list_page, QStringLiteral("ليست اطلاعات"));
    outer->addWidget(tabs);
    use_list_tab(tabs, entry, grid, QStringLiteral("serial"));
    // While a new item is entered the list cannot be opened.
    keep_entry_tab_while_adding(true);
    use_saved_layout(grid, QStringLiteral("sale_add_menus.grd"));

    // The signal comes whether the user or the loading of an item changes the tick, so the tax
    // rows follow in both cases.
    connect(static_cast<QCheckBox*>(field("marzesh")), &QCheckBox::toggled, this, [this] { show_tax_rows(); });
    watch_fields();
    set_rules([this](const add_menu& m, bool adding) { check(m, adding); });
    // An item in use keeps what the documents were computed with, after a question.
    set_confirm([this](add_menu& m, const add_menu& shown) {
        // A new item cannot have been used by a document yet, so it is saved without a question.
        if (adding()) return true;
        // A text means that a use was found and is shown to the user as it is; none lets all the
        // changes through.
        const std::optional<QString> use = store_.first_use(shown.serial);
        if (!use) return true;
        active_prompts().message(this, *use);
        // On No the save stops with m untouched. On Yes the typed name, kind, percentage and
        // amount are replaced by the shown ones, while the other changes, such as accounts, rates
        // and remark, are kept.
        if (!active_prompts().yes_no(
                this, QStringLiteral(" كد كسور/اضافات داراي سابقه ثبت ميباشد امكان تغيير نام و ماهيت وجود ندارد. ") +
                          QStringLiteral("\r\r") +
                          QStringLiteral(" در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ")))
            return false;
        // The item keeps what the documents were computed with.
        m.name = shown.name;
        // A stored kind of 0 becomes 2 here, the deduction it is shown as.
        m.no_add = shown.no_add == 1 ? 1 : 2;
        m.percent_add = shown.percent_add;
        m.num_add = shown.num_add;
        // The percentage and amount just put back may not agree with the rest of what was typed,
        // so the mixture is checked in the form in which it will be saved.
        check_add_menu_shares(m);
        return true;
    });
    resize(900, 600);
    // The screen opens on the item with the highest code.
    show_or_empty(store_.last_code());
}

// Sets up one row of a ledger and a detail account. The two boxes already exist, made from
// item_fields(), and get their lists and the rule on typed codes here; the caption is new and
// stays empty until show_tax_rows() gives it a text. The caller places all three in a layout.
add_menu_screen::account_row add_menu_screen::account_pair(QWidget* entry, QWidget* parent, const char* moein,
                                                           const char* taf) {
    account_row r;
    r.caption = new QLabel(parent);
    r.moein = entry->findChild<widgets::lookup_combo*>(QString::fromLatin1(moein));
    // The ledger accounts by number, with whether they take a detail account as yes or no; the
    // detail accounts by name.
    const auto col = [](const char* name, const QString& caption, int width, bool shown = true) {
        widgets::grid_column c{QString::fromLatin1(name), caption};
        c.width = width;
        c.visible = shown;
        return c;
    };
    bind_lookup(r.moein, lookups_, session(), QStringLiteral("list_hasab_moein"),
                lookup_view{.columns = {col("number", QStringLiteral("معين"), 90),
                                        col("name", QStringLiteral("نام حساب"), 200),
                                        col("taf_ok", QStringLiteral("تفصيلي پذير"), 80),
                                        col("active", QString(), 0, false)}});
    // Changes the look of the cell alone: a taf_ok of 1 is drawn as yes and anything else, blank
    // included, as no.
    r.moein->list().set_look_hook([](int, const QString& column, widgets::cell_look& look) {
        if (column == u"taf_ok") look.text = look.text.trimmed() == u"1" ? QStringLiteral("بله") : QStringLiteral("خير");
    });
    hold_chosen_code(r.moein, this);
    r.taf = entry->findChild<widgets::lookup_combo*>(QString::fromLatin1(taf));
    bind_lookup(r.taf, lookups_, session(), QStringLiteral("list_hasab_taf"),
                lookup_view{.columns = {col("number", QStringLiteral("تفصيلي"), 90),
                                        col("name", QStringLiteral("نام حساب"), 200),
                                        col("active", QString(), 0, false)},
                            .order_by = QStringLiteral("name")});
    hold_chosen_code(r.taf, this);
    for (widgets::lookup_combo* b : {r.moein, r.taf}) b->setMinimumWidth(160);
    return r;
}

// Fits the account rows to the marzesh tick. Without it the levy accounts and their return
// accounts stay visible under shorter captions, while the tax rows and both rate boxes disappear.
void add_menu_screen::show_tax_rows() {
    const bool tax = findChild<QCheckBox*>(QStringLiteral("marzesh"))->isChecked();
    levy_.caption->setText(tax ? QStringLiteral("حساب و ضريب عوارض") : QStringLiteral("حساب عوارض"));
    levy_return_.caption->setText(tax ? QStringLiteral("حساب مرجوعي عوارض") : QStringLiteral("حساب مرجوعي"));
    // These two captions do not depend on the tick; they are set here because account_pair()
    // creates them empty.
    tax_.caption->setText(QStringLiteral("حساب و ضريب ماليات"));
    tax_return_.caption->setText(QStringLiteral("حساب مرجوعي ماليات"));
    // Hidden boxes keep their contents, so ticking marzesh again brings back what was in them.
    for (QWidget* w : std::initializer_list<QWidget*>{tax_.caption, tax_.moein, tax_.taf, tax_return_.caption,
                                                      tax_return_.moein, tax_return_.taf,
                                                      findChild<QWidget*>(QStringLiteral("mzarib24")),
                                                      findChild<QWidget*>(QStringLiteral("mzarib36"))})
        w->setVisible(tax);
}

// Takes the text of each account box as its held code once the base class has done its part. A
// stored code that the list lacks therefore passes the check as long as the user leaves it alone.
// Run before the base call, the loop would hold the codes of the item shown before.
void add_menu_screen::copy_to_mem() {
    add_menu_frame::copy_to_mem();
    for (const account_row* r : {&levy_, &tax_, &levy_return_, &tax_return_})
        for (widgets::lookup_combo* b : {r->moein, r->taf})
            b->setProperty(held_code_property, b->currentText().trimmed());
    // Called directly because toggled is not sent when two items in a row have the same tick, and
    // the captions would have no text before the first change.
    show_tax_rows();
}

void add_menu_screen::empty_file() {
    // With no item the tax and return accounts and the basis boxes keep what they showed; only
    // the first row's accounts are emptied with the item's own fields.
    std::vector<std::pair<widgets::lookup_combo*, QString>> accounts;
    // The contents are copied out before the base class empties the fields and put back
    // afterwards. levy_ is left out on purpose of the rule above, so its two boxes stay empty.
    for (const account_row* r : {&tax_, &levy_return_, &tax_return_})
        for (widgets::lookup_combo* b : {r->moein, r->taf}) accounts.emplace_back(b, b->currentText());
    std::vector<std::pair<QCheckBox*, bool>> bases;
    for (const char* name : {"mabna1", "mabna2", "mabna_takhfif1", "mabna_takhfif2"}) {
        auto* b = findChild<QCheckBox*>(QString::fromLatin1(name));
        bases.emplace_back(b, b->isChecked());
    }
    add_menu_frame::empty_file();
    // Going through show_account() selects the entry again when the list has the code, which
    // setting the text alone would not do.
    for (const auto& [box, text] : accounts) show_account(box, text);
    for (const auto& [box, on] : bases) box->setChecked(on);
    show_tax_rows();
}

void add_menu_screen::begin_new() {
    add_menu_frame::begin_new();
    // Read through basis(), a ticked mabna1 gives a mabna of 1, the whole invoice value. The tick
    // on mabna_takhfif2 is for display, as the value itself comes from mabna_takhfif1.
    findChild<QCheckBox*>(QStringLiteral("mabna1"))->setChecked(true);
    findChild<QCheckBox*>(QStringLiteral("mabna_takhfif2"))->setChecked(true);
}

// Puts the four basis boxes into their fixed state and returns true in all cases, so it holds
// nothing up. Read back through basis(), mabna1 on gives a mabna of 1 and mabna_takhfif1 off gives
// a mabna_takhfif of 2; an item stored with other values takes on these two when it is read after
// this step.
bool add_menu_screen::chk_sanad() {
    for (const auto& [name, on] : {std::pair{"mabna_takhfif1", false}, std::pair{"mabna_takhfif2", true},
                                   std::pair{"mabna1", true}, std::pair{"mabna2", false}})
        findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(on);
    return true;
}

// The item's own checks, its accounts, and a name no other item has.
void add_menu_screen::check(const add_menu& m, bool adding) {
    // The checks that need the item alone come first, then those that go to the store, so a plain
    // typing error is reported before any lookup of accounts or names.
    check_add_menu(m);
    store_.check_accounts(m);
    // The name is looked up for a new item or a changed name; an unchanged one is let through
    // without a query. The stored name is trimmed for the comparison because the mname field trims
    // what it reads, and blanks around a stored name would otherwise look like a change. An edit
    // passes its own code along with the name, while a new item has none to pass.
    if ((adding || m.name != record().name.trimmed()) && store_.name_taken(m.name, adding ? QString() : stored_code()))
        throw refusal(QStringLiteral(" نام عوارض قبلا ثبت شده است ") + QStringLiteral("\r\r") +
                          QStringLiteral("امکان ثبت عوارض با نامهاي تکراري وجود ندارد"),
                      QStringLiteral("mname"));
}

// Has to run before the screen can be opened by its name. The session is fetched when a screen is
// created and not at registration, so each new screen works with the session current at that time.
void register_add_menu_screen() {
    register_screen(QStringLiteral("sale_add_menus"), [](QWidget* p) { return new add_menu_screen(current_session(), p); });
}

}  // namespace salesmgmt
