#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "accounting/draft_voucher.h"
#include "accounting/draft_voucher_checks.h"
#include "accounting/generator_source.h"
#include "accounting/legal_deductions.h"
#include "accounting/voucher_generators.h"
#include "accounting/voucher_store.h"
#include "library/lookup_catalogue.h"
#include "platform/db/row_set.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
}  // namespace widgets

namespace accounting {

// The voucher generator window: builds a draft voucher from the documents its opener lists,
// lets the user edit and summarise it, and posts it. One window for every generator:
// `sale_sanad_generate` (sales invoices from the sales book), `sale_sanad_return_generate`
// (returns from the return screen) and `sale_sanad_generate_menus` (legal deductions from
// their register); `nagad_sanad_generate` (the treasury voucher from the treasury list);
// `kharid_sanad_generate` (purchase invoices from the purchase book) and
// `kharid_sanad_return_generate` (purchase returns from the purchase return screen).
class sale_sanad_generate : public QWidget {
public:
    sale_sanad_generate(session_state& s, generator_kind kind, generator_source source, QWidget* parent = nullptr);

    // The draft as the grid holds it (edits included); refuses an amount that is not a number.
    std::vector<draft_row> draft_rows() const;
    void show_draft(const draft_voucher& d);
    void build();
    void summarise();
    // Refuses a run of the purchase voucher over listed lines of which an invoice changed since
    // the book listed it.
    void refuse_changed_since_listed(const db::row_set& listed);
    // Checks, asks and posts; true after a post.
    bool post();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void store_settings();
    // `chosen`: the user picked the layout in the list (some explanations differ from those shown on opening).
    void show_layout_text(bool chosen);
    bool purchase() const { return kind_ == generator_kind::purchases || kind_ == generator_kind::purchase_returns; }
    // The purchase and treasury sides word the window's questions and notices without the blanks around them.
    QString worded(const QString& text) const {
        return purchase() || kind_ == generator_kind::treasury ? text.trimmed() : text;
    }
    void show_totals();
    void show_names();
    void remove_codes();
    void delete_rows();
    void show_keys();
    void open_document();
    // The pickers of the lines (accounts, detail accounts, centres, projects, contracts) with the
    // checks of typed codes and the F9 name filter; the names of the lines' accounts.
    void bind_pickers();
    void fill_names();
    bool take_account(widgets::grid_drop_down* list, bool detail, bool by_name, const QString& typed);

    session_state& s_;
    lookup_lists lists_;
    widgets::grid_drop_down* moein_ = nullptr;       // by code
    widgets::grid_drop_down* moein_name_ = nullptr;  // by name
    widgets::grid_drop_down* taf_ = nullptr;
    widgets::grid_drop_down* taf_name_ = nullptr;
    generator_kind kind_;
    generator_source source_;
    voucher_setup setup_;
    std::vector<qint64> taken_;
    QComboBox* layout_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    QCheckBox* mquvan_ = nullptr;
    QCheckBox* msummery_ = nullptr;
    widgets::data_grid* grid_ = nullptr;
    widgets::data_grid* taken_grid_ = nullptr;
    QLabel* sum_debit_ = nullptr;
    QLabel* sum_credit_ = nullptr;
    bool posted_ = false;
};

// Registers the three generators by name; each finds its opener among the open screens.
void register_voucher_screens();

}  // namespace accounting
