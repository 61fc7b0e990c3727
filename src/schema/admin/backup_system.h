#pragma once

#include <QDialog>
#include <QTime>

struct session_state;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace schema::admin {

// The backup screen: the folder, the file name and the number of files of a full backup of the
// fiscal-year database, the hour of the automatic opening, and the purge of the action logs.
class backup_system : public QDialog {
public:
    // `now` is the clock time the screen opens at (the reminder and the default name use it).
    explicit backup_system(session_state& s, QWidget* parent = nullptr, QTime now = QTime::currentTime());

    void make_backup();        // Command1
    void save_backup_hour();   // mclock losing the focus
    void purge_action_logs();  // MDELETE
    void open_help();          // help

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void load(const QTime& now);

    session_state& s_;
    QLineEdit* text1_;
    QLineEdit* text2_;
    QComboBox* mnumber_;
    QComboBox* mclock_;
    QCheckBox* with_compress_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* mdelete_;
    QPushButton* help_;
    QLabel* label5_;
    QLabel* label4_;
    QLabel* label7_;
    QLabel* label1_;
};

}  // namespace schema::admin
