/*
 * Shows one configured list in an editable grid and writes it back as a whole, either as a window
 * of its own or inside a dialog. Opening reads the entries through list_editor_store and keeps a
 * fingerprint of them. Saving checks the rights, takes the grid rows and hands both rows and
 * fingerprint to the store, which reports a refusal, a change by another user or success. Both
 * save and close end in the finished signal, and the host decides what closes. The right an opener
 * demanded travels as a widget property, so it has to be set before the first save.
 */
#include "masterdata/lists/list_editor_screen.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "library/rights_guard.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "library/notices.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/lists/list_editor_store.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/button_pictures.h"

namespace masterdata::lists {

namespace {

// Grid name of the code column in every two-column list; the text column takes its name from the
// configuration instead.
const QString code_col = QStringLiteral("number");

}  // namespace

// The configuration is copied, but the session is held by reference and must outlive the editor.
list_editor_screen::list_editor_screen(const list_editor_config& cfg, session_state& s, QWidget* parent)
    : QWidget(parent), cfg_(cfg), s_(s) {
    setObjectName(cfg_.form);
    setWindowTitle(cfg_.caption);
    setAttribute(Qt::WA_DeleteOnClose);

    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    // An own-code list starts without a code limit, because its width is known only once load()
    // has read the stock settings.
    grid_->set_columns(grid_columns(cfg_.second == code_column::own ? 0 : cfg_.code_limit));
    grid_->set_enter_as_tab(cfg_.enter_as_tab);
    // The generic editor drops Enter in its grid, in a cell being typed into too; the item lists move
    // to the next cell instead, which the grid does itself.
    grid_->set_drops_enter(!cfg_.enter_as_tab);
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);  // rows go without a confirmation of their own
    connect(grid_, &widgets::data_grid::after_column_update, this, &list_editor_screen::clip_cell);

    command1_ = new QPushButton(this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command2_ = new QPushButton(this);
    command2_->setObjectName(QStringLiteral("Command2"));
    // Save and close show the first and second pictures of the dialogs' list, without captions.
    widgets::show_list_picture(command1_, {"ok", 1});
    widgets::show_list_picture(command2_, {"ok", 2});
    // A refused or failed save returns false, so the editor stays open with the user's rows still
    // in the grid.
    connect(command1_, &QPushButton::clicked, this, [this] {
        if (save()) emit finished();
    });
    connect(command2_, &QPushButton::clicked, this, [this] { emit finished(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1_);
    buttons->addWidget(command2_);
    // Without a caption there is no such button, and calc_amount_ stays null.
    if (!cfg_.defaults_caption.isEmpty()) {
        calc_amount_ = new QPushButton(cfg_.defaults_caption, this);
        calc_amount_->setObjectName(QStringLiteral("calc_amount"));
        connect(calc_amount_, &QPushButton::clicked, this,
                [this] { guarded(this, QStringLiteral("calc_amount"), [this] { fill_defaults(); }); });
        buttons->addWidget(calc_amount_);
    }
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    if (!cfg_.note.isEmpty()) {
        text1_ = new QLabel(cfg_.note, this);
        text1_->setObjectName(QStringLiteral("Text1"));
        text1_->setWordWrap(true);
        layout->addWidget(text1_);
    }
    layout->addLayout(buttons);
    resize(cfg_.second == code_column::none ? 320 : 460, 420);

    // Inside list_editor_dialog the dialog itself answers finished with accept, so the editor must
    // not close too. Standing alone it closes itself, and WA_DeleteOnClose then deletes it.
    connect(this, &list_editor_screen::finished, this, [this] {
        if (!qobject_cast<QDialog*>(parentWidget())) close();
    });
    // Comes last because load() fills grid_ and enables or disables command1_, which must exist by
    // then.
    load();
}

QString changed_meanwhile_question() {
    return QStringLiteral(
        "اين ليست پس از باز شدن اين فرم توسط کاربر ديگري تغيير کرده است\r\rبا ذخيره، تغييرات او از بين ميرود\r\rآيا "
        "شما مطمئن هستيد ..... ادامه");
}

// Reads the list into the grid. The result of the guarded block goes to loaded_, which decides
// both whether the save button is enabled and whether save() does anything.
void list_editor_screen::load() {
    loaded_ = guarded(this, QStringLiteral("load"), [this] {
        list_editor_store store(*s_.conn, s_.company);
        if (cfg_.second == code_column::own) {
            code_width_ = store.stock_setting(cfg_).width;
            // The columns are built again with the real width before any row is shown. A width of
            // 0 keeps the constructor's columns, with neither limit nor pattern.
            if (code_width_ > 0) {
                grid_->set_columns(grid_columns(code_width_));
                grid_->set_column_format(code_col, QString());
                // isDigit() accepts every Unicode decimal digit, so Persian digits can be typed as
                // well as 0 to 9.
                grid_->set_key_filter(code_col, [](QChar ch) { return ch.isDigit(); });
            }
        }
        show_rows(rows_for_grid(cfg_, store.load(cfg_)));
        // Kept for the next save, which compares it with the stored list to notice that someone
        // else has saved in between.
        seen_ = store.fingerprint(cfg_);
    });
    command1_->setEnabled(loaded_);
}

// The order of the columns returned here must match the order in which show_rows() fills the
// cells, since rows are added by position. For an own code of width 4 the code column takes four
// characters and the pattern "####".
std::vector<widgets::grid_column> list_editor_screen::grid_columns(int code_limit) const {
    // Neither column takes more characters than its limit as it is typed.
    const widgets::grid_column text =
        widgets::make_column(cfg_.text_name, cfg_.text_caption, 220).with_max_length(cfg_.text_limit);
    if (cfg_.second == code_column::none) return {text};
    // The item lists' own code is typed into W digit places (no pattern without a width).
    const widgets::grid_column code =
        widgets::make_column(code_col, cfg_.code_caption, cfg_.second == code_column::own ? 90 : 160)
            .with_max_length(std::max(0, code_limit))
            .with_entry_mask(cfg_.second == code_column::own ? code_pattern(code_limit) : QString());
    // The item lists show the code first, the others the text first.
    if (cfg_.second == code_column::own) return {code, text};
    return {text, code};
}

// Replaces everything in the grid, unsaved edits included. Redrawing is off while the rows go in
// and must be switched on again at the end.
void list_editor_screen::show_rows(const std::vector<list_row>& rows) {
    grid_->set_redraw(false);
    grid_->clear_rows();
    for (const list_row& r : rows) {
        if (cfg_.second == code_column::none)
            grid_->add_row({r.text});
        else if (cfg_.second == code_column::own)
            grid_->add_row({r.code, r.text});
        else
            grid_->add_row({r.text, r.code});
    }
    // The last row is an empty one for typing a new entry. It does no harm in a save, where rows
    // with empty text are skipped, and fill_defaults() relies on it being last.
    grid_->add_row(cfg_.second == code_column::none ? QStringList{QString()} : QStringList{QString(), QString()});
    grid_->set_redraw(true);
    if (grid_->row_count() > 0) grid_->set_current(0, grid_->column_name(0));
}

// Enforces the column's limit once more when a cell is updated. With a code width of 4, a value of
// five characters is cut to four; a limit of 0 leaves it whole. A value that already fits is not
// written back.
void list_editor_screen::clip_cell(int row, const QString& column) {
    const int limit =
        column == cfg_.text_name ? cfg_.text_limit : (cfg_.second == code_column::own ? code_width_ : cfg_.code_limit);
    const QString now = grid_->text(row, column);
    const QString cut = clip(now, limit);
    if (cut != now) grid_->set_text(row, column, cut);
}

// Returns one element per grid row, blank ones included, so that element i belongs to grid row i.
// save() and fill_defaults() write codes back by that index and would hit the wrong rows if blanks
// were dropped here.
std::vector<list_row> list_editor_screen::grid_rows() const {
    std::vector<list_row> out;
    for (int r = 0; r < grid_->row_count(); ++r)
        out.push_back(
            {grid_->text(r, cfg_.text_name), cfg_.second == code_column::none ? QString() : grid_->text(r, code_col)});
    return out;
}

// One held right is enough: with rights A and B, a user holding only B passes on the second turn
// of the loop. A user holding neither is refused in the name of the first, A.
void require_list_right(const session_state& s, const QStringList& rights) {
    if (rights.isEmpty()) return;
    const rights_guard held = rights_guard::of(s);
    for (const QString& r : rights)
        if (held.holds(r)) return;
    held.require(rights.first(), QStringLiteral("دسترسي نداريد"));
}

namespace {

// Property name shared by set_opening_right() and opening_right_of(); both must use the same one.
constexpr const char* opening_right_tag = "zavlin_opening_right";

// The right the editor, or the dialog holding it, was opened under; empty when none was set.
QString opening_right_of(const QWidget* w) {
    // Climbs from the widget through its parents and takes the nearest right set. That is how an
    // editor inside a dialog finds the right that open_list_editor() put on the dialog.
    for (; w; w = w->parentWidget())
        if (const QVariant v = w->property(opening_right_tag); v.isValid()) return v.toString();
    return {};
}

}  // namespace

// A blank right sets no property, so the save falls back to the list's own rights.
void set_opening_right(QWidget* editor, const QString& right) {
    if (editor && !right.trimmed().isEmpty()) editor->setProperty(opening_right_tag, right.trimmed());
}

// An empty function means no extra test. The test runs before the rights are checked and before
// the rows are read.
void list_editor_screen::set_save_check(std::function<bool()> holds, const QString& refusal) {
    save_check_ = std::move(holds);
    save_refusal_ = refusal;
}

// Each return inside the guarded block leaves only that block, so the outcome is carried out in
// saved, which stays false on a refusal, a failed test or an exception.
bool list_editor_screen::save() {
    if (!loaded_) return false;
    bool saved = false;
    guarded(this, QStringLiteral("Command1"), [&] {
        if (save_check_ && !save_check_()) {
            active_prompts().notice(this, save_refusal_);
            return;
        }
        // The right the editor was opened under, else the list's own, is checked here.
        const QString opened_under = opening_right_of(this);
        // The opener's right replaces the list's own rights; it is not added to them.
        require_list_right(s_, opened_under.isEmpty() ? cfg_.rights : QStringList{opened_under});
        std::vector<list_row> rows = grid_rows();
        // The codes as the save took them (its check trims them) stand in the grid, also when the
        // write then fails.
        const auto show_codes = [&] {
            if (cfg_.trim_codes)
                for (int i = 0; i < int(rows.size()); ++i) grid_->set_text(i, code_col, rows[size_t(i)].code);
        };
        list_editor_store store(*s_.conn, s_.company);
        list_editor_store::result r;
        try {
            // The first attempt passes the fingerprint and writes nothing if the stored list has
            // changed. After a yes the second attempt passes none, so the comparison is skipped
            // and the other user's list is replaced. After a no, changed_meanwhile stays set and
            // saved() is false.
            r = store.submit(cfg_, rows, seen_);
            if (r.changed_meanwhile && active_prompts().yes_no(this, changed_meanwhile_question()))
                r = store.submit(cfg_, rows);
        } catch (...) {
            show_codes();
            throw;
        }
        show_codes();
        if (!r.refusal.isEmpty()) active_prompts().message(this, r.refusal);
        saved = r.saved();
        // The save itself changed the stored list. Without a new fingerprint, the next save from
        // this editor would take its own earlier one for another user's.
        if (saved) seen_ = store.fingerprint(cfg_);
    });
    if (saved && cfg_.notice_after_save) show_message(QStringLiteral("ذخيره شد"));
    return saved;
}

// Changes only the grid; the stored list follows at the next save. Own-code lists get their codes
// padded after a question: at width 4, "12" becomes "0012" and an empty code "0000". Other lists
// have their rows replaced by the defaults without a question.
void list_editor_screen::fill_defaults() {
    if (cfg_.second == code_column::own) {
        if (!active_prompts().yes_no(this, QStringLiteral("آيا شما مطمئن هستيد ..... ادامه"))) return;
        std::vector<list_row> rows = grid_rows();
        zero_fill(rows, code_width_);
        // Every row takes its code, an empty one too; the blank line kept for typing stays blank.
        const int typing = grid_->row_count() - 1;
        // The last row is passed over only while both its cells are empty. Once it has a text, it
        // gets a code like the rest.
        for (int r = 0; r < int(rows.size()); ++r)
            if (r != typing || !rows[r].text.isEmpty() || !grid_->text(r, code_col).isEmpty())
                grid_->set_text(r, code_col, rows[r].code);
    } else {
        show_rows(default_rows(cfg_));
    }
    if (grid_->row_count() > 0) grid_->set_current(0, grid_->column_name(0));
}

list_editor_dialog::list_editor_dialog(const list_editor_config& cfg, session_state& s, QWidget* parent)
    : QDialog(parent) {
    setObjectName(cfg.form);
    setWindowTitle(cfg.caption);
    editor_ = new list_editor_screen(cfg, s, this);
    editor_->setObjectName(cfg.form + QStringLiteral("_editor"));
    // The dialog owns the editor as its child and hands it out through editor(), so the editor
    // must live as long as the dialog and not delete itself on closing.
    editor_->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    resize(editor_->size());
    // Saving and closing both end in accept, so the dialog's result does not tell whether anything
    // was saved.
    connect(editor_, &list_editor_screen::finished, this, &QDialog::accept);
    // At the top, or centred down by the member's divisor.
    place_centred(this, cfg.dialog_top_divisor);
}

// Tests no right, unlike open_list_editor(); the rights are then checked when the editor saves. A
// dialog made here is not set to delete itself on close.
QWidget* make_list_editor(const QString& form, session_state& s, QWidget* parent) {
    const list_editor_config* cfg = find_list_editor(form);
    if (!cfg) return nullptr;
    if (cfg->dialog) return new list_editor_dialog(*cfg, s, parent);
    return new list_editor_screen(*cfg, s, parent);
}

void open_list_editor(const QString& form, const QString& right) {
    const list_editor_config* cfg = find_list_editor(form);
    if (!cfg) return;
    session_state& s = current_session();
    // The opener's right, else one of the list's own: a user who may not save the list is told so
    // before he edits it.
    const QStringList needed = right.isEmpty() ? cfg->rights : QStringList{right};
    // A given right is the only one that counts here. Without one, any single right of the list
    // will do, and a list without rights opens for everybody.
    if (!needed.isEmpty() && std::none_of(needed.begin(), needed.end(), [&s](const QString& r) { return s.has_right(r); })) {
        active_prompts().message(dialog_parent(), QStringLiteral("دسترسي نداريد"));
        return;
    }
    if (cfg->dialog) {
        auto* d = new list_editor_dialog(*cfg, s, dialog_parent());
        d->setAttribute(Qt::WA_DeleteOnClose);
        set_opening_right(d, right);
        show_form(d);
        return;
    }
    open_screen(cfg->form, [&] {
        auto* editor = new list_editor_screen(*cfg, s);
        set_opening_right(editor, right);
        return editor;
    });
}

}  // namespace masterdata::lists
