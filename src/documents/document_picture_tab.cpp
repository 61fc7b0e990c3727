/*
 * Builds a page that shows one picture with its buttons, and turns a picture into a printed page.
 * The find, scan, clear, zoom and print buttons act on the panel directly, while the save and
 * remove buttons are handed back unconnected for the screen to wire. A print click passes the
 * displayed image to the print routine, which confirms, renders through the report layout, shows
 * the print dialog and then prints.
 */
#include "documents/document_picture_tab.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/find_file.h"
#include "library/picture_scan.h"
#include "library/report_layout_setup.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_printing.h"
#include "platform/report/report_run.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"

namespace documents {

namespace {

const QString cannot_print = QStringLiteral(" امکان پرينت تصوير وجود ندارد ");

}  // namespace

// The handlers use `screen` as their context object, so they are disconnected when it is
// destroyed. The print handler keeps `s` by reference, so the session must outlive the screen.
picture_tab make_picture_tab(QWidget* screen, session_state& s, const QString& viewer, const QString& suffix,
                             bool cancel_refused, bool with_print) {
    picture_tab t;
    t.page = new QWidget(screen);
    auto* v = new QVBoxLayout(t.page);
    t.view = new widgets::picture_panel(t.page);
    t.view->setObjectName(viewer);
    v->addWidget(t.view, 1);
    auto* row = new QHBoxLayout;
    QPushButton* find = widgets::push_button(t.page, QStringLiteral("mfind") + suffix, QStringLiteral("انتخاب"));
    QPushButton* scan = widgets::push_button(t.page, QStringLiteral("mscanner") + suffix, QStringLiteral("اسكنر"));
    QPushButton* clear = widgets::push_button(t.page, QStringLiteral("mclear") + suffix, QStringLiteral("پاك كن"));
    QPushButton* zoom = widgets::push_button(t.page, QStringLiteral("mzoom") + suffix, QStringLiteral("بزرگ نمايي"));
    QPushButton* print =
        with_print ? widgets::push_button(t.page, QStringLiteral("mprint") + suffix, QStringLiteral("چاپ")) : nullptr;
    t.save = widgets::push_button(t.page, QStringLiteral("picture_save") + suffix, QStringLiteral("ذخيره تصوير"));
    t.remove = widgets::push_button(t.page, QStringLiteral("picture_delete") + suffix, QStringLiteral("حذف تصوير"));
    // The list fixes the order of the buttons in the row; `print` is null on a tab built without
    // it and is skipped.
    for (QPushButton* b : {find, scan, clear, zoom, print, t.save, t.remove})
        if (b) row->addWidget(b);
    row->addStretch(1);
    v->addLayout(row);

    // The handlers capture this pointer rather than `t`, which is a local returned by value.
    widgets::picture_panel* view = t.view;
    QObject::connect(find, &QPushButton::clicked, screen, [screen, view] {
        const QString path = QFileDialog::getOpenFileName(screen, QString(), QString(), picture_file_filter());
        // A file the viewer cannot read leaves it as it was, without a message.
        if (!path.isEmpty() && view->load_file(path)) view->set_fit(false);
    });
    QObject::connect(scan, &QPushButton::clicked, screen, [screen, view] { library::scan_into(screen, view); });
    QObject::connect(clear, &QPushButton::clicked, screen, [view] { view->clear(); });
    QObject::connect(zoom, &QPushButton::clicked, screen, [view] {
        if (view->is_displayed()) view->set_fit(true);
    });
    if (print)
        QObject::connect(print, &QPushButton::clicked, screen, [screen, &s, view, cancel_refused] {
            if (view->is_displayed()) print_picture(screen, s, view->image(), cancel_refused);
        });
    return t;
}

// `message`, when given, is overwritten even if loading had nothing to say, so a caller can test
// it for empty. The start hook holds `picture` by reference, which is sound because the run is
// local and ends with this call.
report::report_document render_picture(const QImage& picture, const session_state& s, QString* message) {
    report::loaded_layout loaded =
        load_print_layout(picture_layout, s);
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    run.hooks.start = [&picture](report::report_run& r) {
        // A layout without this control is rendered as it stands, without the picture.
        if (!r.has_control(QStringLiteral("Image1"))) return;
        report::control& box = r.ctl(QStringLiteral("Image1"));
        box.picture = picture;
        if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return;
        // The picture keeps its shape: the box shrinks on one side and stays centred.
        const double scale = std::min(double(box.width) / picture.width(), double(box.height) / picture.height());
        // A box of 300 by 200 and a picture of 600 by 300 give a scale of min(0.5, 0.67) = 0.5, so
        // the box becomes 300 by 150 and moves down by 25. The offsets need the old box size, so
        // they are computed before width and height are overwritten.
        const int w = int(picture.width() * scale), h = int(picture.height() * scale);
        box.left += (box.width - w) / 2;
        box.top += (box.height - h) / 2;
        box.width = w;
        box.height = h;
    };
    return run.render();
}

void print_picture(QWidget* screen, const session_state& s, const QImage& picture, bool cancel_refused) {
    if (picture.isNull()) return;
    if (!active_prompts().yes_no(screen, QStringLiteral("آيا شما مطمئن هستيد ؟ "))) return;
    // The return for a closed dialog leaves only this lambda, so the check of `done` below still
    // runs.
    const bool done = guarded(screen, QStringLiteral("mprint"), [&] {
        QString message;
        // Rendering comes before the dialog, so a layout message appears even if the user then
        // cancels.
        const report::report_document doc = render_picture(picture, s, &message);
        if (!message.isEmpty()) active_prompts().notice(screen, message);
        QPrinter printer;
        QPrintDialog dialog(&printer, screen);
        // A print dialog closed without printing prints nothing; it says so only where a cancel
        // counts as a failed print.
        if (dialog.exec() != QDialog::Accepted) {
            if (cancel_refused) active_prompts().notice(screen, cannot_print);
            return;
        }
        if (!report::print_document(doc, printer)) active_prompts().notice(screen, cannot_print);
    });
    if (!done) active_prompts().notice(screen, cannot_print);
}

}  // namespace documents
