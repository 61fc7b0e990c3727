/*
 * Builds a screen that lists sale price rows by filter and then raises or lowers the prices of the
 * listed rows. The constructor lays out the filters, the direction, percentage and amount boxes
 * and the grid, and ties the buttons to the methods. The order of use is select_rows, which binds
 * the grid, then apply_change, which works on the rows bound there and not on the filters as they
 * read by then. Changing a filter therefore has no effect on a price change until the list is
 * calculated again. The selection and the write themselves are done by the price change store; the
 * code here gathers input, asks for confirmation and reports the outcome.
 */
#include "salesmgmt/price_change_screens.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "salesmgmt/announcement_screen.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/price_change_store.h"
#include "salesmgmt/screen_parts.h"

namespace salesmgmt {

namespace {

using documents::document_column;

// One name for the constructor, select_rows and clear_filters, so that all three apply the same
// saved grid layout.
const QString layout_file = QStringLiteral("sale_price_adding.grd");

// A typed whole amount or percentage; a text that is no number is refused with the box named.
template <class T>
T typed_number(QLineEdit* box) {
    // Thousands separators are dropped before the emptiness test, so " 1,250 " is parsed as
    // "1250", and a box holding only a comma counts as empty. An empty box is no error: it gives
    // the default value of T, which lets the user fill in just one of the two boxes.
    QString t = box->text().trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return T();
    const auto v = T::parse(t);
    // The exception ends apply_change before it has asked or written anything. The object name
    // goes with it to tell which box was meant.
    if (!v) throw refusal(QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "), box->objectName());
    return *v;
}

}  // namespace

// The widgets get this screen as parent, so Qt deletes them with it. Their object names matter
// beyond styling: changeEvent finds its button by name, and typed_number reports a box by name.
price_adding_screen::price_adding_screen(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("sale_price_adding"));
    setWindowTitle(QStringLiteral("اعلام تغيير قيمت محصولات & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    // The session must already have an open connection here, because the coded lists and the
    // agents are set up while the screen is being built.
    db::connection& c = *s.conn;
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    pattern_ = widgets::text_box(this, "num_part", 1000);
    pattern_->setText(QStringLiteral("%"));
    tabag_ = coded_box(this, "mtabag", c, 15, s.company);
    band_ = coded_box(this, "mgroup", c, 16, s.company);
    onvan_ = coded_box(this, "monvan", c, 56, s.company);
    // A class, group or title typed by hand must be an entry of its list.
    for (QComboBox* b : {tabag_, band_, onvan_})
        require_in_list(b, this, QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    person_ = new widgets::lookup_combo(this);
    person_->setObjectName(QStringLiteral("person_list1"));
    agent_ = new widgets::lookup_combo(this);
    agent_->setObjectName(QStringLiteral("person_sale_list1"));
    bind_person_pick(this, person_, lookups_, s, nullptr);
    show_buyer_columns(person_);
    // F9 narrows the buyers to the names holding the words typed; closing the list shows all again.
    filter_by_words_on_f9(person_, QStringLiteral("name"));
    // The agent box picks from this list of sale agents, while the buyer box above is bound
    // without a list of its own.
    const db::row_set agents = announcement_store(c, s.company, announcement_kind::price).sale_agents();
    bind_person_pick(this, agent_, lookups_, s, &agents);
    serial1_ = widgets::text_box(this, "mserial1", 9);
    serial2_ = widgets::text_box(this, "mserial2", 15);
    filter_number_keys(serial1_, key_filter_kind::digits);
    filter_number_keys(serial2_, key_filter_kind::digits);
    date1_ = checked_date_box(this, "mdate1", date_check::on_leave);
    date2_ = checked_date_box(this, "mdate2", date_check::on_leave);
    auto* serial_to = widgets::push_button(this, "SSCommand5", QStringLiteral("تا"));
    auto* date_to = widgets::push_button(this, "SSCommand6", QStringLiteral("تا"));
    // Copies once, at the click, to make both ends of the range alike: 1200 in the first box gives
    // 1200 to 1200. Later edits of the first box don't follow through.
    connect(serial_to, &QPushButton::clicked, this, [this] { serial2_->setText(serial1_->text()); });
    connect(date_to, &QPushButton::clicked, this, [this] { date2_->set_date_text(date1_->date_text()); });
    increase_ = new QRadioButton(QStringLiteral("افزايش"), this);
    increase_->setObjectName(QStringLiteral("adding1"));
    increase_->setChecked(true);
    decrease_ = new QRadioButton(QStringLiteral("كاهش"), this);
    decrease_->setObjectName(QStringLiteral("adding2"));
    // A click on the checked direction clears it and checks the other: one is always checked.
    for (auto [clicked, other] : {std::pair{increase_, decrease_}, std::pair{decrease_, increase_}}) {
        // Qt emits pressed before it changes the check mark and clicked afterwards, so the earlier
        // state has to be noted at the press. The flag is shared because both handlers need it
        // long after this loop has ended. Example: with increase checked, a click on it notes
        // true, and the clicked handler then checks decrease. With decrease checked, the same
        // click notes false and increase simply becomes checked.
        auto was_checked = std::make_shared<bool>(false);
        connect(clicked, &QRadioButton::pressed, this, [clicked, was_checked] { *was_checked = clicked->isChecked(); });
        connect(clicked, &QRadioButton::clicked, this, [other, was_checked] {
            if (*was_checked) other->setChecked(true);
            *was_checked = false;
        });
    }
    percent_ = widgets::text_box(this, "PERCENT", 3);
    money_ = widgets::text_box(this, "MONEY", 9);
    filter_number_keys(percent_, key_filter_kind::number);
    filter_number_keys(money_, key_filter_kind::number);
    widgets::align_left_while_focused(percent_);
    widgets::align_left_while_focused(money_);

    int row = 0;
    // Takes two grid columns, the caption in col and the widget in col + 1, so neighbouring pairs
    // must start at least two apart. The row is captured by reference: each ++row below moves the
    // pairs that follow.
    auto pair = [&](const QString& caption, QWidget* w, int col) {
        g->addWidget(new QLabel(caption, this), row, col);
        g->addWidget(w, row, col + 1);
    };
    // The four filters carry their captions as their tips too.
    auto tipped = [&](const QString& caption, QWidget* w, int col) {
        w->setToolTip(caption);
        pair(caption, w, col);
    };
    tipped(QStringLiteral("فيلتر کد کالا"), pattern_, 0);
    tipped(QStringLiteral("فيلتر طبقه کالا"), tabag_, 2);
    tipped(QStringLiteral("فيلتر گروه کالا"), band_, 4);
    ++row;
    tipped(QStringLiteral("عنوان فروش"), onvan_, 0);
    pair(QStringLiteral("خريدار"), person_, 2);
    pair(QStringLiteral("نماينده"), agent_, 4);
    ++row;
    pair(QStringLiteral("از سريال"), serial1_, 0);
    g->addWidget(serial_to, row, 2);
    g->addWidget(serial2_, row, 3);
    ++row;
    pair(QStringLiteral("از تاريخ"), date1_, 0);
    g->addWidget(date_to, row, 2);
    g->addWidget(date2_, row, 3);
    ++row;
    // The fullest row: the directions take columns 0 and 1, the percentage 2 and 3, the plus sign
    // 4 and the amount 5 and 6.
    g->addWidget(increase_, row, 0);
    g->addWidget(decrease_, row, 1);
    pair(QStringLiteral("درصد"), percent_, 2);
    // The change of a row is its percentage plus the amount.
    auto* plus = new QLabel(QStringLiteral("+"), this);
    plus->setObjectName(QStringLiteral("Label_plus"));
    QFont bold = plus->font();
    bold.setBold(true);
    bold.setPointSize(16);
    plus->setFont(bold);
    g->addWidget(plus, row, 4);
    pair(QStringLiteral("مبلغ"), money_, 5);
    v->addLayout(g);

    const QString whole = QStringLiteral("###,###");
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns({document_column(QStringLiteral("onvan"), QStringLiteral("عنوان"), {}, 90),
                        document_column(QStringLiteral("fee"), QStringLiteral("في"), whole, 90),
                        document_column(QStringLiteral("date2"), QStringLiteral("تاريخ خاتمه"), {}, 80),
                        document_column(QStringLiteral("date1"), QStringLiteral("تاريخ شروع"), {}, 80),
                        document_column(QStringLiteral("quantity2"), QStringLiteral("تا تعداد"), whole, 60),
                        document_column(QStringLiteral("quantity1"), QStringLiteral("از تعداد"), whole, 60),
                        document_column(QStringLiteral("part_name"), QStringLiteral("نام کالا"), {}, 180),
                        document_column(QStringLiteral("part"), QStringLiteral("كد كالا"), {}, 90),
                        document_column(QStringLiteral("person_name"), QStringLiteral("نام خريدار"), {}, 150),
                        document_column(QStringLiteral("person"), QStringLiteral("کد خريدار"), {}, 70),
                        document_column(QStringLiteral("person_sale_name"), QStringLiteral("نام نماينده"), {}, 150),
                        document_column(QStringLiteral("person_sale"), QStringLiteral("کد نماينده"), {}, 70),
                        document_column(QStringLiteral("date"), QStringLiteral("تاريخ"), {}, 80),
                        document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 60),
                        document_column(QStringLiteral("radif"), QString(), {}, 0, false)});
    // Prices can't be typed into the list; they change only through apply_change.
    grid_->set_read_only(true);
    use_saved_layout(s_, grid_, layout_file);
    v->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    auto* calc = widgets::push_button(this, "m_calc", QStringLiteral("محاسبه"));
    auto* update = widgets::push_button(this, "m_update", QStringLiteral("ثبت تغييرات قيمت فروش"));
    update->setEnabled(s_.rights.contains(QStringLiteral("MENU_SALE_UPDATEABLE")));
    auto* undo = widgets::push_button(this, "m_undo", QStringLiteral("پاك كن"));
    buttons->addWidget(calc);
    buttons->addWidget(update);
    buttons->addWidget(undo);
    buttons->addStretch();
    v->addLayout(buttons);
    // The work can end in an exception, such as the refusal from typed_number, and Qt doesn't
    // support exceptions leaving a slot. Both database actions therefore run inside guarded.
    connect(calc, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_calc"), [this] { select_rows(); }); });
    connect(update, &QPushButton::clicked, this,
            [this] { guarded(this, QStringLiteral("m_update"), [this] { apply_change(); }); });
    connect(undo, &QPushButton::clicked, this, [this] { clear_filters(); });
    resize(1100, 650);
}

// The constructor sets the update button only once, so the right is looked up again whenever the
// screen is activated, and a change of rights in the session shows without reopening it. The
// button is searched by name and tested because change events can arrive while the constructor is
// still running, before the button exists.
void price_adding_screen::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (screen_activated(this, e))
        if (auto* b = findChild<QPushButton*>(QStringLiteral("m_update")))
            b->setEnabled(s_.rights.contains(QStringLiteral("MENU_SALE_UPDATEABLE")));
}

// Reads every filter afresh at each call and replaces the grid's rows as a whole. The busy state
// is ended by a destructor, so it also ends when the query throws.
void price_adding_screen::select_rows() {
    begin_busy();
    struct busy_end {
        ~busy_end() { end_busy(); }
    } done;
    price_row_filter f;
    f.pattern = pattern_->text();
    f.tabag = tabag_->currentText();
    f.band = band_->currentText();
    f.onvan = onvan_->currentText();
    f.person = picked_person(person_);
    f.person_sale = picked_person(agent_);
    // An empty box gives 0, since toLongLong returns 0 for text that is no number. The two ends
    // are passed on as typed, without a check of their order.
    f.serial_from = serial1_->text().trimmed().toLongLong();
    f.serial_to = serial2_->text().trimmed().toLongLong();
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    db::row_set rows = select_price_rows(*s_.conn, s_.company, f);
    use_saved_layout(s_, grid_, layout_file);
    grid_->bind(std::move(rows));
}

// Checks in order: a list must be there, both boxes must parse, and the user must agree. Every
// early return before the store call leaves the prices untouched.
void price_adding_screen::apply_change() {
    if (grid_->row_count() == 0) {
        active_prompts().message(this, QStringLiteral(" کالايي مشخص نشده است "));
        return;
    }
    const core::money amount = typed_number<core::money>(money_);
    const core::rate percent = typed_number<core::rate>(percent_);
    // Asked only when both values are zero; 5 percent with an empty amount goes straight to the
    // general confirmation. Agreeing here doesn't replace that second question.
    if (amount.is_zero() && percent.is_zero() &&
        !active_prompts().yes_no(this, QStringLiteral(" توجه داشته باشيد مبلغ و ضريب درصد وارد نشده است ... مبلغ في جديد "
                                                      "صفر محاسبه شده و در ليست درج ميگردد ") +
                                           QStringLiteral("\r\r") + QStringLiteral(" آيا مايليد ادامه دهيد ؟ ")))
        return;
    if (!active_prompts().yes_no(
            this, QStringLiteral(" تغييرات در كل كالاهاي انتخاب شده اعمال ميگردد و بدون امكان بازگشت ميباشد ..... ادامه ")))
        return;
    // The rows as the selection read them (the grid shows prices without their fraction).
    std::vector<price_row_ref> rows;
    // The walk starts with move_first because the cursor may stand anywhere, and it takes in every
    // bound row, whichever one is current in the grid.
    db::row_set listed = grid_->source();
    for (listed.move_first(); !listed.eof(); listed.move_next()) rows.push_back(price_row_at(listed));
    // The rights are taken from the session at this moment and handed to the store, apart from the
    // button's enabled state. The values go along as typed, with the direction as a separate flag
    // that is true for an increase.
    const int stale =
        apply_price_change(*s_.conn, s_.company, rights_guard::of(s_), rows, amount, percent, increase_->isChecked());
    if (stale > 0) {
        // Another user changed some of these prices after the list was read: nothing was written.
        active_prompts().message(this, QStringLiteral(" في بعضي از رديفها پس از محاسبه توسط كاربر ديگري تغيير كرده است . "
                                                      "تغييري ذخيره نشد ، لطفا مجددا محاسبه نماييد "));
        return;
    }
    if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("onvan"));
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
}

void price_adding_screen::clear_filters() {
    // The buyer, the agent, the dates and the number range are kept.
    pattern_->setText(QStringLiteral("%"));
    // Emptying the edit text is enough to drop these filters, because select_rows reads
    // currentText, which for an editable box is the text in its edit field.
    for (QComboBox* b : {tabag_, band_, onvan_}) b->setEditText(QString());
    // With no rows bound, apply_change stops at its first check until a new list is calculated.
    grid_->bind(db::row_set());
    use_saved_layout(s_, grid_, layout_file);
}

// The factory asks for the current session when a screen is created, not at registration, so
// registering needs no session yet.
void register_price_change_screens() {
    register_screen(QStringLiteral("sale_price_adding"),
                    [](QWidget* p) { return new price_adding_screen(current_session(), p); });
}

}  // namespace salesmgmt
