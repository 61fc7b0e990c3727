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
#include "platform/db/row_set.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"

namespace {

report::control text_control(const QString& name, int left, int top, int width, int height,
                             const QString& text = QString()) {
    report::control c = report::make_control(report::control_kind::label, name, left, top, width, height, text);
    c.font.size = 10;
    return c;
}

// The printed layout of help topics: the maker's name in the page header, one help text per
// detail band, the page number in the footer.
report::layout help_layout() {
    report::layout l;
    l.name = QStringLiteral("help_system_rep");
    l.title = QStringLiteral("فرم چاپي راهنماي سيستم");
    l.page.orientation = 1;
    const int width = 10500;

    report::section header = report::make_section(report::section_kind::page_header, QStringLiteral("PageHeader"), 900);
    report::control maker =
        text_control(QStringLiteral("label1"), 0, 100, width, 400, QStringLiteral("شركت نرم افزاري کوروند"));
    maker.align = report::h_align::center;
    maker.font.size = 14;
    header.controls.push_back(maker);
    report::control legal = text_control(QStringLiteral("label2"), 0, 500, width, 300, QStringLiteral("راهنماي سيستم"));
    legal.align = report::h_align::center;
    header.controls.push_back(legal);
    l.sections.push_back(header);

    report::section detail = report::make_section(report::section_kind::detail, QStringLiteral("Detail"), 700);
    report::control caption = text_control(QStringLiteral("caption"), 0, 0, width, 300);
    caption.kind = report::control_kind::field;
    caption.data_field = QStringLiteral("caption");
    caption.font.bold = true;
    detail.controls.push_back(caption);
    report::control attach = text_control(QStringLiteral("attach"), 0, 320, width, 350);
    attach.kind = report::control_kind::field;
    attach.data_field = QStringLiteral("attach");
    attach.multi_line = true;
    detail.controls.push_back(attach);
    l.sections.push_back(detail);

    report::section footer = report::make_section(report::section_kind::page_footer, QStringLiteral("PageFooter"), 300);
    l.sections.push_back(footer);
    return l;
}

}  // namespace

void show_help_printout(const QVector<help_topic>& topics) {
    run_guarded(QStringLiteral("help_system_rep"), [&] {
        report::layout l = help_layout();
        const int top = format_report(l.name, l);
        apply_print_settings_to_page(l, current_session(), top);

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
            window.move(a.x() + (a.width() - window.width()) / 2, a.y() + 60);
        }
        window.exec();
    });
}
