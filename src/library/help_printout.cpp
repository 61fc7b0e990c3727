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
#include "platform/widgets/widgets_style.h"
#include "platform/db/row_set.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"

void show_help_printout(const QVector<help_topic>& topics) {
    run_guarded(QStringLiteral("help_system_rep"), [&] {
        // The design is the layout file help_system_rep.rpx of the library, compiled in.
        report::layout l = report::builtin_layout(QStringLiteral("help_system_rep"));
        set_up_print_layout(l.name, l, current_session());

        std::vector<QVector<QVariant>> rows;
        for (const help_topic& t : topics) rows.push_back({t.name, t.caption, t.attach.trimmed()});
        db::row_set data({QStringLiteral("name"), QStringLiteral("caption"), QStringLiteral("attach")}, rows);
        report::report_run run(l);
        run.set_data(data);
        report::report_document doc = run.render();

        QDialog window(dialog_parent());
        window.setObjectName(QStringLiteral("help_system_rep"));
        window.setWindowTitle(l.title);
        auto* v = new QVBoxLayout(&window);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(new report::report_preview(std::move(doc), &window));
        window.resize(report::report_preview::window_size(current_session().zoom));
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect a = s->availableGeometry();
            window.move(a.x() + (a.width() - window.width()) / 2,
                        a.y() + widgets::widgets_style::twips_to_pixels(1000, &window));
        }
        window.exec();
    });
}
