#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "documents/document_screen.h"
#include "platform/widgets/button_pictures.h"
#include "library/lookup_catalogue.h"
#include "purchase/kharid_invoice_queries.h"
#include "purchase/kharid_invoice_store.h"
#include "purchase/kharid_picture_store.h"
#include "purchase/kharid_sanad_print.h"

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
template <class L>
class line_description;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
struct grid_column;
class picture_panel;
}  // namespace widgets

namespace purchase {

// The purchase invoice screen "فاكتور خريد": one purchase invoice of the active company
// at a time. Its header (vendor, agent, warehouse, nature, the linked voucher and receipt), the
// lines grid `SSDBGrid1` with the item drop-downs and the cell rule, the additions grid
// `SSDBGrid3`, the five totals, the supplementary fields, the action log `history`, the tools
// (unit serials `serial_number`, copying another invoice's lines `m_copy_sanad`, the payment list
// `m_pos`, the referral `m_auto`), the search and list tabs and the three picture tabs. Totals
// come from the purchase rules; load, checks, save and delete from the purchase store. It opens
// at the invoice its opener names, or at the last one.
class kharid_sanad : public documents::document_screen {
    Q_OBJECT
public:
    explicit kharid_sanad(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);

    // The store runs the checks on what the save reads back; the screen only refuses an account
    // typed but not picked.
    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }  // the store's delete names its own refusals

    // The invoice shown, as read back from the controls (numbers read strictly).
    kharid_invoice read_invoice();
    // Recomputes the tax classes, the open additions and the five totals and shows them.
    kharid_totals calc_totals();
    // Shows the totals held (`totals_`), the signed ones coloured.
    void show_totals();
    // The totals of `inv` by this screen's rules (the pro-forma's or the invoice's), without
    // showing them.
    kharid_totals totals_of(kharid_invoice& inv);
    // The totals' rules of this screen: the review's, the return's or the invoice's.
    kharid_totals_for totals_rule() const {
        return look_.review ? kharid_totals_for::review
                            : look_.returns ? kharid_totals_for::returns : kharid_totals_for::entry;
    }
    // The unit serials of the current line in the serial sheet.
    void edit_line_serials();
    // The preview of printed layout `form` (1 to 4) of the invoice shown: its lines as last loaded
    // or saved.
    void print_invoice(int form);
    // Every invoice of the search list shown in turn and printed in the company's layout on the
    // default printer, without a preview.
    void print_found();

protected:
    // Colours the signed totals by their sign.
    void paint_signed_totals();
    // One total's text; on a received pro-forma a zero total shows as empty text.
    void put_total(const QString& name, const QString& text);
    // The payment list writes its designed grid layout to the user's layout folder when the file
    // is missing (`kharid_pos.grd`, the return's `kharid_return_pos.grd`); it never reads it back.
    void keep_payment_layout(QWidget* list);
    // Each time `list` opens, its column `list_column` takes the width of the lines grid's
    // `grid_column`.
    // The refusal of a picture save or delete on a final or approved document, before any question.
    void check_pictures_writable();
    void widen_on_open(widgets::grid_drop_down* list, const QString& list_column, const QString& grid_column);
    // What tells the purchase-side entry screens apart while they are built: the purchase
    // invoice screen and the purchase return screen share everything else.
    struct shape {
        QString name, caption;
        QStringList picture_tabs;  // the captions of the picture tabs, one slot each
        bool returns = false;      // the return's header box, tools and search filters
        bool proforma = false;     // a received pro-forma: the request box, no posting fields
        bool review = false;       // one document reviewed: nothing stored, no search, list or tools
    };
    // Builds the screen without showing a document (the caller shows one once it is built).
    kharid_sanad(session_state& session, const shape& look, QWidget* parent);

    // The stored document with this serial, with the screen's signs.
    virtual std::optional<loaded_kharid> read_document(qint64 serial);
    // Writes an approval mark of the stored document at once (after checking it is the one
    // loaded); answers its identity afterwards.
    virtual documents::document_identity write_mark(bool red, bool on);
    // The kinds the navigation and the search walk.
    virtual kharid_kinds kinds() const { return {}; }
    // The kind under which the office automation holds the document's referrals (0: none).
    virtual int referral_kind() const { return kharid_automation_kind; }
    // The pictures store of the document and the picture kind of a picture tab.
    virtual kharid_picture_store picture_store();
    virtual int picture_kind(int slot) const;
    virtual void copy_invoice();
    virtual void delete_invoice();
    virtual std::optional<rendered_kharid> render_shown(int form);
    // Shows the requested document, or the last one when it is not there (after saying so).
    void open_at(qint64 open_serial);
    // The review of one document (the review screens): shows it, or says it is not there and
    // shows nothing; then the read-only mode in which the lines and additions take typing that
    // is worked out and never stored. The search and list pages and the tools are set apart, the
    // linked receipt or issue opens from `SSCommand1`, and `reply` (the referral answer, added as
    // the last inner tab) stays open.
    void open_review(qint64 serial, QWidget* reply);
    // The first stored document with this number of the supplier (the find box of `mfactor`).
    virtual std::optional<qint64> serial_of_factor(const QString& factor);
    // F2 saves and F5 begins a new document when the purchase settings turn the keys on.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    bool load_serial(qint64 serial) override;
    void apply_rights() override;
    void mode_changed() override;
    bool tabs_open_without_document() const override { return look_.review; }
    void begin_new() override;
    // Begins a new document dated `date`, keeping the vendor and the agent of the document shown
    // (`parties`) and its warehouse and nature (`stock_and_nature`).
    void begin_new_keeping(bool parties, bool stock_and_nature, const QString& date);
    // The screen emptied for a new document dated today, one blank additions row.
    void begin_blank();
    std::optional<QString> save_record() override;
    void delete_record() override {}
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return {}; }
    void tab_shown(int index) override;

    // kharid_sanad.cpp
    QWidget* build_header(QWidget* page);
    QWidget* build_more(QWidget* page);
    QWidget* build_tools(QWidget* page);
    // A button that shows the hidden number box `box_name` beside it, emptied and focused; `act`
    // runs when the box is left while shown (the copies from another document).
    void add_number_button(QHBoxLayout* row, const char* button, const QString& caption, const char* box_name,
                           std::function<void()> act);
    void build_grids(QWidget* page);
    void apply_settings();
    void show_lines(const kharid_invoice& inv);
    void show_additions(const kharid_invoice& inv);
    void add_line_row(const kharid_line& l);
    void read_lines(kharid_invoice& inv);
    // Before a save: the cursor goes to the item cell of the first line with a quantity or an
    // amount but no item, which the store refuses.
    void point_at_line_without_item(const kharid_invoice& inv);
    // The additions rows the totals walk: every row with a name or an amount (an amount typed
    // without a name counts as a deduction, though it is never stored). Returns the grid row of
    // each addition read, in order.
    std::vector<int> read_additions(kharid_invoice& inv);
    // Drops the rows without a name, which are counted but neither stored nor printed.
    static void drop_unnamed_additions(kharid_invoice& inv);
    void put_addition(int row, const sales::sale_invoice_addition& a);
    void on_cell_changed(int row, const QString& column);
    // A received pro-forma's current line takes the price of the item chosen in `list`.
    void take_chosen_price(widgets::grid_drop_down* list, int position);
    void open_payments();
    // The approved lines of the purchase request `copy_sanad1` names, appended to the lines.
    void copy_request();
    // The additions tab: the grid with the spreading button (none on a received pro-forma).
    QWidget* build_additions_page(QWidget* parent);
    // Spreads the open additions and deductions over the lines' fees and amounts and marks them
    // spread (`calc_amount`).
    void spread_additions();
    void find_by(const QString& name);
    void open_linked(const QString& button);
    QWidget* similar_items(QWidget* parent);
    // The label of the final total: `sum_final` on a received pro-forma, else `sum_amount_f`.
    QString final_total() const {
        return look_.proforma ? QStringLiteral("sum_final") : QStringLiteral("sum_amount_f");
    }
    // A store holding the screen's purchase settings.
    kharid_invoice_store store();
    // The purchase settings, read at their first use and kept while the screen is open: a change
    // reaches the screen when it is opened again.
    const masterdata::base_data::kharid_settings& settings();
    // kharid_sanad_tabs.cpp
    QWidget* build_search_tab();
    QWidget* build_list_tab();
    QWidget* build_picture_tab(int slot);
    kharid_search_filters read_search_filters();
    void run_search();
    // Fills the result list again after a save or a delete, keeping the row of `keep` (else the
    // row that was current) and the tab shown.
    void search_again(qint64 keep = 0);
    void fill_results(bool totals = true);
    void clear_search();
    // The batch stock issue of the returns the list holds (after the right, the list and the
    // stocktaking are checked).
    void issue_listed();
    void show_found_lines();
    void show_slot_picture(int slot, int radif);
    void picture_save(int slot);
    void picture_delete(int slot);
    void picture_step(int slot, int step);
    // The entry's tools of a picture tab (choose, scan, zoom, clear, print, save, delete).
    struct picture_tools {
        QPushButton *find = nullptr, *scan = nullptr, *zoom = nullptr, *clear = nullptr, *print = nullptr,
                    *save = nullptr, *remove = nullptr;
    };
    picture_tools add_picture_tools(
        int slot, const std::function<QPushButton*(const QString&, const QString&, widgets::picture, bool)>& add);
    // A browse button of a picture tab. The review and the pro-forma step by number: next to the
    // number after the one shown or else to the last, previous to the number before or nowhere.
    void browse_picture(int slot, int step);
    void numbered_picture_step(int slot, int step);
    // The review's opening of a picture tab: its first picture, the browsing number kept.
    void open_review_picture(int slot);

    QLineEdit* box(const char* name) const;
    QPlainTextEdit* remarks() const;
    QCheckBox* check(const char* name) const;
    widgets::lookup_combo* pick(const char* name) const;

    loaded_kharid loaded_;
    kharid_totals totals_;
    lookup_lists lookups_;
    QWidget* entry_page_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* additions_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::data_grid* results_ = nullptr;
    widgets::data_grid* found_lines_ = nullptr;
    widgets::grid_drop_down* items_ = nullptr;
    widgets::grid_drop_down* additions_list_ = nullptr;
    // Per picture tab (invoice, requests, pro-formas): its panel, the serial whose pictures it
    // read last and the number of the picture it shows (0 none).
    shape look_;
    widgets::picture_panel* pictures_[3] = {};
    qint64 picture_serial_[3] = {};
    int picture_radif_[3] = {};
    bool picture_unsaved_[3] = {};  // a chosen or scanned picture not yet saved is displayed
    bool computing_ = false;
    bool f2f5_ = false;
    QWidget* picture_pages_[3] = {};
    std::optional<masterdata::base_data::kharid_settings> settings_;
    // The company's warehouse settings as read when the screen opened (the barcode collector, the
    // receipt of a save).
    std::optional<sales::stock_setup> stock_settings_;
    // What a review has no use for, kept apart from the screen (its code still holds it).
};

// The lines of a purchase document's lines grid (the invoice, the return, the received pro-forma
// and their reviews share it), in the grid's designed order; the hidden columns carry the
// attribute as loaded, the unit serials and the tax class the totals write. The return's lines
// (`with_discount` false) have no line discount column.
const line_description<kharid_line>& kharid_lines(bool with_discount = true);

// Registers the purchase invoice screen with the main window's screen registry.
void register_purchase_screens();

}  // namespace purchase
