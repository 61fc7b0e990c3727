#pragma once

#include <QDialog>

class QTableWidget;

// The database information screen: every table of the fiscal-year database with its row count.
class information_database : public QDialog {
    Q_OBJECT
public:
    explicit information_database(QWidget* parent = nullptr);

private:
    void fill();
    QTableWidget* grid_;
};
