/*
 * Builds the filter tab of a cash or cheque screen and turns what is entered there into a
 * `cash_search`. The constructor lays out the boxes for one document kind and gives each an object
 * name; `read`, `check_scope` and `clear` keep no pointers to them but find them again by those
 * names and their widget types. The search button runs `on_search` under the screen's guard, and
 * the clear button empties the filters before it runs `on_clear`. The money boxes are the only
 * ones held in a member, because the event filter has to recognise them when the focus moves.
 */
#include "treasury/treasury_search_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/user_prompts.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "treasury/cash/cash_store.h"
#include "treasury/cheque_states.h"
#include "treasury/treasury_screen_parts.h"
#include "treasury/treasury_store_parts.h"

namespace treasury {

namespace {

// The numeric value of a typed text: the number it starts with, separators dropped; 0 when none.
qint64 numeric(const QString& text) {
    // Separators go first, so that "12,500" gives 12500 and not 12. Spaces at the ends are dropped
    // too.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    // Only the leading digits count: "1250abc" gives 1250, while "abc" and "-5" stop at once and
    // give 0. Without the cut `toLongLong` would fail on the whole text and answer 0; it still
    // answers 0 for digits too large for 64 bits.
    int i = 0;
    while (i < t.size() && t[i].isDigit()) ++i;
    return t.left(i).toLongLong();
}

}  // namespace

// The object is a child of the screen, while `page_` starts without a parent and belongs to the
// widget it is later placed in. The lambdas below that capture by reference run only inside this
// constructor; the handlers connected to signals outlive it, so they capture pointers by value. An
// object name changed here must be changed in the reading methods as well.
treasury_search_panel::treasury_search_panel(documents::document_screen& screen, session_state& session,
                                             lookup_lists& lists, int kind,
                                             const std::vector<account_choice>& accounts,
                                             const std::vector<QString>& users, const QString& confine_center)
    : QObject(&screen), kind_(kind) {
    // The two flags are independent: a received cheque sets both, a cash payment neither.
    // `cheques` chooses the list layouts and the due dates, `receipt` the direction of the money.
    const bool cheques = kind == cheque_receipt_kind || kind == cheque_payment_kind;
    const bool receipt = kind == cash_receipt_kind || kind == cheque_receipt_kind;
    page_ = new QWidget;
    auto* panel = new QWidget(page_);
    panel_ = panel;
    panel->setObjectName(QStringLiteral("SSPanel5"));
    auto* g = new QGridLayout(panel);
    int row = 0, column = 0;
    // Each filter takes a label and a box; four pairs to a row.
    auto place = [&](const QString& caption, QWidget* w) {
        // A box without a caption (a tick or a range button) still uses up a pair; its label cell
        // stays empty, so the columns keep their alignment.
        if (!caption.isEmpty()) g->addWidget(new QLabel(caption, panel), row, column);
        g->addWidget(w, row, column + 1);
        // The pairs start at columns 0, 2, 4 and 6; after the fourth the column reaches 8 and the
        // next filter starts a new row at 0.
        column += 2;
        if (column >= 8) {
            column = 0;
            ++row;
        }
    };
    auto text = [&](const char* name, const char* caption, int length) {
        auto* e = widgets::text_box(panel, name, length);
        place(QString::fromUtf8(caption), e);
        return e;
    };
    auto date = [&](const char* name, const char* caption) {
        auto* d = checked_date_box(panel, name);
        place(QString::fromUtf8(caption), d);
        return d;
    };
    // A look-up filter: the box, and hidden beside it the name chosen and the code the search reads.
    // The cheque screens show their lists with their own columns and captions.
    auto picker = [&](const char* name, const char* chosen_name, const char* code_name, const char* caption,
                      const char* kind_name, const QString& confine = {}, const QStringList& columns = {}) {
        auto* box = widgets::lookup_box(panel, name);
        QLineEdit* chosen = widgets::text_box(panel, chosen_name, 0, true);
        QLineEdit* code = widgets::text_box(panel, code_name, 0, true);
        const QLatin1String kind_text(kind_name);
        // The cheque helpers are told apart by the look-up kind, and any kind other than person
        // and centre is taken as a project. No box for the person's kind is given, as the search
        // reads only the code.
        coded_box b = !cheques                          ? coded_box{box, chosen, code}
                      : kind_text == "list_file_person" ? cheque_person_box(box, chosen, code, nullptr)
                      : kind_text == "list_center"      ? cheque_center_box(box, chosen, code)
                                                        : cheque_projeh_box(box, chosen, code);
        // Only the cash screens take the caller's columns; on the cheque screens the helper's own
        // choice must stay.
        if (!cheques) b.columns = columns;
        // Set before the box is bound, because the binding is given this flag along with the box.
        // A person's code therefore stays in its hidden box after the list is emptied, and
        // `picked_code` has to look at the visible text as well.
        b.keeps_code_when_emptied = QLatin1String(kind_name) == QLatin1String("list_file_person");
        place(QString::fromUtf8(caption), b.box);
        bind_coded_box(screen, session, lists, b, QString::fromLatin1(kind_name), confine);
        // F9 narrows the list: persons by the words typed, centres and projects by the text.
        if (b.keeps_code_when_emptied)
            filter_by_words_on_f9(b.box, QStringLiteral("name"));
        else
            filter_by_text_on_f9(b.box, QLatin1String(kind_name) == QLatin1String("list_center")
                                            ? QStringLiteral("center_name")
                                            : QStringLiteral("projeh_name"));
        return b;
    };
    auto tick = [&](const char* name, const char* caption) {
        auto* c = widgets::check_box(panel, name, QString::fromUtf8(caption));
        place(QString(), c);
        return c;
    };
    // A range button "تا" copies the range's start into its end.
    auto copy_button = [&](const char* name, QLineEdit* from, QLineEdit* to) {
        auto* b = widgets::push_button(panel, name, QStringLiteral("تا"));
        place(QString(), b);
        // The end box takes the start's text as it stands at the click; a later change of the
        // start does not follow.
        connect(b, &QPushButton::clicked, this, [from, to] { to->setText(from->text()); });
    };
    // Takes three pairs of the grid: start, end and the button that copies one into the other.
    auto date_range = [&](const char* from_name, const char* from_caption, const char* to_name, const char* button) {
        auto* from = date(from_name, from_caption);
        auto* to = date(to_name, "تا");
        copy_button(button, from, to);
    };
    // Names of the range buttons, as each screen's design gives them.
    const char* date_button = kind == cheque_receipt_kind   ? "SSCommand8"
                              : kind == cheque_payment_kind ? "SSCommand10"
                                                            : "SSCommand2";
    // The button names must not clash within one screen. The issued-cheque screen uses
    // "SSCommand10" for dates and "SSCommand11" for amounts, which leaves "SSCommand2" free for
    // its cheque-number range further down.
    const char* money_button = kind == cheque_payment_kind ? "SSCommand11" : "SSCommand7";
    date_range("mdate1", "از تاريخ", "mdate2", date_button);
    if (cheques) date_range("mresead_date1", "از سررسيد", "mresead_date2", "SSCommand9");
    // The cash screens' person list shows the code, the kind and the name.
    picker("person_list1", "mperson_name1", "mperson_code1", "شخص", "list_file_person", {},
           cheques ? QStringList{} : cash_person_columns());  // the cheque screens' own: serial, kind, name
    // 19 characters hold 15 digits with their four separators, as in 123,456,789,012,345.
    auto* money1 = text("mmoney1", "از مبلغ", 19);
    auto* money2 = text("mmoney2", "تا", 19);
    for (QLineEdit* m : {money1, money2}) {
        filter_number_keys(m);
        // The filter sees the focus changes of these boxes, and `money_boxes_` is how
        // `eventFilter` knows them; a new amount box needs both lines.
        m->installEventFilter(this);
        money_boxes_ << m;
    }
    copy_button(money_button, money1, money2);
    text("mbabat1", "بابت", 100);
    text("mattach1", "ملاحظات", 100);
    picker("center_list1", "mcenter1", "mcenter_code1", "مركز هزينه", "list_center", confine_center);
    picker("projeh_list1", "mprojeh1", "mprojeh_code1", "پروژه", "list_projeh");
    auto* banks = new QComboBox(panel);
    banks->setObjectName(QStringLiteral("bank_list1"));
    {
        // The cash screens' list is their document's list, each account with its serial.
        std::vector<std::pair<qint64, QString>> every;
        for (const auto& a : accounts) every.emplace_back(a.serial, a.text);
        // The blank first entry stands for no account; `check_scope` takes account 0 as a missing
        // choice.
        set_account_entries(banks, cheques ? QStringLiteral("بانك") : QStringLiteral("بانک و صندوق"), every);
    }
    if (!cheques) {
        // The cash screens' cash box may be typed too; the text must be the row the list stands on.
        banks->setEditable(true);
        // By default an editable combo adds a typed text to its list on Enter, which would create
        // an entry without an account serial.
        banks->setInsertPolicy(QComboBox::NoInsert);
        require_current_item(banks, &screen);
    }
    place(receipt ? QStringLiteral("محل دريافت") : QStringLiteral("محل پرداخت"), banks);
    filter_number_keys(text("mhasab1", "حسابداري", 10));
    // The cash-flow category: one of the company's categories of the screen's direction, by name.
    auto* categories = widgets::lookup_box(panel, "sorat_list1");
    categories->set_columns({widgets::make_column("name", "نام", 200), widgets::make_column("amal", "فعاليت", 100)});
    categories->set_display_column(QStringLiteral("name"));
    if (session.conn)
        screen.guarded(QStringLiteral("sorat_list1"), [&] {
            // The categories are asked for by direction only: the received-cheque screen uses the
            // cash receipt kind and the issued-cheque screen the cash payment kind.
            categories->set_rows(cash_store(treasury_context::from(session))
                                     .categories(receipt ? cash_receipt_kind : cash_payment_kind));
        });
    // Comes after the rows are loaded, so the filter starts empty whatever the loading left in the
    // box. The contract box below is emptied at the same point for the same reason.
    categories->setEditText(QString());
    require_in_list(categories, &screen);
    place(QStringLiteral("صورت گردش"), categories);
    // The contract: one of the company's final contracts, by its number.
    auto* contracts = widgets::lookup_box(panel, "mgharar1");
    contracts->set_columns({widgets::make_column("mozoh", "موضوع قرارداد", 200),
                            widgets::make_column("person_name", "طرف قرارداد", 180),
                            widgets::make_column("date", "تاريخ", 90), widgets::make_column("number", "شماره", 80)});
    contracts->set_display_column(QStringLiteral("number"));
    if (session.conn)
        screen.guarded(QStringLiteral("mgharar1"),
                       [&] { contracts->set_rows(final_contracts(*session.conn, session.company)); });
    contracts->setEditText(QString());
    require_in_list(contracts, &screen);
    place(QStringLiteral("قرارداد"), contracts);
    // The cheque screens have no such box; `read` then gets an empty text for it.
    if (!cheques) text("mfish1", "فيش واريز", 10);
    text("mdaftar1", "دفتر", 10);
    text("mkharid", "سريال خريد", 10);
    tick("mkharid_year", "سال قبل");
    tick("mkharid_return", "مرجوعي");
    text("mzavlin", "فاكتور فروش", 10);
    tick("mzavlin_year", "سال قبل");
    tick("mzavlin_return", "مرجوعي");
    tick("mbatel1", "باطل شده");
    // Each inner list is one set of ticks that exclude each other. The list is completed by kind
    // below and only then turned into boxes, so these ticks come after the kind's own filters.
    std::vector<std::vector<std::pair<const char*, const char*>>> groups = {
        {{"only_final", "اسناد قطعي"},
         {"only_unfinal", kind == cheque_payment_kind ? "غير قطعي" : "اسناد غير قطعي"}},
        {{"check_control_red", "كنترل شده"}, {"check_uncontrol_red", "كنترل نشده"}},
        {{"check_control_green", "كنترل شده"}, {"check_uncontrol_green", "كنترل نشده"}},
        {{"ok_auto", "تاييد Auto"}, {"not_ok_auto", "عدم تاييد Auto"}, {"not_pasokh_auto", "عدم پاسخ Auto"}}};
    if (kind == cheque_receipt_kind) {
        auto* states = new QComboBox(panel);
        // The name `msituation1` belongs to a combo here and to a tick box on the issued-cheque
        // screen, so `read` looks it up by the type that fits the kind.
        states->setObjectName(QStringLiteral("msituation1"));
        // The blank entry carries 0, so a search without a chosen state reads 0.
        states->addItem(QString(), 0);
        for (const auto& st : received_cheque_states()) states->addItem(st.name, st.code);
        place(QStringLiteral("وضعيت چک"), states);
        tick("mout_of_city1", "فقط شهرستان");
        text("mcheck_hasab1", "شماره چک", 20);
        // The drawee bank: free text, or one of the usual bank names picked from its list.
        auto* drawee = widgets::lookup_box(panel, "mbank_hasab1");
        drawee->set_columns({widgets::make_column("name", QStringLiteral("نام بانك"), 200)});
        drawee->set_display_column(QStringLiteral("name"));
        std::vector<QVector<QVariant>> bank_rows;
        for (const QString& bank : drawee_bank_names()) bank_rows.push_back({bank});
        drawee->set_rows(db::row_set({QStringLiteral("name")}, std::move(bank_rows)));
        drawee->setEditText(QString());
        place(QStringLiteral("بانک"), drawee);
        text("mnumber_hasab1", "شماره حساب", 20);
        text("mshoab_hasab1", "شعبه", 20);
        tick("mvagozar", "واگذار شده");
        date_range("mvagozar_date1", "از واگذاري", "mvagozar_date2", "SSCommand4");
        picker("person_list2", "mperson_name2", "mperson_code2", "شخص واگذار شده", "list_file_person");
    } else if (kind == cheque_payment_kind) {
        tick("mhamel1", "فقط حامل");
        tick("mvosol1", "وصول شده");
        date_range("mvosol_date1", "از وصول", "mvosol_date2", "SSCommand12");
        // Here `mcheck_hasab1` is the start of a range of cheque numbers; on the received-cheque
        // screen the same name is the single number sought.
        auto* check1 = text("mcheck_hasab1", "از شماره چک", 20);
        auto* check2 = text("mcheck_hasab2", "تا", 20);
        copy_button("SSCommand2", check1, check2);
        text("mhasab1_1", "سند وصول", 10);
        tick("msituation1", "برگشتي");
        groups.push_back({{"check_TAHVIL", "تحويل شده"}, {"check_unTAHVIL", "تحويل نشده"}});
    }
    // The state boxes of a pair (and the three referral boxes) exclude each other.
    for (const auto& group : groups) {
        // Each handler keeps its own copy of this list, since the local one is gone when a box is
        // clicked.
        std::vector<QCheckBox*> boxes;
        for (const auto& [name, caption] : group) boxes.push_back(tick(name, caption));
        for (QCheckBox* b : boxes)
            connect(b, &QCheckBox::clicked, this, [b, boxes](bool on) {
                // Unticking a box leaves the others alone, so a whole group may stand empty, which
                // `read` takes as no restriction. The handler hangs on `clicked`, which
                // `setChecked` does not send, so unticking the others here does not run their
                // handlers.
                if (!on) return;
                for (QCheckBox* other : boxes)
                    if (other != b) other->setChecked(false);
            });
    }
    auto* user_list = new QComboBox(panel);
    user_list->setObjectName(QStringLiteral("list_carbar_auto"));
    user_list->setEditable(true);
    for (const QString& u : users) user_list->addItem(u);
    user_list->setEditText(QString());
    place(QStringLiteral("کاربر Auto"), user_list);
    // A typed name must be one of the list's.
    QWidget* owner = &screen;
    connect(user_list->lineEdit(), &QLineEdit::editingFinished, this, [owner, user_list] {
        const QString typed = user_list->currentText().trimmed();
        // `editingFinished` comes on Enter and when the focus leaves. An empty box passes; any
        // other text must equal an entry exactly, upper and lower case included, or the message is
        // shown and the focus returns to the box.
        if (!typed.isEmpty() && user_list->findText(typed) < 0) {
            active_prompts().message(owner,
                                     QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
            user_list->setFocus();
        }
    });

    auto* calc = new QPushButton(QStringLiteral("محاسبه"), panel);
    calc->setObjectName(QStringLiteral("m_calc"));
    auto* undo = new QPushButton(QStringLiteral("پاك كن"), panel);
    undo->setObjectName(QStringLiteral("m_undo"));
    // The last filter row may be only partly filled; without this step the buttons could land in
    // cells that filters already hold.
    ++row;
    g->addWidget(calc, row, 0);
    g->addWidget(undo, row, 1);
    documents::document_screen* s = &screen;
    connect(calc, &QPushButton::clicked, this, [this, s] {
        s->guarded(QStringLiteral("m_calc"), [this] {
            // The callback is looked up at the click, so it may be set after the panel is built;
            // while none is set the button does nothing.
            if (on_search) on_search();
        });
    });
    connect(undo, &QPushButton::clicked, this, [this] {
        // The filters are emptied first, so that `on_clear` already finds a blank panel if it
        // reads the search again.
        clear();
        if (on_clear) on_clear();
    });
    auto* v = new QVBoxLayout(page_);
    v->addWidget(panel);
    // The stretch takes the spare height and keeps the filters at the top of the page.
    v->addStretch(1);
}

// Collects the filters by object name. Although const, it writes to the screen: blank number boxes
// are filled with "0" first.
cash_search treasury_search_panel::read() const {
    // These readers accept a box that the panel's kind does not have: a missing text or date reads
    // as empty, a missing tick as off. The common part below can therefore name `mfish1` or the
    // due dates without asking for the kind.
    auto box = [&](const char* name) { return panel_->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    auto text = [&](const char* name) {
        QLineEdit* e = box(name);
        return e ? e->text() : QString();
    };
    auto date = [&](const char* name) {
        auto* d = panel_->findChild<widgets::jalali_date_edit*>(QString::fromLatin1(name));
        return d ? d->date_text() : QString();
    };
    auto ticked = [&](const char* name) {
        auto* c = panel_->findChild<QCheckBox*>(QString::fromLatin1(name));
        return c && c->isChecked();
    };
    auto picked = [&](const char* picker, const char* code) { return picked_code(picker, code); };
    // `mhasab1_1` exists only on the issued-cheque screen, hence the test for the box before its
    // text is read.
    for (const char* name : {"mmoney1", "mmoney2", "mhasab1", "mhasab1_1"})
        if (box(name) && box(name)->text().trimmed().isEmpty()) box(name)->setText(QStringLiteral("0"));
    cash_search f;
    f.date_from = date("mdate1");
    f.date_to = date("mdate2");
    f.person = picked("person_list1", "mperson_code1");
    // The grouped text is read through `numeric`, so "1,250,000" becomes 1250000 rials and a blank
    // limit becomes 0.
    f.money_from = core::money::from_rials(numeric(text("mmoney1")));
    f.money_to = core::money::from_rials(numeric(text("mmoney2")));
    f.babat = text("mbabat1");
    f.attach = text("mattach1");
    f.center = picked("center_list1", "mcenter_code1");
    f.projeh = picked("projeh_list1", "mprojeh_code1");
    // Used without a null test, as are the other direct look-ups in this common part, because the
    // constructor builds these boxes for every kind. The value is the serial of the entry the
    // combo stands on, not its text.
    f.bank = panel_->findChild<QComboBox*>(QStringLiteral("bank_list1"))->currentData().toLongLong();
    f.hasab = numeric(text("mhasab1"));
    f.sorat = panel_->findChild<widgets::lookup_combo*>(QStringLiteral("sorat_list1"))->currentText().trimmed();
    f.gharar = panel_->findChild<widgets::lookup_combo*>(QStringLiteral("mgharar1"))->currentText().trimmed();
    f.fish = text("mfish1");
    f.daftar = numeric(text("mdaftar1"));
    f.batel = ticked("mbatel1");
    using state = cash_search::state;
    // The first box wins and neither means `any`: with only `only_unfinal` ticked, `final` becomes
    // `no`.
    auto pair = [&](const char* yes, const char* no) {
        return ticked(yes) ? state::yes : ticked(no) ? state::no : state::any;
    };
    f.final = pair("only_final", "only_unfinal");
    f.red = pair("check_control_red", "check_uncontrol_red");
    f.green = pair("check_control_green", "check_uncontrol_green");
    f.kharid = text("mkharid");
    f.zavlin = text("mzavlin");
    f.kharid_year = ticked("mkharid_year");
    f.zavlin_year = ticked("mzavlin_year");
    f.kharid_return = ticked("mkharid_return");
    f.zavlin_return = ticked("mzavlin_return");
    using answer = cash_search::answer;
    // Three boxes give four answers; with none ticked the referral does not narrow the search.
    f.referral = ticked("ok_auto")           ? answer::approved
                 : ticked("not_ok_auto")     ? answer::refused
                 : ticked("not_pasokh_auto") ? answer::unanswered
                                             : answer::any;
    f.auto_user = panel_->findChild<QComboBox*>(QStringLiteral("list_carbar_auto"))->currentText();
    f.due_from = date("mresead_date1");
    f.due_to = date("mresead_date2");
    // The boxes from here on exist for one kind only, so these look-ups must stay inside their
    // branch: `msituation1` is no combo on the issued-cheque screen. For the other kinds the
    // fields keep the defaults of `cash_search`.
    if (kind_ == cheque_receipt_kind) {
        f.situation = panel_->findChild<QComboBox*>(QStringLiteral("msituation1"))->currentData().toInt();
        f.out_of_city = ticked("mout_of_city1");
        f.check_hasab = text("mcheck_hasab1");
        f.bank_hasab = panel_->findChild<QComboBox*>(QStringLiteral("mbank_hasab1"))->currentText();
        f.number_hasab = text("mnumber_hasab1");
        f.shoab_hasab = text("mshoab_hasab1");
        f.vagozar = ticked("mvagozar");
        f.state_from = date("mvagozar_date1");
        f.state_to = date("mvagozar_date2");
        f.person_trans = picked("person_list2", "mperson_code2");
    } else if (kind_ == cheque_payment_kind) {
        f.hamel = ticked("mhamel1");
        f.vosol = ticked("mvosol1");
        f.vosol_from = date("mvosol_date1");
        f.vosol_to = date("mvosol_date2");
        f.check_from = text("mcheck_hasab1");
        f.check_to = text("mcheck_hasab2");
        f.vosol_hasab = numeric(text("mhasab1_1"));
        // The tick "برگشتي" is passed on as state 4; unticked, the field keeps its default.
        if (ticked("msituation1")) f.situation = 4;
        f.tahvil = pair("check_TAHVIL", "check_unTAHVIL");
    }
    return f;
}

// Shows an amount bare while it is edited and grouped once it is left. The event is then handed to
// the base class, so the box still handles its focus change itself.
bool treasury_search_panel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        for (QLineEdit* m : money_boxes_) {
            if (m != watched) continue;
            const bool editing = e->type() == QEvent::FocusIn;
            reformat_amount_box(m, amount_kind::long_money, editing);
            // Left, the box takes 18 characters on the received-cheque screen and 19 elsewhere.
            if (!editing && kind_ == cheque_receipt_kind) m->setMaxLength(std::max<int>(18, int(m->text().size())));
        }
    }
    return QObject::eventFilter(watched, e);
}

// The code counts only while the visible box holds text, because a person's hidden code outlives
// the emptied box. `read` and `check_scope` both go through here, so they agree on whether a
// centre is chosen.
QString treasury_search_panel::picked_code(const char* picker, const char* code) const {
    auto* c = panel_->findChild<QComboBox*>(QString::fromLatin1(picker));
    auto* e = panel_->findChild<QLineEdit*>(QString::fromLatin1(code));
    return c && e && !c->currentText().trimmed().isEmpty() ? e->text() : QString();
}

// Makes a user with a limited scope name a centre or an account before searching. A centre in the
// scope takes precedence: once one is chosen the account is not asked for. Each refusal puts the
// focus on the box to fill in and then leaves by throwing, so the caller must be ready for a
// `refusal`.
void treasury_search_panel::check_scope(const cash_scope& scope) const {
    if (!scope.any()) return;
    auto* banks = panel_->findChild<QComboBox*>(QStringLiteral("bank_list1"));
    if (!scope.center.trimmed().isEmpty()) {
        // The centre as the search reads it: a picker left empty names none.
        if (!names_no_code(picked_code("center_list1", "mcenter_code1"))) return;
        panel_->findChild<QComboBox*>(QStringLiteral("center_list1"))->setFocus();
        throw refusal(QStringLiteral(" مرکز مشخص نشده است ..... مرکز بايد مشخص گردد "));
    }
    if (banks->currentData().toLongLong() == 0) {
        banks->setFocus();
        throw refusal(QStringLiteral(" حساب مشخص نشده است ..... حساب بايد مشخص گردد "));
    }
}

// Empties the filters in three passes: line edits, ticks, combos. The hidden name and code boxes
// are line edits too, so a person's kept code goes as well.
void treasury_search_panel::clear() {
    for (QLineEdit* e : panel_->findChildren<QLineEdit*>()) {
        // A date box is also a line edit, so it is tested first and emptied through its own call.
        // The line edit inside a combo is left out here, as the combo is reset in the last pass.
        if (auto* d = qobject_cast<widgets::jalali_date_edit*>(e))
            d->clear_date();
        else if (!qobject_cast<QComboBox*>(e->parentWidget()))
            e->clear();
    }
    for (QCheckBox* c : panel_->findChildren<QCheckBox*>()) c->setChecked(false);
    // A list that cannot be typed into goes back to its first entry, which is the blank one.
    for (QComboBox* c : panel_->findChildren<QComboBox*>()) {
        if (c->isEditable())
            c->setEditText(QString());
        else
            c->setCurrentIndex(0);
    }
}

}  // namespace treasury
