#pragma once

// The secretary's book screen `monshi_rozaneh_book`: the registers' rows of a period with their
// filters.

#include <QWidget>

#include "platform/report/report_page.h"

class QComboBox;
class QLineEdit;

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace office {

class secretary_book_screen : public QWidget {
    Q_OBJECT
public:
    explicit secretary_book_screen(QWidget* parent = nullptr);
    void search();  // `m_calc`
    void clear();   // `m_undo`
    // The printed book `monshi_rozaneh_book_rep`: the rows the grid shows, in its order, with the
    // filters in the page header. `message` gets the notice of an unreadable edited copy.
    report::report_document print_book(QString* message = nullptr) const;
    void show_print();

private:
    void reset_dates();

    widgets::jalali_date_edit* from_ = nullptr;
    widgets::jalali_date_edit* to_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    QLineEdit* person_code_ = nullptr;
    QLineEdit* person_name_ = nullptr;
    QComboBox* situation_ = nullptr;
    QComboBox* result_ = nullptr;
    widgets::lookup_combo* projeh_ = nullptr;
    QLineEdit* attach_ = nullptr;
    widgets::data_grid* grid_ = nullptr;
};

// Declares the printed book with the print command.
void register_secretary_book_print();

}  // namespace office
