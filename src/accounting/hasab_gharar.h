#pragma once

// The contracts list "ليست قراردادها " (`hasab_gharar`), opened modally by the main window's
// contract button: the company's final contracts, narrowed by one of four filter boxes (subject,
// party, date, number) in memory; the current row's number goes into `mnumber`, and `ansaraf`
// hands it to the main window (`chosen_gharar_number`) and closes the list.

#include <QDialog>
#include <QRect>
#include <vector>

#include "platform/db/row_set.h"

struct session_state;
class QLineEdit;

namespace widgets {
class data_grid;
}

namespace accounting {

void register_contract_list_screen();

class hasab_gharar : public QDialog {
    Q_OBJECT
public:
    // `chosen` receives the number handed over (left as it is when the list closes otherwise).
    hasab_gharar(session_state& session, QString& chosen, QWidget* parent = nullptr);

    // Shows the rows whose `field` holds the box's text (every row for a blank text).
    void filter(const QString& field, const QString& typed);
    // Sorts the rows shown by `field`, ascending as text; the filter stays.
    void sort_by(const QString& field);
    int shown_rows() const;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void show_rows();
    // Places the filter boxes over their columns and the picker under the number column.
    void align();
    // A column's left edge and width in the coordinates of `strip`; empty when it is not shown.
    QRect column_span(const QString& field, QWidget* strip) const;

    QString& chosen_;
    QString filter_field_, filter_text_, sort_field_;
    db::row_set all_;
    widgets::data_grid* grid_ = nullptr;
    QLineEdit* number_ = nullptr;
    QWidget* filters_ = nullptr;
    QWidget* picker_ = nullptr;
    QWidget* hand_ = nullptr;
    std::vector<QLineEdit*> boxes_;
};

}  // namespace accounting
