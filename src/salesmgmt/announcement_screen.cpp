/*
 * Runs the entry and search screen for price, base price and discount announcements, and holds the
 * person-box helpers it is built on. One class serves the three kinds, and the kind picks the grid
 * columns and the header boxes. A record travels as an announcement: load_serial spreads it over
 * the widgets and keeps its identity as read, on_screen gathers it again, chk_sanad tests it, and
 * the save and the delete hand the identity back so that another user's change is noticed. Person
 * boxes carry a kept name and a chosen name as properties, which the leave check and show_person
 * have to keep in step.
 */
#include "salesmgmt/announcement_screen.h"
#include "salesmgmt/sale_exchange_screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "salesmgmt/add_menu_screen.h"
#include "salesmgmt/commission_report_screen.h"
#include "salesmgmt/commission_scale_screen.h"
#include "salesmgmt/commission_screens.h"
#include "salesmgmt/credit_analysis_screens.h"
#include "salesmgmt/credit_report_screen.h"
#include "salesmgmt/credit_screens.h"
#include "salesmgmt/marketing_dialogs.h"
#include "salesmgmt/marketing_lists.h"
#include "salesmgmt/marketing_screen.h"
#include "salesmgmt/price_change_screens.h"
#include "salesmgmt/price_report_screens.h"
#include "salesmgmt/raw_material_screens.h"
#include "salesmgmt/route_screen.h"
#include "salesmgmt/screen_parts.h"
#include "salesmgmt/target_screens.h"

namespace salesmgmt {

namespace {

using documents::document_column;

const QString update_right = QStringLiteral("MENU_SALE_UPDATEABLE");
const QString delete_right = QStringLiteral("MENU_SALE_DELETEABLE");

// The name a person box shows for a stored person its list does not hold.
constexpr const char* kept_name_property = "kept_person_name";
// The name last taken from a person box's list (or shown with a stored record).
constexpr const char* chosen_name_property = "chosen_person_name";

// Asked when the rows of a stored announcement changed after the screen read them.
const QString changed_meanwhile =
    QStringLiteral(" اين اعلاميه پس از نمايش توسط كاربر ديگري تغيير كرده است . اطلاعات صفحه جايگزين آن شود ؟ ");

}  // namespace

// The order of the steps matters: the grids have to exist before a saved layout can be attached to
// them, and showing a record needs every widget in place, so it comes last.
announcement_screen::announcement_screen(session_state& s, announcement_kind kind, QWidget* parent)
    : documents::document_screen(s, update_right, delete_right, parent),
      kind_(kind),
      store_(*s.conn, s.company, kind, rights_guard::of(s)) {
    // These names are the same as the keys the screens are registered under at the end of the
    // file.
    setObjectName(kind == announcement_kind::price        ? QStringLiteral("sale_price")
                  : kind == announcement_kind::base_price ? QStringLiteral("sale_price_base")
                                                          : QStringLiteral("sale_takhfif"));
    setWindowTitle(caption());
    setLayoutDirection(Qt::RightToLeft);
    // The record buttons are pictures alone, with no hint.
    set_record_button_look(record_button_look::bare_pictures);
    build();
    // The base price screen has the same columns as the price screen and shares its layout names;
    // only the discount screen has its own.
    const QString layout = is_discount() ? QStringLiteral("sale_takhfif") : QStringLiteral("sale_price");
    use_saved_layout(grid_, layout + QStringLiteral(".grd"));
    use_saved_layout(list_, layout + QStringLiteral("3.grd"));
    fit_to_work_area(QSize(1100, 680));
    // The screen opens on the company's last announcement.
    show_serial(store_.last_serial());
}

QString announcement_screen::caption() const {
    switch (kind_) {
    case announcement_kind::price:
        return QStringLiteral("اعلاميه فروش محصولات & فروش");
    case announcement_kind::base_price:
        return QStringLiteral("اعلاميه قيمت پايه محصولات & فروش");
    case announcement_kind::discount:
        return QStringLiteral("اعلاميه تخفيف محصولات & فروش");
    }
    // Reached only by a value outside the three kinds.
    return {};
}

QString announcement_screen::delete_question_text() const {
    return QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
}

// The columns handed to the copy of a row onto the others. Item number and name are left out,
// since those tell the rows apart.
QStringList announcement_screen::value_columns() const {
    if (is_discount())
        return {QStringLiteral("darsad"), QStringLiteral("fee"),    QStringLiteral("quantity1"),
                QStringLiteral("quantity2"), QStringLiteral("money1"), QStringLiteral("money2"),
                QStringLiteral("date1"), QStringLiteral("date2"),  QStringLiteral("nobat")};
    return {QStringLiteral("fee"), QStringLiteral("date1"), QStringLiteral("date2"), QStringLiteral("quantity1"),
            QStringLiteral("quantity2")};
}

void announcement_screen::build() {
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    v->addWidget(build_header(entry));
    // build_grid returns nothing and leaves its result in grid_, so it has to run before the next
    // line adds the grid to the page.
    build_grid(entry);
    v->addWidget(grid_, 1);
    v->addWidget(build_filters(entry));
    v->addWidget(record_buttons());
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات"));
    tabs_->addTab(build_search_page(), QStringLiteral("جستجو"));
    outer->addWidget(tabs_);
    // The search list is not walked by the navigation: the buttons step by serial.
    use_document_tabs(tabs_, entry);
}

QWidget* announcement_screen::build_header(QWidget* page) {
    auto* box = new QWidget(page);
    auto* g = new QGridLayout(box);
    serial_box_ = widgets::read_only_box(box, "mserial");
    date_ = checked_date_box(box, "MDATE", date_check::on_leave);
    person_ = new widgets::lookup_combo(box);
    person_->setObjectName(QStringLiteral("person_list"));
    person_code_ = widgets::read_only_box(box, "mperson_code");
    agent_ = new widgets::lookup_combo(box);
    agent_->setObjectName(QStringLiteral("person_sale_list"));
    agent_code_ = widgets::read_only_box(box, "mperson_code_sale");
    batel_ = widgets::check_box(box, "mbatel", QStringLiteral("باطل شده"));
    fori_ = widgets::check_box(box, "mfori", QStringLiteral("فوري"));
    bind_person(person_, person_code_, false);
    // The rule is given here because an agents' list would otherwise get current_row. The agent
    // box on the search page passes no rule and does get it.
    bind_person(agent_, agent_code_, true, person_typing::last_choice);
    auto* open_buyer = widgets::push_button(box, "SSCommand3", QStringLiteral("..."));
    auto* open_agent = widgets::push_button(box, "SSCommand7", QStringLiteral("..."));
    open_buyer->setToolTip(QStringLiteral("اشخاص"));
    open_agent->setToolTip(QStringLiteral("اشخاص"));
    connect(open_buyer, &QPushButton::clicked, this, [this] { open_person(false); });
    connect(open_agent, &QPushButton::clicked, this, [this] { open_person(true); });

    g->addWidget(new QLabel(QStringLiteral("سريال"), box), 0, 0);
    g->addWidget(serial_box_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("تاريخ"), box), 0, 2);
    g->addWidget(date_, 0, 3);
    g->addWidget(batel_, 0, 4);
    // Puts the pick box, the code box and the button in one layout. The code box stays a live
    // widget though hidden: on_screen reads the person's code from it.
    g->addWidget(fori_, 0, 5);
    // Each person box with its code and, at its end, the button that opens the person's record.
    auto person_row = [box](QWidget* pick, QWidget* code, QPushButton* open) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        open->setFixedWidth(32);
        row->addWidget(pick, 1);
        row->addWidget(code);
        row->addWidget(open);
        code->hide();  // the code only travels with the person chosen
        return row;
    };
    g->addWidget(new QLabel(QStringLiteral("خريدار"), box), 1, 0);
    g->addLayout(person_row(person_, person_code_, open_buyer), 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("نماينده فروش"), box), 1, 3);
    g->addLayout(person_row(agent_, agent_code_, open_agent), 1, 4, 1, 2);
    // A discount announcement has no sales title and no settlement kind. Their boxes are not made
    // for it, which is why the other methods test both pointers before using them.
    if (!is_discount()) {
        db::connection& c = *session().conn;
        onvan_ = coded_box(box, "monvan", c, 56, session().company, true);
        tasviyeh_ = coded_box(box, "mtasviyeh", c, 110, session().company, true);
        require_in_list(onvan_, this);
        require_in_list(tasviyeh_, this);
        // The title and the settlement kind are chosen from their lists only: typed characters are dropped.
        widgets::drop_typed_keys(onvan_);
        widgets::drop_typed_keys(tasviyeh_);
        g->addWidget(new QLabel(QStringLiteral("عنوان فروش"), box), 2, 0);
        g->addWidget(onvan_, 2, 1);
        g->addWidget(new QLabel(QStringLiteral("نوع تسويه"), box), 2, 3);
        g->addWidget(tasviyeh_, 2, 4);
        watch(onvan_);
        watch(tasviyeh_);
    }
    // The code boxes are not watched; their text changes only along with the person boxes, which
    // are.
    for (QWidget* w : std::initializer_list<QWidget*>{date_, person_, agent_, batel_, fori_}) watch(w);
    return box;
}

void announcement_screen::bind_person(widgets::lookup_combo* box, QLineEdit* code, bool agents,
                                      std::optional<person_typing> typing) {
    // The rows live in this function because bind_person_pick takes them by pointer and needs them
    // for the length of the call. A null pointer tells it to use the shared persons' list instead.
    std::optional<db::row_set> agent_rows;
    if (agents) agent_rows = store_.sale_agents();
    bind_person_pick(this, box, lookups_, session(), agent_rows ? &*agent_rows : nullptr, typing);
    if (!agent_rows) {
        show_buyer_columns(box);
        // F9 narrows the buyers to the names holding the words typed; opening the list shows all.
        filter_by_words_on_f9(box, QStringLiteral("name"));
    }
    // Taking someone from the list ends the kept state: with the property emptied,
    // shows_kept_person turns false and the code follows the chosen row.
    connect(box, &widgets::lookup_combo::chosen, this, [box, code](int) {
        box->setProperty(kept_name_property, QString());
        code->setText(box->value().toString().trimmed());
    });
    // Left blank the code is emptied; left on the name of the list's current row it takes that
    // row's code; otherwise (the name last chosen while the list stands elsewhere) it stays.
    connect(box, &widgets::lookup_combo::left, this, [box, code] {
        if (shows_kept_person(box)) return;  // the stored person not in the list keeps his code
        const QString typed = box->currentText().trimmed();
        if (typed.isEmpty())
            code->clear();
        else if (box->position() >= 0 && box->value(box->display_column()).toString().trimmed() == typed)
            code->setText(box->value().toString().trimmed());
    });
}

// Prepares a person box: its columns and rows, a blank start, the memory of the last name chosen
// and the check on leaving. It does not touch a code box, so a caller that wants the code has to
// connect that itself, as bind_person does.
void bind_person_pick(QWidget* screen, widgets::lookup_combo* box, lookup_lists& lists, session_state& s,
                      const db::row_set* agents, std::optional<person_typing> typing) {
    // Without a rule from the caller, a given agents' list goes by its current row and the shared
    // persons' list by the last name chosen.
    const person_typing rule = typing.value_or(agents ? person_typing::current_row : person_typing::last_choice);
    if (agents) {
        box->set_columns({document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 70),
                          document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, 220)});
        box->set_display_column(QStringLiteral("name"));
        box->set_value_column(QStringLiteral("serial"));
        box->set_rows(*agents);
    } else {
        bind_lookup(box, lists, s, QStringLiteral("list_file_person"));
    }
    // The box starts with no row current, so no person counts as chosen until the user picks one.
    box->setCurrentIndex(-1);
    box->setMinimumWidth(200);
    // This name is what the last_choice rule compares with later, so it has to be recorded at each
    // pick.
    QObject::connect(box, &widgets::lookup_combo::chosen, box,
                     [box](int) { box->setProperty(chosen_name_property, box->currentText().trimmed()); });
    // Returns whether the box may be left. A blank box passes, so having no person is allowed at
    // this point, and so does a kept person, whom the list could not confirm. A name that fails
    // brings the message and a false result.
    box->set_leave_check([screen, box, rule] {
        const QString typed = box->currentText().trimmed();
        if (typed.isEmpty() || shows_kept_person(box)) return true;
        // A name typed by hand passes only as the name last taken from the list (even when the
        // list moved onto another person of that name while typing), or as the current row's.
        const bool passes =
            rule == person_typing::last_choice
                ? typed == box->property(chosen_name_property).toString().trimmed()
                : box->position() >= 0 && box->value(box->display_column()).toString().trimmed() == typed;
        if (passes) return true;
        active_prompts().message(screen, not_in_list_text());
        return false;
    });
}

// Has to be called whenever code, not the user, puts a name into a box. Under last_choice the
// leave check would otherwise refuse a name that was not picked from the list.
void set_chosen_person(widgets::lookup_combo* box, const QString& name) {
    box->setProperty(chosen_name_property, name.trimmed());
}

void show_buyer_columns(widgets::lookup_combo* box, int serial_width, int name_width) {
    widgets::grid_column kind = document_column(QStringLiteral("no_person"), QString(), {}, 0);
    // Out of sight but still a column of the list: open_person reads the person's kind from it.
    kind.visible = false;
    box->set_columns({document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, serial_width), kind,
                      document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, name_width)});
}

// Opens the record of the person in the buyer's or the agent's box and passes on the text that
// open_person_record returns.
QString announcement_screen::open_person(bool agent) {
    widgets::lookup_combo* box = agent ? agent_ : person_;
    // A kept person has no row in the list, so picked_person gives an empty code for him and he is
    // treated like a blank box.
    const QString code = picked_person(box);
    // With no person chosen the kind is none, and the legal persons' screen opens.
    const int kind = code.isEmpty() ? 0 : box->value(QStringLiteral("no_person")).toString().trimmed().toInt();
    return open_person_record(this, session(), kind, code);
}

// The code of the person chosen in a person box; empty when the box is blank.
QString picked_person(widgets::lookup_combo* box) {
    // Both tests are needed: the text can be erased while the list still stands on a row, and a
    // name from outside the list has no row to take a code from.
    if (box->currentText().trimmed().isEmpty() || box->position() < 0) return {};
    return box->value().toString().trimmed();
}

// True only while the box is exactly as show_person left it. One changed letter, or a row becoming
// current, makes it false, and the ordinary leave check applies again.
bool shows_kept_person(widgets::lookup_combo* box) {
    const QString kept = box->property(kept_name_property).toString();
    return !kept.isEmpty() && box->position() < 0 && box->currentText().trimmed() == kept;
}

// Shows a person by code. A code found in the list selects its row. A code not found shows the
// given name, or the code when the name is blank: code 15 without a name shows "15". An empty code
// blanks the box and its code.
void announcement_screen::show_person(widgets::lookup_combo* box, QLineEdit* code, const QString& serial,
                                      const QString& name) {
    // Cleared first, so that the kept name of the record shown before cannot outlive a successful
    // selection.
    box->setProperty(kept_name_property, QString());
    const QString stored = serial.trimmed();
    if (!stored.isEmpty() && box->select_value(stored)) {
        code->setText(stored);
        set_chosen_person(box, box->currentText());
        return;
    }
    // The index is reset before the text is set because going to no row also clears the edit text.
    // Having no current row is also part of what shows_kept_person tests.
    box->setCurrentIndex(-1);
    // A stored person the list does not hold (made inactive, no longer an agent) is shown by his
    // name, or his code when the persons file lacks him, and kept while the box is left as it is.
    const QString shown = stored.isEmpty() ? QString() : (name.trimmed().isEmpty() ? stored : name.trimmed());
    box->setProperty(kept_name_property, shown);
    box->setEditText(shown);
    set_chosen_person(box, shown);
    // The stored code is kept even though the list lacks the person, so saving the announcement
    // again does not lose him.
    code->setText(stored);
}

// load_serial and fill_rows_from_filters add rows by position, so the column order here is binding
// for them: number and name first, then the value columns. on_screen reads the cells by column
// name and does not depend on the order.
void announcement_screen::build_grid(QWidget* page) {
    const QString whole = QStringLiteral("###,###");
    const QString big = QStringLiteral("###,###,###");
    // The validity dates are typed into the date mask; the save checks them.
    const QString date = QStringLiteral("####/##/##");
    std::vector<widgets::grid_column> cols{document_column(QStringLiteral("number"), QStringLiteral("کد کالا"), {}, 100),
                                           document_column(QStringLiteral("name"), QStringLiteral("نام کالا"), {}, 220)};
    if (is_discount()) {
        cols.push_back(document_column(QStringLiteral("darsad"), QStringLiteral("درصد تخفيف"), QStringLiteral("##.##"), 80));
        cols.push_back(document_column(QStringLiteral("fee"), QStringLiteral("مبلغ تخفيف"), whole, 90));
        cols.push_back(document_column(QStringLiteral("quantity1"), QStringLiteral("از تعداد"), whole, 70));
        cols.push_back(document_column(QStringLiteral("quantity2"), QStringLiteral("تا تعداد"), whole, 70));
        cols.push_back(document_column(QStringLiteral("money1"), QStringLiteral("از مبلغ خريد"), big, 100));
        cols.push_back(document_column(QStringLiteral("money2"), QStringLiteral("تا مبلغ خريد"), big, 100));
        cols.push_back(document_column(QStringLiteral("date1"), QStringLiteral("تاريخ شروع"), date, 90));
        cols.push_back(document_column(QStringLiteral("date2"), QStringLiteral("تاريخ خاتمه"), date, 90));
        cols.push_back(document_column(QStringLiteral("nobat"), QStringLiteral("نوبت خريد"), {}, 80));
    } else {
        cols.push_back(document_column(QStringLiteral("fee"), QStringLiteral("في فروش"), big, 100));
        cols.push_back(document_column(QStringLiteral("date1"), QStringLiteral("تاريخ شروع"), date, 90));
        cols.push_back(document_column(QStringLiteral("date2"), QStringLiteral("تاريخ خاتمه"), date, 90));
        cols.push_back(document_column(QStringLiteral("quantity1"), QStringLiteral("از تعداد"), whole, 70));
        cols.push_back(document_column(QStringLiteral("quantity2"), QStringLiteral("تا تعداد"), whole, 70));
    }
    grid_ = make_grid(page, QStringLiteral("SSDBGrid1"), cols);
    // The list covers the number columns of every kind, so a column this kind lacks is skipped: a
    // price grid has no money1, money2 or darsad.
    for (const char* c : {"fee", "quantity1", "quantity2", "money1", "money2", "darsad"})
        if (grid_->column_index(QString::fromLatin1(c)) >= 0) grid_->set_key_filter(QString::fromLatin1(c), number_key);
    // Every kind has both dates, so no test for the column is needed here.
    for (const char* c : {"date1", "date2"}) {
        grid_->set_key_filter(QString::fromLatin1(c), [](QChar ch) { return ch.isDigit() || ch == u'/' || ch == u' '; });
        grid_->set_date_check(QString::fromLatin1(c), false);
    }

    // The item drop-downs: by number and by name, each filling the row's other cell.
    const item_drop_downs items =
        attach_item_drop_downs(this, grid_, lookups_, session(), sellable_items_kind(), "SSDBDropDown1", "SSDBDropDown2");
    by_number_ = items.by_number;
    by_name_ = items.by_name;

    if (is_discount()) {
        // The purchase turn is chosen from its value list.
        turns_ = new widgets::grid_drop_down(this);
        turns_->setObjectName(QStringLiteral("nobat_list"));
        std::vector<QVector<QVariant>> rows;
        // The empty last entry lets the user set a row back to no purchase turn.
        for (const QString& t : {QStringLiteral("اول"), QStringLiteral("دوم"), QStringLiteral("سوم"), QString()})
            rows.push_back({t});
        turns_->set_rows(db::row_set({QStringLiteral("nobat")}, rows));
        turns_->set_columns({document_column(QStringLiteral("nobat"), QStringLiteral("نوبت خريد"), {}, 80)});
        turns_->set_value_column(QStringLiteral("nobat"));
        grid_->attach_drop_down(QStringLiteral("nobat"), turns_);
        require_in_list(turns_, QStringLiteral("nobat"), this);
    }
}

// Builds the filters that pick items for the grid, and the buttons that work on all of its rows at
// once.
QWidget* announcement_screen::build_filters(QWidget* page) {
    auto* box = new QWidget(page);
    auto* g = new QGridLayout(box);
    db::connection& c = *session().conn;
    tabag_ = coded_box(box, "mtabag", c, 15, session().company, false);
    band_ = coded_box(box, "mgroup", c, 16, session().company, false);
    pattern_ = widgets::text_box(box, "num_part");
    // m_undo puts the same sign back, so a cleared filter and a fresh one hand the store the same
    // pattern.
    pattern_->setText(QStringLiteral("%"));
    mix_ = new widgets::lookup_combo(box);
    mix_->setObjectName(QStringLiteral("part_mix_list"));
    mix_->set_columns({document_column(QStringLiteral("serial"), QStringLiteral("كد"), {}, 60),
                       document_column(QStringLiteral("name"), QStringLiteral("نام مجموع كالا"), {}, 200)});
    mix_->set_display_column(QStringLiteral("name"));
    mix_->set_value_column(QStringLiteral("serial"));
    mix_->set_rows(store_.item_mixes());
    mix_->setCurrentIndex(-1);
    // A class, group or mix typed must be the entry its list stands on.
    require_current_item(tabag_, this);
    require_current_item(band_, this);
    require_in_list(mix_, this, QStringLiteral("name"));
    g->addWidget(new QLabel(QStringLiteral("طبقه كالا"), box), 0, 0);
    g->addWidget(tabag_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("گروه كالا"), box), 0, 2);
    g->addWidget(band_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("کد کالا"), box), 0, 4);
    g->addWidget(pattern_, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("مجموع كالا"), box), 0, 6);
    g->addWidget(mix_, 0, 7);
    auto* calc = widgets::push_button(box, "m_calc", QStringLiteral("محاسبه"));
    auto* undo = widgets::push_button(box, "m_undo", QStringLiteral("پاك كن"));
    auto* clear = widgets::push_button(box, "SSCommand6", QStringLiteral("ليست اطلاعات پاک ميگردد"));
    auto* copy_row =
        widgets::push_button(box, "SSCommand1", QStringLiteral("کپي اطلاعات رديف جاري بر روي کليه رديفها"));
    auto* copy_col =
        widgets::push_button(box, "SSCommand2", QStringLiteral("کپي اطلاعات جاري بر روي کليه اطلاعات ستون جاري"));
    g->addWidget(calc, 1, 0);
    g->addWidget(undo, 1, 1);
    g->addWidget(clear, 1, 2, 1, 2);
    g->addWidget(copy_row, 1, 4, 1, 2);
    g->addWidget(copy_col, 1, 6, 1, 2);
    connect(calc, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_calc"), [this] { fill_rows_from_filters(); }); });
    // Resets the filters only; the rows already in the grid stay. The mix needs its index reset as
    // well as its text, because fill_rows_from_filters takes its code from the current row, while
    // class and group are read as text.
    connect(undo, &QPushButton::clicked, this, [this] {
        tabag_->setEditText(QString());
        band_->setEditText(QString());
        pattern_->setText(QStringLiteral("%"));
        mix_->setCurrentIndex(-1);
        mix_->setEditText(QString());
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        // The emptied grid keeps one blank line to type into: the grid adds lines only on moving
        // on from its last one.
        grid_->clear_rows();
        grid_->add_row(QStringList(grid_->column_count(), QString()));
        mark_dirty();
    });
    connect(copy_row, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("SSCommand1"), [this] { copy_row_to_all(); }); });
    connect(copy_col, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("SSCommand2"), [this] { copy_cell_to_column(); }); });
    return box;
}

// Builds the search tab. Its boxes are separate from those of the entry tab, so filling in a
// search leaves the announcement shown there as it is.
QWidget* announcement_screen::build_search_page() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    fori1_ = widgets::check_box(page, "mfori1", QStringLiteral("فوري"));
    batel1_ = widgets::check_box(page, "mbatel1", QStringLiteral("باطل شده"));
    person1_ = new widgets::lookup_combo(page);
    person1_->setObjectName(QStringLiteral("person_list1"));
    person1_code_ = widgets::read_only_box(page, "mperson_code1");
    // Hidden but filled by bind_person; search() takes the person's code from it.
    person1_code_->hide();
    agent1_ = new widgets::lookup_combo(page);
    agent1_->setObjectName(QStringLiteral("person_sale_list1"));
    agent1_code_ = widgets::read_only_box(page, "mperson_code_sale1");
    agent1_code_->hide();
    bind_person(person1_, person1_code_, false);
    bind_person(agent1_, agent1_code_, true);
    serial1_ = widgets::text_box(page, "mserial1");
    serial2_ = widgets::text_box(page, "mserial2");
    // Digits only, because search() converts these texts to numbers.
    filter_number_keys(serial1_, key_filter_kind::digits);
    filter_number_keys(serial2_, key_filter_kind::digits);
    date1_ = checked_date_box(page, "mdate1", date_check::on_leave);
    date2_ = checked_date_box(page, "mdate2", date_check::on_leave);
    auto* serial_to = widgets::push_button(page, "SSCommand5", QStringLiteral("تا"));
    auto* date_to = widgets::push_button(page, "SSCommand4", QStringLiteral("تا"));
    // Copies the lower bound to the upper one, so that asking for a single serial takes one entry:
    // 120 becomes 120 to 120. The date button does the same.
    connect(serial_to, &QPushButton::clicked, this, [this] { serial2_->setText(serial1_->text()); });
    connect(date_to, &QPushButton::clicked, this, [this] { date2_->set_date_text(date1_->date_text()); });
    auto* calc = widgets::push_button(page, "m_calc1", QStringLiteral("محاسبه"));
    connect(calc, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_calc1"), [this] { search(); }); });
    g->addWidget(fori1_, 0, 0);
    g->addWidget(batel1_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("خريدار"), page), 1, 0);
    g->addWidget(person1_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("نماينده فروش"), page), 1, 2);
    g->addWidget(agent1_, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("از سريال"), page), 2, 0);
    g->addWidget(serial1_, 2, 1);
    g->addWidget(serial_to, 2, 2);
    g->addWidget(serial2_, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("از تاريخ"), page), 3, 0);
    g->addWidget(date1_, 3, 1);
    g->addWidget(date_to, 3, 2);
    g->addWidget(date2_, 3, 3);
    g->addWidget(calc, 4, 0);
    v->addLayout(g);
    list_ = make_list_grid(page, QStringLiteral("SSDBGrid4"),
                           {document_column(QStringLiteral("person_sale_name"), QStringLiteral("نام نماينده فروش"), {}, 200),
                            document_column(QStringLiteral("person_name"), QStringLiteral("نام خريدار"), {}, 200),
                            document_column(QStringLiteral("date"), QStringLiteral("تاريخ"), {}, 90),
                            document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 70)});
    v->addWidget(list_, 1);
    return page;
}

// ---------------------------------------------------------------------------------------------

void announcement_screen::empty_file() {
    // The values are set by code and not by the user, so the work goes through quietly, as it does
    // in load_serial and begin_new.
    quietly([&] {
        grid_->clear_rows();
        // on_screen reads this "0" and the blank box of begin_new alike, as serial 0.
        serial_box_->setText(QStringLiteral("0"));
        date_->clear_date();
        show_person(person_, person_code_, {});
        show_person(agent_, agent_code_, {});
        batel_->setChecked(false);
        fori_->setChecked(false);
        // The sales title and settlement kind keep their last texts.
        fingerprint_ = {};
    });
}

// Shows a stored announcement. The store is read before any widget is touched, so when the serial
// is not stored the result is false and the screen stays as it was.
bool announcement_screen::load_serial(qint64 serial) {
    documents::document_identity fp;
    // Taken before the read, so that around midnight read_on_ is the day the reading began and not
    // a later one.
    const QString day = store_.server_day();
    const std::optional<announcement> a = store_.read(serial, &fp);
    if (!a) return false;
    quietly([&] {
        grid_->set_redraw(false);
        grid_->clear_rows();
        serial_box_->setText(QString::number(a->serial));
        date_->set_date_text(a->date);
        batel_->setChecked(a->batel);
        fori_->setChecked(a->fori);
        // Both boxes are missing on the discount screen, hence the tests.
        if (onvan_) onvan_->setEditText(a->onvan);
        if (tasviyeh_) tasviyeh_->setEditText(a->tasviyeh);
        show_person(agent_, agent_code_, a->person_sale, a->person_sale_name);
        show_person(person_, person_code_, a->person, a->person_name);
        for (const announcement_line& l : a->lines) {
            QStringList row{l.part, l.name};
            // The cells go in by position and have to match the column order of build_grid, which
            // differs between discounts and prices: a discount row starts with the percentage, a
            // price row with the price.
            if (is_discount())
                row << l.darsad << l.fee << l.quantity1 << l.quantity2 << l.money1 << l.money2 << l.date1 << l.date2
                    << l.nobat;
            else
                row << l.fee << l.date1 << l.date2 << l.quantity1 << l.quantity2;
            grid_->add_row(row);
        }
        grid_->set_redraw(true);
        if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("number"));
    });
    // The identity and the day belong to the record now on screen. The save and the delete use
    // them to tell whether the stored announcement is still the one read here.
    fingerprint_ = fp;
    read_on_ = day;
    return true;
}

// Turns the screen into a new announcement. With one of 30 rows on screen, the new one starts with
// those 30 rows and the same date, but with no serial, persons, marks, title or settlement kind.
void announcement_screen::begin_new() {
    // The date and the rows stay: a new announcement starts from the rows of the one shown.
    quietly([&] {
        serial_box_->clear();
        show_person(person_, person_code_, {});
        show_person(agent_, agent_code_, {});
        batel_->setChecked(false);
        fori_->setChecked(false);
        if (onvan_) onvan_->setEditText(QString());
        if (tasviyeh_) tasviyeh_->setEditText(QString());
        // An empty grid gets a first row to type into.
        if (grid_->row_count() == 0) grid_->add_row(QStringList(grid_->column_count(), QString()));
    });
    // The rows may come from a stored announcement, but they no longer stand for it, so its
    // identity is dropped.
    fingerprint_ = {};
    tabs_->setCurrentIndex(0);
    date_->setFocus();
}

// Gathers the widgets into one announcement, for the check as well as the save, so both judge the
// same content. It changes nothing on the screen.
announcement announcement_screen::on_screen() const {
    announcement a;
    a.serial = serial_box_->text().trimmed().toLongLong();
    a.date = date_->date_text();
    // The visible text decides, not the code box. The code is emptied only when the person box is
    // left, so a box just blanked could still have the old code behind it.
    a.person = person_->currentText().trimmed().isEmpty() ? QString() : person_code_->text().trimmed();
    a.person_sale = agent_->currentText().trimmed().isEmpty() ? QString() : agent_code_->text().trimmed();
    a.batel = batel_->isChecked();
    a.fori = fori_->isChecked();
    if (onvan_) a.onvan = onvan_->currentText().trimmed();
    if (tasviyeh_) a.tasviyeh = tasviyeh_->currentText().trimmed();
    for (int r = 0; r < grid_->row_count(); ++r) {
        announcement_line l;
        // A column this kind lacks gives an empty text, so price lines carry a blank percentage
        // and blank amount limits without a separate branch.
        auto cell = [&](const char* c) {
            return grid_->column_index(QString::fromLatin1(c)) >= 0 ? grid_->text(r, QString::fromLatin1(c)) : QString();
        };
        l.part = cell("number");
        l.name = cell("name");
        l.fee = cell("fee");
        l.darsad = cell("darsad");
        l.quantity1 = cell("quantity1");
        l.quantity2 = cell("quantity2");
        l.money1 = cell("money1");
        l.money2 = cell("money2");
        l.date1 = cell("date1");
        l.date2 = cell("date2");
        l.nobat = cell("nobat");
        // Counts the grid's rows, blank ones included: with the second of three rows blank, the
        // lines get the numbers 1 and 3.
        l.row = r + 1;
        // A row the grid added past the last one and left empty is no row.
        bool blank = true;
        // The item name is not tested, so a row holding nothing but a name is dropped as well. A
        // date cell showing only the empty date also counts as blank.
        for (const QString& t : {l.part, l.fee, l.darsad, l.quantity1, l.quantity2, l.money1, l.money2, l.date1,
                                 l.date2, l.nobat})
            if (!t.trimmed().isEmpty() && t != empty_jalali_date) blank = false;
        if (!blank) a.lines.push_back(l);
    }
    return a;
}

// Shows the first fault found in what is on screen and puts the cursor where it can be mended: in
// the date box, or in the grid on the faulty row.
bool announcement_screen::chk_sanad() {
    const std::optional<announcement_fault> f = check_announcement(kind_, on_screen());
    if (!f) {
        if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("number"));
        return true;
    }
    active_prompts().message(this, f->message);
    if (f->focus == u"MDATE") {
        date_->setFocus();
    } else {
        // A fault with a negative row belongs to no row in particular; the grid then gets the
        // focus with its current row unchanged.
        if (f->row >= 0) grid_->set_current(f->row, QStringLiteral("number"));
        grid_->setFocus();
    }
    return false;
}

// Returns the serial the announcement is stored under. An empty result means that the user
// declined to overwrite another user's change, and a refusal is thrown when there is nothing left
// to overwrite.
std::optional<QString> announcement_screen::save_record() {
    const announcement a = on_screen();
    const activity_user u{session().user_serial, session().user_name};
    if (adding()) {
        // A new announcement gets its serial from the store, so the box can be filled only after
        // the save.
        const qint64 serial = store_.save_new(a, u);
        serial_box_->setText(QString::number(serial));
        return QString::number(serial);
    }
    // The store compares the announcement with the identity it had when read and gives an empty
    // result when it cannot save on that basis. The serial that comes back may differ from the one
    // shown, since deletions can move serials, so the box is filled again.
    if (const std::optional<qint64> at = store_.save_existing(a, u, fingerprint_)) {
        serial_box_->setText(QString::number(*at));
        return QString::number(*at);
    }
    // Another user changed or deleted the announcement after it was read here. Where its serial
    // still holds it as he saved it, the screen's announcement replaces it when the user says so;
    // where it is gone, or a delete may have moved another announcement under its serial, nothing
    // is written (the new button keeps the rows, for storing them as a new announcement).
    const std::optional<documents::document_identity> now = store_.changed_in_place(fingerprint_, read_on_);
    if (!now) throw refusal(documents::changed_by_others_text);
    // Saying no writes nothing and leaves the rows on the screen as they are.
    if (!active_prompts().yes_no(this, changed_meanwhile)) return std::nullopt;
    // The second try goes by the identity just found, so the user's yes covers that state only. If
    // the announcement changes once more before this save, it fails too and ends in the refusal
    // below.
    if (const std::optional<qint64> at = store_.save_existing(a, u, *now)) {
        serial_box_->setText(QString::number(*at));
        return QString::number(*at);
    }
    throw refusal(documents::changed_by_others_text);
}

void announcement_screen::delete_record() {
    // The store gets the identity kept from the read and not the number in the serial box, because
    // a serial can pass to another announcement when one is deleted.
    store_.remove(fingerprint_, {session().user_serial, session().user_name});
}

// Picks what to show after a delete. With 5 of 8 deleted, the old 6 now bears 5, so 5 is shown.
// With 8 of 8 deleted, serial 8 is gone and the last one, 7, is shown. With none left the result
// is empty.
std::optional<QString> announcement_screen::code_after_delete(const QString& deleted) {
    // The following announcement now bears the deleted serial; else the last one.
    if (store_.exists(deleted.toLongLong())) return deleted;
    const auto last = store_.last_serial();
    return last ? std::optional<QString>(QString::number(*last)) : std::nullopt;
}

// Replaces the grid's rows with the items that match the filters. Rows typed before are dropped,
// not added to.
void announcement_screen::fill_rows_from_filters() {
    begin_busy();
    // The destructor ends the busy state on every way out, including an exception from the query.
    struct busy_end {
        ~busy_end() { end_busy(); }
    } done;
    QString mix;
    // The mix counts only when the box has text and its list stands on a row, because its code
    // comes from that row. The other filters are passed as they are written.
    if (!mix_->currentText().trimmed().isEmpty() && mix_->position() >= 0) mix = mix_->value().toString();
    // The query runs before the grid is cleared, so if it fails the old rows are still there.
    db::row_set items = store_.filtered_items({tabag_->currentText(), band_->currentText(), pattern_->text(), mix});
    grid_->set_redraw(false);
    grid_->clear_rows();
    for (items.move_first(); !items.eof(); items.move_next()) {
        QStringList row{items.text(QStringLiteral("number")).trimmed(), items.text(QStringLiteral("name")).trimmed()};
        // Fills the row up to the grid's full width: five blank cells after number and name for a
        // price, nine for a discount.
        for (int i = 2; i < grid_->column_count(); ++i) row << QString();
        grid_->add_row(row);
    }
    grid_->set_redraw(true);
    if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("number"));
    mark_dirty();
}

void announcement_screen::copy_row_to_all() {
    // The namespace has to be spelled out: inside the class the plain name finds this method,
    // which takes no arguments, and not the shared function. The same holds for the next method.
    salesmgmt::copy_row_to_all(this, grid_, value_columns(), QStringLiteral("number"));
}

void announcement_screen::copy_cell_to_column() {
    salesmgmt::copy_cell_to_column(this, grid_, {}, QStringLiteral("number"));
}

void announcement_screen::search() {
    announcement_store::search_filter f;
    // As in on_screen, the code counts only while its box shows a name, so a code left behind by
    // an erased name does not narrow the search.
    if (!agent1_->currentText().trimmed().isEmpty()) f.person_sale = agent1_code_->text();
    if (!person1_->currentText().trimmed().isEmpty()) f.person = person1_code_->text();
    f.fori = fori1_->isChecked();
    f.batel = batel1_->isChecked();
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    // A blank box converts to 0.
    f.serial_from = serial1_->text().trimmed().toLongLong();
    f.serial_to = serial2_->text().trimmed().toLongLong();
    list_->fill(store_.search(f));
}

// Keeps the list and the announcement shown together when the user changes tabs. With an empty
// list there is nothing to match, so it returns at once.
void announcement_screen::tab_shown(int index) {
    if (list_->row_count() == 0) return;
    // Index 1 is the search page because build() adds it second; a tab put in before it would
    // break this test.
    if (index == 1) {
        // The list goes to the line of the announcement shown; when it is not listed, to the
        // last line if the current line is below it, else to the first.
        stand_on_shown(list_, QStringLiteral("serial"), unlisted_shown::last_when_below);
        list_->setFocus();
        return;
    }
    // On the way back to the entry tab, the list is handed to show_chosen.
    show_chosen(list_);
}

// Registers this screen under its three names and then calls the registration of the other screen
// groups, so one call covers them all. The session is looked up when a screen is opened, not when
// it is registered, so each opening works with the session current at that moment.
void register_announcement_screens() {
    register_screen(QStringLiteral("sale_price"),
                    [](QWidget* p) { return new announcement_screen(current_session(), announcement_kind::price, p); });
    register_screen(QStringLiteral("sale_price_base"), [](QWidget* p) {
        return new announcement_screen(current_session(), announcement_kind::base_price, p);
    });
    register_screen(QStringLiteral("sale_takhfif"), [](QWidget* p) {
        return new announcement_screen(current_session(), announcement_kind::discount, p);
    });
    register_price_change_screens();
    register_credit_screens();
    register_commission_report_screens();
    register_commission_screens();
    register_target_screens();
    register_marketing_screens();
    register_raw_material_screens();
    register_add_menu_screen();
    register_price_report_screens();
    register_buyer_credit_screen();
    register_credit_analysis_screens();
    register_commission_scale_screens();
    register_marketing_dialogs();
    register_marketing_lists();
    register_route_screen();
    register_sale_exchange_screens();
}

}  // namespace salesmgmt
