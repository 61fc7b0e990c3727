#pragma once

#include <QHash>
#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/kharid_book_query.h"
#include "reports/report_frame.h"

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
class kharid_book_screen : public report_frame {
    Q_OBJECT
public:
    explicit kharid_book_screen(session_state& s, QWidget* parent = nullptr);

    // The filters as the panel now holds them (a picker that shows no text gives no code).
    kharid_book_filters filters() const;
    const kharid_book_result* result() const { return result_.get(); }
    void set_default_period();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void build_filters();
    void build_results();
    void load();
    void show_result(std::shared_ptr<kharid_book_result> r);
    widgets::lookup_combo* picker(QWidget* page, const QString& name, const QString& kind);
    QString code_of(const QString& picker) const;
    QLineEdit* line(QWidget* page, const QString& name);
    QCheckBox* box(QWidget* page, const QString& name, const QString& caption);
    void exclusive(const QString& a, const QString& b);

    lookup_lists lists_;
    int date_report_ = 1;
    QHash<QString, QLineEdit*> lines_;
    QHash<QString, QCheckBox*> boxes_;
    QHash<QString, widgets::lookup_combo*> pickers_;
    QHash<QString, QComboBox*> texts_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    widgets::jalali_date_edit *pool1_ = nullptr, *pool2_ = nullptr, *dist1_ = nullptr;
    std::shared_ptr<kharid_book_result> result_;
};

}  // namespace reports
