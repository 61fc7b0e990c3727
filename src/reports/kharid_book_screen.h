#pragma once

#include <QHash>
#include <memory>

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
    void clear_filters() override;
    void show_result(const kharid_book_result& res) override;

private:
    void build_filters();
    void load();

    widgets::jalali_date_edit *pool1_ = nullptr, *pool2_ = nullptr, *dist1_ = nullptr;
};

}  // namespace reports
