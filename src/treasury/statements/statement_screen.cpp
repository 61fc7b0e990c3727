/*
 * Builds the entry, search, list and picture tabs of the statement screen and moves statements
 * between their widgets and statement_store. Loading runs through load_serial, which keeps the
 * document's identity in identity_ and paints it with show_statement; in the other direction
 * read_statement collects the fields for both chk_sanad and save_record. Saving, deleting and
 * storing pictures hand identity_ to the store, so it has to follow whatever statement is on the
 * screen. A search fills results_, and tab_shown ties the current row of that list to the shown
 * serial in both directions.
 */
#include "treasury/statements/statement_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "documents/document_column.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/path_rules.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "treasury/treasury_final_dialog.h"
#include "treasury/treasury_screen_parts.h"

namespace treasury {

namespace {

// Used twice: the base class receives it together with delete_right, and apply_rights asks for it
// again before enabling the button that stores pictures.
const QString update_right = QStringLiteral("MENU_NAGAD_UPDATEABLE");
const QString delete_right = QStringLiteral("MENU_NAGAD_DELETEABLE");

// The Persian captions are UTF-8 bytes in the source, so they are decoded as such; a Latin-1
// conversion, good enough for the ASCII object names, would garble them.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// The keys the debit and credit cells accept. isDigit is true for any Unicode decimal digit, so a
// Persian digit passes as well as 5, while a minus sign does not.
bool number_key(QChar ch) {
    return ch.isDigit() || ch == QLatin1Char(',') || ch == QLatin1Char('.');
}

// Gives a grid cell its text, with zero as an empty cell: a line with debit 1500000 and credit 0
// shows "1500000" and a blank. The text carries no separators; the ###,### format belongs to the
// column.
QString plain_number(qint64 v) {
    return v == 0 ? QString() : QString::number(v);
}

qint64 rials(const QString& text) {
    return money_of(text).rials();
}

}  // namespace

// The serial arrives as a QVariant, and an unset one converts to 0, which the constructor takes as
// a request for the last statement.
void register_statement_screens() {
    screen_registry::add_keyed(QStringLiteral("nagad_sorat"), [](QWidget* p, const QVariant& serial) {
        return new statement_screen(current_session(), serial.toLongLong(), p);
    });
}

statement_screen::statement_screen(session_state& s, qint64 open_serial, QWidget* parent)
    : documents::document_screen(s, update_right, delete_right, parent) {
    // Cancel after New: the statement shown before, else the last one; none shown, none.
    set_cancel_fallback(cancel_fallback::last, cancel_fallback::empty);
    // Has to come before anything is loaded, because load_serial and the mode handling write
    // straight into widgets that are created here.
    build();
    // Esc does nothing on this screen: typed lines are never dropped by a stray key.
    set_closes_on_escape(this, false);
    // Tries the serial asked for and, if that did not bring a statement up, the last one. When
    // serial 12 is asked for and is gone, load_serial returns false and the second call opens the
    // last statement. With open_serial 0 the last one has already been tried, so there is no
    // second attempt.
    guarded(objectName(), [this, open_serial] {
        show_serial(open_serial != 0 ? std::optional<qint64>(open_serial) : last_serial());
        if (mode() != screen_mode::shown && open_serial != 0) show_serial(last_serial());
    });
    document_tabs()->setCurrentIndex(0);
    fit_to_work_area(QSize(1150, 760));
}

// Makes a new store for each call from the session as it is at that moment. Nothing in this class
// keeps a store between events, so no context has to be refreshed when the session changes.
statement_store statement_screen::store() {
    return statement_store(treasury_context::from(session()));
}

void statement_screen::build() {
    // The object name is used as data: the constructor passes it to guarded, and
    // take_results_layout derives the layout file name from it.
    setObjectName(QStringLiteral("nagad_sorat"));
    setWindowTitle(u("صورت وضعيت & نقدينگي "));
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs);

    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    v->addWidget(build_header(entry));
    v->addWidget(build_inner_tabs(entry), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    final_ = new QPushButton(u("قطعي نمودن"), entry);
    final_->setObjectName(QStringLiteral("final"));
    auto* automation_button = new QPushButton(u("ارسال سند به اتوماسيون"), entry);
    automation_button->setObjectName(QStringLiteral("m_auto"));
    buttons->addWidget(final_);
    buttons->addWidget(automation_button);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(final_, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("final"), [this] {
            // The callbacks copy this small lambda, so each store the dialog uses is built from
            // the session at the time of the call. The dialog itself is a local object and lives
            // only until this handler returns.
            auto ctx = [this] { return treasury_context::from(session()); };
            treasury_final_dialog dialog(
                session(), QStringLiteral("nagad_sorat_final"), u("فرم قطعي نمودن صورت وضعيت & نقدينگي "),
                {[ctx] { return statement_store(ctx()).last_final(); },
                 [ctx] { return statement_store(ctx()).finalise_range(); },
                 [ctx](const QString& from, const QString& to) { statement_store(ctx()).finalise(from, to); },
                 u("فرم قطعي نمودن اسناد صورت وضعيت & نقدينگي"), QStringLiteral("nagad_sorat_final"), true},
                this);
            show_form(&dialog);
        });
    });

    // tab_shown addresses the tabs by number: 0 entry, 1 search, 2 list, 3 pictures. The addTab
    // calls must keep this order, or the handler there has to change with them.
    tabs->addTab(entry, u("ورود اطلاعات "));
    tabs->addTab(build_search_tab(), u(" جستجو "));
    auto* list_page = new QWidget;
    auto* lv = new QVBoxLayout(list_page);
    // The serial column is read back by name in tab_shown and is given to use_search_results below
    // as the key, so renaming it here means changing those places too.
    results_ = make_list_grid(
        list_page, QStringLiteral("SSDBGrid2"),
        {widgets::make_column("serial", "سريال", 60), widgets::make_column("date", "تاريخ", 90),
         widgets::make_column("date_begin", "تاريخ شروع", 90), widgets::make_column("date_end", "تاريخ پايان", 90),
         widgets::make_column("number", "شماره وضعيت", 100),
         documents::document_column("money", "مبلغ", QStringLiteral("###,###"), 120),
         widgets::make_column("center", "مرکز", 60), widgets::make_column("projeh", "پروژه", 60),
         widgets::make_column("person", "پيمانکار", 90), widgets::make_column("gharar", "قرارداد", 90),
         widgets::make_column("attach", "ملاحظات", 240)});
    lv->addWidget(results_, 1);
    use_saved_layout(results_, QStringLiteral("nagad_sorat1.grd"));
    tabs->addTab(list_page, u("ليست اطلاعات "));
    // The first callback yields 0 in every mode but shown, so a statement still being typed offers
    // no serial to hang pictures on. Reading goes by serial, while storing and removing pass the
    // whole identity_. The lambdas hold only the screen pointer and therefore see the identity
    // current at the time of the call.
    pictures_ = new treasury_pictures(
        *this, {[this] { return mode() == screen_mode::shown ? identity_.serial : qint64(0); },
                [this](qint64 serial) { return store().picture_count(serial); },
                [this](qint64 serial, int radif) { return store().picture(serial, radif); },
                [this](int replace, const QByteArray& bytes) { return store().keep_picture(identity_, replace, bytes); },
                [this](int radif) { store().remove_picture(identity_, radif); },
                {}});
    tabs->addTab(pictures_->page(), u("تصوير  "));
    // Comes after the result grid and the pictures are made, since tab_shown uses both without
    // testing them.
    use_document_tabs(tabs, entry);
    use_search_results(results_, QStringLiteral("serial"));
}

QWidget* statement_screen::build_header(QWidget* page) {
    auto* header = new QWidget(page);
    header->setObjectName(QStringLiteral("SSFrame1"));
    auto* g = new QGridLayout(header);
    auto label = [&](const char* text) { return new QLabel(u(text), header); };
    auto lookup = [&](const char* name) { return widgets::lookup_box(header, name, 220); };
    serial_ = widgets::read_only_box(header, "mserial");
    date_ = checked_date_box(header, "MDATE");
    date_begin_ = checked_date_box(header, "mdate_begin");
    date_end_ = checked_date_box(header, "mdate_end");
    // The braces fill coded_box in member order, so the order of the widgets matters. A person
    // brings four of them, the last being the person's kind; centre and project bring three, which
    // is why person_kind is touched only for the person below.
    person_ = {lookup("person_list"), widgets::text_box(header, "Mperson"),
               widgets::text_box(header, "mperson_code", 20), widgets::text_box(header, "mno_person")};
    center_ = {lookup("center_list"), widgets::text_box(header, "mcenter"),
               widgets::text_box(header, "mcenter_code", 5)};
    projeh_ = {lookup("projeh_list"), widgets::text_box(header, "MPROJEH"),
               widgets::text_box(header, "mprojeh_code", 5)};
    gharar_ = lookup("mgharar");
    gharar_person_ = widgets::read_only_box(header, "mgharar_person");
    gharar_money_ = widgets::read_only_box(header, "mgharar_money");
    gharar_number_ = widgets::text_box(header, "mgharar_number");
    number_ = widgets::text_box(header, "mnumber", 50);
    money_ = widgets::text_box(header, "mmoney", 15);
    filter_number_keys(money_);
    money_->installEventFilter(this);
    attach_ = widgets::text_box(header, "Mattach", 1000);
    batel_ = widgets::check_box(header, "mbatel", u("باطل شده"));

    g->addWidget(label("سريال"), 0, 0);
    g->addWidget(serial_, 0, 1);
    g->addWidget(label("تاريخ"), 0, 2);
    g->addWidget(date_, 0, 3);
    g->addWidget(label("تاريخ شروع"), 0, 4);
    g->addWidget(date_begin_, 0, 5);
    g->addWidget(label("تاريخ پايان"), 0, 6);
    g->addWidget(date_end_, 0, 7);
    g->addWidget(label("پيمانکار"), 1, 0);
    g->addWidget(person_.box, 1, 1, 1, 2);
    g->addWidget(person_.code, 1, 3);
    g->addWidget(label("شماره قرارداد"), 1, 4);
    g->addWidget(gharar_, 1, 5);
    g->addWidget(label("طرف قرارداد"), 2, 4);
    g->addWidget(gharar_person_, 2, 5);
    g->addWidget(label("مبلغ قرارداد"), 2, 6);
    g->addWidget(gharar_money_, 2, 7);
    g->addWidget(label("مرکز"), 2, 0);
    g->addWidget(center_.box, 2, 1, 1, 2);
    g->addWidget(center_.code, 2, 3);
    g->addWidget(label("پروژه"), 3, 0);
    g->addWidget(projeh_.box, 3, 1, 1, 2);
    g->addWidget(projeh_.code, 3, 3);
    g->addWidget(label("شماره وضعيت"), 3, 4);
    g->addWidget(number_, 3, 5);
    g->addWidget(label("مبلغ پيشنهادي"), 3, 6);
    g->addWidget(money_, 3, 7);
    g->addWidget(label("ملاحظات"), 4, 0);
    g->addWidget(attach_, 4, 1, 1, 6);
    g->addWidget(batel_, 4, 7);
    // The codes are shown but not typed: they come from the bound lists or from a loaded
    // statement, and read_statement saves them as they stand.
    for (QLineEdit* e : {person_.code, center_.code, projeh_.code}) e->setReadOnly(true);
    // These boxes only carry values. gharar_number_, for one, holds the number of the contract
    // last chosen or loaded; the leave check compares the typed text with it and show_contract
    // looks the contract up by it.
    for (QLineEdit* e : {person_.chosen, person_.person_kind, center_.chosen, projeh_.chosen, gharar_number_}) e->hide();

    // The jump box over the serial: a double click while browsing opens it, leaving it finds.
    find_sanad_ = widgets::text_box(header, "mfind_sanad", 20);
    filter_number_keys(find_sanad_, key_filter_kind::number);
    find_sanad_->hide();
    // Shares the grid cell of the serial box, which it covers while shown.
    g->addWidget(find_sanad_, 0, 1);
    serial_->installEventFilter(this);
    // Pressing Enter finishes the editing, and find_serial then hides the box, which takes its
    // focus away and can finish the editing a second time. The test for a hidden box drops that
    // second signal, so one entry is looked up once.
    connect(find_sanad_, &QLineEdit::editingFinished, this, [this] {
        if (!find_sanad_->isHidden()) find_serial();
    });

    // Only fields the user fills are watched. Boxes the code fills, such as the serial and the
    // party and amount of the contract, are left out.
    for (QWidget* w : std::initializer_list<QWidget*>{date_, date_begin_, date_end_, person_.box, center_.box,
                                                      projeh_.box, gharar_, number_, money_, attach_, batel_})
        watch(w);
    // The lists show the persons by serial, kind and name, the centres and projects by code and
    // name, as the cheque screens do.
    list_as_cheque_screens(person_, center_, projeh_);
    bind_coded_box(*this, session(), lookups_, person_, QStringLiteral("list_file_person"));
    filter_by_words_on_f9(person_.box, QStringLiteral("name"));
    bind_coded_box(*this, session(), lookups_, center_, QStringLiteral("list_center"));
    bind_coded_box(*this, session(), lookups_, projeh_, QStringLiteral("list_projeh"));

    // The contract: the company's final contracts; a choice fills the party and the amount.
    const std::vector<widgets::grid_column> contract_columns = {
        widgets::make_column("number", "شماره", 80), widgets::make_column("date", "تاريخ", 90),
        widgets::make_column("person_name", "طرف قرارداد", 180),
        documents::document_column("money", "مبلغ قرارداد", QStringLiteral("###,###"), 110),
        widgets::make_column("mozoh", "موضوع قرارداد", 200)};
    gharar_->set_columns(contract_columns);
    gharar_->set_display_column(QStringLiteral("number"));
    guarded(QStringLiteral("gharar_list"), [this] { gharar_->set_rows(store().final_contracts()); });
    // Besides the visible party and amount, the choice stores the trimmed number in
    // gharar_number_. That copy is what lets the leave check below accept the text of the combo.
    connect(gharar_, &widgets::lookup_combo::chosen, this, [this](int) {
        gharar_money_->setText(money_text(core::money::from_rials(gharar_->value(QStringLiteral("money")).toLongLong())));
        gharar_person_->setText(gharar_->value(QStringLiteral("person_name")).toString().trimmed());
        gharar_number_->setText(gharar_->value(QStringLiteral("number")).toString().trimmed());
    });
    // Lets the user leave with an empty box or with the number last chosen or loaded. With 120
    // stored in gharar_number_, a typed 125 brings the message and keeps the user in the box.
    // Since show_statement stores the number too, the contract of a loaded statement passes
    // without being looked for in the list.
    gharar_->set_leave_check([this] {
        const QString typed = gharar_->currentText().trimmed();
        if (typed.isEmpty() || typed == gharar_number_->text().trimmed()) return true;
        active_prompts().message(this, not_in_list_text());
        return false;
    });
    return header;
}

QWidget* statement_screen::build_inner_tabs(QWidget* page) {
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("SSTab2"));
    auto* lines_page = new QWidget;
    auto* lv = new QVBoxLayout(lines_page);
    // show_statement adds its rows by position, so the order of these columns and the order of the
    // values in its add_row call must change together. Reading back, in read_statement and
    // show_balance, goes by column name. The history grid further down is filled by position in
    // the same way.
    lines_ = make_grid(lines_page, QStringLiteral("SSDBGrid3"),
                       {widgets::make_column("name", "نام", 220),
                        documents::document_column("debit", "هزينه", QStringLiteral("###,###"), 130),
                        documents::document_column("credit", "کسور قانوني", QStringLiteral("###,###"), 130),
                        documents::document_column("mandeh", "مانده", QStringLiteral("###,###"), 130),
                        widgets::make_column("attach", "توضيحات", 300)});
    lines_->set_enter_as_tab(true);
    // The balance is derived from debit and credit, by show_balance for the display and by
    // fill_running_balance for saving, so typing into it would have no lasting effect.
    lines_->set_column_locked(QStringLiteral("mandeh"), true);
    for (const QString& column : {QStringLiteral("debit"), QStringLiteral("credit")})
        lines_->set_key_filter(column, number_key);
    // Recomputes on the grid's left signal. Until then the balances on the screen may lag behind
    // the amounts typed; saving does not depend on them, because read_statement computes its own.
    connect(lines_, &widgets::data_grid::left, this, [this] { guarded(QStringLiteral("SSDBGrid3"), [this] { show_balance(); }); });
    // The item: an entry of the statement items list, picked or typed whole.
    items_ = new widgets::grid_drop_down(lines_);
    items_->setObjectName(QStringLiteral("sorat_dropdown"));
    items_->set_columns({widgets::make_column("explain", "نام", 220)});
    // The list calls its column explain while the grid calls the same value name; this setting and
    // the attach call below join the two.
    items_->set_value_column(QStringLiteral("explain"));
    lines_->attach_drop_down(QStringLiteral("name"), items_);
    require_in_list(items_, QStringLiteral("explain"), this);
    // The store returns the items as plain strings, so each becomes a row of one value in a row
    // set whose only column bears the name the drop-down was told to use.
    guarded(QStringLiteral("data3"), [this] {
        std::vector<QVector<QVariant>> rows;
        for (const QString& item : store().items()) rows.push_back({item});
        items_->set_rows(db::row_set({QStringLiteral("explain")}, std::move(rows)));
    });
    use_saved_layout(lines_, QStringLiteral("nagad_sorat2.grd"));
    lv->addWidget(lines_, 1);
    tabs->addTab(lines_page, u("&متغيرهاي صورت وضعيت"));

    auto* history_page = new QWidget;
    auto* hv = new QVBoxLayout(history_page);
    history_ =
        make_list_grid(history_page, QStringLiteral("history"),
                       {widgets::make_column("carbar", "نام کاربر", 160), widgets::make_column("amal", "نوع عمل", 120),
                        widgets::make_column("zaman", "تاريخ / زمان", 180)});
    hv->addWidget(history_, 1);
    tabs->addTab(history_page, u("اطلاعات ثبت"));

    auto* automation_page = new QWidget;
    auto* av = new QVBoxLayout(automation_page);
    automation_ = make_list_grid(
        automation_page, QStringLiteral("SSDBGrid_auto"),
        {widgets::make_column("sender", "فرستنده", 120), widgets::make_column("send_date", "تاريخ ارسال", 100),
         widgets::make_column("receiver", "گيرنده", 120), widgets::make_column("answer", "پاسخ", 160),
         widgets::make_column("answer_date", "تاريخ پاسخ", 100), widgets::make_column("answerer", "پاسخ دهنده", 120),
         widgets::make_column("ok", "تاييد", 60), widgets::make_column("not_ok", "عدم تاييد", 70)});
    av->addWidget(automation_, 1);
    tabs->addTab(automation_page, u("اتوماسيون"));
    // The history and referral rows take their height from the zoom each time the screen becomes
    // the active one (the document frame's activation).
    return tabs;
}

// run_search finds most of these boxes again by object name and uses the result without testing
// it. A name changed here must be changed there too, and a box moved out of search_ would no
// longer be found.
QWidget* statement_screen::build_search_tab() {
    auto* page = new QWidget;
    auto* pv = new QVBoxLayout(page);
    search_ = new QWidget(page);
    search_->setObjectName(QStringLiteral("SSPanel5"));
    auto* g = new QGridLayout(search_);
    int row = 0;
    auto label = [&](const char* text) { return new QLabel(u(text), search_); };
    auto lookup = [&](const char* name) { return widgets::lookup_box(search_, name, 200); };
    // A "from"/"to" pair with its "تا" button copying the first into the second.
    auto range = [&](const char* caption, QLineEdit* from, QLineEdit* to, const char* copy) {
        auto* b = widgets::push_button(search_, copy, u("تا"));
        connect(b, &QPushButton::clicked, this, [from, to] { to->setText(from->text()); });
        // Places two ranges on each grid row, four columns apiece. The counter counts ranges, not
        // rows: range 0 goes to row 0, column 0; range 1 to row 0, column 4; range 6 to row 3,
        // column 0.
        const int r = row / 2, c = (row % 2) * 4;
        g->addWidget(label(caption), r, c);
        g->addWidget(from, r, c + 1);
        g->addWidget(b, r, c + 2);
        g->addWidget(to, r, c + 3);
        ++row;
    };
    // Search amounts share the entry tab's event filter, so they too change their format with the
    // focus. The serial boxes below accept digits only and are left out of that filter.
    auto amount = [&](const char* name) {
        QLineEdit* e = widgets::text_box(search_, name, 15);
        filter_number_keys(e);
        e->installEventFilter(this);
        return e;
    };
    auto serial = [&](const char* name) {
        QLineEdit* e = widgets::text_box(search_, name, 15);
        filter_number_keys(e, key_filter_kind::digits);
        align_left_while_focused(e);
        return e;
    };
    range("سريال", serial("mserial1"), serial("mserial2"), "SSCommand15");
    range("تاريخ", checked_date_box(search_, "mdate1"), checked_date_box(search_, "mdate2"), "SSCommand2");
    range("تاريخ شروع", checked_date_box(search_, "mdate_begin1"), checked_date_box(search_, "mdate_begin2"),
          "SSCommand1");
    range("تاريخ پايان", checked_date_box(search_, "mdate_end1"), checked_date_box(search_, "mdate_end2"),
          "SSCommand4");
    range("مبلغ پيشنهادي", amount("mmoney1"), amount("mmoney2"), "SSCommand5");
    range("کسور قانوني", amount("mkosor1"), amount("mkosor2"), "SSCommand6");
    range("هزينه", amount("mexpense1"), amount("mexpense2"), "SSCommand7");
    // Turns the count of ranges into the next free grid row, rounding up so that a half-filled row
    // counts as used: after seven ranges (7 + 1) / 2 gives row 4, and the right half of row 3
    // stays empty.
    int r = (row + 1) / 2;
    person1_ = {lookup("person_list1"), widgets::text_box(search_, "mperson1"),
                widgets::text_box(search_, "mperson_code1"), widgets::text_box(search_, "mno_person1")};
    center1_ = {lookup("center_list1"), widgets::text_box(search_, "mcenter1"),
                widgets::text_box(search_, "mcenter_code1")};
    projeh1_ = {lookup("projeh_list1"), widgets::text_box(search_, "mprojeh1"),
                widgets::text_box(search_, "mprojeh_code1")};
    // Unlike on the entry tab, the codes are hidden here as well. run_search still reads them, but
    // only when the visible list box beside them has text.
    for (QLineEdit* e : {person1_.chosen, person1_.code, person1_.person_kind, center1_.chosen, center1_.code,
                         projeh1_.chosen, projeh1_.code})
        e->hide();
    gharar1_ = lookup("mgharar1");
    item1_ = lookup("sorat_list");
    g->addWidget(label("پيمانکار"), r, 0);
    g->addWidget(person1_.box, r, 1, 1, 3);
    g->addWidget(label("شماره قرارداد"), r, 4);
    g->addWidget(gharar1_, r, 5, 1, 3);
    ++r;
    g->addWidget(label("مرکز"), r, 0);
    g->addWidget(center1_.box, r, 1, 1, 3);
    g->addWidget(label("پروژه"), r, 4);
    g->addWidget(projeh1_.box, r, 5, 1, 3);
    ++r;
    g->addWidget(label("شماره وضعيت"), r, 0);
    g->addWidget(widgets::text_box(search_, "mnumber1", 50), r, 1, 1, 3);
    g->addWidget(label("نام"), r, 4);
    g->addWidget(item1_, r, 5, 1, 3);
    ++r;
    g->addWidget(label("ملاحظات"), r, 0);
    g->addWidget(widgets::text_box(search_, "mattach1", 1000), r, 1, 1, 7);
    ++r;
    // The check boxes that exclude each other, pair by pair and the three automation ones.
    auto* boxes = new QHBoxLayout;
    // Unlike a radio group, this lets the user untick everything, which run_search needs as the
    // "either" case. All boxes are made in a first loop, because each connected handler takes its
    // own copy of the group and must find the group complete.
    auto exclusive = [&](std::vector<std::pair<const char*, const char*>> names) {
        std::vector<QCheckBox*> group;
        for (const auto& [name, caption] : names) {
            group.push_back(widgets::check_box(search_, name, u(caption)));
            boxes->addWidget(group.back());
        }
        for (QCheckBox* b : group)
            connect(b, &QCheckBox::toggled, this, [b, group](bool on) {
                // Unticking the others fires their own handlers with on false. Returning here ends
                // the chain after one step.
                if (!on) return;
                for (QCheckBox* other : group)
                    if (other != b) other->setChecked(false);
            });
    };
    exclusive({{"mbatel1", "باطل شده"}, {"munbatel1", "باطل نشده"}});
    exclusive({{"only_final", "اسناد قطعي"}, {"only_unfinal", "اسناد غير قطعي"}});
    exclusive({{"ok_auto", "تاييد Auto"}, {"not_ok_auto", "عدم تاييد Auto"}, {"not_pasokh_auto", "عدم پاسخ Auto"}});
    boxes->addStretch(1);
    g->addLayout(boxes, r, 0, 1, 8);
    ++r;
    auto* run = new QPushButton(u("محاسبه"), search_);
    run->setObjectName(QStringLiteral("m_calc"));
    auto* undo = new QPushButton(u("پاك كردن"), search_);
    undo->setObjectName(QStringLiteral("m_undo"));
    auto* actions = new QHBoxLayout;
    actions->addWidget(run);
    actions->addWidget(undo);
    actions->addStretch(1);
    g->addLayout(actions, r, 0, 1, 8);
    connect(run, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_calc"), [this] { run_search(); }); });
    connect(undo, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_undo"), [this] { clear_search(); }); });
    pv->addWidget(search_);
    pv->addStretch(1);

    // The columns and captions go into the coded boxes first, then the boxes are bound, in the
    // same order as on the entry tab.
    list_as_cheque_screens(person1_, center1_, projeh1_);
    bind_coded_box(*this, session(), lookups_, person1_, QStringLiteral("list_file_person"));
    filter_by_words_on_f9(person1_.box, QStringLiteral("name"));
    bind_coded_box(*this, session(), lookups_, center1_, QStringLiteral("list_center"));
    bind_coded_box(*this, session(), lookups_, projeh1_, QStringLiteral("list_projeh"));
    gharar1_->set_columns({widgets::make_column("number", "شماره", 80), widgets::make_column("date", "تاريخ", 90),
                           widgets::make_column("person_name", "طرف قرارداد", 180),
                           documents::document_column("money", "مبلغ قرارداد", QStringLiteral("###,###"), 110),
                           widgets::make_column("mozoh", "موضوع قرارداد", 200)});
    gharar1_->set_display_column(QStringLiteral("number"));
    item1_->set_columns({widgets::make_column("explain", "نام", 220)});
    item1_->set_display_column(QStringLiteral("explain"));
    guarded(QStringLiteral("gharar_list"), [this] {
        gharar1_->set_rows(store().final_contracts());
        std::vector<QVector<QVariant>> rows;
        for (const QString& item : store().items()) rows.push_back({item});
        item1_->set_rows(db::row_set({QStringLiteral("explain")}, std::move(rows)));
    });
    require_in_list(gharar1_, this);
    require_in_list(item1_, this);
    return page;
}

// Collects the criteria from the search tab and fills the result list. It shows no errors itself:
// a failing search leaves as an exception, and the button handler calls it inside guarded.
void statement_screen::run_search() {
    auto box = [&](const char* name) { return search_->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    auto date = [&](const char* name) {
        return search_->findChild<widgets::jalali_date_edit*>(QString::fromLatin1(name))->date_text();
    };
    auto ticked = [&](const char* name) { return search_->findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked(); };
    statement_search f;
    // An empty text converts to 0, so a serial bound left blank reaches the search as 0.
    f.serial_from = box("mserial1")->text().trimmed().toLongLong();
    f.serial_to = box("mserial2")->text().trimmed().toLongLong();
    f.date_from = date("mdate1");
    f.date_to = date("mdate2");
    f.begin_from = date("mdate_begin1");
    f.begin_to = date("mdate_begin2");
    f.end_from = date("mdate_end1");
    f.end_to = date("mdate_end2");
    f.number = box("mnumber1")->text();
    f.money_from = rials(box("mmoney1")->text());
    f.money_to = rials(box("mmoney2")->text());
    // The statutory deductions are the credit side of the lines and the expenses the debit side,
    // matching the captions of the line grid.
    f.credit_from = rials(box("mkosor1")->text());
    f.credit_to = rials(box("mkosor2")->text());
    f.debit_from = rials(box("mexpense1")->text());
    f.debit_to = rials(box("mexpense2")->text());
    // The hidden code can outlive the text it belongs to, so it counts only while the visible box
    // still shows something. Emptying the box is thus enough to drop the criterion; the same holds
    // for centre and project.
    if (!person1_.box->currentText().trimmed().isEmpty()) f.person = person1_.code->text();
    if (!center1_.box->currentText().trimmed().isEmpty()) f.center = center1_.code->text();
    if (!projeh1_.box->currentText().trimmed().isEmpty()) f.projeh = projeh1_.code->text();
    f.gharar = gharar1_->currentText();
    f.attach = box("mattach1")->text();
    f.item = item1_->currentText();
    // Three states in one number: 1 when the first box is ticked, 0 when the second is, -1 when
    // neither is. The exclusive groups keep both from being ticked at once. The final state below
    // is coded the same way.
    f.batel = ticked("mbatel1") ? 1 : ticked("munbatel1") ? 0 : -1;
    f.final = ticked("only_final") ? 1 : ticked("only_unfinal") ? 0 : -1;
    begin_busy();
    try {
        // The store is asked before the grid is touched, so when the search throws, the rows found
        // earlier stay in the list.
        const auto found = store().search(f);
        take_results_layout();
        results_->fill(found);
    } catch (...) {
        // Ends the busy state on the failing path too and passes the exception on unchanged;
        // without this the screen would stay busy after an error.
        end_busy();
        throw;
    }
    end_busy();
}

void statement_screen::take_results_layout() {
    // The result list takes its saved layout again: columns moved or resized and not saved go
    // back to their saved places.
    take_saved_grid_layout(session().layout_report_folder, results_,
                           grid_layout_file_name(objectName(), results_->objectName()));
}

void statement_screen::clear_search() {
    // With the list emptied the navigation runs over every statement again.
    results_->clear_rows();
    take_results_layout();
    // The date boxes are line edits as well and turn up in this search, so they are told apart by
    // the cast and emptied through clear_date. The hidden code boxes are emptied by the same loop.
    for (QLineEdit* e : search_->findChildren<QLineEdit*>()) {
        if (auto* d = qobject_cast<widgets::jalali_date_edit*>(e))
            d->clear_date();
        else
            e->clear();
    }
    for (widgets::lookup_combo* b : {person1_.box, center1_.box, projeh1_.box, gharar1_, item1_}) b->setEditText(QString());
    for (QCheckBox* c : search_->findChildren<QCheckBox*>()) c->setChecked(false);
}

// The four navigation queries go straight to the store. An empty optional stands for "no such
// statement"; the constructor hands it on to show_serial as it is, and code_after_delete turns it
// into an empty code.
std::optional<qint64> statement_screen::first_serial() {
    return store().first_serial();
}
std::optional<qint64> statement_screen::last_serial() {
    return store().last_serial();
}
std::optional<qint64> statement_screen::serial_before(qint64 serial) {
    return store().serial_before(serial);
}
std::optional<qint64> statement_screen::serial_after(qint64 serial) {
    return store().serial_after(serial);
}

// Returns false for a serial the store does not have, before anything is changed, so identity_ and
// the fields still agree with each other. On success the identity is replaced together with the
// fields; one without the other would make a later save or delete address the wrong statement.
bool statement_screen::load_serial(qint64 serial) {
    const auto l = store().load(serial);
    if (!l) return false;
    identity_ = l->identity;
    show_statement(l->doc);
    set_stored_code(QString::number(serial));
    return true;
}

// Writes all fields inside quietly, as show_balance and empty_file do; a field added to the screen
// belongs inside the block too, and in empty_file and read_statement as well.
void statement_screen::show_statement(const statement& s) {
    quietly([&] {
        serial_->setText(QString::number(s.serial));
        date_->set_date_text(s.date);
        date_begin_->set_date_text(s.date_begin);
        date_end_->set_date_text(s.date_end);
        number_->setText(s.number);
        attach_->setText(s.attach);
        money_->setText(money_text(core::money::from_rials(s.money)));
        batel_->setChecked(s.batel);
        show_final_state(s.final == 1);
        // The three codes are set first, and only then does show_coded_boxes bring the boxes into
        // line with them.
        person_.code->setText(s.person);
        center_.code->setText(s.center);
        projeh_.code->setText(s.projeh);
        show_coded_boxes({person_, center_, projeh_});
        gharar_->setEditText(s.gharar);
        // Must precede show_contract, which takes the number from this hidden box and not from the
        // combo.
        gharar_number_->setText(s.gharar);
        show_contract();
        automation_->clear_rows();
        history_->clear_rows();
        for (const statement_action& a : store().history(s.serial)) history_->add_row({a.user, a.action, a.when});
        lines_->clear_rows();
        for (const statement_line& l : s.lines)
            lines_->add_row({l.name, plain_number(l.debit), plain_number(l.credit), plain_number(l.mandeh), l.attach});
        if (lines_->row_count() > 0) lines_->set_current(0, QStringLiteral("name"));
    });
}

// Looks the contract up in the store, not in the rows of the combo. When there is none, party and
// amount are both emptied, so nothing of the statement shown before remains.
void statement_screen::show_contract() {
    const auto c = store().contract(gharar_number_->text());
    gharar_person_->setText(c ? c->first.trimmed() : QString());
    gharar_money_->setText(c ? money_text(core::money::from_rials(c->second)) : QString());
}

// Writes into each row the sum of debits less credits down to that row. Debit 500, then credit
// 120, then debit 200 give 500, 380 and 580. The cursor returns to the first row afterwards, hence
// the early return for a grid without rows.
void statement_screen::show_balance() {
    if (lines_->row_count() == 0) return;
    qint64 balance = 0;
    quietly([&] {
        for (int r = 0; r < lines_->row_count(); ++r) {
            const auto debit = core::money::parse(lines_->text(r, QStringLiteral("debit")).trimmed());
            const auto credit = core::money::parse(lines_->text(r, QStringLiteral("credit")).trimmed());
            // A cell that is empty or does not parse counts as 0, so a half-typed line does not
            // stop the balances below it.
            balance += (debit ? debit->rials() : 0) - (credit ? credit->rials() : 0);
            lines_->set_text(r, QStringLiteral("mandeh"), QString::number(balance));
        }
        lines_->set_current(0, QStringLiteral("name"));
    });
}

// Changes the caller's boxes in place, replacing only their columns and captions; the widgets stay
// as they are. It has to run before bind_coded_box on both tabs.
void statement_screen::list_as_cheque_screens(coded_box& person, coded_box& center, coded_box& projeh) {
    // The boxes made here get null widgets because they serve only as patterns to copy the list
    // layout from.
    const std::pair<coded_box*, coded_box> shown[] = {{&person, cheque_person_box(nullptr, nullptr, nullptr, nullptr)},
                                                      {&center, cheque_center_box(nullptr, nullptr, nullptr)},
                                                      {&projeh, cheque_projeh_box(nullptr, nullptr, nullptr)}};
    for (const auto& [box, as] : shown) {
        box->columns = as.columns;
        box->captions = as.captions;
    }
}

void statement_screen::show_final_state(bool final) {
    // The button shows by its picture whether the statement is final; its caption stays.
    widgets::show_list_picture(final_, {"ImageList1", final ? 2 : 3});
}

// Builds a statement from the fields without touching them. Its serial comes from identity_, not
// from the serial box. The final state is not read here, since the button only displays it;
// chk_sanad asks the store for it.
statement statement_screen::read_statement() const {
    statement s;
    s.serial = identity_.serial;
    s.date = date_->date_text();
    s.date_begin = date_begin_->date_text();
    s.date_end = date_end_->date_text();
    // The code is taken only while the list box has text, so clearing the box saves the statement
    // without a person even if the read-only code is still there. Centre and project follow the
    // same rule.
    if (!person_.box->currentText().trimmed().isEmpty()) s.person = person_.code->text().trimmed();
    s.gharar = gharar_->currentText().trimmed();
    if (!center_.box->currentText().trimmed().isEmpty()) s.center = center_.code->text().trimmed();
    if (!projeh_.box->currentText().trimmed().isEmpty()) s.projeh = projeh_.code->text().trimmed();
    s.number = number_->text().trimmed();
    s.money = rials(money_->text());
    s.attach = attach_->text().trimmed();
    s.batel = batel_->isChecked();
    // The empty rows the grid offers past the last typed one are no lines; an empty row between
    // typed ones is a line without its item, which the checks refuse, so that each line keeps
    // its position in the grid.
    const auto empty_row = [this](int r) {
        // The balance column is left out on purpose: show_balance writes a value into blank rows
        // too, and a row holding nothing but a balance must still count as empty.
        for (const char* column : {"name", "debit", "credit", "attach"})
            if (!lines_->text(r, QString::fromLatin1(column)).trimmed().isEmpty()) return false;
        return true;
    };
    // Cuts empty rows off the end only. Of five rows with the second, fourth and fifth empty,
    // three lines remain, and the second of them is blank.
    int rows = lines_->row_count();
    while (rows > 0 && empty_row(rows - 1)) --rows;
    for (int r = 0; r < rows; ++r) {
        statement_line l;
        l.name = lines_->text(r, QStringLiteral("name")).trimmed();
        const QString debit = lines_->text(r, QStringLiteral("debit")), credit = lines_->text(r, QStringLiteral("credit"));
        l.attach = lines_->text(r, QStringLiteral("attach")).trimmed();
        l.debit = rials(debit);
        l.credit = rials(credit);
        s.lines.push_back(l);
    }
    // Runs once the lines are complete, because each balance builds on the ones before it.
    // Whatever the grid shows in its balance column is ignored.
    fill_running_balance(s.lines);
    return s;
}

// The return value is always true, and the result of check_statement is not looked at, so a
// refusal has to leave this method as an exception.
bool statement_screen::chk_sanad() {
    const statement s = read_statement();
    // The final state is asked from the store at this moment, as another user may have finalised
    // the statement since it was loaded. For a new statement the condition stops early and the
    // store is not asked.
    check_statement(s, !adding() && identity_.serial != 0 && store().stored_final(identity_.serial) == 1);
    if (lines_->row_count() > 0) lines_->set_current(0, QStringLiteral("name"));
    return true;
}

// Resets the identity along with the fields. With the old identity left in place, emptied fields
// could still be saved or deleted under the statement shown before.
void statement_screen::empty_file() {
    identity_ = {};
    quietly([&] {
        for (QLineEdit* e : {serial_, number_, money_, attach_, gharar_money_, gharar_person_, gharar_number_,
                             person_.code, center_.code, projeh_.code})
            e->clear();
        for (widgets::jalali_date_edit* d : {date_, date_begin_, date_end_}) d->clear_date();
        batel_->setChecked(false);
        gharar_->setEditText(QString());
        // Runs after the codes have been cleared, so that the visible list boxes follow them.
        show_coded_boxes({person_, center_, projeh_});
        show_final_state(false);
        lines_->clear_rows();
        history_->clear_rows();
        automation_->clear_rows();
    });
}

// Adds one blank row, since an emptied grid has none to type into. If it stays blank,
// read_statement cuts it off again.
void statement_screen::begin_new() {
    empty_file();
    quietly([&] { lines_->add_row({}); });
    date_->setFocus();
}

// Saves the fields either under the loaded identity or, with an empty one, as a new statement. If
// the loaded serial no longer exists the user decides: yes clears the identity and saves a new
// statement, no returns an empty optional before anything is written.
std::optional<QString> statement_screen::save_record() {
    const statement s = read_statement();
    documents::document_identity loaded = adding() ? documents::document_identity{} : identity_;
    // This test tells only whether the serial is still in use. After a delete a serial can pass to
    // the statement that followed, so the save below gets the whole identity and not the number
    // alone.
    if (loaded.stored() && !store().load(loaded.serial)) {
        // Other users deleted statements meanwhile and the shown one is gone.
        if (!active_prompts().yes_no(this, u(" سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه "
                                             "به عنوان سند جديد ذخيره گردد ..... ادامه")))
            return std::nullopt;
        loaded = {};
    }
    // Keeps the identity the save returned, so the next save, delete or picture refers to the
    // statement as it is now stored. The serial reported back comes from it too.
    identity_ = store().save(s, loaded);
    return QString::number(identity_.serial);
}

QString statement_screen::delete_question_text() const {
    return u(" سند بطور كامل حذف ميگردد ..... ادامه");
}

// Picks what to show after a delete. Of statements 1 to 9, deleting 7 leaves another one under 7,
// so the screen stays there; deleting 9 finds nothing under 9 and goes to the last, 8. When none
// is left the result is empty.
std::optional<QString> statement_screen::code_after_delete(const QString& deleted) {
    // The statement that followed the deleted one now carries its serial.
    if (store().load(deleted.toLongLong())) return deleted;
    const auto last = last_serial();
    return last ? std::optional<QString>(QString::number(*last)) : std::nullopt;
}

// True means that something stands in the way of deleting. The reason is kept in delete_refused_,
// and an empty text means the delete may go on.
bool statement_screen::chk_exist() {
    // A final statement, or one a treasury document uses, is refused before the question.
    delete_refused_ = store().delete_refusal(identity_.serial);
    return !delete_refused_.isEmpty();
}

// The search runs again only after the removal has succeeded, because the list would otherwise
// still hold the deleted serial and the old numbers of those after it. It uses the criteria now in
// the search boxes. An empty list is left empty.
void statement_screen::delete_record() {
    store().remove(identity_);
    if (results_->row_count() > 0) run_search();
}

// Goes from wide to narrow: the base class first, then all fields opened, then the exceptions
// closed again. The read-only settings come after the general opening so that they have the last
// word.
void statement_screen::mode_changed() {
    documents::document_screen::mode_changed();
    // With no statement on the screen only its serial and date are closed.
    set_fields_enabled(true);
    for (QWidget* w : {static_cast<QWidget*>(serial_), static_cast<QWidget*>(date_)}) w->setEnabled(mode() != screen_mode::empty);
    serial_->setReadOnly(true);
    for (QLineEdit* e : {gharar_person_, gharar_money_, person_.code, center_.code, projeh_.code}) e->setReadOnly(true);
    // Finalising is offered only while a stored statement is being shown, not during an edit or a
    // new entry. build makes this button after the header fields, so it is tested before use.
    if (final_) final_->setEnabled(mode() == screen_mode::shown);
}

void statement_screen::apply_rights() {
    // Storing pictures needs the right to change treasury documents.
    if (auto* save = pictures_->page()->findChild<QPushButton*>(QStringLiteral("picture_save")))
        save->setEnabled(session().has_right(update_right));
}

void statement_screen::tab_shown(int index) {
    if (index == 0 && results_->row_count() > 0) {
        // A row chosen on the list opens on the entry tab.
        const int row = std::max(results_->current_row(), 0);
        const qint64 chosen = results_->text(row, QStringLiteral("serial")).trimmed().toLongLong();
        // The question about unsaved edits comes last in the condition, so the user is asked only
        // when another statement is really about to be opened. Returning to the entry tab with the
        // same serial chosen leaves the edits alone.
        if (chosen != 0 && chosen != identity_.serial && may_drop_edits()) show_serial(chosen);
    }
    if (index == 2 && results_->row_count() > 0) {
        // From the current row towards the serial shown: forward when the current row's serial is
        // smaller, else backward; with no row of that serial the search ends on the last (or first) row.
        const auto serial_at = [this](int r) { return results_->text(r, QStringLiteral("serial")).trimmed().toLongLong(); };
        const int rows = results_->row_count();
        // The direction is settled once from the starting row, which relies on the list running in
        // ascending order of serial. With 3, 5, 9 and 12 listed, the cursor on 3 and 9 shown, it
        // steps forward to the third row; from 12 with 5 shown it steps back to the second.
        int r = std::clamp(results_->current_row(), 0, rows - 1);
        const int step = serial_at(r) < identity_.serial ? 1 : -1;
        while (serial_at(r) != identity_.serial && r + step >= 0 && r + step < rows) r += step;
        results_->set_current(r, QStringLiteral("serial"));
    }
    // Pictures are read only when their tab is opened, so browsing the statements does not fetch
    // them.
    if (index == 3) pictures_->load();
}

// The box is hidden first, whatever follows, so that it closes on an empty entry, on the serial
// already shown and on an unknown one alike.
void statement_screen::find_serial() {
    find_sanad_->hide();
    const QString text = find_sanad_->text().trimmed();
    if (text.isEmpty() || text.toLongLong() == identity_.serial) return;
    guarded(QStringLiteral("mfind_sanad"), [&] {
        // Existence is checked before the question about unsaved edits, so a mistyped serial costs
        // the user only a notice and not the edits.
        if (!store().load(text.toLongLong())) {
            active_prompts().notice(this, u(" اين شماره سريال وجود ندارد "));
            return;
        }
        if (!may_drop_edits()) return;
        show_serial(text.toLongLong());
    });
}

bool statement_screen::eventFilter(QObject* watched, QEvent* e) {
    // Amounts show bare while edited and with separators after.
    if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && qobject_cast<QLineEdit*>(watched) &&
        watched != serial_) {
        auto* box = static_cast<QLineEdit*>(watched);
        // FocusIn asks for the bare form, FocusOut for the one with separators: 1,500,000 turns
        // into 1500000 while the cursor is in the box. The serial box is excluded above because it
        // is filtered only for its double click.
        quietly([&] { reformat_amount_box(box, amount_kind::money, e->type() == QEvent::FocusIn); });
    }
    if (e->type() == QEvent::MouseButtonDblClick && watched == serial_ && !adding() && mode() == screen_mode::shown) {
        // Opens the jump box empty. It is raised because it lies in the same cell as the serial
        // box, and it takes the focus so that leaving it ends the editing and starts find_serial.
        find_sanad_->clear();
        find_sanad_->show();
        find_sanad_->raise();
        find_sanad_->setFocus();
    }
    // The event is passed on in each case, so the boxes still get their own focus handling and the
    // base class its turn.
    return documents::document_screen::eventFilter(watched, e);
}

}  // namespace treasury
