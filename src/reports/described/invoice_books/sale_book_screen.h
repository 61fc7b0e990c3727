#pragma once

#include <QHash>
#include <memory>
#include <optional>

#include "reports/book_frame.h"
#include "reports/sale_book_query.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The sales invoice book `sale_book`: the lines of the final sales invoices of the active
// company that pass its filter panel, with six totals under the line grid, the per-item
// summary and the line view laid out for the commerce system.
class sale_book_screen : public typed_book<sale_book_filters, sale_book_result> {
    Q_OBJECT
public:
    explicit sale_book_screen(session_state& s, QWidget* parent = nullptr);

    static book_description description();
    sale_book_filters filters() const override;

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;
    void show_page(const db::row_set& lines) override;
    void show_result(const sale_book_result& res) override;

private:
    void build_range_strip();
    void build_page1(QWidget* page);
    // The person and centre lists, with the columns this book shows: serial, kind and name;
    // centre code and name. A person list holds its last choice in `stem`_code and `stem`_name.
    widgets::lookup_combo* person_picker(QWidget* page, const QString& name, const QString& stem);
    widgets::lookup_combo* centre_picker(QWidget* page, const QString& name);
    void build_page2(QWidget* page);
    void load();
    // Appends the next page of lines to the line grids, or every line not yet read.
    void read_more(int rows);  // see widgets::data_grid::set_fetch_rest
    // Sets the line grids to read their other lines before a tool reads them, while any are left.
    void offer_rest();

    db::row_set agents_;
    QTabWidget* pages_ = nullptr;
    std::optional<sale_book_listing> shown_;  // what the grids show
    book_lines listed_;                      // the lines read of those listed
    widgets::jalali_date_edit *pool1_ = nullptr, *pool2_ = nullptr, *dist1_ = nullptr, *dist2_ = nullptr;
};

}  // namespace reports
