/*
 * Maintains buyers' credit settings, approves sales documents against credit, and assigns to users
 * the buyers and agents whose credit they may charge. The three screens work alike: rows read from
 * the database are kept in a member and shown as text in a grid, and saving turns the grid's text
 * back into rows. The register and the user assignments also pass the rows as read, so that a
 * change by another user is noticed and can be overwritten after a question. Approval instead
 * pairs its stored rows with the grid by position. Columns are read by name but filled by
 * position, so the add_row values must follow set_columns.
 */
#include "salesmgmt/credit_screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/report_launcher.h"
#include "salesmgmt/announcement_screen.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/screen_parts.h"

namespace salesmgmt {

namespace {

using documents::document_column;

// The columns that share one drop-down of -1 and 0 and are drawn as ticks. on_grid passes the same
// three through flag_of.
const QStringList flag_columns{QStringLiteral("atabar5"), QStringLiteral("atabar3"), QStringLiteral("atabar2")};

// Brings a cell's text to the two values used for flags: "1" and "-1" both give -1, while "0", an
// empty text and text that is not a whole number give 0, because toLongLong returns 0 when it
// fails.
qint64 flag_of(const QString& text) {
    return text.trimmed().toLongLong() != 0 ? -1 : 0;
}

// Accepts an amount with or without grouping: "1,500,000" and "1500000" parse to the same money.
// Empty or unreadable text gives a default money and raises no error, so the caller cannot tell
// the two apart.
core::money amount_of(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return {};
    return core::money::parse(t).value_or(core::money());
}

activity_user user_of(const session_state& s) {
    return {s.user_serial, s.user_name};
}

// A person drop-down of a grid's name column (rows with `name` and `serial`): a pick writes the
// person's name and code into the row, a typed name must be one of the list, a cleared name
// clears the code.
void attach_person_list(QWidget* screen, widgets::data_grid* grid, widgets::grid_drop_down* l, const char* name_col,
                        const char* code_col) {
    l->set_columns({document_column(QStringLiteral("name"), QStringLiteral("نام شخص"), {}, 220),
                    document_column(QStringLiteral("serial"), QStringLiteral("كد شخص"), {}, 80)});
    // The list's value is the name, so the code does not come along with a pick; the first
    // callback below has to write it to its own column.
    l->set_value_column(QStringLiteral("name"));
    grid->attach_drop_down(QString::fromLatin1(name_col), l);
    // The callbacks keep name_col and code_col as bare pointers and use them long after this
    // function has returned. Callers must pass string literals or other text that outlives the
    // grid.
    require_in_list(
        l, QStringLiteral("name"), screen,
        [grid, l, name_col, code_col](int pos) {
            // A pick gives a position in the list, not in the grid; the row written to is the
            // grid's current one, and with none there is nothing to write.
            const int r = grid->current_row();
            if (r < 0) return;
            grid->set_text(r, QString::fromLatin1(name_col), l->rows().value_at(pos, QStringLiteral("name")).toString().simplified());
            grid->set_text(r, QString::fromLatin1(code_col), l->rows().value_at(pos, QStringLiteral("serial")).toString().trimmed());
        },
        [grid, code_col] {
            // Without this a row could show no name and still be saved with the code of the person
            // picked before.
            if (grid->current_row() >= 0) grid->set_text(grid->current_row(), QString::fromLatin1(code_col), QString());
        });
}

}  // namespace

// --- credit limits register -------------------------------------------------------------------

credit_register_screen::credit_register_screen(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("sale_atabar"));
    setWindowTitle(QStringLiteral("ثبت اعتبارات & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    // The session must already hold an open connection, since the agents and the coded lists are
    // read while the screen is being built.
    db::connection& c = *s.conn;
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    person_ = new widgets::lookup_combo(this);
    person_->setObjectName(QStringLiteral("person_list"));
    agent_ = new widgets::lookup_combo(this);
    agent_->setObjectName(QStringLiteral("person_sale_list"));
    bind_person_pick(this, person_, lookups_, s, nullptr);
    show_buyer_columns(person_);
    // F9 narrows the buyers to the names holding the words typed; closing the list shows all again.
    filter_by_words_on_f9(person_, QStringLiteral("name"));
    const db::row_set agents = announcement_store(c, s.company, announcement_kind::price).sale_agents();
    bind_person_pick(this, agent_, lookups_, s, &agents);
    name_ = widgets::text_box(this, "mname");
    real_ = widgets::check_box(this, "mreal", QStringLiteral("حقيقي"));
    unreal_ = widgets::check_box(this, "munreal", QStringLiteral("حقوقي"));
    visitor_ = widgets::check_box(this, "mvisitor", QStringLiteral("فقط نماينده"));
    with_amount_ = widgets::check_box(this, "with_atabar", QStringLiteral("با مبلغ اعتبار"));
    // The two boxes exclude each other, yet both may be clear. Clearing the other box fires its
    // own toggled signal with false, which does nothing, so the pair cannot call each other in a
    // loop.
    connect(real_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) unreal_->setChecked(false);
    });
    connect(unreal_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) real_->setChecked(false);
    });
    g->addWidget(new QLabel(QStringLiteral("خريدار"), this), 0, 0);
    g->addWidget(person_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("نماينده فروش"), this), 0, 2);
    g->addWidget(agent_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("نام خريدار"), this), 0, 4);
    g->addWidget(name_, 0, 5);
    g->addWidget(real_, 1, 0);
    g->addWidget(unreal_, 1, 1);
    g->addWidget(visitor_, 1, 2);
    g->addWidget(with_amount_, 1, 3);
    // The order is a contract with search, which pairs these boxes by position with the fields of
    // the filter. Moving an entry here without moving it there would filter on the wrong field.
    // The class box also has to stay first, because lists_.front() below gets the list check.
    const std::vector<std::tuple<const char*, QString, int>> lists{
        {"mtabag", QStringLiteral("طبقه بندي"), 6}, {"mshoghol", QStringLiteral("شغل"), 14},
        {"martabat", QStringLiteral("ارتباط"), 8},  {"mfaliat", QStringLiteral("فعاليت"), 7},
        {"mcity", QStringLiteral("شهر"), 9},        {"mostan", QStringLiteral("استان"), 10},
        {"mmantageh", QStringLiteral("منطقه"), 104}, {"mnahiyeh", QStringLiteral("ناحيه"), 105}};
    int at = 0;
    for (const auto& [name, caption, kind] : lists) {
        QComboBox* b = coded_box(this, name, c, kind, s.company);
        lists_.push_back(b);
        // Four caption and box pairs go on a line, starting at grid row 2. For at = 5 the row is 2
        // + 5 / 4 = 3, the caption stands in column 2 and the box in column 3.
        g->addWidget(new QLabel(caption, this), 2 + at / 4, (at % 4) * 2);
        g->addWidget(b, 2 + at / 4, (at % 4) * 2 + 1);
        ++at;
    }
    require_in_list(lists_.front(), this);  // the class must be an entry of its list
    v->addLayout(g);

    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    // search fills the rows by position in this same order. The last column is hidden and holds
    // `no_person`, which open_person needs to choose the kind of person record.
    grid_->set_columns({document_column(QStringLiteral("atabar5"), QStringLiteral("کنترل اعتبار در فاکتور و پيش فاکتور صورت نگيرد"), {}, 120),
                        document_column(QStringLiteral("atabar3"), QStringLiteral("جلوگيري از صدور سند در صورت نداشتن اعتبار"), {}, 120),
                        document_column(QStringLiteral("date"), QStringLiteral("تاريخ شروع محاسبه اعتبار"), QStringLiteral("####/##/##"), 100),
                        document_column(QStringLiteral("atabar2"), QStringLiteral("تمديد اعتبار با دريافت چکهاي مدت دار"), {}, 120),
                        document_column(QStringLiteral("atabar"), QStringLiteral("مبلغ اعتبار"), QStringLiteral("###,###"), 120),
                        document_column(QStringLiteral("person_name"), QStringLiteral("نام خريدار"), {}, 200),
                        document_column(QStringLiteral("person"), QStringLiteral("کد خريدار"), {}, 80),
                        document_column(QStringLiteral("no_person"), QString(), {}, 0, false)});
    // The person code is the key by which on_grid and save match rows, so neither it nor the name
    // beside it may be edited.
    grid_->set_column_locked(QStringLiteral("person_name"), true);
    grid_->set_column_locked(QStringLiteral("person"), true);
    grid_->set_allow_delete(true);
    // The flags are ticked (-1) or clear (0); they show as a tick.
    flags_ = new widgets::grid_drop_down(this);
    flags_->setObjectName(QStringLiteral("flag_list"));
    flags_->set_rows(db::row_set({QStringLiteral("flag")}, {{QStringLiteral("-1")}, {QStringLiteral("0")}}));
    flags_->set_columns({document_column(QStringLiteral("flag"), QString(), {}, 60)});
    flags_->set_value_column(QStringLiteral("flag"));
    for (const QString& f : flag_columns) grid_->attach_drop_down(f, flags_);
    require_in_list(flags_, QStringLiteral("flag"), this);
    // Changes what is drawn and not what the cell holds: a ticked flag still reads as -1 in
    // on_grid, and a date left as the empty mask shows as blank.
    grid_->set_row_look([](int, const QString& column, widgets::cell_look& look) {
        if (flag_columns.contains(column)) look.text = flag_of(look.text) != 0 ? QStringLiteral("✓") : QString();
        if (column == u"date" && (look.text.trimmed().isEmpty() || look.text == empty_jalali_date)) look.text.clear();
    });
    // Commas may be typed because amount_of removes them again. A minus sign or a decimal point is
    // not accepted.
    grid_->set_key_filter(QStringLiteral("atabar"), [](QChar ch) { return ch.isDigit() || ch == u','; });
    grid_->set_key_filter(QStringLiteral("date"), [](QChar ch) { return ch.isDigit() || ch == u'/' || ch == u' '; });
    // The start date is typed into the date mask; the save checks it.
    grid_->set_date_check(QStringLiteral("date"), false);
    // Follows the box at once, without waiting for a new search, so rows already listed are locked
    // or opened as well. The values in the column stay as they are.
    connect(visitor_, &QCheckBox::toggled, this,
            [this](bool on) { grid_->set_column_locked(QStringLiteral("atabar2"), on); });
    v->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    // The search, save, clear and person buttons carry the pictures of the shared image list.
    auto* calc = widgets::list_button(this, "m_calc", {"ImageList1", 6}, QStringLiteral("محاسبه"));
    auto* update = widgets::list_button(this, "m_update", {"ImageList1", 21}, QStringLiteral("ذخيره"));
    auto* undo = widgets::list_button(this, "m_undo", {"ImageList1", 7}, QStringLiteral("پاك كن"));
    auto* copy_col =
        widgets::push_button(this, "SSCommand2", QStringLiteral("کپي اطلاعات جاري بر روي کليه اطلاعات ستون جاري"));
    auto* copy_row =
        widgets::push_button(this, "SSCommand7", QStringLiteral("کپي اطلاعات رديف جاري بر روي کليه رديفها"));
    auto* person = widgets::list_button(this, "m_person", {"ImageList1", 14}, QStringLiteral("شخص خريدار"));
    for (QPushButton* b : {calc, update, undo, person, copy_col, copy_row}) buttons->addWidget(b);
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_person"), [this] { open_person(); }); });
    buttons->addStretch();
    v->addLayout(buttons);
    connect(calc, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_calc"), [this] { search(); }); });
    connect(update, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_update"), [this] { save(); }); });
    connect(undo, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_undo"), [this] { clear(); }); });
    connect(copy_col, &QPushButton::clicked, this,
            [this] { guarded(this, QStringLiteral("SSCommand2"), [this] { copy_cell_to_column(); }); });
    connect(copy_row, &QPushButton::clicked, this,
            [this] { guarded(this, QStringLiteral("SSCommand7"), [this] { copy_row_to_all(); }); });
    use_saved_layout(s_, grid_, QStringLiteral("sale_atabar.grd"));
    resize(1100, 650);
}

// Turns the form into a filter, reads the matching settings and refills the grid. Edits on the
// grid that were not saved are lost, since the rows are cleared without a question.
void credit_register_screen::search() {
    credit_filter f;
    f.person = picked_person(person_);
    f.person_sale = picked_person(agent_);
    f.family = name_->text();
    f.real = real_->isChecked();
    f.unreal = unreal_->isChecked();
    f.agents_only = visitor_->isChecked();
    f.with_amount = with_amount_->isChecked();
    // Entry i receives the text of lists_[i], in the order in which the constructor made the
    // boxes. The array needs at least as many entries as lists_; a ninth box without a ninth
    // pointer would write past its end.
    QString* texts[] = {&f.tabag, &f.shoghol, &f.artabat, &f.faliat, &f.city, &f.ostan, &f.mantageh, &f.nahiyeh};
    // The text shown in the box is the filter value, so what is typed counts as much as what is
    // picked.
    for (std::size_t i = 0; i < lists_.size(); ++i) *texts[i] = lists_[i]->currentText().trimmed();
    // Kept as the state before editing; save compares the database against it to notice changes by
    // others.
    read_ = credit_register(*s_.conn, s_.company, f);
    grid_->set_redraw(false);
    grid_->clear_rows();
    // The amount goes in as plain rials without grouping, and the column's format adds the commas
    // for display.
    for (const credit_settings& r : read_)
        grid_->add_row({QString::number(r.atabar5), QString::number(r.atabar3), r.atabar_date, QString::number(r.atabar2),
                        QString::number(r.atabar.rials()), r.person_name, r.person, QString::number(r.no_person)});
    grid_->set_redraw(true);
}

// Opens the record of the buyer in the current row. An empty grid, no current row or a blank code
// gives an empty result and opens nothing. The hidden `no_person` cell decides which kind of
// record is asked for, 1 being told apart from the other values.
QString credit_register_screen::open_person() {
    const int row = grid_->current_row();
    if (grid_->row_count() == 0 || row < 0) return {};
    const QString code = grid_->text(row, QStringLiteral("person")).trimmed();
    if (code.isEmpty()) return {};
    return open_person_screen(this, s_, grid_->text(row, QStringLiteral("no_person")).toInt() == 1, code);
}

// Rebuilds the settings from the cell texts. Rows without a person code are skipped, so a position
// in the result need not be the grid row. `no_person` is not filled in, as open_person takes it
// from the grid.
std::vector<credit_settings> credit_register_screen::on_grid() const {
    std::vector<credit_settings> out;
    for (int r = 0; r < grid_->row_count(); ++r) {
        credit_settings c;
        c.person = grid_->text(r, QStringLiteral("person")).trimmed();
        if (c.person.isEmpty()) continue;
        c.person_name = grid_->text(r, QStringLiteral("person_name"));
        c.atabar = amount_of(grid_->text(r, QStringLiteral("atabar")));
        c.atabar2 = flag_of(grid_->text(r, QStringLiteral("atabar2")));
        c.atabar3 = flag_of(grid_->text(r, QStringLiteral("atabar3")));
        c.atabar5 = flag_of(grid_->text(r, QStringLiteral("atabar5")));
        c.atabar_date = grid_->text(r, QStringLiteral("date"));
        out.push_back(c);
    }
    return out;
}

// Checks the dates, asks for confirmation, then writes the listed rows with a comparison against
// what search read. If the comparison finds changes by others, a second question decides whether
// to write without it.
void credit_register_screen::save() {
    const std::vector<credit_settings> rows = on_grid();
    if (rows.empty()) {
        active_prompts().message(this, QStringLiteral(" خريداري مشخص نشده است "));
        return;
    }
    // The grid draws nothing while its dates are checked.
    grid_->set_redraw(false);
    // Goes through the grid and not through `rows`, because on_grid may have skipped lines and the
    // cursor must land on the line with the bad date.
    for (int r = 0; r < grid_->row_count(); ++r) {
        const QString d = grid_->text(r, QStringLiteral("date"));
        // A start date is optional: an empty cell and the untouched mask both pass.
        if (d.trimmed().isEmpty() || d == empty_jalali_date) continue;
        if (!validate_jalali_date(d)) {
            grid_->set_current(r, QStringLiteral("date"));
            // Drawing has to be switched on again on this way out too, or the grid would stay
            // frozen after a bad date.
            grid_->set_redraw(true);
            return;
        }
    }
    if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("atabar"));
    grid_->set_redraw(true);
    if (!active_prompts().yes_no(this, QStringLiteral(" تغييرات ذخيره ميگردند") + QStringLiteral("\r\r") +
                                           QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ")))
        return;
    // Only the persons still listed are compared: a row removed from the grid is not written.
    std::vector<credit_settings> as_read;
    // If A, B and C were read and B was then deleted from the grid, `rows` holds A and C, and
    // as_read is cut down to A and C as well, so both lists speak of the same persons.
    for (const credit_settings& r : read_)
        if (std::any_of(rows.begin(), rows.end(), [&r](const credit_settings& x) { return x.person == r.person; }))
            as_read.push_back(r);
    // An empty result means that no listed person's stored settings differed from as_read.
    // Otherwise it holds the persons to name in the question below.
    std::vector<QString> changed = save_credit_register(*s_.conn, s_.company, rights_guard::of(s_), rows, as_read, user_of(s_));
    if (!changed.empty()) {
        // Another user saved some of these persons' settings after the list was read.
        if (!active_prompts().yes_no(this, QStringLiteral(" اعتبار اين اشخاص پس از محاسبه توسط كاربر ديگري تغيير كرده است : ") +
                                               QStringList(changed.begin(), changed.end()).join(QStringLiteral("، ")) +
                                               QStringLiteral("\r\r") +
                                               QStringLiteral(" اطلاعات صفحه جايگزين آن شود ؟ ")))
            return;
        // With an empty as_read there is nothing to compare against, so the values on the screen
        // replace the stored ones. Answering no returns earlier and leaves read_ alone, so a later
        // save compares with the same old rows again.
        save_credit_register(*s_.conn, s_.company, rights_guard::of(s_), rows, {}, user_of(s_));
    }
    // The saved values become the new basis for comparison. Without this, a second save would take
    // this screen's own changes for those of another user.
    read_ = rows;
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
}

void credit_register_screen::copy_cell_to_column() {
    // The namespace is needed: inside the class the plain name finds this member first, which
    // takes no arguments. The list names the columns that identify the buyer of a row.
    salesmgmt::copy_cell_to_column(this, grid_, {QStringLiteral("person"), QStringLiteral("person_name"), QStringLiteral("no_person")},
                                   QStringLiteral("atabar"));
}

void credit_register_screen::copy_row_to_all() {
    // Here the list names value columns, the three flags and the amount. The start date is not
    // among them.
    salesmgmt::copy_row_to_all(this, grid_,
                               {QStringLiteral("atabar5"), QStringLiteral("atabar3"), QStringLiteral("atabar2"),
                                QStringLiteral("atabar")},
                               QStringLiteral("atabar"));
}

// Empties the grid and most of the filter. The agents-only and with-amount boxes keep their state,
// so the next search still applies them, and `atabar2` stays locked if it was.
void credit_register_screen::clear() {
    grid_->clear_rows();
    use_saved_layout(s_, grid_, QStringLiteral("sale_atabar.grd"));
    // Goes together with clearing the grid, so that no earlier rows are left behind as a basis for
    // comparison.
    read_.clear();
    real_->setChecked(false);
    unreal_->setChecked(false);
    for (widgets::lookup_combo* b : {person_, agent_}) {
        // Index -1 drops the picked entry, and the empty edit text then removes anything typed
        // without a pick.
        b->setCurrentIndex(-1);
        b->setEditText(QString());
    }
    name_->clear();
    for (QComboBox* b : lists_) b->setEditText(QString());
}

// --- credit approval --------------------------------------------------------------------------

credit_approval_screen::credit_approval_screen(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("sale_atabar_set"));
    setWindowTitle(QStringLiteral("تاييد اعتبار فاکتورها و پيش فاکتورهاي فروش & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    db::connection& c = *s.conn;
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    date1_ = checked_date_box(this, "mdate1", date_check::on_leave);
    date2_ = checked_date_box(this, "mdate2", date_check::on_leave);
    // The screen opens on the last day that has documents.
    const QString last = last_document_date(c, s.company);
    date1_->set_date_text(last);
    date2_->set_date_text(last);
    serial1_ = widgets::text_box(this, "mserial1");
    serial2_ = widgets::text_box(this, "mserial2");
    filter_number_keys(serial1_, key_filter_kind::digits);
    filter_number_keys(serial2_, key_filter_kind::digits);
    auto* date_to = widgets::push_button(this, "SSCommand1", QStringLiteral("تا"));
    auto* serial_to = widgets::push_button(this, "SSCommand5", QStringLiteral("تا"));
    // A shortcut for a single day: the end date takes the value of the start date. The button
    // below does the same for the serials.
    connect(date_to, &QPushButton::clicked, this, [this] { date2_->set_date_text(date1_->date_text()); });
    connect(serial_to, &QPushButton::clicked, this, [this] { serial2_->setText(serial1_->text()); });
    person_ = new widgets::lookup_combo(this);
    person_->setObjectName(QStringLiteral("person_list"));
    agent_ = new widgets::lookup_combo(this);
    agent_->setObjectName(QStringLiteral("person_sale_list"));
    bind_person_pick(this, person_, lookups_, s, nullptr);
    show_buyer_columns(person_);
    // F9 narrows the buyers to the names holding the words typed; closing the list (or the buyer
    // holders' list on the grid) shows all again.
    filter_by_words_on_f9(person_, QStringLiteral("name"));
    const db::row_set agents = announcement_store(c, s.company, announcement_kind::price).sale_agents();
    bind_person_pick(this, agent_, lookups_, s, &agents);
    agent_->set_columns({document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 70),
                         document_column(QStringLiteral("name"), QStringLiteral("نام شخص"), {}, 220)});
    pish_ = widgets::check_box(this, "mpish", QStringLiteral("پيش فاکتور"));
    // Uses clicked and not toggled, so the list is read again when the user changes the box, but
    // not when code sets it.
    connect(pish_, &QCheckBox::clicked, this, [this] { guarded(this, QStringLiteral("mpish"), [this] { list(); }); });
    g->addWidget(new QLabel(QStringLiteral("از تاريخ"), this), 0, 0);
    g->addWidget(date1_, 0, 1);
    g->addWidget(date_to, 0, 2);
    g->addWidget(date2_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("از سريال"), this), 1, 0);
    g->addWidget(serial1_, 1, 1);
    g->addWidget(serial_to, 1, 2);
    g->addWidget(serial2_, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("خريدار"), this), 2, 0);
    g->addWidget(person_, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("نماينده فروش"), this), 2, 2);
    g->addWidget(agent_, 2, 3);
    g->addWidget(pish_, 3, 0);
    v->addLayout(g);

    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    // The three hidden columns at the end carry what the user does not see: the codes of the two
    // credit holders, written by the drop-downs and read by approve, and the document kind, used
    // by open_document.
    grid_->set_columns({document_column(QStringLiteral("person_sale_atabar_name"), QStringLiteral("محل اعتبار نماينده فروش"), {}, 180),
                        document_column(QStringLiteral("person_atabar_name"), QStringLiteral("محل اعتبار خريدار"), {}, 180),
                        document_column(QStringLiteral("sum_amount"), QStringLiteral("جمع فاكتور"), QStringLiteral("###,###"), 110),
                        document_column(QStringLiteral("person_sale_name"), QStringLiteral("نام نماينده فروش"), {}, 160),
                        document_column(QStringLiteral("person_name"), QStringLiteral("نام خريدار"), {}, 160),
                        document_column(QStringLiteral("date"), QStringLiteral("تاريخ فاكتور"), {}, 90),
                        document_column(QStringLiteral("factor"), QStringLiteral("فاکتور"), {}, 80),
                        document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 70),
                        document_column(QStringLiteral("person_atabar"), QStringLiteral("کد محل اعتبار خريدار"), {}, 0, false),
                        document_column(QStringLiteral("person_sale_atabar"), QStringLiteral("کد محل اعتبار نماينده فروش"), {}, 0, false),
                        document_column(QStringLiteral("no_sanad"), QString(), {}, 0, false)});
    // These columns describe the document itself. What remains open to editing is at most the two
    // holder names, depending on the credit method.
    for (const char* col : {"sum_amount", "person_sale_name", "person_name", "date", "factor", "serial"})
        grid_->set_column_locked(QString::fromLatin1(col), true);
    // The holders the user may charge: his credit-control rows.
    auto holder_list = [&](const char* name, bool agent_side, const char* name_col, const char* code_col) {
        // Makes one holders' list and ties it to a pair of columns, the visible name and the
        // hidden code. The lambda captures by reference, so it may be used only while the
        // constructor runs.
        auto* l = new widgets::grid_drop_down(this);
        l->setObjectName(QString::fromLatin1(name));
        l->set_rows(credit_holders(c, s.company, s.user_name, agent_side));
        attach_person_list(this, grid_, l, name_col, code_col);
        return l;
    };
    buyers_ = holder_list("SSDBDropDown1", false, "person_atabar_name", "person_atabar");
    connect(buyers_, &widgets::grid_drop_down::closed, this, [this] { show_every_row(person_); });
    agents_ = holder_list("SSDBDropDown2", true, "person_sale_atabar_name", "person_sale_atabar");
    // The method decides whose credit can be charged: with 0 both holder columns are locked, with
    // 1 the buyer's is open, with 2 the agent's, and with another value both are. It is read once
    // here, so a changed setting moves the locks only when the screen is opened again.
    const int method = credit_method(c, s.company);
    grid_->set_column_locked(QStringLiteral("person_atabar_name"), method == 0 || method == 2);
    grid_->set_column_locked(QStringLiteral("person_sale_atabar_name"), method == 0 || method == 1);
    v->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    auto* calc = widgets::list_button(this, "m_calc", {"ImageList1", 6}, QStringLiteral("محاسبه"));
    auto* ok = widgets::push_button(this, "SSCommand3", QStringLiteral("تاييد اعتبار"));
    auto* document = widgets::list_button(this, "m_sanad", {"ImageList1", 12}, QStringLiteral("سند"));
    buttons->addWidget(calc);
    buttons->addWidget(ok);
    buttons->addWidget(document);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(calc, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_calc"), [this] { list(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("SSCommand3"), [this] { approve(); }); });
    connect(document, &QPushButton::clicked, this,
            [this] { guarded(this, QStringLiteral("m_sanad"), [this] { open_document(); }); });
    use_saved_layout(s_, grid_, QStringLiteral("sale_atabar_set.grd"));
    resize(1150, 650);
}

// Reads the unapproved documents that match the form and shows them. Besides the button, the
// pro-forma box and approve call it as well, so holders chosen on the grid but not yet approved
// are replaced by what is stored.
void credit_approval_screen::list() {
    begin_busy();
    // The destructor ends the busy state on every way out, also when the query throws; a plain
    // call at the end would be skipped in that case.
    struct busy_end {
        ~busy_end() { end_busy(); }
    } done;
    approval_filter f;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    f.person = picked_person(person_);
    f.person_sale = picked_person(agent_);
    // An empty serial box gives 0, as does text that does not convert.
    f.serial_from = serial1_->text().trimmed().toLongLong();
    f.serial_to = serial2_->text().trimmed().toLongLong();
    f.pro_forma = pish_->isChecked();
    // rows_ and the grid are filled in the same order, and approve depends on it: grid row i has
    // to be the document in rows_[i].
    rows_ = unapproved_documents(*s_.conn, s_.company, f);
    grid_->set_redraw(false);
    grid_->clear_rows();
    for (const approval_row& r : rows_)
        grid_->add_row({r.person_sale_atabar_name, r.person_atabar_name, QString::number(r.amount.rials()), r.person_sale_name,
                        r.person_name, r.date, r.factor, QString::number(r.serial), r.person_atabar, r.person_sale_atabar,
                        QString::number(r.no_sanad)});
    grid_->set_redraw(true);
    if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("person_atabar_name"));
}

qint16 credit_approval_screen::ret_col(const QString& column) const {
    return qint16(grid_->column_index(column));
}

// Opens the current document and returns the name of the screen opened. Kind 1 leads to the
// invoice screen and kind 3 to the pro-forma screen, each under its own menu right. The result is
// empty when there is no current row, the right is missing, the kind is another one or the screen
// does not open.
QString credit_approval_screen::open_document() {
    const int r = grid_->current_row();
    if (grid_->row_count() == 0 || r < 0) return {};
    const qint64 serial = grid_->text(r, QStringLiteral("serial")).trimmed().toLongLong();
    const int kind = grid_->text(r, QStringLiteral("no_sanad")).trimmed().toInt();
    if (kind == 1 && s_.has_right(QStringLiteral("MENU_SALE_SANAD")))
        return reports::open_report_screen(this, QStringLiteral("sale_sanad"), QStringLiteral("فاكتور فروش"), serial)
                   ? QStringLiteral("sale_sanad")
                   : QString();
    if (kind == 3 && s_.has_right(QStringLiteral("MENU_SALE_PISH")))
        return reports::open_report_screen(this, QStringLiteral("sale_sanad_pish"), QStringLiteral("پيش فاكتور فروش"),
                                           serial)
                   ? QStringLiteral("sale_sanad_pish")
                   : QString();
    return {};
}

void credit_approval_screen::approve() {
    // Read again rather than remembered from the constructor, so a method set or removed while the
    // screen is open counts. With 0 there is no method to calculate by, and nothing is approved.
    if (credit_method(*s_.conn, s_.company) == 0) {
        active_prompts().message(this, QStringLiteral(" در فرم تنظيمات سيستم فروش نحوه محاسبه اعتبار مشخص نشده است ") +
                                           QStringLiteral("\r\r") + QStringLiteral(" محاسبه امکان پذير نيست "));
        return;
    }
    if (!active_prompts().yes_no_big(this, QStringLiteral(" آيا شما مطمئن هستيد "))) return;
    // The holders as chosen on the grid, in grid order.
    std::vector<approval_row> rows = rows_;
    // Stops at the shorter of the two, so neither the rows nor the grid is read beyond its end.
    for (std::size_t i = 0; i < rows.size() && int(i) < grid_->row_count(); ++i) {
        rows[i].person_atabar = grid_->text(int(i), QStringLiteral("person_atabar"));
        rows[i].person_atabar_name = grid_->text(int(i), QStringLiteral("person_atabar_name"));
        rows[i].person_sale_atabar = grid_->text(int(i), QStringLiteral("person_sale_atabar"));
        rows[i].person_sale_atabar_name = grid_->text(int(i), QStringLiteral("person_sale_atabar_name"));
    }
    approve_documents(*s_.conn, s_.company, rights_guard::of(s_), rows, user_of(s_));
    // Reads the list again before the notice, which tells the user that the approved documents
    // have left it; what is still listed was not approved.
    list();
    active_prompts().notice(this, QStringLiteral(" محاسبه پايان گرفت ... مواردي که تاييد شد از ليست خارج شد "));
}

// --- credit control per user ------------------------------------------------------------------

credit_control_screen::credit_control_screen(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("sale_atabar_control"));
    setWindowTitle(QStringLiteral("كنترل اعتبارات & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    db::connection& c = *s.conn;
    auto* v = new QVBoxLayout(this);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    // The visible order differs from the order of fields in credit_control_row, so on_grid reads
    // the cells by name.
    grid_->set_columns({document_column(QStringLiteral("carbar"), QStringLiteral("نام كاربر"), {}, 150),
                        document_column(QStringLiteral("person_name"), QStringLiteral("نام خريدار"), {}, 200),
                        document_column(QStringLiteral("person_sale_name"), QStringLiteral("نام بازارياب"), {}, 200),
                        document_column(QStringLiteral("person"), QStringLiteral("کد خريدار"), {}, 80),
                        document_column(QStringLiteral("person_sale"), QStringLiteral("کد نماينده فروش"), {}, 90)});
    // Adding is what puts a blank line at the end of the grid, which on_grid has to leave out.
    grid_->set_allow_add_new(true);
    // The Delete key removes the chosen lines at once; only "حذف رديف" asks first.
    grid_->set_allow_delete(true);
    // Cells change only through the drop-downs: typed characters are dropped.
    for (const QString& col : grid_->column_names()) grid_->set_key_filter(col, [](QChar) { return false; });
    // The codes are filled by the person lists when a name is picked or cleared, so that name and
    // code stay a pair.
    grid_->set_column_locked(QStringLiteral("person"), true);
    grid_->set_column_locked(QStringLiteral("person_sale"), true);

    auto* users = new widgets::grid_drop_down(this);
    users->setObjectName(QStringLiteral("carbar_list"));
    users->set_rows(credit_control_users(c, s.company));
    users->set_columns({document_column(QStringLiteral("name"), QStringLiteral("نام كاربر"), {}, 200)});
    // For users the name itself is what a line stores; unlike the two person columns there is no
    // code column beside it.
    users->set_value_column(QStringLiteral("name"));
    grid_->attach_drop_down(QStringLiteral("carbar"), users);
    require_in_list(users, QStringLiteral("name"), this);
    auto* persons = new widgets::grid_drop_down(this);
    persons->setObjectName(QStringLiteral("person_list"));
    bind_lookup(persons, lookups_, s, QStringLiteral("list_file_person"));
    attach_person_list(this, grid_, persons, "person_name", "person");
    auto* agents = new widgets::grid_drop_down(this);
    agents->setObjectName(QStringLiteral("person_sale_list"));
    agents->set_rows(announcement_store(c, s.company, announcement_kind::price).sale_agents());
    attach_person_list(this, grid_, agents, "person_sale_name", "person_sale");
    v->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    auto* ok = widgets::list_button(this, "Command1", {"ok", 1}, QStringLiteral("ذخيره"));
    auto* del = widgets::list_button(this, "del_row", {"ImageList1", 4}, QStringLiteral("حذف رديف"));
    auto* close_button = widgets::list_button(this, "Command2", {"ok", 2}, QStringLiteral("خروج"));
    buttons->addWidget(ok);
    buttons->addWidget(del);
    buttons->addWidget(close_button);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("Command1"), [this] { save(); }); });
    connect(del, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("del_row"), [this] { delete_rows(); }); });
    connect(close_button, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the screen is the content of a sub-window, and the frame has to be
        // closed with it. Anywhere else, or without a parent, the screen closes itself.
        if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
            sub->close();
        else
            close();
    });

    // This screen has no search button: the assignments are read once on opening, and read_ keeps
    // them as the basis for the comparison in save.
    read_ = credit_control_rows(c, s.company);
    for (const credit_control_row& r : read_)
        grid_->add_row({r.carbar, r.person_name, r.person_sale_name, r.person, r.person_sale});
    if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("carbar"));
    resize(850, 550);
}

// Turns the grid lines into assignments, with the values in the field order of credit_control_row:
// user, the two codes, then the two names. No line is skipped, not even an incomplete one, so
// position i in the result is grid row i. save needs that to place the cursor on a faulty line.
std::vector<credit_control_row> credit_control_screen::on_grid() const {
    std::vector<credit_control_row> rows;
    // The blank last row is where a new line is typed, not a line.
    for (int r = 0; r < grid_->held_row_count(); ++r)
        rows.push_back({grid_->text(r, QStringLiteral("carbar")).trimmed(), grid_->text(r, QStringLiteral("person")).trimmed(),
                        grid_->text(r, QStringLiteral("person_sale")).trimmed(),
                        grid_->text(r, QStringLiteral("person_name")).trimmed(),
                        grid_->text(r, QStringLiteral("person_sale_name")).trimmed()});
    return rows;
}

// Removes lines from the grid alone; the database keeps them until save is run.
void credit_control_screen::delete_rows() {
    if (!active_prompts().yes_no(this, QStringLiteral("انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد"))) return;
    // Only the rows chosen whole go; the current cell alone chooses none.
    const QList<int> chosen = grid_->chosen_rows();
    // Goes from the last chosen row to the first. With rows 1 and 3 chosen, removing 1 first would
    // move the other to position 2 and the wrong line would go. This relies on chosen_rows giving
    // ascending numbers.
    for (auto r = chosen.crbegin(); r != chosen.crend(); ++r) grid_->remove_row(*r);
}

void credit_control_screen::save() {
    const std::vector<credit_control_row> rows = on_grid();
    // The check runs before anything is written, and it reports a row number that is valid on the
    // grid because on_grid keeps all the lines.
    if (const auto fault = check_credit_control(rows)) {
        grid_->set_current(fault->row, QStringLiteral("carbar"));
        active_prompts().message(this, fault->message);
        return;
    }
    const activity_user user = user_of(s_);
    // False means that the stored assignments no longer match read_, which leads to the question
    // whether to replace them.
    if (!save_credit_control(*s_.conn, s_.company, rights_guard::of(s_), rows, read_, user)) {
        // Another user saved the assignments after this screen read them.
        if (!active_prompts().yes_no(this, QStringLiteral(" اطلاعات كنترل اعتبارات پس از نمايش توسط كاربر ديگري تغيير كرده است . اطلاعات صفحه جايگزين آن شود ؟ ")))
            return;
        // nullopt asks for a save without comparison. An empty list would not say the same, since
        // read_ is also empty when there were no assignments on opening, and that state still has
        // to be compared.
        save_credit_control(*s_.conn, s_.company, rights_guard::of(s_), rows, std::nullopt, user);
    }
    // The next save compares with what was just written. If the user declines to overwrite, this
    // is not reached, so the grid keeps the edits and read_ the old rows.
    read_ = rows;
    if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("carbar"));
    active_prompts().notice(this, QStringLiteral("ذخيره شد"));
}

// Makes the three screens available under the same names that their constructors set as object
// names. current_session() is called inside the lambdas, so a screen gets the session in force
// when it is opened, not the one at registration.
void register_credit_screens() {
    register_screen(QStringLiteral("sale_atabar_control"),
                    [](QWidget* p) { return new credit_control_screen(current_session(), p); });
    register_screen(QStringLiteral("sale_atabar"), [](QWidget* p) { return new credit_register_screen(current_session(), p); });
    register_screen(QStringLiteral("sale_atabar_set"),
                    [](QWidget* p) { return new credit_approval_screen(current_session(), p); });
}

}  // namespace salesmgmt
