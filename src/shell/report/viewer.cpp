#include "shell/report/viewer.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include "platform/report/report_exports.h"
#include "platform/report/report_preview.h"

viewer::viewer(report_prompts prompts, QWidget* parent) : QWidget(parent), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("viewer"));
    setWindowTitle(QStringLiteral("نمايش گزارش ذخيره شده"));
    preview_ = new report::report_preview(report::report_document{}, this);
    preview_->setObjectName(QStringLiteral("ARViewer21"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(preview_);
}

bool viewer::set_document_file(const QString& path) {
    report::report_document doc;
    QString error;
    if (!report::load_report_file(path, doc, &error)) {
        if (prompts_.error) prompts_.error(error);
        return false;
    }
    preview_->set_document(std::move(doc));
    preview_->setObjectName(QStringLiteral("ARViewer21"));  // the control keeps its own name
    setWindowTitle(QStringLiteral("نمايش گزارش ذخيره شده") + QStringLiteral(" - ") + QFileInfo(path).fileName());
    return true;
}
