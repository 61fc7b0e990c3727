#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class main_window_host;
class QWidget;

// The toolbar's export list, in its order: each entry as the list shows it and the dispatcher
// knows it.
const QStringList& export_entries();

// A path shown inside a Persian sentence: kept left to right as one piece, so that the
// right-to-left display does not move its slashes and dots to the other end.
QString path_for_sentence(const QString& path);

// The dispatcher of the export list: the spreadsheet and XML exports of the active grid, and the
// printed-report exports handed to the report side.
class export_command {
public:
    explicit export_command(main_window_host& host) : host_(host) {}

    // Runs one entry (its key: "Excel", "XML", "HTML", ...).
    void run(const QString& entry);

private:
    void excel(QWidget* screen, const QString& destination, const QString& export_folder);
    void xml(QWidget* screen, const QString& destination, const QString& export_folder);

    main_window_host& host_;
};
