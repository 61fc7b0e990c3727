#pragma once

#include <QHash>
#include <memory>
#include <optional>

#include "reports/book_frame.h"
#include "reports/described/proforma_book/sale_book_pish_query.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The pro-forma book `sale_book_pish`: the lines of the final sales pro-formas of the active
// company that pass its filters, with the list's totals, the per-item totals and a summary of the
// documents; m_sanad opens the pro-forma of the current line, or of the summary row chosen on
// the summary tab.
class sale_book_pish_screen : public typed_book<sale_book_filters, proforma_book_result> {
    Q_OBJECT
public:
    explicit sale_book_pish_screen(session_state& s, QWidget* parent = nullptr);

    static book_description description();
    sale_book_filters filters() const override;

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;
    void show_result(const proforma_book_result& r) override;

private:
    void build_filters();
    void load();
    widgets::lookup_combo* picker(const QString& name, const QString& kind, const QString& only_marked = {});
    widgets::lookup_combo* agent_picker(const QString& name);
    // A picker of the kind's rows read once, at the opening: its list is not read again later.
    // The kind's rows read once at opening, with the `trimmed` columns shown without their outer blanks.
    widgets::lookup_combo* read_once(const QString& name, const QString& kind, const QStringList& trimmed = {});
    // Appends the next page of the lines (grid 1) or of the summary (grid 3) to its grid, or every
    // row not yet read.
    void read_more(int number, int rows);  // see widgets::data_grid::set_fetch_rest
    // Sets the grids to read their other rows before a tool reads them, while any are left.
    void offer_rest();

    struct listing {
        int company = 0;
        sale_book_filters filters;
    };
    std::optional<listing> shown_;  // what the grids show
    struct paged {
        int loaded = 0, count = 0;  // rows read of those listed
    };
    paged lines_read_, summary_read_;
    db::row_set read_;  // the lines read, in the book's order
};

}  // namespace reports
