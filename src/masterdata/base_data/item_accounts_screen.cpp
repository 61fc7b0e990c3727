/*
 * Runs the screen on which the items of a company get their ledger and detail accounts, for sales
 * or for purchases. The constructor builds and connects the controls, then fills the class, group,
 * mix and account lists. After that `calc` reads the items that meet the filters into the grid,
 * the user edits cells or has `copy_to_all` fill them, and `save` checks and stores what the grid
 * holds. Unsaved pairs live in the grid alone, and each load or save works through a newly made
 * `item_accounts_store`.
 */
#include "masterdata/base_data/item_accounts_screen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/account_queries.h"
#include "library/lookup_binding.h"
#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"

namespace masterdata::base_data {

// `s` is held by reference and must outlive the screen; the context is taken from it once, here.
// The side changes captions, object names, the layout file and the right asked for, but the grid
// columns are `moein1` and `taf1` on both sides, so the grid code in the other methods need not
// tell them apart.
item_accounts_screen::item_accounts_screen(session_state& s, item_account_side side, QWidget* parent)
    : QWidget(parent), s_(s), side_(side), ctx_(master_context::from(s)) {
    const bool sale = side == item_account_side::sale;
    setObjectName(sale ? QStringLiteral("sale_part_factor") : QStringLiteral("kharid_part_factor"));
    setWindowTitle(sale ? QStringLiteral("عامل گذاري كالاها & فروش ") : QStringLiteral("عامل گذاري كالاها & خريد "));
    // The widget deletes itself when closed, so it has to be created with `new`, and a pointer to
    // it is no longer valid after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // The class and group take typed text, which must be one of their lists.
    tabag_ = new QComboBox(this);
    tabag_->setObjectName(QStringLiteral("mtabag"));
    group_ = new QComboBox(this);
    group_->setObjectName(QStringLiteral("mgroup"));
    for (QComboBox* b : {tabag_, group_}) {
        b->setEditable(true);
        require_in_list(b, this);
    }
    // The item mixes by number and name; only the mix last picked from the list may stand in the box.
    mix_ = widgets::lookup_box(this, "part_mix_list", 220);
    // These names must match the columns of the row set given to `set_rows` further down. The box
    // shows the name, while its value is the serial.
    mix_->set_columns({widgets::make_column(QStringLiteral("serial"), QStringLiteral("كد"), 60),
                       widgets::make_column(QStringLiteral("name"), QStringLiteral("نام مجموع كالا"), 200)});
    mix_->set_display_column(QStringLiteral("name"));
    mix_->set_value_column(QStringLiteral("serial"));
    // Serial and name are set together here and dropped together below: the name is what the text
    // in the box is held against, the serial is what `calc` filters by.
    connect(mix_, &widgets::lookup_combo::chosen, this, [this](int) {
        chosen_mix_ = mix_->value().toLongLong();
        chosen_mix_name_ = mix_->currentText().trimmed();
    });
    require_last_choice(
        mix_, this, [this] { return chosen_mix_name_; },
        [this] {
            chosen_mix_.reset();
            chosen_mix_name_.clear();
        },
        {});
    // `calc` passes this text on as it stands, untrimmed, so the percent sign is itself part of
    // the first filter.
    pattern_ = new QLineEdit(QStringLiteral("%"), this);
    pattern_->setObjectName(QStringLiteral("mnum_part"));
    auto* calc_button = new QPushButton(QStringLiteral("محاسبه"), this);
    calc_button->setObjectName(QStringLiteral("m_calc"));
    auto* copy = new QPushButton(QStringLiteral("كپي حسابهاي معين و تفصيلي ركورد جاري بر روي كليه اطلاعات"), this);
    copy->setObjectName(QStringLiteral("SSDBCommand1"));
    update_ = new QPushButton(QStringLiteral("ذخيره"), this);
    update_->setObjectName(QStringLiteral("m_update"));
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    const QString group_caption = sale ? QStringLiteral("حساب فروش") : QStringLiteral("حساب خريد");
    // `calc` adds its rows by position, so this order (ledger, detail, name, code) must change
    // together with the `add_row` call there. Reading back in `grid_rows` goes by column name.
    grid_->set_columns({widgets::make_column(QStringLiteral("moein1"), QStringLiteral("معين"), 100),
                        widgets::make_column(QStringLiteral("taf1"), QStringLiteral("تفصيلي"), 100),
                        widgets::make_column(QStringLiteral("part_name"), QStringLiteral("نام كالا"), 220),
                        widgets::make_column(QStringLiteral("part"), QStringLiteral("كد كالا"), 100)});
    // The side's account stands over its ledger and detail columns.
    grid_->set_column_groups({{group_caption, QStringLiteral("moein1"), QStringLiteral("taf1")}});
    // `save` takes the item code from the grid, so the user must not be able to change which item
    // a row stands for.
    grid_->set_column_locked(QStringLiteral("part_name"), true);
    grid_->set_column_locked(QStringLiteral("part"), true);
    grid_->set_enter_as_tab(true);
    // The grid takes the user's saved layout of its side, or saves its own.
    use_saved_grid_layout(s_.layout_report_folder, grid_,
                          sale ? QStringLiteral("sale_part_factor.grd") : QStringLiteral("kharid_part_factor.grd"));
    // The account cells drop down the company's ledger and detail accounts.
    moein_list_ = new widgets::grid_drop_down(this);
    moein_list_->setObjectName(QStringLiteral("moein_DropDown1"));
    taf_list_ = new widgets::grid_drop_down(this);
    taf_list_->setObjectName(QStringLiteral("taf_DropDown1"));
    // Typing stands on the first account, in the list's order, whose code begins with the text.
    for (widgets::grid_drop_down* list : {moein_list_, taf_list_})
        list->set_search_mode(widgets::lookup_combo::search_mode::first_beginning);
    // Changes only the text shown, not the value. Any number other than 0 reads as yes; 0, an
    // empty cell or text that is not a number reads as no, because `toInt` then gives 0.
    moein_list_->list().set_look_hook([](int, const QString& column, widgets::cell_look& look) {
        if (column == QLatin1String("taf_ok"))
            look.text = look.text.trimmed().toInt() != 0 ? QStringLiteral("بله") : QStringLiteral("خير");
    });
    moein_list_->set_validate([this](const QString& typed) {
        // An emptied ledger cell empties its detail cell.
        if (typed.trimmed().isEmpty() && grid_->current_row() >= 0)
            grid_->set_text(grid_->current_row(), QStringLiteral("taf1"), QString());
        // Must come before `accept_as`: on success it places the list on the row of the typed
        // code, and the next statement reads `number` from that row.
        if (!accept_account(moein_list_, typed)) return false;
        // An accepted ledger code is taken as the account's code, trimmed; the detail cell keeps
        // what was typed.
        if (!typed.trimmed().isEmpty()) moein_list_->accept_as(moein_list_->value(QStringLiteral("number")).toString().trimmed());
        return true;
    });
    taf_list_->set_validate([this](const QString& typed) { return accept_account(taf_list_, typed); });
    // The names of the current row's accounts.
    col_name_ = new QLabel(this);
    col_name_->setObjectName(QStringLiteral("col_name"));
    moein_name_ = new QLabel(this);
    moein_name_->setObjectName(QStringLiteral("moein_name"));
    taf_name_ = new QLabel(this);
    taf_name_->setObjectName(QStringLiteral("taf_name"));
    auto* filters = new QFormLayout;
    filters->addRow(QStringLiteral("طبقه كالا"), tabag_);
    filters->addRow(QStringLiteral("گروه كالا"), group_);
    filters->addRow(QStringLiteral("كد كالا"), pattern_);
    filters->addRow(QStringLiteral("مجموع كالا"), mix_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {calc_button, copy, update_}) buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(grid_, 1);
    auto* names = new QVBoxLayout;
    for (QLabel* l : {col_name_, moein_name_, taf_name_}) names->addWidget(l);
    layout->addLayout(names);
    layout->addLayout(buttons);
    resize(720, 520);
    connect(calc_button, &QPushButton::clicked, this, [this] { calc(); });
    // Both signals are needed: the first covers a move to another row, the second an edit that
    // changes the codes while the row stays the same.
    connect(grid_, &widgets::data_grid::row_column_changed, this, [this] { show_names(); });
    connect(grid_, &widgets::data_grid::after_column_update, this, [this] { show_names(); });
    connect(copy, &QPushButton::clicked, this, [this] { copy_to_all(); });
    connect(update_, &QPushButton::clicked, this, [this] { save(); });
    // The right governs the save button alone; loading and copying within the grid work without
    // it.
    update_->setEnabled(
        s.has_right(sale ? QStringLiteral("MENU_SALE_UPDATEABLE") : QStringLiteral("MENU_KHARID_UPDATEABLE")));
    // The controls and connections are complete before the first query runs. An exception skips
    // the rest of this block, so lists that come later stay unfilled.
    guarded(this, QStringLiteral("load"), [&] {
        for (const coded_list_entry& e : file_list_group(ctx_.c(), coded_list_kind::item_classes, ctx_.company))
            tabag_->addItem(e.explain);
        for (const coded_list_entry& e : file_list_group(ctx_.c(), coded_list_kind::item_groups, ctx_.company))
            group_->addItem(e.explain);
        // Both start empty: no class or group is chosen until one is typed or picked.
        for (QComboBox* box : {tabag_, group_}) {
            // Adding the first item to an empty combo box makes it the current one, so the
            // selection has to be cleared after the lists are filled, not before.
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
        std::vector<QVector<QVariant>> mixes;
        for (const auto& [serial, name] : item_accounts_store(ctx_, side_).mixes()) mixes.push_back({serial, name});
        mix_->set_rows(db::row_set({QStringLiteral("serial"), QStringLiteral("name")}, std::move(mixes)));
        // An empty box means no restriction by mix, which is how `calc` reads it.
        mix_->setEditText(QString());
        // Stays 0 if the load stops before this point; `show_names` allows for that.
        general_width_ = general_code_width(ctx_.c(), ctx_.company);
        // The shared account lists as they stand: this screen compares no stamps.
        show_lookup(moein_list_, lists_, s_, QStringLiteral("list_hasab_moein"));
        show_lookup(taf_list_, lists_, s_, QStringLiteral("list_hasab_taf"));
        // Attached by column name, after both lists have been given their rows.
        grid_->attach_drop_down(QStringLiteral("moein1"), moein_list_);
        grid_->attach_drop_down(QStringLiteral("taf1"), taf_list_);
    });
}

// Shared by both account columns. `account_cell_refusal` decides against the rows of the list; a
// refusal shows its message and returns false. An accepted code moves the list to its row, which
// the ledger check relies on, while accepted blank text leaves the position alone.
bool item_accounts_screen::accept_account(widgets::grid_drop_down* list, const QString& typed) {
    if (const auto refused = account_cell_refusal(list->rows(), typed)) {
        // After a refusal the list goes back to its first row, or to -1 when it has none.
        list->set_position(list->rows().empty() ? -1 : 0);
        prompts().message(this, *refused);
        return false;
    }
    if (!typed.trimmed().isEmpty()) list->find_equal(QStringLiteral("number"), typed);
    return true;
}

// With no current row both codes are empty. Codes are trimmed before their names are asked for, so
// blanks in a cell do not matter.
void item_accounts_screen::show_names() {
    const int row = grid_->current_row();
    const QString moein = row >= 0 ? grid_->text(row, QStringLiteral("moein1")).trimmed() : QString();
    const QString taf = row >= 0 ? grid_->text(row, QStringLiteral("taf1")).trimmed() : QString();
    guarded(this, QStringLiteral("SSDBGrid1"), [&] {
        // The general account has no column of its own: its code is the beginning of the ledger
        // code. With a width of 2, ledger code 1105 gives general code 11. While the width is 0
        // the label stays empty.
        col_name_->setText(general_width_ > 0
                               ? account_name(ctx_.c(), ctx_.company, general_level, moein.left(general_width_))
                               : QString());
        moein_name_->setText(account_name(ctx_.c(), ctx_.company, ledger_level, moein));
        taf_name_->setText(account_name(ctx_.c(), ctx_.company, detail_level, taf));
    });
}

// The busy state is set and ended outside the guarded block, so an error dealt with in there does
// not leave the screen busy.
void item_accounts_screen::calc() {
    begin_busy();
    guarded(this, QStringLiteral("m_calc"), [&] {
        item_account_filter f;
        f.tabag = tabag_->currentText();
        f.band = group_->currentText();
        f.pattern = pattern_->text();
        // The text decides, not the remembered pick: once the box is emptied the filter has no
        // mix, even if `chosen_mix_` still holds the last serial.
        if (!mix_->currentText().trimmed().isEmpty()) f.mix = chosen_mix_;
        // Comes before the load, so pairs not yet saved are gone from here on, and a failed load
        // leaves the grid empty.
        grid_->clear_rows();
        for (const item_account_row& r : item_accounts_store(ctx_, side_).load(f))
            grid_->add_row({r.moein, r.taf, r.part_name, r.part});
        // The grid stands on its first row, which the copy to every row takes.
        if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("moein1"));
    });
    end_busy();
}

// Changes the grid only; nothing is stored until `save` runs. Empty cells are copied too: if the
// current row has a ledger code and no detail code, the detail cell is emptied in all rows.
void item_accounts_screen::copy_to_all() {
    if (!prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد اطلاعات قبلي پاك ميگردد ..... ادامه "))) return;
    // With no row there is nothing to take or write over.
    const int row = grid_->current_row();
    if (row < 0) return;
    const QString moein = grid_->text(row, QStringLiteral("moein1"));
    const QString taf = grid_->text(row, QStringLiteral("taf1"));
    // Stops repainting for each cell while the rows are filled. It must be switched on again
    // below, so the loop should not gain an early return.
    grid_->set_redraw(false);
    for (int r = 0; r < grid_->row_count(); ++r) {
        grid_->set_text(r, QStringLiteral("moein1"), moein);
        grid_->set_text(r, QStringLiteral("taf1"), taf);
    }
    grid_->set_redraw(true);
    grid_->set_current(0, QStringLiteral("moein1"));
}

// Takes all rows, edited or not, from the first to the last, so an index into the result is also
// the grid row.
std::vector<item_account_row> item_accounts_screen::grid_rows() const {
    std::vector<item_account_row> out;
    for (int r = 0; r < grid_->row_count(); ++r)
        out.push_back({grid_->text(r, QStringLiteral("moein1")), grid_->text(r, QStringLiteral("taf1")),
                       grid_->text(r, QStringLiteral("part_name")), grid_->text(r, QStringLiteral("part"))});
    return out;
}

// True only when the rows were stored. After a failed check or an exception the grid keeps its
// contents, so the user can correct them and save again.
bool item_accounts_screen::save() {
    try {
        item_accounts_store store(ctx_, side_);
        const auto rows = grid_rows();
        if (const auto fault = store.check(rows)) {
            // `fault` holds the row index and the message. The row is made current first, so the
            // user sees which one the message is about.
            grid_->set_current(fault->first, QStringLiteral("moein1"));
            prompts().message(this, fault->second);
            return false;
        }
        store.save(rows);
    } catch (...) {
        // Catches everything, including failures while reading the grid or checking, so no
        // exception leaves this method from the work above.
        prompts().error(this, std::current_exception(), QStringLiteral("m_update"));
        return false;
    }
    if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("moein1"));
    prompts().notice(this, QStringLiteral(" ذخيره شد "));
    return true;
}

}  // namespace masterdata::base_data
