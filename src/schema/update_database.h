#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Update of all databases: lists the fiscal-year databases of the server and, on confirmation,
// brings each to the current schema over a connection of its own, showing which one is being
// updated. A database that fails gets its own message; the others go on.
class update_database : public QDialog {
    Q_OBJECT
public:
    explicit update_database(QWidget* parent = nullptr);

private:
    void fill();
    void run();

    QLabel* label_;
    QTableWidget* grid_;
    QLineEdit* text1_;
    QPushButton* ok_;
    QPushButton* anseraf_;
};
