#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The backup screen: a verified backup of the active fiscal-year database in one to ten files,
// the hour at which the main window opens this screen by itself, and the purge of the action logs.
class BACKUP_system : public QDialog {
    Q_OBJECT
public:
    explicit BACKUP_system(QWidget* parent = nullptr);

    // The default file name for the session's fiscal year, now.
    static QString default_file_name();

private:
    void make_backup();
    void save_clock();
    void purge();

    QLineEdit* text1_;
    QLineEdit* text2_;
    QComboBox* mnumber_;
    QComboBox* mclock_;
    QCheckBox* with_compress_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* mdelete_;
    QLabel* label5_;
    QLabel* label1_;
    QProgressBar* progress_;
};
