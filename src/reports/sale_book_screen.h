#pragma once

#include <QHash>
#include <memory>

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
class sale_book_screen : public book_frame {
    Q_OBJECT
public:
    explicit sale_book_screen(session_state& s, QWidget* parent = nullptr);

    static book_description description();
    // The filters as the panel now holds them (a picker that shows no text gives no code).
    sale_book_filters filters() const;
    const sale_book_result* result() const { return result_.get(); }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void build_range_strip();
    void build_page1(QWidget* page);
    void build_page2(QWidget* page);
    void load();
    void show_result(std::shared_ptr<sale_book_result> r);

    db::row_set agents_;
    QTabWidget* pages_ = nullptr;
    widgets::jalali_date_edit *pool1_ = nullptr, *pool2_ = nullptr, *dist1_ = nullptr, *dist2_ = nullptr;
    std::shared_ptr<sale_book_result> result_;
};

}  // namespace reports
