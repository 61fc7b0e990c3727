#pragma once

#include <QWidget>

#include "shell/report/report_prompts.h"

namespace report {
class report_preview;
}

// "نمايش گزارش ذخيره شده": shows a saved report file with all its pages, without running the
// report. Opening another file shows it in the same window.
class viewer : public QWidget {
    Q_OBJECT
public:
    explicit viewer(report_prompts prompts, QWidget* parent = nullptr);
    // The viewer control's document file; false (with the message) when it cannot be read.
    bool set_document_file(const QString& path);
    report::report_preview* pages() const { return preview_; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void fit_pages();  // the viewer control to the window, as on each activation
    report_prompts prompts_;
    report::report_preview* preview_;
};
