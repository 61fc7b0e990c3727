/*
 * Edits the names of the document natures, kept as two lists: one for incoming and one for
 * outgoing documents. Two check boxes, of which one is ticked, choose the list, and each change of
 * choice loads it afresh into a one-column grid. Saving sends the names with the fingerprint taken
 * at loading to stock_in_out_store, and asks before replacing a list that has changed since.
 * Unlike the generic editor, the screen stays open after a save.
 */
#include "masterdata/lists/list_in_out.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "library/notices.h"
#include "library/session_state.h"
#include "masterdata/launcher_rights.h"
#include "masterdata/lists/list_defaults.h"
#include "masterdata/lists/list_editor_rules.h"
#include "masterdata/lists/list_editor_screen.h"
#include "masterdata/lists/stock_in_out_store.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/button_pictures.h"

namespace masterdata::lists {

namespace {
const QString name_col = QStringLiteral("name");
}

list_in_out::list_in_out(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("list_in_out"));
    setWindowTitle(QStringLiteral("تعريف ماهيت اسناد"));
    setAttribute(Qt::WA_DeleteOnClose);

    only_input_ = new QCheckBox(QStringLiteral("اسناد وارده"), this);
    only_input_->setObjectName(QStringLiteral("only_input"));
    only_output_ = new QCheckBox(QStringLiteral("اسناد صادره"), this);
    only_output_->setObjectName(QStringLiteral("only_output"));
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns({widgets::make_column(name_col, QStringLiteral("ماهيت"), 240).with_max_length(20)});
    // Enter does nothing in the grid, in a nature being typed too, as in the generic editor.
    grid_->set_drops_enter(true);
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);
    // Applies the column's limit of 20 again once a cell is updated: 20 characters stay, a 21st is
    // cut off. Only a value that is too long is written back.
    connect(grid_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& column) {
        const QString now = grid_->text(row, column);
        if (now.size() > 20) grid_->set_text(row, column, clip(now, 20));
    });
    undo_ = new QPushButton(QStringLiteral("اطلاعات پيش فرض"), this);
    undo_->setObjectName(QStringLiteral("undo"));
    command1_ = new QPushButton(this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command2_ = new QPushButton(this);
    command2_->setObjectName(QStringLiteral("Command2"));
    // Save and close show the first and second pictures of the dialogs' list, without captions.
    widgets::show_list_picture(command1_, {"ok", 1});
    widgets::show_list_picture(command2_, {"ok", 2});

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(only_input_);
    boxes->addWidget(only_output_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1_);
    buttons->addWidget(command2_);
    buttons->addWidget(undo_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(340, 440);

    // Exactly one box stays ticked: a click on either sets the other to the opposite.
    connect(only_input_, &QCheckBox::clicked, this, [this](bool on) {
        // Clicking the ticked box unticks it and so moves to the other list: with only_input_
        // ticked, the click gives on = false, only_output_ becomes ticked and load() reads list 2.
        // The blocker keeps the other box from sending signals while it is set.
        const QSignalBlocker b(only_output_);
        only_output_->setChecked(!on);
        load();
    });
    connect(only_output_, &QCheckBox::clicked, this, [this](bool on) {
        const QSignalBlocker b(only_input_);
        only_input_->setChecked(!on);
        load();
    });
    connect(undo_, &QPushButton::clicked, this, [this] { fill_defaults(); });
    connect(command1_, &QPushButton::clicked, this, [this] { save(); });
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);

    // setChecked() does not emit clicked, so the handlers above do not run and the first list has
    // to be loaded explicitly.
    only_input_->setChecked(true);
    only_output_->setChecked(false);
    load();
}

// Reads only the first box, which is enough because the second is kept as its opposite. 1 is the
// incoming list, 2 the outgoing one.
int list_in_out::chosen_list() const {
    return only_input_->isChecked() ? 1 : 2;
}

// `list` must be 1 or 2. A real click is used so that the handler sets the other box and loads the
// list; setChecked() would do neither. Asking for the list already shown does nothing and keeps
// the edits in the grid.
void list_in_out::choose(int list) {
    if (chosen_list() != list) (list == 1 ? only_input_ : only_output_)->click();
}

void list_in_out::load() {
    const bool ok = guarded(this, QStringLiteral("load"), [this] {
        stock_in_out_store store(*s_.conn, s_.company);
        show_names(store.load(chosen_list()));
        // Taken for the same list that was just shown, so that save() can tell whether it has
        // changed since.
        seen_ = store.fingerprint(chosen_list());
    });
    // A list that could not be read is never saved back as an empty grid.
    if (!ok) seen_.clear();
    // The button's state also serves as the record that the list was read, which save() tests.
    command1_->setEnabled(ok);
}

// Replaces all rows and ends with an empty one for typing. Because of that row, row 0 exists even
// when there are no names, and the cursor can be set on it.
void list_in_out::show_names(const QStringList& names) {
    grid_->set_redraw(false);
    grid_->clear_rows();
    for (const QString& n : names) grid_->add_row({n});
    grid_->add_row({QString()});
    grid_->set_redraw(true);
    grid_->set_current(0, name_col);
}

// Gives every row as it stands, the empty typing row included.
QStringList list_in_out::grid_names() const {
    QStringList out;
    for (int r = 0; r < grid_->row_count(); ++r) out << grid_->text(r, name_col);
    return out;
}

// Puts the default names of the chosen list into the grid only; the stored list changes when the
// user saves.
void list_in_out::fill_defaults() {
    show_names(default_natures(chosen_list()));
}

bool list_in_out::save() {
    // Covers callers that reach save() without the button: after a failed load there is nothing
    // trustworthy in the grid to write.
    if (!command1_->isEnabled()) return false;
    bool saved = false;
    guarded(this, QStringLiteral("Command1"), [&] {
        // The save needs the right that opens the screen from the purchase base data, held now.
        namespace base = masterdata::base_data;
        // Both rights are needed, and lacking either one ends the save before the store is
        // touched. The return leaves only the guarded block, with saved still false.
        if (!base::holds_leaf_right(*s_.conn, base::launcher_side::kharid, s_.company, s_.user_serial,
                                    QStringLiteral("تعريف ماهيت اسناد انبار")) ||
            !base::holds_stock_base_right(*s_.conn, s_.company, s_.user_name)) {
            active_prompts().message(this, base::leaf_right_refused);
            return;
        }
        stock_in_out_store store(*s_.conn, s_.company);
        // The first attempt carries the fingerprint. If the list has changed and the user agrees,
        // the second goes without it and replaces the stored list; if he declines, the result
        // stays unsaved.
        stock_in_out_store::result r = store.submit(chosen_list(), grid_names(), seen_);
        if (r.changed_meanwhile && active_prompts().yes_no(this, changed_meanwhile_question()))
            r = store.submit(chosen_list(), grid_names());
        if (!r.refusal.isEmpty()) active_prompts().message(this, r.refusal);
        saved = r.saved();
        // The screen remains open, so the fingerprint must follow the list just written, or the
        // next save would ask about this user's own change.
        if (saved) seen_ = store.fingerprint(chosen_list());
    });
    if (saved) {
        grid_->set_current(0, name_col);
        show_message(QStringLiteral("ذخيره شد"));
    }
    return saved;
}

}  // namespace masterdata::lists
