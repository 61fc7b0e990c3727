#include "library/work_progress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/widgets/data_grid_model.h"

namespace library {

namespace {
const QString window_name = QStringLiteral("work_progress");
int asides = 0;
}  // namespace

work_progress::work_progress(QWidget* parent, const QString& label) : parent_(parent), label_(label) {}

work_progress::~work_progress() {
    finish();
}

progress_report work_progress::report() {
    return [this](qint64 done, qint64 total) { step(done, total); };
}

// The window is made at the work's first report, never before: whatever the work asked before
// it began has been answered by then.
void work_progress::open() {
    auto* w = new QDialog(parent_);
    w->setObjectName(window_name);
    w->setWindowTitle(label_.trimmed());
    w->setLayoutDirection(Qt::RightToLeft);
    w->setWindowModality(Qt::ApplicationModal);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* v = new QVBoxLayout(w);
    auto* text = new QLabel(label_, w);
    text->setObjectName(QStringLiteral("label"));
    v->addWidget(text);
    auto* bar = new QProgressBar(w);
    bar->setObjectName(QStringLiteral("bar"));
    // The bar counts in thousandths, so that any total fits its whole numbers.
    bar->setRange(0, 1000);
    bar->setValue(0);
    v->addWidget(bar);
    auto* stop = new QPushButton(QStringLiteral("انصراف"), w);
    stop->setObjectName(QStringLiteral("cancel"));
    v->addWidget(stop, 0, Qt::AlignHCenter);
    // The button, Esc and the window's close box all stop the work.
    QObject::connect(stop, &QPushButton::clicked, w, &QDialog::reject);
    QObject::connect(w, &QDialog::rejected, w, [this] { cancelled_ = true; });
    w->resize(std::max(w->sizeHint().width(), 360), w->sizeHint().height());
    window_ = w;
}

void work_progress::step(qint64 done, qint64 total) {
    if (finished_) return;
    if (!started_.isValid()) started_.start();
    if (!window_) open();
    if (auto* bar = window_->findChild<QProgressBar*>(QStringLiteral("bar")))
        bar->setValue(total > 0 ? int(std::clamp<qint64>(done, 0, total) * 1000 / total) : 0);
    if (!window_->isVisible() && !cancelled_ && asides == 0 && started_.elapsed() >= show_after_ms) {
        window_->show();
        window_->raise();
        window_->activateWindow();
    }
    // Until the window stands over the screens, a click meant for them waits: the work holds
    // the session's connection.
    QCoreApplication::processEvents(window_ && window_->isVisible() ? QEventLoop::AllEvents
                                                                    : QEventLoop::ExcludeUserInputEvents);
    if (cancelled_) throw work_cancelled();
}

void work_progress::finish() {
    finished_ = true;
    if (!window_) return;
    QDialog* w = window_;
    window_ = nullptr;
    w->hide();
    delete w;
}

bool run_with_progress(QWidget* parent, const QString& label, const std::function<void(const progress_report&)>& work) {
    session_work_scope quiet;
    work_progress progress(parent, label);
    try {
        work(progress.report());
    } catch (const work_cancelled&) {
        progress.finish();
        return false;
    }
    progress.finish();
    return true;
}

progress_aside::progress_aside() {
    ++asides;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == window_name && d->isVisible()) {
            d->hide();
            hidden_.emplace_back(d);
        }
}

progress_aside::~progress_aside() {
    --asides;
    if (asides > 0) return;
    for (const QPointer<QDialog>& d : hidden_)
        if (d) {
            d->show();
            d->raise();
            d->activateWindow();
        }
}

bool progress_put_aside() {
    return asides > 0;
}

namespace {
int session_works = 0;
}  // namespace

// Grids reading the rest of a long list while idle would run their reads on the same connection.
session_work_scope::session_work_scope() {
    ++session_works;
    widgets::data_grid_model::hold_idle_reads(true);
}
session_work_scope::~session_work_scope() {
    --session_works;
    widgets::data_grid_model::hold_idle_reads(false);
}
bool session_work_running() { return session_works > 0; }

}  // namespace library
