#include "library/work_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

namespace library {

work_progress::work_progress(QWidget* parent, const QString& label)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("انصراف"), 0, 0, parent)) {
    dialog_->setObjectName(QStringLiteral("work_progress"));
    dialog_->setWindowTitle(label.trimmed());
    dialog_->setLayoutDirection(Qt::RightToLeft);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(300);
    dialog_->setValue(0);
}

work_progress::~work_progress() = default;

bool work_progress::cancelled() const { return dialog_->wasCanceled(); }

progress_report work_progress::report() {
    return [this](qint64 done, qint64 total) {
        // The bar counts in thousandths, so that any total fits its whole numbers.
        dialog_->setMaximum(1000);
        dialog_->setValue(total > 0 ? int(std::min<qint64>(done, total) * 1000 / total) : 0);
        QCoreApplication::processEvents();
        if (dialog_->wasCanceled()) throw work_cancelled();
    };
}

namespace {
int session_works = 0;
}  // namespace

session_work_scope::session_work_scope() { ++session_works; }
session_work_scope::~session_work_scope() { --session_works; }
bool session_work_running() { return session_works > 0; }

}  // namespace library
