#pragma once

#include <QHash>
#include <memory>
#include <optional>

#include "library/lookup_catalogue.h"
#include "library/lookup_views.h"
#include "reports/attribute_book_query.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// One screen for the nine attribute invoice books: the filter panel of the book's facet, the
// line grid with its totals, and the open-document button.
class attribute_book_screen : public report_frame {
    Q_OBJECT
public:
    attribute_book_screen(session_state& s, const attribute_book_kind& kind, QWidget* parent = nullptr);

    attribute_book_filters filters() const;
    const attribute_book_result* result() const { return result_.get(); }
    void set_default_period();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void build_filters();
    void build_grid();
    void load();
    void show_result(std::shared_ptr<attribute_book_result> r);
    // Appends the next page of lines to the line grid, or every line not yet read.
    void read_more(int rows);  // see widgets::data_grid::set_fetch_rest
    // Sets the line grid to read its other lines before a tool reads it, while any are left.
    void offer_rest();
    QLineEdit* line(const QString& name);
    // A from/to pair of boxes with its copy button; `by_number`: the document serials read as numbers.
    void text_range(const QString& caption, const QString& from, const QString& to, bool by_number = false);
    void date_range(const QString& caption, const QString& from, const QString& to);
    widgets::lookup_combo* picker(const QString& name, const QString& caption, const QString& kind);
    // The book's own columns (and rows) of a shared list.
    lookup_view list_view(const QString& name, const QString& kind) const;
    // The person and agent lists' columns: serial, the hidden kind, the name (`name_second`: the
    // name before the kind).
    static std::vector<widgets::grid_column> person_columns(bool name_second, int name_twips);
    QComboBox* text_list(const QString& name, const QString& caption, const QString& heading, int twips);
    QString code_of(const QString& picker) const;
    QString date_of(const QString& name) const;
    void place(const QString& caption, QWidget* w);
    bool is_sale() const { return kind_.side == report_side::sale; }

    attribute_book_kind kind_;
    lookup_lists lists_;
    int date_report_ = 1;
    int row_ = 1, column_ = 0;
    QHash<QString, QLineEdit*> lines_;
    QHash<QString, QCheckBox*> boxes_;
    QHash<QString, widgets::lookup_combo*> pickers_;
    QHash<QString, QComboBox*> texts_;
    QHash<QString, widgets::jalali_date_edit*> dates_;
    std::shared_ptr<attribute_book_result> result_;
    // The company and filters of the lines shown, while the grid shows the first of them.
    struct listing {
        int company = 0;
        attribute_book_filters filters;
    };
    std::optional<listing> shown_;
    int loaded_ = 0, line_count_ = 0;  // lines read of those listed
};

}  // namespace reports
