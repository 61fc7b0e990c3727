#pragma once

#include <QDialog>

class QLineEdit;

// The dialog that confirms a saved report's name: `Text1` shows the proposed name; `ok` takes
// the typed name when it is not blank, `anseraf` keeps the proposed one. Either way the report
// is then saved.
class save_report : public QDialog {
    Q_OBJECT
public:
    explicit save_report(const QString& proposed, QWidget* parent = nullptr);
    QString chosen_name() const { return name_; }

private:
    QString name_;
    QLineEdit* text_;
};
