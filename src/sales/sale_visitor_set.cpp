/*
 * Lists sales documents by date, serial, buyer and first agent, and assigns a second and a third
 * agent to the ticked ones. compute() turns the controls into a filter and fills the grid; the
 * user ticks rows, singly or through copy_tick(); save() collects the ticked serials, has
 * sale_proforma_batch write the agents and runs compute() again. The ticks live only in the grid,
 * so each new calculation discards them. The three agent boxes look alike but differ in role: the
 * first narrows the list, the other two hold the values to write.
 */
#include "sales/sale_visitor_set.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_invoice_queries.h"

namespace sales {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// The wait cursor for the length of a long step.
struct busy {
    busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Runs when the step throws as well. Qt stacks override cursors, so each one set needs exactly
    // one restore; the object must be a named local, since a temporary would end at once.
    ~busy() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

sale_visitor_set::sale_visitor_set(session_state& s, QWidget* parent) : QDialog(parent), session_(s) {
    setObjectName(n("sale_visitor_set"));
    setWindowTitle(QStringLiteral("تعيين نماينده پيش فاکتور فروش & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    auto* g = new QGridLayout(this);
    mdate1_ = new widgets::jalali_date_edit(this);
    mdate1_->setObjectName(n("mdate1"));
    mdate2_ = new widgets::jalali_date_edit(this);
    mdate2_->setObjectName(n("mdate2"));
    for (widgets::jalali_date_edit* d : {mdate1_, mdate2_}) d->set_check(widgets::jalali_date_edit::check::on_finish);
    QPushButton* date_to = widgets::push_button(this, "SSCommand1", QStringLiteral("تا"));
    g->addWidget(new QLabel(QStringLiteral("از تاريخ"), this), 0, 0);
    g->addWidget(mdate1_, 0, 1);
    g->addWidget(date_to, 0, 2);
    g->addWidget(mdate2_, 0, 3);
    mserial1_ = new QLineEdit(this);
    mserial1_->setObjectName(n("mserial1"));
    mserial2_ = new QLineEdit(this);
    mserial2_->setObjectName(n("mserial2"));
    filter_number_keys(mserial1_);
    filter_number_keys(mserial2_);
    QPushButton* serial_to = widgets::push_button(this, "SSCommand5", QStringLiteral("تا"));
    g->addWidget(new QLabel(QStringLiteral("از سريال"), this), 1, 0);
    g->addWidget(mserial1_, 1, 1);
    g->addWidget(serial_to, 1, 2);
    g->addWidget(mserial2_, 1, 3);

    auto* person = new widgets::lookup_combo(this);
    person->setObjectName(n("person_list"));
    // Two hidden fields keep the code and the name of the buyer last chosen. compute() takes the
    // code from here, not from the box.
    mperson_code_ = new QLineEdit(this);
    mperson_code_->setObjectName(n("mperson_code"));
    mperson_code_->hide();
    mperson_name_ = new QLineEdit(this);
    mperson_name_->setObjectName(n("mperson_name"));
    mperson_name_->hide();
    g->addWidget(new QLabel(QStringLiteral("خريدار"), this), 2, 0);
    g->addWidget(person, 2, 1, 1, 3);

    sale_proforma_batch batch(sale_invoice_context::from(session_));
    // chosen_code() finds the boxes by these object names and the title loop below finds the
    // captions by theirs, so a name changed here must be changed there too.
    const char* agents[] = {"person_sale_list", "person_sale_list2", "person_sale_list3"};
    const char* labels[] = {"person_sale_name1", "person_sale_name2", "person_sale_name3"};
    for (int k = 0; k < 3; ++k) {
        // Captions used until the settings supply a title: k = 0 gives the bare words, k = 1 the
        // same words with 2, k = 2 with 3.
        auto* caption = new QLabel(k == 0 ? QStringLiteral("نماينده فروش") : QStringLiteral("نماينده فروش %1").arg(k + 1), this);
        caption->setObjectName(n(labels[k]));
        g->addWidget(caption, 3 + k, 0);
        g->addWidget(agent_box(agents[k]), 3 + k, 1, 1, 3);
    }

    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(n("SSDBGrid1"));
    // compute() fills its rows by position, so this order and the one in its add_row call must
    // change together. The tick is the one column the user can edit.
    grid_->set_columns({widgets::make_column("tayid", QStringLiteral("انتخاب"), 60),
                        widgets::make_column("person_sale3_name", QStringLiteral("نماينده فروش 3"), 120).read_only(),
                        widgets::make_column("person_sale2_name", QStringLiteral("نماينده فروش 2"), 120).read_only(),
                        widgets::make_column("sum_amount", QStringLiteral("جمع فاكتور"), 100).read_only(),
                        widgets::make_column("person_sale_name", QStringLiteral("نام نماينده فروش"), 120).read_only(),
                        widgets::make_column("person_name", QStringLiteral("نام خريدار"), 150).read_only(),
                        widgets::make_column("date", QStringLiteral("تاريخ فاكتور"), 80).read_only(),
                        widgets::make_column("serial", QStringLiteral("سريال"), 70).read_only()});
    widgets::show_as_check_box(grid_, n("tayid"));
    grid_->setMinimumSize(760, 300);
    g->addWidget(grid_, 6, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    QPushButton* copy = widgets::push_button(
        this, "SSCommand2", QStringLiteral("کپي اطلاعات جاري ستون انتخاب بر روي کليه اطلاعات ستون انتخاب"));
    QPushButton* calc = widgets::push_button(this, "m_calc", QStringLiteral("محاسبه"));
    QPushButton* update = widgets::push_button(this, "m_update", QStringLiteral("ذخيره "));
    for (QPushButton* b : {calc, update, copy}) buttons->addWidget(b);
    // The agents are written by a user who may change sales documents.
    update->setEnabled(session_.has_right(QStringLiteral("MENU_SALE_UPDATEABLE")));
    buttons->addStretch(1);
    g->addLayout(buttons, 7, 0, 1, 4);

    // Copies the start of the range to its end, a short way to ask for a single day; the serial
    // button does the same for a single document.
    connect(date_to, &QPushButton::clicked, this, [this] { mdate2_->set_date_text(mdate1_->date_text()); });
    connect(serial_to, &QPushButton::clicked, this, [this] { mserial2_->setText(mserial1_->text()); });
    connect(calc, &QPushButton::clicked, this, [this] { guarded(this, n("m_calc"), [this] { compute(); }); });
    connect(update, &QPushButton::clicked, this, [this] { guarded(this, n("m_update"), [this] { save(); }); });
    connect(copy, &QPushButton::clicked, this, [this] { guarded(this, n("SSCommand2"), [this] { copy_tick(); }); });

    // The lambda uses the local `batch` by reference, so it has to run before the constructor
    // returns.
    guarded(this, objectName(), [&, person, labels] {
        bind_lookup(person, lookups_, session_, n("list_file_person"),
                    lookup_view{.columns = {widgets::make_column("serial", QStringLiteral("سريال"), 70),
                                            widgets::make_column("no_person", QString(), 0, false),
                                            widgets::make_column("name", QStringLiteral("نام"), 220)}});
        filter_by_words_on_f9(person, n("name"));
        // No buyer is chosen at the start, so the first calculation is not narrowed by one.
        person->setCurrentIndex(-1);
        // Only the name last chosen passes, so that the list is read for the person shown.
        require_last_choice(
            person, this, [this] { return mperson_name_->text(); },
            [this] {
                // Name and code are emptied together, so a rejected entry leaves no code behind
                // for the filter.
                mperson_code_->clear();
                mperson_name_->clear();
            },
            {});
        // Sets both hidden fields from the same chosen row. The name stored here is the one that
        // require_last_choice compares with through its callback.
        connect(person, &widgets::lookup_combo::chosen, this, [this, person](int) {
            mperson_name_->setText(person->currentText().trimmed());
            mperson_code_->setText(person->value(n("serial")).toString().trimmed());
        });
        const auto titles = batch.agent_titles();
        for (int k = 0; k < 3; ++k)
            if (!titles[size_t(k)].isEmpty()) findChild<QLabel*>(n(labels[k]))->setText(titles[size_t(k)]);
        // Only the second and third agents' columns take their title from the settings; the first
        // agent's title goes to its caption label, and its column keeps the fixed heading.
        if (!titles[1].isEmpty()) grid_->set_caption(n("person_sale2_name"), titles[1]);
        if (!titles[2].isEmpty()) grid_->set_caption(n("person_sale3_name"), titles[2]);
        // The user's saved layout of the list, over the captions the settings give.
        use_saved_grid_layout(session_.layout_report_folder, grid_, n("sale_visitor_set.grd"));
        // The dates open at the latest final sales invoice's date.
        const QString last = latest_final_date(*session_.conn, session_.company);
        // Both ends get the same date, so the dialog opens on a single day. With no final invoice
        // to go by, both are set to the empty date.
        mdate1_->set_date_text(last.isEmpty() ? empty_date() : last);
        mdate2_->set_date_text(last.isEmpty() ? empty_date() : last);
    });
}

// Makes one agent box that shows the name and gives the serial as its value. Each box loads under
// a guard with its own name, and accepts only entries of its list.
widgets::lookup_combo* sale_visitor_set::agent_box(const char* name) {
    auto* a = widgets::lookup_box(this, name);
    guarded(this, n(name), [&] {
        a->set_columns({widgets::make_column("serial", QStringLiteral("سريال"), 70),
                        widgets::make_column("no_person", {}, 0, false),
                        widgets::make_column("name", QStringLiteral("نام شخص"), 220)});
        a->set_display_column(n("name"));
        a->set_value_column(n("serial"));
        a->set_rows(sale_agent_list(*session_.conn, session_.company, QString()));
        // Done after the rows are in, so the box opens without an agent.
        a->setCurrentIndex(-1);
        require_in_list(a, this);
    });
    return a;
}

// Gives the serial of the agent chosen in the named box, or an empty string when there is none.
// The box must already exist, as the result of findChild is used without a test.
QString sale_visitor_set::chosen_code(const char* name) const {
    auto* a = findChild<widgets::lookup_combo*>(n(name));
    // Both tests are needed: the text can be blank while a row is still current, and text can
    // stand in the box with no current row.
    if (a->currentText().trimmed().isEmpty() || a->position() < 0) return {};
    return a->value().toString().trimmed();
}

void sale_visitor_set::compute() {
    busy b;
    proforma_agent_filter f;
    f.date_from = mdate1_->date_text();
    f.date_to = mdate2_->date_text();
    // The stored code counts only while the box shows a name, so emptying the box lifts the buyer
    // filter even if a code is still held.
    if (!findChild<widgets::lookup_combo*>(n("person_list"))->currentText().trimmed().isEmpty())
        f.person = mperson_code_->text();
    f.person_sale = chosen_code("person_sale_list");
    // Group commas are taken out before the conversion: "1,250" becomes 1250, and an empty box
    // becomes 0. text() returns a copy, so the box keeps what was typed.
    f.serial_from = mserial1_->text().remove(QLatin1Char(',')).trimmed().toLongLong();
    f.serial_to = mserial2_->text().remove(QLatin1Char(',')).trimmed().toLongLong();
    // Read before the grid is cleared, so a failing query leaves the earlier list and its ticks in
    // place.
    const std::vector<proforma_agent_row> rows = sale_proforma_batch(sale_invoice_context::from(session_)).agent_list(f);
    // Redrawing is off while the rows are replaced, so the grid is not painted for each one.
    grid_->set_redraw(false);
    grid_->clear_rows();
    for (const proforma_agent_row& row : rows)
        grid_->add_row({QString(), row.person_sale3_name, row.person_sale2_name, row.sum_amount, row.person_sale_name,
                        row.person_name, row.date, QString::number(row.serial)});
    grid_->set_redraw(true);
    // Row 0 exists only when something was found; the tick cell is made current, ready for
    // choosing.
    if (!rows.empty()) grid_->set_current(0, n("tayid"));
}

// Works on the rows as listed, not on the filter controls, which may have changed since the
// calculation. An empty grid ends it without a notice.
void sale_visitor_set::save() {
    if (grid_->row_count() == 0) return;
    std::vector<qint64> ticked;
    for (int r = 0; r < grid_->row_count(); ++r)
        if (widgets::flag_ticked(grid_->text(r, n("tayid")))) ticked.push_back(grid_->text(r, n("serial")).toLongLong());
    // The agents are taken from the boxes at this moment, and a box left blank is passed as an
    // empty code. The first agent is not written.
    sale_proforma_batch(sale_invoice_context::from(session_))
        .assign_agents(ticked, chosen_code("person_sale_list2"), chosen_code("person_sale_list3"));
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
    // Reads the list again by the current filter, which shows the stored agents and clears the
    // ticks. If the assignment throws, neither the notice nor this call is reached, and the ticks
    // remain for another try.
    compute();
}

// Gives every row the tick state of the current row. With ticks on, off, off, standing on the
// first row turns all three on; standing on the last turns all three off.
void sale_visitor_set::copy_tick() {
    if (grid_->row_count() == 0) return;
    // Without a current row the first one is the model; the check above ensures that it exists.
    const int current = grid_->current_row() < 0 ? 0 : grid_->current_row();
    const bool state = widgets::flag_ticked(grid_->text(current, n("tayid")));
    const QString question = (state ? QStringLiteral(" کليه سطرهاي ستون انتخاب بصورت تاييد انتخاب ميشود ")
                                                   : QStringLiteral(" کليه سطرهاي ستون انتخاب بصورت عدم تاييد انتخاب ميشود ")) +
                             QStringLiteral("\r\r") + QStringLiteral(" اطلاعات قبلي پاك ميگردد ..... ادامه ");
    if (!active_prompts().yes_no(this, question)) return;
    // Changes the grid alone; nothing is stored until save().
    for (int r = 0; r < grid_->row_count(); ++r) grid_->set_text(r, n("tayid"), widgets::flag_text(state));
    grid_->set_current(0, n("tayid"));
}

}  // namespace sales
