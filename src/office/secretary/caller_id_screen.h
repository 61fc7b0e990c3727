#pragma once

// The caller-ID log screen `monshi_caller_id`: the calls of a period with their filters, and the
// copy of a call's number onto a person's phone list.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QFrame;

namespace db {
class row_set;
}

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace office {

class caller_id_screen : public QWidget {
    Q_OBJECT
public:
    explicit caller_id_screen(QWidget* parent = nullptr);

    void search();  // `m_calc`
    void clear();   // `m_undo`
    // `m_update`: checks the current call and opens the person panel.
    void start_copy();
    // The panel's decision when its person list is left.
    void finish_copy();

private:
    void reset_dates();
    widgets::lookup_combo* person_box(QWidget* parent, const char* name, QLineEdit* code, QLineEdit* shown,
                                      const db::row_set& persons, bool reread_on_f9 = false);

    widgets::jalali_date_edit* from_ = nullptr;
    widgets::jalali_date_edit* to_ = nullptr;
    QLineEdit* shortest_ = nullptr;
    QLineEdit* longest_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    QLineEdit* person_code_ = nullptr;
    QLineEdit* person_name_ = nullptr;
    QComboBox* khat_ = nullptr;
    QComboBox* situation_ = nullptr;
    QLineEdit* attach_ = nullptr;
    QFrame* panel_ = nullptr;
    widgets::lookup_combo* copy_person_ = nullptr;
    QLineEdit* copy_code_ = nullptr;
    QLineEdit* copy_name_ = nullptr;
    widgets::data_grid* grid_ = nullptr;
    QString copy_tel_;
};

}  // namespace office
