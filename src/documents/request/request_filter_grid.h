#pragma once

// The rows of the request search panels: a caption in the first column and a field beside it,
// or a from / to pair of fields with the "تا" button between them that copies the first into the
// second. Number fields take digits only; date fields check the date when they are left.

#include <QString>
#include <utility>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace widgets {
class jalali_date_edit;
}

namespace documents {

class request_filter_grid {
public:
    explicit request_filter_grid(QWidget* panel);

    QLineEdit* box(const char* name, bool number);
    widgets::jalali_date_edit* date(const char* name);
    // Each returns the row's caption. `copy`: the object name of the "تا" button ('' none).
    QLabel* pair(const QString& caption, QLineEdit* from, QLineEdit* to, const char* copy = "");
    QLabel* single(const QString& caption, QWidget* field);

private:
    QWidget* panel_;
    QGridLayout* grid_;
    int row_ = 0;
};

// The whole number a typed quantity bound of a request search stands for: "######" of the typed
// number (halves away from zero; 0 gives no bound). A text that is no number is given back for the
// search to refuse.
QString whole_quantity_bound(const QString& typed);
// The goods searches' quantity box: the plain whole number, left-aligned, while typed in (at most
// 9 characters), "###,###" and right-aligned once left (at most 11).
void use_whole_number_form(QLineEdit* box);

// Lays out a search page: the filter panel with the buttons "محاسبه" (`m_calc`) and "پاك كن"
// (`m_undo`) under it; gives the two buttons.
std::pair<QPushButton*, QPushButton*> lay_out_search_page(QWidget* page, QWidget* panel);

}  // namespace documents
