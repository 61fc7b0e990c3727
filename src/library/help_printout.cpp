/*
 * Turns help topics into a rendered report document and shows it in a modal preview window.
 * help_printout prepares the layout, the rows and the header, then renders; show_help_printout
 * calls it under run_guarded and hands the finished document to the preview.
 */
#include <QDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "library/error_handler.h"
#include "library/help_system.h"
#include "library/report_layout_setup.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/widgets_style.h"
#include "platform/db/row_set.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"

report::report_document help_printout(const QVector<help_topic>& topics) {
    // The design is the layout file help_system_rep.rpx of the library, compiled in.
    report::layout l = report::builtin_layout(QStringLiteral("help_system_rep"));
    // The session's settings go into the layout before the run is built from it.
    set_up_print_layout(l.name, l, current_session());

    std::vector<QVector<QVariant>> rows;
    // The values follow the order of the column names given to `data` below.
    for (const help_topic& t : topics) rows.push_back({t.name, t.caption, t.attach.trimmed()});
    db::row_set data({QStringLiteral("name"), QStringLiteral("caption"), QStringLiteral("attach")}, rows);
    report::report_run run(l);
    // The header: the software maker's company name and legal form, and its emblem.
    const auto set = [&run](const QString& name, const QString& text) {
        // A control the layout lacks is skipped, so a design without a label or the emblem still
        // prints.
        if (run.has_control(name)) run.ctl(name).text = text;
    };
    set(QStringLiteral("label1"), QStringLiteral("کوروند"));
    set(QStringLiteral("label2"), QStringLiteral("شركت نرم افزاري"));
    if (run.has_control(QStringLiteral("Image1")))
        run.ctl(QStringLiteral("Image1")).picture =
            widgets::list_icon({"arm_company", 1}).pixmap(QSize(128, 128)).toImage();
    run.set_data(data);
    return run.render();
}

void show_help_printout(const QVector<help_topic>& topics) {
    run_guarded(QStringLiteral("help_system_rep"), [&] {
        report::report_document doc = help_printout(topics);
        QDialog window(dialog_parent());
        window.setObjectName(QStringLiteral("help_system_rep"));
        // The title is read here because the document is moved into the preview further down.
        window.setWindowTitle(doc.title);
        auto* v = new QVBoxLayout(&window);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(new report::report_preview(std::move(doc), &window));
        window.resize(report::report_preview::window_size(current_session().zoom));
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect a = s->availableGeometry();
            // Centred across the free area, 1000 twips below its top: with 1920 pixels free and a
            // window 1000 wide, the left edge is 460 pixels in.
            window.move(a.x() + (a.width() - window.width()) / 2,
                        a.y() + widgets::widgets_style::twips_to_pixels(1000, &window));
        }
        // Blocks until the window is closed, which keeps the local dialog and its preview alive
        // meanwhile.
        window.exec();
    });
}
