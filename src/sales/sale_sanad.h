#pragma once

#include <QHash>
#include <QString>
#include <QWidget>
#include <memory>

#include "documents/document_screen.h"
#include "library/lookup_catalogue.h"
#include "sales/sale_invoice_record.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_invoice_search.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_sanad_line_rules.h"
#include "sales/sale_settings.h"
#include "sales/sale_shown_documents.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
struct sale_line_query;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
class picture_panel;
}  // namespace widgets

template <class L>
class line_description;

namespace sales {

struct sale_invoice_line;

// Gives the invoice-pattern list (`minp`, `minp1`: "الگوي اول", "الگوي چهارم", "الگوي هفتم")
// its second cell, each pattern's kind of invoice, beside the pattern it shows and returns.
void show_pattern_descriptions(QComboBox* patterns);

// The invoice's lines grid `SSDBGrid1` column by column: caption, width, number format, how a
// line shows in the cell and how the cell is read back, and the hidden work columns. The grid's
// columns, the shown rows and the lines read for the totals and the save all come from it.
const line_description<sale_invoice_line>& sale_invoice_lines();

// The sales invoice screen "فاكتور فروش & فروش ": one sales invoice of the active company at a
// time, within the user's centre and marketer restrictions. The header, the lines grid
// `SSDBGrid1`, the additions grid `SSDBGrid3` and the totals; the search, list and picture tabs.
// Totals, discounts, additions and tax come from the invoice rules; load, save and delete from
// the invoice store.
class sale_sanad : public documents::document_screen, public shown_invoice {
    Q_OBJECT
public:
    explicit sale_sanad(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);
    ~sale_sanad() override;

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override;

    // The invoice shown, as read back from the controls (a refusal names the control).
    sale_invoice read_invoice() override;
    // The invoice as last loaded or saved.
    const sale_invoice& loaded() const override { return loaded_; }
    // Recomputes discounts, additions, tax and the totals from the grids and shows them.
    void compute_totals();
    const sale_settings& settings() const override { return settings_; }
    const invoice_totals& totals() const override { return totals_; }
    // The item lists of the lines grid (by code and by name).
    widgets::grid_drop_down* item_code_list() const { return items_by_code_; }
    widgets::grid_drop_down* item_name_list() const { return items_by_name_; }

protected:
    void changeEvent(QEvent* e) override;
    // The review of one invoice (sale_sanad_view): `open_serial` alone, read whoever entered it;
    // the screen stays empty when it is not stored. The search, list and tools pages, the
    // taxpayer-only save and the referral button are set apart: the review has none of them.
    struct review_of_one {};
    sale_sanad(session_state& session, qint64 open_serial, review_of_one, QWidget* parent);
    const documents::document_identity& identity() const { return identity_; }
    void set_identity(const documents::document_identity& i) { identity_ = i; }
    QTabWidget* inner_tabs() const { return inner_; }
    widgets::data_grid* lines_grid() const { return lines_; }
    widgets::data_grid* additions_grid() const { return additions_; }

    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    bool load_serial(qint64 serial) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override;
    QString delete_question_text() const override;
    void apply_rights() override;
    void tab_shown(int index) override;
    void mode_changed() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    sale_sanad(session_state& session, qint64 open_serial, bool review, QWidget* parent);
    void set_apart_what_a_review_lacks();

    // sale_sanad_controls.cpp
    void build();
    QWidget* build_header(QWidget* page);
    QWidget* build_inner_tabs(QWidget* page);
    QWidget* build_search_tab();
    QWidget* build_list_tab();
    QWidget* build_picture_tab();
    // sale_sanad_side.cpp
    void build_side_buttons(QBoxLayout* side);
    // A button that opens another area's screen on the invoice or its current line.
    void connect_side_button(QPushButton* button);
    void connect_side_controls();
    void side_button(const QString& name);
    QString current_line_part() const;
    void edit_line_serials();
    void copy_lines_from(qint64 source);
    void save_taxpayer_only();
    // sale_sanad_pictures.cpp
    void connect_picture_buttons();
    // sale_sanad_print.cpp
    void print_found_invoices();
    // sale_sanad_search.cpp
    void build_search_lists();
    invoice_search_filters read_search_filters();
    void run_search();
    void show_found(db::row_set found);
    // A list of the search tab takes its saved layout (`sale_sanad3.grd`, `sale_sanad6.grd`) again.
    void take_saved_list_layout(widgets::data_grid* grid);
    void show_found_lines();
    void clear_search();
    // Runs the last search again after a save or delete, when its list has rows.
    void search_again();
    void build_pick_lists();
    void bind_person_box(widgets::lookup_combo* box, QLineEdit* name, QLineEdit* code, QLineEdit* kind,
                         const QString& empty_code);
    void apply_settings();
    void apply_column_settings();
    void set_pattern_captions();
    void build_discount_frame(QWidget* page);
    void apply_invoice_discount();
    // sale_sanad_lines.cpp
    void build_lines_grid(QWidget* page);
    void build_grid_lists();
    void on_cell_changed(int row, const QString& column);
    void on_current_moved();
    // The look-up keys of a line: agent 1, the buyer, the line's item, quantity and amount, the date.
    sale_line_query line_query(int row);
    // `sale_price1`: the announced fee of every line with an item and no fee (every such line when
    // the fee column is locked), the amount quantity × fee.
    void reprice_lines();
    // `calc_takhfif`: the company discount of every line with an item, from the announcements.
    void recompute_company_discounts();
    void show_totals();
    line_context line_rules_context();
    // sale_sanad_fields.cpp
    void show_invoice(const loaded_invoice& l);
    void show_lines(const sale_invoice& inv);
    void show_additions(const sale_invoice& inv);
    void put_addition(int row, const sale_invoice_addition& a);
    // The lines the invoice stores are the rows with an item; its totals count every row.
    enum class line_rows { with_item, every };
    void read_lines(sale_invoice& inv, line_rows rows = line_rows::with_item);
    void read_additions(sale_invoice& inv);
    void show_seller(int k, const QString& code);
    void clear_header();
    // sale_sanad.cpp
    void find_by(const QString& box);
    sale_invoice_store store();
    void delete_invoice();
    void write_link(bool voucher);
    void end_grid_edit();
    void focus_line(int line, const QString& column);

    QLineEdit* box(const char* name) const;
    QComboBox* combo(const char* name) const;
    widgets::lookup_combo* pick(const char* name) const;
    widgets::jalali_date_edit* date_box(const char* name) const;
    QCheckBox* check(const char* name) const;

    sale_settings settings_;
    sale_invoice loaded_;
    documents::document_identity identity_;
    invoice_totals totals_;
    lookup_lists lookups_;
    QTabWidget* tabs_ = nullptr;
    QTabWidget* inner_ = nullptr;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* additions_ = nullptr;
    widgets::data_grid* results_ = nullptr;
    widgets::data_grid* result_lines_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::grid_drop_down* items_by_code_ = nullptr;
    widgets::grid_drop_down* items_by_name_ = nullptr;
    widgets::grid_drop_down* additions_list_ = nullptr;
    widgets::grid_drop_down* center_list_ = nullptr;
    widgets::grid_drop_down* projeh_list_ = nullptr;
    widgets::grid_drop_down* gharar_list_ = nullptr;
    widgets::grid_drop_down* expire_list_ = nullptr;
    widgets::grid_drop_down* fee_list_ = nullptr;
    widgets::grid_drop_down* dish_list_ = nullptr;
    widgets::grid_drop_down* dish_serial_list_ = nullptr;
    db::row_set agents_;
    bool computing_ = false;
    // Cancel is spent once used, until the next new invoice.
    bool cancel_spent_ = false;
    bool shown_once_ = false;
    bool review_ = false;
    QWidget* picture_page_ = nullptr;
    // What the review has no use for, kept apart from the screen (its code still holds it).
    qint64 picture_serial_ = 0;
    std::optional<invoice_search_filters> search_filters_;  // the filters of the list shown  // the invoice whose picture the picture tab shows
};

// Registers the invoice screen with the main window's screen registry.
void register_sale_screens();

}  // namespace sales
