#pragma once

// What the three service document screens (request, sheet, periodic services) share on top of
// the document-screen frame: the number box with its go-to-number box `mfind_sanad`, the
// requester box `person_list` with its hidden holders `Mperson`, `mperson_code` and
// `mno_person`, the contract box `gharar_list` with `mgharar`, the history grid, navigation,
// the latest date for a new document, and the delete with renumbering through the store. The
// checks run in the store when the document is saved; a refusal shows its message and focuses
// its control.

#include <QString>
#include <memory>
#include <optional>

#include "documents/document_screen.h"
#include "documents/item_drop_downs.h"
#include "library/lookup_catalogue.h"
#include "sales/services/service_store_base.h"

class QHBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace services {

class filter_boxes;

class service_screen : public documents::document_screen {
    Q_OBJECT
public:
    service_screen(session_state& s, const char* name, const QString& caption, QWidget* parent = nullptr);

    bool chk_sanad() override { return true; }  // the store checks the document it is given
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }  // the store names its own refusals

    // Shows the document of that number when there is one; otherwise the notice that it does
    // not exist, and the document shown stays (the go-to-number box).
    void go_to_number(const QString& typed);

    // The search tab's `m_calc` and `m_undo`: the documents found fill the list tab, which the
    // navigation then walks; cleared, the navigation walks all documents again.
    void run_search();
    void clear_search();
    widgets::data_grid* search_list() const { return list_; }

protected:
    // The store of the screen's kind, for navigation, history and delete.
    virtual std::unique_ptr<service_store_base> base_store() = 0;

    std::optional<qint64> first_serial() override { return base_store()->first_serial(); }
    std::optional<qint64> last_serial() override { return base_store()->last_serial(); }
    std::optional<qint64> serial_before(qint64 serial) override { return base_store()->serial_before(serial); }
    std::optional<qint64> serial_after(qint64 serial) override { return base_store()->serial_after(serial); }
    void delete_record() override;
    void refuse_delete() override;
    std::optional<QString> code_after_delete(const QString& deleted) override;
    // Back on the entry tab, the document chosen in the list is shown; on the list tab, the row
    // of the document shown is made current.
    void tab_shown(int index) override;
    // The empty screen takes no typing in its header; its number and go-to box stay usable unless
    // `number_closed_when_empty_` is set.
    void mode_changed() override;
    QString cannot_delete_text() const override { return {}; }
    bool deleted_notice_always() const override { return true; }  // also when none is left to show
    QString delete_question_text() const override;

    documents::document_actor who();
    ask_user ask();
    bool number_closed_when_empty_ = false;
    // A go-to number that names no document says so (" اين شماره درخواست وجود ندارد ") unless
    // cleared by the screen; the shown document stays either way.
    bool tells_unknown_number_ = true;

    // The search tab "  جستجو  " and the list tab "ليست اطلاعات" with the list grid `list_name`
    // (its layout kept in `layout_file`); the screen adds its boxes to the returned filter boxes
    // and answers search_rows() from them.
    filter_boxes* add_search_tabs(QTabWidget* tabs, const QString& list_name,
                                  std::vector<widgets::grid_column> columns, const QString& layout_file);
    virtual db::row_set search_rows() { return {}; }
    // After a save or delete: the list is read again when it holds rows.
    void search_again();

    // Building blocks, each control named as the screen's design names it.
    QLineEdit* serial_box(QWidget* parent, const char* find_name = "mfind_sanad");
    widgets::jalali_date_edit* date_box(QWidget* parent);
    // The requester box: "سريال", the name under `name_caption`, the hidden person kind.
    widgets::lookup_combo* person_box(QWidget* parent, const char* name = "person_list",
                                      const QString& name_caption = QStringLiteral("نام"));
    widgets::lookup_combo* contract_box(QWidget* parent, const char* name = "gharar_list");
    // `SSCommand5`: opens the requester's record on the natural or legal persons screen, for a
    // user who holds the right to that screen.
    QPushButton* person_record_button(QWidget* parent);
    widgets::lookup_combo* item_box(QWidget* parent, const char* name, const char* code_box, const char* name_box);
    QComboBox* coded_box(QWidget* parent, const char* name, int kind);
    QComboBox* guarantee_box(QWidget* parent, const char* name);
    widgets::data_grid* history_grid(QWidget* parent);
    // The item cells of a lines grid, `number` and `name`, each with its drop-down of the items
    // that may be sold (`by_number` and `by_name` name them): a picked row, or a code or name typed
    // whole, fills both cells; a cell left empty empties the other; anything else is refused
    // without a message and empties the other cell. F9 narrows the name list as `rules` say
    // (documents::item_drop_down_rules: the typed words by default); closing the name list shows
    // every item again. Both lists show the code, the name and the item's `more` columns (of
    // `tabag`, `band` and `unit`).
    documents::item_drop_downs attach_items(widgets::data_grid* grid, const char* by_number, const char* by_name,
                                            const QStringList& more, documents::item_drop_down_rules rules = {});
    // The line buttons of `grid`: `insert` puts an empty line before the current one, `remove`
    // deletes the selected lines once the user agrees; nothing is written before the save.
    QHBoxLayout* line_buttons(QWidget* parent, widgets::data_grid* grid, const char* insert, const char* remove);
    // A drop-down of fixed texts on a grid column.
    void attach_texts(widgets::data_grid* grid, const QString& column, const QStringList& texts);

    // The requester (or customer) shown by its code: the box and the hidden holders; all
    // emptied when the code names no person.
    void show_person(const QString& code);
    QString person_code() const;
    void show_contract(const QString& number);
    QString contract_number() const;
    void show_history(const std::vector<history_row>& rows);
    // The automation tab's grid `SSDBGrid_auto` and its rows: the referrals of the document of
    // that number in the office automation (none for 0).
    widgets::data_grid* referral_grid(QWidget* parent);
    void show_referrals(qint64 serial);
    // The latest date of the company's documents, for a new one.
    QString latest_date() { return base_store()->latest_date(); }

    QLineEdit* box(const char* name) const;
    widgets::lookup_combo* pick(const char* name) const;
    QComboBox* combo(const char* name) const;

    lookup_lists lookups_;
    documents::document_identity identity_;

    filter_boxes* search_ = nullptr;
    int automation_kind_ = 0;  // the document's kind in the automation tables, set by the screen
    // Where the list stands when the document shown is not in it (set by the screen).
    unlisted_shown list_unlisted_ = unlisted_shown::stay;
    bool list_takes_focus_ = false;  // the list tab, once it stands on the document, has the focus

private:
    qint64 after_delete_ = 0;
    QLineEdit* find_ = nullptr;  // the go-to-number box
    widgets::data_grid* list_ = nullptr;
    QString list_layout_file_;  // the list's saved layout, read again when the search is cleared
    QWidget* list_page_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
};

// A grid cell's text, trimmed.
QString grid_text(widgets::data_grid* g, int row, const char* column);

}  // namespace services
