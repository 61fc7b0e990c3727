#pragma once

// The document-screen frame: what every document screen (sales invoice, pro-forma, return,
// purchase and warehouse documents) shares, on top of the record-screen frame
// (library/record_screen.h) that gives the buttons, modes, dirty state and guarded flows.
//
// What the frame adds:
//   - documents are found by their serial (a dense running number per company and kind);
//   - navigation (m_first, m_pre, m_next, m_last) within the user's restrictions (a centre and a
//     sales agent his documents are confined to), walking the search result list instead when
//     the search tab has filled it; a move that finds nothing falls back to the first or last
//     document, and empties the screen when there is none;
//   - the main tab control: while a new document is entered or nothing is shown, only the
//     entry tab can be chosen;
//   - the lines grid and the additions grid: a changed cell or a removed row marks the screen
//     dirty, so that Esc, closing and moving to another document ask before edits are lost;
//     writes the screen makes itself (totals, computed cells) go inside quietly() and do not;
//   - the totals panel: named labels that hold formatted amounts;
//   - the rights: the update and delete rights of the frame, and apply_rights(), run again on
//     every activation of the window, for the screen's own.
//
// A new document screen derives from document_screen, builds its controls with the object names
// of its design, and fills in the serial hooks below (navigation queries, load, new, save,
// delete); its rules and store stay plain classes that tests call without a window.

#include <QHash>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "documents/document_column.h"
#include "documents/document_restrictions.h"
#include "library/record_screen.h"
#include "shell/toolbar_screen.h"

class QKeyEvent;
class QTabWidget;

namespace widgets {
class data_grid;
}

namespace documents {

// One amount of the totals panel: the label's object name, its caption, and what it shows for a
// zero or no amount (at opening, after New, with no lines): "0", or nothing.
struct total_field {
    QString name;
    QString caption;
    QString zero = QStringLiteral("0");
};

class document_screen : public record_screen, public toolbar_screen {
    Q_OBJECT
public:
    document_screen(session_state& session, QString update_right, QString delete_right, QWidget* parent = nullptr);

    // toolbar_screen, answered by the frame.
    bool has_unsaved_edits() const override { return record_screen::has_unsaved_edits(); }
    bool may_close_at_exit() override { return record_screen::may_close_at_exit(); }

    // The serial of the document shown; 0 when the screen is empty or a new document is entered.
    qint64 shown_serial() const;
    const document_restrictions& restrictions() const { return restrictions_; }

    // Runs `work` with the screen's own writes into its grids not counted as the user's edits.
    void quietly(const std::function<void()>& work);

    // Shows the document of `serial` (or empties the screen when it cannot be shown), as the
    // navigation does; edits are not asked about (the caller did).
    void show_serial(std::optional<qint64> serial);

protected:
    // Navigation within the restrictions: the serials of the first and last document, the
    // nearest before and after `serial`; nullopt when there is none.
    virtual std::optional<qint64> first_serial() = 0;
    virtual std::optional<qint64> last_serial() = 0;
    virtual std::optional<qint64> serial_before(qint64 serial) = 0;
    virtual std::optional<qint64> serial_after(qint64 serial) = 0;
    // The document the next (previous: `back`) button tries from `from`: by default the nearest
    // after (before) it.
    virtual std::optional<qint64> neighbour(qint64 from, bool back);
    // Reads the document and shows it; false when it is not there (or not within the
    // restrictions), and then the screen is left to the frame to empty.
    virtual bool load_serial(qint64 serial) = 0;
    // Each activation: the screen's own rights on its controls (after the frame's buttons).
    virtual void apply_rights() {}
    // A tab of the main tab control became current (index of the tab).
    virtual void tab_shown(int index) { Q_UNUSED(index); }
    // Whether the other tabs open while no document is shown (a review's picture tabs do).
    virtual bool tabs_open_without_document() const { return false; }

    // The restrictions and the labels that say they are active (either may be nullptr).
    void set_restrictions(document_restrictions r, QLabel* centre_label = nullptr, QLabel* marketer_label = nullptr);

    // A lines or additions grid named `name`: watched for the dirty state; the rows chosen whole
    // by their header are deleted with the delete key (at once, nothing asked; a cell alone
    // chooses none) and rows are added by moving past the last.
    widgets::data_grid* make_grid(QWidget* parent, const QString& name, std::vector<widgets::grid_column> columns,
                                  bool entry = true);
    // A read-only list grid (search results, history).
    widgets::data_grid* make_list_grid(QWidget* parent, const QString& name,
                                       std::vector<widgets::grid_column> columns);
    // The totals panel: one caption and one amount label per field (the label's object name is
    // the field's name); the amounts sit right of their captions, in one row or, `stacked`, one
    // under the other.
    QWidget* make_totals_panel(QWidget* parent, const std::vector<total_field>& fields, bool stacked = false);
    // Shows an amount in a total label; a label of the totals panel shows its field's zero text
    // for an empty one (no amount, or a zero its format shows as nothing).
    void set_total(const QString& name, const QString& text);
    // Shows nothing in a total label, whatever its zero text (a new document whose design leaves
    // its totals blank until the first line).
    void blank_total(const QString& name);
    QString total_text(const QString& name) const;
    // The boxes (by object name) that show "0" on the empty screen, whatever the screen's
    // clearing left in them: a serial or a party code of no document. New clears them again.
    void set_empty_zero_boxes(const QStringList& names) { empty_zero_boxes_ = names; }

    // Gives the screen the size it wants, but no more than the main window's work area holds
    // once the screen is enlarged by the user's zoom factor.
    void fit_to_work_area(QSize wanted);

    // The main tab control and its entry page.
    void use_document_tabs(QTabWidget* tabs, QWidget* entry);
    QTabWidget* document_tabs() const { return tabs_; }
    // Takes `parts` off the screen, each page off the tab control that holds it; they live on,
    // unseen, as long as the screen does (what a review leaves out). A null part is passed over.
    void set_apart(const QList<QWidget*>& parts);
    // The page of `tabs` captioned `caption` (blanks aside), or nullptr.
    static QWidget* tab_page(QTabWidget* tabs, const QString& caption);
    // Back on the entry tab: shows the document of `list`'s current row (its `column`) when it
    // is not the one shown, once the user agrees to drop what he was typing.
    void show_chosen(const widgets::data_grid* list, const QString& column = QStringLiteral("serial"));

    // The keys F2 (save) and F5 (new) of the screens whose settings turn them on: F2 runs
    // `before_save` (the grids' leave handling) and clicks m_update, F5 clicks m_append, each
    // only while its button is enabled. Returns whether `e` was one of the two (it is consumed).
    bool save_and_new_keys(QKeyEvent* e, const std::function<void()>& before_save = {});

    // record_screen: the serial as the record's code.
    std::optional<QString> first_code() override;
    std::optional<QString> last_code() override;
    std::optional<QString> next_code(const QString& after) override;
    std::optional<QString> previous_code(const QString& before) override;
    bool load_record(const QString& code) override;
    // Serials are dense and a delete renumbers the later documents: a serial is held when the
    // first document after the one before it, within the restrictions, is that serial.
    bool holds_code(const QString& code) override;
    bool confined_view() const override { return restrictions_.any(); }
    bool navigate_own(const QString& button) override;
    void mode_changed() override;
    void changeEvent(QEvent* e) override;

private:
    void watch_grid(widgets::data_grid* grid);
    void follow_mode();

    document_restrictions restrictions_;
    QLabel* centre_label_ = nullptr;
    QLabel* marketer_label_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* entry_ = nullptr;
    int quiet_ = 0;
    std::unique_ptr<QWidget> set_apart_;
    QHash<QString, QString> zero_texts_;  // of the totals panel's labels
    QStringList empty_zero_boxes_;
};

// Removes the chosen (selected) rows of an entry grid once the user confirms
// " انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد "; with none chosen nothing goes. True
// when rows went. The question is asked whenever the grid has rows.
bool remove_chosen_rows(QWidget* owner, widgets::data_grid* grid);
// The Delete key of an entry grid asks that same question once before the chosen rows go (an
// entry grid's key otherwise removes them at once).
void ask_before_delete_key(QWidget* owner, widgets::data_grid* grid);

}  // namespace documents
