#pragma once

#include <QHash>
#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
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
class sale_book_screen : public report_frame {
    Q_OBJECT
public:
    explicit sale_book_screen(session_state& s, QWidget* parent = nullptr);

    // The filters as the panel now holds them (a picker that shows no text gives no code).
    sale_book_filters filters() const;
    const sale_book_result* result() const { return result_.get(); }
    // The default period of the company, as the opening and the clear set it.
    void set_default_period();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void build_range_strip();
    void build_page1(QWidget* page);
    void build_page2(QWidget* page);
    void build_results();
    void load();
    void show_result(std::shared_ptr<sale_book_result> r);
    widgets::lookup_combo* picker(QWidget* page, const QString& name, const QString& kind);
    widgets::lookup_combo* agent_picker(QWidget* page, const QString& name);
    QString code_of(const QString& picker) const;
    QLineEdit* line(QWidget* page, const QString& name);
    QCheckBox* box(QWidget* page, const QString& name, const QString& caption);
    void exclusive(const QString& a, const QString& b);

    lookup_lists lists_;
    int date_report_ = 1;
    db::row_set agents_;
    QTabWidget* pages_ = nullptr;
    QHash<QString, QLineEdit*> lines_;
    QHash<QString, QCheckBox*> boxes_;
    QHash<QString, widgets::lookup_combo*> pickers_;
    QHash<QString, QComboBox*> texts_;  // editable text lists (class, group, natures, ...)
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    widgets::jalali_date_edit *pool1_ = nullptr, *pool2_ = nullptr, *dist1_ = nullptr, *dist2_ = nullptr;
    std::shared_ptr<sale_book_result> result_;
};

}  // namespace reports
