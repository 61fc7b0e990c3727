#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The toolbar's search and filter dialogs and the plain phrase dialog of the selection screens.
// They search nothing themselves: OK and cancel hand the phrase and its options back through the
// session's search fields (search_text, search_ok, search_option, search_tarkib, search_or_flag)
// and remember where the dialog stood. Esc closes without changing any field.
class search_dialog_base : public QDialog {
    Q_OBJECT
public:
    QLineEdit* text1() const { return text1_; }

protected:
    search_dialog_base(const QString& object_name, const QString& caption, QWidget* parent);
    // The AND/OR and combined-words options (find_string and filter_string).
    void add_combination_options(QWidget* host);
    void read_options_from_session();
    void write_options_to_session();
    void remember_position();
    void changeEvent(QEvent* e) override;
    virtual void on_ok() = 0;
    void on_cancel();

    QLineEdit* text1_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* anseraf_ = nullptr;
    QGroupBox* ssframe1_ = nullptr;
    QCheckBox* tarkib_ = nullptr;
    QCheckBox* or1_ = nullptr;
    QCheckBox* and1_ = nullptr;
    QLabel* label1_ = nullptr;  // the slow-search warning of find_string
};

class find_string : public search_dialog_base {
    Q_OBJECT
public:
    explicit find_string(QWidget* parent = nullptr);

protected:
    void on_ok() override;

private:
    QCheckBox* sscheck1_;  // from the current row
    QCheckBox* sscheck2_;  // from the first row
};

class filter_string : public search_dialog_base {
    Q_OBJECT
public:
    explicit filter_string(QWidget* parent = nullptr);

protected:
    void on_ok() override;
};

class find_string_sale : public search_dialog_base {
    Q_OBJECT
public:
    explicit find_string_sale(QWidget* parent = nullptr);

protected:
    void on_ok() override;
};
