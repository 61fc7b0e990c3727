#pragma once

// What the cash and cheque screens share, written once: the look-up boxes with their hidden name
// and code fields, the row of document buttons (final, review, referral), the automation tab
// (referrals and action log), the voucher opened from a tracking number, and the pictures tab.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "library/lookup_catalogue.h"
#include "platform/core/money.h"
#include "platform/widgets/grid_column.h"
#include "treasury/cash/cash_store.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QTabWidget;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
struct session_state;

namespace documents {
class document_screen;
}

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
class picture_panel;
}  // namespace widgets

namespace treasury {

// Fills an account combo with a blank first entry and one entry per account (its serial and its
// text): the open list shows both in two columns captioned "serial" and `caption`, the box shows
// the text, and each entry's data is the account's serial.
void set_account_entries(QComboBox* box, const QString& caption,
                         const std::vector<std::pair<qint64, QString>>& accounts);

// The hidden boxes beside a cash box or account list that hold the chosen entry's name and serial
// (`no_code`, '' unless given, for none), kept in step with the list.
void add_account_companions(QComboBox* list, const char* name_box, const char* code_box,
                            const QString& no_code = QString());
// The tabs `SSTab1` that fill `screen`.
QTabWidget* screen_tabs(QWidget* screen);
// An amount with separators; nothing for 0.
QString money_text(core::money m);
// Typed amounts: separators are dropped, an empty text is 0; a text that is no whole number of
// rials (or no number) is refused.
core::money money_of(const QString& text);
core::quantity figure_of(const QString& text);
// A typed whole number (a leaf, book, letter or voucher number): separators are dropped, an empty
// text is 0; a text that is no whole number, or carries a sign, is refused with the focus on the
// box named `focus`.
qint64 whole_number_of(const QString& text, const QString& focus);
// A currency amount: two decimals at most, the second only when it is not 0, at least one.
QString currency_text(core::quantity q, bool grouping);
QString figure_text(core::quantity q, int places);

// The amount boxes show bare and left-aligned while edited, grouped and right-aligned after; a
// text that is no number stays as typed (the save refuses it). A document's amount takes 12
// characters while edited and 15 after, a search amount 15 and 19.
// The lengths while typed / after: `money` 12 / 15 (a review's amount, a statement's),
// `long_money` 15 / 19 (an entry screen's amount, the search boxes), `currency` 12 / 15,
// `rate` 9 / 11.
enum class amount_kind { money, long_money, currency, rate };
void reformat_amount_box(QLineEdit* box, amount_kind kind, bool editing);
// The box's text stands left while it has the focus and right otherwise.
void align_left_while_focused(QLineEdit* box);

// The drawee banks a received cheque's bank is chosen from, in their order.
QStringList drawee_bank_names();

// The person's master record (natural persons when `person_kind` is 1, else legal persons),
// opened on `code`; nothing happens for a user whose menu does not offer that master.
void open_person_master(QWidget* owner, session_state& session, const QString& person_kind, const QString& code);

// The voucher with tracking number `paygir`: refused when the company holds none, and opened
// only for a user with the viewing right; 0 opens nothing.
void open_voucher_of(documents::document_screen& screen, session_state& session, qint64 paygir);

// The question asked before a treasury document is deleted.
QString treasury_delete_question();

// A look-up box with its hidden companions: the text last chosen and the code (and, for the
// person, the person's kind) the save reads.
struct coded_box {
    widgets::lookup_combo* box = nullptr;
    QLineEdit* chosen = nullptr;
    QLineEdit* code = nullptr;
    QLineEdit* person_kind = nullptr;
    // The search tab's person filters keep their code when emptied (an empty box filters nothing).
    bool keeps_code_when_emptied = false;
    // The list's columns in this order, as the look-up kind describes them; none else shows. Empty:
    // the kind's own columns; a centre or project list shows its code before its name.
    QStringList columns = {};
    // Their captions, in the same order (none given: the kind's own).
    QStringList captions = {};
};

// The columns of the cash screens' person lists: code, kind, name.
QStringList cash_person_columns();

// The person's row of a document header: the person list with the button `SSCommand1` beside it,
// which opens the person's own record, natural or legal by the kind in `kind`.
QHBoxLayout* person_row_with_record(documents::document_screen& screen, session_state& session, QWidget* parent,
                                    QWidget* list, QLineEdit* kind, QLineEdit* code);

// The contract box `mgharar`: the company's final contracts (subject, party, date, number) to
// pick by number, or a number typed (at most 20 characters); it starts empty.
widgets::lookup_combo* contract_box(documents::document_screen& screen, session_state& session, QWidget* parent);
// The cheque screens' lists as they show them: the persons by serial, kind and name, the centres
// and projects by code and name.
coded_box cheque_person_box(widgets::lookup_combo* box, QLineEdit* chosen, QLineEdit* code, QLineEdit* person_kind);
coded_box cheque_center_box(widgets::lookup_combo* box, QLineEdit* chosen, QLineEdit* code);
coded_box cheque_projeh_box(widgets::lookup_combo* box, QLineEdit* chosen, QLineEdit* code);

// Binds the box to the look-up `kind`: choosing a row fills the companions; a typed text that was
// not chosen is refused on leaving; an emptied box gives its code (and person kind) "0", unless it
// keeps its code. A centre box of a user confined to `confine_center` offers that centre alone.
void bind_coded_box(documents::document_screen& screen, session_state& session, lookup_lists& lists, const coded_box& b,
                    const QString& kind, const QString& confine_center = {});
// Each box shows the name of its code's row; a code the list does not hold shows nothing.
void show_coded_boxes(const std::vector<coded_box>& boxes);

// The final, review and referral buttons beside the record buttons. `final` opens the batch
// finalisation and then, when `shown_serial` is given, shows that document again; `review` opens
// the review screen of the document.
QPushButton* add_document_buttons(documents::document_screen& screen, session_state& session, QBoxLayout* bar, int kind,
                                  const std::function<qint64()>& shown_serial, const QString& final_caption);

// The boxes hidden over a document's number fields (serial, leaf number, deposit slip): a double
// click on the field opens its box (while a new document is entered only for a box that says so),
// and leaving the box finds the document its number names, after asking about unsaved edits; a
// number that names none shows the box's message and leaves the document shown.
class find_boxes : public QObject {
public:
    using finder = std::function<std::optional<qint64>(const QString& typed)>;
    explicit find_boxes(documents::document_screen& screen);
    // The box named `name` over `over`; the caller places it. `while_adding` (may be empty) opens
    // the box while a new document is entered and fills the new document from the one found.
    QLineEdit* add(QWidget* parent, const char* name, QLineEdit* over, finder find, QString missing,
                   std::function<void(qint64 serial)> while_adding = {});

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct entry {
        QLineEdit* box = nullptr;
        QLineEdit* over = nullptr;
        finder find;
        QString missing;
        std::function<void(qint64)> while_adding;
    };
    void open(const entry& e);
    void find(const entry& e);

    documents::document_screen& screen_;
    std::vector<entry> entries_;
};

// The row a cheque grid moves to when a cheque number is sought: none (-1) when the text is empty
// or is the current row's number; else the first row holding it, or the last row when none does.
int seek_cheque_row(const QStringList& numbers, int current, const QString& typed);

// The frame `check_Frame` ("لطفا شماره چک را وارد نماييد") with its box `seek_check` over a cheque
// grid: a click on the header of the grid's cheque-number column shows it and focuses the box;
// leaving the box hides the frame and moves the grid by `seek_cheque_row`.
QWidget* add_cheque_seek(QWidget* parent, widgets::data_grid* grid, const QString& number_column);

// The cheques a received document's settlement grid may name (`check_list`): those passed on
// ("واگذارشده", "برگشتي واگذارشده") for the grids of cheques passed on, the others for the rest;
// the positions of the offered rows of the cheque grid, in its order.
std::vector<int> offered_cheques(const QStringList& states, bool passed_on_grid);

// A settlement grid's total box: nothing changes while the grid has no rows; otherwise the sum of
// the amount column (a cell that is no number counts 0), '' for 0.
void show_settlement_total(widgets::data_grid* grid, const QString& money_column, QLineEdit* total);

// The drop-downs of the statement grid (`sorat_dropdown`) and the petty-cash grid
// (`tankhah_DropDown`) on their `serial` column: the company's statements and advances, read
// again each time the list opens; a choice fills the serial only.
void attach_statement_choices(documents::document_screen& screen, session_state& session, widgets::data_grid* grid,
                              bool statements);

// The person-account buttons beside the invoice grids (`sale_person` and `kharid_person`, with the
// suffix "1" for those of a cheque's endorsee): each needs the user's report right and opens the
// person's account of its side on the code `person` answers.
void add_person_account_buttons(documents::document_screen& screen, session_state& session, QBoxLayout* row,
                                const char* suffix, const std::function<QString()>& person);

// The buttons `sorat_hasab` ("ليست صورت وضعيت") and `tankhah_hasab` ("ليست تنخواه"): each tests
// the user's report right and says so when it is missing; with it nothing further happens.
void add_statement_list_buttons(documents::document_screen& screen, session_state& session, QBoxLayout* row);

// The automation tab's two grids: the document's referrals and its action log.
struct automation_grids {
    widgets::data_grid* referrals = nullptr;
    widgets::data_grid* history = nullptr;
    // The sending date's column carries the date shape "####/##/##" (the cash screens').
    bool shaped_date = false;
    // The action log has a fourth column `aa`, without caption and left empty (the cheque screens').
    bool fourth_column = false;
    QWidget* build(documents::document_screen& screen);
    void show(const std::vector<cash_referral>& referrals, const std::vector<cash_action>& actions);
    void clear();
};

// The pictures tab of a treasury document: one picture at a time with a counter, brought in
// from a file, kept as a new picture or over the one shown, browsed, deleted with renumbering
// and printed. The store work is the screen's, through these calls on the document shown.
struct picture_access {
    std::function<qint64()> shown_serial;  // 0 while no stored document is shown
    std::function<int(qint64 serial)> count;
    std::function<QByteArray(qint64 serial, int radif)> picture;
    std::function<int(int replace, const QByteArray& bytes)> keep;  // answers the number kept
    std::function<void(int radif)> remove;
    // The refusals of a change to the pictures (a final or locked document), said before its
    // questions; none when not given. The store checks them again when it writes.
    std::function<void()> refuse_change;
};

class treasury_pictures : public QObject {
public:
    treasury_pictures(documents::document_screen& screen, picture_access access);
    QWidget* page() const { return page_; }
    // Loads the pictures of the document shown, unless the tab already holds them.
    void load();
    // Another document is shown (or the one shown was stored again): what the tab holds is read
    // again at its next load. A serial alone does not name a document after a delete renumbered
    // the later ones.
    void forget() { loaded_serial_ = -1; }

private:
    void show_counter();
    // Shows stored picture bytes at their own size; false (the viewer as it was) when they hold none.
    bool show_picture(const QByteArray& bytes);
    void step(int by);
    void save();
    void remove();

    documents::document_screen& screen_;
    picture_access access_;
    QWidget* page_ = nullptr;
    widgets::picture_panel* view_ = nullptr;
    QLineEdit* situation_ = nullptr;
    int no_ = 0, count_ = 0;
    qint64 loaded_serial_ = -1;
};

}  // namespace treasury
