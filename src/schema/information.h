#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The system-information and maintenance screen: the session's connection and folders, the
// first weekday of the year and the user's zoom factor, and the administrator's maintenance
// tools. The tools behind the service code open only for a user who also holds an
// administration right; every change runs in a transaction, reports its errors and writes its
// audit row.
class information : public QDialog {
    Q_OBJECT
public:
    explicit information(QWidget* parent = nullptr);

    // Shows the maintenance tools (after a matching service code and an administration right).
    void unlock_maintenance();
    bool maintenance_unlocked() const { return unlocked_; }

protected:
    void done(int r) override;

private:
    void check_service_code();
    void rebuild();
    void create_views();
    void convert_letters(bool to_persian);
    void delete_tabs();
    void send_sql();
    void delete_layouts();

    QTabWidget* tabs_;
    QComboBox* mweek_;
    QComboBox* mzarib_resize_;
    QLineEdit* mpassword_;
    QLineEdit* text_sql_;
    QList<QWidget*> service_widgets_;
    bool unlocked_ = false;
    bool code_box_open_ = false;
    int failed_codes_ = 0;
};
