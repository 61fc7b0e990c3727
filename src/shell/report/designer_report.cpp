#include "shell/report/designer_report.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include "platform/report/report_designer.h"

designer_report::designer_report(const QString& file, report_prompts prompts, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("designer_report"));
    setWindowTitle(QFileInfo(file).fileName());
    designer_ = new report::report_designer(this);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(designer_);
    loaded_ = designer_->open_file(file);
    if (!loaded_ && prompts.error) prompts.error(designer_->last_error());
    connect(designer_, &report::report_designer::saved, this, [prompts](const QString&) {
        if (prompts.notice) prompts.notice(QStringLiteral(" ذخيره شد "));
    });
}
