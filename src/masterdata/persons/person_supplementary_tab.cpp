// The person screens' particulars and their supplementary tab, with its indicator, staff, item,
// attachment and history pages.

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/key_filter_rules.h"
#include "library/lookup_binding.h"
#include "platform/widgets/button_pictures.h"
#include "library/field_binding.h"
#include "library/show_form.h"
#include "masterdata/coded_list_queries.h"
#include "platform/widgets/number_fields.h"
#include "masterdata/persons/person_screen.h"
#include "masterdata/persons/person_queries.h"
#include "masterdata/persons/person_screen_layout.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/key_filter.h"
#include "shell/screen_registry.h"

namespace masterdata::persons {

namespace {

// The coded lists of the entry tab's combos (object name, list kind), natural and legal.
struct list_field {
    // The object name in plain Latin-1. It is both the name the combo is made under and the key
    // its caption is looked up by, so the spelling must agree in both places.
    const char* name;
    int kind;
};

// Turns coded entries into a row set with the single column `explain`, in the order given and with
// outer spaces trimmed. The entries' codes are left behind, so a cell filled from such a list
// holds the text itself. The column name must stay the one the drop-downs set as their value
// column and read back in their `chosen` handlers. No entries give a row set without rows.
db::row_set explain_rows(const std::vector<coded_list_entry>& entries) {
    std::vector<QVector<QVariant>> rows;
    for (const coded_list_entry& e : entries) rows.push_back({e.explain.trimmed()});
    return db::row_set({QStringLiteral("explain")}, std::move(rows));
}

}  // namespace

// The priced items are the company's active items, read once as the screen opens: a code or a
// name is picked from its list or typed as one of them, and either fills the other cell.
void person_screen::build_item_lists() {
    // The first pair names columns of the items grid, the second pair columns of the drop-down
    // lists. The lambdas below capture them by value because they run long after this method has
    // returned.
    const QString part = QStringLiteral("part"), part_name = QStringLiteral("part_name");
    const QString number = QStringLiteral("number"), name = QStringLiteral("name");
    item_codes_ = new widgets::grid_drop_down(this);
    item_codes_->setObjectName(QStringLiteral("SSDBDropDown1"));
    item_names_ = new widgets::grid_drop_down(this);
    item_names_->setObjectName(QStringLiteral("SSDBDropDown2"));
    // Both lists carry the same three columns and the same items. They differ in the column they
    // search and yield, in the cell they are attached to and, on the legal screen, in their order.
    for (widgets::grid_drop_down* d : {item_codes_, item_names_}) {
        d->set_columns({widgets::make_column(number, QStringLiteral("كد كالا"), 100),
                        widgets::make_column(name, QStringLiteral("نام كالا"), 220),
                        widgets::make_column(QStringLiteral("unit"), QStringLiteral("واحد کالا"), 70)});
        const bool by_name = d == item_names_;
        d->set_value_column(by_name ? name : number);
        // Typing stands on the first item, in list order, whose code (or name) begins with the
        // text as typed, even when a later one equals it.
        d->set_search_mode(widgets::lookup_combo::search_mode::first_beginning);
        guarded(QStringLiteral("SSDBGrid_part"), [&] {
            // The name list in name order; the code list too on the natural screen, in code
            // order on the legal one.
            d->set_rows(active_items(*store_.context().conn, store_.context().company,
                                     by_name || natural() ? item_order::by_name : item_order::by_code));
        });
        // Copies the item the list stands on into the current grid row, code and name together, so
        // the two cells describe one item whichever list was used. Picking from the list and
        // typing an entry both end here. The list position passed by the signals is ignored
        // because the values are read from the list itself. With no current row nothing is
        // written.
        const auto take = [this, d, by_name, part, part_name, number, name] {
            const int row = items_->current_row();
            if (row < 0) return;
            items_->set_text(row, part, d->value(number).toString().trimmed());
            items_->set_text(row, part_name, d->value(name).toString().trimmed());
            // The cell being typed in takes the item's own text too, not the text as typed.
            d->accept_as(d->value(by_name ? name : number).toString().trimmed());
        };
        connect(d, &widgets::grid_drop_down::chosen, this, [take](int) { take(); });
        // The first callback fills the row as a pick does. The second empties the opposite cell:
        // `part_name` for the code list, `part` for the name list. That way a code or name no
        // longer backed by the list does not keep the other half of an earlier item beside it.
        require_in_list(
            d, by_name ? name : number, this, [take](int) { take(); },
            [this, by_name, part, part_name] {
                if (items_->current_row() >= 0) items_->set_text(items_->current_row(), by_name ? part : part_name, {});
            });
        // The list searched by name serves the name cell and the one searched by code serves the
        // code cell, matching the value column set above.
        items_->attach_drop_down(by_name ? part_name : part, d);
    }
    // F9 narrows the name list to the names holding each of the first three words of the name
    // cell (natural screen), or its whole text taken literally (legal screen); the list shows every item
    // again once it closes.
    connect(items_, &widgets::data_grid::key_down, this, [this, part_name, name](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F9 || items_->current_row() < 0) return;
        // While the name cell is being edited, the text so far is in the focused line edit, so
        // that editor is preferred over the cell. The ancestor test rejects a line edit elsewhere
        // on the screen. In any other column the row's stored name is used, so F9 pressed in the
        // fee cell still narrows by the name of that row.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const QString typed = items_->current_column() == part_name && editor && items_->isAncestorOf(editor)
                                ? editor->text()
                                : items_->text(items_->current_row(), part_name);
        if (natural())
            narrow_by_words(item_names_, name, typed);
        else
            narrow_by_text(item_names_, name, typed, true);
    });
    // The empty text is what lifts the narrowing. Without this reset the next opening, perhaps for
    // another row, would still offer the reduced list.
    connect(item_names_, &widgets::grid_drop_down::closed, this, [this, name] { narrow_by_text(item_names_, name, {}); });
}

// Fills the page it is given and returns that same page, with two frames of equal width side by
// side: classification, contact and credit in `Frame3`, address and phones in `Frame2`. Which
// widgets exist depends on natural(), so code that looks a field up by name must allow for the
// kind.
QWidget* person_screen::build_particulars(QWidget* page) {
    auto* v = new QHBoxLayout(page);
    // Classification, contact and credit.
    auto* frame3 = new QWidget(page);
    frame3->setObjectName(QStringLiteral("Frame3"));
    layout::field_grid f(frame3, 2);
    frame3->setLayout(f.grid());
    // Adds a field under its caption and puts it under watch in one step. It holds `f` by
    // reference, so it serves during this method and must not be kept in a connection.
    const auto place = [&](const QString& caption, QWidget* w) {
        f.add(caption, w);
        watch(w);
    };
    place(QStringLiteral("طبقه بندي"), list_combo("mtabag", 6));
    // One place in the form, two different fields: a natural person has `mshoghol` from list kind
    // 14, a legal person `mfaliat` from list kind 7. The other widget is not created.
    if (natural())
        place(QStringLiteral("شغل"), list_combo("mshoghol", 14));
    else
        place(QStringLiteral("نوع فعاليت"), list_combo("mfaliat", 7));
    place(QStringLiteral("ارتباط"), list_combo("martabat", 8));
    if (!natural()) place(QStringLiteral("بخش"), list_combo("mbakhsh", 11));
    // The detail account is taken from the shared detail-account list, read again as it drops
    // down only when the detail accounts' stamp moved.
    person_list_box* account = list_combo("hasab_list", -1);
    account->lineEdit()->setMaxLength(20);
    // This first fill makes the list usable before it is ever opened. It runs under the name
    // `load`, while the later fills from `before_open` run under the box's own object name.
    guarded(QStringLiteral("load"), [this, account] { fill_accounts(account); });
    account->before_open = [this, account] {
        guarded(account->objectName(), [this, account] { fill_accounts(account); });
    };
    // Beside the list, the account it holds: the one last chosen or loaded with the person.
    auto* account_row = new QWidget(frame3);
    auto* account_layout = new QHBoxLayout(account_row);
    account_layout->setContentsMargins(0, 0, 0, 0);
    mhasab_ = new QLineEdit(account_row);
    mhasab_->setObjectName(QStringLiteral("mhasab"));
    mhasab_->setReadOnly(true);
    // Read-only alone would still let the box take the focus. With NoFocus neither Tab nor a click
    // stops on it, so it stays a pure display beside the list.
    mhasab_->setFocusPolicy(Qt::NoFocus);
    account_layout->addWidget(account, 2);
    account_layout->addWidget(mhasab_, 1);
    // Added without `place`, because `place` would watch the row's container. The input that
    // changes is the combo inside it, so that one is watched on its own.
    f.add(QStringLiteral("تفصيلي"), account_row);
    watch(account);
    place(QStringLiteral("كد اقتصادي"), line("meconomy", 100));
    place(QStringLiteral("كد پستي"), line("mpost_code", 100));
    place(QStringLiteral("ايميل"), line("me_mail", 100));
    place(QStringLiteral("سايت"), line("minternet", 100));
    QLineEdit* limit = line("matabar", 15);
    numbers_->add(limit, widgets::number_fields::whole());
    place(QStringLiteral("حد اعتبار"), limit);
    // The further credit fields continue the numbering of `matabar`, giving `matabar2` to
    // `matabar5`. They take 20 characters against 15 for the limit, have their keys filtered
    // instead of joining `numbers_`, and stand without captions.
    for (int k = 2; k <= 5; ++k) {
        const QByteArray name = "matabar" + QByteArray::number(k);
        QLineEdit* e = line(name.constData(), 20);
        filter_number_keys(e);
        place(QString(), e);
    }
    matabar_date_ = new widgets::jalali_date_edit(frame3);
    matabar_date_->setObjectName(QStringLiteral("matabar_date"));
    place(QString(), matabar_date_);
    f.finish();
    v->addWidget(frame3, 1);

    // Address and phones.
    auto* frame2 = new QWidget(page);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2v = new QVBoxLayout(frame2);
    f2v->setContentsMargins(0, 0, 0, 0);
    // `Frame2` already has a vertical layout of its own, so this grid is nested in it instead of
    // becoming the frame's layout as in `Frame3`. The phones grid can then follow below the
    // address fields.
    layout::field_grid a(frame2, 2);
    f2v->addLayout(a.grid());
    // Each pair gives a combo's object name and its list kind; the caption comes from the table
    // below by that name. For example {"mcity", 9} makes the combo `mcity` on list 9 with the
    // caption stored under `mcity`. A further entry needs its caption there too, since value()
    // yields an empty string for an unknown key.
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
    // The object name differs between the two screens in letter case. Qt compares object names
    // case-sensitively, so a lookup must use the spelling of the screen's kind.
    phones_->setObjectName(natural() ? QStringLiteral("ssdbgrid2") : QStringLiteral("SSDBGrid2"));
    phones_->set_columns(
        {layout::stored_column(QStringLiteral("col1"), QStringLiteral("شماره"), 160, QStringLiteral("file_person_tel"),
                               QStringLiteral("tel")),
         layout::stored_column(QStringLiteral("col2"), QStringLiteral("محل"), 200, QStringLiteral("file_person_tel"),
                               QStringLiteral("mahal"))});
    phones_->set_allow_add_new(true);
    phones_->set_allow_delete(true);
    // Every move of the phones' current row shows its place in the main window's record boxes.
    phones_->set_shows_position(true);
    // Enter moves to the next cell of a natural person's phones; a legal person's drop it.
    phones_->set_enter_as_tab(natural());
    phones_->set_drops_enter(!natural());
    phones_->setMinimumHeight(160);
    // The place column offers the places list (kind 12), read again each time it opens.
    places_ = new widgets::grid_drop_down(this);
    // The ending `_DropDown` matters: the staff page connects lists by that ending and has to
    // leave this one out by pointer.
    places_->setObjectName(QStringLiteral("mahal_DropDown"));
    places_->set_columns({widgets::make_column(QStringLiteral("explain"), QStringLiteral("محل"), 200)});
    places_->set_value_column(QStringLiteral("explain"));
    phones_->attach_drop_down(QStringLiteral("col2"), places_);
    // An empty answer leaves the rows already in the list, so the places read earlier stay on
    // offer. The same lambda serves the fill at building time and the one at each opening.
    const auto read_places = [this] {
        const auto entries = file_list_group(*store_.context().conn, coded_list_kind::places, store_.context().company);
        if (!entries.empty()) places_->set_rows(explain_rows(entries));
    };
    guarded(QStringLiteral("load"), read_places);
    connect(places_, &widgets::grid_drop_down::opened, this,
            [this, read_places] { guarded(QStringLiteral("ssdbgrid2"), read_places); });
    // `pos` indexes the rows the list holds at that moment. The place is written into the phone
    // row as text, and nothing happens without a current row or a valid position.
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
    // The legal screen's tools for the phone numbers stand beside the grid they work on.
    if (!natural()) build_support_tools(frame2, f2v);
    v->addWidget(frame2, 1);
    return page;
}

// Makes a page without a parent and hands it to the caller. The tabs come in a fixed order, but
// the staff tab exists for legal persons only, so positions after the first shift: the items tab
// is at index 1 on the natural screen and at 2 on the legal one. The remarks stand below the tabs
// and stay visible whichever tab is open.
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
    // Both kinds use the field `mshenaseh`; only the caption changes. The registration number
    // `msabat` is made for legal persons alone and the personnel code `mperson` for natural
    // persons alone.
    QLineEdit* shenaseh = line("mshenaseh", 50);
    place(natural() ? QStringLiteral("کد ملي") : QStringLiteral("شناسه ملي"), shenaseh);
    if (!natural()) place(QStringLiteral("شماره ثبت"), line("msabat", 50));
    place(QStringLiteral("کد نقش"), line("mnagsh", 50));
    if (natural()) place(QStringLiteral("کد پرسنلي"), line("mperson", 20));
    QLineEdit* mobile = line("MMOBILE", 20);
    place(QStringLiteral("موبايل مستقيم"), mobile);
    // Closes the row the mobile number stands in, so the wide fax label and its three boxes start
    // on a row of their own.
    f.next_row();
    auto* fax_label = new QLabel(QStringLiteral("فاكس مستقيم"), frame);
    f.add_wide(fax_label);
    // The third fax field is spelled in capitals on the natural screen and in small letters on the
    // legal one, unlike `MFAX1` and `MFAX2`, which are the same on both. Lookups by object name
    // depend on it.
    const char* fax3 = natural() ? "MFAX3" : "mfax3";
    for (const auto& [name, caption] : {std::pair<const char*, const char*>{"MFAX1", "پيش شماره"},
                                        {"MFAX2", natural() ? "شماره" : "شماره فکس"},
                                        {fax3, "شماره داخلي فکس"}}) {
        QLineEdit* e = line(name, 20);
        place(QString::fromUtf8(caption), e);
    }
    f.next_row();
    mdate_ = new widgets::jalali_date_edit(frame);
    mdate_->setObjectName(QStringLiteral("mdate"));
    place(QStringLiteral("تاريخ ايجاد"), mdate_);
    QComboBox* tob = pick_combo("mtob", true);
    tob->addItems({QStringLiteral("مشارکت مدني"), QStringLiteral("اتباع غير ايراني")});
    // Adding entries to an empty QComboBox selects the first of them. Going back to -1 leaves the
    // type unset until the user or a loaded person sets it.
    tob->setCurrentIndex(-1);
    place(QStringLiteral("نوع شخص"), tob);
    place(QStringLiteral("جدول پورسانت"), pick_combo("mmatrix", true));
    // The sales agent: chosen by name from the agents list; the code is what the save writes.
    auto* agent = new person_list_box(frame);
    agent->setObjectName(QStringLiteral("person_sale_list"));
    agent->setEditable(true);
    // The box is editable so a name can be typed, and by default Qt would add an unknown text to
    // the list on Enter. NoInsert keeps the list to the agents read into it.
    agent->setInsertPolicy(QComboBox::NoInsert);
    // This box is built by hand, so it is entered in `combos_` here under its object name.
    combos_.insert(agent->objectName(), agent);
    // The code travels in a line edit of its own, hidden and outside the layout. The handlers
    // below keep it in step with the name shown in the box.
    QLineEdit* agent_code = line("mperson_code_sale", 10);
    agent_code->hide();
    // `activated` comes from a user's choice and not from a change of index made by code, so
    // filling the box from a stored person does not run this handler.
    connect(agent, &QComboBox::activated, this, [this, agent, agent_code](int i) {
        set_chosen(agent, agent->itemText(i));
        agent_code->setText(agent->itemData(i).toString());
    });
    refuse_leaving(agent, [this, agent] { return list_entry_ok(agent); }, text::list_entry_invalid());
    connect(agent->lineEdit(), &QLineEdit::editingFinished, this, [this, agent, agent_code] {
        const QString typed = agent->currentText().trimmed();
        // Clearing the name means no agent: the code becomes `no_agent_code` and the remembered
        // choice is emptied. This is tested first so that an empty box is settled without going
        // through the list check.
        if (typed.isEmpty()) {
            agent_code->setText(no_agent_code);
            set_chosen(agent, QString());
            return;
        }
        // A text that is not a valid entry leaves the hidden code as it was; the check on leaving
        // the box deals with the text.
        if (!list_entry_ok(agent)) return;
        const int at = agent->currentIndex();
        // In an editable combo the current index can still point to an earlier entry while the
        // text has been retyped. The code is therefore taken only when the entry at that index has
        // the typed name, compared without outer spaces. Where two agents share a name, the
        // current index decides whose code is taken.
        if (at >= 0 && agent->itemText(at).trimmed() == typed) agent_code->setText(agent->itemData(at).toString());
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
            // Unchecking the other box makes it emit `toggled(false)`, which its own handler
            // ignores, so the two connections cannot chase each other. Both boxes may be off
            // together.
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
    indicators_->set_columns({layout::stored_column(QStringLiteral("shakhes"), QStringLiteral("شاخص اشخاص"), 160,
                                                    QStringLiteral("file_shakhes"), QStringLiteral("shakhes")),
                              layout::stored_column(QStringLiteral("desc"), QStringLiteral("تعريف"), 200,
                                                    QStringLiteral("file_shakhes"), QStringLiteral("description"))});
    indicators_->set_allow_add_new(true);
    indicators_->set_allow_delete(true);
    // Owned by the screen, as the places list is, and likewise left out by pointer when the staff
    // page connects its lists.
    indicator_kinds_ = new widgets::grid_drop_down(this);
    indicator_kinds_->setObjectName(QStringLiteral("shakhes_DropDown"));
    indicator_kinds_->set_columns({widgets::make_column(QStringLiteral("explain"), QStringLiteral("شاخص اشخاص"), 200)});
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

    // `members_` and `posts_` are made in this branch, so code that uses them has to be limited to
    // the legal screen.
    if (!natural()) {
        members_ = new widgets::data_grid;
        members_->setObjectName(QStringLiteral("SSDBGrid1"));
        // Each cell takes as many characters as the contact's column is designed for.
        members_->set_columns(
            {widgets::make_column(QStringLiteral("onvan"), QStringLiteral("عنوان"), 70).with_max_length(5),
             widgets::make_column(QStringLiteral("laghab"), QStringLiteral("لقب"), 80).with_max_length(20),
             widgets::make_column(QStringLiteral("name"), QStringLiteral("نام"), 110).with_max_length(20),
             widgets::make_column(QStringLiteral("family"), QStringLiteral("نام خانوادگي"), 130).with_max_length(20),
             widgets::make_column(QStringLiteral("samat"), QStringLiteral("سمت"), 110).with_max_length(20),
             widgets::make_column(QStringLiteral("inner"), QStringLiteral("داخلي"), 70).with_max_length(5),
             widgets::make_column(QStringLiteral("number"), QStringLiteral("شماره"), 130).with_max_length(50)});
        members_->set_allow_add_new(true);
        members_->set_allow_delete(true);
        // The extension takes digits only ("#####").
        members_->set_key_filter(QStringLiteral("inner"), [](QChar ch) { return ch.isDigit(); });
        // Makes a one-column list with the given entries, attaches it to a column of the staff
        // grid and returns it, so that a caller can replace the rows later.
        const auto fixed_list = [this](const char* name, const char* column, const QStringList& entries) {
            auto* dd = new widgets::grid_drop_down(this);
            dd->setObjectName(QString::fromLatin1(name));
            dd->set_columns({widgets::make_column(QStringLiteral("explain"), QString(), 120)});
            dd->set_value_column(QStringLiteral("explain"));
            std::vector<QVector<QVariant>> rows;
            for (const QString& e : entries) rows.push_back({e});
            dd->set_rows(db::row_set({QStringLiteral("explain")}, std::move(rows)));
            members_->attach_drop_down(QString::fromLatin1(column), dd);
            return dd;
        };
        fixed_list("onvan_DropDown", "onvan", {QStringLiteral("آقاي"), QStringLiteral("خانم")});
        fixed_list("laghab_DropDown", "laghab", {QStringLiteral("مهندس"), QStringLiteral("دكتر")});
        // Starts without entries because the posts come from the company's coded list, read just
        // below and again at each opening. As with the places, an empty answer keeps the rows
        // already there.
        posts_ = fixed_list("samat_DropDown", "samat", {});
        const auto read_posts = [this] {
            const auto entries = file_list_group(*store_.context().conn, coded_list_kind::posts, store_.context().company);
            if (!entries.empty()) posts_->set_rows(explain_rows(entries));
        };
        guarded(QStringLiteral("load"), read_posts);
        connect(posts_, &widgets::grid_drop_down::opened, this,
                [this, read_posts] { guarded(QStringLiteral("SSDBGrid1"), read_posts); });
        // Finds the lists of the staff grid by the ending of their object names, at any depth
        // below the screen. At this point the ones left are `onvan_DropDown`, `laghab_DropDown`
        // and `samat_DropDown`. Another list with that ending, created earlier for a different
        // grid, would write its choices into the staff grid unless it is excluded here too.
        for (widgets::grid_drop_down* dd : findChildren<widgets::grid_drop_down*>())
            if (dd->objectName().endsWith(QLatin1String("_DropDown")) && dd != places_ && dd != indicator_kinds_)
                connect(dd, &widgets::grid_drop_down::chosen, this, [this, dd](int pos) {
                    // One handler serves all three lists by writing to the current column instead
                    // of a fixed one. It relies on the list being opened from the cell it is
                    // attached to.
                    const int row = members_->current_row();
                    const QString col = members_->current_column();
                    if (row >= 0 && pos >= 0 && !col.isEmpty())
                        members_->set_text(row, col, dd->rows().value_at(pos, QStringLiteral("explain")).toString());
                });
        watch(members_);
        auto* staff = new QWidget;
        auto* sv = new QVBoxLayout(staff);
        auto* members_caption = new QLabel(QStringLiteral(" مشخصات كاركنان"), staff);
        sv->addWidget(members_caption);
        sv->addWidget(members_, 1);
        tabs->addTab(staff, QStringLiteral("مشخصات كاركنان"));
    }

    items_ = new widgets::data_grid;
    items_->setObjectName(QStringLiteral("SSDBGrid_part"));
    // The name is shown only (40 characters); the fee is a number of 12 characters at most, shown
    // with its thousands.
    items_->set_columns({layout::stored_column(QStringLiteral("part"), QStringLiteral("كد كالا"), 120,
                                               QStringLiteral("file_person_part"), QStringLiteral("part")),
                         widgets::make_column(QStringLiteral("part_name"), QStringLiteral("نام كالا"), 200).with_max_length(40),
                         widgets::make_column(QStringLiteral("fee"), QStringLiteral("في"), 120)
                             .with_format(QStringLiteral("###,###.##"))
                             .with_max_length(12),
                         layout::stored_column(QStringLiteral("desc"), QStringLiteral("توضيحات"), 200,
                                               QStringLiteral("file_person_part"), QStringLiteral("attach"))});
    items_->set_allow_add_new(true);
    items_->set_allow_delete(true);
    // The filter sees one character at a time and lets through the separators of the display
    // format. QChar::isDigit is true for Persian and Arabic digits as well as 0 to 9.
    items_->set_key_filter(QStringLiteral("fee"), [](QChar ch) {
        return ch.isDigit() || ch == QLatin1Char(',') || ch == QLatin1Char('.');
    });
    // Has to come after `items_` and its columns exist, since it attaches the two lists to `part`
    // and `part_name` and connects to the grid's keys.
    build_item_lists();
    watch(items_);
    tabs->addTab(items_, QStringLiteral("محصولات"));
    tabs->addTab(build_attachments(), QStringLiteral("ضمائم"));

    history_ = new widgets::data_grid;
    history_->setObjectName(QStringLiteral("history"));
    history_->set_read_only(true);
    // The column names are those of the rows person_store::history() returns, so a rename has to
    // be made on both sides.
    history_->set_columns({widgets::make_column(QStringLiteral("carbar"), QStringLiteral("نام کاربر"), 160),
                           widgets::make_column(QStringLiteral("amal"), QStringLiteral("نوع عمل"), 100),
                           widgets::make_column(QStringLiteral("datetime"), QStringLiteral("تاريخ / زمان"), 180)});
    tabs->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    // The tabs take all spare height; the remarks frame is added without a stretch and keeps to
    // the height it needs.
    v->addWidget(tabs, 1);

    auto* frame4 = new QWidget(page);
    frame4->setObjectName(QStringLiteral("Frame4"));
    layout::field_grid r(frame4, 1);
    frame4->setLayout(r.grid());
    // The remarks field is `mattach` on the natural screen and `Mattach` on the legal one, a
    // difference that counts in lookups by name.
    QLineEdit* remarks = line(natural() ? "mattach" : "Mattach", 1000);
    if (natural()) {
        r.add(QStringLiteral("ملاحظات"), remarks);
    } else {
        // The legal screen's remarks carry their picture beside the box.
        auto* with_icon = new QWidget(frame4);
        auto* h = new QHBoxLayout(with_icon);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(widgets::list_label(with_icon, "Mattach_picture", widgets::list_picture{"tasvir", 3}, 24));
        h->addWidget(remarks, 1);
        r.add(QStringLiteral("ملاحظات"), with_icon);
    }
    // The box itself is watched, not the container that holds it with its picture on the legal
    // screen.
    watch(remarks);
    v->addWidget(frame4);
    return page;
}

}  // namespace masterdata::persons
