#pragma once

// The announcement editors: sales prices (`sale_price`), base prices (`sale_price_base`) and
// discounts (`sale_takhfif`) on one editor frame. The frame is the document-screen frame
// (serial navigation, new/save/cancel/delete, rights, the entry tab kept while a new
// announcement is entered); this class adds the
// header with its pick lists, the row grid with the item drop-downs and the typed-code check,
// the item filters that fill the rows, the two copy tools and the search tab. What differs
// between the kinds is the grid's columns and the header's title and settlement boxes.

#include <QString>
#include <optional>

#include "documents/document_screen.h"
#include "library/lookup_catalogue.h"
#include "salesmgmt/announcement_store.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace salesmgmt {

// How a name typed into a person box is checked on leaving it: it must be the name last taken
// from the list (or shown with a stored record), or the name of the row the list stands on.
enum class person_typing { last_choice, current_row };

class announcement_screen : public documents::document_screen {
    Q_OBJECT
public:
    announcement_screen(session_state& s, announcement_kind kind, QWidget* parent = nullptr);

    announcement_kind kind() const { return kind_; }

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }

    // The rows on the grid and the header as one announcement (what a save would write).
    announcement on_screen() const;
    widgets::data_grid* rows_grid() const { return grid_; }

    // The grid tools, the item fill and the search (the buttons' handlers).
    void fill_rows_from_filters();
    void copy_row_to_all();
    void copy_cell_to_column();
    void search();
    // The buyer's (or the agent's) record, when the user may open it: the screen's name opened.
    QString open_person(bool agent);

protected:
    std::optional<qint64> first_serial() override { return store_.first_serial(); }
    std::optional<qint64> last_serial() override { return store_.last_serial(); }
    std::optional<qint64> serial_before(qint64 serial) override { return store_.previous_serial(serial); }
    std::optional<qint64> serial_after(qint64 serial) override { return store_.next_serial(serial); }
    bool load_serial(qint64 serial) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    std::optional<QString> code_after_delete(const QString& deleted) override;
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override;
    QString deleted_text() const override { return {}; }
    void tab_shown(int index) override;

private:
    void build();
    void build_grid(QWidget* page);
    QWidget* build_header(QWidget* page);
    QWidget* build_filters(QWidget* page);
    QWidget* build_search_page();
    void bind_person(widgets::lookup_combo* box, QLineEdit* code, bool agents,
                     std::optional<person_typing> typing = std::nullopt);
    void show_person(widgets::lookup_combo* box, QLineEdit* code, const QString& serial, const QString& name = {});
    bool is_discount() const { return kind_ == announcement_kind::discount; }
    QStringList value_columns() const;
    QString caption() const;

    announcement_kind kind_;
    announcement_store store_;
    lookup_lists lookups_;
    documents::document_identity fingerprint_;  // of the rows read, checked by the save and the delete
    QString read_on_;  // the server's day the rows were read on
    QTabWidget* tabs_ = nullptr;
    widgets::data_grid* grid_ = nullptr;
    widgets::data_grid* list_ = nullptr;
    widgets::grid_drop_down* by_number_ = nullptr;
    widgets::grid_drop_down* by_name_ = nullptr;
    widgets::grid_drop_down* turns_ = nullptr;
    QLineEdit* serial_box_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    widgets::lookup_combo* agent_ = nullptr;
    QLineEdit* person_code_ = nullptr;
    QLineEdit* agent_code_ = nullptr;
    QComboBox* onvan_ = nullptr;
    QComboBox* tasviyeh_ = nullptr;
    QCheckBox* batel_ = nullptr;
    QCheckBox* fori_ = nullptr;
    QComboBox* tabag_ = nullptr;
    QComboBox* band_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    widgets::lookup_combo* mix_ = nullptr;
    // The search tab.
    widgets::lookup_combo* person1_ = nullptr;
    widgets::lookup_combo* agent1_ = nullptr;
    QLineEdit* person1_code_ = nullptr;
    QLineEdit* agent1_code_ = nullptr;
    QCheckBox* fori1_ = nullptr;
    QCheckBox* batel1_ = nullptr;
    QLineEdit* serial1_ = nullptr;
    QLineEdit* serial2_ = nullptr;
    widgets::jalali_date_edit* date1_ = nullptr;
    widgets::jalali_date_edit* date2_ = nullptr;
};

// A person box of the editors: the company's persons (or, given, the sales agents' rows with
// `serial` and `name`), the name shown and the code as the value; a blank box passes, a typed name
// is checked by `typing` (default: the last choice for buyers, the current row for agents).
// picked_person gives the chosen code, empty for a blank box.
void bind_person_pick(QWidget* screen, widgets::lookup_combo* box, lookup_lists& lists, session_state& s,
                      const db::row_set* agents, std::optional<person_typing> typing = std::nullopt);
// The name a person box takes as the last chosen, for a person the screen shows.
void set_chosen_person(widgets::lookup_combo* box, const QString& name);
QString picked_person(widgets::lookup_combo* box);
// The buyers' list of a person box: the code and the name (as wide as given, in pixels), the
// person's kind kept out of sight.
void show_buyer_columns(widgets::lookup_combo* box, int serial_width = 80, int name_width = 220);
// True while a person box shows, as it was shown, a stored person its list does not hold.
bool shows_kept_person(widgets::lookup_combo* box);

// Registers the editors under their screen names.
void register_announcement_screens();

}  // namespace salesmgmt
