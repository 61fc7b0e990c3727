#pragma once

#include <memory>

#include <QString>
#include <optional>

#include "documents/document_screen.h"
#include "library/lookup_catalogue.h"
#include "sales/sale_return_queries.h"
#include "sales/sale_return_store.h"

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QTabWidget;
class QLineEdit;
class QWidget;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

template <class L>
class line_description;

namespace sales {

struct return_print_data;

struct sale_invoice_line;

// The return's lines grid `SSDBGrid1` column by column: caption, width, number format, how a line
// shows in the cell and how the typed cell is read back (strictly: text that is no number is
// refused), and the hidden work columns. The grid's columns, the shown rows and the lines read
// for the totals and the save all come from it.
const line_description<sale_invoice_line>& sale_return_lines();

// The sales return screen "مرجوع فاكتور فروش & فروش ": one return of the active company at a
// time, of a current-year invoice (kind 7) or, with `old_year` ticked, of an earlier year's sale
// (kind 5). Its header, the lines grid `SSDBGrid1` with the lump discount panel `takhfif_Frame`
// (opened by a click on the discount column's header), the additions grid `SSDBGrid3`, the totals,
// copying a sales invoice's lines (`m_copy`), the treasury documents of its invoice number
// (`mm_pos`), the unit serials of a line (`serial_number`) and the search and list tabs. Totals
// and rows come from the return rules; load, checks, save and delete from the return store.
// It opens at the return its opener names, or at the last one.
class sale_return_old : public documents::document_screen {
    Q_OBJECT
public:
    explicit sale_return_old(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);

    bool chk_sanad() override { return true; }  // the checks run on the return read back (save_record)
    void empty_file() override;
    // The finality button's picture for a final return or another.
    void show_finality(bool final);
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }  // the store's delete names its own refusals

    // The return shown, as read back from the controls (numbers read strictly).
    sale_return read_return();
    // Recomputes the tax marks, additions and the five sums from the grids and shows them.
    invoice_totals calc_return_totals();
    const invoice_totals& totals() const { return totals_; }
    // The preview of the printed return on screen (after the warning when the page cannot hold
    // all its lines or additions).
    void print_return();
    // `SSCommand4`: every listed return shown in turn and printed straight to the printer, after
    // one warning when a return does not fit its sheet.
    void print_listed();

protected:
    // The review of one return (sale_return_view): `open_serial` alone, or nothing shown when it
    // is not stored. The search, list and tools pages and the referral button are set apart; the
    // receipt's and voucher's buttons go by the review's names `SSCommand1` and `SSCommand4`.
    struct review_of_one {};
    sale_return_old(session_state& session, qint64 open_serial, review_of_one, QWidget* parent);
    const documents::document_identity& identity() const { return loaded_.identity; }
    void set_identity(const documents::document_identity& i) { loaded_.identity = i; }

    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    bool load_serial(qint64 serial) override;
    void apply_rights() override;
    void mode_changed() override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override {}
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return {}; }
    void tab_shown(int index) override;
    // The lines' columns the sales settings show or hide; applied again over a loaded layout.
    void apply_column_switches();

private:
    sale_return_old(session_state& session, qint64 open_serial, bool review, QWidget* parent);
    void place_header_buttons();
    void set_apart_what_a_review_lacks(QTabWidget* tabs, QTabWidget* inner);
    // Shows a stored receipt nature in `MIN_OUT`; one no longer listed is added, so that a save
    // keeps it.
    void show_nature(const QString& nature);
    // Leaving a find box (`mfind_serial`, `mfind_factor`): the return it names, or a notice.
    void find_by(QLineEdit* box);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // sale_return_old.cpp
    QWidget* build_header(QWidget* page);
    QWidget* build_tools(QWidget* page);
    void build_grids(QWidget* page);
    void build_discount_frame(QWidget* page);
    void apply_settings();
    void show_lines(const sale_invoice& doc);
    void show_agent(const sale_invoice& doc);  // the sales agent picker and its holders
    // The supplementary tabs "تكميلي 1" and "تكميلي 2" of the inner tabs.
    void build_supplementary(QTabWidget* inner);
    // The six supplementary boxes with their labels on `g`, for the entry tab or, with `search`,
    // as the search tab's filters.
    void place_supplementary(QWidget* page, QGridLayout* g, bool search);
    void show_additions(const sale_invoice& doc);
    // The grid's lines: those with an item code (what is saved), or every row (what the totals add).
    enum class line_rows { with_item, every };
    void read_lines(sale_invoice& doc, line_rows rows = line_rows::with_item);
    // The sums over the rows named: the screen shows every row's; a save stores those of the rows
    // it writes, so the stored sums agree with the stored lines.
    invoice_totals calc_return_totals(line_rows rows);
    void read_additions(sale_invoice& doc);
    void put_addition(int row, const sale_invoice_addition& a);
    void on_cell_changed(int row, const QString& column);
    void apply_lump_discount();
    void copy_invoice();
    void insert_line();
    void open_treasury();
    void edit_line_serials();
    void delete_return();
    sale_return_store store();
    // sale_return_old_side.cpp
    void build_side_tools(QBoxLayout* tools);
    void add_batch_buttons(QBoxLayout* row);
    void connect_marks();
    void connect_links();
    // What a print of the shown return takes: its boxes and additions as shown, its stored lines.
    return_print_data print_data();
    void side_button(const QString& name);
    QWidget* build_picture_tab();
    void show_stored_picture();
    // sale_return_old_search.cpp
    QWidget* build_search_tab();
    QWidget* build_list_tab();
    void stand_list_on_shown();
    return_search_filters read_search_filters();
    void run_search();
    void search_again();
    // The three totals under the result list, each under its column.
    void place_search_totals();
    void clear_search();

    QLineEdit* box(const char* name) const;
    QCheckBox* check(const char* name) const;
    widgets::lookup_combo* pick(const char* name) const;

    loaded_return loaded_;
    invoice_totals totals_;
    lookup_lists lookups_;
    QWidget* entry_page_ = nullptr;
    QWidget* discount_frame_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* additions_ = nullptr;
    widgets::data_grid* results_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::grid_drop_down* items_ = nullptr;
    widgets::grid_drop_down* additions_list_ = nullptr;
    bool computing_ = false;
    qint64 picture_serial_ = 0;  // the return whose stored picture the picture tab shows
    bool review_ = false;
    QWidget* picture_page_ = nullptr;
    // What the review has no use for, kept apart from the screen (its code still holds it).
};

// Registers the return screen with the main window's screen registry.
void register_return_screens();

}  // namespace sales
