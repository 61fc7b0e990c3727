#pragma once

#include <QHash>
#include <memory>

#include "reports/book_frame.h"
#include "reports/sale_book_pish_query.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The pro-forma book `sale_book_pish`: the lines of the final sales pro-formas of the active
// company that pass its filters, with the list's totals, the per-item totals and a summary of the
// documents; m_sanad opens the pro-forma of the current line.
class sale_book_pish_screen : public book_frame {
    Q_OBJECT
public:
    explicit sale_book_pish_screen(session_state& s, QWidget* parent = nullptr);

    static book_description description();
    sale_book_filters filters() const;
    const proforma_book_result* result() const { return result_.get(); }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void build_filters();
    void load();
    void show_result(std::shared_ptr<proforma_book_result> r);
    widgets::lookup_combo* picker(const QString& name, const QString& kind);
    widgets::lookup_combo* agent_picker(const QString& name);

    std::shared_ptr<proforma_book_result> result_;
};

}  // namespace reports
