/*
 * Lets the user fill in one cheque's details and a number range, turn them into rows in the
 * dialog's own grid, correct those rows there, and append them to the grid of the calling screen.
 * The constructor builds the form and wires the buttons; build_run fills the inner grid from the
 * form, and hand_over copies that grid, not the form, to the target. Form changes made after a
 * build therefore reach the target only through another build. The target is touched only in
 * hand_over, after the user has confirmed.
 */
#include "treasury/cheque_series_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/document_column.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "treasury/cheque_series.h"
#include "treasury/cheque_store.h"
#include "treasury/treasury_screen_parts.h"

namespace treasury {

// Each band gives its title, then its first and last column, so it relies on the column order set
// in the constructor: CHECK_NUMBER to MONEY spans three columns, situation to hasab three, bank to
// desc six. Moving a column across one of these ends changes which band covers it.
std::vector<widgets::data_grid::column_group> cheque_column_groups() {
    return {{QStringLiteral("اطلاعات چك"), QStringLiteral("CHECK_NUMBER"), QStringLiteral("MONEY")},
            {QStringLiteral("اطلاعات واگذاري"), QStringLiteral("situation"), QStringLiteral("hasab")},
            {QStringLiteral("اطلاعات تكميلي چك"), QStringLiteral("bank"), QStringLiteral("desc")}};
}

// Keeps only the pointer to `target`, so that grid must outlive the dialog's use; `cash_boxes` is
// read here to fill the list and is not kept.
cheque_series_dialog::cheque_series_dialog(const std::vector<account_choice>& cash_boxes, widgets::data_grid* target,
                                           QWidget* parent)
    : QDialog(parent), target_(target) {
    setObjectName(QStringLiteral("nagad_sanad_check_serial"));
    setWindowTitle(QStringLiteral("فرم ورود چکهاي سريالي & نقدينگي"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(panel);
    auto number_box = [&](const char* name, int length) {
        QLineEdit* e = widgets::text_box(panel, name, length);
        filter_number_keys(e);
        return e;
    };
    first_ = number_box("mserial_in1", 15);
    last_ = number_box("mserial_in2", 15);
    money_ = number_box("mmoney", 12);
    due_ = checked_date_box(panel, "mrasead_date");
    situation_ = widgets::text_box(panel, "msituation");
    // The state is fixed text, read-only here and locked in the grid below, so each row of a build
    // starts with this same state.
    situation_->setText(QStringLiteral("چک نزد صندوق"));
    situation_->setReadOnly(true);
    date_ = checked_date_box(panel, "mdate");
    // The company's cash boxes, by serial and by the account text the cheque grid names them by.
    bank_list_ = new widgets::lookup_combo(panel);
    bank_list_->setObjectName(QStringLiteral("bank_list"));
    bank_list_->set_columns(
        {widgets::make_column("serial", "سريال", 60), widgets::make_column("text", "نام صندوق", 200)});
    bank_list_->set_display_column(QStringLiteral("text"));
    bank_list_->set_value_column(QStringLiteral("serial"));
    std::vector<QVector<QVariant>> boxes;
    // Accounts of another nature may be in the vector passed in; they are left out. The values go
    // in as serial, then text, matching the column names given to the row set.
    for (const account_choice& a : cash_boxes)
        if (a.nature == 2) boxes.push_back({a.serial, a.text});
    bank_list_->set_rows(db::row_set({QStringLiteral("serial"), QStringLiteral("text")}, std::move(boxes)));
    // The cash box last picked is what a typed text must name when the list is left; an emptied
    // list names none. The run takes the list's text, so the box's serial is not kept apart.
    auto pick = [this](int row) {
        // A row outside the list, such as the -1 of a combo box with no current entry, leaves the
        // remembered name alone. Both signals below may report the same choice, which does no harm
        // because the same text is simply stored again.
        if (row >= 0 && row < bank_list_->rows().record_count())
            picked_bank_ = bank_list_->rows().value_at(row, QStringLiteral("text")).toString().trimmed();
    };
    connect(bank_list_, &widgets::lookup_combo::chosen, this, pick);
    connect(bank_list_, qOverload<int>(&QComboBox::currentIndexChanged), this, pick);
    // The callbacks read the remembered name, forget it, and take it again from the list's current
    // position.
    require_last_choice(
        bank_list_, this, [this] { return picked_bank_; }, [this] { picked_bank_.clear(); },
        [this, pick] { pick(bank_list_->position()); });
    bank_ = widgets::text_box(panel, "mbank1", 20);
    shoab_ = widgets::text_box(panel, "mshoab", 20);
    number_hasab_ = widgets::text_box(panel, "mnumber_hasab", 20);
    sorat_ = widgets::text_box(panel, "msorat", 10);
    desc_ = widgets::text_box(panel, "mdesc", 20);
    city_ = widgets::check_box(panel, "mcity", QStringLiteral("شهرستان"));
    auto* to = new QPushButton(QStringLiteral("تا"), panel);
    to->setObjectName(QStringLiteral("SSCommand5"));
    auto* build = new QPushButton(QStringLiteral("تجميع اطلاعات"), panel);
    build->setObjectName(QStringLiteral("SSCommand3"));
    auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), panel); };
    // Three bands parted by thin lines: the numbers, amount and due date; the state, its date and
    // the cash box; the cheque's bank data.
    auto band_line = [&](int row) {
        auto* line = new QFrame(panel);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        g->addWidget(line, row, 0, 1, 9);
    };
    g->addWidget(label("شماره چک از"), 0, 0);
    g->addWidget(first_, 0, 1);
    g->addWidget(to, 0, 2);
    g->addWidget(last_, 0, 3);
    g->addWidget(build, 0, 4);
    g->addWidget(label("مبلغ"), 0, 5);
    g->addWidget(money_, 0, 6);
    g->addWidget(label("سررسيد"), 0, 7);
    g->addWidget(due_, 0, 8);
    band_line(1);
    g->addWidget(label("وضعيت چک"), 2, 0);
    g->addWidget(situation_, 2, 1);
    g->addWidget(label("واگذاري"), 2, 2);
    g->addWidget(date_, 2, 3);
    g->addWidget(label("نام حساب"), 2, 5);
    g->addWidget(bank_list_, 2, 6, 1, 3);
    band_line(3);
    g->addWidget(label("بانک"), 4, 0);
    g->addWidget(bank_, 4, 1);
    g->addWidget(label("شعبه"), 4, 2);
    g->addWidget(shoab_, 4, 3);
    g->addWidget(label("ش حساب"), 4, 5);
    g->addWidget(number_hasab_, 4, 6);
    g->addWidget(label("صورتحساب"), 4, 7);
    g->addWidget(sorat_, 4, 8);
    g->addWidget(label("توضيحات"), 5, 0);
    g->addWidget(desc_, 5, 1, 1, 3);
    g->addWidget(city_, 5, 5);
    // Tab goes through the fields in this order, each button after the box it follows.
    const std::vector<QWidget*> order = {first_,     to,    last_,  build,         money_, due_,  situation_, date_,
                                         bank_list_, bank_, shoab_, number_hasab_, sorat_, desc_, city_};
    // Qt links two widgets per call, so the pairs must be chained from front to back: first_ to
    // the button, the button to last_, and so on.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    v->addWidget(panel);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    // The order must match the values build_cheque_series puts in a row, since build_run adds them
    // by position. The names must match the target grid's columns, since hand_over copies by name.
    // A new column therefore needs a change in all three places.
    grid_->set_columns({widgets::make_column("CHECK_NUMBER", "شماره", 110).with_max_length(20),
                        documents::document_column("RASEAD_DATE", "سررسيد", QStringLiteral("####/##/##"), 90),
                        documents::document_column("MONEY", "مبلغ", QStringLiteral("###,###"), 110).with_max_length(12),
                        widgets::make_column("situation", "وضعيت چك", 110),
                        documents::document_column("date", "تاريخ", QStringLiteral("####/##/##"), 90),
                        widgets::make_column("hasab", "نام حساب", 180), widgets::make_column("bank", "بانك", 90),
                        widgets::make_column("shoab", "شعبه", 90),
                        widgets::make_column("number_hasab", "شماره حساب", 100),
                        widgets::make_column("city", "شهرستان", 60), widgets::make_column("sorat", "صورتحساب", 90),
                        widgets::make_column("desc", "توضيحات", 120)});
    grid_->set_column_groups(cheque_column_groups());
    // State and account come from the form alone; to change them for the run, the user sets the
    // form and builds again.
    grid_->set_column_locked(QStringLiteral("situation"), true);
    grid_->set_column_locked(QStringLiteral("hasab"), true);
    // The cells hold the "-1" and "0" that build_cheque_series writes for out of city or not.
    widgets::show_as_check_box(grid_, QStringLiteral("city"));
    grid_->set_allow_delete(true);
    grid_->set_enter_as_tab(true);
    v->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("تاييد"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* close = new QPushButton(QStringLiteral("خروج"), this);
    close->setObjectName(QStringLiteral("Command2"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    v->addLayout(buttons);
    // Saves retyping a long number: the copy can stand as a run of one cheque, or have just its
    // last digits changed.
    connect(to, &QPushButton::clicked, this, [this] { last_->setText(first_->text()); });
    connect(build, &QPushButton::clicked, this, [this] { build_run(); });
    connect(ok, &QPushButton::clicked, this, [this] { hand_over(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 520);
}

// Takes a snapshot of the form and replaces the grid's rows with the run built from it, so
// corrections typed into earlier rows are lost on a new build.
void cheque_series_dialog::build_run() {
    cheque_series_input in;
    in.first = first_->text();
    in.last = last_->text();
    in.due_date = due_->date_text();
    in.amount = money_->text();
    in.state = situation_->text();
    in.state_date = date_->date_text();
    in.account = bank_list_->currentText();
    in.bank = bank_->text();
    in.shoab = shoab_->text();
    in.number_hasab = number_hasab_->text();
    in.out_of_city = city_->isChecked();
    in.sorat = sorat_->text();
    in.desc = desc_->text();
    guarded(this, QStringLiteral("SSCommand3"), [&] {
        // Built before the grid is cleared: a refusal thrown here skips the clearing and keeps the
        // earlier rows. A last number below the first is no refusal; it gives no rows and leaves
        // the grid empty.
        const std::vector<QStringList> rows = build_cheque_series(in);
        grid_->clear_rows();
        for (const QStringList& r : rows) grid_->add_row(r);
    });
}

// Appends the inner grid's rows to the target and closes the dialog as accepted. Answering no
// returns before anything is copied and leaves the dialog open with its rows.
void cheque_series_dialog::hand_over() {
    // The builder has trimmed these texts already; this covers blanks typed into the grid
    // afterwards.
    static const QStringList handed_trimmed = {QStringLiteral("CHECK_NUMBER"), QStringLiteral("bank"),
                                               QStringLiteral("shoab"),        QStringLiteral("number_hasab"),
                                               QStringLiteral("sorat"),        QStringLiteral("desc")};
    if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    const QStringList columns = grid_->column_names();
    const QStringList target_columns = target_->column_names();
    // The empty row a new document's grid opens with is the grid's line for a new cheque, not a
    // cheque: the first row handed over takes it. A row with anything typed in it stays as it is.
    auto wholly_blank = [&](int row) {
        // Looks at the target's own columns, not just the ones this dialog fills, so a row with
        // text only in some further column still counts as used.
        for (const QString& c : target_columns)
            if (!target_->text(row, c).trimmed().isEmpty()) return false;
        return true;
    };
    for (int r = 0; r < grid_->row_count(); ++r) {
        // Read afresh for each row, before any is added, so it is the index a new row will get.
        // With three target rows and the last one blank, the first cheque goes to index 2; that
        // row now has a number, so the next cheque is added at index 3. An empty target has no
        // last row to test and gets a new one at index 0.
        int at = target_->row_count();
        if (at > 0 && wholly_blank(at - 1))
            --at;
        else
            target_->add_row({});
        // The cells go over as they stand; only the texts lose their blanks, so an untouched
        // date stays the empty date the save names as missing.
        for (const QString& c : columns) {
            // Copied by name, so the two grids may order their columns differently and target
            // columns unknown to this dialog are left as they are.
            const QString cell = grid_->text(r, c);
            target_->set_text(at, c, handed_trimmed.contains(c) ? cell.trimmed() : cell);
        }
    }
    active_prompts().notice(this, QStringLiteral(" اطلاعات چک منتقل شد "));
    accept();
}

}  // namespace treasury
