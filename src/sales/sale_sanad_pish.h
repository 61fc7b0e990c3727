#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "documents/document_screen.h"
#include "library/lookup_catalogue.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_proforma_grids.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_settings.h"
#include "sales/sale_shown_documents.h"

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QTabWidget;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace sales {

// The sales pro-forma screen "پيش فاكتور فروش": one pro-forma of the active company at a time;
// its header (date, buyer, four sales agents, warehouse, centre, links, marks), its terms and
// credit holders, its lines grid `SSDBGrid1` with the item lists and the price and discount
// look-ups, the additions grid `SSDBGrid3` and the totals worked out by the invoice's rules, the
// search and list tabs, and the two picture tabs. Load, save, delete and conversion come from the
// pro-forma store, the checks from check_proforma.
class sale_sanad_pish : public documents::document_screen, public shown_proforma {
    Q_OBJECT
public:
    explicit sale_sanad_pish(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);

    bool chk_sanad() override { return true; }  // the checks run on the pro-forma read back (save_record)
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }  // the store's delete names its own refusals

    // The pro-forma shown, as read back from the controls.
    sale_proforma read_proforma() override;
    // The pro-forma as last loaded or saved.
    const loaded_proforma& loaded() const { return loaded_; }
    // Recomputes company discounts, tax, additions and the totals from the grids and shows them.
    void compute_totals();
    const invoice_totals& totals() const { return totals_; }

protected:
    // The review of one pro-forma (sale_sanad_pish_view): `open_serial` alone, read whoever
    // entered it; the screen stays empty when it is not stored. The search and list pages, the
    // referral and copy buttons are set apart: the review has none of them.
    struct review_of_one {};
    sale_sanad_pish(session_state& session, qint64 open_serial, review_of_one, QWidget* parent);
    widgets::data_grid* lines_grid() const { return lines_; }
    widgets::data_grid* additions_grid() const { return additions_; }
    // The request picture the browse buttons stand on (0: none yet).
    qint64 request_radif() const { return request_radif_; }

    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    bool load_serial(qint64 serial) override;
    bool navigate_own(const QString& button) override;
    void apply_rights() override;
    void mode_changed() override;
    void keyPressEvent(QKeyEvent* e) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    // Shows what a save that wrote nothing had filled in (proforma_filled).
    void keep_filled(const proforma_filled& f);
    void delete_record() override {}
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return {}; }

private:
    sale_sanad_pish(session_state& session, qint64 open_serial, bool review, QWidget* parent);
    void set_apart_what_a_review_lacks(QTabWidget* tabs);

    sale_proforma_store store();
    void delete_proforma();
    void open_request();
    QWidget* build_search_tab();
    QWidget* build_list_tab();
    void bind_search_lists();
    void search();
    void clear_search();
    void show_result_lines();
    std::vector<qint64> listed_serials() const;
    void convert_listed_to_invoices();
    void convert_listed_to_goods_requests();
    void print_listed_proformas();
    void tab_shown(int index) override;
    void copy_lines_of(QLineEdit* copy_box);
    void open_finalising();
    void on_cell_changed(int row, const QString& column);
    void show_buyer();
    QLineEdit* box(const char* name) const;
    QCheckBox* check(const char* name) const;
    widgets::lookup_combo* pick(const char* name) const;
    // sale_sanad_pish_fields.cpp
    QWidget* build_header(QWidget* page);
    QWidget* build_inner_tabs(QWidget* page);
    QWidget* build_lines(QWidget* page);  // the grid, and the bar of its buttons returned
    void bind_header_lists();
    void bind_agent_lists();
    // What an agent's code box holds once his combo is emptied: "0" for agents 2 and 3, empty
    // for the others.
    static QString emptied_agent_code(const char* code_box);
    void bind_line_lists();
    void bind_addition_list();
    void apply_settings();
    void show_person(const char* list, const char* name_box, const char* code_box, const QString& code,
                     const QString& name);
    void open_person(const QString& button);
    proforma_header_keys line_keys();
    void on_current_moved();
    void propose_fees();
    void propose_discounts();
    void build_discount_frame(QWidget* page);
    void apply_lump_discount();
    sale_invoice header_keys();
    // sale_sanad_pish_pictures.cpp
    QWidget* build_picture_tab(bool request);
    void show_picture_tab(int index);
    void picture_button(const QString& name);
    void show_request_picture(bool next);

    sale_setup setup_;  // the sales settings, read when the screen opens
    loaded_proforma loaded_;
    invoice_totals totals_;
    lookup_lists lookups_;
    sale_line_lists line_lists_;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* additions_ = nullptr;
    widgets::grid_drop_down* additions_list_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    QWidget* entry_page_ = nullptr;
    QWidget* tools_page_ = nullptr;  // the inner strip's tools tab
    qint64 rounding_ = 1;
    bool fee_locked_ = false;
    bool computing_ = false;
    qint64 picture_serial_ = 0;          // the pro-forma whose own picture its tab shows
    qint64 request_picture_serial_ = 0;  // the pro-forma whose request picture its tab shows
    qint64 request_radif_ = 0;           // the request picture shown
    widgets::data_grid* results_ = nullptr;
    widgets::data_grid* result_lines_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    bool review_ = false;
    // While set, a pro-forma is read by its kind alone: no line filter (its lines of no quantity
    // are shown too) and no restrictions (a listed one) or the restrictions its serial already met.
    bool kind_only_read_ = false;
    QWidget* picture_page_ = nullptr;          // the pro-forma's own picture
    QWidget* request_picture_page_ = nullptr;  // the request pictures
    // What the review has no use for, kept apart from the screen (its code still holds it).
};

// Registers the pro-forma screen with the main window's screen registry.
void register_proforma_screens();

}  // namespace sales
