#pragma once

#include <QWidget>

class QListWidget;

// "ليست گزارشات ذخيره شده": the saved reports of the export folder; `ok` opens the chosen one
// in the viewer (the list stays open), `anseraf` closes the list.
class load_report : public QWidget {
    Q_OBJECT
public:
    explicit load_report(const QString& export_folder, QWidget* parent = nullptr);
    void refresh();
    void choose(const QString& file_name);
    void open_chosen();  // ok

signals:
    void open_requested(const QString& path);

private:
    QString folder_;
    QListWidget* list_;
};
