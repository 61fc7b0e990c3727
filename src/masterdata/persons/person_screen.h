#pragma once

#include <QComboBox>
#include <QHash>
#include <functional>

#include "library/lookup_catalogue.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/persons/person_attachments_store.h"
#include "masterdata/persons/person_list_report.h"
#include "masterdata/persons/person_pictures_store.h"
#include "masterdata/persons/person_queries.h"
#include "masterdata/persons/person_recipients.h"
#include "masterdata/persons/person_store.h"

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace widgets {
class number_fields;
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class picture_panel;
}  // namespace widgets

namespace masterdata::persons {

// A drop-down box of the person screens that tells when its list is about to open, so that the
// screen can read the list afresh first.
class person_list_box : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> before_open;
    void showPopup() override;
};

// The person screen shared by natural persons (`FILE_real`) and legal persons (`FILE_unreal`).
// The outer tabs: data entry (header, then particulars, supplementary with indicators, staff,
// items, attachments and registration history, and the authorised signatures), search, the
// result list (batch sales agent, hand-over to the messaging screens, store as a person group,
// printing) and the picture gallery. Each tab is built in a file of its own.
class person_screen : public master_data_screen {
    Q_OBJECT
public:
    // `open_code`: the person another screen chose (none: the person with the highest code).
    person_screen(session_state& session, person_kind kind, QWidget* parent = nullptr, const QString& open_code = {});

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override;

    person_kind kind() const { return store_.kind(); }
    bool natural() const { return kind() == person_kind::natural; }
    const db::row_set& result() const { return result_; }
    // Runs the search of the search tab.
    void search();
    // The result rows the list shows, in its order: the toolbar's filter and sort apply.
    db::row_set shown_rows() const;
    // Prints the shown rows on one printed list layout, with the comment.
    void print_layout(const QString& layout);
    // Hands the listed persons with an address for the channel to its send screen.
    void send_to(channel ch);
    // Stores the listed persons as a person group.
    void store_as_group();
    // Writes the chosen sales agent into every listed person.
    void set_agent_for_list();

    // Attachment actions on the current row of the attachments grid.
    void attachment_save();
    void attachment_delete();
    void attachment_copy_out(const QString& folder);
    void attachment_open();

    // Pictures of the shown person: add from a file, delete, browse.
    void picture_add(const QByteArray& image);
    // `picture_save`: stores the picture on show as a new picture or over the one shown before.
    void picture_save();
    void picture_delete();
    void picture_move(int step);
    // Signature slots (1 or 2): set from a file's bytes or cleared; stored with the next save.
    void set_signature(int slot, const QByteArray& image);

protected:
    std::optional<QString> first_code() override;
    std::optional<QString> last_code() override;
    std::optional<QString> next_code(const QString& after) override;
    std::optional<QString> previous_code(const QString& before) override;
    bool load_record(const QString& code) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override { return last_use_; }
    bool code_box_empty() const override;
    // The legal-person screen asks without the leading blank and closes a delete without a notice.
    QString delete_question_text() const override {
        return natural() ? text::delete_question : text::delete_question.trimmed();
    }
    QString deleted_text() const override { return natural() ? text::deleted : QString(); }
    // The legal-person screen's notices after a save of the person and of a person group stand
    // without blanks.
    QString saved_text() const override { return natural() ? text::saved : text::saved.trimmed(); }
    // After a delete: the next listed person while the result list has rows; otherwise the
    // natural-person screen shows the person with the highest code, the legal-person screen the
    // next one after the deleted code (else the highest).
    std::optional<QString> code_after_delete(const QString& deleted) override;
    std::optional<QString> code_when_saved_gone() override { return store_.last_code(); }
    bool show_loaded_again() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    // With no person on the screen its particulars take nothing (the code box stays open).
    void mode_changed() override;

private:
    // The tabs (person_entry_tab.cpp, person_search_tab.cpp, person_list_tab.cpp,
    // person_picture_tab.cpp).
    QWidget* build_entry_tab();
    QWidget* build_particulars(QWidget* page);
    QWidget* build_supplementary();
    void build_item_lists();  // the priced items' code and name lists
    QWidget* build_signatures();
    QWidget* build_attachments();
    QWidget* build_search_tab();
    QWidget* build_list_tab();
    QWidget* build_picture_tab();
    void build_support_tools(QWidget* page, QBoxLayout* into);
    void connect_tabs();

    // Controls.
    QLineEdit* line(const char* name, int max_length = 0);
    // A combo of a coded list: re-read on opening, the list-entry check on leaving.
    person_list_box* list_combo(const char* name, int list_kind);
    // A combo whose value comes only from its list (typed characters are discarded). With
    // `shows_any_text` it shows a stored text its list does not hold (and keeps it until another
    // entry is picked) in a box that takes no typing.
    person_list_box* pick_combo(const char* name, bool shows_any_text = false);
    // `as_stored`: the entries' texts as the list holds them (the natural screen's opening),
    // otherwise trimmed.
    void fill_list(QComboBox* box, int list_kind, bool as_stored = false);
    // The natural screen's coded lists of the edit area, read at opening in this order.
    static const std::vector<std::pair<const char*, int>>& opening_lists();
    // The detail accounts of the company, by code, each with its name beside it in the list.
    void fill_accounts(QComboBox* box);
    // Makes the person of the detail account chosen in the code box's list (its entry `i`).
    void take_account(QComboBox* code_box, int i);
    void fill_matrix_list();
    void fill_agents();
    // The list-entry check of a combo: its text must be the entry last chosen (or shown).
    bool list_entry_ok(QComboBox* box) const;
    // Leaving `box` (the focus going elsewhere, or Enter) while `ok` refuses its text shows
    // `message` and keeps the focus in the box, every time it is left so, typed into or not.
    // A refused Enter goes no further: an entry's text typed in full is not taken as picked.
    void refuse_leaving(QComboBox* box, std::function<bool()> ok, const QString& message);
    void set_chosen(QComboBox* box, const QString& text);
    void set_combo_text(QComboBox* box, const QString& text);
    // Adds an entry of 20 blanks to the list (once) and shows it.
    void show_blank_entry(QComboBox* box);
    QString agent_code_of(QComboBox* box) const;
    QString agent_name_of(const QString& code) const;

    person_record read_fields() const;
    // The typed values that must be numbers or digits; a refusal names the field.
    std::optional<refusal> check_typed() const;
    void fill_attachments();
    // Puts a chosen file's path into the attachment row, unless it is longer than the cell holds.
    void put_attachment_path(int row, const QString& path);
    void add_attachment_row(const QString& path, const QString& description);
    // The button cell `column` of the attachment row was pressed.
    void attachment_button(int row, const QString& column);
    person_filter read_filter() const;
    // Moves the result list's current row to the person with this code.
    void point_list_at(const QString& code);
    // The search's item list `part_list`: the company's active items by name.
    QWidget* build_part_list(QWidget* page);
    // The gallery of the person shown: the count, and picture 1 when it holds a picture.
    void load_gallery();
    // The gallery tab shown: the legal screen reads the gallery each time, the natural one only
    // for a person other than the one whose picture 1 it last read or saved.
    void show_gallery_tab();
    static constexpr int picture_tab = 3;  // of SSTab1
    // Counts the gallery again and shows "n از m"; returns m.
    int show_picture_counter();
    // Shows gallery picture `number` with its counter (next and previous).
    void show_gallery_picture(int number);
    // The gallery's save and delete act on a stored person whose code is not 0 while the area
    // shows a picture.
    bool gallery_open_to_change() const;
    void show_signatures();
    // Reads the shown person's two specimens unless they are read already.
    void load_signatures();
    static constexpr int signature_tab = 2;  // of SSTab2
    void fit_in_work_area();

    person_store store_;
    person_attachments_store attachments_;
    person_pictures_store pictures_;
    lookup_lists lists_;  // the shared detail-account list of the code box and the detail account
    int picture_number_ = 0;
    int picture_count_ = 0;  // counted when the gallery is read, saved or deleted from
    QString picture_owner_code_;  // whose gallery was last read (with a picture 1) or saved to
    QByteArray signatures_[2];
    bool signatures_changed_ = false;
    QString signatures_of_;  // the person whose specimens signatures_ holds; empty when none
    QByteArray staged_picture_;  // the picture the gallery area shows
    person_record shown_;
    std::optional<person_record> loaded_;  // the person last read, kept while a new one is typed
    db::row_set result_;
    std::optional<person_filter> searched_;  // the search that filled the result list
    // Reads the result list again with the search that filled it (the boxes may have changed).
    void search_again();
    QString listed_code(int row);
    QString last_use_;
    QHash<QComboBox*, int> list_kinds_;
    QHash<QComboBox*, QString> chosen_;  // the companion text of each list combo
    std::vector<person_pick> agents_;
    bool fitted_ = false;

    QTabWidget* tabs_ = nullptr;
    QTabWidget* inner_tabs_ = nullptr;
    QWidget* entry_tab_ = nullptr;
    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QComboBox*> combos_;
    QHash<QString, QCheckBox*> checks_;
    widgets::number_fields* numbers_ = nullptr;
    widgets::jalali_date_edit *mdate_ = nullptr, *matabar_date_ = nullptr, *mdate1_ = nullptr, *mdate2_ = nullptr;
    widgets::grid_drop_down *item_codes_ = nullptr, *item_names_ = nullptr;  // the priced items' lists
    // The search's item: the name and the code of the item last chosen from `part_list`.
    QString mpart_name_, mpart_code_;
    widgets::data_grid *phones_ = nullptr, *indicators_ = nullptr, *items_ = nullptr, *members_ = nullptr,
                       *attachments_grid_ = nullptr, *list_ = nullptr, *history_ = nullptr;
    widgets::grid_drop_down *places_ = nullptr, *indicator_kinds_ = nullptr, *posts_ = nullptr;
    QLineEdit* comment_ = nullptr;
    widgets::picture_panel *img_edit1_ = nullptr, *img_edit2_ = nullptr, *img_edit3_ = nullptr;
    QLabel* picture_situation_ = nullptr;
    QLineEdit* mhasab_ = nullptr;  // beside hasab_list: the detail account last chosen or loaded
};

// The natural-person screen.
class file_real : public person_screen {
    Q_OBJECT
public:
    explicit file_real(session_state& s, QWidget* parent = nullptr, const QString& open_code = {})
        : person_screen(s, person_kind::natural, parent, open_code) {}
};

// The legal-person screen.
class file_unreal : public person_screen {
    Q_OBJECT
public:
    explicit file_unreal(session_state& s, QWidget* parent = nullptr, const QString& open_code = {})
        : person_screen(s, person_kind::legal, parent, open_code) {}
};

}  // namespace masterdata::persons
