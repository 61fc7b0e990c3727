#pragma once

#include <QDialog>

// The fixed list of the system's new features.
class help_system_new : public QDialog {
    Q_OBJECT
public:
    explicit help_system_new(QWidget* parent = nullptr);
    static QString text();
};
