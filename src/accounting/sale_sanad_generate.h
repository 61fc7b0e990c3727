#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "accounting/draft_voucher.h"
#include "accounting/draft_voucher_checks.h"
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

// What a generator reads from the screen that opened it, at the moment it builds, summarises or
// posts: the opener's listed document lines (or register rows) and its period texts.
struct generator_source {
    std::function<db::row_set()> listed;  // one row per listed document line
    std::function<std::pair<QString, QString>()> period;
    // Legal deductions: the register's rows as typed (the other generators leave it unset).
    std::function<std::vector<deduction_row>()> deductions;
    std::function<std::vector<qint64>()> listed_serials;  // the register's invoices, for the usage-log text
    // Treasury voucher: the opener of a line's treasury document (its serial and kind 1 to 4).
    std::function<void(qint64 serial, int kind)> open_treasury_document;
    // A voucher its source area builds, checks and posts by rules of its own (the treasury voucher
    // from the treasury list); the window shows, edits and summarises the draft through these.
    struct own_steps {
        std::function<QString(db::connection&, int company)> read_layout;  // the stored layout, as it is
        std::function<void(db::connection&, int company, const QString& layout)> store_layout;
        std::function<QString()> guide;  // shown while the explanation box is empty
        // The draft of the chosen layout; the steps keep the source rows its post marks.
        std::function<std::vector<draft_row>(db::connection&, int company, const QString& layout, int col_width)> build;
        std::function<std::vector<QStringList>()> marked;  // those source rows as the taken list shows them
        std::function<std::vector<draft_row>(const std::vector<draft_row>&, const QString& from, const QString& to)>
            summarise;
        std::function<std::optional<draft_failure>(const QString& layout, const QString& date,
                                                   const std::vector<draft_row>&, const voucher_chart&, int col_width)>
            check;
        std::function<draft_post(const generator_context&, const QString& layout, const QString& date,
                                 const std::vector<draft_row>&)>
            post;
    } own;
    // Purchase voucher: the opener of a line's purchase invoice.
    std::function<void(qint64 serial)> open_source;
};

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
    // Checks, asks and posts; true after a post.
    bool post();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void store_settings();
    // `chosen`: the user picked the layout in the list (some explanations differ from those shown on opening).
    void show_layout_text(bool chosen);
    bool purchase() const { return kind_ == generator_kind::purchases || kind_ == generator_kind::purchase_returns; }
    // The purchase side words the window's questions and notices without the blanks around them.
    QString worded(const QString& text) const { return purchase() ? text.trimmed() : text; }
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
