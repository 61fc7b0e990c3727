#pragma once

#include <QWidget>

#include "platform/report/report_page.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace report {

class page_view;

// The export's file path: `chosen` as the save dialog gave it, with the extension of the chosen
// filter ("PDF (*.pdf)") added when it has none of the export kinds (.pdf, .htm, .html, .txt,
// .tif, .tiff, .png); PDF when no filter is given.
QString export_path_with_extension(const QString& chosen, const QString& filter);
// A proposed file name made safe for a file system: characters a name cannot hold become blanks.
QString export_file_name(const QString& name);

// The preview window of a rendered report: a child window for the main window's MDI area,
// named after its layout (so that the print-side commands recognise it by its name ending in
// "REP"), with page navigation, zoom, printing and export of its pages.
class report_preview : public QWidget {
    Q_OBJECT
public:
    explicit report_preview(report_document doc, QWidget* parent = nullptr);

    const report_document& document() const { return doc_; }
    void set_document(report_document doc);  // shows a saved report in the same window

    int page_count() const { return int(doc_.pages.size()); }
    int current_page() const { return page_; }  // 0-based
    void show_page(int index);
    int zoom_percent() const { return zoom_; }
    void set_zoom(int percent);

    // The file name the export proposes, without its extension (a document's title and number);
    // the document's title, else the window's title, when none is set.
    void set_export_name(const QString& name) { export_name_ = name; }
    QString export_name() const;
    // The folder every preview's export starts in (the program's export folder).
    static void set_export_folder(const QString& folder);
    static QString export_folder();

    // The window size of a preview in pixels at the user's zoom factor: 11700 × 7860 twips
    // enlarged by the factor, as the layouts place their preview windows.
    static QSize window_size(int user_zoom);

public slots:
    void print_with_dialog();
    void export_with_dialog();

signals:
    void page_changed(int index);

protected:
    void keyPressEvent(QKeyEvent* e) override;  // Page Up/Down, Home, End

private:
    void update_controls();

    report_document doc_;
    QString export_name_;
    int page_ = 0;
    int zoom_ = 100;
    page_view* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* page_label_ = nullptr;
    QComboBox* zoom_box_ = nullptr;
    QToolButton *first_ = nullptr, *prev_ = nullptr, *next_ = nullptr, *last_ = nullptr;
};

}  // namespace report
