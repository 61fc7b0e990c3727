/*
 * Scans one page from a chosen scanner into a picture panel. scan_into lists the devices, lets the
 * person pick one, scans and sets the image. Listing and scanning run on a worker thread while the
 * calling thread keeps handling paint events. The devices come from SANE unless set_scan_source
 * has put another source in place.
 */
#include "library/picture_scan.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "library/user_prompts.h"
#include "platform/widgets/picture_panel.h"

namespace library {

namespace {

class sane_source : public scan_source {
public:
    std::vector<io::scanner_device> scanners() override { return io::scanners(); }
    io::scanned_page scan(const QString& device, io::scan_state& state) override {
        return io::scan_page(device, state);
    }
};

// Not owned: a source placed here must outlive every scan that uses it.
scan_source* placed = nullptr;

scan_source& source() {
    static sane_source sane;
    return placed ? *placed : sane;
}

const QString no_scanner = QStringLiteral(" اسكنر قابل دسترس نميباشد ");

// Runs `work` on a worker thread; the screens keep painting meanwhile but take no input, and no
// window stands over them.
template <class T, class F>
T off_screen(F work) {
    // Shared with the detached thread, which may still be leaving the task when the result is
    // ready and this function returns. `work` runs off the GUI thread and must not touch widgets.
    auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
    std::future<T> done = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    while (done.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // An exception thrown by `work` comes out here, on the calling thread.
    return done.get();
}

// The list the person picks the scanner from; nothing when it is closed without a pick.
std::optional<QString> pick_scanner(QWidget* screen, const std::vector<io::scanner_device>& found) {
    QDialog dialog(screen);
    dialog.setObjectName(QStringLiteral("select_scanner"));
    dialog.setWindowTitle(QStringLiteral("انتخاب اسكنر"));
    dialog.setLayoutDirection(Qt::RightToLeft);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("scanner_list"));
    // Two devices of one make and model are told apart by SANE's own names; a Latin label ends
    // with a left-to-right mark so that its closing bracket stays where it belongs in the list.
    for (const io::scanner_device& d : found) {
        // The count includes the device itself, so more than 1 means another one has the same
        // label.
        const auto same = std::count_if(found.begin(), found.end(),
                                        [&d](const io::scanner_device& o) { return o.label() == d.label(); });
        list->addItem(d.label() + (same > 1 ? QStringLiteral(" [") + d.name + QLatin1Char(']') : QString()) +
                      QChar(0x200E));
    }
    // The first row is preselected, so Enter takes it; scan_into does not call this with an empty
    // list.
    list->setCurrentRow(0);
    auto* ok = new QPushButton(QStringLiteral("تاييد"), &dialog);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), &dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* v = new QVBoxLayout(&dialog);
    v->addWidget(list);
    v->addLayout(buttons);
    dialog.resize(420, 260);
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
    // The rows were added in the order of `found` and are not sorted, so the row is the index. The
    // device name is returned, as labels may repeat.
    return found[std::size_t(list->currentRow())].name;
}

}  // namespace

void set_scan_source(scan_source* s) {
    // Null goes back to SANE.
    placed = s;
}

bool scan_into(QWidget* screen, widgets::picture_panel* view) {
    if (!view) return false;
    // Taken once, so listing and scanning use the same source even if another is placed while
    // events are handled.
    scan_source* from = &source();
    const auto found = off_screen<std::vector<io::scanner_device>>([from] { return from->scanners(); });
    if (found.empty()) {
        active_prompts().notice(screen, no_scanner);
        return false;
    }
    // With no scanner the old picture stays; from here on a cancelled pick or a failed scan leaves
    // the panel empty.
    view->clear();
    const std::optional<QString> device = pick_scanner(screen, found);
    if (!device) {
        active_prompts().notice(screen, no_scanner);
        return false;
    }
    // The worker's function holds its own share of the state and a copy of the device name, so
    // neither depends on this function's locals.
    auto state = std::make_shared<io::scan_state>();
    const auto page = off_screen<io::scanned_page>([from, state, name = *device] { return from->scan(name, *state); });
    // A null image is how a failed scan shows itself; it gets the same notice as a missing
    // scanner.
    if (page.image.isNull()) {
        active_prompts().notice(screen, no_scanner);
        return false;
    }
    view->set_image(page.image);
    return true;
}

}  // namespace library
