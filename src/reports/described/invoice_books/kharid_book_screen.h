#pragma once

#include <QHash>
#include <memory>
#include <optional>

#include "reports/book_frame.h"
#include "reports/kharid_book_query.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The purchase invoice book `kharid_book`: the lines of the final purchase invoices of the
// active company that pass its filter panel, with four totals under the line grid and the
// per-item summary; its buttons open the invoice and hand the listed invoices to the voucher,
// stock-receipt and stock-slip screens.
class kharid_book_screen : public typed_book<kharid_book_filters, kharid_book_result> {
    Q_OBJECT
public:
    explicit kharid_book_screen(session_state& s, QWidget* parent = nullptr);

    static book_description description();
    kharid_book_filters filters() const override;

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;
    void show_page(const db::row_set& lines) override;
    void show_result(const kharid_book_result& res) override;

private:
    void build_filters();
    void load();
    // Appends the next page of lines to the line grid, or every line not yet read.
    void read_more(int rows);  // see widgets::data_grid::set_fetch_rest
    // Sets the line grid to read its other lines before a tool reads them, while any are left.
    void offer_rest();

    std::optional<kharid_book_listing> shown_;  // what the grids show
    book_lines listed_;                         // the lines read of those listed
    widgets::jalali_date_edit *pool1_ = nullptr, *pool2_ = nullptr, *dist1_ = nullptr;
};

}  // namespace reports
