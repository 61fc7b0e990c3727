#pragma once

// The phone book screen `monshi_tel`: the persons list with its letter index and its class and
// relation filters, and the chosen person's numbers, details and staff.

#include <QWidget>

#include "platform/db/row_set.h"

class QComboBox;
class QLineEdit;

namespace widgets {
class data_grid;
}

namespace office {

class phone_book_screen : public QWidget {
    Q_OBJECT
public:
    explicit phone_book_screen(QWidget* parent = nullptr);

    // Reads the list again: only active persons of the chosen class and relation.
    void apply_filters();
    // Narrows the list read to one initial ("همه": all).
    void choose_letter(const QString& letter);
    // Shows the details of the list's row.
    void copy_to_mem(int row);
    // `m_person`.
    void open_person();

private:
    void show_rows();

    db::row_set persons_;
    QString letter_;
    widgets::data_grid* list_ = nullptr;
    widgets::data_grid* letters_ = nullptr;
    widgets::data_grid* tels_ = nullptr;
    widgets::data_grid* staff_ = nullptr;
    QComboBox* tabag_ = nullptr;
    QComboBox* artabat_ = nullptr;
    QLineEdit* city_ = nullptr;
    QLineEdit* post_code_ = nullptr;
    QLineEdit* internet_ = nullptr;
    QLineEdit* e_mail_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* attach_ = nullptr;
};

}  // namespace office
