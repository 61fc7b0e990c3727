/*
 * Shows a saved report file in a preview that follows the window's size. It starts with an empty
 * document, which set_document_file replaces once a file has loaded. The preview is fitted at
 * construction and again when the screen is activated.
 */
#include "shell/report/viewer.h"

#include <QEvent>
#include <algorithm>

#include "library/show_form.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/widgets_style.h"

viewer::viewer(report_prompts prompts, QWidget* parent) : QWidget(parent), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("viewer"));
    setWindowTitle(QStringLiteral("نمايش گزارش ذخيره شده"));
    preview_ = new report::report_preview(report::report_document{}, this);
    preview_->setObjectName(QStringLiteral("ARViewer21"));
    // Must come before fit_pages(), which reads the window's size.
    resize(900, 680);
    fit_pages();
}

void viewer::fit_pages() {
    // The window's width less 200 twips and its height less 400.
    const int w = width() - widgets::widgets_style::twips_to_pixels(200, this);
    const int h = height() - widgets::widgets_style::twips_to_pixels(400, this);
    // A window smaller than the deductions gives 0 instead of a negative size.
    preview_->setGeometry(0, 0, std::max(0, w), std::max(0, h));
}

void viewer::changeEvent(QEvent* e) {
    if (screen_activated(this, e)) fit_pages();
    QWidget::changeEvent(e);
}

bool viewer::set_document_file(const QString& path) {
    report::report_document doc;
    QString error;
    // Loading into a local document leaves the pages on show untouched when the file cannot be
    // read.
    if (!report::load_report_file(path, doc, &error)) {
        if (prompts_.error) prompts_.error(error);
        return false;
    }
    preview_->set_document(std::move(doc));
    preview_->setObjectName(QStringLiteral("ARViewer21"));  // the control keeps its own name
    return true;
}
